/*
 * Represents a time of day with nanoseconds, read from text, checked, compared, printed and
 * subtracted. Every text overload of Set ends in the one taking pointer and length, which lets
 * ZOVValueText::ParseTime fill the fields. Parsing checks only the form; ranges are a separate
 * step through IsValid, which the text constructors take when asked to throw. Text that cannot be
 * parsed either throws or leaves a marker value that IsValid rejects.
 */
#include "Support/TypedDataWrapper/ZOVTime.h"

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

constexpr int64_t NANOSECONDS_PER_SECOND = 1000000000;

// HH:MM:SS.fffffffff and a NUL.
constexpr uint32_t MAX_TIME_TEXT = 19;

using ZOVValueText::ThrowWithText;

} // namespace

ZOVTime::ZOVTime() : hour(0), minute(0), second(0), fraction(0) {}

ZOVTime::ZOVTime(uint16_t in_hour, uint16_t in_minute, uint16_t in_second, uint32_t in_fraction)
    : hour(in_hour), minute(in_minute), second(in_second), fraction(in_fraction)
{
    if (!IsValid())
    {
        throw SupportException(SupportError(SI_ERR_INVALID_DATETIME_VALUE));
    }
}

ZOVTime::ZOVTime(const varav_wstring& in_text, bool in_throwOnError) : ZOVTime()
{
    const std::string bytes = in_text.GetAsAnsiString(varav_wstring::s_appCharEncoding);
    Set(bytes.data(), static_cast<uint32_t>(bytes.size()), in_throwOnError);
    // Set accepts 25:00:00 because its form is right; this check then rejects hour 25. Without
    // in_throwOnError the object keeps such fields, and the caller has to ask IsValid.
    if (in_throwOnError && !IsValid())
    {
        ThrowWithText(SI_ERR_INVALID_TIME_VALUE, in_text);
    }
}

ZOVTime::ZOVTime(const char* in_text, uint32_t in_length, bool in_throwOnError) : ZOVTime()
{
    Set(in_text, in_length, in_throwOnError);
    if (in_throwOnError && !IsValid())
    {
        ThrowWithText(SI_ERR_INVALID_TIME_VALUE, ZOVValueText::TextParam(in_text, in_length));
    }
}

ZOVTime::ZOVTime(const std::string& in_text, bool in_throwOnError)
    : ZOVTime(in_text.data(), static_cast<uint32_t>(in_text.size()), in_throwOnError)
{
}

ZOVTime::ZOVTime(const char* in_text, bool in_throwOnError)
    : ZOVTime(in_text, (nullptr == in_text) ? 0 : static_cast<uint32_t>(std::strlen(in_text)),
              in_throwOnError)
{
}

void ZOVTime::Set(const varav_wstring& in_text, bool in_throwOnError)
{
    Set(in_text.GetAsAnsiString(ENC_UTF8), in_throwOnError);
}

void ZOVTime::Set(const std::string& in_text, bool in_throwOnError)
{
    Set(in_text.data(), static_cast<uint32_t>(in_text.size()), in_throwOnError);
}

void ZOVTime::Set(const char* in_text, bool in_throwOnError)
{
    Set(in_text, (nullptr == in_text) ? 0 : static_cast<uint32_t>(std::strlen(in_text)), in_throwOnError);
}

void ZOVTime::Set(const char* in_text, uint32_t in_length, bool in_throwOnError)
{
    // ParseTime writes the fields only on success, so a throw below leaves the previous time in
    // place.
    const ZOVValueText::TimeParseOutcome outcome =
        ZOVValueText::ParseTime(in_text, in_length, hour, minute, second, fraction);
    if (ZOVValueText::TIME_PARSE_OK == outcome)
    {
        return;
    }
    if (in_throwOnError)
    {
        ThrowWithText((ZOVValueText::TIME_PARSE_FORMAT_ERROR == outcome) ? SI_ERR_INVALID_TIME_FORMAT
                                                                         : SI_ERR_INVALID_TIME_VALUE,
                      ZOVValueText::TextParam(in_text, in_length));
    }
    SetToInvalidValue();
}

void ZOVTime::SetToInvalidValue()
{
    // Each maximum lies above its limit in Validate, so IsValid is false afterwards.
    hour = UINT16_MAX;
    minute = UINT16_MAX;
    second = UINT16_MAX;
    fraction = UINT32_MAX;
}

bool ZOVTime::Validate(uint16_t in_hour, uint16_t in_minute, uint16_t in_second, uint32_t in_fraction)
{
    // Seconds may run to 61, so 23:59:61 passes; the fraction must stay below one full second.
    return in_hour <= 23 && in_minute <= 59 && in_second <= 61 && in_fraction <= 999999999;
}

bool ZOVTime::IsValid() const
{
    return Validate(hour, minute, second, fraction);
}

std::string ZOVTime::ToString(uint16_t in_precision) const
{
    char buffer[MAX_TIME_TEXT];
    // WriteDigits leaves leading positions untouched, so the zeros give hour 7 as 07. A field of
    // more than two digits, as in the marker value, makes it throw.
    std::memset(buffer, '0', sizeof(buffer));
    const char* end = ZOVValueText::WriteTime(buffer, hour, minute, second, fraction, in_precision);
    // The length comes from the returned end, as no NUL follows a written fraction.
    return std::string(buffer, static_cast<size_t>(end - buffer));
}

bool ZOVTime::operator==(const ZOVTime& in_other) const
{
    return hour == in_other.hour && minute == in_other.minute && second == in_other.second &&
           fraction == in_other.fraction;
}

bool ZOVTime::operator!=(const ZOVTime& in_other) const
{
    return !(*this == in_other);
}

bool ZOVTime::operator<(const ZOVTime& in_other) const
{
    // Compares from the largest unit down; a smaller unit counts only when all larger ones are
    // equal.
    if (hour != in_other.hour)
    {
        return hour < in_other.hour;
    }
    if (minute != in_other.minute)
    {
        return minute < in_other.minute;
    }
    if (second != in_other.second)
    {
        return second < in_other.second;
    }
    return fraction < in_other.fraction;
}

bool ZOVTime::operator>(const ZOVTime& in_other) const
{
    return in_other < *this;
}

bool ZOVTime::operator<=(const ZOVTime& in_other) const
{
    return *this == in_other || *this < in_other;
}

bool ZOVTime::operator>=(const ZOVTime& in_other) const
{
    return *this == in_other || *this > in_other;
}

int64_t ZOVTime::GetNanoseconds() const
{
    // The cast makes the whole sum 64-bit. For 01:02:03 it is (1 * 60 + 2) * 60 + 3 = 3723
    // seconds, scaled to nanoseconds before the fraction is added.
    return ((static_cast<int64_t>(hour) * 60 + minute) * 60 + second) * NANOSECONDS_PER_SECOND + fraction;
}

ZOVHourSecondInterval ZOVTime::operator-(const ZOVTime& in_other) const
{
    const int64_t difference = GetNanoseconds() - in_other.GetNanoseconds();
    // The interval stores sign and size apart, so the split works on the magnitude. 10:00:00 minus
    // 11:30:00.5 is -5400.5 seconds: hour 1, minute 30, second 0, fraction 500000000, negative.
    // Equal times give a non-negative zero.
    const uint64_t magnitude = static_cast<uint64_t>((difference < 0) ? -difference : difference);
    const uint64_t seconds = magnitude / NANOSECONDS_PER_SECOND;
    ZOVHourSecondInterval result;
    result.hour = static_cast<uint32_t>(seconds / 3600);
    result.minute = static_cast<uint32_t>((seconds % 3600) / 60);
    result.second = static_cast<uint32_t>(seconds % 60);
    result.fraction = static_cast<uint32_t>(magnitude % NANOSECONDS_PER_SECOND);
    result.isNegative = difference < 0;
    return result;
}

} // namespace Support
} // namespace Varav
