// Conditions restated after they are built, from SQL text prepared against the seeded store: a
// HAVING condition in terms of its query's grouping, and a condition inside a sub-query in terms
// of the grouping of the query it refers to. Each row gives the statement and the condition of
// the statement's first filter (the HAVING one when there is one), or the refusal.
#include "AEBuilder/AEBuildHarness.h"
#include "AEBuilder/Boolean/AEConditionDump.h"
#include "AETree/AETestPaths.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Boolean/AEBooleanExprOuterRefProcessor.h"
#include "SQLEngine/AEBuilder/Boolean/AEBooleanExprProcessor.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Boolean/AENot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Varav
{
namespace Tests
{
namespace AEBuildTest
{
namespace
{

// Feeds SQL statements to a build harness and compares the restated condition, flattened to one
// line of text, with an expected string. In the fixture, Check walks a table of rows,
// FirstFilterCondition builds each statement and picks out its first filter, and AEConditionDump
// turns that filter's condition into text. A refusal is turned into text as well, so accepted and
// refused statements share the same tables and the same comparison. The last test goes round the
// SQL path and hands a small hand-made condition tree straight to the two processors.
struct ConditionProcessCase
{
    const char* m_sql;
    // Either the dump of the condition or "error " followed by the error's key, SQL state and
    // parameter, compared character for character.
    const char* m_condition;
};

class AEBooleanExprProcessorTest : public ::testing::Test
{
protected:
    AEBooleanExprProcessorTest()
        : m_harness(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed")
    {
    }

    // Gives the condition as text and not as a node, because the tree it belongs to is released
    // when this method returns.
    std::string FirstFilterCondition(const std::string& in_sql)
    {
        try
        {
            Support::AutoPtr<SQLEngine::AEStatements> statements = m_harness.Build(in_sql);
            // The search starts at the statement's root, so with EXISTS in a HAVING clause it
            // meets the outer filter before the one inside the sub-query. The sub-query's own
            // condition then shows up inside the outer dump, after WHERE or ON.
            SQLEngine::AENode* filter = SQLEngine::AEUtils::FindNextAENodeOfType(statements->GetStatement(0),
                                                                                 SQLEngine::AE_NT_SELECT);
            // Child 0 of a filter is the relation it reads and child 1 is its condition. No row
            // expects "no filter", so a statement that loses its filter fails its row instead of
            // crashing here.
            return (nullptr == filter) ? std::string("no filter") : AEConditionDump(filter->GetChild(1));
        }
        catch (const Support::ErrorException& e)
        {
            return "error " + AEBuildErrorOf(e).Text();
        }
    }

    // The count is passed separately because the array arrives as a plain pointer and its size
    // can't be taken here.
    void Check(const ConditionProcessCase* in_cases, size_t in_count)
    {
        for (size_t i = 0; i < in_count; ++i)
        {
            // Names the statement in a failure message; without it, a failing row could not be
            // told from the others, as they all report from the same line.
            SCOPED_TRACE(in_cases[i].m_sql);
            EXPECT_EQ(in_cases[i].m_condition, FirstFilterCondition(in_cases[i].m_sql));
        }
    }

    // One harness serves all rows of a test, so a row has to build correctly after an earlier one
    // was refused.
    AEBuildHarness m_harness;
};

// Aggregate columns are numbered from 0 with the grouping columns first: GROUP BY DEPT_ID takes
// column 0, so SUM(AGE) becomes column #1. The refusals pair up to show that both sides of an OR
// are visited: NAME = 'x' OR AGE = 1 stops at NAME on the left, while CITY = 'x' OR AGE = 1 gets
// past the grouped CITY and stops at AGE.
const ConditionProcessCase kConditionProcessHavingCases[] = {
    {"SELECT DEPT_ID FROM STORE.PEOPLE GROUP BY DEPT_ID HAVING SUM(AGE) > 10",
     "GT(PROXY AEAggregate - column #1, 10)"},
    {"SELECT CITY FROM STORE.PEOPLE GROUP BY CITY HAVING CITY IN ('Oslo', 'Rome')",
     "IN(PROXY PEOPLE.CITY, (Oslo, Rome))"},
    {"SELECT DEPT_ID FROM STORE.PEOPLE GROUP BY DEPT_ID HAVING 10 IN (DEPT_ID, 20)",
     "IN(10, (PROXY PEOPLE.DEPT_ID, 20))"},
    {"SELECT CITY FROM STORE.PEOPLE GROUP BY CITY HAVING CITY IN (SELECT TITLE FROM STORE.DEPTS)",
     "IN(PROXY PEOPLE.CITY, SUBQUERY)"},
    {"SELECT CITY FROM STORE.PEOPLE GROUP BY CITY HAVING EXISTS (SELECT * FROM STORE.DEPTS)",
     "EXISTS(SUBQUERY)"},
    {"SELECT CITY FROM STORE.PEOPLE GROUP BY CITY HAVING CITY LIKE 'O!%' ESCAPE '!'",
     "LIKE(PROXY PEOPLE.CITY, O!%, !)"},
    {"SELECT NAME FROM STORE.PEOPLE GROUP BY NAME HAVING MAX(CITY) LIKE NAME",
     "LIKE(PROXY AEAggregate - column #1, PROXY PEOPLE.NAME)"},
    {"SELECT CITY FROM STORE.PEOPLE GROUP BY CITY HAVING NOT (CITY IS NULL OR COUNT(*) > 1)",
     "NOT(OR(ISNULL(PROXY PEOPLE.CITY), GT(PROXY AEAggregate - column #1, 1)))"},
    {"SELECT ID, CITY FROM STORE.PEOPLE GROUP BY ID, CITY HAVING (ID, CITY) = (1, 'Oslo')",
     "EQ((PROXY PEOPLE.ID, PROXY PEOPLE.CITY), (1, Oslo))"},
    {"SELECT CITY FROM STORE.PEOPLE GROUP BY CITY HAVING CITY > ANY (SELECT TITLE FROM STORE.DEPTS)",
     "GT ANY(PROXY PEOPLE.CITY, SUBQUERY)"},
    {"SELECT CITY FROM STORE.PEOPLE GROUP BY CITY HAVING NAME = 'x' OR AGE = 1",
     "error NonGroupingColInSelList 42000: STORE.PEOPLE.NAME"},
    {"SELECT CITY FROM STORE.PEOPLE GROUP BY CITY HAVING CITY = 'x' OR AGE = 1",
     "error NonGroupingColInSelList 42000: STORE.PEOPLE.AGE"},
    {"SELECT CITY FROM STORE.PEOPLE GROUP BY CITY HAVING AGE > ANY (SELECT BUDGET FROM STORE.DEPTS)",
     "error NonGroupingColInSelList 42000: STORE.PEOPLE.AGE"},
    {"SELECT CITY FROM STORE.PEOPLE GROUP BY CITY HAVING NAME LIKE 'A%'",
     "error NonGroupingColInSelList 42000: STORE.PEOPLE.NAME"},
    {"SELECT CITY FROM STORE.PEOPLE GROUP BY CITY HAVING AGE IS NULL",
     "error NonGroupingColInSelList 42000: STORE.PEOPLE.AGE"},
    {"SELECT CITY FROM STORE.PEOPLE GROUP BY CITY HAVING AGE IN (1, 2)",
     "error NonGroupingColInSelList 42000: STORE.PEOPLE.AGE"},
};

// The first row has no GROUP BY in the outer query, so P.DEPT_ID stays a plain column. In the
// others P.CITY becomes a proxy, shown under the table's name and not its alias, while the
// sub-query's own D columns stay as they are. BETWEEN 1 AND MAX(P.AGE) splits into GE and LE, and
// the MAX is computed by the outer query's grouping, as its column #1.
const ConditionProcessCase kConditionProcessOuterRefCases[] = {
    {"SELECT ID FROM STORE.PEOPLE P WHERE EXISTS (SELECT 1 FROM STORE.DEPTS D WHERE D.DEPT_ID = P.DEPT_ID)",
     "EXISTS(SUBQUERY correlated WHERE EQ(D.DEPT_ID, P.DEPT_ID))"},
    {"SELECT CITY FROM STORE.PEOPLE P GROUP BY CITY HAVING EXISTS "
     "(SELECT 1 FROM STORE.DEPTS D WHERE D.TITLE = P.CITY)",
     "EXISTS(SUBQUERY correlated WHERE EQ(D.TITLE, PROXY PEOPLE.CITY))"},
    {"SELECT CITY FROM STORE.PEOPLE P GROUP BY CITY HAVING EXISTS "
     "(SELECT 1 FROM STORE.DEPTS D WHERE D.TITLE = P.NAME)",
     "error NonGroupingColInSelList 42000: STORE.PEOPLE.NAME"},
    {"SELECT CITY FROM STORE.PEOPLE P GROUP BY CITY HAVING EXISTS "
     "(SELECT 1 FROM STORE.DEPTS D WHERE P.CITY IN (D.TITLE, 'x'))",
     "EXISTS(SUBQUERY correlated WHERE IN(PROXY PEOPLE.CITY, (D.TITLE, x)))"},
    {"SELECT CITY FROM STORE.PEOPLE P GROUP BY CITY HAVING EXISTS "
     "(SELECT 1 FROM STORE.DEPTS D WHERE P.CITY IN (SELECT TITLE FROM STORE.DEPTS))",
     "EXISTS(SUBQUERY correlated WHERE IN(PROXY PEOPLE.CITY, SUBQUERY))"},
    {"SELECT CITY FROM STORE.PEOPLE P GROUP BY CITY HAVING EXISTS "
     "(SELECT 1 FROM STORE.DEPTS D WHERE D.TITLE LIKE P.CITY ESCAPE '!')",
     "EXISTS(SUBQUERY correlated WHERE LIKE(D.TITLE, PROXY PEOPLE.CITY, !))"},
    {"SELECT CITY FROM STORE.PEOPLE P GROUP BY CITY HAVING EXISTS "
     "(SELECT 1 FROM STORE.DEPTS D WHERE D.TITLE IS NULL AND NOT P.CITY IS NULL)",
     "EXISTS(SUBQUERY correlated WHERE AND(ISNULL(D.TITLE), NOT(ISNULL(PROXY PEOPLE.CITY))))"},
    {"SELECT CITY FROM STORE.PEOPLE P GROUP BY CITY HAVING EXISTS "
     "(SELECT 1 FROM STORE.DEPTS D WHERE P.CITY = ANY (SELECT TITLE FROM STORE.DEPTS))",
     "EXISTS(SUBQUERY correlated WHERE EQ ANY(PROXY PEOPLE.CITY, SUBQUERY))"},
    {"SELECT CITY FROM STORE.PEOPLE P GROUP BY CITY HAVING EXISTS "
     "(SELECT 1 FROM STORE.DEPTS D WHERE D.BUDGET BETWEEN 1 AND P.AGE)",
     "error NonGroupingColInSelList 42000: STORE.PEOPLE.AGE"},
    {"SELECT CITY FROM STORE.PEOPLE P GROUP BY CITY HAVING EXISTS "
     "(SELECT 1 FROM STORE.DEPTS D WHERE D.BUDGET BETWEEN 1 AND MAX(P.AGE))",
     "EXISTS(SUBQUERY correlated WHERE AND(GE(D.BUDGET, 1), LE(D.BUDGET, PROXY AEAggregate - column #1)))"},
    // An ON condition inside the sub-query is restated the same way.
    {"SELECT CITY FROM STORE.PEOPLE P GROUP BY CITY HAVING EXISTS "
     "(SELECT 1 FROM STORE.DEPTS D JOIN STORE.DEPTS E ON D.TITLE = P.CITY)",
     "EXISTS(SUBQUERY correlated ON EQ(D.TITLE, PROXY PEOPLE.CITY))"},
    {"SELECT CITY FROM STORE.PEOPLE P GROUP BY CITY HAVING EXISTS "
     "(SELECT 1 FROM STORE.DEPTS D JOIN STORE.DEPTS E ON D.TITLE = P.NAME)",
     "error NonGroupingColInSelList 42000: STORE.PEOPLE.NAME"},
};

TEST_F(AEBooleanExprProcessorTest, HavingConditionsAreRestatedOverTheGrouping)
{
    Check(kConditionProcessHavingCases,
          sizeof(kConditionProcessHavingCases) / sizeof(kConditionProcessHavingCases[0]));
}

TEST_F(AEBooleanExprProcessorTest, OuterReferencesInSubQueryConditionsAreRestated)
{
    Check(kConditionProcessOuterRefCases,
          sizeof(kConditionProcessOuterRefCases) / sizeof(kConditionProcessOuterRefCases[0]));
}

// A condition node the processors have no rule for: the grouping one reports an internal error,
// the outer-reference one a value that is not grouped, naming the node.
TEST(AEBooleanExprProcessorRefusalTest, ANodeWithoutARuleIsRefused)
{
    SQLEngine::AEQueryScope scope;
    struct RefusalCase
    {
        const char* m_processor;
        // Wraps the two unrelated static Process functions in one signature, so that a single loop
        // can drive both.
        std::function<void(SQLEngine::AEBooleanExpr*)> m_process;
        const char* m_refusal;
    };
    const RefusalCase cases[] = {
        {"grouping",
         [&](SQLEngine::AEBooleanExpr* in_expr)
         { SQLEngine::AEBooleanExprProcessor::Process(in_expr, &scope); },
         "InvalidOperation HY000: DefaultVisit"},
        {"outer references",
         [&](SQLEngine::AEBooleanExpr* in_expr)
         { SQLEngine::AEBooleanExprOuterRefProcessor::Process(in_expr, &scope); },
         "NonGroupingColInSelList 42000: AEBooleanTrue"},
    };
    for (const RefusalCase& c : cases)
    {
        SCOPED_TRACE(c.m_processor);
        // The processors do handle NOT, so the refusal has to come from visiting its operand, the
        // AEBooleanTrue. The tree is made anew on each turn, which keeps one processor's work out
        // of the other's input.
        Support::AutoPtr<SQLEngine::AEBooleanExpr> condition(
            new SQLEngine::AENot(Support::AutoPtr<SQLEngine::AEBooleanExpr>(new SQLEngine::AEBooleanTrue())));
        // Stays in place when nothing is thrown, so a processor that accepts the node fails the
        // comparison below.
        std::string refusal = "processed";
        try
        {
            // Only lends the tree; the AutoPtr still owns it and frees it when the call throws.
            c.m_process(condition.Get());
        }
        catch (const Support::ErrorException& e)
        {
            const AEBuildError error = AEBuildErrorOf(e);
            // Keeps the first parameter only, and puts an empty text in its place when the error
            // has none, so that the list is never indexed out of range.
            refusal =
                error.m_key + " " + error.m_state + ": " + (error.m_params.empty() ? "" : error.m_params[0]);
        }
        EXPECT_EQ(c.m_refusal, refusal);
    }
}

} // namespace
} // namespace AEBuildTest
} // namespace Tests
} // namespace Varav
