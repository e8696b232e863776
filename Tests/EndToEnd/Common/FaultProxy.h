// The fault proxy (server/fault_proxy.py) in front of a server, started per test: it forwards,
// hangs, delays, cuts, truncates, garbles, answers an error status or redirects, by mode.
// Stopped by Stop() or the destructor.
#pragma once

#include <string>
#include <vector>

namespace Varav
{
namespace EndToEnd
{

class FaultProxy
{
public:
    struct Options
    {
        std::string mode = "forward"; // a mode line, see SetMode; "refuse" gives a closed port
        std::string tlsCert;          // PEM certificate and key: the proxy speaks HTTPS
        std::string tlsKey;
        int startTimeoutSeconds = 30;
    };

    FaultProxy() = default;
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    // Starts the proxy in front of upstreamUrl with its state in stateDirectory; returns its
    // URL. Throws std::runtime_error when it does not start in time.
    std::string Start(const std::string& stateDirectory, const std::string& upstreamUrl,
                      const Options& options);
    void Stop();

    // Changes the mode of the requests that come after: "MODE [when=TEXT] [after=N] [times=N]" with
    // MODE one of forward, hang, delay:S, close, cut:N, status:CODE, truncate, garbage, body:TEXT,
    // digits:P:S (DECIMAL columns of signatures given precision P and scale S), cells:TYPE:KIND
    // (the cells of TYPE columns replaced by cells of KIND: text, text=VALUE with VALUE
    // percent-encoded, bytes or integer),
    // redirect:CODE:WHERE (WHERE: server, localhost, self, short, tiny, schemeless, url=V).
    void SetMode(const std::string& mode) const;

    const std::string& Url() const { return m_url; }
    int Port() const;
    // One JSON object a line per request received ("mode" applied, "kind", "authorization"
    // with only its scheme, "headers" redacted).
    std::string RequestLogPath() const { return m_stateDirectory + "/requests.jsonl"; }
    std::vector<std::string> RequestLog() const;

private:
    std::string m_stateDirectory;
    std::string m_url;
};

} // namespace EndToEnd
} // namespace Varav
