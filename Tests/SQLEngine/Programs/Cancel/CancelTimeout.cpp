// Stops long queries of the test store's SQL engine through unixODBC: a large ORDER BY (the cross
// join of the seed's table BIG with itself) canceled with SQLCancel from a second thread must
// fail with HY008, and the same query on another handle with SQL_ATTR_QUERY_TIMEOUT 1 must fail
// with HYT00; both soon, and each handle then runs another statement (the row count of BIG). So
// must a query whose first fetch would pass over the rows of a fourfold cross join of BIG for
// days without finding one, with a time-out of 1 s: the time-out alone can end it.
// A query refused with HYC00 is pending with --every-refusal-pending (an engine that runs no
// query yet), a failure otherwise. Prints what went wrong and exits 1 on a failure.
//
// usage: CancelTimeout [--every-refusal-pending] <driver library> <work folder> <seed file>
#include "SeededOdbcSupport.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

namespace
{

// Sorts 640000 rows: far longer than the waits below (about 4 s unstopped in the release build).
const char kCancelTimeoutLargeSort[] = "SELECT A.ID, A.K, B.T FROM BIG A, BIG B ORDER BY A.K, B.T, A.ID, B.ID";
const char kCancelTimeoutCount[] = "SELECT COUNT(*) FROM BIG";
// No row passes the filter (K is never negative): 2000^4 rows read, none given.
const char kCancelTimeoutEndless[] =
    "SELECT A.ID FROM BIG A, BIG B, BIG C, BIG D WHERE A.K + B.K + C.K + D.K < 0";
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
                     {kCancelTimeoutEndless, "the endless filter with a time-out of 1 s"}};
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

    std::cout << "CancelTimeout: " << (state.m_failed ? "FAILED" : "passed")
              << (state.m_pending ? " (pending: the engine refuses the queries with HYC00)" : "") << "\n";
    return state.m_failed ? 1 : 0;
}
