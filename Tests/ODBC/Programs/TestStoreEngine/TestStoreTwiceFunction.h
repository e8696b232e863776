// The store's own scalar function TWICE(x): x times two. An integer argument (BIT, TINYINT to
// BIGINT, signed or not) gives a signed BIGINT, any other argument a DOUBLE, which is also the
// type before the argument's type is known; the argument is read in the result's type. A NULL
// argument gives NULL, and a BIGINT result out of range is refused (ScalarFnRangeError, 22003).
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORETWICEFUNCTION_H
#define VARAV_TESTS_TESTSTORE_TESTSTORETWICEFUNCTION_H

#include "TestStoreOneArgumentScalar.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreTwiceFunction : public TestStoreOneArgumentScalar
{
public:
    // "TWICE".
    static const wchar_t* const NAME;

    TestStoreTwiceFunction();
    ~TestStoreTwiceFunction() override;

    void Execute(std::vector<SQLEngine::DSIExtInputParameterValue>& in_inputs) override;

    // The whole value, into a value of the result's type.
    bool RetrieveData(Support::SqlData* io_data, int32_t in_offset, int32_t in_maxSize) override;

protected:
    // BIGINT for an integer argument (BIT, TINYINT to BIGINT), DOUBLE for any other or an unknown one.
    int16_t ResultTypeFor(const Support::SqlTypeMetadata* in_argument) const override;

private:
    int64_t m_bigintResult;
    double m_doubleResult;
};

} // namespace TestStore
} // namespace Varav

#endif
