/*
 * Collapses each run of adjacent equal input rows into one row, comparing only the columns listed
 * in m_columns. Equal rows that are not adjacent stay separate, so the input has to bring them
 * together. Two cached rows take turns: one holds the last row of the run, the other the row just
 * read, and FlipCache switches between them. DoMove reads until a row differs, steps the input
 * back over it and leaves the finished run's values in the current cache, from which RetrieveData
 * answers. A row listener, if set, is told of each row counted into a run.
 */
#include "SQLEngine/Executor/ETree/Relational/ETDistinctMove.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/DSITypeUtilities.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/ICellComparator.h"
#include "SQLEngine/Executor/ETree/Relational/ETRowListener.h"
#include "SQLEngine/TemporaryTable/ETKeySet.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETDistinctMoveNames
{
const char kSource[] = "ETree/Relational/ETDistinctMove";

// A byte to point at for an empty value.
const uint8_t kNoBytes[1] = {0};
} // namespace ETDistinctMoveNames

ETDistinctMove::ETDistinctMove(AutoPtr<ETRelationalExpr> in_input, AutoPtr<DSI::IColumns> in_cacheColumns,
                               const std::vector<uint16_t>& in_columns, DSIExtDataEngineContext* in_context)
    : ETUnaryRelationalExpr(std::move(in_input)), m_rowListener(nullptr), m_groupRowCount(0),
      m_cacheColumns(std::move(in_cacheColumns)), m_columns(in_columns), m_cacheSelector(false),
      m_hasMoreInput(true)
{
    // The cache columns and m_columns run in parallel: cache column i describes input column
    // m_columns[i]. Requests, comparators and both cached rows share that index, so the counts
    // must agree.
    if (m_cacheColumns.IsNull() || (0 == m_cacheColumns->GetColumnCount()) ||
        (m_cacheColumns->GetColumnCount() != m_columns.size()) || (nullptr == in_context))
    {
        SETHROW_INVALID_ARG_IN(ETDistinctMoveNames::kSource);
    }
    DSIExtCustomBehaviorProvider* provider = in_context->GetCustomBehaviorProvider();
    m_requests.resize(m_columns.size());
    for (uint16_t i = 0; i < m_columns.size(); ++i)
    {
        DSI::IColumn* column = m_cacheColumns->GetColumn(i);
        m_requests[i].CreateSqlData(column->GetMetadata(), true);
        m_requests[i].SetOffset(0);
        m_requests[i].SetMaxSize(-1);
        // Equality follows the column's own type and collation, so values with different bytes can
        // still count as equal.
        AutoPtr<ICellComparator> comparator =
            ETKeySet::CreateCellComparator(*column->GetMetadata(), column->GetCollation().Get(), provider);
        m_comparators.TakeOwnership(comparator);
    }
    m_rows[0].resize(m_columns.size());
    m_rows[1].resize(m_columns.size());
}

ETDistinctMove::~ETDistinctMove() {}

void ETDistinctMove::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitDistinctMove(this);
}

varav_wstring ETDistinctMove::GetLogString() const
{
    return varav_wstring("ETDistinctMove");
}

void ETDistinctMove::Open(DSI::DSICursorType in_cursorType)
{
    SECheckRowStackLeft();
    GetOperand()->Open(in_cursorType);
}

void ETDistinctMove::Close()
{
    SECheckRowStackLeft();
    GetOperand()->Close();
    ResetThisOnly();
}

bool ETDistinctMove::IsOpen() const
{
    return GetOperand()->IsOpen();
}

void ETDistinctMove::Reset()
{
    SECheckRowStackLeft();
    GetOperand()->Reset();
    ResetThisOnly();
}

DSI::IColumn* ETDistinctMove::GetColumn(uint16_t in_column)
{
    return GetOperand()->GetColumn(in_column);
}

DSI::IColumns* ETDistinctMove::GetColumns()
{
    return GetOperand()->GetColumns();
}

uint16_t ETDistinctMove::GetColumnCount()
{
    return GetOperand()->GetColumnCount();
}

void ETDistinctMove::ResetThisOnly()
{
    m_groupRowCount = 0;
    for (StoredRow& row : m_rows)
    {
        for (StoredValue& value : row)
        {
            value.m_isNull = true;
            value.m_bytes.clear();
        }
    }
    m_cacheSelector = false;
    // Left at false after a finished pass, this flag would make DoMove report the end at once.
    m_hasMoreInput = true;
    m_lastBookmark.clear();
}

// Copies the listed columns of the input's current row into the current cache slot, overwriting
// what it held. An empty value ends up as no bytes with m_isNull false, which keeps it distinct
// from NULL.
void ETDistinctMove::FetchCurrentRowIntoCache()
{
    StoredRow& row = GetCurrentCache();
    for (size_t i = 0; i < m_columns.size(); ++i)
    {
        ETDataRequest& request = m_requests[i];
        SqlData* data = request.GetSqlData();
        StoredValue& value = row[i];
        value.m_bytes.clear();
        value.m_isNull = false;
        // The whole value, in as many pieces as the input gives it.
        int32_t offset = 0;
        for (;;)
        {
            // Cleared before each call, so that the NULL test below sees what this call reports
            // and not the state left by an earlier row.
            data->SetNull(false);
            request.SetOffset(offset);
            request.SetMaxSize(-1);
            const bool hasMore = GetOperand()->RetrieveData(m_columns[i], request);
            if (data->IsNull())
            {
                value.m_isNull = true;
                value.m_bytes.clear();
                break;
            }
            const uint32_t length = data->GetLength();
            const uint8_t* bytes = static_cast<const uint8_t*>(data->GetBuffer());
            if ((0 != length) && (nullptr != bytes))
            {
                value.m_bytes.insert(value.m_bytes.end(), bytes, bytes + length);
            }
            // A piece of length zero also ends the loop; the offset would not advance and the same
            // request would repeat.
            if (!hasMore || (0 == length))
            {
                break;
            }
            // Pieces of 4000 and 1500 bytes are asked for at offsets 0 and 4000 and stored as 5500
            // bytes.
            offset += static_cast<int32_t>(length);
        }
    }
}

// The flip comes before the read, so the previous row survives in the other slot for
// IsDuplicateRow. It happens even when the input has ended, which is why DoMove flips back in that
// case.
bool ETDistinctMove::MoveAndFetchData(const ETMoveRequest& in_request)
{
    FlipCache();
    if (!GetOperand()->Move(in_request))
    {
        return false;
    }
    FetchCurrentRowIntoCache();
    return true;
}

bool ETDistinctMove::IsDuplicateRow()
{
    // The first row of a run has nothing to be compared with; the other slot may still hold the
    // previous run or be empty.
    if (0 == m_groupRowCount)
    {
        return true;
    }
    for (size_t i = 0; i < m_columns.size(); ++i)
    {
        const StoredValue& left = m_rows[0][i];
        const StoredValue& right = m_rows[1][i];
        if (left.m_isNull || right.m_isNull)
        {
            // Two NULLs count as equal here, unlike in an SQL comparison: (1, NULL) repeats (1,
            // NULL), but (1, NULL) and (1, 2) differ.
            if (left.m_isNull != right.m_isNull)
            {
                return false;
            }
            continue;
        }
        // The data pointer of an empty vector may be null, so the comparator gets a real address
        // with length 0.
        const uint8_t* leftBytes = left.m_bytes.empty() ? ETDistinctMoveNames::kNoBytes : left.m_bytes.data();
        const uint8_t* rightBytes =
            right.m_bytes.empty() ? ETDistinctMoveNames::kNoBytes : right.m_bytes.data();
        if (0 != m_comparators[i]->Compare(leftBytes, static_cast<uint32_t>(left.m_bytes.size()), rightBytes,
                                           static_cast<uint32_t>(right.m_bytes.size())))
        {
            return false;
        }
    }
    return true;
}

// For input A, A, B the first move counts both A rows, reads B, steps back and returns with A
// cached. The second move reads B again, meets the end of the input and returns true for the run
// of one. The third returns false without touching the input.
bool ETDistinctMove::DoMove(const ETMoveRequest& in_request)
{
    SECheckRowStackLeft();
    if (!m_hasMoreInput)
    {
        return false;
    }
    m_groupRowCount = 0;
    // The cache is about to change, so a remembered bookmark would no longer describe it.
    m_lastBookmark.clear();
    for (;;)
    {
        m_hasMoreInput = MoveAndFetchData(in_request);
        if (!m_hasMoreInput)
        {
            // Undoes the flip of the failed read, so that the last row of the run is current
            // again. With no row counted, the input was already used up and there is no run to
            // return.
            FlipCache();
            return 0 != m_groupRowCount;
        }
        if (IsDuplicateRow())
        {
            ++m_groupRowCount;
            if (nullptr != m_rowListener)
            {
                m_rowListener->OnNewRow();
            }
            continue;
        }
        // The row starts the next run: the input hands it back at the next move.
        GetOperand()->Move(ETMoveRequest(DSI::DSI_DIR_PRIOR, 0));
        // Makes the finished run current again; the slot with the differing row is filled afresh
        // when the next move reads that row again.
        FlipCache();
        return true;
    }
}

bool ETDistinctMove::RetrieveData(uint16_t in_column, ETDataRequest& io_request)
{
    for (size_t i = 0; i < m_columns.size(); ++i)
    {
        if (m_columns[i] != in_column)
        {
            continue;
        }
        SqlData* target = io_request.GetSqlData();
        const StoredValue& value = GetCurrentCache()[i];
        if (value.m_isNull)
        {
            target->SetNull(true);
            return false;
        }
        const SqlTypeMetadata* type = target->GetMetadata();
        // Character and binary values may be fetched in parts, so the request's offset and maximum
        // size apply to the cached bytes.
        if (type->IsAnyCharacterType() || type->IsBinaryType())
        {
            return DSI::DSITypeUtilities::OutputVarBinaryData(
                value.m_bytes.empty() ? ETDistinctMoveNames::kNoBytes : value.m_bytes.data(),
                static_cast<uint32_t>(value.m_bytes.size()), target, io_request.GetOffset(),
                io_request.GetMaxSize());
        }
        if ((type->GetSqlType() ==
             m_cacheColumns->GetColumn(static_cast<uint16_t>(i))->GetMetadata()->GetSqlType()) &&
            (target->GetLength() == value.m_bytes.size()))
        {
            target->SetNull(false);
            if (!value.m_bytes.empty())
            {
                std::memcpy(target->GetBuffer(), value.m_bytes.data(), value.m_bytes.size());
            }
            // The value was copied whole, so no further part remains.
            return false;
        }
        // The cached bytes are not converted: a target of another type or length is passed on to
        // the input, as is a column that is not cached.
        break;
    }
    return GetOperand()->RetrieveData(in_column, io_request);
}

bool ETDistinctMove::GotoBookmark(const uint8_t* in_bookmark)
{
    const uint32_t size = GetOperand()->GetBookmarkSize();
    // The cache already holds this row, so neither a move nor a fetch is needed. A bookmark size
    // of 0 never counts as a match.
    if ((m_lastBookmark.size() == size) && (0 != size) &&
        (0 == std::memcmp(m_lastBookmark.data(), in_bookmark, size)))
    {
        return true;
    }
    if (!GetOperand()->GotoBookmark(in_bookmark))
    {
        return false;
    }
    // Remembered only after the input has found the row; a failed jump leaves the old bookmark and
    // cache as they were.
    m_lastBookmark.assign(in_bookmark, in_bookmark + size);
    FetchCurrentRowIntoCache();
    InvalidateCacheListeners();
    return true;
}

} // namespace SQLEngine
} // namespace Varav
