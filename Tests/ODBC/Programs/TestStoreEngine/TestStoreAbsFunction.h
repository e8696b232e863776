// The store's own ABS(x), offered when the setting "engine.shadowbuiltins" is "Y" so that the
// SQL engine's built-in ABS is shadowed: the absolute value of x as a DOUBLE whatever the
// argument's type (the built-in keeps an exact argument's type), so a call shows which function
// was taken. A NULL argument gives NULL.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREABSFUNCTION_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREABSFUNCTION_H

#include "SQLEngine/DSIExt/DSIExtScalarFunction.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreAbsFunction : public SQLEngine::DSIExtScalarFunction
{
public:
    // "ABS".
    static const wchar_t* const NAME;

    TestStoreAbsFunction();
    ~TestStoreAbsFunction() override;

    void GetName(Support::varav_wstring& out_name) override;
    const std::vector<Support::SqlTypeMetadata*>& GetInputMetadata() override { return m_inputs; }
    Support::SqlTypeMetadata* GetOutputMetadata() override { return m_output.Get(); }

    // One argument type; another count is refused (InvalidScalarFnArgCount, 42000). The types
    // never change.
    bool UpdateMetadata(std::vector<Support::SqlTypeMetadata*>& in_argumentMetadata,
                        bool in_isFirstUpdate) override;

    void Execute(std::vector<SQLEngine::DSIExtInputParameterValue>& in_inputs) override;

    // The whole value, into a DOUBLE.
    bool RetrieveData(Support::SqlData* io_data, int32_t in_offset, int32_t in_maxSize) override;

private:
    Support::AutoPtr<Support::SqlTypeMetadata> m_input;
    Support::AutoPtr<Support::SqlTypeMetadata> m_output;
    std::vector<Support::SqlTypeMetadata*> m_inputs;
    bool m_isNull;
    double m_result;
};

} // namespace TestStore
} // namespace Varav

#endif
