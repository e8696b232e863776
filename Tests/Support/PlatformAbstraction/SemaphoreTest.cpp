/*
 * Checks a counting semaphore, first on one thread and then as a hand-over between threads. Up
 * adds to the count, and the Down variants take one from it: TryDown returns at once, a Down with
 * milliseconds gives up after that time, and a plain Down waits without limit. A false result
 * means that nothing was taken.
 */
#include "Support/PlatformAbstraction/Semaphore.h"
#include "Support/SupportException.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>

using namespace Varav::Support;

namespace
{

TEST(SemaphoreTest, TryDownTakesOnlyWhatTheCountHolds)
{
    Semaphore semaphore(2);
    EXPECT_TRUE(semaphore.TryDown());
    EXPECT_TRUE(semaphore.TryDown());
    EXPECT_FALSE(semaphore.TryDown());
    semaphore.Up();
    EXPECT_TRUE(semaphore.TryDown());
    EXPECT_FALSE(semaphore.TryDown());
}

TEST(SemaphoreTest, InitialCountAboveTheMaximumThrowsAndTheMaximumIsAccepted)
{
    try
    {
        // 2147483648 is 2^31, one more than a signed 32-bit int can hold. It must be refused in
        // the constructor by an exception.
        Semaphore tooLarge(2147483648u);
        FAIL() << "no exception";
    }
    catch (const SupportException& e)
    {
        EXPECT_EQ(varav_wstring("ErrSemaphoreMaxValue"), e.GetMessageKeyOrText());
        EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
        EXPECT_EQ(3, e.GetComponentId());
    }
    Semaphore largest(Semaphore::SEMAPHORE_MAX_VALUE);
    EXPECT_TRUE(largest.TryDown());
}

TEST(SemaphoreTest, TimedDownOnAnEmptyCountTimesOut)
{
    Semaphore semaphore;
    EXPECT_FALSE(semaphore.Down(0));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(semaphore.Down(150));
    const auto waited = std::chrono::steady_clock::now() - start;
    // The bound lies 50 ms under the requested 150 to allow for coarse timing. There is no upper
    // bound, since a busy machine may wake the thread late.
    EXPECT_GE(waited, std::chrono::milliseconds(100));

    semaphore.Up();
    EXPECT_TRUE(semaphore.Down(0));
}

TEST(SemaphoreTest, UpFromAnotherThreadEndsATimedAndAnUnlimitedDown)
{
    Semaphore semaphore;
    // The pauses make it likely that the main thread is already waiting at each Up. An earlier Up
    // does no harm, because the count keeps it for the next Down.
    std::thread poster([&]() {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        semaphore.Up();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        semaphore.Up();
    });
    // The minute is only a limit for a broken hand-over; normally the wait ends after about 20 ms.
    EXPECT_TRUE(semaphore.Down(60000));
    EXPECT_TRUE(semaphore.Down());
    poster.join();
    EXPECT_FALSE(semaphore.TryDown());
}

TEST(SemaphoreTest, OnlyASuccessfulTimedWaitCountsAsTaken)
{
    struct Case
    {
        int m_result;
        int m_errno;
        bool m_taken;
    };
    // The result decides, not the kind of error: any failed wait, timeout or otherwise, leaves the
    // count untaken, so a caller mustn't proceed as if it held one.
    const Case cases[] = {
        {0, 0, true},
        {-1, ETIMEDOUT, false},
        {-1, EINVAL, false},
        {-1, EAGAIN, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_errno);
        EXPECT_EQ(c.m_taken, Semaphore::WasCountTaken(c.m_result, c.m_errno));
    }
}

TEST(SemaphoreTest, ManyThreadsHandOverEveryCountExactlyOnce)
{
    Semaphore semaphore;
    const int perThread = 500;
    std::thread producers[4];
    for (std::thread& producer : producers)
    {
        producer = std::thread([&]() {
            for (int i = 0; i < perThread; ++i)
            {
                semaphore.Up();
            }
        });
    }
    int taken = 0;
    while (taken < 4 * perThread)
    {
        // Takes exactly 4 * 500 = 2000 counts while the producers are still posting. A lost Up
        // would make this time out.
        ASSERT_TRUE(semaphore.Down(60000));
        ++taken;
    }
    for (std::thread& producer : producers)
    {
        producer.join();
    }
    // After all producers have ended nothing may be left; a success here would mean that a count
    // was handed out twice.
    EXPECT_FALSE(semaphore.TryDown());
}

} // namespace
