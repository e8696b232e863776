/*
 * Builds very deep condition trees and puts them through cloning, comparison, validation,
 * searching and destruction on a small stack, where a walk that recursed once per level could run
 * out of room. Two builders give a left-deep AND/OR chain and a chain of NOTs, and one test runs
 * both at three depths. In each run the source is cloned, the copy is checked against it, the
 * source is cleared, and the copy is then used alone.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/AETree/AESemantics.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Boolean/AEAnd.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Boolean/AENot.h"
#include "SQLEngine/AETree/Boolean/AEOr.h"
#include "SQLEngine/Parser/PSParseTreeBuilder.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Varav::SQLEngine;
using Varav::Support::AutoPtr;

namespace
{

// a AND b AND c ... as the parser nests it: each AND's left operand is the AND before.
AutoPtr<AEBooleanExpr> BooleanAndChain(uint32_t in_depth)
{
    AutoPtr<AEBooleanExpr> chain(new AEBooleanTrue());
    for (uint32_t i = 1; i < in_depth; ++i)
    {
        // Odd steps get NOT TRUE as the right operand and even steps TRUE, and each third step
        // joins with OR. A depth of 4 gives ((TRUE AND NOT TRUE) AND TRUE) OR NOT TRUE.
        AutoPtr<AEBooleanExpr> right((0 == i % 2) ? static_cast<AEBooleanExpr*>(new AEBooleanTrue())
                                                  : new AENot(AutoPtr<AEBooleanExpr>(new AEBooleanTrue())));
        chain = AutoPtr<AEBooleanExpr>(
            (0 == i % 3) ? static_cast<AEBooleanExpr*>(new AEOr(std::move(chain), std::move(right)))
                         : new AEAnd(std::move(chain), std::move(right)));
    }
    return chain;
}

AutoPtr<AEBooleanExpr> BooleanNotChain(uint32_t in_depth)
{
    AutoPtr<AEBooleanExpr> chain(new AEBooleanTrue());
    // Starts at 1 because the TRUE leaf counts as a level: a depth of 4 is three NOTs over one
    // TRUE.
    for (uint32_t i = 1; i < in_depth; ++i)
    {
        chain = AutoPtr<AEBooleanExpr>(new AENot(std::move(chain)));
    }
    return chain;
}

} // namespace

TEST(AEBooleanDeepTest, ConditionChainsAtAndFarBeyondTheParsersBoundWorkOnASmallStack)
{
    struct Case
    {
        const char* m_name;
        std::function<AutoPtr<AEBooleanExpr>(uint32_t)> m_make;
    };
    const Case kCases[] = {{"AND/OR chain", BooleanAndChain}, {"NOT chain", BooleanNotChain}};
    const uint32_t kBooleanDepths[] = {PS_MAX_PARSE_TREE_DEPTH, 4 * PS_MAX_PARSE_TREE_DEPTH, 100000};
    for (const Case& c : kCases)
    {
        for (uint32_t depth : kBooleanDepths)
        {
            SCOPED_TRACE(std::string(c.m_name) + " of " + std::to_string(depth));
            const std::string failure = Varav::Tests::AEAlgebraTest::RunAlgebraOnSmallStack(
                [&]
                {
                    AutoPtr<AEBooleanExpr> tree = c.m_make(depth);
                    // Set before cloning, so that the flag can be read back from the copy after
                    // the source is gone.
                    tree->SetHasBeenOptimized(true);
                    AutoPtr<AENode> copy(tree->Clone());
                    EXPECT_TRUE(copy->IsEquivalent(tree.Get()));
                    copy->Validate();
                    EXPECT_NE(nullptr, AEUtils::FindNextAENodeOfType(copy.Get(), AE_NT_BOOLEAN_TRUE));
                    // The tree holds no comparison, so this search cannot end early at a match.
                    EXPECT_EQ(nullptr, AEUtils::FindNextAENodeOfType(copy.Get(), AE_NT_COMPARISON));
                    EXPECT_FALSE(AESemantics::FindSetFnsAndSubQueries(copy.Get()));
                    // The source goes first; the copy must not depend on it.
                    tree.Clear();
                    EXPECT_TRUE(static_cast<AEBooleanExpr*>(copy.Get())->HasBeenOptimized());
                    copy.Clear();
                });
            EXPECT_EQ("", failure);
        }
    }
}
