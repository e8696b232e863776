#include "ODBC/Environment.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSIException.h"
#include "DSI/IDriver.h"
#include "DSI/DSIEnvPropertyKey.h"
#include "ODBC/AttributeLogNames.h"
#include "ODBC/Connection.h"
#include "ODBC/Driver.h"
#include "ODBC/EncodedTextWriter.h"
#include "ODBC/ODBCInternalException.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/Security/ICredentialFactory.h"
#include "DSI/DSIDriverPropertyKey.h"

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

// The process's own credentials when the data store asks for integrated security and the
// security service has them; null otherwise (no factory, or no local credentials), and the
// connection is then made without.
AutoPtr<ICredentials> LocalCredentials(DSI::IDriver* in_driver)
{
    if (nullptr == in_driver)
    {
        return AutoPtr<ICredentials>();
    }
    uint32_t flags = 0;
    try
    {
        const AttributeData* property = in_driver->GetProperty(DSI::DSI_CONNECT_WITH_CREDENTIALS);
        if (nullptr != property)
        {
            flags = (ATTR_UINT32 == property->GetType()) ? property->GetUInt32Value()
                                                         : static_cast<uint32_t>(property->GetInt32Value());
        }
    }
    catch (ErrorException&)
    {
        // A data store without the switch (or with one of another type) uses no credentials.
        return AutoPtr<ICredentials>();
    }
    if (0 == (flags & 1u))
    {
        return AutoPtr<ICredentials>();
    }
    AutoPtr<ICredentialFactory> factory = in_driver->CreateCredentialFactory();
    if (factory.IsNull())
    {
        return AutoPtr<ICredentials>();
    }
    return factory->GetLocalCredentials();
}

} // namespace

Environment::Environment(AutoPtr<DSI::IEnvironment> in_dsiEnvironment)
    : m_dsiEnvironment(std::move(in_dsiEnvironment)), m_diagnostics(MessageSource()), m_odbcVersion(0),
      m_attributes(*m_dsiEnvironment, m_diagnostics)
{
    // What the data store reports while it works lands in this handle's diagnostics.
    m_dsiEnvironment->RegisterWarningListener(&m_diagnostics);
}

Environment::~Environment() {}

SQLUINTEGER Environment::GetODBCVersion()
{
    return m_odbcVersion.load();
}

SQLRETURN Environment::SQLAllocHandle(SQLHANDLE* out_connection)
{
    m_diagnostics.Clear();
    if (nullptr == out_connection)
    {
        return PostErrorAndFail(m_diagnostics, DIAG_INVALID_USE_OF_NULL_PTR, 3, L"InvalidNullParam");
    }
    CriticalSectionGuard guard(m_lock);
    if (m_isRetired)
    {
        // A free on another thread took the handle away while this call waited: the connection
        // would outlive its environment.
        return SQL_INVALID_HANDLE;
    }
    if (0 == m_odbcVersion)
    {
        return PostErrorAndFail(m_diagnostics, DIAG_FUNC_SEQUENCE_ERR, 1, L"FuncSeqErr");
    }
    AutoPtr<ICredentials> credentials = LocalCredentials(m_dsiEnvironment->GetParentDriver());
    AutoPtr<DSI::IConnection> dsiConnection = credentials.IsNull()
                                                  ? m_dsiEnvironment->CreateConnection()
                                                  : m_dsiEnvironment->CreateConnection(credentials.Get());
    AutoPtr<Connection> connection(
        new Connection(*this, std::move(dsiConnection), m_odbcVersion, std::move(credentials)));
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
    if (!in_connection->RetireForFree(in_handle))
    {
        // Still connected, or another call (a disconnect among them) runs inside it: nothing
        // has changed.
        in_connection->GetDiagManager().Clear();
        in_connection->GetDiagManager().PostError(DIAG_FUNC_SEQUENCE_ERR, 1, L"FuncSeqErr", -1, -1);
        return SQL_ERROR;
    }
    {
        CriticalSectionGuard guard(m_lock);
        m_connections.erase(std::remove(m_connections.begin(), m_connections.end(), in_connection),
                            m_connections.end());
        ++m_connectionsBeingFreed;
    }
    Driver::GetDriver()->GetConnectionMap().RemoveConnection(in_handle);
    delete in_connection;
    // The environment's own free may go on from here.
    CriticalSectionGuard guard(m_lock);
    --m_connectionsBeingFreed;
    return SQL_SUCCESS;
}

SQLRETURN Environment::SQLSetEnvAttr(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length)
{
    m_diagnostics.Clear();
    AttributeLogNames::Log(m_dsiEnvironment->GetLog(), "Environment", "SQLSetEnvAttr",
                           AttributeLogNames::ForEnvironment(in_attribute), in_attribute);
    CriticalSectionGuard guard(m_lock);
    if (!m_connections.empty())
    {
        // Every attribute is settled once connections exist.
        return PostErrorAndFail(m_diagnostics, DIAG_FUNC_SEQUENCE_ERR, 1, L"FuncSeqErr");
    }
    try
    {
        m_attributes.SetAttribute(in_attribute, in_value, in_length);
    }
    catch (ErrorException& e)
    {
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    m_odbcVersion = m_attributes.GetODBCVersion();
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

SQLRETURN Environment::SQLGetEnvAttr(SQLINTEGER in_attribute, SQLPOINTER out_value,
                                     SQLINTEGER in_bufferLength, SQLINTEGER* out_length)
{
    m_diagnostics.Clear();
    AttributeLogNames::Log(m_dsiEnvironment->GetLog(), "Environment", "SQLGetEnvAttr",
                           AttributeLogNames::ForEnvironment(in_attribute), in_attribute);
    CriticalSectionGuard guard(m_lock);
    try
    {
        m_attributes.GetAttribute(in_attribute, out_value, in_bufferLength, out_length);
    }
    catch (ErrorException& e)
    {
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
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

void Environment::BeginTransaction(bool in_allowsOtherTransactions)
{
    CriticalSectionGuard guard(m_transactionLock);
    if ((0 < m_openTransactions) && !in_allowsOtherTransactions)
    {
        throw ODBCInternalException(L"MultipleTransNotSupported");
    }
    ++m_openTransactions;
}

void Environment::FinishTransaction()
{
    CriticalSectionGuard guard(m_transactionLock);
    if (0 < m_openTransactions)
    {
        --m_openTransactions;
    }
}

SQLRETURN Environment::RetireForFree(SQLHANDLE in_handle)
{
    // Under the lock that the allocation of a connection holds: a connection is either added
    // before this check (and the free refused) or never.
    CriticalSectionGuard guard(m_lock);
    if (m_isRetired)
    {
        // Another thread frees it already (and waits for this call to end).
        return SQL_INVALID_HANDLE;
    }
    m_diagnostics.Clear();
    if (!m_connections.empty() || (0 != m_connectionsBeingFreed))
    {
        return PostErrorAndFail(m_diagnostics, DIAG_FUNC_SEQUENCE_ERR, 1, L"FuncSeqErr");
    }
    m_isRetired = true;
    Driver::GetDriver()->GetEnvironmentMap().SetRetired(in_handle, true);
    return SQL_SUCCESS;
}

} // namespace ODBC
} // namespace Varav
