/*
 * Speaks the Avatica protobuf protocol over HTTP. A request is wrapped in a named WireMessage and
 * posted by Exchange, which also turns failures into driver errors; DecodeAnswer then unwraps the
 * answer, checks its decoded size and decodes it, leaving the first frame of rows as bytes for a
 * POAvaticaProtobufFetchBuffer. Fetch leaves its whole answer undecoded in the caller's buffer.
 * Connect has to come first, since it makes the m_restAction and m_connectionId that the requests
 * share, and CloseConnection drops m_restAction again. What belongs to one statement is kept in
 * its execution context.
 */
#include "Vidovev/POAvaticaProtobufClient.h"
#include "Vidovev/POAvaticaProtobufDecodedSize.h"
#include "Vidovev/POAvaticaProtobufFetchBuffer.h"
#include "Vidovev/POAvaticaProtobufWireReader.h"
#include "Vidovev/POParameterValueReader.h"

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
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Vidovev/Core/VidovevUtils.h"
#include "Vidovev/POAvaticaProtobufExecutionContext.h"
#include "Vidovev/POAvaticaProtobufResultSet.h"
#include "Vidovev/POAvaticaProtobufResultSetUtils.h"
#include "Vidovev/POAvaticaProtobufRowCountResult.h"
#include "Vidovev/_POAvaticaBuffer.h"
#include "VidovevAvaticaCommon.pb.h"
#include "VidovevAvaticaRequests.pb.h"
#include "VidovevAvaticaResponses.pb.h"

#include <google/protobuf/io/coded_stream.h>
#include <sql.h>
#include <sqlext.h>

#include <cstring>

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
const char* const CLASS_NAME = "POAvaticaProtobufClient";
const char* const CONTENT_TYPE = "application/x-www-form-urlencoded";
const char* const ACCEPT = "text/html, image/gif, image/jpeg, *; q=.2, */*; q=.2";
// The longest a close-connection request waits when the connection has no time limit.
const uint32_t CLOSE_TIMEOUT_SECONDS = 30;
// The most bytes of the server's own error message a diagnostic shows.
const size_t MESSAGE_LIMIT = 4096;

// The order of the parameters matters: OpenConnection reads the detail back from index 1 to say
// what was wrong with the answer.
[[noreturn]] void RaiseUnusableAnswer(const std::string& in_requestName, const std::string& in_detail)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring(in_requestName));
    params.push_back(varav_wstring(in_detail));
    throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("POAvaticaProtobufResponseError"),
                         params);
}

// Takes five characters, each a digit or a capital letter, but not "00000", which is the state of
// success and cannot stand for an error. "42S02" passes; "42s02" and "42S2" do not.
bool IsValidSqlState(const std::string& in_state)
{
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

// The text of an error for a message parameter: its parameters when it has any, else its key.
std::string DescribeError(const ErrorException& in_error)
{
    std::string text;
    for (const varav_wstring& param : in_error.GetMessageParams())
    {
        if (!text.empty())
        {
            text += ", ";
        }
        text += param.GetAsUTF8();
    }
    return text.empty() ? in_error.GetMessageKeyOrText().GetAsUTF8() : text;
}

// Parameters of the long and NUMERIC types travel as their ordinary counterparts.
int16_t ParameterTypeToSend(int16_t in_sqlType)
{
    // BuildTypedValue switches on the result, so it needs no cases for these four types.
    // SQL_NUMERIC has to become SQL_DECIMAL to reach the branch there that sends exact text.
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

// ResultSetResponse.first_frame, as a path from the result to its frame.
const uint32_t FIRST_FRAME_OF_RESULT[] = {5};

// Field numbers of WireMessage.
const uint32_t WIRE_NAME = 1;
const uint32_t WIRE_WRAPPED_MESSAGE = 2;

// The name and the wrapped message of an answer, where they lie; false when the bytes are no
// WireMessage. A field met again replaces the one before, as protobuf decodes it.
bool Unwrap(const std::string& in_body, std::string& out_name, const char*& out_wrapped, size_t& out_length)
{
    out_name.clear();
    // An answer without a wrapped message leaves a valid pointer and length 0, which the callers
    // can decode as an empty message.
    out_wrapped = in_body.data();
    out_length = 0;
    POAvaticaProtobufWireReader reader(in_body.data(), in_body.size());
    const char* start = in_body.data();
    while (reader.Next())
    {
        const char* const end = reader.GetPosition();
        // The reader stands behind the field it has just read, so the bytes from the last position
        // to this one are the whole field with its tag, as the protobuf decoder below needs them.
        // start moves on before the continue; otherwise a skipped field would be taken as part of
        // the next one.
        const char* const field = start;
        start = end;
        if (POAvaticaProtobufWireReader::WIRE_LENGTH_DELIMITED != reader.GetWireType())
        {
            continue;
        }
        if (WIRE_NAME == reader.GetFieldNumber())
        {
            // The name is decoded by protobuf itself, which refuses (and logs) text that is
            // not UTF-8 as it does for the whole message.
            Protobuf::WireMessage named;
            google::protobuf::io::CodedInputStream input(reinterpret_cast<const uint8_t*>(field),
                                                         static_cast<int>(end - field));
            if (!named.MergeFromCodedStream(&input))
            {
                return false;
            }
            out_name = named.name();
        }
        else if (WIRE_WRAPPED_MESSAGE == reader.GetFieldNumber())
        {
            // No copy is made: the pointer is good only while in_body is neither changed nor
            // freed.
            out_wrapped = reader.GetData();
            out_length = reader.GetLength();
        }
    }
    // Next ends the loop at the end of the bytes and at a malformed field alike; only this check
    // tells the two apart.
    return !reader.IsMalformed();
}

// Whether the bytes are the server's error answer.
bool IsErrorAnswer(const std::string& in_body)
{
    // Looks at the name alone and reports by its result, where ThrowIfErrorResponse would decode
    // the error and throw it. That lets Exchange ask the question while it is handling another
    // error.
    std::string name;
    const char* wrapped = nullptr;
    size_t length = 0;
    return !in_body.empty() && (in_body.size() <= INT32_MAX) && Unwrap(in_body, name, wrapped, length) &&
           (name == std::string(POAvaticaProtobufClient::RESPONSE_NAME_PREFIX) + "ErrorResponse");
}

// Decodes the message's fields into io_message but for the frames at in_path (field numbers
// to a frame), whose places (from in_base) go to io_frames while in_isKept: a field's bytes
// are a message of that one field, so each is merged as it comes. A repeated message on the
// path keeps the frames of its first element only.
bool MergeAroundFrames(const char* in_base, const char* in_data, size_t in_length,
                       google::protobuf::Message& io_message, const uint32_t* in_path, size_t in_depth,
                       bool in_isKept, std::vector<std::pair<uint32_t, uint32_t>>& io_frames)
{
    // Works down in_path by calling itself. For the path {1, 5}, field 1 of the message is entered
    // with the rest of the path, {5}, and field 5 met there is a frame: its place is noted and its
    // bytes are not decoded. Fields off the path are decoded as usual at each level.
    POAvaticaProtobufWireReader reader(in_data, in_length);
    const char* start = in_data;
    bool isKept = in_isKept;
    while (reader.Next())
    {
        const char* const end = reader.GetPosition();
        const google::protobuf::FieldDescriptor* field =
            io_message.GetDescriptor()->FindFieldByNumber(static_cast<int>(reader.GetFieldNumber()));
        // The number alone is not enough. A field with the right number but another wire type, or
        // one that the descriptor does not know as a message, goes to the ordinary decoder in the
        // last branch.
        const bool isOnPath = (POAvaticaProtobufWireReader::WIRE_LENGTH_DELIMITED == reader.GetWireType()) &&
                              (in_path[0] == reader.GetFieldNumber()) && (nullptr != field) &&
                              (google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE == field->cpp_type());
        if (isOnPath && (1 == in_depth))
        {
            // A frame that is not kept is neither decoded nor noted, so it costs no memory.
            if (isKept)
            {
                // Stored as offset and length from in_base, the start of the whole body, rather
                // than as a pointer. 32 bits are enough, as UnwrapAnswer refuses bodies over
                // INT32_MAX bytes.
                io_frames.push_back(
                    std::make_pair(static_cast<uint32_t>(reader.GetData() - in_base), reader.GetLength()));
            }
        }
        else if (isOnPath)
        {
            const google::protobuf::Reflection* reflection = io_message.GetReflection();
            // Each element of a repeated field is added, even when its frames are dropped, so that
            // counts such as results_size stay true. A single message met twice is merged into the
            // same object, as protobuf does it.
            google::protobuf::Message* inner = field->is_repeated()
                                                   ? reflection->AddMessage(&io_message, field)
                                                   : reflection->MutableMessage(&io_message, field);
            if (!MergeAroundFrames(in_base, reader.GetData(), reader.GetLength(), *inner, in_path + 1,
                                   in_depth - 1, isKept, io_frames))
            {
                return false;
            }
            // Turns false after the first element of a repeated field. Of an answer with two
            // results, the frames of the first are noted and those of the second dropped, which
            // fits Execute, as it reads result 0 only. A field that is not repeated leaves the
            // flag as it was.
            isKept = isKept && !field->is_repeated();
        }
        else
        {
            // The bytes from start to end include the tag and so form a message of one field. They
            // must be merged, not parsed, because parsing would clear the fields gathered so far.
            google::protobuf::io::CodedInputStream input(reinterpret_cast<const uint8_t*>(start),
                                                         static_cast<int>(end - start));
            if (!io_message.MergeFromCodedStream(&input))
            {
                return false;
            }
        }
        start = end;
    }
    return !reader.IsMalformed();
}

} // namespace

// Java names of Avatica's message classes, where '$' parts the outer class from the nested one.
// The whole name travels in WireMessage.name and tells the receiver which message is wrapped.
const char* const POAvaticaProtobufClient::REQUEST_NAME_PREFIX = "org.apache.calcite.avatica.proto.Requests$";
const char* const POAvaticaProtobufClient::RESPONSE_NAME_PREFIX =
    "org.apache.calcite.avatica.proto.Responses$";

POAvaticaProtobufClient::POAvaticaProtobufClient(VidovevSettings& in_settings, Support::ILogger& in_log)
    : POAvaticaClient(in_settings, in_log)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "POAvaticaProtobufClient");
    }
}

POAvaticaProtobufClient::~POAvaticaProtobufClient()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "~POAvaticaProtobufClient");
    }
    // CloseConnection throws when no answer came, and an exception that leaves a destructor ends
    // the process. Whatever goes wrong here is therefore logged at most.
    try
    {
        CloseConnection();
    }
    catch (...)
    {
        if (m_log.GetLogLevel() > Support::LOG_INFO)
        {
            m_log.LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "~POAvaticaProtobufClient",
                           "Error closing client.");
        }
    }
}

std::string POAvaticaProtobufClient::SerializeMessage(const google::protobuf::Message& in_message,
                                                      const std::string& in_name)
{
    // The request is serialized straight into the wrapper's own field, without a string in
    // between. The name "PrepareRequest" goes out as
    // "org.apache.calcite.avatica.proto.Requests$PrepareRequest".
    Protobuf::WireMessage wire;
    wire.set_name(REQUEST_NAME_PREFIX + in_name);
    in_message.SerializeToString(wire.mutable_wrapped_message());
    return wire.SerializeAsString();
}

void POAvaticaProtobufClient::ThrowIfErrorResponse(const std::string& in_body)
{
    // Only an answer named an error is decoded, where it lies.
    std::string name;
    const char* wrapped = nullptr;
    size_t length = 0;
    // Returns quietly for bytes that are empty, too long or no WireMessage, as well as for answers
    // of another name. Exchange calls this on whatever a failed request left behind, which need
    // not be protobuf at all. Past this point the method always ends in a throw.
    if (in_body.empty() || (in_body.size() > INT32_MAX) || !Unwrap(in_body, name, wrapped, length) ||
        (name != std::string(RESPONSE_NAME_PREFIX) + "ErrorResponse"))
    {
        return;
    }
    Protobuf::ErrorResponse error;
    if (!error.ParseFromArray(wrapped, static_cast<int>(length)))
    {
        RaiseUnusableAnswer("ErrorResponse", "the server's error could not be decoded");
    }
    std::string message = error.error_message();
    // Without a message of its own, the error is described by the first line of the first
    // exception text: "java.lang.RuntimeException: x\n\tat ..." gives "java.lang.RuntimeException:
    // x". Where there is no line break, find gives npos and substr takes the whole text.
    if (message.empty() && (0 != error.exceptions_size()))
    {
        message = error.exceptions(0).substr(0, error.exceptions(0).find('\n'));
    }
    if (message.empty())
    {
        message = "the query server reported an error without a message";
    }
    const std::string text = RESTAction::PrintableAnswer(message, MESSAGE_LIMIT);
    const std::vector<varav_wstring> params(1, varav_wstring(text));
    // The two throws differ only in the state. A well-formed one from the server, such as 42S02,
    // is passed on to the application; anything else becomes the general error.
    if (IsValidSqlState(error.sql_state()))
    {
        throw ErrorException(Support::SQLState(error.sql_state().c_str()), 101,
                             varav_wstring("POAvaticaAPIErr"), params);
    }
    throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("POAvaticaAPIErr"), params);
}

void POAvaticaProtobufClient::ParseResponse(const std::string& in_body, const std::string& in_requestName,
                                            const std::string& in_responseName,
                                            google::protobuf::Message& out_response)
{
    // Decodes the whole message, frames included, and makes no estimate of its size; DecodeAnswer
    // is the way that does both with more care for memory.
    const char* wrapped = nullptr;
    size_t length = 0;
    UnwrapAnswer(in_body, in_requestName, in_responseName, wrapped, length);
    if (!out_response.ParseFromArray(wrapped, static_cast<int>(length)))
    {
        RaiseUnusableAnswer(in_requestName, in_responseName + " could not be decoded");
    }
}

// On return out_wrapped points into in_body, so the body has to stay as it is while the pointer is
// used. Returning at all means that the answer has the expected name; everything else leaves by a
// throw.
void POAvaticaProtobufClient::UnwrapAnswer(const std::string& in_body, const std::string& in_requestName,
                                           const std::string& in_responseName, const char*& out_wrapped,
                                           size_t& out_length)
{
    if (in_body.empty())
    {
        RaiseUnusableAnswer(in_requestName, "the answer is empty");
    }
    std::string name;
    // The bound comes from protobuf, whose array parser takes its length as an int; the later
    // casts of length to int rely on it.
    if ((in_body.size() > INT32_MAX) || !Unwrap(in_body, name, out_wrapped, out_length))
    {
        RaiseUnusableAnswer(in_requestName, "the answer is not an Avatica protobuf message");
    }
    // Has to come before the name is compared. An ErrorResponse would otherwise be reported as a
    // message of the wrong name and the server's own text would be lost.
    ThrowIfErrorResponse(in_body);
    if (name != RESPONSE_NAME_PREFIX + in_responseName)
    {
        RaiseUnusableAnswer(in_requestName, "expected " + in_responseName + ", received '" +
                                                RESTAction::PrintableAnswer(name) + "'");
    }
}

void POAvaticaProtobufClient::DecodeAnswer(std::string& io_body, const std::string& in_requestName,
                                           const std::string& in_responseName,
                                           google::protobuf::Message& out_response,
                                           const uint32_t* in_framePath, size_t in_pathDepth,
                                           std::unique_ptr<POAvaticaProtobufFetchBuffer>* out_firstFrame,
                                           bool in_isDoneWithoutFrame)
{
    // Goes first because UnwrapAnswer decodes a server's error as soon as it sees one, and by then
    // its size must have been checked.
    RefuseOversizedError(io_body);
    const char* wrapped = nullptr;
    size_t length = 0;
    UnwrapAnswer(io_body, in_requestName, in_responseName, wrapped, length);
    const uint64_t limit = RESTAction::GetAnswerLimit(m_settings);
    // A caller that asks for no frame buffer gets the whole message decoded, whatever path it
    // gave: depth 0 selects ParseFromArray below.
    const size_t pathDepth = (nullptr == out_firstFrame) ? 0 : in_pathDepth;
    uint64_t cost = 0;
    // A decoded message can take far more memory than its bytes on the wire, so the cost is
    // estimated from the bytes before anything is built. A false result means bytes that cannot be
    // read; a cost over the limit is a separate case, handled next.
    if (!POAvaticaProtobufDecodedSize::Estimate(*out_response.GetDescriptor(), wrapped, length, in_framePath,
                                                pathDepth, limit, cost))
    {
        RaiseUnusableAnswer(in_requestName, in_responseName + " could not be decoded");
    }
    // Reported as a failure of the link, not as a bad answer, and m_restAction is told before the
    // throw. The message names the limit in whole mebibytes: 268435456 bytes are shown as 256.
    if (cost > limit)
    {
        if (m_restAction)
        {
            m_restAction->LoseLink();
        }
        throw ErrorException(
            Support::DIAG_COMM_LINK_FAILURE, 101, varav_wstring("POAnswerTooLargeDecoded"),
            std::vector<varav_wstring>(1, varav_wstring(std::to_string(limit / (1024 * 1024)))));
    }
    // The places are counted from the start of io_body, not from wrapped, because the whole body
    // is what Adopt receives. MergeAroundFrames adds to out_response where ParseFromArray would
    // clear it first, so callers pass a new message.
    std::vector<std::pair<uint32_t, uint32_t>> frames;
    const bool isDecoded = (0 == pathDepth) ? out_response.ParseFromArray(wrapped, static_cast<int>(length))
                                            : MergeAroundFrames(io_body.data(), wrapped, length, out_response,
                                                                in_framePath, pathDepth, true, frames);
    if (!isDecoded)
    {
        RaiseUnusableAnswer(in_requestName, in_responseName + " could not be decoded");
    }
    // Comes last, once nothing reads wrapped any more, since the body itself is now handed over to
    // the buffer. in_isDoneWithoutFrame says what a missing frame means: for catalog answers that
    // there are no rows, for Execute that the rows are still to be fetched.
    if (nullptr != out_firstFrame)
    {
        out_firstFrame->reset(new POAvaticaProtobufFetchBuffer());
        if (!(*out_firstFrame)->Adopt(io_body, frames, in_isDoneWithoutFrame))
        {
            RaiseUnusableAnswer(in_requestName, in_responseName + " could not be decoded");
        }
    }
}

// Has to run before ThrowIfErrorResponse, which decodes the error without looking at its size.
// Answers that are no server error pass untouched, and so does an error within the limit, which is
// left for others to raise.
void POAvaticaProtobufClient::RefuseOversizedError(const std::string& in_body)
{
    std::string name;
    const char* wrapped = nullptr;
    size_t length = 0;
    if (!Unwrap(in_body, name, wrapped, length) ||
        (name != std::string(RESPONSE_NAME_PREFIX) + "ErrorResponse"))
    {
        return;
    }
    const uint64_t limit = RESTAction::GetAnswerLimit(m_settings);
    uint64_t cost = 0;
    // An error holds no frames to leave out, so the path is empty and the whole message counts.
    if (!POAvaticaProtobufDecodedSize::Estimate(*Protobuf::ErrorResponse::descriptor(), wrapped, length,
                                                nullptr, 0, limit, cost))
    {
        RaiseUnusableAnswer("ErrorResponse", "the server's error could not be decoded");
    }
    if (cost <= limit)
    {
        return;
    }
    if (m_restAction)
    {
        m_restAction->LoseLink();
    }
    throw ErrorException(Support::DIAG_COMM_LINK_FAILURE, 101, varav_wstring("POAnswerTooLargeDecoded"),
                         std::vector<varav_wstring>(1, varav_wstring(std::to_string(limit / (1024 * 1024)))));
}

void POAvaticaProtobufClient::SendRequest(const char* in_request, uint32_t in_length,
                                          std::string& out_response)
{
    // m_restAction is empty before Connect and again after CloseConnection, so this is where a
    // request without a connection ends.
    if (!m_restAction)
    {
        throw ErrorException(Support::DIAG_CONN_DOES_NOT_EXIST, 101,
                             varav_wstring("POConnectionUnavailable"));
    }
    _DataToSend data = {in_request, in_length, 0};
    m_restAction->Post(CONTENT_TYPE, ACCEPT, m_endpointPath, BASE_REQUEST_HEADERS, out_response, data);
}

void POAvaticaProtobufClient::SendTimedRequest(const char* in_request, uint32_t in_length,
                                               std::string& out_response, uint32_t in_timeoutSeconds,
                                               Support::DiagState in_timeoutState,
                                               const std::atomic<bool>* in_isCanceled)
{
    // Calls SendRequest for the error it raises without a connection, so that this error is made
    // in one place.
    if (!m_restAction)
    {
        SendRequest(in_request, in_length, out_response);
        return;
    }
    _DataToSend data = {in_request, in_length, 0};
    m_restAction->Post(CONTENT_TYPE, ACCEPT, m_endpointPath, BASE_REQUEST_HEADERS, out_response, data,
                       in_timeoutSeconds, in_timeoutState, in_isCanceled);
}

void POAvaticaProtobufClient::Exchange(const google::protobuf::Message& in_request,
                                       const std::string& in_requestName, const char* in_failKey,
                                       std::string& out_response, const IExecutionContext& in_context)
{
    const uint32_t queryTimeout = in_context.GetQueryTimeout();
    try
    {
        // The statement's own time limit wins over the connection's, and the state tells which of
        // them ran out. A query timeout of 30 gives 30 seconds and DIAG_TIMEOUT_EXPIRED; a query
        // timeout of 0 gives the connection's limit and DIAG_CONN_TIMEOUT_EXPIRED.
        Exchange(in_request, in_requestName, in_failKey, out_response,
                 (0 != queryTimeout) ? queryTimeout : ConnectionTimeout(),
                 (0 != queryTimeout) ? Support::DIAG_TIMEOUT_EXPIRED : Support::DIAG_CONN_TIMEOUT_EXPIRED,
                 in_context.GetCancelFlag());
    }
    catch (const ErrorException& e)
    {
        // When the client gives up waiting, the server may still be at work on the statement, so
        // the context is told to abandon it. An error answer from the server shows that it has
        // finished with the request, and the statement can be kept.
        if (IsGivenUp(e) && !IsErrorAnswer(out_response))
        {
            in_context.AbandonServerStatement();
        }
        throw;
    }
}

void POAvaticaProtobufClient::Exchange(const google::protobuf::Message& in_request,
                                       const std::string& in_requestName, const char* in_failKey,
                                       std::string& out_response, uint32_t in_timeoutSeconds,
                                       Support::DiagState in_timeoutState,
                                       const std::atomic<bool>* in_isCanceled)
{
    const std::string body = SerializeMessage(in_request, in_requestName);
    // The caller may pass a buffer that still holds an earlier answer, as Fetch does. After a
    // failure an empty response has to mean that nothing came back; old bytes could be taken for
    // the answer to this request.
    out_response.clear();
    try
    {
        SendTimedRequest(body.data(), static_cast<uint32_t>(body.size()), out_response, in_timeoutSeconds,
                         in_timeoutState, in_isCanceled);
    }
    catch (const ErrorException& e)
    {
        // Logged before anything else, since the server's own error may take the place of this one
        // below.
        if (m_log.GetLogLevel() > Support::LOG_INFO)
        {
            m_log.LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, in_requestName.c_str(), "Request failed: %s",
                           DescribeError(e).c_str());
        }
        // An error answer with an HTTP error status still carries the server's own message,
        // read once it is known to fit the bound of an answer.
        RefuseOversizedError(out_response);
        ThrowIfErrorResponse(out_response);
        // An error with a meaning of its own, such as a timeout, keeps its state and message. Only
        // a general one is put into the words of the request that failed.
        if ((Support::DIAG_GENERAL_ERROR != e.GetStateKey()) || e.HasCustomState())
        {
            throw;
        }
        std::vector<varav_wstring> params;
        // The two kinds of message take different parameters. The shared one needs the request's
        // name and the text; a message chosen by in_failKey, such as POAvaticaPrepareRequestError,
        // is given the text only.
        if (nullptr == in_failKey)
        {
            params.push_back(varav_wstring(in_requestName));
        }
        params.push_back(varav_wstring(DescribeError(e)));
        throw ErrorException(
            Support::DIAG_GENERAL_ERROR, 101,
            varav_wstring((nullptr == in_failKey) ? "POAvaticaProtobufResponseError" : in_failKey), params);
    }
}

void POAvaticaProtobufClient::Connect()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "Connect");
    }
    m_hostAndPort = m_settings.GetHostAndPort();
    m_restAction.reset(new RESTAction(m_hostAndPort, m_settings, &m_log));
    // The client chooses the id of the connection. It has to be set before OpenConnection, which
    // sends it, and each later request names the connection by it.
    m_connectionId = GenerateUUID();
    BeginLoginTimeLimit();
    // The login limit begun above is ended on both ways out, so that it does not stay in force
    // after a failed connect.
    try
    {
        OpenConnection();
    }
    catch (...)
    {
        EndLoginTimeLimit();
        throw;
    }
    EndLoginTimeLimit();
}

void POAvaticaProtobufClient::OpenConnection()
{
    Protobuf::OpenConnectionRequest request;
    request.set_connection_id(m_connectionId);
    std::string response;
    Exchange(request, "OpenConnectionRequest", nullptr, response, m_settings.m_loginTimeout,
             Support::DIAG_TIMEOUT_EXPIRED);
    Protobuf::OpenConnectionResponse answer;
    try
    {
        DecodeAnswer(response, "OpenConnectionRequest", "OpenConnectionResponse", answer);
    }
    catch (const ErrorException& e)
    {
        // An answer the server gave with an accepted status that is no OpenConnectionResponse
        // fails the connect, naming what is wrong with it; the server's own error stays its
        // error, and a JSON answer (a server of the JSON protocol) leaves the next protocol to
        // be tried.
        const bool isJson = !response.empty() && ('{' == response[0]);
        // Only errors from RaiseUnusableAnswer are reworded, known by their key; the size check
        // guards the read of parameter 1 below. The Exchange above stands outside this try, so a
        // failed request under the same key is passed on as it is.
        if ((varav_wstring("POAvaticaProtobufResponseError") != e.GetMessageKeyOrText()) || isJson ||
            (e.GetMessageParams().size() < 2))
        {
            throw;
        }
        throw ErrorException(
            Support::DIAG_UNABLE_TO_ESTABLISH_CONN, 101, varav_wstring("POConnectAnswerUnusable"),
            std::vector<varav_wstring>{varav_wstring("OpenConnectionRequest"), e.GetMessageParams()[1],
                                       varav_wstring(RESTAction::PrintableAnswer(response))});
    }

    // The connection is open on the server from here: close it if the rest of the set-up fails.
    m_isConnected = true;
    // m_isConnected is already true at this point because CloseConnection, called in the handler,
    // does nothing without it.
    try
    {
        ConnectionSync(m_settings.m_loginTimeout, Support::DIAG_TIMEOUT_EXPIRED);
        // The table types are not looked at and are freed at once. What counts is that the request
        // succeeds, since a failure here fails the connect.
        std::unique_ptr<POAvaticaProtobufResultSet> tableTypes(
            GetTableTypes(m_settings.m_loginTimeout, Support::DIAG_TIMEOUT_EXPIRED));
    }
    catch (...)
    {
        try
        {
            CloseConnection();
        }
        catch (...)
        {
        }
        // Needed for errors that CloseConnection does not catch itself, which would leave the flag
        // set. The throw that follows passes on the error of the set-up, not one met while
        // closing, because the inner handler has ended by then.
        m_isConnected = false;
        throw;
    }
}

void POAvaticaProtobufClient::ConnectionSync()
{
    // For calls after the login: the connection's time limit applies here, where OpenConnection
    // passes the login timeout.
    ConnectionSync(ConnectionTimeout(), Support::DIAG_CONN_TIMEOUT_EXPIRED);
}

void POAvaticaProtobufClient::ConnectionSync(uint32_t in_timeoutSeconds, Support::DiagState in_timeoutState)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "ConnectionSync");
    }
    Protobuf::ConnectionSyncRequest request;
    request.set_connection_id(m_connectionId);
    Protobuf::ConnectionProperties* properties = request.mutable_conn_props();
    properties->set_is_dirty(true);
    properties->set_auto_commit(m_settings.m_autoCommit);
    // Protobuf does not write a false bool to the wire, so auto_commit = false looks the same as a
    // field never set. The has_ flags tell the server that the value was meant; with m_autoCommit
    // false, only has_auto_commit travels. The same goes for read_only.
    properties->set_has_auto_commit(true);
    properties->set_read_only(false);
    properties->set_has_read_only(true);
    std::string response;
    Exchange(request, "ConnectionSyncRequest", nullptr, response, in_timeoutSeconds, in_timeoutState);
    Protobuf::ConnectionSyncResponse answer;
    DecodeAnswer(response, "ConnectionSyncRequest", "ConnectionSyncResponse", answer);
}

void POAvaticaProtobufClient::CloseConnection()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "CloseConnection");
    }
    // Makes a second call harmless, so the destructor can run after an explicit close or after a
    // connect that failed.
    if (!m_restAction || !m_isConnected)
    {
        return;
    }
    Protobuf::CloseConnectionRequest request;
    request.set_connection_id(m_connectionId);
    std::string response;
    // One attempt only, and never an endless wait: a server that is gone or hangs must not
    // keep the application in SQLDisconnect.
    const uint32_t timeout = (0 != ConnectionTimeout()) ? ConnectionTimeout() : CLOSE_TIMEOUT_SECONDS;
    try
    {
        Exchange(request, "CloseConnectionRequest", nullptr, response, timeout,
                 Support::DIAG_CONN_TIMEOUT_EXPIRED);
        Protobuf::CloseConnectionResponse answer;
        DecodeAnswer(response, "CloseConnectionRequest", "CloseConnectionResponse", answer);
    }
    catch (const ErrorException& e)
    {
        if (m_log.GetLogLevel() > Support::LOG_INFO)
        {
            m_log.LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "CloseConnectionRequest",
                           "Error closing connection.\n Server response: %s", DescribeError(e).c_str());
        }
        // Exchange empties response before it sends, so text here means that an answer of some
        // kind arrived. In that case the error has been logged and the close counts as done.
        if (response.empty())
        {
            // Nothing reached the server: the caller decides whether the connection is lost.
            m_isConnected = false;
            // Dropped before the throw, so that the object is already in its closed state when the
            // caller sees the error.
            m_restAction.reset();
            throw;
        }
    }
    // Reached after a clean close, after an error from the server and after an answer that could
    // not be decoded. In all three the client gives up the connection.
    m_isConnected = false;
    m_restAction.reset();
}

POAvaticaProtobufResultSet* POAvaticaProtobufClient::GetTableTypes()
{
    return GetTableTypes(ConnectionTimeout(), Support::DIAG_CONN_TIMEOUT_EXPIRED);
}

POAvaticaProtobufResultSet* POAvaticaProtobufClient::GetTableTypes(uint32_t in_timeoutSeconds,
                                                                   Support::DiagState in_timeoutState)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "GetTableTypes");
    }
    Protobuf::TableTypesRequest request;
    request.set_connection_id(m_connectionId);
    std::string response;
    Exchange(request, "TableTypesRequest", "POAvaticaMetadataRequestError", response, in_timeoutSeconds,
             in_timeoutState);
    Protobuf::ResultSetResponse answer;
    std::unique_ptr<POAvaticaProtobufFetchBuffer> frame;
    // The path {5} leads from the ResultSetResponse to its first frame, which is left undecoded.
    // The last argument makes an answer without a frame a finished, empty result instead of one to
    // be fetched.
    DecodeAnswer(response, "TableTypesRequest", "ResultSetResponse", answer, FIRST_FRAME_OF_RESULT, 1, &frame,
                 true);
    // Checked before CreateExecutionContext, which takes the signature out of the answer and
    // describes the columns from it.
    if (!answer.has_signature())
    {
        RaiseUnusableAnswer("TableTypesRequest", "the answer has no signature");
    }
    std::unique_ptr<POAvaticaProtobufExecutionContext> context(CreateExecutionContext(answer));
    // The result takes over both the frame and the context; the caller owns the result.
    return new POAvaticaProtobufResultSet(std::move(frame), std::move(context), *this, m_settings, m_log);
}

namespace
{

std::string RestrictionText(DSI::DSIMetadataRestrictions& io_restrictions, DSI::DSIOutputMetadataColumnTag in_tag)
{
    // Reading inserts: the caller sees every tag the request looked at.
    const varav_wstring& text = io_restrictions[in_tag];
    // A null restriction and an empty one come out alike and cannot be told apart in the request.
    return (text.IsNull() || (0 == text.GetLength())) ? std::string() : text.GetAsUTF8();
}

} // namespace

const std::map<DSI::DSIOutputMetadataColumnTag, std::string>& POAvaticaProtobufClient::GetMetadataColumnNames()
{
    // Built once, at the first call, and shared by all clients; the reference stays valid as long
    // as the program runs normally. Apart from TAG_USER_DATA_TYPE, which is read from
    // SOURCE_DATA_TYPE, the column names follow the tags. A tag that is not listed makes
    // GetColumnsMetadataResultColumnIndex throw.
    static const std::map<DSI::DSIOutputMetadataColumnTag, std::string> s_names = {
        {DSI::TAG_TABLE_CAT, "TABLE_CAT"},
        {DSI::TAG_TABLE_SCHEM, "TABLE_SCHEM"},
        {DSI::TAG_TABLE_NAME, "TABLE_NAME"},
        {DSI::TAG_TABLE_TYPE, "TABLE_TYPE"},
        {DSI::TAG_REMARKS, "REMARKS"},
        {DSI::TAG_COLUMN_NAME, "COLUMN_NAME"},
        {DSI::TAG_DATA_TYPE, "DATA_TYPE"},
        {DSI::TAG_TYPE_NAME, "TYPE_NAME"},
        {DSI::TAG_COLUMN_SIZE, "COLUMN_SIZE"},
        {DSI::TAG_BUFFER_LENGTH, "BUFFER_LENGTH"},
        {DSI::TAG_DECIMAL_DIGITS, "DECIMAL_DIGITS"},
        {DSI::TAG_NUM_PREC_RADIX, "NUM_PREC_RADIX"},
        {DSI::TAG_NULLABLE, "NULLABLE"},
        {DSI::TAG_COLUMN_DEF, "COLUMN_DEF"},
        {DSI::TAG_SQL_DATA_TYPE, "SQL_DATA_TYPE"},
        {DSI::TAG_SQL_DATETIME_SUB, "SQL_DATETIME_SUB"},
        {DSI::TAG_CHAR_OCTET_LENGTH, "CHAR_OCTET_LENGTH"},
        {DSI::TAG_ORDINAL_POSITION, "ORDINAL_POSITION"},
        {DSI::TAG_IS_NULLABLE, "IS_NULLABLE"},
        {DSI::TAG_USER_DATA_TYPE, "SOURCE_DATA_TYPE"},
    };
    return s_names;
}

POAvaticaProtobufResultSet*
POAvaticaProtobufClient::RequestCatalog(const google::protobuf::Message& in_request, const char* in_name,
                                        const POCancelFlag& in_cancelFlag)
{
    std::string response;
    // There is no execution context before the answer has come, so the connection's time limit is
    // used and the cancel flag is passed by hand.
    Exchange(in_request, in_name, "POAvaticaMetadataRequestError", response, ConnectionTimeout(),
             Support::DIAG_CONN_TIMEOUT_EXPIRED, in_cancelFlag.get());
    Protobuf::ResultSetResponse answer;
    std::unique_ptr<POAvaticaProtobufFetchBuffer> frame;
    DecodeAnswer(response, in_name, "ResultSetResponse", answer, FIRST_FRAME_OF_RESULT, 1, &frame, true);
    if (!answer.has_signature())
    {
        // The statement behind the answer is still closed.
        std::unique_ptr<POAvaticaProtobufExecutionContext> context(
            new POAvaticaProtobufExecutionContext(m_settings, m_log, *this));
        // The context is told of the statement although it will never serve a result: it goes out
        // of scope when RaiseUnusableAnswer throws, and the statement goes with it.
        if (answer.own_statement())
        {
            context->AdoptCatalogStatement(m_connectionId, answer.statement_id());
        }
        RaiseUnusableAnswer(in_name, "the answer has no signature");
    }
    std::unique_ptr<POAvaticaProtobufExecutionContext> context(CreateExecutionContext(answer));
    // Later fetches take their cancel flag from the context, so without this only the first
    // request could be canceled.
    context->SetCancelFlag(in_cancelFlag);
    return new POAvaticaProtobufResultSet(std::move(frame), std::move(context), *this, m_settings, m_log);
}

DSI::IResult* POAvaticaProtobufClient::GetTablesMetadata(DSI::DSIMetadataRestrictions& io_restrictions,
                                                         const POCancelFlag& in_cancelFlag)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "GetTablesMetadata");
    }
    Protobuf::TablesRequest request;
    request.set_connection_id(m_connectionId);
    request.set_catalog(RestrictionText(io_restrictions, DSI::TAG_TABLE_CAT));
    request.set_schema_pattern(RestrictionText(io_restrictions, DSI::TAG_TABLE_SCHEM));
    request.set_table_name_pattern(RestrictionText(io_restrictions, DSI::TAG_TABLE_NAME));
    // The value is dropped on purpose. The call only enters the tag in io_restrictions, which
    // shows the caller that the table type was looked at; the request itself carries no table
    // type.
    RestrictionText(io_restrictions, DSI::TAG_TABLE_TYPE);
    return RequestCatalog(request, "TablesRequest", in_cancelFlag);
}

DSI::IResult* POAvaticaProtobufClient::GetSchemasMetadata(const POCancelFlag& in_cancelFlag)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "GetSchemasMetadata");
    }
    Protobuf::SchemasRequest request;
    // Carries no restrictions, so the server is asked for all schemas.
    request.set_connection_id(m_connectionId);
    return RequestCatalog(request, "SchemasRequest", in_cancelFlag);
}

DSI::IResult* POAvaticaProtobufClient::GetColumnsMetadata(DSI::DSIMetadataRestrictions& io_restrictions,
                                                          const POCancelFlag& in_cancelFlag)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "GetColumnsMetadata");
    }
    Protobuf::ColumnsRequest request;
    request.set_connection_id(m_connectionId);
    request.set_catalog(RestrictionText(io_restrictions, DSI::TAG_TABLE_CAT));
    request.set_schema_pattern(RestrictionText(io_restrictions, DSI::TAG_TABLE_SCHEM));
    request.set_table_name_pattern(RestrictionText(io_restrictions, DSI::TAG_TABLE_NAME));
    request.set_column_name_pattern(RestrictionText(io_restrictions, DSI::TAG_COLUMN_NAME));
    return RequestCatalog(request, "ColumnsRequest", in_cancelFlag);
}

uint16_t POAvaticaProtobufClient::GetColumnsMetadataResultColumnIndex(DSI::IResult& in_result,
                                                                      DSI::DSIOutputMetadataColumnTag in_tag)
{
    const auto found = GetMetadataColumnNames().find(in_tag);
    if (GetMetadataColumnNames().end() == found)
    {
        throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("InvalidColumnsMetadataResultColumnTag"),
                             -1, -1);
    }
    // Goes from tag to column name to the position in this very result, so the order in which the
    // server sends its columns does not matter. The cast is not checked: in_result has to be a
    // result made by this client.
    return static_cast<POAvaticaProtobufResultSet&>(in_result).GetColumnIndex(found->second);
}

IExecutionContext* POAvaticaProtobufClient::CreateExecutionContext()
{
    // An empty context, without statement or columns, which Prepare fills in later. The caller
    // owns it.
    return new POAvaticaProtobufExecutionContext(m_settings, m_log, *this);
}

POAvaticaProtobufExecutionContext*
POAvaticaProtobufClient::CreateExecutionContext(Protobuf::ResultSetResponse& io_answer)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "CreateExecutionContext");
    }
    std::unique_ptr<POAvaticaProtobufExecutionContext> context(
        new POAvaticaProtobufExecutionContext(m_settings, m_log, *this));
    // The statement first: a signature the context refuses still leaves it closed.
    if (io_answer.own_statement())
    {
        context->AdoptCatalogStatement(m_connectionId, io_answer.statement_id());
    }
    // release_signature moves the signature out of the answer, which has none afterwards. Callers
    // therefore check has_signature first and must not read the signature again.
    context->InitializeMetadata(std::unique_ptr<Protobuf::Signature>(io_answer.release_signature()));
    // Until here the unique_ptr frees the context if a step throws; from here on the caller owns
    // it.
    return context.release();
}

DSI::IResult* POAvaticaProtobufClient::Prepare(const std::string& in_sql, IExecutionContext& io_context)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "Prepare");
    }
    POAvaticaProtobufExecutionContext& context = static_cast<POAvaticaProtobufExecutionContext&>(io_context);
    Protobuf::PrepareRequest request;
    request.set_connection_id(m_connectionId);
    request.set_sql(in_sql.c_str());
    // The largest possible value, so that the prepare sets no limit of its own on the rows.
    request.set_max_row_count(UINT64_MAX);
    std::string response;
    // Sent with the context, so the statement's query timeout and cancel flag already hold for the
    // prepare.
    Exchange(request, "PrepareRequest", "POAvaticaPrepareRequestError", response, context);
    Protobuf::PrepareResponse answer;
    DecodeAnswer(response, "PrepareRequest", "PrepareResponse", answer);
    if (!answer.has_statement())
    {
        RaiseUnusableAnswer("PrepareRequest", "the answer has no statement");
    }
    // The handle moves from the answer into the context, which later supplies the statement id and
    // signature to Execute, Fetch and CloseStatement.
    context.InitializeMetadata(std::unique_ptr<Protobuf::StatementHandle>(answer.release_statement()));
    // A prepared statement has columns but no rows yet. An empty frame marked as done gives a
    // result that can describe its columns and is at its end at once, with nothing to fetch.
    std::unique_ptr<Protobuf::Frame> frame(new Protobuf::Frame());
    frame->set_done(true);
    return new POAvaticaProtobufResultSet(std::move(frame), context, *this, m_settings, m_log);
}

DSI::IResult* POAvaticaProtobufClient::Execute(IExecutionContext& in_context,
                                               DSI::IParameterSetIter* in_parameters)
{
    if (nullptr != in_parameters)
    {
        // Parameter sets reach this client through the other Execute, one set per call.
        throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("PONotImplemented"),
                             std::vector<varav_wstring>(1, varav_wstring("parameter set iterator")));
    }
    // Runs set 1 with an empty list of values, so the request carries no parameter values.
    return Execute(in_context, 1, std::vector<POParameterValue>());
}

DSI::IResult* POAvaticaProtobufClient::Execute(IExecutionContext& in_context, uint32_t in_setIndex,
                                               const std::vector<POParameterValue>& in_values)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "Execute");
    }
    POAvaticaProtobufExecutionContext& context = static_cast<POAvaticaProtobufExecutionContext&>(in_context);
    Protobuf::ExecuteRequest request;
    Protobuf::StatementHandle* handle = request.mutable_statementhandle();
    handle->set_connection_id(m_connectionId);
    handle->set_id(context.GetStatementId());
    *handle->mutable_signature() = context.GetSignature();
    // The size of one block of rows is asked for here, and RefuseExtraRows below holds the first
    // frame to the same number. Further blocks are requested by Fetch.
    request.set_max_row_count(static_cast<uint64_t>(m_settings.m_rowsFetchPerBlock));
    request.set_has_parameter_values(true);
    if (context.IsParameterized())
    {
        // The cache and the iterator are reached through this reference, so it has to live until
        // the loop is done.
        SQLEngine::DSIExtParameterCacheManager::ParameterCacheReference reference =
            context.GetParameterCacheReference();
        SQLEngine::DSIExtParameterCacheManager::ParameterCache& cache = reference.GetParameterCache();
        const SQLEngine::DSIExtParameterCacheManager::ParameterCache::const_iterator set =
            cache.find(in_setIndex);
        for (size_t i = 0; i < in_values.size(); ++i)
        {
            const POParameterValue& parameter = in_values[i];
            // Parameters are numbered from 1 in ODBC and in the cache, while in_values starts at
            // 0: in_values[0] is parameter 1. One value is added for each entry, in order, because
            // the request carries no numbers.
            const uint16_t number = static_cast<uint16_t>(i + 1);
            Protobuf::TypedValue* value = request.add_parameter_values();
            // The cache is looked up by set and then by parameter. If either is missing, no data
            // was pushed for this parameter and its bound value is sent.
            if ((cache.end() == set) || (set->second.end() == set->second.find(number)))
            {
                BuildTypedValue(parameter.m_sqlType, parameter.m_value, *value);
                continue;
            }
            // Data pushed at execution time: the pieces, joined, are the value.
            Support::AutoPtr<Support::SqlTypeMetadata> type;
            // Declared out here so that the joined value still exists while BuildTypedValue reads
            // it.
            Support::AutoPtr<SqlData> holder;
            BuildTypedValue(parameter.m_sqlType,
                            POParameterValueReader::JoinPieces(parameter.m_sqlType, set->second.find(number)->second,
                                                               type, holder),
                            *value);
        }
    }
    std::string response;
    Exchange(request, "ExecuteRequest", "POAvaticaExecuteError", response, context);
    // WireMessage.wrapped_message, ExecuteResponse.results, ResultSetResponse.first_frame.
    static const uint32_t FIRST_FRAME_PATH[] = {2, 1, 5};
    // Has to come before DecodeAnswer, which hands the body over to the frame buffer. The path
    // here starts at the WireMessage and so begins with 2; the one given to DecodeAnswer starts
    // inside the wrapped message and is one step shorter.
    RefuseExtraRows(response, FIRST_FRAME_PATH, 3, "ExecuteRequest", request.max_row_count());
    Protobuf::ExecuteResponse answer;
    // ExecuteResponse.results, ResultSetResponse.first_frame: read where it lies. Without a
    // frame, the rows come by fetch.
    static const uint32_t RESULT_FIRST_FRAME_PATH[] = {1, FIRST_FRAME_OF_RESULT[0]};
    std::unique_ptr<POAvaticaProtobufFetchBuffer> frame;
    DecodeAnswer(response, "ExecuteRequest", "ExecuteResponse", answer, RESULT_FIRST_FRAME_PATH, 2, &frame,
                 false);
    // Looked at before the results, so that a statement the server has lost is not reported as an
    // answer without a result.
    if (answer.missing_statement())
    {
        throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("POStatementLost"));
    }
    if (0 == answer.results_size())
    {
        RaiseUnusableAnswer("ExecuteRequest", "the answer has no result");
    }
    // Only the first result is used, the same one whose frame MergeAroundFrames has kept.
    Protobuf::ResultSetResponse* result = answer.mutable_results(0);
    // Rows when the answer describes columns or carries a frame; otherwise a count.
    const bool hasRows =
        frame->HasFrame() || (result->has_signature() && (0 != result->signature().columns_size()));
    if (!hasRows)
    {
        return new POAvaticaProtobufRowCountResult(result->update_count(), ChangesRows(context.GetQuery()), m_log);
    }
    // A frame can come without a description of its columns. The ones the context already has then
    // stay in force.
    if (result->has_signature() && (0 != result->signature().columns_size()))
    {
        // The rows are the server's as it describes them now: a table made again since the
        // prepare has other columns, which the statement's are from now on.
        context.AdoptResultColumns(result->signature());
    }
    // Unlike a catalog result, this one only refers to the context, which belongs to the caller
    // and has to outlive it.
    return new POAvaticaProtobufResultSet(std::move(frame), context, *this, m_settings, m_log);
}

void POAvaticaProtobufClient::Fetch(const IExecutionContext& in_context, uint64_t in_offset,
                                    _IPOFetchBuffer& io_buffer)
{
    _POAvaticaBuffer& buffer = static_cast<_POAvaticaBuffer&>(io_buffer);
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "Fetch");
    }
    const POAvaticaProtobufExecutionContext& context =
        static_cast<const POAvaticaProtobufExecutionContext&>(in_context);
    // The buffer is used for one fetch after another, so the last error is cleared first. Failures
    // of this fetch are stored in the buffer instead of being thrown, and whoever reads the buffer
    // has to ask for them.
    buffer.ClearError();
    try
    {
        Protobuf::FetchRequest request;
        request.set_connection_id(m_connectionId);
        request.set_statement_id(context.GetStatementId());
        request.set_offset(in_offset);
        request.set_fetch_max_row_count(static_cast<uint32_t>(m_settings.m_rowsFetchPerBlock));
        // The answer is written straight into the buffer that its rows are later read from.
        Exchange(request, "FetchRequest", "POAvaticaFetchError", buffer.m_response, context);
        // WireMessage.wrapped_message, FetchResponse.frame.
        static const uint32_t FRAME_PATH[] = {2, 1};
        RefuseExtraRows(buffer.m_response, FRAME_PATH, 2, "FetchRequest", request.fetch_max_row_count());
        // The frame is read where it lies; only a server's error is decoded.
        RefuseOversizedError(buffer.m_response);
    }
    catch (const ErrorException& e)
    {
        buffer.SetError(e);
    }
    catch (...)
    {
        // Catches what is no ErrorException, such as a failed allocation, and quotes the start of
        // whatever had arrived by then.
        const varav_wstring quote(RESTAction::PrintableAnswer(buffer.m_response));
        buffer.SetError(ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("POAvaticaFetchError"),
                                       std::vector<varav_wstring>(1, quote)));
    }
}

void POAvaticaProtobufClient::RefuseExtraRows(const std::string& in_answer, const uint32_t* in_path,
                                              size_t in_depth, const char* in_requestName, uint64_t in_asked)
{
    // Frame.rows.
    const uint32_t ROWS = 3;
    uint64_t rows = 0;
    // Counts the rows on the wire without decoding them, by following in_path to the frame. With
    // 1000 rows asked for, 1000 pass and 1001 are refused.
    if (!POAvaticaProtobufWireReader::CountNested(in_answer.data(), in_answer.size(), in_path, in_depth, ROWS,
                                                  in_asked, rows) ||
        (rows <= in_asked))
    {
        // Bytes that are no answer are named by the decoding that follows.
        return;
    }
    if (m_restAction)
    {
        m_restAction->LoseLink();
    }
    throw ErrorException(Support::DIAG_COMM_LINK_FAILURE, 101, varav_wstring("POFrameTooManyRows"),
                         std::vector<varav_wstring>{varav_wstring(in_requestName),
                                                    varav_wstring(std::to_string(in_asked))});
}

void POAvaticaProtobufClient::CloseStatement(const IExecutionContext& in_context)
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
    const POAvaticaProtobufExecutionContext& context =
        static_cast<const POAvaticaProtobufExecutionContext&>(in_context);
    Protobuf::CloseStatementRequest request;
    request.set_connection_id(m_connectionId);
    request.set_statement_id(context.GetStatementId());
    std::string response;
    try
    {
        // Uses the connection's time limit and no cancel flag, so a statement that was canceled
        // can still be closed.
        Exchange(request, "CloseStatementRequest", nullptr, response, ConnectionTimeout(),
                 Support::DIAG_CONN_TIMEOUT_EXPIRED);
    }
    catch (const ErrorException& e)
    {
        if (m_log.GetLogLevel() > Support::LOG_INFO)
        {
            m_log.LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "CloseStatementRequest",
                           "Error closing statement.\n Server response: %s", DescribeError(e).c_str());
        }
        // A request that failed is reported to the caller, unlike the unusable answer handled
        // below.
        throw;
    }
    // An answer has arrived, so the request did reach the server. If it cannot be decoded or names
    // another message, that is only logged.
    try
    {
        Protobuf::CloseStatementResponse answer;
        DecodeAnswer(response, "CloseStatementRequest", "CloseStatementResponse", answer);
    }
    catch (const ErrorException& e)
    {
        if (m_log.GetLogLevel() > Support::LOG_INFO)
        {
            m_log.LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "CloseStatementRequest",
                           "Error closing statement.\n Server response: %s", DescribeError(e).c_str());
        }
    }
}

void POAvaticaProtobufClient::InterruptResponse()
{
    if (m_restAction)
    {
        m_restAction->InterruptResponse();
    }
}

std::vector<std::string> POAvaticaProtobufClient::GetWarnings() const
{
    // The warnings are held by m_restAction and are gone once the connection is closed.
    return m_restAction ? m_restAction->GetWarnings() : std::vector<std::string>();
}

void POAvaticaProtobufClient::BuildTypedValue(int16_t in_sqlType, SqlData* in_value,
                                              Protobuf::TypedValue& out_value)
{
    // A missing value and a null one are sent alike, as type OBJECT with the null flag. This has
    // to come first, since the lines below read the value's metadata and buffer.
    if ((nullptr == in_value) || in_value->IsNull())
    {
        out_value.set_type(static_cast<Protobuf::Rep>(
            POAvaticaProtobufResultSetUtils::GetEnumFromAvaticaRepresentation("OBJECT")));
        out_value.set_null(true);
        return;
    }
    const int16_t sqlType = ParameterTypeToSend(in_sqlType);
    const bool isUnsigned = in_value->GetMetadata()->IsUnsigned();
    if (SQL_DECIMAL == sqlType)
    {
        // Exact text, so that no digit is lost on the way.
        out_value.set_type(Protobuf::BIG_DECIMAL);
        out_value.set_string_value(
            static_cast<Support::ZOVExactNumericType*>(in_value->GetBuffer())->ToString(true));
        return;
    }
    const int16_t vidovevType = VidovevUtils::GetVidovevTypeFromSqlType(sqlType, isUnsigned);
    std::string representation;
    VidovevUtils::GetAvaticaRepresentationFromVidovevType(vidovevType, representation);
    // The type tells the server which field of the TypedValue to read, so it has to agree with the
    // setter that the switch below uses.
    out_value.set_type(static_cast<Protobuf::Rep>(
        POAvaticaProtobufResultSetUtils::GetEnumFromAvaticaRepresentation(representation)));
    switch (sqlType)
    {
    case SQL_CHAR:
    case SQL_VARCHAR:
        // The length is passed along, so text with a zero byte inside is sent whole.
        out_value.set_string_value(static_cast<const char*>(in_value->GetBuffer()), in_value->GetLength());
        break;
    case SQL_WCHAR:
    case SQL_WVARCHAR:
        // The server reads UTF-8 text.
        out_value.set_string_value(varav_wstring(*in_value).GetAsUTF8());
        break;
    case SQL_INTEGER:
        // The second argument is the width of the buffer in bytes: 4 here, then 2, 1 and 8. The
        // sign has to be known as well, since a single byte 0xFF is 255 when unsigned and -1 when
        // signed.
        out_value.set_number_value(POParameterValueReader::ReadInteger(*in_value, 4, isUnsigned));
        break;
    case SQL_SMALLINT:
        out_value.set_number_value(POParameterValueReader::ReadInteger(*in_value, 2, isUnsigned));
        break;
    case SQL_TINYINT:
        out_value.set_number_value(POParameterValueReader::ReadInteger(*in_value, 1, isUnsigned));
        break;
    case SQL_BIGINT:
        out_value.set_number_value(POParameterValueReader::ReadInteger(*in_value, 8, isUnsigned));
        break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        // In ODBC, SQL_FLOAT is held as a double just as SQL_DOUBLE is, so one read serves both.
        out_value.set_double_value(*static_cast<const double*>(in_value->GetBuffer()));
        break;
    // The codes of ODBC 2, such as SQL_DATE (9), stand beside those of ODBC 3, such as
    // SQL_TYPE_DATE (91). ParameterTypeToSend leaves them alone, so in_sqlType and sqlType are
    // equal in this branch.
    case SQL_DATE:
    case SQL_TYPE_DATE:
    case SQL_TIME:
    case SQL_TYPE_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        out_value.set_number_value(POParameterValueReader::ReadDateTime(
            in_sqlType, *in_value, DriverSupport::DSConversionUtils::PROLEPTIC_GREGORIAN));
        break;
    case SQL_BIT:
        // Any byte other than 0 counts as true.
        out_value.set_bool_value(0 != *static_cast<const uint8_t*>(in_value->GetBuffer()));
        break;
    case SQL_BINARY:
    case SQL_VARBINARY:
    {
        // Bytes cannot go into a protobuf string as they are, because it must be UTF-8, so they
        // are sent as Base64: 01 02 03 becomes "AQID".
        std::string text;
        DriverSupport::DSEncryptionUtils::Base64Encode(static_cast<const uint8_t*>(in_value->GetBuffer()),
                                                       in_value->GetLength(), text);
        out_value.set_string_value(text);
        break;
    }
    default:
    {
        // A type without a case is refused here, before the request goes out.
        std::vector<varav_wstring> params;
        params.push_back(varav_wstring("Vidovev"));
        params.push_back(varav_wstring("UNKNOWN_TYPE"));
        throw ErrorException(Support::DIAG_GENERAL_ERROR, 101, varav_wstring("POUnknownType"), params);
    }
    }
}

} // namespace Vidovev
} // namespace Varav
