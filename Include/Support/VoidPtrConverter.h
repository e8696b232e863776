#pragma once

// ODBC passes integer attribute values inside pointer-sized arguments; these casts read them
// back without caring how wide a pointer is on this platform.

#include <cstdint>

namespace Varav
{
namespace Support
{

class VoidPtrConverter
{
public:
    VoidPtrConverter() {}

    static int32_t GetInt32FromVoidPtr(const void* in_value)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(in_value)));
    }

    static uint32_t GetUInt32FromVoidPtr(const void* in_value)
    {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(in_value));
    }

    static int16_t GetInt16FromVoidPtr(const void* in_value)
    {
        return static_cast<int16_t>(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(in_value)));
    }

    static uint16_t GetUInt16FromVoidPtr(const void* in_value)
    {
        return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(in_value));
    }

    static void* GetHandleFromVoidPtr(void* in_value) { return in_value; }
};

} // namespace Support
} // namespace Varav
