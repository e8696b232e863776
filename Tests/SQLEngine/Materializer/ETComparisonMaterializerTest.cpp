// Comparisons, IN lists and quantified comparisons: operands converted to the common type, IN
// lists over the data engine's equality or as OR-ed equalities, row values refused before any
// operand is built, and the refusal of a missing materializer.
#include "Executor/ETQueryHarness.h"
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
        {"SELECT ID FROM STORE.PEOPLE WHERE 1 IN (1, 2, 3)", DEFAULT_PROVIDER,
         "ETOr\n    ETOr\n        ETComparison: EQ\n            ETFixedLiteral\n            ETFixedLiteral\n"
         "        ETComparison: EQ\n            ETFixedLiteral\n            ETFixedLiteral\n    ETComparison: EQ\n"
         "        ETFixedLiteral\n        ETFixedLiteral",
         ET_TRUE},
        {"SELECT ID FROM STORE.PEOPLE WHERE 4 IN (1, 2, 3)", DEFAULT_PROVIDER, nullptr, ET_FALSE},
        // With it, one list node over the data engine's functor (which finds everything equal).
        {"SELECT ID FROM STORE.PEOPLE WHERE 4 IN (1, 2, 3)", EQUALITY_PROVIDER,
         "ETInVLPredicate\n    ETFixedLiteral\n    ETValueList\n        ETFixedLiteral\n        ETFixedLiteral\n"
         "        ETFixedLiteral",
         ET_TRUE},
        // Without any customization of the data engine the list is OR-ed equalities too.
        {"SELECT ID FROM STORE.PEOPLE WHERE 2 IN (1, 2, 3)", NO_PROVIDER, nullptr, ET_TRUE},
        // An empty string is NULL where the data engine says so.
        {"SELECT ID FROM STORE.PEOPLE WHERE '' = ''", DEFAULT_PROVIDER, nullptr, ET_TRUE},
        {"SELECT ID FROM STORE.PEOPLE WHERE '' = ''", EMPTY_STRING_IS_NULL, nullptr, ET_UNKNOWN},
        {"SELECT ID FROM STORE.PEOPLE WHERE 2.5 > 1", DEFAULT_PROVIDER,
         "ETComparison: GT\n    ETFixedLiteral\n    ETConvert\n        ETFixedLiteral", ET_TRUE},
        {"SELECT ID FROM STORE.PEOPLE WHERE 'b' <> 'b'", DEFAULT_PROVIDER, nullptr, ET_FALSE},
    };
    CheckConditions(cases);
}

TEST_F(ETComparisonMaterializerTest, AnInSubQueryNeedsNoCustomizationOfTheDataEngine)
{
    // The comparison factory asks a functor factory for an IN sub-query; a data engine without
    // one still gets the engine's own node.
    const ValuesEngineKind kinds[] = {NO_PROVIDER, DEFAULT_PROVIDER};
    for (ValuesEngineKind kind : kinds)
    {
        SCOPED_TRACE(static_cast<int>(kind));
        ETVaravMaterializer& materializer =
            Prepare("SELECT ID FROM STORE.PEOPLE WHERE 10 IN (SELECT DEPT_ID FROM STORE.DEPTS)", kind);
        AutoPtr<ETBooleanExpr> condition;
        ETValueTest::CaughtETError caught =
            ETValueTest::CatchETError([&] { condition = materializer.MaterializeBooleanExpr(Condition()); });
        ASSERT_FALSE(caught.m_thrown) << caught.m_key;
        ASSERT_FALSE(condition.IsNull());
        EXPECT_EQ(ET_NT_IN_SQ_PREDICATE, condition->GetNodeType());
    }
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

TEST(ETComparisonMaterializerQueryTest, SubQueriesAreBuiltByTheirOwnMaterializerAndRun)
{
    // Sub-queries are materialized by a materializer of their own, gone before the outer
    // predicate is returned; the rows show the nodes still work. Expected rows from the store's
    // seed: PEOPLE (ID, AGE, CITY, DEPT_ID) and DEPTS (DEPT_ID, BUDGET).
    struct QueryCase
    {
        const char* m_sql;
        const char* m_rows;
    };
    const QueryCase cases[] = {
        {"SELECT ID FROM STORE.PEOPLE WHERE DEPT_ID IN (SELECT DEPT_ID FROM STORE.DEPTS WHERE BUDGET > 1000) "
         "ORDER BY ID",
         "1\n2\n3\n6\n"},
        {"SELECT ID FROM STORE.PEOPLE WHERE DEPT_ID NOT IN (SELECT DEPT_ID FROM STORE.DEPTS) ORDER BY ID", "7\n"},
        {"SELECT ID FROM STORE.PEOPLE WHERE AGE > ALL (SELECT AGE FROM STORE.PEOPLE WHERE CITY = 'Rome') "
         "ORDER BY ID",
         "1\n4\n6\n"},
        {"SELECT ID FROM STORE.PEOPLE WHERE AGE = ANY (SELECT AGE FROM STORE.PEOPLE WHERE CITY = 'Rome') "
         "ORDER BY ID",
         "2\n5\n7\n"},
        {"SELECT ID FROM STORE.PEOPLE WHERE NAME = ANY (SELECT TITLE FROM STORE.DEPTS)", ""},
        {"SELECT ID FROM STORE.PEOPLE WHERE ID IN (1, 3, 99) ORDER BY ID", "1\n3\n"},
    };
    for (const QueryCase& c : cases)
    {
        SCOPED_TRACE(c.m_sql);
        ETQueryHarness harness;
        EXPECT_EQ(c.m_rows, harness.RunText(c.m_sql));
    }
}

} // namespace ETComparisonMaterializerTest
} // namespace Tests
} // namespace Varav
