// Base of reference-counted objects that stay with one thread at a time: the count is changed
// without a lock.
#ifndef VARAV_SUPPORT_UNSAFESHAREDOBJECT_H
#define VARAV_SUPPORT_UNSAFESHAREDOBJECT_H

#include <cstdint>

namespace Varav
{
namespace Support
{

class UnsafeSharedObject
{
public:
    UnsafeSharedObject() : m_refCount(0) {}

    // A copy is a new object with no holders of its own.
    UnsafeSharedObject(const UnsafeSharedObject&) : m_refCount(0) {}
    UnsafeSharedObject& operator=(const UnsafeSharedObject&) { return *this; }

    // Out of line: the class then has one home for its virtual table, and the compiler does not
    // guess at the dynamic type behind the delete in Release.
    virtual ~UnsafeSharedObject();

    void Retain() { ++m_refCount; }

    // Deletes the object when the last reference goes.
    void Release()
    {
        if (0 == --m_refCount)
        {
            delete this;
        }
    }

    int32_t GetRefCount() const { return m_refCount; }

private:
    int32_t m_refCount;
};

// The typed form, for classes that name themselves as the counted type.
template <class T> class UnsafeSharedObjectT : public UnsafeSharedObject
{
};

} // namespace Support
} // namespace Varav

#endif
