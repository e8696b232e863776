// The HTTP transport against the Vidovev-dialect test server and the fault proxy: one table of
// cases per peer set (plain and faults, TLS, Basic, SPNEGO), each case a settings record, a
// server mode and the outcome expected.

#include "TransportPeers.h"

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Vidovev/Core/VidovevSettings.h"
#include "Vidovev/POAvaticaClient.h"
#include "Vidovev/RESTAction.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

using Varav::EndToEnd::TransportPeers;
using Varav::Support::ErrorException;
using Varav::Vidovev::POAvaticaClient;
using Varav::Vidovev::RESTAction;
using Varav::Vidovev::VidovevSettings;

namespace
{

// Keeps every line written to it (the transport's whole log), as a log file would.
class TextLogger : public Varav::Support::ILogger
{
public:
    explicit TextLogger(Varav::Support::LogLevel in_level) : m_level(in_level) {}
    std::string& GetLocale() override { return m_locale; }
    Varav::Support::LogLevel GetLogLevel() override { return m_level; }
    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }
    void SetLogLevel(Varav::Support::LogLevel in_level) override { m_level = in_level; }
#define VARAV_KEEP                                                                                 \
    va_list args;                                                                                  \
    va_start(args, in_format);                                                                     \
    Keep(in_format, args);                                                                         \
    va_end(args)
    void LogDebug(const char*, const char*, const char*, const char* in_format, ...) override { VARAV_KEEP; }
    void LogError(const char*, const char*, const char*, const ErrorException& in_error) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_text += in_error.ToString().GetAsUTF8() + "\n";
    }
    void LogError(const char*, const char*, const char*, const char* in_format, ...) override { VARAV_KEEP; }
    void LogFatal(const char*, const char*, const char*, const char* in_format, ...) override { VARAV_KEEP; }
    void LogFunctionEntrance(const char*, const char*, const char* in_function) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_text += std::string(in_function) + " +++++ enter +++++\n";
    }
    void LogInfo(const char*, const char*, const char*, const char* in_format, ...) override { VARAV_KEEP; }
    void LogTrace(const char*, const char*, const char*, const char* in_format, ...) override { VARAV_KEEP; }
    void LogWarning(const char*, const char*, const char*, const char* in_format, ...) override
    {
        VARAV_KEEP;
        std::lock_guard<std::mutex> guard(m_mutex);
        ++m_warnings;
    }
#undef VARAV_KEEP
    std::string Text()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_text;
    }
    int Warnings()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_warnings;
    }

private:
    void Keep(const char* in_format, va_list in_args)
    {
        char buffer[65536];
        vsnprintf(buffer, sizeof(buffer), in_format, in_args);
        std::lock_guard<std::mutex> guard(m_mutex);
        m_text += std::string(buffer) + "\n";
    }
    Varav::Support::LogLevel m_level;
    std::string m_locale;
    std::mutex m_mutex;
    std::string m_text;
    int m_warnings = 0;
};

// The time limit of each test process: a hung exchange fails the test instead of the run.
struct Watchdog
{
    Watchdog()
    {
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::seconds(300));
            fprintf(stderr, "RESTActionTest: time limit of 300 seconds reached\n");
            _exit(124);
        }).detach();
    }
} s_watchdog;

const std::string OPEN_CONNECTION = "{\"request\":\"openConnection\",\"connectionId\":\"";

VidovevSettings SettingsFor(const std::string& in_url)
{
    VidovevSettings settings;
    settings.m_host = "127.0.0.1";
    settings.m_port = TransportPeers::PortOf(in_url);
    settings.m_sslSettings.m_useSSL = (0 == in_url.compare(0, 8, "https://"));
    return settings;
}

// "ok", or the error's key, its first parameter and, for an authentication failure, "28000".
std::string Exchange(RESTAction& io_action, std::string* out_response = nullptr)
{
    const std::string body = OPEN_CONNECTION + POAvaticaClient::GenerateUUID() + "\"}";
    Varav::Vidovev::_DataToSend data = {body.data(), static_cast<uint32_t>(body.size()), 0};
    std::string response;
    try
    {
        io_action.Post("application/json", RESTAction::ALL, "/", POAvaticaClient::BASE_REQUEST_HEADERS, response,
                       data);
        if (nullptr != out_response)
        {
            *out_response = response;
        }
        return "ok";
    }
    catch (const ErrorException& e)
    {
        std::string outcome = e.GetMessageKeyOrText().GetAsUTF8();
        if (!e.GetMessageParams().empty())
        {
            outcome += " " + e.GetMessageParams()[0].GetAsUTF8();
        }
        if (Varav::Support::DIAG_INVALID_AUTH_SPEC == e.GetStateKey())
        {
            outcome += " 28000";
        }
        return outcome;
    }
}

std::string Exchange(const VidovevSettings& in_settings)
{
    TextLogger log(Varav::Support::LOG_WARNING);
    RESTAction action(in_settings.GetHostAndPort(), in_settings, &log);
    return Exchange(action);
}

// Whether the last request the log recorded carried an Authorization header.
bool LastRequestHadAuthorization(const std::vector<std::string>& in_log)
{
    return !in_log.empty() && (std::string::npos != in_log.back().find("\"Authorization\""));
}

TEST(RESTActionTest, PlainExchangesStatusesAndRedirects)
{
    TransportPeers peers("plain");
    const std::string server = peers.StartServer("server", "");
    const std::string proxy = peers.StartProxy("proxy", server, "forward");
    const std::string refused = peers.StartProxy("refused", server, "refuse");

    struct Case
    {
        const char* mode;
        const char* expected;      // the outcome, or its start for libcurl's texts
        bool sticky;               // later requests go to the server itself
    };
    const Case kCases[] = {
        {"forward", "ok", false},
        {"garbage", "ok", false},
        {"delay:1", "ok", false},
        {"status:404", "POHttpErr 404", false},
        {"status:500", "POHttpErr 500", false},
        {"status:502", "POHttpErr 502", false},
        {"status:503", "POHttpErr 503", false},
        {"status:401", "POAuthError 401 28000", false},
        {"status:403", "POAuthError 403 28000", false},
        {"redirect:301:server", "ok", true},
        {"redirect:302:server", "ok", true},
        {"redirect:307:server", "ok", true},
        {"redirect:308:server", "ok", true},
        {"redirect:307:localhost", "ok", false},
        {"redirect:302:self", "POAvaticaAPIErr Number of redirects hit maximum amount", false},
        {"redirect:307:short", "POAvaticaAPIErr Number of redirects hit maximum amount", false},
        {"redirect:307:tiny", "POAvaticaAPIErr Number of redirects hit maximum amount", false},
        {"redirect:307:schemeless", "POAvaticaAPIErr", false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mode);
        peers.SetProxyMode("proxy", c.mode);
        TextLogger log(Varav::Support::LOG_TRACE);
        const VidovevSettings settings = SettingsFor(proxy);
        RESTAction action(settings.GetHostAndPort(), settings, &log);
        std::string response;
        const std::string outcome = Exchange(action, &response);
        EXPECT_EQ(0u, outcome.find(c.expected)) << outcome;
        if ("ok" == outcome)
        {
            EXPECT_NE(std::string::npos, response.find("\"response\":\"openConnection\"") + (c.mode[0] == 'g'));
        }
        const std::string expectedBase = c.sticky ? "http://127.0.0.1:" + TransportPeers::PortOf(server)
                                                  : "http://" + settings.GetHostAndPort();
        EXPECT_EQ(expectedBase, action.GetBaseUrl());
        // The next request goes to the sticky target, or through the proxy again.
        peers.SetProxyMode("proxy", "forward");
        const size_t before = peers.RequestLog("proxy").size();
        EXPECT_EQ("ok", Exchange(action));
        EXPECT_EQ(c.sticky ? before : before + 1, peers.RequestLog("proxy").size());
    }

    // The headers of a plain POST, as they arrived.
    const std::vector<std::string> requests = peers.RequestLog("proxy");
    ASSERT_FALSE(requests.empty());
    for (const char* header : {"\"User-Agent\": \"Vidovev ODBC\"", "\"Connection\": \"keep-alive\"",
                               "\"Content-Type\": \"application/json\"", "\"Accept\": \"*/*\"",
                               "\"method\": \"POST\"", "\"path\": \"/\""})
    {
        EXPECT_NE(std::string::npos, requests.back().find(header)) << requests.back();
    }

    // A server that is down: libcurl's text.
    EXPECT_EQ("POAvaticaAPIErr Couldn't connect to server", Exchange(SettingsFor(refused)));

    // Without a port the request goes to the scheme's default port, not to a malformed URL.
    VidovevSettings noPort = SettingsFor(refused);
    noPort.m_port = "=";
    EXPECT_NE("POAvaticaAPIErr URL using bad/illegal format or missing URL", Exchange(noPort));
    EXPECT_EQ(0u, Exchange(noPort).find("POAvaticaAPIErr")); // nothing listens on port 80 here
    {
        TextLogger log(Varav::Support::LOG_WARNING);
        RESTAction malformed("127.0.0.1:=", noPort, &log);
        EXPECT_EQ("POAvaticaAPIErr URL using bad/illegal format or missing URL", Exchange(malformed));
    }
}

// A sticky redirect target that fails sends the next request back to the endpoint.
TEST(RESTActionTest, FailingRedirectTargetFallsBackToTheEndpoint)
{
    TransportPeers peers("fallback");
    const std::string server = peers.StartServer("server", "");
    const std::string front = peers.StartProxy("front", server, "forward");
    const std::string target = peers.StartProxy("target", server, "forward");
    const std::string targetBase = target.substr(0, target.size() - 1);
    TextLogger log(Varav::Support::LOG_DEBUG);
    const VidovevSettings settings = SettingsFor(front);
    RESTAction action(settings.GetHostAndPort(), settings, &log);
    const std::string frontBase = action.GetBaseUrl();

    struct Case
    {
        const char* what;
        const char* targetMode; // null: the target is stopped
        const char* expected;
    };
    const Case kCases[] = {
        {"target answers 503", "status:503", "PORestServerRetry"},
        {"target answers 500", "status:500", "PORestServerRetry"},
        {"target answers 404", "status:404", "POHttpErr 404"},
        {"target is down", nullptr, "PORestServerRetry"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        peers.SetProxyMode("front", "redirect:307:url=" + target);
        EXPECT_EQ("ok", Exchange(action));
        EXPECT_EQ(targetBase, action.GetBaseUrl());
        peers.SetProxyMode("front", "forward");
        if (nullptr == c.targetMode)
        {
            peers.StopProxy("target");
        }
        else
        {
            peers.SetProxyMode("target", c.targetMode);
        }
        EXPECT_EQ(c.expected, Exchange(action));
        const bool fellBack = (0 == std::string(c.expected).find("PORestServerRetry"));
        EXPECT_EQ(fellBack ? frontBase : targetBase, action.GetBaseUrl());
        if (!fellBack)
        {
            // An answer that is no server failure keeps the target.
            peers.SetProxyMode("target", "forward");
            continue;
        }
        EXPECT_EQ("ok", Exchange(action));
        if (nullptr != c.targetMode)
        {
            peers.SetProxyMode("target", "forward");
        }
    }
    EXPECT_NE(std::string::npos, log.Text().find("Attempting to reconnect by contacting the load balancer"));
}

TEST(RESTActionTest, InterruptEndsASlowAnswer)
{
    TransportPeers peers("interrupt");
    const std::string server = peers.StartServer("server", "");
    const std::string proxy = peers.StartProxy("proxy", server, "hang");
    for (const char* mode : {"hang", "delay:30"})
    {
        SCOPED_TRACE(mode);
        peers.SetProxyMode("proxy", mode);
        TextLogger log(Varav::Support::LOG_WARNING);
        const VidovevSettings settings = SettingsFor(proxy);
        RESTAction action(settings.GetHostAndPort(), settings, &log);
        const auto start = std::chrono::steady_clock::now();
        std::thread interrupter([&action] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            action.InterruptResponse();
        });
        const std::string outcome = Exchange(action);
        interrupter.join();
        EXPECT_EQ(0u, outcome.find("POAvaticaAPIErr")) << outcome;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        // The handle stays usable.
        peers.SetProxyMode("proxy", "forward");
        EXPECT_EQ("ok", Exchange(action));
    }
}

TEST(RESTActionTest, Tls)
{
    TransportPeers peers("tls");
    const std::string certs = peers.MakeCertificates();
    const std::string tlsOptions = " --tls-password changeit --tls ";
    const std::string selfSigned = peers.StartServer("selfsigned", tlsOptions + certs + "/selfsigned.p12");
    const std::string caIssued = peers.StartServer("ca-issued", tlsOptions + certs + "/ca-issued.p12");
    const std::string wrongName = peers.StartServer("wrongname", tlsOptions + certs + "/wrongname.p12");
    const std::string expired = peers.StartServer("expired", tlsOptions + certs + "/expired.p12");

    struct Case
    {
        const char* what;
        std::string url;
        std::string trustedCerts;
        bool allowSelfSigned;
        bool allowHostNameMismatch;
        const char* expected;
    };
    const char* const refused = "POAvaticaAPIErr";
    const Case kCases[] = {
        {"certificate in TrustedCerts", selfSigned, certs + "/selfsigned.pem", false, false, "ok"},
        {"self-signed leaf refused", selfSigned, certs + "/ca.pem", false, false, refused},
        {"self-signed leaf accepted on request", selfSigned, certs + "/ca.pem", true, false, "ok"},
        {"CA-issued with the CA trusted", caIssued, certs + "/ca.pem", false, false, "ok"},
        {"untrusted CA refused", caIssued, certs + "/selfsigned.pem", false, false, refused},
        {"untrusted CA refused even with self-signed allowed", caIssued, certs + "/selfsigned.pem", true, false,
         refused},
        {"host name mismatch refused", wrongName, certs + "/wrongname.pem", false, false, refused},
        {"host name mismatch refused with self-signed allowed", wrongName, certs + "/ca.pem", true, false, refused},
        {"host name mismatch allowed", wrongName, certs + "/wrongname.pem", false, true, "ok"},
        {"expired refused", expired, certs + "/expired.pem", false, false, refused},
        {"expired refused with self-signed allowed", expired, certs + "/ca.pem", true, false, refused},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        VidovevSettings settings = SettingsFor(c.url);
        settings.m_sslSettings.m_trustedCerts = c.trustedCerts;
        settings.m_sslSettings.m_allowSelfSignedServerCert = c.allowSelfSigned;
        settings.m_sslSettings.m_allowHostNameCNMismatch = c.allowHostNameMismatch;
        TextLogger log(Varav::Support::LOG_WARNING);
        RESTAction action(settings.GetHostAndPort(), settings, &log);
        const std::string outcome = Exchange(action);
        EXPECT_EQ(0u, outcome.find(c.expected)) << outcome;
        // Host-name checking off is never silent.
        EXPECT_EQ(c.allowHostNameMismatch ? 1 : 0, log.Warnings());
    }

    // An https endpoint is never redirected to plain HTTP.
    const std::string plain = peers.StartServer("plain", "");
    const std::string tlsProxy = peers.StartProxy("tls-proxy", plain, "redirect:307:server",
                                                  "--tls-cert " + certs + "/selfsigned.pem --tls-key " + certs +
                                                      "/selfsigned.key");
    VidovevSettings settings = SettingsFor(tlsProxy);
    settings.m_sslSettings.m_trustedCerts = certs + "/selfsigned.pem";
    const size_t before = peers.RequestLog("plain").size();
    const std::string outcome = Exchange(settings);
    EXPECT_EQ(0u, outcome.find("POAvaticaAPIErr")) << outcome;
    EXPECT_EQ(before, peers.RequestLog("plain").size());
}

TEST(RESTActionTest, BasicAuthenticationAndWhereCredentialsGo)
{
    TransportPeers peers("basic");
    const std::string userFile = peers.Directory() + "/users.properties";
    {
        FILE* file = fopen(userFile.c_str(), "w");
        ASSERT_NE(nullptr, file);
        fputs("alice: Wonder-land-7, users\n", file);
        fclose(file);
    }
    const std::string server = peers.StartServer("server", "--basic-auth " + userFile);
    const std::string proxy = peers.StartProxy("proxy", server, "forward");

    struct Case
    {
        const char* what;
        const char* password;
        const char* mode;
        const char* expected;
        bool credentialsAtServer; // the server's log shows an Authorization header
    };
    const Case kCases[] = {
        {"right password", "Wonder-land-7", "forward", "ok", true},
        {"wrong password", "wrong", "forward", "POAuthError 401 28000", true},
        // The configured origin is the proxy: a redirect elsewhere carries no credentials.
        {"redirect to another port", "Wonder-land-7", "redirect:307:server", "POAuthError 401 28000", false},
        {"redirect to another host name", "Wonder-land-7", "redirect:307:localhost", "POAuthError 401 28000", false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        peers.SetProxyMode("proxy", c.mode);
        VidovevSettings settings = SettingsFor(proxy);
        settings.m_authMech = Varav::Vidovev::PO_AUTH_UID_PWD;
        settings.m_uidPwdSettings.m_userName = "alice";
        settings.m_uidPwdSettings.m_password = c.password;
        TextLogger log(Varav::Support::LOG_WARNING);
        RESTAction action(settings.GetHostAndPort(), settings, &log);
        EXPECT_EQ(c.expected, Exchange(action));
        EXPECT_EQ(c.credentialsAtServer, LastRequestHadAuthorization(peers.RequestLog("server")));
        EXPECT_TRUE(LastRequestHadAuthorization(peers.RequestLog("proxy")));
        // Basic without TLS is never silent.
        EXPECT_EQ(1, log.Warnings());
    }

    // The transport's debug log at Debug with body logging on: no password, no base64 of the
    // credentials, no cookie value.
    peers.SetProxyMode("proxy", "forward");
    VidovevSettings settings = SettingsFor(proxy);
    settings.m_authMech = Varav::Vidovev::PO_AUTH_UID_PWD;
    settings.m_uidPwdSettings.m_userName = "alice";
    settings.m_uidPwdSettings.m_password = "Wonder-land-7";
    settings.m_curlDebugLogging = true;
    TextLogger log(Varav::Support::LOG_DEBUG);
    {
        RESTAction action(settings.GetHostAndPort(), settings, &log);
        EXPECT_EQ("ok", Exchange(action));
    }
    const std::string text = log.Text();
    EXPECT_NE(std::string::npos, text.find("CURLINFO_HEADER_OUT"));
    EXPECT_NE(std::string::npos, text.find("openConnection")); // bodies, as asked
    EXPECT_NE(std::string::npos, text.find("Authorization: <redacted>"));
    EXPECT_EQ(std::string::npos, text.find("Wonder-land-7"));
    EXPECT_EQ(std::string::npos, text.find("YWxpY2U6V29uZGVyLWxhbmQtNw")); // base64 of alice:Wonder-land-7
    EXPECT_EQ(std::string::npos, text.find("Basic YWxp"));

    // Without "CurlDebugLogging" the Debug level logs headers, never bodies.
    settings.m_curlDebugLogging = false;
    TextLogger quiet(Varav::Support::LOG_DEBUG);
    {
        RESTAction action(settings.GetHostAndPort(), settings, &quiet);
        EXPECT_EQ("ok", Exchange(action));
    }
    EXPECT_NE(std::string::npos, quiet.Text().find("CURLINFO_HEADER_OUT"));
    EXPECT_EQ(std::string::npos, quiet.Text().find("openConnection"));
    EXPECT_EQ(std::string::npos, quiet.Text().find("Wonder-land-7"));
}

TEST(RESTActionTest, Spnego)
{
    TransportPeers peers("spnego");
    const std::map<std::string, std::string> kdc = peers.StartKdc();
    ASSERT_TRUE(kdc.count("KRB5_CONFIG") && kdc.count("KRB5CCNAME") && kdc.count("KRB5_SERVICE_PRINCIPAL"));
    setenv("KRB5_CONFIG", kdc.at("KRB5_CONFIG").c_str(), 1);
    const std::string server =
        peers.StartServer("server", "--spnego " + kdc.at("KRB5_SERVICE_PRINCIPAL") + " --keytab " +
                                        kdc.at("KRB5_KEYTAB") + " --krb5-conf " + kdc.at("KRB5_CONFIG"));
    VidovevSettings settings = SettingsFor(server);
    settings.m_authMech = Varav::Vidovev::PO_AUTH_KERBEROS;

    setenv("KRB5CCNAME", kdc.at("KRB5CCNAME").c_str(), 1);
    settings.m_curlDebugLogging = true;
    TextLogger log(Varav::Support::LOG_DEBUG);
    {
        RESTAction action(settings.GetHostAndPort(), settings, &log);
        EXPECT_EQ("ok", Exchange(action));
        EXPECT_EQ("ok", Exchange(action));
    }
    // The negotiation token and any session cookie stay out of the log.
    const std::string text = log.Text();
    EXPECT_NE(std::string::npos, text.find("Authorization: <redacted>")) << text;
    EXPECT_NE(std::string::npos, text.find("Cookie: <redacted>")) << text;
    for (const char* secret : {"Negotiate YII", "Negotiate oY", "JSESSIONID=\"node", "JSESSIONID=node"})
    {
        EXPECT_EQ(std::string::npos, text.find(secret)) << secret << "\n" << text;
    }

    const std::string empty = "FILE:" + peers.Directory() + "/no-ticket";
    setenv("KRB5CCNAME", empty.c_str(), 1);
    EXPECT_EQ("POAuthError 401 28000", Exchange(settings));
}

} // namespace
