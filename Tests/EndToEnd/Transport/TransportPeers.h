// The peers of the transport tests, started through the end-to-end scripts for one test and
// stopped with it: dialect servers (plain, TLS, Basic, SPNEGO), fault proxies, the test
// certificates and a Kerberos KDC, each in a state folder of its own under the build tree.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace Varav
{
namespace EndToEnd
{

class TransportPeers
{
public:
    // A fresh folder build/.../transport/<in_name>.
    explicit TransportPeers(const std::string& in_name);

    // Stops everything started here.
    ~TransportPeers();

    TransportPeers(const TransportPeers&) = delete;
    TransportPeers& operator=(const TransportPeers&) = delete;

    const std::string& Directory() const { return m_directory; }

    // A JSON dialect server with the extra avatica-server.sh options; returns its URL.
    std::string StartServer(const std::string& in_name, const std::string& in_options);

    // A fault proxy in front of in_upstream; returns its URL.
    std::string StartProxy(const std::string& in_name, const std::string& in_upstream, const std::string& in_mode,
                           const std::string& in_options = "");

    void StopProxy(const std::string& in_name);

    // Changes the mode of the proxy's later requests.
    void SetProxyMode(const std::string& in_name, const std::string& in_mode);

    // certs.sh make: the keys, certificates and keystores; returns their folder.
    std::string MakeCertificates();

    // kdc.sh start: returns the settings it prints (KRB5_CONFIG, KRB5CCNAME, ...).
    std::map<std::string, std::string> StartKdc();

    // Runs a script of the end-to-end server folder; throws with its output when it fails.
    std::string RunScript(const std::string& in_script, const std::string& in_arguments);

    // The lines of a request log (DIR/<name>/requests.jsonl).
    std::vector<std::string> RequestLog(const std::string& in_name) const;

    static std::string ReadFile(const std::string& in_path);

    // "http://127.0.0.1:PORT/" -> "PORT".
    static std::string PortOf(const std::string& in_url);

private:
    std::string m_directory;
    std::vector<std::string> m_servers;
    std::vector<std::string> m_proxies;
    bool m_hasKdc;
};

} // namespace EndToEnd
} // namespace Varav
