// Either condition holds (three-valued): the left condition is child 0, the right child 1.
#ifndef VARAV_SQLENGINE_AETREE_BOOLEAN_AEOR_H
#define VARAV_SQLENGINE_AETREE_BOOLEAN_AEOR_H

#include "SQLEngine/AETree/Boolean/AEBinaryBooleanExpr.h"

namespace Varav
{
namespace SQLEngine
{

class AEOr : public AEBinaryBooleanExpr
{
public:
    AEOr(Support::AutoPtr<AEBooleanExpr> in_left, Support::AutoPtr<AEBooleanExpr> in_right);

    AEOr(const AEOr& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override;
    AENodeType GetNodeType() const override { return AE_NT_OR; }
    Support::varav_wstring GetLogString() const override;

    AEOr* GetAsOr() override { return this; }
    const AEOr* GetAsOr() const override { return this; }
};

} // namespace SQLEngine
} // namespace Varav

#endif
