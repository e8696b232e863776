#include "ODBC/Connection.h"

#include "DSI/DSIConnProperties.h"
#include "DSI/DSIDriverProperties.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSIEnvProperties.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "ODBC/AppDescriptor.h"
#include "ODBC/Driver.h"
#include "ODBC/EncodedTextWriter.h"
#include "ODBC/Environment.h"
#include "ODBC/ODBCFunctionsHelper.h"
#include "ODBC/ODBCTaskBase.h"
#include "ODBC/Statement.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/Variant.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <string>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

namespace
{

SQLRETURN Fail(DiagManager& io_diagnostics, DiagState in_state, const wchar_t* in_key,
               const std::vector<varav_wstring>& in_params = {})
{
    io_diagnostics.PostError(in_state, 1, in_key, in_params, -1, -1);
    return SQL_ERROR;
}

// The attributes kept as numbers, with their values before the application sets them.
struct AttributeDefault
{
    SQLINTEGER m_attribute;
    SQLULEN m_value;
};
const AttributeDefault kAttributeDefaults[] = {
    {SQL_ATTR_ACCESS_MODE, SQL_MODE_READ_WRITE},
    {SQL_ATTR_ASYNC_ENABLE, SQL_ASYNC_ENABLE_OFF},
    {SQL_ATTR_AUTO_IPD, SQL_FALSE},
    {SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_ON},
    {SQL_ATTR_CONNECTION_DEAD, SQL_CD_TRUE},
    {SQL_ATTR_CONNECTION_TIMEOUT, 0},
    {SQL_ATTR_LOGIN_TIMEOUT, 0},
    {SQL_ATTR_METADATA_ID, SQL_FALSE},
    {SQL_ATTR_ODBC_CURSORS, SQL_CUR_USE_DRIVER},
    {SQL_ATTR_PACKET_SIZE, 0},
    {SQL_ATTR_QUIET_MODE, 0},
    {SQL_ATTR_TRACE, SQL_OPT_TRACE_OFF},
    {SQL_ATTR_TXN_ISOLATION, SQL_TXN_READ_COMMITTED},
    {SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE, SQL_ASYNC_DBC_ENABLE_OFF},
};

} // namespace

Connection::Connection(Environment& in_environment, AutoPtr<DSI::IConnection> in_dsiConnection,
                       SQLUINTEGER in_odbcVersion)
    : m_environment(in_environment), m_dsiConnection(std::move(in_dsiConnection)),
      m_diagnostics(DSI::DSIDriverSingleton::GetDSIDriver()->GetMessageSource()), m_isConnected(false),
      m_odbcVersion(in_odbcVersion)
{
    m_diagnostics.SetODBCVersion(in_odbcVersion);
    // What the data store reports while it works lands in this handle's diagnostics.
    m_dsiConnection->RegisterWarningListener(&m_diagnostics);
    for (const AttributeDefault& entry : kAttributeDefaults)
    {
        m_attributes[entry.m_attribute] = entry.m_value;
    }
}

Connection::~Connection()
{
    ReleaseTask();
    FreeChildren();
}

void Connection::FreeChildren()
{
    Driver* driver = Driver::GetDriver();
    for (Statement* statement : m_statements)
    {
        driver->GetStatementMap().RemoveStatement(statement->GetHandle());
        delete statement;
    }
    m_statements.clear();
    for (Descriptor* descriptor : m_descriptors)
    {
        driver->GetAppDescriptorMap().RemoveDescriptor(descriptor->GetHandle());
        delete descriptor;
    }
    m_descriptors.clear();
}

bool Connection::IsConnected()
{
    CriticalSectionGuard guard(m_lock);
    return m_isConnected;
}

bool Connection::IsAsyncEnabled()
{
    CriticalSectionGuard guard(m_lock);
    return SQL_ASYNC_DBC_ENABLE_ON == m_attributes[SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE];
}

SQLRETURN Connection::Connect(const varav_wstring& in_dataSource, const varav_wstring& in_user,
                              const varav_wstring& in_password)
{
    m_diagnostics.Clear();
    DSI::DSIConnSettingsMap settings;
    if (!in_dataSource.IsNull())
    {
        settings[varav_wstring("DSN")] = Variant(in_dataSource);
    }
    if (!in_user.IsNull())
    {
        settings[varav_wstring("UID")] = Variant(in_user);
    }
    if (!in_password.IsNull())
    {
        settings[varav_wstring("PWD")] = Variant(in_password);
    }
    return ConnectWith(settings);
}

namespace
{

bool IsBlank(wchar_t in_char)
{
    return (L' ' == in_char) || ((L'\t' <= in_char) && (in_char <= L'\r'));
}

std::wstring Trim(const std::wstring& in_text)
{
    size_t first = 0;
    size_t last = in_text.size();
    while ((first < last) && IsBlank(in_text[first]))
    {
        ++first;
    }
    while ((last > first) && IsBlank(in_text[last - 1]))
    {
        --last;
    }
    return in_text.substr(first, last - first);
}

// "KEY=value" pairs separated by ";"; a value in braces runs to the first "}" not doubled. The
// first occurrence of a key wins; keys are upper-cased.
DSI::DSIConnSettingsMap ParseConnectionString(const varav_wstring& in_text)
{
    if (in_text.IsNull())
    {
        throw ErrorException(DIAG_GENERAL_ERROR, 1, L"InvalidConnStr", -1, -1);
    }
    const std::wstring text = in_text.GetAsPlatformWString();
    DSI::DSIConnSettingsMap settings;
    size_t position = 0;
    while (position < text.size())
    {
        if ((L';' == text[position]) || IsBlank(text[position]))
        {
            ++position;
            continue;
        }
        const size_t equals = text.find(L'=', position);
        if ((std::wstring::npos == equals) || (equals == position))
        {
            throw ErrorException(DIAG_GENERAL_ERROR, 1, L"InvalidConnStr", -1, -1);
        }
        std::wstring key = Trim(text.substr(position, equals - position));
        for (wchar_t& c : key)
        {
            c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
        }
        position = equals + 1;
        while ((position < text.size()) && IsBlank(text[position]))
        {
            ++position;
        }
        std::wstring value;
        if ((position < text.size()) && (L'{' == text[position]))
        {
            ++position;
            for (;;)
            {
                if (position >= text.size())
                {
                    throw ErrorException(DIAG_GENERAL_ERROR, 1, L"InvalidConnStr", -1, -1);
                }
                if (L'}' == text[position])
                {
                    if ((position + 1 < text.size()) && (L'}' == text[position + 1]))
                    {
                        value += L'}';
                        position += 2;
                        continue;
                    }
                    ++position;
                    break;
                }
                value += text[position++];
            }
        }
        else
        {
            const size_t end = text.find(L';', position);
            value = text.substr(position, (std::wstring::npos == end) ? std::wstring::npos : end - position);
            position = (std::wstring::npos == end) ? text.size() : end;
        }
        const varav_wstring name(key);
        if (settings.end() == settings.find(name))
        {
            settings[name] = Variant(varav_wstring(value));
        }
    }
    return settings;
}

} // namespace

SQLRETURN Connection::DriverConnect(const varav_wstring& in_connectionString, EncodingType in_encoding,
                                    SQLPOINTER out_text, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length)
{
    m_diagnostics.Clear();
    if ((nullptr != out_text) && (in_bufferLength < 0))
    {
        return Fail(m_diagnostics, DIAG_INVALID_STR_OR_BUFFER_LEN, L"InvalidStrOrBuffLen");
    }
    const SQLRETURN result = ConnectWith(ParseConnectionString(in_connectionString));
    if (!SQL_SUCCEEDED(result))
    {
        return result;
    }
    SQLLEN length = 0;
    bool isTruncated = EncodedTextWriter::Write(in_connectionString, in_encoding, out_text,
                                                (nullptr == out_text) ? 0 : in_bufferLength, false, length);
    const SQLSMALLINT shortLength = EncodedTextWriter::ToSmallLength(length, isTruncated);
    if (nullptr != out_length)
    {
        *out_length = shortLength;
    }
    if (isTruncated && (nullptr != out_text))
    {
        m_diagnostics.PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, 1, L"StrRightTruncWarn", -1, -1);
    }
    return m_diagnostics.AdjustReturnCode(result);
}

SQLRETURN Connection::ConnectWith(const DSI::DSIConnSettingsMap& in_settings)
{
    CriticalSectionGuard guard(m_lock);
    if (m_isConnected)
    {
        return Fail(m_diagnostics, DIAG_CONN_NAME_IN_USE, L"ConnAlreadyEst");
    }
    try
    {
        m_dsiConnection->Connect(in_settings);
    }
    catch (ErrorException& e)
    {
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    m_isConnected = true;
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

SQLRETURN Connection::SQLDisconnect()
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    if (!m_isConnected)
    {
        return Fail(m_diagnostics, DIAG_CONN_DOES_NOT_EXIST, L"NoEstConn");
    }
    for (Statement* statement : m_statements)
    {
        CriticalSectionGuard taskGuard(statement->GetTaskMutex());
        ODBCTaskBase* task = statement->GetTask();
        if ((nullptr != task) && !task->IsFinished())
        {
            // A statement still runs a call: the application cancels or waits first.
            return Fail(m_diagnostics, DIAG_FUNC_SEQUENCE_ERR, L"FuncSeqErr");
        }
    }
    try
    {
        m_dsiConnection->Disconnect();
    }
    catch (ErrorException& e)
    {
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    m_isConnected = false;
    // Disconnecting frees every statement and explicit descriptor of the connection.
    FreeChildren();
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

void Connection::EndTransaction(SQLSMALLINT in_completionType)
{
    CriticalSectionGuard guard(m_lock);
    if (!m_isConnected)
    {
        return;
    }
    if (SQL_COMMIT == in_completionType)
    {
        m_dsiConnection->Commit();
    }
    else
    {
        m_dsiConnection->Rollback();
    }
}

SQLRETURN Connection::SQLEndTran(SQLSMALLINT in_completionType)
{
    m_diagnostics.Clear();
    if ((SQL_COMMIT != in_completionType) && (SQL_ROLLBACK != in_completionType))
    {
        return Fail(m_diagnostics, DIAG_INVALID_TRANSACTION_OP_CODE, L"InvalidTransType");
    }
    if (!IsConnected())
    {
        return Fail(m_diagnostics, DIAG_CONN_DOES_NOT_EXIST, L"NoEstConn");
    }
    try
    {
        EndTransaction(in_completionType);
    }
    catch (ErrorException& e)
    {
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

AttributeData* Connection::FindInfo(SQLUSMALLINT in_infoType)
{
    DSI::DSIDriverPropertyKey driverKey;
    if (DSI::DSIDriverProperties::GetInstance().MapDriverInfoKeyToDSIDriverPropKey(in_infoType, driverKey))
    {
        return DSI::DSIDriverSingleton::GetDSIDriver()->GetProperty(driverKey);
    }
    DSI::DSIEnvPropertyKey environmentKey;
    if (DSI::DSIEnvProperties::GetInstance().MapEnvInfoKeyToDSIEnvPropKey(in_infoType, environmentKey))
    {
        return m_environment.GetDSIEnvironment()->GetProperty(environmentKey);
    }
    DSI::DSIConnPropertyKey connectionKey;
    if (DSI::DSIConnProperties::GetInstance().MapConnInfoKeyToDSIConnPropKey(in_infoType, connectionKey))
    {
        return m_dsiConnection->GetProperty(connectionKey);
    }
    return nullptr;
}

SQLRETURN Connection::SQLGetInfo(SQLUSMALLINT in_infoType, EncodingType in_encoding, SQLPOINTER out_value,
                                 SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    AttributeData* value = nullptr;
    try
    {
        value = FindInfo(in_infoType);
    }
    catch (ErrorException&)
    {
        value = nullptr; // a property the store does not hold: the info type has no value
    }
    if (nullptr == value)
    {
        return Fail(m_diagnostics, DIAG_INVALID_INFO_TYPE, L"GetInfoPropNotFound",
                    {NumberConverter::ConvertInt32ToWString(in_infoType)});
    }
    SQLLEN length = 0;
    switch (value->GetType())
    {
    case ATTR_WSTRING:
    {
        if (in_bufferLength < 0)
        {
            return Fail(m_diagnostics, DIAG_INVALID_STR_OR_BUFFER_LEN, L"InvalidStrOrBuffLen");
        }
        bool isTruncated = EncodedTextWriter::Write(value->GetWStringValue(), in_encoding, out_value,
                                                    in_bufferLength, true, length);
        SQLSMALLINT shortLength = EncodedTextWriter::ToSmallLength(length, isTruncated);
        if (nullptr != out_length)
        {
            *out_length = shortLength;
        }
        if (isTruncated && (nullptr != out_value))
        {
            m_diagnostics.PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, 1, L"StrRightTruncWarn", -1, -1);
        }
        return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
    }
    case ATTR_INT16:
    case ATTR_UINT16:
    {
        const SQLUSMALLINT number = (ATTR_INT16 == value->GetType())
                                        ? static_cast<SQLUSMALLINT>(value->GetInt16Value())
                                        : value->GetUInt16Value();
        if (nullptr != out_value)
        {
            std::memcpy(out_value, &number, sizeof(number));
        }
        length = sizeof(number);
        break;
    }
    case ATTR_INT32:
    case ATTR_UINT32:
    {
        const SQLUINTEGER number = (ATTR_INT32 == value->GetType())
                                       ? static_cast<SQLUINTEGER>(value->GetInt32Value())
                                       : value->GetUInt32Value();
        if (nullptr != out_value)
        {
            std::memcpy(out_value, &number, sizeof(number));
        }
        length = sizeof(number);
        break;
    }
    default:
    {
        const SQLULEN number = (ATTR_INT_NATIVE == value->GetType())
                                   ? static_cast<SQLULEN>(value->GetIntNativeValue())
                                   : ((ATTR_POINTER == value->GetType()) ? value->GetPointerValue()
                                                                         : value->GetUIntNativeValue());
        if (nullptr != out_value)
        {
            std::memcpy(out_value, &number, sizeof(number));
        }
        length = sizeof(number);
        break;
    }
    }
    if (nullptr != out_length)
    {
        *out_length = static_cast<SQLSMALLINT>(length);
    }
    return SQL_SUCCESS;
}

SQLRETURN Connection::SQLGetFunctions(SQLUSMALLINT in_functionId, SQLUSMALLINT* out_supported)
{
    m_diagnostics.Clear();
    if (!IsConnected())
    {
        // The driver manager asks once connected; before, the answer is not settled.
        return Fail(m_diagnostics, DIAG_FUNC_SEQUENCE_ERR, L"FuncSeqErr");
    }
    if (nullptr == out_supported)
    {
        return Fail(m_diagnostics, DIAG_INVALID_USE_OF_NULL_PTR, L"InvalidNullParam");
    }
    if (SQL_API_ODBC3_ALL_FUNCTIONS == in_functionId)
    {
        ODBCFunctionsHelper::GetFunctionsODBC3(out_supported);
    }
    else if (SQL_API_ALL_FUNCTIONS == in_functionId)
    {
        ODBCFunctionsHelper::GetFunctionsODBC2(out_supported);
    }
    else
    {
        ODBCFunctionsHelper::FunctionIsSupported(in_functionId, out_supported,
                                                 static_cast<SQLINTEGER>(m_environment.GetODBCVersion()));
    }
    return SQL_SUCCESS;
}

SQLRETURN Connection::SQLGetConnectAttr(SQLINTEGER in_attribute, EncodingType in_encoding,
                                        SQLPOINTER out_value, SQLINTEGER in_bufferLength,
                                        SQLINTEGER* out_length)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    if (SQL_ATTR_CURRENT_CATALOG == in_attribute)
    {
        if (in_bufferLength < 0)
        {
            return Fail(m_diagnostics, DIAG_INVALID_STR_OR_BUFFER_LEN, L"InvalidStrOrBuffLen");
        }
        SQLLEN length = 0;
        const bool isTruncated =
            EncodedTextWriter::Write(m_currentCatalog, in_encoding, out_value, in_bufferLength, true, length);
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
    std::map<SQLINTEGER, SQLULEN>::const_iterator found = m_attributes.find(in_attribute);
    if (m_attributes.end() == found)
    {
        return Fail(m_diagnostics, DIAG_INVALID_ATTR_OPT_ID, L"InvalidAttrIdent",
                    {NumberConverter::ConvertInt32ToWString(in_attribute)});
    }
    SQLULEN value = found->second;
    if (SQL_ATTR_CONNECTION_DEAD == in_attribute)
    {
        value = m_isConnected ? SQL_CD_FALSE : SQL_CD_TRUE;
    }
    // Every kept attribute is an SQLUINTEGER in the ODBC headers except the pointer-wide ones.
    const bool isNative = (SQL_ATTR_QUIET_MODE == in_attribute);
    if (nullptr != out_value)
    {
        if (isNative)
        {
            std::memcpy(out_value, &value, sizeof(value));
        }
        else
        {
            const SQLUINTEGER narrow = static_cast<SQLUINTEGER>(value);
            std::memcpy(out_value, &narrow, sizeof(narrow));
        }
    }
    if (nullptr != out_length)
    {
        *out_length = isNative ? sizeof(SQLULEN) : sizeof(SQLUINTEGER);
    }
    return SQL_SUCCESS;
}

SQLRETURN Connection::SQLSetConnectAttr(SQLINTEGER in_attribute, SQLPOINTER in_value,
                                        const varav_wstring* in_text)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    if (SQL_ATTR_CURRENT_CATALOG == in_attribute)
    {
        if (nullptr == in_text)
        {
            return Fail(m_diagnostics, DIAG_INVALID_USE_OF_NULL_PTR, L"InvalidNullParam");
        }
        m_currentCatalog = *in_text;
        return SQL_SUCCESS;
    }
    std::map<SQLINTEGER, SQLULEN>::iterator found = m_attributes.find(in_attribute);
    if ((m_attributes.end() == found) || (SQL_ATTR_CONNECTION_DEAD == in_attribute) ||
        (SQL_ATTR_AUTO_IPD == in_attribute))
    {
        return Fail(m_diagnostics, DIAG_INVALID_ATTR_OPT_ID, L"InvalidAttrIdent",
                    {NumberConverter::ConvertInt32ToWString(in_attribute)});
    }
    found->second = reinterpret_cast<SQLULEN>(in_value);
    return SQL_SUCCESS;
}

SQLRETURN Connection::SQLNativeSql(const varav_wstring& in_text, EncodingType in_encoding,
                                   SQLPOINTER out_text, SQLINTEGER in_bufferLength, SQLINTEGER* out_length)
{
    m_diagnostics.Clear();
    if (in_text.IsNull())
    {
        return Fail(m_diagnostics, DIAG_INVALID_USE_OF_NULL_PTR, L"InvalidNullParam");
    }
    if (in_bufferLength < 0)
    {
        return Fail(m_diagnostics, DIAG_INVALID_STR_OR_BUFFER_LEN, L"InvalidStrOrBuffLen");
    }
    CriticalSectionGuard guard(m_lock);
    if (!m_isConnected)
    {
        return Fail(m_diagnostics, DIAG_CONN_DOES_NOT_EXIST, L"NoEstConn");
    }
    varav_wstring native;
    try
    {
        m_dsiConnection->ToNativeSQL(in_text, native);
    }
    catch (ErrorException& e)
    {
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    SQLLEN length = 0;
    const bool isTruncated =
        EncodedTextWriter::Write(native, in_encoding, out_text, in_bufferLength, false, length);
    if (nullptr != out_length)
    {
        *out_length = static_cast<SQLINTEGER>(length);
    }
    if (isTruncated && (nullptr != out_text))
    {
        m_diagnostics.PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, 1, L"StrRightTruncWarn", -1, -1);
    }
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

SQLRETURN Connection::SQLCancelHandle()
{
    m_diagnostics.Clear();
    return SQL_SUCCESS;
}

SQLRETURN Connection::SQLAllocStatement(SQLHANDLE* out_statement)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    if (!m_isConnected)
    {
        return Fail(m_diagnostics, DIAG_CONN_DOES_NOT_EXIST, L"NoEstConn");
    }
    StatementHandleMap& map = Driver::GetDriver()->GetStatementMap();
    SQLHANDLE handle = map.GenerateStatementHandle();
    AutoPtr<Statement> statement;
    try
    {
        statement = new Statement(*this, handle, m_odbcVersion);
        m_statements.reserve(m_statements.size() + 1);
        map.AddStatement(handle, statement.Get());
    }
    catch (...)
    {
        map.ReturnUnusedHandle(handle);
        throw;
    }
    m_statements.push_back(statement.Detach());
    *out_statement = handle;
    return SQL_SUCCESS;
}

SQLRETURN Connection::SQLAllocDescriptor(SQLHANDLE* out_descriptor)
{
    m_diagnostics.Clear();
    CriticalSectionGuard guard(m_lock);
    if (!m_isConnected)
    {
        return Fail(m_diagnostics, DIAG_CONN_DOES_NOT_EXIST, L"NoEstConn");
    }
    AppDescriptorHandleMap& map = Driver::GetDriver()->GetAppDescriptorMap();
    SQLHANDLE handle = map.GenerateDescriptorHandle();
    AutoPtr<AppDescriptor> descriptor;
    try
    {
        descriptor = new AppDescriptor(*this, handle, m_odbcVersion);
        m_descriptors.reserve(m_descriptors.size() + 1);
        map.AddDescriptor(handle, descriptor.Get());
    }
    catch (...)
    {
        map.ReturnUnusedHandle(handle);
        throw;
    }
    m_descriptors.push_back(descriptor.Detach());
    *out_descriptor = handle;
    return SQL_SUCCESS;
}

SQLRETURN Connection::SQLFreeStatement(Statement* in_statement, SQLHANDLE in_handle)
{
    m_diagnostics.Clear();
    {
        CriticalSectionGuard guard(m_lock);
        m_statements.erase(std::remove(m_statements.begin(), m_statements.end(), in_statement),
                           m_statements.end());
    }
    Driver::GetDriver()->GetStatementMap().RemoveStatement(in_handle);
    delete in_statement;
    return SQL_SUCCESS;
}

SQLRETURN Connection::SQLFreeDescriptor(Descriptor* in_descriptor, SQLHANDLE in_handle)
{
    m_diagnostics.Clear();
    {
        CriticalSectionGuard guard(m_lock);
        std::vector<Descriptor*>::iterator found =
            std::find(m_descriptors.begin(), m_descriptors.end(), in_descriptor);
        if (m_descriptors.end() == found)
        {
            // An implicit descriptor of a statement: only the statement frees it.
            return Fail(in_descriptor->GetDiagManager(), DIAG_INVALID_USE_OF_AUTO_DESC,
                        L"FreeImplicitAppDesc");
        }
        m_descriptors.erase(found);
    }
    Driver::GetDriver()->GetAppDescriptorMap().RemoveDescriptor(in_handle);
    delete in_descriptor;
    return SQL_SUCCESS;
}

} // namespace ODBC
} // namespace Varav
