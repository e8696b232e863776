// A statement of a Vidovev connection: its data engine reaches the server through the
// connection's client.
#ifndef VARAV_VIDOVEV_POSTATEMENT_H
#define VARAV_VIDOVEV_POSTATEMENT_H

#include "DSI/DSIStatement.h"
#include "Vidovev/Core/VidovevSettings.h"

#include <atomic>
#include <memory>

namespace Varav
{
namespace Vidovev
{

class IPOClient;

class POStatement : public DSI::DSIStatement
{
public:
    POStatement(DSI::IConnection* in_connection, IPOClient& in_client, const VidovevSettings& in_settings);

    virtual ~POStatement();

    Support::AutoPtr<DSI::IDataEngine> CreateDataEngine() override;

    // A cancel from another thread while this statement's work runs: the statement's request
    // in progress ends at once, no later request of the work is sent, and the work fails with
    // HY008. The connection's client is shared by its statements, one request at a time: the
    // cancel stops this statement's requests alone, never another statement's or the
    // connection's own.
    void OnCancel() override;

    // A call's work begins after a cancel of an earlier one: its requests go again.
    void ClearCancel() override;

private:
    IPOClient& m_client;
    const VidovevSettings& m_settings;
    // Set by OnCancel, cleared by ClearCancel; read by the transport for every request made for
    // this statement, by the contexts of its executors and catalog results, which may outlive it.
    const std::shared_ptr<std::atomic<bool>> m_isCanceled;
};

} // namespace Vidovev
} // namespace Varav

#endif
