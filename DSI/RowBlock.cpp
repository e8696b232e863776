#include "DSI/RowBlock.h"

#include "DSI/DSIException.h"
#include "DSI/RowBlockProperties.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstring>
#include <limits>
#include <new>

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

const varav_wstring SWP_INVALID_COL_NUM("SwapInvalidColumnNum"); // message key
const varav_wstring SWP_INVALID_OFFSET("SwapInvalidOffset");     // message key

namespace
{

const uint64_t FIXED_HEADER = 4;
const uint64_t VARIABLE_HEADER = 8;
// Rows up to this size are cleared whole when appended, larger ones cell by cell.
const uint64_t WHOLE_ROW_CLEAR_LIMIT = 256;

uint32_t ReadStoredLength(const uint8_t* in_cell)
{
    uint32_t length = 0;
    std::memcpy(&length, in_cell + 4, sizeof(length));
    return length;
}

void WriteStoredLength(uint8_t* in_cell, uint32_t in_length)
{
    std::memcpy(in_cell + 4, &in_length, sizeof(in_length));
}

} // namespace

RowBlock::RowBlock(uint64_t in_blockNumber, const RowBlockProperties* in_properties)
    : m_blockNumber(in_blockNumber), m_currentRowOffset(0), m_rowCount(0), m_firstRowNumber(0),
      m_buffer(nullptr), m_properties(in_properties), m_isSaved(false)
{
    const uint64_t size = in_properties->GetBlockSize();
    // A block that the address space cannot hold (32-bit builds) is out of memory, never a
    // silently shorter buffer.
    if (size > static_cast<uint64_t>(std::numeric_limits<size_t>::max()))
    {
        throw std::bad_alloc();
    }
    m_buffer = new uint8_t[static_cast<size_t>(size)];
}

RowBlock::~RowBlock()
{
    delete[] m_buffer;
}

void RowBlock::Reset(uint64_t in_blockNumber)
{
    m_blockNumber = in_blockNumber;
    m_rowCount = 0;
    m_firstRowNumber = 0;
    m_currentRowOffset = 0;
    m_isSaved = false;
}

bool RowBlock::AppendRow(uint64_t in_rowNumber)
{
    if (0 < m_rowCount)
    {
        if ((in_rowNumber != m_firstRowNumber + m_rowCount) ||
            (m_rowCount >= m_properties->GetRowsPerBlock()))
        {
            return false;
        }
    }
    else
    {
        m_firstRowNumber = in_rowNumber;
    }
    m_isSaved = false;
    const uint64_t offset = m_properties->GetRowIndexSize() + m_rowCount * m_properties->GetRowSize();
    m_currentRowOffset = offset;
    std::memcpy(m_buffer + m_rowCount * RowBlockProperties::ROW_INDEX_ENTRY_SIZE, &offset, sizeof(offset));
    uint8_t* row = m_buffer + offset;
    const uint64_t rowSize = m_properties->GetRowSize();
    if (rowSize <= WHOLE_ROW_CLEAR_LIMIT)
    {
        std::memset(row, 0, static_cast<size_t>(rowSize));
    }
    else
    {
        // A variable cell keeps room for its longest value, most of which a value seldom
        // fills: only its header needs clearing, as a fixed cell's value does.
        for (const ColumnProperties& column : m_properties->GetColumns())
        {
            const uint64_t clear = column.m_isVariableLength ? VARIABLE_HEADER : column.m_size;
            std::memset(row + column.m_offset, 0, static_cast<size_t>(clear));
        }
    }
    ++m_rowCount;
    return true;
}

bool RowBlock::MoveToRow(uint64_t in_rowNumber)
{
    if ((in_rowNumber < m_firstRowNumber) || (in_rowNumber - m_firstRowNumber >= m_rowCount))
    {
        return false;
    }
    const uint64_t entry = in_rowNumber - m_firstRowNumber;
    uint64_t offset = 0;
    std::memcpy(&offset, m_buffer + entry * RowBlockProperties::ROW_INDEX_ENTRY_SIZE, sizeof(offset));
    m_currentRowOffset = offset;
    return true;
}

bool RowBlock::Update(uint64_t in_blockNumber, int64_t in_byteCount)
{
    const uint64_t indexSize = m_properties->GetRowIndexSize();
    if ((in_byteCount <= 0) || (static_cast<uint64_t>(in_byteCount) <= indexSize))
    {
        return false;
    }
    const uint64_t rowBytes = static_cast<uint64_t>(in_byteCount) - indexSize;
    const uint64_t rows = rowBytes / m_properties->GetRowSize();
    if ((0 != rowBytes % m_properties->GetRowSize()) || (rows > m_properties->GetRowsPerBlock()))
    {
        return false;
    }
    // A swap file is outside data: every index entry read back must point at a whole row of
    // this block, or reads through it would leave the buffer.
    for (uint64_t i = 0; i < rows; ++i)
    {
        uint64_t offset = 0;
        std::memcpy(&offset, m_buffer + i * RowBlockProperties::ROW_INDEX_ENTRY_SIZE, sizeof(offset));
        if ((offset < indexSize) || (offset - indexSize > (rows - 1) * m_properties->GetRowSize()) ||
            (0 != (offset - indexSize) % m_properties->GetRowSize()))
        {
            return false;
        }
    }
    m_rowCount = rows;
    m_isSaved = false;
    m_blockNumber = in_blockNumber;
    m_firstRowNumber = in_blockNumber * m_properties->GetRowsPerBlock();
    m_currentRowOffset = indexSize;
    return true;
}

void RowBlock::CheckColumnAndOffset(uint16_t in_column, int64_t in_offset) const
{
    const std::vector<ColumnProperties>& columns = m_properties->GetColumns();
    if (in_column >= columns.size())
    {
        throw DSIException(SWP_INVALID_COL_NUM, -1, -1);
    }
    if ((in_offset < 0) || (static_cast<uint64_t>(in_offset) >= columns[in_column].m_size))
    {
        throw DSIException(SWP_INVALID_OFFSET, -1, -1);
    }
}

bool RowBlock::WriteData(uint16_t in_column, const void* in_bytes, uint32_t in_length, uint32_t in_offset)
{
    CheckColumnAndOffset(in_column, in_offset);
    const ColumnProperties& column = m_properties->GetColumns()[in_column];
    // A write past the capacity of a variable cell would copy a negative length.
    if (column.m_isVariableLength && (in_offset > column.m_size - VARIABLE_HEADER))
    {
        throw DSIException(SWP_INVALID_OFFSET, -1, -1);
    }
    uint8_t* cell = GetCurrentRow() + column.m_offset;
    m_isSaved = false;
    if (nullptr == in_bytes)
    {
        cell[0] = 0;
        return false;
    }
    cell[0] = 1;
    if (!column.m_isVariableLength)
    {
        // Never more than the cell holds, whatever length the caller claims.
        const uint64_t capacity = column.m_size - FIXED_HEADER;
        const uint64_t length = (in_length < capacity) ? in_length : capacity;
        std::memcpy(cell + FIXED_HEADER, in_bytes, static_cast<size_t>(length));
        return false;
    }
    const uint64_t capacity = column.m_size - VARIABLE_HEADER;
    const uint64_t end = static_cast<uint64_t>(in_offset) + in_length;
    if (end <= capacity)
    {
        WriteStoredLength(cell, static_cast<uint32_t>(end));
        std::memcpy(cell + VARIABLE_HEADER + in_offset, in_bytes, in_length);
        return false;
    }
    WriteStoredLength(cell, static_cast<uint32_t>(capacity));
    std::memcpy(cell + VARIABLE_HEADER + in_offset, in_bytes, static_cast<size_t>(capacity - in_offset));
    return true;
}

bool RowBlock::WriteData(uint16_t in_column, SqlData* in_data, uint32_t in_offset)
{
    if (in_data->IsNull())
    {
        return WriteData(in_column, nullptr, 0, in_offset);
    }
    return WriteData(in_column, in_data->GetBuffer(), in_data->GetLength(), in_offset);
}

bool RowBlock::RetrieveData(uint16_t in_column, SqlData* in_data, int32_t in_offset, int32_t in_maxLength)
{
    CheckColumnAndOffset(in_column, in_offset);
    const ColumnProperties& column = m_properties->GetColumns()[in_column];
    const uint8_t* cell = GetCurrentRow() + column.m_offset;
    if (0 == cell[0])
    {
        in_data->SetNull(true);
        return false;
    }
    if (!column.m_isVariableLength)
    {
        // A fixed value holder is exactly its value's size; a cell may be larger (GUID, TIME),
        // and copying the whole cell would run past the holder.
        const uint64_t capacity = column.m_size - FIXED_HEADER;
        const uint64_t length = (in_data->GetLength() < capacity) ? in_data->GetLength() : capacity;
        std::memcpy(in_data->GetBuffer(), cell + FIXED_HEADER, static_cast<size_t>(length));
        return false;
    }
    const uint32_t stored = ReadStoredLength(cell);
    const uint32_t offset = static_cast<uint32_t>(in_offset);
    if (stored < offset)
    {
        throw DSIException(SWP_INVALID_OFFSET, -1, -1);
    }
    const uint32_t remaining = stored - offset;
    uint32_t length = remaining;
    bool more = false;
    // Any negative maximum means the whole remainder, as -1 does.
    if ((0 <= in_maxLength) && (static_cast<uint32_t>(in_maxLength) < remaining))
    {
        length = static_cast<uint32_t>(in_maxLength);
        more = true;
    }
    in_data->SetLength(length);
    if (0 < length)
    {
        std::memcpy(in_data->GetBuffer(), cell + VARIABLE_HEADER + offset, length);
    }
    return more;
}

} // namespace DSI
} // namespace Varav
