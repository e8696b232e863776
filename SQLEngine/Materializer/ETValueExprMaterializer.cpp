/*
 * Turns an algebra value expression into its execution node by double dispatch. Materialize lets
 * the node call back the Visit method for its own type, that method passes the node to the
 * matching operation of the ETMaterializer, and SetResult holds the outcome in m_result until
 * Materialize returns it. The visitor builds no node itself, so what an expression becomes is
 * decided in the ETMaterializer. m_result carries one result at a time and is emptied as it is
 * returned.
 */
#include "SQLEngine/Materializer/ETValueExprMaterializer.h"

#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "SQLEngine/Materializer/ETMaterializer.h"

namespace Varav
{
namespace SQLEngine
{

// A null materializer is refused here, so the Visit methods call through m_materializer without
// testing it.
ETValueExprMaterializer::ETValueExprMaterializer(ETMaterializer* in_materializer)
    : m_materializer(in_materializer)
{
    if (nullptr == m_materializer)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETValueExprMaterializer");
    }
}

ETValueExprMaterializer::~ETValueExprMaterializer() {}

// Returns a node that the caller must take ownership of. The algebra node keeps a pointer to the
// same execution node, through which other parts of the plan can find it.
ETValueExpr* ETValueExprMaterializer::Materialize(AEValueExpr* in_node)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETValueExprMaterializer");
    }
    // Every level of a value tree passes here, so this one check bounds the whole walk.
    SECheckStackLeft();
    // The visit leaves its outcome in m_result and returns nothing, so the two lines below depend
    // on it having run.
    in_node->AcceptVisitor(*this);
    // The pointer is recorded before Detach, because Detach gives the node away and leaves
    // m_result empty.
    in_node->SetMaterializedExpr(m_result.Get());
    return m_result.Detach();
}

// Takes over the raw pointer a Materialize operation returned; m_result owns the node until
// Materialize detaches it.
void ETValueExprMaterializer::SetResult(ETValueExpr* in_result)
{
    m_result = in_result;
}

// The Visit methods from here on share one pattern: the static type of in_node selects the
// operation, and the new node goes to SetResult. A new kind of value node needs such a pair, a
// Visit method here and an operation in the ETMaterializer.
void ETValueExprMaterializer::VisitAdd(AEAdd* in_node)
{
    SetResult(m_materializer->MaterializeAdd(in_node));
}

void ETValueExprMaterializer::VisitAggrFunction(AEAggrFunction* in_node)
{
    SetResult(m_materializer->MaterializeAggrFunction(in_node));
}

void ETValueExprMaterializer::VisitCoalesce(AECoalesce* in_node)
{
    SetResult(m_materializer->MaterializeCoalesce(in_node));
}

void ETValueExprMaterializer::VisitColumn(AEColumn* in_node)
{
    SetResult(m_materializer->MaterializeColumn(in_node));
}

void ETValueExprMaterializer::VisitCountStarAggrFunction(AECountStarAggrFunction* in_node)
{
    SetResult(m_materializer->MaterializeCountStarAggrFunction(in_node));
}

void ETValueExprMaterializer::VisitCustomAggregateFn(AECustomAggregateFn* in_node)
{
    SetResult(m_materializer->MaterializeCustomAggregateFn(in_node));
}

void ETValueExprMaterializer::VisitCustomScalarFn(AECustomScalarFn* in_node)
{
    SetResult(m_materializer->MaterializeCustomScalarFn(in_node));
}

void ETValueExprMaterializer::VisitDefault(AEDefault* in_node)
{
    SetResult(m_materializer->MaterializeDefault(in_node));
}

void ETValueExprMaterializer::VisitDivide(AEDivide* in_node)
{
    SetResult(m_materializer->MaterializeDivide(in_node));
}

void ETValueExprMaterializer::VisitIntervalLiteral(AEIntervalLiteral* in_node)
{
    SetResult(m_materializer->MaterializeIntervalLiteral(in_node));
}

void ETValueExprMaterializer::VisitLiteral(AELiteral* in_node)
{
    SetResult(m_materializer->MaterializeLiteral(in_node));
}

void ETValueExprMaterializer::VisitMultiply(AEMultiply* in_node)
{
    SetResult(m_materializer->MaterializeMultiply(in_node));
}

void ETValueExprMaterializer::VisitNegate(AENegate* in_node)
{
    SetResult(m_materializer->MaterializeNegate(in_node));
}

void ETValueExprMaterializer::VisitNull(AENull* in_node)
{
    SetResult(m_materializer->MaterializeNull(in_node));
}

void ETValueExprMaterializer::VisitNullIf(AENullIf* in_node)
{
    SetResult(m_materializer->MaterializeNullIf(in_node));
}

void ETValueExprMaterializer::VisitParameter(AEParameter* in_node)
{
    SetResult(m_materializer->MaterializeParameter(in_node));
}

void ETValueExprMaterializer::VisitProxyColumn(AEProxyColumn* in_node)
{
    SetResult(m_materializer->MaterializeProxyColumn(in_node));
}

void ETValueExprMaterializer::VisitRename(AERename* in_node)
{
    SetResult(m_materializer->MaterializeRename(in_node));
}

void ETValueExprMaterializer::VisitScalarFn(AEScalarFn* in_node)
{
    SetResult(m_materializer->MaterializeScalarFn(in_node));
}

void ETValueExprMaterializer::VisitSearchedCase(AESearchedCase* in_node)
{
    SetResult(m_materializer->MaterializeSearchedCase(in_node));
}

// A WHEN clause yields an execution value node of its own, delivered through SetResult just as a
// complete expression is.
void ETValueExprMaterializer::VisitSearchedWhenClause(AESearchedWhenClause* in_node)
{
    SetResult(m_materializer->MaterializeSearchedWhenClause(in_node));
}

void ETValueExprMaterializer::VisitSimpleCase(AESimpleCase* in_node)
{
    SetResult(m_materializer->MaterializeSimpleCase(in_node));
}

void ETValueExprMaterializer::VisitSimpleWhenClause(AESimpleWhenClause* in_node)
{
    SetResult(m_materializer->MaterializeSimpleWhenClause(in_node));
}

void ETValueExprMaterializer::VisitSubtract(AESubtract* in_node)
{
    SetResult(m_materializer->MaterializeSubtract(in_node));
}

void ETValueExprMaterializer::VisitValueSubQuery(AEValueSubQuery* in_node)
{
    SetResult(m_materializer->MaterializeValueSubQuery(in_node));
}

} // namespace SQLEngine
} // namespace Varav
