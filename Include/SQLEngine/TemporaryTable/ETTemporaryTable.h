// A temporary table of the execution tree: a row store whose rows come from a relational
// expression (the source), or from its user when there is none. It adds to the data store's
// table what that leaves open: reading the rest of a long value from the source again by the
// bookmark kept in the row, or copying whole long values into the long-data cache table as the
// rows are written, and the mapping of table columns to source columns.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_ETTEMPORARYTABLE_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_ETTEMPORARYTABLE_H

#include "DSI/TemporaryTable.h"
#include "DSI/TemporaryTableInfo.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <map>

namespace Varav
{
namespace DSI
{
class ISwapAssistant;
}

namespace SQLEngine
{

class ETRelationalExpr;

class ETTemporaryTable : public DSI::TemporaryTable
{
public:
    // Character width and sizes as for the data store's table; each row keeps up to 256 bytes
    // of a long value. Takes the information and the assistant over; the source (may be null)
    // is not owned and must outlive the table.
    ETTemporaryTable(Support::AutoPtr<DSI::TemporaryTableInfo> in_info, ETRelationalExpr* in_source,
                     uint8_t in_bytesPerChar, uint32_t in_blockSize, uint32_t in_minBlockCount,
                     DSI::ISwapAssistant* in_assistant);
    virtual ~ETTemporaryTable();

    // Long data of the table column is read from that source column; a column mapped already
    // keeps its first mapping.
    void SetMappedIndex(uint16_t in_tableColumn, uint16_t in_sourceColumn);

    // The source column that long data of the table column comes from.
    uint16_t GetSourceColumn(uint16_t in_tableColumn) const;

    ETRelationalExpr* GetSource() const { return m_source; }

    // Also empties the long-data cache.
    void CloseCursor() override;

    // The rest of a long value from the source: reopens the source when it was closed and may
    // be reopened, goes to the row's bookmark and reads the piece.
    bool RetrieveDataFromSource(uint16_t in_column, Support::SqlData* io_data, int32_t in_offset,
                                int32_t in_maxSize) override;

    // Writes the row's bookmark (once per row) and, with a long-data cache, the whole value:
    // from the source's current row when there is a source, else the pieces written.
    void WriteDataToCacheFromSource(uint16_t in_column, uint16_t in_sourceColumn, Support::SqlData* in_data,
                                    uint32_t in_offset) override;

private:
    ETRelationalExpr* m_source;
    std::map<uint16_t, uint16_t> m_mappedIndexes;
    // The row whose bookmark cell was written last.
    uint64_t m_lastBookmarkedRow;
};

} // namespace SQLEngine
} // namespace Varav

#endif
