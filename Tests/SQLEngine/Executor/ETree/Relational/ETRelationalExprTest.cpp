// The pull protocol's base behaviour: listeners marked by successful moves only, the
// re-open mark spreading once through the relational subtree, and the defaults.
#include "AETree/AEAlgebraTestSupport.h"
#include "Executor/ETree/ETTestNodes.h"

#include "SQLEngine/Executor/ETree/Relational/ETCacheInvalidationListener.h"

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

// Adds nothing to the listener base, so the mark the tests read and clear is the one the base
// keeps.
class TestListener : public ETCacheInvalidationListener
{
};

// A relation that throws from its move.
class FailingRelation : public TestRelation
{
public:
    FailingRelation() : TestRelation({1}) {}

protected:
    // The exception leaves through the public Move, which must not mark its listeners on the way
    // out.
    bool DoMove(const ETMoveRequest&) override { throw std::runtime_error("move failed"); }
};

// Counts the children asked for, to see whether a subtree is walked.
class CountingPassThrough : public TestPassThrough
{
public:
    explicit CountingPassThrough(AutoPtr<ETRelationalExpr> in_operand)
        : TestPassThrough(std::move(in_operand))
    {
    }

    // Counts the request and then forwards it, so a walk over the subtree behaves as it would
    // without the counter.
    ETNode* GetChild(uint32_t in_index) const override
    {
        ++m_childrenAsked;
        return TestPassThrough::GetChild(in_index);
    }

    // Mutable because GetChild is const.
    mutable int m_childrenAsked = 0;
};

// Checks the three outcomes of a move in turn: a row is found, the rows have ended, and the move
// throws. Only the first may mark the listeners.
TEST(ETRelationalExprTest, OnlyASuccessfulMoveMarksEveryListener)
{
    TestRelation relation({10});
    TestListener first;
    TestListener second;
    EXPECT_TRUE(first.IsInvalidated());
    // A new listener starts out invalidated, so it is cleared first; the mark seen after the move
    // must then come from the move.
    first.SetInvalidated(false);
    relation.RegisterCacheInvalidationListener(&first);
    relation.RegisterCacheInvalidationListener(&second);
    relation.Open(DSI::DSI_FORWARD_ONLY);
    ASSERT_TRUE(relation.Move(ETMoveRequest()));
    EXPECT_TRUE(first.IsInvalidated());
    EXPECT_TRUE(second.IsInvalidated());

    first.SetInvalidated(false);
    second.SetInvalidated(false);
    // The relation has a single row, so this second move finds none.
    EXPECT_FALSE(relation.Move(ETMoveRequest()));
    EXPECT_FALSE(first.IsInvalidated());
    EXPECT_FALSE(second.IsInvalidated());

    FailingRelation failing;
    failing.RegisterCacheInvalidationListener(&first);
    EXPECT_THROW(failing.Move(ETMoveRequest()), std::runtime_error);
    // The listener was cleared before the failed move above and has not been marked since.
    EXPECT_FALSE(first.IsInvalidated());
}

// Registering the same listener again is accepted without an error, while null raises
// InvalidArgument.
TEST(ETRelationalExprTest, AListenerIsRegisteredOnceAndANullOneIsRefused)
{
    TestRelation relation({1, 2});
    TestListener listener;
    relation.RegisterCacheInvalidationListener(&listener);
    relation.RegisterCacheInvalidationListener(&listener);
    const AEAlgebraTest::CaughtAlgebraError caught =
        CatchAlgebraError([&] { relation.RegisterCacheInvalidationListener(nullptr); });
    EXPECT_EQ("InvalidArgument", caught.m_key);
    // Guards the index below; parameter 1 names the class that refused the argument.
    ASSERT_EQ(3u, caught.m_params.size());
    EXPECT_EQ("ETree/Relational/ETRelationalExpr", caught.m_params[1]);
}

TEST(ETRelationalExprTest, TheReopenMarkReachesTheWholeSubtreeOnce)
{
    TestRelation* leaf = new TestRelation({1});
    CountingPassThrough* middle = new CountingPassThrough(AutoPtr<ETRelationalExpr>(leaf));
    CountingPassThrough top{AutoPtr<ETRelationalExpr>(middle)};
    EXPECT_FALSE(top.CanReopenAfterClose());
    // The mark spreads downwards only: the leaf below gets it, the parent above does not.
    middle->SetCanReopenAfterClose();
    EXPECT_FALSE(top.CanReopenAfterClose());
    EXPECT_TRUE(middle->CanReopenAfterClose());
    EXPECT_TRUE(leaf->CanReopenAfterClose());
    // Taken after the middle's own walk, so any later increase means its children were asked for
    // again.
    const int asked = middle->m_childrenAsked;
    top.SetCanReopenAfterClose();
    EXPECT_TRUE(top.CanReopenAfterClose());
    // The marked middle is not walked again.
    EXPECT_EQ(asked, middle->m_childrenAsked);
    // Marking a node that already has the mark returns without asking for its children.
    middle->SetCanReopenAfterClose();
    EXPECT_EQ(asked, middle->m_childrenAsked);
}

// Covers what a relation answers when it overrides nothing: the type queries, the need for a
// column's data, and the calls that only more specific relations support.
TEST(ETRelationalExprTest, TheBaseAnswersItsDefaultsAndRefusesTheDownCasts)
{
    TestRelation relation({1});
    EXPECT_TRUE(relation.IsRelationalExpr());
    EXPECT_FALSE(relation.IsJoinExpr());
    EXPECT_FALSE(relation.IsUpdatableRelationalExpr());
    for (uint16_t column : {0, 1, 7})
    {
        EXPECT_TRUE(relation.GetDataNeeded(column));
    }
    // Pairs a call with the method name its error must carry, so one loop can check all the
    // refusals.
    struct Case
    {
        const char* m_name;
        std::function<void()> m_call;
    };
    const Case kCases[] = {
        {"GetAsTable", [&] { relation.GetAsTable(); }},
        {"GetAsUpdatableRelationalExpr", [&] { relation.GetAsUpdatableRelationalExpr(); }},
        {"GetAsJoin", [&] { relation.GetAsJoin(); }},
        {"GetColumn", [&] { relation.GetColumn(0); }},
        {"GetColumns", [&] { relation.GetColumns(); }},
        {"GetBookmark", [&] { relation.GetBookmark(nullptr); }},
        {"GotoBookmark", [&] { relation.GotoBookmark(nullptr); }},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        const AEAlgebraTest::CaughtAlgebraError caught = CatchAlgebraError(c.m_call);
        EXPECT_EQ("InvalidOperation", caught.m_key);
        // Guards the indexing below: parameter 0 is the refused method and parameter 1 the base
        // class that refused it.
        ASSERT_EQ(3u, caught.m_params.size());
        EXPECT_EQ(c.m_name, caught.m_params[0]);
        EXPECT_EQ("ETree/Relational/ETRelationalExpr", caught.m_params[1]);
    }
}

} // namespace
} // namespace Tests
} // namespace Varav
