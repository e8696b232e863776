// The data-store statement of the test store; it runs the store's canned statements.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORESTATEMENT_H
#define VARAV_TESTS_TESTSTORE_TESTSTORESTATEMENT_H

#include "DSI/DSIStatement.h"

#include <atomic>

namespace Varav
{
namespace TestStore
{

class TestStoreStatement : public DSI::DSIStatement
{
public:
    explicit TestStoreStatement(DSI::IConnection* in_connection);

    // An engine that prepares the canned statements.
    Support::AutoPtr<DSI::IDataEngine> CreateDataEngine() override;

    // A cancel sets the flag that slow executions look at; the next operation clears it.
    void OnCancel() override { m_isCanceled = true; }
    void ClearCancel() override { m_isCanceled = false; }
    const std::atomic<bool>& GetCancelFlag() const { return m_isCanceled; }

private:
    std::atomic<bool> m_isCanceled{false};
};

} // namespace TestStore
} // namespace Varav

#endif
