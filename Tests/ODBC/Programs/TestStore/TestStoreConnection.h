// The data-store connection of the test store: accepts one login (user and password from the
// settings) and runs the switches of every operation it has.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORECONNECTION_H
#define VARAV_TESTS_TESTSTORE_TESTSTORECONNECTION_H

#include "DSI/DSIConnection.h"

namespace Varav
{
namespace TestStore
{

class TestStoreConnection : public DSI::DSIConnection
{
public:
    explicit TestStoreConnection(DSI::IEnvironment* in_environment);

    // Needs "UID" and "PWD"; a login other than the configured one is refused with 28000.
    void Connect(const DSI::DSIConnSettingsMap& in_settings) override;

    Support::AutoPtr<DSI::IStatement> CreateStatement() override;

    void Disconnect() override;

    bool PromptDialog(DSI::DSIConnSettingRequestMap& io_promptSettings, DSI::DSIConnSettingsMap& io_settings,
                      void* in_parentWindow, DSI::PromptType in_promptType) override;

    void UpdateConnectionSettings(const DSI::DSIConnSettingsMap& in_settings,
                                  DSI::DSIConnSettingRequestMap& out_needed) override;

    void BeginTransaction() override;
    void Commit() override;
    void Rollback() override;
    void ToNativeSQL(const Support::varav_wstring& in_sql, Support::varav_wstring& out_nativeSql) override;
};

} // namespace TestStore
} // namespace Varav

#endif
