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

} // namespace
} // namespace VaravDirectLoad
