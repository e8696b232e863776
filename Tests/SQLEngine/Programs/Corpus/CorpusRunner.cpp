// Runs the SQL corpus against the test data store's SQL engine through unixODBC: registers the
// test build of the driver and the data source "VaravTest" in ini files of a work folder,
// connects with the seed each corpus file names (SEED=<file>) and runs every record that does not
// show SQLite's own answer ("onlyif sqlite"). A record that the engine refuses with HYC00 is
// pending (listed, never passed, and told apart by whether its statement prepares or not) only
// when its statement is DML or DDL (Corpus::MayBePending; scalar functions and procedure calls
// run, so their refusal fails), and never a "statement error" record whose SQLSTATE is of
// class 42 or 21S, which the engine finds while preparing and so must give. A describe record
// only prepares. Any other mismatch fails the run (exit 1) and prints both answers.
//
// usage: CorpusRunner [--every-refusal-pending] [--set name=value]... <driver library> <work folder> <corpus file or folder>...
// Each --set adds a setting of the test store (engine.3=Y, engine.operations=all, ...) to every
// connection string. --every-refusal-pending keeps every record refused with HYC00 pending (for
// builds whose engine runs no query).
#include "Corpus/CorpusRecords.h"
#include "SeededOdbcSupport.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using Varav::Tests::Corpus::CorpusFile;
using Varav::Tests::Corpus::Record;
using Varav::Tests::Corpus::Split;
using Varav::Tests::Corpus::Trim;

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

class Runner
{
public:
    Runner() = default;
    ~Runner() { Disconnect(); }

    // Attributes added to every connection string ("engine.3=Y;connection.89=0"), "" for none.
    void SetAttributes(const std::string& in_attributes) { m_attributes = in_attributes; }

    // Every record refused with HYC00 is pending, as long as the engine runs no query.
    void SetEveryRefusalPending(bool in_everyRefusalPending) { m_everyRefusalPending = in_everyRefusalPending; }

    // Connects to the data source with the seed; prints the error and returns false otherwise.
    bool Connect(const std::string& in_seed, bool in_odbc2)
    {
        Disconnect();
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
        return true;
    }

    void Disconnect()
    {
        if (m_connected)
        {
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
        // A describe record only prepares: the columns are known before anything runs.
        SQLCHAR* const text = reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_record.m_sql.c_str()));
        Outcome executed =
            Diagnose(("describe" == header[0]) ? SQLPrepare(in_statement, text, SQL_NTS)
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
};

void Register(const std::string& in_driver, const std::string& in_folder)
{
    if (!Varav::Tests::SeededOdbc::Register(
            in_folder, in_driver,
            "[VaravTest]\nDriver=VaravTestDriver\nDescription=test data store\nSERVER=local\n", 0))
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
    bool everyRefusalPending = false;
    int first = 1;
    for (;;)
    {
        if ((first + 1 < argc) && (0 == std::strcmp(argv[first], "--set")))
        {
            attributes += std::string(";") + argv[first + 1];
            first += 2;
        }
        else if ((first < argc) && (0 == std::strcmp(argv[first], "--every-refusal-pending")))
        {
            everyRefusalPending = true;
            ++first;
        }
        else
        {
            break;
        }
    }
    if (argc - first < 3)
    {
        std::cerr << "usage: CorpusRunner [--every-refusal-pending] [--set name=value]... <driver library> <work folder> "
                     "<corpus file or folder>...\n";
        return 2;
    }
    Register(argv[first], argv[first + 1]);
    bool failed = false;
    std::vector<std::string> pending;
    std::vector<std::string> pendingPrepare;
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
                else if (!problem.empty())
                {
                    failed = true;
                    std::cout << "FAILED " << record.m_where << ": " << text << "\n  " << problem << "\n";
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
              << " while preparing, " << pending.size() << " at execution\n";
    return failed ? 1 : 0;
}
