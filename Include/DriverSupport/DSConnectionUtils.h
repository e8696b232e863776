// What connections of every data store share about their keys: which keys hold secrets, the
// connection log of the keys, and announcing the credential and TLS keys for browse-connect.
#ifndef VARAV_DRIVERSUPPORT_DSCONNECTIONUTILS_H
#define VARAV_DRIVERSUPPORT_DSCONNECTIONUTILS_H

#include "DSI/IConnection.h"

#include <string>

namespace Varav
{
namespace Support
{
class ILogger;
} // namespace Support

namespace DriverSupport
{

class DSConnectionUtils
{
public:
    // A key whose name contains PWD, PASSWORD, SECRET or TOKEN in any case ("EncryptedPWD"
    // too): its value is never written anywhere.
    static bool IsSecretKey(const std::string& in_key);

    // At Debug, one line "key: value" per key, every secret shown as "*****".
    static void LogConnectionSettings(Support::ILogger& in_log, const DSI::DSIConnSettingsMap& in_settings);

    // "UID" required; "PWD" optional when "EncryptedPWD" is given, else required.
    static void UpdateUidPwdConnectionSettings(const DSI::DSIConnSettingsMap& in_settings,
                                               DSI::DSIConnSettingRequestMap& io_needed);

    // "SSL", "AllowSelfSignedServerCert", "AllowHostNameCNMismatch" and "TrustedCerts" optional.
    static void UpdateSslConnectionSettings(const DSI::DSIConnSettingsMap& in_settings,
                                            DSI::DSIConnSettingRequestMap& io_needed);

    // Adds the key to the needed keys (value "?") when the settings lack it.
    static void Announce(const char* in_key, bool in_isRequired, const DSI::DSIConnSettingsMap& in_settings,
                         DSI::DSIConnSettingRequestMap& io_needed);
};

} // namespace DriverSupport
} // namespace Varav

#endif
