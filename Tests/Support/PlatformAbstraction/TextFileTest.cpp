/*
 * Tests the text file class: reading lines, the different ways to write, open modes, size,
 * seeking, truncation, reopening and locking. Content is prepared and checked outside the class,
 * through the temporary directory's WriteFile and a plain stdio reader, so that an error in the
 * class cannot hide itself. Because writes are buffered, tests close the file by leaving a block,
 * or go through a call that flushes, before they look at the bytes on disk.
 */
#include "Support/PlatformAbstraction/TextFile.h"

#include <cerrno>
#include <clocale>
#include <cstdarg>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Common/TempDirectory.h"
#include "Support/ProductException.h"

using namespace Varav::Support;

namespace {

std::string ReadAll(const std::string& in_path)
{
    std::string content;
    FILE* f = std::fopen(in_path.c_str(), "rb");
    if (nullptr == f)
    {
        // A marker instead of an empty string keeps a missing file distinct from an empty one in a
        // comparison.
        return "<missing>";
    }
    // An int, because in a char the byte FF could not be told from EOF.
    int c;
    while (EOF != (c = std::fgetc(f)))
    {
        content.push_back(static_cast<char>(c));
    }
    std::fclose(f);
    return content;
}

class TextFileTest : public ::testing::Test
{
protected:
    std::vector<std::string> ReadLines(const std::string& in_content)
    {
        m_dir.WriteFile("in.txt", in_content);
        TextFile file(varav_wstring(m_dir.File("in.txt")), OPENMODE_READONLY);
        std::vector<std::string> lines;
        // Starts with leftover text so that the check after the loop shows ReadLine empties the
        // string when it reaches the end of the file.
        std::string line = "stale";
        while (file.ReadLine(line))
        {
            lines.push_back(line);
        }
        EXPECT_EQ("", line);
        return lines;
    }

    // WriteFormattedString takes a va_list, so this wrapper turns ordinary arguments into one and
    // passes on the result.
    int Formatted(TextFile& io_file, const char* in_format, ...)
    {
        va_list args;
        va_start(args, in_format);
        int result = io_file.WriteFormattedString(in_format, args);
        va_end(args);
        return result;
    }

    VaravTest::TempDirectory m_dir;
};

TEST_F(TextFileTest, ReadLine)
{
    struct Case
    {
        const char* label;
        std::string content;
        std::vector<std::string> lines;
    };
    // A final LF ends the last line and does not start another: "a\nbb\n" gives two lines, not
    // three. The strings with a NUL need explicit lengths, since they would otherwise stop at it.
    const Case kCases[] = {
        {"last line without LF", "a\nbb\nccc", {"a", "bb", "ccc"}},
        {"last line with LF", "a\nbb\n", {"a", "bb"}},
        {"empty lines", "\n\nx\n", {"", "", "x"}},
        {"CR LF keeps CR", "a\r\nb\r\n", {"a\r", "b\r"}},
        {"byte FF and NUL", std::string("x\xff", 2) + std::string("\0y\n", 3), {std::string("x\xff\0y", 4)}},
        {"empty file", "", {}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.lines, ReadLines(c.content));
    }
}

TEST_F(TextFileTest, MissingFileForReading)
{
    std::string path = m_dir.File("none.txt");
    try
    {
        TextFile file(varav_wstring(path), OPENMODE_READONLY);
        FAIL() << "opened";
    }
    catch (const ProductException& e)
    {
        EXPECT_TRUE(e.GetMessageKeyOrText() == varav_wstring("CannotOpenFile"));
        // The parameters are the path and the errno value as decimal text.
        ASSERT_EQ(2u, e.GetMessageParams().size());
        EXPECT_EQ(path, e.GetMessageParams()[0].GetAsAnsiString(ENC_UTF8));
        EXPECT_EQ(std::to_string(ENOENT), e.GetMessageParams()[1].GetAsAnsiString(ENC_UTF8));
    }
}

TEST_F(TextFileTest, WriteFormsAndDirectoryCreation)
{
    std::string path = m_dir.File("logs/out.log");
    {
        // The directory "logs" does not exist yet, so opening for writing has to create it.
        TextFile file(varav_wstring(path), OPENMODE_WRITEONLY);
        file.WriteString(std::string("a"));
        // The length cuts the text to "bc", which together with "a" and "d" makes the first line
        // "abcd".
        file.WriteString("bcd", 2);
        file.WriteString("d");
        file.WriteLine();
        file.WriteLine(std::string("line"));
        file.WriteLine("xyz", 1);
        file.WriteLine("z");
        file.WriteLine(varav_wstring("w"));
        // The result is the number of characters written: "42-ok" has 5.
        EXPECT_EQ(5, Formatted(file, "%d-%s", 42, "ok"));
        file.Write("!", 1);
    }
    EXPECT_EQ("abcd\nline\nx\nz\nw\n42-ok!", ReadAll(path));
}

TEST_F(TextFileTest, WideTextIsWrittenAsUtf8InAnyLocale)
{
    // The C locale cannot represent these characters as multibyte text.
    std::string oldLocale = std::setlocale(LC_ALL, nullptr);
    // The previous locale name was copied into a string first, because this call may overwrite the
    // buffer setlocale returned.
    std::setlocale(LC_ALL, "C");
    std::string path = m_dir.File("wide.txt");
    {
        TextFile file(varav_wstring(path), OPENMODE_WRITEONLY);
        // Covers UTF-8 sequences of two, three and four bytes.
        file.WriteString(varav_wstring(L"Gr\u00fc\u00dfe \u65e5\u672c \U0001F600"));
        file.WriteLine(varav_wstring(L"\u00e9"));
    }
    std::setlocale(LC_ALL, oldLocale.c_str());
    // The literal is split after \x9f because the "e" that follows would otherwise be read as
    // another hex digit.
    EXPECT_EQ("Gr\xc3\xbc\xc3\x9f" "e \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80\xc3\xa9\n", ReadAll(path));
}

TEST_F(TextFileTest, AppendModeKeepsContent)
{
    m_dir.WriteFile("app.txt", "one\n");
    {
        TextFile file(varav_wstring(m_dir.File("app.txt")), OPENMODE_APPEND);
        file.WriteLine("two");
    }
    EXPECT_EQ("one\ntwo\n", ReadAll(m_dir.File("app.txt")));
}

TEST_F(TextFileTest, SizeCountsFlushedBytesOnly)
{
    TextFile file(varav_wstring(m_dir.File("s.txt")), OPENMODE_READWRITE_NEW);
    file.WriteString("12345");
    // The size comes from the file, so the five bytes still in the buffer do not count until
    // Flush.
    EXPECT_EQ(0u, file.GetSize());
    file.Flush();
    EXPECT_EQ(5u, file.GetSize());
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    // The size can still be asked for after closing, and a second Close must be harmless.
    EXPECT_EQ(5u, file.GetSize());
    file.Close();
}

TEST_F(TextFileTest, SizeBeyondFourGibibytes)
{
    // A sparse file: no disk space is used.
    std::string path = m_dir.File("big.log");
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_LARGEFILE, 0600);
    ASSERT_LE(0, fd);
    // Just past 32 bits: a size cut to 32 bits would come out as 10.
    const int64_t size = (int64_t(1) << 32) + 10;
    int rc = ftruncate64(fd, size);
    close(fd);
    if (0 != rc)
    {
        GTEST_SKIP() << "the file system refuses sparse files of that size";
    }
    TextFile file(varav_wstring(path), OPENMODE_APPEND);
    EXPECT_EQ(static_cast<uint64_t>(size), file.GetSize());
    EXPECT_EQ(size, file.Seek(0, IFile::SEEK_ENDING) + file.GetPosition());
}

TEST_F(TextFileTest, SeekAndPosition)
{
    TextFile file(varav_wstring(m_dir.File("p.txt")), OPENMODE_READWRITE_NEW);
    file.WriteString(std::string(40, 'a'));
    EXPECT_EQ(40, file.GetPosition());
    // Seek returns the new position: 5 from the start, 5 + 10 = 15 forward, 15 - 3 = 12 backward.
    EXPECT_EQ(5, file.Seek(5, IFile::SEEK_BEGINNING));
    EXPECT_EQ(15, file.Seek(10, IFile::SEEK_FORWARD));
    EXPECT_EQ(15, file.GetPosition());
    EXPECT_EQ(12, file.Seek(3, IFile::SEEK_BACKWARD));
    // Direction values outside the enum, 0 and 5, must fail and leave the position at 12; reading
    // 8 bytes from there ends at 20.
    EXPECT_EQ(-1, file.Seek(3, static_cast<IFile::SeekDirection>(0)));
    EXPECT_EQ(-1, file.Seek(3, static_cast<IFile::SeekDirection>(5)));
    EXPECT_EQ(12, file.GetPosition());
    char buffer[8];
    EXPECT_EQ(8, file.Read(buffer, 8));
    EXPECT_EQ(20, file.GetPosition());
}

TEST_F(TextFileTest, Truncate)
{
    std::string path = m_dir.File("t.txt");
    TextFile file(varav_wstring(path), OPENMODE_READWRITE_NEW);
    file.WriteString("0123456789");
    file.Seek(4, IFile::SEEK_BEGINNING);
    // Cuts at position 4, which leaves "0123", and the shorter file is visible through another
    // handle without closing this one.
    EXPECT_EQ(0, file.TruncateAtCurrent());
    EXPECT_EQ("0123", ReadAll(path));
    EXPECT_EQ(0, file.Truncate());
    EXPECT_EQ(0u, file.GetSize());
    // Truncate empties the file but does not move the position, which now lies beyond the end.
    EXPECT_EQ(4, file.GetPosition());
}

TEST_F(TextFileTest, ReOpenChangesMode)
{
    std::string path = m_dir.File("re.txt");
    TextFile file(varav_wstring(path), OPENMODE_WRITEONLY);
    file.WriteLine("first");
    // Reopening must write out the buffered line first and start again at the beginning, or the
    // read below would not find "first".
    ASSERT_TRUE(file.ReOpen(OPENMODE_READONLY));
    std::string line;
    EXPECT_TRUE(file.ReadLine(line));
    EXPECT_EQ("first", line);
    // With the file gone the next ReOpen fails, and the object must end up closed, with ReadLine
    // returning false.
    ASSERT_EQ(0, std::remove(path.c_str()));
    EXPECT_FALSE(file.ReOpen(OPENMODE_READONLY));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.ReadLine(line));
}

TEST_F(TextFileTest, LockFileTakesAWholeFileLock)
{
    std::string path = m_dir.File("lock.txt");
    TextFile file(varav_wstring(path), OPENMODE_READWRITE_NEW);
    EXPECT_EQ(0, file.LockFile());

    // Another process sees the write lock over the whole file.
    int fd = open(path.c_str(), O_RDWR);
    ASSERT_LE(0, fd);
    // A process never sees its own fcntl locks as a conflict, and a forked child does not inherit
    // them, so the probe has to run in a child.
    pid_t child = fork();
    if (0 == child)
    {
        struct flock probe = {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        // Byte 1000 lies far beyond the end of the empty file, so only a lock over the whole range
        // can conflict. F_GETLK then replaces probe with the lock it found, where a length of 0
        // means up to the end of the file, however far it grows.
        probe.l_start = 1000;
        probe.l_len = 1;
        int rc = fcntl(fd, F_GETLK, &probe);
        // _exit leaves without flushing copied stdio buffers or running the parent's exit handlers
        // in the child.
        _exit((0 == rc && F_WRLCK == probe.l_type && 0 == probe.l_len) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    // Closing any descriptor of a file drops the process's fcntl locks on it, so fd stays open
    // until the child has looked.
    close(fd);
    file.UnlockFile();
}

} // namespace
