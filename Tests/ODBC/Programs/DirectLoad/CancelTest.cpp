// Slow statements ("SLEEP <ms>" of the test store) run on the caller's thread and on the pool:
// polling, SQLCancel from a second thread (HY008), SQLCancel with nothing running (ODBC 2 and
// ODBC 3 meanings), the functions that never run on the pool, the functions refused while a
// call is pending, where a cancelled asynchronous call's records wait, and a statement freed or
// disconnected while its work still runs.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace VaravDirectLoad
{
// Named, so that the helpers stay apart from those of the other case files in the unity build.
namespace StatementCancel
{

typedef std::chrono::steady_clock Clock;



long long MillisecondsSince(Clock::time_point in_start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - in_start).count();
}

bool Contains(const std::vector<std::string>& in_states, const std::string& in_state)
{
    return in_states.end() != std::find(in_states.begin(), in_states.end(), in_state);
}

// Polls until the call is no longer pending; bounded, so a call that never ends fails the case.
// out_polls counts the answers SQL_STILL_EXECUTING.
SQLRETURN PollUntilDone(const std::function<SQLRETURN()>& in_poll, int* out_polls = nullptr)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
    SQLRETURN rc = SQL_STILL_EXECUTING;
    int polls = 0;
    while ((SQL_STILL_EXECUTING == rc) && (Clock::now() < deadline))
    {
        rc = in_poll();
        if (SQL_STILL_EXECUTING == rc)
        {
            ++polls;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    if (nullptr != out_polls)
    {
        *out_polls = polls;
    }
    return rc;
}

// Waits (bounded) until an asynchronous call's worker has posted a record, which the worker
// does before it ends its work; the call is not collected.
bool WaitUntilRecorded(SQLHSTMT in_stmt)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    while (ReadStates(SQL_HANDLE_STMT, in_stmt).empty())
    {
        if (Clock::now() >= deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Waits (bounded) until an asynchronous execution's worker has opened its result (or kept its
// count): the diagnostics header then holds the row count. The call is not collected.
bool WaitUntilExecuted(SQLHSTMT in_stmt)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    SQLLEN count = 0;
    while (!SQL_SUCCEEDED(
        Odbc().SQLGetDiagField(SQL_HANDLE_STMT, in_stmt, 0, SQL_DIAG_ROW_COUNT, &count, 0, nullptr)))
    {
        if (Clock::now() >= deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void SetAsync(SQLHSTMT in_stmt, bool in_isOn)
{
    ASSERT_EQ(SQL_SUCCESS,
              Odbc().SQLSetStmtAttr(
                  in_stmt, SQL_ATTR_ASYNC_ENABLE,
                  reinterpret_cast<SQLPOINTER>(in_isOn ? SQL_ASYNC_ENABLE_ON : SQL_ASYNC_ENABLE_OFF), 0));
}

// Calls SQLCancel on the statement from another thread once a sleep statement begun after the
// construction is inside its execution.
class CancelOnceSleeping
{
public:
    explicit CancelOnceSleeping(SQLHSTMT in_stmt)
        : m_sleepsBefore(SleepsBegun()),
          m_thread(
              [this, in_stmt]
              {
                  AwaitSleepBeyond(m_sleepsBefore);
                  m_result = Odbc().SQLCancel(in_stmt);
              })
    {
    }
    ~CancelOnceSleeping() { Join(); }
    SQLRETURN Join()
    {
        if (m_thread.joinable())
        {
            m_thread.join();
        }
        return m_result;
    }

private:
    SQLRETURN m_result = SQL_INVALID_HANDLE;
    const SQLLEN m_sleepsBefore;
    std::thread m_thread;
};

TEST(StatementCancelTest, SlowStatementOnThePoolPollsUntilItEnds)
{
    Handles handles;
    handles.ConnectAndAllocate();
    SetAsync(handles.stmt, true);
    const Clock::time_point start = Clock::now();
    ASSERT_EQ(SQL_STILL_EXECUTING, ExecText(handles.stmt, "SLEEP 300"));
    int polls = 0;
    EXPECT_EQ(SQL_SUCCESS, PollUntilDone([&] { return ExecText(handles.stmt, "SLEEP 300"); }, &polls));
    EXPECT_GE(MillisecondsSince(start), 300);
    EXPECT_GT(polls, 1);
    EXPECT_TRUE(ReadStates(SQL_HANDLE_STMT, handles.stmt).empty());

    // Its one row, fetched on the pool too.
    SQLINTEGER id = 0;
    SQLLEN indicator = 0;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindCol(handles.stmt, 1, SQL_C_SLONG, &id, 0, &indicator));
    EXPECT_EQ(SQL_SUCCESS, PollUntilDone([&] { return Odbc().SQLFetch(handles.stmt); }));
    EXPECT_EQ(1, id);
    EXPECT_EQ(SQL_NO_DATA, PollUntilDone([&] { return Odbc().SQLFetch(handles.stmt); }));
}

TEST(StatementCancelTest, CancelFromAnotherThreadEndsTheRunningExecution)
{
    struct Case
    {
        const char* name;
        bool isAsync;
        bool isPrepared;
    };
    const Case kCases[] = {
        {"direct, on the caller's thread", false, false},
        {"prepared, on the caller's thread", false, true},
        {"direct, on the pool", true, false},
        {"prepared, on the pool", true, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Handles handles;
        handles.ConnectAndAllocate();
        const SQLHSTMT stmt = handles.stmt;
        if (c.isPrepared)
        {
            ASSERT_EQ(SQL_SUCCESS, PrepareText(stmt, "SLEEP 10000"));
        }
        SetAsync(stmt, c.isAsync);
        const std::function<SQLRETURN()> run = [&]
        { return c.isPrepared ? Odbc().SQLExecute(stmt) : ExecText(stmt, "SLEEP 10000"); };

        SQLRETURN rc = SQL_ERROR;
        {
            CancelOnceSleeping cancel(stmt);
            rc = run();
            if (c.isAsync)
            {
                EXPECT_EQ(SQL_STILL_EXECUTING, rc);
                rc = PollUntilDone(run);
            }
            EXPECT_EQ(SQL_SUCCESS, cancel.Join());
        }
        EXPECT_EQ(SQL_ERROR, rc);
        EXPECT_EQ(std::vector<std::string>{"HY008"}, ReadStates(SQL_HANDLE_STMT, stmt));

        // The cancel is spent: the statement runs its next work normally.
        SetAsync(stmt, false);
        if (c.isPrepared)
        {
            // Still prepared: the cancelled run left no cursor.
            EXPECT_EQ(SQL_SUCCESS, PrepareText(stmt, "SLEEP 1"));
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLExecute(stmt));
        }
        else
        {
            EXPECT_EQ(SQL_SUCCESS, ExecText(stmt, "SLEEP 1"));
        }
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFetch(stmt));
    }
}

TEST(StatementCancelTest, CancelWithNothingRunning)
{
    // The statement is left in: S1 (new), S4 (a count), S5 (an open cursor), S6 (on a row). An
    // earlier call leaves a record (HY092): an ODBC 3 cancel leaves it, an ODBC 2 one is a close,
    // which clears it.
    struct Case
    {
        const char* name;
        SQLINTEGER odbcVersion;
        const char* text; // run before the cancel; null: nothing
        bool fetch;
        SQLRETURN expected;
        std::vector<std::string> states; // after the cancel
        bool cursorStaysOpen;
    };
    const Case kCases[] = {
        {"ODBC 3, new statement", SQL_OV_ODBC3, nullptr, false, SQL_SUCCESS, {"HY092"}, false},
        {"ODBC 3, count", SQL_OV_ODBC3, "COUNT 2", false, SQL_SUCCESS, {"HY092"}, false},
        {"ODBC 3, cursor open", SQL_OV_ODBC3, "ROWS 3", false, SQL_SUCCESS, {"HY092"}, true},
        {"ODBC 3, cursor on a row", SQL_OV_ODBC3, "ROWS 3", true, SQL_SUCCESS, {"HY092"}, true},
        {"ODBC 2, new statement", SQL_OV_ODBC2, nullptr, false, SQL_SUCCESS, {}, false},
        {"ODBC 2, count", SQL_OV_ODBC2, "COUNT 2", false, SQL_SUCCESS, {}, false},
        {"ODBC 2, cursor open", SQL_OV_ODBC2, "ROWS 3", false, SQL_SUCCESS_WITH_INFO, {"01S05"}, false},
        {"ODBC 2, cursor on a row", SQL_OV_ODBC2, "ROWS 3", true, SQL_SUCCESS_WITH_INFO, {"01S05"}, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Handles handles(c.odbcVersion);
        handles.ConnectAndAllocate();
        const SQLHSTMT stmt = handles.stmt;
        if (nullptr != c.text)
        {
            ASSERT_EQ(SQL_SUCCESS, ExecText(stmt, c.text));
        }
        if (c.fetch)
        {
            ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFetch(stmt));
        }
        SQLULEN value = 0;
        EXPECT_EQ(SQL_ERROR, Odbc().SQLGetStmtAttr(stmt, 99999, &value, 0, nullptr));
        EXPECT_EQ(c.expected, Odbc().SQLCancel(stmt));
        EXPECT_EQ(c.states, ReadStates(SQL_HANDLE_STMT, stmt));
        if (nullptr != c.text)
        {
            // An open cursor answers SQLFetch; a closed one leaves the statement in S1.
            const SQLRETURN fetched = Odbc().SQLFetch(stmt);
            if (c.cursorStaysOpen)
            {
                EXPECT_EQ(SQL_SUCCESS, fetched);
            }
            else
            {
                EXPECT_EQ(SQL_ERROR, fetched);
            }
        }
        // A cancel with nothing running does not reach the next work.
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeStmt(stmt, SQL_CLOSE));
        EXPECT_EQ(SQL_SUCCESS, ExecText(stmt, "SLEEP 1"));
    }
}

TEST(StatementCancelTest, OdbcTwoCancelOfAPreparedCursorKeepsThePreparedStatement)
{
    Handles handles(SQL_OV_ODBC2);
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    ASSERT_EQ(SQL_SUCCESS, PrepareText(stmt, "ROWS 2"));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLExecute(stmt));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFetch(stmt));
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, Odbc().SQLCancel(stmt));
    // Closed as SQLFreeStmt(SQL_CLOSE) closes: the prepared statement runs again from the start.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLExecute(stmt));
    SQLINTEGER id = 0;
    SQLLEN indicator = 0;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLFetch(stmt));
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetData(stmt, 1, SQL_C_SLONG, &id, 0, &indicator));
    EXPECT_EQ(1, id);
}

// An execution on the pool that needs values sent at execution answers SQL_NEED_DATA when
// polled; the values then go in on the caller's thread and the last one runs the statement.
TEST(StatementCancelTest, AsynchronousExecutionThatNeedsData)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    char marker = 0;
    SQLLEN length = SQL_DATA_AT_EXEC;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                                   &marker, 0, &length));
    SetAsync(stmt, true);
    ASSERT_EQ(SQL_STILL_EXECUTING, ExecText(stmt, "ECHO 1"));
    EXPECT_EQ(SQL_NEED_DATA, PollUntilDone([&] { return ExecText(stmt, "ECHO 1"); }));
    SQLPOINTER token = nullptr;
    EXPECT_EQ(SQL_NEED_DATA, Odbc().SQLParamData(stmt, &token));
    EXPECT_EQ(static_cast<SQLPOINTER>(&marker), token);
    SQLINTEGER value = 42;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLPutData(stmt, &value, 0));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLParamData(stmt, &token));
    SQLINTEGER echoed = 0;
    SQLLEN indicator = 0;
    EXPECT_EQ(SQL_SUCCESS, PollUntilDone([&] { return Odbc().SQLFetch(stmt); }));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetData(stmt, 1, SQL_C_SLONG, &echoed, 0, &indicator));
    EXPECT_EQ(42, echoed);

    // A cancel while the values are awaited ends the execution; the statement runs again.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCloseCursor(stmt));
    ASSERT_EQ(SQL_STILL_EXECUTING, ExecText(stmt, "ECHO 1"));
    EXPECT_EQ(SQL_NEED_DATA, PollUntilDone([&] { return ExecText(stmt, "ECHO 1"); }));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCancel(stmt));
    EXPECT_EQ(SQL_ERROR, Odbc().SQLParamData(stmt, &token));
    EXPECT_EQ(std::vector<std::string>{"HY010"}, ReadStates(SQL_HANDLE_STMT, stmt));
    ASSERT_EQ(SQL_STILL_EXECUTING, ExecText(stmt, "ROWS 1"));
    EXPECT_EQ(SQL_SUCCESS, PollUntilDone([&] { return ExecText(stmt, "ROWS 1"); }));
}

// With asynchronous execution on, only the executions, the fetches and the catalog functions run
// on the pool; every other function answers at once.
TEST(StatementCancelTest, OnlyTheAllowedFunctionsRunOnThePool)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    SetAsync(stmt, true);

    struct Case
    {
        const char* name;
        std::function<SQLRETURN()> call;
        bool mayRunOnPool;
    };
    SQLSMALLINT count = 0;
    SQLLEN rows = 0;
    SQLINTEGER id = 0;
    SQLLEN indicator = 0;
    char name[32];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = 0;
    SQLPOINTER token = nullptr;
    const Case kCases[] = {
        {"SQLPrepare", [&] { return PrepareText(stmt, "ROWS 3"); }, false},
        {"SQLNumParams", [&] { return Odbc().SQLNumParams(stmt, &count); }, false},
        {"SQLExecute", [&] { return Odbc().SQLExecute(stmt); }, true},
        {"SQLNumResultCols", [&] { return Odbc().SQLNumResultCols(stmt, &count); }, false},
        {"SQLDescribeCol",
         [&]
         {
             return Odbc().SQLDescribeCol(stmt, 1, reinterpret_cast<SQLCHAR*>(name), sizeof(name),
                                          &nameLength, &type, &size, &digits, &nullable);
         },
         false},
        {"SQLColAttribute",
         [&] { return Odbc().SQLColAttribute(stmt, 1, SQL_DESC_TYPE, nullptr, 0, nullptr, &rows); }, false},
        {"SQLRowCount", [&] { return Odbc().SQLRowCount(stmt, &rows); }, false},
        {"SQLFetch", [&] { return Odbc().SQLFetch(stmt); }, true},
        {"SQLGetData", [&] { return Odbc().SQLGetData(stmt, 1, SQL_C_SLONG, &id, 0, &indicator); }, false},
        {"SQLFetchScroll", [&] { return Odbc().SQLFetchScroll(stmt, SQL_FETCH_NEXT, 0); }, true},
        {"SQLSetPos", [&] { return Odbc().SQLSetPos(stmt, 1, SQL_POSITION, SQL_LOCK_NO_CHANGE); }, false},
        {"SQLMoreResults", [&] { return Odbc().SQLMoreResults(stmt); }, false},
        {"SQLParamData", [&] { return Odbc().SQLParamData(stmt, &token); }, false},
        {"SQLPutData", [&] { return Odbc().SQLPutData(stmt, name, 1); }, false},
        {"SQLExecDirect", [&] { return ExecText(stmt, "COUNT 1"); }, true},
        {"SQLCloseCursor", [&] { return Odbc().SQLCloseCursor(stmt); }, false},
        {"SQLTables", [&] { return Odbc().SQLTables(stmt, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0); },
         true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const SQLRETURN first = c.call();
        if (!c.mayRunOnPool)
        {
            EXPECT_NE(SQL_STILL_EXECUTING, first);
            continue;
        }
        EXPECT_EQ(SQL_STILL_EXECUTING, first);
        EXPECT_NE(SQL_STILL_EXECUTING, PollUntilDone(c.call));
    }
}

// While a call waits on the statement, every other function is refused with HY010 and leaves the
// call alone; SQLCancel still reaches it.
TEST(StatementCancelTest, OtherFunctionsWhileACallIsPending)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    SetAsync(stmt, true);

    struct Case
    {
        const char* name;
        std::function<SQLRETURN()> call;
    };
    SQLLEN rows = 0;
    SQLINTEGER id = 0;
    SQLLEN indicator = 0;
    SQLULEN value = 0;
    char cursorName[32];
    SQLSMALLINT length = 0;
    const Case kCases[] = {
        {"SQLFreeStmt(SQL_CLOSE)", [&] { return Odbc().SQLFreeStmt(stmt, SQL_CLOSE); }},
        {"SQLFreeStmt(SQL_UNBIND)", [&] { return Odbc().SQLFreeStmt(stmt, SQL_UNBIND); }},
        {"SQLCloseCursor", [&] { return Odbc().SQLCloseCursor(stmt); }},
        {"SQLRowCount", [&] { return Odbc().SQLRowCount(stmt, &rows); }},
        {"SQLBindCol", [&] { return Odbc().SQLBindCol(stmt, 1, SQL_C_SLONG, &id, 0, &indicator); }},
        {"SQLGetStmtAttr",
         [&] { return Odbc().SQLGetStmtAttr(stmt, SQL_ATTR_MAX_ROWS, &value, 0, nullptr); }},
        {"SQLSetStmtAttr",
         [&] { return Odbc().SQLSetStmtAttr(stmt, SQL_ATTR_MAX_ROWS, reinterpret_cast<SQLPOINTER>(5), 0); }},
        {"SQLGetCursorName",
         [&]
         {
             return Odbc().SQLGetCursorName(stmt, reinterpret_cast<SQLCHAR*>(cursorName), sizeof(cursorName),
                                            &length);
         }},
        {"SQLExecute", [&] { return Odbc().SQLExecute(stmt); }},
        {"SQLFetch", [&] { return Odbc().SQLFetch(stmt); }},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SQL_STILL_EXECUTING, ExecText(stmt, "SLEEP 100"));
        EXPECT_EQ(SQL_ERROR, c.call());
        EXPECT_TRUE(Contains(ReadStates(SQL_HANDLE_STMT, stmt), "HY010"));
        // The pending call ends with its own result, and its cursor is there.
        EXPECT_EQ(SQL_SUCCESS, PollUntilDone([&] { return ExecText(stmt, "SLEEP 100"); }));
        EXPECT_EQ(SQL_SUCCESS, PollUntilDone([&] { return Odbc().SQLFetch(stmt); }));
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCloseCursor(stmt));
    }

    // A finished call not collected yet keeps its result: a cancel then changes nothing.
    ASSERT_EQ(SQL_STILL_EXECUTING, ExecText(stmt, "SLEEP 1"));
    ASSERT_TRUE(WaitUntilExecuted(stmt));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCancel(stmt));
    EXPECT_EQ(SQL_SUCCESS, PollUntilDone([&] { return ExecText(stmt, "SLEEP 1"); }));
}

// An asynchronous call met by SQLCancel, running or ended and not collected, keeps its records
// for the call made again, whenever its worker ends: none shows between the two.
TEST(StatementCancelTest, RecordsOfACancelledCallComeWithTheCallMadeAgain)
{
    struct Case
    {
        const char* name;
        const char* text;
        // Before the cancel: waits until the worker has ended where the case needs it.
        std::function<bool(SQLHSTMT)> before;
        // Between the cancel and the call made again: refused calls post their own records.
        bool refuseBetween;
        int cancels;
        SQLRETURN rc;
        std::vector<std::string> states;
    };
    const std::function<bool(SQLHSTMT)> running = [](SQLHSTMT) { return true; };
    const std::function<bool(SQLHSTMT)> failed = [](SQLHSTMT in_stmt) { return WaitUntilRecorded(in_stmt); };
    const Case kCases[] = {
        {"cancelled while it runs", "SLEEP 10000", running, false, 1, SQL_ERROR, {"HY008"}},
        {"cancelled twice", "SLEEP 10000", running, false, 2, SQL_ERROR, {"HY008"}},
        {"a refusal between", "SLEEP 10000", running, true, 1, SQL_ERROR, {"HY008"}},
        {"ended with an error first", "NO SUCH QUERY", failed, false, 1, SQL_ERROR, {"HYC00"}},
        {"ended with an error, a refusal between", "NO SUCH QUERY", failed, true, 1, SQL_ERROR, {"HYC00"}},
        {"ended with rows first", "ROWS 2", WaitUntilExecuted, false, 1, SQL_SUCCESS, {}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Handles handles;
        handles.ConnectAndAllocate();
        const SQLHSTMT stmt = handles.stmt;
        SetAsync(stmt, true);
        ASSERT_EQ(SQL_STILL_EXECUTING, ExecText(stmt, c.text));
        ASSERT_TRUE(c.before(stmt));
        for (int i = 0; i < c.cancels; ++i)
        {
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCancel(stmt));
            EXPECT_EQ(std::vector<std::string>(), ReadStates(SQL_HANDLE_STMT, stmt));
        }
        if (c.refuseBetween)
        {
            EXPECT_EQ(SQL_ERROR, Odbc().SQLFetch(stmt));
            EXPECT_EQ(std::vector<std::string>{"HY010"}, ReadStates(SQL_HANDLE_STMT, stmt));
        }
        EXPECT_EQ(c.rc, PollUntilDone([&] { return ExecText(stmt, c.text); }));
        EXPECT_EQ(c.states, ReadStates(SQL_HANDLE_STMT, stmt));
        // The next call on the statement starts afresh.
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeStmt(stmt, SQL_CLOSE));
        EXPECT_EQ(std::vector<std::string>(), ReadStates(SQL_HANDLE_STMT, stmt));
    }
}

TEST(StatementCancelTest, AsynchronousExecutionSetOnTheConnection)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT earlier = handles.stmt;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetConnectAttr(handles.dbc, SQL_ATTR_ASYNC_ENABLE,
                                                    reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_ON), 0));
    SQLHSTMT later = SQL_NULL_HSTMT;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &later));
    for (SQLHSTMT stmt : {earlier, later})
    {
        SCOPED_TRACE(stmt == earlier ? "allocated before" : "allocated after");
        SQLULEN value = 0;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLGetStmtAttr(stmt, SQL_ATTR_ASYNC_ENABLE, &value, 0, nullptr));
        EXPECT_EQ(static_cast<SQLULEN>(SQL_ASYNC_ENABLE_ON), value);
        EXPECT_EQ(SQL_STILL_EXECUTING, ExecText(stmt, "SLEEP 50"));
        EXPECT_EQ(SQL_SUCCESS, PollUntilDone([&] { return ExecText(stmt, "SLEEP 50"); }));
    }
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetConnectAttr(handles.dbc, SQL_ATTR_ASYNC_ENABLE,
                                                    reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_OFF), 0));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCloseCursor(later));
    EXPECT_EQ(SQL_SUCCESS, ExecText(later, "SLEEP 1"));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, later));
}

// A statement freed while its work runs (on a worker, or in a call on another thread) cancels
// the work and waits for it: the free neither crashes nor waits for the whole sleep.
TEST(StatementCancelTest, FreeingAStatementWhoseWorkRuns)
{
    struct Case
    {
        const char* name;
        bool isAsync;
    };
    const Case kCases[] = {
        {"SQLFreeHandle, on the pool", true},
        {"SQLFreeHandle, on another thread", false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Handles handles;
        handles.ConnectAndAllocate();
        const SQLHSTMT stmt = handles.stmt;
        SetAsync(stmt, c.isAsync);
        const SQLLEN before = SleepsBegun();
        const Clock::time_point start = Clock::now();
        SQLRETURN workResult = SQL_INVALID_HANDLE;
        std::thread worker;
        if (c.isAsync)
        {
            ASSERT_EQ(SQL_STILL_EXECUTING, ExecText(stmt, "SLEEP 60000"));
        }
        else
        {
            worker = std::thread([&] { workResult = ExecText(stmt, "SLEEP 60000"); });
        }
        AwaitSleepBeyond(before);
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, stmt));
        handles.stmt = SQL_NULL_HSTMT;
        if (worker.joinable())
        {
            worker.join();
            EXPECT_EQ(SQL_ERROR, workResult);
        }
        // A free that did not cancel would have waited for the whole sleep.
        EXPECT_LT(MillisecondsSince(start), 30000);
        EXPECT_EQ(SQL_INVALID_HANDLE, ExecText(stmt, "SLEEP 1"));
    }
}

// A disconnect that meets a call running on one of the connection's statements in another
// thread answers HY010 with its record and changes nothing: the call ends as it would have, the
// statement stays usable, and once no call runs the disconnect frees it. The connection is freed
// only by a call that meets no other call inside it.
TEST(StatementCancelTest, DisconnectingWhileAStatementCallRuns)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    SQLRETURN workResult = SQL_INVALID_HANDLE;
    std::atomic<bool> isWorkDone(false);
    const SQLLEN before = SleepsBegun();
    std::thread worker(
        [&]
        {
            workResult = ExecText(stmt, "SLEEP 3000");
            isWorkDone = true;
        });
    AwaitSleepBeyond(before);
    EXPECT_EQ(SQL_ERROR, Odbc().SQLDisconnect(handles.dbc));
    EXPECT_EQ(std::vector<std::string>{"HY010"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
    // Answered while the call still ran, not after it.
    EXPECT_FALSE(isWorkDone.load());
    worker.join();
    EXPECT_EQ(SQL_SUCCESS, workResult);
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeStmt(stmt, SQL_CLOSE));
    EXPECT_EQ(SQL_SUCCESS, ExecText(stmt, "SLEEP 1"));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLDisconnect(handles.dbc));
    handles.connected = false;
    handles.stmt = SQL_NULL_HSTMT;
    handles.desc = SQL_NULL_HDESC;
    EXPECT_EQ(SQL_INVALID_HANDLE, ExecText(stmt, "SLEEP 1"));
}

// Two threads that free one statement while a third one's call runs in it: one free succeeds
// (the work cancelled and waited for), the other finds an invalid handle; neither waits for the
// other for ever.
TEST(StatementCancelTest, TwoThreadsFreeingOneStatementWhoseWorkRuns)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLHSTMT stmt = handles.stmt;
    handles.stmt = SQL_NULL_HSTMT;
    const SQLLEN before = SleepsBegun();
    const Clock::time_point start = Clock::now();
    std::thread worker([&] { ExecText(stmt, "SLEEP 60000"); });
    AwaitSleepBeyond(before);
    SQLRETURN results[2] = {SQL_ERROR, SQL_ERROR};
    std::thread first([&] { results[0] = Odbc().SQLFreeHandle(SQL_HANDLE_STMT, stmt); });
    std::thread second([&] { results[1] = Odbc().SQLFreeHandle(SQL_HANDLE_STMT, stmt); });
    first.join();
    second.join();
    worker.join();
    std::sort(std::begin(results), std::end(results));
    EXPECT_EQ(SQL_INVALID_HANDLE, results[0]);
    EXPECT_EQ(SQL_SUCCESS, results[1]);
    // A free that did not cancel would have waited for the whole sleep.
    EXPECT_LT(MillisecondsSince(start), 30000);
}

} // namespace StatementCancel
} // namespace VaravDirectLoad
