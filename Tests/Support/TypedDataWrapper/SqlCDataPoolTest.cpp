/*
 * Lends out SqlCData views from a pool and checks that each comes back as if it were new. Get
 * reuses a free view, retyped to the requested C type, or makes one if none is free; Release takes
 * the view over and leaves the caller's AutoPtr null. A view that is not released belongs to its
 * AutoPtr and dies with it. The last test does this from several threads at once and looks for
 * traces of another user.
 */
#include "Support/TypedDataWrapper/SqlCDataPool.h"

#include "Support/InvalidArgumentException.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Varav::Support;

TEST(SqlCDataPoolTest, EmptyPoolMakesANewView)
{
    SqlCDataPool pool;
    AutoPtr<SqlCData> view = pool.Get(SQL_C_WCHAR);
    ASSERT_FALSE(view.IsNull());
    EXPECT_EQ(SQL_C_WCHAR, view->GetMetadata()->GetCType());
    // The count covers only views waiting in the pool, not the one just lent out.
    EXPECT_EQ(0u, pool.GetFreeCount());
}

// The next user must find the view as if new: no pointer, offset, lengths or flags of the
// previous one. A stale data length would be read as input by a C-to-SQL conversion.
TEST(SqlCDataPoolTest, ReleasedViewComesBackRetypedAndCleared)
{
    SqlCDataPool pool;
    AutoPtr<SqlCData> view = pool.Get(SQL_C_CHAR);
    // Kept only to compare addresses later, since Release empties the AutoPtr.
    SqlCData* raw = view.Get();
    char buffer[8] = "abcdefg";
    view->SetDataPointer(buffer);
    view->SetLength(7);
    view->SetOffset(2);
    view->SetConvertedLength(5);
    view->SetNull(true);
    view->SetBufferPresent(false);

    pool.Release(view);
    EXPECT_TRUE(view.IsNull());
    EXPECT_EQ(1u, pool.GetFreeCount());

    AutoPtr<SqlCData> again = pool.Get(SQL_C_SLONG);
    EXPECT_EQ(raw, again.Get());
    EXPECT_EQ(0u, pool.GetFreeCount());
    EXPECT_EQ(SQL_C_SLONG, again->GetMetadata()->GetCType());
    EXPECT_EQ(nullptr, again->GetDataPointer());
    // SqlCData::ClearFields keeps the length, so the pool needs a further step to bring it back to
    // 0.
    EXPECT_EQ(0u, again->GetLength());
    EXPECT_EQ(0, again->GetOffset());
    EXPECT_EQ(0, again->GetConvertedLength());
    EXPECT_FALSE(again->IsNull());
    EXPECT_TRUE(again->IsBufferPresent());
    // The buffer belongs to the caller: the view forgets the pointer but must not touch the bytes.
    EXPECT_STREQ("abcdefg", buffer);
}

TEST(SqlCDataPoolTest, ViewsComeBackInReverseOrderOfRelease)
{
    SqlCDataPool pool;
    AutoPtr<SqlCData> first = pool.Get(SQL_C_CHAR);
    AutoPtr<SqlCData> second = pool.Get(SQL_C_CHAR);
    SqlCData* firstRaw = first.Get();
    SqlCData* secondRaw = second.Get();
    pool.Release(first);
    pool.Release(second);

    EXPECT_EQ(secondRaw, pool.Get(SQL_C_CHAR).Get());
    // The view above went out of scope and was deleted; the other one is still pooled.
    AutoPtr<SqlCData> next = pool.Get(SQL_C_BINARY);
    EXPECT_EQ(firstRaw, next.Get());
}

TEST(SqlCDataPoolTest, SameTypeReusesTheMetadataObject)
{
    SqlCDataPool pool;
    AutoPtr<SqlCData> view = pool.Get(SQL_C_DOUBLE);
    // The address is compared later, so metadata rebuilt with equal content while the old object
    // is still alive would fail the test too.
    SqlCTypeMetadata* metadata = view->GetMetadata();
    pool.Release(view);
    view = pool.Get(SQL_C_DOUBLE);
    EXPECT_EQ(metadata, view->GetMetadata());
}

TEST(SqlCDataPoolTest, FailedRetypingDeletesThePooledView)
{
    SqlCDataPool pool;
    AutoPtr<SqlCData> view = pool.Get(SQL_C_CHAR);
    pool.Release(view);
    // The pooled view leaves the free list before it is retyped. When that throws, the view is
    // deleted and not put back, so the count falls to 0.
    EXPECT_THROW(pool.Get(12345), InvalidArgumentException);
    EXPECT_EQ(0u, pool.GetFreeCount());
    // Now the pool is empty, so the same bad code has to fail on the path that makes a new view.
    EXPECT_THROW(pool.Get(12345), InvalidArgumentException);
}

TEST(SqlCDataPoolTest, ReleasingNothingIsIgnored)
{
    SqlCDataPool pool;
    AutoPtr<SqlCData> none;
    // A null entry in the free list would raise the count and could later be handed out as a view.
    pool.Release(none);
    EXPECT_EQ(0u, pool.GetFreeCount());
}

// Threads take and return views at once: no view may be handed to two users at the same
// time, and every view ends up back in the pool.
TEST(SqlCDataPoolTest, ThreadsNeverShareAView)
{
    SqlCDataPool pool;
    const int kThreads = 8;
    const int kRounds = 2000;
    const int16_t kTypes[] = {SQL_C_CHAR, SQL_C_SLONG, SQL_C_DOUBLE, SQL_C_WCHAR};
    // Atomic because the threads add to it without a lock.
    std::atomic<int> failures(0);

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                // Lives on the thread's own stack, so its address tells the threads apart when it
                // is stored in a view.
                char mark = static_cast<char>(t);
                for (int round = 0; round < kRounds; ++round)
                {
                    // Neighbouring threads ask for different types in the same round: thread 1 in
                    // round 2 takes index 3, thread 2 takes index 0. Views thus keep changing type
                    // between users.
                    const int16_t type = kTypes[(t + round) % 4];
                    AutoPtr<SqlCData> view = pool.Get(type);
                    if ((nullptr != view->GetDataPointer()) || (0u != view->GetLength()) ||
                        (type != view->GetMetadata()->GetCType()))
                    {
                        ++failures;
                    }
                    view->SetDataPointer(&mark);
                    view->SetLength(static_cast<uint32_t>(t + 1));
                    // Gives other threads a chance to run between the writes and the check, so
                    // that a view lent twice would show foreign values.
                    std::this_thread::yield();
                    if ((&mark != view->GetDataPointer()) ||
                        (static_cast<uint32_t>(t + 1) != view->GetLength()))
                    {
                        ++failures;
                    }
                    pool.Release(view);
                }
            });
    }
    // The threads use the pool and the counter by reference, so they must end before the results
    // are read and those locals are destroyed.
    for (std::thread& thread : threads)
    {
        thread.join();
    }

    EXPECT_EQ(0, failures.load());
    // If the threads happen to run one after another, a single view serves them all. As each holds
    // at most one view at a time, no more than 8 are ever made.
    EXPECT_GE(pool.GetFreeCount(), 1u);
    EXPECT_LE(pool.GetFreeCount(), static_cast<size_t>(kThreads));
}
