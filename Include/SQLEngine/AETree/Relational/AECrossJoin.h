// The Cartesian product of two relations: every left row with every right row. Its output
// columns are the left operand's followed by the right operand's.
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AECROSSJOIN_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AECROSSJOIN_H

#include "SQLEngine/AETree/Relational/AEBinaryRelationalExpr.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class AECrossJoin final : public AEBinaryRelationalExpr
{
public:
    // Takes both operands over (a null one throws SEInvalidArgumentException).
    AECrossJoin(Support::AutoPtr<AERelationalExpr> in_left, Support::AutoPtr<AERelationalExpr> in_right);

    // Clones both operands, with the copy as their parent.
    AECrossJoin(const AECrossJoin& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AECrossJoin(*this); }
    AENodeType GetNodeType() const override { return AE_NT_CROSS_JOIN; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AECrossJoin"); }

    AECrossJoin* GetAsCrossJoin() override { return this; }
    const AECrossJoin* GetAsCrossJoin() const override { return this; }

    // As a join's: the left operand's columns followed by the right operand's. An empty operand
    // slot throws AEInvalidAetException.
    uint16_t GetColumnCount() const override;
    DSI::IColumn* GetColumn(uint16_t in_column) override;
    void SetDataNeeded(uint16_t in_column, bool in_isNeeded) override;
    bool FindQColumn(const AEQColumnName& in_name, bool in_isCaseSensitive, AEColumnInfo& out_info) override;

    // The right operand is read again for each left row.
    void EvaluateUseCaching() override;

private:
    AECrossJoin& operator=(const AECrossJoin&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
