// The store's own scalar function CALLS(), without arguments: how many times this call's
// function object has run, as a BIGINT (1 for the first row, 2 for the second, ...), so a query
// shows that the engine runs the function once per row and hands it no arguments. An argument
// list that is not empty is refused (InvalidScalarFnArgCount, 42000).
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORECALLSFUNCTION_H
#define VARAV_TESTS_TESTSTORE_TESTSTORECALLSFUNCTION_H

#include "SQLEngine/DSIExt/DSIExtScalarFunction.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreCallsFunction : public SQLEngine::DSIExtScalarFunction
{
public:
    // "CALLS".
    static const wchar_t* const NAME;

    TestStoreCallsFunction();
    ~TestStoreCallsFunction() override;

    void GetName(Support::varav_wstring& out_name) override;
    const std::vector<Support::SqlTypeMetadata*>& GetInputMetadata() override { return m_inputs; }
    Support::SqlTypeMetadata* GetOutputMetadata() override { return m_output.Get(); }

    // No arguments: the types never change.
    bool UpdateMetadata(std::vector<Support::SqlTypeMetadata*>& in_argumentMetadata,
                        bool in_isFirstUpdate) override;

    // Counts the run.
    void Execute(std::vector<SQLEngine::DSIExtInputParameterValue>& in_inputs) override;

    // The count of runs so far, into a BIGINT.
    bool RetrieveData(Support::SqlData* io_data, int32_t in_offset, int32_t in_maxSize) override;

private:
    // Refuses arguments (InvalidScalarFnArgCount, 42000).
    void CheckNoArguments(size_t in_count) const;

    Support::AutoPtr<Support::SqlTypeMetadata> m_output;
    std::vector<Support::SqlTypeMetadata*> m_inputs;
    int64_t m_calls;
};

} // namespace TestStore
} // namespace Varav

#endif
