/*
 * Walks the resident blocks of ETMSSwapAssistant through iterators into its own map, not a copy,
 * so removing the block it stands on breaks the walk. Next throws once HasMore is false.
 */
#include "SQLEngine/TemporaryTable/ETMSBlockIterator.h"

#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

ETMSBlockIterator::ETMSBlockIterator(ETMSSwapAssistant::BlockMap& in_blocks)
    : m_position(in_blocks.begin()), m_end(in_blocks.end())
{
}

bool ETMSBlockIterator::HasMore()
{
    return m_position != m_end;
}

DSI::RowBlock* ETMSBlockIterator::Next()
{
    if (m_position == m_end)
    {
        SETHROW_INVALID_OPR_IN("Next", "TemporaryTable/ETMSSwapAssistant");
    }
    DSI::RowBlock* block = m_position->second.m_block;
    ++m_position;
    return block;
}

} // namespace SQLEngine
} // namespace Varav
