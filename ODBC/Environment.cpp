#include "ODBC/Environment.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSIException.h"
#include "DSI/IDriver.h"
#include "DSI/DSIEnvPropertyKey.h"
#include "ODBC/Connection.h"
#include "ODBC/Driver.h"
#include "ODBC/EncodedTextWriter.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"

#include <sqlext.h>

#include <algorithm>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

namespace
{

SharedPtr<IMessageSource> MessageSource()
{
    return DSI::DSIDriverSingleton::GetDSIDriver()->GetMessageSource();
}

SQLRETURN PostErrorAndFail(DiagManager& io_diagnostics, DiagState in_state, int in_component,
                           const wchar_t* in_key, const std::vector<varav_wstring>& in_params = {})
{
    io_diagnostics.PostError(in_state, in_component, in_key, in_params, -1, -1);
    return SQL_ERROR;
}

} // namespace

Environment::Environment(AutoPtr<DSI::IEnvironment> in_dsiEnvironment)
    : m_dsiEnvironment(std::move(in_dsiEnvironment)), m_diagnostics(MessageSource()), m_odbcVersion(0),
      m_connectionPooling(SQL_CP_OFF), m_poolMatch(SQL_CP_STRICT_MATCH)
{
    // What the data store reports while it works lands in this handle's diagnostics.
    m_dsiEnvironment->RegisterWarningListener(&m_diagnostics);
}

Environment::~Environment() {}

SQLUINTEGER Environment::GetODBCVersion()
{
    CriticalSectionGuard guard(m_lock);
    return m_odbcVersion;
}

SQLRETURN Environment::SQLAllocHandle(SQLHANDLE* out_connection)
{
    m_diagnostics.Clear();
    if (nullptr == out_connection)
    {
        return PostErrorAndFail(m_diagnostics, DIAG_INVALID_USE_OF_NULL_PTR, 3, L"InvalidNullParam");
    }
    CriticalSectionGuard guard(m_lock);
    if (0 == m_odbcVersion)
    {
        return PostErrorAndFail(m_diagnostics, DIAG_FUNC_SEQUENCE_ERR, 1, L"FuncSeqErr");
    }
    AutoPtr<Connection> connection(
        new Connection(*this, m_dsiEnvironment->CreateConnection(), m_odbcVersion));
    ConnectionHandleMap& map = Driver::GetDriver()->GetConnectionMap();
    SQLHANDLE handle = map.AddConnection(connection.Get());
    try
    {
        m_connections.push_back(connection.Get());
    }
    catch (...)
    {
        map.RemoveConnection(handle);
        throw;
    }
    connection.Detach();
    *out_connection = handle;
    return SQL_SUCCESS;
}

SQLRETURN Environment::SQLFreeHandle(Connection* in_connection, SQLHANDLE in_handle)
{
    m_diagnostics.Clear();
    if (in_connection->IsConnected())
    {
        in_connection->GetDiagManager().Clear();
        in_connection->GetDiagManager().PostError(DIAG_FUNC_SEQUENCE_ERR, 1, L"FuncSeqErr", -1, -1);
        return SQL_ERROR;
    }
    {
        CriticalSectionGuard guard(m_lock);
        m_connections.erase(std::remove(m_connections.begin(), m_connections.end(), in_connection),
                            m_connections.end());
    }
    Driver::GetDriver()->GetConnectionMap().RemoveConnection(in_handle);
    delete in_connection;
    return SQL_SUCCESS;
}

namespace
{

// What the driver tells a driver manager that asks which encoding its wide buffers use.
SQLUINTEGER DriverUnicodeType()
{
    switch (varav_wstring::s_driverManagerEncoding)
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

const SQLINTEGER ATTR_DRIVER_UNICODE_TYPE = 1065;
// Read-only environment attributes of ODBC 3.8 that the headers here may not name.
const SQLINTEGER ATTR_APPLICATION_KEY = 203;
const SQLINTEGER ATTR_PRIVATE_DRIVER_LOCATION = 204;

} // namespace

SQLRETURN Environment::SQLSetEnvAttr(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER)
{
    m_diagnostics.Clear();
    const SQLULEN value = reinterpret_cast<SQLULEN>(in_value);
    CriticalSectionGuard guard(m_lock);
    if (SQL_ATTR_ODBC_VERSION == in_attribute)
    {
        // Checked before anything is stored, so that a refused version leaves the old one.
        if ((SQL_OV_ODBC2 != value) && (SQL_OV_ODBC3 != value) && (SQL_OV_ODBC3_80 != value))
        {
            return PostErrorAndFail(m_diagnostics, DIAG_INVALID_ATTR_VALUE, 1, L"InvalidAttrVal");
        }
        if (!m_connections.empty())
        {
            return PostErrorAndFail(m_diagnostics, DIAG_FUNC_SEQUENCE_ERR, 1, L"FuncSeqErr");
        }
        m_dsiEnvironment->SetProperty(DSI::DSI_ENV_ODBC_VERSION,
                                      AttributeData::MakeNewInt32AttributeData(static_cast<int32_t>(value)));
        m_odbcVersion = static_cast<SQLUINTEGER>(value);
        m_diagnostics.SetODBCVersion(m_odbcVersion);
        return SQL_SUCCESS;
    }
    if (0 == m_odbcVersion)
    {
        // Nothing but the version can be set before the version.
        return PostErrorAndFail(m_diagnostics, DIAG_FUNC_SEQUENCE_ERR, 1, L"FuncSeqErr");
    }
    switch (in_attribute)
    {
    case SQL_ATTR_OUTPUT_NTS:
        if (SQL_TRUE != value)
        {
            return PostErrorAndFail(m_diagnostics, DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED,
                                    DSI::DSIException::DSI_COMPONENT_ID, L"EnvAttrOutputNtsNotSupported");
        }
        m_dsiEnvironment->SetProperty(DSI::DSI_ENV_OUTPUT_NTS, AttributeData::MakeNewUInt32AttributeData(SQL_TRUE));
        return SQL_SUCCESS;
    case SQL_ATTR_CONNECTION_POOLING:
        m_connectionPooling = static_cast<SQLUINTEGER>(value);
        return SQL_SUCCESS;
    case SQL_ATTR_CP_MATCH:
        m_poolMatch = static_cast<SQLUINTEGER>(value);
        return SQL_SUCCESS;
    case ATTR_APPLICATION_KEY:
    case ATTR_PRIVATE_DRIVER_LOCATION:
    case ATTR_DRIVER_UNICODE_TYPE:
        return PostErrorAndFail(m_diagnostics, DIAG_INVALID_ATTR_OPT_ID, 1, L"CannotSetReadOnlyAttr");
    default:
        return PostErrorAndFail(m_diagnostics, DIAG_INVALID_ATTR_OPT_ID, 1, L"InvalidAttrIdent",
                                {NumberConverter::ConvertInt32ToWString(in_attribute)});
    }
}

SQLRETURN Environment::SQLGetEnvAttr(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER in_bufferLength,
                                     SQLINTEGER* out_length)
{
    m_diagnostics.Clear();
    SQLUINTEGER value = 0;
    {
        CriticalSectionGuard guard(m_lock);
        if ((SQL_ATTR_ODBC_VERSION != in_attribute) && (0 == m_odbcVersion))
        {
            return PostErrorAndFail(m_diagnostics, DIAG_FUNC_SEQUENCE_ERR, 1, L"FuncSeqErr");
        }
        switch (in_attribute)
        {
        case SQL_ATTR_ODBC_VERSION:
            value = static_cast<SQLUINTEGER>(
                m_dsiEnvironment->GetProperty(DSI::DSI_ENV_ODBC_VERSION)->GetInt32Value());
            break;
        case SQL_ATTR_OUTPUT_NTS:
            value = m_dsiEnvironment->GetProperty(DSI::DSI_ENV_OUTPUT_NTS)->GetUInt32Value();
            break;
        case SQL_ATTR_CONNECTION_POOLING:
            value = m_connectionPooling;
            break;
        case SQL_ATTR_CP_MATCH:
            value = m_poolMatch;
            break;
        case ATTR_DRIVER_UNICODE_TYPE:
            value = DriverUnicodeType();
            break;
        case ATTR_APPLICATION_KEY:
        case ATTR_PRIVATE_DRIVER_LOCATION:
        {
            const DSI::DSIEnvPropertyKey key = (ATTR_APPLICATION_KEY == in_attribute)
                                                   ? DSI::DSI_ENV_APPLICATION_KEY
                                                   : DSI::DSI_ENV_PRIVATE_DRIVER_LOCATION;
            SQLLEN length = 0;
            const bool isTruncated =
                EncodedTextWriter::Write(m_dsiEnvironment->GetProperty(key)->GetWStringValue(),
                                         varav_wstring::s_appCharEncoding, out_value, in_bufferLength, true, length);
            if (nullptr != out_length)
            {
                *out_length = static_cast<SQLINTEGER>(length);
            }
            if (isTruncated && (nullptr != out_value))
            {
                m_diagnostics.PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, 1, L"StrRightTruncWarn", -1, -1);
            }
            return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
        }
        default:
            return PostErrorAndFail(m_diagnostics, DIAG_INVALID_ATTR_OPT_ID, 1, L"InvalidAttrIdent",
                                    {NumberConverter::ConvertInt32ToWString(in_attribute)});
        }
    }
    if (nullptr != out_value)
    {
        *static_cast<SQLUINTEGER*>(out_value) = value;
    }
    if (nullptr != out_length)
    {
        *out_length = sizeof(SQLUINTEGER);
    }
    return SQL_SUCCESS;
}

SQLRETURN Environment::SQLEndTran(SQLSMALLINT in_completionType)
{
    m_diagnostics.Clear();
    if ((SQL_COMMIT != in_completionType) && (SQL_ROLLBACK != in_completionType))
    {
        return PostErrorAndFail(m_diagnostics, DIAG_INVALID_TRANSACTION_OP_CODE, 1, L"InvalidTransType");
    }
    CriticalSectionGuard guard(m_lock);
    // Without connections there is no transaction, and so nothing to end. Every connection is
    // tried; each failure is posted here and makes the whole call fail.
    bool isFailed = false;
    for (Connection* connection : m_connections)
    {
        try
        {
            connection->EndTransaction(in_completionType);
        }
        catch (ErrorException& e)
        {
            m_diagnostics.PostError(e);
            isFailed = true;
        }
    }
    return isFailed ? SQL_ERROR : m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

bool Environment::CanBeFreed()
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    if (m_connections.empty())
    {
        return true;
    }
    m_diagnostics.PostError(DIAG_FUNC_SEQUENCE_ERR, 1, L"FuncSeqErr", -1, -1);
    return false;
}

} // namespace ODBC
} // namespace Varav
