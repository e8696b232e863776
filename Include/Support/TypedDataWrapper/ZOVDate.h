// The value of an SQL DATE: a signed year without year 0, a month and a day, with the text form
// [-]YYYY-MM-DD, validation, ordering and day arithmetic.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVDATE_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVDATE_H

#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{

class ZOVDate
{
public:
    // 1900-01-01, the value of a fresh date column.
    ZOVDate();

    // Throws "InvalidDatetimeValue" for a date that is not valid.
    ZOVDate(int16_t in_year, uint16_t in_month, uint16_t in_day);

    // Parse the text; with in_throwOnError a date that is not valid throws "InvalidDateValue"
    // with the caller's text, without it the caller asks IsValid.
    ZOVDate(const varav_wstring& in_text, bool in_throwOnError);
    ZOVDate(const char* in_text, uint32_t in_length, bool in_throwOnError);
    ZOVDate(const std::string& in_text, bool in_throwOnError);
    ZOVDate(const char* in_text, bool in_throwOnError);

    // The parser: fields are stored without range checks; a failure without in_throwOnError
    // leaves the invalid marker 32767-65535-65535.
    void Set(const char* in_text, uint32_t in_length, bool in_throwOnError);
    void Set(const varav_wstring& in_text, bool in_throwOnError);
    void Set(const std::string& in_text, bool in_throwOnError);
    void Set(const char* in_text, bool in_throwOnError);

    static bool Validate(int16_t in_year, uint16_t in_month, uint16_t in_day);
    bool IsValid() const;

    // Days of the month in that year (month 1 to 12).
    static uint16_t GetNumberDays(int16_t in_year, uint16_t in_month);

    static bool IsLeapYear(int16_t in_year);

    // [-]YYYY-MM-DD; a field too wide for its positions throws "NumToStrConvFailed".
    std::string ToString() const;

    bool operator==(const ZOVDate& in_other) const;
    bool operator!=(const ZOVDate& in_other) const;
    bool operator<(const ZOVDate& in_other) const;
    bool operator>(const ZOVDate& in_other) const;
    bool operator<=(const ZOVDate& in_other) const;
    bool operator>=(const ZOVDate& in_other) const;

    // Walks by months without validation; a count of 0 or less changes nothing. A walk that
    // would carry the year out of its 16-bit range gives the invalid marker instead.
    ZOVDate AddDays(int64_t in_days) const;
    ZOVDate SubtractDays(int64_t in_days) const;

    // Validated day arithmetic: "InvalidDateValue" for an invalid operand or result, and
    // "DatetimeFieldOverflow" for a result past 9999-12-31 (or too far back to be written).
    ZOVDate operator+(int64_t in_days) const;
    ZOVDate operator-(int64_t in_days) const;

    // Difference in days.
    double operator-(const ZOVDate& in_other) const;

    // Negates the year in place; throws "InvalidDateValue" when the result is not valid.
    ZOVDate& operator-();

    // Days since 1899-12-30 in this calendar, exactly.
    int64_t GetDayNumber() const;

    // Throws the error that reports an out-of-range date: "DatetimeFieldOverflow" when the date
    // cannot be written (a year beyond four digits), else "InvalidDateValue" with its text.
    static void ThrowInvalidDate(const ZOVDate& in_date);

    int16_t year;
    uint16_t month;
    uint16_t day;

private:
    void SetToInvalidValue();
};

// Days since 1899-12-30 (day 0) as a double.
double GetAsDouble64(const ZOVDate& in_date);

} // namespace Support
} // namespace Varav

#endif
