/*
 * Checks how a named relation in the algebra tree answers for its name and its columns, with
 * tables, a derived table and a dummy table as subjects. The tests build a fresh sample table,
 * change it through SetCorName, OverrideColumnNames, OverrideCorrelationSpec or SetTable, and read
 * the outcome back. Two sets of column names matter throughout: GetColumn shows the names in
 * force, while GetBaseColumn shows those of the underlying result set, which a rename leaves
 * alone. Expected refusals run inside CatchAlgebraError, which hands back the message key and its
 * parameters for comparison.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/AETree/AEColumnInfo.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Relational/AEDummyTable.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"

#include <gtest/gtest.h>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AEColumnInfo;
using SQLEngine::AEDummyTable;
using SQLEngine::AENamedRelationalExpr;
using SQLEngine::AENode;
using SQLEngine::AEQColumnName;
using SQLEngine::AEQTableName;
using SQLEngine::AERelationalExpr;
using SQLEngine::AESubQuery;
using SQLEngine::AETable;

// An empty string stands for a part the SQL text leaves out, so QName("", "", "T", "b") is T.b.
// The parts go from the outermost inwards: catalog, schema, table, column.
AEQColumnName QName(const char* in_catalog, const char* in_schema, const char* in_table,
                    const char* in_column)
{
    return AEQColumnName(
        AEQTableName(varav_wstring(in_catalog), varav_wstring(in_schema), varav_wstring(in_table)),
        varav_wstring(in_column));
}

// What FindQColumn does with a name: finds a column, finds none, or throws the key.
struct FindCase
{
    // Handed to SetCorName before the search, also when it is empty; the rows with an empty alias
    // still find the table by its own name.
    const char* m_alias;
    const char* m_catalog;
    const char* m_schema;
    const char* m_table;
    const char* m_column;
    bool m_isCaseSensitive;
    // Zero-based index of the expected column, or -1 when the search returns false. It is not read
    // when m_error is set.
    int m_found;
    // Null when the call is to return normally; otherwise the key of the error, which is checked
    // before m_found is looked at.
    const char* m_error;
};

// The table K.S.T has the columns A, b and "my col"; identifier case 3 compares exactly, 4
// without regard to case.
const FindCase kFindCases[] = {
    {"", "", "", "", "A", true, 0, nullptr},
    {"", "", "", "", "a", true, -1, nullptr},
    {"", "", "", "", "a", false, 0, nullptr},
    {"", "", "", "", "my col", true, 2, nullptr},
    {"", "", "", "", "MY COL", false, 2, nullptr},
    {"", "", "", "", "c", false, -1, nullptr},
    {"", "", "", "T", "b", true, 1, nullptr},
    {"", "", "", "t", "b", true, -1, nullptr},
    {"", "", "", "t", "B", false, 1, nullptr},
    {"", "", "S", "T", "b", true, 1, nullptr},
    {"", "", "X", "T", "b", true, -1, nullptr},
    {"", "K", "S", "T", "my col", true, 2, nullptr},
    {"", "Q", "S", "T", "b", true, -1, nullptr},
    {"", "", "", "T", "c", true, -1, "ColumnNotFound"},
    {"", "", "S", "T", "c", false, -1, "ColumnNotFound"},
    {"x", "", "", "T", "b", true, -1, nullptr},
    {"x", "", "S", "x", "b", true, -1, nullptr},
    {"x", "", "", "x", "b", true, 1, nullptr},
    {"x", "", "", "X", "b", false, 1, nullptr},
    {"x", "", "", "x", "c", true, -1, "ColumnNotFound"},
};

TEST(AENamedRelationalExprTest, QualifiedColumnNamesResolveAgainstTheTableOrItsAlias)
{
    for (const FindCase& c : kFindCases)
    {
        SCOPED_TRACE(std::string(c.m_alias) + " / " + c.m_catalog + "." + c.m_schema + "." + c.m_table + "." +
                     c.m_column + (c.m_isCaseSensitive ? " exact" : " any case"));
        AutoPtr<AETable> table = MakeSampleTable();
        table->SetCorName(varav_wstring(c.m_alias));
        AEColumnInfo info;
        const AEQColumnName name = QName(c.m_catalog, c.m_schema, c.m_table, c.m_column);
        if (nullptr != c.m_error)
        {
            const CaughtAlgebraError caught =
                CatchAlgebraError([&] { table->FindQColumn(name, c.m_isCaseSensitive, info); });
            EXPECT_EQ(c.m_error, caught.m_key);
            // The single parameter is the name as GetQColString writes it, so the expected text is
            // computed from the same name and need not be spelled out in the rows.
            EXPECT_EQ(std::vector<std::string>{SQLEngine::AEUtils::GetQColString(name).GetAsUTF8()},
                      caught.m_params);
            continue;
        }
        const bool found = table->FindQColumn(name, c.m_isCaseSensitive, info);
        EXPECT_EQ(c.m_found >= 0, found);
        if (found)
        {
            EXPECT_EQ(c.m_found, info.m_columnNum);
            // The info has to point at the very table that was searched, not at an equal one,
            // hence the comparison of addresses.
            EXPECT_EQ(table.Get(), info.m_namedRelationalExpr);
        }
        else
        {
            // After a miss the info names no relation, so a caller can't mistake it for a resolved
            // column.
            EXPECT_EQ(nullptr, info.m_namedRelationalExpr);
        }
    }
}

// A search needs a table name in MatchName and a column name in FindQColumn. Leaving either empty
// is an error of the caller and throws, unlike a name that simply doesn't match.
TEST(AENamedRelationalExprTest, EmptyNamePartsAreRefused)
{
    AutoPtr<AETable> table = MakeSampleTable();
    AEColumnInfo info;
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { table->MatchName(AEQTableName(), true); }).m_key);
    // The qualifier T does match the sample table, which leaves the empty column name as the only
    // reason for the refusal.
    EXPECT_EQ("InvalidArgument",
              CatchAlgebraError([&] { table->FindQColumn(QName("", "", "T", ""), true, info); }).m_key);
}

// The alias replaces the whole qualified name: K.S.T is reported as plain x, without catalog or
// schema, and a search for T fails from then on.
TEST(AENamedRelationalExprTest, AnAliasHidesTheTableName)
{
    AutoPtr<AETable> table = MakeSampleTable();
    EXPECT_EQ("AETable: K.S.T", table->GetLogString().GetAsUTF8());
    table->SetCorName(varav_wstring("x"));
    AEQTableName name;
    table->GetQTableName(name);
    EXPECT_EQ("x", SQLEngine::AEUtils::GetQualifier(name).GetAsUTF8());
    EXPECT_EQ("AETable: x", table->GetLogString().GetAsUTF8());
    EXPECT_FALSE(
        table->MatchName(AEQTableName(varav_wstring(""), varav_wstring(""), varav_wstring("T")), true));
}

// The relation is mandatory, even for column 0. Given one, the constructor fills in the relation
// and the column number and leaves the scope, the materialized relation and the outer-reference
// flag at null, null and false.
TEST(AENamedRelationalExprTest, ColumnInformationNeedsARelation)
{
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([] { AEColumnInfo info(nullptr, 0); }).m_key);
    AutoPtr<AETable> table = MakeSampleTable();
    AEColumnInfo info(table.Get(), 2);
    EXPECT_EQ(nullptr, info.m_queryScope);
    EXPECT_EQ(nullptr, info.m_materializedRelationalExpr);
    EXPECT_FALSE(info.m_isOuterReference);
    EXPECT_EQ(2, info.m_columnNum);
}

struct OverrideCase
{
    // New names in column order; the sample table has three columns, so three names are the only
    // accepted count.
    std::vector<const char*> m_names;
    bool m_isCaseSensitive;
    const char* m_error;
    // Parameters of the expected error, beginning with the alias x that the test sets on the
    // table.
    std::vector<std::string> m_params;
};

// The names a and A differ under exact comparison but collide when case is ignored, and the error
// then names the second of the pair, A. For a wrong count the parameters are the alias, the number
// of columns and the number of names given: two names give x, 3, 2.
const OverrideCase kOverrideCases[] = {
    {{"p", "q", "r"}, true, nullptr, {}},
    {{"a", "A", "r"}, true, nullptr, {}},
    {{"a", "A", "r"}, false, "CorrelationSpecNonUniqueColumns", {"x", "A"}},
    {{"p", "q"}, true, "CorrelationSpecInvalidNumColumns", {"x", "3", "2"}},
    {{"p", "q", "r", "s"}, true, "CorrelationSpecInvalidNumColumns", {"x", "3", "4"}},
};

TEST(AENamedRelationalExprTest, OverriddenColumnNamesMustBeAsManyAndUnique)
{
    for (const OverrideCase& c : kOverrideCases)
    {
        SCOPED_TRACE(c.m_names.size());
        AutoPtr<AETable> table = MakeSampleTable();
        table->SetCorName(varav_wstring("x"));
        std::vector<varav_wstring> names;
        for (const char* name : c.m_names)
        {
            names.push_back(varav_wstring(name));
        }
        if (nullptr != c.m_error)
        {
            const CaughtAlgebraError caught =
                CatchAlgebraError([&] { table->OverrideColumnNames(names, c.m_isCaseSensitive); });
            EXPECT_EQ(c.m_error, caught.m_key);
            EXPECT_EQ(c.m_params, caught.m_params);
            // A refused override must leave the old names in place; a partly applied one would
            // already show p or a here.
            EXPECT_EQ("A", NameOf(table->GetColumn(0)));
            continue;
        }
        table->OverrideColumnNames(names, c.m_isCaseSensitive);
        for (uint16_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(c.m_names[i], NameOf(table->GetColumn(i)));
        }
        // The rename lies over the base columns, so the result set's own name is still to be had.
        EXPECT_EQ("A", NameOf(table->GetBaseColumn(0)));
    }
}

// The renamed column answers with the new name for its name and its label, and with the base
// column's data for the table name and the type metadata. The label matters because it is held
// both in the column and in its column metadata, and the two must agree.
TEST(AENamedRelationalExprTest, ARenamedColumnShowsItsBaseColumnUnderTheNewName)
{
    AutoPtr<AETable> table = MakeSampleTable();
    table->OverrideColumnNames({varav_wstring("x"), varav_wstring("y"), varav_wstring("z")}, true);
    DSI::IColumn* renamed = table->GetColumn(1);
    DSI::IColumn* base = table->GetBaseColumn(1);
    varav_wstring label;
    renamed->GetLabel(label);
    EXPECT_EQ("x", NameOf(table->GetColumn(0)));
    EXPECT_EQ("y", label.GetAsUTF8());
    EXPECT_FALSE(renamed->IsUnnamed());
    varav_wstring tableName;
    renamed->GetTableName(tableName);
    EXPECT_EQ("T", tableName.GetAsUTF8());
    // Compares pointers: the renamed column hands out the base column's metadata object itself.
    EXPECT_EQ(base->GetMetadata(), renamed->GetMetadata());
    EXPECT_EQ(0, renamed->IsNullable());
    EXPECT_EQ("y", renamed->GetColumnMetadata()->m_name.GetAsUTF8());
    EXPECT_EQ("y", renamed->GetColumnMetadata()->m_label.GetAsUTF8());
    EXPECT_EQ("T", renamed->GetColumnMetadata()->m_tableName.GetAsUTF8());
    // Valid indexes are 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { table->GetColumn(3); }).m_key);
    // The names resolve; the base names no longer do.
    AEColumnInfo info;
    EXPECT_TRUE(table->FindQColumn(QName("", "", "", "z"), true, info));
    EXPECT_EQ(2, info.m_columnNum);
    EXPECT_FALSE(table->FindQColumn(QName("", "", "", "A"), true, info));
}

// Executions run on copies of the prepared tree, so a copy keeps the column names of
// FROM t AS x (p, q, r), over base columns of its own.
TEST(AENamedRelationalExprTest, CopiesKeepOverriddenColumnNames)
{
    AutoPtr<AETable> table = MakeSampleTable();
    table->SetCorName(varav_wstring("x"));
    table->OverrideColumnNames({varav_wstring("p"), varav_wstring("q"), varav_wstring("r")}, true);
    AutoPtr<AENode> clone(table->Clone());
    // The original goes before the copy is read, so names or columns merely borrowed from it would
    // show up as a failure here.
    table.Clear();
    AETable* copy = clone->GetAsRelationalExpr()->GetAsTable();
    EXPECT_EQ("x", copy->GetCorName().GetAsUTF8());
    EXPECT_EQ("p", NameOf(copy->GetColumn(0)));
    EXPECT_EQ("r", NameOf(copy->GetColumn(2)));
    EXPECT_EQ("A", NameOf(copy->GetBaseColumn(0)));

    AutoPtr<AETable> inner = MakeSampleTable();
    // Detach gives up the inner table, so the subquery becomes its owner and inner must not be
    // used afterwards.
    AutoPtr<AESubQuery> derived(
        new AESubQuery(AutoPtr<AERelationalExpr>(inner.Detach()), varav_wstring("d"), false, true));
    derived->OverrideColumnNames({varav_wstring("u"), varav_wstring("v"), varav_wstring("w")}, true);
    AutoPtr<AENode> derivedClone(derived->Clone());
    AESubQuery* derivedCopy = derivedClone->GetAsRelationalExpr()->GetAsSubQuery();
    EXPECT_EQ("v", NameOf(derivedCopy->GetColumn(1)));
    // The copy's names stand for its own operand's columns.
    EXPECT_EQ(derivedCopy->GetOperand()->GetColumn(1), derivedCopy->GetBaseColumn(1));
    derived.Clear();
    EXPECT_EQ("w", NameOf(derivedCopy->GetColumn(2)));
    // Copies a node that is itself a copy, then drops its source, to show that the overridden
    // names survive a second round as well.
    AutoPtr<AENode> copyOfCopy(derivedCopy->Clone());
    derivedClone.Clear();
    EXPECT_EQ("u", NameOf(copyOfCopy->GetAsRelationalExpr()->GetColumn(0)));
}

// A relation that takes another's place in the tree must answer to the same alias and column
// names. The order of steps counts: the source has no alias at the first call and has one, with
// renamed columns, at the second.
TEST(AENamedRelationalExprTest, TakingOverACorrelationSpecification)
{
    AutoPtr<AETable> source = MakeSampleTable();
    AutoPtr<AETable> target = MakeSampleTable();
    target->SetCorName(varav_wstring("own"));
    // With no alias on the source there is nothing to take over, so the target keeps its own alias
    // and column names.
    target->OverrideCorrelationSpec(source.Get());
    EXPECT_EQ("own", target->GetCorName().GetAsUTF8());
    EXPECT_EQ("A", NameOf(target->GetColumn(0)));

    source->SetCorName(varav_wstring("x"));
    source->OverrideColumnNames({varav_wstring("p"), varav_wstring("q"), varav_wstring("r")}, true);
    // Entry i is the source column whose name the target's column i takes. With p, q, r and {2, 0,
    // 1}, column 0 becomes r, column 1 becomes p and column 2 becomes q.
    target->OverrideCorrelationSpec(source.Get(), {2, 0, 1});
    EXPECT_EQ("x", target->GetCorName().GetAsUTF8());
    EXPECT_EQ("r", NameOf(target->GetColumn(0)));
    EXPECT_EQ("p", NameOf(target->GetColumn(1)));
    EXPECT_EQ("A", NameOf(target->GetBaseColumn(0)));
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { target->OverrideCorrelationSpec(nullptr); }).m_key);
    // The map needs one entry for each of the target's three columns; two are too few.
    EXPECT_EQ("InvalidArgument", CatchAlgebraError(
                                     [&] {
                                         target->OverrideCorrelationSpec(source.Get(), {0, 1});
                                     })
                                     .m_key);
    // The length is right this time, but 3 lies outside the source's columns 0 to 2.
    EXPECT_EQ("InvalidArgument", CatchAlgebraError(
                                     [&] {
                                         target->OverrideCorrelationSpec(source.Get(), {0, 1, 3});
                                     })
                                     .m_key);

    // The constructor given a source table takes over its alias and names at once, so column z2
    // reads as q. The sort information goes to the new table alone: the source still reports -1
    // and no sort specifications.
    AETable replacement(
        MakeTable("", "", "R", {{"z1", 4, false, 1}, {"z2", 4, false, 1}, {"z3", 4, false, 1}}), source.Get(),
        SQLEngine::SESortInfo(7, {SQLEngine::SESortSpec(1, false)}));
    EXPECT_EQ("x", replacement.GetCorName().GetAsUTF8());
    EXPECT_EQ("q", NameOf(replacement.GetColumn(1)));
    EXPECT_EQ(7, replacement.GetPassdownSortInfo().m_sortInfo);
    EXPECT_EQ(-1, source->GetPassdownSortInfo().m_sortInfo);
    EXPECT_TRUE(source->GetPassdownSortInfo().m_sortSpecs.empty());
}

TEST(AENamedRelationalExprTest, ADummyTableHasOneRowOfNoColumns)
{
    AEDummyTable dummy;
    AEDummyTable other;
    AutoPtr<AETable> table = MakeSampleTable();
    EXPECT_EQ(0, dummy.GetColumnCount());
    // With no columns, index 0 is already past the end; the dummy answers null here, where a table
    // throws InvalidArgument.
    EXPECT_EQ(nullptr, dummy.GetColumn(0));
    AEQTableName name;
    dummy.GetQTableName(name);
    EXPECT_EQ("", SQLEngine::AEUtils::GetQualifier(name).GetAsUTF8());
    EXPECT_TRUE(dummy.IsEqual(&other));
    EXPECT_FALSE(dummy.IsEqual(table.Get()));
    EXPECT_EQ("AEDummyTable", dummy.GetLogString().GetAsUTF8());
    EXPECT_EQ(0u, dummy.GetIndexes()->GetIndexCount());
    EXPECT_EQ(&dummy, dummy.GetAsDummyTable());
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { dummy.GetChild(0); }).m_key);
}

// Swapping the result set replaces the base columns but keeps the alias and the overridden names.
// These are matched to columns by position, which is why the width must stay at three.
TEST(AENamedRelationalExprTest, ATableReadsAnotherResultSetOfTheSameWidth)
{
    AutoPtr<AETable> table = MakeSampleTable();
    table->SetCorName(varav_wstring("x"));
    table->OverrideColumnNames({varav_wstring("p"), varav_wstring("q"), varav_wstring("r")}, true);
    SharedPtr<SQLEngine::DSIExtResultSet> old = table->GetTable();
    EXPECT_EQ("InvalidArgument",
              CatchAlgebraError(
                  [&]
                  {
                      table->SetTable(MakeTable(
                          "", "", "W",
                          {{"a", 4, false, 1}, {"b", 4, false, 1}, {"c", 4, false, 1}, {"d", 4, false, 1}}));
                  })
                  .m_key);
    // The refused swap must not have touched the table, so it still holds the result set saved
    // before.
    EXPECT_EQ(old.Get(), table->GetTable().Get());
    EXPECT_EQ("InvalidArgument",
              CatchAlgebraError([&] { table->SetTable(SharedPtr<SQLEngine::DSIExtResultSet>()); }).m_key);
    // The types may differ from the old ones; the first column changes to type 12 and the base
    // column reports it.
    table->SetTable(MakeTable("", "", "N", {{"n1", 12, false, 1}, {"n2", 4, false, 1}, {"n3", 4, false, 1}}));
    EXPECT_EQ("n2", NameOf(table->GetBaseColumn(1)));
    EXPECT_EQ(12, table->GetBaseColumn(0)->GetMetadata()->GetSqlType());
    EXPECT_EQ("q", NameOf(table->GetColumn(1)));
    EXPECT_EQ("x", table->GetCorName().GetAsUTF8());
}

TEST(AENamedRelationalExprTest, OnlyAnUpdateTargetTakesUpdatedColumns)
{
    AutoPtr<AETable> table = MakeSampleTable();
    table->SetIsDelete();
    EXPECT_TRUE(table->IsDelete());
    // Being a delete target is not enough; only after SetIsUpdate are column indexes accepted.
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([&] { table->SetUpdatedColumnIndexes({1}); }).m_key);
    table->SetIsUpdate();
    table->SetUpdatedColumnIndexes({2, 0});
    EXPECT_EQ((std::set<uint16_t>{0, 2}), table->GetUpdatedColumnIndexes());
    AutoPtr<AENode> clone(table->Clone());
    AETable* copy = clone->GetAsRelationalExpr()->GetAsTable();
    EXPECT_TRUE(copy->IsUpdate());
    EXPECT_EQ((std::set<uint16_t>{0, 2}), copy->GetUpdatedColumnIndexes());
    // The copy shares the result set but builds base columns of its own, so the next checks expect
    // equal pointers for the table and its indexes and different ones for the columns.
    EXPECT_EQ(table->GetTable().Get(), copy->GetTable().Get());
    // Both read the indexes of the data engine's table.
    EXPECT_EQ(table->GetTable()->GetIndexes(), copy->GetIndexes());
    EXPECT_NE(table->GetBaseColumn(0), copy->GetBaseColumn(0));
    EXPECT_TRUE(table->IsEquivalent(copy));
}

TEST(AENamedRelationalExprTest, TablesAreEqualByTheirNamesAsReported)
{
    AutoPtr<AETable> table = MakeSampleTable();
    AutoPtr<AETable> same = MakeSampleTable();
    AETable other(MakeTable("K", "S", "U", {{"A", 4, false, 1}}));
    EXPECT_TRUE(table->IsEqual(same.Get()));
    EXPECT_FALSE(table->IsEqual(&other));
    // The alias T makes this table report T instead of K.S.T. The comparison goes by the reported
    // name, so the two differ although they stand for the same table.
    same->SetCorName(varav_wstring("T"));
    EXPECT_FALSE(table->IsEqual(same.Get()));
    AEDummyTable dummy;
    EXPECT_FALSE(table->IsEqual(&dummy));
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
