// A read-write lock: many readers or one writer.
#ifndef VARAV_SUPPORT_PLATFORMABSTRACTION_RWLOCK_H
#define VARAV_SUPPORT_PLATFORMABSTRACTION_RWLOCK_H

#include <pthread.h>

namespace Varav
{
namespace Support
{

class RWLock
{
public:
    RWLock();
    ~RWLock();

    RWLock(const RWLock&) = delete;
    RWLock& operator=(const RWLock&) = delete;

    void ReadLock();
    void WriteLock();
    void Unlock();

private:
    pthread_rwlock_t m_lock;
};

} // namespace Support
} // namespace Varav

#endif
