/*
 * Serves rows held in memory to a cursor, either value by value or in rowsets. Both paths share
 * the position m_next, which runs from 0 (before the first row) to the row count plus one (past
 * the end), so the current row is m_next - 1. MoveToNextRow steps it and RetrieveData reads the
 * current row through Cell, while DoBulkFetch hands over the rows that follow and moves the
 * position past them. Closing the cursor rewinds it.
 */
#include "TestStoreRowsResult.h"

#include "DSI/Client/IBulkProcessor.h"
#include "DSI/Client/IColumn.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/PointerArrayColumnSegment.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <algorithm>
#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{

TestStoreRowsResult::TestStoreRowsResult(AutoPtr<DSI::DSIResultSetColumns> in_columns,
                                         const std::vector<Row>& in_rows)
    : m_columns(std::move(in_columns)), m_rows(in_rows)
{
}

TestStoreRowsResult::~TestStoreRowsResult() {}

DSI::IColumns* TestStoreRowsResult::GetSelectColumns()
{
    return m_columns.Get();
}

bool TestStoreRowsResult::IsBulkFetchSupported(std::set<uint32_t>&)
{
    return true;
}

void TestStoreRowsResult::DoCloseCursor()
{
    m_next = 0;
}

bool TestStoreRowsResult::MoveToNextRow()
{
    // The position stops at one past the last row, so further calls stay false. With three rows
    // the calls leave m_next at 1, 2 and 3 (true), then at 4 (false) from there on.
    if (m_next > m_rows.size())
    {
        return false;
    }
    ++m_next;
    return m_next <= m_rows.size();
}

const std::optional<std::string>& TestStoreRowsResult::Cell(uint16_t in_column) const
{
    // Both ends are refused: before the first move m_next - 1 would wrap around, and past the end
    // it would index beyond the rows.
    if ((0 == m_next) || (m_next > m_rows.size()))
    {
        throw ErrorException(DIAG_INVALID_CURSOR_STATE, 1, varav_wstring("InvalidCursorState"));
    }
    const Row& row = m_rows[m_next - 1];
    if (in_column >= row.size())
    {
        throw ErrorException(DIAG_INVALID_DESC_INDEX, 2, varav_wstring("InvalidColumnNum"),
                             std::vector<varav_wstring>(1, varav_wstring(std::to_string(in_column))));
    }
    return row[in_column];
}

bool TestStoreRowsResult::RetrieveData(uint16_t in_column, SqlData* io_data, int32_t in_offset,
                                       int32_t in_maxSize)
{
    const std::optional<std::string>& cell = Cell(in_column);
    if (!cell)
    {
        io_data->SetNull(true);
        return false;
    }
    io_data->SetNull(false);
    const SqlTypeMetadata* metadata = io_data->GetMetadata();
    // Types of fixed size are copied whole, and the offset and maximum size are ignored. The
    // smaller of the two lengths bounds the copy, so neither the cell nor the buffer is overrun.
    if (!metadata->IsAnyCharacterType() && !metadata->IsBinaryType())
    {
        std::memcpy(io_data->GetBuffer(), cell->data(), std::min<size_t>(cell->size(), io_data->GetLength()));
        return false;
    }
    // Character and binary values can be read in parts, counted in bytes. A negative offset reads
    // from the start, one past the end yields no bytes, and a negative maximum means all that
    // remains. For a 25-byte cell and a maximum of 10, offset 10 copies 10 bytes and returns true
    // (more to come); offset 20 copies 5 and returns false.
    const size_t offset = std::min<size_t>(static_cast<size_t>(std::max(in_offset, 0)), cell->size());
    size_t count = cell->size() - offset;
    if (in_maxSize >= 0)
    {
        count = std::min<size_t>(count, static_cast<size_t>(in_maxSize));
    }
    io_data->SetLength(static_cast<uint32_t>(count));
    if (0 != count)
    {
        std::memcpy(io_data->GetBuffer(), cell->data() + offset, count);
    }
    return offset + count < cell->size();
}

uint32_t TestStoreRowsResult::DoBulkFetch(uint32_t in_rowsetSize,
                                          const std::vector<DSI::IBulkProcessor*>& in_processors)
{
    // The base counts the current row before this call; the rows handed out here follow it.
    const size_t first = m_next;
    // The comparison comes before the subtraction because m_next may be one past the row count,
    // where the unsigned difference would wrap.
    const size_t count = std::min<size_t>(in_rowsetSize, (first < m_rows.size()) ? m_rows.size() - first : 0);
    if (0 == count)
    {
        m_next = m_rows.size() + 1;
        return 0;
    }
    for (DSI::IBulkProcessor* processor : in_processors)
    {
        const uint16_t column = processor->GetColumnIndex();
        std::vector<ColumnSegmentEntry> entries;
        entries.reserve(count);
        for (size_t i = 0; i < count; ++i)
        {
            // Entries point into the strings of m_rows without copying them. An empty text keeps a
            // non-null pointer with length 0, which sets it apart from NULL.
            const std::optional<std::string>& cell = m_rows[first + i].at(column);
            entries.push_back(cell ? ColumnSegmentEntry{cell->data(), static_cast<int32_t>(cell->size())}
                                   : ColumnSegmentEntry{nullptr, COLUMN_SEGMENT_NULL_LENGTH});
        }
        PointerArrayColumnSegment segment;
        segment.kind = COLUMN_SEGMENT_POINTER_ARRAY;
        segment.rowCount = static_cast<uint32_t>(count);
        segment.entries = entries.data();
        // The segment refers to the local entries, so it is valid just for the duration of this
        // call.
        processor->Process(segment);
    }
    // The last row handed out becomes the current one. Rowsets of 2 over three rows return 2, then
    // 1, then 0, leaving m_next at 2, 3 and 4.
    m_next = first + count;
    return static_cast<uint32_t>(count);
}

} // namespace TestStore
} // namespace Varav
