// Everything known about the settings of one connection attempt: the pairs of the
// application's connection string, the data source's odbc.ini entries, the values the data
// store settled and the settings it still requires or offers; and the text returned as the
// completed connection string, from which credentials are always left out.
#ifndef VARAV_ODBC_CONNECTIONSETTINGS_H
#define VARAV_ODBC_CONNECTIONSETTINGS_H

#include "DSI/IConnection.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace ODBC
{

class DiagManager;

class ConnectionSettings
{
public:
    // Empty: cleared, DRIVER first.
    ConnectionSettings();

    // Loads a connection string (with its data source's entries when it names a DSN).
    explicit ConnectionSettings(const Support::varav_wstring& in_connectionString);

    // The SQLConnect form: DSN, and UID and PWD when given, then the data source's entries.
    ConnectionSettings(const Support::varav_wstring& in_dsn, const Support::varav_wstring& in_uid,
                       const Support::varav_wstring& in_pwd);

    ConnectionSettings(const ConnectionSettings& in_other);
    ConnectionSettings& operator=(const ConnectionSettings& in_other);
    ~ConnectionSettings();

    ConnectionSettings* Clone() const { return new ConnectionSettings(*this); }

    void LoadSettings(const Support::varav_wstring& in_connectionString);
    void RemoveExceptDSNOrDriver();
    void RemoveUidPwdSettings();

    // Adds the pairs of a later browse-connect string when the data store asked for them (or
    // offers them); false and nothing changed otherwise. Unknown keys post 01S00 on
    // io_diagnostics.
    bool AddAdditionalSettings(DiagManager& io_diagnostics,
                               const Support::varav_wstring& in_connectionString);

    // Lets the data store settle the settings and say what it still needs; a setting the
    // application supplied that comes back needed throws 08001 naming it.
    void UpdateSettings(DSI::IConnection& in_connection);

    // Completes the settings through the data store's prompt until nothing is required;
    // returns SQL_NO_DATA when the prompt was cancelled, else SQL_SUCCESS.
    int UpdateSettingsWithDialog(DSI::IConnection& in_connection, void* in_parentWindow,
                                 unsigned short in_completionMode);
    void UpdateSettingsWithMaps(const DSI::DSIConnSettingsMap& in_values,
                                DSI::DSIConnSettingRequestMap& io_response);

    void MergeMapContents(const DSI::DSIConnSettingsMap& in_settings);
    void MergeMapContents(DSI::DSIConnSettingRequestMap& io_response);

    bool CheckRequestCSMap(DiagManager& io_diagnostics, const DSI::DSIConnSettingsMap& in_request) const;

    // The completed connection string when nothing is required (returns true), else the
    // browse-connect text of what is still required and offered (returns false).
    bool GetResultConnectionString(Support::varav_wstring& out_text) const;
    Support::varav_wstring RetrieveWholeConnectionString() const;
    Support::varav_wstring RetrieveUnknownsAsConnectionString() const;

    Support::varav_wstring GetMissingCredentialsAsString() const;
    Support::varav_wstring GetMissingRequiredSettingsAsString() const;

    const DSI::DSIConnSettingsMap& RetrieveAllSettings() const { return m_settings; }
    const DSI::DSIConnSettingsMap& GetOutputSettings() const { return m_output; }
    const DSI::DSIConnSettingRequestMap& GetRequiredSettings() const { return m_required; }
    const DSI::DSIConnSettingRequestMap& GetOptionalSettings() const { return m_optional; }

    bool IsRequiredUnknownSettingsEmpty() const { return m_required.empty(); }
    bool IsSettingClear() const { return m_isCleared; }
    bool IsDriverFirst() const { return m_isDriverFirst; }

    void ClearRequiredAndOptionalSettings();
    void ClearAllSettings();

    // Keys whose values are never written to an output string: passwords and the like.
    static bool IsSecretKey(const Support::varav_wstring& in_key);

private:
    static void ClearRequestMap(DSI::DSIConnSettingRequestMap& io_map);
    static void CopyRequestMap(const DSI::DSIConnSettingRequestMap& in_from,
                               DSI::DSIConnSettingRequestMap& out_to);

    // "{[KEY] [KEY]}" for every entry of in_response that is not processed and whose key the
    // request holds; empty when there is none.
    static Support::varav_wstring CollectUnsettled(const DSI::DSIConnSettingsMap& in_request,
                                                   const DSI::DSIConnSettingRequestMap& in_response);

    DSI::DSIConnSettingsMap m_settings;
    DSI::DSIConnSettingRequestMap m_required;
    DSI::DSIConnSettingRequestMap m_optional;
    DSI::DSIConnSettingsMap m_output;
    bool m_isCleared;
    bool m_isDriverFirst;
};

} // namespace ODBC
} // namespace Varav

#endif
