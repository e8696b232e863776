// The value of an SQL TIMESTAMP: a date (as ZOVDate) and a time of day with nanoseconds, with the
// text form [-]YYYY-MM-DD[ HH:MM:SS[.fffffffff]], validation, ordering and day arithmetic. Its
// parser also reads a time alone (on today's local date), for the character-to-time conversions.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVTIMESTAMP_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVTIMESTAMP_H

#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{

class ZOVTimestamp
{
public:
    // 1900-01-01 00:00:00, fraction 0.
    ZOVTimestamp();

    // Throws "InvalidDatetimeValue" for a timestamp that is not valid.
    ZOVTimestamp(int16_t in_year, uint16_t in_month, uint16_t in_day, uint16_t in_hour, uint16_t in_minute,
                 uint16_t in_second, uint32_t in_fraction);

    // Start from 1900-01-01 00:00:00 and parse; with in_throwOnError a timestamp that is not
    // valid throws "InvalidTimestampValue" with the caller's text.
    ZOVTimestamp(const varav_wstring& in_text, bool in_throwOnError);
    ZOVTimestamp(const char* in_text, uint32_t in_length, bool in_throwOnError);
    ZOVTimestamp(const std::string& in_text, bool in_throwOnError);
    ZOVTimestamp(const char* in_text, bool in_throwOnError);

    // The parser: a date alone keeps the time of day held before; a time alone takes today's
    // local date. Fields are stored without range checks; a failure without in_throwOnError
    // leaves the invalid marker.
    void Set(const char* in_text, uint32_t in_length, bool in_throwOnError);
    void Set(const varav_wstring& in_text, bool in_throwOnError);
    void Set(const std::string& in_text, bool in_throwOnError);
    void Set(const char* in_text, bool in_throwOnError);

    // Reads a text known to be a complete date and time, at fixed positions, without any check.
    void UncheckedSet(const char* in_text, uint32_t in_length);

    static bool Validate(const ZOVTimestamp& in_timestamp);
    bool IsValid() const;

    // Bytes ToCharArray needs for a precision: precision + 23, or 32 above 9.
    static uint32_t GetBufferLength(uint16_t in_precision);

    // The text form with the fraction cut to in_precision digits, NUL-terminated.
    void ToCharArray(char* out_buffer, uint16_t in_precision) const;
    char* ToCharArray(uint16_t in_precision) const;
    std::string ToString(uint16_t in_precision) const;

    bool operator==(const ZOVTimestamp& in_other) const;
    bool operator!=(const ZOVTimestamp& in_other) const;
    bool operator<(const ZOVTimestamp& in_other) const;
    bool operator>(const ZOVTimestamp& in_other) const;
    bool operator<=(const ZOVTimestamp& in_other) const;
    bool operator>=(const ZOVTimestamp& in_other) const;

    // Moves the date by whole days and keeps the time of day: "InvalidDatetimeValue" for an
    // invalid date part, the date's errors for a result outside the valid dates.
    ZOVTimestamp operator+(int64_t in_days) const;
    ZOVTimestamp operator-(int64_t in_days) const;

    // Difference of the two dates in days; the times of day play no part.
    double operator-(const ZOVTimestamp& in_other) const;

    // Negates the year in place; throws "InvalidTimestampValue" when the result is not valid.
    ZOVTimestamp& operator-();

    int16_t year;
    uint16_t month;
    uint16_t day;
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint32_t fraction;

private:
    void SetToInvalidValue();
};

} // namespace Support
} // namespace Varav

#endif
