/*
 * Tracks the row blocks held in memory and picks which to give up when room is needed.
 * CanAllocNewBlock tells whether another block fits, AddBlock records it, and ReleaseBlock removes
 * one and returns it. Blocks are held as plain pointers and not deleted here.
 */
#include "DSI/RoundRobinSwapAssistant.h"

#include "DSI/DSIExceptionUtilities.h"
#include "DSI/MemoryManager.h"
#include "DSI/RoundRobinBlockIterator.h"
#include "DSI/RowBlock.h"
#include "DSI/RowBlockProperties.h"

namespace Varav
{
namespace DSI
{

using namespace Varav::Support;

namespace
{
// The highest 64-bit value, so adding 1 wraps to 0 and the first eviction takes the first block.
const uint64_t NO_EVICTION = ~static_cast<uint64_t>(0);
}

RoundRobinSwapAssistant::RoundRobinSwapAssistant(uint64_t in_maxResidentBlocks)
    : m_maxResidentBlocks(in_maxResidentBlocks), m_cursor(NO_EVICTION)
{
    // Zero means no limit on the count, so a limit that is set is at least 2.
    if (1 == in_maxResidentBlocks)
    {
        DSIExceptionUtilities::DSIThrowInvalidArgumentException("in_maxResidentBlocks", __FILE__, __LINE__);
    }
}

void RoundRobinSwapAssistant::AddBlock(RowBlock* in_block)
{
    m_residentBlocks.push_back(in_block);
}

bool RoundRobinSwapAssistant::CanAllocNewBlock(const RowBlockProperties& in_properties)
{
    if (!MemoryManager::GetInstance()->IsMemoryAvailable(in_properties.GetBlockSize() +
                                                         MemoryManager::ROW_BLOCK_OVERHEAD))
    {
        return false;
    }
    return (0 == m_maxResidentBlocks) || (m_residentBlocks.size() < m_maxResidentBlocks);
}

AutoPtr<ISwapAssistant> RoundRobinSwapAssistant::Clone()
{
    return AutoPtr<ISwapAssistant>(new RoundRobinSwapAssistant(m_maxResidentBlocks));
}

AutoPtr<IResidentBlockIterator> RoundRobinSwapAssistant::GetResidentBlocks()
{
    // Adding or releasing blocks, or a reset, can invalidate this iterator's positions.
    return AutoPtr<IResidentBlockIterator>(
        new RoundRobinBlockIterator(m_residentBlocks.begin(), m_residentBlocks.end()));
}

RowBlock* RoundRobinSwapAssistant::GetResidentBlock(uint64_t in_blockNumber)
{
    for (RowBlock* block : m_residentBlocks)
    {
        if (block->GetBlockNumber() == in_blockNumber)
        {
            return block;
        }
    }
    return nullptr;
}

RowBlock* RoundRobinSwapAssistant::ReleaseBlock(uint64_t)
{
    if (m_residentBlocks.empty())
    {
        return nullptr;
    }
    // Erasing moves later blocks down one place: from A B C D the first call returns A (cursor 0),
    // the next C (cursor 1 in B C D).
    m_cursor = (m_cursor + 1) % m_residentBlocks.size();
    RowBlock* block = m_residentBlocks[m_cursor];
    m_residentBlocks.erase(m_residentBlocks.begin() + static_cast<std::ptrdiff_t>(m_cursor));
    return block;
}

void RoundRobinSwapAssistant::Reset()
{
    m_cursor = NO_EVICTION;
    m_residentBlocks.clear();
}

} // namespace DSI
} // namespace Varav
