/*
 * Wraps a recursive pthread mutex, so a thread that holds the lock may take it again and must call
 * Unlock once for each successful Lock or TryLock.
 */
#include "Support/PlatformAbstraction/CriticalSection.h"

namespace Varav
{
namespace Support
{

CriticalSection::CriticalSection()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

CriticalSection::~CriticalSection()
{
    pthread_mutex_destroy(&m_mutex);
}

void CriticalSection::Lock()
{
    pthread_mutex_lock(&m_mutex);
}

void CriticalSection::Unlock()
{
    pthread_mutex_unlock(&m_mutex);
}

bool CriticalSection::TryLock()
{
    // Also true when the calling thread already holds the mutex.
    return 0 == pthread_mutex_trylock(&m_mutex);
}

} // namespace Support
} // namespace Varav
