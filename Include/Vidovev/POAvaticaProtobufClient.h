// The Avatica client for servers that speak protocol buffers: the message envelope, the
// connection's life on the server, statements, parameter values and fetches.
#ifndef VARAV_VIDOVEV_POAVATICAPROTOBUFCLIENT_H
#define VARAV_VIDOVEV_POAVATICAPROTOBUFCLIENT_H

#include "DSI/DSIMetadataTableID.h"
#include "Support/DiagState.h"
#include "Vidovev/POAvaticaClient.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace google
{
namespace protobuf
{
class Message;
} // namespace protobuf
} // namespace google

namespace Varav
{
namespace Support
{
class SqlData;
} // namespace Support

namespace Vidovev
{
namespace Protobuf
{
class ResultSetResponse;
class TypedValue;
} // namespace Protobuf

class POAvaticaProtobufExecutionContext;
class POAvaticaProtobufFetchBuffer;
class POAvaticaProtobufResultSet;
class _POAvaticaBuffer;

class POAvaticaProtobufClient : public POAvaticaClient
{
public:
    static const char* const REQUEST_NAME_PREFIX;
    static const char* const RESPONSE_NAME_PREFIX;

    POAvaticaProtobufClient(VidovevSettings& in_settings, Support::ILogger& in_log);

    // Closes the connection on the server; never throws.
    virtual ~POAvaticaProtobufClient();

    void CloseConnection() override;
    void CloseStatement(const IExecutionContext& in_context) override;
    void ConnectionSync() override;
    IExecutionContext* CreateExecutionContext() override;
    DSI::IResult* Execute(IExecutionContext& in_context, DSI::IParameterSetIter* in_parameters) override;
    // The buffer is a _POAvaticaBuffer.
    void Fetch(const IExecutionContext& in_context, uint64_t in_offset, _IPOFetchBuffer& io_buffer) override;
    DSI::IResult* Prepare(const std::string& in_sql, IExecutionContext& io_context) override;

    // Opens the connection within the login time-out: OpenConnection, a connection sync and
    // the table types.
    void Connect() override;
    void SendRequest(const char* in_request, uint32_t in_length, std::string& out_response) override;

    // SendRequest within a time limit (0: none) whose expiry fails with in_timeoutState, for the
    // statement whose cancel flag is given (null for the connection's own requests): a request
    // whose statement is cancelled is not sent, or ends, with HY008.
    virtual void SendTimedRequest(const char* in_request, uint32_t in_length, std::string& out_response,
                                  uint32_t in_timeoutSeconds, Support::DiagState in_timeoutState,
                                  const std::atomic<bool>* in_isCanceled);

    DSI::IResult* Execute(IExecutionContext& in_context, uint32_t in_setIndex,
                          const std::vector<POParameterValue>& in_values) override;

    // A context over a catalog answer's signature (taken over), holding the statement the
    // answer opened, if any, so that it is closed whatever becomes of the context.
    POAvaticaProtobufExecutionContext* CreateExecutionContext(Protobuf::ResultSetResponse& io_answer);

    // The server's table types (caller owns).
    POAvaticaProtobufResultSet* GetTableTypes();

    // Catalog answers (caller owns), each closing its server statement when it goes. The
    // restrictions read are added to the map with a null text when absent; texts go as UTF-8,
    // unchanged. The table-type restriction is not sent: every type comes back.
    DSI::IResult* GetTablesMetadata(DSI::DSIMetadataRestrictions& io_restrictions,
                                    const POCancelFlag& in_cancelFlag) override;
    DSI::IResult* GetSchemasMetadata(const POCancelFlag& in_cancelFlag) override;
    DSI::IResult* GetColumnsMetadata(DSI::DSIMetadataRestrictions& io_restrictions,
                                     const POCancelFlag& in_cancelFlag) override;

    // The index, in a catalog answer of this client, of the server column that feeds the tag;
    // "InvalidColumnsMetadataResultColumnTag" for a tag without a server column.
    uint16_t GetColumnsMetadataResultColumnIndex(DSI::IResult& in_result,
                                                 DSI::DSIOutputMetadataColumnTag in_tag) override;

    // The server column of each tag that a catalog answer can feed.
    static const std::map<DSI::DSIOutputMetadataColumnTag, std::string>& GetMetadataColumnNames();

    void InterruptResponse() override;

    std::vector<std::string> GetWarnings() const override;

    const std::string& GetConnectionId() const { return m_connectionId; }
    bool IsConnected() const { return m_isConnected; }

    // The request body: the message wrapped in a WireMessage named after it.
    static std::string SerializeMessage(const google::protobuf::Message& in_message,
                                        const std::string& in_name);

    // Unwraps an answer and decodes it whole, with no bound of its decoded size (the client's
    // own reading holds each answer to one first): UnwrapAnswer's failures, or
    // "POAvaticaProtobufResponseError" naming the request for bytes that are not the message.
    static void ParseResponse(const std::string& in_body, const std::string& in_requestName,
                              const std::string& in_responseName, google::protobuf::Message& out_response);

    // The wrapped message of an answer named in_responseName, where it lies, without decoding
    // it: an ErrorResponse is raised as the server's error (with its SQLSTATE when it carries
    // a valid one; its decoded size must be known to fit already); an empty body, another
    // answer or bytes that are no WireMessage fail with "POAvaticaProtobufResponseError"
    // naming the request.
    static void UnwrapAnswer(const std::string& in_body, const std::string& in_requestName,
                             const std::string& in_responseName, const char*& out_wrapped,
                             size_t& out_length);

    // Raises the server's error when the body is an ErrorResponse; returns otherwise.
    static void ThrowIfErrorResponse(const std::string& in_body);

    // One typed parameter value. DECIMAL and NUMERIC travel as exact BIG_DECIMAL text; a date,
    // time or timestamp that cannot be converted fails with 22008.
    static void BuildTypedValue(int16_t in_sqlType, Support::SqlData* in_value,
                                Protobuf::TypedValue& out_value);

private:
    // The requests of Connect, closing what the server opened when one of them fails.
    void OpenConnection();

    // Sends a catalog request for the statement whose cancel flag is given and makes the
    // result set of its answer; the fetches of its later frames are the statement's too.
    POAvaticaProtobufResultSet* RequestCatalog(const google::protobuf::Message& in_request,
                                               const char* in_name, const POCancelFlag& in_cancelFlag);

    // Sends the request; a failure raises the server's error, the transport's error when it
    // names another state (authentication, time-out, cancel), or in_failKey with the cause's
    // text. in_isCanceled: the cancel flag of the statement the request is for (null for the
    // connection's own requests).
    void Exchange(const google::protobuf::Message& in_request, const std::string& in_requestName,
                  const char* in_failKey, std::string& out_response, uint32_t in_timeoutSeconds,
                  Support::DiagState in_timeoutState, const std::atomic<bool>* in_isCanceled = nullptr);

    // Exchange within the statement's query time-out, or else the connection's, for the
    // statement of the context (its cancel flag).
    void Exchange(const google::protobuf::Message& in_request, const std::string& in_requestName,
                  const char* in_failKey, std::string& out_response, const IExecutionContext& in_context);

    // Unwraps an answer as ParseResponse does, held to the bound of an answer once decoded:
    // one whose message objects would take more than the bound (POAvaticaProtobufDecodedSize)
    // is refused undecoded, 08S01 "POAnswerTooLargeDecoded", the connection lost. With
    // out_firstFrame, the frames at in_framePath (field numbers from the answer's message to a
    // frame; under the first of a repeated message only) are not decoded: the buffer takes
    // the answer's bytes and finds their rows where they lie (an answer without a frame: no
    // rows, and no more when in_isDoneWithoutFrame).
    void DecodeAnswer(std::string& io_body, const std::string& in_requestName,
                      const std::string& in_responseName, google::protobuf::Message& out_response,
                      const uint32_t* in_framePath = nullptr, size_t in_pathDepth = 0,
                      std::unique_ptr<POAvaticaProtobufFetchBuffer>* out_firstFrame = nullptr,
                      bool in_isDoneWithoutFrame = true);

    // Refuses an error answer whose decoding would take more than the bound of an answer,
    // before the server's error is read from it.
    void RefuseOversizedError(const std::string& in_body);

    // Refuses an answer whose frame (at in_path, field numbers from the WireMessage to the
    // frame) holds more rows than in_asked, the rows the request asked for, before anything
    // decodes it: 08S01 "POFrameTooManyRows", the connection lost. A decoded row costs more
    // than its bytes on the wire, so the answer's byte bound alone would not bound it.
    void RefuseExtraRows(const std::string& in_answer, const uint32_t* in_path, size_t in_depth,
                         const char* in_requestName, uint64_t in_asked);

    // The limit of the requests that are not part of connecting or executing.
    uint32_t ConnectionTimeout() const { return m_settings.m_connectionTimeout; }

    void ConnectionSync(uint32_t in_timeoutSeconds, Support::DiagState in_timeoutState);
    POAvaticaProtobufResultSet* GetTableTypes(uint32_t in_timeoutSeconds, Support::DiagState in_timeoutState);

    std::string m_connectionId;
};

} // namespace Vidovev
} // namespace Varav

#endif
