/*
 * Dispatches a condition of the algebra tree to the ETMaterializer method for its kind and hands
 * back the executor node built for it. Materialize has the node call the matching Visit method
 * through AcceptVisitor; that method stores what it built with SetResult, and Materialize then
 * passes it on. The Visit methods return nothing, so m_result carries the node between the two
 * steps.
 */
#include "SQLEngine/Materializer/ETBooleanExprMaterializer.h"

#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Materializer/ETMaterializer.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETBooleanExprMaterializer::ETBooleanExprMaterializer(ETMaterializer* in_materializer)
    : m_materializer(in_materializer)
{
    if (nullptr == m_materializer)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETBooleanExprMaterializer");
    }
}

ETBooleanExprMaterializer::~ETBooleanExprMaterializer() {}

AutoPtr<ETBooleanExpr> ETBooleanExprMaterializer::Materialize(AEBooleanExpr* in_node)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETBooleanExprMaterializer");
    }
    // Every level of a condition passes here, so this one check bounds the whole walk.
    SECheckStackLeft();
    in_node->AcceptVisitor(*this);
    if (m_result.IsNull())
    {
        // The algebra condition keeps a link to the node built for it; there must be one.
        SETHROW_INVALID_ARG_IN("../../../Include/SQLEngine/AETree/AEBooleanExpr");
    }
    // The algebra node gets a bare pointer only: the executor node belongs to the caller from the
    // next line on.
    in_node->SetMaterializedExpr(m_result.Get());
    // Detach also leaves m_result empty, so a later call whose visit stores nothing meets the null
    // test above instead of returning an earlier node.
    return AutoPtr<ETBooleanExpr>(m_result.Detach());
}

// The argument is fully built before this runs. If building the operands came back to this same
// object, the inner Materialize has already emptied m_result, so no result is overwritten.
void ETBooleanExprMaterializer::SetResult(AutoPtr<ETBooleanExpr> in_result)
{
    m_result = std::move(in_result);
}

void ETBooleanExprMaterializer::VisitAnd(AEAnd* in_node)
{
    SetResult(m_materializer->MaterializeAnd(in_node));
}

void ETBooleanExprMaterializer::VisitBooleanTrue(AEBooleanTrue* in_node)
{
    SetResult(m_materializer->MaterializeBooleanTrue(in_node));
}

void ETBooleanExprMaterializer::VisitComparison(AEComparison* in_node)
{
    SetResult(m_materializer->MaterializeComparison(in_node));
}

void ETBooleanExprMaterializer::VisitExistsPredicate(AEExistsPredicate* in_node)
{
    SetResult(m_materializer->MaterializeExistsPredicate(in_node));
}

void ETBooleanExprMaterializer::VisitInPredicate(AEInPredicate* in_node)
{
    SetResult(m_materializer->MaterializeInPredicate(in_node));
}

void ETBooleanExprMaterializer::VisitLikePredicate(AELikePredicate* in_node)
{
    SetResult(m_materializer->MaterializeLikePredicate(in_node));
}

void ETBooleanExprMaterializer::VisitNot(AENot* in_node)
{
    SetResult(m_materializer->MaterializeNot(in_node));
}

void ETBooleanExprMaterializer::VisitNullPredicate(AENullPredicate* in_node)
{
    SetResult(m_materializer->MaterializeNullPredicate(in_node));
}

void ETBooleanExprMaterializer::VisitOr(AEOr* in_node)
{
    SetResult(m_materializer->MaterializeOr(in_node));
}

void ETBooleanExprMaterializer::VisitQuantifiedComparison(AEQuantifiedComparison* in_node)
{
    SetResult(m_materializer->MaterializeQuantifiedComparison(in_node));
}

} // namespace SQLEngine
} // namespace Varav
