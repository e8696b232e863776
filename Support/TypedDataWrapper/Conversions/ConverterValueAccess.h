// How the C-to-SQL and SQL-to-SQL converters reach their source and write their target, so
// that one conversion routine serves both interfaces: an application buffer's value starts at
// its data pointer moved by its offset and is as long as its data length; an SQL value's bytes
// are its buffer and its length.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CONVERTERVALUEACCESS_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_CONVERTERVALUEACCESS_H

#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Varav
{
namespace Support
{
namespace ConverterValueAccess
{

inline const uint8_t* GetSourceBytes(SqlCData& in_source)
{
    return in_source.GetBuffer();
}

inline const uint8_t* GetSourceBytes(SqlData& in_source)
{
    return static_cast<const uint8_t*>(in_source.GetBuffer());
}

inline uint32_t GetSourceLength(const SqlCData& in_source)
{
    return in_source.GetLength();
}

inline uint32_t GetSourceLength(const SqlData& in_source)
{
    return in_source.GetLength();
}

// Application buffers need not be aligned for the value's type, so plain values are copied
// byte-wise rather than dereferenced.
template <class T> T ReadValue(const void* in_bytes)
{
    static_assert(std::is_trivially_copyable<T>::value, "plain values only");
    T value;
    std::memcpy(&value, in_bytes, sizeof(T));
    return value;
}

template <class T> void WriteValue(void* out_bytes, const T& in_value)
{
    static_assert(std::is_trivially_copyable<T>::value, "plain values only");
    std::memcpy(out_bytes, &in_value, sizeof(T));
}

} // namespace ConverterValueAccess
} // namespace Support
} // namespace Varav

#endif
