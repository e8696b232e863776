// The thread and the two queues behind the DBM functions.
#ifndef VARAV_DRIVERSUPPORT_DOUBLEBUFFERMANAGERIMPL_H
#define VARAV_DRIVERSUPPORT_DOUBLEBUFFERMANAGERIMPL_H

#include "DriverSupport/DoubleBufferManager.h"
#include "Support/BoundedSynchronousQueue.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/Thread.h"
#include "Support/SynchronousQueue.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace Varav
{
namespace DriverSupport
{

class DoubleBufferManagerImpl : public Support::Thread
{
public:
    DoubleBufferManagerImpl();

    virtual ~DoubleBufferManagerImpl();

    void SetRequestBufferCallback(DBMRequestBufferCallback in_callback) { m_requestBuffer = in_callback; }
    void SetRecordFailureCallback(DBMRecordFailureCallback in_callback) { m_recordFailure = in_callback; }
    void SetUserData(void* in_userData) { m_userData = in_userData; }
    void AllowBufferToBePopulated(void* in_buffer) { m_free.Enqueue(in_buffer); }

    void Begin();
    void* GetNextBuffer();
    bool IsStillRunning() const { return m_isRunning.load(); }
    const Support::ErrorException* GetError() const;
    void StopAndWake();
    void JoinThread();

protected:
    void DoExecute() override;

private:
    // How long a wait lasts before the thread looks at the stop flag again.
    static const uint32_t WAIT_STEP_MS = 50;

    void Fill();

    // Takes a place in the filled queue and adds the item; false when stopped first.
    bool Deliver(void* in_item);

    void DrainFilled();

    std::unique_ptr<Support::BoundedSynchronousQueue<void*>> m_filled;
    Support::SynchronousQueue<void*> m_free;
    DBMRequestBufferCallback m_requestBuffer;
    DBMRecordFailureCallback m_recordFailure;
    void* m_userData;
    uint32_t m_capacity;
    std::atomic<bool> m_isRunning;
    std::atomic<bool> m_stopRequested;
    bool m_hasStarted;
    bool m_endDelivered; // the reader has had the null marker
    // Set once by the thread; read by the reader, which may look before the thread ends.
    mutable std::mutex m_errorLock;
    std::unique_ptr<Support::ErrorException> m_error;
};

} // namespace DriverSupport
} // namespace Varav

#endif
