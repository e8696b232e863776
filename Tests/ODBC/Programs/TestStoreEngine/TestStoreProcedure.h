// A procedure of a seed: its parameters (the return value first when it has one, defaults
// marked) and, when the seed gives it one, a result set over the seed's rows.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREPROCEDURE_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREPROCEDURE_H

#include "TestStoreSeed.h"
#include "TestStoreSwitches.h"

#include "DSI/Client/DSIResults.h"
#include "SQLEngine/DSIExt/DSIExtParameterMetadata.h"
#include "SQLEngine/DSIExt/DSIExtProcedure.h"

#include <memory>
#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreProcedure : public SQLEngine::DSIExtProcedure
{
public:
    TestStoreProcedure(std::shared_ptr<const TestStoreSeed> in_seed,
                       const TestStoreSeedProcedure& in_procedure, TestStoreSwitches in_switches);
    ~TestStoreProcedure() override;

    // Running a seed's procedure is not offered yet: refused with HYC00 ("FeatureNotSupported").
    void Execute(std::vector<SQLEngine::DSIExtParameterValue>& io_values) override;

    // Null for a procedure without parameters.
    std::vector<SQLEngine::DSIExtParameterMetadata>* GetParameters() override;

protected:
    // The result set of the seed's rows; null when the procedure has none.
    DSI::IResults* DoGetResults() override { return m_results.Get(); }

private:
    std::shared_ptr<const TestStoreSeed> m_seed;
    TestStoreSwitches m_switches;
    std::vector<SQLEngine::DSIExtParameterMetadata> m_parameters;
    Support::AutoPtr<DSI::DSIResults> m_results;
};

} // namespace TestStore
} // namespace Varav

#endif
