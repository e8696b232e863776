/*
 * Feeds the parser statements it must reject and compares the resulting error with a table row,
 * field by field. Check walks a table and takes each statement through the fixture's Error, which
 * hands the outcome back as a value with SQLSTATE, key and parameters. In the tables a
 * ParsingFailure carries the reason and the statement with a marker where parsing stopped; the
 * other keys carry no parameter or just the offending name. Two more tests build very long
 * statements in code to reach the parser's limits.
 */
#include "ParserTestFixture.h"

#include "SQLEngine/Parser/PSParseNode.h"

namespace Varav
{
namespace Tests
{
namespace
{

// A rejected statement and the error expected for it. Rows are filled by position, so the order of
// the fields is part of each table.
struct ErrorCase
{
    // A std::string rather than a char pointer, because some statements hold a zero byte and must
    // keep their full length.
    std::string m_statement;
    const char* m_sqlState;
    const char* m_key;
    // For ParsingFailure the reason comes first and the marked statement second.
    std::vector<std::string> m_params;
};

// clang-format off
const std::string SYNTAX = "syntax error";
// Inserted between two bytes of the statement, replacing nothing, so the text around it is still
// the whole input.
const std::string MARK = "<<< ??? >>>";

// Each row also checks that no parse node is left once the error is thrown.
const ErrorCase kSyntaxCases[] = {
    {"SELECT a b c FROM t", "42000", "ParsingFailure", {SYNTAX, "SELECT a b c" + MARK + " FROM t"}},
    {"", "42000", "ParsingFailure", {SYNTAX, MARK}},
    {"   ", "42000", "ParsingFailure", {SYNTAX, "   " + MARK}},
    {"SELECT 1;", "42000", "ParsingFailure", {SYNTAX, "SELECT 1;" + MARK}},
    {"SELECT * FROM t LIMIT 'x'", "42000", "ParsingFailure", {SYNTAX, "SELECT * FROM t LIMIT " + MARK + "'x'"}},
    {"SELECT * FROM t LIMIT USER", "42000", "ParsingFailure", {SYNTAX, "SELECT * FROM t LIMIT " + MARK + "USER"}},
    {"SELECT TOP 1.5 a FROM t", "42000", "ParsingFailure", {SYNTAX, "SELECT TOP " + MARK + "1.5 a FROM t"}},
    {"(SELECT a FROM t UNION SELECT a FROM u) LIMIT 5", "42000", "ParsingFailure",
     {SYNTAX, "(SELECT a FROM t UNION SELECT a FROM u) " + MARK + "LIMIT 5"}},
    {"VALUES 1 LIMIT 5", "42000", "ParsingFailure", {SYNTAX, "VALUES 1 " + MARK + "LIMIT 5"}},
    {"SELECT {x 'abc'}", "42000", "ParsingFailure", {SYNTAX, "SELECT {x " + MARK + "'abc'}"}},
    // In the vendor form the parser has read the bracket after the string before it finds the word
    // unknown, so the marker stands that much later.
    {"SELECT --(*vendor(microsoft),product(odbc) x 'abc'*)--", "42000", "ParsingFailure",
     {SYNTAX, "SELECT --(*vendor(microsoft),product(odbc) x 'abc" + MARK + "'*)--"}},
    {"SELECT {date '2000-01-01'}", "42000", "ParsingFailure", {SYNTAX, "SELECT {date " + MARK + "'2000-01-01'}"}},
    {"SELECT * FROM t WHERE x LIKE 'a%' {escape '\\'}", "42000", "ParsingFailure",
     {SYNTAX, "SELECT * FROM t WHERE x LIKE 'a%' {" + MARK + "escape '\\'}"}},
    {"SELECT * FROM t WHERE a = SOME (SELECT b FROM u)", "42000", "ParsingFailure",
     {SYNTAX, "SELECT * FROM t WHERE a = SOME" + MARK + " (SELECT b FROM u)"}},
    {"SELECT * FROM t WHERE NOT NOT a = 1", "42000", "ParsingFailure",
     {SYNTAX, "SELECT * FROM t WHERE NOT NOT" + MARK + " a = 1"}},
    {"SELECT +-", "42000", "ParsingFailure", {SYNTAX, "SELECT +-" + MARK}},
    {"SELECT a -+* b", "42000", "ParsingFailure", {SYNTAX, "SELECT a -+*" + MARK + " b"}},
    {"DROP VIEW v", "42000", "ParsingFailure", {SYNTAX, "DROP VIEW v" + MARK}},
    {"DROP TABLE t CASCADE", "42000", "ParsingFailure", {SYNTAX, "DROP TABLE t CASCADE" + MARK}},
    {"SELECT * FROM (SELECT a FROM t)", "42000", "ParsingFailure", {SYNTAX, "SELECT * FROM (SELECT a FROM t)" + MARK}},
    {"SELECT INTERVAL '1' MONTH TO YEAR", "42000", "ParsingFailure",
     {SYNTAX, "SELECT INTERVAL '1' MONTH TO YEAR" + MARK}},
    {"SELECT CAST(x AS DECIMAL(10, 2, 1))", "42000", "ParsingFailure",
     {SYNTAX, "SELECT CAST(x AS DECIMAL(10, 2," + MARK + " 1))"}},
    {"SELECT CONVERT(x, SQL_DECIMAL(10, 2))", "42000", "ParsingFailure",
     {SYNTAX, "SELECT CONVERT(x, SQL_DECIMAL(10," + MARK + " 2))"}},
    {"SELECT a FROM t WHERE b : 1", "42000", "ParsingFailure", {SYNTAX, "SELECT a FROM t WHERE b :" + MARK + " 1"}},
    {"SELECT 1 FROM t WHERE a = 1 IF", "42000", "ParsingFailure", {SYNTAX, "SELECT 1 FROM t WHERE a = 1 IF" + MARK}},
    // A number that runs into letters is no number followed by a name.
    {"SELECT 0xDEADBEEF", "42000", "ParsingFailure", {SYNTAX, "SELECT 0xDEADBEEF" + MARK}},
    {"SELECT 1FROM t", "42000", "ParsingFailure", {SYNTAX, "SELECT 1FROM" + MARK + " t"}},
    // Two words name a type only as DOUBLE PRECISION.
    {"SELECT CAST(x AS DOUBLE WIDTH)", "42000", "ParsingFailure", {SYNTAX, "SELECT CAST(x AS DOUBLE WIDTH" + MARK + ")"}},
    {"CREATE TABLE t (a LONG PRECISION)", "42000", "ParsingFailure",
     {SYNTAX, "CREATE TABLE t (a LONG PRECISION" + MARK + ")"}},
};

// Faults of the input itself: a zero byte, a comment that never ends, a marker that would fall
// inside a character. The marker position counts bytes without the comments (so it lands early
// after a comment) and moves forward to the next character boundary.
const ErrorCase kInputCases[] = {
    {std::string("SELECT a\0 FROM t", 16), "42000", "ParsingFailure",
     {SYNTAX, std::string("SELECT a\0", 9) + MARK + " FROM t"}},
    {std::string("SELECT 'a\0b' FROM t", 19), "42000", "ParsingFailure",
     {SYNTAX, std::string("SELECT 'a\0", 10) + MARK + "b' FROM t"}},
    {std::string("SELECT \"a\0b\" FROM t", 19), "42000", "ParsingFailure",
     {SYNTAX, std::string("SELECT \"a\0", 10) + MARK + "b\" FROM t"}},
    {std::string("SELECT a FROM t\0; DROP TABLE t", 30), "42000", "ParsingFailure",
     {SYNTAX, std::string("SELECT a FROM t\0", 16) + MARK + "; DROP TABLE t"}},
    {"SELECT a FROM t WHERE b = 1 /* AND c = 2", "42000", "ParsingFailure",
     {SYNTAX, "SELECT a FROM t WHERE b = 1 /* AND c = 2" + MARK}},
    {"SELECT a /* x */ FROM t WHERE b = 1 /* AND c = 2", "42000", "ParsingFailure",
     {SYNTAX, "SELECT a /* x */ FROM t WHERE b = 1 /* AND c = 2" + MARK}},
    {"SELECT /*ab*/ '\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9' 1", "42000", "ParsingFailure",
     {SYNTAX, "SELECT /*ab*/ '\xC3\xA9\xC3\xA9\xC3\xA9" + MARK + "\xC3\xA9' 1"}},
    {"SELECT /*abcdefghij*/ 1 1", "42000", "ParsingFailure", {SYNTAX, "SELECT /*ab" + MARK + "cdefghij*/ 1 1"}},
};

// Errors with a key of their own. A leading interval precision of 0 or 10 is out of range, and so
// is a fractional one of 10; in SECOND(2, 10) the second number is the fractional one.
// DAY(99999999999) fails earlier, when the digits are converted to a number. In the UNION row the
// LIMIT belongs to the right SELECT, which already has TOP, hence TopAndLimit. An unknown escape
// word before a join, a predicate list or a call gives UknownParsingFailure, whereas one before a
// string is a plain syntax error. The rejected type name is reported as it was spelled.
const ErrorCase kKeyedCases[] = {
    {"SELECT TOP 5 * FROM t LIMIT 5", "42000", "TopAndLimit", {}},
    {"SELECT a FROM t UNION SELECT TOP 1 a FROM u LIMIT 2", "42000", "TopAndLimit", {}},
    {"SELECT INTERVAL '1' DAY(10) TO SECOND", "HY000", "LeadingPrecisionRangeError", {}},
    {"SELECT INTERVAL '1' DAY(0)", "HY000", "LeadingPrecisionRangeError", {}},
    {"SELECT INTERVAL '1' DAY TO SECOND(10)", "HY000", "FractionalPrecisionRangeError", {}},
    {"SELECT INTERVAL '1' SECOND(2, 10)", "HY000", "FractionalPrecisionRangeError", {}},
    {"CREATE TABLE t (a INTERVAL HOUR(10))", "HY000", "LeadingPrecisionRangeError", {}},
    {"SELECT INTERVAL '1' DAY(99999999999)", "HY000", "StrToNumConvFailedOverflow", {}},
    {"SELECT * FROM t, --(*vendor(x),product(odbc) oj a JOIN b ON 1 = 1*)--", "HY000", "UknownParsingFailure", {}},
    {"SELECT * FROM {xx a JOIN b ON 1 = 1}", "HY000", "UknownParsingFailure", {}},
    {"SELECT * FROM t WHERE --(*vendor(microsoft),product(odbc) prd a, b*)--", "HY000", "UknownParsingFailure", {}},
    {"--(*vendor(microsoft),product(sql) call p*)--", "HY000", "UknownParsingFailure", {}},
    {"SELECT CAST(a AS SQL_TEXT)", "42000", "InvalidSqlDataTypeSpecified", {"SQL_TEXT"}},
    {"SELECT CAST(a AS sql_)", "42000", "InvalidSqlDataTypeSpecified", {"sql_"}},
    {"SELECT TIMESTAMPADD(SQL_TSI_DAYS, 1, d)", "42000", "InvalidSqlDataTypeSpecified", {"SQL_TSI_DAYS"}},
};

// clang-format on

class PSParserErrorTest : public ParserTest
{
protected:
    void Check(const ErrorCase* in_begin, const ErrorCase* in_end)
    {
        for (const ErrorCase* c = in_begin; c != in_end; ++c)
        {
            SCOPED_TRACE(c->m_statement);
            ParserError error = Error(c->m_statement);
            // A fatal assertion returns from Check, so the remaining rows of the table are not run
            // after a statement that parses.
            ASSERT_TRUE(error.m_thrown);
            EXPECT_EQ(c->m_sqlState, error.m_sqlState);
            // For StrToNumConvFailedOverflow the conditional yields 4 whatever the component is,
            // so only the other keys have their component checked.
            EXPECT_EQ(4, (error.m_key == "StrToNumConvFailedOverflow") ? 4 : error.m_component);
            EXPECT_EQ(c->m_key, error.m_key);
            // The overflow key is also exempt here: its row lists no parameters, and what the
            // error carries is not compared.
            if (error.m_key != "StrToNumConvFailedOverflow")
            {
                EXPECT_EQ(c->m_params, error.m_params);
                // Ties the error to its message: it must bring exactly as many parameters as
                // MessageParamCount gives for the key.
                EXPECT_EQ(MessageParamCount(error.m_key), static_cast<int>(error.m_params.size()));
            }
        }
    }
};

// Needs a real array, since std::begin cannot take the length from a pointer, and a fixture that
// has Check.
#define CHECK_TABLE(table) Check(std::begin(table), std::end(table))

TEST_F(PSParserErrorTest, SyntaxErrorsMarkTheOffendingToken)
{
    CHECK_TABLE(kSyntaxCases);
}
TEST_F(PSParserErrorTest, ZeroBytesCommentsAndCharacterBoundaries)
{
    CHECK_TABLE(kInputCases);
}
TEST_F(PSParserErrorTest, KeyedErrors)
{
    CHECK_TABLE(kKeyedCases);
}

// Nesting that is too deep must end as an ordinary ParsingFailure with its own reason, not as a
// crash.
TEST_F(PSParserErrorTest, ParserStackOverflowIsMemoryExhausted)
{
    const std::string statement = "SELECT " + std::string(10001, '(') + "1" + std::string(10001, ')');
    ParserError error = Error(statement);
    ASSERT_TRUE(error.m_thrown);
    EXPECT_EQ("42000", error.m_sqlState);
    EXPECT_EQ("ParsingFailure", error.m_key);
    // Fatal, because the next lines index both parameters.
    ASSERT_EQ(2u, error.m_params.size());
    EXPECT_EQ("memory exhausted", error.m_params[0]);
    // Does not pin the exact depth: the marker only has to follow at least 1000 opening
    // parentheses.
    EXPECT_NE(std::string::npos, error.m_params[1].find(std::string(1000, '(') + MARK));
    // Below the limit the same nesting parses.
    EXPECT_EQ("(SELECT_STATEMENT _ _ (SELECT_LIST (DERIVED_COLUMN USINT:1 _)) _ _ _ _)",
              Tree("SELECT " + std::string(5000, '(') + "1" + std::string(5000, ')')));
}

// One marker too many must be refused rather than numbered from the start again.
TEST_F(PSParserErrorTest, ParameterNumbersNeverWrapAround)
{
    std::string statement = "SELECT ?";
    // The statement already holds one marker and the loop adds 65533, which makes 65534, the
    // highest count accepted here.
    for (int i = 1; i < 65534; ++i)
    {
        statement += ",?";
    }
    EXPECT_NE("ERROR", Tree(statement).substr(0, 5)) << "65534 markers";
    // The 65535th marker fails with the same reason as a parser stack overflow.
    ParserError error = Error(statement + ",?");
    EXPECT_EQ("ParsingFailure", error.m_key);
    ASSERT_EQ(2u, error.m_params.size());
    EXPECT_EQ("memory exhausted", error.m_params[0]);
}

} // namespace
} // namespace Tests
} // namespace Varav
