// Offers the relational operations of a query, bottom-up, to the data engine's operation
// handlers. An operation is offered once its operand has become a data-engine table; when the
// data engine takes it over, the visited node is to be replaced by the node handed back.
// Whatever a handler answers is checked before it is used: an answer that cannot stand for the
// offered operation is refused with an internal error and the tree keeps its shape.
#ifndef VARAV_SQLENGINE_AEOPTIMIZER_AERELATIONALEXPRHANDLER_H
#define VARAV_SQLENGINE_AEOPTIMIZER_AERELATIONALEXPRHANDLER_H

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEBinaryRelationalExpr;
class AEBooleanExpr;
class AEValueList;
class DSIExtOperationHandlerFactory;

class AERelationalExprHandler : private AENodeVisitor
{
public:
    // Borrows the factory.
    explicit AERelationalExprHandler(DSIExtOperationHandlerFactory* in_factory);

    ~AERelationalExprHandler() override;

    // Offers in_node (and first its operands) and hands over the node that is to take its place,
    // or null when it stays. A node kind that cannot be offered throws
    // SEInvalidOperationException. Refuses a statement nested deeper than the stack allows.
    Support::AutoPtr<AERelationalExpr> Passdown(AERelationalExpr* in_node);

private:
    void VisitAggregate(AEAggregate* in_node) override;
    void VisitCrossJoin(AECrossJoin* in_node) override;
    void VisitDistinct(AEDistinct* in_node) override;
    void VisitExcept(AEExcept* in_node) override;
    void VisitIntersect(AEIntersect* in_node) override;
    void VisitJoin(AEJoin* in_node) override;
    void VisitProject(AEProject* in_node) override;
    void VisitSelect(AESelect* in_node) override;
    void VisitSort(AESort* in_node) override;
    void VisitSubQuery(AESubQuery* in_node) override;
    void VisitTable(AETable* in_node) override;
    void VisitTableConstructor(AETableConstructor* in_node) override;
    void VisitTop(AETop* in_node) override;
    void VisitTopNSort(AETopNSort* in_node) override;
    void VisitUnion(AEUnion* in_node) override;

    DSIExtOperationHandlerFactory* m_factory;
    Support::AutoPtr<AERelationalExpr> m_result;

    AERelationalExprHandler(const AERelationalExprHandler&) = delete;
    AERelationalExprHandler& operator=(const AERelationalExprHandler&) = delete;
};

// Passes both operands of a join, cross join or union down and puts what comes back in their
// places; true when both operands are now data-engine tables.
bool PassdownOperands(AEBinaryRelationalExpr* in_node, DSIExtOperationHandlerFactory* in_factory);

// Passes down the bodies of the uncorrelated scalar sub-queries of a value list.
void PassdownSubQueries(AEValueList* in_list, DSIExtOperationHandlerFactory* in_factory);

// Passes down the bodies of the uncorrelated predicate and scalar sub-queries of a condition.
void PassdownSubQueries(AEBooleanExpr* in_condition, DSIExtOperationHandlerFactory* in_factory);

// Passes the operand of a unary node down and puts what comes back in its place; true when the
// operand is a data-engine table (or the dummy table of a query without FROM). Defined for
// AEProject, AEDistinct, AESort, AETop, AETopNSort, AEAggregate, AESelect and AESubQuery.
template <class NodeT> bool AEPassdownOperand(NodeT* in_node, DSIExtOperationHandlerFactory* in_factory);

} // namespace SQLEngine
} // namespace Varav

#endif
