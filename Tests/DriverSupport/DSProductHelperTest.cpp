/*
 * Checks how the product helper builds branded names, splits version numbers, finds the settings
 * file and derives the log file name. The search and log name tests work on state of the whole
 * process: an environment variable, the current directory and the product information. They
 * therefore set that state for each table row, and the log name test puts the earlier product
 * information back at the end.
 */
#include "DriverSupport/DSProductHelper.h"

#include "Common/ScopedCurrentDirectory.h"
#include "Common/ScopedEnvironmentVariable.h"
#include "Common/TempDirectory.h"
#include "Support/ILogger.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using Varav::DriverSupport::DSProductHelper;
using Varav::Support::varav_wstring;

namespace
{

const varav_wstring ENV_SUFFIX("VIDOVEVODBCINI");
const varav_wstring FILE_SUFFIX(".Vidovevodbc.ini");

TEST(DSProductHelperTest, BrandedNames)
{
    EXPECT_EQ("KOLVOVIDOVEVODBCINI", DSProductHelper::GetUnixEnvBranding(ENV_SUFFIX).GetAsUTF8());
    // The suffix comes back in lower case behind its prefix, while the environment name above
    // keeps its upper case.
    EXPECT_EQ("varav.vidovevodbc.ini", DSProductHelper::GetConfigBranding(FILE_SUFFIX).GetAsUTF8());
    EXPECT_EQ(1u, DSProductHelper::GetMajorVersion(varav_wstring("1.0.0.1000")));
    EXPECT_EQ(0u, DSProductHelper::GetMinorVersion(varav_wstring("1.0.0.1000")));
    EXPECT_EQ(1000u, DSProductHelper::GetBuildNumber(varav_wstring("1.0.0.1000")));
    // Fields are split at the dots and read as whole numbers, so "12" is twelve; the build number
    // above is the fourth field.
    EXPECT_EQ(12u, DSProductHelper::GetMinorVersion(varav_wstring("3.12")));
}

// The settings file is looked for through the variable, then beside the driver library;
// never in the current directory.
TEST(DSProductHelperTest, SettingsFileSearch)
{
    VaravTest::TempDirectory driverDir;
    VaravTest::TempDirectory currentDir;
    VaravTest::TempDirectory emptyDir;
    driverDir.WriteFile("varav.vidovevodbc.ini", "[Driver]\n");
    // A decoy: the search would pick this file up if it ever fell back to the current directory.
    currentDir.WriteFile("varav.vidovevodbc.ini", "[Driver]\n");
    VaravTest::ScopedCurrentDirectory cwd(currentDir.Path());
    struct Case
    {
        const char* what;
        const char* before; // null: unset
        std::string directory;
        std::string expected; // empty: unset or unchanged
    };
    // The directories end in "/" and the helper adds a separator of its own, hence the "//" in the
    // expected paths.
    const Case kCases[] = {
        {"variable set wins", "/etc/mine.ini", driverDir.Path() + "/", "/etc/mine.ini"},
        {"file beside the library", nullptr, driverDir.Path() + "/",
         driverDir.Path() + "//varav.vidovevodbc.ini"},
        {"empty variable counts as unset", "", driverDir.Path() + "/",
         driverDir.Path() + "//varav.vidovevodbc.ini"},
        {"no file beside the library", nullptr, emptyDir.Path() + "/", ""},
        {"library not found: not the current directory", nullptr, "", ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        VaravTest::ScopedEnvironmentVariable variable("KOLVOVIDOVEVODBCINI", c.before);
        DSProductHelper::OverrideIniFileLocationIn(varav_wstring(c.directory), ENV_SUFFIX, FILE_SUFFIX);
        const char* after = getenv("KOLVOVIDOVEVODBCINI");
        // An unset variable and an empty one both compare as "", so the last two rows check that
        // no path was stored.
        EXPECT_EQ(c.expected, after ? after : "");
    }
}

// The log file name is the driver name of the moment it is asked for: one asked before the
// product is set, or under an earlier name, does not stay.
TEST(DSProductHelperTest, LogFilenameFollowsTheDriverName)
{
    // Product information is shared by the whole process, so it is saved here and restored after
    // the loop. The loop uses EXPECT, which does not leave the function, so the restore is reached
    // after a mismatch too.
    const varav_wstring savedName = DSProductHelper::GetDriverName();
    const varav_wstring savedVersion = DSProductHelper::GetVersionNumber();
    const std::string savedProduct = DSProductHelper::GetProductName();
    struct Case
    {
        const char* driverName;
        const char* logFilename;
    };
    // The order matters: going back to "" and to the first name shows that no earlier result
    // sticks. Blanks, ":", "#" and "/" are dropped, so "Second: #Driver/1" gives "SecondDriver1".
    const Case kCases[] = {
        {"", ""},
        {"First Driver", "FirstDriver"},
        {"Second: #Driver/1", "SecondDriver1"},
        {"", ""},
        {"First Driver", "FirstDriver"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.driverName);
        DSProductHelper::SetProductInfo(varav_wstring(c.driverName), varav_wstring("1.0"), "product", nullptr,
                                        nullptr);
        EXPECT_EQ(c.logFilename, DSProductHelper::GetDriverLogFilename().GetAsUTF8());
        // Asked twice, since a repeated call must give the same name as the first.
        EXPECT_EQ(c.logFilename, DSProductHelper::GetDriverLogFilename().GetAsUTF8());
    }
    DSProductHelper::SetProductInfo(savedName, savedVersion, savedProduct, nullptr, nullptr);
    EXPECT_EQ(savedName, DSProductHelper::GetDriverName());
}

} // namespace
