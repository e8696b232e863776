// TOP n and TOP n PERCENT: passes on at most n rows of its child, or that percentage of the
// child's row count. The count is read once, at Open; a NULL, negative or unreadable count or a
// percentage outside 0 to 100 is refused there.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETTOP_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETTOP_H

#include "SQLEngine/Executor/ETree/Relational/ETUnaryRelationalExpr.h"
#include "Support/SharedPtr.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETValueExpr;

class ETTop : public ETUnaryRelationalExpr
{
public:
    // Takes the child over; null child or count expression are refused (InvalidArgument).
    ETTop(Support::AutoPtr<ETRelationalExpr> in_child, Support::SharedPtr<ETValueExpr> in_count,
          bool in_isPercent);
    ~ETTop() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_TOP; }
    // "ETTop".
    Support::varav_wstring GetLogString() const override;
    // The child, then the count expression.
    uint32_t GetChildCount() const override;
    ETNode* GetChild(uint32_t in_index) const override;

    // Opens the count expression and the child and computes the limit: "InvalidValueForTopN"
    // for a count that is NULL or not a non-negative integer, "InvalidValueForTopPercent" for a
    // percentage that is NULL or outside 0 to 100, "TopPercentCantComputeRowCount" when the
    // child cannot tell its row count.
    void Open(DSI::DSICursorType in_cursorType) override;
    // Restarts the count; the limit stays as computed at Open.
    void Reset() override;
    void Close() override;
    bool IsOpen() const override;

    DSI::IColumn* GetColumn(uint16_t in_column) override;
    DSI::IColumns* GetColumns() override;
    uint16_t GetColumnCount() override;
    // The child's count, at most the limit; ROW_COUNT_UNKNOWN when the child's is.
    uint64_t GetRowCount() override;
    bool IsOffsetSupported() override;
    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override;

    ETValueExpr* GetValueExpr() const { return m_count.Get(); }
    // The rows that may be passed on, as computed at the last Open.
    uint64_t GetLimit() const { return m_limit; }

protected:
    // Moves the child while the limit allows; the direction last and unknown directions are
    // refused (InvalidArgument).
    bool DoMove(const ETMoveRequest& in_request) override;

private:
    void ComputePercentageRowCount();

    Support::SharedPtr<ETValueExpr> m_count;
    // Moves made: 0 after Open and Reset, 1 on the first row.
    uint64_t m_position;
    uint64_t m_limit;
    double m_percentage;
    bool m_isPercent;
};

} // namespace SQLEngine
} // namespace Varav

#endif
