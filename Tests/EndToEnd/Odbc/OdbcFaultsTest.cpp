// Faults through unixODBC, each a row with the call that fails, its SQLSTATE, whether the
// connection is dead afterwards and a time limit: a server that is down, dies or hangs, error
// statuses, damaged answers, the server's own error, time-outs, and a disconnect after the
// server went away.
#include "Common/FaultProxy.h"
#include "Common/ProtobufWire.h"
#include "Common/TemporaryDirectory.h"
#include "Common/TestPeers.h"
#include "Odbc/ColumnTypeChecks.h"
#include "Odbc/CommonStatementChecks.h"
#include "Odbc/OdbcTestConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using Varav::EndToEnd::CannedAnswers;
using Varav::EndToEnd::FaultProxy;
using Varav::EndToEnd::OdbcTestConnection;
using Varav::EndToEnd::ProtobufWire;
using Varav::EndToEnd::ResetPeakMemory;
using Varav::EndToEnd::ResidentKiB;
using Varav::EndToEnd::TemporaryDirectory;
using Varav::EndToEnd::TestPeers;

namespace
{

// Where the fault strikes.
enum Phase
{
    AT_CONNECT,
    AT_EXECUTE,
    AT_FETCH,        // the mode applies once the statement ran
    STOP_AT_EXECUTE, // the proxy stops (the server is gone) once the connection is made
    STOP_AT_FETCH,   // the proxy stops (the server is gone) once the statement ran
};

// SQL_ATTR_CONNECTION_DEAD after the failure.
SQLUINTEGER ConnectionDead(SQLHDBC in_connection)
{
    SQLUINTEGER dead = 99;
    EXPECT_EQ(SQL_SUCCESS, SQLGetConnectAttr(in_connection, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr));
    return dead;
}

struct Outcome
{
    SQLRETURN code;
    std::string diagnostic;
};

TEST(OdbcFaultsTest, FaultsReachTheApplicationAsDiagnostics)
{
    struct Case
    {
        const char* what;
        Phase phase;
        const char* mode;
        long loginTimeout;
        SQLULEN queryTimeout;
        SQLUINTEGER connectionTimeout; // set once connected; 0: none
        const char* sql;
        const char* state;
        const char* text; // part of the diagnostic
        // SQL_ATTR_CONNECTION_DEAD afterwards: a lost server makes a connected connection dead,
        // an answer of any kind leaves it alive (a connection never made has none to read).
        SQLUINTEGER dead;
    };
    const char* const kSelect = "SELECT ID, INT_V FROM NUMBERS ORDER BY ID";
    const SQLUINTEGER DEAD = SQL_CD_TRUE;
    const SQLUINTEGER ALIVE = SQL_CD_FALSE;
    const SQLUINTEGER NOT_OPEN = 99;
    const Case kCases[] = {
        {"server down", AT_CONNECT, "refuse", -1, 0, 0, kSelect, "08001", "onnect", NOT_OPEN},
        {"login time-out", AT_CONNECT, "hang", 2, 0, 0, kSelect, "HYT00", "", NOT_OPEN},
        {"HTTP 503 at open", AT_CONNECT, "status:503 when=OpenConnectionRequest", -1, 0, 0, kSelect, "HY000",
         "503", NOT_OPEN},
        // An answer to open that is none fails the connect, naming what is wrong with it.
        {"garbage answer to open", AT_CONNECT, "garbage when=OpenConnectionRequest", -1, 0, 0, kSelect,
         "08001", "answer to OpenConnectionRequest cannot be used", NOT_OPEN},
        {"HTTP 500 at execute", AT_EXECUTE, "status:500 when=ExecuteRequest", -1, 0, 0, kSelect, "HY000",
         "500", ALIVE},
        {"HTTP 502 at prepare", AT_EXECUTE, "status:502 when=PrepareRequest", -1, 0, 0, kSelect, "HY000",
         "502", ALIVE},
        {"HTTP 503 at execute", AT_EXECUTE, "status:503 when=ExecuteRequest", -1, 0, 0, kSelect, "HY000",
         "503", ALIVE},
        {"truncated answer", AT_EXECUTE, "truncate when=ExecuteRequest", -1, 0, 0, kSelect, "HY000", "",
         ALIVE},
        {"garbage answer", AT_EXECUTE, "garbage when=PrepareRequest", -1, 0, 0, kSelect, "HY000", "", ALIVE},
        {"connection closed", AT_EXECUTE, "close when=ExecuteRequest", -1, 0, 0, kSelect, "08S01", "", DEAD},
        {"connection reset", AT_EXECUTE, "reset when=ExecuteRequest", -1, 0, 0, kSelect, "08S01", "", DEAD},
        {"server gone before execute", STOP_AT_EXECUTE, "forward", -1, 0, 0, kSelect, "08S01", "onnect",
         DEAD},
        {"the server's own error", AT_EXECUTE, "forward", -1, 0, 0, "SELECT * FROM NO_SUCH_TABLE_V2", "HY000",
         "Error from the query server: RuntimeException: java.sql.SQLSyntaxErrorException: user lacks "
         "privilege or "
         "object not found: NO_SUCH_TABLE_V2",
         ALIVE},
        {"query time-out at execute", AT_EXECUTE, "hang when=ExecuteRequest", -1, 2, 0, kSelect, "HYT00", "",
         ALIVE},
        {"query time-out at fetch", AT_FETCH, "hang when=FetchRequest", -1, 2, 0, kSelect, "HYT00", "",
         ALIVE},
        {"transport time-out at execute", AT_EXECUTE, "hang when=ExecuteRequest", -1, 0, 2, kSelect, "08S01",
         "", DEAD},
        {"HTTP 500 at fetch", AT_FETCH, "status:500 when=FetchRequest", -1, 0, 0, kSelect, "HY000", "500",
         ALIVE},
        {"cut answer at fetch", AT_FETCH, "cut:20 when=FetchRequest", -1, 0, 0, kSelect, "08S01", "", DEAD},
        {"server gone during fetch", STOP_AT_FETCH, "forward", -1, 0, 0, kSelect, "08S01", "onnect", DEAD},
    };
    // Faults after the connect share one proxy; a fault at connect or a proxy that stops has its own.
    TemporaryDirectory sharedFolder("varav-odbc-fault");
    FaultProxy shared;
    const std::string sharedUrl = shared.Start(sharedFolder.Path() + "/proxy",
                                               TestPeers::Url("DIALECT_PROTOBUF"), FaultProxy::Options());
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        TemporaryDirectory folder("varav-odbc-fault");
        FaultProxy own;
        const bool isOwn = (AT_CONNECT == c.phase) || (STOP_AT_FETCH == c.phase) || (STOP_AT_EXECUTE == c.phase);
        FaultProxy& proxy = isOwn ? own : shared;
        std::string url = sharedUrl;
        if (isOwn)
        {
            FaultProxy::Options options;
            options.mode = (AT_CONNECT == c.phase) ? c.mode : "forward";
            url = own.Start(folder.Path() + "/proxy", TestPeers::Url("DIALECT_PROTOBUF"), options);
        }
        else
        {
            shared.SetMode("forward");
        }
        const auto start = std::chrono::steady_clock::now();
        OdbcTestConnection connection;
        // Frames of two rows: the four rows need fetches after the execute.
        const SQLRETURN connected = connection.Connect(
            OdbcTestConnection::ConnectionString(url, "RowsFetchPerBlock=2"), c.loginTimeout);
        Outcome outcome{connected, ""};
        if (!SQL_SUCCEEDED(connected))
        {
            const std::vector<std::string> lines =
                OdbcTestConnection::Diagnostics(SQL_HANDLE_DBC, connection.Handle());
            outcome.diagnostic = lines.empty() ? "" : lines.front();
        }
        else
        {
            ASSERT_NE(AT_CONNECT, c.phase) << "connected";
            EXPECT_EQ(ALIVE, ConnectionDead(connection.Handle()));
            if (0 != c.connectionTimeout)
            {
                ASSERT_EQ(SQL_SUCCESS, SQLSetConnectAttr(connection.Handle(), SQL_ATTR_CONNECTION_TIMEOUT,
                                                         reinterpret_cast<SQLPOINTER>(
                                                             static_cast<SQLULEN>(c.connectionTimeout)),
                                                         0));
            }
            SQLHSTMT statement = connection.NewStatement();
            SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(c.queryTimeout),
                           0);
            if (AT_EXECUTE == c.phase)
            {
                proxy.SetMode(c.mode);
            }
            else if (STOP_AT_EXECUTE == c.phase)
            {
                proxy.Stop();
            }
            outcome.code = SQLExecDirect(statement, (SQLCHAR*)c.sql, SQL_NTS);
            if (SQL_SUCCEEDED(outcome.code))
            {
                ASSERT_TRUE((AT_FETCH == c.phase) || (STOP_AT_FETCH == c.phase)) << "executed";
                if (STOP_AT_FETCH == c.phase)
                {
                    proxy.Stop();
                }
                else
                {
                    proxy.SetMode(c.mode);
                }
                size_t rows = 0;
                while (SQL_SUCCEEDED(outcome.code = SQLFetch(statement)))
                {
                    ++rows;
                }
                // The first frame's rows arrive before the failure.
                EXPECT_EQ(2u, rows);
            }
            const std::vector<std::string> lines =
                OdbcTestConnection::Diagnostics(SQL_HANDLE_STMT, statement);
            outcome.diagnostic = lines.empty() ? "" : lines.front();
            SQLFreeHandle(SQL_HANDLE_STMT, statement);
        }
        EXPECT_EQ(SQL_ERROR, outcome.code);
        EXPECT_EQ(c.state, outcome.diagnostic.substr(0, 5)) << outcome.diagnostic;
        if (NOT_OPEN != c.dead)
        {
            EXPECT_EQ(c.dead, ConnectionDead(connection.Handle()));
        }
        EXPECT_NE(std::string::npos, outcome.diagnostic.find(c.text)) << outcome.diagnostic;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    }
}

// A hostile server (through the fault proxy): an answer without end, at full speed or
// trickling, one that declares a length past any bound, headers and then silence, bytes that
// are no text. The driver's memory stays within its bound of an answer (64 MiB with the small
// frames here, or MaxAnswerSizeMB) plus its usual footprint, and the error comes at once or
// within the time-out plus a fraction of a second.
TEST(OdbcFaultsTest, HostileAnswersAreBoundedInMemoryAndTime)
{
    struct Case
    {
        const char* what;
        Phase phase;
        const char* mode;
        const char* keys;   // more connection keys
        long loginTimeout;  // -1: none
        SQLULEN queryTimeout;
        const char* state;
        const char* text;   // part of the diagnostic
        SQLUINTEGER dead;
        uint64_t boundMiB;  // the bound of an answer
        double timeLimit;   // the time-out that must hold, 0: none (the error comes at once)
    };
    const SQLUINTEGER DEAD = SQL_CD_TRUE;
    const SQLUINTEGER ALIVE = SQL_CD_FALSE;
    const SQLUINTEGER NOT_OPEN = 99;
    const char* const kTooLarge = "answer is too large";
    const Case kCases[] = {
        {"endless answer at connect", AT_CONNECT, "endless", "", -1, 0, "08001", kTooLarge, NOT_OPEN, 64, 0},
        {"endless answer at execute, no time-out", AT_EXECUTE, "endless when=ExecuteRequest", "", -1, 0,
         "08S01", kTooLarge, DEAD, 64, 0},
        {"endless answer at execute with a query time-out", AT_EXECUTE, "endless when=ExecuteRequest", "", -1,
         3, "08S01", kTooLarge, DEAD, 64, 0},
        {"endless answer at fetch", AT_FETCH, "endless when=FetchRequest", "", -1, 0, "08S01", kTooLarge,
         DEAD, 64, 0},
        {"a declared length past the bound", AT_EXECUTE, "huge when=ExecuteRequest", "", -1, 0, "08S01",
         kTooLarge, DEAD, 64, 0},
        // A million short rows in one frame (of a fetch answer, or an execute answer's first),
        // each as short as the server's: within the bound on the wire, refused undecoded.
        {"a frame of a million rows at fetch", AT_FETCH, "rows:1000000 when=FetchRequest", "", -1, 0, "08S01",
         "more rows than the driver asked for (2)", DEAD, 64, 0},
        {"a frame of a million rows at execute", AT_EXECUTE, "rows:1000000 when=ExecuteRequest", "", -1, 0,
         "08S01", "more rows than the driver asked for (2)", DEAD, 64, 0},
        {"endless answer with a bound of 8 MiB", AT_EXECUTE, "endless when=ExecuteRequest",
         ";MaxAnswerSizeMB=8", -1, 0, "08S01", "(8 MiB", DEAD, 8, 0},
        {"trickling answer at connect, login time-out", AT_CONNECT, "endless:100000", "", 2, 0, "HYT00", "",
         NOT_OPEN, 64, 2},
        // Each request of the connect answers within the time-out, all of them do not.
        {"slow answers at connect, login time-out", AT_CONNECT, "delay:1.2", "", 2, 0, "HYT00", "", NOT_OPEN,
         64, 2},
        {"headers then silence at connect, login time-out", AT_CONNECT, "stall", "", 2, 0, "HYT00", "",
         NOT_OPEN, 64, 2},
        {"trickling answer at execute, query time-out", AT_EXECUTE, "endless:100000 when=ExecuteRequest", "",
         -1, 2, "HYT00", "", ALIVE, 64, 2},
        {"headers then silence at prepare, query time-out", AT_EXECUTE, "stall when=PrepareRequest", "", -1,
         2, "HYT00", "", ALIVE, 64, 2},
        {"headers then silence at fetch, query time-out", AT_FETCH, "stall when=FetchRequest", "", -1, 2,
         "HYT00", "", ALIVE, 64, 2},
        // A message name of control characters: escaped in the diagnostic.
        {"control characters in an answer", AT_EXECUTE, "body:%0A%05%01%1B%5B1m when=PrepareRequest", "", -1,
         0, "HY000", "received '\\x01\\x1B[1m'", ALIVE, 64, 0},
    };
    TemporaryDirectory sharedFolder("varav-odbc-hostile");
    FaultProxy shared;
    const std::string sharedUrl = shared.Start(sharedFolder.Path() + "/proxy",
                                               TestPeers::Url("DIALECT_PROTOBUF"), FaultProxy::Options());
    {
        // The driver's usual footprint (its libraries, message files, a connection and a
        // query) is in place before the first measure.
        OdbcTestConnection connection;
        ASSERT_TRUE(SQL_SUCCEEDED(connection.Connect(OdbcTestConnection::ConnectionString(sharedUrl))));
        EXPECT_EQ((std::vector<std::vector<std::string>>{{"1"}}),
                  connection.Query("SELECT 1 FROM NUMBERS WHERE ID = 1"));
    }
    // A peak of resident memory from here on.
    bool isPeakReset = false;
    uint64_t before = 0;
    const auto measureFromHere = [&isPeakReset, &before]()
    {
        isPeakReset = ResetPeakMemory();
        before = isPeakReset ? ResidentKiB("VmRSS") : ResidentKiB("VmHWM");
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        TemporaryDirectory folder("varav-odbc-hostile");
        FaultProxy own;
        FaultProxy& proxy = (AT_CONNECT == c.phase) ? own : shared;
        std::string url = sharedUrl;
        if (AT_CONNECT == c.phase)
        {
            FaultProxy::Options options;
            options.mode = c.mode;
            url = own.Start(folder.Path() + "/proxy", TestPeers::Url("DIALECT_PROTOBUF"), options);
        }
        else
        {
            shared.SetMode("forward");
        }
        OdbcTestConnection connection;
        // Frames of two rows: the four rows need fetches after the execute.
        const std::string connectionString =
            OdbcTestConnection::ConnectionString(url, std::string("RowsFetchPerBlock=2") + c.keys);
        measureFromHere();
        auto start = std::chrono::steady_clock::now();
        SQLRETURN code = connection.Connect(connectionString, c.loginTimeout);
        std::string diagnostic;
        if (!SQL_SUCCEEDED(code))
        {
            const std::vector<std::string> lines =
                OdbcTestConnection::Diagnostics(SQL_HANDLE_DBC, connection.Handle());
            diagnostic = lines.empty() ? "" : lines.front();
        }
        else
        {
            ASSERT_NE(AT_CONNECT, c.phase) << "connected";
            SQLHSTMT statement = connection.NewStatement();
            SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(c.queryTimeout),
                           0);
            if (AT_EXECUTE == c.phase)
            {
                proxy.SetMode(c.mode);
            }
            measureFromHere();
            start = std::chrono::steady_clock::now();
            code = SQLExecDirect(statement, (SQLCHAR*)"SELECT ID, INT_V FROM NUMBERS ORDER BY ID", SQL_NTS);
            if (SQL_SUCCEEDED(code))
            {
                ASSERT_EQ(AT_FETCH, c.phase) << "executed";
                proxy.SetMode(c.mode);
                measureFromHere();
                start = std::chrono::steady_clock::now();
                while (SQL_SUCCEEDED(code = SQLFetch(statement)))
                {
                }
            }
            const std::vector<std::string> lines =
                OdbcTestConnection::Diagnostics(SQL_HANDLE_STMT, statement);
            diagnostic = lines.empty() ? "" : lines.front();
            SQLFreeHandle(SQL_HANDLE_STMT, statement);
        }
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const uint64_t grewMiB = (ResidentKiB("VmHWM") - std::min(before, ResidentKiB("VmHWM"))) / 1024;
        proxy.SetMode("forward");
        EXPECT_EQ(SQL_ERROR, code);
        EXPECT_EQ(c.state, diagnostic.substr(0, 5)) << diagnostic;
        EXPECT_NE(std::string::npos, diagnostic.find(c.text)) << diagnostic;
        if (NOT_OPEN != c.dead)
        {
            EXPECT_EQ(c.dead, ConnectionDead(connection.Handle()));
        }
        // The answer's memory: at most the bound, and a little for the small blocks it grew
        // through before it took its room.
        EXPECT_LE(grewMiB, c.boundMiB + 16) << "grew by " << grewMiB << " MiB";
        if (0 != c.timeLimit)
        {
            EXPECT_GE(took, c.timeLimit - 0.05);
            EXPECT_LT(took, c.timeLimit + 0.9);
        }
        else
        {
            EXPECT_LT(took, 5.0);
        }
    }
}

// Frames of as many rows as the driver asked for, in an execute answer and in the table types
// at connect: short rows take many times their bytes once decoded, so frames are read where
// they lie and the driver's memory grows by about their size on the wire, within twice the
// bound of an answer.
TEST(OdbcFaultsTest, FramesOfTheRowsAskedForTakeAboutTheirSizeOnTheWire)
{
    struct Case
    {
        const char* what;
        const char* mode;
        bool atConnect;
    };
    const Case kCases[] = {
        {"a million rows in the execute answer's frame", "rows:1000000 when=ExecuteRequest", false},
        {"a million table types at connect", "rows:1000000 when=TableTypesRequest", true},
    };
    const uint64_t kBoundMiB = 64;
    TemporaryDirectory folder("varav-odbc-frames");
    FaultProxy proxy;
    const std::string url =
        proxy.Start(folder.Path() + "/proxy", TestPeers::Url("DIALECT_PROTOBUF"), FaultProxy::Options());
    const std::string connectionString =
        OdbcTestConnection::ConnectionString(url, "RowsFetchPerBlock=1000000;MaxAnswerSizeMB=64");
    {
        OdbcTestConnection connection;
        ASSERT_TRUE(SQL_SUCCEEDED(connection.Connect(connectionString)));
        EXPECT_EQ((std::vector<std::vector<std::string>>{{"1"}}),
                  connection.Query("SELECT 1 FROM NUMBERS WHERE ID = 1"));
    }
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        proxy.SetMode(c.atConnect ? c.mode : "forward");
        const bool isPeakReset = ResetPeakMemory();
        const uint64_t before = isPeakReset ? ResidentKiB("VmRSS") : ResidentKiB("VmHWM");
        OdbcTestConnection connection;
        ASSERT_TRUE(SQL_SUCCEEDED(connection.Connect(connectionString)))
            << ::testing::PrintToString(OdbcTestConnection::Diagnostics(SQL_HANDLE_DBC, connection.Handle()));
        if (!c.atConnect)
        {
            SQLHSTMT statement = connection.NewStatement();
            proxy.SetMode(c.mode);
            ASSERT_TRUE(SQL_SUCCEEDED(
                SQLExecDirect(statement, (SQLCHAR*)"SELECT ID, INT_V FROM NUMBERS ORDER BY ID", SQL_NTS)));
            size_t rows = 0;
            while (SQL_SUCCEEDED(SQLFetch(statement)))
            {
                ++rows;
            }
            EXPECT_EQ(1000000u, rows);
            SQLFreeHandle(SQL_HANDLE_STMT, statement);
        }
        proxy.SetMode("forward");
        const uint64_t grewMiB = (ResidentKiB("VmHWM") - std::min(before, ResidentKiB("VmHWM"))) / 1024;
        EXPECT_LE(grewMiB, 2 * kBoundMiB + 16) << "grew by " << grewMiB << " MiB";
    }
}

// A body for the proxy's body: mode, every byte but letters and digits percent-encoded.
std::string PercentEncoded(const std::string& in_bytes)
{
    static const char DIGITS[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : in_bytes)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (isalnum(byte))
        {
            text += c;
            continue;
        }
        text += '%';
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 0x0F];
    }
    return text;
}

// A protobuf answer named FetchResponse around the bytes of a FetchResponse.
std::string ProtobufFetchAnswer(const std::string& in_fetchResponse)
{
    const std::string name = "org.apache.calcite.avatica.proto.Responses$FetchResponse";
    // WireMessage.name and WireMessage.wrapped_message, both shorter than 128 bytes.
    return "\x0a" + std::string(1, static_cast<char>(name.size())) + name + "\x12" +
           std::string(1, static_cast<char>(in_fetchResponse.size())) + in_fetchResponse;
}

// The mode that answers the next request named in_request with a protobuf answer: the response
// message's name and its bytes.
std::string ProtobufAnswerMode(const std::string& in_response, const std::string& in_bytes,
                               const std::string& in_request)
{
    std::string wire;
    ProtobufWire::AppendBytes(wire, 1, "org.apache.calcite.avatica.proto.Responses$" + in_response); // name
    ProtobufWire::AppendBytes(wire, 2, in_bytes); // wrapped_message
    return "body:" + PercentEncoded(wire) + " when=" + in_request;
}

// A varint field.
void AppendNumber(std::string& io_message, uint32_t in_number, uint64_t in_value)
{
    ProtobufWire::AppendVarint(io_message, static_cast<uint64_t>(in_number) << 3);
    ProtobufWire::AppendVarint(io_message, in_value);
}

// A statement id no statement of the server has: closing the hostile server's statement reaches
// none of the server's own.
const uint32_t HOSTILE_STATEMENT = 2000000000u;

// Signature: in_columns ColumnMetaData of the type named in_type, display size and precision
// in_size (none when 0: the column says nothing but its type); the statement's text.
std::string ProtobufSignature(uint32_t in_columns, const std::string& in_type, uint32_t in_size)
{
    std::string type;
    ProtobufWire::AppendBytes(type, 2, in_type); // AvaticaType.name
    std::string column;
    if (0 != in_size)
    {
        AppendNumber(column, 8, in_size);           // display_size
        ProtobufWire::AppendBytes(column, 10, "C"); // column_name
        AppendNumber(column, 12, in_size);          // precision
    }
    ProtobufWire::AppendBytes(column, 20, type); // type
    std::string signature;
    for (uint32_t i = 0; i < in_columns; ++i)
    {
        ProtobufWire::AppendBytes(signature, 1, column); // columns
    }
    ProtobufWire::AppendBytes(signature, 2, "SELECT 1"); // sql
    return signature;
}

// A prepare answer of a statement with the signature's bytes.
std::string ProtobufPrepareMode(const std::string& in_signature)
{
    std::string handle;
    ProtobufWire::AppendBytes(handle, 1, "c");          // connection_id
    AppendNumber(handle, 2, HOSTILE_STATEMENT);         // id
    ProtobufWire::AppendBytes(handle, 3, in_signature); // signature
    std::string prepared;
    ProtobufWire::AppendBytes(prepared, 1, handle); // PrepareResponse.statement
    return ProtobufAnswerMode("PrepareResponse", prepared, "PrepareRequest");
}

// A hostile server's answers in protobuf.
CannedAnswers ProtobufAnswers()
{
    CannedAnswers answers;
    answers.prepare = [](uint32_t in_columns, const std::string& in_type, uint32_t in_size)
    { return ProtobufPrepareMode(ProtobufSignature(in_columns, in_type, in_size)); };
    answers.prepareBare = [](uint32_t in_columns)
    { return ProtobufPrepareMode(ProtobufSignature(in_columns, "INTEGER", 0)); };
    answers.execute = [](uint32_t in_columns, const std::string& in_text)
    {
        std::string text;
        AppendNumber(text, 1, 21);                   // TypedValue.type: STRING
        ProtobufWire::AppendBytes(text, 3, in_text); // string_value
        std::string cell;
        ProtobufWire::AppendBytes(cell, 4, text); // ColumnValue.scalar_value
        std::string row;
        for (uint32_t i = 0; i < in_columns; ++i)
        {
            ProtobufWire::AppendBytes(row, 1, cell); // Row.value
        }
        std::string frame;
        AppendNumber(frame, 2, 1);                // Frame.done
        ProtobufWire::AppendBytes(frame, 3, row); // rows
        std::string result;
        ProtobufWire::AppendBytes(result, 1, "c");   // ResultSetResponse.connection_id
        AppendNumber(result, 2, HOSTILE_STATEMENT);  // statement_id
        ProtobufWire::AppendBytes(result, 5, frame); // first_frame
        std::string executed;
        ProtobufWire::AppendBytes(executed, 1, result); // ExecuteResponse.results
        return ProtobufAnswerMode("ExecuteResponse", executed, "ExecuteRequest");
    };
    answers.tables = [](uint32_t in_columns)
    {
        std::string frame;
        AppendNumber(frame, 2, 1); // Frame.done
        std::string result;
        ProtobufWire::AppendBytes(result, 1, "c");  // ResultSetResponse.connection_id
        AppendNumber(result, 2, HOSTILE_STATEMENT); // statement_id
        AppendNumber(result, 3, 1);                 // own_statement
        ProtobufWire::AppendBytes(result, 4, ProtobufSignature(in_columns, "VARCHAR", 0));
        ProtobufWire::AppendBytes(result, 5, frame); // first_frame
        return ProtobufAnswerMode("ResultSetResponse", result, "TablesRequest");
    };
    answers.prepareParameters = [](uint32_t in_parameters)
    {
        std::string parameter;
        ProtobufWire::AppendBytes(parameter, 5, "INTEGER"); // AvaticaParameter.type_name
        std::string signature = ProtobufSignature(1, "INTEGER", 0);
        for (uint32_t i = 0; i < in_parameters; ++i)
        {
            ProtobufWire::AppendBytes(signature, 3, parameter); // Signature.parameters
        }
        return ProtobufPrepareMode(signature);
    };
    return answers;
}

// A hostile server in protobuf (one proxy for both checks, as starting and stopping one costs
// more than the checks): its row of 1,000 CHAR(65535) cells holding 'a' reads padded, narrow and
// wide, bound, in pieces and whole, and the driver's memory grows by far less than a padded value
// for each cell read; its signatures of more columns, or of more parameters, than SQLSMALLINT
// counts fail the call that receives them, never read as another count, and 32,767 columns and
// 32,767 parameters are counted whole.
TEST(OdbcFaultsTest, AHostileServersWideRowsAndSignaturesOfTooManyColumns)
{
    TemporaryDirectory folder("varav-odbc-wide");
    FaultProxy proxy;
    const std::string url =
        proxy.Start(folder.Path() + "/proxy", TestPeers::Url("DIALECT_PROTOBUF"), FaultProxy::Options());
    OdbcTestConnection connection;
    ASSERT_TRUE(SQL_SUCCEEDED(connection.Connect(OdbcTestConnection::ConnectionString(url))));
    Varav::EndToEnd::CheckHostileCharRowIsPaddedAsRead(connection, proxy, ProtobufAnswers());
    Varav::EndToEnd::CheckCountsPastSmallintAreRefused(connection, proxy, ProtobufAnswers());
}

// A server in protobuf whose signatures give DECIMAL columns no usable digits: no read by the
// columns' description cuts a value.
TEST(OdbcFaultsTest, DecimalsWithoutDigitsReadWhole)
{
    TemporaryDirectory folder("varav-odbc-digits");
    FaultProxy proxy;
    const std::string url =
        proxy.Start(folder.Path() + "/proxy", TestPeers::Url("DIALECT_PROTOBUF"), FaultProxy::Options());
    OdbcTestConnection connection;
    ASSERT_TRUE(SQL_SUCCEEDED(connection.Connect(OdbcTestConnection::ConnectionString(url))));
    Varav::EndToEnd::CheckUndeclaredDecimalsReadWhole(connection, proxy);
}

// A server in protobuf whose cells are of another kind than their columns' (text in a
// VARBINARY column, bytes and an integer in a VARCHAR column, text in an INTEGER column): each
// fails with HY000, never reads as an empty value.
TEST(OdbcFaultsTest, CellsOfAnotherKindThanTheirColumnFail)
{
    TemporaryDirectory folder("varav-odbc-kinds");
    FaultProxy proxy;
    const std::string url =
        proxy.Start(folder.Path() + "/proxy", TestPeers::Url("DIALECT_PROTOBUF"), FaultProxy::Options());
    OdbcTestConnection connection;
    // Frames of one row: the second row comes with a fetch.
    ASSERT_TRUE(
        SQL_SUCCEEDED(connection.Connect(OdbcTestConnection::ConnectionString(url, "RowsFetchPerBlock=1"))));
    Varav::EndToEnd::CheckCellsOfAnotherKindFail(connection, proxy, false);
}

// A server in protobuf that sends text in DATE, TIME and TIMESTAMP columns, as for a value it
// does not count: a date or time reads as written, text that is none fails as a conversion does.
TEST(OdbcFaultsTest, DateAndTimeTextCellsReadAsWrittenOrFail)
{
    TemporaryDirectory folder("varav-odbc-datetext");
    FaultProxy proxy;
    const std::string url =
        proxy.Start(folder.Path() + "/proxy", TestPeers::Url("DIALECT_PROTOBUF"), FaultProxy::Options());
    OdbcTestConnection connection;
    // Frames of one row: the second row comes with a fetch.
    ASSERT_TRUE(
        SQL_SUCCEEDED(connection.Connect(OdbcTestConnection::ConnectionString(url, "RowsFetchPerBlock=1"))));
    Varav::EndToEnd::CheckDateTimeTextCells(connection, proxy);
}

// A result ends only at the server's last frame, through unixODBC in both serialisations and
// with and without the fetch thread: a fetch answered with a frame that has no rows and is not
// the last is fetched past (the rows after it arrive), a run of such answers fails with 08S01,
// and a server that lost the result says so: a cut result is never taken for a whole one, also
// when the application fetches again. A connection lost so runs no statement any more (08S01
// for each, before anything is sent) until it is let go; one whose server only lost a result
// goes on.
TEST(OdbcFaultsTest, AResultEndsOnlyAtTheServersLastFrame)
{
    struct Case
    {
        const char* what;
        const char* peer;
        std::string mode;
        size_t rows;
        const char* state; // "": the end, SQL_NO_DATA
        const char* text;
    };
    // FetchResponse.frame (empty: not done, no rows), FetchResponse.missing_results.
    const std::string protobufEmpty =
        "body:" + PercentEncoded(ProtobufFetchAnswer(std::string("\x0a\x00", 2)));
    const std::string protobufNoFrame = "body:" + PercentEncoded(ProtobufFetchAnswer(""));
    const std::string protobufLost = "body:" + PercentEncoded(ProtobufFetchAnswer("\x18\x01"));
    const std::string jsonEmpty = "body:" + PercentEncoded("{\"response\":\"fetch\",\"frame\":{\"offset\":2,"
                                                           "\"done\":false,\"rows\":[]}}");
    const std::string jsonLost =
        "body:" + PercentEncoded("{\"response\":\"fetch\",\"missingResults\":true}");
    const char* const kNoProgress = "fetches in a row";
    const char* const kLost = "no longer holds the statement's result";
    const Case kCases[] = {
        {"protobuf: an empty frame, then the rest", "DIALECT_PROTOBUF",
         protobufEmpty + " when=FetchRequest times=1", 4, "", ""},
        {"protobuf: answers without a frame, then the rest", "DIALECT_PROTOBUF",
         protobufNoFrame + " when=FetchRequest times=2", 4, "", ""},
        {"protobuf: empty frames without end", "DIALECT_PROTOBUF", protobufEmpty + " when=FetchRequest", 2,
         "08S01", kNoProgress},
        {"protobuf: the result lost", "DIALECT_PROTOBUF", protobufLost + " when=FetchRequest", 2, "HY000",
         kLost},
        {"JSON: an empty frame, then the rest", "DIALECT_JSON", jsonEmpty + " when=\"fetch\" times=1", 4, "",
         ""},
        {"JSON: empty frames without end", "DIALECT_JSON", jsonEmpty + " when=\"fetch\"", 2, "08S01",
         kNoProgress},
        {"JSON: the result lost", "DIALECT_JSON", jsonLost + " when=\"fetch\"", 2, "HY000", kLost},
    };
    for (const Case& c : kCases)
    {
        for (const char* doubleBuffer : {"0", "1"})
        {
            SCOPED_TRACE(std::string(c.what) + ", EnableDoubleBuffer=" + doubleBuffer);
            // A proxy of its own: the count of a mode's faults lives in the proxy.
            TemporaryDirectory folder("varav-odbc-frames");
            FaultProxy proxy;
            const std::string url =
                proxy.Start(folder.Path() + "/proxy", TestPeers::Url(c.peer), FaultProxy::Options());
            OdbcTestConnection connection;
            // Frames of two rows: the four rows need fetches after the execute.
            ASSERT_TRUE(SQL_SUCCEEDED(connection.Connect(OdbcTestConnection::ConnectionString(
                url, std::string("RowsFetchPerBlock=2;EnableDoubleBuffer=") + doubleBuffer))));
            SQLHSTMT statement = connection.NewStatement();
            ASSERT_TRUE(SQL_SUCCEEDED(
                SQLExecDirect(statement, (SQLCHAR*)"SELECT ID, INT_V FROM NUMBERS ORDER BY ID", SQL_NTS)));
            SQLHSTMT prepared = connection.NewStatement();
            ASSERT_EQ(SQL_SUCCESS, SQLPrepare(prepared, (SQLCHAR*)"SELECT ID FROM NUMBERS", SQL_NTS));
            proxy.SetMode(c.mode);
            size_t rows = 0;
            SQLRETURN code = SQL_SUCCESS;
            while (SQL_SUCCEEDED(code = SQLFetch(statement)))
            {
                ++rows;
            }
            EXPECT_EQ(c.rows, rows);
            const std::vector<std::string> lines =
                OdbcTestConnection::Diagnostics(SQL_HANDLE_STMT, statement);
            const std::string diagnostic = lines.empty() ? "" : lines.front();
            if ('\0' == c.state[0])
            {
                EXPECT_EQ(SQL_NO_DATA, code) << diagnostic;
            }
            else
            {
                EXPECT_EQ(SQL_ERROR, code);
                EXPECT_EQ(c.state, diagnostic.substr(0, 5)) << diagnostic;
                EXPECT_NE(std::string::npos, diagnostic.find(c.text)) << diagnostic;
            }
            // Fetching again answers as the first time: the end again, or the failure again.
            for (int again = 0; again < 2; ++again)
            {
                const SQLRETURN next = SQLFetch(statement);
                EXPECT_EQ(('\0' == c.state[0]) ? SQL_NO_DATA : SQL_ERROR, next);
                if ('\0' != c.state[0])
                {
                    const std::vector<std::string> nextLines =
                        OdbcTestConnection::Diagnostics(SQL_HANDLE_STMT, statement);
                    ASSERT_FALSE(nextLines.empty());
                    EXPECT_EQ(diagnostic, nextLines.front());
                }
            }
            EXPECT_EQ(SQL_SUCCESS, SQLFreeStmt(statement, SQL_CLOSE));
            SQLFreeHandle(SQL_HANDLE_STMT, statement);
            // A server that answers without end and without rows is lost; one that says what it
            // lost is not.
            const bool isLost = (0 == std::string(c.state).compare(0, 2, "08"));
            EXPECT_EQ(isLost ? SQL_CD_TRUE : SQL_CD_FALSE, ConnectionDead(connection.Handle()));
            proxy.SetMode("forward");
            const size_t sent = proxy.RequestLog().size();
            // Every statement call on a lost connection fails with 08S01 and sends nothing; the
            // same calls on a connection that is not lost run.
            SQLHSTMT other = connection.NewStatement();
            const std::vector<std::pair<const char*, std::function<SQLRETURN()>>> calls = {
                {"SQLExecDirect", [&]() { return SQLExecDirect(other, (SQLCHAR*)"SELECT 1 FROM NUMBERS", SQL_NTS); }},
                {"SQLPrepare", [&]() { return SQLPrepare(other, (SQLCHAR*)"SELECT 2 FROM NUMBERS", SQL_NTS); }},
                {"SQLExecute", [&]() { return SQLExecute(prepared); }},
                {"SQLTables", [&]() { return SQLTables(other, nullptr, 0, nullptr, 0, (SQLCHAR*)"NUMBERS", SQL_NTS,
                                                       nullptr, 0); }},
                {"SQLColumns", [&]() { return SQLColumns(other, nullptr, 0, nullptr, 0, (SQLCHAR*)"NUMBERS",
                                                         SQL_NTS, nullptr, 0); }},
                {"SQLGetTypeInfo", [&]() { return SQLGetTypeInfo(other, SQL_ALL_TYPES); }},
            };
            for (const auto& call : calls)
            {
                SCOPED_TRACE(call.first);
                const SQLHSTMT handle = (0 == strcmp("SQLExecute", call.first)) ? prepared : other;
                const SQLRETURN result = call.second();
                if (isLost)
                {
                    EXPECT_EQ(SQL_ERROR, result);
                    EXPECT_EQ("08S01", OdbcTestConnection::FirstState(SQL_HANDLE_STMT, handle));
                }
                else
                {
                    EXPECT_TRUE(SQL_SUCCEEDED(result)) << OdbcTestConnection::FirstState(SQL_HANDLE_STMT, handle);
                }
                SQLFreeStmt(handle, SQL_CLOSE);
            }
            if (isLost)
            {
                EXPECT_EQ(sent, proxy.RequestLog().size());
            }
            SQLFreeHandle(SQL_HANDLE_STMT, other);
            SQLFreeHandle(SQL_HANDLE_STMT, prepared);
            EXPECT_TRUE(SQL_SUCCEEDED(connection.Disconnect()))
                << ::testing::PrintToString(OdbcTestConnection::Diagnostics(SQL_HANDLE_DBC, connection.Handle()));
        }
    }
}

// Redirects at connect: followed within the proxy's origin with the credentials, followed to
// another origin without them (the Basic server then refuses: 28000), never in a loop.
TEST(OdbcFaultsTest, RedirectsAtConnect)
{
    const std::string credentials =
        "AuthMech=1;UID=" + TestPeers::Get("BASIC_USER") + ";PWD=" + TestPeers::Get("BASIC_PASSWORD");
    struct Case
    {
        const char* mode;
        bool connects;
        const char* state;
    };
    const Case kCases[] = {
        {"redirect:307:self times=1", true, "01000"},
        {"redirect:307:server", false, "28000"},
        {"redirect:307:localhost", false, "28000"},
        {"redirect:302:self", false, "HY000"},
    };
    TemporaryDirectory folder("varav-odbc-redirect");
    FaultProxy proxy;
    const std::string url =
        proxy.Start(folder.Path() + "/proxy", TestPeers::Url("BASIC"), FaultProxy::Options());
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mode);
        proxy.SetMode(c.mode);
        const auto start = std::chrono::steady_clock::now();
        OdbcTestConnection connection;
        const SQLRETURN code = connection.Connect(OdbcTestConnection::ConnectionString(url, credentials));
        EXPECT_EQ(c.connects, SQL_SUCCEEDED(code));
        // 01000: Basic credentials over plain HTTP.
        EXPECT_EQ(c.state, OdbcTestConnection::FirstState(SQL_HANDLE_DBC, connection.Handle()))
            << ::testing::PrintToString(OdbcTestConnection::Diagnostics(SQL_HANDLE_DBC, connection.Handle()));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    }
}

// SQLDisconnect after the server went away succeeds: the application can always let go.
TEST(OdbcFaultsTest, DisconnectAfterTheServerWentAway)
{
    TemporaryDirectory folder("varav-odbc-gone");
    FaultProxy proxy;
    const std::string url =
        proxy.Start(folder.Path() + "/proxy", TestPeers::Url("DIALECT_PROTOBUF"), FaultProxy::Options());
    struct Case
    {
        const char* what;
        bool withOpenStatement;
    };
    const Case kCases[] = {{"idle connection", false}, {"with a statement open", true}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        proxy.SetMode("forward");
        OdbcTestConnection connection;
        ASSERT_TRUE(SQL_SUCCEEDED(connection.Connect(OdbcTestConnection::ConnectionString(url))));
        SQLHSTMT statement = SQL_NULL_HSTMT;
        if (c.withOpenStatement)
        {
            statement = connection.NewStatement();
            ASSERT_EQ(SQL_SUCCESS, SQLPrepare(statement, (SQLCHAR*)"SELECT ID FROM NUMBERS", SQL_NTS));
            SQLFreeHandle(SQL_HANDLE_STMT, statement);
        }
        proxy.SetMode("close");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(SQL_SUCCEEDED(connection.Disconnect()))
            << ::testing::PrintToString(OdbcTestConnection::Diagnostics(SQL_HANDLE_DBC, connection.Handle()));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
}

} // namespace

namespace
{

// SQLCancel from a second thread ends an execution or a fetch that waits on a server that
// never answers: the waiting call returns with HY008 at once, not at some time-out.
TEST(OdbcFaultsTest, CancelFromAnotherThreadEndsAWaitingCall)
{
    struct Case
    {
        const char* what;
        Phase phase;
        const char* mode;
    };
    const Case kCases[] = {
        {"cancel at execute", AT_EXECUTE, "hang when=ExecuteRequest"},
        {"cancel at fetch", AT_FETCH, "hang when=FetchRequest"},
    };
    TemporaryDirectory folder("varav-odbc-cancel");
    FaultProxy proxy;
    const std::string url =
        proxy.Start(folder.Path() + "/proxy", TestPeers::Url("DIALECT_PROTOBUF"), FaultProxy::Options());
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        proxy.SetMode("forward");
        OdbcTestConnection connection;
        ASSERT_TRUE(SQL_SUCCEEDED(
            connection.Connect(OdbcTestConnection::ConnectionString(url, "RowsFetchPerBlock=2"))));
        SQLHSTMT statement = connection.NewStatement();
        SQLRETURN code = SQL_SUCCESS;
        if (AT_EXECUTE == c.phase)
        {
            proxy.SetMode(c.mode);
        }
        const auto start = std::chrono::steady_clock::now();
        std::thread canceller(
            [statement]()
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                SQLCancel(statement);
            });
        code = SQLExecDirect(statement, (SQLCHAR*)"SELECT ID, INT_V FROM NUMBERS ORDER BY ID", SQL_NTS);
        if (AT_FETCH == c.phase)
        {
            ASSERT_TRUE(SQL_SUCCEEDED(code)) << c.what;
            proxy.SetMode(c.mode);
            while (SQL_SUCCEEDED(code = SQLFetch(statement)))
            {
            }
        }
        canceller.join();
        EXPECT_EQ(SQL_ERROR, code);
        EXPECT_EQ("HY008", OdbcTestConnection::FirstState(SQL_HANDLE_STMT, statement))
            << ::testing::PrintToString(OdbcTestConnection::Diagnostics(SQL_HANDLE_STMT, statement));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
}

} // namespace
