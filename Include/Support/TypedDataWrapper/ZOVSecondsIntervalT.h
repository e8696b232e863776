// The precision-taking parsing and arithmetic of the interval kinds that end in seconds with a
// fraction; see ZOVIntervalT for how a type uses it.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVSECONDSINTERVALT_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVSECONDSINTERVALT_H

#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVIntervalCore.h"
#include "Support/TypedDataWrapper/ZOVIntervalT.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

// Carries the parsing and arithmetic calls of a seconds kind over to ZOVIntervalCore, which does
// the work on a neutral value. Data takes the same path each time: ToCore unpacks the object's
// fields, the core works on them under Derived::LAYOUT, and FromCore packs the result. Set changes
// the object itself, while the arithmetic is const and returns a new Derived. Multiply and Divide
// first bring their number to int64_t, uint64_t, double or ZOVExactNumericType, so the core meets
// just these four. Derived must befriend this template as well as ZOVIntervalT if its LAYOUT and
// converters are private.
template <class Derived> class ZOVSecondsIntervalT : public ZOVIntervalT<Derived>
{
    using Base = ZOVIntervalT<Derived>;

public:
    using Base::Set;

    // With precisions: the leading field must stay below 10^in_leadingPrecision, the fraction may
    // have at most in_fractionalPrecision digits and is scaled to that many. Without them (the
    // overloads of ZOVIntervalT) the fraction keeps its digits as written and no precision is tested.
    void Set(const char* in_text, uint32_t in_length, uint32_t in_leadingPrecision,
             uint32_t in_fractionalPrecision, bool in_throwOnError)
    {
        // The true switches the precision tests on, where the Set without precisions passes false
        // for kinds with a fraction. With a fractional precision of 3 the text "5:07.25" gives
        // fraction 250; without precisions it stays 25.
        Base::Parse(in_text, in_length, true, in_leadingPrecision, in_fractionalPrecision, in_throwOnError);
    }

    // Through the validating constructor; in_fractionalPrecision is 0 to 9.
    Derived Add(const Derived& in_other, int16_t in_fractionalPrecision) const
    {
        // The value does not record its precision, and one precision is passed for both operands:
        // a fraction of 5 is half a second at precision 1 but five thousandths at 3. Self needs
        // the Base:: prefix because names from a dependent base are not found unqualified.
        return Derived::FromCore(ZOVIntervalCore::AddSeconds(Derived::LAYOUT, Base::Self().ToCore(),
                                                             in_other.ToCore(), in_fractionalPrecision));
    }

    Derived Subtract(const Derived& in_other, int16_t in_fractionalPrecision) const
    {
        // Works on a copy because in_other is const and the public unary minus would change its
        // operand in place.
        ZOVIntervalCore::Value other = in_other.ToCore();
        other.isNegative = !other.isNegative;
        // Subtraction is addition of the negated operand: 1:10 minus 0:20 goes in as 1:10 plus
        // -0:20 and gives 0:50.
        return Derived::FromCore(ZOVIntervalCore::AddSeconds(Derived::LAYOUT, Base::Self().ToCore(), other,
                                                             in_fractionalPrecision));
    }

    // A product whose leading field leaves nine digits throws "IntervalArithOverflow"; a
    // quotient that does (dividing by a number below 1) throws "IntervalFieldOverflow".
    Derived Multiply(signed char in_factor, int16_t in_fractionalPrecision) const
    {
        // The cast keeps the sign and chooses the int64_t form of the template, so a signed char
        // counts as a number, not as a character.
        return MultiplySeconds(static_cast<int64_t>(in_factor), in_fractionalPrecision);
    }

    Derived Multiply(short in_factor, int16_t in_fractionalPrecision) const
    {
        return MultiplySeconds(static_cast<int64_t>(in_factor), in_fractionalPrecision);
    }

    Derived Multiply(int in_factor, int16_t in_fractionalPrecision) const
    {
        return MultiplySeconds(static_cast<int64_t>(in_factor), in_fractionalPrecision);
    }

    Derived Multiply(long in_factor, int16_t in_fractionalPrecision) const
    {
        return MultiplySeconds(static_cast<int64_t>(in_factor), in_fractionalPrecision);
    }

    // Both long and long long are overloaded because int64_t is the same type as just one of them;
    // without the other, a call with that type would be ambiguous.
    Derived Multiply(long long in_factor, int16_t in_fractionalPrecision) const
    {
        return MultiplySeconds(static_cast<int64_t>(in_factor), in_fractionalPrecision);
    }

    Derived Multiply(unsigned char in_factor, int16_t in_fractionalPrecision) const
    {
        // Unsigned factors widen to uint64_t, so 200 stays 200.
        return MultiplySeconds(static_cast<uint64_t>(in_factor), in_fractionalPrecision);
    }

    Derived Multiply(unsigned short in_factor, int16_t in_fractionalPrecision) const
    {
        return MultiplySeconds(static_cast<uint64_t>(in_factor), in_fractionalPrecision);
    }

    Derived Multiply(unsigned int in_factor, int16_t in_fractionalPrecision) const
    {
        return MultiplySeconds(static_cast<uint64_t>(in_factor), in_fractionalPrecision);
    }

    Derived Multiply(unsigned long in_factor, int16_t in_fractionalPrecision) const
    {
        return MultiplySeconds(static_cast<uint64_t>(in_factor), in_fractionalPrecision);
    }

    Derived Multiply(unsigned long long in_factor, int16_t in_fractionalPrecision) const
    {
        // Kept apart from the signed path: a factor of 2^63 or more does not fit int64_t and would
        // turn negative there.
        return MultiplySeconds(static_cast<uint64_t>(in_factor), in_fractionalPrecision);
    }

    Derived Multiply(float in_factor, int16_t in_fractionalPrecision) const
    {
        // Widening to double is exact, but it keeps the float's own rounding: 0.1f arrives as
        // about 0.1000000015, not as 0.1.
        return MultiplySeconds(static_cast<double>(in_factor), in_fractionalPrecision);
    }

    Derived Multiply(double in_factor, int16_t in_fractionalPrecision) const
    {
        return MultiplySeconds(static_cast<double>(in_factor), in_fractionalPrecision);
    }

    Derived Multiply(const ZOVExactNumericType& in_factor, int16_t in_fractionalPrecision) const
    {
        // Handed on without a cast, so an exact decimal factor is not rounded through double on
        // its way to the core.
        return MultiplySeconds(in_factor, in_fractionalPrecision);
    }

    Derived Divide(signed char in_divisor, int16_t in_fractionalPrecision) const
    {
        // Divisors follow the same widening as factors. Their value is not examined at this level,
        // so whatever is passed reaches the core unchanged.
        return DivideSeconds(static_cast<int64_t>(in_divisor), in_fractionalPrecision);
    }

    Derived Divide(short in_divisor, int16_t in_fractionalPrecision) const
    {
        return DivideSeconds(static_cast<int64_t>(in_divisor), in_fractionalPrecision);
    }

    Derived Divide(int in_divisor, int16_t in_fractionalPrecision) const
    {
        return DivideSeconds(static_cast<int64_t>(in_divisor), in_fractionalPrecision);
    }

    Derived Divide(long in_divisor, int16_t in_fractionalPrecision) const
    {
        return DivideSeconds(static_cast<int64_t>(in_divisor), in_fractionalPrecision);
    }

    Derived Divide(long long in_divisor, int16_t in_fractionalPrecision) const
    {
        return DivideSeconds(static_cast<int64_t>(in_divisor), in_fractionalPrecision);
    }

    Derived Divide(unsigned char in_divisor, int16_t in_fractionalPrecision) const
    {
        return DivideSeconds(static_cast<uint64_t>(in_divisor), in_fractionalPrecision);
    }

    Derived Divide(unsigned short in_divisor, int16_t in_fractionalPrecision) const
    {
        return DivideSeconds(static_cast<uint64_t>(in_divisor), in_fractionalPrecision);
    }

    Derived Divide(unsigned int in_divisor, int16_t in_fractionalPrecision) const
    {
        return DivideSeconds(static_cast<uint64_t>(in_divisor), in_fractionalPrecision);
    }

    Derived Divide(unsigned long in_divisor, int16_t in_fractionalPrecision) const
    {
        return DivideSeconds(static_cast<uint64_t>(in_divisor), in_fractionalPrecision);
    }

    Derived Divide(unsigned long long in_divisor, int16_t in_fractionalPrecision) const
    {
        // As with factors, the unsigned path keeps divisors from 2^63 upward positive.
        return DivideSeconds(static_cast<uint64_t>(in_divisor), in_fractionalPrecision);
    }

    Derived Divide(float in_divisor, int16_t in_fractionalPrecision) const
    {
        return DivideSeconds(static_cast<double>(in_divisor), in_fractionalPrecision);
    }

    Derived Divide(double in_divisor, int16_t in_fractionalPrecision) const
    {
        // A divisor below 1 enlarges the value: 600000000:00 divided by 0.5 would need 1200000000
        // minutes, ten digits, and so throws.
        return DivideSeconds(static_cast<double>(in_divisor), in_fractionalPrecision);
    }

    Derived Divide(const ZOVExactNumericType& in_divisor, int16_t in_fractionalPrecision) const
    {
        return DivideSeconds(in_divisor, in_fractionalPrecision);
    }

private:
    // One body serves the four number types; the overloads above decide which one Number is, and
    // the core function is selected by that type.
    template <class Number>
    Derived MultiplySeconds(const Number& in_factor, int16_t in_fractionalPrecision) const
    {
        return Derived::FromCore(ZOVIntervalCore::MultiplySeconds(Derived::LAYOUT, Base::Self().ToCore(),
                                                                  in_factor, in_fractionalPrecision));
    }

    template <class Number>
    Derived DivideSeconds(const Number& in_divisor, int16_t in_fractionalPrecision) const
    {
        // The dividend is this object and the number is the divisor; the result is counted in
        // units of the same in_fractionalPrecision that describes the dividend's fraction.
        return Derived::FromCore(ZOVIntervalCore::DivideSeconds(Derived::LAYOUT, Base::Self().ToCore(),
                                                                in_divisor, in_fractionalPrecision));
    }
};

} // namespace Support
} // namespace Varav

#endif
