// Running SELECTs over a large generated table with the SQL engine of the seeded test store,
// through unixODBC and the test build of the driver, beside SQLite running the same statements
// over the same rows in the same run: sorts on an integer and a text key, and groups of about 10^3
// and 10^6 values with COUNT, SUM, AVG, MIN and MAX; a scan whose filter keeps a tenth of the
// rows, 100 and 10^5 groups by an integer expression with COUNT, SUM and AVG, and COUNT(DISTINCT)
// of 10^6 and 10^3 values. Every row is fetched: the engine's with
// column-wise binding and row arrays of 1,000 rows (every column as text), SQLite's with
// sqlite3_step and sqlite3_column_text. One item is one row of the table. Each benchmark also
// reports the process's peak resident memory during its run (VmHWM of /proc/self/status, reset
// through /proc/self/clear_refs before it) beside the resident memory before it (the store's
// tables are resident throughout), and the bytes the process wrote meanwhile (wchar of
// /proc/self/io: the swap files, as nothing else is written).
// The memory manager reads its settings once a process: --mode memory runs the engine with
// "MemoryManagerStrategy" 3, --mode spilled with strategy 2 and a 64 MiB
// "MemoryManagerMemoryLimit" (swap files in the work folder).
// With --suite index it runs index access instead, in memory: an equality and a range filter on
// ROWS_BIG.ID and a join of JOINS with ROWS_BIG on it (--join-rows rows of JOINS), each with the
// store's indexes in use (data-engine properties 9 and 1 "Y") and unused ("N"), beside SQLite
// with its indexes and without them (NOT INDEXED). One item is one row of ROWS_BIG for the
// filters and one row of JOINS for the join. A statement the engine cannot run yet is reported
// as failing and the run goes on. The suite also runs a prepared point lookup by ROWS_BIG.ID (one
// statement prepared once, executed per key with the key bound, its row fetched), with the
// indexes in use, with and without a query time-out (SQL_ATTR_QUERY_TIMEOUT), beside SQLite's
// prepared statement reset and bound per key; one item is one execution.
// With --suite functions it runs ODBC scalar functions over every row of ROWS_BIG instead (UCASE,
// SUBSTRING, CONCAT and ROUND against SQLite's upper, substr, || and round), each beside a
// statement reading the bare values they work on.
// With --suite joins it runs the statements of a file (--queries FILE: one a line, a name, a tab
// and the statement, the same text for both sides unless a second tab gives SQLite's form, or "-"
// to leave SQLite out) in memory, each a few times, on a connection with the store settings of
// --attributes ("engine.9=Y;"), whose time the caller sets beside SQLite's. The checksum of each
// result (a sum over its rows, so that their order does not matter) and its row count are
// reported, so that the caller can see both sides agree, with the peak resident memory of each
// run over the resident memory before it.
// Usage: EngineQueryBench [benchmark flags] --driver LIBRARY --work FOLDER --seed SEED
//        --sqlite DATABASE --rows N --mode memory|spilled [--suite query|index|functions|joins]
//        [--join-rows M] [--queries FILE] [--attributes SETTINGS]
//   The seed and the database come from Tests/SQLEngine/Programs/LargeSeed/generate_seed.py
//   --text-key, with --index --join-rows M for the index suite (scripts/bench.sh engine makes
//   them).
#include "SeededOdbcSupport.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace
{

struct EngineQueryOptions
{
    std::string driver;
    std::string work;
    std::string seed;
    std::string sqlite;
    std::string mode;
    std::string suite = "query";
    int64_t rows = 0;
    int64_t joinRows = 0;
    std::string queries;
    // Store settings added to the connection string of the joins suite ("engine.9=Y;").
    std::string attributes;
};

struct EngineQuery
{
    const char* m_name;
    const char* m_sql;
    // SQLite's form of the statement when it differs (its own function names); null: the same.
    const char* m_peerSql;
};

const EngineQuery kEngineQueries[] = {
    {"ORDER BY integer key", "SELECT ID, G3, G6, N, TK FROM ROWS_BIG ORDER BY ID", nullptr},
    {"ORDER BY text key", "SELECT TK, ID FROM ROWS_BIG ORDER BY TK", nullptr},
    {"GROUP BY 10^3 groups", "SELECT G3, COUNT(*), SUM(N), AVG(N), MIN(N), MAX(N) FROM ROWS_BIG GROUP BY G3", nullptr},
    {"GROUP BY 10^6 groups", "SELECT G6, COUNT(*), SUM(N), AVG(N), MIN(N), MAX(N) FROM ROWS_BIG GROUP BY G6", nullptr},
    // A bound on an ordered result: the first ten rows of the order against the whole order.
    {"ORDER BY double", "SELECT ID, G6 FROM ROWS_BIG ORDER BY CAST(G6 AS DOUBLE)", nullptr},
    {"ORDER BY double TOP 10", "SELECT TOP 10 ID, G6 FROM ROWS_BIG ORDER BY CAST(G6 AS DOUBLE)",
     "SELECT ID, G6 FROM ROWS_BIG ORDER BY CAST(G6 AS DOUBLE) LIMIT 10"},
    // Uncorrelated sub-queries over a twentieth of the rows, without an index.
    {"IN sub-query", "SELECT COUNT(*), SUM(ID) FROM ROWS_BIG WHERE ID IN (SELECT ID FROM ROWS_BIG WHERE G3 < 50)",
     nullptr},
    {"NOT IN sub-query",
     "SELECT COUNT(*), SUM(ID) FROM ROWS_BIG WHERE ID NOT IN (SELECT ID FROM ROWS_BIG WHERE G3 >= 50)", nullptr},
    // The per-row path: a filter keeping a tenth of the rows, grouping into 100 and 10^5 groups
    // by an integer expression, and counting distinct values.
    {"scan 10 % filter", "SELECT ID, G3, N, TK FROM ROWS_BIG WHERE G3 < 100", nullptr},
    {"GROUP BY 100 groups",
     "SELECT {fn MOD(G3, 100)}, COUNT(*), SUM(N), AVG(N) FROM ROWS_BIG GROUP BY {fn MOD(G3, 100)}",
     "SELECT G3 % 100, COUNT(*), SUM(N), AVG(N) FROM ROWS_BIG GROUP BY G3 % 100"},
    {"GROUP BY 10^5 groups",
     "SELECT {fn MOD(G6, 100000)}, COUNT(*), SUM(N), AVG(N) FROM ROWS_BIG GROUP BY {fn MOD(G6, 100000)}",
     "SELECT G6 % 100000, COUNT(*), SUM(N), AVG(N) FROM ROWS_BIG GROUP BY G6 % 100000"},
    {"COUNT(DISTINCT)", "SELECT COUNT(DISTINCT G6), COUNT(DISTINCT G3) FROM ROWS_BIG", nullptr},
    // Correlated sub-queries tied to the outer row by an equality on a column without an index.
    // SQLite runs such a sub-query again for each outer row (at 10^4 rows it takes seconds, and
    // its time grows with the square of the rows), so its side asks the same question without the
    // correlation, which it answers through an index it builds itself.
    {"correlated EXISTS",
     "SELECT COUNT(*), SUM(ID) FROM ROWS_BIG T WHERE EXISTS (SELECT * FROM ROWS_BIG I WHERE I.ID = T.ID AND I.G3 < 50)",
     "SELECT COUNT(*), SUM(ID) FROM ROWS_BIG T WHERE ID IN (SELECT I.ID FROM ROWS_BIG I WHERE I.G3 < 50)"},
    {"correlated IN",
     "SELECT COUNT(*), SUM(ID) FROM ROWS_BIG T WHERE ID IN (SELECT I.ID FROM ROWS_BIG I WHERE I.G6 = T.G6 AND I.G3 < 50)",
     "SELECT COUNT(*), SUM(ID) FROM ROWS_BIG T WHERE (ID, G6) IN (SELECT I.ID, I.G6 FROM ROWS_BIG I WHERE I.G3 < 50)"},
};

// The functions suite: ODBC scalar functions over every row against SQLite's own functions, each
// beside the bare columns they read, so that the cost of the function itself shows.
const EngineQuery kEngineFunctionQueries[] = {
    {"text column", "SELECT TK FROM ROWS_BIG", nullptr},
    {"UCASE", "SELECT {fn UCASE(TK)} FROM ROWS_BIG", "SELECT upper(TK) FROM ROWS_BIG"},
    {"SUBSTRING", "SELECT {fn SUBSTRING(TK, 2, 5)} FROM ROWS_BIG", "SELECT substr(TK, 2, 5) FROM ROWS_BIG"},
    {"CONCAT", "SELECT {fn CONCAT(TK, TK)} FROM ROWS_BIG", "SELECT TK || TK FROM ROWS_BIG"},
    {"double column", "SELECT CAST(N AS DOUBLE) / 7 FROM ROWS_BIG", "SELECT CAST(N AS REAL) / 7 FROM ROWS_BIG"},
    {"ROUND", "SELECT {fn ROUND(CAST(N AS DOUBLE) / 7, 2)} FROM ROWS_BIG",
     "SELECT round(CAST(N AS REAL) / 7, 2) FROM ROWS_BIG"},
};

constexpr SQLULEN kEngineRowArray = 1000;
constexpr SQLLEN kEngineCellBytes = 48;
constexpr SQLSMALLINT kEngineMaxColumns = 6;

// A number of /proc/self/status ("VmHWM:" in kB) or /proc/self/io ("wchar:" in bytes).
uint64_t EngineProcNumber(const char* in_file, const char* in_key)
{
    std::ifstream input(in_file);
    std::string line;
    const size_t keyLength = std::strlen(in_key);
    while (std::getline(input, line))
    {
        if (0 == line.compare(0, keyLength, in_key))
        {
            return std::strtoull(line.c_str() + keyLength, nullptr, 10);
        }
    }
    return 0;
}

// Makes the current resident size the new peak.
void EngineResetPeak()
{
    const int fd = open("/proc/self/clear_refs", O_WRONLY);
    if (fd >= 0)
    {
        const ssize_t written = write(fd, "5", 1);
        (void)written;
        close(fd);
    }
}

// Sums a cell's text. A decimal number counts without the zeros that end its fraction (and
// without a point left alone), so that SQLite's 13.0 and the engine's 13 agree.
uint64_t EngineChecksum(const char* in_text, uint64_t in_sum)
{
    size_t length = std::strlen(in_text);
    const char* point = std::strchr(in_text, '.');
    bool isNumber = (nullptr != point) && (0 < length);
    for (const char* c = in_text; isNumber && ('\0' != *c); ++c)
    {
        isNumber = (0 != std::isdigit(static_cast<unsigned char>(*c))) || ('.' == *c) || ('-' == *c);
    }
    if (isNumber)
    {
        while ((in_text + length - 1 > point) && ('0' == in_text[length - 1]))
        {
            --length;
        }
        if (in_text + length - 1 == point)
        {
            --length;
        }
    }
    for (size_t i = 0; i < length; ++i)
    {
        in_sum = in_sum * 31 + static_cast<unsigned char>(in_text[i]);
    }
    return in_sum;
}

// The engine's side: one connection to the seeded store and one statement with bound arrays.
class EngineQueryProject
{
public:
    // in_attributes are added to the connection string (store settings such as "engine.9=Y;").
    bool Connect(const EngineQueryOptions& in_options, const std::string& in_attributes = std::string())
    {
        if (!Varav::Tests::SeededOdbc::Register(in_options.work, in_options.driver,
                                                "[VaravBench]\nDriver=VaravTestDriver\nSERVER=local\n", 0))
        {
            return false;
        }
        const std::string swap = in_options.work + "/swap";
        mkdir(swap.c_str(), 0700);
        const std::string memory = ("memory" == in_options.mode)
                                       ? std::string("MemoryManagerStrategy=3\n")
                                       : "MemoryManagerStrategy=2\nMemoryManagerMemoryLimit=64\nSWAPFILEPATH=" + swap + "\n";
        if (!Varav::Tests::SeededOdbc::WriteFile(in_options.work + "/varav.ini",
                                                 "[Driver]\nANSIENCODING=UTF-8\nLogLevel=0\nLogPath=" +
                                                     in_options.work + "\n" + memory))
        {
            return false;
        }
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_environment);
        SQLSetEnvAttr(m_environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_environment, &m_connection);
        const std::string text = in_attributes + "DSN=VaravBench;UID=tester;PWD=secret;SEED=" + in_options.seed;
        if (!SQL_SUCCEEDED(SQLDriverConnect(m_connection, nullptr,
                                            reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())),
                                            SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)) ||
            !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &m_statement)))
        {
            return false;
        }
        SQLSetStmtAttr(m_statement, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
        SQLSetStmtAttr(m_statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(kEngineRowArray), 0);
        SQLSetStmtAttr(m_statement, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0);
        m_cells.assign(static_cast<size_t>(kEngineMaxColumns) * kEngineRowArray * kEngineCellBytes, '\0');
        m_indicators.assign(static_cast<size_t>(kEngineMaxColumns) * kEngineRowArray, 0);
        return true;
    }

    // Runs the statement and fetches every row; false (with the diagnostic in out_error) when
    // it fails. The checksum follows the rows in order, or adds a sum of each row's when
    // in_isOrdered is false (rows in any order give the same).
    bool Run(const char* in_sql, uint64_t& io_checksum, uint64_t& out_rows, std::string& out_error,
             bool in_isOrdered = true)
    {
        SQLFreeStmt(m_statement, SQL_UNBIND);
        const SQLRETURN rc = SQLExecDirect(m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_sql)), SQL_NTS);
        if (!SQL_SUCCEEDED(rc))
        {
            out_error = Error();
            return false;
        }
        SQLSMALLINT columns = 0;
        SQLNumResultCols(m_statement, &columns);
        if (columns > kEngineMaxColumns)
        {
            columns = kEngineMaxColumns;
        }
        for (SQLSMALLINT column = 0; column < columns; ++column)
        {
            SQLBindCol(m_statement, static_cast<SQLUSMALLINT>(column + 1), SQL_C_CHAR,
                       &m_cells[static_cast<size_t>(column) * kEngineRowArray * kEngineCellBytes], kEngineCellBytes,
                       &m_indicators[static_cast<size_t>(column) * kEngineRowArray]);
        }
        out_rows = 0;
        for (;;)
        {
            const SQLRETURN fetched = SQLFetch(m_statement);
            if (SQL_NO_DATA == fetched)
            {
                break;
            }
            if (!SQL_SUCCEEDED(fetched))
            {
                out_error = Error();
                SQLCloseCursor(m_statement);
                return false;
            }
            for (SQLULEN row = 0; row < m_fetched; ++row)
            {
                uint64_t sum = in_isOrdered ? io_checksum : 0;
                for (SQLSMALLINT column = 0; column < columns; ++column)
                {
                    const size_t cell = static_cast<size_t>(column) * kEngineRowArray + row;
                    if (SQL_NULL_DATA != m_indicators[cell])
                    {
                        sum = EngineChecksum(&m_cells[cell * kEngineCellBytes], sum);
                    }
                }
                io_checksum = in_isOrdered ? sum : io_checksum + sum;
            }
            out_rows += m_fetched;
        }
        SQLCloseCursor(m_statement);
        return true;
    }

    SQLHDBC GetConnection() const { return m_connection; }

private:
    std::string Error()
    {
        const Varav::Tests::SeededOdbc::Diagnostic diagnostic =
            Varav::Tests::SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, m_statement);
        return diagnostic.m_state + " " + diagnostic.m_message;
    }

    SQLHENV m_environment = SQL_NULL_HENV;
    SQLHDBC m_connection = SQL_NULL_HDBC;
    SQLHSTMT m_statement = SQL_NULL_HSTMT;
    SQLULEN m_fetched = 0;
    std::vector<char> m_cells;
    std::vector<SQLLEN> m_indicators;
};

// SQLite's side: the generated database attached as the schema LARGE.
class EngineQueryPeer
{
public:
    ~EngineQueryPeer()
    {
        if (nullptr != m_database)
        {
            sqlite3_close(m_database);
        }
    }

    bool Open(const std::string& in_path)
    {
        if (SQLITE_OK != sqlite3_open(":memory:", &m_database))
        {
            return false;
        }
        std::string attach = "ATTACH DATABASE '";
        for (const char c : in_path)
        {
            attach += ('\'' == c) ? std::string("''") : std::string(1, c);
        }
        attach += "' AS LARGE";
        char* error = nullptr;
        if (SQLITE_OK != sqlite3_exec(m_database, attach.c_str(), nullptr, nullptr, &error))
        {
            std::cerr << "EngineQueryBench: cannot attach " << in_path << ": " << (error ? error : "") << "\n";
            sqlite3_free(error);
            return false;
        }
        return true;
    }

    // As EngineQueryProject::Run.
    bool Run(const char* in_sql, uint64_t& io_checksum, uint64_t& out_rows, std::string& out_error,
             bool in_isOrdered = true)
    {
        sqlite3_stmt* statement = nullptr;
        if (SQLITE_OK != sqlite3_prepare_v2(m_database, in_sql, -1, &statement, nullptr))
        {
            out_error = sqlite3_errmsg(m_database);
            sqlite3_finalize(statement);
            return false;
        }
        const int columns = sqlite3_column_count(statement);
        out_rows = 0;
        int rc = SQLITE_ROW;
        while (SQLITE_ROW == (rc = sqlite3_step(statement)))
        {
            uint64_t sum = in_isOrdered ? io_checksum : 0;
            for (int column = 0; column < columns; ++column)
            {
                const unsigned char* text = sqlite3_column_text(statement, column);
                if (nullptr != text)
                {
                    sum = EngineChecksum(reinterpret_cast<const char*>(text), sum);
                }
            }
            io_checksum = in_isOrdered ? sum : io_checksum + sum;
            ++out_rows;
        }
        if (SQLITE_DONE != rc)
        {
            out_error = sqlite3_errmsg(m_database);
        }
        sqlite3_finalize(statement);
        return SQLITE_DONE == rc;
    }

    sqlite3* GetDatabase() const { return m_database; }

private:
    sqlite3* m_database = nullptr;
};

constexpr const char* kEngineLookupSql = "SELECT ID, G3, N FROM ROWS_BIG WHERE ID = ?";

// The engine's prepared point lookup: a statement of its own on a connection, the key bound as a
// parameter and the three columns bound once.
class EngineLookupProject
{
public:
    ~EngineLookupProject()
    {
        if (SQL_NULL_HSTMT != m_statement)
        {
            SQLFreeHandle(SQL_HANDLE_STMT, m_statement);
        }
    }

    // in_timeoutSeconds 0: no query time-out.
    bool Prepare(SQLHDBC in_connection, SQLULEN in_timeoutSeconds, std::string& out_error)
    {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, in_connection, &m_statement)))
        {
            out_error = "cannot allocate a statement";
            return false;
        }
        SQLSetStmtAttr(m_statement, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(in_timeoutSeconds), 0);
        if (!SQL_SUCCEEDED(SQLPrepare(m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(kEngineLookupSql)),
                                      SQL_NTS)) ||
            !SQL_SUCCEEDED(SQLBindParameter(m_statement, 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &m_key,
                                            0, nullptr)))
        {
            out_error = Error();
            return false;
        }
        for (SQLUSMALLINT column = 0; column < 3; ++column)
        {
            SQLBindCol(m_statement, static_cast<SQLUSMALLINT>(column + 1), SQL_C_SBIGINT, &m_values[column], 0,
                       &m_indicators[column]);
        }
        return true;
    }

    // Executes the lookup of in_key and fetches its rows; false (with the diagnostic) when it fails.
    bool Run(int32_t in_key, uint64_t& io_checksum, uint64_t& out_rows, std::string& out_error)
    {
        m_key = in_key;
        if (!SQL_SUCCEEDED(SQLExecute(m_statement)))
        {
            out_error = Error();
            return false;
        }
        out_rows = 0;
        SQLRETURN fetched = SQL_SUCCESS;
        while (SQL_SUCCEEDED(fetched = SQLFetch(m_statement)))
        {
            io_checksum = io_checksum * 31 + static_cast<uint64_t>(m_values[0] + m_values[1] + m_values[2]);
            ++out_rows;
        }
        if (SQL_NO_DATA != fetched)
        {
            out_error = Error();
        }
        SQLCloseCursor(m_statement);
        return SQL_NO_DATA == fetched;
    }

private:
    std::string Error()
    {
        const Varav::Tests::SeededOdbc::Diagnostic diagnostic =
            Varav::Tests::SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, m_statement);
        return diagnostic.m_state + " " + diagnostic.m_message;
    }

    SQLHSTMT m_statement = SQL_NULL_HSTMT;
    SQLINTEGER m_key = 0;
    SQLBIGINT m_values[3] = {0, 0, 0};
    SQLLEN m_indicators[3] = {0, 0, 0};
};

// SQLite's prepared point lookup: prepared once, reset and bound per key.
class EngineLookupPeer
{
public:
    ~EngineLookupPeer() { sqlite3_finalize(m_statement); }

    bool Prepare(sqlite3* in_database, std::string& out_error)
    {
        m_database = in_database;
        if (SQLITE_OK != sqlite3_prepare_v2(in_database, kEngineLookupSql, -1, &m_statement, nullptr))
        {
            out_error = sqlite3_errmsg(in_database);
            return false;
        }
        return true;
    }

    bool Run(int32_t in_key, uint64_t& io_checksum, uint64_t& out_rows, std::string& out_error)
    {
        sqlite3_reset(m_statement);
        sqlite3_bind_int(m_statement, 1, in_key);
        out_rows = 0;
        int rc = SQLITE_ROW;
        while (SQLITE_ROW == (rc = sqlite3_step(m_statement)))
        {
            io_checksum = io_checksum * 31 + static_cast<uint64_t>(sqlite3_column_int64(m_statement, 0) +
                                                                   sqlite3_column_int64(m_statement, 1) +
                                                                   sqlite3_column_int64(m_statement, 2));
            ++out_rows;
        }
        if (SQLITE_DONE != rc)
        {
            out_error = sqlite3_errmsg(m_database);
        }
        return SQLITE_DONE == rc;
    }

private:
    sqlite3* m_database = nullptr;
    sqlite3_stmt* m_statement = nullptr;
};

EngineQueryProject* g_project = nullptr;
EngineQueryPeer* g_peer = nullptr;
int64_t g_rows = 0;

void EngineRunQuery(benchmark::State& io_state, const EngineQuery& in_query, bool in_peer)
{
    uint64_t checksum = 0;
    uint64_t rows = 0;
    uint64_t peakKiB = 0;
    uint64_t beforeKiB = 0;
    uint64_t written = 0;
    uint64_t lastChecksum = 0;
    for (auto _ : io_state)
    {
        io_state.PauseTiming();
        EngineResetPeak();
        beforeKiB = EngineProcNumber("/proc/self/status", "VmRSS:");
        const uint64_t writtenBefore = EngineProcNumber("/proc/self/io", "wchar:");
        io_state.ResumeTiming();
        std::string error;
        const char* const sql = (in_peer && (nullptr != in_query.m_peerSql)) ? in_query.m_peerSql : in_query.m_sql;
        uint64_t sum = 0;
        const bool ran = in_peer ? g_peer->Run(sql, sum, rows, error) : g_project->Run(sql, sum, rows, error);
        io_state.PauseTiming();
        checksum += sum;
        lastChecksum = sum;
        if (!ran)
        {
            std::cerr << "EngineQueryBench: " << (in_peer ? "SQLite" : "the engine") << " fails " << sql << ": "
                      << error << "\n";
            io_state.SkipWithError("the statement fails");
            break;
        }
        const uint64_t peak = EngineProcNumber("/proc/self/status", "VmHWM:");
        peakKiB = (peak > peakKiB) ? peak : peakKiB;
        written += EngineProcNumber("/proc/self/io", "wchar:") - writtenBefore;
        io_state.ResumeTiming();
    }
    benchmark::DoNotOptimize(checksum);
    io_state.SetItemsProcessed(static_cast<int64_t>(io_state.iterations()) * g_rows);
    io_state.counters["result_rows"] = static_cast<double>(rows);
    // The rows of one run, in order, as a number both sides give alike (exact in a double).
    io_state.counters["checksum"] = static_cast<double>(lastChecksum % (uint64_t(1) << 48));
    io_state.counters["peak_rss_mib"] = static_cast<double>(peakKiB) / 1024.0;
    io_state.counters["rss_before_mib"] = static_cast<double>(beforeKiB) / 1024.0;
    io_state.counters["written_mib"] =
        (0 == io_state.iterations()) ? 0.0
                                     : static_cast<double>(written) / 1048576.0 / static_cast<double>(io_state.iterations());
}

// The index suite: one statement with its SQLite forms with and without indexes.
struct EngineIndexQuery
{
    std::string m_name;
    std::string m_sql;
    std::string m_peerIndexedSql;
    std::string m_peerUnindexedSql;
    bool m_isJoin;
};

// The engine with the store's indexes in use and without them.
EngineQueryProject* g_indexedProject = nullptr;
EngineQueryProject* g_unindexedProject = nullptr;
int64_t g_joinRows = 0;

std::vector<EngineIndexQuery> EngineIndexQueries(int64_t in_rows)
{
    // A key in the middle, and a range over a thousandth of the keys (at least one).
    const std::string middle = std::to_string(in_rows / 2 + 1);
    const std::string last = std::to_string(in_rows / 2 + 1 + ((in_rows / 1000 > 1) ? in_rows / 1000 - 1 : 0));
    const std::string columns = "SELECT ID, G3, N FROM ROWS_BIG";
    std::vector<EngineIndexQuery> queries;
    queries.push_back({"equality", columns + " WHERE ID = " + middle, columns + " WHERE ID = " + middle,
                       columns + " NOT INDEXED WHERE ID = " + middle, false});
    const std::string range = " WHERE ID >= " + middle + " AND ID <= " + last;
    queries.push_back({"range", columns + range, columns + range, columns + " NOT INDEXED" + range, false});
    const std::string join = "SELECT B.ID, J.V FROM JOINS J INNER JOIN ROWS_BIG B";
    queries.push_back({"join", join + " ON B.ID = J.K", join + " ON B.ID = J.K", join + " NOT INDEXED ON B.ID = J.K",
                       true});
    return queries;
}

void EngineRunIndexQuery(benchmark::State& io_state, const EngineIndexQuery& in_query, bool in_indexed, bool in_peer)
{
    uint64_t checksum = 0;
    uint64_t rows = 0;
    const std::string& sql =
        in_peer ? (in_indexed ? in_query.m_peerIndexedSql : in_query.m_peerUnindexedSql) : in_query.m_sql;
    EngineQueryProject* project = in_indexed ? g_indexedProject : g_unindexedProject;
    // Once untimed: the store sorts an index's rows at its first seek, where SQLite's indexes were
    // built with its database.
    if (!in_query.m_isJoin)
    {
        uint64_t warmChecksum = 0;
        uint64_t warmRows = 0;
        std::string warmError;
        in_peer ? g_peer->Run(sql.c_str(), warmChecksum, warmRows, warmError)
                : project->Run(sql.c_str(), warmChecksum, warmRows, warmError);
    }
    for (auto _ : io_state)
    {
        std::string error;
        const bool ran = in_peer ? g_peer->Run(sql.c_str(), checksum, rows, error)
                                 : project->Run(sql.c_str(), checksum, rows, error);
        if (!ran)
        {
            std::cerr << "EngineQueryBench: " << (in_peer ? "SQLite" : "the engine") << " fails " << sql << ": "
                      << error << "\n";
            io_state.SkipWithError("the statement fails");
            break;
        }
    }
    benchmark::DoNotOptimize(checksum);
    const int64_t items = in_query.m_isJoin ? g_joinRows : g_rows;
    io_state.SetItemsProcessed(static_cast<int64_t>(io_state.iterations()) * items);
    io_state.counters["result_rows"] = static_cast<double>(rows);
}

// The prepared point lookup: in_timeoutSeconds 0 runs it without a query time-out. Keys spread
// over the whole table; every one finds its row.
void EngineRunLookup(benchmark::State& io_state, bool in_peer, SQLULEN in_timeoutSeconds)
{
    EngineLookupProject project;
    EngineLookupPeer peer;
    std::string error;
    const bool prepared = in_peer ? peer.Prepare(g_peer->GetDatabase(), error)
                                  : project.Prepare(g_indexedProject->GetConnection(), in_timeoutSeconds, error);
    if (!prepared)
    {
        std::cerr << "EngineQueryBench: " << (in_peer ? "SQLite" : "the engine") << " cannot prepare "
                  << kEngineLookupSql << ": " << error << "\n";
        io_state.SkipWithError("the statement fails");
        return;
    }
    uint64_t checksum = 0;
    uint64_t rows = 0;
    uint64_t found = 0;
    int64_t next = 0;
    // Once untimed: the store sorts an index's rows at its first seek.
    in_peer ? peer.Run(1, checksum, rows, error) : project.Run(1, checksum, rows, error);
    for (auto _ : io_state)
    {
        next = (next + 7919) % g_rows;
        const int32_t key = static_cast<int32_t>(next + 1);
        const bool ran = in_peer ? peer.Run(key, checksum, rows, error) : project.Run(key, checksum, rows, error);
        if (!ran)
        {
            std::cerr << "EngineQueryBench: " << (in_peer ? "SQLite" : "the engine") << " fails "
                      << kEngineLookupSql << ": " << error << "\n";
            io_state.SkipWithError("the statement fails");
            break;
        }
        found += rows;
    }
    benchmark::DoNotOptimize(checksum);
    io_state.SetItemsProcessed(static_cast<int64_t>(io_state.iterations()));
    io_state.counters["rows_per_execution"] =
        (0 == io_state.iterations()) ? 0.0 : static_cast<double>(found) / static_cast<double>(io_state.iterations());
}

bool EngineQueryParseOptions(int in_argc, char** in_argv, EngineQueryOptions& out_options)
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
        else if ("--sqlite" == flag)
        {
            out_options.sqlite = value;
        }
        else if ("--mode" == flag)
        {
            out_options.mode = value;
        }
        else if ("--rows" == flag)
        {
            out_options.rows = std::strtoll(value.c_str(), nullptr, 10);
        }
        else if ("--suite" == flag)
        {
            out_options.suite = value;
        }
        else if ("--join-rows" == flag)
        {
            out_options.joinRows = std::strtoll(value.c_str(), nullptr, 10);
        }
        else if ("--queries" == flag)
        {
            out_options.queries = value;
        }
        else if ("--attributes" == flag)
        {
            out_options.attributes = value;
        }
        else
        {
            return false;
        }
    }
    return !out_options.driver.empty() && !out_options.work.empty() && !out_options.seed.empty() &&
           !out_options.sqlite.empty() && (out_options.rows > 0) &&
           (("memory" == out_options.mode) || ("spilled" == out_options.mode)) &&
           (("query" == out_options.suite) || ("index" == out_options.suite) || ("functions" == out_options.suite) ||
            (("joins" == out_options.suite) && !out_options.queries.empty())) &&
           (out_options.joinRows >= 0);
}

// Connects the project through the driver with the given settings, saying why when it cannot.
bool EngineConnect(EngineQueryProject& io_project,
                   const EngineQueryOptions& in_options,
                   const std::string& in_attributes = std::string())
{
    if (!io_project.Connect(in_options, in_attributes))
    {
        std::cerr << "EngineQueryBench: cannot connect to the seeded store through " << in_options.driver << "\n";
        return false;
    }
    return true;
}

// Opens the peer, lets in_register register the suite's benchmarks once the globals are set, and
// runs them.
template <typename RegisterFn>
int EngineRunSuite(const EngineQueryOptions& in_options, RegisterFn in_register)
{
    EngineQueryPeer peer;
    if (!peer.Open(in_options.sqlite))
    {
        return 2;
    }
    g_peer = &peer;
    g_rows = in_options.rows;
    in_register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

int EngineIndexMain(const EngineQueryOptions& in_options)
{
    EngineQueryProject indexed;
    EngineQueryProject unindexed;
    if (!EngineConnect(indexed, in_options, "engine.9=Y;engine.1=Y;") ||
        !EngineConnect(unindexed, in_options, "engine.9=N;engine.1=N;"))
    {
        return 2;
    }
    g_indexedProject = &indexed;
    g_unindexedProject = &unindexed;
    g_joinRows = in_options.joinRows;
    return EngineRunSuite(
        in_options,
        [&in_options]()
        {
            static const std::vector<EngineIndexQuery> queries = EngineIndexQueries(in_options.rows);
            for (const EngineIndexQuery& query : queries)
            {
                if (query.m_isJoin && (0 == in_options.joinRows))
                {
                    continue;
                }
                const std::string rows = std::to_string(query.m_isJoin ? in_options.joinRows : in_options.rows);
                for (const bool isIndexed : {true, false})
                {
                    const std::string name = query.m_name + "/rows:" + rows + (isIndexed ? "/indexed" : "/unindexed");
                    for (const bool isPeer : {false, true})
                    {
                        benchmark::internal::Benchmark* registered = benchmark::RegisterBenchmark(
                            (name + (isPeer ? "/peer" : "/project")).c_str(),
                            [&query, isIndexed, isPeer](benchmark::State& io_state)
                            { EngineRunIndexQuery(io_state, query, isIndexed, isPeer); });
                        registered->Unit(benchmark::kMillisecond)->UseRealTime();
                        // A seek takes microseconds and is repeated; a join, once, takes long enough.
                        if (query.m_isJoin)
                        {
                            registered->Iterations(1);
                        }
                    }
                }
            }
            const std::string rows = std::to_string(in_options.rows);
            struct LookupRun
            {
                const char* m_kind;
                bool m_isPeer;
                SQLULEN m_timeoutSeconds;
            };
            static const LookupRun kLookupRuns[] = {
                {"indexed/project", false, 0}, {"timeout/project", false, 30}, {"indexed/peer", true, 0}};
            for (const LookupRun& run : kLookupRuns)
            {
                benchmark::RegisterBenchmark(("lookup/rows:" + rows + "/" + run.m_kind).c_str(),
                                             [&run](benchmark::State& io_state)
                                             { EngineRunLookup(io_state, run.m_isPeer, run.m_timeoutSeconds); })
                    ->Unit(benchmark::kMicrosecond)
                    ->UseRealTime();
            }
        });
}

// The joins suite: named statements of a file, each run by both sides (SQLite's form when the
// line gives one; by the engine alone when it gives "-": a statement SQLite answers in quadratic
// time).
struct EngineJoinQuery
{
    std::string m_name;
    std::string m_sql;
    std::string m_peerSql;
    bool m_peerRuns;
};

void EngineRunJoinQuery(benchmark::State& io_state, const EngineJoinQuery& in_query, bool in_peer)
{
    uint64_t checksum = 0;
    uint64_t rows = 0;
    uint64_t peakKiB = 0;
    uint64_t beforeKiB = 0;
    const std::string& sql = (in_peer && !in_query.m_peerSql.empty()) ? in_query.m_peerSql : in_query.m_sql;
    for (auto _ : io_state)
    {
        io_state.PauseTiming();
        EngineResetPeak();
        beforeKiB = EngineProcNumber("/proc/self/status", "VmRSS:");
        io_state.ResumeTiming();
        std::string error;
        checksum = 0;
        const bool ran = in_peer ? g_peer->Run(sql.c_str(), checksum, rows, error, false)
                                 : g_project->Run(sql.c_str(), checksum, rows, error, false);
        if (!ran)
        {
            std::cerr << "EngineQueryBench: " << (in_peer ? "SQLite" : "the engine") << " fails " << sql << ": "
                      << error << "\n";
            io_state.SkipWithError("the statement fails");
            break;
        }
        io_state.PauseTiming();
        const uint64_t peak = EngineProcNumber("/proc/self/status", "VmHWM:");
        peakKiB = (peak > peakKiB) ? peak : peakKiB;
        io_state.ResumeTiming();
    }
    io_state.counters["result_rows"] = static_cast<double>(rows);
    // Exact in a double.
    io_state.counters["checksum"] = static_cast<double>(checksum % 1000000007ULL);
    io_state.counters["peak_rss_mib"] = static_cast<double>(peakKiB) / 1024.0;
    io_state.counters["rss_before_mib"] = static_cast<double>(beforeKiB) / 1024.0;
}

int EngineJoinsMain(const EngineQueryOptions& in_options)
{
    std::ifstream input(in_options.queries);
    std::vector<EngineJoinQuery> queries;
    std::string line;
    while (std::getline(input, line))
    {
        const size_t tab = line.find('\t');
        if ((std::string::npos != tab) && (0 != tab))
        {
            const size_t peerTab = line.find('\t', tab + 1);
            const std::string sql = line.substr(tab + 1, (std::string::npos == peerTab) ? std::string::npos
                                                                                         : peerTab - tab - 1);
            const std::string peer = (std::string::npos == peerTab) ? std::string() : line.substr(peerTab + 1);
            const bool peerRuns = ("-" != peer);
            queries.push_back({line.substr(0, tab), sql, peerRuns ? peer : std::string(), peerRuns});
        }
    }
    if (queries.empty())
    {
        std::cerr << "EngineQueryBench: no statements in " << in_options.queries << "\n";
        return 2;
    }
    EngineQueryProject project;
    if (!EngineConnect(project, in_options, in_options.attributes))
    {
        return 2;
    }
    g_project = &project;
    return EngineRunSuite(in_options,
                          [&queries, &in_options]()
                          {
                              for (const EngineJoinQuery& query : queries)
                              {
                                  const std::string name =
                                      query.m_name + "/rows:" + std::to_string(in_options.rows) + "/memory";
                                  for (const bool isPeer : {false, true})
                                  {
                                      if (isPeer && !query.m_peerRuns)
                                      {
                                          continue;
                                      }
                                      benchmark::RegisterBenchmark(
                                          (name + (isPeer ? "/peer" : "/project")).c_str(),
                                          [&query, isPeer](benchmark::State& io_state)
                                          { EngineRunJoinQuery(io_state, query, isPeer); })
                                          ->Unit(benchmark::kMillisecond)
                                          ->UseRealTime()
                                          ->MinTime(0.3);
                                  }
                              }
                          });
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    EngineQueryOptions options;
    if (!EngineQueryParseOptions(argc, argv, options))
    {
        std::cerr << "usage: EngineQueryBench [benchmark flags] --driver LIBRARY --work FOLDER --seed SEED "
                     "--sqlite DATABASE --rows N --mode memory|spilled [--suite query|index|functions|joins] [--join-rows M] "
                     "[--queries FILE] [--attributes SETTINGS]\n";
        return 2;
    }
    if ("index" == options.suite)
    {
        return EngineIndexMain(options);
    }
    if ("joins" == options.suite)
    {
        return EngineJoinsMain(options);
    }
    EngineQueryProject project;
    if (!EngineConnect(project, options))
    {
        return 2;
    }
    g_project = &project;
    const bool functions = ("functions" == options.suite);
    return EngineRunSuite(
        options,
        [&options, functions]()
        {
            const EngineQuery* const first = functions ? kEngineFunctionQueries : kEngineQueries;
            const size_t count = functions ? (sizeof(kEngineFunctionQueries) / sizeof(kEngineFunctionQueries[0]))
                                           : (sizeof(kEngineQueries) / sizeof(kEngineQueries[0]));
            for (const EngineQuery* query = first; query != first + count; ++query)
            {
                const std::string name =
                    std::string(query->m_name) + "/rows:" + std::to_string(options.rows) + "/" + options.mode;
                for (const bool isPeer : {false, true})
                {
                    benchmark::RegisterBenchmark((name + (isPeer ? "/peer" : "/project")).c_str(),
                                                 [query, isPeer](benchmark::State& io_state)
                                                 { EngineRunQuery(io_state, *query, isPeer); })
                        ->Unit(benchmark::kMillisecond)
                        ->UseRealTime()
                        ->Iterations(1);
                }
            }
        });
}
