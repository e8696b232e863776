/*
 * Keeps the ODBC environment's attributes and decides where each one lives. A set checks the order
 * of calls, then whether the attribute may be set, then its value; the value goes to the
 * data-store environment when the attribute maps to one of its properties, and to the base class's
 * store otherwise. A get takes the same fork. The ODBC version has to come first: until it is set,
 * other attributes are refused for reading and writing alike. Setting and getting run under one
 * lock.
 */
#include "ODBC/EnvironmentAttributes.h"

#include "DSI/DSIEnvProperties.h"
#include "DSI/DSIException.h"
#include "ODBC/DiagManager.h"
#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"

#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

namespace
{

// Read-only environment attributes of ODBC 3.8 that the headers here may not name.
const SQLINTEGER ATTR_APPLICATION_KEY = 203;
const SQLINTEGER ATTR_PRIVATE_DRIVER_LOCATION = 204;

} // namespace

EnvironmentAttributes::EnvironmentAttributes(DSI::IEnvironment& in_dsiEnvironment,
                                             DiagManager& io_diagnostics)
    : Attributes(&io_diagnostics), m_dsiEnvironment(in_dsiEnvironment), m_diagnostics(io_diagnostics),
      m_version(0)
{
    StoreValue(SQL_ATTR_CONNECTION_POOLING, AttributeData::MakeNewUInt32AttributeData(SQL_CP_OFF));
    StoreValue(SQL_ATTR_CP_MATCH, AttributeData::MakeNewUInt32AttributeData(SQL_CP_STRICT_MATCH));
    StoreValue(ATTR_DRIVER_UNICODE_TYPE, AttributeData::MakeNewUInt32AttributeData(
                                             DriverUnicodeType(varav_wstring::s_driverManagerEncoding)));
    // This map is both the list of what can be set and the type in which a set reads the
    // application's value. The driver's Unicode type is stored above but missing here, which makes
    // it read-only.
    m_settableTypes[SQL_ATTR_CONNECTION_POOLING] = ATTR_UINT32;
    m_settableTypes[SQL_ATTR_CP_MATCH] = ATTR_UINT32;
    m_settableTypes[SQL_ATTR_ODBC_VERSION] = ATTR_INT32;
    // As the data-store environment keeps it.
    m_settableTypes[SQL_ATTR_OUTPUT_NTS] = ATTR_UINT32;
}

// Byte order makes no difference to the result: both UTF-16 encodings give 1. An encoding not
// listed gives 0 and no error.
SQLUINTEGER EnvironmentAttributes::DriverUnicodeType(EncodingType in_encoding)
{
    switch (in_encoding)
    {
    case ENC_UTF8:
        return 2;
    case ENC_UTF16_LE:
    case ENC_UTF16_BE:
        return 1;
    case ENC_UTF32_LE:
    case ENC_UTF32_BE:
        return 3;
    default:
        return 0;
    }
}

// 0 means that no version has been set yet.
SQLUINTEGER EnvironmentAttributes::GetODBCVersion()
{
    CriticalSectionGuard guard(GetLock());
    return m_version;
}

// Takes no lock itself: SetAttribute and GetAttribute already hold it when they get here.
void EnvironmentAttributes::CheckFunctionSequenceError()
{
    if (0 == m_version)
    {
        throw ErrorException(DIAG_FUNC_SEQUENCE_ERR, 1, varav_wstring("FuncSeqErr"));
    }
}

// A change reported from elsewhere passes the same checks as a set by the application, and can
// throw the same errors.
void EnvironmentAttributes::AttributeChanged(SQLINTEGER in_attribute, SQLPOINTER in_value,
                                             SQLINTEGER in_length)
{
    SetAttribute(in_attribute, in_value, in_length);
}

void EnvironmentAttributes::SetAttribute(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length)
{
    CriticalSectionGuard guard(GetLock());
    // The integer attributes travel in the pointer argument itself, so the pointer is converted to
    // a number and not followed.
    const SQLULEN number = reinterpret_cast<SQLULEN>(in_value);
    if (SQL_ATTR_ODBC_VERSION == in_attribute)
    {
        // Checked before anything is stored, so a refused version leaves the earlier one in force.
        if ((SQL_OV_ODBC2 != number) && (SQL_OV_ODBC3 != number) && (SQL_OV_ODBC3_80 != number))
        {
            throw ErrorException(DIAG_INVALID_ATTR_VALUE, 1, varav_wstring("InvalidAttrVal"));
        }
    }
    else
    {
        CheckFunctionSequenceError();
    }
    std::map<SQLINTEGER, AttributeType>::const_iterator type = m_settableTypes.find(in_attribute);
    if (m_settableTypes.end() == type)
    {
        // A known attribute that cannot be set gets its own message; the diagnostic state is the
        // same as for an unknown one.
        const bool isReadOnly = (ATTR_APPLICATION_KEY == in_attribute) ||
                                (ATTR_PRIVATE_DRIVER_LOCATION == in_attribute) ||
                                (ATTR_DRIVER_UNICODE_TYPE == in_attribute);
        if (isReadOnly)
        {
            throw ErrorException(DIAG_INVALID_ATTR_OPT_ID, 1, varav_wstring("CannotSetReadOnlyAttr"));
        }
        throw ErrorException(DIAG_INVALID_ATTR_OPT_ID, 1, varav_wstring("InvalidAttrIdent"),
                             {NumberConverter::ConvertInt32ToWString(in_attribute)});
    }
    // SQL_TRUE is the one value accepted: strings returned without a terminator are not supported.
    if ((SQL_ATTR_OUTPUT_NTS == in_attribute) && (SQL_TRUE != number))
    {
        throw ErrorException(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, DSI::DSIException::DSI_COMPONENT_ID,
                             varav_wstring("EnvAttrOutputNtsNotSupported"));
    }
    AutoPtr<AttributeData> value(MakeNewAttrData(in_value, type->second, in_length));
    DSI::DSIEnvPropertyKey key;
    if (DSI::DSIEnvProperties::GetInstance().MapEnvAttrKeyToDSIEnvPropKey(in_attribute, key))
    {
        // If the data store throws here, the lines below do not run: the version stays as it was
        // and nobody is notified.
        m_dsiEnvironment.SetProperty(key, value.Detach());
    }
    else
    {
        StoreValue(in_attribute, value.Detach());
    }
    if (SQL_ATTR_ODBC_VERSION == in_attribute)
    {
        m_version = static_cast<SQLUINTEGER>(number);
        m_diagnostics.SetODBCVersion(m_version);
    }
    NotifyAttributeChanged(in_attribute, in_value, in_length);
}

// The version itself can be asked for before it is set. An attribute with neither a property in
// the data store nor a stored value is reported as unknown.
AttributeData* EnvironmentAttributes::GetAttributeData(SQLINTEGER in_attribute)
{
    if (SQL_ATTR_ODBC_VERSION != in_attribute)
    {
        CheckFunctionSequenceError();
    }
    DSI::DSIEnvPropertyKey key;
    if (DSI::DSIEnvProperties::GetInstance().MapEnvAttrKeyToDSIEnvPropKey(in_attribute, key))
    {
        return m_dsiEnvironment.GetProperty(key);
    }
    AttributeData* value = FindValue(in_attribute);
    if (nullptr == value)
    {
        throw ErrorException(DIAG_INVALID_ATTR_OPT_ID, 1, varav_wstring("InvalidAttrIdent"),
                             {NumberConverter::ConvertInt32ToWString(in_attribute)});
    }
    return value;
}

void EnvironmentAttributes::GetAttribute(SQLINTEGER in_attribute, SQLPOINTER out_value,
                                         SQLINTEGER in_bufferLength, SQLINTEGER* out_length)
{
    // Held across both the lookup and the copy to the application, so that a set on another thread
    // cannot replace the value in between.
    CriticalSectionGuard guard(GetLock());
    ExtractAttrData(&m_diagnostics, *GetAttributeData(in_attribute), in_bufferLength, out_value, out_length);
}

} // namespace ODBC
} // namespace Varav
