/*
 * Holds one key of varying length in an array that it owns and reuses. m_value is a view into
 * m_array, so SetValue must refresh it whenever the bytes or their length change.
 */
#include "SQLEngine/DSIExt/DSIExtVarLengthKeyBuffer.h"

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

DSIExtVarLengthKeyBuffer::DSIExtVarLengthKeyBuffer() : DSIExtKeyBuffer(true), m_capacity(0), m_array(nullptr)
{
}

DSIExtVarLengthKeyBuffer::DSIExtVarLengthKeyBuffer(const void* in_data, uint32_t in_length)
    : DSIExtKeyBuffer(true), m_capacity(0), m_array(nullptr)
{
    SetValue(DSIExtKeySegment(in_data, in_length));
}

DSIExtVarLengthKeyBuffer::~DSIExtVarLengthKeyBuffer()
{
    delete[] m_array;
}

AutoPtr<DSIExtKeyBuffer> DSIExtVarLengthKeyBuffer::Clone() const
{
    return AutoPtr<DSIExtKeyBuffer>(new DSIExtVarLengthKeyBuffer(m_value.m_data, m_value.m_length));
}

void DSIExtVarLengthKeyBuffer::SetValue(const DSIExtKeySegment& in_value)
{
    // A null key keeps the array and its capacity for later values.
    if (in_value.IsNull())
    {
        m_value = DSIExtKeySegment();
        return;
    }
    if ((nullptr != m_array) && (m_capacity >= in_value.m_length))
    {
        // The value may be this buffer's own bytes.
        std::memmove(m_array, in_value.m_data, in_value.m_length);
    }
    else
    {
        // An empty key still allocates one byte, but capacity is recorded as 0, so the next
        // non-empty key reallocates.
        uint8_t* array = new uint8_t[(0 == in_value.m_length) ? 1 : in_value.m_length];
        // Copy before the delete, since the source may lie in the old array.
        std::memcpy(array, in_value.m_data, in_value.m_length);
        delete[] m_array;
        m_array = array;
        m_capacity = in_value.m_length;
    }
    m_value = DSIExtKeySegment(m_array, in_value.m_length);
}

} // namespace SQLEngine
} // namespace Varav
