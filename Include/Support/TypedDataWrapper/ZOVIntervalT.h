// What the nine interval value types share around ZOVIntervalCore: parsing text, printing,
// validity and ordering. Each type derives from this (through ZOVIntervalOperatorsT or
// ZOVSecondsIntervalT) and supplies only its fields: a private constexpr LAYOUT and ToCore/FromCore,
// with this template as a friend. The base holds no data and has no virtual functions, so a type's
// layout stays that of its own fields (converters copy these values as binary images).
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVINTERVALT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVINTERVALT_H

#include "Support/TypedDataWrapper/ZOVIntervalCore.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace Varav
{
namespace Support
{

template <class Derived> class ZOVIntervalT
{
public:
    // Kinds without seconds: the leading field must stay below 10^9. Kinds with seconds: no
    // precision is tested and the fraction keeps its digits as written. Without in_throwOnError a
    // failure leaves the invalid marker and trailing fields are not range-tested.
    void Set(const char* in_text, uint32_t in_length, bool in_throwOnError)
    {
        if (Derived::LAYOUT.hasFraction)
        {
            Parse(in_text, in_length, false, 0, 0, in_throwOnError);
        }
        else
        {
            Parse(in_text, in_length, true, ZOVIntervalCore::DEFAULT_LEADING_PRECISION, 0, in_throwOnError);
        }
    }

    void Set(const char* in_text, bool in_throwOnError)
    {
        Set(in_text, (nullptr == in_text) ? 0 : static_cast<uint32_t>(std::strlen(in_text)), in_throwOnError);
    }

    void Set(const std::string& in_text, bool in_throwOnError)
    {
        Set(in_text.data(), static_cast<uint32_t>(in_text.size()), in_throwOnError);
    }

    void Set(const varav_wstring& in_text, bool in_throwOnError)
    {
        Set(in_text.GetAsAnsiString(varav_wstring::s_appCharEncoding), in_throwOnError);
    }

    // The fraction, when the kind has one and it is not 0, with as many digits as it has.
    std::string ToString() const { return ZOVIntervalCore::ToString(Derived::LAYOUT, Self().ToCore(), -1); }

    // Range test of the fields (not of the fraction).
    bool IsValid() const { return ZOVIntervalCore::IsValid(Derived::LAYOUT, Self().ToCore()); }

    void SetToInvalidValue()
    {
        ZOVIntervalCore::Value core = Self().ToCore();
        ZOVIntervalCore::SetToInvalidValue(core);
        Self() = Derived::FromCore(core);
    }

    // A zero compares equal to zero whatever its sign flag; a negative value is below every
    // other one.
    bool operator==(const Derived& in_other) const
    {
        return ZOVIntervalCore::Equal(Derived::LAYOUT, Self().ToCore(), in_other.ToCore());
    }

    bool operator!=(const Derived& in_other) const { return !(*this == in_other); }

    bool operator<(const Derived& in_other) const
    {
        return ZOVIntervalCore::Less(Derived::LAYOUT, Self().ToCore(), in_other.ToCore());
    }

    bool operator<=(const Derived& in_other) const { return *this == in_other || *this < in_other; }

    bool operator>(const Derived& in_other) const
    {
        return ZOVIntervalCore::Less(Derived::LAYOUT, in_other.ToCore(), Self().ToCore());
    }

    bool operator>=(const Derived& in_other) const { return *this == in_other || *this > in_other; }

    // Flips the sign in place; a zero stays positive.
    Derived& operator-()
    {
        Self().isNegative = !Self().isNegative;
        ZOVIntervalCore::Value core = Self().ToCore();
        ZOVIntervalCore::NormalizeZero(Derived::LAYOUT, core);
        Self().isNegative = core.isNegative;
        return Self();
    }

protected:
    const Derived& Self() const { return static_cast<const Derived&>(*this); }
    Derived& Self() { return static_cast<Derived&>(*this); }

    // Fields are stored as they are read, so a throwing parse leaves those already read.
    void Parse(const char* in_text, uint32_t in_length, bool in_checkPrecisions, uint32_t in_leadingPrecision,
               uint32_t in_fractionalPrecision, bool in_throwOnError)
    {
        ZOVIntervalCore::Value core = Self().ToCore();
        try
        {
            ZOVIntervalCore::Parse(Derived::LAYOUT, in_text, in_length, in_checkPrecisions,
                                   in_leadingPrecision, in_fractionalPrecision, in_throwOnError, core);
        }
        catch (...)
        {
            Self() = Derived::FromCore(core);
            throw;
        }
        Self() = Derived::FromCore(core);
    }

    // The validating constructor's test: a zero made positive, a field out of range the kind's
    // invalid-value error with the printed value.
    void CheckConstructed()
    {
        ZOVIntervalCore::Value core = Self().ToCore();
        ZOVIntervalCore::CheckConstructed(Derived::LAYOUT, core);
        Self() = Derived::FromCore(core);
    }
};

} // namespace Support
} // namespace Varav

#endif
