/*
 * Works on connection settings in two ways: it logs them with secrets masked, and it adds the
 * settings a connection may still need to a request map. The two Update methods decide which keys
 * to ask for and whether each is required, and Announce does the insertion for both.
 */
#include "DriverSupport/DSConnectionUtils.h"

#include "Support/AutoPtr.h"
#include "Support/ConnectionSetting.h"
#include "Support/ILogger.h"

#include <cctype>

namespace Varav
{
namespace DriverSupport
{

namespace
{
const char* const SECRET_PARTS[] = {"PWD", "PASSWORD", "SECRET", "TOKEN"};
} // namespace

// Matches by substring and without regard to case, so "EncryptedPWD" counts as secret because its
// upper-case form contains "PWD".
bool DSConnectionUtils::IsSecretKey(const std::string& in_key)
{
    std::string upper = in_key;
    for (char& c : upper)
    {
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
    for (const char* part : SECRET_PARTS)
    {
        if (std::string::npos != upper.find(part))
        {
            return true;
        }
    }
    return false;
}

void DSConnectionUtils::LogConnectionSettings(Support::ILogger& in_log,
                                              const DSI::DSIConnSettingsMap& in_settings)
{
    if (in_log.GetLogLevel() < Support::LOG_DEBUG)
    {
        return;
    }
    for (const auto& setting : in_settings)
    {
        const std::string key = setting.first.GetAsUTF8();
        // The mask has a fixed length, so the log doesn't reveal how long the secret is.
        in_log.LogDebug("Varav::DriverSupport", "DSConnectionUtils", "LogConnectionSettings", "%s: %s",
                        key.c_str(), IsSecretKey(key) ? "*****" : setting.second.GetStringValue().c_str());
    }
}

void DSConnectionUtils::Announce(const char* in_key, bool in_isRequired,
                                 const DSI::DSIConnSettingsMap& in_settings,
                                 DSI::DSIConnSettingRequestMap& io_needed)
{
    const Support::varav_wstring key(in_key);
    // A key the caller supplied, or one already requested, is left alone; an earlier request
    // therefore keeps its required or optional state.
    if ((in_settings.end() != in_settings.find(key)) || (io_needed.end() != io_needed.find(key)))
    {
        return;
    }
    Support::AutoPtr<Support::ConnectionSetting> setting(new Support::ConnectionSetting(
        in_isRequired ? Support::CONN_SETTING_REQUIRED : Support::CONN_SETTING_OPTIONAL));
    setting->SetLabel(key);
    setting->InsertValue(Support::Variant(Support::varav_wstring("?")));
    // The AutoPtr lets go only after the insertion, so a throw from emplace still frees the
    // setting. The check above ensures that the key is new and that emplace really inserts.
    io_needed.emplace(key, setting.Get());
    setting.Detach();
}

void DSConnectionUtils::UpdateUidPwdConnectionSettings(const DSI::DSIConnSettingsMap& in_settings,
                                                       DSI::DSIConnSettingRequestMap& io_needed)
{
    Announce("UID", true, in_settings, io_needed);
    // An encrypted password can stand in for the plain one, so PWD drops from required to optional
    // when EncryptedPWD is present.
    const bool hasEncrypted = in_settings.end() != in_settings.find(Support::varav_wstring("EncryptedPWD"));
    Announce("PWD", !hasEncrypted, in_settings, io_needed);
}

void DSConnectionUtils::UpdateSslConnectionSettings(const DSI::DSIConnSettingsMap& in_settings,
                                                    DSI::DSIConnSettingRequestMap& io_needed)
{
    for (const char* key : {"SSL", "AllowSelfSignedServerCert", "AllowHostNameCNMismatch", "TrustedCerts"})
    {
        Announce(key, false, in_settings, io_needed);
    }
}

} // namespace DriverSupport
} // namespace Varav
