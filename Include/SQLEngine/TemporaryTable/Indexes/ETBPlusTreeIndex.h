// A B+tree over row numbers whose nodes hold at most 24 entries. Leaves are chained in key
// order and every leaf entry keeps, in insertion order, the rows that carry its key, so a
// duplicate key costs one row-list entry. Inner nodes borrow the leaves' keys as separators.
//
// The memory of keys, row lists and nodes is charged to the memory manager as reservations of
// this index, in steps; when the budget refuses a step, the insertion that needed it fails
// with "DSIMemAllocErr" (HY013) and the index stays usable and whole.
#ifndef VARAV_SQLENGINE_TEMPORARYTABLE_INDEXES_ETBPLUSTREEINDEX_H
#define VARAV_SQLENGINE_TEMPORARYTABLE_INDEXES_ETBPLUSTREEINDEX_H

#include "SQLEngine/TemporaryTable/Indexes/ITemporaryIndex.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class ETBPlusTreeIndex : public ITemporaryIndex
{
public:
    static constexpr uint16_t NODE_CAPACITY = 24;
    // Bytes charged to the memory manager at a time.
    static constexpr uint32_t CHARGE_STEP = 65536;

    ETBPlusTreeIndex();
    ~ETBPlusTreeIndex() override;

    // InvalidOperation without a key comparator.
    void Insert(Support::AutoPtr<DSIExtIndexKey> in_key, uint32_t in_row) override;
    bool Next(uint32_t& out_row) override;
    void OnFinishedInsertion() override {}
    // Types 0 first key, 1 first key above the all-NULL key, 2 last key (its last row), 3 the
    // first key equal to the sought one, 4 the first key greater, 5 the first key greater or
    // equal. A sought key with fewer segments than the index's keys matches every key that
    // begins with it. Any other type, or an empty index, answers false.
    bool Seek(const DSIExtIndexKey& in_key, DSIExtSeekType in_seekType, uint32_t& out_row) override;
    void SetKeyComparator(Support::AutoPtr<ETIndexComparator> in_comparator) override;
    // The key stays in its leaf with an empty row list (separators keep pointing at it); seeks
    // and Next pass over it, and a later insertion of the key fills it again. The cursor is
    // left where it was.
    bool Remove(const DSIExtIndexKey& in_key, uint32_t in_row) override;

    // The number of distinct keys held (including those whose rows were all removed).
    uint64_t GetKeyCount() const { return m_keyCount; }
    // The entry counts of the leaves from left to right, and the levels of the tree (0 while
    // empty): the shape, for checks.
    std::vector<uint16_t> GetLeafSizes() const;
    uint32_t GetHeight() const;
    // The bytes charged to the memory manager so far.
    uint64_t GetChargedBytes() const { return m_chargedBytes; }

    ETBPlusTreeIndex(const ETBPlusTreeIndex&) = delete;
    ETBPlusTreeIndex& operator=(const ETBPlusTreeIndex&) = delete;

    struct Node;
    struct LeafNode;
    struct InnerNode;

private:
    // What a recursive insertion tells its parent.
    struct InsertOutcome
    {
        Node* m_splitOff;
        bool m_smallestChanged;
    };

    InsertOutcome InsertIntoNode(Node* in_node, Support::AutoPtr<DSIExtIndexKey>& io_key, uint32_t in_row);
    InsertOutcome InsertIntoLeaf(LeafNode* in_leaf, Support::AutoPtr<DSIExtIndexKey>& io_key, uint32_t in_row);
    InsertOutcome InsertIntoInner(InnerNode* in_inner, Support::AutoPtr<DSIExtIndexKey>& io_key,
                                  uint32_t in_row);

    // The first position whose key is not below (in_strict: is above) the key; in [0, count].
    int32_t SearchLeaf(const LeafNode* in_leaf, const DSIExtIndexKey* in_key, bool in_strict) const;
    // The child that may hold the first key not below (in_strict: above) the key.
    int32_t SearchInner(const InnerNode* in_inner, const DSIExtIndexKey* in_key, bool in_strict) const;

    // Puts the cursor on the first key not below (in_strict: above) the key that has rows.
    bool SeekBound(const DSIExtIndexKey& in_key, bool in_strict, uint32_t& out_row);
    bool SeekFirst(uint32_t& out_row);
    bool SeekLast(uint32_t& out_row);
    // From the cursor's key position on, the first key with rows; returns its first row.
    bool SettleOnRows(uint32_t& out_row);

    static const DSIExtIndexKey* SmallestKey(const Node* in_node);

    // Adds bytes to the index's use and reserves budget for them in steps.
    void Charge(uint64_t in_bytes);

    Support::AutoPtr<Node> m_root;
    Support::AutoPtr<ETIndexComparator> m_comparator;
    LeafNode* m_cursorLeaf;
    uint16_t m_cursorKey;
    uint32_t m_cursorRow;
    uint64_t m_keyCount;
    uint64_t m_usedBytes;
    uint64_t m_chargedBytes;
};

} // namespace SQLEngine
} // namespace Varav

#endif
