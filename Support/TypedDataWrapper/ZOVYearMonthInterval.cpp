#include "Support/TypedDataWrapper/ZOVYearMonthInterval.h"

#include <cstring>

namespace Varav
{
namespace Support
{

namespace
{

constexpr ZOVIntervalCore::Layout LAYOUT = {
    2, {'-'}, {0, 12}, false, SI_ERR_INVALID_YEAR_MONTH_INTERVAL_VALUE};

uint32_t Length(const char* in_text)
{
    return (nullptr == in_text) ? 0 : static_cast<uint32_t>(std::strlen(in_text));
}

} // namespace

ZOVYearMonthInterval::ZOVYearMonthInterval() : year(0), month(0), isNegative(false) {}

ZOVYearMonthInterval::ZOVYearMonthInterval(uint32_t in_year, uint32_t in_month, bool in_isNegative)
    : year(in_year), month(in_month), isNegative(in_isNegative)
{
    ZOVIntervalCore::Value core = ToCore();
    ZOVIntervalCore::CheckConstructed(LAYOUT, core);
    *this = FromCore(core);
}

ZOVYearMonthInterval::ZOVYearMonthInterval(const varav_wstring& in_text, uint32_t in_leadingPrecision,
                                           bool in_throwOnError)
    : ZOVYearMonthInterval()
{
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

void ZOVYearMonthInterval::Set(const char* in_text, uint32_t in_length, uint32_t in_leadingPrecision,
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

void ZOVYearMonthInterval::Set(const char* in_text, uint32_t in_length, bool in_throwOnError)
{
    Set(in_text, in_length, ZOVIntervalCore::DEFAULT_LEADING_PRECISION, in_throwOnError);
}

void ZOVYearMonthInterval::Set(const char* in_text, bool in_throwOnError)
{
    Set(in_text, Length(in_text), in_throwOnError);
}

void ZOVYearMonthInterval::Set(const std::string& in_text, bool in_throwOnError)
{
    Set(in_text.data(), static_cast<uint32_t>(in_text.size()), in_throwOnError);
}

void ZOVYearMonthInterval::Set(const varav_wstring& in_text, bool in_throwOnError)
{
    Set(in_text.GetAsAnsiString(varav_wstring::s_appCharEncoding), in_throwOnError);
}

std::string ZOVYearMonthInterval::ToString() const
{
    return ZOVIntervalCore::ToString(LAYOUT, ToCore(), -1);
}

bool ZOVYearMonthInterval::IsValid() const
{
    return ZOVIntervalCore::IsValid(LAYOUT, ToCore());
}

bool ZOVYearMonthInterval::Validate(uint32_t in_year, uint32_t in_month)
{
    const uint32_t fields[ZOVIntervalCore::MAX_FIELDS] = {in_year, in_month};
    return ZOVIntervalCore::Validate(LAYOUT, fields);
}

void ZOVYearMonthInterval::SetToInvalidValue()
{
    ZOVIntervalCore::Value core = ToCore();
    ZOVIntervalCore::SetToInvalidValue(core);
    *this = FromCore(core);
}

bool ZOVYearMonthInterval::operator==(const ZOVYearMonthInterval& in_other) const
{
    return ZOVIntervalCore::Equal(LAYOUT, ToCore(), in_other.ToCore());
}

bool ZOVYearMonthInterval::operator!=(const ZOVYearMonthInterval& in_other) const
{
    return !(*this == in_other);
}

bool ZOVYearMonthInterval::operator<(const ZOVYearMonthInterval& in_other) const
{
    return ZOVIntervalCore::Less(LAYOUT, ToCore(), in_other.ToCore());
}

bool ZOVYearMonthInterval::operator<=(const ZOVYearMonthInterval& in_other) const
{
    return *this == in_other || *this < in_other;
}

bool ZOVYearMonthInterval::operator>(const ZOVYearMonthInterval& in_other) const
{
    return ZOVIntervalCore::Less(LAYOUT, in_other.ToCore(), ToCore());
}

bool ZOVYearMonthInterval::operator>=(const ZOVYearMonthInterval& in_other) const
{
    return *this == in_other || *this > in_other;
}

ZOVYearMonthInterval& ZOVYearMonthInterval::operator-()
{
    isNegative = !isNegative;
    ZOVIntervalCore::Value core = ToCore();
    ZOVIntervalCore::NormalizeZero(LAYOUT, core);
    isNegative = core.isNegative;
    return *this;
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator+(const ZOVYearMonthInterval& in_other) const
{
    return FromCore(ZOVIntervalCore::Add(LAYOUT, ToCore(), in_other.ToCore(), true));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator-(const ZOVYearMonthInterval& in_other) const
{
    ZOVIntervalCore::Value other = in_other.ToCore();
    other.isNegative = !other.isNegative;
    return FromCore(ZOVIntervalCore::Add(LAYOUT, ToCore(), other, true));
}

ZOVYearMonthInterval& ZOVYearMonthInterval::operator+=(const ZOVYearMonthInterval& in_other)
{
    *this = FromCore(ZOVIntervalCore::Add(LAYOUT, ToCore(), in_other.ToCore(), false));
    return *this;
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator*(signed char in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<int64_t>(in_factor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator*(short in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<int64_t>(in_factor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator*(int in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<int64_t>(in_factor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator*(long in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<int64_t>(in_factor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator*(long long in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<int64_t>(in_factor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator*(unsigned char in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator*(unsigned short in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator*(unsigned int in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator*(unsigned long in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator*(unsigned long long in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator*(float in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<double>(in_factor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator*(double in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), static_cast<double>(in_factor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator*(const ZOVExactNumericType& in_factor) const
{
    return FromCore(ZOVIntervalCore::Multiply(LAYOUT, ToCore(), in_factor));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator/(signed char in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator/(short in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator/(int in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator/(long in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator/(long long in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator/(unsigned char in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator/(unsigned short in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator/(unsigned int in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator/(unsigned long in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator/(unsigned long long in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator/(float in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<double>(in_divisor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator/(double in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), static_cast<double>(in_divisor)));
}

ZOVYearMonthInterval ZOVYearMonthInterval::operator/(const ZOVExactNumericType& in_divisor) const
{
    return FromCore(ZOVIntervalCore::Divide(LAYOUT, ToCore(), in_divisor));
}

ZOVIntervalCore::Value ZOVYearMonthInterval::ToCore() const
{
    ZOVIntervalCore::Value core = {};
    core.fields[0] = year;
    core.fields[1] = month;
    core.isNegative = isNegative;
    return core;
}

ZOVYearMonthInterval ZOVYearMonthInterval::FromCore(const ZOVIntervalCore::Value& in_value)
{
    ZOVYearMonthInterval result;
    result.year = in_value.fields[0];
    result.month = in_value.fields[1];
    result.isNegative = in_value.isNegative;
    return result;
}

} // namespace Support
} // namespace Varav
