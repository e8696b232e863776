// Applications through unixODBC against the Vidovev-dialect server in PROTOBUF: the connect
// keys, what SQLGetInfo answers, every column type of the typed data value by value, unsigned
// columns, NULLs, non-ASCII text in narrow and wide buffers, block fetches, row counts, and
// the texts the server receives.
#include "Common/DialectServer.h"
#include "Common/FaultProxy.h"
#include "Common/ProtobufWire.h"
#include "Common/TemporaryDirectory.h"
#include "Common/TestPeers.h"
#include "Odbc/ColumnTypeChecks.h"
#include "Odbc/CommonStatementChecks.h"
#include "Odbc/OdbcTestConnection.h"
#include "Odbc/TypedDataCases.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <cstring>
#include <string>
#include <vector>

using Varav::EndToEnd::CheckCancelBeforeTheExecuteIsSent;
using Varav::EndToEnd::CheckColumnNames;
using Varav::EndToEnd::CheckDecimalDescriptions;
using Varav::EndToEnd::CheckFetchOffsets;
using Varav::EndToEnd::CheckReturnCodesByStatementKind;
using Varav::EndToEnd::CheckTypedDataCase;
using Varav::EndToEnd::LogField;
using Varav::EndToEnd::RequestLinesOfConnectionThatSent;
using Varav::EndToEnd::CommonTypedDataCases;
using Varav::EndToEnd::DialectServer;
using Varav::EndToEnd::FaultProxy;
using Varav::EndToEnd::NULL_CELL;
using Varav::EndToEnd::OdbcTestConnection;
using Varav::EndToEnd::ProtobufWire;
using Varav::EndToEnd::TemporaryDirectory;
using Varav::EndToEnd::TypedDataCase;
using Varav::EndToEnd::TestPeers;

namespace
{

using Rows = std::vector<std::vector<std::string>>;

std::string Peer()
{
    return TestPeers::Url("DIALECT_PROTOBUF");
}

// A name of this test process's own for the tables it writes.
std::string Own(const std::string& in_name)
{
    return in_name + "_V2_" + std::to_string(getpid());
}

class OdbcStatementsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SQL_SUCCEEDED(m_connection.Connect(OdbcTestConnection::ConnectionString(Peer()))))
            << ::testing::PrintToString(
                   OdbcTestConnection::Diagnostics(SQL_HANDLE_DBC, m_connection.Handle()));
    }

    OdbcTestConnection m_connection;
};

TEST_F(OdbcStatementsTest, InformationAndAttributesOfTheConnection)
{
    struct TextCase
    {
        SQLUSMALLINT info;
        const char* expected;
    };
    const TextCase kTexts[] = {
        {SQL_DBMS_NAME, "Vidovev"},
        {SQL_SERVER_NAME, "Vidovev"},
        {SQL_DATABASE_NAME, "VIDOVEV#"},
        {SQL_KEYWORDS, "UPSERT,INSTR,LPAD,REGEXP_SUBSTR,REGEXP_REPLACE,SPLIT,REVERSE,TO_CHAR"},
        {SQL_DRIVER_NAME, "Varav Vidovev ODBC Driver"},
        {SQL_DRIVER_VER, "01.00.1000"},
    };
    for (const TextCase& c : kTexts)
    {
        SCOPED_TRACE(c.info);
        char value[512] = {0};
        SQLSMALLINT length = 0;
        ASSERT_EQ(SQL_SUCCESS, SQLGetInfo(m_connection.Handle(), c.info, value, sizeof(value), &length));
        EXPECT_STREQ(c.expected, value);
    }
    struct NumberCase
    {
        SQLUSMALLINT info;
        SQLUSMALLINT expected;
    };
    const NumberCase kNumbers[] = {
        {SQL_TXN_CAPABLE, SQL_TC_NONE},
        // The server keeps unquoted names in upper case (EMP, SCOTT) and quoted names as written.
        {SQL_IDENTIFIER_CASE, SQL_IC_UPPER},
        {SQL_QUOTED_IDENTIFIER_CASE, SQL_IC_SENSITIVE},
        // SQL's identifier length: clients size wide name buffers as (length + 1) * 2 bytes in a
        // 16-bit field, which a larger value overflows.
        {SQL_MAX_COLUMN_NAME_LEN, 128},
        {SQL_MAX_IDENTIFIER_LEN, 128},
    };
    for (const NumberCase& c : kNumbers)
    {
        SCOPED_TRACE(c.info);
        SQLUSMALLINT value = 0;
        ASSERT_EQ(SQL_SUCCESS, SQLGetInfo(m_connection.Handle(), c.info, &value, sizeof(value), nullptr));
        EXPECT_EQ(c.expected, value);
    }
    SQLULEN autocommit = 0;
    ASSERT_EQ(SQL_SUCCESS,
              SQLGetConnectAttr(m_connection.Handle(), SQL_ATTR_AUTOCOMMIT, &autocommit, 0, nullptr));
    EXPECT_EQ(static_cast<SQLULEN>(SQL_AUTOCOMMIT_ON), autocommit);
}

// Every column type of the typed data, read as text cell by cell, with the types and sizes
// SQLDescribeCol reports.
TEST_F(OdbcStatementsTest, EveryColumnTypeValueByValue)
{
    for (const TypedDataCase& c : CommonTypedDataCases())
    {
        CheckTypedDataCase(m_connection, c, 3);
    }
}

// Every column type the server's database holds and sends, in every C type.
TEST_F(OdbcStatementsTest, EveryColumnTypeInEveryCType)
{
    Varav::EndToEnd::CheckEveryColumnTypeInEveryCType(m_connection, Own("EVERY_TYPE"), false);
}

// Dates and timestamps before, at and after the Gregorian reform, from literals and parameters.
TEST_F(OdbcStatementsTest, DatesAroundTheGregorianReformReadAsStored)
{
    Varav::EndToEnd::CheckDatesAroundTheReform(m_connection, Own("REFORM"));
}

// Column types and sizes as SQLDescribeCol reports them: text and binary sizes from the
// server's display sizes, and wide text types when the connection asks for them.
TEST_F(OdbcStatementsTest, DescribedTypesAndSizes)
{
    struct Column
    {
        const char* sql;
        const char* keys;
        SQLSMALLINT type;
        SQLULEN size;
    };
    const Column kColumns[] = {
        {"SELECT CHAR_V FROM TEXTS", "", SQL_CHAR, 8},
        {"SELECT VARCHAR_V FROM TEXTS", "", SQL_VARCHAR, 64},
        {"SELECT CHAR_V FROM TEXTS", "UseUnicodeSqlCharacterTypes=1", SQL_WCHAR, 8},
        {"SELECT VARCHAR_V FROM TEXTS", "UseUnicodeSqlCharacterTypes=1", SQL_WVARCHAR, 64},
        {"SELECT VARBINARY_V FROM FLAGS", "", SQL_VARBINARY, 16},
        {"SELECT BOOLEAN_V FROM FLAGS", "", SQL_BIT, 1},
        {"SELECT DATE_V FROM TEMPORALS", "", SQL_TYPE_DATE, 10},
        {"SELECT TIMESTAMP_V FROM TEMPORALS", "", SQL_TYPE_TIMESTAMP, 23},
        {"SELECT INT_V FROM NUMBERS", "", SQL_INTEGER, 10},
        {"SELECT BIG_V FROM NUMBERS", "", SQL_BIGINT, 19},
    };
    for (const Column& c : kColumns)
    {
        SCOPED_TRACE(std::string(c.sql) + " " + c.keys);
        OdbcTestConnection connection;
        ASSERT_TRUE(SQL_SUCCEEDED(connection.Connect(OdbcTestConnection::ConnectionString(Peer(), c.keys))));
        SQLHSTMT statement = connection.NewStatement();
        ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(statement, (SQLCHAR*)c.sql, SQL_NTS));
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        ASSERT_EQ(SQL_SUCCESS,
                  SQLDescribeCol(statement, 1, nullptr, 0, nullptr, &type, &size, nullptr, nullptr));
        EXPECT_EQ(c.type, type);
        EXPECT_EQ(c.size, size);
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
}

// Doubles read into SQL_C_DOUBLE keep every bit of the server's value.
TEST_F(OdbcStatementsTest, DoublesArriveExactly)
{
    SQLHSTMT statement = m_connection.NewStatement();
    ASSERT_EQ(SQL_SUCCESS,
              SQLExecDirect(statement, (SQLCHAR*)"SELECT DOUBLE_V FROM NUMBERS ORDER BY ID", SQL_NTS));
    for (const double expected : {3.5, 1.7976931348623157E308, -2.5E-300})
    {
        ASSERT_EQ(SQL_SUCCESS, SQLFetch(statement));
        double read = 0;
        ASSERT_EQ(SQL_SUCCESS, SQLGetData(statement, 1, SQL_C_DOUBLE, &read, 0, nullptr));
        EXPECT_EQ(expected, read);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
}

// A thousand computed doubles, read as SQL_C_DOUBLE and as text, are the server's own.
TEST_F(OdbcStatementsTest, ComputedDoublesAreTheServersToTheLastBit)
{
    Varav::EndToEnd::CheckDoublesReadExactly(m_connection, Own("DOUBLES"));
}

// A TIMESTAMP WITH TIME ZONE, which the server describes as TIMESTAMP and sends as its text
// (the signature's representation STRING): CURRENT_TIMESTAMP, a literal and a column of the
// type read as the date and time the server wrote, its offset from UTC not applied, with their
// fraction, as SQL_C_CHAR, SQL_C_TYPE_TIMESTAMP and SQL_C_TYPE_DATE (01S07 where a time of day is
// cut), with SQLGetData and bound, to the digits the server declares; a day before the
// Gregorian reform (which the server writes in the proleptic Gregorian calendar) as stored. CURRENT_TIMESTAMP
// reads as LOCALTIMESTAMP of the same statement to the second (the server's zone is UTC), and with the
// microseconds the server gives it beyond LOCALTIMESTAMP's milliseconds.
TEST_F(OdbcStatementsTest, TimestampsWithTimeZoneReadAsWritten)
{
    const std::string table = Own("ZONED");
    m_connection.Run("CREATE TABLE " + table + " (ID INTEGER PRIMARY KEY, A TIMESTAMP WITH TIME ZONE)");
    m_connection.Run(
        "UPSERT INTO " + table +
        " VALUES (1, TIMESTAMP '2024-02-29 13:45:30.123456+02:00'), "
        "(2, TIMESTAMP '1999-12-31 23:59:59-05:30'), (3, NULL), "
        "(4, TIMESTAMP '1000-01-01 12:00:00+00:00'), (5, TIMESTAMP '0001-01-01 00:00:00+00:00')");
    // A day before the Gregorian reform by a parameter too.
    SQLHSTMT insert = m_connection.NewStatement();
    const std::string upsert = "UPSERT INTO " + table + " VALUES (6, ?)";
    SQL_TIMESTAMP_STRUCT sent = {1582, 10, 4, 12, 0, 0, 250000000};
    SQLBindParameter(insert, 1, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 23, 3, &sent, 0,
                     nullptr);
    ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(insert, (SQLCHAR*)upsert.c_str(), SQL_NTS))
        << ::testing::PrintToString(OdbcTestConnection::Diagnostics(SQL_HANDLE_STMT, insert));
    SQLFreeHandle(SQL_HANDLE_STMT, insert);
    // Each cell read as text, as a timestamp and as a date: "text|timestamp|date".
    struct Case
    {
        std::string sql;
        Rows expected; // empty: each row's first cell reads as its second
    };
    const Case kCases[] = {
        {"SELECT CURRENT_TIMESTAMP, LOCALTIMESTAMP FROM (VALUES(0))", {}},
        {"SELECT TIMESTAMP '2024-02-29 13:45:30.5+02:00' FROM (VALUES(0))",
         {{"2024-02-29 13:45:30.5|2024-02-29 13:45:30.500000000|~01S07 2024-02-29"}}},
        {"SELECT A FROM " + table + " ORDER BY ID",
         {{"2024-02-29 13:45:30.123456|2024-02-29 13:45:30.123456000|~01S07 2024-02-29"},
          {"1999-12-31 23:59:59|1999-12-31 23:59:59.000000000|~01S07 1999-12-31"},
          {std::string(NULL_CELL) + "|" + NULL_CELL + "|" + NULL_CELL},
          {"1000-01-01 12:00:00|1000-01-01 12:00:00.000000000|~01S07 1000-01-01"},
          {"0001-01-01 00:00:00|0001-01-01 00:00:00.000000000|0001-01-01"},
          {"1582-10-04 12:00:00.250000|1582-10-04 12:00:00.250000000|~01S07 1582-10-04"}}},
    };
    const SQLSMALLINT kTypes[] = {SQL_C_CHAR, SQL_C_TYPE_TIMESTAMP, SQL_C_TYPE_DATE};
    // A value read in one of the C types as text, and the warning that came with it.
    const auto text = [](SQLSMALLINT in_cType, const unsigned char* in_buffer, SQLLEN in_indicator)
    {
        char out[64] = {0};
        if (SQL_NULL_DATA == in_indicator)
        {
            return std::string(NULL_CELL);
        }
        if (SQL_C_CHAR == in_cType)
        {
            return std::string(reinterpret_cast<const char*>(in_buffer), static_cast<size_t>(in_indicator));
        }
        if (SQL_C_TYPE_TIMESTAMP == in_cType)
        {
            SQL_TIMESTAMP_STRUCT value;
            memcpy(&value, in_buffer, sizeof(value));
            snprintf(out, sizeof(out), "%04d-%02u-%02u %02u:%02u:%02u.%09u", value.year, value.month,
                     value.day, value.hour, value.minute, value.second,
                     static_cast<unsigned>(value.fraction));
            return std::string(out);
        }
        SQL_DATE_STRUCT value;
        memcpy(&value, in_buffer, sizeof(value));
        snprintf(out, sizeof(out), "%04d-%02u-%02u", value.year, value.month, value.day);
        return std::string(out);
    };
    for (const Case& c : kCases)
    for (const bool bound : {false, true})
    {
        SCOPED_TRACE(c.sql + (bound ? ", bound" : ", SQLGetData"));
        SQLHSTMT statement = m_connection.NewStatement();
        ASSERT_EQ(SQL_SUCCESS, SQLPrepare(statement, (SQLCHAR*)c.sql.c_str(), SQL_NTS));
        SQLSMALLINT columns = 0;
        ASSERT_EQ(SQL_SUCCESS, SQLNumResultCols(statement, &columns));
        for (SQLUSMALLINT column = 1; column <= columns; ++column)
        {
            SQLSMALLINT type = 0;
            ASSERT_EQ(SQL_SUCCESS, SQLDescribeCol(statement, column, nullptr, 0, nullptr, &type, nullptr,
                                                  nullptr, nullptr));
            EXPECT_EQ(SQL_TYPE_TIMESTAMP, type);
        }
        // One execution for each C type; a row's cells joined with "|", the C types' apart.
        Rows read;
        for (size_t t = 0; t < 3; ++t)
        {
            unsigned char buffers[2][64];
            SQLLEN indicators[2] = {0, 0};
            for (SQLUSMALLINT column = 1; bound && (column <= columns); ++column)
            {
                SQLBindCol(statement, column, kTypes[t], buffers[column - 1], sizeof(buffers[0]),
                           &indicators[column - 1]);
            }
            ASSERT_EQ(SQL_SUCCESS, SQLExecute(statement)) << ::testing::PrintToString(
                OdbcTestConnection::Diagnostics(SQL_HANDLE_STMT, statement));
            size_t row = 0;
            for (SQLRETURN code = SQLFetch(statement); SQL_NO_DATA != code; code = SQLFetch(statement), ++row)
            {
                ASSERT_TRUE(SQL_SUCCEEDED(code)) << ::testing::PrintToString(
                    OdbcTestConnection::Diagnostics(SQL_HANDLE_STMT, statement));
                // A bound row's warning is the fetch's; a read's is its SQLGetData's.
                std::string warning =
                    (SQL_SUCCESS_WITH_INFO == code)
                        ? "~" + OdbcTestConnection::FirstState(SQL_HANDLE_STMT, statement) + " "
                        : "";
                std::vector<std::string> cells;
                for (SQLUSMALLINT column = 1; column <= columns; ++column)
                {
                    if (!bound)
                    {
                        const SQLRETURN got = SQLGetData(statement, column, kTypes[t], buffers[column - 1],
                                                         sizeof(buffers[0]), &indicators[column - 1]);
                        ASSERT_TRUE(SQL_SUCCEEDED(got)) << ::testing::PrintToString(
                            OdbcTestConnection::Diagnostics(SQL_HANDLE_STMT, statement));
                        warning = (SQL_SUCCESS_WITH_INFO == got)
                                      ? "~" + OdbcTestConnection::FirstState(SQL_HANDLE_STMT, statement) + " "
                                      : "";
                    }
                    cells.push_back(warning + text(kTypes[t], buffers[column - 1], indicators[column - 1]));
                }
                if (read.size() <= row)
                {
                    read.push_back(std::vector<std::string>(cells.size()));
                }
                for (size_t i = 0; i < cells.size(); ++i)
                {
                    read[row][i] += ((0 == t) ? "" : "|") + cells[i];
                }
            }
            SQLCloseCursor(statement);
            SQLFreeStmt(statement, SQL_UNBIND);
        }
        if (c.expected.empty())
        {
            // Each C type's reads of the two columns agree to the second.
            ASSERT_EQ(1u, read.size());
            std::vector<std::string> parts[2];
            for (size_t i = 0; i < 2; ++i)
            {
                std::string rest = read[0][i] + "|";
                for (size_t bar = rest.find('|'); std::string::npos != bar; bar = rest.find('|'))
                {
                    parts[i].push_back(rest.substr(0, bar));
                    rest = rest.substr(bar + 1);
                }
            }
            ASSERT_EQ(3u, parts[0].size()) << read[0][0];
            ASSERT_EQ(3u, parts[1].size()) << read[0][1];
            for (size_t t = 0; t < 3; ++t)
            {
                EXPECT_EQ(parts[1][t].substr(0, 19), parts[0][t].substr(0, 19))
                    << read[0][0] << ", " << read[0][1];
            }
            EXPECT_EQ("20", parts[0][0].substr(0, 2)) << read[0][0];
        }
        else
        {
            EXPECT_EQ(c.expected, read);
        }
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
    m_connection.Run("DROP TABLE " + table);
}

// Unsigned columns: the row descriptor says so, and the full unsigned range reads back in
// unsigned C types.
TEST_F(OdbcStatementsTest, UnsignedColumns)
{
    SQLHSTMT statement = m_connection.NewStatement();
    ASSERT_EQ(
        SQL_SUCCESS,
        SQLExecDirect(statement,
                      (SQLCHAR*)"SELECT UINT_V, ULONG_V, UTINY_V, USMALL_V, ID FROM UNSIGNEDS ORDER BY ID",
                      SQL_NTS));
    SQLHDESC ird = SQL_NULL_HDESC;
    ASSERT_EQ(SQL_SUCCESS, SQLGetStmtAttr(statement, SQL_ATTR_IMP_ROW_DESC, &ird, 0, nullptr));
    for (SQLSMALLINT column = 1; column <= 5; ++column)
    {
        SCOPED_TRACE(column);
        SQLSMALLINT isUnsigned = -1;
        ASSERT_EQ(SQL_SUCCESS, SQLGetDescField(ird, column, SQL_DESC_UNSIGNED, &isUnsigned, 0, nullptr));
        EXPECT_EQ((5 == column) ? SQL_FALSE : SQL_TRUE, isUnsigned);
    }
    struct Row
    {
        SQLUINTEGER uint;
        SQLUBIGINT ulong;
        SQLCHAR utiny;
        SQLUSMALLINT usmall;
        bool isNull;
    };
    const Row kRows[] = {
        {70000u, 5000000000ull, 7, 300, false},
        {2147483647u, 9223372036854775807ull, 127, 32767, false},
        {0, 0, 0, 0, false},
        {0, 0, 0, 0, true},
    };
    for (const Row& expected : kRows)
    {
        ASSERT_EQ(SQL_SUCCESS, SQLFetch(statement));
        Row read{};
        SQLLEN indicator = 0;
        ASSERT_EQ(SQL_SUCCESS, SQLGetData(statement, 1, SQL_C_ULONG, &read.uint, 0, &indicator));
        EXPECT_EQ(expected.isNull, SQL_NULL_DATA == indicator);
        ASSERT_EQ(SQL_SUCCESS, SQLGetData(statement, 2, SQL_C_UBIGINT, &read.ulong, 0, &indicator));
        ASSERT_EQ(SQL_SUCCESS, SQLGetData(statement, 3, SQL_C_UTINYINT, &read.utiny, 0, &indicator));
        ASSERT_EQ(SQL_SUCCESS, SQLGetData(statement, 4, SQL_C_USHORT, &read.usmall, 0, &indicator));
        if (!expected.isNull)
        {
            EXPECT_EQ(expected.uint, read.uint);
            EXPECT_EQ(expected.ulong, read.ulong);
            EXPECT_EQ(expected.utiny, read.utiny);
            EXPECT_EQ(expected.usmall, read.usmall);
        }
    }
    EXPECT_EQ(SQL_NO_DATA, SQLFetch(statement));
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
}

// Non-ASCII text arrives whole in UTF-8 narrow buffers and UTF-16 wide buffers, also when read
// in pieces smaller than a character sequence; each cut piece tells how much remained.
TEST_F(OdbcStatementsTest, NonAsciiTextNarrowAndWide)
{
    const std::u16string kWide[] = {u"Grüße aus Köln – ½ € ≠ ¥", u"日本語のテキスト, Ελληνικά, русский, 😀"};
    SQLHSTMT statement = m_connection.NewStatement();
    ASSERT_EQ(SQL_SUCCESS,
              SQLExecDirect(statement, (SQLCHAR*)"SELECT VARCHAR_V FROM TEXTS WHERE ID IN (2, 3) ORDER BY ID",
                            SQL_NTS));
    for (const std::u16string& expected : kWide)
    {
        ASSERT_EQ(SQL_SUCCESS, SQLFetch(statement));
        std::u16string read;
        SQLWCHAR piece[5];
        for (;;)
        {
            SQLLEN indicator = 0;
            const SQLRETURN code = SQLGetData(statement, 1, SQL_C_WCHAR, piece, sizeof(piece), &indicator);
            if (SQL_NO_DATA == code)
            {
                break;
            }
            ASSERT_TRUE(SQL_SUCCEEDED(code));
            EXPECT_EQ(static_cast<SQLLEN>((expected.size() - read.size()) * sizeof(SQLWCHAR)), indicator);
            const size_t units =
                (SQL_SUCCESS_WITH_INFO == code) ? 4 : static_cast<size_t>(indicator) / sizeof(SQLWCHAR);
            read.append(reinterpret_cast<const char16_t*>(piece), units);
            if (SQL_SUCCESS == code)
            {
                break;
            }
        }
        EXPECT_TRUE(expected == read) << "read " << read.size() << " UTF-16 units";
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
}

// NaN and the infinities read as those doubles; text with NUL characters reads whole.
TEST_F(OdbcStatementsTest, SpecialDoublesAndTextWithNuls)
{
    Varav::EndToEnd::CheckSpecialDoublesAndTextWithNuls(m_connection);
}

// A CHAR(5) column's values are padded with blanks to five UTF-16 code units, not five bytes.
TEST_F(OdbcStatementsTest, FixedTextIsPaddedInUtf16CodeUnits)
{
    Varav::EndToEnd::CheckFixedTextPaddedInCodeUnits(m_connection, Own("PADDED"));
}

// CHAR values the server padded itself read as it sent them, beyond the basic plane too.
TEST_F(OdbcStatementsTest, ServerPaddedTextReadsAsSent)
{
    Varav::EndToEnd::CheckServerPaddedTextReadsAsSent(m_connection);
}

// A DECIMAL column holding doubles reads each double's value.
TEST_F(OdbcStatementsTest, DecimalDoublesHoldTheirValue)
{
    Varav::EndToEnd::CheckDecimalDoublesHoldTheirValue(m_connection, Own("DECDOUBLES"));
}

// A DECIMAL read as text into a buffer that holds its whole digits but not its point is cut
// with 01004; one place shorter it gets 22003.
TEST_F(OdbcStatementsTest, DecimalTextIntoShortBuffers)
{
    Varav::EndToEnd::CheckDecimalTextIntoShortBuffers(m_connection);
}

// A kept statement executed again over a table made again with other columns, types, sizes or
// digits answers by the columns the server describes now, bound and read with SQLGetData, never
// by those of its prepare.
TEST_F(OdbcStatementsTest, AKeptStatementFollowsItsTableMadeAgain)
{
    Varav::EndToEnd::CheckKeptStatementFollowsItsTableMadeAgain(m_connection, Own("SWP"));
}

// SQL_NULL_DATA alone, sent at execution, stores NULL.
TEST_F(OdbcStatementsTest, NullSentAtExecutionIsNull)
{
    Varav::EndToEnd::CheckNullSentAtExecution(m_connection, Own("NULLPIECE"));
}

// Text read in pieces too small for its characters moves on with every cut piece.
TEST_F(OdbcStatementsTest, EveryCutPieceMovesOn)
{
    Varav::EndToEnd::CheckPiecesMoveOn(m_connection);
}

// A binary value read in parts, as bytes and as hexadecimal text, hands out each part once.
TEST_F(OdbcStatementsTest, BinaryPartsMoveOn)
{
    Varav::EndToEnd::CheckBinaryPartsMoveOn(m_connection);
}

// Every cell of a result of text, binary values, numbers and dates read in parts of every size,
// as narrow and wide text and as bytes: each length is what was left, each cut part moves on.
TEST_F(OdbcStatementsTest, EveryCellInPartsOfEverySize)
{
    Varav::EndToEnd::CheckEveryCellInParts(m_connection);
}

// A client built for wide text (Perl's DBD::ODBC) sizes its column-name buffers from
// SQL_MAX_COLUMN_NAME_LEN as (length + 1) * 2 bytes in a 16-bit field: the names of a result,
// up to the longest the server takes, come whole into such a buffer; a buffer too small for a
// name gets it cut with 01004 and its full length, as ever.
TEST_F(OdbcStatementsTest, NamesFitBuffersSizedFromTheReportedMaximum)
{
    SQLUSMALLINT maximum = 0;
    ASSERT_EQ(SQL_SUCCESS,
              SQLGetInfo(m_connection.Handle(), SQL_MAX_COLUMN_NAME_LEN, &maximum, sizeof(maximum), nullptr));
    const SQLSMALLINT bytes = static_cast<SQLSMALLINT>((maximum + 1) * 2);
    ASSERT_LT(0, bytes) << "SQL_MAX_COLUMN_NAME_LEN " << maximum << " overflows a 16-bit buffer size";
    // The server's own longest identifier.
    const std::string longName(std::min<size_t>(maximum, 128), 'L');
    SQLHSTMT statement = m_connection.NewStatement();
    const std::string text =
        "SELECT ID AS ROW_IDENTIFIER, VARCHAR_V AS \"" + longName + "\" FROM TEXTS WHERE ID = 1";
    ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(statement, (SQLCHAR*)text.c_str(), SQL_NTS))
        << ::testing::PrintToString(OdbcTestConnection::Diagnostics(SQL_HANDLE_STMT, statement));
    std::vector<SQLWCHAR> name(static_cast<size_t>(bytes) / sizeof(SQLWCHAR));
    SQLSMALLINT length = 0;
    const SQLSMALLINT units = static_cast<SQLSMALLINT>(name.size());
    ASSERT_EQ(SQL_SUCCESS,
              SQLDescribeColW(statement, 1, name.data(), units, &length, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(14, length);
    EXPECT_TRUE(std::u16string(u"ROW_IDENTIFIER") == reinterpret_cast<const char16_t*>(name.data()));
    ASSERT_EQ(SQL_SUCCESS,
              SQLDescribeColW(statement, 2, name.data(), units, &length, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(static_cast<SQLSMALLINT>(longName.size()), length);
    const std::u16string wideName(longName.begin(), longName.end());
    EXPECT_TRUE(wideName == reinterpret_cast<const char16_t*>(name.data()));
    SQLWCHAR small[8];
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO,
              SQLDescribeColW(statement, 2, small, 8, &length, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ("01004", OdbcTestConnection::FirstState(SQL_HANDLE_STMT, statement));
    EXPECT_EQ(static_cast<SQLSMALLINT>(longName.size()), length);
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
}

// Frames of three rows over a table of a few thousand, with and without the double buffer:
// every row in order, and the server saw fetches of three.
TEST_F(OdbcStatementsTest, SmallFramesWithAndWithoutDoubleBuffer)
{
    const std::string table = Own("BLOCKS");
    const int kRows = 3000;
    m_connection.Run("CREATE TABLE " + table + " (ID INTEGER PRIMARY KEY, NAME VARCHAR(20))");
    m_connection.Run("UPSERT INTO " + table + " SELECT X, 'row ' || X FROM UNNEST(SEQUENCE_ARRAY(1, " +
                     std::to_string(kRows) + ", 1)) AS T(X)");
    const std::string sql = "SELECT ID, NAME FROM " + table + " ORDER BY ID";
    size_t occurrence = 0;
    for (const char* doubleBuffer : {"0", "1"})
    {
        SCOPED_TRACE(doubleBuffer);
        OdbcTestConnection connection;
        ASSERT_TRUE(SQL_SUCCEEDED(connection.Connect(OdbcTestConnection::ConnectionString(
            Peer(), std::string("RowsFetchPerBlock=3;EnableDoubleBuffer=") + doubleBuffer))));
        const Rows rows = connection.Query(sql);
        ASSERT_EQ(static_cast<size_t>(kRows), rows.size());
        for (int i = 0; i < kRows; ++i)
        {
            ASSERT_EQ((std::vector<std::string>{std::to_string(i + 1), "row " + std::to_string(i + 1)}),
                      rows[i]);
        }
        size_t fetches = 0;
        for (const std::string& line :
             RequestLinesOfConnectionThatSent("DIALECT_PROTOBUF", sql, occurrence++))
        {
            if ("fetch" == LogField(line, "kind"))
            {
                ++fetches;
                EXPECT_EQ("3", LogField(line, "fetchSize")) << line;
            }
        }
        EXPECT_GE(fetches, static_cast<size_t>(kRows / 3 - 1));
    }
    m_connection.Run("DROP TABLE " + table);
}

// The server promises nothing of what a cursor sees of changes made while it is open, so an
// insensitive cursor is answered with 01S02 and the cursor reads back unspecified, as
// SQLGetInfo(SQL_CURSOR_SENSITIVITY) says; a change made under an open cursor, with frames of
// two rows, reads as one version of the rows or the other.
TEST_F(OdbcStatementsTest, AnInsensitiveCursorIsAnsweredAsUnspecified)
{
    const std::string table = Own("SENS");
    m_connection.Run("CREATE TABLE " + table + " (K INTEGER PRIMARY KEY, V INTEGER)");
    m_connection.Run("UPSERT INTO " + table + " VALUES (1, 0), (2, 0), (3, 0), (4, 0)");
    OdbcTestConnection connection;
    ASSERT_TRUE(SQL_SUCCEEDED(
        connection.Connect(OdbcTestConnection::ConnectionString(Peer(), "RowsFetchPerBlock=2"))));
    // A number of 32 bits, followed by bytes the answer leaves as they are.
    SQLUINTEGER promised[2] = {99, 99};
    SQLSMALLINT length = 0;
    ASSERT_EQ(SQL_SUCCESS,
              SQLGetInfo(connection.Handle(), SQL_CURSOR_SENSITIVITY, promised, sizeof(promised), &length));
    EXPECT_EQ(static_cast<SQLUINTEGER>(SQL_UNSPECIFIED), promised[0]);
    EXPECT_EQ(99u, promised[1]);
    EXPECT_EQ(4, length);

    SQLHSTMT cursor = connection.NewStatement();
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, SQLSetStmtAttr(cursor, SQL_ATTR_CURSOR_SENSITIVITY,
                                                    reinterpret_cast<SQLPOINTER>(SQL_INSENSITIVE), 0));
    EXPECT_EQ("01S02", OdbcTestConnection::FirstState(SQL_HANDLE_STMT, cursor));
    SQLULEN kept = 99;
    ASSERT_EQ(SQL_SUCCESS, SQLGetStmtAttr(cursor, SQL_ATTR_CURSOR_SENSITIVITY, &kept, 0, nullptr));
    EXPECT_EQ(static_cast<SQLULEN>(SQL_UNSPECIFIED), kept);

    const std::string sql = "SELECT K, V FROM " + table + " ORDER BY K";
    ASSERT_EQ(SQL_SUCCESS,
              SQLExecDirect(cursor, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS));
    ASSERT_EQ(SQL_SUCCESS, SQLFetch(cursor));
    ASSERT_EQ(SQL_SUCCESS, SQLFetch(cursor));
    EXPECT_EQ(2, connection.Run("UPSERT INTO " + table + " SELECT K, V + 1 FROM " + table + " WHERE K > 2"));
    const Rows rest = OdbcTestConnection::FetchAll(cursor);
    EXPECT_TRUE((Rows{{"3", "0"}, {"4", "0"}} == rest) || (Rows{{"3", "1"}, {"4", "1"}} == rest))
        << ::testing::PrintToString(rest);
    m_connection.Run("DROP TABLE " + table);
}

// Columns are known by their labels: aliases survive a join of two columns of one name.
TEST_F(OdbcStatementsTest, ColumnsAreKnownByTheirLabels)
{
    CheckColumnNames(m_connection);
}

// DECIMAL columns, parameters and SQLColumns rows carry the server's precision and scale.
TEST_F(OdbcStatementsTest, DecimalsAreDescribedWithTheirDigits)
{
    CheckDecimalDescriptions(m_connection);
}

// Scott's NUMERIC(7,2) salaries are described as (7, 2) by SQLDescribeCol and SQLColumns alike,
// in both serialisations, and read as the server holds them.
TEST(OdbcScottTest, SalariesAreSevenDigitsWithTwoDecimals)
{
    TemporaryDirectory dir("varav-scott");
    for (const char* serialization : {"PROTOBUF", "JSON"})
    {
        SCOPED_TRACE(serialization);
        DialectServer server;
        DialectServer::Options options;
        options.serialization = serialization;
        options.data = "scott";
        const std::string url = server.Start(dir.Path() + "/" + serialization, options);
        OdbcTestConnection connection;
        ASSERT_TRUE(SQL_SUCCEEDED(connection.Connect(OdbcTestConnection::ConnectionString(url))))
            << ::testing::PrintToString(OdbcTestConnection::Diagnostics(SQL_HANDLE_DBC, connection.Handle()));
        SQLHSTMT statement = connection.NewStatement();
        ASSERT_EQ(
            SQL_SUCCESS,
            SQLExecDirect(statement, (SQLCHAR*)"SELECT SAL FROM SCOTT.EMP WHERE EMPNO = 7499", SQL_NTS));
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = -1;
        ASSERT_EQ(SQL_SUCCESS,
                  SQLDescribeCol(statement, 1, nullptr, 0, nullptr, &type, &size, &digits, nullptr));
        EXPECT_EQ(SQL_DECIMAL, type);
        EXPECT_EQ(7u, size);
        EXPECT_EQ(2, digits);
        EXPECT_EQ((Rows{{"1600.00"}}), OdbcTestConnection::FetchAll(statement));
        SQLFreeHandle(SQL_HANDLE_STMT, statement);

        statement = connection.NewStatement();
        ASSERT_EQ(SQL_SUCCESS, SQLColumns(statement, nullptr, 0, (SQLCHAR*)"SCOTT", SQL_NTS, (SQLCHAR*)"EMP",
                                          SQL_NTS, (SQLCHAR*)"SAL", SQL_NTS));
        // DATA_TYPE, COLUMN_SIZE, BUFFER_LENGTH, DECIMAL_DIGITS
        const Rows rows = OdbcTestConnection::FetchAll(statement);
        ASSERT_EQ(1u, rows.size());
        EXPECT_EQ((std::vector<std::string>{"3", "7", "9", "2"}),
                  (std::vector<std::string>{rows[0][4], rows[0][6], rows[0][7], rows[0][8]}));
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
}

// DDL returns SQL_SUCCESS; only a DELETE or UPSERT that changed no row returns SQL_NO_DATA.
TEST_F(OdbcStatementsTest, ReturnCodesByStatementKind)
{
    CheckReturnCodesByStatementKind(m_connection, Own("KINDS"));
}

// Each fetch asks from the position of its frame's first row in the whole result, with and
// without the fetch thread, and none follows the frame that holds the last row.
TEST_F(OdbcStatementsTest, FetchOffsetsArePositionsInTheWholeResult)
{
    CheckFetchOffsets(m_connection, "DIALECT_PROTOBUF", Own("OFFSETS"));
}

TEST_F(OdbcStatementsTest, CancelBeforeTheExecuteIsSentEndsTheCall)
{
    CheckCancelBeforeTheExecuteIsSent(m_connection, "DIALECT_PROTOBUF");
}

TEST_F(OdbcStatementsTest, RowCountsOfChangingStatements)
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
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(c.count, m_connection.Run(c.sql));
    }
    m_connection.Run("DROP TABLE " + table);
}

// An execute answer with the count, as a proxy mode that answers the next execute with it.
std::string CountAnswerMode(uint64_t in_count)
{
    std::string result;
    ProtobufWire::AppendBytes(result, 1, "c");
    result += '\x30'; // update_count, a varint
    ProtobufWire::AppendVarint(result, in_count);
    std::string response;
    ProtobufWire::AppendBytes(response, 1, result);
    std::string wire;
    ProtobufWire::AppendBytes(wire, 1, "org.apache.calcite.avatica.proto.Responses$ExecuteResponse");
    ProtobufWire::AppendBytes(wire, 2, response);
    std::string mode = "body:";
    for (const unsigned char byte : wire)
    {
        char escaped[4];
        snprintf(escaped, sizeof(escaped), "%%%02X", byte);
        mode += escaped;
    }
    return mode + " when=ExecuteRequest times=1";
}

// Counts beyond 32 bits reach SQLRowCount whole where SQLLEN holds them; where it does not
// (32-bit builds), the largest SQLLEN with a warning, never the low bits.
TEST_F(OdbcStatementsTest, RowCountsBeyondThirtyTwoBits)
{
    TemporaryDirectory folder("varav-odbc-count");
    FaultProxy proxy;
    const std::string url = proxy.Start(folder.Path() + "/proxy", Peer(), FaultProxy::Options());
    OdbcTestConnection connection;
    ASSERT_TRUE(SQL_SUCCEEDED(connection.Connect(OdbcTestConnection::ConnectionString(url))));
    const SQLLEN largest = std::numeric_limits<SQLLEN>::max();
    const bool fits = sizeof(SQLLEN) >= sizeof(int64_t);
    struct Case
    {
        uint64_t count;
        SQLLEN reported;
        SQLRETURN code;
    };
    const Case kCases[] = {
        {7, 7, SQL_SUCCESS},
        {2147483647u, 2147483647, SQL_SUCCESS},
        {2147483648u, fits ? static_cast<SQLLEN>(2147483648u) : largest,
         fits ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO},
        {4294967295u, fits ? static_cast<SQLLEN>(4294967295u) : largest,
         fits ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO},
        {5000000000u, fits ? static_cast<SQLLEN>(5000000000u) : largest,
         fits ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.count);
        proxy.SetMode(CountAnswerMode(c.count));
        SQLHSTMT statement = connection.NewStatement();
        ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(statement, (SQLCHAR*)"DELETE FROM EMPTY_TABLE", SQL_NTS))
            << ::testing::PrintToString(OdbcTestConnection::Diagnostics(SQL_HANDLE_STMT, statement));
        SQLLEN count = 0;
        EXPECT_EQ(c.code, SQLRowCount(statement, &count));
        EXPECT_EQ(c.reported, count);
        EXPECT_EQ((SQL_SUCCESS == c.code) ? "" : "01000",
                  OdbcTestConnection::FirstState(SQL_HANDLE_STMT, statement));
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
}

// What SQLNativeSql answers and what reaches the server: the synthetic catalog removed where it
// qualifies a table, INSERT sent as UPSERT, everything else as written.
TEST_F(OdbcStatementsTest, NativeTextsAndWhatTheServerReceives)
{
    const std::string table = Own("NATIVE");
    m_connection.Run("CREATE TABLE " + table + " (ID INTEGER PRIMARY KEY, NAME VARCHAR(20))");
    struct Case
    {
        std::string sql;
        std::string native;   // SQLNativeSql
        std::string received; // the server's request log
        bool succeeds;
    };
    const Case kCases[] = {
        {"SELECT ID FROM \"VIDOVEV#\"." + table, "SELECT ID FROM \"VIDOVEV#\"." + table,
         "SELECT ID FROM " + table, true},
        {"SELECT ID FROM VIDOVEV#." + table, "SELECT ID FROM VIDOVEV#." + table, "SELECT ID FROM " + table,
         true},
        {"SELECT ID FROM vidovev#." + table, "SELECT ID FROM vidovev#." + table, "SELECT ID FROM " + table,
         true},
        {"SELECT ID FROM " + table + " WHERE NAME = 'VIDOVEV#.x'",
         "SELECT ID FROM " + table + " WHERE NAME = 'VIDOVEV#.x'",
         "SELECT ID FROM " + table + " WHERE NAME = 'VIDOVEV#.x'", true},
        {"INSERT INTO " + table + " VALUES (1, 'one')", "UPSERT INTO " + table + " VALUES (1, 'one')",
         "UPSERT INTO " + table + " VALUES (1, 'one')", true},
        {"  INSERT INTO \"VIDOVEV#\"." + table + " VALUES (2, 'two');  ",
         "UPSERT INTO \"VIDOVEV#\"." + table + " VALUES (2, 'two')",
         "UPSERT INTO " + table + " VALUES (2, 'two')", true},
        {"INSERTX INTO " + table + " VALUES (3, 'x')", "INSERTX INTO " + table + " VALUES (3, 'x')",
         "INSERTX INTO " + table + " VALUES (3, 'x')", false},
        {"UPDATE " + table + " SET NAME = 'u'", "UPDATE " + table + " SET NAME = 'u'",
         "UPDATE " + table + " SET NAME = 'u'", false},
        // SELECTs are regenerated in the server's dialect.
        {"SELECT TOP 1 ID FROM " + table, "SELECT ID FROM " + table + " LIMIT 1",
         "SELECT ID FROM " + table + " LIMIT 1", true},
        {"SELECT ID FROM " + table + " UNION (SELECT ID FROM " + table + " LIMIT 1)",
         "SELECT ID FROM " + table + " UNION (SELECT ID FROM " + table + " LIMIT 1)",
         "SELECT ID FROM " + table + " UNION (SELECT ID FROM " + table + " LIMIT 1)", true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.sql);
        SQLCHAR native[1024] = {0};
        SQLINTEGER length = 0;
        ASSERT_EQ(SQL_SUCCESS, SQLNativeSql(m_connection.Handle(), (SQLCHAR*)c.sql.c_str(), SQL_NTS, native,
                                            sizeof(native), &length));
        EXPECT_EQ(c.native, reinterpret_cast<char*>(native));
        SQLHSTMT statement = m_connection.NewStatement();
        const SQLRETURN code = SQLExecDirect(statement, (SQLCHAR*)c.sql.c_str(), SQL_NTS);
        EXPECT_EQ(c.succeeds, SQL_SUCCEEDED(code))
            << ::testing::PrintToString(OdbcTestConnection::Diagnostics(SQL_HANDLE_STMT, statement));
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        const std::vector<std::string> log = TestPeers::RequestLog("DIALECT_PROTOBUF");
        const bool received =
            std::any_of(log.begin(), log.end(),
                        [&](const std::string& line) { return LogField(line, "sql") == c.received; });
        EXPECT_TRUE(received) << c.received;
    }
    EXPECT_EQ((Rows{{"1", "one"}, {"2", "two"}}),
              m_connection.Query("SELECT * FROM " + table + " ORDER BY ID"));
    m_connection.Run("DROP TABLE " + table);
}

} // namespace
