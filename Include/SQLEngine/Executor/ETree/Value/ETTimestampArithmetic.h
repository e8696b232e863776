// The calendar steps of timestamp arithmetic, shared by the arithmetic nodes and the date-time
// scalar functions: whole months with the day kept within the new month, and days, seconds and
// nanoseconds with their carries. A result must fall in the years 1 to 9999; anything else
// raises "DatetimeFieldOverflow" (22008), and a timestamp that is not valid to begin with
// raises "InvalidDatetimeValue".
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETTIMESTAMPARITHMETIC_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETTIMESTAMPARITHMETIC_H

#include <cstdint>

namespace Varav
{
namespace Support
{
class ZOVDayHourInterval;
class ZOVDayMinuteInterval;
class ZOVDaySecondInterval;
class ZOVHourMinuteInterval;
class ZOVHourSecondInterval;
class ZOVMinuteSecondInterval;
class ZOVSecondInterval;
class ZOVSingleFieldInterval;
class ZOVTimestamp;
class ZOVYearMonthInterval;
} // namespace Support

namespace SQLEngine
{

class ETTimestampArithmetic
{
public:
    // Moves by whole months (a year is 12); a day past the end of the new month becomes the
    // month's last day (January 31 plus one month is February 28 or 29). The time is kept.
    static void AddMonths(Support::ZOVTimestamp& io_timestamp, int64_t in_months);

    // Moves by days, seconds and nanoseconds, each of either sign: the nanoseconds carry into
    // the seconds, the seconds into the days, the days across months and years.
    static void AddDuration(Support::ZOVTimestamp& io_timestamp, int64_t in_days, int64_t in_seconds,
                            int64_t in_nanoseconds);

    static void AddDays(Support::ZOVTimestamp& io_timestamp, int64_t in_days);
    static void AddHours(Support::ZOVTimestamp& io_timestamp, int64_t in_hours);
    static void AddMinutes(Support::ZOVTimestamp& io_timestamp, int64_t in_minutes);
    static void AddSeconds(Support::ZOVTimestamp& io_timestamp, int64_t in_seconds);
    static void AddNanoseconds(Support::ZOVTimestamp& io_timestamp, int64_t in_nanoseconds);

    // Nanoseconds of a fraction counted in units of in_fromPrecision digits, keeping only the
    // first in_toPrecision digits (precisions are taken as 0 to 9). 5 at precision 1 is
    // 500,000,000; 123456 at precision 6 kept to 3 digits is 123,000,000.
    static int64_t FractionToNanoseconds(uint32_t in_fraction, int16_t in_fromPrecision,
                                         int16_t in_toPrecision);

    // Adds an interval value (subtracts it with in_subtract; its own sign counts too). Year-month
    // values move by months, day-time values by a duration. in_intervalType is the interval's SQL
    // type, which names the unit of a single-field value; in_intervalPrecision is the interval's
    // fractional-seconds precision, and the fraction keeps in_resultPrecision digits.
    static void AddInterval(Support::ZOVTimestamp& io_timestamp,
                            const Support::ZOVSingleFieldInterval& in_interval, int16_t in_intervalType,
                            int16_t in_intervalPrecision, int16_t in_resultPrecision, bool in_subtract);
    static void AddInterval(Support::ZOVTimestamp& io_timestamp,
                            const Support::ZOVYearMonthInterval& in_interval, int16_t in_intervalType,
                            int16_t in_intervalPrecision, int16_t in_resultPrecision, bool in_subtract);
    static void AddInterval(Support::ZOVTimestamp& io_timestamp,
                            const Support::ZOVDayHourInterval& in_interval, int16_t in_intervalType,
                            int16_t in_intervalPrecision, int16_t in_resultPrecision, bool in_subtract);
    static void AddInterval(Support::ZOVTimestamp& io_timestamp,
                            const Support::ZOVDayMinuteInterval& in_interval, int16_t in_intervalType,
                            int16_t in_intervalPrecision, int16_t in_resultPrecision, bool in_subtract);
    static void AddInterval(Support::ZOVTimestamp& io_timestamp,
                            const Support::ZOVHourMinuteInterval& in_interval, int16_t in_intervalType,
                            int16_t in_intervalPrecision, int16_t in_resultPrecision, bool in_subtract);
    static void AddInterval(Support::ZOVTimestamp& io_timestamp,
                            const Support::ZOVDaySecondInterval& in_interval, int16_t in_intervalType,
                            int16_t in_intervalPrecision, int16_t in_resultPrecision, bool in_subtract);
    static void AddInterval(Support::ZOVTimestamp& io_timestamp,
                            const Support::ZOVHourSecondInterval& in_interval, int16_t in_intervalType,
                            int16_t in_intervalPrecision, int16_t in_resultPrecision, bool in_subtract);
    static void AddInterval(Support::ZOVTimestamp& io_timestamp,
                            const Support::ZOVMinuteSecondInterval& in_interval, int16_t in_intervalType,
                            int16_t in_intervalPrecision, int16_t in_resultPrecision, bool in_subtract);
    static void AddInterval(Support::ZOVTimestamp& io_timestamp,
                            const Support::ZOVSecondInterval& in_interval, int16_t in_intervalType,
                            int16_t in_intervalPrecision, int16_t in_resultPrecision, bool in_subtract);

    // "DatetimeFieldOverflow" (22008): a result outside the years 1 to 9999.
    [[noreturn]] static void ThrowOverflow();

    ETTimestampArithmetic() = delete;

private:
    static constexpr int64_t NANOSECONDS_PER_SECOND = 1000000000;
    static constexpr int64_t SECONDS_PER_DAY = 86400;
    static constexpr int64_t MIN_YEAR = 1;
    static constexpr int64_t MAX_YEAR = 9999;

    // Any amount of days (or months) beyond these leaves the calendar whatever the start;
    // refusing it first keeps every later sum far inside 64 bits.
    static constexpr int64_t MAX_DAY_SPAN = 8000000;
    static constexpr int64_t MAX_MONTH_SPAN = 300000;

    // ZOVDate counts days from 1899-12-30; the civil conversion counts from 1970-01-01.
    static constexpr int64_t DAYS_1899_12_30_TO_1970_01_01 = 25569;

    // Division rounded toward minus infinity.
    static int64_t FloorDivide(int64_t in_value, int64_t in_divisor);

    // The remainder that goes with FloorDivide: from 0 to in_divisor - 1 for a positive divisor.
    static int64_t FloorModulo(int64_t in_value, int64_t in_divisor);

    static void CheckValid(const Support::ZOVTimestamp& in_timestamp);

    // Sets the date part from a day number of ZOVDate's count, or throws when the date falls
    // outside the years 1 to 9999.
    static void SetDate(Support::ZOVTimestamp& io_timestamp, int64_t in_dayNumber);

    // A duration given as a signed day-time value: days, hours, minutes, seconds and nanoseconds.
    static void AddDayTime(Support::ZOVTimestamp& io_timestamp, bool in_isNegative, uint64_t in_days,
                           uint64_t in_hours, uint64_t in_minutes, uint64_t in_seconds,
                           int64_t in_nanoseconds);
};

} // namespace SQLEngine
} // namespace Varav

#endif
