// Arguments a driver manager would often check itself (bad lengths, null pointers, unknown types
// and attribute values), passed straight to the driver: each gives a diagnostic on the handle and
// a return code, never the end of the process. Every case runs in a process of its own, so a
// case that kills its process fails alone and the others still run.
#include "DirectLoad.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace VaravDirectLoad
{
namespace BadArgumentsCases
{

// Where a case's diagnostics are read.
enum class Target
{
    // No diagnostics are read; for a call that has no handle to post on.
    None,
    Env,
    Dbc,
    Stmt,
};

// One call with a faulty argument and the outcome it must have. The call runs in the child
// process, on handles that are connected and have a statement.
struct Case
{
    const char* name;
    std::function<SQLRETURN(Handles&)> call;
    Target target;
    SQLRETURN rc;
    const char* states; // joined with ","; "" for none
};

// ODBC declares its input text as non-const, so const is cast away. The literals passed here must
// not be written to.
SQLCHAR* Narrow(const char* in_text)
{
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_text));
}

// Rests on SQLWCHAR being a 16-bit unit. The u"" literals are UTF-16 whatever the width of wchar_t
// on the platform.
SQLWCHAR* Wide(const char16_t* in_text)
{
    return reinterpret_cast<SQLWCHAR*>(const_cast<char16_t*>(in_text));
}

// What a case gave: its return code, its SQLSTATEs, and whether every message text had its
// parameters filled in (no "%1%" left).
std::string Outcome(SQLRETURN in_rc, const std::vector<std::string>& in_states, bool in_isTextComplete)
{
    std::string joined;
    for (const std::string& state : in_states)
    {
        joined += (joined.empty() ? "" : ",") + state;
    }
    // The child prints this text and the parent builds the same one as its expectation, for
    // example "rc=-1 states=HY090; text complete". The parent uses it as a pattern that may match
    // anywhere, and the semicolon after the states keeps a longer list from matching a shorter
    // one.
    return "rc=" + std::to_string(in_rc) + " states=" + joined +
           (in_isTextComplete ? "; text complete" : "; text with %n%");
}

bool HasUnfilledParameter(const std::string& in_text)
{
    // The search resumes one character further on, so a percent sign that opened nothing does not
    // hide a parameter behind it: in "5%%1%" the second sign opens the match.
    for (size_t at = in_text.find('%'); std::string::npos != at; at = in_text.find('%', at + 1))
    {
        size_t end = at + 1;
        // The cast matters because isdigit is undefined for negative values, which a plain char
        // outside ASCII can have.
        while ((end < in_text.size()) && std::isdigit(static_cast<unsigned char>(in_text[end])))
        {
            ++end;
        }
        // At least one digit is required between the signs, so "%%" and "100%" do not count while
        // "%1%" and "%12%" do. The bound check covers a text that ends in "%1".
        if ((end > at + 1) && (end < in_text.size()) && ('%' == in_text[end]))
        {
            return true;
        }
    }
    return false;
}

// The child's part: runs the case on fresh handles, prints what it got, frees the handles and
// ends (the run folder is removed on the way out).
[[noreturn]] void RunInChild(const Case& in_case)
{
    // Kept on the heap so that it can be destroyed explicitly below; std::exit does not run the
    // destructors of local objects.
    std::unique_ptr<Handles> handles(new Handles());
    handles->ConnectAndAllocate();
    const SQLRETURN rc = in_case.call(*handles);
    // The diagnostics are fetched before any other call on the handle can replace them.
    std::vector<DiagRecord> records;
    switch (in_case.target)
    {
    case Target::None: break;
    case Target::Env: records = ReadDiagnostics(SQL_HANDLE_ENV, handles->env); break;
    case Target::Dbc: records = ReadDiagnostics(SQL_HANDLE_DBC, handles->dbc); break;
    case Target::Stmt: records = ReadDiagnostics(SQL_HANDLE_STMT, handles->stmt); break;
    }
    std::vector<std::string> states;
    bool isTextComplete = true;
    for (const DiagRecord& record : records)
    {
        states.push_back(record.sqlState);
        isTextComplete = isTextComplete && !HasUnfilledParameter(record.text);
    }
    // Goes to stderr because that is the stream EXPECT_EXIT compares with its pattern.
    std::fprintf(stderr, "%s\n", Outcome(rc, states, isTextComplete).c_str());
    std::fflush(stderr);
    // Comes after the printing but before the exit, so a case that breaks the freeing of its
    // handles ends with another exit code and fails as well.
    handles.reset();
    // Always 0, even for a wrong outcome: the exit code says that the process survived, and the
    // printed text says whether the result was right.
    std::exit(0);
}

void RunCases(const Case* in_begin, const Case* in_end)
{
    // A fresh process per case: the driver of this one may have threads of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In this style the child starts the test program anew and runs up to the same EXPECT_EXIT, so
    // the table has to be the same, in the same order, on every run.
    for (const Case* c = in_begin; c != in_end; ++c)
    {
        SCOPED_TRACE(c->name);
        std::vector<std::string> expected;
        std::string rest = c->states;
        while (!rest.empty())
        {
            const size_t comma = rest.find(',');
            expected.push_back(rest.substr(0, comma));
            // Without the check, npos + 1 would wrap to 0, rest would keep its whole text and the
            // loop would not end.
            rest = (std::string::npos == comma) ? std::string() : rest.substr(comma + 1);
        }
        // An EXPECT and not an ASSERT, so the remaining cases still run after one has failed.
        EXPECT_EXIT(RunInChild(*c), ::testing::ExitedWithCode(0), Outcome(c->rc, expected, true));
    }
}

// A fetched row of the test store's long values: text, wide text, binary and an INTEGER.
SQLRETURN Fetched(Handles& io_handles)
{
    // A failed execution is returned as it is and nothing is fetched. The callers test the code
    // again, so the call under test is made on a real row or not at all.
    SQLRETURN rc = ExecText(io_handles.stmt, "LONG");
    return SQL_SUCCEEDED(rc) ? Odbc().SQLFetch(io_handles.stmt) : rc;
}

TEST(BadArgumentsTest, StatementTextIsCheckedBeforeItIsRead)
{
    // SQL_NTS is -3, a negative length with a meaning of its own, so the faulty lengths here are
    // others: -2, -5 and -100. Null text is paired with a positive length, which promises
    // characters that do not exist.
    const Case kCases[] = {
        {"SQLPrepare, negative length",
         [](Handles& h) { return Odbc().SQLPrepare(h.stmt, Narrow("ECHO 1"), -5); }, Target::Stmt, SQL_ERROR,
         "HY090"},
        {"SQLPrepare, null text with a length",
         [](Handles& h) { return Odbc().SQLPrepare(h.stmt, nullptr, 6); }, Target::Stmt, SQL_ERROR, "HY009"},
        {"SQLPrepareW, negative length",
         [](Handles& h) { return Odbc().SQLPrepareW(h.stmt, Wide(u"ECHO 1"), -5); }, Target::Stmt, SQL_ERROR,
         "HY090"},
        {"SQLPrepareW, null text with a length",
         [](Handles& h) { return Odbc().SQLPrepareW(h.stmt, nullptr, 6); }, Target::Stmt, SQL_ERROR, "HY009"},
        {"SQLExecDirect, negative length",
         [](Handles& h) { return Odbc().SQLExecDirect(h.stmt, Narrow("ECHO 1"), -100); }, Target::Stmt,
         SQL_ERROR, "HY090"},
        {"SQLExecDirect, null text with a length",
         [](Handles& h) { return Odbc().SQLExecDirect(h.stmt, nullptr, 1); }, Target::Stmt, SQL_ERROR,
         "HY009"},
        {"SQLExecDirectW, negative length",
         [](Handles& h) { return Odbc().SQLExecDirectW(h.stmt, Wide(u"ECHO 1"), -2); }, Target::Stmt,
         SQL_ERROR, "HY090"},
        {"SQLExecDirectW, null text with a length",
         [](Handles& h) { return Odbc().SQLExecDirectW(h.stmt, nullptr, 6); }, Target::Stmt, SQL_ERROR,
         "HY009"},
        {"SQLExecDirect on a statement with an asynchronous call on",
         [](Handles& h)
         {
             // With asynchronous execution on, the faulty length must still be reported by the
             // first call, not after a round of SQL_STILL_EXECUTING.
             Odbc().SQLSetStmtAttr(h.stmt, SQL_ATTR_ASYNC_ENABLE,
                                   reinterpret_cast<SQLPOINTER>(SQL_ASYNC_ENABLE_ON), 0);
             return Odbc().SQLExecDirect(h.stmt, Narrow("ECHO 1"), -5);
         },
         Target::Stmt, SQL_ERROR, "HY090"},
        {"SQLNativeSql, negative length",
         [](Handles& h)
         {
             // The output buffer and length are valid, which leaves the statement text as the one
             // argument to refuse.
             SQLCHAR out[32];
             SQLINTEGER length = 0;
             return Odbc().SQLNativeSql(h.dbc, Narrow("ECHO 1"), -5, out, sizeof(out), &length);
         },
         Target::Dbc, SQL_ERROR, "HY090"},
        {"SQLNativeSql, null text with a length",
         [](Handles& h)
         {
             SQLCHAR out[32];
             SQLINTEGER length = 0;
             return Odbc().SQLNativeSql(h.dbc, nullptr, 6, out, sizeof(out), &length);
         },
         Target::Dbc, SQL_ERROR, "HY009"},
        {"SQLNativeSqlW, negative length",
         [](Handles& h)
         {
             SQLWCHAR out[32];
             SQLINTEGER length = 0;
             // The wide function counts its buffer in characters, so 32 is passed and not
             // sizeof(out), which would be twice that.
             return Odbc().SQLNativeSqlW(h.dbc, Wide(u"ECHO 1"), -5, out, 32, &length);
         },
         Target::Dbc, SQL_ERROR, "HY090"},
        {"SQLNativeSqlW, null text with a length",
         [](Handles& h)
         {
             SQLWCHAR out[32];
             SQLINTEGER length = 0;
             return Odbc().SQLNativeSqlW(h.dbc, nullptr, 6, out, 32, &length);
         },
         Target::Dbc, SQL_ERROR, "HY009"},
        // A length that is right is read as given.
        {"SQLExecDirect, a length shorter than the text",
         [](Handles& h) { return Odbc().SQLExecDirect(h.stmt, Narrow("LONG and more"), 4); }, Target::Stmt,
         SQL_SUCCESS, ""},
    };
    RunCases(std::begin(kCases), std::end(kCases));
}

TEST(BadArgumentsTest, CatalogNamesAreCheckedBeforeTheyAreRead)
{
    // Each row spoils one length and keeps the other arguments valid, so HY090 can be put down to
    // the name in its title. A null name with length 0 simply means that it was not given.
    const Case kCases[] = {
        {"SQLTables, a table name of negative length",
         [](Handles& h)
         { return Odbc().SQLTables(h.stmt, nullptr, 0, nullptr, 0, Narrow("EMP"), -5, nullptr, 0); },
         Target::Stmt, SQL_ERROR, "HY090"},
        {"SQLTablesW, a table type of negative length",
         [](Handles& h)
         { return Odbc().SQLTablesW(h.stmt, nullptr, 0, nullptr, 0, nullptr, 0, Wide(u"TABLE"), -7); },
         Target::Stmt, SQL_ERROR, "HY090"},
        {"SQLColumns, a column name of negative length",
         [](Handles& h)
         { return Odbc().SQLColumns(h.stmt, nullptr, 0, nullptr, 0, Narrow("EMP"), 3, Narrow("ID"), -9); },
         Target::Stmt, SQL_ERROR, "HY090"},
        {"SQLColumnsW, a schema name of negative length",
         [](Handles& h)
         { return Odbc().SQLColumnsW(h.stmt, nullptr, 0, Wide(u"S"), -2, Wide(u"EMP"), 3, nullptr, 0); },
         Target::Stmt, SQL_ERROR, "HY090"},
        {"SQLPrimaryKeys, a catalog name of negative length",
         [](Handles& h)
         { return Odbc().SQLPrimaryKeys(h.stmt, Narrow("C"), -4, nullptr, 0, Narrow("EMP"), SQL_NTS); },
         Target::Stmt, SQL_ERROR, "HY090"},
        {"SQLProceduresW, a procedure name of negative length",
         [](Handles& h) { return Odbc().SQLProceduresW(h.stmt, nullptr, 0, nullptr, 0, Wide(u"P"), -8); },
         Target::Stmt, SQL_ERROR, "HY090"},
        {"SQLStatistics, a table name of negative length",
         [](Handles& h)
         {
             return Odbc().SQLStatistics(h.stmt, nullptr, 0, nullptr, 0, Narrow("EMP"), -5, SQL_INDEX_ALL,
                                         SQL_QUICK);
         },
         Target::Stmt, SQL_ERROR, "HY090"},
    };
    RunCases(std::begin(kCases), std::end(kCases));
}

TEST(BadArgumentsTest, AllocHandleWithoutAnOutputPointer)
{
    // The error is posted on the parent handle: the environment for a connection, the connection
    // for a statement or a descriptor.
    const Case kCases[] = {
        // No handle to post on: the error alone.
        {"an environment",
         [](Handles&) { return Odbc().SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, nullptr); },
         Target::None, SQL_ERROR, ""},
        {"a connection", [](Handles& h) { return Odbc().SQLAllocHandle(SQL_HANDLE_DBC, h.env, nullptr); },
         Target::Env, SQL_ERROR, "HY009"},
        {"a statement", [](Handles& h) { return Odbc().SQLAllocHandle(SQL_HANDLE_STMT, h.dbc, nullptr); },
         Target::Dbc, SQL_ERROR, "HY009"},
        {"a descriptor", [](Handles& h) { return Odbc().SQLAllocHandle(SQL_HANDLE_DESC, h.dbc, nullptr); },
         Target::Dbc, SQL_ERROR, "HY009"},
    };
    RunCases(std::begin(kCases), std::end(kCases));
}

TEST(BadArgumentsTest, TypesLengthsAndAttributeValues)
{
    const Case kCases[] = {
        {"SQLGetData, a C type that does not exist",
         [](Handles& h)
         {
             char buffer[16];
             SQLLEN length = 0;
             // SQLGetData needs a current row; without one the call could fail for that reason
             // before its C type is looked at.
             SQLRETURN rc = Fetched(h);
             return SQL_SUCCEEDED(rc) ? Odbc().SQLGetData(h.stmt, 1, 9999, buffer, sizeof(buffer), &length)
                                      : rc;
         },
         Target::Stmt, SQL_ERROR, "HY003"},
        {"SQLGetData, a SQL type in place of a C type",
         [](Handles& h)
         {
             char buffer[16];
             SQLLEN length = 0;
             SQLRETURN rc = Fetched(h);
             return SQL_SUCCEEDED(rc)
                        ? Odbc().SQLGetData(h.stmt, 1, SQL_VARCHAR, buffer, sizeof(buffer), &length)
                        : rc;
         },
         Target::Stmt, SQL_ERROR, "HY003"},
        {"SQLGetData, a negative buffer length",
         [](Handles& h)
         {
             char buffer[16];
             SQLLEN length = 0;
             SQLRETURN rc = Fetched(h);
             // The column and the C type are valid, so the length of -1 is what has to be refused.
             return SQL_SUCCEEDED(rc) ? Odbc().SQLGetData(h.stmt, 1, SQL_C_CHAR, buffer, -1, &length) : rc;
         },
         Target::Stmt, SQL_ERROR, "HY090"},
        {"SQLBindCol, a C type that does not exist",
         [](Handles& h)
         {
             // A bound buffer is written by later fetches, long after the lambda has returned.
             // Static storage keeps the addresses valid even if the binding were accepted.
             static char buffer[16];
             static SQLLEN length = 0;
             return Odbc().SQLBindCol(h.stmt, 1, 9999, buffer, sizeof(buffer), &length);
         },
         Target::Stmt, SQL_ERROR, "HY003"},
        {"SQL_ATTR_AUTOCOMMIT 7",
         [](Handles& h)
         { return Odbc().SQLSetConnectAttr(h.dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(7), 0); },
         Target::Dbc, SQL_ERROR, "HY024"},
        {"SQL_ATTR_CURSOR_TYPE 99",
         [](Handles& h)
         { return Odbc().SQLSetStmtAttr(h.stmt, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(99), 0); },
         Target::Stmt, SQL_ERROR, "HY024"},
        {"SQL_ATTR_CONCURRENCY SQL_CONCUR_VALUES, valid but not supported",
         [](Handles& h)
         {
             // Unlike the 99 above, this value exists in ODBC, so it is replaced by a supported
             // one with the warning 01S02 and not refused with HY024.
             return Odbc().SQLSetStmtAttr(h.stmt, SQL_ATTR_CONCURRENCY,
                                          reinterpret_cast<SQLPOINTER>(SQL_CONCUR_VALUES), 0);
         },
         Target::Stmt, SQL_SUCCESS_WITH_INFO, "01S02"},
    };
    RunCases(std::begin(kCases), std::end(kCases));
}

} // namespace BadArgumentsCases
} // namespace VaravDirectLoad
