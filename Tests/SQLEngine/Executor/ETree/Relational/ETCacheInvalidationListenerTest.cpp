// A cache learns of the relations and parameters an algebra subtree depends on: each relation
// once, never the one left out, and nothing of other nodes; it is then marked by their moves.
#include "AETree/AEAlgebraTestSupport.h"
#include "Executor/ETree/ETTestNodes.h"

#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/Executor/ETree/Relational/ETCacheInvalidationListener.h"

#include <gtest/gtest.h>

namespace Varav
{
namespace Tests
{
namespace
{

using namespace SQLEngine;
using AEAlgebraTest::CatchAlgebraError;
using AEAlgebraTest::MakeSampleTable;
using ETTest::TestRelation;

// Checks which tables and parameters a value list depends on, and that a listener registered with
// them is marked when a relation it depends on moves. SetUp builds one list over two tables and
// two parameters, which both tests share. The first test collects the dependencies into sets; the
// second attaches a materialized relation to each table, registers the listener, and then moves
// the relations. Registration needs the materialized relations to be in place beforehand.
class CountingListener : public ETCacheInvalidationListener
{
};

class ETCacheInvalidationListenerTest : public ::testing::Test
{
protected:
    // (T1.A, T1.b, T2.A, ?1, T1.A, ?2, a value)
    void SetUp() override
    {
        // Two calls give two separate table objects. Dependencies are compared by pointer, so the
        // tables count as two relations although they are built alike.
        m_first = MakeSampleTable();
        m_second = MakeSampleTable();
        m_list.Attach(new AEValueList());
        // The list takes ownership when these nodes are added below; the plain pointers remain for
        // comparison with the extracted set and are valid until TearDown clears the list.
        m_parameter1 = new AEParameter(1, false, nullptr);
        m_parameter2 = new AEParameter(2, false, nullptr);
        m_list->AddNode(Support::SharedPtr<AEValueExpr>(new AEColumn(m_first.Get(), 0)));
        m_list->AddNode(Support::SharedPtr<AEValueExpr>(new AEColumn(m_first.Get(), 1)));
        m_list->AddNode(Support::SharedPtr<AEValueExpr>(new AEColumn(m_second.Get(), 0)));
        m_list->AddNode(Support::SharedPtr<AEValueExpr>(m_parameter1));
        // Repeats the first column of the first table, so that table is now referred to three
        // times and must still be reported once.
        m_list->AddNode(Support::SharedPtr<AEValueExpr>(new AEColumn(m_first.Get(), 0)));
        m_list->AddNode(Support::SharedPtr<AEValueExpr>(m_parameter2));
        m_list->AddNode(AEAlgebraTest::Value("v"));
    }

    // The list goes before the tables its columns are registered with.
    void TearDown() override { m_list.Clear(); }

    Support::AutoPtr<AETable> m_first;
    Support::AutoPtr<AETable> m_second;
    Support::AutoPtr<AEValueList> m_list;
    AEParameter* m_parameter1;
    AEParameter* m_parameter2;
};

TEST_F(ETCacheInvalidationListenerTest, EachRelationIsReportedOnceAndTheExcludedOneNever)
{
    struct Case
    {
        const char* m_name;
        // Null leaves no relation out.
        AERelationalExpr* m_exclude;
        std::set<AERelationalExpr*> m_relations;
    };
    const Case kCases[] = {
        {"nothing left out", nullptr, {m_first.Get(), m_second.Get()}},
        {"the second left out", m_second.Get(), {m_first.Get()}},
        {"the first left out", m_first.Get(), {m_second.Get()}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        // Fresh sets for each case, so that nothing found in one can satisfy the next.
        std::set<AERelationalExpr*> relations;
        std::set<AEParameter*> parameters;
        ETCacheInvalidationListener::ExtractDependencies(m_list.Get(), c.m_exclude, relations, parameters);
        EXPECT_EQ(c.m_relations, relations);
        // Leaving out a relation does not affect the parameters: both are expected in all the
        // cases.
        EXPECT_EQ((std::set<AEParameter*>{m_parameter1, m_parameter2}), parameters);
    }
    std::set<AERelationalExpr*> relations;
    std::set<AEParameter*> parameters;
    // A null subtree is accepted and adds no relations.
    ETCacheInvalidationListener::ExtractDependencies(nullptr, nullptr, relations, parameters);
    EXPECT_TRUE(relations.empty());
}

TEST_F(ETCacheInvalidationListenerTest, RegisteringReachesTheMaterializedRelationsWhoseMovesMarkTheCache)
{
    TestRelation first({1, 2});
    TestRelation second({1});
    CountingListener listener;
    // A relation not materialized yet would leave the cache stale: refused.
    EXPECT_EQ("InvalidOperation",
              CatchAlgebraError([&] { listener.RegisterDependencies(m_list.Get(), nullptr); }).m_key);
    m_first->SetMaterializedExpr(&first);
    m_second->SetMaterializedExpr(&second);
    // The same call succeeds now that both tables have a materialized relation. The second table
    // is left out, so its relation's moves must not reach the listener.
    listener.RegisterDependencies(m_list.Get(), m_second.Get());
    first.Open(DSI::DSI_FORWARD_ONLY);
    second.Open(DSI::DSI_FORWARD_ONLY);
    // Clears any mark left by registering or opening, so the checks below depend on the moves
    // alone.
    listener.SetInvalidated(false);
    // The move itself has to succeed, otherwise the unmarked listener would prove nothing.
    ASSERT_TRUE(second.Move(ETMoveRequest()));
    EXPECT_FALSE(listener.IsInvalidated());
    ASSERT_TRUE(first.Move(ETMoveRequest()));
    EXPECT_TRUE(listener.IsInvalidated());
}

} // namespace
} // namespace Tests
} // namespace Varav
