// Query expressions over the seeded store, prepared from their SQL text: a sorted sub-query needs
// its TOP and becomes one top-N sort, sub-queries are built in scopes of their own and report
// whether they refer to the query around them, and long chains of set operations are built or
// refused on a small stack, never overflowing it.
#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AETestPaths.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Relational/AERelationalExprBuilder.h"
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

// Checks how query expressions become algebra trees, in two ways. Most checks give SQL text to a
// harness over the seeded store and compare the text that comes back, which is either a dump of
// the tree with its result columns or an error line. The others call the relational expression
// builder directly with parse nodes made by hand, to reach shapes that are refused as invalid
// parse trees. The last test runs the harness on a small stack and looks only at how the outcome
// text begins. The function here gives the path of the seed file that the harness is built from.
std::string RelationalExprStoreSeed()
{
    return std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed";
}

// The three refusals put the sorted sub-query in a FROM, an IN and an EXISTS, so the rule holds in
// all three places. Where a TOP or LIMIT is present, the count becomes the second child of the
// sort, next to the sorted input.
TEST(AERelationalExprBuilderTest, ASortedSubQueryNeedsItsTopAndBecomesOneTopNSort)
{
    struct Case
    {
        const char* m_sql;
        const char* m_expected;
    };
    // Sort keys in the dumps are column positions counted from 0. ORDER BY AGE over a select list
    // of just ID adds AGE as column 1, so the sort reads {1 desc; 1 shown}: it orders by the
    // second column and shows the first, and the result is still ID alone.
    const Case kCases[] = {
        {"SELECT * FROM (SELECT ID FROM PEOPLE ORDER BY ID) D", "error OrderByInSubQueryWithoutTop 42000:"},
        {"SELECT ID FROM PEOPLE WHERE ID IN (SELECT DEPT_ID FROM DEPTS ORDER BY 1)",
         "error OrderByInSubQueryWithoutTop 42000:"},
        {"SELECT ID FROM PEOPLE WHERE EXISTS (SELECT DEPT_ID FROM DEPTS ORDER BY 1)",
         "error OrderByInSubQueryWithoutTop 42000:"},
        {"SELECT * FROM (SELECT TOP 3 ID FROM PEOPLE ORDER BY ID) D",
         "AEQuery\n"
         "    AEProject\n"
         "        AESubQuery {D}\n"
         "            AETopNSort {0 asc; 1 shown}\n"
         "                AEProject\n"
         "                    AETable: STORE.PEOPLE\n"
         "                    AEValueList\n"
         "                        AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
         "                AELiteral: 3; Unsigned Integer Literal\n"
         "        AEValueList\n"
         "            AEColumn: \"D\".\"ID\"\n"
         "=> ID INTEGER(10) NOT NULL\n"},
        // A LIMIT is the sub-query's TOP.
        {"SELECT * FROM (SELECT ID FROM PEOPLE ORDER BY AGE DESC LIMIT 2) D",
         "AEQuery\n"
         "    AEProject\n"
         "        AESubQuery {D}\n"
         "            AETopNSort {1 desc; 1 shown}\n"
         "                AEProject\n"
         "                    AETable: STORE.PEOPLE\n"
         "                    AEValueList\n"
         "                        AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
         "                        AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
         "                AELiteral: 2; Unsigned Integer Literal\n"
         "        AEValueList\n"
         "            AEColumn: \"D\".\"ID\"\n"
         "=> ID INTEGER(10) NOT NULL\n"},
        // Correlated through its own scope: the sub-query is marked, the outer query is not.
        {"SELECT ID FROM PEOPLE P WHERE AGE = (SELECT TOP 1 AGE FROM PEOPLE Q WHERE Q.DEPT_ID = P.DEPT_ID "
         "ORDER BY AGE)",
         "AEQuery\n"
         "    AEProject\n"
         "        AESelect\n"
         "            AETable: P\n"
         "            AEComparison: EQ\n"
         "                AEValueList\n"
         "                    AEColumn: \"P\".\"AGE\"\n"
         "                AEValueList\n"
         "                    AEValueSubQuery {correlated}\n"
         "                        AETopNSort {0 asc; 1 shown}\n"
         "                            AEProject\n"
         "                                AESelect\n"
         "                                    AETable: Q\n"
         "                                    AEComparison: EQ\n"
         "                                        AEValueList\n"
         "                                            AEColumn: \"Q\".\"DEPT_ID\"\n"
         "                                        AEValueList\n"
         "                                            AEColumn: \"P\".\"DEPT_ID\" {outer}\n"
         "                                AEValueList\n"
         "                                    AEColumn: \"Q\".\"AGE\"\n"
         "                            AELiteral: 1; Unsigned Integer Literal\n"
         "        AEValueList\n"
         "            AEColumn: \"P\".\"ID\"\n"
         "=> ID INTEGER(10) NOT NULL\n"},
        // The sub-query's own names only: it sees the outer query, not the reverse.
        {"SELECT Q.AGE FROM PEOPLE P WHERE EXISTS (SELECT TOP 1 AGE FROM PEOPLE Q ORDER BY AGE)",
         "error MultiPartColNameNotBound 42S22: Q.AGE"},
    };
    // One harness prepares all the cases in turn. The first three are refused and the next ones
    // must still build, so an error must not spoil the harness for later statements.
    AEBuildHarness harness(RelationalExprStoreSeed());
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        // The whole text is compared, indentation and line ends included, so a change to the
        // dump's format breaks these cases too. A mismatch does not stop the loop.
        EXPECT_EQ(c.m_expected, harness.Prepare(c.m_sql));
    }
}

TEST(AERelationalExprBuilderTest, ABuilderNeedsAScopeAndAQueryExpression)
{
    // The missing scope is refused by the constructor itself, before any Build call.
    EXPECT_EQ("InvalidArgument", AEAlgebraTest::CatchAlgebraError(
                                     [] { SQLEngine::AERelationalExprBuilder builder(nullptr, true); })
                                     .m_key);
    // The maps are set up before this test makes its first parse node; keep that order, since the
    // nodes here are made by hand and not by preparing a statement.
    SQLEngine::PSNonTerminalParseNode::InitializeMaps();
    SQLEngine::AEQueryScope scope;
    SQLEngine::AERelationalExprBuilder builder(&scope, true);
    // A whole statement, a clause and a table name: three node types that are not query
    // expressions, one from above that level and two from below it.
    const SQLEngine::PSNonTerminalType kTypes[] = {SQLEngine::PS_NT_TOP_LEVEL_SELECT_STATEMENT,
                                                   SQLEngine::PS_NT_WHERE_CLAUSE,
                                                   SQLEngine::PS_NT_TABLE_NAME};
    for (SQLEngine::PSNonTerminalType type : kTypes)
    {
        SCOPED_TRACE(static_cast<int>(type));
        SQLEngine::PSNonTerminalParseNode node(type);
        // The same builder is used again after each refusal, so a failed Build must leave it able
        // to judge the next node.
        EXPECT_EQ("InvalidParseTree", AEAlgebraTest::CatchAlgebraError([&] { builder.Build(&node); }).m_key);
    }
    // A set operation lacking an operand, and a sorted select of the wrong shape.
    SQLEngine::PSNonTerminalParseNode setOperation(SQLEngine::PS_NT_UNION);
    // The node has the type of a set operation but no children, so the type alone must not be
    // enough.
    EXPECT_EQ("InvalidParseTree",
              AEAlgebraTest::CatchAlgebraError([&] { builder.Build(&setOperation); }).m_key);
    SQLEngine::PSNonTerminalParseNode sorted(SQLEngine::PS_NT_SORTED_SELECT_STATEMENT);
    SQLEngine::PSNonTerminalParseNode where(SQLEngine::PS_NT_WHERE_CLAUSE);
    // The only child is a WHERE clause, so the sorted select contains no query to sort.
    sorted.AddChild(&where);
    EXPECT_EQ("InvalidParseTree", AEAlgebraTest::CatchAlgebraError([&] { builder.Build(&sorted); }).m_key);
}

TEST(AERelationalExprBuilderTest, LongChainsOfSetOperationsAreBuiltOrRefusedOnASmallStack)
{
    // Each UNION of a chain is one more level of the builders' recursion.
    const size_t kLengths[] = {10, 100, 400, 2000};
    for (size_t length : kLengths)
    {
        SCOPED_TRACE(length);
        std::string sql = "SELECT ID FROM PEOPLE";
        for (size_t i = 0; i < length; ++i)
        {
            // The two kinds alternate, so no two neighbouring operations are alike. A length of 10
            // gives 11 selects joined by five UNION and five UNION ALL.
            sql += (0 == i % 2) ? " UNION SELECT DEPT_ID FROM DEPTS" : " UNION ALL SELECT ID FROM NUMBERS";
        }
        sql += " ORDER BY 1";
        std::string outcome;
        // The harness is created inside the lambda, so its set-up runs on the small stack as well.
        // The outcome is declared outside and captured by reference, so it can be read after the
        // run.
        EXPECT_EQ("", AEAlgebraTest::RunAlgebraOnSmallStack(
                          [&]
                          {
                              AEBuildHarness harness(RelationalExprStoreSeed());
                              outcome = harness.Prepare(sql);
                          }));
        // A find result of 0 means the text starts with this prefix. The ORDER BY puts a sort
        // directly under the query, so two lines are enough to recognise a built tree.
        const bool built = (0 == outcome.find("AEQuery\n    AESort"));
        // A long chain may be refused at different stages, so any of three errors counts as a
        // refusal.
        const bool refused = (0 == outcome.find("error StatementNestedTooDeeply 42000")) ||
                             (0 == outcome.find("error ParseTreeTooDeep")) ||
                             (0 == outcome.find("error ParsingFailure"));
        // An outcome left empty matches no prefix and fails here. The message is cut to 200
        // characters because a dump of a long chain is huge.
        EXPECT_TRUE(built || refused) << outcome.substr(0, 200);
        // Chains of 10 and 100 must really be built; without this check, refusing all of them
        // would pass. For 400 and 2000 either outcome is accepted.
        if (length <= 100)
        {
            EXPECT_TRUE(built) << outcome.substr(0, 200);
        }
    }
}

} // namespace
} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav
