#include "SQLEngine/Executor/ETree/Relational/ETIndexedResult.h"

#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/MemoryManager.h"
#include "DSI/TemporaryTable.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalRetriever.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "SQLEngine/Materializer/ETIndexUtils.h"
#include "SQLEngine/TemporaryTable/Indexes/ETIndexComparator.h"
#include "SQLEngine/TemporaryTable/Indexes/ETIndexedTemporaryTable.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <algorithm>
#include <cstring>
#include <utility>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETIndexedResultUnit
{

const char PATH[] = "ETree/Relational/ETIndexedResult";

// A key of its own with copies of the segments.
AutoPtr<DSIExtIndexKey> CopyKey(const DSIExtIndexKey& in_key)
{
    std::vector<DSIExtIndexKey::Segment>* segments = new std::vector<DSIExtIndexKey::Segment>();
    AutoPtr<DSIExtIndexKey> copy(new DSIExtIndexKey(segments));
    segments->reserve(in_key.GetSegmentCount());
    for (uint16_t i = 0; i < in_key.GetSegmentCount(); ++i)
    {
        const DSIExtIndexKey::Segment& segment = in_key.GetSegment(i);
        unsigned char* bytes = nullptr;
        if (nullptr != segment.first)
        {
            bytes = new unsigned char[segment.second];
            if (0 != segment.second)
            {
                std::memcpy(bytes, segment.first, segment.second);
            }
        }
        segments->push_back(DSIExtIndexKey::Segment(bytes, segment.second));
    }
    return copy;
}

// Whether a row key of that order against the sought key answers the seek type.
bool Satisfies(int32_t in_order, DSIExtSeekType in_seekType)
{
    switch (in_seekType)
    {
    case DSIEXT_SEEK_EQUAL:
        return 0 == in_order;
    case DSIEXT_SEEK_GREATER:
        return 0 < in_order;
    case DSIEXT_SEEK_GREATER_OR_EQUAL:
        return 0 <= in_order;
    default:
        return false;
    }
}

} // namespace ETIndexedResultUnit

ETIndexedResult::ETIndexedResult(AutoPtr<ETRelationalExpr> in_child, AERelationalExpr* in_algebra,
                                 DSIExtCustomBehaviorProvider* in_provider, bool in_isOuterJoin)
    : ETUnaryRelationalExpr(std::move(in_child)), m_provider(in_provider), m_keyComparator(nullptr),
      m_pendingSeekType(DSIEXT_SEEK_FIRST), m_columnCount(0), m_isOuterJoin(in_isOuterJoin), m_hasRow(true),
      m_isAtEnd(false), m_isCacheComplete(false), m_isBeforeFirst(false), m_isEqualitySeeksOnly(false)
{
    if (nullptr == in_algebra)
    {
        SETHROW_INVALID_ARG_IN(ETIndexedResultUnit::PATH);
    }
    m_columnCount = m_operand->GetColumnCount();
    for (uint16_t column = 0; column < m_columnCount; ++column)
    {
        if (m_operand->GetDataNeeded(column))
        {
            m_columnMap[column] = static_cast<uint16_t>(m_neededColumns.size());
            m_neededColumns.push_back(column);
        }
    }
    m_columns = AutoPtr<DSI::IColumns>(in_algebra->CreateResultSetColumns(m_neededColumns).Detach());
}

ETIndexedResult::~ETIndexedResult()
{
    // The cache reads its source: it goes before the child.
    m_cache.Clear();
}

void ETIndexedResult::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitIndexedResult(this);
}

varav_wstring ETIndexedResult::GetLogString() const
{
    return varav_wstring("ETIndexedResult");
}

void ETIndexedResult::SetIndex(const std::vector<ETValueExpr*>& in_keyExprs,
                               const std::vector<SqlTypeMetadata*>& in_keyTypes,
                               const std::vector<DSI::DSIColumnMetadata*>& in_keyColumns)
{
    m_keyExprs.insert(m_keyExprs.end(), in_keyExprs.begin(), in_keyExprs.end());
    m_keyTypes.insert(m_keyTypes.end(), in_keyTypes.begin(), in_keyTypes.end());
    m_keyColumns.insert(m_keyColumns.end(), in_keyColumns.begin(), in_keyColumns.end());
}

void ETIndexedResult::Open(DSI::DSICursorType /*in_cursorType*/)
{
    SECheckRowStackLeft();
    if (!m_cache.IsNull())
    {
        return;
    }
    if ((m_keyExprs.size() != m_keyTypes.size()) || (m_keyColumns.size() < m_keyTypes.size()))
    {
        SETHROW_INVALID_OPR_IN("Open", ETIndexedResultUnit::PATH);
    }
    try
    {
        OpenCache();
    }
    catch (...)
    {
        // An opening that fails part-way (out of memory for the rows, which the correlated scan
        // above answers by reading the operand row by row, or a failure of the operand) leaves the
        // operand closed: its tables start from nothing for whoever reads them next.
        try
        {
            m_operand->Close();
        }
        catch (...)
        {
            // The failure of the opening is the one to report.
        }
        throw;
    }
}

void ETIndexedResult::OpenCache()
{
    m_operand->Open(DSI::DSI_FORWARD_ONLY);

    // Under a memory limit the rows keep at most half of it resident and swap beyond, so that
    // the index, which cannot swap, has the other half: rows that took the whole budget first
    // would leave the index none.
    uint32_t residentBlocks = CACHE_BLOCK_COUNT;
    DSI::MemoryManager* memory = DSI::MemoryManager::GetInstance();
    if (memory->CanSwap() && (0 != memory->ChooseRowBlockCount(CACHE_BLOCK_COUNT)))
    {
        const uint64_t half = memory->GetLimit() / 2 / CACHE_BLOCK_SIZE;
        // A swapping table keeps two blocks at the least.
        residentBlocks =
            static_cast<uint32_t>(std::max<uint64_t>(2, std::min<uint64_t>(half, CACHE_BLOCK_COUNT)));
    }
    // Whole long values are kept with the rows unless the child can be read again for them.
    AutoPtr<ETIndexedTemporaryTable> cache = ETIndexUtils::CreateTable(
        m_columns.Get(), m_operand.Get(), CACHE_BLOCK_SIZE, residentBlocks, !CanReopenAfterClose());
    for (const std::pair<const uint16_t, uint16_t>& entry : m_columnMap)
    {
        if (m_columns->GetColumn(entry.second)->GetMetadata()->IsLOBType())
        {
            cache->SetMappedIndex(entry.second, entry.first);
        }
    }
    m_keyComparator = cache->SetIndexToCreate(m_keyTypes, m_keyColumns, m_provider, m_isEqualitySeeksOnly);

    if ((m_cacheRequests.size() != m_neededColumns.size()) || (m_keyRequests.size() != m_keyExprs.size()))
    {
        m_cacheRequests.assign(m_neededColumns.size(), ETDataRequest());
        ETRelationalRetriever::InitDataRequests(m_columns.Get(), m_cacheRequests);
        m_keyRequests.assign(m_keyExprs.size(), ETDataRequest());
        for (size_t k = 0; k < m_keyExprs.size(); ++k)
        {
            m_keyRequests[k].CreateSqlData(m_keyTypes[k], true);
            m_keyRequests[k].SetMaxSize(m_keyTypes[k]->IsLOBType()
                                            ? static_cast<int32_t>(DSI::TemporaryTable::GetMaxCachedLOBSize())
                                            : -1);
        }
    }
    m_cache = std::move(cache);
    // Until a seek says otherwise, a move reads the whole child and walks the index.
    m_pendingKey = AutoPtr<DSIExtIndexKey>(new DSIExtIndexKey(new std::vector<DSIExtIndexKey::Segment>()));
    m_pendingSeekType = DSIEXT_SEEK_FIRST;
    m_hasRow = true;
    m_isAtEnd = false;
    m_isCacheComplete = false;
    m_isBeforeFirst = false;
}

void ETIndexedResult::Close()
{
    SECheckRowStackLeft();
    if (m_operand->IsOpen())
    {
        m_operand->Close();
    }
    m_keyComparator = nullptr;
    m_cache.Clear();
    m_pendingKey.Clear();
    m_isCacheComplete = false;
    m_isAtEnd = false;
    m_isBeforeFirst = false;
}

void ETIndexedResult::Reset()
{
    SECheckRowStackLeft();
    if (m_cache.IsNull())
    {
        m_isAtEnd = false;
        return;
    }
    // Rows cached by an abandoned scan would be skipped by a lazy read that goes on from
    // where that scan stopped; a cache that holds rows is completed instead.
    if (!m_isCacheComplete && m_operand->IsOpen() && (0 != m_cache->GetRowCount()))
    {
        CompleteCache();
    }
    m_isAtEnd = false;
    m_isBeforeFirst = m_isCacheComplete;
    m_hasRow = (0 != m_cache->GetRowCount());
}

bool ETIndexedResult::Seek(const DSIExtIndexKey& in_key, DSIExtSeekType in_seekType)
{
    SECheckRowStackLeft();
    if (m_cache.IsNull())
    {
        SETHROW_INVALID_OPR_IN("Seek", ETIndexedResultUnit::PATH);
    }
    if (!m_isCacheComplete && m_operand->IsOpen())
    {
        if (0 == m_cache->GetRowCount())
        {
            m_pendingKey = ETIndexedResultUnit::CopyKey(in_key);
            m_pendingSeekType = in_seekType;
            m_hasRow = SeekMove();
            InvalidateCacheListeners();
            return m_hasRow;
        }
        // Matching rows may already be cached behind the lazy read's position.
        CompleteCache();
    }
    m_isAtEnd = false;
    m_isBeforeFirst = false;
    m_hasRow = m_cache->Seek(in_key, in_seekType);
    // The row read from the index is another than the one before: what was computed from the
    // operand's columns no longer holds, though nothing below has moved.
    InvalidateCacheListeners();
    return m_hasRow;
}

bool ETIndexedResult::DoMove(const ETMoveRequest& in_request)
{
    SECheckRowStackLeft();
    if (m_cache.IsNull())
    {
        SETHROW_INVALID_OPR_IN("Move", ETIndexedResultUnit::PATH);
    }
    if (m_isAtEnd)
    {
        m_hasRow = false;
        return false;
    }
    if (!m_isCacheComplete && m_operand->IsOpen())
    {
        m_hasRow = SeekMove();
        return m_hasRow;
    }
    if (m_isBeforeFirst)
    {
        m_isBeforeFirst = false;
        const DSIExtIndexKey noKey(new std::vector<DSIExtIndexKey::Segment>());
        m_hasRow = m_cache->Seek(noKey, DSIEXT_SEEK_FIRST);
        return m_hasRow;
    }
    m_hasRow = m_cache->Move(in_request.m_direction, in_request.m_offset);
    return m_hasRow;
}

void ETIndexedResult::CacheChildRow()
{
    m_cache->AppendRow(true);
    for (size_t i = 0; i < m_neededColumns.size(); ++i)
    {
        SqlData* data = m_cacheRequests[i].GetSqlData();
        data->SetNull(false);
        m_operand->RetrieveData(m_neededColumns[i], m_cacheRequests[i]);
        m_cache->WriteData(static_cast<uint16_t>(i), data, static_cast<uint32_t>(m_cacheRequests[i].GetOffset()));
    }
    // The key expressions read the row just appended through this node's own columns, which an
    // outer join's NULL-supplying side would read as NULL while the node is on no row.
    const bool hadRow = m_hasRow;
    m_hasRow = true;
    for (size_t k = 0; k < m_keyExprs.size(); ++k)
    {
        SqlData* data = m_keyRequests[k].GetSqlData();
        data->SetNull(false);
        m_keyExprs[k]->RetrieveData(m_keyRequests[k]);
        m_cache->WriteIndexData(static_cast<uint16_t>(k), data);
    }
    m_hasRow = hadRow;
}

void ETIndexedResult::FinishCache()
{
    m_operand->Close();
    m_isCacheComplete = true;
    m_cache->OnFinishedInsertion();
    m_isAtEnd = true;
}

void ETIndexedResult::CompleteCache()
{
    const ETMoveRequest next(DSI::DSI_DIR_NEXT, 1);
    while (m_operand->Move(next))
    {
        CacheChildRow();
    }
    FinishCache();
}

bool ETIndexedResult::SeekMove()
{
    const bool isFullScan = (m_pendingSeekType <= DSIEXT_SEEK_LAST);
    const ETMoveRequest next(DSI::DSI_DIR_NEXT, 1);
    while (m_operand->Move(next))
    {
        CacheChildRow();
        if (!isFullScan &&
            ETIndexedResultUnit::Satisfies(m_keyComparator->Compare(m_cache->GetCurrentKey(), m_pendingKey.Get()),
                                           m_pendingSeekType))
        {
            m_hasRow = true;
            return true;
        }
    }
    FinishCache();
    if (!isFullScan)
    {
        return false;
    }
    return Seek(*m_pendingKey, m_pendingSeekType);
}

bool ETIndexedResult::IsRangeExact() const
{
    return m_isCacheComplete && !m_cache.IsNull() && m_cache->HasHashIndex();
}

uint16_t ETIndexedResult::CacheColumnOf(uint16_t in_column) const
{
    const std::map<uint16_t, uint16_t>::const_iterator found = m_columnMap.find(in_column);
    if (m_columnMap.end() == found)
    {
        // Only the columns needed when the node was built are cached.
        SETHROW_INVALID_ARG_IN(ETIndexedResultUnit::PATH);
    }
    return found->second;
}

DSI::IColumn* ETIndexedResult::GetColumn(uint16_t in_column)
{
    SECheckRowStackLeft();
    return m_columns->GetColumn(CacheColumnOf(in_column));
}

DSI::IColumns* ETIndexedResult::GetColumns()
{
    return m_columns.Get();
}

bool ETIndexedResult::GetDataNeeded(uint16_t in_column)
{
    return m_columnMap.end() != m_columnMap.find(in_column);
}

uint64_t ETIndexedResult::GetRowCount()
{
    return m_cache.IsNull() ? ROW_COUNT_UNKNOWN : m_cache->GetRowCount();
}

bool ETIndexedResult::RetrieveData(uint16_t in_column, ETDataRequest& io_request)
{
    SECheckRowStackLeft();
    if (m_isOuterJoin && !m_hasRow)
    {
        if (in_column >= m_columnCount)
        {
            SETHROW_INVALID_ARG_IN(ETIndexedResultUnit::PATH);
        }
        io_request.GetSqlData()->SetNull(true);
        return false;
    }
    const uint16_t cacheColumn = CacheColumnOf(in_column);
    if (m_cache.IsNull())
    {
        SETHROW_INVALID_OPR_IN("RetrieveData", ETIndexedResultUnit::PATH);
    }
    return m_cache->RetrieveData(cacheColumn, io_request.GetSqlData(), io_request.GetOffset(),
                                 io_request.GetMaxSize());
}

void ETIndexedResult::GetBookmark(uint8_t* out_bookmark)
{
    if (m_cache.IsNull())
    {
        SETHROW_INVALID_OPR_IN("GetBookmark", ETIndexedResultUnit::PATH);
    }
    const uint32_t row = static_cast<uint32_t>(m_cache->GetCurrentRowNumber());
    std::memcpy(out_bookmark, &row, sizeof(row));
}

bool ETIndexedResult::GotoBookmark(const uint8_t* in_bookmark)
{
    if (m_cache.IsNull())
    {
        SETHROW_INVALID_OPR_IN("GotoBookmark", ETIndexedResultUnit::PATH);
    }
    uint32_t row = 0;
    std::memcpy(&row, in_bookmark, sizeof(row));
    m_hasRow = m_cache->MoveToRowNumber(row);
    InvalidateCacheListeners();
    return m_hasRow;
}

} // namespace SQLEngine
} // namespace Varav
