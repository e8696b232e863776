/*
 * Tests the join nodes of the algebra tree, AEJoin with its four kinds and AECrossJoin, over two
 * small tables. MakeJoinOfKind lets the same checks run on both classes, with tables of expected
 * results for child counts, log text, name lookup and the operand that is read again. Further
 * tests follow the join condition as it is set, taken and cloned, the release of operands when a
 * constructor throws, and very long chains of joins on a small stack. The fixture at the end
 * supplies the engine context that a comparison needs and checks the written log in full.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "Common/TempDirectory.h"
#include "DSI/TestSettings.h"
#include "SQLEngine/AETree/AEColumnInfo.h"
#include "SQLEngine/AETree/AEQColumnName.h"
#include "SQLEngine/AETree/AETreeLog.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Relational/AECrossJoin.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/Parser/PSParseTreeBuilder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sql.h>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AEBooleanExpr;
using SQLEngine::AEBooleanTrue;
using SQLEngine::AEColumnInfo;
using SQLEngine::AEComparison;
using SQLEngine::AECrossJoin;
using SQLEngine::AEJoin;
using SQLEngine::AEJoinType;
using SQLEngine::AENode;
using SQLEngine::AEQColumnName;
using SQLEngine::AEQTableName;
using SQLEngine::AERelationalExpr;
using SQLEngine::AETable;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueList;
using SQLEngine::DSIExtResultSet;

// The two tables of the join tests: L (a INTEGER, b VARCHAR) and R (c INTEGER, b DOUBLE,
// d DATE), both in K.S.
SharedPtr<DSIExtResultSet> JoinLeftStore()
{
    return MakeTable("K", "S", "L", {{"a", SQL_INTEGER, false, 1}, {"b", SQL_VARCHAR, false, 0}});
}

// The column name "b" is in both tables, at index 1 each time but with different types, so the
// lookup tests can tell which operand answered.
SharedPtr<DSIExtResultSet> JoinRightStore()
{
    return MakeTable("K", "S", "R",
                     {{"c", SQL_INTEGER, false, 1},
                      {"b", SQL_DOUBLE, false, 1},
                      {"d", SQL_TYPE_DATE, false, 1}});
}

// The table holds a reference to the store. Tests that keep their own SharedPtr can therefore look
// at the store's flags and its reference count from outside the tree.
AutoPtr<AERelationalExpr> JoinTableOver(const SharedPtr<DSIExtResultSet>& in_store)
{
    return AutoPtr<AERelationalExpr>(new AETable(in_store));
}

AutoPtr<AEBooleanExpr> JoinTrueCondition()
{
    return AutoPtr<AEBooleanExpr>(new AEBooleanTrue());
}

// -1 stands for a cross join.
AutoPtr<AERelationalExpr> MakeJoinOfKind(int in_kind, AutoPtr<AERelationalExpr> in_left,
                                         AutoPtr<AERelationalExpr> in_right)
{
    // A cross join has no condition and is a class of its own, so it cannot be reached by a cast
    // to AEJoinType.
    if (in_kind < 0)
    {
        return AutoPtr<AERelationalExpr>(new AECrossJoin(std::move(in_left), std::move(in_right)));
    }
    return AutoPtr<AERelationalExpr>(new AEJoin(static_cast<AEJoinType>(in_kind), std::move(in_left),
                                                std::move(in_right), JoinTrueCondition()));
}

AEQColumnName JoinQName(const char* in_table, const char* in_column)
{
    // Catalog and schema are left empty. An empty table name as well makes the reference
    // unqualified, as in the cases that give only a column.
    return AEQColumnName(AEQTableName(varav_wstring(""), varav_wstring(""), varav_wstring(in_table)),
                         varav_wstring(in_column));
}

struct JoinKindCase
{
    // Used as the trace label only; the join is built from m_kind and the text is not parsed.
    const char* m_sql;
    // An AEJoinType value, or -1 for the cross join.
    int m_kind;
    SQLEngine::AENodeType m_nodeType;
    const char* m_logString;
    // The two operands, plus the condition for an AEJoin: 3 against 2 for the cross join.
    uint32_t m_childCount;
    // Tells which operand is expected to be marked by EvaluateUseCaching: true for the left one,
    // false for the right one.
    bool m_isLeftReread;
};

// The right outer join is the one kind here whose left side is read again; for the other four it
// is the right side.
const JoinKindCase kJoinKindCases[] = {
    {"L INNER JOIN R ON TRUE", SQLEngine::AE_INNER_JOIN, SQLEngine::AE_NT_JOIN, "AEJoin: AE_INNER_JOIN", 3,
     false},
    {"L LEFT OUTER JOIN R ON TRUE", SQLEngine::AE_LEFT_OUTER_JOIN, SQLEngine::AE_NT_JOIN,
     "AEJoin: AE_LEFT_OUTER_JOIN", 3, false},
    {"L RIGHT OUTER JOIN R ON TRUE", SQLEngine::AE_RIGHT_OUTER_JOIN, SQLEngine::AE_NT_JOIN,
     "AEJoin: AE_RIGHT_OUTER_JOIN", 3, true},
    {"L FULL OUTER JOIN R ON TRUE", SQLEngine::AE_FULL_OUTER_JOIN, SQLEngine::AE_NT_JOIN,
     "AEJoin: AE_FULL_OUTER_JOIN", 3, false},
    {"L CROSS JOIN R", -1, SQLEngine::AE_NT_CROSS_JOIN, "AECrossJoin", 2, false},
};

TEST(AEJoinTest, EachKindHasItsCodeLogTextChildrenAndRereadSide)
{
    for (const JoinKindCase& c : kJoinKindCases)
    {
        SCOPED_TRACE(c.m_sql);
        AutoPtr<AERelationalExpr> join =
            MakeJoinOfKind(c.m_kind, JoinTableOver(JoinLeftStore()), JoinTableOver(JoinRightStore()));
        EXPECT_EQ(c.m_nodeType, join->GetNodeType());
        EXPECT_EQ(c.m_logString, join->GetLogString().GetAsUTF8());
        EXPECT_EQ(c.m_childCount, join->GetChildCount());
        // The child count is the first index past the end, 2 for a cross join and 3 for the rest,
        // and it has to be refused.
        EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { join->GetChild(c.m_childCount); }).m_key);
        // The cast picks the const overload of GetChild, which must check the range in the same
        // way.
        EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] {
                                         static_cast<const AERelationalExpr*>(join.Get())->GetChild(
                                             c.m_childCount);
                                     }).m_key);
        for (uint32_t i = 0; i < c.m_childCount; ++i)
        {
            // For an AEJoin this takes in the condition at index 2, so operands and condition
            // alike point back to the join.
            EXPECT_EQ(join.Get(), join->GetChild(i)->GetParent());
        }
        if (c.m_kind < 0)
        {
            EXPECT_EQ(join.Get(), join->GetAsCrossJoin());
            // The conversions throw for the wrong class instead of giving a null pointer.
            EXPECT_EQ("InvalidOperation", CatchAlgebraError([&] { join->GetAsJoin(); }).m_key);
        }
        else
        {
            EXPECT_EQ(join.Get(), join->GetAsJoin());
            EXPECT_EQ(c.m_kind, join->GetAsJoin()->GetJoinType());
            EXPECT_EQ("InvalidOperation", CatchAlgebraError([&] { join->GetAsCrossJoin(); }).m_key);
            const AERelationalExpr* constJoin = join.Get();
            EXPECT_EQ(join.Get(), constJoin->GetAsJoin());
        }
        // Both classes can be used through the common base for relations with two operands.
        EXPECT_EQ(join.Get(), join->GetAsBinaryRelationalExpr());

        // The side read again for each row of the other is marked, with what lies below it.
        join->EvaluateUseCaching();
        AERelationalExpr* left = join->GetChild(0)->GetAsRelationalExpr();
        AERelationalExpr* right = join->GetChild(1)->GetAsRelationalExpr();
        // Exactly one operand is marked. For L RIGHT OUTER JOIN R that is L; for the inner join it
        // is R.
        EXPECT_EQ(c.m_isLeftReread, left->CanUseCache());
        EXPECT_EQ(!c.m_isLeftReread, right->CanUseCache());
        // The join does not mark itself; that would be up to a node above it that reads it
        // repeatedly.
        EXPECT_FALSE(join->CanUseCache());
    }
}

// Subtrees are matched by IsEquivalent (a sub-query in GROUP BY with the one in the select list):
// joins of different kinds over the same tables select different rows.
TEST(AEJoinTest, JoinsAreAlikeOnlyWithTheSameKind)
{
    // The full 5 by 5 table of pairs, so that each kind meets itself and the four others, in both
    // orders.
    for (const JoinKindCase& first : kJoinKindCases)
    {
        for (const JoinKindCase& second : kJoinKindCases)
        {
            SCOPED_TRACE(std::string(first.m_sql) + " / " + second.m_sql);
            // Both sides are built afresh over separate stores. A match therefore rests on the
            // structure of the trees and not on shared pointers.
            AutoPtr<AERelationalExpr> one =
                MakeJoinOfKind(first.m_kind, JoinTableOver(JoinLeftStore()), JoinTableOver(JoinRightStore()));
            AutoPtr<AERelationalExpr> other =
                MakeJoinOfKind(second.m_kind, JoinTableOver(JoinLeftStore()), JoinTableOver(JoinRightStore()));
            const bool isSame = (first.m_kind == second.m_kind);
            EXPECT_EQ(isSame, one->IsEqual(other.Get()));
            EXPECT_EQ(isSame, one->IsEquivalent(other.Get()));
        }
    }
}

TEST(AEJoinTest, ReadingAgainMarksEveryRelationBelowTheMarkedSide)
{
    // L RIGHT OUTER JOIN (L CROSS JOIN R) over (L CROSS JOIN R) on the left.
    AutoPtr<AERelationalExpr> inner(
        new AECrossJoin(JoinTableOver(JoinLeftStore()), JoinTableOver(JoinRightStore())));
    // Remembered before the inner join is moved away; the node stays where it is in memory and
    // only its owner changes.
    AERelationalExpr* innerLeft = inner->GetChild(0)->GetAsRelationalExpr();
    AEJoin join(SQLEngine::AE_RIGHT_OUTER_JOIN, std::move(inner), JoinTableOver(JoinRightStore()),
                JoinTrueCondition());
    join.EvaluateUseCaching();
    EXPECT_TRUE(join.GetLeftOperand()->CanUseCache());
    // The mark set on the left operand has gone on through the inner join to its table, while the
    // right operand of the outer join stays unmarked.
    EXPECT_TRUE(innerLeft->CanUseCache());
    EXPECT_FALSE(join.GetRightOperand()->CanUseCache());
}

TEST(AEJoinTest, ColumnsAreTheLeftOnesThenTheRightOnes)
{
    // One kind of AEJoin is enough here beside the cross join, to cover the two classes.
    for (int kind : {static_cast<int>(SQLEngine::AE_INNER_JOIN), -1})
    {
        SCOPED_TRACE(kind < 0 ? "cross join" : "join");
        // Kept in variables so that the marks set through the join can be read back from the
        // stores.
        SharedPtr<DSIExtResultSet> leftStore = JoinLeftStore();
        SharedPtr<DSIExtResultSet> rightStore = JoinRightStore();
        AutoPtr<AERelationalExpr> join =
            MakeJoinOfKind(kind, JoinTableOver(leftStore), JoinTableOver(rightStore));
        AERelationalExpr* left = join->GetChild(0)->GetAsRelationalExpr();
        AERelationalExpr* right = join->GetChild(1)->GetAsRelationalExpr();
        // Two columns from L and three from R. Positions 0 and 1 belong to L, 2 to 4 belong to R,
        // and 5 is past the end.
        ASSERT_EQ(5u, join->GetColumnCount());
        // The join hands out the operands' own column objects, so the pointers are compared and
        // not just the contents.
        EXPECT_EQ(left->GetColumn(0), join->GetColumn(0));
        EXPECT_EQ(left->GetColumn(1), join->GetColumn(1));
        EXPECT_EQ(right->GetColumn(0), join->GetColumn(2));
        EXPECT_EQ(right->GetColumn(2), join->GetColumn(4));
        EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { join->GetColumn(5); }).m_key);

        // The mark reaches the operand that produces the column, at its own position.
        join->SetDataNeeded(3, true);
        // Position 3 in the join less the 2 columns of L gives column 1 of R, and its neighbours
        // must stay untouched.
        EXPECT_TRUE(rightStore->GetDataNeeded(1));
        EXPECT_FALSE(rightStore->GetDataNeeded(0));
        join->SetDataNeeded(1, true);
        // Position 1 is below the left column count, so it goes to L unchanged and R sees nothing
        // of it.
        EXPECT_TRUE(leftStore->GetDataNeeded(1));
        EXPECT_FALSE(rightStore->GetDataNeeded(2));
        // The flag can be withdrawn by the same route, not only set.
        join->SetDataNeeded(1, false);
        EXPECT_FALSE(leftStore->GetDataNeeded(1));
        EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { join->SetDataNeeded(5, true); }).m_key);
    }
}

TEST(AEJoinTest, NestedJoinsCountAndAddressTheirColumnsInOrder)
{
    // (L CROSS JOIN R) LEFT OUTER JOIN (R INNER JOIN L): 5 + 5 columns.
    AutoPtr<AERelationalExpr> leftPair(
        new AECrossJoin(JoinTableOver(JoinLeftStore()), JoinTableOver(JoinRightStore())));
    AutoPtr<AERelationalExpr> rightPair(new AEJoin(SQLEngine::AE_INNER_JOIN, JoinTableOver(JoinRightStore()),
                                                   JoinTableOver(JoinLeftStore()), JoinTrueCondition()));
    // Taken before the pairs are moved into the outer join; the tables keep their addresses, so
    // these pointers can still be compared afterwards.
    AERelationalExpr* lastTable = rightPair->GetChild(1)->GetAsRelationalExpr();
    AERelationalExpr* secondTable = leftPair->GetChild(1)->GetAsRelationalExpr();
    AEJoin join(SQLEngine::AE_LEFT_OUTER_JOIN, std::move(leftPair), std::move(rightPair),
                JoinTrueCondition());
    ASSERT_EQ(10u, join.GetColumnCount());
    // Position 2 lies in the left pair, whose first 2 columns are those of L, so it is column 0 of
    // R.
    EXPECT_EQ(secondTable->GetColumn(0), join.GetColumn(2));
    // Position 8 less the 5 columns of the left pair is 3 in the right pair; less the 3 columns of
    // R there, it is column 0 of the last table.
    EXPECT_EQ(lastTable->GetColumn(0), join.GetColumn(8));
    EXPECT_EQ(lastTable->GetColumn(1), join.GetColumn(9));
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { join.GetColumn(10); }).m_key);
}

TEST(AEJoinTest, TheConditionIsSetOnceAndTakenOnce)
{
    // This constructor takes no condition, so that one can be supplied later, for instance when it
    // needs the operands to exist first.
    AEJoin join(SQLEngine::AE_INNER_JOIN, JoinTableOver(JoinLeftStore()), JoinTableOver(JoinRightStore()));
    EXPECT_EQ(3u, join.GetChildCount());
    // The slot for the condition counts as a child even while it is empty, so code that goes
    // through the children has to expect a null at index 2.
    EXPECT_EQ(nullptr, join.GetChild(2));
    EXPECT_EQ(nullptr, join.GetJoinCond());
    // A join without a condition may exist for a time, but it does not pass validation.
    EXPECT_EQ("InvalidAET", CatchAlgebraError([&] { join.Validate(); }).m_key);
    EXPECT_EQ("InvalidArgument",
              CatchAlgebraError([&] { join.SetJoinCond(AutoPtr<AEBooleanExpr>()); }).m_key);

    AutoPtr<AEBooleanExpr> condition = JoinTrueCondition();
    // Kept as a plain pointer, because the owner is empty after the move and the identity is
    // checked several times below.
    AEBooleanExpr* given = condition.Get();
    join.SetJoinCond(std::move(condition));
    EXPECT_EQ(given, join.GetJoinCond());
    EXPECT_EQ(given, join.GetChild(2));
    // Setting the condition also makes the join its parent, which taking it out undoes again.
    EXPECT_EQ(&join, given->GetParent());
    join.Validate();

    // A second condition is refused rather than replacing the first, and the first stays in place.
    // To change it, it has to be taken out beforehand.
    const CaughtAlgebraError second = CatchAlgebraError([&] { join.SetJoinCond(JoinTrueCondition()); });
    EXPECT_EQ("InvalidOperation", second.m_key);
    // Guards the access to the first parameter, which carries the name of the method that was
    // refused.
    ASSERT_FALSE(second.m_params.empty());
    EXPECT_EQ("SetJoinCond", second.m_params[0]);
    EXPECT_EQ(given, join.GetJoinCond());

    // Ownership passes to the caller: the condition loses its parent and the slot is empty again,
    // so the join is back in its unfinished state.
    AutoPtr<AEBooleanExpr> taken = join.TakeJoinCond();
    EXPECT_EQ(given, taken.Get());
    EXPECT_EQ(nullptr, taken->GetParent());
    EXPECT_EQ(nullptr, join.GetChild(2));
    // With nothing left to take, the call throws instead of returning an empty pointer.
    const CaughtAlgebraError again = CatchAlgebraError([&] { join.TakeJoinCond(); });
    EXPECT_EQ("InvalidOperation", again.m_key);
    ASSERT_FALSE(again.m_params.empty());
    EXPECT_EQ("TakeJoinCond", again.m_params[0]);
    EXPECT_EQ("InvalidAET", CatchAlgebraError([&] { join.Validate(); }).m_key);

    // A join without its operands does not validate either.
    AEJoin bare(SQLEngine::AE_FULL_OUTER_JOIN, JoinTableOver(JoinLeftStore()),
                JoinTableOver(JoinRightStore()), JoinTrueCondition());
    // With an operand taken out, counting columns and evaluating the caching fail just as
    // validation does, instead of running into a null pointer.
    AutoPtr<AERelationalExpr> right = bare.TakeRightOperand();
    EXPECT_EQ("InvalidAET", CatchAlgebraError([&] { bare.Validate(); }).m_key);
    EXPECT_EQ("InvalidAET", CatchAlgebraError([&] { bare.GetColumnCount(); }).m_key);
    EXPECT_EQ("InvalidAET", CatchAlgebraError([&] { bare.EvaluateUseCaching(); }).m_key);
    // Putting the operand back makes the join complete, since its condition was there all along.
    bare.SetRightOperand(right);
    bare.Validate();
}

// A join whose condition was taken out, as the optimizer does when it turns the join into a
// cross join, or not yet given, still copies: without a condition.
TEST(AEJoinTest, AJoinWithoutAConditionCopiesWithoutOne)
{
    AEJoin unconditioned(SQLEngine::AE_LEFT_OUTER_JOIN, JoinTableOver(JoinLeftStore()),
                         JoinTableOver(JoinRightStore()));
    // Clone gives a new node that the caller owns, although the source itself lives on the stack.
    AutoPtr<AENode> copy(unconditioned.Clone());
    AEJoin* copied = copy->GetAsRelationalExpr()->GetAsJoin();
    EXPECT_EQ(nullptr, copied->GetJoinCond());
    EXPECT_EQ(3u, copied->GetChildCount());
    EXPECT_EQ(nullptr, copied->GetChild(2));
    EXPECT_EQ(SQLEngine::AE_LEFT_OUTER_JOIN, copied->GetJoinType());
    // The operands are cloned too, and their parent is the new join and not the source.
    EXPECT_NE(unconditioned.GetLeftOperand(), copied->GetLeftOperand());
    EXPECT_EQ(copied, copied->GetLeftOperand()->GetParent());
    EXPECT_EQ(copied, copied->GetRightOperand()->GetParent());
    EXPECT_EQ(&unconditioned, copied->GetOrigin());
    EXPECT_EQ(5u, copied->GetColumnCount());
    // Two empty conditions count as alike, so the missing condition does not spoil the match.
    EXPECT_TRUE(unconditioned.IsEquivalent(copied));

    AEJoin taken(SQLEngine::AE_INNER_JOIN, JoinTableOver(JoinLeftStore()), JoinTableOver(JoinRightStore()),
                 JoinTrueCondition());
    // The returned condition is not kept, so it is released at once and the join is left with an
    // empty slot.
    taken.TakeJoinCond();
    AutoPtr<AENode> takenCopy(taken.Clone());
    EXPECT_EQ(nullptr, takenCopy->GetChild(2));

    // With a condition, the copy has a clone of its own.
    AEJoin conditioned(SQLEngine::AE_FULL_OUTER_JOIN, JoinTableOver(JoinLeftStore()),
                       JoinTableOver(JoinRightStore()), JoinTrueCondition());
    AutoPtr<AENode> conditionedCopy(conditioned.Clone());
    AEJoin* withCondition = conditionedCopy->GetAsRelationalExpr()->GetAsJoin();
    ASSERT_NE(nullptr, withCondition->GetJoinCond());
    EXPECT_NE(conditioned.GetJoinCond(), withCondition->GetJoinCond());
    EXPECT_EQ(withCondition, withCondition->GetJoinCond()->GetParent());
    EXPECT_TRUE(conditioned.IsEquivalent(withCondition));
    withCondition->Validate();
    // The source goes first; the copy stands alone.
    AutoPtr<AENode> crossCopy;
    {
        AECrossJoin cross(JoinTableOver(JoinLeftStore()), JoinTableOver(JoinRightStore()));
        // The inner block ends right after the cloning, so the stack join with its tables is gone
        // before the copy is looked at.
        crossCopy.Attach(cross.Clone());
    }
    EXPECT_EQ(5u, crossCopy->GetAsRelationalExpr()->GetColumnCount());
    // The copied operand's parent must be the copy; a pointer to the destroyed source would show
    // up here.
    EXPECT_EQ(crossCopy.Get(), crossCopy->GetChild(1)->GetParent());
}

TEST(AEJoinTest, AnUnknownJoinTypeIsRefusedAndItsOperandsReleased)
{
    // The test keeps one reference to each store. After a constructor has thrown, a count of 1
    // shows that the tables made for it were released.
    SharedPtr<DSIExtResultSet> leftStore = JoinLeftStore();
    SharedPtr<DSIExtResultSet> rightStore = JoinRightStore();
    // The cast lets a number outside the known kinds through, so it is the constructor that has to
    // refuse it.
    const AEJoinType unknown = static_cast<AEJoinType>(4);
    const CaughtAlgebraError withoutCondition =
        CatchAlgebraError([&] { AEJoin join(unknown, JoinTableOver(leftStore), JoinTableOver(rightStore)); });
    EXPECT_EQ("InvalidArgument", withoutCondition.m_key);
    EXPECT_EQ(1, leftStore->GetRefCount());
    EXPECT_EQ(1, rightStore->GetRefCount());
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] {
                                     AEJoin join(unknown, JoinTableOver(leftStore), JoinTableOver(rightStore),
                                                 JoinTrueCondition());
                                 }).m_key);
    EXPECT_EQ(1, leftStore->GetRefCount());
    EXPECT_EQ(1, rightStore->GetRefCount());
    // The constructor with four arguments insists on a condition. Leaving it open is possible only
    // with the shorter one.
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] {
                                     AEJoin join(SQLEngine::AE_INNER_JOIN, JoinTableOver(leftStore),
                                                 JoinTableOver(rightStore), AutoPtr<AEBooleanExpr>());
                                 }).m_key);
    EXPECT_EQ(1, leftStore->GetRefCount());
    // The left operand is missing here, yet the right one was already handed over and must still
    // be let go.
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] {
                                     AEJoin join(SQLEngine::AE_INNER_JOIN, AutoPtr<AERelationalExpr>(),
                                                 JoinTableOver(rightStore));
                                 }).m_key);
    EXPECT_EQ(1, rightStore->GetRefCount());
    // The mirror case for the cross join: the right operand is missing and the left one has to be
    // released.
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] {
                                     AECrossJoin join(JoinTableOver(leftStore), AutoPtr<AERelationalExpr>());
                                 }).m_key);
    EXPECT_EQ(1, leftStore->GetRefCount());
    // The text lookup refuses the unknown kind as well, rather than giving back some default name.
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { AEJoin::GetJoinTypeString(unknown); }).m_key);
    EXPECT_EQ("AE_RIGHT_OUTER_JOIN", AEJoin::GetJoinTypeString(SQLEngine::AE_RIGHT_OUTER_JOIN).GetAsUTF8());
}

// What FindQColumn gives over L (a, b) joined with R (c, b, d): -1 for not found.
struct JoinFindCase
{
    // Empty for a column name without a table in front.
    const char* m_table;
    const char* m_column;
    // The index within the table that owns the column, not within the join: "d" gives 2, though it
    // is position 4 of the joined row.
    int m_found;
    // Names the expected operand, "L" for child 0 and otherwise child 1; null where nothing is
    // found.
    const char* m_relation;
    // The key of the expected error, or null if the lookup should return normally.
    const char* m_error;
};

// A bare "b" fits both tables and goes to L without being reported as ambiguous; R.b gets past L
// by its table name. An unknown table or a bare unknown column gives false, but a known table
// without that column, such as L.c, throws. An empty column name is refused outright.
const JoinFindCase kJoinFindCases[] = {
    {"", "a", 0, "L", nullptr},
    {"", "b", 1, "L", nullptr},
    {"", "d", 2, "R", nullptr},
    {"R", "b", 1, "R", nullptr},
    {"L", "b", 1, "L", nullptr},
    {"", "e", -1, nullptr, nullptr},
    {"X", "a", -1, nullptr, nullptr},
    {"L", "c", -1, nullptr, "ColumnNotFound"},
    {"R", "a", -1, nullptr, "ColumnNotFound"},
    {"", "", -1, nullptr, "InvalidArgument"},
};

TEST(AEJoinTest, TheLeftOperandAnswersANameFirst)
{
    for (int kind : {static_cast<int>(SQLEngine::AE_INNER_JOIN), -1})
    {
        for (const JoinFindCase& c : kJoinFindCases)
        {
            SCOPED_TRACE(std::string(kind < 0 ? "cross join: " : "join: ") + c.m_table + "." + c.m_column);
            AutoPtr<AERelationalExpr> join =
                MakeJoinOfKind(kind, JoinTableOver(JoinLeftStore()), JoinTableOver(JoinRightStore()));
            AEColumnInfo info;
            // Error cases end here, since after a throw there is no result to compare.
            if (nullptr != c.m_error)
            {
                const AEQColumnName name = JoinQName(c.m_table, c.m_column);
                EXPECT_EQ(c.m_error, CatchAlgebraError([&] { join->FindQColumn(name, true, info); }).m_key);
                continue;
            }
            const bool found = join->FindQColumn(JoinQName(c.m_table, c.m_column), true, info);
            // An assert, because the checks on info below make sense only if the outcome was the
            // expected one.
            ASSERT_EQ(c.m_found >= 0, found);
            if (!found)
            {
                continue;
            }
            EXPECT_EQ(c.m_found, info.m_columnNum);
            AERelationalExpr* expected =
                join->GetChild(std::string("L") == c.m_relation ? 0 : 1)->GetAsRelationalExpr();
            // The lookup reports the table that holds the column, not the join that was asked.
            EXPECT_EQ(expected, info.m_namedRelationalExpr);
        }
    }
}

// A FROM list of as many tables as the parser lets through, and far more: cross joins nested to
// the left, each over one more table.
TEST(AEJoinTest, LongFromListsAreAddressedOnASmallStack)
{
    // The first length is the parser's own limit. The second gives 2 * 19999 + 3 = 40001 columns,
    // which still fits the 16-bit column positions.
    for (uint32_t tables : {SQLEngine::PS_MAX_PARSE_TREE_DEPTH, 20000u})
    {
        SCOPED_TRACE(tables);
        const std::string failure = RunAlgebraOnSmallStack(
            [&]
            {
                // Kept outside the chain, so that a mark sent to the far end can be read back.
                SharedPtr<DSIExtResultSet> lastStore = JoinRightStore();
                AutoPtr<AERelationalExpr> chain = JoinTableOver(JoinLeftStore());
                for (uint32_t i = 1; i < tables; ++i)
                {
                    // Only the last table added is R; the ones before it are L, so the name "d"
                    // occurs just once, at the end.
                    AutoPtr<AERelationalExpr> next =
                        JoinTableOver((i + 1 == tables) ? lastStore : JoinLeftStore());
                    // Even steps add a cross join and odd steps a left outer join, so that the
                    // calls have to pass from one class to the other on their way down.
                    if (0 == i % 2)
                    {
                        chain.Attach(new AECrossJoin(std::move(chain), std::move(next)));
                    }
                    else
                    {
                        chain.Attach(new AEJoin(SQLEngine::AE_LEFT_OUTER_JOIN, std::move(chain),
                                                std::move(next), JoinTrueCondition()));
                    }
                }
                // The chain has tables - 1 times L with two columns and one R with three.
                const uint32_t columns = 2 * (tables - 1) + 3;
                EXPECT_EQ(columns, chain->GetColumnCount());
                DSI::IColumn* last = chain->GetColumn(static_cast<uint16_t>(columns - 1));
                EXPECT_EQ("d", NameOf(last));
                chain->SetDataNeeded(static_cast<uint16_t>(columns - 2), true);
                // The second column from the end is column 1 of R: with 20000 tables, position
                // 39999 less the 39998 columns of the L tables.
                EXPECT_TRUE(lastStore->GetDataNeeded(1));
                AEColumnInfo info;
                EXPECT_TRUE(chain->FindQColumn(JoinQName("", "d"), true, info));
                // The index is again the one within R, however many columns stand before it.
                EXPECT_EQ(2, info.m_columnNum);
                // A name that nobody knows makes the search go through the whole chain before it
                // gives up.
                EXPECT_FALSE(chain->FindQColumn(JoinQName("", "zz"), true, info));
                chain->EvaluateUseCaching();
                chain->Validate();
                // Cloning, and the release of both chains when the callback ends, have to get by
                // with the small stack as well.
                AutoPtr<AENode> copy(chain->Clone());
                EXPECT_EQ(columns, copy->GetAsRelationalExpr()->GetColumnCount());
            });
        EXPECT_EQ("", failure);
    }
}

// The FROM clause of a query as the tree log outlines it, for the SQL text each case names.
struct JoinOutlineCase
{
    // Serves as the trace label; the test builds the join directly and does not run this text
    // through a parser.
    const char* m_sql;
    int m_kind;
    // The whole expected log: one line per node, children below their parent and indented by four
    // more spaces, the condition after both operands.
    const char* m_outline;
};

const JoinOutlineCase kJoinOutlineCases[] = {
    {"SELECT * FROM K.S.L LEFT OUTER JOIN K.S.R ON L.a = R.c", SQLEngine::AE_LEFT_OUTER_JOIN,
     "AEJoin: AE_LEFT_OUTER_JOIN\n"
     "    AETable: K.S.L\n"
     "    AETable: K.S.R\n"
     "    AEComparison: EQ\n"
     "        AEValueList\n"
     "            AEColumn: \"K\".\"S\".\"L\".\"a\"\n"
     "        AEValueList\n"
     "            AEColumn: \"K\".\"S\".\"R\".\"c\"\n"},
    {"SELECT * FROM K.S.L INNER JOIN K.S.R ON L.a = R.c", SQLEngine::AE_INNER_JOIN,
     "AEJoin: AE_INNER_JOIN\n"
     "    AETable: K.S.L\n"
     "    AETable: K.S.R\n"
     "    AEComparison: EQ\n"
     "        AEValueList\n"
     "            AEColumn: \"K\".\"S\".\"L\".\"a\"\n"
     "        AEValueList\n"
     "            AEColumn: \"K\".\"S\".\"R\".\"c\"\n"},
    {"SELECT * FROM K.S.L CROSS JOIN K.S.R", -1,
     "AECrossJoin\n"
     "    AETable: K.S.L\n"
     "    AETable: K.S.R\n"},
};

// Supplies the engine objects that a comparison needs for its context. The members are declared in
// the order in which they depend on each other: connection, statement, engine, context. C++
// initializes them in that order and destroys them in reverse, so the addresses passed on in the
// constructor outlive their users; moving a member would break this.
class AEJoinOutlineTest : public ::testing::Test
{
public:
    AEJoinOutlineTest()
        : m_statement(&m_connection), m_engine(&m_statement), m_context(&m_statement, &m_engine)
    {
    }

    // The comparison of the first column of each operand.
    AutoPtr<AEBooleanExpr> FirstColumnsEqual(AERelationalExpr* in_join)
    {
        // The columns point at the join's own operands, so the join has to exist before its
        // condition can be made, and both operands must be named relations.
        SQLEngine::AENamedRelationalExpr* leftTable =
            in_join->GetChild(0)->GetAsRelationalExpr()->GetAsNamedRelationalExpr();
        SQLEngine::AENamedRelationalExpr* rightTable =
            in_join->GetChild(1)->GetAsRelationalExpr()->GetAsNamedRelationalExpr();
        // A comparison takes a value list on each side, even for a single column, which is why the
        // outlines show an extra level.
        AutoPtr<AEValueList> left(new AEValueList());
        left->AddNode(SharedPtr<AEValueExpr>(new SQLEngine::AEColumn(leftTable, 0)));
        AutoPtr<AEValueList> right(new AEValueList());
        right->AddNode(SharedPtr<AEValueExpr>(new SQLEngine::AEColumn(rightTable, 0)));
        return AutoPtr<AEBooleanExpr>(
            new AEComparison(&m_context, SQLEngine::SE_COMP_EQUAL, std::move(left), std::move(right)));
    }

    VaravTest::TestDriver m_driver;
    FakeEngineConnection m_connection;
    FakeEngineStatement m_statement;
    FakeEngine m_engine;
    SQLEngine::DSIExtDataEngineContext m_context;
};

TEST_F(AEJoinOutlineTest, JoinsAreLoggedWithTheirTypeOperandsAndCondition)
{
    ScopedTestSettings settings;
    VaravTest::TempDirectory directory;
    for (const JoinOutlineCase& c : kJoinOutlineCases)
    {
        SCOPED_TRACE(c.m_sql);
        AutoPtr<AERelationalExpr> join;
        if (c.m_kind < 0)
        {
            join.Attach(new AECrossJoin(JoinTableOver(JoinLeftStore()), JoinTableOver(JoinRightStore())));
        }
        else
        {
            // Built without a condition at first, since the condition refers to tables that the
            // join already owns; it is added on the next line, and only then does the join
            // validate.
            join.Attach(new AEJoin(static_cast<AEJoinType>(c.m_kind), JoinTableOver(JoinLeftStore()),
                                   JoinTableOver(JoinRightStore())));
            join->GetAsJoin()->SetJoinCond(FirstColumnsEqual(join.Get()));
            join->Validate();
        }
        // The distance of the case from the start of the array is its index, so each case writes
        // to a file of its own, from AEJoin0.log on. This needs c to be a reference into the array
        // and not a copy.
        const std::string path =
            directory.File(std::string("AEJoin") + std::to_string(&c - kJoinOutlineCases) + ".log");
        {
            // The log lives in a block of its own, so it is closed before the file is opened for
            // reading.
            SQLEngine::AETreeLog log(path.c_str(), Support::LOG_TRACE);
            log.DumpToLog(join.Get());
        }
        std::ifstream file(path);
        std::stringstream content;
        content << file.rdbuf();
        // The entire file is compared, so an additional line or a change in indentation fails the
        // test too.
        EXPECT_EQ(c.m_outline, content.str());
    }
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
