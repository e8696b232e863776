// IS NULL over the first value of a row value list, child 0. IS NOT NULL is an AENot over it.
// Its type is that of the tested value, asked anew each time.
#ifndef VARAV_SQLENGINE_AETREE_BOOLEAN_AENULLPREDICATE_H
#define VARAV_SQLENGINE_AETREE_BOOLEAN_AENULLPREDICATE_H

#include "SQLEngine/AETree/AEUnaryExprT.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"

namespace Varav
{
namespace SQLEngine
{

class AENullPredicate final : public AEUnaryExprT<AEBooleanExpr, AEValueList>
{
public:
    // Takes the list over (a null one throws SEInvalidArgumentException).
    explicit AENullPredicate(Support::AutoPtr<AEValueList> in_operand)
        : AEUnaryExprT<AEBooleanExpr, AEValueList>(std::move(in_operand))
    {
    }

    AENullPredicate(const AENullPredicate& in_other) : AEUnaryExprT<AEBooleanExpr, AEValueList>(in_other) {}

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AENullPredicate(*this); }
    AENodeType GetNodeType() const override { return AE_NT_NULL_PREDICATE; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AENullPredicate"); }

    bool IsPredicate() const override { return true; }
    AENullPredicate* GetAsNullPredicate() override { return this; }
    const AENullPredicate* GetAsNullPredicate() const override { return this; }

    // The type of the tested value, not owned by the predicate.
    Support::SqlTypeMetadata* GetMetadata() override { return GetOperand()->GetElement(0)->GetMetadata(); }
};

} // namespace SQLEngine
} // namespace Varav

#endif
