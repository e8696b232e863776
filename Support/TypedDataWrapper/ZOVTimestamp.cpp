/*
 * Combines a date and a time of day in one value, converts it to and from text, orders it and
 * moves it by days. Set with pointer and length is the checking parser behind the other text
 * overloads, while UncheckedSet reads fixed positions with no checks. As with the time type,
 * parsing judges form and IsValid judges ranges, by way of ZOVDate and ZOVTime. Output goes
 * through ToCharArray, whose buffer size has to come from GetBufferLength for the same precision.
 */
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include "Support/NumberConverter.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVTime.h"

#include "ZOVValueText.h"

#include <cstring>
#include <ctime>
#include <vector>

namespace Varav
{
namespace Support
{

namespace
{

// Bytes of the text form up to the seconds, and of a NUL and the leading sign.
constexpr uint32_t DATE_TIME_TEXT = 19;
constexpr uint32_t TEXT_OVERHEAD = 23;
constexpr uint32_t WIDE_PRECISION_BUFFER = 32;

using ZOVValueText::ThrowWithText;

} // namespace

// The starting value is a real date at midnight; date-only text in a constructor keeps this
// midnight.
ZOVTimestamp::ZOVTimestamp() : year(1900), month(1), day(1), hour(0), minute(0), second(0), fraction(0) {}

ZOVTimestamp::ZOVTimestamp(int16_t in_year, uint16_t in_month, uint16_t in_day, uint16_t in_hour,
                           uint16_t in_minute, uint16_t in_second, uint32_t in_fraction)
    : year(in_year), month(in_month), day(in_day), hour(in_hour), minute(in_minute), second(in_second),
      fraction(in_fraction)
{
    if (!IsValid())
    {
        throw SupportException(SupportError(SI_ERR_INVALID_DATETIME_VALUE));
    }
}

ZOVTimestamp::ZOVTimestamp(const varav_wstring& in_text, bool in_throwOnError) : ZOVTimestamp()
{
    const std::string bytes = in_text.GetAsAnsiString(varav_wstring::s_appCharEncoding);
    Set(bytes.data(), static_cast<uint32_t>(bytes.size()), in_throwOnError);
    // Digits in the right places are enough for Set, so 2024-13-01 gets this far and fails on its
    // month. When not throwing, the out-of-range fields stay as read.
    if (in_throwOnError && !IsValid())
    {
        ThrowWithText(SI_ERR_INVALID_TIMESTAMP_VALUE, in_text);
    }
}

ZOVTimestamp::ZOVTimestamp(const char* in_text, uint32_t in_length, bool in_throwOnError) : ZOVTimestamp()
{
    Set(in_text, in_length, in_throwOnError);
    if (in_throwOnError && !IsValid())
    {
        ThrowWithText(SI_ERR_INVALID_TIMESTAMP_VALUE, ZOVValueText::TextParam(in_text, in_length));
    }
}

ZOVTimestamp::ZOVTimestamp(const std::string& in_text, bool in_throwOnError)
    : ZOVTimestamp(in_text.data(), static_cast<uint32_t>(in_text.size()), in_throwOnError)
{
}

ZOVTimestamp::ZOVTimestamp(const char* in_text, bool in_throwOnError)
    : ZOVTimestamp(in_text, (nullptr == in_text) ? 0 : static_cast<uint32_t>(std::strlen(in_text)),
                   in_throwOnError)
{
}

void ZOVTimestamp::Set(const varav_wstring& in_text, bool in_throwOnError)
{
    Set(in_text.GetAsAnsiString(ENC_UTF8), in_throwOnError);
}

void ZOVTimestamp::Set(const std::string& in_text, bool in_throwOnError)
{
    Set(in_text.data(), static_cast<uint32_t>(in_text.size()), in_throwOnError);
}

void ZOVTimestamp::Set(const char* in_text, bool in_throwOnError)
{
    Set(in_text, (nullptr == in_text) ? 0 : static_cast<uint32_t>(std::strlen(in_text)), in_throwOnError);
}

void ZOVTimestamp::Set(const char* in_text, uint32_t in_length, bool in_throwOnError)
{
    // Returns normally when not throwing, so a caller with more steps after it must return by
    // itself.
    const auto fail = [&](SupportErrorType in_type, const char* in_param, uint32_t in_paramLength)
    {
        if (in_throwOnError)
        {
            ThrowWithText(in_type, ZOVValueText::TextParam(in_param, in_paramLength));
        }
        SetToInvalidValue();
    };
    // Errors from here quote only the time part. When not throwing, a bad time also wipes the date
    // stored before it, since fail marks the whole timestamp invalid.
    const auto parseTime = [&](const char* in_time, uint32_t in_timeLength)
    {
        const ZOVValueText::TimeParseOutcome outcome =
            ZOVValueText::ParseTime(in_time, in_timeLength, hour, minute, second, fraction);
        if (ZOVValueText::TIME_PARSE_OK != outcome)
        {
            fail((ZOVValueText::TIME_PARSE_FORMAT_ERROR == outcome) ? SI_ERR_INVALID_TIMESTAMP_FORMAT
                                                                    : SI_ERR_INVALID_TIMESTAMP_VALUE,
                 in_time, in_timeLength);
        }
    };

    // At least 7 bytes are needed because the next two tests read up to index 5, the separator
    // after a signed year.
    if (nullptr == in_text || in_length <= 6)
    {
        fail(SI_ERR_INVALID_TIMESTAMP_FORMAT, in_text, in_length);
        return;
    }
    // Shifts every later position past a leading minus: in -0044-03-15 the year starts at 1, the
    // month at 6 and the day at 9.
    const uint32_t s = ('-' == in_text[0]) ? 1 : 0;
    // The character after four year digits tells the forms apart: 12:30:00 has a 0 at index 4, so
    // it is taken as a time.
    if ('-' != in_text[s + 4])
    {
        // A time alone: today's date in the process's local time zone.
        const std::time_t now = std::time(nullptr);
        std::tm local;
        // localtime_r fills the caller's struct, so threads do not share a static result.
        if (nullptr == localtime_r(&now, &local))
        {
            fail(SI_ERR_INVALID_TIMESTAMP_VALUE, in_text, in_length);
            return;
        }
        // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
        year = static_cast<int16_t>(local.tm_year + 1900);
        month = static_cast<uint16_t>(local.tm_mon + 1);
        day = static_cast<uint16_t>(local.tm_mday);
        parseTime(in_text, in_length);
        return;
    }
    // The length is tested first, which keeps index s + 7 and the date digits read below inside
    // the text.
    if (in_length < s + 10 || '-' != in_text[s + 7])
    {
        fail(SI_ERR_INVALID_TIMESTAMP_FORMAT, in_text, in_length);
        return;
    }
    const char* yearText = in_text + s;
    const char* monthText = in_text + s + 5;
    const char* dayText = in_text + s + 8;
    // One pass covers the four year digits and, for i below 2, both digits of month and day. No
    // date field is stored until all eight are known to be digits.
    for (uint32_t i = 0; i < 4; ++i)
    {
        if (!ZOVValueText::IsDigit(yearText[i]) ||
            (i < 2 && (!ZOVValueText::IsDigit(monthText[i]) || !ZOVValueText::IsDigit(dayText[i]))))
        {
            fail(SI_ERR_INVALID_TIMESTAMP_VALUE, in_text, in_length);
            return;
        }
    }
    // Four digits give at most 9999, so the value and its negation both fit in 16 bits.
    const int16_t magnitude = static_cast<int16_t>(ZOVValueText::ReadDigits(yearText, 4));
    year = (1 == s) ? static_cast<int16_t>(-magnitude) : magnitude;
    month = ZOVValueText::ReadDigits(monthText, 2);
    day = ZOVValueText::ReadDigits(dayText, 2);
    // A date alone leaves the time fields as they were before the call.
    if (in_length == s + 10)
    {
        return;
    }
    if (' ' != in_text[s + 10])
    {
        fail(SI_ERR_INVALID_TIMESTAMP_FORMAT, in_text + s + 10, in_length - s - 10);
        return;
    }
    // A date followed by a single space sets the time to midnight, unlike a date alone.
    if (in_length == s + 11)
    {
        hour = 0;
        minute = 0;
        second = 0;
        fraction = 0;
        return;
    }
    parseTime(in_text + s + 11, in_length - s - 11);
}

void ZOVTimestamp::UncheckedSet(const char* in_text, uint32_t in_length)
{
    // Nothing is tested here: the caller must pass a full date and time, at least s + 19 bytes.
    // With fewer than s + 11 the unsigned subtraction for timeLength would wrap around.
    const uint32_t s = ('-' == in_text[0]) ? 1 : 0;
    const int16_t magnitude = static_cast<int16_t>(ZOVValueText::ReadDigits(in_text + s, 4));
    year = (1 == s) ? static_cast<int16_t>(-magnitude) : magnitude;
    month = ZOVValueText::ReadDigits(in_text + s + 5, 2);
    day = ZOVValueText::ReadDigits(in_text + s + 8, 2);
    hour = ZOVValueText::ReadDigits(in_text + s + 11, 2);
    minute = ZOVValueText::ReadDigits(in_text + s + 14, 2);
    second = ZOVValueText::ReadDigits(in_text + s + 17, 2);
    const uint32_t timeLength = in_length - s - 11;
    if (timeLength <= 8)
    {
        fraction = 0;
    }
    else if ('.' == in_text[s + 19])
    {
        uint32_t value =
            NumberConverter::ConvertStringToIntegerTypeUnsafe<uint32_t>(in_text + s + 20, in_length - s - 20);
        // Scales the digits to nanoseconds; 18 is eight time characters, the point and nine
        // digits. For 2024-01-02 03:04:05.25 timeLength is 11, so 25 is multiplied by ten seven
        // times and gives 250000000.
        for (uint32_t i = timeLength; i < 18; ++i)
        {
            value *= 10;
        }
        fraction = value;
    }
}

void ZOVTimestamp::SetToInvalidValue()
{
    // The hour alone already fails ZOVTime::Validate, so IsValid is false whatever the date check
    // says.
    year = INT16_MAX;
    month = UINT16_MAX;
    day = UINT16_MAX;
    hour = UINT16_MAX;
    minute = UINT16_MAX;
    second = UINT16_MAX;
    fraction = UINT32_MAX;
}

bool ZOVTimestamp::Validate(const ZOVTimestamp& in_timestamp)
{
    return ZOVDate::Validate(in_timestamp.year, in_timestamp.month, in_timestamp.day) &&
           ZOVTime::Validate(in_timestamp.hour, in_timestamp.minute, in_timestamp.second,
                             in_timestamp.fraction);
}

bool ZOVTimestamp::IsValid() const
{
    return Validate(*this);
}

uint32_t ZOVTimestamp::GetBufferLength(uint16_t in_precision)
{
    // Sign, 19 characters, point, p digits and NUL need at most 22 + p bytes. Precision 9 gives
    // 32, and higher ones need no more because WriteTime stops at nine digits.
    return (in_precision > 9) ? WIDE_PRECISION_BUFFER : in_precision + TEXT_OVERHEAD;
}

void ZOVTimestamp::ToCharArray(char* out_buffer, uint16_t in_precision) const
{
    // Fills the whole computed length, so out_buffer must have at least that many bytes. The zeros
    // become the leading zeros of short fields.
    std::memset(out_buffer, '0', GetBufferLength(in_precision));
    char* pos = out_buffer;
    if (year < 0)
    {
        *pos++ = '-';
    }
    // Widened before negation, so even the lowest 16-bit year has a positive counterpart. Year -44
    // prints as -0044; a magnitude above 9999 makes WriteDigits throw.
    const uint32_t magnitude =
        (year < 0) ? static_cast<uint32_t>(-static_cast<int32_t>(year)) : static_cast<uint32_t>(year);
    ZOVValueText::WriteDigits(magnitude, pos + 4, 4);
    // WriteDigits ends with a NUL at this position, so each separator has to be written after the
    // digits before it.
    pos[4] = '-';
    ZOVValueText::WriteDigits(month, pos + 7, 2);
    pos[7] = '-';
    ZOVValueText::WriteDigits(day, pos + 10, 2);
    pos[10] = ' ';
    char* end = ZOVValueText::WriteTime(pos + 11, hour, minute, second, fraction, in_precision);
    *end = '\0';
    static_assert(DATE_TIME_TEXT == 19, "date and time take 19 characters");
}

char* ZOVTimestamp::ToCharArray(uint16_t in_precision) const
{
    // The caller owns the array and must release it with delete[]. A field too wide for its place
    // throws while it is being filled, hence the cleanup below.
    char* buffer = new char[GetBufferLength(in_precision)];
    try
    {
        ToCharArray(buffer, in_precision);
    }
    catch (...)
    {
        delete[] buffer;
        throw;
    }
    return buffer;
}

std::string ZOVTimestamp::ToString(uint16_t in_precision) const
{
    char buffer[WIDE_PRECISION_BUFFER];
    // Any precision above 9 becomes 10, which selects the 32-byte size that the local buffer has.
    ToCharArray(buffer, (in_precision > 9) ? static_cast<uint16_t>(10) : in_precision);
    return std::string(buffer);
}

bool ZOVTimestamp::operator==(const ZOVTimestamp& in_other) const
{
    return year == in_other.year && month == in_other.month && day == in_other.day && hour == in_other.hour &&
           minute == in_other.minute && second == in_other.second && fraction == in_other.fraction;
}

bool ZOVTimestamp::operator!=(const ZOVTimestamp& in_other) const
{
    return !(*this == in_other);
}

bool ZOVTimestamp::operator<(const ZOVTimestamp& in_other) const
{
    // The year is compared as a signed number, apart from the others: in the unsigned arrays
    // below, year -1 would rank above all positive years.
    if (year != in_other.year)
    {
        return year < in_other.year;
    }
    const uint32_t left[] = {month, day, hour, minute, second, fraction};
    const uint32_t right[] = {in_other.month,  in_other.day,    in_other.hour,
                              in_other.minute, in_other.second, in_other.fraction};
    for (size_t i = 0; i < sizeof(left) / sizeof(left[0]); ++i)
    {
        if (left[i] != right[i])
        {
            return left[i] < right[i];
        }
    }
    return false;
}

bool ZOVTimestamp::operator>(const ZOVTimestamp& in_other) const
{
    return in_other < *this;
}

bool ZOVTimestamp::operator<=(const ZOVTimestamp& in_other) const
{
    return *this == in_other || *this < in_other;
}

bool ZOVTimestamp::operator>=(const ZOVTimestamp& in_other) const
{
    return *this == in_other || *this > in_other;
}

ZOVTimestamp ZOVTimestamp::operator+(int64_t in_days) const
{
    // Only the date fields take part in the move; the copy below keeps the time of day and the
    // fraction.
    const ZOVDate moved = ZOVDate(year, month, day) + in_days;
    ZOVTimestamp result(*this);
    result.year = moved.year;
    result.month = moved.month;
    result.day = moved.day;
    return result;
}

ZOVTimestamp ZOVTimestamp::operator-(int64_t in_days) const
{
    const ZOVDate moved = ZOVDate(year, month, day) - in_days;
    ZOVTimestamp result(*this);
    result.year = moved.year;
    result.month = moved.month;
    result.day = moved.day;
    return result;
}

double ZOVTimestamp::operator-(const ZOVTimestamp& in_other) const
{
    // The times of day are not passed on, so two timestamps on the same date compare as equal
    // dates here.
    return ZOVDate(year, month, day) - ZOVDate(in_other.year, in_other.month, in_other.day);
}

ZOVTimestamp& ZOVTimestamp::operator-()
{
    // Changes this object and returns a reference to it, not a negated copy. When the check below
    // throws, the year stays negated.
    year = static_cast<int16_t>(-static_cast<int32_t>(year));
    if (!IsValid())
    {
        std::string text;
        try
        {
            // The text serves only the error message and shows the year after negation.
            text = ToString(9);
        }
        catch (const ErrorException&)
        {
            // Fields too wide to be written: no timestamp at all.
            throw SupportException(SupportError(SI_ERR_DATETIME_FIELD_OVERFLOW));
        }
        ThrowWithText(SI_ERR_INVALID_TIMESTAMP_VALUE, varav_wstring(text));
    }
    return *this;
}

} // namespace Support
} // namespace Varav
