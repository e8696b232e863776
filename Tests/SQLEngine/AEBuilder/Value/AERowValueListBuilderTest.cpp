/*
 * Runs AERowValueListBuilder over row value nodes and checks the AEValueList it returns, or the
 * error it raises. In the direct tests a statement is parsed, the row node is searched for in its
 * parse tree, and the builder works on that node with the scope of a RowValueListStore, which
 * resolves column names against DEPTS. The parse tree, the store and the builder therefore have to
 * stay alive together while a row is built. The last test takes the longer way, preparing whole
 * statements through the harness on a small stack, so that parser and builder limits both come
 * into play.
 */
#include "AEBuilder/AEBuildHarness.h"
#include "AEBuilder/Value/AEValueBuilderFixture.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AEStoreTables.h"
#include "AETree/AETestPaths.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Value/AERowValueListBuilder.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSParser.h"
#include "SQLEngine/Parser/PSRootParseNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AEQueryScope;
using SQLEngine::AERowValueListBuilder;
using SQLEngine::AETable;
using SQLEngine::AEValueList;
using SQLEngine::PSParseNode;

// The seeded store with STORE.DEPTS (DEPT_ID, TITLE, BUDGET) open in a scope building WHERE, and
// the engine's context made by a first statement, as a prepare has it.
class RowValueListStore : public AEValueBuilderStore
{
public:
    RowValueListStore() : AEValueBuilderStore(SQL_IC_UPPER)
    {
        m_depts = m_store.Open("STORE", "DEPTS");
        m_scope.reset(new AEQueryScope(&m_store.Engine()));
        // The scope must know the table before a row is built, as column names in the row are
        // looked up through it.
        m_scope->AddTableSymbol(m_depts.Get());
        m_scope->SetCurrentClause(SQLEngine::AE_QS_WHERE);
    }

    AEQueryScope* Scope() { return m_scope.get(); }

private:
    // Declared ahead of the scope, so it is destroyed after it: the scope was handed this table as
    // a raw pointer.
    AutoPtr<AETable> m_depts;
    std::unique_ptr<AEQueryScope> m_scope;
};

TEST(AERowValueListBuilderTest, EachElementOfTheRowBecomesOneValueInOrder)
{
    struct Case
    {
        const char* m_sql;
        const char* m_expected;
    };
    // The expected text is the left-hand row only: 7, 2 + 3 and 'x' appear, the right-hand 1, 2, 3
    // do not. A lone expression, as in 4 - 1 IS NULL, is also a row, of one element.
    const Case kCases[] = {
        {"SELECT 1 FROM STORE.DEPTS WHERE (7, 2 + 3, 'x') = (1, 2, 3)",
         "AEValueList\n"
         "    AELiteral: 7; Unsigned Integer Literal\n"
         "    AEAdd\n"
         "        AELiteral: 2; Unsigned Integer Literal\n"
         "        AELiteral: 3; Unsigned Integer Literal\n"
         "    AELiteral: x; Character String Literal\n"},
        {"SELECT 1 FROM STORE.DEPTS WHERE 4 - 1 IS NULL",
         "AEValueList\n"
         "    AESubtract\n"
         "        AELiteral: 4; Unsigned Integer Literal\n"
         "        AELiteral: 1; Unsigned Integer Literal\n"},
        {"SELECT 1 FROM STORE.DEPTS WHERE ('a') IN ('b')", "AEValueList\n    AELiteral: a; Character String Literal\n"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        RowValueListStore store;
        // The root owns the tree, and the row found below is a plain pointer into it, so the root
        // has to outlive the build.
        std::unique_ptr<SQLEngine::PSRootParseNode> root = store.Parse(c.m_sql);
        PSParseNode* row = FindValueBuilderTestNode(root->GetRootNode(), SQLEngine::PS_NT_ROW_VALUE_LIST);
        ASSERT_NE(nullptr, row);
        try
        {
            AERowValueListBuilder builder(store.Scope());
            AutoPtr<AEValueList> list = builder.Build(row);
            EXPECT_EQ(c.m_expected, AEStoreTest::StoreOutline(list.Get()));
            // The outline compares kinds and nesting; the link from each element back to the list
            // needs its own check.
            for (uint32_t i = 0; i < list->GetChildCount(); ++i)
            {
                EXPECT_EQ(list.Get(), list->GetElement(i)->GetParent());
            }
        }
        catch (const Support::ErrorException& e)
        {
            ADD_FAILURE() << AlgebraErrorText(e);
        }
    }
}

TEST(AERowValueListBuilderTest, ARowWithoutElementsIsAnEmptyList)
{
    RowValueListStore store;
    // Parsing once readies the node kinds' names.
    store.Parse("SELECT 1");
    SQLEngine::PSNonTerminalParseNode empty(SQLEngine::PS_NT_ROW_VALUE_LIST);
    AERowValueListBuilder builder(store.Scope());
    AutoPtr<AEValueList> list = builder.Build(&empty);
    // An empty row yields a real list with no children, not a null pointer; the count below relies
    // on that.
    ASSERT_FALSE(list.IsNull());
    EXPECT_EQ(0u, list->GetChildCount());
}

TEST(AERowValueListBuilderTest, ALeafOrAFailingElementIsRefused)
{
    RowValueListStore store;
    // The literal 1 builds first and NOSUCH then fails, so the error arises with the row half
    // built.
    std::unique_ptr<SQLEngine::PSRootParseNode> root =
        store.Parse("SELECT 1 FROM STORE.DEPTS WHERE (1, NOSUCH) = (1, 'A')");
    PSParseNode* row = FindValueBuilderTestNode(root->GetRootNode(), SQLEngine::PS_NT_ROW_VALUE_LIST);
    ASSERT_NE(nullptr, row);
    AERowValueListBuilder builder(store.Scope());
    // The missing column is refused; the element built before it goes with the builder.
    CaughtAlgebraError caught = CatchAlgebraError([&]() { builder.Build(row); });
    EXPECT_EQ("ColumnNotFound", caught.m_key);
    EXPECT_EQ(std::vector<std::string>{"NOSUCH"}, caught.m_params);
    // The same builder is used again after the failure. Child 0 is the literal 1, a leaf and not a
    // list node, and is refused with a different exception than a null node.
    EXPECT_THROW(builder.Build(row->GetChild(0)), SQLEngine::SEInvalidParseTreeException);
    EXPECT_THROW(builder.Build(nullptr), SQLEngine::SEInvalidArgumentException);
}

// SELECT 1 FROM DEPTS WHERE (SELECT 1 FROM DEPTS WHERE (...) = 1) = 1: each level's left row
// holds the next level's sub-query.
std::string NestedRowValueSql(int in_depth)
{
    std::string condition = "1 = 1";
    // Wraps from the inside out. Depth 0 leaves 1 = 1; depth 1 gives WHERE (SELECT 1 FROM DEPTS
    // WHERE 1 = 1) = 1.
    for (int i = 0; i < in_depth; ++i)
    {
        condition = "(SELECT 1 FROM DEPTS WHERE " + condition + ") = 1";
    }
    return "SELECT 1 FROM DEPTS WHERE " + condition;
}

TEST(AERowValueListBuilderTest, RowsNestedThroughSubQueriesBuildOrAreRefusedOnASmallStack)
{
    struct Case
    {
        int m_depth;
        // Whether the parser takes the text; what it takes builds, or is refused as nested too
        // deeply when the stack runs short (as with the sanitizers' larger frames).
        bool m_parses;
    };
    // 122 and 124 lie on either side of the parser's limit, so a change in that limit or in the
    // nesting each level adds shows up here.
    const Case kCases[] = {{1, true}, {60, true}, {122, true}, {124, false}, {300, false}};
    AEBuildTest::AEBuildHarness harness(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed");
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_depth);
        std::string result;
        // The runner's own return must be empty, while the text from Prepare, a tree or an error,
        // arrives in result through the captured reference.
        EXPECT_EQ("", RunAlgebraOnSmallStack([&]() { result = harness.Prepare(NestedRowValueSql(c.m_depth)); }));
        if (c.m_parses)
        {
            // The tree has to start the text, hence position 0, and the depth error must match
            // whole. Output is cut to 200 characters because deep trees print at length.
            EXPECT_TRUE((0 == result.find("AEQuery\n")) || ("error StatementNestedTooDeeply 42000:" == result))
                << result.substr(0, 200);
        }
        else
        {
            EXPECT_EQ(0u, result.find("error ParsingFailure 42000:")) << result.substr(0, 200);
        }
    }
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
