/*
 * Wraps one POSIX read-write lock: several readers or a single writer hold it, and Unlock ends
 * either kind of hold.
 */
#include "Support/PlatformAbstraction/RWLock.h"

namespace Varav
{
namespace Support
{

RWLock::RWLock()
{
    pthread_rwlock_init(&m_lock, nullptr);
}

RWLock::~RWLock()
{
    pthread_rwlock_destroy(&m_lock);
}

void RWLock::ReadLock()
{
    pthread_rwlock_rdlock(&m_lock);
}

void RWLock::WriteLock()
{
    pthread_rwlock_wrlock(&m_lock);
}

void RWLock::Unlock()
{
    pthread_rwlock_unlock(&m_lock);
}

} // namespace Support
} // namespace Varav
