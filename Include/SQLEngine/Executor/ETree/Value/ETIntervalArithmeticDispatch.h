// The interval branch of the arithmetic factory: one instance per interval value type I builds
// the node of +, -, * (by a number, the interval on either side), / (by a number) or unary
// minus over intervals of kind I, or refuses the combination with an SQL error. The kinds
// with a seconds field go through MakeNewIntervalSecondsExpression, whose functors take the
// fractional-seconds precision into account. For negation the right type is null and the
// right operand empty. The caller owns the node returned.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETINTERVALARITHMETICDISPATCH_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETINTERVALARITHMETICDISPATCH_H

#include "SQLEngine/DSIExt/SEArithmeticExprType.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
class ZOVSingleFieldInterval;
class ZOVYearMonthInterval;
class ZOVDayHourInterval;
class ZOVDayMinuteInterval;
class ZOVHourMinuteInterval;
class ZOVSecondInterval;
class ZOVDaySecondInterval;
class ZOVHourSecondInterval;
class ZOVMinuteSecondInterval;
}

namespace SQLEngine
{

template <class I>
ETValueExpr* MakeNewIntervalExpression(SEArithmeticExprType in_operator, Support::SqlTypeMetadata* in_leftType,
                                       Support::SharedPtr<ETValueExpr> in_left,
                                       Support::SqlTypeMetadata* in_rightType,
                                       Support::SharedPtr<ETValueExpr> in_right);

template <class I>
ETValueExpr* MakeNewIntervalSecondsExpression(SEArithmeticExprType in_operator,
                                              Support::SqlTypeMetadata* in_leftType,
                                              Support::SharedPtr<ETValueExpr> in_left,
                                              Support::SqlTypeMetadata* in_rightType,
                                              Support::SharedPtr<ETValueExpr> in_right);

#define ETINTERVALARITHMETICDISPATCH_DECLARE(in_function, in_kind)                                        \
    extern template ETValueExpr* in_function<Support::in_kind>(                                          \
        SEArithmeticExprType, Support::SqlTypeMetadata*, Support::SharedPtr<ETValueExpr>,               \
        Support::SqlTypeMetadata*, Support::SharedPtr<ETValueExpr>);

ETINTERVALARITHMETICDISPATCH_DECLARE(MakeNewIntervalExpression, ZOVSingleFieldInterval)
ETINTERVALARITHMETICDISPATCH_DECLARE(MakeNewIntervalExpression, ZOVYearMonthInterval)
ETINTERVALARITHMETICDISPATCH_DECLARE(MakeNewIntervalExpression, ZOVDayHourInterval)
ETINTERVALARITHMETICDISPATCH_DECLARE(MakeNewIntervalExpression, ZOVDayMinuteInterval)
ETINTERVALARITHMETICDISPATCH_DECLARE(MakeNewIntervalExpression, ZOVHourMinuteInterval)
ETINTERVALARITHMETICDISPATCH_DECLARE(MakeNewIntervalSecondsExpression, ZOVSecondInterval)
ETINTERVALARITHMETICDISPATCH_DECLARE(MakeNewIntervalSecondsExpression, ZOVDaySecondInterval)
ETINTERVALARITHMETICDISPATCH_DECLARE(MakeNewIntervalSecondsExpression, ZOVHourSecondInterval)
ETINTERVALARITHMETICDISPATCH_DECLARE(MakeNewIntervalSecondsExpression, ZOVMinuteSecondInterval)

#undef ETINTERVALARITHMETICDISPATCH_DECLARE

} // namespace SQLEngine
} // namespace Varav

#endif
