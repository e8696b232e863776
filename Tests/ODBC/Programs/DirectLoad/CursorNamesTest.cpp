// Cursor names: the generated default, the reserved prefixes, uniqueness within a connection
// with letter case counting, the name read back into buffers of any size, and the data store
// told every name the statement takes.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <string>

namespace VaravDirectLoad
{
namespace
{

SQLRETURN SetName(SQLHSTMT in_stmt, const std::string& in_name)
{
    return Odbc().SQLSetCursorName(in_stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_name.c_str())),
                                   SQL_NTS);
}

std::string GetName(SQLHSTMT in_stmt)
{
    SQLCHAR name[64] = {0};
    SQLSMALLINT length = -1;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetCursorName(in_stmt, name, sizeof(name), &length));
    EXPECT_EQ(static_cast<SQLSMALLINT>(std::string(reinterpret_cast<char*>(name)).size()), length);
    return reinterpret_cast<char*>(name);
}

// The name the test store's statement was told last (its attribute 16390).
std::string StoreName(SQLHSTMT in_stmt)
{
    SQLCHAR name[64] = {0};
    SQLINTEGER length = -1;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(in_stmt, 16390, name, sizeof(name), &length));
    return reinterpret_cast<char*>(name);
}

TEST(CursorNamesTest, DefaultNameIsThePrefixAndTheHandle)
{
    Handles handles;
    handles.ConnectAndAllocate();
    EXPECT_EQ("SQL_CUR" + std::to_string(reinterpret_cast<uintptr_t>(handles.stmt)), GetName(handles.stmt));
    // The data store knows the name from the start.
    EXPECT_EQ(GetName(handles.stmt), StoreName(handles.stmt));
}

TEST(CursorNamesTest, ReservedPrefixesAndDuplicates)
{
    Handles handles;
    handles.ConnectAndAllocate();
    SQLHSTMT other = SQL_NULL_HSTMT;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &other));
    ASSERT_EQ(SQL_SUCCESS, SetName(other, "Taken"));
    struct Case
    {
        const char* name;
        SQLRETURN rc;
        const char* state;
    };
    const Case kCases[] = {
        {"SQLCUR1", SQL_ERROR, "34000"},    {"SQL_CUR", SQL_ERROR, "34000"},
        {"SQL_CUR99", SQL_ERROR, "34000"},  {"sqlcur1", SQL_SUCCESS, nullptr},
        {"xSQL_CUR", SQL_SUCCESS, nullptr}, {"Taken", SQL_ERROR, "3C000"},
        {"taken", SQL_SUCCESS, nullptr},    {"Mine", SQL_SUCCESS, nullptr},
    };
    std::string expected = GetName(handles.stmt);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rc, SetName(handles.stmt, c.name));
        if (nullptr != c.state)
        {
            EXPECT_EQ(std::vector<std::string>{c.state}, ReadStates(SQL_HANDLE_STMT, handles.stmt));
        }
        else
        {
            expected = c.name;
        }
        // A refused name leaves the old one, in the data store too.
        EXPECT_EQ(expected, GetName(handles.stmt));
        EXPECT_EQ(expected, StoreName(handles.stmt));
    }
    // Its own name again is no duplicate.
    EXPECT_EQ(SQL_SUCCESS, SetName(handles.stmt, "Mine"));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, other));
    // The freed statement's name is free again.
    EXPECT_EQ(SQL_SUCCESS, SetName(handles.stmt, "Taken"));
}

TEST(CursorNamesTest, NameReadIntoSmallBuffers)
{
    Handles handles;
    handles.ConnectAndAllocate();
    ASSERT_EQ(SQL_SUCCESS, SetName(handles.stmt, "Eleven_char"));
    SQLCHAR name[8];
    SQLSMALLINT length = 0;
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Odbc().SQLGetCursorName(handles.stmt, name, sizeof(name), &length));
    EXPECT_EQ(11, length);
    EXPECT_EQ("Eleven_", std::string(reinterpret_cast<char*>(name)));
    EXPECT_EQ(std::vector<std::string>{"01004"}, ReadStates(SQL_HANDLE_STMT, handles.stmt));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetCursorName(handles.stmt, nullptr, 0, &length));
    EXPECT_EQ(11, length);
    EXPECT_EQ(SQL_ERROR, Odbc().SQLGetCursorName(handles.stmt, name, -1, &length));
    EXPECT_EQ(std::vector<std::string>{"HY090"}, ReadStates(SQL_HANDLE_STMT, handles.stmt));
    EXPECT_EQ(SQL_ERROR, Odbc().SQLSetCursorName(handles.stmt, nullptr, SQL_NTS));
    EXPECT_EQ(std::vector<std::string>{"HY009"}, ReadStates(SQL_HANDLE_STMT, handles.stmt));
}

} // namespace
} // namespace VaravDirectLoad
