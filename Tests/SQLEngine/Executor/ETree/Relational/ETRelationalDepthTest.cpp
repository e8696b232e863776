// Relational operators nested as deep as the parser allows open, run, reset, close and are freed
// on a 256 KiB stack; a tree far deeper is refused cleanly when it opens and is still freed.
#include "AETree/AEAlgebraTestSupport.h"
#include "Executor/ETree/ETTestConditions.h"
#include "Executor/ETree/ETTreeFixture.h"

#include "SQLEngine/Executor/ETree/Relational/ETCrossJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETDummyTable.h"
#include "SQLEngine/Executor/ETree/Relational/ETSelect.h"
#include "SQLEngine/Parser/PSParseTreeBuilder.h"

#include <string>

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

// ((dummy x dummy) WHERE TRUE) x dummy ..., in_depth operators deep.
AutoPtr<ETRelationalExpr> ETDepthChain(uint32_t in_depth)
{
    AutoPtr<ETRelationalExpr> tree(new ETDummyTable());
    for (uint32_t i = 0; i < in_depth; ++i)
    {
        if (0 == i % 2)
        {
            tree = AutoPtr<ETRelationalExpr>(
                new ETCrossJoin(std::move(tree), AutoPtr<ETRelationalExpr>(new ETDummyTable())));
        }
        else
        {
            tree = AutoPtr<ETRelationalExpr>(
                new ETSelect(std::move(tree), AutoPtr<ETBooleanExpr>(new ETConstantCondition(ET_TRUE))));
        }
    }
    return tree;
}

int ETDepthCountRows(ETRelationalExpr* in_tree)
{
    int rows = 0;
    while (ETMoveNext(in_tree))
    {
        ++rows;
    }
    return rows;
}

TEST(ETRelationalDepthTest, AChainAsDeepAsTheParserAllowsRunsOnASmallStack)
{
    int first = -1;
    int second = -1;
    const std::string failure = AEAlgebraTest::RunAlgebraOnSmallStack(
        [&first, &second]()
        {
            AutoPtr<ETRelationalExpr> tree = ETDepthChain(PS_MAX_PARSE_TREE_DEPTH);
            tree->Open(DSI::DSI_FORWARD_ONLY);
            first = ETDepthCountRows(tree.Get());
            tree->Reset();
            second = ETDepthCountRows(tree.Get());
            tree->DisableCacheSelectivelyInSubtree();
            tree->Close();
        });
    EXPECT_EQ("", failure);
    EXPECT_EQ(1, first);
    EXPECT_EQ(1, second);
}

TEST(ETRelationalDepthTest, AFarDeeperChainIsRefusedWhenItOpensAndFreedWithoutOverflow)
{
    const std::string failure = AEAlgebraTest::RunAlgebraOnSmallStack(
        []()
        {
            AutoPtr<ETRelationalExpr> tree = ETDepthChain(100000);
            tree->Open(DSI::DSI_FORWARD_ONLY);
        });
    EXPECT_EQ("StatementNestedTooDeeply", failure);
}

} // namespace
} // namespace ETTreeTest
} // namespace Tests
} // namespace Varav
