// The Vidovev connection against the dialect peers: the connection keys, authentication and
// TLS, the connection properties, the security warnings and disconnecting from a lost server.
#include "../../DSI/TestSettings.h"
#include "../../Vidovev/CollectingLogger.h"
#include "Common/FaultProxy.h"
#include "Common/TemporaryDirectory.h"
#include "Common/TestPeers.h"

#include "DSI/DSIConnPropertyKey.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/SQLState.h"
#include "Vidovev/Core/POEncryptedPassword.h"
#include "Vidovev/Core/ZORarezidive.h"
#include "Vidovev/POAvaticaConnectionSyncClient.h"
#include "Vidovev/POAvaticaProtobufClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace Varav::Vidovev;
using Varav::DSI::DSIConnSettingsMap;
using Varav::EndToEnd::FaultProxy;
using Varav::EndToEnd::TemporaryDirectory;
using Varav::EndToEnd::TestPeers;
using Varav::Support::ErrorException;
using Varav::Support::Variant;
using Varav::Support::varav_wstring;

namespace
{

std::string PortOf(const std::string& in_url)
{
    const size_t colon = in_url.rfind(':');
    return in_url.substr(colon + 1, in_url.find('/', colon) - colon - 1);
}

DSIConnSettingsMap KeysFor(const std::string& in_url, std::initializer_list<std::pair<std::string, std::string>> in_keys)
{
    DSIConnSettingsMap keys;
    keys[varav_wstring("Host")] = Variant("127.0.0.1");
    keys[varav_wstring("Port")] = Variant(PortOf(in_url).c_str());
    if (0 == in_url.compare(0, 8, "https://"))
    {
        keys[varav_wstring("SSL")] = Variant("1");
    }
    for (const auto& key : in_keys)
    {
        keys[varav_wstring(key.first)] = Variant(key.second.c_str());
    }
    return keys;
}

std::string StateOf(const ErrorException& in_error)
{
    return in_error.HasCustomState() ? in_error.GetCustomState().c_str()
                                     : Varav::Support::SQLState(in_error.GetStateKey()).c_str();
}

// "ok", or the SQLSTATE of the failure.
std::string ConnectOutcome(ZORarezidive& io_connection, const DSIConnSettingsMap& in_keys)
{
    try
    {
        io_connection.Connect(in_keys);
        io_connection.Disconnect();
        return "ok";
    }
    catch (const ErrorException& e)
    {
        return StateOf(e);
    }
}

class ConnectionTest : public ::testing::Test
{
protected:
    Varav::Tests::ScopedTestSettings m_testSettings;
    VaravTest::CollectingLogger m_log{Varav::Support::LOG_DEBUG};
};

TEST_F(ConnectionTest, KeysAuthenticationAndTls)
{
    setenv("KRB5_CONFIG", TestPeers::Get("KRB5_CONFIG").c_str(), 1);
    setenv("KRB5CCNAME", TestPeers::Get("KRB5CCNAME").c_str(), 1);
    const std::string user = TestPeers::Get("BASIC_USER");
    const std::string password = TestPeers::Get("BASIC_PASSWORD");
    std::string encrypted;
    POEncryptedPassword::EncryptWith(password, "", "", encrypted);
    const std::string selfSignedCert = TestPeers::Get("SELFSIGNED_CERT");
    const std::string caCert = TestPeers::Get("CA_CERT");
    struct Case
    {
        const char* what;
        DSIConnSettingsMap keys;
        const char* outcome;
    };
    const Case kCases[] = {
        {"plain", KeysFor(TestPeers::Url("DIALECT_PROTOBUF"), {}), "ok"},
        {"Basic", KeysFor(TestPeers::Url("BASIC"), {{"AuthMech", "1"}, {"UID", user}, {"PWD", password}}), "ok"},
        {"Basic with EncryptedPWD",
         KeysFor(TestPeers::Url("BASIC"), {{"AuthMech", "1"}, {"UID", user}, {"EncryptedPWD", encrypted}}), "ok"},
        {"Basic, PWD wins",
         KeysFor(TestPeers::Url("BASIC"),
                 {{"AuthMech", "1"}, {"UID", user}, {"EncryptedPWD", encrypted}, {"PWD", "wrong"}}),
         "28000"},
        {"Basic, bad password", KeysFor(TestPeers::Url("BASIC"), {{"AuthMech", "1"}, {"UID", user}, {"PWD", "x"}}),
         "28000"},
        {"Basic without credentials", KeysFor(TestPeers::Url("BASIC"), {}), "28000"},
        {"Basic over TLS",
         KeysFor(TestPeers::Url("BASIC_TLS"),
                 {{"AuthMech", "1"}, {"UID", user}, {"PWD", password}, {"TrustedCerts", selfSignedCert}}),
         "ok"},
        {"SPNEGO", KeysFor(TestPeers::Url("SPNEGO"), {{"AuthMech", "3"}}), "ok"},
        {"TLS trusted", KeysFor(TestPeers::Url("TLS_SELFSIGNED"), {{"TrustedCerts", selfSignedCert}}), "ok"},
        {"TLS self-signed refused", KeysFor(TestPeers::Url("TLS_SELFSIGNED"), {{"TrustedCerts", caCert}}), "HY000"},
        {"TLS self-signed allowed",
         KeysFor(TestPeers::Url("TLS_SELFSIGNED"), {{"TrustedCerts", caCert}, {"AllowSelfSignedServerCert", "1"}}),
         "ok"},
        {"TLS host mismatch",
         KeysFor(TestPeers::Url("TLS_WRONGNAME"), {{"TrustedCerts", TestPeers::Get("WRONGNAME_CERT")}}), "HY000"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        ZORarezidive connection(nullptr, &m_log);
        EXPECT_EQ(c.outcome, ConnectOutcome(connection, c.keys));
    }
    // Without a ticket.
    TemporaryDirectory empty;
    setenv("KRB5CCNAME", ("FILE:" + empty.Path() + "/no-ticket").c_str(), 1);
    ZORarezidive connection(nullptr, &m_log);
    EXPECT_EQ("28000", ConnectOutcome(connection, KeysFor(TestPeers::Url("SPNEGO"), {{"AuthMech", "3"}})));
    setenv("KRB5CCNAME", TestPeers::Get("KRB5CCNAME").c_str(), 1);

    // No secret reached the log.
    const std::string log = m_log.All();
    EXPECT_EQ(std::string::npos, log.find(password));
    EXPECT_EQ(std::string::npos, log.find(encrypted));
}

TEST_F(ConnectionTest, RefusedKeysSendNoRequest)
{
    TemporaryDirectory directory;
    FaultProxy proxy;
    const std::string url = proxy.Start(directory.Path(), TestPeers::Url("DIALECT_PROTOBUF"), FaultProxy::Options());
    for (const char* authMech : {"7", "-1", "Kerberos"})
    {
        ZORarezidive connection(nullptr, &m_log);
        EXPECT_EQ("HY000", ConnectOutcome(connection, KeysFor(url, {{"AuthMech", authMech}})));
    }
    DSIConnSettingsMap noHost = KeysFor(url, {});
    noHost.erase(varav_wstring("Host"));
    ZORarezidive connection(nullptr, &m_log);
    EXPECT_EQ("28000", ConnectOutcome(connection, noHost));
    EXPECT_TRUE(proxy.RequestLog().empty());
}

TEST_F(ConnectionTest, PropertiesAndWarnings)
{
    ZORarezidive connection(nullptr, &m_log);
    connection.Connect(KeysFor(TestPeers::Url("BASIC"), {{"AuthMech", "1"},
                                                         {"UID", TestPeers::Get("BASIC_USER")},
                                                         {"PWD", TestPeers::Get("BASIC_PASSWORD")}}));
    const std::vector<std::string>& warnings = connection.GetConnectWarnings();
    EXPECT_NE(warnings.end(), std::find(warnings.begin(), warnings.end(), "credentials sent without TLS"));
    struct Case
    {
        int32_t key;
        std::string text;
        uint32_t number;
    };
    const Case kCases[] = {
        {41, "Vidovev", 0}, {101, "Vidovev", 0}, {22, "VIDOVEV#", 0}, {62, "UPSERT,INSTR,LPAD,REGEXP_SUBSTR,REGEXP_REPLACE,SPLIT,REVERSE,TO_CHAR", 0},
        {136, "", 0},       {57, "", 2},         {68, "", 65535},     {19, "", 1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.key);
        Varav::Support::AttributeData* value = connection.GetProperty(static_cast<Varav::DSI::DSIConnPropertyKey>(c.key));
        ASSERT_NE(nullptr, value);
        if (!c.text.empty())
        {
            EXPECT_EQ(c.text, value->GetWStringValue().GetAsUTF8());
        }
        else if ((57 == c.key) || (68 == c.key) || (136 == c.key))
        {
            EXPECT_EQ(c.number, value->GetUInt16Value());
        }
        else
        {
            EXPECT_EQ(c.number, value->GetUInt32Value());
        }
    }
    connection.Disconnect();
}

TEST_F(ConnectionTest, DisconnectAfterTheServerIsGone)
{
    TemporaryDirectory directory;
    FaultProxy proxy;
    const std::string url = proxy.Start(directory.Path(), TestPeers::Url("DIALECT_PROTOBUF"), FaultProxy::Options());
    ZORarezidive connection(nullptr, &m_log);
    connection.Connect(KeysFor(url, {}));
    EXPECT_TRUE(connection.IsConnected());
    proxy.Stop();
    connection.Disconnect();
    EXPECT_FALSE(connection.IsConnected());
    bool logged = false;
    for (const std::string& line : m_log.Warnings())
    {
        logged = logged || (0 == line.compare(0, 24, "Connection already lost:"));
    }
    EXPECT_TRUE(logged);
}

} // namespace
