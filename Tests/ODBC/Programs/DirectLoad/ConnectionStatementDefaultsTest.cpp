// Statement attributes set on a connection: one table decides, for the connection and its
// statements alike, which numbers are statement attributes, their types and which values hold.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VaravDirectLoad
{
namespace
{

SQLPOINTER DefaultValue(SQLULEN in_value)
{
    return reinterpret_cast<SQLPOINTER>(in_value);
}

std::vector<std::string> DefaultStates(const char* in_state)
{
    return (nullptr == in_state) ? std::vector<std::string>() : std::vector<std::string>{in_state};
}

TEST(ConnectionStatementDefaultsTest, TheConnectionFollowsTheStatementTable)
{
    Handles handles;
    ASSERT_TRUE(SQL_SUCCEEDED(handles.Connect()));
    SQLUSMALLINT statuses[2] = {0};
    struct Case
    {
        const char* name;
        SQLINTEGER attribute;
        SQLPOINTER value;
        SQLRETURN rc;
        const char* state;
        // The width the connection reads it back with; 0: nothing to read back.
        SQLINTEGER length;
    };
    const Case kCases[] = {
        {"row number is read-only", SQL_ATTR_ROW_NUMBER, DefaultValue(1), SQL_ERROR, "HY092", 0},
        {"row descriptor handle is read-only", SQL_ATTR_IMP_ROW_DESC, DefaultValue(1), SQL_ERROR, "HY092", 0},
        {"bookmarks", SQL_ATTR_USE_BOOKMARKS, DefaultValue(SQL_UB_VARIABLE), SQL_ERROR, "HY024", 0},
        {"sensitive cursors", SQL_ATTR_CURSOR_SENSITIVITY, DefaultValue(SQL_SENSITIVE), SQL_ERROR, "HY024",
         0},
        // The store promises no insensitive cursors: its statements' cursors stay unspecified.
        {"insensitive cursors", SQL_ATTR_CURSOR_SENSITIVITY, DefaultValue(SQL_INSENSITIVE), SQL_SUCCESS_WITH_INFO,
         "01S02", 0},
        {"scrollable cursors", SQL_ATTR_CURSOR_SCROLLABLE, DefaultValue(SQL_SCROLLABLE), SQL_ERROR, "HY024",
         0},
        {"no statement attribute", 4711, DefaultValue(1), SQL_ERROR, "HY092", 0},
        {"row status array", SQL_ATTR_ROW_STATUS_PTR, statuses, SQL_SUCCESS, nullptr,
         static_cast<SQLINTEGER>(sizeof(SQLPOINTER))},
        {"automatic parameter description", SQL_ATTR_ENABLE_AUTO_IPD, DefaultValue(SQL_FALSE), SQL_SUCCESS,
         nullptr, static_cast<SQLINTEGER>(sizeof(SQLULEN))},
        {"row bind type", SQL_ATTR_ROW_BIND_TYPE, DefaultValue(16), SQL_SUCCESS, nullptr,
         static_cast<SQLINTEGER>(sizeof(SQLULEN))},
        // ODBC 2 options the connection keeps although its statements know nothing of them.
        {"keyset size", SQL_ATTR_KEYSET_SIZE, DefaultValue(20), SQL_SUCCESS, nullptr,
         static_cast<SQLINTEGER>(sizeof(SQLULEN))},
        {"cursor simulation", SQL_ATTR_SIMULATE_CURSOR, DefaultValue(SQL_SC_UNIQUE), SQL_SUCCESS, nullptr,
         static_cast<SQLINTEGER>(sizeof(SQLULEN))},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rc, Odbc().SQLSetConnectAttr(handles.dbc, c.attribute, c.value, 0));
        EXPECT_EQ(DefaultStates(c.state), ReadStates(SQL_HANDLE_DBC, handles.dbc));
        if (0 != c.length)
        {
            SQLULEN value = 0;
            SQLINTEGER length = 0;
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetConnectAttr(handles.dbc, c.attribute, &value, 0, &length));
            EXPECT_EQ(c.length, length);
            EXPECT_EQ(reinterpret_cast<SQLULEN>(c.value), value);
        }
    }

    // A statement made afterwards: the metadata switch and the bind type come along, the ODBC 2
    // options stay unknown to it.
    ASSERT_EQ(SQL_SUCCESS,
              Odbc().SQLSetConnectAttr(handles.dbc, SQL_ATTR_METADATA_ID, DefaultValue(SQL_TRUE), 0));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &handles.stmt));
    struct Inherited
    {
        SQLINTEGER attribute;
        SQLULEN value;
    };
    const Inherited kInherited[] = {
        {SQL_ATTR_METADATA_ID, SQL_TRUE},
        {SQL_ATTR_ROW_BIND_TYPE, 16},
        {SQL_ATTR_CURSOR_SENSITIVITY, SQL_UNSPECIFIED},
        // Pointers are the statement's own business.
        {SQL_ATTR_ROW_STATUS_PTR, 0},
    };
    for (const Inherited& c : kInherited)
    {
        SCOPED_TRACE(c.attribute);
        SQLULEN value = 12345;
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(handles.stmt, c.attribute, &value, 0, nullptr));
        EXPECT_EQ(c.value, value);
    }
    SQLULEN keyset = 0;
    EXPECT_EQ(SQL_ERROR, Odbc().SQLGetStmtAttr(handles.stmt, SQL_ATTR_KEYSET_SIZE, &keyset, 0, nullptr));
    EXPECT_EQ(DefaultStates("HY092"), ReadStates(SQL_HANDLE_STMT, handles.stmt));
}

} // namespace
} // namespace VaravDirectLoad
