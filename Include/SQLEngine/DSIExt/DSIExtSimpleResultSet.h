// The base of a forward-only data-engine table: it keeps the current row number, the columns
// whose data is needed and the table's indexes, and can be driven by a bookmark source
// instead of its own row order. A concrete table moves, resets and closes its own cursor.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTSIMPLERESULTSET_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTSIMPLERESULTSET_H

#include "SQLEngine/DSIExt/DSIExtIndexMetadataList.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class DSIExtSimpleResultSet : public DSIExtResultSet
{
public:
    DSIExtSimpleResultSet();

    ~DSIExtSimpleResultSet() override {}

    // Current row -1, bookmark source dropped (not deleted), then DoCloseCursor.
    void CloseCursor() override;

    void SetDataNeeded(uint16_t in_column, bool in_needed) override;
    // False for a column never marked.
    bool GetDataNeeded(uint16_t in_column) override;

    // Only forward-only cursors (CursorTypeNotSupported otherwise).
    void SetCursorType(DSI::DSICursorType in_cursorType) override;

    // Only the next row (ResultSetTraverseDirNotSupported otherwise); the offset is ignored.
    // With a bookmark source, bookmarks that no longer lead to a row are skipped.
    bool Move(DSI::DSIDirection in_direction, int32_t in_offset) override;

    IIndexMetadataList* GetIndexes() override { return &m_indexes; }

    // Refused: a simple table offers no index cursor.
    DSIExtIndex* OpenIndex(const IUseableIndexMetadata* in_index, bool in_isPreferred, bool in_flag) override;

    void Reset() override;

    // A source is refused (InvalidOperation) when the table has no bookmarks.
    void SetBookmarkSource(DSIExtBookmarkSource* in_source) override;

    // Counted from 0; -1 before the first move. Held in 64 bits: a table can pass 2^31 rows.
    int64_t GetCurrentRow() const { return m_currentRow; }
    void SetCurrentRow(int64_t in_row) { m_currentRow = in_row; }

protected:
    virtual void DoCloseCursor() = 0;
    virtual void DoReset() = 0;
    // False past the last row.
    virtual bool MoveToNextRow() = 0;

    // Filled by the concrete table; names compare without regard to case.
    DSIExtIndexMetadataList m_indexes;

private:
    int64_t m_currentRow;
    std::vector<bool> m_dataNeeded;
    DSIExtBookmarkSource* m_bookmarkSource;
};

} // namespace SQLEngine
} // namespace Varav

#endif
