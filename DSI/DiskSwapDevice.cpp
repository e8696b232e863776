/*
 * Moves row blocks out to a swap file and back. FlushBlock has EncodeBlock pack a block into a
 * compact record and writes it at the place m_extents holds for that block number; ReadBlock loads
 * the record from there and DecodeBlock rebuilds the block. Both directions share m_record and
 * m_recordLength, so a device can handle just one block at a time. The buffer may be longer than
 * the record, so m_recordLength says how much of it counts. A block has to be flushed before it
 * can be read, and Reset forgets all of them.
 */
#include "DSI/DiskSwapDevice.h"

#include "DSI/DSIException.h"
#include "DSI/RowBlock.h"
#include "DSI/RowBlockProperties.h"
#include "DSI/SwapManager.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"

#include <cstring>
#include <limits>
#include <new>

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

const varav_wstring SWP_EK_SEEK_ERROR("SwapSeekError");
const varav_wstring SWP_EK_READ_ERROR("SwapReadError");
const varav_wstring SWP_EK_WRITE_ERROR("SwapWriteError");

namespace
{

// Offset of the value inside a cell. Byte 0 is the presence flag; a fixed value starts at byte 4,
// a variable one at byte 8, after its 32-bit length in bytes 4 to 7.
const uint64_t FIXED_HEADER = 4;
const uint64_t VARIABLE_HEADER = 8;
// A variable value shorter than this keeps its length in one byte; a longer one writes this
// byte and then its 32-bit length.
const uint8_t LONG_LENGTH_MARK = 0xFF;

// Copies the bytes of a value; the usual widths of fixed values (4 and 8 bytes) are copied
// without a call.
inline void CopyValue(uint8_t* out_target, const uint8_t* in_source, size_t in_length)
{
    switch (in_length)
    {
    case 4:
        std::memcpy(out_target, in_source, 4);
        break;
    case 8:
        std::memcpy(out_target, in_source, 8);
        break;
    default:
        std::memcpy(out_target, in_source, in_length);
        break;
    }
}

} // namespace

DiskSwapDevice::DiskSwapDevice(SwapManager* in_manager, const RowBlockProperties* in_properties)
    : DiskSwapDevice(in_manager, in_properties, varav_wstring(VaravSettingReader::GetSwapFilePath().c_str()))
{
}

DiskSwapDevice::DiskSwapDevice(SwapManager* /*in_manager*/, const RowBlockProperties* in_properties,
                               const varav_wstring& in_directory)
    : m_properties(in_properties), m_swapFile(in_directory), m_end(0),
      m_bytesWritten(0), m_recordLength(0)
{
}

void DiskSwapDevice::SeekTo(uint64_t in_offset)
{
    // A position beyond what a file offset holds cannot be reached.
    if (in_offset > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    {
        throw DSIException(SWP_EK_SEEK_ERROR, -1, -1);
    }
    // The range check above keeps this conversion from turning a huge offset negative.
    const int64_t offset = static_cast<int64_t>(in_offset);
    if (offset != m_swapFile.Seek(offset, IFile::SEEK_BEGINNING))
    {
        throw DSIException(SWP_EK_SEEK_ERROR, -1, -1);
    }
}

// Packs the block as an 8-byte row count, then row by row a flag for each cell, followed by the
// value if present. A null cell takes 1 byte, a 4-byte fixed value 5, a 10-byte variable value 1 +
// 1 + 10 = 12 and a 300-byte one 1 + 1 + 4 + 300 = 306. The order of cells has to match
// DecodeBlock, as nothing in the record names a column.
void DiskSwapDevice::EncodeBlock(RowBlock& in_block)
{
    const std::vector<ColumnProperties>& columns = m_properties->GetColumns();
    const uint64_t rows = in_block.GetRowCount();
    const uint8_t* buffer = in_block.GetBuffer();
    // A cell never takes more in the record than its flag, a long length mark and its room in
    // the row.
    const uint64_t longest = sizeof(rows) + rows * (m_properties->GetRowSize() + 2 * columns.size());
    // The buffer only grows: new room is zero-filled once, not at every block.
    if (m_record.size() < longest)
    {
        m_record.resize(static_cast<size_t>(longest));
    }
    uint8_t* at = m_record.data();
    std::memcpy(at, &rows, sizeof(rows));
    at += sizeof(rows);
    for (uint64_t i = 0; i < rows; ++i)
    {
        // Rows are reached through the index at the start of the buffer, so the record follows the
        // order of the index, not that of storage.
        uint64_t offset = 0;
        std::memcpy(&offset, buffer + i * RowBlockProperties::ROW_INDEX_ENTRY_SIZE, sizeof(offset));
        const uint8_t* row = buffer + offset;
        for (const ColumnProperties& column : columns)
        {
            const uint8_t* cell = row + column.m_offset;
            if (0 == cell[0])
            {
                *at++ = 0;
                continue;
            }
            *at++ = 1;
            if (!column.m_isVariableLength)
            {
                const size_t size = static_cast<size_t>(column.m_size - FIXED_HEADER);
                CopyValue(at, cell + FIXED_HEADER, size);
                at += size;
                continue;
            }
            uint32_t length = 0;
            std::memcpy(&length, cell + 4, sizeof(length));
            // 254 is the longest length kept in one byte; 255 takes the long form because its byte
            // value is the mark.
            if (length < LONG_LENGTH_MARK)
            {
                *at++ = static_cast<uint8_t>(length);
            }
            else
            {
                *at++ = LONG_LENGTH_MARK;
                std::memcpy(at, &length, sizeof(length));
                at += sizeof(length);
            }
            std::memcpy(at, cell + VARIABLE_HEADER, length);
            at += length;
        }
    }
    m_recordLength = static_cast<uint64_t>(at - m_record.data());
}

// Keeps a block at its place while the record fits. A first record of 100 bytes gets room 100; a
// later one of 80 stays there with the room still 100; one of 150 moves to m_end, leaving the old
// place unused.
void DiskSwapDevice::FlushBlock(RowBlock* in_block)
{
    try
    {
        EncodeBlock(*in_block);
    }
    catch (const std::bad_alloc&)
    {
        throw DSIException(SWP_EK_WRITE_ERROR, -1, -1);
    }
    const uint64_t blockNumber = in_block->GetBlockNumber();
    // Keeps index + 1 below from wrapping to 0.
    if (blockNumber >= static_cast<uint64_t>(std::numeric_limits<size_t>::max()))
    {
        throw DSIException(SWP_EK_WRITE_ERROR, -1, -1);
    }
    const size_t index = static_cast<size_t>(blockNumber);
    if (index >= m_extents.size())
    {
        // Room 0 marks a number not flushed yet, which ReadBlock refuses. A written record has at
        // least 8 bytes, so its room is never 0.
        const Extent none = {0, 0, 0};
        m_extents.resize(index + 1, none);
    }
    const uint64_t length = m_recordLength;
    // Changed as a copy and stored only after the write succeeded, so a failed seek or write
    // leaves m_extents and m_end as they were.
    Extent extent = m_extents[index];
    if (extent.m_room < length)
    {
        // The record outgrew its place (or has none yet): it goes to the end of the file.
        extent.m_offset = m_end;
        extent.m_room = length;
    }
    SeekTo(extent.m_offset);
    if (static_cast<int64_t>(length) != m_swapFile.Write(m_record.data(), static_cast<int64_t>(length)))
    {
        throw DSIException(SWP_EK_WRITE_ERROR, -1, -1);
    }
    extent.m_length = length;
    if (extent.m_offset + extent.m_room > m_end)
    {
        m_end = extent.m_offset + extent.m_room;
    }
    m_extents[index] = extent;
    m_bytesWritten += length;
    in_block->MarkSaved();
}

// Returns false at the first thing that does not fit, when io_block may already be partly
// overwritten; ReadBlock turns that into an exception. Rows are laid out afresh: with an index of
// 800 bytes and rows of 100, row 3 starts at 800 + 3 * 100 = 1100.
bool DiskSwapDevice::DecodeBlock(uint64_t in_blockNumber, RowBlock& io_block)
{
    // The swap file is outside data: every length is checked against the record and the cell.
    const std::vector<ColumnProperties>& columns = m_properties->GetColumns();
    const uint64_t rowSize = m_properties->GetRowSize();
    const uint64_t indexSize = m_properties->GetRowIndexSize();
    const uint8_t* at = m_record.data();
    const uint8_t* const end = at + m_recordLength;
    uint64_t rows = 0;
    if (static_cast<uint64_t>(end - at) < sizeof(rows))
    {
        return false;
    }
    std::memcpy(&rows, at, sizeof(rows));
    at += sizeof(rows);
    if ((0 == rows) || (rows > m_properties->GetRowsPerBlock()))
    {
        return false;
    }
    uint8_t* buffer = io_block.GetBuffer();
    for (uint64_t i = 0; i < rows; ++i)
    {
        const uint64_t offset = indexSize + i * rowSize;
        std::memcpy(buffer + i * RowBlockProperties::ROW_INDEX_ENTRY_SIZE, &offset, sizeof(offset));
        uint8_t* row = buffer + offset;
        // A null cell writes nothing below, so its flag has to be cleared here, along with
        // whatever the buffer held before.
        std::memset(row, 0, static_cast<size_t>(rowSize));
        for (const ColumnProperties& column : columns)
        {
            uint8_t* cell = row + column.m_offset;
            if (at >= end)
            {
                return false;
            }
            const uint8_t present = *at++;
            if (0 == present)
            {
                continue;
            }
            if (1 != present)
            {
                return false;
            }
            cell[0] = 1;
            if (!column.m_isVariableLength)
            {
                const uint64_t size = column.m_size - FIXED_HEADER;
                if (static_cast<uint64_t>(end - at) < size)
                {
                    return false;
                }
                CopyValue(cell + FIXED_HEADER, at, static_cast<size_t>(size));
                at += size;
                continue;
            }
            if (at >= end)
            {
                return false;
            }
            uint32_t length = *at++;
            if (LONG_LENGTH_MARK == length)
            {
                if (static_cast<uint64_t>(end - at) < sizeof(length))
                {
                    return false;
                }
                std::memcpy(&length, at, sizeof(length));
                at += sizeof(length);
            }
            // With m_size 58 a value may have at most 58 - 8 = 50 bytes, so the copy stays inside
            // its cell.
            if ((length > column.m_size - VARIABLE_HEADER) || (static_cast<uint64_t>(end - at) < length))
            {
                return false;
            }
            std::memcpy(cell + 4, &length, sizeof(length));
            std::memcpy(cell + VARIABLE_HEADER, at, length);
            at += length;
        }
    }
    // Bytes left over mean the record does not match the columns; Update runs only when there are
    // none.
    return (at == end) && io_block.Update(in_blockNumber, static_cast<int64_t>(indexSize + rows * rowSize));
}

void DiskSwapDevice::ReadBlock(uint64_t in_blockNumber, RowBlock* in_block)
{
    if ((in_blockNumber >= m_extents.size()) || (0 == m_extents[static_cast<size_t>(in_blockNumber)].m_room))
    {
        throw DSIException(SWP_EK_READ_ERROR, -1, -1);
    }
    const Extent& extent = m_extents[static_cast<size_t>(in_blockNumber)];
    try
    {
        if (m_record.size() < extent.m_length)
        {
            m_record.resize(static_cast<size_t>(extent.m_length));
        }
        m_recordLength = extent.m_length;
    }
    catch (const std::bad_alloc&)
    {
        throw DSIException(SWP_EK_READ_ERROR, -1, -1);
    }
    SeekTo(extent.m_offset);
    const int64_t length = static_cast<int64_t>(extent.m_length);
    if ((length != m_swapFile.Read(m_record.data(), length)) || !DecodeBlock(in_blockNumber, *in_block))
    {
        throw DSIException(SWP_EK_READ_ERROR, -1, -1);
    }
    in_block->MarkSaved();
}

// Offsets start over at 0 for the emptied file, while m_bytesWritten keeps its total across
// resets.
void DiskSwapDevice::Reset()
{
    m_swapFile.Clear();
    m_extents.clear();
    m_end = 0;
}

} // namespace DSI
} // namespace Varav
