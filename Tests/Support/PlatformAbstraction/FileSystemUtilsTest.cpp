/*
 * Exercises the path splitting and the small file operations against literal names and a temporary
 * directory. The splitting functions write to output parameters and mark a missing part with a
 * null string, which is distinct from an empty one. Rename and remove report failure by return
 * value, while directory creation throws a ProductException.
 */
#include "Support/PlatformAbstraction/FileSystemUtils.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Common/TempDirectory.h"
#include "Support/ProductException.h"

using namespace Varav::Support;

namespace {

// Makes null visible as "<null>", so the tables below can tell a null string from an empty one.
std::string Text(const varav_wstring& in_text)
{
    return in_text.IsNull() ? std::string("<null>") : in_text.GetAsAnsiString(ENC_UTF8);
}

TEST(FileSystemUtilsTest, Separator)
{
    EXPECT_EQ("/", Text(FileSystemUtils::GetFileSeparator()));
    EXPECT_TRUE(FileSystemUtils::IsFileSeparator(L'/'));
    EXPECT_FALSE(FileSystemUtils::IsFileSeparator(L'\\'));
}

TEST(FileSystemUtilsTest, SplitPath)
{
    struct Case
    {
        const char* path;
        const char* directory;
        const char* file;
    };
    // The cut comes after the last slash, which stays with the directory: "/x" gives "/" and "x",
    // and "a/b/" gives an empty file name. Without a slash the directory is null.
    const Case kCases[] = {
        {"/var/log/driver.log", "/var/log/", "driver.log"},
        {"driver.log", "<null>", "driver.log"},
        {"/x", "/", "x"},
        {"a/b/", "a/b/", ""},
        {"", "<null>", ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.path);
        // Starts with old content to prove that the function resets the directory to null when the
        // path has none.
        varav_wstring directory("stale");
        varav_wstring file;
        FileSystemUtils::SplitPath(varav_wstring(c.path), directory, file);
        EXPECT_EQ(c.directory, Text(directory));
        EXPECT_EQ(c.file, Text(file));
    }
}

TEST(FileSystemUtilsTest, SplitFilenameExt)
{
    struct Case
    {
        const char* name;
        const char* base;
        const char* extension;
    };
    // The last dot decides, and it stays with the extension, so "x.tar.gz" splits into "x.tar" and
    // ".gz". A dot at index 0 or 1 doesn't split: "a.log" stays whole, while "ab.c", with its dot
    // at index 2, is cut.
    const Case kCases[] = {
        {"driver.log", "driver", ".log"},
        {"ab.c", "ab", ".c"},
        {"a.log", "a.log", "<null>"},
        {".hidden", ".hidden", "<null>"},
        {"noext", "noext", "<null>"},
        {"x.tar.gz", "x.tar", ".gz"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        varav_wstring base;
        varav_wstring extension("stale");
        FileSystemUtils::SplitFilenameExt(varav_wstring(c.name), base, extension);
        EXPECT_EQ(c.base, Text(base));
        EXPECT_EQ(c.extension, Text(extension));
    }
}

TEST(FileSystemUtilsTest, RenameAndRemove)
{
    VaravTest::TempDirectory dir;
    dir.WriteFile("a.txt", "x");
    EXPECT_EQ(0, FileSystemUtils::RenameFile(varav_wstring(dir.File("a.txt")), varav_wstring(dir.File("b.txt"))));
    EXPECT_NE(0, access(dir.File("a.txt").c_str(), F_OK));
    EXPECT_EQ(0, access(dir.File("b.txt").c_str(), F_OK));
    // The source was already moved away by the first rename, so this one must fail with -1; the
    // second removal below fails for the same reason.
    EXPECT_EQ(-1, FileSystemUtils::RenameFile(varav_wstring(dir.File("a.txt")), varav_wstring(dir.File("c.txt"))));
    EXPECT_EQ(0, FileSystemUtils::RemoveFile(varav_wstring(dir.File("b.txt"))));
    EXPECT_EQ(-1, FileSystemUtils::RemoveFile(varav_wstring(dir.File("b.txt"))));
}

TEST(FileSystemUtilsTest, CreateFileDirectoryMakesTheLastLevelOnly)
{
    VaravTest::TempDirectory dir;
    // The argument is the path of a file; only its directory "sub" is created, not "f.log" itself.
    FileSystemUtils::CreateFileDirectory(varav_wstring(dir.File("sub/f.log")));
    struct stat status;
    ASSERT_EQ(0, stat(dir.File("sub").c_str(), &status));
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // Existing directory: fine; no directory part: nothing to do.
    FileSystemUtils::CreateFileDirectory(varav_wstring(dir.File("sub/g.log")));
    FileSystemUtils::CreateFileDirectory(varav_wstring("plain.log"));

    try
    {
        // Two levels are absent here. Creating "missing/deeper" fails because its parent doesn't
        // exist, and the parent isn't made on the way.
        FileSystemUtils::CreateFileDirectory(varav_wstring(dir.File("missing/deeper/f.log")));
        FAIL() << "no exception";
    }
    catch (const ProductException& e)
    {
        EXPECT_TRUE(e.GetMessageKeyOrText() == varav_wstring("CannotOpenFile"));
        ASSERT_EQ(2u, e.GetMessageParams().size());
        EXPECT_EQ(dir.File("missing/deeper/f.log"), Text(e.GetMessageParams()[0]));
        // The second message parameter is the errno value as decimal text; ENOENT is what a
        // missing parent gives.
        EXPECT_EQ(std::to_string(ENOENT), Text(e.GetMessageParams()[1]));
    }
}

} // namespace
