// The test store's slow statement: which texts name it, how long it takes, and that a cancel
// flag set before or during the run ends it with HY008 and no result.
#include "TestStoreSleepExecutor.h"

#include "DSI/Client/IResult.h"
#include "DSI/Client/IResults.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

using namespace Varav;
using namespace Varav::TestStore;

namespace
{

// The time is a whole number of milliseconds from 0 to 60000, and 60001 is refused rather than cut
// down to the limit. "SLEEPS 1" shows that the keyword has to match as a whole word.
TEST(SleepStatement, Texts)
{
    struct Case
    {
        const char* text;
        bool isSleep;
        uint32_t milliseconds;
    };
    const Case kCases[] = {
        {"SLEEP 300", true, 300},  {" sleep\t0 ", true, 0},    {"Sleep 60000", true, 60000},
        {"SLEEP 60001", false, 0}, {"SLEEP 999999", false, 0}, {"SLEEP", false, 0},
        {"SLEEP -1", false, 0},    {"SLEEP 1x", false, 0},     {"SLEEP 1 2", false, 0},
        {"SLEEPS 1", false, 0},    {"ROWS 1", false, 0},       {"", false, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        // A value that no case expects, so a Parse() that returns true without storing the time is
        // noticed. What it holds after a refusal is not checked.
        uint32_t milliseconds = 12345;
        EXPECT_EQ(c.isSleep, TestStoreSleepExecutor::Parse(c.text, milliseconds));
        if (c.isSleep)
        {
            EXPECT_EQ(c.milliseconds, milliseconds);
        }
    }
}

// Each text is put to both questions, so a text that names one count must also be denied by the
// other. Neither takes an argument.
TEST(SleepStatement, CountTexts)
{
    struct Case
    {
        const char* text;
        bool isCountOfSleeps;
        bool isCountOfWaits;
    };
    const Case kCases[] = {
        {"SLEEPS", true, false},   {" sleeps\t", true, false}, {"Sleeps", true, false},
        {"SLEEPS 1", false, false}, {"SLEEP", false, false},     {"SLEEPSS", false, false},
        {"SLEEP 1", false, false},  {"", false, false},          {"WAITS", false, true},
        {" waits ", false, true},   {"WAITS 1", false, false},   {"WAIT", false, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.isCountOfSleeps, TestStoreSleepExecutor::IsCountOfSleeps(c.text));
        EXPECT_EQ(c.isCountOfWaits, TestStoreSleepExecutor::IsCountOfWaits(c.text));
    }
}

TEST(SleepStatement, RunsItsTimeAndLeavesOneRow)
{
    // The executor watches this flag rather than a copy of it, so the flag is declared first and
    // outlives the executor.
    std::atomic<bool> canceled(false);
    TestStoreSleepExecutor executor(50, canceled);
    // The counter is static and goes on across executors, so the test compares against its value
    // before the run instead of an absolute number.
    const uint32_t begunBefore = TestStoreSleepExecutor::GetSleepsBegun();
    const auto start = std::chrono::steady_clock::now();
    executor.Execute(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(begunBefore + 1, TestStoreSleepExecutor::GetSleepsBegun());
    // Only the lower bound is checked; how much later than 50 ms the thread wakes up is up to the
    // scheduler.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    ASSERT_NE(nullptr, executor.GetResults());
    DSI::IResult* result = executor.GetResults()->GetCurrentResult();
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(DSI::DSI_RESULT_SET, result->GetResultType());
}

// The sleep of 10 seconds is twice the limit checked below, so a run that ignores the flag cannot
// pass as one that was canceled, while a slow machine still has several seconds to spare.
TEST(SleepStatement, CancelEndsItWithHY008)
{
    struct Case
    {
        const char* name;
        int cancelAfterMs; // -1: set before the run
    };
    const Case kCases[] = {{"before the run", -1}, {"during the run", 30}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // True from the start for -1, so Execute() meets a flag that is already set; for 30 it
        // starts as false and the thread sets it.
        std::atomic<bool> canceled(c.cancelAfterMs < 0);
        TestStoreSleepExecutor executor(10000, canceled);
        // Started in both cases to keep one path through the loop; for -1 it ends without doing
        // anything.
        std::thread canceler(
            [&]
            {
                if (c.cancelAfterMs >= 0)
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(c.cancelAfterMs));
                    canceled = true;
                }
            });
        const auto start = std::chrono::steady_clock::now();
        try
        {
            executor.Execute(nullptr, nullptr, nullptr, nullptr);
            // Records the failure without leaving the test, so the join below is still reached. A
            // std::thread destroyed while joinable would end the whole program.
            ADD_FAILURE() << "no cancel";
        }
        catch (Support::ErrorException& e)
        {
            EXPECT_EQ(Support::DIAG_OPERATION_CANCELED, e.GetStateKey());
        }
        // The thread refers to the flag and the case by reference, so it has to finish before this
        // turn of the loop ends.
        canceler.join();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(nullptr, executor.GetResults());
    }
}

} // namespace
