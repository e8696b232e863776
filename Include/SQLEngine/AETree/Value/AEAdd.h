// The sum of two values, or the concatenation of two character values; written as || it joins
// its operands as text whatever their types.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AEADD_H
#define VARAV_SQLENGINE_AETREE_VALUE_AEADD_H

#include "SQLEngine/AETree/Value/AEBinaryValueExpr.h"

namespace Varav
{
namespace SQLEngine
{

class AEAdd final : public AEBinaryValueExpr
{
public:
    // Shares both operands and settles the result type (the handler, which may be null, first).
    // A null operand throws SEInvalidArgumentException, a pair of types the operation refuses
    // SESqlErrorException "IncompatibleBinaryOperandTypes". in_joinsText makes it the
    // concatenation operator ||, whose result is text (JoinsText).
    AEAdd(ICoercionHandler* in_coercionHandler, Support::SharedPtr<AEValueExpr> in_left,
          Support::SharedPtr<AEValueExpr> in_right, bool in_joinsText = false);

    AEAdd(const AEAdd& in_other);

    ~AEAdd() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override;
    AENodeType GetNodeType() const override { return AE_NT_ADD; }
    Support::varav_wstring GetLogString() const override;

    // Settles the type again from the operands' current types; the context is not read.
    bool UpdateMetadata(DSIExtDataEngineContext* in_context) override;

    // Equivalent also with the operands the other way round, unless it is a concatenation.
    bool IsEquivalent(const AENode* in_other) const override;

    // Another addition that is a concatenation exactly when this one is: 1 || 2 is no 1 + 2.
    bool IsEqual(const AENode* in_other) const override;

    // Whether the node joins two values as text (||), or two character or binary values, whose
    // order counts.
    bool IsConcatenation() const;
};

} // namespace SQLEngine
} // namespace Varav

#endif
