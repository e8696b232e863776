// Runs the SQL corpus against the test data store's SQL engine through unixODBC: registers the
// test build of the driver and the data source "VaravTest" in ini files of a work folder,
// connects with the seed each corpus file names (SEED=<file>) and runs every record that does not
// show SQLite's own answer ("onlyif sqlite"). A record that the engine refuses with HYC00 is
// pending (listed, never passed, and told apart by whether its statement prepares or not) only
// when its statement is DML or DDL (Corpus::MayBePending; scalar functions and procedure calls
// run, so their refusal fails), and never a "statement error" record whose SQLSTATE is of
// class 42 or 21S, which the engine finds while preparing and so must give. A describe record
// only prepares, and lists the statement's parameters after its columns. Any other mismatch fails
// the run (exit 1) and prints both answers.
//
// A query record with parameters ("param", CorpusRecords.h) runs its statement with them bound;
// one with executions that stop part-way ("after") prepares its statement once and runs it with
// the record's values, then with each such execution's values (under a time-out, or cancelled
// from another thread) and with the record's values again, each of those answers checked.
// One with "keep <name>" keeps its statement prepared under that name, and the file's later
// records that name it execute it again, each describing the result columns as the first
// execution did; "direct" executes with SQLExecDirect. A "statement ok" or "statement error"
// record takes the same "keep", "direct" and "param" after its outcome, and its statement's rows,
// if any, are read to their end. A file with
// "autocommit off" runs on connections in manual-commit mode, its "commit" and "rollback" records
// calling SQLEndTran.
// A query record with the option "same" is an oracle's check: its rows must be
// those of the statements under "----" together, whatever they are (a data change of letters "I"
// answers its row count); such a record whose
// statement is refused while preparing with a class-42, class-22, 07006 or HYC00 state, or whose two
// sides fail alike, is skipped (listed and counted).
//
// usage: CorpusRunner [--every-refusal-pending] [--set name=value]... [--driver-setting name=value]...
//        [--progress FILE] <driver library> <work folder> <corpus file or folder>...
// Each --set adds a setting of the test store (engine.3=Y, engine.operations=all, ...) to every
// connection string; each --driver-setting a line of the driver's settings file
// (MemoryManagerMemoryLimit=4, ...), read once per process. --every-refusal-pending keeps every record refused with HYC00 pending (for
// builds whose engine runs no query).
#include "Corpus/CorpusRecords.h"
#include "SeededOdbcSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using Varav::Tests::Corpus::CorpusFile;
using Varav::Tests::Corpus::Record;
using Varav::Tests::Corpus::Split;
using Varav::Tests::Corpus::Trim;

// The executions of records' statements that were to stop part-way ("after"), and those of them
// that did stop (failed): the summary counts them.
size_t g_interruptions = 0;
size_t g_stopped = 0;

// The outcome of one call: its return code and, on an error, the first record's SQLSTATE and
// message.
struct Outcome
{
    SQLRETURN rc = SQL_SUCCESS;
    std::string state;
    std::string message;

    bool Failed() const { return (SQL_ERROR == rc) || (SQL_INVALID_HANDLE == rc); }
};

Outcome Diagnose(SQLRETURN in_rc, SQLSMALLINT in_type, SQLHANDLE in_handle)
{
    Outcome outcome;
    outcome.rc = in_rc;
    if ((SQL_ERROR == in_rc) || (SQL_SUCCESS_WITH_INFO == in_rc))
    {
        const Varav::Tests::SeededOdbc::Diagnostic diagnostic =
            Varav::Tests::SeededOdbc::FirstDiagnostic(in_type, in_handle);
        outcome.state = diagnostic.m_state;
        outcome.message = diagnostic.m_message;
    }
    return outcome;
}

std::string Hex(const unsigned char* in_bytes, SQLLEN in_length)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (SQLLEN i = 0; i < in_length; ++i)
    {
        text += kDigits[in_bytes[i] >> 4];
        text += kDigits[in_bytes[i] & 0x0F];
    }
    return text;
}

// One value of the current row, formatted as the corpus writes it for the letter.
Outcome ReadValue(SQLHSTMT in_statement, SQLUSMALLINT in_column, char in_letter, std::string& out_text)
{
    SQLLEN indicator = 0;
    SQLRETURN rc = SQL_SUCCESS;
    if ('I' == in_letter)
    {
        SQLBIGINT value = 0;
        rc = SQLGetData(in_statement, in_column, SQL_C_SBIGINT, &value, 0, &indicator);
        out_text = std::to_string(static_cast<long long>(value));
    }
    else if ('R' == in_letter)
    {
        double value = 0;
        rc = SQLGetData(in_statement, in_column, SQL_C_DOUBLE, &value, 0, &indicator);
        char text[512];
        std::snprintf(text, sizeof(text), "%.3f", value);
        out_text = text;
    }
    else if ('N' == in_letter)
    {
        // An exact number, read as text: every digit it has.
        char text[512] = {0};
        rc = SQLGetData(in_statement, in_column, SQL_C_CHAR, text, sizeof(text), &indicator);
        out_text = Varav::Tests::Corpus::ExactNumber(text);
    }
    else
    {
        // Text, dates and binary values in pieces, as long as they are.
        const SQLSMALLINT type = ('B' == in_letter) ? SQL_C_BINARY : SQL_C_CHAR;
        std::string bytes;
        for (;;)
        {
            unsigned char buffer[4096];
            rc = SQLGetData(in_statement, in_column, type, buffer, sizeof(buffer), &indicator);
            if ((SQL_NO_DATA == rc) || !SQL_SUCCEEDED(rc) || (SQL_NULL_DATA == indicator))
            {
                break;
            }
            size_t piece = sizeof(buffer) - ((SQL_C_CHAR == type) ? 1 : 0);
            if ((SQL_NO_TOTAL != indicator) && (static_cast<size_t>(indicator) < piece))
            {
                piece = static_cast<size_t>(indicator);
            }
            bytes.append(reinterpret_cast<const char*>(buffer), piece);
            if (SQL_SUCCESS == rc)
            {
                break;
            }
        }
        if (SQL_NO_DATA == rc)
        {
            rc = SQL_SUCCESS;
        }
        out_text = ('B' == in_letter) ? Hex(reinterpret_cast<const unsigned char*>(bytes.data()),
                                            static_cast<SQLLEN>(bytes.size()))
                                      : bytes;
        if (out_text.empty())
        {
            out_text = "(empty)";
        }
    }
    Outcome outcome = Diagnose(rc, SQL_HANDLE_STMT, in_statement);
    if (!outcome.Failed() && (SQL_NULL_DATA == indicator))
    {
        out_text = "NULL";
    }
    return outcome;
}

// A text value read piece by piece, in_piece bytes (and the terminating zero) at a time, as an
// application with a small buffer reads it: each call's length is what remains (or
// SQL_NO_TOTAL), each piece but the last fills the buffer, and a call after the last piece gives
// SQL_NO_DATA. out_problem tells what went against that.
Outcome ReadPieces(SQLHSTMT in_statement, SQLUSMALLINT in_column, size_t in_piece, std::string& out_text,
                   std::string& out_problem)
{
    std::vector<char> buffer(in_piece + 1);
    std::string bytes;
    SQLLEN total = SQL_NO_TOTAL;
    for (size_t calls = 0;; ++calls)
    {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(in_statement, in_column, SQL_C_CHAR, buffer.data(),
                                        static_cast<SQLLEN>(buffer.size()), &indicator);
        if (SQL_NO_DATA == rc)
        {
            if (0 == calls)
            {
                out_problem = "SQL_NO_DATA before the value";
            }
            break;
        }
        if (!SQL_SUCCEEDED(rc))
        {
            return Diagnose(rc, SQL_HANDLE_STMT, in_statement);
        }
        if (SQL_NULL_DATA == indicator)
        {
            if (0 != calls)
            {
                out_problem = "NULL after " + std::to_string(bytes.size()) + " bytes";
            }
            out_text = "NULL";
            return Outcome();
        }
        if ((SQL_NO_TOTAL != indicator) && (indicator < 0))
        {
            out_problem = "length " + std::to_string(static_cast<long long>(indicator));
            break;
        }
        if (SQL_NO_TOTAL != indicator)
        {
            if (SQL_NO_TOTAL == total)
            {
                total = static_cast<SQLLEN>(bytes.size()) + indicator;
            }
            else if (static_cast<SQLLEN>(bytes.size()) + indicator != total)
            {
                out_problem = "after " + std::to_string(bytes.size()) + " of " +
                              std::to_string(static_cast<long long>(total)) + " bytes the length is " +
                              std::to_string(static_cast<long long>(indicator));
                break;
            }
        }
        size_t piece = std::strlen(buffer.data());
        if (SQL_SUCCESS_WITH_INFO == rc)
        {
            if ((piece != in_piece) || ((SQL_NO_TOTAL != indicator) && (static_cast<size_t>(indicator) <= in_piece)))
            {
                out_problem = "a truncated piece of " + std::to_string(piece) + " bytes, length " +
                              std::to_string(static_cast<long long>(indicator));
                break;
            }
        }
        else if ((SQL_NO_TOTAL != indicator) && (static_cast<size_t>(indicator) != piece))
        {
            out_problem = "the last piece has " + std::to_string(piece) + " bytes, its length says " +
                          std::to_string(static_cast<long long>(indicator));
            break;
        }
        bytes.append(buffer.data(), piece);
        if (SQL_SUCCESS == rc)
        {
            SQLLEN after = 0;
            if (SQL_NO_DATA != SQLGetData(in_statement, in_column, SQL_C_CHAR, buffer.data(),
                                          static_cast<SQLLEN>(buffer.size()), &after))
            {
                out_problem = "no SQL_NO_DATA after the last piece";
            }
            break;
        }
        // Far more than the length announced (or than any value of the tests) is a loop.
        const size_t limit = (SQL_NO_TOTAL == total) ? (size_t(1) << 24) : 16 * static_cast<size_t>(total) + 4096;
        if ((calls > 100000) || (bytes.size() > limit))
        {
            out_problem = "the pieces do not end (" + std::to_string(bytes.size()) + " bytes read)";
            break;
        }
    }
    out_text = bytes.empty() ? std::string("(empty)") : bytes;
    return Outcome();
}

// Empty when the value (as the runner reads it: "NULL", "(empty)" or the text) fits the type
// SQLDescribeCol gives its column; else what does not fit.
std::string CheckFit(const Varav::Tests::SeededOdbc::ColumnDescription& in_column, const std::string& in_text)
{
    if ("NULL" == in_text)
    {
        return std::string();
    }
    const std::string text = ("(empty)" == in_text) ? std::string() : in_text;
    const std::string type = "type " + std::to_string(in_column.m_type) + "(" +
                             std::to_string(static_cast<unsigned long long>(in_column.m_size)) + "," +
                             std::to_string(in_column.m_digits) + ")";
    switch (in_column.m_type)
    {
        case SQL_DECIMAL:
        case SQL_NUMERIC:
        {
            size_t at = ('-' == text[0] || '+' == text[0]) ? 1 : 0;
            const size_t point = text.find('.');
            std::string whole = text.substr(at, (std::string::npos == point) ? std::string::npos : point - at);
            std::string fraction = (std::string::npos == point) ? std::string() : text.substr(point + 1);
            if ((whole + fraction).empty() ||
                std::string::npos != (whole + fraction).find_first_not_of("0123456789"))
            {
                return "'" + text + "' is no number of " + type;
            }
            whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
            fraction.erase(fraction.find_last_not_of('0') + 1);
            const long scale = in_column.m_digits;
            const long precision = static_cast<long>(in_column.m_size);
            if ((static_cast<long>(whole.size()) > precision - scale) || (static_cast<long>(fraction.size()) > scale))
            {
                return "'" + text + "' does not fit " + type;
            }
            return std::string();
        }
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIGINT:
        case SQL_BIT:
        {
            errno = 0;
            char* end = nullptr;
            const bool isUnsigned = (SQL_TRUE == in_column.m_unsigned);
            if (text.empty() || (isUnsigned && ('-' == text[0])))
            {
                return "'" + text + "' does not fit " + type;
            }
            const long long value = isUnsigned ? 0 : std::strtoll(text.c_str(), &end, 10);
            const unsigned long long positive = isUnsigned ? std::strtoull(text.c_str(), &end, 10) : 0;
            if ((0 != errno) || (nullptr == end) || ('\0' != *end))
            {
                return "'" + text + "' does not fit " + type;
            }
            const int bits = (SQL_BIT == in_column.m_type)        ? 1
                             : (SQL_TINYINT == in_column.m_type)  ? 8
                             : (SQL_SMALLINT == in_column.m_type) ? 16
                             : (SQL_INTEGER == in_column.m_type)  ? 32
                                                                  : 64;
            bool fits = true;
            if (SQL_BIT == in_column.m_type)
            {
                fits = (0 == value) || (1 == value) || (1 == positive);
            }
            else if (isUnsigned)
            {
                fits = (64 == bits) || (positive < (1ULL << bits));
            }
            else if (bits < 64)
            {
                fits = (value >= -(1LL << (bits - 1))) && (value < (1LL << (bits - 1)));
            }
            return fits ? std::string() : "'" + text + "' does not fit " + type;
        }
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_WCHAR:
        case SQL_WVARCHAR:
        {
            size_t characters = 0;
            for (const char c : text)
            {
                characters += ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ? 1 : 0;
            }
            if ((0 != in_column.m_size) && (characters > in_column.m_size))
            {
                return "'" + text + "' does not fit " + type;
            }
            return std::string();
        }
        default:
            return std::string();
    }
}

bool IsCharacter(SQLSMALLINT in_type)
{
    return (SQL_CHAR == in_type) || (SQL_VARCHAR == in_type) || (SQL_LONGVARCHAR == in_type) ||
           (SQL_WCHAR == in_type) || (SQL_WVARCHAR == in_type) || (SQL_WLONGVARCHAR == in_type);
}

// Whether an oracle record may be left out when a statement of it is refused with the state:
// the engine does not take the statement (class 42, HYC00, 07006 for a CAST between types that
// do not convert) or a value of it (class 22).
bool MayBeSkipped(const std::string& in_state)
{
    return (0 == in_state.compare(0, 2, "42")) || (0 == in_state.compare(0, 2, "22")) || ("HYC00" == in_state) ||
           ("07006" == in_state);
}

class Runner
{
public:
    Runner() = default;
    ~Runner() { Disconnect(); }

    // Attributes added to every connection string ("engine.3=Y;connection.89=0"), "" for none.
    void SetAttributes(const std::string& in_attributes) { m_attributes = in_attributes; }

    // Every record refused with HYC00 is pending, as long as the engine runs no query.
    void SetEveryRefusalPending(bool in_everyRefusalPending) { m_everyRefusalPending = in_everyRefusalPending; }

    // The connections made from now on run in manual-commit mode (a file's `autocommit off`).
    void SetManualCommit(bool in_manualCommit) { m_manualCommit = in_manualCommit; }

    // Connects to the data source with the seed; prints the error and returns false otherwise.
    bool Connect(const std::string& in_seed, bool in_odbc2)
    {
        Disconnect();
        m_seed = in_seed;
        m_odbc2 = in_odbc2;
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_environment);
        SQLSetEnvAttr(
            m_environment, SQL_ATTR_ODBC_VERSION,
            reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(in_odbc2 ? SQL_OV_ODBC2 : SQL_OV_ODBC3)), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_environment, &m_connection);
        // The store reports CREATE TABLE (with column and table constraints and defaults), DROP TABLE
        // and index definition, so that DDL records reach the engine.
        const std::string text =
            "DSN=VaravTest;UID=tester;PWD=secret;CreateTable=5633;DropTable=7;DdlIndex=3;SEED=" + in_seed +
            m_attributes;
        SQLCHAR out[1024];
        SQLSMALLINT length = 0;
        const Outcome outcome =
            Diagnose(SQLDriverConnect(
                         m_connection, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())),
                         SQL_NTS, out, static_cast<SQLSMALLINT>(sizeof(out)), &length, SQL_DRIVER_NOPROMPT),
                     SQL_HANDLE_DBC, m_connection);
        if (outcome.Failed())
        {
            std::cout << "FAILED connecting with " << in_seed << ": " << outcome.state << " "
                      << outcome.message << "\n";
            Disconnect();
            return false;
        }
        m_connected = true;
        if (m_manualCommit)
        {
            const Outcome set =
                Diagnose(SQLSetConnectAttr(m_connection, SQL_ATTR_AUTOCOMMIT,
                                           reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0),
                         SQL_HANDLE_DBC, m_connection);
            if (set.Failed())
            {
                std::cout << "FAILED turning auto-commit off with " << in_seed << ": " << set.state << " "
                          << set.message << "\n";
                Disconnect();
                return false;
            }
        }
        return true;
    }

    void Disconnect()
    {
        m_modes.clear();
        for (const std::pair<const std::string, std::unique_ptr<Kept>>& kept : m_kept)
        {
            if (SQL_NULL_HSTMT != kept.second->m_statement)
            {
                SQLFreeHandle(SQL_HANDLE_STMT, kept.second->m_statement);
            }
        }
        m_kept.clear();
        if (m_connected)
        {
            // A transaction the file left open is rolled back: a disconnect would refuse it.
            if (m_manualCommit)
            {
                SQLEndTran(SQL_HANDLE_DBC, m_connection, SQL_ROLLBACK);
            }
            SQLDisconnect(m_connection);
            m_connected = false;
        }
        if (SQL_NULL_HDBC != m_connection)
        {
            SQLFreeHandle(SQL_HANDLE_DBC, m_connection);
            m_connection = SQL_NULL_HDBC;
        }
        if (SQL_NULL_HENV != m_environment)
        {
            SQLFreeHandle(SQL_HANDLE_ENV, m_environment);
            m_environment = SQL_NULL_HENV;
        }
    }

    // Runs one record: an empty text when it gave the expected answer, "pending" when the
    // engine refused it with HYC00, else what went wrong.
    std::string Run(const Record& in_record)
    {
        if (Varav::Tests::Corpus::IsTransactionEnd(in_record))
        {
            const bool isCommit = ("commit" == in_record.m_header[0]);
            const Outcome ended =
                Diagnose(SQLEndTran(SQL_HANDLE_DBC, m_connection,
                                    static_cast<SQLSMALLINT>(isCommit ? SQL_COMMIT : SQL_ROLLBACK)),
                         SQL_HANDLE_DBC, m_connection);
            return ended.Failed() ? "failed with " + ended.state + ": " + ended.message : std::string();
        }
        SQLHSTMT statement = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &statement);
        std::string problem;
        const std::string& kind = in_record.m_header[0];
        if ("catalog" == kind)
        {
            problem = RunCatalog(statement, in_record);
        }
        else
        {
            problem = RunStatement(statement, in_record);
        }
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        return problem;
    }

private:
    // "pending" when the engine refused the record with HYC00 and its statement is one that may
    // still be refused (Corpus::MayBePending); else what went wrong.
    std::string Refused(const Outcome& in_outcome, const Record& in_record)
    {
        if ("HYC00" != in_outcome.state)
        {
            return "failed with " + in_outcome.state + ": " + in_outcome.message;
        }
        if (m_everyRefusalPending ||
            (("catalog" != in_record.m_header[0]) && Varav::Tests::Corpus::MayBePending(in_record.m_sql)))
        {
            return "pending";
        }
        return "refused with HYC00 (only DML and DDL may be): " + in_outcome.message;
    }

    // A pending record whose statement prepares waits for execution only; one that does not
    // prepare waits for the engine to build it.
    std::string PendingKind(const Record& in_record)
    {
        SQLHSTMT statement = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &statement);
        const SQLRETURN rc = SQLPrepare(
            statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_record.m_sql.c_str())), SQL_NTS);
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
        return SQL_SUCCEEDED(rc) ? "pending" : "pending prepare";
    }

    // Errors of the statement's text (syntax, names, grouping: class 42; column counts: 21S01
    // and 21S02) are found while the statement is prepared, before anything would run: the
    // engine gives them now, never HYC00. A cardinality violation (21000) comes from running.
    static bool FoundWhilePreparing(const std::string& in_state)
    {
        return (0 == in_state.compare(0, 2, "42")) || (0 == in_state.compare(0, 3, "21S"));
    }

    // An empty text when the lines are the expected ones; else both answers.
    static std::string Compare(const std::vector<std::string>& in_actual, const std::vector<std::string>& in_expected)
    {
        if (in_actual == in_expected)
        {
            return std::string();
        }
        return Varav::Tests::Corpus::ListValues("expected:", in_expected) + "\n  " +
               Varav::Tests::Corpus::ListValues("got:", in_actual);
    }

    // Fetches every row of the statement's result, if it has one, and reads each value as text;
    // the outcome of the first call that failed.
    static Outcome Drain(SQLHSTMT in_statement)
    {
        SQLSMALLINT columns = 0;
        SQLNumResultCols(in_statement, &columns);
        if (columns <= 0)
        {
            return Outcome();
        }
        for (;;)
        {
            const Outcome fetched = Diagnose(SQLFetch(in_statement), SQL_HANDLE_STMT, in_statement);
            if ((SQL_NO_DATA == fetched.rc) || fetched.Failed())
            {
                return fetched.Failed() ? fetched : Outcome();
            }
            for (SQLUSMALLINT column = 1; column <= static_cast<SQLUSMALLINT>(columns); ++column)
            {
                std::string text;
                const Outcome read = ReadValue(in_statement, column, 'T', text);
                if (read.Failed())
                {
                    return read;
                }
            }
        }
    }

    std::string RunStatement(SQLHSTMT in_statement, const Record& in_record)
    {
        const std::vector<std::string>& header = in_record.m_header;
        if ("query" == header[0])
        {
            Varav::Tests::Corpus::QueryOptions options;
            std::string problem;
            if (Varav::Tests::Corpus::ParseQueryOptions(header, options, problem) && options.m_same)
            {
                return RunSame(in_record, options);
            }
            if (problem.empty() && (!options.m_parameters.empty() || !options.m_interruptions.empty() ||
                                    !options.m_keep.empty() || options.m_direct))
            {
                return RunWithParameters(in_record, options);
            }
        }
        const size_t outcomeWords = ((header.size() > 1) && ("error" == header[1])) ? 3 : 2;
        if (("statement" == header[0]) && (header.size() > outcomeWords))
        {
            return RunStatementWithOptions(in_record);
        }
        // A describe record only prepares: the columns and parameters are known before anything
        // runs (the implementation parameter descriptor filled as the statement is prepared).
        SQLCHAR* const text = reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_record.m_sql.c_str()));
        const bool isDescribe = ("describe" == header[0]);
        SQLSetStmtAttr(in_statement, SQL_ATTR_ENABLE_AUTO_IPD,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(isDescribe ? SQL_TRUE : SQL_FALSE)),
                       0);
        Outcome executed = Diagnose(isDescribe ? SQLPrepare(in_statement, text, SQL_NTS)
                                               : SQLExecDirect(in_statement, text, SQL_NTS),
                                    SQL_HANDLE_STMT, in_statement);
        if ("statement" == header[0])
        {
            // An error of a query's values (division by zero, overflow, a sub-query of two rows)
            // may come only while its rows are fetched and read.
            if (!executed.Failed())
            {
                const Outcome drained = Drain(in_statement);
                if (drained.Failed())
                {
                    executed = drained;
                }
            }
            const bool expectsError = (header.size() == 3) && ("error" == header[1]);
            if (("HYC00" == executed.state) && !(expectsError && FoundWhilePreparing(header[2])) &&
                (m_everyRefusalPending || Varav::Tests::Corpus::MayBePending(in_record.m_sql)))
            {
                return PendingKind(in_record);
            }
            if (expectsError)
            {
                if (!executed.Failed())
                {
                    return "expected " + header[2] + ", got success";
                }
                return (executed.state == header[2]) ? std::string()
                                                     : "expected " + header[2] + ", " +
                                                           Refused(executed, in_record);
            }
            return executed.Failed() ? Refused(executed, in_record) : std::string();
        }
        if (executed.Failed())
        {
            const std::string refused = Refused(executed, in_record);
            if ("pending" != refused)
            {
                return refused;
            }
            // A describe record only prepares.
            return ("describe" == header[0]) ? std::string("pending prepare") : PendingKind(in_record);
        }
        SQLSMALLINT columns = 0;
        SQLNumResultCols(in_statement, &columns);
        if ("describe" == header[0])
        {
            std::vector<std::string> described = Describe(in_statement, columns);
            // A statement without result columns (DML, DDL) is written "(no columns)".
            if (described.empty())
            {
                described.push_back("(no columns)");
            }
            const std::vector<std::string> parameters = DescribeParameters(in_statement);
            described.insert(described.end(), parameters.begin(), parameters.end());
            return Compare(described, in_record.m_expected);
        }
        Varav::Tests::Corpus::QueryOptions options;
        std::string problem;
        if (!Varav::Tests::Corpus::ParseQueryOptions(header, options, problem))
        {
            return problem;
        }
        const std::string& letters = options.m_letters;
        if (static_cast<size_t>(columns) != letters.size())
        {
            return std::to_string(columns) + " columns, " + std::to_string(letters.size()) + " letters";
        }
        std::vector<std::string> values;
        for (;;)
        {
            const Outcome fetched = Diagnose(SQLFetch(in_statement), SQL_HANDLE_STMT, in_statement);
            if (SQL_NO_DATA == fetched.rc)
            {
                break;
            }
            if (fetched.Failed())
            {
                return Refused(fetched, in_record);
            }
            for (SQLUSMALLINT column = 1; column <= static_cast<SQLUSMALLINT>(columns); ++column)
            {
                std::string text;
                const Outcome read = ReadValue(in_statement, column, letters[column - 1], text);
                if (read.Failed())
                {
                    return Refused(read, in_record);
                }
                values.push_back(text);
            }
        }
        return Varav::Tests::Corpus::CompareQuery(values, in_record.m_expected, options);
    }

    // One statement's answer: its values, or the outcome of the call that failed (and whether
    // that was SQLPrepare), or what was wrong with the values read (pieces, fit).
    struct Answer
    {
        Outcome m_failed;
        bool m_atPrepare = false;
        std::vector<std::string> m_values;
        std::string m_problem;
    };

    // The buffers of a statement's parameters: bound once, filled anew for each execution, as an
    // application that changes its bound values between executions fills them.
    struct Bindings
    {
        std::vector<SQLINTEGER> m_integers;
        std::vector<double> m_doubles;
        std::vector<std::vector<char>> m_texts;
        std::vector<SQLLEN> m_lengths;
    };

    // A statement kept prepared under a name (`keep`) for the later records of the file that name
    // it, with its text, the parameters it is bound for and its result columns as its first
    // execution described them (Describe), which every later execution must describe alike.
    struct Kept
    {
        SQLHSTMT m_statement = SQL_NULL_HSTMT;
        std::string m_sql;
        std::vector<Varav::Tests::Corpus::QueryParameter> m_parameters;
        Bindings m_bindings;
        bool m_isDescribed = false;
        std::vector<std::string> m_described;
        // Whether every record that named it ran its text directly (`direct`): then a later
        // `direct` record may run another text on the handle.
        bool m_isDirect = false;
    };

    // Whether the bindings made for in_bound take in_values for the parameters in_wanted: the same
    // types, and room for each text (an exact number's precision and scale are its value's own, so
    // that one is bound anew).
    static bool Holds(const std::vector<Varav::Tests::Corpus::QueryParameter>& in_bound,
                      const Bindings& in_bindings,
                      const std::vector<Varav::Tests::Corpus::QueryParameter>& in_wanted,
                      const std::vector<std::string>& in_values)
    {
        if (in_bound.size() != in_wanted.size())
        {
            return false;
        }
        for (size_t i = 0; i < in_wanted.size(); ++i)
        {
            const bool isText = Varav::Tests::Corpus::IsTextParameter(in_wanted[i].m_type);
            const bool isFixed = ("int" == in_wanted[i].m_type) || ("double" == in_wanted[i].m_type);
            if ((in_bound[i].m_type != in_wanted[i].m_type) || (!isText && !isFixed) ||
                (isText && !IsNullValue(in_wanted[i], in_values[i]) &&
                 (in_values[i].size() >= in_bindings.m_texts[i].size() / TextUnit(in_wanted[i]))))
            {
                return false;
            }
        }
        return true;
    }

    static bool IsNullValue(const Varav::Tests::Corpus::QueryParameter& in_parameter, const std::string& in_value)
    {
        return ("none" == in_parameter.m_type) ||
               (("NULL" == in_value) && !Varav::Tests::Corpus::IsTextParameter(in_parameter.m_type));
    }

    // The bytes of a code unit of the parameter's bound text: wide text is UTF-16.
    static size_t TextUnit(const Varav::Tests::Corpus::QueryParameter& in_parameter)
    {
        return ("wvarchar" == in_parameter.m_type) ? sizeof(SQLWCHAR) : 1;
    }

    // The UTF-16 code units of the UTF-8 text.
    static std::vector<SQLWCHAR> Utf16(const std::string& in_text)
    {
        std::vector<SQLWCHAR> units;
        for (size_t at = 0; at < in_text.size();)
        {
            const unsigned char lead = static_cast<unsigned char>(in_text[at]);
            const size_t count = (lead < 0x80) ? 1 : (lead < 0xE0) ? 2 : (lead < 0xF0) ? 3 : 4;
            uint32_t point = (1 == count) ? lead : (lead & (0xFF >> (count + 1)));
            for (size_t next = 1; (next < count) && (at + next < in_text.size()); ++next)
            {
                point = (point << 6) | (static_cast<unsigned char>(in_text[at + next]) & 0x3F);
            }
            at += count;
            if (point >= 0x10000)
            {
                point -= 0x10000;
                units.push_back(static_cast<SQLWCHAR>(0xD800 + (point >> 10)));
                units.push_back(static_cast<SQLWCHAR>(0xDC00 + (point & 0x3FF)));
            }
            else
            {
                units.push_back(static_cast<SQLWCHAR>(point));
            }
        }
        return units;
    }

    // Binds the parameters with room for every value the executions give them: text as long as the
    // longest, an exact number with the most digits before and after the point (the value's own
    // precision and scale, as an application binding a decimal gives, when it has one value).
    static Outcome Bind(SQLHSTMT in_statement, const Varav::Tests::Corpus::QueryOptions& in_options,
                        Bindings& out_bindings)
    {
        const std::vector<Varav::Tests::Corpus::QueryParameter>& parameters = in_options.m_parameters;
        out_bindings.m_integers.assign(parameters.size(), 0);
        out_bindings.m_doubles.assign(parameters.size(), 0);
        out_bindings.m_texts.assign(parameters.size(), std::vector<char>());
        out_bindings.m_lengths.assign(parameters.size(), 0);
        for (size_t i = 0; i < parameters.size(); ++i)
        {
            const Varav::Tests::Corpus::QueryParameter& parameter = parameters[i];
            std::vector<std::string> values(1, parameter.m_value);
            for (const Varav::Tests::Corpus::Interruption& interruption : in_options.m_interruptions)
            {
                values.push_back(interruption.m_values[i]);
            }
            SQLSMALLINT valueType = SQL_C_CHAR;
            SQLSMALLINT sqlType = SQL_VARCHAR;
            SQLULEN size = 0;
            SQLSMALLINT digits = 0;
            SQLPOINTER value = nullptr;
            SQLLEN capacity = 0;
            if ("int" == parameter.m_type)
            {
                valueType = SQL_C_SLONG;
                sqlType = SQL_INTEGER;
                size = 10;
                value = &out_bindings.m_integers[i];
            }
            else if ("double" == parameter.m_type)
            {
                valueType = SQL_C_DOUBLE;
                sqlType = SQL_DOUBLE;
                size = 15;
                value = &out_bindings.m_doubles[i];
            }
            else if (("described" == parameter.m_type) || ("none" == parameter.m_type))
            {
                // As a client that binds by the description: text at the type, size and digits
                // described (the room for the longest value), a NULL at the type described, one
                // character wide.
                SQLSMALLINT nullable = 0;
                const Outcome described =
                    Diagnose(SQLDescribeParam(in_statement, static_cast<SQLUSMALLINT>(i + 1), &sqlType, &size,
                                              &digits, &nullable),
                             SQL_HANDLE_STMT, in_statement);
                if (described.Failed())
                {
                    return described;
                }
                size_t longest = 0;
                for (const std::string& text : values)
                {
                    longest = IsNullValue(parameter, text) ? longest : std::max(longest, text.size());
                }
                out_bindings.m_texts[i].assign(longest + 1, '\0');
                value = out_bindings.m_texts[i].data();
                capacity = static_cast<SQLLEN>(longest);
                if ("none" == parameter.m_type)
                {
                    valueType = SQL_C_DEFAULT;
                    size = 1;
                    digits = 0;
                }
            }
            else if ("binary" == parameter.m_type)
            {
                // Room for the longest value's bytes, two hexadecimal digits each.
                size_t longest = 0;
                for (const std::string& digits : values)
                {
                    longest = IsNullValue(parameter, digits) ? longest : std::max(longest, digits.size() / 2);
                }
                out_bindings.m_texts[i].assign(longest + 1, '\0');
                value = out_bindings.m_texts[i].data();
                capacity = static_cast<SQLLEN>(longest);
                size = std::max<SQLULEN>(1, longest);
                valueType = SQL_C_BINARY;
                sqlType = SQL_VARBINARY;
            }
            else
            {
                const bool isExact = ("numeric" == parameter.m_type) || ("decimal" == parameter.m_type);
                size_t longest = 0;
                size_t whole = 0;
                size_t places = 0;
                for (const std::string& text : values)
                {
                    if (IsNullValue(parameter, text))
                    {
                        continue;
                    }
                    longest = std::max(longest, text.size());
                    const std::string::size_type point = text.find('.');
                    size_t before = 0;
                    for (size_t at = 0; at < std::min(point, text.size()); ++at)
                    {
                        before += std::isdigit(static_cast<unsigned char>(text[at])) ? 1 : 0;
                    }
                    whole = std::max(whole, before);
                    places = std::max(places, (std::string::npos == point) ? 0 : text.size() - point - 1);
                }
                // Room for the longest text in code units: a UTF-8 text has no more UTF-16 units
                // than bytes.
                const size_t unit = TextUnit(parameter);
                out_bindings.m_texts[i].assign((longest + 1) * unit, '\0');
                value = out_bindings.m_texts[i].data();
                capacity = static_cast<SQLLEN>(longest * unit);
                size = std::max<SQLULEN>(1, isExact ? whole + places : longest);
                if (isExact)
                {
                    digits = static_cast<SQLSMALLINT>(places);
                    sqlType = ("numeric" == parameter.m_type) ? SQL_NUMERIC : SQL_DECIMAL;
                }
                else if ("wvarchar" == parameter.m_type)
                {
                    valueType = SQL_C_WCHAR;
                    sqlType = SQL_WVARCHAR;
                }
            }
            const Outcome bound =
                Diagnose(SQLBindParameter(in_statement, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, valueType,
                                          sqlType, size, digits, value, capacity, &out_bindings.m_lengths[i]),
                         SQL_HANDLE_STMT, in_statement);
            if (bound.Failed())
            {
                return bound;
            }
        }
        return Outcome();
    }

    // Writes the values of the next execution into the bound buffers.
    static void Fill(const std::vector<Varav::Tests::Corpus::QueryParameter>& in_parameters,
                     const std::vector<std::string>& in_values, Bindings& io_bindings)
    {
        for (size_t i = 0; i < in_parameters.size(); ++i)
        {
            const Varav::Tests::Corpus::QueryParameter& parameter = in_parameters[i];
            const std::string& text = in_values[i];
            const bool isNull = IsNullValue(parameter, text);
            io_bindings.m_lengths[i] = isNull ? SQL_NULL_DATA : 0;
            if ("int" == parameter.m_type)
            {
                io_bindings.m_integers[i] = static_cast<SQLINTEGER>(std::atol(text.c_str()));
            }
            else if ("double" == parameter.m_type)
            {
                io_bindings.m_doubles[i] = std::atof(text.c_str());
            }
            else if (isNull)
            {
                continue;
            }
            else if ("binary" == parameter.m_type)
            {
                const size_t count = text.size() / 2;
                for (size_t at = 0; at < count; ++at)
                {
                    io_bindings.m_texts[i][at] =
                        static_cast<char>(std::strtoul(text.substr(2 * at, 2).c_str(), nullptr, 16));
                }
                io_bindings.m_lengths[i] = static_cast<SQLLEN>(count);
            }
            else if ("wvarchar" == parameter.m_type)
            {
                const std::vector<SQLWCHAR> units = Utf16(text);
                std::memcpy(io_bindings.m_texts[i].data(), units.data(), units.size() * sizeof(SQLWCHAR));
                io_bindings.m_lengths[i] = static_cast<SQLLEN>(units.size() * sizeof(SQLWCHAR));
            }
            else
            {
                std::copy(text.begin(), text.end(), io_bindings.m_texts[i].begin());
                io_bindings.m_lengths[i] = static_cast<SQLLEN>(text.size());
            }
        }
    }

    // Executes the prepared statement, its parameters filled, and reads its answer: its values
    // (with the record's pieces and fit check when in_asRecord), the row count of a data change
    // of letters "I", or, without letters (a statement record), only whether it fails.
    static Answer Execute(SQLHSTMT in_statement, const std::string& in_sql,
                          const Varav::Tests::Corpus::QueryOptions& in_options, bool in_asRecord)
    {
        Answer answer;
        // A cursor the execution before left open (its fetch failed) goes first.
        SQLFreeStmt(in_statement, SQL_CLOSE);
        answer.m_failed = Diagnose(
            in_options.m_direct
                ? SQLExecDirect(in_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_sql.c_str())),
                                SQL_NTS)
                : SQLExecute(in_statement),
            SQL_HANDLE_STMT, in_statement);
        SQLSMALLINT columns = 0;
        if (!answer.m_failed.Failed() && in_options.m_letters.empty())
        {
            // A statement record's rows, if any, are read to their end: an error of their values
            // comes only then.
            answer.m_failed = Drain(in_statement);
            return answer;
        }
        if (!answer.m_failed.Failed())
        {
            SQLNumResultCols(in_statement, &columns);
            if ((0 == columns) && ("I" == in_options.m_letters))
            {
                // A data change answers its row count, so that one with bound parameters can be
                // checked against the rows it should change (and its table read back after it).
                SQLLEN rows = 0;
                answer.m_failed = Diagnose(SQLRowCount(in_statement, &rows), SQL_HANDLE_STMT, in_statement);
                answer.m_values.push_back(std::to_string(static_cast<long long>(rows)));
                return answer;
            }
            if (static_cast<size_t>(columns) != in_options.m_letters.size())
            {
                answer.m_problem = std::to_string(columns) + " columns, " +
                                   std::to_string(in_options.m_letters.size()) + " letters";
            }
        }
        std::vector<Varav::Tests::SeededOdbc::ColumnDescription> described;
        const bool describe = in_asRecord && (in_options.m_fits || (0 != in_options.m_pieces));
        for (SQLUSMALLINT column = 1; describe && answer.m_problem.empty() &&
                                      !answer.m_failed.Failed() && (column <= static_cast<SQLUSMALLINT>(columns));
             ++column)
        {
            described.push_back(Varav::Tests::SeededOdbc::DescribeColumn(in_statement, column, 0));
        }
        while (answer.m_problem.empty() && !answer.m_failed.Failed())
        {
            const Outcome fetched = Diagnose(SQLFetch(in_statement), SQL_HANDLE_STMT, in_statement);
            if (SQL_NO_DATA == fetched.rc)
            {
                break;
            }
            if (fetched.Failed())
            {
                answer.m_failed = fetched;
                break;
            }
            for (SQLUSMALLINT column = 1; column <= static_cast<SQLUSMALLINT>(columns); ++column)
            {
                const char letter = in_options.m_letters[column - 1];
                std::string text;
                std::string problem;
                // Only character data comes in pieces: a number that does not fit is 22003.
                const bool inPieces = describe && (0 != in_options.m_pieces) && (('T' == letter) || ('D' == letter)) &&
                                      IsCharacter(described[column - 1].m_type);
                const Outcome read = inPieces ? ReadPieces(in_statement, column, in_options.m_pieces, text, problem)
                                              : ReadValue(in_statement, column, letter, text);
                if (read.Failed())
                {
                    answer.m_failed = read;
                    break;
                }
                if (problem.empty() && describe && in_options.m_fits)
                {
                    problem = CheckFit(described[column - 1], text);
                }
                if (!problem.empty())
                {
                    answer.m_problem = "column " + std::to_string(column) + ": " + problem;
                    break;
                }
                answer.m_values.push_back(text);
            }
        }
        return answer;
    }

    // What an execution that stops part-way is called in a report: its values and its outcome.
    static std::string Named(const Varav::Tests::Corpus::Interruption& in_interruption)
    {
        std::string values;
        for (const std::string& value : in_interruption.m_values)
        {
            values += (values.empty() ? "" : ", ") + value;
        }
        return "the execution with (" + values + ") that ends with " + in_interruption.m_state;
    }

    // Executes the prepared statement, its parameters filled with the interruption's values, to its
    // end (every row fetched and read): with a query time-out of 1 s for HYT00 and timeout,
    // cancelled from another thread until it ends for HY008 and cancel. Empty when it ends as the
    // interruption says; else how it ended.
    static std::string Interrupt(SQLHSTMT in_statement, const Varav::Tests::Corpus::Interruption& in_interruption)
    {
        const std::string& state = in_interruption.m_state;
        const bool isTimed = ("HYT00" == state) || ("timeout" == state);
        const bool isCanceled = ("HY008" == state) || ("cancel" == state);
        const bool isAnyEnd = ("any" == state) || ("timeout" == state) || ("cancel" == state);
        SQLFreeStmt(in_statement, SQL_CLOSE);
        if (isTimed)
        {
            SQLSetStmtAttr(in_statement, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(1), 0);
        }
        // The first cancel after a while, so that the execution is likely to be under way by then.
        std::unique_ptr<Varav::Tests::SeededOdbc::RepeatedCancel> canceler;
        if (isCanceled)
        {
            canceler.reset(new Varav::Tests::SeededOdbc::RepeatedCancel(in_statement, std::chrono::milliseconds(100)));
        }
        Outcome outcome = Diagnose(SQLExecute(in_statement), SQL_HANDLE_STMT, in_statement);
        if (!outcome.Failed())
        {
            outcome = Drain(in_statement);
        }
        if (canceler)
        {
            canceler->Stop();
        }
        if (isTimed)
        {
            SQLSetStmtAttr(in_statement, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(0), 0);
        }
        SQLFreeStmt(in_statement, SQL_CLOSE);
        ++g_interruptions;
        g_stopped += outcome.Failed() ? 1 : 0;
        // A failure without a record stands for HY008 (RepeatedCancel).
        const bool isAsSaid =
            isAnyEnd || (outcome.Failed() && ((state == outcome.state) || (isCanceled && outcome.state.empty())));
        if (isAsSaid)
        {
            return std::string();
        }
        return Named(in_interruption) + (outcome.Failed() ? " fails with " + outcome.state + ": " + outcome.message
                                                          : std::string(" succeeds"));
    }

    // The statement's answers, prepared once on the connection: with the record's parameters,
    // pieces and fit check when in_asRecord, and then again after each of the record's executions
    // that stop part-way (when in_asRecord), one answer each; only the first when the statement
    // cannot be prepared or bound. out_interrupted tells an execution that did not end as its
    // record says, and the answers end before it. With io_kept the statement is the one kept
    // there (prepared and kept now when there is none yet), and it stays.
    static std::vector<Answer> AskAll(SQLHDBC in_connection, const std::string& in_sql,
                                      const Varav::Tests::Corpus::QueryOptions& in_options, bool in_asRecord,
                                      std::string& out_interrupted, Kept* io_kept = nullptr)
    {
        std::vector<Answer> answers(1);
        Answer& first = answers.front();
        Varav::Tests::Corpus::QueryOptions options = in_options;
        if (!in_asRecord)
        {
            options.m_parameters.clear();
            options.m_interruptions.clear();
        }
        std::vector<std::string> values;
        for (const Varav::Tests::Corpus::QueryParameter& parameter : options.m_parameters)
        {
            values.push_back(parameter.m_value);
        }
        // The bound values live until the statement has run (as long as it is kept).
        Bindings ownBindings;
        Bindings& bindings = (nullptr == io_kept) ? ownBindings : io_kept->m_bindings;
        SQLHSTMT statement = (nullptr == io_kept) ? SQL_NULL_HSTMT : io_kept->m_statement;
        const bool isNew = (SQL_NULL_HSTMT == statement);
        if (isNew)
        {
            SQLAllocHandle(SQL_HANDLE_STMT, in_connection, &statement);
            if (!options.m_direct)
            {
                first.m_failed = Diagnose(
                    SQLPrepare(statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_sql.c_str())),
                               SQL_NTS),
                    SQL_HANDLE_STMT, statement);
                first.m_atPrepare = first.m_failed.Failed();
            }
        }
        // A kept statement keeps its bindings while the values fit them, as an application that
        // only changes its bound values does.
        if (!first.m_failed.Failed() &&
            (isNew || !Holds(io_kept->m_parameters, bindings, options.m_parameters, values)))
        {
            first.m_failed = Bind(statement, options, bindings);
        }
        if (first.m_failed.Failed())
        {
            if (isNew)
            {
                SQLFreeHandle(SQL_HANDLE_STMT, statement);
            }
            return answers;
        }
        if (nullptr != io_kept)
        {
            io_kept->m_statement = statement;
            io_kept->m_parameters = options.m_parameters;
        }
        Fill(options.m_parameters, values, bindings);
        first = Execute(statement, in_sql, options, in_asRecord);
        if ((nullptr != io_kept) && !first.m_failed.Failed() && first.m_problem.empty())
        {
            // An application that bound its columns after one execution reads the values of the
            // next ones into them.
            SQLSMALLINT columns = 0;
            SQLNumResultCols(statement, &columns);
            const std::vector<std::string> described = Describe(statement, columns);
            if (!io_kept->m_isDescribed)
            {
                io_kept->m_isDescribed = true;
                io_kept->m_described = described;
            }
            else if (described != io_kept->m_described)
            {
                first.m_problem = "the kept statement's columns are described otherwise than at its first "
                                  "execution: " +
                                  Joined(described) + " against " + Joined(io_kept->m_described);
            }
        }
        for (const Varav::Tests::Corpus::Interruption& interruption : options.m_interruptions)
        {
            Fill(options.m_parameters, interruption.m_values, bindings);
            out_interrupted = Interrupt(statement, interruption);
            if (!out_interrupted.empty())
            {
                break;
            }
            Fill(options.m_parameters, values, bindings);
            answers.push_back(Execute(statement, in_sql, options, in_asRecord));
        }
        if (nullptr == io_kept)
        {
            SQLFreeHandle(SQL_HANDLE_STMT, statement);
        }
        else
        {
            SQLFreeStmt(statement, SQL_CLOSE);
        }
        return answers;
    }

    // Runs the statement on the connection, with the record's parameters, pieces and fit check
    // when in_asRecord: its first answer.
    static Answer Ask(SQLHDBC in_connection, const std::string& in_sql,
                      const Varav::Tests::Corpus::QueryOptions& in_options, bool in_asRecord)
    {
        std::string interrupted;
        Varav::Tests::Corpus::QueryOptions options = in_options;
        options.m_interruptions.clear();
        return AskAll(in_connection, in_sql, options, in_asRecord, interrupted).front();
    }

    // The connection of the record's own settings: this one without any; null when it cannot
    // connect.
    SQLHDBC ConnectionFor(const std::vector<std::string>& in_settings)
    {
        if (in_settings.empty())
        {
            return m_connection;
        }
        std::string attributes = m_attributes;
        for (const std::string& setting : in_settings)
        {
            attributes += ";" + setting;
        }
        std::unique_ptr<Runner>& mode = m_modes[attributes];
        if (!mode)
        {
            mode.reset(new Runner());
            mode->SetAttributes(attributes);
            if (!mode->Connect(m_seed, m_odbc2))
            {
                mode.reset();
                return SQL_NULL_HDBC;
            }
        }
        return mode->m_connection;
    }

    // Which answer of a record's statement a report speaks of: the first, or the one after an
    // execution that stopped part-way.
    static std::string AnswerPlace(const Varav::Tests::Corpus::QueryOptions& in_options, size_t in_answer)
    {
        if (0 == in_answer)
        {
            return std::string();
        }
        return "after " + Named(in_options.m_interruptions[in_answer - 1]) + ": ";
    }

    // A query record whose statement runs with its parameters bound (and again after each
    // execution that stops part-way): empty when each answer has the expected values; else what
    // differs, or the refusal.
    std::string RunWithParameters(const Record& in_record,
                                  const Varav::Tests::Corpus::QueryOptions& in_options)
    {
        Kept* kept = nullptr;
        const std::string problem = KeptFor(in_record, in_options, kept);
        if (!problem.empty())
        {
            return problem;
        }
        std::string interrupted;
        const std::vector<Answer> answers =
            AskAll(m_connection, in_record.m_sql, in_options, true, interrupted, kept);
        for (size_t i = 0; i < answers.size(); ++i)
        {
            const Answer& answer = answers[i];
            std::string problem;
            if (answer.m_failed.Failed())
            {
                problem = Refused(answer.m_failed, in_record);
            }
            else if (!answer.m_problem.empty())
            {
                problem = answer.m_problem;
            }
            else
            {
                problem = Varav::Tests::Corpus::CompareQuery(answer.m_values, in_record.m_expected, in_options);
            }
            if (!problem.empty())
            {
                // A refusal with HYC00 is pending at the first execution only: a later one was run.
                if (0 == i)
                {
                    return problem;
                }
                return AnswerPlace(in_options, i) + (("pending" == problem) ? "refused with HYC00" : problem);
            }
        }
        return interrupted;
    }

    // The statement kept under the record's `keep` name (made now for its first record), or null
    // without one: empty, or what is wrong with the name.
    std::string KeptFor(const Record& in_record, const Varav::Tests::Corpus::QueryOptions& in_options,
                        Kept*& out_kept)
    {
        out_kept = nullptr;
        if (in_options.m_keep.empty())
        {
            return std::string();
        }
        std::unique_ptr<Kept>& named = m_kept[in_options.m_keep];
        if (!named)
        {
            named.reset(new Kept());
            named->m_sql = in_record.m_sql;
            named->m_isDirect = in_options.m_direct;
        }
        if ((named->m_sql != in_record.m_sql) && named->m_isDirect && in_options.m_direct)
        {
            // A handle that only runs texts directly runs another one with the bindings as they
            // stand, as an application that bound its parameters once does.
            named->m_sql = in_record.m_sql;
            named->m_isDescribed = false;
        }
        if (named->m_sql != in_record.m_sql)
        {
            return "keep " + in_options.m_keep + ": another statement is kept under that name";
        }
        named->m_isDirect = named->m_isDirect && in_options.m_direct;
        out_kept = named.get();
        return std::string();
    }

    // A statement record with options (`keep`, `direct`, `param`), run as a query record with
    // parameters is and its rows, if any, read to their end: empty when it ends as the record
    // says (a kept statement executed again that must fail, for one); else how it ended.
    std::string RunStatementWithOptions(const Record& in_record)
    {
        const std::vector<std::string>& header = in_record.m_header;
        Varav::Tests::Corpus::QueryOptions options;
        std::string problem;
        if (!Varav::Tests::Corpus::ParseStatementOptions(header, options, problem))
        {
            return problem;
        }
        Kept* kept = nullptr;
        problem = KeptFor(in_record, options, kept);
        if (!problem.empty())
        {
            return problem;
        }
        std::string interrupted;
        const Answer answer = AskAll(m_connection, in_record.m_sql, options, true, interrupted, kept).front();
        const bool expectsError = ("error" == header[1]);
        if (!answer.m_failed.Failed())
        {
            return expectsError ? "expected " + header[2] + ", got success" : std::string();
        }
        if (expectsError && (answer.m_failed.state == header[2]))
        {
            return std::string();
        }
        const std::string refused = Refused(answer.m_failed, in_record);
        return (expectsError && ("pending" != refused)) ? "expected " + header[2] + ", " + refused : refused;
    }

    // A record whose answer is that of the statements under "----" together (run on this
    // connection, values read whole): empty when its rows are theirs, each time the statement
    // runs; "skipped: ..." when a statement is refused while preparing with a state of
    // MayBeSkipped, or both sides fail alike; else what differs.
    std::string RunSame(const Record& in_record, const Varav::Tests::Corpus::QueryOptions& in_options)
    {
        const SQLHDBC connection = ConnectionFor(in_options.m_settings);
        if (SQL_NULL_HDBC == connection)
        {
            return "cannot connect with the record's settings";
        }
        Answer expected;
        for (const std::string& line : in_record.m_expected)
        {
            Answer part = Ask(m_connection, line, in_options, false);
            expected.m_values.insert(expected.m_values.end(), part.m_values.begin(), part.m_values.end());
            if (part.m_failed.Failed() || !part.m_problem.empty())
            {
                part.m_problem = part.m_problem.empty() ? std::string() : line + ": " + part.m_problem;
                expected = part;
                break;
            }
        }
        std::string interrupted;
        const std::vector<Answer> answers = AskAll(connection, in_record.m_sql, in_options, true, interrupted);
        for (size_t i = 0; i < answers.size(); ++i)
        {
            const std::string problem = CompareSame(expected, answers[i], in_options);
            if (!problem.empty())
            {
                return (0 == problem.compare(0, 8, "skipped:")) ? problem : AnswerPlace(in_options, i) + problem;
            }
        }
        return interrupted;
    }

    // Empty when the statement's answer is the expected statements'; "skipped: ..." or what differs
    // otherwise (RunSame).
    static std::string CompareSame(const Answer& in_expected, const Answer& in_actual,
                                   const Varav::Tests::Corpus::QueryOptions& in_options)
    {
        const Answer& expected = in_expected;
        const Answer& actual = in_actual;
        const Answer* const answers[] = {&expected, &actual};
        for (const Answer* answer : answers)
        {
            if (answer->m_atPrepare && MayBeSkipped(answer->m_failed.state))
            {
                return "skipped: " + answer->m_failed.state + " while preparing " +
                       (answer == &actual ? "the statement" : "the expected statements");
            }
        }
        for (const Answer* answer : answers)
        {
            if (answer->m_atPrepare)
            {
                return std::string(answer == &actual ? "the statement" : "the expected statements") +
                       " failed while preparing with " + answer->m_failed.state + ": " + answer->m_failed.message;
            }
        }
        if (!expected.m_problem.empty() || !actual.m_problem.empty())
        {
            return expected.m_problem.empty() ? actual.m_problem : "expected statement " + expected.m_problem;
        }
        if (expected.m_failed.Failed() || actual.m_failed.Failed())
        {
            if (expected.m_failed.Failed() && actual.m_failed.Failed() &&
                (expected.m_failed.state == actual.m_failed.state) && MayBeSkipped(actual.m_failed.state))
            {
                return "skipped: both fail with " + actual.m_failed.state;
            }
            return "the expected statements " +
                   (expected.m_failed.Failed() ? "fail with " + expected.m_failed.state + ": " + expected.m_failed.message
                                               : std::string("succeed")) +
                   "; the statement " +
                   (actual.m_failed.Failed() ? "fails with " + actual.m_failed.state + ": " + actual.m_failed.message
                                             : std::string("succeeds"));
        }
        Varav::Tests::Corpus::QueryOptions sorted = in_options;
        if ("nosort" == sorted.m_mode)
        {
            sorted.m_mode = "rowsort";
        }
        // Both sides in row order.
        std::vector<std::string> values = expected.m_values;
        {
            std::vector<std::vector<std::string>> rows = Varav::Tests::Corpus::Rows(values, in_options.m_letters.size());
            std::sort(rows.begin(), rows.end());
            values.clear();
            for (const std::vector<std::string>& row : rows)
            {
                values.insert(values.end(), row.begin(), row.end());
            }
        }
        if ((0 != values.size() % std::max<size_t>(1, in_options.m_letters.size())))
        {
            return "the expected statements give a part of a row";
        }
        return Varav::Tests::Corpus::CompareQuery(actual.m_values, values, sorted);
    }

    // The lines, "; " between them.
    static std::string Joined(const std::vector<std::string>& in_lines)
    {
        std::string text;
        for (const std::string& line : in_lines)
        {
            text += (text.empty() ? "" : "; ") + line;
        }
        return text;
    }

    // The parameters of a prepared statement as SQLDescribeParam and the implementation parameter
    // descriptor (filled as the statement was prepared) give them, one line each in the form of a
    // column's, named ?1, ?2, ...: "?1 WLONGVARCHAR 0 0 NULLABLE UNSIGNED".
    static std::vector<std::string> DescribeParameters(SQLHSTMT in_statement)
    {
        std::vector<std::string> lines;
        SQLSMALLINT count = 0;
        SQLNumParams(in_statement, &count);
        SQLHDESC ipd = SQL_NULL_HDESC;
        SQLGetStmtAttr(in_statement, SQL_ATTR_IMP_PARAM_DESC, &ipd, 0, nullptr);
        static const char* const kNullability[] = {"NO_NULLS", "NULLABLE", "NULLABLE_UNKNOWN"};
        for (SQLUSMALLINT parameter = 1; parameter <= static_cast<SQLUSMALLINT>(count); ++parameter)
        {
            SQLSMALLINT type = 0;
            SQLULEN size = 0;
            SQLSMALLINT digits = 0;
            SQLSMALLINT nullable = SQL_NULLABLE_UNKNOWN;
            if (!SQL_SUCCEEDED(SQLDescribeParam(in_statement, parameter, &type, &size, &digits, &nullable)))
            {
                lines.push_back("?" + std::to_string(parameter) + " not described");
                continue;
            }
            SQLSMALLINT isUnsigned = SQL_FALSE;
            SQLGetDescField(ipd, static_cast<SQLSMALLINT>(parameter), SQL_DESC_UNSIGNED, &isUnsigned, 0,
                            nullptr);
            lines.push_back("?" + std::to_string(parameter) + " " + Varav::Tests::SeededOdbc::SqlTypeName(type) + " " +
                            std::to_string(static_cast<unsigned long long>(size)) + " " +
                            std::to_string(digits) + " " +
                            kNullability[(nullable >= 0 && nullable <= 2) ? nullable : 2] + " " +
                            ((SQL_TRUE == isUnsigned) ? "UNSIGNED" : "SIGNED"));
        }
        return lines;
    }

    static std::vector<std::string> Describe(SQLHSTMT in_statement, SQLSMALLINT in_columns)
    {
        std::vector<std::string> lines;
        for (SQLUSMALLINT column = 1; column <= static_cast<SQLUSMALLINT>(in_columns); ++column)
        {
            const Varav::Tests::SeededOdbc::ColumnDescription described =
                Varav::Tests::SeededOdbc::DescribeColumn(in_statement, column, 0);
            char typeName[64] = {0};
            SQLColAttribute(in_statement, column, SQL_DESC_TYPE_NAME, typeName, sizeof(typeName), nullptr,
                            nullptr);
            static const char* const kNullability[] = {"NO_NULLS", "NULLABLE", "NULLABLE_UNKNOWN"};
            const SQLSMALLINT nullable = described.m_nullable;
            lines.push_back(Varav::Tests::SeededOdbc::ShownName(described.m_name) + " " + typeName + " " +
                            std::to_string(static_cast<unsigned long long>(described.m_size)) + " " +
                            std::to_string(described.m_digits) + " " +
                            kNullability[(nullable >= 0 && nullable <= 2) ? nullable : 2] + " " +
                            (described.m_unsigned ? "UNSIGNED" : "SIGNED"));
        }
        return lines;
    }

    std::string RunCatalog(SQLHSTMT in_statement, const Record& in_record)
    {
        const std::vector<std::string>& header = in_record.m_header;
        std::vector<int> keep;
        bool ordered = false;
        for (size_t i = 2; i < header.size(); ++i)
        {
            if (("columns" == header[i]) && (i + 1 < header.size()))
            {
                for (const std::string& number : Split(header[++i], ','))
                {
                    keep.push_back(std::atoi(number.c_str()));
                }
            }
            else if ("metadata-id" == header[i])
            {
                SQLSetStmtAttr(in_statement, SQL_ATTR_METADATA_ID, reinterpret_cast<SQLPOINTER>(SQL_TRUE), 0);
            }
            else if ("ordered" == header[i])
            {
                ordered = true;
            }
        }
        std::vector<std::string> texts;
        std::vector<SQLCHAR*> arguments;
        for (const std::string& argument : Split(in_record.m_sql, ','))
        {
            texts.push_back(Trim(argument));
        }
        for (std::string& text : texts)
        {
            arguments.push_back(("NULL" == text) ? nullptr : reinterpret_cast<SQLCHAR*>(&text[0]));
        }
        arguments.resize(std::max<size_t>(arguments.size(), 5), nullptr);
        const std::string& function = header[1];
        SQLRETURN rc = SQL_ERROR;
        if ("SQLTables" == function)
        {
            rc = SQLTables(in_statement, arguments[0], SQL_NTS, arguments[1], SQL_NTS, arguments[2], SQL_NTS,
                           arguments[3], SQL_NTS);
        }
        else if ("SQLColumns" == function)
        {
            rc = SQLColumns(in_statement, arguments[0], SQL_NTS, arguments[1], SQL_NTS, arguments[2], SQL_NTS,
                            arguments[3], SQL_NTS);
        }
        else if ("SQLStatistics" == function)
        {
            rc = SQLStatistics(
                in_statement, arguments[0], SQL_NTS, arguments[1], SQL_NTS, arguments[2], SQL_NTS,
                static_cast<SQLUSMALLINT>(std::atoi(texts.size() > 3 ? texts[3].c_str() : "1")),
                static_cast<SQLUSMALLINT>(std::atoi(texts.size() > 4 ? texts[4].c_str() : "0")));
        }
        else if ("SQLPrimaryKeys" == function)
        {
            rc = SQLPrimaryKeys(in_statement, arguments[0], SQL_NTS, arguments[1], SQL_NTS, arguments[2],
                                SQL_NTS);
        }
        else if ("SQLProcedures" == function)
        {
            rc = SQLProcedures(in_statement, arguments[0], SQL_NTS, arguments[1], SQL_NTS, arguments[2],
                               SQL_NTS);
        }
        else if ("SQLProcedureColumns" == function)
        {
            rc = SQLProcedureColumns(in_statement, arguments[0], SQL_NTS, arguments[1], SQL_NTS, arguments[2],
                                     SQL_NTS, arguments[3], SQL_NTS);
        }
        else if ("SQLGetTypeInfo" == function)
        {
            rc = SQLGetTypeInfo(in_statement,
                                static_cast<SQLSMALLINT>(std::atoi(texts.empty() ? "0" : texts[0].c_str())));
        }
        const Outcome called = Diagnose(rc, SQL_HANDLE_STMT, in_statement);
        if (called.Failed())
        {
            return Refused(called, in_record);
        }
        SQLSMALLINT columns = 0;
        SQLNumResultCols(in_statement, &columns);
        if (keep.empty())
        {
            for (int column = 1; column <= columns; ++column)
            {
                keep.push_back(column);
            }
        }
        std::vector<std::string> rows;
        for (;;)
        {
            const Outcome fetched = Diagnose(SQLFetch(in_statement), SQL_HANDLE_STMT, in_statement);
            if (SQL_NO_DATA == fetched.rc)
            {
                break;
            }
            if (fetched.Failed())
            {
                return Refused(fetched, in_record);
            }
            std::string row;
            for (size_t i = 0; i < keep.size(); ++i)
            {
                if ((keep[i] < 1) || (keep[i] > columns))
                {
                    return "column " + std::to_string(keep[i]) + " is not in the result";
                }
                std::string text;
                const Outcome read = ReadValue(in_statement, static_cast<SQLUSMALLINT>(keep[i]), 'T', text);
                if (read.Failed())
                {
                    return Refused(read, in_record);
                }
                row += (i ? "|" : "") + text;
            }
            rows.push_back(row);
        }
        // Catalog rows are compared as a set, or in the order ODBC prescribes for the function.
        if (ordered)
        {
            return Compare(rows, in_record.m_expected);
        }
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> expected = in_record.m_expected;
        std::sort(expected.begin(), expected.end());
        return Compare(rows, expected);
    }

    SQLHENV m_environment = SQL_NULL_HENV;
    SQLHDBC m_connection = SQL_NULL_HDBC;
    bool m_connected = false;
    std::string m_attributes;
    bool m_everyRefusalPending = false;
    std::string m_seed;
    bool m_odbc2 = false;
    // The connections of the records' own settings ("set"), by the settings added.
    std::map<std::string, std::unique_ptr<Runner>> m_modes;
    bool m_manualCommit = false;
    // The statements kept prepared (`keep`), by name.
    std::map<std::string, std::unique_ptr<Kept>> m_kept;
};

void Register(const std::string& in_driver, const std::string& in_folder, const std::string& in_driverSettings)
{
    if (!Varav::Tests::SeededOdbc::Register(
            in_folder, in_driver,
            "[VaravTest]\nDriver=VaravTestDriver\nDescription=test data store\nSERVER=local\n", 0) ||
        !(std::ofstream(in_folder + "/varav.ini", std::ios::app) << in_driverSettings))
    {
        std::cerr << "cannot write the settings in " << in_folder << "\n";
        std::exit(2);
    }
}

std::vector<std::string> CorpusFiles(const std::string& in_path)
{
    std::vector<std::string> files;
    DIR* folder = opendir(in_path.c_str());
    if (nullptr == folder)
    {
        files.push_back(in_path);
        return files;
    }
    while (const dirent* entry = readdir(folder))
    {
        const std::string name = entry->d_name;
        if ((name.size() > 5) && (name.compare(name.size() - 5, 5, ".test") == 0))
        {
            files.push_back(in_path + "/" + name);
        }
    }
    closedir(folder);
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    // Leading "--set name=value" options give the test store's settings for the run.
    // "--every-refusal-pending" keeps every record refused with HYC00 pending.
    std::string attributes;
    // "--driver-setting name=value" adds a line to the driver's settings file.
    std::string driverSettings;
    bool everyRefusalPending = false;
    // "--progress FILE" writes the place of each record to FILE before it runs, so that a
    // record that ends the process can be found.
    std::string progress;
    int first = 1;
    for (;;)
    {
        if ((first + 1 < argc) && (0 == std::strcmp(argv[first], "--set")))
        {
            attributes += std::string(";") + argv[first + 1];
            first += 2;
        }
        else if ((first + 1 < argc) && (0 == std::strcmp(argv[first], "--driver-setting")))
        {
            driverSettings += std::string(argv[first + 1]) + "\n";
            first += 2;
        }
        else if ((first < argc) && (0 == std::strcmp(argv[first], "--every-refusal-pending")))
        {
            everyRefusalPending = true;
            ++first;
        }
        else if ((first + 1 < argc) && (0 == std::strcmp(argv[first], "--progress")))
        {
            progress = argv[first + 1];
            first += 2;
        }
        else
        {
            break;
        }
    }
    if (argc - first < 3)
    {
        std::cerr << "usage: CorpusRunner [--every-refusal-pending] [--set name=value]... "
                     "[--driver-setting name=value]... [--progress FILE] "
                     "<driver library> <work folder> "
                     "<corpus file or folder>...\n";
        return 2;
    }
    Register(argv[first], argv[first + 1], driverSettings);
    const int progressFile = progress.empty() ? -1 : open(progress.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool failed = false;
    std::vector<std::string> pending;
    std::vector<std::string> pendingPrepare;
    size_t run = 0;
    size_t skipped = 0;
    for (int i = first + 2; i < argc; ++i)
    {
        for (const std::string& path : CorpusFiles(Varav::Tests::Corpus::AbsolutePath(argv[i])))
        {
            CorpusFile file;
            if (!Varav::Tests::Corpus::LoadCorpus(path, file, std::cout))
            {
                failed = true;
                continue;
            }
            Runner runners[2];
            runners[0].SetAttributes(attributes);
            runners[1].SetAttributes(attributes);
            runners[0].SetEveryRefusalPending(everyRefusalPending);
            runners[1].SetEveryRefusalPending(everyRefusalPending);
            runners[0].SetManualCommit(file.m_manualCommit);
            runners[1].SetManualCommit(file.m_manualCommit);
            bool connected[2] = {false, false};
            bool refused[2] = {false, false};
            for (const Record& record : file.m_records)
            {
                if (record.m_driverSkips)
                {
                    continue;
                }
                const bool odbc2 =
                    std::find(record.m_header.begin(), record.m_header.end(), "odbc2") != record.m_header.end();
                Runner& runner = runners[odbc2 ? 1 : 0];
                if (!connected[odbc2] && !refused[odbc2])
                {
                    connected[odbc2] = runner.Connect(file.m_seed, odbc2);
                    refused[odbc2] = !connected[odbc2];
                    failed = failed || refused[odbc2];
                }
                if (!connected[odbc2])
                {
                    continue;
                }
                if (progressFile >= 0)
                {
                    // Without allocating: the heap may be what a record before this one broke.
                    const std::string line = record.m_where + "\n";
                    if ((0 != ftruncate(progressFile, 0)) ||
                        (pwrite(progressFile, line.data(), line.size(), 0) != static_cast<ssize_t>(line.size())))
                    {
                        std::cerr << "cannot write " << progress << "\n";
                    }
                }
                ++run;
                const std::string problem = runner.Run(record);
                const std::string text = record.m_sql.empty() ? record.m_header[0] : record.m_sql;
                if ("pending" == problem)
                {
                    pending.push_back(record.m_where + ": " + text);
                }
                else if ("pending prepare" == problem)
                {
                    pendingPrepare.push_back(record.m_where + ": " + text);
                }
                else if (0 == problem.compare(0, 8, "skipped:"))
                {
                    ++skipped;
                    std::cout << "SKIPPED " << record.m_where << ":" << problem.substr(8) << "\n";
                }
                else if (!problem.empty())
                {
                    failed = true;
                    // Written at once: a record after it may end the process.
                    std::cout << "FAILED " << record.m_where << ": " << text << "\n  " << problem << std::endl;
                }
            }
        }
    }
    for (const std::string& record : pendingPrepare)
    {
        std::cout << "PENDING (HYC00 while preparing) " << record << "\n";
    }
    for (const std::string& record : pending)
    {
        std::cout << "PENDING (HYC00 at execution) " << record << "\n";
    }
    std::cout << "CorpusRunner" << (attributes.empty() ? std::string() : " (" + attributes.substr(1) + ")")
              << ": " << (failed ? "FAILED" : "passed") << "; pending: " << pendingPrepare.size()
              << " while preparing, " << pending.size() << " at execution; records: " << run
              << ", skipped: " << skipped << ", executions stopped part-way: " << g_stopped << " of "
              << g_interruptions << "\n";
    if (progressFile >= 0)
    {
        close(progressFile);
    }
    return failed ? 1 : 0;
}
