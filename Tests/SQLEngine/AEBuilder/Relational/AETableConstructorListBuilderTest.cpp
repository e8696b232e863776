// VALUES lists over the seeded store, prepared from their SQL text: one table constructor per row,
// chained to the left by UNION ALL, and every row as wide as the first.
#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AETestPaths.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Relational/AETableConstructorListBuilder.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

#include <gtest/gtest.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace AEBuildTest
{
namespace
{

// Checks how VALUES lists become algebra trees. Most cases go as SQL text through a harness over
// the seeded store, and the returned dump or error line is compared with the expected text. The
// last test calls the list builder directly, for a missing scope and for a list without rows. The
// function here gives the path of the seed file that the harness is built from.
std::string TableConstructorStoreSeed()
{
    return std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed";
}

// A list of n rows gives n - 1 unions: three rows give two, with rows 1 and 2 joined first and row
// 3 added on top. A single row gives no union at all, and its unnamed column is then shown as "-"
// instead of EXPR_1.
TEST(AETableConstructorListBuilderTest, RowsChainToTheLeftAndUnnamedColumnsGetGeneratedNames)
{
    struct Case
    {
        const char* m_sql;
        const char* m_expected;
    };
    // Generated names do not serve a derived table: without a column list, V is refused at its
    // column 1. For the width rule, (1), (2), (3, 4) fails at the third row, which has two values
    // against the first row's one. The error names VALUES, not the UNION that joins the rows.
    const Case kCases[] = {
        {"VALUES (1)", "AEQuery\n"
                       "    AETableConstructor\n"
                       "        AEValueList\n"
                       "            AELiteral: 1; Unsigned Integer Literal\n"
                       "=> - SMALLINT(5) UNSIGNED\n"},
        {"VALUES (1, 'a'), (2, 'b'), (3, 'c')", "AEQuery\n"
                                                "    AEUnion {all}\n"
                                                "        AEUnion {all}\n"
                                                "            AETableConstructor\n"
                                                "                AEValueList\n"
                                                "                    AELiteral: 1; Unsigned Integer Literal\n"
                                                "                    AELiteral: a; Character String Literal\n"
                                                "            AETableConstructor\n"
                                                "                AEValueList\n"
                                                "                    AELiteral: 2; Unsigned Integer Literal\n"
                                                "                    AELiteral: b; Character String Literal\n"
                                                "        AETableConstructor\n"
                                                "            AEValueList\n"
                                                "                AELiteral: 3; Unsigned Integer Literal\n"
                                                "                AELiteral: c; Character String Literal\n"
                                                "=> EXPR_1 SMALLINT(5) UNSIGNED; EXPR_2 WVARCHAR(1)\n"},
        // A derived table names the columns itself.
        {"SELECT B FROM (VALUES (1, 2), (3, 4)) AS V(A, B)",
         "AEQuery\n"
         "    AEProject\n"
         "        AESubQuery {V}\n"
         "            AEUnion {all}\n"
         "                AETableConstructor\n"
         "                    AEValueList\n"
         "                        AELiteral: 1; Unsigned Integer Literal\n"
         "                        AELiteral: 2; Unsigned Integer Literal\n"
         "                AETableConstructor\n"
         "                    AEValueList\n"
         "                        AELiteral: 3; Unsigned Integer Literal\n"
         "                        AELiteral: 4; Unsigned Integer Literal\n"
         "        AEValueList\n"
         "            AEColumn: \"V\".\"B\"\n"
         "=> B SMALLINT(5) UNSIGNED\n"},
        // Without a column list a derived table has no names for the rows' values.
        {"SELECT * FROM (VALUES (1), (2)) AS V", "error NoColumnNameSpecified 42000: 1, V"},
        // Every row is as wide as the first: a union would drop the extra values of a later row
        // and miss the values a shorter row lacks.
        {"VALUES (1, 'a'), (2, 'b', 3)", "error InvalidNumberColumnsSet 42000: VALUES"},
        {"VALUES (1, 'a'), (2)", "error InvalidNumberColumnsSet 42000: VALUES"},
        {"VALUES (1), (2), (3, 4)", "error InvalidNumberColumnsSet 42000: VALUES"},
        {"SELECT * FROM (VALUES (1, 2), (3)) AS V(A, B)", "error InvalidNumberColumnsSet 42000: VALUES"},
        {"SELECT ID FROM PEOPLE WHERE ID IN (VALUES (1), (2, 3))",
         "error InvalidNumberColumnsSet 42000: VALUES"},
    };
    // The same harness is used for all the cases, both those that build and those that are
    // refused.
    AEBuildHarness harness(TableConstructorStoreSeed());
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        // The last line of a dump is compared too, so the names and types of the result columns
        // are checked along with the tree.
        EXPECT_EQ(c.m_expected, harness.Prepare(c.m_sql));
    }
}

TEST(AETableConstructorListBuilderTest, ABuilderNeedsAScopeAndAListNeedsARow)
{
    // The constructor refuses the missing scope, so no builder exists without one.
    EXPECT_EQ("InvalidArgument", AEAlgebraTest::CatchAlgebraError(
                                     [] { SQLEngine::AETableConstructorListBuilder builder(nullptr); })
                                     .m_key);
    // Called before the node below is made, as this test creates its parse node itself instead of
    // preparing a statement.
    SQLEngine::PSNonTerminalParseNode::InitializeMaps();
    // The right type of node but without children: there is no first row to set the width, and no
    // row to make a table constructor from.
    SQLEngine::PSNonTerminalParseNode empty(SQLEngine::PS_NT_TABLE_VALUE_LIST);
    // Declared before the builder that is given its address, so it outlives the builder.
    SQLEngine::AEQueryScope scope;
    SQLEngine::AETableConstructorListBuilder builder(&scope);
    // An empty list is an invalid parse tree, not an empty table.
    EXPECT_EQ("InvalidParseTree", AEAlgebraTest::CatchAlgebraError([&] { builder.Build(&empty); }).m_key);
}

} // namespace
} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav
