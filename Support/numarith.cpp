// Exact-numeric register arithmetic: 16-bit words with 32-bit intermediates, decimal scaling
// four digits per step, everything on the stack.
#include "Support/numarith.h"

#include "Support/varav_strtod.h"

#include <cmath>
#include <cstring>

using Varav::Support::AddRegisterAndScalar;
using Varav::Support::MultiplyRegisterByScalar;

namespace
{

// The value of a register is its words, read as one two's complement integer, times 10 to the
// power m_exponent. Rescaling, multiplying and dividing work out the new exponent as an int and
// test it against this bound before narrowing it to int16_t.
const int MAX_EXPONENT = 8191;
// Words are stored least significant first, and the top one is a pure sign word, 0 or 0xFFFF, so 5
// is {5, 0} and -5 is {0xFFFB, 0xFFFF}. A register has at least two words, which leaves 15 words,
// or 240 bits, for the magnitude.
const uint16_t MAX_WORDS = NumRegister::MAX_WORDS;
const uint16_t SIGN_NEGATIVE = 0xFFFF;

// Factors of ExpandRegisterScale and divisors of ContractRegisterScale for 0 to 3 digits.
const uint16_t Multiplier[4] = {1, 10, 100, 1000};
const uint16_t Divisor[4] = {1, 10, 100, 1000};
// Divisors of NumRoundRegister for 0 to 4 digits.
const uint16_t RoundDivisor[5] = {1, 10, 100, 1000, 10000};

// The failed register is left as a well-formed two-word zero, so code that goes on using it stays
// within bounds. A status of 1 does not prove that the value is zero: NumTruncateRegister also
// sets it next to digits that are still meaningful.
void SetErrorState(NumRegister* reg)
{
    reg->m_status = 1;
    reg->m_exponent = 0;
    reg->m_wordCount = 2;
    std::memset(reg->m_words, 0, sizeof(reg->m_words));
}

// Status, exponent and the words above the second keep their old contents, so a caller that needs
// those reset must do it itself, as SetValidZero does.
void SetZero(NumRegister* reg)
{
    reg->m_wordCount = 2;
    reg->m_words[0] = 0;
    reg->m_words[1] = 0;
}

inline uint16_t SignWord(const NumRegister* reg)
{
    return reg->m_words[reg->m_wordCount - 1];
}

// Holds only while the top word is a pure sign word. That is why the arithmetic below restores
// such a word before it returns.
inline bool IsNegative(const NumRegister* reg)
{
    return SignWord(reg) != 0;
}

inline bool IsPureSign(uint16_t word)
{
    return word == 0 || word == SIGN_NEGATIVE;
}

bool IsZero(const NumRegister* reg)
{
    for (uint16_t i = 0; i < reg->m_wordCount; ++i)
    {
        if (reg->m_words[i] != 0)
        {
            return false;
        }
    }
    return true;
}

// Drops sign words that merely repeat the word beneath them: {5, 0, 0} becomes {5, 0}, while
// {0x1234, 0xFFFF, 0} keeps all three because its 0xFFFF is magnitude. The top word must be pure
// on entry, or two equal magnitude words would be merged. Comparison by length depends on this
// normal form.
void Shrink(NumRegister* reg)
{
    while (reg->m_wordCount > 2 && reg->m_words[reg->m_wordCount - 1] == reg->m_words[reg->m_wordCount - 2])
    {
        --reg->m_wordCount;
    }
}

// Appends one word when the top word no longer is a pure sign word. The sign is that of the
// top word, which is right after an addition of two registers whose top words were pure.
// Returns false (register in the error state) when all 16 words are in use.
bool GrowForSum(NumRegister* reg)
{
    uint16_t top = reg->m_words[reg->m_wordCount - 1];
    if (IsPureSign(top))
    {
        return true;
    }
    if (reg->m_wordCount >= MAX_WORDS)
    {
        SetErrorState(reg);
        return false;
    }
    // Adding 1 to {0xFFFF, 0} gives {0, 1}. The top word 1 is no longer a sign, so a 0 goes above
    // it and the result reads 65536. Two negative operands can leave 0xFFFE on top, whose high bit
    // selects 0xFFFF.
    reg->m_words[reg->m_wordCount] = (top & 0x8000) ? SIGN_NEGATIVE : 0;
    ++reg->m_wordCount;
    return true;
}

// Multiplies every word, the sign word included, by the factor; the low words of that
// product are the two's complement product. A top word that differs from the old sign word
// means the product needs one more word, holding the old sign.
bool MultiplyWords(NumRegister* reg, uint16_t factor)
{
    // The old sign has to be saved, since the high bit of the new top word can mislead. For
    // -65536, {0, 0xFFFF}, times 40000, the top word becomes 25536, which looks positive;
    // appending the saved 0xFFFF gives the right -40000 * 65536.
    uint16_t oldSign = SignWord(reg);
    uint32_t carry = 0;
    for (uint16_t i = 0; i < reg->m_wordCount; ++i)
    {
        // A word times a 16-bit factor plus the carry stays below 2^32. For -5 times 10, the low
        // word gives 0xFFCE with carry 9, the sign word gives 0xFFFF again, and the carry out of
        // the top is dropped, leaving -50.
        uint32_t product = static_cast<uint32_t>(reg->m_words[i]) * factor + carry;
        reg->m_words[i] = static_cast<uint16_t>(product);
        carry = product >> 16;
    }
    if (reg->m_words[reg->m_wordCount - 1] != oldSign)
    {
        if (reg->m_wordCount >= MAX_WORDS)
        {
            SetErrorState(reg);
            return false;
        }
        reg->m_words[reg->m_wordCount] = oldSign;
        ++reg->m_wordCount;
    }
    return true;
}

// Divides the magnitude words (sign word excluded) of a non-negative register.
uint16_t DivideWords(NumRegister* reg, uint16_t divisor)
{
    // Long division from the top word down. The remainder is below the divisor, so the next
    // partial dividend fits 32 bits and each quotient word fits 16. For 400000 / 10, {6784, 6, 0},
    // the word 6 gives quotient 0 and remainder 6, then 400000 / 10 gives 40000, and Shrink leaves
    // {40000, 0}.
    uint32_t remainder = 0;
    for (int i = reg->m_wordCount - 2; i >= 0; --i)
    {
        uint32_t current = (remainder << 16) | reg->m_words[i];
        reg->m_words[i] = static_cast<uint16_t>(current / divisor);
        remainder = current % divisor;
    }
    Shrink(reg);
    return static_cast<uint16_t>(remainder);
}

// As DivideWords by a divisor known when compiling, so that the division becomes a
// multiplication; remainders below 2^27 shifted by a word fit 64 bits.
template <uint32_t in_Divisor> uint32_t DivideWordsBy(NumRegister* reg)
{
    uint64_t remainder = 0;
    for (int i = reg->m_wordCount - 2; i >= 0; --i)
    {
        // A remainder below the divisor also keeps each quotient within 16 bits here, so the cast
        // on the next line loses nothing.
        const uint64_t current = (remainder << 16) | reg->m_words[i];
        reg->m_words[i] = static_cast<uint16_t>(current / in_Divisor);
        remainder = current % in_Divisor;
    }
    Shrink(reg);
    return static_cast<uint32_t>(remainder);
}

// Two's complement negation; false (error state) when the result needs a 17th word.
bool Negate(NumRegister* reg)
{
    // Negation without a carry: zero words at the bottom stay zero, the first nonzero word is
    // negated, and the words above it are only complemented. A register that is all zero returns
    // early and so has no sign to flip.
    uint16_t count = reg->m_wordCount;
    uint16_t i = 0;
    while (i < count && reg->m_words[i] == 0)
    {
        ++i;
    }
    if (i == count)
    {
        return true;
    }
    reg->m_words[i] = static_cast<uint16_t>(0u - reg->m_words[i]);
    for (++i; i < count; ++i)
    {
        reg->m_words[i] = static_cast<uint16_t>(~reg->m_words[i]);
    }
    // -2^(16k) turns its sign word into 1: the positive value needs a zero sign word on top.
    if (!IsPureSign(reg->m_words[count - 1]))
    {
        if (count >= MAX_WORDS)
        {
            SetErrorState(reg);
            return false;
        }
        reg->m_words[count] = 0;
        ++reg->m_wordCount;
    }
    // Going the other way, 65536 as {0, 1, 0} turns into {0, 0xFFFF, 0xFFFF}, which has to shrink
    // to {0, 0xFFFF} to be in normal form.
    Shrink(reg);
    return true;
}

// Lowers the exponent by `digits` and multiplies the words by the same power of ten, so the value
// stays the same. Six digits, for example, are one multiplication by 10000 and one by 100. Zero or
// negative counts change nothing, and on failure the register is in the error state.
bool Expand(NumRegister* reg, int digits)
{
    if (digits <= 0)
    {
        return true;
    }
    int exponent = reg->m_exponent - digits;
    if (exponent < -MAX_EXPONENT)
    {
        SetErrorState(reg);
        return false;
    }
    reg->m_exponent = static_cast<int16_t>(exponent);
    for (; digits >= 4; digits -= 4)
    {
        if (!MultiplyWords(reg, 10000))
        {
            return false;
        }
    }
    if (digits > 0)
    {
        return MultiplyWords(reg, Multiplier[digits]);
    }
    return true;
}

// Raises the exponent and drops that many low digits. The division runs on the magnitude, so the
// result is cut toward zero: -1299 less two digits becomes -12, not -13.
bool Contract(NumRegister* reg, int digits)
{
    if (digits <= 0)
    {
        return true;
    }
    int exponent = reg->m_exponent + digits;
    if (exponent > MAX_EXPONENT)
    {
        SetErrorState(reg);
        return false;
    }
    reg->m_exponent = static_cast<int16_t>(exponent);
    bool negative = IsNegative(reg);
    if (negative && !Negate(reg))
    {
        return false;
    }
    // Stopping once the register is zero avoids thousands of empty divisions for large counts. The
    // test of digits % 4 below still works, because the loop takes away four at a time and so does
    // not change that remainder.
    for (; digits >= 4 && !IsZero(reg); digits -= 4)
    {
        DivideWords(reg, 10000);
    }
    if (digits % 4 != 0)
    {
        DivideWords(reg, Divisor[digits % 4]);
    }
    if (negative)
    {
        return Negate(reg);
    }
    return true;
}

// Aligns two exponents when rescaling the larger one would overflow: the operand with the
// smaller exponent loses its low digits instead. False when a rescale overflowed.
bool Adjust(int difference, NumRegister* larger, NumRegister* smaller)
{
    // A zero has no digits to keep, so it can simply take the other operand's exponent. That
    // avoids a rescale which could overflow or cost the nonzero operand its digits.
    bool smallerZero = IsZero(smaller);
    bool largerZero = IsZero(larger);
    if (smallerZero && largerZero)
    {
        larger->m_exponent = 0;
        smaller->m_exponent = 0;
        return true;
    }
    if (smallerZero)
    {
        smaller->m_exponent = larger->m_exponent;
        return true;
    }
    if (largerZero)
    {
        larger->m_exponent = smaller->m_exponent;
        return true;
    }
    if (difference >= 80)
    {
        // An operand 80 or more decimal places below the other cannot matter.
        SetZero(smaller);
        smaller->m_exponent = larger->m_exponent;
        return true;
    }
    // Each multiplication by 10000 adds at most one word, so the larger-exponent operand can gain
    // four digits for each word it has free below 15. That leaves the 16th word for a later carry.
    // An operand that already fills 16 words gives up four digits instead.
    int fill = 4 * (15 - larger->m_wordCount);
    bool ok = true;
    if (fill < 0)
    {
        fill = -4;
        ok = Contract(larger, 4);
    }
    else
    {
        ok = Expand(larger, fill);
    }
    // The rest of the gap is closed on the other side. With exponents 0 and -30 and ten words in
    // `larger`, fill is 20, so `larger` goes to -20 and `smaller` drops ten digits to reach -20
    // too. A negative rest means that `larger` went below `smaller`, which then has to be
    // expanded.
    int rest = difference - fill;
    return ok && (rest >= 0 ? Contract(smaller, rest) : Expand(smaller, -rest));
}

// Aligns the exponents of two registers (both may change); false when that overflowed, in
// which case the register that overflowed is in the error state.
bool AlignExponents(NumRegister* a, NumRegister* b)
{
    if (a->m_exponent == b->m_exponent)
    {
        return true;
    }
    NumRegister* larger = a->m_exponent > b->m_exponent ? a : b;
    NumRegister* smaller = larger == a ? b : a;
    int difference = larger->m_exponent - smaller->m_exponent;
    // The exact route: (difference + 3) / 4 is the number of multiplications rounded up, and so
    // the most words that can be added. Three words and a difference of 10 may need 3 + 3 = 6
    // words, so nothing is dropped. Only when this could pass 15 words does Adjust give up low
    // digits.
    if (larger->m_wordCount + (difference + 3) / 4 <= 15)
    {
        return Expand(larger, difference);
    }
    return Adjust(difference, larger, smaller);
}

// Adds (or subtracts) b to a word by word; the shorter operand is extended with its sign.
void AddWords(NumRegister* a, const NumRegister* b, bool subtract)
{
    uint16_t count = a->m_wordCount > b->m_wordCount ? a->m_wordCount : b->m_wordCount;
    // Both sign words are read before the loop, which may overwrite a's top word when a is the
    // shorter operand.
    uint16_t signA = SignWord(a);
    uint16_t signB = SignWord(b);
    // Subtraction adds the complement of b plus one, and the one enters as the first carry. For 5
    // - 7 the low words give 5 + 0xFFF8 + 1 = 0xFFFE, the sign words give 0xFFFF, and the result
    // is -2.
    uint32_t carry = subtract ? 1 : 0;
    for (uint16_t i = 0; i < count; ++i)
    {
        uint32_t wordA = i < a->m_wordCount ? a->m_words[i] : signA;
        uint32_t wordB = i < b->m_wordCount ? b->m_words[i] : signB;
        if (subtract)
        {
            wordB = static_cast<uint16_t>(~wordB);
        }
        uint32_t sum = wordA + wordB + carry;
        a->m_words[i] = static_cast<uint16_t>(sum);
        carry = sum >> 16;
    }
    // The count is stored only after the loop, since the loop compares its index with the old
    // count to know where a's sign extension starts.
    a->m_wordCount = count;
    if (GrowForSum(a))
    {
        Shrink(a);
    }
}

void AddOrSubtract(NumRegister* a, const NumRegister* b, bool subtract)
{
    // Alignment may rescale either operand, so b is copied. This keeps the caller's b unchanged
    // and also lets a and b be the same register.
    NumRegister copy(*b);
    uint16_t status = a->m_status | b->m_status;
    if (!AlignExponents(a, &copy))
    {
        SetErrorState(a);
        return;
    }
    a->m_status = status;
    AddWords(a, &copy, subtract);
    // A status carried in by an operand is put back even if AddWords replaced it on overflow. When
    // both operands came in with status 0, the 1 set by an overflow stays in place.
    if (status != 0)
    {
        a->m_status = status;
    }
}

// Number of significant bits of a non-negative register's magnitude.
int BitLength(const NumRegister* reg)
{
    // The search skips the sign word and stops at the highest nonzero word. For 65536, {0, 1, 0},
    // that is word 1 with one bit, so the result is 16 + 1 = 17.
    for (int i = reg->m_wordCount - 2; i >= 0; --i)
    {
        uint16_t word = reg->m_words[i];
        if (word != 0)
        {
            int bits = 0;
            while (word != 0)
            {
                ++bits;
                word >>= 1;
            }
            return i * 16 + bits;
        }
    }
    return 0;
}

// Magnitude comparison of two non-negative registers of any word counts.
int CompareMagnitudes(const NumRegister* a, const NumRegister* b)
{
    int count = a->m_wordCount > b->m_wordCount ? a->m_wordCount : b->m_wordCount;
    for (int i = count - 1; i >= 0; --i)
    {
        uint16_t wordA = i < a->m_wordCount ? a->m_words[i] : 0;
        uint16_t wordB = i < b->m_wordCount ? b->m_words[i] : 0;
        if (wordA != wordB)
        {
            return wordA < wordB ? -1 : 1;
        }
    }
    return 0;
}

// Shifts a non-negative register left by `bits`; the caller guarantees the room.
void ShiftLeftBits(NumRegister* reg, int bits)
{
    int wordShift = bits / 16;
    int bitShift = bits % 16;
    int count = reg->m_wordCount;
    // One extra word receives the bits shifted out of the old top word. The clamp to 16 words
    // would cut off high bits, so the caller has to make sure the shifted magnitude still fits.
    int newCount = count + wordShift + 1;
    if (newCount > MAX_WORDS)
    {
        newCount = MAX_WORDS;
    }
    uint16_t result[MAX_WORDS] = {};
    for (int i = newCount - 1; i >= wordShift; --i)
    {
        int source = i - wordShift;
        uint32_t high = source < count ? reg->m_words[source] : 0;
        uint32_t low = (source - 1 >= 0 && source - 1 < count) ? reg->m_words[source - 1] : 0;
        uint32_t both = (high << 16) | low;
        // Each result word is taken from a 32-bit window over two neighbouring source words. A bit
        // shift of 0 needs no special case, as it then yields the high word itself. Shifting
        // {0x8001, 0} by one bit gives {2, 1, 0}.
        result[i] = static_cast<uint16_t>(both >> (16 - bitShift));
    }
    std::memcpy(reg->m_words, result, sizeof(result));
    reg->m_wordCount = static_cast<uint16_t>(newCount);
    Shrink(reg);
}

// Shifts a non-negative register right by `bits`, dropping what falls out.
void ShiftRightBits(NumRegister* reg, int bits)
{
    int wordShift = bits / 16;
    int bitShift = bits % 16;
    int count = reg->m_wordCount;
    uint16_t result[MAX_WORDS] = {};
    for (int i = 0; i + wordShift < count; ++i)
    {
        int source = i + wordShift;
        uint32_t low = reg->m_words[source];
        uint32_t high = source + 1 < count ? reg->m_words[source + 1] : 0;
        result[i] = static_cast<uint16_t>(((high << 16) | low) >> bitShift);
    }
    std::memcpy(reg->m_words, result, sizeof(result));
    // The count was left as it was while the upper words were filled with zeros, so Shrink has to
    // remove the words that the shift emptied.
    Shrink(reg);
}

// Builds a non-negative register from the low digits collected by a division by powers of
// ten, most significant group first.
void BuildFromGroups(NumRegister* reg, const uint16_t* groups, const uint16_t* factors, int count)
{
    // Horner's scheme, starting from the group collected last. Groups 5678 and 34 with factors
    // 10000 and 100 give 0 * 100 + 34 = 34, then 34 * 10000 + 5678 = 345678. The exponent is left
    // for the caller to set.
    SetZero(reg);
    for (int i = count - 1; i >= 0; --i)
    {
        MultiplyRegisterByScalar(reg, factors[i]);
        AddRegisterAndScalar(reg, groups[i]);
    }
}

} // namespace

namespace Varav
{
namespace Support
{

// The value is kept only if `fill` is the register's own sign word. Nothing is appended when the
// total would pass 16 words; the register goes into the error state instead.
void ExpandRegisterSign(NumRegister* reg, uint16_t fill, uint16_t count)
{
    if (reg->m_wordCount + count > MAX_WORDS)
    {
        SetErrorState(reg);
        return;
    }
    for (uint16_t i = 0; i < count; ++i)
    {
        reg->m_words[reg->m_wordCount++] = fill;
    }
}

// The addend counts in units of the last stored digit, as the exponent is not consulted. A carry
// out of the top word is dropped, which is how a negative register crosses zero: -5 plus 7 gives
// {2, 0}.
void AddRegisterAndScalar(NumRegister* reg, uint16_t addend)
{
    uint32_t carry = addend;
    for (uint16_t i = 0; i < reg->m_wordCount && carry != 0; ++i)
    {
        uint32_t sum = reg->m_words[i] + carry;
        reg->m_words[i] = static_cast<uint16_t>(sum);
        carry = sum >> 16;
    }
    if (GrowForSum(reg))
    {
        Shrink(reg);
    }
}

void MultiplyRegisterByScalar(NumRegister* reg, uint16_t factor)
{
    if (MultiplyWords(reg, factor))
    {
        Shrink(reg);
    }
}

// The result of Adjust is not passed on, so a caller learns of an overflow only from the m_status
// of the two registers.
void AdjustRegisterOperands(uint16_t digitDifference, NumRegister* larger, NumRegister* smaller)
{
    Adjust(digitDifference, larger, smaller);
}

} // namespace Support
} // namespace Varav

extern "C" {

void ExpandRegisterScale(NumRegister* reg, uint16_t digits)
{
    Expand(reg, digits);
}

// Digits are cut off, not rounded; NumRoundRegister is the rounding counterpart. An exponent above
// the range shows up in m_status only.
void ContractRegisterScale(NumRegister* reg, uint16_t digits)
{
    Contract(reg, digits);
}

// The register must be non-negative and the divisor nonzero, because DivideWords leaves the sign
// word out of the division. The exponent stays as it is, and the returned count is the one after
// shrinking, so it falls as the quotient gets shorter.
uint16_t DivideRegisterByScalar(NumRegister* reg, uint16_t divisor, uint16_t* remainder)
{
    *remainder = DivideWords(reg, divisor);
    return reg->m_wordCount;
}

int NumCompareRegisterToZero(const NumRegister* reg)
{
    if (IsNegative(reg))
    {
        return NUM_COMPARE_LESS;
    }
    return IsZero(reg) ? NUM_COMPARE_EQUAL : NUM_COMPARE_GREATER;
}

int NumCompareRegisters(const NumRegister* a, const NumRegister* b)
{
    bool negativeA = IsNegative(a);
    bool negativeB = IsNegative(b);
    // Different signs settle the order without any rescaling, which could cost digits.
    if (negativeA != negativeB)
    {
        return negativeA ? NUM_COMPARE_LESS : NUM_COMPARE_GREATER;
    }
    NumRegister copyA(*a);
    NumRegister copyB(*b);
    if (copyA.m_exponent != copyB.m_exponent)
    {
        AlignExponents(&copyA, &copyB);
        // Alignment may have dropped an operand far below the other to zero, so the signs
        // are looked at again before the words are compared.
        negativeA = IsNegative(&copyA);
        if (negativeA != IsNegative(&copyB))
        {
            return negativeA ? NUM_COMPARE_LESS : NUM_COMPARE_GREATER;
        }
    }
    if (copyA.m_wordCount != copyB.m_wordCount)
    {
        bool longerA = copyA.m_wordCount > copyB.m_wordCount;
        // Normalized registers: the longer one has the larger magnitude.
        if (negativeA)
        {
            return longerA ? NUM_COMPARE_LESS : NUM_COMPARE_GREATER;
        }
        return longerA ? NUM_COMPARE_GREATER : NUM_COMPARE_LESS;
    }
    // With equal signs and equal counts, two's complement words compare correctly as unsigned
    // numbers from the top down. For -5 and -3 the low words are 0xFFFB and 0xFFFD, so -5 is the
    // smaller.
    for (int i = copyA.m_wordCount - 1; i >= 0; --i)
    {
        if (copyA.m_words[i] != copyB.m_words[i])
        {
            return copyA.m_words[i] < copyB.m_words[i] ? NUM_COMPARE_LESS : NUM_COMPARE_GREATER;
        }
    }
    return NUM_COMPARE_EQUAL;
}

void NumNegateRegister(NumRegister* reg)
{
    Negate(reg);
}

void NumAddRegisters(NumRegister* a, const NumRegister* b)
{
    AddOrSubtract(a, b, false);
}

void NumSubtractRegisters(NumRegister* a, const NumRegister* b)
{
    AddOrSubtract(a, b, true);
}

void NumMultiplyRegisters(NumRegister* a, const NumRegister* b)
{
    // A copy first, so that a and b may be the same register.
    NumRegister factor(*b);
    uint16_t status = a->m_status | b->m_status;

    // With at most 16 words in total, sign words included, the product fits and is exact. Beyond
    // that both factors are shortened before multiplying, so the low digits of the result are
    // lost; NumMultiplyRegistersRounded forms the full product instead.
    if (a->m_wordCount + factor.m_wordCount > MAX_WORDS)
    {
        // Drop low digits, 5 per word too many, so that the product fits 16 words.
        if (a->m_wordCount > 8)
        {
            // A word holds a little under five decimal digits, so five are dropped for each excess
            // word. With 14 and 5 words the excess is 3 and a alone gives up 15 digits; with 10
            // and 9 words a gives up 10 and the factor 5.
            int digits = factor.m_wordCount >= 8 ? 5 * (a->m_wordCount - 8)
                                                 : 5 * (a->m_wordCount + factor.m_wordCount - 16);
            if (!Contract(a, digits))
            {
                return;
            }
        }
        if (factor.m_wordCount > 8)
        {
            int digits = 5 * (factor.m_wordCount - 8);
            if (a->m_wordCount < 8)
            {
                // When a has fewer than eight words, the factor may use the room that a leaves.
                // With 5 and 14 words it drops 30 - 15 = 15 digits.
                digits -= 5 * (8 - a->m_wordCount);
            }
            if (!Contract(&factor, digits))
            {
                SetErrorState(a);
                return;
            }
        }
    }

    bool negativeA = IsNegative(a);
    bool negativeB = IsNegative(&factor);
    if ((negativeA && !Negate(a)) || (negativeB && !Negate(&factor)))
    {
        SetErrorState(a);
        return;
    }

    int exponent = a->m_exponent + factor.m_exponent;
    if (exponent < -MAX_EXPONENT || exponent > MAX_EXPONENT)
    {
        SetErrorState(a);
        return;
    }

    // A factor with one magnitude word needs only a single pass of MultiplyWords. A zero product
    // also has its exponent reset to 0, so no leftover scale affects later alignments.
    if (factor.m_wordCount == 2)
    {
        a->m_status = status;
        a->m_exponent = static_cast<int16_t>(exponent);
        uint16_t m = factor.m_words[0];
        if (m == 0)
        {
            SetZero(a);
            a->m_exponent = 0;
            return;
        }
        if (m != 1 && !MultiplyWords(a, m))
        {
            return;
        }
        Shrink(a);
    }
    else
    {
        int countA = a->m_wordCount - 1;
        int countB = factor.m_wordCount - 1;
        int productCount = countA + countB;
        uint16_t product[2 * MAX_WORDS] = {};
        for (int i = 0; i < countA; ++i)
        {
            uint32_t carry = 0;
            for (int j = 0; j < countB; ++j)
            {
                // The largest possible sum, 0xFFFF * 0xFFFF + 0xFFFF + 0xFFFF, is exactly 2^32 -
                // 1, so the 32-bit intermediate cannot overflow.
                uint32_t current = static_cast<uint32_t>(a->m_words[i]) * factor.m_words[j] + product[i + j] + carry;
                product[i + j] = static_cast<uint16_t>(current);
                carry = current >> 16;
            }
            product[i + countB] = static_cast<uint16_t>(carry);
        }
        // The sign words were left out of the loops. If the top product word is zero it can serve
        // as the new sign word; otherwise a zero word has to be put above it, which may take the
        // product past 16 words.
        if (product[productCount - 1] != 0)
        {
            product[productCount++] = 0;
        }
        if (productCount > MAX_WORDS)
        {
            SetErrorState(a);
            return;
        }
        std::memcpy(a->m_words, product, sizeof(a->m_words));
        a->m_wordCount = static_cast<uint16_t>(productCount < 2 ? 2 : productCount);
        a->m_status = status;
        a->m_exponent = static_cast<int16_t>(exponent);
        Shrink(a);
    }
    if (negativeA != negativeB)
    {
        Negate(a);
    }
}

namespace
{

// Divides a non-negative integer of `count` words, least significant first, in place.
uint16_t DivideWideWords(uint16_t* words, int count, uint16_t divisor)
{
    // Unlike DivideWords, this takes a bare array with no sign word and leaves its length alone,
    // so callers measure the result again with SignificantWords.
    uint32_t remainder = 0;
    for (int i = count - 1; i >= 0; --i)
    {
        const uint32_t current = (remainder << 16) | words[i];
        words[i] = static_cast<uint16_t>(current / divisor);
        remainder = current % divisor;
    }
    return static_cast<uint16_t>(remainder);
}

int SignificantWords(const uint16_t* words, int count)
{
    while ((count > 0) && (0 == words[count - 1]))
    {
        --count;
    }
    return count;
}

} // namespace

// Forms the whole product before any digit goes, then rounds once, halves away from zero, to the
// requested exponent. A product that is already no finer than that exponent keeps its own scale.
// An operand whose status is nonzero puts the result in the error state.
void NumMultiplyRegistersRounded(NumRegister* a, const NumRegister* b, int16_t exponent)
{
    NumRegister factor(*b);
    if ((0 != a->m_status) || (0 != b->m_status))
    {
        SetErrorState(a);
        return;
    }
    const bool negativeA = IsNegative(a);
    const bool negativeB = IsNegative(&factor);
    if ((negativeA && !Negate(a)) || (negativeB && !Negate(&factor)))
    {
        SetErrorState(a);
        return;
    }

    // Magnitudes of up to 16 words each: a product of up to 32 words.
    uint16_t product[2 * MAX_WORDS] = {};
    const int countA = a->m_wordCount;
    const int countB = factor.m_wordCount;
    for (int i = 0; i < countA; ++i)
    {
        uint32_t carry = 0;
        for (int j = 0; j < countB; ++j)
        {
            const uint32_t current =
                static_cast<uint32_t>(a->m_words[i]) * factor.m_words[j] + product[i + j] + carry;
            product[i + j] = static_cast<uint16_t>(current);
            carry = current >> 16;
        }
        product[i + countB] = static_cast<uint16_t>(carry);
    }
    int count = SignificantWords(product, countA + countB);
    int productExponent = a->m_exponent + factor.m_exponent;

    // The number of product digits below the target. For 1.25 * 1.5 the product is 1875 with
    // exponent -3; a target of -2 gives digits = 1, so the last digit 5 is split off and 187
    // rounds up to 188, which is 1.88.
    int digits = exponent - productExponent;
    if (digits > 0)
    {
        // 32 words hold less than 10^155: beyond that many digits the product rounds to zero.
        if (digits > 160)
        {
            count = 0;
        }
        else
        {
            // Drop all but the first digit below the target, then round on that one.
            int truncated = digits - 1;
            for (; (truncated >= 4) && (count > 0); truncated -= 4)
            {
                DivideWideWords(product, count, 10000);
                count = SignificantWords(product, count);
            }
            if ((truncated > 0) && (count > 0))
            {
                DivideWideWords(product, count, Divisor[truncated]);
                count = SignificantWords(product, count);
            }
            const uint16_t last = (count > 0) ? DivideWideWords(product, count, 10) : 0;
            count = SignificantWords(product, count);
            // Looking at the first dropped digit alone is enough to round halves up, and the
            // digits cut off earlier were not rounded, so no second rounding creeps in.
            if (last >= 5)
            {
                for (int i = 0;; ++i)
                {
                    // A word that wraps to 0 passes the carry on to the next. The carry may open a
                    // new word, as when 0xFFFF becomes {0, 1}, which is why the length is then
                    // measured over count + 1 words.
                    if (++product[i] != 0)
                    {
                        break;
                    }
                }
                count = SignificantWords(product, count + 1);
            }
        }
        productExponent = exponent;
    }

    // The magnitude words and a pure sign word above them.
    if ((count > MAX_WORDS - 1) || (productExponent < -MAX_EXPONENT) || (productExponent > MAX_EXPONENT))
    {
        SetErrorState(a);
        return;
    }
    std::memset(a->m_words, 0, sizeof(a->m_words));
    std::memcpy(a->m_words, product, sizeof(uint16_t) * static_cast<size_t>(count));
    a->m_wordCount = static_cast<uint16_t>(count + 1 < 2 ? 2 : count + 1);
    a->m_status = 0;
    a->m_exponent = static_cast<int16_t>(0 == count ? 0 : productExponent);
    if ((0 != count) && (negativeA != negativeB))
    {
        Negate(a);
    }
}

// Returns 0 only for a zero divisor; other failures return 1 and show in m_status. The quotient is
// cut toward zero, and its exponent is the dividend's minus the divisor's.
int NumDivideRegisters(NumRegister* a, const NumRegister* b, int16_t smallestExponent)
{
    NumRegister divisor(*b);
    uint16_t status = a->m_status | b->m_status;

    // More decimals come from scaling up the dividend first. For 1 / 3 with smallestExponent -4,
    // the dividend becomes 10000 with exponent -4 and the quotient 3333 with exponent -4.
    if (smallestExponent < a->m_exponent - divisor.m_exponent)
    {
        // Widen the dividend so that the quotient has the decimals asked for.
        int digits = a->m_exponent - divisor.m_exponent - smallestExponent;
        if (a->m_wordCount + (digits + 3) / 4 < MAX_WORDS)
        {
            if (!Expand(a, digits))
            {
                return 1;
            }
        }
        else
        {
            // The dividend cannot take all the digits, so it gets four for each free word and a
            // long divisor is shortened to make up for part of the rest. The quotient may then
            // have fewer decimals than requested.
            if (!Expand(a, 4 * (MAX_WORDS - a->m_wordCount)))
            {
                return 1;
            }
            if (divisor.m_wordCount > 8 && !Contract(&divisor, 4 * (divisor.m_wordCount - 8)))
            {
                SetErrorState(a);
                return 1;
            }
        }
    }

    bool negativeA = IsNegative(a);
    bool negativeB = IsNegative(&divisor);
    if ((negativeA && !Negate(a)) || (negativeB && !Negate(&divisor)))
    {
        SetErrorState(a);
        return 1;
    }

    int exponent = a->m_exponent - divisor.m_exponent;
    if (exponent < -MAX_EXPONENT || exponent > MAX_EXPONENT)
    {
        SetErrorState(a);
        return 1;
    }

    if (divisor.m_wordCount == 2)
    {
        uint16_t m = divisor.m_words[0];
        if (m == 0)
        {
            SetErrorState(a);
            return 0;
        }
        a->m_status = status;
        a->m_exponent = static_cast<int16_t>(exponent);
        if (m != 1)
        {
            DivideWords(a, m);
        }
    }
    else
    {
        // Bits are ORed into this register without clearing it first, and it is used as it stands
        // when the dividend is the smaller magnitude. Both depend on a new NumRegister starting
        // with zero words and a valid count.
        NumRegister quotient;
        int bitsA = BitLength(a);
        int bitsB = BitLength(&divisor);
        if (bitsA >= bitsB)
        {
            // Binary long division with the top bits lined up. For 300000 / 70000 the lengths are
            // 19 and 17 bits, so shift is 2. Subtracting 280000 sets bit 2, while 140000 and 70000
            // do not fit into the remaining 20000, so the quotient is 4.
            int shift = bitsA - bitsB;
            if (shift + 1 >= 240)
            {
                SetErrorState(a);
                return 1;
            }
            NumRegister remainder(*a);
            NumRegister shifted(divisor);
            ShiftLeftBits(&shifted, shift);
            quotient.m_wordCount = static_cast<uint16_t>(shift / 16 + 2);
            for (int bit = shift; bit >= 0; --bit)
            {
                if (CompareMagnitudes(&remainder, &shifted) >= 0)
                {
                    quotient.m_words[bit / 16] |= static_cast<uint16_t>(1u << (bit % 16));
                    // The comparison just before guarantees that this subtraction cannot go below
                    // zero, so the remainder stays a valid operand for CompareMagnitudes.
                    AddWords(&remainder, &shifted, true);
                }
                ShiftRightBits(&shifted, 1);
            }
            Shrink(&quotient);
        }
        std::memcpy(a->m_words, quotient.m_words, sizeof(a->m_words));
        a->m_wordCount = quotient.m_wordCount;
        a->m_status = status;
        a->m_exponent = static_cast<int16_t>(exponent);
    }
    if (negativeA != negativeB)
    {
        Negate(a);
    }
    return 1;
}

// Rounds halves away from zero, working on the magnitude. An exponent at or below the current one
// leaves the register as it is, so this does not add decimals.
void NumRoundRegister(NumRegister* reg, int16_t exponent)
{
    int digits = exponent - reg->m_exponent;
    if (digits <= 0)
    {
        return;
    }
    bool negative = IsNegative(reg);
    if (negative && !Negate(reg))
    {
        return;
    }
    reg->m_exponent = exponent;
    // The loop stops with one to four digits left, so the last division's remainder still contains
    // the first dropped digit. Taking two digits off 12350 leaves 123 with remainder 50; 50 / 10
    // is 5, so the result is 124.
    for (; digits > 4; digits -= 4)
    {
        DivideWords(reg, 10000);
    }
    uint16_t remainder = DivideWords(reg, RoundDivisor[digits]);
    if (remainder / RoundDivisor[digits - 1] >= 5)
    {
        AddRegisterAndScalar(reg, 1);
    }
    if (negative)
    {
        Negate(reg);
    }
}

// Rescales to the exponent, then keeps only the low `precision` digits of the magnitude. Losing
// high digits sets m_status to 1 but leaves the remaining digits in place: 12345 at precision 3
// becomes 345. Decimals lost in the rescale do not set the status.
void NumTruncateRegister(NumRegister* reg, uint16_t precision, int16_t exponent)
{
    if (exponent != reg->m_exponent)
    {
        if (exponent < -MAX_EXPONENT || exponent > MAX_EXPONENT)
        {
            SetErrorState(reg);
            return;
        }
        bool ok = exponent < reg->m_exponent ? Expand(reg, reg->m_exponent - exponent)
                                             : Contract(reg, exponent - reg->m_exponent);
        if (!ok)
        {
            return;
        }
    }
    // A quick way out: five decimal digits hold more than one word, so a short register cannot
    // exceed the precision. At precision 10 up to three words pass, that is, a magnitude below
    // 2^32, which is under 10^10.
    if (precision / 5 + 1 >= reg->m_wordCount)
    {
        return;
    }
    bool negative = IsNegative(reg);
    NumRegister magnitude(*reg);
    if (negative && !Negate(&magnitude))
    {
        SetErrorState(reg);
        return;
    }
    if (magnitude.m_wordCount <= 3)
    {
        // Ten or more digits hold any 32-bit magnitude. Leaving here also keeps the limit computed
        // below within 32 bits, since 10^9 still fits and 10^10 would not.
        if (precision > 9)
        {
            return;
        }
        uint32_t value = magnitude.m_words[0] | (static_cast<uint32_t>(magnitude.m_words[1]) << 16);
        uint32_t limit = 1;
        for (uint16_t i = 0; i < precision; ++i)
        {
            limit *= 10;
        }
        if (value < limit)
        {
            return;
        }
        value %= limit;
        NumConvertBIT32ToRegister(&magnitude, reg->m_exponent, value);
    }
    else
    {
        // Collect the low `precision` digits as remainders, 4 per division.
        // A magnitude below 2^240 has at most 73 digits: 19 groups before the quotient is 0.
        uint16_t groups[24];
        uint16_t factors[24];
        int groupCount = 0;
        int digits = precision;
        for (; digits >= 4 && !IsZero(&magnitude); digits -= 4)
        {
            factors[groupCount] = 10000;
            groups[groupCount++] = DivideWords(&magnitude, 10000);
        }
        if (digits > 0 && digits < 4 && !IsZero(&magnitude))
        {
            factors[groupCount] = Divisor[digits];
            groups[groupCount++] = DivideWords(&magnitude, Divisor[digits]);
        }
        // The divisions have used up the magnitude, so there was nothing above the precision. The
        // caller's register has not been touched since the rescale and is already the answer.
        if (IsZero(&magnitude))
        {
            return;
        }
        BuildFromGroups(&magnitude, groups, factors, groupCount);
        magnitude.m_exponent = reg->m_exponent;
    }
    *reg = magnitude;
    if (negative)
    {
        Negate(reg);
    }
    reg->m_status = 1;
}

} // extern "C"

// ---------------------------------------------------------------------------------------------
// Conversions between the register and integers, digit strings and IEEE values.

namespace
{

const char DigitConversion[] = "0123456789";

const uint16_t Scalar[4] = {1, 10, 100, 1000};

const uint16_t PowersOfTwo[16] = {0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040, 0x0080,
                                  0x0100, 0x0200, 0x0400, 0x0800, 0x1000, 0x2000, 0x4000, 0x8000};

// Whole decimal digits that i bits always hold: floor(log10(2^i)).
const int Log10PowersOf2[16] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4};

// Rescales a copy to exponent 0, truncating a fraction toward zero.
void RescaleToInteger(NumRegister* copy)
{
    if (copy->m_exponent < 0)
    {
        Contract(copy, -copy->m_exponent);
    }
    else if (copy->m_exponent > 0)
    {
        Expand(copy, copy->m_exponent);
    }
}

// Reads up to `maxWords` words as an unsigned integer; false when the register is longer.
bool ReadWords(const NumRegister* reg, int maxWords, uint64_t* value)
{
    // The count includes the sign word, so callers pass 3 for 32 bits and 5 for 64. A negative
    // register would have its sign word read as data, so callers reject negatives before they get
    // here.
    if (reg->m_wordCount > maxWords)
    {
        return false;
    }
    uint64_t result = 0;
    for (int i = reg->m_wordCount - 1; i >= 0; --i)
    {
        result = (result << 16) | reg->m_words[i];
    }
    *value = result;
    return true;
}

// Reads a signed value of `bits` bits (32 or 64) from up to bits / 16 + 1 words.
bool ReadSignedWords(const NumRegister* reg, int bits, int64_t* value)
{
    int maxWords = bits / 16 + 1;
    uint16_t count = reg->m_wordCount;
    if (count > maxWords)
    {
        return false;
    }
    uint16_t sign = SignWord(reg);
    // At full length the value's own top bit has to agree with the sign word. 2147483648 is {0,
    // 0x8000, 0} and is refused as a 32-bit value, while -2147483648 is {0, 0x8000, 0xFFFF} and is
    // accepted.
    if (count == maxWords && ((reg->m_words[count - 2] & 0x8000) != 0) != (sign != 0))
    {
        return false;
    }
    // Starting from the sign fill extends registers that are shorter than the target type, so
    // {0xFFFB, 0xFFFF} reads as -5.
    uint64_t result = sign != 0 ? ~static_cast<uint64_t>(0) : 0;
    for (int i = count - 2; i >= 0; --i)
    {
        result = (result << 16) | reg->m_words[i];
    }
    *value = static_cast<int64_t>(result);
    return true;
}

// Shifts a non-negative register left by whole words, zero words entering at the bottom.
void ShiftLeftWords(NumRegister* reg, int words)
{
    // Words move from the top down, so none is overwritten before it has been copied. The caller
    // has to check that count plus shift stays within 16.
    for (int i = reg->m_wordCount - 1; i >= 0; --i)
    {
        reg->m_words[i + words] = reg->m_words[i];
    }
    for (int i = 0; i < words; ++i)
    {
        reg->m_words[i] = 0;
    }
    reg->m_wordCount = static_cast<uint16_t>(reg->m_wordCount + words);
}

void MultiplyByPowerOfTwo(NumRegister* reg, int bits)
{
    if (bits >= 16)
    {
        int words = bits / 16;
        // Whole words are moved exactly as far as there is room. What is left goes through
        // NumMultiplyRegisters, which can drop low decimal digits and raise the exponent, so large
        // powers still work at reduced precision.
        int room = MAX_WORDS - reg->m_wordCount;
        if (words > room)
        {
            words = room;
        }
        ShiftLeftWords(reg, words);
        bits -= 16 * words;
    }
    while (bits > 0)
    {
        // A multiplier of at most 239 bits: zero words, one power-of-two word, a sign word.
        NumRegister multiplier;
        int zeroWords = 0;
        int rest = bits;
        while (rest > 15 && zeroWords < 14)
        {
            multiplier.m_words[zeroWords++] = 0;
            rest -= 16;
        }
        if (rest > 15)
        {
            rest = 15;
        }
        multiplier.m_words[zeroWords] = PowersOfTwo[rest];
        multiplier.m_words[zeroWords + 1] = 0;
        multiplier.m_wordCount = static_cast<uint16_t>(zeroWords + 2);
        bits -= 16 * zeroWords + rest;
        NumMultiplyRegisters(reg, &multiplier);
        if (reg->m_status != 0)
        {
            SetErrorState(reg);
            return;
        }
    }
}

// Used when a value gets too small to represent: unlike SetErrorState, it reports a valid zero
// with status 0.
void SetValidZero(NumRegister* reg)
{
    SetZero(reg);
    reg->m_status = 0;
    reg->m_exponent = 0;
}

void DivideByPowerOfTwo(NumRegister* reg, int remaining)
{
    // Each pass multiplies by powers of ten, recorded in the exponent, and then shifts right. For
    // 0.5 the register arrives as 16 with five halvings due: five digits make it 1600000, the
    // shift by five gives 50000, and the exponent is -5.
    while (remaining > 0)
    {
        int bits = BitLength(reg);
        if (bits <= 238)
        {
            // Bring in as many powers of ten as fit under 239 bits: their factors of two keep
            // the shifts below exact as far as they reach.
            int room = 239 - bits;
            int digits = 4 * (room / 16) + Log10PowersOf2[room % 16];
            // Each power of ten brings one factor of two, so `remaining` digits are enough for an
            // exact division; more would only add trailing zeros.
            if (digits > remaining)
            {
                digits = remaining;
            }
            if (digits > reg->m_exponent + 8192)
            {
                digits = reg->m_exponent + 8192;
            }
            if (digits > 0 && !Expand(reg, digits))
            {
                SetValidZero(reg);
                return;
            }
        }
        bits = BitLength(reg);
        int shift = remaining < bits ? remaining : bits;
        // At least 120 bits are kept through a shift, so a long division by a power of two is
        // spread over several passes, with new powers of ten brought in between them.
        if (bits > 120 && shift > bits - 120)
        {
            shift = bits - 120;
        }
        if (bits <= 235 && 236 - bits < remaining && shift > bits + remaining - 236)
        {
            shift = bits + remaining - 236;
        }
        if (shift == bits)
        {
            SetValidZero(reg);
            return;
        }
        ShiftRightBits(reg, shift);
        remaining -= shift;
    }
}

// Splits the bit pattern into an integer fraction and a binary exponent, then applies the exponent
// to the register. Infinities and NaNs, whose exponent bits are all ones, give the error state and
// false.
template <typename Bits, int FractionBits, int ExponentBits>
bool ConvertIEEEToRegister(NumRegister* reg, Bits bits)
{
    const int maxBiased = (1 << ExponentBits) - 1;
    // Including FractionBits in the bias lets the fraction be treated as an integer. For the
    // double 1.0 the biased exponent is 1023 and the bias 1075, so the value is 2^52 times 2^-52.
    const int bias = maxBiased / 2 + FractionBits;
    int biased = static_cast<int>((bits >> FractionBits) & static_cast<Bits>(maxBiased));
    if (biased == maxBiased)
    {
        SetErrorState(reg);
        return false;
    }
    bool negative = (bits >> (FractionBits + ExponentBits)) != 0;
    Bits fraction = bits & ((static_cast<Bits>(1) << FractionBits) - 1);
    const int fractionWords = (FractionBits + 15) / 16;

    reg->m_status = 0;
    reg->m_exponent = 0;
    std::memset(reg->m_words, 0, sizeof(reg->m_words));
    int binaryExponent;
    if (biased != 0)
    {
        fraction |= static_cast<Bits>(1) << FractionBits;
        binaryExponent = biased - bias;
    }
    else
    {
        if (fraction == 0)
        {
            // Both zeros load as zero; the sign of -0.0 is not kept.
            reg->m_wordCount = 2;
            return true;
        }
        // Subnormal values have no implied leading one and share the exponent of the smallest
        // normal number.
        binaryExponent = 1 - bias;
    }
    for (int i = 0; i < fractionWords; ++i)
    {
        reg->m_words[i] = static_cast<uint16_t>(fraction >> (16 * i));
    }
    reg->m_wordCount = static_cast<uint16_t>(fractionWords + 1);
    Shrink(reg);

    Varav::Support::ConvertIEEERescaleRegister(reg, static_cast<int16_t>(binaryExponent));
    if (reg->m_status != 0)
    {
        return false;
    }
    // The sign comes last because the shifts and divisions used for scaling accept only
    // non-negative registers.
    if (!IsZero(reg) && negative)
    {
        Negate(reg);
    }
    return true;
}

} // namespace

// Multiplies a non-negative register by 2^binaryExponent. Positive powers go straight into the
// words, while negative ones are turned into a decimal exponent by DivideByPowerOfTwo.
void Varav::Support::ConvertIEEERescaleRegister(NumRegister* reg, int16_t binaryExponent)
{
    int b = binaryExponent;
    if (b < 0)
    {
        // Whole zero words at the bottom divide exactly.
        while (b < 0 && reg->m_wordCount > 2 && reg->m_words[0] == 0)
        {
            std::memmove(reg->m_words, reg->m_words + 1, (reg->m_wordCount - 1) * sizeof(uint16_t));
            reg->m_words[reg->m_wordCount - 1] = 0;
            --reg->m_wordCount;
            b += 16;
        }
        if (b < 0)
        {
            DivideByPowerOfTwo(reg, -b);
            return;
        }
    }
    // Dropping a whole zero word divides by 2^16 and can overshoot: from b = -10 it leaves b = 6,
    // and the excess is multiplied back here.
    if (b > 0)
    {
        MultiplyByPowerOfTwo(reg, b);
    }
}

extern "C" {

void NumConvertBIT32ToRegister(NumRegister* reg, int16_t exponent, uint32_t value)
{
    reg->m_status = 0;
    reg->m_exponent = exponent;
    reg->m_words[0] = static_cast<uint16_t>(value);
    reg->m_words[1] = static_cast<uint16_t>(value >> 16);
    // Up to 0xFFFF the zero high word is already the sign word. Above that a separate one is
    // needed: 70000 is stored as {4464, 1, 0}.
    if (value <= 0xFFFF)
    {
        reg->m_wordCount = 2;
    }
    else
    {
        reg->m_words[2] = 0;
        reg->m_wordCount = 3;
    }
}

void NumConvertSBIT32ToRegister(NumRegister* reg, int16_t exponent, int32_t value)
{
    uint32_t bits = static_cast<uint32_t>(value);
    uint16_t sign = value < 0 ? SIGN_NEGATIVE : 0;
    reg->m_status = 0;
    reg->m_exponent = exponent;
    reg->m_words[0] = static_cast<uint16_t>(bits);
    reg->m_words[1] = static_cast<uint16_t>(bits >> 16);
    // The high half can serve as the sign word only when it equals the sign. -5 therefore takes
    // two words, while -65537 is stored as {0xFFFF, 0xFFFE, 0xFFFF}.
    if (reg->m_words[1] == sign)
    {
        reg->m_wordCount = 2;
    }
    else
    {
        reg->m_words[2] = sign;
        reg->m_wordCount = 3;
    }
}

bool NumConvertRegisterToBIT32(const NumRegister* reg, uint32_t* value)
{
    // The sign is tested before the fraction is cut, so even -0.5 is refused here, whereas the
    // signed conversions cut it to 0 and accept it.
    if (IsNegative(reg))
    {
        return false;
    }
    NumRegister copy(*reg);
    RescaleToInteger(&copy);
    uint64_t result = 0;
    if (!ReadWords(&copy, 3, &result))
    {
        return false;
    }
    *value = static_cast<uint32_t>(result);
    // The output has already been written at this point, so it means something only when the
    // result is true. A status set on the incoming register also leads to false.
    return copy.m_status == 0;
}

bool NumConvertRegisterToSBIT32(const NumRegister* reg, int32_t* value)
{
    NumRegister copy(*reg);
    RescaleToInteger(&copy);
    int64_t result = 0;
    if (!ReadSignedWords(&copy, 32, &result))
    {
        return false;
    }
    *value = static_cast<int32_t>(result);
    return copy.m_status == 0;
}

bool NumConvertRegisterToBIT64(const NumRegister* reg, uint64_t* value)
{
    if (IsNegative(reg))
    {
        return false;
    }
    NumRegister copy(*reg);
    RescaleToInteger(&copy);
    if (!ReadWords(&copy, 5, value))
    {
        return false;
    }
    return copy.m_status == 0;
}

bool NumConvertRegisterToSBIT64(const NumRegister* reg, int64_t* value)
{
    NumRegister copy(*reg);
    RescaleToInteger(&copy);
    if (!ReadSignedWords(&copy, 64, value))
    {
        return false;
    }
    return copy.m_status == 0;
}

// Writes exactly `length` digits, right-aligned, with no sign and no terminator; high digits that
// do not fit are lost. A positive exponent becomes trailing zeros, while a negative one is left
// for the caller to apply. For 42 with length 5 the buffer holds 00042 and leadingZeros is 3.
bool NumConvertRegisterToDigitString(const NumRegister* reg, uint16_t length, char* buffer,
                                     int32_t* leadingZeros)
{
    NumRegister copy(*reg);
    if (IsNegative(&copy))
    {
        Negate(&copy);
    }
    int position = length;
    if (copy.m_exponent > 0)
    {
        int zeros = copy.m_exponent < length ? copy.m_exponent : length;
        for (int i = 0; i < zeros; ++i)
        {
            buffer[--position] = '0';
        }
    }
    const int digitPositions = position;

    // Eight digits a pass while there is room for them; the same digits as two passes of four.
    while (copy.m_wordCount > 3 && position >= 8)
    {
        uint32_t group = DivideWordsBy<100000000>(&copy);
        for (int i = 0; i < 8; ++i)
        {
            buffer[--position] = DigitConversion[group % 10];
            group /= 10;
        }
    }
    while (copy.m_wordCount > 3 && position >= 4)
    {
        uint16_t group = DivideWords(&copy, 10000);
        for (int i = 0; i < 4; ++i)
        {
            buffer[--position] = DigitConversion[group % 10];
            group = static_cast<uint16_t>(group / 10);
        }
    }
    if (copy.m_wordCount > 3 && position > 0)
    {
        // One to three places are left here, so dividing by that power of ten yields exactly the
        // digits that still fit.
        uint16_t group = DivideWords(&copy, Scalar[position]);
        while (position > 0)
        {
            buffer[--position] = DigitConversion[group % 10];
            group = static_cast<uint16_t>(group / 10);
        }
    }
    // At three words or fewer the magnitude fits 32 bits, and plain integer arithmetic finishes
    // the job.
    if (copy.m_wordCount <= 3)
    {
        uint32_t rest = copy.m_words[0] | (static_cast<uint32_t>(copy.m_words[1]) << 16);
        if (copy.m_wordCount == 2)
        {
            rest = copy.m_words[0];
        }
        while (rest != 0 && position > 0)
        {
            buffer[--position] = DigitConversion[rest % 10];
            rest /= 10;
        }
    }
    while (position > 0)
    {
        buffer[--position] = '0';
    }

    int zeros = 0;
    while (zeros < digitPositions && buffer[zeros] == '0')
    {
        ++zeros;
    }
    // An all-zero result keeps its last zero, so a caller that skips leadingZeros characters still
    // finds one digit.
    if (zeros == digitPositions)
    {
        zeros = digitPositions - 1;
    }
    *leadingZeros = zeros;
    return reg->m_status == 0;
}

// The characters must all be decimal digits, since none is checked. A string of zeros gives zero
// but keeps the given exponent.
void NumConvertDigitStringToRegister(NumRegister* reg, uint16_t count, int16_t exponent, const char* digits)
{
    int index = 0;
    while (index < count && digits[index] == '0')
    {
        ++index;
    }
    if (index == count)
    {
        reg->m_status = 0;
        reg->m_exponent = exponent;
        SetZero(reg);
        return;
    }

    uint32_t head = 0;
    // Nine digits are the most that surely fit a uint32_t, so the head is built without touching
    // the register. For 1234567890123 the head is 123456789 and the group 0123 follows as head *
    // 10000 + 123.
    for (int i = 0; i < 9 && index < count; ++i, ++index)
    {
        head = head * 10 + static_cast<uint32_t>(digits[index] - '0');
    }
    int scaledExponent = exponent;
    int end = count;
    if (end - index > 63)
    {
        // Trailing zeros beyond the 72 digits that the register can hold move into the exponent.
        bool zerosOnly = true;
        for (int i = index + 63; i < end && zerosOnly; ++i)
        {
            zerosOnly = digits[i] == '0';
        }
        // If a nonzero digit follows, all digits are kept and the loop below runs on, ending in
        // the error state once the 16 words are full.
        if (zerosOnly)
        {
            scaledExponent += end - (index + 63);
            end = index + 63;
        }
    }
    NumConvertBIT32ToRegister(reg, static_cast<int16_t>(scaledExponent), head);

    while (end - index >= 4)
    {
        uint16_t group = 0;
        for (int i = 0; i < 4; ++i)
        {
            group = static_cast<uint16_t>(group * 10 + (digits[index++] - '0'));
        }
        if (!MultiplyWords(reg, 10000))
        {
            return;
        }
        AddRegisterAndScalar(reg, group);
        if (reg->m_status != 0)
        {
            return;
        }
    }
    if (end > index)
    {
        int rest = end - index;
        uint16_t group = 0;
        for (int i = 0; i < rest; ++i)
        {
            group = static_cast<uint16_t>(group * 10 + (digits[index++] - '0'));
        }
        if (!MultiplyWords(reg, Scalar[rest]))
        {
            return;
        }
        AddRegisterAndScalar(reg, group);
    }
}

bool NumConvertIEEEDBLToRegister(NumRegister* reg, const double* value)
{
    uint64_t bits;
    // Copying the bytes reads the bit pattern without breaking aliasing rules. The template
    // arguments below give the 52 fraction bits and 11 exponent bits of a double.
    std::memcpy(&bits, value, sizeof(bits));
    return ConvertIEEEToRegister<uint64_t, 52, 11>(reg, bits);
}

bool NumConvertIEEESGLToRegister(NumRegister* reg, const float* value)
{
    uint32_t bits;
    std::memcpy(&bits, value, sizeof(bits));
    return ConvertIEEEToRegister<uint32_t, 23, 8>(reg, bits);
}

void NumConvertRegisterToIEEEDBL(const NumRegister* reg, double* value)
{
    NumRegister magnitude(*reg);
    bool negative = IsNegative(&magnitude);
    if (negative)
    {
        Negate(&magnitude);
    }
    int bits = BitLength(&magnitude);
    if (bits == 0)
    {
        *value = 0.0;
        return;
    }

    if (reg->m_exponent != 0)
    {
        // A power of ten applied in floating point rounds twice and misses the nearest double
        // by an ulp for about a quarter of 18-digit values: the decimal digits and the exponent
        // go through the correctly rounded text conversion instead.
        NumRegister integer(*reg);
        // With the exponent cleared, the digit string holds just the integer, without padding
        // zeros. The real exponent goes into the text after the e, so 1.5 becomes 15e-1.
        integer.m_exponent = 0;
        // A third of the bits is room for every digit: log10(2) < 1/3.
        const int digitRoom = bits / 3 + 2;
        char text[1 + 256 / 3 + 2 + 8];
        int32_t leadingZeros = 0;
        NumConvertRegisterToDigitString(&integer, static_cast<uint16_t>(digitRoom), text + 1, &leadingZeros);
        char* first = text + 1 + leadingZeros;
        // There is room for the sign even when no leading zero was skipped, because the digits
        // start at text + 1.
        if (negative)
        {
            *--first = '-';
        }
        char* end = text + 1 + digitRoom;
        *end++ = 'e';
        int exponent = reg->m_exponent;
        if (exponent < 0)
        {
            *end++ = '-';
            exponent = -exponent;
        }
        char reversed[8];
        int count = 0;
        do
        {
            reversed[count++] = static_cast<char>('0' + exponent % 10);
            exponent /= 10;
        } while (0 != exponent);
        while (0 != count)
        {
            *end++ = reversed[--count];
        }
        *end = '\0';
        *value = varav_strtod(first, nullptr);
        return;
    }

    // The top 53 bits, rounded to nearest with ties to even over every bit below them.
    uint64_t significand = 0;
    // `half` is the first bit below the 53 that are kept, and `sticky` tells whether any later bit
    // is set. 2^53 + 1 is a tie with an even significand and stays at 2^53, while 2^53 + 3 has an
    // odd one and goes up to 2^53 + 4.
    bool half = false;
    bool sticky = false;
    for (int bit = bits - 1; bit >= 0; --bit)
    {
        bool set = (magnitude.m_words[bit / 16] >> (bit % 16)) & 1;
        int index = bits - 1 - bit;
        if (index < 53)
        {
            significand = (significand << 1) | (set ? 1 : 0);
        }
        else if (index == 53)
        {
            half = set;
        }
        else if (set)
        {
            sticky = true;
            break;
        }
    }
    int shift = bits > 53 ? bits - 53 : 0;
    if (half && (sticky || (significand & 1)))
    {
        ++significand;
        // Rounding up a significand of all ones carries into a 54th bit. Halving it and raising
        // the shift keeps the value the same.
        if (significand == (static_cast<uint64_t>(1) << 53))
        {
            significand >>= 1;
            ++shift;
        }
    }
    // Exact: at most 53 significant bits and at most 2^240.
    double result = std::ldexp(static_cast<double>(significand), shift);
    if (negative)
    {
        result = -result;
    }
    *value = result;
}

void NumConvertRegisterToIEEESGL(const NumRegister* reg, float* value)
{
    double result;
    NumConvertRegisterToIEEEDBL(reg, &result);
    // Storing through a volatile float forces the value down to float precision, even where the
    // compiler would hold it in a wider register.
    volatile float rounded = static_cast<float>(result);
    *value = rounded;
}

} // extern "C"
