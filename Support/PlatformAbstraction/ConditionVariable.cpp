/*
 * Counts waiters and permits around a pthread condition, so that a thread leaves Wait only with a
 * permit and sleeps on after a spurious wakeup; callers must hold m_mutex, which also guards the
 * two counts.
 */
#include "Support/PlatformAbstraction/ConditionVariable.h"

namespace Varav
{
namespace Support
{

ConditionVariable::ConditionVariable() : m_waiterCount(0), m_permitCount(0)
{
    pthread_cond_init(&m_condition, nullptr);
}

ConditionVariable::~ConditionVariable()
{
    pthread_cond_destroy(&m_condition);
}

void ConditionVariable::Wait()
{
    ++m_waiterCount;
    while (0 == m_permitCount)
    {
        pthread_cond_wait(&m_condition, &m_mutex);
    }
    --m_permitCount;
    --m_waiterCount;
}

void ConditionVariable::Notify()
{
    // Permits never exceed waiters, so a notification with nobody waiting is not kept for later.
    if (m_waiterCount > m_permitCount)
    {
        ++m_permitCount;
    }
    pthread_cond_signal(&m_condition);
}

void ConditionVariable::NotifyAll()
{
    m_permitCount = m_waiterCount;
    pthread_cond_broadcast(&m_condition);
}

} // namespace Support
} // namespace Varav
