/*
 * Stores rows in fixed-size blocks and spills blocks to a swap device when memory runs short. Rows
 * and blocks are numbered from 0, and a row's block is its number divided by the rows per block.
 * Blocks in use sit in m_ownedBlocks and spare ones in m_pool, while the assistant tracks which
 * are resident and picks the one to evict. Appending and reading both go through GetFreeBlock,
 * which may evict any block, so a RowBlock pointer kept from an earlier call may since hold other
 * rows.
 */
#include "DSI/SwapManager.h"

#include "DSI/DSIException.h"
#include "DSI/IResidentBlockIterator.h"
#include "DSI/MemoryManager.h"
#include "DSI/RowBlock.h"
#include "DSI/SwapDeviceFactory.h"

#include <algorithm>
#include <new>

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

const varav_wstring SWP_EK_INVALID_ROW_NUM("SwapInvalidRowNum");
const varav_wstring SWP_EK_MEM_ALLOC_ERROR("DSIMemAllocErr");

namespace
{

[[noreturn]] void ThrowMemAlloc()
{
    throw DSIException(SWP_EK_MEM_ALLOC_ERROR, -1, -1);
}

} // namespace

// Only a reservation is made here; the blocks themselves are allocated when GetFreeBlock or
// AllocateToMinimumNumberOfOwnedBlocks first needs them.
SwapManager::SwapManager(uint64_t in_blockSize, const IColumns& in_columns, IColumn* in_extraColumn,
                         uint32_t in_maxLongDataSize, uint8_t in_bytesPerChar, uint32_t in_minBlockCount,
                         ISwapAssistant* in_assistant)
    : m_rowCount(0), m_blockCount(0), m_assistant(in_assistant), m_appendBlock(nullptr),
      m_retrieveBlock(nullptr),
      m_layout(in_columns, in_extraColumn, in_maxLongDataSize, in_bytesPerChar, in_blockSize),
      m_minBlockCount(in_minBlockCount)
{
    MemoryManager::GetInstance()->ReserveBlocks(this, m_minBlockCount, m_layout);
}

// Builds an empty store with the same layout and a cloned assistant; no rows are copied. The
// minimum blocks come from the memory manager if it can supply them, otherwise they are taken from
// io_source, which may have to spill rows to give them up.
SwapManager::SwapManager(SwapManager& io_source, uint32_t in_minBlockCount)
    : m_rowCount(0), m_blockCount(0), m_assistant(io_source.m_assistant->Clone()), m_appendBlock(nullptr),
      m_retrieveBlock(nullptr), m_layout(io_source.m_layout), m_minBlockCount(in_minBlockCount)
{
    if (0 == m_minBlockCount)
    {
        return;
    }
    if (MemoryManager::GetInstance()->AllocateBlocks(m_minBlockCount, m_layout, m_pool, nullptr))
    {
        return;
    }
    if (!io_source.TransferBlocksUntilDestinationReachesNumber(*this, m_minBlockCount))
    {
        // The destructor does not run for an object that failed to construct.
        ReleaseAllBlocks();
        ThrowMemAlloc();
    }
}

SwapManager::~SwapManager()
{
    ReleaseAllBlocks();
    MemoryManager::GetInstance()->ReleaseReservedBlocks(this);
}

// Covers both lists because a block is in exactly one of them. The append and retrieve pointers
// refer to owned blocks, so they are cleared too.
void SwapManager::ReleaseAllBlocks()
{
    MemoryManager* manager = MemoryManager::GetInstance();
    for (RowBlock* block : m_ownedBlocks)
    {
        manager->ReleaseBlock(block);
    }
    for (RowBlock* block : m_pool)
    {
        manager->ReleaseBlock(block);
    }
    m_ownedBlocks.clear();
    m_pool.clear();
    m_appendBlock = nullptr;
    m_retrieveBlock = nullptr;
}

// Takes charge of the block even on failure: if the list cannot grow, the block goes back to the
// memory manager instead of leaking.
void SwapManager::AddOwnedBlock(RowBlock* in_block)
{
    try
    {
        m_ownedBlocks.push_back(in_block);
    }
    catch (const std::bad_alloc&)
    {
        MemoryManager::GetInstance()->ReleaseBlock(in_block);
        ThrowMemAlloc();
    }
}

void SwapManager::EnsureSwapDevice()
{
    // An empty result is not remembered, so under the memory-only strategy each call asks the
    // factory again and callers must still test m_swapDevice.
    if (m_swapDevice.IsNull())
    {
        m_swapDevice = SwapDeviceFactory::CreateSwapDevice(this, &m_layout);
    }
}

// Tries the cheapest source first: a pooled block, then a new allocation, then eviction of a
// resident block. The result is owned and reset to in_blockNumber but not yet known to the
// assistant; the caller registers it with AddBlock once it has rows. Throws when no source can
// deliver.
RowBlock* SwapManager::GetFreeBlock(uint64_t in_blockNumber)
{
    MemoryManager* manager = MemoryManager::GetInstance();
    // The first request fetches the whole minimum at once, passing this store so that its
    // reservation can be matched. If the pool is still empty afterwards, the steps below try a
    // single block.
    if (m_ownedBlocks.empty() && m_pool.empty() && (0 < m_minBlockCount))
    {
        manager->AllocateBlocks(m_minBlockCount, m_layout, m_pool, this);
    }

    if (!m_pool.empty())
    {
        RowBlock* block = m_pool.back();
        m_pool.pop_back();
        block->Reset(in_blockNumber);
        AddOwnedBlock(block);
        return block;
    }

    if (m_assistant->CanAllocNewBlock(m_layout))
    {
        RowBlock* block = manager->AllocateBlock(in_blockNumber, m_layout);
        if (nullptr != block)
        {
            AddOwnedBlock(block);
            return block;
        }
    }

    // With no owned block there is nothing to evict, whatever the swap setting.
    if (m_ownedBlocks.empty() || !manager->CanSwap())
    {
        ThrowMemAlloc();
    }

    EnsureSwapDevice();
    RowBlock* victim = m_assistant->ReleaseBlock(in_blockNumber);
    if (m_swapDevice.IsNull() || (nullptr == victim))
    {
        ThrowMemAlloc();
    }
    // The block about to be reused must not stay the block an append or a read goes on with.
    if (victim == m_appendBlock)
    {
        m_appendBlock = nullptr;
    }
    if (victim == m_retrieveBlock)
    {
        m_retrieveBlock = nullptr;
    }
    try
    {
        // A block read back and not changed since is on the device already.
        if (!victim->IsSaved())
        {
            m_swapDevice->FlushBlock(victim);
        }
    }
    catch (...)
    {
        // Still holding its rows, so it stays resident; nothing was lost.
        m_assistant->AddBlock(victim);
        throw;
    }
    // Resetting has to wait until the flush has succeeded, as the rows are still needed before
    // that. The victim never left m_ownedBlocks, so it is not added again.
    victim->Reset(in_blockNumber);
    return victim;
}

RowBlock* SwapManager::GetBlock(uint64_t in_blockNumber)
{
    RowBlock* block = m_assistant->GetResidentBlock(in_blockNumber);
    if (nullptr != block)
    {
        return block;
    }
    // A block that is not resident can only have been written out.
    EnsureSwapDevice();
    if (m_swapDevice.IsNull())
    {
        throw DSIException(SWP_EK_INVALID_ROW_NUM, -1, -1);
    }
    // This may evict another block to make room, including the one an append was using;
    // GetFreeBlock clears the matching pointer.
    block = GetFreeBlock(in_blockNumber);
    try
    {
        m_swapDevice->ReadBlock(in_blockNumber, block);
    }
    catch (...)
    {
        // Keep the block, empty, in the pool instead of among the owned ones that nobody
        // will find again.
        std::vector<RowBlock*>::iterator it = std::find(m_ownedBlocks.begin(), m_ownedBlocks.end(), block);
        if (m_ownedBlocks.end() != it)
        {
            m_ownedBlocks.erase(it);
        }
        block->Reset(0);
        m_pool.push_back(block);
        throw;
    }
    // Registered only after a successful read, so the assistant never offers a block whose rows
    // failed to load.
    m_assistant->AddBlock(block);
    return block;
}

// Adds one row at the end and returns the block holding it. A read in progress is ended first, so
// the store is either appending or retrieving, not both.
RowBlock* SwapManager::AppendRow()
{
    if (nullptr != m_retrieveBlock)
    {
        m_assistant->OnFinishRetrieving(m_retrieveBlock);
        m_retrieveBlock = nullptr;
    }

    const uint64_t rowsPerBlock = m_layout.GetRowsPerBlock();
    // The row count is also the number of the new row. With 100 rows per block, rows 0, 100 and
    // 200 each start a block.
    if (0 == m_rowCount % rowsPerBlock)
    {
        if (nullptr != m_appendBlock)
        {
            m_assistant->OnFinishAppending(m_appendBlock);
            m_appendBlock = nullptr;
        }
        // Blocks count from 0, so m_blockCount is the next free number. Both counters change only
        // after this call, so a failed allocation leaves them as they were.
        RowBlock* block = GetFreeBlock(m_blockCount);
        block->AppendRow(m_rowCount);
        ++m_rowCount;
        ++m_blockCount;
        m_appendBlock = block;
        m_assistant->AddBlock(block);
        return m_appendBlock;
    }

    if (nullptr == m_appendBlock)
    {
        // The append block is unset after a read or an eviction, so the last block is fetched
        // again. With 100 rows per block and 250 rows, (250 - 1) / 100 gives block 2, which also
        // takes row 250.
        m_appendBlock = GetBlock((m_rowCount - 1) / rowsPerBlock);
    }
    if (!m_appendBlock->AppendRow(m_rowCount))
    {
        throw DSIException(SWP_EK_INVALID_ROW_NUM, -1, -1);
    }
    ++m_rowCount;
    return m_appendBlock;
}

// Positions a reader on a row, updating io_block if the row lies elsewhere. Returns true when a
// block had to be looked up, and false when the caller's block already served.
bool SwapManager::MoveToRow(RowBlock*& io_block, uint64_t in_rowNumber)
{
    if (in_rowNumber >= m_rowCount)
    {
        throw DSIException(SWP_EK_INVALID_ROW_NUM, -1, -1);
    }
    if (nullptr != m_appendBlock)
    {
        m_assistant->OnFinishAppending(m_appendBlock);
        m_appendBlock = nullptr;
    }
    // The block itself decides whether it holds the row, since it may have been reused for another
    // block number since the caller got it.
    if ((nullptr != io_block) && io_block->MoveToRow(in_rowNumber))
    {
        m_retrieveBlock = io_block;
        return false;
    }
    if (nullptr != io_block)
    {
        m_assistant->OnFinishRetrieving(io_block);
    }
    RowBlock* block = GetBlock(in_rowNumber / m_layout.GetRowsPerBlock());
    block->MoveToRow(in_rowNumber);
    io_block = block;
    m_retrieveBlock = block;
    return true;
}

void SwapManager::MarkFinishAppending()
{
    if (nullptr != m_appendBlock)
    {
        m_assistant->OnFinishAppending(m_appendBlock);
        m_appendBlock = nullptr;
    }
}

// A block other than the tracked one is just reported to the assistant. Null, or the tracked
// block, ends the current retrieval.
void SwapManager::MarkFinishRetrieving(RowBlock* in_block)
{
    if ((nullptr != in_block) && (in_block != m_retrieveBlock))
    {
        m_assistant->OnFinishRetrieving(in_block);
        return;
    }
    if (nullptr != m_retrieveBlock)
    {
        m_assistant->OnFinishRetrieving(m_retrieveBlock);
        m_retrieveBlock = nullptr;
    }
}

// Empties the store but keeps its memory: owned blocks move to the pool for later rows. Call
// FreePool afterwards to return the surplus.
void SwapManager::Reset()
{
    // The swap file goes with the rows it held; a later spill makes a new one.
    m_swapDevice.Clear();
    m_rowCount = 0;
    m_blockCount = 0;
    MarkFinishAppending();
    MarkFinishRetrieving(nullptr);
    m_assistant->Reset();
    // Reserving first means the loop cannot fail halfway and leave a block in both lists, to be
    // released twice.
    m_pool.reserve(m_pool.size() + m_ownedBlocks.size());
    for (RowBlock* block : m_ownedBlocks)
    {
        block->Reset(0);
        m_pool.push_back(block);
    }
    m_ownedBlocks.clear();
}

void SwapManager::FreePool()
{
    MemoryManager* manager = MemoryManager::GetInstance();
    // Only pooled blocks are given back. With a minimum of 4, no owned blocks and 10 pooled, 6 are
    // released; with 5 owned, the whole pool goes.
    while (!m_pool.empty() && (m_ownedBlocks.size() + m_pool.size() > m_minBlockCount))
    {
        manager->ReleaseBlock(m_pool.back());
        m_pool.pop_back();
    }
}

// Tops up the pool until owned and pooled blocks together reach the minimum. On false, the blocks
// gained so far stay in the pool.
bool SwapManager::AllocateToMinimumNumberOfOwnedBlocks()
{
    try
    {
        // Room is made before allocating, so that adding a new block to the pool cannot throw and
        // lose it.
        m_pool.reserve(m_pool.size() + m_minBlockCount);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    MemoryManager* manager = MemoryManager::GetInstance();
    if (m_ownedBlocks.empty() && m_pool.empty() && (0 < m_minBlockCount))
    {
        manager->AllocateBlocks(m_minBlockCount, m_layout, m_pool, this);
    }
    while (m_ownedBlocks.size() + m_pool.size() < m_minBlockCount)
    {
        if (!m_assistant->CanAllocNewBlock(m_layout))
        {
            return false;
        }
        RowBlock* block = manager->AllocateBlock(0, m_layout);
        if (nullptr == block)
        {
            return false;
        }
        m_pool.push_back(block);
    }
    return true;
}

void SwapManager::FlushData(bool in_reset)
{
    EnsureSwapDevice();
    // Without a device (the memory-only strategy) every block stays in memory: nothing to do.
    if (m_swapDevice.IsNull())
    {
        return;
    }
    AutoPtr<IResidentBlockIterator> blocks = m_assistant->GetResidentBlocks();
    uint64_t counter = 0;
    while (blocks->HasMore())
    {
        RowBlock* block = blocks->Next();
        // Empty blocks have nothing to write, and saved ones would only be written twice.
        if ((0 < block->GetRowCount()) && !block->IsSaved())
        {
            m_swapDevice->FlushBlock(block);
            if (in_reset)
            {
                block->Reset(counter);
            }
        }
        ++counter;
    }
}

// Hands one block to another store, preferring a spare one and otherwise spilling a resident one.
// Returns false if this would take the store below its minimum: with a minimum of 3, 2 owned and 1
// pooled block give nothing.
bool SwapManager::TransferBlock(SwapManager& io_destination)
{
    if (m_ownedBlocks.size() + m_pool.size() <= m_minBlockCount)
    {
        return false;
    }
    try
    {
        // Done before the block is detached, so the final push_back cannot fail while neither
        // store owns it.
        io_destination.m_pool.reserve(io_destination.m_pool.size() + 1);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }

    RowBlock* block = nullptr;
    if (!m_pool.empty())
    {
        block = m_pool.back();
        m_pool.pop_back();
        block->Reset(0);
    }
    else if (!m_ownedBlocks.empty() && MemoryManager::GetInstance()->CanSwap())
    {
        EnsureSwapDevice();
        if (m_swapDevice.IsNull())
        {
            return false;
        }
        // No existing block has this number, as they run from 0 to m_blockCount - 1.
        block = m_assistant->ReleaseBlock(m_blockCount);
        if (nullptr == block)
        {
            return false;
        }
        try
        {
            if (!block->IsSaved())
            {
                m_swapDevice->FlushBlock(block);
            }
        }
        catch (...)
        {
            m_assistant->AddBlock(block);
            throw;
        }
        // The block leaves this store: no pointer of this store may keep it.
        if (block == m_appendBlock)
        {
            m_appendBlock = nullptr;
        }
        if (block == m_retrieveBlock)
        {
            m_retrieveBlock = nullptr;
        }
        block->Reset(0);
        m_ownedBlocks.erase(std::find(m_ownedBlocks.begin(), m_ownedBlocks.end(), block));
    }
    else
    {
        return false;
    }
    // The block must refer to the layout of its new store, because this one may be destroyed
    // first.
    block->SetProperties(&io_destination.m_layout);
    io_destination.m_pool.push_back(block);
    return true;
}

// Blocks already moved stay with the destination when this returns false; nothing is handed back.
bool SwapManager::TransferBlocksUntilDestinationReachesNumber(SwapManager& io_destination, uint64_t in_number)
{
    while (io_destination.m_ownedBlocks.size() + io_destination.m_pool.size() < in_number)
    {
        if (!TransferBlock(io_destination))
        {
            return false;
        }
    }
    return true;
}

} // namespace DSI
} // namespace Varav
