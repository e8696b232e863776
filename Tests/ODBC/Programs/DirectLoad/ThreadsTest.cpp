// Applications call the driver from many threads at once, each on its own handles or on
// connections of one shared environment: every call answers as it would alone.
#include "DirectLoad.h"
#include "Watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    other.ConnectAndAllocate();
    const SQLLEN waitsBefore = WaitsBegun(other.stmt);
    Handles slow;
    std::atomic<bool> finished(false);
    SQLRETURN slowResult = SQL_ERROR;
    {
        // The connect waits until it is cancelled below, once the other calls are done.
        ScopedStoreSettings settings("Wait.Connect=60000");
        std::thread connecting([&] {
            slowResult = slow.Connect();
            finished = true;
        });
        AwaitWaitBeyond(other.stmt, waitsBefore);
        // Meanwhile, on other handles: allocation, information, a connection's life.
        Handles meanwhile;
        SQLCHAR name[64] = {0};
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLGetInfo(other.dbc, SQL_DRIVER_NAME, name, sizeof(name), nullptr));
        SQLHSTMT stmt = SQL_NULL_HSTMT;
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, other.dbc, &stmt));
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, stmt));
        EXPECT_FALSE(finished.load()) << "the other calls waited for the slow connect";
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCancelHandle(SQL_HANDLE_DBC, slow.dbc));
        connecting.join();
    }
    EXPECT_EQ(SQL_ERROR, slowResult);
    EXPECT_EQ(std::vector<std::string>{"HY008"}, ReadStates(SQL_HANDLE_DBC, slow.dbc));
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

// A connection's records are cleared by the next call on the connection itself, never by a
// call on one of its statements: an execution or a catalog call leaves them for the
// application, adding only what the data store's connection reports while the statement works.
TEST(ThreadsTest, StatementCallsKeepTheConnectionsRecords)
{
    Handles handles;
    handles.ConnectAndAllocate();
    struct Case
    {
        const char* name;
        const char* settings;
        SQLUINTEGER autoCommit;
        SQLULEN async;
        std::function<SQLRETURN()> run;
        std::vector<std::string> states; // of the connection after the statement's call
    };
    const Case kCases[] = {
        {"SQLExecDirect",
         "",
         SQL_AUTOCOMMIT_ON,
         SQL_ASYNC_ENABLE_OFF,
         [&] { return ExecText(handles.stmt, "COUNT 1"); },
         {"HY092"}},
        {"SQLExecute",
         "",
         SQL_AUTOCOMMIT_ON,
         SQL_ASYNC_ENABLE_OFF,
         [&]
         {
             const SQLRETURN rc = PrepareText(handles.stmt, "COUNT 1");
             return (SQL_SUCCESS == rc) ? Odbc().SQLExecute(handles.stmt) : rc;
         },
         {"HY092"}},
        {"SQLTables",
         "",
         SQL_AUTOCOMMIT_ON,
         SQL_ASYNC_ENABLE_OFF,
         [&] { return Odbc().SQLTables(handles.stmt, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0); },
         {"HY092"}},
        {"SQLExecDirect on a worker",
         "",
         SQL_AUTOCOMMIT_ON,
         SQL_ASYNC_ENABLE_ON,
         [&]
         {
             SQLRETURN rc = SQL_STILL_EXECUTING;
             while (SQL_STILL_EXECUTING == rc)
             {
                 rc = ExecText(handles.stmt, "COUNT 1");
             }
             return rc;
         },
         {"HY092"}},
        {"SQLExecDirect that begins a transaction",
         "Warn.BeginTransaction=01000 begun",
         SQL_AUTOCOMMIT_OFF,
         SQL_ASYNC_ENABLE_OFF,
         [&] { return ExecText(handles.stmt, "COUNT 1"); },
         {"HY092", "01000"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetConnectAttr(
                                   handles.dbc, SQL_ATTR_AUTOCOMMIT,
                                   reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(c.autoCommit)), 0));
        SQLUINTEGER value = 0;
        ASSERT_EQ(SQL_ERROR, Odbc().SQLGetConnectAttr(handles.dbc, 99999, &value, 0, nullptr));
        ASSERT_EQ(std::vector<std::string>{"HY092"}, ReadStates(SQL_HANDLE_DBC, handles.dbc));
        ASSERT_EQ(SQL_SUCCESS,
                  Odbc().SQLSetStmtAttr(handles.stmt, SQL_ATTR_ASYNC_ENABLE,
                                        reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(c.async)), 0));
        {
            ScopedStoreSettings settings(c.settings);
            EXPECT_EQ(SQL_SUCCESS, c.run());
        }
        EXPECT_EQ(c.states, ReadStates(SQL_HANDLE_DBC, handles.dbc));
        // The next call on the connection starts its records afresh.
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLEndTran(SQL_HANDLE_DBC, handles.dbc, SQL_COMMIT));
        EXPECT_EQ(std::vector<std::string>(), ReadStates(SQL_HANDLE_DBC, handles.dbc));
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeStmt(handles.stmt, SQL_CLOSE));
    }
}

// A data store that allows it (the test store by default) runs statements of one connection
// side by side: a statement runs and ends while another statement of the connection sleeps in
// the data store, which is cancelled only afterwards.
TEST(ThreadsTest, StatementsOfOneConnectionRunSideBySide)
{
    Handles handles;
    handles.ConnectAndAllocate();
    SQLHSTMT other = SQL_NULL_HSTMT;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &other));
    SQLRETURN sleepResult = SQL_SUCCESS;
    const SQLLEN before = SleepsBegun();
    // Far longer than the other statement takes; a sleep whose cancel is missed ends by itself.
    std::thread sleeper([&] { sleepResult = ExecText(handles.stmt, "SLEEP 10000"); });
    AwaitSleepBeyond(before);
    EXPECT_EQ(SQL_SUCCESS, ExecText(other, "COUNT 1"));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCancel(handles.stmt));
    sleeper.join();
    // Cancelled, not run to its end: the other statement did not wait for it.
    EXPECT_EQ(SQL_ERROR, sleepResult);
    EXPECT_EQ(std::vector<std::string>{"HY008"}, ReadStates(SQL_HANDLE_STMT, handles.stmt));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, other));
}

// Runs in_call on in_other, a second statement of the connection, in a thread of its own while
// the connection's first statement sleeps in the data store, and returns what the call answered.
// With one statement of a connection at a time the call waits for the sleep, which ends by
// SQLCancel once the call has been seen waiting.
SQLRETURN RunWhileTheConnectionSleeps(Handles& io_handles, SQLHSTMT in_other,
                                      const std::function<SQLRETURN(SQLHSTMT)>& in_call)
{
    SQLRETURN sleepResult = SQL_SUCCESS;
    const SQLLEN before = SleepsBegun();
    std::thread sleeper([&] { sleepResult = ExecText(io_handles.stmt, "SLEEP 10000"); });
    AwaitSleepBeyond(before);
    std::atomic<bool> isDone(false);
    SQLRETURN result = SQL_ERROR;
    std::thread caller(
        [&]
        {
            result = in_call(in_other);
            isDone = true;
        });
    // A call that waits cannot end before the cancel, however slow the machine: the look fails
    // only for a call that does not wait, which ends well within it.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(isDone.load());
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCancel(io_handles.stmt));
    sleeper.join();
    caller.join();
    EXPECT_EQ(SQL_ERROR, sleepResult);
    EXPECT_EQ(std::vector<std::string>{"HY008"}, ReadStates(SQL_HANDLE_STMT, io_handles.stmt));
    return result;
}

// A data store that runs one statement of a connection at a time: an execution holds the
// connection until it ends, so the other statement waits. Needs a process of its own, since
// the driver reads the switch when it starts.
TEST(StatementConcurrency, OneAtATimeHoldsTheConnection)
{
    ScopedStoreSettings settings("StatementConcurrency=0");
    Handles handles;
    handles.ConnectAndAllocate();
    SQLHSTMT other = SQL_NULL_HSTMT;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &other));
    EXPECT_EQ(SQL_SUCCESS,
              RunWhileTheConnectionSleeps(handles, other, [](SQLHSTMT h) { return ExecText(h, "COUNT 1"); }));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, other));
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
        EXPECT_EQ(c.code, RunWhileTheConnectionSleeps(handles, other, c.run));
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, other));
    }
}

// What a call on the connection or one of its statements may answer while another thread
// disconnects or frees the connection: success, no data, an invalid handle once the statement
// is freed, or HY010 with its record; anything else is described in out_failure.
bool IsRaceAnswer(SQLRETURN in_rc, SQLSMALLINT in_type, SQLHANDLE in_handle, const char* in_call,
                  std::string& out_failure)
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
    Watchdog watchdog("DisconnectRacesTheCallsOfItsStatements", std::chrono::seconds(60));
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
    while ((rounds < kRounds) && failure.empty())
    {
        watchdog.Progress();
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
                        SQLRETURN rc = ExecText(stmt, "SELECT NAME, AGE FROM STORE.PEOPLE");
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
            const SQLRETURN rc = odbc.SQLFreeHandle(SQL_HANDLE_DBC, handles.dbc);
            if ((SQL_ERROR != rc) ||
                !IsRaceAnswer(rc, SQL_HANDLE_DBC, handles.dbc, "SQLFreeHandle(DBC)", failed))
            {
                failed += " (SQLFreeHandle(DBC) of a connected handle answered " + std::to_string(rc) + ")";
            }
        }
        for (int attempt = 0; failed.empty(); ++attempt)
        {
            const bool isBesideWork = (0 != running.load());
            const SQLRETURN rc = odbc.SQLDisconnect(handles.dbc);
            if (!IsRaceAnswer(rc, SQL_HANDLE_DBC, handles.dbc, "SQLDisconnect", failed))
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
    EXPECT_EQ("", failure);
    std::printf("%d rounds, %d disconnects refused with HY010, %d disconnects beside running workers\n",
                rounds, refusals, disconnectsBesideWork);
}

// A connection freed while another thread connects it answers HY010 with its record and
// changes nothing: the connect ends as it would have.
TEST(ThreadsTest, FreeingAConnectionThatAnotherThreadConnects)
{
    Handles reader;
    reader.ConnectAndAllocate();
    const SQLLEN waitsBefore = WaitsBegun(reader.stmt);
    Handles handles;
    SQLRETURN connectResult = SQL_ERROR;
    {
        ScopedStoreSettings settings("Wait.Connect=800");
        std::thread connecting([&] { connectResult = handles.Connect(); });
        // Inside the connect (or, on a machine slower than the wait, past it: connected, which
        // refuses the free all the same).
        AwaitWaitBeyond(reader.stmt, waitsBefore);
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

// A refused call on a connection keeps its record while another thread executes statements of
// the connection, however the two interleave: every SQL_ERROR is read with its record. The
// refusals do not depend on timing (a statement awaits a value sent at execution, and the
// connection stays connected), so every round checks the record.
TEST(ThreadsTest, RefusedConnectionCallsKeepTheirRecordsBesideExecutions)
{
    Handles handles;
    handles.ConnectAndAllocate();
    SQLHSTMT waiting = SQL_NULL_HSTMT;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &waiting));
    SQLINTEGER marker = 0;
    SQLLEN length = SQL_DATA_AT_EXEC;
    ASSERT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(waiting, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0,
                                                   0, &marker, 0, &length));
    ASSERT_EQ(SQL_NEED_DATA, ExecText(waiting, "ECHO 1"));
    std::atomic<bool> stop(false);
    std::string workerFailure;
    std::thread worker(
        [&]
        {
            while (!stop.load())
            {
                if ((SQL_SUCCESS != ExecText(handles.stmt, "COUNT 1")) ||
                    (SQL_SUCCESS != Odbc().SQLFreeStmt(handles.stmt, SQL_CLOSE)))
                {
                    workerFailure = ReadDiagnosticText(SQL_HANDLE_STMT, handles.stmt);
                    return;
                }
            }
        });
    struct Case
    {
        const char* name;
        std::function<SQLRETURN()> call;
        const char* state;
    };
    const Case kCases[] = {
        {"SQLDisconnect", [&] { return Odbc().SQLDisconnect(handles.dbc); }, "HY010"},
        {"SQLFreeHandle(DBC)", [&] { return Odbc().SQLFreeHandle(SQL_HANDLE_DBC, handles.dbc); }, "HY010"},
        {"SQLGetConnectAttr",
         [&]
         {
             SQLUINTEGER value = 0;
             return Odbc().SQLGetConnectAttr(handles.dbc, 99999, &value, 0, nullptr);
         },
         "HY092"},
    };
    constexpr int kRecordRounds = 2000;
    int withoutRecord = 0;
    std::string failure;
    for (const Case& c : kCases)
    {
        for (int round = 0; (round < kRecordRounds) && failure.empty(); ++round)
        {
            const SQLRETURN rc = c.call();
            const std::vector<std::string> states = ReadStates(SQL_HANDLE_DBC, handles.dbc);
            if (SQL_ERROR != rc)
            {
                failure = std::string(c.name) + " answered " + std::to_string(rc);
            }
            else if (states.empty())
            {
                ++withoutRecord;
            }
            else if (std::vector<std::string>{c.state} != states)
            {
                failure = std::string(c.name) + " left " + ::testing::PrintToString(states);
            }
        }
    }
    stop = true;
    worker.join();
    EXPECT_EQ("", workerFailure);
    EXPECT_EQ("", failure);
    EXPECT_EQ(0, withoutRecord) << "refusals read without their record";
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCancel(waiting));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, waiting));
}

// Runs the two calls on two threads released together and waits for both.
void CallTogether(const std::function<void()>& in_first, const std::function<void()>& in_second)
{
    std::atomic<int> ready(0);
    auto run = [&ready](const std::function<void()>* in_call)
    {
        ready += 1;
        while (2 != ready.load())
        {
            std::this_thread::yield();
        }
        (*in_call)();
    };
    std::thread first(run, &in_first);
    std::thread second(run, &in_second);
    first.join();
    second.join();
}

constexpr int kEnvironmentRounds = 2000;

// A new ODBC 3 environment, or null after a failed expectation.
SQLHENV NewEnvironment()
{
    SQLHENV env = SQL_NULL_HENV;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env));
    EXPECT_EQ(SQL_SUCCESS,
              Odbc().SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION,
                                   reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(SQL_OV_ODBC3)), 0));
    return env;
}

// Two threads that free one environment at once: one frees it, the other finds an invalid
// handle, on every round.
TEST(ThreadsTest, TwoThreadsFreeingOneEnvironment)
{
    std::string failure;
    for (int round = 0; (round < kEnvironmentRounds) && failure.empty(); ++round)
    {
        const SQLHENV env = NewEnvironment();
        ASSERT_NE(nullptr, env);
        SQLRETURN results[2] = {SQL_ERROR, SQL_ERROR};
        CallTogether([&] { results[0] = Odbc().SQLFreeHandle(SQL_HANDLE_ENV, env); },
                     [&] { results[1] = Odbc().SQLFreeHandle(SQL_HANDLE_ENV, env); });
        std::sort(std::begin(results), std::end(results));
        if ((SQL_INVALID_HANDLE != results[0]) || (SQL_SUCCESS != results[1]))
        {
            failure = "round " + std::to_string(round) + ": " + std::to_string(results[0]) + ", " +
                      std::to_string(results[1]);
        }
    }
    EXPECT_EQ("", failure);
}

// A call on an environment that another thread frees either runs whole before the environment
// goes (and answers as it would alone) or finds an invalid handle; the free succeeds, unless
// the call allocated a connection first, which the free then refuses with HY010 (the
// environment staying usable). No connection is ever added to a freed environment.
TEST(ThreadsTest, CallsOnAnEnvironmentThatAnotherThreadFrees)
{
    struct Case
    {
        const char* name;
        std::function<SQLRETURN(SQLHENV, SQLHDBC&)> call;
    };
    const Case kCases[] = {
        {"SQLGetEnvAttr",
         [](SQLHENV in_env, SQLHDBC&)
         {
             SQLINTEGER version = 0;
             return Odbc().SQLGetEnvAttr(in_env, SQL_ATTR_ODBC_VERSION, &version, 0, nullptr);
         }},
        {"SQLSetEnvAttr",
         [](SQLHENV in_env, SQLHDBC&)
         {
             return Odbc().SQLSetEnvAttr(in_env, SQL_ATTR_ODBC_VERSION,
                                         reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(SQL_OV_ODBC3)),
                                         0);
         }},
        {"SQLEndTran(ENV)",
         [](SQLHENV in_env, SQLHDBC&) { return Odbc().SQLEndTran(SQL_HANDLE_ENV, in_env, SQL_COMMIT); }},
        {"SQLAllocHandle(DBC)", [](SQLHENV in_env, SQLHDBC& out_dbc)
         { return Odbc().SQLAllocHandle(SQL_HANDLE_DBC, in_env, &out_dbc); }},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        std::string failure;
        for (int round = 0; (round < kEnvironmentRounds) && failure.empty(); ++round)
        {
            const SQLHENV env = NewEnvironment();
            ASSERT_NE(nullptr, env);
            SQLHDBC dbc = SQL_NULL_HDBC;
            SQLRETURN called = SQL_ERROR;
            SQLRETURN freed = SQL_ERROR;
            CallTogether([&] { called = c.call(env, dbc); },
                         [&] { freed = Odbc().SQLFreeHandle(SQL_HANDLE_ENV, env); });
            const std::string answers = "round " + std::to_string(round) + ": " + std::to_string(called) +
                                        ", free " + std::to_string(freed);
            if ((SQL_SUCCESS != called) && (SQL_INVALID_HANDLE != called))
            {
                failure = answers;
            }
            else if (SQL_NULL_HDBC == dbc)
            {
                if (SQL_SUCCESS != freed)
                {
                    failure = answers;
                }
            }
            else if ((SQL_ERROR != freed) ||
                     (std::vector<std::string>{"HY010"} != ReadStates(SQL_HANDLE_ENV, env)))
            {
                failure = answers + " with a connection allocated";
            }
            else if ((SQL_SUCCESS != Odbc().SQLFreeHandle(SQL_HANDLE_DBC, dbc)) ||
                     (SQL_SUCCESS != Odbc().SQLFreeHandle(SQL_HANDLE_ENV, env)))
            {
                failure = answers + ": the environment refused its free stays unusable";
            }
        }
        EXPECT_EQ("", failure);
    }
}

// SQLEndTran on an environment takes each connection's lock while a connection's own calls ask
// the environment for its ODBC version: neither waits for the other, on every round (a deadlock
// is ended by the watchdog).
TEST(ThreadsTest, EnvironmentTransactionsBesideConnectionAttributes)
{
    const OdbcFunctions& odbc = Odbc();
    SQLHENV env = SQL_NULL_HENV;
    ASSERT_EQ(SQL_SUCCESS, odbc.SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env));
    ASSERT_EQ(SQL_SUCCESS,
              odbc.SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION,
                                 reinterpret_cast<SQLPOINTER>(static_cast<intptr_t>(SQL_OV_ODBC3_80)), 0));
    SQLHDBC dbc = SQL_NULL_HDBC;
    ASSERT_EQ(SQL_SUCCESS, odbc.SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc));
    SQLCHAR dsn[] = "VaravTest";
    SQLCHAR user[] = "tester";
    SQLCHAR password[] = "secret";
    ASSERT_EQ(SQL_SUCCESS, odbc.SQLConnect(dbc, dsn, SQL_NTS, user, SQL_NTS, password, SQL_NTS));
    constexpr int kCalls = 200000;
    std::atomic<int> failures(0);
    {
        Watchdog watchdog("EnvironmentTransactionsBesideConnectionAttributes", std::chrono::seconds(60));
        CallTogether(
            [&]
            {
                for (int i = 0; i < kCalls; ++i)
                {
                    failures += (SQL_SUCCESS != odbc.SQLEndTran(SQL_HANDLE_ENV, env, SQL_COMMIT));
                    if (0 == i % 1000)
                    {
                        watchdog.Progress();
                    }
                }
            },
            [&]
            {
                for (int i = 0; i < kCalls; ++i)
                {
                    failures += (SQL_SUCCESS !=
                                 odbc.SQLSetConnectAttr(dbc, SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE,
                                                        reinterpret_cast<SQLPOINTER>(
                                                            static_cast<intptr_t>(SQL_ASYNC_DBC_ENABLE_OFF)),
                                                        0));
                }
            });
    }
    EXPECT_EQ(0, failures);
    EXPECT_EQ(SQL_SUCCESS, odbc.SQLDisconnect(dbc));
    EXPECT_EQ(SQL_SUCCESS, odbc.SQLFreeHandle(SQL_HANDLE_DBC, dbc));
    EXPECT_EQ(SQL_SUCCESS, odbc.SQLFreeHandle(SQL_HANDLE_ENV, env));
}

} // namespace
} // namespace VaravDirectLoad
