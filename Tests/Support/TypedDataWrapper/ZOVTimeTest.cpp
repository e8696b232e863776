/*
 * Checks a time of day made of hour, minute, second and a fraction counted in nanoseconds. Text is
 * parsed either with exceptions or quietly, and the two kinds of quiet failure differ: malformed
 * text leaves a marker in the fields, whereas well-formed text with out-of-range numbers leaves
 * those numbers in place for IsValid to reject. Printing takes a precision, and subtracting two
 * times gives a signed ZOVHourSecondInterval.
 */
#include "Support/TypedDataWrapper/ZOVTime.h"

#include "ZOVTestUtils.h"

#include <gtest/gtest.h>

#include <string>

using Varav::Support::ZOVHourSecondInterval;
using Varav::Support::ZOVTime;
using ZOVTest::ExpectError;

namespace
{

TEST(ZOVTimeTest, ParsesAndValidates)
{
    struct Case
    {
        const char* text;
        uint16_t hour, minute, second;
        uint32_t fraction;
        bool valid;
    };
    // The fraction is scaled to nine digits whatever was written, so ".1" is stored as 100000000.
    // Seconds up to 61 are accepted, as "23:59:61" shows, while hour 24 and minute 60 are not.
    const Case kCases[] = {
        {"12:34:56", 12, 34, 56, 0, true},
        {"12:34:56.1", 12, 34, 56, 100000000, true},
        {"12:34:56.123456789", 12, 34, 56, 123456789, true},
        {"00:00:00.000000001", 0, 0, 0, 1, true},
        {"23:59:61", 23, 59, 61, 0, true},
        {"24:00:00", 24, 0, 0, 0, false},
        {"23:60:00", 23, 60, 0, 0, false},
        {"24:61:99", 24, 61, 99, 0, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        ZOVTime time(c.text, false);
        // These comparisons also hold for the invalid rows: "24:61:99" leaves 24, 61 and 99 in the
        // fields after a quiet parse.
        EXPECT_EQ(c.hour, time.hour);
        EXPECT_EQ(c.minute, time.minute);
        EXPECT_EQ(c.second, time.second);
        EXPECT_EQ(c.fraction, time.fraction);
        EXPECT_EQ(c.valid, time.IsValid());
        EXPECT_EQ(c.valid, ZOVTime::Validate(c.hour, c.minute, c.second, c.fraction));
        if (!c.valid)
        {
            ExpectError([&] { ZOVTime t(c.text, true); }, "InvalidTimeValue", {c.text});
            // Building from numbers reports a different key than parsing does, and passes no
            // parameters.
            ExpectError([&] { ZOVTime t(c.hour, c.minute, c.second, c.fraction); }, "InvalidDatetimeValue",
                        {});
        }
    }
    // The fraction ends at 999999999; one more would be a whole second.
    EXPECT_FALSE(ZOVTime::Validate(0, 0, 0, 1000000000));
}

TEST(ZOVTimeTest, RejectsMalformedText)
{
    struct Case
    {
        const char* text;
        const char* key;
    };
    // The key tells how far the text got. A wrong layout, such as a misplaced separator, a
    // one-digit hour or a tenth fractional digit, is a format error; text with its colons in place
    // but a bad character or an empty fraction is a value error.
    const Case kCases[] = {
        {"12:34:56.1234567890", "InvalidTimeFormat"},
        {"12-34-56", "InvalidTimeFormat"},
        {"1:02:03", "InvalidTimeFormat"},
        {" 12:34:56", "InvalidTimeFormat"},
        {"", "InvalidTimeFormat"},
        {"12:34:56.", "InvalidTimeValue"},
        {"12:34:56x", "InvalidTimeValue"},
        {"12:34:56 ", "InvalidTimeValue"},
        {"1a:34:56", "InvalidTimeValue"},
        {"12:34:56.12x", "InvalidTimeValue"},
        {"+1:34:56", "InvalidTimeValue"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        ExpectError([&] { ZOVTime t(c.text, true); }, c.key, {c.text});
        ZOVTime quiet(c.text, false);
        // The marker is the largest value of each field's type: 65535 for the 16-bit fields and
        // 4294967295 for the fraction.
        EXPECT_EQ(65535, quiet.hour);
        EXPECT_EQ(65535, quiet.minute);
        EXPECT_EQ(65535, quiet.second);
        EXPECT_EQ(4294967295u, quiet.fraction);
        EXPECT_FALSE(quiet.IsValid());
    }
    ZOVTime wide;
    wide.Set(Varav::Support::varav_wstring("01:02:03.5"), true);
    EXPECT_EQ(ZOVTime(1, 2, 3, 500000000), wide);
}

TEST(ZOVTimeTest, Prints)
{
    struct Case
    {
        uint32_t fraction;
        uint16_t precision;
        const char* text;
    };
    // Digits past the precision are cut, not rounded: 999999999 at one digit prints ".9". A zero
    // fraction prints no point even at precision 9, but a nonzero one that is cut to zeros still
    // prints them, as in ".000". Precision 12 gives no more than nine digits.
    const Case kCases[] = {
        {0, 9, "07:05:00"},
        {5000, 6, "07:05:00.000005"},
        {5000, 3, "07:05:00.000"},
        {500000000, 3, "07:05:00.500"},
        {500000000, 6, "07:05:00.500000"},
        {1, 9, "07:05:00.000000001"},
        {1, 2, "07:05:00.00"},
        {123456789, 0, "07:05:00"},
        {123456789, 12, "07:05:00.123456789"},
        {999999999, 1, "07:05:00.9"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.text, ZOVTime(7, 5, 0, c.fraction).ToString(c.precision));
    }
    ZOVTime marker("bad", false);
    // The marker left by a failed parse cannot be printed, so check IsValid before calling
    // ToString on a quietly parsed time.
    ExpectError([&] { marker.ToString(3); }, "NumToStrConvFailed", {});
}

TEST(ZOVTimeTest, Orders)
{
    // Every step after the first raises a more significant field while the lower ones are zero, so
    // a comparison that weighs the fields in the wrong order fails.
    const ZOVTime ordered[] = {ZOVTime(0, 0, 0, 0), ZOVTime(0, 0, 0, 1), ZOVTime(0, 0, 1, 0),
                               ZOVTime(0, 1, 0, 0), ZOVTime(1, 0, 0, 0), ZOVTime(23, 59, 61, 999999999)};
    for (int i = 0; i < 6; ++i)
    {
        for (int j = 0; j < 6; ++j)
        {
            EXPECT_EQ(i == j, ordered[i] == ordered[j]);
            EXPECT_EQ(i < j, ordered[i] < ordered[j]);
            EXPECT_EQ(i > j, ordered[i] > ordered[j]);
            EXPECT_EQ(i <= j, ordered[i] <= ordered[j]);
            EXPECT_EQ(i >= j, ordered[i] >= ordered[j]);
        }
    }
}

TEST(ZOVTimeTest, Difference)
{
    struct Case
    {
        ZOVTime left;
        ZOVTime right;
        uint32_t hour, minute, second, fraction;
        bool isNegative;
    };
    // The first row borrows through every field: 10:00:00 minus 09:59:58.5 is 1.5 seconds. When
    // the right side is later, the fields hold the magnitude and the flag holds the sign, so 9:00
    // minus 10:30 is 1:30 and negative. Equal times give a positive zero.
    const Case kCases[] = {
        {ZOVTime(10, 0, 0, 0), ZOVTime(9, 59, 58, 500000000), 0, 0, 1, 500000000, false},
        {ZOVTime(9, 0, 0, 0), ZOVTime(10, 30, 0, 0), 1, 30, 0, 0, true},
        {ZOVTime(0, 0, 0, 0), ZOVTime(23, 59, 59, 999999999), 23, 59, 59, 999999999, true},
        {ZOVTime(12, 0, 0, 0), ZOVTime(12, 0, 0, 0), 0, 0, 0, 0, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.left.ToString(9) + " - " + c.right.ToString(9));
        const ZOVHourSecondInterval d = c.left - c.right;
        EXPECT_EQ(c.hour, d.hour);
        EXPECT_EQ(c.minute, d.minute);
        EXPECT_EQ(c.second, d.second);
        EXPECT_EQ(c.fraction, d.fraction);
        EXPECT_EQ(c.isNegative, d.isNegative);
    }
}

} // namespace
