// The test store's slow statement, "SLEEP <ms>": its execution takes that many milliseconds,
// looking at the statement's cancel flag every few milliseconds, and ends early with HY008 when
// the flag is set. A finished run leaves one generated row (see TestStoreGeneratedResult).
// "SLEEPS" counts them: its row count is the number of sleeps the process had begun when it was
// prepared, so that a test knows when a statement run on another thread is inside its execution.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORESLEEPEXECUTOR_H
#define VARAV_TESTS_TESTSTORE_TESTSTORESLEEPEXECUTOR_H

#include "DSI/Client/DSIResults.h"
#include "DSI/Client/IQueryExecutor.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Varav
{
namespace TestStore
{

class TestStoreSleepExecutor : public DSI::IQueryExecutor
{
public:
    // The longest sleep a statement may ask for, so that no test can hang on one.
    static const uint32_t MAX_MILLISECONDS = 60000;

    // True when the text is "SLEEP" and a number of milliseconds (words case-insensitive,
    // separated by blanks); the number is stored in out_milliseconds. A number past the limit
    // or anything else after the verb is no sleep statement.
    static bool Parse(const std::string& in_text, uint32_t& out_milliseconds);

    // True when the text is "SLEEPS" (case-insensitive, blanks around it allowed).
    static bool IsCountOfSleeps(const std::string& in_text);

    // True when the text is "WAITS", the count of the settings' waits begun
    // (TestStoreSettings::GetWaitsBegun), written as "SLEEPS" is.
    static bool IsCountOfWaits(const std::string& in_text);

    // The number of sleep statements whose execution has begun in this process.
    static uint32_t GetSleepsBegun();

    // in_canceled is the cancel flag of the data-store statement, which outlives the executor.
    TestStoreSleepExecutor(uint32_t in_milliseconds, const std::atomic<bool>& in_canceled)
        : m_milliseconds(in_milliseconds), m_canceled(in_canceled)
    {
    }

    uint16_t GetNumParams() override { return 0; }
    void PopulateParameters(DSI::IParameterManager*) override {}

    bool HasResultSet() override { return true; }

    // Throws DSI::OperationCanceledException when the flag is set before the time is up.
    void Execute(Support::IWarningListener* in_warnings, DSI::IParameterSetIter* in_inputs,
                 DSI::IParameterSetIter* in_outputs, DSI::IParameterSetStatusSet* in_statuses) override;

    DSI::IResults* GetResults() override { return m_results.get(); }

    // No parameters; the cancel arrives through the statement's flag.
    void PushParamData(uint32_t, DSI::IParameterSource*) override {}
    void FinalizePushedParamData() override {}
    void CancelExecute() override {}
    void ClearCancel() override {}

private:
    uint32_t m_milliseconds;
    const std::atomic<bool>& m_canceled;
    std::unique_ptr<DSI::DSIResults> m_results;
};

} // namespace TestStore
} // namespace Varav

#endif
