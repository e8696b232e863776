// The negation of one condition, child 0. NOT IN, NOT LIKE and IS NOT NULL are this node over
// the predicate.
#ifndef VARAV_SQLENGINE_AETREE_BOOLEAN_AENOT_H
#define VARAV_SQLENGINE_AETREE_BOOLEAN_AENOT_H

#include "SQLEngine/AETree/AEUnaryExprT.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"

namespace Varav
{
namespace SQLEngine
{

class AENot : public AEUnaryExprT<AEBooleanExpr, AEBooleanExpr>
{
public:
    explicit AENot(Support::AutoPtr<AEBooleanExpr> in_operand);

    AENot(const AENot& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override;
    AENodeType GetNodeType() const override { return AE_NT_NOT; }
    Support::varav_wstring GetLogString() const override;

    AENot* GetAsNot() override { return this; }
    const AENot* GetAsNot() const override { return this; }
};

} // namespace SQLEngine
} // namespace Varav

#endif
