// Restates the outer references in a condition built inside a sub-query: each value operand of
// each predicate goes through the value outer-reference processor. Connectives and sub-queries
// are kept as they are.
#ifndef VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEBOOLEANEXPROUTERREFPROCESSOR_H
#define VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEBOOLEANEXPROUTERREFPROCESSOR_H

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

class AEBooleanExprOuterRefProcessor : private AENodeVisitor
{
public:
    // Rewrites the values of the condition in place for the scope.
    static void Process(AEBooleanExpr* in_expr, AEQueryScope* in_scope);

    explicit AEBooleanExprOuterRefProcessor(AEQueryScope* in_scope);
    ~AEBooleanExprOuterRefProcessor() override;

    void Process(AENode* in_node);

private:
    AEBooleanExprOuterRefProcessor(const AEBooleanExprOuterRefProcessor&) = delete;
    AEBooleanExprOuterRefProcessor& operator=(const AEBooleanExprOuterRefProcessor&) = delete;

    void VisitAnd(AEAnd* in_node) override;
    void VisitComparison(AEComparison* in_node) override;
    void VisitExistsPredicate(AEExistsPredicate* in_node) override;
    void VisitInPredicate(AEInPredicate* in_node) override;
    void VisitLikePredicate(AELikePredicate* in_node) override;
    void VisitNot(AENot* in_node) override;
    void VisitNullPredicate(AENullPredicate* in_node) override;
    void VisitOr(AEOr* in_node) override;
    void VisitQuantifiedComparison(AEQuantifiedComparison* in_node) override;
    // Any other node is refused as a non-grouped value ("NonGroupingColInSelList").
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
