// A vector that owns the objects its entries point to (null entries allowed). It is a standard
// vector of pointers, so it reads like one; entries leave it through ReleaseOwnership, and the
// operations that drop entries free them.
#ifndef VARAV_SUPPORT_AUTOVECTOR_H
#define VARAV_SUPPORT_AUTOVECTOR_H

#include "Support/AutoPtr.h"

#include <vector>

namespace Varav
{
namespace Support
{

template <class T, class D = AutoPtr_DefaultDeallocator<T>> class AutoVector : public std::vector<T*>
{
public:
    typedef std::vector<T*> BaseType;

    AutoVector() {}

    AutoVector(const AutoVector&) = delete;
    AutoVector& operator=(const AutoVector&) = delete;

    AutoVector(AutoVector&& io_other) noexcept : BaseType() { BaseType::swap(io_other); }

    AutoVector& operator=(AutoVector&& io_other) noexcept
    {
        if (this != &io_other)
        {
            DeleteClear();
            BaseType::swap(io_other);
        }
        return *this;
    }

    ~AutoVector() { FreeFrom(0); }

    // Appends the pointer; the vector now owns it.
    void TakeOwnership(T* in_ptr) { BaseType::push_back(in_ptr); }

    // Appends the owner's object and leaves the owner null.
    template <class U, class E> void TakeOwnership(AutoPtr<U, E>& io_ptr)
    {
        BaseType::push_back(io_ptr.Get());
        io_ptr.Detach();
    }

    // Hands the element back to the caller and leaves null in its slot. Throws std::out_of_range
    // for an index not below the size.
    T* ReleaseOwnership(size_t in_index)
    {
        T* ptr = BaseType::at(in_index);
        (*this)[in_index] = nullptr;
        return ptr;
    }

    // Hands every element back to the caller and empties the vector.
    std::vector<T*> ReleaseAll()
    {
        std::vector<T*> out;
        BaseType::swap(out);
        return out;
    }

    // 0 frees all and empties; a smaller count frees the elements from that index on and shrinks;
    // a larger count appends slots holding in_fill.
    void DeleteResize(size_t in_count, T* in_fill = nullptr)
    {
        if (in_count < BaseType::size())
        {
            FreeFrom(in_count);
            BaseType::resize(in_count);
        }
        else if (in_count > BaseType::size())
        {
            BaseType::resize(in_count, in_fill);
        }
    }

    // Frees every element and empties the vector.
    void DeleteClear() { DeleteResize(0); }

    // Frees the element at the index and removes its slot.
    void DeleteErase(size_t in_index)
    {
        T* ptr = BaseType::at(in_index);
        BaseType::erase(BaseType::begin() + in_index);
        if (nullptr != ptr)
        {
            D::Free(ptr);
        }
    }

private:
    void FreeFrom(size_t in_start)
    {
        for (size_t i = in_start; i < BaseType::size(); ++i)
        {
            T* ptr = (*this)[i];
            (*this)[i] = nullptr;
            if (nullptr != ptr)
            {
                D::Free(ptr);
            }
        }
    }
};

} // namespace Support
} // namespace Varav

#endif
