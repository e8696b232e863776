// Conversions between the Avatica wire counts (days since 1970-01-01, milliseconds since
// 1970-01-01 00:00:00 UTC) and the date and time value types, no time zone, each way as the
// server counts: the counts of its results as Java's calendar counts them, in the Julian
// calendar before 1582-10-15 (1000-01-01 is day -354280), and the counts it reads from
// parameters in the calendar of its generation: the proleptic Gregorian calendar
// (1000-01-01 is day -354285), or Java's for the oldest servers. Also lower-case hex encoding.
#ifndef VARAV_DRIVERSUPPORT_DSCONVERSIONUTILS_H
#define VARAV_DRIVERSUPPORT_DSCONVERSIONUTILS_H

#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace DriverSupport
{

class DSConversionUtils
{
public:
    // The calendar of a count before 1582-10-15; from then on both are the Gregorian calendar.
    enum Calendar
    {
        PROLEPTIC_GREGORIAN, // the Gregorian calendar on and on back
        JAVA_CALENDAR        // the Julian calendar before it, as java.util.GregorianCalendar
    };

    // A count of a result: in the Julian calendar before 1582-10-15.
    static void ConvertDaysToDate(int64_t in_days, Support::ZOVDate& out_date);

    // The count of a parameter, in the calendar the server reads it in. False (output
    // untouched) for a negative year.
    static bool ConvertDateToDays(const Support::ZOVDate& in_date, int64_t& out_days,
                                  Calendar in_calendar = PROLEPTIC_GREGORIAN);

    // The count of a parameter, in the calendar the server reads it in. False (output
    // untouched) for a negative year; the fraction is cut to milliseconds.
    static bool ConvertTimestampToMsManually(const Support::ZOVTimestamp& in_timestamp, int64_t& out_ms,
                                             Calendar in_calendar = PROLEPTIC_GREGORIAN);

    // Milliseconds since midnight; an invalid time throws the timestamp's error.
    static bool ConvertTimeToMsManually(const Support::ZOVTime& in_time, int64_t& out_ms);

    // Through the text form, proleptic Gregorian; false when it does not parse.
    static bool ConvertTimestampToMs(const Support::ZOVTimestamp& in_timestamp, int64_t& out_ms);

    // A count of a result: in the Julian calendar before 1582-10-15.
    static void ConvertMsToTimestamp(int64_t in_ms, Support::ZOVTimestamp& out_timestamp);

    // Two lower-case digits per byte, high half first; an empty input leaves out_hex alone.
    static void EncodeToHex(const std::string& in_bytes, std::string& out_hex);
};

} // namespace DriverSupport
} // namespace Varav

#endif
