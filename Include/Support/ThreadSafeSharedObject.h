// Base of objects shared between threads through SharedPtr: the reference count is changed
// inside the object's own critical section, and the holder that drops the last reference
// deletes the object.
#ifndef VARAV_SUPPORT_THREADSAFESHAREDOBJECT_H
#define VARAV_SUPPORT_THREADSAFESHAREDOBJECT_H

#include "Support/PlatformAbstraction/CriticalSection.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

class ThreadSafeSharedObject
{
public:
    ThreadSafeSharedObject() : m_refCount(0) {}
    virtual ~ThreadSafeSharedObject() {}

    ThreadSafeSharedObject(const ThreadSafeSharedObject&) = delete;
    ThreadSafeSharedObject& operator=(const ThreadSafeSharedObject&) = delete;

    void Retain();

    // Deletes the object, after leaving the critical section, when the last reference goes.
    void Release();

    int32_t GetRefCount();

private:
    CriticalSection m_refCountLock;
    int32_t m_refCount;
};

} // namespace Support
} // namespace Varav

#endif
