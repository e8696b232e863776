// The date part functions over a timestamp argument: YEAR to SECOND, DAYOFWEEK, DAYOFYEAR,
// QUARTER, WEEK, WEEK_ISO, DAYNAME and MONTHNAME, NULL arguments and names fetched in windows.
#include "SQLEngine/Executor/ETree/Value/ETDayNameFn.h"
#include "SQLEngine/Executor/ETree/Value/ETDayOfMonthFn.h"
#include "SQLEngine/Executor/ETree/Value/ETDayOfWeekFn.h"
#include "SQLEngine/Executor/ETree/Value/ETDayOfYearFn.h"
#include "SQLEngine/Executor/ETree/Value/ETHourFn.h"
#include "SQLEngine/Executor/ETree/Value/ETMinuteFn.h"
#include "SQLEngine/Executor/ETree/Value/ETMonthFn.h"
#include "SQLEngine/Executor/ETree/Value/ETMonthNameFn.h"
#include "SQLEngine/Executor/ETree/Value/ETQuarterFn.h"
#include "SQLEngine/Executor/ETree/Value/ETSecondFn.h"
#include "SQLEngine/Executor/ETree/Value/ETWeekFn.h"
#include "SQLEngine/Executor/ETree/Value/ETWeekIsoFn.h"
#include "SQLEngine/Executor/ETree/Value/ETYearFn.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include "Executor/ETree/Value/ETScalarFnTestSupport.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <clocale>
#include <cstring>
#include <ctime>
#include <string>

using namespace Varav::SQLEngine;
using namespace Varav::Tests::ETScalarFnTest;
using Varav::Support::ZOVTimestamp;

namespace ETDatePartFnTestDetail
{

// A table row cannot hold a template argument, so each row names its function by one of these
// values and ReadPart turns the value back into a type. A new value needs its own case in ReadPart
// and its own entry in kParts of the NULL test.
enum DatePart
{
    PART_YEAR,
    PART_MONTH,
    PART_DAYOFMONTH,
    PART_HOUR,
    PART_MINUTE,
    PART_SECOND,
    PART_DAYOFWEEK,
    PART_DAYOFYEAR,
    PART_QUARTER,
    PART_WEEK,
    PART_WEEK_ISO
};

// A null pointer stands for a SQL NULL argument that still carries the timestamp type. Otherwise
// the pointed-to value becomes the single argument. The result is requested as SQL_INTEGER, the
// type ReadPart relies on when it reads 32 bits back.
template <class Fn> ETScalarFnResult RunPart(const ZOVTimestamp* in_value)
{
    ETScalarFnCall call;
    if (nullptr == in_value)
    {
        call.Null(SQL_TYPE_TIMESTAMP);
    }
    else
    {
        call.Value<ZOVTimestamp>(SQL_TYPE_TIMESTAMP, *in_value);
    }
    return call.Run<Fn>(SQL_INTEGER);
}

// The integer result as text, or "NULL".
std::string ReadPart(DatePart in_part, const ZOVTimestamp* in_value)
{
    ETScalarFnResult result;
    switch (in_part)
    {
    case PART_YEAR:
        result = RunPart<ETYearFn>(in_value);
        break;
    case PART_MONTH:
        result = RunPart<ETMonthFn>(in_value);
        break;
    case PART_DAYOFMONTH:
        result = RunPart<ETDayOfMonthFn>(in_value);
        break;
    case PART_HOUR:
        result = RunPart<ETHourFn>(in_value);
        break;
    case PART_MINUTE:
        result = RunPart<ETMinuteFn>(in_value);
        break;
    case PART_SECOND:
        result = RunPart<ETSecondFn>(in_value);
        break;
    case PART_DAYOFWEEK:
        result = RunPart<ETDayOfWeekFn>(in_value);
        break;
    case PART_DAYOFYEAR:
        result = RunPart<ETDayOfYearFn>(in_value);
        break;
    case PART_QUARTER:
        result = RunPart<ETQuarterFn>(in_value);
        break;
    case PART_WEEK:
        result = RunPart<ETWeekFn>(in_value);
        break;
    case PART_WEEK_ISO:
        result = RunPart<ETWeekIsoFn>(in_value);
        break;
    }
    // The NULL flag is tested first, because a NULL result has no integer to convert. Turning both
    // outcomes into text lets one expected string per row cover numbers and NULL alike.
    return result.m_isNull ? std::string("NULL") : std::to_string(result.As<int32_t>());
}

// The time fields default to midnight, so date-only rows stay short. The year is signed, which
// lets a row use -44, and the fraction counts billionths of a second: 999000000 is .999.
ZOVTimestamp Ts(int16_t in_year, uint16_t in_month, uint16_t in_day, uint16_t in_hour = 0,
                uint16_t in_minute = 0, uint16_t in_second = 0, uint32_t in_fraction = 0)
{
    return ZOVTimestamp(in_year, in_month, in_day, in_hour, in_minute, in_second, in_fraction);
}

// Pins the time locale to POSIX for the test's life.
class ScopedPosixTimeLocale
{
public:
    ScopedPosixTimeLocale()
    {
        // A null second argument only queries the current locale and changes nothing.
        const char* previous = std::setlocale(LC_TIME, nullptr);
        // The text is copied at once because the following setlocale call may overwrite the string
        // the pointer refers to.
        m_previous = (nullptr == previous) ? "C" : previous;
        std::setlocale(LC_TIME, "C");
    }
    // The locale belongs to the whole process, so without this step later tests would inherit the
    // "C" time locale.
    ~ScopedPosixTimeLocale() { std::setlocale(LC_TIME, m_previous.c_str()); }

private:
    std::string m_previous;
};

// Works like RunPart, but the caller also picks narrow or wide text and the window size in bytes.
// A window of -1 fetches the whole name in one call; a positive one makes the name arrive in
// parts.
template <class Fn>
ETScalarFnResult RunName(const ZOVTimestamp* in_value, int16_t in_resultType, int32_t in_window)
{
    ETScalarFnCall call;
    if (nullptr == in_value)
    {
        call.Null(SQL_TYPE_TIMESTAMP);
    }
    else
    {
        call.Value<ZOVTimestamp>(SQL_TYPE_TIMESTAMP, *in_value);
    }
    return call.Run<Fn>(in_resultType, in_window);
}

// Rows sit on the edges where a part changes value: first and last hour, month ends, quarter
// borders, leap days and year ends.
TEST(ETDatePartFnTest, PartsOfATimestamp)
{
    struct Case
    {
        const char* m_label;
        DatePart m_part;
        ZOVTimestamp m_value;
        const char* m_expected;
    };
    // Day of year for March 1 is 31 + 29 + 1 = 61 in 2024, but 60 in 2023 and in 1900, which is no
    // leap year. For week 54, January 1, 2000 is a Saturday and fills week 1 alone; December 31 is
    // day 366, so (365 + 6) / 7 + 1 = 54, while the day before gives 370 / 7 + 1 = 53.
    const Case kCases[] = {
        {"YEAR", PART_YEAR, Ts(2024, 2, 29, 10, 0, 7), "2024"},
        {"YEAR -44", PART_YEAR, Ts(-44, 3, 15), "-44"},
        {"YEAR 1", PART_YEAR, Ts(1, 1, 1), "1"},
        {"YEAR 9999", PART_YEAR, Ts(9999, 12, 31, 23, 59, 59, 999999999), "9999"},
        {"MONTH leap day", PART_MONTH, Ts(2024, 2, 29), "2"},
        {"MONTH December", PART_MONTH, Ts(2024, 12, 1), "12"},
        {"DAYOFMONTH leap day", PART_DAYOFMONTH, Ts(2000, 2, 29), "29"},
        {"DAYOFMONTH 31", PART_DAYOFMONTH, Ts(2023, 1, 31), "31"},
        {"HOUR 0", PART_HOUR, Ts(2024, 1, 1, 0, 0, 0), "0"},
        {"HOUR 23", PART_HOUR, Ts(2024, 1, 1, 23, 59, 59), "23"},
        {"MINUTE", PART_MINUTE, Ts(2024, 1, 1, 12, 34, 56), "34"},
        {"MINUTE 59", PART_MINUTE, Ts(2024, 1, 1, 23, 59, 59), "59"},
        // The fraction is dropped, not rounded.
        {"SECOND drops the fraction", PART_SECOND, Ts(2024, 1, 1, 12, 34, 56, 999000000), "56"},
        {"SECOND 59.999999999", PART_SECOND, Ts(2024, 1, 1, 23, 59, 59, 999999999), "59"},
        {"DAYOFWEEK Sunday", PART_DAYOFWEEK, Ts(2024, 1, 7), "1"},
        {"DAYOFWEEK Saturday", PART_DAYOFWEEK, Ts(2024, 1, 13), "7"},
        {"DAYOFWEEK Monday", PART_DAYOFWEEK, Ts(2024, 1, 1), "2"},
        {"DAYOFWEEK 2000-02-29 Tuesday", PART_DAYOFWEEK, Ts(2000, 2, 29), "3"},
        {"DAYOFWEEK 1900-03-01 Thursday", PART_DAYOFWEEK, Ts(1900, 3, 1), "5"},
        {"DAYOFYEAR 2000-02-29", PART_DAYOFYEAR, Ts(2000, 2, 29), "60"},
        {"DAYOFYEAR 2024-03-01", PART_DAYOFYEAR, Ts(2024, 3, 1), "61"},
        {"DAYOFYEAR 2023-03-01", PART_DAYOFYEAR, Ts(2023, 3, 1), "60"},
        {"DAYOFYEAR 1900-03-01 (no leap day)", PART_DAYOFYEAR, Ts(1900, 3, 1), "60"},
        {"DAYOFYEAR 2024-12-31", PART_DAYOFYEAR, Ts(2024, 12, 31), "366"},
        {"DAYOFYEAR 2023-12-31", PART_DAYOFYEAR, Ts(2023, 12, 31), "365"},
        {"QUARTER 1", PART_QUARTER, Ts(2024, 1, 1), "1"},
        {"QUARTER 3", PART_QUARTER, Ts(2024, 3, 31), "1"},
        {"QUARTER 4", PART_QUARTER, Ts(2024, 4, 1), "2"},
        {"QUARTER 6", PART_QUARTER, Ts(2024, 6, 30), "2"},
        {"QUARTER 7", PART_QUARTER, Ts(2024, 7, 1), "3"},
        {"QUARTER 9", PART_QUARTER, Ts(2024, 9, 30), "3"},
        {"QUARTER 10", PART_QUARTER, Ts(2024, 10, 1), "4"},
        {"QUARTER 12", PART_QUARTER, Ts(2024, 12, 31), "4"},
        // Weeks start on Sunday; week 1 holds January 1.
        {"WEEK 2023-01-01 Sunday", PART_WEEK, Ts(2023, 1, 1), "1"},
        {"WEEK 2023-01-07 Saturday", PART_WEEK, Ts(2023, 1, 7), "1"},
        {"WEEK 2023-01-08", PART_WEEK, Ts(2023, 1, 8), "2"},
        {"WEEK 2022-01-01 Saturday", PART_WEEK, Ts(2022, 1, 1), "1"},
        {"WEEK 2022-01-02", PART_WEEK, Ts(2022, 1, 2), "2"},
        {"WEEK 2024-12-31", PART_WEEK, Ts(2024, 12, 31), "53"},
        // A leap year starting on a Saturday: December 31 falls in a 54th week. PART_WEEK counts the
        // weeks as they fall (1 to 54) rather than the 1 to 53 of the ODBC definition.
        {"WEEK 2000-12-31 is week 54", PART_WEEK, Ts(2000, 12, 31), "54"},
        {"WEEK 2000-12-30", PART_WEEK, Ts(2000, 12, 30), "53"},
        // ISO 8601: weeks start on Monday; week 1 holds the first Thursday.
        {"WEEK_ISO 2021-01-03 (week 53 of 2020)", PART_WEEK_ISO, Ts(2021, 1, 3), "53"},
        {"WEEK_ISO 2021-01-04", PART_WEEK_ISO, Ts(2021, 1, 4), "1"},
        {"WEEK_ISO 2024-12-30 (week 1 of 2025)", PART_WEEK_ISO, Ts(2024, 12, 30), "1"},
        {"WEEK_ISO 2026-12-31", PART_WEEK_ISO, Ts(2026, 12, 31), "53"},
        {"WEEK_ISO 2008-12-29", PART_WEEK_ISO, Ts(2008, 12, 29), "1"},
        {"WEEK_ISO 2010-01-03", PART_WEEK_ISO, Ts(2010, 1, 3), "53"},
        {"WEEK_ISO 2005-01-01", PART_WEEK_ISO, Ts(2005, 1, 1), "53"},
        {"WEEK_ISO 2006-01-01", PART_WEEK_ISO, Ts(2006, 1, 1), "52"},
        {"WEEK_ISO 1999-01-01", PART_WEEK_ISO, Ts(1999, 1, 1), "53"},
        {"WEEK_ISO 2020-12-31", PART_WEEK_ISO, Ts(2020, 12, 31), "53"},
        {"WEEK_ISO 2000-02-29", PART_WEEK_ISO, Ts(2000, 2, 29), "9"},
        {"WEEK_ISO 2024-12-31", PART_WEEK_ISO, Ts(2024, 12, 31), "1"},
    };
    for (const Case& c : kCases)
    {
        // The label is printed with a failure, since the loop gives all rows the same source
        // position.
        SCOPED_TRACE(c.m_label);
        EXPECT_EQ(c.m_expected, ReadPart(c.m_part, &c.m_value));
    }
}

// PART_WEEK_ISO against the Thursday rule, day by day over three decades: the week of a date is the
// week of its Thursday, and that Thursday's day of the year (from the C library) fixes it.
TEST(ETDatePartFnTest, IsoWeekAgreesWithTheThursdayRuleEveryDay)
{
    struct tm day;
    // Clears the fields not set below, so that timegm does not read indeterminate values.
    std::memset(&day, 0, sizeof(day));
    day.tm_year = 1995 - 1900;
    day.tm_mon = 0;
    day.tm_mday = 1;
    // Noon keeps each instant twelve hours away from a change of date.
    day.tm_hour = 12;
    // timegm reads the fields as UTC, where there is no daylight saving, so adding 86400 seconds
    // moves exactly one calendar day.
    time_t instant = timegm(&day);
    // 366 * 30 is 10980 days, which runs from January 1, 1995 to January 22, 2025 and so crosses
    // thirty year ends.
    for (int i = 0; i < 366 * 30; ++i, instant += 86400)
    {
        struct tm date;
        gmtime_r(&instant, &date);
        // The C library numbers Sunday 0, while ISO puts it last in the week. Left at 0, a Sunday
        // would be sent to the Thursday after it instead of the one before.
        const int isoWeekday = (0 == date.tm_wday) ? 7 : date.tm_wday;
        // Moves to the Thursday of the same Monday-based week: a Monday goes 3 days forward, a
        // Sunday 3 days back. The move may cross into another year, and that year is the one whose
        // weeks count.
        const time_t thursdayInstant = instant + static_cast<time_t>(4 - isoWeekday) * 86400;
        struct tm thursday;
        gmtime_r(&thursdayInstant, &thursday);
        // tm_yday starts at 0, so a Thursday on January 1 gives week 1. For Sunday, January 3,
        // 2021 the Thursday is December 31, 2020, with tm_yday 365, and 365 / 7 + 1 = 53.
        const int expected = thursday.tm_yday / 7 + 1;
        // struct tm counts years from 1900 and months from 0, hence both offsets.
        const ZOVTimestamp value =
            Ts(static_cast<int16_t>(date.tm_year + 1900), static_cast<uint16_t>(date.tm_mon + 1),
               static_cast<uint16_t>(date.tm_mday));
        // An ASSERT ends the test at the first wrong day, so one systematic error does not print
        // thousands of failures. The date is added to the message because the loop has no trace
        // label.
        ASSERT_EQ(std::to_string(expected), ReadPart(PART_WEEK_ISO, &value))
            << (date.tm_year + 1900) << "-" << (date.tm_mon + 1) << "-" << date.tm_mday;
    }
}

// NULL must come through as NULL, not as 0 or an empty name, for the integer parts as well as for
// both name functions.
TEST(ETDatePartFnTest, NullArgumentGivesNullForEveryPart)
{
    const DatePart kParts[] = {PART_YEAR,    PART_MONTH,  PART_DAYOFMONTH, PART_HOUR,
                               PART_MINUTE,  PART_SECOND, PART_DAYOFWEEK,  PART_DAYOFYEAR,
                               PART_QUARTER, PART_WEEK,   PART_WEEK_ISO};
    for (DatePart part : kParts)
    {
        // The trace shows the number of the enumerator, counted from 0 for PART_YEAR.
        SCOPED_TRACE(static_cast<int>(part));
        EXPECT_EQ("NULL", ReadPart(part, nullptr));
    }
    EXPECT_TRUE((RunName<ETDayNameFn>(nullptr, SQL_VARCHAR, -1).m_isNull));
    EXPECT_TRUE((RunName<ETMonthNameFn>(nullptr, SQL_WVARCHAR, -1).m_isNull));
}

// Covers narrow and wide results, each fetched whole and in windows.
TEST(ETDatePartFnTest, DayAndMonthNamesInThePosixLocale)
{
    struct Case
    {
        const char* m_label;
        bool m_isDay;
        ZOVTimestamp m_value;
        int16_t m_resultType;
        // Bytes per fetch, or -1 for the whole name at once. For wide text a window of 4 bytes
        // holds fewer characters than 4.
        int32_t m_window;
        const char* m_expected;
    };
    const Case kCases[] = {
        {"Monday", true, Ts(2024, 1, 1), SQL_VARCHAR, -1, "Monday"},
        {"Sunday", true, Ts(2024, 1, 7), SQL_VARCHAR, -1, "Sunday"},
        {"Saturday", true, Ts(2024, 1, 13), SQL_WVARCHAR, -1, "Saturday"},
        {"leap day Tuesday", true, Ts(2000, 2, 29), SQL_VARCHAR, -1, "Tuesday"},
        {"Wednesday in windows of 3", true, Ts(2024, 1, 3), SQL_VARCHAR, 3, "Wednesday"},
        {"Thursday wide in windows of 4 bytes", true, Ts(2024, 1, 4), SQL_WVARCHAR, 4, "Thursday"},
        {"January", false, Ts(2024, 1, 31), SQL_VARCHAR, -1, "January"},
        {"February of a leap day", false, Ts(2024, 2, 29), SQL_VARCHAR, -1, "February"},
        {"February", false, Ts(2023, 2, 1), SQL_WVARCHAR, -1, "February"},
        {"September in windows of 2", false, Ts(2024, 9, 15), SQL_VARCHAR, 2, "September"},
        {"December", false, Ts(1999, 12, 31, 23, 59, 59), SQL_VARCHAR, -1, "December"},
    };
    // Has to be in place before the first name is read, since the expected names are the English
    // ones of the "C" locale. It stays until the test ends.
    ScopedPosixTimeLocale locale;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_label);
        const ETScalarFnResult result = c.m_isDay
                                            ? RunName<ETDayNameFn>(&c.m_value, c.m_resultType, c.m_window)
                                            : RunName<ETMonthNameFn>(&c.m_value, c.m_resultType, c.m_window);
        ASSERT_FALSE(result.m_isNull);
        EXPECT_EQ(c.m_expected, result.Text());
        EXPECT_TRUE(result.m_windowsOk);
        // The windowed rows use names longer than their window, for example the 9 letters of
        // "Wednesday" in windows of 3, so a single call cannot deliver them.
        if (c.m_window > 0)
        {
            // More than one part, each but the last answered true.
            EXPECT_LT(1, result.m_calls);
        }
        else
        {
            EXPECT_EQ(1, result.m_calls);
        }
    }
}

// One node is evaluated three times while its argument changes, as happens when a query walks over
// rows.
TEST(ETDatePartFnTest, OneNodeGivesEachRowItsOwnName)
{
    // The scratch fields of one node are overwritten row after row.
    ScopedPosixTimeLocale locale;
    // The callback below captures this variable by reference, so each assignment to it changes
    // what the next read of the argument delivers.
    ZOVTimestamp value = Ts(2024, 1, 1);
    ETScalarFnCall call;
    call.Custom(SQL_TYPE_TIMESTAMP,
                [&value](ETDataRequest& io_request)
                {
                    *static_cast<ZOVTimestamp*>(io_request.GetSqlData()->GetBuffer()) = value;
                    // False says that no further part of the argument is left to fetch.
                    return false;
                });
    SharedPtr<ETValueExpr> node(new ETDayNameFn(call.Types(), call.TakeArguments()));
    EXPECT_EQ("Monday", ETScalarFnCall::Read(node.Get(), MakeScalarTestType(SQL_VARCHAR)).Text());
    value = Ts(2024, 1, 6);
    EXPECT_EQ("Saturday", ETScalarFnCall::ReadOpen(node.Get(), MakeScalarTestType(SQL_VARCHAR)).Text());
    // "Tuesday" is one letter shorter than the "Saturday" before it, so a leftover tail in a
    // reused buffer would show as "Tuesdayy".
    value = Ts(2024, 1, 2);
    EXPECT_EQ("Tuesday", ETScalarFnCall::ReadOpen(node.Get(), MakeScalarTestType(SQL_VARCHAR)).Text());
}

} // namespace ETDatePartFnTestDetail
