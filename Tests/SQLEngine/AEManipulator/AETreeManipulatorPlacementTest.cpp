// Placing filter conjuncts at the relational node chosen for them, in trees prepared from SQL:
// the shape before and after ("*" marks a condition marked as optimized), and the validator's
// verdict on the tree after each move.
#include "AEManipulator/AEManipulatorTestSupport.h"

#include "SQLEngine/AEManipulator/AETreeManipulator.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Boolean/AENot.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Relational/AEUnaryRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AEBinaryRelationalExpr.h"
#include "SQLEngine/AETree/Statement/AEQuery.h"
#include "SQLEngine/DSIExt/DSIExtPassdownInformation.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"

#include <functional>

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

// A data engine's answers: whether it evaluates filters, and joins.
class PlacementPassdownInfo : public DSIExtPassdownInformation
{
public:
    PlacementPassdownInfo(bool in_filters, bool in_joins) : m_filters(in_filters), m_joins(in_joins) {}
    // The overload decides which answer is given: a boolean node gets the one for filters, a
    // relational node the one for joins. The node itself is not looked at, so an answer holds for
    // the whole tree.
    bool CanHandlePassdown(AEBooleanExpr*) override { return m_filters; }
    bool CanHandlePassdown(AERelationalExpr*) override { return m_joins; }

private:
    bool m_filters;
    bool m_joins;
};

// One move: the filter is the n-th node of a kind, the target the m-th node of a kind.
struct PlacementCase
{
    const char* m_name;
    const char* m_sql;
    // Text of the filter's shape line.
    const char* m_filter;
    // Kind and position of the target, counted from 0 in walk order: AE_NT_TABLE with 1 is D in
    // "FROM PEOPLE P, DEPTS D".
    AENodeType m_targetType;
    size_t m_target;
    // The whole tree expected after the move, not just the part around the target, so that a
    // leftover select or a lost conjunct shows up.
    const char* m_shape;
    // Which match of m_filter, from 0.
    size_t m_filterMatch = 0;
};

// Three patterns recur in the shapes. A conjunct joining an existing condition becomes the left
// operand of a new AND, and both it and the AND get the "*", while the old condition stays
// unmarked. A filter that has to stay above an outer join is marked all the same; just the project
// and aggregate targets leave it unmarked. Where a conjunct occurs twice, the ON is walked before
// the WHERE above it, so match 1 of "GT [P.AGE 1]" is the one in the WHERE.
const PlacementCase kPlacementCases[] = {
    // The whole WHERE of the select right above the table: the select goes and a new one takes
    // its place (the old one is never used after it was freed).
    {"table under its own select", "SELECT ID FROM PEOPLE WHERE AGE > 5", "AGE 5", AE_NT_TABLE, 0,
     "AEQuery\n"
     "  AEProject\n"
     "    AESelect\n"
     "      AETable: STORE.PEOPLE\n"
     "      AEComparison: GT [STORE.PEOPLE.AGE 5] *\n"},
    {"table right of a cross join", "SELECT P.ID FROM PEOPLE P, DEPTS D WHERE D.BUDGET > 5", "BUDGET 5",
     AE_NT_TABLE, 1,
     "AEQuery\n"
     "  AEProject\n"
     "    AECrossJoin\n"
     "      AETable: P\n"
     "      AESelect\n"
     "        AETable: D\n"
     "        AEComparison: GT [D.BUDGET 5] *\n"},
    {"table left of a join, one conjunct of two",
     "SELECT P.ID FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE P.AGE > 5 AND D.BUDGET > 1",
     "P.AGE 5", AE_NT_TABLE, 0,
     "AEQuery\n"
     "  AEProject\n"
     "    AESelect\n"
     "      AEJoin: AE_INNER_JOIN\n"
     "        AESelect\n"
     "          AETable: P\n"
     "          AEComparison: GT [P.AGE 5] *\n"
     "        AETable: D\n"
     "        AEComparison: EQ [P.DEPT_ID D.DEPT_ID]\n"
     "      AEComparison: GT [D.BUDGET 1]\n"},
    {"inner join gets the WHERE conjunct in its ON",
     "SELECT P.ID FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE P.AGE > D.BUDGET",
     "P.AGE D.BUDGET", AE_NT_JOIN, 0,
     "AEQuery\n"
     "  AEProject\n"
     "    AEJoin: AE_INNER_JOIN\n"
     "      AETable: P\n"
     "      AETable: D\n"
     "      AEAnd *\n"
     "        AEComparison: GT [P.AGE D.BUDGET] *\n"
     "        AEComparison: EQ [P.DEPT_ID D.DEPT_ID]\n"},
    // Moved into a LEFT join's ON, the IS NULL would keep every person instead of those without a
    // department: it stays in the WHERE.
    {"left join keeps a WHERE on its null-supplying side out",
     "SELECT P.ID FROM PEOPLE P LEFT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE D.TITLE IS NULL", "D.TITLE",
     AE_NT_JOIN, 0,
     "AEQuery\n"
     "  AEProject\n"
     "    AESelect\n"
     "      AEJoin: AE_LEFT_OUTER_JOIN\n"
     "        AETable: P\n"
     "        AETable: D\n"
     "        AEComparison: EQ [P.DEPT_ID D.DEPT_ID]\n"
     "      AENullPredicate [D.TITLE] *\n"},
    {"right join keeps a WHERE on its preserved side out",
     "SELECT P.ID FROM PEOPLE P RIGHT JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE D.BUDGET > P.AGE",
     "D.BUDGET P.AGE", AE_NT_JOIN, 0,
     "AEQuery\n"
     "  AEProject\n"
     "    AESelect\n"
     "      AEJoin: AE_RIGHT_OUTER_JOIN\n"
     "        AETable: P\n"
     "        AETable: D\n"
     "        AEComparison: EQ [P.DEPT_ID D.DEPT_ID]\n"
     "      AEComparison: GT [D.BUDGET P.AGE] *\n"},
    {"full join keeps a WHERE out",
     "SELECT P.ID FROM PEOPLE P FULL OUTER JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID WHERE D.BUDGET > P.AGE",
     "D.BUDGET P.AGE", AE_NT_JOIN, 0,
     "AEQuery\n"
     "  AEProject\n"
     "    AESelect\n"
     "      AEJoin: AE_FULL_OUTER_JOIN\n"
     "        AETable: P\n"
     "        AETable: D\n"
     "        AEComparison: EQ [P.DEPT_ID D.DEPT_ID]\n"
     "      AEComparison: GT [D.BUDGET P.AGE] *\n"},
    {"join whose ON already holds the conjunct",
     "SELECT P.ID FROM PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID "
     "AND P.AGE > 1 WHERE P.AGE > 1",
     "GT [P.AGE 1]", AE_NT_JOIN, 0,
     "AEQuery\n"
     "  AEProject\n"
     "    AESelect\n"
     "      AEJoin: AE_INNER_JOIN\n"
     "        AETable: P\n"
     "        AETable: D\n"
     "        AEAnd\n"
     "          AEComparison: EQ [P.DEPT_ID D.DEPT_ID]\n"
     "          AEComparison: GT [P.AGE 1]\n"
     "      AEComparison: GT [P.AGE 1] *\n",
     1},
    {"cross join gets a select that joins the one above it",
     "SELECT P.ID FROM PEOPLE P, DEPTS D WHERE P.DEPT_ID = D.DEPT_ID AND D.BUDGET > 1", "P.DEPT_ID D.DEPT_ID",
     AE_NT_CROSS_JOIN, 0,
     "AEQuery\n"
     "  AEProject\n"
     "    AESelect\n"
     "      AECrossJoin\n"
     "        AETable: P\n"
     "        AETable: D\n"
     "      AEAnd *\n"
     "        AEComparison: EQ [P.DEPT_ID D.DEPT_ID] *\n"
     "        AEComparison: GT [D.BUDGET 1]\n"},
    {"cross join whose select already is the filter",
     "SELECT P.ID FROM PEOPLE P, DEPTS D WHERE P.DEPT_ID = D.DEPT_ID", "P.DEPT_ID D.DEPT_ID",
     AE_NT_CROSS_JOIN, 0,
     "AEQuery\n"
     "  AEProject\n"
     "    AESelect\n"
     "      AECrossJoin\n"
     "        AETable: P\n"
     "        AETable: D\n"
     "      AEComparison: EQ [P.DEPT_ID D.DEPT_ID] *\n"},
    // The whole WHERE of the select right above the sub-query: that select is freed when the
    // filter leaves it, and the new one goes into its former place.
    {"derived table under its own select", "SELECT X.ID FROM (SELECT ID FROM PEOPLE) X WHERE X.ID = 1",
     "X.ID 1", AE_NT_SUB_QUERY, 0,
     "AEQuery\n"
     "  AEProject\n"
     "    AESelect\n"
     "      AESubQuery\n"
     "        AEProject\n"
     "          AETable: STORE.PEOPLE\n"
     "      AEComparison: EQ [X.ID 1] *\n"},
    {"derived table right of a cross join",
     "SELECT P.ID FROM PEOPLE P, (SELECT DEPT_ID FROM DEPTS) X WHERE X.DEPT_ID > 1 AND P.ID > 2",
     "X.DEPT_ID 1", AE_NT_SUB_QUERY, 0,
     "AEQuery\n"
     "  AEProject\n"
     "    AESelect\n"
     "      AECrossJoin\n"
     "        AETable: P\n"
     "        AESelect\n"
     "          AESubQuery\n"
     "            AEProject\n"
     "              AETable: STORE.DEPTS\n"
     "          AEComparison: GT [X.DEPT_ID 1] *\n"
     "      AEComparison: GT [P.ID 2]\n"},
    {"select target", "SELECT ID FROM PEOPLE WHERE AGE > 5 AND ID < 3", "ID 3", AE_NT_SELECT, 0,
     "AEQuery\n"
     "  AEProject\n"
     "    AESelect\n"
     "      AETable: STORE.PEOPLE\n"
     "      AEAnd *\n"
     "        AEComparison: LT [STORE.PEOPLE.ID 3] *\n"
     "        AEComparison: GT [STORE.PEOPLE.AGE 5]\n"},
    // The select's whole condition, pushed into that select: it stays (taking it out first would
    // free the select).
    {"select target holding the filter", "SELECT ID FROM PEOPLE WHERE AGE > 5", "AGE 5", AE_NT_SELECT, 0,
     "AEQuery\n"
     "  AEProject\n"
     "    AESelect\n"
     "      AETable: STORE.PEOPLE\n"
     "      AEComparison: GT [STORE.PEOPLE.AGE 5] *\n"},
    {"project target changes nothing", "SELECT ID FROM PEOPLE WHERE AGE > 5", "AGE 5", AE_NT_PROJECT, 0,
     "AEQuery\n"
     "  AEProject\n"
     "    AESelect\n"
     "      AETable: STORE.PEOPLE\n"
     "      AEComparison: GT [STORE.PEOPLE.AGE 5]\n"},
    {"aggregate target changes nothing", "SELECT CITY FROM PEOPLE WHERE AGE > 5 GROUP BY CITY", "AGE 5",
     AE_NT_AGGREGATE, 0,
     "AEQuery\n"
     "  AEProject\n"
     "    AEAggregate\n"
     "      AESelect\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEComparison: GT [STORE.PEOPLE.AGE 5]\n"},
};

TEST(AETreeManipulatorPlacementTest, FiltersLandWhereTheyBelong)
{
    for (const PlacementCase& c : kPlacementCases)
    {
        SCOPED_TRACE(c.m_name);
        AEPreparedTree tree(c.m_sql);
        // The list has to be taken before the push, so that the check at the end gets the
        // conjuncts of the tree as it was prepared.
        const std::vector<const AENode*> conjuncts = AETreeValidator::TakeConjuncts(tree.Root());
        // The filter is found by the first line of its shape. An AND shows just "AEAnd" there, so
        // a text such as "AGE 5" finds the comparison and not the AND around it.
        AEBooleanExpr* filter = tree.Condition(c.m_filter, c.m_filterMatch);
        // The target is looked up before the push as well, because a new select may shift
        // positions in the walk.
        AERelationalExpr* target = tree.Find(c.m_targetType, c.m_target)->GetAsRelationalExpr();
        // Both answers are yes, so they do not hold a filter back above a join in these cases; the
        // next test varies them.
        PlacementPassdownInfo info(true, true);
        // One entry point serves all the cases: the kind of the target decides whether the filter
        // goes into a new select, an existing select or an ON, or stays where it is.
        AETreeManipulator::PushDownFilter(&info, filter, target);
        EXPECT_EQ(c.m_shape, tree.Shape());
        // Run after each move, including those that change nothing, because a right shape alone
        // does not prove that the tree is well formed.
        EXPECT_EQ("", AETreeValidator::Text(AETreeValidator::Check(tree.Root(), conjuncts)));
    }
}

// Below a join, a filter the data engine cannot evaluate stays above a join it can evaluate.
TEST(AETreeManipulatorPlacementTest, PassdownAnswersKeepAFilterAboveAJoin)
{
    struct Case
    {
        bool m_filters;
        bool m_joins;
        bool m_moves;
    };
    // Just the first row, filters no and joins yes, keeps the filter above the join. With both
    // answers no, the filter moves, as there is no join for the engine to evaluate.
    const Case kCases[] = {
        {false, true, false}, {false, false, true}, {true, true, true}, {true, false, true}};
    for (const Case& c : kCases)
    {
        // The two flags print as digits, so the first row is traced as "01".
        SCOPED_TRACE(std::to_string(c.m_filters) + std::to_string(c.m_joins));
        // Two conjuncts are needed for the count below: if D.BUDGET > 5 were the whole WHERE, its
        // select would go away on a move and the count would be 1 in either case.
        AEPreparedTree tree("SELECT P.ID FROM PEOPLE P, DEPTS D WHERE D.BUDGET > 5 AND P.ID = 1");
        // Comparison 0 is D.BUDGET > 5, the left operand of the AND; it reads D alone, so it can
        // go to that table.
        AEBooleanExpr* filter = tree.Find(AE_NT_COMPARISON, 0)->GetAsBooleanExpr();
        PlacementPassdownInfo info(c.m_filters, c.m_joins);
        // Table 1 is D, the right operand of the cross join.
        AETreeManipulator::PushToTable(&info, filter, tree.Find(AE_NT_TABLE, 1)->GetAsRelationalExpr());
        // The mark tells that the filter has been dealt with, not that it has moved, so it is
        // expected in the first row too.
        EXPECT_TRUE(filter->HasBeenOptimized());
        // The tree starts with one select above the cross join. After a move that select keeps
        // P.ID = 1 and a second one stands over D, which makes two.
        EXPECT_EQ(c.m_moves ? 2u : 1u, tree.Count(AE_NT_SELECT)) << tree.Shape();
        EXPECT_EQ("", tree.Problems());
    }
}

TEST(AETreeManipulatorPlacementTest, WrongTargetsAreRefusedBeforeAnythingMoves)
{
    struct Case
    {
        const char* m_name;
        // Takes the tree as well as the filter, since each call looks up a target of the wrong
        // kind for itself.
        std::function<void(AEBooleanExpr*, AEPreparedTree&)> m_call;
    };
    // The wrong targets are a project for PushToTable and a table for both PushToJoin and
    // PushToSubQuery. The table case also passes a null passdown info, and must still end in the
    // exception.
    const Case kCases[] = {
        {"table", [](AEBooleanExpr* f, AEPreparedTree& t)
         { AETreeManipulator::PushToTable(nullptr, f, t.Find(AE_NT_PROJECT)->GetAsRelationalExpr()); }},
        {"join", [](AEBooleanExpr* f, AEPreparedTree& t)
         { AETreeManipulator::PushToJoin(f, t.Find(AE_NT_TABLE)->GetAsRelationalExpr()); }},
        {"sub-query", [](AEBooleanExpr* f, AEPreparedTree& t)
         { AETreeManipulator::PushToSubQuery(f, t.Find(AE_NT_TABLE)->GetAsRelationalExpr()); }},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        AEPreparedTree tree("SELECT ID FROM PEOPLE WHERE AGE > 5");
        // Equal shapes before and after show that the target is checked first: the filter is the
        // whole WHERE, so taking it out would already have removed the select.
        const std::string before = tree.Shape();
        EXPECT_THROW(c.m_call(tree.Find(AE_NT_COMPARISON)->GetAsBooleanExpr(), tree),
                     SEInvalidOperationException);
        EXPECT_EQ(before, tree.Shape());
    }
    // A filter inside an OR is no conjunct.
    AEPreparedTree tree("SELECT ID FROM PEOPLE WHERE AGE > 5 OR ID = 1");
    const std::string before = tree.Shape();
    // Find returns AGE > 5, the left operand of the OR. Rows with ID = 1 pass without it, so it
    // must not be taken out and placed on its own.
    EXPECT_THROW(AETreeManipulator::ProcessFilter(tree.Find(AE_NT_COMPARISON)->GetAsBooleanExpr()),
                 SEInvalidOperationException);
    EXPECT_EQ(before, tree.Shape());
}

TEST(AETreeManipulatorPlacementTest, IsLeftOperandByParentKind)
{
    // The OR gives a parent with two operands and the NOT a parent with one.
    AEPreparedTree tree("SELECT ID FROM PEOPLE WHERE NOT (AGE > 5) OR ID = 1");
    AENode* orNode = tree.Find(AE_NT_OR);
    AENode* notNode = tree.Find(AE_NT_NOT);
    EXPECT_TRUE(AETreeManipulator::IsLeftOperand(orNode, orNode->GetChild(0)));
    EXPECT_FALSE(AETreeManipulator::IsLeftOperand(orNode, orNode->GetChild(1)));
    // The only operand of a NOT counts as the left one, so callers can pass the answer on as the
    // side to replace without treating NOT apart.
    EXPECT_TRUE(AETreeManipulator::IsLeftOperand(notNode, notNode->GetChild(0)));
    // Relational parents follow the same rule: P, child 0 of the cross join, is left and D, child
    // 1, is not.
    AEPreparedTree join("SELECT P.ID FROM PEOPLE P, DEPTS D");
    AENode* cross = join.Find(AE_NT_CROSS_JOIN);
    EXPECT_TRUE(AETreeManipulator::IsLeftOperand(cross, cross->GetChild(0)));
    EXPECT_FALSE(AETreeManipulator::IsLeftOperand(cross, cross->GetChild(1)));
}

TEST(AETreeManipulatorPlacementTest, InsertFilterReplacesOneChild)
{
    AEPreparedTree tree("SELECT ID FROM PEOPLE WHERE NOT (AGE > 5) OR ID = 1");
    // The last argument picks the side, true for left and false for right. Here ID = 1 is replaced
    // and the NOT on the left stays. The new node shows no "*": InsertFilter places a condition
    // without marking it.
    AETreeManipulator::InsertFilter(tree.Find(AE_NT_OR), AutoPtr<AEBooleanExpr>(new AEBooleanTrue()), false);
    EXPECT_EQ("AEQuery\n"
              "  AEProject\n"
              "    AESelect\n"
              "      AETable: STORE.PEOPLE\n"
              "      AEOr\n"
              "        AENot\n"
              "          AEComparison: GT [STORE.PEOPLE.AGE 5]\n"
              "        AEBooleanTrue\n",
              tree.Shape());
    // A NOT has one operand, addressed as the left one. The result is not compared by itself,
    // because the next call replaces the whole OR above it.
    AETreeManipulator::InsertFilter(tree.Find(AE_NT_NOT), AutoPtr<AEBooleanExpr>(new AEBooleanTrue()), true);
    // On a select the filter replaces the condition and never the table, although the table is the
    // first child. The OR goes with everything below it, which leaves a single AEBooleanTrue.
    AETreeManipulator::InsertFilter(tree.Find(AE_NT_SELECT), AutoPtr<AEBooleanExpr>(new AEBooleanTrue()),
                                    true);
    EXPECT_EQ("AEQuery\n"
              "  AEProject\n"
              "    AESelect\n"
              "      AETable: STORE.PEOPLE\n"
              "      AEBooleanTrue\n",
              tree.Shape());
    EXPECT_EQ("", tree.Problems());
    // The root is the query statement, which has no condition to replace, so the call must throw
    // and not ignore the filter.
    EXPECT_THROW(
        AETreeManipulator::InsertFilter(tree.Root(), AutoPtr<AEBooleanExpr>(new AEBooleanTrue()), true),
        ErrorException);
}

TEST(AETreeManipulatorPlacementTest, SelectsWrapOperandsInPlace)
{
    AEPreparedTree tree("SELECT P.ID FROM PEOPLE P, DEPTS D");
    // Puts a select between the query and its project, so the condition stands above the whole
    // projection.
    AETreeManipulator::InsertSelectInQueryStatement(tree.Root()->GetAsQuery(),
                                                    AutoPtr<AEBooleanExpr>(new AEBooleanTrue()));
    // This pointer is used again after the later insertions. They give the cross join a new parent
    // but keep the node itself, so it stays valid.
    AENode* cross = tree.Find(AE_NT_CROSS_JOIN);
    // A binary node has two operands, so the one to wrap is named by its node: child 1, the table
    // D. Afterwards the cross join holds the new select and no longer D, which is why passing D
    // again further down is refused.
    AETreeManipulator::InsertSelectInBinaryRelExpr(cross->GetAsRelationalExpr()->GetAsBinaryRelationalExpr(),
                                                   cross->GetChild(1)->GetAsRelationalExpr(),
                                                   AutoPtr<AEBooleanExpr>(new AEBooleanTrue()));
    // A unary node has one operand, so none is named; the select goes between the project and the
    // cross join.
    AETreeManipulator::InsertSelectInUnaryRelExpr(
        tree.Find(AE_NT_PROJECT)->GetAsRelationalExpr()->GetAsUnaryRelationalExpr(),
        AutoPtr<AEBooleanExpr>(new AEBooleanTrue()));
    // Each inserted condition carries the "*", though the nodes were created without it: wrapping
    // an operand in a select marks the filter, unlike InsertFilter.
    EXPECT_EQ("AEQuery\n"
              "  AESelect\n"
              "    AEProject\n"
              "      AESelect\n"
              "        AECrossJoin\n"
              "          AETable: P\n"
              "          AESelect\n"
              "            AETable: D\n"
              "            AEBooleanTrue *\n"
              "        AEBooleanTrue *\n"
              "    AEBooleanTrue *\n",
              tree.Shape());
    EXPECT_EQ("", tree.Problems());
    // A null filter, or an operand the holder does not hold, changes nothing.
    EXPECT_THROW(AETreeManipulator::InsertSelectInBinaryRelExpr(
                     cross->GetAsRelationalExpr()->GetAsBinaryRelationalExpr(),
                     tree.Find(AE_NT_TABLE, 1)->GetAsRelationalExpr(),
                     AutoPtr<AEBooleanExpr>(new AEBooleanTrue())),
                 SEInvalidArgumentException);
    // An empty pointer is refused because a select made from it would have no condition.
    EXPECT_THROW(
        AETreeManipulator::InsertSelectInQueryStatement(tree.Root()->GetAsQuery(), AutoPtr<AEBooleanExpr>()),
        SEInvalidArgumentException);
}

} // namespace
} // namespace AEManipulatorTest
} // namespace Tests
} // namespace Varav
