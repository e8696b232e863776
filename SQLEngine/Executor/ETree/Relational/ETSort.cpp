#include "SQLEngine/Executor/ETree/Relational/ETSort.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETCancelCheck.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalRetriever.h"
#include "SQLEngine/TemporaryTable/ETSortedTemporaryTable.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <algorithm>
#include <cstring>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kSortSourcePath[] = "ETree/Relational/ETSort";

} // namespace

ETSort::ETSort(AutoPtr<ETRelationalExpr> in_child, AutoPtr<IColumns> in_columns,
               const std::vector<SESortSpec>& in_sortSpecs, const std::atomic<bool>& in_isCanceled,
               DSIExtDataEngineContext* in_context)
    : ETUnaryRelationalExpr(std::move(in_child)), m_columns(std::move(in_columns)), m_sortSpecs(in_sortSpecs),
      m_isCanceled(in_isCanceled), m_context(in_context), m_cursorType(DSI_FORWARD_ONLY),
      m_rowBound(UINT64_MAX), m_hasMoved(false), m_readsOuterRows(false), m_isFillPending(false)
{
    if (m_columns.IsNull() || (nullptr == m_context))
    {
        SETHROW_INVALID_ARG_IN(kSortSourcePath);
    }
    // The child is read once per fill: its table leaves need not keep rows of their own.
    GetOperand()->DisableCacheSelectivelyInSubtree();
    MakeTable();
}

void ETSort::MakeTable()
{
    m_table = ETRelationalRetriever::CreateTable(m_sortSpecs, m_columns.Get(), GetOperand(), SORT_BLOCK_SIZE,
                                                 SORT_BLOCK_COUNT, m_isCanceled, m_context);
}

void ETSort::DropTable()
{
    // Emptying the table keeps its swap file; only the table's end removes it.
    m_table.Clear();
    SetInvalidated(true);
}

ETSort::~ETSort()
{
    // The table reads its source and columns until it goes.
    m_table.Clear();
}

void ETSort::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitSort(this);
}

varav_wstring ETSort::GetLogString() const
{
    return varav_wstring("ETSort");
}

void ETSort::Open(DSICursorType in_cursorType)
{
    // Recurses down the tree: a tree too deep for the thread is refused here.
    SECheckRowStackLeft();
    m_cursorType = in_cursorType;
    m_hasMoved = false;
    GetOperand()->Open(in_cursorType);
    if (m_readsOuterRows)
    {
        m_isFillPending = true;
        return;
    }
    RetrieveAndSort();
}

void ETSort::RetrieveAndSort()
{
    m_isFillPending = false;
    if (m_table.IsNull())
    {
        MakeTable();
    }
    m_table->CloseCursor();
    try
    {
        if (IsBoundUsable())
        {
            RetrieveBounded();
        }
        else
        {
            ETRelationalRetriever::RetrieveAll(m_columns.Get(), GetOperand(), m_table.Get(), m_isCanceled);
            m_table->Sort();
        }
    }
    catch (...)
    {
        // A cancel or a failure of the child or of the storage: the rows copied so far and their
        // swap files go now; the next Open or Reset reads the child again.
        DropTable();
        throw;
    }
    m_table->SetCursorType(m_cursorType);
    SetInvalidated(false);
}

bool ETSort::IsBoundUsable()
{
    if (UINT64_MAX == m_rowBound)
    {
        return false;
    }
    // Long values may live outside the rows, bound to row numbers that a cut would reuse.
    const uint16_t count = m_columns->GetColumnCount();
    for (uint16_t i = 0; i < count; ++i)
    {
        if (m_columns->GetColumn(i)->GetMetadata()->IsLOBType())
        {
            return false;
        }
    }
    return true;
}

void ETSort::RetrieveBounded()
{
    ETRelationalExpr* source = GetOperand();
    std::vector<ETDataRequest> requests(m_columns->GetColumnCount());
    ETRelationalRetriever::InitDataRequests(m_columns.Get(), requests);
    std::vector<bool> isKey(requests.size(), false);
    for (const SESortSpec& spec : m_sortSpecs)
    {
        isKey[spec.m_column] = true;
    }
    // The table is cut back to the bound each time it holds a batch of rows beyond it.
    const uint64_t batch = std::max<uint64_t>(m_rowBound, BOUNDED_BATCH_ROWS);
    const uint64_t cutAt = (m_rowBound > UINT64_MAX - batch) ? UINT64_MAX : m_rowBound + batch;
    const ETMoveRequest next(DSI_DIR_NEXT, 1);
    for (;;)
    {
        ETCancelCheck::Check(m_isCanceled);
        if (!source->Move(next))
        {
            break;
        }
        if (m_table->HasBar())
        {
            // Only the keys are read to learn whether the row would be kept.
            for (const SESortSpec& spec : m_sortSpecs)
            {
                SqlData* data = requests[spec.m_column].GetSqlData();
                data->SetNull(false);
                source->RetrieveData(spec.m_column, requests[spec.m_column]);
                m_table->WriteProbeData(spec.m_column, data);
            }
            if (!m_table->IsProbeBeforeBar())
            {
                continue;
            }
        }
        m_table->AppendRow(true);
        for (uint16_t i = 0; i < requests.size(); ++i)
        {
            SqlData* data = requests[i].GetSqlData();
            if (!(m_table->HasBar() && isKey[i]))
            {
                data->SetNull(false);
                source->RetrieveData(i, requests[i]);
            }
            m_table->WriteData(i, data, static_cast<uint32_t>(requests[i].GetOffset()));
        }
        if (m_table->GetRowCount() >= cutAt)
        {
            m_table->KeepFirstRows(m_rowBound);
        }
    }
    m_table->KeepFirstRows(m_rowBound);
}

void ETSort::Reset()
{
    SECheckRowStackLeft();
    m_hasMoved = false;
    if (m_isFillPending || IsInvalidated() || m_table.IsNull())
    {
        GetOperand()->Reset();
        RetrieveAndSort();
    }
}

void ETSort::Close()
{
    SECheckRowStackLeft();
    m_hasMoved = false;
    m_isFillPending = false;
    // The rows and their swap files go; the next Open reads the child again.
    DropTable();
    GetOperand()->Close();
}

bool ETSort::IsOpen() const
{
    return !m_table.IsNull();
}

IColumn* ETSort::GetColumn(uint16_t in_column)
{
    return m_columns->GetColumn(in_column);
}

IColumns* ETSort::GetColumns()
{
    return m_columns.Get();
}

uint16_t ETSort::GetColumnCount()
{
    return m_columns->GetColumnCount();
}

uint64_t ETSort::GetRowCount()
{
    return (m_table.IsNull() || m_isFillPending) ? ROW_COUNT_UNKNOWN : m_table->GetRowCount();
}

bool ETSort::IsOffsetSupported()
{
    return !m_table.IsNull();
}

bool ETSort::RetrieveData(uint16_t in_column, ETDataRequest& io_request)
{
    if (m_table.IsNull())
    {
        SETHROW_INVALID_OPR_IN("RetrieveData", kSortSourcePath);
    }
    return m_table->RetrieveData(in_column, io_request.GetSqlData(), io_request.GetOffset(),
                                 io_request.GetMaxSize());
}

uint32_t ETSort::GetBookmarkSize()
{
    return sizeof(uint64_t);
}

void ETSort::GetBookmark(uint8_t* out_bookmark)
{
    if (m_table.IsNull())
    {
        SETHROW_INVALID_OPR_IN("GetBookmark", kSortSourcePath);
    }
    const uint64_t row = m_table->GetCurrentRow();
    std::memcpy(out_bookmark, &row, sizeof(row));
}

bool ETSort::GotoBookmark(const uint8_t* in_bookmark)
{
    uint64_t row = 0;
    std::memcpy(&row, in_bookmark, sizeof(row));
    if (m_table.IsNull() || (row > static_cast<uint64_t>(INT32_MAX)))
    {
        return false;
    }
    const bool moved = m_table->Move(DSI_DIR_ABSOLUTE, static_cast<int32_t>(row));
    InvalidateCacheListeners();
    return moved;
}

bool ETSort::DoMove(const ETMoveRequest& in_request)
{
    if (m_isCanceled.load(std::memory_order_relaxed))
    {
        // The statement ends: its sorted rows and swap files go with it.
        DropTable();
        ETCancelCheck::ThrowCanceled();
    }
    if (m_isFillPending)
    {
        RetrieveAndSort();
    }
    if (m_table.IsNull())
    {
        SETHROW_INVALID_OPR_IN("Move", kSortSourcePath);
    }
    if (!m_hasMoved)
    {
        m_hasMoved = true;
        return m_table->Move(DSI_DIR_FIRST, 0);
    }
    return m_table->Move(in_request.m_direction, in_request.m_offset);
}

} // namespace SQLEngine
} // namespace Varav
