// Walks one algebra condition: the node's kind picks the materializer's operation for it. The
// execution node built is linked from the algebra node.
#ifndef VARAV_SQLENGINE_MATERIALIZER_ETBOOLEANEXPRMATERIALIZER_H
#define VARAV_SQLENGINE_MATERIALIZER_ETBOOLEANEXPRMATERIALIZER_H

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEBooleanExpr;
class ETBooleanExpr;
class ETMaterializer;

class ETBooleanExprMaterializer : private AENodeVisitor
{
public:
    // The materializer is not owned; null is refused (InvalidArgument).
    explicit ETBooleanExprMaterializer(ETMaterializer* in_materializer);
    ~ETBooleanExprMaterializer() override;

    // The new execution node. A null node, or an operation that built none, is refused
    // (InvalidArgument); a node of another family reaches the default visit (InvalidOperation);
    // a statement nested deeper than the thread's stack allows is refused (42000).
    Support::AutoPtr<ETBooleanExpr> Materialize(AEBooleanExpr* in_node);

    ETBooleanExprMaterializer(const ETBooleanExprMaterializer&) = delete;
    ETBooleanExprMaterializer& operator=(const ETBooleanExprMaterializer&) = delete;

private:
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

    void SetResult(Support::AutoPtr<ETBooleanExpr> in_result);

    ETMaterializer* m_materializer;
    Support::AutoPtr<ETBooleanExpr> m_result;
};

} // namespace SQLEngine
} // namespace Varav

#endif
