// What a sort request accepts as the sort delivered below it, and when it counts as fully met.
#include "SQLEngine/Materializer/ETPushDownSort.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <functional>

namespace Varav
{
namespace Tests
{
namespace ETPushDownSortTest
{

using namespace SQLEngine;

// Checks the life of a sort request: it is built from a non-empty list of sort specs, then told at
// most once which sort was delivered below it. A delivered sort that starts with the whole request
// meets it fully; one sharing only some leading columns is accepted just when the request allows
// prefixes. Refusals throw an ErrorException and leave the recorded state as it was.
typedef std::vector<SESortSpec> Specs;

// A0 and D0 name the same column and differ only in the direction flag, so a mismatch between them
// is due to direction alone.
const SESortSpec A0(0, true);
const SESortSpec D0(0, false);
const SESortSpec A1(1, true);
const SESortSpec A2(2, true);

struct RecordCase
{
    const char* m_name;
    Specs m_request;
    bool m_canPushDownPrefix;
    Specs m_given;
    // Also decides whether a recorded sort is expected: a refused one must leave GetPushedDownSort
    // null.
    const char* m_failure; // "" when recorded
    bool m_fullyPushedDown;
};

// What counts is the shared leading part. With prefixes allowed, {A0, A2} shares A0 with {A0, A1}
// and is recorded, but not as fully met. {A1, A0} shares nothing with {A0} at the first position
// and is refused, though it contains A0.
const RecordCase kRecordCases[] = {
    {"equal", {A0, A1}, false, {A0, A1}, "", true},
    {"longer", {A0, A1}, false, {A0, A1, A2}, "", true},
    {"shorter without prefixes", {A0, A1}, false, {A0}, "InvalidArgument", false},
    {"shorter with prefixes", {A0, A1}, true, {A0}, "", false},
    {"other second column with prefixes", {A0, A1}, true, {A0, A2}, "", false},
    {"other direction", {A0}, true, {D0}, "InvalidArgument", false},
    {"other first column", {A0}, true, {A1, A0}, "InvalidArgument", false},
    {"empty", {A0}, true, {}, "InvalidArgument", false},
};

TEST(ETPushDownSortTest, RecordingTheSortDeliveredBelow)
{
    for (const RecordCase& c : kRecordCases)
    {
        SCOPED_TRACE(c.m_name);
        ETPushDownSort sort(c.m_request, false, c.m_canPushDownPrefix);
        EXPECT_FALSE(sort.WasFullyPushedDown());
        std::string failure;
        try
        {
            sort.SetPushedDownSort(c.m_given);
        }
        catch (const Support::ErrorException& e)
        {
            failure = e.GetMessageKeyOrText().GetAsUTF8();
        }
        EXPECT_EQ(c.m_failure, failure);
        EXPECT_EQ(std::string(c.m_failure).empty(), nullptr != sort.GetPushedDownSort());
        EXPECT_EQ(c.m_fullyPushedDown, sort.WasFullyPushedDown());
    }
}

TEST(ETPushDownSortTest, ASecondRecordIsRefusedAndTheFirstKept)
{
    ETPushDownSort sort({A0}, false, false);
    sort.SetPushedDownSort({A0, A1});
    try
    {
        // {A0} would satisfy this request by itself, so only the earlier record can cause the
        // refusal.
        sort.SetPushedDownSort({A0});
        FAIL();
    }
    catch (const Support::ErrorException& e)
    {
        EXPECT_EQ("InvalidOperation", e.GetMessageKeyOrText().GetAsUTF8());
    }
    ASSERT_NE(nullptr, sort.GetPushedDownSort());
    // Two specs show that the first record survived, and that it is kept at its delivered length,
    // not cut to the one requested column.
    EXPECT_EQ(2u, sort.GetPushedDownSort()->size());
}

TEST(ETPushDownSortTest, TheRowCountIsGivenOnlyWhenTheRequestHasOne)
{
    // An arbitrary start value that shows whether the call wrote to its output: without a row
    // count it must stay 77.
    uint64_t count = 77;
    ETPushDownSort withoutCount({A0}, true, false);
    EXPECT_FALSE(withoutCount.GetTopRowCount(count));
    EXPECT_EQ(77u, count);
    EXPECT_TRUE(withoutCount.CanTakeAdvantageOfTotalSort());
    EXPECT_FALSE(withoutCount.CanPushDownSortPrefix());

    // In this constructor the row count comes before the two flags, which keep their order: total
    // sort, then prefix.
    ETPushDownSort withCount({A0, A1}, 5, false, true);
    EXPECT_TRUE(withCount.GetTopRowCount(count));
    EXPECT_EQ(5u, count);
    EXPECT_FALSE(withCount.CanTakeAdvantageOfTotalSort());
    EXPECT_TRUE(withCount.CanPushDownSortPrefix());
    EXPECT_EQ(Specs({A0, A1}), withCount.GetSortSpecs());
}

TEST(ETPushDownSortTest, AnEmptyRequestIsRefused)
{
    // Both constructors, without and with a row count, must refuse the empty list.
    for (int form = 0; form < 2; ++form)
    {
        SCOPED_TRACE(form);
        try
        {
            if (0 == form)
            {
                ETPushDownSort sort(Specs(), false, false);
            }
            else
            {
                ETPushDownSort sort(Specs(), 3, false, false);
            }
            FAIL();
        }
        catch (const Support::ErrorException& e)
        {
            EXPECT_EQ("InvalidArgument", e.GetMessageKeyOrText().GetAsUTF8());
        }
    }
}

TEST(ETPushDownSortTest, Prefixes)
{
    EXPECT_TRUE(ETPushDownSort::IsFirstPrefixOfSecond({}, {}));
    // An empty list is a prefix of any list, yet SetPushedDownSort refuses an empty delivered
    // sort, as the "empty" case above shows.
    EXPECT_TRUE(ETPushDownSort::IsFirstPrefixOfSecond({}, {A0}));
    EXPECT_TRUE(ETPushDownSort::IsFirstPrefixOfSecond({A0}, {A0, A1}));
    EXPECT_FALSE(ETPushDownSort::IsFirstPrefixOfSecond({A0, A1}, {A0}));
    EXPECT_FALSE(ETPushDownSort::IsFirstPrefixOfSecond({D0}, {A0}));
}

} // namespace ETPushDownSortTest
} // namespace Tests
} // namespace Varav
