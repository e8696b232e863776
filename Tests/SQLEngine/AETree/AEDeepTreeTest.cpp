#include "AETree/AEAlgebraTestSupport.h"
#include "AETestNodes.h"

#include "Common/TempDirectory.h"
#include "DSI/TestSettings.h"
#include "SQLEngine/AETree/AEGraphVizLog.h"
#include "SQLEngine/AETree/AETreeLog.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/Parser/PSParseTreeBuilder.h"


namespace Varav
{
namespace Tests
{
namespace
{

using namespace AETest;
using namespace SQLEngine;

// A left-deep chain of binary nodes, as a long AND or + chain gives.
AutoPtr<TestExpr> LeftDeep(uint32_t in_depth)
{
    AutoPtr<TestExpr> node = MakeLeaf("x");
    for (uint32_t i = 1; i < in_depth; ++i)
    {
        node = MakeBinary("and", std::move(node), MakeLeaf("y"));
    }
    return node;
}

// A chain whose every inner node overrides Validate and walks its child through the default.
AutoPtr<TestExpr> CheckedChain(uint32_t in_depth, std::vector<std::string>& io_log)
{
    AutoPtr<TestExpr> node = MakeLeaf("leaf");
    for (uint32_t i = 1; i < in_depth; ++i)
    {
        node = AutoPtr<TestExpr>(new CheckedNode("c", std::move(node), io_log));
    }
    return node;
}

uint32_t Depth(AENode* in_root)
{
    uint32_t deepest = 0;
    AETreeWalker walker(in_root);
    while (walker.HasMore())
    {
        deepest = std::max(deepest, walker.GetNextLevel() + 1);
        walker.GetNext();
    }
    return deepest;
}

struct DeepCase
{
    const char* m_name;
    std::function<AutoPtr<TestExpr>(uint32_t)> m_make;
};

const DeepCase kDeepCases[] = {
    {"unary chain", MakeChain},
    {"left-deep binary", LeftDeep},
};

// Far beyond what the parser lets through, and beyond any recursion a small stack would allow.
const uint32_t kDepths[] = {PS_MAX_PARSE_TREE_DEPTH, 4 * PS_MAX_PARSE_TREE_DEPTH, 100000};

TEST(AEDeepTreeTest, DeepTreesAreClonedComparedValidatedWalkedLoggedAndFreedOnASmallStack)
{
    const int liveAtStart = LiveNodes();
    ScopedTestSettings settings;
    VaravTest::TempDirectory directory;
    for (const DeepCase& c : kDeepCases)
    {
        for (uint32_t depth : kDepths)
        {
            SCOPED_TRACE(std::string(c.m_name) + " of " + std::to_string(depth));
            const std::string failure = AEAlgebraTest::RunAlgebraOnSmallStack(
                [&]
                {
                    AutoPtr<TestExpr> tree = c.m_make(depth);
                    AutoPtr<AENode> copy(tree->Clone());
                    EXPECT_EQ(depth, Depth(copy.Get()));
                    EXPECT_TRUE(tree->IsEquivalent(copy.Get()));
                    // The deepest leaf differs.
                    AENode* deepest = copy.Get();
                    while (0 != deepest->GetChildCount())
                    {
                        deepest = deepest->GetChild(0);
                    }
                    static_cast<TestExpr*>(deepest)->SetName("other");
                    EXPECT_FALSE(tree->IsEquivalent(copy.Get()));
                    copy->Validate();
                    // An outline indents each level, so its size grows with the square of the
                    // depth: logs are taken of trees the parser can give.
                    if (depth > 4 * PS_MAX_PARSE_TREE_DEPTH)
                    {
                        return;
                    }
                    {
                        AETreeLog log(directory.File("AETree.log").c_str(), Support::LOG_TRACE);
                        log.DumpToLog(copy.Get());
                    }
                    AEGraphVizLog graph(directory.Path(), Support::varav_wstring("deep.dot"));
                    graph.DumpToLog(copy.Get());
                });
            EXPECT_EQ("", failure);
        }
    }
    EXPECT_EQ(liveAtStart, LiveNodes());
}

TEST(AEDeepTreeTest, NodesThatOverrideValidateAreValidatedWithoutRecursion)
{
    std::vector<std::string> log;
    const std::string failure = AEAlgebraTest::RunAlgebraOnSmallStack(
        [&]
        {
            AutoPtr<TestExpr> tree = CheckedChain(100000, log);
            tree->Validate();
        });
    EXPECT_EQ("", failure);
    EXPECT_EQ(99999u, log.size());
}

TEST(AEDeepTreeTest, AnOverrideThatRecursesIsRefusedWith42000BeforeTheStackRunsOut)
{
    const int liveAtStart = LiveNodes();
    const std::string failure = AEAlgebraTest::RunAlgebraOnSmallStack(
        []
        {
            // Commutative nodes compare their operands both ways through their own recursion.
            AutoPtr<TestExpr> left = MakeLeaf("x");
            AutoPtr<TestExpr> right = MakeLeaf("x");
            for (int i = 0; i < 100000; ++i)
            {
                left = AutoPtr<TestExpr>(new CommutativeNode(MakeLeaf("y"), std::move(left)));
                right = AutoPtr<TestExpr>(new CommutativeNode(std::move(right), MakeLeaf("y")));
            }
            left->IsEquivalent(right.Get());
        });
    EXPECT_EQ("StatementNestedTooDeeply", failure);
    EXPECT_EQ(liveAtStart, LiveNodes());
}

// A frame that stays alive across the recursive call, so the call cannot become a jump.
int RecurseWithCheck(int in_depth)
{
    SECheckStackLeft();
    volatile char frame[256];
    frame[0] = static_cast<char>(in_depth);
    const int below = (0 == in_depth) ? 0 : RecurseWithCheck(in_depth - 1);
    return below + frame[0];
}

TEST(AEDeepTreeTest, TheSharedStackCheckRefusesInsteadOfOverflowing)
{
    EXPECT_EQ("StatementNestedTooDeeply", AEAlgebraTest::RunAlgebraOnSmallStack([] { RecurseWithCheck(1000000); }));
    EXPECT_EQ("", AEAlgebraTest::RunAlgebraOnSmallStack([] { RecurseWithCheck(10); }));
    try
    {
        AEAlgebraTest::RunAlgebraOnSmallStack([] { RecurseWithCheck(1000000); });
        SUCCEED();
    }
    catch (...)
    {
        FAIL();
    }
    // The refusal is a syntax error or access violation (42000) of the engine.
    std::function<void()> refuse = [] { RecurseWithCheck(1000000); };
    bool checked = false;
    AEAlgebraTest::RunAlgebraOnSmallStack(
        [&]
        {
            try
            {
                refuse();
            }
            catch (const Support::ErrorException& e)
            {
                EXPECT_EQ(Support::DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION, e.GetStateKey());
                EXPECT_EQ(4, e.GetComponentId());
                checked = true;
            }
        });
    EXPECT_TRUE(checked);
}

} // namespace
} // namespace Tests
} // namespace Varav
