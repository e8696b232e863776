// The store's own aggregate FLOOR(x), offered when the setting "engine.shadowbuiltins" is "Y" so
// that a one-argument call of the built-in scalar FLOOR becomes this aggregate: the lowest value
// of a group, as a DOUBLE whatever the operand's type, with ALL or DISTINCT as the call was
// opened. The SQL engine types such calls but does not run them.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREFLOORFUNCTION_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREFLOORFUNCTION_H

#include "TestStoreOneOperandAggregate.h"

#include <cstdint>

namespace Varav
{
namespace TestStore
{

class TestStoreFloorFunction : public TestStoreOneOperandAggregate
{
public:
    // "FLOOR".
    static const wchar_t* const NAME;

    explicit TestStoreFloorFunction(SQLEngine::SESetQuantifier in_quantifier);
    ~TestStoreFloorFunction() override;

protected:
    // DOUBLE whatever the operand's type: the type never changes.
    int16_t OutputTypeFor(const Support::SqlTypeMetadata* in_operand) const override;
};

} // namespace TestStore
} // namespace Varav

#endif
