/*
 * Creates the driver through DSIDriverFactory and checks what it tells about itself. The product
 * name and version must agree between the static product helper and the driver's properties, and
 * the log file must carry the product lines at levels 5 and 6 but not at 4. Both tests keep their
 * settings in a scoped object declared before the driver, so the driver is destroyed first. The
 * log test also has to set path and level before the factory runs and read the file after the
 * driver is gone.
 */
#include "Vidovev/Core/PODriver.h"

#include "DSI/DSIDriverFactory.h"
#include "DSI/DSIDriverPropertyKey.h"
#include "DSI/TestSettings.h"
#include "DriverSupport/DSProductHelper.h"
#include "Support/AttributeData.h"

#include <gtest/gtest.h>

#include "Common/TempDirectory.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

using namespace Varav::DSI;
using Varav::DriverSupport::DSProductHelper;
using Varav::Support::varav_wstring;

namespace
{

TEST(PODriverTest, FactoryGivesTheProductAndTheDriverProperties)
{
    Varav::Tests::ScopedTestSettings settings;
    uint32_t instance = 0;
    std::unique_ptr<IDriver> driver(DSIDriverFactory(instance));
    // The factory writes the process id through its reference argument. No user process has id 0,
    // so the starting value cannot pass by chance.
    EXPECT_EQ(static_cast<uint32_t>(getpid()), instance);
    EXPECT_EQ("Varav Vidovev ODBC Driver", DSProductHelper::GetDriverName().GetAsUTF8());
    EXPECT_EQ("1.0.0.1000", DSProductHelper::GetVersionNumber().GetAsUTF8());
    EXPECT_EQ("Varav", DSProductHelper::GetVendorName().GetAsUTF8());
    EXPECT_EQ(1u, DSProductHelper::GetVaravMajorVersion());
    EXPECT_EQ(0u, DSProductHelper::GetVaravMinorVersion());
    EXPECT_EQ("VaravVidovevODBCDriver", DSProductHelper::GetDriverLogFilename().GetAsUTF8());
    // Addresses are compared here: each call must return a reference to the same stored string,
    // not to a new one.
    EXPECT_EQ(&DSProductHelper::GetDriverLogFilename(), &DSProductHelper::GetDriverLogFilename());
    EXPECT_EQ("varav.vidovevodbc.ini",
              Varav::Support::VaravSettingReader::GetConfigurationIniFile().GetAsUTF8());
    EXPECT_EQ("KOLVOVIDOVEVODBCINI",
              Varav::Support::VaravSettingReader::GetUnixConfigEnvVariable().GetAsUTF8());

    EXPECT_EQ("Varav Vidovev ODBC Driver",
              driver->GetProperty(DSI_DRIVER_NAME)->GetWStringValue().GetAsUTF8());
    // SQL_DRIVER_VER's form, ##.##.####, from the product version 1.0.0.1000.
    EXPECT_EQ("01.00.1000", driver->GetProperty(DSI_DRIVER_VER)->GetWStringValue().GetAsUTF8());
    EXPECT_EQ(0, driver->GetProperty(DSI_DATABASE_CHAR_ENCODING)->GetInt16Value());
    EXPECT_EQ(0, driver->GetProperty(DSI_DATABASE_WCHAR_ENCODING)->GetInt16Value());
    EXPECT_EQ(1, driver->GetProperty(DSI_NATIVE_SQL_ON_PREPARE)->GetInt32Value());
    EXPECT_NE(nullptr, driver->GetDriverLog());
    EXPECT_TRUE(driver->CreateEnvironment().Get() != nullptr);
}

TEST(PODriverTest, DriverLogNameAndProductLines)
{
    struct Case
    {
        const char* level;
        bool hasProductLines;
    };
    // Level 4 is the highest one tried that leaves the product lines out, and 5 the lowest that
    // writes them.
    const Case kCases[] = {{"5", true}, {"6", true}, {"4", false}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.level);
        Varav::Tests::ScopedTestSettings settings;
        VaravTest::TempDirectory logs;
        Varav::Support::VaravSettingReader::SetLogPath(logs.Path());
        Varav::Support::VaravSettingReader::SetLogLevel(c.level);
        {
            // The inner scope ends the driver's life before its log is read below.
            uint32_t instance = 0;
            std::unique_ptr<IDriver> driver(DSIDriverFactory(instance));
        }
        std::ifstream file(logs.File("vidovev_driver.log"));
        std::stringstream text;
        // If no log file was written the stream is not open and nothing is inserted, so the text
        // stays empty and each search fails, which is what the level 4 case expects.
        text << file.rdbuf();
        for (const char* line : {"Vendor name: Varav", "Driver name: Varav Vidovev ODBC Driver",
                                 "Driver version: 1.0.0.1000", " loaded this "})
        {
            // The comparison works both ways: a line missing at level 5 or 6 fails, and so does a
            // line present at level 4.
            EXPECT_EQ(c.hasProductLines, std::string::npos != text.str().find(line)) << line;
        }
    }
}

} // namespace
