// The object behind a statement handle. It allocates, frees, carries its diagnostics and the
// asynchronous-enable attribute; the statement operations themselves are not carried out yet
// and answer HYC00.
#ifndef VARAV_ODBC_STATEMENT_H
#define VARAV_ODBC_STATEMENT_H

#include "ODBC/DiagManager.h"
#include "ODBC/ODBCTaskContainer.h"

#include <sql.h>

#include <atomic>

namespace Varav
{
namespace ODBC
{

class Connection;

class Statement : public ODBCTaskContainer
{
public:
    Statement(Connection& in_connection, SQLHANDLE in_handle, SQLUINTEGER in_odbcVersion);
    ~Statement();

    DiagManager& GetDiagManager() { return m_diagnostics; }
    Connection& GetParentConnection() { return m_connection; }
    SQLHANDLE GetHandle() const { return m_handle; }
    bool IsAsyncEnabled() const { return m_isAsyncEnabled.load(); }

    SQLRETURN SQLFreeStmt(SQLUSMALLINT in_option);
    SQLRETURN SQLSetStmtAttr(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length);
    SQLRETURN SQLGetStmtAttr(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER in_bufferLength,
                             SQLINTEGER* out_length);

    // Nothing runs on a statement yet that a cancel could stop.
    SQLRETURN SQLCancel();

    // Every statement operation that is not built yet.
    SQLRETURN Refuse();

private:
    Connection& m_connection;
    SQLHANDLE m_handle;
    DiagManager m_diagnostics;
    std::atomic<bool> m_isAsyncEnabled;
};

} // namespace ODBC
} // namespace Varav

#endif
