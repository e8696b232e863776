// The protobuf client, its result sets and the connection-sync thread against the dialect
// server in PROTOBUF over the typed data, directly and through fault proxies of the test's own.
#include "../../Vidovev/CollectingLogger.h"
#include "Client/ClientOutcomeText.h"
#include "Common/FaultProxy.h"
#include "Common/TemporaryDirectory.h"
#include "Common/TestPeers.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IResult.h"
#include "DriverSupport/DSConversionUtils.h"
#include "Support/ErrorException.h"
#include "Support/SQLState.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Vidovev/POAvaticaConnectionSyncClient.h"
#include "Vidovev/POAvaticaProtobufClient.h"
#include "Vidovev/POAvaticaProtobufExecutionContext.h"
#include "Vidovev/POAvaticaProtobufRowCountResult.h"
#include "Vidovev/POClientFactory.h"
#include "Vidovev/POSqlRewriter.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

using namespace Varav::Vidovev;
using Varav::EndToEnd::ClientOutcomeText;
using Varav::EndToEnd::FaultProxy;
using Varav::EndToEnd::TemporaryDirectory;
using Varav::EndToEnd::TestPeers;
using Varav::Support::AutoPtr;
using Varav::Support::ErrorException;
using Varav::Support::SqlData;

namespace
{

// A result as plain text: one inner vector per row, one string per column, so whole results
// compare with a single EXPECT_EQ. Query gives statements without a result set the same shape, a
// single row of "count" and the number.
typedef std::vector<std::vector<std::string>> Rows;

std::string PortOf(const std::string& in_url)
{
    const size_t colon = in_url.rfind(':');
    return in_url.substr(colon + 1, in_url.find('/', colon) - colon - 1);
}

// Joins the parameters of the error's message, each closed by a bar, so that a test can search
// them all with one find. The bar keeps the end of one parameter and the start of the next from
// matching as if they were one text.
std::string ParamsOf(const ErrorException& in_error)
{
    std::string text;
    for (const auto& param : in_error.GetMessageParams())
    {
        text += param.GetAsUTF8() + "|";
    }
    return text;
}

// Holds the settings and the log that the clients of a test are built from. A test adjusts
// m_settings first and calls Connect afterwards. GoogleTest builds a new fixture for each test, so
// such changes do not reach the next one.
class ProtobufClientTest : public ::testing::Test
{
protected:
    ProtobufClientTest() : m_log(Varav::Support::LOG_WARNING)
    {
        // Only the port is taken from the peer's URL; the host is fixed to the loopback address.
        // The fault tests rely on this split, since changing m_port alone sends a client through a
        // proxy.
        const std::string url = TestPeers::Url("DIALECT_PROTOBUF");
        m_settings.m_host = "127.0.0.1";
        m_settings.m_port = PortOf(url);
    }

    // Returns a client only once its connection is open. When Connect throws, the unique_ptr frees
    // the client and the exception goes on to the caller, which is what ConnectFaults catches.
    std::unique_ptr<POAvaticaProtobufClient> Connect()
    {
        std::unique_ptr<POAvaticaProtobufClient> client(new POAvaticaProtobufClient(m_settings, m_log));
        client->Connect();
        return client;
    }

    // Runs one statement from prepare to the last row in a context of its own, so calls on the
    // same client share no statement state here. Errors from any step, also from fetching later
    // rows, leave as exceptions, and the rows read until then are lost.
    Rows Query(POAvaticaProtobufClient& in_client, const std::string& in_sql,
               const std::vector<POParameterValue>& in_values = {})
    {
        std::unique_ptr<IExecutionContext> context(in_client.CreateExecutionContext());
        // The result of Prepare is freed at the end of this line. What Execute needs from the
        // preparation is carried by the context, so both calls must get the same one.
        std::unique_ptr<Varav::DSI::IResult>(in_client.Prepare(in_sql, *context));
        // The 1 is the parameter set, counted from 1. The result is declared after the context and
        // is therefore destroyed before it.
        std::unique_ptr<Varav::DSI::IResult> result(in_client.Execute(*context, 1, in_values));
        Rows rows;
        // A row count is reported as a result type of its own and has to be handled before the
        // loop below, which reads columns. The cast is unchecked and relies on this type test.
        if (Varav::DSI::DSI_ROW_COUNT == result->GetResultType())
        {
            rows.push_back(
                {"count",
                 std::to_string(static_cast<POAvaticaProtobufRowCountResult&>(*result).GetRowCount64())});
            return rows;
        }
        // Move fetches further frames as needed, so a fault in a later fetch surfaces here and not
        // in Execute.
        while (result->Move(Varav::DSI::DSI_DIR_NEXT, 0))
        {
            std::vector<std::string> row;
            for (uint16_t i = 0; i < result->GetSelectColumns()->GetColumnCount(); ++i)
            {
                row.push_back(ClientOutcomeText::Cell(*result, i));
            }
            rows.push_back(row);
        }
        return rows;
    }

    // A table name no other test or run uses.
    static std::string OwnTable(const std::string& in_stem)
    {
        // The stem separates the tests within one process, the process id separates runs at the
        // same time: stem COUNTS in process 4711 gives V2C_COUNTS_4711.
        return "V2C_" + in_stem + "_" + std::to_string(getpid());
    }

    VidovevSettings m_settings;
    VaravTest::CollectingLogger m_log;
};

TEST_F(ProtobufClientTest, EveryColumnTypeOfTheTypedData)
{
    std::unique_ptr<POAvaticaProtobufClient> client = Connect();
    struct Case
    {
        const char* sql;
        Rows expected;
    };
    // The rows are picked for their edges: the smallest value of each signed integer type, a leap
    // day, a date before 1970, an empty binary value next to NULL, and a row of NULLs for each
    // query. CHAR_V is padded to 8 characters, not bytes: "Grüße" has 5 characters in 7 bytes and
    // still gets 3 blanks. Binary values appear as lower-case hex, and a timestamp without a
    // fraction has no trailing ".000".
    const Case kCases[] = {
        {"SELECT TINY_V, SMALL_V, INT_V, BIG_V, DEC_V, DOUBLE_V FROM NUMBERS WHERE ID IN (1, 3, 4) ORDER BY "
         "ID",
         {{"7", "300", "70000", "5000000000", "12345.678", "3.5"},
          {"-128", "-32768", "-2147483648", "-9223372036854775808", "-999999999.999", "-2.5e-300"},
          {"NULL", "NULL", "NULL", "NULL", "NULL", "NULL"}}},
        {"SELECT CHAR_V, VARCHAR_V FROM TEXTS WHERE ID IN (1, 2, 4) ORDER BY ID",
         {{"abc     ", "plain ASCII"}, {"Grüße   ", "Grüße aus Köln – ½ € ≠ ¥"}, {"NULL", "NULL"}}},
        {"SELECT DATE_V, TIME_V, TIMESTAMP_V FROM TEMPORALS WHERE ID IN (1, 3, 4) ORDER BY ID",
         {{"2024-02-29", "13:45:30", "2024-02-29 13:45:30.123"},
          {"1969-07-20", "00:00:00", "1969-07-20 20:17:40"},
          {"NULL", "NULL", "NULL"}}},
        {"SELECT BOOLEAN_V, VARBINARY_V FROM FLAGS ORDER BY ID",
         {{"1", "00ff10"}, {"0", ""}, {"NULL", "NULL"}}},
        {"SELECT UINT_V, ULONG_V, UTINY_V, USMALL_V FROM UNSIGNEDS WHERE ID IN (2, 4) ORDER BY ID",
         {{"2147483647", "9223372036854775807", "127", "32767"}, {"NULL", "NULL", "NULL", "NULL"}}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(c.expected, Query(*client, c.sql));
    }
}

TEST_F(ProtobufClientTest, WideCharacterColumns)
{
    // Must be set before Connect, as the client is built from the settings there.
    m_settings.m_useUnicodeSqlCharacterTypes = true;
    std::unique_ptr<POAvaticaProtobufClient> client = Connect();
    std::unique_ptr<IExecutionContext> context(client->CreateExecutionContext());
    // Nothing is executed in this context: the column types have to be known from the prepare
    // answer alone.
    std::unique_ptr<Varav::DSI::IResult> prepared(
        client->Prepare("SELECT CHAR_V, VARCHAR_V FROM TEXTS WHERE ID = 3", *context));
    EXPECT_EQ(SQL_WCHAR, prepared->GetSelectColumns()->GetColumn(0)->GetMetadata()->GetSqlType());
    EXPECT_EQ(SQL_WVARCHAR, prepared->GetSelectColumns()->GetColumn(1)->GetMetadata()->GetSqlType());
    // The wide type must not change the text itself. The row mixes scripts and ends in an emoji,
    // which needs two units in UTF-16, so a conversion that works unit by unit would damage it.
    // The padding again counts characters: 2 plus 6 blanks.
    EXPECT_EQ((Rows{{"日本      ", "日本語のテキスト, Ελληνικά, русский, 😀"}}),
              Query(*client, "SELECT CHAR_V, VARCHAR_V FROM TEXTS WHERE ID = 3"));
}

TEST_F(ProtobufClientTest, ColumnDescriptions)
{
    std::unique_ptr<POAvaticaProtobufClient> client = Connect();
    std::unique_ptr<IExecutionContext> context(client->CreateExecutionContext());
    std::unique_ptr<Varav::DSI::IResult> prepared(
        client->Prepare("SELECT INT_V, BIG_V, DEC_V, DOUBLE_V FROM NUMBERS", *context));
    // In the order of the select list above; the index of the loop serves both.
    const int16_t expected[] = {SQL_INTEGER, SQL_BIGINT, SQL_DECIMAL, SQL_DOUBLE};
    for (uint16_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(expected[i], prepared->GetSelectColumns()->GetColumn(i)->GetMetadata()->GetSqlType());
    }
    // Each further statement gets its own context, so the descriptions already held by the earlier
    // results stay untouched by the later prepares.
    std::unique_ptr<IExecutionContext> temporal(client->CreateExecutionContext());
    std::unique_ptr<Varav::DSI::IResult> timestamps(
        client->Prepare("SELECT TIMESTAMP_V FROM TEMPORALS", *temporal));
    // For a timestamp the precision is the number of fraction digits, 3 for milliseconds as in
    // 13:45:30.123.
    EXPECT_EQ(3, timestamps->GetSelectColumns()->GetColumn(0)->GetMetadata()->GetPrecision());
    std::unique_ptr<IExecutionContext> unsignedContext(client->CreateExecutionContext());
    std::unique_ptr<Varav::DSI::IResult> unsigneds(
        client->Prepare("SELECT UINT_V FROM UNSIGNEDS", *unsignedContext));
    EXPECT_TRUE(unsigneds->GetSelectColumns()->GetColumn(0)->GetMetadata()->IsUnsigned());
}

TEST_F(ProtobufClientTest, RowCountsComeFromTheAnswer)
{
    std::unique_ptr<POAvaticaProtobufClient> client = Connect();
    const std::string table = OwnTable("COUNTS");
    struct Case
    {
        std::string sql;
        std::string count;
    };
    // The order matters, because each statement works on what the one before left. The upsert
    // writes IDs 1 to 3, so the delete of ID > 1 must report 2. The comment in front of DELETE
    // makes sure that the kind of statement is not judged by its first characters.
    const Case kCases[] = {
        {"CREATE TABLE " + table + " (ID INTEGER PRIMARY KEY, NAME VARCHAR(20))", "0"},
        {"UPSERT INTO " + table + " VALUES (1, 'a'), (2, 'b'), (3, 'c')", "3"},
        {"/* leading comment */ DELETE FROM " + table + " WHERE ID > 1", "2"},
        {"DROP TABLE " + table, "0"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ((Rows{{"count", c.count}}), Query(*client, c.sql));
    }
    // A query in parentheses is a query, whatever its first character.
    EXPECT_EQ((Rows{{"70000"}}), Query(*client, "(SELECT INT_V FROM NUMBERS WHERE ID = 1)"));
}

// Sends one value of each kind as a bound parameter and reads the row back as text, so a loss in
// either direction shows as a difference.
TEST_F(ProtobufClientTest, ParametersReachTheServerUnchanged)
{
    std::unique_ptr<POAvaticaProtobufClient> client = Connect();
    const std::string table = OwnTable("PARAMS");
    Query(*client, "CREATE TABLE " + table +
                       " (ID INTEGER PRIMARY KEY, D DECIMAL(30,3), T VARCHAR(100), B VARBINARY(20))");
    auto metadata = [](int16_t in_type)
    { return Varav::Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_type); };
    AutoPtr<Varav::Support::SqlTypeMetadata> intType = metadata(SQL_INTEGER);
    AutoPtr<Varav::Support::SqlTypeMetadata> decType = metadata(SQL_NUMERIC);
    AutoPtr<Varav::Support::SqlTypeMetadata> binType = metadata(SQL_VARBINARY);
    // The AutoPtr objects own the values; the parameter list below gets bare pointers. They have
    // to live until Query has returned.
    AutoPtr<SqlData> id = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(intType.Get());
    AutoPtr<SqlData> dec = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(decType.Get());
    AutoPtr<SqlData> bin = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(binType.Get());
    id->SetNull(false);
    *static_cast<int32_t*>(id->GetBuffer()) = 1;
    dec->SetNull(false);
    // Set from text because the number has 20 digits, more than a double can hold; a detour
    // through floating point would change the last ones.
    static_cast<Varav::Support::ZOVExactNumericType*>(dec->GetBuffer())->Set("12345678901234567.891", true);
    const std::string wideBytes = "Grüße ½";
    bin->SetNull(false);
    // The length is explicit since binary data has no terminator. The byte 0xff is never valid in
    // UTF-8, so treating the value as text on the way would show.
    bin->SetLength(3);
    memcpy(bin->GetBuffer(), "\x01\x02\xff", 3);
    // The text goes as narrow UTF-8: the wide conversion is the statement layer's.
    AutoPtr<Varav::Support::SqlTypeMetadata> narrowType = metadata(SQL_LONGVARCHAR);
    AutoPtr<SqlData> narrow =
        Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(narrowType.Get());
    narrow->SetNull(false);
    // The length counts bytes, not characters: "Grüße ½" has 7 characters but 10 bytes. It is set
    // before the buffer is asked for, so the copy never uses a pointer obtained for another
    // length.
    narrow->SetLength(static_cast<uint32_t>(wideBytes.size()));
    memcpy(narrow->GetBuffer(), wideBytes.data(), wideBytes.size());
    EXPECT_EQ((Rows{{"count", "1"}}), Query(*client, "UPSERT INTO " + table + " VALUES (?, ?, ?, ?)",
                                            {{SQL_INTEGER, id.Get()},
                                             {SQL_NUMERIC, dec.Get()},
                                             {SQL_LONGVARCHAR, narrow.Get()},
                                             {SQL_LONGVARBINARY, bin.Get()}}));
    EXPECT_EQ((Rows{{"1", "12345678901234567.891", "Grüße ½", "0102ff"}}),
              Query(*client, "SELECT ID, D, T, B FROM " + table));
    Query(*client, "DROP TABLE " + table);
}

// Covers values that arrive in pieces through the parameter cache of the context instead of as one
// SqlData. One prepared statement is executed for two parameter sets, so pieces of one set must
// not leak into the other.
TEST_F(ProtobufClientTest, PushedPiecesEqualTheWholeValue)
{
    std::unique_ptr<POAvaticaProtobufClient> client = Connect();
    const std::string table = OwnTable("PIECES");
    Query(*client, "CREATE TABLE " + table + " (ID INTEGER PRIMARY KEY, T VARCHAR(100))");
    std::unique_ptr<IExecutionContext> context(client->CreateExecutionContext());
    std::unique_ptr<Varav::DSI::IResult>(
        client->Prepare("UPSERT INTO " + table + " VALUES (?, ?)", *context));
    AutoPtr<Varav::Support::SqlTypeMetadata> intType =
        Varav::Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER);
    AutoPtr<SqlData> id = Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(intType.Get());
    id->SetNull(false);
    for (uint32_t set = 1; set <= 2; ++set)
    {
        {
            // The inner block ends the cache reference before Execute is called on the same
            // context.
            auto reference = context->GetParameterCacheReference();
            // The first key is the parameter set, the second the parameter's number counted from
            // 1, so 2 is the column T. The set must equal the one given to Execute below.
            auto& pieces = reference.GetParameterCache()[set][2];
            for (const std::string& piece :
                 {std::string("piece ") + std::to_string(set), std::string(" and "), std::string("more")})
            {
                // The array is handed over with the piece and is not freed here. The length
                // travels beside it, as the copy has no terminating zero.
                uint8_t* bytes = new uint8_t[piece.size()];
                memcpy(bytes, piece.data(), piece.size());
                // The order of the pushes is the order of the text: "piece 1", " and " and "more"
                // become "piece 1 and more".
                pieces.push_back({SQL_VARCHAR, static_cast<uint32_t>(piece.size()), bytes});
            }
        }
        *static_cast<int32_t*>(id->GetBuffer()) = static_cast<int32_t>(set);
        // The null pointer for the second value means that its data lies in the cache under this
        // set.
        std::unique_ptr<Varav::DSI::IResult>(
            client->Execute(*context, set, {{SQL_INTEGER, id.Get()}, {SQL_VARCHAR, nullptr}}));
    }
    EXPECT_EQ((Rows{{"1", "piece 1 and more"}, {"2", "piece 2 and more"}}),
              Query(*client, "SELECT ID, T FROM " + table + " ORDER BY ID"));
    Query(*client, "DROP TABLE " + table);
}

TEST_F(ProtobufClientTest, SmallFramesWithAndWithoutTheFetchThread)
{
    // A separate client with the default settings creates and drops the table, so that the small
    // frames apply only to the reading clients.
    std::unique_ptr<POAvaticaProtobufClient> setup = Connect();
    const std::string table = OwnTable("FRAMES");
    Query(*setup, "CREATE TABLE " + table + " (ID INTEGER PRIMARY KEY)");
    std::string values;
    Rows expected;
    for (int i = 1; i <= 40; ++i)
    {
        // Builds one list for a single upsert: "(1), (2)" and so on up to "(40)".
        values += (values.empty() ? "(" : ", (") + std::to_string(i) + ")";
        expected.push_back({std::to_string(i)});
    }
    Query(*setup, "UPSERT INTO " + table + " VALUES " + values);
    for (bool doubleBuffer : {false, true})
    {
        SCOPED_TRACE(doubleBuffer);
        // Both settings are changed before Connect, so each pass gets a new client with its own
        // connection id.
        m_settings.m_rowsFetchPerBlock = 3;
        m_settings.m_enableDoubleBuffer = doubleBuffer;
        std::unique_ptr<POAvaticaProtobufClient> client = Connect();
        EXPECT_EQ(expected, Query(*client, "SELECT ID FROM " + table + " ORDER BY ID"));
        size_t fetches = 0;
        for (const std::string& line : TestPeers::RequestLog("DIALECT_PROTOBUF"))
        {
            // The log also holds requests of other connections, so lines are matched by this
            // client's id before they are counted.
            if ((std::string::npos != line.find(client->GetConnectionId())) &&
                (std::string::npos != line.find("\"kind\":\"fetch\"")))
            {
                ++fetches;
                EXPECT_NE(std::string::npos, line.find("\"fetchSize\":3")) << line;
            }
        }
        // 40 rows at 3 per frame make 14 frames, the last with one row. Even when the first comes
        // along with the answer to execute, 13 are left to fetch, and the bound leaves room for
        // one less. A client that ignored the frame size would stay far below.
        EXPECT_GE(fetches, 12u);
    }
    Query(*setup, "DROP TABLE " + table);
}

TEST_F(ProtobufClientTest, ServerErrorsCarryTheServersMessage)
{
    std::unique_ptr<POAvaticaProtobufClient> client = Connect();
    struct Case
    {
        const char* sql;
        const char* messagePart;
        const char* sqlState;
    };
    // The state is null where the test leaves it open and checks only the message.
    const Case kCases[] = {
        {"INSERT INTO NO_SUCH_TABLE_V2 VALUES (1, 'a')", "does not accept INSERT", "42000"},
        {"UPDATE NO_SUCH_TABLE_V2 SET NAME = 'a'", "does not accept UPDATE", "42000"},
        {"SELECT * FROM NO_SUCH_TABLE_V2", "NO_SUCH_TABLE_V2", nullptr},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.sql);
        std::unique_ptr<IExecutionContext> context(client->CreateExecutionContext());
        try
        {
            // The error has to come from Prepare already; a statement that gets past it counts as
            // a failure. ADD_FAILURE records this without throwing, so the handler below does not
            // swallow it.
            std::unique_ptr<Varav::DSI::IResult>(client->Prepare(c.sql, *context));
            ADD_FAILURE() << "prepared";
        }
        catch (const ErrorException& e)
        {
            // The key names the kind of error, while the server's own words travel in the
            // parameters. That is why the text is looked for in ParamsOf and not in the key.
            EXPECT_EQ("POAvaticaAPIErr", e.GetMessageKeyOrText().GetAsUTF8());
            EXPECT_NE(std::string::npos, ParamsOf(e).find(c.messagePart)) << ParamsOf(e);
            if (nullptr != c.sqlState)
            {
                EXPECT_EQ(c.sqlState, ClientOutcomeText::State(e));
            }
        }
    }
}

TEST_F(ProtobufClientTest, NativeSqlAndQualifiersReachTheServerAsRewritten)
{
    std::unique_ptr<POAvaticaProtobufClient> client = Connect();
    const std::string table = OwnTable("NATIVE");
    Query(*client, "CREATE TABLE " + table + " (ID INTEGER PRIMARY KEY, NAME VARCHAR(40))");
    // The server refuses INSERT, as the test above shows, so the row can only arrive if the
    // statement was rewritten. The qualifier must go from the table name but stay inside the
    // string literal.
    Query(*client, POSqlRewriter::StripCatalogQualifier(POSqlRewriter::ToNativeSql(
                       "insert into VIDOVEV#." + table + " values (1, 'VIDOVEV#.x');")));
    // Uses the quoted form of the qualifier, and the query after it the lower-case one. The
    // expected name still carries VIDOVEV#., so stripping the literals in both statements alike
    // would not go unnoticed.
    EXPECT_EQ((Rows{{"1", "VIDOVEV#.x"}}),
              Query(*client, POSqlRewriter::StripCatalogQualifier("SELECT ID, NAME FROM \"VIDOVEV#\"." +
                                                                  table + " WHERE NAME = 'VIDOVEV#.x'")));
    EXPECT_EQ((Rows{{"1"}}),
              Query(*client, POSqlRewriter::StripCatalogQualifier("SELECT ID FROM vidovev#." + table)));
    Query(*client, "DROP TABLE " + table);
}

TEST_F(ProtobufClientTest, ConnectionSyncEveryIntervalAndAtOnceClose)
{
    m_settings.m_connectionSyncInterval = 2;
    POClientFactory factory(m_settings, m_log);
    // With a sync interval set, the factory returns the client wrapped in the one that runs the
    // sync thread. The two casts below are unchecked and depend on that.
    std::unique_ptr<IPOClient> client(factory.CreateClient());
    POAvaticaConnectionSyncClient& wrapper = static_cast<POAvaticaConnectionSyncClient&>(*client);
    // Read before the close and kept as a copy, since it is needed afterwards to find the requests
    // in the log.
    const std::string id = static_cast<POAvaticaProtobufClient&>(wrapper.GetClient()).GetConnectionId();
    // 5.3 seconds lies between two syncs: they are due at about 0, 2 and 4 seconds, the next at 6.
    // The distance to both sides keeps a slow machine from shifting the count much.
    std::this_thread::sleep_for(std::chrono::milliseconds(5300));
    const auto start = std::chrono::steady_clock::now();
    client->CloseConnection();
    // The close must wake the waiting thread and not sit out a whole interval.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    size_t syncs = 0;
    for (const std::string& line : TestPeers::RequestLog("DIALECT_PROTOBUF"))
    {
        if ((std::string::npos != line.find(id)) &&
            (std::string::npos != line.find("\"kind\":\"connectionSync\"")))
        {
            ++syncs;
        }
    }
    // One at connect, then one about every 2 seconds.
    EXPECT_GE(syncs, 3u);
    // One more than the three expected is accepted, for a sync that falls near the close.
    EXPECT_LE(syncs, 4u);
}

// Adds a proxy between client and server whose mode decides how answers are disturbed. Through has
// to run before Connect, because it only redirects the port in the settings; after that the mode
// can be switched while a client is connected.
class ProtobufClientFaultTest : public ProtobufClientTest
{
protected:
    void Through(const std::string& in_mode)
    {
        FaultProxy::Options options;
        options.mode = in_mode;
        const std::string url =
            m_proxy.Start(m_directory.Path(), TestPeers::Url("DIALECT_PROTOBUF"), options);
        m_settings.m_port = PortOf(url);
    }

    // Declared before the proxy and so destroyed after it: the directory is still there while the
    // proxy shuts down.
    TemporaryDirectory m_directory;
    FaultProxy m_proxy;
};

TEST_F(ProtobufClientFaultTest, ConnectFaults)
{
    struct Case
    {
        const char* mode;
        const char* sqlState;
    };
    const Case kCases[] = {
        // The client itself reports the refusal as a lost link; the connection above it turns
        // that into 08001 at connect. An answer to open that is none fails the connect itself.
        {"refuse", "08S01"},  {"status:500", "HY000"}, {"status:502", "HY000"}, {"status:503", "HY000"},
        {"garbage", "08001"}, {"truncate", "08001"},   {"body:", "08001"},      {"status:401", "28000"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mode);
        // Each case starts a proxy of its own with the fault active from the first request,
        // instead of using the one of the fixture. The directory again comes first so that it
        // outlives the proxy.
        TemporaryDirectory directory;
        FaultProxy proxy;
        FaultProxy::Options options;
        options.mode = c.mode;
        m_settings.m_port =
            PortOf(proxy.Start(directory.Path(), TestPeers::Url("DIALECT_PROTOBUF"), options));
        try
        {
            Connect();
            ADD_FAILURE() << "connected";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(c.sqlState, ClientOutcomeText::State(e)) << e.GetMessageKeyOrText().GetAsUTF8() << " " << ParamsOf(e);
        }
    }
}

TEST_F(ProtobufClientFaultTest, FetchFaultsReachTheReader)
{
    struct Case
    {
        const char* mode;
        const char* sqlState; // 08S01: the server is out of reach; HY000: its answer was broken
    };
    // The "when" part limits the fault to fetch requests, so prepare and execute pass and the
    // error can only arise while rows are being read.
    const Case kCases[] = {{"cut:20 when=FetchRequest", "08S01"},
                           {"status:500 when=FetchRequest", "HY000"},
                           {"garbage when=FetchRequest", "HY000"},
                           {"close when=FetchRequest", "08S01"}};
    Through("forward");
    for (const Case& c : kCases)
    {
        // With the double buffer the fetch may fail away from the reading call; the same state
        // must still reach the caller as an exception.
        for (bool doubleBuffer : {false, true})
        {
            SCOPED_TRACE(std::string(c.mode) + (doubleBuffer ? " buffered" : ""));
            m_proxy.SetMode("forward");
            // TEXTS has at least four rows, so frames of 2 force the client to fetch more than
            // once for the whole table.
            m_settings.m_rowsFetchPerBlock = 2;
            m_settings.m_enableDoubleBuffer = doubleBuffer;
            std::unique_ptr<POAvaticaProtobufClient> client = Connect();
            // Switched only now, so that the connection is made undisturbed.
            m_proxy.SetMode(c.mode);
            try
            {
                Rows rows = Query(*client, "SELECT ID FROM TEXTS ORDER BY ID");
                // Coming here would mean that a cut-off result was taken for a complete one.
                ADD_FAILURE() << "read " << rows.size() << " rows";
            }
            catch (const ErrorException& e)
            {
                EXPECT_EQ(c.sqlState, ClientOutcomeText::State(e));
            }
            // The client is destroyed at the end of this pass, after this line, so whatever it
            // still sends then meets a proxy that forwards again.
            m_proxy.SetMode("forward");
        }
    }
}

// One client goes through all the faults, with a new context for each. A failed prepare must end
// in an ErrorException and leave the connection usable.
TEST_F(ProtobufClientFaultTest, PrepareFaults)
{
    Through("forward");
    std::unique_ptr<POAvaticaProtobufClient> client = Connect();
    const char* const kModes[] = {"truncate when=PrepareRequest", "garbage when=PrepareRequest",
                                  "body: when=PrepareRequest", "status:503 when=PrepareRequest"};
    for (const char* mode : kModes)
    {
        SCOPED_TRACE(mode);
        m_proxy.SetMode(mode);
        std::unique_ptr<IExecutionContext> context(client->CreateExecutionContext());
        // The unique_ptr frees the result should Prepare return one after all.
        EXPECT_THROW(std::unique_ptr<Varav::DSI::IResult>(client->Prepare("SELECT 1 FROM NUMBERS", *context)),
                     ErrorException);
    }
    m_proxy.SetMode("forward");
    // The same client, not a new one, must answer correctly once the faults are over.
    EXPECT_EQ((Rows{{"7"}}), Query(*client, "SELECT TINY_V FROM NUMBERS WHERE ID = 1"));
}

} // namespace
