// Calls that run on the thread pool: the posting function polls SQL_STILL_EXECUTING and then
// the call's own result; any other function meanwhile is a sequence error that leaves the
// pending call alone; a statement freed while its call is pending goes cleanly.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace VaravDirectLoad
{
namespace
{

SQLCHAR* Sql()
{
    static SQLCHAR s_text[] = "SELECT 1";
    return s_text;
}

SQLRETURN ExecDirect(SQLHSTMT in_stmt)
{
    return Odbc().SQLExecDirect(in_stmt, Sql(), SQL_NTS);
}

bool Contains(const std::vector<std::string>& in_states, const std::string& in_state)
{
    return in_states.end() != std::find(in_states.begin(), in_states.end(), in_state);
}

// Polls until the call is no longer pending; bounded, so a call that never ends fails the case.
SQLRETURN PollUntilDone(const std::function<SQLRETURN()>& in_poll)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    SQLRETURN rc = SQL_STILL_EXECUTING;
    while ((SQL_STILL_EXECUTING == rc) && (std::chrono::steady_clock::now() < deadline))
    {
        rc = in_poll();
        if (SQL_STILL_EXECUTING == rc)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return rc;
}

struct AsyncTest : ::testing::Test
{
    void SetUp() override
    {
        handles.ConnectAndAllocate();
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(handles.stmt, SQL_ATTR_ASYNC_ENABLE,
                                                     reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_ON), 0));
    }

    Handles handles;
};

TEST_F(AsyncTest, PostingFunctionPollsThenGetsItsResult)
{
    // The statement runs no SQL yet: the call ends with the refusal, posted on the worker.
    EXPECT_EQ(SQL_STILL_EXECUTING, ExecDirect(handles.stmt));
    EXPECT_EQ(SQL_ERROR, PollUntilDone([&] { return ExecDirect(handles.stmt); }));
    EXPECT_EQ(std::vector<std::string>{"HYC00"}, ReadStates(SQL_HANDLE_STMT, handles.stmt));
    // The next call starts afresh.
    EXPECT_EQ(SQL_STILL_EXECUTING, ExecDirect(handles.stmt));
    EXPECT_EQ(SQL_ERROR, PollUntilDone([&] { return ExecDirect(handles.stmt); }));
}

TEST_F(AsyncTest, OtherFunctionsMeanwhileAreSequenceErrors)
{
    struct Case
    {
        const char* name;
        std::function<SQLRETURN(SQLHSTMT)> call;
    };
    const Case kCases[] = {
        {"SQLPrepare", [](SQLHSTMT h) { return Odbc().SQLPrepare(h, Sql(), SQL_NTS); }},
        {"SQLFetch", [](SQLHSTMT h) { return Odbc().SQLFetch(h); }},
        {"SQLExecute", [](SQLHSTMT h) { return Odbc().SQLExecute(h); }},
        {"SQLExecDirectW",
         [](SQLHSTMT h) {
             SQLWCHAR sql[] = {'S', 'E', 'L', 'E', 'C', 'T', ' ', '1', 0};
             return Odbc().SQLExecDirectW(h, sql, SQL_NTS);
         }},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SQL_STILL_EXECUTING, ExecDirect(handles.stmt));
        // The records of the pending call (the worker may have posted them already) stay beside
        // the refusal of the other function.
        EXPECT_EQ(SQL_ERROR, c.call(handles.stmt));
        EXPECT_TRUE(Contains(ReadStates(SQL_HANDLE_STMT, handles.stmt), "HY010"));
        // The pending call and its result are still there for the function that posted it.
        EXPECT_EQ(SQL_ERROR, PollUntilDone([&] { return ExecDirect(handles.stmt); }));
        EXPECT_TRUE(Contains(ReadStates(SQL_HANDLE_STMT, handles.stmt), "HYC00"));
    }
}

TEST_F(AsyncTest, FreeingAStatementWithAPendingCall)
{
    ASSERT_EQ(SQL_STILL_EXECUTING, ExecDirect(handles.stmt));
    const SQLRETURN rc = Odbc().SQLFreeHandle(SQL_HANDLE_STMT, handles.stmt);
    if (SQL_SUCCESS == rc)
    {
        EXPECT_EQ(SQL_INVALID_HANDLE, ExecDirect(handles.stmt));
        handles.stmt = SQL_NULL_HSTMT;
        return;
    }
    // Refused while the call is pending: a sequence error, and the statement goes afterwards.
    EXPECT_EQ(SQL_ERROR, rc);
    EXPECT_TRUE(Contains(ReadStates(SQL_HANDLE_STMT, handles.stmt), "HY010"));
    EXPECT_EQ(SQL_ERROR, PollUntilDone([&] { return ExecDirect(handles.stmt); }));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, handles.stmt));
    handles.stmt = SQL_NULL_HSTMT;
}

TEST_F(AsyncTest, DisconnectWithAPendingCall)
{
    ASSERT_EQ(SQL_STILL_EXECUTING, ExecDirect(handles.stmt));
    // Refused while the worker still runs the call; once it has ended (even before the poll)
    // the connection goes, and its statement with it.
    if (SQL_ERROR == Odbc().SQLDisconnect(handles.dbc))
    {
        EXPECT_EQ(std::vector<std::string>{"HY010"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
        EXPECT_EQ(SQL_ERROR, PollUntilDone([&] { return ExecDirect(handles.stmt); }));
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLDisconnect(handles.dbc));
    }
    handles.connected = false;
    EXPECT_EQ(SQL_INVALID_HANDLE, ExecDirect(handles.stmt));
    handles.stmt = SQL_NULL_HSTMT;
    handles.desc = SQL_NULL_HDESC;
}

TEST_F(AsyncTest, WithoutAsynchronyTheCallEndsAtOnce)
{
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(handles.stmt, SQL_ATTR_ASYNC_ENABLE,
                                                 reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_OFF), 0));
    EXPECT_EQ(SQL_ERROR, ExecDirect(handles.stmt));
    EXPECT_EQ(std::vector<std::string>{"HYC00"}, ReadStates(SQL_HANDLE_STMT, handles.stmt));
}

} // namespace
} // namespace VaravDirectLoad
