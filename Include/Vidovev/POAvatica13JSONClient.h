// The Avatica JSON client for Calcite 1.3 query servers: the request travels in the "request"
// header with an empty body, the connection opens with its properties only, queries run as a
// fetch of the prepared statement that carries the parameter values, other statements as
// "prepareAndExecute", and typed values give way to bare ones once the server refuses them.
#ifndef VARAV_VIDOVEV_POAVATICA13JSONCLIENT_H
#define VARAV_VIDOVEV_POAVATICA13JSONCLIENT_H

#include "Vidovev/POAvaticaJSONClient.h"

namespace Varav
{
namespace Vidovev
{

class POAvaticaJSONExecutionContext;

class POAvatica13JSONClient : public POAvaticaJSONClient
{
public:
    POAvatica13JSONClient(VidovevSettings& in_settings, Support::ILogger& in_log);

    virtual ~POAvatica13JSONClient();

    using POAvaticaJSONClient::Execute;
    DSI::IResult* Execute(IExecutionContext& in_context, uint32_t in_setIndex,
                          const std::vector<POParameterValue>& in_values) override;

    // Sends "closeStatement", which the 1.3 server knows, so that a long-running
    // application does not leave its statements open there. Never throws.
    void CloseStatement(const IExecutionContext& in_context) override;

    // The request goes in the "request" header: plain printable ASCII (Serialize escapes
    // the rest), so nothing can end the header early or change on the way. A server that
    // refuses the header for its size gives "PORequestHeaderTooLong", one too long to send at all
    // "PORequestHeaderTooLongToSend".
    void SendRequest(const char* in_request, uint32_t in_length, std::string& out_response) override;

    // Runs the statement's text as one request, within the statement's time limit.
    void PrepareAndExecute(const POAvaticaJSONExecutionContext& in_context, std::string& out_response);
    void ExecuteWithFetch(POAvaticaJSONExecutionContext& in_context, uint32_t in_setIndex,
                          const std::vector<POParameterValue>& in_values, std::string& out_response);

protected:
    void ConnectInternal() override;
    void SendTimedRequest(const char* in_request, uint32_t in_length, std::string& out_response,
                          uint32_t in_timeoutSeconds, Support::DiagState in_timeoutState,
                          const std::atomic<bool>* in_isCanceled) override;

private:
    void Post(const char* in_request, uint32_t in_length, std::string& out_response,
              uint32_t in_timeoutSeconds, Support::DiagState in_timeoutState,
              const std::atomic<bool>* in_isCanceled);

    DSI::IResult* ExecuteInternal(POAvaticaJSONExecutionContext& in_context, uint32_t in_setIndex,
                                  const std::vector<POParameterValue>& in_values, std::string& out_response);
};

} // namespace Vidovev
} // namespace Varav

#endif
