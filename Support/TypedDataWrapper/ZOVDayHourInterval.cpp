#include "Support/TypedDataWrapper/ZOVDayHourInterval.h"

#include <cstring>

namespace Varav
{
namespace Support
{

namespace
{

constexpr ZOVIntervalCore::Layout LAYOUT = {2, {' '}, {0, 24}, false, SI_ERR_INVALID_DAY_HOUR_INTERVAL_VALUE};

uint32_t Length(const char* in_text)
{
    return (nullptr == in_text) ? 0 : static_cast<uint32_t>(std::strlen(in_text));
}

} // namespace

ZOVDayHourInterval::ZOVDayHourInterval() : day(0), hour(0), isNegative(false) {}

ZOVDayHourInterval::ZOVDayHourInterval(uint32_t in_day, uint32_t in_hour, bool in_isNegative)
    : day(in_day), hour(in_hour), isNegative(in_isNegative)
{
    ZOVIntervalCore::Value core = ToCore();
    ZOVIntervalCore::CheckConstructed(LAYOUT, core);
    *this = FromCore(core);
}

ZOVDayHourInterval::ZOVDayHourInterval(const varav_wstring& in_text, uint32_t in_leadingPrecision,
                                       bool in_throwOnError)
    : ZOVDayHourInterval()
{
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

void ZOVDayHourInterval::Set(const char* in_text, uint32_t in_length, uint32_t in_leadingPrecision,
                             bool in_throwOnError)
{
    ZOVIntervalCore::Value core = ToCore();
    try
    {
        ZOVIntervalCore::Parse(LAYOUT, in_text, in_length, true, in_leadingPrecision, 0, in_throwOnError,
                               core);
    }
    catch (...)
    {
        *this = FromCore(core);
        throw;
    }
    *this = FromCore(core);
}

void ZOVDayHourInterval::Set(const char* in_text, uint32_t in_length, bool in_throwOnError)
{
    Set(in_text, in_length, ZOVIntervalCore::DEFAULT_LEADING_PRECISION, in_throwOnError);
}

void ZOVDayHourInterval::Set(const char* in_text, bool in_throwOnError)
{
    Set(in_text, Length(in_text), in_throwOnError);
}

void ZOVDayHourInterval::Set(const std::string& in_text, bool in_throwOnError)
{
    Set(in_text.data(), static_cast<uint32_t>(in_text.size()), in_throwOnError);
}

void ZOVDayHourInterval::Set(const varav_wstring& in_text, bool in_throwOnError)
{
    Set(in_text.GetAsAnsiString(varav_wstring::s_appCharEncoding), in_throwOnError);
}

std::string ZOVDayHourInterval::ToString() const
{
    return ZOVIntervalCore::ToString(LAYOUT, ToCore(), -1);
}

bool ZOVDayHourInterval::IsValid() const
{
    return ZOVIntervalCore::IsValid(LAYOUT, ToCore());
}

bool ZOVDayHourInterval::Validate(uint32_t in_day, uint32_t in_hour)
{
    const uint32_t fields[ZOVIntervalCore::MAX_FIELDS] = {in_day, in_hour};
    return ZOVIntervalCore::Validate(LAYOUT, fields);
}

void ZOVDayHourInterval::SetToInvalidValue()
{
    ZOVIntervalCore::Value core = ToCore();
    ZOVIntervalCore::SetToInvalidValue(core);
    *this = FromCore(core);
}

bool ZOVDayHourInterval::operator==(const ZOVDayHourInterval& in_other) const
{
    return ZOVIntervalCore::Equal(LAYOUT, ToCore(), in_other.ToCore());
}

bool ZOVDayHourInterval::operator!=(const ZOVDayHourInterval& in_other) const
{
    return !(*this == in_other);
}

bool ZOVDayHourInterval::operator<(const ZOVDayHourInterval& in_other) const
{
    return ZOVIntervalCore::Less(LAYOUT, ToCore(), in_other.ToCore());
}

bool ZOVDayHourInterval::operator<=(const ZOVDayHourInterval& in_other) const
{
    return *this == in_other || *this < in_other;
}

bool ZOVDayHourInterval::operator>(const ZOVDayHourInterval& in_other) const
{
    return ZOVIntervalCore::Less(LAYOUT, in_other.ToCore(), ToCore());
}

bool ZOVDayHourInterval::operator>=(const ZOVDayHourInterval& in_other) const
{
    return *this == in_other || *this > in_other;
}

ZOVDayHourInterval& ZOVDayHourInterval::operator-()
{
    isNegative = !isNegative;
    ZOVIntervalCore::Value core = ToCore();
    ZOVIntervalCore::NormalizeZero(LAYOUT, core);
    isNegative = core.isNegative;
    return *this;
}

ZOVDayHourInterval ZOVDayHourInterval::operator+(const ZOVDayHourInterval& in_other) const
{
    return FromCore(ZOVIntervalCore::Add(LAYOUT, ToCore(), in_other.ToCore(), true));
}

ZOVDayHourInterval ZOVDayHourInterval::operator-(const ZOVDayHourInterval& in_other) const
{
    ZOVIntervalCore::Value other = in_other.ToCore();
    other.isNegative = !other.isNegative;
    return FromCore(ZOVIntervalCore::Add(LAYOUT, ToCore(), other, true));
}

ZOVDayHourInterval& ZOVDayHourInterval::operator+=(const ZOVDayHourInterval& in_other)
{
    *this = FromCore(ZOVIntervalCore::Add(LAYOUT, ToCore(), in_other.ToCore(), false));
    return *this;
}

ZOVDayHourInterval ZOVDayHourInterval::operator*(signed char in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<int64_t>(in_factor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator*(short in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<int64_t>(in_factor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator*(int in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<int64_t>(in_factor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator*(long in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<int64_t>(in_factor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator*(long long in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<int64_t>(in_factor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator*(unsigned char in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator*(unsigned short in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator*(unsigned int in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator*(unsigned long in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator*(unsigned long long in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator*(float in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<double>(in_factor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator*(double in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<double>(in_factor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator*(const ZOVExactNumericType& in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), in_factor));
}

ZOVDayHourInterval ZOVDayHourInterval::operator/(signed char in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator/(short in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator/(int in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator/(long in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator/(long long in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator/(unsigned char in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator/(unsigned short in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator/(unsigned int in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator/(unsigned long in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator/(unsigned long long in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator/(float in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<double>(in_divisor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator/(double in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<double>(in_divisor)));
}

ZOVDayHourInterval ZOVDayHourInterval::operator/(const ZOVExactNumericType& in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), in_divisor));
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
