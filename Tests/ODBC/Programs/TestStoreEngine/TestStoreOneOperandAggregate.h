// What the store's own one-operand aggregates share: the name they were made with, the set
// quantifier the call was opened with, and an output type chosen from the operand's type (DOUBLE
// before it is known). Another operand count is refused (InvalidScalarFnArgCount, 42000). The SQL
// engine types such calls but does not run them.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREONEOPERANDAGGREGATE_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREONEOPERANDAGGREGATE_H

#include "SQLEngine/DSIExt/DSIExtAggregateFunction.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreOneOperandAggregate : public SQLEngine::DSIExtAggregateFunction
{
public:
    ~TestStoreOneOperandAggregate() override;

    void GetName(Support::varav_wstring& out_name) override;
    Support::SqlTypeMetadata* GetOutputMetadata() override { return m_output.Get(); }
    SQLEngine::SESetQuantifier GetSetQuantifier() override { return m_quantifier; }

    // One operand type; true when it changed the output type.
    bool UpdateMetadata(std::vector<Support::SqlTypeMetadata*>& in_argumentMetadata,
                        bool in_isFirstUpdate) override;

protected:
    // in_name: the function's name, kept for the life of the process.
    TestStoreOneOperandAggregate(const wchar_t* in_name, SQLEngine::SESetQuantifier in_quantifier);

    // The SQL type of the output for the operand's type (null: not known yet).
    virtual int16_t OutputTypeFor(const Support::SqlTypeMetadata* in_operand) const = 0;

private:
    const wchar_t* m_name;
    SQLEngine::SESetQuantifier m_quantifier;
    Support::AutoPtr<Support::SqlTypeMetadata> m_output;
};

} // namespace TestStore
} // namespace Varav

#endif
