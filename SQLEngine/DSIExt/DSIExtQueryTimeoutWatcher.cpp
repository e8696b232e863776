#include "SQLEngine/DSIExt/DSIExtQueryTimeoutWatcher.h"

#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"

namespace Varav
{
namespace SQLEngine
{

DSIExtQueryTimeoutWatcher::DSIExtQueryTimeoutWatcher(DSIExtExecutorContext* in_context)
    : m_context(in_context), m_isStopping(false)
{
}

DSIExtQueryTimeoutWatcher::~DSIExtQueryTimeoutWatcher()
{
    Stop();
}

void DSIExtQueryTimeoutWatcher::Start(uint64_t in_milliseconds)
{
    Stop();
    if (0 == in_milliseconds)
    {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_isStopping = false;
    }
    const std::chrono::steady_clock::time_point deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(in_milliseconds);
    m_thread = std::thread(&DSIExtQueryTimeoutWatcher::Watch, this, deadline);
}

void DSIExtQueryTimeoutWatcher::Stop()
{
    if (!m_thread.joinable())
    {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_isStopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void DSIExtQueryTimeoutWatcher::Watch(std::chrono::steady_clock::time_point in_deadline)
{
    std::unique_lock<std::mutex> guard(m_lock);
    if (m_wake.wait_until(guard, in_deadline, [this] { return m_isStopping; }))
    {
        return;
    }
    // The time-out is marked before the cancel, and published with it: whoever sees the cancel
    // (IsTimedOut reads the flag first) sees why.
    m_context->MarkTimedOut();
}

} // namespace SQLEngine
} // namespace Varav
