/*
 * Receives the description of a statement parameter while parameters are being populated, and
 * writes it into the parameter's descriptor record. Some setters go through Write and the record's
 * SetField, which turns descriptor errors into callback exceptions; others change the type
 * metadata or the record directly. Questions about the value of the parameter raise
 * BadStateException, since at this stage only the description is being filled in.
 */
#include "ODBC/AutoPopulateParamSource.h"

#include "DSI/BadStateException.h"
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

// Carries over component, message key and parameters, but not the diagnostic state of the error.
// As it never returns, callers need no code after it.
[[noreturn]] void Rethrow(ErrorException& in_error)
{
    throw DSI::CallbackException(in_error.GetComponentId(), in_error.GetMessageKeyOrText(),
                                 in_error.GetMessageParams(), -1, -1);
}

} // namespace

AutoPopulateParamSource::AutoPopulateParamSource(ImplParamDescriptorRecord& in_record)
    : ImplParamSource(in_record)
{
    // Cleared before any setter runs, so a flag found set later was raised after this point.
    in_record.SetBindingChanged(false);
}

// The common path for fields that SetField handles; an ErrorException from the record leaves here
// as a CallbackException.
void AutoPopulateParamSource::Write(SQLSMALLINT in_field, SQLLEN in_value)
{
    try
    {
        GetRecord().SetField(in_field, DescValue::Number(in_value));
    }
    catch (ErrorException& e)
    {
        Rethrow(e);
    }
}

void AutoPopulateParamSource::SetCaseSensitive(bool in_isCaseSensitive)
{
    Write(SQL_DESC_CASE_SENSITIVE, in_isCaseSensitive ? 1 : 0);
}

void AutoPopulateParamSource::SetLength(uint32_t in_length)
{
    SqlTypeMetadata* metadata = GetRecord().GetMetadata();
    // Without metadata there is nowhere to keep the length, and the call has no effect. Precision,
    // scale and encoding behave the same way.
    if (nullptr != metadata)
    {
        metadata->SetLengthOrIntervalPrecision(in_length);
    }
}

void AutoPopulateParamSource::SetName(const varav_wstring& in_name)
{
    GetRecord().SetName(in_name);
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
    SqlTypeMetadata* metadata = GetRecord().GetMetadata();
    if (nullptr != metadata)
    {
        metadata->SetPrecision(in_precision);
    }
}

void AutoPopulateParamSource::SetScale(int16_t in_scale)
{
    SqlTypeMetadata* metadata = GetRecord().GetMetadata();
    if (nullptr != metadata)
    {
        metadata->SetScale(in_scale);
    }
}

void AutoPopulateParamSource::SetEncoding(EncodingType in_encoding)
{
    SqlTypeMetadata* metadata = GetRecord().GetMetadata();
    if (nullptr != metadata)
    {
        metadata->SetEncoding(in_encoding);
    }
}

void AutoPopulateParamSource::SetNullable(int32_t in_nullable)
{
    // Only 0 (SQL_NO_NULLS) and 1 (SQL_NULLABLE) pass unchanged; any other number, such as 7, is
    // stored as SQL_NULLABLE_UNKNOWN.
    Write(SQL_DESC_NULLABLE, ((0 == in_nullable) || (1 == in_nullable)) ? in_nullable : SQL_NULLABLE_UNKNOWN);
}

void AutoPopulateParamSource::SetSQLType(int16_t in_type)
{
    // Written as the concise type, so a datetime or interval code must already name the exact
    // type.
    Write(SQL_DESC_CONCISE_TYPE, in_type);
}

void AutoPopulateParamSource::SetUnnamed(bool in_isUnnamed)
{
    // The ODBC constants run the same way as the argument: SQL_UNNAMED is 1 and SQL_NAMED is 0.
    Write(SQL_DESC_UNNAMED, in_isUnnamed ? SQL_UNNAMED : SQL_NAMED);
}

void AutoPopulateParamSource::SetUnsigned(bool in_isUnsigned)
{
    Write(SQL_DESC_UNSIGNED, in_isUnsigned ? SQL_TRUE : SQL_FALSE);
}

// This and the other value queries below throw and never return, so a caller cannot mistake a
// placeholder for real data.
SqlData* AutoPopulateParamSource::GetSqlDataForOutput()
{
    throw DSI::BadStateException(ODBC_COMPONENT_ID, L"CannotQueryParmSrcDuringPopulate", -1, -1);
}

bool AutoPopulateParamSource::IsPushedValue()
{
    throw DSI::BadStateException(ODBC_COMPONENT_ID, L"PushValueStatusUnknown", -1, -1);
}

bool AutoPopulateParamSource::IsNull()
{
    throw DSI::BadStateException(ODBC_COMPONENT_ID, L"CannotQueryParmSrcDuringPopulate", -1, -1);
}

bool AutoPopulateParamSource::IsInputDefaultValue()
{
    throw DSI::BadStateException(ODBC_COMPONENT_ID, L"CannotQueryParmSrcDuringPopulate", -1, -1);
}

const void* AutoPopulateParamSource::GetInputData(uint32_t&)
{
    throw DSI::BadStateException(ODBC_COMPONENT_ID, L"CannotQueryParmSrcDuringPopulate", -1, -1);
}

SqlData* AutoPopulateParamSource::GetInputSqlData()
{
    throw DSI::BadStateException(ODBC_COMPONENT_ID, L"CannotQueryParmSrcDuringPopulate", -1, -1);
}

} // namespace ODBC
} // namespace Varav
