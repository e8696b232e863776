// The settings of one Vidovev connection, filled from the connection keys at connect and read
// by every layer below the connection.
#ifndef VARAV_VIDOVEV_CORE_VIDOVEVSETTINGS_H
#define VARAV_VIDOVEV_CORE_VIDOVEVSETTINGS_H

#include "DriverSupport/DSSSLSettings.h"
#include "DriverSupport/DSUidPwdSettings.h"
#include "Vidovev/Core/POAuthMech.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace Varav
{
namespace Vidovev
{

struct VidovevSettings
{
    DriverSupport::DSSSLSettings m_sslSettings;
    DriverSupport::DSUidPwdSettings m_uidPwdSettings;
    std::string m_host;
    // "=" when no port was given: the request then goes to the scheme's default port.
    std::string m_port = "=";
    std::string m_httpPath;
    int32_t m_binaryParameterLength = 1024;
    int32_t m_decimalParameterPrecision = 38;
    int32_t m_decimalParameterScale = 15;
    int32_t m_rowsFetchPerBlock = 10000;
    uint32_t m_connectionSyncInterval = 300;
    POAuthMech m_authMech = PO_AUTH_NONE;
    bool m_enableDoubleBuffer = true;
    bool m_useUnicodeSqlCharacterTypes = false;
    bool m_curlDebugLogging = false;
    bool m_isCalcite13 = false;
    bool m_sendBareParameterValues = false;
    bool m_autoCommit = true;
    // Seconds; 0 waits as long as the exchange takes. The login limit applies to connecting
    // (HYT00), the connection limit to every other request (HYT01).
    uint32_t m_loginTimeout = 0;
    uint32_t m_connectionTimeout = 0;
    // Where the login time limit of the connect in progress ends, over every request and
    // every protocol tried; unset (the clock's epoch) outside a connect: a client then counts
    // the limit from its own start.
    std::chrono::steady_clock::time_point m_loginDeadline;
    // The bound of one answer in MiB ("MaxAnswerSizeMB"); 0: derived from m_rowsFetchPerBlock.
    uint32_t m_maxAnswerSizeMB = 0;

    // The host, then ":" and the port when one was given. An empty or "=" port is left out:
    // a URL ending in ":=" is malformed for the HTTP library.
    std::string GetHostAndPort() const;

    // The trusted-certificates file to use when "TrustedCerts" is absent or empty: the
    // driver directory's "cacerts.pem" when it exists there, else empty (the system store).
    // Never a file of the current directory.
    static std::string GetDefaultTrustedCerts();
    static std::string GetDefaultTrustedCertsIn(const std::string& in_driverDirectory);
};

} // namespace Vidovev
} // namespace Varav

#endif
