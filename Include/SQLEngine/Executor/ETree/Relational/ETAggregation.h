// The aggregate functions of a query block: one row over the whole input when there is no
// grouping list, else one row per group of its input, a distinct move that reports every row
// of the group to the aggregation's row listener while it moves. The output columns are the
// items of the aggregate list (aggregates and grouping values), described by the algebra list.
// A list of COUNT(*) alone over an input that knows its row count takes the count without
// reading a row.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETAGGREGATION_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETAGGREGATION_H

#include "SQLEngine/Executor/ETree/Relational/ETBinaryLeftRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETDuplicatedRowListener.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"

#include <atomic>

namespace Varav
{
namespace SQLEngine
{

class AEValueList;

class ETAggregation : public ETBinaryLeftRelationalExpr<ETValueList>
{
public:
    // A null input or list is refused by the operand holder, a null algebra list too
    // (InvalidArgument); what was given is released then. The cancel flag is the statement's,
    // polled at every move and, without grouping, before every input row.
    ETAggregation(Support::AutoPtr<ETRelationalExpr> in_input, Support::AutoPtr<ETValueList> in_aggregates,
                  AEValueList* in_algebraList, const std::atomic<bool>& in_isCanceled, bool in_isGrouped);

    ~ETAggregation() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_AGGREGATION; }
    Support::varav_wstring GetLogString() const override;

    // The input forward only, whatever was asked, then the list.
    void Open(DSI::DSICursorType in_cursorType) override;
    // The input, then the list.
    void Close() override;
    bool IsOpen() const override;
    // The list (every aggregate back to its start), then the input.
    void Reset() override;

    uint16_t GetColumnCount() override;
    // The algebra list's item; InvalidArgument at or past the column count.
    DSI::IColumn* GetColumn(uint16_t in_column) override;
    bool GetDataNeeded(uint16_t) override { return true; }
    uint64_t GetRowCount() override { return ROW_COUNT_UNKNOWN; }
    bool IsOffsetSupported() override;
    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override;

    // The listener the grouping input reports the rows of each group to.
    ETRowListener* GetRowListener() { return &m_rowListener; }
    ETValueList* GetProjectList() { return m_rightOperand.Get(); }

protected:
    // Grouped: the next group; else the one row over the whole input, then no more.
    bool DoMove(const ETMoveRequest& in_request) override;

private:
    AEValueList* m_algebraList;
    ETDuplicatedRowListener m_rowListener;
    bool m_isGrouped;
    // Every aggregate is COUNT(*).
    bool m_isCountOnly;
    const std::atomic<bool>& m_isCanceled;
    bool m_isDone;
};

} // namespace SQLEngine
} // namespace Varav

#endif
