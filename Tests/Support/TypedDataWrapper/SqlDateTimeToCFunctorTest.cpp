#include "Support/TypedDataWrapper/SqlDateTimeToCFunctor.h"

#include "Support/NumberConversionInvalidDataException.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include "Common/RecordingConversionListener.h"
#include "Common/ScopedPlatform.h"
#include "Common/SqlToCFunctorHarness.h"

#include <gtest/gtest.h>

#include <sqltypes.h>

#include <cstring>
#include <ctime>
#include <string>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

class ScopedFlag
{
public:
    ScopedFlag(bool& io_flag, bool in_value) : m_flag(io_flag), m_saved(io_flag) { m_flag = in_value; }
    ~ScopedFlag() { m_flag = m_saved; }

private:
    bool& m_flag;
    bool m_saved;
};

ZOVDate Date(int16_t in_year, uint16_t in_month, uint16_t in_day)
{
    ZOVDate date;
    date.year = in_year;
    date.month = in_month;
    date.day = in_day;
    return date;
}

ZOVTime Time(uint16_t in_hour, uint16_t in_minute, uint16_t in_second, uint32_t in_fraction)
{
    ZOVTime time;
    time.hour = in_hour;
    time.minute = in_minute;
    time.second = in_second;
    time.fraction = in_fraction;
    return time;
}

ZOVTimestamp Timestamp(int16_t in_year, uint16_t in_month, uint16_t in_day, uint16_t in_hour,
                       uint16_t in_minute, uint16_t in_second, uint32_t in_fraction)
{
    ZOVTimestamp value;
    value.year = in_year;
    value.month = in_month;
    value.day = in_day;
    value.hour = in_hour;
    value.minute = in_minute;
    value.second = in_second;
    value.fraction = in_fraction;
    return value;
}

// A source of any of the three kinds.
struct Source
{
    Source(const ZOVDate& in_date) : kind(0), date(in_date) {}
    Source(const ZOVTime& in_time) : kind(1), time(in_time) {}
    Source(const ZOVTimestamp& in_timestamp) : kind(2), timestamp(in_timestamp) {}
    const void* Bytes() const
    {
        return (0 == kind)
                   ? static_cast<const void*>(&date)
                   : ((1 == kind) ? static_cast<const void*>(&time) : static_cast<const void*>(&timestamp));
    }
    int kind;
    ZOVDate date;
    ZOVTime time;
    ZOVTimestamp timestamp;
};

struct TextCase
{
    const char* name;
    FunctorRoutine narrow;
    FunctorRoutine wide;
    Source source;
    int16_t precision;
    bool keepZero;
    int32_t capacity; // characters, terminator included
    const char* outcomes;
    const char* written; // "" when nothing is written
    int32_t length;      // characters reported
};

#define TEXT_PAIRS(in_source) &RunFunctor<in_source, ZOV_C_CHAR>, &RunFunctor<in_source, ZOV_C_WCHAR>

const TextCase NARROW_CASES[] = {
    {"date into 11", TEXT_PAIRS(ZOV_SQL_TYPE_DATE), Date(2016, 2, 29), 0, false, 11, "", "2016-02-29", 10},
    {"date into 10", TEXT_PAIRS(ZOV_SQL_TYPE_DATE), Date(2016, 2, 29), 0, false, 10, "range:invalid", "", 10},
    {"negative year", TEXT_PAIRS(ZOV_SQL_TYPE_DATE), Date(-44, 3, 15), 0, false, 12, "", "-0044-03-15", 11},
    {"invalid date", TEXT_PAIRS(ZOV_SQL_TYPE_DATE), Date(2015, 2, 30), 0, false, 11, "datetime", "2015-02-30",
     10},
    {"time without fraction", TEXT_PAIRS(ZOV_SQL_TYPE_TIME), Time(12, 34, 56, 0), 3, false, 20, "",
     "12:34:56", 8},
    {"time zero fraction kept", TEXT_PAIRS(ZOV_SQL_TYPE_TIME), Time(12, 34, 56, 0), 3, true, 20, "",
     "12:34:56.000", 12},
    {"time into 13", TEXT_PAIRS(ZOV_SQL_TYPE_TIME), Time(12, 34, 56, 123456789), 3, false, 13, "trunc",
     "12:34:56.123", 12},
    {"time into 12", TEXT_PAIRS(ZOV_SQL_TYPE_TIME), Time(12, 34, 56, 123456789), 3, false, 12, "trunc",
     "12:34:56.12", 12},
    // The point goes with the last digit; the digits it carried are still lost.
    {"time into 10", TEXT_PAIRS(ZOV_SQL_TYPE_TIME), Time(12, 34, 56, 123456789), 3, false, 10, "trunc",
     "12:34:56", 12},
    {"time with zero digits into 10", TEXT_PAIRS(ZOV_SQL_TYPE_TIME), Time(12, 34, 56, 0), 3, true, 10, "",
     "12:34:56", 12},
    {"time into 9", TEXT_PAIRS(ZOV_SQL_TYPE_TIME), Time(12, 34, 56, 123456789), 3, false, 9, "range:invalid",
     "", 12},
    {"time precision 0", TEXT_PAIRS(ZOV_SQL_TYPE_TIME), Time(12, 34, 56, 500000000), 0, true, 20, "",
     "12:34:56", 8},
    {"time exact fraction", TEXT_PAIRS(ZOV_SQL_TYPE_TIME), Time(1, 2, 3, 5000000), 3, false, 20, "",
     "01:02:03.005", 12},
    {"timestamp into 27", TEXT_PAIRS(ZOV_SQL_TYPE_TIMESTAMP), Timestamp(2016, 1, 2, 3, 4, 5, 500000000), 6,
     false, 27, "", "2016-01-02 03:04:05.500000", 26},
    {"timestamp into 24", TEXT_PAIRS(ZOV_SQL_TYPE_TIMESTAMP), Timestamp(2016, 1, 2, 3, 4, 5, 500000000), 6,
     false, 24, "", "2016-01-02 03:04:05.500", 26},
    {"timestamp digits cut", TEXT_PAIRS(ZOV_SQL_TYPE_TIMESTAMP), Timestamp(2016, 1, 2, 3, 4, 5, 123456000), 6,
     false, 24, "trunc", "2016-01-02 03:04:05.123", 26},
    {"timestamp point and digits cut", TEXT_PAIRS(ZOV_SQL_TYPE_TIMESTAMP),
     Timestamp(2016, 1, 2, 3, 4, 5, 123456000), 6, false, 21, "trunc", "2016-01-02 03:04:05", 26},
    // Digits beyond the column's precision are no part of the value.
    {"timestamp whole at its precision", TEXT_PAIRS(ZOV_SQL_TYPE_TIMESTAMP),
     Timestamp(2016, 1, 2, 3, 4, 5, 123456789), 6, false, 27, "", "2016-01-02 03:04:05.123456", 26},
    {"timestamp into 20", TEXT_PAIRS(ZOV_SQL_TYPE_TIMESTAMP), Timestamp(2016, 1, 2, 3, 4, 5, 500000000), 6,
     false, 20, "range:invalid", "", 26},
    {"timestamp zero fraction into 19", TEXT_PAIRS(ZOV_SQL_TYPE_TIMESTAMP), Timestamp(2016, 1, 2, 3, 4, 5, 0),
     6, false, 19, "range:invalid", "", 19},
    {"timestamp zero fraction into 20", TEXT_PAIRS(ZOV_SQL_TYPE_TIMESTAMP), Timestamp(2016, 1, 2, 3, 4, 5, 0),
     6, false, 20, "", "2016-01-02 03:04:05", 19},
    {"timestamp negative year", TEXT_PAIRS(ZOV_SQL_TYPE_TIMESTAMP), Timestamp(-1, 12, 31, 23, 59, 59, 0), 6,
     false, 30, "", "-0001-12-31 23:59:59", 20},
};

} // namespace

TEST(SqlDateTimeToCFunctorTest, NarrowText)
{
    for (const TextCase& c : NARROW_CASES)
    {
        SCOPED_TRACE(c.name);
        ScopedFlag time(ConversionUtilities::s_keepZeroTimeFraction, c.keepZero);
        ScopedFlag timestamp(ConversionUtilities::s_keepZeroTimestampFraction, c.keepZero);
        FunctorParams params;
        params.sourcePrecision = c.precision;
        std::string target(64, '#');
        RecordingConversionListener listener;
        int32_t length = c.capacity;
        c.narrow(params, c.source.Bytes(), 16, &target[0], length, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
        EXPECT_EQ(c.length, length);
        if (0 == c.written[0])
        {
            EXPECT_EQ(std::string(64, '#'), target);
        }
        else
        {
            EXPECT_EQ(std::string(c.written), target.c_str());
            EXPECT_EQ('#', target[std::strlen(c.written) + 1]);
        }
    }
}

TEST(SqlDateTimeToCFunctorTest, LengthQueries)
{
    FunctorParams params;
    params.sourcePrecision = 6;
    RecordingConversionListener listener;
    int32_t length = 0;
    const ZOVDate invalid = Date(2015, 2, 30);
    RunFunctor<ZOV_SQL_TYPE_DATE, ZOV_C_CHAR>(params, &invalid, 6, nullptr, length, listener);
    EXPECT_EQ("datetime", listener.Outcomes());
    EXPECT_EQ(10, length);

    listener.Clear();
    const ZOVTime time = Time(1, 2, 3, 4);
    length = 1;
    RunFunctor<ZOV_SQL_TYPE_TIME, ZOV_C_CHAR>(params, &time, 12, nullptr, length, listener);
    EXPECT_EQ("", listener.Outcomes());
    EXPECT_EQ(15, length);

    // The timestamp text checks its room even without a buffer.
    const ZOVTimestamp timestamp = Timestamp(2016, 1, 2, 3, 4, 5, 500000000);
    length = 20;
    RunFunctor<ZOV_SQL_TYPE_TIMESTAMP, ZOV_C_CHAR>(params, &timestamp, 16, nullptr, length, listener);
    EXPECT_EQ("range:invalid", listener.Outcomes());
    EXPECT_EQ(26, length);
}

// A year too wide for its four places cannot be written at all.
TEST(SqlDateTimeToCFunctorTest, UnwritableYearThrowsTheFormattersError)
{
    FunctorParams params;
    RecordingConversionListener listener;
    const ZOVDate date = Date(10000, 1, 1);
    char target[32];
    int32_t length = 32;
    const FunctorRoutine toChar = &RunFunctor<ZOV_SQL_TYPE_DATE, ZOV_C_CHAR>;
    EXPECT_THROW(toChar(params, &date, 6, target, length, listener), NumberConversionInvalidDataException);
    EXPECT_EQ("datetime", listener.Outcomes());
}

namespace
{

struct WideCase
{
    const char* name;
    FunctorRoutine wide;
    Source source;
    int16_t precision;
    int32_t capacityUnits;
    int32_t extraBytes;
    const char* outcomes;
    const char* written;
    int32_t lengthUnits; // the length reported, in code units
};

const WideCase WIDE_CASES[] = {
    {"date into 11 units", &RunFunctor<ZOV_SQL_TYPE_DATE, ZOV_C_WCHAR>, Date(2016, 2, 29), 0, 11, 0, "",
     "2016-02-29", 10},
    {"date one byte short", &RunFunctor<ZOV_SQL_TYPE_DATE, ZOV_C_WCHAR>, Date(2016, 2, 29), 0, 10, 1,
     "range:invalid", "", 10},
    {"time cut to whole units", &RunFunctor<ZOV_SQL_TYPE_TIME, ZOV_C_WCHAR>, Time(12, 34, 56, 123456789), 3,
     12, 1, "trunc", "12:34:56.12", 12},
    {"time whole", &RunFunctor<ZOV_SQL_TYPE_TIME, ZOV_C_WCHAR>, Time(12, 34, 56, 123000000), 3, 13, 0, "",
     "12:34:56.123", 12},
    {"time into 9 units", &RunFunctor<ZOV_SQL_TYPE_TIME, ZOV_C_WCHAR>, Time(12, 34, 56, 123456789), 3, 9, 0,
     "range:invalid", "", 12},
    {"timestamp whole", &RunFunctor<ZOV_SQL_TYPE_TIMESTAMP, ZOV_C_WCHAR>,
     Timestamp(2016, 1, 2, 3, 4, 5, 500000000), 6, 27, 0, "", "2016-01-02 03:04:05.500000", 26},
    // Never shortened: the length then holds what the whole text and its terminator need.
    {"timestamp one unit short", &RunFunctor<ZOV_SQL_TYPE_TIMESTAMP, ZOV_C_WCHAR>,
     Timestamp(2016, 1, 2, 3, 4, 5, 500000000), 6, 26, 0, "range:invalid", "", 27},
};

} // namespace

class SqlDateTimeToCFunctorWideTest : public ::testing::TestWithParam<EncodingType>
{
    ScopedPlatform m_platform;
};

TEST_P(SqlDateTimeToCFunctorWideTest, WideText)
{
    const EncodingType encoding = GetParam();
    const int32_t unit = (ENC_UTF16_LE == encoding) ? 2 : 4;
    for (const WideCase& c : WIDE_CASES)
    {
        SCOPED_TRACE(c.name);
        FunctorParams params;
        params.sourcePrecision = c.precision;
        params.targetEncoding = encoding;
        std::string target(160, '#');
        RecordingConversionListener listener;
        int32_t length = c.capacityUnits * unit + c.extraBytes;
        c.wide(params, c.source.Bytes(), 16, &target[0], length, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
        EXPECT_EQ(c.lengthUnits * unit, length);
        if (0 == c.written[0])
        {
            EXPECT_EQ(std::string(160, '#'), target);
        }
        else
        {
            std::string expected;
            for (char ch : std::string(c.written) + '\0')
            {
                expected += ch;
                expected.append(static_cast<size_t>(unit - 1), '\0');
            }
            EXPECT_EQ(expected, target.substr(0, expected.size()));
            EXPECT_EQ('#', target[expected.size()]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DriverManagerEncodings, SqlDateTimeToCFunctorWideTest,
                         ::testing::Values(ENC_UTF16_LE, ENC_UTF32_LE));

TEST(SqlDateTimeToCFunctorTest, StructureTargets)
{
    FunctorParams params;
    RecordingConversionListener listener;
    int32_t length = 0;
    SQL_TIMESTAMP_STRUCT timestamp;
    SQL_DATE_STRUCT date;
    SQL_TIME_STRUCT time;

    const ZOVDate day = Date(2016, 2, 29);
    std::memset(&timestamp, 0xCC, sizeof(timestamp));
    RunFunctor<ZOV_SQL_TYPE_DATE, ZOV_C_TYPE_TIMESTAMP>(params, &day, 6, &timestamp, length, listener);
    EXPECT_EQ(16, length);
    EXPECT_EQ(2016, timestamp.year);
    EXPECT_EQ(29, timestamp.day);
    EXPECT_EQ(0, timestamp.hour);
    EXPECT_EQ(0u, timestamp.fraction);
    RunFunctor<ZOV_SQL_TYPE_DATE, ZOV_C_TYPE_DATE>(params, &day, 6, &date, length, listener);
    EXPECT_EQ(6, length);
    EXPECT_EQ(2, date.month);
    EXPECT_EQ("", listener.Outcomes());

    params.sourcePrecision = 3;
    const ZOVTimestamp precise = Timestamp(2016, 1, 2, 10, 0, 0, 123456789);
    RunFunctor<ZOV_SQL_TYPE_TIMESTAMP, ZOV_C_TYPE_TIMESTAMP>(params, &precise, 16, &timestamp, length,
                                                             listener);
    EXPECT_EQ("frac:down", listener.Outcomes());
    EXPECT_EQ(16, length);
    EXPECT_EQ(123000000u, timestamp.fraction);
    EXPECT_EQ(10, timestamp.hour);

    listener.Clear();
    params.sourcePrecision = 9;
    RunFunctor<ZOV_SQL_TYPE_TIMESTAMP, ZOV_C_TYPE_TIMESTAMP>(params, &precise, 16, &timestamp, length,
                                                             listener);
    EXPECT_EQ("", listener.Outcomes());
    EXPECT_EQ(123456789u, timestamp.fraction);

    const ZOVTimestamp nanosecond = Timestamp(2016, 1, 2, 0, 0, 0, 1);
    RunFunctor<ZOV_SQL_TYPE_TIMESTAMP, ZOV_C_TYPE_DATE>(params, &nanosecond, 16, &date, length, listener);
    EXPECT_EQ("frac:down", listener.Outcomes());
    EXPECT_EQ(6, length);
    EXPECT_EQ(2016, date.year);
    EXPECT_EQ(2, date.day);

    listener.Clear();
    RunFunctor<ZOV_SQL_TYPE_TIMESTAMP, ZOV_C_TYPE_TIME>(params, &precise, 16, &time, length, listener);
    EXPECT_EQ("frac:down", listener.Outcomes());
    EXPECT_EQ(6, length);
    EXPECT_EQ(10, time.hour);

    listener.Clear();
    const ZOVTime wholeSeconds = Time(1, 2, 3, 0);
    RunFunctor<ZOV_SQL_TYPE_TIME, ZOV_C_TYPE_TIME>(params, &wholeSeconds, 12, &time, length, listener);
    EXPECT_EQ("", listener.Outcomes());
    EXPECT_EQ(3, time.second);
    const ZOVTime fractional = Time(1, 2, 3, 4);
    RunFunctor<ZOV_SQL_TYPE_TIME, ZOV_C_TYPE_TIME>(params, &fractional, 12, nullptr, length, listener);
    EXPECT_EQ("frac:down", listener.Outcomes());
}

// A time goes onto today's local date, its fraction cut to the binding's precision.
TEST(SqlDateTimeToCFunctorTest, TimeIntoTimestampTakesToday)
{
    FunctorParams params;
    params.targetPrecision = 9;
    RecordingConversionListener listener;
    int32_t length = 0;
    SQL_TIMESTAMP_STRUCT timestamp;
    const ZOVTime time = Time(10, 0, 0, 123456789);

    std::time_t before = std::time(nullptr);
    RunFunctor<ZOV_SQL_TYPE_TIME, ZOV_C_TYPE_TIMESTAMP>(params, &time, 12, &timestamp, length, listener);
    std::time_t after = std::time(nullptr);
    EXPECT_EQ("", listener.Outcomes());
    EXPECT_EQ(16, length);
    EXPECT_EQ(123456789u, timestamp.fraction);
    EXPECT_EQ(10, timestamp.hour);
    bool isToday = false;
    for (std::time_t moment : {before, after})
    {
        std::tm today;
        localtime_r(&moment, &today);
        isToday = isToday || ((today.tm_year + 1900 == timestamp.year) &&
                              (today.tm_mon + 1 == timestamp.month) && (today.tm_mday == timestamp.day));
    }
    EXPECT_TRUE(isToday);

    params.targetPrecision = 3;
    RunFunctor<ZOV_SQL_TYPE_TIME, ZOV_C_TYPE_TIMESTAMP>(params, &time, 12, &timestamp, length, listener);
    EXPECT_EQ("frac:down", listener.Outcomes());
    EXPECT_EQ(123000000u, timestamp.fraction);
}
