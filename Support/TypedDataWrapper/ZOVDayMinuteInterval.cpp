/*
 * Represents a span of days, hours and minutes with one sign for the whole value, so the counts
 * themselves are unsigned. Values enter as separate fields, checked by CheckConstructed() once
 * they are stored, or as text, which goes through a Set overload on top of a zeroed object. Checks
 * and conversions meet in the core's field array: slots 0, 1 and 2 carry day, hour and minute in
 * Validate(), ToCore() and FromCore(), so a change of order has to reach all three.
 */
#include "Support/TypedDataWrapper/ZOVDayMinuteInterval.h"

#include <cstddef>
#include <type_traits>

namespace Varav
{
namespace Support
{

// Converters copy these values as binary images: the shared base must add nothing.
static_assert(std::is_standard_layout<ZOVDayMinuteInterval>::value &&
                  std::is_trivially_copyable<ZOVDayMinuteInterval>::value,
              "ZOVDayMinuteInterval must stay a plain image");
// Three four-byte counts end at offset 12; the flag and its padding fill the rest up to 16.
static_assert(sizeof(ZOVDayMinuteInterval) == 16, "ZOVDayMinuteInterval changed size");
static_assert(offsetof(ZOVDayMinuteInterval, day) == 0, "ZOVDayMinuteInterval::day moved");
static_assert(offsetof(ZOVDayMinuteInterval, hour) == 4, "ZOVDayMinuteInterval::hour moved");
static_assert(offsetof(ZOVDayMinuteInterval, minute) == 8, "ZOVDayMinuteInterval::minute moved");
static_assert(offsetof(ZOVDayMinuteInterval, isNegative) == 12, "ZOVDayMinuteInterval::isNegative moved");

ZOVDayMinuteInterval::ZOVDayMinuteInterval() : day(0), hour(0), minute(0), isNegative(false) {}

ZOVDayMinuteInterval::ZOVDayMinuteInterval(uint32_t in_day, uint32_t in_hour, uint32_t in_minute,
                                           bool in_isNegative)
    : day(in_day), hour(in_hour), minute(in_minute), isNegative(in_isNegative)
{
    // It takes no arguments, so the members have to be stored before it runs.
    CheckConstructed();
}

ZOVDayMinuteInterval::ZOVDayMinuteInterval(const varav_wstring& in_text, uint32_t in_leadingPrecision,
                                           bool in_throwOnError)
    : ZOVDayMinuteInterval()
{
    const std::string bytes = in_text.GetAsAnsiString(varav_wstring::s_appCharEncoding);
    Set(bytes.data(), static_cast<uint32_t>(bytes.size()), in_leadingPrecision, in_throwOnError);
}

ZOVDayMinuteInterval::ZOVDayMinuteInterval(const varav_wstring& in_text, bool in_throwOnError)
    : ZOVDayMinuteInterval()
{
    Set(in_text, in_throwOnError);
}

ZOVDayMinuteInterval::ZOVDayMinuteInterval(const std::string& in_text, bool in_throwOnError)
    : ZOVDayMinuteInterval()
{
    Set(in_text, in_throwOnError);
}

ZOVDayMinuteInterval::ZOVDayMinuteInterval(const char* in_text, uint32_t in_length, bool in_throwOnError)
    : ZOVDayMinuteInterval()
{
    Set(in_text, in_length, in_throwOnError);
}

ZOVDayMinuteInterval::ZOVDayMinuteInterval(const char* in_text, bool in_throwOnError) : ZOVDayMinuteInterval()
{
    Set(in_text, in_throwOnError);
}

bool ZOVDayMinuteInterval::Validate(uint32_t in_day, uint32_t in_hour, uint32_t in_minute)
{
    // The minute goes in slot 2, and any slot after it is zero-filled.
    const uint32_t fields[ZOVIntervalCore::MAX_FIELDS] = {in_day, in_hour, in_minute};
    return ZOVIntervalCore::Validate(LAYOUT, fields);
}

ZOVIntervalCore::Value ZOVDayMinuteInterval::ToCore() const
{
    // Value-initialized, so the fraction and the fields this type lacks reach the core as zero.
    ZOVIntervalCore::Value core = {};
    core.fields[0] = day;
    core.fields[1] = hour;
    core.fields[2] = minute;
    core.isNegative = isNegative;
    return core;
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::FromCore(const ZOVIntervalCore::Value& in_value)
{
    ZOVDayMinuteInterval result;
    result.day = in_value.fields[0];
    result.hour = in_value.fields[1];
    result.minute = in_value.fields[2];
    result.isNegative = in_value.isNegative;
    return result;
}

} // namespace Support
} // namespace Varav
