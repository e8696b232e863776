// Transactions of a connection as its statements see them: manual commit begins a transaction
// when the first statement runs, SQLEndTran ends it for every statement, cursors close, stay or
// go as the data source's cursor behaviour says, and an open transaction holds the connection.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace VaravDirectLoad
{
namespace TransactionsCases
{

// The test store's counts of transactions begun, committed and rolled back.
const SQLINTEGER kBegins = 30003;
const SQLINTEGER kCommits = 30001;
const SQLINTEGER kRollbacks = 30002;

SQLULEN StoreCount(SQLHDBC in_dbc, SQLINTEGER in_attribute)
{
    SQLULEN value = 0;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetConnectAttr(in_dbc, in_attribute, &value, sizeof(value), nullptr));
    return value;
}



std::string StmtStates(SQLHANDLE in_handle, SQLSMALLINT in_type = SQL_HANDLE_STMT)
{
    std::string joined;
    for (const std::string& state : ReadStates(in_type, in_handle))
    {
        joined += (joined.empty() ? "" : ",") + state;
    }
    return joined;
}

SQLRETURN ConnectWithKeys(Handles& io_handles, const std::string& in_keys)
{
    const std::string text = std::string("DSN=") + kDsn + ";UID=tester;PWD=secret;" + in_keys;
    const SQLRETURN rc = Odbc().SQLDriverConnect(io_handles.dbc, nullptr,
                                                 reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())),
                                                 SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    io_handles.connected = SQL_SUCCEEDED(rc);
    return rc;
}

SQLRETURN ManualCommit(SQLHDBC in_dbc, bool in_isManual = true)
{
    return Odbc().SQLSetConnectAttr(in_dbc, SQL_ATTR_AUTOCOMMIT,
                                    reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(
                                        in_isManual ? SQL_AUTOCOMMIT_OFF : SQL_AUTOCOMMIT_ON)),
                                    0);
}

// Manual commit begins nothing by itself; the first statement to run begins the transaction,
// the next ones run in it, and after its end the next statement begins the next one.
TEST(TransactionsTest, LazyBeginOnTheFirstStatement)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHDBC dbc = handles.dbc;
    const SQLHSTMT stmt = handles.stmt;
    SQLHSTMT other = SQL_NULL_HSTMT;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, dbc, &other));
    struct Step
    {
        const char* name;
        std::function<SQLRETURN()> call;
        SQLRETURN rc;
        const char* state;
        SQLULEN begins;
        SQLULEN commits;
        SQLULEN rollbacks;
    };
    const Step kSteps[] = {
        {"auto-commit: a statement runs alone", [&] { return ExecText(stmt, "COUNT 1"); }, SQL_SUCCESS, "", 0, 0,
         0},
        {"manual commit", [&] { return ManualCommit(dbc); }, SQL_SUCCESS, "", 0, 0, 0},
        {"nothing open: disconnect would go",
         [&] { return Odbc().SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT); }, SQL_SUCCESS, "", 0, 0, 0},
        {"the first statement begins", [&] { return ExecText(stmt, "COUNT 2"); }, SQL_SUCCESS, "", 1, 0, 0},
        {"another statement joins it", [&] { return ExecText(other, "ROWS 2"); }, SQL_SUCCESS, "", 1, 0, 0},
        {"a prepared run joins it",
         [&]
         {
             Odbc().SQLFreeStmt(stmt, SQL_CLOSE);
             const SQLRETURN rc = PrepareText(stmt, "COUNT 3");
             return SQL_SUCCESS == rc ? Odbc().SQLExecute(stmt) : rc;
         },
         SQL_SUCCESS, "", 1, 0, 0},
        {"disconnect refused", [&] { return Odbc().SQLDisconnect(dbc); }, SQL_ERROR, "25000", 1, 0, 0},
        {"commit", [&] { return Odbc().SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT); }, SQL_SUCCESS, "", 1, 1,
         0},
        {"commit again: nothing open", [&] { return Odbc().SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT); },
         SQL_SUCCESS, "", 1, 1, 0},
        {"the next statement begins again", [&] { return Odbc().SQLExecute(stmt); }, SQL_SUCCESS, "", 2, 1,
         0},
        {"rollback through the environment",
         [&] { return Odbc().SQLEndTran(SQL_HANDLE_ENV, handles.env, SQL_ROLLBACK); }, SQL_SUCCESS, "", 2, 1,
         1},
        {"a statement in a new transaction", [&] { return ExecText(other, "COUNT 1"); }, SQL_SUCCESS, "", 3, 1,
         1},
        {"auto-commit on commits it", [&] { return ManualCommit(dbc, false); }, SQL_SUCCESS, "", 3, 2, 1},
        {"auto-commit again: nothing begins", [&] { return ExecText(other, "COUNT 1"); }, SQL_SUCCESS, "", 3, 2,
         1},
    };
    for (const Step& step : kSteps)
    {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.rc, step.call());
        const std::string states = StmtStates(dbc, SQL_HANDLE_DBC);
        EXPECT_EQ(std::string(step.state), states.empty() ? StmtStates(stmt) + StmtStates(other) : states);
        EXPECT_EQ(step.begins, StoreCount(dbc, kBegins));
        EXPECT_EQ(step.commits, StoreCount(dbc, kCommits));
        EXPECT_EQ(step.rollbacks, StoreCount(dbc, kRollbacks));
    }
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, other));
}

// A data store that fails to begin fails the statement, which runs nothing; the next statement
// begins afresh.
TEST(TransactionsTest, FailedBeginFailsTheStatement)
{
    Handles handles;
    handles.ConnectAndAllocate();
    ASSERT_EQ(SQL_SUCCESS, ManualCommit(handles.dbc));
    {
        ScopedStoreSettings settings("Fail.BeginTransaction=08S01 The link went down");
        EXPECT_EQ(SQL_ERROR, ExecText(handles.stmt, "ROWS 1"));
        EXPECT_EQ("08S01", StmtStates(handles.stmt));
        // Nothing runs: no cursor is open.
        EXPECT_EQ(SQL_ERROR, Odbc().SQLFetch(handles.stmt));
        EXPECT_EQ("HY010", StmtStates(handles.stmt));
    }
    EXPECT_EQ(0u, StoreCount(handles.dbc, kBegins));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLDisconnect(handles.dbc));
    ASSERT_EQ(SQL_SUCCESS, handles.Connect());
    ASSERT_EQ(SQL_SUCCESS, ManualCommit(handles.dbc));
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &stmt));
    {
        ScopedStoreSettings settings("Fail.BeginTransaction=08S01 The link went down");
        EXPECT_EQ(SQL_ERROR, ExecText(stmt, "COUNT 1"));
    }
    EXPECT_EQ(SQL_SUCCESS, ExecText(stmt, "COUNT 1"));
    EXPECT_EQ(1u, StoreCount(handles.dbc, kBegins));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLEndTran(SQL_HANDLE_DBC, handles.dbc, SQL_ROLLBACK));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, stmt));
    handles.stmt = SQL_NULL_HSTMT;
}

// What a commit or a rollback does to the statements of the connection, as the data source's
// cursor behaviour for it says: delete (prepared statements go too), close, or preserve.
TEST(TransactionsTest, CursorsAtCommitAndRollback)
{
    struct Case
    {
        const char* keys;
        SQLSMALLINT completion;
        // After the end: the next fetch on the open cursor of a prepared and of a directly run
        // statement, then SQLExecute on each, and SQLExecute on a statement that was prepared only.
        SQLRETURN preparedFetch;
        SQLRETURN directFetch;
        SQLRETURN preparedExecute;
        SQLRETURN directExecute;
        SQLRETURN idleExecute;
        // Manual commit asked for (a data store without transactions keeps auto-commit on).
        bool isManual = true;
    };
    const Case kCases[] = {
        {"", SQL_COMMIT, SQL_ERROR, SQL_ERROR, SQL_SUCCESS, SQL_ERROR, SQL_SUCCESS},
        {"", SQL_ROLLBACK, SQL_ERROR, SQL_ERROR, SQL_SUCCESS, SQL_ERROR, SQL_SUCCESS},
        {"CursorCommit=1", SQL_COMMIT, SQL_ERROR, SQL_ERROR, SQL_SUCCESS, SQL_ERROR, SQL_SUCCESS},
        {"CursorCommit=0", SQL_COMMIT, SQL_ERROR, SQL_ERROR, SQL_ERROR, SQL_ERROR, SQL_ERROR},
        {"CursorCommit=2", SQL_COMMIT, SQL_SUCCESS, SQL_SUCCESS, SQL_ERROR, SQL_ERROR, SQL_SUCCESS},
        {"CursorCommit=2", SQL_ROLLBACK, SQL_ERROR, SQL_ERROR, SQL_SUCCESS, SQL_ERROR, SQL_SUCCESS},
        {"CursorRollback=0", SQL_ROLLBACK, SQL_ERROR, SQL_ERROR, SQL_ERROR, SQL_ERROR, SQL_ERROR},
        {"CursorRollback=0", SQL_COMMIT, SQL_ERROR, SQL_ERROR, SQL_SUCCESS, SQL_ERROR, SQL_SUCCESS},
        {"CursorRollback=2", SQL_ROLLBACK, SQL_SUCCESS, SQL_SUCCESS, SQL_ERROR, SQL_ERROR, SQL_SUCCESS},
        // With no transaction open the cursors follow the same behaviour.
        {"", SQL_COMMIT, SQL_ERROR, SQL_ERROR, SQL_SUCCESS, SQL_ERROR, SQL_SUCCESS, false},
        {"CursorCommit=0", SQL_COMMIT, SQL_ERROR, SQL_ERROR, SQL_ERROR, SQL_ERROR, SQL_ERROR, false},
        {"CursorCommit=2", SQL_COMMIT, SQL_SUCCESS, SQL_SUCCESS, SQL_ERROR, SQL_ERROR, SQL_SUCCESS, false},
        {"Transactions=0", SQL_COMMIT, SQL_ERROR, SQL_ERROR, SQL_SUCCESS, SQL_ERROR, SQL_SUCCESS},
        {"Transactions=0", SQL_ROLLBACK, SQL_ERROR, SQL_ERROR, SQL_SUCCESS, SQL_ERROR, SQL_SUCCESS},
        {"Transactions=0;CursorCommit=0", SQL_COMMIT, SQL_ERROR, SQL_ERROR, SQL_ERROR, SQL_ERROR, SQL_ERROR},
        {"Transactions=0;CursorRollback=2", SQL_ROLLBACK, SQL_SUCCESS, SQL_SUCCESS, SQL_ERROR, SQL_ERROR,
         SQL_SUCCESS},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.keys) + (SQL_COMMIT == c.completion ? " commit" : " rollback") +
                     (c.isManual ? "" : " under auto-commit"));
        Handles handles;
        ASSERT_EQ(SQL_SUCCESS, ConnectWithKeys(handles, c.keys));
        SQLHSTMT prepared = SQL_NULL_HSTMT;
        SQLHSTMT direct = SQL_NULL_HSTMT;
        SQLHSTMT idle = SQL_NULL_HSTMT;
        for (SQLHSTMT* stmt : {&prepared, &direct, &idle})
        {
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, stmt));
        }
        if (c.isManual)
        {
            ASSERT_TRUE(SQL_SUCCEEDED(ManualCommit(handles.dbc)));
        }
        ASSERT_EQ(SQL_SUCCESS, PrepareText(prepared, "ROWS 3"));
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLExecute(prepared));
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFetch(prepared));
        ASSERT_EQ(SQL_SUCCESS, ExecText(direct, "ROWS 3"));
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFetch(direct));
        ASSERT_EQ(SQL_SUCCESS, PrepareText(idle, "COUNT 4"));

        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLEndTran(SQL_HANDLE_DBC, handles.dbc, c.completion));

        EXPECT_EQ(c.preparedFetch, Odbc().SQLFetch(prepared));
        EXPECT_EQ(c.directFetch, Odbc().SQLFetch(direct));
        if (SQL_ERROR == c.directFetch)
        {
            EXPECT_EQ("HY010", StmtStates(direct));
        }
        EXPECT_EQ(c.preparedExecute, Odbc().SQLExecute(prepared));
        EXPECT_EQ(c.directExecute, Odbc().SQLExecute(direct));
        EXPECT_EQ(c.idleExecute, Odbc().SQLExecute(idle));
        if (SQL_ERROR == c.idleExecute)
        {
            EXPECT_EQ("HY010", StmtStates(idle));
        }
        Odbc().SQLEndTran(SQL_HANDLE_DBC, handles.dbc, SQL_ROLLBACK);
        for (SQLHSTMT stmt : {prepared, direct, idle})
        {
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, stmt));
        }
    }
}

// A statement that ran without a result set keeps its count through a commit only when the
// data source preserves; otherwise a prepared one goes back to prepared and one run at once
// goes back to allocated (and a deleting source drops the prepared one too).
TEST(TransactionsTest, CountsAtCommit)
{
    struct Case
    {
        const char* keys;
        bool isPrepared;
        SQLRETURN rowCount; // after the commit
        SQLRETURN execute;  // after the commit
    };
    const Case kCases[] = {
        {"CursorCommit=1", true, SQL_ERROR, SQL_SUCCESS},   {"CursorCommit=1", false, SQL_ERROR, SQL_ERROR},
        {"CursorCommit=0", true, SQL_ERROR, SQL_ERROR},     {"CursorCommit=0", false, SQL_ERROR, SQL_ERROR},
        {"CursorCommit=2", true, SQL_SUCCESS, SQL_SUCCESS}, {"CursorCommit=2", false, SQL_SUCCESS, SQL_ERROR},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.keys) + (c.isPrepared ? " prepared" : " run at once"));
        Handles handles;
        ASSERT_EQ(SQL_SUCCESS, ConnectWithKeys(handles, c.keys));
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &stmt));
        ASSERT_EQ(SQL_SUCCESS, ManualCommit(handles.dbc));
        if (c.isPrepared)
        {
            ASSERT_EQ(SQL_SUCCESS, PrepareText(stmt, "COUNT 2"));
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLExecute(stmt));
        }
        else
        {
            ASSERT_EQ(SQL_SUCCESS, ExecText(stmt, "COUNT 2"));
        }
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLEndTran(SQL_HANDLE_DBC, handles.dbc, SQL_COMMIT));
        SQLLEN count = 0;
        EXPECT_EQ(c.rowCount, Odbc().SQLRowCount(stmt, &count));
        if (SQL_SUCCESS == c.rowCount)
        {
            EXPECT_EQ(2, count);
        }
        else
        {
            EXPECT_EQ("HY010", StmtStates(stmt));
        }
        EXPECT_EQ(c.execute, Odbc().SQLExecute(stmt));
        Odbc().SQLEndTran(SQL_HANDLE_DBC, handles.dbc, SQL_ROLLBACK);
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, stmt));
    }
}

// A statement whose run makes the data store commit or roll back by itself ends the open
// transaction for every statement: with the close behaviour open cursors close and statements
// stay executed, with preserve they read on, with delete they go; the next statement begins a
// new transaction.
TEST(TransactionsTest, DataStoreEndsTheTransactionWhileAStatementRuns)
{
    struct Case
    {
        const char* keys;
        const char* text; // run by the second statement
        // After the run: the next fetch of the first statement's cursor, and SQLRowCount of both.
        SQLRETURN fetch;
        const char* fetchState;
        SQLRETURN readerCount;
        SQLRETURN writerCount;
    };
    const Case kCases[] = {
        {"", "COMMIT 1", SQL_ERROR, "24000", SQL_SUCCESS, SQL_SUCCESS},
        {"", "ROLLBACK 1", SQL_ERROR, "24000", SQL_SUCCESS, SQL_SUCCESS},
        {"CursorCommit=2", "COMMIT 1", SQL_SUCCESS, "", SQL_SUCCESS, SQL_SUCCESS},
        {"CursorCommit=2", "ROLLBACK 1", SQL_ERROR, "24000", SQL_SUCCESS, SQL_SUCCESS},
        {"CursorRollback=2", "ROLLBACK 1", SQL_SUCCESS, "", SQL_SUCCESS, SQL_SUCCESS},
        {"CursorCommit=0", "COMMIT 1", SQL_ERROR, "HY010", SQL_ERROR, SQL_ERROR},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.keys) + " " + c.text);
        Handles handles;
        ASSERT_EQ(SQL_SUCCESS, ConnectWithKeys(handles, c.keys));
        SQLHSTMT reader = SQL_NULL_HSTMT;
        SQLHSTMT writer = SQL_NULL_HSTMT;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &reader));
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &writer));
        ASSERT_EQ(SQL_SUCCESS, ManualCommit(handles.dbc));
        ASSERT_EQ(SQL_SUCCESS, ExecText(reader, "ROWS 3"));
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFetch(reader));
        EXPECT_EQ(1u, StoreCount(handles.dbc, kBegins));

        EXPECT_EQ(SQL_SUCCESS, ExecText(writer, c.text));

        EXPECT_EQ(c.fetch, Odbc().SQLFetch(reader));
        EXPECT_EQ(std::string(c.fetchState), StmtStates(reader));
        SQLLEN count = 0;
        EXPECT_EQ(c.readerCount, Odbc().SQLRowCount(reader, &count));
        EXPECT_EQ(c.writerCount, Odbc().SQLRowCount(writer, &count));
        if (SQL_SUCCESS == c.writerCount)
        {
            EXPECT_EQ(1, count);
        }
        // Nothing is open: disconnecting would go, and the next statement begins anew.
        EXPECT_FALSE(Odbc().SQLFreeStmt(reader, SQL_CLOSE) == SQL_ERROR);
        EXPECT_EQ(SQL_SUCCESS, ExecText(writer, "COUNT 2"));
        EXPECT_EQ(2u, StoreCount(handles.dbc, kBegins));
        EXPECT_EQ(0u, StoreCount(handles.dbc, kCommits));
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLEndTran(SQL_HANDLE_DBC, handles.dbc, SQL_COMMIT));
        EXPECT_EQ(1u, StoreCount(handles.dbc, kCommits));
        for (SQLHSTMT stmt : {reader, writer})
        {
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, stmt));
        }
    }
}

// The connections of one environment have transactions open at the same time only where the
// data source allows several; otherwise the second one's statement is refused until the first
// transaction ends.
TEST(TransactionsTest, OneOpenTransactionPerEnvironmentUnlessSeveralAreAllowed)
{
    struct Case
    {
        const char* keys;
        SQLRETURN secondRun; // while the first connection's transaction is open
        const char* state;
    };
    const Case kCases[] = {
        {"", SQL_SUCCESS, ""},
        {"MultipleTransactions=Y", SQL_SUCCESS, ""},
        {"MultipleTransactions=N", SQL_ERROR, "HY000"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.keys);
        Handles first;
        ASSERT_EQ(SQL_SUCCESS, ConnectWithKeys(first, c.keys));
        SQLHDBC dbc = SQL_NULL_HDBC;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_DBC, first.env, &dbc));
        const std::string text = std::string("DSN=") + kDsn + ";UID=tester;PWD=secret;" + c.keys;
        SQLCHAR* const input = reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLDriverConnect(dbc, nullptr, input, SQL_NTS, nullptr, 0, nullptr,
                                                       SQL_DRIVER_NOPROMPT));
        SQLHSTMT one = SQL_NULL_HSTMT;
        SQLHSTMT two = SQL_NULL_HSTMT;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, first.dbc, &one));
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, dbc, &two));
        ASSERT_EQ(SQL_SUCCESS, ManualCommit(first.dbc));
        ASSERT_EQ(SQL_SUCCESS, ManualCommit(dbc));
        ASSERT_EQ(SQL_SUCCESS, ExecText(one, "COUNT 1"));
        EXPECT_EQ(c.secondRun, ExecText(two, "COUNT 1"));
        EXPECT_EQ(std::string(c.state), StmtStates(two));
        if (SQL_ERROR == c.secondRun)
        {
            EXPECT_NE(std::string::npos,
                      ReadDiagnosticText(SQL_HANDLE_STMT, two).find("Multiple transaction not supported"));
            EXPECT_EQ(0u, StoreCount(dbc, kBegins));
        }
        // Once the first ends, the second begins; a third connection's turn comes after both.
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLEndTran(SQL_HANDLE_DBC, first.dbc, SQL_COMMIT));
        EXPECT_EQ(SQL_SUCCESS, ExecText(two, "COUNT 1"));
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLEndTran(SQL_HANDLE_ENV, first.env, SQL_ROLLBACK));
        EXPECT_EQ(SQL_SUCCESS, ExecText(one, "COUNT 1"));
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLEndTran(SQL_HANDLE_DBC, first.dbc, SQL_ROLLBACK));
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, one));
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, two));
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLDisconnect(dbc));
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_DBC, dbc));
    }
}

} // namespace TransactionsCases
} // namespace VaravDirectLoad
