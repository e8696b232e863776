// Comparisons, IN lists and quantified comparisons: operands converted to the common type, IN
// lists over the data engine's equality or as OR-ed equalities, row values refused before any
// operand is built, and the refusal of a missing materializer.
#include "Materializer/ETMaterializerValueFixture.h"

#include "SQLEngine/Materializer/ETComparisonMaterializer.h"

#include <gtest/gtest.h>

namespace Varav
{
namespace Tests
{
namespace ETComparisonMaterializerTest
{

using namespace ETMaterializerValueTest;

class ETComparisonMaterializerTest : public ETMaterializerValueFixture
{
};

TEST_F(ETComparisonMaterializerTest, ComparisonsAndInListsAreBuiltAndEvaluated)
{
    const ConditionCase cases[] = {
        // Without the data engine's equality an IN list is equalities joined by OR.
        {"SELECT ID FROM STORE.PEOPLE WHERE 1 IN (1, 2, 3)", false,
         "ETOr\n    ETOr\n        ETComparison: EQ\n            ETFixedLiteral\n            ETFixedLiteral\n"
         "        ETComparison: EQ\n            ETFixedLiteral\n            ETFixedLiteral\n    ETComparison: EQ\n"
         "        ETFixedLiteral\n        ETFixedLiteral",
         ET_TRUE},
        {"SELECT ID FROM STORE.PEOPLE WHERE 4 IN (1, 2, 3)", false, nullptr, ET_FALSE},
        // With it, one list node over the data engine's functor (which finds everything equal).
        {"SELECT ID FROM STORE.PEOPLE WHERE 4 IN (1, 2, 3)", true,
         "ETInVLPredicate\n    ETFixedLiteral\n    ETValueList\n        ETFixedLiteral\n        ETFixedLiteral\n"
         "        ETFixedLiteral",
         ET_TRUE},
        {"SELECT ID FROM STORE.PEOPLE WHERE 2.5 > 1", false,
         "ETComparison: GT\n    ETFixedLiteral\n    ETConvert\n        ETFixedLiteral", ET_TRUE},
        {"SELECT ID FROM STORE.PEOPLE WHERE 'b' <> 'b'", false, nullptr, ET_FALSE},
    };
    CheckConditions(cases);
}

TEST_F(ETComparisonMaterializerTest, ARowValueIsRefusedBeforeAnyOperandIsBuilt)
{
    // Neither side is materialized first: the refusal comes whatever the operands are.
    const char* sqls[] = {
        "SELECT ID FROM STORE.PEOPLE WHERE (ID, AGE) = (1, 2)",
        "SELECT ID FROM STORE.PEOPLE WHERE (ID, AGE, 3) < (1, 2, 3)",
    };
    for (const char* sql : sqls)
    {
        SCOPED_TRACE(sql);
        ETVaravMaterializer& materializer = Prepare(sql);
        ETValueTest::CaughtETError caught = ETValueTest::CatchETError(
            [&] { materializer.MaterializeBooleanExpr(Condition()); });
        EXPECT_TRUE(caught.m_thrown);
        EXPECT_EQ("42000", caught.m_sqlState);
        EXPECT_EQ("RowConstructorNotSupported", caught.m_key);
    }
}

TEST_F(ETComparisonMaterializerTest, AMaterializerIsNeeded)
{
    ETValueTest::CaughtETError caught =
        ETValueTest::CatchETError([] { ETComparisonMaterializer materializer(nullptr); });
    EXPECT_TRUE(caught.m_thrown);
    EXPECT_EQ("HY000", caught.m_sqlState);
    EXPECT_EQ("InvalidArgument", caught.m_key);
}

} // namespace ETComparisonMaterializerTest
} // namespace Tests
} // namespace Varav
