// The engine's temporary storage under "MemoryManagerStrategy" 2 and an 8 MiB
// "MemoryManagerMemoryLimit" (2 MiB over the fewer rows of sanitizer and 32-bit builds), reached through unixODBC as applications reach it: sorts, groups,
// DISTINCT, a cached join, sub-query values and the index of a correlated sub-query over generated
// tables far larger than the limit give SQLite's rows, the swap files they write appear in their
// own "SWAPFILEPATH" directory readable only by their owner, and the directory is empty again once
// the cursor is closed, the execution is cancelled or the statement fails. Values longer than 256 bytes, many of them equal in their first 256 bytes,
// and text of multi-byte characters filling its declared length go through the sort and the
// DISTINCT store whole.
// The tables come from Tests/SQLEngine/Programs/LargeSeed/generate_seed.py (VARAV_SPILL_GENERATOR,
// run with VARAV_SPILL_PYTHON), which also answers the queries with SQLite; VARAV_TEST_DRIVER and
// VARAV_TEST_WORK name the driver library and the work folder. While the engine refuses to run a
// SELECT (HYC00) the cases are skipped.
#include "SeededOdbcSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

using Varav::Tests::SeededOdbc::Diagnostic;
using Varav::Tests::SeededOdbc::Environment;
using Varav::Tests::SeededOdbc::FirstDiagnostic;
using Varav::Tests::SeededOdbc::WriteFile;

constexpr uint64_t kSpillFnvOffset = 0xCBF29CE484222325ull;
constexpr uint64_t kSpillFnvPrime = 0x100000001B3ull;
// Rows a fetch asks for at once, and the bytes of each bound cell.
constexpr SQLULEN kSpillRowArray = 1000;
constexpr SQLLEN kSpillCellBytes = 1024;
constexpr SQLSMALLINT kSpillMaxColumns = 4;

// A query with SQLite's answer: the row count and the hash of the rows (in order, or as a set).
struct SpillQuery
{
    const char* m_name;
    bool m_ordered;
    const char* m_sql;
    uint64_t m_rows = 0;
    uint64_t m_hash = 0;
};

SpillQuery g_spillQueries[] = {
    {"sort", true, "SELECT ID, G3, G6, N FROM ROWS_BIG ORDER BY G6, ID"},
    {"sort descending", true, "SELECT N, ID FROM ROWS_BIG ORDER BY N DESC, ID"},
    {"group 10^6", false, "SELECT G6, SUM(N), COUNT(DISTINCT G3), COUNT(*) FROM ROWS_BIG GROUP BY G6"},
    {"group 10^3", false, "SELECT G3, SUM(N), COUNT(DISTINCT G6), COUNT(N) FROM ROWS_BIG GROUP BY G3"},
    {"distinct", false, "SELECT DISTINCT G6, N FROM ROWS_BIG"},
    {"cached join", false, "SELECT S.K, B.ID, B.N FROM SMALLS S INNER JOIN ROWS_BIG B ON S.K = B.G3"},
    {"long sort", true, "SELECT LT, ID FROM LONGS ORDER BY LT, ID"},
    {"long distinct", false, "SELECT DISTINCT LT FROM LONGS"},
    {"multi-byte sort", true, "SELECT TK, ID, LT FROM LONGS ORDER BY TK DESC, ID"},
    {"multi-byte distinct", false, "SELECT DISTINCT TK, LT FROM LONGS"},
    {"in sub-query", false,
     "SELECT ID, N FROM ROWS_BIG WHERE ID <= 20000 AND G6 IN (SELECT ID FROM ROWS_BIG WHERE G3 < 500)"},
    {"not in sub-query", false,
     "SELECT ID, N FROM ROWS_BIG WHERE ID <= 20000 AND G6 NOT IN (SELECT ID FROM ROWS_BIG WHERE G3 >= 200)"},
    {"in sub-query of every row", false, "SELECT K FROM SMALLS WHERE K IN (SELECT G6 FROM ROWS_BIG)"},
    {"hashed equi-join", false, "SELECT L.ID, L.LT, B.N FROM ROWS_BIG B INNER JOIN LONGS L ON B.ID = L.ID"},
    {"correlated exists", false,
     "SELECT K FROM SMALLS S WHERE EXISTS (SELECT * FROM ROWS_BIG B WHERE B.G3 = S.K AND B.ID > 1 AND "
     "B.N + B.G6 > S.K + 1000)"},
    {"correlated sum", true,
     "SELECT K, (SELECT SUM(B.N + B.ID + B.G6) FROM ROWS_BIG B WHERE B.G3 = S.K AND B.ID > 0) AS T FROM SMALLS S "
     "ORDER BY T, K"},
};

// The query of the given name.
const SpillQuery& SpillQueryNamed(const std::string& in_name)
{
    for (const SpillQuery& query : g_spillQueries)
    {
        if (in_name == query.m_name)
        {
            return query;
        }
    }
    std::abort();
}

void SpillHashBytes(uint64_t& io_hash, const char* in_bytes, size_t in_length)
{
    for (size_t i = 0; i < in_length; ++i)
    {
        io_hash = (io_hash ^ static_cast<unsigned char>(in_bytes[i])) * kSpillFnvPrime;
    }
}

// The names in the directory, "." and ".." aside.
std::vector<std::string> SpillDirectoryEntries(const std::string& in_directory)
{
    std::vector<std::string> names;
    DIR* directory = opendir(in_directory.c_str());
    if (nullptr == directory)
    {
        return names;
    }
    while (const dirent* entry = readdir(directory))
    {
        const std::string name = entry->d_name;
        if (("." != name) && (".." != name))
        {
            names.push_back(name);
        }
    }
    closedir(directory);
    return names;
}

// "name mode" of each file in the directory, for messages.
std::string SpillDirectoryText(const std::string& in_directory)
{
    std::ostringstream text;
    for (const std::string& name : SpillDirectoryEntries(in_directory))
    {
        struct stat info;
        const bool known = (0 == stat((in_directory + "/" + name).c_str(), &info));
        text << name << " " << std::oct << (known ? (info.st_mode & 07777) : 0) << std::dec << "; ";
    }
    return text.str();
}

// Watches the swap directory from its own thread while a statement runs: whether files appeared
// and whether every file seen was readable and writable by its owner only.
class SpillWatcher
{
public:
    // The directory is watched for new files before the constructor returns, so that a file made
    // and removed while the watching thread waits for the processor is still counted.
    explicit SpillWatcher(const std::string& in_directory)
        : m_directory(in_directory), m_events(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          m_thread([this]() { Watch(); })
    {
        if (0 <= m_events)
        {
            inotify_add_watch(m_events, m_directory.c_str(), IN_CREATE | IN_MOVED_TO);
        }
    }

    ~SpillWatcher()
    {
        Stop();
        if (0 <= m_events)
        {
            close(m_events);
        }
    }

    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
        {
            m_thread.join();
            m_filesSeen += CreatedFiles();
        }
    }

    size_t FilesSeen() const { return m_filesSeen; }
    bool ModesPrivate() const { return m_modesPrivate; }

private:
    // Looks at the files as they stand, for their modes, until stopped.
    void Watch()
    {
        while (!m_stop)
        {
            for (const std::string& name : SpillDirectoryEntries(m_directory))
            {
                struct stat info;
                if (0 == stat((m_directory + "/" + name).c_str(), &info))
                {
                    ++m_filesSeen;
                    m_modesPrivate = m_modesPrivate && (0600 == (info.st_mode & 07777));
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // The files made in the directory since the watch began.
    size_t CreatedFiles()
    {
        size_t created = 0;
        alignas(struct inotify_event) char buffer[4096];
        for (;;)
        {
            const ssize_t length = (0 <= m_events) ? read(m_events, buffer, sizeof(buffer)) : -1;
            if (length <= 0)
            {
                return created;
            }
            for (ssize_t at = 0; at < length;)
            {
                const struct inotify_event* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
                created += (0 != (event->mask & (IN_CREATE | IN_MOVED_TO))) ? 1 : 0;
                at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
            }
        }
    }

    std::string m_directory;
    int m_events;
    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_filesSeen{0};
    std::atomic<bool> m_modesPrivate{true};
    std::thread m_thread;
};

// The ID of the last row of ROWS_BIG as the generator orders it for --seed 7 (its scramble of
// position rows - 1: multiplier 48287, offset 7 * 7919).
uint64_t SpillLastGeneratedId()
{
    const uint64_t rows = VARAV_SPILL_ROWS;
    return ((rows - 1) * 48287u + 7u * 7919u) % rows + 1;
}

// What a run of a query saw.
struct SpillRun
{
    // Refused as not supported yet: the engine does not run the statement.
    bool m_pending = false;
    Diagnostic m_failure;
    uint64_t m_rows = 0;
    uint64_t m_hash = 0;
    // The swap files seen while it ran, and whether each had mode 0600.
    size_t m_swapFiles = 0;
    bool m_swapModesPrivate = true;
};

class SpillTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const std::string work = Environment("VARAV_TEST_WORK");
        mkdir(work.c_str(), 0700);
        std::string swapTemplate = work + "/swapXXXXXX";
        std::vector<char> buffer(swapTemplate.begin(), swapTemplate.end());
        buffer.push_back('\0');
        ASSERT_NE(nullptr, mkdtemp(buffer.data()));
        s_swapDirectory = buffer.data();
        s_seed = work + "/large.seed";
        s_database = work + "/large.db";
        const std::string& database = s_database;
        const std::string run = "'" + Environment("VARAV_SPILL_PYTHON") + "' '" + Environment("VARAV_SPILL_GENERATOR") +
                                "' --sqlite '" + database + "'";
        ASSERT_EQ(0, std::system((run + " --rows " + std::to_string(VARAV_SPILL_ROWS) + " --long-rows " +
                                  std::to_string(VARAV_SPILL_LONG_ROWS) + " --seed 7 --seed-file '" + s_seed + "'")
                                     .c_str()));
        std::string queries;
        for (const SpillQuery& query : g_spillQueries)
        {
            queries += std::string(query.m_sql) + "\n";
        }
        ASSERT_TRUE(WriteFile(work + "/queries.txt", queries));
        ASSERT_EQ(0, std::system((run + " --queries '" + work + "/queries.txt' --answers '" + work + "/answer'")
                                     .c_str()));
        int number = 0;
        for (SpillQuery& query : g_spillQueries)
        {
            const std::string path = work + "/answer." + std::to_string(++number);
            std::ifstream answer(path, std::ios::binary);
            ASSERT_TRUE(static_cast<bool>(answer)) << path;
            query.m_hash = query.m_ordered ? kSpillFnvOffset : 0;
            for (std::string line; std::getline(answer, line);)
            {
                uint64_t hash = kSpillFnvOffset;
                SpillHashBytes(hash, line.data(), line.size());
                query.m_hash = query.m_ordered ? ((query.m_hash ^ hash) * kSpillFnvPrime) : (query.m_hash + hash);
                ++query.m_rows;
            }
            answer.close();
            std::remove(path.c_str());
        }
        ASSERT_TRUE(Varav::Tests::SeededOdbc::Register(
            work, Environment("VARAV_TEST_DRIVER"),
            "[VaravSpill]\nDriver=VaravTestDriver\nSERVER=local\nSEED=" + s_seed + "\n", 0));
        // The memory manager reads its settings once, when the driver first needs it.
        ASSERT_TRUE(WriteFile(work + "/varav.ini", "[Driver]\nANSIENCODING=UTF-8\nLogLevel=0\nLogPath=" + work +
                                                       "\nMemoryManagerStrategy=2\nMemoryManagerMemoryLimit=" +
                                                       std::to_string(VARAV_SPILL_LIMIT_MIB) + "\nSWAPFILEPATH=" +
                                                       s_swapDirectory + "\n"));
        // One connection for every case: each connection loads the seed anew.
        s_session.reset(new Varav::Tests::SeededOdbc::Session());
        // Index joins off: the cached join must read its inner operand through the cache, and an index
        // over the large table would have to fit the limit (HY013 otherwise).
        ASSERT_TRUE(SQL_SUCCEEDED(s_session->Connect("DSN=VaravSpill;ENGINE.2=Y;ENGINE.1=N")));
    }

    void SetUp() override
    {
        ASSERT_NE(nullptr, s_session);
        ASSERT_TRUE(s_session->m_connected);
        m_statement = s_session->m_statement;
    }

    // The return code and the first diagnostic record of the statement the case uses.
    Diagnostic Outcome(SQLRETURN in_rc)
    {
        Diagnostic outcome = FirstDiagnostic(SQL_HANDLE_STMT, m_statement);
        outcome.m_rc = in_rc;
        return outcome;
    }

    static void TearDownTestSuite()
    {
        s_session.reset();
        for (const std::string& name : SpillDirectoryEntries(s_swapDirectory))
        {
            std::remove((s_swapDirectory + "/" + name).c_str());
        }
        rmdir(s_swapDirectory.c_str());
        std::remove(s_seed.c_str());
        std::remove(s_database.c_str());
    }


    // Binds up to four columns as text, column-wise, kSpillRowArray rows a fetch.
    void Bind()
    {
        SQLSetStmtAttr(m_statement, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
        SQLSetStmtAttr(m_statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(kSpillRowArray), 0);
        SQLSetStmtAttr(m_statement, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0);
        m_cells.assign(static_cast<size_t>(kSpillMaxColumns) * kSpillRowArray * kSpillCellBytes, '\0');
        m_indicators.assign(static_cast<size_t>(kSpillMaxColumns) * kSpillRowArray, 0);
        for (SQLSMALLINT column = 0; column < kSpillMaxColumns; ++column)
        {
            SQLBindCol(m_statement, static_cast<SQLUSMALLINT>(column + 1), SQL_C_CHAR,
                       &m_cells[static_cast<size_t>(column) * kSpillRowArray * kSpillCellBytes], kSpillCellBytes,
                       &m_indicators[static_cast<size_t>(column) * kSpillRowArray]);
        }
    }

    // Runs the query and hashes every row as SetUpTestSuite hashes the lines of SQLite's answers
    // while a watcher looks at the swap directory; the cursor is closed at the end.
    SpillRun Run(const SpillQuery& in_query)
    {
        SpillRun run;
        SpillWatcher watcher(s_swapDirectory);
        RunWatched(in_query, run);
        watcher.Stop();
        run.m_swapFiles = watcher.FilesSeen();
        run.m_swapModesPrivate = watcher.ModesPrivate();
        return run;
    }

    void RunWatched(const SpillQuery& in_query, SpillRun& io_run)
    {
        SpillRun& run = io_run;
        SQLFreeStmt(m_statement, SQL_UNBIND);
        SQLSMALLINT columns = 0;
        const SQLRETURN executed =
            SQLExecDirect(m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_query.m_sql)), SQL_NTS);
        if (!SQL_SUCCEEDED(executed))
        {
            run.m_failure = Outcome(executed);
            run.m_pending = ("HYC00" == run.m_failure.m_state);
            return;
        }
        SQLNumResultCols(m_statement, &columns);
        if ((columns < 1) || (columns > kSpillMaxColumns))
        {
            ADD_FAILURE() << in_query.m_sql << ": " << columns << " columns";
            SQLCloseCursor(m_statement);
            return;
        }
        Bind();
        // Unbound extra columns would be read from an unbound slot; unbind those past the result.
        for (SQLSMALLINT column = static_cast<SQLSMALLINT>(columns + 1); column <= kSpillMaxColumns; ++column)
        {
            SQLBindCol(m_statement, static_cast<SQLUSMALLINT>(column), SQL_C_CHAR, nullptr, 0, nullptr);
        }
        uint64_t total = in_query.m_ordered ? kSpillFnvOffset : 0;
        for (;;)
        {
            const SQLRETURN fetched = SQLFetch(m_statement);
            if (SQL_NO_DATA == fetched)
            {
                break;
            }
            if (!SQL_SUCCEEDED(fetched))
            {
                run.m_failure = Outcome(fetched);
                break;
            }
            for (SQLULEN row = 0; row < m_fetched; ++row)
            {
                uint64_t hash = kSpillFnvOffset;
                for (SQLSMALLINT column = 0; column < columns; ++column)
                {
                    const size_t cell = static_cast<size_t>(column) * kSpillRowArray + row;
                    const SQLLEN indicator = m_indicators[cell];
                    if (SQL_NULL_DATA == indicator)
                    {
                        SpillHashBytes(hash, "NULL", 4);
                    }
                    else
                    {
                        const char* text = &m_cells[cell * kSpillCellBytes];
                        SpillHashBytes(hash, text, std::char_traits<char>::length(text));
                    }
                    SpillHashBytes(hash, "\x1f", 1);
                }
                ++run.m_rows;
                total = in_query.m_ordered ? ((total ^ hash) * kSpillFnvPrime) : (total + hash);
            }
        }
        run.m_hash = total;
        SQLCloseCursor(m_statement);
    }

    // Cancels the query as soon as a swap file appears: the execution ends with HY008 (or, when the
    // cancel came after it, the cursor closes) and no swap file stays.
    void ExpectCancelRemovesSwapFiles(const SpillQuery& in_query)
    {
        std::atomic<bool> done(false);
        std::atomic<bool> cancelled(false);
        std::thread canceller(
            [&]()
            {
                // Until the execution ends, however long a slow machine takes to reach the
                // first swap file; once it has ended, one look more: its swap files stay until
                // the cursor closes, so a thread that got no processor while the statement ran
                // still cancels.
                for (;;)
                {
                    const bool ended = done;
                    if (!SpillDirectoryEntries(s_swapDirectory).empty())
                    {
                        cancelled = SQL_SUCCEEDED(SQLCancel(m_statement));
                        return;
                    }
                    if (ended)
                    {
                        return;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
        const SQLRETURN executed =
            SQLExecDirect(m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_query.m_sql)), SQL_NTS);
        const Diagnostic outcome = Outcome(executed);
        done = true;
        canceller.join();
        if ("HYC00" == outcome.m_state)
        {
            GTEST_SKIP() << "the engine does not run it yet: " << outcome.m_message;
        }
        if (SQL_SUCCEEDED(executed))
        {
            // The cancel came after the execution: the rows are there, and closing removes the files.
            SQLCloseCursor(m_statement);
        }
        else
        {
            EXPECT_EQ("HY008", outcome.m_state) << outcome.m_message;
        }
        EXPECT_TRUE(cancelled) << in_query.m_sql << ": no swap file appeared while it ran";
        EXPECT_TRUE(SpillDirectoryEntries(s_swapDirectory).empty())
            << "left after the cancel: " << SpillDirectoryText(s_swapDirectory);
    }

    // Runs the query and compares its rows with SQLite's; the swap directory must have held
    // private files while it ran and be empty after the cursor closed.
    void ExpectSqliteRows(const SpillQuery& in_query, bool in_spills)
    {
        const SpillRun run = Run(in_query);
        if (run.m_pending)
        {
            GTEST_SKIP() << "the engine does not run it yet: " << run.m_failure.m_message;
        }
        ASSERT_EQ("", run.m_failure.m_state) << in_query.m_sql << ": " << run.m_failure.m_message;
        EXPECT_EQ(in_query.m_rows, run.m_rows) << in_query.m_sql;
        EXPECT_EQ(in_query.m_hash, run.m_hash) << in_query.m_sql;
        if (in_spills)
        {
            EXPECT_LT(0u, run.m_swapFiles) << in_query.m_sql << ": no swap file while it ran";
        }
        EXPECT_TRUE(run.m_swapModesPrivate) << in_query.m_sql << ": " << SpillDirectoryText(s_swapDirectory);
        EXPECT_TRUE(SpillDirectoryEntries(s_swapDirectory).empty())
            << in_query.m_sql << ": left after SQLCloseCursor: " << SpillDirectoryText(s_swapDirectory);
    }

    SQLHSTMT m_statement = SQL_NULL_HSTMT;
    SQLULEN m_fetched = 0;
    std::vector<char> m_cells;
    std::vector<SQLLEN> m_indicators;

    static std::string s_swapDirectory;
    static std::string s_seed;
    static std::string s_database;
    static std::unique_ptr<Varav::Tests::SeededOdbc::Session> s_session;
};

std::string SpillTest::s_swapDirectory;
std::string SpillTest::s_seed;
std::string SpillTest::s_database;
std::unique_ptr<Varav::Tests::SeededOdbc::Session> SpillTest::s_session;

TEST_F(SpillTest, ASortLargerThanTheLimitSpillsAndGivesSqliteOrder)
{
    ExpectSqliteRows(SpillQueryNamed("sort"), true);
    ExpectSqliteRows(SpillQueryNamed("sort descending"), true);
}

TEST_F(SpillTest, GroupsWithSumAndCountDistinctSpillAndGiveSqliteRows)
{
    ExpectSqliteRows(SpillQueryNamed("group 10^6"), true);
    ExpectSqliteRows(SpillQueryNamed("group 10^3"), true);
}

TEST_F(SpillTest, DistinctRowsSpillAndGiveSqliteRows)
{
    ExpectSqliteRows(SpillQueryNamed("distinct"), true);
}

// Data-engine property 2 "Y": the inner operand of the join (the large table) is cached, and the
// cache is larger than the limit. The engine caches only tables without bookmarks, and the
// store's tables offer them to applications (no setting turns them off yet), so the swap files
// are not required here.
TEST_F(SpillTest, ACachedJoinOperandLargerThanTheLimitGivesSqliteRows)
{
    ExpectSqliteRows(SpillQueryNamed("cached join"), false);
}

// An equi-join with index joins on: the smaller operand (the long values) is read into a table
// whose rows outgrow the limit and spill, and its keys into a hash that fits it; each row of the
// large table probes the hash and reads its partner's row back from the spilled table.
TEST_F(SpillTest, AHashedJoinOperandLargerThanTheLimitSpillsAndGivesSqliteRows)
{
    Varav::Tests::SeededOdbc::Session indexed;
    ASSERT_TRUE(SQL_SUCCEEDED(indexed.Connect("DSN=VaravSpill;ENGINE.1=Y")));
    const SQLHSTMT before = m_statement;
    m_statement = indexed.m_statement;
    ExpectSqliteRows(SpillQueryNamed("hashed equi-join"), true);
    m_statement = before;
}

// Values of 290 to 330 characters whose first 256 are one of seven prefixes: the sort and the
// DISTINCT store must compare and return them whole.
TEST_F(SpillTest, LongValuesGoThroughTheSortAndTheDistinctStoreWhole)
{
    ExpectSqliteRows(SpillQueryNamed("long sort"), true);
    ExpectSqliteRows(SpillQueryNamed("long distinct"), true);
}

// Eight characters of one to four bytes filling VARCHAR(8): the sort and the DISTINCT store keep
// every value whole in their rows and in the swap files.
TEST_F(SpillTest, MultiByteTextGoesThroughTheSortAndTheDistinctStoreWhole)
{
    ExpectSqliteRows(SpillQueryNamed("multi-byte sort"), true);
    ExpectSqliteRows(SpillQueryNamed("multi-byte distinct"), true);
}

// IN and NOT IN over a sub-query whose values take more than the memory they may keep: the values
// go to a sorted temporary table that spills, and the rows are SQLite's.
TEST_F(SpillTest, SubQueryValuesLargerThanTheLimitSpillAndGiveSqliteRows)
{
    ExpectSqliteRows(SpillQueryNamed("in sub-query"), true);
    ExpectSqliteRows(SpillQueryNamed("not in sub-query"), true);
    ExpectSqliteRows(SpillQueryNamed("in sub-query of every row"), true);
}

// A cancel while the sub-query's values are read and spilled removes their swap files.
TEST_F(SpillTest, ACancelWhileSubQueryValuesSpillRemovesTheSwapFiles)
{
    ExpectCancelRemovesSwapFiles(SpillQueryNamed("in sub-query of every row"));
    ExpectSqliteRows(SpillQueryNamed("in sub-query"), true);
}

// A correlated sub-query tied to the outer row by an equality reads its operand once into an
// index larger than the limit, which spills (and, should its index outgrow the memory, it reads
// the operand again per outer row instead): the rows are SQLite's, and a cancel while the index
// is written (the sort of the outer rows reads them while the statement executes) removes its
// swap files.
TEST_F(SpillTest, ACorrelatedSubQueryIndexLargerThanTheLimitSpillsAndGivesSqliteRows)
{
    // On a connection of its own with index joins on (the other cases keep them off), whose
    // statement the helpers use until the case ends.
    std::unique_ptr<Varav::Tests::SeededOdbc::Session> indexed(new Varav::Tests::SeededOdbc::Session());
    ASSERT_TRUE(SQL_SUCCEEDED(indexed->Connect("DSN=VaravSpill;ENGINE.2=Y;ENGINE.1=Y")));
    struct SessionSwap
    {
        SessionSwap(std::unique_ptr<Varav::Tests::SeededOdbc::Session>& io_other, SQLHSTMT& io_statement)
            : m_other(io_other), m_statement(io_statement)
        {
            std::swap(s_session, m_other);
            m_statement = s_session->m_statement;
        }
        ~SessionSwap()
        {
            std::swap(s_session, m_other);
            m_statement = s_session->m_statement;
        }
        std::unique_ptr<Varav::Tests::SeededOdbc::Session>& m_other;
        SQLHSTMT& m_statement;
    } swap(indexed, m_statement);
    ExpectSqliteRows(SpillQueryNamed("correlated exists"), true);
    ExpectSqliteRows(SpillQueryNamed("correlated sum"), true);
    ExpectCancelRemovesSwapFiles(SpillQueryNamed("correlated sum"));
    ExpectSqliteRows(SpillQueryNamed("correlated exists"), true);
}

// A cancel while the sort fills its swap files ends the execution and removes them.
TEST_F(SpillTest, ACancelDuringTheSortRemovesTheSwapFiles)
{
    ExpectCancelRemovesSwapFiles(SpillQueryNamed("sort"));
    // The statement runs again afterwards.
    ExpectSqliteRows(SpillQueryNamed("long distinct"), true);
}

// A division by zero in the sort's input at its last row, met after swap files were written,
// fails the statement and leaves no file behind.
TEST_F(SpillTest, AnErrorDuringTheSortRemovesTheSwapFiles)
{
    const std::string sql =
        "SELECT ID, G6 FROM ROWS_BIG ORDER BY 1000000 / (ID - " + std::to_string(SpillLastGeneratedId()) + "), ID";
    SQLFreeStmt(m_statement, SQL_UNBIND);
    SpillWatcher watcher(s_swapDirectory);
    SQLRETURN rc =
        SQLExecDirect(m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
    Diagnostic outcome = Outcome(rc);
    if ("HYC00" == outcome.m_state)
    {
        GTEST_SKIP() << "the engine does not run it yet: " << outcome.m_message;
    }
    if (SQL_SUCCEEDED(rc))
    {
        do
        {
            rc = SQLFetch(m_statement);
        } while (SQL_SUCCEEDED(rc));
        outcome = Outcome(rc);
        ASSERT_EQ(SQL_ERROR, rc) << "a division by zero went unnoticed";
        SQLCloseCursor(m_statement);
    }
    watcher.Stop();
    EXPECT_EQ("22012", outcome.m_state) << outcome.m_message;
    EXPECT_LT(0u, watcher.FilesSeen()) << "no swap file before the error";
    EXPECT_TRUE(SpillDirectoryEntries(s_swapDirectory).empty())
        << "left after the error: " << SpillDirectoryText(s_swapDirectory);
}


// A connection that promises insensitive cursors keeps the rows of an execution whole, also
// where they spill: after the first row of an unordered query over a table far larger than the
// limit, an update of every row and the deletion of all but a few on another statement of the
// connection change none of the rows the cursor gives; its swap files go when it closes.
TEST_F(SpillTest, AnInsensitiveCursorLargerThanTheLimitSpillsAndKeepsTheRowsOfItsExecution)
{
    const std::string work = Environment("VARAV_TEST_WORK");
    const std::string seed = work + "/insensitive.seed";
    const uint64_t kRows = VARAV_SPILL_ROWS / 10;
    ASSERT_TRUE(WriteFile(seed, "default schema STORE\ntable STORE.WIDE\n  column ID INTEGER NOT NULL\n"
                                "  column N INTEGER\n  column M BIGINT\n  column R VARCHAR(40)\n  generate " +
                                    std::to_string(kRows) + "\nend\n"));
    Varav::Tests::SeededOdbc::Session insensitive;
    ASSERT_TRUE(SQL_SUCCEEDED(insensitive.Connect("DSN=VaravSpill;SEED=" + seed + ";connection.39=1")));
    SQLHSTMT statement = insensitive.m_statement;
    SQLHSTMT other = SQL_NULL_HSTMT;
    ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_STMT, insensitive.m_connection, &other));
    const auto run = [&](SQLHSTMT in_statement, const char* in_sql)
    {
        const SQLRETURN rc =
            SQLExecDirect(in_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_sql)), SQL_NTS);
        EXPECT_TRUE(SQL_SUCCEEDED(rc)) << in_sql << ": " << FirstDiagnostic(SQL_HANDLE_STMT, in_statement).m_message;
        return rc;
    };
    // The rows as they are before: their count and the sums of two columns.
    run(other, "SELECT COUNT(*), SUM(N), SUM(M) FROM WIDE");
    ASSERT_EQ(SQL_SUCCESS, SQLFetch(other));
    SQLBIGINT before[3] = {0, 0, 0};
    for (SQLUSMALLINT column = 1; column <= 3; ++column)
    {
        SQLGetData(other, column, SQL_C_SBIGINT, &before[column - 1], 0, nullptr);
    }
    SQLCloseCursor(other);
    ASSERT_EQ(static_cast<SQLBIGINT>(kRows), before[0]);

    SpillWatcher watcher(s_swapDirectory);
    ASSERT_EQ(SQL_SUCCESS, run(statement, "SELECT ID, N, M, R FROM WIDE"));
    SQLBIGINT rows = 0;
    SQLBIGINT sumN = 0;
    SQLBIGINT sumM = 0;
    const auto readRow = [&]()
    {
        SQLBIGINT n = 0;
        SQLBIGINT m = 0;
        SQLGetData(statement, 2, SQL_C_SBIGINT, &n, 0, nullptr);
        SQLGetData(statement, 3, SQL_C_SBIGINT, &m, 0, nullptr);
        ++rows;
        sumN += n;
        sumM += m;
    };
    ASSERT_EQ(SQL_SUCCESS, SQLFetch(statement));
    readRow();
    watcher.Stop();
    EXPECT_LT(0u, watcher.FilesSeen()) << "the rows of the execution did not spill";
    run(other, "UPDATE WIDE SET N = N + 1, M = M - 1");
    SQLFreeStmt(other, SQL_CLOSE);
    run(other, "DELETE FROM WIDE WHERE ID > 10");
    SQLFreeStmt(other, SQL_CLOSE);
    SQLRETURN fetched = SQL_SUCCESS;
    while (SQL_SUCCEEDED(fetched = SQLFetch(statement)))
    {
        readRow();
    }
    EXPECT_EQ(SQL_NO_DATA, fetched) << FirstDiagnostic(SQL_HANDLE_STMT, statement).m_message;
    EXPECT_EQ(before[0], rows);
    EXPECT_EQ(before[1], sumN);
    EXPECT_EQ(before[2], sumM);
    SQLCloseCursor(statement);
    EXPECT_TRUE(SpillDirectoryEntries(s_swapDirectory).empty())
        << "left after the cursor closed: " << SpillDirectoryText(s_swapDirectory);
    SQLFreeHandle(SQL_HANDLE_STMT, other);
    std::remove(seed.c_str());
}

} // namespace
