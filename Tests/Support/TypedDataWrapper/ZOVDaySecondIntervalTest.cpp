/*
 * Checks the interval kinds that end in seconds with a fraction: parsing under precision limits,
 * printing, the four arithmetic operations and ordering. The fraction is stored as a whole number
 * of units whose size depends on a precision that the value does not keep, so the same precision
 * must be given when parsing, calculating and printing. Tests therefore parse, calculate and print
 * with one precision and compare text. Many cases use numbers chosen to pass 32 or 64 bits on the
 * way to a result that fits.
 */
#include "Support/TypedDataWrapper/ZOVDaySecondInterval.h"
#include "Support/TypedDataWrapper/ZOVHourSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVMinuteSecondInterval.h"

#include "ZOVTestUtils.h"

#include <gtest/gtest.h>

#include <string>

using Varav::Support::varav_wstring;
using Varav::Support::ZOVDaySecondInterval;
using Varav::Support::ZOVExactNumericType;
using Varav::Support::ZOVHourSecondInterval;
using Varav::Support::ZOVMinuteSecondInterval;
using ZOVTest::Catch;
using ZOVTest::ExpectError;

// The kinds with seconds share their rules; most cases run on DAY TO SECOND, the others check
// what differs (separators, leading field, totals).
namespace
{

// Parsed with leading precision 9 and the given fractional precision.
ZOVDaySecondInterval DS(const char* in_text, uint32_t in_precision = 3)
{
    // The wide string selects the constructor that takes both precisions; the final true makes bad
    // text throw.
    return ZOVDaySecondInterval(varav_wstring(in_text), 9, in_precision, true);
}

TEST(ZOVDaySecondIntervalTest, ParsesWithPrecisions)
{
    struct Case
    {
        const char* text;
        uint32_t precision;
        uint32_t day, hour, minute, second, fraction;
        bool isNegative;
    };
    // The fraction is scaled to the precision: .5 is 500 at precision 3 and 500000 at precision 6,
    // while .000005 at precision 6 is 5. A negative zero loses its sign, even when a fraction of
    // zeros is written out.
    const Case kCases[] = {
        {"3 04:05:06", 3, 3, 4, 5, 6, 0, false},
        {"3 04:05:06.5", 3, 3, 4, 5, 6, 500, false},
        {"3 04:05:06.5", 6, 3, 4, 5, 6, 500000, false},
        {"0 0:0:0.000005", 6, 0, 0, 0, 0, 5, false},
        {"-1 +02:03:04", 3, 1, 2, 3, 4, 0, true},
        {"-0 00:00:00", 3, 0, 0, 0, 0, 0, false},
        {"-0 00:00:00.000", 3, 0, 0, 0, 0, 0, false},
        {"1 23:59:59.999999999", 9, 1, 23, 59, 59, 999999999, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        ZOVDaySecondInterval v = DS(c.text, c.precision);
        EXPECT_EQ(c.day, v.day);
        EXPECT_EQ(c.hour, v.hour);
        EXPECT_EQ(c.minute, v.minute);
        EXPECT_EQ(c.second, v.second);
        EXPECT_EQ(c.fraction, v.fraction);
        EXPECT_EQ(c.isNegative, v.isNegative);
    }
}

TEST(ZOVDaySecondIntervalTest, RejectsBadText)
{
    struct Case
    {
        const char* text;
        const char* key;
        const char* param;
    };
    // The parameter has its own column because it is not always the input: precision errors give
    // the limit, and the range error for -1 25:00:00 is expected without the sign. Trailing zeros
    // count as digits, so .5000 exceeds precision 3 although its value would fit.
    const Case kCases[] = {
        {"3 04:05:06.5000", "FractionalPrecisionExceeded", "3"},
        {"3 04:05", "InvalidDaySecondIntervalValue", "3 04:05"},
        {"3 04:05:06.", "InvalidDaySecondIntervalValue", "3 04:05:06."},
        {"1 02:03:04.5.6", "InvalidDaySecondIntervalValue", "1 02:03:04.5.6"},
        {"1 ++02:03:04", "InvalidDaySecondIntervalValue", "1 ++02:03:04"},
        {"1 02: 03:04", "InvalidDaySecondIntervalValue", "1 02: 03:04"},
        {"-1 25:00:00", "InvalidDaySecondIntervalValue", "1 25:00:00"},
        {"1 00:00:60", "InvalidDaySecondIntervalValue", "1 00:00:60"},
        {"1000000000 00:00:00", "LeadingPrecisionExceeded", "9"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        ExpectError([&] { DS(c.text); }, c.key, {c.param});
    }
    EXPECT_EQ(36, Catch([] { DS("1 00:00:00.12345"); }).diagState);
    // Out-of-range fields survive quiet parsing, but too many fraction digits do not: the value
    // below is set to the marker in its fields.
    ZOVDaySecondInterval quiet("1 25:00:00", false);
    EXPECT_EQ(25u, quiet.hour);
    EXPECT_FALSE(quiet.IsValid());
    ZOVDaySecondInterval marker;
    // The arguments after the text are its length of 16 characters, the leading precision and the
    // fractional precision.
    marker.Set("1 00:00:00.12345", 16, 9, 3, false);
    EXPECT_EQ(4294967295u, marker.day);
    EXPECT_EQ(4294967295u, marker.fraction);
    EXPECT_TRUE(ZOVDaySecondInterval::Validate(999999999u, 23u, 59u, 59u, 999999999u));
    EXPECT_FALSE(ZOVDaySecondInterval::Validate(0u, 0u, 0u, 0u, 1000000000u));
    // The error text shows the fraction as the bare number 5, with no padding, since the
    // constructor was given no precision.
    ExpectError([] { ZOVDaySecondInterval x(1u, 24u, 0u, 0u, 5u, false); }, "InvalidDaySecondIntervalValue",
                {"1 24:00:00.5"});
}

TEST(ZOVDaySecondIntervalTest, ParsesWithoutPrecisions)
{
    ZOVDaySecondInterval v("1 02:03:04.05", true);
    // Without a precision the digits are taken as a plain number, so .05 is stored as 5 and .50 as
    // 50. Leading zeros are lost, and the caller must know the scale.
    EXPECT_EQ(5u, v.fraction);
    v.Set("1 02:03:04.50", true);
    EXPECT_EQ(50u, v.fraction);
    v.Set(std::string("1000000000 00:00:00"), false);
    // No leading limit is applied on this route; the ten-digit day is kept and only IsValid()
    // refuses it.
    EXPECT_EQ(1000000000u, v.day);
    EXPECT_FALSE(v.IsValid());
}

TEST(ZOVDaySecondIntervalTest, Prints)
{
    ZOVDaySecondInterval v(1u, 2u, 3u, 4u, 7u, false);
    // Precision 3 pads the stored 7 to 007; without a precision it is printed as it stands.
    EXPECT_EQ("1 02:03:04.007", v.ToString(3));
    EXPECT_EQ("1 02:03:04.7", v.ToString());
    EXPECT_EQ("1 02:03:04.", v.ToString(0));
    v.fraction = 12345;
    // When the stored number has more digits than the precision, the leading ones are kept: 12345
    // at precision 2 prints 12, cut and not rounded.
    EXPECT_EQ("1 02:03:04.12", v.ToString(2));
    v.fraction = 0;
    // A zero fraction is left out together with its point, whatever the precision.
    EXPECT_EQ("1 02:03:04", v.ToString(3));
    v.isNegative = true;
    EXPECT_EQ("-1 02:03:04", v.ToString(3));
    EXPECT_EQ("25:00:00.5", ZOVHourSecondInterval(25u, 0u, 0u, 5u, false).ToString(static_cast<int16_t>(1)));
    EXPECT_EQ("61:00", ZOVMinuteSecondInterval(61u, 0u, 0u, false).ToString(3));
}

TEST(ZOVDaySecondIntervalTest, AddAndSubtract)
{
    struct Case
    {
        const char* left;
        char op;
        const char* right;
        int16_t precision;
        const char* result;
    };
    // The precision sets the unit of the fraction, so at precision 1 the first row adds 6 and 7
    // tenths and carries one second, leaving 3. The other rows borrow across all fields, change
    // sign or end at zero, which must come out positive.
    const Case kCases[] = {
        {"0 00:00:00.6", '+', "0 00:00:00.7", 1, "0 00:00:01.3"},
        {"0 00:00:00.5", '-', "0 00:00:01.0", 1, "-0 00:00:00.5"},
        {"0 00:00:01.5", '-', "0 00:00:01.5", 1, "0 00:00:00"},
        {"1 00:00:00", '-', "0 00:00:00.1", 1, "0 23:59:59.9"},
        {"-1 00:00:00.2", '+', "0 23:59:59.9", 1, "-0 00:00:00.3"},
        {"0 23:59:59.999", '+', "0 00:00:00.001", 3, "1 00:00:00"},
        {"-0 00:00:05.250", '-', "-0 00:00:07.500", 3, "0 00:00:02.250"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.left) + c.op + c.right);
        // Both operands are parsed with the precision later passed to the operation. With
        // different ones their fractions would be counted in different units.
        const ZOVDaySecondInterval left = DS(c.left, c.precision);
        const ZOVDaySecondInterval right = DS(c.right, c.precision);
        const ZOVDaySecondInterval result =
            ('+' == c.op) ? left.Add(right, c.precision) : left.Subtract(right, c.precision);
        EXPECT_EQ(c.result, result.ToString(static_cast<uint16_t>(c.precision)));
    }
    EXPECT_FALSE(DS("0 00:00:01.5", 1).Subtract(DS("0 00:00:01.5", 1), 1).isNegative);
    // The carry runs from the seconds up to the days and ends at 1000000000, one past the limit,
    // so the sum is refused and named.
    ExpectError([] { DS("999999999 23:59:59").Add(DS("0 00:00:01"), 3); }, "InvalidDaySecondIntervalValue",
                {"1000000000 00:00:00"});
}

TEST(ZOVDaySecondIntervalTest, Multiply)
{
    const ZOVDaySecondInterval almostSecond = DS("0 00:00:00.999999999", 9);
    // 999999999 units times 5 are 4999999995, beyond 32 bits; the carry must give 4 seconds and
    // 999999995 units. The same product is repeated for several factor types and for the other two
    // kinds, so that each route is held to the same result.
    EXPECT_EQ("0 00:00:04.999999995", almostSecond.Multiply(5, 9).ToString(9));
    EXPECT_EQ("0 00:00:04.999999995", almostSecond.Multiply(5U, 9).ToString(9));
    EXPECT_EQ("0 00:00:04.999999995", almostSecond.Multiply(static_cast<short>(5), 9).ToString(9));
    EXPECT_EQ("0 00:00:04.999999995", almostSecond.Multiply(ZOVExactNumericType(5), 9).ToString(9));
    const ZOVHourSecondInterval hs(0u, 0u, 0u, 999999999u, false);
    EXPECT_EQ("0:00:04.999999995", hs.Multiply(5, 9).ToString(static_cast<int16_t>(9)));
    const ZOVMinuteSecondInterval ms(0u, 0u, 999999999u, false);
    EXPECT_EQ("0:04.999999995", ms.Multiply(5U, 9).ToString(9));

    EXPECT_EQ("-1 02:03:04.500", DS("1 02:03:04.5").Multiply(-1, 3).ToString(3));
    // 2500 thousandths times 1.5 are 3750, that is 3 seconds and 750 units. The float, double and
    // exact numeric factors must agree.
    EXPECT_EQ("0 00:00:03.750", DS("0 00:00:02.5").Multiply(1.5, 3).ToString(3));
    EXPECT_EQ("-0 00:00:03.750", DS("0 00:00:02.5").Multiply(-1.5f, 3).ToString(3));
    EXPECT_EQ("0 00:00:03.750", DS("0 00:00:02.5").Multiply(ZOVExactNumericType("1.5", true), 3).ToString(3));
    EXPECT_EQ("-0 00:00:03.750",
              DS("0 00:00:02.5").Multiply(ZOVExactNumericType("-1.5", true), 3).ToString(3));
    // Zero products are positive zeros.
    EXPECT_FALSE(DS("0 00:00:00").Multiply(-1, 3).isNegative);
    EXPECT_FALSE(DS("-0 00:00:02").Multiply(0, 3).isNegative);
    EXPECT_FALSE(DS("-0 00:00:02").Multiply(0.0, 3).isNegative);
    EXPECT_EQ(DS("0 00:00:00"), DS("0 00:00:00").Multiply(-2.0, 3));

    // Twice 500000000 days is one more than the leading field can hold. Every kind of factor must
    // report it with the same key.
    ExpectError([] { DS("500000000 00:00:00").Multiply(2, 3); }, "IntervalArithOverflow", {"*"});
    ExpectError([] { DS("500000000 00:00:00").Multiply(2.0, 3); }, "IntervalArithOverflow", {"*"});
    ExpectError([] { DS("500000000 00:00:00").Multiply(ZOVExactNumericType(2), 3); }, "IntervalArithOverflow",
                {"*"});
    // The magnitude of INT64_MIN does not fit a signed 64-bit number, and the product is far
    // outside the day range.
    ExpectError([] { DS("0 00:00:02").Multiply(INT64_MIN, 3); }, "IntervalArithOverflow", {"*"});
    // Totals beyond 32 bits are exact.
    EXPECT_EQ("99999 00:00:00", DS("33333 00:00:00").Multiply(3, 3).ToString(3));
    // Fraction units beyond 64 bits still carry exactly.
    const ZOVDaySecondInterval tiny(0u, 0u, 0u, 0u, 5u, false);
    // 5 times 4000000000000000000 is 2e19 units, above the 64-bit limit of about 1.8e19. At
    // precision 9 that is 20000000000 seconds: 231481 days and 41600 seconds, or 11:33:20.
    EXPECT_EQ("231481 11:33:20", tiny.Multiply(4000000000000000000ULL, 9).ToString(9));
}

// Division carries the remainder of the whole seconds down into the fraction: 7 seconds halved
// leave 3 and a remainder that becomes 500 thousandths. In the largest case 86399999913600 seconds
// are divided by one more than that, so the whole part is 0 and the remainder, scaled by 1e9, no
// longer fits 64 bits. The quotient is cut to 999999999 units, not rounded up to a second.
TEST(ZOVDaySecondIntervalTest, Divide)
{
    EXPECT_EQ("0 00:00:03.500", DS("0 00:00:07").Divide(2, 3).ToString(3));
    EXPECT_EQ("-0 00:00:03.500", DS("0 00:00:07").Divide(-2, 3).ToString(3));
    EXPECT_EQ("-0 00:00:03.500", DS("0 00:00:07").Divide(-2.0, 3).ToString(3));
    EXPECT_EQ("0 00:00:03.500", DS("0 00:00:07").Divide(ZOVExactNumericType(2), 3).ToString(3));
    EXPECT_EQ("0 12:00:00", DS("1 00:00:00").Divide(2ULL, 3).ToString(3));
    EXPECT_EQ("0 00:00:14", DS("0 00:00:07").Divide(0.5, 3).ToString(3));
    // One thousandth halved is cut to zero, so the minus sign must disappear as well.
    EXPECT_FALSE(DS("-0 00:00:00.001").Divide(2, 3).isNegative);
    EXPECT_EQ("1 00:00:00", DS("100 00:00:00").Divide(100U, 3).ToString(3));
    // A remainder scaled past 64 bits is still divided exactly.
    EXPECT_EQ("0 00:00:00.999999999", DS("999999999 00:00:00", 9).Divide(86399999913601ULL, 9).ToString(9));

    // Below 1 the quotient is range-checked: interval field overflow (22015).
    ExpectError([] { DS("999999999 00:00:00").Divide(0.5, 3); }, "IntervalFieldOverflow", {});
    ExpectError([] { DS("999999999 00:00:00").Divide(ZOVExactNumericType("0.5", true), 3); },
                "IntervalFieldOverflow", {});
    ExpectError([] { DS("0 00:00:00.999").Divide(1e-9, 3); }, "IntervalFieldOverflow", {});
    EXPECT_EQ(36, Catch([] { DS("999999999 00:00:00").Divide(0.5, 3); }).diagState);
    // A zero divisor is refused as a bad argument, with a key different from the overflow errors
    // above.
    EXPECT_EQ("InvalidArgumentParam", Catch([] { DS("1 00:00:00").Divide(0, 3); }).key);
}

TEST(ZOVDaySecondIntervalTest, OrdersWithFractionLast)
{
    // Ascending order. The fraction decides only when the larger fields are equal, and for
    // negatives a bigger fraction sorts lower, so -0.5 seconds lies below zero.
    const char* const kOrdered[] = {"-1 00:00:00",  "-0 00:00:00.5", "0 00:00:00",
                                    "0 00:00:00.1", "0 00:00:01",    "0 00:01:00"};
    const int count = 6;
    for (int i = 0; i < count; ++i)
    {
        for (int j = 0; j < count; ++j)
        {
            SCOPED_TRACE(std::string(kOrdered[i]) + " vs " + kOrdered[j]);
            EXPECT_EQ(i < j, DS(kOrdered[i]) < DS(kOrdered[j]));
            EXPECT_EQ(i == j, DS(kOrdered[i]) == DS(kOrdered[j]));
            EXPECT_EQ(i >= j, DS(kOrdered[i]) >= DS(kOrdered[j]));
        }
    }
    ZOVDaySecondInterval zero;
    -zero;
    EXPECT_FALSE(zero.isNegative);
    EXPECT_EQ(ZOVDaySecondInterval(), zero);
}

TEST(ZOVDaySecondIntervalTest, OtherKinds)
{
    // 25 hours are valid here because hours lead, yet 60 minutes are still refused below. In
    // minute to second the minutes lead, so 61 is accepted there.
    ZOVHourSecondInterval hs(varav_wstring("25:00:00"), 9, 3, true);
    EXPECT_TRUE(hs.IsValid());
    EXPECT_EQ(25u, hs.hour);
    ExpectError([] { ZOVHourSecondInterval x(varav_wstring("1:60:00"), 9, 3, true); },
                "InvalidHourSecondIntervalValue", {"1:60:00"});
    ZOVMinuteSecondInterval ms(varav_wstring("61:00"), 9, 3, true);
    EXPECT_TRUE(ms.IsValid());
    ExpectError([] { ZOVMinuteSecondInterval x(varav_wstring("1:60"), 9, 3, true); },
                "InvalidMinuteSecondIntervalValue", {"1:60"});
    ExpectError([] { ZOVMinuteSecondInterval x(varav_wstring("1"), 9, 3, true); },
                "InvalidMinuteSecondIntervalValue", {"1"});
    // 59 minutes 59.5 seconds plus 1 minute 2 seconds are 3661.5 seconds, which carries through
    // both fields to 1:01:01.500.
    EXPECT_EQ("1:01:01.500", ZOVHourSecondInterval(varav_wstring("0:59:59.5"), 9, 3, true)
                                 .Add(ZOVHourSecondInterval(varav_wstring("0:01:02"), 9, 3, true), 3)
                                 .ToString(static_cast<int16_t>(3)));
    // 300 seconds halved are 150, so no fraction is printed; the 301 seconds of the next case
    // leave half a second, printed as .500.
    EXPECT_EQ("2:30", ZOVMinuteSecondInterval(varav_wstring("5:00"), 9, 3, true).Divide(2, 3).ToString(3));
    EXPECT_EQ("2:30.500",
              ZOVMinuteSecondInterval(varav_wstring("5:01"), 9, 3, true).Divide(2, 3).ToString(3));
}

} // namespace
