/*
 * Holds an interval of minutes, seconds and a fraction as a plain 16-byte value and leaves the
 * rules for text and ranges to ZOVIntervalCore. ToCore and FromCore translate between the named
 * members and the core's field array, with minute in slot 0 and second in slot 1. The constructors
 * that take text first set a zero value and then let Set fill it.
 */
#include "Support/TypedDataWrapper/ZOVMinuteSecondInterval.h"

#include <cstddef>
#include <type_traits>

namespace Varav
{
namespace Support
{

// Converters copy these values as binary images: the shared base must add nothing.
static_assert(std::is_standard_layout<ZOVMinuteSecondInterval>::value &&
                  std::is_trivially_copyable<ZOVMinuteSecondInterval>::value,
              "ZOVMinuteSecondInterval must stay a plain image");
// Size and offsets together pin the binary image, so adding, reordering or widening a member stops
// the build here.
static_assert(sizeof(ZOVMinuteSecondInterval) == 16, "ZOVMinuteSecondInterval changed size");
static_assert(offsetof(ZOVMinuteSecondInterval, minute) == 0, "ZOVMinuteSecondInterval::minute moved");
static_assert(offsetof(ZOVMinuteSecondInterval, second) == 4, "ZOVMinuteSecondInterval::second moved");
static_assert(offsetof(ZOVMinuteSecondInterval, fraction) == 8, "ZOVMinuteSecondInterval::fraction moved");
static_assert(offsetof(ZOVMinuteSecondInterval, isNegative) == 12,
              "ZOVMinuteSecondInterval::isNegative moved");

ZOVMinuteSecondInterval::ZOVMinuteSecondInterval() : minute(0), second(0), fraction(0), isNegative(false) {}

ZOVMinuteSecondInterval::ZOVMinuteSecondInterval(uint32_t in_minute, uint32_t in_second, uint32_t in_fraction,
                                                 bool in_isNegative)
    : minute(in_minute), second(in_second), fraction(in_fraction), isNegative(in_isNegative)
{
    // Runs after the members are stored, since it takes no arguments and examines the object
    // itself.
    CheckConstructed();
}

ZOVMinuteSecondInterval::ZOVMinuteSecondInterval(const varav_wstring& in_text, uint32_t in_leadingPrecision,
                                                 uint32_t in_fractionalPrecision, bool in_throwOnError)
    : ZOVMinuteSecondInterval()
{
    // The converted text needs a named variable: Set receives a bare pointer into it, which must
    // stay valid during the call.
    const std::string bytes = in_text.GetAsAnsiString(varav_wstring::s_appCharEncoding);
    Set(bytes.data(), static_cast<uint32_t>(bytes.size()), in_leadingPrecision, in_fractionalPrecision,
        in_throwOnError);
}

ZOVMinuteSecondInterval::ZOVMinuteSecondInterval(const varav_wstring& in_text, bool in_throwOnError)
    : ZOVMinuteSecondInterval()
{
    Set(in_text, in_throwOnError);
}

ZOVMinuteSecondInterval::ZOVMinuteSecondInterval(const std::string& in_text, bool in_throwOnError)
    : ZOVMinuteSecondInterval()
{
    Set(in_text, in_throwOnError);
}

ZOVMinuteSecondInterval::ZOVMinuteSecondInterval(const char* in_text, uint32_t in_length,
                                                 bool in_throwOnError)
    : ZOVMinuteSecondInterval()
{
    Set(in_text, in_length, in_throwOnError);
}

ZOVMinuteSecondInterval::ZOVMinuteSecondInterval(const char* in_text, bool in_throwOnError)
    : ZOVMinuteSecondInterval()
{
    Set(in_text, in_throwOnError);
}

std::string ZOVMinuteSecondInterval::ToString(uint16_t in_fractionalPrecision) const
{
    // The precision serves as the width of the fraction, so 5 at precision 3 prints as ".005".
    // Being unsigned, it cannot select the core's unpadded form.
    return ZOVIntervalCore::ToString(LAYOUT, ToCore(), in_fractionalPrecision);
}

bool ZOVMinuteSecondInterval::Validate(uint32_t in_minute, uint32_t in_second, uint32_t in_fraction)
{
    const uint32_t fields[ZOVIntervalCore::MAX_FIELDS] = {in_minute, in_second};
    // The fraction is tested separately because the core's Validate looks at the fields only.
    return in_fraction <= ZOVIntervalCore::MAX_LEADING_FIELD && ZOVIntervalCore::Validate(LAYOUT, fields);
}

ZOVIntervalCore::Value ZOVMinuteSecondInterval::ToCore() const
{
    // Starts from zeros so that the slots this type does not use have a defined content.
    ZOVIntervalCore::Value core = {};
    core.fields[0] = minute;
    core.fields[1] = second;
    core.fraction = fraction;
    core.isNegative = isNegative;
    return core;
}

ZOVMinuteSecondInterval ZOVMinuteSecondInterval::FromCore(const ZOVIntervalCore::Value& in_value)
{
    // Starts from the default constructor and assigns the members directly, so no range check runs
    // and a value marked as invalid comes through unchanged.
    ZOVMinuteSecondInterval result;
    result.minute = in_value.fields[0];
    result.second = in_value.fields[1];
    result.fraction = in_value.fraction;
    result.isNegative = in_value.isNegative;
    return result;
}

} // namespace Support
} // namespace Varav
