// The node framework: operand holders, child iteration, the visitor's default, shared value
// operands and the node list.
#include "AETree/AEAlgebraTestSupport.h"
#include "Executor/ETree/ETTestNodes.h"

#include "SQLEngine/Executor/ETree/Boolean/ETAnd.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanTrue.h"
#include "SQLEngine/Executor/ETree/Boolean/ETNot.h"
#include "SQLEngine/Executor/ETree/ETBinaryExprT.h"
#include "SQLEngine/Executor/ETree/ETNodeIterator.h"
#include "SQLEngine/Executor/ETree/ETNodeListT.h"
#include "SQLEngine/Executor/ETree/ETTreeWalker.h"

#include <gtest/gtest.h>

namespace Varav
{
namespace Tests
{
namespace
{

using namespace ETTest;
using namespace SQLEngine;
using AEAlgebraTest::CatchAlgebraError;

// A condition over two shared values, as a comparison is built.
class TestValuePair : public ETBinaryExprT<ETBooleanExpr, ETValueExpr, ETValueExpr, SharedPtr<ETValueExpr>,
                                           SharedPtr<ETValueExpr>>
{
public:
    // Both operands are shared, so destroying the pair gives up one reference to each value
    // instead of deleting it outright.
    TestValuePair(SharedPtr<ETValueExpr> in_left, SharedPtr<ETValueExpr> in_right)
        : ETBinaryExprT(in_left, in_right)
    {
    }

    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    ETNodeType GetNodeType() const override { return ET_NT_COMPARISON; }
    varav_wstring GetLogString() const override { return varav_wstring("TestValuePair"); }
    void Open() override {}
    void Close() override {}
    // The pair has no state of its own to open. It serves the ownership test, which never
    // evaluates it.
    bool IsOpen() const override { return true; }
    ETBoolean Evaluate() override { return ET_UNKNOWN; }
};

// A list of shared values, as a value list is built.
class TestValueList : public ETNodeListT<ETNode, ETValueExpr>
{
public:
    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    ETNodeType GetNodeType() const override { return ET_NT_VALUE_LIST; }
    varav_wstring GetLogString() const override { return varav_wstring("TestValueList"); }
};

TEST(ETNodeTest, ALeafHasNoChildToIterate)
{
    ETBooleanTrue leaf;
    ETNodeIterator iterator = leaf.GetChildren();
    EXPECT_FALSE(iterator.HasMore());
    // Reading past the end throws instead of returning null. The first parameter names the method
    // that refused and the second the source it belongs to.
    const AEAlgebraTest::CaughtAlgebraError caught = CatchAlgebraError([&] { iterator.GetNext(); });
    EXPECT_EQ("InvalidOperation", caught.m_key);
    ASSERT_EQ(3u, caught.m_params.size());
    EXPECT_EQ("GetNext", caught.m_params[0]);
    EXPECT_EQ("ETree/ETNodeIterator", caught.m_params[1]);
    // A null parent is refused at construction, before there is an iterator to use.
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([] { ETNodeIterator iterator(nullptr); }).m_key);
}

TEST(ETNodeTest, ATwoOperandNodeYieldsLeftThenRightAndRefusesOtherIndexes)
{
    // The raw pointers are kept to compare identities; the AND node owns both conditions from its
    // construction on.
    TestCondition* left = new TestCondition(ET_TRUE, "left");
    TestCondition* right = new TestCondition(ET_TRUE, "right");
    ETAnd node{AutoPtr<ETBooleanExpr>(left), AutoPtr<ETBooleanExpr>(right)};
    ETNodeIterator iterator = node.GetChildren();
    ASSERT_TRUE(iterator.HasMore());
    EXPECT_EQ(left, iterator.GetNext());
    ASSERT_TRUE(iterator.HasMore());
    EXPECT_EQ(right, iterator.GetNext());
    EXPECT_FALSE(iterator.HasMore());
    // Access by index must agree with the order the iterator gives.
    EXPECT_EQ(right, node.GetChild(1));

    struct Case
    {
        const char* m_name;
        ETNode* m_node;
        uint32_t m_index;
        // The source named in the error. It differs between the two templates, so it shows which
        // of them made the check.
        const char* m_path;
    };
    ETNot negation(AutoPtr<ETBooleanExpr>(new ETBooleanTrue));
    // Each index equals the node's child count, the first value out of range, so an off-by-one in
    // the bounds check would show.
    const Case kCases[] = {
        {"two operands, index 2", &node, 2, "../../../Include/SQLEngine/Executor/ETree/ETBinaryExprT"},
        {"one operand, index 1", &negation, 1, "../../../Include/SQLEngine/Executor/ETree/ETUnaryExprT"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        const AEAlgebraTest::CaughtAlgebraError caught =
            CatchAlgebraError([&] { c.m_node->GetChild(c.m_index); });
        EXPECT_EQ("InvalidArgument", caught.m_key);
        ASSERT_EQ(3u, caught.m_params.size());
        EXPECT_EQ(c.m_path, caught.m_params[1]);
    }
}

TEST(ETNodeTest, AValueSharedByTwoParentsLivesUntilTheSecondIsDestroyed)
{
    const int live = LiveTestNodes();
    SharedPtr<ETValueExpr> shared(new TestValue("shared"));
    AutoPtr<TestValuePair> first(new TestValuePair(shared, SharedPtr<ETValueExpr>(new TestValue("a"))));
    AutoPtr<TestValuePair> second(new TestValuePair(SharedPtr<ETValueExpr>(new TestValue("b")), shared));
    // The three references are the local pointer, the first pair and the second pair. Clearing the
    // local pointer leaves 2, and destroying the first pair leaves 1.
    EXPECT_EQ(3, shared->GetRefCount());
    // Kept raw so that the value can be examined after the local reference is gone without adding
    // to the count.
    TestValue* value = static_cast<TestValue*>(shared.Get());
    shared.Clear();
    first.Clear();
    EXPECT_EQ(1, value->GetRefCount());
    EXPECT_EQ("shared", value->m_name);
    // Of the three values, "a" died with the first pair; "shared" and "b" are still held by the
    // second. The pairs themselves are not counted.
    EXPECT_EQ(live + 2, LiveTestNodes());
    second.Clear();
    EXPECT_EQ(live, LiveTestNodes());
}

TEST(ETNodeTest, APlainVisitorRefusesTheFirstNodeItIsGiven)
{
    ETNodeVisitor visitor;
    ETBooleanTrue node;
    // The base visitor's default throws, so a visitor that forgets to handle a kind of node fails
    // loudly instead of skipping it.
    const AEAlgebraTest::CaughtAlgebraError caught = CatchAlgebraError([&] { node.AcceptVisitor(&visitor); });
    EXPECT_EQ("InvalidOperation", caught.m_key);
    ASSERT_EQ(3u, caught.m_params.size());
    EXPECT_EQ("DefaultVisit", caught.m_params[0]);
    EXPECT_EQ("ETree/ETNodeVisitor", caught.m_params[1]);

    // A visitor overriding only the default sees every family through it, as the same node.
    struct Collector : public ETNodeVisitor
    {
        void DefaultVisit(ETNode* in_node) override { m_seen.push_back(in_node); }
        std::vector<ETNode*> m_seen;
    };
    Collector collector;
    ETNot negation(AutoPtr<ETBooleanExpr>(new ETBooleanTrue));
    negation.AcceptVisitor(&collector);
    node.AcceptVisitor(&collector);
    // Two entries, although the negation also has a child: accepting a visitor presents only the
    // node itself, and going down to children is left to the visitor or a walker.
    ASSERT_EQ(2u, collector.m_seen.size());
    EXPECT_EQ(&negation, collector.m_seen[0]);
    EXPECT_EQ(&node, collector.m_seen[1]);
}

TEST(ETNodeTest, AListChecksItsIndexesAndReleasesItsElements)
{
    const int live = LiveTestNodes();
    {
        // The inner scope destroys the list before the final count is taken.
        TestValueList list;
        list.AddNode(SharedPtr<ETValueExpr>(new TestValue("x")));
        list.AddNode(SharedPtr<ETValueExpr>(new TestValue("y")));
        EXPECT_EQ(2u, list.GetChildCount());
        EXPECT_EQ("y", static_cast<TestValue*>(list.GetChild(1))->m_name);
        // 2 is the element count and so the first bad index, 3 lies beyond it, and 0xFFFFFFFF is
        // the largest uint32_t, which would pass a check made on a signed value because it turns
        // into -1.
        for (uint32_t index : {2u, 3u, 0xFFFFFFFFu})
        {
            SCOPED_TRACE(index);
            const AEAlgebraTest::CaughtAlgebraError caught = CatchAlgebraError([&] { list.GetChild(index); });
            EXPECT_EQ("InvalidArgument", caught.m_key);
            ASSERT_EQ(3u, caught.m_params.size());
            EXPECT_EQ("../../../Include/SQLEngine/Executor/ETree/ETNodeListT", caught.m_params[1]);
        }
        // A null element is refused when it is added, so later readers of the list need not expect
        // one. The count checked next shows that the failed call left no empty slot behind.
        EXPECT_EQ("InvalidArgument",
                  CatchAlgebraError([&] { list.AddNode(SharedPtr<ETValueExpr>()); }).m_key);
        EXPECT_EQ(2u, list.GetChildCount());
        EXPECT_EQ(live + 2, LiveTestNodes());
    }
    EXPECT_EQ(live, LiveTestNodes());
}

TEST(ETNodeTest, TheWalkerGoesDepthFirstInChildOrderAndTellsEachDepth)
{
    // AND(NOT(a), AND(b, c))
    ETAnd tree(AutoPtr<ETBooleanExpr>(new ETNot(AutoPtr<ETBooleanExpr>(new TestCondition(ET_TRUE, "a")))),
               AutoPtr<ETBooleanExpr>(new ETAnd(AutoPtr<ETBooleanExpr>(new TestCondition(ET_TRUE, "b")),
                                                AutoPtr<ETBooleanExpr>(new TestCondition(ET_TRUE, "c")))));
    ETTreeWalker walker(&tree);
    std::string seen;
    while (walker.HasMore())
    {
        // Read in its own statement because GetNext moves the walker on, and the order in which
        // the operands of + are evaluated would not guarantee that the level comes first.
        const uint32_t level = walker.GetNextLevel();
        seen += std::to_string(level) + walker.GetNext()->GetLogString().GetAsUTF8() + " ";
    }
    // Each node comes before its children and the left subtree is finished before the right one
    // starts: after "a" at level 2 the walk climbs back to level 1 for the inner AND.
    EXPECT_EQ("0ETAnd 1ETNot 2a 1ETAnd 2b 2c ", seen);
    // Once the walk is over both calls throw, so a caller has to ask HasMore before either of
    // them.
    EXPECT_EQ("GetNext", CatchAlgebraError([&] { walker.GetNext(); }).m_params.at(0));
    EXPECT_EQ("GetNextLevel", CatchAlgebraError([&] { walker.GetNextLevel(); }).m_params.at(0));
    EXPECT_EQ("InvalidArgument", CatchAlgebraError([] { ETTreeWalker walker(nullptr); }).m_key);
}

} // namespace
} // namespace Tests
} // namespace Varav
