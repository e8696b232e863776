// A statement of a Vidovev connection: its data engine reaches the server through the
// connection's client.
#ifndef VARAV_VIDOVEV_POSTATEMENT_H
#define VARAV_VIDOVEV_POSTATEMENT_H

#include "DSI/DSIStatement.h"
#include "Vidovev/Core/VidovevSettings.h"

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

    // A cancel from another thread while this statement's work runs: the exchange with the
    // server in progress ends at once and the work fails with HY008.
    void OnCancel() override;

private:
    IPOClient& m_client;
    const VidovevSettings& m_settings;
};

} // namespace Vidovev
} // namespace Varav

#endif
