#include "DriverSupport/DSConversionUtils.h"

#include <gtest/gtest.h>

using Varav::DriverSupport::DSConversionUtils;
using Varav::Support::ZOVDate;
using Varav::Support::ZOVTime;
using Varav::Support::ZOVTimestamp;

namespace
{

// The days of a result count as Java's calendar counts them, in the Julian calendar before
// 1582-10-15 (whose day before is 1582-10-04: 1000-01-01 is day -354280, 1000-02-29 a day of
// it); the days of a parameter in the calendar the server reads them in, the proleptic
// Gregorian one (1000-01-01 is day -354285) or Java's, as a result's. From 1582-10-15 on they
// agree.
TEST(DSConversionUtilsTest, DaysAndDates)
{
    struct Case
    {
        int64_t days;
        int16_t year;
        uint16_t month;
        uint16_t day;
    };
    const Case kBothWays[] = {
        {0, 1970, 1, 1},     {-1, 1969, 12, 31},   {11016, 2000, 2, 29},    {2932896, 9999, 12, 31},
        {-25508, 1900, 3, 1}, {-25509, 1900, 2, 28}, {47541, 2100, 3, 1},    {47540, 2100, 2, 28},
        {-141427, 1582, 10, 15}, {-135081, 1600, 2, 29}, {-141349, 1583, 1, 1},
    };
    const Case kResults[] = {
        {-141428, 1582, 10, 4}, {-354280, 1000, 1, 1}, {-354221, 1000, 2, 29}, {-171596, 1500, 2, 29},
        {-718010, 4, 2, 29},    {-719164, 1, 1, 1},    {-719162, 1, 1, 3},     {-719165, 0, 12, 31},
    };
    const Case kParameters[] = {
        {-141438, 1582, 10, 4}, {-354285, 1000, 1, 1}, {-719528, 0, 1, 1}, {-719162, 1, 1, 1},
        {-141433, 1582, 10, 9},
    };
    const auto read = [](const Case& c)
    {
        SCOPED_TRACE("result " + std::to_string(c.days));
        ZOVDate date;
        DSConversionUtils::ConvertDaysToDate(c.days, date);
        EXPECT_EQ(c.year, date.year);
        EXPECT_EQ(c.month, date.month);
        EXPECT_EQ(c.day, date.day);
    };
    const auto sent = [](const Case& c, DSConversionUtils::Calendar in_calendar)
    {
        SCOPED_TRACE("parameter " + std::to_string(c.days) + " in calendar " + std::to_string(in_calendar));
        int64_t days = 12345;
        ZOVDate given;
        given.year = c.year;
        given.month = c.month;
        given.day = c.day;
        EXPECT_TRUE(DSConversionUtils::ConvertDateToDays(given, days, in_calendar));
        EXPECT_EQ(c.days, days);
    };
    for (const Case& c : kBothWays)
    {
        read(c);
        sent(c, DSConversionUtils::PROLEPTIC_GREGORIAN);
        sent(c, DSConversionUtils::JAVA_CALENDAR);
    }
    for (const Case& c : kResults)
    {
        read(c);
        sent(c, DSConversionUtils::JAVA_CALENDAR);
    }
    for (const Case& c : kParameters)
    {
        sent(c, DSConversionUtils::PROLEPTIC_GREGORIAN);
    }
}

// A date of the ten days that the Julian calendar skipped, which no count of Java's calendar
// reads as, is counted as a lenient Java calendar counts it: in the Julian calendar, landing on
// 1582-10-15 to 1582-10-24.
TEST(DSConversionUtilsTest, TheTenSkippedDaysCountAsJavaCountsThem)
{
    for (uint16_t day = 5; day <= 14; ++day)
    {
        SCOPED_TRACE(day);
        ZOVDate date;
        date.year = 1582;
        date.month = 10;
        date.day = day;
        int64_t days = 0;
        ASSERT_TRUE(DSConversionUtils::ConvertDateToDays(date, days, DSConversionUtils::JAVA_CALENDAR));
        EXPECT_EQ(-141428 + (day - 4), days);
        ZOVDate read;
        DSConversionUtils::ConvertDaysToDate(days, read);
        EXPECT_EQ("1582-10-" + std::to_string(day + 10), read.ToString());
    }
}

// Every count of Java's calendar reads as a date that counts back to it.
TEST(DSConversionUtilsTest, JavaCalendarDaysRoundTripOverEveryDate)
{
    for (int64_t days = -719164; days <= 2932896; days += 1)
    {
        ZOVDate date;
        DSConversionUtils::ConvertDaysToDate(days, date);
        int64_t back = 0;
        ASSERT_TRUE(DSConversionUtils::ConvertDateToDays(date, back, DSConversionUtils::JAVA_CALENDAR));
        ASSERT_EQ(days, back);
    }
}

// Each day counted is the day after the one before it in the calendar of its time: the Julian
// calendar (a leap day every fourth year) up to 1582-10-04, whose next day is 1582-10-15, then
// the Gregorian one.
TEST(DSConversionUtilsTest, EveryDayFollowsTheDayBeforeInTheCalendarOfItsTime)
{
    ZOVDate expected;
    expected.year = 1;
    expected.month = 1;
    expected.day = 1;
    for (int64_t days = -719164; days <= 2932896; ++days)
    {
        ZOVDate date;
        DSConversionUtils::ConvertDaysToDate(days, date);
        ASSERT_EQ(expected.ToString(), date.ToString()) << days;
        const bool isJulian = (date.year < 1582) || ((1582 == date.year) && (date.month < 10)) ||
                              ((1582 == date.year) && (10 == date.month) && (date.day < 15));
        const bool isLeap =
            (0 == date.year % 4) && (isJulian || (0 != date.year % 100) || (0 == date.year % 400));
        const uint16_t kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const uint16_t monthDays = kMonthDays[date.month - 1] + (((2 == date.month) && isLeap) ? 1 : 0);
        if ((1582 == date.year) && (10 == date.month) && (4 == date.day))
        {
            expected.day = 15;
        }
        else if (date.day < monthDays)
        {
            expected.day = date.day + 1;
        }
        else
        {
            expected.day = 1;
            expected.month = (12 == date.month) ? 1 : date.month + 1;
            expected.year = (12 == date.month) ? date.year + 1 : date.year;
        }
    }
}

// From 1582-10-15 on, where results and parameters count alike.
TEST(DSConversionUtilsTest, DaysRoundTripOverEveryDateOfTheCalendar)
{
    for (int64_t days = -141427; days <= 2932896; days += 1)
    {
        ZOVDate date;
        DSConversionUtils::ConvertDaysToDate(days, date);
        int64_t back = 0;
        ASSERT_TRUE(DSConversionUtils::ConvertDateToDays(date, back));
        ASSERT_EQ(days, back);
    }
}

TEST(DSConversionUtilsTest, NegativeYearsAreRefusedAndLeaveTheOutput)
{
    ZOVDate date;
    date.year = -1;
    date.month = 1;
    date.day = 1;
    int64_t out = 77;
    EXPECT_FALSE(DSConversionUtils::ConvertDateToDays(date, out));
    ZOVTimestamp timestamp;
    timestamp.year = -1;
    timestamp.month = 1;
    timestamp.day = 1;
    EXPECT_FALSE(DSConversionUtils::ConvertTimestampToMsManually(timestamp, out));
    EXPECT_EQ(77, out);
}

TEST(DSConversionUtilsTest, MillisecondsAndTimestamps)
{
    struct Case
    {
        int64_t ms;
        ZOVTimestamp timestamp;
        // The count of the timestamp as a parameter in the proleptic Gregorian calendar, where
        // it is not ms (before 1582-10-15); in Java's calendar it is ms.
        int64_t parameterMs;
    };
    const int64_t SAME = INT64_MIN;
    const Case kCases[] = {
        {0, ZOVTimestamp(1970, 1, 1, 0, 0, 0, 0), SAME},
        {-1, ZOVTimestamp(1969, 12, 31, 23, 59, 59, 999000000), SAME},
        {-1000, ZOVTimestamp(1969, 12, 31, 23, 59, 59, 0), SAME},
        {2147483647, ZOVTimestamp(1970, 1, 25, 20, 31, 23, 647000000), SAME},
        {2147483648LL, ZOVTimestamp(1970, 1, 25, 20, 31, 23, 648000000), SAME},
        {951782400000LL, ZOVTimestamp(2000, 2, 29, 0, 0, 0, 0), SAME},
        {-62135769600000LL, ZOVTimestamp(1, 1, 1, 0, 0, 0, 0), -62135596800000LL},
        {-62135596800000LL, ZOVTimestamp(1, 1, 3, 0, 0, 0, 0), -62135424000000LL},
        {-30609792000000LL + 43200000LL, ZOVTimestamp(1000, 1, 1, 12, 0, 0, 0),
         -30610224000000LL + 43200000LL},
        {-12219292800001LL, ZOVTimestamp(1582, 10, 4, 23, 59, 59, 999000000), -12220156800001LL},
        {-12219292800000LL, ZOVTimestamp(1582, 10, 15, 0, 0, 0, 0), SAME},
        {-11670998400000LL, ZOVTimestamp(1600, 2, 29, 0, 0, 0, 0), SAME},
        {253402300799999LL, ZOVTimestamp(9999, 12, 31, 23, 59, 59, 999000000), SAME},
        {-86400001, ZOVTimestamp(1969, 12, 30, 23, 59, 59, 999000000), SAME},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.ms);
        ZOVTimestamp timestamp;
        DSConversionUtils::ConvertMsToTimestamp(c.ms, timestamp);
        EXPECT_EQ(c.timestamp.ToString(9), timestamp.ToString(9));
        int64_t ms = 0;
        const int64_t parameterMs = (SAME == c.parameterMs) ? c.ms : c.parameterMs;
        EXPECT_TRUE(DSConversionUtils::ConvertTimestampToMsManually(c.timestamp, ms));
        EXPECT_EQ(parameterMs, ms);
        EXPECT_TRUE(DSConversionUtils::ConvertTimestampToMsManually(c.timestamp, ms,
                                                                    DSConversionUtils::JAVA_CALENDAR));
        EXPECT_EQ(c.ms, ms);
        EXPECT_TRUE(DSConversionUtils::ConvertTimestampToMs(c.timestamp, ms));
        EXPECT_EQ(parameterMs, ms);
    }
}

TEST(DSConversionUtilsTest, FractionsAreCutToMilliseconds)
{
    int64_t ms = 0;
    EXPECT_TRUE(
        DSConversionUtils::ConvertTimestampToMsManually(ZOVTimestamp(1970, 1, 1, 0, 0, 0, 999999999), ms));
    EXPECT_EQ(999, ms);
    EXPECT_TRUE(DSConversionUtils::ConvertTimeToMsManually(ZOVTime(23, 59, 59, 500000000), ms));
    EXPECT_EQ(86399500, ms);
    EXPECT_TRUE(DSConversionUtils::ConvertTimeToMsManually(ZOVTime(0, 0, 0, 0), ms));
    EXPECT_EQ(0, ms);
}

TEST(DSConversionUtilsTest, Hex)
{
    std::string out;
    DSConversionUtils::EncodeToHex(std::string("\x00\xff\x1a", 3), out);
    EXPECT_EQ("00ff1a", out);
    DSConversionUtils::EncodeToHex("", out);
    EXPECT_EQ("00ff1a", out);
}

} // namespace
