/*
 * Checks that a vector of owned pointers frees its elements exactly once, whichever way they leave
 * it. The fixture holds one destruction counter shared by all elements of a test, and Fill adds
 * elements tied to it. Expectations on the counter are therefore running totals, not counts per
 * step.
 */
#include "Support/AutoVector.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

using namespace Varav::Support;

namespace
{

struct Tracked
{
    explicit Tracked(int* io_deaths) : m_deaths(io_deaths) {}
    ~Tracked() { ++*m_deaths; }
    int* m_deaths;
};

class AutoVectorTest : public ::testing::Test
{
protected:
    void Fill(AutoVector<Tracked>& io_vector, int in_count)
    {
        for (int i = 0; i < in_count; ++i)
        {
            io_vector.TakeOwnership(new Tracked(&m_deaths));
        }
    }

    int m_deaths = 0;
};

TEST_F(AutoVectorTest, DestructionFreesEveryNonNullElement)
{
    {
        AutoVector<Tracked> vector;
        Fill(vector, 2);
        // A null is a real element: it adds to the size but not to the destructions.
        vector.TakeOwnership(nullptr);
        EXPECT_EQ(3u, vector.size());
    }
    EXPECT_EQ(2, m_deaths);
}

TEST_F(AutoVectorTest, ReleaseOwnershipLeavesANullSlotAndTheVectorFreesTheRest)
{
    Tracked* released;
    {
        AutoVector<Tracked> vector;
        Fill(vector, 3);
        Tracked* second = vector[1];
        released = vector.ReleaseOwnership(1);
        EXPECT_EQ(second, released);
        EXPECT_EQ(nullptr, vector[1]);
        EXPECT_EQ(3u, vector.size());
        // With three slots, index 3 is the first one out of range; releasing did not shrink the
        // vector.
        EXPECT_THROW(vector.ReleaseOwnership(3), std::out_of_range);
    }
    EXPECT_EQ(2, m_deaths);
    delete released;
    EXPECT_EQ(3, m_deaths);
}

TEST_F(AutoVectorTest, DeleteResizeShrinksByFreeingTheTailAndGrowsWithTheFill)
{
    AutoVector<Tracked> vector;
    Fill(vector, 3);
    Tracked* first = vector[0];

    vector.DeleteResize(1, nullptr);
    EXPECT_EQ(2, m_deaths);
    ASSERT_EQ(1u, vector.size());
    EXPECT_EQ(first, vector[0]);

    // Growing fills the new slots with the given pointer and frees nothing.
    vector.DeleteResize(3, nullptr);
    ASSERT_EQ(3u, vector.size());
    EXPECT_EQ(nullptr, vector[1]);
    EXPECT_EQ(nullptr, vector[2]);
    EXPECT_EQ(2, m_deaths);

    vector.DeleteResize(0);
    EXPECT_TRUE(vector.empty());
    EXPECT_EQ(3, m_deaths);
}

TEST_F(AutoVectorTest, DeleteEraseFreesOneElementAndMoveTransfersOwnership)
{
    AutoVector<Tracked> vector;
    Fill(vector, 3);
    vector.DeleteErase(0);
    EXPECT_EQ(1, m_deaths);
    EXPECT_EQ(2u, vector.size());

    {
        AutoVector<Tracked> target;
        Fill(target, 1);
        target = std::move(vector);
        // One from the erasure, plus the element target held before the move.
        EXPECT_EQ(2, m_deaths);
        EXPECT_EQ(2u, target.size());
    }
    // The two elements moved in are freed with target.
    EXPECT_EQ(4, m_deaths);
}

} // namespace
