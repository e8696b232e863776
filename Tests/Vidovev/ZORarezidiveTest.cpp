// The Vidovev connection without a server: the keys it reads, the keys it announces for
// browse-connect, what its log shows of them, and native SQL.
#include "Vidovev/Core/ZORarezidive.h"

#include "CollectingLogger.h"
#include "Common/TempDirectory.h"
#include "DSI/DSIConnPropertyKey.h"
#include "DSI/TestSettings.h"
#include "DriverSupport/DSConnectionUtils.h"
#include "Support/ConnectionSetting.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"
#include "Vidovev/Core/POEncryptedPassword.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <functional>
#include <sstream>

using namespace Varav::Vidovev;
using Varav::DSI::DSIConnSettingRequestMap;
using Varav::DSI::DSIConnSettingsMap;
using Varav::Support::ErrorException;
using Varav::Support::varav_wstring;
using Varav::Support::Variant;

namespace
{

// Stores every value as text, the numeric ones too, so the connection has to convert them itself.
// If a key is listed twice, the later value wins.
DSIConnSettingsMap Keys(std::initializer_list<std::pair<const char*, const char*>> in_keys)
{
    DSIConnSettingsMap keys;
    for (const auto& key : in_keys)
    {
        keys[varav_wstring(key.first)] = Variant(key.second);
    }
    return keys;
}

// Members are destroyed in reverse order, so the connection goes before the logger it points to,
// and the test settings go last. The logger collects at level Debug, which the check on transport
// logging relies on.
class ZORarezidiveTest : public ::testing::Test
{
protected:
    Varav::Tests::ScopedTestSettings m_testSettings;
    VaravTest::CollectingLogger m_log{Varav::Support::LOG_DEBUG};
    ZORarezidive m_connection{nullptr, &m_log};
};

TEST_F(ZORarezidiveTest, KeysBecomeSettings)
{
    std::string encrypted;
    // Made before the table, since the rows below copy the encrypted text while the table is
    // built.
    POEncryptedPassword::EncryptWith("secret-e", "", "", encrypted);
    struct Case
    {
        const char* what;
        DSIConnSettingsMap keys;
        std::function<void(const VidovevSettings&)> check;
    };
    const Case kCases[] = {
        {"Host alone", Keys({{"Host", "h"}}),
         [](const VidovevSettings& s)
         {
             EXPECT_EQ("h", s.m_host);
             EXPECT_EQ("=", s.m_port);
             EXPECT_EQ("h", s.GetHostAndPort());
             EXPECT_EQ(PO_AUTH_NONE, s.m_authMech);
             EXPECT_FALSE(s.m_sslSettings.m_useSSL);
             // Even at log level Debug, transport logging stays as the key says.
             EXPECT_FALSE(s.m_curlDebugLogging);
         }},
        {"Port", Keys({{"Host", "h"}, {"Port", "8765"}}),
         [](const VidovevSettings& s) { EXPECT_EQ("8765", s.m_port); }},
        {"user and password", Keys({{"Host", "h"}, {"AuthMech", "1"}, {"UID", "u"}, {"PWD", "p"}}),
         [](const VidovevSettings& s)
         {
             EXPECT_EQ(PO_AUTH_UID_PWD, s.m_authMech);
             EXPECT_EQ("u", s.m_uidPwdSettings.m_userName);
             EXPECT_EQ("p", s.m_uidPwdSettings.m_password);
         }},
        {"encrypted password",
         Keys({{"Host", "h"}, {"AuthMech", "1"}, {"UID", "u"}, {"EncryptedPWD", encrypted.c_str()}}),
         [](const VidovevSettings& s) { EXPECT_EQ("secret-e", s.m_uidPwdSettings.m_password); }},
        {"PWD wins over EncryptedPWD",
         Keys({{"Host", "h"},
               {"AuthMech", "1"},
               {"UID", "u"},
               {"EncryptedPWD", encrypted.c_str()},
               {"PWD", "p"}}),
         [](const VidovevSettings& s) { EXPECT_EQ("p", s.m_uidPwdSettings.m_password); }},
        {"gateway",
         Keys({{"Host", "h"},
               {"AuthMech", "2"},
               {"UID", "u"},
               {"PWD", "p"},
               {"SSL", "0"},
               {"AllowSelfSignedServerCert", "1"},
               {"AllowHostNameCNMismatch", "1"}}),
         [](const VidovevSettings& s)
         {
             // AuthMech 2 overrides the keys given: TLS is on despite SSL=0, the path is fixed,
             // and both requests to relax the certificate checks are dropped.
             EXPECT_TRUE(s.m_sslSettings.m_useSSL);
             EXPECT_EQ("gatewayvidovev", s.m_httpPath);
             EXPECT_FALSE(s.m_sslSettings.m_allowSelfSignedServerCert);
             EXPECT_FALSE(s.m_sslSettings.m_allowHostNameCNMismatch);
         }},
        {"no TLS: the TLS keys are not read", Keys({{"Host", "h"}, {"SSL", "0"}, {"TrustedCerts", "/x.pem"}}),
         [](const VidovevSettings& s) { EXPECT_TRUE(s.m_sslSettings.m_trustedCerts.empty()); }},
        {"TLS with trusted certificates", Keys({{"Host", "h"}, {"SSL", "1"}, {"TrustedCerts", "/x.pem"}}),
         [](const VidovevSettings& s) { EXPECT_EQ("/x.pem", s.m_sslSettings.m_trustedCerts); }},
        {"Kerberos", Keys({{"Host", "h"}, {"AuthMech", " 3 "}}),
         [](const VidovevSettings& s) { EXPECT_EQ(PO_AUTH_KERBEROS, s.m_authMech); }},
        {"numbers and flags",
         Keys({{"Host", "h"},
               {"ConnectionSyncInterval", "0"},
               {"RowsFetchPerBlock", "3"},
               {"EnableDoubleBuffer", "0"},
               {"UseUnicodeSqlCharacterTypes", "1"},
               {"CurlDebugLogging", "1"},
               {"HTTPPath", "p/q"}}),
         [](const VidovevSettings& s)
         {
             // An interval of "0" is not taken over; the default of 300 stays. RowsFetchPerBlock
             // in the same row is read as given.
             EXPECT_EQ(300u, s.m_connectionSyncInterval);
             EXPECT_EQ(3, s.m_rowsFetchPerBlock);
             EXPECT_FALSE(s.m_enableDoubleBuffer);
             EXPECT_TRUE(s.m_useUnicodeSqlCharacterTypes);
             EXPECT_TRUE(s.m_curlDebugLogging);
             EXPECT_EQ("p/q", s.m_httpPath);
         }},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        // A fresh connection for each case, so that no setting from an earlier row can make a
        // later check pass.
        ZORarezidive connection(nullptr, &m_log);
        connection.ReadSettings(c.keys);
        c.check(connection.GetSettings());
    }
}

TEST_F(ZORarezidiveTest, RefusedKeysSendNothing)
{
    struct Case
    {
        const char* what;
        DSIConnSettingsMap keys;
        const char* key;
    };
    // A missing key and a bad value have different error keys. ConvertStringToAuthMech turns texts
    // such as "" and "-1" quietly into PO_AUTH_NONE, so Connect has to refuse them itself;
    // otherwise a mistyped mechanism would mean connecting without authentication.
    const Case kCases[] = {
        {"no Host", Keys({{"Port", "1"}}), "DSIReqSettingNotFound"},
        {"AuthMech 7", Keys({{"Host", "h"}, {"AuthMech", "7"}}), "POInvalidSettingValue"},
        {"AuthMech -1", Keys({{"Host", "h"}, {"AuthMech", "-1"}}), "POInvalidSettingValue"},
        {"AuthMech Kerberos", Keys({{"Host", "h"}, {"AuthMech", "Kerberos"}}), "POInvalidSettingValue"},
        {"AuthMech empty", Keys({{"Host", "h"}, {"AuthMech", ""}}), "POInvalidSettingValue"},
        {"no UID", Keys({{"Host", "h"}, {"AuthMech", "1"}, {"PWD", "p"}}), "DSIReqSettingNotFound"},
        {"no password", Keys({{"Host", "h"}, {"AuthMech", "1"}, {"UID", "u"}}), "DSIReqSettingNotFound"},
        {"damaged EncryptedPWD",
         Keys({{"Host", "h"}, {"AuthMech", "1"}, {"UID", "u"}, {"EncryptedPWD", "00ff"}}),
         "POEncryptedPWDInvalid"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        ZORarezidive connection(nullptr, &m_log);
        try
        {
            // Port 9 on loopback: were a request sent, it would fail with another error.
            connection.Connect(c.keys);
            ADD_FAILURE() << "connected";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(c.key, e.GetMessageKeyOrText().GetAsUTF8());
        }
        // A refused Connect must leave nothing half open: no client exists and the connection does
        // not count as connected.
        EXPECT_EQ(nullptr, connection.GetClient());
        EXPECT_FALSE(connection.IsConnected());
    }
}

TEST_F(ZORarezidiveTest, TheLogNeverShowsASecret)
{
    // The secrets all have different values, so a failure names the one that leaked. UID is the
    // counterpart whose value has to stay readable.
    const DSIConnSettingsMap keys = Keys({{"Host", "h"},
                                          {"PWD", "pwd-value"},
                                          {"password", "password-value"},
                                          {"EncryptedPWD", "encrypted-value"},
                                          {"ApiToken", "token-value"},
                                          {"ClientSecret", "secret-value"},
                                          {"UID", "user-name"}});
    Varav::DriverSupport::DSConnectionUtils::LogConnectionSettings(m_log, keys);
    const std::string log = m_log.All();
    for (const char* secret :
         {"pwd-value", "password-value", "encrypted-value", "token-value", "secret-value"})
    {
        EXPECT_EQ(std::string::npos, log.find(secret)) << secret;
    }
    // Shows that the settings were logged at all; with an empty log, the searches above would pass
    // without proving anything.
    EXPECT_NE(std::string::npos, log.find("UID: user-name"));
    EXPECT_NE(std::string::npos, log.find("EncryptedPWD: *****"));
}

TEST_F(ZORarezidiveTest, BrowseConnectAnnouncesWhatIsMissing)
{
    struct Case
    {
        const char* what;
        DSIConnSettingsMap keys;
        std::vector<std::pair<std::string, bool>> announced; // key, required
        std::vector<std::string> absent;
    };
    // The announced keys depend on what is already known. With nothing given, only Host is
    // required, and the login keys wait until AuthMech is chosen. AuthMech 1 asks for UID and PWD,
    // and an EncryptedPWD that is already there makes PWD optional. Rows list only the keys of
    // interest, so others may be announced as well.
    const Case kCases[] = {
        {"nothing given",
         Keys({}),
         {{"Host", true}, {"Port", false}, {"SSL", false}},
         {"UID", "PWD", "AuthMech"}},
        {"user and password",
         Keys({{"Host", "h"}, {"AuthMech", "1"}}),
         {{"UID", true}, {"PWD", true}},
         {"Host"}},
        {"encrypted password",
         Keys({{"Host", "h"}, {"AuthMech", "1"}, {"EncryptedPWD", "x"}}),
         {{"UID", true}, {"PWD", false}},
         {}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        // Created anew for each case, because the entries are deleted at the end of the loop body
        // and must not be seen again.
        DSIConnSettingRequestMap needed;
        m_connection.UpdateConnectionSettings(c.keys, needed);
        for (const auto& key : c.announced)
        {
            SCOPED_TRACE(key.first);
            auto found = needed.find(varav_wstring(key.first));
            // Must stop the test here, since the next line dereferences the iterator.
            ASSERT_NE(needed.end(), found);
            EXPECT_EQ(key.second, found->second->IsRequired());
        }
        for (const std::string& key : c.absent)
        {
            EXPECT_EQ(needed.end(), needed.find(varav_wstring(key))) << key;
        }
        // The map holds plain pointers and does not free them, so the caller deletes the requests.
        for (auto& entry : needed)
        {
            delete entry.second;
        }
    }
}

TEST_F(ZORarezidiveTest, NativeSqlAndDisconnectWithoutClient)
{
    varav_wstring native;
    // A leading INSERT becomes UPSERT, and the outer space and the closing semicolon disappear,
    // while the rest keeps its case. UPDATE passes unchanged, and the second call replaces the old
    // content of native.
    m_connection.ToNativeSQL(varav_wstring(" insert into t values (1);"), native);
    EXPECT_EQ("UPSERT into t values (1)", native.GetAsUTF8());
    m_connection.ToNativeSQL(varav_wstring("UPDATE t SET a = 1"), native);
    EXPECT_EQ("UPDATE t SET a = 1", native.GetAsUTF8());
    // No client was ever created here, so Disconnect has to cope with having none.
    m_connection.Disconnect();
    EXPECT_FALSE(m_connection.IsConnected());
}

} // namespace

namespace
{

// The connection's own log file, at level Debug, with every kind of secret in the keys.
TEST_F(ZORarezidiveTest, TheConnectionLogFileHoldsNoSecret)
{
    VaravTest::TempDirectory directory;
    // Path and level are set before the connection is constructed, because it gets no logger and
    // opens a log file of its own.
    Varav::Support::VaravSettingReader::SetLogPath(directory.Path());
    Varav::Support::VaravSettingReader::SetLogLevel("5");
    {
        // The inner block destroys the connection before the directory is read, so the file is
        // searched after its last write.
        ZORarezidive connection(nullptr);
        // AuthMech 7 makes Connect fail without a server. The keys must already be in the log by
        // then, which the search for the user name below confirms.
        EXPECT_THROW(connection.Connect(Keys({{"Host", "h"},
                                              {"AuthMech", "7"},
                                              {"UID", "user-name"},
                                              {"PWD", "pwd-value"},
                                              {"EncryptedPWD", "0011aabbccdd"},
                                              {"Password", "password-value"},
                                              {"OAuthToken", "token-value"}})),
                     ErrorException);
    }
    // The log settings are global, so they are reset before any ASSERT can leave the test early.
    Varav::Tests::ScopedTestSettings::Reset();
    std::string text;
    DIR* folder = opendir(directory.Path().c_str());
    ASSERT_NE(nullptr, folder);
    bool found = false;
    while (dirent* entry = readdir(folder))
    {
        const std::string name = entry->d_name;
        // Skips the entries "." and ".." along with files that are not connection logs.
        if (std::string::npos == name.find("_connection_"))
        {
            continue;
        }
        found = true;
        // The name contains "_connection_" and is therefore longer than four characters, so the
        // subtraction cannot wrap around.
        EXPECT_EQ(".log", name.substr(name.size() - 4));
        std::ifstream file(directory.File(name));
        std::stringstream content;
        content << file.rdbuf();
        // Collects the text of all matching files, so a secret is found whichever of them holds
        // it.
        text += content.str();
    }
    // Closed before the next ASSERT, which would otherwise leave the test with the folder still
    // open.
    closedir(folder);
    ASSERT_TRUE(found);
    // Guards the checks below: if the keys had never been logged, finding no secret would mean
    // nothing.
    EXPECT_NE(std::string::npos, text.find("UID: user-name")) << text;
    for (const char* secret : {"pwd-value", "0011aabbccdd", "password-value", "token-value"})
    {
        EXPECT_EQ(std::string::npos, text.find(secret)) << secret;
    }
}

} // namespace
