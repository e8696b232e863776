// The row store: rows appended past the memory budget are swapped to disk and read back
// exactly, in order and at random; the disk swap device's file format and refusals; stores
// emptied, pooled and handing blocks to one another.

#include "FakeColumns.h"
#include "SwapStorageFixture.h"

#include "DSI/DSIException.h"
#include "DSI/DiskSwapDevice.h"
#include "DSI/RoundRobinSwapAssistant.h"
#include "DSI/RowBlock.h"
#include "DSI/SwapDeviceFactory.h"
#include "DSI/SwapManager.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <sqlext.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>

namespace Varav
{
namespace Tests
{
namespace
{

using DSI::RowBlock;
using DSI::SwapManager;
using Support::AutoPtr;
using Support::SqlData;
using Support::SqlDataFactory;

std::string KeyOf(const Support::ErrorException& in_error)
{
    return in_error.GetMessageKeyOrText().GetAsUTF8();
}

class SwapManagerTest : public SwapStorageFixture
{
protected:
    SwapManagerTest()
    {
        m_columns.Add(SQL_INTEGER).Add(SQL_VARCHAR, 20);
        m_integer = SqlDataFactory::GetInstance().CreateNewSqlData(m_columns.GetColumn(0)->GetMetadata());
        m_text = SqlDataFactory::GetInstance().CreateNewSqlData(m_columns.GetColumn(1)->GetMetadata());
    }

    // Rows of 36 bytes, 44 with their index entry: 5 rows in a 220-byte block charged 260.
    std::unique_ptr<SwapManager> MakeStore(uint64_t in_maxResident, uint32_t in_minBlocks = 1)
    {
        return std::unique_ptr<SwapManager>(new SwapManager(
            256, m_columns, nullptr, 256, 1, in_minBlocks, new DSI::RoundRobinSwapAssistant(in_maxResident)));
    }

    static std::string TextOf(uint64_t in_row) { return "row-" + std::to_string(in_row * 7919); }

    void Append(SwapManager& io_store, uint64_t in_rows)
    {
        for (uint64_t r = io_store.GetRowCount(), end = r + in_rows; r < end; ++r)
        {
            RowBlock* block = io_store.AppendRow();
            const int32_t value = static_cast<int32_t>(r * 3 + 1);
            ASSERT_FALSE(block->WriteData(0, &value, sizeof(value), 0));
            const std::string text = TextOf(r);
            ASSERT_FALSE(block->WriteData(1, text.data(), static_cast<uint32_t>(text.size()), 0));
        }
    }

    void ExpectRow(SwapManager& io_store, RowBlock*& io_block, uint64_t in_row)
    {
        SCOPED_TRACE(in_row);
        io_store.MoveToRow(io_block, in_row);
        ASSERT_NE(nullptr, io_block);
        io_block->RetrieveData(0, m_integer.Get(), 0, -1);
        int32_t value = 0;
        std::memcpy(&value, m_integer->GetBuffer(), sizeof(value));
        EXPECT_EQ(static_cast<int32_t>(in_row * 3 + 1), value);
        io_block->RetrieveData(1, m_text.Get(), 0, -1);
        EXPECT_EQ(TextOf(in_row),
                  std::string(static_cast<const char*>(m_text->GetBuffer()), m_text->GetLength()));
    }

    FakeColumns m_columns;
    AutoPtr<SqlData> m_integer;
    AutoPtr<SqlData> m_text;
};

TEST_F(SwapManagerTest, RowsBeyondTheBudgetSwapToDiskAndReadBackExactly)
{
    struct Case
    {
        uint16_t strategy;
        uint64_t maxResident;
        uint64_t limit;
    };
    const Case kCases[] = {
        {2, 16, 1040},  // four blocks fit the budget
        {2, 3, 100000}, // the assistant's bound, not the budget, forces eviction
        {3, 0, 1040},
        {2, 0, 520}, // two blocks
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.strategy << "/" << c.maxResident << "/" << c.limit);
        InstallBudget(c.strategy, c.limit);
        {
            std::unique_ptr<SwapManager> store = MakeStore(c.maxResident);
            Append(*store, 103);
            EXPECT_EQ(103u, store->GetRowCount());
            EXPECT_EQ(21u, store->GetBlockCount());
            EXPECT_LE(store->GetOwnedBlockCount(), 4u);
            EXPECT_EQ(1u, SwapFiles().size());

            RowBlock* block = nullptr;
            for (uint64_t r = 0; r < 103; ++r)
            {
                ExpectRow(*store, block, r);
            }
            const uint64_t scattered[] = {102, 0, 57, 5, 4, 99, 13, 13, 101, 50, 1};
            for (uint64_t r : scattered)
            {
                ExpectRow(*store, block, r);
            }
            // Appending goes on after reading, into a block that may have to come back.
            Append(*store, 9);
            for (uint64_t r = 100; r < 112; ++r)
            {
                ExpectRow(*store, block, r);
            }
        }
        EXPECT_TRUE(SwapFiles().empty());
        EXPECT_EQ(0u, DSI::MemoryManager::GetInstance()->GetUsed());
    }
}

TEST_F(SwapManagerTest, ResetRemovesTheSwapFileAndALaterSpillMakesANewOne)
{
    InstallBudget(2, 100000);
    std::unique_ptr<SwapManager> store = MakeStore(3);
    Append(*store, 103);
    EXPECT_EQ(1u, SwapFiles().size());
    store->Reset();
    EXPECT_TRUE(SwapFiles().empty());
    Append(*store, 103);
    EXPECT_EQ(1u, SwapFiles().size());
    RowBlock* block = nullptr;
    for (uint64_t r = 0; r < 103; ++r)
    {
        ExpectRow(*store, block, r);
    }
}

TEST_F(SwapManagerTest, BlocksFollowTheRowCount)
{
    InstallBudget(2, 1 << 20);
    std::unique_ptr<SwapManager> store = MakeStore(16);
    EXPECT_EQ(0u, store->GetBlockCount());
    RowBlock* first = store->AppendRow();
    EXPECT_EQ(0u, first->GetBlockNumber());
    Append(*store, 4);
    EXPECT_EQ(1u, store->GetBlockCount());
    RowBlock* second = store->AppendRow();
    EXPECT_EQ(1u, second->GetBlockNumber());
    EXPECT_EQ(5u, second->GetFirstRowNumber());
    EXPECT_EQ(2u, store->GetBlockCount());
    EXPECT_EQ(0u, store->GetColumnOffset(0));
    EXPECT_EQ(8u, store->GetColumnOffset(1));
    EXPECT_TRUE(SwapFiles().empty()); // nothing needed swapping
}

TEST_F(SwapManagerTest, MovingBeyondTheLastRowFails)
{
    InstallBudget(2, 1 << 20);
    std::unique_ptr<SwapManager> store = MakeStore(16);
    Append(*store, 5);
    RowBlock* block = nullptr;
    EXPECT_TRUE(store->MoveToRow(block, 4));
    EXPECT_FALSE(store->MoveToRow(block, 2));
    try
    {
        store->MoveToRow(block, 5);
        FAIL() << "moved";
    }
    catch (const DSI::DSIException& e)
    {
        EXPECT_EQ("SwapInvalidRowNum", KeyOf(e));
    }
    EXPECT_EQ(5u, store->GetRowCount());
}

TEST_F(SwapManagerTest, MemoryOnlyStrategyFailsInsteadOfSwapping)
{
    InstallBudget(1, 1040);
    std::unique_ptr<SwapManager> store = MakeStore(0);
    Append(*store, 20);
    try
    {
        store->AppendRow();
        FAIL() << "appended past the budget";
    }
    catch (const DSI::DSIException& e)
    {
        EXPECT_EQ("DSIMemAllocErr", KeyOf(e));
    }
    EXPECT_EQ(20u, store->GetRowCount());
    EXPECT_EQ(4u, store->GetBlockCount());
    EXPECT_TRUE(SwapFiles().empty());
    EXPECT_TRUE(DSI::SwapDeviceFactory::CreateSwapDevice(store.get(), &store->GetLayout()).IsNull());
    store->FlushData(false); // nothing to write to, nothing written
    RowBlock* block = nullptr;
    ExpectRow(*store, block, 19);
}

TEST_F(SwapManagerTest, ReservationBeyondTheBudgetFailsTheStore)
{
    InstallBudget(2, 1000);
    try
    {
        MakeStore(16, 4);
        FAIL() << "made";
    }
    catch (const DSI::DSIException& e)
    {
        EXPECT_EQ("DSIMemAllocErr", KeyOf(e));
    }
    EXPECT_EQ(0u, DSI::MemoryManager::GetInstance()->GetUsed());
}

TEST_F(SwapManagerTest, ResetPoolsTheBlocksForReuse)
{
    DSI::MemoryManager* manager = InstallBudget(2, 1 << 20);
    std::unique_ptr<SwapManager> store = MakeStore(16, 2);
    EXPECT_EQ(520u, manager->GetReserved(store.get()));
    Append(*store, 12);
    EXPECT_EQ(0u, manager->GetReserved(store.get()));
    EXPECT_EQ(3u, store->GetOwnedBlockCount());
    const uint64_t used = manager->GetUsed();

    store->Reset();
    EXPECT_EQ(0u, store->GetRowCount());
    EXPECT_EQ(0u, store->GetBlockCount());
    EXPECT_EQ(0u, store->GetOwnedBlockCount());
    EXPECT_EQ(3u, store->GetPooledBlockCount());
    EXPECT_EQ(0u, store->GetResidentBlockCount());

    Append(*store, 1);
    EXPECT_EQ(1u, store->GetOwnedBlockCount());
    EXPECT_EQ(2u, store->GetPooledBlockCount());
    EXPECT_EQ(used, manager->GetUsed());
    RowBlock* block = nullptr;
    ExpectRow(*store, block, 0);

    store->FreePool();
    EXPECT_EQ(1u, store->GetPooledBlockCount());
    EXPECT_EQ(used - 260, manager->GetUsed());
    EXPECT_TRUE(store->AllocateToMinimumNumberOfOwnedBlocks());
}

TEST_F(SwapManagerTest, CopyTakesBlocksFromItsSourceWhenTheBudgetIsSpent)
{
    InstallBudget(2, 1040);
    std::unique_ptr<SwapManager> source = MakeStore(0);
    Append(*source, 30);
    EXPECT_EQ(4u, source->GetOwnedBlockCount());

    SwapManager copy(*source, 2);
    EXPECT_EQ(2u, copy.GetPooledBlockCount());
    EXPECT_EQ(2u, source->GetOwnedBlockCount());
    // The source's evicted rows are on disk and come back.
    RowBlock* block = nullptr;
    for (uint64_t r = 0; r < 30; ++r)
    {
        ExpectRow(*source, block, r);
    }
    // The copy has the source's layout and works with what it was given.
    for (uint64_t r = 0; r < 8; ++r)
    {
        copy.AppendRow();
    }
    EXPECT_EQ(8u, copy.GetRowCount());

    try
    {
        SwapManager greedy(*source, 10);
        FAIL() << "made";
    }
    catch (const DSI::DSIException& e)
    {
        EXPECT_EQ("DSIMemAllocErr", KeyOf(e));
    }
    // A refused copy gives back what it had taken, also the block it took from the source.
    EXPECT_EQ(780u, DSI::MemoryManager::GetInstance()->GetUsed());
    EXPECT_EQ(1u, source->GetOwnedBlockCount());
    block = nullptr; // the block it was on has left the store
    for (uint64_t r = 30; r > 0; --r)
    {
        ExpectRow(*source, block, r - 1);
    }
}

class DiskSwapDeviceTest : public SwapManagerTest
{
protected:
    DiskSwapDeviceTest()
    {
        InstallBudget(2, 1 << 20);
        m_store = MakeStore(16);
        Append(*m_store, 13); // blocks 0 and 1 full, block 2 holds 3 rows
        m_device.reset(new DSI::DiskSwapDevice(m_store.get(), &m_store->GetLayout(),
                                               Support::varav_wstring(m_directory.Path().c_str())));
    }

    int64_t FileSize()
    {
        struct stat info;
        const std::string name = m_device->GetFileName().GetAsUTF8();
        return (0 == stat(name.c_str(), &info)) ? static_cast<int64_t>(info.st_size) : -1;
    }

    std::unique_ptr<SwapManager> m_store;
    std::unique_ptr<DSI::DiskSwapDevice> m_device;
};

TEST_F(DiskSwapDeviceTest, FlushWritesTheIndexAndTheStoredRowsAtTheBlocksPlace)
{
    RowBlock* block = nullptr;
    m_store->MoveToRow(block, 11);
    ASSERT_EQ(2u, block->GetBlockNumber());
    m_device->FlushBlock(block);
    DSI::RowBlock target(0, &m_store->GetLayout());
    m_device->ReadBlock(2, &target); // the seek also puts the written bytes into the file
    // Block 2 starts at 2 × 220 and holds the 40-byte index and 3 rows of 36 bytes.
    EXPECT_EQ(440 + 40 + 3 * 36, FileSize());

    const std::string name = m_device->GetFileName().GetAsUTF8();
    EXPECT_EQ(0u, name.find(m_directory.Path()));
    struct stat info;
    ASSERT_EQ(0, stat(name.c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777u);
}

TEST_F(DiskSwapDeviceTest, OnlyTheLastBlockMayComeBackShort)
{
    RowBlock* block = nullptr;
    m_store->MoveToRow(block, 11);
    m_device->FlushBlock(block);

    DSI::RowBlock target(0, &m_store->GetLayout());
    m_device->ReadBlock(2, &target);
    EXPECT_EQ(3u, target.GetRowCount());
    EXPECT_EQ(10u, target.GetFirstRowNumber());
    EXPECT_TRUE(target.MoveToRow(12));

    // Block 0 was never written: the read comes back empty although more blocks follow.
    try
    {
        m_device->ReadBlock(0, &target);
        FAIL() << "read";
    }
    catch (const DSI::DSIException& e)
    {
        EXPECT_EQ("SwapReadError", KeyOf(e));
    }
    // A block number whose position no file offset holds is refused, not wrapped.
    try
    {
        m_device->ReadBlock(0xFFFFFFFFFFFFFFFFULL / 100, &target);
        FAIL() << "read";
    }
    catch (const DSI::DSIException& e)
    {
        EXPECT_EQ("SwapSeekError", KeyOf(e));
    }

    m_device->Reset();
    EXPECT_EQ(0, FileSize());
}

} // namespace
} // namespace Tests
} // namespace Varav
