// Arithmetic: operands converted to the result type where the algebra asks for it, dates and
// intervals in their own types, and the refusal of a missing materializer.
#include "Materializer/ETMaterializerValueFixture.h"

#include "SQLEngine/Materializer/ETArithmeticExprMaterializer.h"

#include <gtest/gtest.h>

namespace Varav
{
namespace Tests
{
namespace ETArithmeticExprMaterializerTest
{

using namespace ETMaterializerValueTest;

class ETArithmeticExprMaterializerTest : public ETMaterializerValueFixture
{
};

TEST_F(ETArithmeticExprMaterializerTest, OperandsAreConvertedWhereTheResultTypeAsks)
{
    const ValueCase cases[] = {
        // Arithmetic over operands converted to the result type where theirs differs: the
        // integer to DECIMAL(38,1); 2.5 has the result's type and scale already.
        {"SELECT 1 + 2.5 FROM STORE.PEOPLE",
         "ETBinaryArithmeticExpr +\n    ETConvert\n        ETFixedLiteral\n    ETFixedLiteral", "3.5", 0},
        {"SELECT -(3 * 4) FROM STORE.PEOPLE", nullptr, "-12", 0},
        {"SELECT 7 - 2 * 3 FROM STORE.PEOPLE", nullptr, "1", 0},
        // Timestamp arithmetic keeps both operand types: no conversion.
        {"SELECT {ts '2020-01-31 10:00:00'} + INTERVAL '1' DAY FROM STORE.PEOPLE",
         "ETBinaryArithmeticExpr +\n    ETFixedLiteral\n    ETFixedLiteral", "2020-02-01 10:00:00", 0},
    };
    CheckValues(cases);
}

TEST_F(ETArithmeticExprMaterializerTest, AMaterializerIsNeeded)
{
    ETValueTest::CaughtETError caught =
        ETValueTest::CatchETError([] { ETArithmeticExprMaterializer materializer(nullptr); });
    EXPECT_TRUE(caught.m_thrown);
    EXPECT_EQ("HY000", caught.m_sqlState);
    EXPECT_EQ("InvalidArgument", caught.m_key);
}

} // namespace ETArithmeticExprMaterializerTest
} // namespace Tests
} // namespace Varav
