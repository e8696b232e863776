// The quotient of two values.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AEDIVIDE_H
#define VARAV_SQLENGINE_AETREE_VALUE_AEDIVIDE_H

#include "SQLEngine/AETree/Value/AEBinaryValueExpr.h"

namespace Varav
{
namespace SQLEngine
{

class AEDivide final : public AEBinaryValueExpr
{
public:
    // Shares both operands and settles the result type (the handler, which may be null, first).
    // A null operand throws SEInvalidArgumentException, a pair of types the operation refuses
    // SESqlErrorException "IncompatibleBinaryOperandTypes".
    AEDivide(ICoercionHandler* in_coercionHandler, Support::SharedPtr<AEValueExpr> in_left,
             Support::SharedPtr<AEValueExpr> in_right);

    AEDivide(const AEDivide& in_other);

    ~AEDivide() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override;
    AENodeType GetNodeType() const override { return AE_NT_DIVIDE; }
    Support::varav_wstring GetLogString() const override;

    // Settles the type again from the operands' current types; the context is not read.
    bool UpdateMetadata(DSIExtDataEngineContext* in_context) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
