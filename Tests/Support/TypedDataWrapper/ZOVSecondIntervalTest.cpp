/*
 * Pins how an interval of seconds plus a fraction is parsed, printed, computed and ordered. The
 * fraction is a plain integer whose meaning depends on a precision the object is not shown to
 * carry, so the same precision has to be passed when parsing, calculating and printing. The helper
 * S builds operands with nine leading and three fractional digits unless told otherwise, and
 * throws on bad text. Failures are checked by message key and parameters through ExpectError.
 */
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"

#include "ZOVTestUtils.h"

#include <gtest/gtest.h>

#include <string>

using Varav::Support::varav_wstring;
using Varav::Support::ZOVExactNumericType;
using Varav::Support::ZOVSecondInterval;
using ZOVTest::Catch;
using ZOVTest::ExpectError;

namespace
{

ZOVSecondInterval S(const char* in_text, uint32_t in_leading = 9, uint32_t in_fraction = 3)
{
    return ZOVSecondInterval(varav_wstring(in_text), in_leading, in_fraction, true);
}

TEST(ZOVSecondIntervalTest, Parses)
{
    ZOVSecondInterval v = S("90.25", 2, 2);
    EXPECT_EQ(90u, v.second);
    // The fraction counts units of the requested precision: ".25" is 25 at two digits and 250 at
    // three.
    EXPECT_EQ(25u, v.fraction);
    EXPECT_EQ(0u, S("90", 2, 2).fraction);
    EXPECT_EQ(250u, S("90.25", 2, 3).fraction);
    EXPECT_FALSE(S("-0.0", 9, 1).isNegative);
    EXPECT_TRUE(S("-1.5").isNegative);
    // The parameter is the limit that was exceeded, not the text: "90" needs two leading digits
    // and one is allowed.
    ExpectError([] { S("90.25", 1, 2); }, "LeadingPrecisionExceeded", {"1"});
    // Surplus fractional digits are an error here; they are not cut off.
    ExpectError([] { S("1.2345", 9, 3); }, "FractionalPrecisionExceeded", {"3"});
    for (const char* text : {".5", "5.", "", "-", "1.2.3", "1:2"})
    {
        SCOPED_TRACE(text);
        // The reported text lacks its leading minus, so "-" is reported as an empty string.
        ExpectError([&] { S(text); }, "InvalidSecondIntervalValue",
                    {std::string(text).substr(text[0] == '-' ? 1 : 0)});
        ZOVSecondInterval quiet(text, false);
        // A quiet failure fills both fields with the largest uint32_t value, which is outside the
        // valid range.
        EXPECT_EQ(4294967295u, quiet.second);
        EXPECT_EQ(4294967295u, quiet.fraction);
    }
    // Without precisions the fraction keeps its digits as written.
    ZOVSecondInterval raw("1.050", true);
    // The digits "050" are read as the integer 50, so the leading zero is lost.
    EXPECT_EQ(50u, raw.fraction);
    ZOVSecondInterval big("1000000000", false);
    EXPECT_FALSE(big.IsValid());
    ExpectError([] { ZOVSecondInterval x("1000000000", true); }, "InvalidSecondIntervalValue",
                {"1000000000"});
    EXPECT_TRUE(ZOVSecondInterval::Validate(999999999u, 999999999u));
    EXPECT_FALSE(ZOVSecondInterval::Validate(1u, 1000000000u));
}

TEST(ZOVSecondIntervalTest, Prints)
{
    // With a precision the fraction is padded to that width, so 7 prints as ".007"; without one,
    // as in the next check, it prints as ".7".
    EXPECT_EQ("5.007", ZOVSecondInterval(5u, 7u, false).ToString(3));
    EXPECT_EQ("-5.7", ZOVSecondInterval(5u, 7u, true).ToString());
    EXPECT_EQ("-5", ZOVSecondInterval(5u, 0u, true).ToString(3));
}

TEST(ZOVSecondIntervalTest, Arithmetic)
{
    // The tenths carry into the seconds, giving 1000000000, one past the nine-digit limit, and
    // that sum is what the error reports.
    ExpectError([] { S("999999999.9", 9, 1).Add(S("0.1", 9, 1), 1); }, "InvalidSecondIntervalValue",
                {"1000000000"});
    EXPECT_EQ("1.3", S("0.6", 9, 1).Add(S("0.7", 9, 1), 1).ToString(1));
    // 5 tenths minus 10 tenths is -5 tenths; the result is kept as a magnitude with a sign flag.
    EXPECT_EQ("-0.5", S("0.5", 9, 1).Subtract(S("1.0", 9, 1), 1).ToString(1));
    ExpectError([] { S("400000000").Multiply(3, 3); }, "IntervalArithOverflow", {"*"});
    // The fraction product is 999999999 * 7 = 6999999993, which does not fit in 32 bits, so the
    // intermediate must be wider before 6 is carried.
    EXPECT_EQ("6.999999993", S("0.999999999", 9, 9).Multiply(7, 9).ToString(9));
    EXPECT_EQ("6.999999993", S("0.999999999", 9, 9).Multiply(7LL, 9).ToString(9));
    EXPECT_EQ("3.750", S("2.5").Multiply(1.5, 3).ToString(3));
    EXPECT_EQ("-3.750", S("2.5").Multiply(ZOVExactNumericType("-1.5", true), 3).ToString(3));
    ExpectError([] { S("3").Multiply(ZOVExactNumericType("2E9", true), 3); }, "ZOVNumericOutOfRangeError",
                {"6000000000", "uint32"});

    EXPECT_EQ("3.500", S("7").Divide(2, 3).ToString(3));
    // The divisor is 2 to the power 32; narrowed to 32 bits it would become zero.
    EXPECT_EQ("0", S("7").Divide(4294967296LL, 3).ToString(3));
    // 7 / 9 is 0.7777777777..., so the last digit shows truncation instead of rounding.
    EXPECT_EQ("0.777777777", S("7").Divide(9, 9).ToString(9));
    EXPECT_EQ("-3.500", S("7").Divide(-2.0, 3).ToString(3));
    EXPECT_EQ("3.500", S("7").Divide(ZOVExactNumericType(2), 3).ToString(3));
    // Zero results are positive.
    EXPECT_FALSE(S("-0.001").Divide(2, 3).isNegative);
    EXPECT_FALSE(S("0").Multiply(-1, 3).isNegative);
    // A quotient that leaves nine digits is an interval field overflow, whatever the divisor's type.
    ExpectError([] { S("999999999").Divide(0.5, 3); }, "IntervalFieldOverflow", {});
    // 3 / 1E-9 is 3000000000, which still fits in uint32_t, so only the nine-digit check can catch
    // it.
    ExpectError([] { S("3").Divide(ZOVExactNumericType("1E-9", true), 3); }, "IntervalFieldOverflow", {});
    EXPECT_EQ(36, Catch([] { S("3").Divide(ZOVExactNumericType("1E-9", true), 3); }).diagState);
    // Below 1 the fraction is stored as computed, without a carry into the seconds.
    ZOVSecondInterval half = S("0.5").Divide(0.5, 3);
    EXPECT_EQ(0u, half.second);
    EXPECT_EQ(1000u, half.fraction);
}

TEST(ZOVSecondIntervalTest, Ordering)
{
    // Listed in ascending order, so comparing two indexes gives the expected result for the
    // values. The negatives matter most: -2 has the larger magnitude but must sort below -1.5.
    const char* const kOrdered[] = {"-2", "-1.5", "-0.001", "0", "0.5", "1"};
    for (int i = 0; i < 6; ++i)
    {
        for (int j = 0; j < 6; ++j)
        {
            SCOPED_TRACE(std::string(kOrdered[i]) + " vs " + kOrdered[j]);
            EXPECT_EQ(i < j, S(kOrdered[i]) < S(kOrdered[j]));
            EXPECT_EQ(i == j, S(kOrdered[i]) == S(kOrdered[j]));
            EXPECT_EQ(i > j, S(kOrdered[i]) > S(kOrdered[j]));
        }
    }
}

} // namespace
