// SQLCancel from one thread meeting a call that another thread makes on the statement. A cancel
// that arrives once the call's work is done (the call has ended its cancelable work, or left the
// statement, and not returned) has nothing to stop: it returns SQL_SUCCESS, and the call's
// result, records and cursor stay its own; a need-data phase the call leads into ends, as it
// would had the cancel come just after the call returned. A cancel made before the call began
// changes nothing of it, the need-data phase of an execution included; but a need-data phase
// whose execution began before the cancel ends, whichever of its calls enters meanwhile. A
// cancel that arrives before the call's work is done, at whatever step, ends the call with
// HY008. The driver's step points hold each thread exactly where a case needs it. A looping race
// of executions and cancels on several statements checks every answer, whatever the
// interleaving.
#include "DirectLoad.h"
#include "HeldThread.h"
#include "Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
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

// Where the driver holds a call that is about to begin its cancelable work, whose work runs,
// that is about to prepare its text, that has ended its work, that has let other calls into the
// statement and not left it, or has left the statement and not returned; a poll that has
// collected its asynchronous call's end, and a cancel that has arrived on the statement.
constexpr char kWorkBegins[] = "CancelableWorkBegins";
constexpr char kWorkRuns[] = "CancelableWorkRuns";
constexpr char kPrepareBegins[] = "PrepareBegins";
constexpr char kWorkEnded[] = "CancelableWorkEnded";
constexpr char kCallLeaving[] = "CallLeavingHandle";
constexpr char kCallLeft[] = "CallLeftHandle";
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
    // The cancel, which arrived while the call was held, goes on and returns; then the call
    // goes on.
    CANCEL_RETURNS_FIRST,
    // The cancel arrives before the call begins (on this thread) and goes on once it returned.
    CANCEL_ARRIVES_BEFORE_THE_CALL,
    // The cancel arrives before the call begins (on a thread of its own), goes on and returns
    // while the call is held; then the call goes on.
    CANCEL_MADE_BEFORE_RETURNS_WHILE_THE_CALL_IS_HELD,
};

// The call of a case and the cancel of another thread, met in the order given (the call held at
// in_heldAt); the answers of both.
void MeetCall(GroupedStatement& io_s, const std::function<SQLRETURN(GroupedStatement&)>& in_call,
              const char* in_heldAt, Order in_order, bool in_isCancelHandle, SQLRETURN& out_callResult,
              SQLRETURN& out_cancelResult)
{
    out_callResult = SQL_INVALID_HANDLE;
    out_cancelResult = SQL_INVALID_HANDLE;
    const std::function<void()> cancel = [&]
    {
        out_cancelResult = in_isCancelHandle ? Odbc().SQLCancelHandle(SQL_HANDLE_STMT, io_s.stmt)
                                             : Odbc().SQLCancel(io_s.stmt);
    };
    const std::function<void()> call = [&] { out_callResult = in_call(io_s); };
    if (CANCEL_ARRIVES_BEFORE_THE_CALL == in_order)
    {
        HeldThread canceller(cancel);
        EXPECT_TRUE(canceller.HoldAt(kCancelArrived));
        call();
        canceller.Release();
        canceller.Finish();
        return;
    }
    if (CANCEL_MADE_BEFORE_RETURNS_WHILE_THE_CALL_IS_HELD == in_order)
    {
        HeldThread canceller(cancel);
        EXPECT_TRUE(canceller.HoldAt(kCancelArrived));
        HeldThread caller(call);
        EXPECT_TRUE(caller.HoldAt(in_heldAt));
        canceller.Release();
        canceller.Finish();
        caller.Release();
        caller.Finish();
        return;
    }
    HeldThread caller(call);
    EXPECT_TRUE(caller.HoldAt(in_heldAt));
    HeldThread canceller(cancel);
    EXPECT_TRUE(canceller.HoldAt(kCancelArrived));
    switch (in_order)
    {
    case CANCEL_GOES_ON_FIRST:
        canceller.Release();
        caller.Release();
        break;
    case CANCEL_RETURNS_FIRST:
        canceller.Release();
        canceller.Finish();
        caller.Release();
        break;
    default:
        caller.Release();
        caller.Finish();
        canceller.Release();
        break;
    }
    caller.Finish();
    canceller.Finish();
}

// A call that a cancel of another thread meets, the order the two go on in, and what the call
// leaves.
struct MeetingCase
{
    std::string name;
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

void RunMeetings(const std::vector<MeetingCase>& in_cases)
{
    for (const MeetingCase& c : in_cases)
    {
        SCOPED_TRACE(c.name);
        GroupedStatement s(c.odbcVersion, c.isSentAtExecution, c.age);
        c.before(s);
        SQLRETURN callResult = SQL_INVALID_HANDLE;
        SQLRETURN cancelResult = SQL_INVALID_HANDLE;
        MeetCall(s, c.call, c.heldAt, c.order, c.isCancelHandle, callResult, cancelResult);
        EXPECT_EQ(SQL_SUCCESS, cancelResult);
        EXPECT_EQ(c.expected, callResult);
        EXPECT_EQ(c.states, ReadStates(SQL_HANDLE_STMT, s.stmt));
        c.after(s);
    }
}

void Nothing(GroupedStatement&) {}

SQLRETURN Execute(GroupedStatement& io_s)
{
    return Odbc().SQLExecute(io_s.stmt);
}

// The grouped query run at once, its parameter as bound.
SQLRETURN ExecuteDirect(GroupedStatement& io_s)
{
    return ExecText(io_s.stmt, kGroupedQuery);
}

SQLRETURN ParamData(GroupedStatement& io_s)
{
    SQLPOINTER token = nullptr;
    return Odbc().SQLParamData(io_s.stmt, &token);
}

SQLRETURN PutData(GroupedStatement& io_s)
{
    return Odbc().SQLPutData(io_s.stmt, &io_s.age, 0);
}

// An asynchronous execution, polled to its end.
SQLRETURN ExecuteOnThePool(GroupedStatement& io_s)
{
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(io_s.stmt, SQL_ATTR_ASYNC_ENABLE,
                                                 reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_ON), 0));
    return PollToTheEnd([&] { return Odbc().SQLExecute(io_s.stmt); });
}

// The execution waits for the value, asked for (S8), or asked for and sent (S10).
void AwaitingData(GroupedStatement& io_s)
{
    EXPECT_EQ(SQL_NEED_DATA, Odbc().SQLExecute(io_s.stmt));
}

void AskedForData(GroupedStatement& io_s)
{
    AwaitingData(io_s);
    EXPECT_EQ(SQL_NEED_DATA, ParamData(io_s));
}

void DataSent(GroupedStatement& io_s)
{
    AskedForData(io_s);
    EXPECT_EQ(SQL_SUCCESS, PutData(io_s));
}

// The value asked for as text, which the driver gathers from its pieces before the data store
// sees it.
void AskedForText(GroupedStatement& io_s)
{
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(io_s.stmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 8,
                                                   0, &io_s.age, 0, &io_s.length));
    AskedForData(io_s);
}

SQLRETURN PutText(GroupedStatement& io_s)
{
    return Odbc().SQLPutData(io_s.stmt, const_cast<char*>("30"), 2);
}

void CursorOpen(GroupedStatement& io_s)
{
    // The first group, ages ordered with NULL first or last: either way a row.
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFetch(io_s.stmt));
    EXPECT_EQ(std::vector<std::string>(), ReadStates(SQL_HANDLE_STMT, io_s.stmt));
}

// The cancel is spent: the statement runs again, prepared anew, its value bound.
void RunsAgain(GroupedStatement& io_s)
{
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeStmt(io_s.stmt, SQL_CLOSE));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(io_s.stmt, SQL_ATTR_ASYNC_ENABLE,
                                                 reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_OFF), 0));
    io_s.length = 0;
    EXPECT_EQ(SQL_SUCCESS, PrepareText(io_s.stmt, kGroupedQuery));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLExecute(io_s.stmt));
    CursorOpen(io_s);
}

// The statement awaits no data (HY010), and the cancel is spent.
void NeedDataEnded(GroupedStatement& io_s)
{
    EXPECT_EQ(SQL_ERROR, ParamData(io_s));
    EXPECT_EQ(std::vector<std::string>{"HY010"}, ReadStates(SQL_HANDLE_STMT, io_s.stmt));
    RunsAgain(io_s);
}

TEST(CancelRaceTest, CancelMeetingACallWhoseWorkIsDoneOrNotItsOwnLeavesItWhole)
{
    RunMeetings({
        {"SQLExecute that fails, returning before the cancel goes on",
         SQL_OV_ODBC3,
         false,
         kFailingAge,
         Nothing,
         Execute,
         kWorkEnded,
         CALL_RETURNS_FIRST,
         SQL_ERROR,
         {"22012"},
         Nothing},
        {"SQLExecute that fails, the cancel going on while it is held",
         SQL_OV_ODBC3,
         false,
         kFailingAge,
         Nothing,
         Execute,
         kWorkEnded,
         CANCEL_GOES_ON_FIRST,
         SQL_ERROR,
         {"22012"},
         Nothing},
        {"SQLExecute that fails, the cancel returning while it has left the statement",
         SQL_OV_ODBC3,
         false,
         kFailingAge,
         Nothing,
         Execute,
         kCallLeft,
         CANCEL_RETURNS_FIRST,
         SQL_ERROR,
         {"22012"},
         Nothing},
        {"SQLExecDirect that fails, the cancel returning while it has left the statement",
         SQL_OV_ODBC3,
         false,
         kFailingAge,
         Nothing,
         ExecuteDirect,
         kCallLeft,
         CANCEL_RETURNS_FIRST,
         SQL_ERROR,
         {"22012"},
         Nothing},
        {"SQLParamData that runs the execution, which fails, the cancel returning while it has left "
         "the statement",
         SQL_OV_ODBC3,
         true,
         kFailingAge,
         DataSent,
         ParamData,
         kCallLeft,
         CANCEL_RETURNS_FIRST,
         SQL_ERROR,
         {"22012"},
         Nothing},
        {"SQLExecute that fails, the cancel arriving before it began",
         SQL_OV_ODBC3,
         false,
         kFailingAge,
         Nothing,
         Execute,
         nullptr,
         CANCEL_ARRIVES_BEFORE_THE_CALL,
         SQL_ERROR,
         {"22012"},
         Nothing},
        {"SQLExecute that fails, the cancel made before it began returning as it begins",
         SQL_OV_ODBC3,
         false,
         kFailingAge,
         Nothing,
         Execute,
         kWorkBegins,
         CANCEL_MADE_BEFORE_RETURNS_WHILE_THE_CALL_IS_HELD,
         SQL_ERROR,
         {"22012"},
         Nothing},
        {"SQLExecute that fails, the cancel made before it began returning while its work runs",
         SQL_OV_ODBC3,
         false,
         kFailingAge,
         Nothing,
         Execute,
         kWorkRuns,
         CANCEL_MADE_BEFORE_RETURNS_WHILE_THE_CALL_IS_HELD,
         SQL_ERROR,
         {"22012"},
         Nothing},
        {"SQLExecDirect that fails, the cancel made before it began returning as it prepares",
         SQL_OV_ODBC3,
         false,
         kFailingAge,
         Nothing,
         ExecuteDirect,
         kPrepareBegins,
         CANCEL_MADE_BEFORE_RETURNS_WHILE_THE_CALL_IS_HELD,
         SQL_ERROR,
         {"22012"},
         Nothing},
        {"SQLExecute that fails, met by SQLCancelHandle",
         SQL_OV_ODBC3,
         false,
         kFailingAge,
         Nothing,
         Execute,
         kWorkEnded,
         CALL_RETURNS_FIRST,
         SQL_ERROR,
         {"22012"},
         Nothing,
         true},
        {"SQLExecute that fails, the cancel arriving as it begins and going on once it returned",
         SQL_OV_ODBC3,
         false,
         kFailingAge,
         Nothing,
         Execute,
         kWorkBegins,
         CALL_RETURNS_FIRST,
         SQL_ERROR,
         {"22012"},
         Nothing},
        {"SQLExecute of an ODBC 2 application that opens a cursor",
         SQL_OV_ODBC2,
         false,
         kRunningAge,
         Nothing,
         Execute,
         kWorkEnded,
         CALL_RETURNS_FIRST,
         SQL_SUCCESS,
         {},
         CursorOpen},
        {"SQLParamData that runs the execution, which fails",
         SQL_OV_ODBC3,
         true,
         kFailingAge,
         DataSent,
         ParamData,
         kWorkEnded,
         CALL_RETURNS_FIRST,
         SQL_ERROR,
         {"22012"},
         Nothing},
        {"SQLPutData while the execution awaits the value, the cancel made before it began",
         SQL_OV_ODBC3,
         true,
         kRunningAge,
         AskedForData,
         PutData,
         nullptr,
         CANCEL_ARRIVES_BEFORE_THE_CALL,
         SQL_SUCCESS,
         {},
         // The call keeps its answer; the phase, whose execution began before the cancel, ends.
         NeedDataEnded},
        {"SQLExecute that awaits data, the cancel made before it began returning while its work runs",
         SQL_OV_ODBC3,
         true,
         kRunningAge,
         Nothing,
         Execute,
         kWorkRuns,
         CANCEL_MADE_BEFORE_RETURNS_WHILE_THE_CALL_IS_HELD,
         SQL_NEED_DATA,
         {},
         [](GroupedStatement& io_s)
         {
             // The need-data phase goes on: the value asked for and sent runs the statement.
             EXPECT_EQ(SQL_NEED_DATA, ParamData(io_s));
             EXPECT_EQ(SQL_SUCCESS, PutData(io_s));
             EXPECT_EQ(SQL_SUCCESS, ParamData(io_s));
             CursorOpen(io_s);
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
         Nothing},
    });
}

// A cancel that arrives after the call entered the statement and returns before the call's work
// is done, whatever step the call is at: before its cancelable work begins (the cancel then finds
// nothing running), as the text is prepared, while the work runs before the data store's executor
// is reset or before the need-data phase goes on. The call ends with HY008 and no other record; a
// need-data phase ends; the next call runs.
TEST(CancelRaceTest, CancelArrivingBeforeTheCallsWorkIsDoneEndsIt)
{
    const std::vector<std::string> cancelled{"HY008"};
    RunMeetings({
        {"SQLExecute, as it begins", SQL_OV_ODBC3, false, kRunningAge, Nothing, Execute, kWorkBegins,
         CANCEL_RETURNS_FIRST, SQL_ERROR, cancelled, RunsAgain},
        {"SQLExecute, while its work runs", SQL_OV_ODBC3, false, kRunningAge, Nothing, Execute, kWorkRuns,
         CANCEL_RETURNS_FIRST, SQL_ERROR, cancelled, RunsAgain},
        {"SQLExecute met by SQLCancelHandle, as it begins", SQL_OV_ODBC3, false, kRunningAge, Nothing,
         Execute, kWorkBegins, CANCEL_RETURNS_FIRST, SQL_ERROR, cancelled, RunsAgain, true},
        {"SQLExecute of an ODBC 2 application, as it begins", SQL_OV_ODBC2, false, kRunningAge, Nothing,
         Execute, kWorkBegins, CANCEL_RETURNS_FIRST, SQL_ERROR, {"S1008"}, RunsAgain},
        {"SQLExecDirect, as it begins", SQL_OV_ODBC3, false, kRunningAge, Nothing, ExecuteDirect, kWorkBegins,
         CANCEL_RETURNS_FIRST, SQL_ERROR, cancelled, RunsAgain},
        {"SQLExecDirect, as it prepares the text", SQL_OV_ODBC3, false, kRunningAge, Nothing, ExecuteDirect,
         kPrepareBegins, CANCEL_RETURNS_FIRST, SQL_ERROR, cancelled, RunsAgain},
        {"SQLExecute on the pool, as it begins", SQL_OV_ODBC3, false, kRunningAge, Nothing, ExecuteOnThePool,
         kWorkBegins, CANCEL_RETURNS_FIRST, SQL_ERROR, cancelled, RunsAgain},
        {"SQLExecute on the pool, while its work runs", SQL_OV_ODBC3, false, kRunningAge, Nothing,
         ExecuteOnThePool, kWorkRuns, CANCEL_RETURNS_FIRST, SQL_ERROR, cancelled, RunsAgain},
        {"SQLExecute that would await data, while its work runs", SQL_OV_ODBC3, true, kRunningAge, Nothing,
         Execute, kWorkRuns, CANCEL_RETURNS_FIRST, SQL_ERROR, cancelled, NeedDataEnded},
        {"SQLParamData that would ask for the value, while its work runs", SQL_OV_ODBC3, true, kRunningAge,
         AwaitingData, ParamData, kWorkRuns, CANCEL_RETURNS_FIRST, SQL_ERROR, cancelled, NeedDataEnded},
        {"SQLPutData, as it begins", SQL_OV_ODBC3, true, kRunningAge, AskedForData, PutData, kWorkBegins,
         CANCEL_RETURNS_FIRST, SQL_ERROR, cancelled, NeedDataEnded},
        {"SQLPutData, while its work runs", SQL_OV_ODBC3, true, kRunningAge, AskedForData, PutData, kWorkRuns,
         CANCEL_RETURNS_FIRST, SQL_ERROR, cancelled, NeedDataEnded},
        {"SQLPutData of a piece of text, while its work runs", SQL_OV_ODBC3, true, kRunningAge, AskedForText,
         PutText, kWorkRuns, CANCEL_RETURNS_FIRST, SQL_ERROR, cancelled,
         [](GroupedStatement& io_s)
         {
             EXPECT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(io_s.stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG,
                                                            SQL_INTEGER, 0, 0, &io_s.age, 0, &io_s.length));
             NeedDataEnded(io_s);
         }},
        {"SQLParamData that would run the execution, as it begins", SQL_OV_ODBC3, true, kRunningAge, DataSent,
         ParamData, kWorkBegins, CANCEL_RETURNS_FIRST, SQL_ERROR, cancelled, NeedDataEnded},
        {"SQLFetch, as it begins", SQL_OV_ODBC3, false, kRunningAge,
         [](GroupedStatement& io_s) { EXPECT_EQ(SQL_SUCCESS, Execute(io_s)); },
         [](GroupedStatement& io_s) { return Odbc().SQLFetch(io_s.stmt); }, kWorkBegins, CANCEL_RETURNS_FIRST,
         SQL_ERROR, cancelled, RunsAgain},
    });
}

// A call that leads into a need-data phase (or goes on in it), what it answers when nothing
// stops it, and what is done on the statement before it.
struct NeedDataCall
{
    const char* name;
    std::function<void(GroupedStatement&)> before;
    std::function<SQLRETURN(GroupedStatement&)> call;
    SQLRETURN answer;
    // Whether the call prepares a text (SQLExecDirect).
    bool isPreparing;
    // Where the statement's value binding is put back once the phase ended.
    std::function<void(GroupedStatement&)> rebind;
};

// A step point of the call where a cancel meets it, and the order in which the two go on.
struct NeedDataMeeting
{
    const char* heldAt;
    Order order;
    // The call's work is not done: the cancel stops it (HY008).
    bool isWorkStopped;
};

// A cancel that arrives while a call that leads into a need-data phase is inside the statement,
// whatever step the call is at, ends the call or the phase. At the steps before its work is done,
// once the cancel has returned, the call ends with HY008. At the later steps (its work ended; it
// has let other calls into the statement; it has left it), and at every step when the call
// returns before the cancel goes on, the call answers as it would have and the phase ends: the
// next SQLParamData is a sequence error (HY010), as after a cancel made just after the call
// returned; the statement then runs again. So does a poll that collects an asynchronous execution
// awaiting data.
TEST(CancelRaceTest, CancelMeetingACallThatLeadsIntoNeedDataEndsThePhase)
{
    const auto keepBinding = [](GroupedStatement&) {};
    const std::vector<NeedDataCall> calls{
        {"SQLExecute that awaits the value", Nothing, Execute, SQL_NEED_DATA, false, keepBinding},
        {"SQLExecDirect that awaits the value", Nothing, ExecuteDirect, SQL_NEED_DATA, true, keepBinding},
        {"SQLParamData that asks for the value", AwaitingData, ParamData, SQL_NEED_DATA, false, keepBinding},
        {"SQLPutData of the value", AskedForData, PutData, SQL_SUCCESS, false, keepBinding},
        {"SQLPutData of a piece of text", AskedForText, PutText, SQL_SUCCESS, false,
         [](GroupedStatement& io_s)
         {
             EXPECT_EQ(SQL_SUCCESS, Odbc().SQLBindParameter(io_s.stmt, 1, SQL_PARAM_INPUT, SQL_C_SLONG,
                                                            SQL_INTEGER, 0, 0, &io_s.age, 0, &io_s.length));
         }},
    };
    const std::vector<NeedDataMeeting> meetings{
        {kWorkBegins, CANCEL_RETURNS_FIRST, true},   {kWorkBegins, CALL_RETURNS_FIRST, false},
        {kPrepareBegins, CANCEL_RETURNS_FIRST, true}, {kPrepareBegins, CALL_RETURNS_FIRST, false},
        {kWorkRuns, CANCEL_RETURNS_FIRST, true},     {kWorkRuns, CALL_RETURNS_FIRST, false},
        {kWorkEnded, CANCEL_RETURNS_FIRST, false},   {kWorkEnded, CANCEL_GOES_ON_FIRST, false},
        {kWorkEnded, CALL_RETURNS_FIRST, false},     {kCallLeaving, CANCEL_RETURNS_FIRST, false},
        {kCallLeaving, CANCEL_GOES_ON_FIRST, false}, {kCallLeaving, CALL_RETURNS_FIRST, false},
        {kCallLeft, CANCEL_RETURNS_FIRST, false},    {kCallLeft, CALL_RETURNS_FIRST, false},
    };
    const auto orderName = [](Order in_order)
    {
        switch (in_order)
        {
        case CALL_RETURNS_FIRST:
            return "the call returning first";
        case CANCEL_GOES_ON_FIRST:
            return "the cancel going on first";
        case CANCEL_RETURNS_FIRST:
            return "the cancel returning first";
        default:
            return "the cancel made before the call";
        }
    };
    std::vector<MeetingCase> cases;
    for (const NeedDataCall& call : calls)
    {
        for (const NeedDataMeeting& meeting : meetings)
        {
            if ((kPrepareBegins == meeting.heldAt) && !call.isPreparing)
            {
                continue;
            }
            const std::function<void(GroupedStatement&)> rebind = call.rebind;
            cases.push_back({std::string(call.name) + ", held at " + meeting.heldAt + ", " +
                                 orderName(meeting.order),
                             SQL_OV_ODBC3, true, kRunningAge, call.before, call.call, meeting.heldAt,
                             meeting.order, meeting.isWorkStopped ? SQLRETURN{SQL_ERROR} : call.answer,
                             meeting.isWorkStopped ? std::vector<std::string>{"HY008"}
                                                   : std::vector<std::string>(),
                             [rebind](GroupedStatement& io_s)
                             {
                                 rebind(io_s);
                                 NeedDataEnded(io_s);
                             }});
        }
    }
    for (const Order order : {CANCEL_RETURNS_FIRST, CALL_RETURNS_FIRST})
    {
        cases.push_back({std::string("the poll that collects an asynchronous execution awaiting the "
                                     "value, ") +
                             orderName(order),
                         SQL_OV_ODBC3, true, kRunningAge,
                         [](GroupedStatement& io_s)
                         {
                             const SQLPOINTER on = reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_ON);
                             EXPECT_EQ(SQL_SUCCESS,
                                       Odbc().SQLSetStmtAttr(io_s.stmt, SQL_ATTR_ASYNC_ENABLE, on, 0));
                             EXPECT_EQ(SQL_STILL_EXECUTING, Odbc().SQLExecute(io_s.stmt));
                         },
                         [](GroupedStatement& io_s)
                         { return PollToTheEnd([&] { return Odbc().SQLExecute(io_s.stmt); }); },
                         kPostedWorkCollected, order, SQL_NEED_DATA, {}, NeedDataEnded});
    }
    RunMeetings(cases);
}

// The rows of the statement's result as text, a row's values joined by '|' (NULL as "-"); the
// cursor closes.
std::vector<std::string> ReadRows(SQLHSTMT in_stmt)
{
    std::vector<std::string> rows;
    SQLSMALLINT columns = 0;
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLNumResultCols(in_stmt, &columns));
    while (SQL_SUCCESS == Odbc().SQLFetch(in_stmt))
    {
        std::string row;
        for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(columns); ++c)
        {
            char value[64] = {};
            SQLLEN indicator = 0;
            EXPECT_EQ(SQL_SUCCESS,
                      Odbc().SQLGetData(in_stmt, c, SQL_C_CHAR, value, sizeof(value), &indicator));
            row += ((1 < c) ? "|" : "") + std::string((SQL_NULL_DATA == indicator) ? "-" : value);
        }
        rows.push_back(row);
    }
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeStmt(in_stmt, SQL_CLOSE));
    return rows;
}

// One piece of the age sent as text.
SQLRETURN PutPiece(GroupedStatement& io_s, const char* in_piece)
{
    return Odbc().SQLPutData(io_s.stmt, const_cast<char*>(in_piece), 1);
}

// The call of a need-data phase that follows a piece of text sent, where a cancel meets it.
struct NextPieceCall
{
    const char* name;
    // On this thread, before the piece sent ahead of the call.
    std::function<void(GroupedStatement&)> before;
    const char* pieceBefore;
    std::function<SQLRETURN(GroupedStatement&)> call;
    // Whether the call runs the execution when the cancel does not stop its work.
    bool isRunningTheExecution;
};

// Where the next call is held when the cancel goes on (none: it returns first), and the order of
// the two.
struct NextPieceMeeting
{
    const char* heldAt;
    Order order;
    // The call's work is not done when the cancel goes on: the cancel stops it (HY008).
    bool isWorkStopped;
};

// The age sent at execution as text in pieces ("3", then "0"). One SQLPutData has left the
// statement when a cancel arrives; the call that follows it (the next piece, or the SQLParamData
// that would run the execution) enters after the cancel and is held at each of its steps while
// the cancel goes on, or returns before it does. The cancel ends the need-data phase all the
// same: the call ends with HY008 where its work is not done, else answers as it would have; the
// next SQLParamData is a sequence error (HY010). A cancel made then, with nothing running, does
// not stop the next execution, which takes its pieces and gives the rows of the age bound as a
// number.
TEST(CancelRaceTest, CancelArrivingBetweenTwoPiecesEndsThePhase)
{
    std::vector<std::string> expectedRows;
    {
        GroupedStatement direct(SQL_OV_ODBC3, false, kRunningAge);
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLExecute(direct.stmt));
        expectedRows = ReadRows(direct.stmt);
        EXPECT_FALSE(expectedRows.empty());
    }
    const std::vector<NextPieceCall> calls{
        {"the next piece", AskedForText, "3", [](GroupedStatement& io_s) { return PutPiece(io_s, "0"); },
         false},
        {"SQLParamData that would run the execution",
         [](GroupedStatement& io_s)
         {
             AskedForText(io_s);
             EXPECT_EQ(SQL_SUCCESS, PutPiece(io_s, "3"));
         },
         "0", ParamData, true},
    };
    const std::vector<NextPieceMeeting> meetings{
        {kWorkBegins, CANCEL_RETURNS_FIRST, true},   {kWorkRuns, CANCEL_RETURNS_FIRST, true},
        {kWorkEnded, CANCEL_RETURNS_FIRST, false},   {kWorkEnded, CANCEL_GOES_ON_FIRST, false},
        {kCallLeaving, CANCEL_RETURNS_FIRST, false}, {kCallLeaving, CANCEL_GOES_ON_FIRST, false},
        {kCallLeft, CANCEL_RETURNS_FIRST, false},    {nullptr, CALL_RETURNS_FIRST, false},
    };
    for (const NextPieceCall& call : calls)
    {
        for (const NextPieceMeeting& meeting : meetings)
        {
            // An execution that runs to its end has no phase left for the cancel to end.
            if (call.isRunningTheExecution && !meeting.isWorkStopped)
            {
                continue;
            }
            SCOPED_TRACE(std::string(call.name) + ", held at " +
                         ((nullptr == meeting.heldAt) ? "none" : meeting.heldAt));
            GroupedStatement s(SQL_OV_ODBC3, true, kRunningAge);
            call.before(s);
            SQLRETURN pieceResult = SQL_INVALID_HANDLE;
            SQLRETURN nextResult = SQL_INVALID_HANDLE;
            SQLRETURN cancelResult = SQL_INVALID_HANDLE;
            HeldThread caller(
                [&]
                {
                    pieceResult = PutPiece(s, call.pieceBefore);
                    nextResult = call.call(s);
                });
            EXPECT_TRUE(caller.HoldAt(kCallLeft));
            HeldThread canceller([&] { cancelResult = Odbc().SQLCancel(s.stmt); });
            EXPECT_TRUE(canceller.HoldAt(kCancelArrived));
            caller.Release();
            if (CALL_RETURNS_FIRST == meeting.order)
            {
                caller.Finish();
                canceller.Release();
                canceller.Finish();
            }
            else
            {
                EXPECT_TRUE(caller.HoldAt(meeting.heldAt));
                canceller.Release();
                if (CANCEL_RETURNS_FIRST == meeting.order)
                {
                    canceller.Finish();
                }
                caller.Release();
                caller.Finish();
                canceller.Finish();
            }
            EXPECT_EQ(SQL_SUCCESS, pieceResult);
            EXPECT_EQ(SQL_SUCCESS, cancelResult);
            EXPECT_EQ(meeting.isWorkStopped ? SQLRETURN{SQL_ERROR} : SQLRETURN{SQL_SUCCESS}, nextResult);
            EXPECT_EQ(meeting.isWorkStopped ? std::vector<std::string>{"HY008"} : std::vector<std::string>(),
                      ReadStates(SQL_HANDLE_STMT, s.stmt));
            EXPECT_EQ(SQL_ERROR, ParamData(s));
            EXPECT_EQ(std::vector<std::string>{"HY010"}, ReadStates(SQL_HANDLE_STMT, s.stmt));
            // A cancel with nothing running leaves the next execution alone.
            EXPECT_EQ(SQL_SUCCESS, Odbc().SQLCancel(s.stmt));
            EXPECT_EQ(SQL_NEED_DATA, Odbc().SQLExecute(s.stmt));
            EXPECT_EQ(SQL_NEED_DATA, ParamData(s));
            EXPECT_EQ(SQL_SUCCESS, PutPiece(s, "3"));
            EXPECT_EQ(SQL_SUCCESS, PutPiece(s, "0"));
            EXPECT_EQ(SQL_SUCCESS, ParamData(s));
            EXPECT_EQ(expectedRows, ReadRows(s.stmt));
        }
    }
}

// A count that no machine finishes within a second: a tenfold cross join, each row of it tested.
constexpr char kEndlessQuery[] =
    "SELECT COUNT(*) FROM STORE.PEOPLE P1, STORE.PEOPLE P2, STORE.PEOPLE P3, STORE.PEOPLE P4, "
    "STORE.PEOPLE P5, STORE.PEOPLE P6, STORE.PEOPLE P7, STORE.PEOPLE P8, STORE.PEOPLE P9, STORE.PEOPLE P10 "
    "WHERE P1.ID + P2.ID + P3.ID + P4.ID + P5.ID + P6.ID + P7.ID + P8.ID + P9.ID + P10.ID <> 0";

// One execution of the statement whose value is sent at execution, from SQLExecute to the rows.
std::vector<std::string> RunWithValueSent(GroupedStatement& io_s)
{
    EXPECT_EQ(SQL_NEED_DATA, Odbc().SQLExecute(io_s.stmt));
    EXPECT_EQ(SQL_NEED_DATA, ParamData(io_s));
    EXPECT_EQ(SQL_SUCCESS, PutData(io_s));
    EXPECT_EQ(SQL_SUCCESS, ParamData(io_s));
    return ReadRows(io_s.stmt);
}

// An execution's query time-out runs on through the fetches of its rows; once the next execution
// of the statement has begun, it no longer counts, however long the application takes to send
// that execution's value. Here the deadline of the first execution passes while the next one
// awaits its value: the value is taken and the statement runs (the deadline used to stop the
// value with HY008, no cancel made). A statement of another connection, begun after the first
// execution under the same time-out, runs past its own deadline first; the process's one timer
// passes deadlines in time order, and freeing that statement waits for the timer's pass that
// passed its deadline: the first execution's deadline is then past too, however slow the
// machine.
TEST(CancelRaceTest, DeadlineOfThePreviousExecutionPassingWhileTheNextAwaitsItsValue)
{
    GroupedStatement s(SQL_OV_ODBC3, true, kRunningAge);
    ASSERT_EQ(SQL_SUCCESS,
              Odbc().SQLSetStmtAttr(s.stmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(1), 0));
    const std::vector<std::string> expectedRows = RunWithValueSent(s);
    EXPECT_FALSE(expectedRows.empty());
    EXPECT_EQ(SQL_NEED_DATA, Odbc().SQLExecute(s.stmt));
    {
        Handles witness;
        const std::string text = std::string("DSN=") + kDsn + ";UID=" + kUser + ";PWD=" + kPassword +
                                 ";SEED=" + VARAV_TEST_STORE_SEED;
        ASSERT_EQ(SQL_SUCCESS,
                  Odbc().SQLDriverConnect(witness.dbc, nullptr,
                                          reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())),
                                          SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
        witness.connected = true;
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, witness.dbc, &witness.stmt));
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLSetStmtAttr(witness.stmt, SQL_ATTR_QUERY_TIMEOUT,
                                                     reinterpret_cast<SQLPOINTER>(1), 0));
        // The count is made as its row is fetched.
        EXPECT_EQ(SQL_SUCCESS, ExecText(witness.stmt, kEndlessQuery));
        EXPECT_EQ(SQL_ERROR, Odbc().SQLFetch(witness.stmt));
        EXPECT_EQ(std::vector<std::string>{"HYT00"}, ReadStates(SQL_HANDLE_STMT, witness.stmt));
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, witness.stmt));
        witness.stmt = SQL_NULL_HSTMT;
    }
    EXPECT_EQ(SQL_NEED_DATA, ParamData(s));
    EXPECT_EQ(SQL_SUCCESS, PutData(s));
    EXPECT_EQ(std::vector<std::string>(), ReadStates(SQL_HANDLE_STMT, s.stmt));
    EXPECT_EQ(SQL_SUCCESS, ParamData(s));
    EXPECT_EQ(expectedRows, ReadRows(s.stmt));
    // And again, the value sent at once.
    EXPECT_EQ(expectedRows, RunWithValueSent(s));
}

// One statement's executions on a thread of its own and the cancels of another thread, which
// cancels at random moments: while nothing runs, while the execution begins, runs or ends, and
// between its return and the reading of its records, which a cancel leaves alone.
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
        std::thread canceller([this] { Cancel(); });
        Execute(in_executions, io_watchdog);
        m_isDone = true;
        canceller.join();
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
        while (!m_isDone)
        {
            // A random moment: a few turns given up to the other threads.
            for (unsigned turns = m_cancelRandom() % 64; 0 < turns; --turns)
            {
                std::this_thread::yield();
            }
            const SQLRETURN rc = Odbc().SQLCancel(m_stmt);
            ++cancels;
            if (SQL_SUCCESS != rc)
            {
                m_cancelFailure = "SQLCancel answered " + std::to_string(rc);
            }
        }
    }

    std::mt19937 m_executeRandom;
    std::mt19937 m_cancelRandom;
    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
    SQLINTEGER m_age = kRunningAge;
    std::atomic<bool> m_isDone{false};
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
