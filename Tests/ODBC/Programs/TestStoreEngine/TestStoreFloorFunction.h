// The store's own aggregate FLOOR(x), offered when the setting "engine.shadowbuiltins" is "Y" so
// that a one-argument call of the built-in scalar FLOOR becomes this aggregate: the lowest value
// of a group, as a DOUBLE whatever the operand's type, with ALL or DISTINCT as the call was
// opened. The SQL engine types such calls but does not run them.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREFLOORFUNCTION_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREFLOORFUNCTION_H

#include "SQLEngine/DSIExt/DSIExtAggregateFunction.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreFloorFunction : public SQLEngine::DSIExtAggregateFunction
{
public:
    // "FLOOR".
    static const wchar_t* const NAME;

    explicit TestStoreFloorFunction(SQLEngine::SESetQuantifier in_quantifier);
    ~TestStoreFloorFunction() override;

    void GetName(Support::varav_wstring& out_name) override;
    Support::SqlTypeMetadata* GetOutputMetadata() override { return m_output.Get(); }
    SQLEngine::SESetQuantifier GetSetQuantifier() override { return m_quantifier; }

    // One operand type; another count is refused (InvalidScalarFnArgCount, 42000). The type
    // never changes.
    bool UpdateMetadata(std::vector<Support::SqlTypeMetadata*>& in_argumentMetadata,
                        bool in_isFirstUpdate) override;

private:
    SQLEngine::SESetQuantifier m_quantifier;
    Support::AutoPtr<Support::SqlTypeMetadata> m_output;
};

} // namespace TestStore
} // namespace Varav

#endif
