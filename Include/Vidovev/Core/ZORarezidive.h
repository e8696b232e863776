// The Vidovev driver's connection: reads the connection keys into the connection's settings,
// lets the client factory connect to the query server, answers the connection properties,
// rewrites native SQL and disconnects even from a server that is gone.
#ifndef VARAV_VIDOVEV_CORE_ZORAREZIDIVE_H
#define VARAV_VIDOVEV_CORE_ZORAREZIDIVE_H

#include "DSI/DSIConnection.h"
#include "Vidovev/Core/VidovevSettings.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace Vidovev
{

class IPOClient;
class POClientFactory;

class ZORarezidive : public DSI::DSIConnection
{
public:
    explicit ZORarezidive(DSI::IEnvironment* in_environment);

    // For tests: the connection log given instead of a file log (not owned).
    ZORarezidive(DSI::IEnvironment* in_environment, Support::ILogger* in_log);

    virtual ~ZORarezidive();

    void Connect(const DSI::DSIConnSettingsMap& in_connectionSettings) override;
    Support::AutoPtr<DSI::IStatement> CreateStatement() override;
    void Disconnect() override;
    Support::ILogger* GetLog() override;
    bool PromptDialog(DSI::DSIConnSettingRequestMap& io_promptSettings,
                      DSI::DSIConnSettingsMap& io_connectionSettings, void* in_parentWindow,
                      DSI::PromptType in_promptType) override;
    void ToNativeSQL(const Support::varav_wstring& in_sql, Support::varav_wstring& out_nativeSql) override;
    void UpdateConnectionSettings(const DSI::DSIConnSettingsMap& in_connectionSettings,
                                  DSI::DSIConnSettingRequestMap& out_requiredSettings) override;
    void OnCancel() override;

    // Keeps the connection's request time limit in step with SQL_ATTR_CONNECTION_TIMEOUT.
    void SetProperty(DSI::DSIConnPropertyKey in_key, Support::AttributeData* in_value) override;

    // SQL_ATTR_CONNECTION_DEAD is SQL_CD_TRUE once the server could no longer be reached.
    Support::AttributeData* GetProperty(DSI::DSIConnPropertyKey in_key) override;

    // Reads the keys into the settings without connecting; Connect does this first.
    void ReadSettings(const DSI::DSIConnSettingsMap& in_connectionSettings);

    const VidovevSettings& GetSettings() const { return m_settings; }
    IPOClient* GetClient() { return m_client.get(); }
    bool IsConnected() const { return m_isConnected; }

    // The warnings of the last Connect (each also posted as 01000).
    const std::vector<std::string>& GetConnectWarnings() const { return m_connectWarnings; }

    // The file name of the log of the connection numbered in_number.
    static std::string LogFileName(uint32_t in_number);

private:
    void SetConnectionPropertyValues();
    void AddConnectWarning(const std::string& in_text);

    VidovevSettings m_settings;
    std::unique_ptr<Support::ILogger> m_ownedLog;
    Support::ILogger* m_log;
    std::unique_ptr<POClientFactory> m_factory;
    std::unique_ptr<IPOClient> m_client;
    bool m_isConnected;
    std::vector<std::string> m_connectWarnings;
};

} // namespace Vidovev
} // namespace Varav

#endif
