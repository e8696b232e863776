// The store's own aggregate PRODUCT(x): the product of a group's values, with ALL or DISTINCT as
// the call was opened. An integer operand (BIT, TINYINT to BIGINT, signed or not) gives a signed
// BIGINT, any other operand a DOUBLE, which is also the type before the operand's type is known.
// The SQL engine types such calls but does not run them.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREPRODUCTFUNCTION_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREPRODUCTFUNCTION_H

#include "SQLEngine/DSIExt/DSIExtAggregateFunction.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreProductFunction : public SQLEngine::DSIExtAggregateFunction
{
public:
    // "PRODUCT".
    static const wchar_t* const NAME;

    explicit TestStoreProductFunction(SQLEngine::SESetQuantifier in_quantifier);
    ~TestStoreProductFunction() override;

    void GetName(Support::varav_wstring& out_name) override;
    Support::SqlTypeMetadata* GetOutputMetadata() override { return m_output.Get(); }
    SQLEngine::SESetQuantifier GetSetQuantifier() override { return m_quantifier; }

    // One operand type; another count is refused (InvalidScalarFnArgCount, 42000).
    bool UpdateMetadata(std::vector<Support::SqlTypeMetadata*>& in_argumentMetadata,
                        bool in_isFirstUpdate) override;

private:
    SQLEngine::SESetQuantifier m_quantifier;
    Support::AutoPtr<Support::SqlTypeMetadata> m_output;
};

} // namespace TestStore
} // namespace Varav

#endif
