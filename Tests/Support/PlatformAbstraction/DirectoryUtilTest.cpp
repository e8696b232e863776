/*
 * Checks that the directory holding the running code is found as an existing, slash-terminated
 * path, and that paths are correctly classed as relative or absolute.
 */
#include "Support/PlatformAbstraction/DirectoryUtil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Varav::Support;

namespace {

TEST(DirectoryUtilTest, DirectoryOfTheCodeEndsWithSlashAndIsStable)
{
    const varav_wstring& first = DirectoryUtil::GetDirectoryPath();
    ASSERT_FALSE(first.IsNull());
    std::string path = first.GetAsAnsiString(ENC_UTF8);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ('/', path.back());
    struct stat status;
    ASSERT_EQ(0, stat(path.c_str(), &status));
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // The unit tests link the support library into the test program itself.
    EXPECT_EQ(0, stat((path + "SupportTests").c_str(), &status)) << path;
    // Comparing addresses proves that repeated calls return a reference to one stored string, so
    // callers may keep the reference.
    EXPECT_EQ(&first, &DirectoryUtil::GetDirectoryPath());
    EXPECT_TRUE(first == DirectoryUtil::GetDirectoryPath());
}

TEST(DirectoryUtilTest, IsPathRelative)
{
    struct Case
    {
        const char* path;
        bool relative;
    };
    // Only a leading slash makes a path absolute; the empty path therefore counts as relative.
    // Both string overloads must agree.
    const Case kCases[] = {{"/etc/x", false}, {"etc/x", true}, {"./x", true}, {"", true}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.relative, DirectoryUtil::IsPathRelative(std::string(c.path)));
        EXPECT_EQ(c.relative, DirectoryUtil::IsPathRelative(varav_wstring(c.path)));
    }
}

} // namespace
