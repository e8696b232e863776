// The nested-loop joins: the left operand drives, and for each of its rows the right operand is
// reset and scanned again from its first row. A join's columns are the left operand's followed
// by the right operand's; its bookmark is the left bookmark followed by the right one.
//
// The left column count is taken from the left operand when the join is built, for every kind
// of join, so that a join standing as the left operand of another join routes its columns right
// before it is opened.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETJOIN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETJOIN_H

#include "SQLEngine/Executor/ETree/Relational/ETBinaryRelationalExpr.h"

namespace Varav
{
namespace SQLEngine
{

class ETBooleanExpr;

class ETJoin : public ETBinaryRelationalExpr
{
public:
    ~ETJoin() override;

    bool IsJoinExpr() const override { return true; }
    ETJoin* GetAsJoin() override { return this; }

    // The left operand's columns, then the right operand's.
    uint16_t GetColumnCount() override;
    DSI::IColumn* GetColumn(uint16_t in_column) override;

    // A column past the last is refused (InvalidArgument).
    bool GetDataNeeded(uint16_t in_column) override;

    bool IsOffsetSupported() override;

    // 0 when either operand has none; else the sum of the two sizes, asked once, and for an
    // outer join one byte more telling which operand the row pads.
    uint32_t GetBookmarkSize() override;
    // A padded operand's part is zero-filled.
    void GetBookmark(uint8_t* out_bookmark) override;
    // False, without touching the right operand, when the left one cannot be positioned. An
    // outer join's padded operand is left on no row, so that it reads NULL again.
    bool GotoBookmark(const uint8_t* in_bookmark) override;

    // The driving operand only: the re-scanned one keeps its caches.
    void DisableCacheSelectivelyInSubtree() override;

    // The left operand's column count, as taken at construction.
    uint16_t GetLeftColumnCount() const { return m_leftColumnCount; }

protected:
    // A null operand is refused (InvalidArgument); both are released all the same.
    ETJoin(Support::AutoPtr<ETRelationalExpr> in_left, Support::AutoPtr<ETRelationalExpr> in_right);

    // The request of a missing row's column: NULL, nothing more.
    static bool AnswerNull(ETDataRequest& io_request);

    // Outer joins: whether the current row pads the left (child 0) or the right (child 1)
    // operand with NULLs, and the way back to such a row from a bookmark.
    virtual bool HasPaddedRows() const { return false; }
    virtual bool IsLeftPadded() const { return false; }
    virtual bool IsRightPadded() const { return false; }
    virtual void SetPadded(bool in_left, bool in_right);

    // Puts every table and derived table of an operand on no row, down through the joins and
    // filters that make it.
    static void LeavePaddedOperand(ETRelationalExpr* in_operand);

    // Marks every table and derived table of an operand that an outer join pads with NULLs, down
    // through the joins and filters that make it: a read of one while it stands on no row gives
    // NULL.
    static void MarkPaddedOperand(ETRelationalExpr* in_operand);

    // The walk of both: marks (in_mark) or resets each scan of the operand.
    static void ForEachPaddedScan(ETRelationalExpr* in_operand, bool in_mark);

    // Resets the right operand for a new left row.
    void RewindRight();

    // The operands together with the join's condition (null for a join without one): Open
    // opens the condition, then the left and the right operand; Close closes the operands,
    // then the condition; Reset resets the left operand and the condition, the right one being
    // reset for each left row.
    void OpenOperands(ETBooleanExpr* in_condition, DSI::DSICursorType in_cursorType);
    void CloseOperands(ETBooleanExpr* in_condition);
    bool AreOperandsOpen(const ETBooleanExpr* in_condition) const;
    void ResetOperands(ETBooleanExpr* in_condition);

    uint16_t m_leftColumnCount;

private:
    bool m_sizesKnown;
    uint32_t m_leftBookmarkSize;
    uint32_t m_rightBookmarkSize;
};

} // namespace SQLEngine
} // namespace Varav

#endif
