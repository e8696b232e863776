#include "Vidovev/RESTAction.h"

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/StepUtilities.h"

#include <curl/curl.h>
#include <unicode/uchar.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>

using Varav::Support::ErrorException;
using Varav::Support::varav_wstring;

namespace Varav
{
namespace Vidovev
{

const char* const RESTAction::ALL = "*/*";
const char* const RESTAction::PROTOBUF = "application/x-protobuf";
const char* const RESTAction::TEXT_PLAIN = "text/plain";

namespace
{

const char* const VIDOVEV_NAMESPACE = "Varav::Vidovev";
const char* const CLASS_NAME = "RESTAction";
const int PO_COMPONENT_ID = 101;
const char s_headerContentType[] = "Content-Type: ";
const char s_headerAccept[] = "Accept: ";
const char USER_AGENT[] = "Vidovev";

const char* const HM_CURL_DEBUG_INFO_TYPENAME[] = {
    "CURLINFO_TEXT",     "CURLINFO_HEADER_IN",   "CURLINFO_HEADER_OUT",   "CURLINFO_DATA_IN",
    "CURLINFO_DATA_OUT", "CURLINFO_SSL_DATA_IN", "CURLINFO_SSL_DATA_OUT", "CURLINFO_END"};

// Header values that carry credentials, authentication tokens or session state; never
// written to a log.
const char* const REDACTED_HEADERS[] = {"authorization", "proxy-authorization", "cookie",
                                        "set-cookie",    "www-authenticate",    "proxy-authenticate"};

std::once_flag s_curlGlobalInit;

// The most bytes of header lines an exchange takes, redirects included.
const uint64_t MAX_HEADER_BYTES = 256 * 1024;

[[noreturn]] void RaiseApiError(const std::string& in_text)
{
    throw ErrorException(Support::DIAG_GENERAL_ERROR, PO_COMPONENT_ID, varav_wstring("POAvaticaAPIErr"),
                         std::vector<varav_wstring>(1, varav_wstring(in_text)));
}

[[noreturn]] void RaiseCurlError(CURLcode in_code)
{
    RaiseApiError(curl_easy_strerror(in_code));
}

// Transfer failures after which the server cannot be reached over this connection: refused,
// unresolvable, reset, closed without an answer or in the middle of one, timed out.
const CURLcode LINK_FAILURES[] = {CURLE_COULDNT_RESOLVE_PROXY, CURLE_COULDNT_RESOLVE_HOST, CURLE_COULDNT_CONNECT,
                                  CURLE_SEND_ERROR,            CURLE_RECV_ERROR,           CURLE_GOT_NOTHING,
                                  CURLE_PARTIAL_FILE,          CURLE_OPERATION_TIMEDOUT};

bool IsLinkFailure(CURLcode in_code)
{
    return std::find(std::begin(LINK_FAILURES), std::end(LINK_FAILURES), in_code) != std::end(LINK_FAILURES);
}

void CheckOption(CURLcode in_code)
{
    if (CURLE_OK != in_code)
    {
        RaiseCurlError(in_code);
    }
}

std::string Lower(std::string in_text)
{
    std::transform(in_text.begin(), in_text.end(), in_text.begin(),
                   [](unsigned char c) { return static_cast<char>(tolower(c)); });
    return in_text;
}

// Splits "scheme://authority[/...]" into the lower-case scheme, the authority and the host
// (the authority without its port). False for a value without "://", with user information
// or without a host.
bool SplitUrl(const std::string& in_url, std::string& out_scheme, std::string& out_authority,
              std::string& out_host)
{
    const size_t separator = in_url.find("://");
    if ((std::string::npos == separator) || (0 == separator))
    {
        return false;
    }
    out_scheme = Lower(in_url.substr(0, separator));
    const size_t start = separator + 3;
    const size_t end = in_url.find_first_of("/?#", start);
    out_authority = in_url.substr(start, (std::string::npos == end) ? std::string::npos : end - start);
    if (out_authority.empty() || (std::string::npos != out_authority.find('@')))
    {
        return false;
    }
    if ('[' == out_authority[0])
    {
        const size_t close = out_authority.find(']');
        if (std::string::npos == close)
        {
            return false;
        }
        out_host = Lower(out_authority.substr(0, close + 1));
    }
    else
    {
        out_host = Lower(out_authority.substr(0, out_authority.find(':')));
    }
    return !out_host.empty();
}

bool IsRedirectStatus(long in_status)
{
    return (301 == in_status) || (302 == in_status) || (303 == in_status) || (307 == in_status) ||
           (308 == in_status);
}

// The length a "Content-Length:" header line (any letter case) declares: false for another
// line or a value that is no number; UINT64_MAX for a number too long to read.
bool ParseContentLength(const char* in_line, size_t in_size, uint64_t& out_length)
{
    static const char PREFIX[] = "content-length:";
    const size_t prefixLength = sizeof(PREFIX) - 1;
    if ((in_size <= prefixLength) || (Lower(std::string(in_line, prefixLength)) != PREFIX))
    {
        return false;
    }
    uint64_t length = 0;
    bool hasDigits = false;
    for (size_t i = prefixLength; i < in_size; ++i)
    {
        const char c = in_line[i];
        if ((c >= '0') && (c <= '9'))
        {
            hasDigits = true;
            length = (length > (UINT64_MAX - 9) / 10) ? UINT64_MAX
                                                       : length * 10 + static_cast<uint64_t>(c - '0');
        }
        else if ((' ' != c) && ('\t' != c) && ('\r' != c) && ('\n' != c))
        {
            return false;
        }
    }
    out_length = length;
    return hasDigits;
}

// libcurl header function. Never throws into libcurl.
size_t WriteHeaderToString(char* in_buffer, size_t in_size, size_t in_count, void* in_context)
{
    const size_t total = in_size * in_count;
    try
    {
        RESTAction::CurlContext* context = static_cast<RESTAction::CurlContext*>(in_context);
        // Header lines without end are as much an answer too large as a body without end.
        context->m_headerBytes += total;
        if (context->m_headerBytes > MAX_HEADER_BYTES)
        {
            context->m_isTooLarge = true;
            return 0;
        }
        // An answer that announces more than the bound is refused before its body is read;
        // one within it gets its room at once instead of growing into it.
        if ((total > 5) && (0 == strncmp(in_buffer, "HTTP/", 5)))
        {
            // Each answer of a redirect chain has its own length.
            context->m_declaredLength = 0;
            return total;
        }
        uint64_t length = 0;
        if (ParseContentLength(in_buffer, total, length))
        {
            if (length > context->m_answerLimit)
            {
                context->m_isTooLarge = true;
                return 0;
            }
            context->m_declaredLength = length;
            return total;
        }
        std::string value;
        if (!RESTAction::ParseLocationHeader(in_buffer, total, value))
        {
            return total;
        }
        context->m_location = value;
        long status = 0;
        curl_easy_getinfo(context->m_handle, CURLINFO_RESPONSE_CODE, &status);
        if (!IsRedirectStatus(status))
        {
            return total;
        }
        if (!RESTAction::GetStickyBaseUrl(context->m_baseUrl, value, context->m_pendingBaseUrl))
        {
            context->m_pendingBaseUrl.clear();
        }
        if ((nullptr != context->m_log) && (context->m_log->GetLogLevel() >= Support::LOG_DEBUG))
        {
            context->m_log->LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "WriteHeaderToString",
                                     "\n    Request being redirected to %s", value.c_str());
        }
    }
    catch (...)
    {
    }
    return total;
}

struct BodyContext
{
    std::string* m_response;
    const RESTAction::InterruptContext* m_interrupt;
    RESTAction::CurlContext* m_curl;
};

// Appends the answer's bytes up to the bound; past it the transfer stops. Never throws into
// libcurl.
size_t WriteResponseToString(char* in_buffer, size_t in_size, size_t in_count, void* in_context)
{
    BodyContext* context = static_cast<BodyContext*>(in_context);
    if (context->m_interrupt->IsSet())
    {
        return 0;
    }
    const size_t count = in_size * in_count;
    std::string& response = *context->m_response;
    const uint64_t limit = context->m_curl->m_answerLimit;
    if (static_cast<uint64_t>(response.size()) + count > limit)
    {
        context->m_curl->m_isTooLarge = true;
        return 0;
    }
    try
    {
        // The declared length at once; without one, doubling up to 1 MiB and then the bound
        // itself, of which only what arrives is ever touched: the answer's resident memory
        // stays within the bound plus the last small block, never the sum of every block it
        // grew through.
        const uint64_t needed = static_cast<uint64_t>(response.size()) + count;
        if (needed > response.capacity())
        {
            const uint64_t SMALL_ANSWER = 1024 * 1024;
            const uint64_t doubled = std::min<uint64_t>(
                std::max<uint64_t>(2 * static_cast<uint64_t>(response.capacity()), needed), limit);
            uint64_t wanted = context->m_curl->m_declaredLength;
            if (wanted < needed)
            {
                wanted = (doubled > SMALL_ANSWER) ? limit : doubled;
            }
            wanted = std::min<uint64_t>(std::min<uint64_t>(wanted, limit), response.max_size());
            try
            {
                response.reserve(static_cast<size_t>(wanted));
            }
            catch (const std::bad_alloc&)
            {
                // No room for all of it at once (a 32-bit process's address space): grow step
                // by step while there is.
                response.reserve(static_cast<size_t>(std::min<uint64_t>(doubled, response.max_size())));
            }
        }
        response.append(in_buffer, count);
    }
    catch (...)
    {
        // No memory for it: too large for this process.
        context->m_curl->m_isTooLarge = true;
        return 0;
    }
    return count;
}

// Ends a transfer that is waiting for an answer once the exchange is interrupted or its
// statement cancelled.
int InterruptProgress(void* in_interrupt, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const RESTAction::InterruptContext*>(in_interrupt)->IsSet() ? 1 : 0;
}

size_t ReadParameter(char* out_buffer, size_t in_size, size_t in_count, void* in_data)
{
    _DataToSend* data = static_cast<_DataToSend*>(in_data);
    if (data->m_readPosition >= data->m_length)
    {
        return 0;
    }
    const size_t count =
        std::min(static_cast<size_t>(data->m_length - data->m_readPosition), in_size * in_count);
    memcpy(out_buffer, data->m_data + data->m_readPosition, count);
    data->m_readPosition += static_cast<uint32_t>(count);
    return count;
}

int HMSeekCallBack(void* in_data, curl_off_t in_offset, int in_origin)
{
    _DataToSend* data = static_cast<_DataToSend*>(in_data);
    const curl_off_t position = in_offset + in_origin;
    if ((position < 0) || (position >= static_cast<curl_off_t>(data->m_length)))
    {
        return CURL_SEEKFUNC_FAIL;
    }
    data->m_readPosition = static_cast<uint32_t>(position);
    return CURL_SEEKFUNC_OK;
}

// Accepts a server certificate that is its own issuer (a self-signed leaf) and nothing more:
// a chain that ends in an untrusted root, an expired certificate or any other failure stays
// refused.
int SslAllowSelfSignedCertVerifyCallback(int in_preverified, X509_STORE_CTX* in_context)
{
    if ((X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT == X509_STORE_CTX_get_error(in_context)) &&
        (0 == X509_STORE_CTX_get_error_depth(in_context)))
    {
        X509_STORE_CTX_set_error(in_context, X509_V_OK);
        return 1;
    }
    return in_preverified;
}

CURLcode SslCtx_Callback(CURL*, void* in_sslContext, void* in_settings)
{
    const DriverSupport::DSSSLSettings* settings =
        static_cast<const DriverSupport::DSSSLSettings*>(in_settings);
    if (settings->m_allowSelfSignedServerCert)
    {
        SSL_CTX_set_verify(static_cast<SSL_CTX*>(in_sslContext), SSL_VERIFY_PEER,
                           SslAllowSelfSignedCertVerifyCallback);
    }
    return CURLE_OK;
}

// Writes header lines with the values of credential and cookie headers replaced.
std::string RedactHeaders(const char* in_data, size_t in_size)
{
    std::string text(in_data, in_size);
    std::string result;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        end = (std::string::npos == end) ? text.size() : end + 1;
        std::string line = text.substr(start, end - start);
        const size_t colon = line.find(':');
        if (std::string::npos != colon)
        {
            std::string name = Lower(line.substr(0, colon));
            name.erase(name.find_last_not_of(" \t") + 1);
            for (const char* redacted : REDACTED_HEADERS)
            {
                if (name == redacted)
                {
                    const bool hasCr = (std::string::npos != line.find('\r'));
                    const bool hasLf = ('\n' == line.back());
                    line =
                        line.substr(0, colon + 1) + " <redacted>" + (hasCr ? "\r" : "") + (hasLf ? "\n" : "");
                    break;
                }
            }
        }
        result += line;
        start = end;
    }
    return result;
}

// libcurl's own messages name cookie values ("Added cookie NAME="VALUE" for domain ...").
std::string RedactText(const char* in_data, size_t in_size)
{
    std::string text(in_data, in_size);
    if (std::string::npos == Lower(text).find("cookie"))
    {
        return text;
    }
    std::string result;
    size_t position = 0;
    bool redacted = false;
    while (true)
    {
        const size_t open = text.find("=\"", position);
        if (std::string::npos == open)
        {
            break;
        }
        const size_t close = text.find('"', open + 2);
        if (std::string::npos == close)
        {
            break;
        }
        result += text.substr(position, open + 2 - position) + "<redacted>";
        position = close;
        redacted = true;
    }
    result += text.substr(position);
    return redacted ? result : std::string("<cookie details redacted>\n");
}

int HMDebugCallback(CURL*, curl_infotype in_type, char* in_data, size_t in_size, void* in_context)
{
    try
    {
        const RESTAction::DebugContext* context = static_cast<const RESTAction::DebugContext*>(in_context);
        Support::ILogger* log = context->m_log;
        if ((nullptr == log) || (log->GetLogLevel() < Support::LOG_DEBUG))
        {
            return 0;
        }
        const unsigned kind = static_cast<unsigned>(in_type);
        log->LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "HMDebugCallback", "Infor type: %s",
                      (kind <= 7) ? HM_CURL_DEBUG_INFO_TYPENAME[kind] : "UNKNOWN");
        if ((nullptr == in_data) || (0 == in_size))
        {
            return 0;
        }
        std::string text;
        switch (in_type)
        {
        case CURLINFO_TEXT:
            text = RedactText(in_data, in_size);
            break;
        case CURLINFO_HEADER_IN:
        case CURLINFO_HEADER_OUT:
            text = RESTAction::RedactHeaderLines(in_data, in_size);
            break;
        case CURLINFO_DATA_IN:
        case CURLINFO_DATA_OUT:
            // Bodies hold query text and data: only when transport logging was asked for.
            if (!context->m_logBodies)
            {
                return 0;
            }
            text.assign(in_data, in_size);
            break;
        default:
            return 0; // TLS records are binary
        }
        log->LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "HMDebugCallback", "Info data: \n%s", text.c_str());
    }
    catch (...)
    {
    }
    return 0;
}

} // namespace

uint64_t RESTAction::GetAnswerLimit(const VidovevSettings& in_settings)
{
    const uint64_t MIB = 1024 * 1024;
    if (0 != in_settings.m_maxAnswerSizeMB)
    {
        return in_settings.m_maxAnswerSizeMB * MIB;
    }
    // Room for rows of 16 KiB on average in a full frame, the frame's own overhead and more.
    const uint64_t rows = static_cast<uint64_t>(std::max<int32_t>(in_settings.m_rowsFetchPerBlock, 1));
    return std::min<uint64_t>(std::max<uint64_t>(rows * 16 * 1024, 64 * MIB), 1024 * MIB);
}

std::string RESTAction::PrintableAnswer(const std::string& in_bytes, size_t in_limit)
{
    static const char DIGITS[] = "0123456789ABCDEF";
    const size_t end = std::min(in_bytes.size(), in_limit);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(in_bytes.data());
    std::string text;
    size_t i = 0;
    while (i < end)
    {
        const unsigned char lead = bytes[i];
        size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80)
        {
            length = ((lead < 0x20) || (0x7F == lead)) ? 0 : 1;
        }
        else if ((lead >= 0xC2) && (lead <= 0xDF))
        {
            length = 2;
            // U+0080 to U+009F are control characters too.
            low = (0xC2 == lead) ? 0xA0 : 0x80;
        }
        else if ((lead >= 0xE0) && (lead <= 0xEF))
        {
            length = 3;
            // No overlong forms, no surrogates.
            low = (0xE0 == lead) ? 0xA0 : 0x80;
            high = (0xED == lead) ? 0x9F : 0xBF;
        }
        else if ((lead >= 0xF0) && (lead <= 0xF4))
        {
            length = 4;
            low = (0xF0 == lead) ? 0x90 : 0x80;
            high = (0xF4 == lead) ? 0x8F : 0xBF;
        }
        bool isValid = (0 != length) && (i + length <= end);
        UChar32 code = (1 == length) ? lead : (lead & (0x7F >> length));
        for (size_t k = 1; isValid && (k < length); ++k)
        {
            const unsigned char next = bytes[i + k];
            isValid = (1 == k) ? ((next >= low) && (next <= high)) : ((next >= 0x80) && (next <= 0xBF));
            code = (code << 6) | (next & 0x3F);
        }
        // Format characters (bidirectional overrides and isolates, zero-width characters) and
        // the line and paragraph separators change how the text around them shows, as control
        // characters do: they are written byte by byte like them.
        const int8_t kind = isValid ? u_charType(code) : static_cast<int8_t>(U_CONTROL_CHAR);
        const bool isShown = isValid && (U_FORMAT_CHAR != kind) && (U_LINE_SEPARATOR != kind) &&
                             (U_PARAGRAPH_SEPARATOR != kind);
        const size_t escaped = isValid ? length : 1;
        if (isShown)
        {
            text.append(in_bytes, i, length);
            i += length;
        }
        for (size_t k = 0; !isShown && (k < escaped); ++k, ++i)
        {
            text += "\\x";
            text += DIGITS[bytes[i] >> 4];
            text += DIGITS[bytes[i] & 0x0F];
        }
    }
    if (in_bytes.size() > end)
    {
        text += "...";
    }
    return text;
}

std::string RESTAction::RedactHeaderLines(const char* in_data, size_t in_size)
{
    return RedactHeaders(in_data, in_size);
}

std::string RESTAction::RedactCurlText(const char* in_data, size_t in_size)
{
    return RedactText(in_data, in_size);
}

bool RESTAction::ParseLocationHeader(const char* in_line, size_t in_size, std::string& out_value)
{
    const std::string prefix = "location:";
    if ((nullptr == in_line) || (in_size <= prefix.size()) ||
        (Lower(std::string(in_line, prefix.size())) != prefix))
    {
        return false;
    }
    std::string value(in_line + prefix.size(), in_size - prefix.size());
    const size_t start = value.find_first_not_of(" \t");
    value.erase(0, (std::string::npos == start) ? value.size() : start);
    while (!value.empty() && (('\r' == value.back()) || ('\n' == value.back()) || (' ' == value.back()) ||
                              ('\t' == value.back())))
    {
        value.pop_back();
    }
    out_value.swap(value);
    return true;
}

bool RESTAction::GetStickyBaseUrl(const std::string& in_baseUrl, const std::string& in_location,
                                  std::string& out_stickyBaseUrl)
{
    // Keep talking to the target only when it is the same scheme and host as now; any other
    // target (another host, another scheme, a relative or malformed value) is followed for
    // one exchange only.
    std::string baseScheme, baseAuthority, baseHost, scheme, authority, host;
    if (!SplitUrl(in_baseUrl, baseScheme, baseAuthority, baseHost) ||
        !SplitUrl(in_location, scheme, authority, host) || (scheme != baseScheme) || (host != baseHost))
    {
        return false;
    }
    out_stickyBaseUrl = scheme + "://" + authority;
    return true;
}

RESTAction::RESTAction(const std::string& in_endpoint, const VidovevSettings& in_settings,
                       Support::ILogger* in_log)
    : m_endpoint(in_endpoint), m_log(in_log), m_settings(in_settings), m_httpStatus(0),
      m_isInterrupted(false), m_isLinkLost(false), m_timeoutSeconds(0), m_timeoutState(Support::DIAG_TIMEOUT_EXPIRED),
      m_isCompleted(false), m_isCookieEngineOn(false), m_hasTimeLimit(false), m_timeLimitSeconds(0),
      m_timeLimitState(Support::DIAG_TIMEOUT_EXPIRED)
{
    std::call_once(s_curlGlobalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_context.m_handle = curl_easy_init();
    if (nullptr == m_context.m_handle)
    {
        RaiseApiError("curl_easy_init failed");
    }
    m_context.m_log = in_log;
    m_context.m_answerLimit = GetAnswerLimit(in_settings);
    m_interrupt.m_isInterrupted = &m_isInterrupted;
    m_debug.m_log = in_log;
    m_debug.m_logBodies = in_settings.m_curlDebugLogging;
    if ((nullptr != m_log) && (m_log->GetLogLevel() > Support::LOG_DEBUG))
    {
        m_log->LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, CLASS_NAME);
    }
    m_initialBaseUrl = (m_settings.m_sslSettings.m_useSSL ? "https://" : "http://") + m_endpoint;
    if (!m_settings.m_httpPath.empty())
    {
        m_initialBaseUrl += "/" + m_settings.m_httpPath;
    }
    m_context.m_baseUrl = m_initialBaseUrl;

    const bool isBasic =
        (PO_AUTH_UID_PWD == m_settings.m_authMech) || (PO_AUTH_HOSTED_GATEWAY == m_settings.m_authMech);
    if (isBasic && !m_settings.m_sslSettings.m_useSSL)
    {
        m_warnings.push_back(
            "The user name and password are sent without TLS (SSL=0): anyone on the network path "
            "can read them.");
    }
    if (m_settings.m_sslSettings.m_useSSL && m_settings.m_sslSettings.m_allowHostNameCNMismatch)
    {
        m_warnings.push_back(
            "AllowHostNameCNMismatch=1: the server's certificate is not checked against its host "
            "name.");
    }
    for (const std::string& warning : m_warnings)
    {
        if ((nullptr != m_log) && (m_log->GetLogLevel() >= Support::LOG_WARNING))
        {
            m_log->LogWarning(VIDOVEV_NAMESPACE, CLASS_NAME, CLASS_NAME, "%s", warning.c_str());
        }
    }
    try
    {
        SetEndpoint(std::string());
    }
    catch (...)
    {
        curl_easy_cleanup(m_context.m_handle);
        throw;
    }
}

RESTAction::~RESTAction()
{
    curl_easy_cleanup(m_context.m_handle);
}

std::string RESTAction::GetBaseUrl() const
{
    Support::CriticalSectionGuard guard(const_cast<Support::CriticalSection&>(m_lock));
    return m_context.m_baseUrl;
}

void RESTAction::SetEndpoint(const std::string& in_path)
{
    if ((nullptr != m_log) && (m_log->GetLogLevel() > Support::LOG_DEBUG))
    {
        m_log->LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "SetEndpoint");
    }
    CURL* handle = m_context.m_handle;
    // libcurl's reset loses (and leaks) the pending list of cookie files: take the session
    // cookies out, switch the engine off, and put them back after the reset.
    struct curl_slist* cookies = nullptr;
    if (m_isCookieEngineOn)
    {
        curl_easy_getinfo(handle, CURLINFO_COOKIELIST, &cookies);
        curl_easy_setopt(handle, CURLOPT_COOKIEFILE, static_cast<char*>(nullptr));
        m_isCookieEngineOn = false;
    }
    curl_easy_reset(handle);
    if (PO_AUTH_KERBEROS == m_settings.m_authMech)
    {
        // Session cookies set after the negotiation are sent back.
        const CURLcode result = curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "");
        if (CURLE_OK != result)
        {
            curl_slist_free_all(cookies);
            RaiseCurlError(result);
        }
        m_isCookieEngineOn = true;
        for (struct curl_slist* cookie = cookies; nullptr != cookie; cookie = cookie->next)
        {
            curl_easy_setopt(handle, CURLOPT_COOKIELIST, cookie->data);
        }
    }
    curl_slist_free_all(cookies);
    const DriverSupport::DSSSLSettings& ssl = m_settings.m_sslSettings;
    if (ssl.m_useSSL)
    {
        CheckOption(curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, SslCtx_Callback));
        CheckOption(curl_easy_setopt(handle, CURLOPT_SSL_CTX_DATA, &m_settings.m_sslSettings));
        CheckOption(curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L));
        // Without a file of its own, libcurl's default (the system's certificate store).
        if (!ssl.m_trustedCerts.empty())
        {
            CheckOption(curl_easy_setopt(handle, CURLOPT_CAINFO, ssl.m_trustedCerts.c_str()));
        }
        CheckOption(
            curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, ssl.m_allowHostNameCNMismatch ? 0L : 2L));
        // An https endpoint is never redirected to plain HTTP.
        CheckOption(curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https"));
    }
    else
    {
        CheckOption(curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 0L));
        CheckOption(curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 0L));
        CheckOption(curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    }
    CheckOption(curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https"));
    static_assert(sizeof(m_errorText) >= CURL_ERROR_SIZE, "libcurl's error buffer");
    m_errorText[0] = '\0';
    CheckOption(curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, m_errorText));
    // Progress calls let an interrupt end a transfer that is still waiting for its answer.
    CheckOption(curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L));
    CheckOption(curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, InterruptProgress));
    CheckOption(curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &m_interrupt));
    CheckOption(curl_easy_setopt(handle, CURLOPT_USERAGENT, USER_AGENT));
    CheckOption(curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 50L));
    CheckOption(curl_easy_setopt(handle, CURLOPT_TCP_KEEPALIVE, 1L));
    CheckOption(curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L));
    CheckOption(curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L));
    // Every request is a POST with its body: a 301 or 302 must not turn it into a bodiless GET.
    CheckOption(curl_easy_setopt(handle, CURLOPT_POSTREDIR,
                                 static_cast<long>(CURL_REDIR_POST_301 | CURL_REDIR_POST_302)));
    // Credentials go to the configured origin only, never to a host a redirect names.
    CheckOption(curl_easy_setopt(handle, CURLOPT_UNRESTRICTED_AUTH, 0L));
    if (m_settings.m_curlDebugLogging || ((nullptr != m_log) && (m_log->GetLogLevel() >= Support::LOG_DEBUG)))
    {
        CheckOption(curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, HMDebugCallback));
        CheckOption(curl_easy_setopt(handle, CURLOPT_DEBUGDATA, &m_debug));
        CheckOption(curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L));
    }
    switch (m_settings.m_authMech)
    {
    case PO_AUTH_UID_PWD:
    case PO_AUTH_HOSTED_GATEWAY:
        CheckOption(
            curl_easy_setopt(handle, CURLOPT_USERNAME, m_settings.m_uidPwdSettings.m_userName.c_str()));
        CheckOption(
            curl_easy_setopt(handle, CURLOPT_PASSWORD, m_settings.m_uidPwdSettings.m_password.c_str()));
        CheckOption(curl_easy_setopt(handle, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC)));
        break;
    case PO_AUTH_KERBEROS:
        CheckOption(curl_easy_setopt(handle, CURLOPT_USERNAME, ""));
        CheckOption(curl_easy_setopt(handle, CURLOPT_PASSWORD, ""));
        CheckOption(curl_easy_setopt(handle, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_NEGOTIATE)));
        break;
    default:
        break;
    }
    m_context.m_location.clear();
    m_httpStatus = 0;
    m_isInterrupted = false;
    m_path = in_path;
}

void RESTAction::Post(const std::string& in_contentType, const std::string& in_accept,
                      const std::string& in_path, const std::vector<std::string>& in_headers,
                      std::string& out_response, _DataToSend& in_data)
{
    Post(in_contentType, in_accept, in_path, in_headers, out_response, in_data, 0, Support::DIAG_TIMEOUT_EXPIRED);
}

void RESTAction::Post(const std::string& in_contentType, const std::string& in_accept,
                      const std::string& in_path, const std::vector<std::string>& in_headers,
                      std::string& out_response, _DataToSend& in_data, uint32_t in_timeoutSeconds,
                      Support::DiagState in_timeoutState, const std::atomic<bool>* in_isCanceled)
{
    if ((nullptr != m_log) && (m_log->GetLogLevel() > Support::LOG_DEBUG))
    {
        m_log->LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "Post");
    }
    // A harness may hold the request here, before it waits for the exchange of another request
    // of the connection to end: a cancel of its statement that arrives now stops it all the same.
    Support::StepUtilities::SendStepMessage("RequestBegins");
    Support::CriticalSectionGuard guard(m_lock);
    SetEndpoint(in_path);
    out_response.clear();
    BodyContext body = {&out_response, &m_interrupt, &m_context};
    CheckOption(curl_easy_setopt(m_context.m_handle, CURLOPT_WRITEFUNCTION, WriteResponseToString));
    CheckOption(curl_easy_setopt(m_context.m_handle, CURLOPT_WRITEDATA, &body));
    m_timeoutSeconds = in_timeoutSeconds;
    m_timeoutState = in_timeoutState;
    m_interrupt.m_isCanceled = in_isCanceled;
    try
    {
        DoAction(REQUEST_POST, in_contentType, in_accept, in_headers, in_data, true);
        m_interrupt.m_isCanceled = nullptr;
    }
    catch (...)
    {
        m_interrupt.m_isCanceled = nullptr;
        if (m_context.m_isTooLarge)
        {
            // What came of an answer too large is of no use: its memory goes back at once.
            std::string().swap(out_response);
        }
        throw;
    }
}

void RESTAction::BeginTimeLimit(std::chrono::steady_clock::time_point in_end, uint32_t in_seconds,
                                Support::DiagState in_state)
{
    Support::CriticalSectionGuard guard(m_lock);
    m_hasTimeLimit = true;
    m_timeLimitEnd = in_end;
    m_timeLimitSeconds = in_seconds;
    m_timeLimitState = in_state;
}

void RESTAction::EndTimeLimit()
{
    Support::CriticalSectionGuard guard(m_lock);
    m_hasTimeLimit = false;
}

void RESTAction::ThrowTimeout(Support::DiagState in_state, uint32_t in_seconds)
{
    // The application's own limits (query and login time-outs) keep their states; the
    // transport's limit on a connected connection means the server is out of reach.
    Support::DiagState state = in_state;
    if (Support::DIAG_CONN_TIMEOUT_EXPIRED == state)
    {
        m_isLinkLost = true;
        state = Support::DIAG_COMM_LINK_FAILURE;
    }
    throw ErrorException(state, PO_COMPONENT_ID, varav_wstring("POTimeoutExpired"),
                         std::vector<varav_wstring>(1, varav_wstring(std::to_string(in_seconds))));
}

void RESTAction::InterruptResponse()
{
    if ((nullptr != m_log) && (m_log->GetLogLevel() > Support::LOG_DEBUG))
    {
        m_log->LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "InterruptResponse");
    }
    m_isInterrupted = true;
}

void RESTAction::DoAction(RequestType in_type, const std::string& in_contentType,
                          const std::string& in_accept, const std::vector<std::string>& in_headers,
                          _DataToSend& in_data, bool in_404IsError)
{
    CURL* handle = m_context.m_handle;
    m_isInterrupted = false;
    m_context.m_location.clear();
    m_context.m_pendingBaseUrl.clear();
    m_context.m_isTooLarge = false;
    m_context.m_declaredLength = 0;
    m_context.m_headerBytes = 0;
    m_errorText[0] = '\0';
    // A harness may hold the request here, before any of it is sent: a cancel of its statement
    // that has arrived by now keeps it from being sent.
    Support::StepUtilities::SendStepMessage("RequestSends");
    if (m_interrupt.IsSet())
    {
        throw ErrorException(Support::DIAG_OPERATION_CANCELED, PO_COMPONENT_ID,
                             varav_wstring("POOperationCanceled"));
    }
    // The exchange's own limit, or what is left of the limit over several exchanges when
    // that ends first.
    int64_t limitMs = static_cast<int64_t>(m_timeoutSeconds) * 1000;
    bool isOverallLimit = false;
    if (m_hasTimeLimit)
    {
        const int64_t left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 m_timeLimitEnd - std::chrono::steady_clock::now())
                                 .count();
        if (left <= 0)
        {
            ThrowTimeout(m_timeLimitState, m_timeLimitSeconds);
        }
        if ((0 == limitMs) || (left < limitMs))
        {
            limitMs = left;
            isOverallLimit = true;
        }
    }
    CheckOption(curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, WriteHeaderToString));
    CheckOption(curl_easy_setopt(handle, CURLOPT_HEADERDATA, &m_context));

    std::string url = m_context.m_baseUrl + m_path;
    const uint32_t remaining =
        (in_data.m_length > in_data.m_readPosition) ? in_data.m_length - in_data.m_readPosition : 0;
    if ((REQUEST_GET == in_type) && (0 != remaining))
    {
        url += "?" + std::string(in_data.m_data + in_data.m_readPosition, remaining);
    }
    CheckOption(curl_easy_setopt(handle, CURLOPT_URL, url.c_str()));
    switch (in_type)
    {
    case REQUEST_DELETE:
        CheckOption(curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "DELETE"));
        break;
    case REQUEST_GET:
        CheckOption(curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L));
        break;
    case REQUEST_POST:
        CheckOption(curl_easy_setopt(handle, CURLOPT_POST, 1L));
        CheckOption(curl_easy_setopt(handle, CURLOPT_POSTFIELDS, in_data.m_data + in_data.m_readPosition));
        CheckOption(curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(remaining)));
        break;
    case REQUEST_PUT:
        CheckOption(curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L));
        CheckOption(curl_easy_setopt(handle, CURLOPT_SEEKFUNCTION, HMSeekCallBack));
        CheckOption(curl_easy_setopt(handle, CURLOPT_SEEKDATA, &in_data));
        CheckOption(curl_easy_setopt(handle, CURLOPT_READFUNCTION, ReadParameter));
        CheckOption(curl_easy_setopt(handle, CURLOPT_READDATA, &in_data));
        CheckOption(curl_easy_setopt(handle, CURLOPT_INFILESIZE, static_cast<long>(remaining)));
        break;
    default:
        throw ErrorException(
            Support::DIAG_GENERAL_ERROR, PO_COMPONENT_ID, varav_wstring("POAPIUnknownRequestType"),
            std::vector<varav_wstring>(1, Support::NumberConverter::ConvertInt32ToWString(in_type)));
    }

    struct curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, (s_headerContentType + in_contentType).c_str());
    headers = curl_slist_append(headers, (s_headerAccept + in_accept).c_str());
    for (const std::string& header : in_headers)
    {
        headers = curl_slist_append(headers, header.c_str());
    }
    const CURLcode headerResult = curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    if (CURLE_OK != headerResult)
    {
        curl_slist_free_all(headers);
        RaiseCurlError(headerResult);
    }
    if ((nullptr != m_log) && (m_log->GetLogLevel() >= Support::LOG_TRACE))
    {
        m_log->LogTrace(VIDOVEV_NAMESPACE, CLASS_NAME, "DoAction", "Send REST request.");
    }
    const long timeoutMs = static_cast<long>(std::min<int64_t>(limitMs, LONG_MAX));
    CheckOption(curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeoutMs));
    // An answer that declares more than the bound is refused by its length alone.
    const uint64_t maxFileSize = std::min<uint64_t>(m_context.m_answerLimit, INT64_MAX);
    CheckOption(curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxFileSize)));
    const clock_t start = clock();
    const CURLcode result = curl_easy_perform(handle);
    // The list must outlive the transfer only; the next reset drops the option.
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, static_cast<struct curl_slist*>(nullptr));
    curl_slist_free_all(headers);
    if ((nullptr != m_log) && (m_log->GetLogLevel() >= Support::LOG_TRACE))
    {
        m_log->LogTrace(VIDOVEV_NAMESPACE, CLASS_NAME, "DoAction", "Received REST response in %f seconds.",
                        static_cast<double>(clock() - start) / CLOCKS_PER_SEC);
    }
    if (m_context.m_redirected && (CURLE_COULDNT_CONNECT == result))
    {
        FallBackToEndpoint(true);
    }
    if (m_context.m_isTooLarge || (CURLE_FILESIZE_EXCEEDED == result))
    {
        // Whatever follows on this connection cannot be told from the rest of that answer.
        m_context.m_isTooLarge = true;
        m_isLinkLost = true;
        throw ErrorException(
            Support::DIAG_COMM_LINK_FAILURE, PO_COMPONENT_ID, varav_wstring("POAnswerTooLarge"),
            std::vector<varav_wstring>(
                1, varav_wstring(std::to_string(m_context.m_answerLimit / (1024 * 1024)))));
    }
    if ((CURLE_OPERATION_TIMEDOUT == result) && (0 != limitMs))
    {
        if (isOverallLimit)
        {
            ThrowTimeout(m_timeLimitState, m_timeLimitSeconds);
        }
        ThrowTimeout(m_timeoutState, m_timeoutSeconds);
    }
    if ((CURLE_ABORTED_BY_CALLBACK == result) || ((CURLE_WRITE_ERROR == result) && m_interrupt.IsSet()))
    {
        throw ErrorException(Support::DIAG_OPERATION_CANCELED, PO_COMPONENT_ID, varav_wstring("POOperationCanceled"));
    }
    if (CURLE_PEER_FAILED_VERIFICATION == result)
    {
        // No answer came: the connection was never made. OpenSSL's check of the chain leaves
        // its reason; libcurl checks the host name itself once OpenSSL accepted the chain, and
        // then leaves the verify result at "unspecified" and names the host name in its text.
        long verifyResult = X509_V_OK;
        curl_easy_getinfo(handle, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
        const bool isHostName = (std::string::npos != std::string(m_errorText).find("host name")) ||
                                (X509_V_OK == verifyResult) || (X509_V_ERR_UNSPECIFIED == verifyResult) ||
                                (X509_V_ERR_HOSTNAME_MISMATCH == verifyResult);
        if (!isHostName)
        {
            const char* const reason = X509_verify_cert_error_string(verifyResult);
            throw ErrorException(Support::DIAG_UNABLE_TO_ESTABLISH_CONN, PO_COMPONENT_ID,
                                 varav_wstring("POCertificateNotTrusted"),
                                 std::vector<varav_wstring>(1, varav_wstring(reason)));
        }
        throw ErrorException(Support::DIAG_UNABLE_TO_ESTABLISH_CONN, PO_COMPONENT_ID,
                             varav_wstring("POCertificateHostMismatch"),
                             std::vector<varav_wstring>(1, varav_wstring(m_settings.m_host)));
    }
    if (IsLinkFailure(result))
    {
        m_isLinkLost = true;
        throw ErrorException(Support::DIAG_COMM_LINK_FAILURE, PO_COMPONENT_ID, varav_wstring("POAvaticaAPIErr"),
                             std::vector<varav_wstring>(1, varav_wstring(curl_easy_strerror(result))));
    }
    if (CURLE_OK != result)
    {
        RaiseCurlError(result);
    }
    long status = 0;
    const CURLcode statusResult = curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (CURLE_OK != statusResult)
    {
        RaiseCurlError(statusResult);
    }
    m_httpStatus = static_cast<int32_t>(status);
    if (m_context.m_redirected && (status >= 500) && (status <= 599))
    {
        FallBackToEndpoint(false);
    }
    if (((status >= 200) && (status <= 299)) || IsRedirectStatus(status) ||
        ((404 == status) && !in_404IsError))
    {
        m_isCompleted = true;
        if (!m_context.m_pendingBaseUrl.empty())
        {
            // A same-origin redirect target serves the later requests until it fails.
            m_context.m_baseUrl = m_context.m_pendingBaseUrl;
            m_context.m_redirected = true;
        }
        return;
    }
    const std::vector<varav_wstring> params(1, Support::NumberConverter::ConvertInt32ToWString(m_httpStatus));
    if ((401 == status) || (403 == status))
    {
        throw ErrorException(Support::DIAG_INVALID_AUTH_SPEC, PO_COMPONENT_ID, varav_wstring("POAuthError"),
                             params);
    }
    throw ErrorException(Support::DIAG_GENERAL_ERROR, PO_COMPONENT_ID, varav_wstring("POHttpErr"), params);
}

void RESTAction::FallBackToEndpoint(bool in_couldNotConnect)
{
    if ((nullptr != m_log) && (m_log->GetLogLevel() >= Support::LOG_DEBUG))
    {
        if (in_couldNotConnect)
        {
            m_log->LogDebug(
                VIDOVEV_NAMESPACE, CLASS_NAME, "DoAction",
                "\n    Failed to connected to REST gateway %s.             \n    Attempting to reconnect by "
                "contacting the load balancer %s again.",
                m_context.m_baseUrl.c_str(), m_endpoint.c_str());
        }
        else
        {
            m_log->LogDebug(
                VIDOVEV_NAMESPACE, CLASS_NAME, "DoAction",
                "\n    Request to REST gateway %s results in HTTP status code %d.            \n    "
                "Attempting to reconnect by contacting the load balancer %s again.",
                m_context.m_baseUrl.c_str(), static_cast<int>(m_httpStatus), m_endpoint.c_str());
        }
    }
    m_isCompleted = false;
    // Back to the endpoint as configured, with its scheme and path: never a plain-HTTP form.
    m_context.m_baseUrl = m_initialBaseUrl;
    m_context.m_redirected = false;
    throw ErrorException(Support::DIAG_GENERAL_ERROR, PO_COMPONENT_ID, varav_wstring("PORestServerRetry"));
}

} // namespace Vidovev
} // namespace Varav
