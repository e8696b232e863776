/*
 * Checks how a builder made from AEBuilderBaseT turns one parse node into one result, and how
 * BuildTopNSortNode folds a row limit and a pending sort into one node. Two small builders, one
 * giving its result to the caller and one sharing it, override only some visit methods, so a test
 * can drive Build into a handled node, an unhandled one or null. The later tests build parse trees
 * by hand and pass state through an AEQueryScope: the sort specification must be set there before
 * the call and is taken out by a successful one.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AEStoreFixture.h"
#include "AETree/AEStoreTables.h"
#include "AETree/AETestPaths.h"

#include "SQLEngine/AEBuilder/AEAetBuilder.h"
#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Relational/AETopNSort.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "SQLEngine/Parser/PSLiteralParseNode.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/AETree/Value/AENull.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/Parser/PSFlagParseNode.h"
#include "SQLEngine/Parser/PSIdentifierParseNode.h"
#include "SQLEngine/Parser/PSNullParseNode.h"

#include <gtest/gtest.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

// Builds an empty list from a null node and nothing from a flag node; refuses every other kind.
class BuilderBaseTestListBuilder : public SQLEngine::AEBuilderBaseT<SQLEngine::AEValueList>
{
public:
    // Counts the runs of both visit methods over the builder's whole life. Build does not reset
    // it, so two builds leave 2, and 0 proves that no visit method was reached.
    int m_visits = 0;

protected:
    void VisitNullParseNode(SQLEngine::PSNullParseNode*) override
    {
        ++m_visits;
        m_result = new SQLEngine::AEValueList();
    }

    // Leaves m_result unset on purpose, so that a visit that succeeds without a result can be told
    // from a refused node.
    void VisitFlagParseNode(SQLEngine::PSFlagParseNode*) override { ++m_visits; }
};

// Builds a NULL value from a null node; the value is shared with the caller.
class BuilderBaseTestValueBuilder
    : public SQLEngine::AEBuilderBaseT<SQLEngine::AEValueExpr, SharedPtr<SQLEngine::AEValueExpr>>
{
protected:
    // The second template argument makes Build return a SharedPtr, so the value can be held by the
    // caller as well as the builder.
    void VisitNullParseNode(SQLEngine::PSNullParseNode*) override { m_result = new SQLEngine::AENull(); }
};

TEST(AEBuilderBaseTTest, ANullNodeIsAnInvalidArgument)
{
    BuilderBaseTestListBuilder builder;
    EXPECT_THROW(builder.Build(nullptr), SQLEngine::SEInvalidArgumentException);
    // The count still at zero shows that the argument is refused before any visit method runs.
    EXPECT_EQ(0, builder.m_visits);
    BuilderBaseTestValueBuilder valueBuilder;
    EXPECT_THROW(valueBuilder.Build(nullptr), SQLEngine::SEInvalidArgumentException);
}

TEST(AEBuilderBaseTTest, ANodeKindTheBuilderDoesNotHandleIsAnInvalidParseTree)
{
    SQLEngine::PSIdentifierParseNode identifier(varav_wstring("A"), false);
    BuilderBaseTestListBuilder builder;
    EXPECT_THROW(builder.Build(&identifier), SQLEngine::SEInvalidParseTreeException);
    BuilderBaseTestValueBuilder valueBuilder;
    // The list builder accepts this same kind of node. What is refused depends on which visit
    // methods a builder overrides, not on the node alone.
    SQLEngine::PSFlagParseNode flag(SQLEngine::PS_NT_SELECT_LIMIT, SQLEngine::PS_FLAG_ALL);
    EXPECT_THROW(valueBuilder.Build(&flag), SQLEngine::SEInvalidParseTreeException);
}

// Each run must give up its result: if the builder kept hold of the first list, the second run
// could free or return it again.
TEST(AEBuilderBaseTTest, TwoRunsOfAnOwningBuilderHandOverTwoTrees)
{
    SQLEngine::PSNullParseNode node;
    BuilderBaseTestListBuilder builder;
    AutoPtr<SQLEngine::AEValueList> first = builder.Build(&node);
    AutoPtr<SQLEngine::AEValueList> second = builder.Build(&node);
    ASSERT_FALSE(first.IsNull());
    ASSERT_FALSE(second.IsNull());
    EXPECT_NE(first.Get(), second.Get());
    // The first tree is still whole after the second run.
    EXPECT_EQ(0U, first->GetChildCount());
    EXPECT_EQ(2, builder.m_visits);
}

TEST(AEBuilderBaseTTest, AVisitThatBuildsNothingGivesAnEmptyPointer)
{
    SQLEngine::PSNullParseNode null;
    SQLEngine::PSFlagParseNode flag(SQLEngine::PS_NT_SELECT_LIMIT, SQLEngine::PS_FLAG_ALL);
    BuilderBaseTestListBuilder builder;
    // This run has to come first. It puts a list in the builder, which a later visit that sets
    // nothing would return if it were still there.
    EXPECT_FALSE(builder.Build(&null).IsNull());
    // The earlier run left nothing behind for this one.
    EXPECT_TRUE(builder.Build(&flag).IsNull());
}

TEST(AEBuilderBaseTTest, ASharedValueOutlivesItsBuilder)
{
    SQLEngine::PSNullParseNode node;
    // Declared outside the block so that it is still held when the builder and the second value
    // are gone.
    SharedPtr<SQLEngine::AEValueExpr> value;
    {
        BuilderBaseTestValueBuilder builder;
        value = builder.Build(&node);
        SharedPtr<SQLEngine::AEValueExpr> again = builder.Build(&node);
        EXPECT_NE(value.Get(), again.Get());
    }
    ASSERT_FALSE(value.IsNull());
    EXPECT_EQ(SQLEngine::AE_NT_NULL, value->GetNodeType());
}

TEST(AEBuilderBaseTTest, TheStatementBuilderRefusesANullParseTree)
{
    EXPECT_THROW(SQLEngine::AEAetBuilder::Build(nullptr, nullptr), SQLEngine::SEInvalidArgumentException);
}

TEST(AEBuilderBaseTTest, ATopOverASortedQueryBecomesOneTopNSort)
{
    // One form of the limit's second child and the result expected from it. When m_hasPercentFlag
    // is false a null node takes that place and m_flag is used only in the trace.
    struct Case
    {
        bool m_hasPercentFlag;
        int m_flag;
        bool m_isPercent;
    };
    // The presence of a flag node is not enough to make a percentage: 16 gives one, while
    // PS_FLAG_ALL in the same position gives a plain row count.
    const Case kCases[] = {
        {false, 0, false},
        {true, 16, true},
        {true, SQLEngine::PS_FLAG_ALL, false},
    };
    SQLEngine::PSNonTerminalParseNode::InitializeMaps();
    AEStoreTest::StoreEngine store(std::string(AETestSourceDir()) + AE_STORE_SEED);
    try
    {
        // A statement prepared gives the engine the context that values are typed in.
        store.Engine().PrepareQuery(varav_wstring("SELECT ID FROM STORE.PEOPLE"));
    }
    catch (const Support::ErrorException&)
    {
    }
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_flag);
        SQLEngine::PSNonTerminalParseNode limit(SQLEngine::PS_NT_SELECT_LIMIT);
        SQLEngine::PSLiteralParseNode count(varav_wstring("10"), SQLEngine::PS_LT_USINT);
        SQLEngine::PSNullParseNode none;
        SQLEngine::PSFlagParseNode flag(SQLEngine::PS_NT_SELECT_LIMIT,
                                        static_cast<SQLEngine::PSFlagValue>(c.m_flag));
        // The child nodes are locals of the test and are added by address, so they must stay alive
        // while the limit is in use. The count goes in first, then the flag or null node.
        limit.AddChild(&count);
        if (c.m_hasPercentFlag)
        {
            limit.AddChild(&flag);
        }
        else
        {
            limit.AddChild(&none);
        }

        // Sets up the scope as it stands after an ORDER BY: two select items and a sort on column
        // 1. The checks below find the 2 again as the passed-on column count and the sort as the
        // node's only specification.
        SQLEngine::AEQueryScope scope(&store.Engine());
        scope.SetCurrentClause(SQLEngine::AE_QS_ORDER_BY);
        scope.SetSelectItemCount(2);
        scope.SetSortSpec(AutoPtr<std::vector<SQLEngine::SESortSpec>>(
            new std::vector<SQLEngine::SESortSpec>{SQLEngine::SESortSpec(1, false)}));
        // Detach gives the opened table to the operand pointer, and the finished node holds it as
        // child 0.
        AutoPtr<SQLEngine::AETopNSort> top(SQLEngine::BuildTopNSortNode(
            &limit, AutoPtr<SQLEngine::AERelationalExpr>(store.Open("STORE", "PEOPLE").Detach()), &scope));
        ASSERT_FALSE(top.IsNull());
        EXPECT_EQ(c.m_isPercent, top->IsPercent());
        EXPECT_EQ(SQLEngine::AE_NT_LITERAL, top->GetValueExpr()->GetNodeType());
        ASSERT_EQ(1U, top->GetSortSpecs().size());
        EXPECT_EQ(SQLEngine::SESortSpec(1, false), top->GetSortSpecs()[0]);
        EXPECT_EQ(2, top->GetPassedOnColumnCount());
        EXPECT_EQ(SQLEngine::AE_NT_TABLE, top->GetChild(0)->GetNodeType());
        // The row count belongs to no clause; the sort was handed over.
        EXPECT_EQ(SQLEngine::AE_QS_NONE, scope.GetCurrentClause());
        EXPECT_FALSE(scope.HasSortSpec());
    }
}

// Breaks one precondition at a time, since each has its own exception: a missing sort is an
// invalid operation, a node of the wrong kind an invalid parse tree.
TEST(AEBuilderBaseTTest, ATopNSortNeedsASelectLimitAndASortSpecification)
{
    SQLEngine::PSNonTerminalParseNode::InitializeMaps();
    AEStoreTest::StoreEngine store(std::string(AETestSourceDir()) + AE_STORE_SEED);
    SQLEngine::PSNonTerminalParseNode limit(SQLEngine::PS_NT_SELECT_LIMIT);
    SQLEngine::PSLiteralParseNode count(varav_wstring("10"), SQLEngine::PS_LT_USINT);
    SQLEngine::PSNullParseNode none;
    limit.AddChild(&count);
    limit.AddChild(&none);
    SQLEngine::AEQueryScope scope;
    EXPECT_THROW(
        SQLEngine::BuildTopNSortNode(
            &limit, AutoPtr<SQLEngine::AERelationalExpr>(store.Open("STORE", "PEOPLE").Detach()), &scope),
        SQLEngine::SEInvalidOperationException);

    SQLEngine::PSNonTerminalParseNode notALimit(SQLEngine::PS_NT_ORDER_BY);
    notALimit.AddChild(&count);
    // With a sort now present, the kind of the node is the only thing left to refuse. The table is
    // opened anew because the first call was given its own.
    scope.SetSortSpec(AutoPtr<std::vector<SQLEngine::SESortSpec>>(
        new std::vector<SQLEngine::SESortSpec>{SQLEngine::SESortSpec(0, true)}));
    EXPECT_THROW(
        SQLEngine::BuildTopNSortNode(
            &notALimit, AutoPtr<SQLEngine::AERelationalExpr>(store.Open("STORE", "PEOPLE").Detach()), &scope),
        SQLEngine::SEInvalidParseTreeException);
    // A call refused for its node must not use up the sort, so the node is checked before the
    // specification is taken from the scope.
    EXPECT_TRUE(scope.HasSortSpec());
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
