// A counting semaphore with an optional time limit on the wait; the hand-over queues of the
// double-buffered fetch and the connection-sync thread wait on it.
#ifndef VARAV_SUPPORT_PLATFORMABSTRACTION_SEMAPHORE_H
#define VARAV_SUPPORT_PLATFORMABSTRACTION_SEMAPHORE_H

#include <cstdint>
#include <semaphore.h>

namespace Varav
{
namespace Support
{

class Semaphore
{
public:
    static constexpr uint32_t SEMAPHORE_MAX_VALUE = 2147483647u;

    Semaphore();

    // Throws SupportException "ErrSemaphoreMaxValue" above SEMAPHORE_MAX_VALUE and
    // "ErrSemaphoreInit" when the system refuses the semaphore.
    explicit Semaphore(uint32_t in_initialCount);

    ~Semaphore();

    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Adds one to the count; throws "ErrSemaphoreMaxValue" when it would overflow.
    void Up();

    // Waits without limit for a positive count and takes one; always true.
    bool Down() const;

    // Waits at most in_milliseconds; true only when the count was taken.
    bool Down(uint32_t in_milliseconds) const;

    // Takes one from a positive count without waiting.
    bool TryDown() const;

    // How a finished timed wait is read: only a wait that succeeded took the count. A time-out
    // and every other failure leave it untouched.
    static bool WasCountTaken(int in_waitResult, int in_errorNumber);

private:
    void Initialize(uint32_t in_initialCount);

    mutable sem_t m_semaphore;
};

} // namespace Support
} // namespace Varav

#endif
