// The certificates and keystores of the TLS tests, made at test time (server/certs.sh) in a
// folder of the test's own: a self-signed leaf for 127.0.0.1 and localhost, one for another
// name, one issued by a test CA (keystore with the chain), and an expired one.
#pragma once

#include <map>
#include <string>

namespace Varav
{
namespace EndToEnd
{

class TestCertificates
{
public:
    // Makes them in directory; throws std::runtime_error when that fails.
    void Make(const std::string& directory, int timeoutSeconds = 60);

    // SELFSIGNED_KEYSTORE, SELFSIGNED_CERT, SELFSIGNED_KEY, and the same for WRONGNAME,
    // CA_ISSUED and EXPIRED; CA_CERT; KEYSTORE_PASSWORD. Empty for an unknown key.
    std::string Get(const std::string& key) const;

private:
    std::map<std::string, std::string> m_settings;
};

} // namespace EndToEnd
} // namespace Varav
