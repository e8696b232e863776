// Statements of one connection running side by side with the connection's own work on other
// threads: a transaction the data store ends itself while a statement runs, SQLEndTran,
// auto-commit turned on, cursor names and executions that begin the next transaction all take
// the connection's locks in one order, so no two of them ever wait on each other for good.
// A watchdog ends the process with a failure when the rounds do not finish in time, so a lock
// cycle fails the run instead of hanging it.
#include "DirectLoad.h"
#include "Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace VaravDirectLoad
{
namespace
{

constexpr int kRounds = 4000;
constexpr std::chrono::seconds kWatchdogLimit(45);

SQLRETURN AutoCommit(SQLHDBC in_dbc, bool in_isOn)
{
    const SQLULEN value = in_isOn ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
    return Odbc().SQLSetConnectAttr(in_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(value), 0);
}

// An answer the calls below may give while others race them: success, or a refusal (a
// transaction the other thread ended first is no longer there to end).
bool IsAnAnswer(SQLRETURN in_code)
{
    return SQL_SUCCEEDED(in_code) || (SQL_ERROR == in_code) || (SQL_NO_DATA == in_code);
}

} // namespace

TEST(LockOrder, DataStoreEndingTransactionsAgainstTheConnectionsOwnWork)
{
    Handles handles;
    ASSERT_EQ(SQL_SUCCESS, handles.Connect());
    SQLHSTMT runner = SQL_NULL_HSTMT;
    SQLHSTMT other = SQL_NULL_HSTMT;
    SQLHSTMT named = SQL_NULL_HSTMT;
    for (SQLHSTMT* stmt : {&runner, &other, &named})
    {
        ASSERT_EQ(SQL_SUCCESS, Odbc().SQLAllocHandle(SQL_HANDLE_STMT, handles.dbc, stmt));
    }
    const SQLHDBC dbc = handles.dbc;
    ASSERT_EQ(SQL_SUCCESS, AutoCommit(dbc, false));
    std::atomic<int> oddAnswers(0);
    {
        Watchdog watchdog("LockOrder.DataStoreEndingTransactionsAgainstTheConnectionsOwnWork", kWatchdogLimit);
        std::vector<std::thread> threads;
        // Runs a statement during which the data store commits or rolls back by itself: the
        // statement's lock is held when the store tells the connection.
        threads.emplace_back(
            [&]
            {
                for (int round = 0; round < kRounds; ++round)
                {
                    oddAnswers += !IsAnAnswer(ExecText(runner, (0 == round % 2) ? "COMMIT 1" : "ROLLBACK 1"));
                    oddAnswers += !IsAnAnswer(Odbc().SQLFreeStmt(runner, SQL_CLOSE));
                }
            });
        // Ends the transaction from the connection, or turns auto-commit on (which commits)
        // and off again: the connection tells every statement, taking each one's lock.
        threads.emplace_back(
            [&]
            {
                for (int round = 0; round < kRounds; ++round)
                {
                    switch (round % 3)
                    {
                    case 0:
                        oddAnswers += !IsAnAnswer(Odbc().SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT));
                        break;
                    case 1:
                        oddAnswers += !IsAnAnswer(Odbc().SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK));
                        break;
                    default:
                        oddAnswers += !IsAnAnswer(AutoCommit(dbc, true));
                        oddAnswers += !IsAnAnswer(AutoCommit(dbc, false));
                        break;
                    }
                }
            });
        // Another statement whose runs begin the next transaction and hand a pending end to
        // every statement, and one that names its cursor and reads the name.
        threads.emplace_back(
            [&]
            {
                for (int round = 0; round < kRounds; ++round)
                {
                    oddAnswers += !IsAnAnswer(ExecText(other, "ROWS 2"));
                    oddAnswers += !IsAnAnswer(Odbc().SQLFreeStmt(other, SQL_CLOSE));
                }
            });
        threads.emplace_back(
            [&]
            {
                SQLCHAR name[32];
                SQLSMALLINT length = 0;
                for (int round = 0; round < kRounds; ++round)
                {
                    const std::string text = "lock_order_" + std::to_string(round % 7);
                    oddAnswers += !IsAnAnswer(Odbc().SQLSetCursorName(
                        named, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())), SQL_NTS));
                    oddAnswers += !IsAnAnswer(Odbc().SQLGetCursorName(named, name, sizeof(name), &length));
                }
            });
        for (std::thread& thread : threads)
        {
            thread.join();
        }
    }
    EXPECT_EQ(0, oddAnswers.load());
    // The connection is whole afterwards: a statement runs and the transaction ends.
    EXPECT_EQ(SQL_SUCCESS, ExecText(other, "COUNT 1"));
    EXPECT_EQ(SQL_SUCCESS, Odbc().SQLEndTran(SQL_HANDLE_DBC, handles.dbc, SQL_COMMIT));
    for (SQLHSTMT stmt : {runner, other, named})
    {
        EXPECT_EQ(SQL_SUCCESS, Odbc().SQLFreeHandle(SQL_HANDLE_STMT, stmt));
    }
}

} // namespace VaravDirectLoad
