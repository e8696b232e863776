// The data-store statement of the test store; it runs the store's canned statements. Its
// property limits come from the settings when it is made ("Limit.MaxLength", "Limit.MaxRows",
// "Limit.QueryTimeout": "<upper>" or "<lower>-<upper>"), so that values beyond them are
// substituted or refused; it declares three driver-specific attributes.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORESTATEMENT_H
#define VARAV_TESTS_TESTSTORE_TESTSTORESTATEMENT_H

#include "DSI/DSIStatement.h"
#include "SQLEngine/DSIExt/DSIExtCancelForwarder.h"
#include "Support/SharedPtr.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace Varav
{
namespace TestStore
{

// Driver-specific statement attributes: a signed 32-bit number, an unsigned native one and a
// text.
constexpr int32_t TESTSTORE_STMT_ATTR_LEVEL = 16385;
constexpr int32_t TESTSTORE_STMT_ATTR_BUDGET = 16386;
constexpr int32_t TESTSTORE_STMT_ATTR_LABEL = 16387;
// The last cursor name the driver told the store (text).
constexpr int32_t TESTSTORE_STMT_ATTR_CURSOR_NAME = 16390;

class TestStoreStatement : public DSI::DSIStatement
{
public:
    explicit TestStoreStatement(DSI::IConnection* in_connection);

    // An engine that prepares the canned statements.
    Support::AutoPtr<DSI::IDataEngine> CreateDataEngine() override;

    bool IsCustomProperty(int32_t in_key) override;
    Support::AttributeType GetCustomPropertyType(int32_t in_key) override;
    Support::AttributeData* GetCustomProperty(int32_t in_key) override;
    void SetCustomProperty(int32_t in_key, Support::AttributeData* in_value) override;

    // Kept as the value of TESTSTORE_STMT_ATTR_CURSOR_NAME.
    void NotifyCursorNameChange(const Support::varav_wstring& in_cursorName) override;


    // A cancel sets the flag that slow executions look at and reaches the SQL engine's
    // executor of the latest prepare; the next operation clears it.
    void OnCancel() override;
    void ClearCancel() override;
    const std::atomic<bool>& GetCancelFlag() const { return m_isCanceled; }

private:
    std::map<int32_t, std::unique_ptr<Support::AttributeData>> m_custom;
    std::atomic<bool> m_isCanceled{false};
    // The forwarder of the latest data engine; set by a prepare while a cancel may read it from
    // another thread.
    Support::SharedPtr<SQLEngine::DSIExtCancelForwarder> CurrentCancelForwarder();
    // Shared with the SQL engine's data engine of this statement, when it has one.
    Support::SharedPtr<SQLEngine::DSIExtCancelForwarder> m_cancelForwarder;
    std::mutex m_cancelForwarderLock;
};

} // namespace TestStore
} // namespace Varav

#endif
