/*
 * Restates a value expression of a sub-query so that whatever it takes from an enclosing query
 * fits that query's aggregation. The static entry points build a processor for the sub-query's
 * scope; the inherited walk offers composite expressions to CreateEquivalent before it goes down
 * to their operands, and single columns end in VisitColumn. References to the processor's own
 * scope pass through unchanged, while references to an aggregating outer scope become that scope's
 * proxies or raise an error. Results travel through the inherited m_result.
 */
#include "SQLEngine/AEBuilder/Value/AEValueExprOuterRefProcessor.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Boolean/AEBooleanExprOuterRefProcessor.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Value/AEAggrFunction.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AECountStarAggrFunction.h"
#include "SQLEngine/AETree/Value/AECustomAggregateFn.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEValueList.h"

using namespace Varav::SQLEngine;
using Varav::Support::SharedPtr;

namespace
{
const char* const OUTER_REF_SOURCE = "AEBuilder/Value/AEValueExprOuterRefProcessor";

// Whether the values of the scope are evaluated after its aggregation: its HAVING condition,
// or its select list when it aggregates.
bool OuterRefScopeIsAggregating(AEQueryScope* in_scope)
{
    const AEQSClauseType clause = in_scope->GetCurrentClause();
    return (AE_QS_HAVING == clause) ||
           ((AE_QS_SELECT_LIST == clause) && in_scope->HasAggregation());
}
} // namespace

AEValueExprOuterRefProcessor::AEValueExprOuterRefProcessor(AEQueryScope* in_scope)
    : AEValueExprRestater(in_scope, OUTER_REF_SOURCE)
{
}

AEValueExprOuterRefProcessor::~AEValueExprOuterRefProcessor() {}

SharedPtr<AEValueExpr> AEValueExprOuterRefProcessor::Process(AENode* in_node)
{
    // Drops what earlier lookups left behind, so that a processor used for a second expression
    // starts afresh.
    m_queryScopes.Clear();
    return Restate(in_node);
}

SharedPtr<AEValueExpr> AEValueExprOuterRefProcessor::Process(AEValueExpr* in_expr, AEQueryScope* in_scope)
{
    AEValueExprOuterRefProcessor processor(in_scope);
    return processor.Process(in_expr);
}

void AEValueExprOuterRefProcessor::Process(AEValueList* in_list, AEQueryScope* in_scope)
{
    AEValueExprOuterRefProcessor processor(in_scope);
    processor.RestateList(in_list);
}

bool AEValueExprOuterRefProcessor::CreateEquivalent(AEValueExpr* in_expr)
{
    AEQueryScope* scope = m_queryScopes.Find(in_expr, false);
    // Returning false sends the walk on to the operands. Trying the whole expression first
    // matters: if the outer query groups by a + 1, then a + 1 gets its proxy here, whereas column
    // a alone would reach VisitColumn and be refused as non-grouping.
    if ((nullptr == scope) || (scope == m_scope) || !OuterRefScopeIsAggregating(scope))
    {
        return false;
    }
    m_result = scope->ProxyGroupingExpr(in_expr);
    return !m_result.IsNull();
}

void AEValueExprOuterRefProcessor::RestateCondition(AEBooleanExpr* in_condition)
{
    AEBooleanExprOuterRefProcessor::Process(in_condition, m_scope);
}

void AEValueExprOuterRefProcessor::ProcessAggregate(AEValueExpr* in_aggregate, AEValueExpr* in_argument)
{
    // The argument decides the owner: for SUM(o.x) with o.x from the outer query, the aggregate is
    // added to the outer scope and replaced by what AddAggrFunction returns. The argument itself
    // is not restated.
    AEQueryScope* scope = m_queryScopes.Find(in_argument, true);
    if ((nullptr != scope) && (scope != m_scope))
    {
        // The aggregate is computed by the enclosing query that owns its argument.
        m_result = scope->AddAggrFunction(SharedPtr<AEValueExpr>(in_aggregate));
        return;
    }
    m_result = in_aggregate;
}

void AEValueExprOuterRefProcessor::VisitAggrFunction(AEAggrFunction* in_node)
{
    ProcessAggregate(in_node, OperandOf(in_node, "VisitAggrFunction"));
}

void AEValueExprOuterRefProcessor::VisitCustomAggregateFn(AECustomAggregateFn* in_node)
{
    ProcessAggregate(in_node, OperandOf(in_node, "VisitCustomAggregateFn"));
}

void AEValueExprOuterRefProcessor::VisitCountStarAggrFunction(AECountStarAggrFunction* in_node)
{
    // COUNT(*) has no argument that could tie it to an enclosing query, so it stays with this one.
    m_result = in_node;
}

void AEValueExprOuterRefProcessor::VisitColumn(AEColumn* in_node)
{
    m_result = in_node;
    AEQueryScope* scope = in_node->GetQueryScopeResolved();
    if ((nullptr == scope) || (scope == m_scope))
    {
        return;
    }
    if (OuterRefScopeIsAggregating(scope))
    {
        m_result = scope->ProxyGroupingExpr(in_node);
        if (m_result.IsNull())
        {
            ThrowNonGrouping(AEUtils::GetQColString(in_node));
        }
        return;
    }
    // The outer select list has no aggregation at this point, so the column stays as it is and the
    // scope is told of the reference. In a clause such as WHERE nothing is recorded.
    if (AE_QS_SELECT_LIST == scope->GetCurrentClause())
    {
        scope->RegisterSelListSubQueryColRef(in_node);
    }
}
