// Turns one arithmetic operator (+, -, *, / or unary minus) into one value node of the
// execution tree. The data engine's own functors are asked first; otherwise the SQL types pick
// a typed node that computes on native values: numbers, character concatenation (+), dates,
// timestamps and intervals. Both operands' types are checked when the node is built. Every
// node returned is new and owned by the caller; refusals throw and leave nothing behind.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETARITHMETICEXPRFACTORY_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETARITHMETICEXPRFACTORY_H

#include "SQLEngine/DSIExt/SEArithmeticExprType.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class ETBinaryArithmeticExpr;
class ETUnaryArithmeticExpr;
class IFunctorFactory;

class ETArithmeticExprFactory
{
public:
    // The operands keep their own types (dates, timestamps, intervals times numbers). The
    // functor factory may be null. A null operand or type is refused (InvalidArgument) before
    // the functor factory is asked.
    static ETValueExpr*
    MakeNewBinaryExpr(SEArithmeticExprType in_operator, Support::SqlTypeMetadata* in_resultType,
                      Support::SqlTypeMetadata* in_leftType, Support::SharedPtr<ETValueExpr> in_left,
                      Support::SqlTypeMetadata* in_rightType, Support::SharedPtr<ETValueExpr> in_right,
                      IFunctorFactory* in_functorFactory);

    // Both operands already hold values of the result type.
    static ETValueExpr* MakeNewBinaryExpr(SEArithmeticExprType in_operator, Support::SqlTypeMetadata* in_type,
                                          Support::SharedPtr<ETValueExpr> in_left,
                                          Support::SharedPtr<ETValueExpr> in_right,
                                          IFunctorFactory* in_functorFactory);

    // Unary minus of an operand of the type.
    static ETValueExpr* MakeNewUnaryExpr(Support::SqlTypeMetadata* in_type,
                                         Support::SharedPtr<ETValueExpr> in_operand,
                                         IFunctorFactory* in_functorFactory);

    // The node over the data engine's functor for the operator and result type, or null when
    // there is no functor factory or it offers none.
    static ETBinaryArithmeticExpr*
    MakeNewCustomBinaryExpr(IFunctorFactory* in_functorFactory, SEArithmeticExprType in_operator,
                            Support::SqlTypeMetadata* in_resultType, Support::SqlTypeMetadata* in_leftType,
                            Support::SharedPtr<ETValueExpr> in_left, Support::SqlTypeMetadata* in_rightType,
                            Support::SharedPtr<ETValueExpr> in_right);

    static ETUnaryArithmeticExpr* MakeNewCustomUnaryExpr(IFunctorFactory* in_functorFactory,
                                                         Support::SqlTypeMetadata* in_type,
                                                         Support::SharedPtr<ETValueExpr> in_operand);

    // The built-in node. The result's type decides for date and timestamp results (timestamp
    // first) and for a product whose result is an interval; the left operand's type otherwise.
    // For negation the right type is null and the right operand empty. Refusals:
    // "InvalidBinaryArithmeticOperandType" (operands that do not fit the operator or each
    // other), "InvalidArithmeticOperandType" (negation), "InvalidSqlDataType" (types without
    // arithmetic), InvalidArgument (an operator code out of range, negation of an unsigned
    // integer).
    static ETValueExpr* MakeNewExpr(SEArithmeticExprType in_operator, Support::SqlTypeMetadata* in_resultType,
                                    Support::SqlTypeMetadata* in_leftType,
                                    Support::SharedPtr<ETValueExpr> in_left,
                                    Support::SqlTypeMetadata* in_rightType,
                                    Support::SharedPtr<ETValueExpr> in_right);

    ETArithmeticExprFactory() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
