/*
 * Stores a span of days, hours, minutes and seconds with a fractional part and one sign, and turns
 * it into the form that ZOVIntervalCore formats and checks. The four counts travel in the core's
 * field array at indexes 0 to 3, while the fraction has a member of its own there, so code that
 * handles the array alone misses it. Text constructors zero the object and then call Set; the
 * field constructor stores its arguments and calls CheckConstructed(). ToString() goes through
 * ToCore(), and FromCore() is the reverse trip.
 */
#include "Support/TypedDataWrapper/ZOVDaySecondInterval.h"

#include <cstddef>
#include <type_traits>

namespace Varav
{
namespace Support
{

// Converters copy these values as binary images: the shared base must add nothing.
static_assert(std::is_standard_layout<ZOVDaySecondInterval>::value &&
                  std::is_trivially_copyable<ZOVDaySecondInterval>::value,
              "ZOVDaySecondInterval must stay a plain image");
// Five four-byte members reach offset 20; the flag and its padding make it 24.
static_assert(sizeof(ZOVDaySecondInterval) == 24, "ZOVDaySecondInterval changed size");
static_assert(offsetof(ZOVDaySecondInterval, day) == 0, "ZOVDaySecondInterval::day moved");
static_assert(offsetof(ZOVDaySecondInterval, hour) == 4, "ZOVDaySecondInterval::hour moved");
static_assert(offsetof(ZOVDaySecondInterval, minute) == 8, "ZOVDaySecondInterval::minute moved");
static_assert(offsetof(ZOVDaySecondInterval, second) == 12, "ZOVDaySecondInterval::second moved");
static_assert(offsetof(ZOVDaySecondInterval, fraction) == 16, "ZOVDaySecondInterval::fraction moved");
static_assert(offsetof(ZOVDaySecondInterval, isNegative) == 20, "ZOVDaySecondInterval::isNegative moved");

ZOVDaySecondInterval::ZOVDaySecondInterval()
    : day(0), hour(0), minute(0), second(0), fraction(0), isNegative(false)
{
}

ZOVDaySecondInterval::ZOVDaySecondInterval(uint32_t in_day, uint32_t in_hour, uint32_t in_minute,
                                           uint32_t in_second, uint32_t in_fraction, bool in_isNegative)
    : day(in_day), hour(in_hour), minute(in_minute), second(in_second), fraction(in_fraction),
      isNegative(in_isNegative)
{
    CheckConstructed();
}

ZOVDaySecondInterval::ZOVDaySecondInterval(const varav_wstring& in_text, uint32_t in_leadingPrecision,
                                           uint32_t in_fractionalPrecision, bool in_throwOnError)
    : ZOVDaySecondInterval()
{
    const std::string bytes = in_text.GetAsAnsiString(varav_wstring::s_appCharEncoding);
    Set(bytes.data(), static_cast<uint32_t>(bytes.size()), in_leadingPrecision, in_fractionalPrecision,
        in_throwOnError);
}

ZOVDaySecondInterval::ZOVDaySecondInterval(const varav_wstring& in_text, bool in_throwOnError)
    : ZOVDaySecondInterval()
{
    Set(in_text, in_throwOnError);
}

ZOVDaySecondInterval::ZOVDaySecondInterval(const std::string& in_text, bool in_throwOnError)
    : ZOVDaySecondInterval()
{
    Set(in_text, in_throwOnError);
}

ZOVDaySecondInterval::ZOVDaySecondInterval(const char* in_text, uint32_t in_length, bool in_throwOnError)
    : ZOVDaySecondInterval()
{
    Set(in_text, in_length, in_throwOnError);
}

ZOVDaySecondInterval::ZOVDaySecondInterval(const char* in_text, bool in_throwOnError) : ZOVDaySecondInterval()
{
    Set(in_text, in_throwOnError);
}

std::string ZOVDaySecondInterval::ToString(uint16_t in_fractionalPrecision) const
{
    // The value is handed over as a core copy, so formatting leaves this object alone.
    return ZOVIntervalCore::ToString(LAYOUT, ToCore(), in_fractionalPrecision);
}

bool ZOVDaySecondInterval::Validate(uint32_t in_day, uint32_t in_hour, uint32_t in_minute, uint32_t in_second,
                                    uint32_t in_fraction)
{
    // The fraction is left out of the array because it has no slot there; the return line tests it
    // separately.
    const uint32_t fields[ZOVIntervalCore::MAX_FIELDS] = {in_day, in_hour, in_minute, in_second};
    // The fraction shares the upper limit of the leading field and is tested first, so an
    // excessive one is refused without asking the core about the other fields.
    return in_fraction <= ZOVIntervalCore::MAX_LEADING_FIELD && ZOVIntervalCore::Validate(LAYOUT, fields);
}

ZOVIntervalCore::Value ZOVDaySecondInterval::ToCore() const
{
    ZOVIntervalCore::Value core = {};
    core.fields[0] = day;
    core.fields[1] = hour;
    core.fields[2] = minute;
    core.fields[3] = second;
    // Copied by name: the fraction is not part of the fields array, and leaving it out would lose
    // the sub-second part without an error.
    core.fraction = fraction;
    core.isNegative = isNegative;
    return core;
}

ZOVDaySecondInterval ZOVDaySecondInterval::FromCore(const ZOVIntervalCore::Value& in_value)
{
    ZOVDaySecondInterval result;
    result.day = in_value.fields[0];
    result.hour = in_value.fields[1];
    result.minute = in_value.fields[2];
    result.second = in_value.fields[3];
    result.fraction = in_value.fraction;
    result.isNegative = in_value.isNegative;
    return result;
}

} // namespace Support
} // namespace Varav
