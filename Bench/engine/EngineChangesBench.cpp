// DELETE and UPDATE statements whose condition or value is a correlated sub-query over their own
// table, beside the same condition as a SELECT, through the test data store's SQL engine (unixODBC
// and the test build of the driver) and through SQLite over the same rows in the same run. The
// table B (K INTEGER, W INTEGER, an index on K) of --rows rows comes from a seed and an SQLite
// database that scripts/bench.sh engine (ENGINE_PARTS=changes) writes.
//   project: each change runs on a connection of its own, so that it meets the table as the seed
//     made it (the store loads the seed per connection, untimed); the SELECTs run on one
//     connection. The store settings of --attributes ("engine.9=Y;") are added to each
//     connection string.
//   peer: SQLite in memory (the database copied in first); each change runs in a transaction
//     that is rolled back afterwards, untimed.
// Each statement runs --runs times (default 3); after each change a SELECT of the row count and
// the sum of W tells whether both sides changed the same rows. Prints one line per run:
// "side=S statement=NAME kind=change|select ms=X cpu_ms=Y changed=N checksum=C": the time on the
// clock and the processor time of the process, N the rows the change reports (1 for a SELECT).
// Usage: EngineChangesBench --work FOLDER --seed SEED --sqlite DATABASE --driver LIBRARY
//        [--attributes SETTINGS] [--runs N] [--sides "project peer"]
#include "SeededOdbcSupport.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace
{

struct ChangesBenchOptions
{
    std::string driver;
    std::string work;
    std::string seed;
    std::string sqlite;
    std::string attributes;
    std::string sides = "project peer";
    int runs = 3;
};

struct ChangesBenchStatement
{
    const char* m_name;
    const char* m_change;
    // The change's condition (or value) as a query over every row of B.
    const char* m_select;
};

const ChangesBenchStatement kChangesBenchStatements[] = {
    {"DELETE W = MIN", "DELETE FROM B WHERE W = (SELECT MIN(W) FROM B B2 WHERE B2.K = B.K)",
     "SELECT COUNT(*) FROM B WHERE W = (SELECT MIN(W) FROM B B2 WHERE B2.K = B.K)"},
    {"UPDATE WHERE W < MAX", "UPDATE B SET W = W + 1 WHERE W < (SELECT MAX(W) FROM B B2 WHERE B2.K = B.K)",
     "SELECT COUNT(*) FROM B WHERE W < (SELECT MAX(W) FROM B B2 WHERE B2.K = B.K)"},
    {"UPDATE SET W = MAX", "UPDATE B SET W = (SELECT MAX(W) FROM B B2 WHERE B2.K = B.K)",
     "SELECT COUNT(*) FROM B WHERE (SELECT MAX(W) FROM B B2 WHERE B2.K = B.K) IS NOT NULL"},
    {"DELETE K range, W > MIN",
     "DELETE FROM B WHERE K BETWEEN 10 AND 500 AND W > (SELECT MIN(W) FROM B B2 WHERE B2.K = B.K)",
     "SELECT COUNT(*) FROM B WHERE K BETWEEN 10 AND 500 AND W > (SELECT MIN(W) FROM B B2 WHERE B2.K = B.K)"},
};

constexpr const char* kChangesBenchCheck = "SELECT COUNT(*), SUM(W) FROM B";

// A moment, or the time between two: on the clock and in processor time of the process, which
// shows the work done better on a shared machine (both sides run in this process).
struct ChangesBenchTime
{
    double m_wallMs = 0;
    double m_cpuMs = 0;

    static ChangesBenchTime Now()
    {
        ChangesBenchTime now;
        now.m_wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        timespec cpu;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        now.m_cpuMs = static_cast<double>(cpu.tv_sec) * 1000.0 + static_cast<double>(cpu.tv_nsec) / 1e6;
        return now;
    }

    ChangesBenchTime operator-(const ChangesBenchTime& in_start) const
    {
        ChangesBenchTime elapsed;
        elapsed.m_wallMs = m_wallMs - in_start.m_wallMs;
        elapsed.m_cpuMs = m_cpuMs - in_start.m_cpuMs;
        return elapsed;
    }
};

void ChangesBenchPrint(const char* in_side, const char* in_statement, const char* in_kind,
                       const ChangesBenchTime& in_took, int64_t in_rows, const std::string& in_checksum)
{
    std::printf("side=%s statement=%s kind=%s ms=%.3f cpu_ms=%.3f changed=%lld checksum=%s\n", in_side,
                in_statement, in_kind, in_took.m_wallMs, in_took.m_cpuMs, static_cast<long long>(in_rows),
                in_checksum.c_str());
    std::fflush(stdout);
}

// The engine's side: a connection to the seeded store per change.
class ChangesBenchProject
{
public:
    explicit ChangesBenchProject(const ChangesBenchOptions& in_options) : m_options(in_options) {}

    ~ChangesBenchProject()
    {
        Disconnect();
        if (SQL_NULL_HENV != m_environment)
        {
            SQLFreeHandle(SQL_HANDLE_ENV, m_environment);
        }
    }

    bool Run()
    {
        if (!Varav::Tests::SeededOdbc::Register(m_options.work, m_options.driver,
                                                "[VaravBench]\nDriver=VaravTestDriver\nSERVER=local\n", 0) ||
            !Varav::Tests::SeededOdbc::WriteFile(m_options.work + "/varav.ini",
                                                 "[Driver]\nANSIENCODING=UTF-8\nLogLevel=0\nLogPath=" +
                                                     m_options.work + "\nMemoryManagerStrategy=3\n"))
        {
            return Fail("cannot write the driver's settings");
        }
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_environment);
        SQLSetEnvAttr(m_environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        if (!Connect())
        {
            return false;
        }
        for (const ChangesBenchStatement& statement : kChangesBenchStatements)
        {
            for (int run = 0; run < m_options.runs; ++run)
            {
                const ChangesBenchTime start = ChangesBenchTime::Now();
                std::string value;
                if (!Single(statement.m_select, value))
                {
                    return false;
                }
                ChangesBenchPrint("project", statement.m_name, "select", ChangesBenchTime::Now() - start, 1,
                                  value);
            }
        }
        for (const ChangesBenchStatement& statement : kChangesBenchStatements)
        {
            for (int run = 0; run < m_options.runs; ++run)
            {
                // A fresh copy of the seeded table.
                Disconnect();
                if (!Connect())
                {
                    return false;
                }
                const ChangesBenchTime start = ChangesBenchTime::Now();
                if (!SQL_SUCCEEDED(SQLExecDirect(
                        m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(statement.m_change)),
                        SQL_NTS)))
                {
                    return Fail(statement.m_change);
                }
                const ChangesBenchTime took = ChangesBenchTime::Now() - start;
                SQLLEN changed = 0;
                SQLRowCount(m_statement, &changed);
                SQLFreeStmt(m_statement, SQL_CLOSE);
                std::string check;
                if (!Single(kChangesBenchCheck, check))
                {
                    return false;
                }
                ChangesBenchPrint("project", statement.m_name, "change", took, changed, check);
            }
        }
        return true;
    }

private:
    bool Connect()
    {
        SQLAllocHandle(SQL_HANDLE_DBC, m_environment, &m_connection);
        const std::string text =
            m_options.attributes + "DSN=VaravBench;UID=tester;PWD=secret;SEED=" + m_options.seed;
        if (!SQL_SUCCEEDED(SQLDriverConnect(m_connection, nullptr,
                                            reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())),
                                            SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)) ||
            !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &m_statement)))
        {
            const Varav::Tests::SeededOdbc::Diagnostic diagnostic =
                Varav::Tests::SeededOdbc::FirstDiagnostic(SQL_HANDLE_DBC, m_connection);
            std::cerr << "EngineChangesBench: cannot connect: " << diagnostic.m_state << " "
                      << diagnostic.m_message << "\n";
            return false;
        }
        return true;
    }

    void Disconnect()
    {
        if (SQL_NULL_HSTMT != m_statement)
        {
            SQLFreeHandle(SQL_HANDLE_STMT, m_statement);
            m_statement = SQL_NULL_HSTMT;
        }
        if (SQL_NULL_HDBC != m_connection)
        {
            SQLDisconnect(m_connection);
            SQLFreeHandle(SQL_HANDLE_DBC, m_connection);
            m_connection = SQL_NULL_HDBC;
        }
    }

    // The values of the one row of a query, joined by "/".
    bool Single(const char* in_sql, std::string& out_values)
    {
        if (!SQL_SUCCEEDED(
                SQLExecDirect(m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_sql)), SQL_NTS)))
        {
            return Fail(in_sql);
        }
        SQLSMALLINT columns = 0;
        SQLNumResultCols(m_statement, &columns);
        out_values.clear();
        if (SQL_SUCCEEDED(SQLFetch(m_statement)))
        {
            for (SQLSMALLINT column = 1; column <= columns; ++column)
            {
                char text[64] = {};
                SQLLEN indicator = 0;
                SQLGetData(m_statement, static_cast<SQLUSMALLINT>(column), SQL_C_CHAR, text, sizeof(text),
                           &indicator);
                out_values +=
                    (column > 1 ? "/" : "") + (SQL_NULL_DATA == indicator ? std::string("NULL") : text);
            }
        }
        SQLFreeStmt(m_statement, SQL_CLOSE);
        return true;
    }

    bool Fail(const std::string& in_what)
    {
        const Varav::Tests::SeededOdbc::Diagnostic diagnostic =
            Varav::Tests::SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, m_statement);
        std::cerr << "EngineChangesBench: " << in_what << ": " << diagnostic.m_state << " "
                  << diagnostic.m_message << "\n";
        return false;
    }

    const ChangesBenchOptions& m_options;
    SQLHENV m_environment = SQL_NULL_HENV;
    SQLHDBC m_connection = SQL_NULL_HDBC;
    SQLHSTMT m_statement = SQL_NULL_HSTMT;
};

// SQLite's side: the database copied into memory; each change rolled back.
class ChangesBenchPeer
{
public:
    explicit ChangesBenchPeer(const ChangesBenchOptions& in_options) : m_options(in_options) {}

    ~ChangesBenchPeer() { sqlite3_close(m_database); }

    bool Run()
    {
        sqlite3* source = nullptr;
        if ((SQLITE_OK !=
             sqlite3_open_v2(m_options.sqlite.c_str(), &source, SQLITE_OPEN_READONLY, nullptr)) ||
            (SQLITE_OK != sqlite3_open(":memory:", &m_database)))
        {
            sqlite3_close(source);
            return Fail("cannot open " + m_options.sqlite);
        }
        sqlite3_backup* copy = sqlite3_backup_init(m_database, "main", source, "main");
        const bool copied = (nullptr != copy) && (SQLITE_DONE == sqlite3_backup_step(copy, -1));
        sqlite3_backup_finish(copy);
        sqlite3_close(source);
        if (!copied)
        {
            return Fail("cannot copy " + m_options.sqlite);
        }
        for (const ChangesBenchStatement& statement : kChangesBenchStatements)
        {
            for (int run = 0; run < m_options.runs; ++run)
            {
                const ChangesBenchTime start = ChangesBenchTime::Now();
                std::string value;
                if (!Single(statement.m_select, value))
                {
                    return false;
                }
                ChangesBenchPrint("peer", statement.m_name, "select", ChangesBenchTime::Now() - start, 1,
                                  value);
            }
        }
        for (const ChangesBenchStatement& statement : kChangesBenchStatements)
        {
            for (int run = 0; run < m_options.runs; ++run)
            {
                if (!Execute("BEGIN"))
                {
                    return false;
                }
                const ChangesBenchTime start = ChangesBenchTime::Now();
                if (!Execute(statement.m_change))
                {
                    return false;
                }
                const ChangesBenchTime took = ChangesBenchTime::Now() - start;
                const int64_t changed = sqlite3_changes(m_database);
                std::string check;
                if (!Single(kChangesBenchCheck, check) || !Execute("ROLLBACK"))
                {
                    return false;
                }
                ChangesBenchPrint("peer", statement.m_name, "change", took, changed, check);
            }
        }
        return true;
    }

private:
    bool Execute(const char* in_sql)
    {
        char* error = nullptr;
        if (SQLITE_OK != sqlite3_exec(m_database, in_sql, nullptr, nullptr, &error))
        {
            const std::string text = (nullptr != error) ? error : "";
            sqlite3_free(error);
            return Fail(std::string(in_sql) + ": " + text);
        }
        return true;
    }

    bool Single(const char* in_sql, std::string& out_values)
    {
        sqlite3_stmt* statement = nullptr;
        if (SQLITE_OK != sqlite3_prepare_v2(m_database, in_sql, -1, &statement, nullptr))
        {
            sqlite3_finalize(statement);
            return Fail(std::string(in_sql) + ": " + sqlite3_errmsg(m_database));
        }
        out_values.clear();
        if (SQLITE_ROW == sqlite3_step(statement))
        {
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
            {
                const unsigned char* text = sqlite3_column_text(statement, column);
                out_values += (column > 0 ? "/" : "") +
                              (nullptr == text ? std::string("NULL")
                                               : std::string(reinterpret_cast<const char*>(text)));
            }
        }
        sqlite3_finalize(statement);
        return true;
    }

    bool Fail(const std::string& in_what)
    {
        std::cerr << "EngineChangesBench: SQLite: " << in_what << "\n";
        return false;
    }

    const ChangesBenchOptions& m_options;
    sqlite3* m_database = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    ChangesBenchOptions options;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if ("--driver" == name)
        {
            options.driver = value;
        }
        else if ("--work" == name)
        {
            options.work = value;
        }
        else if ("--seed" == name)
        {
            options.seed = value;
        }
        else if ("--sqlite" == name)
        {
            options.sqlite = value;
        }
        else if ("--attributes" == name)
        {
            options.attributes = value;
        }
        else if ("--runs" == name)
        {
            options.runs = std::atoi(value.c_str());
        }
        else if ("--sides" == name)
        {
            options.sides = value;
        }
    }
    const bool project = std::string::npos != options.sides.find("project");
    const bool peer = std::string::npos != options.sides.find("peer");
    if ((project && (options.driver.empty() || options.work.empty() || options.seed.empty())) ||
        (peer && options.sqlite.empty()) || (!project && !peer) || (options.runs < 1))
    {
        std::cerr << "usage: EngineChangesBench --work FOLDER --seed SEED --sqlite DATABASE --driver LIBRARY "
                     "[--attributes SETTINGS] [--runs N] [--sides \"project peer\"]\n";
        return 2;
    }
    if (project && !ChangesBenchProject(options).Run())
    {
        return 1;
    }
    if (peer && !ChangesBenchPeer(options).Run())
    {
        return 1;
    }
    return 0;
}
