#include "Support/PlatformAbstraction/ThreadPool.h"

#include "PlatformAbstraction/ThreadExceptionReporter.h"
#include "Support/PlatformAbstraction/AutoThreadEventHandler.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/ITask.h"
#include "Support/PlatformAbstraction/Thread.h"

#include <cxxabi.h>
#include <sched.h>

namespace Varav
{
namespace Support
{

ThreadPool::ThreadPool() : ThreadPool(0)
{
}

ThreadPool::ThreadPool(uint32_t in_threadLimit)
    : m_workerCount(0),
      m_idleCount(0),
      m_poolCondition(new ConditionVariable()),
      m_startCount(0),
      m_threadLimit(in_threadLimit),
      m_isStopping(false),
      m_eventHandler(nullptr)
{
}

ThreadPool::~ThreadPool()
{
    // Workers also exist for tasks posted without any Start, and they wait on this pool's
    // condition: end them before it goes. Tasks still queued are dropped, not run.
    {
        CriticalSectionGuard guard(*m_poolCondition);
        m_taskQueue.clear();
    }
    CriticalSectionGuard guard(m_startLock);
    StopThreads();
}

void ThreadPool::PostTask(ITask* in_task)
{
    if (nullptr == in_task)
    {
        return;
    }
    CriticalSectionGuard guard(*m_poolCondition);
    m_taskQueue.push_back(in_task);
    // Each idle worker takes one queued task, even one already woken for a task it has not
    // taken yet: only as many tasks as idle workers are theirs, the next needs a worker of its
    // own, or it would wait for a busy one to end its task.
    if (m_taskQueue.size() <= m_idleCount)
    {
        m_poolCondition->Notify();
    }
    else if ((0 == m_threadLimit) || (m_workerCount < m_threadLimit))
    {
        try
        {
            Thread::StartDetachedThread(&ThreadPool::RunTaskThreadFunction, this);
        }
        catch (...)
        {
            // A busy worker takes the task once it is free. With no worker at all the task
            // would never run: it leaves the queue and the caller keeps it.
            if (0 == m_workerCount)
            {
                m_taskQueue.pop_back();
                throw;
            }
            return;
        }
        ++m_workerCount;
    }
}

void ThreadPool::Start()
{
    CriticalSectionGuard guard(m_startLock);
    ++m_startCount;
}

void ThreadPool::Stop()
{
    CriticalSectionGuard guard(m_startLock);
    if (0 == m_startCount)
    {
        return;
    }
    --m_startCount;
    if (0 == m_startCount)
    {
        StopThreads();
    }
}

bool ThreadPool::IsStopped()
{
    CriticalSectionGuard startGuard(m_startLock);
    CriticalSectionGuard poolGuard(*m_poolCondition);
    return (0 == m_startCount) && !m_isStopping;
}

void ThreadPool::SetThreadEventHandler(ThreadEventHandler in_handler)
{
    m_eventHandler.store(in_handler);
}

ThreadEventHandler ThreadPool::GetThreadEventHandler() const
{
    return m_eventHandler.load();
}

void ThreadPool::RunTaskThreadFunction(void* in_pool)
{
    ThreadPool* pool = static_cast<ThreadPool*>(in_pool);
    {
        AutoThreadEventHandler events(*pool);
        for (ITask* task = pool->GetNextTask(); nullptr != task; task = pool->GetNextTask())
        {
            try
            {
                task->Run();
            }
            catch (abi::__forced_unwind&)
            {
                throw;
            }
            catch (...)
            {
                // One failing task must neither end the process nor the worker.
                ThreadExceptionReporter::ReportCurrentException("ThreadPool", "RunTaskThreadFunction");
            }
        }
    }
    // Counted out only after its end event, so that a Stop also waits for the handler.
    pool->WorkerEnded();
}

void ThreadPool::WorkerEnded()
{
    // The last access to the pool: once the count is 0 the pool may be destroyed.
    CriticalSectionGuard guard(*m_poolCondition);
    --m_workerCount;
}

ITask* ThreadPool::GetNextTask()
{
    CriticalSectionGuard guard(*m_poolCondition);
    ++m_idleCount;
    while (m_taskQueue.empty())
    {
        if (m_isStopping)
        {
            --m_idleCount;
            return nullptr;
        }
        m_poolCondition->Wait();
    }
    ITask* task = m_taskQueue.front();
    m_taskQueue.pop_front();
    --m_idleCount;
    return task;
}

void ThreadPool::StopThreads()
{
    {
        CriticalSectionGuard guard(*m_poolCondition);
        m_isStopping = true;
        m_poolCondition->NotifyAll();
    }
    for (;;)
    {
        {
            CriticalSectionGuard guard(*m_poolCondition);
            if (0 == m_workerCount)
            {
                m_isStopping = false;
                return;
            }
        }
        // Workers may still be running long tasks; give them the processor meanwhile.
        sched_yield();
    }
}

} // namespace Support
} // namespace Varav
