// Walks one algebra relation: the node's kind picks the materializer's operation for it, which
// also receives the push-down container offered from above.
#ifndef VARAV_SQLENGINE_MATERIALIZER_ETRELATIONALEXPRMATERIALIZER_H
#define VARAV_SQLENGINE_MATERIALIZER_ETRELATIONALEXPRMATERIALIZER_H

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AERelationalExpr;
class ETMaterializer;
class ETRelationalExpr;
class IPushDownContainer;

class ETRelationalExprMaterializer : private AENodeVisitor
{
public:
    // Neither is owned; a null materializer is refused (InvalidArgument), the container may be
    // null.
    ETRelationalExprMaterializer(ETMaterializer* in_materializer, IPushDownContainer* in_container);
    ~ETRelationalExprMaterializer() override;

    // The new execution node. A null node is refused (InvalidArgument); a node of another family
    // reaches the default visit (InvalidOperation); a statement nested deeper than the thread's
    // stack allows is refused (42000).
    Support::AutoPtr<ETRelationalExpr> Materialize(AERelationalExpr* in_node);

    ETRelationalExprMaterializer(const ETRelationalExprMaterializer&) = delete;
    ETRelationalExprMaterializer& operator=(const ETRelationalExprMaterializer&) = delete;

private:
    void VisitAggregate(AEAggregate* in_node) override;
    void VisitCrossJoin(AECrossJoin* in_node) override;
    void VisitDistinct(AEDistinct* in_node) override;
    void VisitDummyTable(AEDummyTable* in_node) override;
    void VisitExcept(AEExcept* in_node) override;
    void VisitInsertionTable(AEInsertionTable* in_node) override;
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
    void VisitProcedure(AEProcedure* in_node) override;

    void SetResult(Support::AutoPtr<ETRelationalExpr> in_result);

    ETMaterializer* m_materializer;
    IPushDownContainer* m_container;
    Support::AutoPtr<ETRelationalExpr> m_result;
};

} // namespace SQLEngine
} // namespace Varav

#endif
