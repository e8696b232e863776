// The Avatica JSON client for current query servers: requests in the POST body, the
// connection opened with "openConnection", statements run with "execute" and closed with
// "closeStatement".
#ifndef VARAV_VIDOVEV_POAVATICA15JSONCLIENT_H
#define VARAV_VIDOVEV_POAVATICA15JSONCLIENT_H

#include "Vidovev/POAvaticaJSONClient.h"

namespace Varav
{
namespace Vidovev
{

class POAvatica15JSONClient : public POAvaticaJSONClient
{
public:
    POAvatica15JSONClient(VidovevSettings& in_settings, Support::ILogger& in_log);

    virtual ~POAvatica15JSONClient();

    using POAvaticaJSONClient::Execute;
    DSI::IResult* Execute(IExecutionContext& in_context, uint32_t in_setIndex,
                          const std::vector<POParameterValue>& in_values) override;

    // Never throws for a failed exchange or an answer it cannot read; it logs them.
    void CloseStatement(const IExecutionContext& in_context) override;

    void SendRequest(const char* in_request, uint32_t in_length, std::string& out_response) override;

protected:
    void ConnectInternal() override;
    void SendTimedRequest(const char* in_request, uint32_t in_length, std::string& out_response,
                          uint32_t in_timeoutSeconds, Support::DiagState in_timeoutState,
                          const std::atomic<bool>* in_isCanceled) override;
};

} // namespace Vidovev
} // namespace Varav

#endif
