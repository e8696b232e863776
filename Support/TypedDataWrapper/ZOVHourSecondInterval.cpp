/*
 * Holds an interval of hours, minutes, seconds and a fraction, with the sign in its own flag, and
 * adapts it to the shared ZOVIntervalCore routines. Text constructors zero the object and hand
 * over to Set, while the field constructor stores its arguments and then calls CheckConstructed.
 * ToCore and FromCore mirror each other: hour, minute and second use slots 0 to 2, and the
 * fraction travels beside the array. A new field would need adding to both, and to the layout
 * checks.
 */
#include "Support/TypedDataWrapper/ZOVHourSecondInterval.h"

#include <cstddef>
#include <type_traits>

namespace Varav
{
namespace Support
{

// Converters copy these values as binary images: the shared base must add nothing.
static_assert(std::is_standard_layout<ZOVHourSecondInterval>::value &&
                  std::is_trivially_copyable<ZOVHourSecondInterval>::value,
              "ZOVHourSecondInterval must stay a plain image");
// Four 4-byte fields and a 1-byte flag make 17 bytes, padded to 20.
static_assert(sizeof(ZOVHourSecondInterval) == 20, "ZOVHourSecondInterval changed size");
static_assert(offsetof(ZOVHourSecondInterval, hour) == 0, "ZOVHourSecondInterval::hour moved");
static_assert(offsetof(ZOVHourSecondInterval, minute) == 4, "ZOVHourSecondInterval::minute moved");
static_assert(offsetof(ZOVHourSecondInterval, second) == 8, "ZOVHourSecondInterval::second moved");
static_assert(offsetof(ZOVHourSecondInterval, fraction) == 12, "ZOVHourSecondInterval::fraction moved");
static_assert(offsetof(ZOVHourSecondInterval, isNegative) == 16, "ZOVHourSecondInterval::isNegative moved");

ZOVHourSecondInterval::ZOVHourSecondInterval() : hour(0), minute(0), second(0), fraction(0), isNegative(false)
{
}

ZOVHourSecondInterval::ZOVHourSecondInterval(uint32_t in_hour, uint32_t in_minute, uint32_t in_second,
                                             uint32_t in_fraction, bool in_isNegative)
    : hour(in_hour), minute(in_minute), second(in_second), fraction(in_fraction), isNegative(in_isNegative)
{
    // Reads no parameters, so it depends on the initialisers above having filled the fields first.
    CheckConstructed();
}

ZOVHourSecondInterval::ZOVHourSecondInterval(const varav_wstring& in_text, uint32_t in_leadingPrecision,
                                             uint32_t in_fractionalPrecision, bool in_throwOnError)
    : ZOVHourSecondInterval()
{
    const std::string bytes = in_text.GetAsAnsiString(varav_wstring::s_appCharEncoding);
    // Leading precision goes before fractional precision. Both are uint32_t, so swapping them
    // would still compile.
    Set(bytes.data(), static_cast<uint32_t>(bytes.size()), in_leadingPrecision, in_fractionalPrecision,
        in_throwOnError);
}

ZOVHourSecondInterval::ZOVHourSecondInterval(const varav_wstring& in_text, bool in_throwOnError)
    : ZOVHourSecondInterval()
{
    Set(in_text, in_throwOnError);
}

ZOVHourSecondInterval::ZOVHourSecondInterval(const std::string& in_text, bool in_throwOnError)
    : ZOVHourSecondInterval()
{
    Set(in_text, in_throwOnError);
}

ZOVHourSecondInterval::ZOVHourSecondInterval(const char* in_text, uint32_t in_length, bool in_throwOnError)
    : ZOVHourSecondInterval()
{
    Set(in_text, in_length, in_throwOnError);
}

ZOVHourSecondInterval::ZOVHourSecondInterval(const char* in_text, bool in_throwOnError)
    : ZOVHourSecondInterval()
{
    Set(in_text, in_throwOnError);
}

// A negative precision is treated as 0 before it reaches the core formatter, so -1 and 0 give the
// same text.
std::string ZOVHourSecondInterval::ToString(int16_t in_fractionalPrecision) const
{
    return ZOVIntervalCore::ToString(LAYOUT, ToCore(),
                                     (in_fractionalPrecision < 0) ? 0 : in_fractionalPrecision);
}

bool ZOVHourSecondInterval::Validate(uint32_t in_hour, uint32_t in_minute, uint32_t in_second,
                                     uint32_t in_fraction)
{
    const uint32_t fields[ZOVIntervalCore::MAX_FIELDS] = {in_hour, in_minute, in_second};
    // The fraction has no slot in the fields array, so it is tested here on its own, with the
    // limit itself allowed. If it is too large, the core check is skipped and the result is false.
    return in_fraction <= ZOVIntervalCore::MAX_LEADING_FIELD && ZOVIntervalCore::Validate(LAYOUT, fields);
}

ZOVIntervalCore::Value ZOVHourSecondInterval::ToCore() const
{
    // Zeroing first leaves any slot after the third at 0.
    ZOVIntervalCore::Value core = {};
    core.fields[0] = hour;
    core.fields[1] = minute;
    core.fields[2] = second;
    core.fraction = fraction;
    core.isNegative = isNegative;
    return core;
}

// Inverse of ToCore: 1, 2 and 3 in slots 0 to 2 with fraction 4 come back as hour 1, minute 2,
// second 3, fraction 4. No range check happens here, so values outside the limits are copied as
// they are.
ZOVHourSecondInterval ZOVHourSecondInterval::FromCore(const ZOVIntervalCore::Value& in_value)
{
    ZOVHourSecondInterval result;
    result.hour = in_value.fields[0];
    result.minute = in_value.fields[1];
    result.second = in_value.fields[2];
    result.fraction = in_value.fraction;
    result.isNegative = in_value.isNegative;
    return result;
}

} // namespace Support
} // namespace Varav
