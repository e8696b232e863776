// A condition variable that is its own (recursive) lock. Wake-ups are counted as permits, so a
// waiter returns only for a Notify meant for it, never for a spurious wake-up, and a Notify with
// nobody waiting is lost. Every operation is called with the lock held exactly once.
#ifndef VARAV_SUPPORT_PLATFORMABSTRACTION_CONDITIONVARIABLE_H
#define VARAV_SUPPORT_PLATFORMABSTRACTION_CONDITIONVARIABLE_H

#include "Support/PlatformAbstraction/CriticalSection.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

class ConditionVariable : public CriticalSection
{
public:
    ConditionVariable();
    ~ConditionVariable() override;

    // Blocks until a permit is granted and consumes it; returns with the lock held.
    void Wait();

    // Grants one permit if a waiter has none, and wakes one waiter.
    void Notify();

    // Grants a permit to every current waiter and wakes them all.
    void NotifyAll();

private:
    pthread_cond_t m_condition;
    uint32_t m_waiterCount;
    uint32_t m_permitCount;
};

} // namespace Support
} // namespace Varav

#endif
