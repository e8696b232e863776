/*
 * Holds the expected columns and rows of four seeded tables and compares them with what a driver
 * delivers. CheckTypedDataCase prepares and executes the query of one case, checks the column
 * descriptions one by one, and then compares the whole result with the text that FetchAll returns.
 * The expected cells are therefore written as the driver converts values to SQL_C_CHAR, not as the
 * server sends them.
 */
#include "Odbc/TypedDataCases.h"

#include <gtest/gtest.h>

namespace Varav
{
namespace EndToEnd
{

const std::vector<TypedDataCase>& CommonTypedDataCases()
{
    // Rows are compared by position, so the queries need their ORDER BY. CHAR_V is padded to eight
    // characters, not bytes: "abc" takes five spaces and "日本" six. Binary values read as hex
    // digits, a timestamp without a fraction has no decimal point, and an empty value stays ""
    // where a NULL reads as NULL_CELL. REAL_V is expected as SQL_DOUBLE.
    static const std::vector<TypedDataCase> kCases = {
        {"SELECT * FROM NUMBERS ORDER BY ID",
         {{"ID", SQL_INTEGER},
          {"TINY_V", SQL_TINYINT},
          {"SMALL_V", SQL_SMALLINT},
          {"INT_V", SQL_INTEGER},
          {"BIG_V", SQL_BIGINT},
          {"DEC_V", SQL_DECIMAL},
          {"DOUBLE_V", SQL_DOUBLE},
          {"REAL_V", SQL_DOUBLE}},
         {{"1", "7", "300", "70000", "5000000000", "12345.678", "3.5", "0.25"},
          {"2", "127", "32767", "2147483647", "9223372036854775807", "999999999.999", "1.79769313486232e+308",
           "3.4e+038"},
          {"3", "-128", "-32768", "-2147483648", "-9223372036854775808", "-999999999.999", "-2.5e-300",
           "-1.5"},
          {"4", NULL_CELL, NULL_CELL, NULL_CELL, NULL_CELL, NULL_CELL, NULL_CELL, NULL_CELL}}},
        {"SELECT * FROM TEXTS ORDER BY ID",
         {{"ID", SQL_INTEGER}, {"CHAR_V", SQL_CHAR}, {"VARCHAR_V", SQL_VARCHAR}},
         {{"1", "abc     ", "plain ASCII"},
          {"2", "Grüße   ", "Grüße aus Köln – ½ € ≠ ¥"},
          {"3", "日本      ", "日本語のテキスト, Ελληνικά, русский, 😀"},
          {"4", NULL_CELL, NULL_CELL},
          {"5", "        ", ""}}},
        {"SELECT * FROM TEMPORALS ORDER BY ID",
         {{"ID", SQL_INTEGER},
          {"DATE_V", SQL_TYPE_DATE},
          {"TIME_V", SQL_TYPE_TIME},
          {"TIMESTAMP_V", SQL_TYPE_TIMESTAMP}},
         {{"1", "2024-02-29", "13:45:30", "2024-02-29 13:45:30.123"},
          {"2", "9999-12-31", "23:59:59", "9999-12-31 23:59:59.999"},
          {"3", "1969-07-20", "00:00:00", "1969-07-20 20:17:40"},
          {"4", NULL_CELL, NULL_CELL, NULL_CELL}}},
        {"SELECT * FROM FLAGS ORDER BY ID",
         {{"ID", SQL_INTEGER}, {"BOOLEAN_V", SQL_BIT}, {"VARBINARY_V", SQL_VARBINARY}},
         {{"1", "1", "00FF10"}, {"2", "0", ""}, {"4", NULL_CELL, NULL_CELL}}},
    };
    return kCases;
}

void CheckTypedDataCase(OdbcTestConnection& in_connection, const TypedDataCase& in_case,
                        int in_timestampDigits)
{
    SCOPED_TRACE(in_case.sql);
    SQLHSTMT statement = in_connection.NewStatement();
    // The comparison is with SQL_SUCCESS itself, so a warning fails the case too and its
    // diagnostics are printed.
    ASSERT_EQ(SQL_SUCCESS, SQLPrepare(statement, (SQLCHAR*)in_case.sql, SQL_NTS))
        << ::testing::PrintToString(OdbcTestConnection::Diagnostics(SQL_HANDLE_STMT, statement));
    ASSERT_EQ(SQL_SUCCESS, SQLExecute(statement))
        << ::testing::PrintToString(OdbcTestConnection::Diagnostics(SQL_HANDLE_STMT, statement));
    SQLSMALLINT count = 0;
    ASSERT_EQ(SQL_SUCCESS, SQLNumResultCols(statement, &count));
    // A fatal check, because the loop below indexes in_case.columns by the driver's column number.
    ASSERT_EQ(in_case.columns.size(), static_cast<size_t>(count));
    for (SQLUSMALLINT i = 0; i < count; ++i)
    {
        SCOPED_TRACE(in_case.columns[i].name);
        SQLCHAR name[128] = {0};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        // ODBC numbers columns from 1, the vector from 0.
        ASSERT_EQ(SQL_SUCCESS, SQLDescribeCol(statement, static_cast<SQLUSMALLINT>(i + 1), name, sizeof(name),
                                              &nameLength, &type, &size, &digits, &nullable));
        EXPECT_STREQ(in_case.columns[i].name, reinterpret_cast<char*>(name));
        EXPECT_EQ(in_case.columns[i].type, type);
        // The expected digits come from the caller and not from the case, so the same cases serve
        // drivers or servers that report different timestamp precision.
        if ((SQL_TYPE_TIMESTAMP == type) && (in_timestampDigits >= 0))
        {
            EXPECT_EQ(in_timestampDigits, digits);
        }
    }
    // Compares the number of rows, their order and the text of the cells at once; a failed fetch
    // throws out of FetchAll instead.
    EXPECT_EQ(in_case.rows, OdbcTestConnection::FetchAll(statement));
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
}

} // namespace EndToEnd
} // namespace Varav
