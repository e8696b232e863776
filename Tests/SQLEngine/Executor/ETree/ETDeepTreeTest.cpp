// Trees as deep as the parser lets statements nest, run on a 256 KiB thread stack: they open,
// run, log and are destroyed; far deeper trees are refused with 42000 where an operation
// recurses, and are still walked, claimed, marked and destroyed without recursion.
#include "AETree/AEAlgebraTestSupport.h"
#include "Executor/ETree/ETTestNodes.h"

#include "Common/TempDirectory.h"
#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/TestSettings.h"
#include "SQLEngine/Executor/ETree/Boolean/ETAnd.h"
#include "SQLEngine/Executor/ETree/Boolean/ETNot.h"
#include "SQLEngine/Executor/ETree/ETResultSet.h"
#include "SQLEngine/Executor/ETree/ETTreeLog.h"
#include "SQLEngine/Executor/ETree/ETTreeWalker.h"
#include "SQLEngine/Executor/ETree/Statement/ETQuery.h"
#include "SQLEngine/Parser/PSParseTreeBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Varav
{
namespace Tests
{
namespace
{

using namespace ETTest;
using namespace SQLEngine;

#if defined(__SANITIZE_ADDRESS__)
// Instrumented frames are several times larger: a clean refusal is allowed there.
const bool kMustRunAtTheBound = false;
#else
// In an ordinary build a refusal at the bound counts as a failure: the parser accepts statements
// nested this deep, so the executor must be able to run them.
const bool kMustRunAtTheBound = true;
#endif

// A query over a chain of in_depth relations above one leaf.
SharedPtr<ETQuery> RelationalChain(uint32_t in_depth, TestRelation*& out_leaf)
{
    // The raw pointer only observes the leaf. The chain takes ownership on the next line, so
    // out_leaf is valid only as long as the returned query, or whoever shares it, is alive.
    out_leaf = new TestRelation({4, 5, 6});
    AutoPtr<ETRelationalExpr> node(out_leaf);
    // Counting starts at 1 because the leaf is the first relation: in_depth 3 gives two
    // pass-throughs above the leaf. The ETQuery adds one more level, so the whole tree is in_depth
    // + 1 deep.
    for (uint32_t i = 1; i < in_depth; ++i)
    {
        node = AutoPtr<ETRelationalExpr>(new TestPassThrough(std::move(node)));
    }
    return SharedPtr<ETQuery>(new ETQuery(std::move(node)));
}

// The depth counts the TRUE leaf, so there are in_depth - 1 negations. A depth of 4 puts three
// NOTs above TRUE and evaluates to FALSE.
AutoPtr<ETBooleanExpr> NotChain(uint32_t in_depth)
{
    AutoPtr<ETBooleanExpr> node(new TestCondition(ET_TRUE));
    for (uint32_t i = 1; i < in_depth; ++i)
    {
        node = AutoPtr<ETBooleanExpr>(new ETNot(std::move(node)));
    }
    return node;
}

// Nesting is on the left operand, so the TRUE leaf sits at the very bottom. Depth 3 gives
// AND(AND(TRUE, UNKNOWN), UNKNOWN): the lowest AND yields UNKNOWN and each AND above it keeps that
// value.
AutoPtr<ETBooleanExpr> LeftDeepAnd(uint32_t in_depth)
{
    AutoPtr<ETBooleanExpr> node(new TestCondition(ET_TRUE));
    for (uint32_t i = 1; i < in_depth; ++i)
    {
        node = AutoPtr<ETBooleanExpr>(
            new ETAnd(std::move(node), AutoPtr<ETBooleanExpr>(new TestCondition(ET_UNKNOWN))));
    }
    return node;
}

// Counts levels with the walker instead of recursing, so that it can also measure the 100000-level
// tree on the small stack.
uint32_t Depth(ETNode* in_root)
{
    uint32_t deepest = 0;
    ETTreeWalker walker(in_root);
    while (walker.HasMore())
    {
        // The level belongs to the node that GetNext is about to return, so it has to be read
        // first. The root is at level 0, hence the + 1 to turn a level into a depth.
        deepest = std::max(deepest, walker.GetNextLevel() + 1);
        walker.GetNext();
    }
    return deepest;
}

// An empty in_failure means the body ran to its end; otherwise it holds the key of the error that
// stopped it.
void ExpectRunsOrIsRefusedCleanly(const std::string& in_failure)
{
    if (kMustRunAtTheBound)
    {
        EXPECT_EQ("", in_failure);
    }
    else if (!in_failure.empty())
    {
        // Only the depth refusal is tolerated; a different error still fails the test. The
        // recorded property tells a pass by refusal from a pass by running.
        EXPECT_EQ("StatementNestedTooDeeply", in_failure);
        ::testing::Test::RecordProperty("refusedAtTheBound", in_failure);
    }
}

TEST(ETDeepTreeTest, AQueryAtTheDepthBoundOpensRunsLogsAndIsDestroyedOnASmallStack)
{
    // The baseline is compared again after the small-stack run, so a tree abandoned halfway by a
    // refusal must be freed too.
    const int live = LiveTestNodes();
    ScopedTestSettings settings;
    VaravTest::TempDirectory directory;
    // The query node and the chain below it.
    const uint32_t depth = PS_MAX_PARSE_TREE_DEPTH - 1;
    const std::string failure = AEAlgebraTest::RunAlgebraOnSmallStack(
        [&]
        {
            TestRelation* leaf = nullptr;
            SharedPtr<ETQuery> query = RelationalChain(depth, leaf);
            EXPECT_EQ(PS_MAX_PARSE_TREE_DEPTH, Depth(query.Get()));
            ETResultSet result(AutoPtr<DSI::DSIResultSetColumns>(new DSI::DSIResultSetColumns()), query);
            // Leaves the result set as the only holder, so the tree is destroyed with it when the
            // lambda ends, still on the small stack.
            query.Clear();
            result.SetCursorType(DSI::DSI_FORWARD_ONLY);
            std::vector<int64_t> rows;
            while (result.Move(DSI::DSI_DIR_NEXT, 0))
            {
                // The pass-throughs hold no rows of their own here: the value is read straight
                // from the leaf, which must have advanced once for each Move at the top.
                rows.push_back(leaf->Current());
            }
            EXPECT_EQ(std::vector<int64_t>({4, 5, 6}), rows);
            // All rows have been read by now. The rewind must travel down the whole chain for the
            // next Move to find a row again.
            result.GetStatement()->GetRelationalExpr()->Reset();
            EXPECT_TRUE(result.Move(DSI::DSI_DIR_NEXT, 0));
            result.CloseCursor();
            EXPECT_FALSE(leaf->IsOpen());
            ETTreeLog log(directory.File("ETree.log").c_str(), Support::LOG_TRACE);
            log.DumpToLog(result.GetStatement());
            const std::string outline = ETTreeLog::DumpToString(result.GetStatement()).GetAsUTF8();
            // The outline has one line per node and no newline after the last, so three nodes
            // would give two newlines; the + 1 makes up for that.
            EXPECT_EQ(static_cast<std::ptrdiff_t>(PS_MAX_PARSE_TREE_DEPTH),
                      std::count(outline.begin(), outline.end(), '\n') + 1);
        });
    ExpectRunsOrIsRefusedCleanly(failure);
    EXPECT_EQ(live, LiveTestNodes());
}

TEST(ETDeepTreeTest, ConditionsAtTheDepthBoundOpenEvaluateAndCloseOnASmallStack)
{
    const int live = LiveTestNodes();
    struct Case
    {
        const char* m_name;
        AutoPtr<ETBooleanExpr> (*m_make)(uint32_t);
        ETBooleanCode m_result;
    };
    const Case kCases[] = {
        // An even number of NOTs above TRUE.
        {"NOT chain", NotChain, (0 == (PS_MAX_PARSE_TREE_DEPTH - 1) % 2) ? ET_TRUE : ET_FALSE},
        {"left-deep AND", LeftDeepAnd, ET_UNKNOWN},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        const std::string failure = AEAlgebraTest::RunAlgebraOnSmallStack(
            [&]
            {
                // Built inside the lambda so that the condition is also destroyed on the small
                // stack.
                AutoPtr<ETBooleanExpr> condition = c.m_make(PS_MAX_PARSE_TREE_DEPTH);
                condition->Open();
                EXPECT_TRUE(condition->IsOpen());
                EXPECT_EQ(ETBoolean(c.m_result), condition->Evaluate());
                condition->Reset();
                condition->Close();
                // The dump runs after Close, so logging must not depend on an open tree.
                EXPECT_LT(0, ETTreeLog::DumpToString(condition.Get()).GetLength());
            });
        ExpectRunsOrIsRefusedCleanly(failure);
    }
    EXPECT_EQ(live, LiveTestNodes());
}

TEST(ETDeepTreeTest, FarDeeperTreesAreRefusedWhereOperationsRecurseAndFreedWithoutRecursion)
{
    const int live = LiveTestNodes();
    // Spread over this many levels, 256 KiB leaves under 3 bytes for each, so an operation that
    // really recurses cannot reach the bottom.
    const uint32_t depth = 100000;
    const std::string failure = AEAlgebraTest::RunAlgebraOnSmallStack(
        [&]
        {
            TestRelation* leaf = nullptr;
            SharedPtr<ETQuery> query = RelationalChain(depth, leaf);
            EXPECT_EQ(depth + 1, Depth(query.Get()));
            query->ClaimForCurrentThread();
            query->GetRelationalExpr()->SetCanReopenAfterClose();
            // The mark is set at the top and read at the leaf, which shows that it passed through
            // every level.
            EXPECT_TRUE(leaf->CanReopenAfterClose());
            ETResultSet result(AutoPtr<DSI::DSIResultSetColumns>(new DSI::DSIResultSetColumns()), query);
            query.Clear();
            // Opening recurses (unless the compiler made the calls jumps): it either reaches the
            // leaf or is refused before the stack runs out.
            std::string refusal;
            try
            {
                result.SetCursorType(DSI::DSI_FORWARD_ONLY);
            }
            catch (const Support::ErrorException& e)
            {
                refusal = e.GetMessageKeyOrText().GetAsUTF8();
            }
            EXPECT_TRUE(refusal.empty() || ("StatementNestedTooDeeply" == refusal)) << refusal;
            // A refusal must come on the way down, before the leaf is touched; a successful open
            // reaches the leaf exactly once.
            EXPECT_EQ(refusal.empty() ? 1 : 0, leaf->m_opens);
            AutoPtr<ETBooleanExpr> condition = NotChain(depth);
            refusal.clear();
            try
            {
                condition->Open();
                // With 99999 NOTs above TRUE the count is odd, so the expected value is FALSE.
                EXPECT_EQ(ETBoolean((0 == (depth - 1) % 2) ? ET_TRUE : ET_FALSE), condition->Evaluate());
            }
            catch (const Support::ErrorException& e)
            {
                refusal = e.GetMessageKeyOrText().GetAsUTF8();
            }
            // Both trees die when the lambda ends just below, and a destructor that recursed would
            // overflow the stack there.
            EXPECT_TRUE(refusal.empty() || ("StatementNestedTooDeeply" == refusal)) << refusal;
        });
    // Both refusals are caught inside the lambda, so here even StatementNestedTooDeeply would be a
    // failure.
    EXPECT_EQ("", failure);
    EXPECT_EQ(live, LiveTestNodes());
}

} // namespace
} // namespace Tests
} // namespace Varav
