/*
 * Keeps an interval of seconds as a small plain value and leaves text handling and the range check
 * of the seconds to ZOVIntervalCore. The text constructors delegate to the default constructor
 * before they call Set, so the fields hold zeros by the time parsing starts. ToCore and FromCore
 * carry the named fields to and from the core's field array and must stay mirror images of each
 * other.
 */
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"

#include <cstddef>
#include <type_traits>

namespace Varav
{
namespace Support
{

// Converters copy these values as binary images: the shared base must add nothing.
static_assert(std::is_standard_layout<ZOVSecondInterval>::value &&
                  std::is_trivially_copyable<ZOVSecondInterval>::value,
              "ZOVSecondInterval must stay a plain image");
// second at 0, fraction at 4 and the flag at 8; the bytes after the flag pad the size to 12.
static_assert(sizeof(ZOVSecondInterval) == 12, "ZOVSecondInterval changed size");
static_assert(offsetof(ZOVSecondInterval, second) == 0, "ZOVSecondInterval::second moved");
static_assert(offsetof(ZOVSecondInterval, fraction) == 4, "ZOVSecondInterval::fraction moved");
static_assert(offsetof(ZOVSecondInterval, isNegative) == 8, "ZOVSecondInterval::isNegative moved");

ZOVSecondInterval::ZOVSecondInterval() : second(0), fraction(0), isNegative(false) {}

ZOVSecondInterval::ZOVSecondInterval(uint32_t in_second, uint32_t in_fraction, bool in_isNegative)
    : second(in_second), fraction(in_fraction), isNegative(in_isNegative)
{
    // Takes no arguments, so it can run only once the initializers have filled the fields.
    CheckConstructed();
}

ZOVSecondInterval::ZOVSecondInterval(const varav_wstring& in_text, uint32_t in_leadingPrecision,
                                     uint32_t in_fractionalPrecision, bool in_throwOnError)
    : ZOVSecondInterval()
{
    // The named string keeps the converted bytes alive while Set reads them by pointer and length.
    const std::string bytes = in_text.GetAsAnsiString(varav_wstring::s_appCharEncoding);
    Set(bytes.data(), static_cast<uint32_t>(bytes.size()), in_leadingPrecision, in_fractionalPrecision,
        in_throwOnError);
}

ZOVSecondInterval::ZOVSecondInterval(const varav_wstring& in_text, bool in_throwOnError) : ZOVSecondInterval()
{
    Set(in_text, in_throwOnError);
}

ZOVSecondInterval::ZOVSecondInterval(const std::string& in_text, bool in_throwOnError) : ZOVSecondInterval()
{
    Set(in_text, in_throwOnError);
}

ZOVSecondInterval::ZOVSecondInterval(const char* in_text, uint32_t in_length, bool in_throwOnError)
    : ZOVSecondInterval()
{
    Set(in_text, in_length, in_throwOnError);
}

ZOVSecondInterval::ZOVSecondInterval(const char* in_text, bool in_throwOnError) : ZOVSecondInterval()
{
    Set(in_text, in_throwOnError);
}

std::string ZOVSecondInterval::ToString(uint16_t in_fractionalPrecision) const
{
    return ZOVIntervalCore::ToString(LAYOUT, ToCore(), in_fractionalPrecision);
}

bool ZOVSecondInterval::Validate(uint32_t in_second, uint32_t in_fraction)
{
    const uint32_t fields[ZOVIntervalCore::MAX_FIELDS] = {in_second};
    // The core's check receives no fraction, so it is bounded here, with the limit itself allowed.
    return in_fraction <= ZOVIntervalCore::MAX_LEADING_FIELD && ZOVIntervalCore::Validate(LAYOUT, fields);
}

ZOVIntervalCore::Value ZOVSecondInterval::ToCore() const
{
    // Value-initialized, so the array entries this type does not use reach the core as 0.
    ZOVIntervalCore::Value core = {};
    core.fields[0] = second;
    core.fraction = fraction;
    core.isNegative = isNegative;
    return core;
}

ZOVSecondInterval ZOVSecondInterval::FromCore(const ZOVIntervalCore::Value& in_value)
{
    ZOVSecondInterval result;
    result.second = in_value.fields[0];
    result.fraction = in_value.fraction;
    result.isNegative = in_value.isNegative;
    return result;
}

} // namespace Support
} // namespace Varav
