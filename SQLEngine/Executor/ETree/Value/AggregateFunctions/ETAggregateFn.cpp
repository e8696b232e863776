/*
 * Common base of the aggregates that take an argument: it owns the request through which argument
 * values are read and the type they are read in. Subclasses fetch the current row's argument with
 * FetchArgument and keep their own running state, which Close drops through Reset.
 */
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETAggregateFn.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETAggregateFn::ETAggregateFn(SharedPtr<ETValueExpr> in_operand, SqlTypeMetadata* in_argumentType,
                             SEAggrFunctionID in_aggregationType, SESetQuantifier in_quantifierType)
    : ETUnaryValueExpr(in_operand), m_argumentType(in_argumentType), m_aggregationType(in_aggregationType),
      m_quantifierType(in_quantifierType)
{
    if (nullptr == in_argumentType)
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/AggregateFunctions/ETAggregateFn");
    }
    m_argumentRequest.CreateSqlData(in_argumentType, true);
    // Whole values, long ones included: a value cut to a prefix would give a wrong extreme and
    // merge distinct long values that share the prefix.
    m_argumentRequest.SetOffset(0);
    m_argumentRequest.SetMaxSize(-1);
}

ETAggregateFn::~ETAggregateFn() {}

void ETAggregateFn::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitAggregateFn(this);
}

ETNodeType ETAggregateFn::GetNodeType() const
{
    return ET_NT_AGGREGATE_FN;
}

void ETAggregateFn::Close()
{
    SECheckRowStackLeft();
    GetOperand()->Close();
    Reset();
}

// Returns null for an SQL null, so that callers can skip the row. Otherwise the result points into
// the shared request and is overwritten by the next fetch.
SqlData* ETAggregateFn::FetchArgument()
{
    SqlData* value = m_argumentRequest.GetSqlData();
    // The request is reused for each row; a null mark left from the previous one must not carry
    // over.
    value->SetNull(false);
    GetOperand()->RetrieveData(m_argumentRequest);
    return value->IsNull() ? nullptr : value;
}

} // namespace SQLEngine
} // namespace Varav
