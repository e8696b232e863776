// The connection's transactions as its statements and SQLEndTran see them.
#include "ODBC/Connection.h"

#include "DSI/DSIConnProperties.h"
#include "DSI/DSIDriverProperties.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/DSIEnvProperties.h"
#include "DSI/DSIXmlMessageReader.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "ODBC/AppDescriptor.h"
#include "ODBC/AttributeLogNames.h"
#include "ODBC/ExplicitAppDescriptor.h"
#include "ODBC/ImplParamDescriptor.h"
#include "ODBC/ImplRowDescriptor.h"
#include "ODBC/ConnectionSettings.h"
#include "ODBC/Driver.h"
#include "ODBC/EncodedTextWriter.h"
#include "ODBC/Environment.h"
#include "ODBC/ODBCFunctionsHelper.h"
#include "ODBC/NoDataException.h"
#include "ODBC/ODBCInternalException.h"
#include "ODBC/ODBCTaskBase.h"
#include "ODBC/ITransactionHost.h"
#include "ODBC/Statement.h"
#include "ODBC/StatementAttributes.h"
#include "ODBC/StatementAttributesInfo.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/NumberConverter.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "Support/SingletonWrapperT.h"
#include "Support/Variant.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

void Connection::EndTransaction(SQLSMALLINT in_completionType)
{
    CriticalSectionGuard guard(m_lock);
    if (!m_isConnected)
    {
        return;
    }
    if (HasStatementNeedingData() || HasStatementCallPending())
    {
        // An execution waiting for its data, or running asynchronously, belongs to the
        // transaction: it finishes first (and the application has collected its result).
        Throw(DIAG_FUNC_SEQUENCE_ERR, L"FuncSeqErr");
    }
    if (!m_transactions->GetTransactionInProgress())
    {
        // Nothing to end in the data store (auto-commit, or no transactions at all), but the
        // statements still close or keep their cursors as the data source says, as a driver
        // manager expects of every completed commit or rollback. One the data store ended
        // itself reaches them first.
        m_transactions->CompleteStatementTransactions();
        EndStatementTransactions(in_completionType);
        return;
    }
    // A slow commit or rollback can be given up from another thread.
    CancelableSection section(*this);
    if (SQL_COMMIT == in_completionType)
    {
        m_transactions->CommitAllTransactions(false);
    }
    else
    {
        m_transactions->RollbackAllTransactions(false);
    }
}

bool Connection::BeginStatementTransaction(DiagManager& io_diagnostics)
{
    CriticalSectionGuard guard(m_lock);
    if (!m_isConnected)
    {
        return true;
    }
    // One the data store ended during an earlier run that the statements have not heard of yet
    // (a run finished by SQLParamData) reaches them before the next can begin.
    CompleteStatementTransactions();
    if (m_transactions->BeginTransaction(io_diagnostics))
    {
        return true;
    }
    // A begin the data store refused is undone as a rollback; the statements learn of it now,
    // so that the next statement can begin again.
    m_transactions->CompleteStatementTransactions();
    return false;
}

void Connection::CompleteStatementTransactions()
{
    if (!m_transactions->GetTransactionInProgress())
    {
        m_transactions->CompleteStatementTransactions();
    }
}

void Connection::EndStatementTransactions(SQLSMALLINT in_completionType, bool in_isEndedByDataStore)
{
    AttributeData* behavior = FindInfo((SQL_COMMIT == in_completionType) ? SQL_CURSOR_COMMIT_BEHAVIOR
                                                                         : SQL_CURSOR_ROLLBACK_BEHAVIOR);
    const SQLUSMALLINT value = (nullptr == behavior) ? static_cast<SQLUSMALLINT>(SQL_CB_CLOSE)
                                                     : static_cast<SQLUSMALLINT>(AsNumber(*behavior));
    CriticalSectionGuard listGuard(m_statementLock);
    for (Statement* statement : m_statements)
    {
        statement->EndTransaction(in_completionType, value, in_isEndedByDataStore);
    }
}

SQLRETURN Connection::SQLEndTran(SQLSMALLINT in_completionType)
{
    m_diagnostics.Clear();
    if ((SQL_COMMIT != in_completionType) && (SQL_ROLLBACK != in_completionType))
    {
        return Fail(m_diagnostics, DIAG_INVALID_TRANSACTION_OP_CODE, L"InvalidTransType");
    }
    CriticalSectionGuard guard(m_lock);
    try
    {
        EndTransaction(in_completionType);
    }
    catch (ErrorException& e)
    {
        // The failure is the application's to see, whatever the log level.
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

} // namespace ODBC
} // namespace Varav
