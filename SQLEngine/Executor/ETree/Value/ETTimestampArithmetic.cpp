/*
 * Moves a timestamp in place by months or by an exact duration. The interval overloads and unit
 * helpers reduce their input to one of two cores: AddMonths, which counts months and shortens the
 * day to fit, and AddDuration, which carries nanoseconds into seconds, seconds into days, and
 * hands the day number to SetDate. Both cores reject an invalid timestamp first and make their
 * range checks before writing a field, so an overflow leaves the timestamp as it was. Overflow is
 * signalled by a SupportException whose key ETTimestampAddFn looks for.
 */
#include "SQLEngine/Executor/ETree/Value/ETTimestampArithmetic.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Value/ETIntervalPrecision.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVDayHourInterval.h"
#include "Support/TypedDataWrapper/ZOVDayMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVDaySecondInterval.h"
#include "Support/TypedDataWrapper/ZOVHourMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVHourSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/TypedDataWrapper/ZOVYearMonthInterval.h"

#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

// Rounds towards minus infinity, where C++ division rounds towards zero. For -1 and 24 the plain
// quotient is 0 with remainder -1; the signs differ, so the result is -1. The divisor must not be
// zero.
int64_t ETTimestampArithmetic::FloorDivide(int64_t in_value, int64_t in_divisor)
{
    int64_t quotient = in_value / in_divisor;
    if ((0 != (in_value % in_divisor)) && ((in_value < 0) != (in_divisor < 0)))
    {
        --quotient;
    }
    return quotient;
}

// Pairs with FloorDivide: the result is zero or has the sign of the divisor. For -1 and 24 it is
// 23, so quotient -1 and rest 23 again make -1.
int64_t ETTimestampArithmetic::FloorModulo(int64_t in_value, int64_t in_divisor)
{
    // Never formed as value - quotient * divisor, which leaves 64 bits near their ends.
    const int64_t remainder = in_value % in_divisor;
    return ((0 != remainder) && ((remainder < 0) != (in_divisor < 0))) ? remainder + in_divisor : remainder;
}

void ETTimestampArithmetic::CheckValid(const ZOVTimestamp& in_timestamp)
{
    if (!in_timestamp.IsValid())
    {
        throw SupportException(SupportError(SI_ERR_INVALID_DATETIME_VALUE));
    }
}

// ETTimestampAddFn::MoveDayTime recognises this error by its message key to turn it into a year
// error, so another key here would bypass that translation.
void ETTimestampArithmetic::ThrowOverflow()
{
    throw SupportException(SupportError(SI_ERR_DATETIME_FIELD_OVERFLOW));
}

// Replaces year, month and day only; the time of day is left to the caller. The day number must be
// on the scale of ZOVDate::GetDayNumber.
void ETTimestampArithmetic::SetDate(ZOVTimestamp& io_timestamp, int64_t in_dayNumber)
{
    // Both limits are computed once, on the first call, and are themselves allowed dates.
    static const int64_t s_first = ZOVDate(static_cast<int16_t>(MIN_YEAR), 1, 1).GetDayNumber();
    static const int64_t s_last = ZOVDate(static_cast<int16_t>(MAX_YEAR), 12, 31).GetDayNumber();
    if ((in_dayNumber < s_first) || (s_last < in_dayNumber))
    {
        ThrowOverflow();
    }
    // Days to the proleptic Gregorian date, in 400-year eras starting on March 1.
    const int64_t z = in_dayNumber - DAYS_1899_12_30_TO_1970_01_01 + 719468;
    // This division truncates, so it finds the right era only while z is not negative; the lower
    // limit above has to guarantee that.
    const int64_t era = z / 146097;
    const int64_t dayOfEra = z - era * 146097;
    // Takes out the leap days before dividing by 365. The last term matters only on the final day
    // of an era: for 146096 the sum is 145999 and the year 399, whereas without it 146000 / 365
    // would give 400.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, which puts the leap day at the very end of the year. The 153
    // is the length of five months from March to July, a pattern that repeats from August.
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int64_t month = (shiftedMonth < 10) ? shiftedMonth + 3 : shiftedMonth - 9;
    // January and February close the March-based year but belong to the next calendar year.
    const int64_t year = yearOfEra + era * 400 + ((month <= 2) ? 1 : 0);
    io_timestamp.year = static_cast<int16_t>(year);
    io_timestamp.month = static_cast<uint16_t>(month);
    io_timestamp.day = static_cast<uint16_t>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
}

// Keeps the time of day and the day of month, except that a day past the end of the new month
// becomes its last day. January 31, 2023 plus 1 month: total is 2023 * 12 + 0 + 1 = 24277, newYear
// 2023, month 2, and day 31 becomes 28. Moving back one month then gives January 28, so the move
// is not always reversible.
void ETTimestampArithmetic::AddMonths(ZOVTimestamp& io_timestamp, int64_t in_months)
{
    CheckValid(io_timestamp);
    // Bounds the count before it enters the sum below. Comparing with the negated constant, rather
    // than negating in_months, also handles INT64_MIN.
    if ((in_months > MAX_MONTH_SPAN) || (in_months < -MAX_MONTH_SPAN))
    {
        ThrowOverflow();
    }
    // There is no year 0: 1 BC is year 0 of the month count.
    const int64_t year = (io_timestamp.year < 0) ? io_timestamp.year + 1 : io_timestamp.year;
    const int64_t total = year * 12 + (io_timestamp.month - 1) + in_months;
    // Floor division keeps total - newYear * 12 within 0 to 11 even for a negative total, so the
    // month below is 1 to 12.
    const int64_t newYear = FloorDivide(total, 12);
    if ((newYear < MIN_YEAR) || (MAX_YEAR < newYear))
    {
        ThrowOverflow();
    }
    io_timestamp.year = static_cast<int16_t>(newYear);
    io_timestamp.month = static_cast<uint16_t>(total - newYear * 12 + 1);
    const uint16_t lastDay = ZOVDate::GetNumberDays(io_timestamp.year, io_timestamp.month);
    if (io_timestamp.day > lastDay)
    {
        io_timestamp.day = lastDay;
    }
}

// The three amounts may have different signs. Midnight on January 1, 2024 minus 1 nanosecond:
// nanosecondSeconds is -1, nanoseconds 999999999, nanosecondDays -1 and seconds 86399, giving
// December 31, 2023 at 23:59:59.999999999.
void ETTimestampArithmetic::AddDuration(ZOVTimestamp& io_timestamp, int64_t in_days, int64_t in_seconds,
                                        int64_t in_nanoseconds)
{
    CheckValid(io_timestamp);
    // Split each amount into whole days and a non-negative rest before anything is summed.
    const int64_t nanosecondSeconds = FloorDivide(in_nanoseconds, NANOSECONDS_PER_SECOND);
    const int64_t nanoseconds = FloorModulo(in_nanoseconds, NANOSECONDS_PER_SECOND);
    const int64_t nanosecondDays = FloorDivide(nanosecondSeconds, SECONDS_PER_DAY);
    const int64_t secondDays = FloorDivide(in_seconds, SECONDS_PER_DAY);
    const int64_t amounts[3] = {in_days, secondDays, nanosecondDays};
    // Each day amount is bounded on its own so that adding them to the day number cannot overflow.
    // This is only a coarse limit; SetDate makes the exact test on the resulting date.
    for (int64_t amount : amounts)
    {
        if ((amount > MAX_DAY_SPAN) || (amount < -MAX_DAY_SPAN))
        {
            ThrowOverflow();
        }
    }
    int64_t fraction = static_cast<int64_t>(io_timestamp.fraction) + nanoseconds;
    // Both summands are below one second, so at most one second is carried.
    const int64_t fractionCarry = FloorDivide(fraction, NANOSECONDS_PER_SECOND);
    fraction -= fractionCarry * NANOSECONDS_PER_SECOND;
    int64_t seconds = io_timestamp.hour * int64_t(3600) + io_timestamp.minute * int64_t(60) +
                      io_timestamp.second + FloorModulo(in_seconds, SECONDS_PER_DAY) +
                      FloorModulo(nanosecondSeconds, SECONDS_PER_DAY) + fractionCarry;
    const int64_t secondCarry = FloorDivide(seconds, SECONDS_PER_DAY);
    seconds -= secondCarry * SECONDS_PER_DAY;
    const ZOVDate date(io_timestamp.year, io_timestamp.month, io_timestamp.day);
    // Comes before the time fields are written, because SetDate may throw and would otherwise
    // leave a new time on the old date.
    SetDate(io_timestamp, date.GetDayNumber() + in_days + secondDays + nanosecondDays + secondCarry);
    io_timestamp.hour = static_cast<uint16_t>(seconds / 3600);
    io_timestamp.minute = static_cast<uint16_t>((seconds / 60) % 60);
    io_timestamp.second = static_cast<uint16_t>(seconds % 60);
    io_timestamp.fraction = static_cast<uint32_t>(fraction);
}

void ETTimestampArithmetic::AddDays(ZOVTimestamp& io_timestamp, int64_t in_days)
{
    AddDuration(io_timestamp, in_days, 0, 0);
}

void ETTimestampArithmetic::AddHours(ZOVTimestamp& io_timestamp, int64_t in_hours)
{
    // Whole days are split off first because in_hours * 3600 could overflow. For -1 hour this
    // passes -1 day and 23 * 3600 = 82800 seconds.
    const int64_t days = FloorDivide(in_hours, 24);
    AddDuration(io_timestamp, days, FloorModulo(in_hours, 24) * 3600, 0);
}

void ETTimestampArithmetic::AddMinutes(ZOVTimestamp& io_timestamp, int64_t in_minutes)
{
    // Split like the hours: -1 minute becomes -1 day and 1439 * 60 = 86340 seconds.
    const int64_t days = FloorDivide(in_minutes, 1440);
    AddDuration(io_timestamp, days, FloorModulo(in_minutes, 1440) * 60, 0);
}

void ETTimestampArithmetic::AddSeconds(ZOVTimestamp& io_timestamp, int64_t in_seconds)
{
    // Needs no split here, since AddDuration divides the seconds into days before summing.
    AddDuration(io_timestamp, 0, in_seconds, 0);
}

void ETTimestampArithmetic::AddNanoseconds(ZOVTimestamp& io_timestamp, int64_t in_nanoseconds)
{
    AddDuration(io_timestamp, 0, 0, in_nanoseconds);
}

// A fraction of 123456 at precision 6 with result precision 3 is cut to 123 and then becomes
// 123000000. Cutting before the move matters when subtracting: 0.0004 seconds at result precision
// 3 moves nothing instead of borrowing from the second.
int64_t ETTimestampArithmetic::FractionToNanoseconds(uint32_t in_fraction, int16_t in_fromPrecision,
                                                     int16_t in_toPrecision)
{
    // The digits beyond in_toPrecision are dropped first, then the rest counted in nanoseconds.
    const uint64_t kept = ETIntervalPrecision::RescaleFraction(in_fraction, in_fromPrecision, in_toPrecision);
    return static_cast<int64_t>(
        ETIntervalPrecision::RescaleFraction(kept, in_toPrecision, ETIntervalPrecision::MAX_FRACTION_DIGITS));
}

// Takes magnitudes and applies one sign to all of them. Subtracting 1 day 2 hours passes -93600
// seconds, which AddDuration splits into -2 days and 79200 seconds.
void ETTimestampArithmetic::AddDayTime(ZOVTimestamp& io_timestamp, bool in_isNegative, uint64_t in_days,
                                       uint64_t in_hours, uint64_t in_minutes, uint64_t in_seconds,
                                       int64_t in_nanoseconds)
{
    // Interval fields stay below 10^9, so the total stays below 10^14 seconds.
    const int64_t seconds =
        static_cast<int64_t>(in_days * 86400 + in_hours * 3600 + in_minutes * 60 + in_seconds);
    if (in_isNegative)
    {
        AddDuration(io_timestamp, 0, -seconds, -in_nanoseconds);
    }
    else
    {
        AddDuration(io_timestamp, 0, seconds, in_nanoseconds);
    }
}

// The overloads share one parameter list, so a call looks the same for every interval type; those
// without a fraction leave the precisions unnamed.
void ETTimestampArithmetic::AddInterval(ZOVTimestamp& io_timestamp, const ZOVSingleFieldInterval& in_interval,
                                        int16_t in_intervalType, int16_t, int16_t, bool in_subtract)
{
    // The sign flips when exactly one of the two flags is set, so subtracting a negative interval
    // adds it.
    const bool isNegative = (in_interval.isNegative != in_subtract);
    const uint64_t value = in_interval.value;
    switch (in_intervalType)
    {
    case SQL_INTERVAL_YEAR:
    {
        // Years go through months, so February 29 plus one year lands on February 28.
        const int64_t months = static_cast<int64_t>(value * 12);
        AddMonths(io_timestamp, isNegative ? -months : months);
        break;
    }
    case SQL_INTERVAL_MONTH:
        AddMonths(io_timestamp, isNegative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
        break;
    case SQL_INTERVAL_DAY:
        AddDayTime(io_timestamp, isNegative, value, 0, 0, 0, 0);
        break;
    case SQL_INTERVAL_HOUR:
        AddDayTime(io_timestamp, isNegative, 0, value, 0, 0, 0);
        break;
    case SQL_INTERVAL_MINUTE:
        AddDayTime(io_timestamp, isNegative, 0, 0, value, 0, 0);
        break;
    // Types with several fields or with seconds have their own overloads and are refused here.
    default:
        SETHROW_INVALID_ARG();
    }
}

void ETTimestampArithmetic::AddInterval(ZOVTimestamp& io_timestamp, const ZOVYearMonthInterval& in_interval,
                                        int16_t, int16_t, int16_t, bool in_subtract)
{
    // Widened before multiplying, so the product is formed in 64 bits; 1 year 2 months is 14
    // months.
    const int64_t months = static_cast<int64_t>(in_interval.year) * 12 + in_interval.month;
    AddMonths(io_timestamp, (in_interval.isNegative != in_subtract) ? -months : months);
}

void ETTimestampArithmetic::AddInterval(ZOVTimestamp& io_timestamp, const ZOVDayHourInterval& in_interval,
                                        int16_t, int16_t, int16_t, bool in_subtract)
{
    AddDayTime(io_timestamp, in_interval.isNegative != in_subtract, in_interval.day, in_interval.hour, 0, 0,
               0);
}

void ETTimestampArithmetic::AddInterval(ZOVTimestamp& io_timestamp, const ZOVDayMinuteInterval& in_interval,
                                        int16_t, int16_t, int16_t, bool in_subtract)
{
    AddDayTime(io_timestamp, in_interval.isNegative != in_subtract, in_interval.day, in_interval.hour,
               in_interval.minute, 0, 0);
}

void ETTimestampArithmetic::AddInterval(ZOVTimestamp& io_timestamp, const ZOVHourMinuteInterval& in_interval,
                                        int16_t, int16_t, int16_t, bool in_subtract)
{
    // Hours are the leading field here and may exceed 23: 30 hours become 108000 seconds, which
    // AddDuration splits into 1 day and 6 hours.
    AddDayTime(io_timestamp, in_interval.isNegative != in_subtract, 0, in_interval.hour, in_interval.minute,
               0, 0);
}

void ETTimestampArithmetic::AddInterval(ZOVTimestamp& io_timestamp, const ZOVDaySecondInterval& in_interval,
                                        int16_t, int16_t in_intervalPrecision, int16_t in_resultPrecision,
                                        bool in_subtract)
{
    // The fraction is cut to the result precision before it is added, and takes the same sign as
    // the other fields.
    AddDayTime(io_timestamp, in_interval.isNegative != in_subtract, in_interval.day, in_interval.hour,
               in_interval.minute, in_interval.second,
               FractionToNanoseconds(in_interval.fraction, in_intervalPrecision, in_resultPrecision));
}

void ETTimestampArithmetic::AddInterval(ZOVTimestamp& io_timestamp, const ZOVHourSecondInterval& in_interval,
                                        int16_t, int16_t in_intervalPrecision, int16_t in_resultPrecision,
                                        bool in_subtract)
{
    AddDayTime(io_timestamp, in_interval.isNegative != in_subtract, 0, in_interval.hour, in_interval.minute,
               in_interval.second,
               FractionToNanoseconds(in_interval.fraction, in_intervalPrecision, in_resultPrecision));
}

void ETTimestampArithmetic::AddInterval(ZOVTimestamp& io_timestamp,
                                        const ZOVMinuteSecondInterval& in_interval, int16_t,
                                        int16_t in_intervalPrecision, int16_t in_resultPrecision,
                                        bool in_subtract)
{
    AddDayTime(io_timestamp, in_interval.isNegative != in_subtract, 0, 0, in_interval.minute,
               in_interval.second,
               FractionToNanoseconds(in_interval.fraction, in_intervalPrecision, in_resultPrecision));
}

void ETTimestampArithmetic::AddInterval(ZOVTimestamp& io_timestamp, const ZOVSecondInterval& in_interval,
                                        int16_t, int16_t in_intervalPrecision, int16_t in_resultPrecision,
                                        bool in_subtract)
{
    // Large second counts need no carrying here; AddDuration turns 90 seconds into a minute and a
    // half when it rebuilds the time fields.
    AddDayTime(io_timestamp, in_interval.isNegative != in_subtract, 0, 0, 0, in_interval.second,
               FractionToNanoseconds(in_interval.fraction, in_intervalPrecision, in_resultPrecision));
}

} // namespace SQLEngine
} // namespace Varav
