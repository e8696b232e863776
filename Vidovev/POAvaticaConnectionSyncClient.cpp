/*
 * Wraps another client and keeps its connection in step from a background thread, while the calls
 * themselves are passed straight on. It owns both the client and the thread, and the thread has to
 * end before the client is closed or destroyed.
 */
#include "Vidovev/POAvaticaConnectionSyncClient.h"

#include "Support/ILogger.h"

namespace Varav
{
namespace Vidovev
{

// Takes ownership of in_client. The thread object gets the raw pointer's target, so it does not
// depend on m_client being initialized first.
POAvaticaConnectionSyncClient::POAvaticaConnectionSyncClient(VidovevSettings& in_settings,
                                                             Support::ILogger& in_log, IPOClient* in_client)
    : m_client(in_client),
      m_sync(new POAvaticaConnectionSync(*in_client, in_settings.m_connectionSyncInterval, in_log))
{
    m_sync->Start();
}

POAvaticaConnectionSyncClient::~POAvaticaConnectionSyncClient()
{
    StopSync();
    m_client.reset();
}

void POAvaticaConnectionSyncClient::StopSync()
{
    // Runs again in the destructor after a CloseConnection, so both calls must bear being
    // repeated.
    m_sync->Stop();
    m_sync->Join();
}

void POAvaticaConnectionSyncClient::CloseConnection()
{
    // Otherwise a sync could still be sent on a connection that is closing.
    StopSync();
    m_client->CloseConnection();
}

void POAvaticaConnectionSyncClient::CloseStatement(const IExecutionContext& in_context)
{
    m_client->CloseStatement(in_context);
}

void POAvaticaConnectionSyncClient::ConnectionSync()
{
    m_client->ConnectionSync();
}

IExecutionContext* POAvaticaConnectionSyncClient::CreateExecutionContext()
{
    return m_client->CreateExecutionContext();
}

DSI::IResult* POAvaticaConnectionSyncClient::Execute(IExecutionContext& in_context,
                                                     DSI::IParameterSetIter* in_parameters)
{
    return m_client->Execute(in_context, in_parameters);
}

void POAvaticaConnectionSyncClient::Fetch(const IExecutionContext& in_context, uint64_t in_offset,
                                          _IPOFetchBuffer& io_buffer)
{
    m_client->Fetch(in_context, in_offset, io_buffer);
}

DSI::IResult* POAvaticaConnectionSyncClient::Prepare(const std::string& in_sql, IExecutionContext& io_context)
{
    return m_client->Prepare(in_sql, io_context);
}

} // namespace Vidovev
} // namespace Varav
