// Nested-loop joins over the seeded store's PEOPLE (NULL and duplicate DEPT_ID) and DEPTS,
// each tree's rows compared with the SQLite-checked record of the same SQL.
#include "Executor/ETree/ETTestConditions.h"
#include "Executor/ETree/ETTreeFixture.h"

#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/Executor/ETree/ETTreeLog.h"
#include "SQLEngine/Executor/ETree/Relational/ETCrossJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETFullOuterJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETInnerJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETLeftOuterJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETRightOuterJoin.h"

#include <memory>
#include <string>
#include <vector>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace Tests
{
namespace ETTreeTest
{
namespace
{

// Runs each kind of join over the same two tables and compares the rows with recorded results. The
// fixture class builds a join from a kind and a condition, choosing which operand must be able to
// read as NULL, and the factory function above it picks the node class. Conditions keep raw
// pointers to the operands, so they are built before the operands are moved into the join.
// ETRunTree opens and closes the tree itself; tests that use ETReadRows or ETMoveNext call Open,
// Reset and Close on their own. Beyond rows, the tests cover column order, log text, row counts,
// repeated passes and bookmarks.
const char* const kETJoinTestTrees = "ExecutionTrees.test";
// PEOPLE then DEPTS.
const char* const kETJoinTestLetters = "ITTIIITR";
// Key positions are relative to each key's own table, not to the join row. In a PEOPLE-DEPTS row
// the five PEOPLE columns take 0 to 4, so D.DEPT_ID is column 0 here but column 5 of the join.
const uint16_t kETJoinTestPeopleDeptId = 4;
const uint16_t kETJoinTestPeopleId = 0;
const uint16_t kETJoinTestDeptsDeptId = 0;

// The kind decides both the node class and which operand is created as one that can be padded with
// NULLs, so a new kind needs a case in ETJoinTestMake and a look at the flags in PeopleWithDepts.
enum ETJoinTestKind
{
    ETJT_CROSS,
    ETJT_INNER,
    ETJT_LEFT,
    ETJT_RIGHT,
    ETJT_FULL
};

enum ETJoinTestCondition
{
    ETJT_COND_TRUE,
    ETJT_COND_FALSE,
    // Kept apart from FALSE because an ON condition over a NULL key gives UNKNOWN; a join must
    // treat both as no match.
    ETJT_COND_UNKNOWN,
    // P.DEPT_ID = D.DEPT_ID
    ETJT_COND_KEY
};

// Takes ownership of both operands and the condition, and hands them to the new node. Operands are
// always passed in SQL order, left then right, even for the right join, which swaps them
// internally.
AutoPtr<ETRelationalExpr> ETJoinTestMake(ETJoinTestKind in_kind, AutoPtr<ETRelationalExpr> in_left,
                                         AutoPtr<ETRelationalExpr> in_right,
                                         AutoPtr<ETBooleanExpr> in_condition)
{
    switch (in_kind)
    {
    case ETJT_CROSS:
        // A cross join has no ON condition, so in_condition is not passed on and is destroyed with
        // the parameter.
        return AutoPtr<ETRelationalExpr>(new ETCrossJoin(std::move(in_left), std::move(in_right)));
    case ETJT_INNER:
        return AutoPtr<ETRelationalExpr>(
            new ETInnerJoin(std::move(in_left), std::move(in_right), std::move(in_condition)));
    case ETJT_LEFT:
        return AutoPtr<ETRelationalExpr>(
            new ETLeftOuterJoin(std::move(in_left), std::move(in_right), std::move(in_condition)));
    case ETJT_RIGHT:
        return AutoPtr<ETRelationalExpr>(
            new ETRightOuterJoin(std::move(in_left), std::move(in_right), std::move(in_condition)));
    // FULL shares the default branch, so every path through the switch returns a node.
    case ETJT_FULL:
    default:
        return AutoPtr<ETRelationalExpr>(
            new ETFullOuterJoin(std::move(in_left), std::move(in_right), std::move(in_condition)));
    }
}

class ETJoinTest : public ETTreeFixture
{
protected:
    // PEOPLE P joined with DEPTS D; an outer join's inner side reads NULL past its rows.
    AutoPtr<ETRelationalExpr> PeopleWithDepts(ETJoinTestKind in_kind, ETJoinTestCondition in_condition,
                                              const TestStore::TestStoreTableKnobs& in_deptKnobs = {},
                                              const int32_t* in_deptMustBe = nullptr)
    {
        // The third argument marks an operand that may have to read as NULL. PEOPLE is padded when
        // a DEPTS row has no match, which happens in RIGHT and FULL joins; DEPTS below is the
        // mirror case for LEFT and FULL.
        AutoPtr<ETRelationalExpr> people =
            Table("STORE", "PEOPLE", ETJT_RIGHT == in_kind || ETJT_FULL == in_kind);
        AutoPtr<ETRelationalExpr> depts =
            Table("STORE", "DEPTS", ETJT_LEFT == in_kind || ETJT_FULL == in_kind, in_deptKnobs);
        AutoPtr<ETBooleanExpr> condition;
        switch (in_condition)
        {
        case ETJT_COND_TRUE:
            condition = AutoPtr<ETBooleanExpr>(new ETConstantCondition(ET_TRUE));
            break;
        case ETJT_COND_FALSE:
            condition = AutoPtr<ETBooleanExpr>(new ETConstantCondition(ET_FALSE));
            break;
        case ETJT_COND_UNKNOWN:
            condition = AutoPtr<ETBooleanExpr>(new ETConstantCondition(ET_UNKNOWN));
            break;
        case ETJT_COND_KEY:
            // Raw operand pointers are taken here, before the moves at the end. Moving an AutoPtr
            // passes on ownership without relocating the node, so the pointers stay valid inside
            // the join. in_deptMustBe is passed as a pointer so that a caller can change the value
            // between passes.
            condition = AutoPtr<ETBooleanExpr>(new ETIntegerEqualCondition(
                people.Get(), kETJoinTestPeopleDeptId, depts.Get(), kETJoinTestDeptsDeptId, in_deptMustBe));
            break;
        }
        return ETJoinTestMake(in_kind, std::move(people), std::move(depts), std::move(condition));
    }
};

// Seventeen cases: the cross join once, and four conditions for each of the other four kinds. The
// tree is rebuilt for each case, so no state carries over from one to the next.
TEST_F(ETJoinTest, EveryKindWithTrueFalseUnknownAndKeyConditionsGivesSQLitesRows)
{
    struct Case
    {
        ETJoinTestKind kind;
        ETJoinTestCondition condition;
        const char* record;
    };
    const Case kCases[] = {
        {ETJT_CROSS, ETJT_COND_TRUE, "cross"},        {ETJT_INNER, ETJT_COND_TRUE, "inner-true"},
        {ETJT_INNER, ETJT_COND_FALSE, "inner-false"}, {ETJT_INNER, ETJT_COND_UNKNOWN, "inner-unknown"},
        {ETJT_INNER, ETJT_COND_KEY, "inner-key"},     {ETJT_LEFT, ETJT_COND_TRUE, "left-true"},
        {ETJT_LEFT, ETJT_COND_FALSE, "left-false"},   {ETJT_LEFT, ETJT_COND_UNKNOWN, "left-unknown"},
        {ETJT_LEFT, ETJT_COND_KEY, "left-key"},       {ETJT_RIGHT, ETJT_COND_TRUE, "right-true"},
        {ETJT_RIGHT, ETJT_COND_FALSE, "right-false"}, {ETJT_RIGHT, ETJT_COND_UNKNOWN, "right-unknown"},
        {ETJT_RIGHT, ETJT_COND_KEY, "right-key"},     {ETJT_FULL, ETJT_COND_TRUE, "full-true"},
        {ETJT_FULL, ETJT_COND_FALSE, "full-false"},   {ETJT_FULL, ETJT_COND_UNKNOWN, "full-unknown"},
        {ETJT_FULL, ETJT_COND_KEY, "full-key"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.record);
        AutoPtr<ETRelationalExpr> join = PeopleWithDepts(c.kind, c.condition);
        // The left table's columns come first for every kind, RIGHT JOIN included.
        ASSERT_EQ(8, join->GetColumnCount());
        ETExpectRecordRows(ETRunTree(join.Get(), kETJoinTestLetters),
                           ETReadCorpusRecord(kETJoinTestTrees, c.record));
    }
}

// A full join must remember which right rows were matched in order to give the rest at the end.
// Here the right side cannot say in advance how many rows it has, and the result must still equal
// the records used for a known count.
TEST_F(ETJoinTest, FullOuterJoinOverARightSideOfUnknownCountGivesEachRightRowOnce)
{
    TestStore::TestStoreTableKnobs unknownCount;
    unknownCount.unknownRowCount = true;
    for (const ETJoinTestCondition condition : {ETJT_COND_FALSE, ETJT_COND_KEY})
    {
        SCOPED_TRACE(condition);
        AutoPtr<ETRelationalExpr> join = PeopleWithDepts(ETJT_FULL, condition, unknownCount);
        ETExpectRecordRows(
            ETRunTree(join.Get(), kETJoinTestLetters),
            ETReadCorpusRecord(kETJoinTestTrees, (ETJT_COND_KEY == condition) ? "full-key" : "full-false"));
    }
}

TEST_F(ETJoinTest, AnInnerJoinAsTheLeftOperandOfALeftJoinRoutesEveryColumn)
{
    // (PEOPLE P JOIN DEPTS D ON P.DEPT_ID = D.DEPT_ID) LEFT JOIN SALES.PEOPLE S ON S.PERSON_ID = P.ID,
    // built before anything is opened: the outer join takes the inner join's column count then.
    AutoPtr<ETRelationalExpr> people = Table("STORE", "PEOPLE");
    AutoPtr<ETRelationalExpr> depts = Table("STORE", "DEPTS");
    AutoPtr<ETRelationalExpr> sales = Table("SALES", "PEOPLE", true);
    // Both conditions need the tables after ownership has moved on, so the raw pointers are saved
    // first. The outer condition reads P directly through p, although by then PEOPLE belongs to
    // the inner join.
    ETRelationalExpr* p = people.Get();
    ETRelationalExpr* s = sales.Get();
    AutoPtr<ETBooleanExpr> onDept(
        new ETIntegerEqualCondition(p, kETJoinTestPeopleDeptId, depts.Get(), kETJoinTestDeptsDeptId));
    AutoPtr<ETRelationalExpr> inner(new ETInnerJoin(std::move(people), std::move(depts), std::move(onDept)));
    ASSERT_EQ(8, inner->GetColumnCount());
    AutoPtr<ETBooleanExpr> onPerson(new ETIntegerEqualCondition(s, 0, p, kETJoinTestPeopleId));
    ETLeftOuterJoin outer(std::move(inner), std::move(sales), std::move(onPerson));
    // Five PEOPLE columns, three DEPTS columns and two SALES.PEOPLE columns, which is also why the
    // letter string below has ten letters.
    ASSERT_EQ(10, outer.GetColumnCount());
    ETExpectRecordRows(ETRunTree(&outer, "ITTIIITRIR"),
                       ETReadCorpusRecord(kETJoinTestTrees, "inner-then-left"));
}

TEST_F(ETJoinTest, AFullOuterJoinRunAgainAfterResetOrCloseFindsTheUnmatchedRightRowsOfThatPass)
{
    // P FULL JOIN D ON P.DEPT_ID = D.DEPT_ID AND D.DEPT_ID = <dept>, the department changing between
    // passes as an outer value of a correlated sub-query would.
    int32_t dept = 10;
    // The condition reads dept through this pointer. dept is declared before the join and so
    // outlives it.
    AutoPtr<ETRelationalExpr> join = PeopleWithDepts(ETJT_FULL, ETJT_COND_KEY, {}, &dept);
    const ETCorpusRecord dept10 = ETReadCorpusRecord(kETJoinTestTrees, "full-key-dept10");
    const ETCorpusRecord dept20 = ETReadCorpusRecord(kETJoinTestTrees, "full-key-dept20");

    join->Open(DSI::DSI_FORWARD_ONLY);
    {
        SCOPED_TRACE("first pass");
        ETExpectRecordRows(ETReadRows(join.Get(), kETJoinTestLetters), dept10);
    }
    // The value changes while the join is still open, so only Reset separates the passes. If match
    // marks from the first pass survived, a right row matched then would be missing from the
    // unmatched rows of the second.
    dept = 20;
    join->Reset();
    {
        SCOPED_TRACE("after Reset");
        ETExpectRecordRows(ETReadRows(join.Get(), kETJoinTestLetters), dept20);
    }
    join->Close();
    dept = 10;
    join->Open(DSI::DSI_FORWARD_ONLY);
    {
        SCOPED_TRACE("after Close and Open");
        ETExpectRecordRows(ETReadRows(join.Get(), kETJoinTestLetters), dept10);
    }
    join->Close();
}

// A right join loops over its right operand, so its children are swapped while its columns are
// not. If columns followed child order, column 0 would be DEPT_ID and column 5 would be CITY.
TEST_F(ETJoinTest, ARightJoinDrivenByItsRightOperandListsTheLeftColumnsFirst)
{
    AutoPtr<ETRelationalExpr> join = PeopleWithDepts(ETJT_RIGHT, ETJT_COND_KEY);
    // Child 0 drives: the operand given as right.
    EXPECT_EQ(varav_wstring("ETTable: .STORE.DEPTS"), join->GetChild(0)->GetLogString());
    EXPECT_EQ(varav_wstring("ETTable: .STORE.PEOPLE"), join->GetChild(1)->GetLogString());
    varav_wstring name;
    join->GetColumn(0)->GetName(name);
    EXPECT_EQ(varav_wstring("ID"), name);
    join->GetColumn(5)->GetName(name);
    EXPECT_EQ(varav_wstring("DEPT_ID"), name);
    // PEOPLE has a DEPT_ID of its own at position 4, so the name at 5 alone would not settle the
    // layout; TITLE exists at 6 only if DEPTS starts at 5.
    join->GetColumn(6)->GetName(name);
    EXPECT_EQ(varav_wstring("TITLE"), name);
}

TEST_F(ETJoinTest, TheTreeLogNamesEveryJoinAndItsOperands)
{
    const struct
    {
        ETJoinTestKind kind;
        const char* outline;
    } kCases[] = {
        {ETJT_CROSS, "ETCrossJoin\n    ETTable: .STORE.PEOPLE\n    ETTable: .STORE.DEPTS"},
        {ETJT_INNER, "ETInnerJoin\n    ETTable: .STORE.PEOPLE\n    ETTable: .STORE.DEPTS"},
        {ETJT_LEFT, "ETLeftOuterJoin\n    ETTable: .STORE.PEOPLE\n    ETTable: .STORE.DEPTS"},
        {ETJT_RIGHT, "ETRightOuterJoin\n    ETTable: .STORE.DEPTS\n    ETTable: .STORE.PEOPLE"},
        {ETJT_FULL, "ETFullOuterJoin\n    ETTable: .STORE.PEOPLE\n    ETTable: .STORE.DEPTS"},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.outline);
        AutoPtr<ETRelationalExpr> join = PeopleWithDepts(c.kind, ETJT_COND_TRUE);
        const std::string dump = ETTreeLog::DumpToString(join.Get()).GetAsUTF8();
        // The outline is searched for as one piece with its line breaks and indentation, so this
        // checks the nesting and order of the operands as well as the names.
        EXPECT_NE(std::string::npos, dump.find(c.outline)) << dump;
    }
}

TEST_F(ETJoinTest, DataNeededPastTheLastColumnIsRefused)
{
    for (const ETJoinTestKind kind : {ETJT_CROSS, ETJT_INNER, ETJT_LEFT, ETJT_RIGHT, ETJT_FULL})
    {
        SCOPED_TRACE(kind);
        AutoPtr<ETRelationalExpr> join = PeopleWithDepts(kind, ETJT_COND_TRUE);
        // Eight columns make 7 the last valid index and 8 the first refused one.
        EXPECT_TRUE(join->GetDataNeeded(7));
        EXPECT_THROW(join->GetDataNeeded(8), SEInvalidArgumentException);
    }
}

TEST_F(ETJoinTest, ACrossJoinCountsTheProductOfItsOperandsUnlessOneIsUnknown)
{
    AutoPtr<ETRelationalExpr> known = PeopleWithDepts(ETJT_CROSS, ETJT_COND_TRUE);
    // 7 PEOPLE rows times 4 DEPTS rows.
    EXPECT_EQ(28U, known->GetRowCount());
    TestStore::TestStoreTableKnobs unknownCount;
    unknownCount.unknownRowCount = true;
    AutoPtr<ETRelationalExpr> unknown = PeopleWithDepts(ETJT_CROSS, ETJT_COND_TRUE, unknownCount);
    EXPECT_EQ(ETRelationalExpr::ROW_COUNT_UNKNOWN, unknown->GetRowCount());
    // The other kinds report an unknown count even when the condition is constantly true, since
    // the count does not depend on looking at the condition.
    for (const ETJoinTestKind kind : {ETJT_INNER, ETJT_LEFT, ETJT_RIGHT, ETJT_FULL})
    {
        EXPECT_EQ(ETRelationalExpr::ROW_COUNT_UNKNOWN,
                  PeopleWithDepts(kind, ETJT_COND_TRUE)->GetRowCount());
    }
}

TEST_F(ETJoinTest, ABookmarkOfAJoinRowLeadsBackToBothRows)
{
    AutoPtr<ETRelationalExpr> join = PeopleWithDepts(ETJT_INNER, ETJT_COND_KEY);
    // Two 8-byte operand bookmarks side by side. An inner join never pads, so it needs no extra
    // byte for a padded side.
    ASSERT_EQ(16U, join->GetBookmarkSize());
    join->Open(DSI::DSI_FORWARD_ONLY);
    ASSERT_TRUE(ETMoveNext(join.Get()));
    // The second row is bookmarked so that the single move after Reset lands elsewhere and
    // GotoBookmark has to change the position. Reading to the end in between moves both operands
    // away from it.
    ASSERT_TRUE(ETMoveNext(join.Get()));
    const std::string first = ETReadValue(join.Get(), 1, 'T') + "/" + ETReadValue(join.Get(), 6, 'T');
    std::vector<uint8_t> bookmark(16);
    join->GetBookmark(bookmark.data());
    while (ETMoveNext(join.Get()))
    {
    }
    join->Reset();
    ASSERT_TRUE(ETMoveNext(join.Get()));
    ASSERT_TRUE(join->GotoBookmark(bookmark.data()));
    EXPECT_EQ(first, ETReadValue(join.Get(), 1, 'T') + "/" + ETReadValue(join.Get(), 6, 'T'));
    join->Close();

    TestStore::TestStoreTableKnobs noBookmarks;
    noBookmarks.noBookmarks = true;
    // One operand without bookmarks is enough to leave the whole join without them.
    EXPECT_EQ(0U, PeopleWithDepts(ETJT_INNER, ETJT_COND_KEY, noBookmarks)->GetBookmarkSize());
}

// A padded row's bookmark is well defined: the padded operand's part zero-filled and a last byte
// naming the padded side (1 left, 2 right); going back to it reads NULL for that side again.
TEST_F(ETJoinTest, ABookmarkOfAPaddedRowLeadsBackToThePaddedRow)
{
    struct Case
    {
        ETJoinTestKind kind;
        // The row (from 1) whose bookmark is taken, and the padded side it shows.
        int row;
        uint8_t mark;
        uint16_t keptColumn;
        char keptLetter;
        uint16_t paddedColumn;
    };
    // With a false condition LEFT gives 7 padded rows, RIGHT gives 4, and FULL gives the 7 left
    // rows followed by the 4 right ones. So row 3 of FULL is padded on the right, while row 9 is
    // the second DEPTS row, padded on the left.
    const Case kCases[] = {
        {ETJT_LEFT, 2, 2, 1, 'T', 6},
        {ETJT_RIGHT, 3, 2, 6, 'T', 1},
        {ETJT_FULL, 3, 2, 1, 'T', 6},
        {ETJT_FULL, 9, 1, 6, 'T', 1},
    };
    for (const Case& c : kCases)
    {
        // Combines kind and row into one number, for example 4 * 100 + 9 = 409 for the last case,
        // which tells the two FULL cases apart.
        SCOPED_TRACE(static_cast<int>(c.kind) * 100 + c.row);
        AutoPtr<ETRelationalExpr> join = PeopleWithDepts(c.kind, ETJT_COND_FALSE);
        ASSERT_EQ(17U, join->GetBookmarkSize());
        join->Open(DSI::DSI_FORWARD_ONLY);
        for (int i = 0; i < c.row; ++i)
        {
            ASSERT_TRUE(ETMoveNext(join.Get()));
        }
        const std::string kept = ETReadValue(join.Get(), c.keptColumn, c.keptLetter);
        // Filled with a non-zero pattern so that a byte GetBookmark leaves unwritten shows up in
        // the zero check below.
        std::vector<uint8_t> bookmark(17, 0xAA);
        join->GetBookmark(bookmark.data());
        EXPECT_EQ(c.mark, bookmark[16]);
        // The left operand's part is bytes 0 to 7, the right one's is 8 to 15, and the mark is
        // byte 16.
        const size_t paddedStart = (1 == c.mark) ? 0 : 8;
        for (size_t i = paddedStart; i < paddedStart + 8; ++i)
        {
            EXPECT_EQ(0, bookmark[i]) << i;
        }
        while (ETMoveNext(join.Get()))
        {
        }
        join->Reset();
        ASSERT_TRUE(ETMoveNext(join.Get()));
        ASSERT_TRUE(join->GotoBookmark(bookmark.data()));
        EXPECT_EQ(kept, ETReadValue(join.Get(), c.keptColumn, c.keptLetter));
        EXPECT_EQ("NULL", ETReadValue(join.Get(), c.paddedColumn, 'T'));
        join->Close();
    }
}

TEST_F(ETJoinTest, AConditionThatIsNeverTrueStillReadsEveryLeftRowOnceAndPadsItInOuterJoins)
{
    AutoPtr<ETRelationalExpr> join = PeopleWithDepts(ETJT_LEFT, ETJT_COND_UNKNOWN);
    const std::vector<ETTextRow> rows = ETRunTree(join.Get(), kETJoinTestLetters);
    // One row for each PEOPLE row: UNKNOWN matches nothing, and a left row is padded once, not
    // once for each DEPTS row it was compared with.
    ASSERT_EQ(7U, rows.size());
    for (const ETTextRow& row : rows)
    {
        EXPECT_EQ("NULL", row[5]);
        EXPECT_EQ("NULL", row[6]);
        EXPECT_EQ("NULL", row[7]);
    }
}

} // namespace
} // namespace ETTreeTest
} // namespace Tests
} // namespace Varav
