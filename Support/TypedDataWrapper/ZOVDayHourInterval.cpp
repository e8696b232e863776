/*
 * Holds a span of days and hours as two unsigned counts and a sign flag, and links that plain
 * record to the shared interval code in ZOVIntervalCore. The constructors either take the fields
 * and then run CheckConstructed(), or start from the zero value and leave the parsing to a Set
 * overload. ToCore() and FromCore() translate between the named members and the core's field
 * array, where index 0 is the day and 1 the hour, and Validate() builds the same array. That index
 * order has to stay the same in all three.
 */
#include "Support/TypedDataWrapper/ZOVDayHourInterval.h"

#include <cstddef>
#include <type_traits>

namespace Varav
{
namespace Support
{

// Converters copy these values as binary images: the shared base must add nothing.
static_assert(std::is_standard_layout<ZOVDayHourInterval>::value &&
                  std::is_trivially_copyable<ZOVDayHourInterval>::value,
              "ZOVDayHourInterval must stay a plain image");
// The two counts take four bytes each; the last four hold the flag and its padding.
static_assert(sizeof(ZOVDayHourInterval) == 12, "ZOVDayHourInterval changed size");
static_assert(offsetof(ZOVDayHourInterval, day) == 0, "ZOVDayHourInterval::day moved");
static_assert(offsetof(ZOVDayHourInterval, hour) == 4, "ZOVDayHourInterval::hour moved");
static_assert(offsetof(ZOVDayHourInterval, isNegative) == 8, "ZOVDayHourInterval::isNegative moved");

ZOVDayHourInterval::ZOVDayHourInterval() : day(0), hour(0), isNegative(false) {}

ZOVDayHourInterval::ZOVDayHourInterval(uint32_t in_day, uint32_t in_hour, bool in_isNegative)
    : day(in_day), hour(in_hour), isNegative(in_isNegative)
{
    CheckConstructed();
}

ZOVDayHourInterval::ZOVDayHourInterval(const varav_wstring& in_text, uint32_t in_leadingPrecision,
                                       bool in_throwOnError)
    : ZOVDayHourInterval()
{
    // Set works on bytes and a length here, so the text is first encoded into a local string that
    // outlives the call.
    const std::string bytes = in_text.GetAsAnsiString(varav_wstring::s_appCharEncoding);
    Set(bytes.data(), static_cast<uint32_t>(bytes.size()), in_leadingPrecision, in_throwOnError);
}

ZOVDayHourInterval::ZOVDayHourInterval(const varav_wstring& in_text, bool in_throwOnError)
    : ZOVDayHourInterval()
{
    Set(in_text, in_throwOnError);
}

ZOVDayHourInterval::ZOVDayHourInterval(const std::string& in_text, bool in_throwOnError)
    : ZOVDayHourInterval()
{
    Set(in_text, in_throwOnError);
}

ZOVDayHourInterval::ZOVDayHourInterval(const char* in_text, uint32_t in_length, bool in_throwOnError)
    : ZOVDayHourInterval()
{
    Set(in_text, in_length, in_throwOnError);
}

ZOVDayHourInterval::ZOVDayHourInterval(const char* in_text, bool in_throwOnError) : ZOVDayHourInterval()
{
    Set(in_text, in_throwOnError);
}

bool ZOVDayHourInterval::Validate(uint32_t in_day, uint32_t in_hour)
{
    // Slots beyond the hour are zero-filled by the initializer list.
    const uint32_t fields[ZOVIntervalCore::MAX_FIELDS] = {in_day, in_hour};
    return ZOVIntervalCore::Validate(LAYOUT, fields);
}

ZOVIntervalCore::Value ZOVDayHourInterval::ToCore() const
{
    ZOVIntervalCore::Value core = {};
    core.fields[0] = day;
    core.fields[1] = hour;
    core.isNegative = isNegative;
    return core;
}

ZOVDayHourInterval ZOVDayHourInterval::FromCore(const ZOVIntervalCore::Value& in_value)
{
    ZOVDayHourInterval result;
    result.day = in_value.fields[0];
    result.hour = in_value.fields[1];
    result.isNegative = in_value.isNegative;
    return result;
}

} // namespace Support
} // namespace Varav
