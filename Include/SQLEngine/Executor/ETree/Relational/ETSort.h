// ORDER BY: reads every row of its child into a sorted temporary table, sorts it there (in
// memory, or through the external merge sort once the rows outgrow the blocks they may keep)
// and replays it. NULL keys are placed as the connection's SQL_NULL_COLLATION says. The sort
// learns of moves of the nodes it depends on as a cache invalidation listener and reads its
// child again only when one of them moved.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETSORT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETSORT_H

#include "DSI/Client/DSICursorType.h"
#include "SQLEngine/DSIExt/SESortSpec.h"
#include "SQLEngine/Executor/ETree/Relational/ETCacheInvalidationListener.h"
#include "SQLEngine/Executor/ETree/Relational/ETUnaryRelationalExpr.h"
#include "Support/AutoPtr.h"

#include <atomic>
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
class ETSortedTemporaryTable;

class ETSort : public ETUnaryRelationalExpr, public ETCacheInvalidationListener
{
public:
    // Rows are kept in blocks of 64 KiB, 256 of them asked to stay in memory.
    static constexpr uint32_t SORT_BLOCK_SIZE = 65536;
    static constexpr uint32_t SORT_BLOCK_COUNT = 256;

    // Takes the child and the output columns over (null ones are refused, InvalidArgument),
    // switches off the row caches of the child's subtree (the child is read once per fill) and
    // builds the sorted table. The cancel flag and the context must outlive the node; the
    // context gives the custom behaviour provider and the connection's SQL_NULL_COLLATION.
    ETSort(Support::AutoPtr<ETRelationalExpr> in_child, Support::AutoPtr<DSI::IColumns> in_columns,
           const std::vector<SESortSpec>& in_sortSpecs, const std::atomic<bool>& in_isCanceled,
           DSIExtDataEngineContext* in_context);
    ~ETSort() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_SORT; }
    // "ETSort".
    Support::varav_wstring GetLogString() const override;

    // Opens the child with the cursor type, reads every row of it and sorts them; a sort that
    // reads rows of other relations leaves the reading to its first move or Reset.
    void Open(DSI::DSICursorType in_cursorType) override;
    // Reads and sorts the child again only when a node the sort listens to moved since the last
    // fill, or when Open left the fill to it; the next move starts at the first sorted row in
    // every case.
    void Reset() override;
    // Closes the child and drops the sorted rows with their swap files.
    void Close() override;
    // While the sorted table exists: from construction or Open to Close, a cancel or a failed
    // fill.
    bool IsOpen() const override;

    DSI::IColumn* GetColumn(uint16_t in_column) override;
    DSI::IColumns* GetColumns() override;
    uint16_t GetColumnCount() override;
    // The rows sorted; ROW_COUNT_UNKNOWN before the table exists.
    uint64_t GetRowCount() override;
    bool IsOffsetSupported() override;
    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override;

    // The sorted table's current row number, 8 bytes (row numbers are 64-bit).
    uint32_t GetBookmarkSize() override;
    void GetBookmark(uint8_t* out_bookmark) override;
    bool GotoBookmark(const uint8_t* in_bookmark) override;

    const std::vector<SESortSpec>& GetSortSpecs() const { return m_sortSpecs; }

    // The child reads values of rows of relations outside it (a join's condition handed down
    // into a derived table): at Open those may stand on no row yet, so the child is read first
    // when the sort is, after the relations moved.
    void SetReadsOuterRows() { m_readsOuterRows = true; }

    // Only the first in_rows sorted rows will be read (TOP n over the sort): the fills that
    // follow keep no more than them, sorting and dropping as the rows come, and a row that sorts
    // after the last row kept is not copied at all. Rows with long data are sorted whole.
    void SetRowBound(uint64_t in_rows) { m_rowBound = in_rows; }

    // The smallest number of extra rows the table collects between two cuts to the bound.
    static constexpr uint64_t BOUNDED_BATCH_ROWS = 4096;

protected:
    // "OperationCanceled" when the cancel flag is set, the sorted rows then dropped. The first move after
    // Open or Reset lands on the first sorted row whatever it asks; later ones move the sorted table as
    // asked.
    bool DoMove(const ETMoveRequest& in_request) override;

private:
    void MakeTable();
    // Drops the sorted rows with their swap files; the next fill makes a new table.
    void DropTable();
    void RetrieveAndSort();
    // Fills the table with the first m_rowBound rows of the child in sort order.
    void RetrieveBounded();
    bool IsBoundUsable();

    Support::AutoPtr<DSI::IColumns> m_columns;
    std::vector<SESortSpec> m_sortSpecs;
    const std::atomic<bool>& m_isCanceled;
    DSIExtDataEngineContext* m_context;
    Support::AutoPtr<ETSortedTemporaryTable> m_table;
    DSI::DSICursorType m_cursorType;
    // No bound: UINT64_MAX.
    uint64_t m_rowBound;
    bool m_hasMoved;
    bool m_readsOuterRows;
    // Set by Open on a sort that reads outer rows: the next move or Reset fills the table.
    bool m_isFillPending;
};

} // namespace SQLEngine
} // namespace Varav

#endif
