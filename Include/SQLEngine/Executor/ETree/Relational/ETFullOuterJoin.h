// The left outer join's rows, driven by the left operand, then the right rows that no left row
// matched, their left columns NULL. One byte per right row marks the matched ones; the marks
// are cleared whenever a pass starts (Open, Reset), so a second pass with other matches (a
// correlated sub-query for another outer row) finds its own unmatched right rows. The right
// operand must give its rows in the same order on every scan.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETFULLOUTERJOIN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETFULLOUTERJOIN_H

#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETJoin.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class ETFullOuterJoin : public ETJoin
{
public:
    // A null operand or condition is refused (InvalidArgument); all three are released then.
    ETFullOuterJoin(Support::AutoPtr<ETRelationalExpr> in_left, Support::AutoPtr<ETRelationalExpr> in_right,
                    Support::AutoPtr<ETBooleanExpr> in_condition);
    ~ETFullOuterJoin() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_FULL_OUTER_JOIN; }
    Support::varav_wstring GetLogString() const override;

    // Opens condition, left and right, and sizes the marks to the right row count (1000 when
    // unknown), all cleared.
    void Open(DSI::DSICursorType in_cursorType) override;
    void Close() override;
    bool IsOpen() const override;
    void Reset() override;

    uint64_t GetRowCount() override { return ROW_COUNT_UNKNOWN; }

    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override;

    // Flags back to their state after construction, and every mark cleared.
    void ResetThisOnly();

    ETBooleanExpr* GetJoinCond() const { return m_condition.Get(); }

    // The next right row that no left row matched in this pass; false past the last.
    bool MoveRightNonMatches(const ETMoveRequest& in_request);

protected:
    bool DoMove(const ETMoveRequest& in_request) override;

    bool HasPaddedRows() const override { return true; }
    bool IsLeftPadded() const override { return m_rightPhase; }
    bool IsRightPadded() const override { return !m_leftMatched; }
    void SetPadded(bool in_left, bool in_right) override;

private:
    void MarkThrough(uint64_t in_ordinal);

    Support::AutoPtr<ETBooleanExpr> m_condition;
    // The right row the right operand stands on, counted from 0 since its last reset; -1 before
    // its first row. 64 bits: a right operand may pass 2^31 rows.
    int64_t m_rightOrdinal;
    // Entry n is 1 once right row n matched a left row in this pass.
    std::vector<uint8_t> m_matches;
    bool m_leftMatched;
    bool m_needLeft;
    bool m_rightPhase;
};

} // namespace SQLEngine
} // namespace Varav

#endif
