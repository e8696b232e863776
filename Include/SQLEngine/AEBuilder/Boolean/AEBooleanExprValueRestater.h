// Walks a built condition and restates each value operand of each predicate in place; what a
// value is restated into is left to the subclass. Connectives are walked through and
// sub-queries are kept as they are.
#ifndef VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEBOOLEANEXPRVALUERESTATER_H
#define VARAV_SQLENGINE_AEBUILDER_BOOLEAN_AEBOOLEANEXPRVALUERESTATER_H

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEBinaryBooleanExpr;
class AENode;
class AEValueExpr;
class AEValueList;

class AEBooleanExprValueRestater : private AENodeVisitor
{
public:
    ~AEBooleanExprValueRestater() override;

    void Process(AENode* in_node);

protected:
    AEBooleanExprValueRestater();

    // Replaces each element of the list in place.
    virtual void ProcessValueList(AEValueList* in_list) = 0;

    // The expression to use in place of the given one, which is still in place.
    virtual Support::SharedPtr<AEValueExpr> ProcessValue(AEValueExpr* in_expr) = 0;

    // Refuses a node the walk does not expect in a condition; never returns.
    virtual void RefuseNode(AENode* in_node) = 0;

private:
    AEBooleanExprValueRestater(const AEBooleanExprValueRestater&) = delete;
    AEBooleanExprValueRestater& operator=(const AEBooleanExprValueRestater&) = delete;

    void VisitAnd(AEAnd* in_node) override;
    void VisitComparison(AEComparison* in_node) override;
    void VisitExistsPredicate(AEExistsPredicate* in_node) override;
    void VisitInPredicate(AEInPredicate* in_node) override;
    void VisitLikePredicate(AELikePredicate* in_node) override;
    void VisitNot(AENot* in_node) override;
    void VisitNullPredicate(AENullPredicate* in_node) override;
    void VisitOr(AEOr* in_node) override;
    void VisitQuantifiedComparison(AEQuantifiedComparison* in_node) override;
    void DefaultVisit(AENode* in_node) override;

    void ProcessBinary(AEBinaryBooleanExpr* in_node);
};

} // namespace SQLEngine
} // namespace Varav

#endif
