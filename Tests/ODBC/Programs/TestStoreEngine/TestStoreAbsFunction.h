// The store's own ABS(x), offered when the setting "engine.shadowbuiltins" is "Y" so that the
// SQL engine's built-in ABS is shadowed: the absolute value of x as a DOUBLE whatever the
// argument's type (the built-in keeps an exact argument's type), so a call shows which function
// was taken. A NULL argument gives NULL.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREABSFUNCTION_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREABSFUNCTION_H

#include "TestStoreOneArgumentScalar.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreAbsFunction : public TestStoreOneArgumentScalar
{
public:
    // "ABS".
    static const wchar_t* const NAME;

    TestStoreAbsFunction();
    ~TestStoreAbsFunction() override;

    void Execute(std::vector<SQLEngine::DSIExtInputParameterValue>& in_inputs) override;

    // The whole value, into a DOUBLE.
    bool RetrieveData(Support::SqlData* io_data, int32_t in_offset, int32_t in_maxSize) override;

protected:
    // DOUBLE whatever the argument's type: the types never change.
    int16_t ResultTypeFor(const Support::SqlTypeMetadata* in_argument) const override;

private:
    double m_result;
};

} // namespace TestStore
} // namespace Varav

#endif
