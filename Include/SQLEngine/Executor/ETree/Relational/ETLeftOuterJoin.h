// The inner join's pairings, and each left row that no right row matched once, its right
// columns NULL.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETLEFTOUTERJOIN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETLEFTOUTERJOIN_H

#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETJoin.h"

namespace Varav
{
namespace SQLEngine
{

class ETLeftOuterJoin : public ETJoin
{
public:
    // A null operand or condition is refused (InvalidArgument); all three are released then.
    ETLeftOuterJoin(Support::AutoPtr<ETRelationalExpr> in_left, Support::AutoPtr<ETRelationalExpr> in_right,
                    Support::AutoPtr<ETBooleanExpr> in_condition);
    ~ETLeftOuterJoin() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_LEFT_OUTER_JOIN; }
    Support::varav_wstring GetLogString() const override;

    void Open(DSI::DSICursorType in_cursorType) override;
    void Close() override;
    bool IsOpen() const override;
    void Reset() override;

    uint64_t GetRowCount() override { return ROW_COUNT_UNKNOWN; }
    // DoMove, and the DoMove of the indexed joins built on this one, checks before it evaluates
    // the condition.
    bool MakesRoomForItsOperands() const override { return true; }

    // A right column of a left row without a match is NULL.
    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override;

    void ResetThisOnly();

    ETBooleanExpr* GetJoinCond() const { return m_condition.Get(); }

protected:
    bool DoMove(const ETMoveRequest& in_request) override;

    // The right operand (child 1) is the padded one.
    bool HasPaddedRows() const override { return true; }
    bool IsRightPadded() const override { return !m_matched; }
    void SetPadded(bool in_left, bool in_right) override;

    // The column access of the right outer joins, which run as left outer joins over the
    // exchanged operands: columns 0 to in_outerColumnCount - 1 are the padded operand (child 1),
    // NULL while the driving row has no match, then the driving operand (child 0). The column
    // must exist.
    DSI::IColumn* GetExchangedColumn(uint16_t in_column, uint16_t in_outerColumnCount);
    bool GetExchangedDataNeeded(uint16_t in_column, uint16_t in_outerColumnCount);
    bool RetrieveExchangedData(uint16_t in_column, uint16_t in_outerColumnCount, ETDataRequest& io_request);

    // Shared with the indexed join, which moves its own way over the same state. Whether the
    // next move takes the next left row:
    bool m_needLeft;
    // Whether the current left row has been paired with a right row; while not, the join stands
    // on the left row padded with NULLs.
    bool m_matched;

private:
    Support::AutoPtr<ETBooleanExpr> m_condition;
};

} // namespace SQLEngine
} // namespace Varav

#endif
