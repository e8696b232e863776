// One HTTP(S) exchange at a time over the connection's persistent libcurl handle: URL,
// headers, authentication, TLS checks, redirects and the mapping of failures to errors.
#ifndef VARAV_VIDOVEV_RESTACTION_H
#define VARAV_VIDOVEV_RESTACTION_H

#include "Support/DiagState.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Vidovev/Core/VidovevSettings.h"
#include "Vidovev/_DataToSend.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

typedef void CURL;

namespace Varav
{
namespace Support
{
class ILogger;
} // namespace Support

namespace Vidovev
{

class RESTAction
{
public:
    enum RequestType
    {
        REQUEST_DELETE = 0,
        REQUEST_GET = 1,
        REQUEST_POST = 2,
        REQUEST_PUT = 3
    };

    static const char* const ALL;
    static const char* const PROTOBUF;
    static const char* const TEXT_PLAIN;

    // in_endpoint is the host and, when given, ":" and the port. Logs a warning when the
    // settings send a password without TLS or turn the host-name check off.
    RESTAction(const std::string& in_endpoint, const VidovevSettings& in_settings, Support::ILogger* in_log);

    ~RESTAction();

    RESTAction(const RESTAction&) = delete;
    RESTAction& operator=(const RESTAction&) = delete;

    // One POST; returns when the server answered with an accepted status, throws otherwise.
    void Post(const std::string& in_contentType, const std::string& in_accept, const std::string& in_path,
              const std::vector<std::string>& in_headers, std::string& out_response, _DataToSend& in_data);

    // The same within a time limit (0: none): an exchange that takes longer fails with the
    // given state (HYT00 or HYT01); one ended by InterruptResponse fails with HY008.
    // Every answer is bounded (GetAnswerLimit, and 256 KiB of header lines): a longer one, or
    // one that declares a longer length, is cut off while it arrives and fails with 08S01,
    // the connection lost.
    // in_isCanceled is the cancel flag of the statement the request is made for (null for the
    // connection's own requests): once it is set, the request is not sent, or ends where it
    // is, and fails with HY008. It may be set from any thread, also while the request waits
    // for another one of the connection to end.
    void Post(const std::string& in_contentType, const std::string& in_accept, const std::string& in_path,
              const std::vector<std::string>& in_headers, std::string& out_response, _DataToSend& in_data,
              uint32_t in_timeoutSeconds, Support::DiagState in_timeoutState,
              const std::atomic<bool>* in_isCanceled = nullptr);

    // Ends the exchange in progress (from any thread) with HY008: the connection's own cancel,
    // which lasts as long as that exchange. A statement's cancel reaches its requests through
    // their cancel flag instead, and never another statement's exchange.
    void InterruptResponse();

    // Refuses the answer that came, whole (one the client will not decode, 08S01): what
    // follows on this connection cannot be trusted, so the link counts as lost (IsLinkLost).
    void LoseLink() { m_isLinkLost = true; }

    // One time limit over every exchange until EndTimeLimit (the login time-out over all the
    // requests of a connect): each exchange waits at most until in_end, and one that would
    // wait longer fails with in_state and in_seconds in its message. Nothing is sent once
    // in_end has passed.
    void BeginTimeLimit(std::chrono::steady_clock::time_point in_end, uint32_t in_seconds,
                        Support::DiagState in_state);
    void EndTimeLimit();

    // The most bytes an answer may have under these settings: "MaxAnswerSizeMB" when set,
    // else derived from the rows asked for per fetch (RowsFetchPerBlock times 16 KiB, at
    // least 64 MiB and at most 1 GiB).
    static uint64_t GetAnswerLimit(const VidovevSettings& in_settings);

    // Bytes of an answer as diagnostics show them, on one line: valid UTF-8 text kept, every
    // other byte and every byte of a control character (tab and line ends too, and the C1
    // controls) written as \xNN, cut after in_limit bytes of input with "...". Every text
    // that quotes a server's answer or a part of it goes through here; an answer that cannot
    // be used is quoted with the default, a short prefix.
    static std::string PrintableAnswer(const std::string& in_bytes, size_t in_limit = QUOTE_LIMIT);

    // The most bytes of an unusable answer a diagnostic quotes.
    static constexpr size_t QUOTE_LIMIT = 120;

    // The URL requests go to now: the endpoint's, or a same-origin redirect target's.
    std::string GetBaseUrl() const;

    int32_t GetHttpStatus() const { return m_httpStatus; }

    // Whether an exchange failed because the server could not be reached (08S01): refused,
    // reset, closed before the whole answer came, or past the connection's time limit. It
    // stays true: the connection is lost.
    bool IsLinkLost() const { return m_isLinkLost.load(); }

    // The security warnings of the settings, as logged at construction.
    const std::vector<std::string>& GetWarnings() const { return m_warnings; }

    // The value of a "Location:" header line (any letter case), trimmed; false for any other
    // line.
    static bool ParseLocationHeader(const char* in_line, size_t in_size, std::string& out_value);

    // The base URL later requests go to after a redirect from in_baseUrl to in_location:
    // "scheme://authority" of the target when it has the same scheme and host; false (follow
    // for this exchange only) for any other value.
    static bool GetStickyBaseUrl(const std::string& in_baseUrl, const std::string& in_location,
                                 std::string& out_stickyBaseUrl);

    // Header lines as the debug log shows them: the values of credential, authentication and
    // cookie headers replaced.
    static std::string RedactHeaderLines(const char* in_data, size_t in_size);

    // libcurl's own messages as the debug log shows them: cookie values replaced.
    static std::string RedactCurlText(const char* in_data, size_t in_size);

    // State handed to libcurl's callbacks.
    struct CurlContext
    {
        CURL* m_handle = nullptr;
        std::string m_baseUrl;
        std::string m_location;
        std::string m_pendingBaseUrl; // a same-origin redirect target, kept once the exchange succeeds
        Support::ILogger* m_log = nullptr;
        bool m_redirected = false;
        uint64_t m_answerLimit = 0;
        uint64_t m_declaredLength = 0; // the Content-Length of the answer arriving, 0 when none
        uint64_t m_headerBytes = 0;    // header bytes of the exchange so far
        bool m_isTooLarge = false; // the answer passed m_answerLimit, or declared a longer length
    };

    struct DebugContext
    {
        Support::ILogger* m_log = nullptr;
        bool m_logBodies = false;
    };

    // What ends the exchange in progress, as libcurl's callbacks read it: the connection's
    // interrupt and the cancel flag of the statement the exchange is for (null for the
    // connection's own).
    struct InterruptContext
    {
        const std::atomic<bool>* m_isInterrupted = nullptr;
        const std::atomic<bool>* m_isCanceled = nullptr;

        bool IsSet() const
        {
            return m_isInterrupted->load() || ((nullptr != m_isCanceled) && m_isCanceled->load());
        }
    };

private:
    void SetEndpoint(const std::string& in_path);

    void DoAction(RequestType in_type, const std::string& in_contentType, const std::string& in_accept,
                  const std::vector<std::string>& in_headers, _DataToSend& in_data, bool in_404IsError);

    // The redirect target failed: the next request goes to the endpoint again; this one fails
    // with "PORestServerRetry".
    [[noreturn]] void FallBackToEndpoint(bool in_couldNotConnect);

    // Fails the exchange for a time limit of in_seconds: with in_state, or 08S01 (the
    // connection lost) for the connection's own limit.
    [[noreturn]] void ThrowTimeout(Support::DiagState in_state, uint32_t in_seconds);

    std::string m_endpoint;
    std::string m_path;
    CurlContext m_context;
    DebugContext m_debug;
    Support::ILogger* m_log;
    VidovevSettings m_settings;
    std::string m_initialBaseUrl;
    Support::CriticalSection m_lock;
    int32_t m_httpStatus;
    std::atomic<bool> m_isInterrupted;
    // Points at m_isInterrupted, and at the cancel flag of the request while Post runs.
    InterruptContext m_interrupt;
    std::atomic<bool> m_isLinkLost;
    uint32_t m_timeoutSeconds;
    Support::DiagState m_timeoutState;
    bool m_isCompleted;
    bool m_isCookieEngineOn;
    std::vector<std::string> m_warnings;
    bool m_hasTimeLimit;
    std::chrono::steady_clock::time_point m_timeLimitEnd;
    uint32_t m_timeLimitSeconds;
    Support::DiagState m_timeLimitState;
    // libcurl's text of the last failure (CURL_ERROR_SIZE bytes).
    char m_errorText[256];
};

} // namespace Vidovev
} // namespace Varav

#endif
