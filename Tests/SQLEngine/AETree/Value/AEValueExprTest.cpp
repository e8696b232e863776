/*
 * Pins down what the base of all value nodes provides by itself: default column properties,
 * naming, matching against a qualified column reference, cloning, checked casts and reference
 * counting. A small TestValueExpr stands in for a real expression, so what is seen comes from the
 * shared base. Nodes on the stack are used where ownership does not matter, and shared handles in
 * value lists where lifetime is the subject. The last test covers the dynamic parameter mark,
 * which a list reads from and writes to its elements.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/AETree/Value/AEValueList.h"

#include <gtest/gtest.h>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AEQColumnName;
using SQLEngine::AEQTableName;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueList;

TEST(AEValueExprTest, AFreshNodeDescribesAnUnnamedSortableColumnWithoutType)
{
    TestValueExpr node(nullptr, 0);
    EXPECT_TRUE(node.IsUnnamed());
    EXPECT_TRUE(node.IsSortable());
    EXPECT_FALSE(node.IsCaseSensitive());
    EXPECT_FALSE(node.IsAutoUnique());
    EXPECT_EQ(2, node.IsNullable());
    EXPECT_EQ(3, node.GetSearchable());
    EXPECT_EQ(0, node.GetUpdatable());
    EXPECT_EQ(2, node.GetCollatingCoercibility());
    EXPECT_EQ("", NameOf(&node));
    // A node without a type throws when asked for it and does not return null. The column
    // properties above can be read all the same.
    EXPECT_EQ("InvalidOperation", CatchAlgebraError([&] { node.GetMetadata(); }).m_key);
    node.ColumnMetadata().m_columnLength = 17;
    // The size is read from the column description, so it works on a node that has no type.
    EXPECT_EQ(17u, node.GetColumnSize());
    // Nothing holds this node through a shared handle; creating it does not count as a reference.
    EXPECT_EQ(0, node.GetRefCount());
    EXPECT_TRUE(node.IsValueExpr());
    EXPECT_EQ(&node, node.GetAsValueExpr());
}

TEST(AEValueExprTest, SetNameGivesNameAndLabel)
{
    TestValueExpr node(nullptr, 4);
    node.SetName(varav_wstring("x"));
    varav_wstring label;
    node.GetLabel(label);
    EXPECT_EQ("x", NameOf(&node));
    EXPECT_EQ("x", label.GetAsUTF8());
    EXPECT_FALSE(node.IsUnnamed());
}

// One reference to look up and the expected answer. The case flag governs all name parts, not just
// the column: k.s.t.col matches K.S.T.COL once it is off.
struct MatchCase
{
    const char* m_catalog;
    const char* m_schema;
    const char* m_table;
    const char* m_column;
    bool m_isCaseSensitive;
    bool m_matches;
};

// The node is named COL of table T in schema S of catalog K.
const MatchCase kMatchCases[] = {
    {"", "", "", "COL", true, true},     {"", "", "", "col", true, false},
    {"", "", "", "col", false, true},    {"", "", "T", "COL", true, true},
    {"", "", "U", "COL", true, false},   {"", "", "t", "COL", false, true},
    {"", "S", "T", "COL", true, true},   {"", "X", "T", "COL", true, false},
    {"K", "S", "T", "COL", true, true},  {"Q", "S", "T", "COL", true, false},
    {"k", "s", "t", "col", false, true}, {"", "", "", "", true, false},
};

// A part that the reference gives must agree, so table U fails although the column fits, and a
// part it leaves out is not compared.
TEST(AEValueExprTest, MatchNameAgreesOnEveryPartTheReferenceGives)
{
    TestValueExpr node("COL", 4);
    node.ColumnMetadata().m_tableName = varav_wstring("T");
    node.ColumnMetadata().m_schemaName = varav_wstring("S");
    node.ColumnMetadata().m_catalogName = varav_wstring("K");
    for (const MatchCase& c : kMatchCases)
    {
        SCOPED_TRACE(std::string(c.m_catalog) + "." + c.m_schema + "." + c.m_table + "." + c.m_column);
        AEQColumnName name(
            AEQTableName(varav_wstring(c.m_catalog), varav_wstring(c.m_schema), varav_wstring(c.m_table)),
            varav_wstring(c.m_column));
        EXPECT_EQ(c.m_matches, node.MatchName(name, c.m_isCaseSensitive));
    }
    TestValueExpr unnamed(nullptr, 4);
    EXPECT_FALSE(unnamed.MatchName(AEQColumnName(AEQTableName(), varav_wstring("")), false));
}

TEST(AEValueExprTest, ACloneOwnsCopiesOfBothDescriptionsAndSharesTheCollation)
{
    TestValueExpr node("a", 12);
    // Raises the source's count to 1, so the 0 expected of the copy shows that the count is not
    // cloned along.
    node.Retain();
    AutoPtr<SQLEngine::AENode> clone(node.Clone());
    AEValueExpr* copy = clone->GetAsValueExpr();
    EXPECT_EQ(0, copy->GetRefCount());
    EXPECT_EQ(nullptr, copy->GetParent());
    // Different pointers mean separate descriptions; for the collation below, equal pointers mean
    // one shared object.
    EXPECT_NE(node.GetMetadata(), copy->GetMetadata());
    EXPECT_EQ(node.GetMetadata()->GetSqlType(), copy->GetMetadata()->GetSqlType());
    EXPECT_NE(node.GetColumnMetadata(), copy->GetColumnMetadata());
    EXPECT_EQ(node.GetCollation().Get(), copy->GetCollation().Get());
    // Renaming the copy shows that the column description is separate in content as well: the
    // source keeps its name.
    copy->SetName(varav_wstring("b"));
    EXPECT_EQ("a", NameOf(&node));
    EXPECT_EQ("b", NameOf(copy));
}

TEST(AEValueExprTest, CastsOfTheWrongKindThrowNamingTheCast)
{
    TestValueExpr node("a", 4);
    const struct
    {
        const char* m_name;
        std::function<void()> m_call;
    } kCasts[] = {
        {"GetAsColumn", [&] { node.GetAsColumn(); }},
        {"GetAsLiteral", [&] { node.GetAsLiteral(); }},
        {"GetAsBinaryValueExpr", [&] { node.GetAsBinaryValueExpr(); }},
        {"GetAsUnaryValueExpr", [&] { node.GetAsUnaryValueExpr(); }},
        {"GetAsScalarFn", [&] { static_cast<const AEValueExpr&>(node).GetAsScalarFn(); }},
        {"GetAsRelationalExpr", [&] { node.GetAsRelationalExpr(); }},
    };
    for (const auto& cast : kCasts)
    {
        SCOPED_TRACE(cast.m_name);
        const CaughtAlgebraError caught = CatchAlgebraError(cast.m_call);
        EXPECT_EQ("InvalidOperation", caught.m_key);
        // An ASSERT, because the next line reads element 0 and must not run on an empty list.
        ASSERT_FALSE(caught.m_params.empty());
        EXPECT_EQ(cast.m_name, caught.m_params[0]);
    }
}

TEST(AEValueExprTest, ANodeHeldByTwoListsLivesUntilTheLastReleasesIt)
{
    SharedPtr<AEValueExpr> shared = Value("v");
    AutoPtr<AEValueList> first(new AEValueList());
    AutoPtr<AEValueList> second(new AEValueList());
    first->AddNode(shared);
    second->AddNode(shared);
    // The plain pointer lets the counts be read after the handle is gone. It stays valid as long
    // as one of the lists holds the node.
    AEValueExpr* node = shared.Get();
    shared.Clear();
    // There were three holders, the local handle and the two lists; clearing the handle leaves
    // two.
    EXPECT_EQ(2, node->GetRefCount());
    first.Clear();
    EXPECT_EQ(1, node->GetRefCount());
    EXPECT_EQ("v", NameOf(second->GetElement(0)));
}

TEST(AEValueExprTest, TheDynamicParameterMarkReachesEveryElementOfAList)
{
    AEValueList list;
    list.AddNode(Value("a"));
    list.AddNode(Value("b"));
    EXPECT_FALSE(list.HasDynamicParameterExpr());
    // Marks a single element directly. The list then answers true, because one marked element is
    // enough.
    list.GetElement(1)->SetDynamicParameterExpr(true);
    EXPECT_TRUE(list.HasDynamicParameterExpr());
    // Setting the mark on the list writes it to the elements, which also clears the one set on
    // element 1.
    list.SetDynamicParameterExpr(false);
    EXPECT_FALSE(list.HasDynamicParameterExpr());
    list.SetDynamicParameterExpr(true);
    EXPECT_TRUE(list.GetElement(0)->IsDynamicParameterExpr());
    EXPECT_TRUE(list.GetElement(1)->IsDynamicParameterExpr());
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
