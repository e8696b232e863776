/*
 * Stores an interval that has one unsigned field and a separate sign, and relies on
 * ZOVIntervalCore for the range rules. Construction from text starts from a zero, non-negative
 * value and then goes through Set. The number travels in slot 0 of the core's field array in
 * Validate, ToCore and FromCore alike, so a change of slot has to be made in all three.
 */
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"

#include <cstddef>
#include <type_traits>

namespace Varav
{
namespace Support
{

// Converters copy these values as binary images: the shared base must add nothing.
static_assert(std::is_standard_layout<ZOVSingleFieldInterval>::value &&
                  std::is_trivially_copyable<ZOVSingleFieldInterval>::value,
              "ZOVSingleFieldInterval must stay a plain image");
// The value takes bytes 0 to 3 and the flag starts at 4; padding after it brings the size to 8.
static_assert(sizeof(ZOVSingleFieldInterval) == 8, "ZOVSingleFieldInterval changed size");
static_assert(offsetof(ZOVSingleFieldInterval, value) == 0, "ZOVSingleFieldInterval::value moved");
static_assert(offsetof(ZOVSingleFieldInterval, isNegative) == 4, "ZOVSingleFieldInterval::isNegative moved");

ZOVSingleFieldInterval::ZOVSingleFieldInterval() : value(0), isNegative(false) {}

ZOVSingleFieldInterval::ZOVSingleFieldInterval(uint32_t in_value, bool in_isNegative)
    : value(in_value), isNegative(in_isNegative)
{
    // Runs in the body because it has to see the stored value and sign.
    CheckConstructed();
}

ZOVSingleFieldInterval::ZOVSingleFieldInterval(const varav_wstring& in_text, uint32_t in_leadingPrecision,
                                               bool in_throwOnError)
    : ZOVSingleFieldInterval()
{
    // Set gets a raw pointer into this string, which therefore has to live until the call returns.
    const std::string bytes = in_text.GetAsAnsiString(varav_wstring::s_appCharEncoding);
    Set(bytes.data(), static_cast<uint32_t>(bytes.size()), in_leadingPrecision, in_throwOnError);
}

ZOVSingleFieldInterval::ZOVSingleFieldInterval(const varav_wstring& in_text, bool in_throwOnError)
    : ZOVSingleFieldInterval()
{
    Set(in_text, in_throwOnError);
}

ZOVSingleFieldInterval::ZOVSingleFieldInterval(const std::string& in_text, bool in_throwOnError)
    : ZOVSingleFieldInterval()
{
    Set(in_text, in_throwOnError);
}

ZOVSingleFieldInterval::ZOVSingleFieldInterval(const char* in_text, uint32_t in_length, bool in_throwOnError)
    : ZOVSingleFieldInterval()
{
    Set(in_text, in_length, in_throwOnError);
}

ZOVSingleFieldInterval::ZOVSingleFieldInterval(const char* in_text, bool in_throwOnError)
    : ZOVSingleFieldInterval()
{
    Set(in_text, in_throwOnError);
}

bool ZOVSingleFieldInterval::Validate(uint32_t in_value)
{
    // One initializer is given, so the rest of the array is 0.
    const uint32_t fields[ZOVIntervalCore::MAX_FIELDS] = {in_value};
    return ZOVIntervalCore::Validate(LAYOUT, fields);
}

ZOVIntervalCore::Value ZOVSingleFieldInterval::ToCore() const
{
    // The braces zero the fraction and the unused fields, which this type has no members for.
    ZOVIntervalCore::Value core = {};
    core.fields[0] = value;
    core.isNegative = isNegative;
    return core;
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::FromCore(const ZOVIntervalCore::Value& in_value)
{
    ZOVSingleFieldInterval result;
    result.value = in_value.fields[0];
    result.isNegative = in_value.isNegative;
    return result;
}

} // namespace Support
} // namespace Varav
