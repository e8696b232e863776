// The optimizer's helpers on prepared trees: scopes, re-pointing columns and proxies, table
// operands.
#include "AEManipulator/AEManipulatorTestSupport.h"

#include "SQLEngine/AEOptimizer/AEOptimizerUtils.h"
#include "SQLEngine/AETree/Relational/AEBinaryRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AENamedRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"

using namespace Varav::SQLEngine;
using namespace Varav::Support;

namespace Varav
{
namespace Tests
{
namespace
{

using AEManipulatorTest::AEPreparedTree;

// The static cast checks nothing, so a caller must pass a node already known to be a named
// relation; the tests here pass only sub-query and table nodes.
AENamedRelationalExpr* UtilsTestNamed(AENode* in_node)
{
    return static_cast<AENamedRelationalExpr*>(in_node->GetAsRelationalExpr());
}

TEST(AEOptimizerUtilsTest, FindQueryRootStopsAtTheNearestSubQuery)
{
    AEPreparedTree tree("SELECT ID FROM PEOPLE WHERE ID IN (SELECT DEPT_ID FROM DEPTS WHERE BUDGET > 1)");
    EXPECT_EQ(tree.Root(), AEFindQueryRoot(tree.Root()));
    // Table 0 is PEOPLE in the outer FROM, so the climb ends at the statement's root; table 1 is
    // DEPTS, whose climb ends at the sub-query. A root given as the starting node is its own
    // answer.
    EXPECT_EQ(tree.Root(), AEFindQueryRoot(tree.Find(AE_NT_TABLE, 0)));
    AENode* subQuery = tree.Find(AE_NT_SUB_QUERY);
    EXPECT_EQ(subQuery, AEFindQueryRoot(subQuery));
    EXPECT_EQ(subQuery, AEFindQueryRoot(tree.Find(AE_NT_TABLE, 1)));
}

// Columns outside the replaced relation's subtree follow; those inside it stay.
TEST(AEOptimizerUtilsTest, UpdateColumnsRepointsTheScopesColumns)
{
    AEPreparedTree tree("SELECT X.ID FROM (SELECT ID FROM PEOPLE WHERE ID > 2) X, DEPTS Q WHERE X.ID = 1");
    // Table 0 is PEOPLE inside the sub-query, so index 1 is needed to reach DEPTS Q. Columns are
    // matched by position, not by name: X.ID, the only column of X, becomes Q.DEPT_ID.
    AEUpdateColumns(UtilsTestNamed(tree.Find(AE_NT_SUB_QUERY)), UtilsTestNamed(tree.Find(AE_NT_TABLE, 1)));
    EXPECT_EQ("AEQuery\n"
              "  AEProject\n"
              "    AESelect\n"
              "      AECrossJoin\n"
              "        AESubQuery\n"
              "          AEProject\n"
              "            AESelect\n"
              "              AETable: STORE.PEOPLE\n"
              "              AEComparison: GT [STORE.PEOPLE.ID 2]\n"
              "        AETable: Q\n"
              "      AEComparison: EQ [Q.DEPT_ID 1]\n",
              tree.Shape());
    // The shape text above leaves out the select list, so the projected column is read from the
    // outer projection's second child.
    AENode* projected = tree.Find(AE_NT_PROJECT)->GetChild(1)->GetChild(0);
    EXPECT_EQ("Q.DEPT_ID", AEManipulatorTest::AEShapeValueText(projected));
}

TEST(AEOptimizerUtilsTest, UpdateProxyColumnsReplacesTheAggregatesProxiesOutsideIt)
{
    AEPreparedTree tree("SELECT CITY, COUNT(*) FROM PEOPLE GROUP BY CITY HAVING COUNT(*) > 1");
    AENode* aggregate = tree.Find(AE_NT_AGGREGATE);
    // Proxies within the aggregate's own subtree must survive, so they are counted first as the
    // expected remainder.
    size_t inside = 0;
    for (AETreeWalker walker(aggregate); walker.HasMore();)
    {
        inside += (AE_NT_PROXY_COLUMN == walker.GetNext()->GetNodeType()) ? 1 : 0;
    }
    // Without a proxy outside the aggregate, the equality check after the update would pass even
    // if nothing had been replaced.
    ASSERT_LT(inside, tree.Count(AE_NT_PROXY_COLUMN));
    AEUpdateProxyColumns(aggregate->GetAsRelationalExpr(), UtilsTestNamed(tree.Find(AE_NT_TABLE)));
    EXPECT_EQ(inside, tree.Count(AE_NT_PROXY_COLUMN));
    // COUNT(*) is the aggregate's second output, so the HAVING comparison now reads NAME from the
    // table.
    EXPECT_EQ("AEComparison: GT [STORE.PEOPLE.NAME 1]\n",
              AEManipulatorTest::AEShape(tree.Find(AE_NT_COMPARISON)));
}

// Only the proxies of the derived table's own scope are re-pointed.
TEST(AEOptimizerUtilsTest, UpdateProxyColumnsStaysInTheAggregatesScope)
{
    AEPreparedTree tree("SELECT X.C FROM (SELECT CITY AS C, COUNT(*) AS N FROM PEOPLE GROUP BY CITY) X "
                        "WHERE X.N > 1 GROUP BY X.C");
    ASSERT_EQ(2u, tree.Count(AE_NT_AGGREGATE));
    const size_t before = tree.Count(AE_NT_PROXY_COLUMN);
    AENode* inner = tree.Find(AE_NT_AGGREGATE, 1);
    // The inner aggregate sits directly under its projection, so the proxies for CITY and COUNT(*)
    // in that select list are the two expected to go.
    ASSERT_EQ(AE_NT_PROJECT, inner->GetParent()->GetNodeType());
    AEUpdateProxyColumns(inner->GetAsRelationalExpr(), UtilsTestNamed(tree.Find(AE_NT_TABLE)));
    // The inner projection's two proxies went; the outer query's stay.
    EXPECT_EQ(before - 2, tree.Count(AE_NT_PROXY_COLUMN));
}

TEST(AEOptimizerUtilsTest, TableOperands)
{
    AEPreparedTree tree("SELECT P.ID FROM PEOPLE P JOIN (SELECT * FROM DEPTS) D ON P.DEPT_ID = D.DEPT_ID");
    AEBinaryRelationalExpr* join = tree.Find(AE_NT_JOIN)->GetAsRelationalExpr()->GetAsBinaryRelationalExpr();
    EXPECT_EQ(tree.Find(AE_NT_TABLE), AEGetLeftOperandAsTable(join));
    EXPECT_FALSE(AEGetLeftTableOperand(join).IsNull());
    EXPECT_EQ(AEGetLeftOperandAsTable(join)->GetTable().Get(), AEGetLeftTableOperand(join).Get());
    EXPECT_THROW(AEGetRightOperandAsTable(join), SEInvalidArgumentException);
    // The right operand is a derived table, so taking it as a table throws, and the failed take
    // must leave it attached to the join.
    EXPECT_THROW(AETakeRightTableOperand(join), SEInvalidArgumentException);
    EXPECT_NE(nullptr, join->GetRightOperand());
    // The raw pointer is kept before ownership moves, to show that the very same node is handed
    // over and the join's left slot emptied.
    AETable* left = AEGetLeftOperandAsTable(join);
    AutoPtr<AETable> taken = AETakeLeftTableOperand(join);
    EXPECT_EQ(left, taken.Get());
    EXPECT_EQ(nullptr, join->GetLeftOperand());
    // Ownership passes to a pointer of the base type that the setter accepts; the join must have
    // both operands again before the tree is validated.
    AutoPtr<AERelationalExpr> back(taken.Detach());
    join->SetLeftOperand(back);
    EXPECT_EQ("", tree.Problems());
}

} // namespace
} // namespace Tests
} // namespace Varav
