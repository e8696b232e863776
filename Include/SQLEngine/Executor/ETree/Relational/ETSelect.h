// A row filter: the rows of its child for which the condition is TRUE (FALSE and UNKNOWN reject
// alike). Its row count is unknown.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETSELECT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETSELECT_H

#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETBinaryLeftRelationalExpr.h"

namespace Varav
{
namespace SQLEngine
{

class ETSelect : public ETBinaryLeftRelationalExpr<ETBooleanExpr>
{
public:
    // A null child or condition is refused (InvalidArgument); both are released then.
    ETSelect(Support::AutoPtr<ETRelationalExpr> in_child, Support::AutoPtr<ETBooleanExpr> in_condition);
    ~ETSelect() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_SELECT; }
    Support::varav_wstring GetLogString() const override;

    // The condition, then the child.
    void Open(DSI::DSICursorType in_cursorType) override;
    // The child, then the condition.
    void Close() override;
    bool IsOpen() const override;
    // The child, then the condition.
    void Reset() override;

    uint16_t GetColumnCount() override;
    DSI::IColumn* GetColumn(uint16_t in_column) override;
    uint64_t GetRowCount() override { return ROW_COUNT_UNKNOWN; }
    bool IsOffsetSupported() override;
    // DoMove checks before it evaluates the condition.
    bool MakesRoomForItsOperands() const override { return true; }
    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override;

    ETBooleanExpr* GetSelectCond() const { return m_rightOperand.Get(); }

protected:
    // Moves the child with the request until the condition is TRUE. A request for the next or
    // the previous row is repeated; any other (first, last, absolute, relative) is followed by
    // moves to the next row, so that a rejected row is not asked for again for ever.
    bool DoMove(const ETMoveRequest& in_request) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
