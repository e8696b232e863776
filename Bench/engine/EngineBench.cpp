// Preparing and describing SQL text with the SQL engine of the seeded test store, through
// unixODBC and the test build of the driver, beside SQLite preparing the same texts over the same
// tables in the same run. One item is one statement: the project's SQLPrepare, SQLNumResultCols
// and SQLDescribeCol of every column; the peer's sqlite3_prepare_v2, sqlite3_column_count, the
// name and declared type of every column and sqlite3_finalize. Only the statements that both
// prepare are timed; the program says on stderr how many that are and names the others.
// Usage: EngineBench [benchmark flags] --driver LIBRARY --work FOLDER --seed SEED
//        --statements FILE --sqlite-setup FILE
//   --statements: the statements, each ended by a NUL byte; --sqlite-setup: the SQL script that
//   makes the seed's schemas and tables in an empty SQLite database (engine_inputs.py writes both).
#include "SeededOdbcSupport.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Paths and seed from the command line. Each has to be non-empty before main goes on.
struct EngineOptions
{
    std::string driver;
    std::string work;
    std::string seed;
    std::string statements;
    std::string sqliteSetup;
};

// Returns the whole file, or ends the program with status 2 when it cannot be opened. Binary mode
// keeps the bytes as they are, which matters for the NUL separators in the statements file.
std::string EngineReadFile(const std::string& in_path)
{
    std::ifstream input(in_path, std::ios::binary);
    if (!input)
    {
        std::cerr << "EngineBench: cannot read " << in_path << "\n";
        std::exit(2);
    }
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

// The project's side: one connection to the seeded store and one statement handle.
class EngineProject
{
public:
    // Writes the driver settings first, so that the data source name can be found when connecting.
    // A failure to write them ends the program; a failed connection or statement allocation
    // returns false and leaves the message to main.
    bool Connect(const EngineOptions& in_options)
    {
        if (!Varav::Tests::SeededOdbc::Register(in_options.work, in_options.driver,
                                                "[VaravBench]\nDriver=VaravTestDriver\nSERVER=local\n", 0))
        {
            std::cerr << "EngineBench: cannot write the settings in " << in_options.work << "\n";
            std::exit(2);
        }
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_environment);
        // ODBC requires the version to be set on the environment before a connection handle can be
        // allocated from it.
        SQLSetEnvAttr(m_environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_environment, &m_connection);
        // The DSN must match the section name in the settings registered above.
        const std::string text = "DSN=VaravBench;UID=tester;PWD=secret;SEED=" + in_options.seed;
        if (!SQL_SUCCEEDED(SQLDriverConnect(m_connection, nullptr,
                                            reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())),
                                            SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)))
        {
            return false;
        }
        // This one statement handle serves each later prepare, so a new prepare replaces the
        // statement before it.
        return SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &m_statement));
    }

    // Prepares and describes one statement; false when the prepare failed.
    bool PrepareAndDescribe(const std::string& in_sql, uint64_t& io_checksum)
    {
        // SQL_NTS makes the text end at its first NUL. Statements contain none, since main splits
        // the file at NUL bytes. The cast is needed because the ODBC signature takes a non-const
        // pointer.
        if (!SQL_SUCCEEDED(SQLPrepare(
                m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_sql.c_str())), SQL_NTS)))
        {
            return false;
        }
        SQLSMALLINT columns = 0;
        SQLNumResultCols(m_statement, &columns);
        // ODBC numbers result columns from 1. A statement without a result set reports 0 columns
        // and skips the loop.
        for (SQLUSMALLINT column = 1; column <= static_cast<SQLUSMALLINT>(columns); ++column)
        {
            SQLCHAR name[256];
            SQLSMALLINT nameLength = 0;
            SQLSMALLINT type = 0;
            SQLULEN size = 0;
            SQLSMALLINT digits = 0;
            SQLSMALLINT nullable = 0;
            SQLDescribeCol(m_statement, column, name, static_cast<SQLSMALLINT>(sizeof(name)), &nameLength,
                           &type, &size, &digits, &nullable);
            // The sum only gives the described values a use; it is not compared with the peer's. A
            // name of 2 characters, type SQL_INTEGER (4) and size 10 add 16. Negative type codes
            // wrap modulo 2^64, which is harmless in a checksum.
            io_checksum += static_cast<uint64_t>(nameLength) + static_cast<uint64_t>(type) + size;
        }
        return true;
    }

    // Gives the SQLSTATE, a space and the message. Call it right after the failure, because the
    // next ODBC call on the statement handle discards its diagnostics.
    std::string LastError()
    {
        const Varav::Tests::SeededOdbc::Diagnostic diagnostic =
            Varav::Tests::SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, m_statement);
        return diagnostic.m_state + " " + diagnostic.m_message;
    }

private:
    SQLHENV m_environment = SQL_NULL_HENV;
    SQLHDBC m_connection = SQL_NULL_HDBC;
    SQLHSTMT m_statement = SQL_NULL_HSTMT;
};

// The peer's side: an in-memory SQLite database with the seed's schemas and tables.
class EnginePeer
{
public:
    // sqlite3_close refuses to close while prepared statements remain, so PrepareAndDescribe has
    // to finalize each one it makes.
    ~EnginePeer()
    {
        if (nullptr != m_database)
        {
            sqlite3_close(m_database);
        }
    }

    bool Open(const std::string& in_setup)
    {
        if (SQLITE_OK != sqlite3_open(":memory:", &m_database))
        {
            return false;
        }
        // SQLite allocates this message, so it must be released with sqlite3_free. It may stay
        // null, hence the test before printing.
        char* error = nullptr;
        if (SQLITE_OK != sqlite3_exec(m_database, in_setup.c_str(), nullptr, nullptr, &error))
        {
            std::cerr << "EngineBench: the SQLite setup failed: " << (error ? error : "") << "\n";
            sqlite3_free(error);
            return false;
        }
        return true;
    }

    bool PrepareAndDescribe(const std::string& in_sql, uint64_t& io_checksum)
    {
        sqlite3_stmt* statement = nullptr;
        // Text holding only blanks or comments gives SQLITE_OK with a null statement, so the null
        // test counts it as refused. With no tail pointer passed, only the first statement of the
        // text is compiled.
        if ((SQLITE_OK != sqlite3_prepare_v2(m_database, in_sql.c_str(), static_cast<int>(in_sql.size()),
                                             &statement, nullptr)) ||
            (nullptr == statement))
        {
            // Finalizing a null statement does nothing, so both ways of failing can share this
            // path.
            sqlite3_finalize(statement);
            return false;
        }
        const int columns = sqlite3_column_count(statement);
        for (int column = 0; column < columns; ++column)
        {
            // Both strings belong to the statement and must be read before it is finalized. The
            // declared type is null for a column that is an expression, which then adds 0.
            const char* name = sqlite3_column_name(statement, column);
            const char* type = sqlite3_column_decltype(statement, column);
            io_checksum +=
                static_cast<uint64_t>(name ? name[0] : 0) + static_cast<uint64_t>(type ? type[0] : 0);
        }
        sqlite3_finalize(statement);
        return true;
    }

    // Describes the most recent failed call on this database, so read it before making another
    // one.
    const char* LastError() const { return sqlite3_errmsg(m_database); }

private:
    sqlite3* m_database = nullptr;
};

// Set by main before the benchmarks run. The pointers refer to main's local objects, and the
// registered functions reach their data through these globals.
EngineProject* g_project = nullptr;
EnginePeer* g_peer = nullptr;
std::vector<std::string> g_statements;

// One iteration goes through the whole list of statements on the chosen side, so both sides do the
// same work in the same order.
void EnginePrepareAndDescribe(benchmark::State& io_state, bool in_peer)
{
    if (g_statements.empty())
    {
        io_state.SkipWithError("no statement prepares on both sides");
        return;
    }
    uint64_t checksum = 0;
    for (auto _ : io_state)
    {
        for (const std::string& sql : g_statements)
        {
            const bool prepared = in_peer ? g_peer->PrepareAndDescribe(sql, checksum)
                                          : g_project->PrepareAndDescribe(sql, checksum);
            // The list holds only statements that prepared once on both sides, so a failure here
            // means something changed. The run is then marked as skipped rather than timed on
            // partial work.
            if (!prepared)
            {
                io_state.SkipWithError("a statement stopped preparing");
                return;
            }
        }
    }
    benchmark::DoNotOptimize(checksum);
    // Counts statements, not passes: 10 iterations over 50 statements report 500 items.
    io_state.SetItemsProcessed(static_cast<int64_t>(io_state.iterations()) *
                               static_cast<int64_t>(g_statements.size()));
}

// Reads flag and value pairs; a repeated flag keeps its last value. A known flag left without a
// value at the end is not read, so its option stays empty and the final test fails unless it was
// given earlier. An unknown flag in a pair fails at once.
bool EngineParseOptions(int in_argc, char** in_argv, EngineOptions& out_options)
{
    for (int i = 1; i + 1 < in_argc; i += 2)
    {
        const std::string flag = in_argv[i];
        const std::string value = in_argv[i + 1];
        if ("--driver" == flag)
        {
            out_options.driver = value;
        }
        else if ("--work" == flag)
        {
            out_options.work = value;
        }
        else if ("--seed" == flag)
        {
            out_options.seed = value;
        }
        else if ("--statements" == flag)
        {
            out_options.statements = value;
        }
        else if ("--sqlite-setup" == flag)
        {
            out_options.sqliteSetup = value;
        }
        else
        {
            return false;
        }
    }
    return !out_options.driver.empty() && !out_options.work.empty() && !out_options.seed.empty() &&
           !out_options.statements.empty() && !out_options.sqliteSetup.empty();
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the program's own parsing: it removes the benchmark flags from argc and
    // argv, leaving just the pairs that EngineParseOptions accepts.
    benchmark::Initialize(&argc, argv);
    EngineOptions options;
    if (!EngineParseOptions(argc, argv, options))
    {
        std::cerr << "usage: EngineBench [benchmark flags] --driver LIBRARY --work FOLDER --seed SEED "
                     "--statements FILE --sqlite-setup FILE\n";
        return 2;
    }
    EngineProject project;
    if (!project.Connect(options))
    {
        std::cerr << "EngineBench: cannot connect to the seeded store through " << options.driver << "\n";
        return 2;
    }
    EnginePeer peer;
    if (!peer.Open(EngineReadFile(options.sqliteSetup)))
    {
        return 2;
    }
    g_project = &project;
    g_peer = &peer;
    // Only what both prepare is timed.
    const std::string all = EngineReadFile(options.statements);
    size_t offered = 0;
    // Splits at NUL bytes. For "A", NUL, "B", NUL the size is 4: start 0 finds end 1, start 2
    // finds end 3, and start 4 stops. A last piece without a NUL runs to the end of the data.
    for (size_t start = 0; start < all.size();)
    {
        size_t end = all.find('\0', start);
        if (std::string::npos == end)
        {
            end = all.size();
        }
        const std::string sql = all.substr(start, end - start);
        start = end + 1;
        // Adjacent NULs give an empty piece, which is neither tried nor counted as offered.
        if (sql.empty())
        {
            continue;
        }
        ++offered;
        uint64_t checksum = 0;
        // The project is tried first, so a statement that both refuse is reported once, under the
        // engine.
        if (!project.PrepareAndDescribe(sql, checksum))
        {
            std::cerr << "EngineBench: not timed, the engine refuses it (" << project.LastError()
                      << "): " << sql << "\n";
        }
        else if (!peer.PrepareAndDescribe(sql, checksum))
        {
            std::cerr << "EngineBench: not timed, SQLite refuses it (" << peer.LastError() << "): " << sql
                      << "\n";
        }
        else
        {
            g_statements.push_back(sql);
        }
    }
    std::cerr << "EngineBench: " << g_statements.size() << " of " << offered << " statements timed\n";
    // Registered at run time, after the list is filled. The names differ only in the suffix, which
    // marks the side.
    benchmark::RegisterBenchmark("prepare and describe a corpus SELECT/project",
                                 [](benchmark::State& io_state)
                                 { EnginePrepareAndDescribe(io_state, false); });
    benchmark::RegisterBenchmark("prepare and describe a corpus SELECT/peer", [](benchmark::State& io_state)
                                 { EnginePrepareAndDescribe(io_state, true); });
    // Runs while project and peer are still in scope, as the global pointers need.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
