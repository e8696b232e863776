/*
 * Checks which waiting threads ConditionVariable lets go on Notify and on NotifyAll. The object is
 * also the lock that CriticalSectionGuard takes, and both waiters and notifiers hold it around
 * their calls. Atomic counters tell the test thread how many waiters have gone in and come back.
 */
#include "Support/PlatformAbstraction/ConditionVariable.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace Varav::Support;

namespace
{

// Waiter threads that each wait once on the condition variable and count their return.
class ConditionVariableTest : public ::testing::Test
{
protected:
    // A std::thread that is still joinable when destroyed ends the program. Each test must have
    // released its waiters by now, or the join never returns.
    ~ConditionVariableTest() override
    {
        for (std::thread& thread : m_threads)
        {
            thread.join();
        }
    }

    void StartWaiters(int in_count)
    {
        for (int i = 0; i < in_count; ++i)
        {
            m_threads.emplace_back([this]() {
                CriticalSectionGuard guard(m_condition);
                // Counted while the lock is held, and Wait is what gives the lock up. A notifier
                // that has seen the count can therefore only get the lock once this thread is
                // really waiting.
                ++m_waiting;
                m_condition.Wait();
                --m_waiting;
                ++m_returned;
            });
        }
        // The counter includes waiters from earlier calls that haven't been released, so they are
        // added to the target.
        WaitUntil([&]() { return m_waiting.load() == in_count + m_alreadyWaiting; });
        m_alreadyWaiting += in_count;
    }

    template <class P> static void WaitUntil(P in_predicate)
    {
        for (int i = 0; (i < 10000) && !in_predicate(); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(in_predicate());
    }

    // Lets a wrongly woken waiter show itself before the count is read.
    static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

    void Notify()
    {
        CriticalSectionGuard guard(m_condition);
        m_condition.Notify();
        --m_alreadyWaiting;
    }

    void NotifyAll()
    {
        CriticalSectionGuard guard(m_condition);
        m_condition.NotifyAll();
        m_alreadyWaiting = 0;
    }

    ConditionVariable m_condition;
    std::vector<std::thread> m_threads;
    std::atomic<int> m_waiting{0};
    std::atomic<int> m_returned{0};
    int m_alreadyWaiting = 0;
};

TEST_F(ConditionVariableTest, NotifyBeforeAnyWaiterIsLost)
{
    {
        CriticalSectionGuard guard(m_condition);
        // Calls the condition variable directly, because the Notify helper would take one off
        // m_alreadyWaiting and leave it at -1.
        m_condition.Notify();
    }
    StartWaiters(1);
    Settle();
    EXPECT_EQ(0, m_returned);

    Notify();
    WaitUntil([&]() { return m_returned.load() == 1; });
}

TEST_F(ConditionVariableTest, EachNotifyReleasesExactlyOneWaiter)
{
    StartWaiters(2);
    Notify();
    WaitUntil([&]() { return m_returned.load() == 1; });
    Settle();
    EXPECT_EQ(1, m_returned);

    Notify();
    WaitUntil([&]() { return m_returned.load() == 2; });
}

TEST_F(ConditionVariableTest, NotifyAllReleasesCurrentWaitersOnly)
{
    StartWaiters(3);
    NotifyAll();
    WaitUntil([&]() { return m_returned.load() == 3; });

    StartWaiters(1);
    Settle();
    EXPECT_EQ(3, m_returned);

    Notify();
    WaitUntil([&]() { return m_returned.load() == 4; });
}

} // namespace
