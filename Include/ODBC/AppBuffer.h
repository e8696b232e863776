// Reads and writes of what an application lends the driver: lengths and indicators, row and
// parameter statuses, counters, and values in its buffers. A row bound as a packed structure, an
// odd row length or an odd bind offset puts any of them at any address, so none is read or written
// through a pointer of its own type.
#ifndef VARAV_ODBC_APPBUFFER_H
#define VARAV_ODBC_APPBUFFER_H

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace Varav
{
namespace ODBC
{

class AppBuffer
{
public:
    template <typename T> static T Read(const T* in_address)
    {
        T value;
        CopyBytes(&value, in_address, sizeof(T));
        return value;
    }

    // The value takes the type the application's pointer names.
    template <typename T> static void Write(T* out_address, typename std::common_type<T>::type in_value)
    {
        CopyBytes(out_address, &in_value, sizeof(T));
    }

private:
    // The addresses reach memcpy as untyped pointers, so that the compiler assumes no alignment
    // of their types.
    static void CopyBytes(void* out_target, const void* in_source, size_t in_size)
    {
        std::memcpy(out_target, in_source, in_size);
    }
};

} // namespace ODBC
} // namespace Varav

#endif
