// The records of a corpus file (Tests/SQLEngine/Corpus/README.md) as the programs that run them
// against the driver read them: the seed, each record's header, statement and expected lines;
// how a query record's values compare with the expected ones (nosort, rowsort, valuesort and
// orderkey); and which statements may still be refused with HYC00 (DML and DDL only). A file with
// the line `autocommit off` runs in manual-commit mode, its `commit` and `rollback` records ending
// the transaction.
#ifndef VARAV_TESTS_SQLENGINE_PROGRAMS_CORPUS_CORPUSRECORDS_H
#define VARAV_TESTS_SQLENGINE_PROGRAMS_CORPUS_CORPUSRECORDS_H

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace Corpus
{

struct Record
{
    std::string m_where;
    std::vector<std::string> m_header;
    std::string m_sql;
    std::vector<std::string> m_expected;
    // "onlyif sqlite": the record shows SQLite's answer, which the driver does not give.
    bool m_driverSkips = false;
};

struct CorpusFile
{
    std::string m_seed;
    std::vector<Record> m_records;
    // `autocommit off`: the file's records run in manual-commit mode.
    bool m_manualCommit = false;
};

// A record that ends the transaction of a file in manual-commit mode, with no statement.
inline bool IsTransactionEnd(const Record& in_record)
{
    return (1 == in_record.m_header.size()) &&
           (("commit" == in_record.m_header[0]) || ("rollback" == in_record.m_header[0]));
}

// The path made absolute (the driver manager and the seed loader may run elsewhere); as given
// when it cannot be resolved.
inline std::string AbsolutePath(const std::string& in_path)
{
    char* resolved = realpath(in_path.c_str(), nullptr);
    if (nullptr == resolved)
    {
        return in_path;
    }
    const std::string path = resolved;
    std::free(resolved);
    return path;
}

inline std::vector<std::string> Split(const std::string& in_text, char in_separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(in_text);
    while (std::getline(stream, part, in_separator))
    {
        parts.push_back(part);
    }
    if (!in_text.empty() && (in_text.back() == in_separator))
    {
        parts.emplace_back();
    }
    return parts;
}

inline std::vector<std::string> Words(const std::string& in_line)
{
    std::vector<std::string> words;
    std::istringstream stream(in_line);
    std::string word;
    while (stream >> word)
    {
        words.push_back(word);
    }
    return words;
}

inline std::string Trim(const std::string& in_text)
{
    const std::string::size_type first = in_text.find_first_not_of(" \t\r");
    if (std::string::npos == first)
    {
        return std::string();
    }
    return in_text.substr(first, in_text.find_last_not_of(" \t\r") - first + 1);
}

inline std::string Folder(const std::string& in_path)
{
    const std::string::size_type slash = in_path.rfind('/');
    return (std::string::npos == slash) ? std::string(".") : in_path.substr(0, slash);
}

// Reads the corpus file; writes what is wrong to out_problems and returns false when it cannot
// be read or names no seed.
inline bool LoadCorpus(const std::string& in_path, CorpusFile& out_file, std::ostream& out_problems)
{
    std::ifstream input(in_path);
    if (!input)
    {
        out_problems << "FAILED " << in_path << ": cannot read it\n";
        return false;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(input, line);)
    {
        if (!line.empty() && ('\r' == line.back()))
        {
            line.pop_back();
        }
        lines.push_back(line);
    }
    bool driverSkips = false;
    for (size_t i = 0; i < lines.size();)
    {
        const std::string where = in_path + ":" + std::to_string(i + 1);
        const std::vector<std::string> words = Words(lines[i++]);
        if (words.empty() || ('#' == words[0][0]))
        {
            continue;
        }
        if ("seed" == words[0] && (words.size() == 2))
        {
            out_file.m_seed = Folder(in_path) + "/Seeds/" + words[1];
            continue;
        }
        if (("autocommit" == words[0]) && (words.size() == 2) && ("off" == words[1]))
        {
            out_file.m_manualCommit = true;
            continue;
        }
        if (("skipif" == words[0]) || ("onlyif" == words[0]))
        {
            driverSkips = driverSkips || ("onlyif" == words[0]);
            continue;
        }
        Record record;
        record.m_where = where;
        record.m_header = words;
        record.m_driverSkips = driverSkips;
        driverSkips = false;
        while ((i < lines.size()) && !Trim(lines[i]).empty() && ("----" != Trim(lines[i])))
        {
            record.m_sql += (record.m_sql.empty() ? "" : "\n") + lines[i++];
        }
        if ((i < lines.size()) && ("----" == Trim(lines[i])))
        {
            ++i;
            while ((i < lines.size()) && !Trim(lines[i]).empty())
            {
                record.m_expected.push_back(lines[i++]);
            }
        }
        out_file.m_records.push_back(record);
    }
    if (out_file.m_seed.empty())
    {
        out_problems << "FAILED " << in_path << ": no 'seed' line\n";
        return false;
    }
    for (const Record& record : out_file.m_records)
    {
        const bool endsTransaction = ("commit" == record.m_header[0]) || ("rollback" == record.m_header[0]);
        if (endsTransaction &&
            (!IsTransactionEnd(record) || !record.m_sql.empty() || !out_file.m_manualCommit))
        {
            out_problems << "FAILED " << record.m_where
                         << ": 'commit' and 'rollback' stand alone, in a file with 'autocommit off'\n";
            return false;
        }
    }
    return true;
}

// A parameter of a query record (`param <type> <value>`), bound as an application would:
// int (SQL_C_SLONG as SQL_INTEGER), double (SQL_C_DOUBLE as SQL_DOUBLE), char (SQL_C_CHAR as
// SQL_VARCHAR, the value in single quotes), wvarchar (the same text as a wide application binds
// it, SQL_C_WCHAR as SQL_WVARCHAR), numeric or decimal (SQL_C_CHAR as SQL_NUMERIC or
// SQL_DECIMAL with the value's own precision and scale), binary (SQL_C_BINARY as SQL_VARBINARY,
// the bytes written X'hex' as a seed writes them, kept here as the hexadecimal digits); NULL is a
// null value of the type. As a client that binds by the statement's description (pyodbc):
// described (SQL_C_CHAR at the type, column size and digits SQLDescribeParam gives, the value in
// single quotes, as fast_executemany binds a str) and none (written NULL: SQL_C_DEFAULT at the type
// SQLDescribeParam gives, column size 1 and 0 digits, as pyodbc binds None).
struct QueryParameter
{
    std::string m_type;
    std::string m_value;
};

// Whether the parameter's type is text, written in single quotes.
inline bool IsTextParameter(const std::string& in_type)
{
    return ("char" == in_type) || ("wvarchar" == in_type) || ("described" == in_type);
}

// The value of a parameter of the type as written in a record (text in single quotes, bytes as
// X'hex' with two digits a byte, anything else bare), without its quotes: false when the
// writing does not suit the type.
inline bool ParameterValue(const std::string& in_type, const std::string& in_written, std::string& out_value)
{
    const bool quoted =
        (in_written.size() >= 2) && ('\'' == in_written.front()) && ('\'' == in_written.back());
    if ("binary" == in_type)
    {
        if ("NULL" == in_written)
        {
            out_value = in_written;
            return true;
        }
        const bool isHex =
            (in_written.size() >= 3) && (('X' == in_written[0]) || ('x' == in_written[0])) &&
            ('\'' == in_written[1]) && ('\'' == in_written.back()) && (0 == (in_written.size() - 3) % 2) &&
            std::all_of(in_written.begin() + 2, in_written.end() - 1,
                        [](char in_c) { return 0 != std::isxdigit(static_cast<unsigned char>(in_c)); });
        out_value = isHex ? in_written.substr(2, in_written.size() - 3) : std::string();
        return isHex;
    }
    if ("none" == in_type)
    {
        out_value = in_written;
        return "NULL" == in_written;
    }
    if (IsTextParameter(in_type) != quoted)
    {
        return false;
    }
    out_value = quoted ? in_written.substr(1, in_written.size() - 2) : in_written;
    return true;
}

// An execution of a query record's prepared statement that stops before the rows are read whole
// (`after <SQLSTATE|any|timeout|cancel> <value>...`, one value for each of the record's
// parameters, in its type): the statement, prepared once, runs with the record's values, then with
// these, and then with the record's values again, which must give the expected rows once more.
// The execution with these values must end with the state: HYT00 runs it with a query time-out of
// 1 s, HY008 cancels it from another thread while it runs. `any` lets it end as it ends, and so do
// `timeout` and `cancel`, which stop it as HYT00 and HY008 do if it runs that long.
struct Interruption
{
    std::string m_state;
    std::vector<std::string> m_values;
};

// The options of a query record: `query <letters> [nosort|rowsort|valuesort] [orderkey <n,...>]`,
// `param <type> <value>`, which binds the record's parameters, `after <SQLSTATE|...> <value>...`,
// an execution with other values that stops part-way before the statement runs again (written
// after the parameters), `keep <name>`, which keeps the statement prepared under that name for
// the later records of the file that name it (their statement must be the same; each executes it
// again with its own values, binding anew only what no longer fits), `direct`, which executes it
// with SQLExecDirect instead of SQLPrepare and SQLExecute, and those of a record whose answer
// is another statement's (`same`: the lines under `----` are statements, one a line, whose rows
// together are the expected ones; a data change of letters `I` answers its row count):
// `set <name=value>` runs the record's statement on a connection with that setting of the test
// store too, `pieces <n>` reads its text values n bytes at a time, and `fits` checks that each of
// its values fits the type SQLDescribeCol gives its column.
struct QueryOptions
{
    std::string m_letters;
    std::string m_mode = "nosort";
    // Columns counted from 1 that must come in the expected sequence; the rows are then compared
    // as a multiset.
    std::vector<size_t> m_orderKey;
    bool m_same = false;
    std::vector<QueryParameter> m_parameters;
    std::vector<Interruption> m_interruptions;
    std::vector<std::string> m_settings;
    size_t m_pieces = 0;
    bool m_fits = false;
    std::string m_keep;
    bool m_direct = false;
};

// False (with the reason in out_problem) when the header is not a query header the runner knows.
inline bool ParseQueryOptions(const std::vector<std::string>& in_header, QueryOptions& out_options,
                              std::string& out_problem)
{
    if (in_header.size() < 2)
    {
        out_problem = "'query <letters>' expected";
        return false;
    }
    out_options.m_letters = in_header[1];
    for (size_t i = 2; i < in_header.size(); ++i)
    {
        const std::string& word = in_header[i];
        if (("nosort" == word) || ("rowsort" == word) || ("valuesort" == word))
        {
            out_options.m_mode = word;
        }
        else if (("orderkey" == word) && (i + 1 < in_header.size()))
        {
            for (const std::string& number : Split(in_header[++i], ','))
            {
                const long column = std::atol(number.c_str());
                if ((column < 1) || (static_cast<size_t>(column) > out_options.m_letters.size()))
                {
                    out_problem = "orderkey column " + number + " is not in the result";
                    return false;
                }
                out_options.m_orderKey.push_back(static_cast<size_t>(column));
            }
        }
        else if ("same" == word)
        {
            out_options.m_same = true;
        }
        else if ("fits" == word)
        {
            out_options.m_fits = true;
        }
        else if (("param" == word) && (i + 2 < in_header.size()))
        {
            if (!out_options.m_interruptions.empty())
            {
                out_problem = "'param' after 'after': the parameters come first";
                return false;
            }
            QueryParameter parameter;
            parameter.m_type = in_header[i + 1];
            i += 2;
            const bool known = ("int" == parameter.m_type) || ("double" == parameter.m_type) ||
                               ("numeric" == parameter.m_type) || ("decimal" == parameter.m_type) ||
                               IsTextParameter(parameter.m_type) || ("binary" == parameter.m_type) ||
                               ("none" == parameter.m_type);
            if (!known || !ParameterValue(parameter.m_type, in_header[i], parameter.m_value))
            {
                out_problem = "unknown parameter '" + parameter.m_type + " " + in_header[i] + "'";
                return false;
            }
            out_options.m_parameters.push_back(parameter);
        }
        else if (("after" == word) && (i + 1 < in_header.size()))
        {
            Interruption interruption;
            interruption.m_state = in_header[++i];
            const bool isState =
                (5 == interruption.m_state.size()) &&
                std::all_of(interruption.m_state.begin(), interruption.m_state.end(), [](char in_c) {
                    return (0 != std::isdigit(static_cast<unsigned char>(in_c))) || (('A' <= in_c) && (in_c <= 'Z'));
                });
            const bool isWord = ("any" == interruption.m_state) || ("timeout" == interruption.m_state) ||
                                ("cancel" == interruption.m_state);
            if (!isState && !isWord)
            {
                out_problem = "'after <SQLSTATE|any|timeout|cancel> <value>...' expected, not '" +
                              interruption.m_state + "'";
                return false;
            }
            for (const QueryParameter& parameter : out_options.m_parameters)
            {
                if (i + 1 >= in_header.size())
                {
                    out_problem = "'after " + interruption.m_state + "' needs a value for each parameter";
                    return false;
                }
                const std::string& written = in_header[++i];
                std::string value;
                if (!ParameterValue(parameter.m_type, written, value))
                {
                    out_problem = "'after " + interruption.m_state + "': '" + written + "' for a " +
                                  parameter.m_type + " parameter";
                    return false;
                }
                interruption.m_values.push_back(value);
            }
            out_options.m_interruptions.push_back(interruption);
        }
        else if (("keep" == word) && (i + 1 < in_header.size()))
        {
            out_options.m_keep = in_header[++i];
        }
        else if ("direct" == word)
        {
            out_options.m_direct = true;
        }
        else if (("set" == word) && (i + 1 < in_header.size()))
        {
            out_options.m_settings.push_back(in_header[++i]);
        }
        else if (("pieces" == word) && (i + 1 < in_header.size()))
        {
            const long pieces = std::atol(in_header[++i].c_str());
            if (pieces < 1)
            {
                out_problem = "pieces of " + in_header[i] + " bytes";
                return false;
            }
            out_options.m_pieces = static_cast<size_t>(pieces);
        }
        else
        {
            out_problem = "unknown query option '" + word + "'";
            return false;
        }
    }
    if (!out_options.m_same &&
        (!out_options.m_settings.empty() || (0 != out_options.m_pieces) || out_options.m_fits))
    {
        out_problem = "set, pieces and fits need 'same'";
        return false;
    }
    if ((out_options.m_same || !out_options.m_interruptions.empty()) &&
        (!out_options.m_keep.empty() || out_options.m_direct))
    {
        out_problem = "keep and direct are not for 'same' or 'after'";
        return false;
    }
    return true;
}

// The options of a statement record (`statement ok` or `statement error <SQLSTATE>`) that runs as
// a query record with parameters does: `keep <name>`, `direct` and `param <type> <value>`, written
// after the outcome (a kept statement that must fail, for one). The options have no letters; a
// header with none of these options, or with another query option, is refused.
inline bool ParseStatementOptions(const std::vector<std::string>& in_header, QueryOptions& out_options,
                                  std::string& out_problem)
{
    const size_t first = ((in_header.size() > 1) && ("error" == in_header[1])) ? 3 : 2;
    std::vector<std::string> query{"query", ""};
    if (in_header.size() > first)
    {
        query.insert(query.end(), in_header.begin() + static_cast<std::ptrdiff_t>(first), in_header.end());
    }
    if (!ParseQueryOptions(query, out_options, out_problem))
    {
        return false;
    }
    if (out_options.m_keep.empty() && !out_options.m_direct && out_options.m_parameters.empty())
    {
        out_problem = "'keep <name>', 'direct' or 'param <type> <value>' expected after the outcome";
        return false;
    }
    if (("nosort" != out_options.m_mode) || !out_options.m_orderKey.empty() || out_options.m_same ||
        !out_options.m_interruptions.empty())
    {
        out_problem = "a statement record takes only 'keep', 'direct' and 'param'";
        return false;
    }
    return true;
}

// The text of an exact number (letter N) as the corpus writes it: its decimal value, without a
// sign on zero, zeros before the integer digits or after the fraction's, nor a point without a
// fraction after it (".30" and "0.300" are "0.3", "-0.00" is "0"). Any other text (an
// approximate number's exponent, a word) stays as it is, so that it mismatches.
inline std::string ExactNumber(const std::string& in_text)
{
    std::string text = Trim(in_text);
    const bool isNegative = !text.empty() && ('-' == text[0]);
    const bool isSigned = !text.empty() && (('-' == text[0]) || ('+' == text[0]));
    const std::string magnitude = isSigned ? text.substr(1) : text;
    const std::string::size_type point = magnitude.find('.');
    std::string integer = magnitude.substr(0, point);
    std::string fraction = (std::string::npos == point) ? std::string() : magnitude.substr(point + 1);
    const auto isDigits = [](const std::string& in_part) {
        return std::all_of(in_part.begin(), in_part.end(),
                           [](char in_c) { return std::isdigit(static_cast<unsigned char>(in_c)) != 0; });
    };
    if ((integer.empty() && fraction.empty()) || !isDigits(integer) || !isDigits(fraction))
    {
        return in_text;
    }
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
    fraction.erase(std::min(fraction.find_last_not_of('0') + 1, fraction.size()));
    if (integer.empty())
    {
        integer = "0";
    }
    const bool isZero = ("0" == integer) && fraction.empty();
    return ((isNegative && !isZero) ? "-" : "") + integer + (fraction.empty() ? "" : "." + fraction);
}

// The values, one a line, after a title.
inline std::string ListValues(const char* in_title, const std::vector<std::string>& in_values)
{
    std::string text = in_title;
    for (const std::string& value : in_values)
    {
        text += "\n    " + value;
    }
    return text;
}

// Cuts the flat values into rows of in_width values.
inline std::vector<std::vector<std::string>> Rows(const std::vector<std::string>& in_values, size_t in_width)
{
    std::vector<std::vector<std::string>> rows;
    for (size_t i = 0; (0 != in_width) && (i + in_width <= in_values.size()); i += in_width)
    {
        rows.emplace_back(in_values.begin() + static_cast<std::ptrdiff_t>(i),
                          in_values.begin() + static_cast<std::ptrdiff_t>(i + in_width));
    }
    return rows;
}

// An empty text when the values (row by row) answer the query record as its options say; else
// both answers, the expected one and the one got.
inline std::string CompareQuery(const std::vector<std::string>& in_actual, const std::vector<std::string>& in_expected,
                                const QueryOptions& in_options)
{
    const size_t width = in_options.m_letters.size();
    bool same = false;
    if (!in_options.m_orderKey.empty())
    {
        // The key columns in the given sequence, then the whole rows as a multiset.
        std::vector<std::vector<std::string>> actual = Rows(in_actual, width);
        std::vector<std::vector<std::string>> expected = Rows(in_expected, width);
        same = (in_actual.size() == in_expected.size()) && (actual.size() == expected.size()) &&
               (0 == in_expected.size() % width);
        for (size_t row = 0; same && (row < actual.size()); ++row)
        {
            for (size_t column : in_options.m_orderKey)
            {
                same = same && (actual[row][column - 1] == expected[row][column - 1]);
            }
        }
        std::sort(actual.begin(), actual.end());
        std::sort(expected.begin(), expected.end());
        same = same && (actual == expected);
    }
    else
    {
        std::vector<std::string> actual = in_actual;
        std::vector<std::string> expected = in_expected;
        if ("rowsort" == in_options.m_mode)
        {
            std::vector<std::vector<std::string>> rows = Rows(actual, width);
            std::sort(rows.begin(), rows.end());
            actual.clear();
            for (const std::vector<std::string>& row : rows)
            {
                actual.insert(actual.end(), row.begin(), row.end());
            }
        }
        else if ("valuesort" == in_options.m_mode)
        {
            std::sort(actual.begin(), actual.end());
            std::sort(expected.begin(), expected.end());
        }
        same = (actual == expected);
    }
    if (same)
    {
        return std::string();
    }
    return ListValues("expected:", in_expected) + "\n  " + ListValues("got:", in_actual);
}

// Whether the engine may still refuse the statement with HYC00: only DML and DDL, by the
// statement's first keyword. Scalar functions and procedure calls ({fn ...}, {call ...},
// {? = call ...}, CALL) run, so a refusal of one fails like any other.
inline bool MayBePending(const std::string& in_sql)
{
    std::string text;
    for (char c : in_sql)
    {
        text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    static const char* const kKinds[] = {"INSERT", "UPDATE", "DELETE", "CREATE", "DROP",
                                         "ALTER",  "GRANT",  "REVOKE", "MERGE",  "TRUNCATE"};
    const std::vector<std::string> words = Words(text);
    if (words.empty())
    {
        return false;
    }
    std::string first = words[0];
    first = first.substr(0, first.find('('));
    for (const char* kind : kKinds)
    {
        if (first == kind)
        {
            return true;
        }
    }
    return false;
}

} // namespace Corpus
} // namespace Tests
} // namespace Varav

#endif
