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
    : DSI::DSIStatement(in_connection, true), m_client(in_client), m_settings(in_settings),
      m_isCanceled(std::make_shared<std::atomic<bool>>(false))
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
    return Support::AutoPtr<DSI::IDataEngine>(new VEZoraVadeze(*this, m_client, m_settings, m_isCanceled));
}

void POStatement::OnCancel()
{
    // Not the client's InterruptResponse: the exchange in progress on the connection may be
    // another statement's, and a flag reset by every exchange would forget a cancel that
    // arrives between two requests of the work.
    m_isCanceled->store(true);
}

void POStatement::ClearCancel()
{
    m_isCanceled->store(false);
}

} // namespace Vidovev
} // namespace Varav
