/*
 * Checks that ThreadPool runs the tasks posted to it, keeps to a thread limit, goes on after a
 * throwing task and drains its queue before the last stop returns. Tests post RecordingTask
 * objects, which write to the fixture's TaskLog under its one mutex. Closing the log's gate holds
 * tasks inside Run, so a test can see several workers busy at the same time before it lets them
 * go. Worker start and end events go to file-level counters instead, which SetUp zeroes. The tests
 * own the tasks and hand the pool raw pointers, so tasks must live until the pool is done with
 * them.
 */
#include "Support/PlatformAbstraction/ITask.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/PlatformAbstraction/Thread.h"
#include "Support/PlatformAbstraction/ThreadPool.h"
#include "Support/ProductException.h"

#include "Common/TestDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <stdexcept>
#include <vector>

using namespace Varav::Support;

namespace
{

// Upper bound for a wait, not an expected duration. Waits end as soon as their condition holds, so
// the large value costs time only when a test fails.
const std::chrono::seconds GENEROUS = std::chrono::seconds(60);

// Shared record of what the tasks of one test did.
struct TaskLog
{
    std::mutex m_mutex;
    // Serves the gate, the active count and the finished runs alike. Hence notify_all: waking a
    // single waiter could pick one whose condition is still false and leave the right one asleep.
    std::condition_variable m_changed;
    // Ids in the order in which tasks passed the gate. A throwing task is listed too, since it
    // records its id before it throws, so the size is the number of runs.
    std::vector<int> m_order;
    std::set<uint32_t> m_threads;
    int m_active = 0;
    // Highest value m_active has reached. It can pass 1 only while tasks are held at the gate,
    // because that wait is what releases the mutex.
    int m_maxActive = 0;
    bool m_gateOpen = true;

    void OpenGate()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_gateOpen = true;
        m_changed.notify_all();
    }

    // Counts runs since the start of the test, not since the last call, and returns false on a
    // timeout. The id is recorded shortly before Run returns, so the worker may still be on its
    // way out of the task.
    bool WaitForRuns(size_t in_count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, GENEROUS, [&]() { return m_order.size() >= in_count; });
    }

    // Useful only with the gate closed. Through an open gate a task raises and lowers m_active
    // without letting go of the mutex, so a waiter would not see the higher value.
    bool WaitForActive(int in_count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, GENEROUS, [&]() { return m_active >= in_count; });
    }
};

class RecordingTask : public ITask
{
public:
    // Keeps a reference to the log, so the log has to outlive the task. The fixture's member does,
    // since tasks are locals of the test body.
    RecordingTask(TaskLog& io_log, int in_id, bool in_throws = false) : m_log(io_log), m_id(in_id), m_throws(in_throws)
    {
    }

    void Run() override
    {
        {
            std::unique_lock<std::mutex> lock(m_log.m_mutex);
            ++m_log.m_active;
            m_log.m_maxActive = std::max(m_log.m_maxActive, m_log.m_active);
            m_log.m_threads.insert(Thread::GetThreadId());
            m_log.m_changed.notify_all();
            // Releases the mutex while the gate is closed, which lets further tasks enter and
            // raise m_active. With the gate open the condition is true at once and the mutex stays
            // held.
            m_log.m_changed.wait(lock, [&]() { return m_log.m_gateOpen; });
            --m_log.m_active;
            m_log.m_order.push_back(m_id);
            m_log.m_changed.notify_all();
        }
        // Throws only after the block above has released the mutex and recorded the run, so a
        // failing task still counts for WaitForRuns.
        if (m_throws)
        {
            throw ProductException(varav_wstring("TaskFailed"));
        }
    }

private:
    TaskLog& m_log;
    int m_id;
    bool m_throws;
};

// Atomic because several workers may report at once, and at file scope because the handler is a
// plain function that cannot reach the fixture.
std::atomic<int> s_startEvents(0);
std::atomic<int> s_endEvents(0);
std::atomic<int> s_nonNullData(0);

void CountEvents(ThreadEventID in_event, void* in_data)
{
    if (nullptr != in_data)
    {
        ++s_nonNullData;
    }
    if (THREAD_START == in_event)
    {
        ++s_startEvents;
    }
    else if (THREAD_END == in_event)
    {
        ++s_endEvents;
    }
}

class ThreadPoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_startEvents = 0;
        s_endEvents = 0;
        s_nonNullData = 0;
    }

    // Gives each task its index as id. With in_throwEvery 2 and six tasks, 0, 2 and 4 throw; 0
    // means none do, and the first test keeps the modulo from dividing by zero.
    std::vector<std::unique_ptr<RecordingTask>> MakeTasks(int in_count, int in_throwEvery = 0)
    {
        std::vector<std::unique_ptr<RecordingTask>> tasks;
        for (int i = 0; i < in_count; ++i)
        {
            bool throws = (0 != in_throwEvery) && (0 == i % in_throwEvery);
            tasks.emplace_back(new RecordingTask(m_log, i, throws));
        }
        return tasks;
    }

    // GoogleTest builds a new fixture for each test, so the log starts empty with its gate open.
    TaskLog m_log;
};

} // namespace

TEST_F(ThreadPoolTest, StartAndStopWithoutTasks)
{
    ThreadPool pool;
    EXPECT_TRUE(pool.IsStopped());
    pool.Start();
    EXPECT_FALSE(pool.IsStopped());
    pool.Stop();
    EXPECT_TRUE(pool.IsStopped());
    pool.Stop(); // unmatched: stays stopped
    EXPECT_TRUE(pool.IsStopped());
}

TEST_F(ThreadPoolTest, ManyTasksEachRunOnceAndStopDrainsTheQueue)
{
    ThreadPool pool;
    pool.Start();
    std::vector<std::unique_ptr<RecordingTask>> tasks = MakeTasks(300);
    for (auto& task : tasks)
    {
        pool.PostTask(task.get());
    }
    pool.Stop();
    EXPECT_TRUE(pool.IsStopped());
    // Read without the mutex, as are the logs in other tests after their last Stop: no task is
    // running any more.
    ASSERT_EQ(300u, m_log.m_order.size());
    std::set<int> seen(m_log.m_order.begin(), m_log.m_order.end());
    // Together with the 300 entries above, 300 distinct ids mean that no task was lost and none
    // ran twice.
    EXPECT_EQ(300u, seen.size());
}

TEST_F(ThreadPoolTest, TasksPostedBackToBackRunSideBySide)
{
    // Without a limit no task waits for another to end. Each round's pool has one worker,
    // which ran a first task and is on its way back to the queue or already waiting there;
    // two tasks then come back to back, and both must run at once, whichever it is.
    const int kRounds = 40;
    // Round r uses tasks 3r, 3r + 1 and 3r + 2, so round 2 uses 6, 7 and 8.
    std::vector<std::unique_ptr<RecordingTask>> tasks = MakeTasks(kRounds * 3);
    for (int round = 0; round < kRounds; ++round)
    {
        ThreadPool pool;
        pool.Start();
        pool.PostTask(tasks[round * 3].get());
        // The log spans all rounds: round 2 starts with six runs and waits for the seventh. The
        // gate may close only after this, or the first task would be held as well and the wait
        // would time out.
        ASSERT_TRUE(m_log.WaitForRuns(static_cast<size_t>(round * 3 + 1)));
        {
            std::lock_guard<std::mutex> lock(m_log.m_mutex);
            m_log.m_gateOpen = false;
        }
        pool.PostTask(tasks[round * 3 + 1].get());
        pool.PostTask(tasks[round * 3 + 2].get());
        // The result is kept and asserted only after the gate is open and the pool stopped. A
        // failing ASSERT leaves the test at once, which here would leave tasks held at the gate.
        const bool bothRun = m_log.WaitForActive(2);
        m_log.OpenGate();
        pool.Stop();
        ASSERT_TRUE(bothRun) << "round " << round << ": the second task waited for the first";
    }
    EXPECT_EQ(static_cast<size_t>(kRounds * 3), m_log.m_order.size());
}

TEST_F(ThreadPoolTest, ThrowingTaskIsLoggedAndThePoolGoesOn)
{
    VaravTest::TestDriver driver;
    // One worker makes the run order equal the posting order, so the log can be compared exactly
    // and errors[0] belongs to task 0.
    ThreadPool pool(1);
    pool.Start();
    std::vector<std::unique_ptr<RecordingTask>> tasks = MakeTasks(6, 2); // tasks 0, 2, 4 throw
    for (auto& task : tasks)
    {
        pool.PostTask(task.get());
    }
    pool.Stop();
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5}), m_log.m_order);
    std::vector<std::string> errors = driver.m_log.Errors();
    ASSERT_EQ(3u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("TaskFailed")) << errors[0];
    EXPECT_EQ(0u, errors[0].find("ThreadPool::")) << errors[0];
}

TEST_F(ThreadPoolTest, ThrowingTaskWithoutDriverIsTracedToStandardError)
{
    // The setting is static and would carry over into later tests, so it is put back below.
    bool oldTrace = Platform::s_traceToStdErr;
    Platform::SetLogToStdErr(true);
    ThreadPool pool(1);
    std::vector<std::unique_ptr<RecordingTask>> tasks = MakeTasks(2, 2); // task 0 throws
    // Capture begins before the pool starts and ends after Stop, so that it covers all the worker
    // writes while running the tasks.
    testing::internal::CaptureStderr();
    pool.Start();
    pool.PostTask(tasks[0].get());
    pool.PostTask(tasks[1].get());
    pool.Stop();
    std::string traced = testing::internal::GetCapturedStderr();
    Platform::SetLogToStdErr(oldTrace);
    EXPECT_EQ((std::vector<int>{0, 1}), m_log.m_order);
    EXPECT_NE(std::string::npos, traced.find("TaskFailed")) << traced;
}

TEST_F(ThreadPoolTest, EventHandlerSeesEachWorkerStartAndEnd)
{
    ThreadPool pool;
    pool.SetThreadEventHandler(&CountEvents);
    EXPECT_EQ(&CountEvents, pool.GetThreadEventHandler());
    pool.Start();
    // Set before anything is posted, so no worker can be reading the gate yet. Each held task then
    // occupies a worker, which forces the pool to have three.
    m_log.m_gateOpen = false;
    std::vector<std::unique_ptr<RecordingTask>> tasks = MakeTasks(3);
    for (auto& task : tasks)
    {
        pool.PostTask(task.get());
    }
    ASSERT_TRUE(m_log.WaitForActive(3)); // three busy workers
    m_log.OpenGate();
    pool.Stop();
    EXPECT_EQ(3, s_startEvents);
    EXPECT_EQ(3, s_endEvents);
    EXPECT_EQ(0, s_nonNullData);
}

TEST_F(ThreadPoolTest, WorkersStayForLaterTasks)
{
    // The limit keeps a worker that is still on its way back to the queue from being
    // replaced by a new one.
    ThreadPool pool(3);
    pool.SetThreadEventHandler(&CountEvents);
    pool.Start();
    m_log.m_gateOpen = false;
    std::vector<std::unique_ptr<RecordingTask>> tasks = MakeTasks(4);
    for (int i = 0; i < 3; ++i)
    {
        pool.PostTask(tasks[i].get());
    }
    ASSERT_TRUE(m_log.WaitForActive(3));
    m_log.OpenGate();
    ASSERT_TRUE(m_log.WaitForRuns(3));
    pool.PostTask(tasks[3].get());
    ASSERT_TRUE(m_log.WaitForRuns(4));
    pool.Stop();
    EXPECT_EQ(3, s_startEvents);
    // The fourth task adds no new thread id, so it ran on one of the three workers that were
    // already there.
    EXPECT_EQ(3u, m_log.m_threads.size());
}

TEST_F(ThreadPoolTest, ThreadLimitOfOneRunsTasksInPostingOrder)
{
    ThreadPool pool(1);
    pool.SetThreadEventHandler(&CountEvents);
    pool.Start();
    std::vector<std::unique_ptr<RecordingTask>> tasks = MakeTasks(20);
    for (auto& task : tasks)
    {
        pool.PostTask(task.get());
    }
    pool.Stop();
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i)
    {
        expected.push_back(i);
    }
    EXPECT_EQ(expected, m_log.m_order);
    EXPECT_EQ(1, m_log.m_maxActive);
    EXPECT_EQ(1, s_startEvents);
}

TEST_F(ThreadPoolTest, PoolRunsUntilEveryStartIsMatched)
{
    ThreadPool pool;
    pool.Start();
    pool.Start();
    // Two starts and one stop leave one start open, so the pool must still take and run the task
    // posted next.
    pool.Stop();
    EXPECT_FALSE(pool.IsStopped());
    std::vector<std::unique_ptr<RecordingTask>> tasks = MakeTasks(1);
    pool.PostTask(tasks[0].get());
    ASSERT_TRUE(m_log.WaitForRuns(1));
    pool.Stop();
    EXPECT_TRUE(pool.IsStopped());
}

TEST_F(ThreadPoolTest, TaskQueuedWhenTheLastStopBeginsRunsBeforeItReturns)
{
    ThreadPool pool(1);
    pool.Start();
    m_log.m_gateOpen = false;
    std::vector<std::unique_ptr<RecordingTask>> tasks = MakeTasks(2);
    pool.PostTask(tasks[0].get());
    ASSERT_TRUE(m_log.WaitForActive(1));
    pool.PostTask(tasks[1].get()); // waits in the queue behind the busy worker
    // Stop blocks this thread while task 0 is held, so another thread has to open the gate. The
    // delay gives Stop time to begin waiting first; the expected order does not depend on it.
    std::thread opener([&]() {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_log.OpenGate();
    });
    pool.Stop();
    opener.join();
    EXPECT_EQ((std::vector<int>{0, 1}), m_log.m_order);
}

TEST_F(ThreadPoolTest, StoppedPoolStartsAgainAndRunsTasksPostedBeforeStart)
{
    ThreadPool pool;
    std::vector<std::unique_ptr<RecordingTask>> tasks = MakeTasks(4);
    for (int round = 0; round < 2; ++round)
    {
        // Posted while the pool is stopped, the second task after Start. Round 0 uses tasks 0 and
        // 1 and ends with two runs, round 1 uses 2 and 3 and ends with four.
        pool.PostTask(tasks[2 * round].get());
        pool.Start();
        pool.PostTask(tasks[2 * round + 1].get());
        pool.Stop();
        EXPECT_TRUE(pool.IsStopped());
        EXPECT_EQ(static_cast<size_t>(2 * round + 2), m_log.m_order.size());
    }
}

TEST_F(ThreadPoolTest, NullTaskIsIgnored)
{
    ThreadPool pool;
    pool.Start();
    pool.PostTask(nullptr);
    pool.Stop();
    EXPECT_TRUE(pool.IsStopped());
}

TEST_F(ThreadPoolTest, DestroyingAPoolThatWasNeverStartedEndsItsWorkers)
{
    s_startEvents = 0;
    // Declared outside the block so that the tasks outlive the pool, which is destroyed at its
    // end.
    std::vector<std::unique_ptr<RecordingTask>> tasks = MakeTasks(3);
    {
        ThreadPool pool;
        pool.SetThreadEventHandler(&CountEvents);
        for (auto& task : tasks)
        {
            pool.PostTask(task.get());
        }
        ASSERT_TRUE(m_log.WaitForRuns(3));
        EXPECT_TRUE(pool.IsStopped()); // never started, yet it has workers
    }
    // Compares the two counters with each other, not with a fixed number: with the gate open, one
    // worker may run several of the three tasks.
    EXPECT_EQ(s_startEvents.load(), s_endEvents.load());
}
