/*
 * Checks number-to-text routines against expected strings: doubles limited by significant digits,
 * doubles with a set number of decimals, and integers up to the 64-bit limits. The
 * significant-digit tests go through one helper that also checks the returned length. A table pins
 * chosen values, then random doubles are compared with snprintf wherever the value lies outside
 * the fixed range. The locale test changes process-wide state, so it has to reach its last line
 * once the change has succeeded.
 */
#include "Support/modp_numtoa.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <limits>
#include <string>
#include <vector>

namespace
{

std::string Dtoa3(double value, unsigned short precision)
{
    char buffer[32];
    size_t length = modp_dtoa3(value, buffer, precision);
    // EXPECT rather than ASSERT, because a gtest ASSERT needs a function returning void. A wrong
    // length is reported and the text is still compared.
    EXPECT_EQ(std::string(buffer).size(), length);
    return buffer;
}

TEST(ModpNumtoa, Dtoa3SignificantDigits)
{
    struct Case
    {
        double value;
        unsigned short precision;
        const char* expected;
    };
    // Inside the fixed range integer digits are not cut: 16777216 at 7 digits stays whole, where
    // "%.7g" would give 1.677722e+07. Exact halves go to the even neighbour, so 1234567.5 and
    // 1234568.5 both become 1234568.
    const Case kCases[] = {
        {0.1, 15, "0.1"},
        {1.0 / 3, 15, "0.333333333333333"},
        {2.0 / 3, 15, "0.666666666666667"},
        {123.456, 15, "123.456"},
        {-1.5, 15, "-1.5"},
        {100.0, 15, "100"},
        {0.9999999999999999, 15, "1"},
        {0.0, 15, "0"},
        {-0.0, 15, "-0"},
        {2147483647.0, 15, "2147483647"},
        {2147483648.0, 15, "2147483648"},
        {2147483647.5, 15, "2147483647.5"},
        {1e15, 15, "1e+15"},
        {1e-15, 15, "0.000000000000001"},
        {1e-16, 15, "1e-16"},
        {123456789012345678.0, 15, "1.23456789012346e+17"},
        {12345.678901234567, 15, "12345.6789012346"},
        {1234567890.1234567, 15, "1234567890.12346"},
        {0.05, 15, "0.05"},
        {0.1f, 7, "0.1"},
        {3.14159274f, 7, "3.141593"},
        {16777216.0f, 7, "16777216"},
        {1234567.5f, 7, "1234568"},
        {1234568.5f, 7, "1234568"},
        {1e-8f, 7, "1e-08"},
        {3e9f, 7, "3e+09"},
        {0.5, 0, "0.5"},
        {0.5, 20, "0.5"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, Dtoa3(c.value, c.precision));
    }
}

// Outside the fixed range the text is the C library's "%.*g", for random doubles of every
// magnitude and sign, subnormals and the extremes included, at every precision.
TEST(ModpNumtoa, Dtoa3OutsideTheFixedRangeIsTheLibrarysText)
{
    std::mt19937_64 random(2402);
    std::vector<double> values = {std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(), 2147483648.0, 1e15, 1e-16,
                                  9.999999999999999e22, 0.0, -0.0};
    for (int i = 0; i < 20000; ++i)
    {
        uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof(value));
        // NaN fails the first test; an infinity fails the second, since infinity minus itself is
        // NaN.
        if (value == value && value - value == 0)
        {
            values.push_back(value);
        }
    }
    for (double value : values)
    {
        for (unsigned short precision = 0; precision <= 17; ++precision)
        {
            // Precisions 16 and 17 must act as 15, so the expected text is built with the capped
            // count while Dtoa3 gets the raw one.
            const int digits = precision > 15 ? 15 : precision;
            const double magnitude = value < 0 ? -value : value;
            // Zero is smaller than any 10^-digits but is named anyway, so the skip clearly leaves
            // it to the library comparison, sign included.
            if (magnitude <= 2147483647.0 && magnitude >= std::pow(10.0, -digits) && magnitude != 0)
            {
                continue;
            }
            char expected[64];
            std::snprintf(expected, sizeof(expected), "%.*g", digits, value);
            ASSERT_EQ(std::string(expected), Dtoa3(value, precision)) << precision;
        }
    }
}

TEST(ModpNumtoa, FallbackIgnoresTheNumericLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string behind the returned
    // pointer.
    std::string saved = previous != nullptr ? previous : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
    {
        GTEST_SKIP() << "no German locale installed";
    }
    // The first value takes the exponent form, the second the fixed form; neither may pick up the
    // German decimal comma.
    EXPECT_EQ("1.23456789012346e+17", Dtoa3(123456789012345678.0, 15));
    EXPECT_EQ("12.5", Dtoa3(12.5, 15));
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ModpNumtoa, FixedDecimals)
{
    char buffer[32];
    modp_dtoa(1.5, buffer, 3);
    EXPECT_STREQ("1.500", buffer);
    // An exact half of an even fraction stays.
    modp_dtoa(-0.125, buffer, 2);
    EXPECT_STREQ("-0.12", buffer);
    modp_dtoa(0.375, buffer, 2);
    EXPECT_STREQ("0.38", buffer);
    modp_dtoa2(1.5, buffer, 3);
    EXPECT_STREQ("1.5", buffer);
    modp_dtoa2(2.0, buffer, 3);
    EXPECT_STREQ("2", buffer);
    // Too large for the fixed form: the requested 2 decimals are ignored and six appear.
    modp_dtoa(3e10, buffer, 2);
    EXPECT_STREQ("3.000000e+10", buffer);
    modp_dtoa2(3e10, buffer, 2);
    EXPECT_STREQ("3e+10", buffer);
}

TEST(ModpNumtoa, Integers)
{
    char buffer[32];
    // Eleven counts the minus sign. The minimum has no positive counterpart in its type, so it
    // cannot simply be negated first.
    EXPECT_EQ(11u, modp_itoa10(std::numeric_limits<int32_t>::min(), buffer));
    EXPECT_STREQ("-2147483648", buffer);
    modp_uitoa10(4294967295u, buffer);
    EXPECT_STREQ("4294967295", buffer);
    modp_litoa10(std::numeric_limits<int64_t>::min(), buffer);
    EXPECT_STREQ("-9223372036854775808", buffer);
    modp_ulitoa10(18446744073709551615ULL, buffer);
    EXPECT_STREQ("18446744073709551615", buffer);
    modp_itoa10(0, buffer);
    EXPECT_STREQ("0", buffer);
}

} // namespace
