/*
 * Checks that cloning an algebra tree gives a separate tree that matches its source and still
 * works once the source is destroyed. A table of factories supplies one tree per case; the first
 * test clones it, walks source and copy in step and compares them node by node. The second test
 * follows a column whose table lies outside the cloned tree and binds it by hand to a clone of
 * that table. The last test builds, clones, compares and releases very deep trees inside a
 * callback on a small stack, so none of these steps can count on plenty of stack.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AEDummyTable.h"
#include "SQLEngine/AETree/Relational/AEInsertionTable.h"
#include "SQLEngine/AETree/Relational/AESort.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Relational/AETableConstructor.h"
#include "SQLEngine/AETree/Relational/AETopNSort.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/AETree/Value/AEValueSubQuery.h"
#include "SQLEngine/Parser/PSParseTreeBuilder.h"

#include <gtest/gtest.h>

#include <set>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AEColumn;
using SQLEngine::AEDummyTable;
using SQLEngine::AEInsertionTable;
using SQLEngine::AENode;
using SQLEngine::AERelationalExpr;
using SQLEngine::AESubQuery;
using SQLEngine::AETable;
using SQLEngine::AETableConstructor;
using SQLEngine::AETreeWalker;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueList;
using SQLEngine::AEValueSubQuery;

// Every node of the subtree, in walk order.
std::vector<AENode*> AllNodesOf(AENode* in_root)
{
    // The pointers are borrowed: the tree keeps its nodes, so the list is of use only while the
    // tree lives. Two trees of the same shape give lists that can be compared index by index.
    std::vector<AENode*> nodes;
    for (AETreeWalker walker(in_root); walker.HasMore();)
    {
        nodes.push_back(walker.GetNext());
    }
    return nodes;
}

// A derived table with renamed columns over a table constructor whose row holds a scalar
// sub-query over a derived table of a table.
AutoPtr<AENode> MixedTree()
{
    // Detach hands the table over so that it can be owned again through a pointer to its base
    // type; at no point do two owners hold it.
    AutoPtr<AESubQuery> inner(new AESubQuery(AutoPtr<AERelationalExpr>(MakeSampleTable().Detach()),
                                             varav_wstring("i"), false, true));
    SharedPtr<AEValueExpr> scalar(new AEValueSubQuery(AutoPtr<AERelationalExpr>(inner.Detach()), false));
    AutoPtr<AEValueList> row(new AEValueList());
    row->AddNode(scalar);
    row->AddNode(Value("v"));
    AutoPtr<AERelationalExpr> constructor(new AETableConstructor(std::move(row)));
    AutoPtr<AESubQuery> derived(new AESubQuery(std::move(constructor), varav_wstring("d"), true, true));
    // One name for each value in the row: "p" goes to the scalar sub-query and "q" to the value
    // "v".
    derived->OverrideColumnNames({varav_wstring("p"), varav_wstring("q")}, true);
    return AutoPtr<AENode>(derived.Detach());
}

struct CloneCase
{
    const char* m_name;
    // A factory rather than a finished tree, because the test destroys the source it is given.
    std::function<AutoPtr<AENode>()> m_make;
};

const CloneCase kCloneCases[] = {
    {"table", [] { return AutoPtr<AENode>(MakeSampleTable().Detach()); }},
    {"dummy table", [] { return AutoPtr<AENode>(new AEDummyTable()); }},
    {"derived table", [] { return MixedTree(); }},
    {"table constructor",
     []
     {
         AutoPtr<AEValueList> row(new AEValueList());
         row->AddNode(Value("a"));
         return AutoPtr<AENode>(new AETableConstructor(std::move(row)));
     }},
    {"insertion table",
     []
     {
         // The row holds two values to match the two columns made below. The row is handed to the
         // vector, which owns it from then on.
         Support::AutoVector<AEValueList> rows;
         AutoPtr<AEValueList> row(new AEValueList());
         row->AddNode(Value("a"));
         row->AddNode(Value("b"));
         rows.TakeOwnership(row.Detach());
         return AutoPtr<AENode>(
             new AEInsertionTable(AutoPtr<DSI::IColumns>(MakeColumns({4, 12}).Detach()), rows));
     }},
    {"value list",
     []
     {
         AutoPtr<AEValueList> list(new AEValueList());
         list->AddNode(Value("a"));
         return AutoPtr<AENode>(list.Detach());
     }},
    {"sort",
     []
     {
         // The tree is detached as an AENode and taken up again as a relational expression, since
         // the sort owns its operand by that type.
         return AutoPtr<AENode>(new SQLEngine::AESort(
             AutoPtr<AERelationalExpr>(MixedTree().Detach()->GetAsRelationalExpr()),
             AutoPtr<std::vector<SQLEngine::SESortSpec>>(
                 new std::vector<SQLEngine::SESortSpec>{SQLEngine::SESortSpec(1, false)}),
             1));
     }},
    {"top-N sort",
     []
     {
         return AutoPtr<AENode>(new SQLEngine::AETopNSort(
             AutoPtr<AERelationalExpr>(MakeSampleTable().Detach()), Value("n"), true,
             AutoPtr<std::vector<SQLEngine::SESortSpec>>(
                 new std::vector<SQLEngine::SESortSpec>{SQLEngine::SESortSpec(2, true)}),
             0));
     }},
    {"scalar sub-query",
     []
     {
         return AutoPtr<AENode>(
             new AEValueSubQuery(AutoPtr<AERelationalExpr>(MakeSampleTable().Detach()), true));
     }},
};

// Copies share no node with their source and outlive it (the source goes first, under the
// address sanitizer in CI).
TEST(AEAlgebraCloneTest, EveryNodeKindClonesIntoATreeOfItsOwn)
{
    for (const CloneCase& c : kCloneCases)
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<AENode> source = c.m_make();
        AutoPtr<AENode> copy(source->Clone());
        EXPECT_TRUE(source->IsEquivalent(copy.Get()));
        // The root of a copy belongs to no tree, even if its source had a parent.
        EXPECT_EQ(nullptr, copy->GetParent());
        const std::vector<AENode*> sourceNodes = AllNodesOf(source.Get());
        const std::vector<AENode*> copyNodes = AllNodesOf(copy.Get());
        // The loop below uses one index for both lists, so a difference in size has to end the
        // test here.
        ASSERT_EQ(sourceNodes.size(), copyNodes.size());
        const std::set<AENode*> sourceSet(sourceNodes.begin(), sourceNodes.end());
        for (size_t i = 0; i < copyNodes.size(); ++i)
        {
            // No node of the copy may be found among the source nodes; a shared one would be left
            // dangling when the source is cleared.
            EXPECT_EQ(0u, sourceSet.count(copyNodes[i]));
            EXPECT_EQ(sourceNodes[i]->GetNodeType(), copyNodes[i]->GetNodeType());
            EXPECT_EQ(sourceNodes[i]->GetLogString().GetAsUTF8(), copyNodes[i]->GetLogString().GetAsUTF8());
            // Index 0 is the root, which has no parent. The others must have one, and it must lie
            // in the copy rather than point back into the source.
            if (i > 0)
            {
                EXPECT_NE(nullptr, copyNodes[i]->GetParent());
                EXPECT_EQ(0u, sourceSet.count(copyNodes[i]->GetParent()));
            }
            if (copyNodes[i]->IsRelationalExpr())
            {
                // A copied relation remembers the node it was cloned from. This has to be compared
                // while the source is still alive.
                EXPECT_EQ(sourceNodes[i], copyNodes[i]->GetAsRelationalExpr()->GetOrigin());
            }
        }
        // The names are read before the source is cleared and again after it, so a copy that still
        // leaned on source columns would show here.
        std::vector<std::string> names;
        if (copy->IsRelationalExpr())
        {
            AERelationalExpr* relation = copy->GetAsRelationalExpr();
            for (uint16_t i = 0; i < relation->GetColumnCount(); ++i)
            {
                names.push_back(NameOf(relation->GetColumn(i)));
            }
        }
        source.Clear();
        if (copy->IsRelationalExpr())
        {
            AERelationalExpr* relation = copy->GetAsRelationalExpr();
            for (uint16_t i = 0; i < relation->GetColumnCount(); ++i)
            {
                EXPECT_EQ(names[i], NameOf(relation->GetColumn(i)));
            }
        }
    }
}

// A column reference copied with its relation can be bound to the copy through the copy's
// origin, as the clone validator does for whole statements.
TEST(AEAlgebraCloneTest, ColumnReferencesOfACopyBindToTheCopiedRelations)
{
    AutoPtr<AETable> table = MakeSampleTable();
    // The column refers to the table without the table being part of the derived tree, so cloning
    // that tree does not clone the table.
    SharedPtr<AEValueExpr> column(new AEColumn(table.Get(), 1));
    AutoPtr<AEValueList> row(new AEValueList());
    row->AddNode(column);
    AutoPtr<AESubQuery> derived(new AESubQuery(
        AutoPtr<AERelationalExpr>(new AETableConstructor(std::move(row))), varav_wstring("d"), false, true));
    // The table is cloned on its own. Its copy keeps the original as origin, which is the link
    // used below to find the right relation for the column.
    AutoPtr<AENode> copyOfTable(table->Clone());
    AutoPtr<AENode> copy(derived->Clone());
    AEColumn* copiedColumn = nullptr;
    for (AENode* node : AllNodesOf(copy.Get()))
    {
        if (SQLEngine::AE_NT_COLUMN == node->GetNodeType())
        {
            copiedColumn = node->GetAsValueExpr()->GetAsColumn();
        }
    }
    ASSERT_NE(nullptr, copiedColumn);
    AETable* tableCopy = copyOfTable->GetAsRelationalExpr()->GetAsTable();
    // Right after cloning, the column copy still names the original table. The table copy's origin
    // is that same table, which shows that the two belong together.
    ASSERT_EQ(copiedColumn->GetNamedRelationalExpr(), tableCopy->GetOrigin());
    // This must come before the original table is released, or the column copy would be left with
    // a dangling relation.
    copiedColumn->SetNamedRelationalExpr(tableCopy);
    // Released from the outside in: the tree, then the test's own hold on the column, then the
    // table that the column refers to.
    derived.Clear();
    column.Clear();
    table.Clear();
    EXPECT_EQ("b", NameOf(copiedColumn));
    // Binding also enters the column in the table copy's list of references, and it is the one
    // entry there.
    EXPECT_EQ(std::vector<AEColumn*>{copiedColumn}, tableCopy->GetReferencedColumns());
}

// SELECT (SELECT (SELECT ... FROM (SELECT * FROM (... T)))) nested as deeply as the parser allows.
TEST(AEAlgebraCloneTest, NestingAsDeepAsTheParserAllowsIsHandledOnASmallStack)
{
    constexpr uint32_t depth = SQLEngine::PS_MAX_PARSE_TREE_DEPTH;
    const std::string failure = RunAlgebraOnSmallStack(
        []
        {
            AutoPtr<AERelationalExpr> relation(MakeSampleTable().Detach());
            for (uint32_t i = 0; i < depth; ++i)
            {
                // The old relation is moved into the new node before the assignment, so the chain
                // grows by one level around it and keeps a single owner.
                relation = AutoPtr<AERelationalExpr>(
                    new AESubQuery(std::move(relation), varav_wstring("d"), i % 2, true));
            }
            // This second chain wraps the first. A step adds a scalar sub-query, a value list and
            // a table constructor, so the tree is far deeper than the depth constant alone.
            for (uint32_t i = 0; i < depth; ++i)
            {
                SharedPtr<AEValueExpr> scalar(new AEValueSubQuery(std::move(relation), 0 == i % 3));
                AutoPtr<AEValueList> row(new AEValueList());
                row->AddNode(scalar);
                relation = AutoPtr<AERelationalExpr>(new AETableConstructor(std::move(row)));
            }
            // The outermost constructor has a row of one value, hence one column; its type is
            // resolved down through the nested sub-queries.
            EXPECT_EQ(1, relation->GetColumnCount());
            EXPECT_EQ(4, relation->GetColumn(0)->GetMetadata()->GetSqlType());
            relation->SetCanUseCache(true);
            AutoPtr<AENode> copy(relation->Clone());
            EXPECT_TRUE(relation->IsEquivalent(copy.Get()));
            // Both trees are released inside the callback, so their destruction has to manage with
            // the small stack too. The copy is read once more in between, without its source.
            relation.Clear();
            EXPECT_EQ(4, copy->GetAsRelationalExpr()->GetColumn(0)->GetMetadata()->GetSqlType());
            copy.Clear();
        });
    // The helper gives back an empty text when the callback ran through without trouble.
    EXPECT_EQ("", failure);
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
