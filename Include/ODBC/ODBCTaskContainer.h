// The per-handle holder of the task mutex, which serialises the task-based calls on a handle,
// and of the one asynchronous call pending on it.
#ifndef VARAV_ODBC_ODBCTASKCONTAINER_H
#define VARAV_ODBC_ODBCTASKCONTAINER_H

#include "Support/PlatformAbstraction/CriticalSection.h"

#include <atomic>

namespace Varav
{
namespace ODBC
{

class ODBCTaskBase;

class ODBCTaskContainer
{
public:
    ODBCTaskContainer();

    // Frees the pending task; a worker still running it is waited for first. The handle
    // classes call ReleaseTask at the start of their own destructors, since the work uses
    // their members.
    ~ODBCTaskContainer();

    ODBCTaskContainer(const ODBCTaskContainer&) = delete;
    ODBCTaskContainer& operator=(const ODBCTaskContainer&) = delete;

    Support::CriticalSection& GetTaskMutex() { return m_taskMutex; }

    // The pending task or null. The caller holds the task mutex.
    ODBCTaskBase* GetTask() const { return m_task.load(); }

    // Whether an asynchronous call is pending (its result not yet collected), read without the
    // task mutex by calls on other handles that must not wait for it. A call made on the
    // handle at the same moment may be seen or not.
    bool IsTaskPending() const { return nullptr != m_task.load(); }

    // Stores the task (owned from now on) and frees the one held before; returns the new one.
    ODBCTaskBase* SetTask(ODBCTaskBase* in_task);

    // Gives the pending task back to the caller without freeing it.
    ODBCTaskBase* TakeTask();

    // Waits for a worker that still runs the pending task, then frees it.
    void ReleaseTask() { SetTask(nullptr); }

private:
    static void Free(ODBCTaskBase* in_task);

    Support::CriticalSection m_taskMutex;
    std::atomic<ODBCTaskBase*> m_task;
};

} // namespace ODBC
} // namespace Varav

#endif
