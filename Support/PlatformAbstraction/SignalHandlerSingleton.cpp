/*
 * Runs registered actions for signals on an ordinary thread instead of inside the signal handler.
 * StaticHandler writes the signal number as one byte into a pipe, the dispatch thread reads it,
 * and HandleSignal looks up and runs the action. The registry owns the actions it has counted and
 * deletes each once. InitializeInstance must come before GetInstance is of use, and m_lock guards
 * the two maps while signals are being dispatched.
 */
#include "Support/PlatformAbstraction/SignalHandlerSingleton.h"

#include "PlatformAbstraction/ThreadExceptionReporter.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/ISignalAction.h"
#include "Support/PlatformAbstraction/SignalHandlerImpl.h"
#include "Support/PlatformAbstraction/Thread.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <unistd.h>

namespace Varav
{
namespace Support
{

SignalHandlerSingleton* SignalHandlerSingleton::s_signalHandler = nullptr;

namespace
{

// The pipe from the signal handler to the dispatch thread. It is made once and kept for the
// life of the process, so a handler running late on another thread never writes into a
// descriptor that has been closed and reused.
std::atomic<int> s_pipeRead(-1);
std::atomic<int> s_pipeWrite(-1);
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free descriptor");

// Written to stop the dispatch thread; no signal has the number 0.
const unsigned char STOP_DISPATCH = 0;

bool OpenPipe()
{
    if (-1 != s_pipeWrite.load())
    {
        return true;
    }
    int ends[2];
    // Non-blocking matters at both ends: the signal handler must not stall on a full pipe, and
    // DrainPipe relies on read failing once the pipe is empty.
    if (0 != pipe2(ends, O_CLOEXEC | O_NONBLOCK))
    {
        return false;
    }
    s_pipeRead.store(ends[0]);
    // The write end is stored last, so a valid write descriptor implies that the read end is set
    // too.
    s_pipeWrite.store(ends[1]);
    return true;
}

// Unlike StaticHandler, this retries on a full pipe, because a lost stop byte would leave the
// destructor waiting in Join without end.
void WriteByte(unsigned char in_byte)
{
    int fd = s_pipeWrite.load();
    if (-1 == fd)
    {
        return;
    }
    while ((-1 == write(fd, &in_byte, 1)) && ((EINTR == errno) || (EAGAIN == errno)))
    {
        if (EAGAIN == errno)
        {
            sched_yield(); // the dispatch thread is draining a full pipe
        }
    }
}

// Discards signal numbers left from an earlier registry.
void DrainPipe()
{
    unsigned char buffer[64];
    while (0 < read(s_pipeRead.load(), buffer, sizeof(buffer)))
    {
    }
}

class SignalDispatchThread : public Thread
{
public:
    explicit SignalDispatchThread(SignalHandlerSingleton& in_registry) : m_registry(in_registry) {}

    // Joined in the derived class, because DoExecute uses m_registry, which no longer exists once
    // the base destructor runs.
    ~SignalDispatchThread() override { Join(); }

protected:
    void DoExecute() override
    {
        pollfd entry;
        entry.fd = s_pipeRead.load();
        entry.events = POLLIN;
        for (;;)
        {
            entry.revents = 0;
            // An interrupted poll falls through to the read, which finds nothing in the
            // non-blocking pipe and brings the loop round again.
            if ((-1 == poll(&entry, 1, -1)) && (EINTR != errno))
            {
                return;
            }
            unsigned char signal;
            // One byte at a time keeps the signals in order and leaves whatever follows a stop
            // byte in the pipe, for DrainPipe to discard later.
            ssize_t count = read(entry.fd, &signal, 1);
            if (1 != count)
            {
                continue;
            }
            if (STOP_DISPATCH == signal)
            {
                return;
            }
            try
            {
                m_registry.HandleSignal(signal);
            }
            catch (...)
            {
                // An exception from an action is reported and swallowed here, so one failing
                // action does not end dispatching for the other signals.
                ThreadExceptionReporter::ReportCurrentException("SignalHandlerSingleton", "HandleSignal");
            }
        }
    }

private:
    SignalHandlerSingleton& m_registry;
};

} // namespace

void SignalHandlerSingleton::InitializeInstance()
{
    if (nullptr == s_signalHandler)
    {
        s_signalHandler = new SignalHandlerSingleton();
    }
}

SignalHandlerSingleton* SignalHandlerSingleton::GetInstance()
{
    return s_signalHandler;
}

void SignalHandlerSingleton::DestroyInstance()
{
    delete s_signalHandler;
    s_signalHandler = nullptr;
}

SignalHandlerSingleton::SignalHandlerSingleton()
{
    if (OpenPipe())
    {
        // Must come before Start, or the new thread would run this registry's actions for signals
        // that arrived under an earlier one.
        DrainPipe();
        m_dispatchThread = new SignalDispatchThread(*this);
        m_dispatchThread->Start();
    }
}

SignalHandlerSingleton::~SignalHandlerSingleton()
{
    {
        CriticalSectionGuard guard(m_lock);
        for (const auto& entry : m_actionMap)
        {
            // Default dispositions come back first, so no new signals are queued; with the map
            // then emptied, numbers already in the pipe find no action.
            SignalHandlerImpl::UnSetSignalHandler(entry.first);
        }
        m_actionMap.clear();
    }
    if (!m_dispatchThread.IsNull())
    {
        WriteByte(STOP_DISPATCH);
        // m_lock has been released by now. Joining while holding it would deadlock with a dispatch
        // thread waiting for it in HandleSignal. Deleting the actions must wait until after the
        // join, since one may still be running.
        m_dispatchThread->Join();
    }
    for (const auto& entry : m_useCounts)
    {
        delete entry.first;
    }
    m_useCounts.clear();
}

void SignalHandlerSingleton::SetSignalAction(int in_signal, ISignalAction* in_action, bool in_allowOverride)
{
    CriticalSectionGuard guard(m_lock);
    // Without permission to override, any disposition other than the default wins, including
    // SIG_IGN and this registry's own handler. The new action is then neither stored nor counted.
    if (!in_allowOverride && SignalHandlerImpl::IsHandlerSet(in_signal))
    {
        return;
    }
    std::map<int, ISignalAction*>::iterator found = m_actionMap.find(in_signal);
    if (m_actionMap.end() != found)
    {
        // Registering the same action again must stop here: with a count of 1, the decrease below
        // would delete the very object about to be stored.
        if (found->second == in_action)
        {
            return;
        }
        ISignalAction* old = found->second;
        if (nullptr == in_action)
        {
            m_actionMap.erase(found);
        }
        DecreaseActionCount(old);
    }
    if (nullptr == in_action)
    {
        // A null action means that the signal is ignored, not that its default behaviour returns;
        // UnSetSignalAction does the latter.
        SignalHandlerImpl::SetSignalHandler(in_signal, SIG_IGN);
        return;
    }
    // A signal landing before the map entry is written is not lost: the dispatch thread waits for
    // m_lock and then finds the entry.
    SignalHandlerImpl::SetSignalHandler(in_signal, &SignalHandlerSingleton::StaticHandler);
    m_actionMap[in_signal] = in_action;
    IncreaseActionCount(in_action);
}

void SignalHandlerSingleton::UnSetSignalAction(int in_signal)
{
    CriticalSectionGuard guard(m_lock);
    std::map<int, ISignalAction*>::iterator found = m_actionMap.find(in_signal);
    if (m_actionMap.end() != found)
    {
        SignalHandlerImpl::UnSetSignalHandler(in_signal);
        m_actionMap.erase(found);
    }
}

void SignalHandlerSingleton::StaticHandler(int in_signal)
{
    // Only async-signal-safe work here: hand the number to the dispatch thread.
    int savedErrno = errno;
    // The number has to fit in one byte, and 0 is reserved for STOP_DISPATCH.
    if ((0 < in_signal) && (in_signal < 256))
    {
        int fd = s_pipeWrite.load();
        if (-1 != fd)
        {
            unsigned char byte = static_cast<unsigned char>(in_signal);
            ssize_t ignored = write(fd, &byte, 1); // a full pipe drops the signal
            (void)ignored;
        }
    }
    // The handler can interrupt code that is about to read errno, so the value changed by write
    // must not leak out.
    errno = savedErrno;
}

void SignalHandlerSingleton::HandleSignal(int in_signal)
{
    // Held while the action runs, so that it cannot be deleted under it; the lock is
    // recursive, so the action may change registrations itself.
    CriticalSectionGuard guard(m_lock);
    std::map<int, ISignalAction*>::iterator found = m_actionMap.find(in_signal);
    if (m_actionMap.end() == found)
    {
        return;
    }
    ISignalAction* action = found->second;
    bool persistent = action->IsPersistent(in_signal);
    if (persistent)
    {
        SignalHandlerImpl::SetSignalHandler(in_signal, &SignalHandlerSingleton::StaticHandler);
    }
    action->DoAction(in_signal);
    if (persistent)
    {
        // Installed once more in case the action changed the signal's handler while it ran.
        SignalHandlerImpl::SetSignalHandler(in_signal, &SignalHandlerSingleton::StaticHandler);
        return;
    }
    // The action may have replaced or removed its own registration.
    found = m_actionMap.find(in_signal);
    if ((m_actionMap.end() != found) && (found->second == action))
    {
        SignalHandlerImpl::UnSetSignalHandler(in_signal);
        // The map entry goes before the count drops, so the map never holds a pointer to a deleted
        // action.
        m_actionMap.erase(found);
        DecreaseActionCount(action);
    }
}

void SignalHandlerSingleton::IncreaseActionCount(ISignalAction* in_action)
{
    ++m_useCounts[in_action];
}

void SignalHandlerSingleton::DecreaseActionCount(ISignalAction* in_action)
{
    std::map<ISignalAction*, uint32_t>::iterator found = m_useCounts.find(in_action);
    if (m_useCounts.end() == found)
    {
        return;
    }
    // One action may serve several signals. Registered for two, it has a count of 2; replacing it
    // on the first leaves 1, and replacing it on the second reaches 0 and deletes it.
    if (0 == --found->second)
    {
        m_useCounts.erase(found);
        delete in_action;
    }
}

} // namespace Support
} // namespace Varav

