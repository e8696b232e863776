/*
 * Runs the log file handler, mostly against real files in a temporary directory. The handler turns
 * setting text into a size limit and a file count, derives the rotation names from path and count,
 * and rotates once a written line brings the file to the limit. The writing tests send lines
 * through WriteLine and compare the files on disk, where the plain name is the current file and
 * higher numbers are older ones.
 */
#include "Support/FileHandler.h"

#include "Common/TempDirectory.h"
#include "Support/InvalidArgumentException.h"

#include <gtest/gtest.h>

#include <vector>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace Varav
{
namespace Support
{
namespace
{

bool Exists(const std::string& in_path)
{
    struct stat info;
    return 0 == stat(in_path.c_str(), &info);
}

// Gives an empty string for a missing file as well as for an empty one; Exists tells them apart.
std::string ReadAll(const std::string& in_path)
{
    std::ifstream stream(in_path, std::ios::binary);
    std::stringstream content;
    content << stream.rdbuf();
    return content.str();
}

// WriteFormattedLine takes a va_list, so this wrapper collects the arguments. The handler adds the
// newline.
void WriteLine(FileHandler& io_handler, const char* in_format, ...)
{
    va_list args;
    va_start(args, in_format);
    io_handler.WriteFormattedLine(in_format, args);
    va_end(args);
}

TEST(FileHandlerTest, MaximumSizeFromSettingText)
{
    const uint32_t DEFAULT = 20971520;
    struct Case
    {
        const char* text;
        uint32_t size;
    };
    // Units are powers of 1024 in either letter case: "1.5 KB" is 1.5 * 1024 = 1536. Fractions of
    // a byte are cut, so "0.5" gives 0. "5G" would be 5368709120, more than a uint32_t holds, and
    // becomes the largest value. Text without a number, with an unknown unit or with a minus sign
    // gives the default.
    const Case cases[] = {
        {"10M", 10485760},
        {"1.5 KB", 1536},
        {"512", 512},
        {"0", 0},
        {"0.5", 0},
        {"5G", 4294967295U},
        {"ten", DEFAULT},
        {"", DEFAULT},
        {"   ", DEFAULT},
        {"B", DEFAULT},
        {"k", DEFAULT},
        {"2kb", 2048},
        {"3 m \t", 3145728},
        {"1T", DEFAULT},
        {"-1", DEFAULT},
        {"4294967295", 4294967295U},
        {"4294967296", 4294967295U},
        {"3.5G", 4294967295U},
        {"3G", 3221225472U},
        {"nan", DEFAULT},
        {"20M", 20971520},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.size, FileHandler::ConvertStringToMaxFileSize(c.text, DEFAULT));
    }
}

TEST(FileHandlerTest, MaximumCountFromSettingText)
{
    struct Case
    {
        const char* text;
        uint32_t count;
    };
    // Zero falls back to the default, as the constructor would refuse it. A trailing space makes
    // "3 " fall back too, unlike in the size text.
    const Case cases[] = {{"0", 50}, {"", 50}, {"x", 50}, {"7", 7}, {"1", 1}, {"-2", 50}, {"3 ", 50}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.count, FileHandler::ConvertStringToMaxFileCount(c.text, 50));
    }
}

TEST(FileHandlerTest, RotationNames)
{
    struct Case
    {
        const char* path;
        uint32_t count;
        std::vector<std::string> names;
    };
    // The number goes before the extension, or to the end if there is none. In a.log, with a
    // single character before the dot, it also goes to the end. The count includes the current
    // file, so 4 gives three numbered names.
    const Case cases[] = {
        {"./driver.log", 4, {"./driver.log", "./driver.1.log", "./driver.2.log", "./driver.3.log"}},
        {"/var/log/trace", 3, {"/var/log/trace", "/var/log/trace.1", "/var/log/trace.2"}},
        {"a.log", 2, {"a.log", "a.log.1"}},
        {"ab.log", 2, {"ab.log", "ab.1.log"}},
        {"x.log", 1, {"x.log"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        FileHandler handler(varav_wstring(c.path), 100, c.count);
        std::vector<std::string> names;
        for (const varav_wstring& name : handler.GetRotationNames())
        {
            names.push_back(name.GetAsUTF8());
        }
        EXPECT_EQ(c.names, names);
    }
    FileHandler fifty(varav_wstring("./driver.log"), 100, 50);
    ASSERT_EQ(50u, fifty.GetRotationNames().size());
    EXPECT_EQ(varav_wstring("./driver.49.log"), fifty.GetRotationNames()[49]);
}

TEST(FileHandlerTest, CountZeroIsRefused)
{
    try
    {
        FileHandler(varav_wstring("x.log"), 10, 0);
        ADD_FAILURE() << "a maximum count of 0 was accepted";
    }
    catch (const InvalidArgumentException& e)
    {
        // The argument, the source unit and the line, as the message text shows them.
        const std::vector<varav_wstring> expected = {varav_wstring("in_maxFileCount"), varav_wstring("FileHandler"),
                                                     varav_wstring("32")};
        // The line is one of the parameters, so moving the check within the handler's source
        // changes the expected "32".
        EXPECT_EQ(expected, e.GetMessageParams());
        EXPECT_EQ(varav_wstring("InvalidArgument"), e.GetMessageKeyOrText());
    }
}

TEST(FileHandlerTest, RotatesAtTheSizeAndKeepsTheCount)
{
    VaravTest::TempDirectory dir;
    // Each line is "line N" plus a newline: 7 bytes; the limit is reached by the third line.
    FileHandler handler(varav_wstring(dir.File("sub/driver.log")), 20, 3);
    for (int i = 1; i <= 10; ++i)
    {
        ASSERT_TRUE(handler.CanWrite());
        WriteLine(handler, "line %d", i % 10);
    }
    // Lines 1-3, 4-6 and 7-9 each filled a file; 10 starts the current one.
    EXPECT_EQ("line 0\n", ReadAll(dir.File("sub/driver.log")));
    EXPECT_EQ("line 7\nline 8\nline 9\n", ReadAll(dir.File("sub/driver.1.log")));
    EXPECT_EQ("line 4\nline 5\nline 6\n", ReadAll(dir.File("sub/driver.2.log")));
    EXPECT_FALSE(Exists(dir.File("sub/driver.3.log")));
}

TEST(FileHandlerTest, CountOneRestartsTheFile)
{
    VaravTest::TempDirectory dir;
    FileHandler handler(varav_wstring(dir.File("one.log")), 10, 1);
    // Ten characters and a newline make 11 bytes, past the limit of 10. With no older name to move
    // to, the file starts over empty.
    WriteLine(handler, "%s", "0123456789");
    EXPECT_EQ("", ReadAll(dir.File("one.log")));
    WriteLine(handler, "%s", "abc");
    EXPECT_EQ("abc\n", ReadAll(dir.File("one.log")));
    EXPECT_FALSE(Exists(dir.File("one.1.log")));
}

TEST(FileHandlerTest, SizeZeroNeverRotatesAndAnExistingLogIsContinued)
{
    VaravTest::TempDirectory dir;
    dir.WriteFile("keep.log", "old\n");
    FileHandler handler(varav_wstring(dir.File("keep.log")), 0, 2);
    for (int i = 0; i < 100; ++i)
    {
        WriteLine(handler, "%d", i);
    }
    EXPECT_EQ(0u, ReadAll(dir.File("keep.log")).find("old\n0\n1\n"));
    EXPECT_FALSE(Exists(dir.File("keep.1.log")));
}

TEST(FileHandlerTest, UnwritablePathAndNewPath)
{
    VaravTest::TempDirectory dir;
    dir.WriteFile("plain", "x");
    // "plain" is a regular file, so nothing can be created beneath it.
    FileHandler handler(varav_wstring(dir.File("plain/x.log")), 0, 2);
    EXPECT_FALSE(handler.CanWrite());
    EXPECT_FALSE(handler.CanWrite());

    // A new path makes the handler usable again and also renews the rotation names.
    handler.SetFilepath(varav_wstring(dir.File("ok.log")));
    EXPECT_TRUE(handler.CanWrite());
    WriteLine(handler, "%s", "now");
    EXPECT_EQ("now\n", ReadAll(dir.File("ok.log")));
    EXPECT_EQ(varav_wstring(dir.File("ok.1.log")), handler.GetRotationNames()[1]);
}

// Logs hold user names and SQL text: the files the handler makes, the first one and those
// after a rotation, are for their owner only whatever the umask; a file that exists keeps its
// mode.
TEST(FileHandlerTest, NewLogFilesAreForTheOwnerOnly)
{
    auto modeOf = [](const std::string& in_path)
    {
        struct stat info;
        // 01000 lies outside the 0777 mask, so a missing file cannot match an expected mode.
        return (0 == stat(in_path.c_str(), &info)) ? (info.st_mode & 0777) : 01000;
    };
    // Under umask 022 a file created with mode 0666 would end up as 0644, so 0600 has to come from
    // the handler. The mask belongs to the whole process; a fatal assertion in this test would
    // return before it is restored at the end.
    const mode_t before = umask(022);
    VaravTest::TempDirectory dir;
    {
        FileHandler handler(varav_wstring(dir.File("logs/driver.log")), 10, 2);
        WriteLine(handler, "%s", "0123456789");
        EXPECT_EQ(0600u, modeOf(dir.File("logs/driver.log")));
        WriteLine(handler, "%s", "after the rotation");
        EXPECT_EQ(0600u, modeOf(dir.File("logs/driver.log")));
        EXPECT_EQ(0600u, modeOf(dir.File("logs/driver.1.log")));
    }
    dir.WriteFile("shared.log", "old\n");
    chmod(dir.File("shared.log").c_str(), 0640);
    {
        FileHandler handler(varav_wstring(dir.File("shared.log")), 0, 2);
        WriteLine(handler, "%s", "new");
        EXPECT_EQ(0640u, modeOf(dir.File("shared.log")));
        EXPECT_EQ("old\nnew\n", ReadAll(dir.File("shared.log")));
    }
    umask(before);
}

TEST(FileHandlerTest, OwnerCount)
{
    FileHandler handler(varav_wstring("x.log"), 0, 1);
    // Both calls return the count after the change, and a new handler starts with no owner.
    EXPECT_EQ(1u, handler.AddOwner());
    EXPECT_EQ(2u, handler.AddOwner());
    EXPECT_EQ(1u, handler.RemoveOwner());
    EXPECT_EQ(0u, handler.RemoveOwner());
}

} // namespace
} // namespace Support
} // namespace Varav
