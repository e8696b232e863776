/*
 * Checks when owning pointers free what they hold, by letting tracked objects count their
 * destructions. The tests pass one object through assignment, move, detach and clearing, and
 * compare the count inside and after the owner's scope, which exposes both a leak and a double
 * free. The array owner is checked through its length and contents instead.
 */
#include "Support/AutoArrayPtr.h"
#include "Support/AutoPtr.h"

#include <gtest/gtest.h>

#include <utility>

using namespace Varav::Support;

namespace
{

// Counts its own destructions so that tests can see every free.
struct Tracked
{
    explicit Tracked(int* io_deaths) : m_deaths(io_deaths) {}
    // Virtual because a DerivedTracked is deleted through a pointer to Tracked.
    virtual ~Tracked() { ++*m_deaths; }
    int* m_deaths;
};

struct DerivedTracked : public Tracked
{
    using Tracked::Tracked;
};

// Shared by the whole process, so a test that reads it has to reset it first.
int s_customFrees = 0;

struct CountingDeallocator
{
    static void Free(const Tracked* in_ptr)
    {
        ++s_customFrees;
        delete in_ptr;
    }
};

TEST(AutoPtrTest, AssigningTheHeldPointerFreesNothingAndADifferentOneFreesTheOldOnce)
{
    int deaths = 0;
    Tracked* first = new Tracked(&deaths);
    {
        AutoPtr<Tracked> owner(first);
        // Giving the owner the pointer it already holds must not free it, or the owner would be
        // left with a dangling pointer.
        owner = first;
        owner.Attach(first);
        EXPECT_EQ(0, deaths);
        EXPECT_EQ(first, owner.Get());

        owner = new Tracked(&deaths);
        EXPECT_EQ(1, deaths);
        EXPECT_NE(first, owner.Get());
    }
    EXPECT_EQ(2, deaths);
}

TEST(AutoPtrTest, MovingLeavesTheSourceNullAndFreesOnce)
{
    int deaths = 0;
    {
        AutoPtr<Tracked> source(new Tracked(&deaths));
        AutoPtr<Tracked> target;
        // Plain assignment between owners also transfers: the source becomes null without
        // std::move.
        target = source;
        EXPECT_TRUE(source.IsNull());
        EXPECT_FALSE(target.IsNull());

        AutoPtr<Tracked> moved(std::move(target));
        EXPECT_TRUE(target.IsNull());
        EXPECT_EQ(0, deaths);
    }
    EXPECT_EQ(1, deaths);
}

TEST(AutoPtrTest, DetachHandsOwnershipToTheCaller)
{
    int deaths = 0;
    Tracked* raw;
    {
        AutoPtr<Tracked> owner(new Tracked(&deaths));
        raw = owner.Detach();
        EXPECT_TRUE(owner.IsNull());
    }
    EXPECT_EQ(0, deaths);
    delete raw;
    EXPECT_EQ(1, deaths);
}

TEST(AutoPtrTest, DerivedOwnerConvertsAndFreesThroughTheVirtualDestructor)
{
    int deaths = 0;
    {
        AutoPtr<DerivedTracked> derived(new DerivedTracked(&deaths));
        AutoPtr<Tracked> base(std::move(derived));
        EXPECT_TRUE(derived.IsNull());
    }
    EXPECT_EQ(1, deaths);
}

TEST(AutoPtrTest, CustomDeallocatorFreesEveryHeldObject)
{
    int deaths = 0;
    s_customFrees = 0;
    {
        AutoPtr<Tracked, CountingDeallocator> owner(new Tracked(&deaths));
        owner = new Tracked(&deaths);
        owner.Clear();
        EXPECT_TRUE(owner.IsNull());
    }
    // One free comes from the replacement and one from Clear; destroying the emptied owner adds
    // none.
    EXPECT_EQ(2, s_customFrees);
    EXPECT_EQ(2, deaths);
}

TEST(AutoArrayPtrTest, HoldsTheArrayWithItsLengthAndAnEmptyArrayIsNull)
{
    // The cast makes the zero a length rather than a possible null pointer.
    AutoArrayPtr<int> empty(static_cast<size_t>(0));
    EXPECT_TRUE(empty.IsNull());
    EXPECT_EQ(0u, empty.GetLength());

    AutoArrayPtr<int> numbers(4);
    ASSERT_FALSE(numbers.IsNull());
    EXPECT_EQ(4u, numbers.GetLength());
    // New elements start at zero.
    EXPECT_EQ(0, numbers[3]);
    numbers[3] = 7;

    AutoArrayPtr<int> moved(std::move(numbers));
    EXPECT_TRUE(numbers.IsNull());
    EXPECT_EQ(0u, numbers.GetLength());
    EXPECT_EQ(7, moved[3]);

    moved.Reallocate(2);
    EXPECT_EQ(2u, moved.GetLength());

    int* raw = moved.Detach();
    EXPECT_TRUE(moved.IsNull());
    delete[] raw;
}

} // namespace
