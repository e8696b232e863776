// The JSON clients against real servers: the Vidovev-dialect server in JSON (current Avatica)
// and the Calcite 1.3 Avatica server, each over the typed data; the client factory choosing
// between them and the protobuf server.
#include "../../DSI/TestSettings.h"
#include "../../Vidovev/CollectingLogger.h"
#include "Client/ClientOutcomeText.h"
#include "Common/FaultProxy.h"
#include "Common/TemporaryDirectory.h"
#include "Common/TestPeers.h"

#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IResult.h"
#include "DSI/IDataEngine.h"
#include "DSI/IStatement.h"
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
#include "Vidovev/Core/ZORarezidive.h"
#include "Vidovev/IExecutionContext.h"
#include "Vidovev/POAvatica13JSONClient.h"
#include "Vidovev/POAvatica15JSONClient.h"
#include "Vidovev/POAvaticaConnectionSyncClient.h"
#include "Vidovev/POAvaticaJSONResultSet.h"
#include "Vidovev/POAvaticaJSONRowCountResult.h"
#include "Vidovev/POAvaticaProtobufClient.h"
#include "Vidovev/POClientFactory.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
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

// Runs the JSON clients, and the factory that chooses a client, against live servers and compares
// what comes back as text. Most tests are parameterised by server name: the fixture turns the name
// into a port, Connect builds the matching client, and Query takes a statement through context,
// prepare and execute to rows of strings. The client works on the fixture's settings themselves,
// so a test can change a limit on a connected client and read back what the client recorded. The
// fault tests route the same calls through a FaultProxy and switch its mode between steps, so the
// order of mode changes and calls decides which request is hit. The last tests cover what is
// particular to the 1.3 server, the background connection sync and the factory's fallback from one
// protocol to the next.
typedef std::vector<std::vector<std::string>> Rows;

// Takes the text between the last colon and the next slash, or up to the end if there is no slash.
// An empty URL gives an empty port.
std::string PortOf(const std::string& in_url)
{
    const size_t colon = in_url.rfind(':');
    return in_url.substr(colon + 1, in_url.find('/', colon) - colon - 1);
}

std::string ReadFile(const std::string& in_path)
{
    std::ifstream in(in_path);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration. A file that cannot be opened gives an empty string.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Trailing newlines and blanks would otherwise end up in the URL; spaces and newlines inside
    // the text stay.
    while (!text.empty() && (('\n' == text.back()) || (' ' == text.back())))
    {
        text.pop_back();
    }
    return text;
}

// The Calcite 1.3 server that the fixture started.
std::string Calcite13Directory()
{
    // The macro is a path fixed at build time. The directory holds the server's "url" file and its
    // "requests.log".
    return std::string(VARAV_E2E_SERVERS_DIR) + "/calcite13";
}

// The 1.3 server is not looked up through TestPeers, so its address is read from its own
// directory; other names go to TestPeers.
std::string UrlOf(const std::string& in_server)
{
    return ("CALCITE13" == in_server) ? ReadFile(Calcite13Directory() + "/url") : TestPeers::Url(in_server);
}

// One statement parameter that owns its type description and its data. The object must live until
// the statement has run, because Parameter hands out a bare pointer to the data.
struct Value
{
    explicit Value(int16_t in_sqlType)
        : metadata(
              Varav::Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType)),
          data(Varav::Support::SqlDataFactory::GetInstance().CreateNewSqlData(metadata.Get()))
    {
        // Starts as not null, so a test only has to fill in the content.
        data->SetNull(false);
    }
    Value& Bytes(const std::string& in_bytes)
    {
        data->SetLength(static_cast<uint32_t>(in_bytes.size()));
        // Skips the copy for an empty value, which leaves a value of length zero and not a null.
        if (!in_bytes.empty())
        {
            memcpy(data->GetBuffer(), in_bytes.data(), in_bytes.size());
        }
        return *this;
    }
    // T must be the C type that the buffer holds for the SQL type, as with double for SQL_FLOAT or
    // uint8_t for SQL_BIT; nothing checks it.
    template <class T> Value& Set(const T& in_value)
    {
        *static_cast<T*>(data->GetBuffer()) = in_value;
        return *this;
    }
    POParameterValue Parameter() { return POParameterValue{metadata->GetSqlType(), data.Get()}; }
    // Must stay declared before data: members are initialised in declaration order, and data is
    // created from metadata.
    AutoPtr<Varav::Support::SqlTypeMetadata> metadata;
    AutoPtr<SqlData> data;
};

// Runs each test against both JSON servers.
class JsonClientTest : public ::testing::TestWithParam<std::string>
{
protected:
    // The test parameter is the server's name; only the port differs between the two servers.
    JsonClientTest() : m_log(Varav::Support::LOG_WARNING)
    {
        m_settings.m_host = "127.0.0.1";
        m_settings.m_port = PortOf(UrlOf(GetParam()));
    }

    bool Is13() const { return "CALCITE13" == GetParam(); }

    // The client refers to m_settings and takes no copy, so frame size and time-outs are set
    // there, most of them before this call. The fixture must therefore outlive the client.
    std::unique_ptr<POAvaticaJSONClient> Connect()
    {
        std::unique_ptr<POAvaticaJSONClient> client;
        if (Is13())
        {
            client.reset(new POAvatica13JSONClient(m_settings, m_log));
        }
        else
        {
            client.reset(new POAvatica15JSONClient(m_settings, m_log));
        }
        client->Connect();
        return client;
    }

    // Reads a whole result into text, one vector for each row. A statement without a result set
    // gives the single row {"count", n}, so row counts and data can be compared in the same way.
    Rows Query(POAvaticaJSONClient& in_client, const std::string& in_sql,
               std::vector<POParameterValue> in_values = {})
    {
        std::unique_ptr<IExecutionContext> context(in_client.CreateExecutionContext());
        // The result of Prepare is deleted at once; the context carries the prepared statement on
        // to Execute.
        std::unique_ptr<Varav::DSI::IResult>(in_client.Prepare(in_sql, *context));
        // Declared after the context, so the result is destroyed before the context it was made
        // from.
        std::unique_ptr<Varav::DSI::IResult> result(in_client.Execute(*context, 1, in_values));
        Rows rows;
        // The type check is what makes the unchecked cast to POAvaticaJSONRowCountResult valid.
        if (Varav::DSI::DSI_ROW_COUNT == result->GetResultType())
        {
            rows.push_back(
                {"count",
                 std::to_string(static_cast<POAvaticaJSONRowCountResult&>(*result).GetRowCount64())});
            return rows;
        }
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

    // For example "V4J_BIN_13_4711" for process 4711. The server tag separates the two runs of a
    // parameterised test, and the process id separates test runs in parallel.
    std::string OwnTable(const std::string& in_stem) const
    {
        return "V4J_" + in_stem + (Is13() ? "_13_" : "_15_") + std::to_string(getpid());
    }

    VidovevSettings m_settings;
    VaravTest::CollectingLogger m_log;
};

TEST_P(JsonClientTest, EveryColumnTypeOfTheTypedData)
{
    std::unique_ptr<POAvaticaJSONClient> client = Connect();
    struct Case
    {
        const char* sql;
        Rows expected;
    };
    // The rows cover ordinary values, the limits of each type and a row of nulls. CHAR_V comes
    // back padded to eight characters, so "abc" has five blanks and "Grüße" three, counted in
    // characters and not bytes. A timestamp without a fraction shows none, and an empty VARBINARY
    // is "" where a null is "NULL".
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
        // Columns the server reports with unsigned types.
        {"SELECT UINT_V, ULONG_V, UTINY_V, USMALL_V, UDATE_V FROM UNSIGNEDS WHERE ID IN (1, 2, 4) ORDER BY ID",
         {{"70000", "5000000000", "7", "300", "2024-02-29"},
          {"2147483647", "9223372036854775807", "127", "32767", "9999-12-31"},
          {"NULL", "NULL", "NULL", "NULL", "NULL"}}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(c.expected, Query(*client, c.sql));
    }
}

// Lengths 1, 2, 3, 4 and 0 leave the remainders 1, 2, 0, 1 and 0, which exercises an encoding that
// works in groups of three bytes at each kind of ending. The empty value must come back as empty
// and not as null.
TEST_P(JsonClientTest, BinaryOfEveryLengthModuloThree)
{
    std::unique_ptr<POAvaticaJSONClient> client = Connect();
    const std::string table = OwnTable("BIN");
    Query(*client, "CREATE TABLE " + table + " (ID INTEGER PRIMARY KEY, B VARBINARY(20))");
    Query(*client, "UPSERT INTO " + table +
                       " VALUES (1, X'01'), (2, X'0102'), (3, X'010203'), (4, X'01020304'), (5, X'')");
    EXPECT_EQ((Rows{{"01"}, {"0102"}, {"010203"}, {"01020304"}, {""}}),
              Query(*client, "SELECT B FROM " + table + " ORDER BY ID"));
    Query(*client, "DROP TABLE " + table);
}

TEST_P(JsonClientTest, RowCountsAndParametersOfEveryKind)
{
    std::unique_ptr<POAvaticaJSONClient> client = Connect();
    const std::string table = OwnTable("PARAMS");
    // A CREATE TABLE is answered with a count of 0 and not with a result set.
    EXPECT_EQ((Rows{{"count", "0"}}),
              Query(*client, "CREATE TABLE " + table +
                                 " (ID INTEGER PRIMARY KEY, D DECIMAL(30,10), F DOUBLE, T VARCHAR(100), "
                                 "B VARBINARY(20), BIG BIGINT, FLAG BOOLEAN)"));
    Value id(SQL_INTEGER);
    id.Set<int32_t>(1);
    Value decimal(SQL_DECIMAL);
    // Twenty digits before the point and ten after fill DECIMAL(30,10) completely. A detour
    // through a double would keep only about 17 of them, so any such loss shows.
    static_cast<Varav::Support::ZOVExactNumericType*>(decimal.data->GetBuffer())
        ->Set("12345678901234567890.1234567891", true);
    Value floating(SQL_FLOAT);
    floating.Set<double>(0.1);
    Value text(SQL_VARCHAR);
    text.Bytes("Grüße ½ € ≠ ¥");
    Value binary(SQL_VARBINARY);
    // The length is given explicitly because the first byte is zero; without it the string would
    // end there and be empty.
    binary.Bytes(std::string("\x00\xff\x10\x20", 4));
    Value big(SQL_BIGINT);
    // Beyond the 32-bit range, so a value cut to 32 bits would not compare equal.
    big.Set<int64_t>(-9000000000LL);
    Value flag(SQL_BIT);
    flag.Set<uint8_t>(1);
    const Rows inserted = Query(*client, "UPSERT INTO " + table + " VALUES (?, ?, ?, ?, ?, ?, ?)",
                                {id.Parameter(), decimal.Parameter(), floating.Parameter(), text.Parameter(),
                                 binary.Parameter(), big.Parameter(), flag.Parameter()});
    // A 1.3 server runs a parameterised UPSERT as a fetch, whose answer has no count.
    EXPECT_EQ((Rows{{"count", Is13() ? "-1" : "1"}}), inserted);
    const Rows stored = Query(*client, "SELECT ID, D, F, T, B, BIG, FLAG FROM " + table);
    // Ends the test if the row is missing, since stored[0] is read below.
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ("1", stored[0][0]);
    // Sent as exact text; stored exactly, and read back exactly from the answer's number.
    const Rows exact = Query(*client, "SELECT CAST(D AS VARCHAR(40)) FROM " + table);
    EXPECT_EQ((Rows{{"12345678901234567890.1234567891"}}), exact);
    EXPECT_EQ("12345678901234567890.1234567891", stored[0][1]);
    // Seventeen significant digits, enough to identify a double uniquely; 0.1 has no exact binary
    // form, so its nearest double prints like this.
    EXPECT_EQ("0.10000000000000001", stored[0][2]);
    EXPECT_EQ("Grüße ½ € ≠ ¥", stored[0][3]);
    EXPECT_EQ("00ff1020", stored[0][4]);
    EXPECT_EQ("-9000000000", stored[0][5]);
    EXPECT_EQ("1", stored[0][6]);
    // The leading comment must not hide that this is a DELETE. It has no parameters, and here a
    // count of 1 is expected from both servers.
    EXPECT_EQ((Rows{{"count", "1"}}), Query(*client, "/* c */ DELETE FROM " + table + " WHERE ID = 1"));
    Query(*client, "DROP TABLE " + table);
}

TEST_P(JsonClientTest, SmallFramesWithAndWithoutTheFetchThread)
{
    std::unique_ptr<POAvaticaJSONClient> setup = Connect();
    const std::string table = OwnTable("FRAMES");
    Query(*setup, "CREATE TABLE " + table + " (ID INTEGER PRIMARY KEY)");
    std::string values;
    Rows expected;
    // Builds "(1), (2), ..., (40)" and the matching rows together, so the two cannot differ.
    for (int i = 1; i <= 40; ++i)
    {
        values += (values.empty() ? "(" : ", (") + std::to_string(i) + ")";
        expected.push_back({std::to_string(i)});
    }
    Query(*setup, "UPSERT INTO " + table + " VALUES " + values);
    for (bool doubleBuffer : {false, true})
    {
        SCOPED_TRACE(doubleBuffer);
        // With three rows to a frame, 40 rows take thirteen full frames and a last one with a
        // single row, so both the change between frames and a partly filled end are covered.
        m_settings.m_rowsFetchPerBlock = 3;
        m_settings.m_enableDoubleBuffer = doubleBuffer;
        // A new client for each round, connected after the settings were changed.
        std::unique_ptr<POAvaticaJSONClient> client = Connect();
        // The ORDER BY makes the comparison strict: a frame that is lost, repeated or out of order
        // changes the list.
        EXPECT_EQ(expected, Query(*client, "SELECT ID FROM " + table + " ORDER BY ID"));
    }
    Query(*setup, "DROP TABLE " + table);
}

TEST_P(JsonClientTest, CatalogRequests)
{
    std::unique_ptr<POAvaticaJSONClient> client = Connect();
    POCatalogRestrictions restrictions;
    restrictions.m_table = "NUMBERS";
    std::unique_ptr<POAvaticaJSONResultSet> tables(client->RequestTables(restrictions));
    // The table restriction stays in place, so the columns request is narrowed to DEC_V of
    // NUMBERS. It is set only now because the tables request above must not carry it.
    restrictions.m_column = "DEC_V";
    std::unique_ptr<POAvaticaJSONResultSet> columns(client->RequestColumns(restrictions));
    std::unique_ptr<POAvaticaJSONResultSet> schemas(client->RequestSchemas());
    // Indexes count from zero, so TABLE_NAME is the third column and COLUMN_NAME the fourth, as in
    // the ODBC catalog results.
    EXPECT_EQ(2u, tables->GetColumnIndex("TABLE_NAME"));
    EXPECT_EQ(3u, columns->GetColumnIndex("COLUMN_NAME"));
    ASSERT_TRUE(tables->Move(Varav::DSI::DSI_DIR_NEXT, 0));
    EXPECT_EQ("NUMBERS", ClientOutcomeText::Cell(*tables, tables->GetColumnIndex("TABLE_NAME")));
    ASSERT_TRUE(columns->Move(Varav::DSI::DSI_DIR_NEXT, 0));
    EXPECT_EQ("DEC_V", ClientOutcomeText::Cell(*columns, columns->GetColumnIndex("COLUMN_NAME")));
    // The restriction names one column of one table, so a second row would mean that it was not
    // applied.
    EXPECT_FALSE(columns->Move(Varav::DSI::DSI_DIR_NEXT, 0));
    EXPECT_TRUE(schemas->Move(Varav::DSI::DSI_DIR_NEXT, 0));
}

// Every row of a catalog function through a connection to the server, each cell as
// "<column>=<text>".
Rows CatalogRows(const std::string& in_url, Varav::DSI::DSIMetadataTableID in_kind,
                 const std::vector<Varav::Support::Variant>& in_arguments, Varav::Support::ILogger& in_log)
{
    // Only host and port are given, so the connection itself has to find out which protocol the
    // server speaks.
    Varav::DSI::DSIConnSettingsMap keys;
    keys[Varav::Support::varav_wstring("Host")] = Varav::Support::Variant("127.0.0.1");
    keys[Varav::Support::varav_wstring("Port")] = Varav::Support::Variant(PortOf(in_url).c_str());
    ZORarezidive connection(nullptr, &in_log);
    connection.Connect(keys);
    Rows rows;
    {
        // The inner block releases result, engine and statement, in that order, before the
        // connection is closed below.
        AutoPtr<Varav::DSI::IStatement> statement = connection.CreateStatement();
        AutoPtr<Varav::DSI::IDataEngine> engine = statement->CreateDataEngine();
        AutoPtr<Varav::DSI::IResult> result(
            engine->MakeNewMetadataResult(in_kind, in_arguments, Varav::Support::varav_wstring("\\"),
                                          Varav::Support::varav_wstring("\""), false));
        Varav::DSI::IColumns* columns = result->GetSelectColumns();
        while (result->Move(Varav::DSI::DSI_DIR_NEXT, 0))
        {
            std::vector<std::string> row;
            for (uint16_t i = 0; i < columns->GetColumnCount(); ++i)
            {
                Varav::Support::varav_wstring name;
                columns->GetColumn(i)->GetName(name);
                // The column's name is part of the cell, so a renamed or moved column fails the
                // comparison even when the values agree.
                row.push_back(name.GetAsUTF8() + "=" + ClientOutcomeText::Cell(*result, i));
            }
            rows.push_back(row);
        }
    }
    connection.Disconnect();
    return rows;
}

TEST_P(JsonClientTest, CatalogFunctionsAnswerAsOverProtocolBuffers)
{
    // The same rows, cell for cell, as the same catalog function gives over protocol buffers:
    // tables in both request shapes, columns with their Vidovev and unsigned types, schemas.
    Varav::Tests::ScopedTestSettings testSettings;
    using Varav::Support::Variant;
    // hasRows guards the comparison: two empty answers would be equal and prove nothing.
    struct Case
    {
        const char* what;
        Varav::DSI::DSIMetadataTableID kind;
        std::vector<Variant> arguments;
        bool hasRows;
    };
    // An empty Variant leaves that argument unrestricted; table and type are the third and fourth
    // arguments. The type is given once in quotes and once without. NUMBERS is a table, so asking
    // for it as a VIEW must find nothing.
    const Case kCases[] = {
        {"a table", Varav::DSI::TABLES_METADATA, {Variant(), Variant(), Variant("NUMBERS"), Variant()}, true},
        {"a table of a type",
         Varav::DSI::TABLES_METADATA,
         {Variant(), Variant(), Variant("UNSIGNEDS"), Variant("'TABLE'")},
         true},
        {"no view",
         Varav::DSI::TABLES_METADATA,
         {Variant(), Variant(), Variant("NUMBERS"), Variant("VIEW")},
         false},
        {"unsigned columns",
         Varav::DSI::COLUMNS_METADATA,
         {Variant(), Variant(), Variant("UNSIGNEDS"), Variant("%")},
         true},
        {"a decimal column",
         Varav::DSI::COLUMNS_METADATA,
         {Variant(), Variant(), Variant("NUMBERS"), Variant("DEC_V")},
         true},
        {"schemas", Varav::DSI::SCHEMA_ONLY_METADATA, {Variant("%")}, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        // The expected rows are fetched from the protobuf server for each case and not written
        // down here, so the two protocols are compared with each other directly.
        const Rows expected = CatalogRows(TestPeers::Url("DIALECT_PROTOBUF"), c.kind, c.arguments, m_log);
        EXPECT_EQ(c.hasRows, !expected.empty());
        EXPECT_EQ(expected, CatalogRows(UrlOf(GetParam()), c.kind, c.arguments, m_log));
    }
}

TEST_P(JsonClientTest, ServerErrorsCarryTheServersMessage)
{
    std::unique_ptr<POAvaticaJSONClient> client = Connect();
    std::unique_ptr<IExecutionContext> context(client->CreateExecutionContext());
    try
    {
        // The statement is well formed and only the column is unknown, so the refusal has to come
        // from the server.
        std::unique_ptr<Varav::DSI::IResult>(client->Prepare("SELECT NO_SUCH_COLUMN FROM NUMBERS", *context));
        FAIL() << "prepared";
    }
    catch (const ErrorException& e)
    {
        // The parameters are joined before the search, so the test does not depend on which of
        // them carries the server's text.
        std::string params;
        for (const auto& param : e.GetMessageParams())
        {
            params += param.GetAsUTF8();
        }
        EXPECT_NE(std::string::npos, params.find("NO_SUCH_COLUMN")) << params;
    }
}

// Faults between the client and a JSON server, through a fault proxy of the test's own.
class JsonClientFaultTest : public JsonClientTest
{
protected:
    // Starts the proxy in front of the server under test and points the settings at it. Call it
    // before Connect; clients connected earlier keep their direct route. Later changes of fault go
    // through SetMode, which keeps the port.
    void Through(const std::string& in_mode)
    {
        FaultProxy::Options options;
        options.mode = in_mode;
        m_settings.m_port = PortOf(m_proxy.Start(m_directory.Path(), UrlOf(GetParam()), options));
    }

    // Declared before the proxy that is started with its path, so it is destroyed after the proxy.
    TemporaryDirectory m_directory;
    FaultProxy m_proxy;
};

TEST_P(JsonClientFaultTest, BrokenAnswersToAFetchReachTheReader)
{
    // The first frame comes with the answer to the query; the faults hit the fetches after it.
    const char* const kModes[] = {
        "truncate when=\"fetch\",\"connectionId\"",
        "garbage when=\"fetch\",\"connectionId\"",
        "status:500 when=\"fetch\",\"connectionId\"",
        "status:502 when=\"fetch\",\"connectionId\"",
        "cut:20 when=\"fetch\",\"connectionId\"",
        "close when=\"fetch\",\"connectionId\"",
        "body:%7B%22response%22%3A%22prepare%22%7D when=\"fetch\",\"connectionId\"",
        "body:%7B%22response%22%3A%22fetch%22%7D when=\"fetch\",\"connectionId\"",
        "body:%3Chtml%3E%3Ctitle%3EError%3C%2Ftitle%3E%3C%2Fhtml%3E when=\"fetch\",\"connectionId\"",
    };
    // Starts without a fault so that the table can be created and filled through the same proxy.
    Through("forward");
    std::unique_ptr<POAvaticaJSONClient> setup = Connect();
    const std::string table = OwnTable("FAULTS");
    Query(*setup, "CREATE TABLE " + table + " (ID INTEGER PRIMARY KEY)");
    Query(*setup, "UPSERT INTO " + table + " VALUES (1), (2), (3), (4), (5), (6), (7)");
    for (const char* mode : kModes)
    {
        for (bool doubleBuffer : {false, true})
        {
            SCOPED_TRACE(std::string(mode) + (doubleBuffer ? " buffered" : ""));
            m_proxy.SetMode("forward");
            // Seven rows in frames of two need further fetches after the first frame, and those
            // are what the modes match.
            m_settings.m_rowsFetchPerBlock = 2;
            m_settings.m_enableDoubleBuffer = doubleBuffer;
            std::unique_ptr<POAvaticaJSONClient> client = Connect();
            std::unique_ptr<IExecutionContext> context(client->CreateExecutionContext());
            std::unique_ptr<Varav::DSI::IResult>(
                client->Prepare("SELECT ID FROM " + table + " ORDER BY ID", *context));
            // Runs while the proxy still forwards, so the first frame arrives whole; the fault is
            // switched on only afterwards.
            std::unique_ptr<Varav::DSI::IResult> result(client->Execute(*context, 1, {}));
            m_proxy.SetMode(mode);
            size_t rows = 0;
            try
            {
                while (result->Move(Varav::DSI::DSI_DIR_NEXT, 0))
                {
                    ++rows;
                }
                // An answer of another kind, or a frame that never says it is done, ends the rows.
                EXPECT_LT(rows, 7u);
            }
            catch (const ErrorException& e)
            {
                // An answer cut or a connection closed means the server is out of reach;
                // any answer that came whole is the server's, however broken.
                const bool isLost = (0 == strncmp(mode, "cut:", 4)) || (0 == strncmp(mode, "close ", 6));
                // Of the nine modes, "cut:" and "close" expect 08S01 when they end in an error,
                // and the other seven expect HY000. The blank in "close " is the sixth character
                // compared.
                EXPECT_EQ(isLost ? "08S01" : "HY000", ClientOutcomeText::State(e));
            }
            // Forwarding again before result and context are released, so that requests sent on
            // release meet no fault.
            m_proxy.SetMode("forward");
            result.reset();
            context.reset();
        }
    }
    // The table can only be dropped once the proxy passes requests again; setup goes through it
    // too.
    m_proxy.SetMode("forward");
    Query(*setup, "DROP TABLE " + table);
}

TEST_P(JsonClientFaultTest, TimeLimitsAndCancel)
{
    // Hangs all requests, so the first one sent by Connect already runs into the login limit.
    Through("hang");
    m_settings.m_loginTimeout = 2;
    auto start = std::chrono::steady_clock::now();
    try
    {
        Connect();
        // Records the failure without leaving the test, so the time check and the later cases
        // still run.
        ADD_FAILURE() << "connected";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("HYT00", ClientOutcomeText::State(e)) << e.GetMessageKeyOrText().GetAsUTF8();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // Takes the login limit away again before the client for the remaining cases connects.
    m_settings.m_loginTimeout = 0;
    m_proxy.SetMode("forward");
    // One row to a frame, so each row after the first needs a fetch of its own and the later-fetch
    // case has something to hang.
    m_settings.m_rowsFetchPerBlock = 1;
    std::unique_ptr<POAvaticaJSONClient> client = Connect();
    // A 1.3 server runs a SELECT as a fetch; later frames come by fetch on both.
    const std::string execute = Is13() ? "hang when=\"fetch\",\"connectionId\"" : "hang when=\"execute\"";
    const std::string fetch = "hang when=\"fetch\",\"connectionId\"";
    // Limits are in seconds, and 0 stands for none. onLaterFetch delays the fault until the first
    // frame has arrived, which tests that the query's limit also holds while rows are being read.
    struct Case
    {
        const char* what;
        std::string mode;
        uint32_t connectionTimeout;
        uint32_t queryTimeout;
        bool onLaterFetch;
        bool cancel;
        const char* sqlState;
    };
    const Case kCases[] = {
        // The transport's own limit on a connected connection: the server is out of reach.
        {"connection time-out on prepare", "hang when=\"prepare\"", 2, 0, false, false, "08S01"},
        {"connection time-out on execute", execute, 2, 0, false, false, "08S01"},
        {"query time-out on execute", execute, 0, 2, false, false, "HYT00"},
        {"query time-out wins over the connection's", execute, 30, 2, false, false, "HYT00"},
        {"query time-out on a later fetch", fetch, 0, 2, true, false, "HYT00"},
        {"cancel from another thread", execute, 0, 0, false, true, "HY008"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        m_proxy.SetMode("forward");
        // Takes effect on the client that is already connected, because it reads these same
        // settings.
        m_settings.m_connectionTimeout = c.connectionTimeout;
        std::unique_ptr<IExecutionContext> context(client->CreateExecutionContext());
        context->SetQueryTimeout(c.queryTimeout);
        std::unique_ptr<Varav::DSI::IResult> result;
        // Set before Prepare for most cases. The later-fetch case must not have it yet: on the 1.3
        // server the execute is itself a fetch and would hang too early.
        if (!c.onLaterFetch)
        {
            m_proxy.SetMode(c.mode);
        }
        start = std::chrono::steady_clock::now();
        // Interrupts from a second thread while this one is blocked in the request. It sleeps 1.5
        // seconds so that the wait has begun, and does nothing in the cases without cancel.
        std::thread canceller(
            [&]()
            {
                if (c.cancel)
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                    client->InterruptResponse();
                }
            });
        std::string outcome = "ok";
        try
        {
            std::unique_ptr<Varav::DSI::IResult>(
                client->Prepare("SELECT ID FROM NUMBERS ORDER BY ID", *context));
            result.reset(client->Execute(*context, 1, {}));
            if (c.onLaterFetch)
            {
                // The first frame is already here, so the next fetch, made inside Move, is the one
                // that hangs.
                m_proxy.SetMode(c.mode);
            }
            // Reads and discards the rows; for the later-fetch case this loop is where the
            // time-out is thrown.
            while (result->Move(Varav::DSI::DSI_DIR_NEXT, 0))
            {
            }
        }
        catch (const ErrorException& e)
        {
            outcome = ClientOutcomeText::State(e);
        }
        // The lambda refers to c and client, so it must have finished before the case ends.
        canceller.join();
        EXPECT_EQ(c.sqlState, outcome);
        // Also shows that the 2 seconds of the query were used where the connection allowed 30.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
        m_proxy.SetMode("forward");
        // The result goes before the context, and both only after the proxy forwards again.
        result.reset();
        context.reset();
    }
    // The connection goes on after every one of them.
    m_settings.m_connectionTimeout = 0;
    // One client served all the cases, so rows here show that neither a time-out nor a cancel left
    // it unusable.
    EXPECT_FALSE(Query(*client, "SELECT ID FROM NUMBERS").empty());
}

TEST_P(JsonClientFaultTest, ConnectFaults)
{
    struct Case
    {
        const char* mode;
        const char* sqlState;
    };
    // An answer to openConnection that is none fails the connect with 08001; an older server,
    // which opens no connection, finds it at its first request.
    const char* const unusable = Is13() ? "HY000" : "08001";
    // A status of 500, 401 or 403 gives the same SQLSTATE on both servers. Only the answers that
    // cannot be read differ, which is why they share the variable above.
    const Case kCases[] = {
        {"status:500", "HY000"}, {"garbage", unusable},   {"truncate", unusable},
        {"body:", unusable},     {"status:401", "28000"}, {"status:403", "28000"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mode);
        TemporaryDirectory directory;
        // Each case has a proxy of its own with the fault in place from the start, so the very
        // first request meets it.
        FaultProxy proxy;
        FaultProxy::Options options;
        options.mode = c.mode;
        m_settings.m_port = PortOf(proxy.Start(directory.Path(), UrlOf(GetParam()), options));
        try
        {
            Connect();
            ADD_FAILURE() << "connected";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(c.sqlState, ClientOutcomeText::State(e)) << e.GetMessageKeyOrText().GetAsUTF8();
        }
    }
}

// The server's name becomes the suffix of the test name; GoogleTest accepts only letters, digits
// and underscores there, which a further server name must respect.
INSTANTIATE_TEST_SUITE_P(Servers, JsonClientFaultTest, ::testing::Values("DIALECT_JSON", "CALCITE13"),
                         [](const ::testing::TestParamInfo<std::string>& in_info) { return in_info.param; });

// Needed as well as the one above: instantiating the derived fixture does not run the tests
// declared on its base.
INSTANTIATE_TEST_SUITE_P(Servers, JsonClientTest, ::testing::Values("DIALECT_JSON", "CALCITE13"),
                         [](const ::testing::TestParamInfo<std::string>& in_info) { return in_info.param; });

// What only an older server does.
class Calcite13Test : public ::testing::Test
{
protected:
    Calcite13Test() : m_log(Varav::Support::LOG_WARNING)
    {
        m_settings.m_host = "127.0.0.1";
        m_settings.m_port = PortOf(UrlOf("CALCITE13"));
    }

    // Reads the server's own log afresh on each call. It is shared with other tests, so callers
    // must pick out their own lines; a missing file gives an empty list.
    std::vector<std::string> RequestLog() const
    {
        std::vector<std::string> lines;
        std::ifstream in(Calcite13Directory() + "/requests.log");
        for (std::string line; std::getline(in, line);)
        {
            lines.push_back(line);
        }
        return lines;
    }

    VidovevSettings m_settings;
    VaravTest::CollectingLogger m_log;
};

TEST_F(Calcite13Test, RequestsTravelInTheHeaderWithAnEmptyBody)
{
    POAvatica13JSONClient client(m_settings, m_log);
    client.Connect();
    std::unique_ptr<IExecutionContext> context(client.CreateExecutionContext());
    // Found only when every character of the literal arrives as written.
    const std::string sql =
        "SELECT VARCHAR_V FROM TEXTS WHERE VARCHAR_V = 'Grüße aus Köln – ½ € ≠ ¥' AND\t\"ID\" = 2";
    std::unique_ptr<Varav::DSI::IResult>(client.Prepare(sql, *context));
    std::unique_ptr<Varav::DSI::IResult> result(client.Execute(*context, 1, {}));
    ASSERT_TRUE(result->Move(Varav::DSI::DSI_DIR_NEXT, 0));
    EXPECT_EQ("Grüße aus Köln – ½ € ≠ ¥", ClientOutcomeText::Cell(*result, 0));
    size_t mine = 0;
    for (const std::string& line : RequestLog())
    {
        // The connection id is what tells this client's requests from those of other tests in the
        // shared log.
        if (std::string::npos == line.find(client.GetConnectionId()))
        {
            continue;
        }
        ++mine;
        // A match at position 0 means that the line begins with this text: an empty body, with the
        // JSON carried in the request header.
        EXPECT_EQ(0u, line.find("POST body=0 request={\"request\":")) << line;
        if (std::string::npos != line.find("\"prepare\""))
        {
            // Escaped on the way, intact on the server: the statement ran with its text.
            EXPECT_NE(std::string::npos, line.find("Gr\\u00FC\\u00DFe aus K\\u00F6ln \\u2013")) << line;
            EXPECT_NE(std::string::npos, line.find("AND\\t\\\"ID\\\" = 2")) << line;
        }
        // Checked on each of this client's lines: no openConnection is sent to this server.
        EXPECT_EQ(std::string::npos, line.find("openConnection")) << line;
    }
    // Without a minimum the loop could pass by finding no lines at all.
    EXPECT_GE(mine, 3u);
}

TEST_F(Calcite13Test, AStatementTooLongForTheHeaderGetsAClearDiagnostic)
{
    POAvatica13JSONClient client(m_settings, m_log);
    client.Connect();
    std::unique_ptr<IExecutionContext> context(client.CreateExecutionContext());
    // Blanks inside the list keep the statement valid, so its length is the only reason to refuse
    // it.
    const std::string sql = "SELECT ID FROM NUMBERS WHERE ID IN (" + std::string(20000, ' ') + "1)";
    try
    {
        std::unique_ptr<Varav::DSI::IResult>(client.Prepare(sql, *context));
        FAIL() << "prepared";
    }
    catch (const ErrorException& e)
    {
        // The message key is compared because it names this very cause, which a general SQLSTATE
        // would not.
        EXPECT_EQ("PORequestHeaderTooLong", e.GetMessageKeyOrText().GetAsUTF8());
    }
    // The connection goes on.
    std::unique_ptr<IExecutionContext> again(client.CreateExecutionContext());
    // Preparing a short statement on the same client shows that the refusal did no harm to the
    // connection; it throws, and so fails the test, if that is wrong.
    std::unique_ptr<Varav::DSI::IResult>(client.Prepare("SELECT ID FROM NUMBERS", *again));
}

TEST_F(Calcite13Test, ARefusalOfTypedValuesSwitchesTheConnectionToBareValues)
{
    TemporaryDirectory directory;
    FaultProxy proxy;
    FaultProxy::Options options;
    // The first parameterised run is answered as a server that cannot read typed values.
    options.mode = "body:java.lang.ClassCastException when=\"parameterValues\":[{ times=1";
    // The client must go through the proxy, both for the forged answer and for the log of what was
    // sent.
    m_settings.m_port = PortOf(proxy.Start(directory.Path(), UrlOf("CALCITE13"), options));
    POAvatica13JSONClient client(m_settings, m_log);
    client.Connect();
    std::unique_ptr<IExecutionContext> context(client.CreateExecutionContext());
    std::unique_ptr<Varav::DSI::IResult>(client.Prepare("SELECT ID FROM NUMBERS WHERE ID = ?", *context));
    Value id(SQL_INTEGER);
    id.Set<int32_t>(1);
    // The retry goes out with bare values, which this server in turn refuses.
    EXPECT_THROW(std::unique_ptr<Varav::DSI::IResult>(client.Execute(*context, 1, {id.Parameter()})),
                 ErrorException);
    // The client records the switch in the shared settings, so it holds beyond this one statement.
    EXPECT_TRUE(m_settings.m_sendBareParameterValues);
    std::vector<std::string> runs;
    for (const std::string& line : proxy.RequestLog())
    {
        // Both forms of the run contain this word, so the list holds the typed attempt first and
        // the bare one second.
        if (std::string::npos != line.find("parameterValues"))
        {
            runs.push_back(line);
        }
    }
    // Two runs mean one retry and no more, although the retry failed too. It also protects the
    // access to runs[0].
    ASSERT_EQ(2u, runs.size());
    // The typed run was sent with an empty body too.
    EXPECT_NE(std::string::npos, runs[0].find("\"bodyBytes\": 0")) << runs[0];
}

// The first two syncs are answered with an error and later ones pass. Reaching a third attempt
// shows that the thread outlived the failures.
TEST(JsonConnectionSyncTest, FailedSyncsAreLoggedAndTheThreadGoesOn)
{
    TemporaryDirectory directory;
    FaultProxy proxy;
    FaultProxy::Options options;
    VidovevSettings settings;
    settings.m_host = "127.0.0.1";
    settings.m_port = PortOf(proxy.Start(directory.Path(), TestPeers::Url("DIALECT_JSON"), options));
    // The shortest whole interval, so that three attempts fit easily into the 20 seconds allowed
    // below.
    settings.m_connectionSyncInterval = 1;
    VaravTest::CollectingLogger log(Varav::Support::LOG_WARNING);
    std::unique_ptr<POAvatica15JSONClient> client(new POAvatica15JSONClient(settings, log));
    // Connected before the fault is set and before the wrapper takes over, so the connect itself
    // is not disturbed.
    client->Connect();
    proxy.SetMode("status:500 when=connectionSync times=2");
    // release() passes ownership of the client to the wrapper. The wrapper is declared after the
    // log, the settings and the proxy, so it is destroyed before them.
    POAvaticaConnectionSyncClient wrapper(settings, log, client.release());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls instead of sleeping for a fixed time: the test goes on as soon as the third attempt is
    // counted, and the deadline ends the wait if the thread has stopped.
    while ((wrapper.GetSyncThread().GetAttempts() < 3) && (std::chrono::steady_clock::now() < deadline))
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_GE(wrapper.GetSyncThread().GetAttempts(), 3u);
    // At least one warning for each of the two failed syncs.
    EXPECT_GE(log.Warnings().size(), 2u);
}

// The same host and port settings are used for each server, and nothing tells the factory which
// protocol to speak.
TEST(ClientFactoryTest, OneDsnReachesEveryServer)
{
    struct Case
    {
        std::string server;
        const char* connected;
        bool wrapped;
    };
    const Case kCases[] = {
        {"DIALECT_PROTOBUF", "Connected with Calcite 1.5 Avatica Protocol Buffer protocol.", true},
        {"DIALECT_JSON", "Connected with Calcite 1.5 Avatica JSON protocol.", true},
        {"CALCITE13", "Connected with Calcite 1.3 Avatica JSON protocol.", false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.server);
        VidovevSettings settings;
        settings.m_host = "127.0.0.1";
        settings.m_port = PortOf(UrlOf(c.server));
        VaravTest::CollectingLogger log(Varav::Support::LOG_DEBUG);
        POClientFactory factory(settings, log);
        std::unique_ptr<IPOClient> client(factory.CreateClient());
        // The cast gives null when the client is not wrapped, as expected for the 1.3 server,
        // while both 1.5 clients come inside the sync wrapper.
        EXPECT_EQ(c.wrapped, nullptr != dynamic_cast<POAvaticaConnectionSyncClient*>(client.get()));
        // The choice of protocol is visible in the debug log, so the test looks for the line that
        // names it.
        bool named = false;
        for (const std::string& line : log.Lines(Varav::Support::LOG_DEBUG))
        {
            named = named || (std::string::npos != line.find(c.connected));
        }
        EXPECT_TRUE(named);
        // The factory writes its finding back into the settings it was given.
        EXPECT_EQ("CALCITE13" == c.server, settings.m_isCalcite13);
    }
}

TEST(ClientFactoryTest, ARefusedLoginEndsTheAttemptsAtOnce)
{
    VidovevSettings settings;
    settings.m_host = "127.0.0.1";
    settings.m_port = PortOf(TestPeers::Url("BASIC"));
    settings.m_authMech = PO_AUTH_UID_PWD;
    settings.m_uidPwdSettings.m_userName = TestPeers::Get("BASIC_USER");
    // The user name is valid and only the password is wrong, so the server answers and refuses the
    // login.
    settings.m_uidPwdSettings.m_password = "wrong";
    VaravTest::CollectingLogger log(Varav::Support::LOG_DEBUG);
    POClientFactory factory(settings, log);
    try
    {
        std::unique_ptr<IPOClient>(factory.CreateClient());
        FAIL() << "connected";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("28000", ClientOutcomeText::State(e));
    }
    // Counts how many protocols were tried. A refused login would be refused under each protocol,
    // so exactly one attempt may appear.
    size_t attempts = 0;
    for (const std::string& line : log.Lines(Varav::Support::LOG_DEBUG))
    {
        attempts += (std::string::npos != line.find("Attempting to connect with")) ? 1 : 0;
    }
    EXPECT_EQ(1u, attempts);
}

TEST(ClientFactoryTest, WithNoServerTheFirstAttemptsErrorIsReported)
{
    VidovevSettings settings;
    settings.m_host = "127.0.0.1";
    // No server is expected on this port, so no attempt can succeed and CreateClient must throw an
    // ErrorException instead of returning a client.
    settings.m_port = "9";
    VaravTest::CollectingLogger log(Varav::Support::LOG_DEBUG);
    POClientFactory factory(settings, log);
    EXPECT_THROW(std::unique_ptr<IPOClient>(factory.CreateClient()), ErrorException);
}

} // namespace
