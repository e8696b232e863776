// The negation nodes of numbers: NULL stays NULL for every type, the smallest integer has no
// negation, floating point flips the sign alone, exact numerics keep their exponent, and a
// node gives a fresh answer on every read.
#include "SQLEngine/Executor/ETree/ETValueTypeTable.h"
#include "SQLEngine/Executor/ETree/Value/ETArithmeticExprFactory.h"
#include "Executor/ETree/Value/ETArithmeticTestNodes.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cmath>
#include <limits>

namespace Varav
{
namespace Tests
{
namespace ETArithmeticTest
{
namespace ETNegationTestCases
{

using ETValueTest::CatchETError;
using ETValueTest::CaughtETError;
using ETValueTest::MakeType;
typedef Support::ZOVExactNumericType Exact;

const int16_t kSignedTypes[] = {SQL_TINYINT, SQL_SMALLINT, SQL_INTEGER, SQL_BIGINT,
                                SQL_REAL,    SQL_DOUBLE,   SQL_DECIMAL};

// The node is built once and read several times while the test changes the leaf beneath it, so an
// answer kept from an earlier read would show up as a failure. The reads go NULL, then 5, then,
// for integers, the two ends of the range.
template <class T> void CheckNullAndSmallest(int16_t in_sqlType)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(in_sqlType);
    // The raw pointer is kept so that the leaf can be changed after the node exists. It must not
    // be used once operand and the node have let go of the leaf.
    TypedValue<T>* leaf = new TypedValue<T>();
    SharedPtr<ETValueExpr> operand(leaf);
    SharedPtr<ETValueExpr> node(ETArithmeticExprFactory::MakeNewUnaryExpr(type.Get(), operand, nullptr));
    EXPECT_EQ(ET_NT_UNARY_ARITHMETIC, node->GetNodeType());
    EXPECT_EQ(1u, node->GetChildCount());
    EXPECT_EQ(operand.Get(), node->GetChild(0));
    EXPECT_TRUE(Evaluation(*node, type.Get()).IsNull());

    // The next read is not NULL any more.
    leaf->m_isNull = false;
    leaf->m_value = T(5);
    Evaluation five(*node, type.Get());
    ASSERT_FALSE(five.IsNull());
    EXPECT_TRUE(T(-5) == five.Get<T>());

    // Two's complement integers have one more negative value than positive ones: signed char runs
    // from -128 to 127, so the negation of -128 would be 128, which does not fit. Floating and
    // exact types skip this block.
    if constexpr (std::is_integral<T>::value)
    {
        leaf->m_value = std::numeric_limits<T>::min();
        CaughtETError caught = CatchETError([&] { Evaluation(*node, type.Get()); });
        EXPECT_EQ("NumericValueOutOfRange", caught.m_key);
        EXPECT_EQ("22003", caught.m_sqlState);
        ASSERT_EQ(1u, caught.m_params.size());
        EXPECT_EQ("-(unary)", caught.m_params[0]);
        leaf->m_value = std::numeric_limits<T>::max();
        // Unary minus promotes the small types to int, so the result is cast back to T before the
        // comparison: for signed char, 127 becomes the int -127 and then the signed char -127.
        EXPECT_EQ(static_cast<T>(-std::numeric_limits<T>::max()), Evaluation(*node, type.Get()).Get<T>());
    }
}

TEST(ETNegationTest, NullStaysNullAndTheSmallestIntegerHasNoNegation)
{
    for (int16_t sqlType : kSignedTypes)
    {
        SCOPED_TRACE(sqlType);
        ETValueTypeTable::Dispatch(
            ETValueTypeTable::Lookup(sqlType, false),
            [&](auto in_tag)
            {
                typedef typename decltype(in_tag)::Type T;
                // The generic lambda is compiled for whichever types Dispatch can hand it, so the
                // test on T has to be if constexpr: it keeps CheckNullAndSmallest from being
                // instantiated for types that are not numbers.
                if constexpr (std::is_arithmetic<T>::value || std::is_same<T, Exact>::value)
                {
                    CheckNullAndSmallest<T>(sqlType);
                }
                else
                {
                    ADD_FAILURE() << "not a number";
                }
            },
            [] { ADD_FAILURE() << "no value type"; });
    }
}

TEST(ETNegationTest, FloatingPointFlipsTheSignAlone)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_DOUBLE);
    const double values[] = {0.0, -0.0, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()};
    for (double value : values)
    {
        SCOPED_TRACE(value);
        SharedPtr<ETValueExpr> node(ETArithmeticExprFactory::MakeNewUnaryExpr(
            type.Get(), SharedPtr<ETValueExpr>(new TypedValue<double>(value)), nullptr));
        const double negated = Evaluation(*node, type.Get()).Get<double>();
        // Magnitude and sign are checked apart because 0.0 == -0.0: a node that returned zero
        // unchanged would pass a plain equality test and fail only on signbit.
        EXPECT_EQ(std::fabs(value), std::fabs(negated));
        EXPECT_NE(std::signbit(value), std::signbit(negated));
    }
}

TEST(ETNegationTest, ExactNumericsKeepTheirExponent)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(SQL_DECIMAL);
    // The result type has scale 2, yet the last case has a single decimal place and must keep it,
    // so a negation that rescaled its operand to the type would fail here.
    type->SetScale(2);
    const struct
    {
        const char* m_value;
        const char* m_expected;
    } cases[] = {{"1.50", "-1.50"},
                 {"-0.05", "0.05"},
                 {"0.00", "0.00"},
                 {"12345678901234567890.1", "-12345678901234567890.1"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_value);
        SharedPtr<ETValueExpr> node(ETArithmeticExprFactory::MakeNewUnaryExpr(
            type.Get(), SharedPtr<ETValueExpr>(new TypedValue<Exact>(Exact(c.m_value, true))), nullptr));
        const Exact negated = Evaluation(*node, type.Get()).Get<Exact>();
        EXPECT_EQ(c.m_expected, negated.ToString(true));
        EXPECT_EQ(Exact(c.m_value, true).m_exponent, negated.m_exponent);
    }
}

} // namespace ETNegationTestCases
} // namespace ETArithmeticTest
} // namespace Tests
} // namespace Varav
