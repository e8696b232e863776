/*
 * Speaks the Avatica protocol as JSON: requests are built as rapidjson values, sent through
 * Exchange, and the answers become result sets, filled buffers or exceptions. The Exchange
 * overloads narrow down: the one with a context prefers the query time-out, the next picks the
 * login or connection time-out, and the last serializes, sends, bounds the answer and throws the
 * server's own error. Connect has to come first, as it creates m_restAction and the connection id.
 * An answer is parsed into a document only after RefuseOversizedAnswer has let it pass.
 */
#include "Vidovev/POAvaticaJSONClient.h"
#include "Vidovev/POParameterValueReader.h"
#include "Vidovev/POAvaticaProtobufClient.h"

#include "DriverSupport/DSConversionUtils.h"
#include "DriverSupport/DSEncryptionUtils.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/SQLState.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Vidovev/Core/VidovevUtils.h"
#include "Vidovev/POAvaticaJSONExecutionContext.h"
#include "Vidovev/POAvaticaJSONResultSet.h"
#include "Vidovev/POAvaticaJSONResultSetUtils.h"
#include "Vidovev/_POAvaticaBuffer.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sql.h>
#include <sqlext.h>

#include <strings.h>

#include <cstring>
#include <memory>

using Varav::Support::ErrorException;
using Varav::Support::SqlData;
using Varav::Support::varav_wstring;

namespace Varav
{
namespace Vidovev
{

namespace
{

const char* const VIDOVEV_NAMESPACE = "Varav::Vidovev";
const char* const CLASS_NAME = "POAvaticaJSONClient";

// The longest wait for the answer to closing a connection when no connection time-out is set.
const uint32_t CLOSE_TIMEOUT_SECONDS = 30;
// The most bytes of the server's own error message a diagnostic shows.
const size_t MESSAGE_LIMIT = 4096;

typedef POAvaticaJSONResultSetUtils Utils;

// The lengths are compared first, so neither a mere prefix nor a text with an embedded NUL passes
// for in_text. A value that is no string is unequal rather than an error.
bool IsEqualCI(const rapidjson::Value& in_value, const char* in_text)
{
    return in_value.IsString() && (strlen(in_text) == in_value.GetStringLength()) &&
           (0 == strncasecmp(in_value.GetString(), in_text, in_value.GetStringLength()));
}

// A pattern, or JSON null for an empty one. The value refers to the text, which must outlive it.
rapidjson::Value TextOrNull(const std::string& in_text)
{
    return in_text.empty() ? rapidjson::Value() : rapidjson::Value(rapidjson::StringRef(in_text.c_str()));
}

// The noreturn mark matters to callers such as Prepare, whose catch block ends in this call
// without returning a value.
[[noreturn]] void Throw(Support::DiagState in_state, const char* in_key,
                        const std::vector<std::string>& in_params)
{
    std::vector<varav_wstring> params;
    for (const std::string& param : in_params)
    {
        params.push_back(varav_wstring(param));
    }
    throw ErrorException(in_state, 101, varav_wstring(in_key), params);
}

// Whether the error refuses a signature of more columns than a result can have, or of more
// parameters than a statement can have: it says so in its own words rather than as a part of a
// failed request's message.
bool IsTooManyColumnsOrParameters(const ErrorException& in_error)
{
    const varav_wstring& key = in_error.GetMessageKeyOrText(); // message key
    return (varav_wstring("POTooManyResultColumns") == key) || (varav_wstring("POTooManyParameters") == key);
}

// The text of an error for a message parameter: its parameters when it has any, else its key.
std::string DescribeError(const ErrorException& in_error)
{
    // Parameters are joined with a comma, so "a" and "b" give "a, b". The key is used when there
    // are no parameters or when they are all empty.
    std::string text;
    for (const varav_wstring& param : in_error.GetMessageParams())
    {
        text += (text.empty() ? "" : ", ") + param.GetAsUTF8();
    }
    return text.empty() ? in_error.GetMessageKeyOrText().GetAsUTF8() : text;
}

bool IsValidSqlState(const std::string& in_state)
{
    // "00000" is the state for success and cannot stand for an error. "42000" passes; "4200" is
    // too short and "42p01" has a lower-case letter, and for those ThrowIfErrorResponse falls back
    // to the general error.
    if ((5 != in_state.size()) || ("00000" == in_state))
    {
        return false;
    }
    for (char c : in_state)
    {
        if (!(((c >= '0') && (c <= '9')) || ((c >= 'A') && (c <= 'Z'))))
        {
            return false;
        }
    }
    return true;
}

// Parameters of the long and NUMERIC types travel as their ordinary counterparts.
int16_t ParameterTypeToSend(int16_t in_sqlType)
{
    // Has to run before RepresentationOf and BuildValue: BuildValue has no case for NUMERIC or the
    // long types and would refuse them as unknown.
    switch (in_sqlType)
    {
    case SQL_NUMERIC:
        return SQL_DECIMAL;
    case SQL_LONGVARCHAR:
        return SQL_VARCHAR;
    case SQL_WLONGVARCHAR:
        return SQL_WVARCHAR;
    case SQL_LONGVARBINARY:
        return SQL_VARBINARY;
    default:
        return in_sqlType;
    }
}

// The Avatica representation a parameter travels as. DECIMAL goes as its exact text, which the
// database converts, never through a double (a NUMBER value is read as a double by 1.3
// servers); FLOAT is ODBC's double precision and must not be narrowed to a Java float.
std::string RepresentationOf(int16_t in_sqlType, bool in_isUnsigned)
{
    switch (in_sqlType)
    {
    case SQL_DECIMAL:
        return "STRING";
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return "DOUBLE";
    default:
    {
        std::string representation;
        VidovevUtils::GetAvaticaRepresentationFromVidovevType(
            VidovevUtils::GetVidovevTypeFromSqlType(in_sqlType, in_isUnsigned), representation);
        return representation;
    }
    }
}

// The JSON value of one non-null parameter value; dates and times counted in the calendar the
// server reads them in.
void BuildValue(int16_t in_sqlType, SqlData& in_value, DriverSupport::DSConversionUtils::Calendar in_calendar,
                rapidjson::Document::AllocatorType& io_allocator, rapidjson::Value& out_value)
{
    // Expects a value that is not null; BuildParamValuesList leaves nulls out. The SQL type
    // decides how the buffer is read, so it has to match what the buffer really holds.
    const bool isUnsigned = in_value.GetMetadata()->IsUnsigned();
    switch (in_sqlType)
    {
    case SQL_CHAR:
    case SQL_VARCHAR:
        out_value.SetString(static_cast<const char*>(in_value.GetBuffer()), in_value.GetLength(),
                            io_allocator);
        break;
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    {
        // The server reads UTF-8 text.
        const std::string text = varav_wstring(in_value).GetAsUTF8();
        // The overload with an allocator copies the text. That is needed here, since the local
        // string is gone long before the request is serialized.
        out_value.SetString(text.data(), static_cast<rapidjson::SizeType>(text.size()), io_allocator);
        break;
    }
    case SQL_BIT:
        out_value.SetBool(0 != *static_cast<const uint8_t*>(in_value.GetBuffer()));
        break;
    case SQL_TINYINT:
        out_value.SetInt64(POParameterValueReader::ReadInteger(in_value, 1, isUnsigned));
        break;
    case SQL_SMALLINT:
        out_value.SetInt64(POParameterValueReader::ReadInteger(in_value, 2, isUnsigned));
        break;
    case SQL_INTEGER:
        // Even the largest unsigned 32-bit value, 4294967295, fits a signed 64-bit integer, so the
        // types up to this one need no branch of their own for unsigned values.
        out_value.SetInt64(POParameterValueReader::ReadInteger(in_value, 4, isUnsigned));
        break;
    case SQL_BIGINT:
        if (isUnsigned)
        {
            // Written as unsigned, because a value such as 18446744073709551615 would come out as
            // -1 through SetInt64.
            out_value.SetUint64(*static_cast<const uint64_t*>(in_value.GetBuffer()));
        }
        else
        {
            out_value.SetInt64(POParameterValueReader::ReadInteger(in_value, 8, false));
        }
        break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        out_value.SetDouble(*static_cast<const double*>(in_value.GetBuffer()));
        break;
    case SQL_DECIMAL:
    {
        // The exact decimal text: no digit goes through a double on the way.
        const std::string text =
            static_cast<Support::ZOVExactNumericType*>(in_value.GetBuffer())->ToString(true);
        out_value.SetString(text.data(), static_cast<rapidjson::SizeType>(text.size()), io_allocator);
        break;
    }
    case SQL_DATE:
    case SQL_TYPE_DATE:
    case SQL_TIME:
    case SQL_TYPE_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        out_value.SetInt64(POParameterValueReader::ReadDateTime(in_sqlType, in_value, in_calendar));
        break;
    case SQL_BINARY:
    case SQL_VARBINARY:
    {
        std::string text;
        // JSON has no type for raw bytes, so they travel as Base64 text.
        DriverSupport::DSEncryptionUtils::Base64Encode(static_cast<const uint8_t*>(in_value.GetBuffer()),
                                                       in_value.GetLength(), text);
        out_value.SetString(text.data(), static_cast<rapidjson::SizeType>(text.size()), io_allocator);
        break;
    }
    default:
        Throw(Support::DIAG_GENERAL_ERROR, "POUnknownType", {"SQL", std::to_string(in_sqlType)});
    }
}

} // namespace

const char* const POAvaticaJSONClient::JSON_CONTENT_TYPE = "application/x-www-form-urlencoded";
const char* const POAvaticaJSONClient::JSON_ACCEPT_CONTENT_TYPE =
    "text/html, image/gif, image/jpeg, *; q=.2, */*; q=.2";

POAvaticaJSONClient::POAvaticaJSONClient(VidovevSettings& in_settings, Support::ILogger& in_log)
    : POAvaticaClient(in_settings, in_log), m_isCalcite15(false), m_hasSpokenAvatica(false),
      m_isLoggingIn(false)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, CLASS_NAME);
    }
}

POAvaticaJSONClient::~POAvaticaJSONClient()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "~POAvaticaJSONClient");
    }
    // The server generation's destructor has closed the connection: its SendRequest is gone
    // by now.
}

void POAvaticaJSONClient::CloseConnectionQuietly()
{
    // Meant for destructors, which must not let an exception out. CloseConnection handles an
    // ErrorException itself; what is caught here is anything else, such as a failed allocation.
    try
    {
        CloseConnection();
    }
    catch (...)
    {
        if (m_log.GetLogLevel() > Support::LOG_INFO)
        {
            m_log.LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "~POAvaticaJSONClient", "Error closing client.");
        }
    }
}

std::string POAvaticaJSONClient::Serialize(const rapidjson::Value& in_request)
{
    rapidjson::StringBuffer buffer;
    buffer.Reserve(256);
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::ASCII<>> writer(buffer);
    // Accept fails on text that is not valid UTF-8, because the writer has to decode each
    // character above ASCII to escape it. The request is then refused here and nothing is sent.
    if (!in_request.Accept(writer))
    {
        Throw(Support::DIAG_GENERAL_ERROR, "PORequestEncodingError", {});
    }
    // Control characters are escaped by the writer and everything above 0x7E as \u escapes;
    // DEL is left: escape it too, so that the text is plain printable ASCII.
    std::string text;
    text.reserve(buffer.GetSize());
    for (size_t i = 0; i < buffer.GetSize(); ++i)
    {
        const char c = buffer.GetString()[i];
        // DEL can occur only inside a JSON string, never in the structure around it, so replacing
        // it with an escape cannot break the document.
        if ('\x7f' == c)
        {
            text += "\\u007F";
        }
        else
        {
            text += c;
        }
    }
    return text;
}

// Returns quietly for an answer that is not an error, and otherwise throws what the server
// reported. Callers can therefore go on to their own checks when it returns.
void POAvaticaJSONClient::ThrowIfErrorResponse(const std::string& in_response)
{
    // Only an answer that names itself an error is parsed whole.
    std::string kind;
    if (!Utils::ReadKind(in_response, kind) || (5 != kind.size()) ||
        (0 != strncasecmp(kind.data(), "error", 5)))
    {
        return;
    }
    rapidjson::Document document;
    try
    {
        Utils::Parse(in_response, document);
    }
    catch (const ErrorException&)
    {
        // An answer that is no JSON after all is named by the caller.
        return;
    }
    // The server's message whole: an escaped NUL in it is a character like any other, which
    // the quoting below shows escaped.
    std::string message;
    const rapidjson::Value* member = nullptr;
    // The message is looked for in order of usefulness: errorMessage first, then the first entry
    // of exceptions, then a fixed sentence. The diagnostic thus has a text even when the server
    // sends neither member.
    if (Utils::GetMemberElementValue(document, "errorMessage", &member) && member->IsString())
    {
        message.assign(member->GetString(), member->GetStringLength());
    }
    const rapidjson::Value* exceptions = nullptr;
    if (message.empty() && Utils::GetMemberElementValue(document, "exceptions", &exceptions) &&
        exceptions->IsArray() && !exceptions->Empty() && (*exceptions)[0].IsString())
    {
        const std::string first((*exceptions)[0].GetString(), (*exceptions)[0].GetStringLength());
        // Only the first line is kept, so a stack trace below it does not reach the user. Without
        // a line feed find gives npos, and substr then takes the whole text.
        message = first.substr(0, first.find('\n'));
    }
    if (message.empty())
    {
        message = "the query server reported an error without a message";
    }
    std::string state;
    Utils::GetStringElementValue(document, "sqlState", state);
    const std::string text = RESTAction::PrintableAnswer(message, MESSAGE_LIMIT);
    const std::vector<varav_wstring> params(1, varav_wstring(text));
    if (IsValidSqlState(state))
    {
        // The server's own SQLSTATE goes on to the application. It also matters to IsGivenUp,
        // which does not count an error with a state of its own as a broken-off exchange.
        throw ErrorException(Support::SQLState(state.c_str()), 101, varav_wstring("POAvaticaAPIErr"), params);
    }
    throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("POAvaticaAPIErr"), params);
}

std::string POAvaticaJSONClient::DescribeResponse(const std::string& in_response)
{
    std::string text;
    // An error page of the HTTP server: the reason it shows, else its title.
    for (const char* tag : {"pre", "title"})
    {
        // An example of the cut: in "<pre>  Gone</pre>" start is 0, the opening tag has 5
        // characters and end is 11, so 6 characters from position 5 are taken, and after trimming
        // "Gone" is left. A missing opening or closing tag leaves end at npos, and the next tag is
        // tried.
        const std::string open = std::string("<") + tag + ">";
        const std::string close = std::string("</") + tag + ">";
        const size_t start = in_response.find(open);
        const size_t end = (std::string::npos == start) ? start : in_response.find(close, start);
        if (std::string::npos != end)
        {
            text = in_response.substr(start + open.size(), end - start - open.size());
            const size_t first = text.find_first_not_of(" \t\r\n");
            text = (std::string::npos == first) ? std::string() : text.substr(first);
        }
        if (!text.empty())
        {
            break;
        }
    }
    if (text.empty())
    {
        // Reached when neither tag shows any text, for instance for a JSON answer, which is then
        // quoted itself.
        text = in_response;
    }
    // Its start, bytes that are no text and control characters escaped.
    return RESTAction::PrintableAnswer(text);
}

void POAvaticaJSONClient::Exchange(const rapidjson::Value& in_request, const char* in_failKey,
                                   std::string& out_response, const std::atomic<bool>* in_isCanceled)
{
    // While Connect is running, the login time-out and its state apply; afterwards those of the
    // connection do. Requests without a query time-out end up here as well.
    if (m_isLoggingIn)
    {
        Exchange(in_request, in_failKey, out_response, m_settings.m_loginTimeout,
                 Support::DIAG_TIMEOUT_EXPIRED, in_isCanceled);
    }
    else
    {
        Exchange(in_request, in_failKey, out_response, m_settings.m_connectionTimeout,
                 Support::DIAG_CONN_TIMEOUT_EXPIRED, in_isCanceled);
    }
}

void POAvaticaJSONClient::Exchange(const rapidjson::Value& in_request, const char* in_failKey,
                                   std::string& out_response, const IExecutionContext& in_context)
{
    // A query time-out of 0 means that none is set, and the request then falls back to the login
    // or connection time-out. The cancel flag of the context is passed on in both cases.
    const uint32_t queryTimeout = in_context.GetQueryTimeout();
    try
    {
        if (0 != queryTimeout)
        {
            Exchange(in_request, in_failKey, out_response, queryTimeout, Support::DIAG_TIMEOUT_EXPIRED,
                     in_context.GetCancelFlag());
        }
        else
        {
            Exchange(in_request, in_failKey, out_response, in_context.GetCancelFlag());
        }
    }
    catch (const ErrorException& e)
    {
        std::string kind;
        // The innermost Exchange leaves whatever arrived in out_response even when it throws, so
        // the answer can still be looked at here.
        const bool isErrorAnswer = Utils::ReadKind(out_response, kind) && (5 == kind.size()) &&
                                   (0 == strncasecmp(kind.data(), "error", 5));
        // After a cancel, a time-out or a lost link it is not known how far the server got, so the
        // context is told to give up its statement. An answer that names itself an error shows
        // that the server did finish with the request, and the statement is then kept.
        if (IsGivenUp(e) && !isErrorAnswer)
        {
            in_context.AbandonServerStatement();
        }
        throw;
    }
}

// The one place where a request leaves this class. When it returns, out_response holds an answer
// within the bounds that is not an error; in all other cases it throws. A null in_failKey asks for
// transport errors to be passed on as they are.
void POAvaticaJSONClient::Exchange(const rapidjson::Value& in_request, const char* in_failKey,
                                   std::string& out_response, uint32_t in_timeoutSeconds,
                                   Support::DiagState in_timeoutState, const std::atomic<bool>* in_isCanceled)
{
    const std::string text = Serialize(in_request);
    // The catch block below takes a text in out_response for the answer to this request, so
    // nothing from an earlier exchange may be left in it.
    out_response.clear();
    // An answer of this protocol names its kind; the reading stops there.
    const auto noteAnswer = [&]()
    {
        std::string kind;
        if (Utils::ReadKind(out_response, kind))
        {
            // Set once and not cleared in this class: one readable answer is enough to show that
            // the other side speaks the protocol.
            m_hasSpokenAvatica = true;
        }
    };
    try
    {
        SendTimedRequest(text.c_str(), static_cast<uint32_t>(text.size()), out_response, in_timeoutSeconds,
                         in_timeoutState, in_isCanceled);
    }
    catch (const ErrorException& e)
    {
        // An error answer is held to the same bounds as any other before anything reads it.
        if (!out_response.empty())
        {
            // May throw in place of the original error. It has to come before
            // ThrowIfErrorResponse, which parses the answer whole and would otherwise do so
            // without any bound.
            RefuseOversizedAnswer(out_response);
        }
        noteAnswer();
        if (m_log.GetLogLevel() > Support::LOG_INFO)
        {
            m_log.LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "Exchange",
                           "Request failed: %s\n Server response: %s", DescribeError(e).c_str(),
                           DescribeResponse(out_response).c_str());
        }
        // If the answer carries the server's own error, that error is thrown here and takes the
        // place of the transport's. The code below deals only with failures the server did not
        // explain.
        ThrowIfErrorResponse(out_response);
        // A request the server refused for its size says so itself.
        if ((nullptr == in_failKey) || (Support::DIAG_GENERAL_ERROR != e.GetStateKey()) ||
            e.HasCustomState() || (varav_wstring("PORequestHeaderTooLong") == e.GetMessageKeyOrText()) ||
            (varav_wstring("PORequestHeaderTooLongToSend") == e.GetMessageKeyOrText()))
        {
            // Time-outs, cancels and lost links are rethrown unchanged. Wrapping them under
            // in_failKey would turn their state into the general error, and IsGivenUp would no
            // longer recognize them.
            throw;
        }
        // Quotes the answer if there was one, as it usually says more than the transport's
        // message, for example the text of an HTTP error page.
        Throw(Support::DIAG_GENERAL_ERROR, in_failKey,
              {out_response.empty() ? DescribeError(e) : DescribeResponse(out_response)});
    }
    RefuseOversizedAnswer(out_response);
    if (!m_hasSpokenAvatica)
    {
        // Needed only until the first success, which spares later answers the extra reading.
        noteAnswer();
    }
    // The server's error is its error whatever the HTTP status that carried it.
    ThrowIfErrorResponse(out_response);
}

// Bounds the memory an answer may take once it is parsed, which can be far more than its text: a
// short text such as [1,1,1] needs a whole rapidjson value for each element. The nesting is
// bounded too, since deep nesting can exhaust the stack of a recursive reader.
void POAvaticaJSONClient::RefuseOversizedAnswer(const std::string& in_response)
{
    const uint64_t limit = RESTAction::GetAnswerLimit(m_settings);
    uint64_t values = 0;
    uint64_t nesting = 0;
    Utils::Measure(in_response, values, nesting);
    const uint64_t perValue = 2 * sizeof(rapidjson::Value);
    // The size test comes first because the subtraction is unsigned and would wrap around for an
    // answer above the limit. Dividing avoids an overflow in values times perValue. Example: with
    // a perValue of 32, a limit of 1000 and an answer of 360 bytes, 640 / 32 = 20 values are
    // allowed and 21 are refused.
    const bool isTooLarge =
        (in_response.size() > limit) || (values > (limit - in_response.size()) / perValue);
    if (!isTooLarge && (nesting <= Utils::MAX_NESTING))
    {
        return;
    }
    if (m_restAction)
    {
        // The refusal is reported as a communication link failure, so the link is marked as lost
        // to match, and IsConnectionLost can then tell the caller.
        m_restAction->LoseLink();
    }
    if (isTooLarge)
    {
        // The limit is shown in units of 1024 * 1024 bytes, rounded down. An answer that is both
        // too large and too deep is reported as too large.
        Throw(Support::DIAG_COMM_LINK_FAILURE, "POAnswerTooLargeDecoded",
              {std::to_string(limit / (1024 * 1024))});
    }
    Throw(Support::DIAG_COMM_LINK_FAILURE, "POAnswerTooDeep", {std::to_string(Utils::MAX_NESTING)});
}

// Parses the answer and makes sure that its "response" member names the expected kind, without
// regard to case. The parsed document is handed back, so the caller need not parse again. Text
// that cannot be parsed and a kind that differs both end in an exception.
void POAvaticaJSONClient::CheckResponseKind(const std::string& in_response, const char* in_kind,
                                            rapidjson::Document& out_document)
{
    Utils::Parse(in_response, out_document);
    const rapidjson::Value* response = nullptr;
    Utils::GetMemberElementValueRequired(out_document, "response", &response);
    if (!IsEqualCI(*response, in_kind))
    {
        Throw(Support::DIAG_GENERAL_ERROR, "POAvaticaResponseMismatchError",
              {in_kind, response->IsString()
                            ? RESTAction::PrintableAnswer(
                                  std::string(response->GetString(), response->GetStringLength()))
                            : std::string()});
    }
}

// The stricter sibling of CheckResponseKind for the connect phase. It avoids the throwing parse so
// that each fault gets its own description, and reports them all with the state for a connection
// that could not be established.
void POAvaticaJSONClient::CheckConnectAnswer(const std::string& in_response, const char* in_kind,
                                             rapidjson::Document& out_document)
{
    // Comes first, so that a server which refuses the login is quoted with its own error instead
    // of being described as answering with the wrong kind.
    ThrowIfErrorResponse(in_response);
    // The answer's nesting is bounded already (RefuseOversizedAnswer).
    const bool isJson = !Utils::ParseDocument(in_response, out_document).IsError();
    const rapidjson::Value* response = nullptr;
    std::string fault;
    if (!isJson)
    {
        // The order of the tests matters: response is looked up only in a document that parsed,
        // and its text is read only once it is known to be a string.
        fault = in_response.empty() ? "it is empty" : "it is not JSON";
    }
    else if (!Utils::GetMemberElementValue(out_document, "response", &response) || !response->IsString())
    {
        fault = "it has no \"response\" text";
    }
    else if (!IsEqualCI(*response, in_kind))
    {
        const std::string kind(response->GetString(), response->GetStringLength());
        fault = "it is a \"" + RESTAction::PrintableAnswer(kind) + "\" answer";
    }
    if (!fault.empty())
    {
        Throw(Support::DIAG_UNABLE_TO_ESTABLISH_CONN, "POConnectAnswerUnusable",
              {in_kind, fault, RESTAction::PrintableAnswer(in_response)});
    }
}

void POAvaticaJSONClient::Connect()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "Connect");
    }
    m_hostAndPort = m_settings.GetHostAndPort();
    // Has to exist before BeginLoginTimeLimit, which does nothing without it; the login would then
    // run without its overall limit.
    m_restAction.reset(new RESTAction(m_hostAndPort, m_settings, &m_log));
    // A new id for each connect, so a second login does not reuse the session of the first.
    m_connectionId = GenerateUUID();
    // CloseConnection sends nothing while this is false, so a login that fails before a session
    // was opened does not try to close one.
    m_isConnected = false;
    // Makes Exchange use the login time-out and its state for the requests below.
    m_isLoggingIn = true;
    BeginLoginTimeLimit();
    try
    {
        ConnectInternal();
        // The table types are the probe that the server speaks this protocol.
        std::unique_ptr<POAvaticaJSONResultSet> tableTypes(GetTableTypes());
    }
    catch (...)
    {
        m_isLoggingIn = false;
        // A connection the server opened is closed again, within what is left of the login
        // time-out; CloseConnection only logs.
        CloseConnection();
        // Follows CloseConnection, so that the closing is still covered by the limit.
        // CloseConnection may have dropped m_restAction by then, which EndLoginTimeLimit allows
        // for.
        EndLoginTimeLimit();
        m_isConnected = false;
        throw;
    }
    EndLoginTimeLimit();
    m_isLoggingIn = false;
    m_isConnected = true;
}

void POAvaticaJSONClient::CloseConnection()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "CloseConnection");
    }
    // Makes a second call harmless: once closed, or if never connected, there is nothing to tell
    // the server.
    if (!m_restAction || !m_isConnected)
    {
        return;
    }
    rapidjson::Document request;
    request.SetObject();
    request.AddMember("request", "closeConnection", request.GetAllocator());
    // StringRef does not copy. The request points into m_connectionId, which must not change until
    // Exchange has serialized it; the same holds for the other requests built here.
    request.AddMember("connectionId", rapidjson::StringRef(m_connectionId.c_str(), m_connectionId.size()),
                      request.GetAllocator());
    std::string response;
    try
    {
        // Never an endless wait: a server that is gone or hangs must not keep the application
        // in SQLDisconnect.
        Exchange(request, nullptr, response,
                 (0 != m_settings.m_connectionTimeout) ? m_settings.m_connectionTimeout
                                                       : CLOSE_TIMEOUT_SECONDS,
                 Support::DIAG_CONN_TIMEOUT_EXPIRED);
        rapidjson::Document answer;
        CheckResponseKind(response, "closeConnection", answer);
    }
    catch (const ErrorException& e)
    {
        if (m_log.GetLogLevel() > Support::LOG_INFO)
        {
            m_log.LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "CloseConnection",
                           "Error closing connection.\n Server response: %s", DescribeError(e).c_str());
        }
    }
    // Reached after a failed close too: the session counts as closed on this side whatever the
    // server answered. Without m_restAction, later calls find no link and no warnings until the
    // next Connect.
    m_isConnected = false;
    m_restAction.reset();
}

// Sends the connection's properties to the server, of which autoCommit is the one that comes from
// the settings. Failures are logged and thrown on; it is up to the caller, such as the background
// sync, to decide whether they matter.
void POAvaticaJSONClient::ConnectionSync()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "ConnectionSync");
    }
    rapidjson::Document request;
    rapidjson::Document::AllocatorType& allocator = request.GetAllocator();
    request.SetObject();
    request.AddMember("request", "connectionSync", allocator);
    request.AddMember("connectionId", rapidjson::StringRef(m_connectionId.c_str(), m_connectionId.size()),
                      allocator);
    rapidjson::Value properties(rapidjson::kObjectType);
    properties.AddMember("connProps", "connPropsImpl", allocator);
    properties.AddMember("autoCommit", m_settings.m_autoCommit, allocator);
    properties.AddMember("readOnly", false, allocator);
    // A default rapidjson value is JSON null, so no isolation level, catalog or schema is stated.
    properties.AddMember("transactionIsolation", rapidjson::Value(), allocator);
    properties.AddMember("catalog", rapidjson::Value(), allocator);
    properties.AddMember("schema", rapidjson::Value(), allocator);
    properties.AddMember("dirty", true, allocator);
    request.AddMember("connProps", properties, allocator);
    std::string response;
    try
    {
        Exchange(request, nullptr, response);
    }
    catch (...)
    {
        if (m_log.GetLogLevel() > Support::LOG_INFO)
        {
            m_log.LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "ConnectionSync",
                           "Failed to connect. Response from server: \n%s",
                           DescribeResponse(response).c_str());
        }
        throw;
    }
    rapidjson::Document answer;
    CheckResponseKind(response, "connectionSync", answer);
}

IExecutionContext* POAvaticaJSONClient::CreateExecutionContext()
{
    // The caller owns the returned context. It refers back to this client, which therefore has to
    // outlive it.
    return new POAvaticaJSONExecutionContext(m_settings, m_log, *this);
}

POAvaticaJSONExecutionContext* POAvaticaJSONClient::CreateExecutionContext(const std::string& in_response)
{
    // Held by a smart pointer until the metadata is read, because InitializeMetadata can throw and
    // the context would otherwise leak.
    std::unique_ptr<POAvaticaJSONExecutionContext> context(
        new POAvaticaJSONExecutionContext(m_settings, m_log, *this));
    context->InitializeMetadata(in_response);
    return context.release();
}

DSI::IResult* POAvaticaJSONClient::Prepare(const std::string& in_sql, IExecutionContext& io_context)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "Prepare");
    }
    // The cast is unchecked, so the context has to be one that this client's
    // CreateExecutionContext made.
    POAvaticaJSONExecutionContext& context = static_cast<POAvaticaJSONExecutionContext&>(io_context);
    rapidjson::Document request;
    rapidjson::Document::AllocatorType& allocator = request.GetAllocator();
    request.SetObject();
    request.AddMember("request", "prepare", allocator);
    request.AddMember("connectionId", rapidjson::StringRef(m_connectionId.c_str(), m_connectionId.size()),
                      allocator);
    request.AddMember("sql", rapidjson::StringRef(in_sql.c_str()), allocator);
    request.AddMember("maxRowCount", -1, allocator);
    std::string response;
    Exchange(request, "POAvaticaPrepareRequestError", response, context);
    try
    {
        // The context takes its metadata from the answer before the result set is built on both.
        // An error in either step means the answer could not be used, and it is reported together
        // with a quote of that answer.
        context.InitializeMetadata(response);
        return new POAvaticaJSONResultSet(response, context, *this, m_settings, m_log);
    }
    catch (const ErrorException& e)
    {
        if (IsTooManyColumnsOrParameters(e))
        {
            throw;
        }
        Throw(Support::DIAG_GENERAL_ERROR, "POAvaticaPrepareRequestError",
              {DescribeError(e) + ": " + DescribeResponse(response)});
    }
}

DSI::IResult* POAvaticaJSONClient::Execute(IExecutionContext& in_context,
                                           DSI::IParameterSetIter* in_parameters)
{
    if (nullptr != in_parameters)
    {
        // Parameter sets reach this client through the other Execute, one set per call.
        Throw(Support::DIAG_GENERAL_ERROR, "PONotImplemented", {"parameter set iterator"});
    }
    // A statement without parameters is run as a single set with no values.
    return Execute(in_context, 1, std::vector<POParameterValue>());
}

// Fills io_document in place, so that the members live in the caller's own allocator. The offset
// is that of the first row wanted, and the settings decide how many rows one block may bring.
void POAvaticaJSONClient::BuildFetchRequest(int32_t in_statementId, uint64_t in_offset,
                                            rapidjson::Document& io_document)
{
    rapidjson::Document::AllocatorType& allocator = io_document.GetAllocator();
    io_document.SetObject();
    io_document.AddMember("request", "fetch", allocator);
    io_document.AddMember("connectionId", rapidjson::StringRef(m_connectionId.c_str(), m_connectionId.size()),
                          allocator);
    io_document.AddMember("statementId", in_statementId, allocator);
    io_document.AddMember("offset", in_offset, allocator);
    io_document.AddMember("fetchMaxRowCount", static_cast<uint32_t>(m_settings.m_rowsFetchPerBlock),
                          allocator);
}

// Does not throw for a failed request: the error is kept in the buffer, for whoever reads the
// buffer to find. On success the buffer holds the raw answer, which is not decoded here.
void POAvaticaJSONClient::Fetch(const IExecutionContext& in_context, uint64_t in_offset,
                                _IPOFetchBuffer& io_buffer)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "Fetch");
    }
    _POAvaticaBuffer& buffer = static_cast<_POAvaticaBuffer&>(io_buffer);
    // A buffer can be used again, and an error left from its last fetch would make a good block
    // look failed.
    buffer.ClearError();
    try
    {
        rapidjson::Document request;
        BuildFetchRequest(static_cast<const POAvaticaJSONExecutionContext&>(in_context).GetStatementId(),
                          in_offset, request);
        Exchange(request, "POAvaticaFetchError", buffer.m_response, in_context);
    }
    catch (const ErrorException& e)
    {
        buffer.SetError(e);
    }
    catch (...)
    {
        // Covers exceptions of other types, such as a failed allocation, and gives them the same
        // message key as a failed fetch, with whatever part of the answer had arrived.
        const varav_wstring quote(RESTAction::PrintableAnswer(buffer.m_response));
        buffer.SetError(ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("POAvaticaFetchError"),
                                       std::vector<varav_wstring>(1, quote)));
    }
}

void POAvaticaJSONClient::StartMetadataRequest(const char* in_name, rapidjson::Document& out_request)
{
    out_request.SetObject();
    // The name is not copied either, so in_name has to outlive the request; the callers here pass
    // string literals.
    out_request.AddMember("request", rapidjson::StringRef(in_name), out_request.GetAllocator());
    // The connection id goes along only when this flag is set; otherwise the request carries
    // nothing but its name and the restrictions added later.
    if (m_isCalcite15)
    {
        out_request.AddMember("connectionId",
                              rapidjson::StringRef(m_connectionId.c_str(), m_connectionId.size()),
                              out_request.GetAllocator());
    }
}

// Sends a catalog request and makes a result set of the answer. There are two message keys because
// there are two ways to fail: the exchange itself, and an answer that arrives but cannot be read.
// The caller owns the result.
POAvaticaJSONResultSet* POAvaticaJSONClient::SendMetadataRequest(const rapidjson::Value& in_request,
                                                                 const char* in_exchangeFailKey,
                                                                 const char* in_readFailKey,
                                                                 const POCancelFlag& in_cancelFlag)
{
    std::string response;
    Exchange(in_request, in_exchangeFailKey, response, in_cancelFlag.get());
    try
    {
        std::unique_ptr<POAvaticaJSONExecutionContext> context(CreateExecutionContext(response));
        // The flag goes to the context as well, because later fetches for this result take their
        // cancel flag from there and not from this call.
        context->SetCancelFlag(in_cancelFlag);
        // The result set takes over the context, unlike in Prepare, where the context belongs to
        // the caller.
        return new POAvaticaJSONResultSet(response, std::move(context), *this, m_settings, m_log);
    }
    catch (const ErrorException& e)
    {
        if (IsTooManyColumnsOrParameters(e))
        {
            throw;
        }
        Throw(Support::DIAG_GENERAL_ERROR, in_readFailKey, {DescribeResponse(response)});
    }
}

POAvaticaJSONResultSet* POAvaticaJSONClient::GetTableTypes()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "GetTableTypes");
    }
    rapidjson::Document request;
    StartMetadataRequest("getTableTypes", request);
    // The transport's own failure (authentication, HTTP status, no server) is what the
    // connect attempt reports; only an answer this client cannot read becomes the table-type
    // error.
    return SendMetadataRequest(request, nullptr, "POGetTableTypesError", POCancelFlag());
}

POAvaticaJSONResultSet* POAvaticaJSONClient::RequestSchemas(const POCancelFlag& in_cancelFlag)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "RequestSchemas");
    }
    rapidjson::Document request;
    StartMetadataRequest("getSchemas", request);
    return SendMetadataRequest(request, "POAvaticaMetadataRequestError", "POAvaticaMetadataRequestError",
                               in_cancelFlag);
}

// The strings of in_restrictions are referred to and not copied, so they have to stay unchanged
// until the request has been sent, which is before this method returns.
POAvaticaJSONResultSet* POAvaticaJSONClient::RequestTables(const POCatalogRestrictions& in_restrictions,
                                                           const POCancelFlag& in_cancelFlag)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "RequestTables");
    }
    rapidjson::Document request;
    StartMetadataRequest("getTables", request);
    rapidjson::Document::AllocatorType& allocator = request.GetAllocator();
    request.AddMember("catalog", rapidjson::Value(), allocator);
    request.AddMember("schemaPattern", TextOrNull(in_restrictions.m_schema), allocator);
    // An empty table name is sent as "%", the pattern that matches any name. RequestColumns sends
    // null in the same case.
    request.AddMember(
        "tableNamePattern",
        rapidjson::StringRef(in_restrictions.m_table.empty() ? "%" : in_restrictions.m_table.c_str()),
        allocator);
    // Null when the call comes from GetTablesMetadata, which leaves the table types unset.
    request.AddMember("typeList", TextOrNull(in_restrictions.m_tableTypes), allocator);
    return SendMetadataRequest(request, "POAvaticaMetadataRequestError", "POAvaticaMetadataRequestError",
                               in_cancelFlag);
}

POAvaticaJSONResultSet* POAvaticaJSONClient::RequestColumns(const POCatalogRestrictions& in_restrictions,
                                                            const POCancelFlag& in_cancelFlag)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "RequestColumns");
    }
    rapidjson::Document request;
    StartMetadataRequest("getColumns", request);
    rapidjson::Document::AllocatorType& allocator = request.GetAllocator();
    request.AddMember("catalog", rapidjson::Value(), allocator);
    request.AddMember("schemaPattern", TextOrNull(in_restrictions.m_schema), allocator);
    request.AddMember("tableNamePattern", TextOrNull(in_restrictions.m_table), allocator);
    request.AddMember("columnNamePattern", TextOrNull(in_restrictions.m_column), allocator);
    return SendMetadataRequest(request, "POAvaticaMetadataRequestError", "POAvaticaMetadataRequestError",
                               in_cancelFlag);
}

// Appends one entry per parameter, in the order of in_values, since the server matches them by
// position. A value comes from the cache if data was pushed for it at execution time, else from
// the bound parameter.
void POAvaticaJSONClient::BuildParamValuesList(
    rapidjson::Document::AllocatorType& io_allocator, uint32_t in_setIndex,
    const std::vector<POParameterValue>& in_values,
    SQLEngine::DSIExtParameterCacheManager::ParameterCacheReference in_cache, rapidjson::Value& io_array)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "BuildParamValuesList");
    }
    SQLEngine::DSIExtParameterCacheManager::ParameterCache& cache = in_cache.GetParameterCache();
    const SQLEngine::DSIExtParameterCacheManager::ParameterCache::const_iterator set =
        cache.find(in_setIndex);
    // io_array must already be a JSON array; Reserve does not turn another value into one.
    // Reserving once avoids moving the entries as they are added.
    io_array.Reserve(static_cast<rapidjson::SizeType>(in_values.size()), io_allocator);
    for (size_t i = 0; i < in_values.size(); ++i)
    {
        const POParameterValue& parameter = in_values[i];
        const int16_t sqlType = ParameterTypeToSend(parameter.m_sqlType);
        const bool isUnsigned =
            (nullptr != parameter.m_value) && parameter.m_value->GetMetadata()->IsUnsigned();
        const std::string representation = RepresentationOf(sqlType, isUnsigned);
        // Data pushed at execution time is found under the set's index and the parameter's
        // number, the key the statement stored it under.
        const uint16_t number = static_cast<uint16_t>(i + 1);
        // These keep a joined value alive until BuildValue has copied it into the request. They
        // are declared inside the loop, so that each parameter starts with empty ones.
        Support::AutoPtr<Support::SqlTypeMetadata> pushedType;
        Support::AutoPtr<SqlData> pushed;
        SqlData* value = parameter.m_value;
        if ((cache.end() != set) && (set->second.end() != set->second.find(number)))
        {
            // Data sent in several pieces is put together first. Parameters count from 1, so the
            // value at index 0 is looked up as number 1.
            value = POParameterValueReader::JoinPieces(parameter.m_sqlType, set->second.find(number)->second,
                                                       pushedType, pushed);
        }
        // Stays JSON null unless a value is built, which is how a null parameter and one without a
        // value are sent.
        rapidjson::Value json;
        if ((nullptr != value) && !value->IsNull())
        {
            // The oldest servers make the Java dates of parameters from their counts in Java's
            // calendar, later ones in the proleptic Gregorian one.
            BuildValue(sqlType, *value,
                       m_settings.m_isCalcite13 ? DriverSupport::DSConversionUtils::JAVA_CALENDAR
                                                : DriverSupport::DSConversionUtils::PROLEPTIC_GREGORIAN,
                       io_allocator, json);
        }
        // The setting picks one of two forms. A DOUBLE of 2.5 goes as plain 2.5 in the bare form
        // and as {"type":"DOUBLE","value":2.5} in the other.
        if (m_settings.m_sendBareParameterValues)
        {
            io_array.PushBack(json, io_allocator);
        }
        else
        {
            rapidjson::Value typed(rapidjson::kObjectType);
            // The type name is copied, because the string it comes from ends with this turn of the
            // loop.
            typed.AddMember("type",
                            rapidjson::Value(representation.data(),
                                             static_cast<rapidjson::SizeType>(representation.size()),
                                             io_allocator),
                            io_allocator);
            // AddMember moves the value and leaves json null, so it must not be read after this.
            typed.AddMember("value", json, io_allocator);
            io_array.PushBack(typed, io_allocator);
        }
    }
}

std::vector<std::string> POAvaticaJSONClient::GetWarnings() const
{
    return m_restAction ? m_restAction->GetWarnings() : std::vector<std::string>();
}

void POAvaticaJSONClient::InterruptResponse()
{
    if (m_restAction)
    {
        m_restAction->InterruptResponse();
    }
}

namespace
{

std::string CatalogRestriction(DSI::DSIMetadataRestrictions& io_restrictions,
                               DSI::DSIOutputMetadataColumnTag in_tag)
{
    // Reading inserts: the caller sees every tag the request looked at.
    const varav_wstring& text = io_restrictions[in_tag];
    // Null and empty both become an empty string, which the request builders take as no
    // restriction.
    return (text.IsNull() || (0 == text.GetLength())) ? std::string() : text.GetAsUTF8();
}

} // namespace

DSI::IResult* POAvaticaJSONClient::GetTablesMetadata(DSI::DSIMetadataRestrictions& io_restrictions,
                                                     const POCancelFlag& in_cancelFlag)
{
    POCatalogRestrictions restrictions;
    // Called only for its side effect: reading the tag inserts it into the restrictions. The
    // result is dropped, since the request sends a null catalog.
    CatalogRestriction(io_restrictions, DSI::TAG_TABLE_CAT);
    restrictions.m_schema = CatalogRestriction(io_restrictions, DSI::TAG_TABLE_SCHEM);
    restrictions.m_table = CatalogRestriction(io_restrictions, DSI::TAG_TABLE_NAME);
    // Table types are filtered on the driver's side, as for every other client.
    CatalogRestriction(io_restrictions, DSI::TAG_TABLE_TYPE);
    return RequestTables(restrictions, in_cancelFlag);
}

DSI::IResult* POAvaticaJSONClient::GetSchemasMetadata(const POCancelFlag& in_cancelFlag)
{
    return RequestSchemas(in_cancelFlag);
}

DSI::IResult* POAvaticaJSONClient::GetColumnsMetadata(DSI::DSIMetadataRestrictions& io_restrictions,
                                                      const POCancelFlag& in_cancelFlag)
{
    POCatalogRestrictions restrictions;
    CatalogRestriction(io_restrictions, DSI::TAG_TABLE_CAT);
    restrictions.m_schema = CatalogRestriction(io_restrictions, DSI::TAG_TABLE_SCHEM);
    restrictions.m_table = CatalogRestriction(io_restrictions, DSI::TAG_TABLE_NAME);
    // The column pattern is the one restriction that RequestTables has no use for.
    restrictions.m_column = CatalogRestriction(io_restrictions, DSI::TAG_COLUMN_NAME);
    return RequestColumns(restrictions, in_cancelFlag);
}

uint16_t POAvaticaJSONClient::GetColumnsMetadataResultColumnIndex(DSI::IResult& in_result,
                                                                  DSI::DSIOutputMetadataColumnTag in_tag)
{
    // The JSON answers name their columns as the protobuf ones do.
    const auto& names = POAvaticaProtobufClient::GetMetadataColumnNames();
    const auto found = names.find(in_tag);
    // A tag without a column name cannot be answered with an index, so it is refused and not given
    // a default that would read the wrong column.
    if (names.end() == found)
    {
        throw ErrorException(Support::DIAG_GENERAL_ERROR, 101,
                             varav_wstring("InvalidColumnsMetadataResultColumnTag"), -1, -1);
    }
    // Goes from tag to name to index, so the order of the columns in the answer does not matter.
    // The cast is unchecked: in_result has to be a result set made by this client.
    return static_cast<POAvaticaJSONResultSet&>(in_result).GetColumnIndex(found->second);
}

} // namespace Vidovev
} // namespace Varav
