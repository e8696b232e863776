// The connection state table as the driver itself answers it: every connection function in each
// state from allocated (C2) through browse-connect waiting for data (C3), connected (C4), with a
// statement (C5) and with a transaction in progress (C6) or, under auto-commit, an open cursor
// (C6 too), with its return code and SQLSTATE.
// Each cell starts from fresh handles brought into its state.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace VaravDirectLoad
{
namespace
{

// The numeric order is load-bearing: the value picks the text in kStateNames and the column in
// Row::outcomes, and the test counts up from C2 to STATE_COUNT. A state added in the middle moves
// all later columns in the table. The open cursor has a column of its own because answers differ
// from C6: SQLDisconnect gives 25000 in C6 and succeeds in C6_CURSOR.
enum ConnectionStateId
{
    C2,
    C3,
    C4,
    C5,
    C6,
    C6_CURSOR,
    STATE_COUNT
};

// Used for the failure trace alone. A state without a text here would leave a null pointer, which
// must not be appended to a std::string.
const char* const kStateNames[STATE_COUNT] = {"C2", "C3", "C4", "C5", "C6", "C6 with an open cursor"};

// ODBC declares its input texts without const, so the cast drops it. The callee must only read,
// since string literals are passed through here.
SQLCHAR* TableText(const char* in_text)
{
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_text));
}

// Integer attributes travel in the pointer argument itself, so there is no memory behind the
// result and it must not be dereferenced.
SQLPOINTER TableNumber(SQLULEN in_value)
{
    return reinterpret_cast<SQLPOINTER>(in_value);
}

// Brings fresh handles into a state; false (with a test failure) when it could not.
bool EnterState(Handles& io_handles, ConnectionStateId in_state)
{
    const OdbcFunctions& odbc = Odbc();
    // Fresh handles are in C2 as they stand, so no call is made.
    if (C2 == in_state)
    {
        return true;
    }
    if (C3 == in_state)
    {
        // The string names the data source but no user or password, so the driver has to ask for
        // them. SQL_NEED_DATA is therefore the wanted result, and the browse stays half done.
        SQLCHAR out[256];
        SQLSMALLINT length = 0;
        const SQLRETURN rc = odbc.SQLBrowseConnect(io_handles.dbc, TableText("DSN=VaravTest"), SQL_NTS, out,
                                                   sizeof(out), &length);
        EXPECT_EQ(SQL_NEED_DATA, rc);
        return SQL_NEED_DATA == rc;
    }
    // All remaining states build on a full connection. C4 needs nothing more and runs through to
    // the last return.
    const SQLRETURN connected = io_handles.Connect();
    // EXPECT and not ASSERT, because the fatal GoogleTest macros return without a value and do not
    // compile in a function that returns bool.
    EXPECT_EQ(SQL_SUCCESS, connected);
    if (SQL_SUCCESS != connected)
    {
        return false;
    }
    if (C5 == in_state)
    {
        // Kept in io_handles.stmt, where LeaveState finds it and frees it.
        const SQLRETURN rc = odbc.SQLAllocHandle(SQL_HANDLE_STMT, io_handles.dbc, &io_handles.stmt);
        EXPECT_EQ(SQL_SUCCESS, rc);
        return SQL_SUCCESS == rc;
    }
    if (C6 == in_state)
    {
        // Manual commit: the first statement to run begins the transaction.
        const SQLRETURN rc =
            odbc.SQLSetConnectAttr(io_handles.dbc, SQL_ATTR_AUTOCOMMIT, TableNumber(SQL_AUTOCOMMIT_OFF), 0);
        EXPECT_EQ(SQL_SUCCESS, rc);
        OpenTransaction(io_handles.dbc);
        return SQL_SUCCESS == rc;
    }
    if (C6_CURSOR == in_state)
    {
        // Auto-commit, and a statement with a cursor open on its result.
        SQLRETURN rc = odbc.SQLAllocHandle(SQL_HANDLE_STMT, io_handles.dbc, &io_handles.stmt);
        if (SQL_SUCCESS == rc)
        {
            // Runs only when the allocation succeeded, so the single check below covers both
            // calls. No row is fetched, which leaves the cursor open before the first of its three
            // rows.
            rc = ExecText(io_handles.stmt, "ROWS 3");
        }
        EXPECT_EQ(SQL_SUCCESS, rc);
        return SQL_SUCCESS == rc;
    }
    return true;
}

// Leaves the handles freeable whatever the call did: a transaction is rolled back, a connection
// (also one a call made) is closed.
void LeaveState(Handles& io_handles)
{
    // Runs for every cell, also after EnterState failed halfway. Return codes are ignored because
    // some of these calls must fail in some states: disconnecting in C2, for example, gives 08003.
    const OdbcFunctions& odbc = Odbc();
    // Comes before the disconnect, which is refused with 25000 while a transaction is in progress.
    odbc.SQLEndTran(SQL_HANDLE_DBC, io_handles.dbc, SQL_ROLLBACK);
    odbc.SQLSetConnectAttr(io_handles.dbc, SQL_ATTR_AUTOCOMMIT, TableNumber(SQL_AUTOCOMMIT_ON), 0);
    if (SQL_NULL_HSTMT != io_handles.stmt)
    {
        odbc.SQLFreeHandle(SQL_HANDLE_STMT, io_handles.stmt);
        // Cleared so that the freed handle is not used a second time.
        io_handles.stmt = SQL_NULL_HSTMT;
    }
    // Called whatever the connected flag says: SQLConnect, SQLDriverConnect and SQLBrowseConnect
    // in the table connect straight through the driver and do not set it.
    odbc.SQLDisconnect(io_handles.dbc);
    io_handles.connected = false;
}

// What a call gives in one state: its return code and the SQLSTATE of its one record (none for
// nullptr).
struct Outcome
{
    SQLRETURN rc;
    // Independent of the return code: a call that is no error can still leave a record, as
    // SQL_NEED_DATA with 01S00 does.
    const char* state;
};

const Outcome OK = {SQL_SUCCESS, nullptr};

// One connection function with its expected answer per state. The callable gets handles already in
// the state and returns the code; the test reads the records afterwards, so a callable must not
// make another call on the connection after a failure, or the records would be lost.
struct Row
{
    const char* call;
    std::function<SQLRETURN(Handles&)> run;
    // In the order of ConnectionStateId. Columns left out are zero-filled, which reads as
    // SQL_SUCCESS without a record, so a forgotten column expects success instead of failing to
    // compile.
    Outcome outcomes[STATE_COUNT];
};

// Gives the result of the allocation and drops the new handle at once, as LeaveState knows only
// the statement in io_handles. After a failure nothing more is called, so the record on the
// connection is still there for the test.
SQLRETURN AllocateAndFree(Handles& io_handles, SQLSMALLINT in_type)
{
    SQLHANDLE handle = SQL_NULL_HANDLE;
    const SQLRETURN rc = Odbc().SQLAllocHandle(in_type, io_handles.dbc, &handle);
    if (SQL_SUCCEEDED(rc))
    {
        Odbc().SQLFreeHandle(in_type, handle);
    }
    return rc;
}

// For integer attributes, whose length argument is 0. Text attributes such as the catalog call the
// driver directly with SQL_NTS.
SQLRETURN SetAttribute(Handles& io_handles, SQLINTEGER in_attribute, SQLULEN in_value)
{
    return Odbc().SQLSetConnectAttr(io_handles.dbc, in_attribute, TableNumber(in_value), 0);
}

TEST(ConnectionStateTableTest, EveryConnectionFunctionInEveryState)
{
    const OdbcFunctions& odbc = Odbc();
    // A browse waiting for data already counts as connected here: SQLConnect and SQLDriverConnect
    // get 08002 in C3 too.
    const Outcome kAlreadyConnected = {SQL_ERROR, "08002"};
    const Outcome kNotConnected = {SQL_ERROR, "08003"};
    // Mostly the answer in C3, where the attribute calls are out of sequence until the browse is
    // finished.
    const Outcome kSequence = {SQL_ERROR, "HY010"};
    // The attribute is known but can no longer change. The packet size, for example, is taken in
    // C2 and refused from C4 on, while the isolation level is still taken in C4 and C5 and refused
    // in both C6 columns.
    const Outcome kNotNow = {SQL_ERROR, "HY011"};
    const Outcome kUnknown = {SQL_ERROR, "HY092"};
    const Outcome kBadCompletion = {SQL_ERROR, "HY012"};
    const Row kRows[] = {
        {"SQLAllocHandle statement",
         [](Handles& h) { return AllocateAndFree(h, SQL_HANDLE_STMT); },
         {kNotConnected, kNotConnected, OK, OK, OK, OK}},
        {"SQLAllocHandle descriptor",
         [](Handles& h) { return AllocateAndFree(h, SQL_HANDLE_DESC); },
         {kNotConnected, kNotConnected, OK, OK, OK, OK}},
        {"SQLBrowseConnect first round",
         [&](Handles& h)
         {
             // User and password are in the first string, so from C2 nothing is left to ask for
             // and the connection is made in one round.
             SQLCHAR out[256];
             SQLSMALLINT length = 0;
             return odbc.SQLBrowseConnect(h.dbc, TableText("DSN=VaravTest;UID=tester;PWD=secret"), SQL_NTS,
                                          out, sizeof(out), &length);
         },
         // A later round takes only the keys the first asked for.
         {OK, {SQL_NEED_DATA, "01S00"}, kAlreadyConnected, kAlreadyConnected, kAlreadyConnected,
          kAlreadyConnected}},
        {"SQLBrowseConnect next round",
         [&](Handles& h)
         {
             // Only the two missing keys. In C3 they complete the browse that EnterState began; in
             // C2 there is no data source to apply them to and the call fails with HY000.
             SQLCHAR out[256];
             SQLSMALLINT length = 0;
             return odbc.SQLBrowseConnect(h.dbc, TableText("UID=tester;PWD=secret"), SQL_NTS, out,
                                          sizeof(out), &length);
         },
         {{SQL_ERROR, "HY000"}, OK, kAlreadyConnected, kAlreadyConnected, kAlreadyConnected,
          kAlreadyConnected}},
        {"SQLConnect",
         [&](Handles& h)
         {
             return odbc.SQLConnect(h.dbc, TableText(kDsn), SQL_NTS, TableText(kUser), SQL_NTS,
                                    TableText(kPassword), SQL_NTS);
         },
         {OK, kAlreadyConnected, kAlreadyConnected, kAlreadyConnected, kAlreadyConnected, kAlreadyConnected}},
        {"SQLDriverConnect",
         [&](Handles& h)
         {
             return odbc.SQLDriverConnect(h.dbc, nullptr, TableText("DSN=VaravTest;UID=tester;PWD=secret"),
                                          SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
         },
         {OK, kAlreadyConnected, kAlreadyConnected, kAlreadyConnected, kAlreadyConnected, kAlreadyConnected}},
        {"SQLDisconnect",
         [&](Handles& h) { return odbc.SQLDisconnect(h.dbc); },
         {kNotConnected, OK, OK, OK, {SQL_ERROR, "25000"}, OK}},
        {"SQLEndTran commit",
         [&](Handles& h) { return odbc.SQLEndTran(SQL_HANDLE_DBC, h.dbc, SQL_COMMIT); },
         {OK, OK, OK, OK, OK, OK}},
        {"SQLEndTran rollback",
         [&](Handles& h) { return odbc.SQLEndTran(SQL_HANDLE_DBC, h.dbc, SQL_ROLLBACK); },
         {OK, OK, OK, OK, OK, OK}},
        // Refused in every state, also where there is no transaction to end.
        {"SQLEndTran unknown completion",
         [&](Handles& h) { return odbc.SQLEndTran(SQL_HANDLE_DBC, h.dbc, 7); },
         {kBadCompletion, kBadCompletion, kBadCompletion, kBadCompletion, kBadCompletion, kBadCompletion}},
        {"SQLGetConnectAttr current catalog",
         [&](Handles& h)
         {
             SQLCHAR value[64];
             SQLINTEGER length = 0;
             return odbc.SQLGetConnectAttr(h.dbc, SQL_ATTR_CURRENT_CATALOG, value, sizeof(value), &length);
         },
         // Only a connected data source has a current catalog.
         {kNotConnected, kSequence, OK, OK, OK, OK}},
        {"SQLGetFunctions",
         [&](Handles& h)
         {
             // Answers HY010 in C2 as well, where SQLGetInfo and SQLNativeSql give 08003.
             SQLUSMALLINT supported = 0;
             return odbc.SQLGetFunctions(h.dbc, SQL_API_SQLCONNECT, &supported);
         },
         {kSequence, kSequence, OK, OK, OK, OK}},
        {"SQLGetInfo driver ODBC version",
         [&](Handles& h)
         {
             char value[16];
             SQLSMALLINT length = 0;
             return odbc.SQLGetInfo(h.dbc, SQL_DRIVER_ODBC_VER, value, sizeof(value), &length);
         },
         {kNotConnected, kNotConnected, OK, OK, OK, OK}},
        {"SQLNativeSql",
         [&](Handles& h)
         {
             SQLCHAR out[64];
             SQLINTEGER length = 0;
             return odbc.SQLNativeSql(h.dbc, TableText("SELECT 1"), SQL_NTS, out, sizeof(out), &length);
         },
         {kNotConnected, kNotConnected, OK, OK, OK, OK}},
        {"SQLGetConnectAttr autocommit",
         [&](Handles& h)
         {
             // Can be read before connecting, unlike the current catalog, which gives 08003 in C2.
             SQLUINTEGER value = 0;
             return odbc.SQLGetConnectAttr(h.dbc, SQL_ATTR_AUTOCOMMIT, &value, 0, nullptr);
         },
         {OK, kSequence, OK, OK, OK, OK}},
        {"SQLSetConnectAttr translate option",
         [](Handles& h) { return SetAttribute(h, SQL_ATTR_TRANSLATE_OPTION, 1); },
         {kNotConnected, kSequence, kUnknown, kUnknown, kUnknown, kUnknown}},
        {"SQLSetConnectAttr translate library",
         [&](Handles& h) {
             return odbc.SQLSetConnectAttr(h.dbc, SQL_ATTR_TRANSLATE_LIB, TableText("libtranslate.so"),
                                           SQL_NTS);
         },
         {kNotConnected, kSequence, kUnknown, kUnknown, kUnknown, kUnknown}},
        {"SQLSetConnectAttr packet size",
         [](Handles& h) { return SetAttribute(h, SQL_ATTR_PACKET_SIZE, 4096); },
         {OK, kSequence, kNotNow, kNotNow, kNotNow, kNotNow}},
        // A cursor is still reading in the current catalog.
        {"SQLSetConnectAttr current catalog",
         [&](Handles& h)
         { return odbc.SQLSetConnectAttr(h.dbc, SQL_ATTR_CURRENT_CATALOG, TableText("cata"), SQL_NTS); },
         {OK, kSequence, OK, OK, OK, {SQL_ERROR, "24000"}}},
        {"SQLSetConnectAttr isolation",
         [](Handles& h) { return SetAttribute(h, SQL_ATTR_TXN_ISOLATION, SQL_TXN_SERIALIZABLE); },
         {OK, kSequence, OK, OK, kNotNow, kNotNow}},
        {"SQLSetConnectAttr autocommit on",
         [](Handles& h) { return SetAttribute(h, SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_ON); },
         {OK, kSequence, OK, OK, OK, OK}},
    };
    for (const Row& row : kRows)
    {
        for (int state = C2; state < STATE_COUNT; ++state)
        {
            // Names function and state in the message of a failing check, since all cells share
            // the same checks.
            SCOPED_TRACE(std::string(row.call) + " in " + kStateNames[state]);
            Handles handles;
            // A state that could not be reached has already failed the test. Its cell is skipped,
            // because the answer would belong to another state, and the remaining cells still run.
            if (!EnterState(handles, static_cast<ConnectionStateId>(state)))
            {
                LeaveState(handles);
                continue;
            }
            const Outcome& expected = row.outcomes[state];
            EXPECT_EQ(expected.rc, row.run(handles));
            // Read before LeaveState, whose calls on the same connection would replace the
            // records.
            const std::vector<std::string> states = ReadStates(SQL_HANDLE_DBC, handles.dbc);
            // Compares the whole list, so a second record fails the cell just as a missing one
            // does.
            EXPECT_EQ((nullptr == expected.state) ? std::vector<std::string>()
                                                  : std::vector<std::string>{expected.state},
                      states);
            LeaveState(handles);
        }
    }
}

} // namespace
} // namespace VaravDirectLoad
