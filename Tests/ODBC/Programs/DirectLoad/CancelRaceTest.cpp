// SQLCancel from one thread meeting a call that another thread makes on the statement outside
// the call's cancelable work (before the call begins it, or after it has ended it and before
// it returns): the cancel has nothing to stop, returns SQL_SUCCESS and changes nothing, so the
// call's result, records, cursor and need-data phase stay its own. The driver's step points
// hold each thread exactly where a case needs it. A looping race of executions and cancels on
// several statements checks every answer, whatever the interleaving.
#include "DirectLoad.h"
#include "HeldThread.h"
#include "Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace VaravDirectLoad
{
// Named, so that the helpers stay apart from those of the other case files in the unity build.
namespace CancelRace
{

// Grouped by age: the group of the bound age divides by zero (22012) while the statement
// executes; any other age runs.
constexpr char kGroupedQuery[] =
    "SELECT AGE, SUM(10 / (AGE - ?)) FROM STORE.PEOPLE GROUP BY AGE ORDER BY AGE";
constexpr SQLINTEGER kFailingAge = 27;
constexpr SQLINTEGER kRunningAge = 30;

// Where the driver holds a call that is about to begin its cancelable work or has ended it, a
// poll that has collected its asynchronous call's end, and a cancel that has arrived on the
// statement.
constexpr char kWorkBegins[] = "CancelableWorkBegins";
constexpr char kWorkEnded[] = "CancelableWorkEnded";
constexpr char kPostedWorkCollected[] = "PostedWorkCollected";
constexpr char kCancelArrived[] = "CancelArrived";

// A connection to the seeded store (of the ODBC version given) and a statement prepared with
// the grouped query, its parameter bound to age, or sent at execution.
class GroupedStatement
{
public:
    GroupedStatement(SQLINTEGER in_odbcVersion, bool in_isSentAtExecution, SQLINTEGER in_age)
        : handles(in_odbcVersion), age(in_age)
    {
        const std::string text = std::string("DSN=") + kDsn + ";UID=" + kUser + ";PWD=" + kPassword +
                                 ";SEED=" + VARAV_TEST_STORE_SEED;
        EXPECT_EQ(SQL_SUCCESS,
                  Odbc().SQLDriverConnect(handles.dbc, nullptr,
                                          reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())),
                                          SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
        handles.connected = true;
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, &handles.stmt));
        stmt = handles.stmt;
        EXPECT_EQ(SQL_SUCCESS, PrepareText(stmt, kGroupedQuery));
        length = in_isSentAtExecution ? SQL_DATA_AT_EXEC : 0;
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0,
                                                       0, &age, 0, &length));
    }

    Handles handles;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLINTEGER age;
    SQLLEN length = 0;
};

// Polls an asynchronous call until it ends.
SQLRETURN PollToTheEnd(const std::function<SQLRETURN()>& in_poll)
{
    SQLRETURN rc = in_poll();
    while (SQL_STILL_EXECUTING == rc)
    {
        std::this_thread::yield();
        rc = in_poll();
    }
    return rc;
}

// The order in which the held call and the held cancel go on.
enum Order
{
    // The call returns; then the cancel, which arrived while the call was held, goes on.
    CALL_RETURNS_FIRST,
    // The cancel goes on while the call is still held; then the call goes on (held once its
    // cancelable work has ended: the order of the two is not forced from there).
    CANCEL_GOES_ON_FIRST,
    // The cancel arrives before the call begins (on this thread) and goes on once it returned.
    CANCEL_ARRIVES_BEFORE_THE_CALL,
};

TEST(CancelRaceTest, CancelMeetingACallOutsideItsCancelableWorkLeavesItWhole)
{
    struct Case
    {
        const char* name;
        SQLINTEGER odbcVersion;
        bool isSentAtExecution;
        SQLINTEGER age;
        // On this thread, before the call.
        std::function<void(GroupedStatement&)> before;
        // The call the cancel meets, and the step point where the driver holds it.
        std::function<SQLRETURN(GroupedStatement&)> call;
        const char* heldAt;
        Order order;
        SQLRETURN expected;
        std::vector<std::string> states;
        // On this thread, afterwards: the rest of what the call left is there.
        std::function<void(GroupedStatement&)> after;
        // The cancel made with SQLCancelHandle rather than SQLCancel.
        bool isCancelHandle = false;
    };
    const std::function<void(GroupedStatement&)> nothing = [](GroupedStatement&) {};
    const std::function<SQLRETURN(GroupedStatement&)> execute = [](GroupedStatement& io_s)
    { return Odbc().SQLExecute(io_s.stmt); };
    const std::function<void(GroupedStatement&)> awaitingData = [](GroupedStatement& io_s)
    {
        SQLPOINTER token = nullptr;
        EXPECT_EQ(SQL_NEED_DATA, Odbc().SQLExecute(io_s.stmt));
        EXPECT_EQ(SQL_NEED_DATA, Odbc().SQLParamData(io_s.stmt, &token));
    };
    const std::function<void(GroupedStatement&)> cursorOpen = [](GroupedStatement& io_s)
    {
        // The first group, ages ordered with NULL first or last: either way a row.
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFetch(io_s.stmt));
        EXPECT_EQ(std::vector<std::string>(), ReadStates(SQL_HANDLE_STMT, io_s.stmt));
    };
    const Case kCases[] = {
        {"SQLExecute that fails, returning before the cancel goes on",
         SQL_OV_ODBC3,
         false,
         kFailingAge,
         nothing,
         execute,
         kWorkEnded,
         CALL_RETURNS_FIRST,
         SQL_ERROR,
         {"22012"},
         nothing},
        {"SQLExecute that fails, the cancel going on while it is held",
         SQL_OV_ODBC3,
         false,
         kFailingAge,
         nothing,
         execute,
         kWorkEnded,
         CANCEL_GOES_ON_FIRST,
         SQL_ERROR,
         {"22012"},
         nothing},
        {"SQLExecute that fails, the cancel arriving before it began",
         SQL_OV_ODBC3,
         false,
         kFailingAge,
         nothing,
         execute,
         nullptr,
         CANCEL_ARRIVES_BEFORE_THE_CALL,
         SQL_ERROR,
         {"22012"},
         nothing},
        {"SQLExecute that fails, met by SQLCancelHandle",
         SQL_OV_ODBC3,
         false,
         kFailingAge,
         nothing,
         execute,
         kWorkEnded,
         CALL_RETURNS_FIRST,
         SQL_ERROR,
         {"22012"},
         nothing,
         true},
        {"SQLExecute that fails, the cancel arriving as it begins",
         SQL_OV_ODBC3,
         false,
         kFailingAge,
         nothing,
         execute,
         kWorkBegins,
         CALL_RETURNS_FIRST,
         SQL_ERROR,
         {"22012"},
         nothing},
        {"SQLExecute of an ODBC 2 application that opens a cursor",
         SQL_OV_ODBC2,
         false,
         kRunningAge,
         nothing,
         execute,
         kWorkEnded,
         CALL_RETURNS_FIRST,
         SQL_SUCCESS,
         {},
         cursorOpen},
        {"SQLParamData that runs the execution, which fails",
         SQL_OV_ODBC3,
         true,
         kFailingAge,
         [&](GroupedStatement& io_s)
         {
             awaitingData(io_s);
             EXPECT_EQ(SQL_SUCCESS, Odbc().SQLPutData(io_s.stmt, &io_s.age, 0));
         },
         [](GroupedStatement& io_s)
         {
             SQLPOINTER token = nullptr;
             return Odbc().SQLParamData(io_s.stmt, &token);
         },
         kWorkEnded,
         CALL_RETURNS_FIRST,
         SQL_ERROR,
         {"22012"},
         nothing},
        {"SQLPutData while the execution awaits the value",
         SQL_OV_ODBC3,
         true,
         kRunningAge,
         awaitingData,
         [](GroupedStatement& io_s) { return Odbc().SQLPutData(io_s.stmt, &io_s.age, 0); },
         kWorkEnded,
         CALL_RETURNS_FIRST,
         SQL_SUCCESS,
         {},
         [&](GroupedStatement& io_s)
         {
             // The need-data phase goes on: the last value runs the statement.
             SQLPOINTER token = nullptr;
             EXPECT_EQ(SQL_SUCCESS, Odbc().SQLParamData(io_s.stmt, &token));
             cursorOpen(io_s);
         }},
        {"the poll that collects an asynchronous execution that failed",
         SQL_OV_ODBC3,
         false,
         kFailingAge,
         [](GroupedStatement& io_s)
         {
             EXPECT_EQ(SQL_SUCCESS,
                       Odbc().SQLSetStmtAttr(io_s.stmt, SQL_ATTR_ASYNC_ENABLE,
                                             reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_ON), 0));
             EXPECT_EQ(SQL_STILL_EXECUTING, Odbc().SQLExecute(io_s.stmt));
         },
         [](GroupedStatement& io_s) { return PollToTheEnd([&] { return Odbc().SQLExecute(io_s.stmt); }); },
         kPostedWorkCollected,
         CALL_RETURNS_FIRST,
         SQL_ERROR,
         {"22012"},
         nothing},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        GroupedStatement s(c.odbcVersion, c.isSentAtExecution, c.age);
        c.before(s);
        SQLRETURN callResult = SQL_INVALID_HANDLE;
        SQLRETURN cancelResult = SQL_INVALID_HANDLE;
        const std::function<void()> cancel = [&]
        {
            cancelResult =
                c.isCancelHandle ? Odbc().SQLCancelHandle(SQL_HANDLE_STMT, s.stmt) : Odbc().SQLCancel(s.stmt);
        };
        if (CANCEL_ARRIVES_BEFORE_THE_CALL == c.order)
        {
            HeldThread canceller(cancel);
            EXPECT_TRUE(canceller.HoldAt(kCancelArrived));
            callResult = c.call(s);
            canceller.Release();
            canceller.Finish();
        }
        else
        {
            HeldThread caller([&] { callResult = c.call(s); });
            EXPECT_TRUE(caller.HoldAt(c.heldAt));
            HeldThread canceller(cancel);
            EXPECT_TRUE(canceller.HoldAt(kCancelArrived));
            if (CANCEL_GOES_ON_FIRST == c.order)
            {
                canceller.Release();
                caller.Release();
            }
            else
            {
                caller.Release();
                caller.Finish();
                canceller.Release();
            }
            caller.Finish();
            canceller.Finish();
        }
        EXPECT_EQ(SQL_SUCCESS, cancelResult);
        EXPECT_EQ(c.expected, callResult);
        EXPECT_EQ(c.states, ReadStates(SQL_HANDLE_STMT, s.stmt));
        c.after(s);
    }
}

// One statement's executions on a thread of its own and the cancels of another thread, which
// cancels at random moments: while nothing runs, while the execution begins, runs or ends. Only
// the moment between the execution's return and the reading of its records is kept free of
// cancels, since a cancel made then, with nothing running, clears them as any call does: the
// step points close that gate as the execution ends (once a cancel already let through has
// arrived) and the executing thread opens it again once it has read its records.
class RacingPair
{
public:
    // Each thread draws from a generator of its own, seeded from in_seed.
    RacingPair(SQLHDBC in_dbc, unsigned in_seed) : m_executeRandom(in_seed), m_cancelRandom(in_seed + 1)
    {
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, in_dbc, &m_stmt));
        EXPECT_EQ(SQL_SUCCESS, PrepareText(m_stmt, kGroupedQuery));
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(m_stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER,
                                                       0, 0, &m_age, 0, nullptr));
    }

    ~RacingPair() { Odbc().SQLFreeHandle(SQL_HANDLE_STMT, m_stmt); }

    // Runs in_executions executions beside the cancels; the first answer that breaks the rules,
    // or empty.
    std::string Run(int in_executions, Watchdog& io_watchdog)
    {
        {
            HeldThread canceller([this] { Cancel(); },
                                 [this](const std::string& in_step)
                                 {
                                     if (kCancelArrived == in_step)
                                     {
                                         Arrived();
                                     }
                                 });
            HeldThread executor([&] { Execute(in_executions, io_watchdog); },
                                [this](const std::string& in_step)
                                {
                                    if (kWorkEnded == in_step)
                                    {
                                        CloseGate();
                                    }
                                });
            executor.Join();
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_isDone = true;
            }
            m_changed.notify_all();
            canceller.Join();
        }
        return m_executeFailure + m_cancelFailure;
    }

    int failed = 0;
    int cancelled = 0;
    int succeeded = 0;
    int cancels = 0;

private:
    void Execute(int in_executions, Watchdog& io_watchdog)
    {
        for (int i = 0; (i < in_executions) && m_executeFailure.empty(); ++i)
        {
            io_watchdog.Progress();
            const bool isFailing = (0 == m_executeRandom() % 2);
            m_age = isFailing ? kFailingAge : kRunningAge;
            const SQLRETURN rc = Odbc().SQLExecute(m_stmt);
            const std::vector<std::string> states = ReadStates(SQL_HANDLE_STMT, m_stmt);
            OpenGate();
            if ((SQL_ERROR == rc) && (1 == states.size()) && ("HY008" == states[0]))
            {
                ++cancelled;
            }
            else if ((SQL_ERROR == rc) && isFailing && (std::vector<std::string>{"22012"} == states))
            {
                ++failed;
            }
            else if ((SQL_SUCCESS == rc) && !isFailing && states.empty())
            {
                ++succeeded;
                // The cursor is there; a cancel may stop the fetch itself.
                const SQLRETURN fetched = Odbc().SQLFetch(m_stmt);
                const std::vector<std::string> fetchStates = ReadStates(SQL_HANDLE_STMT, m_stmt);
                OpenGate();
                if ((SQL_SUCCESS != fetched) &&
                    ((SQL_ERROR != fetched) || (std::vector<std::string>{"HY008"} != fetchStates)))
                {
                    m_executeFailure = "SQLFetch answered " + std::to_string(fetched) + " with " +
                                       ::testing::PrintToString(fetchStates);
                }
                if (SQL_SUCCESS != Odbc().SQLFreeStmt(m_stmt, SQL_CLOSE))
                {
                    m_executeFailure = "SQLFreeStmt(SQL_CLOSE) failed";
                }
            }
            else
            {
                m_executeFailure = std::string("SQLExecute of age ") + std::to_string(m_age) + " answered " +
                                   std::to_string(rc) + " with " + ::testing::PrintToString(states);
            }
        }
    }

    void Cancel()
    {
        for (;;)
        {
            // A random moment: a few turns given up to the other threads.
            for (unsigned turns = m_cancelRandom() % 64; 0 < turns; --turns)
            {
                std::this_thread::yield();
            }
            {
                std::unique_lock<std::mutex> lock(m_lock);
                m_changed.wait(lock, [this] { return m_isDone || !m_isGateClosed; });
                if (m_isDone)
                {
                    return;
                }
                m_isArriving = true;
            }
            const SQLRETURN rc = Odbc().SQLCancel(m_stmt);
            // Arrived in any case, should the step not have come.
            Arrived();
            ++cancels;
            if (SQL_SUCCESS != rc)
            {
                m_cancelFailure = "SQLCancel answered " + std::to_string(rc);
            }
        }
    }

    // The canceller's step: its cancel is on the statement.
    void Arrived()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_isArriving = false;
        }
        m_changed.notify_all();
    }

    // The executor's step: a call has ended its cancelable work and is about to return. No
    // cancel starts until its records are read; one let through already arrives first.
    void CloseGate()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_isGateClosed = true;
        m_changed.wait(lock, [this] { return !m_isArriving; });
    }

    void OpenGate()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_isGateClosed = false;
        }
        m_changed.notify_all();
    }

    std::mt19937 m_executeRandom;
    std::mt19937 m_cancelRandom;
    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
    SQLINTEGER m_age = kRunningAge;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_isGateClosed = false;
    bool m_isArriving = false;
    bool m_isDone = false;
    // Each written by its own thread only.
    std::string m_executeFailure;
    std::string m_cancelFailure;
};

// Three statements of one seeded connection, each executed again and again on a thread of its
// own (failing with 22012 or running, at random) while another thread cancels it at random
// moments. Every execution ends with its own answer and records (22012 for a failing one, rows
// for a running one) or with HY008 when the cancel stopped it; every cancel answers
// SQL_SUCCESS. A fixed number of executions, however fast the machine runs them.
TEST(CancelRaceTest, ExecutionsAndCancelsAtRandomMoments)
{
    Watchdog watchdog("ExecutionsAndCancelsAtRandomMoments", std::chrono::seconds(60));
    GroupedStatement connection(SQL_OV_ODBC3, false, kRunningAge);
    constexpr int kPairs = 3;
    constexpr int kExecutions = 150;
    std::vector<std::unique_ptr<RacingPair>> pairs;
    for (int p = 0; p < kPairs; ++p)
    {
        pairs.emplace_back(new RacingPair(connection.handles.dbc, 20261215u + static_cast<unsigned>(p)));
    }
    std::vector<std::string> failures(kPairs);
    std::vector<std::thread> threads;
    for (int p = 0; p < kPairs; ++p)
    {
        threads.emplace_back([&, p] { failures[p] = pairs[p]->Run(kExecutions, watchdog); });
    }
    int failed = 0;
    int cancelled = 0;
    int succeeded = 0;
    int cancels = 0;
    for (int p = 0; p < kPairs; ++p)
    {
        threads[p].join();
        EXPECT_EQ("", failures[p]);
        failed += pairs[p]->failed;
        cancelled += pairs[p]->cancelled;
        succeeded += pairs[p]->succeeded;
        cancels += pairs[p]->cancels;
    }
    EXPECT_EQ(kPairs * kExecutions, failed + cancelled + succeeded);
    std::printf("%d executions failed with 22012, %d cancelled, %d ran; %d cancels\n", failed, cancelled,
                succeeded, cancels);
}

} // namespace CancelRace
} // namespace VaravDirectLoad
