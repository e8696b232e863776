/*
 * Tests decimal arithmetic on NumRegister, which holds a two's complement integer in 16-bit words,
 * least significant first and ending in a sign word, times a power of ten. Helpers build registers
 * from text or raw words and turn them back into text, so cases compare the held digits and
 * exponent and not just the value. Arithmetic routines overwrite their left operand, which is why
 * tests rebuild it before each operation. Failures such as overflow must leave one fixed error
 * state, checked by a shared helper. Later tests cover conversions to and from integers, digit
 * strings and floating point, partly with seeded random input.
 */
#include "Support/numarith.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace
{

// Builds a register from text such as "-12.345" or "1e100" (digits, optional point,
// optional exponent).
NumRegister Reg(const std::string& text)
{
    bool negative = false;
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
    {
        negative = text[i++] == '-';
    }
    std::string digits;
    int exponent = 0;
    bool point = false;
    for (; i < text.size() && text[i] != 'e'; ++i)
    {
        if (text[i] == '.')
        {
            point = true;
            continue;
        }
        digits += text[i];
        if (point)
        {
            --exponent;
        }
    }
    if (i < text.size())
    {
        exponent += std::stoi(text.substr(i + 1));
    }
    NumRegister reg;
    NumConvertDigitStringToRegister(&reg, static_cast<uint16_t>(digits.size()), static_cast<int16_t>(exponent),
                                    digits.c_str());
    if (negative)
    {
        // The digit string carries no sign, so it is applied last. Negating zero leaves plain
        // zero, so "-0" equals "0".
        NumNegateRegister(&reg);
    }
    return reg;
}

// Register from raw words (least significant first) and an exponent.
NumRegister Words(std::initializer_list<uint16_t> words, int16_t exponent = 0)
{
    NumRegister reg;
    reg.m_wordCount = 0;
    for (uint16_t w : words)
    {
        reg.m_words[reg.m_wordCount++] = w;
    }
    reg.m_exponent = exponent;
    return reg;
}

// "[-]digits e exponent" of the register as it is held (digits without leading zeros).
std::string Text(const NumRegister& reg)
{
    char buffer[200];
    int32_t leadingZeros = 0;
    NumRegister unscaled(reg);
    // A positive exponent would make the conversion append zeros to the digits, so the copy is
    // unscaled and the real exponent is printed separately.
    unscaled.m_exponent = 0;
    NumConvertRegisterToDigitString(&unscaled, sizeof(buffer), buffer, &leadingZeros);
    // The digits are right-aligned in the whole buffer with no terminator, hence the two-pointer
    // constructor. For zero, leadingZeros is one less than the length, which leaves a single "0".
    // The sign is not among the digits and is added below.
    std::string text(buffer + leadingZeros, buffer + sizeof(buffer));
    if (NumCompareRegisterToZero(&reg) == NUM_COMPARE_LESS)
    {
        text = "-" + text;
    }
    return text + "e" + std::to_string(reg.m_exponent);
}

std::string WordsOf(const NumRegister& reg)
{
    std::string text;
    for (int i = 0; i < reg.m_wordCount; ++i)
    {
        // A space, four hex digits and the terminator need six bytes.
        char word[8];
        std::snprintf(word, sizeof(word), "%s%04X", i ? " " : "", reg.m_words[i]);
        text += word;
    }
    return text;
}

// An overflow or bad input must not leave a half-computed number behind: the register becomes a
// two-word zero with exponent 0 and status 1.
void ExpectErrorState(const NumRegister& reg)
{
    EXPECT_EQ(1, reg.m_status);
    EXPECT_EQ(0, reg.m_exponent);
    EXPECT_EQ(2, reg.m_wordCount);
    EXPECT_EQ(0, reg.m_words[0]);
    EXPECT_EQ(0, reg.m_words[1]);
}

// A register of `words` words (sign word included) whose magnitude is 2^(16 * (words - 2) + 8) + 1.
NumRegister Wide(int words)
{
    // Only the lowest and highest value words are written, so the helper counts on a new register
    // having zeros in between. Wide(9) sets bit 8 of word 7, giving 2^120 + 1.
    NumRegister reg;
    reg.m_wordCount = static_cast<uint16_t>(words);
    reg.m_words[0] = 1;
    // OR keeps the 1 when both writes hit the same word: Wide(2) gives 0x0101, which is 257.
    reg.m_words[words - 2] = static_cast<uint16_t>(reg.m_words[words - 2] | 0x100);
    return reg;
}

// Lets a temporary be passed where a pointer is wanted. The temporary lives until the end of the
// full expression, so the pointer must be used inside that same call and never stored.
const NumRegister* Ptr(const NumRegister& reg)
{
    return &reg;
}

TEST(NumArith, DefaultRegisterIsValidZero)
{
    NumRegister reg;
    EXPECT_EQ(0, reg.m_status);
    EXPECT_EQ(0, reg.m_exponent);
    // Even zero takes two words, one for the value and one for the sign.
    EXPECT_EQ("0000 0000", WordsOf(reg));
    EXPECT_EQ(NUM_COMPARE_EQUAL, NumCompareRegisterToZero(&reg));
}

TEST(NumArith, AddAndSubtract)
{
    struct Case
    {
        const char* a;
        const char* b;
        const char* sum;
        const char* difference;
    };
    // The operands are brought to the smaller exponent first: 1 and 0.01 become 100 and 1 at
    // exponent -2, hence 101e-2. Trailing zeros are kept, as 2500e-2 shows. With 1e100 and 1 the
    // gap is too wide to align, so the small operand vanishes and the exponent stays 100.
    const Case kCases[] = {
        {"1", "0.01", "101e-2", "99e-2"},
        {"1e100", "1", "1e100", "1e100"},
        {"-5", "3", "-2e0", "-8e0"},
        {"12.5", "-12.50", "0e-2", "2500e-2"},
        {"0", "0.000", "0e-3", "0e-3"},
        {"99999999999999999999", "1", "100000000000000000000e0", "99999999999999999998e0"},
        {"-1", "-65535", "-65536e0", "65534e0"},
        // Aligning 60 digits under a 30-digit value truncates the low digits of the operand
        // with the smaller exponent.
        {"123456789012345678901234567890e40", "1e-30", "1234567890123456789012345678900000000000000000000000000000e12",
         "1234567890123456789012345678900000000000000000000000000000e12"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.a) + " and " + c.b);
        NumRegister a = Reg(c.a);
        NumRegister b = Reg(c.b);
        // The right operand must come back unchanged in words and exponent, although aligning may
        // call for rescaling it.
        NumRegister before = b;
        NumAddRegisters(&a, &b);
        EXPECT_EQ(c.sum, Text(a));
        EXPECT_EQ(0, a.m_status);
        EXPECT_EQ(WordsOf(before), WordsOf(b));
        EXPECT_EQ(before.m_exponent, b.m_exponent);

        // The sum has overwritten a, so it is rebuilt; b is used again as it is.
        a = Reg(c.a);
        NumSubtractRegisters(&a, &b);
        EXPECT_EQ(c.difference, Text(a));
    }
}

TEST(NumArith, AdditionGrowsAndShrinksWords)
{
    // 0xFFFE has its top bit set but needs no extra word, because the sign is read from the
    // separate sign word.
    NumRegister a = Words({0x7FFF, 0});
    NumRegister b = a;
    NumAddRegisters(&a, &b);
    EXPECT_EQ("FFFE 0000", WordsOf(a));

    // 0x8000 twice is 0x10000, so the carry needs a second value word. Subtracting must then drop
    // that word again, since results are kept in shortest form.
    a = Words({0x8000, 0});
    b = a;
    NumAddRegisters(&a, &b);
    EXPECT_EQ("0000 0001 0000", WordsOf(a));

    NumSubtractRegisters(&a, &b);
    EXPECT_EQ("8000 0000", WordsOf(a));
}

TEST(NumArith, AdditionOverflowGivesErrorState)
{
    // Seventy-two nines fit below 2^240, about 1.77e72, the limit of 15 value words. Twice that
    // does not. The same register is passed as both operands.
    NumRegister a = Reg(std::string(72, '9'));
    NumAddRegisters(&a, &a);
    ExpectErrorState(a);
}

TEST(NumArith, Negate)
{
    // This pattern is -65536: one value word is enough when negative, but +65536 needs two. The
    // second negation must go back to the shorter form.
    NumRegister reg = Words({0x0000, 0xFFFF});
    NumNegateRegister(&reg);
    EXPECT_EQ("0000 0001 0000", WordsOf(reg));
    NumNegateRegister(&reg);
    EXPECT_EQ("0000 FFFF", WordsOf(reg));

    reg = Words({0x8000, 0x0000});
    NumNegateRegister(&reg);
    EXPECT_EQ("8000 FFFF", WordsOf(reg));

    // Inverting the bits and adding one carries out of the top word; the sign word has to end as
    // 0, not 0xFFFF.
    reg = Words({0, 0});
    NumNegateRegister(&reg);
    EXPECT_EQ("0000 0000", WordsOf(reg));

    // -2^240 has no positive counterpart in 16 words.
    reg = Words({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFF});
    NumNegateRegister(&reg);
    ExpectErrorState(reg);
}

TEST(NumArith, CompareRegisters)
{
    struct Case
    {
        const char* a;
        const char* b;
        int expected;
    };
    // Equality is by value, not by form: 15e-1 equals 1500e-3, and zeros with different exponents
    // are equal. In the 1e100 against 1e-100 pairs the exponents lie 200 apart, more than 72
    // digits can bridge, so the order has to come out right without full alignment.
    const Case kCases[] = {
        {"1.5", "1.500", NUM_COMPARE_EQUAL}, {"1.25", "5", NUM_COMPARE_LESS},
        {"-1", "0", NUM_COMPARE_LESS},       {"0", "-0.001", NUM_COMPARE_GREATER},
        {"-65536", "-65537", NUM_COMPARE_GREATER}, {"-2", "-1", NUM_COMPARE_LESS},
        {"100000", "99999.99", NUM_COMPARE_GREATER}, {"0e5", "0e-5", NUM_COMPARE_EQUAL},
        {"1e100", "1e-100", NUM_COMPARE_GREATER}, {"-1e100", "-1e-100", NUM_COMPARE_LESS},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        NumRegister a = Reg(c.a);
        NumRegister b = Reg(c.b);
        NumRegister beforeA = a;
        NumRegister beforeB = b;
        EXPECT_EQ(c.expected, NumCompareRegisters(&a, &b));
        // Swapping the operands must mirror the answer. The formula relies on the values of the
        // constants: less and greater have to add up to 4, and equal has to be 2.
        EXPECT_EQ(4 - c.expected, NumCompareRegisters(&b, &a));
        // Aligning the exponents must not show in either argument, so both are compared with
        // copies taken before.
        EXPECT_EQ(Text(beforeA), Text(a));
        EXPECT_EQ(Text(beforeB), Text(b));
    }
}

TEST(NumArith, CompareToZero)
{
    EXPECT_EQ(NUM_COMPARE_LESS, NumCompareRegisterToZero(Ptr(Reg("-0.1"))));
    EXPECT_EQ(NUM_COMPARE_EQUAL, NumCompareRegisterToZero(Ptr(Reg("0.00"))));
    // A tiny value still counts as greater than zero; the exponent plays no part in the answer.
    EXPECT_EQ(NUM_COMPARE_GREATER, NumCompareRegisterToZero(Ptr(Reg("1e-50"))));
}

TEST(NumArith, Multiply)
{
    struct Case
    {
        const char* a;
        const char* b;
        const char* product;
    };
    // Exponents add and trailing zeros stay: -15e-1 times 2e0 is -30e-1. A zero product is the
    // exception, as 7 times 0.00 gives exponent 0 rather than -2.
    const Case kCases[] = {
        {"12", "3", "36e0"},
        {"-1.5", "2", "-30e-1"},
        {"-1.5", "-0.02", "30e-3"},
        {"7", "0.00", "0e0"},
        {"123456789", "1", "123456789e0"},
        {"4294967296", "4294967296", "18446744073709551616e0"},
        {"-99999999999999999999", "99999999999999999999", "-9999999999999999999800000000000000000001e0"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.a) + " * " + c.b);
        NumRegister a = Reg(c.a);
        NumRegister b = Reg(c.b);
        NumMultiplyRegisters(&a, &b);
        EXPECT_EQ(c.product, Text(a));
        EXPECT_EQ(0, a.m_status);
    }
}

TEST(NumArith, SquareOfNegativeIsPositive)
{
    NumRegister a = Reg("-123456789012");
    // One register is both factors, so the routine may not overwrite or negate the left one before
    // it has finished reading the right one.
    NumMultiplyRegisters(&a, &a);
    EXPECT_EQ("15241578753153483936144e0", Text(a));
}

TEST(NumArith, MultiplyWideOperandsDropsFiveDigitsEach)
{
    // Each factor has eight value words, so the full product could need sixteen plus a sign word,
    // more than a register holds. Both factors lose five decimal digits first, which adds 10 to
    // the summed exponent.
    NumRegister a = Wide(9);
    NumRegister b = Wide(9);
    a.m_exponent = 3;
    b.m_exponent = -1;
    NumMultiplyRegisters(&a, &b);
    EXPECT_EQ(0, a.m_status);
    EXPECT_EQ(3 - 1 + 10, a.m_exponent);
    // (2^112 + 1) / 10^5 squared, truncated: check against the expected digits.
    NumRegister expected = Wide(9);
    // The same cut done by hand. It leaves about 104 bits, or seven value words, so the
    // multiplication that follows fits without another cut.
    ContractRegisterScale(&expected, 5);
    NumRegister square = expected;
    NumMultiplyRegisters(&square, &expected);
    // The text includes the exponent, and the factors here started from exponent 0, so it is
    // copied over to leave the digits as the thing compared.
    square.m_exponent = a.m_exponent;
    EXPECT_EQ(Text(square), Text(a));
}

TEST(NumArith, MultiplyExponentOverflowGivesErrorState)
{
    // The two exponents are each accepted, but their sum of 9000 is out of range.
    NumRegister a = Reg("1e5000");
    NumRegister b = Reg("1e4000");
    NumMultiplyRegisters(&a, &b);
    ExpectErrorState(a);

    a = Wide(9);
    b = Wide(9);
    // The sum alone is 8185. The 10 added for the digits dropped from wide factors makes it 8195,
    // beyond the 8192 that already fails in ScaleChanges, so the range check has to come after
    // that adjustment.
    a.m_exponent = 8000;
    b.m_exponent = 185;
    NumMultiplyRegisters(&a, &b);
    ExpectErrorState(a);
}

TEST(NumArith, MultiplyRoundedKeepsEveryDigitItRoundsTo)
{
    struct Case
    {
        const char* m_left;
        const char* m_right;
        int16_t m_exponent;
        // Written as the text helper prints it, so the resulting exponent is checked too.
        const char* m_expected; // nullptr: the error state
    };
    // Unlike the plain multiplication, this one may not shorten the factors first. In the first
    // case the full product has exponent -74 and is rounded once to -37, which keeps the final 2;
    // cutting the factors beforehand would lose it.
    const Case kCases[] = {
        // 38 digits times 38 digits: the low digits are dropped only by the rounding.
        {"1.0000000000000000000000000000000000001", "2.0000000000000000000000000000000000000", -37,
         "20000000000000000000000000000000000002e-37"},
        {"1.0000000000000000000000000000000000001", "1.0000000000000000000000000000000000001", -37,
         "10000000000000000000000000000000000002e-37"},
        {"9999999999999999999", "9999999999999999999", 0, "99999999999999999980000000000000000001e0"},
        // Half away from zero, whatever the signs; a carry into a new digit.
        {"1.25", "1", -1, "13e-1"},
        {"-1.25", "1", -1, "-13e-1"},
        {"1.25", "-1", -1, "-13e-1"},
        {"1.24", "1", -1, "12e-1"},
        {"0.95", "1", -1, "10e-1"},
        // No rounding below the product's own exponent.
        {"2.5", "0.5", -5, "125e-2"},
        // A product whose integer part does not fit 15 words.
        {"99999999999999999999999999999999999999", "99999999999999999999999999999999999999", 0, nullptr},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.m_left) + " * " + c.m_right);
        NumRegister a = Reg(c.m_left);
        const NumRegister b = Reg(c.m_right);
        // The exponent names the last digit position to keep. Asking for a finer one than the
        // product has leaves the product alone: 25e-1 times 5e-1 stays 125e-2 although -5 was
        // asked for.
        NumMultiplyRegistersRounded(&a, &b, c.m_exponent);
        if (nullptr == c.m_expected)
        {
            ExpectErrorState(a);
        }
        else
        {
            EXPECT_EQ(0, a.m_status);
            EXPECT_EQ(c.m_expected, Text(a));
        }
    }
}

TEST(NumArith, Divide)
{
    struct Case
    {
        const char* a;
        const char* b;
        const char* quotient;
    };
    // The quotient is cut toward zero at exponent -18, not rounded: -1/3 ends in 3 and keeps its
    // sign. A dividend already finer than that keeps its own exponent, so 5e-30 divided by 1 is
    // still 5e-30.
    const Case kCases[] = {
        {"1", "3", "333333333333333333e-18"},
        {"-1", "3", "-333333333333333333e-18"},
        {"1", "-3", "-333333333333333333e-18"},
        {"10", "4", "2500000000000000000e-18"},
        {"1", "1", "1000000000000000000e-18"},
        {"123456789012345678901234567890", "987654321987654321", "124999998748437501153144530086e-18"},
        {"2", "65536", "30517578125000e-18"},
        {"5e-30", "1", "5e-30"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        NumRegister a = Reg(c.a);
        NumRegister b = Reg(c.b);
        // The return value is 1 on success, against 0 for a zero divisor.
        EXPECT_EQ(1, NumDivideRegisters(&a, &b, -18));
        // The expected text is loaded and printed again so that both sides have passed through the
        // same form.
        NumRegister expected = Reg(c.quotient);
        EXPECT_EQ(Text(expected), Text(a));
        EXPECT_EQ(0, a.m_status);
    }
}

TEST(NumArith, DivideByZeroGivesErrorState)
{
    NumRegister a = Reg("7");
    NumRegister zero = Reg("0.0");
    EXPECT_EQ(0, NumDivideRegisters(&a, &zero, -18));
    ExpectErrorState(a);
}

TEST(NumArith, DivideByScalar)
{
    NumRegister reg = Reg("4294967296");
    uint16_t remainder = 0;
    // 65537 times 65535 is 4294967295, which leaves remainder 1. The returned 3 matches the word
    // count of the quotient, 0001 0001 0000, one fewer than the dividend had.
    EXPECT_EQ(3, DivideRegisterByScalar(&reg, 65535, &remainder));
    EXPECT_EQ("65537e0", Text(reg));
    EXPECT_EQ(1, remainder);
}

TEST(NumArith, Round)
{
    struct Case
    {
        const char* value;
        int16_t exponent;
        const char* rounded;
    };
    // Halves go away from zero for both signs. The decision looks at the whole dropped part at
    // once: 0.4999 gives 0, whereas rounding digit by digit would climb to 0.5 and then 1. An
    // exponent finer than the value's own changes nothing, as 1.25 to -5 shows.
    const Case kCases[] = {
        {"1.25", -1, "13e-1"},    {"-1.25", -1, "-13e-1"},  {"1.24", -1, "12e-1"},
        {"1.25", -2, "125e-2"},   {"1.25", -5, "125e-2"},   {"9.99", 0, "10e0"},
        {"-0.5", 0, "-1e0"},      {"0.4999", 0, "0e0"},     {"123456789.5", 0, "123456790e0"},
        {"1234567891234.5678", 3, "1234567891e3"}, {"5e-20", -19, "1e-19"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.value) + " to " + std::to_string(c.exponent));
        NumRegister reg = Reg(c.value);
        NumRoundRegister(&reg, c.exponent);
        EXPECT_EQ(c.rounded, Text(reg));
    }
}

TEST(NumArith, Truncate)
{
    struct Case
    {
        const char* value;
        uint16_t precision;
        int16_t exponent;
        const char* truncated;
        uint16_t status;
    };
    // The value is first brought to the exponent, cutting toward zero or adding zeros, and then
    // only its lowest digits up to the precision are kept. 12345 at 3 digits becomes 345 with
    // status 1, but the digits remain, unlike the error state. Losing fraction digits alone leaves
    // the status at 0.
    const Case kCases[] = {
        {"-1.99", 38, 0, "-1e0", 0},
        {"12345", 3, 0, "345e0", 1},
        {"-12345", 3, 0, "-345e0", 1},
        {"1.5", 38, -3, "1500e-3", 0},
        {"12345678901234567890123", 5, 0, "90123e0", 1},
        {"12345678901234567890123", 30, 0, "12345678901234567890123e0", 0},
        {"1234567890123456789", 19, 0, "1234567890123456789e0", 0},
        {"99", 3, 0, "99e0", 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.value));
        NumRegister reg = Reg(c.value);
        NumTruncateRegister(&reg, c.precision, c.exponent);
        EXPECT_EQ(c.truncated, Text(reg));
        EXPECT_EQ(c.status, reg.m_status);
    }

    // The target exponent itself is out of range here, so the result is the full error state and
    // not just a status of 1.
    NumRegister reg = Reg("1");
    NumTruncateRegister(&reg, 38, -8192);
    ExpectErrorState(reg);
}

TEST(NumArith, ScaleChanges)
{
    NumRegister reg = Reg("-123");
    // Expanding appends zeros and lowers the exponent, which keeps the value. Contracting divides
    // and raises it, which can lose digits: nine places take -1230000000e-7 to -1e2.
    ExpandRegisterScale(&reg, 7);
    EXPECT_EQ("-1230000000e-7", Text(reg));
    ContractRegisterScale(&reg, 9);
    EXPECT_EQ("-1e2", Text(reg));

    reg = Reg("-1.99");
    ContractRegisterScale(&reg, 2);
    EXPECT_EQ("-1e0", Text(reg));

    // The digits would fit easily; only the exponent, reaching -8192 here and 8192 below, goes out
    // of range.
    reg = Reg("1e-8190");
    ExpandRegisterScale(&reg, 2);
    ExpectErrorState(reg);

    reg = Reg("1e8190");
    ContractRegisterScale(&reg, 2);
    ExpectErrorState(reg);

    // Here the digits are the limit: 10^73 is above 2^240.
    reg = Reg("1");
    ExpandRegisterScale(&reg, 73);
    ExpectErrorState(reg);
}

TEST(NumArith, InvalidOperandMakesInvalidResult)
{
    // The digits are valid and only the status is set, so a nonzero result status can come from
    // nothing but passing it on.
    NumRegister invalid = Reg("5");
    invalid.m_status = 1;
    NumRegister a = Reg("2");
    NumAddRegisters(&a, &invalid);
    EXPECT_NE(0, a.m_status);
    a = Reg("2");
    NumSubtractRegisters(&a, &invalid);
    EXPECT_NE(0, a.m_status);
    a = Reg("2");
    NumMultiplyRegisters(&a, &invalid);
    EXPECT_NE(0, a.m_status);
    a = Reg("2");
    NumDivideRegisters(&a, &invalid, -18);
    EXPECT_NE(0, a.m_status);
    NumAddRegisters(&invalid, &a);
    EXPECT_NE(0, invalid.m_status);
}

TEST(NumArith, HelperRoutines)
{
    NumRegister reg = Reg("65535");
    // The carry out of 0xFFFF has to add a value word.
    Varav::Support::AddRegisterAndScalar(&reg, 1);
    EXPECT_EQ("0000 0001 0000", WordsOf(reg));
    Varav::Support::MultiplyRegisterByScalar(&reg, 65535);
    EXPECT_EQ("4294901760e0", Text(reg));
    // Repeats the sign word without changing the value. The register had three words, so two more
    // make five; a further twelve would make seventeen, one over the capacity.
    Varav::Support::ExpandRegisterSign(&reg, 0, 2);
    EXPECT_EQ(5, reg.m_wordCount);
    Varav::Support::ExpandRegisterSign(&reg, 0, 12);
    ExpectErrorState(reg);

    // Larger and smaller refer to the exponents, not the values, and the first argument is their
    // difference. A zero operand just takes the other's exponent, which avoids rescaling the
    // nonzero one.
    NumRegister larger = Reg("1e60");
    NumRegister smaller = Reg("0");
    Varav::Support::AdjustRegisterOperands(60, &larger, &smaller);
    EXPECT_EQ(60, smaller.m_exponent);
    // Now the operand with the larger exponent is zero, so it comes down to 0 and nothing is cut.
    larger = Reg("0e10");
    smaller = Reg("0");
    Varav::Support::AdjustRegisterOperands(10, &larger, &smaller);
    EXPECT_EQ(0, larger.m_exponent);
    EXPECT_EQ(0, smaller.m_exponent);
}

// Integer arithmetic on random operands against 64-bit arithmetic.
TEST(NumArith, RandomOperandsAgreeWithIntegerArithmetic)
{
    // A fixed seed makes a failure repeatable.
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int32_t> operand(std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max());
    for (int i = 0; i < 2000; ++i)
    {
        // The random shift spreads the operands over all sizes. Without it nearly all of them
        // would need close to the full 32 bits.
        int32_t x = operand(random) >> (random() % 31);
        int32_t y = operand(random) >> (random() % 31);
        NumRegister a;
        NumRegister b;
        // Loaded once and used by each operation below, so a routine that altered its right
        // operand would show up as a wrong later result.
        NumConvertSBIT32ToRegister(&b, 0, y);
        int64_t result = 0;

        NumConvertSBIT32ToRegister(&a, 0, x);
        NumAddRegisters(&a, &b);
        ASSERT_TRUE(NumConvertRegisterToSBIT64(&a, &result));
        // Widening before the operation keeps the reference exact, since a 32-bit sum could
        // overflow. The largest product, 2^62, fits as well.
        ASSERT_EQ(static_cast<int64_t>(x) + y, result) << x << " + " << y;

        NumConvertSBIT32ToRegister(&a, 0, x);
        NumSubtractRegisters(&a, &b);
        ASSERT_TRUE(NumConvertRegisterToSBIT64(&a, &result));
        ASSERT_EQ(static_cast<int64_t>(x) - y, result) << x << " - " << y;

        NumConvertSBIT32ToRegister(&a, 0, x);
        NumMultiplyRegisters(&a, &b);
        ASSERT_TRUE(NumConvertRegisterToSBIT64(&a, &result));
        ASSERT_EQ(static_cast<int64_t>(x) * y, result) << x << " * " << y;

        // The comma expression reloads a before comparing, because the multiplication has
        // overwritten it. The parentheses make it a single macro argument.
        ASSERT_EQ(x < y ? NUM_COMPARE_LESS : x == y ? NUM_COMPARE_EQUAL : NUM_COMPARE_GREATER,
                  (NumConvertSBIT32ToRegister(&a, 0, x), NumCompareRegisters(&a, &b)));

        if (y != 0)
        {
            NumConvertSBIT32ToRegister(&a, 0, x);
            // Exponent 0 asks for an integer quotient, and cutting toward zero agrees with C++
            // division. The 64-bit reference also copes with the minimum divided by -1.
            NumDivideRegisters(&a, &b, 0);
            ASSERT_TRUE(NumConvertRegisterToSBIT64(&a, &result));
            ASSERT_EQ(static_cast<int64_t>(x) / y, result) << x << " / " << y;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Conversions

TEST(NumArithConversions, IntegersLoadInShortestForm)
{
    NumRegister reg;
    // 65535 fills its value word completely and the zero sign word keeps it positive. -65536 needs
    // no more room than that, because the 0xFFFF sign word itself supplies the -65536.
    NumConvertBIT32ToRegister(&reg, 0, 65535);
    EXPECT_EQ("FFFF 0000", WordsOf(reg));
    NumConvertBIT32ToRegister(&reg, 0, 65536);
    EXPECT_EQ("0000 0001 0000", WordsOf(reg));
    NumConvertSBIT32ToRegister(&reg, 0, -65536);
    EXPECT_EQ("0000 FFFF", WordsOf(reg));
    NumConvertSBIT32ToRegister(&reg, 0, 65536);
    EXPECT_EQ("0000 0001 0000", WordsOf(reg));
    NumConvertSBIT32ToRegister(&reg, -3, -65537);
    EXPECT_EQ("FFFF FFFE FFFF", WordsOf(reg));
    EXPECT_EQ(-3, reg.m_exponent);
    EXPECT_EQ(0, reg.m_status);
}

TEST(NumArithConversions, RegisterToIntegers)
{
    // Each flag tells whether that conversion must succeed; the value after it counts only when
    // the flag is true.
    struct Case
    {
        const char* value;
        bool u32;
        uint32_t u32Value;
        bool s32;
        int32_t s32Value;
        bool u64;
        uint64_t u64Value;
        bool s64;
        int64_t s64Value;
    };
    // Limits are tested from both sides: -2147483648 fits the signed 32-bit type, -2147483649 does
    // not. Fractions are cut toward zero, so -1.9 gives -1, and positive exponents are multiplied
    // out before the range is judged.
    const Case kCases[] = {
        {"4294967295", true, 4294967295u, false, 0, true, 4294967295u, true, 4294967295},
        {"-1", false, 0, true, -1, false, 0, true, -1},
        {"1.9", true, 1, true, 1, true, 1, true, 1},
        {"-1.9", false, 0, true, -1, false, 0, true, -1},
        {"5e3", true, 5000, true, 5000, true, 5000, true, 5000},
        {"2147483647", true, 2147483647u, true, 2147483647, true, 2147483647u, true, 2147483647},
        {"2147483648", true, 2147483648u, false, 0, true, 2147483648u, true, 2147483648},
        {"-2147483648", false, 0, true, std::numeric_limits<int32_t>::min(), false, 0, true, -2147483648LL},
        {"-2147483649", false, 0, false, 0, false, 0, true, -2147483649LL},
        {"9223372036854775807", false, 0, false, 0, true, 9223372036854775807ULL, true, 9223372036854775807LL},
        {"-9223372036854775808", false, 0, false, 0, false, 0, true, std::numeric_limits<int64_t>::min()},
        {"-9223372036854775809", false, 0, false, 0, false, 0, false, 0},
        {"18446744073709551615", false, 0, false, 0, true, 18446744073709551615ULL, false, 0},
        {"18446744073709551616", false, 0, false, 0, false, 0, false, 0},
        {"0.0001", true, 0, true, 0, true, 0, true, 0},
        {"1e30", false, 0, false, 0, false, 0, false, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.value);
        NumRegister reg = Reg(c.value);
        uint32_t u32 = 0;
        int32_t s32 = 0;
        uint64_t u64 = 0;
        int64_t s64 = 0;
        EXPECT_EQ(c.u32, NumConvertRegisterToBIT32(&reg, &u32));
        EXPECT_EQ(c.s32, NumConvertRegisterToSBIT32(&reg, &s32));
        EXPECT_EQ(c.u64, NumConvertRegisterToBIT64(&reg, &u64));
        EXPECT_EQ(c.s64, NumConvertRegisterToSBIT64(&reg, &s64));
        // After a failed conversion the output is not looked at, so nothing is required of its
        // contents.
        if (c.u32)
        {
            EXPECT_EQ(c.u32Value, u32);
        }
        if (c.s32)
        {
            EXPECT_EQ(c.s32Value, s32);
        }
        if (c.u64)
        {
            EXPECT_EQ(c.u64Value, u64);
        }
        if (c.s64)
        {
            EXPECT_EQ(c.s64Value, s64);
        }
    }

    // The value 5 would fit; the status alone must cause the refusal.
    NumRegister invalid = Reg("5");
    invalid.m_status = 1;
    int32_t value = 0;
    EXPECT_FALSE(NumConvertRegisterToSBIT32(&invalid, &value));
}

TEST(NumArithConversions, DigitStringToRegister)
{
    NumRegister reg;
    // Leading zeros add neither digits nor words, and a string of zeros still keeps its exponent.
    NumConvertDigitStringToRegister(&reg, 6, -2, "000123");
    EXPECT_EQ("123e-2", Text(reg));
    NumConvertDigitStringToRegister(&reg, 4, 7, "0000");
    EXPECT_EQ("0e7", Text(reg));
    EXPECT_EQ(2, reg.m_wordCount);

    // Eighty digits are too many, but trailing zeros can move into the exponent. Only as many go
    // as needed: eight are dropped to reach 72 digits, and -5 becomes 3.
    std::string eighty = std::string(70, '7') + std::string(10, '0');
    NumConvertDigitStringToRegister(&reg, 80, -5, eighty.c_str());
    EXPECT_EQ(0, reg.m_status);
    EXPECT_EQ(std::string(70, '7') + "00e3", Text(reg));

    // There are no trailing zeros to give up here, so one digit over the limit is an error.
    std::string tooMany(73, '9');
    NumConvertDigitStringToRegister(&reg, 73, 0, tooMany.c_str());
    ExpectErrorState(reg);

    std::string most(72, '9');
    NumConvertDigitStringToRegister(&reg, 72, 0, most.c_str());
    EXPECT_EQ(0, reg.m_status);
    EXPECT_EQ(most + "e0", Text(reg));
}

TEST(NumArithConversions, RegisterToDigitString)
{
    struct Case
    {
        NumRegister reg;
        uint16_t length;
        const char* digits;
        int16_t leadingZeros;
    };
    // A negative exponent is ignored, so 1.23 yields the digits 123, while a positive one appends
    // zeros. The sign is not written. A number too long for the buffer keeps its low digits and
    // still returns true. For 0e2 the zero and its two appended zeros count as digits, leaving one
    // leading zero.
    const Case kCases[] = {
        {Reg("1.23"), 6, "000123", 3},
        {Reg("5e3"), 6, "005000", 2},
        {Reg("-5e3"), 6, "005000", 2},
        {Reg("0"), 4, "0000", 3},
        {Reg("0e2"), 4, "0000", 1},
        {Reg("123456789012345678901234567890"), 32, "00123456789012345678901234567890", 2},
        {Reg("123456789012345678901234567890"), 6, "567890", 0},
        {Reg("123456789012345678901234567890"), 30, "123456789012345678901234567890", 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.digits);
        char buffer[64];
        // The filler shows whether a byte past the requested length is touched; no terminator may
        // be written.
        std::memset(buffer, 'x', sizeof(buffer));
        int32_t leadingZeros = -1;
        EXPECT_TRUE(NumConvertRegisterToDigitString(&c.reg, c.length, buffer, &leadingZeros));
        EXPECT_EQ(c.digits, std::string(buffer, c.length));
        EXPECT_EQ('x', buffer[c.length]);
        EXPECT_EQ(c.leadingZeros, leadingZeros);
    }
}

TEST(NumArithConversions, DoubleToRegister)
{
    NumRegister reg;
    double tenth = 0.1;
    ASSERT_TRUE(NumConvertIEEEDBLToRegister(&reg, &tenth));
    EXPECT_EQ(-68, reg.m_exponent);
    // The stored double is expanded exactly, not rounded to 0.1: 55 digits follow the point, and
    // thirteen more zeros bring the exponent to -68.
    EXPECT_EQ("1000000000000000055511151231257827021181583404541015625" + std::string(13, '0') + "e-68", Text(reg));

    double third = 1.0 / 3;
    ASSERT_TRUE(NumConvertIEEEDBLToRegister(&reg, &third));
    // 6004799503160661 / 2^54, exactly.
    EXPECT_EQ(NUM_COMPARE_EQUAL,
              NumCompareRegisters(&reg, Ptr(Reg("0.333333333333333314829616256247390992939472198486328125"))));

    double big = 1152921504606846976.0; // 2^60
    ASSERT_TRUE(NumConvertIEEEDBLToRegister(&reg, &big));
    EXPECT_EQ(NUM_COMPARE_EQUAL, NumCompareRegisters(&reg, Ptr(Reg("1152921504606846976"))));

    double negative = -2.5;
    ASSERT_TRUE(NumConvertIEEEDBLToRegister(&reg, &negative));
    EXPECT_EQ(NUM_COMPARE_EQUAL, NumCompareRegisters(&reg, Ptr(Reg("-2.5"))));

    // A register has no negative zero, so the sign is lost.
    double negativeZero = -0.0;
    ASSERT_TRUE(NumConvertIEEEDBLToRegister(&reg, &negativeZero));
    EXPECT_EQ(NUM_COMPARE_EQUAL, NumCompareRegisterToZero(&reg));
    EXPECT_EQ("0000 0000", WordsOf(reg));

    double tiny = 1e-300;
    ASSERT_TRUE(NumConvertIEEEDBLToRegister(&reg, &tiny));
    EXPECT_EQ(0, reg.m_status);
    // At least 120 significant bits kept: the value agrees with 1e-300 to 35 digits.
    double back = 0;
    NumConvertRegisterToIEEEDBL(&reg, &back);
    EXPECT_EQ(tiny, back);

    double huge = 1e308;
    ASSERT_TRUE(NumConvertIEEEDBLToRegister(&reg, &huge));
    // 1e308 has far more digits than a register holds, so part of its size must move into the
    // exponent.
    EXPECT_GT(reg.m_exponent, 0);
    NumConvertRegisterToIEEEDBL(&reg, &back);
    EXPECT_NEAR(1.0, back / huge, 1e-15);

    double subnormal = std::numeric_limits<double>::denorm_min();
    // Only validity and a nonzero result are required at this extreme, not a particular digit
    // string.
    ASSERT_TRUE(NumConvertIEEEDBLToRegister(&reg, &subnormal));
    EXPECT_EQ(0, reg.m_status);
    EXPECT_NE(NUM_COMPARE_EQUAL, NumCompareRegisterToZero(&reg));

    const double special[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    for (double value : special)
    {
        // These have no register value, so the call must fail and also clear what the previous
        // conversion left behind.
        EXPECT_FALSE(NumConvertIEEEDBLToRegister(&reg, &value));
        ExpectErrorState(reg);
    }
}

TEST(NumArithConversions, FloatToRegister)
{
    NumRegister reg;
    float tenth = 0.1f;
    ASSERT_TRUE(NumConvertIEEESGLToRegister(&reg, &tenth));
    // 13421773 / 2^27 exactly.
    EXPECT_EQ(NUM_COMPARE_EQUAL, NumCompareRegisters(&reg, Ptr(Reg("0.100000001490116119384765625"))));

    float negative = -3.0f;
    ASSERT_TRUE(NumConvertIEEESGLToRegister(&reg, &negative));
    EXPECT_EQ(NUM_COMPARE_EQUAL, NumCompareRegisters(&reg, Ptr(Reg("-3"))));

    float infinity = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(NumConvertIEEESGLToRegister(&reg, &infinity));
}

TEST(NumArithConversions, RegisterToDouble)
{
    struct Case
    {
        const char* value;
        double expected;
    };
    // 9007199254740993 is 2^53 + 1, halfway between two doubles; it goes down to the even one, and
    // 9007199254740995 goes up for the same reason. Magnitudes beyond the double range become
    // infinity or zero.
    const Case kCases[] = {
        {"1e-1", 0.1},
        {"123456789e20", 1.23456789e28},
        {"0", 0.0},
        {"-2.5", -2.5},
        {"9007199254740993", 9007199254740992.0},
        {"9007199254740995", 9007199254740996.0},
        {"1e400", std::numeric_limits<double>::infinity()},
        {"1e-400", 0.0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.value);
        double value = -1;
        NumRegister reg = Reg(c.value);
        NumConvertRegisterToIEEEDBL(&reg, &value);
        EXPECT_EQ(c.expected, value);
    }
    float single = 0;
    // 2^24 + 1 is the same kind of tie for a float and goes to the even 2^24.
    NumRegister reg = Reg("16777217");
    NumConvertRegisterToIEEESGL(&reg, &single);
    EXPECT_EQ(16777216.0f, single);
}

TEST(NumArithConversions, RandomDoublesRoundTrip)
{
    std::mt19937_64 random(42);
    for (int i = 0; i < 2000; ++i)
    {
        uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof(value));
        // The lower bound also removes zero, so the division by value further down is defined.
        if (!std::isfinite(value) || std::fabs(value) < 1e-290 || std::fabs(value) > 1e290)
        {
            continue;
        }
        NumRegister reg;
        ASSERT_TRUE(NumConvertIEEEDBLToRegister(&reg, &value));
        double back = 0;
        NumConvertRegisterToIEEEDBL(&reg, &back);
        // The tolerance is just under twice 2^-52, so a miss in the last place passes but a larger
        // drift does not.
        ASSERT_NEAR(1.0, back / value, 4e-16) << value;
    }
}

} // namespace

namespace
{

// Digits of random registers of every width and of buffers of every length, against digits
// taken one division by 10 at a time: the right-aligned low digits, zero-filled, and the
// count of leading zeros.
TEST(NumArith, DigitStringsAgreeWithDivisionByTen)
{
    std::mt19937 random(808);
    for (int n = 0; n < 5000; ++n)
    {
        NumRegister reg;
        // Gives 2 to 16 words, from the shortest register to the full capacity, sign word
        // included.
        reg.m_wordCount = static_cast<uint16_t>(2 + random() % 15);
        for (int i = 0; i + 1 < reg.m_wordCount; ++i)
        {
            reg.m_words[i] = static_cast<uint16_t>(random());
        }
        // Shifting the top value word varies the digit count within one width. It may even become
        // zero, so registers that are not in shortest form are covered too.
        reg.m_words[reg.m_wordCount - 2] = static_cast<uint16_t>(reg.m_words[reg.m_wordCount - 2] >> (random() % 16));
        reg.m_words[reg.m_wordCount - 1] = 0;
        const bool negative = 0 != random() % 2;
        std::string digits;
        NumRegister rest(reg);
        // Each division by 10 yields the lowest remaining digit, so digits are inserted at the
        // front. A zero value leaves the string empty, and the padding below supplies its zeros.
        while (NumCompareRegisterToZero(&rest) != NUM_COMPARE_EQUAL)
        {
            uint16_t digit = 0;
            DivideRegisterByScalar(&rest, 10, &digit);
            digits.insert(digits.begin(), static_cast<char>('0' + digit));
        }
        // Negated only after the reference digits were taken from the magnitude; the output must
        // be the same for both signs.
        if (negative)
        {
            NumNegateRegister(&reg);
        }
        for (int length : {1, 3, 4, 7, 8, 9, 16, 17, 40, 100})
        {
            SCOPED_TRACE(WordsOf(reg) + " into " + std::to_string(length));
            std::string buffer(static_cast<size_t>(length), '#');
            int32_t leadingZeros = -1;
            NumConvertRegisterToDigitString(&reg, static_cast<uint16_t>(length), &buffer[0], &leadingZeros);
            // A short buffer gets the low digits, a long one is filled with zeros on the left: 123
            // gives "3" at length 1 and "0123" at length 4.
            std::string expected = digits.size() >= static_cast<size_t>(length)
                                       ? digits.substr(digits.size() - static_cast<size_t>(length))
                                       : std::string(static_cast<size_t>(length) - digits.size(), '0') + digits;
            ASSERT_EQ(expected, buffer);
            const size_t firstDigit = expected.find_first_not_of('0');
            // Leading zeros are counted within the window, so 10012 cut to four digits gives
            // "0012" and 2. If all are zeros, the last one counts as the digit itself, hence
            // length minus one.
            EXPECT_EQ(std::string::npos == firstDigit ? length - 1 : static_cast<int32_t>(firstDigit), leadingZeros);
        }
    }
}

} // namespace
