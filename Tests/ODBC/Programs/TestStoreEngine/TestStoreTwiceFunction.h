// The store's own scalar function TWICE(x): x times two. An integer argument (BIT, TINYINT to
// BIGINT, signed or not) gives a signed BIGINT, any other argument a DOUBLE, which is also the
// type before the argument's type is known; the argument is read in the result's type. A NULL
// argument gives NULL, and a BIGINT result out of range is refused (ScalarFnRangeError, 22003).
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORETWICEFUNCTION_H
#define VARAV_TESTS_TESTSTORE_TESTSTORETWICEFUNCTION_H

#include "SQLEngine/DSIExt/DSIExtScalarFunction.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreTwiceFunction : public SQLEngine::DSIExtScalarFunction
{
public:
    // "TWICE".
    static const wchar_t* const NAME;

    TestStoreTwiceFunction();
    ~TestStoreTwiceFunction() override;

    void GetName(Support::varav_wstring& out_name) override;
    const std::vector<Support::SqlTypeMetadata*>& GetInputMetadata() override { return m_inputs; }
    Support::SqlTypeMetadata* GetOutputMetadata() override { return m_output.Get(); }

    // One argument type; another count is refused (InvalidScalarFnArgCount, 42000).
    bool UpdateMetadata(std::vector<Support::SqlTypeMetadata*>& in_argumentMetadata,
                        bool in_isFirstUpdate) override;

    void Execute(std::vector<SQLEngine::DSIExtInputParameterValue>& in_inputs) override;

    // The whole value, into a value of the result's type.
    bool RetrieveData(Support::SqlData* io_data, int32_t in_offset, int32_t in_maxSize) override;

private:
    // Makes the input and the result of the SQL type.
    void SetType(int16_t in_sqlType);

    Support::AutoPtr<Support::SqlTypeMetadata> m_input;
    Support::AutoPtr<Support::SqlTypeMetadata> m_output;
    std::vector<Support::SqlTypeMetadata*> m_inputs;
    bool m_isNull;
    int64_t m_bigintResult;
    double m_doubleResult;
};

} // namespace TestStore
} // namespace Varav

#endif
