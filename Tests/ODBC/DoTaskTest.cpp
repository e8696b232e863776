/*
 * Tests DoTask, which runs an ODBC function on a handle either on the caller's thread or as a task
 * on a thread pool. FakeHandle takes the place of a real handle, and TaskHandleTraits<FakeHandle>
 * supplies the hooks that note errors, logged texts and open work where the tests can read them.
 * An asynchronous call first answers SQL_STILL_EXECUTING, and the same function is called again
 * until it gives its final code. Gate holds the worker inside DoWork in between, so a test has to
 * open it before it polls to the end.
 */
#include "ODBC/DoTask.h"
#include "ODBC/ODBCTask.h"
#include "ODBC/ODBCTaskContainer.h"
#include "Support/PlatformAbstraction/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Varav::ODBC;
using Varav::Support::DiagState;
using Varav::Support::ErrorException;

namespace
{

// A handle object that records its diagnostics as SQLSTATE texts.
class FakeHandle : public ODBCTaskContainer
{
public:
    // As the handle classes do: the work uses the members below.
    ~FakeHandle() { ReleaseTask(); }

    bool m_asyncEnabled = false;
    // Work begun and not ended yet, and a cancel that the worker finds before it starts.
    std::atomic<int> m_openWork{0};
    std::atomic<bool> m_canceled{false};
    // Guards m_records, which the worker appends to while the test thread may be reading. It is
    // not recursive, so Add and Records must not be called with it held.
    std::mutex m_recordsLock;
    std::vector<std::string> m_records;

    // Returns a copy taken under the lock, so the caller can compare it while the worker goes on
    // adding.
    std::vector<std::string> Records()
    {
        std::lock_guard<std::mutex> lock(m_recordsLock);
        return m_records;
    }

    void Add(const std::string& in_state)
    {
        std::lock_guard<std::mutex> lock(m_recordsLock);
        m_records.push_back(in_state);
    }
};

// Maps the opaque handle values given to DoTask to their objects. It does not own them: an entry
// has to go before its object is deleted, or Find would hand out a dangling pointer.
std::map<void*, FakeHandle*> g_handles;
// One-shot switch: PostToPool resets it before throwing, so the call after the refused one is
// posted normally.
bool g_failNextPost = false;
// Has no lock of its own. Tests clear it before a call starts and read it after that call has
// given its final code.
std::vector<std::string> g_loggedTexts;
// Declared last of these globals and so destroyed first, while the map and the logged texts still
// exist.
Varav::Support::ThreadPool g_pool;

// Lets a test hold the worker inside the work until it opens the gate.
class Gate
{
public:
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_open = true;
        m_condition.notify_all();
    }
    // Called by the worker. It reports its arrival before it blocks, so WaitEntered returns
    // whether it was called earlier or later. Neither flag is ever reset: once the gate is open, a
    // later Wait passes straight through.
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_entered = true;
        m_condition.notify_all();
        m_condition.wait(lock, [this] { return m_open; });
    }
    void WaitEntered()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_condition.wait(lock, [this] { return m_entered; });
    }

private:
    std::mutex m_lock;
    // Shared by both kinds of waiter, which is why each change wakes all of them and each waiter
    // checks its own flag.
    std::condition_variable m_condition;
    bool m_open = false;
    bool m_entered = false;
};

// Reduces an error to a short text the tests can compare: the number of its state key, or "custom"
// when it carries a state of its own and the key would say nothing.
std::string StateOf(const ErrorException& in_error)
{
    return in_error.HasCustomState() ? "custom" : std::to_string(static_cast<int>(in_error.GetStateKey()));
}

} // namespace

namespace Varav
{
namespace ODBC
{

// A specialization has to stand in the namespace of the primary template and before the first
// DoTask call that uses FakeHandle, because that call instantiates it.
template <> struct TaskHandleTraits<FakeHandle>
{
    // Handed to Find and later to BeginWork. Nothing has to be carried between them for this
    // handle, so it is empty.
    struct Call
    {
    };
    // A null result means the handle is unknown, which DoTask is expected to answer with
    // SQL_INVALID_HANDLE.
    static FakeHandle* Find(void* in_handle, const char*, Call&)
    {
        std::map<void*, FakeHandle*>::iterator found = g_handles.find(in_handle);
        return (g_handles.end() == found) ? nullptr : found->second;
    }
    static bool IsAsyncEnabled(FakeHandle& in_object) { return in_object.m_asyncEnabled; }
    static void ClearDiagnostics(FakeHandle& in_object)
    {
        std::lock_guard<std::mutex> lock(in_object.m_recordsLock);
        in_object.m_records.clear();
    }
    static void PostError(FakeHandle& in_object, Support::ErrorException& in_error)
    {
        in_object.Add(StateOf(in_error));
    }
    // Starts from the raw handle value and looks the object up again; an unknown handle is
    // ignored. Clearing before posting leaves this error as the only record. Each of the two steps
    // takes the records lock itself, so it must not be held around them.
    static void LogErrorMessage(void* in_handle, Support::ErrorException& in_error, const char*)
    {
        Call call;
        FakeHandle* object = Find(in_handle, "", call);
        if (nullptr != object)
        {
            ClearDiagnostics(*object);
            PostError(*object, in_error);
        }
    }
    static void LogException(const char*, Support::ErrorException& in_error)
    {
        g_loggedTexts.push_back("error " + StateOf(in_error));
    }
    static void LogCaughtText(const char*, const std::string& in_text) { g_loggedTexts.push_back(in_text); }
    // When told to fail, it throws before the pool has seen the task, so no worker can be using
    // the task that DoTask then has to take back.
    static void PostToPool(ODBCTaskBase* in_task)
    {
        if (g_failNextPost)
        {
            g_failNextPost = false;
            throw std::bad_alloc();
        }
        g_pool.PostTask(in_task);
    }
    // A count rather than a flag, so work begun twice or never ended shows as a value other than
    // the expected 1 or 0.
    static void BeginWork(FakeHandle& in_object, const Call&, bool) { ++in_object.m_openWork; }
    static void EndWork(FakeHandle& in_object) { --in_object.m_openWork; }
    // Throwing here ends the call on the worker before RunWork is reached, and the cancel becomes
    // the call's error. The flag is left set, so later calls on this handle would be canceled too.
    static void StartOnWorker(FakeHandle& in_object)
    {
        if (in_object.m_canceled)
        {
            throw ErrorException(Varav::Support::DIAG_OPERATION_CANCELED, 1, L"OperationCanceled", -1, -1);
        }
    }
    static void Collect(FakeHandle&) {}
    static void UnlockTask(FakeHandle& in_object) { in_object.GetTaskMutex().Unlock(); }
};

} // namespace ODBC
} // namespace Varav

namespace
{

enum class Outcome
{
    Code,
    ErrorException,
    StandardException,
    Integer,
    OutOfMemory
};

struct WorkParameters
{
    // Not owned, and null when the work should not stop. The gate has to outlive the work, because
    // copies of this struct keep pointing to it.
    Gate* m_gate;
    Outcome m_outcome;
    // Counts only with Outcome::Code; the other outcomes throw before it is returned.
    SQLRETURN m_code;
};

// The body shared by the synchronous and the pooled path. It adds "work" before it reaches the
// gate, so once WaitEntered has returned that record is certain to be there.
SQLRETURN DoWork(FakeHandle& in_handle, WorkParameters& in_parameters)
{
    in_handle.Add("work");
    if (nullptr != in_parameters.m_gate)
    {
        in_parameters.m_gate->Wait();
        in_handle.Add("after the gate");
    }
    switch (in_parameters.m_outcome)
    {
    case Outcome::ErrorException:
        throw ErrorException(Varav::Support::DIAG_INVALID_AUTH_SPEC, 1, L"GenErr", -1, -1);
    case Outcome::StandardException:
        throw std::runtime_error("broken");
    case Outcome::Integer:
        throw 7;
    case Outcome::OutOfMemory:
        throw std::bad_alloc();
    case Outcome::Code:
        break;
    }
    return in_parameters.m_code;
}

// A call that may run on the pool, held at its gate while a test looks at the handle.
class BlockingTask : public ODBCTask<FakeHandle, BlockingTask>
{
public:
    typedef WorkParameters TaskParameters;
    static const bool ALLOW_ASYNC = true;

    BlockingTask(FakeHandle& in_handle, TaskParameters& in_parameters, const char* in_function)
        : ODBCTask<FakeHandle, BlockingTask>(in_handle, in_function), m_parameters(in_parameters)
    {
    }

    static SQLRETURN DoSynchronously(FakeHandle& in_handle, TaskParameters& in_parameters)
    {
        return DoWork(in_handle, in_parameters);
    }

    SQLRETURN RunWork() { return DoWork(GetHandle(), m_parameters); }

private:
    // A copy, because the worker may run after the DoTask call that supplied the parameters has
    // returned.
    TaskParameters m_parameters;
};

// Another function on the same handle, never asynchronous.
class OtherTask : public ODBCTask<FakeHandle, OtherTask>
{
public:
    typedef WorkParameters TaskParameters;
    static const bool ALLOW_ASYNC = false;

    OtherTask(FakeHandle& in_handle, TaskParameters&, const char* in_function)
        : ODBCTask<FakeHandle, OtherTask>(in_handle, in_function)
    {
    }

    static SQLRETURN DoSynchronously(FakeHandle& in_handle, TaskParameters& in_parameters)
    {
        return DoWork(in_handle, in_parameters);
    }

    SQLRETURN RunWork() { return SQL_ERROR; }
};

// A call whose arguments are read from the application first: a bad one ends the call before
// any work, on the caller's thread, also when the handle is asynchronous.
class ReadingTask : public ODBCTask<FakeHandle, ReadingTask>
{
public:
    struct TaskParameters
    {
        bool isBad;
        int reads;
    };
    static const bool ALLOW_ASYNC = true;

    ReadingTask(FakeHandle& in_handle, TaskParameters&, const char* in_function)
        : ODBCTask<FakeHandle, ReadingTask>(in_handle, in_function)
    {
    }

    // Counts in the caller's own struct, before the check, so a test sees how often the arguments
    // were read even when the call is rejected.
    static void ReadArguments(FakeHandle&, TaskParameters& io_parameters)
    {
        ++io_parameters.reads;
        if (io_parameters.isBad)
        {
            throw ErrorException(Varav::Support::DIAG_INVALID_STR_OR_BUFFER_LEN, 1, L"InvalidStrOrBuffLen", -1,
                                 -1);
        }
    }

    static SQLRETURN DoSynchronously(FakeHandle& in_handle, TaskParameters&)
    {
        in_handle.Add("work");
        return SQL_SUCCESS;
    }

    SQLRETURN RunWork()
    {
        GetHandle().Add("work");
        return SQL_SUCCESS;
    }
};

// Only a lookup key that is never dereferenced; any value absent from g_handles, such as 8, is an
// unknown handle.
void* const HANDLE = reinterpret_cast<void*>(7);

// Gives each test a fresh handle with asynchronous mode on, and resets the globals, which would
// otherwise carry over from the test before.
class DoTaskTest : public ::testing::Test
{
protected:
    DoTaskTest()
    {
        m_handle = new FakeHandle();
        m_handle->m_asyncEnabled = true;
        g_handles[HANDLE] = m_handle;
        g_failNextPost = false;
        g_loggedTexts.clear();
    }

    ~DoTaskTest() override
    {
        // The map is emptied before the object goes. A test that has already deleted the handle
        // sets m_handle to null, which makes the delete below harmless.
        g_handles.clear();
        delete m_handle;
    }

    // Polls until the call stops answering SQL_STILL_EXECUTING.
    SQLRETURN PollUntilDone(WorkParameters& io_parameters)
    {
        // Bounded, so a call that never finishes fails the caller's comparison instead of hanging
        // the run: 5000 polls with a sleep of at least 1 ms each give it five seconds or more.
        for (int i = 0; i < 5000; ++i)
        {
            SQLRETURN code = DoTask<BlockingTask>("SQLExecDirect", HANDLE, io_parameters);
            if (SQL_STILL_EXECUTING != code)
            {
                return code;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return SQL_STILL_EXECUTING;
    }

    FakeHandle* m_handle;
};

TEST_F(DoTaskTest, PendingCallPollsStillExecutingThenGivesItsOwnCode)
{
    Gate gate;
    WorkParameters parameters = {&gate, Outcome::Code, SQL_SUCCESS_WITH_INFO};
    EXPECT_EQ(SQL_STILL_EXECUTING, DoTask<BlockingTask>("SQLExecDirect", HANDLE, parameters));
    gate.WaitEntered();
    EXPECT_EQ(SQL_STILL_EXECUTING, DoTask<BlockingTask>("SQLExecDirect", HANDLE, parameters));
    gate.Open();
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, PollUntilDone(parameters));
    // Fetching the final code also detaches the task, which is what lets the next call start
    // afresh.
    EXPECT_EQ(nullptr, m_handle->GetTask());

    // The next call is a new one.
    WorkParameters next = {nullptr, Outcome::Code, SQL_NO_DATA};
    // With asynchronous mode off, the new call's own code comes back at once, without polling.
    m_handle->m_asyncEnabled = false;
    EXPECT_EQ(SQL_NO_DATA, DoTask<BlockingTask>("SQLExecDirect", HANDLE, next));
}

TEST_F(DoTaskTest, AnotherFunctionWhilePendingIsRefusedAndLeavesThePendingResult)
{
    Gate gate;
    WorkParameters parameters = {&gate, Outcome::Code, SQL_NO_DATA};
    EXPECT_EQ(SQL_STILL_EXECUTING, DoTask<BlockingTask>("SQLExecDirect", HANDLE, parameters));
    gate.WaitEntered();

    WorkParameters other = {nullptr, Outcome::Code, SQL_SUCCESS};
    EXPECT_EQ(SQL_ERROR, DoTask<OtherTask>("SQLFetch", HANDLE, other));
    // The refusal adds its record behind "work" instead of clearing the list, since those records
    // belong to the call still pending. WaitEntered above makes the order certain.
    EXPECT_EQ(std::vector<std::string>({"work", "70"}), m_handle->Records());
    // Has to be an ASSERT: the loop below dereferences the task.
    ASSERT_NE(nullptr, m_handle->GetTask());

    gate.Open();
    // Once finished, the other function is still refused and does not collect the result.
    while (!m_handle->GetTask()->IsFinished())
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(SQL_ERROR, DoTask<OtherTask>("SQLFetch", HANDLE, other));
    EXPECT_EQ(SQL_NO_DATA, PollUntilDone(parameters));
}

TEST_F(DoTaskTest, FailureOnTheWorkerLeavesExactlyOneRecordAndMinusOne)
{
    struct Case
    {
        Outcome outcome;
        const char* record;
        std::vector<std::string> logged;
    };
    // An ErrorException or a failed allocation is logged once, as the error. A standard exception
    // first logs its own text and any other thrown type a fixed text, and both then become the
    // general error 63.
    const Case kCases[] = {
        {Outcome::ErrorException, "47", {"error 47"}},
        {Outcome::OutOfMemory, "64", {"error 64"}},
        {Outcome::StandardException, "63", {"broken", "error 63"}},
        {Outcome::Integer, "63", {"Unknown exception.", "error 63"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.record);
        g_loggedTexts.clear();
        m_handle->Add("earlier");
        Gate gate;
        WorkParameters parameters = {&gate, c.outcome, SQL_SUCCESS};
        EXPECT_EQ(SQL_STILL_EXECUTING, DoTask<BlockingTask>("SQLExecDirect", HANDLE, parameters));
        gate.WaitEntered();
        gate.Open();
        EXPECT_EQ(SQL_ERROR, PollUntilDone(parameters));
        // The failure replaces everything: "earlier" from before the call as well as "work" and
        // "after the gate", which DoWork added during it.
        EXPECT_EQ(std::vector<std::string>({c.record}), m_handle->Records());
        EXPECT_EQ(c.logged, g_loggedTexts);
    }
}

TEST_F(DoTaskTest, SynchronousFailureLeavesOneRecordAndTheHandleIdle)
{
    m_handle->m_asyncEnabled = false;
    m_handle->Add("earlier");
    WorkParameters parameters = {nullptr, Outcome::StandardException, SQL_SUCCESS};
    EXPECT_EQ(SQL_ERROR, DoTask<BlockingTask>("SQLExecDirect", HANDLE, parameters));
    EXPECT_EQ(std::vector<std::string>({"63"}), m_handle->Records());
    EXPECT_EQ(nullptr, m_handle->GetTask());
}

TEST_F(DoTaskTest, FailedPostTakesTheTaskBackAndLeavesTheHandleUsable)
{
    // The failed post is reported by the first call itself, as SQL_ERROR with the out-of-memory
    // record 64, and not by a later poll.
    g_failNextPost = true;
    WorkParameters parameters = {nullptr, Outcome::Code, SQL_SUCCESS};
    EXPECT_EQ(SQL_ERROR, DoTask<BlockingTask>("SQLExecDirect", HANDLE, parameters));
    EXPECT_EQ(std::vector<std::string>({"64"}), m_handle->Records());
    EXPECT_EQ(nullptr, m_handle->GetTask());

    WorkParameters next = {nullptr, Outcome::Code, SQL_SUCCESS_WITH_INFO};
    // Even with no gate to hold the work, the starting call answers SQL_STILL_EXECUTING; the
    // result is handed over only by a later call.
    EXPECT_EQ(SQL_STILL_EXECUTING, DoTask<BlockingTask>("SQLExecDirect", HANDLE, next));
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, PollUntilDone(next));
}

TEST_F(DoTaskTest, UnknownHandleGivesInvalidHandleAndTouchesNothing)
{
    WorkParameters parameters = {nullptr, Outcome::Code, SQL_SUCCESS};
    EXPECT_EQ(SQL_INVALID_HANDLE,
              DoTask<BlockingTask>("SQLExecDirect", reinterpret_cast<void*>(8), parameters));
    EXPECT_EQ(SQL_INVALID_HANDLE, DoTask<BlockingTask>("SQLExecDirect", nullptr, parameters));
    EXPECT_TRUE(m_handle->Records().empty());
}

TEST_F(DoTaskTest, FreeingTheHandleWhileItsTaskRunsWaitsForTheWorker)
{
    Gate gate;
    WorkParameters parameters = {&gate, Outcome::Code, SQL_SUCCESS};
    EXPECT_EQ(SQL_STILL_EXECUTING, DoTask<BlockingTask>("SQLExecDirect", HANDLE, parameters));
    gate.WaitEntered();
    // Opens the gate from another thread, because this one is about to block in the delete. The
    // delay makes it likely that the delete begins while the worker is still inside DoWork, which
    // afterwards adds one more record to the handle.
    std::thread opener(
        [&gate]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            gate.Open();
        });
    g_handles.clear();
    delete m_handle; // must neither free the running task nor crash
    m_handle = nullptr;
    // Needed before the end of the test: the thread refers to the local gate, and destroying a
    // std::thread that was not joined terminates the program.
    opener.join();
}

// The work of a call is open from before it is posted (or run here) until its result is
// known, whichever way it ends; the worker publishes only after the work has ended.
TEST_F(DoTaskTest, WorkIsOpenExactlyWhileTheCallRuns)
{
    struct Case
    {
        const char* name;
        bool isAsync;
        bool failPost;
        Outcome outcome;
        SQLRETURN expected;
    };
    const Case kCases[] = {
        {"synchronous", false, false, Outcome::Code, SQL_SUCCESS},
        {"synchronous failure", false, false, Outcome::ErrorException, SQL_ERROR},
        {"asynchronous", true, false, Outcome::Code, SQL_NO_DATA},
        {"asynchronous failure", true, false, Outcome::StandardException, SQL_ERROR},
        {"post refused", true, true, Outcome::Code, SQL_ERROR},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        m_handle->m_asyncEnabled = c.isAsync;
        g_failNextPost = c.failPost;
        Gate gate;
        // A gate is passed only when a worker will meet it. In a synchronous call this thread
        // itself would wait at the gate and never get to open it.
        WorkParameters parameters = {(c.isAsync && !c.failPost) ? &gate : nullptr, c.outcome, c.expected};
        const SQLRETURN first = DoTask<BlockingTask>("SQLExecDirect", HANDLE, parameters);
        if (c.isAsync && !c.failPost)
        {
            EXPECT_EQ(SQL_STILL_EXECUTING, first);
            gate.WaitEntered();
            EXPECT_EQ(1, m_handle->m_openWork.load());
            gate.Open();
            // Waits without polling through DoTask, which would collect the result and detach the
            // task before the count can be checked.
            while (!m_handle->GetTask()->IsFinished())
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // Published: the work has ended already.
            EXPECT_EQ(0, m_handle->m_openWork.load());
            EXPECT_EQ(c.expected, PollUntilDone(parameters));
        }
        else
        {
            EXPECT_EQ(c.expected, first);
        }
        EXPECT_EQ(0, m_handle->m_openWork.load());
    }
}

TEST_F(DoTaskTest, ArgumentsAreReadInsideTheFrameBeforeAnyWork)
{
    // Both modes must answer alike: the bad argument gives SQL_ERROR from the first call, never
    // SQL_STILL_EXECUTING, and leaves no task and no open work behind.
    for (const bool isAsync : {false, true})
    {
        SCOPED_TRACE(isAsync);
        m_handle->m_asyncEnabled = isAsync;
        ReadingTask::TaskParameters bad = {true, 0};
        EXPECT_EQ(SQL_ERROR, DoTask<ReadingTask>("SQLPrepare", HANDLE, bad));
        EXPECT_EQ(1, bad.reads);
        EXPECT_EQ(std::vector<std::string>(
                      {std::to_string(static_cast<int>(Varav::Support::DIAG_INVALID_STR_OR_BUFFER_LEN))}),
                  m_handle->Records());
        EXPECT_EQ(nullptr, m_handle->GetTask());
        EXPECT_EQ(0, m_handle->m_openWork.load());
    }
    // Read once for a call that goes on to its work.
    m_handle->m_asyncEnabled = false;
    // Drops the record left by the rejected calls, so the last check sees only what the good call
    // adds.
    TaskHandleTraits<FakeHandle>::ClearDiagnostics(*m_handle);
    ReadingTask::TaskParameters good = {false, 0};
    EXPECT_EQ(SQL_SUCCESS, DoTask<ReadingTask>("SQLPrepare", HANDLE, good));
    EXPECT_EQ(1, good.reads);
    EXPECT_EQ(std::vector<std::string>({"work"}), m_handle->Records());
}

TEST_F(DoTaskTest, CancelBeforeTheWorkerStartsEndsTheCallWithoutRunningIt)
{
    // Set before the call, so the worker finds it however soon it starts and no gate is needed.
    m_handle->m_canceled = true;
    WorkParameters parameters = {nullptr, Outcome::Code, SQL_SUCCESS};
    EXPECT_EQ(SQL_STILL_EXECUTING, DoTask<BlockingTask>("SQLExecDirect", HANDLE, parameters));
    EXPECT_EQ(SQL_ERROR, PollUntilDone(parameters));
    // The work never ran: only the cancel's record.
    EXPECT_EQ(
        std::vector<std::string>({std::to_string(static_cast<int>(Varav::Support::DIAG_OPERATION_CANCELED))}),
        m_handle->Records());
    // Work that was begun is also ended when the cancel kept RunWork from being called.
    EXPECT_EQ(0, m_handle->m_openWork.load());
}

} // namespace
