// Rebinds a freshly copied statement tree to itself. Copying clones every node, but column
// references and proxy columns still point at the relations of the source tree; the validator
// learns, for every copied relation, the source relation it was made from, and points each
// reference of the copy at the copy of its relation. A tree it cannot rebind that way, or one
// holding a node kind it does not accept, makes it throw.
//
// The walk keeps its own work list, so a tree of any depth is checked without recursion.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AECLONEVALIDATOR_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AECLONEVALIDATOR_H

#include "SQLEngine/AETree/AENodeVisitor.h"

#include <map>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AERelationalExpr;

class AECloneValidator final : public AENodeVisitor
{
public:
    AECloneValidator() {}
    ~AECloneValidator() override {}

    // Checks and rebinds the tree below the node (normally a statement copied a moment ago).
    // A relation of the tree that was not made by copying throws SEInvalidArgumentException; a
    // reference without a relation AEInvalidAetException; a reference whose relation is not a
    // copied relation reached before it SELogicErrorException; EXCEPT and INTERSECT the SQL
    // error "FeatureNotSupported" (HYC00); any other kind not accepted
    // SEInvalidOperationException. The tree is then partly rebound and only fit to be deleted.
    void Validate(AENode* in_node);

    AECloneValidator(const AECloneValidator&) = delete;
    AECloneValidator& operator=(const AECloneValidator&) = delete;

private:
    // One entry of the work list: a node to visit, or a relation to record once the nodes
    // pushed before it are done.
    struct Pending
    {
        AENode* m_node;
        AERelationalExpr* m_cacheAfter;
    };

    // Boolean expressions.
    void VisitAnd(AEAnd* in_node) override;
    void VisitBooleanTrue(AEBooleanTrue* in_node) override;
    void VisitComparison(AEComparison* in_node) override;
    void VisitExistsPredicate(AEExistsPredicate* in_node) override;
    void VisitInPredicate(AEInPredicate* in_node) override;
    void VisitLikePredicate(AELikePredicate* in_node) override;
    void VisitNot(AENot* in_node) override;
    void VisitNullPredicate(AENullPredicate* in_node) override;
    void VisitOr(AEOr* in_node) override;
    void VisitQuantifiedComparison(AEQuantifiedComparison* in_node) override;

    // Relational expressions.
    void VisitAggregate(AEAggregate* in_node) override;
    void VisitCrossJoin(AECrossJoin* in_node) override;
    void VisitDistinct(AEDistinct* in_node) override;
    void VisitDummyTable(AEDummyTable* in_node) override;
    void VisitExcept(AEExcept* in_node) override;
    void VisitIntersect(AEIntersect* in_node) override;
    void VisitJoin(AEJoin* in_node) override;
    void VisitProject(AEProject* in_node) override;
    void VisitSelect(AESelect* in_node) override;
    void VisitSubQuery(AESubQuery* in_node) override;
    void VisitTable(AETable* in_node) override;
    void VisitTableConstructor(AETableConstructor* in_node) override;
    void VisitTop(AETop* in_node) override;
    void VisitTopNSort(AETopNSort* in_node) override;
    void VisitUnion(AEUnion* in_node) override;

    // Statements and their parts; the definitions are not accepted.
    void VisitInsert(AEInsert* in_node) override;
    void VisitProcedure(AEProcedure* in_node) override;
    void VisitQuery(AEQuery* in_node) override;
    void VisitSearchedDelete(AESearchedDelete* in_node) override;
    void VisitSearchedUpdate(AESearchedUpdate* in_node) override;
    void VisitSetClause(AESetClause* in_node) override;
    void VisitSetClauseList(AESetClauseList* in_node) override;

    // Value expressions.
    void VisitAdd(AEAdd* in_node) override;
    void VisitAggrFunction(AEAggrFunction* in_node) override;
    void VisitCoalesce(AECoalesce* in_node) override;
    void VisitColumn(AEColumn* in_node) override;
    void VisitCountStarAggrFunction(AECountStarAggrFunction* in_node) override;
    void VisitCustomAggregateFn(AECustomAggregateFn* in_node) override;
    void VisitCustomScalarFn(AECustomScalarFn* in_node) override;
    void VisitDefault(AEDefault* in_node) override;
    void VisitDivide(AEDivide* in_node) override;
    void VisitLiteral(AELiteral* in_node) override;
    void VisitIntervalLiteral(AEIntervalLiteral* in_node) override;
    void VisitMultiply(AEMultiply* in_node) override;
    void VisitNegate(AENegate* in_node) override;
    void VisitNull(AENull* in_node) override;
    void VisitNullIf(AENullIf* in_node) override;
    void VisitParameter(AEParameter* in_node) override;
    void VisitProcedureCall(AEProcedureCall* in_node) override;
    void VisitProxyColumn(AEProxyColumn* in_node) override;
    void VisitRename(AERename* in_node) override;
    void VisitScalarFn(AEScalarFn* in_node) override;
    void VisitSearchedCase(AESearchedCase* in_node) override;
    void VisitSearchedWhenClause(AESearchedWhenClause* in_node) override;
    void VisitSimpleCase(AESimpleCase* in_node) override;
    void VisitSimpleWhenClause(AESimpleWhenClause* in_node) override;
    void VisitSubtract(AESubtract* in_node) override;
    void VisitValueSubQuery(AEValueSubQuery* in_node) override;
    void VisitValueList(AEValueList* in_node) override;

    // Sorts and insertion targets.
    void VisitSort(AESort* in_node) override;
    void VisitInsertionTable(AEInsertionTable* in_node) override;

    // Records the relation as the copy of its origin; one without origin throws.
    void CacheClone(AERelationalExpr* in_relation);

    // The copy of the source relation, as recorded; none throws SELogicErrorException.
    AERelationalExpr* FindClone(const AERelationalExpr* in_source) const;

    // Queues a node to visit after the nodes queued before it by the same visit (and all
    // their descendants); a null node is passed over.
    void Push(AENode* in_node);

    // Queues the recording of a relation after the nodes queued before it.
    void PushCacheClone(AERelationalExpr* in_relation);

    // Queues every child of the node, in index order.
    void PushChildren(AENode* in_node);

    std::map<const AERelationalExpr*, AERelationalExpr*> m_clones;
    std::vector<Pending> m_pending;
    std::vector<Pending> m_queued;
};

} // namespace SQLEngine
} // namespace Varav

#endif
