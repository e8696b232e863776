#include "ODBC/Statement.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "ODBC/FeatureRefusal.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"

#include <sqlext.h>

#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

Statement::Statement(Connection& in_connection, SQLHANDLE in_handle, SQLUINTEGER in_odbcVersion)
    : m_connection(in_connection), m_handle(in_handle),
      m_diagnostics(DSI::DSIDriverSingleton::GetDSIDriver()->GetMessageSource()), m_isAsyncEnabled(false)
{
    m_diagnostics.SetODBCVersion(in_odbcVersion);
}

Statement::~Statement()
{
    ReleaseTask();
}

SQLRETURN Statement::SQLFreeStmt(SQLUSMALLINT in_option)
{
    m_diagnostics.Clear();
    switch (in_option)
    {
    case SQL_CLOSE:
    case SQL_UNBIND:
    case SQL_RESET_PARAMS:
        // Nothing is open or bound yet.
        return SQL_SUCCESS;
    default:
        m_diagnostics.PostError(DIAG_INVALID_ATTR_OPT_ID, 1, L"InvalidFreeStmtOptionIdent", -1, -1);
        return SQL_ERROR;
    }
}

SQLRETURN Statement::SQLSetStmtAttr(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER)
{
    if (SQL_ATTR_ASYNC_ENABLE != in_attribute)
    {
        return Refuse();
    }
    m_diagnostics.Clear();
    // Written under the task mutex so that the dispatcher's decision cannot race with it.
    CriticalSectionGuard guard(GetTaskMutex());
    m_isAsyncEnabled = (SQL_ASYNC_ENABLE_ON == reinterpret_cast<SQLULEN>(in_value));
    return SQL_SUCCESS;
}

SQLRETURN Statement::SQLGetStmtAttr(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER,
                                    SQLINTEGER* out_length)
{
    if (SQL_ATTR_ASYNC_ENABLE != in_attribute)
    {
        return Refuse();
    }
    m_diagnostics.Clear();
    const SQLULEN value = m_isAsyncEnabled ? SQL_ASYNC_ENABLE_ON : SQL_ASYNC_ENABLE_OFF;
    if (nullptr != out_value)
    {
        std::memcpy(out_value, &value, sizeof(value));
    }
    if (nullptr != out_length)
    {
        *out_length = sizeof(value);
    }
    return SQL_SUCCESS;
}

SQLRETURN Statement::SQLCancel()
{
    m_diagnostics.Clear();
    return SQL_SUCCESS;
}

SQLRETURN Statement::Refuse()
{
    return FeatureRefusal::Refuse(m_diagnostics);
}

} // namespace ODBC
} // namespace Varav
