/*
 * Tracks which row blocks are in memory and picks the one to give up when room is needed. Blocks
 * enter through AddBlock as in use, become candidates when appending or retrieving finishes, and
 * are in use again once GetResidentBlock hands them out. ReleaseBlock drops a finished block from
 * the map and returns it. The map holds plain pointers and nothing here deletes a block.
 */
#include "SQLEngine/TemporaryTable/ETMSSwapAssistant.h"

#include "DSI/MemoryManager.h"
#include "DSI/RowBlock.h"
#include "DSI/RowBlockProperties.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/TemporaryTable/ETMSBlockIterator.h"

#include <algorithm>

namespace Varav
{
namespace SQLEngine
{

using namespace Varav::Support;

namespace
{
const char SWAP_ASSISTANT_PATH[] = "TemporaryTable/ETMSSwapAssistant";
}

ETMSSwapAssistant::ETMSSwapAssistant(uint64_t in_maxResidentBlocks)
    : m_maxResidentBlocks(in_maxResidentBlocks), m_lastFinished(NO_BLOCK), m_peakResidentBlocks(0)
{
    if (1 == in_maxResidentBlocks)
    {
        SETHROW_INVALID_ARG_IN(SWAP_ASSISTANT_PATH);
    }
}

// Copies the limit only: the clone starts without blocks and with a peak of zero.
ETMSSwapAssistant::ETMSSwapAssistant(const ETMSSwapAssistant& in_other)
    : DSI::ISwapAssistant(), m_maxResidentBlocks(in_other.m_maxResidentBlocks), m_lastFinished(NO_BLOCK),
      m_peakResidentBlocks(0)
{
}

void ETMSSwapAssistant::AddBlock(DSI::RowBlock* in_block)
{
    const RowBlockStatus status = {in_block, false};
    // A block number already present keeps its first entry, and the call throws.
    if (!m_blocks.insert(BlockMap::value_type(in_block->GetBlockNumber(), status)).second)
    {
        SETHROW_INVALID_OPR_IN("AddBlock", SWAP_ASSISTANT_PATH);
    }
    m_peakResidentBlocks = std::max<uint64_t>(m_peakResidentBlocks, m_blocks.size());
}

bool ETMSSwapAssistant::CanAllocNewBlock(const DSI::RowBlockProperties& in_properties)
{
    if (!DSI::MemoryManager::GetInstance()->IsMemoryAvailable(in_properties.GetBlockSize() +
                                                              DSI::MemoryManager::ROW_BLOCK_OVERHEAD))
    {
        return false;
    }
    // With a limit of 4, a fourth block is allowed while 3 are resident and a fifth is refused.
    return (NO_LIMIT == m_maxResidentBlocks) || (m_blocks.size() < m_maxResidentBlocks);
}

AutoPtr<DSI::ISwapAssistant> ETMSSwapAssistant::Clone()
{
    return AutoPtr<DSI::ISwapAssistant>(new ETMSSwapAssistant(*this));
}

AutoPtr<DSI::IResidentBlockIterator> ETMSSwapAssistant::GetResidentBlocks()
{
    return AutoPtr<DSI::IResidentBlockIterator>(new ETMSBlockIterator(m_blocks));
}

DSI::RowBlock* ETMSSwapAssistant::GetResidentBlock(uint64_t in_blockNumber)
{
    BlockMap::iterator it = m_blocks.find(in_blockNumber);
    if (m_blocks.end() == it)
    {
        return nullptr;
    }
    it->second.m_isFinished = false;
    // A block in use again must not stay the first choice of ReleaseBlock.
    if (m_lastFinished == in_blockNumber)
    {
        m_lastFinished = NO_BLOCK;
    }
    return it->second.m_block;
}

void ETMSSwapAssistant::MarkFinished(DSI::RowBlock* in_block)
{
    if (nullptr == in_block)
    {
        return;
    }
    BlockMap::iterator it = m_blocks.find(in_block->GetBlockNumber());
    // The pointer is compared as well as the number, so another block object carrying the same
    // number cannot mark the resident one finished.
    if ((m_blocks.end() == it) || (it->second.m_block != in_block) || it->second.m_isFinished)
    {
        return;
    }
    it->second.m_isFinished = true;
    m_lastFinished = it->first;
}

void ETMSSwapAssistant::OnFinishAppending(DSI::RowBlock* in_block)
{
    MarkFinished(in_block);
}

void ETMSSwapAssistant::OnFinishRetrieving(DSI::RowBlock* in_block)
{
    MarkFinished(in_block);
}

// in_blockNumber must not be resident, so the block returned is a different one: the last finished
// if it still qualifies, else the first finished one in map order. Null means that no resident
// block is finished, and the map is unchanged.
DSI::RowBlock* ETMSSwapAssistant::ReleaseBlock(uint64_t in_blockNumber)
{
    if (m_blocks.end() != m_blocks.find(in_blockNumber))
    {
        SETHROW_INVALID_OPR_IN("ReleaseBlock", SWAP_ASSISTANT_PATH);
    }
    if (NO_BLOCK != m_lastFinished)
    {
        BlockMap::iterator it = m_blocks.find(m_lastFinished);
        m_lastFinished = NO_BLOCK;
        if ((m_blocks.end() != it) && it->second.m_isFinished)
        {
            DSI::RowBlock* block = it->second.m_block;
            m_blocks.erase(it);
            return block;
        }
    }
    for (BlockMap::iterator it = m_blocks.begin(); m_blocks.end() != it; ++it)
    {
        if (it->second.m_isFinished)
        {
            // The pointer is saved first because erase invalidates the iterator.
            DSI::RowBlock* block = it->second.m_block;
            m_blocks.erase(it);
            return block;
        }
    }
    return nullptr;
}

void ETMSSwapAssistant::Reset()
{
    // Only the tracking is dropped; the peak count survives a reset.
    m_blocks.clear();
    m_lastFinished = NO_BLOCK;
}

} // namespace SQLEngine
} // namespace Varav
