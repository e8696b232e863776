// Fetch speed through unixODBC and the driver library, as an application sees it: the
// statement (SELECT * of the table FetchBench made, or --sql), every column bound with its
// natural C type and a buffer wide enough for its widest value (no truncation), rowsets of
// 1,000 rows, every bound cell read into a checksum. A program of its own: the driver
// registers its protocol-buffers files in the process, so a program holding the same
// generated classes cannot load it. Prints one line per run, as FetchBench does, with the
// checksum:
//   mode=<odbc|odbc-nodb> rows=N frame=F wall_s=... cpu_s=... peak_rss_mib=... checksum=...
// ("-nodb": without the fetch thread that fetches the next frame while the current one is read)
// Usage: OdbcFetchBench --url http://127.0.0.1:PORT/ --rows N --frame F --mode MODE --driver LIBRARY
//        [--sql TEXT]
#include <sql.h>
#include <sqlext.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

struct Options
{
    std::string url;
    uint64_t rows = 1000000;
    int32_t frame = 1000;
    std::string mode = "odbc";
    std::string driver;
    std::string sql;
};

// The C type a column is bound with and the width of its buffer for the widest value.
struct Binding
{
    SQLSMALLINT cType;
    SQLLEN width;
};

Binding BindingOf(SQLSMALLINT in_sqlType, SQLULEN in_columnSize)
{
    switch (in_sqlType)
    {
    case SQL_INTEGER:
        return {SQL_C_SLONG, sizeof(SQLINTEGER)};
    case SQL_SMALLINT:
        return {SQL_C_SSHORT, sizeof(SQLSMALLINT)};
    case SQL_TINYINT:
        return {SQL_C_STINYINT, sizeof(SQLSCHAR)};
    case SQL_BIGINT:
        return {SQL_C_SBIGINT, sizeof(SQLBIGINT)};
    case SQL_DOUBLE:
    case SQL_FLOAT:
    case SQL_REAL:
        return {SQL_C_DOUBLE, sizeof(double)};
    case SQL_BIT:
        return {SQL_C_BIT, 1};
    case SQL_TYPE_DATE:
    case SQL_DATE:
        return {SQL_C_TYPE_DATE, sizeof(SQL_DATE_STRUCT)};
    case SQL_TYPE_TIME:
    case SQL_TIME:
        return {SQL_C_TYPE_TIME, sizeof(SQL_TIME_STRUCT)};
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        return {SQL_C_TYPE_TIMESTAMP, sizeof(SQL_TIMESTAMP_STRUCT)};
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        // Sign, digits, point and the terminating zero.
        return {SQL_C_CHAR, static_cast<SQLLEN>(in_columnSize) + 3};
    default:
        // Character data in UTF-8: up to four bytes a character, and the terminating zero.
        return {SQL_C_CHAR, static_cast<SQLLEN>(in_columnSize) * 4 + 1};
    }
}

// FNV-1a over the bytes.
uint64_t Mix(uint64_t in_hash, const void* in_bytes, size_t in_length)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(in_bytes);
    for (size_t i = 0; i < in_length; ++i)
    {
        in_hash = (in_hash ^ bytes[i]) * 1099511628211ULL;
    }
    return in_hash;
}

void Check(SQLRETURN in_code, SQLSMALLINT in_type, SQLHANDLE in_handle, const char* in_what)
{
    if (SQL_SUCCEEDED(in_code))
    {
        return;
    }
    SQLCHAR state[6] = {0};
    SQLCHAR message[1024] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLGetDiagRec(in_type, in_handle, 1, state, &native, message, sizeof(message), &length);
    throw std::runtime_error(std::string(in_what) + ": " + reinterpret_cast<char*>(state) + " " +
                             reinterpret_cast<char*>(message));
}

uint64_t Run(const Options& in_options, uint64_t& out_checksum)
{
    const SQLULEN rowset = 1000;
    const size_t colon = in_options.url.rfind(':');
    const std::string port = in_options.url.substr(colon + 1, in_options.url.find('/', colon) - colon - 1);
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    const std::string connection = "DRIVER=" + in_options.driver + ";Host=127.0.0.1;Port=" + port +
                                   ";RowsFetchPerBlock=" + std::to_string(in_options.frame) +
                                   ";EnableDoubleBuffer=" + ("odbc-nodb" == in_options.mode ? "0" : "1");
    Check(SQLDriverConnect(dbc, nullptr, (SQLCHAR*)connection.c_str(), SQL_NTS, nullptr, 0, nullptr,
                           SQL_DRIVER_NOPROMPT),
          SQL_HANDLE_DBC, dbc, "SQLDriverConnect");
    Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), SQL_HANDLE_DBC, dbc, "SQLAllocHandle");
    Check(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rowset), 0),
          SQL_HANDLE_STMT, stmt, "SQL_ATTR_ROW_ARRAY_SIZE");
    SQLULEN fetched = 0;
    SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    Check(SQLExecDirect(stmt, (SQLCHAR*)in_options.sql.c_str(), SQL_NTS), SQL_HANDLE_STMT, stmt, "SQLExecDirect");
    SQLSMALLINT columns = 0;
    Check(SQLNumResultCols(stmt, &columns), SQL_HANDLE_STMT, stmt, "SQLNumResultCols");
    std::vector<Binding> bindings;
    std::vector<std::vector<char>> buffers;
    std::vector<std::vector<SQLLEN>> indicators;
    for (SQLUSMALLINT column = 1; column <= columns; ++column)
    {
        SQLCHAR name[256];
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT sqlType = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        Check(SQLDescribeCol(stmt, column, name, sizeof(name), &nameLength, &sqlType, &size, &digits, &nullable),
              SQL_HANDLE_STMT, stmt, "SQLDescribeCol");
        bindings.push_back(BindingOf(sqlType, size));
        buffers.emplace_back(static_cast<size_t>(bindings.back().width) * rowset);
        indicators.emplace_back(rowset);
        Check(SQLBindCol(stmt, column, bindings.back().cType, buffers.back().data(), bindings.back().width,
                         indicators.back().data()),
              SQL_HANDLE_STMT, stmt, "SQLBindCol");
    }
    uint64_t rows = 0;
    uint64_t checksum = 14695981039346656037ULL;
    SQLRETURN code;
    while (SQL_SUCCEEDED(code = SQLFetch(stmt)))
    {
        if (SQL_SUCCESS_WITH_INFO == code)
        {
            // A truncated cell would make the comparison unfair.
            Check(SQL_ERROR, SQL_HANDLE_STMT, stmt, "SQLFetch warned");
        }
        for (SQLULEN row = 0; row < fetched; ++row)
        {
            for (size_t column = 0; column < bindings.size(); ++column)
            {
                const SQLLEN indicator = indicators[column][row];
                const char* cell = buffers[column].data() + row * static_cast<size_t>(bindings[column].width);
                if (SQL_NULL_DATA == indicator)
                {
                    checksum = Mix(checksum, "\0N", 2);
                }
                else if (SQL_C_CHAR == bindings[column].cType)
                {
                    checksum = Mix(checksum, cell, static_cast<size_t>(indicator));
                }
                else
                {
                    checksum = Mix(checksum, cell, static_cast<size_t>(bindings[column].width));
                }
            }
        }
        rows += fetched;
    }
    if (SQL_NO_DATA != code)
    {
        Check(code, SQL_HANDLE_STMT, stmt, "SQLFetch");
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    out_checksum = checksum;
    return rows;
}

double Seconds(const timeval& in_time)
{
    return static_cast<double>(in_time.tv_sec) + static_cast<double>(in_time.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string arg = argv[i];
        const std::string value = argv[i + 1];
        if ("--url" == arg)
        {
            options.url = value;
        }
        else if ("--rows" == arg)
        {
            options.rows = std::stoull(value);
        }
        else if ("--frame" == arg)
        {
            options.frame = std::stoi(value);
        }
        else if ("--mode" == arg)
        {
            options.mode = value;
        }
        else if ("--driver" == arg)
        {
            options.driver = value;
        }
        else if ("--sql" == arg)
        {
            options.sql = value;
        }
        else
        {
            std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (options.url.empty() || options.driver.empty())
    {
        std::fprintf(stderr, "usage: OdbcFetchBench --url URL --driver LIBRARY [--rows N] [--frame F] "
                             "[--mode odbc|odbc-nodb] [--sql TEXT]\n");
        return 2;
    }
    if (options.sql.empty())
    {
        options.sql = "SELECT * FROM BENCH_FETCH_" + std::to_string(options.rows);
    }
    try
    {
        const auto start = std::chrono::steady_clock::now();
        uint64_t checksum = 0;
        const uint64_t rows = Run(options, checksum);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rusage usage = {};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("mode=%s rows=%llu frame=%d wall_s=%.3f cpu_s=%.3f peak_rss_mib=%.1f checksum=%016llx\n",
                    options.mode.c_str(), static_cast<unsigned long long>(rows), options.frame, wall,
                    Seconds(usage.ru_utime) + Seconds(usage.ru_stime),
                    static_cast<double>(usage.ru_maxrss) / 1024.0, static_cast<unsigned long long>(checksum));
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
