// Applications call the driver from many threads at once, each on its own handles or on
// connections of one shared environment: every call answers as it would alone.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace VaravDirectLoad
{
namespace
{

constexpr int kThreads = 8;
constexpr int kRounds = 25;

// One connection's life on the given environment; counts the calls that did not answer as
// expected.
void ConnectionLife(SQLHENV in_env, std::atomic<int>& io_failures)
{
    const OdbcFunctions& odbc = Odbc();
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLCHAR dsn[] = "VaravTest";
    SQLCHAR user[] = "tester";
    SQLCHAR password[] = "secret";
    SQLCHAR name[64] = {0};
    int failures = 0;
    failures += (SQL_SUCCESS != odbc.SQLAllocHandle(SQL_HANDLE_DBC, in_env, &dbc));
    failures += (SQL_SUCCESS != odbc.SQLConnect(dbc, dsn, SQL_NTS, user, SQL_NTS, password, SQL_NTS));
    failures += (SQL_SUCCESS != odbc.SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt));
    failures += (SQL_SUCCESS != odbc.SQLGetInfo(dbc, SQL_DRIVER_NAME, name, sizeof(name), nullptr));
    failures += (std::string("libvidovevodbc_test.so") != reinterpret_cast<char*>(name));
    // A refused call leaves its one record on this thread's statement only.
    failures += (SQL_ERROR != odbc.SQLPrepare(stmt, dsn, SQL_NTS));
    failures += (std::vector<std::string>{"HYC00"} != ReadStates(SQL_HANDLE_STMT, stmt));
    failures += (SQL_SUCCESS != odbc.SQLFreeHandle(SQL_HANDLE_STMT, stmt));
    failures += (SQL_SUCCESS != odbc.SQLDisconnect(dbc));
    failures += (SQL_SUCCESS != odbc.SQLFreeHandle(SQL_HANDLE_DBC, dbc));
    io_failures += failures;
}

TEST(ThreadsTest, ConnectionsOfOneEnvironment)
{
    Handles shared;
    std::atomic<int> failures(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round)
            {
                ConnectionLife(shared.env, failures);
            }
        });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(0, failures.load());
}

TEST(ThreadsTest, EnvironmentsOfTheirOwn)
{
    std::atomic<int> failures(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&] {
            const OdbcFunctions& odbc = Odbc();
            for (int round = 0; round < kRounds; ++round)
            {
                SQLHENV env = SQL_NULL_HENV;
                int failed = (SQL_SUCCESS != odbc.SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env));
                failed += (SQL_SUCCESS != odbc.SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION,
                                                             reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
                failures += failed;
                ConnectionLife(env, failures);
                failures += (SQL_SUCCESS != odbc.SQLFreeHandle(SQL_HANDLE_ENV, env));
            }
        });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(0, failures.load());
}

// A connect that takes its time holds up nothing but itself.
TEST(ThreadsTest, SlowConnectBlocksNoOtherHandle)
{
    Handles other;
    ASSERT_EQ(SQL_SUCCESS, other.Connect());
    Handles slow;
    std::atomic<bool> started(false);
    std::atomic<bool> finished(false);
    SQLRETURN slowResult = SQL_ERROR;
    {
        ScopedStoreSettings settings("Wait.Connect=1500");
        std::thread connecting([&] {
            started = true;
            slowResult = slow.Connect();
            finished = true;
        });
        while (!started)
        {
            std::this_thread::yield();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Meanwhile, on other handles: allocation, information, a connection's life.
        Handles meanwhile;
        SQLCHAR name[64] = {0};
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetInfo(other.dbc, SQL_DRIVER_NAME, name, sizeof(name), nullptr));
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, other.dbc, &stmt));
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, stmt));
        EXPECT_FALSE(finished.load()) << "the other calls waited for the slow connect";
        connecting.join();
    }
    EXPECT_EQ(SQL_SUCCESS, slowResult);
}

// Threads that share one connection to the seeded store, each with statements of its own
// made, prepared, run and freed over and over: every statement builds the connection's SQL
// engine and reads its properties while the others do the same. Each count is the one the
// statement gives alone.
TEST(ThreadsTest, StatementsOfOneSeededConnection)
{
    Handles handles;
    const std::string text = std::string("DSN=") + kDsn + ";UID=" + kUser + ";PWD=" + kPassword +
                             ";SEED=" + VARAV_TEST_STORE_SEED;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLDriverConnect(handles.dbc, nullptr,
                                                   reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())),
                                                   SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
    handles.connected = true;
    // Ages in STORE.PEOPLE: 34, 27, NULL, 41, 27, 52, 19.
    constexpr SQLINTEGER kAges[] = {30, 26, 40, 18};
    constexpr SQLBIGINT kCounts[] = {3, 5, 2, 6};
    constexpr int kStatements = 4;
    const std::chrono::steady_clock::time_point end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::atomic<int> failures(0);
    std::atomic<int> runs(0);
    std::vector<std::string> firstFailure(kStatements);
    std::vector<std::thread> threads;
    for (int t = 0; t < kStatements; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                const OdbcFunctions& odbc = Odbc();
                while ((std::chrono::steady_clock::now() < end) && (0 == failures.load()))
                {
                    SQLHSTMT stmt = SQL_NULL_HSTMT;
                    SQLINTEGER age = kAges[t];
                    SQLBIGINT count = -1;
                    std::string failed;
                    if (SQL_SUCCESS != odbc.SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &stmt))
                    {
                        failures += 1;
                        return;
                    }
                    if (SQL_SUCCESS != PrepareText(stmt, "SELECT COUNT(*) FROM STORE.PEOPLE WHERE AGE > ?"))
                    {
                        failed = "prepare: " + ReadDiagnosticText(SQL_HANDLE_STMT, stmt);
                    }
                    else if ((SQL_SUCCESS != odbc.SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER,
                                                                   0, 0, &age, 0, nullptr)) ||
                             (SQL_SUCCESS != odbc.SQLExecute(stmt)))
                    {
                        failed = "execute: " + ReadDiagnosticText(SQL_HANDLE_STMT, stmt);
                    }
                    else if ((SQL_SUCCESS != odbc.SQLFetch(stmt)) ||
                             (SQL_SUCCESS != odbc.SQLGetData(stmt, 1, SQL_C_SBIGINT, &count, 0, nullptr)) ||
                             (kCounts[t] != count))
                    {
                        failed = "count " + std::to_string(count) + ": " + ReadDiagnosticText(SQL_HANDLE_STMT, stmt);
                    }
                    if (SQL_SUCCESS != odbc.SQLFreeHandle(SQL_HANDLE_STMT, stmt))
                    {
                        failed += " free failed";
                    }
                    if (!failed.empty())
                    {
                        firstFailure[t] = failed;
                        failures += 1;
                        return;
                    }
                    runs += 1;
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(0, failures.load()) << ::testing::PrintToString(firstFailure);
    EXPECT_LT(kStatements, runs.load());
}

// An execution starts the connection's diagnostics afresh, as a catalog call does.
TEST(ThreadsTest, ExecutionsClearTheConnectionsRecords)
{
    Handles handles;
    handles.ConnectAndAllocate();
    struct Case
    {
        const char* name;
        std::function<SQLRETURN()> run;
    };
    const Case kCases[] = {
        {"SQLExecDirect", [&] { return ExecText(handles.stmt, "COUNT 1"); }},
        {"SQLExecute",
         [&]
         {
             Odbc().SQLFreeStmt(handles.stmt, SQL_CLOSE);
             const SQLRETURN rc = PrepareText(handles.stmt, "COUNT 1");
             return (SQL_SUCCESS == rc) ? Odbc().SQLExecute(handles.stmt) : rc;
         }},
        {"SQLTables",
         [&]
         {
             Odbc().SQLFreeStmt(handles.stmt, SQL_CLOSE);
             return Odbc().SQLTables(handles.stmt, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
         }},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        SQLUINTEGER value = 0;
        ASSERT_EQ(SQL_ERROR, Odbc().SQLGetConnectAttr(handles.dbc, 99999, &value, 0, nullptr));
        ASSERT_EQ(std::vector<std::string>{"HY092"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
        EXPECT_EQ(SQL_SUCCESS, c.run());
        EXPECT_EQ(std::vector<std::string>(), ReadStates(SQL_HANDLE_DBC, handles.dbc));
    }
}

// How long a statement of a connection takes to run while another statement of the same
// connection sleeps in the data store for in_sleep milliseconds.
std::chrono::milliseconds RunBesideASleepingStatement(int in_sleep)
{
    Handles handles;
    handles.ConnectAndAllocate();
    SQLHSTMT other = SQL_NULL_HSTMT;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &other));
    std::atomic<bool> started(false);
    std::thread sleeper(
        [&]
        {
            started = true;
            EXPECT_EQ(SQL_SUCCESS, ExecText(handles.stmt, "SLEEP " + std::to_string(in_sleep)));
        });
    while (!started)
    {
        std::this_thread::yield();
    }
    // Long enough for the sleeping statement to be inside its execution.
    std::this_thread::sleep_for(std::chrono::milliseconds(in_sleep * 3 / 10));
    const std::chrono::steady_clock::time_point begin = std::chrono::steady_clock::now();
    EXPECT_EQ(SQL_SUCCESS, ExecText(other, "COUNT 1"));
    const std::chrono::milliseconds took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin);
    sleeper.join();
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, other));
    return took;
}

// A data store that allows it (the test store by default) runs statements of one connection
// side by side.
TEST(ThreadsTest, StatementsOfOneConnectionRunSideBySide)
{
    EXPECT_GT(std::chrono::milliseconds(1000), RunBesideASleepingStatement(2000));
}

// A data store that runs one statement of a connection at a time: an execution holds the
// connection until it ends, so the other statement waits. Needs a process of its own, since
// the driver reads the switch when it starts.
TEST(StatementConcurrency, OneAtATimeHoldsTheConnection)
{
    ScopedStoreSettings settings("StatementConcurrency=0");
    EXPECT_LE(std::chrono::milliseconds(800), RunBesideASleepingStatement(2000));
}

// With one statement of a connection at a time, the functions that change what a statement
// holds in the data store wait for the running statement of the connection as executions do:
// each is called on another statement while one sleeps in the data store.
TEST(StatementConcurrency, PrepareMoreResultsCloseAndFreeHoldTheConnection)
{
    ScopedStoreSettings settings("StatementConcurrency=0");
    struct Case
    {
        const char* name;
        const char* opened; // run on the other statement before the sleep begins, or null
        std::function<SQLRETURN(SQLHSTMT)> run;
        SQLRETURN code;
    };
    const Case kCases[] = {
        {"SQLPrepare", nullptr, [](SQLHSTMT h) { return PrepareText(h, "COUNT 1"); }, SQL_SUCCESS},
        {"SQLMoreResults", "MULTI ROWS 1; COUNT 1", [](SQLHSTMT h) { return Odbc().SQLMoreResults(h); },
         SQL_SUCCESS},
        {"SQLCloseCursor", "ROWS 1", [](SQLHSTMT h) { return Odbc().SQLCloseCursor(h); }, SQL_SUCCESS},
        {"SQLFreeStmt(SQL_CLOSE)", "ROWS 1", [](SQLHSTMT h) { return Odbc().SQLFreeStmt(h, SQL_CLOSE); },
         SQL_SUCCESS},
        {"SQLFreeStmt(SQL_UNBIND)", nullptr, [](SQLHSTMT h) { return Odbc().SQLFreeStmt(h, SQL_UNBIND); },
         SQL_SUCCESS},
    };
    constexpr int kSleep = 1000;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        Handles handles;
        handles.ConnectAndAllocate();
        SQLHSTMT other = SQL_NULL_HSTMT;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &other));
        if (nullptr != c.opened)
        {
            ASSERT_EQ(SQL_SUCCESS, ExecText(other, c.opened));
        }
        std::atomic<bool> started(false);
        std::thread sleeper(
            [&]
            {
                started = true;
                EXPECT_EQ(SQL_SUCCESS, ExecText(handles.stmt, "SLEEP " + std::to_string(kSleep)));
            });
        while (!started)
        {
            std::this_thread::yield();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kSleep * 3 / 10));
        const std::chrono::steady_clock::time_point begin = std::chrono::steady_clock::now();
        EXPECT_EQ(c.code, c.run(other));
        const std::chrono::milliseconds took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin);
        sleeper.join();
        EXPECT_LE(std::chrono::milliseconds(kSleep * 4 / 10), took);
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, other));
    }
}

} // namespace
} // namespace VaravDirectLoad
