/*
 * Runs the loop of a background thread that calls ConnectionSync on the client once per interval
 * until it is told to stop. The mutex guards the stop flag and the attempt counter, and the
 * condition variable cuts the wait short.
 */
#include "Vidovev/POAvaticaConnectionSync.h"

#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Vidovev/IPOClient.h"

#include <chrono>

namespace Varav
{
namespace Vidovev
{

namespace
{
const char* const VIDOVEV_NAMESPACE = "Varav::Vidovev";
const char* const CLASS_NAME = "POAvaticaConnectionSync";
} // namespace

// An interval of 0 is replaced by 300 seconds; without that the loop would send requests without a
// pause.
POAvaticaConnectionSync::POAvaticaConnectionSync(IPOClient& in_client, uint32_t in_intervalSeconds,
                                                 Support::ILogger& in_log)
    : m_client(in_client), m_log(in_log),
      m_intervalSeconds((0 == in_intervalSeconds) ? 300 : in_intervalSeconds), m_stopRequested(false),
      m_attempts(0)
{
}

POAvaticaConnectionSync::~POAvaticaConnectionSync()
{
    // The thread uses the mutex, the condition variable and the client, so it has to end before
    // the members go.
    Stop();
    Join();
}

uint32_t POAvaticaConnectionSync::GetAttempts() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_attempts;
}

void POAvaticaConnectionSync::DoStop()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // Set under the mutex, or the notification could slip in between the check of the flag and the
    // wait.
    m_stopRequested = true;
    m_wakeUp.notify_all();
}

void POAvaticaConnectionSync::DoExecute()
{
    for (;;)
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // True means stop, false that the interval has passed.
            if (m_wakeUp.wait_for(lock, std::chrono::seconds(m_intervalSeconds),
                                  [this] { return m_stopRequested; }))
            {
                return;
            }
            // Failed attempts count too. The lock ends before the request, so DoStop never waits
            // for the server.
            ++m_attempts;
        }
        try
        {
            m_client.ConnectionSync();
        }
        catch (const Support::ErrorException& e)
        {
            // The server may be back at the next interval: keep the thread.
            if (m_log.GetLogLevel() >= Support::LOG_WARNING)
            {
                m_log.LogWarning(VIDOVEV_NAMESPACE, CLASS_NAME, "DoExecute", "Connection sync failed: %s",
                                 e.ToString().GetAsUTF8().c_str());
            }
        }
        catch (...)
        {
            if (m_log.GetLogLevel() >= Support::LOG_WARNING)
            {
                m_log.LogWarning(VIDOVEV_NAMESPACE, CLASS_NAME, "DoExecute", "Connection sync failed.");
            }
        }
    }
}

} // namespace Vidovev
} // namespace Varav
