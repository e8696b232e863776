// The row store of temporary tables, sorts and caches: rows are appended and found again by
// number, kept in row blocks taken from the memory manager. When no new block can be had, the
// swap assistant picks a resident block, the swap device writes it out and the block is
// reused; a block needed again is read back.
#ifndef VARAV_DSI_SWAPMANAGER_H
#define VARAV_DSI_SWAPMANAGER_H

#include "DSI/ISwapAssistant.h"
#include "DSI/ISwapDevice.h"
#include "DSI/RowBlockProperties.h"
#include "Support/AutoPtr.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace DSI
{

class IColumn;
class IColumns;
class RowBlock;

// "SwapInvalidRowNum" and "DSIMemAllocErr".
extern const Support::varav_wstring SWP_EK_INVALID_ROW_NUM;
extern const Support::varav_wstring SWP_EK_MEM_ALLOC_ERROR;

class SwapManager
{
public:
    // Lays out the columns and reserves the minimum number of blocks for this store; throws
    // DSIException "DSIMemAllocErr" when they do not fit. Takes the assistant over.
    SwapManager(uint64_t in_blockSize, const IColumns& in_columns, IColumn* in_extraColumn,
                uint32_t in_maxLongDataSize, uint8_t in_bytesPerChar, uint32_t in_minBlockCount,
                ISwapAssistant* in_assistant);

    // An empty store of the source's layout that holds in_minBlockCount free blocks, from the
    // memory manager or else taken from the source; throws "DSIMemAllocErr" when neither gives
    // them.
    SwapManager(SwapManager& io_source, uint32_t in_minBlockCount);

    ~SwapManager();

    uint64_t GetRowCount() const { return m_rowCount; }
    uint64_t GetBlockCount() const { return m_blockCount; }
    uint64_t GetRowSize() const { return m_layout.GetRowSize(); }
    uint64_t GetRowsPerBlock() const { return m_layout.GetRowsPerBlock(); }
    uint64_t GetColumnOffset(uint32_t in_column) const
    {
        return m_layout.GetColumns().at(in_column).m_offset;
    }
    uint64_t GetResidentBlockCount() const { return m_assistant->GetResidentBlockCount(); }
    const RowBlockProperties& GetLayout() const { return m_layout; }
    uint64_t GetOwnedBlockCount() const { return m_ownedBlocks.size(); }
    uint64_t GetPooledBlockCount() const { return m_pool.size(); }

    // The block positioned on the new, all-NULL row.
    RowBlock* AppendRow();

    // Positions io_block on the row, replacing it with the row's block when it does not hold
    // the row; true when the pointer changed. Throws "SwapInvalidRowNum" beyond the last row.
    bool MoveToRow(RowBlock*& io_block, uint64_t in_rowNumber);

    void MarkFinishAppending();
    void MarkFinishRetrieving(RowBlock* in_block);

    // Empties the store; its blocks are kept in the pool and its swap file is removed.
    void Reset();

    // Gives pooled blocks beyond the minimum back to the memory manager.
    void FreePool();

    bool AllocateToMinimumNumberOfOwnedBlocks();

    // The number of blocks the store keeps at least (owned or pooled); a merge changes it
    // between passes.
    uint32_t GetMinBlockCount() const { return m_minBlockCount; }
    void SetMinBlockCount(uint32_t in_count) { m_minBlockCount = in_count; }

    // Writes every resident block that holds rows; with in_reset, renumbers them in turn.
    void FlushData(bool in_reset);

    // Moves one block of this store into the destination's pool; false when this store has
    // none to spare.
    bool TransferBlock(SwapManager& io_destination);

    bool TransferBlocksUntilDestinationReachesNumber(SwapManager& io_destination, uint64_t in_number);

private:
    SwapManager(const SwapManager&) = delete;
    SwapManager& operator=(const SwapManager&) = delete;

    RowBlock* GetFreeBlock(uint64_t in_blockNumber);
    RowBlock* GetBlock(uint64_t in_blockNumber);
    void AddOwnedBlock(RowBlock* in_block);
    void EnsureSwapDevice();
    void ReleaseAllBlocks();

    Support::AutoPtr<ISwapDevice> m_swapDevice;
    uint64_t m_rowCount;
    uint64_t m_blockCount;
    Support::AutoPtr<ISwapAssistant> m_assistant;
    RowBlock* m_appendBlock;
    RowBlock* m_retrieveBlock;
    RowBlockProperties m_layout;
    std::vector<RowBlock*> m_ownedBlocks;
    std::vector<RowBlock*> m_pool;
    uint32_t m_minBlockCount;
};

} // namespace DSI
} // namespace Varav

#endif
