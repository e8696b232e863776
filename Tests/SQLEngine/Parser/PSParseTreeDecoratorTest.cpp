// A filter grafted into parsed statements, checked through the SQL-92 text of the result.
#include "SQLEngine/Parser/PSParseTreeDecorator.h"

#include "SQLEngine/Parser/PSLiteralParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSParseTreeFactory.h"
#include "SQLEngine/Parser/PSSql92Generator.h"

#include "DSI/CaughtError.h"
#include "SQLEngine/Parser/GeneratorTestSupport.h"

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

// Parses the statement, grafts the filter into the tree in place and generates text from that same
// root. The root is declared before the decorator, which is built on its raw pointer, and so
// outlives it.
std::string Decorate(const char* in_sql, PSParseTreeFactory::FilterPtr in_filter)
{
    std::unique_ptr<PSRootParseNode> root(ParseStatement(in_sql));
    PSParseTreeDecorator decorator(root.get());
    // Detach gives up ownership before the call, so from here the decorator is responsible for
    // deleting the filter, even when it throws.
    decorator.InsertFilterOnAllTables(in_filter.Detach());
    PSSql92Generator generator(false, true);
    return generator.GenerateSqlFragment(root->GetRootNode()).GetAsUTF8();
}

PSParseTreeFactory::FilterPtr NotNullK()
{
    // The column has no qualifiers, so each qualifier in the expected texts comes from the
    // decorator. The argument false selects IS NOT NULL.
    return PSParseTreeFactory::BuildIsNullFilter(false, "k", "", "", "");
}

TEST(PSParseTreeDecorator, AddsTheFilterOnceForEachBaseTableOfEachSelect)
{
    struct Case
    {
        const char* m_sql;
        const char* m_expected;
    };
    // An alias replaces the whole table name: s.t x gives x.k, while s.t alone gives s.t.k. Each
    // filter is put in front of the condition already there. For t1, t2 with b = 1, the t1 filter
    // first wraps b = 1, then the t2 filter wraps that result, which is why t2 stands outermost.
    const Case cases[] = {
        {"SELECT a FROM s.t x WHERE b = 1",
         "SELECT \"a\" FROM \"s\".\"t\" AS \"x\" WHERE (\"x\".\"k\" IS NOT NULL AND \"b\" = 1)"},
        {"SELECT a FROM s.t WHERE b = 1",
         "SELECT \"a\" FROM \"s\".\"t\" WHERE (\"s\".\"t\".\"k\" IS NOT NULL AND \"b\" = 1)"},
        {"SELECT a FROM c.s.t",
         "SELECT \"a\" FROM \"c\".\"s\".\"t\" WHERE \"c\".\"s\".\"t\".\"k\" IS NOT NULL"},
        {"SELECT a FROM t1, t2", "SELECT \"a\" FROM \"t1\" CROSS JOIN \"t2\" WHERE (\"t2\".\"k\" IS NOT NULL "
                                 "AND \"t1\".\"k\" IS NOT NULL)"},
        {"SELECT a FROM t1, t2 WHERE b = 1", "SELECT \"a\" FROM \"t1\" CROSS JOIN \"t2\" WHERE (\"t2\".\"k\" "
                                             "IS NOT NULL AND (\"t1\".\"k\" IS NOT NULL AND \"b\" = 1))"},
        // A table inside a join: the filter goes to WHERE, the join condition stays.
        {"SELECT a FROM t1 JOIN t2 ON t1.x = t2.x",
         "SELECT \"a\" FROM (\"t1\" INNER JOIN \"t2\" ON \"t1\".\"x\" = \"t2\".\"x\" ) WHERE (\"t2\".\"k\" "
         "IS NOT NULL AND "
         "\"t1\".\"k\" IS NOT NULL)"},
        // A SELECT in the FROM clause is decorated for its own tables only.
        {"SELECT a FROM (SELECT b FROM u) x (a)",
         "SELECT \"a\" FROM (SELECT \"b\" FROM \"u\" WHERE \"u\".\"k\" IS NOT NULL) AS \"x\"(\"a\")"},
        {"SELECT a FROM t WHERE a IN (SELECT b FROM u)",
         "SELECT \"a\" FROM \"t\" WHERE (\"t\".\"k\" IS NOT NULL AND \"a\" IN (SELECT \"b\" FROM \"u\" WHERE "
         "\"u\".\"k\" IS NOT "
         "NULL))"},
        {"SELECT a FROM t UNION SELECT b FROM u",
         "((SELECT \"a\" FROM \"t\" WHERE \"t\".\"k\" IS NOT NULL) UNION (SELECT \"b\" FROM \"u\" WHERE "
         "\"u\".\"k\" IS NOT NULL))"},
        // Without FROM nothing changes.
        {"SELECT 1", "SELECT 1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_sql);
        std::string text;
        // The call is caught for each row, so a statement that fails is reported and the remaining
        // rows still run.
        CaughtError error = CatchError([&] { text = Decorate(c.m_sql, NotNullK()); });
        // The parameters are printed only after their count is checked, because an error may carry
        // none or just one.
        EXPECT_FALSE(error.m_thrown) << error.m_key << " "
                                     << (error.m_params.empty() ? "" : error.m_params[0]) << " "
                                     << (error.m_params.size() > 1 ? error.m_params[1] : "");
        EXPECT_EQ(c.m_expected, text);
    }
}

// In the first check the filter starts with table old, no schema and catalog cat. The statement
// names s.t, so old becomes t, the empty schema becomes s and only cat is left as it was.
TEST(PSParseTreeDecorator, QualifiesOnlyThePlacesTheTableNames)
{
    // The filter's own catalog stays where the table names none.
    EXPECT_EQ("SELECT \"a\" FROM \"s\".\"t\" WHERE \"cat\".\"s\".\"t\".\"k\" = 5",
              Decorate("SELECT a FROM s.t", PSParseTreeFactory::BuildBinaryComparisonFilter(
                                                SE_COMP_EQUAL, "5", PS_LT_USINT, "k", "old", "", "cat")));
    PSParseTreeFactory::FilterPtr left = NotNullK();
    PSParseTreeFactory::FilterPtr right = PSParseTreeFactory::BuildBinaryComparisonFilter(
        SE_COMP_LT, "'z'", PS_LT_CHAR_STR, "name", "", "", "");
    PSParseTreeFactory::FilterPtr both =
        PSParseTreeFactory::BuildCompoundFilter(left.Get(), right.Get(), PS_NT_OR);
    // The two filters are detached only after the compound has been built, since it then owns
    // them. Detaching earlier would leak both if the build threw, and not detaching would delete
    // them twice.
    left.Detach();
    right.Detach();
    // The qualifier must reach both column references under the OR, not just the first one found.
    EXPECT_EQ("SELECT \"a\" FROM \"t\" AS \"x\" WHERE (\"x\".\"k\" IS NOT NULL OR \"x\".\"name\" < 'z')",
              Decorate("SELECT a FROM t x", std::move(both)));
}

TEST(PSParseTreeDecorator, RefusesMissingArgumentsAndTheOneTableForm)
{
    EXPECT_EQ("InvalidArgument", CatchError([] { PSParseTreeDecorator refused(nullptr); }).m_key);
    std::unique_ptr<PSRootParseNode> root(ParseStatement("SELECT a FROM t"));
    PSParseTreeDecorator decorator(root.get());
    // The decorator itself is valid here, so the refusal concerns the null filter alone.
    EXPECT_EQ("InvalidArgument", CatchError([&] { decorator.InsertFilterOnAllTables(nullptr); }).m_key);
    CaughtError error = CatchError(
        [&]
        {
            decorator.InsertFilterOnOneTable(nullptr, Support::varav_wstring(), Support::varav_wstring(),
                                             Support::varav_wstring());
        });
    // The filter passed is null, yet the key is InvalidOperation and not InvalidArgument: the
    // operation is refused, not its arguments.
    EXPECT_EQ("InvalidOperation", error.m_key);
    ASSERT_FALSE(error.m_params.empty());
    EXPECT_EQ("InsertFilterOnOneTable", error.m_params[0]);

    // A filter whose column reference holds a literal in a qualifier place is refused, and the
    // filter is deleted all the same (the leak check sees it).
    PSParseTreeFactory::FilterPtr filter = NotNullK();
    // In an IS NOT NULL filter the column reference sits two levels down. Its four places are
    // catalog, schema, table and column, so place 2 is the table.
    PSParseNode* reference = filter->GetChild(0)->GetChild(0);
    PSParseNode* oldTable = reference->GetChild(2);
    reference->SetChild(2, new PSLiteralParseNode(Support::varav_wstring("1"), PS_LT_USINT));
    // SetChild does not delete the node it replaces, so the test must. This happens after the
    // replacement, so the tree never points to a deleted node.
    delete oldTable;
    EXPECT_EQ("InvalidArgument",
              CatchError([&] { decorator.InsertFilterOnAllTables(filter.Detach()); }).m_key);
}

} // namespace
} // namespace Tests
} // namespace Varav
