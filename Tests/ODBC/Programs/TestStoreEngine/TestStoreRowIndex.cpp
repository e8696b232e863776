/*
 * Builds and changes the sorted blocks of slots behind an index. The templates in the header find
 * a place, and InsertAt and EraseAt then alter the one block there through ChangeBlock, so that
 * copies sharing it keep their contents. Each change must keep m_lasts in step with m_blocks,
 * because the search for a block reads m_lasts alone.
 */
#include "TestStoreRowIndex.h"

namespace Varav
{
namespace TestStore
{

TestStoreRowIndex::TestStoreRowIndex(const std::vector<uint32_t>& in_sorted) : m_size(in_sorted.size())
{
    // Full blocks but for the last: the first insert into one splits it.
    for (size_t first = 0; first < in_sorted.size(); first += kBlockSlots)
    {
        const size_t last = std::min(first + kBlockSlots, in_sorted.size());
        m_blocks.push_back(
            std::make_shared<std::vector<uint32_t>>(in_sorted.begin() + static_cast<std::ptrdiff_t>(first),
                                                    in_sorted.begin() + static_cast<std::ptrdiff_t>(last)));
        m_lasts.push_back(m_blocks.back()->back());
    }
}

std::vector<uint32_t>& TestStoreRowIndex::ChangeBlock(size_t in_block)
{
    Block& block = m_blocks[in_block];
    // Another index still holds this block, so this one goes on with its own copy.
    if (1 != block.use_count())
    {
        block = std::make_shared<std::vector<uint32_t>>(*block);
    }
    return *block;
}

void TestStoreRowIndex::InsertAt(Place in_place, uint32_t in_slot)
{
    // An empty index has no block that could take the slot.
    if (m_blocks.empty())
    {
        m_blocks.push_back(std::make_shared<std::vector<uint32_t>>(1, in_slot));
        m_lasts.push_back(in_slot);
        ++m_size;
        return;
    }
    if (in_place.m_block == m_blocks.size())
    {
        // After the last slot: at the end of the last block.
        --in_place.m_block;
        in_place.m_offset = m_blocks.back()->size();
    }
    std::vector<uint32_t>& block = ChangeBlock(in_place.m_block);
    block.insert(block.begin() + static_cast<std::ptrdiff_t>(in_place.m_offset), in_slot);
    // The slot may have gone in at the end and become the block's new last one.
    m_lasts[in_place.m_block] = block.back();
    ++m_size;
    // A block of 513 slots leaves 256 here and moves 257 to a new block right behind it, which
    // keeps the order across blocks.
    if (block.size() > kBlockSlots)
    {
        // A full block splits in halves.
        Block upper = std::make_shared<std::vector<uint32_t>>(
            block.begin() + static_cast<std::ptrdiff_t>(block.size() / 2), block.end());
        block.resize(block.size() / 2);
        m_lasts[in_place.m_block] = block.back();
        m_lasts.insert(m_lasts.begin() + static_cast<std::ptrdiff_t>(in_place.m_block) + 1, upper->back());
        m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(in_place.m_block) + 1,
                        std::move(upper));
    }
}

void TestStoreRowIndex::EraseAt(Place in_place)
{
    std::vector<uint32_t>& block = ChangeBlock(in_place.m_block);
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(in_place.m_offset));
    --m_size;
    // An empty block has no last slot to record, so it goes together with its entry in m_lasts.
    if (block.empty())
    {
        m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(in_place.m_block));
        m_lasts.erase(m_lasts.begin() + static_cast<std::ptrdiff_t>(in_place.m_block));
        return;
    }
    m_lasts[in_place.m_block] = block.back();
}

std::vector<uint32_t> TestStoreRowIndex::GetSlots() const
{
    std::vector<uint32_t> slots;
    // Reserved at the full size, so that appending the blocks does not reallocate.
    slots.reserve(static_cast<size_t>(m_size));
    for (const Block& block : m_blocks)
    {
        slots.insert(slots.end(), block->begin(), block->end());
    }
    return slots;
}

} // namespace TestStore
} // namespace Varav
