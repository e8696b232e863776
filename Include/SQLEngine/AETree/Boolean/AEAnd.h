// Both conditions hold (three-valued): the left condition is child 0, the right child 1.
#ifndef VARAV_SQLENGINE_AETREE_BOOLEAN_AEAND_H
#define VARAV_SQLENGINE_AETREE_BOOLEAN_AEAND_H

#include "SQLEngine/AETree/Boolean/AEBinaryBooleanExpr.h"

namespace Varav
{
namespace SQLEngine
{

class AEAnd : public AEBinaryBooleanExpr
{
public:
    AEAnd(Support::AutoPtr<AEBooleanExpr> in_left, Support::AutoPtr<AEBooleanExpr> in_right);

    AEAnd(const AEAnd& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override;
    AENodeType GetNodeType() const override { return AE_NT_AND; }
    Support::varav_wstring GetLogString() const override;

    AEAnd* GetAsAnd() override { return this; }
    const AEAnd* GetAsAnd() const override { return this; }
};

} // namespace SQLEngine
} // namespace Varav

#endif
