/*
 * Runs SQL through an ODBC connection and compares the return codes, SQLSTATEs, descriptions and
 * bytes that come back with values written out in the checks, as Google Test expectations. A
 * typical check takes a new statement handle, prepares or executes, describes the result, fetches,
 * reads with SQLGetData or into bound buffers, and frees the handle; a check that needs a table
 * makes and drops it under the name its caller passes. The checks given a proxy set its mode just
 * before the ODBC call whose answer is to be changed and set it back to "forward" afterwards, so
 * the order of those calls matters. Two checks also read a peer's request log to learn what was
 * really sent. Small helpers join diagnostics into one string, convert expected UTF-8 to the bytes
 * of a C type, and collect a cell from its pieces.
 */
#include "Odbc/CommonStatementChecks.h"

#include "../../ODBC/Programs/DirectLoad/GetDataPartsCheck.h"
#include "../../ODBC/Programs/DirectLoad/HeldThread.h"
#include "Common/TestPeers.h"

#include "Support/NumberConverter.h"

#include <gtest/gtest.h>

#include <sqlext.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace Varav
{
namespace EndToEnd
{

namespace
{

// Joins the diagnostic records of a handle into one string, each followed by "; ". The first
// record stands at the very start, which IsFailureOf relies on when it looks for the SQLSTATE
// there, and later records stay searchable, as the overflow checks need when they look for 22003
// or the absence of 01S07.
std::string Described(SQLSMALLINT in_type, SQLHANDLE in_handle)
{
    std::string text;
    for (const std::string& line : OdbcTestConnection::Diagnostics(in_type, in_handle))
    {
        text += line + "; ";
    }
    return text;
}

// Reads a character field of a result column with SQLColAttribute. A failure is reported without
// ending the caller, and since the buffer starts zeroed it then yields empty text. A value of 256
// bytes or more would be cut, return SQL_SUCCESS_WITH_INFO and so fail the expectation.
std::string TextAttribute(SQLHSTMT in_statement, SQLUSMALLINT in_column, SQLUSMALLINT in_field)
{
    char text[256] = {0};
    SQLSMALLINT length = 0;
    EXPECT_EQ(SQL_SUCCESS,
              SQLColAttribute(in_statement, in_column, in_field, text, sizeof(text), &length, nullptr))
        << Described(SQL_HANDLE_STMT, in_statement);
    return text;
}

// Reads the same kind of field as TextAttribute, but from the implementation row descriptor, so
// that both routes to a column's name can be compared. The descriptor handle belongs to the
// statement and is not freed here. SQLGetDescField takes its length as an SQLINTEGER where
// SQLColAttribute takes an SQLSMALLINT.
std::string DescriptorText(SQLHSTMT in_statement, SQLSMALLINT in_column, SQLSMALLINT in_field)
{
    SQLHDESC ird = SQL_NULL_HDESC;
    EXPECT_EQ(SQL_SUCCESS, SQLGetStmtAttr(in_statement, SQL_ATTR_IMP_ROW_DESC, &ird, 0, nullptr));
    char text[256] = {0};
    SQLINTEGER length = 0;
    EXPECT_EQ(SQL_SUCCESS, SQLGetDescField(ird, in_column, in_field, text, sizeof(text), &length));
    return text;
}

// UTF-16 code units of UTF-8 text.
std::u16string Utf16Of(const std::string& in_utf8)
{
    std::u16string units;
    for (size_t i = 0; i < in_utf8.size();)
    {
        // The lead byte alone decides how many bytes the character takes, and the bytes after it
        // are not examined, so the input must be well-formed UTF-8. A sequence cut short at the
        // end of the text would be read past its last byte.
        const unsigned char lead = static_cast<unsigned char>(in_utf8[i]);
        const size_t length = (lead < 0x80) ? 1 : ((lead < 0xE0) ? 2 : ((lead < 0xF0) ? 3 : 4));
        // The mask keeps the payload bits of the lead byte. For é (C3 A9) the length is 2, the
        // mask 0xFF >> 3 is 0x1F and leaves 3; the loop then makes (3 << 6) | 0x29, which is 0xE9.
        uint32_t code = (1 == length) ? lead : (lead & (0xFF >> (length + 1)));
        for (size_t k = 1; k < length; ++k)
        {
            code = (code << 6) | (static_cast<unsigned char>(in_utf8[i + k]) & 0x3F);
        }
        // Characters past U+FFFF become a surrogate pair. For U+1F600 the offset is 0xF600: its
        // upper bits, 0x3D, give D83D and its lower ten bits, 0x200, give DE00.
        if (code >= 0x10000)
        {
            units += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
        else
        {
            units += static_cast<char16_t>(code);
        }
        i += length;
    }
    return units;
}

// The bytes an application reads of the text: UTF-8 narrow, UTF-16 wide.
std::string BytesOf(const std::string& in_utf8, SQLSMALLINT in_cType)
{
    // Any C type other than SQL_C_CHAR is taken as wide, so callers pass SQL_C_CHAR or
    // SQL_C_WCHAR.
    if (SQL_C_CHAR == in_cType)
    {
        return in_utf8;
    }
    const std::u16string units = Utf16Of(in_utf8);
    // The code units are copied as they lie in memory, in the byte order of the machine, which is
    // how a driver in the same process writes them to an application's buffer.
    return std::string(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(char16_t));
}

// A cell of text without NUL characters read with SQLGetData into buffers of in_size bytes until
// it ends: the pieces joined, without their terminators.
std::string ReadInPieces(SQLHSTMT in_statement, SQLUSMALLINT in_column, SQLSMALLINT in_cType, SQLLEN in_size)
{
    // Lengths and indicators are in bytes for both C types, while the terminator is one whole
    // character: one byte narrow, sizeof(SQLWCHAR) bytes wide.
    const size_t unit = (SQL_C_WCHAR == in_cType) ? sizeof(SQLWCHAR) : 1;
    std::string joined;
    // The bound on the calls ends the loop when a driver keeps reporting a cut piece without
    // moving on. The text joined by then differs from the expected one, so the caller's comparison
    // fails instead of the test hanging. A caller must choose in_size so that the cell ends within
    // 64 pieces.
    for (int call = 0; call < 64; ++call)
    {
        // The filler is not zero, so a terminator found below was written by the driver and is not
        // a leftover of the buffer. A fresh buffer for each call keeps the previous piece out of
        // the scan as well.
        std::vector<char> buffer(static_cast<size_t>(in_size), '\x5A');
        SQLLEN indicator = 0;
        const SQLRETURN code =
            SQLGetData(in_statement, in_column, in_cType, buffer.data(), in_size, &indicator);
        if (SQL_SUCCESS == code)
        {
            // On the last piece the indicator is the number of bytes just written. It is used as a
            // length unchecked, so the cell must not be NULL, whose indicator is SQL_NULL_DATA
            // (-1).
            joined.append(buffer.data(), static_cast<size_t>(indicator));
            break;
        }
        if (SQL_SUCCESS_WITH_INFO != code)
        {
            ADD_FAILURE() << "call " << call << ": " << Described(SQL_HANDLE_STMT, in_statement);
            break;
        }
        // A cut piece ends at its terminator.
        size_t written = 0;
        // On a cut piece the indicator tells what was left before the call, not what was written,
        // so the written length is found by looking for the terminator. The scan steps by whole
        // units: wide "a" is the bytes 61 00, and its zero byte must not be taken for the end.
        while ((written + unit <= buffer.size()) &&
               (std::string(unit, '\0') != std::string(&buffer[written], unit)))
        {
            written += unit;
        }
        EXPECT_LT(0u, written) << "call " << call << " wrote nothing";
        joined.append(buffer.data(), written);
    }
    return joined;
}

} // namespace

// The value of "key":... in a request-log line, without quotes; "" when absent.
std::string LogField(const std::string& in_line, const std::string& in_key)
{
    // The quotes and the colon are part of the search, so the key "sql" does not match inside a
    // longer key. The first match in the line wins.
    const std::string tag = "\"" + in_key + "\":";
    size_t at = in_line.find(tag);
    if (std::string::npos == at)
    {
        return "";
    }
    at += tag.size();
    if ('"' == in_line[at])
    {
        std::string value;
        for (size_t i = at + 1; i < in_line.size() && '"' != in_line[i]; ++i)
        {
            // An escaped character is kept and its backslash dropped, so \" does not end the value
            // and reads as a quote. Other escapes are not decoded: \n reads as the letter n.
            if (('\\' == in_line[i]) && (i + 1 < in_line.size()))
            {
                ++i;
            }
            value += in_line[i];
        }
        return value;
    }
    // An unquoted value, such as a number, runs to the next comma or closing brace:
    // "offset":20,"x" gives 20. Without either the value runs to the end of the line, as substr
    // limits the length.
    const size_t end = in_line.find_first_of(",}", at);
    return in_line.substr(at, end - at);
}

// Finds a connection by a statement it sent and returns its lines of the peer's log, in log order.
// The first pass looks for the line whose sql is in_sql, number in_occurrence counted from 0, and
// takes its connectionId; the second collects the lines with that id. Occurrences count log lines,
// not connections, so a connection that sent the text twice uses up two numbers.
std::vector<std::string> RequestLinesOfConnectionThatSent(const std::string& in_peer, const std::string& in_sql,
                                                          size_t in_occurrence)
{
    const std::vector<std::string> log = TestPeers::RequestLog(in_peer);
    std::string connection;
    size_t seen = 0;
    for (const std::string& line : log)
    {
        // The counter moves on only for a line whose sql matches, as && skips its right side
        // otherwise. With in_occurrence 1 the first matching line leaves seen at 1 and the second
        // is taken.
        if ((LogField(line, "sql") == in_sql) && (seen++ == in_occurrence))
        {
            connection = LogField(line, "connectionId");
            break;
        }
    }
    std::vector<std::string> lines;
    for (const std::string& line : log)
    {
        // When no line matched, the id is empty, and it would equal the "" that LogField gives for
        // lines without a connectionId. The test for empty keeps those lines out, so the result is
        // then empty.
        if (!connection.empty() && (LogField(line, "connectionId") == connection))
        {
            lines.push_back(line);
        }
    }
    return lines;
}

// Cancels a statement after its prepare went out and before its execute does, and expects HY008
// with no execute request in the peer's log. SQLExecDirect runs on a second thread that is stopped
// twice at "RequestBegins", first for the prepare and then for the execute; SQLCancel comes from
// this thread during the second stop. The same handle must then execute normally. An empty in_peer
// skips the part that reads the log.
void CheckCancelBeforeTheExecuteIsSent(OdbcTestConnection& in_connection, const std::string& in_peer)
{
    // A text of this run alone, which tells its connection in the peer's log.
    static int s_runs = 0;
    // The process id and a counter make the text differ between runs, which lets occurrence 0 in
    // the log belong to this run. With process id 1234 the first call compares with -123400 and
    // the second with -123401. The condition is expected to drop no row: the full execution below
    // gives 4.
    const std::string sql = "SELECT ID FROM NUMBERS WHERE ID <> -" + std::to_string(getpid()) + "0" +
                            std::to_string(s_runs++) + " ORDER BY ID";
    SQLCHAR* const text = reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str()));
    SQLHSTMT statement = in_connection.NewStatement();
    SQLRETURN code = SQL_SUCCESS;
    {
        VaravDirectLoad::HeldThread caller([&] { code = SQLExecDirect(statement, text, SQL_NTS); });
        // The prepare is sent; the execute is held as its request begins.
        ASSERT_TRUE(caller.HoldAt("RequestBegins"));
        caller.Release();
        ASSERT_TRUE(caller.HoldAt("RequestBegins"));
        // The worker is stopped while SQLCancel runs, so the cancel is complete before the execute
        // request can go on. Released any earlier, the request could be sent first and the outcome
        // would depend on timing.
        EXPECT_EQ(SQL_SUCCESS, SQLCancel(statement));
        caller.Release();
        caller.Finish();
    }
    // The worker writes the return code, so it is read after Finish and outside the worker's
    // scope.
    EXPECT_EQ(SQL_ERROR, code);
    EXPECT_EQ("HY008", OdbcTestConnection::FirstState(SQL_HANDLE_STMT, statement))
        << Described(SQL_HANDLE_STMT, statement);
    // A cancelled statement must stay usable. This second execution of the same text also writes
    // the second prepare line that closes the stretch of log examined below.
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(statement, text, SQL_NTS)))
        << Described(SQL_HANDLE_STMT, statement);
    EXPECT_EQ(4u, OdbcTestConnection::FetchAll(statement).size());
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    if (in_peer.empty())
    {
        return;
    }
    // Between the two prepares of the text the server was asked to execute nothing.
    size_t prepares = 0;
    for (const std::string& line : RequestLinesOfConnectionThatSent(in_peer, sql, 0))
    {
        // The counter is 1 from the first prepare's line up to the second's, the stretch that
        // belongs to the cancelled execution, and no line there may be an execute. The final count
        // of 2 also requires that the prepare lines are the ones that carry the text: an execute
        // line repeating it would raise the count.
        prepares += (sql == LogField(line, "sql")) ? 1 : 0;
        if (1 == prepares)
        {
            EXPECT_NE("execute", LogField(line, "kind")) << line;
        }
    }
    EXPECT_EQ(2u, prepares);
}

// Compares a result column's name across SQLDescribeCol, SQLColAttribute and the implementation
// row descriptor, which must agree. An alias is reported as the name and the label, while the base
// column name stays that of the table's column.
void CheckColumnNames(OdbcTestConnection& in_connection)
{
    struct Column
    {
        const char* name;     // SQLDescribeCol, SQL_DESC_NAME, SQL_DESC_LABEL
        const char* baseName; // SQL_DESC_BASE_COLUMN_NAME; nullptr: not checked
    };
    struct Case
    {
        const char* sql;
        std::vector<Column> columns;
    };
    // The self-join selects ID twice under two aliases, so a driver that reported the base name as
    // the column name would give ID for both. The quoted alias checks that lower case and a space
    // survive. The expression ID + 1 has no base column, so that field is left unchecked for it.
    const Case kCases[] = {
        {"SELECT a.ID AS A_ID, b.ID AS B_ID FROM NUMBERS a JOIN NUMBERS b ON a.ID = b.ID WHERE a.ID = 1",
         {{"A_ID", "ID"}, {"B_ID", "ID"}}},
        {"SELECT INT_V AS \"Mixed Alias\", ID FROM NUMBERS WHERE ID = 1",
         {{"Mixed Alias", "INT_V"}, {"ID", "ID"}}},
        {"SELECT ID + 1 AS NEXT_ID FROM NUMBERS WHERE ID = 1", {{"NEXT_ID", nullptr}}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.sql);
        SQLHSTMT statement = in_connection.NewStatement();
        ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(statement, (SQLCHAR*)c.sql, SQL_NTS))
            << Described(SQL_HANDLE_STMT, statement);
        SQLSMALLINT count = 0;
        ASSERT_EQ(SQL_SUCCESS, SQLNumResultCols(statement, &count));
        ASSERT_EQ(static_cast<SQLSMALLINT>(c.columns.size()), count);
        for (SQLSMALLINT i = 1; i <= count; ++i)
        {
            const Column& column = c.columns[static_cast<size_t>(i - 1)];
            SCOPED_TRACE(column.name);
            char name[256] = {0};
            SQLSMALLINT length = 0;
            ASSERT_EQ(SQL_SUCCESS, SQLDescribeCol(statement, i, (SQLCHAR*)name, sizeof(name), &length,
                                                  nullptr, nullptr, nullptr, nullptr));
            EXPECT_STREQ(column.name, name);
            // The length SQLDescribeCol returns leaves out the terminator: 4 for A_ID.
            EXPECT_EQ(static_cast<SQLSMALLINT>(strlen(column.name)), length);
            EXPECT_EQ(column.name, TextAttribute(statement, i, SQL_DESC_NAME));
            EXPECT_EQ(column.name, TextAttribute(statement, i, SQL_DESC_LABEL));
            EXPECT_EQ(column.name, DescriptorText(statement, i, SQL_DESC_NAME));
            if (nullptr != column.baseName)
            {
                EXPECT_EQ(column.baseName, TextAttribute(statement, i, SQL_DESC_BASE_COLUMN_NAME));
            }
        }
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
    // An unaliased expression is known by the label the server gives it, in every field.
    SQLHSTMT statement = in_connection.NewStatement();
    ASSERT_EQ(SQL_SUCCESS,
              SQLExecDirect(statement, (SQLCHAR*)"SELECT ID * 2 FROM NUMBERS WHERE ID = 1", SQL_NTS))
        << Described(SQL_HANDLE_STMT, statement);
    char name[256] = {0};
    ASSERT_EQ(SQL_SUCCESS, SQLDescribeCol(statement, 1, (SQLCHAR*)name, sizeof(name), nullptr, nullptr,
                                          nullptr, nullptr, nullptr));
    // The label of an unnamed expression is the server's own choice, so no fixed text is expected:
    // it must not be empty, and the label and the name field must repeat it.
    EXPECT_STRNE("", name);
    EXPECT_EQ(name, TextAttribute(statement, 1, SQL_DESC_LABEL));
    EXPECT_EQ(name, TextAttribute(statement, 1, SQL_DESC_NAME));
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
}

// Checks that the precision and scale of a DECIMAL arrive unchanged by each route an application
// may ask: SQLDescribeCol and SQLColAttribute for result columns, SQLDescribeParam for parameters,
// and SQLColumns for a table's column. Where a value is given, the text of the cell is compared as
// well.
void CheckDecimalDescriptions(OdbcTestConnection& in_connection)
{
    struct Case
    {
        const char* sql;
        SQLULEN size;
        SQLSMALLINT digits;
        // The display size is the precision plus one character for the sign and one for the point.
        // DECIMAL(5,2) gives 7, the length of -123.45; DECIMAL(2048,2047) gives 2050.
        SQLLEN displaySize;
        // Null leaves the cell unread. The number of 2047 decimals would not fit the 64 bytes of
        // the text buffer used below.
        const char* value;
    };
    const Case kCases[] = {
        {"SELECT CAST(1.25 AS DECIMAL(5,2)) AS D FROM NUMBERS WHERE ID = 1", 5, 2, 7, "1.25"},
        {"SELECT DEC_V FROM NUMBERS WHERE ID = 1", 12, 3, 14, "12345.678"},
        {"SELECT DEC_V FROM NUMBERS WHERE ID = 3", 12, 3, 14, "-999999999.999"},
        {"SELECT C_DECIMAL FROM ALL_VIDOVEV_TYPES", 10, 2, 12, nullptr},
        // More digits than an SQL_NUMERIC_STRUCT holds describe a DECIMAL all the same.
        {"SELECT CAST(12.5 AS DECIMAL(50,10)) FROM NUMBERS WHERE ID = 1", 50, 10, 52, "12.5000000000"},
        {"SELECT CAST(0 AS DECIMAL(2048,2047)) FROM NUMBERS WHERE ID = 1", 2048, 2047, 2050, nullptr},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.sql);
        SQLHSTMT statement = in_connection.NewStatement();
        ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(statement, (SQLCHAR*)c.sql, SQL_NTS))
            << Described(SQL_HANDLE_STMT, statement);
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        // The digits start at -1, which is no expected scale, so a call that succeeds without
        // writing them is noticed.
        SQLSMALLINT digits = -1;
        ASSERT_EQ(SQL_SUCCESS,
                  SQLDescribeCol(statement, 1, nullptr, 0, nullptr, &type, &size, &digits, nullptr));
        EXPECT_EQ(SQL_DECIMAL, type);
        EXPECT_EQ(c.size, size);
        EXPECT_EQ(c.digits, digits);
        SQLLEN number = 0;
        ASSERT_EQ(SQL_SUCCESS,
                  SQLColAttribute(statement, 1, SQL_DESC_DISPLAY_SIZE, nullptr, 0, nullptr, &number));
        EXPECT_EQ(c.displaySize, number);
        ASSERT_EQ(SQL_SUCCESS,
                  SQLColAttribute(statement, 1, SQL_DESC_PRECISION, nullptr, 0, nullptr, &number));
        EXPECT_EQ(static_cast<SQLLEN>(c.size), number);
        ASSERT_EQ(SQL_SUCCESS, SQLColAttribute(statement, 1, SQL_DESC_SCALE, nullptr, 0, nullptr, &number));
        EXPECT_EQ(c.digits, number);
        if (nullptr != c.value)
        {
            // The text has the digits of the column's scale, not those of the literal: 12.5 as
            // DECIMAL(50,10) reads 12.5000000000.
            ASSERT_EQ(SQL_SUCCESS, SQLFetch(statement));
            char text[64] = {0};
            SQLLEN length = 0;
            ASSERT_EQ(SQL_SUCCESS, SQLGetData(statement, 1, SQL_C_CHAR, text, sizeof(text), &length));
            EXPECT_STREQ(c.value, text);
        }
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }

    // A parameter compared with a DECIMAL(12,3) column, or cast to a DECIMAL(50,10), is described
    // with its digits.
    struct Parameter
    {
        const char* sql;
        SQLULEN size;
        SQLSMALLINT digits;
    };
    const Parameter kParameters[] = {
        {"SELECT ID FROM NUMBERS WHERE DEC_V = ?", 12, 3},
        {"SELECT ID FROM NUMBERS WHERE DEC_V = CAST(? AS DECIMAL(50,10))", 50, 10},
    };
    for (const Parameter& p : kParameters)
    {
        SCOPED_TRACE(p.sql);
        SQLHSTMT statement = in_connection.NewStatement();
        // The statement is prepared and not executed: the parameter's description has to come from
        // the prepare, before a value is bound.
        ASSERT_EQ(SQL_SUCCESS, SQLPrepare(statement, (SQLCHAR*)p.sql, SQL_NTS))
            << Described(SQL_HANDLE_STMT, statement);
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = -1;
        ASSERT_EQ(SQL_SUCCESS, SQLDescribeParam(statement, 1, &type, &size, &digits, nullptr))
            << Described(SQL_HANDLE_STMT, statement);
        EXPECT_EQ(SQL_DECIMAL, type);
        EXPECT_EQ(p.size, size);
        EXPECT_EQ(p.digits, digits);
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }

    // SQLColumns agrees with SQLDescribeCol: COLUMN_SIZE 10, BUFFER_LENGTH 12, DECIMAL_DIGITS 2.
    {
        SQLHSTMT statement = in_connection.NewStatement();
        ASSERT_EQ(SQL_SUCCESS, SQLColumns(statement, nullptr, 0, nullptr, 0, (SQLCHAR*)"ALL_VIDOVEV_TYPES",
                                          SQL_NTS, (SQLCHAR*)"C_DECIMAL", SQL_NTS))
            << Described(SQL_HANDLE_STMT, statement);
        ASSERT_EQ(SQL_SUCCESS, SQLFetch(statement));
        SQLINTEGER size = 0;
        SQLINTEGER bufferLength = 0;
        SQLSMALLINT digits = -1;
        // The result columns of SQLColumns are read by number, in rising order. BUFFER_LENGTH is,
        // for a DECIMAL, the precision plus two, for the sign and the point: 10 + 2 = 12.
        ASSERT_EQ(SQL_SUCCESS, SQLGetData(statement, 7, SQL_C_SLONG, &size, 0, nullptr));
        ASSERT_EQ(SQL_SUCCESS, SQLGetData(statement, 8, SQL_C_SLONG, &bufferLength, 0, nullptr));
        ASSERT_EQ(SQL_SUCCESS, SQLGetData(statement, 9, SQL_C_SSHORT, &digits, 0, nullptr));
        EXPECT_EQ(10, size);
        EXPECT_EQ(12, bufferLength);
        EXPECT_EQ(2, digits);
        // Both names given match one column, so a second row would mean that the search took in
        // more than it was asked for.
        EXPECT_EQ(SQL_NO_DATA, SQLFetch(statement));
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
}

// Checks DECIMAL columns whose declared digits make no sense. The query first runs with its true
// description to collect the texts of its values; then it runs once for each bad pair of precision
// and scale that the proxy puts in. The column must be described with the widest digits instead,
// text must read whole, and a read into a numeric structure at those digits must fail instead of
// losing decimals.
void CheckUndeclaredDecimalsReadWhole(OdbcTestConnection& in_connection, FaultProxy& in_proxy)
{
    // The values go from short ones to numbers of 2047 and 5000 decimals whose last digit is 1: a
    // cut anywhere loses that digit and shows in the comparison of texts.
    const std::string query =
        "SELECT CAST(12.5 AS DECIMAL(3,1)), CAST(2.675 AS DECIMAL(4,3)), CAST(0.5 AS DECIMAL(2,1)), "
        "CAST(-0.25 AS DECIMAL(3,2)), CAST(3.14159265358979323846 AS DECIMAL(21,20)), "
        "CAST('0.' || REPEAT('0', 2046) || '1' AS DECIMAL(2048,2047)), "
        "CAST('0.' || REPEAT('0', 4999) || '1' AS DECIMAL(5001,5000)) FROM NUMBERS WHERE ID = 1";
    const SQLUSMALLINT kColumns = 7;
    // The longest text, "0." and 5000 decimals, has 5002 characters, so a piece of 16384 bytes
    // takes any of these values in one call.
    const SQLLEN kPiece = 16384;
    // The text of each value as the columns with their digits read it.
    std::vector<std::string> texts;
    {
        in_proxy.SetMode("forward");
        SQLHSTMT statement = in_connection.NewStatement();
        ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(statement, (SQLCHAR*)query.c_str(), SQL_NTS))
            << Described(SQL_HANDLE_STMT, statement);
        ASSERT_EQ(SQL_SUCCESS, SQLFetch(statement)) << Described(SQL_HANDLE_STMT, statement);
        for (SQLUSMALLINT column = 1; column <= kColumns; ++column)
        {
            texts.push_back(ReadInPieces(statement, column, SQL_C_CHAR, kPiece));
        }
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
    // The texts are the reference for the later reads, so the first is compared with a literal: if
    // it were wrong, comparing against it would prove nothing.
    ASSERT_EQ("12.5", texts[0]);
    // A value that does not fit must come back as 22003. A record with 01S07, fractional
    // truncation, would mean that the driver cut decimals and delivered the rest, so its absence
    // is checked in the whole text of the diagnostics.
    const auto expectOverflow = [](SQLHSTMT in_statement, SQLRETURN in_code)
    {
        const std::string records = Described(SQL_HANDLE_STMT, in_statement);
        EXPECT_EQ(SQL_ERROR, in_code) << records;
        EXPECT_NE(std::string::npos, records.find("22003")) << records;
        EXPECT_EQ(std::string::npos, records.find("01S07")) << records;
    };
    // Four descriptions that no DECIMAL has: a precision of zero, a negative scale, a scale above
    // the precision, and zero with a negative scale.
    for (const char* digits : {"0:0", "5:-1", "3:6", "0:-3"})
    {
        SCOPED_TRACE(std::string("precision and scale ") + digits);
        in_proxy.SetMode(std::string("digits:") + digits);
        SQLHSTMT statement = in_connection.NewStatement();
        ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(statement, (SQLCHAR*)query.c_str(), SQL_NTS))
            << Described(SQL_HANDLE_STMT, statement);
        SQLHDESC ard = SQL_NULL_HDESC;
        ASSERT_EQ(SQL_SUCCESS, SQLGetStmtAttr(statement, SQL_ATTR_APP_ROW_DESC, &ard, 0, nullptr));
        SQLHDESC ird = SQL_NULL_HDESC;
        ASSERT_EQ(SQL_SUCCESS, SQLGetStmtAttr(statement, SQL_ATTR_IMP_ROW_DESC, &ird, 0, nullptr));
        for (SQLUSMALLINT column = 1; column <= kColumns; ++column)
        {
            SCOPED_TRACE("column " + std::to_string(column));
            SQLSMALLINT type = 0;
            SQLULEN size = 0;
            SQLSMALLINT scale = -1;
            // 32767 is the largest SQLSMALLINT and 16383 is half of it rounded down, so digits
            // remain on both sides of the point. The display size and octet length below add two
            // for the sign and the point: 32769.
            ASSERT_EQ(SQL_SUCCESS,
                      SQLDescribeCol(statement, column, nullptr, 0, nullptr, &type, &size, &scale, nullptr));
            EXPECT_EQ(SQL_DECIMAL, type);
            EXPECT_EQ(32767u, size);
            EXPECT_EQ(16383, scale);
            for (const auto& field : {std::make_pair(SQL_DESC_PRECISION, SQLLEN(32767)),
                                      std::make_pair(SQL_DESC_SCALE, SQLLEN(16383)),
                                      std::make_pair(SQL_DESC_LENGTH, SQLLEN(32767)),
                                      std::make_pair(SQL_DESC_DISPLAY_SIZE, SQLLEN(32769)),
                                      std::make_pair(SQL_DESC_OCTET_LENGTH, SQLLEN(32769))})
            {
                SQLLEN number = 0;
                ASSERT_EQ(SQL_SUCCESS,
                          SQLColAttribute(statement, column, field.first, nullptr, 0, nullptr, &number));
                EXPECT_EQ(field.second, number) << "field " << field.first;
            }
            SQLSMALLINT irdPrecision = 0;
            SQLSMALLINT irdScale = 0;
            // The descriptor's precision and scale are SQLSMALLINT fields, so they are read into
            // variables of that type; these same values are then set on the application's side.
            ASSERT_EQ(SQL_SUCCESS, SQLGetDescField(ird, column, SQL_DESC_PRECISION, &irdPrecision, 0, nullptr));
            ASSERT_EQ(SQL_SUCCESS, SQLGetDescField(ird, column, SQL_DESC_SCALE, &irdScale, 0, nullptr));
            EXPECT_EQ(32767, irdPrecision);
            EXPECT_EQ(16383, irdScale);
            // As pyodbc reads a DECIMAL: an SQL_NUMERIC_STRUCT of the described digits through
            // SQL_ARD_TYPE.
            ASSERT_EQ(SQL_SUCCESS, SQLSetDescField(ard, column, SQL_DESC_TYPE, (SQLPOINTER)SQL_C_NUMERIC, 0));
            // The precision and the scale are set after the type, because setting SQL_DESC_TYPE to
            // SQL_C_NUMERIC puts both back to defaults. In the other order the read below would
            // use a default scale and not the described one.
            ASSERT_EQ(SQL_SUCCESS,
                      SQLSetDescField(ard, column, SQL_DESC_PRECISION, (SQLPOINTER)(SQLLEN)irdPrecision, 0));
            ASSERT_EQ(SQL_SUCCESS, SQLSetDescField(ard, column, SQL_DESC_SCALE, (SQLPOINTER)(SQLLEN)irdScale, 0));
        }
        ASSERT_EQ(SQL_SUCCESS, SQLFetch(statement)) << Described(SQL_HANDLE_STMT, statement);
        for (SQLUSMALLINT column = 1; column <= kColumns; ++column)
        {
            SCOPED_TRACE("column " + std::to_string(column));
            SQL_NUMERIC_STRUCT exact;
            std::memset(&exact, 0, sizeof(exact));
            SQLLEN indicator = 0;
            // At scale 16383 even 12.5 would have to be held as 125 followed by 16382 zeros, while
            // the 16 bytes of the structure hold fewer than 40 digits, so overflow is the right
            // answer for these values. The failed call must not use up the cell, which is read
            // again as text just below.
            expectOverflow(statement, SQLGetData(statement, column, SQL_ARD_TYPE, &exact, sizeof(exact), &indicator));
            // The column is read again as text, whole.
            EXPECT_EQ(texts[column - 1], ReadInPieces(statement, column, SQL_C_CHAR, kPiece));
        }
        SQLFreeHandle(SQL_HANDLE_STMT, statement);

        // Every column bound at its described precision and scale: each fails, none is cut.
        statement = in_connection.NewStatement();
        ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(statement, (SQLCHAR*)query.c_str(), SQL_NTS))
            << Described(SQL_HANDLE_STMT, statement);
        ASSERT_EQ(SQL_SUCCESS, SQLGetStmtAttr(statement, SQL_ATTR_APP_ROW_DESC, &ard, 0, nullptr));
        // The structures and indicators are sized once and not resized, because SQLBindCol and the
        // descriptor keep pointers into them until the statement is freed.
        std::vector<SQL_NUMERIC_STRUCT> exacts(kColumns);
        std::vector<SQLLEN> indicators(kColumns);
        for (SQLUSMALLINT column = 1; column <= kColumns; ++column)
        {
            SQLULEN size = 0;
            SQLSMALLINT scale = -1;
            ASSERT_EQ(SQL_SUCCESS,
                      SQLDescribeCol(statement, column, nullptr, 0, nullptr, nullptr, &size, &scale, nullptr));
            SQL_NUMERIC_STRUCT* exact = &exacts[column - 1];
            ASSERT_EQ(SQL_SUCCESS, SQLBindCol(statement, column, SQL_C_NUMERIC, exact, sizeof(*exact),
                                              &indicators[column - 1]));
            ASSERT_EQ(SQL_SUCCESS, SQLSetDescField(ard, column, SQL_DESC_PRECISION, (SQLPOINTER)(SQLLEN)size, 0));
            ASSERT_EQ(SQL_SUCCESS, SQLSetDescField(ard, column, SQL_DESC_SCALE, (SQLPOINTER)(SQLLEN)scale, 0));
            // Setting the digits unbinds the record: its buffer is given again, last.
            ASSERT_EQ(SQL_SUCCESS, SQLSetDescField(ard, column, SQL_DESC_DATA_PTR, exact, 0));
        }
        // With the columns bound, the conversion happens inside SQLFetch, so the overflow is
        // reported there and not by SQLGetData.
        expectOverflow(statement, SQLFetch(statement));
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
    // The proxy keeps its last mode, so it is set back; otherwise the statements of a later check
    // would get altered digits too.
    in_proxy.SetMode("forward");
}

// Runs one sequence of statements twice, with SQLExecDirect and with SQLPrepare and SQLExecute,
// and compares the return code and the row count of each. Definition statements give SQL_SUCCESS
// with a count of -1, changes give their number of rows, and a DELETE that finds no row gives
// SQL_NO_DATA with 0. None leaves a further result.
void CheckReturnCodesByStatementKind(OdbcTestConnection& in_connection, const std::string& in_stem)
{
    struct Case
    {
        std::string sql;
        SQLRETURN code;
        SQLLEN count;
    };
    for (bool prepared : {false, true})
    {
        SCOPED_TRACE(prepared ? "SQLPrepare and SQLExecute" : "SQLExecDirect");
        // The two passes use tables of different names, with the suffixes _D and _P, so something
        // left by the first pass cannot make a CREATE of the second fail.
        const std::string table = in_stem + (prepared ? "_P" : "_D");
        // The order matters. The view and the index need the table, the first DELETE must find it
        // empty, the later ones depend on the two rows the UPSERT stores, and the view and the
        // index are dropped before their table. The DELETE behind a comment checks that it is
        // still treated as a DELETE, with SQL_NO_DATA for no rows.
        const Case kCases[] = {
            {"CREATE TABLE " + table + " (ID INTEGER PRIMARY KEY, NAME VARCHAR(20))", SQL_SUCCESS, -1},
            {"CREATE VIEW " + table + "_V AS SELECT ID FROM " + table, SQL_SUCCESS, -1},
            {"CREATE INDEX " + table + "_I ON " + table + " (NAME)", SQL_SUCCESS, -1},
            {"CREATE SEQUENCE " + table + "_S", SQL_SUCCESS, -1},
            {"ALTER TABLE " + table + " ADD COLUMN EXTRA INTEGER", SQL_SUCCESS, -1},
            {"DELETE FROM " + table, SQL_NO_DATA, 0},
            {"UPSERT INTO " + table + " (ID, NAME) VALUES (1, 'a'), (2, 'b')", SQL_SUCCESS, 2},
            {"/* a comment */ DELETE FROM " + table + " WHERE ID = 99", SQL_NO_DATA, 0},
            {"DELETE FROM " + table + " WHERE ID = 1", SQL_SUCCESS, 1},
            {"DROP SEQUENCE " + table + "_S", SQL_SUCCESS, -1},
            {"DROP INDEX " + table + "_I", SQL_SUCCESS, -1},
            {"DROP VIEW " + table + "_V", SQL_SUCCESS, -1},
            {"DROP TABLE " + table, SQL_SUCCESS, -1},
        };
        for (const Case& c : kCases)
        {
            SCOPED_TRACE(c.sql);
            const OdbcTestConnection::Outcome outcome = in_connection.Execute(c.sql, prepared);
            EXPECT_EQ(c.code, outcome.execute);
            EXPECT_EQ(c.count, outcome.count);
            EXPECT_EQ(SQL_NO_DATA, outcome.moreResults);
        }
    }
}

// Stores 1000 quotients as doubles and reads each back as a double and as text, next to the text
// the server itself gives for it. A difference in the last bit counts as an error, so the
// comparisons are exact and use no tolerance.
void CheckDoublesReadExactly(OdbcTestConnection& in_connection, const std::string& in_table)
{
    const int kRows = 1000;
    in_connection.Run("CREATE TABLE " + in_table + " (ID INTEGER PRIMARY KEY, D DOUBLE)");
    // A seventh has no finite binary expansion, so apart from the multiples of 7 the quotients use
    // the full width of a double, and a lost or wrongly rounded bit shows.
    in_connection.Run("UPSERT INTO " + in_table +
                      " SELECT X, CAST(X AS DOUBLE) / 7 FROM UNNEST(SEQUENCE_ARRAY(1, " +
                      std::to_string(kRows) + ", 1)) AS T(X)");
    SQLHSTMT statement = in_connection.NewStatement();
    // D is selected twice because it is read in two C types, each from a column of its own; a
    // second SQLGetData on one column would continue the first read instead of starting again.
    const std::string sql = "SELECT ID, D, D, CAST(D AS VARCHAR(40)) FROM " + in_table + " ORDER BY ID";
    ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(statement, (SQLCHAR*)sql.c_str(), SQL_NTS))
        << Described(SQL_HANDLE_STMT, statement);
    int rows = 0;
    int wrongDoubles = 0;
    int wrongTexts = 0;
    for (SQLRETURN rc = SQLFetch(statement); SQL_SUCCEEDED(rc); rc = SQLFetch(statement))
    {
        ++rows;
        SQLINTEGER id = 0;
        double read = 0;
        char text[64] = {0};
        char serverText[64] = {0};
        ASSERT_EQ(SQL_SUCCESS, SQLGetData(statement, 1, SQL_C_SLONG, &id, 0, nullptr));
        ASSERT_EQ(SQL_SUCCESS, SQLGetData(statement, 2, SQL_C_DOUBLE, &read, 0, nullptr));
        ASSERT_EQ(SQL_SUCCESS, SQLGetData(statement, 3, SQL_C_CHAR, text, sizeof(text), nullptr));
        ASSERT_EQ(SQL_SUCCESS, SQLGetData(statement, 4, SQL_C_CHAR, serverText, sizeof(serverText), nullptr));
        // The server's text is the shortest that reads back to its double, so it names that
        // double exactly; it is also the quotient the server computed.
        const double held = strtod(serverText, nullptr);
        // Stored, so that an x87 build compares the quotient rounded to a double, not the
        // register's wider one.
        volatile double quotient = static_cast<double>(id) / 7;
        // This checks the test's own reference before it judges the driver: if the server's text
        // did not give the quotient computed here, comparing the driver's value with it would mean
        // nothing.
        ASSERT_EQ(static_cast<double>(quotient), held) << serverText;
        if (held != read)
        {
            char digits[32] = {0};
            // Seventeen significant digits tell any two doubles apart, so the message shows a
            // difference that fewer digits would hide.
            snprintf(digits, sizeof(digits), "%.17g", read);
            ADD_FAILURE() << "row " << id << ": server " << serverText << ", read " << digits;
            ++wrongDoubles;
        }
        // The text must be what the driver's own converter writes for the same double, which ties
        // the cell's text to that one function instead of to a format repeated here.
        if (Support::NumberConverter::ConvertDouble64ToString(held) != text)
        {
            ADD_FAILURE() << "row " << id << ": server " << serverText << ", read as text " << text;
            ++wrongTexts;
        }
        // The loop stops once six errors of one kind have been reported, so a systematic fault
        // does not print a thousand messages.
        if ((wrongDoubles > 5) || (wrongTexts > 5))
        {
            break;
        }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    in_connection.Run("DROP TABLE " + in_table);
    EXPECT_EQ(0, wrongDoubles);
    EXPECT_EQ(0, wrongTexts);
    // After an early stop the row count would be short for a known reason, so it is compared only
    // when no value was wrong.
    if ((0 == wrongDoubles) && (0 == wrongTexts))
    {
        EXPECT_EQ(kRows, rows);
    }
}

// Reads a result of many small frames and checks, in the peer's log, the offset of each fetch
// request. Offsets must rise by one frame without a gap or a repeat and stop at the frame that
// holds the last row, with double buffering off and on.
void CheckFetchOffsets(OdbcTestConnection& in_connection, const std::string& in_peer,
                       const std::string& in_table)
{
    // 301 rows in frames of 10 make 30 whole frames and a last one of a single row. That row sits
    // at offset 300, which the final expectation computes as 301 - 301 % 10.
    const int kRows = 301;
    const int kFrame = 10;
    in_connection.Run("CREATE TABLE " + in_table + " (ID INTEGER PRIMARY KEY)");
    in_connection.Run("UPSERT INTO " + in_table + " SELECT X FROM UNNEST(SEQUENCE_ARRAY(1, " +
                      std::to_string(kRows) + ", 1)) AS T(X)");
    const std::string sql = "SELECT ID FROM " + in_table + " ORDER BY ID";
    // Counts the connections of the loop: the first is found as occurrence 0 of the text and the
    // second as occurrence 1. This holds as long as a connection logs the text once.
    size_t occurrence = 0;
    for (const char* doubleBuffer : {"0", "1"})
    {
        SCOPED_TRACE(std::string("EnableDoubleBuffer=") + doubleBuffer);
        {
            // The connection lives in a scope of its own, so it is gone before the log is read,
            // and the second setting gets a new connection, whose lines the log tells apart by its
            // id.
            OdbcTestConnection connection;
            const std::string keys =
                "RowsFetchPerBlock=" + std::to_string(kFrame) + ";EnableDoubleBuffer=" + doubleBuffer;
            ASSERT_TRUE(SQL_SUCCEEDED(
                connection.Connect(OdbcTestConnection::ConnectionString(TestPeers::Url(in_peer), keys))));
            const std::vector<std::vector<std::string>> rows = connection.Query(sql);
            ASSERT_EQ(static_cast<size_t>(kRows), rows.size());
            EXPECT_EQ(std::to_string(kRows), rows.back()[0]);
        }
        std::vector<long long> offsets;
        for (const std::string& line : RequestLinesOfConnectionThatSent(in_peer, sql, occurrence++))
        {
            if ("fetch" == LogField(line, "kind"))
            {
                offsets.push_back(std::stoll(LogField(line, "offset")));
            }
        }
        ASSERT_FALSE(offsets.empty());
        // The first fetch follows a first frame of no rows or of a whole frame.
        EXPECT_TRUE((0 == offsets[0]) || (kFrame == offsets[0])) << offsets[0];
        for (size_t i = 0; i < offsets.size(); ++i)
        {
            // From a first offset of 0 the expected series is 0, 10, 20 up to 300; from 10 it
            // starts one frame later and ends at the same place. A frame asked for twice or
            // skipped shifts the entries after it.
            EXPECT_EQ(offsets[0] + static_cast<long long>(i) * kFrame, offsets[i]) << "fetch " << i;
        }
        // The last fetch brought the last row, in a frame of one: nothing was asked after it.
        EXPECT_EQ(kRows - kRows % kFrame, offsets.back());
    }
    in_connection.Run("DROP TABLE " + in_table);
}

// Reads short texts of one- to four-byte characters through buffers of a few bytes and checks that
// each call moves on: it writes something, stays inside its buffer, tells the remaining length,
// and the pieces join to the whole value.
void CheckPiecesMoveOn(OdbcTestConnection& in_connection)
{
    // The literals are broken before the letter b because b is a hexadecimal digit: written
    // straight on, it would become part of the \x80 escape.
    const char* const kTexts[] = {"\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80" "b", "a\xC3\xA9",
                                  "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                                  "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80" "b"};
    for (const char* text : kTexts)
    {
        const std::string utf8(text);
        std::u16string utf16;
        for (size_t i = 0; i < utf8.size();)
        {
            const unsigned char lead = static_cast<unsigned char>(utf8[i]);
            const size_t length = (lead < 0x80) ? 1 : ((lead < 0xE0) ? 2 : ((lead < 0xF0) ? 3 : 4));
            uint32_t code = (1 == length) ? lead : (lead & (0xFF >> (length + 1)));
            for (size_t k = 1; k < length; ++k)
            {
                code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            }
            if (code >= 0x10000)
            {
                utf16 += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
                utf16 += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
            }
            else
            {
                utf16 += static_cast<char16_t>(code);
            }
            i += length;
        }
        // The text is made by a cast of a literal, so no table is needed. Each buffer size
        // executes the query again, since a cell read to its end cannot be read from its start
        // once more.
        const std::string sql = "SELECT CAST('" + utf8 + "' AS VARCHAR(20)) FROM (VALUES(0))";
        for (SQLSMALLINT cType : {SQL_C_CHAR, SQL_C_WCHAR})
        {
            const size_t unit = (SQL_C_WCHAR == cType) ? sizeof(SQLWCHAR) : 1;
            const std::string expected =
                (SQL_C_CHAR == cType) ? utf8
                                      : std::string(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2);
            // The smallest buffer holds one code unit and the terminator. Narrow sizes run from 2
            // to 8 bytes; wide ones from 4 to 8 with a two-byte SQLWCHAR, which takes in 5 and 7,
            // sizes that are not a whole number of characters. A four-byte character cannot fit
            // the smallest narrow buffer and has to come in parts.
            for (SQLLEN size = static_cast<SQLLEN>(2 * unit); size <= 8; ++size)
            {
                SCOPED_TRACE(utf8 + ((SQL_C_CHAR == cType) ? " narrow" : " wide") + " into " + std::to_string(size));
                SQLHSTMT statement = in_connection.NewStatement();
                ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(statement, (SQLCHAR*)sql.c_str(), SQL_NTS))
                    << Described(SQL_HANDLE_STMT, statement);
                ASSERT_EQ(SQL_SUCCESS, SQLFetch(statement));
                std::string joined;
                bool ended = false;
                // A value of n bytes ends within n calls when each moves on.
                for (size_t call = 0; (call <= expected.size()) && !ended; ++call)
                {
                    // The buffer is larger than the biggest size passed to the driver, 8, so the
                    // byte right after the given size can be checked for an overrun.
                    unsigned char buffer[16];
                    std::memset(buffer, 0x5A, sizeof(buffer));
                    SQLLEN indicator = -7;
                    const SQLRETURN code = SQLGetData(statement, 1, cType, buffer, size, &indicator);
                    ASSERT_TRUE(SQL_SUCCEEDED(code)) << Described(SQL_HANDLE_STMT, statement);
                    // The indicator is the number of bytes left before the call, without the
                    // terminator. For the three bytes of "aé" read narrow into 2 bytes the calls
                    // report 3, 2 and 1, and the last returns SQL_SUCCESS.
                    EXPECT_EQ(static_cast<SQLLEN>(expected.size() - joined.size()), indicator) << "call " << call;
                    if (SQL_SUCCESS == code)
                    {
                        joined.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(indicator));
                        ended = true;
                        break;
                    }
                    size_t written = 0;
                    // As in ReadInPieces, the end of a cut piece is found by its terminator,
                    // compared as a whole unit. It works because the texts of this check contain
                    // no NUL.
                    while ((written + unit <= static_cast<size_t>(size)) &&
                           (std::string(unit, '\0') !=
                            std::string(reinterpret_cast<const char*>(buffer) + written, unit)))
                    {
                        written += unit;
                    }
                    EXPECT_LT(0u, written) << "call " << call << " wrote nothing";
                    // The byte just past the size given must still be the filler; a terminator put
                    // behind a full buffer would land there.
                    EXPECT_EQ(0x5A, buffer[size]) << "call " << call << " wrote past the buffer";
                    joined.append(reinterpret_cast<const char*>(buffer), written);
                }
                EXPECT_TRUE(ended) << "still cut after " << expected.size() + 1 << " calls";
                EXPECT_EQ(expected, joined);
                SQLFreeHandle(SQL_HANDLE_STMT, statement);
            }
        }
    }
}

// Reads ten bytes in parts, as SQL_C_BINARY and as hexadecimal text, with buffers too small for
// the whole. The expected length of each part is calculated and not searched for, and after the
// last part a further call must give SQL_NO_DATA.
void CheckBinaryPartsMoveOn(OdbcTestConnection& in_connection)
{
    // The length is passed because the first byte is zero: built from the pointer alone, the
    // string would be empty.
    const std::string bytes("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09", 10);
    const std::string hex = "00010203040506070809";
    struct Case
    {
        SQLSMALLINT cType;
        SQLLEN size;
    };
    // Three characters are the least that take one byte as text: two digits and the terminator.
    // Sizes 4 and 5 show the rounding to whole pairs, as 4 leaves one character unused.
    const Case kCases[] = {{SQL_C_BINARY, 1}, {SQL_C_BINARY, 2}, {SQL_C_BINARY, 3}, {SQL_C_BINARY, 4},
                           {SQL_C_CHAR, 3},   {SQL_C_CHAR, 4},   {SQL_C_CHAR, 5},   {SQL_C_CHAR, 7}};
    for (const Case& c : kCases)
    {
        const bool isBinary = (SQL_C_BINARY == c.cType);
        const std::string& expected = isBinary ? bytes : hex;
        SCOPED_TRACE(std::string(isBinary ? "bytes" : "hexadecimal text") + " into " +
                     std::to_string(c.size));
        SQLHSTMT statement = in_connection.NewStatement();
        ASSERT_EQ(SQL_SUCCESS,
                  SQLExecDirect(statement,
                                (SQLCHAR*)"SELECT CAST(X'00010203040506070809' AS VARBINARY(16)) "
                                          "FROM (VALUES(0))",
                                SQL_NTS))
            << Described(SQL_HANDLE_STMT, statement);
        ASSERT_EQ(SQL_SUCCESS, SQLFetch(statement)) << Described(SQL_HANDLE_STMT, statement);
        // Hexadecimal text is written in whole bytes, two digits each, beside its terminator.
        const size_t partLength =
            isBinary ? static_cast<size_t>(c.size) : static_cast<size_t>((c.size - 1) / 2 * 2);
        std::string joined;
        // Starting with SQL_SUCCESS_WITH_INFO lets the loop run its first call; the loop goes on
        // while parts are cut and stops with the first complete one.
        SQLRETURN code = SQL_SUCCESS_WITH_INFO;
        for (size_t call = 0; (SQL_SUCCESS_WITH_INFO == code) && (call <= expected.size()); ++call)
        {
            char buffer[16];
            std::memset(buffer, 0x5A, sizeof(buffer));
            SQLLEN indicator = -7;
            code = SQLGetData(statement, 1, c.cType, buffer, c.size, &indicator);
            ASSERT_TRUE(SQL_SUCCEEDED(code))
                << "call " << call << ": " << Described(SQL_HANDLE_STMT, statement);
            EXPECT_EQ(static_cast<SQLLEN>(expected.size() - joined.size()), indicator) << "call " << call;
            // The bytes themselves contain a zero, so the length of a part cannot be found by a
            // terminator. Ten bytes into 3 come as 3, 3, 3 and 1 while the indicator tells 10, 7,
            // 4 and 1.
            const size_t written = std::min(partLength, expected.size() - joined.size());
            if (SQL_SUCCESS_WITH_INFO == code)
            {
                EXPECT_EQ("01004", OdbcTestConnection::FirstState(SQL_HANDLE_STMT, statement))
                    << "call " << call;
                // A part reported as cut must be a full one. If less than a full part was left,
                // the value fitted and the call should have returned SQL_SUCCESS.
                EXPECT_EQ(partLength, written) << "call " << call << " was cut with room to spare";
            }
            joined.append(buffer, written);
        }
        EXPECT_EQ(SQL_SUCCESS, code) << "still cut after " << expected.size() + 1 << " calls";
        EXPECT_EQ(expected, joined);
        char buffer[16];
        SQLLEN indicator = -7;
        // Once the value has been delivered whole, asking again must say that nothing is left and
        // not start the value over.
        EXPECT_EQ(SQL_NO_DATA, SQLGetData(statement, 1, c.cType, buffer, c.size, &indicator));
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
}

namespace
{

// The check of reading in parts over one statement, through the driver manager.
class ManagerPartsCheck : public VaravDirectLoad::GetDataPartsCheck
{
public:
    // The statement handle is borrowed: its owner must keep it until Run has returned and then
    // free it. The SQL text is copied.
    ManagerPartsCheck(SQLHSTMT in_statement, const std::string& in_sql)
        : m_statement(in_statement), m_sql(in_sql)
    {
    }

protected:
    // Closes an open cursor before executing, so it can be called repeatedly on one handle;
    // closing a statement that has no cursor does no harm, which covers the first call. A failed
    // assertion here returns from this method and not from the check that called it.
    void Execute() override
    {
        SQLFreeStmt(m_statement, SQL_CLOSE);
        ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(m_statement, (SQLCHAR*)m_sql.c_str(), SQL_NTS))
            << Described(SQL_HANDLE_STMT, m_statement);
    }
    SQLRETURN Fetch() override { return SQLFetch(m_statement); }
    SQLRETURN GetData(SQLUSMALLINT in_column, SQLSMALLINT in_cType, SQLPOINTER out_buffer,
                      SQLLEN in_bufferLength, SQLLEN* out_indicator) override
    {
        return SQLGetData(m_statement, in_column, in_cType, out_buffer, in_bufferLength, out_indicator);
    }
    std::string FirstState() override { return OdbcTestConnection::FirstState(SQL_HANDLE_STMT, m_statement); }
    // Asks for the SQL type alone and passes null for the rest. On failure the type stays 0 and
    // the expectation is recorded, as a method with a result cannot use ASSERT.
    SQLSMALLINT ColumnType(SQLUSMALLINT in_column) override
    {
        SQLSMALLINT type = 0;
        EXPECT_EQ(SQL_SUCCESS, SQLDescribeCol(m_statement, in_column, nullptr, 0, nullptr, &type, nullptr,
                                              nullptr, nullptr));
        return type;
    }

private:
    SQLHSTMT m_statement;
    std::string m_sql;
};

} // namespace

void CheckEveryCellInParts(OdbcTestConnection& in_connection)
{
    // One row with a cell of each sort that reading in parts treats differently: plain and
    // multi-byte text, padded CHAR, bytes, empty bytes, NULL of two types, numbers, a date and a
    // time. The literal is broken before the b so that it does not join the \x80 escape.
    const std::string sql = "SELECT CAST('DEADBEEF' AS VARCHAR(20)), "
                            "CAST('a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80"
                            "b' AS VARCHAR(20)), CAST('x\xF0\x9F\x98\x80' AS CHAR(5)), "
                            "X'0102030405', CAST(X'' AS VARBINARY(4)), CAST(NULL AS VARBINARY(4)), "
                            "CAST(NULL AS VARCHAR(4)), -12345, CAST(1234.125 AS DECIMAL(10, 3)), "
                            "DATE '2024-02-29', TIME '12:34:56' FROM (VALUES(0))";
    SQLHSTMT statement = in_connection.NewStatement();
    ManagerPartsCheck check(statement, sql);
    // 11 is the number of expressions in the select list above and has to change with it.
    check.Run(11);
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
}

// Checks two sorts of values that simple handling loses: doubles that are not finite numbers, and
// text with NUL characters inside, where the length has to come from the indicator because a
// search for the terminator would stop early.
void CheckSpecialDoublesAndTextWithNuls(OdbcTestConnection& in_connection)
{
    {
        SCOPED_TRACE("NaN and the infinities");
        SQLHSTMT statement = in_connection.NewStatement();
        ASSERT_EQ(SQL_SUCCESS,
                  SQLExecDirect(statement,
                                (SQLCHAR*)"SELECT CAST('NaN' AS DOUBLE), CAST('Infinity' AS DOUBLE), "
                                          "CAST('-Infinity' AS DOUBLE), CAST(1.5 AS DOUBLE) FROM (VALUES(0))",
                                SQL_NTS))
            << Described(SQL_HANDLE_STMT, statement);
        ASSERT_EQ(SQL_SUCCESS, SQLFetch(statement)) << Described(SQL_HANDLE_STMT, statement);
        double values[4] = {0, 0, 0, 0};
        for (SQLUSMALLINT column = 1; column <= 4; ++column)
        {
            EXPECT_EQ(SQL_SUCCESS,
                      SQLGetData(statement, column, SQL_C_DOUBLE, &values[column - 1], 0, nullptr))
                << "column " << column << ": " << Described(SQL_HANDLE_STMT, statement);
        }
        // A NaN is unequal to everything, itself included, so it is tested with isnan; the
        // infinities compare normally.
        EXPECT_TRUE(std::isnan(values[0])) << values[0];
        EXPECT_EQ(std::numeric_limits<double>::infinity(), values[1]);
        EXPECT_EQ(-std::numeric_limits<double>::infinity(), values[2]);
        EXPECT_EQ(1.5, values[3]);
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
    // The server's text, character by character: 日本語, NUL, x; A, NUL, B; a NUL alone.
    const std::string narrow[] = {std::string("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\0x", 11),
                                  std::string("A\0B", 3), std::string("\0", 1)};
    // The lengths are spelled out because a string built from a pointer ends at its first NUL. The
    // first value is three characters, a NUL and an x: 5 code units here, and 9 + 1 + 1 = 11 bytes
    // in the narrow table.
    const std::u16string wide[] = {std::u16string(u"\u65E5\u672C\u8A9E\0x", 5), std::u16string(u"A\0B", 3),
                                   std::u16string(1, u'\0')};
    for (SQLSMALLINT cType : {SQL_C_CHAR, SQL_C_WCHAR})
    {
        SCOPED_TRACE((SQL_C_CHAR == cType) ? "text with NULs, narrow" : "text with NULs, wide");
        SQLHSTMT statement = in_connection.NewStatement();
        ASSERT_EQ(SQL_SUCCESS,
                  SQLExecDirect(statement,
                                (SQLCHAR*)"SELECT '\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E' || CHAR(0) || 'x', "
                                          "'A' || CHAR(0) || 'B', CHAR(0) FROM (VALUES(0))",
                                SQL_NTS))
            << Described(SQL_HANDLE_STMT, statement);
        ASSERT_EQ(SQL_SUCCESS, SQLFetch(statement)) << Described(SQL_HANDLE_STMT, statement);
        for (SQLUSMALLINT column = 1; column <= 3; ++column)
        {
            const std::u16string& units = wide[column - 1];
            const std::string expected =
                (SQL_C_CHAR == cType)
                    ? narrow[column - 1]
                    : std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2);
            char buffer[64];
            std::memset(buffer, 0x5A, sizeof(buffer));
            SQLLEN indicator = -7;
            EXPECT_EQ(SQL_SUCCESS, SQLGetData(statement, column, cType, buffer, sizeof(buffer), &indicator))
                << "column " << column << ": " << Described(SQL_HANDLE_STMT, statement);
            // The length is asserted before the bytes are compared, because the comparison takes
            // as many bytes as are expected. For "A", NUL, "B" the indicator must be 3, although
            // the text seems to end after one character.
            ASSERT_EQ(static_cast<SQLLEN>(expected.size()), indicator) << "column " << column;
            EXPECT_EQ(expected, std::string(buffer, expected.size())) << "column " << column;
        }
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
}

// Checks that the driver pads a CHAR column itself when the stored values are shorter than the
// column. The width counts UTF-16 code units, so a character beyond the basic plane takes two
// places, and neither bytes nor characters give the right number of spaces.
void CheckFixedTextPaddedInCodeUnits(OdbcTestConnection& in_connection, const std::string& in_table)
{
    in_connection.Run("CREATE TABLE " + in_table + " (ID INTEGER PRIMARY KEY, C VARCHAR(5))");
    // The column is made as VARCHAR, which stores the values without padding, and this row has it
    // described as CHAR. The spaces read below are therefore not part of the stored text.
    in_connection.Run("UPSERT INTO VIDOVEV_DIALECT.TYPE_OVERRIDES VALUES ('PUBLIC', '" + in_table +
                      "', 'C', 'CHAR')");
    // é, 日本, one and two characters beyond the basic plane, two of them after a third (five
    // code units, as the server counts the column's size), and a value as long as the column.
    const std::string face = "\xF0\x9F\x98\x80";
    // The ids follow the order of the expected array, and the query sorts by ID, so the loop over
    // the array can fetch one row for each entry.
    in_connection.Run("UPSERT INTO " + in_table +
                      " VALUES (1, '\xC3\xA9'), (2, '\xE6\x97\xA5\xE6\x9C\xAC'), (3, '" + face + "'), (4, '" +
                      face + face + "'), (5, 'a" + face + face + "'), (6, 'abcde')");
    // Padding brings each value to five code units. é is one unit though two bytes and gets four
    // spaces; one face is two units and gets three; two faces get one; "a" with two faces already
    // has five and gets none.
    const std::string expected[] = {"\xC3\xA9    ",    "\xE6\x97\xA5\xE6\x9C\xAC   ",
                                    face + "   ",      face + face + " ",
                                    "a" + face + face, "abcde"};
    for (SQLSMALLINT cType : {SQL_C_CHAR, SQL_C_WCHAR})
    {
        SCOPED_TRACE((SQL_C_CHAR == cType) ? "narrow" : "wide");
        SQLHSTMT statement = in_connection.NewStatement();
        const std::string query = "SELECT C FROM " + in_table + " ORDER BY ID";
        ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(statement, (SQLCHAR*)query.c_str(), SQL_NTS))
            << Described(SQL_HANDLE_STMT, statement);
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        ASSERT_EQ(SQL_SUCCESS, SQLDescribeCol(statement, 1, nullptr, 0, nullptr, &type, &size, nullptr, nullptr));
        // The column may be described as narrow or wide text; its size must be 5 either way, and
        // the padding is the same.
        EXPECT_TRUE((SQL_CHAR == type) || (SQL_WCHAR == type)) << type;
        EXPECT_EQ(5u, size);
        for (const std::string& text : expected)
        {
            SCOPED_TRACE(text);
            ASSERT_EQ(SQL_SUCCESS, SQLFetch(statement)) << Described(SQL_HANDLE_STMT, statement);
            // The expected UTF-8 is turned into the bytes of the C type being read, so one table
            // of values serves the narrow and the wide pass.
            const std::string bytes = BytesOf(text, cType);
            char buffer[64];
            SQLLEN indicator = 0;
            ASSERT_EQ(SQL_SUCCESS, SQLGetData(statement, 1, cType, buffer, sizeof(buffer), &indicator))
                << Described(SQL_HANDLE_STMT, statement);
            ASSERT_EQ(static_cast<SQLLEN>(bytes.size()), indicator);
            EXPECT_EQ(bytes, std::string(buffer, bytes.size()));
        }
        EXPECT_EQ(SQL_NO_DATA, SQLFetch(statement));
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
    // The override is kept in a table of its own and is not tied to this one, so it is deleted by
    // name; otherwise a later table of the same name would find it.
    in_connection.Run("DELETE FROM VIDOVEV_DIALECT.TYPE_OVERRIDES WHERE TABLE_NAME = '" + in_table + "'");
    in_connection.Run("DROP TABLE " + in_table);
}

// The counterpart of the check before it: here the server sends the text at its full width, and
// the driver must add nothing and take nothing away. The described size counts UTF-16 code units,
// and each cell is read whole and in very small pieces.
void CheckServerPaddedTextReadsAsSent(OdbcTestConnection& in_connection)
{
    const std::string face = "\xF0\x9F\x98\x80";
    struct Column
    {
        std::string expression;
        // In UTF-16 code units: "a", a face and "b" make 1 + 2 + 1 = 4. A face cast to CHAR(3)
        // therefore carries one space and not two.
        SQLULEN size;
        std::string expected; // UTF-8
    };
    const Column kColumns[] = {
        {"'a" + face + "b'", 4, "a" + face + "b"},
        {"'" + face + "'", 2, face},
        {"CAST('a" + face + "b' AS CHAR(4))", 4, "a" + face + "b"},
        {"CAST('" + face + "' AS CHAR(3))", 3, face + " "},
        {"CAST('" + face + face + "' AS CHAR(4))", 4, face + face},
        {"CAST('\xC3\xA9' AS CHAR(3))", 3, "\xC3\xA9  "},
        {"'\xE6\x97\xA5\xE6\x9C\xAC'", 2, "\xE6\x97\xA5\xE6\x9C\xAC"},
        {"CAST('a' AS CHAR(4))", 4, "a   "},
    };
    std::string sql = "SELECT ";
    for (const Column& column : kColumns)
    {
        // The address comparison finds the first element, which gets no comma before it.
        sql += ((&column == kColumns) ? "" : ", ") + column.expression;
    }
    sql += " FROM (VALUES(0))";
    // Whole, and in pieces of one code unit and more (and a terminator).
    for (const SQLSMALLINT cType : {SQL_C_CHAR, SQL_C_WCHAR})
        for (const SQLLEN units : {0, 1, 2, 3})
        {
            // The sizes below are counted in characters but passed in bytes, so this factor turns
            // one into the other.
            const SQLLEN unit = (SQL_C_WCHAR == cType) ? static_cast<SQLLEN>(sizeof(SQLWCHAR)) : 1;
            // 0 stands for a buffer that takes the whole value. Otherwise there is room for that
            // many code units and a terminator: 1 gives 2 bytes narrow and, with a two-byte
            // SQLWCHAR, 4 bytes wide, so the surrogate pair of a face has to be split over two
            // calls.
            const SQLLEN size = (0 == units) ? 64 : (units + 1) * unit;
            SCOPED_TRACE(std::string((SQL_C_CHAR == cType) ? "narrow" : "wide") + " into " +
                         std::to_string(size));
            SQLHSTMT statement = in_connection.NewStatement();
            ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(statement, (SQLCHAR*)sql.c_str(), SQL_NTS))
                << Described(SQL_HANDLE_STMT, statement);
            ASSERT_EQ(SQL_SUCCESS, SQLFetch(statement)) << Described(SQL_HANDLE_STMT, statement);
            for (SQLUSMALLINT i = 1; i <= sizeof(kColumns) / sizeof(kColumns[0]); ++i)
            {
                const Column& column = kColumns[i - 1];
                SCOPED_TRACE(column.expression);
                SQLSMALLINT type = 0;
                SQLULEN described = 0;
                ASSERT_EQ(SQL_SUCCESS, SQLDescribeCol(statement, i, nullptr, 0, nullptr, &type, &described,
                                                      nullptr, nullptr));
                EXPECT_TRUE((SQL_CHAR == type) || (SQL_WCHAR == type)) << type;
                EXPECT_EQ(column.size, described);
                // ReadInPieces joins the pieces, so a space added or lost at a boundary between
                // two calls shows in this one comparison.
                EXPECT_EQ(BytesOf(column.expected, cType), ReadInPieces(statement, i, cType, size));
            }
            SQLFreeHandle(SQL_HANDLE_STMT, statement);
        }
}

// Reads doubles from a column that is described as DECIMAL. As text they must have the shortest
// digits that give the double back, written without an exponent; as a double they must be equal to
// the last bit; as a numeric structure the integers must be exact, and the largest double must
// fail with 22003.
void CheckDecimalDoublesHoldTheirValue(OdbcTestConnection& in_connection, const std::string& in_table)
{
    in_connection.Run("CREATE TABLE " + in_table + " (ID INTEGER PRIMARY KEY, D DOUBLE)");
    // The column stores doubles, and this row has it described as DECIMAL. That puts a double
    // behind a decimal description, the combination under test.
    in_connection.Run("UPSERT INTO VIDOVEV_DIALECT.TYPE_OVERRIDES VALUES ('PUBLIC', '" + in_table +
                      "', 'D', 'DECIMAL')");
    struct Row
    {
        const char* literal;
        double value;
        std::string text; // the shortest digits that read back as the double
    };
    // The first value is 2 to the 64th, one more than a 64-bit integer holds; the second is 2 to
    // the 53rd. 0.1 + 0.2 needs 17 significant digits. The largest double is 17 digits followed by
    // 292 zeros, 309 characters in all, so a text buffer made for ordinary decimals would be too
    // short.
    const Row kRows[] = {
        {"18446744073709551616E0", 18446744073709551616.0, "18446744073709552000"},
        {"9007199254740992E0", 9007199254740992.0, "9007199254740992"},
        {"3.141592653589793E0", 3.141592653589793, "3.141592653589793"},
        {"0.1E0 + 0.2E0", 0.30000000000000004, "0.30000000000000004"},
        {"1.7976931348623157E308", std::numeric_limits<double>::max(),
         "17976931348623157" + std::string(292, '0')},
        {"-1.5E0", -1.5, "-1.5"},
    };
    std::string values;
    for (size_t i = 0; i < sizeof(kRows) / sizeof(kRows[0]); ++i)
    {
        // Ids start at 1 and follow the array, so the result ordered by ID can be walked beside
        // kRows.
        values += std::string(values.empty() ? "" : ", ") + "(" + std::to_string(i + 1) + ", " +
                  kRows[i].literal + ")";
    }
    in_connection.Run("UPSERT INTO " + in_table + " VALUES " + values);
    SQLHSTMT statement = in_connection.NewStatement();
    // D is selected four times, once for each C type it is read in: narrow text, wide text, double
    // and numeric structure.
    const std::string query = "SELECT D, D, D, D FROM " + in_table + " ORDER BY ID";
    ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(statement, (SQLCHAR*)query.c_str(), SQL_NTS))
        << Described(SQL_HANDLE_STMT, statement);
    SQLSMALLINT type = 0;
    ASSERT_EQ(SQL_SUCCESS,
              SQLDescribeCol(statement, 1, nullptr, 0, nullptr, &type, nullptr, nullptr, nullptr));
    EXPECT_EQ(SQL_DECIMAL, type);
    for (const Row& row : kRows)
    {
        SCOPED_TRACE(row.literal);
        ASSERT_EQ(SQL_SUCCESS, SQLFetch(statement)) << Described(SQL_HANDLE_STMT, statement);
        for (const SQLSMALLINT cType : {SQL_C_CHAR, SQL_C_WCHAR})
        {
            const SQLUSMALLINT column = (SQL_C_CHAR == cType) ? 1 : 2;
            // The longest text takes 310 characters with its terminator, 620 bytes wide with a
            // two-byte SQLWCHAR, so 1024 bytes hold any of the rows without a cut.
            std::vector<char> buffer(1024);
            SQLLEN indicator = 0;
            ASSERT_EQ(SQL_SUCCESS, SQLGetData(statement, column, cType, buffer.data(),
                                              static_cast<SQLLEN>(buffer.size()), &indicator))
                << Described(SQL_HANDLE_STMT, statement);
            const std::string read(buffer.data(), static_cast<size_t>(indicator));
            // With or without the zero before the point, as the driver's settings choose.
            const bool isFraction = (0 == row.text.compare(0, 2, "0."));
            // Leaving out the leading zero is accepted for a text that begins with "0.", so
            // 0.30000000000000004 may also read .30000000000000004. -1.5 and the integers have one
            // accepted form.
            EXPECT_TRUE((BytesOf(row.text, cType) == read) ||
                        (isFraction && (BytesOf(row.text.substr(1), cType) == read)))
                << "column " << column << " read " << read.size() << " bytes";
        }
        double number = 0;
        ASSERT_EQ(SQL_SUCCESS, SQLGetData(statement, 3, SQL_C_DOUBLE, &number, 0, nullptr))
            << Described(SQL_HANDLE_STMT, statement);
        // The doubles are compared for exact equality: passing through digits must not move the
        // value by even one bit.
        EXPECT_EQ(row.value, number);
        // A structure of scale 0 holds the integers; the largest double has too many digits.
        SQL_NUMERIC_STRUCT exact;
        std::memset(&exact, 0, sizeof(exact));
        const SQLRETURN code = SQLGetData(statement, 4, SQL_C_NUMERIC, &exact, sizeof(exact), nullptr);
        // The 309 digits of the largest double cannot fit the 16 bytes of the structure, so the
        // read must fail and not deliver the low part of the number.
        if (std::numeric_limits<double>::max() == row.value)
        {
            EXPECT_EQ(SQL_ERROR, code);
            EXPECT_NE(std::string::npos, Described(SQL_HANDLE_STMT, statement).find("22003"))
                << Described(SQL_HANDLE_STMT, statement);
        }
        else if (std::trunc(row.value) == row.value)
        {
            ASSERT_EQ(SQL_SUCCESS, code) << Described(SQL_HANDLE_STMT, statement);
            double magnitude = 0;
            // The value's bytes are stored lowest first, so the sum starts at the highest. For 2
            // to the 64th only val[8] is 1, and eight further steps multiply it by 256 each. The
            // integers here have at most 53 significant bits, so adding them up in a double loses
            // nothing.
            for (int i = SQL_MAX_NUMERIC_LEN - 1; i >= 0; --i)
            {
                magnitude = magnitude * 256 + exact.val[i];
            }
            EXPECT_EQ(std::fabs(row.value), magnitude);
            EXPECT_EQ((row.value < 0) ? 0 : 1, exact.sign);
        }
    }
    EXPECT_EQ(SQL_NO_DATA, SQLFetch(statement));
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    in_connection.Run("DELETE FROM VIDOVEV_DIALECT.TYPE_OVERRIDES WHERE TABLE_NAME = '" + in_table + "'");
    in_connection.Run("DROP TABLE " + in_table);
}

// Checks where the text of a decimal may be cut. Losing decimals is a truncation, 01004, and the
// rest can be read on; losing a digit before the point would show a different number, so it is
// 22003 and nothing is written. Bound columns must follow the same rule as SQLGetData.
void CheckDecimalTextIntoShortBuffers(OdbcTestConnection& in_connection)
{
    struct Case
    {
        const char* value;
        const char* text;
        SQLSMALLINT cType;
        size_t characters;     // the buffer's room in characters, its terminator among them
        const char* firstPart; // null: 22003
    };
    // The cases come in pairs around the limit. "12" and a terminator need 3 characters, so 12.5
    // is cut at 3 and refused at 2, where "1" alone would fit. The sign counts too: -12.5 needs 4.
    // The wide cases have the same limits in characters, at twice the bytes.
    const Case kCases[] = {
        {"CAST(12.5 AS DECIMAL(3,1))", "12.5", SQL_C_CHAR, 3, "12"},
        {"CAST(12.5 AS DECIMAL(3,1))", "12.5", SQL_C_CHAR, 2, nullptr},
        {"CAST(-12.5 AS DECIMAL(3,1))", "-12.5", SQL_C_CHAR, 4, "-12"},
        {"CAST(-12.5 AS DECIMAL(3,1))", "-12.5", SQL_C_CHAR, 3, nullptr},
        {"CAST(12345.67 AS DECIMAL(10,2))", "12345.67", SQL_C_CHAR, 6, "12345"},
        {"CAST(12345.67 AS DECIMAL(10,2))", "12345.67", SQL_C_WCHAR, 6, "12345"},
        {"CAST(12345.67 AS DECIMAL(10,2))", "12345.67", SQL_C_WCHAR, 5, nullptr},
    };
    for (const Case& c : kCases)
    {
        const size_t unit = (SQL_C_WCHAR == c.cType) ? sizeof(SQLWCHAR) : 1;
        const SQLLEN bufferLength = static_cast<SQLLEN>(c.characters * unit);
        SCOPED_TRACE(std::string(c.value) + ((SQL_C_WCHAR == c.cType) ? " wide" : " narrow") + " into " +
                     std::to_string(bufferLength) + " bytes");
        const std::string query = std::string("SELECT ") + c.value + " FROM (VALUES(0))";
        const std::string whole = BytesOf(c.text, c.cType);
        for (const bool isBound : {false, true})
        {
            SCOPED_TRACE(isBound ? "bound" : "SQLGetData");
            SQLHSTMT statement = in_connection.NewStatement();
            // The filler shows below that a refused value left the buffer untouched.
            std::vector<char> buffer(64, '#');
            SQLLEN indicator = 0;
            if (isBound)
            {
                ASSERT_EQ(SQL_SUCCESS,
                          SQLBindCol(statement, 1, c.cType, buffer.data(), bufferLength, &indicator));
            }
            ASSERT_EQ(SQL_SUCCESS, SQLExecDirect(statement, (SQLCHAR*)query.c_str(), SQL_NTS))
                << Described(SQL_HANDLE_STMT, statement);
            // A bound column is converted during the fetch, so the result under test is the
            // fetch's own code. Unbound, the fetch must succeed, and the code is replaced by that
            // of SQLGetData.
            SQLRETURN code = SQLFetch(statement);
            if (!isBound)
            {
                ASSERT_EQ(SQL_SUCCESS, code) << Described(SQL_HANDLE_STMT, statement);
                code = SQLGetData(statement, 1, c.cType, buffer.data(), bufferLength, &indicator);
            }
            if (nullptr == c.firstPart)
            {
                EXPECT_EQ(SQL_ERROR, code);
                EXPECT_EQ("22003", OdbcTestConnection::FirstState(SQL_HANDLE_STMT, statement));
                EXPECT_EQ('#', buffer[0]);
                SQLFreeHandle(SQL_HANDLE_STMT, statement);
                continue;
            }
            EXPECT_EQ(SQL_SUCCESS_WITH_INFO, code);
            EXPECT_EQ("01004", OdbcTestConnection::FirstState(SQL_HANDLE_STMT, statement));
            // The indicator is the length of the whole text in bytes, not of the part written, so
            // an application can tell how much is missing: 4 for 12.5 read narrow.
            EXPECT_EQ(static_cast<SQLLEN>(whole.size()), indicator);
            const std::string first = BytesOf(c.firstPart, c.cType);
            // The comparison takes in the terminator: the part ends right after the last digit
            // before the point, and the point is left for the next call.
            EXPECT_EQ(first + std::string(unit, '\0'), std::string(buffer.data(), first.size() + unit));
            if (!isBound)
            {
                // The rest of the text, from the point on.
                std::vector<char> rest(64, '#');
                ASSERT_EQ(SQL_SUCCESS, SQLGetData(statement, 1, c.cType, rest.data(),
                                                  static_cast<SQLLEN>(rest.size()), &indicator))
                    << Described(SQL_HANDLE_STMT, statement);
                // The second read goes on where the first stopped, so 12345.67 cut after 12345
                // gives .67. A call after that finds nothing more.
                EXPECT_EQ(whole.substr(first.size()),
                          std::string(rest.data(), static_cast<size_t>(indicator)));
                EXPECT_EQ(SQL_NO_DATA, SQLGetData(statement, 1, c.cType, rest.data(),
                                                  static_cast<SQLLEN>(rest.size()), &indicator));
            }
            SQLFreeHandle(SQL_HANDLE_STMT, statement);
        }
    }
}

// Sends parameter values at execution time and checks that a NULL passed to SQLPutData is stored
// as NULL, while a piece of zero length is stored as empty text. One prepared statement runs for
// both rows, so a NULL of the first must not stay on for the second.
void CheckNullSentAtExecution(OdbcTestConnection& in_connection, const std::string& in_table)
{
    in_connection.Run("CREATE TABLE " + in_table + " (ID INTEGER PRIMARY KEY, T VARCHAR(10), N INTEGER)");
    SQLHSTMT statement = in_connection.NewStatement();
    const std::string upsert = "UPSERT INTO " + in_table + " VALUES (?, ?, ?)";
    ASSERT_EQ(SQL_SUCCESS, SQLPrepare(statement, (SQLCHAR*)upsert.c_str(), SQL_NTS))
        << Described(SQL_HANDLE_STMT, statement);
    struct Row
    {
        SQLINTEGER id;
        SQLLEN textLength; // of the one piece of T: SQL_NULL_DATA, or 0 for empty text
        bool isNumberNull;
    };
    const Row kRows[] = {{1, SQL_NULL_DATA, true}, {2, 0, false}};
    for (const Row& row : kRows)
    {
        SCOPED_TRACE(row.id);
        SQLINTEGER id = row.id;
        // The indicator has to be in place when SQLExecute reads it; SQL_DATA_AT_EXEC makes the
        // driver ask for the value instead of reading the bound address. Both late parameters
        // share this one variable.
        SQLLEN atExecution = SQL_DATA_AT_EXEC;
        // The parameters are bound anew for each row because the bindings point at variables of
        // the loop body. For the late ones the address is no memory but a token, 2 or 3, that
        // SQLParamData hands back to tell which value it wants.
        SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &id, 0, nullptr);
        SQLBindParameter(statement, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0,
                         reinterpret_cast<SQLPOINTER>(2), 0, &atExecution);
        SQLBindParameter(statement, 3, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                         reinterpret_cast<SQLPOINTER>(3), 0, &atExecution);
        ASSERT_EQ(SQL_NEED_DATA, SQLExecute(statement)) << Described(SQL_HANDLE_STMT, statement);
        SQLPOINTER which = nullptr;
        SQLRETURN code = SQL_NEED_DATA;
        SQLINTEGER number = 5;
        // The first SQLParamData asks for the first late parameter, the next closes that value and
        // asks for the following one, and the last runs the statement and returns its result,
        // which ends the loop. That result is checked after the loop.
        while (SQL_NEED_DATA == (code = SQLParamData(statement, &which)))
        {
            const bool isText = (reinterpret_cast<SQLPOINTER>(2) == which);
            // For a number the length is SQL_NULL_DATA or of no meaning, as the C type fixes the
            // size, so 0 still sends the 5. For text the length counts: 0 means an empty string.
            const SQLLEN length = isText ? row.textLength : (row.isNumberNull ? SQL_NULL_DATA : 0);
            SQLPOINTER data = isText ? static_cast<SQLPOINTER>(const_cast<char*>("")) : static_cast<SQLPOINTER>(&number);
            ASSERT_EQ(SQL_SUCCESS, SQLPutData(statement, data, length)) << Described(SQL_HANDLE_STMT, statement);
        }
        ASSERT_TRUE(SQL_SUCCEEDED(code)) << Described(SQL_HANDLE_STMT, statement);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    // Row 1 must read back as two NULLs, and row 2 as empty text and 5: empty text and NULL stay
    // apart.
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"1", NULL_CELL, NULL_CELL}, {"2", "", "5"}}),
              in_connection.Query("SELECT ID, T, N FROM " + in_table + " ORDER BY ID"));
    in_connection.Run("DROP TABLE " + in_table);
}

namespace
{

// A cell of the fetched row read whole with SQLGetData as text (SQL_C_CHAR) or bytes
// (SQL_C_BINARY): its value, or the diagnostics of the call when it fails.
std::string CellOrFailure(SQLHSTMT in_statement, SQLUSMALLINT in_column, SQLSMALLINT in_cType)
{
    char buffer[256] = {0};
    SQLLEN indicator = 0;
    const SQLRETURN code = SQLGetData(in_statement, in_column, in_cType, buffer, sizeof(buffer), &indicator);
    // Any code but SQL_SUCCESS counts as a failure, a cut value included, so a cell must fit the
    // 256 bytes with its terminator. The word at the front keeps a failure from being taken for a
    // cell's value, and IsFailureOf looks for it.
    if (SQL_SUCCESS != code)
    {
        return "failed: " + Described(SQL_HANDLE_STMT, in_statement);
    }
    return (SQL_NULL_DATA == indicator) ? std::string(NULL_CELL)
                                        : std::string(buffer, static_cast<size_t>(indicator));
}

// The failure a cell of another kind than its column's makes: HY000 with the message that names
// the column's SQL type and the cell's kind code, a JSON value's type number or a protobuf
// cell's representation ("SQLSTATE message", as IsFailureOf looks for it).
std::string WrongKind(int in_sqlType, int in_kind)
{
    // An integer column that receives a JSON string gives "HY000 Wrong statement result error: 4,
    // 5.", with SQL_INTEGER being 4 and JSON_STRING 5.
    return "HY000 Wrong statement result error: " + std::to_string(in_sqlType) + ", " + std::to_string(in_kind) +
           ".";
}

// The kind codes of the cells swapped in: rapidjson's type numbers and protobuf's representations.
const int JSON_STRING = 5;
const int JSON_NUMBER = 6;
const int REP_INTEGER = 12;
const int REP_BYTE_STRING = 20;
const int REP_STRING = 21;

// Whether text holds no control character (C0, DEL) and no bidirectional override or isolate:
// a message that shows as it reads.
bool IsPrintable(const std::string& in_text)
{
    for (const char c : in_text)
    {
        // The cast matters where char is signed: the bytes of UTF-8 sequences would be negative
        // there, and so less than 0x20.
        if ((static_cast<unsigned char>(c) < 0x20) || (0x7F == c))
        {
            return false;
        }
    }
    // These are the UTF-8 forms of U+202A to U+202E and U+2066 to U+2069. They are searched as
    // whole sequences, since their single bytes also occur in ordinary characters.
    for (const char* format : {"\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE",
                               "\xE2\x81\xA6", "\xE2\x81\xA7", "\xE2\x81\xA8", "\xE2\x81\xA9"})
    {
        if (std::string::npos != in_text.find(format))
        {
            return false;
        }
    }
    return true;
}

// Whether the diagnostics of a failure (CellOrFailure's) begin with the expected SQLSTATE and
// hold its message (after the driver's prefixes).
bool IsFailureOf(const std::string& in_failure, const std::string& in_expected)
{
    // The first six characters of the expected text are the SQLSTATE and a space, and they must
    // follow "failed: " directly, so the first diagnostic record has to carry that state. The
    // message may stand further on, because prefixes of the driver come between.
    return (0 == in_failure.find("failed: " + in_expected.substr(0, 6))) &&
           (std::string::npos != in_failure.find(in_expected.substr(6)));
}

} // namespace

// A prepared statement outlives its table, which is made again with its two columns in the other
// order. Here the cells are judged by the types the statement was prepared with: text arriving for
// the INTEGER and an integer arriving for the VARCHAR must fail by name of type and kind, and
// neither may be converted into a value.
void CheckKeptStatementOverATableMadeAgain(OdbcTestConnection& in_connection, const std::string& in_table,
                                           bool in_isJson)
{
    in_connection.Run("CREATE TABLE " + in_table + " (A INTEGER, B VARCHAR(10))");
    SQLHSTMT statement = in_connection.NewStatement();
    const std::string query = "SELECT * FROM " + in_table;
    ASSERT_EQ(SQL_SUCCESS, SQLPrepare(statement, (SQLCHAR*)query.c_str(), SQL_NTS))
        << Described(SQL_HANDLE_STMT, statement);
    // The first execution runs over the original, empty table, so the statement has been described
    // and used once before the table changes.
    ASSERT_EQ(SQL_SUCCESS, SQLExecute(statement)) << Described(SQL_HANDLE_STMT, statement);
    EXPECT_EQ(SQL_NO_DATA, SQLFetch(statement)) << Described(SQL_HANDLE_STMT, statement);
    SQLFreeStmt(statement, SQL_CLOSE);
    in_connection.Run("DROP TABLE " + in_table);
    in_connection.Run("CREATE TABLE " + in_table + " (B VARCHAR(10), A INTEGER)");
    // The row matches the new order, text first. For a statement that still expects A and then B,
    // 'bee' comes where an INTEGER should be and 11 where a VARCHAR should be.
    in_connection.Run("UPSERT INTO " + in_table + " VALUES ('bee', 11)");
    // Narrow and wide, each from an execution of its own.
    for (const SQLSMALLINT cType : {SQL_C_CHAR, SQL_C_WCHAR})
    {
        SCOPED_TRACE("C type " + std::to_string(cType));
        // An older server's frame is checked as it arrives: its first cell of another kind fails
        // the execution or the fetch. Otherwise each cell fails as it is read.
        SQLRETURN code = SQLExecute(statement);
        if (SQL_SUCCESS == code)
        {
            code = SQLFetch(statement);
        }
        // The same fault is named by a different code for each serialisation: the JSON value's
        // type number or the protobuf cell's representation.
        const std::string textForInteger = WrongKind(SQL_INTEGER, in_isJson ? JSON_STRING : REP_STRING);
        if (SQL_SUCCESS != code)
        {
            const std::string failure = "failed: " + Described(SQL_HANDLE_STMT, statement);
            EXPECT_TRUE(IsFailureOf(failure, textForInteger)) << failure;
        }
        else
        {
            const std::string first = CellOrFailure(statement, 1, cType);
            EXPECT_TRUE(IsFailureOf(first, textForInteger)) << first;
            const std::string second = CellOrFailure(statement, 2, cType);
            EXPECT_TRUE(IsFailureOf(second, WrongKind(SQL_VARCHAR, in_isJson ? JSON_NUMBER : REP_INTEGER)))
                << second;
        }
        // The cursor is closed and the statement kept prepared, so the wide pass executes the same
        // stale statement again.
        SQLFreeStmt(statement, SQL_CLOSE);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    in_connection.Run("DROP TABLE " + in_table);
}

namespace
{

// Each result column of the statement as SQLDescribeCol gives it: "NAME type size digits".
std::vector<std::string> DescribedResultColumns(SQLHSTMT in_statement)
{
    // The count starts at 0, so if it cannot be read the failure is recorded and the list stays
    // empty.
    SQLSMALLINT count = 0;
    EXPECT_EQ(SQL_SUCCESS, SQLNumResultCols(in_statement, &count))
        << Described(SQL_HANDLE_STMT, in_statement);
    std::vector<std::string> described;
    for (SQLUSMALLINT column = 1; column <= count; ++column)
    {
        SQLCHAR name[128] = {0};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        EXPECT_EQ(SQL_SUCCESS, SQLDescribeCol(in_statement, column, name, sizeof(name), &nameLength, &type,
                                              &size, &digits, &nullable))
            << Described(SQL_HANDLE_STMT, in_statement);
        // A DECIMAL(12,4) column named A gives "A 3 12 4": name, SQL type, size and decimal
        // digits, one string that can be compared with a literal.
        described.push_back(std::string(reinterpret_cast<char*>(name)) + " " + std::to_string(type) + " " +
                            std::to_string(size) + " " + std::to_string(digits));
    }
    return described;
}

} // namespace

// Prepares SELECT *, binds its columns, runs it, then replaces the table by one of other columns
// and runs the same statement again. Its description, its kept bindings and its values must follow
// the new table, whether types, sizes, digits or the number of columns changed. Each case executes
// three times: bound before the change, bound after it, and unbound after it.
void CheckKeptStatementFollowsItsTableMadeAgain(OdbcTestConnection& in_connection,
                                                const std::string& in_table)
{
    const std::string sixty = "Sixty characters of text, more than the five it had before!!";
    // The length is asserted because the described size and the buffers below depend on it, and an
    // edit to the sentence would change it unnoticed.
    ASSERT_EQ(60u, sixty.size());
    struct Case
    {
        const char* what;
        const char* columns; // of the table at the prepare
        const char* row;
        std::vector<std::string> read; // each cell of that row as text
        const char* madeAgain;         // the columns of the table made again
        std::string rowMadeAgain;
        std::vector<std::string> described; // "NAME type size digits" each
        std::vector<std::string> readAgain;
    };
    const Case kCases[] = {
        {"columns swapped",
         "A INTEGER PRIMARY KEY, B INTEGER",
         "1, 2",
         {"1", "2"},
         "B INTEGER PRIMARY KEY, A INTEGER",
         "3, 4",
         {"B 4 10 0", "A 4 10 0"},
         {"3", "4"}},
        {"TIMESTAMP made DATE",
         "K INTEGER PRIMARY KEY, A TIMESTAMP",
         "1, TIMESTAMP '2024-02-29 13:45:30'",
         {"1", "2024-02-29 13:45:30"},
         "K INTEGER PRIMARY KEY, A DATE",
         "1, DATE '2024-02-29'",
         {"K 4 10 0", "A 91 10 0"},
         {"1", "2024-02-29"}},
        {"TIME made TIMESTAMP",
         "K INTEGER PRIMARY KEY, A TIME",
         "1, TIME '13:45:30'",
         {"1", "13:45:30"},
         "K INTEGER PRIMARY KEY, A TIMESTAMP",
         "1, TIMESTAMP '2024-02-29 13:45:30'",
         {"K 4 10 0", "A 93 23 3"},
         {"1", "2024-02-29 13:45:30"}},
        {"DECIMAL made VARCHAR",
         "K INTEGER PRIMARY KEY, A DECIMAL(5,2)",
         "1, 123.45",
         {"1", "123.45"},
         "K INTEGER PRIMARY KEY, A VARCHAR(20)",
         "1, 'not a number'",
         {"K 4 10 0", "A 12 20 0"},
         {"1", "not a number"}},
        {"a size",
         "K INTEGER PRIMARY KEY, A VARCHAR(5)",
         "1, 'abcde'",
         {"1", "abcde"},
         "K INTEGER PRIMARY KEY, A VARCHAR(60)",
         "1, '" + sixty + "'",
         {"K 4 10 0", "A 12 60 0"},
         {"1", sixty}},
        {"digits",
         "K INTEGER PRIMARY KEY, A DECIMAL(5,2)",
         "1, 123.45",
         {"1", "123.45"},
         "K INTEGER PRIMARY KEY, A DECIMAL(12,4)",
         "1, 12345678.1234",
         {"K 4 10 0", "A 3 12 4"},
         {"1", "12345678.1234"}},
        {"a column added",
         "K INTEGER PRIMARY KEY, A INTEGER",
         "1, 2",
         {"1", "2"},
         "K INTEGER PRIMARY KEY, A INTEGER, C VARCHAR(10)",
         "1, 2, 'cee'",
         {"K 4 10 0", "A 4 10 0", "C 12 10 0"},
         {"1", "2", "cee"}},
        {"a column dropped",
         "K INTEGER PRIMARY KEY, A INTEGER, C VARCHAR(10)",
         "1, 2, 'cee'",
         {"1", "2", "cee"},
         "K INTEGER PRIMARY KEY, A INTEGER",
         "1, 5",
         {"K 4 10 0", "A 4 10 0"},
         {"1", "5"}},
    };
    const std::string query = "SELECT * FROM " + in_table;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        in_connection.Run("CREATE TABLE " + in_table + " (" + c.columns + ")");
        in_connection.Run("UPSERT INTO " + in_table + " VALUES (" + c.row + ")");
        SQLHSTMT statement = in_connection.NewStatement();
        ASSERT_EQ(SQL_SUCCESS, SQLPrepare(statement, (SQLCHAR*)query.c_str(), SQL_NTS))
            << Described(SQL_HANDLE_STMT, statement);
        // Every column bound as the prepare describes the table, and kept.
        const size_t bound = c.read.size();
        // The driver keeps the addresses of these buffers through both bound executions, so
        // neither vector may be resized before the statement is unbound. 128 bytes also hold the
        // sixty characters that arrive after the change.
        std::vector<std::vector<char>> buffers(bound, std::vector<char>(128, '\0'));
        std::vector<SQLLEN> lengths(bound, 0);
        for (size_t i = 0; i < bound; ++i)
        {
            ASSERT_EQ(SQL_SUCCESS, SQLBindCol(statement, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR,
                                              buffers[i].data(), 128, &lengths[i]));
        }
        // Turns the bound buffers into cells by their indicators, so a shorter value in the second
        // execution is not mixed with what the first left behind it. It reads the buffers as they
        // are when it is called, so it belongs after a successful fetch.
        const auto boundCells = [&](size_t in_count)
        {
            std::vector<std::string> cells;
            for (size_t i = 0; i < in_count; ++i)
            {
                cells.push_back((SQL_NULL_DATA == lengths[i])
                                    ? std::string(NULL_CELL)
                                    : std::string(buffers[i].data(), static_cast<size_t>(lengths[i])));
            }
            return cells;
        };
        ASSERT_EQ(SQL_SUCCESS, SQLExecute(statement)) << Described(SQL_HANDLE_STMT, statement);
        ASSERT_EQ(SQL_SUCCESS, SQLFetch(statement)) << Described(SQL_HANDLE_STMT, statement);
        EXPECT_EQ(c.read, boundCells(bound));
        // SQL_CLOSE ends the cursor but keeps the prepared statement and its column bindings, the
        // two things the next execution is to reuse.
        SQLFreeStmt(statement, SQL_CLOSE);

        in_connection.Run("DROP TABLE " + in_table);
        in_connection.Run("CREATE TABLE " + in_table + " (" + c.madeAgain + ")");
        in_connection.Run("UPSERT INTO " + in_table + " VALUES (" + c.rowMadeAgain + ")");
        // The kept statement, its columns still bound as before.
        ASSERT_EQ(SQL_SUCCESS, SQLExecute(statement)) << Described(SQL_HANDLE_STMT, statement);
        // The description is asked after the execution and before a fetch: the new columns must be
        // known from the execute itself.
        EXPECT_EQ(c.described, DescribedResultColumns(statement));
        // The text before the first space is the column's name, so "B 4 10 0" gives B. It is
        // compared through the descriptor too, which must have been refreshed along with
        // SQLDescribeCol.
        EXPECT_EQ(c.described[0].substr(0, c.described[0].find(' ')),
                  DescriptorText(statement, 1, SQL_DESC_NAME));
        const SQLRETURN fetched = SQLFetch(statement);
        // This holds for the dropped column alone: three columns stay bound while the new result
        // has two, and the fetch must fail with 07009 and not leave the third buffer holding an
        // old value.
        if (bound > c.readAgain.size())
        {
            // A bound column past the result's columns: the fetch reads nothing.
            EXPECT_EQ(SQL_ERROR, fetched);
            EXPECT_EQ("07009", OdbcTestConnection::FirstState(SQL_HANDLE_STMT, statement));
        }
        else
        {
            ASSERT_EQ(SQL_SUCCESS, fetched) << Described(SQL_HANDLE_STMT, statement);
            std::vector<std::string> cells = boundCells(bound);
            // An added column has no buffer, so it is read with SQLGetData after the bound ones.
            // It lies behind the last bound column, where SQLGetData is allowed on any driver.
            for (size_t i = bound; i < c.readAgain.size(); ++i)
            {
                cells.push_back(CellOrFailure(statement, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR));
            }
            EXPECT_EQ(c.readAgain, cells);
        }
        SQLFreeStmt(statement, SQL_CLOSE);
        // Closed, the prepared statement is described as it last ran.
        EXPECT_EQ(c.described, DescribedResultColumns(statement));

        // Unbound, each cell read with SQLGetData.
        SQLFreeStmt(statement, SQL_UNBIND);
        // With the bindings gone, the case of the dropped column reads normally as well, which
        // shows that the statement itself was still good and that the binding alone made the fetch
        // fail.
        ASSERT_EQ(SQL_SUCCESS, SQLExecute(statement)) << Described(SQL_HANDLE_STMT, statement);
        EXPECT_EQ(c.described, DescribedResultColumns(statement));
        ASSERT_EQ(SQL_SUCCESS, SQLFetch(statement)) << Described(SQL_HANDLE_STMT, statement);
        std::vector<std::string> cells;
        for (size_t i = 0; i < c.readAgain.size(); ++i)
        {
            cells.push_back(CellOrFailure(statement, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR));
        }
        EXPECT_EQ(c.readAgain, cells);
        EXPECT_EQ(SQL_NO_DATA, SQLFetch(statement)) << Described(SQL_HANDLE_STMT, statement);
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        in_connection.Run("DROP TABLE " + in_table);
    }
}

// The proxy replaces the cells of one SQL type with cells of another kind, and the read of such a
// cell must fail with a message that names both, while the other cells of the row, NULL among
// them, still read. Messages that quote the received text must be printable. Against an older
// server the execution or the fetch may fail in place of the single read.
void CheckCellsOfAnotherKindFail(OdbcTestConnection& in_connection, FaultProxy& in_proxy, bool in_isJson,
                                 bool in_isOlderServer)
{
    // Two rows of constant cells, one column for each type the modes name, and a NULL of the
    // VARCHAR type, which is swapped in some of them.
    const std::string query = "SELECT CAST('abc' AS VARCHAR(10)), CAST(X'0102' AS VARBINARY(4)), "
                              "CAST(5 AS INTEGER), CAST(NULL AS VARCHAR(10)), CAST(1.5 AS DECIMAL(5,2)) "
                              "FROM (VALUES(0), (1))";
    const SQLSMALLINT kTypes[] = {SQL_C_CHAR, SQL_C_BINARY, SQL_C_CHAR, SQL_C_CHAR, SQL_C_CHAR};
    // What the cells give when left alone. The DECIMAL(5,2) reads 1.50, with the digits of its
    // scale.
    const std::vector<std::string> sent = {"abc", "\x01\x02", "5", NULL_CELL, "1.50"};
    // The proxy's text with control and direction characters (ESC [31m, NUL, BEL, CR LF, U+202E)
    // is quoted with each of them escaped: none reaches the message as it was sent.
    const std::string controls = "HY000 ZOV numeric string error: "
                                 "\\x1B[31mred\\x00\\x07\\x0D\\x0A\\xE2\\x80\\xAEder.";
    struct Case
    {
        const char* mode;
        SQLUSMALLINT column; // the column of the swapped cell
        std::string expected; // its value, or the failure its read makes ("SQLSTATE message")
    };
    // In JSON, bytes travel as base64 text, so a swap between text and bytes is not visible as a
    // wrong kind. Plain text in a binary column fails because it is not valid base64, and the
    // bytes 01 02 in a text column simply read as their base64, AQI=. Protobuf tells the two
    // apart, and both fail there.
    const Case kCases[] = {
        {"cells:VARBINARY:text", 2,
         in_isJson ? "22018 Column 2: the query server sent binary data that is not valid base64"
                   : WrongKind(SQL_VARBINARY, REP_STRING)},
        {"cells:VARCHAR:bytes", 1, in_isJson ? "AQI=" : WrongKind(SQL_VARCHAR, REP_BYTE_STRING)},
        {"cells:VARCHAR:integer", 1, WrongKind(SQL_VARCHAR, in_isJson ? JSON_NUMBER : REP_INTEGER)},
        {"cells:INTEGER:text", 3, WrongKind(SQL_INTEGER, in_isJson ? JSON_STRING : REP_STRING)},
        {"cells:DECIMAL:controls", 5, in_isOlderServer ? WrongKind(SQL_DECIMAL, JSON_STRING) : controls},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mode);
        in_proxy.SetMode(c.mode);
        SQLHSTMT statement = in_connection.NewStatement();
        SQLRETURN code = SQLExecDirect(statement, (SQLCHAR*)query.c_str(), SQL_NTS);
        // The expected text serves two purposes: one that begins with a SQLSTATE is a failure to
        // find in the diagnostics, and any other is the value itself.
        const bool isFailure = (0 == c.expected.find("HY000 ")) || (0 == c.expected.find("22018 "));
        // The first row comes with the execution, the second with a fetch (frames of one row).
        for (int row = 0; (row < 2) && (SQL_SUCCESS == code); ++row)
        {
            SCOPED_TRACE("row " + std::to_string(row + 1));
            code = SQLFetch(statement);
            // The failed code is kept for the branch after the loop, which examines the
            // diagnostics of the fetch.
            if (SQL_SUCCESS != code)
            {
                break;
            }
            // The NULL cell of a swapped type stays NULL.
            for (SQLUSMALLINT column = 1; column <= 5; ++column)
            {
                SCOPED_TRACE("column " + std::to_string(column));
                const std::string read = CellOrFailure(statement, column, kTypes[column - 1]);
                if (column != c.column)
                {
                    // A bad cell must fail by itself: the cells before and after it in the same
                    // row still have to read as sent.
                    EXPECT_EQ(sent[column - 1], read);
                }
                else if (isFailure)
                {
                    EXPECT_TRUE(IsFailureOf(read, c.expected)) << read;
                    EXPECT_TRUE(IsPrintable(read)) << read;
                }
                else
                {
                    EXPECT_EQ(c.expected, read);
                }
            }
        }
        if (SQL_SUCCESS == code)
        {
            EXPECT_EQ(SQL_NO_DATA, SQLFetch(statement)) << Described(SQL_HANDLE_STMT, statement);
        }
        else
        {
            // An older server's frame is checked as it arrives: its cell of another kind fails
            // the execution or the fetch, never read.
            const std::string failure = "failed: " + Described(SQL_HANDLE_STMT, statement);
            // isFailure is part of the condition so that a case expecting a value does not pass
            // when the statement fails.
            EXPECT_TRUE(isFailure && IsFailureOf(failure, c.expected)) << failure;
            EXPECT_TRUE(IsPrintable(failure)) << failure;
        }
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
    // Puts the proxy back, so that later statements over it get their cells unaltered.
    in_proxy.SetMode("forward");
}

namespace
{

// Executes the prepared statement of (ID, value) with the value bound whole (in_piece 0) or sent
// at execution in pieces of in_piece bytes; "" when it succeeded, else the first SQLSTATE.
std::string ExecuteWithValue(SQLHSTMT in_statement, SQLINTEGER& io_id, SQLSMALLINT in_cType,
                             SQLSMALLINT in_sqlType, SQLULEN in_size, const std::string& in_bytes,
                             size_t in_piece)
{
    // The macro turns the length into a request for the value at execution. The 0 announces no
    // total, so the driver learns the size from the pieces alone.
    SQLLEN length = (0 == in_piece) ? static_cast<SQLLEN>(in_bytes.size()) : SQL_LEN_DATA_AT_EXEC(0);
    // The id is bound by address, hence the reference parameter. Both parameters are bound on each
    // call and used up before it returns, so the local length may go out of scope afterwards.
    SQLBindParameter(in_statement, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &io_id, 0, nullptr);
    SQLBindParameter(in_statement, 2, SQL_PARAM_INPUT, in_cType, in_sqlType, in_size, 0,
                     (0 == in_piece) ? const_cast<char*>(in_bytes.data()) : reinterpret_cast<SQLPOINTER>(2),
                     static_cast<SQLLEN>(in_bytes.size()), &length);
    SQLRETURN code = SQLExecute(in_statement);
    SQLPOINTER token = nullptr;
    if (SQL_NEED_DATA == code)
    {
        code = SQLParamData(in_statement, &token);
    }
    // A value bound whole has a piece size of 0, which would never move the loop on; it does not
    // start, because SQLExecute does not return SQL_NEED_DATA then. Eight bytes in pieces of 3 are
    // put as 3, 3 and 2.
    for (size_t at = 0; (SQL_NEED_DATA == code) && (at < in_bytes.size()); at += in_piece)
    {
        const SQLRETURN put = SQLPutData(in_statement, const_cast<char*>(in_bytes.data() + at),
                                         static_cast<SQLLEN>(std::min(in_piece, in_bytes.size() - at)));
        if (!SQL_SUCCEEDED(put))
        {
            // A refused piece ends the loop and skips the last SQLParamData, so the SQLSTATE
            // returned below is that of the put.
            code = put;
        }
    }
    if (SQL_NEED_DATA == code)
    {
        // This call closes the last value and executes the statement, so an error found only when
        // the value is complete comes from here.
        code = SQLParamData(in_statement, &token);
    }
    return SQL_SUCCEEDED(code) ? std::string()
                               : OdbcTestConnection::FirstState(SQL_HANDLE_STMT, in_statement);
}

// ASCII text as UTF-16LE bytes, unixODBC's wide text.
std::string WideBytes(const std::string& in_ascii)
{
    std::string bytes;
    for (const char c : in_ascii)
    {
        bytes += c;
        // The zero is the high byte of the code unit, so this works for ASCII alone and gives the
        // low byte first.
        bytes += '\0';
    }
    return bytes;
}

} // namespace

// Sends good and bad values as parameters and checks that each is either stored unchanged or
// refused with its SQLSTATE: 22018 for text that cannot be converted, 22001 for a value too long.
// Each is sent bound whole, whole at execution, and in small pieces, and the outcome must not
// depend on how it was cut.
void CheckParameterValuesKeptOrRefused(OdbcTestConnection& in_connection, const std::string& in_table)
{
    in_connection.Run("CREATE TABLE " + in_table +
                      " (ID INTEGER PRIMARY KEY, T VARCHAR(40), B VARBINARY(10))");
    struct Case
    {
        const char* m_column;
        SQLSMALLINT m_cType;
        SQLSMALLINT m_sqlType;
        std::string m_bytes;
        const char* m_state;  // "" when stored
        const char* m_stored; // as the column reads back
    };
    // The last case keeps a pointer into this string, so it has to live as long as the table of
    // cases.
    const std::string forty(40, 'x');
    // Refused as 22018 are an odd number of hexadecimal digits, a digit that is none, and broken
    // text: a UTF-8 sequence cut short, a byte UTF-8 does not use, an encoded surrogate, and in
    // wide text a surrogate without its partner or half a code unit. The 22 digits ending in 0A
    // make 11 bytes, one more than VARBINARY(10) holds, and give 22001.
    const Case kCases[] = {
        {"B", SQL_C_CHAR, SQL_VARBINARY, "DEADBEEF", "", "DEADBEEF"},
        {"B", SQL_C_WCHAR, SQL_VARBINARY, WideBytes("deadbeef"), "", "DEADBEEF"},
        {"B", SQL_C_CHAR, SQL_VARBINARY, "DEADBEE", "22018", ""},
        {"B", SQL_C_WCHAR, SQL_VARBINARY, WideBytes("DEADBEE"), "22018", ""},
        {"B", SQL_C_CHAR, SQL_VARBINARY, "DEADBEEG", "22018", ""},
        {"B", SQL_C_CHAR, SQL_VARBINARY, "000102030405060708090A", "22001", ""},
        {"T", SQL_C_CHAR, SQL_VARCHAR, "ab\xC3", "22018", ""},
        {"T", SQL_C_CHAR, SQL_WVARCHAR, "a\xFF\x62", "22018", ""},
        {"T", SQL_C_CHAR, SQL_VARCHAR, "a\xED\xA0\x80", "22018", ""},
        {"T", SQL_C_WCHAR, SQL_WVARCHAR, std::string("a\0b\0\x3D\xD8", 6), "22018", ""},
        {"T", SQL_C_WCHAR, SQL_VARCHAR, std::string("a\0b\0c", 5), "22018", ""},
        {"T", SQL_C_WCHAR, SQL_WVARCHAR, std::string("a\0\x3D\xD8\x62\0", 6), "22018", ""},
        {"T", SQL_C_CHAR, SQL_VARCHAR, "K\xC3\xB6ln", "", "K\xC3\xB6ln"},
        // Bytes copied into text: more than the parameter's 40 characters are refused, never cut.
        {"T", SQL_C_BINARY, SQL_VARCHAR, std::string(41, 'x'), "22001", ""},
        {"T", SQL_C_BINARY, SQL_VARCHAR, forty, "", forty.c_str()},
    };
    std::vector<std::vector<std::string>> expected;
    SQLINTEGER id = 0;
    for (const char* column : {"B", "T"})
    {
        SQLHSTMT statement = in_connection.NewStatement();
        const std::string upsert = "UPSERT INTO " + in_table + " (ID, " + column + ") VALUES (?, ?)";
        ASSERT_EQ(SQL_SUCCESS, SQLPrepare(statement, (SQLCHAR*)upsert.c_str(), SQL_NTS))
            << Described(SQL_HANDLE_STMT, statement);
        for (const Case& c : kCases)
        {
            // The statement names its column, so the cases of the other column wait for the second
            // pass.
            if (0 != std::strcmp(column, c.m_column))
            {
                continue;
            }
            // Bound whole, whole at execution, and in pieces of 1 and 3 bytes.
            for (const size_t piece : {size_t(0), c.m_bytes.size(), size_t(1), size_t(3)})
            {
                // The id goes up for refused values as well, so a row that should not exist would
                // show under an id of its own in the final query.
                ++id;
                SCOPED_TRACE(std::to_string(id) + ": " + column +
                             ((SQL_C_WCHAR == c.m_cType) ? " wide" : " narrow") + " as SQL type " +
                             std::to_string(c.m_sqlType) + ", pieces of " + std::to_string(piece));
                const bool isBinary = ('B' == column[0]);
                // Pieces of one byte split pairs of hexadecimal digits, UTF-8 sequences and wide
                // code units between two puts, so the driver has to join them before it judges
                // them. The SQLSTATE must be the one the value gets when bound whole.
                EXPECT_EQ(c.m_state, ExecuteWithValue(statement, id, c.m_cType, c.m_sqlType,
                                                      isBinary ? 10 : 40, c.m_bytes, piece))
                    << Described(SQL_HANDLE_STMT, statement);
                if ('\0' == c.m_state[0])
                {
                    // The row has the value in the column under test and NULL in the other, which
                    // the statement does not name. Rows are added as the ids rise, so the list has
                    // the order of the final query.
                    expected.push_back({std::to_string(id), isBinary ? NULL_CELL : c.m_stored,
                                        isBinary ? c.m_stored : NULL_CELL});
                }
            }
        }
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
    // One query at the end settles both questions: accepted values are there unchanged, and
    // refused ones left no row.
    EXPECT_EQ(expected, in_connection.Query("SELECT ID, T, B FROM " + in_table + " ORDER BY ID"));
    in_connection.Run("DROP TABLE " + in_table);
}

// Reads one field of the process's status, such as VmRSS, in KiB. It returns 0 when the file or
// the field is not there, so a caller cannot tell that from a true zero.
uint64_t ResidentKiB(const char* in_field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon ends the name, so a field whose name merely begins the same way is not taken.
    const std::string prefix = std::string(in_field) + ":";
    while (std::getline(status, line))
    {
        if (0 == line.compare(0, prefix.size(), prefix))
        {
            // stoull skips the blanks before the number and stops at the unit behind it.
            return std::stoull(line.substr(prefix.size()));
        }
    }
    return 0;
}

// Writing 5 to clear_refs makes Linux set the process's peak resident size, VmHWM, back to its
// present size. The result tells whether the write went through; without the file or the right to
// write it is false, and the peak still holds what came before.
bool ResetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    // The write is buffered, so an error from the kernel appears only when it is flushed; good()
    // asked before that would report success.
    clear.flush();
    return clear.good();
}

namespace
{

// The growth of the resident memory's peak from where it is measured: the peak starts anew at
// the current size where the kernel lets the process reset it, else it holds what came before.
class PeakGrowth
{
public:
    PeakGrowth() : m_before(ResetPeakMemory() ? ResidentKiB("VmRSS") : ResidentKiB("VmHWM")) {}

    uint64_t MiB() const
    {
        const uint64_t peak = ResidentKiB("VmHWM");
        // The subtraction is unsigned, so the start is limited to the peak: a start slightly above
        // it gives 0 and not a huge number. The division rounds down to whole MiB.
        return (peak - std::min(m_before, peak)) / 1024;
    }

private:
    uint64_t m_before;
};

// The sanitizers' allocator keeps what is freed aside for a while: there the resident memory
// says nothing of what the driver holds.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARAV_E2E_KEEPS_FREED_MEMORY
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VARAV_E2E_KEEPS_FREED_MEMORY
#endif

// A signature's count as the statement tells it (in_count: SQLNumResultCols for its columns,
// SQLNumParams for its parameters) and as SQL_DESC_COUNT of its implementation descriptor
// in_descriptor (the row's or the parameters') does.
void ExpectCount(SQLHSTMT in_statement, SQLSMALLINT in_expected,
                 SQLRETURN (*in_count)(SQLHSTMT, SQLSMALLINT*), SQLINTEGER in_descriptor)
{
    SQLSMALLINT count = 0;
    // The function passed in decides which count is read, so the same comparison serves columns
    // and parameters.
    EXPECT_EQ(SQL_SUCCESS, in_count(in_statement, &count)) << Described(SQL_HANDLE_STMT, in_statement);
    EXPECT_EQ(in_expected, count);
    SQLHDESC descriptor = SQL_NULL_HDESC;
    ASSERT_EQ(SQL_SUCCESS, SQLGetStmtAttr(in_statement, in_descriptor, &descriptor, 0, nullptr));
    SQLSMALLINT described = 0;
    // SQL_DESC_COUNT belongs to the descriptor's header and not to a column, hence record 0.
    EXPECT_EQ(SQL_SUCCESS, SQLGetDescField(descriptor, 0, SQL_DESC_COUNT, &described, 0, nullptr));
    EXPECT_EQ(in_expected, described);
}

// A prepared statement of in_count parameters executes with every one bound; one of in_count
// result columns executes and fetches its row with every column bound: a count of records as
// large as an SQLSMALLINT holds is walked whole. An older server's request travels in a header,
// which cannot carry as many parameters: the execution is refused, naming the request's size.
void ExpectEveryRecordBound(SQLHSTMT in_statement, FaultProxy& in_proxy, const CannedAnswers& in_answers,
                            uint32_t in_count, bool in_isParameters)
{
    // For columns the vector is empty and the binding loop does nothing. For parameters it has its
    // full size before the first bind, as the addresses of its elements are handed out.
    std::vector<SQLINTEGER> values(in_isParameters ? in_count : 0);
    for (uint32_t i = 0; i < values.size(); ++i)
    {
        values[i] = static_cast<SQLINTEGER>(i);
        ASSERT_EQ(SQL_SUCCESS, SQLBindParameter(in_statement, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                                                SQL_C_SLONG, SQL_INTEGER, 0, 0, &values[i], 0, nullptr));
    }
    // A statement tested for its parameters still answers with a result, of one column, so the
    // canned execute answer is made for 1 there.
    const uint32_t columns = in_isParameters ? 1 : in_count;
    // The changed answer is meant for this one execute, so the proxy goes back to forwarding right
    // after it and before anything is asserted.
    in_proxy.SetMode(in_answers.execute(columns, "7"));
    const SQLRETURN executed = SQLExecute(in_statement);
    in_proxy.SetMode("forward");
    if (in_isParameters)
    {
        if (in_answers.isRequestInHeader)
        {
            EXPECT_EQ(SQL_ERROR, executed);
            const std::vector<std::string> lines = OdbcTestConnection::Diagnostics(SQL_HANDLE_STMT, in_statement);
            const std::string first = lines.empty() ? std::string("no diagnostic") : lines[0];
            EXPECT_NE(std::string::npos, first.find("takes the request in an HTTP header")) << first;
        }
        else
        {
            EXPECT_EQ(SQL_SUCCESS, executed) << Described(SQL_HANDLE_STMT, in_statement);
        }
        return;
    }
    ASSERT_EQ(SQL_SUCCESS, executed) << Described(SQL_HANDLE_STMT, in_statement);
    // Two bytes for each cell, the character and its terminator. The filler x shows a cell that
    // was not written or lacks its terminator.
    std::vector<char> cells(columns * 2, 'x');
    std::vector<SQLLEN> lengths(columns, 0);
    for (uint32_t i = 0; i < columns; ++i)
    {
        ASSERT_EQ(SQL_SUCCESS, SQLBindCol(in_statement, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR, &cells[i * 2],
                                          2, &lengths[i]));
    }
    ASSERT_EQ(SQL_SUCCESS, SQLFetch(in_statement)) << Described(SQL_HANDLE_STMT, in_statement);
    // The whole area is compared at once: '7' and a zero for each column, which also shows a cell
    // written to its neighbour's place.
    std::vector<char> expected(columns * 2, '\0');
    for (uint32_t i = 0; i < columns; ++i)
    {
        expected[i * 2] = '7';
    }
    EXPECT_TRUE(expected == cells);
    EXPECT_EQ(std::vector<SQLLEN>(columns, 1), lengths);
}

} // namespace

// The prepare answer describes 1000 CHAR columns of 65535, and the cells hold a single "a". Each
// value must read padded to its full width, bound, in two pieces and whole, while the process's
// memory grows by far less than the padded row would take: the padding has to be made as it is
// read and not stored.
void CheckHostileCharRowIsPaddedAsRead(OdbcTestConnection& in_connection, FaultProxy& in_proxy,
                                       const CannedAnswers& in_answers)
{
    const SQLUSMALLINT COLUMNS = 1000;
    const uint32_t SIZE = 65535;
    // Columns 1 to 3 are bound to buffers of seven code units and a terminator, column 4 is
    // read in two pieces, the others whole.
    const SQLUSMALLINT BOUND = 3;
    const SQLUSMALLINT IN_PIECES = BOUND + 1;
    const std::string prepared = in_answers.prepare(COLUMNS, "CHAR", SIZE);
    const std::string executed = in_answers.execute(COLUMNS, "a");
    for (const SQLSMALLINT cType : {SQL_C_CHAR, SQL_C_WCHAR})
    {
        SCOPED_TRACE((SQL_C_CHAR == cType) ? "SQL_C_CHAR" : "SQL_C_WCHAR");
        const SQLLEN unit = (SQL_C_WCHAR == cType) ? sizeof(SQLWCHAR) : 1;
        // In bytes, without the terminator, as the indicators report it: 65535 narrow and 131070
        // wide with a two-byte SQLWCHAR.
        const SQLLEN length = SIZE * unit;
        const std::string value = BytesOf("a" + std::string(SIZE - 1, ' '), cType);
        std::vector<char> buffer(static_cast<size_t>(length + unit));
        SQLHSTMT statement = in_connection.NewStatement();
        // The proxy's mode follows the requests one by one: the wide description for the prepare,
        // the short cells for the execute, and then plain forwarding.
        in_proxy.SetMode(prepared);
        ASSERT_EQ(SQL_SUCCESS, SQLPrepare(statement, (SQLCHAR*)"SELECT 1", SQL_NTS))
            << Described(SQL_HANDLE_STMT, statement);
        ExpectCount(statement, COLUMNS, SQLNumResultCols, SQL_ATTR_IMP_ROW_DESC);
        in_proxy.SetMode(executed);
        ASSERT_EQ(SQL_SUCCESS, SQLExecute(statement)) << Described(SQL_HANDLE_STMT, statement);
        in_proxy.SetMode("forward");
        // Eight units for each bound column: seven of text and one for the terminator.
        std::vector<char> bound(static_cast<size_t>(BOUND * 8 * unit), '\x5A');
        SQLLEN boundLength[BOUND] = {0};
        for (SQLUSMALLINT column = 1; column <= BOUND; ++column)
        {
            ASSERT_EQ(SQL_SUCCESS, SQLBindCol(statement, column, cType, &bound[(column - 1) * 8 * unit],
                                              8 * unit, &boundLength[column - 1]));
        }
        // Measured from here, after the expected value and the buffers were allocated and filled,
        // so that the test's own memory does not count as growth.
        const PeakGrowth growth;
        ASSERT_EQ(SQL_SUCCESS_WITH_INFO, SQLFetch(statement)) << Described(SQL_HANDLE_STMT, statement);
        EXPECT_EQ("01004", OdbcTestConnection::FirstState(SQL_HANDLE_STMT, statement));
        for (SQLUSMALLINT column = 1; column <= BOUND; ++column)
        {
            // The bound part is cut to 7 units, but the indicator must give the full padded
            // length, although the cell as sent has one character.
            EXPECT_EQ(length, boundLength[column - 1]) << column;
            EXPECT_EQ(value.substr(0, static_cast<size_t>(7 * unit)) +
                          std::string(static_cast<size_t>(unit), '\0'),
                      std::string(&bound[(column - 1) * 8 * unit], static_cast<size_t>(8 * unit)))
                << column;
        }
        // Two pieces: the first fills its buffer and tells the whole length, the second the rest.
        const SQLLEN first = 40000 * unit;
        // The first piece is 40000 units, which leaves 25535 for the second. Both requests have
        // room for a terminator beside the text.
        SQLLEN indicator = 0;
        EXPECT_EQ(SQL_SUCCESS_WITH_INFO,
                  SQLGetData(statement, IN_PIECES, cType, buffer.data(), first + unit, &indicator));
        EXPECT_EQ(length, indicator);
        EXPECT_EQ(value.substr(0, static_cast<size_t>(first)),
                  std::string(buffer.data(), static_cast<size_t>(first)));
        EXPECT_EQ(SQL_SUCCESS,
                  SQLGetData(statement, IN_PIECES, cType, buffer.data(), length + unit, &indicator));
        EXPECT_EQ(length - first, indicator);
        EXPECT_EQ(value.substr(static_cast<size_t>(first)),
                  std::string(buffer.data(), static_cast<size_t>(length - first)));
        EXPECT_EQ(SQL_NO_DATA,
                  SQLGetData(statement, IN_PIECES, cType, buffer.data(), length + unit, &indicator));
        size_t wrong = 0;
        for (SQLUSMALLINT column = IN_PIECES + 1; column <= COLUMNS; ++column)
        {
            // The expected value is the same for all columns, so the buffer is filled anew before
            // each read; otherwise the previous column's bytes would let a read that wrote nothing
            // pass.
            std::fill(buffer.begin(), buffer.end(), '\x5A');
            const SQLRETURN code = SQLGetData(statement, column, cType, buffer.data(),
                                              static_cast<SQLLEN>(buffer.size()), &indicator);
            const bool isRight = (SQL_SUCCESS == code) && (length == indicator) &&
                                 (0 == memcmp(buffer.data(), value.data(), value.size()));
            wrong += isRight ? 0 : 1;
            // The first wrong column is reported in detail and the others are only counted, so a
            // general fault does not print hundreds of messages.
            if (!isRight && (1 == wrong))
            {
                ADD_FAILURE() << "column " << column << ": " << code << ", length " << indicator << " "
                              << Described(SQL_HANDLE_STMT, statement);
            }
        }
        EXPECT_EQ(0u, wrong);
        EXPECT_EQ(SQL_NO_DATA, SQLFetch(statement));
#ifndef VARAV_E2E_KEEPS_FREED_MEMORY
        // A padded value kept for each cell read takes about 62 MiB narrow, and 150 MiB wide
        // with the 128 KiB a converter of each wide column would fill.
        EXPECT_LE(growth.MiB(), 24u);
#endif
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
}

// ODBC hands out the numbers of columns and parameters as an SQLSMALLINT, so 32767 is the most a
// statement can have. An answer with that many must work throughout, and one with more must be
// refused with the real number in the message, not wrapped into a smaller count that looks valid.
void CheckCountsPastSmallintAreRefused(OdbcTestConnection& in_connection, FaultProxy& in_proxy,
                                       const CannedAnswers& in_answers)
{
    // A count that a signature carries: the prepare's answer that carries it, the words that
    // refuse it, the call that reads it and the descriptor that holds it once accepted (where
    // the count was refused the call fails: the statement has nothing prepared or open).
    struct Kind
    {
        const char* name;
        std::function<std::string(uint32_t)> prepared;
        const char* refusal;
        SQLRETURN (*count)(SQLHSTMT, SQLSMALLINT*);
        SQLINTEGER descriptor;
        bool isParameters;
    };
    // The refusal begins with a space because the number is put before it: "describes 32768 result
    // columns; a result has at most 32767".
    const Kind columns = {"columns", in_answers.prepareBare, " result columns; a result has at most 32767",
                          SQLNumResultCols, SQL_ATTR_IMP_ROW_DESC, false};
    const Kind parameters = {"parameters", in_answers.prepareParameters,
                             " parameters; a statement has at most 32767", SQLNumParams,
                             SQL_ATTR_IMP_PARAM_DESC, true};
    enum Call
    {
        PREPARE,
        EXEC_DIRECT,
        TABLES
    };
    struct Case
    {
        // A reference to one of the two kinds above, which outlive the cases.
        const Kind& kind;
        uint32_t count;
        Call call;
    };
    // The counts past the limit are those that 16 bits would misread: 32768 would become -32768,
    // 65537 would become 1, and 70000 would become 4464. The last two would pass for ordinary
    // statements, so checking for a negative count alone would miss them.
    const Case kCases[] = {{columns, 32767, PREPARE},    {columns, 32768, EXEC_DIRECT},
                           {columns, 65537, PREPARE},    {columns, 70000, TABLES},
                           {parameters, 32767, PREPARE}, {parameters, 32768, EXEC_DIRECT},
                           {parameters, 65537, PREPARE}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.count) + " " + c.kind.name);
        SQLHSTMT statement = in_connection.NewStatement();
        SQLRETURN code = SQL_ERROR;
        switch (c.call)
        {
        case PREPARE:
            in_proxy.SetMode(c.kind.prepared(c.count));
            code = SQLPrepare(statement, (SQLCHAR*)"SELECT 1", SQL_NTS);
            break;
        case EXEC_DIRECT:
            // The statement is prepared first: the prepare's answer holds the signature.
            in_proxy.SetMode(c.kind.prepared(c.count));
            code = SQLExecDirect(statement, (SQLCHAR*)"SELECT 1", SQL_NTS);
            break;
        case TABLES:
            // SQLTables' answer carries result columns alone: its cases are of that kind.
            in_proxy.SetMode(in_answers.tables(c.count));
            code = SQLTables(statement, nullptr, 0, nullptr, 0, (SQLCHAR*)"%", SQL_NTS, nullptr, 0);
            break;
        }
        // The answer has been received by now, so the proxy forwards again before anything is
        // checked, and the query at the end of the case gets a real answer.
        in_proxy.SetMode("forward");
        if (c.count <= 32767)
        {
            EXPECT_EQ(SQL_SUCCESS, code) << Described(SQL_HANDLE_STMT, statement);
            ExpectCount(statement, static_cast<SQLSMALLINT>(c.count), c.kind.count, c.kind.descriptor);
            // Binding needs a prepared statement that has not run yet, which only the cases made
            // with SQLPrepare have.
            if (PREPARE == c.call)
            {
                ExpectEveryRecordBound(statement, in_proxy, in_answers, c.count, c.kind.isParameters);
            }
        }
        else
        {
            EXPECT_EQ(SQL_ERROR, code);
            // Not an assertion: the cases after a failed one still run, and the statement is freed.
            const std::vector<std::string> lines =
                OdbcTestConnection::Diagnostics(SQL_HANDLE_STMT, statement);
            // The missing diagnostic is replaced by a text, so the comparison below fails with a
            // readable message instead of indexing an empty list.
            const std::string first = lines.empty() ? std::string("no diagnostic") : lines[0];
            EXPECT_EQ("HY000", first.substr(0, 5)) << first;
            const std::string text = "describes " + std::to_string(c.count) + c.kind.refusal;
            EXPECT_NE(std::string::npos, first.find(text)) << first;
            SQLSMALLINT count = -1;
            // After the refusal nothing is prepared on the statement, so asking for the count must
            // fail and not return one left over from the refused answer.
            EXPECT_EQ(SQL_ERROR, c.kind.count(statement, &count));
        }
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        // A refused answer must harm that statement alone: the same connection runs an ordinary
        // query after each case.
        EXPECT_EQ((std::vector<std::vector<std::string>>{{"1"}}),
                  in_connection.Query("SELECT 1 FROM NUMBERS WHERE ID = 1"));
    }
}

} // namespace EndToEnd
} // namespace Varav
