// Stops long queries of the test store's SQL engine through unixODBC: a large ORDER BY (the cross
// join of the seed's table BIG with itself) canceled with SQLCancel from a second thread must
// fail with HY008, and the same query on another handle with SQL_ATTR_QUERY_TIMEOUT 1 must fail
// with HYT00; both soon, and each handle then runs another statement (the row count of BIG). So
// must a query whose first fetch would pass over the rows of a fourfold cross join of BIG for
// days without finding one, with a time-out of 1 s: the time-out alone can end it, also when
// what passes over the rows is a sub-query in a join's condition. A statement
// prepared once over a fourfold cross join of BIG, stopped by a time-out or a cancel while bound
// to values that leave every row in (days of sorting or fetching), answers as a fresh statement
// does when it is executed again bound to values that leave a few rows (nothing the stopped
// execution read or sorted is left over).
// A query refused with HYC00 is pending with --every-refusal-pending (an engine that runs no
// query yet), a failure otherwise. Prints what went wrong and exits 1 on a failure.
//
// usage: CancelTimeout [--every-refusal-pending] <driver library> <work folder> <seed file>
#include "SeededOdbcSupport.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Sorts 640000 rows: far longer than the waits below (about 4 s unstopped in the release build).
const char kCancelTimeoutLargeSort[] = "SELECT A.ID, A.K, B.T FROM BIG A, BIG B ORDER BY A.K, B.T, A.ID, B.ID";
const char kCancelTimeoutCount[] = "SELECT COUNT(*) FROM BIG";
// No row passes the filter (K is never negative): 2000^4 rows read, none given.
const char kCancelTimeoutEndless[] =
    "SELECT A.ID FROM BIG A, BIG B, BIG C, BIG D WHERE A.K + B.K + C.K + D.K < 0";
// The same count inside a join's condition (it reads both tables): its relations poll the flag too.
const char kCancelTimeoutInJoin[] =
    "SELECT A.ID FROM BIG A, BIG B WHERE A.ID = B.ID AND (CASE WHEN A.K = B.K THEN (SELECT COUNT(*) FROM BIG C, "
    "BIG D, BIG E, BIG F WHERE C.K + D.K + E.K + F.K < 0) ELSE 0 END) = 0";
const long long kCancelTimeoutRows = 2000;
// How long a stopped query may take to give up.
const double kCancelTimeoutPromptSeconds = 30.0;

struct CancelTimeoutState
{
    bool m_everyRefusalPending = false;
    bool m_failed = false;
    bool m_pending = false;
};

void CancelTimeoutFail(CancelTimeoutState& io_state, const std::string& in_what)
{
    std::cout << "FAILED " << in_what << "\n";
    io_state.m_failed = true;
}

// True when the outcome is a refusal with HYC00 that is pending (and says so).
bool CancelTimeoutPending(CancelTimeoutState& io_state, const Varav::Tests::SeededOdbc::Diagnostic& in_outcome,
                          const char* in_what)
{
    if (io_state.m_everyRefusalPending && (SQL_ERROR == in_outcome.m_rc) && ("HYC00" == in_outcome.m_state))
    {
        std::cout << "PENDING (HYC00) " << in_what << "\n";
        io_state.m_pending = true;
        return true;
    }
    return false;
}

// Runs the query until it stops: SQLExecDirect, then SQLFetch to the end; the outcome of the
// call that ended it.
Varav::Tests::SeededOdbc::Diagnostic CancelTimeoutRun(SQLHSTMT in_statement, const char* in_sql)
{
    SQLRETURN rc = SQLExecDirect(in_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_sql)), SQL_NTS);
    while (SQL_SUCCEEDED(rc))
    {
        rc = SQLFetch(in_statement);
    }
    Varav::Tests::SeededOdbc::Diagnostic outcome =
        Varav::Tests::SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, in_statement);
    outcome.m_rc = rc;
    return outcome;
}

double CancelTimeoutSeconds(std::chrono::steady_clock::time_point in_start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - in_start).count();
}

// The query must fail with the SQLSTATE, within kCancelTimeoutPromptSeconds.
void CancelTimeoutExpectStopped(CancelTimeoutState& io_state, const Varav::Tests::SeededOdbc::Diagnostic& in_outcome,
                                double in_seconds, const char* in_state, const char* in_what)
{
    if (CancelTimeoutPending(io_state, in_outcome, in_what))
    {
        return;
    }
    if ((SQL_ERROR != in_outcome.m_rc) || (in_state != in_outcome.m_state))
    {
        CancelTimeoutFail(io_state, std::string(in_what) + ": expected " + in_state + ", got return code " +
                                        std::to_string(in_outcome.m_rc) + " " + in_outcome.m_state + " " +
                                        in_outcome.m_message);
    }
    else if (in_seconds > kCancelTimeoutPromptSeconds)
    {
        CancelTimeoutFail(io_state, std::string(in_what) + ": stopped only after " + std::to_string(in_seconds) + " s");
    }
    else
    {
        std::cout << in_what << ": " << in_state << " after " << in_seconds << " s\n";
    }
}

// The handle runs another statement after the stopped one: the row count of BIG.
void CancelTimeoutExpectUsable(CancelTimeoutState& io_state, SQLHSTMT in_statement, const char* in_what)
{
    SQLFreeStmt(in_statement, SQL_CLOSE);
    const SQLRETURN rc =
        SQLExecDirect(in_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(kCancelTimeoutCount)), SQL_NTS);
    Varav::Tests::SeededOdbc::Diagnostic outcome =
        Varav::Tests::SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, in_statement);
    outcome.m_rc = rc;
    const std::string what = std::string(in_what) + ", then " + kCancelTimeoutCount;
    if (CancelTimeoutPending(io_state, outcome, what.c_str()))
    {
        return;
    }
    SQLBIGINT count = -1;
    SQLLEN indicator = 0;
    if (!SQL_SUCCEEDED(rc) || !SQL_SUCCEEDED(SQLFetch(in_statement)) ||
        !SQL_SUCCEEDED(SQLGetData(in_statement, 1, SQL_C_SBIGINT, &count, 0, &indicator)))
    {
        CancelTimeoutFail(io_state, what + ": failed with " + outcome.m_state + " " + outcome.m_message);
    }
    else if (kCancelTimeoutRows != count)
    {
        CancelTimeoutFail(io_state, what + ": expected " + std::to_string(kCancelTimeoutRows) + ", got " +
                                        std::to_string(static_cast<long long>(count)));
    }
    else
    {
        std::cout << what << ": " << count << "\n";
    }
    SQLFreeStmt(in_statement, SQL_CLOSE);
}

// A statement prepared once: stopped (inside one call, where a cancel finds it) while bound to
// values that keep every row of the fourfold cross join, then bound to values that keep a few.
struct CancelTimeoutPrepared
{
    const char* m_what;
    const char* m_sql;
    SQLINTEGER m_stopped[5];
};
const SQLINTEGER kCancelTimeoutFew[5] = {2, 1997, 3, 2, 0};
const CancelTimeoutPrepared kCancelTimeoutPrepared[] = {
    // Stopped while the rows are sorted, as the statement opens.
    {"the prepared sort",
     "SELECT A.K, B.K, C.ID, D.ID FROM BIG A, BIG B, BIG C, BIG D WHERE A.ID <= ? AND B.ID > ? AND C.ID <= ? "
     "AND D.ID <= ? AND A.ID + B.ID + C.ID + D.ID > ? ORDER BY A.K, B.K, C.ID, D.ID",
     {2000, 0, 2000, 2000, 0}},
    // Stopped in the first fetch, which passes over the rows without finding one.
    {"the prepared filter",
     "SELECT A.K, B.K, C.ID, D.ID FROM BIG A, BIG B, BIG C, BIG D WHERE A.ID <= ? AND B.ID > ? AND C.ID <= ? "
     "AND D.ID <= ? AND A.ID + B.ID + C.ID + D.ID > ?",
     {2000, 0, 2000, 2000, 8000}},
};

// The statement's rows from its current execution, one text a row, sorted; the outcome of the
// call that failed when one did.
Varav::Tests::SeededOdbc::Diagnostic CancelTimeoutRows(SQLHSTMT in_statement, SQLRETURN in_executed,
                                                       std::vector<std::string>& out_rows)
{
    SQLRETURN rc = in_executed;
    while (SQL_SUCCEEDED(rc))
    {
        rc = SQLFetch(in_statement);
        std::string row;
        for (SQLUSMALLINT column = 1; SQL_SUCCEEDED(rc) && (column <= 4); ++column)
        {
            SQLBIGINT value = 0;
            SQLLEN indicator = 0;
            rc = SQLGetData(in_statement, column, SQL_C_SBIGINT, &value, 0, &indicator);
            row += ((1 == column) ? "" : " ") +
                   ((SQL_NULL_DATA == indicator) ? std::string("NULL") : std::to_string(static_cast<long long>(value)));
        }
        if (SQL_SUCCEEDED(rc))
        {
            out_rows.push_back(row);
        }
    }
    Varav::Tests::SeededOdbc::Diagnostic outcome =
        Varav::Tests::SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, in_statement);
    outcome.m_rc = rc;
    std::sort(out_rows.begin(), out_rows.end());
    return outcome;
}

// The prepared statement stopped by a time-out of 1 s (in_isCanceled false) or by SQLCancel from
// another thread, then executed again with other values: its rows must be those of a fresh
// statement with the values written in.
void CancelTimeoutExecuteAgain(CancelTimeoutState& io_state, SQLHDBC in_connection,
                               const CancelTimeoutPrepared& in_prepared, bool in_isCanceled)
{
    const char* const sql = in_prepared.m_sql;
    const std::string what = std::string(in_prepared.m_what) + (in_isCanceled ? " canceled" : " timed out") +
                             ", then executed again";
    SQLHSTMT statement = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, in_connection, &statement);
    SQLINTEGER values[5] = {0, 0, 0, 0, 0};
    SQLRETURN rc = SQLPrepare(statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), SQL_NTS);
    for (SQLUSMALLINT i = 0; SQL_SUCCEEDED(rc) && (i < 5); ++i)
    {
        rc = SQLBindParameter(statement, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER,
                              10, 0, &values[i], 0, nullptr);
    }
    if (!SQL_SUCCEEDED(rc))
    {
        const Varav::Tests::SeededOdbc::Diagnostic diagnostic =
            Varav::Tests::SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, statement);
        CancelTimeoutFail(io_state, what + ": preparing failed with " + diagnostic.m_state + " " + diagnostic.m_message);
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        return;
    }
    std::copy(std::begin(in_prepared.m_stopped), std::end(in_prepared.m_stopped), values);
    if (!in_isCanceled)
    {
        SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(1), 0);
    }
    // The first cancel after a while, so that the execution is likely to have read rows by then.
    std::unique_ptr<Varav::Tests::SeededOdbc::RepeatedCancel> canceler;
    if (in_isCanceled)
    {
        canceler.reset(new Varav::Tests::SeededOdbc::RepeatedCancel(statement, std::chrono::milliseconds(200)));
    }
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::vector<std::string> stoppedRows;
    Varav::Tests::SeededOdbc::Diagnostic stopped = CancelTimeoutRows(statement, SQLExecute(statement), stoppedRows);
    const double seconds = CancelTimeoutSeconds(start);
    if (canceler)
    {
        canceler->Stop();
        if ((SQL_ERROR == stopped.m_rc) && stopped.m_state.empty())
        {
            stopped.m_state = "HY008";
        }
    }
    CancelTimeoutExpectStopped(io_state, stopped, seconds, in_isCanceled ? "HY008" : "HYT00", what.c_str());
    SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(0), 0);
    SQLFreeStmt(statement, SQL_CLOSE);

    // The same binding, other values, as an application that changes them between executions.
    std::copy(std::begin(kCancelTimeoutFew), std::end(kCancelTimeoutFew), values);
    std::vector<std::string> rows;
    const Varav::Tests::SeededOdbc::Diagnostic again = CancelTimeoutRows(statement, SQLExecute(statement), rows);
    SQLFreeHandle(SQL_HANDLE_STMT, statement);

    std::string literal = sql;
    for (SQLINTEGER value : kCancelTimeoutFew)
    {
        literal.replace(literal.find('?'), 1, std::to_string(value));
    }
    SQLHSTMT fresh = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, in_connection, &fresh);
    std::vector<std::string> expected;
    const Varav::Tests::SeededOdbc::Diagnostic direct = CancelTimeoutRows(
        fresh, SQLExecDirect(fresh, reinterpret_cast<SQLCHAR*>(const_cast<char*>(literal.c_str())), SQL_NTS),
        expected);
    SQLFreeHandle(SQL_HANDLE_STMT, fresh);
    if ((SQL_NO_DATA != again.m_rc) || (SQL_NO_DATA != direct.m_rc))
    {
        CancelTimeoutFail(io_state, what + ": failed with " + again.m_state + " " + again.m_message + " / " +
                                        direct.m_state + " " + direct.m_message);
    }
    else if ((rows != expected) || expected.empty())
    {
        CancelTimeoutFail(io_state, what + ": " + std::to_string(rows.size()) + " rows, a fresh statement " +
                                        std::to_string(expected.size()) + (rows.empty() ? "" : "; first " + rows[0]));
    }
    else
    {
        std::cout << what << ": " << rows.size() << " rows, as a fresh statement\n";
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Each line goes out at once, so that what ran is shown even when the watchdog ends the run.
    std::cout.setf(std::ios::unitbuf);
    CancelTimeoutState state;
    int first = 1;
    if ((argc > 1) && (0 == std::strcmp(argv[1], "--every-refusal-pending")))
    {
        state.m_everyRefusalPending = true;
        ++first;
    }
    if (argc - first != 3)
    {
        std::cerr << "usage: CancelTimeout [--every-refusal-pending] <driver library> <work folder> <seed file>\n";
        return 2;
    }
    if (!Varav::Tests::SeededOdbc::Register(
            argv[first + 1], argv[first],
            "[VaravTest]\nDriver=VaravTestDriver\nDescription=test data store\nSERVER=local\n", 0))
    {
        std::cerr << "cannot write the settings in " << argv[first + 1] << "\n";
        return 2;
    }
    // A query that neither the cancel nor the time-out stops would run for a long while.
    alarm(150);

    Varav::Tests::SeededOdbc::Session session;
    const SQLRETURN connected = session.Connect(std::string("DSN=VaravTest;SEED=") + argv[first + 2]);
    if (!SQL_SUCCEEDED(connected))
    {
        const Varav::Tests::SeededOdbc::Diagnostic diagnostic =
            Varav::Tests::SeededOdbc::FirstDiagnostic(SQL_HANDLE_DBC, session.m_connection);
        std::cout << "FAILED connecting: " << diagnostic.m_state << " " << diagnostic.m_message << "\n";
        return 1;
    }

    // SQLCancel from a second thread while the first one runs the large sort.
    {
        SQLHSTMT statement = session.m_statement;
        std::atomic<bool> done(false);
        std::thread canceler([statement, &done]() {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            if (!done)
            {
                SQLCancel(statement);
            }
        });
        const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        const Varav::Tests::SeededOdbc::Diagnostic outcome = CancelTimeoutRun(statement, kCancelTimeoutLargeSort);
        const double seconds = CancelTimeoutSeconds(start);
        done = true;
        canceler.join();
        CancelTimeoutExpectStopped(state, outcome, seconds, "HY008", "the large sort canceled from another thread");
        CancelTimeoutExpectUsable(state, statement, "the canceled handle");
    }

    // SQL_ATTR_QUERY_TIMEOUT 1 on another handle, over the large sort and over the endless filter.
    const struct
    {
        const char* m_sql;
        const char* m_what;
    } kTimedOut[] = {{kCancelTimeoutLargeSort, "the large sort with a time-out of 1 s"},
                     {kCancelTimeoutEndless, "the endless filter with a time-out of 1 s"},
                     {kCancelTimeoutInJoin, "the endless count in a join condition with a time-out of 1 s"}};
    for (const auto& timedOut : kTimedOut)
    {
        SQLHSTMT statement = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, session.m_connection, &statement);
        const SQLRETURN set = SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(1), 0);
        if (SQL_SUCCESS != set)
        {
            const Varav::Tests::SeededOdbc::Diagnostic diagnostic =
                Varav::Tests::SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, statement);
            CancelTimeoutFail(state, "SQL_ATTR_QUERY_TIMEOUT 1: " + diagnostic.m_state + " " + diagnostic.m_message);
        }
        const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        const Varav::Tests::SeededOdbc::Diagnostic outcome = CancelTimeoutRun(statement, timedOut.m_sql);
        const double seconds = CancelTimeoutSeconds(start);
        CancelTimeoutExpectStopped(state, outcome, seconds, "HYT00", timedOut.m_what);
        CancelTimeoutExpectUsable(state, statement, "the timed-out handle");
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }

    // A prepared statement stopped part-way, then executed again with other values.
    for (const CancelTimeoutPrepared& prepared : kCancelTimeoutPrepared)
    {
        for (const bool isCanceled : {false, true})
        {
            CancelTimeoutExecuteAgain(state, session.m_connection, prepared, isCanceled);
        }
    }

    std::cout << "CancelTimeout: " << (state.m_failed ? "FAILED" : "passed")
              << (state.m_pending ? " (pending: the engine refuses the queries with HYC00)" : "") << "\n";
    return state.m_failed ? 1 : 0;
}
