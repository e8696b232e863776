// A statement's cancel against the dialect server in both serialisations (whose request logs
// show what reached them) and the Calcite 1.3 server: the cancel stops the requests of the
// statement's call that come after it, even when it arrives between two of them, and no request
// of another statement, of the connection, or of the statement's next call. The statements are
// driven as the ODBC layer drives them (OnCancel while a call's work runs, ClearCancel as the
// next call begins, the executor's ClearCancel as an execution begins), and a request is held
// where the transport is about to send it. An execution after one the client gave up (cancelled,
// or past its query time-out) while the server still runs it answers its own rows.
#include "../../DSI/TestSettings.h"
#include "../../ODBC/Programs/DirectLoad/HeldThread.h"
#include "../../Vidovev/CollectingLogger.h"
#include "Client/ClientOutcomeText.h"
#include "Common/FaultProxy.h"
#include "Common/TemporaryDirectory.h"
#include "Common/TestPeers.h"

#include "DSI/Client/IResult.h"
#include "DSI/DSIMetadataSource.h"
#include "DSI/IDataEngine.h"
#include "DSI/IStatement.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/StepUtilities.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Vidovev/Core/ZORarezidive.h"
#include "Vidovev/IPOClient.h"
#include "Vidovev/POAvaticaConnectionSyncClient.h"
#include "Vidovev/POAvaticaJSONClient.h"
#include "Vidovev/POAvaticaProtobufClient.h"
#include "Vidovev/POQueryExecutor.h"
#include "Vidovev/VEZoraVadeze.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sql.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Defined by the held threads' harness: a thread's value for it is its step channel.
extern "C" pthread_key_t Varav_stepKey;

using namespace Varav::Vidovev;
using Varav::DSI::DSIConnSettingsMap;
using Varav::EndToEnd::ClientOutcomeText;
using Varav::EndToEnd::FaultProxy;
using Varav::EndToEnd::TemporaryDirectory;
using Varav::EndToEnd::TestPeers;
using Varav::Support::AutoPtr;
using Varav::Support::ErrorException;
using Varav::Support::varav_wstring;
using Varav::Support::Variant;

namespace
{

// Four rows; frames of two.
const char kSelect[] = "SELECT ID FROM NUMBERS ORDER BY ID";
const size_t kRows = 4;
// Where the transport holds a request before any of it is sent.
const char kRequestSends[] = "RequestSends";

std::string PortOf(const std::string& in_url)
{
    const size_t colon = in_url.rfind(':');
    return in_url.substr(colon + 1, in_url.find('/', colon) - colon - 1);
}

std::string UpstreamUrl(const std::string& in_server)
{
    if ("CALCITE13" != in_server)
    {
        return TestPeers::Url(in_server);
    }
    std::ifstream file(std::string(VARAV_E2E_SERVERS_DIR) + "/calcite13/url");
    std::string url;
    file >> url;
    return url;
}

// "ok", or the SQLSTATE of the failure.
std::string Outcome(const std::function<void()>& in_work)
{
    try
    {
        in_work();
        return "ok";
    }
    catch (const ErrorException& e)
    {
        return ClientOutcomeText::State(e);
    }
}

// One statement of the connection as the ODBC layer drives it: its data engine, the executor of
// its last prepare and the rows read from that executor's result.
class Statement
{
public:
    explicit Statement(ZORarezidive& io_connection)
        : m_statement(io_connection.CreateStatement()), m_engine(m_statement->CreateDataEngine())
    {
    }

    ~Statement()
    {
        // The executor closes its server statement while the statement is still there.
        m_executor.reset();
    }

    void Prepare(const char* in_sql = kSelect)
    {
        m_executor.reset(static_cast<VEZoraVadeze&>(*m_engine).Prepare(varav_wstring(in_sql)));
    }

    // An execution begins: the ODBC layer resets the executor, looks for a cancel of its own,
    // and runs the execution.
    void BeginExecution() { m_executor->ClearCancel(); }
    void Execute(const std::vector<POParameterValue>& in_set = {})
    {
        std::vector<POParamSetStatus> statuses;
        m_executor->Execute(in_set.empty() ? std::vector<std::vector<POParameterValue>>()
                                           : std::vector<std::vector<POParameterValue>>{in_set},
                            statuses);
        m_read = 0;
        m_firstCells.clear();
    }
    void SetQueryTimeout(uint32_t in_seconds) { m_executor->SetQueryTimeout(in_seconds); }

    // The next row of the result; false at its end.
    bool Move()
    {
        Varav::DSI::IResult& result = *m_executor->GetResults()->GetCurrentResult();
        const bool isOnRow = result.Move(Varav::DSI::DSI_DIR_NEXT, 0);
        m_read += isOnRow ? 1 : 0;
        if (isOnRow)
        {
            m_firstCells.push_back(ClientOutcomeText::Cell(result, 0));
        }
        return isOnRow;
    }
    // The first cell of each row read.
    const std::vector<std::string>& FirstCells() const { return m_firstCells; }
    void ReadToTheEnd()
    {
        while (Move())
        {
        }
    }
    size_t Read() const { return m_read; }

    // A whole call: prepared, executed, every row read.
    void Run()
    {
        Prepare();
        BeginExecution();
        Execute();
        ReadToTheEnd();
    }

    // SQLTables: the catalog request is made as its source is made.
    void Tables()
    {
        Varav::DSI::DSIMetadataRestrictions restrictions;
        std::unique_ptr<Varav::DSI::DSIMetadataSource>(
            static_cast<VEZoraVadeze&>(*m_engine).MakeNewMetadataTable(
                Varav::DSI::TABLES_METADATA, restrictions, varav_wstring("\\"), varav_wstring("\""), true));
    }

    // The executor goes (prepared again, or freed): it closes its server statement.
    void DropExecutor() { m_executor.reset(); }

    // SQLCancel while a call's work runs, and the next call's work beginning.
    void Cancel() { m_statement->OnCancel(); }
    void BeginCall() { m_statement->ClearCancel(); }

private:
    AutoPtr<Varav::DSI::IStatement> m_statement;
    AutoPtr<Varav::DSI::IDataEngine> m_engine;
    std::unique_ptr<POQueryExecutor> m_executor;
    size_t m_read = 0;
    std::vector<std::string> m_firstCells;
};

// The id the connection's requests carry.
std::string ConnectionIdOf(ZORarezidive& in_connection)
{
    IPOClient* client = in_connection.GetClient();
    if (POAvaticaConnectionSyncClient* synced = dynamic_cast<POAvaticaConnectionSyncClient*>(client))
    {
        client = &synced->GetClient();
    }
    if (POAvaticaProtobufClient* protobuf = dynamic_cast<POAvaticaProtobufClient*>(client))
    {
        return protobuf->GetConnectionId();
    }
    return dynamic_cast<POAvaticaJSONClient&>(*client).GetConnectionId();
}

// Each test against each server.
class StatementCancelTest : public ::testing::TestWithParam<std::string>
{
protected:
    // The held threads' steps reach the harness.
    void SetUp() override { Varav::Support::StepUtilities::s_stepKey = &Varav_stepKey; }
    void TearDown() override { Varav::Support::StepUtilities::s_stepKey = nullptr; }

    // With frames of two rows, fetched ahead by a thread or not; to the server, or to the URL
    // given (a proxy's).
    std::unique_ptr<ZORarezidive> Connect(bool in_isDoubleBuffered, const std::string& in_url = std::string())
    {
        DSIConnSettingsMap keys;
        keys[varav_wstring("Host")] = Variant("127.0.0.1");
        keys[varav_wstring("Port")] =
            Variant(PortOf(in_url.empty() ? UpstreamUrl(GetParam()) : in_url).c_str());
        keys[varav_wstring("RowsFetchPerBlock")] = Variant("2");
        keys[varav_wstring("EnableDoubleBuffer")] = Variant(in_isDoubleBuffered ? "1" : "0");
        std::unique_ptr<ZORarezidive> connection(new ZORarezidive(nullptr, &m_log));
        connection->Connect(keys);
        m_connectionId = ConnectionIdOf(*connection);
        return connection;
    }

    // Whether the server logs the requests it receives (the dialect server does).
    bool IsLogged() const { return "CALCITE13" != GetParam(); }

    // The requests of the last connection that reached the server so far, and of them those of
    // the kind.
    size_t Requests(const std::string& in_kind = std::string()) const
    {
        size_t count = 0;
        for (const std::string& line : TestPeers::RequestLog(GetParam()))
        {
            count += ((std::string::npos != line.find("\"connectionId\":\"" + m_connectionId + "\"")) &&
                      (std::string::npos != line.find("\"kind\":\"" + in_kind)))
                         ? 1
                         : 0;
        }
        return count;
    }

    Varav::Tests::ScopedTestSettings m_testSettings;
    VaravTest::CollectingLogger m_log{Varav::Support::LOG_WARNING};
    std::string m_connectionId;
};

// A cancel that arrives between two requests of one call, once the ODBC layer has looked for
// one for the last time, ends the call with HY008 at the next request, which is never sent; the
// statement's next call runs whole.
TEST_P(StatementCancelTest, ACancelBetweenTwoRequestsOfACallStopsTheNext)
{
    struct Case
    {
        const char* what;
        bool isDoubleBuffered;
        // The call's work up to the cancel (its requests are sent), and the rest.
        std::function<void(Statement&)> before;
        std::function<void(Statement&)> after;
        // Rows read in all.
        size_t read;
    };
    const Case kCases[] = {
        {"the execute after the prepare", false,
         [](Statement& io_s)
         {
             io_s.Prepare();
             io_s.BeginExecution();
         },
         [](Statement& io_s) { io_s.Execute(); }, 0},
        {"a frame after the first", false,
         [](Statement& io_s)
         {
             io_s.Prepare();
             io_s.BeginExecution();
             io_s.Execute();
             io_s.Move();
         },
         [](Statement& io_s) { io_s.ReadToTheEnd(); }, 2},
        {"a frame that the fetch thread asks for", true,
         [](Statement& io_s)
         {
             io_s.Prepare();
             io_s.BeginExecution();
             io_s.Execute();
         },
         [](Statement& io_s) { io_s.ReadToTheEnd(); }, 2},
        {"a catalog request", false, [](Statement&) {}, [](Statement& io_s) { io_s.Tables(); }, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ZORarezidive> connection = Connect(c.isDoubleBuffered);
        {
            Statement s(*connection);
            c.before(s);
            const size_t sent = IsLogged() ? Requests() : 0;
            s.Cancel();
            EXPECT_EQ("HY008", Outcome([&] { c.after(s); }));
            if (IsLogged())
            {
                EXPECT_EQ(sent, Requests());
            }
            // The first frame, or none, came before the cancel.
            EXPECT_GE(c.read, s.Read());

            s.BeginCall();
            EXPECT_EQ("ok", Outcome([&] { s.Run(); }));
            EXPECT_EQ(kRows, s.Read());
            EXPECT_EQ("ok", Outcome([&] { s.Tables(); }));
        }
        connection->Disconnect();
    }
}

// A statement's cancel, also one left from a call that has ended, stops no request of another
// statement of the connection (one about to be sent as the cancel arrives among them), nor the
// connection's own (its synchronisation, the close of the cancelled statement's server
// statement), nor the statement's next call.
TEST_P(StatementCancelTest, ACancelStopsNoOtherStatementsNorTheConnectionsRequests)
{
    std::unique_ptr<ZORarezidive> connection = Connect(true);
    {
        Statement cancelled(*connection);
        Statement other(*connection);
        cancelled.Prepare();
        cancelled.Cancel();

        EXPECT_EQ("ok", Outcome([&] { other.Run(); }));
        EXPECT_EQ(kRows, other.Read());
        EXPECT_EQ("ok", Outcome([&] { other.Tables(); }));

        // The other statement's execute is about to be sent when the cancel arrives.
        other.Prepare();
        other.BeginExecution();
        std::string executed;
        {
            VaravDirectLoad::HeldThread caller([&] { executed = Outcome([&] { other.Execute(); }); });
            ASSERT_TRUE(caller.HoldAt(kRequestSends));
            cancelled.Cancel();
            caller.Release();
            caller.Finish();
        }
        ASSERT_EQ("ok", executed);
        EXPECT_EQ("ok", Outcome([&] { other.ReadToTheEnd(); }));
        EXPECT_EQ(kRows, other.Read());

        EXPECT_EQ("ok", Outcome([&] { connection->GetClient()->ConnectionSync(); }));
        const size_t closes = IsLogged() ? Requests("closeStatement") : 0;
        cancelled.DropExecutor();
        if (IsLogged())
        {
            EXPECT_EQ(closes + 1, Requests("closeStatement"));
        }

        cancelled.BeginCall();
        EXPECT_EQ("ok", Outcome([&] { cancelled.Run(); }));
        EXPECT_EQ(kRows, cancelled.Read());
    }
    connection->Disconnect();
}

// An execution or a fetch that the client gives up, cancelled or past its query time-out, while
// the server still runs it: the test's proxy holds the request and hands it to the server only
// once the server has answered the client's next request, as a server does that finishes the
// abandoned run as the next execution begins. On the same server statement that run would
// replace the next execution's result under it (its later frames read the abandoned run's
// rows, or fail); the next execution runs on a statement of its own and answers its own rows.
class AbandonedExecutionTest : public StatementCancelTest
{
protected:
    // The proxy holds the connection's first request of the kind.
    void HoldFirst(const char* in_kind) const
    {
        m_proxy.SetMode(std::string("overtaken kind=") + in_kind + " when=" + m_connectionId + " times=1");
    }

    size_t HeldSoFar() const
    {
        size_t count = 0;
        for (const std::string& line : m_proxy.RequestLog())
        {
            count += (std::string::npos != line.find("\"mode\": \"overtaken\"")) ? 1 : 0;
        }
        return count;
    }

    // Returns once the proxy holds one more request than in_before (it logs a request before it
    // holds it).
    bool AwaitHeld(size_t in_before) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end)
        {
            if (HeldSoFar() > in_before)
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // The server statements that requests of the kind of the last connection went to, in the
    // order the server received them.
    std::vector<std::string> StatementsOf(const std::string& in_kind) const
    {
        static const std::regex kStatement("\"statementId\":([0-9]+)");
        std::vector<std::string> ids;
        for (const std::string& line : TestPeers::RequestLog(GetParam()))
        {
            std::smatch match;
            if ((std::string::npos != line.find("\"connectionId\":\"" + m_connectionId + "\"")) &&
                (std::string::npos != line.find("\"kind\":\"" + in_kind + "\"")) &&
                std::regex_search(line, match, kStatement))
            {
                ids.push_back(match[1]);
            }
        }
        return ids;
    }

    TemporaryDirectory m_directory;
    FaultProxy m_proxy;
};

TEST_P(AbandonedExecutionTest, TheNextExecutionAnswersItsOwnRows)
{
    // ID <> 1: 2, 3, 4; ID <> 4: 1, 2, 3. Frames of two: each result has a fetch.
    const char kFiltered[] = "SELECT ID FROM NUMBERS WHERE ID <> ? ORDER BY ID";
    struct Case
    {
        const char* what;
        bool isFetch;    // the first frame came, and the fetch of the next is given up
        bool isTimedOut; // given up at the query time-out, else cancelled
    };
    const Case kCases[] = {
        {"an execute cancelled", false, false},
        {"an execute past the query time-out", false, true},
        {"a fetch cancelled", true, false},
        {"a fetch past the query time-out", true, true},
    };
    AutoPtr<Varav::Support::SqlTypeMetadata> type =
        Varav::Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER);
    AutoPtr<Varav::Support::SqlData> value =
        Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(type.Get());
    value->SetNull(false);
    const auto set = [&](int32_t in_id)
    {
        *static_cast<int32_t*>(value->GetBuffer()) = in_id;
        return std::vector<POParameterValue>{{SQL_INTEGER, value.Get()}};
    };
    const std::string url =
        m_proxy.Start(m_directory.Path(), TestPeers::Url(GetParam()), FaultProxy::Options());
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ZORarezidive> connection = Connect(false, url);
        HoldFirst(c.isFetch ? "fetch" : "execute");
        const size_t held = HeldSoFar();
        {
            Statement s(*connection);
            s.Prepare(kFiltered);
            s.BeginExecution();
            // The time-out is set for the request held alone.
            const auto giveUp = [&]()
            {
                if (c.isFetch)
                {
                    s.Execute(set(1));
                    s.Move();
                    s.Move();
                }
                s.SetQueryTimeout(c.isTimedOut ? 1 : 0);
                if (c.isFetch)
                {
                    s.ReadToTheEnd();
                }
                else
                {
                    s.Execute(set(1));
                }
            };
            if (c.isTimedOut)
            {
                EXPECT_EQ("HYT00", Outcome(giveUp));
            }
            else
            {
                std::string outcome;
                std::thread caller([&] { outcome = Outcome(giveUp); });
                const bool isHeld = AwaitHeld(held);
                s.Cancel();
                caller.join();
                ASSERT_TRUE(isHeld);
                EXPECT_EQ("HY008", outcome);
            }
            EXPECT_EQ(c.isFetch ? 2u : 0u, s.Read());

            s.BeginCall();
            s.SetQueryTimeout(0);
            s.BeginExecution();
            EXPECT_EQ("ok", Outcome([&] {
                          s.Execute(set(4));
                          s.ReadToTheEnd();
                      }));
            EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), s.FirstCells());
        }
        // The abandoned request reached the server before the next execution's answer came.
        const std::vector<std::string> executes = StatementsOf("execute");
        ASSERT_EQ(2u, executes.size());
        EXPECT_NE(executes[0], executes[1]);
        EXPECT_EQ(c.isFetch ? 2u : 1u, StatementsOf("fetch").size());
        EXPECT_EQ(held + 1, HeldSoFar());
        connection->Disconnect();
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, AbandonedExecutionTest,
                         ::testing::Values("DIALECT_PROTOBUF", "DIALECT_JSON"),
                         [](const ::testing::TestParamInfo<std::string>& in_info) { return in_info.param; });

INSTANTIATE_TEST_SUITE_P(Servers, StatementCancelTest,
                         ::testing::Values("DIALECT_PROTOBUF", "DIALECT_JSON", "CALCITE13"),
                         [](const ::testing::TestParamInfo<std::string>& in_info) { return in_info.param; });

} // namespace
