// The pairings of a left and a right row for which the join condition is TRUE (FALSE and
// UNKNOWN reject alike).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETINNERJOIN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETINNERJOIN_H

#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETJoin.h"

namespace Varav
{
namespace SQLEngine
{

class ETInnerJoin : public ETJoin
{
public:
    // A null operand or condition is refused (InvalidArgument); all three are released then.
    ETInnerJoin(Support::AutoPtr<ETRelationalExpr> in_left, Support::AutoPtr<ETRelationalExpr> in_right,
                Support::AutoPtr<ETBooleanExpr> in_condition);
    ~ETInnerJoin() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_INNER_JOIN; }
    Support::varav_wstring GetLogString() const override;

    void Open(DSI::DSICursorType in_cursorType) override;
    void Close() override;
    bool IsOpen() const override;
    void Reset() override;

    uint64_t GetRowCount() override { return ROW_COUNT_UNKNOWN; }
    // DoMove, and the DoMove of the indexed joins built on this one, checks before it evaluates
    // the condition.
    bool MakesRoomForItsOperands() const override { return true; }

    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override;

    void ResetThisOnly();

    // The condition, still owned by the join.
    ETBooleanExpr* GetJoinCond() const { return m_condition.Get(); }

protected:
    bool DoMove(const ETMoveRequest& in_request) override;

private:
    Support::AutoPtr<ETBooleanExpr> m_condition;
    bool m_needLeft;
};

} // namespace SQLEngine
} // namespace Varav

#endif
