// The driver's one mutex type: recursive, so a connection operation may call a statement
// operation that takes the same lock. Hold it for a scope through CriticalSectionGuard.
#ifndef VARAV_SUPPORT_PLATFORMABSTRACTION_CRITICALSECTION_H
#define VARAV_SUPPORT_PLATFORMABSTRACTION_CRITICALSECTION_H

#include <pthread.h>

namespace Varav
{
namespace Support
{

class CriticalSection
{
public:
    CriticalSection();
    virtual ~CriticalSection();

    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Lock();
    void Unlock();

    // Takes the lock when no other thread holds it; false, without waiting, when one does.
    bool TryLock();

protected:
    pthread_mutex_t m_mutex;
};

} // namespace Support
} // namespace Varav

#endif
