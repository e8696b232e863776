// Applications through unixODBC against the JSON servers: the Vidovev-dialect server in JSON
// (current Avatica) and the Calcite 1.3 server, reached by the same connection string as the
// protobuf server. Every column type value by value, unsigned columns, exact decimals and
// doubles, parameters of every type, parameter arrays with their status, data sent in pieces,
// small frames with and without the fetch thread, row counts, and faults as diagnostics.
#include "Common/FaultProxy.h"
#include "Common/TemporaryDirectory.h"
#include "Common/TestPeers.h"
#include "Odbc/ColumnTypeChecks.h"
#include "Odbc/CommonStatementChecks.h"
#include "Odbc/OdbcTestConnection.h"
#include "Odbc/TypedDataCases.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using Varav::EndToEnd::CannedAnswers;
using Varav::EndToEnd::CheckColumnNames;
using Varav::EndToEnd::CheckDecimalDescriptions;
using Varav::EndToEnd::CheckReturnCodesByStatementKind;
using Varav::EndToEnd::CheckTypedDataCase;
using Varav::EndToEnd::CommonTypedDataCases;
using Varav::EndToEnd::FaultProxy;
using Varav::EndToEnd::NULL_CELL;
using Varav::EndToEnd::OdbcTestConnection;
using Varav::EndToEnd::TemporaryDirectory;
using Varav::EndToEnd::TestPeers;
using Varav::EndToEnd::TypedDataCase;

namespace
{

using Rows = std::vector<std::vector<std::string>>;

std::string ReadFirstLine(const std::string& in_path)
{
    std::ifstream in(in_path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The URL of a server: the Calcite 1.3 server that the fixture started, or a dialect peer.
std::string UrlOf(const std::string& in_server)
{
    return ("CALCITE13" == in_server) ? ReadFirstLine(std::string(VARAV_E2E_SERVERS_DIR) + "/calcite13/url")
                                      : TestPeers::Url(in_server);
}

std::string Described(SQLSMALLINT in_handleType, SQLHANDLE in_handle)
{
    return ::testing::PrintToString(OdbcTestConnection::Diagnostics(in_handleType, in_handle));
}

// Each test runs against both JSON servers.
class OdbcJsonTest : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SQL_SUCCEEDED(m_connection.Connect(OdbcTestConnection::ConnectionString(Url()))))
            << Described(SQL_HANDLE_DBC, m_connection.Handle());
    }

    std::string Url() const { return UrlOf(GetParam()); }

    bool Is13() const { return "CALCITE13" == GetParam(); }

    // A table name of this process and server of its own.
    std::string Own(const std::string& in_stem) const
    {
        return in_stem + (Is13() ? "_V4O13_" : "_V4O15_") + std::to_string(getpid());
    }

    OdbcTestConnection m_connection;
};

TEST_P(OdbcJsonTest, EveryColumnTypeValueByValue)
{
    std::vector<TypedDataCase> cases = CommonTypedDataCases();
    cases.push_back({"SELECT UINT_V, ULONG_V, UTINY_V, USMALL_V, UDATE_V FROM UNSIGNEDS ORDER BY ID",
                     {{"UINT_V", SQL_INTEGER},
                      {"ULONG_V", SQL_BIGINT},
                      {"UTINY_V", SQL_TINYINT},
                      {"USMALL_V", SQL_SMALLINT},
                      {"UDATE_V", SQL_TYPE_DATE}},
                     {{"70000", "5000000000", "7", "300", "2024-02-29"},
                      {"2147483647", "9223372036854775807", "127", "32767", "9999-12-31"},
                      {"0", "0", "0", "0", "1970-01-01"},
                      {NULL_CELL, NULL_CELL, NULL_CELL, NULL_CELL, NULL_CELL}}});
    for (const TypedDataCase& c : cases)
    {
        CheckTypedDataCase(m_connection, c, -1);
    }
}

// Every column type the server's database holds and sends over JSON, in every C type.
TEST_P(OdbcJsonTest, EveryColumnTypeInEveryCType)
{
    if (Is13())
    {
        GTEST_SKIP() << "the same database as the current server's, behind an older Avatica";
    }
    Varav::EndToEnd::CheckEveryColumnTypeInEveryCType(m_connection, Own("EVERY_TYPE"), true);
}

// Dates and timestamps before, at and after the Gregorian reform, from literals and parameters.
TEST_P(OdbcJsonTest, DatesAroundTheGregorianReformReadAsStored)
{
    Varav::EndToEnd::CheckDatesAroundTheReform(m_connection, Own("REFORM"));
}

// Unsigned columns say so in the row descriptor.
TEST_P(OdbcJsonTest, UnsignedColumnsAreDescribedAsUnsigned)
{
    SQLHSTMT statement = m_connection.NewStatement();
    ASSERT_EQ(
        SQL_SUCCESS,
        SQLExecDirect(statement, (SQLCHAR*)"SELECT UINT_V, ULONG_V, ID FROM UNSIGNEDS ORDER BY ID", SQL_NTS))
        << Described(SQL_HANDLE_STMT, statement);
    SQLHDESC ird = SQL_NULL_HDESC;
    ASSERT_EQ(SQL_SUCCESS, SQLGetStmtAttr(statement, SQL_ATTR_IMP_ROW_DESC, &ird, 0, nullptr));
    for (SQLSMALLINT column = 1; column <= 3; ++column)
    {
        SCOPED_TRACE(column);
        SQLSMALLINT isUnsigned = -1;
        ASSERT_EQ(SQL_SUCCESS, SQLGetDescField(ird, column, SQL_DESC_UNSIGNED, &isUnsigned, 0, nullptr));
        EXPECT_EQ((3 == column) ? SQL_FALSE : SQL_TRUE, isUnsigned);
    }
    ASSERT_EQ(SQL_SUCCESS, SQLFetch(statement));
    SQLUBIGINT big = 0;
    ASSERT_EQ(SQL_SUCCESS, SQLGetData(statement, 2, SQL_C_UBIGINT, &big, 0, nullptr));
    EXPECT_EQ(5000000000ull, big);
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
}

// A 20-digit decimal comes back without losing a digit, and doubles read into SQL_C_DOUBLE
// keep every bit of the server's value.
TEST_P(OdbcJsonTest, DecimalsAndDoublesArriveExactly)
{
    const std::string table = Own("EXACT");
    m_connection.Run("CREATE TABLE " + table + " (ID INTEGER PRIMARY KEY, D DECIMAL(30,10))");
    m_connection.Run("UPSERT INTO " + table +
                     " VALUES (1, 12345678901234567890.1234567891), (2, -0.0000000001)");
    EXPECT_EQ((Rows{{"12345678901234567890.1234567891"}, {"-.0000000001"}}),
              m_connection.Query("SELECT D FROM " + table + " ORDER BY ID"));
    SQLHSTMT statement = m_connection.NewStatement();
    ASSERT_EQ(
        SQL_SUCCESS,
        SQLExecDirect(statement, (SQLCHAR*)"SELECT DOUBLE_V FROM NUMBERS WHERE ID < 4 ORDER BY ID", SQL_NTS));
    for (const double expected : {3.5, 1.7976931348623157E308, -2.5E-300})
    {
        ASSERT_EQ(SQL_SUCCESS, SQLFetch(statement));
        double read = 0;
        ASSERT_EQ(SQL_SUCCESS, SQLGetData(statement, 1, SQL_C_DOUBLE, &read, 0, nullptr));
        EXPECT_EQ(expected, read);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    m_connection.Run("DROP TABLE " + table);
}

// A thousand computed doubles, read as SQL_C_DOUBLE and as text, are the server's own.
TEST_P(OdbcJsonTest, ComputedDoublesAreTheServersToTheLastBit)
{
    Varav::EndToEnd::CheckDoublesReadExactly(m_connection, Own("DOUBLES"));
}

// One bound parameter of each type through a prepared UPSERT, a 20-digit DECIMAL and a FLOAT
// among them, read back as text.
TEST_P(OdbcJsonTest, ParametersOfEveryType)
{
    const std::string table = Own("PARAMS");
    m_connection.Run(
        "CREATE TABLE " + table +
        " (ID INTEGER PRIMARY KEY, TI TINYINT, SI SMALLINT, BI BIGINT, DB DOUBLE, DE DECIMAL(30,3), "
        "VC VARCHAR(40), WV VARCHAR(40), VB VARBINARY(10), BO BOOLEAN, DA DATE, TM TIME, TS TIMESTAMP(3))");
    SQLHSTMT statement = m_connection.NewStatement();
    const std::string insert = "UPSERT INTO " + table + " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    ASSERT_EQ(SQL_SUCCESS, SQLPrepare(statement, (SQLCHAR*)insert.c_str(), SQL_NTS))
        << Described(SQL_HANDLE_STMT, statement);
    SQLINTEGER id = 7;
    SQLSCHAR tiny = -5;
    SQLSMALLINT small = -300;
    SQLBIGINT big = -9000000000LL;
    double dbl = 0.1;
    char dec[] = "-12345678901234567890.125";
    char text[] = "Grüße ½ €";
    const char16_t wideText[] = u"日本語 😀";
    SQLLEN wideLength = static_cast<SQLLEN>(sizeof(wideText) - sizeof(char16_t));
    unsigned char bytes[] = {0x00, 0xFF, 0x10, 0x20, 0x30};
    SQLLEN bytesLength = sizeof(bytes);
    unsigned char flag = 1;
    SQL_DATE_STRUCT date = {2024, 2, 29};
    SQL_TIME_STRUCT time = {13, 45, 30};
    // Whole seconds: the test server's UPSERT keeps no fraction of a second, even of a literal.
    SQL_TIMESTAMP_STRUCT timestamp = {1969, 7, 20, 20, 17, 40, 0};
    SQLLEN nts = SQL_NTS;
    struct Binding
    {
        SQLSMALLINT cType;
        SQLSMALLINT sqlType;
        SQLULEN size;
        SQLSMALLINT digits;
        SQLPOINTER value;
        SQLLEN bufferLength;
        SQLLEN* indicator;
    };
    const Binding kBindings[] = {
        {SQL_C_SLONG, SQL_INTEGER, 10, 0, &id, 0, nullptr},
        {SQL_C_STINYINT, SQL_TINYINT, 3, 0, &tiny, 0, nullptr},
        {SQL_C_SSHORT, SQL_SMALLINT, 5, 0, &small, 0, nullptr},
        {SQL_C_SBIGINT, SQL_BIGINT, 19, 0, &big, 0, nullptr},
        {SQL_C_DOUBLE, SQL_FLOAT, 15, 0, &dbl, 0, nullptr},
        {SQL_C_CHAR, SQL_DECIMAL, 30, 3, dec, sizeof(dec), &nts},
        {SQL_C_CHAR, SQL_VARCHAR, 40, 0, text, sizeof(text), &nts},
        {SQL_C_WCHAR, SQL_WVARCHAR, 40, 0, const_cast<char16_t*>(wideText), sizeof(wideText), &wideLength},
        {SQL_C_BINARY, SQL_VARBINARY, 10, 0, bytes, sizeof(bytes), &bytesLength},
        {SQL_C_BIT, SQL_BIT, 1, 0, &flag, 0, nullptr},
        {SQL_C_TYPE_DATE, SQL_TYPE_DATE, 10, 0, &date, 0, nullptr},
        {SQL_C_TYPE_TIME, SQL_TYPE_TIME, 8, 0, &time, 0, nullptr},
        {SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 23, 3, &timestamp, 0, nullptr},
    };
    SQLUSMALLINT number = 0;
    for (const Binding& b : kBindings)
    {
        ++number;
        SCOPED_TRACE(number);
        ASSERT_EQ(SQL_SUCCESS, SQLBindParameter(statement, number, SQL_PARAM_INPUT, b.cType, b.sqlType,
                                                b.size, b.digits, b.value, b.bufferLength, b.indicator))
            << Described(SQL_HANDLE_STMT, statement);
    }
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecute(statement))) << Described(SQL_HANDLE_STMT, statement);
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    const Rows expected = {{"7", "-5", "-300", "-9000000000", "0.1", "-12345678901234567890.125", "Grüße ½ €",
                            "日本語 😀", "00FF102030", "1", "2024-02-29", "13:45:30", "1969-07-20 20:17:40"}};
    EXPECT_EQ(expected, m_connection.Query("SELECT * FROM " + table));
    m_connection.Run("DROP TABLE " + table);
}

// Three parameter sets in one execute: each set runs once, in order, with its own status.
TEST_P(OdbcJsonTest, ParameterArraysWithTheStatusOfEachSet)
{
    const std::string table = Own("ARRAYS");
    m_connection.Run("CREATE TABLE " + table + " (ID INTEGER PRIMARY KEY, NAME VARCHAR(10) NOT NULL)");
    SQLHSTMT statement = m_connection.NewStatement();
    const std::string insert = "UPSERT INTO " + table + " VALUES (?, ?)";
    ASSERT_EQ(SQL_SUCCESS, SQLPrepare(statement, (SQLCHAR*)insert.c_str(), SQL_NTS));
    SQLINTEGER ids[3] = {1, 2, 3};
    char names[3][10] = {"one", "", "three"};
    SQLLEN nameLengths[3] = {SQL_NTS, SQL_NULL_DATA, SQL_NTS};
    SQLUSMALLINT statuses[3] = {99, 99, 99};
    SQLULEN processed = 0;
    ASSERT_EQ(SQL_SUCCESS,
              SQLSetStmtAttr(statement, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(3), 0));
    ASSERT_EQ(SQL_SUCCESS, SQLSetStmtAttr(statement, SQL_ATTR_PARAM_STATUS_PTR, statuses, 0));
    ASSERT_EQ(SQL_SUCCESS, SQLSetStmtAttr(statement, SQL_ATTR_PARAMS_PROCESSED_PTR, &processed, 0));
    ASSERT_EQ(SQL_SUCCESS, SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 10, 0,
                                            ids, 0, nullptr));
    ASSERT_EQ(SQL_SUCCESS, SQLBindParameter(statement, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0,
                                            names, sizeof(names[0]), nameLengths));
    // The second set breaks the NOT NULL rule: it alone fails.
    const SQLRETURN code = SQLExecute(statement);
    EXPECT_TRUE((SQL_SUCCESS_WITH_INFO == code) || (SQL_ERROR == code)) << code;
    EXPECT_EQ(3u, processed);
    EXPECT_EQ(SQL_PARAM_SUCCESS, statuses[0]);
    EXPECT_EQ(SQL_PARAM_ERROR, statuses[1]);
    EXPECT_EQ(SQL_PARAM_SUCCESS, statuses[2]);
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    EXPECT_EQ((Rows{{"1", "one"}, {"3", "three"}}),
              m_connection.Query("SELECT * FROM " + table + " ORDER BY ID"));
    m_connection.Run("DROP TABLE " + table);
}

// Text and binary sent at execution time in pieces arrive joined: narrow text, and wide text in
// pieces of 3 bytes that cut its code units, each declared with the size of its 14 characters
// (16 bytes of UTF-8).
TEST_P(OdbcJsonTest, DataSentInPieces)
{
    const std::string table = Own("PIECES");
    m_connection.Run("CREATE TABLE " + table + " (ID INTEGER PRIMARY KEY, T VARCHAR(40), B VARBINARY(10))");
    SQLHSTMT statement = m_connection.NewStatement();
    const std::string insert = "UPSERT INTO " + table + " VALUES (?, ?, ?)";
    ASSERT_EQ(SQL_SUCCESS, SQLPrepare(statement, (SQLCHAR*)insert.c_str(), SQL_NTS));
    struct Piece
    {
        const char* bytes;
        SQLLEN length;
    };
    const std::u16string wide = u"Grüße aus Köln";
    std::vector<Piece> kWide;
    for (size_t at = 0; at < wide.size() * 2; at += 3)
    {
        kWide.push_back({reinterpret_cast<const char*>(wide.data()) + at,
                         static_cast<SQLLEN>(std::min<size_t>(3, wide.size() * 2 - at))});
    }
    const std::vector<Piece> kText = {{"Grüße ", SQL_NTS}, {"aus ", SQL_NTS}, {"Köln", SQL_NTS}};
    const std::vector<Piece> kBinary = {{"\x01\x02", 2}, {"\x00\xFF\x03", 3}};
    for (SQLINTEGER id : {1, 2})
    {
        SCOPED_TRACE(id);
        SQLLEN atExecution = SQL_LEN_DATA_AT_EXEC(0);
        const SQLSMALLINT cType = (1 == id) ? SQL_C_CHAR : SQL_C_WCHAR;
        const SQLSMALLINT sqlType = (1 == id) ? SQL_VARCHAR : SQL_WLONGVARCHAR;
        SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &id, 0, nullptr);
        SQLBindParameter(statement, 2, SQL_PARAM_INPUT, cType, sqlType, 14, 0,
                         reinterpret_cast<SQLPOINTER>(2), 0, &atExecution);
        SQLBindParameter(statement, 3, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_VARBINARY, 10, 0,
                         reinterpret_cast<SQLPOINTER>(3), 0, &atExecution);
        ASSERT_EQ(SQL_NEED_DATA, SQLExecute(statement)) << Described(SQL_HANDLE_STMT, statement);
        SQLPOINTER which = nullptr;
        SQLRETURN code = SQL_NEED_DATA;
        while (SQL_NEED_DATA == (code = SQLParamData(statement, &which)))
        {
            const bool isText = (reinterpret_cast<SQLPOINTER>(2) == which);
            for (const Piece& piece : isText ? ((1 == id) ? kText : kWide) : kBinary)
            {
                ASSERT_EQ(SQL_SUCCESS, SQLPutData(statement, const_cast<char*>(piece.bytes), piece.length))
                    << Described(SQL_HANDLE_STMT, statement);
            }
        }
        ASSERT_TRUE(SQL_SUCCEEDED(code)) << Described(SQL_HANDLE_STMT, statement);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    EXPECT_EQ((Rows{{"Grüße aus Köln", "010200FF03"}, {"Grüße aus Köln", "010200FF03"}}),
              m_connection.Query("SELECT T, B FROM " + table + " ORDER BY ID"));
    m_connection.Run("DROP TABLE " + table);
}

// Frames of three rows, with and without the fetch thread: every row, in order.
TEST_P(OdbcJsonTest, SmallFramesWithAndWithoutTheFetchThread)
{
    const std::string table = Own("BLOCKS");
    const int kRows = 500;
    m_connection.Run("CREATE TABLE " + table + " (ID INTEGER PRIMARY KEY, NAME VARCHAR(20))");
    m_connection.Run("UPSERT INTO " + table + " SELECT X, 'row ' || X FROM UNNEST(SEQUENCE_ARRAY(1, " +
                     std::to_string(kRows) + ", 1)) AS T(X)");
    for (const char* doubleBuffer : {"0", "1"})
    {
        SCOPED_TRACE(doubleBuffer);
        OdbcTestConnection connection;
        ASSERT_TRUE(SQL_SUCCEEDED(connection.Connect(OdbcTestConnection::ConnectionString(
            Url(), std::string("RowsFetchPerBlock=3;EnableDoubleBuffer=") + doubleBuffer))));
        const Rows rows = connection.Query("SELECT ID, NAME FROM " + table + " ORDER BY ID");
        ASSERT_EQ(static_cast<size_t>(kRows), rows.size());
        for (int i = 0; i < kRows; ++i)
        {
            ASSERT_EQ((std::vector<std::string>{std::to_string(i + 1), "row " + std::to_string(i + 1)}),
                      rows[i]);
        }
    }
    m_connection.Run("DROP TABLE " + table);
}

// Each fetch asks for the position of its frame's first row in the whole result, with and
// without the fetch thread, as the dialect server's request log shows (the Calcite 1.3 server
// keeps none).
TEST_P(OdbcJsonTest, FetchOffsetsArePositionsInTheWholeResult)
{
    if (Is13())
    {
        GTEST_SKIP() << "the Calcite 1.3 server keeps no request log";
    }
    Varav::EndToEnd::CheckFetchOffsets(m_connection, GetParam(), Own("OFFSETS"));
}

// A cancel that arrives as the request of the execute that follows the prepare begins ends the
// call with HY008, and the execute never reaches the dialect server (the Calcite 1.3 server
// keeps no request log); the statement's next call runs whole.
TEST_P(OdbcJsonTest, CancelBeforeTheExecuteIsSentEndsTheCall)
{
    Varav::EndToEnd::CheckCancelBeforeTheExecuteIsSent(m_connection, Is13() ? std::string() : GetParam());
}

// NaN and the infinities read as those doubles; text with NUL characters reads whole.
TEST_P(OdbcJsonTest, SpecialDoublesAndTextWithNuls)
{
    Varav::EndToEnd::CheckSpecialDoublesAndTextWithNuls(m_connection);
}

// A CHAR(5) column's values are padded with blanks to five UTF-16 code units, not five bytes.
TEST_P(OdbcJsonTest, FixedTextIsPaddedInUtf16CodeUnits)
{
    Varav::EndToEnd::CheckFixedTextPaddedInCodeUnits(m_connection, Own("PADDED"));
}

// CHAR values the server padded itself read as it sent them, beyond the basic plane too.
TEST_P(OdbcJsonTest, ServerPaddedTextReadsAsSent)
{
    Varav::EndToEnd::CheckServerPaddedTextReadsAsSent(m_connection);
}

// A DECIMAL column holding doubles reads each double's value.
TEST_P(OdbcJsonTest, DecimalDoublesHoldTheirValue)
{
    Varav::EndToEnd::CheckDecimalDoublesHoldTheirValue(m_connection, Own("DECDOUBLES"));
}

// A DECIMAL read as text into a buffer that holds its whole digits but not its point is cut
// with 01004; one place shorter it gets 22003.
TEST_P(OdbcJsonTest, DecimalTextIntoShortBuffers)
{
    Varav::EndToEnd::CheckDecimalTextIntoShortBuffers(m_connection);
}

// A kept statement executed again over a table made again with other columns, types, sizes or
// digits answers by the columns the server describes now, never by those of its prepare. An
// older server's answer describes none: each cell of another kind than its column fails with
// HY000.
TEST_P(OdbcJsonTest, AKeptStatementFollowsItsTableMadeAgain)
{
    if (Is13())
    {
        Varav::EndToEnd::CheckKeptStatementOverATableMadeAgain(m_connection, Own("SWP"), true);
        return;
    }
    Varav::EndToEnd::CheckKeptStatementFollowsItsTableMadeAgain(m_connection, Own("SWP"));
}

// SQL_NULL_DATA alone, sent at execution, stores NULL.
TEST_P(OdbcJsonTest, NullSentAtExecutionIsNull)
{
    Varav::EndToEnd::CheckNullSentAtExecution(m_connection, Own("NULLPIECE"));
}

// Hexadecimal text into binary data is read whole and text that is not well formed refused, bound
// whole or sent at execution in pieces.
TEST_P(OdbcJsonTest, ParameterValuesKeptOrRefused)
{
    Varav::EndToEnd::CheckParameterValuesKeptOrRefused(m_connection, Own("KEPT"));
}

// Text read in pieces too small for its characters moves on with every cut piece.
TEST_P(OdbcJsonTest, EveryCutPieceMovesOn)
{
    Varav::EndToEnd::CheckPiecesMoveOn(m_connection);
}

// A binary value read in parts, as bytes and as hexadecimal text, hands out each part once.
TEST_P(OdbcJsonTest, BinaryPartsMoveOn)
{
    Varav::EndToEnd::CheckBinaryPartsMoveOn(m_connection);
}

// Every cell of a result of text, binary values, numbers and dates read in parts of every size,
// as narrow and wide text and as bytes: each length is what was left, each cut part moves on.
TEST_P(OdbcJsonTest, EveryCellInPartsOfEverySize)
{
    Varav::EndToEnd::CheckEveryCellInParts(m_connection);
}

// Columns are known by their labels: aliases survive a join of two columns of one name.
TEST_P(OdbcJsonTest, ColumnsAreKnownByTheirLabels)
{
    CheckColumnNames(m_connection);
}

// DECIMAL columns, parameters and SQLColumns rows carry the server's precision and scale.
TEST_P(OdbcJsonTest, DecimalsAreDescribedWithTheirDigits)
{
    CheckDecimalDescriptions(m_connection);
}

// DDL returns SQL_SUCCESS; only a DELETE or UPSERT that changed no row returns SQL_NO_DATA.
TEST_P(OdbcJsonTest, ReturnCodesByStatementKind)
{
    CheckReturnCodesByStatementKind(m_connection, Own("KINDS"));
}

TEST_P(OdbcJsonTest, RowCountsOfChangingStatements)
{
    const std::string table = Own("COUNTS");
    struct Case
    {
        std::string sql;
        SQLLEN count;
    };
    const Case kCases[] = {
        // A statement that changes no rows by its kind has no count.
        {"CREATE TABLE " + table + " (ID INTEGER PRIMARY KEY, NAME VARCHAR(20))", -1},
        {"UPSERT INTO " + table + " VALUES (1, 'a'), (2, 'b'), (3, 'c')", 3},
        {"UPSERT INTO " + table + " VALUES (1, 'A')", 1},
        {"DELETE FROM " + table + " WHERE ID = 2", 1},
        {"/* leading comment */ DELETE FROM " + table, 2},
        {"DELETE FROM " + table, 0},
        {"DROP TABLE " + table, -1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(c.count, m_connection.Run(c.sql));
    }
}

// Catalog functions answer over JSON as they do over protocol buffers, in both request shapes.
TEST_P(OdbcJsonTest, CatalogFunctions)
{
    OdbcTestConnection protobuf;
    ASSERT_TRUE(SQL_SUCCEEDED(
        protobuf.Connect(OdbcTestConnection::ConnectionString(TestPeers::Url("DIALECT_PROTOBUF")))));
    struct Case
    {
        const char* what;
        std::function<SQLRETURN(SQLHSTMT)> call;
    };
    const Case kCases[] = {
        {"SQLTables",
         [](SQLHSTMT in_statement) {
             return SQLTables(in_statement, nullptr, 0, nullptr, 0, (SQLCHAR*)"NUMBERS", SQL_NTS, nullptr, 0);
         }},
        {"SQLTables of a type",
         [](SQLHSTMT in_statement)
         {
             return SQLTables(in_statement, nullptr, 0, nullptr, 0, (SQLCHAR*)"UNSIGNEDS", SQL_NTS,
                              (SQLCHAR*)"'TABLE'", SQL_NTS);
         }},
        {"SQLColumns",
         [](SQLHSTMT in_statement) {
             return SQLColumns(in_statement, nullptr, 0, nullptr, 0, (SQLCHAR*)"UNSIGNEDS", SQL_NTS, nullptr,
                               0);
         }},
        {"SQLGetTypeInfo", [](SQLHSTMT in_statement) { return SQLGetTypeInfo(in_statement, SQL_ALL_TYPES); }},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        Rows results[2];
        OdbcTestConnection* connections[2] = {&protobuf, &m_connection};
        for (int i = 0; i < 2; ++i)
        {
            SQLHSTMT statement = connections[i]->NewStatement();
            ASSERT_EQ(SQL_SUCCESS, c.call(statement)) << Described(SQL_HANDLE_STMT, statement);
            results[i] = OdbcTestConnection::FetchAll(statement);
            SQLFreeHandle(SQL_HANDLE_STMT, statement);
        }
        EXPECT_FALSE(results[0].empty());
        EXPECT_EQ(results[0], results[1]);
    }
}

// Where a fault strikes.
enum Phase
{
    AT_CONNECT,
    AT_EXECUTE,
    AT_FETCH,      // the mode applies once the statement ran
    STOP_AT_FETCH, // the proxy stops (the server is gone) once the statement ran
};

// An answer to openConnection that is no openConnection answer fails the connect with 08001
// naming what is wrong with it; the driver's next attempt (the protocol of older servers, which
// this server answers with its own error) does not hide it.
TEST_P(OdbcJsonTest, AnUnusableAnswerToOpenConnectionIsWhatTheConnectReports)
{
    if (Is13())
    {
        GTEST_SKIP() << "an older server opens no connection";
    }
    struct Case
    {
        const char* mode;
        const char* fault; // part of the diagnostic
    };
    const Case kCases[] = {
        {"garbage when=openConnection", "it is not JSON ('\\xFF\\xFF"},
        {"truncate when=openConnection", "it is not JSON ('{"},
        {"body: when=openConnection", "it is empty"},
        {"body:%5B1%5D when=openConnection", "no \"response\" text ('[1]')"},
        {"body:%7B%22response%22%3A%22fetch%22%7D when=openConnection", "a \"fetch\" answer"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mode);
        TemporaryDirectory folder("varav-odbc-json-open");
        FaultProxy proxy;
        FaultProxy::Options options;
        options.mode = c.mode;
        const std::string url = proxy.Start(folder.Path() + "/proxy", Url(), options);
        OdbcTestConnection connection;
        ASSERT_EQ(SQL_ERROR, connection.Connect(OdbcTestConnection::ConnectionString(url)));
        const std::vector<std::string> lines =
            OdbcTestConnection::Diagnostics(SQL_HANDLE_DBC, connection.Handle());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ("08001", lines.front().substr(0, 5)) << lines.front();
        EXPECT_NE(std::string::npos, lines.front().find("answer to openConnection cannot be used"))
            << lines.front();
        EXPECT_NE(std::string::npos, lines.front().find(c.fault)) << lines.front();
        EXPECT_EQ(std::string::npos, lines.front().find("Connection id is null")) << lines.front();
    }
}

TEST_P(OdbcJsonTest, FaultsReachTheApplicationAsDiagnostics)
{
    // A 1.3 server runs a SELECT as a fetch; later frames come by fetch from both.
    const std::string execute = Is13() ? "when=\"fetch\",\"connectionId\"" : "when=\"execute\"";
    const std::string fetch = "when=\"fetch\",\"connectionId\"";
    struct Case
    {
        const char* what;
        Phase phase;
        std::string mode;
        long loginTimeout;
        SQLULEN queryTimeout;
        const char* sql;
        const char* state;
        const char* text; // part of the diagnostic
    };
    const char* const kSelect = "SELECT ID, INT_V FROM NUMBERS ORDER BY ID";
    const std::string error =
        "body:%7B%22response%22%3A%22error%22%2C%22exceptions%22%3A%5B%22java.sql.SQLException%3A%20table%20"
        "exploded%22%5D%2C%22errorMessage%22%3A%22table%20exploded%22%2C%22errorCode%22%3A42%2C%22sqlState%"
        "22%3A%"
        "2242000%22%2C%22severity%22%3A%22ERROR%22%7D";
    const Case kCases[] = {
        {"server down", AT_CONNECT, "refuse", -1, 0, kSelect, "08001", "onnect"},
        {"login time-out", AT_CONNECT, "hang", 2, 0, kSelect, "HYT00", ""},
        {"HTTP 503 at connect", AT_CONNECT, "status:503", -1, 0, kSelect, "HY000", "503"},
        {"HTTP 502 at prepare", AT_EXECUTE, "status:502 when=\"prepare\"", -1, 0, kSelect, "HY000", "502"},
        {"HTTP 500 at execute", AT_EXECUTE, "status:500 " + execute, -1, 0, kSelect, "HY000", ""},
        {"truncated answer", AT_EXECUTE, "truncate " + execute, -1, 0, kSelect, "HY000", ""},
        {"malformed answer", AT_EXECUTE, "garbage when=\"prepare\"", -1, 0, kSelect, "HY000", ""},
        {"an answer of the wrong kind", AT_EXECUTE,
         "body:%7B%22response%22%3A%22closeStatement%22%7D when=\"prepare\"", -1, 0, kSelect, "HY000", ""},
        // Bytes that are no text come back escaped.
        {"an answer of the wrong kind in bytes that are no text", AT_EXECUTE,
         "body:%7B%22response%22%3A%22%FF%FE%01%22%7D when=\"prepare\"", -1, 0, kSelect, "HY000",
         "\\xFF\\xFE\\x01"},
        {"an HTML error page", AT_EXECUTE,
         "body:%3Chtml%3E%3Ctitle%3EError%20500%3C%2Ftitle%3E%3C%2Fhtml%3E when=\"prepare\"", -1, 0, kSelect,
         "HY000", ""},
        {"connection closed", AT_EXECUTE, "close " + execute, -1, 0, kSelect, "08S01", ""},
        {"connection reset", AT_EXECUTE, "reset " + execute, -1, 0, kSelect, "08S01", ""},
        {"the server's own error", AT_EXECUTE, "forward", -1, 0, "SELECT * FROM NO_SUCH_TABLE_V4", "HY000",
         "NO_SUCH_TABLE_V4"},
        {"query time-out at execute", AT_EXECUTE, "hang " + execute, -1, 2, kSelect, "HYT00", ""},
        {"query time-out at fetch", AT_FETCH, "hang " + fetch, -1, 2, kSelect, "HYT00", ""},
        {"HTTP 500 at fetch", AT_FETCH, "status:500 " + fetch, -1, 0, kSelect, "HY000", ""},
        {"cut answer at fetch", AT_FETCH, "cut:20 " + fetch, -1, 0, kSelect, "08S01", ""},
        // A million short rows: few bytes on the wire, far more once parsed; refused unparsed.
        {"a frame of a million rows at fetch", AT_FETCH, "rows:1000000 " + fetch, -1, 0, kSelect, "08S01",
         "too large once decoded"},
        // A frame of no rows that is not the last ends nothing: the fetches go on, and a run
        // of such answers fails.
        {"frames without rows or done", AT_FETCH,
         "body:%7B%22response%22%3A%22fetch%22%2C%22frame%22%3A%7B%22rows%22%3A%5B%5D%7D%7D " + fetch, -1, 0,
         kSelect, "08S01", "fetches in a row"},
        {"server gone during fetch", STOP_AT_FETCH, "forward", -1, 0, kSelect, "08S01", "onnect"},
        // The server's error answer is its error at any HTTP status.
        {"the server's error with status 200 at prepare", AT_EXECUTE, error + " when=\"prepare\"", -1, 0,
         kSelect, "42000", "table exploded"},
        {"the server's error with status 200 at execute", AT_EXECUTE, error + " " + execute, -1, 0, kSelect,
         "42000", "table exploded"},
        {"the server's error with status 200 at fetch", AT_FETCH, error + " " + fetch, -1, 0, kSelect,
         "42000", "table exploded"},
        // Nesting past any answer's is refused unparsed, without exhausting the stack.
        {"an answer nested a million deep at connect", AT_CONNECT, "deep:1000000", -1, 0, kSelect, "08001",
         "nested deeper"},
        {"an answer nested a million deep at execute", AT_EXECUTE, "deep:1000000 " + execute, -1, 0, kSelect,
         "08S01", "nested deeper"},
        {"an answer nested a million deep at fetch", AT_FETCH, "deep:1000000 " + fetch, -1, 0, kSelect,
         "08S01", "nested deeper"},
    };
    TemporaryDirectory sharedFolder("varav-odbc-json-fault");
    FaultProxy shared;
    const std::string sharedUrl = shared.Start(sharedFolder.Path() + "/proxy", Url(), FaultProxy::Options());
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        TemporaryDirectory folder("varav-odbc-json-fault");
        FaultProxy own;
        const bool isOwn = (AT_CONNECT == c.phase) || (STOP_AT_FETCH == c.phase);
        FaultProxy& proxy = isOwn ? own : shared;
        std::string url = sharedUrl;
        if (isOwn)
        {
            FaultProxy::Options options;
            options.mode = (AT_CONNECT == c.phase) ? c.mode : "forward";
            url = own.Start(folder.Path() + "/proxy", Url(), options);
        }
        else
        {
            shared.SetMode("forward");
        }
        const auto start = std::chrono::steady_clock::now();
        OdbcTestConnection connection;
        // Frames of two rows: the four rows need fetches after the execute.
        SQLRETURN code = connection.Connect(OdbcTestConnection::ConnectionString(url, "RowsFetchPerBlock=2"),
                                            c.loginTimeout);
        std::string diagnostic;
        if (!SQL_SUCCEEDED(code))
        {
            diagnostic = OdbcTestConnection::Diagnostics(SQL_HANDLE_DBC, connection.Handle()).front();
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
            code = SQLExecDirect(statement, (SQLCHAR*)c.sql, SQL_NTS);
            if (SQL_SUCCEEDED(code))
            {
                ASSERT_NE(AT_EXECUTE, c.phase) << "executed";
                if (STOP_AT_FETCH == c.phase)
                {
                    proxy.Stop();
                }
                else
                {
                    proxy.SetMode(c.mode);
                }
                size_t rows = 0;
                while (SQL_SUCCEEDED(code = SQLFetch(statement)))
                {
                    ++rows;
                }
                // The first frame's rows arrive before the fault.
                EXPECT_EQ(2u, rows);
            }
            const std::vector<std::string> lines =
                OdbcTestConnection::Diagnostics(SQL_HANDLE_STMT, statement);
            diagnostic = lines.empty() ? "" : lines.front();
            SQLFreeHandle(SQL_HANDLE_STMT, statement);
            // A lost server (class 08) makes the connection dead; any answer leaves it alive.
            SQLUINTEGER dead = 99;
            EXPECT_EQ(SQL_SUCCESS,
                      SQLGetConnectAttr(connection.Handle(), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr));
            EXPECT_EQ((0 == strncmp(c.state, "08", 2)) ? SQL_CD_TRUE : SQL_CD_FALSE, dead);
        }
        EXPECT_EQ(SQL_ERROR, code);
        EXPECT_EQ(c.state, diagnostic.substr(0, 5)) << diagnostic;
        EXPECT_NE(std::string::npos, diagnostic.find(c.text)) << diagnostic;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    }
}

// Bytes as a fault proxy's "body:" mode takes them: every byte but letters and digits
// percent-encoded.
std::string PercentEncoded(const std::string& in_bytes)
{
    std::string encoded;
    for (const char c : in_bytes)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (isalnum(byte))
        {
            encoded += c;
            continue;
        }
        char escaped[4];
        snprintf(escaped, sizeof(escaped), "%%%02X", byte);
        encoded += escaped;
    }
    return encoded;
}

// A text cell read as pyodbc reads one: SQLGetData again after each 01004 until the value ends,
// the parts joined (wide text in ASCII); the failure's SQLSTATE where a call fails, and a note
// where the value ends before it says it does or goes on after its last part.
std::string TextReadInParts(SQLHSTMT in_statement, SQLSMALLINT in_cType, SQLLEN in_bufferLength)
{
    const size_t unit = (SQL_C_WCHAR == in_cType) ? sizeof(SQLWCHAR) : 1;
    std::vector<unsigned char> buffer(static_cast<size_t>(in_bufferLength));
    std::string text;
    for (;;)
    {
        SQLLEN indicator = 0;
        const SQLRETURN code =
            SQLGetData(in_statement, 2, in_cType, buffer.data(), in_bufferLength, &indicator);
        if (SQL_NO_DATA == code)
        {
            return text + " and no more data";
        }
        if (!SQL_SUCCEEDED(code))
        {
            return OdbcTestConnection::FirstState(SQL_HANDLE_STMT, in_statement);
        }
        if (indicator < 0)
        {
            return "NULL";
        }
        // A cut part fills the buffer but for the terminator; the last one is as long as it says.
        const size_t room = static_cast<size_t>(in_bufferLength) - unit;
        const size_t bytes = (SQL_SUCCESS == code) ? static_cast<size_t>(indicator) : room - room % unit;
        for (size_t i = 0; i + unit <= bytes; i += unit)
        {
            text.push_back(static_cast<char>(buffer[i]));
        }
        if (SQL_SUCCESS == code)
        {
            char rest[8];
            return (SQL_NO_DATA == SQLGetData(in_statement, 2, in_cType, rest, sizeof(rest), &indicator))
                       ? text
                       : "NO_DATA";
        }
        if ("01004" != OdbcTestConnection::FirstState(SQL_HANDLE_STMT, in_statement))
        {
            return "not 01004";
        }
    }
}

// A statement id no statement of the server has: closing the hostile server's statement reaches
// none of the server's own.
const char* const HOSTILE_STATEMENT = "2000000000";

// A list of in_count JSON values, each in_value.
std::string ListOf(uint32_t in_count, const std::string& in_value)
{
    std::string list;
    list.reserve(in_count * (in_value.size() + 1));
    for (uint32_t i = 0; i < in_count; ++i)
    {
        list += (0 == i) ? in_value : "," + in_value;
    }
    return list;
}

// A hostile server's answers in JSON, to the requests of the server's generation: a current
// server executes a prepared statement with "execute", a Calcite 1.3 server with "fetch".
CannedAnswers JsonAnswers(bool in_is13)
{
    // A prepare answer of a statement with the columns and parameters, written as JSON.
    const auto prepared = [](const std::string& in_columns, const std::string& in_parameters = "")
    {
        return "body:" +
               PercentEncoded(std::string("{\"response\":\"prepare\",\"statement\":{\"connectionId\":\"c\","
                                          "\"id\":") +
                              HOSTILE_STATEMENT + ",\"signature\":{\"columns\":[" + in_columns +
                              "],\"sql\":\"SELECT 1\",\"parameters\":[" + in_parameters +
                              "],\"cursorFactory\":{\"style\":\"LIST\"}}}}") +
               " when=\"prepare\"";
    };
    CannedAnswers answers;
    answers.prepare = [prepared](uint32_t in_columns, const std::string& in_type, uint32_t in_size)
    {
        const std::string size = std::to_string(in_size);
        const std::string column = "{\"columnName\":\"C\",\"displaySize\":" + size +
                                   ",\"precision\":" + size + ",\"type\":{\"type\":\"scalar\",\"name\":\"" +
                                   in_type + "\"}}";
        return prepared(ListOf(in_columns, column));
    };
    // Columns that say nothing of themselves read as text.
    answers.prepareBare = [prepared](uint32_t in_columns) { return prepared(ListOf(in_columns, "{}")); };
    answers.execute = [in_is13](uint32_t in_columns, const std::string& in_text)
    {
        return "body:" +
               PercentEncoded("{\"response\":\"fetch\",\"frame\":{\"offset\":0,\"done\":true,\"rows\":[[" +
                              ListOf(in_columns, "\"" + in_text + "\"") + "]]}}") +
               (in_is13 ? " when=\"fetch\"" : " when=\"execute\"");
    };
    answers.tables = [](uint32_t in_columns)
    {
        return "body:" +
               PercentEncoded(
                   std::string("{\"response\":\"resultSet\",\"connectionId\":\"c\",\"statementId\":") +
                   HOSTILE_STATEMENT + ",\"ownStatement\":true,\"signature\":{\"columns\":[" +
                   ListOf(in_columns, "{}") + "]},\"firstFrame\":{\"offset\":0,\"done\":true,\"rows\":[]}}") +
               " when=\"getTables\"";
    };
    answers.prepareParameters = [prepared](uint32_t in_parameters)
    {
        return prepared("{\"type\":{\"type\":\"scalar\",\"name\":\"INTEGER\"}}",
                        ListOf(in_parameters, "{\"parameterType\":4}"));
    };
    answers.isRequestInHeader = in_is13;
    return answers;
}

// A hostile server in JSON (one proxy for both checks, as starting and stopping one costs more
// than the checks): its row of 1,000 CHAR(65535) cells holding 'a' reads padded, narrow and
// wide, bound, in pieces and whole, and the driver's memory grows by far less than a padded value
// for each cell read; its signatures of more columns, or of more parameters, than SQLSMALLINT
// counts fail the call that receives them, never read as another count, and 32,767 columns and
// 32,767 parameters are counted whole.
TEST_P(OdbcJsonTest, AHostileServersWideRowsAndSignaturesOfTooManyColumns)
{
    TemporaryDirectory folder("varav-odbc-json-wide");
    FaultProxy proxy;
    const std::string url = proxy.Start(folder.Path() + "/proxy", Url(), FaultProxy::Options());
    OdbcTestConnection connection;
    ASSERT_TRUE(SQL_SUCCEEDED(connection.Connect(OdbcTestConnection::ConnectionString(url))))
        << Described(SQL_HANDLE_DBC, connection.Handle());
    Varav::EndToEnd::CheckHostileCharRowIsPaddedAsRead(connection, proxy, JsonAnswers(Is13()));
    Varav::EndToEnd::CheckCountsPastSmallintAreRefused(connection, proxy, JsonAnswers(Is13()));
}

// A server in JSON whose signatures give DECIMAL columns no usable digits: no read by the
// columns' description cuts a value.
TEST_P(OdbcJsonTest, DecimalsWithoutDigitsReadWhole)
{
    TemporaryDirectory folder("varav-odbc-json-digits");
    FaultProxy proxy;
    const std::string url = proxy.Start(folder.Path() + "/proxy", Url(), FaultProxy::Options());
    OdbcTestConnection connection;
    ASSERT_TRUE(SQL_SUCCEEDED(connection.Connect(OdbcTestConnection::ConnectionString(url))))
        << Described(SQL_HANDLE_DBC, connection.Handle());
    Varav::EndToEnd::CheckUndeclaredDecimalsReadWhole(connection, proxy);
}

// A server in JSON whose cells are of another kind than their columns': each fails with HY000,
// as in protobuf, where JSON can tell the kinds apart.
TEST_P(OdbcJsonTest, CellsOfAnotherKindThanTheirColumnFail)
{
    TemporaryDirectory folder("varav-odbc-json-kinds");
    FaultProxy proxy;
    const std::string url = proxy.Start(folder.Path() + "/proxy", Url(), FaultProxy::Options());
    OdbcTestConnection connection;
    // Frames of one row: the second row comes with a fetch.
    ASSERT_TRUE(
        SQL_SUCCEEDED(connection.Connect(OdbcTestConnection::ConnectionString(url, "RowsFetchPerBlock=1"))))
        << Described(SQL_HANDLE_DBC, connection.Handle());
    Varav::EndToEnd::CheckCellsOfAnotherKindFail(connection, proxy, true, Is13());
}

// A JSON server that sends text in DATE, TIME and TIMESTAMP columns: a date or time reads as
// written, text that is none fails as a conversion does.
TEST_P(OdbcJsonTest, DateAndTimeTextCellsReadAsWrittenOrFail)
{
    TemporaryDirectory folder("varav-odbc-json-datetext");
    FaultProxy proxy;
    const std::string url = proxy.Start(folder.Path() + "/proxy", Url(), FaultProxy::Options());
    OdbcTestConnection connection;
    // Frames of one row: the second row comes with a fetch.
    ASSERT_TRUE(
        SQL_SUCCEEDED(connection.Connect(OdbcTestConnection::ConnectionString(url, "RowsFetchPerBlock=1"))))
        << Described(SQL_HANDLE_DBC, connection.Handle());
    Varav::EndToEnd::CheckDateTimeTextCells(connection, proxy);
}

// A fetched frame whose cells the columns cannot hold: an integer past its column's type fails
// its cell with 22003, text that is not UTF-8 with HY000, at SQLGetData, and the rows after
// read on; a text cell keeps its escaped NUL. Every number that JSON allows is its value, the
// digits of a long decimal read in parts, every one of them. An older server's frame is checked
// before its rows are read, and passes every number: its cells fail alone too.
TEST_P(OdbcJsonTest, CellsTheirColumnsCannotHoldFailAlone)
{
    struct Case
    {
        std::string sql;
        std::string rows;
        std::vector<std::string> expected; // column 2 of each fetched row: its text, or a state
        SQLSMALLINT cType;                 // SQL_C_DOUBLE: the double read, as %.17g; text is read in parts
        SQLLEN bufferLength;
    };
    // Numbers that JSON allows whose exponent or digits pass the range of doubles on the way.
    const std::string tenBillion = "1" + std::string(310, '0') + "e-300";
    const std::string eighteenE7 = "18" + std::string(307, '0') + "e-300";
    // The driver writes a decimal below 1 without a zero before its point.
    const std::string tiny = "." + std::string(2046, '0') + "1";
    const std::string tinier = "." + std::string(4999, '0') + "1";
    const std::string tiniest = "-." + std::string(8190, '0') + "1";
    const Case kCases[] = {
        {"SELECT ID, DOUBLE_V FROM NUMBERS ORDER BY ID",
         "[[3,0e+400],[4,-0],[5,1e400]]",
         {"0", "-0", "22003"},
         SQL_C_DOUBLE,
         0},
        {"SELECT ID, DOUBLE_V FROM NUMBERS ORDER BY ID",
         "[[3," + tenBillion + "],[4," + eighteenE7 + "],[5,-0.0]]",
         {"10000000000", "180000000", "-0"},
         SQL_C_DOUBLE,
         0},
        {"SELECT ID, DEC_V FROM NUMBERS ORDER BY ID",
         "[[3,0E+400],[4,1.25E+2],[5,1e9000]]",
         {"0", "125", "22003"},
         SQL_C_CHAR,
         64},
        // pyodbc's buffer of 4 KiB, wide, and a value of more digits than it holds narrow.
        {"SELECT ID, DEC_V FROM NUMBERS ORDER BY ID",
         "[[3,1E-2047],[4,1e-5000],[5,-1.5E+3]]",
         {tiny, tinier, "-1500"},
         SQL_C_WCHAR,
         4096},
        {"SELECT ID, DEC_V FROM NUMBERS ORDER BY ID",
         "[[3,1E-2047],[4,1e-5000],[5,-1.5E+3]]",
         {tiny, tinier, "-1500"},
         SQL_C_CHAR,
         4096},
        // Buffers that hold the whole digits with the sign, not the point: the digits in parts.
        {"SELECT ID, DEC_V FROM NUMBERS ORDER BY ID",
         "[[3,12.5],[4,-12.5],[5,-1e-8191]]",
         {"22003", "22003", tiniest},
         SQL_C_CHAR,
         2},
        {"SELECT ID, DEC_V FROM NUMBERS ORDER BY ID",
         "[[3,12.5],[4,-12.5],[5,-1e-8191]]",
         {"12.5", "-12.5", tiniest},
         SQL_C_WCHAR,
         4 * sizeof(SQLWCHAR)},
        {"SELECT ID, INT_V FROM NUMBERS ORDER BY ID",
         "[[3,0e400],[4," + tenBillion + "],[5," + eighteenE7 + "]]",
         {"0", "22003", "180000000"},
         SQL_C_CHAR,
         64},
        {"SELECT ID, INT_V FROM NUMBERS ORDER BY ID",
         "[[3,1.5],[4,1e400],[5,-0e-400]]",
         {"22003", "22003", "0"},
         SQL_C_CHAR,
         64},
        {"SELECT ID, BIG_V FROM NUMBERS ORDER BY ID",
         "[[3," + tenBillion + "],[4,0e400],[5,1." + std::string(100, '0') + "]]",
         {"10000000000", "0", "1"},
         SQL_C_CHAR,
         64},
        // A CHAR(8) value the server sent unpadded: eight characters, however many bytes.
        {"SELECT ID, CHAR_V FROM TEXTS ORDER BY ID",
         "[[3,\"\xc3\xa9\"],[4,\"\xe6\x97\xa5\xe6\x9c\xac\"],[5,\"abcdefgh\"]]",
         {"\xc3\xa9       ", "\xe6\x97\xa5\xe6\x9c\xac      ", "abcdefgh"},
         SQL_C_CHAR,
         64},
        {"SELECT ID, INT_V FROM NUMBERS ORDER BY ID",
         "[[3,1099511697776],[4,1099511627777],[5,-7]]",
         {"22003", "22003", "-7"},
         SQL_C_CHAR,
         64},
        {"SELECT ID, BIG_V FROM NUMBERS ORDER BY ID",
         "[[3,9223372036854775808],[4,1.5],[5,1E3]]",
         {"22003", "22003", "1000"},
         SQL_C_CHAR,
         64},
        {"SELECT ID, VARCHAR_V FROM TEXTS ORDER BY ID",
         "[[3,\"\xff\xfe\"],[4,\"\xc0\xaf\"],[5,\"A\\u0000B\"]]",
         {"HY000", "HY000", std::string("A\0B", 3)},
         SQL_C_CHAR,
         64},
    };
    const std::string fetch = "when=\"fetch\",\"connectionId\"";
    TemporaryDirectory folder("varav-odbc-json-cells");
    FaultProxy proxy;
    const std::string url = proxy.Start(folder.Path() + "/proxy", Url(), FaultProxy::Options());
    OdbcTestConnection connection;
    // Frames of two rows, fetched only when the reader comes to them.
    ASSERT_TRUE(SQL_SUCCEEDED(connection.Connect(
        OdbcTestConnection::ConnectionString(url, "RowsFetchPerBlock=2;EnableDoubleBuffer=0"))))
        << Described(SQL_HANDLE_DBC, connection.Handle());
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.sql + " " + c.rows.substr(0, 60) + " " + std::to_string(c.cType));
        proxy.SetMode("forward");
        SQLHSTMT statement = connection.NewStatement();
        ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(statement, (SQLCHAR*)c.sql.c_str(), SQL_NTS))
            << Described(SQL_HANDLE_STMT, statement);
        // The first frame's two rows are the server's; the next frame is the proxy's.
        for (int row = 0; row < 2; ++row)
        {
            ASSERT_EQ(SQL_SUCCESS, SQLFetch(statement)) << Described(SQL_HANDLE_STMT, statement);
        }
        const std::string answer =
            std::string("{\"response\":\"fetch\",\"frame\":{\"offset\":2,\"done\":true,\"rows\":") + c.rows +
            "}}";
        proxy.SetMode("body:" + PercentEncoded(answer) + " " + fetch);
        for (const std::string& expected : c.expected)
        {
            ASSERT_EQ(SQL_SUCCESS, SQLFetch(statement)) << Described(SQL_HANDLE_STMT, statement);
            std::string read;
            if (SQL_C_DOUBLE == c.cType)
            {
                double number = 0;
                SQLLEN indicator = 0;
                if (SQL_SUCCESS == SQLGetData(statement, 2, SQL_C_DOUBLE, &number, 0, &indicator))
                {
                    char text[40];
                    snprintf(text, sizeof(text), "%.17g", number);
                    read = text;
                }
                else
                {
                    read = OdbcTestConnection::FirstState(SQL_HANDLE_STMT, statement);
                }
            }
            else
            {
                read = TextReadInParts(statement, c.cType, c.bufferLength);
            }
            EXPECT_EQ(expected.size(), read.size());
            EXPECT_EQ(expected, read);
        }
        EXPECT_EQ(SQL_NO_DATA, SQLFetch(statement));
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
}

// SQLCancel from another thread ends an execute that the server never answers, and the
// connection goes on.
TEST_P(OdbcJsonTest, CancelFromAnotherThread)
{
    TemporaryDirectory folder("varav-odbc-json-cancel");
    FaultProxy proxy;
    const std::string url = proxy.Start(folder.Path() + "/proxy", Url(), FaultProxy::Options());
    OdbcTestConnection connection;
    ASSERT_TRUE(SQL_SUCCEEDED(connection.Connect(OdbcTestConnection::ConnectionString(url))));
    SQLHSTMT statement = connection.NewStatement();
    proxy.SetMode(Is13() ? "hang when=\"fetch\",\"connectionId\"" : "hang when=\"execute\"");
    const auto start = std::chrono::steady_clock::now();
    std::thread canceller(
        [statement]()
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            SQLCancel(statement);
        });
    const SQLRETURN code = SQLExecDirect(statement, (SQLCHAR*)"SELECT ID FROM NUMBERS", SQL_NTS);
    canceller.join();
    EXPECT_EQ(SQL_ERROR, code);
    EXPECT_EQ("HY008", OdbcTestConnection::FirstState(SQL_HANDLE_STMT, statement))
        << Described(SQL_HANDLE_STMT, statement);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
    proxy.SetMode("forward");
    // The connection goes on.
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    EXPECT_EQ(4u, connection.Query("SELECT ID FROM NUMBERS").size());
}

INSTANTIATE_TEST_SUITE_P(OdbcJson, OdbcJsonTest, ::testing::Values("DIALECT_JSON", "CALCITE13"),
                         [](const ::testing::TestParamInfo<std::string>& in_info) { return in_info.param; });

} // namespace
