// Fetch speed through unixODBC and the driver library: SELECT * of the table FetchBench made,
// every column bound with its natural C type, rowsets of 1,000 rows. A program of its own: the
// driver registers its protocol-buffers files in the process, so a program holding the same
// generated classes cannot load it. Prints one line per run, as FetchBench does:
//   mode=<odbc|odbc-nodb> rows=N frame=F wall_s=... cpu_s=... peak_rss_mib=...
// ("-nodb": without the fetch thread that decodes the next frame while the current one is read)
// Usage: OdbcFetchBench --url http://127.0.0.1:PORT/ --rows N --frame F --mode MODE --driver LIBRARY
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
};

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

uint64_t Run(const Options& in_options)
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
    const std::string sql = "SELECT * FROM BENCH_FETCH_" + std::to_string(in_options.rows);
    Check(SQLExecDirect(stmt, (SQLCHAR*)sql.c_str(), SQL_NTS), SQL_HANDLE_STMT, stmt, "SQLExecDirect");
    // ID INTEGER, B BIGINT, D DOUBLE, DEC DECIMAL(18,4), S1 and S2 VARCHAR(40), DT DATE,
    // TS TIMESTAMP(3), FLAG BOOLEAN, SM SMALLINT.
    struct Column
    {
        SQLSMALLINT cType;
        SQLLEN width;
    };
    const Column kColumns[] = {
        {SQL_C_SLONG, sizeof(SQLINTEGER)},
        {SQL_C_SBIGINT, sizeof(SQLBIGINT)},
        {SQL_C_DOUBLE, sizeof(double)},
        {SQL_C_CHAR, 24},
        {SQL_C_CHAR, 164},
        {SQL_C_CHAR, 164},
        {SQL_C_TYPE_DATE, sizeof(SQL_DATE_STRUCT)},
        {SQL_C_TYPE_TIMESTAMP, sizeof(SQL_TIMESTAMP_STRUCT)},
        {SQL_C_BIT, 1},
        {SQL_C_SSHORT, sizeof(SQLSMALLINT)},
    };
    std::vector<std::vector<char>> buffers;
    std::vector<std::vector<SQLLEN>> indicators;
    for (const Column& column : kColumns)
    {
        buffers.emplace_back(static_cast<size_t>(column.width) * rowset);
        indicators.emplace_back(rowset);
    }
    for (size_t i = 0; i < buffers.size(); ++i)
    {
        Check(SQLBindCol(stmt, static_cast<SQLUSMALLINT>(i + 1), kColumns[i].cType, buffers[i].data(),
                         kColumns[i].width, indicators[i].data()),
              SQL_HANDLE_STMT, stmt, "SQLBindCol");
    }
    uint64_t rows = 0;
    SQLRETURN code;
    while (SQL_SUCCEEDED(code = SQLFetch(stmt)))
    {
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
        else
        {
            std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (options.url.empty() || options.driver.empty())
    {
        std::fprintf(stderr, "usage: OdbcFetchBench --url URL --driver LIBRARY [--rows N] [--frame F] "
                             "[--mode odbc|odbc-nodb]\n");
        return 2;
    }
    try
    {
        const auto start = std::chrono::steady_clock::now();
        const uint64_t rows = Run(options);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rusage usage = {};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("mode=%s rows=%llu frame=%d wall_s=%.3f cpu_s=%.3f peak_rss_mib=%.1f\n",
                    options.mode.c_str(), static_cast<unsigned long long>(rows), options.frame, wall,
                    Seconds(usage.ru_utime) + Seconds(usage.ru_stime),
                    static_cast<double>(usage.ru_maxrss) / 1024.0);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
