/*
 * Turns a relational algebra node into its execution node by double dispatch. Materialize has the
 * node accept this visitor, the Visit method it calls asks ETMaterializer to build the node, and
 * the product travels back through m_result. The push-down container given at construction is
 * handed on with the relational nodes, a procedure being the exception. One result slot serves the
 * whole object, so a call must take its result out before the next one starts.
 */
#include "SQLEngine/Materializer/ETRelationalExprMaterializer.h"

#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/Materializer/ETMaterializer.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETRelationalExprMaterializer::ETRelationalExprMaterializer(ETMaterializer* in_materializer,
                                                           IPushDownContainer* in_container)
    : m_materializer(in_materializer), m_container(in_container)
{
    // Only the materializer is required. A null container is let through here, and
    // ETTableMaterializer, for one, takes it to mean that there is nothing to push down.
    if (nullptr == m_materializer)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETRelationalExprMaterializer");
    }
}

ETRelationalExprMaterializer::~ETRelationalExprMaterializer() {}

// The caller receives ownership of the built node. The algebra node stays with whoever owns it and
// is only visited.
AutoPtr<ETRelationalExpr> ETRelationalExprMaterializer::Materialize(AERelationalExpr* in_node)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETRelationalExprMaterializer");
    }
    // Every level of a relational tree passes here, so this one check bounds the whole walk.
    SECheckStackLeft();
    // The visit returns nothing itself; whichever Visit method the node calls back leaves its
    // product in m_result.
    in_node->AcceptVisitor(*this);
    // Detaching empties the slot, so the visitor keeps no claim on a node that the caller now owns
    // and may destroy.
    return AutoPtr<ETRelationalExpr>(m_result.Detach());
}

// Takes ownership of the argument and replaces whatever the slot held, so the last call before
// Materialize detaches decides the result.
void ETRelationalExprMaterializer::SetResult(AutoPtr<ETRelationalExpr> in_result)
{
    m_result = std::move(in_result);
}

// The only visit that passes no container, so filters or sorts waiting above a procedure are not
// offered to it.
void ETRelationalExprMaterializer::VisitProcedure(AEProcedure* in_node)
{
    SetResult(m_materializer->MaterializeProcedure(in_node));
}

void ETRelationalExprMaterializer::VisitAggregate(AEAggregate* in_node)
{
    SetResult(m_materializer->MaterializeAggregate(in_node, m_container));
}

void ETRelationalExprMaterializer::VisitCrossJoin(AECrossJoin* in_node)
{
    SetResult(m_materializer->MaterializeCrossJoin(in_node, m_container));
}

void ETRelationalExprMaterializer::VisitDistinct(AEDistinct* in_node)
{
    SetResult(m_materializer->MaterializeDistinct(in_node, m_container));
}

void ETRelationalExprMaterializer::VisitDummyTable(AEDummyTable* in_node)
{
    SetResult(m_materializer->MaterializeDummyTable(in_node, m_container));
}

void ETRelationalExprMaterializer::VisitExcept(AEExcept* in_node)
{
    SetResult(m_materializer->MaterializeExcept(in_node, m_container));
}

void ETRelationalExprMaterializer::VisitInsertionTable(AEInsertionTable* in_node)
{
    SetResult(m_materializer->MaterializeInsertionTable(in_node, m_container));
}

void ETRelationalExprMaterializer::VisitIntersect(AEIntersect* in_node)
{
    SetResult(m_materializer->MaterializeIntersect(in_node, m_container));
}

void ETRelationalExprMaterializer::VisitJoin(AEJoin* in_node)
{
    SetResult(m_materializer->MaterializeJoin(in_node, m_container));
}

void ETRelationalExprMaterializer::VisitProject(AEProject* in_node)
{
    SetResult(m_materializer->MaterializeProject(in_node, m_container));
}

void ETRelationalExprMaterializer::VisitSelect(AESelect* in_node)
{
    SetResult(m_materializer->MaterializeSelect(in_node, m_container));
}

void ETRelationalExprMaterializer::VisitSort(AESort* in_node)
{
    SetResult(m_materializer->MaterializeSort(in_node, m_container));
}

void ETRelationalExprMaterializer::VisitSubQuery(AESubQuery* in_node)
{
    SetResult(m_materializer->MaterializeSubQuery(in_node, m_container));
}

void ETRelationalExprMaterializer::VisitTable(AETable* in_node)
{
    SetResult(m_materializer->MaterializeTable(in_node, m_container));
}

void ETRelationalExprMaterializer::VisitTableConstructor(AETableConstructor* in_node)
{
    SetResult(m_materializer->MaterializeTableConstructor(in_node, m_container));
}

void ETRelationalExprMaterializer::VisitTop(AETop* in_node)
{
    SetResult(m_materializer->MaterializeTop(in_node, m_container));
}

void ETRelationalExprMaterializer::VisitTopNSort(AETopNSort* in_node)
{
    SetResult(m_materializer->MaterializeTopNSort(in_node, m_container));
}

void ETRelationalExprMaterializer::VisitUnion(AEUnion* in_node)
{
    SetResult(m_materializer->MaterializeUnion(in_node, m_container));
}

} // namespace SQLEngine
} // namespace Varav
