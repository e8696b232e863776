// The owning pointer: a creator hands a new object over in an AutoPtr, and exactly one holder
// frees it.
#ifndef VARAV_SUPPORT_AUTOPTR_H
#define VARAV_SUPPORT_AUTOPTR_H

#include <cstddef>

namespace Varav
{
namespace Support
{

// Frees through the object's (virtual, where it has one) destructor.
template <class T> struct AutoPtr_DefaultDeallocator
{
    static void Free(const T* in_ptr) { delete in_ptr; }
};

template <class T, class D = AutoPtr_DefaultDeallocator<T>> class AutoPtr
{
public:
    AutoPtr() : m_ptr(nullptr) {}

    explicit AutoPtr(T* in_ptr) : m_ptr(in_ptr) {}

    // Ownership moves: the source is left null.
    AutoPtr(AutoPtr& io_other) : m_ptr(io_other.Detach()) {}

    AutoPtr(AutoPtr&& io_other) noexcept : m_ptr(io_other.Detach()) {}

    // From an owner of a derived type.
    template <class U, class E> AutoPtr(AutoPtr<U, E>&& io_other) : m_ptr(io_other.Detach()) {}

    ~AutoPtr()
    {
        if (nullptr != m_ptr)
        {
            D::Free(m_ptr);
        }
    }

    AutoPtr& operator=(T* in_ptr)
    {
        Attach(in_ptr);
        return *this;
    }

    AutoPtr& operator=(AutoPtr& io_other)
    {
        Attach(io_other.Detach());
        return *this;
    }

    AutoPtr& operator=(AutoPtr&& io_other) noexcept
    {
        Attach(io_other.Detach());
        return *this;
    }

    template <class U, class E> AutoPtr& operator=(AutoPtr<U, E>&& io_other)
    {
        Attach(io_other.Detach());
        return *this;
    }

    // Holds the new pointer, then frees the old one; the held pointer itself changes nothing.
    void Attach(T* in_ptr)
    {
        if (in_ptr != m_ptr)
        {
            T* old = m_ptr;
            m_ptr = in_ptr;
            if (nullptr != old)
            {
                D::Free(old);
            }
        }
    }

    // Gives up ownership without freeing; the caller now owns the object.
    T* Detach()
    {
        T* ptr = m_ptr;
        m_ptr = nullptr;
        return ptr;
    }

    // Frees the held object now.
    void Clear() { Attach(nullptr); }

    T* Get() const { return m_ptr; }
    bool IsNull() const { return nullptr == m_ptr; }

    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }

private:
    T* m_ptr;
};

} // namespace Support
} // namespace Varav

#endif
