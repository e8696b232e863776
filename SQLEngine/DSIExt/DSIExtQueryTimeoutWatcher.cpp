#include "SQLEngine/DSIExt/DSIExtQueryTimeoutWatcher.h"

#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{

// Far enough for any time-out an application sets (UINT32_MAX seconds is 136 years), near enough
// that the deadline stays within the clock's range.
constexpr uint64_t kLongestMilliseconds = 200ULL * 365 * 24 * 3600 * 1000;

} // namespace

DSIExtQueryTimeoutWatcher::DSIExtQueryTimeoutWatcher(DSIExtExecutorContext* in_context) : m_timer(nullptr)
{
    m_deadline.m_context = in_context;
}

DSIExtQueryTimeoutWatcher::~DSIExtQueryTimeoutWatcher()
{
    if (nullptr != m_timer)
    {
        m_timer->Disarm(m_deadline);
        DSIExtQueryTimer::Release(m_timer);
    }
}

void DSIExtQueryTimeoutWatcher::Start(uint64_t in_milliseconds)
{
    if (0 == in_milliseconds)
    {
        Stop();
        return;
    }
    if (nullptr == m_timer)
    {
        m_timer = DSIExtQueryTimer::Acquire();
    }
    const uint64_t milliseconds = (in_milliseconds > kLongestMilliseconds) ? kLongestMilliseconds : in_milliseconds;
    m_timer->Arm(m_deadline, DSIExtQueryTimer::Clock::now() +
                                 std::chrono::milliseconds(static_cast<std::chrono::milliseconds::rep>(milliseconds)));
}

void DSIExtQueryTimeoutWatcher::Stop()
{
    if (nullptr != m_timer)
    {
        m_timer->Disarm(m_deadline);
    }
}

} // namespace SQLEngine
} // namespace Varav
