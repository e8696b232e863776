// An owned array that travels with its length; an array without elements is a null pointer.
#ifndef VARAV_SUPPORT_AUTOARRAYPTR_H
#define VARAV_SUPPORT_AUTOARRAYPTR_H

#include <cstddef>

namespace Varav
{
namespace Support
{

template <class T> class AutoArrayPtr
{
public:
    AutoArrayPtr() : m_length(0), m_array(nullptr) {}

    // Allocates in_length value-initialised elements.
    explicit AutoArrayPtr(size_t in_length)
        : m_length(in_length), m_array((0 == in_length) ? nullptr : new T[in_length]())
    {
    }

    // Takes ownership of an array made with new[].
    AutoArrayPtr(T* in_array, size_t in_length) : m_length(in_array ? in_length : 0), m_array(in_array) {}

    AutoArrayPtr(const AutoArrayPtr&) = delete;
    AutoArrayPtr& operator=(const AutoArrayPtr&) = delete;

    AutoArrayPtr(AutoArrayPtr&& io_other) noexcept : m_length(io_other.m_length), m_array(io_other.m_array)
    {
        io_other.m_length = 0;
        io_other.m_array = nullptr;
    }

    AutoArrayPtr& operator=(AutoArrayPtr&& io_other) noexcept
    {
        if (this != &io_other)
        {
            Attach(io_other.m_array, io_other.m_length);
            io_other.m_length = 0;
            io_other.m_array = nullptr;
        }
        return *this;
    }

    ~AutoArrayPtr() { delete[] m_array; }

    // Holds the new array, then frees the old one.
    void Attach(T* in_array, size_t in_length)
    {
        if (in_array != m_array)
        {
            delete[] m_array;
            m_array = in_array;
        }
        m_length = m_array ? in_length : 0;
    }

    // Gives up ownership; the caller frees the array with delete[].
    T* Detach()
    {
        T* array = m_array;
        m_array = nullptr;
        m_length = 0;
        return array;
    }

    // Frees the array and allocates in_length new value-initialised elements.
    void Reallocate(size_t in_length) { Attach((0 == in_length) ? nullptr : new T[in_length](), in_length); }

    void Clear() { Attach(nullptr, 0); }

    T* Get() const { return m_array; }
    size_t GetLength() const { return m_length; }
    bool IsNull() const { return nullptr == m_array; }

    T& operator[](size_t in_index) const { return m_array[in_index]; }

private:
    size_t m_length;
    T* m_array;
};

} // namespace Support
} // namespace Varav

#endif
