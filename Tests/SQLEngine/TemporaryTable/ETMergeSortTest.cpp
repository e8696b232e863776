// The external merge sort over a row store that spills: the passes and runs it makes, the
// order and the rows it gives against std::sort of a copy, the blocks it keeps in memory, the
// swap files it leaves, and a cancel before the first pass, between groups and inside a group.

#include "TemporaryStorageFixture.h"

#include "Common/EncodingTestUtils.h"

#include "DSI/SwapManager.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/ICellComparatorFactory.h"
#include "SQLEngine/DSIExt/SESqlEngineException.h"
#include "SQLEngine/TemporaryTable/ETKeySet.h"
#include "SQLEngine/TemporaryTable/ETMSSwapAssistant.h"
#include "SQLEngine/TemporaryTable/ETMergeInfo.h"
#include "SQLEngine/TemporaryTable/ETMergeSort.h"
#include "SQLEngine/TemporaryTable/ETRowComparator.h"
#include "Support/SQLState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace Varav
{
namespace SQLEngine
{
namespace
{

using Support::AutoPtr;
using Support::SharedPtr;

typedef std::pair<int32_t, std::string> KeyAndText;

// Pseudo-random keys with repeats, each with a text that tells the rows apart.
std::vector<KeyAndText> MakeRows(uint64_t in_count, int32_t in_keyRange)
{
    std::vector<KeyAndText> rows;
    rows.reserve(in_count);
    uint64_t state = 12345;
    for (uint64_t i = 0; i < in_count; ++i)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        rows.push_back(KeyAndText(static_cast<int32_t>((state >> 33) % static_cast<uint64_t>(in_keyRange)) -
                                      in_keyRange / 2,
                                  "r" + std::to_string(i)));
    }
    return rows;
}

// Counts the comparisons of INTEGER keys and sets the cancel flag at the given one.
class CancelingComparator : public ICellComparator
{
public:
    CancelingComparator(std::atomic<bool>& io_flag, uint64_t in_cancelAt)
        : m_flag(io_flag), m_cancelAt(in_cancelAt)
    {
    }

    int32_t Compare(const unsigned char* in_left, uint32_t, const unsigned char* in_right, uint32_t) override
    {
        if (++m_count == m_cancelAt)
        {
            m_flag = true;
        }
        int32_t left = 0;
        int32_t right = 0;
        std::memcpy(&left, in_left, sizeof(left));
        std::memcpy(&right, in_right, sizeof(right));
        return (left < right) ? -1 : ((right < left) ? 1 : 0);
    }

    std::atomic<bool>& m_flag;
    uint64_t m_cancelAt;
    uint64_t m_count = 0;
};

class CancelingFactory : public ICellComparatorFactory
{
public:
    CancelingFactory(std::atomic<bool>& io_flag, uint64_t in_cancelAt)
        : m_flag(io_flag), m_cancelAt(in_cancelAt)
    {
    }

    AutoPtr<ICellComparator> MakeNewCellComparator(Support::SqlTypeMetadata*) override
    {
        return AutoPtr<ICellComparator>(new CancelingComparator(m_flag, m_cancelAt));
    }

    std::atomic<bool>& m_flag;
    uint64_t m_cancelAt;
};

class CancelingProvider : public DSIExtCustomBehaviorProvider
{
public:
    CancelingProvider(std::atomic<bool>& io_flag, uint64_t in_cancelAt)
    {
        SetCellComparatorFactory(AutoPtr<ICellComparatorFactory>(new CancelingFactory(io_flag, in_cancelAt)));
    }
};

// Sets the cancel flag once the given number of groups is merged.
class CancelAfterGroups : public ETMergeSort
{
public:
    CancelAfterGroups(uint32_t in_fanIn, ETRowComparator& in_comparator, std::atomic<bool>& io_flag,
                      uint64_t in_groups)
        : ETMergeSort(in_fanIn, in_comparator), m_flag(io_flag), m_groups(in_groups)
    {
    }

    uint64_t m_merged = 0;

protected:
    void MergeChunks(const ETMergeInfo& in_info) override
    {
        ETMergeSort::MergeChunks(in_info);
        if (++m_merged == m_groups)
        {
            m_flag = true;
        }
    }

private:
    std::atomic<bool>& m_flag;
    uint64_t m_groups;
};

// Sets the cancel flag at the given new row block once armed.
class CancelingMemoryManager : public Tests::CountingMemoryManager
{
public:
    CancelingMemoryManager(uint16_t in_strategy, std::atomic<bool>& io_flag, uint64_t in_cancelAt)
        : Tests::CountingMemoryManager(in_strategy, 1ULL << 30), m_flag(io_flag), m_cancelAt(in_cancelAt)
    {
    }

    DSI::RowBlock* AllocateBlock(uint64_t in_blockNumber,
                                 const DSI::RowBlockProperties& in_properties) override
    {
        if (m_isArmed && (++m_count == m_cancelAt))
        {
            m_flag = true;
        }
        return Tests::CountingMemoryManager::AllocateBlock(in_blockNumber, in_properties);
    }

    bool m_isArmed = false;

private:
    std::atomic<bool>& m_flag;
    uint64_t m_cancelAt;
    uint64_t m_count = 0;
};

class ETMergeSortTest : public Tests::TemporaryStorageFixture
{
protected:
    ETMergeSortTest()
    {
        // Six characters: room for 24 bytes of UTF-8.
        m_columns.Add(SQL_INTEGER).Add(SQL_VARCHAR, 6);
        Collate(m_columns);
    }

    // A store of the rows with at most in_limit resident blocks (0: no limit).
    void Fill(const std::vector<KeyAndText>& in_rows, uint64_t in_blockSize, uint64_t in_limit)
    {
        m_store = new DSI::SwapManager(
            in_blockSize, m_columns, nullptr, 256, 1, 3,
            new ETMSSwapAssistant(DSI::MemoryManager::GetInstance()->ChooseRowBlockCount(in_limit)));
        Tests::RowValues values(m_columns);
        for (const KeyAndText& row : in_rows)
        {
            DSI::RowBlock* block = m_store->AppendRow();
            block->WriteData(0, values.Fixed<int32_t>(0, row.first), 0);
            block->WriteData(1, values.Bytes(1, row.second), 0);
        }
        m_store->MarkFinishAppending();
    }

    // Ten full 1 KiB blocks of rows, at most in_limit resident (0: no limit); returns the rows stored.
    std::vector<KeyAndText> FillTenBlocks(uint64_t in_limit)
    {
        // A first store tells how many rows a block holds.
        Fill(MakeRows(1, 10), 1024, in_limit);
        const std::vector<KeyAndText> rows = MakeRows(10 * m_store->GetRowsPerBlock(), 1000);
        Fill(rows, 1024, in_limit);
        return rows;
    }

    std::vector<KeyAndText> ReadAll()
    {
        std::vector<KeyAndText> rows;
        DSI::RowBlock* block = nullptr;
        const uint64_t keyOffset = m_store->GetColumnOffset(0);
        const uint64_t textOffset = m_store->GetColumnOffset(1);
        for (uint64_t r = 0; r < m_store->GetRowCount(); ++r)
        {
            m_store->MoveToRow(block, r);
            const uint8_t* row = block->GetCurrentRow();
            int32_t key = 0;
            uint32_t length = 0;
            std::memcpy(&key, row + keyOffset + 4, sizeof(key));
            std::memcpy(&length, row + textOffset + 4, sizeof(length));
            rows.push_back(
                KeyAndText(key, std::string(reinterpret_cast<const char*>(row + textOffset + 8), length)));
        }
        m_store->MarkFinishRetrieving(nullptr);
        return rows;
    }

    // A store of the rows, the key NULL where in_nulls says so, with at most in_limit resident
    // blocks (0: no limit).
    void FillWithNulls(const std::vector<KeyAndText>& in_rows, const std::vector<bool>& in_nulls,
                       uint64_t in_blockSize, uint64_t in_limit)
    {
        m_store = new DSI::SwapManager(
            in_blockSize, m_columns, nullptr, 256, 1, 3,
            new ETMSSwapAssistant(DSI::MemoryManager::GetInstance()->ChooseRowBlockCount(in_limit)));
        Tests::RowValues values(m_columns);
        for (size_t i = 0; i < in_rows.size(); ++i)
        {
            DSI::RowBlock* block = m_store->AppendRow();
            block->WriteData(0, in_nulls[i] ? values.Null(0) : values.Fixed<int32_t>(0, in_rows[i].first), 0);
            block->WriteData(1, values.Bytes(1, in_rows[i].second), 0);
        }
        m_store->MarkFinishAppending();
    }

    // The key of each row of the store in order, NULL keys as their text with "NULL " before it.
    std::vector<std::string> ReadKeysAndNulls()
    {
        std::vector<std::string> rows;
        DSI::RowBlock* block = nullptr;
        const uint64_t keyOffset = m_store->GetColumnOffset(0);
        const uint64_t textOffset = m_store->GetColumnOffset(1);
        for (uint64_t r = 0; r < m_store->GetRowCount(); ++r)
        {
            m_store->MoveToRow(block, r);
            const uint8_t* row = block->GetCurrentRow();
            int32_t key = 0;
            uint32_t length = 0;
            std::memcpy(&key, row + keyOffset + 4, sizeof(key));
            std::memcpy(&length, row + textOffset + 4, sizeof(length));
            const std::string text(reinterpret_cast<const char*>(row + textOffset + 8), length);
            rows.push_back((0 == row[keyOffset]) ? "NULL " + text : std::to_string(key) + " " + text);
        }
        m_store->MarkFinishRetrieving(nullptr);
        return rows;
    }

    // The text column as a key.
    ETColumnKeyInfo TextKey(bool in_isAscending) const
    {
        return ETColumnKeyInfo(m_store->GetColumnOffset(1), m_columns.GetColumn(1)->GetMetadata(),
                               m_columns.GetColumn(1)->GetCollation(), in_isAscending);
    }

    ETColumnKeyInfo IntegerKeyInfo(bool in_isAscending) const
    {
        return ETColumnKeyInfo(m_store->GetColumnOffset(0), m_columns.GetColumn(0)->GetMetadata(),
                               SharedPtr<DSI::ICollation>(), in_isAscending);
    }

    std::vector<ETColumnKeyInfo> IntegerKey() const
    {
        return std::vector<ETColumnKeyInfo>{ETColumnKeyInfo(m_store->GetColumnOffset(0),
                                                            m_columns.GetColumn(0)->GetMetadata(),
                                                            SharedPtr<DSI::ICollation>(), true)};
    }

    // The sorted keys and the same rows as in_rows.
    void ExpectSorted(const std::vector<KeyAndText>& in_rows)
    {
        const std::vector<KeyAndText> sorted = ReadAll();
        std::vector<int32_t> keys;
        std::vector<int32_t> expectedKeys;
        for (const KeyAndText& row : sorted)
        {
            keys.push_back(row.first);
        }
        for (const KeyAndText& row : in_rows)
        {
            expectedKeys.push_back(row.first);
        }
        std::sort(expectedKeys.begin(), expectedKeys.end());
        EXPECT_EQ(expectedKeys, keys);
        std::vector<KeyAndText> rows = sorted;
        std::vector<KeyAndText> expectedRows = in_rows;
        std::sort(rows.begin(), rows.end());
        std::sort(expectedRows.begin(), expectedRows.end());
        EXPECT_TRUE(expectedRows == rows) << "the sort lost, doubled or changed rows";
    }

    void ExpectCanceled(const Support::ErrorException& in_error)
    {
        EXPECT_EQ("OperationCanceled", KeyOf(in_error));
        EXPECT_EQ("HY008", std::string(Support::SQLState(in_error.GetStateKey()).c_str()));
    }

    Tests::FakeColumns m_columns;
    AutoPtr<DSI::SwapManager> m_store;
};

TEST_F(ETMergeSortTest, TenBlocksMergeFourAtATimeIntoThreeRunsThenOne)
{
    InstallCounting(DSI::MemoryManager::STRATEGY_SWAP);
    const std::vector<KeyAndText> rows = FillTenBlocks(4);
    ASSERT_EQ(10u, m_store->GetBlockCount());

    ETKeySet keys(IntegerKey(), nullptr, 1);
    ETRowComparator comparator(keys);
    ETMergeSort sort(4, comparator);
    std::atomic<bool> canceled(false);
    sort.Sort(m_store, canceled);
    EXPECT_EQ((std::vector<uint64_t>{3, 1}), sort.GetRunCounts());
    ExpectSorted(rows);
}

TEST_F(ETMergeSortTest, AWideFanInMergesEveryBlockInOnePass)
{
    InstallCounting(DSI::MemoryManager::STRATEGY_MEMORY);
    const std::vector<KeyAndText> rows = FillTenBlocks(0);
    ETKeySet keys(IntegerKey(), nullptr, 1);
    ETRowComparator comparator(keys);
    ETMergeSort sort(256, comparator);
    std::atomic<bool> canceled(false);
    sort.Sort(m_store, canceled);
    EXPECT_EQ((std::vector<uint64_t>{1}), sort.GetRunCounts());
    ExpectSorted(rows);
}

TEST_F(ETMergeSortTest, WithoutSwappingANarrowFanInStillMergesInOnePassWithinTwiceTheRows)
{
    // Nothing can be swapped: every block is resident whatever the fan-in, so the merge takes
    // every run at once and holds no more than the rows twice over (the runs and the merged run)
    // and a block or two in the pools. With swapping the fan-in groups the runs (see above).
    Tests::CountingMemoryManager* manager = InstallCounting(DSI::MemoryManager::STRATEGY_MEMORY);
    const std::vector<KeyAndText> rows = FillTenBlocks(0);
    ASSERT_EQ(10u, m_store->GetBlockCount());
    ETKeySet keys(IntegerKey(), nullptr, 1);
    ETRowComparator comparator(keys);
    ETMergeSort sort(4, comparator);
    std::atomic<bool> canceled(false);
    sort.Sort(m_store, canceled);
    EXPECT_EQ((std::vector<uint64_t>{1}), sort.GetRunCounts());
    ExpectSorted(rows);
    EXPECT_LE(manager->m_peak, static_cast<int64_t>(2 * 10 + 2));
}

TEST_F(ETMergeSortTest, ResidentBlocksSortAtOnceAndEqualKeysKeepTheirArrivalOrder)
{
    // Every block is still in memory when the sort starts, whatever the strategy: the rows are
    // sorted at once, in one pass however narrow the fan-in, and rows of equal keys come out in
    // the order they were appended.
    struct Case
    {
        const char* name;
        uint16_t strategy;
        uint64_t residentLimit;
    };
    const Case cases[] = {{"unbounded strategy", DSI::MemoryManager::STRATEGY_SWAP_UNBOUNDED, 4},
                          {"swapping, every block within the limit", DSI::MemoryManager::STRATEGY_SWAP, 16},
                          {"memory only", DSI::MemoryManager::STRATEGY_MEMORY, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        InstallCounting(c.strategy);
        Fill(MakeRows(1, 10), 1024, c.residentLimit);
        std::vector<KeyAndText> rows = MakeRows(10 * m_store->GetRowsPerBlock(), 7);
        Fill(rows, 1024, c.residentLimit);
        ASSERT_EQ(10u, m_store->GetBlockCount());
        ETKeySet keys(IntegerKey(), nullptr, 1);
        ETRowComparator comparator(keys);
        ETMergeSort sort(4, comparator);
        std::atomic<bool> canceled(false);
        sort.Sort(m_store, canceled);
        EXPECT_EQ((std::vector<uint64_t>{1}), sort.GetRunCounts());
        std::stable_sort(rows.begin(), rows.end(), [](const KeyAndText& in_left, const KeyAndText& in_right)
                         { return in_left.first < in_right.first; });
        EXPECT_TRUE(rows == ReadAll()) << "rows of equal keys left their arrival order";
        m_store.Clear();
        EXPECT_TRUE(SwapFiles().empty());
    }
}

TEST_F(ETMergeSortTest, ResidentAndMergedSortsAgreeOnNullsDirectionsAndLaterKeys)
{
    // Keys that codes alone cannot order: NULLs, descending keys, texts sharing their first
    // eight bytes and a second key. Sorted at once (every block resident) and merged (blocks
    // spilled), the rows, unique in their keys, come out in the same order.
    std::vector<KeyAndText> rows = MakeRows(400, 9);
    std::vector<bool> nulls;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        nulls.push_back(0 == i % 5);
        rows[i].second = ((0 == i % 3) ? "shared__prefix" : "") + std::to_string(rows.size() - i);
    }
    struct Case
    {
        const char* name;
        bool integerFirst;
        bool integerAscending;
        bool textAscending;
    };
    const Case cases[] = {{"integer, text", true, true, true},
                          {"integer descending, text", true, false, true},
                          {"integer, text descending", true, true, false},
                          {"text, integer descending", false, false, true},
                          {"text descending, integer", false, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> orders[2];
        for (int resident = 0; resident < 2; ++resident)
        {
            InstallCounting(resident ? DSI::MemoryManager::STRATEGY_SWAP_UNBOUNDED
                                     : DSI::MemoryManager::STRATEGY_SWAP);
            FillWithNulls(rows, nulls, 1024, 4);
            ASSERT_LT(4u, m_store->GetBlockCount());
            std::vector<ETColumnKeyInfo> infos{IntegerKeyInfo(c.integerAscending), TextKey(c.textAscending)};
            if (!c.integerFirst)
            {
                std::swap(infos[0], infos[1]);
            }
            ETKeySet keys(infos, nullptr, 1);
            ETRowComparator comparator(keys);
            ETMergeSort sort(4, comparator);
            std::atomic<bool> canceled(false);
            sort.Sort(m_store, canceled);
            if (resident)
            {
                EXPECT_EQ((std::vector<uint64_t>{1}), sort.GetRunCounts());
            }
            else
            {
                EXPECT_LT(1u, sort.GetRunCounts().size());
            }
            orders[resident] = ReadKeysAndNulls();
            m_store.Clear();
        }
        EXPECT_EQ(rows.size(), orders[1].size());
        EXPECT_TRUE(orders[0] == orders[1]) << "the sort at once and the merge disagree";
    }
}

TEST_F(ETMergeSortTest, UnderTheUnboundedStrategyAMemoryLimitFallsBackToMerging)
{
    // The unbounded strategy spills once the memory limit refuses a block. Rows that spilled
    // while the store filled are merged in groups of the fan-in; rows that all stayed in memory,
    // but leave no room for the sort's arrays of codes, are merged in one pass while the merged
    // run spills. Either way the rows come out sorted and the swap files go with the stores.
    struct Case
    {
        const char* name;
        uint64_t limitBlocks;
        bool spillsWhileFilling;
    };
    const Case cases[] = {{"spilled while filling", 6, true}, {"no room for the codes", 13, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        InstallCounting(DSI::MemoryManager::STRATEGY_SWAP_UNBOUNDED,
                        c.limitBlocks * (1024 + DSI::MemoryManager::ROW_BLOCK_OVERHEAD));
        const std::vector<KeyAndText> rows = FillTenBlocks(0);
        ASSERT_EQ(10u, m_store->GetBlockCount());
        EXPECT_EQ(c.spillsWhileFilling, !SwapFiles().empty());
        ETKeySet keys(IntegerKey(), nullptr, 1);
        ETRowComparator comparator(keys);
        ETMergeSort sort(4, comparator);
        std::atomic<bool> canceled(false);
        sort.Sort(m_store, canceled);
        if (c.spillsWhileFilling)
        {
            EXPECT_LT(1u, sort.GetRunCounts().size());
        }
        else
        {
            EXPECT_EQ((std::vector<uint64_t>{1}), sort.GetRunCounts());
        }
        ExpectSorted(rows);
        m_store.Clear();
        EXPECT_TRUE(SwapFiles().empty());
    }
}

TEST_F(ETMergeSortTest, ResidentBlocksOfKeysWithoutCodesMergeInOnePass)
{
    // A data store's own comparator gives no codes: the resident blocks are merged, every run
    // at once even under a swapping strategy.
    InstallCounting(DSI::MemoryManager::STRATEGY_SWAP_UNBOUNDED);
    const std::vector<KeyAndText> rows = FillTenBlocks(4);
    std::atomic<bool> canceled(false);
    CancelingProvider provider(canceled, 0);
    ETKeySet keys(IntegerKey(), &provider, 1);
    ETRowComparator comparator(keys);
    ASSERT_FALSE(comparator.HasLeadingKeyCode());
    ETMergeSort sort(4, comparator);
    sort.Sort(m_store, canceled);
    EXPECT_EQ((std::vector<uint64_t>{1}), sort.GetRunCounts());
    ExpectSorted(rows);
}

TEST_F(ETMergeSortTest, ACancelWhileResidentRowsAreCopiedIsReportedAndTheGivenStoreKeepsItsRows)
{
    // The flag comes while the sorted rows go into the other store (its third new block).
    std::atomic<bool> canceled(false);
    CancelingMemoryManager* manager =
        new CancelingMemoryManager(DSI::MemoryManager::STRATEGY_SWAP_UNBOUNDED, canceled, 3);
    DSI::MemoryManager::SetInstance(manager);
    const std::vector<KeyAndText> rows = FillTenBlocks(4);
    DSI::SwapManager* given = m_store.Get();
    ETKeySet keys(IntegerKey(), nullptr, 1);
    ETRowComparator comparator(keys);
    ETMergeSort sort(4, comparator);
    manager->m_isArmed = true;
    try
    {
        sort.Sort(m_store, canceled);
        FAIL() << "a cancel while copying the sorted rows went unnoticed";
    }
    catch (const Support::ErrorException& e)
    {
        ExpectCanceled(e);
    }
    ASSERT_TRUE(canceled);
    EXPECT_EQ(given, m_store.Get());
    EXPECT_EQ(rows.size(), m_store->GetRowCount());
    std::vector<KeyAndText> kept = ReadAll();
    std::vector<KeyAndText> expected = rows;
    std::sort(kept.begin(), kept.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(expected == kept) << "the given store lost rows";
    m_store.Clear();
    EXPECT_TRUE(SwapFiles().empty());
}

TEST_F(ETMergeSortTest, WithoutSwappingALimitThatLeavesNoRoomForTheCodesStillSorts)
{
    // Memory only, with room for the rows twice over and a block, not for the arrays of codes
    // as well: the merge, which needs no arrays, sorts the rows instead of running out of memory.
    InstallCounting(DSI::MemoryManager::STRATEGY_MEMORY,
                    22 * (1024 + DSI::MemoryManager::ROW_BLOCK_OVERHEAD));
    const std::vector<KeyAndText> rows = FillTenBlocks(0);
    ASSERT_EQ(10u, m_store->GetBlockCount());
    ETKeySet keys(IntegerKey(), nullptr, 1);
    ETRowComparator comparator(keys);
    ETMergeSort sort(4, comparator);
    std::atomic<bool> canceled(false);
    sort.Sort(m_store, canceled);
    EXPECT_EQ((std::vector<uint64_t>{1}), sort.GetRunCounts());
    ExpectSorted(rows);
}

TEST_F(ETMergeSortTest, LongRunsOfEqualCodesComeOutInOrder)
{
    // A first key of few values and a second key: runs of equal codes too long for the
    // comparator to order in place (the rows of a run lie all over the blocks) go to the merge,
    // shorter ones are ordered where they are. Either way the rows come out in key order.
    struct Case
    {
        const char* name;
        int32_t keyRange;
    };
    const Case cases[] = {{"two values", 2}, {"five hundred values", 500}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        InstallCounting(DSI::MemoryManager::STRATEGY_SWAP_UNBOUNDED);
        std::vector<KeyAndText> rows = MakeRows(20000, c.keyRange);
        Fill(rows, 1024, 0);
        ETKeySet keys(std::vector<ETColumnKeyInfo>{IntegerKeyInfo(true), TextKey(true)}, nullptr, 1);
        ETRowComparator comparator(keys);
        ETMergeSort sort(4, comparator);
        std::atomic<bool> canceled(false);
        sort.Sort(m_store, canceled);
        EXPECT_EQ((std::vector<uint64_t>{1}), sort.GetRunCounts());
        std::sort(rows.begin(), rows.end());
        EXPECT_TRUE(rows == ReadAll()) << "the rows are out of key order";
        m_store.Clear();
    }
}

TEST_F(ETMergeSortTest, OneBlockIsSortedInPlaceAndNoRowsNeedNoMerge)
{
    InstallCounting(DSI::MemoryManager::STRATEGY_SWAP);
    const std::vector<KeyAndText> rows = MakeRows(5, 10);
    Fill(rows, 1024, 4);
    DSI::SwapManager* given = m_store.Get();
    ETKeySet keys(IntegerKey(), nullptr, 1);
    ETRowComparator comparator(keys);
    std::atomic<bool> canceled(false);
    {
        ETMergeSort sort(4, comparator);
        sort.Sort(m_store, canceled);
        EXPECT_TRUE(sort.GetRunCounts().empty());
    }
    EXPECT_EQ(given, m_store.Get());
    ExpectSorted(rows);

    Fill(std::vector<KeyAndText>(), 1024, 4);
    ETMergeSort sort(4, comparator);
    sort.Sort(m_store, canceled);
    EXPECT_EQ(0u, m_store->GetRowCount());
}

TEST_F(ETMergeSortTest, ManyRowsSpilledInSmallBlocksComeOutInOrder)
{
    struct Case
    {
        uint64_t blockSize;
        uint64_t limit;
    };
    const Case cases[] = {{1024, 3}, {2048, 4}, {4096, 4}};
    const std::vector<KeyAndText> rows = MakeRows(100000, 20000);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.blockSize) + " bytes, " + std::to_string(c.limit) + " blocks");
        Tests::CountingMemoryManager* manager = InstallCounting(DSI::MemoryManager::STRATEGY_SWAP);
        Fill(rows, c.blockSize, c.limit);
        // The rows did not fit: the store spilled into a private file.
        EXPECT_EQ(std::vector<unsigned>{0600u}, SwapFileModes());

        ETKeySet keys(IntegerKey(), nullptr, 1);
        ETRowComparator comparator(keys);
        ETMergeSort sort(4, comparator);
        std::atomic<bool> canceled(false);
        sort.Sort(m_store, canceled);
        EXPECT_LT(2u, sort.GetRunCounts().size());
        EXPECT_EQ(1u, sort.GetRunCounts().back());
        ExpectSorted(rows);
        // Each of the two stores keeps at most its limit resident, and a block or two in its pool.
        EXPECT_LE(manager->m_peak, static_cast<int64_t>(2 * c.limit + 2));
        m_store.Clear();
        EXPECT_TRUE(SwapFiles().empty());
    }
}

// Wide text spilled and merged in runs comes out in code-point order (that of its UTF-8 bytes),
// which neither its UTF-16LE bytes ('b' 62 00 after U+0101 01 01) nor its code units (U+FF3A after
// the pair D83D DE00 of U+1F600) give: the leading codes of the rows and the comparisons that
// break their ties agree with the collation.
TEST_F(ETMergeSortTest, SpilledWideTextComesOutInCodePointOrder)
{
    InstallCounting(DSI::MemoryManager::STRATEGY_SWAP);
    Tests::FakeColumns columns;
    columns.Add(SQL_WVARCHAR, 6);
    columns.GetColumn(0)->GetMetadata()->SetEncoding(Support::ENC_UTF16_LE);
    Collate(columns);
    const char* const alphabet[] = {"a",      "b",      "Z",          "\u0101",     "\u4E2D",    "\uE000",
                                    "\uFF3A", "\uFFFD", "\U00010000", "\U0001D11E", "\U0001F600"};
    std::vector<std::string> texts;
    uint64_t state = 777;
    for (int i = 0; i < 3000; ++i)
    {
        std::string text;
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const size_t length = static_cast<size_t>((state >> 33) % 7);
        for (size_t k = 0; k < length; ++k)
        {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            text += alphabet[(state >> 33) % (sizeof(alphabet) / sizeof(alphabet[0]))];
        }
        texts.push_back(text);
    }
    m_store = new DSI::SwapManager(
        1024, columns, nullptr, 256, 1, 3,
        new ETMSSwapAssistant(DSI::MemoryManager::GetInstance()->ChooseRowBlockCount(3)));
    Tests::RowValues values(columns);
    for (const std::string& text : texts)
    {
        m_store->AppendRow()->WriteData(0, values.Bytes(0, Tests::Encode(text, Support::ENC_UTF16_LE)), 0);
    }
    m_store->MarkFinishAppending();

    ETKeySet keys(std::vector<ETColumnKeyInfo>{ETColumnKeyInfo(m_store->GetColumnOffset(0),
                                                               columns.GetColumn(0)->GetMetadata(),
                                                               columns.GetColumn(0)->GetCollation(), true)},
                  nullptr, 1);
    ETRowComparator comparator(keys);
    ASSERT_TRUE(comparator.HasLeadingKeyCode());
    ETMergeSort sort(4, comparator);
    std::atomic<bool> canceled(false);
    sort.Sort(m_store, canceled);
    EXPECT_LT(1u, sort.GetRunCounts().size());

    std::vector<std::string> sorted;
    DSI::RowBlock* block = nullptr;
    const uint64_t offset = m_store->GetColumnOffset(0);
    for (uint64_t r = 0; r < m_store->GetRowCount(); ++r)
    {
        m_store->MoveToRow(block, r);
        const uint8_t* cell = block->GetCurrentRow() + offset;
        uint32_t length = 0;
        std::memcpy(&length, cell + 4, sizeof(length));
        const std::string bytes(reinterpret_cast<const char*>(cell + 8), length);
        sorted.push_back(Tests::Decode(bytes, Support::ENC_UTF16_LE));
    }
    m_store->MarkFinishRetrieving(nullptr);
    std::sort(texts.begin(), texts.end());
    EXPECT_TRUE(texts == sorted) << "the rows are out of code-point order";
}

TEST_F(ETMergeSortTest, ACancelBeforeTheFirstPassIsReported)
{
    InstallCounting(DSI::MemoryManager::STRATEGY_SWAP);
    FillTenBlocks(4);
    ETKeySet keys(IntegerKey(), nullptr, 1);
    ETRowComparator comparator(keys);
    ETMergeSort sort(4, comparator);
    std::atomic<bool> canceled(true);
    DSI::SwapManager* given = m_store.Get();
    try
    {
        sort.Sort(m_store, canceled);
        FAIL() << "a set cancel flag ended the sort silently";
    }
    catch (const Support::ErrorException& e)
    {
        ExpectCanceled(e);
    }
    EXPECT_EQ(given, m_store.Get());
}

TEST_F(ETMergeSortTest, ACancelBetweenGroupsIsReportedAndTheOtherStoreGoes)
{
    struct Case
    {
        const char* name;
        uint64_t groups;
    };
    // After the first group of the first pass, and after the last group of the first pass.
    const Case cases[] = {{"between groups", 1}, {"between passes", 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        InstallCounting(DSI::MemoryManager::STRATEGY_SWAP);
        FillTenBlocks(4);
        ETKeySet keys(IntegerKey(), nullptr, 1);
        ETRowComparator comparator(keys);
        std::atomic<bool> canceled(false);
        CancelAfterGroups sort(4, comparator, canceled, c.groups);
        DSI::SwapManager* given = m_store.Get();
        try
        {
            sort.Sort(m_store, canceled);
            FAIL() << "the merge ended silently with the rows partly ordered";
        }
        catch (const Support::ErrorException& e)
        {
            ExpectCanceled(e);
        }
        EXPECT_EQ(c.groups, sort.m_merged);
        EXPECT_EQ(given, m_store.Get());
        // Only the given store's file is left, and it goes with the store.
        EXPECT_GE(1u, SwapFiles().size());
        m_store.Clear();
        EXPECT_TRUE(SwapFiles().empty());
    }
}

TEST_F(ETMergeSortTest, ACancelInsideAGroupIsReported)
{
    InstallCounting(DSI::MemoryManager::STRATEGY_SWAP);
    FillTenBlocks(4);
    std::atomic<bool> canceled(false);
    CancelingProvider provider(canceled, 450);
    ETKeySet keys(IntegerKey(), &provider, 1);
    ETRowComparator comparator(keys);
    CancelAfterGroups sort(4, comparator, canceled, 1000);
    try
    {
        sort.Sort(m_store, canceled);
        FAIL() << "a cancel inside a group went unnoticed";
    }
    catch (const Support::ErrorException& e)
    {
        ExpectCanceled(e);
    }
    // The flag came during the first group, which did not finish.
    EXPECT_EQ(0u, sort.m_merged);
    m_store.Clear();
    EXPECT_TRUE(SwapFiles().empty());
}

} // namespace
} // namespace SQLEngine
} // namespace Varav
