// A data-store connection that does nothing, for objects that only keep a reference to one
// (the bulk converter factory).
#ifndef VARAV_TESTS_ODBC_STUBCONNECTION_H
#define VARAV_TESTS_ODBC_STUBCONNECTION_H

#include "DSI/IConnection.h"
#include "DSI/IStatement.h"
#include "Support/IMessageSource.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace Tests
{

// Getters answer with null, false or an empty object, and the other overrides do nothing, except
// that ToNativeSQL copies its input. Code under test may hold the connection but must not depend
// on what it returns. A new pure virtual method in IConnection needs a body here too, or the class
// becomes abstract and can't be created.
class StubConnection : public DSI::IConnection
{
public:
    void BeginTransaction() override {}
    void ClonePropertyMap(DSI::DSIConnPropertyKeyValueMap&) override {}
    void Commit() override {}
    void Connect(const DSI::DSIConnSettingsMap&) override {}
    Support::AutoPtr<DSI::IStatement> CreateStatement() override
    {
        // An empty pointer: no statement exists, so a test must not dereference the result.
        return Support::AutoPtr<DSI::IStatement>();
    }
    void Disconnect() override {}
    Support::AttributeData* GetCustomProperty(int32_t) override { return nullptr; }
    Support::AttributeType GetCustomPropertyType(int32_t) override { return Support::AttributeType(); }
    // Returned by reference, so it needs a member to refer to; the reference is valid as long as
    // the stub lives.
    const Support::varav_wstring& GetDataSourceName() override { return m_name; }
    const std::string& GetLocale() override { return m_locale; }
    Support::ILogger* GetLog() override { return nullptr; }
    DSI::IEnvironment* GetParentEnvironment() override { return nullptr; }
    Support::AttributeData* GetProperty(DSI::DSIConnPropertyKey) override { return nullptr; }
    Support::ISqlToCBulkConverterFactory* GetSqlToCBulkConverterFactory() override { return nullptr; }
    bool IsCustomProperty(int32_t) override { return false; }
    bool PromptDialog(DSI::DSIConnSettingRequestMap&, DSI::DSIConnSettingsMap&, void*,
                      DSI::PromptType) override
    {
        // Answers false and leaves both maps as they were passed in.
        return false;
    }
    void RegisterTransactionStateListener(DSI::ITransactionStateListener*) override {}
    void Rollback() override {}
    void SetCustomProperty(int32_t, Support::AttributeData*) override {}
    void SetProperty(DSI::DSIConnPropertyKey, Support::AttributeData*) override {}
    void ToNativeSQL(const Support::varav_wstring& in_sql, Support::varav_wstring& out_nativeSql) override
    {
        // The text passes through unchanged, so callers get usable SQL and not an empty string.
        out_nativeSql = in_sql;
    }
    void UpdateConnectionSettings(const DSI::DSIConnSettingsMap&, DSI::DSIConnSettingRequestMap&) override {}
    void OnCancel() override {}
    void ClearCancel() override {}
    const DSI::DSIConnSettingInfoMap& GetConnectionSettingInfo() override { return m_settingInfo; }
    Support::SharedPtr<Support::IMessageSource> GetMessageSource() override
    {
        return Support::SharedPtr<Support::IMessageSource>();
    }
    Support::IWarningListener* GetWarningListener() override { return nullptr; }
    // The listener is not kept, so GetWarningListener still answers null after this call.
    void RegisterWarningListener(Support::IWarningListener*) override {}

private:
    // These three are not assigned anywhere in the class and stay default-constructed; they back
    // the getters that return references.
    Support::varav_wstring m_name;
    std::string m_locale;
    DSI::DSIConnSettingInfoMap m_settingInfo;
};

} // namespace Tests
} // namespace Varav

#endif
