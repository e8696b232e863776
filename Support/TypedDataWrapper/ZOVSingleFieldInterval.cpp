#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"

#include <cstring>

namespace Varav
{
namespace Support
{

namespace
{

constexpr ZOVIntervalCore::Layout LAYOUT = {1, {}, {0}, false, SI_ERR_INVALID_SINGLE_FIELD_INTERVAL_VALUE};

uint32_t Length(const char* in_text)
{
    return (nullptr == in_text) ? 0 : static_cast<uint32_t>(std::strlen(in_text));
}

} // namespace

ZOVSingleFieldInterval::ZOVSingleFieldInterval() : value(0), isNegative(false) {}

ZOVSingleFieldInterval::ZOVSingleFieldInterval(uint32_t in_value, bool in_isNegative)
    : value(in_value), isNegative(in_isNegative)
{
    ZOVIntervalCore::Value core = ToCore();
    ZOVIntervalCore::CheckConstructed(LAYOUT, core);
    *this = FromCore(core);
}

ZOVSingleFieldInterval::ZOVSingleFieldInterval(const varav_wstring& in_text, uint32_t in_leadingPrecision,
                                               bool in_throwOnError)
    : ZOVSingleFieldInterval()
{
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

void ZOVSingleFieldInterval::Set(const char* in_text, uint32_t in_length, uint32_t in_leadingPrecision,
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

void ZOVSingleFieldInterval::Set(const char* in_text, uint32_t in_length, bool in_throwOnError)
{
    Set(in_text, in_length, ZOVIntervalCore::DEFAULT_LEADING_PRECISION, in_throwOnError);
}

void ZOVSingleFieldInterval::Set(const char* in_text, bool in_throwOnError)
{
    Set(in_text, Length(in_text), in_throwOnError);
}

void ZOVSingleFieldInterval::Set(const std::string& in_text, bool in_throwOnError)
{
    Set(in_text.data(), static_cast<uint32_t>(in_text.size()), in_throwOnError);
}

void ZOVSingleFieldInterval::Set(const varav_wstring& in_text, bool in_throwOnError)
{
    Set(in_text.GetAsAnsiString(varav_wstring::s_appCharEncoding), in_throwOnError);
}

std::string ZOVSingleFieldInterval::ToString() const
{
    return ZOVIntervalCore::ToString(LAYOUT, ToCore(), -1);
}

bool ZOVSingleFieldInterval::IsValid() const
{
    return ZOVIntervalCore::IsValid(LAYOUT, ToCore());
}

bool ZOVSingleFieldInterval::Validate(uint32_t in_value)
{
    const uint32_t fields[ZOVIntervalCore::MAX_FIELDS] = {in_value};
    return ZOVIntervalCore::Validate(LAYOUT, fields);
}

void ZOVSingleFieldInterval::SetToInvalidValue()
{
    ZOVIntervalCore::Value core = ToCore();
    ZOVIntervalCore::SetToInvalidValue(core);
    *this = FromCore(core);
}

bool ZOVSingleFieldInterval::operator==(const ZOVSingleFieldInterval& in_other) const
{
    return ZOVIntervalCore::Equal(LAYOUT, ToCore(), in_other.ToCore());
}

bool ZOVSingleFieldInterval::operator!=(const ZOVSingleFieldInterval& in_other) const
{
    return !(*this == in_other);
}

bool ZOVSingleFieldInterval::operator<(const ZOVSingleFieldInterval& in_other) const
{
    return ZOVIntervalCore::Less(LAYOUT, ToCore(), in_other.ToCore());
}

bool ZOVSingleFieldInterval::operator<=(const ZOVSingleFieldInterval& in_other) const
{
    return *this == in_other || *this < in_other;
}

bool ZOVSingleFieldInterval::operator>(const ZOVSingleFieldInterval& in_other) const
{
    return ZOVIntervalCore::Less(LAYOUT, in_other.ToCore(), ToCore());
}

bool ZOVSingleFieldInterval::operator>=(const ZOVSingleFieldInterval& in_other) const
{
    return *this == in_other || *this > in_other;
}

ZOVSingleFieldInterval& ZOVSingleFieldInterval::operator-()
{
    isNegative = !isNegative;
    ZOVIntervalCore::Value core = ToCore();
    ZOVIntervalCore::NormalizeZero(LAYOUT, core);
    isNegative = core.isNegative;
    return *this;
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator+(const ZOVSingleFieldInterval& in_other) const
{
    return FromCore(ZOVIntervalCore::Add(LAYOUT, ToCore(), in_other.ToCore(), true));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator-(const ZOVSingleFieldInterval& in_other) const
{
    ZOVIntervalCore::Value other = in_other.ToCore();
    other.isNegative = !other.isNegative;
    return FromCore(ZOVIntervalCore::Add(LAYOUT, ToCore(), other, true));
}

ZOVSingleFieldInterval& ZOVSingleFieldInterval::operator+=(const ZOVSingleFieldInterval& in_other)
{
    *this = FromCore(ZOVIntervalCore::Add(LAYOUT, ToCore(), in_other.ToCore(), false));
    return *this;
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator*(signed char in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<int64_t>(in_factor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator*(short in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<int64_t>(in_factor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator*(int in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<int64_t>(in_factor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator*(long in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<int64_t>(in_factor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator*(long long in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<int64_t>(in_factor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator*(unsigned char in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator*(unsigned short in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator*(unsigned int in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator*(unsigned long in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator*(unsigned long long in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator*(float in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<double>(in_factor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator*(double in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<double>(in_factor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator*(const ZOVExactNumericType& in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), in_factor));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator/(signed char in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator/(short in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator/(int in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator/(long in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator/(long long in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator/(unsigned char in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator/(unsigned short in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator/(unsigned int in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator/(unsigned long in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator/(unsigned long long in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator/(float in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<double>(in_divisor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator/(double in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<double>(in_divisor)));
}

ZOVSingleFieldInterval ZOVSingleFieldInterval::operator/(const ZOVExactNumericType& in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), in_divisor));
}

ZOVIntervalCore::Value ZOVSingleFieldInterval::ToCore() const
{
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
