/*
 * Reads a table through a row cache that grows as the scan advances, so later passes take known
 * rows from memory and go to the table only beyond them. Only columns marked as needed are kept,
 * and when there are none the rows are merely counted. Reset rewinds the position and keeps the
 * rows, while a Close that rules out reopening drops them. If the result set has bookmarks of its
 * own, or caching is switched off, the calls go to ETTable instead.
 */
#include "SQLEngine/Executor/ETree/Relational/ETCachedTable.h"

#include "DSI/Client/DSIColumnsView.h"
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalRetriever.h"
#include "SQLEngine/TemporaryTable/ETTemporaryTable.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <climits>
#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETCachedTable::ETCachedTable(SharedPtr<DSIExtResultSet> in_resultSet, bool in_isOuterJoin)
    : ETTable(in_resultSet, in_isOuterJoin), m_currentRow(-1), m_cachedRowCount(0), m_isRowCountOnly(false),
      m_isCacheEnabled(false), m_isSourceExhausted(false)
{
    // A bookmark size of 0 means the result set offers no bookmarks; only then does the cache step
    // in, with row numbers as bookmarks.
    m_isCacheEnabled = (0 == GetResultSet()->GetBookmarkSize());
    if (m_isCacheEnabled)
    {
        InitializeCache();
    }
}

ETCachedTable::~ETCachedTable()
{
    // The cache reads through the source table: it goes first.
    m_cache.Clear();
    m_sourceTable.Clear();
}

void ETCachedTable::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitCachedTable(this);
}

varav_wstring ETCachedTable::GetLogString() const
{
    if (m_isCacheEnabled)
    {
        return varav_wstring("Cached ") + TableLogString();
    }
    return TableLogString();
}

void ETCachedTable::InitializeCache()
{
    DSIExtResultSet* resultSet = GetResultSet();
    DSI::IColumns* columns = resultSet->GetSelectColumns();
    std::vector<uint16_t> needed;
    const uint16_t count = columns->GetColumnCount();
    for (uint16_t i = 0; i < count; ++i)
    {
        // Maps a table column to its position in the cache. If columns 1 and 3 of four are needed,
        // needed holds 1, 3 and the map holds 1 to 0 and 3 to 1.
        if (resultSet->GetDataNeeded(i))
        {
            m_columnMap.insert(std::make_pair(i, static_cast<uint16_t>(needed.size())));
            needed.push_back(i);
        }
    }
    m_view = AutoPtr<DSI::DSIColumnsView>(new DSI::DSIColumnsView(needed, *columns));
    // With no column to keep, m_cache stays null and m_cachedRowCount alone stands for the rows.
    if (needed.empty())
    {
        m_isRowCountOnly = true;
        return;
    }
    // Read only while a row is copied, when the table stands on that row: no outer-join rule, which
    // would answer NULL for a table that this reader itself never moved.
    SharedPtr<DSIExtResultSet> shared(resultSet);
    m_sourceTable = AutoPtr<ETTable>(new ETTable(shared, false));
    m_requests.clear();
    m_requests.resize(needed.size());
    ETRelationalRetriever::InitDataRequests(m_view.Get(), m_requests);
    m_cache = ETRelationalRetriever::CreateTable(m_view.Get(), m_sourceTable.Get(), CACHE_BLOCK_SIZE,
                                                 CACHE_BLOCK_COUNT, 1, false);
    for (const auto& entry : m_columnMap)
    {
        // For long values the cache has to know the column's number in the source table, which
        // differs from its position in the cache.
        if (columns->GetColumn(entry.first)->GetMetadata()->IsLOBType())
        {
            m_cache->SetMappedIndex(entry.second, entry.first);
        }
    }
}

// Puts the object back to the state in which Open builds the cache again, asking afresh which
// columns are needed. The cache goes before the source table it reads through.
void ETCachedTable::ReleaseCache()
{
    m_cache.Clear();
    m_sourceTable.Clear();
    m_requests.clear();
    m_columnMap.clear();
    m_view.Clear();
    m_cachedRowCount = 0;
    m_isRowCountOnly = false;
    m_isSourceExhausted = false;
}

// Call right after the table has moved to a new row, and once per row, or the count and the stored
// rows drift from the table.
void ETCachedTable::CacheRow()
{
    ++m_cachedRowCount;
    if (m_isRowCountOnly)
    {
        return;
    }
    m_cache->AppendRow(true);
    for (const auto& entry : m_columnMap)
    {
        ETDataRequest& request = m_requests[entry.second];
        // The requests are reused from row to row, so a NULL left by the previous row is cleared
        // first.
        request.GetSqlData()->SetNull(false);
        // Named with its class on purpose: the override would look in the cache that is just being
        // filled.
        ETTable::RetrieveData(entry.first, request);
        m_cache->WriteData(entry.second, request.GetSqlData(), static_cast<uint32_t>(request.GetOffset()));
    }
}

void ETCachedTable::Open(DSI::DSICursorType in_cursorType)
{
    // Must be read before SetOpen changes the answer.
    const bool wasOpen = IsOpen();
    SetOpen(true);
    if (m_isCacheEnabled && m_cache.IsNull() && !m_isRowCountOnly)
    {
        InitializeCache();
    }
    // Once the source is exhausted the cache holds each of its rows, so a reopen needs no cursor
    // on the table.
    if (!wasOpen && !m_isSourceExhausted)
    {
        ETTable::Open(in_cursorType);
    }
}

void ETCachedTable::Close()
{
    m_currentRow = -1;
    SetHasRow(false);
    if (!m_isCacheEnabled)
    {
        ETTable::Close();
        if (!CanReopenAfterClose())
        {
            ReleaseCache();
        }
        return;
    }
    SetOpen(false);
    if (CanReopenAfterClose())
    {
        // The rows stay for the next open; the table's cursor stays where the copying stopped.
        if (m_isSourceExhausted)
        {
            GetResultSet()->CloseCursor();
        }
        return;
    }
    // Everything goes: the next open starts from the table's first row again.
    GetResultSet()->CloseCursor();
    ReleaseCache();
}

// The cached rows and the table's cursor stay put. If 5 of 8 rows were cached, the next pass takes
// 5 from the cache and the sixth move reads the table on.
void ETCachedTable::Reset()
{
    if (!m_isCacheEnabled)
    {
        ETTable::Reset();
        return;
    }
    SetHasRow(false);
    m_currentRow = -1;
}

// Only the flag changes. What the constructor built stays until a Close that rules out reopening,
// or until destruction.
void ETCachedTable::DisableCacheSelectivelyInSubtree()
{
    m_isCacheEnabled = false;
}

bool ETCachedTable::IsOffsetSupported()
{
    return m_isCacheEnabled ? true : ETTable::IsOffsetSupported();
}

bool ETCachedTable::RetrieveData(uint16_t in_column, ETDataRequest& io_request)
{
    if (!m_isCacheEnabled)
    {
        return ETTable::RetrieveData(in_column, io_request);
    }
    if (AnswerMissingRow(in_column, io_request, "ETree/Relational/ETCachedTable"))
    {
        return false;
    }
    // Callers use the table's column numbers, so they are translated first. In count-only mode the
    // map is empty and a read ends in the exception below.
    const auto found = m_columnMap.find(in_column);
    if ((m_columnMap.end() == found) || m_cache.IsNull())
    {
        // Only the columns needed when the cache was built are kept.
        SETHROW_INVALID_ARG_IN("ETree/Relational/ETCachedTable");
    }
    return m_cache->RetrieveData(found->second, io_request.GetSqlData(), io_request.GetOffset(),
                                 io_request.GetMaxSize());
}

bool ETCachedTable::MoveCacheTo(uint64_t in_row)
{
    // Only rows already copied can be reached; the table is not read on from here.
    if (in_row >= m_cache->GetRowCount())
    {
        return false;
    }
    if (!m_cache->Move(DSI::DSI_DIR_FIRST, 0))
    {
        return false;
    }
    // Relative moves take 32-bit distances.
    for (uint64_t left = in_row; 0 != left;)
    {
        // Row 3000000000 takes two steps, 2147483647 and then 852516353; row 0 takes none.
        const int32_t step =
            (left > static_cast<uint64_t>(INT32_MAX)) ? INT32_MAX : static_cast<int32_t>(left);
        if (!m_cache->Move(DSI::DSI_DIR_RELATIVE, step))
        {
            return false;
        }
        left -= static_cast<uint64_t>(step);
    }
    return true;
}

// While caching, each call goes one row forward, first in the cache and then, past its last row,
// in the table, whose new row is copied before returning.
bool ETCachedTable::DoMove(const ETMoveRequest& in_request)
{
    if (!m_isCacheEnabled)
    {
        return ETTable::DoMove(in_request);
    }
    ++m_currentRow;
    const uint64_t row = static_cast<uint64_t>(m_currentRow);
    if (m_isRowCountOnly)
    {
        if (row < m_cachedRowCount)
        {
            SetHasRow(true);
            return true;
        }
        if (m_isSourceExhausted)
        {
            SetHasRow(false);
            return false;
        }
    }
    else
    {
        // Row 0 is reached with an absolute move, so Reset only has to set m_currentRow to -1 and
        // can leave the cache's own position alone.
        const bool moved =
            (0 == row) ? m_cache->Move(DSI::DSI_DIR_FIRST, 0) : m_cache->Move(DSI::DSI_DIR_NEXT, 1);
        SetHasRow(moved);
        if (moved)
        {
            return true;
        }
        if (m_isSourceExhausted)
        {
            return false;
        }
    }
    // Past the cached rows: read the table on, one row forward.
    if (ETTable::DoMove(ETMoveRequest(DSI::DSI_DIR_NEXT, 1)))
    {
        CacheRow();
        return true;
    }
    // The source table stays: the cache keeps it as the source of its long values.
    m_isSourceExhausted = true;
    // No more rows will be copied until ReleaseCache and InitializeCache start over, so the copy
    // buffers can go.
    m_requests.clear();
    return false;
}

uint32_t ETCachedTable::GetBookmarkSize()
{
    return m_isCacheEnabled ? static_cast<uint32_t>(sizeof(int64_t)) : ETTable::GetBookmarkSize();
}

void ETCachedTable::GetBookmark(uint8_t* out_bookmark)
{
    if (!m_isCacheEnabled)
    {
        ETTable::GetBookmark(out_bookmark);
        return;
    }
    // The bookmark is the zero-based row number in native byte order; GotoBookmark reads back the
    // same 8 bytes.
    std::memcpy(out_bookmark, &m_currentRow, sizeof(m_currentRow));
}

bool ETCachedTable::GotoBookmark(const uint8_t* in_bookmark)
{
    if (!m_isCacheEnabled)
    {
        return ETTable::GotoBookmark(in_bookmark);
    }
    // No values are kept that depend on the row, so nothing is moved and m_currentRow stays as it
    // was.
    if (m_isRowCountOnly)
    {
        return true;
    }
    int64_t row = 0;
    std::memcpy(&row, in_bookmark, sizeof(row));
    // A bookmark taken before the first move holds -1 and is refused.
    if (row < 0)
    {
        return false;
    }
    // Set along with the cache's position so that the next DoMove goes on with the row after this
    // one.
    m_currentRow = row;
    const bool moved = MoveCacheTo(static_cast<uint64_t>(row));
    SetHasRow(moved);
    // Listeners are told even when the move fails, because the row they relied on is no longer
    // current.
    InvalidateCacheListeners();
    return moved;
}

} // namespace SQLEngine
} // namespace Varav
