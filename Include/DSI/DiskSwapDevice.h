// Writes the evicted blocks of one row store into a swap file of its own and reads them back.
// A block is written as its rows hold them, in the order of its row directory: for each cell a
// present flag, then a fixed value's bytes or a variable value's length and bytes, never the
// room a cell keeps for its longest value nor the block's unused rows. Each block number keeps
// the place of its last record, which a longer record of the same block leaves for the file's
// end.
#ifndef VARAV_DSI_DISKSWAPDEVICE_H
#define VARAV_DSI_DISKSWAPDEVICE_H

#include "DSI/ISwapDevice.h"
#include "Support/PlatformAbstraction/SwapFile.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace DSI
{

class RowBlockProperties;
class SwapManager;

// "SwapSeekError", "SwapReadError" and "SwapWriteError".
extern const Support::varav_wstring SWP_EK_SEEK_ERROR;
extern const Support::varav_wstring SWP_EK_READ_ERROR;
extern const Support::varav_wstring SWP_EK_WRITE_ERROR;

class DiskSwapDevice : public ISwapDevice
{
public:
    // Creates the swap file in the "SWAPFILEPATH" directory; the file goes with the device.
    DiskSwapDevice(SwapManager* in_manager, const RowBlockProperties* in_properties);

    // The same in the given directory.
    DiskSwapDevice(SwapManager* in_manager, const RowBlockProperties* in_properties,
                   const Support::varav_wstring& in_directory);

    virtual void FlushBlock(RowBlock* in_block) override;
    virtual void ReadBlock(uint64_t in_blockNumber, RowBlock* in_block) override;
    virtual void Reset() override;

    const Support::varav_wstring& GetFileName() const { return m_swapFile.GetName(); }

    // Bytes written to the file so far, records written again included.
    uint64_t GetBytesWritten() const { return m_bytesWritten; }

private:
    // Where a block's record lies: its offset, the room there and the record's length.
    struct Extent
    {
        uint64_t m_offset;
        uint64_t m_room;
        uint64_t m_length;
    };

    void SeekTo(uint64_t in_offset);
    void EncodeBlock(RowBlock& in_block);
    bool DecodeBlock(uint64_t in_blockNumber, RowBlock& io_block);

    const RowBlockProperties* m_properties;
    Support::SwapFile m_swapFile;
    std::vector<Extent> m_extents;
    uint64_t m_end;
    uint64_t m_bytesWritten;
    // The record being written or read, in the first m_recordLength bytes of the buffer.
    std::vector<uint8_t> m_record;
    uint64_t m_recordLength;
};

} // namespace DSI
} // namespace Varav

#endif
