// Statement attributes through the entry points: defaults, values the driver substitutes or
// refuses, attributes that live in descriptor headers, and defaults set on the connection.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VaravDirectLoad
{
namespace
{

// ODBC takes integer attributes by value in its pointer argument, so the number itself becomes the
// pointer's bits: AttrValue(30) is a pointer holding 30, not the address of a 30. It must not be
// dereferenced. SQLULEN is as wide as a pointer, so nothing is cut off.
SQLPOINTER AttrValue(SQLULEN in_value)
{
    return reinterpret_cast<SQLPOINTER>(in_value);
}

// Brings a table's expected SQLSTATE into the form ReadStates returns, so that one EXPECT_EQ
// compares the two: null becomes an empty list and "01S02" a list of one. Comparing whole lists
// means that a second, unexpected record fails the case too.
std::vector<std::string> AttrStates(const char* in_state)
{
    return (nullptr == in_state) ? std::vector<std::string>() : std::vector<std::string>{in_state};
}

// Fits attributes that the driver writes as a full SQLULEN; a handle is read with AttrDesc
// instead.
SQLULEN ReadAttribute(SQLHSTMT in_stmt, SQLINTEGER in_attribute)
{
    // No table in this file expects 12345, so a call that reports success without writing the
    // value still fails the caller's comparison.
    SQLULEN value = 12345;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(in_stmt, in_attribute, &value, 0, nullptr));
    return value;
}

// Gives SQL_NULL_HDESC when the read fails. The EXPECT does not stop the test, so callers may go
// on with that null handle.
SQLHDESC AttrDesc(SQLHSTMT in_stmt, SQLINTEGER in_attribute)
{
    SQLHDESC handle = SQL_NULL_HDESC;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(in_stmt, in_attribute, &handle, 0, nullptr));
    return handle;
}

TEST(StatementAttributesTest, DefaultsOfANewStatement)
{
    Handles handles;
    handles.ConnectAndAllocate();
    struct Case
    {
        SQLINTEGER attribute;
        SQLULEN value;
    };
    // The pointer attributes at the end of the table are read through the same SQLULEN, so their
    // expected 0 stands for a null pointer.
    const Case kCases[] = {
        {SQL_ATTR_CONCURRENCY, SQL_CONCUR_READ_ONLY},
        {SQL_ROWSET_SIZE, 1},
        {SQL_ATTR_RETRIEVE_DATA, SQL_RD_ON},
        {SQL_ATTR_CURSOR_TYPE, SQL_CURSOR_FORWARD_ONLY},
        {SQL_ATTR_CURSOR_SCROLLABLE, SQL_NONSCROLLABLE},
        {SQL_ATTR_CURSOR_SENSITIVITY, SQL_UNSPECIFIED},
        {SQL_ATTR_QUERY_TIMEOUT, 0},
        {SQL_ATTR_MAX_ROWS, 0},
        {SQL_ATTR_MAX_LENGTH, 0},
        {SQL_ATTR_NOSCAN, SQL_NOSCAN_OFF},
        {SQL_ATTR_ASYNC_ENABLE, SQL_ASYNC_ENABLE_OFF},
        {SQL_ATTR_USE_BOOKMARKS, SQL_UB_OFF},
        {SQL_ATTR_METADATA_ID, SQL_FALSE},
        {SQL_ATTR_ROW_ARRAY_SIZE, 1},
        {SQL_ATTR_PARAMSET_SIZE, 1},
        {SQL_ATTR_ROW_BIND_TYPE, SQL_BIND_BY_COLUMN},
        {SQL_ATTR_PARAM_BIND_TYPE, SQL_PARAM_BIND_BY_COLUMN},
        {SQL_ATTR_ROW_STATUS_PTR, 0},
        {SQL_ATTR_ROWS_FETCHED_PTR, 0},
        {SQL_ATTR_PARAM_BIND_OFFSET_PTR, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.attribute);
        EXPECT_EQ(c.value, ReadAttribute(handles.stmt, c.attribute));
    }
    // A new statement stands on no row: its row number is a cursor-state error.
    SQLULEN row = 12345;
    EXPECT_EQ(SQL_ERROR, Odbc().SQLGetStmtAttr(handles.stmt, SQL_ATTR_ROW_NUMBER, &row, 0, nullptr));
    EXPECT_EQ(std::vector<std::string>{"24000"}, ReadStates(SQL_HANDLE_STMT, handles.stmt));
}

// The cases run in order on one statement and nothing is reset between them. A refused row
// therefore reads back whatever the rows before it left: concurrency 99 must still find the
// SQL_CONCUR_READ_ONLY that the two substituted values produced.
TEST(StatementAttributesTest, SettingFollowsTheTable)
{
    Handles handles;
    handles.ConnectAndAllocate();
    struct Case
    {
        const char* name;
        SQLINTEGER attribute;
        SQLULEN value;
        SQLRETURN rc;
        const char* state;
        SQLULEN readBack;
    };
    // Three kinds of answer appear here. A substituted value gives SQL_SUCCESS_WITH_INFO with
    // 01S02 and reads back as the substitute: SQL_CURSOR_STATIC goes in and
    // SQL_CURSOR_FORWARD_ONLY comes out. A refused value gives SQL_ERROR with HY024 and leaves the
    // attribute as it was. An accepted value gives SQL_SUCCESS, no record, and reads back
    // unchanged.
    const Case kCases[] = {
        {"keyset cursor becomes forward-only", SQL_ATTR_CURSOR_TYPE, SQL_CURSOR_KEYSET_DRIVEN,
         SQL_SUCCESS_WITH_INFO, "01S02", SQL_CURSOR_FORWARD_ONLY},
        {"static cursor becomes forward-only", SQL_ATTR_CURSOR_TYPE, SQL_CURSOR_STATIC, SQL_SUCCESS_WITH_INFO,
         "01S02", SQL_CURSOR_FORWARD_ONLY},
        {"forward-only cursor", SQL_ATTR_CURSOR_TYPE, SQL_CURSOR_FORWARD_ONLY, SQL_SUCCESS, nullptr,
         SQL_CURSOR_FORWARD_ONLY},
        {"locking concurrency becomes read-only", SQL_ATTR_CONCURRENCY, SQL_CONCUR_LOCK, SQL_SUCCESS_WITH_INFO,
         "01S02", SQL_CONCUR_READ_ONLY},
        {"optimistic concurrency becomes read-only", SQL_ATTR_CONCURRENCY, SQL_CONCUR_VALUES,
         SQL_SUCCESS_WITH_INFO, "01S02", SQL_CONCUR_READ_ONLY},
        {"no such concurrency", SQL_ATTR_CONCURRENCY, 99, SQL_ERROR, "HY024", SQL_CONCUR_READ_ONLY},
        {"no such cursor type", SQL_ATTR_CURSOR_TYPE, 99, SQL_ERROR, "HY024", SQL_CURSOR_FORWARD_ONLY},
        {"bookmarks", SQL_ATTR_USE_BOOKMARKS, SQL_UB_VARIABLE, SQL_ERROR, "HY024", SQL_UB_OFF},
        {"scrollable", SQL_ATTR_CURSOR_SCROLLABLE, SQL_SCROLLABLE, SQL_ERROR, "HY024", SQL_NONSCROLLABLE},
        {"query timeout", SQL_ATTR_QUERY_TIMEOUT, 30, SQL_SUCCESS, nullptr, 30},
        {"max rows", SQL_ATTR_MAX_ROWS, 100, SQL_SUCCESS, nullptr, 100},
        {"metadata id", SQL_ATTR_METADATA_ID, SQL_TRUE, SQL_SUCCESS, nullptr, SQL_TRUE},
        {"rowset size", SQL_ROWSET_SIZE, 4, SQL_SUCCESS, nullptr, 4},
        {"row array size", SQL_ATTR_ROW_ARRAY_SIZE, 10, SQL_SUCCESS, nullptr, 10},
        {"row bind type", SQL_ATTR_ROW_BIND_TYPE, 24, SQL_SUCCESS, nullptr, 24},
        {"parameter set size", SQL_ATTR_PARAMSET_SIZE, 7, SQL_SUCCESS, nullptr, 7},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rc, Odbc().SQLSetStmtAttr(handles.stmt, c.attribute, AttrValue(c.value), 0));
        // The records have to be read before the attribute is, because the next ODBC call on the
        // statement replaces them.
        EXPECT_EQ(AttrStates(c.state), ReadStates(SQL_HANDLE_STMT, handles.stmt));
        EXPECT_EQ(c.readBack, ReadAttribute(handles.stmt, c.attribute));
    }
    // The row number is read-only; a new statement has none to read back.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLSetStmtAttr(handles.stmt, SQL_ATTR_ROW_NUMBER, AttrValue(3), 0));
    EXPECT_EQ(AttrStates("HY092"), ReadStates(SQL_HANDLE_STMT, handles.stmt));
    SQLULEN row = 12345;
    EXPECT_EQ(SQL_ERROR, Odbc().SQLGetStmtAttr(handles.stmt, SQL_ATTR_ROW_NUMBER, &row, 0, nullptr));
}

TEST(StatementAttributesTest, UnknownAndReadOnlyAttributesLeaveTheStatementAlone)
{
    Handles handles;
    handles.ConnectAndAllocate();
    // Serves as a witness: the value 5 is set before the refusals and read again after them, so a
    // refused call that disturbed it would show.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(handles.stmt, SQL_ATTR_MAX_ROWS, AttrValue(5), 0));
    // Attributes that ODBC headers define and a bare number get the same treatment: HY092 for
    // setting as well as for reading.
    const SQLINTEGER kUnknown[] = {SQL_ATTR_KEYSET_SIZE, SQL_ATTR_SIMULATE_CURSOR,
                                   SQL_ATTR_FETCH_BOOKMARK_PTR, SQL_GET_BOOKMARK, 4711};
    // The message must contain the attribute's number in decimal, for the last entry the text
    // "4711", since the search string comes from std::to_string.
    for (const SQLINTEGER attribute : kUnknown)
    {
        SCOPED_TRACE(attribute);
        EXPECT_EQ(SQL_ERROR, Odbc().SQLSetStmtAttr(handles.stmt, attribute, AttrValue(1), 0));
        EXPECT_EQ(AttrStates("HY092"), ReadStates(SQL_HANDLE_STMT, handles.stmt));
        // The message names the attribute.
        EXPECT_NE(std::string::npos,
                  ReadDiagnosticText(SQL_HANDLE_STMT, handles.stmt).find(std::to_string(attribute)));
        SQLULEN value = 0;
        EXPECT_EQ(SQL_ERROR, Odbc().SQLGetStmtAttr(handles.stmt, attribute, &value, 0, nullptr));
        EXPECT_EQ(AttrStates("HY092"), ReadStates(SQL_HANDLE_STMT, handles.stmt));
    }
    EXPECT_EQ(5u, ReadAttribute(handles.stmt, SQL_ATTR_MAX_ROWS));
    const SQLHDESC ird = AttrDesc(handles.stmt, SQL_ATTR_IMP_ROW_DESC);
    // Handing the statement its own row descriptor back would change nothing, yet it is refused.
    // The state is HY017 and not HY092: the attribute is known and readable, but an implementation
    // descriptor cannot be assigned.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLSetStmtAttr(handles.stmt, SQL_ATTR_IMP_ROW_DESC, ird, 0));
    EXPECT_EQ(AttrStates("HY017"), ReadStates(SQL_HANDLE_STMT, handles.stmt));
    EXPECT_EQ(ird, AttrDesc(handles.stmt, SQL_ATTR_IMP_ROW_DESC));
}

TEST(StatementAttributesTest, HeaderAttributesMirrorTheirDescriptors)
{
    Handles handles;
    handles.ConnectAndAllocate();
    // These four handles name the descriptors the statement starts with. The variable ard goes on
    // naming that first one even after an explicit descriptor takes its place further down.
    const SQLHDESC ard = AttrDesc(handles.stmt, SQL_ATTR_APP_ROW_DESC);
    const SQLHDESC apd = AttrDesc(handles.stmt, SQL_ATTR_APP_PARAM_DESC);
    const SQLHDESC ird = AttrDesc(handles.stmt, SQL_ATTR_IMP_ROW_DESC);
    const SQLHDESC ipd = AttrDesc(handles.stmt, SQL_ATTR_IMP_PARAM_DESC);
    // No statement is executed or fetched from in this test, so only the addresses of these three
    // buffers matter, not what they hold.
    SQLUSMALLINT statuses[4] = {0};
    SQLULEN processed = 0;
    SQLLEN offset = 0;
    struct Case
    {
        const char* name;
        SQLINTEGER attribute;
        SQLHDESC desc;
        SQLSMALLINT field;
        SQLPOINTER value;
        bool isPointer;
    };
    // Each row ties a statement attribute to the descriptor and header field that store it. One
    // field means different things on different descriptors: SQL_DESC_ARRAY_STATUS_PTR is the row
    // status on the IRD, the row operations on the ARD, the parameter status on the IPD and the
    // parameter operations on the APD. A wrong descriptor in a row would thus check another
    // attribute's storage.
    const Case kCases[] = {
        {"row array size", SQL_ATTR_ROW_ARRAY_SIZE, ard, SQL_DESC_ARRAY_SIZE, AttrValue(10), false},
        {"parameter set size", SQL_ATTR_PARAMSET_SIZE, apd, SQL_DESC_ARRAY_SIZE, AttrValue(3), false},
        {"row status", SQL_ATTR_ROW_STATUS_PTR, ird, SQL_DESC_ARRAY_STATUS_PTR, statuses, true},
        {"rows fetched", SQL_ATTR_ROWS_FETCHED_PTR, ird, SQL_DESC_ROWS_PROCESSED_PTR, &processed, true},
        {"parameter status", SQL_ATTR_PARAM_STATUS_PTR, ipd, SQL_DESC_ARRAY_STATUS_PTR, statuses, true},
        {"parameters processed", SQL_ATTR_PARAMS_PROCESSED_PTR, ipd, SQL_DESC_ROWS_PROCESSED_PTR, &processed,
         true},
        {"parameter operations", SQL_ATTR_PARAM_OPERATION_PTR, apd, SQL_DESC_ARRAY_STATUS_PTR, statuses,
         true},
        {"row operations", SQL_ATTR_ROW_OPERATION_PTR, ard, SQL_DESC_ARRAY_STATUS_PTR, statuses, true},
        {"row bind offset", SQL_ATTR_ROW_BIND_OFFSET_PTR, ard, SQL_DESC_BIND_OFFSET_PTR, &offset, true},
        {"parameter bind offset", SQL_ATTR_PARAM_BIND_OFFSET_PTR, apd, SQL_DESC_BIND_OFFSET_PTR, &offset,
         true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(handles.stmt, c.attribute, c.value, 0));
        // Sizes and addresses both fit an SQLULEN, so one variable and one comparison serve all
        // rows. It starts at 0, which no row expects, since the sizes are 10 and 3 and the
        // pointers are not null.
        SQLULEN fromDescriptor = 0;
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetDescField(c.desc, 0, c.field, &fromDescriptor, 0, nullptr));
        EXPECT_EQ(reinterpret_cast<SQLULEN>(c.value), fromDescriptor);
    }
    // And the other way round.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(ard, 0, SQL_DESC_ARRAY_SIZE, AttrValue(4), 0));
    // The loop left 10 in the ARD and 3 in the APD. Reading 4 here and 8 below shows that the
    // statement looks the sizes up in its descriptors and holds no copy of its own.
    EXPECT_EQ(4u, ReadAttribute(handles.stmt, SQL_ATTR_ROW_ARRAY_SIZE));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetDescField(apd, 0, SQL_DESC_ARRAY_SIZE, AttrValue(8), 0));
    EXPECT_EQ(8u, ReadAttribute(handles.stmt, SQL_ATTR_PARAMSET_SIZE));
    // An explicit ARD carries the row attributes while it is set.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(handles.stmt, SQL_ATTR_APP_ROW_DESC, handles.desc, 0));
    // From here the row attributes go to handles.desc: the 6 is written there, while the
    // statement's first ARD keeps its 4.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(handles.stmt, SQL_ATTR_ROW_ARRAY_SIZE, AttrValue(6), 0));
    SQLULEN explicitSize = 0;
    EXPECT_EQ(SQL_SUCCESS,
              Odbc().SQLGetDescField(handles.desc, 0, SQL_DESC_ARRAY_SIZE, &explicitSize, 0, nullptr));
    EXPECT_EQ(6u, explicitSize);
    // A null handle brings the statement back to its first ARD. Its array size is still 4, so the
    // 6 must not have been written to both.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(handles.stmt, SQL_ATTR_APP_ROW_DESC, SQL_NULL_HDESC, 0));
    EXPECT_EQ(4u, ReadAttribute(handles.stmt, SQL_ATTR_ROW_ARRAY_SIZE));
}

// Connects without allocating a statement, because the values have to stand on the connection
// before the statement that inherits them exists.
TEST(StatementAttributesTest, DefaultsFromTheConnection)
{
    Handles handles;
    ASSERT_TRUE(SQL_SUCCEEDED(handles.Connect()));
    struct Case
    {
        SQLINTEGER attribute;
        // What is set on the connection; statementValue is what a statement allocated afterwards
        // must report. The two differ just for the static cursor.
        SQLULEN connectionValue;
        SQLULEN statementValue;
    };
    const Case kCases[] = {
        {SQL_ATTR_NOSCAN, SQL_NOSCAN_ON, SQL_NOSCAN_ON},
        {SQL_ATTR_QUERY_TIMEOUT, 17, 17},
        {SQL_ATTR_MAX_ROWS, 50, 50},
        {SQL_ATTR_ROW_ARRAY_SIZE, 3, 3},
        {SQL_ATTR_PARAMSET_SIZE, 2, 2},
        // What the statement cannot do falls back to its own default.
        {SQL_ATTR_CURSOR_TYPE, SQL_CURSOR_STATIC, SQL_CURSOR_FORWARD_ONLY},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.attribute);
        // SQL_SUCCEEDED also accepts SQL_SUCCESS_WITH_INFO, so the table does not fix whether the
        // connection warns about a value it takes.
        EXPECT_TRUE(SQL_SUCCEEDED(
            Odbc().SQLSetConnectAttr(handles.dbc, c.attribute, AttrValue(c.connectionValue), 0)));
    }
    // Allocated after the whole table has been set, so each value read below can only have come
    // from the connection's defaults or from the statement's own fallback.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &handles.stmt));
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.attribute);
        EXPECT_EQ(c.statementValue, ReadAttribute(handles.stmt, c.attribute));
    }
}

// The counterpart of the test before: here the statement exists first, and a later change on the
// connection must still arrive at it.
TEST(StatementAttributesTest, ConnectionChangesReachExistingStatements)
{
    Handles handles;
    handles.ConnectAndAllocate();
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetConnectAttr(handles.dbc, SQL_ATTR_QUERY_TIMEOUT, AttrValue(9), 0));
    EXPECT_EQ(9u, ReadAttribute(handles.stmt, SQL_ATTR_QUERY_TIMEOUT));
    ASSERT_EQ(SQL_SUCCESS,
              Odbc().SQLSetConnectAttr(handles.dbc, SQL_ATTR_METADATA_ID, AttrValue(SQL_TRUE), 0));
    EXPECT_EQ(static_cast<SQLULEN>(SQL_TRUE), ReadAttribute(handles.stmt, SQL_ATTR_METADATA_ID));
    // A value the statement cannot use leaves its own.
    Odbc().SQLSetConnectAttr(handles.dbc, SQL_ATTR_CURSOR_TYPE, AttrValue(SQL_CURSOR_DYNAMIC), 0);
    // The answer to the call above is not checked; what counts is that the statement still reports
    // the forward-only cursor.
    EXPECT_EQ(static_cast<SQLULEN>(SQL_CURSOR_FORWARD_ONLY),
              ReadAttribute(handles.stmt, SQL_ATTR_CURSOR_TYPE));
    // Statements freed before a later change are not reached.
    SQLHSTMT second = SQL_NULL_HSTMT;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &second));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, second));
    // Changing a default after one of two statements is gone must neither fail nor miss the one
    // that remains. A connection that still listed the freed statement would work on a dead handle
    // here.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetConnectAttr(handles.dbc, SQL_ATTR_MAX_ROWS, AttrValue(11), 0));
    EXPECT_EQ(11u, ReadAttribute(handles.stmt, SQL_ATTR_MAX_ROWS));
}

} // namespace
} // namespace VaravDirectLoad
