// Placeholders for the date, timestamp and interval branches of the arithmetic factory until
// their own nodes arrive: every request is refused.
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Value/ETDatetimeArithmeticDispatch.h"
#include "SQLEngine/Executor/ETree/Value/ETIntervalArithmeticDispatch.h"

// Names the source in each refusal below and is undefined again at the end, so that it does not
// reach code compiled after it in the same unit.
#define ETARITHMETICBRANCHSTUBS_SOURCE "ETree/Value/ETArithmeticBranchStubs"

namespace Varav
{
namespace SQLEngine
{

// The parameters are unnamed because none is used; the operands arrive as shared pointers by
// value, so their references are released as the exception unwinds.
ETValueExpr* ETDatetimeArithmeticDispatch::MakeNewDateExpr(SEArithmeticExprType, Support::SqlTypeMetadata*,
                                                           Support::SqlTypeMetadata*, Support::SharedPtr<ETValueExpr>,
                                                           Support::SqlTypeMetadata*, Support::SharedPtr<ETValueExpr>)
{
    SETHROW_INVALID_OPR_IN("MakeNewDateExpr", ETARITHMETICBRANCHSTUBS_SOURCE);
}

// Takes the same six arguments as MakeNewDateExpr; the arithmetic factory calls it for a timestamp
// result and also for a timestamp left operand with another result type.
ETValueExpr* ETDatetimeArithmeticDispatch::MakeNewTimestampExpr(SEArithmeticExprType, Support::SqlTypeMetadata*,
                                                                Support::SqlTypeMetadata*,
                                                                Support::SharedPtr<ETValueExpr>,
                                                                Support::SqlTypeMetadata*,
                                                                Support::SharedPtr<ETValueExpr>)
{
    SETHROW_INVALID_OPR_IN("MakeNewTimestampExpr", ETARITHMETICBRANCHSTUBS_SOURCE);
}

// Unlike the datetime functions it is given no result type, only the interval type I. The body is
// in this source, so callers elsewhere can link only against the instantiations listed below.
template <class I>
ETValueExpr* MakeNewIntervalExpression(SEArithmeticExprType, Support::SqlTypeMetadata*,
                                       Support::SharedPtr<ETValueExpr>, Support::SqlTypeMetadata*,
                                       Support::SharedPtr<ETValueExpr>)
{
    SETHROW_INVALID_OPR_IN("MakeNewIntervalExpression", ETARITHMETICBRANCHSTUBS_SOURCE);
}

// Serves the interval types that IsSecondsInterval selects in the factory; a call from elsewhere
// with another type would leave an unresolved symbol.
template <class I>
ETValueExpr* MakeNewIntervalSecondsExpression(SEArithmeticExprType, Support::SqlTypeMetadata*,
                                              Support::SharedPtr<ETValueExpr>, Support::SqlTypeMetadata*,
                                              Support::SharedPtr<ETValueExpr>)
{
    SETHROW_INVALID_OPR_IN("MakeNewIntervalSecondsExpression", ETARITHMETICBRANCHSTUBS_SOURCE);
}

// Expands to one explicit instantiation and adds the Support prefix to the kind. The parameter
// list must match both templates above exactly, or the expansion names no template.
#define ETARITHMETICBRANCHSTUBS_INSTANCE(in_function, in_kind)                                               \
    template ETValueExpr* in_function<Support::in_kind>(SEArithmeticExprType, Support::SqlTypeMetadata*,     \
                                                        Support::SharedPtr<ETValueExpr>,                     \
                                                        Support::SqlTypeMetadata*,                           \
                                                        Support::SharedPtr<ETValueExpr>);

// These five plain and four seconds kinds match IsPlainInterval and IsSecondsInterval in the
// factory, so a kind added there needs a line here as well.
ETARITHMETICBRANCHSTUBS_INSTANCE(MakeNewIntervalExpression, ZOVSingleFieldInterval)
ETARITHMETICBRANCHSTUBS_INSTANCE(MakeNewIntervalExpression, ZOVYearMonthInterval)
ETARITHMETICBRANCHSTUBS_INSTANCE(MakeNewIntervalExpression, ZOVDayHourInterval)
ETARITHMETICBRANCHSTUBS_INSTANCE(MakeNewIntervalExpression, ZOVDayMinuteInterval)
ETARITHMETICBRANCHSTUBS_INSTANCE(MakeNewIntervalExpression, ZOVHourMinuteInterval)
ETARITHMETICBRANCHSTUBS_INSTANCE(MakeNewIntervalSecondsExpression, ZOVSecondInterval)
ETARITHMETICBRANCHSTUBS_INSTANCE(MakeNewIntervalSecondsExpression, ZOVDaySecondInterval)
ETARITHMETICBRANCHSTUBS_INSTANCE(MakeNewIntervalSecondsExpression, ZOVHourSecondInterval)
ETARITHMETICBRANCHSTUBS_INSTANCE(MakeNewIntervalSecondsExpression, ZOVMinuteSecondInterval)

#undef ETARITHMETICBRANCHSTUBS_INSTANCE

} // namespace SQLEngine
} // namespace Varav

#undef ETARITHMETICBRANCHSTUBS_SOURCE
