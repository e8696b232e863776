// The test data store beside SQLite over the same rows: the memory that holds a large generated
// table (Tests/SQLEngine/Programs/LargeSeed/generate_seed.py --text-key --index), the time to load
// it, the first and the second indexed lookup of a connection, an INSERT of many rows with
// parameter arrays and an UPDATE of a tenth of the rows. One side a process (--side project or
// --side peer), so that each one's resident memory is its own; the caller runs both several
// times and compares medians (scripts/bench.sh engine, ENGINE_PARTS=store).
//   project: the seeded store through unixODBC and the test build of the driver. A first
//     connection over a one-row seed loads the driver; then a connection over the large seed
//     loads it: its time and the growth of the resident memory (VmRSS) and of its peak (VmHWM).
//   peer: SQLite in memory with its default settings: the same rows (read beforehand from the
//     generated database) inserted in one transaction with the seed's indexes: its time and the
//     growth of the resident memory.
// Then on both sides: the same indexed lookup by ROWS_BIG.ID twice (milliseconds of each, statement
// text and key new each time), --insert-rows new rows with parameter arrays of 1,000 (SQLite: one
// transaction a thousand rows, a prepared INSERT) and an UPDATE of the rows with G3 < 100 (about a
// tenth), with times (processor time of the process) and the growth of the resident memory.
// Prints one "name value" line each.
// Usage: EngineStoreBench --side project|peer --work FOLDER --seed SEED --sqlite DATABASE
//        [--driver LIBRARY] [--insert-rows N]
#include "SeededOdbcSupport.h"

#include <sqlite3.h>

#include <ctime>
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

// The command line as main parsed it. An empty string means that the option was not given, and
// main checks the ones that the chosen side needs before it starts that side.
struct StoreBenchOptions
{
    std::string side;
    std::string driver;
    std::string work;
    std::string seed;
    std::string sqlite;
    // Taken in whole arrays: both sides step by kStoreBenchArray until this number is reached, so
    // 2500 inserts 3000 rows, and 0 or less inserts none.
    int64_t insertRows = 100000;
};

// Rows in one parameter array of the project and in one transaction of the peer; the buffers and
// strides of both Insert methods follow from it, so both sides work in equal batches.
constexpr size_t kStoreBenchArray = 1000;

// A number of /proc/self/status in kB ("VmRSS:", "VmHWM:") as MiB.
double StoreBenchStatusMiB(const char* in_key)
{
    std::ifstream input("/proc/self/status");
    std::string line;
    const size_t keyLength = std::strlen(in_key);
    while (std::getline(input, line))
    {
        // The key carries its colon, so it matches the whole field name at the start of the line
        // and not a longer name with the same beginning.
        if (0 == line.compare(0, keyLength, in_key))
        {
            // strtoull skips the blanks after the key and stops at the unit: "VmRSS:   204800 kB"
            // gives 204800 / 1024 = 200.0.
            return static_cast<double>(std::strtoull(line.c_str() + keyLength, nullptr, 10)) / 1024.0;
        }
    }
    // Reached when the file cannot be read or has no such field; the caller then sees 0 instead of
    // an error.
    return 0;
}

// The processor time of the process (all its threads) in milliseconds: on a shared machine it
// shows the work done better than the time on the clock, which is printed beside it.
double StoreBenchNowMs()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

void StoreBenchPrint(const char* in_name, double in_value)
{
    std::printf("%s %.3f\n", in_name, in_value);
    // Flushed at once because a piped stdout is fully buffered: the figures measured so far reach
    // the caller even when a later step ends the process.
    std::fflush(stdout);
}

// The values of the i-th inserted row (from 0), the same on both sides.
struct StoreBenchRow
{
    int32_t m_id;
    int32_t m_g3;
    int32_t m_g6;
    int32_t m_n;
    // Holds the 8 characters of the text and its terminator; the size of 16 is also the stride
    // between the elements of the text array in the project's Insert.
    char m_tk[16];
};

// Depends on nothing but its arguments, so both sides insert equal rows. With in_first 20000000
// and in_i 123456 the row is ID 20123456, G3 456, G6 123456, N 395 (123456 % 2001 = 1395, less
// 1000) and TK "n0123456".
StoreBenchRow StoreBenchInserted(int64_t in_first, int64_t in_i)
{
    StoreBenchRow row;
    row.m_id = static_cast<int32_t>(in_first + in_i);
    // Runs through 0 to 999, so every batch of 1,000 adds exactly 100 rows with G3 < 100, which
    // the later UPDATE also changes.
    row.m_g3 = static_cast<int32_t>(in_i % 1000);
    row.m_g6 = static_cast<int32_t>(in_i % 1000000);
    row.m_n = static_cast<int32_t>(in_i % 2001) - 1000;
    // The remainder keeps the number within seven digits, so the text is always 8 characters long,
    // the size with which the project binds the fifth parameter.
    std::snprintf(row.m_tk, sizeof(row.m_tk), "n%07d", static_cast<int>(in_i % 10000000));
    return row;
}

// The order of the columns is the order in which both Insert methods number their parameters, 1 to
// 5; change them together.
constexpr const char* kStoreBenchInsert = "INSERT INTO ROWS_BIG (ID, G3, G6, N, TK) VALUES (?, ?, ?, ?, ?)";
constexpr const char* kStoreBenchUpdate = "UPDATE ROWS_BIG SET N = N + 1 WHERE G3 < 100";

// The project's side.
class StoreBenchProject
{
public:
    // ODBC wants this order: disconnect, free the connection, then free the environment.
    // SQLDisconnect also drops the statements left on a connection, so m_statement has no free of
    // its own. Handles that Run never allocated are still null and are skipped.
    ~StoreBenchProject()
    {
        for (SQLHDBC connection : {m_small, m_large})
        {
            if (SQL_NULL_HDBC != connection)
            {
                SQLDisconnect(connection);
                SQLFreeHandle(SQL_HANDLE_DBC, connection);
            }
        }
        if (SQL_NULL_HENV != m_environment)
        {
            SQLFreeHandle(SQL_HANDLE_ENV, m_environment);
        }
    }

    // Stops at the first step that fails; the lines printed until then stay printed. The order
    // matters: the small connection comes before the baseline of the load, the lookups before the
    // INSERT, and the UPDATE last, over the seeded and the new rows.
    bool Run(const StoreBenchOptions& in_options)
    {
        // The section name here is the DSN that Connect asks for, so this has to be in place
        // before the first connection.
        if (!Varav::Tests::SeededOdbc::Register(in_options.work, in_options.driver,
                                                "[VaravStoreBench]\nDriver=VaravTestDriver\nSERVER=local\n",
                                                0) ||
            !Varav::Tests::SeededOdbc::WriteFile(in_options.work + "/varav.ini",
                                                 "[Driver]\nANSIENCODING=UTF-8\nLogLevel=0\nLogPath=" +
                                                     in_options.work + "\nMemoryManagerStrategy=3\n"))
        {
            return Fail("cannot write the work folder");
        }
        const std::string small = in_options.work + "/one-row.seed";
        Varav::Tests::SeededOdbc::WriteFile(small, "table LARGE.ONE\n  column ID INTEGER\n  row 1\nend\n");
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_environment);
        // The ODBC version must be set before a connection is allocated on the environment; the
        // driver manager refuses the allocation otherwise.
        SQLSetEnvAttr(m_environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        // m_small stays open until the destructor, so the driver remains loaded while the large
        // seed is measured.
        if (!Connect(m_small, small))
        {
            return false;
        }
        // Taken after the first connection, so that the driver's own code and start-up memory are
        // not counted as memory of the table.
        const double rssBefore = StoreBenchStatusMiB("VmRSS:");
        const double start = StoreBenchNowMs();
        if (!Connect(m_large, in_options.seed))
        {
            return false;
        }
        StoreBenchPrint("load_ms", StoreBenchNowMs() - start);
        StoreBenchPrint("rss_mib", StoreBenchStatusMiB("VmRSS:") - rssBefore);
        // The peak is set against the same baseline as the resident memory: 40 MiB before, 240
        // after and a peak of 300 print rss_mib 200 and peak_mib 260. The difference is memory
        // needed only while loading.
        StoreBenchPrint("peak_mib", StoreBenchStatusMiB("VmHWM:") - rssBefore);
        SQLHSTMT statement = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, m_large, &statement);
        // Kept in the member because Execute, FetchAll, Update and StatementFail all work on it;
        // both lookups and the UPDATE reuse this one statement.
        m_statement = statement;
        for (const char* name : {"first_lookup_ms", "second_lookup_ms"})
        {
            // The first letter of the printed name selects the key: "first..." takes 4242,
            // "second..." takes 777777 % 1000000 + 1 = 777778. The seed must hold each ID exactly
            // once, or the run fails. The peer uses the same two keys.
            const int32_t key = ('f' == name[0]) ? 4242 : 777777 % 1000000 + 1;
            const std::string sql = "SELECT ID, G3, N FROM ROWS_BIG WHERE ID = " + std::to_string(key);
            const double began = StoreBenchNowMs();
            // The fetch belongs to the measured time, so a driver that finds the row only at the
            // fetch is charged for it too.
            if (!Execute(sql) || (1 != FetchAll()))
            {
                return Fail("the lookup gave no row");
            }
            StoreBenchPrint(name, StoreBenchNowMs() - began);
        }
        // The UPDATE runs only after a complete INSERT, since its row count includes inserted
        // rows.
        return Insert(in_options) && Update();
    }

private:
    // The handle goes straight into the caller's member, so the destructor frees it even when the
    // connection fails.
    bool Connect(SQLHDBC& out_connection, const std::string& in_seed)
    {
        SQLAllocHandle(SQL_HANDLE_DBC, m_environment, &out_connection);
        // The store's indexes in use (data-engine properties 9 and 1).
        const std::string text =
            "engine.9=Y;engine.1=Y;DSN=VaravStoreBench;UID=tester;PWD=secret;SEED=" + in_seed;
        // SQL_DRIVER_NOPROMPT makes an incomplete connection string an error instead of a dialog.
        // The cast is needed because ODBC declares its input text as non-const.
        if (!SQL_SUCCEEDED(SQLDriverConnect(out_connection, nullptr,
                                            reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())),
                                            SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)))
        {
            const Varav::Tests::SeededOdbc::Diagnostic diagnostic =
                Varav::Tests::SeededOdbc::FirstDiagnostic(SQL_HANDLE_DBC, out_connection);
            return Fail("cannot connect: " + diagnostic.m_state + " " + diagnostic.m_message);
        }
        return true;
    }

    bool Execute(const std::string& in_sql)
    {
        if (!SQL_SUCCEEDED(SQLExecDirect(
                m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_sql.c_str())), SQL_NTS)))
        {
            return StatementFail(in_sql);
        }
        return true;
    }

    // The rows of the current result, fetched one by one.
    int64_t FetchAll()
    {
        int64_t rows = 0;
        while (SQL_SUCCEEDED(SQLFetch(m_statement)))
        {
            ++rows;
        }
        // An open cursor would make the next SQLExecDirect on this statement fail with an invalid
        // cursor state.
        SQLCloseCursor(m_statement);
        return rows;
    }

    // Works on a statement of its own, so that the array size and the parameter bindings do not
    // stay on m_statement, which runs the UPDATE next. The bindings are made once; each pass
    // refills the same buffers and executes again.
    bool Insert(const StoreBenchOptions& in_options)
    {
        SQLHSTMT statement = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, m_large, &statement);
        // Sized here and never resized: SQLBindParameter keeps the addresses, and the driver reads
        // the buffers only at SQLExecute.
        std::vector<SQLINTEGER> ids(kStoreBenchArray), g3s(kStoreBenchArray), g6s(kStoreBenchArray),
            ns(kStoreBenchArray);
        std::vector<char> tks(kStoreBenchArray * 16);
        // One block of 1,000 entries for each of the five parameters: row r of parameter p (from
        // 0) is at p * 1000 + r. The integers leave theirs at 0, which means not null; the text
        // entries are set row by row.
        std::vector<SQLLEN> lengths(kStoreBenchArray * 5, 0);
        SQLSetStmtAttr(statement, SQL_ATTR_PARAM_BIND_TYPE,
                       reinterpret_cast<SQLPOINTER>(SQL_PARAM_BIND_BY_COLUMN), 0);
        SQLSetStmtAttr(statement, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(kStoreBenchArray), 0);
        SQLINTEGER* columns[] = {ids.data(), g3s.data(), g6s.data(), ns.data()};
        for (SQLUSMALLINT i = 0; i < 4; ++i)
        {
            // Parameters count from 1 while the arrays count from 0: i = 2 binds parameter 3 to
            // g6s, with its lengths from entry 2000 on.
            SQLBindParameter(statement, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_SLONG,
                             SQL_INTEGER, 0, 0, columns[i], 0, &lengths[i * kStoreBenchArray]);
        }
        // The buffer length of 16 is the distance from one text to the next in column-wise
        // binding, so the driver finds row i at tks[i * 16], where the loop below copies it.
        SQLBindParameter(statement, 5, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 8, 0, tks.data(), 16,
                         &lengths[4 * kStoreBenchArray]);
        if (!SQL_SUCCEEDED(SQLPrepare(
                statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(kStoreBenchInsert)), SQL_NTS)))
        {
            // StatementFail reads the diagnostic of m_statement, so the failing statement takes
            // its place first; the one replaced goes with the connection.
            m_statement = statement;
            return StatementFail(kStoreBenchInsert);
        }
        const double rssBefore = StoreBenchStatusMiB("VmRSS:");
        double spent = 0;
        const int64_t first = 20000000;
        for (int64_t done = 0; done < in_options.insertRows; done += static_cast<int64_t>(kStoreBenchArray))
        {
            // The rows are made outside the timed part, so insert_ms adds up only the SQLExecute
            // calls.
            for (size_t i = 0; i < kStoreBenchArray; ++i)
            {
                const StoreBenchRow row = StoreBenchInserted(first, done + static_cast<int64_t>(i));
                ids[i] = row.m_id;
                g3s[i] = row.m_g3;
                g6s[i] = row.m_g6;
                ns[i] = row.m_n;
                std::memcpy(&tks[i * 16], row.m_tk, 16);
                // SQL_NTS lets the driver find the length by the terminator, which the copy of all
                // 16 bytes brought along.
                lengths[4 * kStoreBenchArray + i] = SQL_NTS;
            }
            const double began = StoreBenchNowMs();
            const SQLRETURN rc = SQLExecute(statement);
            spent += StoreBenchNowMs() - began;
            if (!SQL_SUCCEEDED(rc))
            {
                m_statement = statement;
                return StatementFail(kStoreBenchInsert);
            }
        }
        StoreBenchPrint("insert_ms", spent);
        StoreBenchPrint("insert_rss_mib", StoreBenchStatusMiB("VmRSS:") - rssBefore);
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        return true;
    }

    bool Update()
    {
        const double rssBefore = StoreBenchStatusMiB("VmRSS:");
        const double began = StoreBenchNowMs();
        if (!Execute(kStoreBenchUpdate))
        {
            return false;
        }
        StoreBenchPrint("update_ms", StoreBenchNowMs() - began);
        SQLLEN rows = 0;
        // The count belongs to the last execution of this statement, so it is read before anything
        // else runs on it. Over equal data it should match the peer's update_rows.
        SQLRowCount(m_statement, &rows);
        StoreBenchPrint("update_rows", static_cast<double>(rows));
        StoreBenchPrint("update_rss_mib", StoreBenchStatusMiB("VmRSS:") - rssBefore);
        return true;
    }

    // Must come right after the failed call: the next ODBC call on the handle clears its
    // diagnostics.
    bool StatementFail(const std::string& in_sql)
    {
        const Varav::Tests::SeededOdbc::Diagnostic diagnostic =
            Varav::Tests::SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, m_statement);
        return Fail(in_sql + ": " + diagnostic.m_state + " " + diagnostic.m_message);
    }

    // Returns false so that a caller can report and leave in one statement. The text goes to
    // stderr, which keeps stdout to "name value" lines.
    static bool Fail(const std::string& in_error)
    {
        std::cerr << "EngineStoreBench: " << in_error << "\n";
        return false;
    }

    SQLHENV m_environment = SQL_NULL_HENV;
    SQLHDBC m_small = SQL_NULL_HDBC;
    SQLHDBC m_large = SQL_NULL_HDBC;
    SQLHSTMT m_statement = SQL_NULL_HSTMT;
};

// SQLite's side.
class StoreBenchPeer
{
public:
    // Closing a null database does nothing, so this also holds when Run stopped before opening it.
    // Each statement is finalized where it is used, because sqlite3_close refuses a database with
    // open statements.
    ~StoreBenchPeer() { sqlite3_close(m_database); }

    // Copies the whole source database into vectors and closes it before the first reading. The
    // vectors live until the end of the method, so their memory is in every reading and cancels
    // out of the differences.
    bool Run(const StoreBenchOptions& in_options)
    {
        // Every table's rows and the statements that made the tables and indexes, read first.
        sqlite3* source = nullptr;
        if (SQLITE_OK != sqlite3_open_v2(in_options.sqlite.c_str(), &source, SQLITE_OPEN_READONLY, nullptr))
        {
            return Fail("cannot open " + in_options.sqlite);
        }
        // A table laid out flat, row after row, in three parallel vectors of equal length: with 5
        // columns, row 2, column 3 (both from 0) is at 2 * 5 + 3 = 13 in each of them.
        struct Table
        {
            std::string m_name;
            int m_columns = 0;
            // Each value as SQLite gives it: NULL, an integer or a text.
            std::vector<sqlite3_int64> m_integers;
            std::vector<std::string> m_texts;
            std::vector<int> m_types;
        };
        std::vector<Table> tables;
        std::vector<std::string> indexes;
        std::vector<std::string> creates;
        sqlite3_stmt* master = nullptr;
        // Descending order puts "table" before "index". Indexes that SQLite makes itself for a key
        // or UNIQUE constraint have no SQL text; they are left out here and come back with the
        // CREATE TABLE.
        sqlite3_prepare_v2(
            source, "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY type DESC", -1,
            &master, nullptr);
        while (SQLITE_ROW == sqlite3_step(master))
        {
            // The text belongs to SQLite and is valid only until the next step, hence the copies
            // into strings.
            const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(master, 0));
            const std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(master, 2));
            if ("table" == type)
            {
                creates.push_back(sql);
                Table table;
                table.m_name = reinterpret_cast<const char*>(sqlite3_column_text(master, 1));
                tables.push_back(table);
            }
            else
            {
                indexes.push_back(sql);
            }
        }
        sqlite3_finalize(master);
        for (Table& table : tables)
        {
            sqlite3_stmt* read = nullptr;
            sqlite3_prepare_v2(source, ("SELECT * FROM " + table.m_name).c_str(), -1, &read, nullptr);
            // Known from the prepared statement before any step, so an empty table gets its column
            // count too.
            table.m_columns = sqlite3_column_count(read);
            while (SQLITE_ROW == sqlite3_step(read))
            {
                for (int i = 0; i < table.m_columns; ++i)
                {
                    const int type = sqlite3_column_type(read, i);
                    table.m_types.push_back(type);
                    // A value that is not an integer still adds a 0, and one that is not a text
                    // adds an empty string, so that one index fits all three vectors.
                    table.m_integers.push_back((SQLITE_INTEGER == type) ? sqlite3_column_int64(read, i) : 0);
                    table.m_texts.push_back((SQLITE_TEXT == type) ? std::string(reinterpret_cast<const char*>(
                                                                        sqlite3_column_text(read, i)))
                                                                  : std::string());
                }
            }
            sqlite3_finalize(read);
        }
        sqlite3_close(source);

        const double rssBefore = StoreBenchStatusMiB("VmRSS:");
        const double start = StoreBenchNowMs();
        sqlite3_open(":memory:", &m_database);
        Exec("BEGIN");
        for (const std::string& sql : creates)
        {
            Exec(sql);
        }
        // The indexes are made while the tables are empty, so load_ms includes keeping them up to
        // date on every insert.
        for (const std::string& sql : indexes)
        {
            Exec(sql);
        }
        for (const Table& table : tables)
        {
            std::string sql = "INSERT INTO " + table.m_name + " VALUES (";
            for (int i = 0; i < table.m_columns; ++i)
            {
                // Three columns give "VALUES (?, ?, ?)".
                sql += (0 == i) ? "?" : ", ?";
            }
            sql += ")";
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(m_database, sql.c_str(), -1, &insert, nullptr);
            for (size_t value = 0; value < table.m_types.size();
                 value += static_cast<size_t>(table.m_columns))
            {
                for (int i = 0; i < table.m_columns; ++i)
                {
                    const size_t at = value + static_cast<size_t>(i);
                    if (SQLITE_INTEGER == table.m_types[at])
                    {
                        sqlite3_bind_int64(insert, i + 1, table.m_integers[at]);
                    }
                    else if (SQLITE_TEXT == table.m_types[at])
                    {
                        // SQLITE_STATIC makes SQLite use the text in place without a copy; the
                        // vectors do not change during the load, so the pointer holds through the
                        // step.
                        sqlite3_bind_text(insert, i + 1, table.m_texts[at].c_str(),
                                          static_cast<int>(table.m_texts[at].size()), SQLITE_STATIC);
                    }
                    else
                    {
                        // sqlite3_reset keeps the bindings, so without this a NULL would take the
                        // value of the row before.
                        sqlite3_bind_null(insert, i + 1);
                    }
                }
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
        }
        Exec("COMMIT");
        StoreBenchPrint("load_ms", StoreBenchNowMs() - start);
        StoreBenchPrint("rss_mib", StoreBenchStatusMiB("VmRSS:") - rssBefore);
        // Bytes held by SQLite's own allocator in the whole process; with the source closed
        // before, they belong to the database in memory.
        StoreBenchPrint("sqlite_memory_mib", static_cast<double>(sqlite3_memory_used()) / 1048576.0);
        for (const char* name : {"first_lookup_ms", "second_lookup_ms"})
        {
            const int32_t key = ('f' == name[0]) ? 4242 : 777777 % 1000000 + 1;
            const std::string sql = "SELECT ID, G3, N FROM ROWS_BIG WHERE ID = " + std::to_string(key);
            const double began = StoreBenchNowMs();
            // Preparing is timed along with the steps, as SQLExecDirect on the project's side also
            // parses its text within the measured time.
            sqlite3_stmt* lookup = nullptr;
            sqlite3_prepare_v2(m_database, sql.c_str(), -1, &lookup, nullptr);
            int rows = 0;
            while (SQLITE_ROW == sqlite3_step(lookup))
            {
                ++rows;
            }
            sqlite3_finalize(lookup);
            StoreBenchPrint(name, StoreBenchNowMs() - began);
            if (1 != rows)
            {
                return Fail("the lookup gave no row");
            }
        }
        Insert(in_options);
        const double rssUpdate = StoreBenchStatusMiB("VmRSS:");
        const double began = StoreBenchNowMs();
        Exec(kStoreBenchUpdate);
        StoreBenchPrint("update_ms", StoreBenchNowMs() - began);
        // sqlite3_changes tells of the most recently completed INSERT, UPDATE or DELETE, so no
        // other may come between the UPDATE and this call.
        StoreBenchPrint("update_rows", sqlite3_changes(m_database));
        StoreBenchPrint("update_rss_mib", StoreBenchStatusMiB("VmRSS:") - rssUpdate);
        return true;
    }

private:
    void Insert(const StoreBenchOptions& in_options)
    {
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(m_database, kStoreBenchInsert, -1, &insert, nullptr);
        const double rssBefore = StoreBenchStatusMiB("VmRSS:");
        double spent = 0;
        const int64_t first = 20000000;
        std::vector<StoreBenchRow> rows(kStoreBenchArray);
        for (int64_t done = 0; done < in_options.insertRows; done += static_cast<int64_t>(kStoreBenchArray))
        {
            for (size_t i = 0; i < kStoreBenchArray; ++i)
            {
                // Made before the clock starts, as on the project's side.
                rows[i] = StoreBenchInserted(first, done + static_cast<int64_t>(i));
            }
            const double began = StoreBenchNowMs();
            // BEGIN and COMMIT lie within the timed part, so the cost of each transaction counts
            // in insert_ms.
            Exec("BEGIN");
            for (const StoreBenchRow& row : rows)
            {
                sqlite3_bind_int(insert, 1, row.m_id);
                sqlite3_bind_int(insert, 2, row.m_g3);
                sqlite3_bind_int(insert, 3, row.m_g6);
                sqlite3_bind_int(insert, 4, row.m_n);
                // The length -1 means up to the terminator. The text is used in place, which works
                // because row is a reference into the vector and not a copy that ends with the
                // pass.
                sqlite3_bind_text(insert, 5, row.m_tk, -1, SQLITE_STATIC);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            Exec("COMMIT");
            spent += StoreBenchNowMs() - began;
        }
        sqlite3_finalize(insert);
        StoreBenchPrint("insert_ms", spent);
        StoreBenchPrint("insert_rss_mib", StoreBenchStatusMiB("VmRSS:") - rssBefore);
    }

    void Exec(const std::string& in_sql)
    {
        char* error = nullptr;
        if (SQLITE_OK != sqlite3_exec(m_database, in_sql.c_str(), nullptr, nullptr, &error))
        {
            // SQLite may leave the message null, and a null char pointer must not go to the
            // stream. A message that is set was allocated by SQLite and is released with
            // sqlite3_free.
            std::cerr << "EngineStoreBench: " << in_sql << ": " << (error ? error : "") << "\n";
            sqlite3_free(error);
        }
    }

    static bool Fail(const std::string& in_error)
    {
        std::cerr << "EngineStoreBench: " << in_error << "\n";
        return false;
    }

    sqlite3* m_database = nullptr;
};

} // namespace

// Ends with 0 after a complete run, 1 when a step of the chosen side failed and 2 when the options
// do not suffice.
int main(int argc, char** argv)
{
    StoreBenchOptions options;
    // Options are read as pairs of name and value; a last name without a value and pairs with an
    // unknown name are passed over.
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if ("--side" == name)
        {
            options.side = value;
        }
        else if ("--driver" == name)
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
        else if ("--insert-rows" == name)
        {
            options.insertRows = std::strtoll(value.c_str(), nullptr, 10);
        }
    }
    // Each side asks only for what it uses: the project for the driver, work folder and seed, the
    // peer for the SQLite database alone.
    if ("project" == options.side && !options.driver.empty() && !options.work.empty() &&
        !options.seed.empty())
    {
        StoreBenchProject project;
        return project.Run(options) ? 0 : 1;
    }
    if ("peer" == options.side && !options.sqlite.empty())
    {
        StoreBenchPeer peer;
        return peer.Run(options) ? 0 : 1;
    }
    std::cerr << "usage: EngineStoreBench --side project|peer --work FOLDER --seed SEED --sqlite DATABASE "
                 "[--driver LIBRARY] [--insert-rows N]\n";
    return 2;
}
