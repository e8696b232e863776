/*
 * Checks the life cycle of Thread: start, stop without waiting, join, restart, bodies that throw,
 * and detached functions. GatedThread keeps its body running until a stop arrives and records how
 * many bodies overlap, while QuickThread returns at once and records its runs and thread id.
 * CountingListener counts the notifications, of which the tests expect one per finished body. Both
 * thread classes join in their own destructors, because the body uses members that are gone once
 * the derived part is destroyed.
 */
#include "Support/PlatformAbstraction/INotifiable.h"
#include "Support/PlatformAbstraction/Thread.h"
#include "Support/ProductException.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace Varav::Support;

namespace
{

const std::chrono::seconds GENEROUS = std::chrono::seconds(60);

class CountingListener : public INotifiable
{
public:
    void Notify() override { ++m_count; }
    // Atomic since the notification may come from the started thread while the test owns the
    // listener.
    std::atomic<int> m_count{0};
};

// A body that runs until it is asked to stop, recording how many bodies run at once.
class GatedThread : public Thread
{
public:
    explicit GatedThread(INotifiable* in_listener = nullptr) : Thread(in_listener) {}
    ~GatedThread() override
    {
        // The body ends only when it is stopped, so joining without this would wait forever if it
        // were still running.
        Stop();
        Join();
    }

    // Waits until a body has begun since the given number of starts.
    bool WaitForEntries(int in_entries)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, GENEROUS, [&]() { return m_entries >= in_entries; });
    }

    int Entries()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }
    int Finished()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_finished;
    }
    int MaxActive()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_maxActive;
    }

    // Written without the mutex, so it has to be set before Start.
    bool m_throw = false;

protected:
    void DoExecute() override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_entries;
        ++m_active;
        m_maxActive = std::max(m_maxActive, m_active);
        m_changed.notify_all();
        // Remembers the stop count at entry and waits for it to change, so nothing needs resetting
        // between runs: the first body enters at 0 and leaves at 1, the next enters at 1 and
        // leaves at 2. A stop that comes before this line goes unnoticed, which is why tests call
        // WaitForEntries before Stop.
        int generation = m_stopGeneration;
        m_changed.wait(lock, [&]() { return m_stopGeneration != generation; });
        --m_active;
        // Counted before the throw, so a failing body is a finished one too.
        ++m_finished;
        if (m_throw)
        {
            throw std::runtime_error("body failed");
        }
    }

    void DoStop() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_stopGeneration;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_entries = 0;
    int m_active = 0;
    int m_maxActive = 0;
    int m_finished = 0;
    int m_stopGeneration = 0;
};

// A body that returns at once.
class QuickThread : public Thread
{
public:
    explicit QuickThread(INotifiable* in_listener = nullptr) : Thread(in_listener) {}
    ~QuickThread() override { Join(); }
    std::atomic<int> m_runs{0};
    std::atomic<uint32_t> m_threadId{0};
    bool m_throwErrorException = false;

protected:
    void DoExecute() override
    {
        m_threadId = Thread::GetThreadId();
        ++m_runs;
        if (m_throwErrorException)
        {
            throw ProductException(varav_wstring("SomethingFailed"));
        }
    }
};

std::string KeyOf(const ErrorException& in_exception)
{
    return in_exception.GetMessageKeyOrText().GetAsUTF8();
}

} // namespace

TEST(ThreadTest, JoinOfNeverStartedThreadReturnsAtOnce)
{
    QuickThread thread;
    thread.Join();
    thread.Join();
    EXPECT_EQ(0, thread.m_runs);
}

TEST(ThreadTest, StartRunsBodyAndJoinWaitsForIt)
{
    CountingListener listener;
    QuickThread thread(&listener);
    thread.Start();
    thread.Join();
    EXPECT_EQ(1, thread.m_runs);
    EXPECT_EQ(1, listener.m_count);
    // A different id shows that the body did not run on the calling thread.
    EXPECT_NE(Thread::GetThreadId(), thread.m_threadId.load());
}

TEST(ThreadTest, JoinedThreadCanBeStartedAgain)
{
    CountingListener listener;
    QuickThread thread(&listener);
    for (int i = 1; i <= 3; ++i)
    {
        thread.Start();
        thread.Join();
        EXPECT_EQ(i, thread.m_runs);
        EXPECT_EQ(i, listener.m_count);
    }
}

TEST(ThreadTest, StartWhileBodyRunsThrowsAlreadyStarted)
{
    GatedThread thread;
    thread.Start();
    // Makes sure that the body is inside DoExecute and held there, so the second start surely
    // meets a running thread.
    ASSERT_TRUE(thread.WaitForEntries(1));
    try
    {
        thread.Start();
        FAIL() << "a second start of a running thread succeeded";
    }
    catch (const ProductException& e)
    {
        EXPECT_EQ("ThreadAlreadyStarted", KeyOf(e));
    }
    thread.Stop();
    thread.Join();
    EXPECT_EQ(1, thread.Entries());
    EXPECT_EQ(1, thread.Finished());
}

// A stop does not wait; starting again right after it must not leave two bodies running nor a
// thread that is never joined.
TEST(ThreadTest, StartAfterUnwaitedStopJoinsTheEarlierBodyFirst)
{
    GatedThread thread;
    for (int round = 1; round <= 5; ++round)
    {
        // From round 2 on the previous body has been told to stop but not joined, and may still be
        // winding down.
        thread.Start();
        // Entries add up over the rounds, so waiting for the round number means waiting for this
        // round's body.
        ASSERT_TRUE(thread.WaitForEntries(round));
        thread.Stop();
    }
    thread.Join();
    EXPECT_EQ(5, thread.Entries());
    EXPECT_EQ(5, thread.Finished());
    // An overlap of the old and the new body would have raised this to 2.
    EXPECT_EQ(1, thread.MaxActive());
}

TEST(ThreadTest, ThrowingBodyEndsNormally)
{
    CountingListener listener;
    GatedThread thread(&listener);
    thread.m_throw = true;
    thread.Start();
    ASSERT_TRUE(thread.WaitForEntries(1));
    thread.Stop();
    thread.Join();
    EXPECT_EQ(1, listener.m_count);

    // Shares the listener, so its count goes on from 1. This body throws the product's own
    // exception type, the one above a standard exception.
    QuickThread failing(&listener);
    failing.m_throwErrorException = true;
    failing.Start();
    failing.Join();
    EXPECT_EQ(2, listener.m_count);
    failing.Start(); // the running flag was cleared
    failing.Join();
    EXPECT_EQ(2, failing.m_runs);
}

TEST(ThreadTest, StopOfIdleThreadDoesNothing)
{
    GatedThread thread;
    thread.Stop();
    thread.Join();
    EXPECT_EQ(0, thread.Entries());
}

TEST(ThreadTest, ThreadIdIsStablePerThread)
{
    uint32_t own = Thread::GetThreadId();
    EXPECT_EQ(own, Thread::GetThreadId());
    uint32_t other = 0;
    // Joined before other is read, so the write on the new thread is complete.
    std::thread([&]() { other = Thread::GetThreadId(); }).join();
    EXPECT_NE(own, other);
}

namespace
{

struct DetachedState
{
    std::mutex m_mutex;
    std::condition_variable m_done;
    int m_calls = 0;
    bool m_throw = false;
};

void DetachedFunction(void* in_state)
{
    DetachedState* state = static_cast<DetachedState*>(in_state);
    bool fail;
    {
        std::lock_guard<std::mutex> lock(state->m_mutex);
        ++state->m_calls;
        // Copied under the mutex so that the throw below happens after the lock is released and
        // does not touch the shared flag again.
        fail = state->m_throw;
        state->m_done.notify_all();
    }
    if (fail)
    {
        throw std::runtime_error("detached function failed");
    }
}

} // namespace

TEST(ThreadTest, DetachedThreadRunsFunctionEvenWhenItThrows)
{
    static DetachedState state; // outlives the detached threads
    for (bool fail : {false, true, false})
    {
        std::unique_lock<std::mutex> lock(state.m_mutex);
        // Calls add up over the three rounds, so the wait below compares with the count from
        // before this start. The last round shows that a detached thread still works after an
        // earlier one threw.
        int before = state.m_calls;
        state.m_throw = fail;
        lock.unlock();
        Thread::StartDetachedThread(&DetachedFunction, &state);
        lock.lock();
        ASSERT_TRUE(state.m_done.wait_for(lock, GENEROUS, [&]() { return state.m_calls > before; }));
    }
}
