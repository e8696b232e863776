/*
 * Checks VidovevSettings on its own: the values a new object starts with, how host and port are
 * joined, and where the default certificate file is looked for. The lookup needs real directories,
 * so the second test builds temporary ones and makes one of them current.
 */
#include "Vidovev/Core/VidovevSettings.h"

#include "Common/ScopedCurrentDirectory.h"
#include "Common/TempDirectory.h"

#include <gtest/gtest.h>

using Varav::Vidovev::VidovevSettings;

namespace
{

TEST(VidovevSettingsTest, DefaultsAndHostAndPort)
{
    VidovevSettings settings;
    EXPECT_EQ("=", settings.m_port);
    EXPECT_EQ(1024, settings.m_binaryParameterLength);
    EXPECT_EQ(38, settings.m_decimalParameterPrecision);
    EXPECT_EQ(15, settings.m_decimalParameterScale);
    EXPECT_EQ(10000, settings.m_rowsFetchPerBlock);
    EXPECT_EQ(300u, settings.m_connectionSyncInterval);
    EXPECT_TRUE(settings.m_enableDoubleBuffer);
    EXPECT_TRUE(settings.m_autoCommit);
    EXPECT_FALSE(settings.m_sslSettings.m_useSSL);

    struct Case
    {
        const char* host;
        const char* port;
        const char* expected;
    };
    // Without a port the URL must not end in ":=" (malformed for the HTTP library).
    const Case kCases[] = {{"db.example", "=", "db.example"},
                           {"db.example", "", "db.example"},
                           {"127.0.0.1", "8765", "127.0.0.1:8765"}};
    // One settings object serves all cases, so host and port are both set before each call. The
    // initial port "=" counts as no port, just like an empty one.
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.port);
        settings.m_host = c.host;
        settings.m_port = c.port;
        EXPECT_EQ(c.expected, settings.GetHostAndPort());
    }
}

TEST(VidovevSettingsTest, DefaultTrustedCertsNeverComeFromTheCurrentDirectory)
{
    VaravTest::TempDirectory driverDir;
    VaravTest::TempDirectory currentDir;
    currentDir.WriteFile("cacerts.pem", "x");
    // With cacerts.pem in the current directory, a lookup that fell back to a relative path would
    // find it and return a non-empty string for "" or "./".
    VaravTest::ScopedCurrentDirectory cwd(currentDir.Path());
    EXPECT_EQ("", VidovevSettings::GetDefaultTrustedCertsIn(""));
    EXPECT_EQ("", VidovevSettings::GetDefaultTrustedCertsIn("./"));
    EXPECT_EQ("", VidovevSettings::GetDefaultTrustedCertsIn(driverDir.Path() + "/"));
    // Written only now, because the call above needs the driver directory without the file.
    driverDir.WriteFile("cacerts.pem", "x");
    EXPECT_EQ(driverDir.Path() + "/cacerts.pem",
              VidovevSettings::GetDefaultTrustedCertsIn(driverDir.Path() + "/"));
}

} // namespace
