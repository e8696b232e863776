/*
 * Checks how a column reference takes its name, type and nullability from the relation it points
 * at, and how that relation keeps a list of the references made to it. The tests put AEColumn
 * objects on a table by zero-based index and look from both sides: at what the column answers and
 * at what GetReferencedColumns lists. Later tests attach an execution relation, which can take
 * over the nullability answer, and wrap a table in a scalar sub-query, which has an answer of its
 * own.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/AETree/AEColumnInfo.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Value/AEValueSubQuery.h"
#include "SQLEngine/DSIExt/DSIExtColumnRef.h"

#include <gtest/gtest.h>

#include <sql.h>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AEColumn;
using SQLEngine::AEColumnInfo;
using SQLEngine::AENode;
using SQLEngine::AERelationalExpr;
using SQLEngine::AETable;
using SQLEngine::AEValueSubQuery;

TEST(AEColumnTest, AReferenceAnswersThroughItsRelationsColumn)
{
    AutoPtr<AETable> table = MakeSampleTable();
    AEColumn column(table.Get(), 1);
    EXPECT_EQ("b", NameOf(&column));
    EXPECT_EQ(12, column.GetMetadata()->GetSqlType());
    EXPECT_EQ(0, column.IsNullable());
    EXPECT_EQ(table->GetColumn(1)->GetColumnMetadata(), column.GetColumnMetadata());
    EXPECT_EQ(&column, column.GetAsColumn());
    // Constructing the column was enough to put it in the table's list; no separate call registers
    // it.
    EXPECT_EQ(std::vector<AEColumn*>{&column}, table->GetReferencedColumns());
    EXPECT_EQ("AEColumn: \"K\".\"S\".\"T\".\"b\"", column.GetLogString().GetAsUTF8());

    // Empty catalog and schema names are left out of the log text altogether, so only two quoted
    // parts remain instead of four.
    AETable bare(MakeTable("", "", "T", {{"C1", 4, false, 1}}));
    AEColumn bareColumn(&bare, 0);
    EXPECT_EQ("AEColumn: \"T\".\"C1\"", bareColumn.GetLogString().GetAsUTF8());
}

// Only a column of a data-engine table is handed to the data engine as a table column.
TEST(AEColumnTest, OnlyAColumnOfATableGivesATableColumnReference)
{
    AutoPtr<AETable> table = MakeSampleTable();
    AEColumn tableColumn(table.Get(), 2);
    // The sub-query takes over a second sample table, so derivedColumn refers to the sub-query and
    // not to a table directly.
    SQLEngine::AESubQuery derived(AutoPtr<AERelationalExpr>(MakeSampleTable().Detach()), varav_wstring("d"),
                                  false, true);
    AEColumn derivedColumn(&derived, 1);
    TestValueExpr literal("x", 4);
    // The references below start out filled with this table, so a refusal that still wrote to its
    // output would show up as a changed pointer.
    const SharedPtr<SQLEngine::DSIExtResultSet> before =
        MakeTable("", "", "OTHER", {{"z", 4, false, 1}});
    struct Case
    {
        const char* m_name;
        const AENode* m_node;
    };
    const Case kRefused[] = {{"null", nullptr},
                             {"value", &literal},
                             {"column of a derived table", &derivedColumn},
                             {"table", table.Get()}};
    for (const Case& c : kRefused)
    {
        SCOPED_TRACE(c.m_name);
        // A fresh reference for each case keeps a write in one case from hiding or causing a
        // failure in the next.
        SQLEngine::DSIExtColumnRef ref(before, 0);
        EXPECT_FALSE(SQLEngine::GetTableColRef(c.m_node, ref));
        EXPECT_EQ(before.Get(), ref.m_table.Get());
        EXPECT_EQ(0, ref.m_colIndex);
    }
    // Success must replace both parts: the table changes from OTHER to the sample table and the
    // index from 0 to 2.
    SQLEngine::DSIExtColumnRef ref(before, 0);
    ASSERT_TRUE(SQLEngine::GetTableColRef(&tableColumn, ref));
    EXPECT_EQ(table->GetTable().Get(), ref.m_table.Get());
    EXPECT_EQ(2, ref.m_colIndex);
    EXPECT_EQ(table->GetColumn(2)->GetColumnMetadata(), SQLEngine::GetColumn(ref)->GetColumnMetadata());
}

// The table and index that AEColumn accepts directly are refused when they come in an AEColumnInfo
// built from just those two. Neither refused constructor may leave an entry in the table's list,
// which would point at an object that never came to exist.
TEST(AEColumnTest, ReferencesNeedACompleteResolution)
{
    AutoPtr<AETable> table = MakeSampleTable();
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([] { AEColumn column(nullptr, 0); }).m_key);
    AEColumnInfo info(table.Get(), 0);
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { AEColumn column(info); }).m_key);
    EXPECT_TRUE(table->GetReferencedColumns().empty());
}

// Two separate objects for column 2 of one table are equal. Giving only one of them an execution
// relation ends that, although the column and table still match.
TEST(AEColumnTest, ReferencesAreEqualByColumnRelationAndExecutionRelation)
{
    AutoPtr<AETable> table = MakeSampleTable();
    AEColumn first(table.Get(), 2);
    AEColumn second(table.Get(), 2);
    AEColumn third(table.Get(), 1);
    EXPECT_TRUE(first.IsEqual(&second));
    EXPECT_FALSE(first.IsEqual(&third));
    TestETRelation executed(SQLEngine::ET_NT_CONVERT, nullptr);
    first.SetMaterializedRelationalExpr(&executed);
    EXPECT_FALSE(first.IsEqual(&second));
}

// The order of the two Clear calls is the test: the table goes first, so the column's destructor
// must not try to leave a list that is already gone. There is no expectation because reaching the
// end without touching freed memory is the result.
TEST(AEColumnTest, AReferenceOutlivingItsRelationLeavesItAlone)
{
    AutoPtr<AETable> table = MakeSampleTable();
    AutoPtr<AEColumn> column(new AEColumn(table.Get(), 0));
    table.Clear();
    column.Clear();
}

TEST(AEColumnTest, ACloneIsRegisteredWithTheSameRelation)
{
    AutoPtr<AETable> table = MakeSampleTable();
    AEColumn column(table.Get(), 0);
    AutoPtr<AENode> clone(column.Clone());
    // The list keeps the order of creation, with the original first and its clone second.
    EXPECT_EQ((std::vector<AEColumn*>{&column, clone->GetAsValueExpr()->GetAsColumn()}),
              table->GetReferencedColumns());
    EXPECT_TRUE(column.IsEquivalent(clone.Get()));
    // Destroying the clone removes its own entry only, so the list shrinks from two columns back
    // to the original.
    clone.Clear();
    EXPECT_EQ(std::vector<AEColumn*>{&column}, table->GetReferencedColumns());
}

// Pairs the type of an execution relation with whether the column must take its nullability from
// that relation.
struct ExecutionCase
{
    SQLEngine::ETNodeType m_type;
    bool m_asksExecution;
};

// ET_NT_CONVERT is the counter-example: the column has an execution relation there too, but keeps
// its table's answer.
const ExecutionCase kExecutionCases[] = {
    {SQLEngine::ET_NT_LEFT_OUTER_JOIN, true},
    {SQLEngine::ET_NT_RIGHT_OUTER_JOIN, true},
    {SQLEngine::ET_NT_FULL_OUTER_JOIN, true},
    {SQLEngine::ET_NT_INDEXED_LEFT_OUTER_JOIN, true},
    {SQLEngine::ET_NT_INDEXED_RIGHT_OUTER_JOIN, true},
    {SQLEngine::ET_NT_INDEXED_RESULT, true},
    {SQLEngine::ET_NT_CONVERT, false},
};

// Below an outer join a column may be NULL whatever its table says.
TEST(AEColumnTest, BelowAnOuterJoinTheJoinsColumnAnswers)
{
    AutoPtr<AETable> table = MakeSampleTable();
    AutoPtr<DSI::DSIResultSetColumns> joined(new DSI::DSIResultSetColumns(true));
    // Column 1 is nullable here and not nullable in the sample table, so the value returned tells
    // which of the two was asked.
    NamedTable shape("", "", "J", {{"A", 4, false, 1}, {"b", 12, false, SQL_NULLABLE}});
    for (const ExecutionCase& c : kExecutionCases)
    {
        SCOPED_TRACE(c.m_type);
        // A new column in each round has no execution relation yet, which is why it first reports
        // SQL_NO_NULLS.
        AEColumn column(table.Get(), 1);
        EXPECT_EQ(SQL_NO_NULLS, column.IsNullable());
        TestETRelation executed(c.m_type, shape.GetSelectColumns());
        // The execution relation reaches the column through the table's list of references, not
        // through a call on the column itself.
        table->UpdateReferencedColumns(&executed);
        EXPECT_EQ(c.m_asksExecution ? SQL_NULLABLE : SQL_NO_NULLS, column.IsNullable());
    }
}

// A scalar sub-query that finds no row yields NULL, so its value may be NULL even over a
// column that may not.
TEST(AEColumnTest, AScalarSubQueryIsNullableAndKeepsTheColumnsSign)
{
    AutoPtr<AETable> table = MakeSampleTable();
    table->OverrideColumnNames({varav_wstring("u"), varav_wstring("v"), varav_wstring("w")}, true);
    // The first column is unsigned and not nullable. A nullable result must therefore come from
    // the sub-query, while the sign and the type 4 come from this column.
    AutoPtr<AETable> shifted(
        new AETable(MakeTable("K", "S", "T", {{"my col", 4, true, 0}, {"b", 12, false, 0}})));
    AEValueSubQuery scalar(AutoPtr<AERelationalExpr>(shifted.Detach()), false);
    EXPECT_EQ(SQL_NULLABLE, scalar.IsNullable());
    EXPECT_TRUE(scalar.GetMetadata()->IsUnsigned());
    EXPECT_EQ(4, scalar.GetMetadata()->GetSqlType());
    EXPECT_TRUE(scalar.IsUnnamed());
    EXPECT_EQ("", NameOf(&scalar));
    EXPECT_EQ(10u, scalar.GetColumnSize());
    EXPECT_FALSE(scalar.IsCorrelated());
    EXPECT_TRUE(scalar.GetOperand()->CanUseCache());
    // The relation is the only operand, so index 1 is already past the end.
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { scalar.GetChild(1); }).m_key);
    AutoPtr<AENode> clone(scalar.Clone());
    AEValueSubQuery* copy = static_cast<AEValueSubQuery*>(clone.Get());
    EXPECT_EQ(SQL_NULLABLE, copy->IsNullable());
    EXPECT_TRUE(copy->GetMetadata()->IsUnsigned());
    // The clone holds its own copy of the operand, so equivalence rests on comparing contents and
    // not pointers.
    EXPECT_NE(scalar.GetOperand(), copy->GetOperand());
    EXPECT_TRUE(scalar.IsEquivalent(copy));
    EXPECT_EQ("InvalidArgument",
              CatchAlgebraError([] { AEValueSubQuery none(AutoPtr<AERelationalExpr>(), false); }).m_key);
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
