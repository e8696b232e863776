/*
 * Presents one parameter's descriptor record through typed getters. Type, length, precision and
 * scale come straight from the record's metadata and fall back to 0 when there is none. Fields
 * that SetField stores unchecked go through Read and are validated here, and a bad value ends in a
 * CallbackException through Refuse.
 */
#include "ODBC/ImplParamSource.h"

#include "DSI/CallbackException.h"
#include "ODBC/DescValue.h"
#include "ODBC/ImplParamDescriptorRecord.h"
#include "ODBC/ODBCComponent.h"

#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

ImplParamSource::ImplParamSource(ImplParamDescriptorRecord& in_record)
    : m_record(in_record), m_bindingChanged(in_record.HasBindingChanged())
{
}

// Throws in every case. GetParameterType relies on that, since it has no return value after the
// call.
void ImplParamSource::Refuse(const wchar_t* in_key)
{
    throw DSI::CallbackException(ODBC_COMPONENT_ID, in_key, -1, -1);
}

// Suits numeric fields only, as the text part of the value is dropped. An ErrorException from the
// record is turned into a CallbackException with the same component, key and parameters.
SQLLEN ImplParamSource::Read(SQLSMALLINT in_field)
{
    DescValue value;
    try
    {
        m_record.GetField(in_field, value);
    }
    catch (ErrorException& e)
    {
        throw DSI::CallbackException(e.GetComponentId(), e.GetMessageKeyOrText(), e.GetMessageParams(), -1,
                                     -1);
    }
    return value.number;
}

// Gives the length as the metadata holds it, not the column size that GetField works out for
// SQL_DESC_LENGTH.
uint32_t ImplParamSource::GetLength()
{
    SqlTypeMetadata* metadata = m_record.GetMetadata();
    return (nullptr == metadata) ? 0 : metadata->GetLengthOrIntervalPrecision();
}

void ImplParamSource::GetName(varav_wstring& out_name)
{
    out_name = m_record.GetName();
}

DSI::ParameterType ImplParamSource::GetParameterType()
{
    switch (Read(SQL_DESC_PARAMETER_TYPE))
    {
    case SQL_PARAM_INPUT:
        return DSI::PARAM_INPUT;
    case SQL_PARAM_INPUT_OUTPUT:
        return DSI::PARAM_INPUT_OUTPUT;
    case SQL_PARAM_OUTPUT:
        return DSI::PARAM_OUTPUT;
    default:
        Refuse(L"InvalidParameterType");
    }
}

// Can differ from SQL_DESC_PRECISION, for which GetField gives the length of a character or binary
// type.
int16_t ImplParamSource::GetPrecision()
{
    SqlTypeMetadata* metadata = m_record.GetMetadata();
    return (nullptr == metadata) ? 0 : metadata->GetPrecision();
}

int16_t ImplParamSource::GetScale()
{
    SqlTypeMetadata* metadata = m_record.GetMetadata();
    return (nullptr == metadata) ? 0 : metadata->GetScale();
}

int16_t ImplParamSource::GetSqlType()
{
    SqlTypeMetadata* metadata = m_record.GetMetadata();
    return (nullptr == metadata) ? 0 : metadata->GetSqlType();
}

int32_t ImplParamSource::IsNullable()
{
    const SQLLEN value = Read(SQL_DESC_NULLABLE);
    if ((value < SQL_NO_NULLS) || (value > SQL_NULLABLE_UNKNOWN))
    {
        Refuse(L"DescFieldNotRecg");
    }
    return static_cast<int32_t>(value);
}

bool ImplParamSource::IsUnsigned()
{
    SqlTypeMetadata* metadata = m_record.GetMetadata();
    return (nullptr != metadata) && metadata->IsUnsigned();
}

uint16_t ImplParamSource::GetParameterNumber()
{
    return m_record.GetRecordNumber();
}

bool ImplParamSource::IsCaseSensitive()
{
    // SetField stores any number here, so a value such as 2 is caught now instead of being read as
    // true or false.
    const SQLLEN value = Read(SQL_DESC_CASE_SENSITIVE);
    if ((0 != value) && (1 != value))
    {
        Refuse(L"DescFieldNotRecg");
    }
    return 1 == value;
}

bool ImplParamSource::IsUnnamed()
{
    const SQLLEN value = Read(SQL_DESC_UNNAMED);
    if ((SQL_NAMED != value) && (SQL_UNNAMED != value))
    {
        Refuse(L"DescFieldNotRecg");
    }
    return SQL_UNNAMED == value;
}

// Character and binary sizes are derived from the length, so an octet length written to the record
// does not affect them: length 10 gives 20 bytes for wide text and 10 for narrow text or binary.
uint32_t ImplParamSource::GetOctetLength()
{
    SqlTypeMetadata* metadata = m_record.GetMetadata();
    if (nullptr == metadata)
    {
        return 0;
    }
    if (metadata->IsWideCharacterType())
    {
        return 2 * metadata->GetLengthOrIntervalPrecision();
    }
    if (metadata->IsCharacterType() || metadata->IsBinaryType())
    {
        return metadata->GetLengthOrIntervalPrecision();
    }
    return metadata->GetOctetLength();
}

} // namespace ODBC
} // namespace Varav
