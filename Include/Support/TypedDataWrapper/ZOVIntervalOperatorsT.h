// The arithmetic of the interval kinds without seconds (year-month and day-time kinds down to
// minutes), as operators on whole units of the last field; see ZOVIntervalT for how a type uses it.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVINTERVALOPERATORST_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVINTERVALOPERATORST_H

#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVIntervalCore.h"
#include "Support/TypedDataWrapper/ZOVIntervalT.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

template <class Derived> class ZOVIntervalOperatorsT : public ZOVIntervalT<Derived>
{
    using Base = ZOVIntervalT<Derived>;

public:
    using Base::Set;
    using Base::operator-;

    // The leading field must stay below 10^in_leadingPrecision. Without in_throwOnError a failure
    // leaves the invalid marker and trailing fields are not range-tested.
    void Set(const char* in_text, uint32_t in_length, uint32_t in_leadingPrecision, bool in_throwOnError)
    {
        Base::Parse(in_text, in_length, true, in_leadingPrecision, 0, in_throwOnError);
    }

    // Through the validating constructor: a result out of range throws the invalid-value error.
    Derived operator+(const Derived& in_other) const
    {
        return Derived::FromCore(
            ZOVIntervalCore::Add(Derived::LAYOUT, Base::Self().ToCore(), in_other.ToCore(), true));
    }

    Derived operator-(const Derived& in_other) const
    {
        ZOVIntervalCore::Value other = in_other.ToCore();
        other.isNegative = !other.isNegative;
        return Derived::FromCore(ZOVIntervalCore::Add(Derived::LAYOUT, Base::Self().ToCore(), other, true));
    }

    // Stored without a range test (sums of aggregates are tested by their caller).
    Derived& operator+=(const Derived& in_other)
    {
        Base::Self() = Derived::FromCore(
            ZOVIntervalCore::Add(Derived::LAYOUT, Base::Self().ToCore(), in_other.ToCore(), false));
        return Base::Self();
    }

    // A product whose leading field leaves nine digits throws "IntervalArithOverflow"; a
    // quotient that does (dividing by a number below 1) throws "IntervalFieldOverflow".
    Derived operator*(signed char in_factor) const { return MultiplyBy(static_cast<int64_t>(in_factor)); }
    Derived operator*(short in_factor) const { return MultiplyBy(static_cast<int64_t>(in_factor)); }
    Derived operator*(int in_factor) const { return MultiplyBy(static_cast<int64_t>(in_factor)); }
    Derived operator*(long in_factor) const { return MultiplyBy(static_cast<int64_t>(in_factor)); }
    Derived operator*(long long in_factor) const { return MultiplyBy(static_cast<int64_t>(in_factor)); }
    Derived operator*(unsigned char in_factor) const { return MultiplyBy(static_cast<uint64_t>(in_factor)); }
    Derived operator*(unsigned short in_factor) const { return MultiplyBy(static_cast<uint64_t>(in_factor)); }
    Derived operator*(unsigned int in_factor) const { return MultiplyBy(static_cast<uint64_t>(in_factor)); }
    Derived operator*(unsigned long in_factor) const { return MultiplyBy(static_cast<uint64_t>(in_factor)); }
    Derived operator*(unsigned long long in_factor) const
    {
        return MultiplyBy(static_cast<uint64_t>(in_factor));
    }
    Derived operator*(float in_factor) const { return MultiplyBy(static_cast<double>(in_factor)); }
    Derived operator*(double in_factor) const { return MultiplyBy(static_cast<double>(in_factor)); }
    Derived operator*(const ZOVExactNumericType& in_factor) const { return MultiplyBy(in_factor); }

    Derived operator/(signed char in_divisor) const { return DivideBy(static_cast<int64_t>(in_divisor)); }
    Derived operator/(short in_divisor) const { return DivideBy(static_cast<int64_t>(in_divisor)); }
    Derived operator/(int in_divisor) const { return DivideBy(static_cast<int64_t>(in_divisor)); }
    Derived operator/(long in_divisor) const { return DivideBy(static_cast<int64_t>(in_divisor)); }
    Derived operator/(long long in_divisor) const { return DivideBy(static_cast<int64_t>(in_divisor)); }
    Derived operator/(unsigned char in_divisor) const { return DivideBy(static_cast<uint64_t>(in_divisor)); }
    Derived operator/(unsigned short in_divisor) const { return DivideBy(static_cast<uint64_t>(in_divisor)); }
    Derived operator/(unsigned int in_divisor) const { return DivideBy(static_cast<uint64_t>(in_divisor)); }
    Derived operator/(unsigned long in_divisor) const { return DivideBy(static_cast<uint64_t>(in_divisor)); }
    Derived operator/(unsigned long long in_divisor) const
    {
        return DivideBy(static_cast<uint64_t>(in_divisor));
    }
    Derived operator/(float in_divisor) const { return DivideBy(static_cast<double>(in_divisor)); }
    Derived operator/(double in_divisor) const { return DivideBy(static_cast<double>(in_divisor)); }
    Derived operator/(const ZOVExactNumericType& in_divisor) const { return DivideBy(in_divisor); }

private:
    template <class Number> Derived MultiplyBy(const Number& in_factor) const
    {
        return Derived::FromCore(
            ZOVIntervalCore::Multiply(Derived::LAYOUT, Base::Self().ToCore(), in_factor));
    }

    template <class Number> Derived DivideBy(const Number& in_divisor) const
    {
        return Derived::FromCore(ZOVIntervalCore::Divide(Derived::LAYOUT, Base::Self().ToCore(), in_divisor));
    }
};

} // namespace Support
} // namespace Varav

#endif
