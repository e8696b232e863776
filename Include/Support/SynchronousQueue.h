// An unbounded first-in first-out queue shared by threads: a lock around the items and a
// semaphore counting them, so that a taker waits outside the lock.
#ifndef VARAV_SUPPORT_SYNCHRONOUSQUEUE_H
#define VARAV_SUPPORT_SYNCHRONOUSQUEUE_H

#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/Semaphore.h"

#include <cstdint>
#include <deque>

namespace Varav
{
namespace Support
{

template <typename T> class SynchronousQueue
{
public:
    SynchronousQueue() : m_count(0) {}

    SynchronousQueue(const SynchronousQueue&) = delete;
    SynchronousQueue& operator=(const SynchronousQueue&) = delete;

    void Enqueue(const T& in_item)
    {
        {
            CriticalSectionGuard guard(m_lock);
            m_items.push_back(in_item);
        }
        m_count.Up();
    }

    // Waits at most in_milliseconds for an item (0: without limit); false on time-out.
    bool Dequeue(T& out_item, uint32_t in_milliseconds)
    {
        const bool taken = (0 == in_milliseconds) ? m_count.Down() : m_count.Down(in_milliseconds);
        if (!taken)
        {
            return false;
        }
        CriticalSectionGuard guard(m_lock);
        out_item = m_items.front();
        m_items.pop_front();
        return true;
    }

    size_t Size()
    {
        CriticalSectionGuard guard(m_lock);
        return m_items.size();
    }

private:
    CriticalSection m_lock;
    Semaphore m_count;
    std::deque<T> m_items;
};

} // namespace Support
} // namespace Varav

#endif
