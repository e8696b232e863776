// The reference-counted pointer. The count lives in the object, which provides Retain() and
// Release(); Release() deletes the object when it drops the last reference
// (ThreadSafeSharedObject, UnsafeSharedObject).
#ifndef VARAV_SUPPORT_SHAREDPTR_H
#define VARAV_SUPPORT_SHAREDPTR_H

namespace Varav
{
namespace Support
{

template <class T> class SharedPtr
{
public:
    SharedPtr() : m_ptr(nullptr) {}

    SharedPtr(T* in_ptr) : m_ptr(in_ptr)
    {
        if (nullptr != m_ptr)
        {
            m_ptr->Retain();
        }
    }

    SharedPtr(const SharedPtr& in_other) : SharedPtr(in_other.m_ptr) {}

    // From a holder of a derived type.
    template <class U> SharedPtr(const SharedPtr<U>& in_other) : SharedPtr(in_other.Get()) {}

    SharedPtr(SharedPtr&& io_other) noexcept : m_ptr(io_other.m_ptr) { io_other.m_ptr = nullptr; }

    ~SharedPtr()
    {
        if (nullptr != m_ptr)
        {
            m_ptr->Release();
        }
    }

    SharedPtr& operator=(const SharedPtr& in_other) { return operator=(in_other.m_ptr); }

    SharedPtr& operator=(SharedPtr&& io_other) noexcept
    {
        if (this != &io_other)
        {
            T* old = m_ptr;
            m_ptr = io_other.m_ptr;
            io_other.m_ptr = nullptr;
            if (nullptr != old)
            {
                old->Release();
            }
        }
        return *this;
    }

    // Takes a reference to the new object before the old one is dropped, so reassigning the
    // same object never deletes it.
    SharedPtr& operator=(T* in_ptr)
    {
        if (in_ptr != m_ptr)
        {
            if (nullptr != in_ptr)
            {
                in_ptr->Retain();
            }
            T* old = m_ptr;
            m_ptr = in_ptr;
            if (nullptr != old)
            {
                old->Release();
            }
        }
        return *this;
    }

    // Drops the reference now.
    void Clear() { operator=(static_cast<T*>(nullptr)); }

    T* Get() const { return m_ptr; }
    bool IsNull() const { return nullptr == m_ptr; }

    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }

    bool operator==(const SharedPtr& in_other) const { return m_ptr == in_other.m_ptr; }
    bool operator!=(const SharedPtr& in_other) const { return m_ptr != in_other.m_ptr; }

private:
    T* m_ptr;
};

} // namespace Support
} // namespace Varav

#endif
