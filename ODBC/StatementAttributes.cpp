#include "ODBC/StatementAttributes.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IConnection.h"
#include "DSI/IDriver.h"
#include "ODBC/AppDescriptor.h"
#include "ODBC/Connection.h"
#include "ODBC/Driver.h"
#include "ODBC/ImplParamDescriptor.h"
#include "ODBC/ImplRowDescriptor.h"
#include "ODBC/ODBCComponent.h"
#include "ODBC/ODBCInternalException.h"
#include "ODBC/Statement.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"

#include <sqlext.h>

#include <cstring>
#include <string>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

namespace
{

[[noreturn]] void Throw(DiagState in_state, const wchar_t* in_key)
{
    throw ErrorException(in_state, ODBC_COMPONENT_ID, in_key);
}

[[noreturn]] void ThrowUnknown(SQLINTEGER in_attribute)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring(std::to_wstring(in_attribute).c_str()));
    throw ErrorException(DIAG_INVALID_ATTR_OPT_ID, ODBC_COMPONENT_ID, L"InvalidAttrIdent", params);
}

// Whether the data store's connection describes parameters itself.
bool IsAutoIpdSupported(Connection& in_connection)
{
    DSI::IConnection* connection = in_connection.GetDSIConnection();
    if (nullptr == connection)
    {
        return false;
    }
    try
    {
        const AttributeData* value = connection->GetProperty(DSI::DSI_CONN_AUTO_IPD);
        return (nullptr != value) && (1 == value->GetUInt32Value());
    }
    catch (ErrorException&)
    {
        return false;
    }
}

// Whether the data store runs statements asynchronously at all (SQL_ASYNC_MODE not
// SQL_AM_NONE).
bool IsAsyncModeSupported()
{
    DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver();
    if (nullptr == driver)
    {
        return false;
    }
    try
    {
        const AttributeData* mode = driver->GetProperty(DSI::DSI_ASYNC_MODE);
        if (nullptr == mode)
        {
            return false;
        }
        switch (mode->GetType())
        {
        case ATTR_UINT16:
            return SQL_AM_NONE != mode->GetUInt16Value();
        case ATTR_INT16:
            return SQL_AM_NONE != mode->GetInt16Value();
        case ATTR_INT32:
            return SQL_AM_NONE != mode->GetInt32Value();
        default:
            return SQL_AM_NONE != mode->GetUInt32Value();
        }
    }
    catch (ErrorException&)
    {
        return false;
    }
}

} // namespace

StatementAttributes::StatementAttributes(Statement& in_statement, Connection& in_connection)
    : m_statement(in_statement), m_connection(in_connection)
{
    for (const StatementAttributeInfo* info = StatementAttributesInfo::Begin();
         info != StatementAttributesInfo::End(); ++info)
    {
        if ((STMT_ATTR_HEADER == info->storage) && !info->isPointer)
        {
            // Array sizes and bind types set on the connection start this statement's own
            // descriptors.
            const AttributeData* inherited = in_connection.GetStatementDefault(info->attribute);
            if (nullptr != inherited)
            {
                GetDescriptor(info->descriptor)
                    .SetHeaderValue(info->headerField, DescValue::Number(static_cast<SQLLEN>(
                                                           (ATTR_UINT32 == inherited->GetType())
                                                               ? inherited->GetUInt32Value()
                                                               : inherited->GetUIntNativeValue())));
            }
            continue;
        }
        if ((STMT_ATTR_ODBC != info->storage) && (STMT_ATTR_DSI != info->storage))
        {
            continue;
        }
        SQLULEN value = info->defaultValue;
        if (SQL_ATTR_ENABLE_AUTO_IPD == info->attribute)
        {
            value = IsAutoIpdSupported(in_connection) ? SQL_TRUE : SQL_FALSE;
        }
        else if ((SQL_ATTR_ROW_NUMBER != info->attribute) && (SQL_ATTR_ASYNC_ENABLE != info->attribute))
        {
            // A value the connection carries is taken when this statement can use it; the
            // asynchronous mode comes to the statement from the connection separately.
            const AttributeData* inherited = in_connection.GetStatementDefault(info->attribute);
            if (nullptr != inherited)
            {
                const SQLULEN candidate = (ATTR_UINT32 == inherited->GetType())
                                              ? inherited->GetUInt32Value()
                                              : inherited->GetUIntNativeValue();
                if (IsValueSupported(info->attribute, candidate))
                {
                    value = candidate;
                }
            }
        }
        m_values[info->attribute] = value;
    }
}

void StatementAttributes::AttributeChanged(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length)
{
    const StatementAttributeInfo* info = StatementAttributesInfo::Find(in_attribute);
    // SQL_ATTR_ASYNC_ENABLE set on the connection holds for every statement on it.
    if ((nullptr == info) || ((STMT_ATTR_ODBC != info->storage) && (STMT_ATTR_DSI != info->storage)))
    {
        return;
    }
    try
    {
        SetAttribute(in_attribute, in_value, in_length);
    }
    catch (ErrorException&)
    {
        // The connection took the value; this statement keeps the one it can use.
    }
}

bool StatementAttributes::IsValueSupported(SQLINTEGER in_attribute, SQLULEN in_value)
{
    switch (in_attribute)
    {
    case SQL_ATTR_ASYNC_ENABLE:
        return (SQL_ASYNC_ENABLE_OFF == in_value) || (SQL_ASYNC_ENABLE_ON == in_value);
    case SQL_ATTR_CURSOR_TYPE:
        return SQL_CURSOR_FORWARD_ONLY == in_value;
    case SQL_ATTR_CONCURRENCY:
        return SQL_CONCUR_READ_ONLY == in_value;
    case SQL_ATTR_CURSOR_SENSITIVITY:
        // The default (unspecified) reads back and can be set again.
        return (SQL_UNSPECIFIED == in_value) || (SQL_INSENSITIVE == in_value);
    case SQL_ATTR_USE_BOOKMARKS:
        return SQL_UB_OFF == in_value;
    case SQL_ATTR_CURSOR_SCROLLABLE:
        return SQL_NONSCROLLABLE == in_value;
    default:
        return true;
    }
}

Descriptor& StatementAttributes::GetDescriptor(StmtAttrDescriptor in_which)
{
    switch (in_which)
    {
    case STMT_DESC_ARD:
        return m_statement.GetARD();
    case STMT_DESC_APD:
        return m_statement.GetAPD();
    case STMT_DESC_IRD:
        return m_statement.GetIRD();
    case STMT_DESC_IPD:
        return m_statement.GetIPD();
    default:
        throw ODBCInternalException(L"InvalidAttrIdent");
    }
}

SQLULEN StatementAttributes::GetValue(SQLINTEGER in_attribute)
{
    CriticalSectionGuard guard(m_lock);
    std::map<SQLINTEGER, SQLULEN>::const_iterator found = m_values.find(in_attribute);
    return (m_values.end() == found) ? 0 : found->second;
}

void StatementAttributes::SetAttribute(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER)
{
    CriticalSectionGuard guard(m_lock);
    const SQLULEN number = reinterpret_cast<SQLULEN>(in_value);
    const StatementAttributeInfo* info = StatementAttributesInfo::Find(in_attribute);
    if (nullptr == info)
    {
        // No attribute of the data store's own exists yet.
        ThrowUnknown(in_attribute);
    }
    if (info->isReadOnly)
    {
        if (STMT_ATTR_HANDLE == info->storage)
        {
            Throw(DIAG_INVALID_USE_OF_AUTO_DESC, L"CannotSetImpDescHandle");
        }
        Throw(DIAG_INVALID_ATTR_OPT_ID, L"CannotSetReadOnlyAttr");
    }
    switch (info->storage)
    {
    case STMT_ATTR_HEADER:
    {
        DescValue value;
        if (info->isPointer)
        {
            value.pointer = in_value;
        }
        else
        {
            value.number = static_cast<SQLLEN>(number);
        }
        GetDescriptor(info->descriptor).SetHeaderValue(info->headerField, value);
        return;
    }
    case STMT_ATTR_HANDLE:
        m_statement.SetAppDescriptor(STMT_DESC_ARD == info->descriptor, static_cast<SQLHDESC>(in_value));
        return;
    default:
        break;
    }
    if ((SQL_ATTR_ASYNC_ENABLE == in_attribute) && (SQL_ASYNC_ENABLE_ON == number) && !IsAsyncModeSupported())
    {
        Throw(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, L"SetAsyncEnabNotSupported");
    }
    if ((SQL_ATTR_ENABLE_AUTO_IPD == in_attribute) && (SQL_TRUE == number) &&
        !IsAutoIpdSupported(m_connection))
    {
        Throw(DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, L"AutoPopIpdNotSupported");
    }
    if (!IsValueSupported(in_attribute, number))
    {
        if (SQL_ATTR_CURSOR_TYPE == in_attribute)
        {
            // Only forward-only cursors exist: the request is answered with the one there is.
            m_statement.GetDiagManager().PostWarning(DIAG_OPT_VAL_CHANGED, ODBC_COMPONENT_ID,
                                                     L"OptAttrValChangedWarn", -1, -1);
            return;
        }
        Throw(DIAG_INVALID_ATTR_VALUE, L"InvalidAttrVal");
    }
    if (SQL_ATTR_ASYNC_ENABLE == in_attribute)
    {
        m_statement.SetAsyncEnabled(SQL_ASYNC_ENABLE_ON == number);
    }
    m_values[in_attribute] = number;
}

void StatementAttributes::GetAttribute(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER,
                                       SQLINTEGER* out_length)
{
    CriticalSectionGuard guard(m_lock);
    const StatementAttributeInfo* info = StatementAttributesInfo::Find(in_attribute);
    if (nullptr == info)
    {
        ThrowUnknown(in_attribute);
    }
    SQLULEN number = 0;
    SQLPOINTER pointer = nullptr;
    switch (info->storage)
    {
    case STMT_ATTR_HEADER:
    {
        DescValue value;
        GetDescriptor(info->descriptor).GetValue(0, info->headerField, value);
        number = static_cast<SQLULEN>(value.number);
        pointer = value.pointer;
        break;
    }
    case STMT_ATTR_HANDLE:
        pointer = GetDescriptor(info->descriptor).GetHandle();
        break;
    default:
        number = m_values[in_attribute];
        break;
    }
    if (info->isPointer)
    {
        if (nullptr != out_value)
        {
            std::memcpy(out_value, &pointer, sizeof(pointer));
        }
        if (nullptr != out_length)
        {
            *out_length = sizeof(pointer);
        }
        return;
    }
    if (nullptr != out_value)
    {
        std::memcpy(out_value, &number, sizeof(number));
    }
    if (nullptr != out_length)
    {
        *out_length = sizeof(number);
    }
}

} // namespace ODBC
} // namespace Varav
