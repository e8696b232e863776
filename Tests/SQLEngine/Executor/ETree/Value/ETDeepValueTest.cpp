// Value expressions as deep as the parser lets expressions nest, run on a 256 KiB thread
// stack under a comparison: they open, compute, close and are destroyed; far deeper ones are
// refused cleanly (42000) where they recurse and are still destroyed without recursion.
#include "AETree/AEAlgebraTestSupport.h"
#include "Executor/ETree/ETValueTestNodes.h"
#include "SQLEngine/DSIExt/DSIExtBinaryValueFunctor.h"
#include "SQLEngine/Executor/ETree/Boolean/ETComparisonFactory.h"
#include "SQLEngine/Executor/ETree/Value/ETBinaryArithmeticExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteral.h"
#include "SQLEngine/Executor/ETree/Value/ETLiteralFactory.h"
#include "SQLEngine/Parser/PSParseTreeBuilder.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <string>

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
const bool kDeepValueMustRun = false;
#else
const bool kDeepValueMustRun = true;
#endif

// A data engine's addition of two INTEGER values (no NULLs here).
class DeepAddition : public DSIExtBinaryValueFunctor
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
SharedPtr<ETValueExpr> DeepSum(uint32_t in_depth, SqlTypeMetadata* in_type)
{
    SharedPtr<ETValueExpr> sum(new TestValue(TestCell::Int(1)));
    for (uint32_t i = 1; i < in_depth; ++i)
    {
        sum = SharedPtr<ETValueExpr>(new ETBinaryArithmeticExpr(
            SE_ARITH_EXPR_ADD, in_type, sum, in_type, SharedPtr<ETValueExpr>(new TestValue(TestCell::Int(1))),
            new DeepAddition()));
    }
    return sum;
}

// (1 + ... + 1) = in_expected, with the sum in_depth nodes deep.
std::string RunDeepComparison(uint32_t in_depth, const char* in_expected)
{
    return AEAlgebraTest::RunAlgebraOnSmallStack(
        [&]
        {
            AutoPtr<SqlTypeMetadata> type = MakeType(SQL_INTEGER);
            AutoPtr<ETBooleanExpr> comparison = ETComparisonFactory::MakeNewComparison(
                SE_COMP_EQUAL, type.Get(), DSI::DSIColumnMetadata(), DeepSum(in_depth, type.Get()),
                SharedPtr<ETValueExpr>(
                    ETLiteralFactory::MakeNewLiteral(varav_wstring(in_expected), type.Get())),
                nullptr, false);
            comparison->Open();
            EXPECT_TRUE(comparison->IsOpen());
            EXPECT_TRUE(comparison->Evaluate().IsTrue());
            comparison->Reset();
            comparison->Close();
        });
}

TEST(ETDeepValueTest, AnExpressionAtTheDepthBoundComputesOnASmallStack)
{
    // The comparison above the sum makes the tree as deep as the bound.
    const uint32_t depth = PS_MAX_PARSE_TREE_DEPTH - 1;
    const std::string failure = RunDeepComparison(depth, std::to_string(depth).c_str());
    if (kDeepValueMustRun)
    {
        EXPECT_EQ("", failure);
    }
    else if (!failure.empty())
    {
        EXPECT_EQ("StatementNestedTooDeeply", failure);
    }
}

TEST(ETDeepValueTest, AFarDeeperExpressionIsRefusedCleanlyAndFreed)
{
    EXPECT_EQ("StatementNestedTooDeeply", RunDeepComparison(200000, "200000"));
}

} // namespace
} // namespace ETValueTest
} // namespace Tests
} // namespace Varav
