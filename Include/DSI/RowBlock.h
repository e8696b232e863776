// One block of the row storage: up to the layout's rows per block, with an index of row
// offsets at its front so that a sort can reorder rows by permuting index entries alone.
// Reads and writes act on single cells of the current row.
#ifndef VARAV_DSI_ROWBLOCK_H
#define VARAV_DSI_ROWBLOCK_H

#include "Support/varav_wstring.h"

#include <cstdint>

namespace Varav
{
namespace Support
{
class SqlData;
}

namespace DSI
{

class RowBlockProperties;

// "SwapInvalidColumnNum" and "SwapInvalidOffset".
extern const Support::varav_wstring SWP_INVALID_COL_NUM;
extern const Support::varav_wstring SWP_INVALID_OFFSET;

class RowBlock
{
public:
    // The buffer of the layout's block size is allocated here (std::bad_alloc when it
    // cannot be); its contents are undefined until rows are appended or read in.
    RowBlock(uint64_t in_blockNumber, const RowBlockProperties* in_properties);
    ~RowBlock();

    void Reset(uint64_t in_blockNumber);

    // Appends an all-NULL row numbered in_rowNumber (every cell's header and fixed value zero;
    // the room of a variable cell past its header may keep older bytes) and makes it current; false
    // when the block is full or the number does not follow the block's last row.
    bool AppendRow(uint64_t in_rowNumber);

    // Makes the row current; false when the block does not hold it.
    bool MoveToRow(uint64_t in_rowNumber);

    // Takes in_byteCount bytes just read into the buffer as the index and rows of block
    // in_blockNumber; false when the count is not an index plus whole rows.
    bool Update(uint64_t in_blockNumber, int64_t in_byteCount);

    // Throws DSIException "SwapInvalidColumnNum" or "SwapInvalidOffset".
    void CheckColumnAndOffset(uint16_t in_column, int64_t in_offset) const;

    // Writes into the current row's cell; a null in_bytes writes NULL. True when a variable
    // cell could not take all the bytes and kept only its capacity.
    bool WriteData(uint16_t in_column, const void* in_bytes, uint32_t in_length, uint32_t in_offset);
    bool WriteData(uint16_t in_column, Support::SqlData* in_data, uint32_t in_offset);

    // Reads the current row's cell into in_data from in_offset, at most in_maxLength bytes
    // (-1 for all); true when more of the value remains.
    bool RetrieveData(uint16_t in_column, Support::SqlData* in_data, int32_t in_offset, int32_t in_maxLength);

    uint64_t GetBlockNumber() const { return m_blockNumber; }
    uint64_t GetRowCount() const { return m_rowCount; }
    uint64_t GetFirstRowNumber() const { return m_firstRowNumber; }
    uint8_t* GetBuffer() { return m_buffer; }
    const RowBlockProperties* GetProperties() const { return m_properties; }
    // A block handed to another store of the same block size takes that store's layout.
    void SetProperties(const RowBlockProperties* in_properties) { m_properties = in_properties; }

    // The current row's bytes.
    uint8_t* GetCurrentRow() { return m_buffer + m_currentRowOffset; }

    // Whether the block's rows are what the swap device holds under its number, so that
    // evicting it writes nothing. Appending, writing a cell and resetting clear it; whoever
    // changes the buffer itself (a sort of its rows) calls MarkChanged.
    bool IsSaved() const { return m_isSaved; }
    void MarkSaved() { m_isSaved = true; }
    void MarkChanged() { m_isSaved = false; }

private:
    RowBlock(const RowBlock&) = delete;
    RowBlock& operator=(const RowBlock&) = delete;

    uint64_t* Index() { return reinterpret_cast<uint64_t*>(m_buffer); }

    uint64_t m_blockNumber;
    uint64_t m_currentRowOffset;
    uint64_t m_rowCount;
    uint64_t m_firstRowNumber;
    uint8_t* m_buffer;
    const RowBlockProperties* m_properties;
    bool m_isSaved;
};

} // namespace DSI
} // namespace Varav

#endif
