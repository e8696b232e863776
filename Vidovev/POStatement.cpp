#include "Vidovev/POStatement.h"

#include "Support/ILogger.h"
#include "Vidovev/IPOClient.h"
#include "Vidovev/VEZoraVadeze.h"

namespace Varav
{
namespace Vidovev
{

POStatement::POStatement(DSI::IConnection* in_connection, IPOClient& in_client,
                         const VidovevSettings& in_settings)
    : DSI::DSIStatement(in_connection, true), m_client(in_client), m_settings(in_settings)
{
    Support::ILogger* log = GetLog();
    if ((nullptr != log) && (log->GetLogLevel() > Support::LOG_DEBUG))
    {
        log->LogFunctionEntrance("Varav::Vidovev", "POStatement", "POStatement");
    }
}

POStatement::~POStatement() {}

Support::AutoPtr<DSI::IDataEngine> POStatement::CreateDataEngine()
{
    return Support::AutoPtr<DSI::IDataEngine>(new VEZoraVadeze(*this, m_client, m_settings));
}

void POStatement::OnCancel()
{
    // The statement's requests go through the connection's client, one at a time.
    m_client.InterruptResponse();
}

} // namespace Vidovev
} // namespace Varav
