/*
 * Restates value expressions in terms of a grouping query: columns are replaced by proxies of its
 * grouping expressions, and aggregates are handed to the query scope, whose answer takes their
 * place. The walk itself comes from AEValueExprRestater, with the overrides here leaving each
 * replacement in m_result.
 */
#include "SQLEngine/AEBuilder/Value/AEValueExprComposer.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Boolean/AEBooleanExprProcessor.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Value/AEAggrFunction.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AECountStarAggrFunction.h"
#include "SQLEngine/AETree/Value/AECustomAggregateFn.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"

using namespace Varav::SQLEngine;
using Varav::Support::SharedPtr;

namespace
{
const char* const COMPOSER_SOURCE = "AEBuilder/Value/AEValueExprComposer";
} // namespace

AEValueExprComposer::AEValueExprComposer(AEQueryScope* in_scope)
    : AEValueExprRestater(in_scope, COMPOSER_SOURCE)
{
}

AEValueExprComposer::~AEValueExprComposer() {}

SharedPtr<AEValueExpr> AEValueExprComposer::Compose(AENode* in_node)
{
    // Scopes found for an earlier expression must not answer for nodes of the new one.
    m_queryScopes.Clear();
    return Restate(in_node);
}

SharedPtr<AEValueExpr> AEValueExprComposer::Compose(AEValueExpr* in_expr, AEQueryScope* in_scope)
{
    AEValueExprComposer composer(in_scope);
    return composer.Compose(in_expr);
}

void AEValueExprComposer::Compose(AEValueList* in_list, AEQueryScope* in_scope)
{
    AEValueExprComposer composer(in_scope);
    composer.RestateList(in_list);
}

// Returns false, with m_result untouched, when the expression belongs to another scope or to none.
// Under GROUP BY a, column a gets a proxy, while column b gets null and false, which VisitColumn
// turns into an error.
bool AEValueExprComposer::CreateEquivalent(AEValueExpr* in_expr)
{
    AEQueryScope* scope = m_queryScopes.Find(in_expr, false);
    if ((nullptr == scope) || (scope != m_scope))
    {
        return false;
    }
    m_result = m_scope->ProxyGroupingExpr(in_expr);
    return !m_result.IsNull();
}

void AEValueExprComposer::RestateCondition(AEBooleanExpr* in_condition)
{
    AEBooleanExprProcessor::Process(in_condition, m_scope);
}

void AEValueExprComposer::ComposeAggregate(AEValueExpr* in_aggregate)
{
    AEQueryScope* scope = m_queryScopes.Find(in_aggregate, true);
    // No scope at all is accepted, as for an aggregate over a constant; only a different scope is
    // a logic error.
    if ((nullptr != scope) && (scope != m_scope))
    {
        throw SELogicErrorException(SE_EK_LOGIC_ERROR, AEPlaceParams(COMPOSER_SOURCE, __LINE__));
    }
    m_result = m_scope->AddAggrFunction(SharedPtr<AEValueExpr>(in_aggregate));
}

void AEValueExprComposer::VisitAggrFunction(AEAggrFunction* in_node)
{
    ComposeAggregate(in_node);
}
void AEValueExprComposer::VisitCustomAggregateFn(AECustomAggregateFn* in_node)
{
    ComposeAggregate(in_node);
}

void AEValueExprComposer::VisitCountStarAggrFunction(AECountStarAggrFunction* in_node)
{
    // COUNT(*) has no argument to find a scope from, so it goes straight to this one.
    m_result = m_scope->AddAggrFunction(SharedPtr<AEValueExpr>(in_node));
}

void AEValueExprComposer::VisitColumn(AEColumn* in_node)
{
    // An outer reference belongs to an enclosing query, so this query's grouping does not restrict
    // it.
    if (in_node->IsOuterRef())
    {
        m_result = in_node;
        return;
    }
    if (!CreateEquivalent(in_node))
    {
        ThrowNonGrouping(AEUtils::GetQColString(in_node));
    }
}

void AEValueExprComposer::VisitProxyColumn(AEProxyColumn* in_node)
{
    // Already a proxy, so it is kept and not looked up again.
    m_result = in_node;
}
