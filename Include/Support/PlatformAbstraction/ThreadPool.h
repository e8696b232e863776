// The process-wide pool on which asynchronous ODBC calls run. Workers are created on demand
// and kept while the pool runs; the pool runs while any Start is not matched by a Stop, and
// the last Stop lets the queued tasks drain and waits for every worker to end.
#ifndef VARAV_SUPPORT_PLATFORMABSTRACTION_THREADPOOL_H
#define VARAV_SUPPORT_PLATFORMABSTRACTION_THREADPOOL_H

#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/ConditionVariable.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/ThreadEventID.h"

#include <atomic>
#include <cstdint>
#include <deque>

namespace Varav
{
namespace Support
{

class ITask;

class ThreadPool
{
public:
    // No limit on the number of workers.
    ThreadPool();

    // At most in_threadLimit workers; 0 means no limit.
    explicit ThreadPool(uint32_t in_threadLimit);

    // Tasks still queued are neither run nor deleted; idle workers are ended first.
    ~ThreadPool();

    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Queues the task (not owned; the caller keeps it alive until it has run) and makes sure
    // a worker will run it. A null task is ignored. When it throws, the task is not queued.
    void PostTask(ITask* in_task);

    void Start();

    // The Stop that matches the last Start runs every queued task and waits for the workers.
    void Stop();

    bool IsStopped();

    void SetThreadEventHandler(ThreadEventHandler in_handler);
    ThreadEventHandler GetThreadEventHandler() const;

private:
    static void RunTaskThreadFunction(void* in_pool);

    // The next task, or null when the pool is stopping and the queue is empty; the worker
    // then ends.
    ITask* GetNextTask();

    // A worker has delivered its end event and touches the pool no more.
    void WorkerEnded();

    void StopThreads();

    std::deque<ITask*> m_taskQueue;
    uint32_t m_workerCount;
    uint32_t m_idleCount;
    // Its own lock guards the queue, both counts and the stopping flag.
    AutoPtr<ConditionVariable> m_poolCondition;
    // Taken before the pool condition's lock where both are held.
    CriticalSection m_startLock;
    uint32_t m_startCount;
    uint32_t m_threadLimit;
    bool m_isStopping;
    // Read by workers as they start while the start-up may still set it.
    std::atomic<ThreadEventHandler> m_eventHandler;
};

} // namespace Support
} // namespace Varav

#endif
