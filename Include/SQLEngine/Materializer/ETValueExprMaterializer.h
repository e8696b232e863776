// Walks one algebra value expression: the node's kind picks the materializer's operation for it.
// The execution node built is linked from the algebra node and returned without a holder.
#ifndef VARAV_SQLENGINE_MATERIALIZER_ETVALUEEXPRMATERIALIZER_H
#define VARAV_SQLENGINE_MATERIALIZER_ETVALUEEXPRMATERIALIZER_H

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEValueExpr;
class ETMaterializer;
class ETValueExpr;

class ETValueExprMaterializer : private AENodeVisitor
{
public:
    // The materializer is not owned; null is refused (InvalidArgument).
    explicit ETValueExprMaterializer(ETMaterializer* in_materializer);
    ~ETValueExprMaterializer() override;

    // The new execution node (no holder; may be null when the operation built none). A null node
    // is refused (InvalidArgument); a node of another family reaches the default visit
    // (InvalidOperation); a statement nested deeper than the thread's stack allows is refused
    // (42000).
    ETValueExpr* Materialize(AEValueExpr* in_node);

    ETValueExprMaterializer(const ETValueExprMaterializer&) = delete;
    ETValueExprMaterializer& operator=(const ETValueExprMaterializer&) = delete;

private:
    void VisitAdd(AEAdd* in_node) override;
    void VisitAggrFunction(AEAggrFunction* in_node) override;
    void VisitCoalesce(AECoalesce* in_node) override;
    void VisitColumn(AEColumn* in_node) override;
    void VisitCountStarAggrFunction(AECountStarAggrFunction* in_node) override;
    void VisitCustomAggregateFn(AECustomAggregateFn* in_node) override;
    void VisitCustomScalarFn(AECustomScalarFn* in_node) override;
    void VisitDefault(AEDefault* in_node) override;
    void VisitDivide(AEDivide* in_node) override;
    void VisitIntervalLiteral(AEIntervalLiteral* in_node) override;
    void VisitLiteral(AELiteral* in_node) override;
    void VisitMultiply(AEMultiply* in_node) override;
    void VisitNegate(AENegate* in_node) override;
    void VisitNull(AENull* in_node) override;
    void VisitNullIf(AENullIf* in_node) override;
    void VisitParameter(AEParameter* in_node) override;
    void VisitProxyColumn(AEProxyColumn* in_node) override;
    void VisitRename(AERename* in_node) override;
    void VisitScalarFn(AEScalarFn* in_node) override;
    void VisitSearchedCase(AESearchedCase* in_node) override;
    void VisitSearchedWhenClause(AESearchedWhenClause* in_node) override;
    void VisitSimpleCase(AESimpleCase* in_node) override;
    void VisitSimpleWhenClause(AESimpleWhenClause* in_node) override;
    void VisitSubtract(AESubtract* in_node) override;
    void VisitValueSubQuery(AEValueSubQuery* in_node) override;

    void SetResult(ETValueExpr* in_result);

    ETMaterializer* m_materializer;
    Support::AutoPtr<ETValueExpr> m_result;
};

} // namespace SQLEngine
} // namespace Varav

#endif
