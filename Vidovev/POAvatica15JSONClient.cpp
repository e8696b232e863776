/*
 * Speaks to an Avatica server by posting each JSON request as the HTTP body. ConnectInternal opens
 * the connection explicitly, marks it open and then synchronises it; Execute and CloseStatement
 * afterwards name it by m_connectionId. Execute sends a single kind of request for all statements
 * and decides from the query text whether the answer becomes a row count or a result set.
 * CloseStatement does nothing unless the connection is marked open.
 */
#include "Vidovev/POAvatica15JSONClient.h"

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Vidovev/POAvaticaJSONExecutionContext.h"
#include "Vidovev/POAvaticaJSONResultSet.h"
#include "Vidovev/POAvaticaJSONResultSetUtils.h"
#include "Vidovev/POAvaticaJSONRowCountResult.h"

#include <strings.h>

#include <cstring>

using Varav::Support::ErrorException;

namespace Varav
{
namespace Vidovev
{

namespace
{
const char* const VIDOVEV_NAMESPACE = "Varav::Vidovev";
const char* const CLASS_NAME = "POAvatica15JSONClient";
} // namespace

POAvatica15JSONClient::POAvatica15JSONClient(VidovevSettings& in_settings, Support::ILogger& in_log)
    : POAvaticaJSONClient(in_settings, in_log)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, CLASS_NAME);
    }
    // This flag lives in the client while m_isCalcite13 lives in the settings, so both have to be
    // set for the two to agree. They are written after the base constructor and override its
    // values.
    m_isCalcite15 = true;
    m_settings.m_isCalcite13 = false;
    m_settings.m_sendBareParameterValues = false;
}

POAvatica15JSONClient::~POAvatica15JSONClient()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "~POAvatica15JSONClient");
    }
    // Called from this destructor because virtual calls made later, from the base destructor,
    // would not reach this class's SendRequest.
    CloseConnectionQuietly();
}

// Sends in_length bytes as the body. Unlike the header transport of POAvatica13JSONClient, it
// neither stops at a NUL nor restricts the characters, so in_length must be the exact size of the
// text.
void POAvatica15JSONClient::SendRequest(const char* in_request, uint32_t in_length, std::string& out_response)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "SendRequest");
    }
    if (!m_restAction)
    {
        throw ErrorException(Support::DIAG_CONN_DOES_NOT_EXIST, 101,
                             Support::varav_wstring("POConnectionUnavailable"));
    }
    _DataToSend data = {in_request, in_length, 0};
    m_restAction->Post(JSON_CONTENT_TYPE, JSON_ACCEPT_CONTENT_TYPE, m_endpointPath, BASE_REQUEST_HEADERS,
                       out_response, data);
}

void POAvatica15JSONClient::SendTimedRequest(const char* in_request, uint32_t in_length,
                                             std::string& out_response, uint32_t in_timeoutSeconds,
                                             Support::DiagState in_timeoutState,
                                             const std::atomic<bool>* in_isCanceled)
{
    // With no REST action, SendRequest throws the connection error, which keeps that error in one
    // place. Past this check m_restAction can be used.
    if (!m_restAction)
    {
        SendRequest(in_request, in_length, out_response);
        return;
    }
    _DataToSend data = {in_request, in_length, 0};
    m_restAction->Post(JSON_CONTENT_TYPE, JSON_ACCEPT_CONTENT_TYPE, m_endpointPath, BASE_REQUEST_HEADERS,
                       out_response, data, in_timeoutSeconds, in_timeoutState, in_isCanceled);
}

// The order matters: open, check the answer, mark the connection open, then synchronise.
// Synchronising needs a connection the server already knows.
void POAvatica15JSONClient::ConnectInternal()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "ConnectInternal");
    }
    rapidjson::Document request;
    rapidjson::Document::AllocatorType& allocator = request.GetAllocator();
    request.SetObject();
    request.AddMember("request", "openConnection", allocator);
    // The id is referenced, not copied, so m_connectionId must stay unchanged until Exchange
    // returns.
    request.AddMember("connectionId", rapidjson::StringRef(m_connectionId.c_str(), m_connectionId.size()),
                      allocator);
    request.AddMember("info", rapidjson::Value(rapidjson::kObjectType), allocator);
    // Kept outside the try so the handler can describe a partial or error answer.
    std::string response;
    try
    {
        Exchange(request, nullptr, response);
    }
    catch (...)
    {
        if (m_log.GetLogLevel() > Support::LOG_INFO)
        {
            m_log.LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "ConnectInternal",
                           "Failed to connect. Response from server: \n%s",
                           DescribeResponse(response).c_str());
        }
        // Rethrows the original exception with its type intact; the handler only adds a log entry.
        throw;
    }
    rapidjson::Document answer;
    // Done before m_isConnected is set, so a throw from here leaves the flag as it was.
    CheckConnectAnswer(response, "openConnection", answer);
    // The connection is open on the server from here: Connect closes it if the rest of the
    // set-up fails.
    m_isConnected = true;
    ConnectionSync();
}

// Returns a newly allocated result that the caller takes over. There is no second attempt with
// bare values as in POAvatica13JSONClient: any failure of the exchange goes straight to the
// caller.
DSI::IResult* POAvatica15JSONClient::Execute(IExecutionContext& in_context, uint32_t in_setIndex,
                                             const std::vector<POParameterValue>& in_values)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "Execute");
    }
    POAvaticaJSONExecutionContext& context = static_cast<POAvaticaJSONExecutionContext&>(in_context);
    rapidjson::Document request;
    rapidjson::Document::AllocatorType& allocator = request.GetAllocator();
    request.SetObject();
    request.AddMember("request", "execute", allocator);
    // The handle identifies the statement by connection id and statement id together; its
    // signature is sent as an empty object.
    rapidjson::Value handle(rapidjson::kObjectType);
    handle.AddMember("connectionId", rapidjson::StringRef(m_connectionId.c_str(), m_connectionId.size()),
                     allocator);
    handle.AddMember("id", context.GetStatementId(), allocator);
    handle.AddMember("signature", rapidjson::Value(rapidjson::kObjectType), allocator);
    // AddMember moves the value and leaves handle null, so its members must all be added before
    // this point.
    request.AddMember("statementHandle", handle, allocator);
    // Stays an empty array for a statement without parameters, so the member is present in every
    // execute request.
    rapidjson::Value values(rapidjson::kArrayType);
    if (context.IsParameterized())
    {
        // Uses the request's allocator because the filled array is moved into that document.
        BuildParamValuesList(allocator, in_setIndex, in_values, context.GetParameterCacheReference(), values);
    }
    request.AddMember("parameterValues", values, allocator);
    // The row limit sent is the rows-per-block setting, whereas prepareAndExecute in
    // POAvatica13JSONClient sends -1. The cast makes it an unsigned 32-bit JSON number.
    request.AddMember("maxRowCount", static_cast<uint32_t>(m_settings.m_rowsFetchPerBlock), allocator);
    std::string response;
    Exchange(request, "POAvaticaExecuteError", response, context);
    // Decided only after the exchange has succeeded, so a failed execution creates no result
    // object.
    if (HasRowCount(context.GetQuery()))
    {
        return new POAvaticaJSONRowCountResult(response, ChangesRows(context.GetQuery()), m_log);
    }
    return new POAvaticaJSONResultSet(response, context, *this, m_settings, m_log);
}

// An ErrorException from the exchange or the check ends here, so callers cannot learn from this
// method that the server refused the close.
void POAvatica15JSONClient::CloseStatement(const IExecutionContext& in_context)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "CloseStatement");
    }
    if (!m_restAction || !m_isConnected)
    {
        // The connection is gone on the server, and its statements with it.
        return;
    }
    rapidjson::Document request;
    rapidjson::Document::AllocatorType& allocator = request.GetAllocator();
    request.SetObject();
    request.AddMember("request", "closeStatement", allocator);
    request.AddMember("connectionId", rapidjson::StringRef(m_connectionId.c_str(), m_connectionId.size()),
                      allocator);
    // The id is known only to the Avatica context type, hence the cast; in_context must be of that
    // type.
    request.AddMember("statementId",
                      static_cast<const POAvaticaJSONExecutionContext&>(in_context).GetStatementId(),
                      allocator);
    std::string response;
    try
    {
        Exchange(request, nullptr, response);
        rapidjson::Document answer;
        CheckResponseKind(response, "closeStatement", answer);
    }
    catch (const ErrorException&)
    {
        // Tested first so that the response is not turned into text when nothing would be logged.
        if (m_log.GetLogLevel() > Support::LOG_INFO)
        {
            m_log.LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "CloseStatement",
                           "Error closing statement.\n Server response: %s",
                           DescribeResponse(response).c_str());
        }
    }
}

} // namespace Vidovev
} // namespace Varav
