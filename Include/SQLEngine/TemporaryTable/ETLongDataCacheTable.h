// The long-data cache of an execution-tree temporary table: keeps the whole long values of its
// rows, copied from the source's current row when there is a source, or from the pieces the
// table's user writes.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_ETLONGDATACACHETABLE_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_ETLONGDATACACHETABLE_H

#include "DSI/LongDataCacheTable.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <map>

namespace Varav
{
namespace SQLEngine
{

class ETRelationalExpr;

class ETLongDataCacheTable : public DSI::LongDataCacheTable
{
public:
    // Takes both descriptions and the assistant over; the source (may be null) is not owned.
    ETLongDataCacheTable(Support::AutoPtr<DSI::LongDataCacheInfo> in_cacheInfo,
                         Support::AutoPtr<DSI::TemporaryTableInfo> in_tableInfo, ETRelationalExpr* in_source,
                         uint8_t in_bytesPerChar, uint32_t in_blockSize, DSI::ISwapAssistant* in_assistant);
    virtual ~ETLongDataCacheTable();

    // Stores the whole value of the table column in the current row: from the source column
    // of the source's current row, read window after window, or, without a source, the piece
    // in io_value (the value's start).
    void CopyValue(uint16_t in_tableColumn, uint16_t in_sourceColumn, Support::SqlData* io_value);

    // Which cache column keeps each long table column (LongDataCacheInfo's map); needed by
    // AppendPiece.
    void SetColumnMap(const std::map<uint16_t, uint16_t>& in_columnMap);

    // Without a source: appends a later piece of the value whose start CopyValue stored; the
    // piece must begin where the value stored so far ends (else InvalidArgument).
    void AppendPiece(uint16_t in_tableColumn, Support::SqlData* in_piece, uint32_t in_offset);

    // The next window of the source column's value of the source's current row; without a
    // source the value given is the whole piece and nothing more remains.
    bool RetrieveSourceDataToCache(uint16_t in_sourceColumn, Support::SqlData* io_data, int32_t in_offset,
                                   int32_t in_maxSize) override;

private:
    ETRelationalExpr* m_source;
    // Bytes of the value being copied that the source delivered so far.
    int64_t m_sourceOffset;
    // Table column to cache column.
    std::map<uint16_t, uint16_t> m_columnMap;
    Support::AutoPtr<Support::SqlTypeMetadata> m_locatorType;
    Support::AutoPtr<Support::SqlData> m_locator;
};

} // namespace SQLEngine
} // namespace Varav

#endif
