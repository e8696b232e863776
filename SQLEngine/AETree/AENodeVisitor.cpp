/*
 * Supplies the fallback half of a double dispatch over the tree's node classes: a node's
 * AcceptVisitor calls the visit for its own class, and the visit bodies here hand the node on to
 * DefaultVisit, which throws. A concrete visitor handles one kind by overriding its visit, or all
 * the kinds it has not singled out by overriding DefaultVisit. Nothing here descends to children
 * or passes from one visit to another, so walking the tree and sharing work between related kinds
 * are left to the concrete visitor.
 */
#include "SQLEngine/AETree/AENodeVisitor.h"

#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

// The node classes are only declared here: a node reaches its visit as its own class, and every
// node class derives from AENode first, so the pointer is the node's AENode address.
AENodeVisitor::~AENodeVisitor() {}

// With AEAnd incomplete, a static_cast or an implicit conversion to AENode would not compile,
// hence the reinterpret_cast here and in the visits below. It adjusts no address: if a node class
// gained another base ahead of AENode, or derived from it virtually, DefaultVisit would get a
// wrong pointer and the compiler would not complain.
void AENodeVisitor::VisitAnd(AEAnd* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitBooleanTrue(AEBooleanTrue* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitComparison(AEComparison* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitExistsPredicate(AEExistsPredicate* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitInPredicate(AEInPredicate* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitLikePredicate(AELikePredicate* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

// Only the node itself is passed on. A visitor that needs the operand has to fetch it from the
// node and send itself there.
void AENodeVisitor::VisitNot(AENot* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitNullPredicate(AENullPredicate* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitOr(AEOr* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitQuantifiedComparison(AEQuantifiedComparison* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitAggregate(AEAggregate* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitCrossJoin(AECrossJoin* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitDistinct(AEDistinct* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitDummyTable(AEDummyTable* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitExcept(AEExcept* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitIntersect(AEIntersect* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitJoin(AEJoin* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitProject(AEProject* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitSelect(AESelect* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitSubQuery(AESubQuery* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitTable(AETable* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitTableConstructor(AETableConstructor* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitTop(AETop* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

// Goes straight to DefaultVisit, not through VisitTop or VisitSort, so a visitor overriding those
// two still does not handle this kind.
void AENodeVisitor::VisitTopNSort(AETopNSort* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitUnion(AEUnion* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitAlterTable(AEAlterTable* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitCreateIndex(AECreateIndex* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitCreateTable(AECreateTable* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitCreateView(AECreateView* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitDropIndex(AEDropIndex* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitDropTable(AEDropTable* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitDropView(AEDropView* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitGrant(AEGrant* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitInsert(AEInsert* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

// Separate from VisitInsert: overriding that one alone leaves this kind to DefaultVisit.
void AENodeVisitor::VisitInsertDefaults(AEInsertDefaults* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitProcedure(AEProcedure* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitQuery(AEQuery* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitRevoke(AERevoke* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitSearchedDelete(AESearchedDelete* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitSearchedUpdate(AESearchedUpdate* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitSetClause(AESetClause* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

// The list and its clauses have separate visits. Reaching the list does not lead to VisitSetClause
// unless the visitor goes through the list's children itself.
void AENodeVisitor::VisitSetClauseList(AESetClauseList* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitSetCatalog(AESetCatalog* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitSetSchema(AESetSchema* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitAdd(AEAdd* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitAggrFunction(AEAggrFunction* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitCoalesce(AECoalesce* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitColumn(AEColumn* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

// Not routed through VisitAggrFunction, so a visitor that collects or rewrites aggregates must
// override both, or this kind ends in DefaultVisit.
void AENodeVisitor::VisitCountStarAggrFunction(AECountStarAggrFunction* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitCustomAggregateFn(AECustomAggregateFn* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitCustomScalarFn(AECustomScalarFn* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

// Easily confused with DefaultVisit: this is the visit for the AEDefault node kind, while
// DefaultVisit is the fallback for whichever kinds have no visit of their own. Overriding this one
// changes nothing for other kinds.
void AENodeVisitor::VisitDefault(AEDefault* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitDivide(AEDivide* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitLiteral(AELiteral* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

// Does not fall back to VisitLiteral; a visitor treating both kinds alike has to override both.
void AENodeVisitor::VisitIntervalLiteral(AEIntervalLiteral* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitMultiply(AEMultiply* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitNegate(AENegate* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitNull(AENull* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitNullIf(AENullIf* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

// Called from AEParameter::AcceptVisitor. With neither this nor DefaultVisit overridden, the path
// is AcceptVisitor, VisitParameter, DefaultVisit, then the throw, which comes out of
// AcceptVisitor.
void AENodeVisitor::VisitParameter(AEParameter* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitProcedureCall(AEProcedureCall* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitProxyColumn(AEProxyColumn* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitRename(AERename* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitScalarFn(AEScalarFn* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

// Covers the case node alone; its when clauses have their own visit, and the simple case has a
// separate pair, so full handling of case expressions takes four overrides.
void AENodeVisitor::VisitSearchedCase(AESearchedCase* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitSearchedWhenClause(AESearchedWhenClause* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitSimpleCase(AESimpleCase* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitSimpleWhenClause(AESimpleWhenClause* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitSubtract(AESubtract* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

// Distinct from VisitSubQuery, which is not called from here.
void AENodeVisitor::VisitValueSubQuery(AEValueSubQuery* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitValueList(AEValueList* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitSort(AESort* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

void AENodeVisitor::VisitInsertionTable(AEInsertionTable* in_node)
{
    DefaultVisit(reinterpret_cast<AENode*>(in_node));
}

// Throws so that a kind the visitor does not expect stops the operation instead of being skipped
// unnoticed. The argument is unused, so the error names this method but not the node kind; an
// override does receive the node and can ask it for GetNodeType. An override that returns normally
// turns unhandled kinds into no-ops.
void AENodeVisitor::DefaultVisit(AENode*)
{
    SETHROW_INVALID_OPR_IN("DefaultVisit", "AETree/AENodeVisitor");
}

} // namespace SQLEngine
} // namespace Varav
