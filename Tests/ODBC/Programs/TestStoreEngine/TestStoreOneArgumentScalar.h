// What the store's own one-argument scalar functions share: the name they were made with, one
// argument read in the result's type, that type chosen from the argument's type (DOUBLE before it
// is known), the NULL mark of the last value, and the argument count check (another count is
// refused with InvalidScalarFnArgCount, 42000).
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREONEARGUMENTSCALAR_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREONEARGUMENTSCALAR_H

#include "SQLEngine/DSIExt/DSIExtScalarFunction.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreOneArgumentScalar : public SQLEngine::DSIExtScalarFunction
{
public:
    ~TestStoreOneArgumentScalar() override;

    void GetName(Support::varav_wstring& out_name) override;
    const std::vector<Support::SqlTypeMetadata*>& GetInputMetadata() override { return m_inputs; }
    Support::SqlTypeMetadata* GetOutputMetadata() override { return m_output.Get(); }

    // One argument type; true when it changed the types.
    bool UpdateMetadata(std::vector<Support::SqlTypeMetadata*>& in_argumentMetadata,
                        bool in_isFirstUpdate) override;

protected:
    // in_name: the function's name, kept for the life of the process.
    explicit TestStoreOneArgumentScalar(const wchar_t* in_name);

    // The SQL type of the argument as read and of the result for the argument's type (null: not
    // known yet).
    virtual int16_t ResultTypeFor(const Support::SqlTypeMetadata* in_argument) const = 0;

    // Refuses another argument count than one (InvalidScalarFnArgCount, 42000).
    void CheckArgumentCount(size_t in_count) const;

    // The name as the function's errors give it.
    Support::varav_wstring Name() const;

    Support::AutoPtr<Support::SqlTypeMetadata> m_output;
    bool m_isNull;

private:
    // Makes the input and the result of the SQL type.
    void SetType(int16_t in_sqlType);

    const wchar_t* m_name;
    Support::AutoPtr<Support::SqlTypeMetadata> m_input;
    std::vector<Support::SqlTypeMetadata*> m_inputs;
};

} // namespace TestStore
} // namespace Varav

#endif
