/*
 * Holds an hour and minute interval with a separate sign flag, and converts it to and from the
 * general ZOVIntervalCore::Value. Constructors either take the fields directly and then call
 * CheckConstructed, or start from zero and pass text to Set. ToCore, FromCore and Validate share
 * one slot order, hour in 0 and minute in 1, which must stay the same in all three.
 */
#include "Support/TypedDataWrapper/ZOVHourMinuteInterval.h"

#include <cstddef>
#include <type_traits>

namespace Varav
{
namespace Support
{

// Converters copy these values as binary images: the shared base must add nothing.
static_assert(std::is_standard_layout<ZOVHourMinuteInterval>::value &&
                  std::is_trivially_copyable<ZOVHourMinuteInterval>::value,
              "ZOVHourMinuteInterval must stay a plain image");
// Two 4-byte fields and a 1-byte flag take 9 bytes, padded to 12 for 4-byte alignment.
static_assert(sizeof(ZOVHourMinuteInterval) == 12, "ZOVHourMinuteInterval changed size");
static_assert(offsetof(ZOVHourMinuteInterval, hour) == 0, "ZOVHourMinuteInterval::hour moved");
static_assert(offsetof(ZOVHourMinuteInterval, minute) == 4, "ZOVHourMinuteInterval::minute moved");
static_assert(offsetof(ZOVHourMinuteInterval, isNegative) == 8, "ZOVHourMinuteInterval::isNegative moved");

ZOVHourMinuteInterval::ZOVHourMinuteInterval() : hour(0), minute(0), isNegative(false) {}

ZOVHourMinuteInterval::ZOVHourMinuteInterval(uint32_t in_hour, uint32_t in_minute, bool in_isNegative)
    : hour(in_hour), minute(in_minute), isNegative(in_isNegative)
{
    // Takes no arguments, so it has to run after the initialisers have stored the fields.
    CheckConstructed();
}

ZOVHourMinuteInterval::ZOVHourMinuteInterval(const varav_wstring& in_text, uint32_t in_leadingPrecision,
                                             bool in_throwOnError)
    : ZOVHourMinuteInterval()
{
    // The local string keeps the converted bytes alive while Set reads them through a raw pointer.
    const std::string bytes = in_text.GetAsAnsiString(varav_wstring::s_appCharEncoding);
    Set(bytes.data(), static_cast<uint32_t>(bytes.size()), in_leadingPrecision, in_throwOnError);
}

ZOVHourMinuteInterval::ZOVHourMinuteInterval(const varav_wstring& in_text, bool in_throwOnError)
    : ZOVHourMinuteInterval()
{
    Set(in_text, in_throwOnError);
}

ZOVHourMinuteInterval::ZOVHourMinuteInterval(const std::string& in_text, bool in_throwOnError)
    : ZOVHourMinuteInterval()
{
    Set(in_text, in_throwOnError);
}

ZOVHourMinuteInterval::ZOVHourMinuteInterval(const char* in_text, uint32_t in_length, bool in_throwOnError)
    : ZOVHourMinuteInterval()
{
    Set(in_text, in_length, in_throwOnError);
}

ZOVHourMinuteInterval::ZOVHourMinuteInterval(const char* in_text, bool in_throwOnError)
    : ZOVHourMinuteInterval()
{
    Set(in_text, in_throwOnError);
}

bool ZOVHourMinuteInterval::Validate(uint32_t in_hour, uint32_t in_minute)
{
    // Slots after the two given ones are zero-initialised, so the core check gets a full
    // MAX_FIELDS array with no stray values.
    const uint32_t fields[ZOVIntervalCore::MAX_FIELDS] = {in_hour, in_minute};
    return ZOVIntervalCore::Validate(LAYOUT, fields);
}

ZOVIntervalCore::Value ZOVHourMinuteInterval::ToCore() const
{
    // The empty braces zero the slots and the fraction this type does not use. Five hours thirty,
    // negative, becomes fields 5 and 30 with isNegative true.
    ZOVIntervalCore::Value core = {};
    core.fields[0] = hour;
    core.fields[1] = minute;
    core.isNegative = isNegative;
    return core;
}

// Copies straight into a default-constructed object, so CheckConstructed is not run on these
// values.
ZOVHourMinuteInterval ZOVHourMinuteInterval::FromCore(const ZOVIntervalCore::Value& in_value)
{
    ZOVHourMinuteInterval result;
    result.hour = in_value.fields[0];
    result.minute = in_value.fields[1];
    result.isNegative = in_value.isNegative;
    return result;
}

} // namespace Support
} // namespace Varav
