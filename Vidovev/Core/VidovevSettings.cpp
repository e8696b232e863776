/*
 * Derives ready-to-use values from the connection settings: the host with its optional port, and
 * the path of the default certificate bundle in the driver's directory.
 */
#include "Vidovev/Core/VidovevSettings.h"

#include "DriverSupport/DSDirectoryUtils.h"

#include <unistd.h>

namespace Varav
{
namespace Vidovev
{

const wchar_t* const PO_AUTH_MECH_NAMES[4] = {L"No Authentication", L"User Name and Password",
                                              L"Hosted Gateway Service", L"Kerberos"};

std::string VidovevSettings::GetHostAndPort() const
{
    // "=" marks an unset port just as an empty one does: host "db" with port "=" gives "db", with
    // port "8765" it gives "db:8765".
    if (m_port.empty() || ("=" == m_port))
    {
        return m_host;
    }
    return m_host + ":" + m_port;
}

std::string VidovevSettings::GetDefaultTrustedCerts()
{
    return GetDefaultTrustedCertsIn(DriverSupport::DSDirectoryUtils::GetDirectoryPath().GetAsUTF8());
}

std::string VidovevSettings::GetDefaultTrustedCertsIn(const std::string& in_driverDirectory)
{
    // A relative directory would depend on the process's working directory, so it yields no
    // bundle.
    if (in_driverDirectory.empty() || ('/' != in_driverDirectory[0]))
    {
        return std::string();
    }
    std::string path = in_driverDirectory;
    if ('/' != path[path.size() - 1])
    {
        path += "/";
    }
    path += "cacerts.pem";
    // An unreadable or absent bundle comes back as an empty path, not as an error.
    return (0 == access(path.c_str(), R_OK)) ? path : std::string();
}

} // namespace Vidovev
} // namespace Varav
