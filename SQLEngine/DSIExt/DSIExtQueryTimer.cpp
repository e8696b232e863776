#include "SQLEngine/DSIExt/DSIExtQueryTimer.h"

#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"

#include <atomic>

namespace Varav
{
namespace SQLEngine
{

namespace
{

// Constant-initialised and trivially destroyed: a statement freed while the process exits still
// finds them.
std::mutex s_timerLock;
DSIExtQueryTimer* s_timer = nullptr;
uint64_t s_holders = 0;
std::atomic<uint64_t> s_threadsStarted(0);

} // namespace

// Run when the driver is unloaded or the process exits: a statement the application never freed
// still holds the timer, whose thread must not outlive the code it runs. Deadlines armed after
// this never pass.
class DSIExtQueryTimerStopper
{
public:
    ~DSIExtQueryTimerStopper()
    {
        std::lock_guard<std::mutex> guard(s_timerLock);
        if (nullptr != s_timer)
        {
            s_timer->StopThread();
        }
    }
};

namespace
{

DSIExtQueryTimerStopper s_timerStopper;

} // namespace

DSIExtQueryTimer* DSIExtQueryTimer::Acquire()
{
    std::lock_guard<std::mutex> guard(s_timerLock);
    if (nullptr == s_timer)
    {
        s_timer = new DSIExtQueryTimer();
    }
    ++s_holders;
    return s_timer;
}

void DSIExtQueryTimer::Release(DSIExtQueryTimer* in_timer)
{
    if (nullptr == in_timer)
    {
        return;
    }
    DSIExtQueryTimer* last = nullptr;
    {
        std::lock_guard<std::mutex> guard(s_timerLock);
        if ((in_timer != s_timer) || (0 == s_holders))
        {
            return;
        }
        if (0 == --s_holders)
        {
            last = s_timer;
            s_timer = nullptr;
        }
    }
    // Joined outside the registry's lock: a new holder meanwhile gets a timer of its own.
    delete last;
}

uint64_t DSIExtQueryTimer::GetThreadsStarted()
{
    return s_threadsStarted.load(std::memory_order_relaxed);
}

DSIExtQueryTimer::DSIExtQueryTimer()
    : m_armed(nullptr), m_wakeAt(Clock::time_point::max()), m_isStopping(false)
{
    m_thread = std::thread(&DSIExtQueryTimer::Run, this);
    s_threadsStarted.fetch_add(1, std::memory_order_relaxed);
}

DSIExtQueryTimer::~DSIExtQueryTimer()
{
    StopThread();
}

void DSIExtQueryTimer::StopThread()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_isStopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
    {
        m_thread.join();
    }
}

void DSIExtQueryTimer::Arm(Deadline& io_deadline, Clock::time_point in_at)
{
    bool isEarlier = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (io_deadline.m_isArmed)
        {
            Unlink(io_deadline);
        }
        io_deadline.m_at = in_at;
        io_deadline.m_previous = nullptr;
        io_deadline.m_next = m_armed;
        if (nullptr != m_armed)
        {
            m_armed->m_previous = &io_deadline;
        }
        m_armed = &io_deadline;
        io_deadline.m_isArmed = true;
        if (in_at < m_wakeAt)
        {
            m_wakeAt = in_at;
            isEarlier = true;
        }
    }
    if (isEarlier)
    {
        m_wake.notify_one();
    }
}

void DSIExtQueryTimer::Disarm(Deadline& io_deadline)
{
    // The thread marks under the same lock: after this, no mark of this arming can follow.
    std::lock_guard<std::mutex> guard(m_lock);
    if (io_deadline.m_isArmed)
    {
        Unlink(io_deadline);
    }
}

void DSIExtQueryTimer::Unlink(Deadline& io_deadline)
{
    if (nullptr != io_deadline.m_previous)
    {
        io_deadline.m_previous->m_next = io_deadline.m_next;
    }
    else
    {
        m_armed = io_deadline.m_next;
    }
    if (nullptr != io_deadline.m_next)
    {
        io_deadline.m_next->m_previous = io_deadline.m_previous;
    }
    io_deadline.m_previous = nullptr;
    io_deadline.m_next = nullptr;
    io_deadline.m_isArmed = false;
}

void DSIExtQueryTimer::Run()
{
    std::unique_lock<std::mutex> guard(m_lock);
    while (!m_isStopping)
    {
        if (Clock::time_point::max() == m_wakeAt)
        {
            m_wake.wait(guard);
        }
        else
        {
            m_wake.wait_until(guard, m_wakeAt);
        }
        if (m_isStopping)
        {
            break;
        }
        const Clock::time_point now = Clock::now();
        Clock::time_point next = Clock::time_point::max();
        for (Deadline* deadline = m_armed; nullptr != deadline;)
        {
            Deadline* const following = deadline->m_next;
            if (deadline->m_at <= now)
            {
                Unlink(*deadline);
                // The time-out is marked before the cancel, and published with it: whoever sees
                // the cancel (IsTimedOut reads the flag first) sees why.
                deadline->m_context->MarkTimedOut();
            }
            else if (deadline->m_at < next)
            {
                next = deadline->m_at;
            }
            deadline = following;
        }
        m_wakeAt = next;
    }
}

} // namespace SQLEngine
} // namespace Varav
