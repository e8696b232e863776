// Three costs of common statements, each beside a form of the same question that does not pay it
// and beside SQLite, over the same rows in the same run: the test data store's SQL engine through
// unixODBC and the test build of the driver, SQLite through its C library (the database copied
// into memory first). The tables come from Bench/engine/costs_seed.py (scripts/bench.sh engine,
// ENGINE_PARTS=costs).
//   --part numbers, over the table N:
//     lookup: a prepared point lookup by the indexed BIGINT K (SELECT ID, A FROM N WHERE K = ?,
//     the row fetched), the key bound as SQL_C_SBIGINT, SQL_C_DOUBLE and SQL_DECIMAL text after
//     SQLPrepare (as pyodbc binds), as SQL_C_DOUBLE before it, and written K = CAST(? AS DOUBLE);
//     then the statement executed directly with the key written as an integer literal, a double
//     literal and CAST(literal AS DOUBLE). A run executes the lookup for --batch-ms of processor
//     time (at least twice), keys spread over the table.
//     coalesce: COALESCE(A, B, C) in WHERE and in the select list, NULLIF(A, C) and IFNULL(A, B)
//     in WHERE, each beside the same written as a searched CASE.
//   --part text: ORDER BY, GROUP BY and DISTINCT over the text S of T, read once from a seed whose
//     S is a VARCHAR (--seed) and once from one whose S is a WVARCHAR holding the same text
//     (--wide-seed): the same statement on two connections.
// Each line runs --runs times (default 3), the lines in turn within each run; every row is
// fetched (column-wise, row arrays of 1,000, every column as text; the lookups bind their two
// columns as SQL_C_SBIGINT) into a count and a checksum: in order for ORDER BY and the lookups,
// as a sum over the rows otherwise. The lookups check their answers on 16 keys before they are
// timed (which also lets the store sort its index, as it does at the first seek). N's connection
// uses the store's indexes (data-engine properties 9 and 1 "Y"); the memory manager runs with
// strategy 3 (in memory).
// Prints one line per run, tab-separated: part, label (--label), line, reference (the line it is
// set beside, "-" for none), limit (the ratio to the reference it must stay within, 0 for none),
// side (project or peer), run, executions, cpu_us and wall_us (the run's processor time of the
// process and time on the clock), result_rows and checksum (of the run's answers; of the 16
// checked keys for a lookup), or error=TEXT when a statement fails. --filter keeps the lines whose
// name, or the name of a line set beside them, matches a regular expression.
// Usage: EngineCostsBench --part numbers|text --driver LIBRARY --work FOLDER --seed SEED
//        [--wide-seed SEED] --sqlite DATABASE --rows N [--label TEXT] [--runs N] [--batch-ms MS]
//        [--filter REGEX]
#include "SeededOdbcSupport.h"

#include <sqlite3.h>

#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

namespace
{

struct CostsOptions
{
    std::string part;
    std::string driver;
    std::string work;
    std::string seed;
    std::string wideSeed;
    std::string sqlite;
    std::string label = "-";
    std::string filter = ".";
    int64_t rows = 0;
    int runs = 3;
    double batchMs = 50;
};

// A statement's answer over a run: rows fetched and a checksum of their values.
struct CostsAnswer
{
    uint64_t m_rows = 0;
    uint64_t m_checksum = 0;
};

struct CostsRun
{
    double m_cpuUs = 0;
    double m_wallUs = 0;
    int64_t m_executions = 0;
    CostsAnswer m_answer;
    // Empty when the statement ran.
    std::string m_error;
};

double CostsClockUs(clockid_t in_clock)
{
    timespec now;
    clock_gettime(in_clock, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Processor time of the process (both sides run in it) and time on the clock since it was made.
class CostsStopwatch
{
public:
    CostsStopwatch()
        : m_cpuUs(CostsClockUs(CLOCK_PROCESS_CPUTIME_ID)), m_wallUs(CostsClockUs(CLOCK_MONOTONIC))
    {
    }

    double CpuUs() const { return CostsClockUs(CLOCK_PROCESS_CPUTIME_ID) - m_cpuUs; }

    double WallUs() const { return CostsClockUs(CLOCK_MONOTONIC) - m_wallUs; }

private:
    double m_cpuUs;
    double m_wallUs;
};

// A cell's text folded into a hash. A number with a fraction of zeros counts as the integer
// ("13.0" as "13"), so that a side that sums into a DOUBLE or a DECIMAL agrees with one that sums
// into an integer.
uint64_t CostsCellHash(const char* in_text)
{
    size_t length = std::strlen(in_text);
    const char* point = std::strchr(in_text, '.');
    if ((nullptr != point) && (std::strspn(in_text, "-0123456789.") == length))
    {
        while (('0' == in_text[length - 1]) && (in_text + length - 1 > point))
        {
            --length;
        }
        if (in_text + length - 1 == point)
        {
            --length;
        }
    }
    uint64_t hash = 14695981039346656037ULL;
    for (size_t i = 0; i < length; ++i)
    {
        hash = (hash ^ static_cast<unsigned char>(in_text[i])) * 1099511628211ULL;
    }
    return hash;
}

// Folds a row's hash into the answer: in order (each row shifts what came before) or as a sum.
void CostsAddRow(CostsAnswer& io_answer, uint64_t in_rowHash, bool in_isOrdered)
{
    io_answer.m_checksum =
        in_isOrdered ? io_answer.m_checksum * 31 + in_rowHash : io_answer.m_checksum + in_rowHash;
    ++io_answer.m_rows;
}

// How a lookup gives its key: bound in a C type, or written into the text as a literal.
enum class CostsKey
{
    BIGINT,
    DOUBLE,
    DECIMAL,
    INTEGER_LITERAL,
    DOUBLE_LITERAL
};

struct CostsLookup
{
    const char* m_name;
    // '?' takes the bound key, '@' the literal.
    const char* m_sql;
    CostsKey m_key;
    const char* m_reference;
    double m_limit;
    // The parameter bound before SQLPrepare; else after it, as pyodbc binds.
    bool m_isBoundFirst;
};

const CostsLookup kCostsLookups[] = {
    {"K = ? SQL_C_SBIGINT", "SELECT ID, A FROM N WHERE K = ?", CostsKey::BIGINT, nullptr, 0, false},
    {"K = ? SQL_C_DOUBLE", "SELECT ID, A FROM N WHERE K = ?", CostsKey::DOUBLE, "K = ? SQL_C_SBIGINT", 3,
     false},
    {"K = ? SQL_C_DOUBLE bound first", "SELECT ID, A FROM N WHERE K = ?", CostsKey::DOUBLE,
     "K = ? SQL_C_SBIGINT", 0, true},
    {"K = ? SQL_DECIMAL", "SELECT ID, A FROM N WHERE K = ?", CostsKey::DECIMAL, "K = ? SQL_C_SBIGINT", 0,
     false},
    {"K = CAST(? AS DOUBLE)", "SELECT ID, A FROM N WHERE K = CAST(? AS DOUBLE)", CostsKey::BIGINT,
     "K = ? SQL_C_SBIGINT", 3, false},
    {"K = integer literal", "SELECT ID, A FROM N WHERE K = @", CostsKey::INTEGER_LITERAL, nullptr, 0, false},
    {"K = double literal", "SELECT ID, A FROM N WHERE K = @", CostsKey::DOUBLE_LITERAL, "K = integer literal",
     3, false},
    {"K = CAST(literal AS DOUBLE)", "SELECT ID, A FROM N WHERE K = CAST(@ AS DOUBLE)",
     CostsKey::INTEGER_LITERAL, "K = integer literal", 3, false},
};

constexpr int kCostsCheckedKeys = 16;
constexpr int64_t kCostsMaxBatch = 100000;

// The K of the n-th key of a run: IDs a prime stride apart, so that they spread over the table.
int64_t CostsKeyOf(int64_t in_n, int64_t in_rows)
{
    return ((in_n * 7919) % in_rows + 1) * 4099 + 17;
}

// The statement's text with the key written in for '@'.
std::string CostsLookupText(const CostsLookup& in_lookup, int64_t in_key)
{
    std::string text = in_lookup.m_sql;
    const size_t at = text.find('@');
    if (std::string::npos != at)
    {
        text.replace(at, 1,
                     std::to_string(in_key) + ((CostsKey::DOUBLE_LITERAL == in_lookup.m_key) ? "E0" : ""));
    }
    return text;
}

// A statement over a whole table, and the searched CASE or the narrow text it is set beside.
struct CostsStatement
{
    const char* m_name;
    const char* m_sql;
    // SQLite's text where it differs (its own function names); null: the same.
    const char* m_peerSql;
    const char* m_reference;
    double m_limit;
    bool m_isOrdered;
};

#define COSTS_COALESCE_CASE "CASE WHEN A IS NOT NULL THEN A WHEN B IS NOT NULL THEN B ELSE C END"

const CostsStatement kCostsCoalesce[] = {
    {"COALESCE(A, B, C) in WHERE", "SELECT COUNT(*), SUM(ID) FROM N WHERE COALESCE(A, B, C) > 500", nullptr,
     "as CASE: COALESCE in WHERE", 1.15, true},
    {"as CASE: COALESCE in WHERE", "SELECT COUNT(*), SUM(ID) FROM N WHERE " COSTS_COALESCE_CASE " > 500",
     nullptr, nullptr, 0, true},
    {"COALESCE(A, B, C) in select list", "SELECT ID, COALESCE(A, B, C) FROM N", nullptr,
     "as CASE: COALESCE in select list", 1.15, true},
    {"as CASE: COALESCE in select list", "SELECT ID, " COSTS_COALESCE_CASE " FROM N", nullptr, nullptr, 0,
     true},
    {"NULLIF(A, C) in WHERE", "SELECT COUNT(*), SUM(ID) FROM N WHERE NULLIF(A, C) > 500", nullptr,
     "as CASE: NULLIF in WHERE", 1.15, true},
    {"as CASE: NULLIF in WHERE",
     "SELECT COUNT(*), SUM(ID) FROM N WHERE CASE WHEN A = C THEN NULL ELSE A END > 500", nullptr, nullptr, 0,
     true},
    {"IFNULL(A, B) in WHERE", "SELECT COUNT(*), SUM(ID) FROM N WHERE {fn IFNULL(A, B)} > 500",
     "SELECT COUNT(*), SUM(ID) FROM N WHERE IFNULL(A, B) > 500", "as CASE: IFNULL in WHERE", 0, true},
    {"as CASE: IFNULL in WHERE",
     "SELECT COUNT(*), SUM(ID) FROM N WHERE CASE WHEN A IS NOT NULL THEN A ELSE B END > 500", nullptr,
     nullptr, 0, true},
};

// The same statements read the VARCHAR and the WVARCHAR table; the wide line is set beside the
// narrow one. ORDER BY fetches the IDs alone, so that the order, not the text's conversion to the
// application's encoding, is what differs.
const CostsStatement kCostsText[] = {
    {"ORDER BY S", "SELECT ID FROM T ORDER BY S, ID", nullptr, nullptr, 1.2, true},
    {"GROUP BY S", "SELECT COUNT(*), SUM(ID) FROM T GROUP BY S", nullptr, nullptr, 1.2, false},
    {"DISTINCT S", "SELECT DISTINCT S FROM T", nullptr, nullptr, 1.2, false},
};

constexpr SQLULEN kCostsRowArray = 1000;
constexpr SQLLEN kCostsCellBytes = 64;
constexpr SQLSMALLINT kCostsMaxColumns = 4;

void CostsPrint(const CostsOptions& in_options, const char* in_part, const std::string& in_line,
                const char* in_reference, double in_limit, const char* in_side, int in_run,
                const CostsRun& in_result)
{
    std::printf("part=%s\tlabel=%s\tline=%s\treference=%s\tlimit=%g\tside=%s\trun=%d\t", in_part,
                in_options.label.c_str(), in_line.c_str(), (nullptr == in_reference) ? "-" : in_reference,
                in_limit, in_side, in_run);
    if (!in_result.m_error.empty())
    {
        std::string error = in_result.m_error;
        for (char& c : error)
        {
            c = (('\t' == c) || ('\n' == c)) ? ' ' : c;
        }
        std::printf("error=%s\n", error.c_str());
        std::cerr << "EngineCostsBench: " << in_side << " fails " << in_line << ": " << error << "\n";
    }
    else
    {
        std::printf("executions=%lld\tcpu_us=%.1f\twall_us=%.1f\tresult_rows=%llu\tchecksum=%llu\n",
                    static_cast<long long>(in_result.m_executions), in_result.m_cpuUs, in_result.m_wallUs,
                    static_cast<unsigned long long>(in_result.m_answer.m_rows),
                    static_cast<unsigned long long>(in_result.m_answer.m_checksum));
    }
    std::fflush(stdout);
}

// The engine's side: a connection to a seeded store, a statement for whole-table queries and one
// prepared statement per lookup form.
class CostsEngine
{
public:
    CostsEngine() = default;
    CostsEngine(const CostsEngine&) = delete;
    CostsEngine& operator=(const CostsEngine&) = delete;

    ~CostsEngine()
    {
        for (SQLHSTMT statement : m_lookups)
        {
            SQLFreeHandle(SQL_HANDLE_STMT, statement);
        }
        if (SQL_NULL_HSTMT != m_statement)
        {
            SQLFreeHandle(SQL_HANDLE_STMT, m_statement);
        }
        if (SQL_NULL_HDBC != m_connection)
        {
            SQLDisconnect(m_connection);
            SQLFreeHandle(SQL_HANDLE_DBC, m_connection);
        }
        if (SQL_NULL_HENV != m_environment)
        {
            SQLFreeHandle(SQL_HANDLE_ENV, m_environment);
        }
    }

    // Registers the driver in the work folder and connects to the seed with the store settings.
    bool Connect(const CostsOptions& in_options, const std::string& in_seed, const std::string& in_attributes)
    {
        if (!Varav::Tests::SeededOdbc::Register(in_options.work, in_options.driver,
                                                "[VaravBench]\nDriver=VaravTestDriver\nSERVER=local\n", 0) ||
            !Varav::Tests::SeededOdbc::WriteFile(in_options.work + "/varav.ini",
                                                 "[Driver]\nANSIENCODING=UTF-8\nLogLevel=0\nLogPath=" +
                                                     in_options.work + "\nMemoryManagerStrategy=3\n"))
        {
            std::cerr << "EngineCostsBench: cannot write the driver's settings in " << in_options.work
                      << "\n";
            return false;
        }
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_environment);
        SQLSetEnvAttr(m_environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_environment, &m_connection);
        const std::string text = in_attributes + "DSN=VaravBench;UID=tester;PWD=secret;SEED=" + in_seed;
        if (!SQL_SUCCEEDED(SQLDriverConnect(m_connection, nullptr,
                                            reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())),
                                            SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)) ||
            !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &m_statement)))
        {
            const Varav::Tests::SeededOdbc::Diagnostic diagnostic =
                Varav::Tests::SeededOdbc::FirstDiagnostic(SQL_HANDLE_DBC, m_connection);
            std::cerr << "EngineCostsBench: cannot connect to " << in_seed << ": " << diagnostic.m_state
                      << " " << diagnostic.m_message << "\n";
            return false;
        }
        SQLSetStmtAttr(m_statement, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN),
                       0);
        SQLSetStmtAttr(m_statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(kCostsRowArray), 0);
        SQLSetStmtAttr(m_statement, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0);
        m_cells.assign(static_cast<size_t>(kCostsMaxColumns) * kCostsRowArray * kCostsCellBytes, '\0');
        m_indicators.assign(static_cast<size_t>(kCostsMaxColumns) * kCostsRowArray, 0);
        return true;
    }

    // Runs the statement and fetches every row into the answer; false with the diagnostic when it
    // fails.
    bool Query(const char* in_sql, bool in_isOrdered, CostsAnswer& io_answer, std::string& out_error)
    {
        SQLFreeStmt(m_statement, SQL_UNBIND);
        if (!SQL_SUCCEEDED(
                SQLExecDirect(m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_sql)), SQL_NTS)))
        {
            out_error = Error(m_statement);
            return false;
        }
        SQLSMALLINT columns = 0;
        SQLNumResultCols(m_statement, &columns);
        columns = (columns > kCostsMaxColumns) ? kCostsMaxColumns : columns;
        for (SQLSMALLINT column = 0; column < columns; ++column)
        {
            SQLBindCol(m_statement, static_cast<SQLUSMALLINT>(column + 1), SQL_C_CHAR,
                       &m_cells[static_cast<size_t>(column) * kCostsRowArray * kCostsCellBytes],
                       kCostsCellBytes, &m_indicators[static_cast<size_t>(column) * kCostsRowArray]);
        }
        for (;;)
        {
            const SQLRETURN fetched = SQLFetch(m_statement);
            if (SQL_NO_DATA == fetched)
            {
                break;
            }
            if (!SQL_SUCCEEDED(fetched))
            {
                out_error = Error(m_statement);
                SQLCloseCursor(m_statement);
                return false;
            }
            for (SQLULEN row = 0; row < m_fetched; ++row)
            {
                uint64_t hash = 0;
                for (SQLSMALLINT column = 0; column < columns; ++column)
                {
                    const size_t cell = static_cast<size_t>(column) * kCostsRowArray + row;
                    hash = hash * 1000003 + ((SQL_NULL_DATA == m_indicators[cell])
                                                 ? 1
                                                 : CostsCellHash(&m_cells[cell * kCostsCellBytes]));
                }
                CostsAddRow(io_answer, hash, in_isOrdered);
            }
        }
        SQLCloseCursor(m_statement);
        return true;
    }

    // Prepares the lookup forms that bind their key (the others are executed directly).
    bool PrepareLookups(std::string& out_error)
    {
        for (const CostsLookup& lookup : kCostsLookups)
        {
            SQLHSTMT statement = SQL_NULL_HSTMT;
            if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &statement)))
            {
                out_error = "cannot allocate a statement";
                return false;
            }
            m_lookups.push_back(statement);
            SQLBindCol(statement, 1, SQL_C_SBIGINT, &m_row[0], 0, &m_rowIndicators[0]);
            SQLBindCol(statement, 2, SQL_C_SBIGINT, &m_row[1], 0, &m_rowIndicators[1]);
            if ((CostsKey::INTEGER_LITERAL == lookup.m_key) || (CostsKey::DOUBLE_LITERAL == lookup.m_key))
            {
                continue;
            }
            SQLRETURN rc = lookup.m_isBoundFirst ? SQL_SUCCESS : Prepare(statement, lookup.m_sql);
            if (SQL_SUCCEEDED(rc) && (CostsKey::BIGINT == lookup.m_key))
            {
                rc = SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 19, 0,
                                      &m_bigintKey, 0, nullptr);
            }
            else if (SQL_SUCCEEDED(rc) && (CostsKey::DOUBLE == lookup.m_key))
            {
                rc = SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0,
                                      &m_doubleKey, 0, nullptr);
            }
            else if (SQL_SUCCEEDED(rc))
            {
                rc = SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_DECIMAL, 20, 0,
                                      m_textKey, sizeof(m_textKey), &m_textKeyLength);
            }
            if (SQL_SUCCEEDED(rc) && lookup.m_isBoundFirst)
            {
                rc = Prepare(statement, lookup.m_sql);
            }
            if (!SQL_SUCCEEDED(rc))
            {
                out_error = std::string(lookup.m_sql) + ": " + Error(statement);
                return false;
            }
        }
        return true;
    }

    // Looks up the key in the form (of kCostsLookups, by its position) and fetches its rows.
    bool Lookup(size_t in_form, int64_t in_key, CostsAnswer& io_answer, std::string& out_error)
    {
        const CostsLookup& lookup = kCostsLookups[in_form];
        SQLHSTMT statement = m_lookups[in_form];
        SQLRETURN rc = SQL_SUCCESS;
        if ((CostsKey::INTEGER_LITERAL == lookup.m_key) || (CostsKey::DOUBLE_LITERAL == lookup.m_key))
        {
            const std::string text = CostsLookupText(lookup, in_key);
            rc = SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())),
                               SQL_NTS);
        }
        else
        {
            m_bigintKey = in_key;
            m_doubleKey = static_cast<double>(in_key);
            std::snprintf(m_textKey, sizeof(m_textKey), "%lld", static_cast<long long>(in_key));
            m_textKeyLength = SQL_NTS;
            rc = SQLExecute(statement);
        }
        if (!SQL_SUCCEEDED(rc))
        {
            out_error = Error(statement);
            return false;
        }
        SQLRETURN fetched = SQL_SUCCESS;
        while (SQL_SUCCEEDED(fetched = SQLFetch(statement)))
        {
            CostsAddRow(io_answer,
                        static_cast<uint64_t>(m_row[0]) * 1009 +
                            ((SQL_NULL_DATA == m_rowIndicators[1]) ? 1000 : static_cast<uint64_t>(m_row[1])),
                        true);
        }
        if (SQL_NO_DATA != fetched)
        {
            out_error = Error(statement);
        }
        SQLCloseCursor(statement);
        return SQL_NO_DATA == fetched;
    }

private:
    static SQLRETURN Prepare(SQLHSTMT in_statement, const char* in_sql)
    {
        return SQLPrepare(in_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_sql)), SQL_NTS);
    }

    static std::string Error(SQLHSTMT in_statement)
    {
        const Varav::Tests::SeededOdbc::Diagnostic diagnostic =
            Varav::Tests::SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, in_statement);
        return diagnostic.m_state + " " + diagnostic.m_message;
    }

    SQLHENV m_environment = SQL_NULL_HENV;
    SQLHDBC m_connection = SQL_NULL_HDBC;
    SQLHSTMT m_statement = SQL_NULL_HSTMT;
    SQLULEN m_fetched = 0;
    std::vector<char> m_cells;
    std::vector<SQLLEN> m_indicators;
    std::vector<SQLHSTMT> m_lookups;
    SQLBIGINT m_bigintKey = 0;
    double m_doubleKey = 0;
    char m_textKey[32] = {};
    SQLLEN m_textKeyLength = SQL_NTS;
    SQLBIGINT m_row[2] = {0, 0};
    SQLLEN m_rowIndicators[2] = {0, 0};
};

// SQLite's side: the database copied into memory, a prepared statement per lookup form.
class CostsSqlite
{
public:
    CostsSqlite() = default;
    CostsSqlite(const CostsSqlite&) = delete;
    CostsSqlite& operator=(const CostsSqlite&) = delete;

    ~CostsSqlite()
    {
        for (sqlite3_stmt* statement : m_lookups)
        {
            sqlite3_finalize(statement);
        }
        sqlite3_close(m_database);
    }

    bool Open(const std::string& in_path)
    {
        sqlite3* source = nullptr;
        if ((SQLITE_OK != sqlite3_open_v2(in_path.c_str(), &source, SQLITE_OPEN_READONLY, nullptr)) ||
            (SQLITE_OK != sqlite3_open(":memory:", &m_database)))
        {
            sqlite3_close(source);
            std::cerr << "EngineCostsBench: cannot open " << in_path << "\n";
            return false;
        }
        sqlite3_backup* copy = sqlite3_backup_init(m_database, "main", source, "main");
        const bool copied = (nullptr != copy) && (SQLITE_DONE == sqlite3_backup_step(copy, -1));
        sqlite3_backup_finish(copy);
        sqlite3_close(source);
        if (!copied)
        {
            std::cerr << "EngineCostsBench: cannot copy " << in_path << " into memory\n";
        }
        return copied;
    }

    bool Query(const char* in_sql, bool in_isOrdered, CostsAnswer& io_answer, std::string& out_error)
    {
        sqlite3_stmt* statement = nullptr;
        if (SQLITE_OK != sqlite3_prepare_v2(m_database, in_sql, -1, &statement, nullptr))
        {
            out_error = sqlite3_errmsg(m_database);
            sqlite3_finalize(statement);
            return false;
        }
        const int columns = sqlite3_column_count(statement);
        int rc = SQLITE_ROW;
        while (SQLITE_ROW == (rc = sqlite3_step(statement)))
        {
            uint64_t hash = 0;
            for (int column = 0; column < columns; ++column)
            {
                const unsigned char* text = sqlite3_column_text(statement, column);
                hash = hash * 1000003 +
                       ((nullptr == text) ? 1 : CostsCellHash(reinterpret_cast<const char*>(text)));
            }
            CostsAddRow(io_answer, hash, in_isOrdered);
        }
        if (SQLITE_DONE != rc)
        {
            out_error = sqlite3_errmsg(m_database);
        }
        sqlite3_finalize(statement);
        return SQLITE_DONE == rc;
    }

    bool PrepareLookups(std::string& out_error)
    {
        for (const CostsLookup& lookup : kCostsLookups)
        {
            sqlite3_stmt* statement = nullptr;
            const bool isLiteral =
                (CostsKey::INTEGER_LITERAL == lookup.m_key) || (CostsKey::DOUBLE_LITERAL == lookup.m_key);
            if (!isLiteral &&
                (SQLITE_OK != sqlite3_prepare_v2(m_database, lookup.m_sql, -1, &statement, nullptr)))
            {
                out_error = std::string(lookup.m_sql) + ": " + sqlite3_errmsg(m_database);
                return false;
            }
            m_lookups.push_back(statement);
        }
        return true;
    }

    // As CostsEngine::Lookup: a literal form is prepared, run and finalized per execution, as
    // SQLExecDirect does.
    bool Lookup(size_t in_form, int64_t in_key, CostsAnswer& io_answer, std::string& out_error)
    {
        const CostsLookup& lookup = kCostsLookups[in_form];
        sqlite3_stmt* statement = m_lookups[in_form];
        const bool isLiteral = (nullptr == statement);
        if (isLiteral)
        {
            const std::string text = CostsLookupText(lookup, in_key);
            if (SQLITE_OK != sqlite3_prepare_v2(m_database, text.c_str(), -1, &statement, nullptr))
            {
                out_error = sqlite3_errmsg(m_database);
                return false;
            }
        }
        else
        {
            sqlite3_reset(statement);
            switch (lookup.m_key)
            {
            case CostsKey::DOUBLE:
                sqlite3_bind_double(statement, 1, static_cast<double>(in_key));
                break;
            case CostsKey::DECIMAL:
            {
                const std::string text = std::to_string(in_key);
                sqlite3_bind_text(statement, 1, text.c_str(), -1, SQLITE_TRANSIENT);
                break;
            }
            default:
                sqlite3_bind_int64(statement, 1, in_key);
                break;
            }
        }
        int rc = SQLITE_ROW;
        while (SQLITE_ROW == (rc = sqlite3_step(statement)))
        {
            const bool isNull = (SQLITE_NULL == sqlite3_column_type(statement, 1));
            CostsAddRow(io_answer,
                        static_cast<uint64_t>(sqlite3_column_int64(statement, 0)) * 1009 +
                            (isNull ? 1000 : static_cast<uint64_t>(sqlite3_column_int64(statement, 1))),
                        true);
        }
        if (SQLITE_DONE != rc)
        {
            out_error = sqlite3_errmsg(m_database);
        }
        if (isLiteral)
        {
            sqlite3_finalize(statement);
        }
        return SQLITE_DONE == rc;
    }

private:
    sqlite3* m_database = nullptr;
    std::vector<sqlite3_stmt*> m_lookups;
};

// Runs a whole-table statement once on either side.
template <typename Side> CostsRun CostsRunStatement(Side& io_side, const char* in_sql, bool in_isOrdered)
{
    CostsRun run;
    const CostsStopwatch stopwatch;
    io_side.Query(in_sql, in_isOrdered, run.m_answer, run.m_error);
    run.m_cpuUs = stopwatch.CpuUs();
    run.m_wallUs = stopwatch.WallUs();
    run.m_executions = 1;
    return run;
}

// The checked keys' answer, then a timed batch: lookups for in_batchMs of processor time, at
// least two. The answer printed is the checked keys'.
template <typename Side>
CostsRun CostsRunLookups(Side& io_side, size_t in_form, const CostsOptions& in_options)
{
    CostsRun run;
    for (int64_t n = 0; (n < kCostsCheckedKeys) && run.m_error.empty(); ++n)
    {
        io_side.Lookup(in_form, CostsKeyOf(n, in_options.rows), run.m_answer, run.m_error);
    }
    CostsAnswer timed;
    const CostsStopwatch stopwatch;
    while (run.m_error.empty() && (run.m_executions < kCostsMaxBatch) &&
           ((run.m_executions < 2) || (stopwatch.CpuUs() < in_options.batchMs * 1000.0)))
    {
        io_side.Lookup(in_form, CostsKeyOf(run.m_executions, in_options.rows), timed, run.m_error);
        ++run.m_executions;
    }
    run.m_cpuUs = stopwatch.CpuUs();
    run.m_wallUs = stopwatch.WallUs();
    return run;
}

bool CostsMatches(const CostsOptions& in_options, const std::string& in_line)
{
    return std::regex_search(in_line, std::regex(in_options.filter));
}

// A line runs when --filter matches its name or the name of a line set beside it.
template <typename Line, size_t kCount>
bool CostsSelected(const CostsOptions& in_options, const Line (&in_lines)[kCount], const Line& in_line)
{
    if (CostsMatches(in_options, in_line.m_name))
    {
        return true;
    }
    for (const Line& other : in_lines)
    {
        if ((nullptr != other.m_reference) && (0 == std::strcmp(other.m_reference, in_line.m_name)) &&
            CostsMatches(in_options, other.m_name))
        {
            return true;
        }
    }
    return false;
}

int CostsLookupMain(const CostsOptions& in_options, CostsEngine& io_engine, CostsSqlite& io_peer)
{
    std::string error;
    if (!io_engine.PrepareLookups(error) || !io_peer.PrepareLookups(error))
    {
        std::cerr << "EngineCostsBench: cannot prepare the lookups: " << error << "\n";
        return 1;
    }
    for (int run = 1; run <= in_options.runs; ++run)
    {
        for (size_t form = 0; form < sizeof(kCostsLookups) / sizeof(kCostsLookups[0]); ++form)
        {
            const CostsLookup& lookup = kCostsLookups[form];
            if (CostsSelected(in_options, kCostsLookups, lookup))
            {
                CostsPrint(in_options, "lookup", lookup.m_name, lookup.m_reference, lookup.m_limit, "project",
                           run, CostsRunLookups(io_engine, form, in_options));
                CostsPrint(in_options, "lookup", lookup.m_name, lookup.m_reference, lookup.m_limit, "peer",
                           run, CostsRunLookups(io_peer, form, in_options));
            }
        }
    }
    return 0;
}

int CostsCoalesceMain(const CostsOptions& in_options, CostsEngine& io_engine, CostsSqlite& io_peer)
{
    for (int run = 1; run <= in_options.runs; ++run)
    {
        for (const CostsStatement& statement : kCostsCoalesce)
        {
            if (CostsSelected(in_options, kCostsCoalesce, statement))
            {
                const char* peerSql =
                    (nullptr != statement.m_peerSql) ? statement.m_peerSql : statement.m_sql;
                CostsPrint(in_options, "coalesce", statement.m_name, statement.m_reference, statement.m_limit,
                           "project", run,
                           CostsRunStatement(io_engine, statement.m_sql, statement.m_isOrdered));
                CostsPrint(in_options, "coalesce", statement.m_name, statement.m_reference, statement.m_limit,
                           "peer", run, CostsRunStatement(io_peer, peerSql, statement.m_isOrdered));
            }
        }
    }
    return 0;
}

int CostsTextMain(const CostsOptions& in_options, CostsEngine& io_narrow, CostsSqlite& io_peer)
{
    CostsEngine wide;
    if (!wide.Connect(in_options, in_options.wideSeed, ""))
    {
        return 1;
    }
    for (int run = 1; run <= in_options.runs; ++run)
    {
        for (const CostsStatement& statement : kCostsText)
        {
            const std::string narrowLine = std::string(statement.m_name) + ", VARCHAR";
            const std::string wideLine = std::string(statement.m_name) + ", WVARCHAR";
            if (!CostsMatches(in_options, narrowLine) && !CostsMatches(in_options, wideLine))
            {
                continue;
            }
            // SQLite reads one table of the text: its run stands beside both lines.
            const CostsRun peer = CostsRunStatement(io_peer, statement.m_sql, statement.m_isOrdered);
            CostsPrint(in_options, "text", narrowLine, nullptr, 0, "project", run,
                       CostsRunStatement(io_narrow, statement.m_sql, statement.m_isOrdered));
            CostsPrint(in_options, "text", narrowLine, nullptr, 0, "peer", run, peer);
            CostsPrint(in_options, "text", wideLine, narrowLine.c_str(), statement.m_limit, "project", run,
                       CostsRunStatement(wide, statement.m_sql, statement.m_isOrdered));
            CostsPrint(in_options, "text", wideLine, narrowLine.c_str(), statement.m_limit, "peer", run,
                       peer);
        }
    }
    return 0;
}

bool CostsParseOptions(int in_argc, char** in_argv, CostsOptions& out_options)
{
    std::string rows;
    std::string runs = std::to_string(out_options.runs);
    std::string batchMs = std::to_string(out_options.batchMs);
    const struct
    {
        const char* m_flag;
        std::string* m_value;
    } kFlags[] = {{"--part", &out_options.part},
                  {"--driver", &out_options.driver},
                  {"--work", &out_options.work},
                  {"--seed", &out_options.seed},
                  {"--wide-seed", &out_options.wideSeed},
                  {"--sqlite", &out_options.sqlite},
                  {"--label", &out_options.label},
                  {"--filter", &out_options.filter},
                  {"--rows", &rows},
                  {"--runs", &runs},
                  {"--batch-ms", &batchMs}};
    if (0 == (in_argc % 2))
    {
        return false;
    }
    for (int i = 1; i + 1 < in_argc; i += 2)
    {
        std::string* value = nullptr;
        for (const auto& flag : kFlags)
        {
            value = (0 == std::strcmp(flag.m_flag, in_argv[i])) ? flag.m_value : value;
        }
        if (nullptr == value)
        {
            return false;
        }
        *value = in_argv[i + 1];
    }
    out_options.rows = std::strtoll(rows.c_str(), nullptr, 10);
    out_options.runs = std::atoi(runs.c_str());
    out_options.batchMs = std::strtod(batchMs.c_str(), nullptr);
    return (("numbers" == out_options.part) ||
            (("text" == out_options.part) && !out_options.wideSeed.empty())) &&
           !out_options.driver.empty() && !out_options.work.empty() && !out_options.seed.empty() &&
           !out_options.sqlite.empty() && (out_options.rows > 0) && (out_options.runs > 0) &&
           (out_options.batchMs > 0);
}

} // namespace

int main(int argc, char** argv)
{
    CostsOptions options;
    if (!CostsParseOptions(argc, argv, options))
    {
        std::cerr
            << "usage: EngineCostsBench --part numbers|text --driver LIBRARY --work FOLDER --seed SEED "
               "[--wide-seed SEED] --sqlite DATABASE --rows N [--label TEXT] [--runs N] [--batch-ms MS] "
               "[--filter REGEX]\n";
        return 2;
    }
    try
    {
        std::regex check(options.filter);
    }
    catch (const std::regex_error&)
    {
        std::cerr << "EngineCostsBench: --filter " << options.filter << " is no regular expression\n";
        return 2;
    }
    CostsSqlite peer;
    CostsEngine engine;
    // N's lookups seek the store's index on K.
    if (!peer.Open(options.sqlite) ||
        !engine.Connect(options, options.seed, ("text" == options.part) ? "" : "engine.9=Y;engine.1=Y;"))
    {
        return 1;
    }
    if ("numbers" == options.part)
    {
        const int outcome = CostsLookupMain(options, engine, peer);
        return (0 != outcome) ? outcome : CostsCoalesceMain(options, engine, peer);
    }
    return CostsTextMain(options, engine, peer);
}
