/*
 * Recognises the sleep statement and the two counting statements, and runs the sleep. Parse yields
 * the milliseconds with which an executor is built; Execute then waits in short slices, checking
 * the shared cancel flag between them, and stores a result for GetResults. The process-wide
 * counter of begun sleeps rises before the wait, so that other threads can observe it.
 */
#include "TestStoreSleepExecutor.h"

#include "TestStoreGeneratedResult.h"

#include "DSI/OperationCanceledException.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <sstream>
#include <strings.h>
#include <thread>

namespace Varav
{
namespace TestStore
{
namespace
{

const int kStoreComponent = 200;
// How often a sleeping execution looks at the cancel flag.
const std::chrono::milliseconds kCancelPollInterval(2);
// The sleep statements whose execution has begun.
std::atomic<uint32_t> g_sleepsBegun(0);

// Whether in_word is in_verb in any case.
bool IsVerb(const std::string& in_word, const std::string& in_verb)
{
    return 0 == strcasecmp(in_word.c_str(), in_verb.c_str());
}

// Whether the text is in_verb alone, blanks around it allowed.
bool IsVerbAlone(const std::string& in_text, const std::string& in_verb)
{
    std::istringstream stream(in_text);
    std::string verb;
    std::string rest;
    // The second read has to fail, so "  sleeps " matches and "SLEEPS 5" does not.
    return (stream >> verb) && !(stream >> rest) && IsVerb(verb, in_verb);
}

} // namespace

bool TestStoreSleepExecutor::Parse(const std::string& in_text, uint32_t& out_milliseconds)
{
    std::istringstream stream(in_text);
    std::string verb;
    std::string number;
    std::string rest;
    if (!(stream >> verb >> number) || (stream >> rest))
    {
        return false;
    }
    // Five digits hold the limit of 60000 and keep the sum below far from overflowing 32 bits.
    // Leading zeros count as well: "000005" is refused.
    if (!IsVerb(verb, "SLEEP") || (number.empty()) || (number.size() > 5))
    {
        return false;
    }
    uint32_t value = 0;
    for (char c : number)
    {
        // Refuses signs and fractions too, such as "-5" or "1.5".
        if (!std::isdigit(static_cast<unsigned char>(c)))
        {
            return false;
        }
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value > MAX_MILLISECONDS)
    {
        return false;
    }
    // Written on success alone; a refused text leaves the caller's variable as it was.
    out_milliseconds = value;
    return true;
}

bool TestStoreSleepExecutor::IsCountOfSleeps(const std::string& in_text)
{
    return IsVerbAlone(in_text, "SLEEPS");
}

bool TestStoreSleepExecutor::IsCountOfWaits(const std::string& in_text)
{
    return IsVerbAlone(in_text, "WAITS");
}

uint32_t TestStoreSleepExecutor::GetSleepsBegun()
{
    return g_sleepsBegun.load();
}

void TestStoreSleepExecutor::Execute(Support::IWarningListener*, DSI::IParameterSetIter*,
                                     DSI::IParameterSetIter*, DSI::IParameterSetStatusSet*)
{
    // Drops the result of an earlier run first, so that after a cancel GetResults returns null and
    // not old rows.
    m_results.reset();
    ++g_sleepsBegun;
    const std::chrono::steady_clock::time_point end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(m_milliseconds);
    for (;;)
    {
        // The flag is looked at before the clock, so one that is already set cancels even "SLEEP
        // 0".
        if (m_canceled.load())
        {
            throw DSI::OperationCanceledException(kStoreComponent,
                                                  Support::varav_wstring("TestStoreCanceled"));
        }
        const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
        if (now >= end)
        {
            break;
        }
        // The last slice is cut to the time left, so the poll interval does not lengthen the
        // sleep.
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(end - now, kCancelPollInterval));
    }
    std::unique_ptr<DSI::DSIResults> results(new DSI::DSIResults());
    Support::AutoPtr<DSI::IResult> result(new TestStoreGeneratedResult(1));
    results->AddResult(result);
    m_results = std::move(results);
}

} // namespace TestStore
} // namespace Varav
