// Converts between a timestamp read as UTC and text in a date-time pattern in one of a fixed
// set of fixed-offset time zones: formats a UTC timestamp as the local text of a zone, and
// parses text (UTC unless the pattern carries a zone) back into a UTC timestamp. Years before
// year 1 are numbered as the timestamp type numbers them: -1 is the year before year 1.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_TIMESTAMPTZCONVERTER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_TIMESTAMPTZCONVERTER_H

#include "Support/AutoPtr.h"
#include "Support/varav_wstring.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

class ILogger;
class ZOVTimestamp;

// Fixed-offset zones without daylight saving. 10 names no zone and is refused like a value
// above TZ_GMT_PLUS_14_00.
enum Timezone : int32_t
{
    TZ_GMT_MINUS_12_00 = 0,
    TZ_GMT_MINUS_11_00 = 1,
    TZ_GMT_MINUS_10_00 = 2,
    TZ_GMT_MINUS_9_30 = 3,
    TZ_GMT_MINUS_9_00 = 4,
    TZ_GMT_MINUS_8_00 = 5,
    TZ_GMT_MINUS_7_00 = 6,
    TZ_GMT_MINUS_6_00 = 7,
    TZ_GMT_MINUS_5_00 = 8,
    TZ_GMT_MINUS_4_30 = 9,
    TZ_NONE = 10,
    TZ_GMT_MINUS_3_30 = 11,
    TZ_GMT_MINUS_3_00 = 12,
    TZ_GMT_MINUS_2_00 = 13,
    TZ_GMT_MINUS_1_00 = 14,
    TZ_GMT = 15,
    TZ_GMT_PLUS_1_00 = 16,
    TZ_GMT_PLUS_2_00 = 17,
    TZ_GMT_PLUS_3_00 = 18,
    TZ_GMT_PLUS_3_30 = 19,
    TZ_GMT_PLUS_4_00 = 20,
    TZ_GMT_PLUS_4_30 = 21,
    TZ_GMT_PLUS_5_00 = 22,
    TZ_GMT_PLUS_5_30 = 23,
    TZ_GMT_PLUS_5_45 = 24,
    TZ_GMT_PLUS_6_00 = 25,
    TZ_GMT_PLUS_6_30 = 26,
    TZ_GMT_PLUS_7_00 = 27,
    TZ_GMT_PLUS_8_00 = 28,
    TZ_GMT_PLUS_8_30 = 29,
    TZ_GMT_PLUS_8_45 = 30,
    TZ_GMT_PLUS_9_00 = 31,
    TZ_GMT_PLUS_9_30 = 32,
    TZ_GMT_PLUS_10_00 = 33,
    TZ_GMT_PLUS_10_30 = 34,
    TZ_GMT_PLUS_11_00 = 35,
    TZ_GMT_PLUS_12_00 = 36,
    TZ_GMT_PLUS_12_45 = 37,
    TZ_GMT_PLUS_13_00 = 38,
    TZ_GMT_PLUS_14_00 = 39
};

class TimestampTzConverter
{
public:
    // Copies the pattern (an ICU date-time pattern) and builds the GMT formatter at once, so a
    // pattern ICU refuses throws "DataConvAlgorithmError" here. The logger may be null; when
    // given, the creator keeps it alive longer than the converter.
    TimestampTzConverter(const varav_wstring& in_pattern, ILogger* in_logger);

    ~TimestampTzConverter();

    // The UTC timestamp as local text of the zone, to the millisecond (finer digits are
    // dropped). Throws "InvalidTimezone" for TZ_NONE or a value outside the enumeration.
    varav_wstring ConvertTimestampToString(const ZOVTimestamp& in_timestamp, Timezone in_zone) const;

    // The UTC timestamp of the text. Fields the pattern does not cover are zero. Text that
    // does not match the pattern throws SupportException "InvalidDatetimeFormat" (22007); a
    // parsed instant that makes no valid timestamp throws "InvalidDatetimeValue".
    ZOVTimestamp ConvertStringToUTCTimestamp(const varav_wstring& in_text) const;

    TimestampTzConverter(const TimestampTzConverter&) = delete;
    TimestampTzConverter& operator=(const TimestampTzConverter&) = delete;

private:
    struct State;

    varav_wstring m_pattern;
    ILogger* m_logger;
    // The conversions are const but fill the formatter cache and reuse the scratch calendar,
    // so a converter serves one thread at a time.
    AutoPtr<State> m_state;
};

} // namespace Support
} // namespace Varav

#endif
