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

#include <cstdio>
#include <cstring>
#include <fstream>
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
        // Five characters: room for 20 bytes of UTF-8.
        m_columns.Add(SQL_INTEGER).Add(SQL_VARCHAR, 5);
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

    // The bytes the process has written (wchar of /proc/self/io): nothing but the swap files
    // writes while a test runs.
    static int64_t SwapBytesWritten()
    {
        std::ifstream io("/proc/self/io");
        std::string name;
        int64_t value = 0;
        while (io >> name >> value)
        {
            if ("wchar:" == name)
            {
                return value;
            }
        }
        return -1;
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

// A block is written as its rows hold them: the row count, then per row the integer's flag and
// 4 bytes and the text's flag, one length byte and its bytes, never the cell's unused room or the
// block's empty slots.
TEST_F(DiskSwapDeviceTest, FlushWritesOnlyWhatTheRowsHold)
{
    RowBlock* block = nullptr;
    m_store->MoveToRow(block, 11);
    ASSERT_EQ(2u, block->GetBlockNumber());
    m_device->FlushBlock(block);
    EXPECT_TRUE(block->IsSaved());
    DSI::RowBlock target(0, &m_store->GetLayout());
    m_device->ReadBlock(2, &target); // the seek also puts the written bytes into the file
    // Texts "row-79190", "row-87109" and "row-95028".
    EXPECT_EQ(8 + 3 * (5 + 2 + 9), FileSize());
    EXPECT_EQ(static_cast<uint64_t>(FileSize()), m_device->GetBytesWritten());

    const std::string name = m_device->GetFileName().GetAsUTF8();
    EXPECT_EQ(0u, name.find(m_directory.Path()));
    struct stat info;
    ASSERT_EQ(0, stat(name.c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777u);
}

TEST_F(DiskSwapDeviceTest, ARecordReadBackGivesTheRowsInTheirOrder)
{
    RowBlock* block = nullptr;
    m_store->MoveToRow(block, 0);
    // A NULL text, a value filling the cell and an empty one.
    ASSERT_TRUE(block->MoveToRow(1));
    block->WriteData(1, nullptr, 0, 0);
    ASSERT_TRUE(block->MoveToRow(2));
    const std::string full = "日本語\xF0\x9F\x98\x80ßßabc";
    ASSERT_EQ(20u, full.size());
    ASSERT_FALSE(block->WriteData(1, full.data(), static_cast<uint32_t>(full.size()), 0));
    ASSERT_TRUE(block->MoveToRow(3));
    ASSERT_FALSE(block->WriteData(1, "", 0, 0));
    m_device->FlushBlock(block);

    DSI::RowBlock target(0, &m_store->GetLayout());
    m_device->ReadBlock(0, &target);
    EXPECT_TRUE(target.IsSaved());
    ASSERT_EQ(5u, target.GetRowCount());
    const std::string expected[] = {TextOf(0), "", full, "", TextOf(4)};
    for (uint64_t row = 0; row < 5; ++row)
    {
        SCOPED_TRACE(row);
        ASSERT_TRUE(target.MoveToRow(row));
        target.RetrieveData(0, m_integer.Get(), 0, -1);
        int32_t value = 0;
        std::memcpy(&value, m_integer->GetBuffer(), sizeof(value));
        EXPECT_EQ(static_cast<int32_t>(row * 3 + 1), value);
        m_text->SetNull(false);
        target.RetrieveData(1, m_text.Get(), 0, -1);
        EXPECT_EQ(1u == row, m_text->IsNull());
        if (!m_text->IsNull())
        {
            EXPECT_EQ(expected[row],
                      std::string(static_cast<const char*>(m_text->GetBuffer()), m_text->GetLength()));
        }
    }
}

TEST_F(DiskSwapDeviceTest, ALongerRecordMovesToTheEndAndAShorterOneStays)
{
    RowBlock* block = nullptr;
    m_store->MoveToRow(block, 0);
    m_device->FlushBlock(block);
    m_store->MoveToRow(block, 5);
    m_device->FlushBlock(block);
    const uint64_t firstTwo = m_device->GetBytesWritten();
    // Block 0 grows: its record no longer fits its place.
    m_store->MoveToRow(block, 0);
    block->WriteData(1, "a longer text", 13, 0);
    m_device->FlushBlock(block);
    DSI::RowBlock target(0, &m_store->GetLayout());
    m_device->ReadBlock(1, &target);
    const int64_t grown = FileSize();
    EXPECT_LT(static_cast<int64_t>(firstTwo), grown);
    // Then shrinks: it stays where it is.
    block->WriteData(1, "x", 1, 0);
    m_device->FlushBlock(block);
    m_device->ReadBlock(0, &target);
    EXPECT_EQ(grown, FileSize());
    ASSERT_TRUE(target.MoveToRow(0));
    target.RetrieveData(1, m_text.Get(), 0, -1);
    EXPECT_EQ("x", std::string(static_cast<const char*>(m_text->GetBuffer()), m_text->GetLength()));
    m_device->ReadBlock(1, &target);
    ASSERT_TRUE(target.MoveToRow(5));
    target.RetrieveData(1, m_text.Get(), 0, -1);
    EXPECT_EQ(TextOf(5), std::string(static_cast<const char*>(m_text->GetBuffer()), m_text->GetLength()));
}

TEST_F(DiskSwapDeviceTest, ABlockNeverWrittenOrADamagedRecordIsAReadError)
{
    RowBlock* block = nullptr;
    m_store->MoveToRow(block, 11);
    m_device->FlushBlock(block);

    DSI::RowBlock target(0, &m_store->GetLayout());
    m_device->ReadBlock(2, &target);
    EXPECT_EQ(3u, target.GetRowCount());
    EXPECT_EQ(10u, target.GetFirstRowNumber());
    EXPECT_TRUE(target.MoveToRow(12));

    // Block 0 was never written, and no block has so large a number.
    for (const uint64_t number : {uint64_t(0), uint64_t(0xFFFFFFFFFFFFFFFFULL / 100)})
    {
        SCOPED_TRACE(number);
        try
        {
            m_device->ReadBlock(number, &target);
            FAIL() << "read";
        }
        catch (const DSI::DSIException& e)
        {
            EXPECT_EQ("SwapReadError", KeyOf(e));
        }
    }

    // The file is outside data: a length byte beyond the cell's room is refused, not copied.
    {
        const std::string name = m_device->GetFileName().GetAsUTF8();
        FILE* file = fopen(name.c_str(), "r+b");
        ASSERT_NE(nullptr, file);
        // The first row's text length: after the row count, the integer's flag and value and the
        // text's flag.
        ASSERT_EQ(0, fseek(file, 8 + 5 + 1, SEEK_SET));
        const unsigned char tooLong = 200;
        ASSERT_EQ(1u, fwrite(&tooLong, 1, 1, file));
        fclose(file);
    }
    // Another block written between makes the device read the file again.
    m_store->MoveToRow(block, 5);
    m_device->FlushBlock(block);
    try
    {
        m_device->ReadBlock(2, &target);
        FAIL() << "read";
    }
    catch (const DSI::DSIException& e)
    {
        EXPECT_EQ("SwapReadError", KeyOf(e));
    }

    m_device->Reset();
    EXPECT_EQ(0, FileSize());
}

// A block read back and left unchanged is not written again when it is evicted once more.
TEST_F(SwapManagerTest, ABlockReadBackUnchangedIsNotWrittenAgain)
{
    InstallBudget(2, 520); // two blocks
    std::unique_ptr<SwapManager> store = MakeStore(16);
    Append(*store, 25);
    // The first pass writes the blocks the appends left resident; the others write nothing.
    RowBlock* block = nullptr;
    int64_t written = 0;
    for (int pass = 0; pass < 3; ++pass)
    {
        SCOPED_TRACE(pass);
        for (uint64_t row = 0; row < 25; ++row)
        {
            ExpectRow(*store, block, row);
        }
        if (0 < pass)
        {
            EXPECT_EQ(written, SwapBytesWritten());
        }
        written = SwapBytesWritten();
    }
    store->MarkFinishRetrieving(block);
}

} // namespace
} // namespace Tests
} // namespace Varav
