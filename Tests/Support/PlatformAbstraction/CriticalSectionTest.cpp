/*
 * Checks that CriticalSection can be locked repeatedly by its owner while it keeps other threads
 * out, and that RWLock lets readers share but keeps a writer apart from them. The tests hold a
 * lock on the main thread, let a second thread try for it, and read an atomic flag. Being kept out
 * is judged after a 50 ms pause, getting in after a join.
 */
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/RWLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Varav::Support;

namespace
{

// Waits, with a generous bound, until the predicate holds.
template <class P> bool Eventually(P in_predicate)
{
    for (int i = 0; i < 10000; ++i)
    {
        if (in_predicate())
        {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last look, since the predicate may have come true during the final sleep.
    return in_predicate();
}

TEST(CriticalSectionTest, OwnerLocksTwiceAndOthersEnterOnlyAfterTheSecondUnlock)
{
    CriticalSection section;
    std::atomic<bool> entered(false);

    section.Lock();
    section.Lock();
    std::thread other([&]() {
        CriticalSectionGuard guard(section);
        entered = true;
    });

    // Two locks need two unlocks: this one leaves the section still owned, so the other thread
    // must stay outside.
    section.Unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered);

    section.Unlock();
    other.join();
    EXPECT_TRUE(entered);
}

TEST(CriticalSectionTest, GuardsSerialiseIncrementsAndReleaseOnException)
{
    CriticalSection section;
    // Deliberately not atomic, so the total of 8 * 10000 is reliable only if the guard keeps the
    // increments apart.
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
    {
        threads.emplace_back([&]() {
            for (int i = 0; i < 10000; ++i)
            {
                CriticalSectionGuard guard(section);
                ++counter;
            }
        });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(80000, counter);

    try
    {
        // Unwinding must destroy the guard and release the section. If it didn't, the thread below
        // would block and its join would never return.
        CriticalSectionGuard guard(section);
        throw std::runtime_error("leave the scope");
    }
    catch (const std::runtime_error&)
    {
    }
    std::atomic<bool> entered(false);
    std::thread other([&]() {
        CriticalSectionGuard guard(section);
        entered = true;
    });
    other.join();
    EXPECT_TRUE(entered);
}

TEST(RWLockTest, ReadersShareAndAWriterExcludesThem)
{
    RWLock lock;
    std::atomic<int> readersInside(0);

    lock.ReadLock();
    std::thread reader([&]() {
        lock.ReadLock();
        ++readersInside;
        lock.Unlock();
    });
    // The main thread still holds its read lock here, so this join returns only if readers can
    // share.
    reader.join();
    EXPECT_EQ(1, readersInside);

    std::atomic<bool> writerInside(false);
    std::thread writer([&]() {
        lock.WriteLock();
        writerInside = true;
        lock.Unlock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(writerInside);
    lock.Unlock();
    writer.join();
    EXPECT_TRUE(writerInside);

    // Now the roles are reversed: the main thread writes and a reader has to wait. The same Unlock
    // call ends both kinds of lock.
    lock.WriteLock();
    std::atomic<bool> readerInside(false);
    std::thread blockedReader([&]() {
        lock.ReadLock();
        readerInside = true;
        lock.Unlock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(readerInside);
    lock.Unlock();
    blockedReader.join();
    EXPECT_TRUE(Eventually([&]() { return readerInside.load(); }));
}

} // namespace
