// The read-only searches on trees prepared from SQL.
#include "AEManipulator/AEManipulatorTestSupport.h"

#include "SQLEngine/AEManipulator/AETreeSearcher.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"

using namespace Varav::SQLEngine;

namespace Varav
{
namespace Tests
{
namespace AEManipulatorTest
{
namespace
{

TEST(AETreeSearcherTest, TypeSearchesMatchTheStartNode)
{
    AEPreparedTree tree("SELECT ID FROM PEOPLE WHERE AGE > 5");
    AENode* select = tree.Find(AE_NT_SELECT);
    EXPECT_EQ(select, AETreeSearcher::FindSubTreeOfType(select, AE_NT_SELECT));
    EXPECT_TRUE(AETreeSearcher::FindNodeTypeInTree(AE_NT_SELECT, select));
    EXPECT_EQ(tree.Find(AE_NT_COMPARISON), AETreeSearcher::FindSubTreeOfType(tree.Root(), AE_NT_COMPARISON));
    EXPECT_EQ(nullptr, AETreeSearcher::FindSubTreeOfType(select, AE_NT_PROJECT));
    EXPECT_FALSE(AETreeSearcher::FindNodeTypeInTree(AE_NT_JOIN, tree.Root()));
}

// A column of the relation inside a sub-query (an outer reference) counts; a column of another
// relation with the same name does not.
TEST(AETreeSearcherTest, RelationReferencesAreFoundByIdentity)
{
    AEPreparedTree tree("SELECT P.ID FROM PEOPLE P, PEOPLE Q WHERE EXISTS (SELECT * FROM DEPTS D WHERE "
                        "D.DEPT_ID = P.DEPT_ID)");
    AERelationalExpr* p = tree.Find(AE_NT_TABLE, 0)->GetAsRelationalExpr();
    AERelationalExpr* q = tree.Find(AE_NT_TABLE, 1)->GetAsRelationalExpr();
    AENode* exists = tree.Find(AE_NT_EXISTS_PREDICATE);
    EXPECT_TRUE(AETreeSearcher::IsRelationReferencedInSubTree(p, exists));
    EXPECT_FALSE(AETreeSearcher::IsRelationReferencedInSubTree(q, exists));
    EXPECT_FALSE(AETreeSearcher::IsRelationReferencedInSubTree(q, tree.Root()));
    // A proxy column stands for its aggregate.
    AEPreparedTree grouped("SELECT CITY FROM PEOPLE GROUP BY CITY HAVING COUNT(*) > 1");
    AERelationalExpr* aggregate = grouped.Find(AE_NT_AGGREGATE)->GetAsRelationalExpr();
    EXPECT_TRUE(AETreeSearcher::IsRelationReferencedInSubTree(aggregate, grouped.Find(AE_NT_COMPARISON)));
}

TEST(AETreeSearcherTest, FindSubtreeComparesByEquivalenceInWalkOrder)
{
    AEPreparedTree tree("SELECT ID FROM PEOPLE WHERE AGE > 5 AND (ID = 1 OR AGE > 5)");
    AENode* or_ = tree.Find(AE_NT_OR);
    AENode* inner = tree.Condition("AGE 5", 1);
    ASSERT_EQ(or_, inner->GetParent());
    AENode* outer = tree.Condition("AGE 5", 0);
    // The pattern inside the OR finds the first equivalent comparison in walk order.
    EXPECT_EQ(tree.Condition("AGE 5", 0), AETreeSearcher::FindSubtree(tree.Root(), inner));
    EXPECT_EQ(inner, AETreeSearcher::FindSubtree(or_, outer));
    EXPECT_EQ(nullptr, AETreeSearcher::FindSubtree(or_, tree.Find(AE_NT_TABLE)));
}

TEST(AETreeSearcherTest, AllRelationsOfASubtree)
{
    AEPreparedTree tree("SELECT P.ID FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE P.ID IN "
                        "(SELECT ID FROM PEOPLE)");
    AERelationalExpr* join = tree.Find(AE_NT_JOIN)->GetAsRelationalExpr();
    const std::set<AERelationalExpr*> relations = AETreeSearcher::GetAllRelationsInSubtree(join);
    EXPECT_EQ((std::set<AERelationalExpr*>{join, tree.Find(AE_NT_TABLE, 0)->GetAsRelationalExpr(),
                                           tree.Find(AE_NT_TABLE, 1)->GetAsRelationalExpr()}),
              relations);
    // From the project: the project, select, join, both tables, the sub-query, its project and table.
    EXPECT_EQ(
        8u, AETreeSearcher::GetAllRelationsInSubtree(tree.Find(AE_NT_PROJECT)->GetAsRelationalExpr()).size());
}

} // namespace
} // namespace AEManipulatorTest
} // namespace Tests
} // namespace Varav
