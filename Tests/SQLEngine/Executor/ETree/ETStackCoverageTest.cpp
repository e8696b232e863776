// The per-row stack checks a built tree skips: every chain of calls still checks at least once
// every SE_STACK_COVERED_RUN levels, only operands of a relation that makes room for them are
// covered, and statements nested far deeper than a thread's stack allows are refused with the
// engine's error when prepared and when executed, never overflowing the stack.
#include "AETree/AEAlgebraTestSupport.h"
#include "Executor/ETQueryHarness.h"
#include "Executor/ETree/ETValueTestNodes.h"
#include "SQLEngine/DSIExt/DSIExtBinaryValueFunctor.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactory.h"
#include "SQLEngine/Executor/ETree/ETStackCoverage.h"
#include "SQLEngine/Executor/ETree/Relational/ETInnerJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETLeftOuterJoin.h"
#include "SQLEngine/Executor/ETree/Relational/ETSelect.h"
#include "SQLEngine/Executor/ETree/Value/ETBinaryArithmeticExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteral.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteralFactory.h"
#include "SQLEngine/Parser/PSParseTreeBuilder.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ETValueTest
{
namespace
{

#if defined(__SANITIZE_ADDRESS__)
// Instrumented frames are several times larger: a clean refusal is allowed there.
const bool kMustRunAtTheBound = false;
#else
const bool kMustRunAtTheBound = true;
#endif

// A data engine's addition of two INTEGER values (no NULLs here).
class CoverageAddition : public DSIExtBinaryValueFunctor
{
public:
    bool RetrieveData(ETDataRequest& io_result) override
    {
        *static_cast<int32_t*>(io_result.GetSqlData()->GetBuffer()) =
            *static_cast<int32_t*>(m_leftData->GetSqlData()->GetBuffer()) +
            *static_cast<int32_t*>(m_rightData->GetSqlData()->GetBuffer());
        return false;
    }
};

// 1 + 1 + ... + 1, left-deep, in_depth nodes from the top addition down to the first 1.
SharedPtr<ETValueExpr> CoverageSum(uint32_t in_depth, SqlTypeMetadata* in_type)
{
    SharedPtr<ETValueExpr> sum(new TestValue(TestCell::Int(1)));
    for (uint32_t i = 1; i < in_depth; ++i)
    {
        sum = SharedPtr<ETValueExpr>(new ETBinaryArithmeticExpr(
            SE_ARITH_EXPR_ADD, in_type, sum, in_type, SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(1))),
            new CoverageAddition()));
    }
    return sum;
}

// (sum of in_depth nodes) = in_depth.
AutoPtr<ETBooleanExpr> CoverageComparison(uint32_t in_depth, SqlTypeMetadata* in_type)
{
    return ETComparisonFactory::MakeNewComparison(SE_COMP_EQUAL, in_type, DSI::DSIColumnMetadata(),
                                                  CoverageSum(in_depth, in_type),
                                                  SharedPtr<ETValueExpr>(ETLiteralFactory::MakeNewLiteral(
                                                      varav_wstring(std::to_string(in_depth)), in_type)),
                                                  nullptr, false);
}

// Whether each node is covered, from in_top down through the first children.
std::vector<bool> CoverageDownTheLeft(ETNode* in_top)
{
    std::vector<bool> covered;
    for (ETNode* node = in_top; nullptr != node;
         node = (0 == node->GetChildCount()) ? nullptr : node->GetChild(0))
    {
        covered.push_back(node->IsStackCovered());
    }
    return covered;
}

size_t LongestCoveredRun(const std::vector<bool>& in_covered)
{
    size_t longest = 0;
    size_t run = 0;
    for (bool covered : in_covered)
    {
        run = covered ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// A relation that holds the nodes it is given as children (not owned) and does not make room
// for them, as most relations do not.
class HoldingRelation : public TestRelation
{
public:
    explicit HoldingRelation(const std::vector<ETNode*>& in_children)
        : TestRelation({SQL_INTEGER}, {}), m_children(in_children)
    {
    }
    uint32_t GetChildCount() const override { return static_cast<uint32_t>(m_children.size()); }
    ETNode* GetChild(uint32_t in_index) const override { return m_children[in_index]; }

private:
    std::vector<ETNode*> m_children;
};

TEST(ETStackCoverageTest, EveryChainChecksAtLeastOnceEveryRunOfLevels)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
    const uint32_t depths[] = {1, 2, 7, 8, 9, 17, 40, 500};
    for (uint32_t depth : depths)
    {
        SCOPED_TRACE(depth);
        // The comparison alone: called from outside, it checks.
        AutoPtr<ETBooleanExpr> alone = CoverageComparison(depth, type.Get());
        ETStackCoverage::Mark(alone.Get());
        std::vector<bool> covered = CoverageDownTheLeft(alone.Get());
        ASSERT_EQ(depth + 1, covered.size());
        EXPECT_FALSE(covered.front());
        EXPECT_LE(LongestCoveredRun(covered), SE_STACK_COVERED_RUN);
        // Below it, the leaves and the additions within a run of them skip their checks.
        EXPECT_TRUE(covered.back());
        EXPECT_EQ(std::min<size_t>(depth, SE_STACK_COVERED_RUN), LongestCoveredRun(covered));

        // Under a filter, which checks before it evaluates: the comparison skips too while the
        // run below it fits.
        ETSelect select(AutoPtr<ETRelationalExpr>(new TestRelation({SQL_INTEGER}, {})),
                        CoverageComparison(depth, type.Get()));
        ETStackCoverage::Mark(&select);
        EXPECT_FALSE(select.IsStackCovered());
        covered = CoverageDownTheLeft(select.GetChild(1));
        if (depth <= SE_STACK_COVERED_RUN)
        {
            EXPECT_EQ(depth + 1 <= SE_STACK_COVERED_RUN, covered[0]);
        }
        EXPECT_LE(LongestCoveredRun(covered), SE_STACK_COVERED_RUN);
    }
}

TEST(ETStackCoverageTest, OnlyOperandsOfCallersThatMakeRoomAreCovered)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
    AutoPtr<ETBooleanExpr> held = CoverageComparison(3, type.Get());
    ETBooleanExpr* heldComparison = held.Get();
    ETSelect select(AutoPtr<ETRelationalExpr>(new TestRelation({SQL_INTEGER}, {})),
                    CoverageComparison(3, type.Get()));
    ETNode* filter = select.GetChild(1);
    // A node reached through a relation that does not make room, and through the filter's
    // comparison, is covered only if every caller allows it: here the relation refuses.
    SharedPtr<ETValueExpr> shared(new TestValue(TestCell::Int(1)));
    AutoPtr<ETBooleanExpr> sharing = ETComparisonFactory::MakeNewComparison(
        SE_COMP_EQUAL, type.Get(), DSI::DSIColumnMetadata(), shared, shared, nullptr, false);
    HoldingRelation holder({&select, heldComparison, sharing.Get(), shared.Get()});
    ETStackCoverage::Mark(&holder);

    EXPECT_FALSE(holder.IsStackCovered());
    EXPECT_FALSE(select.IsStackCovered());
    EXPECT_TRUE(filter->IsStackCovered());
    EXPECT_TRUE(filter->GetChild(0)->IsStackCovered());
    EXPECT_FALSE(heldComparison->IsStackCovered());
    EXPECT_TRUE(heldComparison->GetChild(0)->IsStackCovered());
    EXPECT_FALSE(sharing->IsStackCovered());
    EXPECT_FALSE(shared->IsStackCovered());
    // The joins check before they evaluate their conditions, as the filter does.
    ETInnerJoin inner(AutoPtr<ETRelationalExpr>(new TestRelation({SQL_INTEGER}, {})),
                      AutoPtr<ETRelationalExpr>(new TestRelation({SQL_INTEGER}, {})),
                      CoverageComparison(3, type.Get()));
    ETLeftOuterJoin outer(AutoPtr<ETRelationalExpr>(new TestRelation({SQL_INTEGER}, {})),
                          AutoPtr<ETRelationalExpr>(new TestRelation({SQL_INTEGER}, {})),
                          CoverageComparison(3, type.Get()));
    for (ETRelationalExpr* join :
         {static_cast<ETRelationalExpr*>(&inner), static_cast<ETRelationalExpr*>(&outer)})
    {
        ETStackCoverage::Mark(join);
        EXPECT_FALSE(join->IsStackCovered());
        for (uint32_t i = 0; i < join->GetChildCount(); ++i)
        {
            ETNode* child = join->GetChild(i);
            EXPECT_EQ(!child->IsRelationalExpr(), child->IsStackCovered());
        }
    }
    // A tree nobody marked checks everywhere.
    AutoPtr<ETBooleanExpr> unmarked = CoverageComparison(5, type.Get());
    EXPECT_EQ(0u, LongestCoveredRun(CoverageDownTheLeft(unmarked.Get())));
}

// The comparison of a marked sum evaluated on a 256 KiB stack.
std::string RunMarkedComparison(uint32_t in_depth)
{
    return AEAlgebraTest::RunAlgebraOnSmallStack(
        [&]
        {
            AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
            AutoPtr<ETBooleanExpr> comparison = CoverageComparison(in_depth, type.Get());
            ETStackCoverage::Mark(comparison.Get());
            comparison->Open();
            EXPECT_TRUE(comparison->Evaluate().IsTrue());
            comparison->Close();
        });
}

TEST(ETStackCoverageTest, MarkedTreesComputeAtTheDepthBoundAndFarDeeperOnesAreRefused)
{
    const std::string failure = RunMarkedComparison(PS_MAX_PARSE_TREE_DEPTH - 1);
    if (kMustRunAtTheBound || !failure.empty())
    {
        EXPECT_EQ(kMustRunAtTheBound ? "" : "StatementNestedTooDeeply", failure);
    }
    EXPECT_EQ("StatementNestedTooDeeply", RunMarkedComparison(200000));
}

// Runs the call on a thread with a stack of exactly in_bytes above a guard page (a stack the
// thread library made could be a larger one it kept from an earlier thread) and gives the
// message key it threw (empty when nothing).
std::string RunOnStackOf(size_t in_bytes, const std::function<void()>& in_call)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* memory = mmap(nullptr, in_bytes + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(MAP_FAILED, memory);
    if (MAP_FAILED == memory)
    {
        return "no memory";
    }
    EXPECT_EQ(0, mprotect(memory, page, PROT_NONE));
    pthread_attr_t attributes;
    EXPECT_EQ(0, pthread_attr_init(&attributes));
    EXPECT_EQ(0, pthread_attr_setstack(&attributes, static_cast<char*>(memory) + page, in_bytes));
    const std::string failure = AEAlgebraTest::RunOnThreadOf(attributes, in_call);
    pthread_attr_destroy(&attributes);
    munmap(memory, in_bytes + page);
    return failure;
}

// "in_term + in_term + ... + in_term" of in_terms terms.
std::string SumOf(const std::string& in_term, uint32_t in_terms)
{
    std::string sum = in_term;
    for (uint32_t i = 1; i < in_terms; ++i)
    {
        sum += " + " + in_term;
    }
    return sum;
}

// in_function(in_function(...(in_argument)...)), in_depth calls deep.
std::string Nested(const std::string& in_function, uint32_t in_depth, const std::string& in_argument)
{
    std::string text;
    for (uint32_t i = 0; i < in_depth; ++i)
    {
        text += in_function + "(";
    }
    return text + in_argument + std::string(in_depth, ')');
}

TEST(ETStackCoverageTest, StatementsNestedTooDeeplyAreRefusedWhenPreparedOrExecuted)
{
    // Far deeper than the parser lets through: refused while preparing, with 42000.
    const std::string tooDeep[] = {"SELECT ID FROM STORE.PEOPLE WHERE " + SumOf("ID", 5000) + " = 5000",
                                   "SELECT " + Nested("ABS", 5000, "ID") + " FROM STORE.PEOPLE",
                                   "SELECT " + Nested("-", 5000, "ID") + " FROM STORE.PEOPLE"};
    for (const std::string& sql : tooDeep)
    {
        SCOPED_TRACE(sql.substr(0, 60));
        ETQueryHarness harness;
        const ETQueryOutcome outcome = harness.Run(sql);
        EXPECT_TRUE(outcome.m_isError);
        EXPECT_EQ("42000", outcome.m_state);
    }

    // Deep, yet within what the parser takes: prepared on this thread, then executed on stacks
    // from 64 KiB up, 4 KiB apart: each execution gives the rows or refuses with the engine's
    // error (the small stacks), never overflows.
    const uint32_t terms = 150;
    const std::string sql = "SELECT ID, " + SumOf("ID", terms) + " FROM STORE.PEOPLE WHERE " +
                            SumOf("ID", terms) + " < " + std::to_string(3 * terms) + " ORDER BY ID";
    const std::string rows = "1|150\n2|300\n";
    ETQueryHarness harness;
    EXPECT_EQ(rows, harness.RunText(sql));
    bool refused = false;
    bool ran = false;
    for (size_t kib = 64; kib <= 512; kib += 4)
    {
        SCOPED_TRACE(kib);
        harness.Prepare(sql);
        std::string text;
        const std::string failure = RunOnStackOf(kib * 1024, [&] { text = harness.Execute().Text(); });
        if (failure.empty())
        {
            ran = true;
            EXPECT_EQ(rows, text);
        }
        else
        {
            EXPECT_EQ("StatementNestedTooDeeply", failure);
            refused = true;
        }
    }
    EXPECT_TRUE(refused);
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace ETValueTest
} // namespace Tests
} // namespace Varav
