// Restates the values of a built condition (a HAVING, a searched WHEN) in terms of the scope's
// grouping: each value operand of each predicate goes through the value-expression composer.
// Connectives and sub-queries are kept as they are.
#ifndef VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEBOOLEANEXPRPROCESSOR_H
#define VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEBOOLEANEXPRPROCESSOR_H

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEBinaryBooleanExpr;
class AEBooleanExpr;
class AENode;
class AEQueryScope;
class AEValueExpr;
class AEValueList;

class AEBooleanExprProcessor : private AENodeVisitor
{
public:
    // Rewrites the values of the condition in place for the scope.
    static void Process(AEBooleanExpr* in_expr, AEQueryScope* in_scope);

    explicit AEBooleanExprProcessor(AEQueryScope* in_scope);
    ~AEBooleanExprProcessor() override;

    void Process(AENode* in_node);

private:
    AEBooleanExprProcessor(const AEBooleanExprProcessor&) = delete;
    AEBooleanExprProcessor& operator=(const AEBooleanExprProcessor&) = delete;

    void VisitAnd(AEAnd* in_node) override;
    void VisitComparison(AEComparison* in_node) override;
    void VisitExistsPredicate(AEExistsPredicate* in_node) override;
    void VisitInPredicate(AEInPredicate* in_node) override;
    void VisitLikePredicate(AELikePredicate* in_node) override;
    void VisitNot(AENot* in_node) override;
    void VisitNullPredicate(AENullPredicate* in_node) override;
    void VisitOr(AEOr* in_node) override;
    void VisitQuantifiedComparison(AEQuantifiedComparison* in_node) override;
    // Any other node is refused as an internal error.
    void DefaultVisit(AENode* in_node) override;

    void ProcessBinary(AEBinaryBooleanExpr* in_node);
    // Replaces each element of the list in place.
    void ProcessValueList(AEValueList* in_list);
    // The expression to use in place of the given one.
    Support::SharedPtr<AEValueExpr> ProcessValue(AEValueExpr* in_expr);

    AEQueryScope* m_queryScope;
};

} // namespace SQLEngine
} // namespace Varav

#endif
