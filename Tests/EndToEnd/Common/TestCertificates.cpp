/*
 * Runs the certificate script once and keeps the KEY=VALUE lines it prints, which Get then looks
 * up.
 */
#include "Common/TestCertificates.h"

#include "Common/ScriptProcess.h"

#include <stdexcept>

namespace Varav
{
namespace EndToEnd
{

void TestCertificates::Make(const std::string& directory, int timeoutSeconds)
{
    const ScriptProcess::Result r =
        ScriptProcess::Run({ScriptProcess::ServerScript("certs.sh"), "make", directory}, timeoutSeconds);
    if (r.exitStatus != 0)
    {
        throw std::runtime_error("the certificates could not be made:\n" + r.err);
    }
    // Reached only on success, so a failed Make leaves the settings of an earlier one in place.
    m_settings = ScriptProcess::ParseSettings(r.out);
}

std::string TestCertificates::Get(const std::string& key) const
{
    const auto it = m_settings.find(key);
    return it == m_settings.end() ? std::string() : it->second;
}

} // namespace EndToEnd
} // namespace Varav
