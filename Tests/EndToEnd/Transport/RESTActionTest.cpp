// The HTTP transport against the Vidovev-dialect test peers (plain, TLS with four kinds of
// certificate, Basic, SPNEGO against a KDC) and fault proxies of the test's own: one table of
// cases per peer kind, each case a settings record, a server or proxy mode and the outcome.

#include "Common/FaultProxy.h"
#include "Common/TemporaryDirectory.h"
#include "Common/TestPeers.h"
#include "VidovevAvaticaCommon.pb.h"
#include "VidovevAvaticaRequests.pb.h"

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

using Varav::EndToEnd::FaultProxy;
using Varav::EndToEnd::TemporaryDirectory;
using Varav::EndToEnd::TestPeers;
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
    // The level is only handed back by GetLogLevel. None of the Log methods below filters by it,
    // so what the text holds is decided by the caller, and a line missing from it was never
    // logged.
    explicit TextLogger(Varav::Support::LogLevel in_level) : m_level(in_level) {}
    std::string& GetLocale() override { return m_locale; }
    Varav::Support::LogLevel GetLogLevel() override { return m_level; }
    void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }
    void SetLogLevel(Varav::Support::LogLevel in_level) override { m_level = in_level; }
// A macro and not a function, because va_start has to run in the variadic method itself, with
// in_format as its last named parameter. It declares args in the method's own scope, so a body can
// use it only once, and Keep has consumed the list by the time va_end runs.
#define VARAV_KEEP                                                                                           \
    va_list args;                                                                                            \
    va_start(args, in_format);                                                                               \
    Keep(in_format, args);                                                                                   \
    va_end(args)
    void LogDebug(const char*, const char*, const char*, const char* in_format, ...) override
    {
        VARAV_KEEP;
    }
    void LogError(const char*, const char*, const char*, const ErrorException& in_error) override
    {
        // This overload has no format string and so bypasses Keep, which means it takes the lock
        // itself.
        std::lock_guard<std::mutex> guard(m_mutex);
        m_text += in_error.ToString().GetAsUTF8() + "\n";
    }
    void LogError(const char*, const char*, const char*, const char* in_format, ...) override
    {
        VARAV_KEEP;
    }
    void LogFatal(const char*, const char*, const char*, const char* in_format, ...) override
    {
        VARAV_KEEP;
    }
    void LogFunctionEntrance(const char*, const char*, const char* in_function) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_text += std::string(in_function) + " +++++ enter +++++\n";
    }
    void LogInfo(const char*, const char*, const char*, const char* in_format, ...) override
    {
        VARAV_KEEP;
    }
    void LogTrace(const char*, const char*, const char*, const char* in_format, ...) override
    {
        VARAV_KEEP;
    }
    void LogWarning(const char*, const char*, const char*, const char* in_format, ...) override
    {
        VARAV_KEEP;
        // The lock is taken only after VARAV_KEEP, since Keep locks the same mutex and releases it
        // on return. Taking it before the macro would make the thread wait for itself, as
        // std::mutex is not recursive.
        std::lock_guard<std::mutex> guard(m_mutex);
        ++m_warnings;
    }
#undef VARAV_KEEP
    // Returns a copy made under the lock, so a test can search it while another thread is still
    // logging.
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
        // vsnprintf cuts a longer line at 65535 characters, so a search for text beyond that point
        // in one line finds nothing. The formatting happens before the lock is taken, which leaves
        // only the append inside it.
        char buffer[65536];
        vsnprintf(buffer, sizeof(buffer), in_format, in_args);
        std::lock_guard<std::mutex> guard(m_mutex);
        m_text += std::string(buffer) + "\n";
    }
    Varav::Support::LogLevel m_level;
    std::string m_locale;
    std::mutex m_mutex;
    std::string m_text;
    // Counts LogWarning calls alone; errors and fatal lines go into the text without being
    // counted. Tests compare it with an exact number, so one more warning from the transport fails
    // them.
    int m_warnings = 0;
};

// "http://127.0.0.1:PORT/" -> "PORT".
std::string PortOf(const std::string& in_url)
{
    const size_t colon = in_url.rfind(':');
    const size_t end = in_url.find('/', colon);
    return in_url.substr(colon + 1, (std::string::npos == end) ? std::string::npos : end - colon - 1);
}

VidovevSettings SettingsFor(const std::string& in_url)
{
    VidovevSettings settings;
    settings.m_host = "127.0.0.1";
    settings.m_port = PortOf(in_url);
    settings.m_sslSettings.m_useSSL = (0 == in_url.compare(0, 8, "https://"));
    return settings;
}

enum class Serialization
{
    JSON,
    PROTOBUF
};

// One open-connection request, as the JSON or the protobuf client sends it. in_marker goes
// into a header of its own, so a test finds its requests in a log that other tests share.
struct Request
{
    // Each request gets a connection id of its own, so two exchanges never open the same
    // connection twice.
    Request(Serialization in_serialization, const std::string& in_marker)
    {
        const std::string id = POAvaticaClient::GenerateUUID();
        if (Serialization::JSON == in_serialization)
        {
            body = "{\"request\":\"openConnection\",\"connectionId\":\"" + id + "\"}";
            contentType = "application/json";
            accept = RESTAction::ALL;
        }
        else
        {
            Varav::Vidovev::Protobuf::OpenConnectionRequest open;
            open.set_connection_id(id);
            // The protobuf form has two layers: the inner message is serialized to bytes, and the
            // wrapper carries them beside the class name that says how to read them. That name
            // stands in the body as plain text, which is why the logging checks can look for
            // "OpenConnectionRequest" to tell whether a body was logged.
            Varav::Vidovev::Protobuf::WireMessage wire;
            wire.set_name("org.apache.calcite.avatica.proto.Requests$OpenConnectionRequest");
            wire.set_wrapped_message(open.SerializeAsString());
            body = wire.SerializeAsString();
            contentType = "application/x-www-form-urlencoded";
            accept = "text/html, image/gif, image/jpeg, *; q=.2, */*; q=.2";
        }
        // The shared base headers are copied first, so the marker is added to this request's list
        // and not to the constant.
        headers = POAvaticaClient::BASE_REQUEST_HEADERS;
        headers.push_back("X-Varav-Test: " + in_marker);
    }

    std::string body;
    std::string contentType;
    std::string accept;
    std::vector<std::string> headers;
};

// "ok", or the error's key, its first parameter and, for an authentication failure, "28000".
std::string Exchange(RESTAction& io_action, Serialization in_serialization = Serialization::JSON,
                     const std::string& in_marker = "none", std::string* out_response = nullptr)
{
    const Request request(in_serialization, in_marker);
    // The record points into request.body and does not own the bytes, so the request has to stay
    // alive and unchanged until Post returns.
    Varav::Vidovev::_DataToSend data = {request.body.data(), static_cast<uint32_t>(request.body.size()), 0};
    std::string response;
    try
    {
        io_action.Post(request.contentType, request.accept, "/", request.headers, response, data);
        // The caller's string is written only on success; after an error it keeps what it held
        // before.
        if (nullptr != out_response)
        {
            *out_response = response;
        }
        return "ok";
    }
    catch (const ErrorException& e)
    {
        // The outcome is built up part by part so that a table can compare it as one string. A
        // refused login with key POAuthError, first parameter 401 and the state for an invalid
        // authorization becomes "POAuthError 401 28000".
        std::string outcome = e.GetMessageKeyOrText().GetAsUTF8();
        if (!e.GetMessageParams().empty())
        {
            outcome += " " + e.GetMessageParams()[0].GetAsUTF8();
        }
        if (Varav::Support::DIAG_INVALID_AUTH_SPEC == e.GetStateKey())
        {
            outcome += " 28000";
        }
        // A connection that could not be established is marked as well, which gives the refused
        // certificates in the Tls test their "08001" ending. Other states add nothing, so a table
        // entry without a code does not check the state.
        if (Varav::Support::DIAG_UNABLE_TO_ESTABLISH_CONN == e.GetStateKey())
        {
            outcome += " 08001";
        }
        return outcome;
    }
}

// For tests that need only the outcome: the action lives for a single request, so no redirect
// target, cookie or connection carries over to the next call. The logger is declared before the
// action and therefore outlives it, as the action is given a bare pointer.
std::string Exchange(const VidovevSettings& in_settings, Serialization in_serialization,
                     const std::string& in_marker = "none")
{
    TextLogger log(Varav::Support::LOG_WARNING);
    RESTAction action(in_settings.GetHostAndPort(), in_settings, &log);
    return Exchange(action, in_serialization, in_marker);
}

// The log lines of the requests that carried the marker.
std::vector<std::string> Marked(const std::vector<std::string>& in_log, const std::string& in_marker)
{
    // A plain substring search, so the marker must be unlike anything else in the log. The default
    // marker "none" is not meant to be looked up.
    std::vector<std::string> lines;
    for (const std::string& line : in_log)
    {
        if (std::string::npos != line.find(in_marker))
        {
            lines.push_back(line);
        }
    }
    return lines;
}

// Two spellings are recognized: the capitalized header name with any value, and the lower-case
// name only when its value starts with Basic. An empty list gives false, so a caller that expects
// false must check separately that a request arrived.
bool AnyHasAuthorization(const std::vector<std::string>& in_lines)
{
    for (const std::string& line : in_lines)
    {
        if ((std::string::npos != line.find("\"Authorization\"")) ||
            (std::string::npos != line.find("\"authorization\": \"Basic")))
        {
            return true;
        }
    }
    return false;
}

// Asked for anew in each case, because the peers' logs also hold the requests of earlier cases and
// other tests.
std::string NewMarker()
{
    return POAvaticaClient::GenerateUUID();
}

// Sets the mode alone; the Tls test adds a certificate and key to the result to get a proxy that
// speaks TLS.
FaultProxy::Options Mode(const std::string& in_mode)
{
    FaultProxy::Options options;
    options.mode = in_mode;
    return options;
}

TEST(RESTActionTest, PlainExchangesStatusesAndRedirects)
{
    const std::string server = TestPeers::Url("DIALECT_JSON");
    // Declared before the proxies, so the directory that holds their state is destroyed after
    // them.
    TemporaryDirectory state("varav-transport");
    FaultProxy proxy;
    const std::string proxyUrl = proxy.Start(state.Path() + "/proxy", server, Mode("forward"));
    FaultProxy refused;
    const std::string refusedUrl = refused.Start(state.Path() + "/refused", server, Mode("refuse"));

    struct Case
    {
        const char* mode;
        const char* expected; // the outcome, or its start for libcurl's texts
        bool sticky;          // later requests go to the server itself
    };
    // 401 and 403 are reported as authentication failures, the other error statuses as plain HTTP
    // errors. A redirect to the server's own address is adopted as the new base URL with each of
    // the four codes, while one to localhost is followed for that request only. The redirects that
    // never reach an answer end at the redirect limit.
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
        proxy.SetMode(c.mode);
        TextLogger log(Varav::Support::LOG_TRACE);
        const VidovevSettings settings = SettingsFor(proxyUrl);
        RESTAction action(settings.GetHostAndPort(), settings, &log);
        std::string response;
        const std::string outcome = Exchange(action, Serialization::JSON, "none", &response);
        // find returning 0 means the outcome starts with the expected text. That lets the
        // schemeless case name only the key and leave the wording after it open.
        EXPECT_EQ(0u, outcome.find(c.expected)) << outcome;
        // The garbage case also ends in "ok" at this level, so its body is exempt from the check
        // for an openConnection answer.
        if (("ok" == outcome) && (std::string("garbage") != c.mode))
        {
            EXPECT_NE(std::string::npos, response.find("\"response\":\"openConnection\"")) << response;
        }
        // A base URL has no trailing slash. A sticky case expects the server's own port here, any
        // other case the proxy's, which is the configured endpoint.
        const std::string expectedBase =
            c.sticky ? "http://127.0.0.1:" + PortOf(server) : "http://" + settings.GetHostAndPort();
        EXPECT_EQ(expectedBase, action.GetBaseUrl());
        // The next request goes to the sticky target, or through the proxy again.
        proxy.SetMode("forward");
        // Counted after the case's own exchange, since that one and its redirects are in the log
        // too. From here a sticky action must leave the count alone, because it bypasses the
        // proxy, and any other must add exactly one.
        const size_t before = proxy.RequestLog().size();
        EXPECT_EQ("ok", Exchange(action));
        EXPECT_EQ(c.sticky ? before : before + 1, proxy.RequestLog().size());
    }

    // The headers of a plain POST, as they arrived.
    const std::vector<std::string> requests = proxy.RequestLog();
    // An assertion that stops the test, because back() on an empty vector is undefined. The last
    // entry is the follow-up request of the last case, which is not sticky and went through the
    // proxy in forward mode, so it is an ordinary POST.
    ASSERT_FALSE(requests.empty());
    for (const char* header : {"\"User-Agent\": \"Vidovev ODBC\"", "\"Connection\": \"keep-alive\"",
                               "\"Content-Type\": \"application/json\"", "\"Accept\": \"*/*\"",
                               "\"method\": \"POST\"", "\"path\": \"/\""})
    {
        EXPECT_NE(std::string::npos, requests.back().find(header)) << requests.back();
    }

    // A server that is down: libcurl's text.
    EXPECT_EQ("POAvaticaAPIErr Couldn't connect to server",
              Exchange(SettingsFor(refusedUrl), Serialization::JSON));

    // Without a port the request goes to the scheme's default port, not to a malformed URL.
    VidovevSettings noPort = SettingsFor(refusedUrl);
    noPort.m_port = "=";
    const std::string outcome = Exchange(noPort, Serialization::JSON);
    // Two loose checks in place of one exact text: the URL must have been accepted, and the
    // request must still have failed inside libcurl. How it fails depends on what the machine does
    // with the default port.
    EXPECT_NE("POAvaticaAPIErr URL using bad/illegal format or missing URL", outcome);
    EXPECT_EQ(0u, outcome.find("POAvaticaAPIErr")) << outcome; // nothing listens on port 80 here
    {
        TextLogger log(Varav::Support::LOG_WARNING);
        // The constructor takes its first argument as it is, so the bad port ends up in the URL
        // although the settings are the same as above.
        RESTAction malformed("127.0.0.1:=", noPort, &log);
        EXPECT_EQ("POAvaticaAPIErr URL using bad/illegal format or missing URL", Exchange(malformed));
    }
}

// A sticky redirect target that fails sends the next request back to the endpoint.
TEST(RESTActionTest, FailingRedirectTargetFallsBackToTheEndpoint)
{
    const std::string server = TestPeers::Url("DIALECT_JSON");
    TemporaryDirectory state("varav-transport");
    FaultProxy front;
    const std::string frontUrl = front.Start(state.Path() + "/front", server, Mode("forward"));
    FaultProxy target;
    const std::string targetUrl = target.Start(state.Path() + "/target", server, Mode("forward"));
    // Drops the trailing slash, because GetBaseUrl returns the origin without one.
    const std::string targetBase = targetUrl.substr(0, targetUrl.size() - 1);
    TextLogger log(Varav::Support::LOG_DEBUG);
    const VidovevSettings settings = SettingsFor(frontUrl);
    // One action serves all the cases, so each case starts with the base URL the previous one left
    // behind.
    RESTAction action(settings.GetHostAndPort(), settings, &log);
    const std::string frontBase = action.GetBaseUrl();

    struct Case
    {
        const char* what;
        const char* targetMode; // null: the target is stopped
        const char* expected;
    };
    // A 5xx answer or a dead target gives the retry error and the return to the endpoint; a 404
    // counts as a real answer and keeps the target. The stopped target has to come last, as
    // nothing starts it again.
    const Case kCases[] = {
        {"target answers 503", "status:503", "PORestServerRetry"},
        {"target answers 500", "status:500", "PORestServerRetry"},
        {"target answers 404", "status:404", "POHttpErr 404"},
        {"target is down", nullptr, "PORestServerRetry"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        // After the 404 case the action is still on the target, so this redirect is not even seen
        // and the request goes straight there. The check below holds either way, provided the
        // target forwards.
        front.SetMode("redirect:307:url=" + targetUrl);
        EXPECT_EQ("ok", Exchange(action));
        EXPECT_EQ(targetBase, action.GetBaseUrl());
        // The front has to forward again before the failure is provoked. If it kept redirecting,
        // the request after the fallback would be sent back to the target and the base URL would
        // change once more.
        front.SetMode("forward");
        if (nullptr == c.targetMode)
        {
            target.Stop();
        }
        else
        {
            target.SetMode(c.targetMode);
        }
        EXPECT_EQ(c.expected, Exchange(action));
        const bool fellBack = (0 == std::string(c.expected).find("PORestServerRetry"));
        EXPECT_EQ(fellBack ? frontBase : targetBase, action.GetBaseUrl());
        if (nullptr != c.targetMode)
        {
            // Needed by the next case, whose first exchange must succeed at the target whether it
            // arrives by redirect or directly.
            target.SetMode("forward");
        }
        // The failed exchange is not repeated by the transport: it throws the retry error and only
        // moves the base URL. It is the following request that proves the endpoint is in use
        // again.
        if (fellBack)
        {
            EXPECT_EQ("ok", Exchange(action));
            EXPECT_EQ(frontBase, action.GetBaseUrl());
        }
    }
    EXPECT_NE(std::string::npos, log.Text().find("Attempting to reconnect by contacting the load balancer"));
}

TEST(RESTActionTest, InterruptEndsASlowAnswer)
{
    TemporaryDirectory state("varav-transport");
    FaultProxy proxy;
    const std::string proxyUrl =
        proxy.Start(state.Path() + "/proxy", TestPeers::Url("DIALECT_JSON"), Mode("hang"));
    for (const char* mode : {"hang", "delay:30"})
    {
        SCOPED_TRACE(mode);
        proxy.SetMode(mode);
        TextLogger log(Varav::Support::LOG_WARNING);
        const VidovevSettings settings = SettingsFor(proxyUrl);
        RESTAction action(settings.GetHostAndPort(), settings, &log);
        const auto start = std::chrono::steady_clock::now();
        // The action is borrowed by reference, so the thread must be joined before the action goes
        // out of scope. The half second gives Post time to be waiting for the answer when the
        // interrupt comes.
        std::thread interrupter(
            [&action]
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                action.InterruptResponse();
            });
        const std::string outcome = Exchange(action);
        interrupter.join();
        EXPECT_EQ(0u, outcome.find("POOperationCanceled")) << outcome;
        // Ten seconds is generous for a slow machine yet far below the 30 seconds of the delayed
        // answer, so passing means that the interrupt ended the wait and not the server.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        // The handle stays usable.
        proxy.SetMode("forward");
        EXPECT_EQ("ok", Exchange(action));
    }
}

// Hostile answers: every answer is bounded while it arrives (an endless body, a declared
// length past the bound), and a time limit holds whatever the server sends (a body that
// trickles without end, headers and then silence), also when one limit spans several
// exchanges.
TEST(RESTActionTest, AnswersAreBoundedAndTimeLimitsHold)
{
    TemporaryDirectory state("varav-transport");
    FaultProxy proxy;
    const std::string proxyUrl =
        proxy.Start(state.Path() + "/proxy", TestPeers::Url("DIALECT_JSON"), Mode("forward"));
    using Clock = std::chrono::steady_clock;
    using Milliseconds = std::chrono::milliseconds;
    struct Case
    {
        const char* mode;
        uint32_t timeoutSeconds;
        const char* expected;
        bool isLinkLost;
        Milliseconds least; // the outcome comes after this and before it plus 900 ms
    };
    // Whichever limit is reached first decides the outcome. The endless body with 5 seconds
    // allowed hits the 4 MB bound long before the time is up, so it is still reported as too
    // large; its slower variant and the stalled answer run into their 1 second first.
    const Case kCases[] = {
        {"forward", 0, "ok", false, Milliseconds(0)},
        {"endless", 0, "POAnswerTooLarge 4", true, Milliseconds(0)},
        {"huge", 0, "POAnswerTooLarge 4", true, Milliseconds(0)},
        {"headers", 0, "POAnswerTooLarge 4", true, Milliseconds(0)},
        {"endless", 5, "POAnswerTooLarge 4", true, Milliseconds(0)},
        {"endless:200000", 1, "POTimeoutExpired 1", false, Milliseconds(1000)},
        {"stall", 1, "POTimeoutExpired 1", false, Milliseconds(1000)},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mode);
        proxy.SetMode(c.mode);
        VidovevSettings settings = SettingsFor(proxyUrl);
        // The bound that the expected "POAnswerTooLarge 4" reports back as its parameter.
        settings.m_maxAnswerSizeMB = 4;
        TextLogger log(Varav::Support::LOG_WARNING);
        RESTAction action(settings.GetHostAndPort(), settings, &log);
        // Post is called directly here, as Exchange has no way to pass a time limit or the state a
        // time-out should carry, and it hides the exception's state.
        const Request request(Serialization::JSON, "none");
        Varav::Vidovev::_DataToSend data = {request.body.data(),
                                            static_cast<uint32_t>(request.body.size()), 0};
        std::string response;
        std::string outcome = "ok";
        const Clock::time_point start = Clock::now();
        try
        {
            action.Post(request.contentType, request.accept, "/", request.headers, response, data,
                        c.timeoutSeconds, Varav::Support::DIAG_TIMEOUT_EXPIRED);
        }
        catch (const ErrorException& e)
        {
            outcome = e.GetMessageKeyOrText().GetAsUTF8() + " " + e.GetMessageParams()[0].GetAsUTF8();
            // Too large: 08S01, the connection lost; a time-out keeps the application's state.
            EXPECT_EQ(c.isLinkLost ? Varav::Support::DIAG_COMM_LINK_FAILURE
                                   : Varav::Support::DIAG_TIMEOUT_EXPIRED,
                      e.GetStateKey());
            // Nothing of an answer too large is kept.
            if (c.isLinkLost)
            {
                // Capacity and not size, because a string that was merely cleared would be empty
                // and still hold on to megabytes. The 64 bytes leave room for the small buffer
                // inside the string object.
                EXPECT_LT(response.capacity(), 64u);
            }
        }
        const Milliseconds took = std::chrono::duration_cast<Milliseconds>(Clock::now() - start);
        EXPECT_EQ(c.expected, outcome);
        // Only an answer cut off for its size marks the link as lost. A time-out leaves the flag
        // false, just as a successful exchange does.
        EXPECT_EQ(c.isLinkLost, action.IsLinkLost());
        // libcurl's clock may end a limit a few milliseconds before this one.
        EXPECT_GE(took + Milliseconds(20), c.least);
        // A case with 1000 ms as its least must therefore end between about 980 and 1900 ms, and
        // one with 0 within 900 ms. That also holds the 5 second case to the size bound.
        EXPECT_LT(took, c.least + Milliseconds(900));
    }

    // One limit of 1.5 s over exchanges that take a second each: the second ends at the limit,
    // and the third is not sent at all.
    proxy.SetMode("delay:1");
    const VidovevSettings settings = SettingsFor(proxyUrl);
    TextLogger log(Varav::Support::LOG_WARNING);
    RESTAction action(settings.GetHostAndPort(), settings, &log);
    const Clock::time_point start = Clock::now();
    // The limit is a point in time and not a duration per request. The first exchange ends after
    // about 1 s, so the second has some 0.5 s left of the second it needs. The 7 is only the
    // number to report in the error, unrelated to the 1.5 s, which shows that it is passed
    // through.
    action.BeginTimeLimit(start + Milliseconds(1500), 7, Varav::Support::DIAG_TIMEOUT_EXPIRED);
    EXPECT_EQ("ok", Exchange(action));
    EXPECT_EQ("POTimeoutExpired 7", Exchange(action));
    const Milliseconds took = std::chrono::duration_cast<Milliseconds>(Clock::now() - start);
    EXPECT_GE(took + Milliseconds(20), Milliseconds(1500));
    EXPECT_LT(took, Milliseconds(2200));
    // Taken after the second exchange, which did reach the proxy. An unchanged count after the
    // third shows that an expired limit is noticed before anything is sent.
    const size_t sent = proxy.RequestLog().size();
    EXPECT_EQ("POTimeoutExpired 7", Exchange(action));
    EXPECT_EQ(sent, proxy.RequestLog().size());
    // Without this the expired limit would go on refusing requests, and the last exchange would
    // fail like the third.
    action.EndTimeLimit();
    proxy.SetMode("forward");
    EXPECT_EQ("ok", Exchange(action));
}

TEST(RESTActionTest, Tls)
{
    const std::string selfSignedCert = TestPeers::Get("SELFSIGNED_CERT");
    const std::string wrongNameCert = TestPeers::Get("WRONGNAME_CERT");
    const std::string expiredCert = TestPeers::Get("EXPIRED_CERT");
    const std::string caCert = TestPeers::Get("CA_CERT");
    const std::string selfSigned = TestPeers::Url("TLS_SELFSIGNED");
    const std::string caIssued = TestPeers::Url("TLS_CA_ISSUED");
    const std::string wrongName = TestPeers::Url("TLS_WRONGNAME");
    const std::string expired = TestPeers::Url("TLS_EXPIRED");

    struct Case
    {
        const char* what;
        std::string url;
        std::string trustedCerts;
        bool allowSelfSigned;
        bool allowHostNameMismatch;
        const char* expected;
    };
    // A refused certificate is 08001 (no answer came), saying whether trust or the host name
    // failed.
    const char* const selfSignedRefused = "POCertificateNotTrusted self-signed certificate 08001";
    const char* const untrusted =
        "POCertificateNotTrusted self-signed certificate in certificate chain 08001";
    const char* const hostRefused = "POCertificateHostMismatch 127.0.0.1 08001";
    const char* const expiredRefused = "POCertificateNotTrusted certificate has expired 08001";
    // Each refusal is isolated by settling the other question first. The wrong-name and expired
    // certificates are themselves in the trusted list, so only the name or the date can fail. The
    // pairs with self-signed allowed show how narrow that switch is: it accepts a self-signed
    // leaf, but no unknown CA, no wrong name and no expired date.
    const Case kCases[] = {
        {"certificate in TrustedCerts", selfSigned, selfSignedCert, false, false, "ok"},
        {"self-signed leaf refused", selfSigned, caCert, false, false, selfSignedRefused},
        {"self-signed leaf accepted on request", selfSigned, caCert, true, false, "ok"},
        {"CA-issued with the CA trusted", caIssued, caCert, false, false, "ok"},
        {"untrusted CA refused", caIssued, selfSignedCert, false, false, untrusted},
        {"untrusted CA refused even with self-signed allowed", caIssued, selfSignedCert, true, false,
         untrusted},
        {"host name mismatch refused", wrongName, wrongNameCert, false, false, hostRefused},
        {"host name mismatch refused with self-signed allowed", wrongName, caCert, true, false, hostRefused},
        {"host name mismatch allowed", wrongName, wrongNameCert, false, true, "ok"},
        {"expired refused", expired, expiredCert, false, false, expiredRefused},
        {"expired refused with self-signed allowed", expired, caCert, true, false, expiredRefused},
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
        EXPECT_EQ(c.expected, Exchange(action, Serialization::PROTOBUF));
        // Host-name checking off is never silent.
        EXPECT_EQ(c.allowHostNameMismatch ? 1 : 0, log.Warnings());
    }

    // An https endpoint is never redirected to plain HTTP.
    TemporaryDirectory state("varav-transport");
    FaultProxy tlsProxy;
    // The proxy answers over TLS and redirects to the JSON peer, which speaks plain HTTP, so
    // following the redirect would mean leaving TLS.
    FaultProxy::Options options = Mode("redirect:307:server");
    options.tlsCert = selfSignedCert;
    options.tlsKey = TestPeers::Get("SELFSIGNED_KEY");
    const std::string tlsProxyUrl =
        tlsProxy.Start(state.Path() + "/tls-proxy", TestPeers::Url("DIALECT_JSON"), options);
    VidovevSettings settings = SettingsFor(tlsProxyUrl);
    // With the proxy's certificate trusted the handshake succeeds, and the error below can only
    // come after the redirect was received.
    settings.m_sslSettings.m_trustedCerts = selfSignedCert;
    const std::string marker = NewMarker();
    const std::string outcome = Exchange(settings, Serialization::JSON, marker);
    EXPECT_EQ(0u, outcome.find("POAvaticaAPIErr")) << outcome;
    // One request at the proxy and none at the target: the redirect was refused without a retry
    // and without contacting the plain server.
    EXPECT_EQ(1u, Marked(tlsProxy.RequestLog(), marker).size());
    EXPECT_TRUE(Marked(TestPeers::RequestLog("DIALECT_JSON"), marker).empty());
}

TEST(RESTActionTest, BasicAuthenticationAndWhereCredentialsGo)
{
    const std::string server = TestPeers::Url("BASIC");
    const std::string user = TestPeers::Get("BASIC_USER");
    const std::string password = TestPeers::Get("BASIC_PASSWORD");
    TemporaryDirectory state("varav-transport");
    FaultProxy proxy;
    const std::string proxyUrl = proxy.Start(state.Path() + "/proxy", server, Mode("forward"));

    struct Case
    {
        const char* what;
        bool rightPassword;
        const char* mode;
        const char* expected;
        bool credentialsAtServer; // the server's log shows an Authorization header
    };
    // The redirect cases end in 401 because the BASIC peer receives a request without credentials,
    // even though the password in the settings is right.
    const Case kCases[] = {
        {"right password", true, "forward", "ok", true},
        {"wrong password", false, "forward", "POAuthError 401 28000", true},
        // The configured origin is the proxy: a redirect elsewhere carries no credentials.
        {"redirect to another port", true, "redirect:307:server", "POAuthError 401 28000", false},
        {"redirect to another host name", true, "redirect:307:localhost", "POAuthError 401 28000", false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        proxy.SetMode(c.mode);
        VidovevSettings settings = SettingsFor(proxyUrl);
        settings.m_authMech = Varav::Vidovev::PO_AUTH_UID_PWD;
        settings.m_uidPwdSettings.m_userName = user;
        settings.m_uidPwdSettings.m_password = c.rightPassword ? password : "wrong";
        TextLogger log(Varav::Support::LOG_WARNING);
        RESTAction action(settings.GetHostAndPort(), settings, &log);
        const std::string marker = NewMarker();
        EXPECT_EQ(c.expected, Exchange(action, Serialization::PROTOBUF, marker));
        const std::vector<std::string> atServer = Marked(TestPeers::RequestLog("BASIC"), marker);
        // Guards the next check: with no lines at all AnyHasAuthorization returns false, and the
        // redirect cases would pass without a request having reached the server.
        EXPECT_FALSE(atServer.empty());
        EXPECT_EQ(c.credentialsAtServer, AnyHasAuthorization(atServer));
        // The proxy is the configured origin and gets the credentials in all four cases. So where
        // the server saw none, they were dropped at the redirect and not left out from the start.
        EXPECT_TRUE(AnyHasAuthorization(Marked(proxy.RequestLog(), marker)));
        // Basic without TLS is never silent.
        EXPECT_EQ(1, log.Warnings());
    }

    // The transport's debug log at Debug with body logging on: no password, no base64 of the
    // credentials.
    proxy.SetMode("forward");
    VidovevSettings settings = SettingsFor(proxyUrl);
    settings.m_authMech = Varav::Vidovev::PO_AUTH_UID_PWD;
    settings.m_uidPwdSettings.m_userName = user;
    settings.m_uidPwdSettings.m_password = password;
    settings.m_curlDebugLogging = true;
    std::string credentials;
    {
        static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        const std::string plain = user + ":" + password;
        // Encodes whole groups of three bytes and leaves out a remainder of one or two, so there
        // is no padding and the result is a true prefix of what the header carries. For "a:b" the
        // 24 bits split into 24, 19, 41 and 34, which gives "YTpi".
        for (size_t i = 0; i + 2 < plain.size(); i += 3)
        {
            // The casts keep a character above 127 from being sign-extended, which would set the
            // higher bits of n and spoil the groups next to it.
            const uint32_t n = (static_cast<uint8_t>(plain[i]) << 16) |
                               (static_cast<uint8_t>(plain[i + 1]) << 8) | static_cast<uint8_t>(plain[i + 2]);
            for (int shift = 18; shift >= 0; shift -= 6)
            {
                credentials += alphabet[(n >> shift) & 63];
            }
        }
    }
    TextLogger log(Varav::Support::LOG_DEBUG);
    {
        // The inner scope destroys the action before the log is read, so lines written while it
        // closes are searched as well.
        RESTAction action(settings.GetHostAndPort(), settings, &log);
        EXPECT_EQ("ok", Exchange(action, Serialization::PROTOBUF));
    }
    const std::string text = log.Text();
    // These three must be present for the absences below to mean anything: they show that headers
    // and bodies were logged and that the authorization line was rewritten, not skipped.
    EXPECT_NE(std::string::npos, text.find("CURLINFO_HEADER_OUT"));
    EXPECT_NE(std::string::npos, text.find("OpenConnectionRequest")); // bodies, as asked
    EXPECT_NE(std::string::npos, text.find("Authorization: <redacted>"));
    EXPECT_EQ(std::string::npos, text.find(password));
    // Eight characters need at least six bytes of user, colon and password. With fewer the prefix
    // would be shorter, and an empty one would be found in every text.
    ASSERT_LE(8u, credentials.size());
    EXPECT_EQ(std::string::npos, text.find(credentials.substr(0, 8)));
    EXPECT_EQ(std::string::npos, text.find("Basic " + credentials.substr(0, 4)));

    // Without "CurlDebugLogging" the Debug level logs headers, never bodies.
    settings.m_curlDebugLogging = false;
    // A logger of its own, since the first one already holds the bodies this part must not find.
    TextLogger quiet(Varav::Support::LOG_DEBUG);
    {
        RESTAction action(settings.GetHostAndPort(), settings, &quiet);
        EXPECT_EQ("ok", Exchange(action, Serialization::PROTOBUF));
    }
    EXPECT_NE(std::string::npos, quiet.Text().find("CURLINFO_HEADER_OUT"));
    EXPECT_EQ(std::string::npos, quiet.Text().find("OpenConnectionRequest"));
    EXPECT_EQ(std::string::npos, quiet.Text().find(password));
}

TEST(RESTActionTest, Spnego)
{
    // setenv changes the environment of the whole process and nothing here restores it, so tests
    // that run later in the same process see these Kerberos settings. They have to be in place
    // before an action negotiates.
    setenv("KRB5_CONFIG", TestPeers::Get("KRB5_CONFIG").c_str(), 1);
    VidovevSettings settings = SettingsFor(TestPeers::Url("SPNEGO"));
    settings.m_authMech = Varav::Vidovev::PO_AUTH_KERBEROS;

    setenv("KRB5CCNAME", TestPeers::Get("KRB5CCNAME").c_str(), 1);
    settings.m_curlDebugLogging = true;
    TextLogger log(Varav::Support::LOG_DEBUG);
    {
        RESTAction action(settings.GetHostAndPort(), settings, &log);
        // Two exchanges on one action: the first negotiates and receives the session cookie, and
        // the next can send it back, which is what puts the Cookie line looked for below into the
        // log.
        EXPECT_EQ("ok", Exchange(action, Serialization::PROTOBUF));
        EXPECT_EQ("ok", Exchange(action, Serialization::PROTOBUF));
    }
    // The negotiation tokens and the session cookie stay out of the log.
    const std::string text = log.Text();
    EXPECT_NE(std::string::npos, text.find("Authorization: <redacted>")) << text;
    EXPECT_NE(std::string::npos, text.find("Cookie: <redacted>")) << text;
    // Beginnings of the values as they would look unredacted, with the cookie in both its quoted
    // and its unquoted form. The two checks above make sure that the headers were logged at all.
    for (const char* secret : {"Negotiate YII", "Negotiate oY", "JSESSIONID=\"node", "JSESSIONID=node"})
    {
        EXPECT_EQ(std::string::npos, text.find(secret)) << secret << "\n" << text;
    }

    // Without a ticket in the cache.
    TemporaryDirectory empty("varav-transport");
    // The directory is new and nothing is written to it, so the cache name is well formed but
    // points to a file that does not exist.
    const std::string noTicket = "FILE:" + empty.Path() + "/no-ticket";
    setenv("KRB5CCNAME", noTicket.c_str(), 1);
    settings.m_curlDebugLogging = false;
    // Exchange builds a new action here, so neither the cookie nor the connection of the earlier
    // one can stand in for the ticket. The failure surfaces as the same error a wrong password
    // gives.
    EXPECT_EQ("POAuthError 401 28000", Exchange(settings, Serialization::PROTOBUF));
}

} // namespace
