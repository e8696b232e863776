// The checks shared by the numeric arithmetic functors: results that do not fit their type and
// divisions by zero are raised as SQL errors (22003 and 22012), never wrapped or trapped.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNUMERICARITHMETIC_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNUMERICARITHMETIC_H

#include <cmath>

namespace Varav
{
namespace SQLEngine
{

class ETNumericArithmetic
{
public:
    // "NumericValueOutOfRange" (22003) naming the operation ("+", "-", "*", "/", "-(unary)").
    [[noreturn]] static void ThrowOutOfRange(const char* in_operation);

    // "DivisionByZero" (22012), without parameters.
    [[noreturn]] static void ThrowDivisionByZero();

    // A floating-point result of finite operands that is infinite or NaN did not fit its type;
    // infinite or NaN operands give their IEEE result.
    template <class T> static void CheckFinite(T in_left, T in_right, T in_result, const char* in_operation)
    {
        if (!std::isfinite(in_result) && std::isfinite(in_left) && std::isfinite(in_right))
        {
            ThrowOutOfRange(in_operation);
        }
    }

    ETNumericArithmetic() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
