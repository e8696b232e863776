/*
 * Drives a ConnectionTransactionManager against one fake that plays both the host and the
 * data-store connection, then checks what the fake recorded. A transaction begins on the manager,
 * passes to the data store, ends by commit or rollback, and is reported to the statements as a
 * separate last step with its own pending state. Failures show as a diagnostic record when a
 * transaction begins and as an exception when it ends.
 */
#include "ODBC/ConnectionTransactionManager.h"

#include "ODBC/DiagManager.h"
#include "ODBC/ITransactionHost.h"
#include "ODBC/ODBCInternalException.h"
#include "Support/ErrorException.h"

#include "Common/ScopedPlatform.h"
#include "KeyEchoMessageSource.h"
#include "StubConnection.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <string>
#include <utility>
#include <vector>

using namespace Varav::ODBC;
using namespace Varav::Support;
using Varav::Tests::KeyEchoMessageSource;
using Varav::Tests::ScopedPlatform;
using Varav::Tests::StubConnection;

namespace
{

// A data-store connection and a connection around it that record what they are asked.
class RecordingHost : public ITransactionHost, public StubConnection
{
public:
    Varav::DSI::IConnection& GetDSIConnection() override { return *this; }
    bool IsTransactionsSupported() override { return m_isSupported; }
    // The counter is the balance of begins and finishes: 1 while a transaction is open, 0 again
    // after it ends. A finish left out or made twice leaves it off zero.
    void BeginEnvironmentTransaction() override { ++m_environmentCount; }
    void FinishEnvironmentTransaction() override { --m_environmentCount; }
    void EndStatementTransactions(SQLSMALLINT in_completionType, bool in_flag) override
    {
        m_statementEnds.emplace_back(in_completionType, in_flag);
    }

    void BeginTransaction() override
    {
        // Logged before the throw, so a failing attempt still counts as a call.
        m_calls.push_back("begin");
        if (m_isBeginFailing)
        {
            throw ErrorException(DIAG_GENERAL_ERROR, 1, varav_wstring("GenErr"), -1, -1);
        }
    }
    void Commit() override { m_calls.push_back("commit"); }
    void Rollback() override
    {
        m_calls.push_back("rollback");
        if (m_isRollbackFailing)
        {
            throw ErrorException(DIAG_GENERAL_ERROR, 1, varav_wstring("GenErr"), -1, -1);
        }
    }

    bool m_isSupported = true;
    bool m_isBeginFailing = false;
    bool m_isRollbackFailing = false;
    int m_environmentCount = 0;
    std::vector<std::string> m_calls;
    // The completion type and the flag given to the manager: CommitAllTransactions(false) records
    // {SQL_COMMIT, false}, NotifyCommit(true) records {SQL_COMMIT, true}.
    std::vector<std::pair<SQLSMALLINT, bool>> m_statementEnds;
};

class ConnectionTransactionManagerTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so the message source must stay declared before
    // m_diag and the host before m_manager, which take them as arguments.
    ConnectionTransactionManagerTest()
        : m_source(new KeyEchoMessageSource()), m_diag(m_source), m_manager(m_host)
    {
        m_diag.SetLocale("en-US");
    }

    std::string FirstState()
    {
        // Five characters of SQLSTATE and a terminator; zeroed, so the result is an empty string
        // if nothing is written.
        SQLCHAR state[6] = {0};
        m_diag.SQLGetDiagRec(1, state, nullptr, nullptr, 0, nullptr);
        return reinterpret_cast<const char*>(state);
    }

    ScopedPlatform m_platform;
    SharedPtr<KeyEchoMessageSource> m_source;
    DiagManager m_diag;
    RecordingHost m_host;
    ConnectionTransactionManager m_manager;
};

TEST_F(ConnectionTransactionManagerTest, AutoCommitNeedsNoTransaction)
{
    // A new manager is in auto-commit mode: the begin reports success without reaching the data
    // store.
    EXPECT_TRUE(m_manager.BeginTransaction(m_diag));
    EXPECT_TRUE(m_host.m_calls.empty());
    EXPECT_FALSE(m_manager.GetTransactionInProgress());
    m_manager.CommitAllTransactions(false);
    EXPECT_TRUE(m_host.m_calls.empty());
    EXPECT_TRUE(m_host.m_statementEnds.empty());
}

TEST_F(ConnectionTransactionManagerTest, ManualCommitBeginsLazilyOnceAndEndsForEveryStatement)
{
    struct Case
    {
        bool commit;
        const char* call;
        SQLSMALLINT completion;
    };
    const Case kCases[] = {{true, "commit", SQL_COMMIT}, {false, "rollback", SQL_ROLLBACK}};
    m_manager.SetAutoCommitEnabled(false);
    // Both rounds use the same manager, so the second also shows that a new transaction can begin
    // once the commit of the first is done and told.
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.call);
        m_host.m_calls.clear();
        m_host.m_statementEnds.clear();
        EXPECT_TRUE(m_manager.BeginTransaction(m_diag));
        // The second begin finds the transaction open and succeeds without another call, so the
        // log holds a single begin.
        EXPECT_TRUE(m_manager.BeginTransaction(m_diag));
        EXPECT_EQ(std::vector<std::string>{"begin"}, m_host.m_calls);
        EXPECT_EQ(1, m_host.m_environmentCount);
        // Both start at the opposite of the expected value, so a getter that writes nothing fails
        // the checks.
        bool inProgress = false;
        bool autoCommit = true;
        m_manager.GetTransactionAndAutoCommitStatus(inProgress, autoCommit);
        EXPECT_TRUE(inProgress);
        EXPECT_FALSE(autoCommit);

        c.commit ? m_manager.CommitAllTransactions(false) : m_manager.RollbackAllTransactions(false);
        EXPECT_EQ((std::vector<std::string>{"begin", c.call}), m_host.m_calls);
        EXPECT_EQ(0, m_host.m_environmentCount);
        EXPECT_EQ((std::vector<std::pair<SQLSMALLINT, bool>>{{c.completion, false}}), m_host.m_statementEnds);
        // The statements are told once.
        m_manager.CompleteStatementTransactions();
        EXPECT_EQ(1u, m_host.m_statementEnds.size());
    }
}

TEST_F(ConnectionTransactionManagerTest, NotificationsOutOfOrderAreRefused)
{
    EXPECT_THROW(m_manager.NotifyCommit(false), ODBCInternalException);
    EXPECT_THROW(m_manager.NotifyRollback(true), ODBCInternalException);
    m_manager.NotifyBegin();
    EXPECT_THROW(m_manager.NotifyBegin(), ODBCInternalException);
    // The data store ends its own transaction: the statements learn of it when told.
    m_manager.NotifyCommit(true);
    // The statements have not yet been told of the commit, and until they are a new begin is
    // refused.
    EXPECT_THROW(m_manager.NotifyBegin(), ODBCInternalException);
    m_manager.CompleteStatementTransactions();
    EXPECT_EQ((std::vector<std::pair<SQLSMALLINT, bool>>{{SQL_COMMIT, true}}), m_host.m_statementEnds);
    m_manager.NotifyBegin();
    EXPECT_TRUE(m_manager.GetTransactionInProgress());
}

TEST_F(ConnectionTransactionManagerTest, FailuresToBeginOrEnd)
{
    m_manager.SetAutoCommitEnabled(false);

    // No transactions at the data source: HYC00 on the statement.
    m_host.m_isSupported = false;
    EXPECT_FALSE(m_manager.BeginTransaction(m_diag));
    EXPECT_EQ("HYC00", FirstState());
    EXPECT_TRUE(m_host.m_calls.empty());

    // The data store fails to begin: undone, with a rollback pending for the statements.
    m_host.m_isSupported = true;
    m_host.m_isBeginFailing = true;
    // Without this the HYC00 record would still be first and FirstState would read it again.
    m_diag.Clear();
    EXPECT_FALSE(m_manager.BeginTransaction(m_diag));
    EXPECT_EQ("HY000", FirstState());
    EXPECT_EQ(0, m_host.m_environmentCount);
    EXPECT_FALSE(m_manager.GetTransactionInProgress());
    m_manager.CompleteStatementTransactions();
    EXPECT_EQ((std::vector<std::pair<SQLSMALLINT, bool>>{{SQL_ROLLBACK, false}}), m_host.m_statementEnds);

    // A failed rollback leaves the transaction open and the statements untouched.
    m_host.m_isBeginFailing = false;
    m_host.m_isRollbackFailing = true;
    // The failed begin leaves nothing behind that stops a later one.
    EXPECT_TRUE(m_manager.BeginTransaction(m_diag));
    EXPECT_THROW(m_manager.RollbackAllTransactions(false), ErrorException);
    EXPECT_TRUE(m_manager.GetTransactionInProgress());
    // Still the one entry from the failed begin: the failed rollback added none.
    EXPECT_EQ(1u, m_host.m_statementEnds.size());
}

} // namespace
