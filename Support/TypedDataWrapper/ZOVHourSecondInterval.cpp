#include "Support/TypedDataWrapper/ZOVHourSecondInterval.h"

#include <cstring>

namespace Varav
{
namespace Support
{

namespace
{

constexpr ZOVIntervalCore::Layout LAYOUT = {
    3, {':', ':'}, {0, 60, 60}, true, SI_ERR_INVALID_HOUR_SECOND_INTERVAL_VALUE};

uint32_t Length(const char* in_text)
{
    return (nullptr == in_text) ? 0 : static_cast<uint32_t>(std::strlen(in_text));
}

} // namespace

ZOVHourSecondInterval::ZOVHourSecondInterval() : hour(0), minute(0), second(0), fraction(0), isNegative(false)
{
}

ZOVHourSecondInterval::ZOVHourSecondInterval(uint32_t in_hour, uint32_t in_minute, uint32_t in_second,
                                             uint32_t in_fraction, bool in_isNegative)
    : hour(in_hour), minute(in_minute), second(in_second), fraction(in_fraction), isNegative(in_isNegative)
{
    ZOVIntervalCore::Value core = ToCore();
    ZOVIntervalCore::CheckConstructed(LAYOUT, core);
    *this = FromCore(core);
}

ZOVHourSecondInterval::ZOVHourSecondInterval(const varav_wstring& in_text, uint32_t in_leadingPrecision,
                                             uint32_t in_fractionalPrecision, bool in_throwOnError)
    : ZOVHourSecondInterval()
{
    const std::string bytes = in_text.GetAsAnsiString(varav_wstring::s_appCharEncoding);
    Set(bytes.data(), static_cast<uint32_t>(bytes.size()), in_leadingPrecision, in_fractionalPrecision,
        in_throwOnError);
}

ZOVHourSecondInterval::ZOVHourSecondInterval(const varav_wstring& in_text, bool in_throwOnError)
    : ZOVHourSecondInterval()
{
    Set(in_text, in_throwOnError);
}

ZOVHourSecondInterval::ZOVHourSecondInterval(const std::string& in_text, bool in_throwOnError)
    : ZOVHourSecondInterval()
{
    Set(in_text, in_throwOnError);
}

ZOVHourSecondInterval::ZOVHourSecondInterval(const char* in_text, uint32_t in_length, bool in_throwOnError)
    : ZOVHourSecondInterval()
{
    Set(in_text, in_length, in_throwOnError);
}

ZOVHourSecondInterval::ZOVHourSecondInterval(const char* in_text, bool in_throwOnError)
    : ZOVHourSecondInterval()
{
    Set(in_text, in_throwOnError);
}

void ZOVHourSecondInterval::Set(const char* in_text, uint32_t in_length, uint32_t in_leadingPrecision,
                                uint32_t in_fractionalPrecision, bool in_throwOnError)
{
    ZOVIntervalCore::Value core = ToCore();
    try
    {
        ZOVIntervalCore::Parse(LAYOUT, in_text, in_length, true, in_leadingPrecision, in_fractionalPrecision,
                               in_throwOnError, core);
    }
    catch (...)
    {
        *this = FromCore(core);
        throw;
    }
    *this = FromCore(core);
}

void ZOVHourSecondInterval::Set(const char* in_text, uint32_t in_length, bool in_throwOnError)
{
    ZOVIntervalCore::Value core = ToCore();
    try
    {
        ZOVIntervalCore::Parse(LAYOUT, in_text, in_length, false, 0, 0, in_throwOnError, core);
    }
    catch (...)
    {
        *this = FromCore(core);
        throw;
    }
    *this = FromCore(core);
}

void ZOVHourSecondInterval::Set(const char* in_text, bool in_throwOnError)
{
    Set(in_text, Length(in_text), in_throwOnError);
}

void ZOVHourSecondInterval::Set(const std::string& in_text, bool in_throwOnError)
{
    Set(in_text.data(), static_cast<uint32_t>(in_text.size()), in_throwOnError);
}

void ZOVHourSecondInterval::Set(const varav_wstring& in_text, bool in_throwOnError)
{
    Set(in_text.GetAsAnsiString(varav_wstring::s_appCharEncoding), in_throwOnError);
}

std::string ZOVHourSecondInterval::ToString(int16_t in_fractionalPrecision) const
{
    return ZOVIntervalCore::ToString(LAYOUT, ToCore(),
                                     (in_fractionalPrecision < 0) ? 0 : in_fractionalPrecision);
}

std::string ZOVHourSecondInterval::ToString() const
{
    return ZOVIntervalCore::ToString(LAYOUT, ToCore(), -1);
}

bool ZOVHourSecondInterval::IsValid() const
{
    return ZOVIntervalCore::IsValid(LAYOUT, ToCore());
}

bool ZOVHourSecondInterval::Validate(uint32_t in_hour, uint32_t in_minute, uint32_t in_second,
                                     uint32_t in_fraction)
{
    const uint32_t fields[ZOVIntervalCore::MAX_FIELDS] = {in_hour, in_minute, in_second};
    return in_fraction <= ZOVIntervalCore::MAX_LEADING_FIELD && ZOVIntervalCore::Validate(LAYOUT, fields);
}

void ZOVHourSecondInterval::SetToInvalidValue()
{
    ZOVIntervalCore::Value core = ToCore();
    ZOVIntervalCore::SetToInvalidValue(core);
    *this = FromCore(core);
}

bool ZOVHourSecondInterval::operator==(const ZOVHourSecondInterval& in_other) const
{
    return ZOVIntervalCore::Equal(LAYOUT, ToCore(), in_other.ToCore());
}

bool ZOVHourSecondInterval::operator!=(const ZOVHourSecondInterval& in_other) const
{
    return !(*this == in_other);
}

bool ZOVHourSecondInterval::operator<(const ZOVHourSecondInterval& in_other) const
{
    return ZOVIntervalCore::Less(LAYOUT, ToCore(), in_other.ToCore());
}

bool ZOVHourSecondInterval::operator<=(const ZOVHourSecondInterval& in_other) const
{
    return *this == in_other || *this < in_other;
}

bool ZOVHourSecondInterval::operator>(const ZOVHourSecondInterval& in_other) const
{
    return ZOVIntervalCore::Less(LAYOUT, in_other.ToCore(), ToCore());
}

bool ZOVHourSecondInterval::operator>=(const ZOVHourSecondInterval& in_other) const
{
    return *this == in_other || *this > in_other;
}

ZOVHourSecondInterval& ZOVHourSecondInterval::operator-()
{
    isNegative = !isNegative;
    ZOVIntervalCore::Value core = ToCore();
    ZOVIntervalCore::NormalizeZero(LAYOUT, core);
    isNegative = core.isNegative;
    return *this;
}

ZOVHourSecondInterval ZOVHourSecondInterval::Add(const ZOVHourSecondInterval& in_other,
                                                 int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::AddSeconds(LAYOUT, ToCore(), in_other.ToCore(), in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Subtract(const ZOVHourSecondInterval& in_other,
                                                      int16_t in_fractionalPrecision) const
{
    ZOVIntervalCore::Value other = in_other.ToCore();
    other.isNegative = !other.isNegative;
    return FromCore(ZOVIntervalCore::AddSeconds(LAYOUT, ToCore(), other, in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Multiply(signed char in_factor,
                                                      int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::MultiplySeconds(LAYOUT, ToCore(), static_cast<int64_t>(in_factor),
                                                     in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Multiply(short in_factor, int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::MultiplySeconds(LAYOUT, ToCore(), static_cast<int64_t>(in_factor),
                                                     in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Multiply(int in_factor, int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::MultiplySeconds(LAYOUT, ToCore(), static_cast<int64_t>(in_factor),
                                                     in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Multiply(long in_factor, int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::MultiplySeconds(LAYOUT, ToCore(), static_cast<int64_t>(in_factor),
                                                     in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Multiply(long long in_factor,
                                                      int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::MultiplySeconds(LAYOUT, ToCore(), static_cast<int64_t>(in_factor),
                                                     in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Multiply(unsigned char in_factor,
                                                      int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::MultiplySeconds(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor),
                                                     in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Multiply(unsigned short in_factor,
                                                      int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::MultiplySeconds(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor),
                                                     in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Multiply(unsigned int in_factor,
                                                      int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::MultiplySeconds(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor),
                                                     in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Multiply(unsigned long in_factor,
                                                      int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::MultiplySeconds(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor),
                                                     in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Multiply(unsigned long long in_factor,
                                                      int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::MultiplySeconds(LAYOUT, ToCore(), static_cast<uint64_t>(in_factor),
                                                     in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Multiply(float in_factor, int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::MultiplySeconds(LAYOUT, ToCore(), static_cast<double>(in_factor),
                                                     in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Multiply(double in_factor, int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::MultiplySeconds(LAYOUT, ToCore(), static_cast<double>(in_factor),
                                                     in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Multiply(const ZOVExactNumericType& in_factor,
                                                      int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::MultiplySeconds(LAYOUT, ToCore(), in_factor, in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Divide(signed char in_divisor,
                                                    int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::DivideSeconds(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor),
                                                   in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Divide(short in_divisor, int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::DivideSeconds(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor),
                                                   in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Divide(int in_divisor, int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::DivideSeconds(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor),
                                                   in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Divide(long in_divisor, int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::DivideSeconds(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor),
                                                   in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Divide(long long in_divisor,
                                                    int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::DivideSeconds(LAYOUT, ToCore(), static_cast<int64_t>(in_divisor),
                                                   in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Divide(unsigned char in_divisor,
                                                    int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::DivideSeconds(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor),
                                                   in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Divide(unsigned short in_divisor,
                                                    int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::DivideSeconds(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor),
                                                   in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Divide(unsigned int in_divisor,
                                                    int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::DivideSeconds(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor),
                                                   in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Divide(unsigned long in_divisor,
                                                    int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::DivideSeconds(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor),
                                                   in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Divide(unsigned long long in_divisor,
                                                    int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::DivideSeconds(LAYOUT, ToCore(), static_cast<uint64_t>(in_divisor),
                                                   in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Divide(float in_divisor, int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::DivideSeconds(LAYOUT, ToCore(), static_cast<double>(in_divisor),
                                                   in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Divide(double in_divisor, int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::DivideSeconds(LAYOUT, ToCore(), static_cast<double>(in_divisor),
                                                   in_fractionalPrecision));
}

ZOVHourSecondInterval ZOVHourSecondInterval::Divide(const ZOVExactNumericType& in_divisor,
                                                    int16_t in_fractionalPrecision) const
{
    return FromCore(ZOVIntervalCore::DivideSeconds(LAYOUT, ToCore(), in_divisor, in_fractionalPrecision));
}

ZOVIntervalCore::Value ZOVHourSecondInterval::ToCore() const
{
    ZOVIntervalCore::Value core = {};
    core.fields[0] = hour;
    core.fields[1] = minute;
    core.fields[2] = second;
    core.fraction = fraction;
    core.isNegative = isNegative;
    return core;
}

ZOVHourSecondInterval ZOVHourSecondInterval::FromCore(const ZOVIntervalCore::Value& in_value)
{
    ZOVHourSecondInterval result;
    result.hour = in_value.fields[0];
    result.minute = in_value.fields[1];
    result.second = in_value.fields[2];
    result.fraction = in_value.fraction;
    result.isNegative = in_value.isNegative;
    return result;
}

} // namespace Support
} // namespace Varav
