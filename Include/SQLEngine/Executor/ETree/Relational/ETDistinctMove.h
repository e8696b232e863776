// One row per run of consecutive input rows that are equal on the compared columns (two NULLs
// count as equal): the grouping step under a grouped aggregation and, over a sort on every
// column, the duplicate removal of DISTINCT and UNION. It neither sorts nor buffers: each row is
// compared with the one before it, so the input must arrive grouped on the compared columns.
// Each move consumes one run and stands on its last row; the row listener, when there is one,
// hears of every row of the run while the input stands on it. The input must move back to the
// prior row on request (the first row of the next run is handed back that way).
//
// The two compared rows are kept whole, long values included, so that values that agree only in
// their first bytes are never taken for equal.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETDISTINCTMOVE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETDISTINCTMOVE_H

#include "SQLEngine/Executor/ETree/Relational/ETUnaryRelationalExpr.h"
#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace DSI
{
class IColumns;
}

namespace SQLEngine
{

class DSIExtDataEngineContext;
class ETRowListener;
class ICellComparator;

class ETDistinctMove : public ETUnaryRelationalExpr
{
public:
    // in_cacheColumns describes the compared columns, one per entry of in_columns (the input's
    // column indexes), in order. A null input is refused by the operand holder; missing or empty
    // cache columns, or a count that differs from the compared columns, InvalidArgument; a type
    // that cannot be compared, the key comparator's refusal.
    ETDistinctMove(Support::AutoPtr<ETRelationalExpr> in_input,
                   Support::AutoPtr<DSI::IColumns> in_cacheColumns, const std::vector<uint16_t>& in_columns,
                   DSIExtDataEngineContext* in_context);

    ~ETDistinctMove() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_DISTINCT_MOVE; }
    Support::varav_wstring GetLogString() const override;

    void Open(DSI::DSICursorType in_cursorType) override;
    // The input, then this operator's own state.
    void Close() override;
    bool IsOpen() const override;
    void Reset() override;

    DSI::IColumn* GetColumn(uint16_t in_column) override;
    DSI::IColumns* GetColumns() override;
    uint16_t GetColumnCount() override;
    uint64_t GetRowCount() override { return ROW_COUNT_UNKNOWN; }
    bool IsOffsetSupported() override { return false; }

    // A compared column from the stored last row of the run; the others from the input.
    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override;

    // Going to the bookmark gone to last does not move the input again.
    bool GotoBookmark(const uint8_t* in_bookmark) override;

    // Not owned; may be null.
    void SetRowListener(ETRowListener* in_listener) { m_rowListener = in_listener; }

protected:
    bool DoMove(const ETMoveRequest& in_request) override;

private:
    // One compared value of a stored row, whole.
    struct StoredValue
    {
        bool m_isNull = true;
        std::vector<uint8_t> m_bytes;
    };
    typedef std::vector<StoredValue> StoredRow;

    void ResetThisOnly();
    void FlipCache() { m_cacheSelector = !m_cacheSelector; }
    StoredRow& GetCurrentCache() { return m_rows[m_cacheSelector ? 0 : 1]; }
    void FetchCurrentRowIntoCache();
    bool MoveAndFetchData(const ETMoveRequest& in_request);
    bool IsDuplicateRow();

    ETRowListener* m_rowListener;
    uint32_t m_groupRowCount;
    Support::AutoPtr<DSI::IColumns> m_cacheColumns;
    std::vector<uint16_t> m_columns;
    std::vector<ETDataRequest> m_requests;
    Support::AutoVector<ICellComparator> m_comparators;
    StoredRow m_rows[2];
    bool m_cacheSelector;
    bool m_hasMoreInput;
    std::vector<uint8_t> m_lastBookmark;
};

} // namespace SQLEngine
} // namespace Varav

#endif
