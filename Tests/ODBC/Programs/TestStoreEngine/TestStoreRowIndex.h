// The slots of a table's rows in the order of an index key (TestStoreKeyOrder), rows of equal
// keys by slot. The slots are kept in sorted blocks of at most kBlockSlots, so that a row
// inserted or erased moves the slots of one block only, and a search is a binary search over the
// blocks and then within one. Whoever holds the index compares keys: every search takes a
// predicate that tells whether a slot sorts before the place sought. A copy shares the blocks of
// the index it copies until it changes them: a block is copied when it first changes.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREROWINDEX_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREROWINDEX_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreRowIndex
{
public:
    // A place between two slots: the block and the slot's position in it. The end is the place
    // after the last slot.
    struct Place
    {
        size_t m_block = 0;
        size_t m_offset = 0;
    };

    static constexpr size_t kBlockSlots = 512;

    // The index of the slots, sorted already.
    explicit TestStoreRowIndex(const std::vector<uint32_t>& in_sorted = std::vector<uint32_t>());

    uint64_t GetSize() const { return m_size; }

    // The first place whose slot in_before(slot) does not put before it (the slots are
    // partitioned by in_before: those before the place, then the others).
    template <typename Before> Place Find(Before in_before) const
    {
        // The first block whose last slot is not before the place holds it.
        Place place;
        place.m_block = static_cast<size_t>(std::partition_point(m_lasts.begin(), m_lasts.end(), in_before) -
                                            m_lasts.begin());
        if (place.m_block < m_blocks.size())
        {
            const std::vector<uint32_t>& block = *m_blocks[place.m_block];
            place.m_offset = static_cast<size_t>(std::partition_point(block.begin(), block.end(), in_before) -
                                                 block.begin());
        }
        return place;
    }

    // Puts in_slot at the place in_before finds for it.
    template <typename Before> void Insert(uint32_t in_slot, Before in_before)
    {
        InsertAt(Find(in_before), in_slot);
    }

    // Takes in_slot out: in_before places it (its key as the index holds it, then its slot).
    // False when the index does not hold it there.
    template <typename Before> bool Erase(uint32_t in_slot, Before in_before)
    {
        const Place place = Find(in_before);
        if ((place.m_block >= m_blocks.size()) || ((*m_blocks[place.m_block])[place.m_offset] != in_slot))
        {
            return false;
        }
        EraseAt(place);
        return true;
    }

    // Calls in_visit(slot) for the slots from in_first up to in_last, in order.
    template <typename Visitor> void Visit(Place in_first, Place in_last, Visitor in_visit) const
    {
        VisitWhile(in_first, in_last, false, [&in_visit](uint32_t in_slot) {
            in_visit(in_slot);
            return true;
        });
    }

    // Calls in_visit(slot) for the slots from in_first up to in_last, in order, or from the
    // last before in_last back to in_first when in_isBackward, while it answers true; false
    // when it stopped the walk.
    template <typename Visitor>
    bool VisitWhile(Place in_first, Place in_last, bool in_isBackward, Visitor in_visit) const
    {
        if (!in_isBackward)
        {
            for (size_t block = in_first.m_block; (block < m_blocks.size()) && (block <= in_last.m_block);
                 ++block)
            {
                const std::vector<uint32_t>& slots = *m_blocks[block];
                const size_t begin = (block == in_first.m_block) ? in_first.m_offset : 0;
                const size_t end =
                    (block == in_last.m_block) ? std::min(in_last.m_offset, slots.size()) : slots.size();
                for (size_t i = begin; i < end; ++i)
                {
                    if (!in_visit(slots[i]))
                    {
                        return false;
                    }
                }
            }
            return true;
        }
        size_t block = std::min(in_last.m_block, m_blocks.size());
        size_t offset = (block == in_last.m_block) ? in_last.m_offset : 0;
        while ((block > in_first.m_block) || ((block == in_first.m_block) && (offset > in_first.m_offset)))
        {
            if (0 == offset)
            {
                --block;
                offset = m_blocks[block]->size();
                continue;
            }
            --offset;
            if (!in_visit((*m_blocks[block])[offset]))
            {
                return false;
            }
        }
        return true;
    }

    // The place after the last slot.
    Place End() const
    {
        Place place;
        place.m_block = m_blocks.size();
        return place;
    }

    // The slots in order.
    std::vector<uint32_t> GetSlots() const;

private:
    typedef std::shared_ptr<std::vector<uint32_t>> Block;

    // The block, to change: a block shared with another index is copied first.
    std::vector<uint32_t>& ChangeBlock(size_t in_block);
    void InsertAt(Place in_place, uint32_t in_slot);
    void EraseAt(Place in_place);

    // None empty; each sorted, and every slot of a block before every slot of the next.
    std::vector<Block> m_blocks;
    // The last slot of each block, side by side, so that finding the block reads no block.
    std::vector<uint32_t> m_lasts;
    uint64_t m_size;
};

} // namespace TestStore
} // namespace Varav

#endif
