// The thread that sends a connection's properties to the server at a fixed interval, so that
// the server keeps the connection. A failed synchronisation is logged and tried again at the
// next interval; stopping wakes the thread at once.
#ifndef VARAV_VIDOVEV_POAVATICACONNECTIONSYNC_H
#define VARAV_VIDOVEV_POAVATICACONNECTIONSYNC_H

#include "Support/PlatformAbstraction/Thread.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Varav
{
namespace Support
{
class ILogger;
} // namespace Support

namespace Vidovev
{

class IPOClient;

class POAvaticaConnectionSync : public Support::Thread
{
public:
    // in_intervalSeconds 0 means 300.
    POAvaticaConnectionSync(IPOClient& in_client, uint32_t in_intervalSeconds, Support::ILogger& in_log);

    // Stops and joins the thread.
    virtual ~POAvaticaConnectionSync();

    // The synchronisations sent so far, successful or not.
    uint32_t GetAttempts() const;

protected:
    void DoExecute() override;
    void DoStop() override;

private:
    IPOClient& m_client;
    Support::ILogger& m_log;
    const uint32_t m_intervalSeconds;
    mutable std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    bool m_stopRequested;
    uint32_t m_attempts;
};

} // namespace Vidovev
} // namespace Varav

#endif
