// A Kerberos KDC of the test's own in a temporary realm (server/kdc.sh), with the principals
// HTTP/localhost, HTTP/127.0.0.1 and a user who holds a ticket. Stopped by Stop() or the
// destructor.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace Varav
{
namespace EndToEnd
{

class TestKdc
{
public:
    TestKdc() = default;
    ~TestKdc();
    TestKdc(const TestKdc&) = delete;
    TestKdc& operator=(const TestKdc&) = delete;

    // Starts the KDC with its files in stateDirectory and gets the user a ticket; throws
    // std::runtime_error when that fails within the time limit.
    void Start(const std::string& stateDirectory, int timeoutSeconds = 60);
    void Stop();

    // The settings kdc.sh printed: KRB5_CONFIG, KRB5CCNAME, KRB5_REALM, KRB5_USER,
    // KRB5_SERVICE_PRINCIPAL (HTTP/127.0.0.1), KRB5_SERVICE_PRINCIPAL_LOCALHOST, KRB5_KEYTAB,
    // KRB5_USER_KEYTAB, KRB5_KDC_PORT. Empty for an unknown key.
    std::string Get(const std::string& key) const;
    // "KRB5_CONFIG=..." and "KRB5CCNAME=..." for a child process, or for setenv.
    std::vector<std::string> Environment() const;

    // Gets the user a fresh ticket / throws the ticket cache away.
    void Kinit() const;
    void Kdestroy() const;

private:
    std::string m_stateDirectory;
    std::map<std::string, std::string> m_settings;
};

} // namespace EndToEnd
} // namespace Varav
