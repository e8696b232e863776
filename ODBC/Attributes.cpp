/*
 * Stores attribute values by number and converts them between the SQLPOINTER form of the ODBC
 * calls and typed AttributeData. On the way in, MakeNewAttrData builds the typed value and
 * StoreValue takes it over; on the way out, FindValue looks it up and ExtractAttrData writes it to
 * the application's buffer. Listeners are kept under a lock of their own and are told about a
 * change by a separate call, as storing a value does not notify them.
 */
#include "ODBC/Attributes.h"

#include "ODBC/CInterfaceUtilities.h"
#include "ODBC/EncodedTextWriter.h"
#include "ODBC/ODBCInternalException.h"
#include "Support/AutoPtr.h"
#include "Support/ErrorException.h"
#include "Support/IWarningListener.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"

#include <algorithm>
#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

namespace
{

// Copies bytewise because the application's buffer need not be aligned for T. Either pointer may
// be null; the length is reported even when no value is wanted.
template <class T> void WriteNumber(T in_value, SQLPOINTER out_value, SQLINTEGER* out_length)
{
    if (nullptr != out_value)
    {
        std::memcpy(out_value, &in_value, sizeof(in_value));
    }
    if (nullptr != out_length)
    {
        *out_length = static_cast<SQLINTEGER>(sizeof(in_value));
    }
}

} // namespace

Attributes::Attributes(IWarningListener* in_warningListener) : m_warningListener(in_warningListener) {}

Attributes::~Attributes() {}

void Attributes::RegisterListener(IAttributeChangedListener* in_listener)
{
    CriticalSectionGuard guard(m_listenerLock);
    // A listener registered twice is kept once, so it hears of each change once and one
    // UnregisterListener removes it.
    if (m_listeners.end() == std::find(m_listeners.begin(), m_listeners.end(), in_listener))
    {
        m_listeners.push_back(in_listener);
    }
}

void Attributes::UnregisterListener(IAttributeChangedListener* in_listener)
{
    CriticalSectionGuard guard(m_listenerLock);
    std::vector<IAttributeChangedListener*>::iterator found =
        std::find(m_listeners.begin(), m_listeners.end(), in_listener);
    if (m_listeners.end() != found)
    {
        m_listeners.erase(found);
    }
}

// Works on a copy of the list, so the listeners run without the lock and may register or
// unregister from within the call without disturbing the loop. A listener removed after the copy
// is still called in this round and must live until it ends.
void Attributes::NotifyAttributeChanged(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length)
{
    std::vector<IAttributeChangedListener*> listeners;
    {
        CriticalSectionGuard guard(m_listenerLock);
        listeners = m_listeners;
    }
    for (IAttributeChangedListener* listener : listeners)
    {
        listener->AttributeChanged(in_attribute, in_value, in_length);
    }
}

// The pointer still belongs to the map; null means that no value is stored.
AttributeData* Attributes::FindValue(SQLINTEGER in_attribute)
{
    AutoValueMap<SQLINTEGER, AttributeData>::iterator found = m_values.find(in_attribute);
    return (m_values.end() == found) ? nullptr : found->second;
}

// Takes ownership of in_value from the start. The AutoPtr lets go only after Insert has returned,
// so the value is freed if Insert throws.
void Attributes::StoreValue(SQLINTEGER in_attribute, AttributeData* in_value)
{
    AutoPtr<AttributeData> value(in_value);
    m_values.Insert(in_attribute, value.Get());
    value.Detach();
}

AttributeData* Attributes::MakeNewAttrData(SQLPOINTER in_value, AttributeType in_type, SQLINTEGER in_length)
{
    // ODBC passes integer attributes in the pointer argument itself, so its bits are the value and
    // nothing is dereferenced. The narrower types keep the low bits: 65537 stored as ATTR_UINT16
    // becomes 1.
    const SQLULEN bits = reinterpret_cast<SQLULEN>(in_value);
    switch (in_type)
    {
    case ATTR_POINTER:
        return AttributeData::MakeNewPointerAttributeData(bits);
    case ATTR_WSTRING:
        return AttributeData::MakeNewWStringAttributeData(
            (nullptr == in_value)
                ? varav_wstring()
                : CInterfaceUtilities::ReadWideText(static_cast<const SQLWCHAR*>(in_value), in_length, true));
    case ATTR_INT32:
        return AttributeData::MakeNewInt32AttributeData(static_cast<int32_t>(bits));
    case ATTR_UINT32:
        return AttributeData::MakeNewUInt32AttributeData(static_cast<uint32_t>(bits));
    case ATTR_INT16:
        return AttributeData::MakeNewInt16AttributeData(static_cast<int16_t>(bits));
    case ATTR_UINT16:
        return AttributeData::MakeNewUInt16AttributeData(static_cast<uint16_t>(bits));
    case ATTR_INT_NATIVE:
        return AttributeData::MakeNewIntNativeAttributeData(static_cast<SQLLEN>(bits));
    case ATTR_UINT_NATIVE:
        return AttributeData::MakeNewUIntNativeAttributeData(bits);
    default:
        throw ErrorException(DIAG_GENERAL_ERROR, 1, varav_wstring("AttrTypeNotSupported"));
    }
}

// Numbers are written at the full size of their ODBC type without looking at in_bufferLength: 2
// bytes for ATTR_INT16, 8 for the native types on a 64-bit platform. The buffer length limits text
// only.
void Attributes::ExtractAttrData(IWarningListener* in_warningListener, const AttributeData& in_data,
                                 SQLINTEGER in_bufferLength, SQLPOINTER out_value, SQLINTEGER* out_length)
{
    switch (in_data.GetType())
    {
    case ATTR_POINTER:
        WriteNumber(reinterpret_cast<SQLPOINTER>(in_data.GetPointerValue()), out_value, out_length);
        return;
    case ATTR_WSTRING:
    {
        SQLLEN length = 0;
        const bool isTruncated =
            EncodedTextWriter::Write(in_data.GetWStringValue(), varav_wstring::s_driverManagerEncoding,
                                     out_value, in_bufferLength, true, length);
        if (nullptr != out_length)
        {
            *out_length = static_cast<SQLINTEGER>(length);
        }
        // With a null out_value the caller only asks for the length, so there is no cut text to
        // warn about.
        if (isTruncated && (nullptr != out_value) && (nullptr != in_warningListener))
        {
            in_warningListener->PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, 1,
                                            varav_wstring("StrRightTruncWarn"), -1, -1);
        }
        return;
    }
    case ATTR_INT32:
        WriteNumber(static_cast<SQLINTEGER>(in_data.GetInt32Value()), out_value, out_length);
        return;
    case ATTR_UINT32:
        WriteNumber(static_cast<SQLUINTEGER>(in_data.GetUInt32Value()), out_value, out_length);
        return;
    case ATTR_INT16:
        WriteNumber(static_cast<SQLSMALLINT>(in_data.GetInt16Value()), out_value, out_length);
        return;
    case ATTR_UINT16:
        WriteNumber(static_cast<SQLUSMALLINT>(in_data.GetUInt16Value()), out_value, out_length);
        return;
    case ATTR_INT_NATIVE:
        WriteNumber(in_data.GetIntNativeValue(), out_value, out_length);
        return;
    case ATTR_UINT_NATIVE:
        WriteNumber(in_data.GetUIntNativeValue(), out_value, out_length);
        return;
    default:
        throw ODBCInternalException(L"AttrDataTypeNotRecog");
    }
}

} // namespace ODBC
} // namespace Varav
