// The TLS settings of one connection, as the HTTP transport applies them.
#ifndef VARAV_DRIVERSUPPORT_DSSSLSETTINGS_H
#define VARAV_DRIVERSUPPORT_DSSSLSETTINGS_H

#include <string>

namespace Varav
{
namespace DriverSupport
{

struct DSSSLSettings
{
    // The PEM file of trusted certificates; empty uses the system's certificate store.
    std::string m_trustedCerts;
    bool m_useSSL = false;
    // Accepts a server certificate that is its own issuer; every other check stays on.
    bool m_allowSelfSignedServerCert = false;
    // Turns the host-name check off; a warning is logged at connect when it is set.
    bool m_allowHostNameCNMismatch = false;
};

} // namespace DriverSupport
} // namespace Varav

#endif
