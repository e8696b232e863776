// Taking conjuncts, conditions and unary nodes out of trees prepared from SQL.
#include "AEManipulator/AEManipulatorTestSupport.h"

#include "SQLEngine/AEManipulator/AENodeExtractor.h"
#include "SQLEngine/AETree/Boolean/AEAnd.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Relational/AEDummyTable.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"

using namespace Varav::SQLEngine;
using namespace Varav::Support;

namespace Varav
{
namespace Tests
{
namespace AEManipulatorTest
{
namespace
{

// The n-th comparison of the tree, as a boolean expression.
AEBooleanExpr* Comparison(AEPreparedTree& io_tree, size_t in_index)
{
    // The index counts from 0 in walk order, which need not be the order in the SQL. It must
    // exist: Find returns null after recording a failure, and the result is dereferenced at once.
    return io_tree.Find(AE_NT_COMPARISON, in_index)->GetAsBooleanExpr();
}

// The comparison's text in a shape ("AEComparison: GT [PEOPLE.AGE 5]").
std::string Text(AEBooleanExpr* in_expr)
{
    // AEShape starts at the node it is given, so indentation begins at zero and an expression
    // already taken out of its tree can be shown too.
    return AEShape(in_expr);
}

TEST(AENodeExtractorTest, ConjunctOfAnAndLeavesTheOtherAsCondition)
{
    AEPreparedTree tree("SELECT ID FROM PEOPLE WHERE AGE > 5 AND CITY = 'Oslo'");
    // Walk order follows the SQL here: 0 is AGE > 5, 1 is CITY = 'Oslo', the right operand of the
    // AND.
    AEBooleanExpr* second = Comparison(tree, 1);
    // The first argument is the node that holds the filter, the second the operand to take out of
    // it.
    AutoPtr<AEBooleanExpr> taken =
        AENodeExtractor::ExtractFilterFromBooleanExpr(second->GetParent()->GetAsBooleanExpr(), second);
    // The caller gets the very node that was in the tree, not a copy, with its parent link
    // cleared.
    EXPECT_EQ(second, taken.Get());
    EXPECT_EQ(nullptr, taken->GetParent());
    // An AND with one operand left has no use, so it goes away and AGE > 5 becomes the select's
    // condition directly.
    EXPECT_EQ("AEQuery\n"
              "  AEProject\n"
              "    AESelect\n"
              "      AETable: STORE.PEOPLE\n"
              "      AEComparison: GT [STORE.PEOPLE.AGE 5]\n",
              tree.Shape());
    EXPECT_EQ("", tree.Problems());
}

TEST(AENodeExtractorTest, ConjunctOfANestedAndCollapsesTheInnerAnd)
{
    AEPreparedTree tree("SELECT ID FROM PEOPLE WHERE AGE > 5 AND CITY = 'Oslo' AND ID < 9");
    // Pins the order the index below depends on: the last conjunct is the left operand of the
    // outer AND, so comparison 0 is ID < 9, 1 is AGE > 5 and 2 is CITY = 'Oslo'.
    ASSERT_EQ("AEAnd\n"
              "  AEComparison: LT [STORE.PEOPLE.ID 9]\n"
              "  AEAnd\n"
              "    AEComparison: GT [STORE.PEOPLE.AGE 5]\n"
              "    AEComparison: EQ [STORE.PEOPLE.CITY Oslo]\n",
              Text(tree.Find(AE_NT_AND)->GetAsBooleanExpr()));
    AEBooleanExpr* first = Comparison(tree, 1);
    AutoPtr<AEBooleanExpr> taken =
        AENodeExtractor::ExtractFilterFromBooleanExpr(first->GetParent()->GetAsBooleanExpr(), first);
    EXPECT_EQ("AEComparison: GT [STORE.PEOPLE.AGE 5]\n", Text(taken.Get()));
    // Find returns the outer AND, the first in the walk; CITY = 'Oslo' has moved up into the place
    // of the inner one.
    EXPECT_EQ("AEAnd\n"
              "  AEComparison: LT [STORE.PEOPLE.ID 9]\n"
              "  AEComparison: EQ [STORE.PEOPLE.CITY Oslo]\n",
              Text(tree.Find(AE_NT_AND)->GetAsBooleanExpr()));
    EXPECT_EQ(1u, tree.Count(AE_NT_AND));
    EXPECT_EQ("", tree.Problems());
}

TEST(AENodeExtractorTest, ConjunctOfADeleteConditionLeavesTheOther)
{
    AEPreparedTree tree("DELETE FROM PEOPLE WHERE ID = 1 AND AGE > 3");
    // The AND hangs directly under the delete statement, with no select between them, so the
    // remaining conjunct has to go into the statement itself.
    AEBooleanExpr* first = Comparison(tree, 0);
    AutoPtr<AEBooleanExpr> taken =
        AENodeExtractor::ExtractFilterFromBooleanExpr(first->GetParent()->GetAsBooleanExpr(), first);
    EXPECT_EQ("AESearchedDelete\n"
              "  AETable: STORE.PEOPLE\n"
              "  AEComparison: GT [STORE.PEOPLE.AGE 3]\n",
              tree.Shape());
    EXPECT_EQ("", tree.Problems());
}

TEST(AENodeExtractorTest, OperandOfAnOrOrANotIsNotTaken)
{
    struct Case
    {
        const char* m_sql;
        AENodeType m_parent;
    };
    // An operand of these is no filter of its own: a person aged 3 in Oslo passes the OR but fails
    // AGE > 5, and under the NOT the comparison means the opposite.
    const Case kCases[] = {
        {"SELECT ID FROM PEOPLE WHERE AGE > 5 OR CITY = 'Oslo'", AE_NT_OR},
        {"SELECT ID FROM PEOPLE WHERE NOT (AGE > 5)", AE_NT_NOT},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        AEPreparedTree tree(c.m_sql);
        const std::string before = tree.Shape();
        AEBooleanExpr* first = Comparison(tree, 0);
        ASSERT_EQ(c.m_parent, first->GetParent()->GetNodeType());
        // The refusal is an empty result here, not the exception that a comparison passed as the
        // holder gets in OtherKindsAreRefused.
        EXPECT_TRUE(
            AENodeExtractor::ExtractFilterFromBooleanExpr(first->GetParent()->GetAsBooleanExpr(), first)
                .IsNull());
        EXPECT_EQ(before, tree.Shape());
    }
}

TEST(AENodeExtractorTest, JoinConditionLeavesAnOptimizedTrue)
{
    AEPreparedTree tree("SELECT P.ID FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID AND D.BUDGET > 5");
    AEJoin* join = tree.Find(AE_NT_JOIN)->GetAsRelationalExpr()->GetAsJoin();
    // The whole ON leaves as one AND, and an AEBooleanTrue fills the join's condition in its
    // place; the "*" in the shape shows that it is marked as optimized.
    AutoPtr<AEBooleanExpr> taken = AENodeExtractor::ExtractFilterFromRelationalExpr(join);
    EXPECT_EQ(AE_NT_AND, taken->GetNodeType());
    EXPECT_EQ(nullptr, taken->GetParent());
    EXPECT_EQ("AEQuery\n"
              "  AEProject\n"
              "    AEJoin: AE_INNER_JOIN\n"
              "      AETable: P\n"
              "      AETable: D\n"
              "      AEBooleanTrue *\n",
              tree.Shape());
    EXPECT_EQ("", tree.Problems());
}

// Taking a select's whole condition splices the select out, whatever holds it.
TEST(AENodeExtractorTest, SelectConditionSplicesTheSelectOut)
{
    struct Case
    {
        const char* m_sql;
        // Position of the select in walk order, from 0: with a HAVING, 0 is the upper select and 1
        // the one of the WHERE.
        size_t m_select;
        const char* m_shape;
    };
    const Case kCases[] = {
        {"SELECT ID FROM PEOPLE WHERE AGE > 5", 0, "AEQuery\n  AEProject\n    AETable: STORE.PEOPLE\n"},
        {"SELECT ID FROM PEOPLE WHERE AGE > 5 ORDER BY ID", 0,
         "AEQuery\n  AESort\n    AEProject\n      AETable: STORE.PEOPLE\n"},
        // HAVING over WHERE: the lower select goes, the upper stays.
        {"SELECT CITY FROM PEOPLE WHERE AGE > 5 GROUP BY CITY HAVING COUNT(*) > 1", 1,
         "AEQuery\n  AEProject\n    AESelect\n      AEAggregate\n        AETable: STORE.PEOPLE\n"
         "      AEComparison: GT [1]\n"},
        {"SELECT X.ID FROM (SELECT ID FROM PEOPLE WHERE AGE > 5) X", 0,
         "AEQuery\n  AEProject\n    AESubQuery\n      AEProject\n        AETable: STORE.PEOPLE\n"},
        {"SELECT ID FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS WHERE DEPT_ID > 5", 0,
         "AEQuery\n  AEUnion\n    AEProject\n      AETable: STORE.PEOPLE\n    AEProject\n"
         "      AETable: STORE.DEPTS\n"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        AEPreparedTree tree(c.m_sql);
        AERelationalExpr* select = tree.Find(AE_NT_SELECT, c.m_select)->GetAsRelationalExpr();
        // The select pointer must not be used after this call, since the node leaves the tree
        // together with its condition and its operand moves up to the former parent.
        AutoPtr<AEBooleanExpr> taken = AENodeExtractor::ExtractFilterFromRelationalExpr(select);
        EXPECT_FALSE(taken.IsNull());
        EXPECT_EQ(nullptr, taken->GetParent());
        EXPECT_EQ(c.m_shape, tree.Shape());
        EXPECT_EQ("", tree.Problems());
    }
}

// A select that cannot be spliced keeps its condition.
TEST(AENodeExtractorTest, SelectWithoutParentKeepsItsCondition)
{
    AutoPtr<AERelationalExpr> table(new AEDummyTable());
    AutoPtr<AEBooleanExpr> condition(new AEBooleanTrue());
    // Read before the moves below, because the select owns the condition from then on and the last
    // check needs the node's address.
    AEBooleanExpr* conditionNode = condition.Get();
    // Without a parent there is no node that could take over the table, so the select cannot be
    // spliced out.
    AESelect select(std::move(table), std::move(condition));
    EXPECT_THROW(AENodeExtractor::ExtractFilterFromRelationalExpr(&select), SEInvalidOperationException);
    EXPECT_EQ(conditionNode, select.GetSelectCond());
}

TEST(AENodeExtractorTest, OtherKindsAreRefused)
{
    AEPreparedTree tree("SELECT ID FROM PEOPLE WHERE AGE > 5");
    const std::string before = tree.Shape();
    // A project holds no condition, so there is nothing to take from it.
    EXPECT_THROW(
        AENodeExtractor::ExtractFilterFromRelationalExpr(tree.Find(AE_NT_PROJECT)->GetAsRelationalExpr()),
        SEInvalidArgumentException);
    // The comparison is passed as its own holder; it is no AND, OR or NOT and so has no boolean
    // operand to give up.
    AEBooleanExpr* comparison = Comparison(tree, 0);
    EXPECT_THROW(AENodeExtractor::ExtractFilterFromBooleanExpr(comparison, comparison),
                 SEInvalidArgumentException);
    EXPECT_EQ(before, tree.Shape());
}

} // namespace
} // namespace AEManipulatorTest
} // namespace Tests
} // namespace Varav
