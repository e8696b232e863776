// One query specification built from SQL text in an outermost query scope over the seeded store:
// the shape of its nodes (FROM operand, WHERE selection, aggregation with its HAVING selection,
// projection, DISTINCT, TOP), the ORDER BY resolved against the select list (positions, names,
// aliases, expressions and hidden sort columns), the grouping list with its ordinals, and what is
// refused.
#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AETestPaths.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Relational/AEQuerySpecBuilder.h"
#include "SQLEngine/AETree/Relational/AEAggregate.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SESortSpec.h"
#include "SQLEngine/Parser/PSParser.h"
#include "SQLEngine/Parser/PSRootParseNode.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEBuildTest
{
namespace
{

using Support::AutoPtr;
using Support::varav_wstring;

// The relative part starts with a slash, so the directory from AETestSourceDir needs no trailing
// one. QsbBuild and the tests that prepare whole statements share this seed, which is why the
// expected trees all name tables of the one catalog STORE.
std::string QsbSeedPath()
{
    return std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed";
}

// What one build of a query specification gave.
struct QsbOutcome
{
    // The tree, or "error KEY STATE: params".
    std::string m_tree;
    // The sort specifications the scope took: "column asc|desc" each, " " between them.
    std::string m_sort;
    // The select items before hidden sort columns.
    int m_selectItems = -1;
    // Grouping position to select position, "g>s" each.
    std::string m_ordinals;
};

// Parses the text; its query specification (the first operand of a top-level ORDER BY) is built
// in an outermost scope, which carries the ORDER BY when there is one, and which is the first
// operand of a set operation when asked.
QsbOutcome QsbBuild(const std::string& in_sql, const AEBuildOptions& in_options = {},
                    bool in_isSetOperand = false)
{
    // When the build throws, the catch block fills only m_tree: m_selectItems keeps its -1 and
    // m_sort and m_ordinals stay empty. A refused query is thus told apart from one with a real
    // item count.
    QsbOutcome outcome;
    // Each call gets its own harness, so the options of one case can't reach the next. It is
    // declared before the scope, which holds a pointer to its engine, and so is destroyed after
    // the scope.
    AEBuildHarness harness(QsbSeedPath(), in_options);
    // A prepare gives the engine the context that names are resolved with.
    harness.Prepare("SELECT 1");
    // The parser gets a connection made from the same options as the harness, so that a setting
    // such as the identifier case is the same for the parsed text and for the name lookup that
    // follows.
    AEBuildConnection connection(in_options);
    // Parsing stands outside the try block: an exception from the parser leaves this function
    // instead of being turned into an "error ..." text, so an expected error in the tables below
    // is one raised while building. The root must live to the end of the function, because the
    // query node and the sort list handed to the scope are reached through it.
    AutoPtr<SQLEngine::PSRootParseNode> root(
        SQLEngine::PSParser::Parse(&connection, varav_wstring(in_sql), false));
    SQLEngine::PSParseNode* query = root->GetRootNode();
    SQLEngine::AEQueryScope scope(&harness.Engine());
    // This has to be known before Build runs, because it decides whether a sort key that is
    // missing from the select list may become a hidden column or is refused.
    scope.SetHasSetOperation(in_isSetOperand);
    // With an ORDER BY the root is a wrapper: child 0 is the query specification and child 1 the
    // ORDER BY, whose own child 0 is the list of sort keys. Without one, the root itself is what
    // the builder takes.
    if (SQLEngine::PS_NT_TOP_LEVEL_SELECT_STATEMENT == query->GetNonTerminalType())
    {
        // The keys go to the scope before the build, since resolving them can add items to the
        // projection. They are also read before the variable is moved to child 0, after which
        // child 1 of the wrapper could no longer be reached through it.
        scope.SetPtSortSpecList(query->GetChild(1)->GetChild(0));
        scope.SetHasOrderBy(true);
        query = query->GetChild(0);
    }
    try
    {
        SQLEngine::AEQuerySpecBuilder builder(&scope);
        AutoPtr<SQLEngine::AERelationalExpr> expr = builder.Build(query);
        outcome.m_tree = AEBuildTreeDump(expr.Get());
        // Hidden sort columns are not counted. For SELECT NAME ... ORDER BY CITY the projection
        // holds NAME and CITY, yet the count is 1, which tells a caller how many leading columns
        // belong to the result.
        outcome.m_selectItems = scope.GetSelectItemCount();
        // Without an ORDER BY the specification is not read at all and m_sort stays empty, the
        // value that the cases without sorting expect.
        if (scope.HasSortSpec())
        {
            for (const SQLEngine::SESortSpec& spec : *scope.GetSortSpec())
            {
                // Columns are counted from 0 and keys keep the order of the ORDER BY, repeats
                // included: ORDER BY AGE + 1, CITY DESC, AGE + 1 after one select item gives "1
                // asc 2 desc 1 asc", the third key reusing the hidden column of the first.
                outcome.m_sort += (outcome.m_sort.empty() ? "" : " ") + std::to_string(spec.m_column) +
                                  (spec.m_isAscending ? " asc" : " desc");
            }
        }
        // The operand of each relational node is its first child, so going down first children
        // passes DISTINCT, the projection and a HAVING selection before it reaches the
        // aggregation. The walk ends at a node without children, such as the table. A query with
        // no aggregation on that path leaves m_ordinals empty.
        for (SQLEngine::AENode* node = expr.Get(); nullptr != node;
             node = (0 == node->GetChildCount()) ? nullptr : node->GetChild(0))
        {
            if (SQLEngine::AE_NT_AGGREGATE == node->GetNodeType())
            {
                // The cast is unchecked and rests on the node type test just above.
                for (const auto& entry :
                     static_cast<SQLEngine::AEAggregate*>(node)->GetGroupingListOrdinalReferenceMap())
                {
                    // Both positions count from 0, while the SQL ordinal counts from 1. SELECT
                    // COUNT(*), CITY ... GROUP BY 2 therefore gives "0>1": the first grouping
                    // column is the second select item.
                    outcome.m_ordinals += (outcome.m_ordinals.empty() ? "" : " ") +
                                          std::to_string(entry.first) + ">" + std::to_string(entry.second);
                }
            }
        }
    }
    catch (const Support::ErrorException& e)
    {
        // The text has the form "error KEY STATE:" followed by the parameters, if there are any.
        // An error without parameters ends at the colon, and the expected strings must end there
        // too. Exceptions of other types are not caught here and fail the running test.
        outcome.m_tree = "error " + AEBuildErrorOf(e).Text();
    }
    return outcome;
}

// A query specification and what building it gives: the tree, the sort specifications taken
// by the scope, the visible select items and the grouping ordinals.
struct QsbTreeCase
{
    // Parsed as a whole statement, so it may end in an ORDER BY, which QsbBuild splits off.
    const char* m_sql;
    // The full dump, compared exactly: four spaces of indentation for each level, and a line break
    // after the last line as well.
    const char* m_tree;
    // Empty when the query has no ORDER BY. The column numbers index the projection's value list,
    // hidden columns included.
    const char* m_sort;
    int m_selectItems;
    // Filled for grouping by position. Grouping by a column name or an expression leaves it empty.
    const char* m_ordinals;
};

// "AEAggregate - column #n" counts from 0 in the aggregation's first value list: with DEPT_ID at
// 0, COUNT(*) is #1. Unnamed expressions are named EXPR_n by a counter of their own, not by
// position: in SELECT 1, 2 AS TWO, 'x' the third item is EXPR_2. TOP normally stands over
// DISTINCT, but SELECT TOP 2 ... ORDER BY NAME shows no AETop: the limit must apply to sorted
// rows, and the sort is not part of this tree. GROUP BY NAME, 1 shows that duplicates are
// coalesced under the default options.
const QsbTreeCase kQsbShapeCases[] = {
    {"SELECT 1",
     "AEProject\n"
     "    AEDummyTable\n"
     "    AEValueList\n"
     "        AERename: EXPR_1\n"
     "            AELiteral: 1; Unsigned Integer Literal\n",
     "", 1, ""},
    {"SELECT 1, 2 AS TWO, 'x'",
     "AEProject\n"
     "    AEDummyTable\n"
     "    AEValueList\n"
     "        AERename: EXPR_1\n"
     "            AELiteral: 1; Unsigned Integer Literal\n"
     "        AERename: TWO\n"
     "            AELiteral: 2; Unsigned Integer Literal\n"
     "        AERename: EXPR_2\n"
     "            AELiteral: x; Character String Literal\n",
     "", 3, ""},
    {"SELECT NAME, CITY FROM PEOPLE WHERE AGE > 30",
     "AEProject\n"
     "    AESelect\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEComparison: GT\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "            AEValueList\n"
     "                AELiteral: 30; Unsigned Integer Literal\n"
     "    AEValueList\n"
     "        AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "        AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n",
     "", 2, ""},
    {"SELECT * FROM DEPTS",
     "AEProject\n"
     "    AETable: STORE.DEPTS\n"
     "    AEValueList\n"
     "        AEColumn: \"STORE\".\"DEPTS\".\"DEPT_ID\"\n"
     "        AEColumn: \"STORE\".\"DEPTS\".\"TITLE\"\n"
     "        AEColumn: \"STORE\".\"DEPTS\".\"BUDGET\"\n",
     "", 3, ""},
    {"SELECT DEPT_ID, COUNT(*) FROM PEOPLE GROUP BY DEPT_ID",
     "AEProject\n"
     "    AEAggregate\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\"\n"
     "            AECountStarAggrFunction\n"
     "        AEValueList\n"
     "            AEProxyColumn: STORE.PEOPLE.DEPT_ID\n"
     "    AEValueList\n"
     "        AEProxyColumn: STORE.PEOPLE.DEPT_ID\n"
     "        AERename: EXPR_1\n"
     "            AEProxyColumn: AEAggregate - column #1\n",
     "", 2, ""},
    {"SELECT DEPT_ID, COUNT(*) FROM PEOPLE GROUP BY DEPT_ID HAVING COUNT(*) > 1",
     "AEProject\n"
     "    AESelect\n"
     "        AEAggregate\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\"\n"
     "                AECountStarAggrFunction\n"
     "            AEValueList\n"
     "                AEProxyColumn: STORE.PEOPLE.DEPT_ID\n"
     "        AEComparison: GT\n"
     "            AEValueList\n"
     "                AEProxyColumn: AEAggregate - column #1\n"
     "            AEValueList\n"
     "                AELiteral: 1; Unsigned Integer Literal\n"
     "    AEValueList\n"
     "        AEProxyColumn: STORE.PEOPLE.DEPT_ID\n"
     "        AERename: EXPR_1\n"
     "            AEProxyColumn: AEAggregate - column #1\n",
     "", 2, ""},
    {"SELECT COUNT(*) FROM PEOPLE",
     "AEProject\n"
     "    AEAggregate\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AECountStarAggrFunction\n"
     "    AEValueList\n"
     "        AERename: EXPR_1\n"
     "            AEProxyColumn: AEAggregate - column #0\n",
     "", 1, ""},
    {"SELECT SUM(AGE), MAX(AGE) FROM PEOPLE WHERE CITY = 'Oslo'",
     "AEProject\n"
     "    AEAggregate\n"
     "        AESelect\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEComparison: EQ\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "                AEValueList\n"
     "                    AELiteral: Oslo; Character String Literal\n"
     "        AEValueList\n"
     "            AEAggrFunction: SUM ALL\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "            AEAggrFunction: MAX ALL\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "    AEValueList\n"
     "        AERename: EXPR_1\n"
     "            AEProxyColumn: AEAggregate - column #0\n"
     "        AERename: EXPR_2\n"
     "            AEProxyColumn: AEAggregate - column #1\n",
     "", 2, ""},
    {"SELECT DISTINCT CITY FROM PEOPLE",
     "AEDistinct\n"
     "    AEProject\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n",
     "", 1, ""},
    {"SELECT TOP 2 NAME FROM PEOPLE",
     "AETop\n"
     "    AEProject\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n",
     "", 1, ""},
    {"SELECT NAME FROM PEOPLE LIMIT 2",
     "AETop\n"
     "    AEProject\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n",
     "", 1, ""},
    {"SELECT DISTINCT TOP 3 CITY FROM PEOPLE",
     "AETop\n"
     "    AEDistinct\n"
     "        AEProject\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n",
     "", 1, ""},
    {"SELECT CITY, AGE + 1 FROM PEOPLE GROUP BY CITY, AGE + 1",
     "AEProject\n"
     "    AEAggregate\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "            AEAdd\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                AELiteral: 1; Unsigned Integer Literal\n"
     "        AEValueList\n"
     "            AEProxyColumn: STORE.PEOPLE.CITY\n"
     "            AEProxyColumn: AEAggregate - column #1\n"
     "    AEValueList\n"
     "        AEProxyColumn: STORE.PEOPLE.CITY\n"
     "        AERename: EXPR_1\n"
     "            AEProxyColumn: AEAggregate - column #1\n",
     "", 2, ""},
    {"SELECT COUNT(*), CITY FROM PEOPLE GROUP BY 2",
     "AEProject\n"
     "    AEAggregate\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "            AECountStarAggrFunction\n"
     "        AEValueList\n"
     "            AEProxyColumn: STORE.PEOPLE.CITY\n"
     "    AEValueList\n"
     "        AERename: EXPR_1\n"
     "            AEProxyColumn: AEAggregate - column #1\n"
     "        AEProxyColumn: STORE.PEOPLE.CITY\n",
     "", 2, "0>1"},
    {"SELECT AGE + 1 AS X FROM PEOPLE GROUP BY 1",
     "AEProject\n"
     "    AEAggregate\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AEAdd\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                AELiteral: 1; Unsigned Integer Literal\n"
     "        AEValueList\n"
     "            AEProxyColumn: AEAggregate - column #0\n"
     "    AEValueList\n"
     "        AERename: X\n"
     "            AEProxyColumn: AEAggregate - column #0\n",
     "", 1, "0>0"},
    {"SELECT NAME FROM PEOPLE GROUP BY NAME, 1",
     "AEProject\n"
     "    AEAggregate\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "        AEValueList\n"
     "            AEProxyColumn: STORE.PEOPLE.NAME\n"
     "    AEValueList\n"
     "        AEProxyColumn: STORE.PEOPLE.NAME\n",
     "", 1, ""},
    {"SELECT NAME FROM PEOPLE ORDER BY CITY",
     "AEProject\n"
     "    AETable: STORE.PEOPLE\n"
     "    AEValueList\n"
     "        AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "        AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n",
     "1 asc", 1, ""},
    {"SELECT NAME FROM PEOPLE ORDER BY NAME DESC",
     "AEProject\n"
     "    AETable: STORE.PEOPLE\n"
     "    AEValueList\n"
     "        AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n",
     "0 desc", 1, ""},
    {"SELECT NAME FROM PEOPLE ORDER BY PEOPLE.NAME",
     "AEProject\n"
     "    AETable: STORE.PEOPLE\n"
     "    AEValueList\n"
     "        AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n",
     "0 asc", 1, ""},
    {"SELECT NAME AS N, CITY FROM PEOPLE ORDER BY N, 2 DESC",
     "AEProject\n"
     "    AETable: STORE.PEOPLE\n"
     "    AEValueList\n"
     "        AERename: N\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "        AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n",
     "0 asc 1 desc", 2, ""},
    {"SELECT NAME FROM PEOPLE ORDER BY AGE + 1",
     "AEProject\n"
     "    AETable: STORE.PEOPLE\n"
     "    AEValueList\n"
     "        AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "        AERename: EXPR_1\n"
     "            AEAdd\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                AELiteral: 1; Unsigned Integer Literal\n",
     "1 asc", 1, ""},
    {"SELECT NAME FROM PEOPLE ORDER BY AGE + 1, CITY DESC, AGE + 1",
     "AEProject\n"
     "    AETable: STORE.PEOPLE\n"
     "    AEValueList\n"
     "        AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "        AERename: EXPR_1\n"
     "            AEAdd\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                AELiteral: 1; Unsigned Integer Literal\n"
     "        AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n",
     "1 asc 2 desc 1 asc", 1, ""},
    {"SELECT AGE + 1 FROM PEOPLE ORDER BY AGE + 1",
     "AEProject\n"
     "    AETable: STORE.PEOPLE\n"
     "    AEValueList\n"
     "        AERename: EXPR_1\n"
     "            AEAdd\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                AELiteral: 1; Unsigned Integer Literal\n",
     "0 asc", 1, ""},
    {"SELECT DISTINCT NAME FROM PEOPLE ORDER BY NAME",
     "AEDistinct\n"
     "    AEProject\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n",
     "0 asc", 1, ""},
    {"SELECT DEPT_ID FROM PEOPLE GROUP BY DEPT_ID ORDER BY SUM(AGE)",
     "AEProject\n"
     "    AEAggregate\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\"\n"
     "            AEAggrFunction: SUM ALL\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "        AEValueList\n"
     "            AEProxyColumn: STORE.PEOPLE.DEPT_ID\n"
     "    AEValueList\n"
     "        AEProxyColumn: STORE.PEOPLE.DEPT_ID\n"
     "        AERename: EXPR_1\n"
     "            AEProxyColumn: AEAggregate - column #1\n",
     "1 asc", 1, ""},
    {"SELECT CITY, COUNT(*) FROM PEOPLE GROUP BY CITY ORDER BY 2 DESC",
     "AEProject\n"
     "    AEAggregate\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "            AECountStarAggrFunction\n"
     "        AEValueList\n"
     "            AEProxyColumn: STORE.PEOPLE.CITY\n"
     "    AEValueList\n"
     "        AEProxyColumn: STORE.PEOPLE.CITY\n"
     "        AERename: EXPR_1\n"
     "            AEProxyColumn: AEAggregate - column #1\n",
     "1 desc", 2, ""},
    {"SELECT TOP 2 NAME FROM PEOPLE ORDER BY NAME",
     "AEProject\n"
     "    AETable: STORE.PEOPLE\n"
     "    AEValueList\n"
     "        AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n",
     "0 asc", 1, ""},
    {"SELECT 1 FROM PEOPLE HAVING 1 = 0",
     "AEProject\n"
     "    AESelect\n"
     "        AEAggregate\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AECountStarAggrFunction\n"
     "        AEComparison: EQ\n"
     "            AEValueList\n"
     "                AELiteral: 1; Unsigned Integer Literal\n"
     "            AEValueList\n"
     "                AELiteral: 0; Unsigned Integer Literal\n"
     "    AEValueList\n"
     "        AERename: EXPR_1\n"
     "            AELiteral: 1; Unsigned Integer Literal\n",
     "", 1, ""},
    {"SELECT 2 FROM PEOPLE HAVING 1 = 1",
     "AEProject\n"
     "    AESelect\n"
     "        AEAggregate\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AECountStarAggrFunction\n"
     "        AEComparison: EQ\n"
     "            AEValueList\n"
     "                AELiteral: 1; Unsigned Integer Literal\n"
     "            AEValueList\n"
     "                AELiteral: 1; Unsigned Integer Literal\n"
     "    AEValueList\n"
     "        AERename: EXPR_1\n"
     "            AELiteral: 2; Unsigned Integer Literal\n",
     "", 1, ""},
    {"SELECT COUNT(*) FROM PEOPLE HAVING 1 = 1",
     "AEProject\n"
     "    AESelect\n"
     "        AEAggregate\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AECountStarAggrFunction\n"
     "        AEComparison: EQ\n"
     "            AEValueList\n"
     "                AELiteral: 1; Unsigned Integer Literal\n"
     "            AEValueList\n"
     "                AELiteral: 1; Unsigned Integer Literal\n"
     "    AEValueList\n"
     "        AERename: EXPR_1\n"
     "            AEProxyColumn: AEAggregate - column #0\n",
     "", 1, ""},
    {"SELECT SUM(AGE) FROM PEOPLE HAVING SUM(AGE) > 10",
     "AEProject\n"
     "    AESelect\n"
     "        AEAggregate\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEAggrFunction: SUM ALL\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "        AEComparison: GT\n"
     "            AEValueList\n"
     "                AEProxyColumn: AEAggregate - column #0\n"
     "            AEValueList\n"
     "                AELiteral: 10; Unsigned Integer Literal\n"
     "    AEValueList\n"
     "        AERename: EXPR_1\n"
     "            AEProxyColumn: AEAggregate - column #0\n",
     "", 1, ""},
};

// All four parts are compared, so a right tree with a wrong sort column or item count still fails.
// The trace names the SQL text, and since the checks are EXPECT ones, a failing case doesn't hide
// the cases after it.
TEST(AEQuerySpecBuilderTest, ShapesOfTheQuerySpecification)
{
    for (const QsbTreeCase& c : kQsbShapeCases)
    {
        SCOPED_TRACE(c.m_sql);
        const QsbOutcome outcome = QsbBuild(c.m_sql);
        EXPECT_EQ(c.m_tree, outcome.m_tree);
        EXPECT_EQ(c.m_sort, outcome.m_sort);
        EXPECT_EQ(c.m_selectItems, outcome.m_selectItems);
        EXPECT_EQ(c.m_ordinals, outcome.m_ordinals);
    }
}

// A HAVING condition in a query that neither groups nor aggregates makes the whole input one
// group: the condition filters that group's one row instead of being dropped, so HAVING 1 = 0
// gives no row and HAVING 1 = 1 one row.
TEST(AEQuerySpecBuilderTest, HavingWithoutGroupingFiltersTheWholeInputAsOneGroup)
{
    struct Case
    {
        const char* m_sql;
        // A fragment of the dump that must occur, here the literal on the right of the comparison.
        const char* m_condition;
    };
    // The third query also has a WHERE. Its selection belongs below the aggregation, because rows
    // are filtered before they form the group, so the top three nodes are the same as for the
    // other two.
    const Case cases[] = {
        {"SELECT 1 FROM PEOPLE HAVING 1 = 0", "AELiteral: 0"},
        {"SELECT 1 FROM PEOPLE HAVING 1 = 1", "AELiteral: 1"},
        {"SELECT 'x' AS X FROM PEOPLE WHERE AGE > 30 HAVING 1 = 0", "AELiteral: 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_sql);
        // Only the tree is looked at. Had the build been refused, this would hold the error text,
        // and the position check below would fail and print it.
        const std::string tree = QsbBuild(c.m_sql).m_tree;
        // The selection sits over an aggregation without grouping list, which yields one row.
        EXPECT_EQ(0u, tree.find("AEProject\n    AESelect\n        AEAggregate\n")) << tree;
        // None of these queries names an aggregate, so the COUNT(*) comes from the build itself.
        // It is what the aggregation's list holds when the query asks for no aggregate of its own.
        EXPECT_NE(std::string::npos, tree.find("AECountStarAggrFunction\n")) << tree;
        EXPECT_NE(std::string::npos, tree.find("AEComparison: EQ\n")) << tree;
        EXPECT_NE(std::string::npos, tree.find(c.m_condition)) << tree;
    }
}

// For refused queries a single text is enough, because QsbBuild puts the error in the place of the
// tree.
struct QsbErrorCase
{
    const char* m_sql;
    // The complete text with key, SQLSTATE and parameters. For column errors the parameter is the
    // qualified name as in STORE.PEOPLE.NAME, or the name as written when it was not found.
    const char* m_error;
};

// The positions try the edges of the range: 0, one past the end (3 for two items), 70000, which
// doesn't fit in 16 bits, and 99999999999, which doesn't fit in 32. Each must give the range error
// and not wrap round to a valid position. A lone integer is a position, whereas 'x', 1.5 or 1 + 0
// is a constant and has an error of its own. GROUP BY 1 takes over the select item it points to,
// so a parameter or aggregate there is refused just as if it were written in the GROUP BY.
const QsbErrorCase kQsbErrorCases[] = {
    // A query grouped by its HAVING condition alone has no grouping column to show.
    {"SELECT NAME FROM PEOPLE HAVING 1 = 1", "error NonGroupingColInSelList 42000: STORE.PEOPLE.NAME"},
    {"SELECT 1 FROM PEOPLE HAVING AGE > 1", "error NonGroupingColInSelList 42000: STORE.PEOPLE.AGE"},
    {"SELECT 1 FROM PEOPLE HAVING 1 = 1 ORDER BY AGE",
     "error NonGroupingColInSelList 42000: STORE.PEOPLE.AGE"},
    // ORDER BY.
    {"SELECT DISTINCT NAME FROM PEOPLE ORDER BY CITY", "error OrderByExprNotInSelectDistinct 42000:"},
    {"SELECT DISTINCT NAME FROM PEOPLE ORDER BY AGE + 1", "error OrderByExprNotInSelectDistinct 42000:"},
    {"SELECT NAME FROM PEOPLE ORDER BY 0", "error OrderByPositionNumberOutOfRange 42000:"},
    {"SELECT NAME FROM PEOPLE ORDER BY 70000", "error OrderByPositionNumberOutOfRange 42000:"},
    {"SELECT NAME FROM PEOPLE ORDER BY 99999999999", "error OrderByPositionNumberOutOfRange 42000:"},
    {"SELECT NAME FROM PEOPLE ORDER BY 'x'", "error ConstantOrderByExpression 42000:"},
    {"SELECT NAME FROM PEOPLE ORDER BY 1.5", "error ConstantOrderByExpression 42000:"},
    {"SELECT NAME FROM PEOPLE ORDER BY ?", "error DynParamNotAllowed 42000: ORDER BY"},
    {"SELECT NAME FROM PEOPLE ORDER BY AGE + ?", "error DynParamNotAllowed 42000: ORDER BY"},
    {"SELECT NAME AS X, CITY AS X FROM PEOPLE ORDER BY X", "error NonUniqueColRef 42000: X"},
    {"SELECT NAME FROM PEOPLE ORDER BY NOSUCH", "error ColumnNotFound 42S22: NOSUCH"},
    {"SELECT ID FROM TEXTS ORDER BY LVB", "error LOBInOrderByOrGroupBy 22018:"},
    {"SELECT NAME FROM PEOPLE ORDER BY (SELECT 1)", "error InvalidOrderByExpression 42000:"},
    // GROUP BY.
    {"SELECT NAME, CITY FROM PEOPLE GROUP BY 0", "error GroupByPositionNumberOutOfRange 42000:"},
    {"SELECT NAME, CITY FROM PEOPLE GROUP BY 3", "error GroupByPositionNumberOutOfRange 42000:"},
    {"SELECT NAME, CITY FROM PEOPLE GROUP BY 70000", "error GroupByPositionNumberOutOfRange 42000:"},
    {"SELECT NAME, CITY FROM PEOPLE GROUP BY 99999999999", "error GroupByPositionNumberOutOfRange 42000:"},
    {"SELECT NAME FROM PEOPLE GROUP BY ?", "error DynParamNotAllowed 42000: GROUP BY"},
    {"SELECT NAME FROM PEOPLE GROUP BY AGE + ?", "error DynParamNotAllowed 42000: GROUP BY"},
    {"SELECT ? FROM PEOPLE GROUP BY 1", "error DynParamNotAllowed 42000: GROUP BY"},
    {"SELECT AGE + ? FROM PEOPLE GROUP BY 1", "error DynParamNotAllowed 42000: GROUP BY"},
    {"SELECT NAME FROM PEOPLE GROUP BY 1 + 0", "error ExprInGroupByNotRowBased 42000:"},
    {"SELECT NAME FROM PEOPLE GROUP BY 'x'", "error ExprInGroupByNotRowBased 42000:"},
    {"SELECT * FROM PEOPLE GROUP BY 1", "error GroupByPositionNumberWithStar 42000:"},
    {"SELECT NAME, * FROM PEOPLE GROUP BY 1", "error GroupByPositionNumberWithStar 42000:"},
    {"SELECT COUNT(*) FROM PEOPLE GROUP BY COUNT(*)", "error AggrFnAndSubQueryInGroupBy 42000:"},
    {"SELECT COUNT(*) AS N FROM PEOPLE GROUP BY 1", "error AggrFnAndSubQueryInGroupBy 42000:"},
    {"SELECT NAME FROM PEOPLE GROUP BY CITY", "error NonGroupingColInSelList 42000: STORE.PEOPLE.NAME"},
    {"SELECT NAME, COUNT(*) FROM PEOPLE", "error NonGroupingColInSelList 42000: STORE.PEOPLE.NAME"},
};

// The comparison is exact, so a query that is wrongly accepted fails too, and the message then
// shows the tree that was built.
TEST(AEQuerySpecBuilderTest, RefusedQuerySpecifications)
{
    for (const QsbErrorCase& c : kQsbErrorCases)
    {
        SCOPED_TRACE(c.m_sql);
        EXPECT_EQ(c.m_error, QsbBuild(c.m_sql).m_tree);
    }
}

// In the first operand of a set operation an ORDER BY expression must be one of its select items:
// no hidden sort column can pass through the set operation.
TEST(AEQuerySpecBuilderTest, SetOperandsTakeNoHiddenSortColumns)
{
    // Outside a set operation the same text builds and sorts on a hidden column, with "1 asc" in
    // the shape cases. The last argument alone turns it into an error.
    EXPECT_EQ("error OrderByExprNotInSelectList 42000:",
              QsbBuild("SELECT NAME FROM PEOPLE ORDER BY CITY", {}, true).m_tree);
    // A computed key falls under the same rule as a plain column.
    EXPECT_EQ("error OrderByExprNotInSelectList 42000:",
              QsbBuild("SELECT NAME FROM PEOPLE ORDER BY AGE + 1", {}, true).m_tree);
    // Both keys equal select items, so nothing has to be added. AGE + 1 is item 1 and NAME is item
    // 0, which gives "1 asc 0 desc" in the order of the keys, not of the items.
    const QsbOutcome byName =
        QsbBuild("SELECT NAME, AGE + 1 FROM PEOPLE ORDER BY AGE + 1, NAME DESC", {}, true);
    EXPECT_EQ("1 asc 0 desc", byName.m_sort);
    // TOP stays with the operand: the set operation is sorted, not the operand.
    EXPECT_EQ(0u, QsbBuild("SELECT TOP 1 NAME FROM PEOPLE ORDER BY NAME", {}, true).m_tree.find("AETop\n"));
}

// Duplicate grouping expressions are coalesced when the data engine asks for it (its property 5
// exactly "Y"): the ordinal then adds no grouping column and no ordinal entry.
TEST(AEQuerySpecBuilderTest, DuplicateGroupingExpressionsFollowTheEngine)
{
    struct Case
    {
        // The value given to the engine property, "Y" or "N".
        const char* m_property;
        const char* m_sql;
        // The lines expected in the grouping list, where the first carries no indentation because
        // the test adds it. Empty means that the list is not checked for this case.
        const char* m_groupingList;
        // Expected even when the list is not checked, and then the whole content of the case.
        const char* m_ordinals;
    };
    // With "N" each duplicate stays: GROUP BY CITY, CITY, 1 has three grouping columns, and the
    // ordinal, being the third, gives "2>0". The repeated name adds a column but no ordinal entry.
    // With "Y" the ordinal finds its column already present and leaves no trace. The last case has
    // no duplicates and shows the mapping crossing over: ordinals 2, 1 give "0>1 1>0".
    const Case cases[] = {
        {"Y", "SELECT NAME FROM PEOPLE GROUP BY NAME, 1", "AEProxyColumn: STORE.PEOPLE.NAME\n", ""},
        {"N", "SELECT NAME FROM PEOPLE GROUP BY NAME, 1",
         "AEProxyColumn: STORE.PEOPLE.NAME\n            AEProxyColumn: STORE.PEOPLE.NAME\n", "1>0"},
        {"Y", "SELECT CITY FROM PEOPLE GROUP BY CITY, CITY, 1", "AEProxyColumn: STORE.PEOPLE.CITY\n", ""},
        {"N", "SELECT CITY FROM PEOPLE GROUP BY CITY, CITY, 1",
         "AEProxyColumn: STORE.PEOPLE.CITY\n            AEProxyColumn: STORE.PEOPLE.CITY\n"
         "            AEProxyColumn: STORE.PEOPLE.CITY\n",
         "2>0"},
        {"N", "SELECT CITY, NAME FROM PEOPLE GROUP BY 2, 1", "", "0>1 1>0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_property) + " " + c.m_sql);
        AEBuildOptions options;
        // The settings are part of the options and so must be in place before QsbBuild creates the
        // harness from them.
        options.m_engineSettings["engine.5"] = c.m_property;
        const QsbOutcome outcome = QsbBuild(c.m_sql, options);
        // The expected lines are framed by the header of the grouping list and the header of the
        // projection's list, which follows it directly. Without the closing frame, a list with one
        // column too many would still match, and the "Y" cases would prove nothing.
        const std::string groupingList =
            std::string("        AEValueList\n            ") + c.m_groupingList + "    AEValueList\n";
        // Tests for an empty string by its first character.
        if (0 != *c.m_groupingList)
        {
            EXPECT_NE(std::string::npos, outcome.m_tree.find(groupingList)) << outcome.m_tree;
        }
        EXPECT_EQ(c.m_ordinals, outcome.m_ordinals) << outcome.m_tree;
    }
}

// ORDER BY names match the select items under the connection's identifier case: with
// SQL_IC_SENSITIVE "n" is not the alias "N" (and no column either); with SQL_IC_MIXED it is.
TEST(AEQuerySpecBuilderTest, OrderByNamesFollowTheIdentifierCase)
{
    struct Case
    {
        // One of the ODBC SQL_IC_ values, copied into the options that both the parser's
        // connection and the harness receive.
        uint16_t m_identifierCase;
        const char* m_sql;
        // Either the sort specification or the whole error text, as the case succeeds or is
        // refused.
        const char* m_expected;
    };
    // Quoting doesn't make a name case-sensitive here: under SQL_IC_MIXED the quoted "name" still
    // finds NAME, and under SQL_IC_SENSITIVE it doesn't. An error shows the name as written but
    // without its quotes.
    const Case cases[] = {
        {SQL_IC_MIXED, "SELECT NAME AS N FROM PEOPLE ORDER BY n", "0 asc"},
        {SQL_IC_SENSITIVE, "SELECT NAME AS N FROM PEOPLE ORDER BY n", "error ColumnNotFound 42S22: n"},
        {SQL_IC_SENSITIVE, "SELECT NAME AS N FROM PEOPLE ORDER BY N", "0 asc"},
        {SQL_IC_MIXED, "SELECT NAME FROM PEOPLE ORDER BY \"name\" DESC", "0 desc"},
        {SQL_IC_SENSITIVE, "SELECT NAME FROM PEOPLE ORDER BY \"name\"", "error ColumnNotFound 42S22: name"},
        {SQL_IC_MIXED, "SELECT NAME AS \"a b\" FROM PEOPLE ORDER BY \"a b\"", "0 asc"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_identifierCase) + " " + c.m_sql);
        AEBuildOptions options;
        options.m_identifierCase = c.m_identifierCase;
        const QsbOutcome outcome = QsbBuild(c.m_sql, options);
        // A refused build leaves m_sort empty, which would hide the reason. The error text is
        // compared in its place, recognised by its prefix, which no tree dump starts with.
        EXPECT_EQ(c.m_expected, (0 == outcome.m_tree.find("error ")) ? outcome.m_tree : outcome.m_sort);
    }
}

// An aggregate as an ORDER BY key is matched against the select list like any expression: an
// equal item is sorted on, another aggregate becomes a hidden column of the aggregation.
TEST(AEQuerySpecBuilderTest, AggregatesInOrderByAreSelectItemsOrHiddenColumns)
{
    struct Case
    {
        const char* m_sql;
        const char* m_sort;
        // The items of the final projection, hidden sort columns included.
        int m_projected;
    };
    // In the first query both keys are select items, so the projection keeps its 2 items. In the
    // last, MAX(AGE) and COUNT(*) are both missing from the select list: they are added behind
    // CITY as columns 1 and 2 in the order of the keys, which makes 3 items.
    const Case cases[] = {
        {"SELECT CITY, COUNT(*) FROM PEOPLE WHERE CITY IS NOT NULL GROUP BY CITY ORDER BY COUNT(*) DESC, "
         "CITY",
         "1 desc 0 asc", 2},
        {"SELECT CITY FROM PEOPLE GROUP BY CITY ORDER BY COUNT(*)", "1 asc", 2},
        {"SELECT CITY FROM PEOPLE GROUP BY CITY ORDER BY MAX(AGE) DESC, COUNT(*)", "1 desc 2 asc", 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_sql);
        const QsbOutcome outcome = QsbBuild(c.m_sql);
        EXPECT_EQ(c.m_sort, outcome.m_sort) << outcome.m_tree;
        // The projection is the root, so its value list is the one indented by exactly four
        // spaces, and it comes last in the dump. The leading line break in the pattern keeps the
        // deeper lists of the aggregation from matching.
        const std::string lastList = outcome.m_tree.substr(outcome.m_tree.rfind("\n    AEValueList\n"));
        size_t items = 0;
        // Counts the lines with exactly eight spaces before the node name, which are the direct
        // items of the list. A node inside an item, such as the proxy column under a rename, has
        // twelve spaces and so a space where the pattern wants the "A".
        for (size_t at = lastList.find("\n        A"); std::string::npos != at;
             at = lastList.find("\n        A", at + 1))
        {
            ++items;
        }
        EXPECT_EQ(static_cast<size_t>(c.m_projected), items) << outcome.m_tree;
    }
    // The aggregate in the ORDER BY alone makes this an aggregating query. NAME is not grouped by
    // and so is refused, although the select list has no aggregate in it.
    EXPECT_EQ("error NonGroupingColInSelList 42000: STORE.PEOPLE.NAME",
              QsbBuild("SELECT NAME FROM PEOPLE ORDER BY COUNT(*)").m_tree);
}

// A column of the query used inside a sub-query of its select list: fine in a query that does not
// aggregate or that groups by it, refused in one that aggregates without grouping by it.
TEST(AEQuerySpecBuilderTest, SelectListSubQueriesSeeOnlyGroupedColumnsOfAnAggregatingQuery)
{
    struct Case
    {
        const char* m_sql;
        // The beginning of the outcome: the root node of a prepared statement, or an error text.
        const char* m_expected;
    };
    // The error names the table's own column, STORE.PEOPLE.DEPT_ID, although the query reads it
    // through the alias P. COUNT(P.ID) with no other outer column is accepted, since an
    // aggregate's argument needs no grouping, and grouping by P.DEPT_ID makes the refused WHERE
    // P.DEPT_ID = 1 variant acceptable.
    const Case cases[] = {
        {"SELECT NAME, (SELECT TITLE FROM DEPTS D WHERE D.DEPT_ID = P.DEPT_ID) FROM PEOPLE P", "AEQuery\n"},
        {"SELECT DEPT_ID, (SELECT TITLE FROM DEPTS D WHERE D.DEPT_ID = P.DEPT_ID) FROM PEOPLE P GROUP BY "
         "DEPT_ID",
         "AEQuery\n"},
        {"SELECT COUNT(*), (SELECT TITLE FROM DEPTS D WHERE D.DEPT_ID = P.DEPT_ID) FROM PEOPLE P",
         "error NonGroupingColInSelList 42000: STORE.PEOPLE.DEPT_ID"},
        {"SELECT (SELECT TITLE FROM DEPTS D WHERE D.DEPT_ID = P.DEPT_ID) FROM PEOPLE P HAVING 1 = 1",
         "error NonGroupingColInSelList 42000: STORE.PEOPLE.DEPT_ID"},
        {"SELECT 1 FROM PEOPLE P HAVING EXISTS (SELECT 1 FROM DEPTS D WHERE D.DEPT_ID = P.DEPT_ID)",
         "error NonGroupingColInSelList 42000: STORE.PEOPLE.DEPT_ID"},
        // An aggregate of the outer query's columns inside a sub-query makes the outer query
        // aggregate, after the sub-query read a column of its rows.
        {"SELECT (SELECT COUNT(P.ID) FROM DEPTS D WHERE P.DEPT_ID = 1) FROM PEOPLE P",
         "error NonGroupingColInSelList 42000: STORE.PEOPLE.DEPT_ID"},
        {"SELECT (SELECT MAX(P.AGE) FROM DEPTS D WHERE D.DEPT_ID = P.DEPT_ID) FROM PEOPLE P",
         "error NonGroupingColInSelList 42000: STORE.PEOPLE.DEPT_ID"},
        {"SELECT (SELECT COUNT(P.ID) FROM DEPTS D) FROM PEOPLE P", "AEQuery\n"},
        {"SELECT (SELECT COUNT(P.ID) FROM DEPTS D WHERE P.DEPT_ID = 1) FROM PEOPLE P GROUP BY P.DEPT_ID",
         "AEQuery\n"},
    };
    // These cases go through a full prepare and not through QsbBuild. One harness serves them all,
    // so a statement prepared right after a refused one must still build.
    AEBuildHarness harness(QsbSeedPath());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_sql);
        const std::string outcome = harness.Prepare(c.m_sql);
        // Only the start is compared. For an accepted query the root node is proof enough that it
        // was built, and the rest of the tree is printed if the check fails.
        EXPECT_EQ(0u, outcome.find(c.m_expected)) << outcome;
    }
}

// Query specifications nested through the select list, FROM and HAVING, prepared on a 256 KiB
// stack: each depth builds, or is refused with 42000 (by the parser's depth limit or the
// engine's stack check); none brings the process down.
TEST(AEQuerySpecBuilderTest, DeeplyNestedQuerySpecificationsBuildOrAreRefusedOnASmallStack)
{
    struct Case
    {
        // Used in the trace message together with the depth.
        const char* m_name;
        // Text put before the inner query at each level, with m_close put after it. The two must
        // balance their parentheses and form a complete query again, so that the result can be
        // wrapped once more.
        const char* m_open;
        const char* m_innermost;
        const char* m_close;
    };
    // The derived table needs the name X on the innermost query, because each level above selects
    // X. At depth 2 it reads SELECT X FROM (SELECT X FROM (SELECT 1 AS X) AS D) AS D.
    const Case cases[] = {
        {"select list", "SELECT (", "SELECT 1", ") AS X"},
        {"derived table", "SELECT X FROM (", "SELECT 1 AS X", ") AS D"},
        {"having", "SELECT 1 FROM DEPTS HAVING EXISTS (", "SELECT 1", ")"},
        {"aggregating select list", "SELECT MAX(DEPT_ID) + (", "SELECT 1", ") FROM DEPTS"},
    };
    AEBuildHarness harness(QsbSeedPath());
    for (const Case& c : cases)
    {
        // The depths run from nesting that has to work to far more than is required to build. The
        // harness is shared, so after a refusal at one depth the next statement must still be
        // handled properly.
        for (int depth : {1, 8, 24, 60, 150, 400})
        {
            SCOPED_TRACE(std::string(c.m_name) + " " + std::to_string(depth));
            // The text grows from the inside out, each pass wrapping the whole of what is there.
            // The number of passes is the number of query levels around the innermost one.
            std::string sql = c.m_innermost;
            for (int i = 0; i < depth; ++i)
            {
                sql = c.m_open + sql + c.m_close;
            }
            std::string outcome;
            // The outcome is captured by reference and read once the run has returned. The
            // returned text describes a failure of the run itself and is checked apart from the
            // outcome, because a refused statement is an acceptable result while a failed run is
            // not.
            const std::string failure =
                AEAlgebraTest::RunAlgebraOnSmallStack([&] { outcome = harness.Prepare(sql); });
            EXPECT_EQ("", failure);
            // Up to 8 levels a refusal would be an error too, which keeps the test from passing on
            // an engine that simply refuses all nesting.
            if (depth <= 8)
            {
                // Messages are cut to 200 characters, since the dump of a deeply nested query can
                // be very long.
                EXPECT_EQ(0u, outcome.find("AEQuery\n")) << outcome.substr(0, 200);
            }
            else if (0 == outcome.find("error "))
            {
                // The space and the colon tie the number to the SQLSTATE field. The key is left
                // open, because either of the two limits may be the one that stops the statement.
                EXPECT_NE(std::string::npos, outcome.find(" 42000:")) << outcome.substr(0, 200);
            }
            else
            {
                EXPECT_EQ(0u, outcome.find("AEQuery\n")) << outcome.substr(0, 200);
            }
        }
    }
}

TEST(AEQuerySpecBuilderTest, ANullScopeIsRefused)
{
    // The exception has to come from the constructor, as Build is never called here.
    EXPECT_THROW(SQLEngine::AEQuerySpecBuilder builder(nullptr), SQLEngine::SEInvalidArgumentException);
}

} // namespace
} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav
