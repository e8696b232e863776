/*
 * Exercises BinaryFile on real files below the fixture's temporary directory, together with the
 * mode strings FileUtils gives for a FileOpenMode. Constructing a BinaryFile from a name opens the
 * file or throws a ProductException, whereas ReOpen and Seek report failure through their return
 * values. Several tests look past the object and use stat or the C stream to see what really
 * happened on disk.
 */
#include "Support/PlatformAbstraction/BinaryFile.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Common/TempDirectory.h"
#include "Support/PlatformAbstraction/FileUtils.h"
#include "Support/ProductException.h"

using namespace Varav::Support;

namespace {

std::string Text(const varav_wstring& in_text)
{
    return in_text.GetAsAnsiString(ENC_UTF8);
}

class BinaryFileTest : public ::testing::Test
{
protected:
    VaravTest::TempDirectory m_dir;
};

TEST(FileUtilsTest, ModeStrings)
{
    const char* const kTexts[] = {"rt", "wt", "at", "r+t", "w+t", "a+t"};
    for (int mode = 1; mode <= 6; ++mode)
    {
        // Room for the longest text, such as "r+t", and its terminator.
        char buffer[4];
        EXPECT_STREQ(kTexts[mode - 1], FileUtils::GetModeString(static_cast<FileOpenMode>(mode), buffer));
    }
    // The values just below and just above the valid range of 1 to 6.
    for (int mode : {0, 7})
    {
        char buffer[4];
        try
        {
            FileUtils::GetModeString(static_cast<FileOpenMode>(mode), buffer);
            // Unlike FAIL, this does not return from the test, so the second value is still tried.
            ADD_FAILURE() << mode;
        }
        catch (const ProductException& e)
        {
            EXPECT_TRUE(e.GetMessageKeyOrText() == varav_wstring("UnrecognizedOpenMode"));
            EXPECT_FALSE(e.HasMessageParams());
        }
    }
}

TEST_F(BinaryFileTest, WriteUpdateModeMakesTheDirectory)
{
    std::string path = m_dir.File("dir/f.bin");
    // With the mask cleared, the mode seen below is exactly the one the code asked for. Under a
    // common mask of 022 a request for 0777 would also come out as 0755. The mask belongs to the
    // whole process, so it is put back straight after the open.
    mode_t oldMask = umask(0);
    BinaryFile file(varav_wstring(path), OPENMODE_READWRITE_NEW);
    umask(oldMask);
    EXPECT_TRUE(file.IsOpen());
    struct stat status;
    ASSERT_EQ(0, stat(m_dir.File("dir").c_str(), &status));
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(0755u, status.st_mode & 07777u);
}

TEST_F(BinaryFileTest, ReadModeDoesNotMakeTheDirectory)
{
    std::string path = m_dir.File("dir/f.bin");
    try
    {
        BinaryFile file(varav_wstring(path), OPENMODE_READONLY);
        FAIL() << "opened";
    }
    catch (const ProductException& e)
    {
        EXPECT_TRUE(e.GetMessageKeyOrText() == varav_wstring("CannotOpenFile"));
        ASSERT_EQ(2u, e.GetMessageParams().size());
        EXPECT_EQ(path, Text(e.GetMessageParams()[0]));
        // The second parameter is the system error number as decimal text; it is ENOENT because
        // the parent directory is missing.
        EXPECT_EQ(std::to_string(ENOENT), Text(e.GetMessageParams()[1]));
    }
    struct stat status;
    EXPECT_NE(0, stat(m_dir.File("dir").c_str(), &status));
}

TEST_F(BinaryFileTest, EmptyNameIsRefused)
{
    // The null string and the empty string are distinct values, and both must be refused.
    for (const varav_wstring& name : {varav_wstring(), varav_wstring("")})
    {
        try
        {
            BinaryFile file(name, OPENMODE_READWRITE_NEW);
            ADD_FAILURE() << "opened";
        }
        catch (const ProductException& e)
        {
            EXPECT_TRUE(e.GetMessageKeyOrText() == varav_wstring("InvalidFileName"));
        }
    }
}

TEST_F(BinaryFileTest, ReadWriteSeek)
{
    BinaryFile file(varav_wstring(m_dir.File("f.bin")), OPENMODE_READWRITE_NEW);
    std::string data(200, 'x');
    for (size_t i = 0; i < data.size(); ++i)
    {
        // Each byte holds its own offset, so one byte read back tells where the read began.
        data[i] = static_cast<char>(i);
    }
    EXPECT_EQ(200, file.Write(data.data(), 200));
    EXPECT_EQ(200, file.GetPosition());

    struct Case
    {
        int64_t offset;
        int direction;
        int64_t result;
        int64_t position;
    };
    // The cases build on each other, starting at 200 after the write: to 100, forward to 110, back
    // to 80. Unknown directions give -1 and leave the position at 80. SEEK_ENDING returns the
    // offset it was given, here -10, and not the new position 190.
    const Case kCases[] = {
        {100, IFile::SEEK_BEGINNING, 100, 100},
        {10, IFile::SEEK_FORWARD, 110, 110},
        {30, IFile::SEEK_BACKWARD, 80, 80},
        {5, 0, -1, 80},
        {5, 5, -1, 80},
        {-10, IFile::SEEK_ENDING, -10, 190},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.offset) + " dir " + std::to_string(c.direction));
        EXPECT_EQ(c.result, file.Seek(c.offset, static_cast<IFile::SeekDirection>(c.direction)));
        EXPECT_EQ(c.position, file.GetPosition());
    }
    char buffer[4];
    file.Seek(150, IFile::SEEK_BEGINNING);
    ASSERT_EQ(4, file.Read(buffer, 4));
    // The cast is needed because 150 doesn't fit a signed char and would compare as negative.
    EXPECT_EQ(150, static_cast<unsigned char>(buffer[0]));
    file.Seek(0, IFile::SEEK_ENDING);
    EXPECT_EQ(0, file.Read(buffer, 4));
}

TEST_F(BinaryFileTest, AdoptedStreamStaysOpenUntilClose)
{
    FILE* stream = std::fopen(m_dir.File("a.bin").c_str(), "w+");
    ASSERT_NE(nullptr, stream);
    {
        BinaryFile file(varav_wstring(m_dir.File("a.bin")), stream);
        EXPECT_TRUE(file.IsOpen());
        EXPECT_EQ(3, file.Write("abc", 3));
    }
    // Still ours: usable, and we close it.
    EXPECT_EQ(0, std::fflush(stream));
    // The position shows that the three bytes went through this very stream and that the
    // destructor left it open.
    EXPECT_EQ(3, ftell(stream));
    BinaryFile file(varav_wstring(m_dir.File("a.bin")), stream);
    // An explicit Close does close an adopted stream, so the test must not call fclose afterwards.
    // A second Close is harmless and returns 0.
    EXPECT_EQ(0, file.Close());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(0, file.Close());
}

TEST_F(BinaryFileTest, ReOpenAndDelete)
{
    std::string path = m_dir.File("r.bin");
    BinaryFile file(varav_wstring(path), OPENMODE_READWRITE_NEW);
    file.Write("hello", 5);
    ASSERT_TRUE(file.ReOpen(OPENMODE_READONLY));
    char buffer[5];
    // The new handle starts at the beginning and sees all five bytes, so reopening must bring the
    // earlier write to disk first.
    EXPECT_EQ(5, file.Read(buffer, 5));
    EXPECT_EQ("hello", std::string(buffer, 5));
    file.Delete();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.ReOpen(OPENMODE_READONLY));
    struct stat status;
    EXPECT_NE(0, stat(path.c_str(), &status));
}

TEST_F(BinaryFileTest, FailedReOpenLeavesTheFileClosed)
{
    std::string path = m_dir.File("gone.bin");
    BinaryFile file(varav_wstring(path), OPENMODE_READWRITE_NEW);
    // On POSIX systems this removes the name while the open handle lives on, so only the reopening
    // by path fails.
    ASSERT_EQ(0, std::remove(path.c_str()));
    EXPECT_FALSE(file.ReOpen(OPENMODE_READONLY));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(0, file.Close());
}

} // namespace
