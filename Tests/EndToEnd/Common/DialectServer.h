// A Vidovev-dialect test server of the test's own (server/avatica-server.sh start --dialect
// vidovev), for tests that need a mode or data set the shared peers (TestPeers) do not have.
// Stopped by Stop() or the destructor.
#pragma once

#include <string>
#include <vector>

namespace Varav
{
namespace EndToEnd
{

class DialectServer
{
public:
    struct Options
    {
        std::string serialization = "PROTOBUF"; // or "JSON"
        std::string data = "typed";             // or "scott"
        std::string dialect = "vidovev";        // or "stock"
        std::string tlsKeystore;                // PKCS#12 keystore from TestCertificates
        std::string tlsPassword = "changeit";
        std::string basicAuthFile;   // lines "user: password, users"
        std::string spnegoPrincipal; // e.g. TestKdc's KRB5_SERVICE_PRINCIPAL
        std::string keytab;
        std::string krb5Config;
        int startTimeoutSeconds = 300; // a cold Maven cache makes the first start slow
    };

    DialectServer() = default;
    ~DialectServer();
    DialectServer(const DialectServer&) = delete;
    DialectServer& operator=(const DialectServer&) = delete;

    // Starts the server with its state in stateDirectory; returns its URL
    // ("http://127.0.0.1:PORT/" or "https://..."). Throws std::runtime_error with the script's
    // output when it does not start in time.
    std::string Start(const std::string& stateDirectory, const Options& options);
    void Stop();

    const std::string& Url() const { return m_url; }
    int Port() const;
    // One JSON object a line per request received (kind, connectionId, statementId, sql,
    // fetchSize, parameters, headers with credentials redacted).
    std::string RequestLogPath() const { return m_stateDirectory + "/requests.jsonl"; }
    std::vector<std::string> RequestLog() const;

private:
    std::string m_stateDirectory;
    std::string m_url;
};

} // namespace EndToEnd
} // namespace Varav
