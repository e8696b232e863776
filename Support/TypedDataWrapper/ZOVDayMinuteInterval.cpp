#include "Support/TypedDataWrapper/ZOVDayMinuteInterval.h"

#include <cstring>

namespace Varav
{
namespace Support
{

namespace
{

constexpr ZOVIntervalCore::Layout LAYOUT = {
    3, {' ', ':'}, {0, 24, 60}, false, SI_ERR_INVALID_DAY_MINUTE_INTERVAL_VALUE};

uint32_t Length(const char* in_text)
{
    return (nullptr == in_text) ? 0 : static_cast<uint32_t>(std::strlen(in_text));
}

} // namespace

ZOVDayMinuteInterval::ZOVDayMinuteInterval() : day(0), hour(0), minute(0), isNegative(false) {}

ZOVDayMinuteInterval::ZOVDayMinuteInterval(uint32_t in_day, uint32_t in_hour, uint32_t in_minute,
                                           bool in_isNegative)
    : day(in_day), hour(in_hour), minute(in_minute), isNegative(in_isNegative)
{
    ZOVIntervalCore::Value core = ToCore();
    ZOVIntervalCore::CheckConstructed(LAYOUT, core);
    *this = FromCore(core);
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

void ZOVDayMinuteInterval::Set(const char* in_text, uint32_t in_length, uint32_t in_leadingPrecision,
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

void ZOVDayMinuteInterval::Set(const char* in_text, uint32_t in_length, bool in_throwOnError)
{
    Set(in_text, in_length, ZOVIntervalCore::DEFAULT_LEADING_PRECISION, in_throwOnError);
}

void ZOVDayMinuteInterval::Set(const char* in_text, bool in_throwOnError)
{
    Set(in_text, Length(in_text), in_throwOnError);
}

void ZOVDayMinuteInterval::Set(const std::string& in_text, bool in_throwOnError)
{
    Set(in_text.data(), static_cast<uint32_t>(in_text.size()), in_throwOnError);
}

void ZOVDayMinuteInterval::Set(const varav_wstring& in_text, bool in_throwOnError)
{
    Set(in_text.GetAsAnsiString(varav_wstring::s_appCharEncoding), in_throwOnError);
}

std::string ZOVDayMinuteInterval::ToString() const
{
    return ZOVIntervalCore::ToString(LAYOUT, ToCore(), -1);
}

bool ZOVDayMinuteInterval::IsValid() const
{
    return ZOVIntervalCore::IsValid(LAYOUT, ToCore());
}

bool ZOVDayMinuteInterval::Validate(uint32_t in_day, uint32_t in_hour, uint32_t in_minute)
{
    const uint32_t fields[ZOVIntervalCore::MAX_FIELDS] = {in_day, in_hour, in_minute};
    return ZOVIntervalCore::Validate(LAYOUT, fields);
}

void ZOVDayMinuteInterval::SetToInvalidValue()
{
    ZOVIntervalCore::Value core = ToCore();
    ZOVIntervalCore::SetToInvalidValue(core);
    *this = FromCore(core);
}

bool ZOVDayMinuteInterval::operator==(const ZOVDayMinuteInterval& in_other) const
{
    return ZOVIntervalCore::Equal(LAYOUT, ToCore(), in_other.ToCore());
}

bool ZOVDayMinuteInterval::operator!=(const ZOVDayMinuteInterval& in_other) const
{
    return !(*this == in_other);
}

bool ZOVDayMinuteInterval::operator<(const ZOVDayMinuteInterval& in_other) const
{
    return ZOVIntervalCore::Less(LAYOUT, ToCore(), in_other.ToCore());
}

bool ZOVDayMinuteInterval::operator<=(const ZOVDayMinuteInterval& in_other) const
{
    return *this == in_other || *this < in_other;
}

bool ZOVDayMinuteInterval::operator>(const ZOVDayMinuteInterval& in_other) const
{
    return ZOVIntervalCore::Less(LAYOUT, in_other.ToCore(), ToCore());
}

bool ZOVDayMinuteInterval::operator>=(const ZOVDayMinuteInterval& in_other) const
{
    return *this == in_other || *this > in_other;
}

ZOVDayMinuteInterval& ZOVDayMinuteInterval::operator-()
{
    isNegative = !isNegative;
    ZOVIntervalCore::Value core = ToCore();
    ZOVIntervalCore::NormalizeZero(LAYOUT, core);
    isNegative = core.isNegative;
    return *this;
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator+(const ZOVDayMinuteInterval& in_other) const
{
    return FromCore(ZOVIntervalCore::Add(LAYOUT, ToCore(), in_other.ToCore(), true));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator-(const ZOVDayMinuteInterval& in_other) const
{
    ZOVIntervalCore::Value other = in_other.ToCore();
    other.isNegative = !other.isNegative;
    return FromCore(ZOVIntervalCore::Add(LAYOUT, ToCore(), other, true));
}

ZOVDayMinuteInterval& ZOVDayMinuteInterval::operator+=(const ZOVDayMinuteInterval& in_other)
{
    *this = FromCore(ZOVIntervalCore::Add(LAYOUT, ToCore(), in_other.ToCore(), false));
    return *this;
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator*(signed char in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<int64_t>(in_factor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator*(short in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<int64_t>(in_factor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator*(int in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<int64_t>(in_factor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator*(long in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<int64_t>(in_factor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator*(long long in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<int64_t>(in_factor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator*(unsigned char in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator*(unsigned short in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator*(unsigned int in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator*(unsigned long in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator*(unsigned long long in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator*(float in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<double>(in_factor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator*(double in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<double>(in_factor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator*(const ZOVExactNumericType& in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), in_factor));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator/(signed char in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator/(short in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator/(int in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator/(long in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator/(long long in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator/(unsigned char in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator/(unsigned short in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator/(unsigned int in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator/(unsigned long in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator/(unsigned long long in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator/(float in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<double>(in_divisor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator/(double in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<double>(in_divisor)));
}

ZOVDayMinuteInterval ZOVDayMinuteInterval::operator/(const ZOVExactNumericType& in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), in_divisor));
}

ZOVIntervalCore::Value ZOVDayMinuteInterval::ToCore() const
{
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
