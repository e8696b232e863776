// The structural rewrites on trees prepared from SQL: join and cross-join conversion, removal of
// selects, operand, sub-query and value replacement.
#include "AEManipulator/AEManipulatorTestSupport.h"

#include "SQLEngine/AEManipulator/AENodeExtractor.h"
#include "SQLEngine/AEManipulator/AETreeManipulator.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Boolean/AELikePredicate.h"
#include "SQLEngine/AETree/Relational/AEDummyTable.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Statement/AESetClause.h"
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

// Empties the condition of every join of the tree (leaving marked TRUE conditions).
void RewriteTestEmptyJoins(AEPreparedTree& io_tree)
{
    // Taking a condition out leaves the join itself in the tree, so Count stays the same from one
    // turn to the next and index i reaches each join once.
    for (size_t i = 0; i < io_tree.Count(AE_NT_JOIN); ++i)
    {
        // The extracted condition belongs to this local and is destroyed at the end of each turn.
        // The tests that use this helper look only at what stays in the tree.
        AutoPtr<AEBooleanExpr> taken = AENodeExtractor::ExtractFilterFromRelationalExpr(
            io_tree.Find(AE_NT_JOIN, i)->GetAsRelationalExpr());
    }
}

// The conversion is asked for only after the ON condition has been taken out. With P.DEPT_ID =
// D.DEPT_ID still in place the same call is expected to throw, as
// JoinsThatAreNotEmptyInnerJoinsStay shows.
TEST(AETreeManipulatorRewriteTest, JoinWithTrueConditionBecomesCrossJoin)
{
    AEPreparedTree tree("SELECT P.ID FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID");
    RewriteTestEmptyJoins(tree);
    AERelationalExpr* cross =
        AETreeManipulator::ConvertJoinToCrossJoin(tree.Find(AE_NT_JOIN)->GetAsRelationalExpr());
    // The returned pointer has to be the node that now sits in the tree, not a detached result
    // that the caller would still have to place.
    EXPECT_EQ(cross, tree.Find(AE_NT_CROSS_JOIN));
    EXPECT_EQ("AEQuery\n"
              "  AEProject\n"
              "    AECrossJoin\n"
              "      AETable: P\n"
              "      AETable: D\n",
              tree.Shape());
    EXPECT_EQ("", tree.Problems());
}

// Of two emptied joins under one cross join, the one asked for is converted: the holder's slot is
// found by the node, not by the state of its left operand.
TEST(AETreeManipulatorRewriteTest, TheJoinAskedForIsConvertedWhenBothOperandsQualify)
{
    // The comma puts a cross join on top with one inner join on each side: index 0 is the join of
    // A and B, index 1 the join of C and D.
    AEPreparedTree tree("SELECT A.ID FROM PEOPLE A JOIN DEPTS B ON A.DEPT_ID = B.DEPT_ID, "
                        "PEOPLE C JOIN DEPTS D ON C.DEPT_ID = D.DEPT_ID");
    RewriteTestEmptyJoins(tree);
    // Index 1 is the telling choice. The join of A and B is emptied too and comes first, so a
    // search for the first convertible operand would change the wrong side.
    AETreeManipulator::ConvertJoinToCrossJoin(tree.Find(AE_NT_JOIN, 1)->GetAsRelationalExpr());
    EXPECT_EQ("AEQuery\n"
              "  AEProject\n"
              "    AECrossJoin\n"
              "      AEJoin: AE_INNER_JOIN\n"
              "        AETable: A\n"
              "        AETable: B\n"
              "        AEBooleanTrue *\n"
              "      AECrossJoin\n"
              "        AETable: C\n"
              "        AETable: D\n",
              tree.Shape());
    EXPECT_EQ("", tree.Problems());
    AETreeManipulator::ConvertJoinToCrossJoin(tree.Find(AE_NT_JOIN, 0)->GetAsRelationalExpr());
    // One cross join came from the comma and two from the conversions, which makes three.
    EXPECT_EQ(3u, tree.Count(AE_NT_CROSS_JOIN));
    EXPECT_EQ("", tree.Problems());
}

// An inner join that is an operand of an outer join stays marked as one when it becomes a cross
// join and back: the materializer reads the mark to know which tables the outer join may pad.
TEST(AETreeManipulatorRewriteTest, ConvertedJoinsKeepTheOuterJoinOperandMark)
{
    AEPreparedTree tree("SELECT D.DEPT_ID FROM (PEOPLE P JOIN DEPTS X ON P.DEPT_ID = X.DEPT_ID) "
                        "FULL JOIN DEPTS D ON X.DEPT_ID = D.DEPT_ID");
    AEJoin* inner = nullptr;
    // Both the FULL join and the join inside it have the node type AE_NT_JOIN, so the inner one is
    // picked by its join type and not by a position in the walk.
    for (size_t i = 0; i < tree.Count(AE_NT_JOIN); ++i)
    {
        AEJoin* join = tree.Find(AE_NT_JOIN, i)->GetAsRelationalExpr()->GetAsJoin();
        if (AE_INNER_JOIN == join->GetJoinType())
        {
            inner = join;
        }
    }
    ASSERT_NE(nullptr, inner);
    // The mark is checked before the conversion as well. Without this the later check could not
    // tell a mark that was kept from one that the conversion set.
    ASSERT_TRUE(inner->IsOuterJoinExpr());
    // Only the inner join is emptied here; the FULL join keeps its condition.
    // RewriteTestEmptyJoins would empty both.
    AutoPtr<AEBooleanExpr> taken = AENodeExtractor::ExtractFilterFromRelationalExpr(inner);
    AERelationalExpr* cross = AETreeManipulator::ConvertJoinToCrossJoin(inner);
    EXPECT_TRUE(cross->IsOuterJoinExpr());
    EXPECT_EQ("", tree.Problems());
}

TEST(AETreeManipulatorRewriteTest, JoinsThatAreNotEmptyInnerJoinsStay)
{
    const char* const kSql[] = {
        "SELECT P.ID FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID",
        // An outer join with a TRUE condition still NULL-extends its other side.
        "SELECT P.ID FROM PEOPLE P LEFT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID",
    };
    // The bound is written out and has to grow with kSql. A row added without raising it would
    // never be tried.
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(kSql[i]);
        AEPreparedTree tree(kSql[i]);
        // Each row leaves one ground for refusal. Row 0 is an inner join that keeps its condition;
        // row 1 has its condition emptied, so only its being a LEFT join can stop the conversion.
        if (1 == i)
        {
            RewriteTestEmptyJoins(tree);
        }
        // The outline is copied before the call so that a refusal can be shown to leave the tree
        // as it was, with nothing half converted.
        const std::string before = tree.Shape();
        EXPECT_THROW(AETreeManipulator::ConvertJoinToCrossJoin(tree.Find(AE_NT_JOIN)->GetAsRelationalExpr()),
                     SEInvalidOperationException);
        EXPECT_EQ(before, tree.Shape());
    }
}

TEST(AETreeManipulatorRewriteTest, SelectOverCrossJoinBecomesInnerJoin)
{
    AEPreparedTree tree("SELECT P.ID FROM PEOPLE P, DEPTS D WHERE P.DEPT_ID = D.DEPT_ID");
    // The select's condition becomes the join's condition and the select disappears: project,
    // select, cross join turns into project, join. The caller passes both nodes, and the select
    // has to be the direct parent of the cross join.
    AEJoin* join = AETreeManipulator::ConvertCrossJoinToJoin(
        tree.Find(AE_NT_CROSS_JOIN)->GetAsRelationalExpr(), tree.Find(AE_NT_SELECT)->GetAsRelationalExpr());
    EXPECT_EQ(join, tree.Find(AE_NT_JOIN));
    EXPECT_EQ("AEQuery\n"
              "  AEProject\n"
              "    AEJoin: AE_INNER_JOIN\n"
              "      AETable: P\n"
              "      AETable: D\n"
              "      AEComparison: EQ [P.DEPT_ID D.DEPT_ID]\n",
              tree.Shape());
    EXPECT_EQ("", tree.Problems());
    // A select that is not directly above the cross join is refused.
    AEPreparedTree other("SELECT P.ID FROM PEOPLE P, DEPTS D WHERE P.DEPT_ID = D.DEPT_ID");
    // A second tree is needed because the first no longer has a cross join. The project is two
    // levels above the cross join, with the select between them, so it is refused as the holder.
    EXPECT_THROW(
        AETreeManipulator::ConvertCrossJoinToJoin(other.Find(AE_NT_CROSS_JOIN)->GetAsRelationalExpr(),
                                                  other.Find(AE_NT_PROJECT)->GetAsRelationalExpr()),
        SEInvalidOperationException);
}

TEST(AETreeManipulatorRewriteTest, RemoveSelectNodeLetsItsOperandTakeItsPlace)
{
    AEPreparedTree tree("SELECT CITY FROM PEOPLE WHERE AGE > 5 GROUP BY CITY HAVING COUNT(*) > 1");
    // Index 0 is the HAVING select above the aggregate and index 1 the WHERE select below it. The
    // condition AGE > 5 goes away with its select, so the comparison left in the outline is the
    // one from HAVING.
    AETreeManipulator::RemoveSelectNode(tree.Find(AE_NT_SELECT, 1)->GetAsRelationalExpr()->GetAsSelect());
    EXPECT_EQ("AEQuery\n"
              "  AEProject\n"
              "    AESelect\n"
              "      AEAggregate\n"
              "        AETable: STORE.PEOPLE\n"
              "      AEComparison: GT [1]\n",
              tree.Shape());
    EXPECT_EQ("", tree.Problems());
    AEPreparedTree unionTree("SELECT ID FROM PEOPLE UNION SELECT DEPT_ID FROM DEPTS WHERE DEPT_ID > 5");
    // Here the holder is a project inside the second branch of the union, where the first tree had
    // an aggregate as the holder. The other branch has to come through unchanged.
    AETreeManipulator::RemoveSelectNode(unionTree.Find(AE_NT_SELECT)->GetAsRelationalExpr()->GetAsSelect());
    EXPECT_EQ("AEQuery\n"
              "  AEUnion\n"
              "    AEProject\n"
              "      AETable: STORE.PEOPLE\n"
              "    AEProject\n"
              "      AETable: STORE.DEPTS\n",
              unionTree.Shape());
    EXPECT_EQ("", unionTree.Problems());
    // Without a holder of the listed kinds the select stays.
    AESelect detached(AutoPtr<AERelationalExpr>(new AEDummyTable()),
                      AutoPtr<AEBooleanExpr>(new AEBooleanTrue()));
    EXPECT_THROW(AETreeManipulator::RemoveSelectNode(&detached), SEInvalidArgumentException);
    // A refused removal must not have taken the operand out already, or the select would be left
    // without its input.
    EXPECT_NE(nullptr, detached.GetOperand());
}

TEST(AETreeManipulatorRewriteTest, ReplaceRelExprOperandReplacesTheNodeNamed)
{
    AEPreparedTree tree("SELECT P.ID FROM PEOPLE P, DEPTS D");
    AENode* cross = tree.Find(AE_NT_CROSS_JOIN);
    AERelationalExpr* right = tree.Find(AE_NT_TABLE, 1)->GetAsRelationalExpr();
    // The node that was replaced comes back as an owned pointer, so it outlives its place in the
    // tree and can still be compared and asked for its parent below.
    AutoPtr<AERelationalExpr> old =
        AETreeManipulator::ReplaceRelExprOperand(cross, right, AutoPtr<AERelationalExpr>(new AEDummyTable()));
    EXPECT_EQ(right, old.Get());
    // The old node must no longer point to the cross join. It is then used as the example of a
    // node that the cross join does not hold.
    EXPECT_EQ(nullptr, old->GetParent());
    EXPECT_EQ("AEQuery\n"
              "  AEProject\n"
              "    AECrossJoin\n"
              "      AETable: P\n"
              "      AEDummyTable\n",
              tree.Shape());
    // A node the holder does not hold is refused.
    EXPECT_THROW(AETreeManipulator::ReplaceRelExprOperand(cross, old.Get(),
                                                          AutoPtr<AERelationalExpr>(new AEDummyTable())),
                 SEInvalidOperationException);
}

TEST(AETreeManipulatorRewriteTest, ReplaceSubQueryNodeHandsTheSubQueryBack)
{
    // Each row puts the sub-query under another kind of predicate: EXISTS, IN and a quantified
    // comparison.
    const char* const kSql[] = {
        "SELECT ID FROM PEOPLE WHERE EXISTS (SELECT * FROM DEPTS)",
        "SELECT ID FROM PEOPLE WHERE DEPT_ID IN (SELECT DEPT_ID FROM DEPTS)",
        "SELECT ID FROM PEOPLE WHERE DEPT_ID > ALL (SELECT DEPT_ID FROM DEPTS)",
    };
    for (const char* sql : kSql)
    {
        SCOPED_TRACE(sql);
        AEPreparedTree tree(sql);
        AESubQuery* subQuery = tree.Find(AE_NT_SUB_QUERY)->GetAsRelationalExpr()->GetAsSubQuery();
        AutoPtr<AERelationalExpr> old =
            AETreeManipulator::ReplaceSubQueryNode(subQuery, AutoPtr<AERelationalExpr>(new AEDummyTable()));
        EXPECT_EQ(subQuery, old.Get());
        EXPECT_EQ(0u, tree.Count(AE_NT_SUB_QUERY));
        EXPECT_EQ(1u, tree.Count(AE_NT_DUMMY_TABLE));
    }
    // This sub-query is a derived table in FROM and not the operand of a predicate, and for that
    // place the call is expected to throw.
    AEPreparedTree derived("SELECT X.ID FROM (SELECT ID FROM PEOPLE) X");
    EXPECT_THROW(AETreeManipulator::ReplaceSubQueryNode(
                     derived.Find(AE_NT_SUB_QUERY)->GetAsRelationalExpr()->GetAsSubQuery(),
                     AutoPtr<AERelationalExpr>(new AEDummyTable())),
                 SEInvalidOperationException);
}

// A copy of the value, to put in its place.
SharedPtr<AEValueExpr> RewriteTestCopy(AEValueExpr* in_value)
{
    // The clone is a separate node with its own address, which lets the test tell by pointer
    // whether the original or the copy is in a slot.
    return SharedPtr<AEValueExpr>(static_cast<AEValueExpr*>(in_value->Clone()));
}

TEST(AETreeManipulatorRewriteTest, ReplaceValueExprInEverySlotKind)
{
    AEPreparedTree like("SELECT ID FROM PEOPLE WHERE NAME LIKE 'a!%%%' ESCAPE '!'");
    AELikePredicate* predicate = static_cast<AELikePredicate*>(like.Find(AE_NT_LIKE_PREDICATE));
    AEValueExpr* pattern = predicate->GetRightOperand();
    AEValueExpr* escape = predicate->GetEscapeCharacter();
    SharedPtr<AEValueExpr> copy = RewriteTestCopy(escape);
    SharedPtr<AEValueExpr> old = AETreeManipulator::ReplaceValueExpr(escape, copy);
    EXPECT_EQ(escape, old.Get());
    EXPECT_EQ(copy.Get(), predicate->GetEscapeCharacter());
    // The pattern is a value operand of the same predicate. Checking its pointer shows that the
    // replacement went by the node passed in and did not touch the neighbouring slot.
    EXPECT_EQ(pattern, predicate->GetRightOperand());
    EXPECT_EQ("", like.Problems());

    AEPreparedTree update("UPDATE PEOPLE SET AGE = 3 WHERE ID = 1");
    AESetClause* clause = update.Find(AE_NT_SET_CLAUSE)->GetAsSetClause();
    AEValueExpr* value = clause->GetValue();
    copy = RewriteTestCopy(value);
    // Assigning to old lets go of the escape node kept from the first half. The first copy stays
    // alive through the predicate that now holds it, although copy has been reassigned too.
    old = AETreeManipulator::ReplaceValueExpr(value, copy);
    EXPECT_EQ(value, old.Get());
    EXPECT_EQ(copy.Get(), clause->GetValue());
    EXPECT_EQ("", update.Problems());
}

} // namespace
} // namespace AEManipulatorTest
} // namespace Tests
} // namespace Varav
