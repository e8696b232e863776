// A result whose rows come in a fixed order: while it is built it copies every row of the result
// it wraps into a sorted temporary table, sorts the copy there and serves every later move and
// read from it. The catalog results of a data engine on the extension framework are wrapped in
// one so that applications see them in the order ODBC prescribes.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTSORTEDRESULTSET_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTSORTEDRESULTSET_H

#include "DSI/Client/IResult.h"
#include "SQLEngine/DSIExt/SESortSpec.h"
#include "Support/AutoPtr.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class DSIExtCustomBehaviorProvider;
class ETSortedTemporaryTable;

class DSIExtSortedResultSet : public DSI::IResult
{
public:
    // Takes the wrapped result over (a null one is refused with InvalidArgument), copies all of
    // its rows whole (long values too), sorts them by the specifications (columns of the wrapped
    // result counted from 0) and closes the wrapped result's cursor. The provider may be null;
    // in_nullCollation is the connection's SQL_NULL_COLLATION answer, which places NULL keys. An
    // exception while rows are copied or sorted leaves nothing behind (rows, buffers, spill
    // files).
    DSIExtSortedResultSet(Support::AutoPtr<DSI::IResult> in_wrapped,
                          const std::vector<SESortSpec>& in_sortSpecs,
                          DSIExtCustomBehaviorProvider* in_provider, uint32_t in_nullCollation);

    ~DSIExtSortedResultSet() override;

    // Refused (FuncNotSupported).
    uint32_t BulkFetch(uint32_t in_rowsetSize,
                       const std::vector<DSI::IBulkProcessor*>& in_processors) override;
    // Drops the sorted rows and their swap files: the set is empty afterwards.
    void CloseCursor() override;
    // Every column is kept, so this changes nothing.
    void SetDataNeeded(uint16_t in_column, bool in_needed) override;
    bool GetDataNeeded(uint16_t in_column) override;
    bool RetrieveData(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                      int32_t in_maxSize) override;
    void MarkCell(uint16_t in_column) override;
    DSI::DSIResultType GetResultType() override;
    bool HasRowCount() override;
    // The rows copied; 0 after CloseCursor.
    uint64_t GetRowCount() override;
    // The wrapped result's columns.
    DSI::IColumns* GetSelectColumns() override;
    bool IsBulkFetchSupported(std::set<uint32_t>& io_columns) override;
    // Forward-only (0) is accepted; any other type is refused (CursorTypeNotSupported).
    void SetCursorType(DSI::DSICursorType in_cursorType) override;
    void SetFetchRowsetSize(uint32_t in_rowsetSize) override;
    // The first call lands on the first sorted row whatever it asks; later calls move the sorted
    // table as asked.
    bool Move(DSI::DSIDirection in_direction, int32_t in_offset) override;

private:
    DSIExtSortedResultSet(const DSIExtSortedResultSet&) = delete;
    DSIExtSortedResultSet& operator=(const DSIExtSortedResultSet&) = delete;

    void InitializeData(const std::vector<SESortSpec>& in_sortSpecs,
                        DSIExtCustomBehaviorProvider* in_provider, uint32_t in_nullCollation);

    // Declared before the table so that it is destroyed after it.
    Support::AutoPtr<DSI::IResult> m_wrapped;
    // Nothing here sets it; the sorted table's sort reads it.
    std::atomic<bool> m_cancel;
    Support::AutoPtr<ETSortedTemporaryTable> m_table;
    bool m_moved;
};

} // namespace SQLEngine
} // namespace Varav

#endif
