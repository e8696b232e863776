#include "DriverSupport/DSConversionUtils.h"

#include <gtest/gtest.h>

using Varav::DriverSupport::DSConversionUtils;
using Varav::Support::ZOVDate;
using Varav::Support::ZOVTime;
using Varav::Support::ZOVTimestamp;

namespace
{

TEST(DSConversionUtilsTest, DaysAndDates)
{
    struct Case
    {
        int64_t days;
        int16_t year;
        uint16_t month;
        uint16_t day;
    };
    const Case kCases[] = {
        {0, 1970, 1, 1},     {-1, 1969, 12, 31},   {11016, 2000, 2, 29},    {2932896, 9999, 12, 31},
        {-719528, 0, 1, 1},  {-719162, 1, 1, 1},   {-25508, 1900, 3, 1},    {-25509, 1900, 2, 28},
        {47541, 2100, 3, 1}, {47540, 2100, 2, 28}, {-141427, 1582, 10, 15},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.days);
        ZOVDate date;
        DSConversionUtils::ConvertDaysToDate(c.days, date);
        EXPECT_EQ(c.year, date.year);
        EXPECT_EQ(c.month, date.month);
        EXPECT_EQ(c.day, date.day);
        int64_t days = 12345;
        ZOVDate given;
        given.year = c.year;
        given.month = c.month;
        given.day = c.day;
        EXPECT_TRUE(DSConversionUtils::ConvertDateToDays(given, days));
        EXPECT_EQ(c.days, days);
    }
}

TEST(DSConversionUtilsTest, DaysRoundTripOverEveryDateOfTheCalendar)
{
    for (int64_t days = -719528; days <= 2932896; days += 1)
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
    };
    const Case kCases[] = {
        {0, ZOVTimestamp(1970, 1, 1, 0, 0, 0, 0)},
        {-1, ZOVTimestamp(1969, 12, 31, 23, 59, 59, 999000000)},
        {-1000, ZOVTimestamp(1969, 12, 31, 23, 59, 59, 0)},
        {2147483647, ZOVTimestamp(1970, 1, 25, 20, 31, 23, 647000000)},
        {2147483648LL, ZOVTimestamp(1970, 1, 25, 20, 31, 23, 648000000)},
        {951782400000LL, ZOVTimestamp(2000, 2, 29, 0, 0, 0, 0)},
        {-62135596800000LL, ZOVTimestamp(1, 1, 1, 0, 0, 0, 0)},
        {253402300799999LL, ZOVTimestamp(9999, 12, 31, 23, 59, 59, 999000000)},
        {-86400001, ZOVTimestamp(1969, 12, 30, 23, 59, 59, 999000000)},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.ms);
        ZOVTimestamp timestamp;
        DSConversionUtils::ConvertMsToTimestamp(c.ms, timestamp);
        EXPECT_EQ(c.timestamp.ToString(9), timestamp.ToString(9));
        int64_t ms = 0;
        if (c.ms >= -62135596800000LL)
        {
            EXPECT_TRUE(DSConversionUtils::ConvertTimestampToMsManually(c.timestamp, ms));
            EXPECT_EQ(c.ms, ms);
            EXPECT_TRUE(DSConversionUtils::ConvertTimestampToMs(c.timestamp, ms));
            EXPECT_EQ(c.ms, ms);
        }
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
