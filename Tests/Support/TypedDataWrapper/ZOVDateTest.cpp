/*
 * Checks a calendar date value: reading and writing text, validation, ordering, conversion to a
 * day number and adding or subtracting days. Tables of cases drive most tests, and each row is run
 * through several routes, such as throwing and quiet parsing or plus and minus, that must agree.
 * Valid dates run from -4713-01-01 to 9999-12-31 with no year zero. Operators check their result
 * and throw, whereas AddDays and SubtractDays do not, and both sides are tested at the limits.
 */
#include "Support/TypedDataWrapper/ZOVDate.h"

#include "ZOVTestUtils.h"

#include <gtest/gtest.h>

#include <string>

using Varav::Support::ZOVDate;
using ZOVTest::Catch;
using ZOVTest::ExpectError;

namespace
{

// Quiet parsing: false asks for no exception, so bad text shows in the fields and in IsValid()
// instead.
ZOVDate Parse(const char* in_text)
{
    ZOVDate date;
    date.Set(in_text, false);
    return date;
}

TEST(ZOVDateTest, ParsesAndValidates)
{
    struct Case
    {
        const char* text;
        int16_t year;
        uint16_t month;
        uint16_t day;
        bool valid;
    };
    // Well-formed text keeps its fields even when the date does not exist, as with 2001-13-45.
    // Leap years go by the written number for negative years too: -4 and -400 have a February 29,
    // -100 does not.
    const Case kCases[] = {
        {"2001-02-03", 2001, 2, 3, true},      {"-0044-03-15", -44, 3, 15, true},
        {"2000-02-29", 2000, 2, 29, true},     {"2001-02-29", 2001, 2, 29, false},
        {"1900-02-29", 1900, 2, 29, false},    {"0000-01-01", 0, 1, 1, false},
        {"-4713-01-01", -4713, 1, 1, true},    {"9999-12-31", 9999, 12, 31, true},
        {"-4714-12-31", -4714, 12, 31, false}, {"2001-13-45", 2001, 13, 45, false},
        {"-0004-02-29", -4, 2, 29, true},      {"-0100-02-29", -100, 2, 29, false},
        {"-0400-02-29", -400, 2, 29, true},    {"2001-04-31", 2001, 4, 31, false},
        {"2001-01-00", 2001, 1, 0, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        ZOVDate date = Parse(c.text);
        EXPECT_EQ(c.year, date.year);
        EXPECT_EQ(c.month, date.month);
        EXPECT_EQ(c.day, date.day);
        EXPECT_EQ(c.valid, date.IsValid());
        EXPECT_EQ(c.valid, ZOVDate::Validate(c.year, c.month, c.day));
        if (c.valid)
        {
            // Valid text must come back unchanged, which holds because the cases are already
            // written with padded fields.
            EXPECT_EQ(c.text, ZOVDate(c.text, true).ToString());
        }
        else
        {
            // The two constructors fail with different keys: the text one quotes its input, the
            // one taking three fields has no parameter.
            ExpectError([&] { ZOVDate d(c.text, true); }, "InvalidDateValue", {c.text});
            ExpectError([&] { ZOVDate d(c.year, c.month, c.day); }, "InvalidDatetimeValue", {});
        }
    }
}

TEST(ZOVDateTest, RejectsMalformedText)
{
    struct Case
    {
        const char* text;
        const char* key;
    };
    // The key depends on what is wrong. A wrong length or separator is a format error; text of the
    // right shape with a non-digit in a field, such as 20a1-01-01, is a value error.
    const Case kCases[] = {
        {"2001-1-01", "InvalidDateFormat"},
        {"2001/01/01", "InvalidDateFormat"},
        {" 2001-01-01", "InvalidDateFormat"},
        {"2001-01-01 ", "InvalidDateFormat"},
        {"+2001-01-01", "InvalidDateFormat"},
        {"12001-01-01", "InvalidDateFormat"},
        {"", "InvalidDateFormat"},
        {"20a1-01-01", "InvalidDateValue"},
        {"2001-0x-01", "InvalidDateValue"},
        {"2001-01-+1", "InvalidDateValue"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        ExpectError([&] { ZOVDate d(c.text, true); }, c.key, {c.text});
        ZOVDate quiet = Parse(c.text);
        // Unreadable text leaves the largest value of each field type as a marker, unlike a
        // readable but impossible date, which keeps its numbers.
        EXPECT_EQ(32767, quiet.year);
        EXPECT_EQ(65535, quiet.month);
        EXPECT_EQ(65535, quiet.day);
        EXPECT_FALSE(quiet.IsValid());
    }
    // The cast gives the null a character pointer type; the error then quotes "<null>" in place of
    // the text.
    ExpectError([] { ZOVDate d(static_cast<const char*>(nullptr), true); }, "InvalidDateFormat", {"<null>"});
    ExpectError([] { ZOVDate d(Varav::Support::varav_wstring("2001-02-30"), true); }, "InvalidDateValue",
                {"2001-02-30"});
    ZOVDate wide;
    wide.Set(Varav::Support::varav_wstring("1999-12-31"), true);
    EXPECT_EQ(ZOVDate(1999, 12, 31), wide);
}

TEST(ZOVDateTest, Prints)
{
    EXPECT_EQ("0005-01-02", ZOVDate(5, 1, 2).ToString());
    EXPECT_EQ("-0044-03-15", ZOVDate(-44, 3, 15).ToString());
    // A default date is 1900-01-01, not an empty or invalid value.
    EXPECT_EQ("1900-01-01", ZOVDate().ToString());
    // The marker year 32767 does not fit the four-digit text form, so printing it throws.
    ZOVDate marker = Parse("bad");
    ExpectError([&] { marker.ToString(); }, "NumToStrConvFailed", {});
}

TEST(ZOVDateTest, Orders)
{
    // Strictly ascending, so the index comparison i < j is the expected answer for the dates as
    // well. Neighbours differ in year, month or day, and one pair crosses from negative to
    // positive years.
    const ZOVDate ordered[] = {ZOVDate(-4713, 1, 1),  ZOVDate(-1, 12, 31), ZOVDate(1, 1, 1),
                               ZOVDate(1999, 12, 31), ZOVDate(2000, 1, 1), ZOVDate(2000, 1, 2),
                               ZOVDate(2000, 2, 1)};
    const size_t count = sizeof(ordered) / sizeof(ordered[0]);
    for (size_t i = 0; i < count; ++i)
    {
        for (size_t j = 0; j < count; ++j)
        {
            SCOPED_TRACE(ordered[i].ToString() + " vs " + ordered[j].ToString());
            EXPECT_EQ(i == j, ordered[i] == ordered[j]);
            EXPECT_EQ(i != j, ordered[i] != ordered[j]);
            EXPECT_EQ(i < j, ordered[i] < ordered[j]);
            EXPECT_EQ(i > j, ordered[i] > ordered[j]);
            EXPECT_EQ(i <= j, ordered[i] <= ordered[j]);
            EXPECT_EQ(i >= j, ordered[i] >= ordered[j]);
        }
    }
}

TEST(ZOVDateTest, DayNumbers)
{
    struct Case
    {
        ZOVDate date;
        double dayNumber;
    };
    // Day 0 is 1899-12-30, and earlier dates count down from it. 1900-03-01 is 61, since 1900 had
    // no February 29. With no year zero, -1-12-31 comes directly before 1-1-1: -693594 and
    // -693593. From -4-12-31 to -1-12-31 is 1095 days, three years of 365.
    const Case kCases[] = {
        {ZOVDate(1899, 12, 30), 0},       {ZOVDate(1899, 12, 31), 1},       {ZOVDate(1900, 1, 1), 2},
        {ZOVDate(1900, 3, 1), 61},        {ZOVDate(1970, 1, 1), 25569},     {ZOVDate(2000, 3, 1), 36586},
        {ZOVDate(9999, 12, 31), 2958465}, {ZOVDate(1, 1, 1), -693593},      {ZOVDate(-1, 12, 31), -693594},
        {ZOVDate(-4, 12, 31), -694689},   {ZOVDate(-4713, 1, 1), -2414980},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.date.ToString());
        EXPECT_EQ(c.dayNumber, GetAsDouble64(c.date));
    }
    // Two days rather than one, because 2000-02-29 lies between.
    EXPECT_EQ(2.0, ZOVDate(2000, 3, 1) - ZOVDate(2000, 2, 28));
    EXPECT_EQ(1.0, ZOVDate(1, 1, 1) - ZOVDate(-1, 12, 31));
    EXPECT_EQ(-1.0, ZOVDate(-1, 12, 31) - ZOVDate(1, 1, 1));
}

TEST(ZOVDateTest, DayArithmetic)
{
    struct Case
    {
        ZOVDate start;
        int64_t days;
        ZOVDate result;
    };
    // The last two rows walk the whole valid range in one step: 2414980 days up to day 0 and
    // 2958465 beyond it, 5373445 in all. The rows of 366 and 365 days cross a leap year and a
    // common year.
    const Case kCases[] = {
        {ZOVDate(-1, 12, 31), 1, ZOVDate(1, 1, 1)},
        {ZOVDate(1, 1, 1), -1, ZOVDate(-1, 12, 31)},
        {ZOVDate(2000, 1, 31), 29, ZOVDate(2000, 2, 29)},
        {ZOVDate(2000, 3, 1), -1, ZOVDate(2000, 2, 29)},
        {ZOVDate(2000, 1, 1), 366, ZOVDate(2001, 1, 1)},
        {ZOVDate(2001, 1, 1), 365, ZOVDate(2002, 1, 1)},
        {ZOVDate(2000, 1, 31), 0, ZOVDate(2000, 1, 31)},
        {ZOVDate(1999, 12, 31), 1, ZOVDate(2000, 1, 1)},
        {ZOVDate(-4713, 1, 1), 2958465 + 2414980, ZOVDate(9999, 12, 31)},
        {ZOVDate(9999, 12, 31), -2958465 - 2414980, ZOVDate(-4713, 1, 1)},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.start.ToString() + " + " + std::to_string(c.days));
        // Each row is checked three ways: adding the count, subtracting its negative, and taking
        // the difference of the two dates, which must give the count back.
        EXPECT_EQ(c.result, c.start + c.days);
        EXPECT_EQ(c.result, c.start - (-c.days));
        EXPECT_EQ(static_cast<double>(c.days), (c.start + c.days) - c.start);
    }
    // The unchecked walks ignore counts of zero or less.
    EXPECT_EQ(ZOVDate(2000, 5, 5), ZOVDate(2000, 5, 5).AddDays(-3));
    EXPECT_EQ(ZOVDate(2000, 5, 5), ZOVDate(2000, 5, 5).SubtractDays(0));
    EXPECT_EQ(ZOVDate(2000, 5, 2), ZOVDate(2000, 5, 5).SubtractDays(3));
}

// Three failures are kept apart here: a result past the upper end, a result below the lower end
// that can still be written and is therefore named, and an operand that is itself bad.
TEST(ZOVDateTest, DayArithmeticOutOfRange)
{
    // Past 9999-12-31 is a datetime field overflow (22008), not a formatting failure.
    ExpectError([] { ZOVDate(9999, 12, 31) + 1; }, "DatetimeFieldOverflow", {});
    EXPECT_EQ(34, Catch([] { ZOVDate(9999, 12, 31) + 1; }).diagState);
    // 2000-01-01 is day 36526, so 3000000 more days give 3036526, past the last valid day 2958465.
    ExpectError([] { ZOVDate(2000, 1, 1) - (-3000000); }, "DatetimeFieldOverflow", {});
    // Huge counts are refused at once instead of being walked month by month.
    ExpectError([] { ZOVDate(2000, 1, 1) + INT64_MAX; }, "DatetimeFieldOverflow", {});
    ExpectError([] { ZOVDate(2000, 1, 1) + INT64_MIN; }, "DatetimeFieldOverflow", {});
    // INT64_MIN has no positive counterpart in 64 bits, so subtraction cannot simply negate the
    // count and add it.
    ExpectError([] { ZOVDate(2000, 1, 1) - INT64_MIN; }, "DatetimeFieldOverflow", {});
    ExpectError([] { ZOVDate(2000, 1, 1) - 4000000000LL; }, "DatetimeFieldOverflow", {});
    // Below -4713-01-01 but still writable: the result is named.
    ExpectError([] { ZOVDate(-4713, 1, 1) - 1; }, "InvalidDateValue", {"-4714-12-31"});
    // An operand too wide to be written is reported the same way.
    ZOVDate tooWide;
    tooWide.year = 12000;
    ExpectError([&] { tooWide + 1; }, "DatetimeFieldOverflow", {});
    ZOVDate marker = Parse("bad");
    ExpectError([&] { marker - 1; }, "DatetimeFieldOverflow", {});
    // This operand can be written but does not exist, so the error names the operand, not the date
    // a day later.
    ZOVDate invalid = Parse("2001-02-29");
    ExpectError([&] { invalid + 1; }, "InvalidDateValue", {"2001-02-29"});
    // The unchecked walk stops at the 16-bit year range with the invalid marker.
    ZOVDate far = ZOVDate(2000, 1, 1).AddDays(INT64_MAX);
    EXPECT_EQ(32767, far.year);
    EXPECT_FALSE(far.IsValid());
    // The unchecked walk goes past year 9999 without complaint, so callers of AddDays must check
    // the range themselves.
    EXPECT_EQ(ZOVDate(2000, 1, 1).AddDays(3000000).year, 10213);
}

TEST(ZOVDateTest, Negation)
{
    ZOVDate date(1999, 5, 5);
    -date;
    EXPECT_EQ(ZOVDate(-1999, 5, 5), date);
    ZOVDate far(5000, 1, 1);
    ExpectError([&] { -far; }, "InvalidDateValue", {"-5000-01-01"});
    // The year is negated before the check, so the operand keeps -5000 after the exception.
    EXPECT_EQ(-5000, far.year);
}

} // namespace
