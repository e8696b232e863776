/*
 * Checks an exact decimal number whose value is an integer times a power of ten. The integer sits
 * in m_words as two's complement 16-bit words, lowest first with a sign word last, and m_exponent
 * holds the power. The tests first pin down how integers, text and floating point become this form
 * and how it turns back into text and native types, then cover scaling, arithmetic and comparison.
 * The last part computes sums, differences and remainders a second time with the register
 * functions and expects the operators to give the same words and exponent, not just an equal
 * value.
 */
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include "Support/numarith.h"
#include "ZOVTestUtils.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using Varav::Support::ZOVExactNumericType;
using ZOVTest::ExpectError;

namespace
{

// Turns errors on, so a mistyped literal in a test raises at once instead of giving an invalid
// value that fails later.
ZOVExactNumericType Num(const char* in_text)
{
    return ZOVExactNumericType(in_text, true);
}

// The last word holds only the sign, 0 or 0xFFFF, so there are at least two words and the word
// below it uses all 16 bits. That is why 32768 is {0x8000, 0} and -32768 is {0x8000, 0xFFFF}:
// without the sign word the two would look alike.
TEST(ZOVExactNumericTypeTest, IntegerFormIsShortestWithSignWord)
{
    struct Case
    {
        long long value;
        uint16_t wordCount;
        // Room for the first four words only. INT64_MIN has five, so the loop below stops at four
        // and its sign is covered by the text check further down.
        uint16_t words[4];
    };
    const Case kCases[] = {
        {0, 2, {0, 0}},
        {5, 2, {5, 0}},
        {-1, 2, {0xFFFF, 0xFFFF}},
        {-32769, 2, {0x7FFF, 0xFFFF}},
        {32768, 2, {0x8000, 0}},
        {-32768, 2, {0x8000, 0xFFFF}},
        {65536, 3, {0, 1, 0}},
        {INT64_MIN, 5, {0, 0, 0, 0x8000}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.value);
        ZOVExactNumericType n(c.value);
        EXPECT_TRUE(n.IsValid());
        EXPECT_EQ(0, n.m_exponent);
        ASSERT_EQ(c.wordCount, n.m_wordCount);
        for (uint16_t i = 0; i < c.wordCount && i < 4; ++i)
        {
            EXPECT_EQ(c.words[i], n.m_words[i]) << i;
        }
    }
    // Character types count as numbers and keep their own signedness: unsigned char 200 must not
    // turn into -56.
    EXPECT_EQ("200", ZOVExactNumericType(static_cast<unsigned char>(200)).ToString(true));
    EXPECT_EQ("18446744073709551615", ZOVExactNumericType(UINT64_MAX).ToString(true));
    EXPECT_EQ("-9223372036854775808", ZOVExactNumericType(INT64_MIN).ToString(true));
    EXPECT_EQ("-128", ZOVExactNumericType(static_cast<signed char>(-128)).ToString(true));
}

// Zeros at the end of a whole number move into the exponent, so 1200 becomes 12 with exponent 2,
// while zeros after the point are kept, so 12.500 is 12500 with exponent -3. A written exponent is
// added to the one from the point: 1.5E3 is 15 with -1 + 3 = 2. Zero keeps its scale but loses its
// minus sign.
TEST(ZOVExactNumericTypeTest, ParsesText)
{
    struct Case
    {
        const char* text;
        const char* printed;
        int16_t exponent;
    };
    const Case kCases[] = {
        {"12.500", "12.500", -3},
        {"1200", "1200", 2},
        {"-0.05", "-0.05", -2},
        {".5", "0.5", -1},
        {"5.", "5", 0},
        {"1.5E3", "1500", 2},
        {"1.5e-3", "0.0015", -4},
        {"+7", "7", 0},
        {"007", "7", 0},
        {"0.0", "0.0", -1},
        {"0.", "0", 0},
        {"-00.", "0", 0},
        {"000", "0", 0},
        {"123456789012345678901234567890123456789012345678901234567890123456789012",
         "123456789012345678901234567890123456789012345678901234567890123456789012", 0},
        {"-999999999999999999999999999999999999999999999999999999999999999999999999",
         "-999999999999999999999999999999999999999999999999999999999999999999999999", 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        ZOVExactNumericType n(c.text, true);
        EXPECT_TRUE(n.IsValid());
        EXPECT_EQ(c.exponent, n.m_exponent);
        EXPECT_EQ(c.printed, n.ToString(true));
    }
    // This text has 101 digits, more than the parser takes when they all count, yet it is accepted
    // because its 100 zeros go into the exponent. The multiplication works on a copy, as it
    // changes the object it is called on.
    ZOVExactNumericType big(std::string("1") + std::string(100, '0'), true);
    EXPECT_EQ(100, big.m_exponent);
    EXPECT_EQ(ZOVExactNumericType(1), ZOVExactNumericType(big).MultiplyByTenToThePowerOf(-100));
}

// Exponents far from 0 print every digit: the count of leading zeros passes 16 bits.
TEST(ZOVExactNumericTypeTest, PrintsEveryExponentTheParserAccepts)
{
    struct Case
    {
        const char* text;
        std::string printed;
        int16_t exponent;
    };
    // With a negative exponent, the zeros after the point number the exponent's size less the
    // digits of the integer: 25e-32767 has 32767 - 2 = 32765. Zero shows 32767 of them because its
    // own digit is a zero as well.
    const Case kCases[] = {
        {"1e-32689", "0." + std::string(32688, '0') + "1", -32689},
        {"-1e-32689", "-0." + std::string(32688, '0') + "1", -32689},
        {"1e-32767", "0." + std::string(32766, '0') + "1", -32767},
        {"25e-32767", "0." + std::string(32765, '0') + "25", -32767},
        {"-1.5e-32766", "-0." + std::string(32765, '0') + "15", -32767},
        {"0e-32767", "0." + std::string(32767, '0'), -32767},
        {"1e32767", "1" + std::string(32767, '0'), 32767},
        {"-7e32767", "-7" + std::string(32767, '0'), 32767},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        ZOVExactNumericType n(c.text, true);
        // Stops the test on failure, because ToString on an invalid value raises an error of its
        // own.
        ASSERT_TRUE(n.IsValid());
        EXPECT_EQ(c.exponent, n.m_exponent);
        EXPECT_EQ(c.printed, n.ToString(true));
    }
}

// Each text is tried both ways: with false the constructor stays quiet and IsValid tells of the
// failure, with true it raises an error that carries the text as given. Blanks are not trimmed.
TEST(ZOVExactNumericTypeTest, RejectsBadText)
{
    // A point needs a digit on at least one side and an exponent needs digits on both, so "." and
    // "E5" and "1e" fail where ".5" and "5." pass. The last row equals 1, but zeros after the
    // point count as digits, so it is too long like the row before it.
    const char* const kBad[] = {"",
                                "-",
                                ".",
                                "+",
                                "1e",
                                "--1",
                                "1.2.3",
                                " 1",
                                "1 ",
                                "1x",
                                "E5",
                                "1e99999",
                                "1234567890123456789012345678901234567890123456789012345678901234567890123",
                                "1.000000000000000000000000000000000000000000000000000000000000000000000000"};
    for (const char* text : kBad)
    {
        SCOPED_TRACE(text);
        ZOVExactNumericType quiet(text, false);
        EXPECT_FALSE(quiet.IsValid());
        ExpectError([&] { ZOVExactNumericType n(text, true); }, "ZOVNumericStringError", {text});
    }
    ExpectError([] { ZOVExactNumericType n("-12x", 4, true); }, "ZOVNumericStringError", {"-12x"});
    EXPECT_EQ("-12.5", ZOVExactNumericType(Varav::Support::varav_wstring("-12.5"), true).ToString(true));
    EXPECT_EQ("7", ZOVExactNumericType(std::string("7"), true).ToString(true));
    // Set anew makes an invalid value valid again.
    ZOVExactNumericType n("x", false);
    n.Set("3", false);
    EXPECT_TRUE(n.IsValid());
    EXPECT_TRUE(n == 3);
}

// The argument decides whether a value below one gets a 0 before the point. The sign comes first
// either way, and the scale is kept, so 0.00 without the leading zero is .00.
TEST(ZOVExactNumericTypeTest, PrintsWithAndWithoutLeadingZero)
{
    EXPECT_EQ(".5", Num("0.5").ToString(false));
    EXPECT_EQ("0.5", Num("0.5").ToString(true));
    EXPECT_EQ(".005", Num("0.005").ToString(false));
    EXPECT_EQ("-.5", Num("-0.5").ToString(false));
    EXPECT_EQ("-0.5", Num("-0.5").ToString(true));
    EXPECT_EQ(".00", Num("0.00").ToString(false));
    EXPECT_EQ("500", Num("5E2").ToString(false));
    uint32_t length = 0;
    // Unlike ToString, ToCharArray shortens 0.00 to a bare 0. The caller owns the returned array
    // and must free it with delete[]; the length leaves out the terminating null, hence 7 for
    // -123.45.
    char* text = Num("0.00").ToCharArray(length, true);
    EXPECT_STREQ("0", text);
    EXPECT_EQ(1u, length);
    delete[] text;
    text = Num("-123.45").ToCharArray(length, false);
    EXPECT_STREQ("-123.45", text);
    EXPECT_EQ(7u, length);
    delete[] text;
}

// The precision of integers on both sides of every power of ten a register holds, and of
// random registers of every width and sign, is the digit count of their text.
TEST(ZOVExactNumericTypeTest, PrecisionOfIntegersIsTheirDigitCount)
{
    // Works only for values without a fraction, since a point would be counted as a digit. The
    // minus sign is taken off, and a plain 0 has precision 0, not 1.
    auto expectDigitsOfText = [](const ZOVExactNumericType& in_value) {
        const std::string text = in_value.ToString(true);
        const size_t digits = text.size() - (('-' == text[0]) ? 1 : 0);
        SCOPED_TRACE(text);
        EXPECT_EQ(("0" == text) ? 0u : digits, in_value.GetPrecision());
    };
    for (int k = 1; k <= 70; ++k)
    {
        const std::string nines(static_cast<size_t>(k), '9');
        const std::string power = "1" + std::string(static_cast<size_t>(k), '0');
        // For k = 3 these are 999, 1000, -999, -1000 and 1001. Both 999 and 1000 need 10 bits but
        // differ in digits, so a count estimated from the bit length alone would fail here.
        for (const std::string& text : {nines, power, "-" + nines, "-" + power, power.substr(0, power.size() - 1) + "1"})
        {
            expectDigitsOfText(Num(text.c_str()));
        }
    }
    std::mt19937 random(3838);
    for (int i = 0; i < 20000; ++i)
    {
        ZOVExactNumericType value = Num("0");
        // Gives 2 to MAX_WORDS words. At most m_wordCount - 1 of them take random bits, which
        // leaves the last for the sign. Words in between are filled with the sign too, so a
        // register can be longer than its value needs, and GetPrecision must not be misled by
        // that.
        value.m_wordCount = static_cast<uint16_t>(2 + random() % (ZOVExactNumericType::MAX_WORDS - 1));
        const uint16_t used = static_cast<uint16_t>(1 + random() % (value.m_wordCount - 1));
        const bool negative = 0 != random() % 2;
        for (uint16_t w = 0; w < value.m_wordCount; ++w)
        {
            value.m_words[w] = (w < used) ? static_cast<uint16_t>(random()) : (negative ? 0xFFFF : 0);
        }
        if (0 != random() % 4)
        {
            // Short magnitudes: the top used word small.
            value.m_words[used - 1] = static_cast<uint16_t>(value.m_words[used - 1] >> (random() % 16));
            if (negative)
            {
                value.m_words[used - 1] |= 0x8000;
            }
        }
        value.m_words[value.m_wordCount - 1] = negative ? 0xFFFF : 0;
        expectDigitsOfText(value);
    }
}

// Precision is the larger of the digit count and the number of places after the point: 0.05 has
// one digit but two places, so 2. A positive exponent adds its zeros, so 5E2 counts as 500 and
// gives 3. HasFraction looks at the value and not the scale, which is why 7.00 has none.
TEST(ZOVExactNumericTypeTest, PrecisionAndFraction)
{
    struct Case
    {
        const char* text;
        uint16_t precision;
        bool hasFraction;
    };
    const Case kCases[] = {
        {"123.45", 5, true}, {"0.05", 2, true},  {"5E2", 3, false},
        {"0.00", 2, false},  {"0.001", 3, true}, {"1E3", 4, false},
        {"-7.10", 3, true},  {"7.00", 3, false}, {"123456789", 9, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.precision, Num(c.text).GetPrecision());
        EXPECT_EQ(c.hasFraction, Num(c.text).HasFraction());
    }
    ZOVExactNumericType invalid("x", false);
    ExpectError([&] { invalid.GetPrecision(); }, "ZOVNumericOperationOnInvalid", {"GetPrecision"});
    ExpectError([&] { invalid.ToString(true); }, "ZOVNumericOperationOnInvalid", {"ToString"});
    ExpectError([&] { invalid.HasFraction(); }, "ZOVNumericArithmeticError", {"HasFraction"});
}

TEST(ZOVExactNumericTypeTest, CheckedConversions)
{
    // Starts as true so that the first check proves the call clears it. The fraction is cut off
    // before the range is tested: 127.9 fits int8 as 127 and -0.5 becomes 0, while 128 overflows.
    bool overflow = true;
    EXPECT_EQ(127, Num("127.9").GetInt8(overflow));
    EXPECT_FALSE(overflow);
    Num("128").GetInt8(overflow);
    EXPECT_TRUE(overflow);
    EXPECT_EQ(0, Num("-0.5").GetInt8(overflow));
    EXPECT_FALSE(overflow);
    Num("-1").GetUInt8(overflow);
    EXPECT_TRUE(overflow);
    EXPECT_EQ(255, Num("255").GetUInt8(overflow));
    EXPECT_FALSE(overflow);
    EXPECT_EQ(-32768, Num("-32768").GetInt16());
    EXPECT_EQ(4294967295u, Num("4294967295.99").GetUInt32());
    EXPECT_EQ(INT64_MIN, Num("-9223372036854775808").GetInt64());
    EXPECT_EQ(UINT64_MAX, Num("18446744073709551615").GetUInt64());
    EXPECT_DOUBLE_EQ(1.25, Num("1.25").GetDouble());
    EXPECT_FLOAT_EQ(-2.5f, Num("-2.5").GetSingle());

    // Without the overflow argument a value out of range raises an error, which gives the value
    // written out in full and the target type. 1E39 lies above the largest float, about 3.4E38,
    // and 1E309 above the largest double, about 1.8E308.
    ExpectError([] { Num("40000").GetInt16(); }, "ZOVNumericOutOfRangeError", {"40000", "int16"});
    EXPECT_EQ(0, Num("-0.5").GetInt32());
    ExpectError([] { Num("-1").GetUInt64(); }, "ZOVNumericOutOfRangeError", {"-1", "uint64"});
    ExpectError([] { Num("4294967296").GetUInt32(); }, "ZOVNumericOutOfRangeError", {"4294967296", "uint32"});
    ExpectError([] { Num("1E39").GetSingle(); }, "ZOVNumericOutOfRangeError",
                {"1000000000000000000000000000000000000000", "float"});
    ExpectError([] { Num("1E309").GetDouble(); }, "ZOVNumericOutOfRangeError",
                {"1" + std::string(309, '0'), "double"});
    ZOVExactNumericType invalid("x", false);
    // Passing the overflow flag doesn't silence an invalid value; that still raises.
    ExpectError([&] { invalid.GetInt32(overflow); }, "ZOVNumericArithmeticError", {"GetInt32"});
    ExpectError([&] { invalid.GetSingle(); }, "ZOVNumericArithmeticError", {"GetSingle"});
}

// A scaled value becomes the double nearest to it, as the text of the same value does: the
// scale applied in floating point missed by an ulp for about a quarter of 18-digit values.
TEST(ZOVExactNumericTypeTest, GetDoubleIsCorrectlyRounded)
{
    struct Case
    {
        const char* text;
        uint64_t bits;
    };
    const Case kCases[] = {
        {"69851461887494.8467", 0x42cfc3c7c953036cULL},
        {"-0.000000000000000000123456789012345678", 0xbc023810cc7adffcULL},
        {"12345678901234567890123456789012345678E-20", 0x437b69b4ba630f35ULL},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        const double value = Num(c.text).GetDouble();
        uint64_t bits = 0;
        // Compares bits, because EXPECT_DOUBLE_EQ accepts results up to 4 ulps apart and would let
        // a wrongly rounded value pass.
        std::memcpy(&bits, &value, sizeof(bits));
        EXPECT_EQ(c.bits, bits);
    }
    // Random values of up to 38 digits at every scale, against the standard library's
    // correctly rounded reading of the same text.
    std::mt19937_64 random(12);
    for (int i = 0; i < 4000; ++i)
    {
        const int digits = 1 + static_cast<int>(random() % 38);
        std::string text = (0 == random() % 2) ? "" : "-";
        for (int d = 0; d < digits; ++d)
        {
            text += static_cast<char>('0' + random() % 10);
        }
        // Scales run from -20 to 39, so the text ends in anything from E20 to E-39 and values are
        // scaled up as well as down.
        const int scale = static_cast<int>(random() % 60) - 20;
        text += "E" + std::to_string(-scale);
        SCOPED_TRACE(text);
        double expected = 0;
        const char* begin = text.c_str() + ('-' == text[0] ? 1 : 0);
        std::from_chars(begin, text.c_str() + text.size(), expected);
        if ('-' == text[0])
        {
            // For a draw such as -000 the negation gives -0.0, and adding 0.0 turns that into 0.0.
            // The memcmp below would tell the two apart.
            expected = -expected + 0.0; // an exact zero has no sign
        }
        const double value = Num(text.c_str()).GetDouble();
        ASSERT_EQ(0, std::memcmp(&expected, &value, sizeof(double))) << value << " " << expected;
    }
    // The 18-digit values of NUMERIC(18,4).
    for (int i = 0; i < 4000; ++i)
    {
        // Up to 14 whole digits and exactly four decimals. The decimals start at 1000 because
        // to_string doesn't pad: 123 would be read as .123 and not .0123.
        const std::string text = std::to_string(random() % 100000000000000ULL) + "." +
                                 std::to_string(1000 + random() % 9000);
        SCOPED_TRACE(text);
        double expected = 0;
        std::from_chars(text.c_str(), text.c_str() + text.size(), expected);
        const double value = Num(text.c_str()).GetDouble();
        ASSERT_EQ(0, std::memcmp(&expected, &value, sizeof(double))) << value << " " << expected;
    }
}

TEST(ZOVExactNumericTypeTest, FloatingPointInput)
{
    // The double nearest to 0.1 comes out with 17 significant digits and so differs from the
    // decimal 0.1, while the float 0.1f below gives exactly 0.1. Fewer digits for double or more
    // for float would break one of the two.
    ZOVExactNumericType tenth(0.1);
    EXPECT_LE(tenth.GetPrecision(), 17);
    EXPECT_EQ("0.10000000000000001", tenth.ToString(true));
    EXPECT_TRUE(ZOVExactNumericType(1.5) == Num("1.5"));
    EXPECT_TRUE(ZOVExactNumericType(-2.0) == -2);
    EXPECT_TRUE(ZOVExactNumericType(0.1f) == Num("0.1"));
    EXPECT_TRUE(ZOVExactNumericType(1e300) == Num("1E300"));
    EXPECT_EQ("16777216", ZOVExactNumericType(16777216.0f).ToString(true));
    ExpectError([] { ZOVExactNumericType n(std::numeric_limits<double>::infinity()); },
                "ZOVNumericValueError", {"INFINITY"});
    ZOVExactNumericType n;
    ExpectError([&] { n = std::numeric_limits<double>::quiet_NaN(); }, "ZOVNumericValueError", {"NaN"});
}

TEST(ZOVExactNumericTypeTest, ScaleOperations)
{
    // Round takes halves away from zero and doesn't add digits, so 2.45 stays 2.45 at three
    // places. SetScale gives exactly the places asked for: it cuts toward zero, -2.99 to -2.9, and
    // pads with zeros, 1.5 to 1.5000. Truncate cuts the same way but doesn't pad.
    EXPECT_EQ("2.5", Num("2.45").Round(1).ToString(true));
    EXPECT_EQ("-2.5", Num("-2.45").Round(1).ToString(true));
    EXPECT_EQ("2.45", Num("2.45").Round(3).ToString(true));
    EXPECT_EQ("-2.9", Num("-2.99").SetScale(1).ToString(true));
    EXPECT_EQ("1.5000", Num("1.5").SetScale(4).ToString(true));

    // Adjust takes a digit count and an exponent: 12345.678 at exponent 2 is 123.45678, cut to the
    // three digits 123, which stand for 12300.
    ZOVExactNumericType adjusted = Num("12345.678").Adjust(3, 2);
    EXPECT_EQ(2, adjusted.m_exponent);
    EXPECT_EQ("12300", adjusted.ToString(true));
    EXPECT_EQ("-12300", Num("-12345.678").Adjust(3, 2).ToString(true));

    EXPECT_EQ("12", Num("12").Truncate(3).ToString(true));
    EXPECT_EQ("1.23", Num("1.2345").Truncate(2).ToString(true));
    EXPECT_EQ("-1.2", Num("-1.29").Truncate(1).ToString(true));

    ZOVExactNumericType n = Num("1");
    // The method changes n itself, so after the first call n has exponent 32767. The second call
    // raises an error and must leave that exponent in place.
    ExpectError([&] { n.MultiplyByTenToThePowerOf(32767).MultiplyByTenToThePowerOf(1); },
                "ZOVNumericArithmeticError", {"MultiplyByTenToThePowerOf"});
    EXPECT_EQ(32767, n.m_exponent);

    ZOVExactNumericType invalid("x", false);
    ExpectError([&] { invalid.Round(1); }, "ZOVNumericArithmeticError", {"Round"});
    ExpectError([&] { invalid.Negate(); }, "ZOVNumericArithmeticError", {"Negate"});
    EXPECT_EQ(Num("-3.5"), Num("3.5").Negate());
    ZOVExactNumericType m = Num("4");
    // Unary minus negates m itself and not a copy, which the next line checks. Writing -m inside
    // an expression therefore changes m.
    EXPECT_TRUE(-m == -4);
    EXPECT_TRUE(m == -4);
}

// Multiplication adds the scales, so 1.5 * -2 gives -3.0, and division gives these quotients 18
// places. The remainder takes the sign of the left operand, whatever the sign of the right: 7 % -3
// is 1 and -7 % 3 is -1.
TEST(ZOVExactNumericTypeTest, Arithmetic)
{
    struct Case
    {
        const char* a;
        char op;
        const char* b;
        const char* result;
    };
    const Case kCases[] = {
        {"1.5", '+', "2.25", "3.75"},
        {"1", '-', "2.5", "-1.5"},
        {"1.5", '*', "-2", "-3.0"},
        {"1", '/', "3", "0.333333333333333333"},
        {"-7", '/', "2", "-3.500000000000000000"},
        {"7", '%', "-3", "1"},
        {"-7", '%', "3", "-1"},
        {"-7", '%', "-3", "-1"},
        {"7.5", '%', "2", "1.5"},
        {"99999999999999999999", '*', "99999999999999999999", "9999999999999999999800000000000000000001"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.a) + c.op + c.b);
        ZOVExactNumericType a = Num(c.a);
        ZOVExactNumericType b = Num(c.b);
        ZOVExactNumericType r;
        // The compound operators overwrite their left side, so they get a copy and a stays
        // available for the plain form.
        ZOVExactNumericType compound = a;
        switch (c.op)
        {
        case '+':
            r = a + b;
            compound += b;
            break;
        case '-':
            r = a - b;
            compound -= b;
            break;
        case '*':
            r = a * b;
            compound *= b;
            break;
        case '/':
            r = a / b;
            compound /= b;
            break;
        default:
            r = a % b;
            compound %= b;
            break;
        }
        EXPECT_EQ(c.result, r.ToString(true));
        EXPECT_EQ(c.result, compound.ToString(true));
        EXPECT_EQ(c.a, a.ToString(true)); // the const forms leave the operand alone
    }
    EXPECT_EQ(Num("6"), Num("5") + 1);
    ZOVExactNumericType n = Num("5");
    n += 2;
    EXPECT_TRUE(n == 7);
    EXPECT_EQ("3.5", (Num("7") / static_cast<uint64_t>(2)).ToString(true).substr(0, 3));

    ExpectError([] { Num("1") / Num("0"); }, "ZOVNumericArithmeticError", {"/"});
    ExpectError([] { Num("1") % Num("0"); }, "ZOVNumericArithmeticError", {"%"});
    ZOVExactNumericType huge = Num("1E8000");
    // The product's exponent would be 16000, which m_exponent could hold, as the parser takes up
    // to 32767; multiplication is stricter. A failed *= leaves its left side invalid, unlike the
    // failed MultiplyByTenToThePowerOf, which keeps the exponent.
    ExpectError([&] { huge *= huge; }, "ZOVNumericArithmeticError", {"*"});
    EXPECT_FALSE(huge.IsValid());
    ZOVExactNumericType invalid("x", false);
    ExpectError([&] { Num("1") + invalid; }, "ZOVNumericArithmeticError", {"+"});
}

TEST(ZOVExactNumericTypeTest, ComparisonIgnoresExponentsAndKeepsOperands)
{
    EXPECT_TRUE(Num("1.5") == Num("1.50"));
    EXPECT_FALSE(Num("1.5") != Num("1.50"));
    ZOVExactNumericType a = Num("1.25");
    ZOVExactNumericType b = Num("5");
    EXPECT_TRUE(a < b);
    // Comparing 1.25 with 5 at one exponent means 125 against 500. Such scaling must not reach the
    // operands: b still holds the word 5 with exponent 0.
    EXPECT_EQ(-2, a.m_exponent);
    EXPECT_EQ(0, b.m_exponent);
    EXPECT_EQ(5, b.m_words[0]);
    EXPECT_TRUE(Num("-3") < Num("-2.5"));
    EXPECT_TRUE(Num("1E3") >= 1000);
    EXPECT_TRUE(Num("999.9") <= 1000);
    EXPECT_TRUE(Num("0.001") > 0);
    EXPECT_TRUE(Num("-0.001") != 0);
    EXPECT_TRUE(ZOVExactNumericType::s_zeroNumeric == 0);
    EXPECT_TRUE(ZOVExactNumericType::s_oneNumeric == 1);
    EXPECT_TRUE(ZOVExactNumericType::s_twoNumeric == 2);
}

// Comparison of every pair of an ascending list mixing registers of up to four words (compared
// as 64-bit integers) with longer ones, negative and positive, at the same and at different
// exponents; and an integer in a longer form than its shortest against integers.
TEST(ZOVExactNumericTypeTest, ComparesShortAndLongRegistersInOneOrder)
{
    // -70000 takes the words 0xEE90, 0xFFFE and the sign word 0xFFFF. A second 0xFFFF extends the
    // sign without changing the value, and the comparison has to see through it. Word 3 is the
    // next one only if there are three, hence the ASSERT.
    ZOVExactNumericType padded(static_cast<long long>(-70000));
    ASSERT_EQ(3, padded.m_wordCount);
    padded.m_words[3] = 0xFFFF;
    padded.m_wordCount = 4;
    // Must stay strictly ascending with no two equal values, because the loops below take the
    // index order as the expected result. A new value has to go in at its place by size.
    const ZOVExactNumericType ascending[] = {
        Num("-99999999999999999999999"),
        ZOVExactNumericType(INT64_MIN),
        Num("-140737488355329"),
        Num("-140737488355328"),
        Num("-70000.5"),
        ZOVExactNumericType(static_cast<long long>(-70000)),
        Num("-65536"),
        Num("-32769"),
        Num("-1.25"),
        ZOVExactNumericType(static_cast<long long>(-1)),
        Num("-0.01"),
        ZOVExactNumericType(static_cast<long long>(0)),
        Num("0.5"),
        ZOVExactNumericType(static_cast<long long>(1)),
        Num("32767"),
        Num("32768"),
        Num("65535"),
        Num("65535.5"),
        Num("4294967296"),
        Num("140737488355327"),
        Num("140737488355328"),
        ZOVExactNumericType(INT64_MAX),
        ZOVExactNumericType(UINT64_MAX),
        Num("99999999999999999999999.5"),
    };
    const size_t count = sizeof(ascending) / sizeof(ascending[0]);
    for (size_t i = 0; i < count; ++i)
    {
        for (size_t j = 0; j < count; ++j)
        {
            SCOPED_TRACE(ascending[i].ToString(true) + " against " + ascending[j].ToString(true));
            EXPECT_EQ(i < j, ascending[i] < ascending[j]);
            EXPECT_EQ(i > j, ascending[i] > ascending[j]);
            EXPECT_EQ(i == j, ascending[i] == ascending[j]);
        }
    }
    EXPECT_TRUE(padded == ZOVExactNumericType(static_cast<long long>(-70000)));
    EXPECT_TRUE(padded < ZOVExactNumericType(static_cast<long long>(-65536)));
    EXPECT_TRUE(padded > ZOVExactNumericType(static_cast<long long>(-70001)));
    EXPECT_TRUE(padded > ZOVExactNumericType(INT64_MIN));
    EXPECT_TRUE(Num("1.50") == Num("1.5"));
}

// The sum, difference and remainder through the register arithmetic alone, as the operators
// computed them for every operand before small registers took 64-bit integers.
ZOVExactNumericType RegisterResult(const ZOVExactNumericType& in_a, char in_op, const ZOVExactNumericType& in_b)
{
    // The register functions write their result into the first argument, so they get copies and
    // the operands stay as they were. For a remainder in_b must not be zero; the callers leave
    // that case out.
    ZOVExactNumericType result(in_a);
    if ('+' == in_op)
    {
        NumAddRegisters(&result, &in_b);
    }
    else if ('-' == in_op)
    {
        NumSubtractRegisters(&result, &in_b);
    }
    else
    {
        ZOVExactNumericType quotient(in_a);
        NumDivideRegisters(&quotient, &in_b, 0);
        // The quotient is cut to a whole number before it is multiplied back: 7 / -3 is -2.33...,
        // cut to -2, times -3 is 6, and 7 - 6 leaves 1. With an exponent of 0 or more there is no
        // fraction to cut.
        if (quotient.m_exponent < 0)
        {
            NumTruncateRegister(&quotient, UINT16_MAX, 0);
        }
        NumMultiplyRegisters(&quotient, &in_b);
        NumSubtractRegisters(&result, &quotient);
    }
    return result;
}

// Stricter than ==, which treats 1.5 and 1.50 as equal. The word count is asserted because
// comparing word by word needs equal lengths; a failed ASSERT leaves only this function, and the
// calling test goes on.
void ExpectSameRegister(const ZOVExactNumericType& in_expected, const ZOVExactNumericType& in_actual)
{
    EXPECT_EQ(in_expected.m_status, in_actual.m_status);
    EXPECT_EQ(in_expected.m_exponent, in_actual.m_exponent);
    ASSERT_EQ(in_expected.m_wordCount, in_actual.m_wordCount);
    for (uint16_t i = 0; i < in_expected.m_wordCount; ++i)
    {
        EXPECT_EQ(in_expected.m_words[i], in_actual.m_words[i]) << "word " << i;
    }
    EXPECT_EQ(in_expected.ToString(true), in_actual.ToString(true));
}

// The trace adds the exponents because the text alone doesn't show them: 1200 may be 1200 with
// exponent 0 or 12 with exponent 2.
void ExpectSameAsRegisters(const ZOVExactNumericType& in_a, char in_op, const ZOVExactNumericType& in_b)
{
    SCOPED_TRACE(in_a.ToString(true) + " (exponent " + std::to_string(in_a.m_exponent) + ") " + in_op + " " +
                 in_b.ToString(true) + " (exponent " + std::to_string(in_b.m_exponent) + ")");
    const ZOVExactNumericType expected = RegisterResult(in_a, in_op, in_b);
    ZOVExactNumericType actual(in_a);
    if ('+' == in_op)
    {
        actual += in_b;
    }
    else if ('-' == in_op)
    {
        actual -= in_b;
    }
    else
    {
        actual %= in_b;
    }
    ExpectSameRegister(expected, actual);
}

TEST(ZOVExactNumericTypeTest, SmallOperandsGiveTheRegisterArithmeticsResults)
{
    // Word and 2^47 boundaries (the largest registers of four words), 64-bit limits that take
    // the wide arithmetic, and ordinary values; at equal and at different exponents.
    const long long kValues[] = {0,
                                 1,
                                 -1,
                                 2,
                                 -2,
                                 3,
                                 7,
                                 -7,
                                 10,
                                 100000,
                                 -100000,
                                 999999,
                                 32767,
                                 32768,
                                 -32768,
                                 -32769,
                                 65535,
                                 65536,
                                 -65536,
                                 2147483647LL,
                                 -2147483648LL,
                                 4294967296LL,
                                 140737488355327LL,
                                 -140737488355328LL,
                                 140737488355328LL,
                                 -140737488355329LL,
                                 4611686018427387904LL,
                                 INT64_MAX,
                                 INT64_MIN,
                                 INT64_MIN + 1};
    // 10^18 is the highest power of ten that fits a signed 64-bit integer and 10^19 the first that
    // doesn't, so 18 and 19 lie on either side of what a 64-bit scale factor can hold.
    const int16_t kExponents[] = {0, -1, -2, 1, 3, -18, -19, 18, 19};
    for (long long a : kValues)
    {
        for (long long b : kValues)
        {
            for (int16_t ea : {int16_t(0), int16_t(-2)})
            {
                for (int16_t eb : kExponents)
                {
                    // The constructor gives exponent 0, so setting the field afterwards scales the
                    // value without touching the words: 7 with -2 is 0.07.
                    ZOVExactNumericType left(a);
                    left.m_exponent = ea;
                    ZOVExactNumericType right(b);
                    right.m_exponent = eb;
                    ExpectSameAsRegisters(left, '+', right);
                    ExpectSameAsRegisters(left, '-', right);
                    // The operands are swapped as well, since left only gets the exponents 0 and
                    // -2 and the others would otherwise occur on the right side alone.
                    ExpectSameAsRegisters(right, '+', left);
                    ExpectSameAsRegisters(right, '-', left);
                    if (0 != b)
                    {
                        ExpectSameAsRegisters(left, '%', right);
                    }
                    if (0 != a)
                    {
                        ExpectSameAsRegisters(right, '%', left);
                    }
                }
            }
        }
    }
    std::mt19937_64 random(5151);
    for (int i = 0; i < 20000; ++i)
    {
        // Magnitudes of every bit length up to 50, so both sides of the 2^47 limit.
        auto draw = [&random]()
        {
            const int bits = static_cast<int>(random() % 51);
            // The mask keeps the low bits of the draw: 0 bits give 0, 3 bits give 0 to 7, and 50
            // bits stay below 2^50, so negating can't overflow.
            long long value = static_cast<long long>(random() & ((uint64_t(1) << bits) - 1u));
            return (0 == random() % 2) ? -value : value;
        };
        ZOVExactNumericType left(draw());
        left.m_exponent = static_cast<int16_t>(static_cast<int>(random() % 9) - 4);
        ZOVExactNumericType right(draw());
        right.m_exponent = static_cast<int16_t>(static_cast<int>(random() % 9) - 4);
        const char op = "+-%"[random() % 3];
        // Compares by value, so a zero with any exponent is left out as a divisor.
        if (('%' == op) && (right == 0))
        {
            continue;
        }
        ExpectSameAsRegisters(left, op, right);
    }
}

TEST(ZOVExactNumericTypeTest, SmallOperandsAtTheirLimits)
{
    struct Case
    {
        const char* a;
        char op;
        const char* b;
        const char* result;
    };
    // The remainder is exact at the larger scale of the two operands: 100 % 0.7 is 100 - 142 * 0.7
    // = 0.6, and -5.00 % 3 is -2.00. The smallest 64-bit integer % -1 has its own row, since its
    // quotient, 2^63, doesn't fit a signed 64-bit integer and the native operation would be
    // undefined.
    const Case kCases[] = {
        // Sums that leave four words or 64 bits carry on exactly.
        {"140737488355327", '+', "140737488355327", "281474976710654"},
        {"-140737488355328", '-', "140737488355328", "-281474976710656"},
        {"9223372036854775807", '+', "1", "9223372036854775808"},
        {"-9223372036854775808", '-', "1", "-9223372036854775809"},
        {"140737488355327", '+', "0.000000000000000001", "140737488355327.000000000000000001"},
        // Scales: the result has the larger scale, trailing zeros kept.
        {"1.50", '+', "2", "3.50"},
        {"5", '-', "0.300", "4.700"},
        {"100", '%', "0.7", ".6"},
        {"-5.00", '%', "3", "-2.00"},
        {"5", '%', "-0.3", ".2"},
        {"-140737488355328", '%', "100000", "-55328"},
        {"140737488355327", '%', "-1", "0"},
        {"-9223372036854775808", '%', "-1", "0"},
        {"-9223372036854775808", '%', "100000", "-75808"},
        {"123456789", '%', "0.000000000000000000001", ".000000000000000000000"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.a) + c.op + c.b);
        ZOVExactNumericType r = Num(c.a);
        if ('+' == c.op)
        {
            r += Num(c.b);
        }
        else if ('-' == c.op)
        {
            r -= Num(c.b);
        }
        else
        {
            r %= Num(c.b);
        }
        EXPECT_TRUE(r.IsValid());
        EXPECT_EQ(c.result, r.ToString(false));
        ExpectSameRegister(RegisterResult(Num(c.a), c.op, Num(c.b)), r);
    }
    // A zero written with decimals has to be recognised as a zero divisor although its exponent
    // isn't 0.
    ExpectError([] { Num("140737488355327") % Num("0.000"); }, "ZOVNumericArithmeticError", {"%"});
}

} // namespace
