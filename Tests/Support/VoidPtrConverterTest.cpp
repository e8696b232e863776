/*
 * Checks integers carried in a pointer: the getters read the low bits as the type asked for, and
 * equivalent_varav_int supplies an integer as wide as the pointer for casts in both directions.
 */
#include "Support/VoidPtrConverter.h"

#include "Support/equivalent_varav_int.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Varav::Support;

namespace
{

void* AsPointer(uintptr_t in_value)
{
    return reinterpret_cast<void*>(in_value);
}

TEST(VoidPtrConverterTest, ReadsIntegersCarriedInPointers)
{
    // 65537 is 0x10001, so its low 16 bits give 1. 65535 has all 16 bits set, which is -1 as a
    // signed value.
    EXPECT_EQ(1, VoidPtrConverter::GetUInt16FromVoidPtr(AsPointer(65537)));
    EXPECT_EQ(-1, VoidPtrConverter::GetInt16FromVoidPtr(AsPointer(65535)));
    EXPECT_EQ(0xFFFFFFFFu, VoidPtrConverter::GetUInt32FromVoidPtr(AsPointer(0xFFFFFFFFu)));
    EXPECT_EQ(-1, VoidPtrConverter::GetInt32FromVoidPtr(AsPointer(0xFFFFFFFFu)));
    EXPECT_EQ(7, VoidPtrConverter::GetInt32FromVoidPtr(AsPointer(7)));
    void* handle = AsPointer(0x1234);
    EXPECT_EQ(handle, VoidPtrConverter::GetHandleFromVoidPtr(handle));
}

TEST(VoidPtrConverterTest, EquivalentIntegerKeepsEveryBit)
{
    typedef equivalent_varav_int<void*, true> Signed;
    typedef equivalent_varav_int<void*, false> Unsigned;
    static_assert(sizeof(Signed::int_type) == sizeof(void*), "pointer width");
    static_assert(std::is_signed<Signed::int_type>::value, "signed");
    static_assert(std::is_unsigned<Unsigned::int_type>::value, "unsigned");
    // A negative number must survive the trip into a pointer and back with its sign.
    EXPECT_EQ(-5, Signed::CastTo(Signed::CastFrom(-5)));
    EXPECT_EQ(AsPointer(42), Unsigned::CastFrom(42));
    EXPECT_EQ(42u, Unsigned::CastTo(AsPointer(42)));
}

} // namespace
