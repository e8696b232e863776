#include "SQLEngine/TemporaryTable/ETTemporaryTable.h"

#include "DSI/LongDataCacheTable.h"
#include "DSI/RowBlock.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/TemporaryTable/ETLongDataCacheTable.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

namespace
{

const char TEMPORARY_TABLE_PATH[] = "TemporaryTable/ETTemporaryTable";
const uint64_t NO_BOOKMARKED_ROW = ~static_cast<uint64_t>(0);

// The source's bookmark of its current row into out_bookmark.
void GetSourceBookmarkOfTable(ETRelationalExpr* in_source, uint8_t* out_bookmark)
{
    if (nullptr == in_source)
    {
        SETHROW_INVALID_OPR_IN("GetBookmark", TEMPORARY_TABLE_PATH);
    }
    in_source->GetBookmark(out_bookmark);
}

// Reopens the source when needed, goes to the bookmark and reads the piece of the column.
bool RetrieveFromSourceOfTable(ETRelationalExpr* in_source, const uint8_t* in_bookmark, uint16_t in_column,
                               SqlData* io_data, int32_t in_offset, int32_t in_maxSize)
{
    if (in_source->CanReopenAfterClose() && !in_source->IsOpen())
    {
        in_source->Open(DSI::DSI_FORWARD_ONLY);
    }
    in_source->GotoBookmark(in_bookmark);
    ETDataRequest request(io_data, in_offset, in_maxSize);
    io_data->SetNull(false);
    return in_source->RetrieveData(in_column, request);
}

} // namespace

ETTemporaryTable::ETTemporaryTable(AutoPtr<DSI::TemporaryTableInfo> in_info, ETRelationalExpr* in_source,
                                   uint8_t in_bytesPerChar, uint32_t in_blockSize, uint32_t in_minBlockCount,
                                   DSI::ISwapAssistant* in_assistant)
    : DSI::TemporaryTable(std::move(in_info), GetMaxCachedLOBSize(), in_bytesPerChar, in_blockSize,
                          in_minBlockCount, in_assistant),
      m_source(in_source), m_lastBookmarkedRow(NO_BOOKMARKED_ROW)
{
}

ETTemporaryTable::~ETTemporaryTable()
{
    m_mappedIndexes.clear();
}

void ETTemporaryTable::SetMappedIndex(uint16_t in_tableColumn, uint16_t in_sourceColumn)
{
    m_mappedIndexes.insert(std::map<uint16_t, uint16_t>::value_type(in_tableColumn, in_sourceColumn));
}

uint16_t ETTemporaryTable::GetSourceColumn(uint16_t in_tableColumn) const
{
    std::map<uint16_t, uint16_t>::const_iterator it = m_mappedIndexes.find(in_tableColumn);
    return (m_mappedIndexes.end() == it) ? in_tableColumn : it->second;
}

void ETTemporaryTable::CloseCursor()
{
    m_lastBookmarkedRow = NO_BOOKMARKED_ROW;
    DSI::TemporaryTable::CloseCursor();
    DSI::TemporaryTableInfo& info = GetInfo();
    if (!info.m_longDataSource.IsNull())
    {
        info.m_longDataSource->CloseCursor();
    }
}

bool ETTemporaryTable::RetrieveDataFromSource(uint16_t in_column, SqlData* io_data, int32_t in_offset,
                                              int32_t in_maxSize)
{
    DSI::TemporaryTableInfo& info = GetInfo();
    if ((nullptr == m_source) || info.m_bookmarkValue.IsNull())
    {
        io_data->SetNull(true);
        return false;
    }
    return RetrieveFromSourceOfTable(m_source, static_cast<const uint8_t*>(info.m_bookmarkValue->GetBuffer()),
                                     GetSourceColumn(in_column), io_data, in_offset, in_maxSize);
}

void ETTemporaryTable::WriteDataToCacheFromSource(uint16_t in_column, uint16_t in_sourceColumn,
                                                  SqlData* in_data, uint32_t in_offset)
{
    DSI::TemporaryTableInfo& info = GetInfo();
    if (DSI::TemporaryTableInfo::NO_BOOKMARK_COLUMN == info.m_bookmarkColumn)
    {
        return;
    }
    ETLongDataCacheTable* cache = static_cast<ETLongDataCacheTable*>(info.m_longDataSource.Get());
    if (GetCurrentRow() != m_lastBookmarkedRow)
    {
        // Once per row, whatever its number of long columns: the cache row that belongs to
        // this row (the cache appends a row with every row of the table), or the source's row.
        std::vector<uint8_t> bookmark(info.m_bookmarkSize);
        if (nullptr != cache)
        {
            cache->GetBookmark(bookmark.data());
        }
        else
        {
            GetSourceBookmarkOfTable(m_source, bookmark.data());
        }
        GetCurrentBlock()->WriteData(info.m_bookmarkColumn, bookmark.data(), info.m_bookmarkSize, 0);
        m_lastBookmarkedRow = GetCurrentRow();
    }
    if (nullptr == cache)
    {
        return;
    }
    if (nullptr == m_source)
    {
        // The user writes the value itself, piece after piece.
        if (0 == in_offset)
        {
            cache->CopyValue(in_column, in_column, in_data);
        }
        else
        {
            cache->AppendPiece(in_column, in_data, in_offset);
        }
        return;
    }
    if (0 == in_offset)
    {
        const std::map<uint16_t, uint16_t>::const_iterator it = m_mappedIndexes.find(in_column);
        cache->CopyValue(in_column, (m_mappedIndexes.end() == it) ? in_sourceColumn : it->second, in_data);
    }
}

} // namespace SQLEngine
} // namespace Varav
