#include "ODBC/AutoPopulateParamSource.h"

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

namespace
{

[[noreturn]] void Refuse(const wchar_t* in_key)
{
    throw DSI::CallbackException(ODBC_COMPONENT_ID, in_key, -1, -1);
}

[[noreturn]] void Rethrow(ErrorException& in_error)
{
    throw DSI::CallbackException(in_error.GetComponentId(), in_error.GetMessageKeyOrText(),
                                 in_error.GetMessageParams(), -1, -1);
}

} // namespace

AutoPopulateParamSource::AutoPopulateParamSource(ImplParamDescriptorRecord& in_record)
    : m_record(in_record), m_bindingChanged(in_record.HasBindingChanged())
{
    m_record.SetBindingChanged(false);
}

SQLLEN AutoPopulateParamSource::Read(SQLSMALLINT in_field)
{
    DescValue value;
    try
    {
        m_record.GetField(in_field, value);
    }
    catch (ErrorException& e)
    {
        Rethrow(e);
    }
    return value.number;
}

void AutoPopulateParamSource::Write(SQLSMALLINT in_field, SQLLEN in_value)
{
    try
    {
        m_record.SetField(in_field, DescValue::Number(in_value));
    }
    catch (ErrorException& e)
    {
        Rethrow(e);
    }
}

uint32_t AutoPopulateParamSource::GetLength()
{
    SqlTypeMetadata* metadata = m_record.GetMetadata();
    return (nullptr == metadata) ? 0 : metadata->GetLengthOrIntervalPrecision();
}

void AutoPopulateParamSource::GetName(varav_wstring& out_name)
{
    out_name = m_record.GetName();
}

DSI::ParameterType AutoPopulateParamSource::GetParameterType()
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

int16_t AutoPopulateParamSource::GetPrecision()
{
    SqlTypeMetadata* metadata = m_record.GetMetadata();
    return (nullptr == metadata) ? 0 : metadata->GetPrecision();
}

int16_t AutoPopulateParamSource::GetScale()
{
    SqlTypeMetadata* metadata = m_record.GetMetadata();
    return (nullptr == metadata) ? 0 : metadata->GetScale();
}

int16_t AutoPopulateParamSource::GetSqlType()
{
    SqlTypeMetadata* metadata = m_record.GetMetadata();
    return (nullptr == metadata) ? 0 : metadata->GetSqlType();
}

int32_t AutoPopulateParamSource::IsNullable()
{
    const SQLLEN value = Read(SQL_DESC_NULLABLE);
    if ((value < SQL_NO_NULLS) || (value > SQL_NULLABLE_UNKNOWN))
    {
        Refuse(L"DescFieldNotRecg");
    }
    return static_cast<int32_t>(value);
}

bool AutoPopulateParamSource::IsUnsigned()
{
    SqlTypeMetadata* metadata = m_record.GetMetadata();
    return (nullptr != metadata) && metadata->IsUnsigned();
}

uint16_t AutoPopulateParamSource::GetParameterNumber()
{
    return m_record.GetRecordNumber();
}

bool AutoPopulateParamSource::IsCaseSensitive()
{
    const SQLLEN value = Read(SQL_DESC_CASE_SENSITIVE);
    if ((0 != value) && (1 != value))
    {
        Refuse(L"DescFieldNotRecg");
    }
    return 1 == value;
}

bool AutoPopulateParamSource::IsUnnamed()
{
    const SQLLEN value = Read(SQL_DESC_UNNAMED);
    if ((SQL_NAMED != value) && (SQL_UNNAMED != value))
    {
        Refuse(L"DescFieldNotRecg");
    }
    return SQL_UNNAMED == value;
}

uint32_t AutoPopulateParamSource::GetOctetLength()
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

void AutoPopulateParamSource::SetCaseSensitive(bool in_isCaseSensitive)
{
    Write(SQL_DESC_CASE_SENSITIVE, in_isCaseSensitive ? 1 : 0);
}

void AutoPopulateParamSource::SetLength(uint32_t in_length)
{
    SqlTypeMetadata* metadata = m_record.GetMetadata();
    if (nullptr != metadata)
    {
        metadata->SetLengthOrIntervalPrecision(in_length);
    }
}

void AutoPopulateParamSource::SetName(const varav_wstring& in_name)
{
    m_record.SetName(in_name);
}

void AutoPopulateParamSource::SetParameterType(int32_t in_type)
{
    switch (in_type)
    {
    case DSI::PARAM_INPUT:
        Write(SQL_DESC_PARAMETER_TYPE, SQL_PARAM_INPUT);
        break;
    case DSI::PARAM_INPUT_OUTPUT:
        Write(SQL_DESC_PARAMETER_TYPE, SQL_PARAM_INPUT_OUTPUT);
        break;
    case DSI::PARAM_OUTPUT:
    case DSI::PARAM_RETURN_VALUE:
        // A return value is an output parameter to the application.
        Write(SQL_DESC_PARAMETER_TYPE, SQL_PARAM_OUTPUT);
        break;
    default:
        Refuse(L"InvalidParameterType");
    }
}

void AutoPopulateParamSource::SetPrecision(int16_t in_precision)
{
    SqlTypeMetadata* metadata = m_record.GetMetadata();
    if (nullptr != metadata)
    {
        metadata->SetPrecision(in_precision);
    }
}

void AutoPopulateParamSource::SetScale(int16_t in_scale)
{
    SqlTypeMetadata* metadata = m_record.GetMetadata();
    if (nullptr != metadata)
    {
        metadata->SetScale(in_scale);
    }
}

void AutoPopulateParamSource::SetEncoding(EncodingType in_encoding)
{
    SqlTypeMetadata* metadata = m_record.GetMetadata();
    if (nullptr != metadata)
    {
        metadata->SetEncoding(in_encoding);
    }
}

void AutoPopulateParamSource::SetNullable(int32_t in_nullable)
{
    Write(SQL_DESC_NULLABLE, ((0 == in_nullable) || (1 == in_nullable)) ? in_nullable : SQL_NULLABLE_UNKNOWN);
}

void AutoPopulateParamSource::SetSQLType(int16_t in_type)
{
    Write(SQL_DESC_CONCISE_TYPE, in_type);
}

void AutoPopulateParamSource::SetUnnamed(bool in_isUnnamed)
{
    Write(SQL_DESC_UNNAMED, in_isUnnamed ? SQL_UNNAMED : SQL_NAMED);
}

void AutoPopulateParamSource::SetUnsigned(bool in_isUnsigned)
{
    Write(SQL_DESC_UNSIGNED, in_isUnsigned ? SQL_TRUE : SQL_FALSE);
}

} // namespace ODBC
} // namespace Varav
