/*
 * Keeps row numbers ordered by key in a B+ tree and walks them with a single cursor. Insert
 * descends recursively to a leaf, and each level reports a split-off node or a new smallest key to
 * its parent through InsertOutcome. Seek descends once and leaves the cursor on a leaf, a key and
 * a row; Next goes on from there along the links between leaves. Remove erases row numbers but
 * leaves the key in its leaf, so seeks and walks pass over keys without rows. The comparator must
 * be set before the first Insert.
 */
#include "SQLEngine/TemporaryTable/Indexes/ETBPlusTreeIndex.h"

#include "DSI/DSIException.h"
#include "DSI/MemoryManager.h"
#include "SQLEngine/DSIExt/DSIExtIndexKey.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/TemporaryTable/Indexes/ETIndexComparator.h"
#include "SQLEngine/TemporaryTable/Indexes/ETIndexMemory.h"
#include "Support/DiagState.h"

#include <algorithm>
#include <memory>
#include <utility>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETBPlusTreeIndexUnit
{

const char PATH[] = "TemporaryTable/Indexes/ETBPlusTreeIndex";

// The entries the left node keeps when a full node of in_count entries splits for an insertion
// at in_position.
uint16_t SplitPoint(uint16_t in_count, int32_t in_position)
{
    // An odd count gives the left node the extra entry when the new one goes in the upper half.
    // With 5 entries, position 1 keeps 2 and position 4 keeps 3, so either way both nodes hold 3
    // after the insertion.
    const uint16_t half = static_cast<uint16_t>(in_count / 2);
    return static_cast<uint16_t>(((0 != (in_count % 2)) && (in_position >= half)) ? half + 1 : half);
}

// The bytes a key of the index takes with its first row.
uint64_t KeyBytes(const DSIExtIndexKey& in_key)
{
    // The last uint32_t is the row number, the one part Insert keeps charged when the key is
    // already there.
    uint64_t bytes = sizeof(DSIExtIndexKey) + sizeof(std::vector<DSIExtIndexKey::Segment>) +
                     sizeof(std::vector<uint32_t>) + sizeof(uint32_t);
    for (uint16_t i = 0; i < in_key.GetSegmentCount(); ++i)
    {
        bytes += sizeof(DSIExtIndexKey::Segment) + in_key.GetSegment(i).second;
    }
    return bytes;
}

} // namespace ETBPlusTreeIndexUnit

struct ETBPlusTreeIndex::Node
{
    explicit Node(bool in_isLeaf) : m_count(0), m_capacity(NODE_CAPACITY), m_isLeaf(in_isLeaf) {}
    // Nodes are deleted through Node pointers, so without a virtual destructor the keys, row lists
    // and children of the derived nodes would leak.
    virtual ~Node() {}

    // Counts keys in a leaf but children in an inner node, which has one separator fewer.
    uint16_t m_count;
    uint16_t m_capacity;
    bool m_isLeaf;
};

// Owns its keys and row lists, but not the next leaf, which belongs to its own parent.
struct ETBPlusTreeIndex::LeafNode : public ETBPlusTreeIndex::Node
{
    LeafNode() : Node(true), m_next(nullptr) {}
    ~LeafNode() override
    {
        // Slots from m_count on are uninitialised or were handed to a split-off leaf, so the loop
        // must not go beyond the count.
        for (uint16_t i = 0; i < m_count; ++i)
        {
            delete m_keys[i];
            delete m_rows[i];
        }
    }

    LeafNode* m_next;
    DSIExtIndexKey* m_keys[NODE_CAPACITY];
    std::vector<uint32_t>* m_rows[NODE_CAPACITY];
};

// Owns its children, so deleting the root frees the whole tree; the separators are left alone
// because the leaves delete those keys.
struct ETBPlusTreeIndex::InnerNode : public ETBPlusTreeIndex::Node
{
    InnerNode() : Node(false) {}
    ~InnerNode() override
    {
        for (uint16_t i = 0; i < m_count; ++i)
        {
            delete m_children[i];
        }
    }

    // Borrowed from the leaves: separator i is the smallest key below child i + 1.
    DSIExtIndexKey* m_separators[NODE_CAPACITY - 1];
    Node* m_children[NODE_CAPACITY];
};

ETBPlusTreeIndex::ETBPlusTreeIndex()
    : m_cursorLeaf(nullptr), m_cursorKey(0), m_cursorRow(0), m_keyCount(0), m_usedBytes(0), m_chargedBytes(0)
{
}

ETBPlusTreeIndex::~ETBPlusTreeIndex()
{
    m_comparator.Clear();
    m_root.Clear();
    if (0 != m_chargedBytes)
    {
        DSI::MemoryManager::GetInstance()->ReleaseReservedBlocks(this);
    }
}

void ETBPlusTreeIndex::SetKeyComparator(AutoPtr<ETIndexComparator> in_comparator)
{
    m_comparator = std::move(in_comparator);
}

// Adds the bytes to the running total and passes that total to the reservation; on a refusal the
// total is put back before the exception goes on.
void ETBPlusTreeIndex::Charge(uint64_t in_bytes)
{
    m_usedBytes += in_bytes;
    try
    {
        ETIndexMemory::Reserve(this, m_usedBytes, m_chargedBytes, CHARGE_STEP);
    }
    catch (const DSI::DSIException&)
    {
        m_usedBytes -= in_bytes;
        throw;
    }
}

void ETBPlusTreeIndex::Insert(AutoPtr<DSIExtIndexKey> in_key, uint32_t in_row)
{
    if (m_comparator.IsNull() || in_key.IsNull())
    {
        SETHROW_INVALID_OPR_IN("Insert", ETBPlusTreeIndexUnit::PATH);
    }
    // Charged before the tree changes, so that a refusal leaves it as it was; a duplicate
    // gives back what it does not use.
    const uint64_t keyBytes = ETBPlusTreeIndexUnit::KeyBytes(*in_key);
    Charge(keyBytes);
    if (m_root.IsNull())
    {
        LeafNode* leaf = new LeafNode();
        m_root = AutoPtr<Node>(leaf);
        // The cursor starts on the first key with row 0 still to come, so a Next without an
        // earlier Seek begins at the smallest key.
        m_cursorLeaf = leaf;
        m_cursorKey = 0;
        m_cursorRow = 0;
        // Node sizes are added without a reservation of their own, because a refusal here would
        // come in the middle of a change; the next Charge passes them on with the total.
        m_usedBytes += sizeof(LeafNode);
    }
    // InsertIntoLeaf raises m_keyCount only for a new key, so an unchanged count marks a
    // duplicate. If the key was charged at 200 bytes, 196 are given back and 4 stay for the row.
    const uint64_t keysBefore = m_keyCount;
    InsertOutcome outcome = InsertIntoNode(m_root.Get(), in_key, in_row);
    if (keysBefore == m_keyCount)
    {
        m_usedBytes -= keyBytes - sizeof(uint32_t);
    }
    // The root itself was split, so a new root goes above both halves. The tree grows only here,
    // at the top, which keeps all leaves at the same depth; SeekLast and GetHeight rely on that.
    if (nullptr != outcome.m_splitOff)
    {
        // Holds the node so that it is freed if allocating the new root throws.
        AutoPtr<Node> splitOff(outcome.m_splitOff);
        InnerNode* root = new InnerNode();
        // The old root must be detached before m_root is assigned below, or that assignment would
        // delete the tree now hanging under the new root.
        root->m_children[0] = m_root.Detach();
        root->m_children[1] = splitOff.Detach();
        root->m_separators[0] = const_cast<DSIExtIndexKey*>(SmallestKey(root->m_children[1]));
        root->m_count = 2;
        m_root = AutoPtr<Node>(root);
        m_usedBytes += sizeof(InnerNode);
    }
}

ETBPlusTreeIndex::InsertOutcome ETBPlusTreeIndex::InsertIntoNode(Node* in_node, AutoPtr<DSIExtIndexKey>& io_key,
                                                                 uint32_t in_row)
{
    if (in_node->m_isLeaf)
    {
        return InsertIntoLeaf(static_cast<LeafNode*>(in_node), io_key, in_row);
    }
    return InsertIntoInner(static_cast<InnerNode*>(in_node), io_key, in_row);
}

// Takes the key out of io_key only when it is new; for a duplicate the pointer stays with the
// caller. A full leaf is split first, and the new leaf is returned in the outcome for the parent
// to link.
ETBPlusTreeIndex::InsertOutcome ETBPlusTreeIndex::InsertIntoLeaf(LeafNode* in_leaf,
                                                                 AutoPtr<DSIExtIndexKey>& io_key, uint32_t in_row)
{
    InsertOutcome outcome = {nullptr, false};
    // The first key not less than the new one: an equal key can only be at this position, and
    // otherwise this is where the new key belongs.
    int32_t position = SearchLeaf(in_leaf, io_key.Get(), false);
    if ((position < in_leaf->m_count) && (0 == m_comparator->Compare(io_key.Get(), in_leaf->m_keys[position])))
    {
        // The caller's key object goes with the caller's pointer.
        in_leaf->m_rows[position]->push_back(in_row);
        return outcome;
    }
    // Allocated before the leaf is touched, so that a failure here or in the split below leaves
    // the entries in place and leaks nothing.
    std::unique_ptr<std::vector<uint32_t>> rows(new std::vector<uint32_t>(1, in_row));
    LeafNode* target = in_leaf;
    if (in_leaf->m_count == in_leaf->m_capacity)
    {
        LeafNode* split = new LeafNode();
        const uint16_t keep = ETBPlusTreeIndexUnit::SplitPoint(in_leaf->m_count, position);
        // Only pointers move. Nothing between the copying and the two count changes can throw, so
        // no entry ends up owned by both leaves.
        for (uint16_t i = keep; i < in_leaf->m_count; ++i)
        {
            split->m_keys[i - keep] = in_leaf->m_keys[i];
            split->m_rows[i - keep] = in_leaf->m_rows[i];
        }
        split->m_count = static_cast<uint16_t>(in_leaf->m_count - keep);
        in_leaf->m_count = keep;
        // The new leaf must take over the old successor before in_leaf links to it, or the rest of
        // the chain would be lost.
        split->m_next = in_leaf->m_next;
        in_leaf->m_next = split;
        m_usedBytes += sizeof(LeafNode);
        outcome.m_splitOff = split;
        // With 4 entries and position 2, the left leaf keeps 2 and the new key becomes entry 0 of
        // the split-off leaf.
        if (position >= in_leaf->m_count)
        {
            position -= in_leaf->m_count;
            target = split;
        }
    }
    for (int32_t i = target->m_count; i > position; --i)
    {
        target->m_keys[i] = target->m_keys[i - 1];
        target->m_rows[i] = target->m_rows[i - 1];
    }
    target->m_keys[position] = io_key.Detach();
    target->m_rows[position] = rows.release();
    ++target->m_count;
    ++m_keyCount;
    // A new first key in the split-off leaf need not be reported, because the parent reads that
    // leaf's smallest key itself when it links it.
    outcome.m_smallestChanged = (target == in_leaf) && (0 == position);
    return outcome;
}

// Inserts below the right child, then repairs this node: a separator if the child's smallest key
// changed, and a new child slot if the child was split. A full node is split in turn and returned
// to the level above.
ETBPlusTreeIndex::InsertOutcome ETBPlusTreeIndex::InsertIntoInner(InnerNode* in_inner,
                                                                  AutoPtr<DSIExtIndexKey>& io_key, uint32_t in_row)
{
    InsertOutcome outcome = {nullptr, false};
    // Strict, because a key equal to a separator lives in the child to its right. With separators
    // 10 and 20, key 20 goes to child 2, key 15 to child 1 and key 5 to child 0.
    const int32_t child = SearchInner(in_inner, io_key.Get(), true);
    const InsertOutcome below = InsertIntoNode(in_inner->m_children[child], io_key, in_row);
    // Child 0 has no separator in this node; the one that borders it, if any, is further up, so
    // the news is passed on.
    if (below.m_smallestChanged)
    {
        if (0 < child)
        {
            in_inner->m_separators[child - 1] = const_cast<DSIExtIndexKey*>(SmallestKey(in_inner->m_children[child]));
        }
        else
        {
            outcome.m_smallestChanged = true;
        }
    }
    if (nullptr == below.m_splitOff)
    {
        return outcome;
    }
    AutoPtr<Node> splitOff(below.m_splitOff);
    DSIExtIndexKey* separator = const_cast<DSIExtIndexKey*>(SmallestKey(splitOff.Get()));
    InnerNode* target = in_inner;
    // The split-off node holds the upper half of the child, so it goes directly to its right and
    // is never child 0.
    int32_t position = child + 1;
    if (in_inner->m_count == in_inner->m_capacity)
    {
        InnerNode* split = new InnerNode();
        const uint16_t keep = ETBPlusTreeIndexUnit::SplitPoint(in_inner->m_count, position);
        for (uint16_t i = keep; i < in_inner->m_count; ++i)
        {
            split->m_children[i - keep] = in_inner->m_children[i];
        }
        // The separator between the halves (keep - 1) is dropped: the parent gets the split
        // node's smallest key instead.
        for (uint16_t i = keep; i + 1 < in_inner->m_count; ++i)
        {
            split->m_separators[i - keep] = in_inner->m_separators[i];
        }
        split->m_count = static_cast<uint16_t>(in_inner->m_count - keep);
        in_inner->m_count = keep;
        m_usedBytes += sizeof(InnerNode);
        outcome.m_splitOff = split;
        // The child decides the side, not the position, so that the split-off node stays beside
        // its left half and always has a separator slot before it. With 4 children, 2 are kept:
        // after child 1 it goes to the end of the left node at position 2, after child 3 to
        // position 2 of the right one.
        if (child >= in_inner->m_count)
        {
            target = split;
            position = child - in_inner->m_count + 1;
        }
    }
    // Moves from the end so that nothing is overwritten. The position is at least 1, so i - 2 does
    // not fall below 0.
    for (int32_t i = target->m_count; i > position; --i)
    {
        target->m_children[i] = target->m_children[i - 1];
        target->m_separators[i - 1] = target->m_separators[i - 2];
    }
    target->m_children[position] = splitOff.Detach();
    target->m_separators[position - 1] = separator;
    ++target->m_count;
    return outcome;
}

// Returns the index of the first key not less than in_key, or greater than it if strict, and
// m_count if there is none. Among keys 10, 20 and 30, key 20 gives 1, or 2 if strict, and key 40
// gives 3.
int32_t ETBPlusTreeIndex::SearchLeaf(const LeafNode* in_leaf, const DSIExtIndexKey* in_key, bool in_strict) const
{
    // Half-open and signed: no bound ever steps below 0.
    int32_t low = 0;
    int32_t high = in_leaf->m_count;
    while (low < high)
    {
        const int32_t mid = low + (high - low) / 2;
        const int32_t order = m_comparator->Compare(in_leaf->m_keys[mid], in_key);
        if ((order < 0) || (in_strict && (0 == order)))
        {
            low = mid + 1;
        }
        else
        {
            high = mid;
        }
    }
    return low;
}

// Searches the m_count - 1 separators, so the result is always a valid child index. For a key
// equal to separator i the strict form gives child i + 1, where the key lives, and the other form
// child i, whose leaf search can then end past its last key.
int32_t ETBPlusTreeIndex::SearchInner(const InnerNode* in_inner, const DSIExtIndexKey* in_key, bool in_strict) const
{
    int32_t low = 0;
    int32_t high = in_inner->m_count - 1;
    while (low < high)
    {
        const int32_t mid = low + (high - low) / 2;
        const int32_t order = m_comparator->Compare(in_inner->m_separators[mid], in_key);
        if ((order < 0) || (in_strict && (0 == order)))
        {
            low = mid + 1;
        }
        else
        {
            high = mid;
        }
    }
    return low;
}

// Follows the first children down to the leftmost leaf, which must hold a key. Separators borrow
// the returned pointer, so the key object has to stay where it is.
const DSIExtIndexKey* ETBPlusTreeIndex::SmallestKey(const Node* in_node)
{
    while (!in_node->m_isLeaf)
    {
        in_node = static_cast<const InnerNode*>(in_node)->m_children[0];
    }
    return static_cast<const LeafNode*>(in_node)->m_keys[0];
}

// Moves the cursor forward from its present place to the first key that still has rows and returns
// the first of them. At the end of the chain the leaf becomes null, which makes Next return false.
bool ETBPlusTreeIndex::SettleOnRows(uint32_t& out_row)
{
    while (nullptr != m_cursorLeaf)
    {
        if (m_cursorKey < m_cursorLeaf->m_count)
        {
            const std::vector<uint32_t>& rows = *m_cursorLeaf->m_rows[m_cursorKey];
            if (!rows.empty())
            {
                out_row = rows.front();
                // The index of the row that Next returns, not of the one just returned.
                m_cursorRow = 1;
                return true;
            }
            ++m_cursorKey;
        }
        else
        {
            m_cursorLeaf = m_cursorLeaf->m_next;
            m_cursorKey = 0;
        }
    }
    m_cursorRow = 0;
    return false;
}

// Needs a root, which Seek has checked. The position may equal the leaf's count when the bound is
// the first key of the next leaf; SettleOnRows then steps over.
bool ETBPlusTreeIndex::SeekBound(const DSIExtIndexKey& in_key, bool in_strict, uint32_t& out_row)
{
    const Node* node = m_root.Get();
    while (!node->m_isLeaf)
    {
        const InnerNode* inner = static_cast<const InnerNode*>(node);
        node = inner->m_children[SearchInner(inner, &in_key, in_strict)];
    }
    LeafNode* leaf = const_cast<LeafNode*>(static_cast<const LeafNode*>(node));
    m_cursorLeaf = leaf;
    m_cursorKey = static_cast<uint16_t>(SearchLeaf(leaf, &in_key, in_strict));
    return SettleOnRows(out_row);
}

bool ETBPlusTreeIndex::SeekFirst(uint32_t& out_row)
{
    const Node* node = m_root.Get();
    while (!node->m_isLeaf)
    {
        node = static_cast<const InnerNode*>(node)->m_children[0];
    }
    m_cursorLeaf = const_cast<LeafNode*>(static_cast<const LeafNode*>(node));
    m_cursorKey = 0;
    return SettleOnRows(out_row);
}

bool ETBPlusTreeIndex::SeekLast(uint32_t& out_row)
{
    const Node* node = m_root.Get();
    const Node* first = node;
    // Walks the right and left edges together; the cast of first is valid only because all leaves
    // are equally deep.
    while (!node->m_isLeaf)
    {
        const InnerNode* inner = static_cast<const InnerNode*>(node);
        node = inner->m_children[inner->m_count - 1];
        first = static_cast<const InnerNode*>(first)->m_children[0];
    }
    LeafNode* found = nullptr;
    int32_t position = -1;
    LeafNode* last = const_cast<LeafNode*>(static_cast<const LeafNode*>(node));
    for (int32_t i = last->m_count - 1; (i >= 0) && (nullptr == found); --i)
    {
        if (!last->m_rows[i]->empty())
        {
            found = last;
            position = i;
        }
    }
    if (nullptr == found)
    {
        // Every key of the last leaf lost its rows: the last key with rows is further left,
        // and leaves only link forward.
        for (LeafNode* leaf = const_cast<LeafNode*>(static_cast<const LeafNode*>(first)); nullptr != leaf;
             leaf = leaf->m_next)
        {
            for (int32_t i = 0; i < leaf->m_count; ++i)
            {
                // Each hit replaces the one before, so the scan ends with the last key that has
                // rows.
                if (!leaf->m_rows[i]->empty())
                {
                    found = leaf;
                    position = i;
                }
            }
        }
    }
    if (nullptr == found)
    {
        m_cursorLeaf = nullptr;
        return false;
    }
    m_cursorLeaf = found;
    m_cursorKey = static_cast<uint16_t>(position);
    const std::vector<uint32_t>& rows = *found->m_rows[position];
    out_row = rows.back();
    // Past the last row, so that Next moves on to the following key instead of repeating rows.
    m_cursorRow = static_cast<uint32_t>(rows.size());
    return true;
}

bool ETBPlusTreeIndex::Seek(const DSIExtIndexKey& in_key, DSIExtSeekType in_seekType, uint32_t& out_row)
{
    if (m_root.IsNull() || m_comparator.IsNull())
    {
        return false;
    }
    switch (in_seekType)
    {
    case DSIEXT_SEEK_FIRST:
        return SeekFirst(out_row);
    case DSIEXT_SEEK_FIRST_NOT_NULL:
    {
        const uint32_t count = m_comparator->GetCellComparatorCount();
        // A key with a null segment for each cell comparator; the strict bound passes over the
        // keys that compare equal to it.
        DSIExtIndexKey allNull(new std::vector<DSIExtIndexKey::Segment>(
            count, DSIExtIndexKey::Segment(static_cast<unsigned char*>(nullptr), 0)));
        return SeekBound(allNull, true, out_row);
    }
    case DSIEXT_SEEK_LAST:
        return SeekLast(out_row);
    case DSIEXT_SEEK_EQUAL:
        // SeekBound may settle on a greater key, either because the key is absent or because its
        // rows were removed, so the key reached is compared again.
        if (SeekBound(in_key, false, out_row) &&
            (0 == m_comparator->Compare(m_cursorLeaf->m_keys[m_cursorKey], &in_key)))
        {
            return true;
        }
        // Without this, Next would go on from the greater key although the seek failed.
        m_cursorLeaf = nullptr;
        return false;
    case DSIEXT_SEEK_GREATER:
        return SeekBound(in_key, true, out_row);
    case DSIEXT_SEEK_GREATER_OR_EQUAL:
        return SeekBound(in_key, false, out_row);
    default:
        return false;
    }
}

bool ETBPlusTreeIndex::Next(uint32_t& out_row)
{
    if (m_root.IsNull() || (nullptr == m_cursorLeaf) || (m_cursorKey >= m_cursorLeaf->m_count))
    {
        return false;
    }
    const std::vector<uint32_t>& rows = *m_cursorLeaf->m_rows[m_cursorKey];
    if (m_cursorRow < rows.size())
    {
        out_row = rows[m_cursorRow];
        ++m_cursorRow;
        return true;
    }
    ++m_cursorKey;
    return SettleOnRows(out_row);
}

// Lists the key counts from left to right, including keys whose rows are gone.
std::vector<uint16_t> ETBPlusTreeIndex::GetLeafSizes() const
{
    std::vector<uint16_t> sizes;
    if (m_root.IsNull())
    {
        return sizes;
    }
    const Node* node = m_root.Get();
    while (!node->m_isLeaf)
    {
        node = static_cast<const InnerNode*>(node)->m_children[0];
    }
    for (const LeafNode* leaf = static_cast<const LeafNode*>(node); nullptr != leaf; leaf = leaf->m_next)
    {
        sizes.push_back(leaf->m_count);
    }
    return sizes;
}

// An empty tree has height 0 and a single leaf height 1; one path is enough, as all leaves are
// equally deep.
uint32_t ETBPlusTreeIndex::GetHeight() const
{
    uint32_t height = 0;
    for (const Node* node = m_root.Get(); nullptr != node;
         node = node->m_isLeaf ? nullptr : static_cast<const InnerNode*>(node)->m_children[0])
    {
        ++height;
    }
    return height;
}

bool ETBPlusTreeIndex::Remove(const DSIExtIndexKey& in_key, uint32_t in_row)
{
    if (m_root.IsNull() || m_comparator.IsNull())
    {
        return false;
    }
    const Node* node = m_root.Get();
    while (!node->m_isLeaf)
    {
        const InnerNode* inner = static_cast<const InnerNode*>(node);
        // Strict as in insertion: this descent looks at one leaf only and cannot rely on the link
        // to the next one.
        node = inner->m_children[SearchInner(inner, &in_key, true)];
    }
    const LeafNode* leaf = static_cast<const LeafNode*>(node);
    const int32_t position = SearchLeaf(leaf, &in_key, false);
    // A key with another number of segments is refused before the comparator is asked.
    if ((position >= leaf->m_count) || (leaf->m_keys[position]->GetSegmentCount() != in_key.GetSegmentCount()) ||
        (0 != m_comparator->Compare(leaf->m_keys[position], &in_key)))
    {
        return false;
    }
    std::vector<uint32_t>& rows = *leaf->m_rows[position];
    const std::vector<uint32_t>::iterator found = std::find(rows.begin(), rows.end(), in_row);
    if (rows.end() == found)
    {
        return false;
    }
    const uint32_t index = static_cast<uint32_t>(found - rows.begin());
    // The key stays even if this was its last row, because separators further up may borrow it.
    // Only the first matching row goes; a row inserted twice is still there once.
    rows.erase(found);
    // A cursor standing after the removed row keeps its next row.
    if ((m_cursorLeaf == leaf) && (m_cursorKey == position) && (m_cursorRow > index))
    {
        // With rows 7, 8 and 9 and the cursor at 2, removing 7 moves 9 to index 1, and the cursor
        // follows.
        --m_cursorRow;
    }
    return true;
}

} // namespace SQLEngine
} // namespace Varav
