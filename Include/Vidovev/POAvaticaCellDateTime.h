// A server's cell in a DATE, TIME or TIMESTAMP column, shared by the protobuf and JSON result
// sets: a count (days, or milliseconds since 1970-01-01 00:00:00) as the server's calendar
// counts it, or text as a server writes a value it does not count (a TIMESTAMP WITH TIME ZONE,
// say), read as written: the day and the time of day of the text, never moved by its offset
// from UTC, which names the zone the value is written in. Either way a day before 1582-10-15
// takes its date in the Julian calendar, as the server's database holds it.
#ifndef VARAV_VIDOVEV_POAVATICACELLDATETIME_H
#define VARAV_VIDOVEV_POAVATICACELLDATETIME_H

#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include <cstddef>
#include <cstdint>

namespace Varav
{
namespace Support
{
class SqlData;
} // namespace Support

namespace Vidovev
{

class POAvaticaCellDateTime
{
public:
    // The counts of 0001-01-01 (in the Julian calendar, as the server counts it) and of
    // 9999-12-31 23:59:59.999: the dates and times the driver's values hold.
    static constexpr int64_t FIRST_DAY = -719164;
    static constexpr int64_t LAST_DAY = 2932896;
    static constexpr int64_t FIRST_MS = FIRST_DAY * 86400000LL;
    static constexpr int64_t LAST_MS = 253402300799999LL;

    // What a text holds for a column.
    enum TextOutcome
    {
        TEXT_VALUE,         // a date or time the column holds
        TEXT_NOT_DATE_TIME, // no date or time of the column's kind (22018)
        TEXT_INVALID,       // of the form, but no date or time (a 13th month, a 25th hour: 22007)
        TEXT_OUT_OF_RANGE   // a date outside the years 1 to 9999 (22008)
    };

    // Reads the text of a date, a time or both, each field of fixed width as ISO 8601 and JDBC
    // write them: [+|-]YYYY-MM-DD (4 to 9 digits of year), HH:MM[:SS[.fraction of 1 to 9
    // digits]], a date and a time apart by 'T' or a blank, and after a time an offset from UTC
    // ("Z", +HH, +HH:MM, +HHMM or +HH:MM:SS, at most 18 hours), which names the zone and is not
    // applied. A DATE or TIMESTAMP column (in_sqlType, of either ODBC version) needs the date, a
    // TIME column the time; each takes the fields it holds, and a date alone is at midnight. The
    // text's date is of the proleptic Gregorian calendar, as ISO 8601 counts: before 1582-10-15
    // the same day is given its Julian date (1000-01-06 is 1000-01-01), and the years 1 to 9999
    // are those of the dates given. out_value holds the fields read when the outcome is
    // TEXT_VALUE.
    static TextOutcome ReadText(int16_t in_sqlType, const char* in_text, size_t in_length,
                                Support::ZOVTimestamp& out_value);

    // Stores the text's value into the column's value (a ZOVDate, ZOVTime or ZOVTimestamp),
    // or raises for the outcome: "PODateTimeTextUnreadable" (22018), "PODateTimeTextInvalid"
    // (22007) and "PODateTimeValueOutOfRange" (22008), naming the column (counted from 0 here,
    // from 1 in the message); a message quotes the text only once it has the form of a date or
    // time, which holds no character but digits, signs, separators and 'T' and 'Z'.
    static void StoreText(Support::SqlData& io_data, int16_t in_sqlType, const char* in_text,
                          size_t in_length, uint16_t in_column);

    // The digits of a second's fraction a TIME or TIMESTAMP column holds: three where the server
    // counts its values in milliseconds, the scale the signature declares (0 to 9) where it sends
    // them as text (in_isText: the signature's representation STRING).
    static int16_t FractionDigits(bool in_isText, int32_t in_scale);

    // Stores a count (days for a DATE column, milliseconds for TIME and TIMESTAMP, of which a
    // TIME takes the time of day) into the column's value; one outside FIRST_DAY to LAST_DAY or
    // FIRST_MS to LAST_MS raises "PODateTimeValueOutOfRange" (22008), never wraps.
    static void StoreCount(Support::SqlData& io_data, int16_t in_sqlType, int64_t in_count,
                           uint16_t in_column);
};

} // namespace Vidovev
} // namespace Varav

#endif
