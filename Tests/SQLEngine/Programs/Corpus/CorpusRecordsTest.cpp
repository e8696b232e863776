// What the corpus runners decide from a record's text alone: which statements may still be
// refused with HYC00, the options of a query record, a file's transactions, and how the values compare with the
// expected ones, above all for an ORDER BY with ties (orderkey).
#include "CorpusRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Varav::Tests::Corpus::CompareQuery;
using Varav::Tests::Corpus::ExactNumber;
using Varav::Tests::Corpus::MayBePending;
using Varav::Tests::Corpus::ParseQueryOptions;
using Varav::Tests::Corpus::QueryOptions;

// With its default settings the runner lists a record refused with HYC00 as pending only where
// MayBePending says yes, so each row fixes one side of that decision. The statement's leading word
// decides, whatever its letter case and after any leading blanks: an INSERT that holds {fn
// UCASE('a')} still gives true, while a SELECT that calls the same function gives false. A column
// called INSERTED does not make a SELECT a data change, and an empty text gives false.
TEST(CorpusRecordsTest, TellsTheStatementsThatMayStillBeRefused)
{
    struct Case
    {
        const char* m_sql;
        // True lets a refusal be listed as pending; false makes the same refusal a failure of the
        // run.
        bool m_mayBePending;
    };
    // DML and DDL may still be refused; scalar functions and procedure calls run now, so their
    // refusal fails.
    const Case kCases[] = {
        {"INSERT INTO T VALUES (1)", true},
        {"  update T set A = 1", true},
        {"DELETE FROM T", true},
        {"CREATE TABLE T (A INTEGER)", true},
        {"drop table T", true},
        {"ALTER TABLE T ADD B INTEGER", true},
        {"INSERT INTO T VALUES ({fn UCASE('a')})", true},
        {"{call STORE.PROC(1)}", false},
        {"{ ? = call STORE.PROC(1) }", false},
        {"CALL STORE.PROC(1)", false},
        {"call STORE.PROC", false},
        {"SELECT {fn UCASE(NAME)} FROM PEOPLE", false},
        {"SELECT UPPER (NAME) FROM PEOPLE", false},
        {"SELECT ABS(AGE) FROM PEOPLE", false},
        {"SELECT TWICE(AGE) FROM PEOPLE", false},
        {"SELECT SUBSTRING(NAME, 1, 2) FROM PEOPLE", false},
        {"SELECT ID FROM PEOPLE WHERE {fn LENGTH(NAME)} > 3", false},
        {"SELECT {fn CONVERT(AGE, SQL_CHAR)} FROM PEOPLE", false},
        {"SELECT {fn DATABASE()}, {fn USER()} FROM PEOPLE", false},
        {"SELECT ID FROM PEOPLE", false},
        {"SELECT CAST(AGE AS CHAR(10)) FROM PEOPLE", false},
        {"SELECT CONVERT(AGE, SQL_CHAR) FROM PEOPLE", false},
        {"SELECT COUNT(*), SUM(AGE), MIN(NAME) FROM PEOPLE GROUP BY CITY", false},
        {"SELECT ID FROM PEOPLE EXCEPT SELECT ID FROM PEOPLE", false},
        {"SELECT INSERTED FROM T", false},
        {"", false},
    };
    for (const Case& c : kCases)
    {
        // The rows share this one check, so the statement is printed to tell which row failed.
        // EXPECT_EQ lets the remaining rows run after a failure.
        EXPECT_EQ(c.m_mayBePending, MayBePending(c.m_sql)) << c.m_sql;
    }
}

// ParseQueryOptions takes the header already split into words: the kind, then one letter for each
// result column, then the options. The rows show that the mode is nosort unless a sort word is
// given, that orderkey leaves the mode at nosort and only adds key columns, and that missing
// letters or an unknown word make the parse fail.
TEST(CorpusRecordsTest, ReadsTheOptionsOfAQueryRecord)
{
    struct Case
    {
        std::vector<std::string> m_header;
        // Where this is false, the mode and the key columns of the row are only filler, because
        // the loop compares them after a successful parse alone.
        bool m_valid;
        const char* m_mode;
        // Column numbers counted from 1, in the order written; empty when the header has no
        // orderkey.
        std::vector<size_t> m_orderKey;
    };
    // The letters bound the key columns. "ITI" describes three columns, so "1,3" is taken as {1,
    // 3}; "IT" describes two, so "3" lies past the end, and "0" lies before the first column.
    const Case kCases[] = {
        {{"query", "IT"}, true, "nosort", {}},
        {{"query", "IT", "rowsort"}, true, "rowsort", {}},
        {{"query", "IT", "valuesort"}, true, "valuesort", {}},
        {{"query", "ITI", "orderkey", "1,3"}, true, "nosort", {1, 3}},
        {{"query", "IT", "orderkey", "3"}, false, "nosort", {}},
        {{"query", "IT", "orderkey", "0"}, false, "nosort", {}},
        {{"query", "IT", "sorted"}, false, "nosort", {}},
        {{"query"}, false, "nosort", {}},
    };
    for (const Case& c : kCases)
    {
        // New options for each row, so that nothing an earlier header set can make a later row
        // pass.
        QueryOptions options;
        std::string problem;
        const bool valid = ParseQueryOptions(c.m_header, options, problem);
        // The parser's own reason is printed too, which explains a header that was refused
        // although it should parse.
        EXPECT_EQ(c.m_valid, valid) << c.m_header.size() << " words: " << problem;
        if (valid)
        {
            EXPECT_EQ(c.m_mode, options.m_mode);
            EXPECT_EQ(c.m_orderKey, options.m_orderKey);
        }
    }
}

// Covers the options that carry values of their own. The parser returns structures for parameters
// and interruptions; the loop flattens both into lists of strings, so that a row can state them as
// plain literals and one comparison covers their number, order and content.
TEST(CorpusRecordsTest, ReadsTheOptionsOfAnOracleRecord)
{
    struct Case
    {
        std::vector<std::string> m_header;
        bool m_valid;
        // The values as the parser keeps them, without their quotes: 'ab' becomes ab, and X'0a0B'
        // becomes 0a0B with the case of its digits unchanged. An unquoted NULL stays the word
        // NULL, which the runner later binds as a null for the types that are not text.
        std::vector<std::string> m_parameters; // type, value, type, value, ...
        // Each name=value stays one string, in header order. The runner appends them to the
        // connection string in that order and keeps one connection for each resulting string.
        std::vector<std::string> m_settings;
        // 0 stands for an absent option, and the runner then reads values whole. A written "pieces
        // 0" could not be told apart from that, and it is refused.
        size_t m_pieces;
        // Set by the word fits; the runner then checks each value it reads against the type, size
        // and digits described for its column.
        bool m_fits;
        // Executions that stop part-way: the state, the values, "|"; ...
        std::vector<std::string> m_interruptions;
    };
    // Numbers must come through as text: 12345678901234567.89 has 19 significant digits, more than
    // a double can hold, so a parser that converted it would fail its row. Rows that must be
    // refused leave the later fields empty, since these are not compared.
    const Case kCases[] = {
        {{"query", "I", "same"}, true, {}, {}, 0, false, {}},
        {{"query", "IT", "same", "param", "int", "5", "param", "char", "'ab'", "param", "char", "''"},
         true,
         {"int", "5", "char", "ab", "char", ""},
         {},
         0,
         false,
         {}},
        {{"query", "I", "same", "param", "double", "2.5", "param", "numeric", "-1.50", "param", "int",
          "NULL"},
         true,
         {"double", "2.5", "numeric", "-1.50", "int", "NULL"},
         {},
         0,
         false,
         {}},
        {{"query", "N", "same", "param", "decimal", "12345678901234567.89"},
         true,
         {"decimal", "12345678901234567.89"},
         {},
         0,
         false,
         {}},
        {{"query", "T", "same", "set", "engine.1=N", "set", "engine.2=Y", "pieces", "3", "fits"},
         true,
         {},
         {"engine.1=N", "engine.2=Y"},
         3,
         true,
         {}},
        // Wide text, in quotes as narrow text is.
        {{"query", "T", "param", "wvarchar", "'007'", "param", "wvarchar", "''"},
         true,
         {"wvarchar", "007", "wvarchar", ""},
         {},
         0,
         false,
         {}},
        {{"query", "T", "param", "wvarchar", "007"}, false, {}, {}, 0, false, {}},
        {{"query", "T", "param", "wvarchar", "NULL"}, false, {}, {}, 0, false, {}},
        // Text in quotes, nothing else; known types only; sizes of pieces from 1.
        {{"query", "I", "same", "param", "char", "ab"}, false, {}, {}, 0, false, {}},
        {{"query", "I", "same", "param", "int", "'5'"}, false, {}, {}, 0, false, {}},
        {{"query", "I", "same", "param", "date", "2000-01-01"}, false, {}, {}, 0, false, {}},
        {{"query", "I", "same", "param", "int"}, false, {}, {}, 0, false, {}},
        {{"query", "T", "same", "pieces", "0"}, false, {}, {}, 0, false, {}},
        // Bytes written X'hex', two digits a byte, kept as the digits; NULL; the empty value.
        {{"query", "B", "param", "binary", "X'0a0B'", "param", "binary", "NULL", "param", "binary", "x''"},
         true,
         {"binary", "0a0B", "binary", "NULL", "binary", ""},
         {},
         0,
         false,
         {}},
        // Text bound by the description, in quotes; NULL bound as a client binds None, written NULL.
        {{"query", "T", "param", "described", "'007'", "param", "none", "NULL", "param", "described", "''"},
         true,
         {"described", "007", "none", "NULL", "described", ""},
         {},
         0,
         false,
         {}},
        {{"query", "T", "param", "described", "007"}, false, {}, {}, 0, false, {}},
        {{"query", "T", "param", "none", "'NULL'"}, false, {}, {}, 0, false, {}},
        {{"query", "T", "param", "none", "7"}, false, {}, {}, 0, false, {}},
        {{"query", "B", "param", "binary", "X'0A0'"}, false, {}, {}, 0, false, {}},
        {{"query", "B", "param", "binary", "X'0G'"}, false, {}, {}, 0, false, {}},
        {{"query", "B", "param", "binary", "'0A'"}, false, {}, {}, 0, false, {}},
        {{"query", "B", "param", "binary", "0A"}, false, {}, {}, 0, false, {}},
        {{"query", "B", "param", "char", "X'0A'"}, false, {}, {}, 0, false, {}},
        {{"query", "B", "param", "binary", "X'01'", "after", "22001", "X'010203'"},
         true,
         {"binary", "01"},
         {},
         0,
         false,
         {"22001", "010203", "|"}},
        {{"query", "B", "param", "binary", "X'01'", "after", "22001", "'01'"}, false, {}, {}, 0, false, {}},
        // Parameters bind a record of expected values too; the oracle's other options belong to
        // records answered by other statements.
        {{"query", "I", "rowsort", "param", "int", "5"}, true, {"int", "5"}, {}, 0, false, {}},
        {{"query", "T", "fits"}, false, {}, {}, 0, false, {}},
        {{"query", "T", "set", "engine.1=N"}, false, {}, {}, 0, false, {}},
        // An execution that stops part-way names its outcome and one value for each parameter, in
        // the parameter's type, after the parameters.
        {{"query", "II", "rowsort", "param", "int", "1000", "after", "22012", "30"},
         true,
         {"int", "1000"},
         {},
         0,
         false,
         {"22012", "30", "|"}},
        {{"query", "I", "param", "int", "1000", "param", "char", "'a'", "after", "HYT00", "1", "'b'", "after",
          "any", "NULL", "''"},
         true,
         {"int", "1000", "char", "a"},
         {},
         0,
         false,
         {"HYT00", "1", "b", "|", "any", "NULL", "", "|"}},
        {{"query", "I", "same", "param", "numeric", "1.5", "after", "HY008", "-2.25"},
         true,
         {"numeric", "1.5"},
         {},
         0,
         false,
         {"HY008", "-2.25", "|"}},
        {{"query", "I", "after", "any"}, true, {}, {}, 0, false, {"any", "|"}},
        {{"query", "I", "param", "int", "1", "after", "timeout", "2", "after", "cancel", "3"},
         true,
         {"int", "1"},
         {},
         0,
         false,
         {"timeout", "2", "|", "cancel", "3", "|"}},
        {{"query", "I", "param", "int", "1", "param", "int", "2", "after", "22012", "3"},
         false,
         {},
         {},
         0,
         false,
         {}},
        {{"query", "I", "param", "char", "'a'", "after", "22012", "b"}, false, {}, {}, 0, false, {}},
        {{"query", "I", "param", "int", "1", "after", "22012", "'3'"}, false, {}, {}, 0, false, {}},
        {{"query", "I", "param", "int", "1", "after", "error", "3"}, false, {}, {}, 0, false, {}},
        {{"query", "I", "param", "int", "1", "after", "22012", "3", "param", "int", "4"},
         false,
         {},
         {},
         0,
         false,
         {}},
        {{"query", "I", "param", "int", "1", "after"}, false, {}, {}, 0, false, {}},
    };
    for (const Case& c : kCases)
    {
        QueryOptions options;
        std::string problem;
        const bool valid = ParseQueryOptions(c.m_header, options, problem);
        EXPECT_EQ(c.m_valid, valid) << c.m_header.size() << " words: " << problem;
        if (valid)
        {
            // Type and value alternate, so {int, 5} and {char, ab} become "int", "5", "char",
            // "ab", the layout of m_parameters.
            std::vector<std::string> parameters;
            for (const auto& parameter : options.m_parameters)
            {
                parameters.push_back(parameter.m_type);
                parameters.push_back(parameter.m_value);
            }
            // The expectation comes from the header itself instead of a field of the row. This
            // holds while no row uses the word same as the value of another option.
            const bool isSame = std::find(c.m_header.begin(), c.m_header.end(), "same") != c.m_header.end();
            EXPECT_EQ(isSame, options.m_same);
            EXPECT_EQ(c.m_parameters, parameters);
            EXPECT_EQ(c.m_settings, options.m_settings);
            EXPECT_EQ(c.m_pieces, options.m_pieces);
            EXPECT_EQ(c.m_fits, options.m_fits);
            std::vector<std::string> interruptions;
            for (const auto& interruption : options.m_interruptions)
            {
                interruptions.push_back(interruption.m_state);
                interruptions.insert(interruptions.end(), interruption.m_values.begin(), interruption.m_values.end());
                // The mark closes each execution. Without it, "22012", "30" could be one execution
                // with a value or two executions without values.
                interruptions.push_back("|");
            }
            // For int 1000 and char 'a', the words after HYT00 1 'b' after any NULL '' give HYT00,
            // 1, b, |, any, NULL, an empty text, |. The order counts: the runner runs the
            // executions in this order, and its report finds the one before answer i at index i -
            // 1.
            EXPECT_EQ(c.m_interruptions, interruptions);
        }
    }
}

// A statement kept prepared under a name (`keep`), or executed directly (`direct`), with the
// record's parameters; neither goes with a record answered by other statements or with
// executions that stop part-way.
TEST(CorpusRecordsTest, ReadsTheKeptAndDirectOptions)
{
    struct Case
    {
        std::vector<std::string> m_header;
        bool m_valid;
        // The word that follows keep, or an empty text without the option. The runner takes an
        // empty name as nothing to keep, so a keep with no word after it has to be refused.
        const char* m_keep;
        // Independent of keep: the second row sets both, and the runner then executes the text
        // directly each time on the handle kept under the name.
        bool m_direct;
    };
    // The refused pairs match how the runner works: its check of a same record passes no kept
    // statement on, so a name given there would have no effect. The last row has a correct
    // parameter and a correct execution after it, so only their use together with keep can make it
    // fail.
    const Case kCases[] = {
        {{"query", "I", "keep", "del", "param", "int", "10"}, true, "del", false},
        {{"query", "I", "keep", "del", "direct", "param", "int", "10"}, true, "del", true},
        {{"query", "I", "direct"}, true, "", true},
        {{"query", "I", "keep"}, false, "", false},
        {{"query", "I", "same", "keep", "del"}, false, "", false},
        {{"query", "I", "same", "direct"}, false, "", false},
        {{"query", "I", "keep", "del", "param", "int", "1", "after", "22012", "3"}, false, "", false},
    };
    for (const Case& c : kCases)
    {
        QueryOptions options;
        std::string problem;
        const bool valid = ParseQueryOptions(c.m_header, options, problem);
        EXPECT_EQ(c.m_valid, valid) << c.m_header.size() << " words: " << problem;
        if (valid)
        {
            EXPECT_EQ(c.m_keep, options.m_keep);
            EXPECT_EQ(c.m_direct, options.m_direct);
        }
    }
}

// A statement record runs as a query record with parameters does when `keep`, `direct` or `param`
// follow its outcome (a kept statement executed again that must fail, for one); other query options
// are not for it.
TEST(CorpusRecordsTest, ReadsTheOptionsOfAStatementRecord)
{
    // The outcome takes two words for ok and three for error with its SQLSTATE, and the options
    // start after it. In the first row they therefore start at keep, the fourth word.
    struct Case
    {
        std::vector<std::string> m_header;
        bool m_valid;
        const char* m_keep;
        bool m_direct;
        // Only the number of parameters is compared here; their types and values are checked with
        // the query records above.
        size_t m_parameters;
    };
    // A header that ends with its outcome gives false, although it is a proper statement record:
    // the runner calls this parser only when more words follow, and runs the plain record by its
    // ordinary path.
    const Case kCases[] = {
        {{"statement", "error", "42S02", "keep", "sel", "param", "int", "17"}, true, "sel", false, 1},
        {{"statement", "error", "22012", "direct"}, true, "", true, 0},
        {{"statement", "ok", "keep", "del"}, true, "del", false, 0},
        {{"statement", "ok", "param", "int", "1", "param", "char", "'a'"}, true, "", false, 2},
        {{"statement", "ok"}, false, "", false, 0},
        {{"statement", "error", "22012"}, false, "", false, 0},
        {{"statement", "error", "22012", "rowsort", "direct"}, false, "", false, 0},
        {{"statement", "error", "22012", "same", "direct"}, false, "", false, 0},
        {{"statement", "ok", "param", "int", "1", "after", "HY008", "2"}, false, "", false, 0},
        {{"statement", "ok", "keep"}, false, "", false, 0},
    };
    for (const Case& c : kCases)
    {
        QueryOptions options;
        std::string problem;
        const bool valid = Varav::Tests::Corpus::ParseStatementOptions(c.m_header, options, problem);
        EXPECT_EQ(c.m_valid, valid) << c.m_header.size() << " words: " << problem;
        if (valid)
        {
            EXPECT_EQ(c.m_keep, options.m_keep);
            EXPECT_EQ(c.m_direct, options.m_direct);
            EXPECT_EQ(c.m_parameters, options.m_parameters.size());
            // The runner takes empty letters as the sign of a statement record: it then reads the
            // rows to their end without comparing them. Any letter here would make it check the
            // number of columns instead.
            EXPECT_TRUE(options.m_letters.empty());
        }
    }
}

// `autocommit off` puts a file in manual-commit mode; `commit` and `rollback` stand alone, only
// in such a file.
TEST(CorpusRecordsTest, ReadsTheTransactionsOfAFile)
{
    struct Case
    {
        // The text of a whole corpus file; blank lines separate its records, and autocommit off
        // stands directly under the seed line.
        const char* m_text;
        bool m_loads;
        bool m_manualCommit;
    };
    // The first row shows that commit and rollback are complete records without any SQL. Each
    // refused row breaks one rule: a commit without autocommit off, a further word after rollback,
    // and a line of SQL under commit.
    const Case kCases[] = {
        {"seed S.seed\nautocommit off\n\nrollback\n\ncommit\n", true, true},
        {"seed S.seed\n\nquery I\nSELECT 1\n----\n1\n", true, false},
        {"seed S.seed\n\ncommit\n", false, false},
        {"seed S.seed\nautocommit off\n\nrollback now\n", false, false},
        {"seed S.seed\nautocommit off\n\ncommit\nSELECT 1\n", false, false},
    };
    const std::string path = ::testing::TempDir() + "CorpusRecordsTest.test";
    for (const Case& c : kCases)
    {
        // The unnamed stream is destroyed at the end of this statement, which writes out and
        // closes the file before LoadCorpus opens it. Opening it again for the next row discards
        // the earlier text.
        std::ofstream(path) << c.m_text;
        // A new object for each row, so that a manual-commit flag read from one file cannot carry
        // over to the next.
        Varav::Tests::Corpus::CorpusFile file;
        std::ostringstream problems;
        // The message is built only after the comparison has failed, so problems already holds
        // what LoadCorpus reported.
        EXPECT_EQ(c.m_loads, Varav::Tests::Corpus::LoadCorpus(path, file, problems)) << c.m_text << problems.str();
        if (c.m_loads)
        {
            EXPECT_EQ(c.m_manualCommit, file.m_manualCommit) << c.m_text;
        }
    }
    // Reached after failed rows too, since the EXPECT checks above do not leave the test.
    std::remove(path.c_str());
}

// An exact number compares by its decimal value: the engine's text of a DECIMAL and the
// generators' text of the same value meet; an approximate number's text does not become exact.
TEST(CorpusRecordsTest, WritesAnExactNumberByItsValue)
{
    // Each pair is a text and the form it must take. Zeros that do not change the value go, as do
    // a plus sign, the sign of a zero and a point with nothing after it: 0007.50 becomes 7.5 and
    // -0.00 becomes 0, but 100 keeps its zeros. A text that is no plain decimal, such as one with
    // an exponent, NULL, or a lone sign or point, comes back unchanged.
    const std::pair<const char*, const char*> kCases[] = {
        {".30", "0.3"},          {"0.300", "0.3"},   {"-.30", "-0.3"},      {"-0.00", "0"},     {"+7", "7"},
        {"0007.50", "7.5"},     {"12345678901234568.89", "12345678901234568.89"}, {"100", "100"},
        {"100.", "100"},        {"-0", "0"},        {"1.2345678901234568E16", "1.2345678901234568E16"},
        {"NULL", "NULL"},       {"", ""},           {"-", "-"},            {".", "."},
    };
    for (const auto& c : kCases)
    {
        EXPECT_EQ(c.second, ExactNumber(c.first)) << c.first;
    }
}

// Runs the parser and the comparison together, as the runner does. With orderkey the keys must
// come in the expected order, while rows with equal keys may change places: for key 1, (1,a) (1,b)
// (2,c) matches (1,b) (1,a) (2,c), but not (1,a) (1,a) (2,c), where one row replaced another, nor
// an answer that lacks a row.
TEST(CorpusRecordsTest, ComparesTheValuesAsTheRecordSays)
{
    struct Case
    {
        const char* m_name;
        // Parsed instead of filling in the options by hand, so that the mode, the key columns and
        // the letters agree. The two letters of IT cut the flat lists of values into rows of two.
        std::vector<std::string> m_header;
        // The values row after row: "1", "a", "2", "b" are the rows (1,a) and (2,b). The valuesort
        // case is unsorted on this side as well and must still match, so both sides have to be
        // sorted there.
        std::vector<std::string> m_expected;
        std::vector<std::string> m_actual;
        bool m_same;
    };
    // Rows of two columns: a key (1) and a value (2).
    const Case kCases[] = {
        {"nosort, same order", {"query", "IT"}, {"1", "a", "2", "b"}, {"1", "a", "2", "b"}, true},
        {"nosort, other order", {"query", "IT"}, {"1", "a", "2", "b"}, {"2", "b", "1", "a"}, false},
        {"rowsort", {"query", "IT", "rowsort"}, {"1", "a", "2", "b"}, {"2", "b", "1", "a"}, true},
        {"valuesort", {"query", "IT", "valuesort"}, {"1", "a", "2", "b"}, {"a", "1", "b", "2"}, true},
        {"orderkey, ties swapped",
         {"query", "IT", "orderkey", "1"},
         {"1", "a", "1", "b", "2", "c"},
         {"1", "b", "1", "a", "2", "c"},
         true},
        {"orderkey, keys out of order",
         {"query", "IT", "orderkey", "1"},
         {"1", "a", "1", "b", "2", "c"},
         {"2", "c", "1", "a", "1", "b"},
         false},
        {"orderkey, a row changed within a tie",
         {"query", "IT", "orderkey", "1"},
         {"1", "a", "1", "b", "2", "c"},
         {"1", "a", "1", "a", "2", "c"},
         false},
        {"orderkey, a row missing",
         {"query", "IT", "orderkey", "1"},
         {"1", "a", "1", "b", "2", "c"},
         {"1", "a", "1", "b"},
         false},
        {"orderkey, a NULL key first", {"query", "IT", "orderkey", "1"}, {"NULL", "x", "1", "a"}, {"1", "a", "NULL", "x"}, false},
        {"orderkey on the second column",
         {"query", "IT", "orderkey", "2"},
         {"2", "a", "1", "a", "3", "b"},
         {"1", "a", "2", "a", "3", "b"},
         true},
    };
    for (const Case& c : kCases)
    {
        QueryOptions options;
        std::string problem;
        // ASSERT ends the test here, because without parsed options there is no rule to compare
        // the values by.
        ASSERT_TRUE(ParseQueryOptions(c.m_header, options, problem)) << c.m_name;
        // The actual values come first and the expected ones second. Both have the same type, so
        // the compiler would not notice an exchange.
        const std::string answer = CompareQuery(c.m_actual, c.m_expected, options);
        // An empty answer means a match, which is also how the runner tells a passed record.
        EXPECT_EQ(c.m_same, answer.empty()) << c.m_name << "\n" << answer;
        if (!c.m_same)
        {
            // A failing record shows both answers.
            EXPECT_NE(std::string::npos, answer.find("expected:")) << c.m_name;
            EXPECT_NE(std::string::npos, answer.find("got:")) << c.m_name;
        }
    }
}

} // namespace
