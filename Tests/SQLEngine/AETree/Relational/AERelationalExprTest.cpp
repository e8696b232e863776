/*
 * Tests what relational nodes share: marks and links, cloning, the register of columns that refer
 * to a table, the spread of the caching mark, and the handing on of an execution relation. Tables
 * are joined by a small pair node defined here, so a call on the parent can be watched reaching
 * both operands. Columns register with their table when built and leave when destroyed or moved to
 * another table. Further cases cover derived tables, row constructors and insertion tables,
 * including which arguments they refuse and what they own.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/AETree/Relational/AEBinaryRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AEInsertionTable.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Relational/AETableConstructor.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEValueSubQuery.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AEBinaryRelationalExpr;
using SQLEngine::AEColumn;
using SQLEngine::AEInsertionTable;
using SQLEngine::AENode;
using SQLEngine::AERelationalExpr;
using SQLEngine::AESubQuery;
using SQLEngine::AETable;
using SQLEngine::AETableConstructor;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueList;
using SQLEngine::AEValueSubQuery;

// Two relations side by side, with the columns of both.
class TestPair final : public AEBinaryRelationalExpr
{
public:
    TestPair(AutoPtr<AERelationalExpr> in_left, AutoPtr<AERelationalExpr> in_right)
        : AEBinaryRelationalExpr(std::move(in_left), std::move(in_right))
    {
    }
    // Clone relies on this constructor, and the base class does the copying of the operands.
    TestPair(const TestPair& in_other) : AEBinaryRelationalExpr(in_other) {}
    void AcceptVisitor(SQLEngine::AENodeVisitor& in_visitor) override { in_visitor.DefaultVisit(this); }
    AENode* Clone() const override { return new TestPair(*this); }
    SQLEngine::AENodeType GetNodeType() const override { return SQLEngine::AE_NT_CROSS_JOIN; }
    varav_wstring GetLogString() const override { return varav_wstring("TestPair"); }
    uint16_t GetColumnCount() const override
    {
        // The sum of two 16-bit counts is computed as int, so it is cast back.
        return static_cast<uint16_t>(GetLeftOperand()->GetColumnCount() +
                                     GetRightOperand()->GetColumnCount());
    }
    DSI::IColumn* GetColumn(uint16_t in_column) override
    {
        const uint16_t left = GetLeftOperand()->GetColumnCount();
        // Numbers run through the left operand first and then the right. With three columns on
        // each side, 4 becomes column 1 of the right one. A number past both is passed on to the
        // right operand with the left count taken off.
        return (in_column < left) ? GetLeftOperand()->GetColumn(in_column)
                                  : GetRightOperand()->GetColumn(static_cast<uint16_t>(in_column - left));
    }
    // Does nothing, as no case here follows which columns need data.
    void SetDataNeeded(uint16_t, bool) override {}
};

AutoPtr<AERelationalExpr> Relation(AutoPtr<AETable> in_table)
{
    // An owner of a table is turned into an owner of a general relation by releasing and wrapping
    // again, which leaves the argument empty.
    return AutoPtr<AERelationalExpr>(in_table.Detach());
}

AutoPtr<AERelationalExpr> Pair(AutoPtr<AERelationalExpr> in_left, AutoPtr<AERelationalExpr> in_right)
{
    return AutoPtr<AERelationalExpr>(new TestPair(std::move(in_left), std::move(in_right)));
}

TEST(AERelationalExprTest, ANewRelationHasNoMarksLinksOrColumns)
{
    AutoPtr<AETable> table = MakeSampleTable();
    EXPECT_FALSE(table->IsOuterJoinExpr());
    EXPECT_FALSE(table->CanUseCache());
    EXPECT_EQ(nullptr, table->GetMaterializedExpr());
    EXPECT_EQ(nullptr, table->GetOrigin());
    EXPECT_TRUE(table->GetReferencedColumns().empty());
    EXPECT_TRUE(table->IsNamed());
    EXPECT_FALSE(table->IsBinaryRelationalExpr());
    // Asking a node for a kind it is not throws instead of returning null, and the first parameter
    // names the conversion that was asked for.
    const CaughtAlgebraError caught = CatchAlgebraError([&] { table->GetAsJoin(); });
    EXPECT_EQ("InvalidOperation", caught.m_key);
    ASSERT_FALSE(caught.m_params.empty());
    EXPECT_EQ("GetAsJoin", caught.m_params[0]);
    EXPECT_EQ("GetAsSort", CatchAlgebraError([&] { table->GetAsSort(); }).m_params.at(0));
}

TEST(AERelationalExprTest, ACloneRecordsItsOriginAndStartsWithoutLinks)
{
    AutoPtr<AETable> table = MakeSampleTable();
    table->SetCanUseCache(true);
    table->SetIsOuterJoinExpr(true);
    TestETRelation executed(SQLEngine::ET_NT_CONVERT, table->GetTable()->GetSelectColumns());
    table->SetMaterializedExpr(&executed);
    // Building the column registers it with the table. The source therefore has an entry, and the
    // empty list checked on the copy shows that registrations are not cloned.
    AEColumn column(table.Get(), 0);
    AutoPtr<AENode> clone(table->Clone());
    AERelationalExpr* copy = clone->GetAsRelationalExpr();
    EXPECT_EQ(table.Get(), copy->GetOrigin());
    EXPECT_TRUE(copy->CanUseCache());
    EXPECT_TRUE(copy->IsOuterJoinExpr());
    // The two marks are copied, but the link to the execution relation is not.
    EXPECT_EQ(nullptr, copy->GetMaterializedExpr());
    EXPECT_TRUE(copy->GetReferencedColumns().empty());
    // The origin is the direct source, so the second clone names the first one and not the table
    // at the start.
    AutoPtr<AENode> cloneOfClone(copy->Clone());
    EXPECT_EQ(copy, cloneOfClone->GetAsRelationalExpr()->GetOrigin());
}

TEST(AERelationalExprTest, CachingFollowsRelationalChildrenOnly)
{
    AutoPtr<AETable> inner = MakeSampleTable();
    AETable* innerTable = inner.Get();
    SharedPtr<AEValueExpr> scalar(new AEValueSubQuery(Relation(std::move(inner)), true));
    // The scalar sub-query marked its own table; start again from nothing.
    innerTable->SetCanUseCache(false);
    AutoPtr<AEValueList> row(new AEValueList());
    row->AddNode(scalar);
    AutoPtr<AERelationalExpr> constructor(new AETableConstructor(std::move(row)));
    AutoPtr<AERelationalExpr> left = Relation(MakeSampleTable());
    AERelationalExpr* leftNode = left.Get();
    AERelationalExpr* constructorNode = constructor.Get();
    AutoPtr<AERelationalExpr> pair = Pair(std::move(left), std::move(constructor));
    // The mark goes down to both operands of the pair. It stops at the constructor, because the
    // inner table hangs below a value in the row and is not a relational child.
    pair->SetCanUseCache(true);
    EXPECT_TRUE(pair->CanUseCache());
    EXPECT_TRUE(leftNode->CanUseCache());
    EXPECT_TRUE(constructorNode->CanUseCache());
    EXPECT_FALSE(innerTable->CanUseCache());
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { pair->GetChild(2); }).m_key);
    EXPECT_EQ(2u, pair->GetChildCount());
    EXPECT_EQ(pair.Get(), pair->GetAsBinaryRelationalExpr());
}

TEST(AERelationalExprTest, ColumnRegistryKeepsOneEntryPerRegistration)
{
    AutoPtr<AETable> table = MakeSampleTable();
    AutoPtr<AETable> other = MakeSampleTable();
    // Declared after the tables, so the columns are destroyed first and their tables still exist
    // when they unregister.
    AEColumn first(table.Get(), 0);
    AEColumn second(table.Get(), 1);
    table->RemoveReferencedColumn(&second);
    // Removing a column that has no entry is harmless and leaves the others alone.
    table->RemoveReferencedColumn(&second);
    EXPECT_EQ(std::vector<AEColumn*>{&first}, table->GetReferencedColumns());
    // The column was registered by its constructor, so it now has two entries. One removal takes
    // away one of them, and the check below still finds the other.
    table->AddReferencedColumn(&first);
    table->RemoveReferencedColumn(&first);
    EXPECT_EQ(std::vector<AEColumn*>{&first}, table->GetReferencedColumns());
    // Give the second back its entry so that it unregisters cleanly.
    table->AddReferencedColumn(&second);
    // Rebinding moves the entry: it leaves the old table's list and joins the new one's.
    second.SetNamedRelationalExpr(other.Get());
    EXPECT_EQ(std::vector<AEColumn*>{&first}, table->GetReferencedColumns());
    EXPECT_EQ(std::vector<AEColumn*>{&second}, other->GetReferencedColumns());
}

TEST(AERelationalExprTest, ColumnsLeaveTheRegistryFromAnyPlaceAndTheRestKeepTheirOrder)
{
    AutoPtr<AETable> table = MakeSampleTable();
    std::vector<std::unique_ptr<AEColumn>> columns;
    for (uint16_t i = 0; i < 6; ++i)
    {
        // Column numbers alternate between 0 and 1, so several entries share a number. The
        // register tracks the column objects, not the positions they refer to. Holding each by its
        // own pointer lets the test destroy them in any order.
        columns.emplace_back(new AEColumn(table.Get(), static_cast<uint16_t>(i % 2)));
    }
    // Turns positions in the vector into the expected pointers. A position already reset would
    // give null, so each call lists only the columns still alive, in order of registration.
    const auto registered = [&](std::initializer_list<size_t> in_indexes)
    {
        std::vector<AEColumn*> expected;
        for (size_t i : in_indexes)
        {
            expected.push_back(columns[i].get());
        }
        return expected;
    };
    // Middle, front, back, then the middle again of what is left.
    columns[2].reset();
    EXPECT_EQ(registered({0, 1, 3, 4, 5}), table->GetReferencedColumns());
    columns[0].reset();
    EXPECT_EQ(registered({1, 3, 4, 5}), table->GetReferencedColumns());
    columns[5].reset();
    EXPECT_EQ(registered({1, 3, 4}), table->GetReferencedColumns());
    columns[3].reset();
    EXPECT_EQ(registered({1, 4}), table->GetReferencedColumns());
    columns[1].reset();
    columns[4].reset();
    EXPECT_TRUE(table->GetReferencedColumns().empty());
}

TEST(AERelationalExprTest, MaterializingHandsTheExecutionRelationToEveryColumnBelow)
{
    AutoPtr<AETable> left = MakeSampleTable();
    AutoPtr<AETable> right = MakeSampleTable();
    AEColumn leftColumn(left.Get(), 0);
    AEColumn rightColumn(right.Get(), 1);
    AutoPtr<AERelationalExpr> pair = Pair(Relation(std::move(left)), Relation(std::move(right)));
    TestETRelation executed(SQLEngine::ET_NT_CONVERT, nullptr);
    // Called on the pair, with which no column is registered. The relation has to travel down to
    // both tables and from there to their registered columns.
    pair->UpdateReferencedColumns(&executed);
    EXPECT_EQ(&executed, leftColumn.GetMaterializedRelationalExpr());
    EXPECT_EQ(&executed, rightColumn.GetMaterializedRelationalExpr());
}

TEST(AERelationalExprTest, ADerivedTableCachesByCorrelation)
{
    for (bool isCorrelated : {false, true})
    {
        SCOPED_TRACE(isCorrelated);
        AutoPtr<AETable> left = MakeSampleTable();
        AutoPtr<AETable> right = MakeSampleTable();
        AETable* leftNode = left.Get();
        AutoPtr<AERelationalExpr> pair = Pair(Relation(std::move(left)), Relation(std::move(right)));
        AERelationalExpr* pairNode = pair.Get();
        // Takes over the pair, so the case looks at the nodes below through the raw pointers kept
        // earlier.
        AESubQuery derived(std::move(pair), varav_wstring("d"), isCorrelated, true);
        derived.EvaluateUseCaching();
        EXPECT_FALSE(derived.CanUseCache());
        // Without correlation the whole operand may be cached. With it the pair may not, but its
        // left table still is: the mark then starts one level lower. The derived table itself is
        // unmarked in both runs.
        EXPECT_EQ(!isCorrelated, pairNode->CanUseCache());
        EXPECT_TRUE(leftNode->CanUseCache());
        EXPECT_EQ(isCorrelated, derived.IsCorrelated());
        EXPECT_TRUE(derived.IsInFromClause());
        // Three columns from each sample table, and column 0 is the first of the left one.
        EXPECT_EQ(6, derived.GetColumnCount());
        EXPECT_EQ("A", NameOf(derived.GetColumn(0)));
    }
    EXPECT_EQ("InvalidArgument",
              CatchAlgebraError(
                  [] { AESubQuery derived(AutoPtr<AERelationalExpr>(), varav_wstring("d"), false, true); })
                  .m_key);
}

TEST(AERelationalExprTest, ATableConstructorHasTheColumnsOfItsRow)
{
    AutoPtr<AEValueList> row(new AEValueList());
    row->AddNode(Value("a"));
    row->AddNode(Value("b"));
    row->AddNode(Value("c"));
    AETableConstructor constructor(std::move(row));
    EXPECT_EQ(3, constructor.GetColumnCount());
    EXPECT_EQ("c", NameOf(constructor.GetColumn(2)));
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { constructor.GetColumn(3); }).m_key);
    // The row is the only child, so child 1 is already out of range.
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { constructor.GetChild(1); }).m_key);
    // The braces matter: with parentheses this would declare a function named empty and construct
    // nothing.
    EXPECT_EQ("InvalidArgument",
              CatchAlgebraError([] { AETableConstructor empty{AutoPtr<AEValueList>()}; }).m_key);
}

AutoPtr<AEValueList> Row(size_t in_length)
{
    AutoPtr<AEValueList> row(new AEValueList());
    for (size_t i = 0; i < in_length; ++i)
    {
        // The values are all alike because the insertion cases depend only on how many there are.
        row->AddNode(Value("v"));
    }
    return row;
}

AutoPtr<DSI::IColumns> TwoColumns()
{
    // The two numbers are the SQL types of the columns. The copy test below finds the second again
    // as column c1 with type 12.
    return AutoPtr<DSI::IColumns>(MakeColumns({4, 12}).Detach());
}

TEST(AERelationalExprTest, InsertionRowsMustMatchTheColumns)
{
    Support::AutoVector<AEValueList> rows;
    rows.TakeOwnership(Row(2).Detach());
    rows.TakeOwnership(Row(3).Detach());
    // The first row fits the two columns and the second has one value too many. The error gives
    // the column count first and then the length of the row, hence "2" and "3".
    const CaughtAlgebraError caught = CatchAlgebraError([&] { AEInsertionTable table(TwoColumns(), rows); });
    EXPECT_EQ("InvalidNumberInsertValues", caught.m_key);
    EXPECT_EQ((std::vector<std::string>{"2", "3"}), caught.m_params);
    // Rows are taken over one at a time. The row that fitted has already left the vector and its
    // slot is null, while the refused row still belongs to the caller.
    EXPECT_EQ(nullptr, rows[0]);
    ASSERT_NE(nullptr, rows[1]);
}

// The copy must not lean on the source's column definitions: freeing the source first is
// checked under the address sanitizer.
TEST(AERelationalExprTest, ACopiedInsertionTableOutlivesItsSource)
{
    Support::AutoVector<AEValueList> rows;
    rows.TakeOwnership(Row(2).Detach());
    rows.TakeOwnership(Row(2).Detach());
    AutoPtr<AEInsertionTable> table(new AEInsertionTable(TwoColumns(), rows));
    // Each row is a child, so two rows give children 0 and 1, and 2 is out of range.
    EXPECT_EQ(2u, table->GetChildCount());
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { table->GetChild(2); }).m_key);
    AutoPtr<AENode> clone(table->Clone());
    EXPECT_TRUE(table->IsEquivalent(clone.Get()));
    // The rows are copied, not shared, and each copied row names the clone as its parent.
    EXPECT_NE(table->GetChild(0), clone->GetChild(0));
    EXPECT_EQ(clone.Get(), clone->GetChild(1)->GetParent());
    table.Clear();
    AERelationalExpr* copy = clone->GetAsRelationalExpr();
    // An ASSERT, because the lines below read column 1 and need both columns to be there.
    ASSERT_EQ(2, copy->GetColumnCount());
    EXPECT_EQ("c1", NameOf(copy->GetColumn(1)));
    EXPECT_EQ(12, copy->GetColumn(1)->GetMetadata()->GetSqlType());
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
