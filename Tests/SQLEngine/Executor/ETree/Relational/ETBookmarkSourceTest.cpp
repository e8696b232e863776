// Union and intersection of two bookmark streams, the cached source replaying (and spilling)
// what its child delivered, and the sorted source putting bookmarks into comparator order.
#include "Executor/ETree/Relational/ETBookmarkTestSupport.h"
#include "TemporaryTable/TemporaryStorageFixture.h"

#include "DSI/CaughtError.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "SQLEngine/Executor/ETree/Relational/ETBookmarkSourceIntersection.h"
#include "SQLEngine/Executor/ETree/Relational/ETBookmarkSourceUnion.h"
#include "SQLEngine/Executor/ETree/Relational/ETCachedBookmarkSource.h"
#include "SQLEngine/Executor/ETree/Relational/ETSortedBookmarkSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace Tests
{
namespace ETBookmarkTest
{
namespace
{

// Runs four bookmark sources over list children whose bookmarks are row numbers: union,
// intersection, the cached source and the sorted source. A test builds a source that takes
// ownership of its children, opens it, drains it into a vector and compares that with the expected
// numbers, then repeats the reading after Reset or after Close and Open. The children count the
// calls they get and can change their list between passes, which shows when a source really reads
// its child again. The comparator and the cancel flag belong to the fixtures, so they outlast the
// sources that use them.
typedef std::vector<uint64_t> Numbers;

// One pair of inputs serves both operations, so each row carries two expected results. The right
// stream has no flag of its own because Make declares it sorted in each case.
struct SetOperationCase
{
    const char* m_name;
    Numbers m_left;
    // Becomes the child's answer to IsSorted and IsInBookmarkComparatorOrder. When false, the
    // operation has to order the left stream itself before it can merge.
    bool m_isLeftSorted;
    Numbers m_right;
    Numbers m_union;
    Numbers m_intersection;
};

// Expected lists are in ascending order with a common value given once: {1, 3, 5} and {2, 3, 6}
// share 3, so the union holds a single 3 and the intersection holds nothing else. Other tests pick
// rows by index (0 and 8), so a new row belongs at the end.
const SetOperationCase kSetOperationCases[] = {
    {"common value once", {1, 3, 5}, true, {2, 3, 6}, {1, 2, 3, 5, 6}, {3}},
    {"two common values", {1, 3, 5, 7}, true, {3, 4, 7}, {1, 3, 4, 5, 7}, {3, 7}},
    {"empty left", {}, true, {1, 2}, {1, 2}, {}},
    {"empty right", {1, 2}, true, {}, {1, 2}, {}},
    {"both empty", {}, true, {}, {}, {}},
    {"left runs out first", {1, 2}, true, {5, 6, 7}, {1, 2, 5, 6, 7}, {}},
    {"right runs out first", {4, 8, 9}, true, {1, 4}, {1, 4, 8, 9}, {4}},
    {"same streams", {2, 4}, true, {2, 4}, {2, 4}, {2, 4}},
    {"unsorted left is sorted first", {5, 1, 3}, false, {3, 6}, {1, 3, 5, 6}, {3}},
};

enum SetKind
{
    SET_UNION,
    SET_INTERSECTION
};

class ETBookmarkSetOperationTest : public TemporaryStorageFixture
{
protected:
    // Ownership of both children moves into the operation. The result is typed as the common base
    // class, which lets one test body drive either kind.
    AutoPtr<ETBookmarkSourceSetOperation> Make(SetKind in_kind, const SetOperationCase& in_case)
    {
        AutoPtr<ETBookmarkSource> left(
            new ListBookmarkSource(&m_comparator, in_case.m_left, in_case.m_isLeftSorted));
        AutoPtr<ETBookmarkSource> right(new ListBookmarkSource(&m_comparator, in_case.m_right, true));
        if (SET_UNION == in_kind)
        {
            return AutoPtr<ETBookmarkSourceSetOperation>(
                new ETBookmarkSourceUnion(std::move(left), std::move(right), m_canceled));
        }
        return AutoPtr<ETBookmarkSourceSetOperation>(
            new ETBookmarkSourceIntersection(std::move(left), std::move(right), m_canceled));
    }

    NumberBookmarkComparator m_comparator;
    // Sources observe this flag after construction, so a test can raise it on a source that
    // already exists.
    std::atomic<bool> m_canceled{false};
};

// Every case goes through three full readings: after the first Open, after Reset, and after Close
// followed by a second Open. All three must give the same list.
TEST_F(ETBookmarkSetOperationTest, MergesInComparatorOrderAndReadsAgainAfterReset)
{
    for (const SetOperationCase& item : kSetOperationCases)
    {
        for (SetKind kind : {SET_UNION, SET_INTERSECTION})
        {
            SCOPED_TRACE(std::string(item.m_name) + ((SET_UNION == kind) ? " (union)" : " (intersection)"));
            const Numbers& expected = (SET_UNION == kind) ? item.m_union : item.m_intersection;
            AutoPtr<ETBookmarkSourceSetOperation> operation = Make(kind, item);
            // Holds before Open and also for the case with an unsorted left child, since the
            // output order does not depend on the order the children deliver.
            EXPECT_TRUE(operation->IsSorted());
            EXPECT_FALSE(operation->MustRespectOrder());
            operation->Open();
            EXPECT_EQ(expected, Drain(*operation));
            // Past the end it stays at the end, on no bookmark.
            EXPECT_FALSE(operation->MoveNext());
            EXPECT_THROW(operation->GetBookmark(), SEInvalidOperationException);
            // False means that the streams are the same as before, because neither list child
            // reports a change. The operation is still rewound, as the next Drain shows.
            EXPECT_FALSE(operation->Reset());
            EXPECT_EQ(expected, Drain(*operation));
            operation->Close();
            operation->Open();
            EXPECT_EQ(expected, Drain(*operation));
            operation->Close();
        }
    }
}

TEST_F(ETBookmarkSetOperationTest, AnUnsortedChildStandsUnderASortingSource)
{
    // Index 8 is the case with left stream {5, 1, 3} declared unsorted. Child 0 is therefore a
    // sorting source, while the sorted right child is attached directly and still reports the node
    // type of the list source.
    AutoPtr<ETBookmarkSourceSetOperation> operation = Make(SET_UNION, kSetOperationCases[8]);
    EXPECT_EQ(ET_NT_SORTED_BOOKMARK_SOURCE, operation->GetChild(0)->GetNodeType());
    EXPECT_EQ(ET_NT_INDEX_BOOKMARK_SOURCE, operation->GetChild(1)->GetNodeType());
    EXPECT_EQ(2U, operation->GetChildCount());
    EXPECT_EQ(ET_NT_BOOKMARK_SOURCE_UNION, operation->GetNodeType());
    EXPECT_EQ("ETBookmarkSourceUnion", operation->GetLogString().GetAsUTF8());
    AutoPtr<ETBookmarkSourceSetOperation> intersection = Make(SET_INTERSECTION, kSetOperationCases[0]);
    EXPECT_EQ(ET_NT_BOOKMARK_SOURCE_INTERSECTION, intersection->GetNodeType());
    EXPECT_EQ("ETBookmarkSourceIntersection", intersection->GetLogString().GetAsUTF8());
}

TEST_F(ETBookmarkSetOperationTest, AResetThatChangesEitherChildSaysSo)
{
    ListSourceCounts rightCounts;
    // The raw pointer is kept so that Change can be called once the operation owns the source; it
    // is valid only while the operation lives.
    ListBookmarkSource* right = new ListBookmarkSource(&m_comparator, {2, 4}, true, &rightCounts);
    ETBookmarkSourceIntersection operation(
        AutoPtr<ETBookmarkSource>(new ListBookmarkSource(&m_comparator, {1, 2, 3, 4}, true)),
        AutoPtr<ETBookmarkSource>(right), m_canceled);
    operation.Open();
    EXPECT_EQ(Numbers({2, 4}), Drain(operation));
    // Only the right child will answer true at the next Reset, and one such answer is enough for
    // the operation to answer true. The intersection of {1, 2, 3, 4} with the new {1, 3} is then
    // {1, 3}.
    right->Change({1, 3}, true);
    EXPECT_TRUE(operation.Reset());
    EXPECT_EQ(Numbers({1, 3}), Drain(operation));
    operation.Close();
    EXPECT_EQ(1, rightCounts.m_closes);
}

TEST_F(ETBookmarkSetOperationTest, RefusesWhatCannotBeMerged)
{
    // Reports bookmarks of 4 bytes against the 8 of the fixture's comparator. Streams whose
    // bookmark sizes differ are refused on construction, before any bookmark is compared.
    NumberBookmarkComparator shortBookmarks(4);
    CaughtError sizes = CatchError(
        [&]
        {
            ETBookmarkSourceUnion(
                AutoPtr<ETBookmarkSource>(new ListBookmarkSource(&m_comparator, {1}, true)),
                AutoPtr<ETBookmarkSource>(new ListBookmarkSource(&shortBookmarks, {1}, true)), m_canceled);
        });
    EXPECT_EQ("InvalidArgument", sizes.m_key);
    ASSERT_EQ(3U, sizes.m_params.size());
    // The parameter at index 1 names the class that refused. A size mismatch is reported by the
    // set operation, while the null left child below is reported under ETBookmarkSource.
    EXPECT_EQ("ETBookmarkSourceSetOperation", sizes.m_params[1]);

    CaughtError noRight = CatchError(
        [&]
        {
            ETBookmarkSourceIntersection(
                AutoPtr<ETBookmarkSource>(new ListBookmarkSource(&m_comparator, {1}, true)),
                AutoPtr<ETBookmarkSource>(), m_canceled);
        });
    EXPECT_EQ("InvalidArgument", noRight.m_key);
    CaughtError noLeft = CatchError(
        [&]
        {
            ETBookmarkSourceIntersection(
                AutoPtr<ETBookmarkSource>(),
                AutoPtr<ETBookmarkSource>(new ListBookmarkSource(&m_comparator, {1}, true)), m_canceled);
        });
    EXPECT_EQ("InvalidArgument", noLeft.m_key);
    ASSERT_EQ(3U, noLeft.m_params.size());
    EXPECT_EQ("ETBookmarkSource", noLeft.m_params[1]);

    AutoPtr<ETBookmarkSourceSetOperation> operation = Make(SET_UNION, kSetOperationCases[0]);
    // The valid child indexes are 0 and 1, so 2 is the first one out of range.
    EXPECT_THROW(operation->GetChild(2), SEInvalidArgumentException);
    EXPECT_THROW(
        operation->SetReturnedBookmark(static_cast<ETBookmarkSourceSetOperation::LastBookmarkReturned>(3)),
        SEInvalidArgumentException);
}

class ETCachedBookmarkSourceTest : public TemporaryStorageFixture
{
protected:
    NumberBookmarkComparator m_comparator;
    // Kept in the fixture because the cached source owns the child; the counts can be read
    // whatever happens to that child.
    ListSourceCounts m_counts;
    std::atomic<bool> m_canceled{false};
};

TEST_F(ETCachedBookmarkSourceTest, ReplaysWithoutAskingTheChildAgainUntilItChanges)
{
    ListBookmarkSource* child = new ListBookmarkSource(&m_comparator, {7, 2, 9}, false, &m_counts);
    // The extra parentheses are needed: without them the line would declare a function taking a
    // parameter named child.
    ETCachedBookmarkSource cached((AutoPtr<ETBookmarkSource>(child)));
    EXPECT_FALSE(cached.IsSorted());
    EXPECT_EQ(ET_NT_CACHED_BOOKMARK_SOURCE, cached.GetNodeType());
    EXPECT_EQ("ETCachedBookmarkSource", cached.GetLogString().GetAsUTF8());
    EXPECT_EQ(1U, cached.GetChildCount());
    EXPECT_EQ(child, cached.GetChild(0));
    EXPECT_THROW(cached.GetChild(1), SEInvalidArgumentException);

    cached.Open();
    // Open reads the child to its end: three calls deliver 7, 2 and 9, and a fourth returns false.
    // Later passes must leave this count at 4.
    EXPECT_EQ(4, m_counts.m_moves);
    for (int pass = 0; pass < 3; ++pass)
    {
        SCOPED_TRACE(pass);
        EXPECT_EQ(Numbers({7, 2, 9}), Drain(cached));
        EXPECT_FALSE(cached.Reset());
    }
    EXPECT_EQ(4, m_counts.m_moves) << "the child was read again";

    // A true answer from the child's Reset makes the cached source drop its copy and read the
    // child again, so the next pass gives {5}.
    child->Change({5}, true);
    EXPECT_TRUE(cached.Reset());
    EXPECT_EQ(Numbers({5}), Drain(cached));

    cached.Close();
    EXPECT_EQ(1, m_counts.m_closes);
    // Close empties the cache, which is why the following Open has to open and read the child a
    // second time.
    EXPECT_EQ(0U, cached.GetCachedCount());
    cached.Open();
    EXPECT_EQ(2, m_counts.m_opens);
    EXPECT_EQ(Numbers({5}), Drain(cached));
    cached.Close();
}

// A source over the rows of an UPDATE that changes the index's key is read again at every reset,
// whatever the child answers: the parameter sets before moved the rows. The sorted source too.
TEST_F(ETCachedBookmarkSourceTest, ReadAtEveryResetAsksTheChildAgainEachTime)
{
    for (const bool isSorted : {false, true})
    {
        SCOPED_TRACE(isSorted ? "sorted" : "cached");
        ListBookmarkSource* child = new ListBookmarkSource(&m_comparator, {7, 2, 9}, false);
        // The last argument, true, asks for a new reading at every reset. Both arms of the
        // conditional fit one pointer type because the sorted source derives from the cached one.
        AutoPtr<ETCachedBookmarkSource> cached(
            isSorted ? new ETSortedBookmarkSource(AutoPtr<ETBookmarkSource>(child), m_canceled, true)
                     : new ETCachedBookmarkSource(AutoPtr<ETBookmarkSource>(child), true));
        cached->Open();
        EXPECT_EQ(isSorted ? Numbers({2, 7, 9}) : Numbers({7, 2, 9}), Drain(*cached));
        // The child will answer false, as if nothing had changed. Reset must return true all the
        // same and deliver the new bookmarks.
        child->Change({5, 3}, false);
        EXPECT_TRUE(cached->Reset());
        EXPECT_EQ(isSorted ? Numbers({3, 5}) : Numbers({5, 3}), Drain(*cached));
        cached->Close();
    }
}

TEST_F(ETCachedBookmarkSourceTest, AChildWithoutBookmarksLeavesNothing)
{
    ETCachedBookmarkSource cached(AutoPtr<ETBookmarkSource>(new ListBookmarkSource(&m_comparator, {}, true)));
    EXPECT_TRUE(cached.IsSorted());
    cached.Open();
    EXPECT_FALSE(cached.MoveNext());
    EXPECT_THROW(cached.GetBookmark(), SEInvalidOperationException);
    cached.Close();
}

TEST_F(ETCachedBookmarkSourceTest, RefusesANullChild)
{
    CaughtError caught = CatchError([&] { ETCachedBookmarkSource cached((AutoPtr<ETBookmarkSource>())); });
    EXPECT_EQ("InvalidArgument", caught.m_key);
    ASSERT_EQ(3U, caught.m_params.size());
    EXPECT_EQ("ETBookmarkSource", caught.m_params[1]);
}

// 400,000 bookmarks of 8 bytes fill about 9 MiB of 64 KiB blocks: more than twice the budget.
const uint64_t kSpillCount = 400000;

TEST_F(ETCachedBookmarkSourceTest, MoreBookmarksThanTheBudgetSpillAndComeBackTheSame)
{
    InstallBudget(DSI::MemoryManager::STRATEGY_SWAP, 4ULL << 20);
    Numbers values;
    // 7919 and 400,000 have no common factor, so each number below kSpillCount occurs exactly
    // once: 0, 7919, 15838 and so on, wrapping at i = 51 to 3869.
    for (uint64_t i = 0; i < kSpillCount; ++i)
    {
        // A scrambled order, so that replaying in order is seen.
        values.push_back((i * 7919) % kSpillCount);
    }
    {
        // The inner scope destroys the source before the last check. It is still open at that
        // point, so its destructor must remove any swap files left.
        ETCachedBookmarkSource cached(
            AutoPtr<ETBookmarkSource>(new ListBookmarkSource(&m_comparator, values, false)));
        cached.Open();
        EXPECT_FALSE(SwapFiles().empty()) << "nothing was swapped out";
        EXPECT_TRUE(values == Drain(cached));
        EXPECT_FALSE(cached.Reset());
        EXPECT_TRUE(values == Drain(cached));
        cached.Close();
        EXPECT_TRUE(SwapFiles().empty());
        cached.Open();
        EXPECT_TRUE(values == Drain(cached));
    }
    EXPECT_TRUE(SwapFiles().empty());
}

TEST_F(ETCachedBookmarkSourceTest, TheSortedSourceOrdersBookmarksEvenBeyondTheBudget)
{
    ListBookmarkSource* child = new ListBookmarkSource(&m_comparator, {5, 1, 3}, false, &m_counts);
    ETSortedBookmarkSource sorted(AutoPtr<ETBookmarkSource>(child), m_canceled);
    EXPECT_TRUE(sorted.IsSorted());
    EXPECT_TRUE(sorted.IsInBookmarkComparatorOrder());
    EXPECT_EQ(ET_NT_SORTED_BOOKMARK_SOURCE, sorted.GetNodeType());
    EXPECT_EQ("ETSortedBookmarkSource", sorted.GetLogString().GetAsUTF8());
    sorted.Open();
    EXPECT_EQ(Numbers({1, 3, 5}), Drain(sorted));
    EXPECT_FALSE(sorted.Reset());
    EXPECT_EQ(Numbers({1, 3, 5}), Drain(sorted));
    // The value 9 occurs twice and must come back twice: sorting does not remove duplicates.
    child->Change({9, 2, 9, 4}, true);
    EXPECT_TRUE(sorted.Reset());
    EXPECT_EQ(Numbers({2, 4, 9, 9}), Drain(sorted));
    sorted.Close();

    InstallBudget(DSI::MemoryManager::STRATEGY_SWAP, 4ULL << 20);
    Numbers descending;
    Numbers ascending;
    for (uint64_t i = 0; i < kSpillCount; ++i)
    {
        // The input is the exact reverse of the expected order, from 399,999 down to 0.
        descending.push_back(kSpillCount - 1 - i);
        ascending.push_back(i);
    }
    {
        ETSortedBookmarkSource big(
            AutoPtr<ETBookmarkSource>(new ListBookmarkSource(&m_comparator, descending, false)), m_canceled);
        big.Open();
        EXPECT_TRUE(ascending == Drain(big));
        big.Close();
    }
    EXPECT_TRUE(SwapFiles().empty());
}

TEST_F(ETCachedBookmarkSourceTest, ASetCancelFlagStopsTheSort)
{
    ETSortedBookmarkSource sorted(
        AutoPtr<ETBookmarkSource>(new ListBookmarkSource(&m_comparator, {5, 1, 3}, false)), m_canceled);
    // Raised after construction and before Open, where the child is read and sorted, so the error
    // comes from Open.
    m_canceled = true;
    CaughtError caught = CatchError([&] { sorted.Open(); });
    EXPECT_EQ("OperationCanceled", caught.m_key);
    m_canceled = false;
    // Closing after the failed Open must leave the source usable: with the flag lowered, the next
    // Open sorts the whole child again.
    sorted.Close();
    sorted.Open();
    EXPECT_EQ(Numbers({1, 3, 5}), Drain(sorted));
    sorted.Close();
}

} // namespace
} // namespace ETBookmarkTest
} // namespace Tests
} // namespace Varav
