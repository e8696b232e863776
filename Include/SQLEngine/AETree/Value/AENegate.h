// The negation of a value. It has no type of its own: every column query answers with the
// operand's.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AENEGATE_H
#define VARAV_SQLENGINE_AETREE_VALUE_AENEGATE_H

#include "SQLEngine/AETree/Value/AEUnaryValueExpr.h"

namespace Varav
{
namespace SQLEngine
{

class AENegate final : public AEUnaryValueExpr
{
public:
    // Shares the operand (a null one throws SEInvalidArgumentException); depends on a parameter
    // when the operand does.
    explicit AENegate(Support::SharedPtr<AEValueExpr> in_operand);

    AENegate(const AENegate& in_other);

    ~AENegate() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override;
    AENodeType GetNodeType() const override { return AE_NT_NEGATE; }
    Support::varav_wstring GetLogString() const override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
