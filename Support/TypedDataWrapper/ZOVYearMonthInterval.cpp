/*
 * Holds an interval of years and months with one common sign, and uses ZOVIntervalCore for the
 * range rules. Text constructors begin with zeros and pass their input to Set. Validate, ToCore
 * and FromCore share one slot order, year in 0 and month in 1, and the three have to agree or the
 * units would be swapped without a compile error, as both are uint32_t.
 */
#include "Support/TypedDataWrapper/ZOVYearMonthInterval.h"

#include <cstddef>
#include <type_traits>

namespace Varav
{
namespace Support
{

// Converters copy these values as binary images: the shared base must add nothing.
static_assert(std::is_standard_layout<ZOVYearMonthInterval>::value &&
                  std::is_trivially_copyable<ZOVYearMonthInterval>::value,
              "ZOVYearMonthInterval must stay a plain image");
// Year and month fill the first eight bytes; the flag and its padding fill the last four.
static_assert(sizeof(ZOVYearMonthInterval) == 12, "ZOVYearMonthInterval changed size");
static_assert(offsetof(ZOVYearMonthInterval, year) == 0, "ZOVYearMonthInterval::year moved");
static_assert(offsetof(ZOVYearMonthInterval, month) == 4, "ZOVYearMonthInterval::month moved");
static_assert(offsetof(ZOVYearMonthInterval, isNegative) == 8, "ZOVYearMonthInterval::isNegative moved");

ZOVYearMonthInterval::ZOVYearMonthInterval() : year(0), month(0), isNegative(false) {}

ZOVYearMonthInterval::ZOVYearMonthInterval(uint32_t in_year, uint32_t in_month, bool in_isNegative)
    : year(in_year), month(in_month), isNegative(in_isNegative)
{
    // Checks the stored members, so it has to follow the initializer list.
    CheckConstructed();
}

ZOVYearMonthInterval::ZOVYearMonthInterval(const varav_wstring& in_text, uint32_t in_leadingPrecision,
                                           bool in_throwOnError)
    : ZOVYearMonthInterval()
{
    // Holds the converted text for as long as Set works on the pointer into it.
    const std::string bytes = in_text.GetAsAnsiString(varav_wstring::s_appCharEncoding);
    Set(bytes.data(), static_cast<uint32_t>(bytes.size()), in_leadingPrecision, in_throwOnError);
}

ZOVYearMonthInterval::ZOVYearMonthInterval(const varav_wstring& in_text, bool in_throwOnError)
    : ZOVYearMonthInterval()
{
    Set(in_text, in_throwOnError);
}

ZOVYearMonthInterval::ZOVYearMonthInterval(const std::string& in_text, bool in_throwOnError)
    : ZOVYearMonthInterval()
{
    Set(in_text, in_throwOnError);
}

ZOVYearMonthInterval::ZOVYearMonthInterval(const char* in_text, uint32_t in_length, bool in_throwOnError)
    : ZOVYearMonthInterval()
{
    Set(in_text, in_length, in_throwOnError);
}

ZOVYearMonthInterval::ZOVYearMonthInterval(const char* in_text, bool in_throwOnError) : ZOVYearMonthInterval()
{
    Set(in_text, in_throwOnError);
}

bool ZOVYearMonthInterval::Validate(uint32_t in_year, uint32_t in_month)
{
    // Slots after the month are zero-filled by the initializer.
    const uint32_t fields[ZOVIntervalCore::MAX_FIELDS] = {in_year, in_month};
    return ZOVIntervalCore::Validate(LAYOUT, fields);
}

ZOVIntervalCore::Value ZOVYearMonthInterval::ToCore() const
{
    // Starts from zeros because this type has no fraction to copy; the core gets 0 for it.
    ZOVIntervalCore::Value core = {};
    core.fields[0] = year;
    core.fields[1] = month;
    core.isNegative = isNegative;
    return core;
}

ZOVYearMonthInterval ZOVYearMonthInterval::FromCore(const ZOVIntervalCore::Value& in_value)
{
    // Only the two fields and the sign are taken over; a fraction in in_value is dropped.
    ZOVYearMonthInterval result;
    result.year = in_value.fields[0];
    result.month = in_value.fields[1];
    result.isNegative = in_value.isNegative;
    return result;
}

} // namespace Support
} // namespace Varav
