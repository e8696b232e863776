// A setting value as it arrives from a connection string, a DSN entry or a driver default:
// always kept as text, with a tag that remembers what kind of value was assigned.
#pragma once

#include <cstdint>
#include <string>

#include <sqltypes.h>

#include "Support/varav_wstring.h"

namespace Varav {
namespace Support {

class Variant
{
public:
    enum VariantType
    {
        VARIANT_WSTRING = 0,
        VARIANT_STRING = 1,
        VARIANT_UINT16 = 2,
        VARIANT_UINT32 = 3,
        VARIANT_UINT64 = 4,
        VARIANT_INT16 = 5,
        VARIANT_INT32 = 6,
        VARIANT_INT64 = 7,
        VARIANT_NULL = 8,
        VARIANT_BOOL = 9
    };

    Variant();
    Variant(const Variant& in_other);
    Variant(const varav_wstring& in_value);
    Variant(const wchar_t* in_value);
    Variant(const char* in_value);
    Variant(const std::string& in_value);
    Variant(bool in_value);
    Variant(int16_t in_value);
    Variant(uint16_t in_value);
    Variant(int32_t in_value);
    Variant(uint32_t in_value);
    Variant(int64_t in_value);
    Variant(uint64_t in_value);

    Variant& operator=(const Variant& in_other);
    Variant& operator=(const varav_wstring& in_value);
    Variant& operator=(const wchar_t* in_value);
    Variant& operator=(const char* in_value);
    Variant& operator=(const std::string& in_value);
    Variant& operator=(bool in_value);
    Variant& operator=(int16_t in_value);
    Variant& operator=(uint16_t in_value);
    Variant& operator=(int32_t in_value);
    Variant& operator=(uint32_t in_value);
    Variant& operator=(int64_t in_value);
    Variant& operator=(uint64_t in_value);

    void Swap(Variant& io_other);

    VariantType GetValueType() const { return m_type; }
    const varav_wstring& GetWStringValue() const { return m_value; }

    // The text in UTF-8, whatever the application encoding.
    std::string GetStringValue() const;

    int16_t GetInt16Value() const;
    int32_t GetInt32Value() const;
    int64_t GetInt64Value() const;
    // Native values are as wide as the ODBC length types: pointer-sized.
    SQLLEN GetIntNativeValue() const;
    uint16_t GetUInt16Value() const;
    uint32_t GetUInt32Value() const;
    uint64_t GetUInt64Value() const;
    SQLULEN GetUIntNativeValue() const;

    bool GetBoolValue() const;

    // Only the texts take part: the int 1 equals the text "1".
    bool operator==(const Variant& in_other) const { return m_value == in_other.m_value; }
    bool operator!=(const Variant& in_other) const { return !(m_value == in_other.m_value); }
    bool operator<(const Variant& in_other) const { return m_value < in_other.m_value; }

private:
    varav_wstring m_value;
    VariantType m_type;
};

} // namespace Support
} // namespace Varav
