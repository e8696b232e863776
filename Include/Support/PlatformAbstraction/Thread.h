// Base of the driver's long-lived worker threads over POSIX threads: a subclass supplies the
// body (DoExecute) and a way to ask it to finish (DoStop); the base starts, stops and joins.
#ifndef VARAV_SUPPORT_PLATFORMABSTRACTION_THREAD_H
#define VARAV_SUPPORT_PLATFORMABSTRACTION_THREAD_H

#include "Support/PlatformAbstraction/CriticalSection.h"

#include <cstdint>
#include <pthread.h>

namespace Varav
{
namespace Support
{

class INotifiable;

class Thread
{
public:
    // The listener, if any, is not owned and is told when the body has returned.
    explicit Thread(INotifiable* in_listener = nullptr);

    // Joins the thread. A subclass whose body uses its own members must stop and join in its
    // own destructor, before those members are gone.
    virtual ~Thread();

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Runs the body on a new thread. A thread that has ended or been stopped but not yet
    // joined is joined first, so two bodies of one object never run at once.
    void Start();

    // Asks a running body to finish (DoStop) without waiting for it.
    void Stop();

    // Waits for the thread to end; returns at once when there is no thread or another Join is
    // already waiting.
    void Join();

    // The calling thread's number, as written in log lines.
    static uint32_t GetThreadId();

    // Runs the function with the argument on a detached thread.
    static void StartDetachedThread(void (*in_function)(void*), void* in_argument);

protected:
    virtual void DoExecute() = 0;

    // Called with the thread's lock held: must not wait for the body to take that lock.
    virtual void DoStop() {}

private:
    static void* ThreadBody(void* in_thread);

    CriticalSection m_lock;
    pthread_t m_threadId;
    bool m_hasThread; // a thread was created and not yet joined
    pthread_attr_t m_attributes;
    INotifiable* m_listener;
    bool m_isJoining;
    bool m_isRunning;
};

} // namespace Support
} // namespace Varav

#endif
