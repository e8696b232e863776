/*
 * Gives cursor access to rows kept in a SwapManager. Callers append or move to make a row current,
 * then read or write its cells through m_currentBlock; a null block means there is no current row.
 * Every move goes through MoveToRow, which lets the swap manager replace that block as data is
 * spilled and reloaded. Long columns flagged in m_info keep only a prefix in the row, and a
 * bookmark stored in the row leads to the whole value in the long data cache.
 */
#include "DSI/TemporaryTable.h"

#include "DSI/Client/IColumns.h"
#include "DSI/DSIException.h"
#include "DSI/DSIExceptionUtilities.h"
#include "DSI/LongDataCacheTable.h"
#include "DSI/RowBlock.h"
#include "DSI/SwapManager.h"
#include "DSI/TemporaryTableInfo.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

namespace
{

const varav_wstring TT_EK_TRAVERSE_DIR_NOT_SUPPORTED("TempTableTraverseDirNotSupported");
const varav_wstring TT_EK_CANNOT_ACCESS_DATA("CannotAccessDataWithCursor");
const varav_wstring TT_EK_VALUE_TOO_LONG("SwapValueTooLong");

[[noreturn]] void ThrowDirectionNotSupported()
{
    throw DSIException(TT_EK_TRAVERSE_DIR_NOT_SUPPORTED, -1, -1);
}

} // namespace

// in_info must not be null: the swap manager is built from its columns.
TemporaryTable::TemporaryTable(AutoPtr<TemporaryTableInfo> in_info, uint32_t in_maxLongDataSize,
                               uint8_t in_bytesPerChar, uint32_t in_blockSize, uint32_t in_minBlockCount,
                               ISwapAssistant* in_assistant)
    : m_info(std::move(in_info)), m_currentBlock(nullptr), m_currentRow(0), m_blockRow(0)
{
    m_swapManager = new SwapManager(in_blockSize, *m_info->m_columns, m_info->m_extraColumn.Get(),
                                    in_maxLongDataSize, in_bytesPerChar, in_minBlockCount, in_assistant);
}

TemporaryTable::~TemporaryTable()
{
    // The store was built on the columns held by m_info, so it goes first.
    m_swapManager.Clear();
    m_info.Clear();
}

uint32_t TemporaryTable::BulkFetch(uint32_t, const std::vector<IBulkProcessor*>&)
{
    DSIExceptionUtilities::DSIThrowFunctionNotSupportedException();
}

// Discards the rows as well as the position. The block pointer is dropped before the store
// recycles its blocks, and Reset must precede FreePool, because only pooled blocks can be freed.
void TemporaryTable::CloseCursor()
{
    m_currentBlock = nullptr;
    m_currentRow = 0;
    m_blockRow = 0;
    m_swapManager->Reset();
    m_swapManager->FreePool();
}

uint64_t TemporaryTable::GetRowCount()
{
    return m_swapManager->GetRowCount();
}

IColumns* TemporaryTable::GetSelectColumns()
{
    return m_info->m_columns;
}

void TemporaryTable::MoveToRow(uint64_t in_row)
{
    // Throws for a row past the end, before m_currentRow or m_blockRow is touched.
    m_swapManager->MoveToRow(m_currentBlock, in_row);
    m_currentRow = in_row;
    m_blockRow = in_row;
}

bool TemporaryTable::MoveFirst()
{
    m_currentRow = 0;
    if (0 == m_swapManager->GetRowCount())
    {
        m_currentBlock = nullptr;
        return false;
    }
    MoveToRow(0);
    return true;
}

bool TemporaryTable::MoveLast()
{
    const uint64_t rows = m_swapManager->GetRowCount();
    m_currentRow = rows - 1;
    if (0 == rows)
    {
        m_currentBlock = nullptr;
        return false;
    }
    MoveToRow(rows - 1);
    return true;
}

// Steps row by row, so a move that runs out of rows stops on the last one. With no current row the
// first step lands on row 0: on a two-row table MoveNext(3) visits rows 0 and 1, then returns
// false with the cursor on row 1. A count of 0 returns true without moving.
bool TemporaryTable::MoveNext(int32_t in_count)
{
    if (in_count < 0)
    {
        ThrowDirectionNotSupported();
    }
    for (int32_t step = 0; step < in_count; ++step)
    {
        if (nullptr == m_currentBlock)
        {
            if (0 == m_swapManager->GetRowCount())
            {
                return false;
            }
            MoveToRow(0);
        }
        else
        {
            if (m_currentRow + 1 >= m_swapManager->GetRowCount())
            {
                return false;
            }
            MoveToRow(m_currentRow + 1);
        }
    }
    return true;
}

bool TemporaryTable::MovePrior(int32_t in_count)
{
    if (in_count < 0)
    {
        ThrowDirectionNotSupported();
    }
    for (int32_t step = 0; step < in_count; ++step)
    {
        // Row 0 is the lower limit: the cursor stays there and the move reports false.
        if ((nullptr == m_currentBlock) || (0 == m_currentRow))
        {
            return false;
        }
        MoveToRow(m_currentRow - 1);
    }
    return true;
}

bool TemporaryTable::MoveAbsolute(uint64_t in_row)
{
    if (in_row < m_swapManager->GetRowCount())
    {
        MoveToRow(in_row);
        return true;
    }
    MoveLast();
    MoveNext(1);
    return false;
}

bool TemporaryTable::Move(DSIDirection in_direction, int32_t in_offset)
{
    switch (in_direction)
    {
    case DSI_DIR_FIRST:
        return MoveFirst();
    case DSI_DIR_LAST:
        return MoveLast();
    case DSI_DIR_NEXT:
        return MoveNext(1);
    case DSI_DIR_PRIOR:
        return MovePrior(1);
    case DSI_DIR_ABSOLUTE:
        // Absolute offsets count from 0, so 0 is the first row; counting back from the end is not
        // supported.
        if (in_offset < 0)
        {
            ThrowDirectionNotSupported();
        }
        return MoveAbsolute(static_cast<uint64_t>(in_offset));
    case DSI_DIR_RELATIVE:
        // An offset of 0 ends up as MoveNext(0), which succeeds and leaves the cursor alone.
        if (0 <= in_offset)
        {
            return MoveNext(in_offset);
        }
        if (INT32_MIN == in_offset)
        {
            // Its magnitude does not fit a signed 32-bit count.
            return MovePrior(INT32_MAX) && MovePrior(1);
        }
        return MovePrior(-in_offset);
    default:
        ThrowDirectionNotSupported();
    }
}

void TemporaryTable::AppendRow(bool in_makeCurrent)
{
    RowBlock* block = m_swapManager->AppendRow();
    if (in_makeCurrent)
    {
        m_currentBlock = block;
        m_currentRow = m_swapManager->GetRowCount();
        m_blockRow = m_currentRow - 1;
    }
    else if (nullptr != m_currentBlock)
    {
        // Appending moves the last block onto the new row and may have reused the cursor's
        // block for another one; put the cursor back where it was.
        m_swapManager->MoveToRow(m_currentBlock, m_blockRow);
    }
    // The cache table gets a row for each row here, so the two advance together.
    if (!m_info->m_longDataSource.IsNull())
    {
        m_info->m_longDataSource->AppendRow(in_makeCurrent);
    }
}

// Guards cell access: the block is null before the first move, after CloseCursor and after
// MoveFirst or MoveLast on an empty table.
RowBlock* TemporaryTable::CurrentBlockOrThrow()
{
    if (nullptr == m_currentBlock)
    {
        throw DSIException(TT_EK_CANNOT_ACCESS_DATA, -1, -1);
    }
    return m_currentBlock;
}

void TemporaryTable::CheckColumn(uint16_t in_column)
{
    if (in_column >= m_info->m_columns->GetColumnCount())
    {
        DSIExceptionUtilities::DSIThrowInvalidArgumentException("in_column", __FILE__, __LINE__);
    }
}

bool TemporaryTable::IsPartlyKept(uint16_t in_column)
{
    // A column beyond the end of the flag list counts as kept whole, so the list may be shorter
    // than the column count.
    return (in_column < m_info->m_longDataFlags.size()) && (0 != m_info->m_longDataFlags[in_column]);
}

// Ordinary columns are read straight from the row. For a flagged long column the row's prefix is
// tried first, and the bookmark is followed only if that does not settle the request.
bool TemporaryTable::RetrieveData(uint16_t in_column, SqlData* io_data, int32_t in_offset, int32_t in_maxSize)
{
    RowBlock* block = CurrentBlockOrThrow();
    CheckColumn(in_column);
    if (!IsPartlyKept(in_column))
    {
        return block->RetrieveData(in_column, io_data, in_offset, in_maxSize);
    }

    // The sign is tested before the cast, since a negative offset would turn into a huge unsigned
    // one.
    if ((0 <= in_offset) && (static_cast<uint32_t>(in_offset) < s_maxCachedLOBSize))
    {
        if (block->RetrieveData(in_column, io_data, in_offset, in_maxSize))
        {
            return true;
        }
        // A NULL is fully described by the row, so no cache look-up is needed.
        if (io_data->IsNull())
        {
            return false;
        }
    }

    SqlData* bookmark = m_info->m_bookmarkValue.Get();
    if (nullptr == bookmark)
    {
        io_data->SetNull(true);
        return false;
    }
    // The bookmark holder is shared by all reads, so a NULL left from an earlier row has to be
    // cleared.
    bookmark->SetNull(false);
    block->RetrieveData(m_info->m_bookmarkColumn, bookmark, 0, m_info->m_bookmarkSize);
    if (m_info->m_longDataSource.IsNull())
    {
        return RetrieveDataFromSource(in_column, io_data, in_offset, in_maxSize);
    }
    // The cache has its own position, so it must be moved to this row's bookmark before reading.
    m_info->m_longDataSource->GotoBookmark(static_cast<const uint8_t*>(bookmark->GetBuffer()));
    return m_info->m_longDataSource->RetrieveData(in_column, io_data, in_offset, in_maxSize);
}

// Writes a value, or a piece of it at in_offset, into the current row. A successful write returns
// false, and a value too long for an ordinary column throws.
bool TemporaryTable::WriteData(uint16_t in_column, SqlData* in_data, uint32_t in_offset)
{
    RowBlock* block = CurrentBlockOrThrow();
    CheckColumn(in_column);
    // A NULL takes the ordinary path even in a long column, which is what lets RetrieveData answer
    // it from the row alone.
    if (!IsPartlyKept(in_column) || in_data->IsNull())
    {
        // A cell has room for its column's size (in characters of the longest sequence of the
        // encoding): a longer value is refused rather than kept cut.
        if (block->WriteData(in_column, in_data, in_offset))
        {
            throw DSIException(DIAG_STR_RIGHT_TRUNC_ERR, TT_EK_VALUE_TOO_LONG, -1, -1);
        }
        return false;
    }
    // Pieces starting at or beyond the limit lie outside the prefix. Within it the truncation
    // result is ignored, because a cut value is expected there.
    if (in_offset < s_maxCachedLOBSize)
    {
        // The row keeps a prefix; the whole value goes to the cache.
        block->WriteData(in_column, in_data, in_offset);
    }
    WriteDataToCacheFromSource(in_column, in_column, in_data, in_offset);
    return false;
}

bool TemporaryTable::RetrieveDataFromSource(uint16_t, SqlData*, int32_t, int32_t)
{
    return false;
}

void TemporaryTable::WriteDataToCacheFromSource(uint16_t, uint16_t, SqlData*, uint32_t) {}

} // namespace DSI
} // namespace Varav
