// Derived tables and correlation names in whole statements prepared against the seeded store:
// the derived table's name, whether it refers to an enclosing query, and the errors of its
// select list, ORDER BY and column list.
#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AETestPaths.h"

#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Statement/AEStatements.h"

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

// The tree of the statement, one node a line as the tree log writes it; a derived table shows
// its correlation name in brackets and "correlated" or "in FROM" where it is. Or the refusal.
std::string DerivedTableTree(AEBuildHarness& io_harness, const std::string& in_sql)
{
    // Both the build and the walk sit inside the try, so a case yields one string either way: the
    // full tree or the refusal. Only ErrorException is turned into text; an exception of another
    // type leaves this function and fails the test.
    try
    {
        // The smart pointer keeps the statements alive for the whole walk, because the nodes
        // visited below are reached through raw pointers. The text is complete before it goes out
        // of scope, so nothing returned refers to the tree.
        Support::AutoPtr<SQLEngine::AEStatements> statements = io_harness.Build(in_sql);
        std::string text;
        // The loop has no step expression: GetNext in the body is what advances the walker, and
        // leaving it out would loop forever. Only the first statement is walked, which is enough
        // as each case holds a single one. Parents come before their children, so the indentation
        // alone shows the shape of the tree.
        for (SQLEngine::AETreeWalker walker(statements->GetStatement(0)); walker.HasMore();)
        {
            // The level must be read before GetNext, as it belongs to the node about to be
            // returned. In the first case AESubQuery is at level 2 and gets 8 blanks, while the
            // AEProject below it is at level 3 and gets 12. Read after the advance, the level
            // would be that of the following node, and the AESubQuery line would be indented by
            // 12.
            text += std::string(4 * walker.GetNextLevel(), ' ');
            SQLEngine::AENode* node = walker.GetNext();
            text += node->GetLogString().GetAsUTF8();
            // The node type is tested before the cast because static_cast checks nothing at run
            // time. Any other node leaves the pointer null and is written with its log string
            // alone.
            const SQLEngine::AESubQuery* subQuery = (SQLEngine::AE_NT_SUB_QUERY == node->GetNodeType())
                                                        ? static_cast<const SQLEngine::AESubQuery*>(node)
                                                        : nullptr;
            if (nullptr != subQuery)
            {
                // The brackets are written even when the name is empty, so the sub-query of an
                // EXISTS shows as "[]" and can be told from a named derived table.
                text += " [" + subQuery->GetCorName().GetAsUTF8() + "]";
                // Correlation shows on each level that the outer reference crosses. In the EXISTS
                // case with X, P.DEPT_ID is used inside X but P belongs to the outermost query, so
                // both "[]" and "[X]" are marked.
                text += subQuery->IsCorrelated() ? " correlated" : "";
                // The marks have a fixed order that the expected texts depend on: name, then
                // "correlated", then "in FROM", as in "[X] correlated in FROM".
                text += subQuery->IsInFromClause() ? " in FROM" : "";
            }
            // The last node also ends with a line break, so an expected tree ends in one, while an
            // expected error does not.
            text += "\n";
        }
        return text;
    }
    catch (const Support::ErrorException& e)
    {
        // Text gathered before the exception is dropped, so a refusal never carries part of a
        // tree. The result holds the error's key, its SQL state and its parameters, as in "error
        // DuplicatedColumnName 42000: ID, D"; without parameters the colon still stands at the
        // end.
        return "error " + AEBuildErrorOf(e).Text();
    }
}

// One row of the table below: a whole statement and the exact text that DerivedTableTree must
// return for it.
struct DerivedTableCase
{
    const char* m_sql;
    const char* m_expected;
};

const DerivedTableCase kDerivedTableCases[] = {
    {"SELECT * FROM (SELECT ID, NAME FROM PEOPLE) AS D",
     "AEQuery\n"
     "    AEProject\n"
     "        AESubQuery [D] in FROM\n"
     "            AEProject\n"
     "                AETable: STORE.PEOPLE\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "        AEValueList\n"
     "            AEColumn: \"D\".\"ID\"\n"
     "            AEColumn: \"D\".\"NAME\"\n"},
    {"SELECT D.K FROM (SELECT ID, NAME FROM PEOPLE) AS D (K, N)",
     "AEQuery\n"
     "    AEProject\n"
     "        AESubQuery [D] in FROM\n"
     "            AEProject\n"
     "                AETable: STORE.PEOPLE\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "        AEValueList\n"
     "            AEColumn: \"D\".\"K\"\n"},
    {"SELECT * FROM (SELECT TOP 3 ID FROM PEOPLE ORDER BY ID) AS D",
     "AEQuery\n"
     "    AEProject\n"
     "        AESubQuery [D] in FROM\n"
     "            AETopNSort\n"
     "                AEProject\n"
     "                    AETable: STORE.PEOPLE\n"
     "                    AEValueList\n"
     "                        AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "                AELiteral: 3; Unsigned Integer Literal\n"
     "        AEValueList\n"
     "            AEColumn: \"D\".\"ID\"\n"},
    // A derived table is sorted only to pick its first rows.
    {"SELECT * FROM (SELECT ID FROM PEOPLE ORDER BY ID) AS D", "error OrderByInSubQueryWithoutTop 42000:"},
    {"SELECT * FROM (SELECT ID FROM PEOPLE ORDER BY ID) D", "error OrderByInSubQueryWithoutTop 42000:"},
    {"SELECT * FROM (SELECT ID, NAME FROM PEOPLE) AS D (K)",
     "error CorrelationSpecInvalidNumColumns 42000: D, 2, 1"},
    {"SELECT * FROM (SELECT ID, ID FROM PEOPLE) AS D", "error DuplicatedColumnName 42000: ID, D"},
    // A select item without a name gets a generated one.
    {"SELECT * FROM (SELECT ID, 'x' FROM PEOPLE) AS D",
     "AEQuery\n"
     "    AEProject\n"
     "        AESubQuery [D] in FROM\n"
     "            AEProject\n"
     "                AETable: STORE.PEOPLE\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "                    AERename: EXPR_1\n"
     "                        AELiteral: x; Character String Literal\n"
     "        AEValueList\n"
     "            AEColumn: \"D\".\"ID\"\n"
     "            AEColumn: \"D\".\"EXPR_1\"\n"},
    {"SELECT * FROM (SELECT 1 AS A FROM DEPTS) AS D, (SELECT 2 AS A FROM DEPTS) AS D",
     "error TableOrCorNameNotUnique 42000: D"},
    // A derived table does not see the other entries of its FROM list.
    {"SELECT * FROM DEPTS, (SELECT DEPTS.TITLE FROM PEOPLE) AS D",
     "error MultiPartColNameNotBound 42S22: DEPTS.TITLE"},
    // A derived table inside a sub-query may refer to the enclosing query.
    {"SELECT * FROM PEOPLE P WHERE EXISTS "
     "(SELECT 1 FROM (SELECT D.TITLE FROM DEPTS D WHERE D.DEPT_ID = P.DEPT_ID) AS X)",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: P\n"
     "            AEExistsPredicate\n"
     "                AESubQuery [] correlated\n"
     "                    AEProject\n"
     "                        AESubQuery [X] correlated in FROM\n"
     "                            AEProject\n"
     "                                AESelect\n"
     "                                    AETable: D\n"
     "                                    AEComparison: EQ\n"
     "                                        AEValueList\n"
     "                                            AEColumn: \"D\".\"DEPT_ID\"\n"
     "                                        AEValueList\n"
     "                                            AEColumn: \"P\".\"DEPT_ID\"\n"
     "                                AEValueList\n"
     "                                    AEColumn: \"D\".\"TITLE\"\n"
     "                        AEValueList\n"
     "                            AERename: EXPR_1\n"
     "                                AELiteral: 1; Unsigned Integer Literal\n"
     "        AEValueList\n"
     "            AEColumn: \"P\".\"ID\"\n"
     "            AEColumn: \"P\".\"NAME\"\n"
     "            AEColumn: \"P\".\"CITY\"\n"
     "            AEColumn: \"P\".\"AGE\"\n"
     "            AEColumn: \"P\".\"DEPT_ID\"\n"},
    // An ON condition inside a sub-query sees its own join's operands and the enclosing query.
    {"SELECT * FROM PEOPLE P WHERE EXISTS (SELECT 1 FROM DEPTS D JOIN NUMBERS N ON N.ID = P.ID)",
     "AEQuery\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: P\n"
     "            AEExistsPredicate\n"
     "                AESubQuery [] correlated\n"
     "                    AEProject\n"
     "                        AEJoin: AE_INNER_JOIN\n"
     "                            AETable: D\n"
     "                            AETable: N\n"
     "                            AEComparison: EQ\n"
     "                                AEValueList\n"
     "                                    AEColumn: \"N\".\"ID\"\n"
     "                                AEValueList\n"
     "                                    AEColumn: \"P\".\"ID\"\n"
     "                        AEValueList\n"
     "                            AERename: EXPR_1\n"
     "                                AELiteral: 1; Unsigned Integer Literal\n"
     "        AEValueList\n"
     "            AEColumn: \"P\".\"ID\"\n"
     "            AEColumn: \"P\".\"NAME\"\n"
     "            AEColumn: \"P\".\"CITY\"\n"
     "            AEColumn: \"P\".\"AGE\"\n"
     "            AEColumn: \"P\".\"DEPT_ID\"\n"},
    {"SELECT ID FROM PEOPLE P WHERE EXISTS (SELECT 1 FROM DEPTS D JOIN NUMBERS N ON N.NOSUCH = P.ID)",
     "error MultiPartColNameNotBound 42S22: N.NOSUCH"},
    {"SELECT * FROM (VALUES (1, 'a'), (2, 'b')) AS V (N, S)",
     "AEQuery\n"
     "    AEProject\n"
     "        AESubQuery [V] in FROM\n"
     "            AEUnion\n"
     "                AETableConstructor\n"
     "                    AEValueList\n"
     "                        AELiteral: 1; Unsigned Integer Literal\n"
     "                        AELiteral: a; Character String Literal\n"
     "                AETableConstructor\n"
     "                    AEValueList\n"
     "                        AELiteral: 2; Unsigned Integer Literal\n"
     "                        AELiteral: b; Character String Literal\n"
     "        AEValueList\n"
     "            AEColumn: \"V\".\"N\"\n"
     "            AEColumn: \"V\".\"S\"\n"},
    {"SELECT * FROM (SELECT ID FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS) AS U",
     "AEQuery\n"
     "    AEProject\n"
     "        AESubQuery [U] in FROM\n"
     "            AEUnion\n"
     "                AEProject\n"
     "                    AETable: STORE.PEOPLE\n"
     "                    AEValueList\n"
     "                        AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "                AEProject\n"
     "                    AETable: STORE.DEPTS\n"
     "                    AEValueList\n"
     "                        AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
     "        AEValueList\n"
     "            AEColumn: \"U\".\"ID\"\n"},
    {"SELECT X.* FROM (SELECT * FROM (SELECT ID FROM PEOPLE) AS Y) AS X",
     "AEQuery\n"
     "    AEProject\n"
     "        AESubQuery [X] in FROM\n"
     "            AEProject\n"
     "                AESubQuery [Y] in FROM\n"
     "                    AEProject\n"
     "                        AETable: STORE.PEOPLE\n"
     "                        AEValueList\n"
     "                            AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n"
     "                AEValueList\n"
     "                    AEColumn: \"Y\".\"ID\"\n"
     "        AEValueList\n"
     "            AEColumn: \"X\".\"ID\"\n"},
};

TEST(AETableRefBuilderTest, DerivedTables)
{
    // One harness serves all the cases, and rows that are refused stand between rows that build,
    // so a failed statement must leave nothing behind that changes the next one. The expected
    // trees also rest on the seed's column order: SELECT * over PEOPLE P lists ID, NAME, CITY, AGE
    // and DEPT_ID, so a column added there changes them.
    AEBuildHarness harness(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed");
    for (const DerivedTableCase& c : kDerivedTableCases)
    {
        // Adds the statement to a failure message, as the rows share one assertion and the tree
        // alone may not tell which of them failed. The trace ends with each pass of the loop.
        SCOPED_TRACE(c.m_sql);
        // The right side is a std::string, so the comparison is by content and not by pointer.
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
        EXPECT_EQ(c.m_expected, DerivedTableTree(harness, c.m_sql));
    }
}

} // namespace
} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav
