// The memory an execution with a text parameter takes follows the value bound, not the length its
// binding allows: text bound without a column size (of the long type, which allows 2^31 - 1
// characters) or with a very large one, compared with indexed narrow and wide columns, through
// the store's indexes, executed directly and prepared. And an allocation that fails answers HY001
// with its diagnostic record, even when the memory is gone. Each check runs in a child process of
// its own under an address-space limit it sets (RLIMIT_AS), so that what it measures depends on
// the memory taken alone, never on the machine's speed; not under the sanitizers, whose shadow
// memory no such limit admits. The driver library, the work folder and the seed come from the
// environment (VARAV_TEST_DRIVER, VARAV_TEST_WORK, VARAV_TEST_SEED).
#include "SeededOdbcSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARAV_PARAMETER_MEMORY_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VARAV_PARAMETER_MEMORY_SANITIZED 1
#endif

namespace
{

namespace SeededOdbc = Varav::Tests::SeededOdbc;

const SQLULEN kMiB = 1024 * 1024;

// A field of /proc/self/status in bytes (VmSize, VmPeak).
SQLULEN StatusBytes(const char* in_field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(in_field) + ":";
    while (std::getline(status, line))
    {
        if (0 == line.compare(0, prefix.size(), prefix))
        {
            return static_cast<SQLULEN>(std::strtoull(line.c_str() + prefix.size(), nullptr, 10)) * 1024;
        }
    }
    return 0;
}

// Sets the soft address-space limit in_room bytes above what the process holds now; 0 lifts it
// to the hard limit.
void LimitAddressSpace(SQLULEN in_room)
{
    struct rlimit limit;
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = (0 == in_room) ? limit.rlim_max : static_cast<rlim_t>(StatusBytes("VmSize") + in_room);
    setrlimit(RLIMIT_AS, &limit);
}

// How the text is bound: narrow (SQL_C_CHAR as SQL_VARCHAR) or wide (SQL_C_WCHAR as SQL_WVARCHAR).
struct Binding
{
    const char* m_name;
    SQLSMALLINT m_cType;
    SQLSMALLINT m_sqlType;
};

const Binding kBindings[] = {{"narrow", SQL_C_CHAR, SQL_VARCHAR}, {"wide", SQL_C_WCHAR, SQL_WVARCHAR}};

// The engine's modes that seek the store's indexes.
const char* const kIndexModes[] = {"engine.9=Y", "engine.9=Y;engine.3=Y;engine.operations=all"};

// The value's buffer in the binding's C type, and its length in bytes.
struct Value
{
    std::vector<char> m_bytes;
    SQLLEN m_length = 0;
};

Value Encoded(const Binding& in_binding, const std::string& in_text)
{
    Value value;
    if (SQL_C_WCHAR == in_binding.m_cType)
    {
        std::vector<SQLWCHAR> units(in_text.begin(), in_text.end());
        units.push_back(0);
        value.m_bytes.assign(reinterpret_cast<const char*>(units.data()),
                             reinterpret_cast<const char*>(units.data() + units.size()));
        value.m_length = static_cast<SQLLEN>(in_text.size() * sizeof(SQLWCHAR));
    }
    else
    {
        value.m_bytes.assign(in_text.begin(), in_text.end());
        value.m_bytes.push_back('\0');
        value.m_length = static_cast<SQLLEN>(in_text.size());
    }
    return value;
}

class ParameterMemoryTest : public ::testing::Test, protected SeededOdbc::Session
{
protected:
    static void SetUpTestSuite() { SeededOdbc::RegisterSeeded(0); }

    void SetUp() override
    {
#ifdef VARAV_PARAMETER_MEMORY_SANITIZED
        GTEST_SKIP() << "the sanitizers' shadow memory admits no address-space limit";
#endif
        // A fresh process per check: the driver of this one may have threads of its own.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }

    // Executes the statement with the value bound at the column size (directly, or prepared
    // before the binding as an application that binds after SQLPrepare does): its first column's
    // values ("," between rows), the row count of a change, or "failed <SQLSTATE> <text>".
    std::string Run(const std::string& in_sql, bool in_isDirect, const Binding& in_binding, Value& io_value,
                    SQLULEN in_columnSize)
    {
        SQLFreeStmt(m_statement, SQL_CLOSE);
        SQLFreeStmt(m_statement, SQL_RESET_PARAMS);
        SQLCHAR* text = reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_sql.c_str()));
        SQLRETURN rc = SQL_SUCCESS;
        if (!in_isDirect)
        {
            rc = SQLPrepare(m_statement, text, SQL_NTS);
        }
        if (SQL_SUCCEEDED(rc))
        {
            rc = SQLBindParameter(m_statement, 1, SQL_PARAM_INPUT, in_binding.m_cType, in_binding.m_sqlType,
                                  in_columnSize, 0, io_value.m_bytes.data(),
                                  static_cast<SQLLEN>(io_value.m_bytes.size()), &io_value.m_length);
        }
        if (SQL_SUCCEEDED(rc))
        {
            rc = in_isDirect ? SQLExecDirect(m_statement, text, SQL_NTS) : SQLExecute(m_statement);
        }
        SQLSMALLINT columns = 0;
        if (SQL_SUCCEEDED(rc))
        {
            rc = SQLNumResultCols(m_statement, &columns);
        }
        if (SQL_SUCCEEDED(rc) && (0 == columns))
        {
            SQLLEN count = 0;
            SQLRowCount(m_statement, &count);
            return std::to_string(static_cast<long long>(count)) + " rows";
        }
        std::string rows;
        while (SQL_SUCCEEDED(rc) && SQL_SUCCEEDED(rc = SQLFetch(m_statement)))
        {
            SQLINTEGER key = 0;
            SQLLEN indicator = 0;
            SQLGetData(m_statement, 1, SQL_C_SLONG, &key, 0, &indicator);
            rows += (rows.empty() ? "" : ",") + std::to_string(key);
        }
        if (SQL_NO_DATA == rc)
        {
            return rows;
        }
        const SeededOdbc::Diagnostic failure = Outcome(rc);
        return "failed " + failure.m_state + " " + failure.m_message;
    }

    // The child's part of MemoryFollowsTheValue: every statement, directly and prepared, first
    // with the value bound at its length, then without a size, then at the largest column size,
    // under a limit well above the first one's needs and far below the length the type allows;
    // prints each answer that differs from the first or whose peak grew, and ends.
    [[noreturn]] void CompareInChild(const char* in_mode, const Binding& in_binding)
    {
        struct Statement
        {
            const char* m_sql;
            const char* m_rows;
        };
        const Statement kStatements[] = {
            {"SELECT K FROM TI WHERE V = ?", "1"},
            {"SELECT K FROM TI WHERE ? = V", "1"},
            {"SELECT K FROM TI WHERE V IN (?, 'x')", "1"},
            {"SELECT K FROM TI WHERE V BETWEEN ? AND '0070'", "1"},
            {"SELECT A.K FROM TI A JOIN TI B ON A.V = B.V WHERE B.V = ?", "1"},
            {"SELECT K FROM TI WHERE W = ?", "1"},
            {"UPDATE TI SET K = K WHERE V = ?", "1 rows"},
        };
        std::ostringstream problems;
        if (!SQL_SUCCEEDED(Connect(std::string("DSN=VaravSeeded;") + in_mode)))
        {
            std::fprintf(stderr, "cannot connect\n");
            std::exit(1);
        }
        Value value = Encoded(in_binding, "007");
        // Whatever the first executions make once (the engine's tables, its threads) is made
        // before the limit.
        for (const Statement& statement : kStatements)
        {
            Run(statement.m_sql, true, in_binding, value, 3);
        }
        LimitAddressSpace(256 * kMiB);
        for (const Statement& statement : kStatements)
        {
            for (const bool isDirect : {true, false})
            {
                const std::string where =
                    std::string(statement.m_sql) + (isDirect ? " (direct)" : " (prepared)");
                const std::string sized = Run(statement.m_sql, isDirect, in_binding, value, 3);
                const SQLULEN sizedPeak = StatusBytes("VmPeak");
                if (sized != statement.m_rows)
                {
                    problems << where << " at its length: " << sized << "\n";
                }
                for (const SQLULEN size : {SQLULEN(0), SQLULEN(2147483647)})
                {
                    const std::string answer = Run(statement.m_sql, isDirect, in_binding, value, size);
                    const SQLULEN grown = StatusBytes("VmPeak") - sizedPeak;
                    if ((answer != sized) || (grown > 16 * kMiB))
                    {
                        problems << where << " at column size " << size << ": " << answer << ", peak "
                                 << (grown / kMiB) << " MiB above the execution at its length\n";
                    }
                }
            }
        }
        Disconnect();
        std::fprintf(stderr, "%s", problems.str().c_str());
        std::fflush(stderr);
        std::exit(problems.str().empty() ? 0 : 1);
    }

    // The child's part of FailedAllocationAnswersHY001: a value of 32 MiB bound at its length,
    // executed with no room left at all, then again with the limit lifted and a short value; prints
    // what each gave and ends.
    [[noreturn]] void ExhaustInChild(const Binding& in_binding, bool in_isDirect)
    {
        if (!SQL_SUCCEEDED(Connect("DSN=VaravSeeded;engine.9=Y")))
        {
            std::fprintf(stderr, "cannot connect\n");
            std::exit(1);
        }
        const std::string sql = "SELECT K FROM TI WHERE V = ?";
        Value large = Encoded(in_binding, std::string(32 * kMiB, 'a'));
        const SQLULEN characters = 32 * kMiB;
        SQLCHAR* text = reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str()));
        if (!in_isDirect)
        {
            SQLPrepare(m_statement, text, SQL_NTS);
        }
        SQLBindParameter(m_statement, 1, SQL_PARAM_INPUT, in_binding.m_cType, in_binding.m_sqlType,
                         characters, 0, large.m_bytes.data(), static_cast<SQLLEN>(large.m_bytes.size()),
                         &large.m_length);
        LimitAddressSpace(1);
        const SQLRETURN rc =
            in_isDirect ? SQLExecDirect(m_statement, text, SQL_NTS) : SQLExecute(m_statement);
        SQLCHAR state[6] = "none";
        SQLCHAR message[512] = {0};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        const SQLRETURN diagnosed = SQLGetDiagRec(SQL_HANDLE_STMT, m_statement, 1, state, &native, message,
                                                  static_cast<SQLSMALLINT>(sizeof(message)), &length);
        LimitAddressSpace(0);
        Value small = Encoded(in_binding, "007");
        const std::string again = Run(sql, in_isDirect, in_binding, small, 3);
        Disconnect();
        std::fprintf(stderr, "rc %d, record %s %s (%s), then %s\n", static_cast<int>(rc),
                     (SQL_SUCCESS == diagnosed) ? "read" : "missing", reinterpret_cast<char*>(state),
                     (0 < length) ? "with its text" : "no text", again.c_str());
        std::fflush(stderr);
        std::exit(0);
    }
};

// The peak of an execution whose text is bound without a size, or at the largest column size,
// stays that of the same value bound at its length, in the modes that seek the store's indexes,
// narrow and wide, directly and prepared: each answers the same rows under a limit that leaves
// 256 MiB, where the length the long type allows would take 2 GiB.
TEST_F(ParameterMemoryTest, MemoryFollowsTheValue)
{
    for (const char* mode : kIndexModes)
    {
        for (const Binding& binding : kBindings)
        {
            SCOPED_TRACE(std::string(mode) + ", " + binding.m_name);
            EXPECT_EXIT(CompareInChild(mode, binding), ::testing::ExitedWithCode(0), "^$");
        }
    }
}

// An execution that finds no memory left fails with HY001 and its diagnostic record, its text
// loaded though no memory was left to read it; the handle then executes again.
TEST_F(ParameterMemoryTest, FailedAllocationAnswersHY001)
{
    for (const Binding& binding : kBindings)
    {
        for (const bool isDirect : {true, false})
        {
            SCOPED_TRACE(std::string(binding.m_name) + (isDirect ? ", direct" : ", prepared"));
            EXPECT_EXIT(ExhaustInChild(binding, isDirect), ::testing::ExitedWithCode(0),
                        "^rc -1, record read HY001 \\(with its text\\), then 1\n$");
        }
    }
}

} // namespace
