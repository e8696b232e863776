// The date and timestamp branches of the arithmetic factory: DATE or TIMESTAMP plus or minus a
// day count (the count on either side of +), DATE - DATE and TIMESTAMP - TIMESTAMP (days, a
// date read as a timestamp at midnight), TIMESTAMP plus or minus an interval, negation. The
// factory calls MakeNewTimestampExpr when the result is a timestamp or, with a result of another
// type, the left operand's type is a timestamp; MakeNewDateExpr likewise for dates. Both
// operands' types are checked when the node is built; any other combination is refused with
// the SQL error "InvalidBinaryArithmeticOperandType". For negation the right type is null and
// the right operand empty. The caller owns the node returned.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETDATETIMEARITHMETICDISPATCH_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETDATETIMEARITHMETICDISPATCH_H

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

class ETDatetimeArithmeticDispatch
{
public:
    static ETValueExpr* MakeNewDateExpr(SEArithmeticExprType in_operator, Support::SqlTypeMetadata* in_resultType,
                                        Support::SqlTypeMetadata* in_leftType,
                                        Support::SharedPtr<ETValueExpr> in_left,
                                        Support::SqlTypeMetadata* in_rightType,
                                        Support::SharedPtr<ETValueExpr> in_right);

    static ETValueExpr* MakeNewTimestampExpr(SEArithmeticExprType in_operator,
                                             Support::SqlTypeMetadata* in_resultType,
                                             Support::SqlTypeMetadata* in_leftType,
                                             Support::SharedPtr<ETValueExpr> in_left,
                                             Support::SqlTypeMetadata* in_rightType,
                                             Support::SharedPtr<ETValueExpr> in_right);
};

} // namespace SQLEngine
} // namespace Varav

#endif
