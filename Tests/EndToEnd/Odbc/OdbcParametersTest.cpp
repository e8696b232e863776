// Parameters through unixODBC against the dialect server: typed values round trip, arrays of
// parameter sets with one failing set, values sent in pieces at execution (narrow and wide text
// held to a size in characters), values kept or refused (hexadecimal text, ill-formed text), and
// decimals beyond a double's digits.
#include "Common/TestPeers.h"
#include "Odbc/CommonStatementChecks.h"
#include "Odbc/OdbcTestConnection.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using Varav::EndToEnd::NULL_CELL;
using Varav::EndToEnd::OdbcTestConnection;
using Varav::EndToEnd::TestPeers;

namespace
{

using Rows = std::vector<std::vector<std::string>>;

// A new fixture object is built for each test, so each test has its own connection and starts with
// an empty table name. SetUp connects, a test calls Table at most once before using the table, and
// TearDown drops it over the same connection.
class OdbcParametersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, which
        // then finds m_table empty and sends nothing.
        ASSERT_TRUE(SQL_SUCCEEDED(
            m_connection.Connect(OdbcTestConnection::ConnectionString(TestPeers::Url("DIALECT_PROTOBUF")))));
    }

    // A table of this process's own, dropped at the end.
    std::string Table(const std::string& in_name, const std::string& in_columns)
    {
        // The process id keeps two runs against one server from sharing a table. The name is
        // stored before CREATE TABLE runs, so TearDown tries the drop whatever becomes of the
        // creation. A second call in one test would overwrite the name and leave the first table
        // behind.
        m_table = in_name + "_V2P_" + std::to_string(getpid());
        m_connection.Run("CREATE TABLE " + m_table + " (" + in_columns + ")");
        return m_table;
    }

    void TearDown() override
    {
        // The name stays empty in a test that never calls Table, such as ValuesKeptOrRefused, and
        // then there is nothing to drop.
        if (!m_table.empty())
        {
            m_connection.Run("DROP TABLE " + m_table);
        }
    }

    std::vector<std::string> Diagnostics(SQLHSTMT in_statement)
    {
        return OdbcTestConnection::Diagnostics(SQL_HANDLE_STMT, in_statement);
    }

    OdbcTestConnection m_connection;
    // Holds one name only: the table TearDown has to drop, or empty when there is none.
    std::string m_table;
};

// One value of each kind bound with its natural C type, written and read back as text.
TEST_F(OdbcParametersTest, TypedValuesRoundTrip)
{
    const std::string table =
        Table("TYPED", "ID INTEGER PRIMARY KEY, B BIGINT, D DOUBLE, N DECIMAL(12,3), T VARCHAR(64), "
                       "DT DATE, F BOOLEAN, V VARBINARY(16)");
    // One row to insert, with the text expected for each column when it is read back. When nulls
    // is set, the other values are still bound but their indicators turn columns 2 to 8 into NULL;
    // the id is the key and is bound as a value in each row.
    struct Row
    {
        SQLINTEGER id;
        SQLBIGINT big;
        double dbl;
        const char* decimal;
        const char* text;
        SQL_DATE_STRUCT date;
        unsigned char flag;
        std::string bytes;
        bool nulls;
        std::vector<std::string> expected;
    };
    // Row 1 has a BIGINT beyond 32 bits, a leap day and bytes that start with zero, hence the
    // explicit length 3. Row 2 has the smallest BIGINT, written as a subtraction because
    // 9223372036854775808 alone does not fit a long long, and a decimal filling DECIMAL(12,3) with
    // nine digits before the point and three after. Its empty binary value must read back as empty
    // text, distinct from the NULL_CELL entries of row 3.
    const Row kRows[] = {
        {1,
         5000000000LL,
         3.5,
         "12345.678",
         "Grüße aus Köln – ½ € ≠ ¥",
         {2024, 2, 29},
         1,
         std::string("\x00\xFF\x10", 3),
         false,
         {"1", "5000000000", "3.5", "12345.678", "Grüße aus Köln – ½ € ≠ ¥", "2024-02-29", "1", "00FF10"}},
        {2,
         -9223372036854775807LL - 1,
         -2.5E-300,
         "-999999999.999",
         "日本語, 😀",
         {1969, 7, 20},
         0,
         "",
         false,
         {"2", "-9223372036854775808", "-2.5e-300", "-999999999.999", "日本語, 😀", "1969-07-20", "0", ""}},
        {3,
         0,
         0,
         "0",
         "",
         {2000, 1, 1},
         0,
         "",
         true,
         {"3", NULL_CELL, NULL_CELL, NULL_CELL, NULL_CELL, NULL_CELL, NULL_CELL, NULL_CELL}},
    };
    SQLHSTMT statement = m_connection.NewStatement();
    const std::string insert = "INSERT INTO " + table + " VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    ASSERT_EQ(SQL_SUCCESS, SQLPrepare(statement, (SQLCHAR*)insert.c_str(), SQL_NTS))
        << ::testing::PrintToString(Diagnostics(statement));
    SQLSMALLINT count = 0;
    // The count comes from the prepared text, before anything is bound: eight markers for the
    // eight columns.
    ASSERT_EQ(SQL_SUCCESS, SQLNumParams(statement, &count));
    EXPECT_EQ(8, count);
    for (const Row& row : kRows)
    {
        SCOPED_TRACE(row.id);
        // One indicator serves the fixed-size parameters 2, 3, 6 and 7, where only SQL_NULL_DATA
        // matters because the C type gives the length. The driver reads indicators and values at
        // SQLExecute, not when they are bound, so these locals must live until the call below, and
        // each turn binds again to the new row's addresses.
        SQLLEN nullOr = row.nulls ? SQL_NULL_DATA : 0;
        SQLLEN idLength = 0;
        SQLLEN textLength = row.nulls ? SQL_NULL_DATA : SQL_NTS;
        // Binary data needs its real length, since it may contain zero bytes. Row 2 gives 0, which
        // means an empty value and not NULL.
        SQLLEN bytesLength = row.nulls ? SQL_NULL_DATA : static_cast<SQLLEN>(row.bytes.size());
        SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, (SQLPOINTER)&row.id,
                         0, &idLength);
        SQLBindParameter(statement, 2, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, (SQLPOINTER)&row.big,
                         0, &nullOr);
        SQLBindParameter(statement, 3, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, (SQLPOINTER)&row.dbl,
                         0, &nullOr);
        SQLBindParameter(statement, 4, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_DECIMAL, 12, 3,
                         (SQLPOINTER)row.decimal, 0, &textLength);
        SQLBindParameter(statement, 5, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 64, 0, (SQLPOINTER)row.text,
                         0, &textLength);
        SQLBindParameter(statement, 6, SQL_PARAM_INPUT, SQL_C_TYPE_DATE, SQL_TYPE_DATE, 10, 0,
                         (SQLPOINTER)&row.date, 0, &nullOr);
        SQLBindParameter(statement, 7, SQL_PARAM_INPUT, SQL_C_BIT, SQL_BIT, 1, 0, (SQLPOINTER)&row.flag, 0,
                         &nullOr);
        SQLBindParameter(statement, 8, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_VARBINARY, 16, 0,
                         (SQLPOINTER)row.bytes.data(), static_cast<SQLLEN>(row.bytes.size()), &bytesLength);
        ASSERT_EQ(SQL_SUCCESS, SQLExecute(statement)) << ::testing::PrintToString(Diagnostics(statement));
        SQLLEN changed = 0;
        EXPECT_EQ(SQL_SUCCESS, SQLRowCount(statement, &changed));
        EXPECT_EQ(1, changed);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    Rows expected;
    for (const Row& row : kRows)
    {
        expected.push_back(row.expected);
    }
    // SELECT * returns the columns in the order of the CREATE TABLE, which is also the order of
    // each expected list.
    EXPECT_EQ(expected, m_connection.Query("SELECT * FROM " + table + " ORDER BY ID"));

    // Parameters in a query's condition: a timestamp matches to the millisecond.
    struct Match
    {
        SQL_TIMESTAMP_STRUCT timestamp;
        Rows rows;
    };
    // The last member is the fraction in nanoseconds, so 123000000 is 123 milliseconds. The second
    // entry differs from the first by one millisecond and must find no row. The ids depend on the
    // contents of TEMPORALS, which this test reads but does not create.
    const Match kMatches[] = {
        {{2024, 2, 29, 13, 45, 30, 123000000}, {{"1"}}},
        {{2024, 2, 29, 13, 45, 30, 124000000}, {}},
        {{9999, 12, 31, 23, 59, 59, 999000000}, {{"2"}}},
        {{1969, 7, 20, 20, 17, 40, 0}, {{"3"}}},
    };
    for (const Match& match : kMatches)
    {
        SCOPED_TRACE(match.timestamp.year);
        statement = m_connection.NewStatement();
        const char* const sql = "SELECT ID FROM TEMPORALS WHERE TIMESTAMP_V = ?";
        ASSERT_EQ(SQL_SUCCESS, SQLPrepare(statement, (SQLCHAR*)sql, SQL_NTS));
        // Size 23 with 3 decimals is the length of a text such as "2024-02-29 13:45:30.123". A
        // null indicator pointer means the value is not NULL.
        SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 23, 3,
                         (SQLPOINTER)&match.timestamp, 0, nullptr);
        ASSERT_EQ(SQL_SUCCESS, SQLExecute(statement)) << ::testing::PrintToString(Diagnostics(statement));
        EXPECT_EQ(match.rows, OdbcTestConnection::FetchAll(statement));
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }

    // A parameter in a query's condition.
    statement = m_connection.NewStatement();
    const std::string select = "SELECT T FROM " + table + " WHERE ID = ?";
    ASSERT_EQ(SQL_SUCCESS, SQLPrepare(statement, (SQLCHAR*)select.c_str(), SQL_NTS));
    SQLINTEGER id = 2;
    SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &id, 0, nullptr);
    ASSERT_EQ(SQL_SUCCESS, SQLExecute(statement)) << ::testing::PrintToString(Diagnostics(statement));
    EXPECT_EQ((Rows{{"日本語, 😀"}}), OdbcTestConnection::FetchAll(statement));
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
}

// Three parameter sets in column-wise arrays, the second too long for the server's column: the
// status array shows which one failed, the others are written.
TEST_F(OdbcParametersTest, ArrayOfThreeSetsWithOneFailing)
{
    // The names "abc" and "xyz" fill VARCHAR(3) exactly, while "too long" has eight characters.
    const std::string table = Table("ARRAYS", "ID INTEGER PRIMARY KEY, NAME VARCHAR(3)");
    SQLHSTMT statement = m_connection.NewStatement();
    SQLINTEGER ids[3] = {1, 2, 3};
    // Each name has a fixed slot of 16 bytes. The slot size is passed as the buffer length when
    // binding, and the driver steps by it from one set to the next.
    char names[3][16] = {"abc", "too long", "xyz"};
    SQLLEN nameLengths[3] = {SQL_NTS, SQL_NTS, SQL_NTS};
    // The value 99 is neither SQL_PARAM_SUCCESS nor SQL_PARAM_ERROR, so an entry the driver leaves
    // unwritten fails the checks below.
    SQLUSMALLINT statuses[3] = {99, 99, 99};
    SQLULEN processed = 0;
    // The number of sets travels in the pointer argument itself, while the two attributes below
    // take addresses the driver writes to during execution, so both variables must outlive it.
    SQLSetStmtAttr(statement, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(3), 0);
    SQLSetStmtAttr(statement, SQL_ATTR_PARAM_STATUS_PTR, statuses, 0);
    SQLSetStmtAttr(statement, SQL_ATTR_PARAMS_PROCESSED_PTR, &processed, 0);
    SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, ids, 0, nullptr);
    // Declared long enough for the driver: the server refuses the long value.
    SQLBindParameter(statement, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 16, 0, names, sizeof(names[0]),
                     nameLengths);
    const std::string insert = "INSERT INTO " + table + " VALUES (?, ?)";
    // With an array, this code reports that some sets succeeded and others did not; the status
    // array tells which.
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, SQLExecDirect(statement, (SQLCHAR*)insert.c_str(), SQL_NTS));
    // The failing set counts as processed too, so 3 shows that execution went on past it.
    EXPECT_EQ(3u, processed);
    EXPECT_EQ(SQL_PARAM_SUCCESS, statuses[0]);
    EXPECT_EQ(SQL_PARAM_ERROR, statuses[1]);
    EXPECT_EQ(SQL_PARAM_SUCCESS, statuses[2]);
    const std::vector<std::string> diagnostics = Diagnostics(statement);
    ASSERT_FALSE(diagnostics.empty());
    SQLLEN row = 0;
    // Row numbers in diagnostics start at 1, so the set at index 1 is reported as 2. This has to
    // be read before the handle is freed, as the diagnostics go with it.
    SQLGetDiagField(SQL_HANDLE_STMT, statement, 1, SQL_DIAG_ROW_NUMBER, &row, 0, nullptr);
    EXPECT_EQ(2, row) << diagnostics.front();
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    EXPECT_EQ((Rows{{"1", "abc"}, {"3", "xyz"}}),
              m_connection.Query("SELECT * FROM " + table + " ORDER BY ID"));
}

// Values sent at execution in pieces reach the server equal to the same values sent whole.
TEST_F(OdbcParametersTest, ValuesInPiecesEqualWholeValues)
{
    const std::string table = Table("PIECES", "ID INTEGER PRIMARY KEY, T VARCHAR(100), V VARBINARY(100)");
    const std::string text = "Grüße aus Köln, 日本語 and more text";
    // The explicit length keeps the zero in third place from ending the string early.
    const std::string bytes("\x01\x02\x00\x03\xFE\xFF\x10\x20\x30", 9);
    SQLHSTMT statement = m_connection.NewStatement();
    const std::string insert = "INSERT INTO " + table + " VALUES (?, ?, ?)";
    ASSERT_EQ(SQL_SUCCESS, SQLPrepare(statement, (SQLCHAR*)insert.c_str(), SQL_NTS));
    // Id 1 is written whole as the reference and id 2 in pieces, through the same prepared
    // statement.
    for (SQLINTEGER id : {1, 2})
    {
        SCOPED_TRACE(id);
        SQLLEN atExecution = SQL_DATA_AT_EXEC;
        SQLLEN textLength = SQL_NTS;
        SQLLEN bytesLength = static_cast<SQLLEN>(bytes.size());
        SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &id, 0, nullptr);
        if (1 == id)
        {
            // Whole values.
            SQLBindParameter(statement, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 100, 0,
                             (SQLPOINTER)text.c_str(), 0, &textLength);
            SQLBindParameter(statement, 3, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_VARBINARY, 100, 0,
                             (SQLPOINTER)bytes.data(), 0, &bytesLength);
            ASSERT_EQ(SQL_SUCCESS, SQLExecute(statement)) << ::testing::PrintToString(Diagnostics(statement));
            continue;
        }
        // With SQL_DATA_AT_EXEC the pointer is not read as data. It is a token that SQLParamData
        // hands back to tell which parameter is wanted, here simply the parameter's number, 2 or
        // 3.
        SQLBindParameter(statement, 2, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 100, 0, (SQLPOINTER)2, 0,
                         &atExecution);
        SQLBindParameter(statement, 3, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_VARBINARY, 100, 0, (SQLPOINTER)3, 0,
                         &atExecution);
        ASSERT_EQ(SQL_NEED_DATA, SQLExecute(statement)) << ::testing::PrintToString(Diagnostics(statement));
        SQLPOINTER token = nullptr;
        SQLRETURN code;
        // The first call names the first parameter that needs data. Each later call ends the value
        // just sent and names the next, and the last one runs the insert, so the code that leaves
        // the loop is the result of the execution.
        while (SQL_NEED_DATA == (code = SQLParamData(statement, &token)))
        {
            // Pieces of 4 bytes: the text's multi-byte characters are cut between pieces.
            const std::string& value = (reinterpret_cast<SQLPOINTER>(2) == token) ? text : bytes;
            // For the text, the fifth piece holds "n", the comma, the space and the first byte of
            // 日; the sixth holds the other two bytes of 日 and two of the three bytes of 本. The
            // nine binary bytes go as 4, 4 and 1.
            for (size_t at = 0; at < value.size(); at += 4)
            {
                const size_t length = std::min<size_t>(4, value.size() - at);
                ASSERT_EQ(SQL_SUCCESS,
                          SQLPutData(statement, (SQLPOINTER)(value.data() + at), static_cast<SQLLEN>(length)))
                    << ::testing::PrintToString(Diagnostics(statement));
            }
        }
        ASSERT_EQ(SQL_SUCCESS, code) << ::testing::PrintToString(Diagnostics(statement));
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    const Rows rows = m_connection.Query("SELECT ID, T, V FROM " + table + " ORDER BY ID");
    ASSERT_EQ(2u, rows.size());
    // The row written whole is checked against the literals first, so the comparisons of the two
    // rows below cannot pass on two equally wrong values.
    EXPECT_EQ(text, rows[0][1]);
    EXPECT_EQ("01020003FEFF102030", rows[0][2]);
    EXPECT_EQ(rows[0][1], rows[1][1]);
    EXPECT_EQ(rows[0][2], rows[1][2]);
}

// Text sent at execution, narrow (UTF-8) or wide (UTF-16), reaches the server as the same text
// bound whole would, also in pieces of 3 bytes that cut characters and surrogate pairs; the
// declared column size counts characters, so 300 characters of up to 4 bytes each fit a size of
// 300 and 301 are refused with 22001, nothing written.
TEST_F(OdbcParametersTest, TextSentAtExecutionCountsCharacters)
{
    // The column is wider than the declared parameter size of 300, so a text of 301 characters is
    // refused for the declared size and not for the column's.
    const std::string table = Table("ATEXEC", "ID INTEGER PRIMARY KEY, T VARCHAR(400)");
    // Each unit is three characters: 2 + 4 + 1 = 7 bytes in UTF-8, and 1 + 2 + 1 = 4 code units or
    // 8 bytes in UTF-16. A hundred units make 300 characters but 700 bytes or 400 code units, so
    // counting anything other than characters would refuse the cases that fit.
    const std::string narrowUnit = "é😀a";
    const std::u16string wideUnit = u"é😀a";
    struct Case
    {
        SQLSMALLINT cType;
        SQLSMALLINT sqlType;
        int repeats;
        const char* tail; // after the repeats
        bool fits;
    };
    // A hundred repeats give exactly 300 characters, and the tail "b" makes 301. With 99 repeats
    // and "bc" the text has 297 + 2 = 299. The fourth case also pairs wide C data with a narrow
    // SQL type.
    const Case kCases[] = {
        {SQL_C_CHAR, SQL_VARCHAR, 100, "", true},
        {SQL_C_CHAR, SQL_LONGVARCHAR, 100, "b", false},
        {SQL_C_WCHAR, SQL_WLONGVARCHAR, 100, "", true},
        {SQL_C_WCHAR, SQL_VARCHAR, 99, "bc", true},
        {SQL_C_WCHAR, SQL_WVARCHAR, 100, "b", false},
    };
    SQLHSTMT statement = m_connection.NewStatement();
    const std::string insert = "INSERT INTO " + table + " VALUES (?, ?)";
    ASSERT_EQ(SQL_SUCCESS, SQLPrepare(statement, (SQLCHAR*)insert.c_str(), SQL_NTS));
    Rows expected;
    SQLINTEGER id = 0;
    for (const Case& c : kCases)
    {
        ++id;
        SCOPED_TRACE(id);
        std::string narrow;
        std::u16string wide;
        for (int i = 0; i < c.repeats; ++i)
        {
            narrow += narrowUnit;
            wide += wideUnit;
        }
        narrow += c.tail;
        // The tails are plain ASCII, so each char widens to the UTF-16 unit of the same value.
        wide.append(c.tail, c.tail + std::strlen(c.tail));
        // The wide text is viewed as raw bytes, two per code unit, so one loop can cut both
        // encodings at any byte.
        const std::string wideBytes(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
        const std::string& sent = (SQL_C_CHAR == c.cType) ? narrow : wideBytes;
        // Unlike plain SQL_DATA_AT_EXEC, this announces the total length in advance. It is in
        // bytes for wide text too, while the size of 300 bound below is in characters.
        SQLLEN atExecution = SQL_LEN_DATA_AT_EXEC(static_cast<SQLLEN>(sent.size()));
        SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &id, 0, nullptr);
        SQLBindParameter(statement, 2, SQL_PARAM_INPUT, c.cType, c.sqlType, 300, 0, (SQLPOINTER)2, 0,
                         &atExecution);
        ASSERT_EQ(SQL_NEED_DATA, SQLExecute(statement)) << ::testing::PrintToString(Diagnostics(statement));
        SQLPOINTER token = nullptr;
        // Only one parameter is sent at execution, so the token needs no comparison.
        ASSERT_EQ(SQL_NEED_DATA, SQLParamData(statement, &token));
        SQLRETURN code = SQL_SUCCESS;
        // The first piece is é with one byte of the emoji in UTF-8, or é with half of the high
        // surrogate in UTF-16. The loop stops at the first refused piece, since the test accepts
        // the refusal either here or at the closing SQLParamData.
        for (size_t at = 0; (at < sent.size()) && SQL_SUCCEEDED(code); at += 3)
        {
            code = SQLPutData(statement, (SQLPOINTER)(sent.data() + at),
                              static_cast<SQLLEN>(std::min<size_t>(3, sent.size() - at)));
        }
        // The closing call is made only when all pieces were taken. After a refused piece, another
        // call on the statement would replace the diagnostics that are checked below.
        if (SQL_SUCCEEDED(code))
        {
            code = SQLParamData(statement, &token);
        }
        if (c.fits)
        {
            ASSERT_EQ(SQL_SUCCESS, code) << ::testing::PrintToString(Diagnostics(statement));
            // Only texts that fit are expected, so the final query must return ids 1, 3 and 4,
            // which also shows that the refused ones wrote nothing.
            expected.push_back({std::to_string(id), narrow});
        }
        else
        {
            // The loop goes on with the same prepared statement, so a refusal must also leave it
            // fit to be bound and executed again.
            EXPECT_EQ(SQL_ERROR, code);
            EXPECT_EQ("22001", OdbcTestConnection::FirstState(SQL_HANDLE_STMT, statement));
        }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    EXPECT_EQ(expected, m_connection.Query("SELECT ID, T FROM " + table + " ORDER BY ID"));
}

// Hexadecimal text into binary data is read whole and text that is not well formed refused, bound
// whole or sent at execution in pieces.
TEST_F(OdbcParametersTest, ValuesKeptOrRefused)
{
    // The table name is passed in directly with the same process suffix, so m_table stays empty
    // and TearDown drops nothing for this test.
    Varav::EndToEnd::CheckParameterValuesKeptOrRefused(m_connection, "KEPT_V2P_" + std::to_string(getpid()));
}

// A decimal of 20 digits keeps every digit on its way to the server and back.
TEST_F(OdbcParametersTest, DecimalsOfTwentyDigits)
{
    // DECIMAL(20,3) leaves 17 digits before the point. A double carries about 15 to 17 significant
    // digits in all, so a conversion through one on either way would change the first two values.
    const std::string table = Table("DECIMALS", "ID INTEGER PRIMARY KEY, N DECIMAL(20,3)");
    struct Case
    {
        SQLINTEGER id;
        SQLSMALLINT sqlType;
        const char* value;
    };
    const Case kCases[] = {
        {1, SQL_DECIMAL, "12345678901234567.891"},
        {2, SQL_NUMERIC, "-99999999999999999.999"},
        {3, SQL_DECIMAL, "0.001"},
    };
    // As the server's values read back as text (no zero before the point).
    const char* const kRead[] = {"12345678901234567.891", "-99999999999999999.999", ".001"};
    SQLHSTMT statement = m_connection.NewStatement();
    const std::string insert = "INSERT INTO " + table + " VALUES (?, ?)";
    ASSERT_EQ(SQL_SUCCESS, SQLPrepare(statement, (SQLCHAR*)insert.c_str(), SQL_NTS));
    Rows expected;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.value);
        // The ids double as positions in kRead, so they must run from 1 in order, and a new case
        // needs its entry there.
        expected.push_back({std::to_string(c.id), kRead[c.id - 1]});
        SQLLEN length = SQL_NTS;
        SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, (SQLPOINTER)&c.id, 0,
                         nullptr);
        // The value is bound as text, so its digits reach the driver as written, and the size 20
        // and scale 3 match the column for both SQL_DECIMAL and SQL_NUMERIC.
        SQLBindParameter(statement, 2, SQL_PARAM_INPUT, SQL_C_CHAR, c.sqlType, 20, 3, (SQLPOINTER)c.value, 0,
                         &length);
        ASSERT_EQ(SQL_SUCCESS, SQLExecute(statement)) << ::testing::PrintToString(Diagnostics(statement));
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    EXPECT_EQ(expected, m_connection.Query("SELECT ID, N FROM " + table + " ORDER BY ID"));
}

} // namespace
