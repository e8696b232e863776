/*
 * Reads all rows of its child into a temporary table when opened and serves moves and data from
 * that table. The rows stay until Close, so a Reset lets them be read again without running the
 * child a second time. Resetting only sets a flag, which the next move turns into a jump to the
 * first row.
 */
#include "SQLEngine/Executor/ETree/Relational/ETRelationalCache.h"

#include "DSI/Client/IColumns.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETCancelCheck.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalRetriever.h"
#include "SQLEngine/TemporaryTable/ETTemporaryTable.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETRelationalCache::ETRelationalCache(AutoPtr<ETRelationalExpr> in_child, AutoPtr<DSI::IColumns> in_columns,
                                     const std::atomic<bool>& in_isCanceled, bool in_keepsLongValues)
    : ETUnaryRelationalExpr(std::move(in_child)), m_columns(std::move(in_columns)),
      m_isCanceled(in_isCanceled), m_isFilled(false), m_isFirstMove(true)
{
    if (m_columns.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETree/Relational/ETRelationalCache");
    }
    m_cache = ETRelationalRetriever::CreateTable(m_columns.Get(), m_operand.Get(), CACHE_BLOCK_SIZE,
                                                 CACHE_BLOCK_COUNT, 1, !in_keepsLongValues);
}

ETRelationalCache::~ETRelationalCache()
{
    // The cache reads its source: it goes before the child.
    m_cache.Clear();
}

void ETRelationalCache::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitRelationalCache(this);
}

varav_wstring ETRelationalCache::GetLogString() const
{
    return varav_wstring("ETRelationalCache");
}

void ETRelationalCache::Open(DSI::DSICursorType in_cursorType)
{
    SECheckRowStackLeft();
    // Opening again without a Close in between reuses the cached rows and only changes the cursor
    // type and the position.
    if (!m_isFilled)
    {
        // The fill needs a single pass, whatever cursor the caller wants; the requested type is
        // applied to the cache below.
        m_operand->Open(DSI::DSI_FORWARD_ONLY);
        ETRelationalRetriever::RetrieveAll(m_columns.Get(), m_operand.Get(), m_cache.Get(), m_isCanceled);
        m_isFilled = true;
    }
    // The child goes back to its start but stays open until Close.
    m_operand->Reset();
    m_cache->SetCursorType(in_cursorType);
    Reset();
}

void ETRelationalCache::Close()
{
    SECheckRowStackLeft();
    m_operand->Close();
    // An unfilled cache has no cursor to close. Clearing the flag makes the next Open read the
    // child afresh.
    if (m_isFilled)
    {
        m_isFilled = false;
        // Drops the cached rows, and with them their swap files.
        m_cache->CloseCursor();
    }
    m_isFirstMove = true;
}

void ETRelationalCache::Reset()
{
    SECheckRowStackLeft();
    // Neither the child nor the cache is touched, which keeps repeated rewinds, such as those of a
    // join's right operand, cheap.
    m_isFirstMove = true;
}

DSI::IColumn* ETRelationalCache::GetColumn(uint16_t in_column)
{
    SECheckRowStackLeft();
    return m_columns->GetColumn(in_column);
}

uint16_t ETRelationalCache::GetColumnCount()
{
    return m_columns->GetColumnCount();
}

uint64_t ETRelationalCache::GetRowCount()
{
    return m_cache.IsNull() ? ROW_COUNT_UNKNOWN : m_cache->GetRowCount();
}

bool ETRelationalCache::IsOffsetSupported()
{
    return m_operand->IsOffsetSupported();
}

bool ETRelationalCache::RetrieveData(uint16_t in_column, ETDataRequest& io_request)
{
    SECheckRowStackLeft();
    if (m_cache.IsNull())
    {
        SETHROW_INVALID_OPR_IN("RetrieveData", "ETree/Relational/ETRelationalCache");
    }
    return m_cache->RetrieveData(in_column, io_request.GetSqlData(), io_request.GetOffset(),
                                 io_request.GetMaxSize());
}

bool ETRelationalCache::DoMove(const ETMoveRequest& in_request)
{
    SECheckRowStackLeft();
    ETCancelCheck::Check(m_isCanceled);
    if (m_cache.IsNull())
    {
        SETHROW_INVALID_OPR_IN("Move", "ETree/Relational/ETRelationalCache");
    }
    // The cache may still stand on a row from an earlier pass. The first move after a Reset
    // therefore goes to the first row whatever direction was asked for; a request for the next row
    // then lands on row one, not on the row after the old position.
    if (m_isFirstMove)
    {
        m_isFirstMove = false;
        return m_cache->Move(DSI::DSI_DIR_FIRST, in_request.m_offset);
    }
    return m_cache->Move(in_request.m_direction, in_request.m_offset);
}

} // namespace SQLEngine
} // namespace Varav
