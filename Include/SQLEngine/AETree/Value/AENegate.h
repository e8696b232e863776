// The negation of a value. It answers every column query with its operand's, except that the
// negation of an unsigned integer is of the next wider signed type (its values go below zero).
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

    // The operand's type, or for an unsigned integer operand the signed type that holds every
    // negated value: TINYINT to SMALLINT, SMALLINT to INTEGER, INTEGER to BIGINT, BIGINT to
    // DECIMAL(20,0). A count (COUNT of an expression, an unsigned BIGINT) never exceeds the
    // signed BIGINT range, and its negation is a BIGINT as that of COUNT(*) is.
    Support::SqlTypeMetadata* GetMetadata() override;
    uint32_t GetColumnSize() override;

    // The type follows the operand's whenever it is asked for: true, so that the nodes above
    // derive theirs again when the operand's type has changed (a parameter takes the type of
    // its bound value when the statement runs).
    bool UpdateMetadata(DSIExtDataEngineContext* in_context) override;

private:
    // The unsigned operand type the node's own type was made for; 0 while it has none.
    int16_t m_signedFrom;

    // Whether the operand was found to be a count; it stays one when the operand is later
    // replaced by a column that stands for it.
    bool m_isCountOperand;
};

} // namespace SQLEngine
} // namespace Varav

#endif
