/*
 * Implements an exact decimal number as a register: a two's complement integer in 16-bit words,
 * lowest word first, times ten to the power of m_exponent, with m_status non-zero after a failure.
 * Integers, floating-point values and text are turned into that form, and arithmetic, rounding and
 * output work on it through the register routines. Addition, subtraction, remainder and comparison
 * first try a 64-bit shortcut for registers of up to four words. Register routines report trouble
 * in the status, so the compound operators call ThrowIfInvalid() after them to turn it into an
 * exception. A scale is the negated exponent.
 */
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include "Support/NumberConverter.h"
#include "Support/SupportException.h"
#include "Support/numarith.h"

#include "ZOVValueText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace Varav
{
namespace Support
{

ZOVExactNumericType::ZOVExactNumericType() : m_status(0), m_exponent(0), m_wordCount(2), m_words() {}

ZOVExactNumericType::ZOVExactNumericType(const ZOVExactNumericType& other)
    : m_status(other.m_status), m_exponent(other.m_exponent), m_wordCount(other.m_wordCount)
{
    std::memcpy(m_words, other.m_words, sizeof(m_words));
}

ZOVExactNumericType& ZOVExactNumericType::operator=(const ZOVExactNumericType& other)
{
    if (this != &other)
    {
        m_status = other.m_status;
        m_exponent = other.m_exponent;
        m_wordCount = other.m_wordCount;
        std::memcpy(m_words, other.m_words, sizeof(m_words));
    }
    return *this;
}

namespace
{

const char ZERO_STRING[] = "0";
const char DECIMAL_STRING[] = ".";
const char MINUS_STRING[] = "-";

// Most significant digits a text may carry: 15 magnitude words hold every 72-digit integer.
const uint32_t MAX_TEXT_DIGITS = 72;

// No digit limit for the register truncation: only the rescale is wanted.
const uint16_t NO_DIGIT_LIMIT = UINT16_MAX;

// Decimals of a quotient unless the operands' scales ask for more.
const int16_t DIVISION_DECIMALS = 18;

using ZOVValueText::ThrowWithText;

void ThrowArithmetic(const char* in_operation)
{
    ThrowWithText(SI_ERR_ZOV_NUMERIC_ARITHMETIC_ERROR, varav_wstring(in_operation));
}

// The integer of a register of at most four words (sign-extended from its top word).
int64_t ReadSmallRegisterOfExactNumeric(const ZOVExactNumericType& in_value)
{
    // Word i contributes the bits from 16 * i upwards. The words 0xFFFE, 0xFFFF give 0xFFFFFFFE;
    // the top word's sign bit is set, so the upper 32 bits are filled with ones and the result is
    // -2.
    uint64_t bits = 0;
    for (uint16_t i = 0; i < in_value.m_wordCount; ++i)
    {
        bits |= static_cast<uint64_t>(in_value.m_words[i]) << (16 * i);
    }
    // A four-word register already fills 64 bits, and a shift by 64 would be undefined, hence the
    // test for fewer than four. The top word is read at index m_wordCount - 1, so the count must
    // be at least one; both callers check that.
    if ((in_value.m_wordCount < 4) && (0 != (in_value.m_words[in_value.m_wordCount - 1] & 0x8000)))
    {
        bits |= ~uint64_t(0) << (16 * in_value.m_wordCount);
    }
    int64_t value = 0;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Whether a register is valid and holds at most four words: an integer below 2^47 in
// magnitude, so that sums, differences and remainders of two such stay far inside 64 bits.
bool IsSmallRegisterOfExactNumeric(const ZOVExactNumericType& in_value)
{
    return (0 == in_value.m_status) && (2 <= in_value.m_wordCount) && (in_value.m_wordCount <= 4);
}

// The integers of two small registers at the smaller of their exponents (the one the register
// arithmetic aligns them to); false when either is not small or the rescale leaves 64 bits.
bool ReadSmallOperandsOfExactNumeric(const ZOVExactNumericType& in_left, const ZOVExactNumericType& in_right,
                                     int64_t& out_left, int64_t& out_right, int16_t& out_exponent)
{
    if (!IsSmallRegisterOfExactNumeric(in_left) || !IsSmallRegisterOfExactNumeric(in_right))
    {
        return false;
    }
    // The outputs are written before success is certain, so after a false return they hold
    // unusable numbers; callers then fall back to the registers, which are untouched.
    out_left = ReadSmallRegisterOfExactNumeric(in_left);
    out_right = ReadSmallRegisterOfExactNumeric(in_right);
    out_exponent = in_left.m_exponent;
    if (in_left.m_exponent == in_right.m_exponent)
    {
        return true;
    }
    // 10^0 to 10^18.
    static const int64_t POWERS_OF_TEN[19] = {1,
                                              10,
                                              100,
                                              1000,
                                              10000,
                                              100000,
                                              1000000,
                                              10000000,
                                              100000000,
                                              1000000000,
                                              10000000000LL,
                                              100000000000LL,
                                              1000000000000LL,
                                              10000000000000LL,
                                              100000000000000LL,
                                              1000000000000000LL,
                                              10000000000000000LL,
                                              100000000000000000LL,
                                              1000000000000000000LL};
    const int32_t difference = static_cast<int32_t>(in_left.m_exponent) - in_right.m_exponent;
    const int32_t digits = (difference < 0) ? -difference : difference;
    if (digits > 18)
    {
        return false;
    }
    // The operand with the larger exponent is multiplied up, which loses nothing. For 1.5 (15 at
    // -1) and 0.25 (25 at -2) the difference is 1: the left integer becomes 150 and both are read
    // at exponent -2.
    int64_t& rescaled = (difference > 0) ? out_left : out_right;
    out_exponent = (difference > 0) ? in_right.m_exponent : in_left.m_exponent;
    return !__builtin_mul_overflow(rescaled, POWERS_OF_TEN[digits], &rescaled);
}

} // namespace

const ZOVExactNumericType ZOVExactNumericType::s_zeroNumeric(SmallValueTag(), 0);
const ZOVExactNumericType ZOVExactNumericType::s_oneNumeric(SmallValueTag(), 1);
const ZOVExactNumericType ZOVExactNumericType::s_twoNumeric(SmallValueTag(), 2);

// Replaces the whole register, error state included, by an integer at exponent 0; callers that
// want another exponent must assign it afterwards. The value is laid out in five words, four of
// data and one of sign, and then shortened from the top. 2^31 has the words 0, 0x8000, 0, 0, 0 and
// keeps three, because the word under the last sign word no longer equals the sign.
void ZOVExactNumericType::SetFromSigned(int64_t in_value)
{
    const uint64_t bits = static_cast<uint64_t>(in_value);
    const uint16_t sign = (in_value < 0) ? 0xFFFF : 0;
    std::memset(m_words, 0, sizeof(m_words));
    for (int i = 0; i < 4; ++i)
    {
        m_words[i] = static_cast<uint16_t>(bits >> (16 * i));
    }
    m_words[4] = sign;
    m_wordCount = 5;
    // Shortest form: the word under the sign word differs from it (or only two words remain).
    while (m_wordCount > 2 && m_words[m_wordCount - 2] == sign)
    {
        // For negative values the dropped word is 0xFFFF, so it is cleared to keep the unused
        // words at zero.
        m_words[m_wordCount - 1] = 0;
        --m_wordCount;
    }
    m_status = 0;
    m_exponent = 0;
}

// The fifth word stays zero as the sign word, so a value with its top bit set is not taken for
// negative: 2^64 - 1 becomes four words of 0xFFFF and a zero above them.
void ZOVExactNumericType::SetFromUnsigned(uint64_t in_value)
{
    std::memset(m_words, 0, sizeof(m_words));
    for (int i = 0; i < 4; ++i)
    {
        m_words[i] = static_cast<uint16_t>(in_value >> (16 * i));
    }
    m_wordCount = 5;
    while (m_wordCount > 2 && 0 == m_words[m_wordCount - 2])
    {
        --m_wordCount;
    }
    m_status = 0;
    m_exponent = 0;
}

// Separate constructors for the integer types from signed char to unsigned long long keep calls
// unambiguous, whichever type int64_t stands for. The members need no initializers, since both
// setters write all of them.
ZOVExactNumericType::ZOVExactNumericType(signed char in_value)
{
    SetFromSigned(in_value);
}
ZOVExactNumericType::ZOVExactNumericType(unsigned char in_value)
{
    SetFromUnsigned(in_value);
}
ZOVExactNumericType::ZOVExactNumericType(short in_value)
{
    SetFromSigned(in_value);
}
ZOVExactNumericType::ZOVExactNumericType(unsigned short in_value)
{
    SetFromUnsigned(in_value);
}
ZOVExactNumericType::ZOVExactNumericType(int in_value)
{
    SetFromSigned(in_value);
}
ZOVExactNumericType::ZOVExactNumericType(unsigned int in_value)
{
    SetFromUnsigned(in_value);
}
ZOVExactNumericType::ZOVExactNumericType(long in_value)
{
    SetFromSigned(in_value);
}
ZOVExactNumericType::ZOVExactNumericType(unsigned long in_value)
{
    SetFromUnsigned(in_value);
}
ZOVExactNumericType::ZOVExactNumericType(long long in_value)
{
    SetFromSigned(in_value);
}
ZOVExactNumericType::ZOVExactNumericType(unsigned long long in_value)
{
    SetFromUnsigned(in_value);
}

// Assigning an integer also clears a previous error state, as the setters write status, exponent,
// count and words anew.
ZOVExactNumericType& ZOVExactNumericType::operator=(signed char in_value)
{
    SetFromSigned(in_value);
    return *this;
}
ZOVExactNumericType& ZOVExactNumericType::operator=(unsigned char in_value)
{
    SetFromUnsigned(in_value);
    return *this;
}
ZOVExactNumericType& ZOVExactNumericType::operator=(short in_value)
{
    SetFromSigned(in_value);
    return *this;
}
ZOVExactNumericType& ZOVExactNumericType::operator=(unsigned short in_value)
{
    SetFromUnsigned(in_value);
    return *this;
}
ZOVExactNumericType& ZOVExactNumericType::operator=(int in_value)
{
    SetFromSigned(in_value);
    return *this;
}
ZOVExactNumericType& ZOVExactNumericType::operator=(unsigned int in_value)
{
    SetFromUnsigned(in_value);
    return *this;
}
ZOVExactNumericType& ZOVExactNumericType::operator=(long in_value)
{
    SetFromSigned(in_value);
    return *this;
}
ZOVExactNumericType& ZOVExactNumericType::operator=(unsigned long in_value)
{
    SetFromUnsigned(in_value);
    return *this;
}
ZOVExactNumericType& ZOVExactNumericType::operator=(long long in_value)
{
    SetFromSigned(in_value);
    return *this;
}
ZOVExactNumericType& ZOVExactNumericType::operator=(unsigned long long in_value)
{
    SetFromUnsigned(in_value);
    return *this;
}

ZOVExactNumericType::ZOVExactNumericType(double in_value)
    : m_status(0), m_exponent(0), m_wordCount(2), m_words()
{
    SetFromDouble(in_value);
}

ZOVExactNumericType::ZOVExactNumericType(float in_value)
    : m_status(0), m_exponent(0), m_wordCount(2), m_words()
{
    SetFromFloat(in_value);
}

ZOVExactNumericType& ZOVExactNumericType::operator=(const double& in_value)
{
    SetFromDouble(in_value);
    return *this;
}

ZOVExactNumericType& ZOVExactNumericType::operator=(float in_value)
{
    SetFromFloat(in_value);
    return *this;
}

// Converts through the register routine and then trims the digits. On failure the status is set
// before the throw, so an object that was being assigned stays marked invalid after the exception
// is caught.
void ZOVExactNumericType::SetFromDouble(double in_value)
{
    m_status = 0;
    if (!NumConvertIEEEDBLToRegister(this, &in_value) || !IsValid())
    {
        m_status = 1;
        ThrowWithText(SI_ERR_ZOV_NUMERIC_VALUE_ERROR, NumberConverter::ConvertDouble64ToWString(in_value));
    }
    // The binary value expands to many more decimals than a double means; keep 17 significant
    // digits after a point, 16 for an integral value.
    const int digits = CountMantissaDigits();
    const int exponent = m_exponent;
    if (exponent < 0 && digits > 17)
    {
        // The scale that leaves n digits is n - exponent - digits. With 55 digits at exponent -55
        // it is 17 + 55 - 55 = 17 decimals; a 20-digit integer at exponent 0 gets 16 - 0 - 20 = -4
        // in the other branch, which rounds to ten thousands.
        Round(static_cast<int16_t>(17 - exponent - digits));
    }
    else if (exponent >= 0 && digits > 16)
    {
        Round(static_cast<int16_t>(16 - exponent - digits));
    }
}

void ZOVExactNumericType::SetFromFloat(float in_value)
{
    m_status = 0;
    if (!NumConvertIEEESGLToRegister(this, &in_value) || !IsValid())
    {
        m_status = 1;
        ThrowWithText(SI_ERR_ZOV_NUMERIC_VALUE_ERROR, NumberConverter::ConvertDouble32ToWString(in_value));
    }
    // Seven significant digits are kept, but a value of 8 to 16 digits without decimals is left
    // alone: 16777216 at exponent 0 keeps its eight digits, while 27 digits at exponent -27 are
    // rounded to 7 + 27 - 27 = 7 decimals.
    const int digits = CountMantissaDigits();
    const int exponent = m_exponent;
    if (digits > 7 && (exponent < 0 || digits > 16))
    {
        Round(static_cast<int16_t>(7 - exponent - digits));
    }
}

ZOVExactNumericType::ZOVExactNumericType(const char* in_text, uint32_t in_length, bool in_throwOnError)
    : m_status(0), m_exponent(0), m_wordCount(1), m_words()
{
    Set(in_text, in_length, in_throwOnError);
}

ZOVExactNumericType::ZOVExactNumericType(const char* in_text, bool in_throwOnError)
    : m_status(0), m_exponent(0), m_wordCount(1), m_words()
{
    Set(in_text, in_throwOnError);
}

ZOVExactNumericType::ZOVExactNumericType(const std::string& in_text, bool in_throwOnError)
    : m_status(0), m_exponent(0), m_wordCount(1), m_words()
{
    Set(in_text, in_throwOnError);
}

ZOVExactNumericType::ZOVExactNumericType(const varav_wstring& in_text, bool in_throwOnError)
    : m_status(0), m_exponent(0), m_wordCount(1), m_words()
{
    Set(in_text, in_throwOnError);
}

void ZOVExactNumericType::Set(const char* in_text, bool in_throwOnError)
{
    // A null pointer becomes length 0, which the length overload rejects like empty text; strlen
    // must not see it.
    Set(in_text, (nullptr == in_text) ? 0 : static_cast<uint32_t>(std::strlen(in_text)), in_throwOnError);
}

void ZOVExactNumericType::Set(const std::string& in_text, bool in_throwOnError)
{
    Set(in_text.data(), static_cast<uint32_t>(in_text.size()), in_throwOnError);
}

void ZOVExactNumericType::Set(const varav_wstring& in_text, bool in_throwOnError)
{
    Set(in_text.GetAsAnsiString(varav_wstring::s_appCharEncoding), in_throwOnError);
}

// Reads an optional sign, digits with at most one point, and an optional E or e with an exponent;
// a leading blank is not skipped and fails. The digits are collected without the point, whose
// position goes into the exponent, so 1.50 is 150 at -2 and 1.5E3 is 15 at 2. Failure leaves a
// zero in the error state and throws only on request, so callers that pass false have to test
// IsValid().
void ZOVExactNumericType::Set(const char* in_text, uint32_t in_length, bool in_throwOnError)
{
    const auto fail = [&]()
    {
        // A failed value is zero in the error state, so that no half-built register survives.
        m_status = 1;
        m_exponent = 0;
        m_wordCount = 2;
        std::memset(m_words, 0, sizeof(m_words));
        if (in_throwOnError)
        {
            ThrowWithText(SI_ERR_ZOV_NUMERIC_STRING_ERROR,
                          (nullptr == in_text) ? varav_wstring("")
                                               : varav_wstring(std::string(in_text, in_length)));
        }
    };

    if (0 == in_length || nullptr == in_text)
    {
        fail();
        return;
    }

    uint32_t pos = 0;
    bool isNegative = false;
    if ('-' == in_text[0] || '+' == in_text[0])
    {
        isNegative = ('-' == in_text[0]);
        ++pos;
    }

    // Integer and fraction digits side by side; leading zeros never count.
    char digits[MAX_TEXT_DIGITS];
    uint32_t digitCount = 0;
    uint32_t fractionDigits = 0;
    uint32_t seenDigits = 0;
    bool hasPoint = false;
    bool tooMany = false;
    for (; pos < in_length; ++pos)
    {
        const char c = in_text[pos];
        if ('.' == c)
        {
            if (hasPoint)
            {
                fail();
                return;
            }
            hasPoint = true;
            continue;
        }
        if (c < '0' || c > '9')
        {
            break;
        }
        // Counts zeros too, so that 0 is accepted while a lone sign or point is not.
        ++seenDigits;
        if (hasPoint)
        {
            ++fractionDigits;
        }
        // In 0.05 both zeros are skipped, but the one after the point has already been counted as
        // a fraction digit: the single digit 5 ends up at exponent -2.
        if (0 == digitCount && '0' == c)
        {
            continue;
        }
        // From here digitCount runs past the buffer while nothing more is stored. A non-zero
        // digit, or any digit after a point, cannot be recovered later and marks the text as too
        // long.
        if (digitCount >= MAX_TEXT_DIGITS)
        {
            // Keep scanning: trailing zeros of an integer without a point may still fit.
            if ('0' != c || hasPoint)
            {
                tooMany = true;
            }
            ++digitCount;
            continue;
        }
        digits[digitCount++] = c;
    }

    if (0 == seenDigits)
    {
        fail();
        return;
    }

    int32_t exponentPart = 0;
    if (pos < in_length)
    {
        if ('E' != in_text[pos] && 'e' != in_text[pos])
        {
            fail();
            return;
        }
        int16_t parsed = 0;
        if (!ZOVValueText::ParseInt16(in_text + pos + 1, in_length - pos - 1, parsed))
        {
            fail();
            return;
        }
        exponentPart = parsed;
    }

    // Checked before the cast to a signed 32-bit number below, so that the subtraction cannot
    // overflow.
    if (fractionDigits > 32767)
    {
        fail();
        return;
    }

    // Trailing zeros of an integer written without a point raise the exponent instead.
    uint32_t trailingZeros = 0;
    if (!hasPoint)
    {
        // The count test comes first: positions past the buffer are known to be zeros and must not
        // be read. A 1 with 80 zeros goes from 81 digits to 1 and gets exponent 80; 12300 becomes
        // 123 at 2. At least one digit is kept.
        while (digitCount > 1 && (digitCount > MAX_TEXT_DIGITS || '0' == digits[digitCount - 1]))
        {
            --digitCount;
            ++trailingZeros;
        }
    }
    // The second test catches a text such as 1 with 80 zeros and a closing point: the zeros alone
    // did not set tooMany, and because of the point none were stripped.
    if (tooMany || digitCount > MAX_TEXT_DIGITS)
    {
        fail();
        return;
    }

    // Both the shift and the final exponent must fit 16 bits, since the trailing zeros can still
    // push it over: 1000E32766 has shift -32766 and three trailing zeros, which makes 32769 and
    // fails.
    const int32_t shift = static_cast<int32_t>(fractionDigits) - exponentPart;
    if (shift < INT16_MIN || shift > INT16_MAX)
    {
        fail();
        return;
    }
    const int32_t exponent = static_cast<int32_t>(trailingZeros) - shift;
    if (exponent < INT16_MIN || exponent > INT16_MAX)
    {
        fail();
        return;
    }

    // Text of zeros only. The scale survives, so 0.00 is a zero at exponent -2, and a minus sign
    // is dropped because this path returns before the negation.
    if (0 == digitCount)
    {
        m_status = 0;
        m_exponent = static_cast<int16_t>(exponent);
        m_wordCount = 2;
        std::memset(m_words, 0, sizeof(m_words));
        return;
    }

    m_status = 0;
    NumConvertDigitStringToRegister(this, static_cast<uint16_t>(digitCount), static_cast<int16_t>(exponent),
                                    digits);
    if (!IsValid())
    {
        fail();
        return;
    }
    if (isNegative)
    {
        NumNegateRegister(this);
        if (!IsValid())
        {
            fail();
        }
    }
}

namespace
{

#ifdef __SIZEOF_INT128__
// The decimal digits of a magnitude below 2^127 read from the register's words, against a
// table of powers of ten; -1 when the magnitude needs more bits, for the division below.
int CountDigitsByPowers(const uint16_t* in_words, uint16_t in_wordCount)
{
    typedef unsigned __int128 Wide;
    struct PowersOfTen
    {
        Wide m_powers[39]; // 10^0 to 10^38
        constexpr PowersOfTen() : m_powers()
        {
            m_powers[0] = 1;
            for (int i = 1; i < 39; ++i)
            {
                m_powers[i] = m_powers[i - 1] * 10;
            }
        }
    };
    // Built by the compiler: no guard to test on every call.
    static constexpr PowersOfTen s_tens{};

    const bool isNegative = 0 != (in_words[in_wordCount - 1] & 0x8000);
    // Two's complement magnitude, word by word into two 64-bit halves; words above the eighth
    // must be all sign.
    uint32_t carry = isNegative ? 1 : 0;
    uint64_t halves[2] = {0, 0};
#if defined(__BYTE_ORDER__) && (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
    if (!isNegative)
    {
        // The words are the magnitude's bytes, lowest first.
        uint16_t above = 0;
        for (uint16_t i = 8; i < in_wordCount; ++i)
        {
            above |= in_words[i];
        }
        if (0 != above)
        {
            return -1;
        }
        std::memcpy(halves, in_words, sizeof(uint16_t) * (in_wordCount < 8 ? in_wordCount : 8));
    }
    // Negative values are negated word by word below.
    const uint16_t negatedWords = isNegative ? in_wordCount : 0;
#else
    const uint16_t negatedWords = in_wordCount;
#endif
    for (uint16_t i = 0; i < negatedWords; ++i)
    {
        // Inverting and adding one negates the value; the carry moves up only while the words
        // below were zero. -1 in two words is 0xFFFF, 0xFFFF: the inverse is 0, 0, the carry makes
        // the first word 1, and the magnitude is 1.
        uint32_t word = isNegative ? static_cast<uint16_t>(~in_words[i]) + carry : in_words[i];
        carry = word >> 16;
        word &= 0xFFFF;
        if (i >= 8)
        {
            if (0 != word)
            {
                return -1;
            }
            continue;
        }
        halves[i >> 2] |= static_cast<uint64_t>(word) << (16 * (i & 3));
    }
    const Wide magnitude = (static_cast<Wide>(halves[1]) << 64) | halves[0];
    if (0 != (magnitude >> 127))
    {
        return -1;
    }
    // Zero counts as no digits at all, and it has to leave here: __builtin_clzll is undefined for
    // 0.
    if (0 == magnitude)
    {
        return 0;
    }
    int bits = 0;
    const uint64_t high = static_cast<uint64_t>(magnitude >> 64);
    // The number of bits up to the highest one set. For 1000 it is 10, so the bound below is ((9 *
    // 1233) >> 12) + 1 = 3, and since 1000 >= 10^3 the count becomes 4; 999 has the same bound and
    // stays at 3.
    bits = (0 != high) ? 128 - __builtin_clzll(high) : 64 - __builtin_clzll(static_cast<uint64_t>(magnitude));
    // A lower bound: 10^(digits - 1) <= 2^(bits - 1) <= magnitude (1233 / 4096 < log10 2).
    int digits = (((bits - 1) * 1233) >> 12) + 1;
    // The bound is the count or one short of it (at most 38 here: bits <= 127), so one
    // comparison without a branch settles it; the loop then never turns.
    digits += (magnitude >= s_tens.m_powers[digits]) ? 1 : 0;
    while ((digits < 39) && (magnitude >= s_tens.m_powers[digits]))
    {
        ++digits;
    }
    return digits;
}
#endif

} // namespace

// Counts the decimal digits of the stored integer, ignoring the exponent; zero has none. Where
// 128-bit integers exist, the table of powers answers for magnitudes below 2^127, and a -1 from it
// leads into the division loop.
uint16_t ZOVExactNumericType::CountMantissaDigits() const
{
#ifdef __SIZEOF_INT128__
    if ((m_wordCount > 0) && (m_wordCount <= MAX_WORDS))
    {
        const int digits = CountDigitsByPowers(m_words, m_wordCount);
        if (digits >= 0)
        {
            return static_cast<uint16_t>(digits);
        }
    }
#endif
    ZOVExactNumericType magnitude(*this);
    magnitude.m_status = 0;
    if (magnitude.IsNegative())
    {
        NumNegateRegister(&magnitude);
    }
    uint16_t digits = 0;
    for (;;)
    {
        bool isZero = true;
        for (uint16_t i = 0; i < magnitude.m_wordCount; ++i)
        {
            if (0 != magnitude.m_words[i])
            {
                isZero = false;
                break;
            }
        }
        if (isZero)
        {
            return digits;
        }
        uint16_t remainder = 0;
        // Strips four digits at a time. 1234567 leaves 123 with remainder 4567, which counts as
        // four; the next division leaves nothing, and the three digits of its remainder 123 make
        // seven. While a rest remains, a remainder such as 0042 still counts as four.
        DivideRegisterByScalar(&magnitude, 10000, &remainder);
        bool restIsZero = true;
        for (uint16_t i = 0; i < magnitude.m_wordCount; ++i)
        {
            if (0 != magnitude.m_words[i])
            {
                restIsZero = false;
                break;
            }
        }
        if (restIsZero)
        {
            return static_cast<uint16_t>(digits + ZOVValueText::CountDigits(remainder));
        }
        digits = static_cast<uint16_t>(digits + 4);
    }
}

uint16_t ZOVExactNumericType::GetPrecision() const
{
    if (!IsValid())
    {
        ThrowWithText(SI_ERR_ZOV_NUMERIC_OPERATION_ON_INVALID, varav_wstring("GetPrecision"));
    }
    // 123 at exponent 2 is 12300 and has precision 5. With decimals the scale is the minimum: 5 at
    // -2 is 0.05 and gives max(1, 2) = 2. A zero at exponent 0 gives 0.
    const int32_t digits = CountMantissaDigits();
    const int32_t precision =
        (m_exponent >= 0) ? digits + m_exponent : std::max<int32_t>(digits, -m_exponent);
    return static_cast<uint16_t>(precision);
}

bool ZOVExactNumericType::HasFraction() const
{
    if (!IsValid())
    {
        ThrowArithmetic("HasFraction");
    }
    if (m_exponent >= 0)
    {
        return false;
    }
    ZOVExactNumericType magnitude(*this);
    if (magnitude.IsNegative())
    {
        NumNegateRegister(&magnitude);
    }
    // Takes off one decimal at a time until one is not zero: 1.50 is 150 at -2, whose last digit
    // gives remainder 0 and whose next gives 5, so the answer is true; 1.00 runs through both and
    // ends false.
    for (int i = 0; i < -m_exponent; ++i)
    {
        uint16_t remainder = 0;
        DivideRegisterByScalar(&magnitude, 10, &remainder);
        if (0 != remainder)
        {
            return true;
        }
    }
    return false;
}

std::string ZOVExactNumericType::ToString(bool in_leadingZero) const
{
    if (!IsValid())
    {
        ThrowWithText(SI_ERR_ZOV_NUMERIC_OPERATION_ON_INVALID, varav_wstring("ToString"));
    }
    const int32_t scale = (m_exponent < 0) ? -m_exponent : 0;
    // The text is cut out of a digit buffer whose number ends at the right edge, with leadingZeros
    // telling where it starts. The size allows for the exponent's places plus 80 for the digits of
    // the integer.
    const uint32_t length = static_cast<uint32_t>((m_exponent < 0 ? -m_exponent : m_exponent) + 80);
    std::vector<char> buffer(length);
    int32_t leadingZeros = 0;
    NumConvertRegisterToDigitString(this, static_cast<uint16_t>(length), buffer.data(), &leadingZeros);
    uint32_t first = static_cast<uint32_t>(leadingZeros);
    bool isZero = true;
    for (uint32_t i = first; i < length; ++i)
    {
        if ('0' != buffer[i])
        {
            isZero = false;
            break;
        }
    }
    if (isZero && m_exponent >= 0)
    {
        // The exponent's zeros of a zero are not digits of it.
        return ZERO_STRING;
    }
    const uint32_t count = length - first;

    std::string result;
    if (IsNegative())
    {
        result += MINUS_STRING;
    }
    if (0 == scale)
    {
        result.append(buffer.data() + first, count);
    }
    else if (count > static_cast<uint32_t>(scale))
    {
        result.append(buffer.data() + first, count - scale);
        result += DECIMAL_STRING;
        result.append(buffer.data() + length - scale, scale);
    }
    else
    {
        // No digit stands before the point here. For 5 at -2 the count is 1, and the last two
        // characters of the buffer, 05, supply the zero after the point: 0.05, or .05 without
        // in_leadingZero.
        if (in_leadingZero)
        {
            result += ZERO_STRING;
        }
        result += DECIMAL_STRING;
        result.append(buffer.data() + length - scale, scale);
    }
    return result;
}

// Returns a new[] array that the caller has to release with delete[]; out_length leaves out the
// terminating null. A zero is written as 0 whatever its scale, while ToString(true) gives 0.00 for
// one at exponent -2.
char* ZOVExactNumericType::ToCharArray(uint32_t& out_length, bool in_leadingZero) const
{
    if (!IsValid())
    {
        ThrowWithText(SI_ERR_ZOV_NUMERIC_OPERATION_ON_INVALID, varav_wstring("ToCharArray"));
    }
    std::string text =
        (NUM_COMPARE_EQUAL == Compare(s_zeroNumeric)) ? std::string(ZERO_STRING) : ToString(in_leadingZero);
    char* result = new char[text.size() + 1];
    std::memcpy(result, text.c_str(), text.size() + 1);
    out_length = static_cast<uint32_t>(text.size());
    return result;
}

void ZOVExactNumericType::ThrowIfInvalid(const char* in_operation) const
{
    if (!IsValid())
    {
        ThrowArithmetic(in_operation);
    }
}

// Shared by the signed getters. False means that the value does not fit 64 bits or lies outside
// the given limits; an invalid register throws instead. When only the limits are exceeded,
// out_value still holds the full number.
bool ZOVExactNumericType::GetSigned(int64_t in_min, int64_t in_max, int64_t& out_value,
                                    const char* in_operation) const
{
    ThrowIfInvalid(in_operation);
    out_value = 0;
    if (!NumConvertRegisterToSBIT64(this, &out_value))
    {
        return false;
    }
    return out_value >= in_min && out_value <= in_max;
}

bool ZOVExactNumericType::GetUnsigned(uint64_t in_max, uint64_t& out_value, const char* in_operation) const
{
    ThrowIfInvalid(in_operation);
    out_value = 0;
    if (!NumConvertRegisterToBIT64(this, &out_value))
    {
        return false;
    }
    return out_value <= in_max;
}

// Runs after the getters have checked validity, which matters because ToString() throws its own
// error for an invalid register.
void ZOVExactNumericType::ThrowOutOfRange(const char* in_typeText) const
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring(ToString(true)));
    params.push_back(varav_wstring(in_typeText));
    throw SupportException(SupportError(SI_ERR_ZOV_NUMERIC_OUT_OF_RANGE_ERROR), params);
}

// Defines two overloads per type. The one with out_isOverflow reports a range failure in the flag
// and returns the narrowed bits: 300 read by GetInt8 sets the flag and returns 44, so the flag has
// to be tested first. The one without it throws on overflow. NAME also serves as the operation
// name in the error for an invalid register.
#define VARAV_ZOV_SIGNED_GETTER(NAME, TYPE, TEXT)                                                            \
    TYPE ZOVExactNumericType::NAME(bool& out_isOverflow) const                                               \
    {                                                                                                        \
        int64_t value = 0;                                                                                   \
        out_isOverflow =                                                                                     \
            !GetSigned(std::numeric_limits<TYPE>::min(), std::numeric_limits<TYPE>::max(), value, #NAME);    \
        return static_cast<TYPE>(value);                                                                     \
    }                                                                                                        \
    TYPE ZOVExactNumericType::NAME() const                                                                   \
    {                                                                                                        \
        bool isOverflow = false;                                                                             \
        TYPE value = NAME(isOverflow);                                                                       \
        if (isOverflow)                                                                                      \
        {                                                                                                    \
            ThrowOutOfRange(TEXT);                                                                           \
        }                                                                                                    \
        return value;                                                                                        \
    }

#define VARAV_ZOV_UNSIGNED_GETTER(NAME, TYPE, TEXT)                                                          \
    TYPE ZOVExactNumericType::NAME(bool& out_isOverflow) const                                               \
    {                                                                                                        \
        uint64_t value = 0;                                                                                  \
        out_isOverflow = !GetUnsigned(std::numeric_limits<TYPE>::max(), value, #NAME);                       \
        return static_cast<TYPE>(value);                                                                     \
    }                                                                                                        \
    TYPE ZOVExactNumericType::NAME() const                                                                   \
    {                                                                                                        \
        bool isOverflow = false;                                                                             \
        TYPE value = NAME(isOverflow);                                                                       \
        if (isOverflow)                                                                                      \
        {                                                                                                    \
            ThrowOutOfRange(TEXT);                                                                           \
        }                                                                                                    \
        return value;                                                                                        \
    }

VARAV_ZOV_SIGNED_GETTER(GetInt8, int8_t, "int8")
VARAV_ZOV_SIGNED_GETTER(GetInt16, int16_t, "int16")
VARAV_ZOV_SIGNED_GETTER(GetInt32, int32_t, "int32")
VARAV_ZOV_SIGNED_GETTER(GetInt64, int64_t, "int64")
VARAV_ZOV_UNSIGNED_GETTER(GetUInt8, uint8_t, "uint8")
VARAV_ZOV_UNSIGNED_GETTER(GetUInt16, uint16_t, "uint16")
VARAV_ZOV_UNSIGNED_GETTER(GetUInt32, uint32_t, "uint32")
VARAV_ZOV_UNSIGNED_GETTER(GetUInt64, uint64_t, "uint64")

#undef VARAV_ZOV_SIGNED_GETTER
#undef VARAV_ZOV_UNSIGNED_GETTER

double ZOVExactNumericType::GetDouble(bool& out_isOverflow) const
{
    ThrowIfInvalid("GetDouble");
    double value = 0;
    NumConvertRegisterToIEEEDBL(this, &value);
    // Overflow is judged by the number the converter wrote: infinity or NaN sets the flag.
    out_isOverflow = !std::isfinite(value);
    return value;
}

double ZOVExactNumericType::GetDouble() const
{
    bool isOverflow = false;
    double value = GetDouble(isOverflow);
    if (isOverflow)
    {
        ThrowOutOfRange("double");
    }
    return value;
}

float ZOVExactNumericType::GetSingle(bool& out_isOverflow) const
{
    ThrowIfInvalid("GetSingle");
    float value = 0;
    NumConvertRegisterToIEEESGL(this, &value);
    out_isOverflow = !std::isfinite(value);
    return value;
}

float ZOVExactNumericType::GetSingle() const
{
    bool isOverflow = false;
    float value = GetSingle(isOverflow);
    if (isOverflow)
    {
        ThrowOutOfRange("float");
    }
    return value;
}

// Moves the value to the exponent -in_scale, so a scale of 2 asks for exponent -2. The status is
// not checked here; Adjust() gets that check from GetPrecision().
ZOVExactNumericType& ZOVExactNumericType::SetScale(int16_t in_scale)
{
    NumTruncateRegister(this, NO_DIGIT_LIMIT, static_cast<int16_t>(-in_scale));
    return *this;
}

// The scale is set first because the precision depends on the exponent. With 1234567 at -2 the
// precision is 7; for in_precision 5 the excess passed on is 2. A value already within the
// precision is left as SetScale() made it.
ZOVExactNumericType& ZOVExactNumericType::Adjust(uint16_t in_precision, int16_t in_scale)
{
    SetScale(in_scale);
    const uint16_t precision = GetPrecision();
    if (precision > in_precision)
    {
        ContractRegisterScale(this, static_cast<uint16_t>(precision - in_precision));
    }
    return *this;
}

ZOVExactNumericType& ZOVExactNumericType::Round(int16_t in_scale)
{
    ThrowIfInvalid("Round");
    NumRoundRegister(this, static_cast<int16_t>(-in_scale));
    ThrowIfInvalid("Round");
    return *this;
}

ZOVExactNumericType& ZOVExactNumericType::Truncate(int16_t in_scale)
{
    // A register at exponent 0 has no decimals to cut and is left alone; SetScale() has no such
    // test and hands it to the rescale.
    if (0 != m_exponent)
    {
        NumTruncateRegister(this, NO_DIGIT_LIMIT, static_cast<int16_t>(-in_scale));
    }
    return *this;
}

ZOVExactNumericType& ZOVExactNumericType::MultiplyByTenToThePowerOf(int16_t in_power)
{
    // Shifts the decimal point by changing the exponent alone: 123 at -2 times 10^2 is 123 at 0.
    // The sum is formed in 32 bits so that it can be range-checked, and on failure the object
    // keeps its old value.
    const int32_t exponent = static_cast<int32_t>(m_exponent) + in_power;
    if (exponent < INT16_MIN || exponent > INT16_MAX)
    {
        ThrowArithmetic("MultiplyByTenToThePowerOf");
    }
    m_exponent = static_cast<int16_t>(exponent);
    return *this;
}

ZOVExactNumericType& ZOVExactNumericType::Negate()
{
    ThrowIfInvalid("Negate");
    NumNegateRegister(this);
    ThrowIfInvalid("Negate");
    return *this;
}

ZOVExactNumericType& ZOVExactNumericType::operator-()
{
    NumNegateRegister(this);
    return *this;
}

ZOVExactNumericType& ZOVExactNumericType::operator+=(const ZOVExactNumericType& in_other)
{
    // Small operands (sums of rows, counts): their 64-bit sum, in the register's shortest form
    // at the smaller exponent, which is what the register addition gives.
    int64_t left = 0;
    int64_t right = 0;
    int16_t exponent = 0;
    // Both integers are read before anything is written, so an object can be added to itself on
    // this path. If the sum overflows, left is spoilt but the registers are still intact for the
    // general path. 1.5 + 0.25 runs as 150 + 25 = 175 at -2.
    if (ReadSmallOperandsOfExactNumeric(*this, in_other, left, right, exponent) &&
        !__builtin_add_overflow(left, right, &left))
    {
        SetFromSigned(left);
        // SetFromSigned() has reset the exponent to 0, so this assignment must follow it.
        m_exponent = exponent;
        return *this;
    }
    NumAddRegisters(this, &in_other);
    ThrowIfInvalid("+");
    return *this;
}

ZOVExactNumericType& ZOVExactNumericType::operator-=(const ZOVExactNumericType& in_other)
{
    int64_t left = 0;
    int64_t right = 0;
    int16_t exponent = 0;
    if (ReadSmallOperandsOfExactNumeric(*this, in_other, left, right, exponent) &&
        !__builtin_sub_overflow(left, right, &left))
    {
        SetFromSigned(left);
        m_exponent = exponent;
        return *this;
    }
    NumSubtractRegisters(this, &in_other);
    ThrowIfInvalid("-");
    return *this;
}

ZOVExactNumericType& ZOVExactNumericType::operator*=(const ZOVExactNumericType& in_other)
{
    NumMultiplyRegisters(this, &in_other);
    ThrowIfInvalid("*");
    return *this;
}

ZOVExactNumericType& ZOVExactNumericType::operator/=(const ZOVExactNumericType& in_other)
{
    // The routine takes an exponent, so 18 decimals are asked for as -18.
    NumDivideRegisters(this, &in_other, static_cast<int16_t>(-DIVISION_DECIMALS));
    ThrowIfInvalid("/");
    return *this;
}

ZOVExactNumericType& ZOVExactNumericType::operator%=(const ZOVExactNumericType& in_other)
{
    // r = a - trunc(a / b) * b, exact; the remainder keeps the dividend's sign. Small operands
    // (an integer column modulo a literal) take the 64-bit remainder, which truncates the same
    // way, at the smaller exponent as below.
    int64_t dividend = 0;
    int64_t divisor = 0;
    int16_t exponent = 0;
    // Zero and -1 are left to the registers: % by zero is undefined, and so is the smallest 64-bit
    // integer % -1. For 7.5 % 2 the integers are 75 and 20, and the remainder 15 at -1 is 1.5.
    if (ReadSmallOperandsOfExactNumeric(*this, in_other, dividend, divisor, exponent) && (0 != divisor) &&
        (-1 != divisor))
    {
        SetFromSigned(dividend % divisor);
        m_exponent = exponent;
        return *this;
    }
    ZOVExactNumericType quotient(*this);
    NumDivideRegisters(&quotient, &in_other, 0);
    if (!quotient.IsValid())
    {
        // Only the copy carries the failure, so the object is marked as well before the throw.
        m_status = 1;
        ThrowArithmetic("%");
    }
    if (quotient.m_exponent < 0)
    {
        NumTruncateRegister(&quotient, NO_DIGIT_LIMIT, 0);
    }
    NumMultiplyRegisters(&quotient, &in_other);
    NumSubtractRegisters(this, &quotient);
    ThrowIfInvalid("%");
    return *this;
}

ZOVExactNumericType& ZOVExactNumericType::operator+=(int in_other)
{
    return *this += ZOVExactNumericType(in_other);
}

// The binary operators copy the left operand and apply the compound form to the copy, so neither
// operand changes and an error throws from there.
ZOVExactNumericType ZOVExactNumericType::operator+(const ZOVExactNumericType& in_other) const
{
    ZOVExactNumericType result(*this);
    return result += in_other;
}

ZOVExactNumericType ZOVExactNumericType::operator-(const ZOVExactNumericType& in_other) const
{
    ZOVExactNumericType result(*this);
    return result -= in_other;
}

ZOVExactNumericType ZOVExactNumericType::operator*(const ZOVExactNumericType& in_other) const
{
    ZOVExactNumericType result(*this);
    return result *= in_other;
}

ZOVExactNumericType ZOVExactNumericType::operator/(const ZOVExactNumericType& in_other) const
{
    ZOVExactNumericType result(*this);
    return result /= in_other;
}

ZOVExactNumericType ZOVExactNumericType::operator%(const ZOVExactNumericType& in_other) const
{
    ZOVExactNumericType result(*this);
    return result %= in_other;
}

ZOVExactNumericType ZOVExactNumericType::operator+(int in_other) const
{
    return *this + ZOVExactNumericType(in_other);
}

ZOVExactNumericType ZOVExactNumericType::operator/(const uint64_t& in_other) const
{
    return *this / ZOVExactNumericType(in_other);
}

// Orders two values without looking at their status: the short path reads just the words, and the
// copies have it cleared. A text that failed to parse therefore compares equal to 0; callers that
// care must test IsValid() first. Different exponents, such as those of 1.5 and 1.50, lead to the
// register comparison.
int ZOVExactNumericType::Compare(const ZOVExactNumericType& in_other) const
{
    // Registers of up to four words at the same exponent hold 64-bit two's complement
    // integers: compared as such, without copies (sorts and groups ask this for every pair).
    if ((m_exponent == in_other.m_exponent) && (0 < m_wordCount) && (m_wordCount <= 4) &&
        (0 < in_other.m_wordCount) && (in_other.m_wordCount <= 4))
    {
        const int64_t left = ReadSmallRegisterOfExactNumeric(*this);
        const int64_t right = ReadSmallRegisterOfExactNumeric(in_other);
        return (left < right) ? NUM_COMPARE_LESS : ((right < left) ? NUM_COMPARE_GREATER : NUM_COMPARE_EQUAL);
    }
    // The register comparison may rewrite its operands, so it gets copies.
    ZOVExactNumericType left(*this);
    ZOVExactNumericType right(in_other);
    left.m_status = 0;
    right.m_status = 0;
    return NumCompareRegisters(&left, &right);
}

// The six operators share Compare(), so they agree with each other; <= is written as not greater
// and >= as not less.
bool ZOVExactNumericType::operator==(const ZOVExactNumericType& in_other) const
{
    return NUM_COMPARE_EQUAL == Compare(in_other);
}
bool ZOVExactNumericType::operator!=(const ZOVExactNumericType& in_other) const
{
    return NUM_COMPARE_EQUAL != Compare(in_other);
}
bool ZOVExactNumericType::operator<(const ZOVExactNumericType& in_other) const
{
    return NUM_COMPARE_LESS == Compare(in_other);
}
bool ZOVExactNumericType::operator<=(const ZOVExactNumericType& in_other) const
{
    return NUM_COMPARE_GREATER != Compare(in_other);
}
bool ZOVExactNumericType::operator>(const ZOVExactNumericType& in_other) const
{
    return NUM_COMPARE_GREATER == Compare(in_other);
}
bool ZOVExactNumericType::operator>=(const ZOVExactNumericType& in_other) const
{
    return NUM_COMPARE_LESS != Compare(in_other);
}
// An int converts to two or three words at exponent 0, so against an integer of up to four words
// at that exponent the comparison stays in 64 bits.
bool ZOVExactNumericType::operator==(int in_other) const
{
    return *this == ZOVExactNumericType(in_other);
}
bool ZOVExactNumericType::operator!=(int in_other) const
{
    return *this != ZOVExactNumericType(in_other);
}
bool ZOVExactNumericType::operator<(int in_other) const
{
    return *this < ZOVExactNumericType(in_other);
}
bool ZOVExactNumericType::operator<=(int in_other) const
{
    return *this <= ZOVExactNumericType(in_other);
}
bool ZOVExactNumericType::operator>(int in_other) const
{
    return *this > ZOVExactNumericType(in_other);
}
bool ZOVExactNumericType::operator>=(int in_other) const
{
    return *this >= ZOVExactNumericType(in_other);
}

} // namespace Support
} // namespace Varav
