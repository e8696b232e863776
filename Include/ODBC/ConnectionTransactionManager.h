// The transactions of one connection: begins a data-store transaction lazily when a statement
// is about to run with auto-commit off, commits or rolls back through the data-store
// connection, keeps the environment's count of open transactions right, and tells the
// statements once a transaction has ended. The data store reports transactions it begins or
// ends itself through the same notifications.
#ifndef VARAV_ODBC_CONNECTIONTRANSACTIONMANAGER_H
#define VARAV_ODBC_CONNECTIONTRANSACTIONMANAGER_H

#include "DSI/ITransactionStateListener.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <sql.h>

namespace Varav
{
namespace ODBC
{

class DiagManager;
class ITransactionHost;

class ConnectionTransactionManager : public DSI::ITransactionStateListener
{
public:
    explicit ConnectionTransactionManager(ITransactionHost& in_host);
    ~ConnectionTransactionManager() override;

    void GetTransactionAndAutoCommitStatus(bool& out_isInProgress, bool& out_isAutoCommit);
    bool GetTransactionInProgress();
    void SetTransactionInProgress(bool in_isInProgress);
    bool GetAutoCommitEnabled();
    void SetAutoCommitEnabled(bool in_isEnabled);

    // Out of order ("InvalidTransState", HY000): a begin while a transaction is open or its
    // end has not reached the statements, an end while none is open.
    void NotifyBegin() override;
    void NotifyCommit(bool in_flag) override;
    void NotifyRollback(bool in_flag) override;

    // Before a statement runs: true when it may (a transaction is open or none is needed);
    // false after posting the failure to the diagnostics given (the statement's, or the
    // connection's). A data source without transactions gives HYC00 "TransNotSupported".
    bool BeginTransaction(DiagManager& io_diagnostics);

    // End the open transaction, if any, and tell the statements; a failure of the data store
    // escapes and leaves the transaction open and the statements untouched.
    void CommitAllTransactions(bool in_flag);
    void RollbackAllTransactions(bool in_flag);

    // Tells the statements of a transaction that ended since they were last told.
    void CompleteStatementTransactions();

    ConnectionTransactionManager(const ConnectionTransactionManager&) = delete;
    ConnectionTransactionManager& operator=(const ConnectionTransactionManager&) = delete;

private:
    void NotifyEnd(SQLSMALLINT in_completionType, bool in_flag);
    void EndAllTransactions(SQLSMALLINT in_completionType, bool in_flag);

    // The locks of a connection are taken in one order, outermost first, so that statements
    // running side by side and the connection's own work never wait on each other in a circle:
    //   the connection lock (Connection::GetLock)
    //   m_endCriticalSection: begins, ends and the telling of the statements, one at a time
    //   the connection's statement list lock
    //   a statement's lock (Statement::GetLock), then its descriptors' locks
    //   m_stateCriticalSection, and other leaf locks (the environment's count of open
    //   transactions, diagnostics, cancel flags)
    // A data store tells of a transaction it begins or ends itself while a statement runs, under
    // that statement's lock: the notifications take only m_stateCriticalSection, a leaf under
    // which nothing else is locked or called but the environment's count.
    Support::CriticalSection m_endCriticalSection;
    Support::CriticalSection m_stateCriticalSection;
    ITransactionHost& m_host;
    SQLSMALLINT m_completionType = SQL_ROLLBACK;
    bool m_isAutoCommitEnabled = true;
    bool m_isTransactionInProgress = false;
    bool m_isStatementCompletionPending = false;
    bool m_notifyFlag = false;
};

} // namespace ODBC
} // namespace Varav

#endif
