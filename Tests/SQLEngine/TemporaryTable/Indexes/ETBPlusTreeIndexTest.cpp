// The B+tree temporary index checked against an ordered multimap over many seeded key sets:
// every seek type followed by Next, duplicates in insertion order, sought keys shorter than
// the index's keys, removal of rows; the shape of the first split; and the memory budget,
// whose refusal ends an insertion with HY013.
#include "DSI/DSIException.h"
#include "DSI/MemoryManager.h"
#include "SQLEngine/DSIExt/DSIExtIndexKey.h"
#include "SQLEngine/TemporaryTable/Indexes/ETBPlusTreeIndex.h"
#include "SQLEngine/TemporaryTable/Indexes/ETIndexComparator.h"
#include "SQLEngine/TemporaryTable/Indexes/ETTemporaryIndexFactory.h"
#include "DSI/Client/DSIColumnMetadata.h"
#include "Support/SQLState.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstring>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Varav
{
namespace SQLEngine
{
namespace ETBPlusTreeIndexTestUnit
{

using Support::AutoPtr;

// One segment: false for NULL, else the value.
typedef std::pair<bool, int32_t> RefSegment;
typedef std::vector<RefSegment> RefKey;

RefSegment V(int32_t in_value)
{
    return RefSegment(true, in_value);
}

const RefSegment NUL(false, 0);

// NULL first, segments compared over the common prefix only: the order the index promises.
int32_t RefCompare(const RefKey& in_left, const RefKey& in_right)
{
    const size_t count = std::min(in_left.size(), in_right.size());
    for (size_t i = 0; i < count; ++i)
    {
        if (in_left[i].first != in_right[i].first)
        {
            return in_left[i].first ? 1 : -1;
        }
        if (in_left[i].first && (in_left[i].second != in_right[i].second))
        {
            return (in_left[i].second < in_right[i].second) ? -1 : 1;
        }
    }
    return 0;
}

struct RefLess
{
    bool operator()(const RefKey& in_left, const RefKey& in_right) const { return RefCompare(in_left, in_right) < 0; }
};

// Equal keys keep insertion order in a multimap.
typedef std::multimap<RefKey, uint32_t, RefLess> RefIndex;

AutoPtr<DSIExtIndexKey> MakeKey(const RefKey& in_key)
{
    std::vector<DSIExtIndexKey::Segment>* segments = new std::vector<DSIExtIndexKey::Segment>();
    AutoPtr<DSIExtIndexKey> key(new DSIExtIndexKey(segments));
    for (const RefSegment& segment : in_key)
    {
        unsigned char* bytes = nullptr;
        if (segment.first)
        {
            // Exactly the value's bytes, so that a read past them is seen by the sanitizers.
            bytes = new unsigned char[sizeof(int32_t)];
            std::memcpy(bytes, &segment.second, sizeof(int32_t));
        }
        segments->push_back(DSIExtIndexKey::Segment(bytes, bytes ? uint32_t(sizeof(int32_t)) : 0U));
    }
    return key;
}

// An index over keys of in_columns signed INTEGER columns.
class IndexOfIntegers
{
public:
    explicit IndexOfIntegers(size_t in_columns)
    {
        for (size_t i = 0; i < in_columns; ++i)
        {
            m_types.push_back(Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER));
            m_descriptions.push_back(AutoPtr<DSI::DSIColumnMetadata>(new DSI::DSIColumnMetadata()));
        }
        std::vector<Support::SqlTypeMetadata*> types;
        std::vector<DSI::DSIColumnMetadata*> descriptions;
        for (size_t i = 0; i < in_columns; ++i)
        {
            types.push_back(m_types[i].Get());
            descriptions.push_back(m_descriptions[i].Get());
        }
        m_index.SetKeyComparator(AutoPtr<ETIndexComparator>(new ETIndexComparator(types, descriptions, nullptr)));
    }

    void Insert(const RefKey& in_key, uint32_t in_row) { m_index.Insert(MakeKey(in_key), in_row); }

    ETBPlusTreeIndex m_index;

private:
    std::vector<AutoPtr<Support::SqlTypeMetadata>> m_types;
    std::vector<AutoPtr<DSI::DSIColumnMetadata>> m_descriptions;
};

// The rows from a seek on, through Next until it answers false.
std::vector<uint32_t> SeekAndWalk(ETBPlusTreeIndex& io_index, const RefKey& in_key, DSIExtSeekType in_type)
{
    std::vector<uint32_t> rows;
    uint32_t row = 0;
    AutoPtr<DSIExtIndexKey> key = MakeKey(in_key);
    if (!io_index.Seek(*key, in_type, row))
    {
        return rows;
    }
    rows.push_back(row);
    while (io_index.Next(row))
    {
        rows.push_back(row);
    }
    // The end stays the end.
    EXPECT_FALSE(io_index.Next(row));
    return rows;
}

// What the multimap says the same seek and walk give.
std::vector<uint32_t> Expected(const RefIndex& in_reference, const RefKey& in_key, DSIExtSeekType in_type,
                               size_t in_keyColumns)
{
    std::vector<std::pair<RefKey, uint32_t>> order(in_reference.begin(), in_reference.end());
    size_t start = order.size();
    switch (in_type)
    {
    case DSIEXT_SEEK_FIRST:
        start = 0;
        break;
    case DSIEXT_SEEK_FIRST_NOT_NULL:
    {
        const RefKey allNull(in_keyColumns, NUL);
        for (start = 0; (start < order.size()) && (RefCompare(order[start].first, allNull) <= 0); ++start)
        {
        }
        break;
    }
    case DSIEXT_SEEK_LAST:
        start = order.empty() ? 0 : order.size() - 1;
        break;
    case DSIEXT_SEEK_EQUAL:
    case DSIEXT_SEEK_GREATER_OR_EQUAL:
        for (start = 0; (start < order.size()) && (RefCompare(order[start].first, in_key) < 0); ++start)
        {
        }
        if ((DSIEXT_SEEK_EQUAL == in_type) && (start < order.size()) && (0 != RefCompare(order[start].first, in_key)))
        {
            start = order.size();
        }
        break;
    case DSIEXT_SEEK_GREATER:
        for (start = 0; (start < order.size()) && (RefCompare(order[start].first, in_key) <= 0); ++start)
        {
        }
        break;
    }
    std::vector<uint32_t> rows;
    for (size_t i = start; i < order.size(); ++i)
    {
        rows.push_back(order[i].second);
    }
    return rows;
}

RefKey RandomKey(std::mt19937& io_random, size_t in_segments, int32_t in_range)
{
    std::uniform_int_distribution<int32_t> value(-in_range, in_range);
    std::uniform_int_distribution<int32_t> nullChance(0, 9);
    RefKey key;
    for (size_t i = 0; i < in_segments; ++i)
    {
        key.push_back((0 == nullChance(io_random)) ? NUL : V(value(io_random)));
    }
    return key;
}

void CheckEverySeek(ETBPlusTreeIndex& io_index, const RefIndex& in_reference, std::mt19937& io_random,
                    size_t in_keyColumns, int32_t in_range)
{
    std::uniform_int_distribution<size_t> length(0, in_keyColumns);
    for (int probe = 0; probe < 40; ++probe)
    {
        // Sought keys of every length up to the index's, including the empty key.
        const RefKey sought = RandomKey(io_random, length(io_random), in_range + 2);
        for (int type = 0; type <= 5; ++type)
        {
            SCOPED_TRACE("seek type " + std::to_string(type) + ", probe " + std::to_string(probe) + ", " +
                         std::to_string(sought.size()) + " segments");
            const DSIExtSeekType seekType = static_cast<DSIExtSeekType>(type);
            std::vector<uint32_t> expected = Expected(in_reference, sought, seekType, in_keyColumns);
            if (DSIEXT_SEEK_LAST == seekType)
            {
                // The last key's last row, after which Next has nothing.
                ASSERT_EQ(expected, SeekAndWalk(io_index, sought, seekType));
                continue;
            }
            ASSERT_EQ(expected, SeekAndWalk(io_index, sought, seekType));
        }
    }
    // Unknown seek types find nothing.
    uint32_t row = 0;
    AutoPtr<DSIExtIndexKey> key = MakeKey(RefKey());
    EXPECT_FALSE(io_index.Seek(*key, static_cast<DSIExtSeekType>(6), row));
}

TEST(ETBPlusTreeIndexTest, SeeksAndWalksMatchAnOrderedMultimap)
{
    struct Case
    {
        uint32_t seed;
        size_t keyColumns;
        uint32_t rows;
        int32_t range;
        // 0 random, 1 ascending, 2 descending keys.
        int order;
    };
    const Case kCases[] = {
        {1, 2, 3000, 30, 0}, {2, 1, 2000, 400, 0}, {3, 3, 1500, 6, 0}, {4, 2, 600, 1000, 1},
        {5, 2, 600, 1000, 2}, {6, 1, 25, 100, 1},  {7, 1, 1, 5, 0},    {8, 2, 5000, 3, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        std::mt19937 random(c.seed);
        IndexOfIntegers index(c.keyColumns);
        RefIndex reference;
        std::vector<RefKey> keys;
        for (uint32_t row = 0; row < c.rows; ++row)
        {
            RefKey key = RandomKey(random, c.keyColumns, c.range);
            if (0 != c.order)
            {
                const int32_t value = static_cast<int32_t>((1 == c.order) ? row : c.rows - row);
                key.assign(c.keyColumns, V(value));
            }
            keys.push_back(key);
            index.Insert(key, row);
            reference.insert(std::make_pair(key, row));
        }
        CheckEverySeek(index.m_index, reference, random, c.keyColumns, c.range);

        // Next alone, before any seek, walks the whole index from its smallest key.
        IndexOfIntegers fresh(c.keyColumns);
        for (uint32_t row = 0; row < c.rows; ++row)
        {
            fresh.Insert(keys[row], row);
        }
        std::vector<uint32_t> walked;
        uint32_t row = 0;
        while (fresh.m_index.Next(row))
        {
            walked.push_back(row);
        }
        EXPECT_EQ(Expected(reference, RefKey(), DSIEXT_SEEK_FIRST, c.keyColumns), walked);

        // Remove about a third of the rows, and every row of the largest keys, so that whole
        // leaves at the end hold keys without rows.
        std::bernoulli_distribution removeIt(0.35);
        RefIndex::const_iterator top = reference.begin();
        std::advance(top, reference.size() * 19 / 20);
        const RefKey threshold = top->first;
        for (uint32_t r = 0; r < c.rows; ++r)
        {
            const bool isLargest = (c.rows > 40) && (RefCompare(keys[r], threshold) >= 0);
            if (isLargest || removeIt(random))
            {
                AutoPtr<DSIExtIndexKey> key = MakeKey(keys[r]);
                ASSERT_TRUE(index.m_index.Remove(*key, r));
                EXPECT_FALSE(index.m_index.Remove(*key, r)) << "removed twice";
                for (RefIndex::iterator it = reference.lower_bound(keys[r]); it != reference.end(); ++it)
                {
                    if (it->second == r)
                    {
                        reference.erase(it);
                        break;
                    }
                }
            }
        }
        // A key that was never inserted, and a row that its key does not list.
        AutoPtr<DSIExtIndexKey> absent = MakeKey(RefKey(c.keyColumns, V(c.range + 5000)));
        EXPECT_FALSE(index.m_index.Remove(*absent, 0));
        CheckEverySeek(index.m_index, reference, random, c.keyColumns, c.range);

        // Rows come back into a key that had lost them all, after the rows still there.
        for (uint32_t r = 0; r < c.rows; r += 7)
        {
            index.Insert(keys[r], c.rows + r);
            reference.insert(std::make_pair(keys[r], c.rows + r));
        }
        CheckEverySeek(index.m_index, reference, random, c.keyColumns, c.range);
    }
}

TEST(ETBPlusTreeIndexTest, TwentyFiveAscendingKeysSplitTheRootLeafTwelveAndThirteen)
{
    IndexOfIntegers index(1);
    for (int32_t value = 1; value <= 24; ++value)
    {
        index.Insert({V(value)}, static_cast<uint32_t>(value));
    }
    EXPECT_EQ((std::vector<uint16_t>{24}), index.m_index.GetLeafSizes());
    EXPECT_EQ(1u, index.m_index.GetHeight());
    index.Insert({V(25)}, 25);
    EXPECT_EQ((std::vector<uint16_t>{12, 13}), index.m_index.GetLeafSizes());
    EXPECT_EQ(2u, index.m_index.GetHeight());
    // The separator is the 13th key: seeking it lands on the second leaf's first row, and the
    // key just below it is the first leaf's last.
    EXPECT_EQ((std::vector<uint32_t>{13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}),
              SeekAndWalk(index.m_index, {V(13)}, DSIEXT_SEEK_EQUAL));
    EXPECT_EQ(13u, SeekAndWalk(index.m_index, {V(12)}, DSIEXT_SEEK_GREATER).front());
    EXPECT_EQ(12u, SeekAndWalk(index.m_index, {V(12)}, DSIEXT_SEEK_EQUAL).front());
    EXPECT_EQ(25u, index.m_index.GetKeyCount());
}

TEST(ETBPlusTreeIndexTest, SeeksBetweenLeavesAndBeyondTheEnd)
{
    IndexOfIntegers index(1);
    // Even values 2 to 50: the first leaf ends at 24, the second starts at 26.
    for (int32_t value = 2; value <= 50; value += 2)
    {
        index.Insert({V(value)}, static_cast<uint32_t>(value));
    }
    ASSERT_EQ((std::vector<uint16_t>{12, 13}), index.m_index.GetLeafSizes());
    EXPECT_EQ(26u, SeekAndWalk(index.m_index, {V(25)}, DSIEXT_SEEK_GREATER).front());
    EXPECT_EQ(26u, SeekAndWalk(index.m_index, {V(25)}, DSIEXT_SEEK_GREATER_OR_EQUAL).front());
    EXPECT_EQ(26u, SeekAndWalk(index.m_index, {V(24)}, DSIEXT_SEEK_GREATER).front());
    EXPECT_TRUE(SeekAndWalk(index.m_index, {V(51)}, DSIEXT_SEEK_GREATER_OR_EQUAL).empty());
    EXPECT_TRUE(SeekAndWalk(index.m_index, {V(50)}, DSIEXT_SEEK_GREATER).empty());
    EXPECT_TRUE(SeekAndWalk(index.m_index, {V(25)}, DSIEXT_SEEK_EQUAL).empty());
    // Below every key: the search must not step before position 0.
    EXPECT_TRUE(SeekAndWalk(index.m_index, {V(1)}, DSIEXT_SEEK_EQUAL).empty());
    EXPECT_EQ(2u, SeekAndWalk(index.m_index, {V(-5)}, DSIEXT_SEEK_GREATER).front());
    // A failed seek leaves nothing for Next.
    uint32_t row = 0;
    EXPECT_FALSE(index.m_index.Next(row));
}

TEST(ETBPlusTreeIndexTest, DuplicateKeysListTheirRowsInInsertionOrder)
{
    IndexOfIntegers index(1);
    index.Insert({V(5)}, 7);
    index.Insert({V(8)}, 1);
    index.Insert({V(5)}, 3);
    index.Insert({V(5)}, 9);
    EXPECT_EQ(2u, index.m_index.GetKeyCount());
    EXPECT_EQ((std::vector<uint32_t>{7, 3, 9, 1}), SeekAndWalk(index.m_index, {V(5)}, DSIEXT_SEEK_EQUAL));
    // The last row of the last key, then the end.
    EXPECT_EQ((std::vector<uint32_t>{1}), SeekAndWalk(index.m_index, {}, DSIEXT_SEEK_LAST));
}

TEST(ETBPlusTreeIndexTest, NullKeysSortFirstAndTheFirstNotNullSeekSkipsTheAllNullKey)
{
    IndexOfIntegers index(2);
    index.Insert({V(1), V(1)}, 0);
    index.Insert({NUL, NUL}, 1);
    index.Insert({NUL, V(-4)}, 2);
    index.Insert({V(-9), NUL}, 3);
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 0}), SeekAndWalk(index.m_index, {}, DSIEXT_SEEK_FIRST));
    EXPECT_EQ((std::vector<uint32_t>{2, 3, 0}), SeekAndWalk(index.m_index, {}, DSIEXT_SEEK_FIRST_NOT_NULL));
}

TEST(ETBPlusTreeIndexTest, AnEmptyIndexFindsNothing)
{
    for (int type = 0; type <= 5; ++type)
    {
        IndexOfIntegers index(1);
        EXPECT_TRUE(SeekAndWalk(index.m_index, {V(1)}, static_cast<DSIExtSeekType>(type)).empty()) << type;
        uint32_t row = 0;
        EXPECT_FALSE(index.m_index.Next(row));
        AutoPtr<DSIExtIndexKey> key = MakeKey({V(1)});
        EXPECT_FALSE(index.m_index.Remove(*key, 0));
    }
    AutoPtr<ITemporaryIndex> made = ETTemporaryIndexFactory::CreateIndexImpl();
    ASSERT_NE(nullptr, dynamic_cast<ETBPlusTreeIndex*>(made.Get()));
    // Without a comparator nothing can be inserted.
    EXPECT_THROW(made->Insert(MakeKey({V(1)}), 0), Support::ErrorException);
}

// A memory manager of a small budget as the process's, for the life of the object.
class SmallBudget
{
public:
    explicit SmallBudget(uint64_t in_limit) : m_manager(new DSI::MemoryManager(DSI::MemoryManager::STRATEGY_SWAP, in_limit, 100))
    {
        DSI::MemoryManager::SetInstance(m_manager);
    }
    ~SmallBudget() { DSI::MemoryManager::SetInstance(nullptr); }

    DSI::MemoryManager* m_manager;
};

TEST(ETBPlusTreeIndexTest, AnIndexBeyondTheMemoryBudgetIsRefusedWithHY013)
{
    SmallBudget budget(1u << 20);
    {
        IndexOfIntegers index(2);
        uint32_t inserted = 0;
        try
        {
            for (uint32_t row = 0; row < 1000000; ++row)
            {
                index.Insert({V(static_cast<int32_t>(row)), V(7)}, row);
                ++inserted;
            }
            FAIL() << "a million keys fit a 1 MiB budget";
        }
        catch (const DSI::DSIException& e)
        {
            EXPECT_EQ("DSIIndexMemLimitErr", e.GetMessageKeyOrText().GetAsUTF8());
            EXPECT_EQ("HY013", std::string(Support::SQLState(e.GetStateKey()).c_str()));
        }
        EXPECT_GT(inserted, 1000u);
        EXPECT_LE(index.m_index.GetChargedBytes(), 1u << 20);
        EXPECT_GT(budget.m_manager->GetUsed(), 0u);
        // The index is still whole: every key inserted before the refusal is found.
        EXPECT_EQ(inserted, index.m_index.GetKeyCount());
        EXPECT_EQ((std::vector<uint32_t>{inserted - 1}),
                  SeekAndWalk(index.m_index, {V(static_cast<int32_t>(inserted - 1))}, DSIEXT_SEEK_GREATER_OR_EQUAL));
    }
    // Destroying the index gives its budget back.
    EXPECT_EQ(0u, budget.m_manager->GetUsed());
}

} // namespace ETBPlusTreeIndexTestUnit
} // namespace SQLEngine
} // namespace Varav
