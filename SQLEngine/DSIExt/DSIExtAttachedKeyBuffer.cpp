/*
 * Keeps a key as data and length; cloning builds a DSIExtVarLengthKeyBuffer from those two values
 * instead of another buffer of this type.
 */
#include "SQLEngine/DSIExt/DSIExtAttachedKeyBuffer.h"

#include "SQLEngine/DSIExt/DSIExtVarLengthKeyBuffer.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

AutoPtr<DSIExtKeyBuffer> DSIExtAttachedKeyBuffer::Clone() const
{
    return AutoPtr<DSIExtKeyBuffer>(new DSIExtVarLengthKeyBuffer(m_value.m_data, m_value.m_length));
}

void DSIExtAttachedKeyBuffer::SetValue(const DSIExtKeySegment& in_value)
{
    m_value = DSIExtKeySegment(in_value.m_data, in_value.m_length);
}

} // namespace SQLEngine
} // namespace Varav
