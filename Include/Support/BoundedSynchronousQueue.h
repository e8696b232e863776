// A first-in first-out queue with a fixed number of places: a producer takes a place before
// it adds an item, a taker gives one back.
#ifndef VARAV_SUPPORT_BOUNDEDSYNCHRONOUSQUEUE_H
#define VARAV_SUPPORT_BOUNDEDSYNCHRONOUSQUEUE_H

#include "Support/SynchronousQueue.h"

namespace Varav
{
namespace Support
{

template <typename T> class BoundedSynchronousQueue
{
public:
    explicit BoundedSynchronousQueue(uint32_t in_capacity) : m_places(in_capacity) {}

    BoundedSynchronousQueue(const BoundedSynchronousQueue&) = delete;
    BoundedSynchronousQueue& operator=(const BoundedSynchronousQueue&) = delete;

    // Waits at most in_milliseconds for a free place (0: without limit); false on time-out.
    bool TakePlace(uint32_t in_milliseconds)
    {
        return (0 == in_milliseconds) ? m_places.Down() : m_places.Down(in_milliseconds);
    }

    // Adds an item into a place taken before.
    void EnqueueIntoPlace(const T& in_item) { m_queue.Enqueue(in_item); }

    // Waits at most in_milliseconds for an item (0: without limit), then frees its place.
    bool Dequeue(T& out_item, uint32_t in_milliseconds = 0)
    {
        if (!m_queue.Dequeue(out_item, in_milliseconds))
        {
            return false;
        }
        m_places.Up();
        return true;
    }

    size_t Size() { return m_queue.Size(); }

private:
    Semaphore m_places;
    SynchronousQueue<T> m_queue;
};

} // namespace Support
} // namespace Varav

#endif
