// Runs one of the test store's canned statements: every run makes a fresh result, positioned
// before its first row.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORECANNEDEXECUTOR_H
#define VARAV_TESTS_TESTSTORE_TESTSTORECANNEDEXECUTOR_H

#include "TestStoreCannedResults.h"

#include "DSI/Client/DSIResults.h"
#include "DSI/Client/IQueryExecutor.h"

#include <functional>
#include <memory>

namespace Varav
{
namespace TestStore
{

class TestStoreCannedExecutor : public DSI::IQueryExecutor
{
public:
    // The results are made at once, so that the statement is described before it runs.
    explicit TestStoreCannedExecutor(const TestStoreCannedQuery& in_query);

    // The canned statements take no parameters.
    uint16_t GetNumParams() override { return 0; }
    void PopulateParameters(DSI::IParameterManager*) override {}

    bool HasResultSet() override;

    void Execute(Support::IWarningListener* in_warnings, DSI::IParameterSetIter* in_inputs,
                 DSI::IParameterSetIter* in_outputs, DSI::IParameterSetStatusSet* in_statuses) override;
    // The same run for the store's own tests, which have no parameter sets to give.
    void Execute() { Execute(nullptr, nullptr, nullptr, nullptr); }

    DSI::IResults* GetResults() override { return m_results.get(); }

    // Work the store does each time the statement runs from now on.
    void SetOnExecute(std::function<void()> in_work) { m_onExecute = std::move(in_work); }

    // Nothing is ever pushed to a statement without parameters.
    void PushParamData(uint32_t, DSI::IParameterSource*) override {}
    void FinalizePushedParamData() override {}
    void CancelExecute() override {}
    void ClearCancel() override {}

private:
    TestStoreCannedQuery m_query;
    std::unique_ptr<DSI::DSIResults> m_results;
    std::function<void()> m_onExecute;
};

} // namespace TestStore
} // namespace Varav

#endif
