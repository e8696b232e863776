// The store's own aggregate PRODUCT(x): the product of a group's values, with ALL or DISTINCT as
// the call was opened. An integer operand (BIT, TINYINT to BIGINT, signed or not) gives a signed
// BIGINT, any other operand a DOUBLE, which is also the type before the operand's type is known.
// The SQL engine types such calls but does not run them.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREPRODUCTFUNCTION_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREPRODUCTFUNCTION_H

#include "TestStoreOneOperandAggregate.h"

#include <cstdint>

namespace Varav
{
namespace TestStore
{

class TestStoreProductFunction : public TestStoreOneOperandAggregate
{
public:
    // "PRODUCT".
    static const wchar_t* const NAME;

    explicit TestStoreProductFunction(SQLEngine::SESetQuantifier in_quantifier);
    ~TestStoreProductFunction() override;

protected:
    // BIGINT for an integer operand (BIT, TINYINT to BIGINT), DOUBLE for any other or an unknown one.
    int16_t OutputTypeFor(const Support::SqlTypeMetadata* in_operand) const override;
};

} // namespace TestStore
} // namespace Varav

#endif
