// What the two Avatica JSON clients share: connecting, the connection's properties, prepare,
// fetch, the catalog requests, parameter values and the checks made on the answers. How a
// request travels, how the connection opens and how a statement runs and closes belong to
// the server generation's own client.
#ifndef VARAV_VIDOVEV_POAVATICAJSONCLIENT_H
#define VARAV_VIDOVEV_POAVATICAJSONCLIENT_H

#include "Support/DiagState.h"
#include "Vidovev/POAvaticaClient.h"
#include "SQLEngine/DSIExt/DSIExtParameterCacheManager.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Varav
{
namespace Vidovev
{

class POAvaticaJSONExecutionContext;
class POAvaticaJSONResultSet;
class _POAvaticaBuffer;

// The restrictions of a catalog request; an empty text restricts nothing.
struct POCatalogRestrictions
{
    std::string m_schema;
    std::string m_table;
    std::string m_tableTypes;
    std::string m_column;
};

class POAvaticaJSONClient : public POAvaticaClient
{
public:
    static const char* const JSON_CONTENT_TYPE;
    static const char* const JSON_ACCEPT_CONTENT_TYPE;

    POAvaticaJSONClient(VidovevSettings& in_settings, Support::ILogger& in_log);

    // The concrete clients close the connection in their destructors, while their
    // SendRequest still exists.
    virtual ~POAvaticaJSONClient();

    void CloseConnection() override;
    void ConnectionSync() override;
    IExecutionContext* CreateExecutionContext() override;
    DSI::IResult* Execute(IExecutionContext& in_context, DSI::IParameterSetIter* in_parameters) override;
    void Fetch(const IExecutionContext& in_context, uint64_t in_offset, _IPOFetchBuffer& io_buffer) override;
    DSI::IResult* Prepare(const std::string& in_sql, IExecutionContext& io_context) override;
    void Connect() override;

    // Runs the prepared statement with exactly one parameter set (each server generation's own).
    DSI::IResult* Execute(IExecutionContext& in_context, uint32_t in_setIndex,
                          const std::vector<POParameterValue>& in_values) override = 0;

    // A context over a catalog or result-set answer (caller owns).
    POAvaticaJSONExecutionContext* CreateExecutionContext(const std::string& in_response);

    // Catalog requests; each result owns its context (caller owns the result). The table types
    // are the connection's; the others are made for the statement whose cancel flag is given
    // (none: the connection's), and so are the fetches of their later frames.
    POAvaticaJSONResultSet* GetTableTypes();
    POAvaticaJSONResultSet* RequestSchemas(const POCancelFlag& in_cancelFlag = POCancelFlag());
    POAvaticaJSONResultSet* RequestTables(const POCatalogRestrictions& in_restrictions,
                                          const POCancelFlag& in_cancelFlag = POCancelFlag());
    POAvaticaJSONResultSet* RequestColumns(const POCatalogRestrictions& in_restrictions,
                                           const POCancelFlag& in_cancelFlag = POCancelFlag());

    // The catalog requests of the client interface, over the ones above.
    DSI::IResult* GetTablesMetadata(DSI::DSIMetadataRestrictions& io_restrictions,
                                    const POCancelFlag& in_cancelFlag) override;
    DSI::IResult* GetSchemasMetadata(const POCancelFlag& in_cancelFlag) override;
    DSI::IResult* GetColumnsMetadata(DSI::DSIMetadataRestrictions& io_restrictions,
                                     const POCancelFlag& in_cancelFlag) override;
    uint16_t GetColumnsMetadataResultColumnIndex(DSI::IResult& in_result,
                                                 DSI::DSIOutputMetadataColumnTag in_tag) override;

    // Fills the document with the fetch request of the statement for the frame whose first row
    // is at the offset, a position in the whole result.
    void BuildFetchRequest(int32_t in_statementId, uint64_t in_offset, rapidjson::Document& io_document);

    // Appends the values of one parameter set to the array: typed objects, or bare values
    // when the settings ask for them. DECIMAL goes as its exact text, FLOAT and DOUBLE
    // as doubles, binary as base64.
    void BuildParamValuesList(rapidjson::Document::AllocatorType& io_allocator, uint32_t in_setIndex,
                              const std::vector<POParameterValue>& in_values,
                              SQLEngine::DSIExtParameterCacheManager::ParameterCacheReference in_cache,
                              rapidjson::Value& io_array);

    // Ends the exchange in progress, from any thread.
    void InterruptResponse() override;

    std::vector<std::string> GetWarnings() const override;

    // Whether an answer of this protocol (a JSON object naming its kind) ever came back.
    bool HasSpokenAvatica() const { return m_hasSpokenAvatica; }

    const std::string& GetConnectionId() const { return m_connectionId; }
    bool IsConnected() const { return m_isConnected; }
    bool IsCalcite15() const { return m_isCalcite15; }

    // The request as compact JSON with every character outside printable ASCII escaped, so
    // that it can travel in a body or a header unchanged; "PORequestEncodingError" when a
    // text in it is not UTF-8.
    static std::string Serialize(const rapidjson::Value& in_request);

    // Raises the server's error when the answer is an Avatica JSON error answer.
    static void ThrowIfErrorResponse(const std::string& in_response);

    // A short text for a diagnostic: the server's error message, the text of an HTML error
    // page, or the start of the answer.
    static std::string DescribeResponse(const std::string& in_response);

protected:
    // For destructors: closes the connection on the server, never throws.
    void CloseConnectionQuietly();

    // Opens the connection on the server for the server generation.
    virtual void ConnectInternal() = 0;

    // Sends the request within a time limit (0: none) whose expiry fails with in_timeoutState
    // (each server generation's own transport), for the statement whose cancel flag is given
    // (null for the connection's own requests): a request whose statement is cancelled is not
    // sent, or ends, with HY008.
    virtual void SendTimedRequest(const char* in_request, uint32_t in_length, std::string& out_response,
                                  uint32_t in_timeoutSeconds, Support::DiagState in_timeoutState,
                                  const std::atomic<bool>* in_isCanceled) = 0;

    // Sends the request within the time limit, for the statement whose cancel flag is given
    // (null: the connection's own request). On failure: the server's own error when the
    // answer carries one; the transport's error when it names another state than HY000
    // (authentication, time-out, cancel) or when in_failKey is null; otherwise in_failKey
    // with the answer's description.
    void Exchange(const rapidjson::Value& in_request, const char* in_failKey, std::string& out_response,
                  uint32_t in_timeoutSeconds, Support::DiagState in_timeoutState,
                  const std::atomic<bool>* in_isCanceled = nullptr);

    // The same within the connection's limit: the login time-out (HYT00) while connecting,
    // else the connection time-out (HYT01).
    void Exchange(const rapidjson::Value& in_request, const char* in_failKey, std::string& out_response,
                  const std::atomic<bool>* in_isCanceled = nullptr);

    // The same within the statement's limit for execute and fetch: its query time-out (HYT00)
    // when it has one, else the connection's; for the statement of the context (its cancel
    // flag).
    void Exchange(const rapidjson::Value& in_request, const char* in_failKey, std::string& out_response,
                  const IExecutionContext& in_context);

    // Refuses an answer whose document would take more memory than an answer may (every JSON
    // value costs a node however few bytes it has on the wire, and a parse holds the values of
    // an array twice while it builds it), before anything parses it: 08S01
    // "POAnswerTooLargeDecoded", the connection lost.
    void RefuseOversizedAnswer(const std::string& in_response);

    // The same for the answer that opens the connection: an answer the server gave with an
    // accepted status that is not the one expected (no JSON, no "response", another kind)
    // fails the connect with 08001 "POConnectAnswerUnusable", naming what is wrong with it and
    // showing its start, so that no later protocol's attempt hides it; an Avatica error
    // answer raises the server's error.
    void CheckConnectAnswer(const std::string& in_response, const char* in_kind,
                            rapidjson::Document& out_document);

    // Parses an answer and checks that it is of the kind expected (compared without case).
    void CheckResponseKind(const std::string& in_response, const char* in_kind,
                           rapidjson::Document& out_document);

    std::string m_connectionId;
    bool m_isCalcite15;
    bool m_hasSpokenAvatica;
    // Set while Connect runs: its requests keep to the login time-out.
    bool m_isLoggingIn;

private:
    // Starts a metadata request of the named kind, on this connection when the server asks for it.
    void StartMetadataRequest(const char* in_name, rapidjson::Document& out_request);

    // Sends a metadata request for the statement whose cancel flag is given (failing as
    // Exchange does with in_exchangeFailKey) and reads its answer as a result set; an answer it
    // cannot read raises in_readFailKey.
    POAvaticaJSONResultSet* SendMetadataRequest(const rapidjson::Value& in_request,
                                                const char* in_exchangeFailKey, const char* in_readFailKey,
                                                const POCancelFlag& in_cancelFlag);
};

} // namespace Vidovev
} // namespace Varav

#endif
