// Connecting through unixODBC: the keys table (Host, Port, AuthMech and credentials, DSN and
// DSN-less), what each refusal reports and that a refused setting sends nothing, and no secret
// in the connection logs written at Debug level.
#include "Common/FaultProxy.h"
#include "Common/TemporaryDirectory.h"
#include "Common/TestPeers.h"
#include "Odbc/OdbcTestConnection.h"
#include "Vidovev/Core/POEncryptedPassword.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using Varav::EndToEnd::FaultProxy;
using Varav::EndToEnd::OdbcTestConnection;
using Varav::EndToEnd::TemporaryDirectory;
using Varav::EndToEnd::TestPeers;

namespace
{

// Set before the driver and the driver manager first read them: the driver of this process
// logs at Debug level into a folder of its own, so that the tests can read what it writes, and
// unixODBC finds the data source "VidovevTyped" (the typed peer) in ini files of that folder.
class DriverLogEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // A member holds the folder, not a local, because the tests read the logs and ini files
        // long after SetUp has returned.
        m_folder.reset(new TemporaryDirectory("varav-odbc-logs"));
        const std::string& folder = m_folder->Path();
        // The unnamed stream closes at the end of the statement, so the file is complete on disk
        // before a variable points the driver to it. The same holds for the two ini files below.
        std::ofstream(folder + "/driver.ini") << "[Driver]\nLogLevel=5\nLogPath=" << folder << "\n";
        // The last argument 1 replaces a value inherited from the shell, so a developer's own
        // settings cannot leak into the tests.
        setenv("KOLVOVIDOVEVODBCINI", (folder + "/driver.ini").c_str(), 1);
        const std::string url = TestPeers::Url("DIALECT_PROTOBUF");
        const std::string port = url.substr(url.rfind(':') + 1, url.size() - url.rfind(':') - 2);
        // The section name is what "Driver=Vidovev" in odbc.ini and "DRIVER={Vidovev}" in the
        // connection strings below refer to; renaming it here breaks both.
        std::ofstream(folder + "/odbcinst.ini") << "[Vidovev]\nDriver=" << VARAV_DRIVER_LIBRARY << "\n";
        std::ofstream(folder + "/odbc.ini")
            << "[VidovevTyped]\nDriver=Vidovev\nHost=127.0.0.1\nPort=" << port << "\n";
        // unixODBC joins ODBCSYSINI, a folder, with ODBCINSTINI, a bare file name, to find the
        // drivers. ODBCINI is a full path to the user's data sources.
        setenv("ODBCSYSINI", folder.c_str(), 1);
        setenv("ODBCINSTINI", "odbcinst.ini", 1);
        setenv("ODBCINI", (folder + "/odbc.ini").c_str(), 1);
        // From here on the static functions can find the logs without a pointer to this object.
        s_folder = folder;
    }

    // Everything the driver logged so far, all files together.
    static std::string AllLogs()
    {
        // The order of readdir is not defined, so the joined text has no order between files.
        // Search it for single pieces of text, not for a sequence of lines from several files.
        std::string text;
        DIR* folder = opendir(s_folder.c_str());
        // A folder that cannot be opened gives an empty text, in which no secret is found either.
        // A test that checks for absence therefore also has to check that some expected text is
        // present.
        if (nullptr == folder)
        {
            return text;
        }
        while (dirent* entry = readdir(folder))
        {
            const std::string name = entry->d_name;
            // The length is tested first because size() - 4 would wrap round for a shorter name
            // and make substr throw. The ini files in the same folder fail the suffix test.
            if ((name.size() > 4) && (".log" == name.substr(name.size() - 4)))
            {
                std::ifstream file(s_folder + "/" + name);
                // A new stream for each file: inserting an empty file's buffer sets the fail bit,
                // which would make a shared stream ignore the files after it.
                std::stringstream content;
                content << file.rdbuf();
                text += content.str();
            }
        }
        closedir(folder);
        return text;
    }

    // The paths of the driver's log files.
    static std::vector<std::string> LogNames()
    {
        // Uses the same filter as AllLogs but returns full paths, which stat can take whatever the
        // working directory is.
        std::vector<std::string> names;
        DIR* folder = opendir(s_folder.c_str());
        if (nullptr == folder)
        {
            return names;
        }
        while (dirent* entry = readdir(folder))
        {
            const std::string name = entry->d_name;
            if ((name.size() > 4) && (".log" == name.substr(name.size() - 4)))
            {
                names.push_back(s_folder + "/" + name);
            }
        }
        closedir(folder);
        return names;
    }

    // Bare file names, unlike LogNames, of the entries with "_connection_" anywhere in the name.
    // It serves to show that connections wrote logs at all, so an empty result is a failure for
    // its caller.
    static std::vector<std::string> ConnectionLogNames()
    {
        std::vector<std::string> names;
        DIR* folder = opendir(s_folder.c_str());
        if (nullptr == folder)
        {
            return names;
        }
        while (dirent* entry = readdir(folder))
        {
            if (std::string::npos != std::string(entry->d_name).find("_connection_"))
            {
                names.push_back(entry->d_name);
            }
        }
        closedir(folder);
        return names;
    }

private:
    std::unique_ptr<TemporaryDirectory> m_folder;
    static std::string s_folder;
};

std::string DriverLogEnvironment::s_folder;

::testing::Environment* const kDriverLogs = ::testing::AddGlobalTestEnvironment(new DriverLogEnvironment);

// Builds the form in which a Basic credential travels, so that the logs can be searched for it.
// Three bytes become four digits: "a:b" is 0x613A62, cut into 24, 19, 41 and 34, which gives
// "YTpi".
std::string Base64(const std::string& in_text)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in_text.size(); i += 3)
    {
        // The cast to uint8_t keeps a byte above 0x7F from being sign-extended where char is
        // signed, which would set bits outside its place in the chunk.
        uint32_t chunk = static_cast<uint8_t>(in_text[i]) << 16;
        chunk |= (i + 1 < in_text.size()) ? static_cast<uint8_t>(in_text[i + 1]) << 8 : 0;
        chunk |= (i + 2 < in_text.size()) ? static_cast<uint8_t>(in_text[i + 2]) : 0;
        out += kDigits[(chunk >> 18) & 63];
        out += kDigits[(chunk >> 12) & 63];
        // Missing bytes were taken as zero above and show as '=' here: the single byte "a" gives
        // "YQ==".
        out += (i + 1 < in_text.size()) ? kDigits[(chunk >> 6) & 63] : '=';
        out += (i + 2 < in_text.size()) ? kDigits[chunk & 63] : '=';
    }
    return out;
}

// A connection string with the driver alone, for the case that has to leave out Host, which the
// helper's strings take from a URL.
std::string DriverOnly()
{
    return std::string("DRIVER=") + VARAV_DRIVER_LIBRARY;
}

TEST(OdbcConnectTest, ConnectionKeys)
{
    // Declared before the proxies that use it, so it is destroyed after them.
    TemporaryDirectory folder("varav-odbc-connect");
    FaultProxy basic;
    const std::string basicUrl =
        basic.Start(folder.Path() + "/basic", TestPeers::Url("BASIC"), FaultProxy::Options());
    FaultProxy plain;
    const std::string plainUrl =
        plain.Start(folder.Path() + "/plain", TestPeers::Url("DIALECT_PROTOBUF"), FaultProxy::Options());
    const std::string user = TestPeers::Get("BASIC_USER");
    const std::string password = TestPeers::Get("BASIC_PASSWORD");
    std::string encrypted;
    // Encrypted in the test itself, since the password comes from the peers and is not known
    // beforehand.
    Varav::Vidovev::POEncryptedPassword::EncryptWith(password, "", "", encrypted);
    std::string encryptedWrong;
    // A well-formed value of a wrong password: if the driver preferred EncryptedPWD to PWD, the
    // login of the "PWD wins" case would fail.
    Varav::Vidovev::POEncryptedPassword::EncryptWith("not-the-password", "", "", encryptedWrong);

    struct Case
    {
        const char* what;
        std::string connectionString;
        SQLRETURN code;
        const char* state;  // first diagnostic, "" for none
        const char* text;   // part of the first diagnostic's text
        bool reachesServer; // whether the proxy saw a request
        // The proxy whose request log is compared. A case without a Host names one too, so that
        // the test can see that nothing arrived there.
        const FaultProxy* proxy;
    };
    // The refused settings (no Host, a bad AuthMech) expect no request at all, while the refused
    // logins expect one, since there the server decides. Basic without TLS connects but with a
    // warning, hence SQL_SUCCESS_WITH_INFO and 01000 in those rows.
    const Case kCases[] = {
        {"Host and Port", OdbcTestConnection::ConnectionString(plainUrl), SQL_SUCCESS, "", "", true, &plain},
        {"AuthMech 0 given", OdbcTestConnection::ConnectionString(plainUrl, "AuthMech=0"), SQL_SUCCESS, "",
         "", true, &plain},
        {"no Host", DriverOnly() + ";Port=" + std::to_string(plain.Port()), SQL_ERROR, "08001", "Host", false,
         &plain},
        {"AuthMech out of range", OdbcTestConnection::ConnectionString(plainUrl, "AuthMech=7"), SQL_ERROR,
         "HY000", "AuthMech", false, &plain},
        {"AuthMech not a number", OdbcTestConnection::ConnectionString(plainUrl, "AuthMech=Kerberos"),
         SQL_ERROR, "HY000", "AuthMech", false, &plain},
        {"Basic with UID and PWD, no TLS",
         OdbcTestConnection::ConnectionString(basicUrl, "AuthMech=1;UID=" + user + ";PWD=" + password),
         SQL_SUCCESS_WITH_INFO, "01000", "TLS", true, &basic},
        {"Basic with EncryptedPWD",
         OdbcTestConnection::ConnectionString(basicUrl,
                                              "AuthMech=1;UID=" + user + ";EncryptedPWD=" + encrypted),
         SQL_SUCCESS_WITH_INFO, "01000", "TLS", true, &basic},
        {"Basic, PWD wins over EncryptedPWD",
         OdbcTestConnection::ConnectionString(
             basicUrl, "AuthMech=1;UID=" + user + ";EncryptedPWD=" + encryptedWrong + ";PWD=" + password),
         SQL_SUCCESS_WITH_INFO, "01000", "TLS", true, &basic},
        {"Basic, bad password",
         OdbcTestConnection::ConnectionString(basicUrl, "AuthMech=1;UID=" + user + ";PWD=wrong-" + password),
         SQL_ERROR, "28000", "", true, &basic},
        {"Basic without credentials", OdbcTestConnection::ConnectionString(basicUrl), SQL_ERROR, "28000", "",
         true, &basic},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        // The cases share two proxies whose logs go on growing, so only the difference over this
        // case tells anything.
        const size_t before = c.proxy->RequestLog().size();
        OdbcTestConnection connection;
        EXPECT_EQ(c.code, connection.Connect(c.connectionString));
        // Read before any other ODBC call on the connection handle, as such a call replaces its
        // diagnostics.
        const std::vector<std::string> diagnostics =
            OdbcTestConnection::Diagnostics(SQL_HANDLE_DBC, connection.Handle());
        if ('\0' == c.state[0])
        {
            EXPECT_TRUE(diagnostics.empty()) << ::testing::PrintToString(diagnostics);
        }
        else
        {
            // ASSERT and not EXPECT, because front() of an empty vector is undefined.
            ASSERT_FALSE(diagnostics.empty());
            // A diagnostic line starts with its SQLSTATE, which is five characters long.
            EXPECT_EQ(c.state, diagnostics.front().substr(0, 5)) << diagnostics.front();
            // An empty text is found at position 0, so the rows with "" check the state alone.
            EXPECT_NE(std::string::npos, diagnostics.front().find(c.text)) << diagnostics.front();
            // One warning says it once.
            const auto isOfState = [&c](const std::string& in_line)
            { return 0 == in_line.compare(0, 5, c.state); };
            EXPECT_EQ(1, std::count_if(diagnostics.begin(), diagnostics.end(), isOfState))
                << ::testing::PrintToString(diagnostics);
        }
        // Checks both directions: a setting the driver refuses must leave the log as it was, and a
        // case marked true must add at least one request.
        EXPECT_EQ(c.reachesServer, c.proxy->RequestLog().size() > before);
        if (SQL_SUCCEEDED(c.code))
        {
            // A query shows that the connection is usable, which the return code of the connect
            // alone does not.
            EXPECT_EQ((std::vector<std::vector<std::string>>{{"1"}}),
                      connection.Query("SELECT 1 FROM NUMBERS WHERE ID = 1"));
            EXPECT_EQ(SQL_SUCCESS, connection.Disconnect());
        }
    }

    // Neither the password, its encrypted form nor the Basic credential reach a log.
    EXPECT_FALSE(DriverLogEnvironment::ConnectionLogNames().empty());
    // Read after the last case, so that the logs of the refused logins are searched as well.
    const std::string logs = DriverLogEnvironment::AllLogs();
    // Proves that the settings were logged and that the search works on real text; without it,
    // empty logs would pass the checks below.
    EXPECT_NE(std::string::npos, logs.find("AUTHMECH: 1"));
    // The search for the password also covers the refused login, whose "wrong-" value contains it.
    // The Base64 form is needed because it shares no readable text with the password.
    for (const std::string& secret : {password, encrypted, encryptedWrong, Base64(user + ":" + password)})
    {
        EXPECT_EQ(std::string::npos, logs.find(secret)) << secret;
    }
}

// TLS with its trust settings and SPNEGO with and without a ticket, through unixODBC.
TEST(OdbcConnectTest, TlsAndSpnego)
{
    // Environment variables belong to the whole process, so the Kerberos library called by the
    // driver sees them too.
    setenv("KRB5_CONFIG", TestPeers::Get("KRB5_CONFIG").c_str(), 1);
    setenv("KRB5CCNAME", TestPeers::Get("KRB5CCNAME").c_str(), 1);
    const std::string selfSigned = TestPeers::Get("SELFSIGNED_CERT");
    const std::string ca = TestPeers::Get("CA_CERT");
    TemporaryDirectory empty("varav-odbc-noticket");
    // Names a file that nothing creates, in a folder made for this test. The string must outlive
    // kCases, which keeps only a pointer to its characters.
    const std::string noTicket = "FILE:" + empty.Path() + "/no-ticket";
    struct Case
    {
        const char* what;
        std::string connectionString;
        const char* ticketCache; // null: the peers' ticket
        const char* state;       // "" when the connect succeeds
        const char* text;        // part of the diagnostic's text
    };
    // The self-signed server appears with its own certificate, with only the CA, and with the CA
    // plus AllowSelfSignedServerCert, so one setting changes at a time. The wrong-name and expired
    // servers are given their own certificates as trusted, so that the name or the date is the
    // reason for the refusal.
    const Case kCases[] = {
        {"TLS trusted",
         OdbcTestConnection::ConnectionString(TestPeers::Url("TLS_SELFSIGNED"),
                                              "SSL=1;TrustedCerts=" + selfSigned),
         nullptr, "", ""},
        {"TLS issued by a trusted CA",
         OdbcTestConnection::ConnectionString(TestPeers::Url("TLS_CA_ISSUED"), "SSL=1;TrustedCerts=" + ca),
         nullptr, "", ""},
        {"TLS self-signed refused",
         OdbcTestConnection::ConnectionString(TestPeers::Url("TLS_SELFSIGNED"), "SSL=1;TrustedCerts=" + ca),
         nullptr, "08001", "certificate is not trusted: self-signed certificate"},
        {"TLS self-signed allowed",
         OdbcTestConnection::ConnectionString(TestPeers::Url("TLS_SELFSIGNED"),
                                              "SSL=1;TrustedCerts=" + ca + ";AllowSelfSignedServerCert=1"),
         nullptr, "", ""},
        {"TLS host mismatch",
         OdbcTestConnection::ConnectionString(TestPeers::Url("TLS_WRONGNAME"),
                                              "SSL=1;TrustedCerts=" + TestPeers::Get("WRONGNAME_CERT")),
         nullptr, "08001", "certificate is not for the host name \"127.0.0.1\""},
        {"TLS expired",
         OdbcTestConnection::ConnectionString(TestPeers::Url("TLS_EXPIRED"),
                                              "SSL=1;TrustedCerts=" + TestPeers::Get("EXPIRED_CERT")),
         nullptr, "08001", "certificate is not trusted: certificate has expired"},
        {"SPNEGO with a ticket", OdbcTestConnection::ConnectionString(TestPeers::Url("SPNEGO"), "AuthMech=3"),
         nullptr, "", ""},
        {"SPNEGO without a ticket",
         OdbcTestConnection::ConnectionString(TestPeers::Url("SPNEGO"), "AuthMech=3"), noTicket.c_str(),
         "28000", ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        // Set anew for each case, since the one before may have chosen the missing cache. The
        // temporary string from Get lives until the call ends, and setenv copies its value.
        setenv("KRB5CCNAME",
               (nullptr == c.ticketCache) ? TestPeers::Get("KRB5CCNAME").c_str() : c.ticketCache, 1);
        OdbcTestConnection connection;
        const SQLRETURN code = connection.Connect(c.connectionString);
        // The expected result follows from the state: "" means that the connect succeeds.
        EXPECT_EQ('\0' == c.state[0], SQL_SUCCEEDED(code));
        const std::vector<std::string> diagnostics =
            OdbcTestConnection::Diagnostics(SQL_HANDLE_DBC, connection.Handle());
        // For a success this also demands that there is no warning, unlike Basic without TLS in
        // ConnectionKeys.
        EXPECT_EQ(c.state, OdbcTestConnection::FirstState(SQL_HANDLE_DBC, connection.Handle()))
            << ::testing::PrintToString(diagnostics);
        if ('\0' != c.text[0])
        {
            ASSERT_FALSE(diagnostics.empty());
            EXPECT_NE(std::string::npos, diagnostics.front().find(c.text)) << diagnostics.front();
        }
        if (SQL_SUCCEEDED(code))
        {
            EXPECT_EQ((std::vector<std::vector<std::string>>{{"1"}}),
                      connection.Query("SELECT 1 FROM NUMBERS WHERE ID = 1"));
        }
    }
    // Puts the peers' ticket back for the tests that run later in this process.
    setenv("KRB5CCNAME", TestPeers::Get("KRB5CCNAME").c_str(), 1);
}

// With a sync interval of 2 s the server sees a connection sync about every 2 s, and a failed
// sync does not stop the next ones.
TEST(OdbcConnectTest, ConnectionSyncInterval)
{
    TemporaryDirectory folder("varav-odbc-sync");
    FaultProxy proxy;
    const std::string url =
        proxy.Start(folder.Path() + "/proxy", TestPeers::Url("DIALECT_PROTOBUF"), FaultProxy::Options());
    OdbcTestConnection connection;
    ASSERT_TRUE(SQL_SUCCEEDED(
        connection.Connect(OdbcTestConnection::ConnectionString(url, "ConnectionSyncInterval=2"))));
    // Counts over the whole log on each call, so callers have to subtract an earlier count.
    auto syncs = [&proxy]()
    {
        size_t count = 0;
        for (const std::string& line : proxy.RequestLog())
        {
            // The proxy writes JSON with or without a blank after the colon.
            const bool isSync = (std::string::npos != line.find("\"kind\": \"ConnectionSync\"")) ||
                                (std::string::npos != line.find("\"kind\":\"ConnectionSync\""));
            count += isSync ? 1 : 0;
        }
        return count;
    };
    // Taken after the connect, whose own syncs must not count towards the interval.
    const size_t atConnect = syncs();
    // Only the first sync from here gets the 500; times=1 lets the following ones through.
    proxy.SetMode("status:500 when=ConnectionSyncRequest times=1");
    // The test makes no ODBC call meanwhile, so the driver has to send these syncs by itself.
    // Seven seconds hold the ones due at about 2, 4 and 6 s.
    sleep(7);
    const size_t later = syncs();
    // About three intervals passed, the first of them failing.
    EXPECT_GE(later - atConnect, 2u);
    // Three are expected, and the range from 2 to 5 leaves room for a slow machine. At least two
    // means that one came after the failed one; the upper limit catches a driver that retries
    // without waiting.
    EXPECT_LE(later - atConnect, 5u);
    // The failed sync must not have cost the application its connection.
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"1"}}),
              connection.Query("SELECT 1 FROM NUMBERS WHERE ID = 1"));
    EXPECT_EQ(SQL_SUCCESS, connection.Disconnect());
}

// SQLBrowseConnect asks for Host first, then for the credentials AuthMech 1 needs; with
// EncryptedPWD the password is optional.
TEST(OdbcConnectTest, BrowseConnect)
{
    const std::string url = TestPeers::Url("DIALECT_PROTOBUF");
    // Cuts the port out of the URL as SetUp does, again relying on a single character after it.
    const std::string server =
        "Host=127.0.0.1;Port=" + url.substr(url.rfind(':') + 1, url.size() - url.rfind(':') - 2);
    struct Case
    {
        std::string in;
        SQLRETURN code;
        std::vector<std::string> required; // "KEY:KEY=?" without the leading "*"
        std::vector<std::string> optional; // with it
    };
    // The rows go from nothing known to everything known. The third moves PWD from required to
    // optional just by adding EncryptedPWD; it stops at the question for UID, so no login is
    // expected with the value 00. The last needs no credentials and connects.
    const Case kCases[] = {
        {"DRIVER={Vidovev}", SQL_NEED_DATA, {"Host"}, {"Port", "SSL", "RowsFetchPerBlock"}},
        {"DRIVER={Vidovev};" + server + ";AuthMech=1", SQL_NEED_DATA, {"UID", "PWD"}, {"SSL"}},
        {"DRIVER={Vidovev};" + server + ";AuthMech=1;EncryptedPWD=00", SQL_NEED_DATA, {"UID"}, {"PWD"}},
        {"DRIVER={Vidovev};" + server, SQL_SUCCESS, {}, {}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.in);
        OdbcTestConnection connection;
        // Zeroed, so that the text below is terminated even when the call writes nothing.
        SQLCHAR out[4096] = {0};
        SQLSMALLINT length = 0;
        EXPECT_EQ(c.code, SQLBrowseConnect(connection.Handle(), (SQLCHAR*)c.in.c_str(), SQL_NTS, out,
                                           sizeof(out), &length))
            << ::testing::PrintToString(OdbcTestConnection::Diagnostics(SQL_HANDLE_DBC, connection.Handle()));
        // The added ";" lets the first key match the same pattern as the others. The separator
        // also keeps PWD from matching inside EncryptedPWD, and a required key from matching an
        // optional one, which has "*" after the ";".
        const std::string answer = ";" + std::string(reinterpret_cast<char*>(out));
        for (const std::string& key : c.required)
        {
            EXPECT_NE(std::string::npos, answer.find(";" + key + ":" + key + "=?"))
                << key << " in " << answer;
        }
        for (const std::string& key : c.optional)
        {
            EXPECT_NE(std::string::npos, answer.find(";*" + key + ":" + key + "=?"))
                << key << " in " << answer;
        }
        if (SQL_SUCCESS == c.code)
        {
            EXPECT_NE(std::string::npos, answer.find(";HOST=127.0.0.1;")) << answer;
            // This connection was opened by SQLBrowseConnect on the bare handle, not by Connect,
            // and is closed at the same level.
            EXPECT_EQ(SQL_SUCCESS, SQLDisconnect(connection.Handle()));
        }
    }
}

// A data source from a temporary odbc.ini: the DSN's keys and the connection string's together.
TEST(OdbcConnectTest, DataSourceName)
{
    struct Case
    {
        const char* connectionString;
        SQLRETURN code;
    };
    // The first row has Host and Port from odbc.ini alone, and the second adds a key of its own to
    // them. The third uses no data source, and its empty Port must be an error.
    const Case kCases[] = {
        {"DSN=VidovevTyped", SQL_SUCCESS},
        {"DSN=VidovevTyped;RowsFetchPerBlock=2", SQL_SUCCESS},
        {"DRIVER={Vidovev};Host=127.0.0.1;Port=", SQL_ERROR},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.connectionString);
        OdbcTestConnection connection;
        EXPECT_EQ(c.code, connection.Connect(c.connectionString))
            << ::testing::PrintToString(OdbcTestConnection::Diagnostics(SQL_HANDLE_DBC, connection.Handle()));
        if (SQL_SUCCEEDED(c.code))
        {
            // The value is padded with blanks to eight characters, so the comparison also shows
            // that the padding arrives.
            EXPECT_EQ((std::vector<std::vector<std::string>>{{"abc     "}}),
                      connection.Query("SELECT CHAR_V FROM TEXTS WHERE ID = 1"));
        }
    }
    // SQLConnect takes a data source name instead of a connection string, so this part works with
    // handles of its own.
    SQLHENV environment = SQL_NULL_HENV;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment);
    // The ODBC version has to be set before a connection handle can be allocated from the
    // environment.
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLHDBC handle = SQL_NULL_HDBC;
    SQLAllocHandle(SQL_HANDLE_DBC, environment, &handle);
    EXPECT_EQ(SQL_SUCCESS, SQLConnect(handle, (SQLCHAR*)"VidovevTyped", SQL_NTS, nullptr, 0, nullptr, 0))
        << ::testing::PrintToString(OdbcTestConnection::Diagnostics(SQL_HANDLE_DBC, handle));
    // The order matters: a connection must be closed before its handle is freed, and the
    // environment can only be freed once it has no connection handle left.
    EXPECT_EQ(SQL_SUCCESS, SQLDisconnect(handle));
    SQLFreeHandle(SQL_HANDLE_DBC, handle);
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
}

// The driver's logs hold user names and SQL text: every log file it made is for its owner
// only. What libprotobuf reports about an answer it cannot decode (a string that is not UTF-8)
// goes into the driver's log, not to the application's standard error.
TEST(OdbcConnectTest, DriverLogsAreTheOwnersAndTakeLibprotobufMessages)
{
    TemporaryDirectory folder("varav-odbc-protobuf-log");
    FaultProxy proxy;
    const std::string url =
        proxy.Start(folder.Path() + "/proxy", TestPeers::Url("DIALECT_PROTOBUF"), FaultProxy::Options());
    OdbcTestConnection connection;
    // Connects while the proxy still forwards, so that only the prepare gets the damaged answer.
    ASSERT_TRUE(SQL_SUCCEEDED(connection.Connect(OdbcTestConnection::ConnectionString(url))));
    // A message name of the bytes FF FE.
    proxy.SetMode("body:%0A%02%FF%FE when=PrepareRequest");
    SQLHSTMT statement = connection.NewStatement();
    ::testing::internal::CaptureStderr();
    // The statement is prepared first, and that request receives the bytes 0A 02 FF FE: field 1
    // with a length, two bytes long, then two bytes that are never valid in UTF-8.
    const SQLRETURN code = SQLExecDirect(statement, (SQLCHAR*)"SELECT ID FROM NUMBERS", SQL_NTS);
    // Ends the capture right after the one call, so the text holds what was written to standard
    // error during it and nothing from the checks.
    const std::string standardError = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(SQL_ERROR, code);
    // Read before the statement is freed, since its diagnostics go with the handle.
    EXPECT_EQ("HY000", OdbcTestConnection::FirstState(SQL_HANDLE_STMT, statement));
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    EXPECT_EQ(std::string::npos, standardError.find("libprotobuf")) << standardError;
    const std::string logs = DriverLogEnvironment::AllLogs();
    // Together with the check on standard error this shows that the message was redirected and not
    // merely dropped.
    EXPECT_NE(std::string::npos, logs.find("libprotobuf")) << "no libprotobuf message in the driver's log";
    EXPECT_NE(std::string::npos, logs.find("invalid UTF-8"));

    const std::vector<std::string> names = DriverLogEnvironment::LogNames();
    // Without any file the loop below would check nothing and pass.
    EXPECT_FALSE(names.empty());
    for (const std::string& name : names)
    {
        struct stat info;
        // ASSERT, because info is not filled in when stat fails.
        ASSERT_EQ(0, stat(name.c_str(), &info)) << name;
        // The mask drops the file type bits: a regular file of mode 0100644 gives 0644 and fails.
        // The files of tests that ran earlier in this process are checked as well.
        EXPECT_EQ(0600u, info.st_mode & 0777) << name;
    }
}

} // namespace
