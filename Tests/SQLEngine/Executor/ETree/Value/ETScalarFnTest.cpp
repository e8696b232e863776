// The scalar-function base: node identity, the argument holders' protocol, and the calendar
// arithmetic of the date functions.
#include "SQLEngine/Executor/ETree/Value/ETBinaryFnT.h"
#include "SQLEngine/Executor/ETree/Value/ETNullaryFn.h"
#include "SQLEngine/Executor/ETree/Value/ETScalarUtils.h"
#include "SQLEngine/Executor/ETree/Value/ETStringFnUtils.h"

#include "Executor/ETree/ETValueTestNodes.h"
#include "Executor/ETree/Value/ETScalarFnTestSupport.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

using namespace Varav::SQLEngine;
using namespace Varav::Tests::ETScalarFnTest;
using Varav::Tests::ETValueTest::CatchETError;

namespace
{

// The sum of two integers, NULL when either is.
class TestSumFn : public ETBinaryFnT<int32_t, int32_t>
{
public:
    // The type list and the argument list both go to the base. The arguments are moved, so the
    // caller's AutoPtr no longer owns them once the node is built.
    TestSumFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
        : ETBinaryFnT<int32_t, int32_t>(in_metadata, std::move(in_arguments))
    {
    }
    varav_wstring GetLogString() const override { return varav_wstring(L"TestSumFn"); }
    bool RetrieveData(ETDataRequest& io_request) override
    {
        // Both retrievals run before either result is tested. Folding them into the || below would
        // short-circuit on a NULL first argument and leave the second unread, which the NULL test
        // counts as a failure.
        const bool null1 = RetrieveArgument1();
        const bool null2 = RetrieveArgument2();
        if (null1 || null2)
        {
            // The sum is skipped here, so the argument values are dereferenced only when neither
            // retrieval reported NULL.
            return SetResultNull(io_request);
        }
        *static_cast<int32_t*>(io_request.GetSqlData()->GetBuffer()) = *m_argValue1 + *m_argValue2;
        return false;
    }
};

class TestConstantFn : public ETNullaryFn
{
public:
    varav_wstring GetLogString() const override { return varav_wstring(L"TestConstantFn"); }
    bool RetrieveData(ETDataRequest& io_request) override
    {
        *static_cast<int32_t*>(io_request.GetSqlData()->GetBuffer()) = 42;
        return false;
    }
};

TEST(ETScalarFnTest, HoldersOpenCloseAndExposeTheirArguments)
{
    ETScalarFnCall call;
    call.Value<int32_t>(SQL_INTEGER, 2).Value<int32_t>(SQL_INTEGER, 40);
    // These raw pointers are taken before TakeArguments hands the list to the node. They let the
    // test watch the arguments afterwards, and are usable only while the node lives.
    ScalarTestArgument* first = call.Argument(0);
    ScalarTestArgument* second = call.Argument(1);
    SharedPtr<ETValueExpr> node(new TestSumFn(call.Types(), call.TakeArguments()));

    EXPECT_EQ(ET_NT_SCALAR_FN, node->GetNodeType());
    EXPECT_EQ(2u, node->GetChildCount());
    EXPECT_EQ(first, node->GetChild(0));
    EXPECT_FALSE(node->IsOpen());

    // The node was still closed just above and nothing here calls Open, so the read helper must
    // open it. The result is 2 + 40 = 42.
    ETScalarFnResult result = ETScalarFnCall::Read(node.Get(), MakeScalarTestType(SQL_INTEGER));
    EXPECT_TRUE(node->IsOpen());
    EXPECT_EQ(42, result.As<int32_t>());

    // Closing one argument behind the node's back is enough to make the node report closed, so its
    // open state follows its arguments rather than a flag of its own.
    second->Close();
    EXPECT_FALSE(node->IsOpen());
    node->Close();
    EXPECT_FALSE(first->IsOpen());
    // Closing leaves the children attached, which is what allows the Open that follows.
    EXPECT_EQ(second, node->GetChild(1));
    node->Open();
    EXPECT_TRUE(node->IsOpen());
    node->Reset();
    // The count is exactly one, so the earlier read, Close and Open must not have reset the
    // argument.
    EXPECT_EQ(1, first->m_resets);
}

TEST(ETScalarFnTest, ANullArgumentGivesNullAfterEveryArgumentIsRead)
{
    ETScalarFnCall call;
    call.Null(SQL_INTEGER).Value<int32_t>(SQL_INTEGER, 1);
    ScalarTestArgument* second = call.Argument(1);
    SharedPtr<ETValueExpr> node(new TestSumFn(call.Types(), call.TakeArguments()));
    ETScalarFnResult result = ETScalarFnCall::Read(node.Get(), MakeScalarTestType(SQL_INTEGER));
    EXPECT_TRUE(result.m_isNull);
    // The NULL comes first on purpose: the second argument must still be read, and exactly once.
    EXPECT_EQ(1, second->m_reads);
}

TEST(ETScalarFnTest, TwoNodesOverOneTypeListKeepTheirOwnBuffers)
{
    ETScalarFnCall a;
    a.Value<int32_t>(SQL_INTEGER, 1).Value<int32_t>(SQL_INTEGER, 2);
    ETScalarFnCall b;
    b.Value<int32_t>(SQL_INTEGER, 10).Value<int32_t>(SQL_INTEGER, 20);
    SharedPtr<ETValueExpr> first(new TestSumFn(a.Types(), a.TakeArguments()));
    // The second node takes its types from a but its arguments from b, so the two nodes share one
    // type list and differ only in their values: 10 + 20 = 30 against 1 + 2 = 3.
    SharedPtr<ETValueExpr> second(new TestSumFn(a.Types(), b.TakeArguments()));
    EXPECT_EQ(30, ETScalarFnCall::Read(second.Get(), MakeScalarTestType(SQL_INTEGER)).As<int32_t>());
    EXPECT_EQ(3, ETScalarFnCall::Read(first.Get(), MakeScalarTestType(SQL_INTEGER)).As<int32_t>());
}

TEST(ETScalarFnTest, TooFewArgumentsOrTypesAreRefused)
{
    ETScalarFnCall call;
    call.Value<int32_t>(SQL_INTEGER, 1);
    std::vector<SqlTypeMetadata*> types = call.Types();
    // One argument and one type are each one short of the two that a binary node needs. The error
    // has to come from the constructor, as the lambda does nothing else with the node.
    EXPECT_EQ("InvalidArgument",
              CatchETError([&] { TestSumFn fn(types, call.TakeArguments()); }).m_key);
}

TEST(ETScalarFnTest, NullaryNodesHaveNoChildAndAreAlwaysOpen)
{
    SharedPtr<ETValueExpr> node(new TestConstantFn());
    // No Open call precedes this check: with no arguments to wait for, the node reports open from
    // construction.
    EXPECT_TRUE(node->IsOpen());
    EXPECT_EQ(0u, node->GetChildCount());
    EXPECT_EQ(ET_NT_SCALAR_FN, node->GetNodeType());
    Varav::Tests::ETValueTest::CaughtETError error = CatchETError([&] { node->GetChild(0); });
    EXPECT_EQ("InvalidOperation", error.m_key);
    // ASSERT stops the test here if the size is wrong, so the indexing below stays in range. The
    // third parameter is counted but not compared.
    ASSERT_EQ(3u, error.m_params.size());
    EXPECT_EQ("GetChild", error.m_params[0]);
    EXPECT_EQ("ETree/Value/ETScalarFn", error.m_params[1]);
}

TEST(ETScalarUtilsTest, DayOfYearAndDayOfWeek)
{
    // Weekdays count from Sunday as 0 to Saturday as 6, while the day of the year starts at 1.
    struct Case
    {
        uint16_t m_year, m_month, m_day, m_dayOfYear, m_dayOfWeek;
    };
    // The 1 March rows pin the leap rule: 2024 gives 31 + 29 + 1 = 61, 1900 gives 31 + 28 + 1 = 60
    // because a century year not divisible by 400 is not leap, and 2000 gives 61 because it is.
    // The last two rows probe years 9999 and 1.
    const Case cases[] = {
        {2024, 3, 1, 61, 5},   {2023, 3, 1, 60, 3},  {1900, 3, 1, 60, 4},   {2000, 3, 1, 61, 3},
        {2024, 2, 29, 60, 4},  {2023, 12, 31, 365, 0}, {2024, 12, 31, 366, 2}, {2024, 1, 1, 1, 1},
        {2000, 1, 1, 1, 6},    {1900, 1, 1, 1, 1},    {9999, 12, 31, 365, 5}, {1, 1, 1, 1, 1},
    };
    for (const Case& c : cases)
    {
        // EXPECT lets the loop go on after a mismatch, and the streamed date tells which row
        // failed.
        EXPECT_EQ(c.m_dayOfYear, ETScalarUtils::CalculateDayOfYear(c.m_year, c.m_month, c.m_day))
            << c.m_year << "-" << c.m_month << "-" << c.m_day;
        EXPECT_EQ(c.m_dayOfWeek, ETScalarUtils::CalculateDayOfWeek(c.m_year, c.m_month, c.m_day))
            << c.m_year << "-" << c.m_month << "-" << c.m_day;
    }
}

TEST(ETStringFnUtilsTest, MultiByteEncodings)
{
    // UTF-8 and Shift-JIS use a varying number of bytes per character, while Latin-1 and CP1252
    // always use one.
    EXPECT_TRUE(ETStringFnUtils::IsMultiByteEncoding(Varav::Support::ENC_UTF8));
    EXPECT_TRUE(ETStringFnUtils::IsMultiByteEncoding(Varav::Support::ENC_SJIS));
    EXPECT_FALSE(ETStringFnUtils::IsMultiByteEncoding(Varav::Support::ENC_LATIN1));
    EXPECT_FALSE(ETStringFnUtils::IsMultiByteEncoding(Varav::Support::ENC_CP1252));
}

} // namespace
