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
#include "Vidovev/POAvaticaProtobufExecutionContext.h"
#include "Vidovev/POQueryExecutor.h"
#include "Vidovev/VEZoraVadeze.h"
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/IDataEngine.h"
#include "DSI/IStatement.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "DSI/Client/IResult.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <cstring>

using namespace Varav::Vidovev;
using Varav::DSI::DSIConnSettingsMap;
using Varav::EndToEnd::FaultProxy;
using Varav::EndToEnd::TemporaryDirectory;
using Varav::EndToEnd::TestPeers;
using Varav::Support::ErrorException;
using Varav::Support::varav_wstring;
using Varav::Support::Variant;

namespace
{

// Runs a ZORarezidive connection against the test peers and checks each outcome as "ok" or a
// SQLSTATE. KeysFor turns a peer's URL into a settings map, ConnectOutcome connects and
// disconnects with it, and StateOf reduces a thrown error to the text that is compared. Tests that
// need a fault or a request count put a FaultProxy in front of the peer and connect to the proxy's
// port instead. The fixture's logger collects what the connection logs, so a test can search it
// afterwards for warnings or for secrets. The later tests go below the connection, to the protobuf
// client for time limits and to the data engine for statements.
std::string PortOf(const std::string& in_url)
{
    const size_t colon = in_url.rfind(':');
    return in_url.substr(colon + 1, in_url.find('/', colon) - colon - 1);
}

// Only the port and the scheme are taken from in_url; the host is fixed to 127.0.0.1.
DSIConnSettingsMap KeysFor(const std::string& in_url,
                           std::initializer_list<std::pair<std::string, std::string>> in_keys)
{
    DSIConnSettingsMap keys;
    keys[varav_wstring("Host")] = Variant("127.0.0.1");
    keys[varav_wstring("Port")] = Variant(PortOf(in_url).c_str());
    // Compares just the first eight characters, so a TLS peer gets SSL=1 without the case having
    // to say so.
    if (0 == in_url.compare(0, 8, "https://"))
    {
        keys[varav_wstring("SSL")] = Variant("1");
    }
    // Runs after the defaults and assigns through operator[], so a pair in in_keys replaces a
    // default of the same name.
    for (const auto& key : in_keys)
    {
        keys[varav_wstring(key.first)] = Variant(key.second.c_str());
    }
    return keys;
}

std::string StateOf(const ErrorException& in_error)
{
    // Both arms are plain character pointers, copied into the returned string. The temporary
    // SQLState lives until the end of the return statement, so its text is still valid when it is
    // copied.
    return in_error.HasCustomState() ? in_error.GetCustomState().c_str()
                                     : Varav::Support::SQLState(in_error.GetStateKey()).c_str();
}

// "ok", or the SQLSTATE of the failure.
std::string ConnectOutcome(ZORarezidive& io_connection, const DSIConnSettingsMap& in_keys)
{
    // Disconnect is inside the try as well, so an error while closing is reported as a SQLSTATE
    // instead of "ok". Exceptions of other types pass through and fail the test.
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

// The logger takes everything from debug level up, which gives the search for leaked secrets the
// most text to look through.
class ConnectionTest : public ::testing::Test
{
protected:
    Varav::Tests::ScopedTestSettings m_testSettings;
    VaravTest::CollectingLogger m_log{Varav::Support::LOG_DEBUG};
};

TEST_F(ConnectionTest, KeysAuthenticationAndTls)
{
    // These variables are process-wide and are read by the Kerberos library, so they must be set
    // before the SPNEGO case connects.
    setenv("KRB5_CONFIG", TestPeers::Get("KRB5_CONFIG").c_str(), 1);
    setenv("KRB5CCNAME", TestPeers::Get("KRB5CCNAME").c_str(), 1);
    const std::string user = TestPeers::Get("BASIC_USER");
    const std::string password = TestPeers::Get("BASIC_PASSWORD");
    std::string encrypted;
    // Encrypting the peer's own password at run time keeps the EncryptedPWD cases in step with
    // whatever password the peer was started with.
    POEncryptedPassword::EncryptWith(password, "", "", encrypted);
    const std::string selfSignedCert = TestPeers::Get("SELFSIGNED_CERT");
    const std::string caCert = TestPeers::Get("CA_CERT");
    struct Case
    {
        const char* what;
        DSIConnSettingsMap keys;
        const char* outcome;
    };
    // Neighbouring rows differ in one key, so that key explains the outcome. "PWD wins" pairs a
    // valid EncryptedPWD with a wrong PWD and gets 28000 only if PWD is the one used. The
    // self-signed "allowed" row keeps the CA certificate that "refused" has, so
    // AllowSelfSignedServerCert alone turns 08001 into "ok".
    const Case kCases[] = {
        {"plain", KeysFor(TestPeers::Url("DIALECT_PROTOBUF"), {}), "ok"},
        {"Basic", KeysFor(TestPeers::Url("BASIC"), {{"AuthMech", "1"}, {"UID", user}, {"PWD", password}}),
         "ok"},
        {"Basic with EncryptedPWD",
         KeysFor(TestPeers::Url("BASIC"), {{"AuthMech", "1"}, {"UID", user}, {"EncryptedPWD", encrypted}}),
         "ok"},
        {"Basic, PWD wins",
         KeysFor(TestPeers::Url("BASIC"),
                 {{"AuthMech", "1"}, {"UID", user}, {"EncryptedPWD", encrypted}, {"PWD", "wrong"}}),
         "28000"},
        {"Basic, bad password",
         KeysFor(TestPeers::Url("BASIC"), {{"AuthMech", "1"}, {"UID", user}, {"PWD", "x"}}), "28000"},
        {"Basic without credentials", KeysFor(TestPeers::Url("BASIC"), {}), "28000"},
        {"Basic over TLS",
         KeysFor(TestPeers::Url("BASIC_TLS"),
                 {{"AuthMech", "1"}, {"UID", user}, {"PWD", password}, {"TrustedCerts", selfSignedCert}}),
         "ok"},
        {"SPNEGO", KeysFor(TestPeers::Url("SPNEGO"), {{"AuthMech", "3"}}), "ok"},
        {"TLS trusted", KeysFor(TestPeers::Url("TLS_SELFSIGNED"), {{"TrustedCerts", selfSignedCert}}), "ok"},
        // A refused certificate: no answer came, so no connection was made.
        {"TLS self-signed refused", KeysFor(TestPeers::Url("TLS_SELFSIGNED"), {{"TrustedCerts", caCert}}),
         "08001"},
        {"TLS self-signed allowed",
         KeysFor(TestPeers::Url("TLS_SELFSIGNED"),
                 {{"TrustedCerts", caCert}, {"AllowSelfSignedServerCert", "1"}}),
         "ok"},
        {"TLS host mismatch",
         KeysFor(TestPeers::Url("TLS_WRONGNAME"), {{"TrustedCerts", TestPeers::Get("WRONGNAME_CERT")}}),
         "08001"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        // Each case gets a new connection, so a refused login or certificate cannot influence the
        // next one.
        ZORarezidive connection(nullptr, &m_log);
        EXPECT_EQ(c.outcome, ConnectOutcome(connection, c.keys));
    }
    // Without a ticket.
    TemporaryDirectory empty;
    // The directory is new and empty, so the named ticket cache does not exist and the SPNEGO
    // login has nothing to offer.
    setenv("KRB5CCNAME", ("FILE:" + empty.Path() + "/no-ticket").c_str(), 1);
    ZORarezidive connection(nullptr, &m_log);
    EXPECT_EQ("28000", ConnectOutcome(connection, KeysFor(TestPeers::Url("SPNEGO"), {{"AuthMech", "3"}})));
    // Puts the real ticket cache back, because later tests in this process would otherwise inherit
    // the missing one.
    setenv("KRB5CCNAME", TestPeers::Get("KRB5CCNAME").c_str(), 1);

    // No secret reached the log.
    const std::string log = m_log.All();
    // The log holds the text of all the connections above, the failed ones included, so one search
    // covers every case.
    EXPECT_EQ(std::string::npos, log.find(password));
    EXPECT_EQ(std::string::npos, log.find(encrypted));
}

// The proxy stands in front of a working server. An empty request log therefore shows that the
// keys were refused before anything was sent, not that the server turned them down.
TEST_F(ConnectionTest, RefusedKeysSendNoRequest)
{
    TemporaryDirectory directory;
    FaultProxy proxy;
    const std::string url =
        proxy.Start(directory.Path(), TestPeers::Url("DIALECT_PROTOBUF"), FaultProxy::Options());
    // Two numbers that name no mechanism and one text that is not a number; all three end in
    // HY000.
    for (const char* authMech : {"7", "-1", "Kerberos"})
    {
        ZORarezidive connection(nullptr, &m_log);
        EXPECT_EQ("HY000", ConnectOutcome(connection, KeysFor(url, {{"AuthMech", authMech}})));
    }
    DSIConnSettingsMap noHost = KeysFor(url, {});
    // Starts from a complete set of keys and removes only Host, so the missing host is the sole
    // cause of the 28000.
    noHost.erase(varav_wstring("Host"));
    ZORarezidive connection(nullptr, &m_log);
    EXPECT_EQ("28000", ConnectOutcome(connection, noHost));
    // Checked once at the end, so it covers the three AuthMech attempts and the one without a
    // host.
    EXPECT_TRUE(proxy.RequestLog().empty());
}

TEST_F(ConnectionTest, PropertiesAndWarnings)
{
    ZORarezidive connection(nullptr, &m_log);
    connection.Connect(KeysFor(TestPeers::Url("BASIC"), {{"AuthMech", "1"},
                                                         {"UID", TestPeers::Get("BASIC_USER")},
                                                         {"PWD", TestPeers::Get("BASIC_PASSWORD")}}));
    // One warning for the credentials sent without TLS.
    const std::vector<std::string>& warnings = connection.GetConnectWarnings();
    // Exactly one is required: a second copy of the warning fails the test just as a missing one
    // does.
    EXPECT_EQ(1, std::count_if(warnings.begin(), warnings.end(), [](const std::string& in_warning)
                               { return std::string::npos != in_warning.find("without TLS"); }))
        << ::testing::PrintToString(warnings);
    // A non-empty text is compared as a string and number is then ignored; an empty text means
    // that number is compared.
    struct Case
    {
        int32_t key;
        std::string text;
        uint32_t number;
    };
    const Case kCases[] = {
        {41, "Vidovev", 0},  {101, "Vidovev", 0},
        {22, "VIDOVEV#", 0}, {62, "UPSERT,INSTR,LPAD,REGEXP_SUBSTR,REGEXP_REPLACE,SPLIT,REVERSE,TO_CHAR", 0},
        {136, "", 0},        {57, "", 1},
        {68, "", 128},       {19, "", 1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.key);
        Varav::Support::AttributeData* value =
            connection.GetProperty(static_cast<Varav::DSI::DSIConnPropertyKey>(c.key));
        // An assertion that ends the test, because the value is dereferenced right below.
        ASSERT_NE(nullptr, value);
        // Picks the accessor that fits the type of the attribute. Key 68 has no text and is in the
        // 16-bit list, so 128 is read with GetUInt16Value; key 19 is in neither group and is read
        // as a 32-bit number. A new numeric row with a 16-bit value must be added to the list
        // here.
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
    const std::string url =
        proxy.Start(directory.Path(), TestPeers::Url("DIALECT_PROTOBUF"), FaultProxy::Options());
    ZORarezidive connection(nullptr, &m_log);
    connection.Connect(KeysFor(url, {}));
    EXPECT_TRUE(connection.IsConnected());
    // The proxy goes away while the connection still counts as connected, so Disconnect is the
    // first call to find the server missing. It must not throw, and the connection must still end
    // up disconnected.
    proxy.Stop();
    connection.Disconnect();
    EXPECT_FALSE(connection.IsConnected());
    bool logged = false;
    for (const std::string& line : m_log.Warnings())
    {
        // The prefix is 24 characters long, the count given to compare. A shorter line simply does
        // not match.
        logged = logged || (0 == line.compare(0, 24, "Connection already lost:"));
    }
    EXPECT_TRUE(logged);
}

} // namespace

namespace
{

// Each limit is tested by letting the proxy hold back an answer and checking both the SQLSTATE and
// the time taken. The elapsed time matters because a request that merely ended late could carry
// the right state too.
TEST_F(ConnectionTest, TimeLimitsAndCancel)
{
    TemporaryDirectory directory;
    FaultProxy proxy;
    FaultProxy::Options options;
    options.mode = "hang";
    const std::string url = proxy.Start(directory.Path(), TestPeers::Url("DIALECT_PROTOBUF"), options);
    {
        // Login time-out.
        ZORarezidive connection(nullptr, &m_log);
        // The limit must be set before Connect, since it governs the login itself.
        connection.SetProperty(Varav::DSI::DSI_CONN_LOGIN_TIMEOUT,
                               Varav::Support::AttributeData::MakeNewUInt32AttributeData(2));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ("HYT00", ConnectOutcome(connection, KeysFor(url, {})));
        // Well above the two seconds allowed, to leave room for a slow machine, yet short enough
        // to show that the hanging request was given up.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
    // The same proxy and port now let requests through, so the second connection can log in
    // normally.
    proxy.SetMode("forward");
    ZORarezidive connection(nullptr, &m_log);
    connection.Connect(KeysFor(url, {}));
    // Neither cast is checked. They hold because the URL leads to the protobuf server, whose
    // client is wrapped in a POAvaticaConnectionSyncClient; with a peer of another protocol they
    // would be undefined behaviour.
    POAvaticaProtobufClient& client = static_cast<POAvaticaProtobufClient&>(
        static_cast<POAvaticaConnectionSyncClient*>(connection.GetClient())->GetClient());
    struct Case
    {
        const char* what;
        const char* mode;
        uint32_t connectionTimeout;
        uint32_t queryTimeout;
        bool cancel;
        const char* sqlState;
    };
    // The text after "when=" limits the hang to one kind of request, so the others still pass. In
    // the third row, a wait for the connection's 30 seconds would break the 15-second bound below,
    // so only the query's 2 seconds can satisfy it. The last row sets no limit and ends through
    // the cancel alone.
    const Case kCases[] = {
        // The transport's own limit on a connected connection: the server is out of reach.
        {"connection time-out on prepare", "hang when=PrepareRequest", 2, 0, false, "08S01"},
        {"query time-out on execute", "hang when=ExecuteRequest", 0, 2, false, "HYT00"},
        {"query time-out wins over the connection's", "hang when=ExecuteRequest", 30, 2, false, "HYT00"},
        {"cancel from another thread", "hang when=ExecuteRequest", 0, 0, true, "HY008"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        proxy.SetMode("forward");
        connection.SetProperty(
            Varav::DSI::DSI_CONN_CONNECTION_TIMEOUT,
            Varav::Support::AttributeData::MakeNewUInt32AttributeData(c.connectionTimeout));
        std::unique_ptr<IExecutionContext> context(client.CreateExecutionContext());
        static_cast<POAvaticaProtobufExecutionContext&>(*context).SetQueryTimeout(c.queryTimeout);
        // Switched on only after the context exists, so the fault meets the statement's requests
        // and not the set-up.
        proxy.SetMode(c.mode);
        const auto start = std::chrono::steady_clock::now();
        // The thread captures by reference, which is sound because it is joined before c or
        // connection goes out of scope. The 1.5 second pause lets Execute reach its wait first; in
        // rows without cancel the thread ends at once.
        std::thread canceller(
            [&]()
            {
                if (c.cancel)
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                    connection.OnCancel();
                }
            });
        std::string outcome = "ok";
        try
        {
            // The temporary unique_ptr takes the returned result and deletes it at the end of the
            // statement; what Execute needs next is kept in the context.
            std::unique_ptr<Varav::DSI::IResult>(client.Prepare("SELECT ID FROM TEXTS", *context));
            std::unique_ptr<Varav::DSI::IResult>(client.Execute(*context, nullptr));
        }
        catch (const ErrorException& e)
        {
            outcome = StateOf(e);
        }
        // Joined before the checks, so OnCancel has returned before the proxy is reset and the
        // next case starts.
        canceller.join();
        EXPECT_EQ(c.sqlState, outcome);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
        proxy.SetMode("forward");
    }
    connection.Disconnect();
}

} // namespace

namespace
{

TEST_F(ConnectionTest, StatementsThroughTheDataEngine)
{
    ZORarezidive connection(nullptr, &m_log);
    connection.Connect(KeysFor(TestPeers::Url("DIALECT_PROTOBUF"), {}));
    Varav::Support::AutoPtr<Varav::DSI::IStatement> statement = connection.CreateStatement();
    Varav::Support::AutoPtr<Varav::DSI::IDataEngine> engine = statement->CreateDataEngine();
    // An unchecked downcast to reach the Prepare that takes native SQL directly.
    VEZoraVadeze& dataEngine = static_cast<VEZoraVadeze&>(*engine);
    // The process id keeps test runs that share a server from using each other's table.
    const std::string table = "V2S_ARRAYS_" + std::to_string(getpid());
    // Translates, prepares and executes a statement without parameters. The executor owns the
    // results, so a caller that wants rows must keep it, as the SELECT below does; for CREATE and
    // DROP it is dropped at once.
    auto run = [&](const std::string& in_sql)
    {
        varav_wstring native;
        connection.ToNativeSQL(varav_wstring(in_sql), native);
        std::unique_ptr<POQueryExecutor> executor(dataEngine.Prepare(native));
        std::vector<POParamSetStatus> statuses;
        executor->Execute({}, statuses);
        return executor;
    };
    // The three-character NAME is what makes the second parameter set fail later.
    run("CREATE TABLE " + table + " (ID INTEGER PRIMARY KEY, NAME VARCHAR(3))");

    // Three parameter sets, the second too long for its column.
    varav_wstring native;
    // Written as INSERT with a quoted catalog name on purpose: the request log is checked below
    // for the UPSERT without the catalog that the server should receive.
    connection.ToNativeSQL(varav_wstring("INSERT INTO \"VIDOVEV#\"." + table + " VALUES (?, ?)"), native);
    std::unique_ptr<POQueryExecutor> insert(dataEngine.Prepare(native));
    EXPECT_EQ(2u, insert->GetNumParams());
    auto intType =
        Varav::Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER);
    auto textType =
        Varav::Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR);
    // values owns the data while sets holds bare pointers into it, so values must outlive each
    // Execute that uses them.
    std::vector<Varav::Support::AutoPtr<Varav::Support::SqlData>> values;
    std::vector<std::vector<POParameterValue>> sets;
    const char* const names[] = {"abc", "too long", "xyz"};
    for (int32_t i = 0; i < 3; ++i)
    {
        values.push_back(Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(intType.Get()));
        values.back()->SetNull(false);
        *static_cast<int32_t*>(values.back()->GetBuffer()) = i + 1;
        // Taken before the next push_back, after which values.back() is the name and no longer the
        // id.
        Varav::Support::SqlData* id = values.back().Get();
        values.push_back(Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(textType.Get()));
        values.back()->SetNull(false);
        // The length is set first and the buffer asked for afterwards; the text is copied without
        // a terminating zero.
        values.back()->SetLength(static_cast<uint32_t>(strlen(names[i])));
        memcpy(values.back()->GetBuffer(), names[i], strlen(names[i]));
        sets.push_back({{SQL_INTEGER, id}, {SQL_VARCHAR, values.back().Get()}});
    }
    std::vector<POParamSetStatus> statuses;
    insert->Execute(sets, statuses);
    // One status for each set, in order. The eight characters of "too long" do not fit VARCHAR(3),
    // and that failure must not stop the third set.
    EXPECT_EQ((std::vector<POParamSetStatus>{PO_PARAM_SET_SUCCESS, PO_PARAM_SET_ERROR, PO_PARAM_SET_SUCCESS}),
              statuses);

    // Pushed pieces, in a set of their own, equal the whole value.
    insert->PushParamData(1, 2, SQL_VARCHAR, "p", 1);
    insert->PushParamData(1, 2, SQL_VARCHAR, "q", 1);
    insert->FinalizePushedParamData();
    *static_cast<int32_t*>(values[0]->GetBuffer()) = 4;
    // The buffer of the first id is reused with the value 4, a new key; with an old key the UPSERT
    // would replace an existing row. The earlier three statuses give way to a single one.
    insert->Execute({{{SQL_INTEGER, values[0].Get()}, {SQL_VARCHAR, nullptr}}}, statuses);
    EXPECT_EQ((std::vector<POParamSetStatus>{PO_PARAM_SET_SUCCESS}), statuses);

    // The catalog name appears here unquoted and in lower case, and once more inside a string
    // literal, where it is data and not a qualifier.
    std::unique_ptr<POQueryExecutor> select =
        run("SELECT COUNT(*) FROM vidovev#." + table +
            " WHERE NAME IN ('abc', 'xyz', 'pq') AND 'VIDOVEV#.x' <> NAME");
    Varav::DSI::IResult& result = *select->GetResults()->GetCurrentResult();
    ASSERT_TRUE(result.Move(Varav::DSI::DSI_DIR_NEXT, 0));
    // Built from the column's own metadata, so the buffer has the type of the count, read below as
    // a 64-bit integer.
    auto data = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(
        result.GetSelectColumns()->GetColumn(0)->GetMetadata());
    result.RetrieveData(0, data.Get(), 0, -1);
    // The rows are 'abc', 'xyz' and the pushed 'pq'; the refused set left none behind.
    EXPECT_EQ(3, *static_cast<int64_t*>(data->GetBuffer()));

    // What the server received.
    bool sawStripped = false;
    bool sawUpsert = false;
    // The peer's log also holds requests of other tests, so only lines with this run's table name
    // are considered.
    for (const std::string& line : TestPeers::RequestLog("DIALECT_PROTOBUF"))
    {
        if (std::string::npos == line.find(table))
        {
            continue;
        }
        // The quote before UPSERT anchors the match to the start of the statement text.
        sawUpsert = sawUpsert || (std::string::npos != line.find("\"UPSERT INTO " + table + " VALUES"));
        sawStripped = sawStripped || (std::string::npos != line.find("FROM " + table + " WHERE NAME IN"));
        EXPECT_EQ(std::string::npos, line.find("VIDOVEV#\\\"")) << line;
    }
    EXPECT_TRUE(sawUpsert);
    EXPECT_TRUE(sawStripped);
    // The executors go before the engine that made them, and the DROP still needs that engine.
    // Engine and statement are then released before the connection closes.
    select.reset();
    insert.reset();
    run("DROP TABLE " + table);
    engine = Varav::Support::AutoPtr<Varav::DSI::IDataEngine>();
    statement = Varav::Support::AutoPtr<Varav::DSI::IStatement>();
    connection.Disconnect();
}

} // namespace
