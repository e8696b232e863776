#include "AETree/AEAlgebraTestSupport.h"

#include "SQLEngine/AEBuilder/AEAetBuilder.h"
#include "SQLEngine/AEBuilder/AEBuilderBaseT.h"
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
    int m_visits = 0;

protected:
    void VisitNullParseNode(SQLEngine::PSNullParseNode*) override
    {
        ++m_visits;
        m_result = new SQLEngine::AEValueList();
    }

    void VisitFlagParseNode(SQLEngine::PSFlagParseNode*) override { ++m_visits; }
};

// Builds a NULL value from a null node; the value is shared with the caller.
class BuilderBaseTestValueBuilder
    : public SQLEngine::AEBuilderBaseT<SQLEngine::AEValueExpr, SharedPtr<SQLEngine::AEValueExpr>>
{
protected:
    void VisitNullParseNode(SQLEngine::PSNullParseNode*) override { m_result = new SQLEngine::AENull(); }
};

TEST(AEBuilderBaseTTest, ANullNodeIsAnInvalidArgument)
{
    BuilderBaseTestListBuilder builder;
    EXPECT_THROW(builder.Build(nullptr), SQLEngine::SEInvalidArgumentException);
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
    SQLEngine::PSFlagParseNode flag(SQLEngine::PS_NT_SELECT_LIMIT, SQLEngine::PS_FLAG_ALL);
    EXPECT_THROW(valueBuilder.Build(&flag), SQLEngine::SEInvalidParseTreeException);
}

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
    EXPECT_FALSE(builder.Build(&null).IsNull());
    // The earlier run left nothing behind for this one.
    EXPECT_TRUE(builder.Build(&flag).IsNull());
}

TEST(AEBuilderBaseTTest, ASharedValueOutlivesItsBuilder)
{
    SQLEngine::PSNullParseNode node;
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

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
