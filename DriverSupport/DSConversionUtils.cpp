/*
 * Converts between date and time structures and counts of days or milliseconds since 1970-01-01,
 * and encodes bytes as hex. Counts turned into dates use the Gregorian calendar from 1582-10-15 on
 * and the Julian calendar before it. In the other direction the caller's Calendar argument decides
 * how early dates are counted, so an early date makes the round trip unchanged only with
 * JAVA_CALENDAR. Fractions are held in nanoseconds, while the counts stop at milliseconds.
 */
#include "DriverSupport/DSConversionUtils.h"

#include <cstring>
#include <ctime>

using Varav::Support::ZOVDate;
using Varav::Support::ZOVTime;
using Varav::Support::ZOVTimestamp;

namespace Varav
{
namespace DriverSupport
{

namespace
{

// Days of the year that precede each month, indexed by leap year and then by month minus one:
// March of a leap year starts after 60 days.
const uint16_t MONTHLY_CUMULATIVE_DAYS[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

const char HEX_TABLE[] = "0123456789abcdef";

// Rounds towards minus infinity, where C++ division rounds towards zero. Times before 1970 depend
// on it: -1 divided by 1000 gives -1 here, not 0, which leaves a remainder of 999 rather than -1.
int64_t FloorDiv(int64_t in_value, int64_t in_divisor)
{
    const int64_t quotient = in_value / in_divisor;
    return ((in_value % in_divisor != 0) && ((in_value < 0) != (in_divisor < 0))) ? quotient - 1 : quotient;
}

bool IsLeap(int64_t in_year)
{
    return (0 == in_year % 400) || ((0 == in_year % 4) && (0 != in_year % 100));
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar with a non-negative year;
// the month must be 1 to 12.
int64_t DaysFromCivil(int64_t in_year, uint16_t in_month, uint16_t in_day)
{
    const int leap = IsLeap(in_year) ? 1 : 0;
    // A month outside 1 to 12 is counted as January, which keeps the table index in bounds.
    const uint16_t month = ((in_month >= 1) && (in_month <= 12)) ? in_month : 1;
    // The quotients count leap days up to and including in_year; leap is taken off again because
    // the table already holds this year's own. For 1970-01-01 that is 1 - 719528 + 719050 + 0 +
    // (492 + 4 - 19 - 0) = 0.
    return static_cast<int64_t>(in_day) - 719528 + in_year * 365 + MONTHLY_CUMULATIVE_DAYS[leap][month - 1] +
           (in_year / 4 + in_year / 400 - in_year / 100 - leap);
}

void GregorianFromDays(int64_t in_days, int64_t& out_year, uint16_t& out_month, uint16_t& out_day)
{
    // Years are counted from 1 March, which puts the leap day at the end of the year, and in eras
    // of 400 years or 146,097 days. Day 0 gives z 719468, era 4, doe 135080, yoe 369, doy 306 and
    // mp 10, hence day 1, month 1 and year 369 + 1600 + 1 = 1970.
    const int64_t z = in_days + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    out_day = static_cast<uint16_t>(doy - (153 * mp + 2) / 5 + 1);
    out_month = static_cast<uint16_t>((mp < 10) ? mp + 3 : mp - 9);
    out_year = yoe + era * 400 + ((out_month <= 2) ? 1 : 0);
}

// The Julian calendar counted the same way: years of March to February, in cycles of four years
// (1,461 days) whose last day is the leap day. Its 0000-03-01 is day -719470.
const int64_t JULIAN_MARCH_OF_YEAR_0 = -719470;

int64_t DaysFromJulian(int64_t in_year, uint16_t in_month, uint16_t in_day)
{
    const uint16_t month = ((in_month >= 1) && (in_month <= 12)) ? in_month : 1;
    // January and February belong to the year that began the March before. For year 0 this gives
    // -1, which FloorDiv places in cycle -1 as its year 3.
    const int64_t year = (month <= 2) ? in_year - 1 : in_year;
    const int64_t cycle = FloorDiv(year, 4);
    const int64_t yearOfCycle = year - cycle * 4;
    const int64_t monthFromMarch = (month + 9) % 12;
    // The quotient is the number of days before the month, counted from March: 0 for March, 31 for
    // April, 61 for May. For 1582-10-04 dayOfYear is 214 + 4 - 1 = 217, and the result is 577095 +
    // 730 + 217 - 719470 = -141428, the day before the cutover.
    const int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + in_day - 1;
    return cycle * 1461 + yearOfCycle * 365 + dayOfYear + JULIAN_MARCH_OF_YEAR_0;
}

void JulianFromDays(int64_t in_days, int64_t& out_year, uint16_t& out_month, uint16_t& out_day)
{
    const int64_t z = in_days - JULIAN_MARCH_OF_YEAR_0;
    const int64_t cycle = FloorDiv(z, 1461);
    const int64_t dayOfCycle = z - cycle * 1461;
    // The correction is 1 only on day 1460, the leap day that closes the cycle; without it that
    // day would fall into a fifth year instead of year 3.
    const int64_t yearOfCycle = (dayOfCycle - dayOfCycle / 1460) / 365;
    const int64_t dayOfYear = dayOfCycle - 365 * yearOfCycle;
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    out_day = static_cast<uint16_t>(dayOfYear - (153 * mp + 2) / 5 + 1);
    out_month = static_cast<uint16_t>((mp < 10) ? mp + 3 : mp - 9);
    out_year = yearOfCycle + cycle * 4 + ((out_month <= 2) ? 1 : 0);
}

// The first day of the Gregorian calendar, 1582-10-15: the server counts the days of its
// results as Java's calendar does (and Avatica's own clients read them back the same way), in
// the Julian calendar before it, where 1582-10-04 is the day before.
const int64_t GREGORIAN_CUTOVER_DAY = -141427;

void CivilFromDays(int64_t in_days, int64_t& out_year, uint16_t& out_month, uint16_t& out_day)
{
    if (in_days >= GREGORIAN_CUTOVER_DAY)
    {
        GregorianFromDays(in_days, out_year, out_month, out_day);
    }
    else
    {
        JulianFromDays(in_days, out_year, out_month, out_day);
    }
}

// The count of a date in the calendar: a date before 1582-10-15 in the Julian calendar when the
// calendar is Java's (a date of the ten days the Julian calendar skipped, 1582-10-05 to
// 1582-10-14, too, as a lenient Java calendar counts it: it lands on 1582-10-15 to 1582-10-24).
int64_t DaysIn(DSConversionUtils::Calendar in_calendar, int64_t in_year, uint16_t in_month, uint16_t in_day)
{
    // The day is compared as given, so 1582-10-05 takes the Julian branch and comes out as
    // -141427, the same count as 1582-10-15.
    const bool isGregorian =
        (in_year > 1582) || ((1582 == in_year) && ((in_month > 10) || ((10 == in_month) && (in_day >= 15))));
    return ((DSConversionUtils::JAVA_CALENDAR == in_calendar) && !isGregorian)
               ? DaysFromJulian(in_year, in_month, in_day)
               : DaysFromCivil(in_year, in_month, in_day);
}

int64_t TimestampMs(DSConversionUtils::Calendar in_calendar, int64_t in_year, uint16_t in_month,
                    uint16_t in_day, uint16_t in_hour, uint16_t in_minute, uint16_t in_second,
                    uint32_t in_fraction)
{
    const int64_t days = DaysIn(in_calendar, in_year, in_month, in_day);
    // The day count is 64 bits wide, which carries the whole sum in 64 bits. The fraction is cut
    // to whole milliseconds, not rounded: 1999999 ns adds 1 ms.
    return (days * 86400 + in_hour * 3600 + in_minute * 60 + in_second) * 1000 + in_fraction / 1000000;
}

} // namespace

void DSConversionUtils::ConvertDaysToDate(int64_t in_days, ZOVDate& out_date)
{
    int64_t year = 0;
    CivilFromDays(in_days, year, out_date.month, out_date.day);
    out_date.year = static_cast<int16_t>(year);
}

bool DSConversionUtils::ConvertDateToDays(const ZOVDate& in_date, int64_t& out_days, Calendar in_calendar)
{
    // Negative years are refused and out_days stays untouched, since DaysFromCivil holds only from
    // year 0 on.
    if (in_date.year < 0)
    {
        return false;
    }
    out_days = DaysIn(in_calendar, in_date.year, in_date.month, in_date.day);
    return true;
}

bool DSConversionUtils::ConvertTimestampToMsManually(const ZOVTimestamp& in_timestamp, int64_t& out_ms,
                                                     Calendar in_calendar)
{
    if (in_timestamp.year < 0)
    {
        return false;
    }
    out_ms = TimestampMs(in_calendar, in_timestamp.year, in_timestamp.month, in_timestamp.day,
                         in_timestamp.hour, in_timestamp.minute, in_timestamp.second, in_timestamp.fraction);
    return true;
}

bool DSConversionUtils::ConvertTimeToMsManually(const ZOVTime& in_time, int64_t& out_ms)
{
    // 1970-01-01 is day 0, so the result is just the milliseconds since midnight: 01:02:03 gives
    // 3723000.
    const ZOVTimestamp timestamp(1970, 1, 1, in_time.hour, in_time.minute, in_time.second, in_time.fraction);
    return ConvertTimestampToMsManually(timestamp, out_ms);
}

bool DSConversionUtils::ConvertTimestampToMs(const ZOVTimestamp& in_timestamp, int64_t& out_ms)
{
    const std::string text = in_timestamp.ToString(9);
    struct tm fields;
    memset(&fields, 0, sizeof(fields));
    // Parsing stops after the seconds, so the fraction is taken from the structure below. Unlike
    // the manual conversion, this one fails on a month outside 1 to 12, and it counts early dates
    // in the Gregorian calendar throughout.
    if (nullptr == strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &fields))
    {
        return false;
    }
    out_ms = TimestampMs(PROLEPTIC_GREGORIAN, static_cast<int64_t>(fields.tm_year) + 1900,
                         static_cast<uint16_t>(fields.tm_mon + 1), static_cast<uint16_t>(fields.tm_mday),
                         static_cast<uint16_t>(fields.tm_hour), static_cast<uint16_t>(fields.tm_min),
                         static_cast<uint16_t>(fields.tm_sec), in_timestamp.fraction);
    return true;
}

void DSConversionUtils::ConvertMsToTimestamp(int64_t in_ms, ZOVTimestamp& out_timestamp)
{
    // Flooring at both steps keeps the fraction and the second of the day non-negative. For -1 ms,
    // seconds is -1, the fraction 999000000, days -1 and secondOfDay 86399: 1969-12-31
    // 23:59:59.999.
    const int64_t seconds = FloorDiv(in_ms, 1000);
    out_timestamp.fraction = static_cast<uint32_t>((in_ms - seconds * 1000) * 1000000);
    const int64_t days = FloorDiv(seconds, 86400);
    const int64_t secondOfDay = seconds - days * 86400;
    int64_t year = 0;
    CivilFromDays(days, year, out_timestamp.month, out_timestamp.day);
    out_timestamp.year = static_cast<int16_t>(year);
    out_timestamp.hour = static_cast<uint16_t>(secondOfDay / 3600);
    out_timestamp.minute = static_cast<uint16_t>((secondOfDay % 3600) / 60);
    out_timestamp.second = static_cast<uint16_t>(secondOfDay % 60);
}

void DSConversionUtils::EncodeToHex(const std::string& in_bytes, std::string& out_hex)
{
    if (in_bytes.empty())
    {
        return;
    }
    out_hex.resize(in_bytes.size() * 2);
    for (size_t i = 0; i < in_bytes.size(); ++i)
    {
        // Without the unsigned cast, a byte of 0x80 or above could give a negative table index.
        // The high half comes first: 47 is 2 * 16 + 15, written "2f".
        const uint8_t byte = static_cast<uint8_t>(in_bytes[i]);
        out_hex[2 * i] = HEX_TABLE[byte / 16];
        out_hex[2 * i + 1] = HEX_TABLE[byte % 16];
    }
}

} // namespace DriverSupport
} // namespace Varav
