/*
 * Holds one attribute value as a type tag and a union. The MakeNew functions are the way values
 * are built: they set the tag and the matching member together, and the caller owns the result.
 * The getters check the tag before reading and throw on a mismatch, though some also accept
 * narrower types whose values fit. A string is the one kind that owns further memory, which
 * matters for destruction and cloning.
 */
#include "Support/AttributeData.h"

#include <cstring>
#include <vector>

#include "Support/ErrorException.h"
#include "Support/InvalidArgumentException.h"
#include "Support/InvalidOperationException.h"
#include "Support/SupportError.h"

namespace Varav {
namespace Support {

namespace {

const DiagState GENERAL_ERROR_STATE = static_cast<DiagState>(63);
const SupportErrorType ERROR_INVALID_ARGUMENT = static_cast<SupportErrorType>(32);
const SupportErrorType ERROR_INVALID_OPERATION = static_cast<SupportErrorType>(34);
const char* const SOURCE_FILE = "AttributeData";

template <typename T>
T ReadHostOrder(const uint8_t* in_bytes)
{
    T value;
    // Copied bytewise because the source may not be aligned for T; the byte order is the host's.
    std::memcpy(&value, in_bytes, sizeof(T));
    return value;
}

} // namespace

// Starts as a zero number, so an object destroyed before a string is stored has nothing to free.
AttributeData::AttributeData() : m_type(ATTR_UINT32)
{
    std::memset(&m_value, 0, sizeof(m_value));
}

AttributeData::~AttributeData()
{
    // For the other types the same bytes hold a plain number, which must not be deleted.
    if (ATTR_WSTRING == m_type)
    {
        delete m_value.m_wstring;
    }
}

AttributeData* AttributeData::MakeNewPointerAttributeData(SQLULEN in_value)
{
    AttributeData* data = new AttributeData();
    data->m_type = ATTR_POINTER;
    data->m_value.m_pointer = in_value;
    return data;
}

AttributeData* AttributeData::MakeNewUIntNativeAttributeData(SQLULEN in_value)
{
    AttributeData* data = new AttributeData();
    data->m_type = ATTR_UINT_NATIVE;
    data->m_value.m_uintNative = in_value;
    return data;
}

AttributeData* AttributeData::MakeNewIntNativeAttributeData(SQLLEN in_value)
{
    AttributeData* data = new AttributeData();
    data->m_type = ATTR_INT_NATIVE;
    data->m_value.m_intNative = in_value;
    return data;
}

AttributeData* AttributeData::MakeNewUInt32AttributeData(uint32_t in_value)
{
    AttributeData* data = new AttributeData();
    data->m_type = ATTR_UINT32;
    data->m_value.m_uint32 = in_value;
    return data;
}

AttributeData* AttributeData::MakeNewInt32AttributeData(int32_t in_value)
{
    AttributeData* data = new AttributeData();
    data->m_type = ATTR_INT32;
    data->m_value.m_int32 = in_value;
    return data;
}

AttributeData* AttributeData::MakeNewUInt16AttributeData(uint16_t in_value)
{
    AttributeData* data = new AttributeData();
    data->m_type = ATTR_UINT16;
    data->m_value.m_uint16 = in_value;
    return data;
}

AttributeData* AttributeData::MakeNewInt16AttributeData(int16_t in_value)
{
    AttributeData* data = new AttributeData();
    data->m_type = ATTR_INT16;
    data->m_value.m_int16 = in_value;
    return data;
}

// Takes ownership of in_value, even on failure: if an allocation throws, the string is deleted and
// the caller must not free it again.
AttributeData* AttributeData::MakeNewWStringAttributeData(varav_wstring* in_value)
{
    AttributeData* data = nullptr;
    try
    {
        // A missing string is held as the null string, so that the getter always has one.
        if (nullptr == in_value)
        {
            in_value = new varav_wstring();
        }
        data = new AttributeData();
    }
    catch (...)
    {
        delete in_value;
        throw;
    }
    data->m_type = ATTR_WSTRING;
    data->m_value.m_wstring = in_value;
    return data;
}

AttributeData* AttributeData::MakeNewWStringAttributeData(const varav_wstring& in_value)
{
    // The copy goes to the owning overload, so the caller's string stays its own.
    return MakeNewWStringAttributeData(new varav_wstring(in_value));
}

// Builds a value from its serialized bytes. Numbers are read in host byte order; a string is a
// 4-byte length in bytes followed by UTF-16 little-endian text, so "abc" has length 6 and takes 10
// bytes in total. The buffer must hold the full width of the type, as no size is passed.
AttributeData* AttributeData::MakeNewAttributeDataFromVaravByte(AttributeType in_type, const uint8_t* in_bytes)
{
    switch (in_type)
    {
        case ATTR_WSTRING:
        {
            int32_t byteCount = ReadHostOrder<int32_t>(in_bytes);
            // Zero is refused along with negative lengths, so an empty string cannot be read from
            // this form.
            if (1 > byteCount)
            {
                throw ErrorException(GENERAL_ERROR_STATE, 1, varav_wstring("ProblemExtractingLength"), -1, -1);
            }
            return MakeNewWStringAttributeData(new varav_wstring(in_bytes + sizeof(int32_t), byteCount, ENC_UTF16_LE));
        }
        case ATTR_INT32:
            return MakeNewInt32AttributeData(ReadHostOrder<int32_t>(in_bytes));
        case ATTR_UINT32:
            return MakeNewUInt32AttributeData(ReadHostOrder<uint32_t>(in_bytes));
        // The serialized form keeps native values in four bytes on every platform.
        case ATTR_INT_NATIVE:
            // Read as signed before widening, so that -1 stays -1; read as unsigned, it would
            // become 4294967295 where SQLLEN has 64 bits.
            return MakeNewIntNativeAttributeData(ReadHostOrder<int32_t>(in_bytes));
        case ATTR_UINT_NATIVE:
            return MakeNewUIntNativeAttributeData(ReadHostOrder<uint32_t>(in_bytes));
        case ATTR_INT16:
            return MakeNewInt16AttributeData(ReadHostOrder<int16_t>(in_bytes));
        case ATTR_UINT16:
            return MakeNewUInt16AttributeData(ReadHostOrder<uint16_t>(in_bytes));
        // Pointer attributes end here too, as they have no serialized form.
        default:
            throw ErrorException(GENERAL_ERROR_STATE, 1, varav_wstring("AttrTypeNotSupported"), -1, -1);
    }
}

// Leaves by exception on each call, which is why the switch-based getters need no return after
// their default branch.
void AttributeData::ThrowWrongType(const char* in_getter, const char* in_line)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring(in_getter));
    params.push_back(varav_wstring(SOURCE_FILE));
    params.push_back(varav_wstring(in_line));
    throw InvalidOperationException(SupportError(ERROR_INVALID_OPERATION), params);
}

SQLULEN AttributeData::GetPointerValue() const
{
    if (ATTR_POINTER != m_type)
    {
        ThrowWrongType("GetPointerValue", "353");
    }
    return m_value.m_pointer;
}

// The reference points into this object and is valid as long as the object lives.
const varav_wstring& AttributeData::GetWStringValue() const
{
    if (ATTR_WSTRING != m_type)
    {
        ThrowWrongType("GetWStringValue", "346");
    }
    return *m_value.m_wstring;
}

int16_t AttributeData::GetInt16Value() const
{
    if (ATTR_INT16 != m_type)
    {
        ThrowWrongType("GetInt16Value", "339");
    }
    return m_value.m_int16;
}

uint16_t AttributeData::GetUInt16Value() const
{
    if (ATTR_UINT16 != m_type)
    {
        ThrowWrongType("GetUInt16Value", "332");
    }
    return m_value.m_uint16;
}

// Widens both 16-bit types, whose ranges fit in 32 signed bits. An unsigned 32-bit value is
// refused, since 3000000000, for example, would not fit.
int32_t AttributeData::GetInt32Value() const
{
    switch (m_type)
    {
        case ATTR_INT32:
            return m_value.m_int32;
        case ATTR_INT16:
            return m_value.m_int16;
        case ATTR_UINT16:
            return m_value.m_uint16;
        default:
            ThrowWrongType("GetInt32Value", "323");
    }
}

// Accepts unsigned types alone, because a negative value has no unsigned counterpart.
uint32_t AttributeData::GetUInt32Value() const
{
    switch (m_type)
    {
        case ATTR_UINT32:
            return m_value.m_uint32;
        case ATTR_UINT16:
            return m_value.m_uint16;
        default:
            ThrowWrongType("GetUInt32Value", "301");
    }
}

// Besides its own type this takes the signed 32-bit type, but not the 16-bit ones that
// GetInt32Value would widen.
SQLLEN AttributeData::GetIntNativeValue() const
{
    switch (m_type)
    {
        case ATTR_INT_NATIVE:
            return m_value.m_intNative;
        case ATTR_INT32:
            return GetInt32Value();
        default:
            ThrowWrongType("GetIntNativeValue", "284");
    }
}

// The unsigned counterpart: a 32-bit unsigned value is widened, while 16-bit and signed values are
// refused.
SQLULEN AttributeData::GetUIntNativeValue() const
{
    switch (m_type)
    {
        case ATTR_UINT_NATIVE:
            return m_value.m_uintNative;
        case ATTR_UINT32:
            return GetUInt32Value();
        default:
            ThrowWrongType("GetUIntNativeValue", "267");
    }
}

// Returns an independent copy with the same type, owned by the caller.
AttributeData* AttributeData::Clone() const
{
    switch (m_type)
    {
        case ATTR_POINTER:
            return MakeNewPointerAttributeData(m_value.m_pointer);
        case ATTR_WSTRING:
            // Dereferencing selects the overload that copies. Passing the pointer would make two
            // objects own one string and delete it twice.
            return MakeNewWStringAttributeData(*m_value.m_wstring);
        case ATTR_INT32:
            return MakeNewInt32AttributeData(m_value.m_int32);
        case ATTR_UINT32:
            return MakeNewUInt32AttributeData(m_value.m_uint32);
        case ATTR_INT16:
            return MakeNewInt16AttributeData(m_value.m_int16);
        case ATTR_UINT16:
            return MakeNewUInt16AttributeData(m_value.m_uint16);
        case ATTR_INT_NATIVE:
            return MakeNewIntNativeAttributeData(m_value.m_intNative);
        case ATTR_UINT_NATIVE:
            return MakeNewUIntNativeAttributeData(m_value.m_uintNative);
        default:
        {
            std::vector<varav_wstring> params;
            params.push_back(varav_wstring("Clone"));
            params.push_back(varav_wstring(SOURCE_FILE));
            params.push_back(varav_wstring("245"));
            throw InvalidArgumentException(SupportError(ERROR_INVALID_ARGUMENT), params);
        }
    }
}

} // namespace Support
} // namespace Varav
