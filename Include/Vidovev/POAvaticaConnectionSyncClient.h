// A connected client together with the thread that keeps its connection synchronised.
#ifndef VARAV_VIDOVEV_POAVATICACONNECTIONSYNCCLIENT_H
#define VARAV_VIDOVEV_POAVATICACONNECTIONSYNCCLIENT_H

#include "Vidovev/Core/VidovevSettings.h"
#include "Vidovev/IPOClient.h"
#include "Vidovev/POAvaticaConnectionSync.h"

#include <memory>

namespace Varav
{
namespace Support
{
class ILogger;
} // namespace Support

namespace Vidovev
{

// Owns the client it wraps and is itself an IPOClient, so a caller uses it exactly as it would the
// bare client. The inline methods pass their arguments on unchanged and hand back the wrapped
// client's answer as it is, so ownership of a returned result goes straight to the caller.
class POAvaticaConnectionSyncClient : public IPOClient
{
public:
    // Takes the connected client over and starts the sync thread.
    POAvaticaConnectionSyncClient(VidovevSettings& in_settings, Support::ILogger& in_log,
                                  IPOClient* in_client);

    // Stops and joins the thread before the client goes.
    virtual ~POAvaticaConnectionSyncClient();

    // Wakes and joins the sync thread at once, then closes the client's connection.
    void CloseConnection() override;

    void CloseStatement(const IExecutionContext& in_context) override;
    void ConnectionSync() override;
    IExecutionContext* CreateExecutionContext() override;
    DSI::IResult* Execute(IExecutionContext& in_context, DSI::IParameterSetIter* in_parameters) override;
    DSI::IResult* Execute(IExecutionContext& in_context, uint32_t in_setIndex,
                          const std::vector<POParameterValue>& in_values) override
    {
        return m_client->Execute(in_context, in_setIndex, in_values);
    }
    void Fetch(const IExecutionContext& in_context, uint64_t in_offset, _IPOFetchBuffer& io_buffer) override;
    DSI::IResult* Prepare(const std::string& in_sql, IExecutionContext& io_context) override;

    // The map goes on by reference, so the restrictions the client adds with a null text show up
    // in the caller's own map.
    DSI::IResult* GetTablesMetadata(DSI::DSIMetadataRestrictions& io_restrictions,
                                    const POCancelFlag& in_cancelFlag) override
    {
        return m_client->GetTablesMetadata(io_restrictions, in_cancelFlag);
    }
    DSI::IResult* GetSchemasMetadata(const POCancelFlag& in_cancelFlag) override
    {
        return m_client->GetSchemasMetadata(in_cancelFlag);
    }
    DSI::IResult* GetColumnsMetadata(DSI::DSIMetadataRestrictions& io_restrictions,
                                     const POCancelFlag& in_cancelFlag) override
    {
        return m_client->GetColumnsMetadata(io_restrictions, in_cancelFlag);
    }
    // An index is valid only for an answer of the same client; it holds here because the catalog
    // answers above come from m_client too.
    uint16_t GetColumnsMetadataResultColumnIndex(DSI::IResult& in_result,
                                                 DSI::DSIOutputMetadataColumnTag in_tag) override
    {
        return m_client->GetColumnsMetadataResultColumnIndex(in_result, in_tag);
    }

    std::vector<std::string> GetWarnings() const override { return m_client->GetWarnings(); }
    // The base version does nothing, so without this override a connection's cancel would end here
    // and never reach the exchange in progress.
    void InterruptResponse() override { m_client->InterruptResponse(); }
    // RefuseIfConnectionLost is not virtual but calls this method, so through this override it
    // refuses work by the wrapped client's state; the base version would answer false.
    bool IsConnectionLost() const override { return m_client->IsConnectionLost(); }

    // The client stays owned here: the reference must not outlive this object.
    IPOClient& GetClient() { return *m_client; }
    const POAvaticaConnectionSync& GetSyncThread() const { return *m_sync; }

private:
    void StopSync();

    // Declared before m_sync on purpose: members are destroyed in reverse order, so the thread is
    // stopped and joined while the client still exists.
    std::unique_ptr<IPOClient> m_client;
    std::unique_ptr<POAvaticaConnectionSync> m_sync;
};

} // namespace Vidovev
} // namespace Varav

#endif
