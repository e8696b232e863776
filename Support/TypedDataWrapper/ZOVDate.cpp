/*
 * Implements a calendar date of year, month and day: reading and writing its text, checking it,
 * comparing it and moving it by days. Parsing checks only the shape of the text, so a date object
 * can hold an impossible day until IsValid is asked. Differences and range checks use a running
 * day number, while adding and subtracting days walk month by month. The calendar has no year 0:
 * year -1 is followed directly by year 1, and the day number, the walks and the validation all
 * keep to that.
 */
#include "Support/TypedDataWrapper/ZOVDate.h"

#include "Support/SupportException.h"

#include "ZOVValueText.h"

#include <cstring>
#include <vector>

namespace Varav
{
namespace Support
{

namespace
{

// Slot 0 is a filler so that the month number, 1 to 12, is the index.
constexpr uint16_t MONTH_DAYS[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr uint16_t MONTH_DAYS_LEAP[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Days before the month, for a common and for a leap year.
constexpr uint16_t monthCumulativeDays[2][13] = {
    {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
};

// The range of valid years; year 0 lies inside it and is excluded separately by Validate.
constexpr int16_t MIN_YEAR = -4713;
constexpr int16_t MAX_YEAR = 9999;

// Text form: [-]YYYY-MM-DD.
constexpr uint32_t DATE_TEXT_LENGTH = 10;

// Leap years among 1..n (n >= 0); the rule is symmetric, so it also counts -n..-1.
int64_t LeapYearsUpTo(int64_t in_years)
{
    // For 1899 this gives 474 - 18 + 4 = 460.
    return in_years / 4 - in_years / 100 + in_years / 400;
}

// Counts days so that 1899-12-30 is 0 and 1900-01-01 is 2. It takes 365 days per year first, then
// corrects for leap days relative to 1900, then adds the days within the year. 2000-03-01 gives
// 36502 + 24 + 60 = 36586. The date is not validated here.
int64_t DayNumber(int16_t in_year, uint16_t in_month, uint16_t in_day)
{
    const int64_t y = in_year;
    // Negative years are shifted by one because there is no year 0; otherwise a gap of 365 days
    // would open between -1 and 1.
    int64_t days = (y > 0) ? y * 365 - 693498 : (y + 1) * 365 - 693498;
    // Year 1900 itself matches no branch, as the base constant already fits it.
    if (y > 1900)
    {
        days += LeapYearsUpTo(y - 1) - LeapYearsUpTo(1899);
    }
    else if (y > 0 && y < 1900)
    {
        days -= LeapYearsUpTo(1899) - LeapYearsUpTo(y - 1);
    }
    else if (y < 0)
    {
        days -= LeapYearsUpTo(-y) + LeapYearsUpTo(1899);
    }
    // A month outside 1 to 12 counts as January, which keeps the subscript inside the table.
    const uint16_t month = (in_month >= 1 && in_month <= 12) ? in_month : 1;
    days += monthCumulativeDays[ZOVDate::IsLeapYear(in_year) ? 1 : 0][month];
    days += static_cast<int64_t>(in_day) - 1;
    return days;
}

// The last valid date, and the first date whose year still fits four digits: a result beyond
// those is reported without being walked to.
int64_t MaxDayNumber()
{
    static const int64_t s_value = DayNumber(MAX_YEAR, 12, 31);
    return s_value;
}

// Lies before the earliest valid year on purpose: a result between the two is still computed, so
// that the error message can show it.
int64_t MinPrintableDayNumber()
{
    static const int64_t s_value = DayNumber(-9999, 1, 1);
    return s_value;
}

// The walks stop at the 16-bit year range.
int64_t MaxWalkDayNumber()
{
    static const int64_t s_value = DayNumber(INT16_MAX, 12, 31);
    return s_value;
}

int64_t MinWalkDayNumber()
{
    static const int64_t s_value = DayNumber(INT16_MIN, 1, 1);
    return s_value;
}

using ZOVValueText::ThrowWithText;

} // namespace

ZOVDate::ZOVDate() : year(1900), month(1), day(1) {}

ZOVDate::ZOVDate(int16_t in_year, uint16_t in_month, uint16_t in_day)
    : year(in_year), month(in_month), day(in_day)
{
    if (!IsValid())
    {
        throw SupportException(SupportError(SI_ERR_INVALID_DATETIME_VALUE));
    }
}

// Starts from 1900-01-01 so that the fields hold defined values before parsing. Without
// in_throwOnError nothing is raised, and the caller has to ask IsValid.
ZOVDate::ZOVDate(const varav_wstring& in_text, bool in_throwOnError) : ZOVDate()
{
    const std::string bytes = in_text.GetAsAnsiString(varav_wstring::s_appCharEncoding);
    Set(bytes.data(), static_cast<uint32_t>(bytes.size()), in_throwOnError);
    // Needed after Set, which accepts well-formed text such as 2023-02-30 without looking at the
    // calendar.
    if (in_throwOnError && !IsValid())
    {
        ThrowWithText(SI_ERR_INVALID_DATE_VALUE, in_text);
    }
}

ZOVDate::ZOVDate(const char* in_text, uint32_t in_length, bool in_throwOnError) : ZOVDate()
{
    Set(in_text, in_length, in_throwOnError);
    if (in_throwOnError && !IsValid())
    {
        ThrowWithText(SI_ERR_INVALID_DATE_VALUE, ZOVValueText::TextParam(in_text, in_length));
    }
}

ZOVDate::ZOVDate(const std::string& in_text, bool in_throwOnError)
    : ZOVDate(in_text.data(), static_cast<uint32_t>(in_text.size()), in_throwOnError)
{
}

ZOVDate::ZOVDate(const char* in_text, bool in_throwOnError)
    : ZOVDate(in_text, (nullptr == in_text) ? 0 : static_cast<uint32_t>(std::strlen(in_text)),
              in_throwOnError)
{
}

void ZOVDate::Set(const varav_wstring& in_text, bool in_throwOnError)
{
    Set(in_text.GetAsAnsiString(ENC_UTF8), in_throwOnError);
}

void ZOVDate::Set(const std::string& in_text, bool in_throwOnError)
{
    Set(in_text.data(), static_cast<uint32_t>(in_text.size()), in_throwOnError);
}

void ZOVDate::Set(const char* in_text, bool in_throwOnError)
{
    Set(in_text, (nullptr == in_text) ? 0 : static_cast<uint32_t>(std::strlen(in_text)), in_throwOnError);
}

// Parses the exact form without trimming blanks. The fields are written only after all checks, so
// a call that throws leaves the old date in place, while a failing call that does not throw stores
// the invalid value.
void ZOVDate::Set(const char* in_text, uint32_t in_length, bool in_throwOnError)
{
    // Returns when in_throwOnError is false, which is why each use is followed by a return.
    const auto fail = [&](SupportErrorType in_type)
    {
        if (in_throwOnError)
        {
            ThrowWithText(in_type, ZOVValueText::TextParam(in_text, in_length));
        }
        SetToInvalidValue();
    };

    if (nullptr == in_text)
    {
        fail(SI_ERR_INVALID_DATE_FORMAT);
        return;
    }
    // With a leading minus all positions move by one: -0044-03-15 has 11 characters and its
    // separators at 5 and 8.
    const uint32_t s = (in_length > 0 && '-' == in_text[0]) ? 1 : 0;
    // The length is compared first, so the subscripts after it stay within the text.
    if (in_length != s + DATE_TEXT_LENGTH || '-' != in_text[s + 4] || '-' != in_text[s + 7])
    {
        fail(SI_ERR_INVALID_DATE_FORMAT);
        return;
    }
    const char* yearText = in_text + s;
    const char* monthText = in_text + s + 5;
    const char* dayText = in_text + s + 8;
    for (uint32_t i = 0; i < 4; ++i)
    {
        // The year has four digits but month and day have two, so the latter are tested only in
        // the first two rounds.
        if (!ZOVValueText::IsDigit(yearText[i]) ||
            (i < 2 && (!ZOVValueText::IsDigit(monthText[i]) || !ZOVValueText::IsDigit(dayText[i]))))
        {
            fail(SI_ERR_INVALID_DATE_VALUE);
            return;
        }
    }
    // Four digits give at most 9999, which fits 16 bits with either sign.
    const int16_t magnitude = static_cast<int16_t>(ZOVValueText::ReadDigits(yearText, 4));
    year = (1 == s) ? static_cast<int16_t>(-magnitude) : magnitude;
    month = ZOVValueText::ReadDigits(monthText, 2);
    day = ZOVValueText::ReadDigits(dayText, 2);
}

// Year 32767 is above MAX_YEAR, so IsValid is false, and such a date sorts after every valid one.
void ZOVDate::SetToInvalidValue()
{
    year = INT16_MAX;
    month = UINT16_MAX;
    day = UINT16_MAX;
}

bool ZOVDate::IsLeapYear(int16_t in_year)
{
    // The remainder of a negative multiple is also 0, so -4 is a leap year just like 4; 1900 is
    // not one, 2000 is.
    return 0 == in_year % 4 && (0 != in_year % 100 || 0 == in_year % 400);
}

uint16_t ZOVDate::GetNumberDays(int16_t in_year, uint16_t in_month)
{
    if (in_month < 1 || in_month > 12)
    {
        return 0;
    }
    return IsLeapYear(in_year) ? MONTH_DAYS_LEAP[in_month] : MONTH_DAYS[in_month];
}

bool ZOVDate::Validate(int16_t in_year, uint16_t in_month, uint16_t in_day)
{
    return in_year >= MIN_YEAR && in_year <= MAX_YEAR && 0 != in_year && in_month >= 1 && in_month <= 12 &&
           in_day >= 1 && in_day <= GetNumberDays(in_year, in_month);
}

bool ZOVDate::IsValid() const
{
    return Validate(year, month, day);
}

std::string ZOVDate::ToString() const
{
    // Room for the sign and the NUL that the digit writer puts after the day.
    char buffer[DATE_TEXT_LENGTH + 2];
    // Digit positions that the writer leaves untouched read as leading zeros.
    std::memset(buffer, '0', sizeof(buffer));
    char* pos = buffer;
    if (year < 0)
    {
        *pos++ = '-';
    }
    // Widened before the sign change, because 32768 does not fit 16 bits.
    const uint32_t magnitude =
        (year < 0) ? static_cast<uint32_t>(-static_cast<int32_t>(year)) : static_cast<uint32_t>(year);
    ZOVValueText::WriteDigits(magnitude, pos + 4, 4);
    // Must follow the year, since the digit writer ends its output with a NUL at this position.
    pos[4] = '-';
    ZOVValueText::WriteDigits(month, pos + 7, 2);
    pos[7] = '-';
    ZOVValueText::WriteDigits(day, pos + 10, 2);
    return std::string(buffer, static_cast<size_t>(pos + 10 - buffer));
}

bool ZOVDate::operator==(const ZOVDate& in_other) const
{
    return year == in_other.year && month == in_other.month && day == in_other.day;
}

bool ZOVDate::operator!=(const ZOVDate& in_other) const
{
    return !(*this == in_other);
}

bool ZOVDate::operator<(const ZOVDate& in_other) const
{
    if (year != in_other.year)
    {
        return year < in_other.year;
    }
    if (month != in_other.month)
    {
        return month < in_other.month;
    }
    return day < in_other.day;
}

bool ZOVDate::operator>(const ZOVDate& in_other) const
{
    return in_other < *this;
}

bool ZOVDate::operator<=(const ZOVDate& in_other) const
{
    return *this == in_other || *this < in_other;
}

bool ZOVDate::operator>=(const ZOVDate& in_other) const
{
    return *this == in_other || *this > in_other;
}

int64_t ZOVDate::GetDayNumber() const
{
    return DayNumber(year, month, day);
}

// Returns a moved copy; zero or negative counts change nothing. The result may lie beyond year
// 9999, so the caller must check it.
ZOVDate ZOVDate::AddDays(int64_t in_days) const
{
    ZOVDate result(*this);
    if (in_days <= 0)
    {
        return result;
    }
    // Comparing with the remaining distance avoids adding a huge count to the day number, which
    // could overflow.
    if (in_days > MaxWalkDayNumber() - GetDayNumber())
    {
        result.SetToInvalidValue();
        return result;
    }
    int64_t rest = in_days;
    for (;;)
    {
        // Days up to the first of the next month: from 2024-02-28 it is 29 - 28 + 1 = 2, so one
        // day more stays in February and two reach March 1.
        const int64_t toMonthEnd =
            static_cast<int64_t>(GetNumberDays(result.year, result.month)) - result.day + 1;
        if (rest < toMonthEnd)
        {
            result.day = static_cast<uint16_t>(result.day + rest);
            return result;
        }
        rest -= toMonthEnd;
        result.day = 1;
        if (12 <= result.month)
        {
            result.month = 1;
            // Steps from -1 to 1, passing over year 0.
            result.year = (-1 == result.year) ? 1 : static_cast<int16_t>(result.year + 1);
        }
        else
        {
            ++result.month;
        }
        if (0 == rest)
        {
            return result;
        }
    }
}

// Mirror of AddDays. Each step goes back to the last day of the previous month: 2024-03-05 less 10
// days uses 5 to reach February 29 and the other 5 to reach February 24.
ZOVDate ZOVDate::SubtractDays(int64_t in_days) const
{
    ZOVDate result(*this);
    if (in_days <= 0)
    {
        return result;
    }
    if (in_days > GetDayNumber() - MinWalkDayNumber())
    {
        result.SetToInvalidValue();
        return result;
    }
    int64_t rest = in_days;
    for (;;)
    {
        // Going back by the full day count would give day 0, so equality already belongs to the
        // previous month.
        if (rest < result.day)
        {
            result.day = static_cast<uint16_t>(result.day - rest);
            return result;
        }
        rest -= result.day;
        if (result.month <= 1)
        {
            result.month = 12;
            result.year = (1 == result.year) ? -1 : static_cast<int16_t>(result.year - 1);
        }
        else
        {
            --result.month;
        }
        result.day = GetNumberDays(result.year, result.month);
        if (0 == rest)
        {
            return result;
        }
    }
}

// Does not return. A year of more than four digits gives the overflow error without text;
// otherwise the error carries the date as written.
void ZOVDate::ThrowInvalidDate(const ZOVDate& in_date)
{
    if (in_date.year > MAX_YEAR || in_date.year < -MAX_YEAR)
    {
        throw SupportException(SupportError(SI_ERR_DATETIME_FIELD_OVERFLOW));
    }
    std::string text;
    try
    {
        text = in_date.ToString();
    }
    catch (const ErrorException&)
    {
        // A month or day too wide to write is no date at all.
        throw SupportException(SupportError(SI_ERR_DATETIME_FIELD_OVERFLOW));
    }
    // Stands outside the try block so that the handler above cannot catch this exception.
    ThrowWithText(SI_ERR_INVALID_DATE_VALUE, varav_wstring(text));
}

// Adds a signed count and returns only valid dates; an invalid start or result throws.
ZOVDate ZOVDate::operator+(int64_t in_days) const
{
    if (!IsValid())
    {
        ThrowInvalidDate(*this);
    }
    // Check the target before walking: a far-off count would walk for ages and then only fail.
    const int64_t start = GetDayNumber();
    if (in_days > MaxDayNumber() - start)
    {
        throw SupportException(SupportError(SI_ERR_DATETIME_FIELD_OVERFLOW));
    }
    if (in_days < MinPrintableDayNumber() - start)
    {
        throw SupportException(SupportError(SI_ERR_DATETIME_FIELD_OVERFLOW));
    }
    // Negating is possible here because the lower limit check has already thrown for counts as
    // extreme as INT64_MIN.
    const ZOVDate result = (in_days < 0) ? SubtractDays(-in_days) : AddDays(in_days);
    if (!result.IsValid())
    {
        ThrowInvalidDate(result);
    }
    return result;
}

ZOVDate ZOVDate::operator-(int64_t in_days) const
{
    // INT64_MIN has no positive counterpart in 64 bits, so it must be caught before the negation.
    if (INT64_MIN == in_days)
    {
        throw SupportException(SupportError(SI_ERR_DATETIME_FIELD_OVERFLOW));
    }
    return *this + (-in_days);
}

// Neither date is validated. 0001-01-01 minus -0001-12-31 is 1, as no year lies between them.
double ZOVDate::operator-(const ZOVDate& in_other) const
{
    return static_cast<double>(GetDayNumber() - in_other.GetDayNumber());
}

// Changes the sign of the year in this object itself, not in a copy. Year 5000 throws, since -5000
// is before the earliest valid year.
ZOVDate& ZOVDate::operator-()
{
    year = static_cast<int16_t>(-static_cast<int32_t>(year));
    if (!IsValid())
    {
        ThrowInvalidDate(*this);
    }
    return *this;
}

double GetAsDouble64(const ZOVDate& in_date)
{
    return static_cast<double>(in_date.GetDayNumber());
}

} // namespace Support
} // namespace Varav
