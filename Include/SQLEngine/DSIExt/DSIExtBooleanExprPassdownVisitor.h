// Hands a condition's top node to the operation of its kind of a condition handler; it does not
// descend, the handler decides on the operands itself.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTBOOLEANEXPRPASSDOWNVISITOR_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTBOOLEANEXPRPASSDOWNVISITOR_H

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

class AEBooleanExpr;
class DSIExtAbstractBooleanExprHandler;

class DSIExtBooleanExprPassdownVisitor : private AENodeVisitor
{
public:
    // The handler stays the caller's.
    explicit DSIExtBooleanExprPassdownVisitor(DSIExtAbstractBooleanExprHandler* in_handler);

    ~DSIExtBooleanExprPassdownVisitor() override;

    // The handler's answer for the condition. TRUE, or a node that is no condition, throws
    // SEInvalidOperationException.
    bool Passdown(AEBooleanExpr* in_condition);

private:
    void VisitAnd(AEAnd* in_node) override;
    void VisitComparison(AEComparison* in_node) override;
    void VisitExistsPredicate(AEExistsPredicate* in_node) override;
    void VisitInPredicate(AEInPredicate* in_node) override;
    void VisitLikePredicate(AELikePredicate* in_node) override;
    void VisitNot(AENot* in_node) override;
    void VisitNullPredicate(AENullPredicate* in_node) override;
    void VisitOr(AEOr* in_node) override;
    void VisitQuantifiedComparison(AEQuantifiedComparison* in_node) override;

    DSIExtAbstractBooleanExprHandler* m_handler;
    bool m_result;
};

} // namespace SQLEngine
} // namespace Varav

#endif
