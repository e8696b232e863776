// The typed value of an ODBC attribute or a data-store property. The getters decide which
// stored types may be read as which, so a property map never hands out a value of the
// wrong width.
#pragma once

#include <cstdint>

#include <sqltypes.h>

#include "Support/varav_wstring.h"

namespace Varav {
namespace Support {

enum AttributeType
{
    ATTR_POINTER = 0,
    ATTR_WSTRING = 2,
    ATTR_INT32 = 3,
    ATTR_UINT32 = 4,
    ATTR_INT16 = 5,
    ATTR_UINT16 = 6,
    ATTR_INT_NATIVE = 7,
    ATTR_UINT_NATIVE = 8
};

class AttributeData
{
public:
    // ATTR_UINT32 holding 0; every other value comes from a factory.
    AttributeData();
    ~AttributeData();

    // Each factory returns a new heap object that the caller owns.
    static AttributeData* MakeNewPointerAttributeData(SQLULEN in_value);
    static AttributeData* MakeNewUIntNativeAttributeData(SQLULEN in_value);
    static AttributeData* MakeNewIntNativeAttributeData(SQLLEN in_value);
    static AttributeData* MakeNewUInt32AttributeData(uint32_t in_value);
    static AttributeData* MakeNewInt32AttributeData(int32_t in_value);
    static AttributeData* MakeNewUInt16AttributeData(uint16_t in_value);
    static AttributeData* MakeNewInt16AttributeData(int16_t in_value);
    // Takes ownership of the string.
    static AttributeData* MakeNewWStringAttributeData(varav_wstring* in_value);
    static AttributeData* MakeNewWStringAttributeData(const varav_wstring& in_value);
    // Reads a value from its serialized form, in host byte order.
    static AttributeData* MakeNewAttributeDataFromVaravByte(AttributeType in_type, const uint8_t* in_bytes);

    AttributeType GetType() const { return m_type; }

    SQLULEN GetPointerValue() const;
    const varav_wstring& GetWStringValue() const;
    int16_t GetInt16Value() const;
    uint16_t GetUInt16Value() const;
    int32_t GetInt32Value() const;
    uint32_t GetUInt32Value() const;
    SQLLEN GetIntNativeValue() const;
    SQLULEN GetUIntNativeValue() const;

    AttributeData* Clone() const;

private:
    AttributeData(const AttributeData&) = delete;
    AttributeData& operator=(const AttributeData&) = delete;

    [[noreturn]] static void ThrowWrongType(const char* in_getter, const char* in_line);

    AttributeType m_type;
    union
    {
        int16_t m_int16;
        uint16_t m_uint16;
        int32_t m_int32;
        uint32_t m_uint32;
        SQLLEN m_intNative;
        SQLULEN m_uintNative;
        SQLULEN m_pointer;
        varav_wstring* m_wstring;
    } m_value;
};

} // namespace Support
} // namespace Varav
