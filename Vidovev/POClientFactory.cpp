#include "Vidovev/POClientFactory.h"

#include "Support/ILogger.h"
#include "Vidovev/POAvaticaConnectionSyncClient.h"
#include "Vidovev/POAvaticaProtobufClient.h"

#include <memory>

namespace Varav
{
namespace Vidovev
{

namespace
{
const char* const VIDOVEV_NAMESPACE = "Varav::Vidovev";
const char* const CLASS_NAME = "POClientFactory";
} // namespace

POClientFactory::POClientFactory(VidovevSettings& in_settings, Support::ILogger& in_log)
    : m_settings(in_settings), m_log(in_log)
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "POClientFactory");
    }
}

POClientFactory::~POClientFactory()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "~POClientFactory");
    }
}

IPOClient* POClientFactory::CreateClient()
{
    if (m_log.GetLogLevel() > Support::LOG_DEBUG)
    {
        m_log.LogFunctionEntrance(VIDOVEV_NAMESPACE, CLASS_NAME, "CreateClient");
    }
    if (m_log.GetLogLevel() > Support::LOG_INFO)
    {
        m_log.LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "CreateClient",
                       "Attempting to connect with Calcite 1.5 Avatica Protocol Buffer protocol...");
    }
    std::unique_ptr<POAvaticaProtobufClient> client(new POAvaticaProtobufClient(m_settings, m_log));
    try
    {
        client->Connect();
    }
    catch (...)
    {
        if (m_log.GetLogLevel() > Support::LOG_INFO)
        {
            m_log.LogDebug(VIDOVEV_NAMESPACE, CLASS_NAME, "CreateClient",
                           "Failed to connect with Calcite 1.5 Avatica Protocol Buffer protocol.");
        }
        throw;
    }
    return new POAvaticaConnectionSyncClient(m_settings, m_log, client.release());
}

} // namespace Vidovev
} // namespace Varav
