/*
 * Stores long column values in a long-data file while the table's cells hold a locator: the
 * value's length and its start in that file. CopyValue copies a value through WriteAllData, with
 * RetrieveSourceDataToCache supplying one window after another from the source expression.
 * AppendPiece instead grows a stored value piece by piece, and needs SetColumnMap to have been
 * called first because it finds the locator column through that map.
 */
#include "SQLEngine/TemporaryTable/ETLongDataCacheTable.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/TemporaryTableInfo.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "Support/PlatformAbstraction/IFile.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

namespace
{

const char LONG_DATA_CACHE_PATH[] = "TemporaryTable/ETLongDataCacheTable";

// Bytes copied at a time when a value is moved to the end of the long-data file.
const uint64_t LONG_DATA_MOVE_CHUNK = 65536;

// The window of a source's long value that a request asks for, read into io_data.
bool RetrieveFromSourceOfCache(ETRelationalExpr* in_source, uint16_t in_column, SqlData* io_data,
                               int32_t in_offset, int32_t in_maxSize)
{
    ETDataRequest request(io_data, in_offset, in_maxSize);
    return in_source->RetrieveData(in_column, request);
}

} // namespace

ETLongDataCacheTable::ETLongDataCacheTable(AutoPtr<DSI::LongDataCacheInfo> in_cacheInfo,
                                           AutoPtr<DSI::TemporaryTableInfo> in_tableInfo,
                                           ETRelationalExpr* in_source, uint8_t in_bytesPerChar,
                                           uint32_t in_blockSize, DSI::ISwapAssistant* in_assistant)
    : DSI::LongDataCacheTable(std::move(in_cacheInfo), std::move(in_tableInfo), in_bytesPerChar, in_blockSize,
                              in_assistant),
      m_source(in_source), m_sourceOffset(0)
{
}

ETLongDataCacheTable::~ETLongDataCacheTable() {}

void ETLongDataCacheTable::CopyValue(uint16_t in_tableColumn, uint16_t in_sourceColumn, SqlData* io_value)
{
    // Without this reset the next value would be read from where the previous one ended.
    m_sourceOffset = 0;
    WriteAllData(in_tableColumn, in_sourceColumn, io_value);
}

// The offset parameter is ignored; m_sourceOffset keeps the place instead. If two calls deliver
// 8000 bytes each, they ask for offsets 0 and 8000, and a third asks for 16000.
bool ETLongDataCacheTable::RetrieveSourceDataToCache(uint16_t in_sourceColumn, SqlData* io_data, int32_t,
                                                     int32_t in_maxSize)
{
    if (nullptr == m_source)
    {
        // The value handed to CopyValue is the piece to keep.
        return false;
    }
    // Each call asks for the window after the bytes already copied.
    io_data->SetNull(false);
    const bool more = RetrieveFromSourceOfCache(m_source, in_sourceColumn, io_data,
                                                static_cast<int32_t>(m_sourceOffset), in_maxSize);
    // A NULL window has no length to add, so the offset stays put.
    if (!io_data->IsNull())
    {
        m_sourceOffset += io_data->GetLength();
    }
    return more;
}

void ETLongDataCacheTable::SetColumnMap(const std::map<uint16_t, uint16_t>& in_columnMap)
{
    m_columnMap = in_columnMap;
    // The locator cell is built once and reused, so a later call replaces only the map.
    if (m_locatorType.IsNull())
    {
        m_locatorType = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_BINARY);
        m_locatorType->SetLengthOrIntervalPrecision(LOCATOR_SIZE);
        m_locator = SqlDataFactory::GetInstance().CreateNewSqlData(m_locatorType.Get());
    }
}

// Example: a value of 100 bytes starts at 4000. If the file's position is 4100, the piece is
// written there in place. If it is 9000, another value follows, so the 100 bytes are copied to
// 9000, the piece goes to 9100 and the locator names 9000 as the start. The old copy stays in the
// file, no longer referred to.
void ETLongDataCacheTable::AppendPiece(uint16_t in_tableColumn, SqlData* in_piece, uint32_t in_offset)
{
    std::map<uint16_t, uint16_t>::const_iterator column = m_columnMap.find(in_tableColumn);
    if ((m_columnMap.end() == column) || m_locator.IsNull())
    {
        SETHROW_INVALID_ARG_IN(LONG_DATA_CACHE_PATH);
    }
    const uint16_t cacheColumn = column->second;

    // The locator of the value stored so far: its length, then its start in the file.
    m_locator->SetNull(false);
    // The qualified call bypasses any override of RetrieveData, so the locator's own bytes are
    // read, not the long value they name.
    TemporaryTable::RetrieveData(cacheColumn, m_locator.Get(), 0, -1);
    if (m_locator->IsNull() || (LOCATOR_SIZE != m_locator->GetLength()))
    {
        SETHROW_INVALID_ARG_IN(LONG_DATA_CACHE_PATH);
    }
    uint8_t* locator = static_cast<uint8_t*>(m_locator->GetBuffer());
    uint64_t total = 0;
    uint64_t start = 0;
    std::memcpy(&total, locator, sizeof(total));
    std::memcpy(&start, locator + sizeof(total), sizeof(start));
    if (total != in_offset)
    {
        // Pieces follow each other without gaps or overlaps.
        SETHROW_INVALID_ARG_IN(LONG_DATA_CACHE_PATH);
    }

    IFile& file = GetLongDataFile();
    // The file is expected to be positioned at its end here; the piece written last below leaves
    // it so for the next call.
    const int64_t end = file.GetPosition();
    if (static_cast<uint64_t>(end) != start + total)
    {
        // Another value was stored after this one's start: move this one to the end first.
        std::vector<uint8_t> chunk;
        int64_t newStart = end;
        // An empty value skips the loop and merely gets a new start.
        for (uint64_t copied = 0; copied < total;)
        {
            const int64_t length =
                static_cast<int64_t>(std::min<uint64_t>(LONG_DATA_MOVE_CHUNK, total - copied));
            chunk.resize(static_cast<size_t>(length));
            // The order matters: the chunk is read at the old place before the file moves to the
            // new one, and the first step that falls short ends the chain and throws.
            if ((static_cast<int64_t>(start + copied) !=
                 file.Seek(static_cast<int64_t>(start + copied), IFile::SEEK_BEGINNING)) ||
                (length != file.Read(chunk.data(), length)) ||
                (newStart + static_cast<int64_t>(copied) !=
                 file.Seek(newStart + static_cast<int64_t>(copied), IFile::SEEK_BEGINNING)) ||
                (length != file.Write(chunk.data(), length)))
            {
                SETHROW_INVALID_ARG_IN(LONG_DATA_CACHE_PATH);
            }
            copied += static_cast<uint64_t>(length);
        }
        start = static_cast<uint64_t>(newStart);
    }
    const int64_t pieceLength = in_piece->GetLength();
    const int64_t at = static_cast<int64_t>(start + total);
    if ((at != file.Seek(at, IFile::SEEK_BEGINNING)) ||
        ((0 < pieceLength) && (pieceLength != file.Write(in_piece->GetBuffer(), pieceLength))))
    {
        SETHROW_INVALID_ARG_IN(LONG_DATA_CACHE_PATH);
    }
    total += static_cast<uint64_t>(pieceLength);
    std::memcpy(locator, &total, sizeof(total));
    std::memcpy(locator + sizeof(total), &start, sizeof(start));
    m_locator->SetLength(LOCATOR_SIZE);
    // Stored last, so an exception before this point leaves the table's locator naming the old
    // value.
    TemporaryTable::WriteData(cacheColumn, m_locator.Get(), 0);
}

} // namespace SQLEngine
} // namespace Varav
