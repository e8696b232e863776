// What a statement answers in the states it can reach: a new statement (S1) answers each
// function as the ODBC state model says, whether the function's own work exists yet or not.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace VaravDirectLoad
{
namespace
{

TEST(StatementStatesTest, NewStatement)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    SQLLEN count = 0;
    SQLULEN row = 0;
    SQLUSMALLINT status = 0;
    SQLSMALLINT columns = 0;
    SQLCHAR name[32];
    SQLPOINTER token = nullptr;
    SQLINTEGER number = 0;
    struct Case
    {
        const char* name;
        std::function<SQLRETURN()> call;
        SQLRETURN rc;
        const char* state;
    };
    const Case kCases[] = {
        {"SQLFetch", [&] { return Odbc().SQLFetch(stmt); }, SQL_ERROR, "HY010"},
        {"SQLFetchScroll", [&] { return Odbc().SQLFetchScroll(stmt, SQL_FETCH_NEXT, 0); }, SQL_ERROR,
         "HY010"},
        {"SQLExtendedFetch", [&] { return Odbc().SQLExtendedFetch(stmt, SQL_FETCH_NEXT, 0, &row, &status); },
         SQL_ERROR, "HY010"},
        {"SQLCloseCursor", [&] { return Odbc().SQLCloseCursor(stmt); }, SQL_ERROR, "24000"},
        {"SQLRowCount", [&] { return Odbc().SQLRowCount(stmt, &count); }, SQL_ERROR, "HY010"},
        {"SQLMoreResults", [&] { return Odbc().SQLMoreResults(stmt); }, SQL_NO_DATA, nullptr},
        {"SQLExecute", [&] { return Odbc().SQLExecute(stmt); }, SQL_ERROR, "HY010"},
        {"SQLNumResultCols", [&] { return Odbc().SQLNumResultCols(stmt, &columns); }, SQL_ERROR, "HY010"},
        {"SQLNumParams", [&] { return Odbc().SQLNumParams(stmt, &columns); }, SQL_ERROR, "HY010"},
        {"SQLDescribeCol",
         [&] {
             return Odbc().SQLDescribeCol(stmt, 1, name, sizeof(name), &columns, &columns, &row, &columns,
                                          &columns);
         },
         SQL_ERROR, "HY010"},
        {"SQLGetData", [&] { return Odbc().SQLGetData(stmt, 1, SQL_C_SLONG, &number, 0, &count); }, SQL_ERROR,
         "HY010"},
        {"SQLParamData", [&] { return Odbc().SQLParamData(stmt, &token); }, SQL_ERROR, "HY010"},
        {"SQLPutData", [&] { return Odbc().SQLPutData(stmt, &number, 4); }, SQL_ERROR, "HY010"},
        {"SQLSetPos", [&] { return Odbc().SQLSetPos(stmt, 1, SQL_POSITION, SQL_LOCK_NO_CHANGE); }, SQL_ERROR,
         "HY010"},
        {"SQLGetStmtAttr(ROW_NUMBER)",
         [&] { return Odbc().SQLGetStmtAttr(stmt, SQL_ATTR_ROW_NUMBER, &row, 0, nullptr); }, SQL_ERROR,
         "24000"},
        {"SQLGetStmtAttr(ROW_ARRAY_SIZE)",
         [&] { return Odbc().SQLGetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, &row, 0, nullptr); }, SQL_SUCCESS,
         nullptr},
        {"SQLFreeStmt(SQL_CLOSE)", [&] { return Odbc().SQLFreeStmt(stmt, SQL_CLOSE); }, SQL_SUCCESS, nullptr},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rc, c.call());
        const std::vector<std::string> expected =
            (nullptr == c.state) ? std::vector<std::string>() : std::vector<std::string>{c.state};
        EXPECT_EQ(expected, ReadStates(SQL_HANDLE_STMT, stmt));
    }
}

// Binding a column lands in the row descriptor; refusals leave the column unbound.
TEST(StatementStatesTest, BindingColumns)
{
    Handles handles;
    handles.ConnectAndAllocate();
    SQLHDESC ard = SQL_NULL_HDESC;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(handles.stmt, SQL_ATTR_APP_ROW_DESC, &ard, 0, nullptr));
    SQLINTEGER value = 0;
    SQLLEN indicator = 0;
    struct Case
    {
        const char* name;
        SQLUSMALLINT column;
        SQLSMALLINT cType;
        SQLPOINTER buffer;
        SQLLEN length;
        SQLRETURN rc;
        const char* state;
        SQLSMALLINT count; // of the ARD afterwards
    };
    const Case kCases[] = {
        {"column 2", 2, SQL_C_SLONG, &value, 4, SQL_SUCCESS, nullptr, 2},
        {"column 0 without bookmarks", 0, SQL_C_SLONG, &value, 4, SQL_ERROR, "HYC00", 2},
        {"a type that is no C type", 1, 12345, &value, 4, SQL_ERROR, "HYC00", 2},
        {"a negative buffer length", 1, SQL_C_CHAR, &value, -1, SQL_ERROR, "HY090", 2},
        {"column 5", 5, SQL_C_CHAR, &value, 4, SQL_SUCCESS, nullptr, 5},
        {"unbinding the last column", 5, SQL_C_CHAR, nullptr, 0, SQL_SUCCESS, nullptr, 2},
        {"a column no result can have", 40000, SQL_C_SLONG, &value, 4, SQL_ERROR, "07009", 2},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rc, Odbc().SQLBindCol(handles.stmt, c.column, c.cType, c.buffer, c.length, &indicator));
        const std::vector<std::string> expected =
            (nullptr == c.state) ? std::vector<std::string>() : std::vector<std::string>{c.state};
        EXPECT_EQ(expected, ReadStates(SQL_HANDLE_STMT, handles.stmt));
        SQLSMALLINT count = -1;
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(ard, 0, SQL_DESC_COUNT, &count, 0, nullptr));
        EXPECT_EQ(c.count, count);
    }
    // What the bind wrote.
    SQLSMALLINT type = 0;
    SQLPOINTER data = nullptr;
    SQLLEN* lengthPointer = nullptr;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(ard, 2, SQL_DESC_CONCISE_TYPE, &type, 0, nullptr));
    EXPECT_EQ(SQL_C_SLONG, type);
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(ard, 2, SQL_DESC_DATA_PTR, &data, 0, nullptr));
    EXPECT_EQ(static_cast<SQLPOINTER>(&value), data);
    EXPECT_EQ(SQL_SUCCESS,
              Odbc().SQLGetDescField(ard, 2, SQL_DESC_INDICATOR_PTR, &lengthPointer, 0, nullptr));
    EXPECT_EQ(&indicator, lengthPointer);
}

// Binding a parameter fills both parameter descriptors; refusals leave them as they were.
TEST(StatementStatesTest, BindingParameters)
{
    Handles handles;
    handles.ConnectAndAllocate();
    SQLHDESC apd = SQL_NULL_HDESC;
    SQLHDESC ipd = SQL_NULL_HDESC;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(handles.stmt, SQL_ATTR_APP_PARAM_DESC, &apd, 0, nullptr));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(handles.stmt, SQL_ATTR_IMP_PARAM_DESC, &ipd, 0, nullptr));
    char text[16] = "x";
    SQLLEN length = SQL_NTS;
    struct Case
    {
        const char* name;
        SQLUSMALLINT parameter;
        SQLSMALLINT cType;
        SQLSMALLINT sqlType;
        SQLLEN bufferLength;
        SQLRETURN rc;
        const char* state;
        SQLSMALLINT count; // of both descriptors afterwards
    };
    const Case kCases[] = {
        {"VARCHAR", 1, SQL_C_CHAR, SQL_VARCHAR, 16, SQL_SUCCESS, nullptr, 1},
        {"no C type", 2, 12345, SQL_VARCHAR, 16, SQL_ERROR, "HY003", 1},
        {"no SQL type", 2, SQL_C_CHAR, 12345, 16, SQL_ERROR, "HY004", 1},
        {"a date into an integer", 2, SQL_C_TYPE_DATE, SQL_INTEGER, 16, SQL_ERROR, "07006", 1},
        {"parameter 0", 0, SQL_C_CHAR, SQL_VARCHAR, 16, SQL_ERROR, "07009", 1},
        {"a negative buffer length", 2, SQL_C_CHAR, SQL_VARCHAR, -1, SQL_ERROR, "HY090", 1},
        {"SQL_C_TINYINT into INTEGER", 2, SQL_C_TINYINT, SQL_INTEGER, 0, SQL_SUCCESS, nullptr, 2},
        {"SQL_C_SHORT into INTEGER", 3, SQL_C_SHORT, SQL_INTEGER, 0, SQL_SUCCESS, nullptr, 3},
        {"DECIMAL(12,3)", 4, SQL_C_CHAR, SQL_DECIMAL, 16, SQL_SUCCESS, nullptr, 4},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const SQLULEN columnSize = (SQL_DECIMAL == c.sqlType) ? 12 : 10;
        EXPECT_EQ(c.rc, Odbc().SQLBindParameter(handles.stmt, c.parameter, SQL_PARAM_INPUT, c.cType,
                                                c.sqlType, columnSize, 3, text, c.bufferLength, &length));
        const std::vector<std::string> expected =
            (nullptr == c.state) ? std::vector<std::string>() : std::vector<std::string>{c.state};
        EXPECT_EQ(expected, ReadStates(SQL_HANDLE_STMT, handles.stmt));
        for (SQLHDESC desc : {apd, ipd})
        {
            SQLSMALLINT count = -1;
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(desc, 0, SQL_DESC_COUNT, &count, 0, nullptr));
            EXPECT_EQ(c.count, count);
        }
    }
    struct Field
    {
        SQLHDESC desc;
        SQLSMALLINT record;
        SQLSMALLINT field;
        SQLLEN value;
    };
    const Field kFields[] = {
        {ipd, 1, SQL_DESC_LENGTH, 10},
        {ipd, 1, SQL_DESC_PARAMETER_TYPE, SQL_PARAM_INPUT},
        // SQL_C_TINYINT is signed.
        {ipd, 2, SQL_DESC_UNSIGNED, SQL_FALSE},
        {ipd, 3, SQL_DESC_UNSIGNED, SQL_FALSE},
        {ipd, 4, SQL_DESC_PRECISION, 12},
        {ipd, 4, SQL_DESC_SCALE, 3},
        {apd, 1, SQL_DESC_CONCISE_TYPE, SQL_C_CHAR},
        {apd, 1, SQL_DESC_OCTET_LENGTH, 16},
    };
    for (const Field& f : kFields)
    {
        SQLLEN value = -999;
        SQLSMALLINT small = -999;
        const bool isSmall = (SQL_DESC_LENGTH != f.field) && (SQL_DESC_OCTET_LENGTH != f.field);
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(f.desc, f.record, f.field,
                                                      isSmall ? static_cast<SQLPOINTER>(&small)
                                                              : static_cast<SQLPOINTER>(&value),
                                                      0, nullptr));
        EXPECT_EQ(f.value, isSmall ? small : value) << f.record << " " << f.field;
    }
    SQLPOINTER data = nullptr;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(apd, 1, SQL_DESC_DATA_PTR, &data, 0, nullptr));
    EXPECT_EQ(static_cast<SQLPOINTER>(text), data);
}

// The catalog functions check their names before anything else; names that pass run the
// catalog query, which opens a cursor (closed again before the next case).
TEST(StatementStatesTest, CatalogFunctionArguments)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    SQLCHAR table[] = "T";
    struct Case
    {
        const char* name;
        bool metadataId;
        std::function<SQLRETURN()> call;
        const char* state; // null: the call succeeds
    };
    const Case kCases[] = {
        {"SQLPrimaryKeys, null table", false,
         [&] { return Odbc().SQLPrimaryKeys(stmt, nullptr, 0, nullptr, 0, nullptr, 0); }, "HY009"},
        {"SQLStatistics, null table", false,
         [&]
         { return Odbc().SQLStatistics(stmt, nullptr, 0, nullptr, 0, nullptr, 0, SQL_INDEX_ALL, SQL_QUICK); },
         "HY009"},
        {"SQLForeignKeys, both tables null", false,
         [&]
         {
             return Odbc().SQLForeignKeys(stmt, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
                                          nullptr, 0);
         },
         "HY009"},
        {"SQLColumns, null table", false,
         [&] { return Odbc().SQLColumns(stmt, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0); }, nullptr},
        {"SQLColumns, null table, identifiers", true,
         [&] { return Odbc().SQLColumns(stmt, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0); }, "HY009"},
        {"SQLPrimaryKeys, a table", false,
         [&] { return Odbc().SQLPrimaryKeys(stmt, nullptr, 0, nullptr, 0, table, SQL_NTS); }, nullptr},
        {"SQLGetTypeInfo", false, [&] { return Odbc().SQLGetTypeInfo(stmt, SQL_ALL_TYPES); }, nullptr},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(stmt, SQL_ATTR_METADATA_ID,
                                                     reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(
                                                         c.metadataId ? SQL_TRUE : SQL_FALSE)),
                                                     0));
        if (nullptr == c.state)
        {
            EXPECT_EQ(SQL_SUCCESS, c.call());
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCloseCursor(stmt));
            continue;
        }
        EXPECT_EQ(SQL_ERROR, c.call());
        EXPECT_EQ(std::vector<std::string>{c.state}, ReadStates(SQL_HANDLE_STMT, stmt));
    }
}

} // namespace
} // namespace VaravDirectLoad
