// The row counts of one execution: one summed count for a parameter array, or one count per
// parameter set walked with Next, and the operations a row count refuses.
#include "AEBuilder/AEBuildHarness.h"

#include "SQLEngine/Executor/ETree/ETRowCountResult.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Varav;
using namespace Varav::SQLEngine;

namespace
{

// Feeds counts to a row count result through AddRowCount and reads them back as a caller would, in
// summed and in per-set mode. The first test drives a table of inputs through a shared walk, the
// second steps by hand to fix where the position stands, and the third calls row operations and
// compares the error text. The position lives in the result itself, so a walk has to start with
// Reset. The constant is the largest 32-bit value and stands for a count that is not known.
const uint32_t kUnknown = 4294967295U;

// The counts the result walks from its first one: each current result's count ("-1" when it has
// none), then "end" once GetCurrentResult is null.
std::string ETRowCountResultWalk(ETRowCountResult& io_result)
{
    std::string text;
    io_result.Reset();
    // The walk ends on a null current result or on a false Next. The second condition matters for
    // a list, which still returns itself after its last count and would otherwise loop forever.
    for (DSI::IResult* current = io_result.GetCurrentResult(); nullptr != current;
         current = io_result.Next() ? io_result.GetCurrentResult() : nullptr)
    {
        // HasRowCount is asked first so that an unknown count reads "-1" and stays distinct from a
        // real zero.
        text += current->HasRowCount() ? std::to_string(current->GetRowCount()) : std::string("-1");
        text += " ";
    }
    return text + "end";
}

} // namespace

TEST(ETRowCountResultTest, SummedAndPerSetCounts)
{
    struct Case
    {
        const char* m_name;
        bool m_isSummed;
        std::vector<uint32_t> m_counts;
        uint32_t m_resultsCount;
        const char* m_walk;
    };
    // The two large sums sit on either side of the limit: 4294967000 + 296 is 2^32, which would
    // wrap to 0 and must read as unknown, while 4294967000 + 294 is 4294967294, one below the
    // unknown marker.
    const Case kCases[] = {
        {"summed 5 and 7", true, {5, 7}, 1, "12 end"},
        {"summed with an unknown count", true, {5, kUnknown, 7}, 1, "-1 end"},
        {"summed past 32 bits", true, {4294967000U, 296}, 1, "-1 end"},
        {"summed just to the largest known", true, {4294967000U, 294}, 1, "4294967294 end"},
        {"summed, nothing added", true, {}, 1, "-1 end"},
        {"summed zero", true, {0}, 1, "0 end"},
        {"per set 3, 0 and 2", false, {3, 0, 2}, 3, "3 0 2 end"},
        {"per set with an unknown count", false, {kUnknown, 4}, 2, "-1 4 end"},
        {"per set, nothing added", false, {}, 0, "end"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        ETRowCountResult result(3, c.m_isSummed);
        for (uint32_t count : c.m_counts)
        {
            result.AddRowCount(count);
        }
        // Unknown counts are included here: 5, unknown and 7 make three added, though the summed
        // result is one.
        EXPECT_EQ(c.m_counts.size(), result.GetNumRowCountsAdded());
        EXPECT_EQ(c.m_resultsCount, result.GetResultsCount());
        EXPECT_EQ(c.m_walk, ETRowCountResultWalk(result));
        EXPECT_EQ(DSI::DSI_ROW_COUNT, result.GetResultType());
        EXPECT_EQ(nullptr, result.GetSelectColumns());
    }
}

// Past the last count of a list the position stays on it; a summed result has no second one,
// and Reset brings the first back.
TEST(ETRowCountResultTest, NextStopsOnTheLastCountAndResetReturns)
{
    ETRowCountResult list(3, false);
    for (uint32_t count : {3U, 0U, 2U})
    {
        list.AddRowCount(count);
    }
    EXPECT_EQ(3u, list.GetRowCount());
    EXPECT_TRUE(list.Next());
    EXPECT_EQ(0u, list.GetRowCount());
    EXPECT_TRUE(list.HasRowCount());
    EXPECT_TRUE(list.Next());
    EXPECT_FALSE(list.Next());
    EXPECT_EQ(&list, list.GetCurrentResult());
    EXPECT_EQ(2u, list.GetRowCount());

    ETRowCountResult summed(2, true);
    summed.AddRowCount(5);
    EXPECT_EQ(&summed, summed.GetCurrentResult());
    EXPECT_FALSE(summed.Next());
    // Unlike the list above, a summed result has no current result after the refused Next.
    EXPECT_EQ(nullptr, summed.GetCurrentResult());
    summed.Reset();
    EXPECT_EQ(&summed, summed.GetCurrentResult());
    EXPECT_EQ(5u, summed.GetRowCount());
}

TEST(ETRowCountResultTest, RowOperationsAreRefused)
{
    struct Case
    {
        const char* m_name;
        void (*m_call)(ETRowCountResult&);
    };
    const Case kCases[] = {
        {"SetCursorType", [](ETRowCountResult& r) { r.SetCursorType(DSI::DSI_FORWARD_ONLY); }},
        {"RetrieveData", [](ETRowCountResult& r) { r.RetrieveData(0, nullptr, 0, 0); }},
        {"Move", [](ETRowCountResult& r) { r.Move(DSI::DSI_DIR_NEXT, 0); }},
        {"MarkCell", [](ETRowCountResult& r) { r.MarkCell(0); }},
    };
    ETRowCountResult result(1, false);
    result.AddRowCount(1);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        // Stays "ok" if the call throws nothing, which then fails the prefix check below.
        std::string outcome = "ok";
        try
        {
            c.m_call(result);
        }
        catch (const Support::ErrorException& e)
        {
            outcome = Tests::AEBuildTest::AEBuildErrorOf(e).Text();
        }
        // Position 0 means the text starts with this prefix; whatever follows the class name is
        // left open.
        EXPECT_EQ(0u,
                  outcome.find(std::string("InvalidOperation HY000: ") + c.m_name + ", ETRowCountResult, "))
            << outcome;
    }
    EXPECT_EQ(&result, result.GetAsRowCountResult());
    result.CloseCursor();
    // Neither the refused calls nor CloseCursor may lose the count.
    EXPECT_EQ(1u, result.GetRowCount());
}
