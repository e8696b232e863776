// A join of two relations under a condition: inner, left, right or full outer. Its output
// columns are the left operand's followed by the right operand's. Children: the left operand,
// the right operand and the join condition (null while the join has none).
#ifndef VARAV_SQLENGINE_AETREE_RELATIONAL_AEJOIN_H
#define VARAV_SQLENGINE_AETREE_RELATIONAL_AEJOIN_H

#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Relational/AEBinaryRelationalExpr.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

// int underneath: every int is a value of the type, so a caller may pass one the receivers do
// not know (they refuse it) without leaving the type's range.
enum AEJoinType : int
{
    AE_INNER_JOIN = 0,
    AE_LEFT_OUTER_JOIN = 1,
    AE_RIGHT_OUTER_JOIN = 2,
    AE_FULL_OUTER_JOIN = 3
};

class AEJoin final : public AEBinaryRelationalExpr
{
public:
    // Takes both operands over, without a condition. A null operand or a type outside the four
    // throws SEInvalidArgumentException; what was passed in is released.
    AEJoin(AEJoinType in_type, Support::AutoPtr<AERelationalExpr> in_left,
           Support::AutoPtr<AERelationalExpr> in_right);

    // The same, and takes the condition over; a null condition throws SEInvalidArgumentException.
    AEJoin(AEJoinType in_type, Support::AutoPtr<AERelationalExpr> in_left,
           Support::AutoPtr<AERelationalExpr> in_right, Support::AutoPtr<AEBooleanExpr> in_condition);

    // Clones both operands and the condition when there is one; a join without a condition
    // gives a copy without one.
    AEJoin(const AEJoin& in_other);

    // The condition goes first, then the operands.
    ~AEJoin() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEJoin(*this); }
    AENodeType GetNodeType() const override { return AE_NT_JOIN; }

    // "AEJoin: " and the join type's name ("AE_INNER_JOIN", "AE_LEFT_OUTER_JOIN", ...).
    Support::varav_wstring GetLogString() const override;

    // Always 3; child 2 is the condition, null while there is none.
    uint32_t GetChildCount() const override { return 3; }
    AENode* GetChild(uint32_t in_index) override;
    const AENode* GetChild(uint32_t in_index) const override;

    AEJoin* GetAsJoin() override { return this; }
    const AEJoin* GetAsJoin() const override { return this; }

    AEJoinType GetJoinType() const { return m_joinType; }

    // Two joins are alike only with the same join type.
    bool IsEqual(const AENode* in_other) const override;

    // The condition, still the node's; null while there is none.
    AEBooleanExpr* GetJoinCond() { return m_condition.Get(); }
    const AEBooleanExpr* GetJoinCond() const { return m_condition.Get(); }

    // A null condition throws SEInvalidArgumentException, a join that has one
    // SEInvalidOperationException ("SetJoinCond").
    void SetJoinCond(Support::AutoPtr<AEBooleanExpr> in_condition);

    // Hands the condition out and keeps none; without one SEInvalidOperationException
    // ("TakeJoinCond").
    Support::AutoPtr<AEBooleanExpr> TakeJoinCond();

    // The left operand's count plus the right operand's. With an operand slot empty, these and
    // the other column operations throw AEInvalidAetException.
    uint16_t GetColumnCount() const override;

    // Position i of the left columns followed by the right columns; past the end
    // SEInvalidArgumentException.
    DSI::IColumn* GetColumn(uint16_t in_column) override;

    // Passed to the operand that produces the column, at its own position.
    void SetDataNeeded(uint16_t in_column, bool in_isNeeded) override;

    // The left operand first, then the right; an empty column name throws
    // SEInvalidArgumentException.
    bool FindQColumn(const AEQColumnName& in_name, bool in_isCaseSensitive, AEColumnInfo& out_info) override;

    // Marks the side that is read again for each row of the other: the left operand of a right
    // outer join, the right operand otherwise.
    void EvaluateUseCaching() override;

    // Both operands and the condition must be present (AEInvalidAetException otherwise); then
    // each child is validated, left, right, condition.
    void Validate() override;

    // The text of a join type; a value outside the four throws SEInvalidArgumentException.
    static Support::varav_wstring GetJoinTypeString(AEJoinType in_type);

    // The column operations shared by the joins and cross joins. Nested joins and cross joins
    // below in_join are walked in a loop, so a FROM list of many tables stays off the stack.
    static uint16_t JoinedColumnCount(const AEBinaryRelationalExpr* in_join, const char* in_sourcePath);
    static DSI::IColumn* JoinedColumn(AEBinaryRelationalExpr* in_join, uint16_t in_column,
                                      const char* in_sourcePath);
    static void JoinedSetDataNeeded(AEBinaryRelationalExpr* in_join, uint16_t in_column, bool in_isNeeded,
                                    const char* in_sourcePath);
    static bool JoinedFindQColumn(AEBinaryRelationalExpr* in_join, const AEQColumnName& in_name,
                                  bool in_isCaseSensitive, AEColumnInfo& out_info, const char* in_sourcePath);

private:
    AEJoin& operator=(const AEJoin&) = delete;

    AEJoinType m_joinType;
    Support::AutoPtr<AEBooleanExpr> m_condition;
};

} // namespace SQLEngine
} // namespace Varav

#endif
