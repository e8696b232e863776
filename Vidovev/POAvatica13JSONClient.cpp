/*
 * Speaks to an Avatica server by putting the whole JSON request into an HTTP header named
 * "request" and sending an empty body. SendRequest and SendTimedRequest both end in Post, which
 * checks the text before handing it to the REST layer. Execute runs a statement through
 * ExecuteInternal, which picks between a prepareAndExecute request and a fetch that also returns
 * the first frame. The setting m_sendBareParameterValues is shared state: it starts false, and
 * Execute turns it on once the server has answered typed values with a ClassCastException.
 */
#include "Vidovev/POAvatica13JSONClient.h"

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Vidovev/POAvaticaJSONExecutionContext.h"
#include "Vidovev/POAvaticaJSONResultSet.h"
#include "Vidovev/POAvaticaJSONResultSetUtils.h"
#include "Vidovev/POAvaticaJSONRowCountResult.h"

#include <cstring>

using Varav::Support::ErrorException;
using Varav::Support::varav_wstring;

namespace Varav
{
namespace Vidovev
{

namespace
{
const char* const VIDOVEV_NAMESPACE = "Varav::Vidovev";
const char* const CLASS_NAME = "POAvatica13JSONClient";
// libcurl builds a request's header block in a buffer of at most 1 MiB and fails a larger one as
// if memory had run out: a request header is kept this far below it, leaving room for the other
// header lines (authentication included).
const size_t MOST_REQUEST_HEADER_BYTES = 1024 * 1024 - 16 * 1024;
} // namespace

POAvatica13JSONClient::POAvatica13JSONClient(VidovevSettings& in_settings, Support::ILogger& in_log)
    : POAvaticaJSONClient(in_settings, in_log)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, CLASS_NAME);
    }
    // The base constructor has already run, so these writes win over whatever it left in the
    // settings. POAvatica15JSONClient sets m_isCalcite13 to false in the same place.
    m_settings.m_isCalcite13 = true;
    m_settings.m_sendBareParameterValues = false;
}

POAvatica13JSONClient::~POAvatica13JSONClient()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "~POAvatica13JSONClient");
    }
    // Closing has to start here: once the base destructor runs, virtual calls no longer reach this
    // class's overrides.
    CloseConnectionQuietly();
}

// Passes a timeout of 0 and no cancel flag, but still goes through Post so that untimed requests
// get the same header checks.
void POAvatica13JSONClient::SendRequest(const char* in_request, uint32_t in_length, std::string& out_response)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "SendRequest");
    }
    Post(in_request, in_length, out_response, 0, Support::DIAG_TIMEOUT_EXPIRED, nullptr);
}

void POAvatica13JSONClient::SendTimedRequest(const char* in_request, uint32_t in_length,
                                             std::string& out_response, uint32_t in_timeoutSeconds,
                                             Support::DiagState in_timeoutState,
                                             const std::atomic<bool>* in_isCanceled)
{
    Post(in_request, in_length, out_response, in_timeoutSeconds, in_timeoutState, in_isCanceled);
}

// Checks come first and the network last, so a missing connection, a forbidden byte or an
// oversized text throws before anything is sent.
void POAvatica13JSONClient::Post(const char* in_request, uint32_t in_length, std::string& out_response,
                                 uint32_t in_timeoutSeconds, Support::DiagState in_timeoutState,
                                 const std::atomic<bool>* in_isCanceled)
{
    if (!m_restAction)
    {
        throw ErrorException(Support::DIAG_CONN_DOES_NOT_EXIST, 101,
                             varav_wstring("POConnectionUnavailable"));
    }
    // The text ends at the first NUL or at in_length, whichever comes first. With in_length 20 and
    // a NUL at index 12, length is 12, and only those 12 bytes are checked and sent.
    const size_t length = strnlen(in_request, in_length);
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(in_request[i]);
        if ((c < 0x20) || (c > 0x7E))
        {
            // Only text from Serialize goes here; anything else could end the header or be
            // read in another encoding by the server.
            throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("PORequestEncodingError"));
        }
    }
    // The limit is 1048576 - 16384 = 1032192 bytes. A text of exactly that length is sent and one
    // byte more is refused. The 9 bytes of "request: " are not counted in length; they come out of
    // the reserve.
    if (length > MOST_REQUEST_HEADER_BYTES)
    {
        throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("PORequestHeaderTooLongToSend"),
                             std::vector<varav_wstring>{varav_wstring(std::to_string(length)),
                                                        varav_wstring(std::to_string(MOST_REQUEST_HEADER_BYTES))});
    }
    // Works on a copy, because the request line belongs to this call alone and must not pile up in
    // the base list.
    std::vector<std::string> headers(BASE_REQUEST_HEADERS);
    headers.push_back("request: " + std::string(in_request, length));
    _DataToSend data = EMPTY_DATATOSEND;
    try
    {
        m_restAction->Post(JSON_CONTENT_TYPE, JSON_ACCEPT_CONTENT_TYPE, m_endpointPath, headers, out_response,
                           data, in_timeoutSeconds, in_timeoutState, in_isCanceled);
    }
    catch (const ErrorException&)
    {
        // 413 and 431 are the HTTP statuses for a request or its headers being too large. They
        // become an error that tells the user the length; any other failure is passed on
        // unchanged.
        const int32_t status = m_restAction->GetHttpStatus();
        if ((413 == status) || (431 == status))
        {
            throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("PORequestHeaderTooLong"),
                                 std::vector<varav_wstring>(1, varav_wstring(std::to_string(length))));
        }
        throw;
    }
}

// Sends no openConnection request, unlike POAvatica15JSONClient; the set-up rests on
// ConnectionSync alone.
void POAvatica13JSONClient::ConnectInternal()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "ConnectInternal");
    }
    ConnectionSync();
}

// Closing is best effort: an ErrorException is logged at most and not passed on, so a failed close
// does not disturb the caller. Other exception types still get out.
void POAvatica13JSONClient::CloseStatement(const IExecutionContext& in_context)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "CloseStatement");
    }
    if (!m_restAction || !m_isConnected)
    {
        return;
    }
    rapidjson::Document request;
    rapidjson::Document::AllocatorType& allocator = request.GetAllocator();
    request.SetObject();
    request.AddMember("request", "closeStatement", allocator);
    // StringRef stores a pointer and a length without copying, so m_connectionId must not change
    // until Exchange has returned.
    request.AddMember("connectionId", rapidjson::StringRef(m_connectionId.c_str(), m_connectionId.size()),
                      allocator);
    request.AddMember("statementId",
                      static_cast<const POAvaticaJSONExecutionContext&>(in_context).GetStatementId(),
                      allocator);
    // Declared outside the try so that the handler can log whatever arrived before the failure.
    std::string response;
    try
    {
        Exchange(request, nullptr, response);
        rapidjson::Document answer;
        CheckResponseKind(response, "closeStatement", answer);
    }
    catch (const ErrorException&)
    {
        if (m_log.GetLogLevel() > Support::LOG_INFO)
        {
            m_log.LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "CloseStatement",
                           "Error closing statement.\n Server response: %s",
                           DescribeResponse(response).c_str());
        }
    }
}

// Sends the SQL text itself rather than a statement id. ExecuteInternal uses it for row-count
// statements without parameters, since this request has no place for parameter values.
void POAvatica13JSONClient::PrepareAndExecute(const POAvaticaJSONExecutionContext& in_context,
                                              std::string& out_response)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "PrepareAndExecute");
    }
    rapidjson::Document request;
    rapidjson::Document::AllocatorType& allocator = request.GetAllocator();
    request.SetObject();
    request.AddMember("request", "prepareAndExecute", allocator);
    request.AddMember("connectionId", rapidjson::StringRef(m_connectionId.c_str(), m_connectionId.size()),
                      allocator);
    // The document only points at these characters, so the string has to outlive Exchange.
    const std::string& sql = in_context.GetQuery();
    request.AddMember("sql", rapidjson::StringRef(sql.c_str(), sql.size()), allocator);
    request.AddMember("maxRowCount", -1, allocator);
    Exchange(request, "POAvaticaExecuteError", out_response, in_context);
}

void POAvatica13JSONClient::ExecuteWithFetch(POAvaticaJSONExecutionContext& in_context, uint32_t in_setIndex,
                                             const std::vector<POParameterValue>& in_values,
                                             std::string& out_response)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "ExecuteWithFetch");
    }
    rapidjson::Document request;
    // The execution is the fetch of the result's first frame.
    BuildFetchRequest(in_context.GetStatementId(), 0, request);
    // The array is sent even without parameters, in which case it stays empty.
    rapidjson::Value values(rapidjson::kArrayType);
    if (in_context.IsParameterized())
    {
        // The values must come from the request's own allocator, because the array is moved into
        // that document below and has to live as long as it does.
        BuildParamValuesList(request.GetAllocator(), in_setIndex, in_values,
                             in_context.GetParameterCacheReference(), values);
    }
    request.AddMember("parameterValues", values, request.GetAllocator());
    Exchange(request, "POAvaticaExecuteError", out_response, in_context);
}

// Makes one attempt and returns a newly allocated result that the caller takes over. The answer
// goes to out_response rather than a local, so Execute can still read it after a throw.
DSI::IResult* POAvatica13JSONClient::ExecuteInternal(POAvaticaJSONExecutionContext& in_context,
                                                     uint32_t in_setIndex,
                                                     const std::vector<POParameterValue>& in_values,
                                                     std::string& out_response)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "ExecuteInternal");
    }
    // Three cases: a row-count statement with parameters uses the fetch, one without uses
    // prepareAndExecute, and everything else uses the fetch and yields a result set.
    if (HasRowCount(in_context.GetQuery()))
    {
        if (in_context.IsParameterized())
        {
            ExecuteWithFetch(in_context, in_setIndex, in_values, out_response);
        }
        else
        {
            PrepareAndExecute(in_context, out_response);
        }
        return new POAvaticaJSONRowCountResult(out_response, ChangesRows(in_context.GetQuery()), m_log);
    }
    ExecuteWithFetch(in_context, in_setIndex, in_values, out_response);
    return new POAvaticaJSONResultSet(out_response, in_context, *this, m_settings, m_log);
}

// Runs the statement at most twice: the second run happens only when the first failed over typed
// parameter values.
DSI::IResult* POAvatica13JSONClient::Execute(IExecutionContext& in_context, uint32_t in_setIndex,
                                             const std::vector<POParameterValue>& in_values)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "Execute");
    }
    // Relies on the caller passing a POAvaticaJSONExecutionContext; the static cast does not
    // verify it.
    POAvaticaJSONExecutionContext& context = static_cast<POAvaticaJSONExecutionContext&>(in_context);
    std::string response;
    try
    {
        return ExecuteInternal(context, in_setIndex, in_values, response);
    }
    catch (...)
    {
        // The server cannot read typed values: from now on this connection sends bare ones.
        if (!context.IsParameterized() || m_settings.m_sendBareParameterValues ||
            (std::string::npos == response.find("ClassCastException")))
        {
            // A retry needs all three: a statement with parameters, typed values still in use, and
            // ClassCastException in the response text. If bare values were already being sent,
            // another attempt would repeat the same request, so the error goes to the caller.
            throw;
        }
    }
    if (m_log.GetLogLevel() > Support::LOG_INFO)
    {
        m_log.LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "Execute",
                       "The server refused typed parameter values; sending bare values from now on.");
    }
    // Set before the second run and left on, so later executions skip the failing typed attempt.
    // The second run is outside the try, so its errors go straight to the caller.
    m_settings.m_sendBareParameterValues = true;
    // Drops the first attempt's error text so that it cannot mix with the new answer.
    response.clear();
    return ExecuteInternal(context, in_setIndex, in_values, response);
}

} // namespace Vidovev
} // namespace Varav
