// The SQL errors of arithmetic, raised from one place by the numeric, date, timestamp and
// interval nodes and their factories: results that do not fit their type (22003), divisions by
// zero (22012), interval leading fields beyond their precision (22015) and refused operand
// types. Nothing is wrapped or trapped.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNUMERICARITHMETIC_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETNUMERICARITHMETIC_H

#include "SQLEngine/DSIExt/SEArithmeticExprType.h"
#include "Support/varav_wstring.h"

#include <cmath>
#include <cstdint>

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
class ZOVExactNumericType;
} // namespace Support

namespace SQLEngine
{

class ETNumericArithmetic
{
public:
    // "NumericValueOutOfRange" (22003) naming the operation ("+", "-", "*", "/", "-(unary)").
    [[noreturn]] static void ThrowOutOfRange(const char* in_operation);

    // "DivisionByZero" (22012), without parameters.
    [[noreturn]] static void ThrowDivisionByZero();

    // Refuses (ThrowOutOfRange) an exact result with more integer digits than its type's
    // precision minus scale allow: every value fits the type it is described with. A type
    // without a positive precision is not checked.
    static void CheckExactFits(const Support::ZOVExactNumericType& in_value,
                               const Support::SqlTypeMetadata* in_type, const char* in_operation);

    // The exact product rounded half away from zero to the scale of the result type, checked
    // against that type (CheckExactFits).
    static void MultiplyExact(const Support::ZOVExactNumericType& in_left,
                              const Support::ZOVExactNumericType& in_right,
                              const Support::SqlTypeMetadata* in_type, Support::ZOVExactNumericType& out_product);

    // "LeadingPrecisionExceeded" (22015) with the leading field as text.
    [[noreturn]] static void ThrowLeadingPrecisionExceeded(const Support::varav_wstring& in_leading);

    // "InvalidBinaryArithmeticOperandType" (error 53): both operands' type names and the
    // operator's name.
    [[noreturn]] static void ThrowOperandTypes(SEArithmeticExprType in_operator,
                                               const Support::SqlTypeMetadata* in_leftType,
                                               const Support::SqlTypeMetadata* in_rightType);

    // "InvalidArithmeticOperandType" (error 52) for a negation: the SQL type's name and "negation".
    [[noreturn]] static void ThrowNegationOperandType(int16_t in_sqlType);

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
