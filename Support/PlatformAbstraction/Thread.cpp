/*
 * Runs DoExecute on a joinable thread that can be started again, and plain functions on detached
 * threads. m_lock guards three flags: m_hasThread stays true from creation until a successful
 * join, m_isRunning until the body ends or Stop is called, and m_isJoining while one caller waits
 * in pthread_join. A stopped thread may therefore still need joining, which Start does before it
 * creates the next one. Exceptions leaving a body are reported, not passed on.
 */
#include "Support/PlatformAbstraction/Thread.h"

#include "PlatformAbstraction/ThreadExceptionReporter.h"
#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/INotifiable.h"
#include "Support/ProductException.h"

#include <cxxabi.h>
#include <sched.h>

namespace Varav
{
namespace Support
{

namespace
{

// The function and argument of a detached thread, owned by that thread once it runs.
struct DetachedThreadRecord
{
    void (*m_function)(void*);
    void* m_argument;
};

void* DetachedThreadWrapper(void* in_record)
{
    // Frees the record on each way out, including cancellation.
    AutoPtr<DetachedThreadRecord> record(static_cast<DetachedThreadRecord*>(in_record));
    try
    {
        record->m_function(record->m_argument);
    }
    catch (abi::__forced_unwind&)
    {
        throw; // thread cancellation must unwind to its end
    }
    catch (...)
    {
        ThreadExceptionReporter::ReportCurrentException("Thread", "StartDetachedThread");
    }
    return nullptr;
}

} // namespace

Thread::Thread(INotifiable* in_listener)
    : m_threadId(), m_hasThread(false), m_listener(in_listener), m_isJoining(false), m_isRunning(false)
{
    if (0 != pthread_attr_init(&m_attributes))
    {
        throw ProductException(varav_wstring("ThreadAttributeCreationFailed"));
    }
    if (0 != pthread_attr_setdetachstate(&m_attributes, PTHREAD_CREATE_JOINABLE))
    {
        // The destructor does not run when a constructor throws, so the attributes are released
        // here.
        pthread_attr_destroy(&m_attributes);
        throw ProductException(varav_wstring("ThreadAttributeCreationFailed"));
    }
}

// Does not call Stop: Join waits for as long as the body takes to return.
Thread::~Thread()
{
    try
    {
        Join();
    }
    catch (...)
    {
        // A failed wait leaves nothing to undo; the destructor must not throw.
    }
    CriticalSectionGuard guard(m_lock);
    pthread_attr_destroy(&m_attributes);
}

void Thread::Start()
{
    for (;;)
    {
        bool otherJoinWaits;
        {
            CriticalSectionGuard guard(m_lock);
            if (m_isRunning)
            {
                throw ProductException(varav_wstring("ThreadAlreadyStarted"));
            }
            if (!m_hasThread)
            {
                // Created under m_lock: even a body that ends at once must wait for the lock
                // before clearing m_isRunning, so it cannot be overwritten by the true set below.
                if (0 != pthread_create(&m_threadId, &m_attributes, &Thread::ThreadBody, this))
                {
                    throw ProductException(varav_wstring("ThreadCreationFailed"));
                }
                m_hasThread = true;
                m_isRunning = true;
                return;
            }
            otherJoinWaits = m_isJoining;
        }
        // The earlier thread was stopped or has ended but was never joined: its body may still
        // be running, so wait for it before starting another.
        if (otherJoinWaits)
        {
            // Join would return at once while another caller is joining, so yield and look at the
            // flags again.
            sched_yield();
        }
        else
        {
            Join();
        }
    }
}

void Thread::Stop()
{
    CriticalSectionGuard guard(m_lock);
    if (m_isRunning)
    {
        // Called with m_lock held, so DoStop must not wait for the body to end: the body needs the
        // same lock to finish.
        DoStop();
        m_isRunning = false;
    }
}

// Returns without waiting when there is no thread or another caller is already joining it, since a
// thread may be joined only once.
void Thread::Join()
{
    pthread_t threadId;
    {
        CriticalSectionGuard guard(m_lock);
        if (m_isJoining || !m_hasThread)
        {
            return;
        }
        m_isJoining = true;
        threadId = m_threadId;
    }
    // Waits without m_lock, which ThreadBody needs at its end; holding it here would deadlock. On
    // failure m_hasThread stays true.
    int result = pthread_join(threadId, nullptr);
    CriticalSectionGuard guard(m_lock);
    m_isJoining = false;
    if (0 != result)
    {
        throw ProductException(varav_wstring("ThreadWaitFailed"));
    }
    m_hasThread = false;
    m_threadId = pthread_t();
}

uint32_t Thread::GetThreadId()
{
    // Identifies the calling thread, not m_threadId, and keeps only the low 32 bits of the handle.
    return static_cast<uint32_t>(pthread_self());
}

// Only the small record is owned by the new thread; in_argument must stay valid until in_function
// is done with it.
void Thread::StartDetachedThread(void (*in_function)(void*), void* in_argument)
{
    pthread_attr_t attributes;
    if (0 != pthread_attr_init(&attributes))
    {
        throw ProductException(varav_wstring("ThreadAttributeCreationFailed"));
    }
    if (0 != pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED))
    {
        pthread_attr_destroy(&attributes);
        throw ProductException(varav_wstring("ThreadAttributeCreationFailed"));
    }
    AutoPtr<DetachedThreadRecord> record(new DetachedThreadRecord{in_function, in_argument});
    pthread_t threadId;
    int result = pthread_create(&threadId, &attributes, &DetachedThreadWrapper, record.Get());
    pthread_attr_destroy(&attributes);
    if (0 != result)
    {
        throw ProductException(varav_wstring("ThreadCreationFailed"));
    }
    record.Detach(); // the new thread owns it now
}

void* Thread::ThreadBody(void* in_thread)
{
    Thread* thread = static_cast<Thread*>(in_thread);
    try
    {
        thread->DoExecute();
    }
    catch (abi::__forced_unwind&)
    {
        throw;
    }
    catch (...)
    {
        ThreadExceptionReporter::ReportCurrentException("Thread", "DoExecute");
    }
    INotifiable* listener;
    {
        CriticalSectionGuard guard(thread->m_lock);
        thread->m_isRunning = false;
        // Copied under the lock but notified after its release, so a listener that calls Stop does
        // not block on m_lock. By then m_isRunning is already false.
        listener = thread->m_listener;
    }
    if (nullptr != listener)
    {
        listener->Notify();
    }
    return nullptr;
}

} // namespace Support
} // namespace Varav
