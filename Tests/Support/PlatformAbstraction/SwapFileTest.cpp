/*
 * Tests how swap files get their names, how they are created, cleared and removed, and what
 * happens when a name is taken. Names combine the process id with a counter that starts at a
 * random value, so the tests replace the random source with a fixed number to know which names
 * come next. They then occupy those names with files or links and check which name is chosen and
 * that whatever was there stays untouched. Each test works in its own temporary directory.
 */
#include "Support/PlatformAbstraction/SwapFile.h"

#include <cstdlib>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Common/TempDirectory.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/RandomSource.h"
#include "Support/ProductException.h"

using namespace Varav::Support;

namespace {

std::string Text(const varav_wstring& in_text)
{
    return in_text.GetAsAnsiString(ENC_UTF8);
}

// The name the generator gives for the counter value in_counter.
std::string NameFor(const std::string& in_dir, int in_counter)
{
    // For process 123 and counter 8 this gives "swp1238.tmp" in in_dir.
    return in_dir + "/swp" + std::to_string(getpid()) + std::to_string(in_counter) + ".tmp";
}

class SwapFileTest : public ::testing::Test
{
protected:
    // Done in the destructor so that the real random source returns however a test ends.
    ~SwapFileTest() override { RandomSource::s_testSource = nullptr; }

    // Pins the random start of the names and returns the first counter value the next swap
    // name will use.
    int PinCounter(unsigned in_seed)
    {
        s_pinned = in_seed;
        // The lambda captures nothing, so the number it returns has to live in a static member. A
        // seed of 7 makes 8 the first counter value.
        RandomSource::s_testSource = [] { return s_pinned; };
        return static_cast<int>(in_seed + 1u);
    }

    static uint32_t s_pinned;

    size_t CountEntries()
    {
        size_t count = 0;
        DIR* dir = opendir(m_dir.Path().c_str());
        while (struct dirent* entry = readdir(dir))
        {
            // Skips "." and ".." along with any other name that begins with a dot.
            if ('.' != entry->d_name[0])
            {
                ++count;
            }
        }
        closedir(dir);
        return count;
    }

    VaravTest::TempDirectory m_dir;
};

uint32_t SwapFileTest::s_pinned = 0;

// The names start at a random point the application's own random sequence knows nothing of:
// making files neither seeds nor draws from it.
TEST_F(SwapFileTest, LeavesTheApplicationsRandomSequenceAlone)
{
    std::srand(99);
    const int expected = std::rand();
    // Seeding again with 99 rewinds the sequence, so the next std::rand must give expected, unless
    // creating or naming a file drew from the sequence or reseeded it.
    std::srand(99);
    SwapFile first(varav_wstring(m_dir.Path()));
    GetSwapName(varav_wstring(m_dir.Path()));
    EXPECT_EQ(expected, std::rand());

    // Two unpinned starts rarely meet: the counters come from the kernel.
    const uint32_t a = RandomSource::GetUInt32();
    const uint32_t b = RandomSource::GetUInt32();
    const uint32_t c = RandomSource::GetUInt32();
    // Fails only if all three numbers are equal, so one chance repeat does not break the test.
    EXPECT_FALSE((a == b) && (b == c));
}

TEST_F(SwapFileTest, NamesArePrivateAndDistinct)
{
    // With the mask at 0 nothing is taken away from the requested mode, so the 0600 found below
    // must come from the creation itself.
    mode_t oldMask = umask(0);
    SwapFile first(varav_wstring(m_dir.Path()));
    SwapFile second(varav_wstring(m_dir.Path()));
    umask(oldMask);
    std::string prefix = m_dir.Path() + "/swp" + std::to_string(getpid());
    for (const SwapFile* file : {&first, &second})
    {
        std::string name = Text(file->GetName());
        SCOPED_TRACE(name);
        EXPECT_EQ(0u, name.find(prefix));
        EXPECT_EQ(".tmp", name.substr(name.size() - 4));
        struct stat status;
        // lstat does not follow links, so a link in place of the file would fail the S_ISREG
        // check.
        ASSERT_EQ(0, lstat(name.c_str(), &status));
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ(0600u, status.st_mode & 07777u);
    }
    EXPECT_NE(Text(first.GetName()), Text(second.GetName()));
}

TEST_F(SwapFileTest, ExistingNameIsSkippedAndLeftAlone)
{
    // Seed 7 makes 8 the first counter; that name is occupied, so the file must get 9.
    int counter = PinCounter(7);
    m_dir.WriteFile(NameFor(m_dir.Path(), counter), "someone else's data");
    SwapFile file(varav_wstring(m_dir.Path()));
    EXPECT_EQ(NameFor(m_dir.Path(), counter + 1), Text(file.GetName()));
    file.Write("mine", 4);
    // Write and Clear must act on the new file only; the other file is read back afterwards to
    // prove it.
    file.Clear();
    FILE* other = std::fopen(NameFor(m_dir.Path(), counter).c_str(), "r");
    ASSERT_NE(nullptr, other);
    char buffer[32] = {};
    std::fread(buffer, 1, sizeof(buffer) - 1, other);
    std::fclose(other);
    EXPECT_STREQ("someone else's data", buffer);
}

TEST_F(SwapFileTest, PlantedLinkIsNeverFollowed)
{
    // Seed 11 puts the live link on counter 12 and the dangling one on 13, so the file must take
    // 14.
    int counter = PinCounter(11);
    std::string target = m_dir.File("victim");
    m_dir.WriteFile("victim", "keep");
    // A live link and a dangling one on the next two names.
    ASSERT_EQ(0, symlink(target.c_str(), NameFor(m_dir.Path(), counter).c_str()));
    // Opening a dangling link with plain creation would create its target, so "nowhere" must still
    // be missing at the end.
    ASSERT_EQ(0, symlink(m_dir.File("nowhere").c_str(), NameFor(m_dir.Path(), counter + 1).c_str()));
    {
        // The block ends the file's life before the checks, so they cover its removal as well as
        // its writes.
        SwapFile file(varav_wstring(m_dir.Path()));
        EXPECT_EQ(NameFor(m_dir.Path(), counter + 2), Text(file.GetName()));
        file.Write("xxxxxxxx", 8);
        file.Clear();
    }
    struct stat status;
    EXPECT_NE(0, stat(m_dir.File("nowhere").c_str(), &status));
    ASSERT_EQ(0, stat(target.c_str(), &status));
    // Four bytes is the length of "keep": a write through the link would have made it 8 and a
    // clear 0.
    EXPECT_EQ(4, status.st_size);
}

TEST_F(SwapFileTest, GivesUpAfterAHundredNamesInUse)
{
    int counter = PinCounter(3);
    // Occupies counters 4 to 104, which is 101 names: the first try and a hundred more.
    for (int i = 0; i < 101; ++i)
    {
        m_dir.WriteFile(NameFor(m_dir.Path(), counter + i), "");
    }
    PinCounter(3);
    try
    {
        SwapFile file(varav_wstring(m_dir.Path()));
        FAIL() << "created " << Text(file.GetName());
    }
    catch (const ErrorException& e)
    {
        EXPECT_TRUE(e.GetMessageKeyOrText() == varav_wstring("CannotGenerateTempFileName"));
        EXPECT_EQ(3, e.GetComponentId());
        EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
    }
    PinCounter(3);
    // Asking only for a name is bound by the same limit as creating a file.
    EXPECT_THROW(GetSwapName(varav_wstring(m_dir.Path())), ErrorException);

    // With one of those names free again, the 101st try succeeds.
    std::remove(NameFor(m_dir.Path(), counter + 100).c_str());
    PinCounter(3);
    SwapFile file(varav_wstring(m_dir.Path()));
    // Counter 104 is the last name tried, so this shows the limit is not one too low.
    EXPECT_EQ(NameFor(m_dir.Path(), counter + 100), Text(file.GetName()));
}

TEST_F(SwapFileTest, GetSwapNameNamesAFreeFile)
{
    // Counter 6 is taken, so the name returned must carry 7.
    int counter = PinCounter(5);
    m_dir.WriteFile(NameFor(m_dir.Path(), counter), "");
    PinCounter(5);
    EXPECT_EQ(NameFor(m_dir.Path(), counter + 1), Text(GetSwapName(varav_wstring(m_dir.Path()))));
}

TEST_F(SwapFileTest, MissingDirectoryOrOverlongNameFails)
{
    // No other name can cure these two failures: the directory does not exist, or a path component
    // of 300 characters exceeds the 255 bytes that common file systems allow.
    EXPECT_THROW(SwapFile(varav_wstring(m_dir.File("missing"))), ProductException);
    EXPECT_THROW(SwapFile(varav_wstring(m_dir.Path() + "/" + std::string(300, 'd'))), ProductException);
}

TEST_F(SwapFileTest, ClearEmptiesAndRewinds)
{
    SwapFile file(varav_wstring(m_dir.Path()));
    std::string name = Text(file.GetName());
    std::string block(100000, 'z');
    file.Write(block.data(), static_cast<int64_t>(block.size()));
    file.Clear();
    EXPECT_EQ(0, file.GetPosition());
    struct stat status;
    // Takes the size by path, so the clearing must have reached the file itself and not just the
    // object's state.
    ASSERT_EQ(0, stat(name.c_str(), &status));
    EXPECT_EQ(0, status.st_size);
    EXPECT_EQ(name, Text(file.GetName()));
    // The cleared file has to stay usable, for writing and, after a seek back to the start, for
    // reading.
    file.Write("ab", 2);
    file.Seek(0, IFile::SEEK_BEGINNING);
    char buffer[2];
    EXPECT_EQ(2, file.Read(buffer, 2));
}

TEST_F(SwapFileTest, DestructionRemovesTheFile)
{
    std::string name;
    {
        // The inner block limits the object's life, so the directory holds one entry inside it and
        // none after it.
        SwapFile file(varav_wstring(m_dir.Path()));
        name = Text(file.GetName());
        EXPECT_EQ(1u, CountEntries());
    }
    struct stat status;
    EXPECT_NE(0, lstat(name.c_str(), &status));
    EXPECT_EQ(0u, CountEntries());
}

} // namespace
