#include "TestStoreConnection.h"

#include "TestStoreSettings.h"
#include "TestStoreStatement.h"

#include "Support/ErrorException.h"

#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace TestStore
{

namespace
{

const varav_wstring USER_KEY("UID");
const varav_wstring PASSWORD_KEY("PWD");

} // namespace

TestStoreConnection::TestStoreConnection(DSI::IEnvironment* in_environment)
    : DSI::DSIConnection(in_environment, true)
{
}

void TestStoreConnection::Connect(const DSI::DSIConnSettingsMap& in_settings)
{
    TestStoreSettings::Apply("Connect", GetWarningListener());

    const varav_wstring user = GetRequiredSetting(USER_KEY, in_settings).GetWStringValue();
    const Variant* password = nullptr;
    const std::string given = GetOptionalSetting(PASSWORD_KEY, in_settings, &password)
                                  ? password->GetWStringValue().GetAsUTF8()
                                  : std::string();
    if ((user.GetAsUTF8() != TestStoreSettings::Get("User", "tester")) ||
        (given != TestStoreSettings::Get("Password", "secret")))
    {
        // The password never appears in the message.
        throw ErrorException(DIAG_INVALID_AUTH_SPEC, TESTSTORE_COMPONENT_ID,
                             varav_wstring("TestStoreLoginRefused"), std::vector<varav_wstring>(1, user));
    }
    m_connectionSettings = in_settings;
}

AutoPtr<DSI::IStatement> TestStoreConnection::CreateStatement()
{
    TestStoreSettings::Apply("CreateStatement", GetWarningListener());
    return AutoPtr<DSI::IStatement>(new TestStoreStatement(this));
}

void TestStoreConnection::Disconnect()
{
    TestStoreSettings::Apply("Disconnect", GetWarningListener());
}

bool TestStoreConnection::PromptDialog(DSI::DSIConnSettingRequestMap&, DSI::DSIConnSettingsMap&, void*,
                                       DSI::PromptType)
{
    return false;
}

void TestStoreConnection::UpdateConnectionSettings(const DSI::DSIConnSettingsMap& in_settings,
                                                   DSI::DSIConnSettingRequestMap& out_needed)
{
    VerifyRequiredSetting(USER_KEY, in_settings, out_needed);
    VerifyRequiredSetting(PASSWORD_KEY, in_settings, out_needed);
}

void TestStoreConnection::BeginTransaction()
{
    TestStoreSettings::Apply("BeginTransaction", GetWarningListener());
}

void TestStoreConnection::Commit()
{
    TestStoreSettings::Apply("Commit", GetWarningListener());
}

void TestStoreConnection::Rollback()
{
    TestStoreSettings::Apply("Rollback", GetWarningListener());
}

void TestStoreConnection::ToNativeSQL(const varav_wstring& in_sql, varav_wstring& out_nativeSql)
{
    TestStoreSettings::Apply("ToNativeSQL", GetWarningListener());
    DSI::DSIConnection::ToNativeSQL(in_sql, out_nativeSql);
}

} // namespace TestStore
} // namespace Varav
