/*
 * Tracks whether a connection has a transaction open and passes its end on to the statements. A
 * transaction is opened by BeginTransaction or reported through NotifyBegin, and is closed by
 * EndAllTransactions or reported as ended through NotifyCommit or NotifyRollback. Recording an end
 * only marks it as pending; CompleteStatementTransactions delivers it to the host's statements.
 * m_stateCriticalSection guards the flags for short moments, while m_endCriticalSection keeps
 * whole begins and ends apart; where both are needed, the end lock is taken first.
 */
#include "ODBC/ConnectionTransactionManager.h"

#include "DSI/IConnection.h"
#include "ODBC/DiagManager.h"
#include "ODBC/ITransactionHost.h"
#include "ODBC/ODBCComponent.h"
#include "ODBC/ODBCInternalException.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"

namespace Varav
{
namespace ODBC
{

namespace
{

// Shared because BeginTransaction posts this error to the diagnostics while EndAllTransactions
// throws it.
Support::ErrorException TransNotSupported()
{
    return Support::ErrorException(Support::DIAG_OPTIONAL_FEATURE_NOT_IMPLEMENTED, ODBC_COMPONENT_ID,
                                   Support::varav_wstring("TransNotSupported"), -1, -1);
}

} // namespace

ConnectionTransactionManager::ConnectionTransactionManager(ITransactionHost& in_host) : m_host(in_host) {}

ConnectionTransactionManager::~ConnectionTransactionManager() {}

// Reads both flags under one lock, so they belong to the same moment; two separate getter calls
// could have a change fall between them.
void ConnectionTransactionManager::GetTransactionAndAutoCommitStatus(bool& out_isInProgress,
                                                                     bool& out_isAutoCommit)
{
    Support::CriticalSectionGuard guard(m_stateCriticalSection);
    out_isInProgress = m_isTransactionInProgress;
    out_isAutoCommit = m_isAutoCommitEnabled;
}

bool ConnectionTransactionManager::GetTransactionInProgress()
{
    Support::CriticalSectionGuard guard(m_stateCriticalSection);
    return m_isTransactionInProgress;
}

void ConnectionTransactionManager::SetTransactionInProgress(bool in_isInProgress)
{
    Support::CriticalSectionGuard guard(m_stateCriticalSection);
    m_isTransactionInProgress = in_isInProgress;
}

bool ConnectionTransactionManager::GetAutoCommitEnabled()
{
    Support::CriticalSectionGuard guard(m_stateCriticalSection);
    return m_isAutoCommitEnabled;
}

void ConnectionTransactionManager::SetAutoCommitEnabled(bool in_isEnabled)
{
    Support::CriticalSectionGuard guard(m_stateCriticalSection);
    m_isAutoCommitEnabled = in_isEnabled;
}

// Refused while an end is still pending, not just while a transaction is open: there is one slot
// for the completion type and flag, and the end of a new transaction would overwrite it before the
// statements had heard of the old one.
void ConnectionTransactionManager::NotifyBegin()
{
    Support::CriticalSectionGuard guard(m_stateCriticalSection);
    if (m_isTransactionInProgress || m_isStatementCompletionPending)
    {
        throw ODBCInternalException(Support::varav_wstring("InvalidTransState"));
    }
    // The host is told before the flag is set, so if it throws, no transaction counts as open.
    m_host.BeginEnvironmentTransaction();
    m_isTransactionInProgress = true;
}

void ConnectionTransactionManager::NotifyCommit(bool in_flag)
{
    NotifyEnd(SQL_COMMIT, in_flag);
}

void ConnectionTransactionManager::NotifyRollback(bool in_flag)
{
    NotifyEnd(SQL_ROLLBACK, in_flag);
}

// Marks the open transaction as ended and stores how it ended for CompleteStatementTransactions.
// The statements are not called from here, as the state lock is held. An end without an open
// transaction throws before the host is told, so the host sees one finish for each begin.
void ConnectionTransactionManager::NotifyEnd(SQLSMALLINT in_completionType, bool in_flag)
{
    Support::CriticalSectionGuard guard(m_stateCriticalSection);
    if (!m_isTransactionInProgress)
    {
        throw ODBCInternalException(Support::varav_wstring("InvalidTransState"));
    }
    m_host.FinishEnvironmentTransaction();
    m_isTransactionInProgress = false;
    m_isStatementCompletionPending = true;
    m_completionType = in_completionType;
    m_notifyFlag = in_flag;
}

// Delivers a pending end to the statements, and returns at once if there is none, so extra calls
// do no harm.
void ConnectionTransactionManager::CompleteStatementTransactions()
{
    Support::CriticalSectionGuard endGuard(m_endCriticalSection);
    SQLSMALLINT completionType = SQL_ROLLBACK;
    bool flag = false;
    {
        Support::CriticalSectionGuard guard(m_stateCriticalSection);
        if (!m_isStatementCompletionPending)
        {
            return;
        }
        completionType = m_completionType;
        flag = m_notifyFlag;
        // Taken now: an end the data store reports while the statements are being told stays
        // pending for the next completion.
        m_isStatementCompletionPending = false;
    }
    // The statements are reached without the state lock: a statement that runs may meanwhile
    // tell of a transaction the data store ends, under its own lock.
    try
    {
        m_host.EndStatementTransactions(completionType, flag);
    }
    catch (...)
    {
        Support::CriticalSectionGuard guard(m_stateCriticalSection);
        // After a failure the end becomes pending again and a later call can repeat it, unless a
        // newer end was reported meanwhile; that one keeps the slot.
        if (!m_isStatementCompletionPending)
        {
            m_isStatementCompletionPending = true;
            m_completionType = completionType;
            m_notifyFlag = flag;
        }
        throw;
    }
}

// Returns true without doing anything when a transaction is already open or auto-commit is on.
// After a begin that the data store refused, a rollback is left pending: the caller must run
// CompleteStatementTransactions, as Connection::BeginStatementTransaction does, or the next
// NotifyBegin throws.
bool ConnectionTransactionManager::BeginTransaction(DiagManager& io_diagnostics)
{
    Support::CriticalSectionGuard endGuard(m_endCriticalSection);
    {
        Support::CriticalSectionGuard guard(m_stateCriticalSection);
        if (m_isTransactionInProgress || m_isAutoCommitEnabled)
        {
            return true;
        }
    }
    if (!m_host.IsTransactionsSupported())
    {
        Support::ErrorException error = TransNotSupported();
        io_diagnostics.PostError(error);
        return false;
    }
    bool isNotified = false;
    try
    {
        NotifyBegin();
        // Separates a failure of NotifyBegin itself, which leaves nothing to undo, from a failure
        // of the data store's begin, which must be rolled back in the flags.
        isNotified = true;
        m_host.GetDSIConnection().BeginTransaction();
        return true;
    }
    catch (Support::ErrorException& e)
    {
        try
        {
            io_diagnostics.Clear();
            io_diagnostics.PostError(e);
            if (isNotified)
            {
                // Undo the count and the flags; the statements learn of a rollback.
                NotifyRollback(false);
            }
        }
        catch (...)
        {
            // The failure is already what the caller reports.
        }
        return false;
    }
}

// The state lock is not held across Commit or Rollback, which is why the flag is tested again
// afterwards. If the data store throws, the flags are untouched: the transaction still counts as
// open and the statements hear nothing.
void ConnectionTransactionManager::EndAllTransactions(SQLSMALLINT in_completionType, bool in_flag)
{
    Support::CriticalSectionGuard endGuard(m_endCriticalSection);
    if (!GetTransactionInProgress())
    {
        return;
    }
    if (!m_host.IsTransactionsSupported())
    {
        throw TransNotSupported();
    }
    if (SQL_COMMIT == in_completionType)
    {
        m_host.GetDSIConnection().Commit();
    }
    else
    {
        m_host.GetDSIConnection().Rollback();
    }
    {
        Support::CriticalSectionGuard guard(m_stateCriticalSection);
        // A statement running meanwhile may have had the data store end the transaction
        // itself: that end is the one the statements hear of.
        if (m_isTransactionInProgress)
        {
            // NotifyEnd takes the state lock again on this thread, and
            // CompleteStatementTransactions does the same with the end lock, so both critical
            // sections must allow re-entry.
            NotifyEnd(in_completionType, in_flag);
        }
    }
    CompleteStatementTransactions();
}

void ConnectionTransactionManager::CommitAllTransactions(bool in_flag)
{
    EndAllTransactions(SQL_COMMIT, in_flag);
}

void ConnectionTransactionManager::RollbackAllTransactions(bool in_flag)
{
    EndAllTransactions(SQL_ROLLBACK, in_flag);
}

} // namespace ODBC
} // namespace Varav
