// Runs the checks column_parameters.py writes against the test data store's SQL engine through
// unixODBC, binding each parameter as a client that binds by the description does (pyodbc's
// fast_executemany): SQLDescribeParam, then the value as SQL_C_CHAR text at the described SQL
// type, column size and digits. It judges nothing: it prints what each step answered, and the
// script compares that with the values it sent.
//
// Input, one directive a line:
//   check <name>             begins a check
//   exec <sql>               runs a statement (the check's setup) with SQLExecDirect
//   bind described|text      how the next statement's parameters are bound: by their description,
//                            or as text at SQL_VARCHAR of the value's length, as a plain client does
//   run <sql>                prepares the statement, describes and binds its parameters, executes it
//                            and prints the rows of its result, if it has one
//   value <text>             the next parameter's value (the rest of the line, blanks kept)
//   null                     the next parameter is NULL (SQL_C_CHAR at the binding's type and size)
//   none                     the next parameter is NULL bound as pyodbc binds None: SQL_C_DEFAULT at
//                            the described type, column size 1 and 0 digits, whatever the binding
//   read <sql>               a query whose rows are printed
//   end                      ends the check
// Output, for each check: "check <name>", then "exec-error <state> <message>", "prepare-error",
// "param <n> <type> <size> <digits>" (of the binding), "execute-ok [<state>]", "execute-error
// <state> <message>", "row <value>\t<value>..." (NULL written \N; "fetch-error" or "read-error"
// and the state when a row cannot be read), and "end".
//
// usage: DescribedParametersRunner [--set name=value]... <driver library> <work folder> <seed> <input>
#include "SeededOdbcSupport.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace
{

using Varav::Tests::SeededOdbc::Diagnostic;
using Varav::Tests::SeededOdbc::Session;

// A parameter's value: its text, or NULL (m_none: bound as pyodbc binds None).
struct Value
{
    bool m_null = false;
    bool m_none = false;
    std::string m_text;
};

std::string OneLine(const std::string& in_text)
{
    std::string line = in_text;
    for (char& c : line)
    {
        if (('\n' == c) || ('\r' == c) || ('\t' == c))
        {
            c = ' ';
        }
    }
    return line;
}

void PrintError(const char* in_what, const Diagnostic& in_diagnostic)
{
    std::cout << in_what << " " << (in_diagnostic.m_state.empty() ? "-----" : in_diagnostic.m_state) << " "
              << OneLine(in_diagnostic.m_message) << "\n";
}

class Checks
{
public:
    explicit Checks(Session& io_session) : m_session(io_session) {}

    void Exec(const std::string& in_sql)
    {
        SQLFreeStmt(m_session.m_statement, SQL_CLOSE);
        const Diagnostic outcome = m_session.Outcome(SQLExecDirect(
            m_session.m_statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_sql.c_str())), SQL_NTS));
        if (!SQL_SUCCEEDED(outcome.m_rc) && (SQL_NO_DATA != outcome.m_rc))
        {
            PrintError("exec-error", outcome);
        }
        SQLFreeStmt(m_session.m_statement, SQL_CLOSE);
    }

    // Prepares the statement, binds the values as the binding says and executes it.
    void Run(const std::string& in_sql, bool in_described, const std::vector<Value>& in_values)
    {
        SQLHSTMT statement = m_session.m_statement;
        SQLFreeStmt(statement, SQL_CLOSE);
        SQLFreeStmt(statement, SQL_RESET_PARAMS);
        const Diagnostic prepared = m_session.Prepare(in_sql);
        if (!SQL_SUCCEEDED(prepared.m_rc))
        {
            PrintError("prepare-error", prepared);
            return;
        }
        SQLSMALLINT count = 0;
        SQLNumParams(statement, &count);
        if (static_cast<size_t>(count) != in_values.size())
        {
            std::cout << "prepare-error count " << count << " parameters for " << in_values.size() << " values\n";
            return;
        }
        std::vector<std::vector<char>> buffers(in_values.size());
        std::vector<SQLLEN> indicators(in_values.size());
        for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(count); ++i)
        {
            const Value& value = in_values[i - 1];
            SQLSMALLINT type = SQL_VARCHAR;
            SQLULEN size = value.m_text.size();
            SQLSMALLINT digits = 0;
            if (in_described)
            {
                SQLSMALLINT nullable = 0;
                const Diagnostic described =
                    m_session.Outcome(SQLDescribeParam(statement, i, &type, &size, &digits, &nullable));
                if (!SQL_SUCCEEDED(described.m_rc))
                {
                    PrintError("prepare-error", described);
                    return;
                }
            }
            SQLSMALLINT valueType = SQL_C_CHAR;
            if (value.m_none)
            {
                valueType = SQL_C_DEFAULT;
                size = 1;
                digits = 0;
            }
            std::cout << "param " << i << " " << Varav::Tests::SeededOdbc::SqlTypeName(type) << " "
                      << static_cast<unsigned long long>(size) << " " << digits << "\n";
            buffers[i - 1].assign(value.m_text.begin(), value.m_text.end());
            buffers[i - 1].push_back('\0');
            indicators[i - 1] = value.m_null ? SQL_NULL_DATA : static_cast<SQLLEN>(value.m_text.size());
            const Diagnostic bound = m_session.Outcome(SQLBindParameter(
                statement, i, SQL_PARAM_INPUT, valueType, type, size, digits, buffers[i - 1].data(),
                static_cast<SQLLEN>(buffers[i - 1].size()), &indicators[i - 1]));
            if (!SQL_SUCCEEDED(bound.m_rc))
            {
                PrintError("bind-error", bound);
                return;
            }
        }
        const Diagnostic executed = m_session.Outcome(SQLExecute(statement));
        if (SQL_SUCCEEDED(executed.m_rc) || (SQL_NO_DATA == executed.m_rc))
        {
            std::cout << "execute-ok" << ((SQL_SUCCESS_WITH_INFO == executed.m_rc) ? " " + executed.m_state : "")
                      << "\n";
            PrintRows("fetch-error");
        }
        else
        {
            PrintError("execute-error", executed);
        }
        SQLFreeStmt(statement, SQL_CLOSE);
        SQLFreeStmt(statement, SQL_RESET_PARAMS);
    }

    // Prints the query's rows, each value read whole as text.
    void Read(const std::string& in_sql)
    {
        SQLHSTMT statement = m_session.m_statement;
        SQLFreeStmt(statement, SQL_CLOSE);
        const Diagnostic outcome = m_session.Outcome(
            SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(in_sql.c_str())), SQL_NTS));
        if (!SQL_SUCCEEDED(outcome.m_rc))
        {
            PrintError("read-error", outcome);
            return;
        }
        PrintRows("read-error");
        SQLFreeStmt(statement, SQL_CLOSE);
    }

private:
    // Prints the rows of the statement's result, if it has one ("row <value>\t<value>...", NULL
    // written \N); a failed fetch prints in_error with its state and ends the rows.
    void PrintRows(const char* in_error)
    {
        SQLHSTMT statement = m_session.m_statement;
        SQLSMALLINT columns = 0;
        SQLNumResultCols(statement, &columns);
        if (0 >= columns)
        {
            return;
        }
        for (;;)
        {
            const SQLRETURN fetched = SQLFetch(statement);
            if (SQL_NO_DATA == fetched)
            {
                break;
            }
            if (!SQL_SUCCEEDED(fetched))
            {
                PrintError(in_error, m_session.Outcome(fetched));
                break;
            }
            std::string row = "row";
            for (SQLUSMALLINT column = 1; column <= static_cast<SQLUSMALLINT>(columns); ++column)
            {
                char buffer[4096] = {0};
                SQLLEN indicator = 0;
                const SQLRETURN got =
                    SQLGetData(statement, column, SQL_C_CHAR, buffer, static_cast<SQLLEN>(sizeof(buffer)), &indicator);
                row += (1 == column) ? " " : "\t";
                if (!SQL_SUCCEEDED(got))
                {
                    row += "<error " + Varav::Tests::SeededOdbc::FirstDiagnostic(SQL_HANDLE_STMT, statement).m_state +
                           ">";
                }
                else
                {
                    row += (SQL_NULL_DATA == indicator) ? std::string("\\N") : OneLine(buffer);
                }
            }
            std::cout << row << "\n";
        }
    }

    Session& m_session;
};

// The rest of the line after the directive and one blank.
std::string Argument(const std::string& in_line, const std::string& in_directive)
{
    return (in_line.size() > in_directive.size()) ? in_line.substr(in_directive.size() + 1) : std::string();
}

bool StartsWith(const std::string& in_line, const char* in_directive)
{
    const size_t length = std::strlen(in_directive);
    return (0 == in_line.compare(0, length, in_directive)) &&
           ((in_line.size() == length) || (' ' == in_line[length]));
}

} // namespace

int main(int argc, char** argv)
{
    std::string settings;
    int first = 1;
    while ((first + 1 < argc) && (0 == std::strcmp(argv[first], "--set")))
    {
        settings += std::string(";") + argv[first + 1];
        first += 2;
    }
    if (argc - first != 4)
    {
        std::cerr << "usage: DescribedParametersRunner [--set name=value]... <driver library> <work folder> <seed> "
                     "<input>\n";
        return 2;
    }
    const std::string driver = argv[first];
    const std::string folder = argv[first + 1];
    const std::string seed = argv[first + 2];
    std::ifstream input(argv[first + 3]);
    if (!input)
    {
        std::cerr << "cannot read " << argv[first + 3] << "\n";
        return 2;
    }
    if (!Varav::Tests::SeededOdbc::Register(
            folder, driver, "[VaravTest]\nDriver=VaravTestDriver\nDescription=test data store\nSERVER=local\n", 0))
    {
        std::cerr << "cannot write the settings in " << folder << "\n";
        return 2;
    }
    Session session;
    const SQLRETURN connected =
        session.Connect("DSN=VaravTest;CreateTable=5633;DropTable=7;SEED=" + seed + settings);
    if (!SQL_SUCCEEDED(connected))
    {
        const Diagnostic diagnostic = Varav::Tests::SeededOdbc::FirstDiagnostic(SQL_HANDLE_DBC, session.m_connection);
        std::cerr << "cannot connect: " << diagnostic.m_state << " " << diagnostic.m_message << "\n";
        return 2;
    }
    Checks checks(session);
    bool described = true;
    std::string sql;
    std::vector<Value> values;
    bool pending = false;
    std::string line;
    // A statement runs once its values are read: at the next directive that is not a value.
    const auto flush = [&]()
    {
        if (pending)
        {
            checks.Run(sql, described, values);
            pending = false;
            values.clear();
        }
    };
    while (std::getline(input, line))
    {
        if (StartsWith(line, "value"))
        {
            values.push_back(Value{false, false, Argument(line, "value")});
            continue;
        }
        if ((line == "null") || (line == "none"))
        {
            values.push_back(Value{true, line == "none", std::string()});
            continue;
        }
        flush();
        if (StartsWith(line, "check"))
        {
            std::cout << line << "\n";
        }
        else if (StartsWith(line, "exec"))
        {
            checks.Exec(Argument(line, "exec"));
        }
        else if (StartsWith(line, "bind"))
        {
            described = (Argument(line, "bind") != "text");
        }
        else if (StartsWith(line, "run"))
        {
            sql = Argument(line, "run");
            pending = true;
        }
        else if (StartsWith(line, "read"))
        {
            checks.Read(Argument(line, "read"));
        }
        else if (line == "end")
        {
            std::cout << "end\n" << std::flush;
        }
        else if (!line.empty())
        {
            std::cerr << "unknown directive: " << line << "\n";
            return 2;
        }
    }
    flush();
    return 0;
}
