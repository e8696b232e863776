// Statements parsed and written back as SQL-92 text, byte for byte, in LIMIT and in TOP mode;
// the statements the generator refuses; and the T-SQL dialect over parsed statements.
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSRootParseNode.h"
#include "SQLEngine/Parser/PSSql92Generator.h"
#include "SQLEngine/Parser/PSTransactSqlGenerator.h"

#include "SQLEngine/Parser/GeneratorTestSupport.h"
#include "SQLEngine/Parser/GeneratorTextCases.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Varav
{
namespace Tests
{
namespace
{

using namespace SQLEngine;

// The generated text, or "-" and the key of the error thrown.
std::string Generate(PSSql92Generator& in_generator, const char* in_sql)
{
    std::unique_ptr<PSRootParseNode> root;
    try
    {
        root.reset(ParseStatement(in_sql));
    }
    catch (const Support::ErrorException& e)
    {
        return "parse error " + e.GetMessageKeyOrText().GetAsUTF8();
    }
    try
    {
        return in_generator.GenerateSqlFragment(root->GetRootNode()).GetAsUTF8();
    }
    catch (const Support::ErrorException& e)
    {
        return "-" + e.GetMessageKeyOrText().GetAsUTF8();
    }
}

void CheckTable(const TextCase* in_begin, const TextCase* in_end)
{
    PSSql92Generator limitGenerator(true, true);
    PSSql92Generator topGenerator(true, false);
    for (const TextCase* c = in_begin; c != in_end; ++c)
    {
        SCOPED_TRACE(c->m_sql);
        EXPECT_EQ(c->m_limit, Generate(limitGenerator, c->m_sql)) << "LIMIT mode";
        EXPECT_EQ((nullptr != c->m_top) ? c->m_top : c->m_limit, Generate(topGenerator, c->m_sql)) << "TOP mode";
    }
}

#define CHECK_TABLE(table) CheckTable(std::begin(table), std::end(table))

TEST(PSSql92GeneratorText, NamesClausesAndRowLimits)
{
    CHECK_TABLE(kNamesAndClauses);
}

TEST(PSSql92GeneratorText, Literals)
{
    CHECK_TABLE(kLiterals);
}

TEST(PSSql92GeneratorText, ExpressionsAndPredicates)
{
    CHECK_TABLE(kExpressions);
}

TEST(PSSql92GeneratorText, Functions)
{
    CHECK_TABLE(kFunctions);
}

TEST(PSSql92GeneratorText, TablesJoinsSetOperationsAndCalls)
{
    CHECK_TABLE(kTablesAndQueries);
}

TEST(PSSql92GeneratorText, StatementsOtherThanQueriesAreRefused)
{
    CHECK_TABLE(kRefused);
}

TEST(PSTransactSqlGeneratorText, WritesParsedStatementsInTheDialect)
{
    const TextCase cases[] = {
        {"SELECT {fn LCASE(name)}, {fn lcase(name)}, {fn ABS(x)} FROM t",
         "SELECT {FN LCASE(\"name\") } , {FN lcase(\"name\") } , ABS(\"x\")  FROM \"t\"", nullptr},
        {"SELECT {fn CURRENT_TIMESTAMP()}, {fn NOW()} FROM t", "SELECT CURRENT_TIMESTAMP, {FN NOW() }  FROM \"t\"", nullptr},
        {"SELECT CONVERT(a, SQL_NUMERIC), CONVERT(b, SQL_VARCHAR(10)), CONVERT(c, sql_type_date) FROM t",
         "SELECT CONVERT (numeric, \"a\"), CONVERT (varchar(10), \"b\"), CONVERT (date, \"c\") FROM \"t\"", nullptr},
        {"SELECT CONVERT(a, SQL_DOUBLE) FROM t", "-InvalidSqlDataTypeSpecified", nullptr},
        {"SELECT a || b FROM t WHERE c <> 1 LIMIT 5", "SELECT TOP 5 (\"a\" + \"b\") FROM \"t\" WHERE \"c\" <> 1", nullptr},
    };
    PSTransactSqlGenerator generator;
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.m_sql);
        EXPECT_EQ(c.m_limit, Generate(generator, c.m_sql));
    }
}

} // namespace
} // namespace Tests
} // namespace Varav
