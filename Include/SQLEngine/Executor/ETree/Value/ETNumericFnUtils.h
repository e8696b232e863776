// What the numeric scalar functions (ABS, CEILING, FLOOR, ROUND, TRUNCATE) share: the range
// error for a result their type cannot hold, the check of an exact result against the declared
// precision and scale of its type, and rounding of integers to tens, hundreds, ...
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNUMERICFNUTILS_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNUMERICFNUTILS_H

#include <cstdint>
#include <limits>
#include <type_traits>

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
class ZOVExactNumericType;
} // namespace Support

namespace SQLEngine
{

class ETNumericFnUtils
{
public:
    // Refuses a result out of range: "ScalarFnRangeError" (22003) naming the function.
    [[noreturn]] static void ThrowRangeError(const wchar_t* in_functionName);

    // Refuses (ThrowRangeError) an exact value with more integer digits than the type's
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
    // with ThrowRangeError.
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
                    ThrowRangeError(in_functionName);
                }
                return (0 == result) ? T(0) : static_cast<T>(-static_cast<int64_t>(result - 1) - 1);
            }
        }
        if (!ScaleMagnitude(false, static_cast<uint64_t>(in_value), digits, in_round, result) ||
            (result > static_cast<uint64_t>(std::numeric_limits<T>::max())))
        {
            ThrowRangeError(in_functionName);
        }
        return static_cast<T>(result);
    }

    ETNumericFnUtils() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
