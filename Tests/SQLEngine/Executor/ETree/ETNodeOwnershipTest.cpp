// One statement's tree belongs to one thread at a time: opening it through its result set
// claims every node, and (in debug builds) a reference count changed by another thread fails an
// assertion instead of racing.
#include "Executor/ETree/ETTestNodes.h"

#include "DSI/Client/DSIResultSetColumns.h"
#include "SQLEngine/Executor/ETree/ETBinaryExprT.h"
#include "SQLEngine/Executor/ETree/ETResultSet.h"
#include "SQLEngine/Executor/ETree/Statement/ETQuery.h"

#include <gtest/gtest.h>

#include <thread>

namespace Varav
{
namespace Tests
{
namespace
{

using namespace ETTest;
using namespace SQLEngine;

// A relation with a shared value operand, shaped as a projection is.
class TestProjection : public ETBinaryExprT<ETRelationalExpr, ETRelationalExpr, ETValueExpr,
                                            AutoPtr<ETRelationalExpr>, SharedPtr<ETValueExpr>>
{
public:
    // The relation is moved in and has one owner, while the value is shared and its count goes up.
    // That count is what the tests below change from another thread.
    TestProjection(AutoPtr<ETRelationalExpr> in_relation, SharedPtr<ETValueExpr> in_value)
        : ETBinaryExprT(std::move(in_relation), in_value)
    {
    }

    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    ETNodeType GetNodeType() const override { return ET_NT_PROJECT; }
    varav_wstring GetLogString() const override { return varav_wstring("TestProjection"); }
    void Open(DSI::DSICursorType in_cursorType) override
    {
        m_leftOperand->Open(in_cursorType);
        m_rightOperand->Open();
    }
    void Close() override
    {
        m_leftOperand->Close();
        m_rightOperand->Close();
    }
    // The relation alone answers for both operands, which holds because Open and Close treat the
    // two together.
    bool IsOpen() const override { return m_leftOperand->IsOpen(); }
    void Reset() override { m_leftOperand->Reset(); }
    uint16_t GetColumnCount() override { return 1; }
    uint64_t GetRowCount() override { return m_leftOperand->GetRowCount(); }
    bool IsOffsetSupported() override { return false; }
    // The column number is ignored: there is one column, and the shared value supplies it.
    bool RetrieveData(uint16_t, ETDataRequest& io_request) override
    {
        return m_rightOperand->RetrieveData(io_request);
    }

protected:
    bool DoMove(const ETMoveRequest& in_request) override { return m_leftOperand->Move(in_request); }
};

// A result set over a small tree, with raw pointers into it. The pointers hold no reference, so
// they are valid only while m_result is alive and do not disturb the counts under test.
struct OwnedTree
{
    OwnedTree()
    {
        m_value = new TestValue("v");
        SharedPtr<ETQuery> query(new ETQuery(AutoPtr<ETRelationalExpr>(new TestProjection(
            AutoPtr<ETRelationalExpr>(new TestRelation({1})), SharedPtr<ETValueExpr>(m_value)))));
        // The local query pointer goes away when the constructor ends, leaving the result set to
        // keep the statement alive.
        m_query = query.Get();
        m_result.Attach(
            new ETResultSet(AutoPtr<DSI::DSIResultSetColumns>(new DSI::DSIResultSetColumns()), query));
    }

    TestValue* m_value;
    ETQuery* m_query;
    AutoPtr<ETResultSet> m_result;
};

TEST(ETNodeOwnershipTest, OpeningTheResultSetClaimsEveryNodeForTheOpeningThread)
{
    OwnedTree tree;
    // Before the tree is opened no thread has claimed it, so the answer is false.
    EXPECT_FALSE(tree.m_value->IsClaimedByAnotherThread());
    tree.m_result->SetCursorType(DSI::DSI_FORWARD_ONLY);
    // The other thread only stores its answers here; they are checked after join, which also makes
    // its writes visible to this thread.
    bool valueSeenAsOthers = false;
    bool querySeenAsOthers = false;
    std::thread other(
        [&]
        {
            // The answer depends on the thread that asks, so the question has to be put from a
            // thread other than the opener.
            valueSeenAsOthers = tree.m_value->IsClaimedByAnotherThread();
            querySeenAsOthers = tree.m_query->IsClaimedByAnotherThread();
        });
    other.join();
    EXPECT_TRUE(valueSeenAsOthers);
    EXPECT_TRUE(querySeenAsOthers);
    // The owner itself changes counts freely.
    SharedPtr<ETValueExpr> extra(tree.m_value);
    extra.Clear();
    EXPECT_FALSE(tree.m_value->IsClaimedByAnotherThread());
    // Another thread may take the statement over by claiming it: a result set reopened there.
    std::thread next([&] { tree.m_query->ClaimForCurrentThread(); });
    next.join();
    // Claiming through the query reached the value as well, and the claim outlasts the thread that
    // made it.
    EXPECT_TRUE(tree.m_value->IsClaimedByAnotherThread());
    // Takes the tree back before it is destroyed: the destructor drops references on this thread,
    // which would fail the ownership assertion in a debug build.
    tree.m_query->ClaimForCurrentThread();
}

#ifndef NDEBUG
TEST(ETNodeOwnershipTest, AnotherThreadChangingACountFailsTheAssertion)
{
    // The threadsafe style starts the test program afresh for the child process instead of
    // carrying on from a bare fork, which matters because the statement below starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        const char* m_name;
        bool m_sharesQuery;
    };
    const Case kCases[] = {{"a shared value", false}, {"the statement", true}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        // The tree is built inside the statement, so it exists only in the child process that is
        // expected to die.
        EXPECT_DEATH(
            {
                OwnedTree tree;
                tree.m_result->SetCursorType(DSI::DSI_FORWARD_ONLY);
                std::thread other(
                    [&]
                    {
                        if (c.m_sharesQuery)
                        {
                            // Constructing the copy is enough: it raises the count from a thread
                            // that did not open the tree.
                            SharedPtr<ETQuery> copy(tree.m_query);
                        }
                        else
                        {
                            SharedPtr<ETValueExpr> copy(tree.m_value);
                        }
                    });
                other.join();
            },
            "does not own its tree");
    }
}
#endif

} // namespace
} // namespace Tests
} // namespace Varav
