// Handle allocation and freeing, and what every entry point answers for a handle that is
// unknown, freed or of another kind: SQL_INVALID_HANDLE, nothing written, nothing posted.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace VaravDirectLoad
{
namespace
{

// A value never handed out as a handle, written into outputs to see that they stay untouched.
const SQLHANDLE kSentinel = reinterpret_cast<SQLHANDLE>(static_cast<intptr_t>(0x5A5A5A));
// A second value, distinct from kSentinel, for use as an input: a call that copied its input into
// the output would still change the sentinel there. It fits a positive 32-bit int, so widening it
// to intptr_t adds no sign bits.
const SQLHANDLE kUnknown = reinterpret_cast<SQLHANDLE>(static_cast<intptr_t>(0x7FFF0001));

// The ODBC functions take input text as non-const SQLCHAR*, hence the const_cast. The result may
// point at a string literal, so pass it only where the text is read, not as an output buffer.
SQLCHAR* Text(const char* in_text)
{
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_text));
}

// Which handle of a connected set a case passes.
enum class Input
{
    // The tables name handles by these values and Pick turns them into real ones when a case runs,
    // so a table can be written before the set is connected.
    Null,
    Env,
    Dbc,
    Stmt,
    Desc,
    Unknown,
    // Unlike Unknown, a value that was a live handle of the right kind until it was freed.
    FreedEnv,
};

// A connected set of handles and a freed environment, for the cases that pass each kind around.
struct ConnectedSet : Handles
{
    // The extra environment is made and freed after the connected set, so no handle of the set can
    // take over its value. Freed values are handed out again, so a test that passes FreedEnv must
    // not allocate anything successfully before that.
    ConnectedSet()
    {
        ConnectAndAllocate();
        Odbc().SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &freedEnv);
        // The handle goes in by value, so freedEnv keeps the dead value for Pick to return.
        Odbc().SQLFreeHandle(SQL_HANDLE_ENV, freedEnv);
    }

    SQLHANDLE Pick(Input in_input) const
    {
        switch (in_input)
        {
        case Input::Null: return SQL_NULL_HANDLE;
        case Input::Env: return env;
        case Input::Dbc: return dbc;
        case Input::Stmt: return stmt;
        case Input::Desc: return desc;
        case Input::Unknown: return kUnknown;
        case Input::FreedEnv: return freedEnv;
        }
        // Reached only for a value outside the enumeration. The switch has no default, so a
        // compiler that warns about unhandled enumerators can point at a new one.
        return SQL_NULL_HANDLE;
    }

    SQLHANDLE freedEnv = SQL_NULL_HANDLE;
};

TEST(HandlesTest, EachKindAllocatesAndFreesOnce)
{
    struct Case
    {
        SQLSMALLINT type;
        Input parent;
    };
    // Each kind with the parent it needs: none for an environment, the environment for a
    // connection, the connection for statements and descriptors.
    const Case kCases[] = {
        {SQL_HANDLE_ENV, Input::Null},
        {SQL_HANDLE_DBC, Input::Env},
        {SQL_HANDLE_STMT, Input::Dbc},
        {SQL_HANDLE_DESC, Input::Dbc},
    };
    ConnectedSet handles;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.type);
        SQLHANDLE handle = SQL_NULL_HANDLE;
        // ASSERT rather than EXPECT, because the two frees below mean nothing without a handle.
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(c.type, handles.Pick(c.parent), &handle));
        EXPECT_NE(nullptr, handle);
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(c.type, handle));
        // Nothing is allocated between the two frees, so the value cannot have been given to a new
        // handle and the second free must find it dead.
        EXPECT_EQ(SQL_INVALID_HANDLE, Odbc().SQLFreeHandle(c.type, handle));
    }
}

TEST(HandlesTest, WrongInputHandleLeavesTheOutputUntouched)
{
    struct Case
    {
        SQLSMALLINT type;
        Input input;
    };
    // The four right pairs are left out: ENV with Null, DBC with Env, and STMT and DESC with Dbc.
    // Those calls would succeed and write the output.
    const Case kCases[] = {
        {SQL_HANDLE_ENV, Input::Env},      {SQL_HANDLE_ENV, Input::Unknown},
        {SQL_HANDLE_DBC, Input::Null},     {SQL_HANDLE_DBC, Input::Dbc},
        {SQL_HANDLE_DBC, Input::Stmt},     {SQL_HANDLE_DBC, Input::Unknown},
        {SQL_HANDLE_DBC, Input::FreedEnv}, {SQL_HANDLE_STMT, Input::Null},
        {SQL_HANDLE_STMT, Input::Env},     {SQL_HANDLE_STMT, Input::Stmt},
        {SQL_HANDLE_STMT, Input::Desc},    {SQL_HANDLE_STMT, Input::Unknown},
        {SQL_HANDLE_DESC, Input::Env},     {SQL_HANDLE_DESC, Input::Desc},
        {SQL_HANDLE_DESC, Input::Unknown},
    };
    ConnectedSet handles;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " input " << static_cast<int>(c.input));
        // Set afresh for each case, so a write made by one case is not reported again by the next.
        SQLHANDLE output = kSentinel;
        EXPECT_EQ(SQL_INVALID_HANDLE, Odbc().SQLAllocHandle(c.type, handles.Pick(c.input), &output));
        EXPECT_EQ(kSentinel, output);
    }
    // Nothing was posted on the valid handles that were passed as the wrong kind.
    EXPECT_TRUE(ReadStates(SQL_HANDLE_ENV, handles.env).empty());
    EXPECT_TRUE(ReadStates(SQL_HANDLE_DBC, handles.dbc).empty());
    EXPECT_TRUE(ReadStates(SQL_HANDLE_STMT, handles.stmt).empty());
}

TEST(HandlesTest, HandleTypeOutsideTheFourKindsIsAnError)
{
    // 0 and 5 lie right beside the four kinds, which sql.h numbers 1 to 4; -1 and 100 lie further
    // out.
    const SQLSMALLINT kTypes[] = {0, 5, -1, 100};
    ConnectedSet handles;
    for (const SQLSMALLINT type : kTypes)
    {
        SCOPED_TRACE(type);
        SQLHANDLE output = kSentinel;
        // The connection passed is live, so the type is the only thing wrong. That is why the
        // answer is SQL_ERROR and not SQL_INVALID_HANDLE.
        EXPECT_EQ(SQL_ERROR, Odbc().SQLAllocHandle(type, handles.dbc, &output));
        EXPECT_EQ(kSentinel, output);
        EXPECT_EQ(SQL_ERROR, Odbc().SQLFreeHandle(type, handles.stmt));
    }
    // The statement is still there.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeStmt(handles.stmt, SQL_CLOSE));
}

// A statement function given something that is not a live statement.
struct StatementCall
{
    const char* name;
    // Returns the driver's return code, or 99 when the call wrote to an output that should have
    // stayed untouched.
    std::function<SQLRETURN(SQLHSTMT)> call;
};

std::vector<StatementCall> StatementCalls()
{
    return {
        {"SQLExecDirect", [](SQLHSTMT h) { return Odbc().SQLExecDirect(h, Text("SELECT 1"), SQL_NTS); }},
        {"SQLExecDirectW",
         [](SQLHSTMT h) {
             // Spelled out unit by unit because an L"" literal is made of wchar_t, which can be
             // wider than SQLWCHAR. The closing 0 is what SQL_NTS relies on to find the end.
             SQLWCHAR sql[] = {'S', 'E', 'L', 'E', 'C', 'T', ' ', '1', 0};
             return Odbc().SQLExecDirectW(h, sql, SQL_NTS);
         }},
        {"SQLCloseCursor", [](SQLHSTMT h) { return Odbc().SQLCloseCursor(h); }},
        {"SQLFreeStmt(SQL_CLOSE)", [](SQLHSTMT h) { return Odbc().SQLFreeStmt(h, SQL_CLOSE); }},
        {"SQLFreeStmt(SQL_DROP)", [](SQLHSTMT h) { return Odbc().SQLFreeStmt(h, SQL_DROP); }},
        {"SQLCancel", [](SQLHSTMT h) { return Odbc().SQLCancel(h); }},
        {"SQLPrepare", [](SQLHSTMT h) { return Odbc().SQLPrepare(h, Text("SELECT 1"), SQL_NTS); }},
        {"SQLExecute", [](SQLHSTMT h) { return Odbc().SQLExecute(h); }},
        {"SQLFetch", [](SQLHSTMT h) { return Odbc().SQLFetch(h); }},
        {"SQLNumResultCols",
         [](SQLHSTMT h) {
             SQLSMALLINT count = 77;
             const SQLRETURN rc = Odbc().SQLNumResultCols(h, &count);
             // Folds the output check into the return code. If a driver set count to 0 and still
             // returned SQL_INVALID_HANDLE, this gives 99 and the caller's comparison fails.
             return (77 == count) ? rc : SQLRETURN(99);
         }},
        {"SQLRowCount",
         [](SQLHSTMT h) {
             SQLLEN count = 77;
             const SQLRETURN rc = Odbc().SQLRowCount(h, &count);
             return (77 == count) ? rc : SQLRETURN(99);
         }},
        {"SQLGetStmtAttr",
         [](SQLHSTMT h) {
             SQLULEN value = 77;
             // The same 77 and 99 scheme, here with an attribute whose value is an SQLULEN.
             const SQLRETURN rc = Odbc().SQLGetStmtAttr(h, SQL_ATTR_QUERY_TIMEOUT, &value, 0, nullptr);
             return (77 == value) ? rc : SQLRETURN(99);
         }},
        {"SQLTables",
         [](SQLHSTMT h) { return Odbc().SQLTables(h, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0); }},
    };
}

TEST(HandlesTest, StatementFunctionsRefuseAFreedStatement)
{
    ConnectedSet handles;
    SQLHSTMT freed = SQL_NULL_HSTMT;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &freed));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, freed));
    for (const StatementCall& call : StatementCalls())
    {
        SCOPED_TRACE(call.name);
        // No call in the list should allocate a handle, so the freed value stays dead through the
        // loop and the order of the calls does not matter.
        EXPECT_EQ(SQL_INVALID_HANDLE, call.call(freed));
    }
    EXPECT_EQ(SQL_INVALID_HANDLE, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, freed));
}

TEST(HandlesTest, StatementFunctionsRefuseOtherKinds)
{
    ConnectedSet handles;
    // Stmt is left out because the calls would work on it, and the SQL_DROP entry would free it.
    const Input kInputs[] = {Input::Env, Input::Dbc, Input::Desc, Input::Null, Input::Unknown};
    for (const Input input : kInputs)
    {
        for (const StatementCall& call : StatementCalls())
        {
            SCOPED_TRACE(testing::Message() << call.name << " input " << static_cast<int>(input));
            EXPECT_EQ(SQL_INVALID_HANDLE, call.call(handles.Pick(input)));
        }
    }
    // Nothing was posted on the handles that were passed, and they still work.
    EXPECT_TRUE(ReadStates(SQL_HANDLE_ENV, handles.env).empty());
    EXPECT_TRUE(ReadStates(SQL_HANDLE_DBC, handles.dbc).empty());
    EXPECT_TRUE(ReadStates(SQL_HANDLE_DESC, handles.desc).empty());
    // Freeing the descriptor with success shows that it outlived every call above, the SQL_DROP
    // one included.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_DESC, handles.desc));
    // Cleared so that the set does not go on holding a freed handle.
    handles.desc = SQL_NULL_HDESC;
}

TEST(HandlesTest, OtherKindsRefuseStatementAndFreedHandles)
{
    struct Case
    {
        const char* name;
        Input input;
        std::function<SQLRETURN(SQLHANDLE)> call;
    };
    // Each case passes valid arguments apart from the handle, so a refusal can only come from the
    // handle. The outputs just give the calls somewhere to write; the return code is what is
    // compared.
    const Case kCases[] = {
        {"SQLGetEnvAttr", Input::Dbc,
         [](SQLHANDLE h) {
             SQLINTEGER value = 0;
             return Odbc().SQLGetEnvAttr(h, SQL_ATTR_ODBC_VERSION, &value, 0, nullptr);
         }},
        {"SQLGetEnvAttr", Input::FreedEnv,
         [](SQLHANDLE h) {
             SQLINTEGER value = 0;
             return Odbc().SQLGetEnvAttr(h, SQL_ATTR_ODBC_VERSION, &value, 0, nullptr);
         }},
        {"SQLSetEnvAttr", Input::Null,
         [](SQLHANDLE h) {
             // This attribute is an integer, which ODBC takes in the pointer argument itself and
             // not through an address.
             return Odbc().SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION,
                                         reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
         }},
        {"SQLGetInfo", Input::Stmt,
         [](SQLHANDLE h) {
             SQLUSMALLINT value = 0;
             return Odbc().SQLGetInfo(h, SQL_ACTIVE_ENVIRONMENTS, &value, sizeof(value), nullptr);
         }},
        {"SQLGetInfo", Input::Env,
         [](SQLHANDLE h) {
             SQLUSMALLINT value = 0;
             return Odbc().SQLGetInfo(h, SQL_ACTIVE_ENVIRONMENTS, &value, sizeof(value), nullptr);
         }},
        {"SQLGetFunctions", Input::Stmt,
         [](SQLHANDLE h) {
             SQLUSMALLINT value = 0;
             return Odbc().SQLGetFunctions(h, SQL_API_SQLCONNECT, &value);
         }},
        {"SQLConnect", Input::Env,
         [](SQLHANDLE h) {
             return Odbc().SQLConnect(h, Text(kDsn), SQL_NTS, Text(kUser), SQL_NTS, Text(kPassword), SQL_NTS);
         }},
        {"SQLDisconnect", Input::Stmt, [](SQLHANDLE h) { return Odbc().SQLDisconnect(h); }},
        {"SQLGetDescField", Input::Stmt,
         [](SQLHANDLE h) {
             SQLSMALLINT count = 0;
             return Odbc().SQLGetDescField(h, 0, SQL_DESC_COUNT, &count, 0, nullptr);
         }},
        {"SQLFreeHandle(DBC)", Input::Env,
         [](SQLHANDLE h) { return Odbc().SQLFreeHandle(SQL_HANDLE_DBC, h); }},
        {"SQLFreeHandle(DESC)", Input::Stmt,
         [](SQLHANDLE h) { return Odbc().SQLFreeHandle(SQL_HANDLE_DESC, h); }},
        {"SQLFreeHandle(ENV)", Input::Dbc,
         [](SQLHANDLE h) { return Odbc().SQLFreeHandle(SQL_HANDLE_ENV, h); }},
    };
    ConnectedSet handles;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SQL_INVALID_HANDLE, c.call(handles.Pick(c.input)));
    }
    EXPECT_TRUE(ReadStates(SQL_HANDLE_DBC, handles.dbc).empty());
    EXPECT_TRUE(ReadStates(SQL_HANDLE_STMT, handles.stmt).empty());
}

TEST(HandlesTest, ParentsWithLiveChildrenAreNotFreed)
{
    Handles handles;
    ASSERT_EQ(SQL_SUCCESS, handles.Connect());
    // A connected connection, and an environment that still has a connection.
    EXPECT_EQ(SQL_ERROR, Odbc().SQLFreeHandle(SQL_HANDLE_DBC, handles.dbc));
    // HY010 is the function sequence error, and exactly one record is expected. The states are
    // read straight after the failed call, since a later call on the same handle would replace its
    // diagnostics.
    EXPECT_EQ(std::vector<std::string>{"HY010"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
    EXPECT_EQ(SQL_ERROR, Odbc().SQLFreeHandle(SQL_HANDLE_ENV, handles.env));
    EXPECT_EQ(std::vector<std::string>{"HY010"}, ReadStates(SQL_HANDLE_ENV, handles.env));
    // Both still work.
    SQLUSMALLINT active = 77;
    EXPECT_EQ(SQL_SUCCESS,
              Odbc().SQLGetInfo(handles.dbc, SQL_ACTIVE_ENVIRONMENTS, &active, sizeof(active), nullptr));
    // Teardown has to go from child to parent: disconnect, free the connection, then free the
    // environment. Any other order gives the errors checked above.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLDisconnect(handles.dbc));
    // The fields are brought up to date by hand after each direct call, so that handles matches
    // what is still open.
    handles.connected = false;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_DBC, handles.dbc));
    handles.dbc = SQL_NULL_HDBC;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_ENV, handles.env));
    handles.env = SQL_NULL_HENV;
}

TEST(HandlesTest, DropThroughFreeStmtFreesTheStatement)
{
    ConnectedSet handles;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &stmt));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeStmt(stmt, SQL_DROP));
    // A statement dropped through SQLFreeStmt must be dead to both ways of freeing, so each is
    // tried once.
    EXPECT_EQ(SQL_INVALID_HANDLE, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, stmt));
    EXPECT_EQ(SQL_INVALID_HANDLE, Odbc().SQLFreeStmt(stmt, SQL_DROP));
}

TEST(HandlesTest, UnknownHandleOfEveryKindInTheDiagnosticFunctions)
{
    const SQLSMALLINT kTypes[] = {SQL_HANDLE_ENV, SQL_HANDLE_DBC, SQL_HANDLE_STMT, SQL_HANDLE_DESC};
    for (const SQLSMALLINT type : kTypes)
    {
        SCOPED_TRACE(type);
        // Five characters and a terminator, the size of an SQLSTATE, so any state written would
        // replace the x's.
        SQLCHAR state[6] = "xxxxx";
        SQLINTEGER native = 77;
        EXPECT_EQ(SQL_INVALID_HANDLE,
                  Odbc().SQLGetDiagRec(type, kUnknown, 1, state, &native, nullptr, 0, nullptr));
        // SQL_DIAG_NUMBER is a header field, hence record 0. Both calls are given native, so the
        // one check for 77 below covers them both.
        EXPECT_EQ(SQL_INVALID_HANDLE,
                  Odbc().SQLGetDiagField(type, kUnknown, 0, SQL_DIAG_NUMBER, &native, 0, nullptr));
        EXPECT_EQ(std::string("xxxxx"), reinterpret_cast<char*>(state));
        EXPECT_EQ(77, native);
    }
}

// Values come from one generator that starts at 1 and hands out the oldest freed value first.
// Runs in a process of its own, where no handle was made before.
TEST(HandleValues, FromOneAndOldestFreedReusedFirst)
{
    // Handles are compared as plain integers, so the expectations can name exact values.
    auto value = [](SQLHANDLE in_handle) { return reinterpret_cast<intptr_t>(in_handle); };
    SQLHENV env = SQL_NULL_HENV;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env));
    EXPECT_EQ(1, value(env));
    // The ODBC version must be set on an environment before connections can be allocated from it.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION,
                                                reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
    SQLHDBC dbc[4] = {};
    for (SQLHDBC& handle : dbc)
    {
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_DBC, env, &handle));
    }
    // The environment took 1, so dbc[i] holds i + 2. The frees below depend on this: dbc[2] is 4,
    // dbc[0] is 2 and dbc[1] is 3.
    EXPECT_EQ(2, value(dbc[0]));
    EXPECT_EQ(3, value(dbc[1]));
    EXPECT_EQ(4, value(dbc[2]));
    EXPECT_EQ(5, value(dbc[3]));

    // Freed in the order 4, 2, 3: handed out again in that order, then new values.
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_DBC, dbc[2]));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_DBC, dbc[0]));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_DBC, dbc[1]));
    // The first three allocations use up the freed values in the order of freeing, not by size.
    // The fourth finds none left and gets 6, the next after 1 to 5. Reusing the latest freed value
    // first would give 3, 2, 4.
    const intptr_t kExpected[] = {4, 2, 3, 6};
    for (const intptr_t expected : kExpected)
    {
        // These connections are left allocated, so none of their values is free when the second
        // environment is made.
        SQLHDBC handle = SQL_NULL_HDBC;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_DBC, env, &handle));
        EXPECT_EQ(expected, value(handle));
    }
    // An environment takes its values from the same generator.
    SQLHENV second = SQL_NULL_HENV;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &second));
    // Values 1 to 6 are all in use by now, so the next is 7. A generator kept for environments
    // alone would give 2.
    EXPECT_EQ(7, value(second));
}

} // namespace
} // namespace VaravDirectLoad
