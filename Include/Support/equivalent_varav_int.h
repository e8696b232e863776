#pragma once

// Maps a type to the integer type of the same width and signedness, and converts between
// them without changing any bit; used for integer values that travel inside pointers.

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Varav
{
namespace Support
{

template <typename T, bool IS_SIGNED> struct equivalent_varav_int
{
    typedef typename std::conditional<
        sizeof(T) == 8, typename std::conditional<IS_SIGNED, int64_t, uint64_t>::type,
        typename std::conditional<
            sizeof(T) == 4, typename std::conditional<IS_SIGNED, int32_t, uint32_t>::type,
            typename std::conditional<
                sizeof(T) == 2, typename std::conditional<IS_SIGNED, int16_t, uint16_t>::type,
                typename std::conditional<IS_SIGNED, int8_t, uint8_t>::type>::type>::type>::type int_type;

    static_assert(sizeof(int_type) == sizeof(T), "no integer type of that width");

    static T CastFrom(int_type in_value)
    {
        T result;
        std::memcpy(&result, &in_value, sizeof(T));
        return result;
    }

    static int_type CastTo(T in_value)
    {
        int_type result;
        std::memcpy(&result, &in_value, sizeof(T));
        return result;
    }
};

} // namespace Support
} // namespace Varav
