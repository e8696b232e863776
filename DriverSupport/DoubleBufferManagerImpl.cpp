/*
 * Runs a thread that fills buffers for a reader, with two queues between them. Fill takes an empty
 * buffer from m_free, has the request callback populate it and passes it through m_filled to
 * GetNextBuffer; a null pointer in m_filled marks the end. The callbacks must be set before Begin,
 * which creates m_filled and starts the thread. m_stopRequested ends the work early, and the DBM
 * functions forward to the object behind the handle.
 */
#include "DriverSupport/DoubleBufferManagerImpl.h"

#include "Support/DiagState.h"

namespace Varav
{
namespace DriverSupport
{

DoubleBufferManagerImpl::DoubleBufferManagerImpl()
    : m_requestBuffer(nullptr), m_recordFailure(nullptr), m_userData(nullptr), m_capacity(0),
      m_isRunning(false), m_stopRequested(false), m_hasStarted(false), m_endDelivered(false)
{
}

DoubleBufferManagerImpl::~DoubleBufferManagerImpl()
{
    // The thread uses this object's members, so it must be told to stop and then joined before
    // they are destroyed.
    StopAndWake();
    JoinThread();
}

// The filled queue gets one place per buffer free at this moment: 3 free buffers give 3 places,
// none gives 1.
void DoubleBufferManagerImpl::Begin()
{
    // At least one place, so the end marker always fits.
    m_capacity = static_cast<uint32_t>(m_free.Size());
    if (0 == m_capacity)
    {
        m_capacity = 1;
    }
    m_filled.reset(new Support::BoundedSynchronousQueue<void*>(m_capacity));
    m_isRunning = true;
    m_hasStarted = true;
    try
    {
        Start();
    }
    catch (...)
    {
        m_isRunning = false;
        throw;
    }
}

void* DoubleBufferManagerImpl::GetNextBuffer()
{
    // Only one end marker is sure to come, so m_endDelivered answers later calls with null instead
    // of letting them block on an empty queue.
    if (!m_filled || m_endDelivered)
    {
        return nullptr;
    }
    void* buffer = nullptr;
    m_filled->Dequeue(buffer);
    if (nullptr == buffer)
    {
        m_endDelivered = true;
    }
    return buffer;
}

void DoubleBufferManagerImpl::DoExecute()
{
    std::unique_ptr<Support::ErrorException> error;
    try
    {
        Fill();
    }
    catch (const Support::ErrorException& e)
    {
        error.reset(new Support::ErrorException(e));
    }
    catch (...)
    {
        error.reset(new Support::ErrorException(Support::DIAG_GENERAL_ERROR, 110,
                                                Support::varav_wstring("DSFetchThreadFailed")));
    }
    // The error is stored before the end marker goes out, so a reader that receives null can
    // already find it through GetError.
    if (error)
    {
        {
            std::lock_guard<std::mutex> guard(m_errorLock);
            m_error.swap(error);
        }
        // The reader must learn that no more buffers come, or it would wait for ever.
        Deliver(nullptr);
    }
    m_isRunning = false;
}

const Support::ErrorException* DoubleBufferManagerImpl::GetError() const
{
    std::lock_guard<std::mutex> guard(m_errorLock);
    return m_error.get();
}

void DoubleBufferManagerImpl::Fill()
{
    while (!m_stopRequested)
    {
        void* buffer = nullptr;
        // Waiting in short steps lets the thread notice a stop even while no buffer comes free.
        while (!m_free.Dequeue(buffer, WAIT_STEP_MS))
        {
            if (m_stopRequested)
            {
                return;
            }
        }
        if (m_stopRequested || (nullptr == buffer))
        {
            return;
        }
        bool filled = false;
        try
        {
            filled = (0 != m_requestBuffer(this, m_userData, buffer));
        }
        catch (const Support::ErrorException& e)
        {
            if (nullptr == m_recordFailure)
            {
                throw;
            }
            // With a failure callback the error belongs to this buffer: the buffer is still
            // delivered, the end marker follows, and m_error stays empty.
            m_recordFailure(this, m_userData, buffer, e);
            if (!m_stopRequested && Deliver(buffer))
            {
                Deliver(nullptr);
            }
            return;
        }
        if (m_stopRequested)
        {
            return;
        }
        // A zero answer from the callback means no more data, so this buffer is not delivered,
        // only the end marker.
        if (!filled)
        {
            Deliver(nullptr);
            return;
        }
        if (!Deliver(buffer))
        {
            return;
        }
    }
}

// Returns false only when a stop is requested while the queue is full; the item is then not
// queued.
bool DoubleBufferManagerImpl::Deliver(void* in_item)
{
    while (!m_filled->TakePlace(WAIT_STEP_MS))
    {
        if (m_stopRequested)
        {
            // The stop queues the end marker itself.
            return false;
        }
    }
    m_filled->EnqueueIntoPlace(in_item);
    return true;
}

// Discards the queued pointers without freeing the buffers they point to.
void DoubleBufferManagerImpl::DrainFilled()
{
    void* dropped = nullptr;
    while (m_filled->Dequeue(dropped, 1))
    {
    }
}

void DoubleBufferManagerImpl::StopAndWake()
{
    // Before Begin this returns without setting the flag; afterwards the exchange lets just one
    // caller do the work, so repeated stops are harmless.
    if (!m_filled || m_stopRequested.exchange(true))
    {
        return;
    }
    Stop();
    // Empty the filled queue until a place is free for the end marker: the thread may take a
    // place freed here before it sees the stop.
    do
    {
        DrainFilled();
    } while (!m_filled->TakePlace(WAIT_STEP_MS));
    m_filled->EnqueueIntoPlace(nullptr);
    // Wakes a Fill that is waiting for a free buffer; it returns on the stop flag or on the null.
    m_free.Enqueue(nullptr);
}

void DoubleBufferManagerImpl::JoinThread()
{
    if (m_hasStarted)
    {
        Join();
    }
}

DBMHandle DBMCreate()
{
    return new DoubleBufferManagerImpl();
}

void DBMSetRequestBufferCallback(DBMHandle in_handle, DBMRequestBufferCallback in_callback)
{
    in_handle->SetRequestBufferCallback(in_callback);
}

void DBMSetRecordFailureCallback(DBMHandle in_handle, DBMRecordFailureCallback in_callback)
{
    in_handle->SetRecordFailureCallback(in_callback);
}

void DBMSetUserData(DBMHandle in_handle, void* in_userData)
{
    in_handle->SetUserData(in_userData);
}

void DBMAllowBufferToBePopulated(DBMHandle in_handle, void* in_buffer)
{
    in_handle->AllowBufferToBePopulated(in_buffer);
}

void DBMBegin(DBMHandle in_handle)
{
    in_handle->Begin();
}

void* DBMGetNextBuffer(DBMHandle in_handle)
{
    return in_handle->GetNextBuffer();
}

bool DBMIsStillRunning(DBMHandle in_handle)
{
    return in_handle->IsStillRunning();
}

const Support::ErrorException* DBMGetError(DBMHandle in_handle)
{
    return in_handle->GetError();
}

void DBMStop(DBMHandle in_handle)
{
    in_handle->StopAndWake();
}

void DBMJoin(DBMHandle in_handle)
{
    in_handle->JoinThread();
}

void DBMDestroy(DBMHandle in_handle)
{
    // The destructor stops and joins the thread, so this waits for a request callback still in
    // progress.
    delete in_handle;
}

} // namespace DriverSupport
} // namespace Varav
