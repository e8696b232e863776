/*
 * Turns a stored default, a type tag with a text or a number, into a new AttributeData of that
 * type. A null text becomes a default-constructed string, and a type without its own case takes
 * the unsigned 32-bit form.
 */
#include "DSI/DSIPropertyDefault.h"

#include "Support/varav_wstring.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

AttributeData* DSIPropertyDefault::MakeValue() const
{
    switch (m_type)
    {
    case ATTR_WSTRING:
        return AttributeData::MakeNewWStringAttributeData((nullptr == m_text) ? varav_wstring()
                                                                              : varav_wstring(m_text));
    case ATTR_INT32:
        return AttributeData::MakeNewInt32AttributeData(static_cast<int32_t>(m_number));
    case ATTR_INT16:
        return AttributeData::MakeNewInt16AttributeData(static_cast<int16_t>(m_number));
    case ATTR_UINT16:
        return AttributeData::MakeNewUInt16AttributeData(static_cast<uint16_t>(m_number));
    case ATTR_INT_NATIVE:
        // The step through int32_t keeps the sign where SQLLEN is wider: a stored 4294967295
        // becomes -1, not a large positive number.
        return AttributeData::MakeNewIntNativeAttributeData(
            static_cast<SQLLEN>(static_cast<int32_t>(m_number)));
    case ATTR_UINT_NATIVE:
        return AttributeData::MakeNewUIntNativeAttributeData(static_cast<SQLULEN>(m_number));
    case ATTR_POINTER:
        return AttributeData::MakeNewPointerAttributeData(static_cast<SQLULEN>(m_number));
    case ATTR_UINT32:
    default:
        return AttributeData::MakeNewUInt32AttributeData(m_number);
    }
}

} // namespace DSI
} // namespace Varav
