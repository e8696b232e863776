/*
 * Keeps a reference count under a lock and deletes the object when it reaches zero.
 */
#include "Support/ThreadSafeSharedObject.h"

#include "Support/PlatformAbstraction/CriticalSectionGuard.h"

namespace Varav
{
namespace Support
{

void ThreadSafeSharedObject::Retain()
{
    CriticalSectionGuard guard(m_refCountLock);
    ++m_refCount;
}

void ThreadSafeSharedObject::Release()
{
    bool isLast;
    {
        CriticalSectionGuard guard(m_refCountLock);
        isLast = (0 == --m_refCount);
    }
    // The guard is gone by now; deleting inside its scope would destroy the lock it still has to
    // release.
    if (isLast)
    {
        delete this;
    }
}

int32_t ThreadSafeSharedObject::GetRefCount()
{
    CriticalSectionGuard guard(m_refCountLock);
    return m_refCount;
}

} // namespace Support
} // namespace Varav
