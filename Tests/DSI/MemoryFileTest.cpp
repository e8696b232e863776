// The in-memory long-data file: blocks charged to the budget, reads and writes across block
// edges, seeks, holes and refusals; and the factory's choice of file by strategy.

#include "SwapStorageFixture.h"

#include "DSI/DSIException.h"
#include "DSI/FileFactory.h"
#include "DSI/MemoryFile.h"
#include "Support/PlatformAbstraction/SwapFile.h"

#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace
{

using DSI::MemoryFile;
using Support::IFile;

// Taking the base ErrorException lets one helper serve the catch blocks for DSIException too. The
// tests compare the message key, so a change to the wording of a message cannot break them.
std::string KeyOf(const Support::ErrorException& in_error)
{
    return in_error.GetMessageKeyOrText().GetAsUTF8();
}

// Byte i is (i * 31 + seed) % 251. The run repeats after 251 bytes, and 16384 is no multiple of
// 251, so the start of the second block differs from the start of the first and mixed-up blocks
// show.
std::vector<char> Pattern(size_t in_length, int in_seed)
{
    std::vector<char> bytes(in_length);
    for (size_t i = 0; i < in_length; ++i)
    {
        bytes[i] = static_cast<char>((i * 31 + static_cast<size_t>(in_seed)) % 251);
    }
    return bytes;
}

class MemoryFileTest : public SwapStorageFixture
{
protected:
    MemoryFileTest() { m_manager = InstallBudget(1, 1 << 20); }

    // Points to the budget installed by the constructor: strategy 1 with a limit of 1 MiB. The
    // tests that install another budget do not read it.
    DSI::MemoryManager* m_manager;
};

TEST_F(MemoryFileTest, WritesAndReadsAcrossBlocks)
{
    MemoryFile file(16384);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ("MemoryFile", file.GetName().GetAsUTF8());
    const std::vector<char> data = Pattern(20000, 1);
    // The data needs two blocks: 16384 bytes fill the first and 3616 go to the second.
    EXPECT_EQ(20000, file.Write(data.data(), 20000));
    EXPECT_EQ(2u, file.GetBlockCount());
    EXPECT_EQ(20000, file.GetSize());
    EXPECT_EQ(20000, file.GetPosition());
    // Each block is charged at its full size plus 16 bytes, even when partly filled: 2 * 16400 =
    // 32800.
    EXPECT_EQ(2 * (16384u + 16u), m_manager->GetUsed());

    EXPECT_EQ(10000, file.Seek(10000, IFile::SEEK_BEGINNING));
    std::vector<char> back(30000);
    // Only 10000 bytes remain after position 10000, so the larger request is cut to that count.
    // The range also crosses the block edge at 16384.
    EXPECT_EQ(10000, file.Read(back.data(), 30000));
    EXPECT_TRUE(std::equal(data.begin() + 10000, data.end(), back.begin()));
    EXPECT_EQ(0, file.Read(back.data(), 1)); // at the end

    // Overwrite across the block edge and read the whole file back.
    const std::vector<char> patch = Pattern(100, 7);
    // 16334 is 50 bytes before the edge, so the patch of 100 bytes splits evenly over both blocks.
    // Nothing is appended, hence the unchanged size below.
    file.Seek(16334, IFile::SEEK_BEGINNING);
    EXPECT_EQ(100, file.Write(patch.data(), 100));
    EXPECT_EQ(20000, file.GetSize());
    file.Seek(0, IFile::SEEK_BEGINNING);
    EXPECT_EQ(20000, file.Read(back.data(), 20000));
    std::vector<char> expected = data;
    std::copy(patch.begin(), patch.end(), expected.begin() + 16334);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), back.begin()));

    // Clear must hand the blocks back to the budget as well as reset size and position, or the
    // charge would stay.
    file.Clear();
    EXPECT_EQ(0, file.GetSize());
    EXPECT_EQ(0, file.GetPosition());
    EXPECT_EQ(0u, m_manager->GetUsed());
}

TEST_F(MemoryFileTest, Seeks)
{
    MemoryFile file(16384);
    const std::vector<char> data = Pattern(20000, 2);
    file.Write(data.data(), 20000);
    // A seek to before the start returns -1 and also moves the position to 0, so result and
    // position are listed apart.
    struct Case
    {
        int64_t start;
        int64_t offset;
        IFile::SeekDirection direction;
        int64_t result;
        int64_t position;
    };
    // SEEK_ENDING subtracts its offset from the size: 20000 - 4 = 19996, and -10 gives 20010,
    // beyond the end. From 100, going back 101 would reach -1 and is refused.
    const Case kCases[] = {
        {100, -5, IFile::SEEK_BEGINNING, -1, 0},
        {100, 4, IFile::SEEK_ENDING, 19996, 19996},
        {100, 50, IFile::SEEK_FORWARD, 150, 150},
        {100, 50, IFile::SEEK_BACKWARD, 50, 50},
        {100, 101, IFile::SEEK_BACKWARD, -1, 0},
        {100, 40000, IFile::SEEK_BEGINNING, 40000, 40000}, // beyond the end is allowed
        {100, -10, IFile::SEEK_ENDING, 20010, 20010},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.offset << "/" << c.direction);
        // Each case starts again from its own position, because a refused seek has left the file
        // at 0.
        file.Seek(c.start, IFile::SEEK_BEGINNING);
        EXPECT_EQ(c.result, file.Seek(c.offset, c.direction));
        EXPECT_EQ(c.position, file.GetPosition());
    }

    // A position this far beyond the end is accepted, but adding 10 would overflow 64 bits. So
    // would 20000 minus INT64_MIN on the line after. Both must throw instead of wrapping.
    file.Seek(INT64_MAX - 1, IFile::SEEK_BEGINNING);
    EXPECT_THROW(file.Seek(10, IFile::SEEK_FORWARD), DSI::DSIException);
    EXPECT_THROW(file.Seek(INT64_MIN, IFile::SEEK_ENDING), DSI::DSIException);
    try
    {
        // An unknown direction raises an error, unlike an offset that leads before the start,
        // which only returns -1.
        file.Seek(0, static_cast<IFile::SeekDirection>(5));
        FAIL() << "sought";
    }
    catch (const Support::ErrorException& e)
    {
        EXPECT_EQ("InvalidArgument", KeyOf(e));
    }
}

TEST_F(MemoryFileTest, AHoleWasNeverWritten)
{
    MemoryFile file(100);
    // With blocks of 100 bytes, position 250 falls at offset 50 of the third block. The two blocks
    // before it are counted but neither allocated nor charged.
    file.Seek(250, IFile::SEEK_BEGINNING);
    const std::vector<char> data = Pattern(10, 3);
    file.Write(data.data(), 10);
    EXPECT_EQ(260, file.GetSize());
    EXPECT_EQ(3u, file.GetBlockCount());
    EXPECT_EQ(116u, m_manager->GetUsed()); // only the block written to

    std::vector<char> back(100);
    // Bytes 200 to 249 were skipped, yet they lie in the block that was written to, so the read
    // succeeds. The data then starts at offset 50 of the buffer.
    file.Seek(200, IFile::SEEK_BEGINNING);
    EXPECT_EQ(60, file.Read(back.data(), 100));
    EXPECT_TRUE(std::equal(data.begin(), data.end(), back.begin() + 50));
    // Position 150 lies in the second block, which was never allocated. The read fails even though
    // the later part of its range has data.
    file.Seek(150, IFile::SEEK_BEGINNING);
    try
    {
        file.Read(back.data(), 100);
        FAIL() << "read a hole";
    }
    catch (const DSI::DSIException& e)
    {
        EXPECT_EQ("SwapReadError", KeyOf(e));
    }
}

TEST_F(MemoryFileTest, RefusedBlockFailsTheWriteAndKeepsThePosition)
{
    // A block of 500 costs 516, so one fits in 1000 and a second would need 1032. The write of
    // 1200 bytes needs three.
    InstallBudget(1, 1000);
    MemoryFile file(500);
    const std::vector<char> data = Pattern(1200, 4);
    try
    {
        file.Write(data.data(), 1200);
        FAIL() << "written past the budget";
    }
    catch (const DSI::DSIException& e)
    {
        EXPECT_EQ("DSIMemAllocErr", KeyOf(e));
    }
    EXPECT_EQ(0, file.GetPosition());
    EXPECT_EQ(0, file.GetSize());
    // After the failure one block can still be written. The sum 500 + 16 is the charge of that
    // block.
    EXPECT_EQ(516, file.Write(data.data(), 500) + 16);
}

TEST_F(MemoryFileTest, BadArgumentsAreRefused)
{
    MemoryFile file(100);
    char byte = 0;
    // Writing nothing is accepted and returns 0, whereas the table below has a read of length 0
    // refused.
    EXPECT_EQ(0, file.Write(&byte, 0));
    struct Case
    {
        bool write;
        void* buffer;
        int64_t length;
    };
    const Case kCases[] = {
        {true, nullptr, 1}, {true, &byte, -1}, {false, nullptr, 1}, {false, &byte, 0}, {false, &byte, -3},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.write << "/" << c.length);
        try
        {
            if (c.write)
            {
                file.Write(c.buffer, c.length);
            }
            else
            {
                file.Read(c.buffer, c.length);
            }
            // ADD_FAILURE does not leave the test as FAIL would, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        }
        catch (const Support::ErrorException& e)
        {
            EXPECT_EQ("InvalidArgument", KeyOf(e));
            EXPECT_EQ(2, e.GetComponentId());
        }
    }
}

TEST_F(MemoryFileTest, FactoryChoosesByStrategy)
{
    {
        // The fixture's budget has strategy 1, for which the factory must pick the memory file and
        // create nothing in the swap directory.
        Support::AutoPtr<IFile> file =
            DSI::FileFactory::Create(Support::varav_wstring(""), Support::OPENMODE_READWRITE_NEW);
        MemoryFile* memoryFile = dynamic_cast<MemoryFile*>(file.Get());
        ASSERT_NE(nullptr, memoryFile);
        EXPECT_EQ("MemoryFile", file->GetName().GetAsUTF8());
        EXPECT_EQ(16384u, memoryFile->GetBlockSize());
        EXPECT_TRUE(SwapFiles().empty());
    }
    // Strategies 2 and 3 both get a swap file, and it already exists on disk before the first
    // write.
    for (uint16_t strategy : {2, 3})
    {
        SCOPED_TRACE(strategy);
        InstallBudget(strategy, 1 << 20);
        Support::AutoPtr<IFile> file =
            DSI::FileFactory::Create(Support::varav_wstring(""), Support::OPENMODE_READWRITE_NEW);
        EXPECT_NE(nullptr, dynamic_cast<Support::SwapFile*>(file.Get()));
        // A find result of 0 means that the name begins with the fixture's directory.
        EXPECT_EQ(0u, file->GetName().GetAsUTF8().find(m_directory.Path()));
        EXPECT_EQ(1u, SwapFiles().size());
        const std::vector<char> data = Pattern(50000, 5);
        EXPECT_EQ(50000, file->Write(data.data(), 50000));
        file->Seek(1000, IFile::SEEK_BEGINNING);
        std::vector<char> back(100);
        EXPECT_EQ(100, file->Read(back.data(), 100));
        EXPECT_TRUE(std::equal(back.begin(), back.end(), data.begin() + 1000));
        // The dot calls Clear on the pointer, not on the file it holds. Letting go of the file
        // must also remove it from the directory.
        file.Clear();
        EXPECT_TRUE(SwapFiles().empty());
    }
}

} // namespace
} // namespace Tests
} // namespace Varav
