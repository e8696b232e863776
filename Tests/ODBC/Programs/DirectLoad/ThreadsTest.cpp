// Applications call the driver from many threads at once, each on its own handles or on
// connections of one shared environment: every call answers as it would alone.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <random>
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
    // A fixed number of runs for each statement, however fast the machine runs them.
    constexpr int kRuns = 200;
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
                for (int run = 0; (run < kRuns) && (0 == failures.load()); ++run)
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
    EXPECT_EQ(kStatements * kRuns, runs.load());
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

// What a call on the connection or one of its statements may answer while another thread
// disconnects or frees the connection: success, no data, an invalid handle once the statement
// is freed, or HY010 with its record; anything else is described in out_failure. An execution
// starts the connection's records afresh: a record of the connection may be gone when one ran
// between the call and the reading (in_executions tells).
struct Executions
{
    std::atomic<int> begun{0};
    std::atomic<int> ended{0};
    // Taken before a call: whether an execution may have run since.
    struct Mark
    {
        int begun;
        int ended;
    };
    Mark Take() const { return Mark{begun.load(), ended.load()}; }
    bool HaveRunSince(const Mark& in_mark) const
    {
        return (in_mark.begun != in_mark.ended) || (begun.load() != in_mark.begun);
    }
};

bool IsRaceAnswer(SQLRETURN in_rc, SQLSMALLINT in_type, SQLHANDLE in_handle, const char* in_call,
                  std::string& out_failure, const Executions* in_executions = nullptr,
                  Executions::Mark in_mark = Executions::Mark{0, 0}, int* io_cleared = nullptr)
{
    if (SQL_SUCCEEDED(in_rc) || (SQL_NO_DATA == in_rc) || (SQL_INVALID_HANDLE == in_rc))
    {
        return true;
    }
    const std::vector<std::string> states = ReadStates(in_type, in_handle);
    if ((SQL_ERROR == in_rc) && (std::vector<std::string>{"HY010"} == states))
    {
        return true;
    }
    if ((SQL_ERROR == in_rc) && states.empty() && (nullptr != in_executions) &&
        in_executions->HaveRunSince(in_mark))
    {
        *io_cleared += 1;
        return true;
    }
    out_failure = std::string(in_call) + " answered " + std::to_string(in_rc) + " with [" +
                  ::testing::PrintToString(states) + "] " + ReadDiagnosticText(in_type, in_handle);
    return false;
}

// Rounds on connections to the seeded store: two workers execute, fetch, read and now and then
// free statements of their own, while this thread, at a random moment, disconnects (again
// until it succeeds) or first tries to free the connection still connected. A disconnect that
// meets a call inside one of the statements answers HY010 and changes nothing; one that does
// not frees the statements, whose later calls find an invalid handle. Nothing crashes, nothing
// waits for ever (the watchdog aborts when a round does not end), and every SQL_ERROR has its
// record. A fixed number of rounds, however fast the machine runs them.
TEST(ThreadsTest, DisconnectRacesTheCallsOfItsStatements)
{
    std::mutex watchdogLock;
    std::condition_variable watchdogWake;
    bool isDone = false;
    int roundsEnded = 0;
    std::thread watchdog(
        [&]
        {
            std::unique_lock<std::mutex> lock(watchdogLock);
            for (int seen = -1; !isDone; seen = roundsEnded)
            {
                if (!watchdogWake.wait_for(lock, std::chrono::seconds(60),
                                           [&] { return isDone || (seen != roundsEnded); }))
                {
                    std::fprintf(stderr, "DisconnectRacesTheCallsOfItsStatements: no progress in 60 s\n");
                    std::abort();
                }
            }
        });
    const std::string text = std::string("DSN=") + kDsn + ";UID=" + kUser + ";PWD=" + kPassword +
                             ";SEED=" + VARAV_TEST_STORE_SEED;
    const OdbcFunctions& odbc = Odbc();
    std::mt19937 random(20261215);
    constexpr int kRounds = 100;
    std::string failure;
    std::mutex failureLock;
    int rounds = 0;
    int refusals = 0;
    int disconnectsBesideWork = 0;
    int cleared = 0;
    Executions executions;
    while ((rounds < kRounds) && failure.empty())
    {
        {
            std::lock_guard<std::mutex> lock(watchdogLock);
            roundsEnded = rounds;
        }
        watchdogWake.notify_all();
        ++rounds;
        Handles handles;
        SQLCHAR* const connectText = reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
        ASSERT_EQ(SQL_SUCCESS, odbc.SQLDriverConnect(handles.dbc, nullptr, connectText, SQL_NTS, nullptr, 0,
                                                     nullptr, SQL_DRIVER_NOPROMPT));
        handles.connected = true;
        constexpr int kWorkers = 2;
        SQLHSTMT statements[kWorkers] = {SQL_NULL_HSTMT, SQL_NULL_HSTMT};
        for (SQLHSTMT& stmt : statements)
        {
            ASSERT_EQ(SQL_SUCCESS, odbc.SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &stmt));
        }
        std::atomic<bool> stop(false);
        std::atomic<int> running(kWorkers);
        std::vector<std::thread> workers;
        for (int w = 0; w < kWorkers; ++w)
        {
            const unsigned seed = static_cast<unsigned>(random());
            workers.emplace_back(
                [&, w, seed]
                {
                    std::mt19937 own(seed);
                    const SQLHSTMT stmt = statements[w];
                    std::string failed;
                    // True to go on: the answer is one of the race's and the statement is there.
                    auto check = [&](SQLRETURN in_rc, const char* in_call) {
                        return IsRaceAnswer(in_rc, SQL_HANDLE_STMT, stmt, in_call, failed) &&
                               (SQL_INVALID_HANDLE != in_rc);
                    };
                    while (!stop.load() && failed.empty())
                    {
                        executions.begun += 1;
                        SQLRETURN rc = ExecText(stmt, "SELECT NAME, AGE FROM STORE.PEOPLE");
                        executions.ended += 1;
                        if (!check(rc, "SQLExecDirect"))
                        {
                            break;
                        }
                        while (SQL_SUCCESS == (rc = odbc.SQLFetch(stmt)))
                        {
                            char name[64];
                            SQLINTEGER age = 0;
                            SQLLEN length = 0;
                            if (!check(odbc.SQLGetData(stmt, 1, SQL_C_CHAR, name, sizeof(name), &length),
                                       "SQLGetData") ||
                                !check(odbc.SQLGetData(stmt, 2, SQL_C_SLONG, &age, 0, &length), "SQLGetData"))
                            {
                                break;
                            }
                        }
                        if (!failed.empty() || !check(rc, "SQLFetch") ||
                            !check(odbc.SQLFreeStmt(stmt, SQL_CLOSE), "SQLFreeStmt"))
                        {
                            break;
                        }
                        if (0 == own() % 8)
                        {
                            check(odbc.SQLFreeHandle(SQL_HANDLE_STMT, stmt), "SQLFreeHandle(STMT)");
                            break;
                        }
                    }
                    if (!failed.empty())
                    {
                        std::lock_guard<std::mutex> guard(failureLock);
                        failure = failed;
                    }
                    running -= 1;
                });
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        std::string failed;
        if (0 == rounds % 2)
        {
            // Still connected: refused, whatever the workers do.
            const Executions::Mark before = executions.Take();
            const SQLRETURN rc = odbc.SQLFreeHandle(SQL_HANDLE_DBC, handles.dbc);
            if ((SQL_ERROR != rc) ||
                !IsRaceAnswer(rc, SQL_HANDLE_DBC, handles.dbc, "SQLFreeHandle(DBC)", failed, &executions,
                              before, &cleared))
            {
                failed += " (SQLFreeHandle(DBC) of a connected handle answered " + std::to_string(rc) + ")";
            }
        }
        for (int attempt = 0; failed.empty(); ++attempt)
        {
            const bool isBesideWork = (0 != running.load());
            const Executions::Mark before = executions.Take();
            const SQLRETURN rc = odbc.SQLDisconnect(handles.dbc);
            if (!IsRaceAnswer(rc, SQL_HANDLE_DBC, handles.dbc, "SQLDisconnect", failed, &executions, before,
                              &cleared))
            {
                break;
            }
            if (SQL_SUCCESS == rc)
            {
                disconnectsBesideWork += isBesideWork ? 1 : 0;
                break;
            }
            ++refusals;
            if (20 == attempt)
            {
                // The workers finish their calls; the disconnect then finds none.
                stop = true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        stop = true;
        for (std::thread& worker : workers)
        {
            worker.join();
        }
        handles.connected = false;
        if (failed.empty() && (SQL_SUCCESS != odbc.SQLFreeHandle(SQL_HANDLE_DBC, handles.dbc)))
        {
            failed = "SQLFreeHandle(SQL_HANDLE_DBC) after the disconnect failed";
        }
        handles.dbc = SQL_NULL_HDBC;
        if (!failed.empty())
        {
            std::lock_guard<std::mutex> guard(failureLock);
            failure = failed;
        }
    }
    {
        std::lock_guard<std::mutex> lock(watchdogLock);
        isDone = true;
    }
    watchdogWake.notify_all();
    watchdog.join();
    EXPECT_EQ("", failure);
    std::printf("%d rounds, %d disconnects refused with HY010 (%d records started afresh by an "
                "execution), %d disconnects beside running workers\n",
                rounds, refusals, cleared, disconnectsBesideWork);
}

// A connection freed while another thread connects it answers HY010 with its record and
// changes nothing: the connect ends as it would have.
TEST(ThreadsTest, FreeingAConnectionThatAnotherThreadConnects)
{
    Handles handles;
    SQLRETURN connectResult = SQL_ERROR;
    {
        ScopedStoreSettings settings("Wait.Connect=800");
        std::thread connecting([&] { connectResult = handles.Connect(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(SQL_ERROR, Odbc().SQLFreeHandle(SQL_HANDLE_DBC, handles.dbc));
        EXPECT_EQ(std::vector<std::string>{"HY010"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
        connecting.join();
    }
    ASSERT_EQ(SQL_SUCCESS, connectResult);
    handles.connected = true;
    SQLCHAR name[64] = {0};
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetInfo(handles.dbc, SQL_DRIVER_NAME, name, sizeof(name), nullptr));
}

// Freeing a statement or a descriptor is no call on the connection: the connection's records
// stay for the thread that reads them.
TEST(ThreadsTest, FreeingAStatementOrDescriptorKeepsTheConnectionsRecords)
{
    Handles handles;
    handles.ConnectAndAllocate();
    const SQLSMALLINT kTypes[] = {SQL_HANDLE_STMT, SQL_HANDLE_DESC};
    for (SQLSMALLINT type : kTypes)
    {
        SCOPED_TRACE(type);
        SQLHANDLE handle = SQL_NULL_HANDLE;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(type, handles.dbc, &handle));
        SQLUINTEGER value = 0;
        ASSERT_EQ(SQL_ERROR, Odbc().SQLGetConnectAttr(handles.dbc, 99999, &value, 0, nullptr));
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(type, handle));
        EXPECT_EQ(std::vector<std::string>{"HY092"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
    }
}

} // namespace
} // namespace VaravDirectLoad
