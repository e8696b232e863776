// What the numeric scalar functions (ABS, CEILING, FLOOR, ROUND, TRUNCATE) share: the range
// error for a result their type cannot hold, the check of an exact result against the declared
// precision and scale of its type, rounding up or down to an integer, and rounding or cutting
// integers and floating values to a number of places.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNUMERICFNUTILS_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNUMERICFNUTILS_H

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
class ZOVExactNumericType;
class varav_wstring;
} // namespace Support

namespace SQLEngine
{

class ETNumericFnUtils
{
public:
    // Refuses a result out of range: "ScalarFnRangeError" (22003) naming the function.
    [[noreturn]] static void FailOutOfRange(const wchar_t* in_functionName);
    [[noreturn]] static void FailOutOfRange(const Support::varav_wstring& in_functionName);

    // Refuses (FailOutOfRange) an exact value with more integer digits than the type's
    // precision minus its scale allows. A type without a positive precision is not checked.
    static void CheckExactFits(const Support::ZOVExactNumericType& in_value,
                               const Support::SqlTypeMetadata* in_type, const wchar_t* in_functionName);

    // The magnitude of the value in_negative ? -in_magnitude : in_magnitude brought to a multiple
    // of 10^in_digits: toward zero (in_round false), or to the nearest multiple with ties toward
    // positive infinity (in_round true). False when the result's magnitude leaves 64 bits.
    static bool ScaleMagnitude(bool in_negative, uint64_t in_magnitude, uint32_t in_digits, bool in_round,
                               uint64_t& out_magnitude);

    // An integer of type T rounded or truncated to in_digits places (in_digits < 0: to tens,
    // hundreds, ...; in_digits >= 0 leaves the value unchanged); a result outside T is refused
    // with FailOutOfRange.
    template <class T>
    static T ScaleInteger(T in_value, int32_t in_digits, bool in_round, const wchar_t* in_functionName)
    {
        static_assert(std::is_integral<T>::value, "integer types only");
        if (in_digits >= 0)
        {
            return in_value;
        }
        const uint32_t digits =
            (in_digits < -100) ? 100u : static_cast<uint32_t>(-static_cast<int64_t>(in_digits));
        uint64_t result = 0;
        if constexpr (std::is_signed<T>::value)
        {
            const int64_t value = in_value;
            if (value < 0)
            {
                // Magnitudes through -(x + 1) + 1, which holds the most negative value too.
                const uint64_t magnitude = static_cast<uint64_t>(-(value + 1)) + 1;
                const uint64_t limit =
                    static_cast<uint64_t>(-(static_cast<int64_t>(std::numeric_limits<T>::min()) + 1)) + 1;
                if (!ScaleMagnitude(true, magnitude, digits, in_round, result) || (result > limit))
                {
                    FailOutOfRange(in_functionName);
                }
                return (0 == result) ? T(0) : static_cast<T>(-static_cast<int64_t>(result - 1) - 1);
            }
        }
        if (!ScaleMagnitude(false, static_cast<uint64_t>(in_value), digits, in_round, result) ||
            (result > static_cast<uint64_t>(std::numeric_limits<T>::max())))
        {
            FailOutOfRange(in_functionName);
        }
        return static_cast<T>(result);
    }

    // in_value brought to an integer: up (in_up true, CEILING) or down (FLOOR). An exact result
    // with more integer digits than in_type holds (99.5 up in NUMERIC(3,1)) is refused with
    // FailOutOfRange; integers come back unchanged.
    template <class T>
    static T ToInteger(const T& in_value, bool in_up, const Support::SqlTypeMetadata* in_type,
                       const wchar_t* in_functionName)
    {
        if constexpr (std::is_same<T, Support::ZOVExactNumericType>::value)
        {
            return ExactToInteger(in_value, in_up, in_type, in_functionName);
        }
        else if constexpr (std::is_floating_point<T>::value)
        {
            return in_up ? std::ceil(in_value) : std::floor(in_value);
        }
        else
        {
            return in_value;
        }
    }

    // The exact case of ToInteger.
    static Support::ZOVExactNumericType ExactToInteger(const Support::ZOVExactNumericType& in_value,
                                                       bool in_up, const Support::SqlTypeMetadata* in_type,
                                                       const wchar_t* in_functionName);

    // Below this digit count every exact value rounds and truncates to 0.
    static constexpr int32_t MIN_EXACT_DIGITS = -100;

    // Beyond these digit counts 10^d or 10^-d is no finite, normal double.
    static constexpr int32_t MAX_FLOATING_DIGITS = 308;

    // A floating value rounded (in_round true: floor(10^d * x + 0.5) * 10^-d, ties toward positive
    // infinity) or cut toward zero (10^-d * trunc(10^d * x)) to in_digits places, in double
    // arithmetic. x with no digit at the d-th place within its own precision (d above 308, or
    // 10^d * x overflowing) comes back unchanged; with d below -308 every finite value gives 0
    // (cutting keeps the value's sign on it). A finite x never gives NaN; an overflowing result
    // is refused with FailOutOfRange.
    template <class F>
    static F ScaleFloating(F in_value, int32_t in_digits, bool in_round, const wchar_t* in_functionName)
    {
        static_assert(std::is_floating_point<F>::value, "floating types only");
        const double value = in_value;
        if (!std::isfinite(value) || (in_digits > MAX_FLOATING_DIGITS))
        {
            return in_value;
        }
        if (in_digits < -MAX_FLOATING_DIGITS)
        {
            return in_round ? F(0) : std::copysign(F(0), in_value);
        }
        const double scaled = std::pow(10.0, in_digits) * value;
        if (!std::isfinite(scaled))
        {
            return in_value;
        }
        const double cut =
            in_round ? std::floor(scaled + 0.5) : ((scaled < 0) ? std::ceil(scaled) : std::floor(scaled));
        const F result = static_cast<F>(std::pow(10.0, -in_digits) * cut);
        if (!std::isfinite(result))
        {
            FailOutOfRange(in_functionName);
        }
        return result;
    }

    ETNumericFnUtils() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
