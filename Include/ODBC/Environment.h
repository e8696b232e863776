// The object behind an environment handle: its ODBC version and pooling attributes, and the
// connections allocated on it.
#ifndef VARAV_ODBC_ENVIRONMENT_H
#define VARAV_ODBC_ENVIRONMENT_H

#include "DSI/IEnvironment.h"
#include "ODBC/DiagManager.h"
#include "ODBC/EnvironmentAttributes.h"
#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <sql.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace Varav
{
namespace ODBC
{

class Connection;

class Environment
{
public:
    explicit Environment(Support::AutoPtr<DSI::IEnvironment> in_dsiEnvironment);
    ~Environment();

    DiagManager& GetDiagManager() { return m_diagnostics; }
    DSI::IEnvironment* GetDSIEnvironment() { return m_dsiEnvironment.Get(); }

    // SQL_OV_ODBC2, SQL_OV_ODBC3 or SQL_OV_ODBC3_80; 0 until the application sets it.
    SQLUINTEGER GetODBCVersion();

    SQLRETURN SQLAllocHandle(SQLHANDLE* out_connection);
    SQLRETURN SQLFreeHandle(Connection* in_connection, SQLHANDLE in_handle);
    SQLRETURN SQLSetEnvAttr(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length);
    SQLRETURN SQLGetEnvAttr(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER in_bufferLength,
                            SQLINTEGER* out_length);

    // Commits or rolls back every open connection; a failure escapes to the caller.
    SQLRETURN SQLEndTran(SQLSMALLINT in_completionType);

    // The first step of freeing the environment: SQL_SUCCESS when this call retired the handle
    // (no later call finds it, and no connection is added to it any more), SQL_INVALID_HANDLE
    // when another thread's free did so first, SQL_ERROR with HY010 while connections remain
    // (the application frees them first; the environment stays usable).
    SQLRETURN RetireForFree(SQLHANDLE in_handle);

    // The count of the environment's connections with a transaction open. A second one is
    // refused (HY000 "MultipleTransNotSupported") unless the data source allows several.
    void BeginTransaction(bool in_allowsOtherTransactions);
    void FinishTransaction();

private:
    Support::AutoPtr<DSI::IEnvironment> m_dsiEnvironment;
    DiagManager m_diagnostics;
    Support::CriticalSection m_lock;
    std::vector<Connection*> m_connections;
    // Connections taken off the list whose free has not yet returned: they still hold on to the
    // environment.
    uint32_t m_connectionsBeingFreed = 0;
    // Set by the free that retired the handle; a call still inside then adds no connection.
    bool m_isRetired = false;
    // Read without the environment's lock: connections ask for it while they hold their own lock,
    // and SQLEndTran takes the connections' locks while it holds the environment's.
    std::atomic<SQLUINTEGER> m_odbcVersion;
    EnvironmentAttributes m_attributes;
    Support::CriticalSection m_transactionLock;
    uint32_t m_openTransactions = 0;
};

} // namespace ODBC
} // namespace Varav

#endif
