// A small data-store driver built on the DSI bases: the driver, environment, connection and
// statement that the tests of the bases and of the shared start-up use.
#ifndef VARAV_TESTS_DSI_TESTDSIOBJECTS_H
#define VARAV_TESTS_DSI_TESTDSIOBJECTS_H

#include "DSI/DSIConnection.h"
#include "DSI/DSIDriver.h"
#include "DSI/DSIEnvironment.h"
#include "DSI/DSIStatement.h"
#include "DSI/IDataEngine.h"
#include "DSI/UtilityFactory.h"
#include "Support/Security/ICredentialFactory.h"

#include "Common/TestDriver.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{

class TestDSIStatement : public DSI::DSIStatement
{
public:
    explicit TestDSIStatement(DSI::IConnection* in_connection, bool in_setDefaults = true)
        : DSI::DSIStatement(in_connection, in_setDefaults)
    {
    }

    Support::AutoPtr<DSI::IDataEngine> CreateDataEngine() override
    {
        return Support::AutoPtr<DSI::IDataEngine>();
    }
};

class TestDSIConnection : public DSI::DSIConnection
{
public:
    explicit TestDSIConnection(DSI::IEnvironment* in_environment, bool in_setDefaults = true)
        : DSI::DSIConnection(in_environment, in_setDefaults)
    {
    }

    void Connect(const DSI::DSIConnSettingsMap& in_settings) override
    {
        m_connectionSettings = in_settings;
        m_host = GetRequiredSetting(Support::varav_wstring("Host"), in_settings).GetWStringValue();
    }

    Support::AutoPtr<DSI::IStatement> CreateStatement() override
    {
        return Support::AutoPtr<DSI::IStatement>(new TestDSIStatement(this));
    }

    void Disconnect() override {}

    bool PromptDialog(DSI::DSIConnSettingRequestMap&, DSI::DSIConnSettingsMap&, void*,
                      DSI::PromptType) override
    {
        return false;
    }

    void UpdateConnectionSettings(const DSI::DSIConnSettingsMap& in_settings,
                                  DSI::DSIConnSettingRequestMap& out_needed) override
    {
        VerifyRequiredSetting(Support::varav_wstring("Host"), in_settings, out_needed);
        VerifyOptionalSetting(Support::varav_wstring("Port"), in_settings, out_needed);
    }

    bool IsValidCatalog(const Support::varav_wstring& in_catalog) override
    {
        return !(in_catalog == m_rejectedCatalog);
    }

    // Settings as the connection got them, for tests that skip Connect.
    void StoreSettings(const DSI::DSIConnSettingsMap& in_settings) { m_connectionSettings = in_settings; }

    using DSI::DSIConnection::ClearPropertyValues;
    using DSI::DSIConnection::GetOptionalSetting;
    using DSI::DSIConnection::GetOptionalSettingOrDefault;
    using DSI::DSIConnection::GetRequiredSetting;
    using DSI::DSIConnection::SetDefaultPropertyValues;
    using DSI::DSIConnection::VerifyOptionalSetting;
    using DSI::DSIConnection::VerifyRequiredSetting;

    Support::varav_wstring m_host;
    Support::varav_wstring m_rejectedCatalog = Support::varav_wstring("rejected");
    // The integrated-security credentials the connection was made with (not owned).
    Support::ICredentials* m_credentials = nullptr;
};

class TestDSIEnvironment : public DSI::DSIEnvironment
{
public:
    explicit TestDSIEnvironment(DSI::IDriver* in_driver) : DSI::DSIEnvironment(in_driver) {}

    using DSI::DSIEnvironment::CreateConnection;

    Support::AutoPtr<DSI::IConnection> CreateConnection() override
    {
        return Support::AutoPtr<DSI::IConnection>(new TestDSIConnection(this));
    }

    // Refused as by the base unless s_acceptsCredentials is set.
    Support::AutoPtr<DSI::IConnection> CreateConnection(Support::ICredentials* in_credentials) override
    {
        if (!s_acceptsCredentials)
        {
            return DSI::DSIEnvironment::CreateConnection(in_credentials);
        }
        TestDSIConnection* connection = new TestDSIConnection(this);
        connection->m_credentials = in_credentials;
        return Support::AutoPtr<DSI::IConnection>(connection);
    }

    static bool s_acceptsCredentials;
};

// Makes the six factories of the base and notes each creation in the start-up record.
class RecordingUtilityFactory : public DSI::UtilityFactory
{
public:
    Support::AutoPtr<Support::SqlConverterFactory> CreateSqlConverterFactory() override;
    Support::AutoPtr<Support::SqlDataFactory> CreateSqlDataFactory() override;
    Support::AutoPtr<Support::SqlDataTypeUtilities> CreateSqlDataTypeUtilities() override;
    Support::AutoPtr<Support::SqlTypeMetadataFactory> CreateSqlTypeMetadataFactory() override;
    Support::AutoPtr<Support::SqlCDataTypeUtilities> CreateSqlCDataTypeUtilities() override;
    Support::AutoPtr<Support::SqlCTypeMetadataFactory> CreateSqlCTypeMetadataFactory() override;
};

class TestDSIDriver : public DSI::DSIDriver
{
public:
    explicit TestDSIDriver(Support::ThreadEventHandler in_handler = nullptr) : m_handler(in_handler) {}

    ~TestDSIDriver() override;

    Support::AutoPtr<DSI::IEnvironment> CreateEnvironment() override
    {
        return Support::AutoPtr<DSI::IEnvironment>(new TestDSIEnvironment(this));
    }

    // Kept in memory so that tests write no log files.
    Support::ILogger* GetDriverLog() override { return &m_log; }

    Support::ThreadEventHandler GetEventHandler() override { return m_handler; }

    Support::AutoPtr<DSI::UtilityFactory> CreateUtilityFactory() override;

    // The credential factory m_makeCredentialFactory gives, or the base driver's when it is null.
    Support::AutoPtr<Support::ICredentialFactory> CreateCredentialFactory() override
    {
        return m_makeCredentialFactory ? m_makeCredentialFactory()
                                       : DSI::DSIDriver::CreateCredentialFactory();
    }

    std::function<Support::AutoPtr<Support::ICredentialFactory>()> m_makeCredentialFactory;

    using DSI::DSIDriver::ClearPropertyValues;
    using DSI::DSIDriver::SetDefaultDriverVersion;

    VaravTest::RecordingLogger m_log;
    Support::ThreadEventHandler m_handler;
};

// What the shared start-up did, in order, as the test driver and its factories saw it.
struct StartupRecord
{
    static std::vector<std::string> s_steps;

    // Replaces the driver that DSIDriverFactory makes; null makes a plain TestDSIDriver.
    static std::function<DSI::IDriver*(uint32_t&)> s_makeDriver;

    // How many drivers DSIDriverFactory made and how many were destroyed.
    static int s_driversMade;
    static int s_driversDestroyed;

    static void Reset()
    {
        s_steps.clear();
        s_makeDriver = nullptr;
        s_driversMade = 0;
        s_driversDestroyed = 0;
    }
};

} // namespace Tests
} // namespace Varav

#endif
