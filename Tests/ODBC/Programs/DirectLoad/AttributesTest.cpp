// Environment and connection attributes, information values the ODBC layer answers itself,
// and the connection states around transactions.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace VaravDirectLoad
{
namespace
{

// Integer attributes travel in the pointer argument of the ODBC set calls, so Number(7) carries
// the value 7 itself and must not be followed as an address.
SQLPOINTER Number(SQLULEN in_value)
{
    return reinterpret_cast<SQLPOINTER>(in_value);
}

// Expected list for a call that must leave no diagnostic record on its handle.
std::vector<std::string> None()
{
    return std::vector<std::string>();
}

// Turns the state column of a case table into the list ReadStates is compared with: null gives an
// empty list, "HY024" a list of one. Whole lists are compared, so a surplus record fails a test
// just as a missing one does.
std::vector<std::string> One(const char* in_state)
{
    return (nullptr == in_state) ? None() : std::vector<std::string>{in_state};
}

// Connects with a connection string whose keys set the test store's switches.
SQLRETURN ConnectWith(Handles& io_handles, const std::string& in_extra)
{
    // in_extra is appended as it stands and must bring its own separators, as in
    // "TRANSACTIONS=0;READONLY=Y". An empty one leaves a string that ends in a semicolon.
    const std::string text = std::string("DSN=") + kDsn + ";UID=tester;PWD=secret;" + in_extra;
    SQLCHAR out[256];
    SQLSMALLINT length = 0;
    const SQLRETURN rc = Odbc().SQLDriverConnect(io_handles.dbc, nullptr,
                                                 reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())),
                                                 SQL_NTS, out, sizeof(out), &length, SQL_DRIVER_NOPROMPT);
    // The connection is made without Handles::Connect, so the flag is set by hand. SQL_SUCCEEDED
    // also covers SQL_SUCCESS_WITH_INFO, which leaves an open connection too.
    io_handles.connected = SQL_SUCCEEDED(rc);
    return rc;
}

SQLUINTEGER ReadNumber(SQLHDBC in_dbc, SQLINTEGER in_attribute)
{
    // Pointer-sized and zeroed, because an attribute may be written as 32 bits or as a full
    // SQLULEN. If just four bytes arrive, the rest stay 0 and the cast below gives the right
    // number on a little-endian machine.
    SQLULEN value = 0;
    // An ASSERT would not compile in a function that returns a value. After a failed read the
    // caller gets whatever value holds, which is 0 if nothing was written.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetConnectAttr(in_dbc, in_attribute, &value, sizeof(value), nullptr));
    return static_cast<SQLUINTEGER>(value);
}

TEST(EnvironmentAttributesTest, VersionFirstAndRefusedVersionKeepsTheOld)
{
    SQLHENV env = SQL_NULL_HENV;
    // Allocated by hand rather than through Handles, because the first steps need an environment
    // on which no version has been set.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env));
    struct Step
    {
        const char* name;
        bool isSet;
        SQLINTEGER attribute;
        // Used by the sets; the reads leave it at 0.
        SQLULEN value;
        SQLRETURN rc;
        const char* state;
        SQLUINTEGER readBack; // for successful reads
    };
    // The steps share one environment and build on each other, so their order matters. Pooling,
    // for example, is refused with HY010 until version 3.80 has been accepted, and the refused 5
    // after it must leave 3.80 to be read back.
    const Step kSteps[] = {
        {"pooling read before the version", false, SQL_ATTR_CONNECTION_POOLING, 0, SQL_ERROR, "HY010", 0},
        {"pooling set before the version", true, SQL_ATTR_CONNECTION_POOLING, SQL_CP_ONE_PER_DRIVER,
         SQL_ERROR, "HY010", 0},
        {"version read before it is set", false, SQL_ATTR_ODBC_VERSION, 0, SQL_SUCCESS, nullptr,
         SQL_OV_ODBC3},
        {"version 5 before any", true, SQL_ATTR_ODBC_VERSION, 5, SQL_ERROR, "HY024", 0},
        {"still not set", false, SQL_ATTR_CP_MATCH, 0, SQL_ERROR, "HY010", 0},
        {"version 3.80", true, SQL_ATTR_ODBC_VERSION, SQL_OV_ODBC3_80, SQL_SUCCESS, nullptr, 0},
        {"version 5 refused", true, SQL_ATTR_ODBC_VERSION, 5, SQL_ERROR, "HY024", 0},
        {"old version kept", false, SQL_ATTR_ODBC_VERSION, 0, SQL_SUCCESS, nullptr, SQL_OV_ODBC3_80},
        {"match reads 0", false, SQL_ATTR_CP_MATCH, 0, SQL_SUCCESS, nullptr, SQL_CP_STRICT_MATCH},
        {"pooling set", true, SQL_ATTR_CONNECTION_POOLING, SQL_CP_ONE_PER_DRIVER, SQL_SUCCESS, nullptr, 0},
        {"pooling read", false, SQL_ATTR_CONNECTION_POOLING, 0, SQL_SUCCESS, nullptr, SQL_CP_ONE_PER_DRIVER},
        {"output NTS false", true, SQL_ATTR_OUTPUT_NTS, SQL_FALSE, SQL_ERROR, "HYC00", 0},
        {"output NTS true", true, SQL_ATTR_OUTPUT_NTS, SQL_TRUE, SQL_SUCCESS, nullptr, 0},
        {"output NTS read", false, SQL_ATTR_OUTPUT_NTS, 0, SQL_SUCCESS, nullptr, SQL_TRUE},
        // The harness's driver-manager encoding is UTF-16.
        {"driver unicode type", false, 1065, 0, SQL_SUCCESS, nullptr, 1},
        {"driver unicode type is read-only", true, 1065, 3, SQL_ERROR, "HY092", 0},
        {"unknown attribute", true, 9999, 1, SQL_ERROR, "HY092", 0},
    };
    for (const Step& s : kSteps)
    {
        SCOPED_TRACE(s.name);
        // 12345 equals none of the readBack values, so a read that reports success without writing
        // anything is caught.
        SQLUINTEGER value = 12345;
        const SQLRETURN rc = s.isSet ? Odbc().SQLSetEnvAttr(env, s.attribute, Number(s.value), 0)
                                     : Odbc().SQLGetEnvAttr(env, s.attribute, &value, sizeof(value), nullptr);
        EXPECT_EQ(s.rc, rc);
        // Read directly after the call under test, because the next ODBC call on the same handle
        // discards its diagnostics.
        EXPECT_EQ(One(s.state), ReadStates(SQL_HANDLE_ENV, env));
        if (!s.isSet && SQL_SUCCEEDED(rc))
        {
            EXPECT_EQ(s.readBack, value);
        }
    }
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_ENV, env));
}

TEST(ConnectionAttributesTest, DefaultsReadOnlyAndRefusals)
{
    Handles handles;
    // These four defaults are read before Connect, so they have to be answered on a handle that
    // has no data source yet.
    EXPECT_EQ(0u, ReadNumber(handles.dbc, SQL_ATTR_ASYNC_ENABLE));
    EXPECT_EQ(0u, ReadNumber(handles.dbc, SQL_ATTR_METADATA_ID));
    EXPECT_EQ(0u, ReadNumber(handles.dbc, SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE));
    EXPECT_EQ(static_cast<SQLUINTEGER>(SQL_AUTOCOMMIT_ON), ReadNumber(handles.dbc, SQL_ATTR_AUTOCOMMIT));
    SQLINTEGER length = 0;
    SQLUINTEGER value = 0;
    // For an integer attribute the buffer length does not matter: 0 is passed, the read still
    // succeeds, and the reported length is the 4 bytes of a SQLUINTEGER.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetConnectAttr(handles.dbc, SQL_ATTR_METADATA_ID, &value, 0, &length));
    EXPECT_EQ(4, length);
    // The cases below need a live connection; the packet size, for one, is refused with HY011
    // because the connection is already made.
    ASSERT_EQ(SQL_SUCCESS, handles.Connect());

    struct Case
    {
        const char* name;
        SQLINTEGER attribute;
        SQLULEN value;
        SQLRETURN rc;
        const char* state;
    };
    // The table separates three outcomes: HY092 for an attribute that cannot be set, HY024 for a
    // value that does not exist, and 01S02 for a valid value that is replaced by a supported one.
    // The rows share one connection, and the values accepted in the last rows are read back after
    // the loop.
    const Case kCases[] = {
        {"auto IPD is read-only", SQL_ATTR_AUTO_IPD, 0, SQL_ERROR, "HY092"},
        {"connection dead is read-only", SQL_ATTR_CONNECTION_DEAD, 0, SQL_ERROR, "HY092"},
        {"enlist in DTC is no attribute here", SQL_ATTR_ENLIST_IN_DTC, 1, SQL_ERROR, "HY092"},
        {"packet size once connected", SQL_ATTR_PACKET_SIZE, 8192, SQL_ERROR, "HY011"},
        {"cursor type other than forward-only", SQL_ATTR_CURSOR_TYPE, SQL_CURSOR_KEYSET_DRIVEN,
         SQL_SUCCESS_WITH_INFO, "01S02"},
        {"concurrency other than read-only", SQL_ATTR_CONCURRENCY, SQL_CONCUR_LOCK, SQL_SUCCESS_WITH_INFO,
         "01S02"},
        {"no such concurrency", SQL_ATTR_CONCURRENCY, 99, SQL_ERROR, "HY024"},
        {"no such cursor type", SQL_ATTR_CURSOR_TYPE, 99, SQL_ERROR, "HY024"},
        {"auto-commit neither on nor off", SQL_ATTR_AUTOCOMMIT, 7, SQL_ERROR, "HY024"},
        {"concurrency read-only", SQL_ATTR_CONCURRENCY, SQL_CONCUR_READ_ONLY, SQL_SUCCESS, nullptr},
        {"statement default kept", SQL_ATTR_MAX_LENGTH, 100, SQL_SUCCESS, nullptr},
        {"metadata identifiers", SQL_ATTR_METADATA_ID, SQL_TRUE, SQL_SUCCESS, nullptr},
        {"driver-specific attribute", 30000, 7, SQL_SUCCESS, nullptr},
        {"driver-specific read-only attribute", 30001, 7, SQL_ERROR, "HY092"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rc, Odbc().SQLSetConnectAttr(handles.dbc, c.attribute, Number(c.value), 0));
        EXPECT_EQ(One(c.state), ReadStates(SQL_HANDLE_DBC, handles.dbc));
    }
    // Repeated because the later cases have replaced its diagnostics. The message has to name the
    // refused attribute by its number, 1207.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLSetConnectAttr(handles.dbc, SQL_ATTR_ENLIST_IN_DTC, Number(1), 0));
    EXPECT_NE(std::string::npos, ReadDiagnosticText(SQL_HANDLE_DBC, handles.dbc).find("1207"));
    // Nothing was stored for the refused cursor type.
    SQLULEN number = 0;
    EXPECT_EQ(SQL_ERROR, Odbc().SQLGetConnectAttr(handles.dbc, SQL_ATTR_CURSOR_TYPE, &number, 0, nullptr));
    EXPECT_EQ(One("HY092"), ReadStates(SQL_HANDLE_DBC, handles.dbc));
    // The three values accepted in the table are still in place, so the refused calls around them
    // changed nothing: 30000 still reads 7 after 30001 was turned down.
    EXPECT_EQ(100u, ReadNumber(handles.dbc, SQL_ATTR_MAX_LENGTH));
    EXPECT_EQ(1u, ReadNumber(handles.dbc, SQL_ATTR_METADATA_ID));
    EXPECT_EQ(7u, ReadNumber(handles.dbc, 30000));
    EXPECT_EQ(static_cast<SQLUINTEGER>(SQL_CD_FALSE), ReadNumber(handles.dbc, SQL_ATTR_CONNECTION_DEAD));
}

// Asynchronous connection functions are an ODBC 3.80 attribute.
TEST(ConnectionAttributesTest, AsynchronousConnectionFunctionsNeedOdbc380)
{
    struct Case
    {
        SQLINTEGER version;
        SQLRETURN rc;
        const char* state;
    };
    // Both rows set the same value, off, so the ODBC version alone decides between refusal and
    // success.
    const Case kCases[] = {
        {SQL_OV_ODBC3, SQL_ERROR, "HY092"},
        {SQL_OV_ODBC3_80, SQL_SUCCESS, nullptr},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.version);
        // Each version needs its own environment, since the version can no longer be changed once
        // a connection handle exists on it.
        Handles handles(c.version);
        EXPECT_EQ(c.rc, Odbc().SQLSetConnectAttr(handles.dbc, SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE,
                                                 Number(SQL_ASYNC_DBC_ENABLE_OFF), 0));
        EXPECT_EQ(One(c.state), ReadStates(SQL_HANDLE_DBC, handles.dbc));
    }
}

TEST(ConnectionAttributesTest, CatalogTextIsCutWithTheFullLength)
{
    Handles handles;
    ASSERT_EQ(SQL_SUCCESS, handles.Connect());
    SQLCHAR catalog[] = "catalogue";
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLSetConnectAttr(handles.dbc, SQL_ATTR_CURRENT_CATALOG, catalog, SQL_NTS));
    // Five bytes hold four characters and the terminator, so the nine characters of "catalogue"
    // come back as "cata". The length still reports 9, from which an application can size a second
    // read, and 01004 marks the cut.
    char out[5] = {0};
    SQLINTEGER length = 0;
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO,
              Odbc().SQLGetConnectAttr(handles.dbc, SQL_ATTR_CURRENT_CATALOG, out, sizeof(out), &length));
    EXPECT_STREQ("cata", out);
    EXPECT_EQ(9, length);
    EXPECT_EQ(One("01004"), ReadStates(SQL_HANDLE_DBC, handles.dbc));
}

// Once a connection exists every environment attribute is settled; freeing the last
// connection opens them again.
TEST(EnvironmentAttributesTest, SettledWhileConnectionsExist)
{
    // Handles brings a connection handle that is allocated but not connected. That is already
    // enough to settle the environment.
    Handles handles;
    struct Case
    {
        const char* name;
        SQLINTEGER attribute;
        SQLULEN value;
    };
    // All three values are valid ones. The second loop sets them again and succeeds, which shows
    // that the refusals in the first loop come from the connection handle and not from the values.
    const Case kCases[] = {
        {"ODBC version", SQL_ATTR_ODBC_VERSION, SQL_OV_ODBC3},
        {"null-terminated output", SQL_ATTR_OUTPUT_NTS, SQL_TRUE},
        {"pooling match", SQL_ATTR_CP_MATCH, SQL_CP_STRICT_MATCH},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SQL_ERROR, Odbc().SQLSetEnvAttr(handles.env, c.attribute, Number(c.value), 0));
        EXPECT_EQ(One("HY010"), ReadStates(SQL_HANDLE_ENV, handles.env));
    }
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_DBC, handles.dbc));
    // Cleared so that handles no longer holds a handle that has been freed.
    handles.dbc = SQL_NULL_HDBC;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.name) + " without connections");
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLSetEnvAttr(handles.env, c.attribute, Number(c.value), 0));
    }
}

TEST(ConnectionAttributesTest, ManualCommitNeedsTransactions)
{
    struct Case
    {
        const char* keys;
        SQLRETURN rc;
        const char* state;
        // What auto-commit must read afterwards, whether or not the request to turn it off was
        // honoured.
        SQLUINTEGER autocommit;
    };
    const Case kCases[] = {
        {"", SQL_SUCCESS, nullptr, SQL_AUTOCOMMIT_OFF},
        // Without transactions auto-commit stays on, and the application is told so.
        {"TRANSACTIONS=0", SQL_SUCCESS_WITH_INFO, "01S02", SQL_AUTOCOMMIT_ON},
        {"TRANSACTIONS=0;READONLY=Y", SQL_SUCCESS_WITH_INFO, "01S02", SQL_AUTOCOMMIT_ON},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.keys);
        // The switches are part of the connection string, so each case needs a connection of its
        // own.
        Handles handles;
        ASSERT_EQ(SQL_SUCCESS, ConnectWith(handles, c.keys));
        EXPECT_EQ(c.rc,
                  Odbc().SQLSetConnectAttr(handles.dbc, SQL_ATTR_AUTOCOMMIT, Number(SQL_AUTOCOMMIT_OFF), 0));
        EXPECT_EQ(One(c.state), ReadStates(SQL_HANDLE_DBC, handles.dbc));
        EXPECT_EQ(c.autocommit, ReadNumber(handles.dbc, SQL_ATTR_AUTOCOMMIT));
        // Statements run, and ending a transaction succeeds with nothing to do.
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &stmt));
        EXPECT_EQ(SQL_SUCCESS, ExecText(stmt, "COUNT 1"));
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLEndTran(SQL_HANDLE_DBC, handles.dbc, SQL_COMMIT));
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLEndTran(SQL_HANDLE_DBC, handles.dbc, SQL_ROLLBACK));
        // The list is empty even in the cases that began with 01S02: the warning belongs to the
        // attribute call and is not carried over to later calls.
        EXPECT_EQ(None(), ReadStates(SQL_HANDLE_DBC, handles.dbc));
        // This statement is a local handle that handles does not know of, so it is freed here,
        // before the connection goes.
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, stmt));
    }
}

TEST(InfoFixedTest, ValuesTheOdbcLayerAnswers)
{
    Handles handles;
    ASSERT_EQ(SQL_SUCCESS, handles.Connect());
    SQLUINTEGER number = 0;
    EXPECT_EQ(SQL_SUCCESS,
              Odbc().SQLGetInfo(handles.dbc, SQL_GETDATA_EXTENSIONS, &number, sizeof(number), nullptr));
    // The test store keeps SQLGetData to the columns after the bound ones, in order, on a
    // rowset of one row: no extension.
    EXPECT_EQ(0u, number);
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetInfo(handles.dbc, SQL_LOCK_TYPES, &number, sizeof(number), nullptr));
    // Exact equality, not a bit test: the mask may hold the unlock bit and nothing else, so
    // neither exclusive locks nor unchanged locks are claimed.
    EXPECT_EQ(static_cast<SQLUINTEGER>(SQL_LCK_UNLOCK), number);
    char text[8] = {0};
    SQLSMALLINT length = 0;
    EXPECT_EQ(SQL_SUCCESS,
              Odbc().SQLGetInfo(handles.dbc, SQL_NEED_LONG_DATA_LEN, text, sizeof(text), &length));
    EXPECT_STREQ("N", text);
    // Without a driver manager in between, these types reach the driver itself, which must refuse
    // them with HY096 instead of inventing an answer.
    const SQLUSMALLINT kManagerOnly[] = {SQL_ODBC_VER, SQL_DM_VER, 10024, SQL_DRIVER_HDBC};
    for (SQLUSMALLINT type : kManagerOnly)
    {
        SCOPED_TRACE(type);
        EXPECT_EQ(SQL_ERROR, Odbc().SQLGetInfo(handles.dbc, type, text, sizeof(text), &length));
        EXPECT_EQ(One("HY096"), ReadStates(SQL_HANDLE_DBC, handles.dbc));
        // The message has to contain the refused type in decimal, so that the reader can tell
        // which request failed.
        EXPECT_NE(std::string::npos,
                  ReadDiagnosticText(SQL_HANDLE_DBC, handles.dbc).find(std::to_string(type)));
    }
}

TEST(FunctionsBeforeConnectTest, IsASequenceError)
{
    Handles handles;
    SQLUSMALLINT supported = 0;
    // Asked on a handle that is allocated but not connected, so there is no data source yet whose
    // functions could be reported.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLGetFunctions(handles.dbc, SQL_API_SQLFETCH, &supported));
    EXPECT_EQ(One("HY010"), ReadStates(SQL_HANDLE_DBC, handles.dbc));
}

// A statement run under manual commit opens a transaction: disconnecting is refused until it
// ends; commits and rollbacks reach the data store only when one is open.
TEST(ConnectionStatesTest, TransactionsAndDisconnect)
{
    Handles handles;
    ASSERT_EQ(SQL_SUCCESS, handles.Connect());
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLEndTran(SQL_HANDLE_DBC, handles.dbc, SQL_COMMIT));
    // The test store reports through 30001 how many commits reached it, and through 30002 how many
    // rollbacks. The commit above ran with nothing open, so it succeeded without being counted.
    EXPECT_EQ(0u, ReadNumber(handles.dbc, 30001));

    ASSERT_EQ(SQL_SUCCESS,
              Odbc().SQLSetConnectAttr(handles.dbc, SQL_ATTR_AUTOCOMMIT, Number(SQL_AUTOCOMMIT_OFF), 0));
    // Manual commit has to be on first; under auto-commit no transaction would stay open, and the
    // refusals below would not occur.
    OpenTransaction(handles.dbc);
    EXPECT_EQ(SQL_ERROR, Odbc().SQLDisconnect(handles.dbc));
    EXPECT_EQ(One("25000"), ReadStates(SQL_HANDLE_DBC, handles.dbc));
    // The isolation level cannot change under an open transaction, hence HY011. The transaction
    // survives this refusal too, as the commit that follows is counted.
    EXPECT_EQ(SQL_ERROR,
              Odbc().SQLSetConnectAttr(handles.dbc, SQL_ATTR_TXN_ISOLATION, Number(SQL_TXN_SERIALIZABLE), 0));
    EXPECT_EQ(One("HY011"), ReadStates(SQL_HANDLE_DBC, handles.dbc));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLEndTran(SQL_HANDLE_DBC, handles.dbc, SQL_COMMIT));
    EXPECT_EQ(1u, ReadNumber(handles.dbc, 30001));
    // The commit has already ended the transaction, so this rollback succeeds with nothing to do
    // and 30002 stays at 0.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLEndTran(SQL_HANDLE_DBC, handles.dbc, SQL_ROLLBACK));
    EXPECT_EQ(0u, ReadNumber(handles.dbc, 30002));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLDisconnect(handles.dbc));
    // The connection was closed directly and not through handles, so its flag has to follow by
    // hand.
    handles.connected = false;
}

TEST(ConnectionStatesTest, FailingCommitIsPostedAndKeepsTheTransaction)
{
    Handles handles;
    // The value of the key is an SQLSTATE followed by a message text: each commit on this
    // connection fails with 40001.
    ASSERT_EQ(SQL_SUCCESS, ConnectWith(handles, "FAIL.COMMIT=40001 The commit lost a race"));
    ASSERT_EQ(SQL_SUCCESS,
              Odbc().SQLSetConnectAttr(handles.dbc, SQL_ATTR_AUTOCOMMIT, Number(SQL_AUTOCOMMIT_OFF), 0));
    OpenTransaction(handles.dbc);
    EXPECT_EQ(SQL_ERROR, Odbc().SQLEndTran(SQL_HANDLE_DBC, handles.dbc, SQL_COMMIT));
    EXPECT_EQ(One("40001"), ReadStates(SQL_HANDLE_DBC, handles.dbc));
    // The first failure left the transaction open, so a commit on the environment reaches it and
    // fails in the same way. This time the record is posted on the environment, the handle the
    // call was made on.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLEndTran(SQL_HANDLE_ENV, handles.env, SQL_COMMIT));
    EXPECT_EQ(One("40001"), ReadStates(SQL_HANDLE_ENV, handles.env));
    EXPECT_EQ(SQL_ERROR, Odbc().SQLDisconnect(handles.dbc));
    // FAIL.COMMIT concerns commits alone. The rollback gets through, is counted once, and ends the
    // transaction that made the disconnect fail above.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLEndTran(SQL_HANDLE_DBC, handles.dbc, SQL_ROLLBACK));
    EXPECT_EQ(1u, ReadNumber(handles.dbc, 30002));
}

TEST(ConnectionStatesTest, EnvironmentCommitsEveryConnection)
{
    Handles handles;
    ASSERT_EQ(SQL_SUCCESS, handles.Connect());
    SQLHDBC second = SQL_NULL_HDBC;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_DBC, handles.env, &second));
    Handles other;
    other.env = handles.env;
    // Environments without connections have no transaction to end.
    SQLHENV empty = SQL_NULL_HENV;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &empty));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetEnvAttr(empty, SQL_ATTR_ODBC_VERSION, Number(SQL_OV_ODBC3), 0));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLEndTran(SQL_HANDLE_ENV, empty, SQL_COMMIT));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_ENV, empty));

    SQLCHAR text[] = "DSN=VaravOther;UID=tester;PWD=secret";
    // The completed connection string is not wanted here, so the output buffer and its length are
    // null.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLDriverConnect(second, nullptr, text, SQL_NTS, nullptr, 0, nullptr,
                                                   SQL_DRIVER_NOPROMPT));
    for (SQLHDBC dbc : {handles.dbc, second})
    {
        ASSERT_EQ(SQL_SUCCESS,
                  Odbc().SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, Number(SQL_AUTOCOMMIT_OFF), 0));
        // Both connections now hold a transaction of their own, so the single commit on the
        // environment has two to end.
        OpenTransaction(dbc);
    }
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLEndTran(SQL_HANDLE_ENV, handles.env, SQL_COMMIT));
    for (SQLHDBC dbc : {handles.dbc, second})
    {
        // Exactly 1 on each connection: neither was passed over and neither was committed twice.
        EXPECT_EQ(1u, ReadNumber(dbc, 30001));
    }
    // This succeeds because the commit ended the transaction; an open one would be refused with
    // 25000.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLDisconnect(second));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_DBC, second));
    other.env = SQL_NULL_HENV;
    other.dbc = SQL_NULL_HDBC;
}

// A commit that waits in the data store ends when another thread cancels it; the transaction
// stays open, so the application can end it again.
TEST(ConnectionStatesTest, CancelHandleEndsASlowCommit)
{
    // A second connection watches the store, because the connection under test is busy inside its
    // commit.
    Handles reader;
    reader.ConnectAndAllocate();
    Handles handles;
    // A commit the cancel missed would wait a minute and succeed.
    ASSERT_EQ(SQL_SUCCESS, ConnectWith(handles, "WAIT.COMMIT=60000"));
    ASSERT_EQ(SQL_SUCCESS,
              Odbc().SQLSetConnectAttr(handles.dbc, SQL_ATTR_AUTOCOMMIT, Number(SQL_AUTOCOMMIT_OFF), 0));
    OpenTransaction(handles.dbc);
    // Taken before the thread starts. A count taken later could already include the commit's own
    // wait, and the rise awaited below would then not come.
    const SQLLEN waitsBefore = WaitsBegun(reader.stmt);
    // Starts as success, so the expected error can come from the call alone. It is read after the
    // join, which is why it need not be atomic.
    SQLRETURN commitResult = SQL_SUCCESS;
    std::thread committer([&] { commitResult = Odbc().SQLEndTran(SQL_HANDLE_DBC, handles.dbc, SQL_COMMIT); });
    // The cancel has to find the commit already waiting. Sent too early it would have nothing to
    // end, and the commit would run for its full 60000 milliseconds.
    AwaitWaitBeyond(reader.stmt, waitsBefore);
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCancelHandle(SQL_HANDLE_DBC, handles.dbc));
    committer.join();
    EXPECT_EQ(SQL_ERROR, commitResult);
    EXPECT_EQ(One("HY008"), ReadStates(SQL_HANDLE_DBC, handles.dbc));
    // A cancelled commit does not count as one. The rollback below then ends the transaction,
    // which is still open.
    EXPECT_EQ(0u, ReadNumber(handles.dbc, 30001));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLEndTran(SQL_HANDLE_DBC, handles.dbc, SQL_ROLLBACK));
}

// Cancelling from one thread while another ends transactions never deadlocks.
TEST(ConnectionStatesTest, CancelAgainstEndOfTransactionOnTwoThreads)
{
    Handles handles;
    ASSERT_EQ(SQL_SUCCESS, handles.Connect());
    std::atomic<bool> isStopped(false);
    std::atomic<int> rounds(0);
    std::thread ender(
        [&]
        {
            while (!isStopped.load())
            {
                // Each round switches to manual commit, ends the transaction and switches back, so
                // a cancel can meet any of the three calls. Their return codes are not looked at;
                // what matters is that both threads get through.
                Odbc().SQLSetConnectAttr(handles.dbc, SQL_ATTR_AUTOCOMMIT, Number(SQL_AUTOCOMMIT_OFF), 0);
                Odbc().SQLEndTran(SQL_HANDLE_DBC, handles.dbc, SQL_COMMIT);
                Odbc().SQLSetConnectAttr(handles.dbc, SQL_ATTR_AUTOCOMMIT, Number(SQL_AUTOCOMMIT_ON), 0);
                ++rounds;
            }
        });
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(300))
    {
        // Has to succeed at whatever moment it arrives, also when the other thread is between two
        // calls and there is nothing to cancel.
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCancelHandle(SQL_HANDLE_DBC, handles.dbc));
    }
    // Set before the join, as the other thread leaves its loop on this flag alone. A deadlock
    // would show as a test that hangs, not as a failed expectation.
    isStopped = true;
    ender.join();
    // At least one full round was completed, so the cancels did run against a working thread.
    EXPECT_LT(0, rounds.load());
    // The loop takes about 300 milliseconds, and the last round has to end soon after. The limit
    // catches long stalls that resolve themselves in the end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

} // namespace
} // namespace VaravDirectLoad
