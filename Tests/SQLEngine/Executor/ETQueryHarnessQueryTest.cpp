// Real queries through the in-process harness: the rows of SELECTs with ORDER BY, GROUP BY,
// DISTINCT and aggregates over the seeded store, a statement with parameters over three sets,
// the execution-tree log, and the engine's refusals while it runs.
#include "DSI/SwapStorageFixture.h"
#include "Executor/ETQueryHarness.h"

#include "Support/ErrorException.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <chrono>

using namespace Varav;
using namespace Varav::Tests;

namespace
{

ETQueryParameter ETQueryHarnessQueryInteger(const char* in_text)
{
    ETQueryParameter parameter;
    parameter.m_sqlType = SQL_INTEGER;
    parameter.m_text = in_text;
    return parameter;
}

// Sorts and long values may go to swap files: they go to a folder of the test's own.
class ETQueryHarnessQueryTest : public SwapStorageFixture
{
};

} // namespace

TEST_F(ETQueryHarnessQueryTest, SelectsGiveTheirRows)
{
    struct Case
    {
        const char* m_sql;
        const char* m_expected;
    };
    const Case kCases[] = {
        {"SELECT ID, NAME FROM STORE.PEOPLE WHERE ID < 3 ORDER BY ID", "1|Ann\n2|Bob\n"},
        // NULLs sort low, as the store's connection says.
        {"SELECT CITY, COUNT(*) FROM STORE.PEOPLE GROUP BY CITY ORDER BY CITY",
         "NULL|1\nLima|1\nOslo|3\nRome|2\n"},
        {"SELECT DISTINCT NAME FROM STORE.PEOPLE ORDER BY NAME", "NULL\n\nAnn\nBob\nCid\nDee\n"},
        {"SELECT DEPT_ID, COUNT(*), MIN(AGE) FROM STORE.PEOPLE WHERE DEPT_ID IS NOT NULL GROUP BY DEPT_ID "
         "ORDER BY DEPT_ID",
         "10|2|34\n20|2|27\n30|1|41\n40|1|19\n"},
        // Without grouping, one row also over no rows.
        {"SELECT COUNT(*), SUM(AGE) FROM STORE.PEOPLE WHERE ID > 100", "0|NULL\n"},
        {"SELECT COUNT(*) FROM STORE.PEOPLE", "7\n"},
    };
    ETQueryHarness harness;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        EXPECT_EQ(c.m_expected, harness.RunText(c.m_sql));
    }
}

// Long group keys that agree in their first 290 characters are two groups, and each key comes
// back whole.
TEST_F(ETQueryHarnessQueryTest, LongGroupKeysAgreeingInTheirFirstCharactersStayApart)
{
    const std::string common(290, 'x');
    const std::string a = common + "aaaaaaaaaa";
    const std::string b = common + "bbbbbbbbbb";
    // The store's long text column holds '' in row 2: joined to the literals it makes long values.
    const std::string keys = "SELECT CASE WHEN P.ID < 4 THEN T.LV || '" + a + "' ELSE T.LV || '" + b +
                             "' END AS K FROM STORE.PEOPLE P, STORE.TEXTS T WHERE T.ID = 2";
    ETQueryHarness harness;
    harness.Prepare(keys);
    EXPECT_EQ(std::vector<std::string>({"K WLONGVARCHAR(2300)"}), harness.DescribeColumns());
    EXPECT_EQ(a + "|3\n" + b + "|4\n",
              harness.RunText("SELECT K, COUNT(*) FROM (" + keys + ") X GROUP BY K"));
    EXPECT_EQ(a + "\n" + b + "\n", harness.RunText("SELECT DISTINCT K FROM (" + keys + ") X"));
}

// Each parameter set gets its own result set; the statement runs again with other sets.
TEST_F(ETQueryHarnessQueryTest, ParametersOverThreeSets)
{
    ETQueryHarness harness;
    const char* kSql = "SELECT NAME FROM STORE.PEOPLE WHERE ID = ?";
    EXPECT_EQ("Ann\n--\nBob\n--\n", harness.RunText(kSql, {{ETQueryHarnessQueryInteger("1")},
                                                           {ETQueryHarnessQueryInteger("2")},
                                                           {ETQueryHarnessQueryInteger("9")}}));
    EXPECT_EQ("Cid\n", harness.RunText(kSql, {{ETQueryHarnessQueryInteger("3")}}));
}

// The execution tree of the last execution, as its log writes it.
TEST_F(ETQueryHarnessQueryTest, TheExecutionTreeLogShowsTheGrouping)
{
    ETQueryHarness harness;
    ASSERT_FALSE(harness.Run("SELECT CITY, COUNT(*) FROM STORE.PEOPLE GROUP BY CITY").m_isError);
    const std::string log = harness.ExecutionTreeLog();
    EXPECT_NE(std::string::npos, log.find("ETAggregation")) << log;
    EXPECT_NE(std::string::npos, log.find("ETDistinctMove")) << log;
}

// The execution-tree log property is read once the tree is built: a data engine without it
// fails the execution with its number.
TEST_F(ETQueryHarnessQueryTest, AMissingTreeLogPropertyFailsTheExecution)
{
    ETQueryOptions options;
    options.m_missingProperties.insert(SQLEngine::DSIEXT_DE_LOG_EXECUTION_TREE);
    ETQueryHarness harness(options);
    EXPECT_EQ("error HY000 InvalidDataEngineProp: 8",
              harness.RunText("SELECT ID FROM STORE.PEOPLE WHERE ID = 1"));
}

// A cancel from another thread during a large ORDER BY, GROUP BY or DISTINCT ends it with HY008
// in bounded time, never with part of the rows as success; the statement runs again afterwards.
TEST_F(ETQueryHarnessQueryTest, ACancelDuringALargeQueryEndsItWithHY008)
{
    const char* kCases[] = {
        "SELECT A.ID, B.NAME FROM STORE.PEOPLE A, STORE.PEOPLE B, STORE.PEOPLE C, STORE.PEOPLE D, "
        "STORE.PEOPLE E, STORE.PEOPLE F, STORE.PEOPLE G ORDER BY B.NAME, A.ID",
        "SELECT A.ID, B.ID, C.ID, COUNT(*) FROM STORE.PEOPLE A, STORE.PEOPLE B, STORE.PEOPLE C, STORE.PEOPLE "
        "D, "
        "STORE.PEOPLE E, STORE.PEOPLE F, STORE.PEOPLE G GROUP BY A.ID, B.ID, C.ID",
        "SELECT DISTINCT A.ID, B.ID, C.ID, D.ID, E.ID FROM STORE.PEOPLE A, STORE.PEOPLE B, STORE.PEOPLE C, "
        "STORE.PEOPLE D, STORE.PEOPLE E, STORE.PEOPLE F, STORE.PEOPLE G",
    };
    for (const char* sql : kCases)
    {
        SCOPED_TRACE(sql);
        ETQueryHarness harness;
        harness.Prepare(sql);
        const ETCancelledRun run = harness.ExecuteAndCancel(std::chrono::milliseconds(50));
        EXPECT_LT(run.m_afterCancel, std::chrono::seconds(10));
        ASSERT_FALSE(run.m_wasDoneBeforeCancel) << "the query ended before the cancel";
        EXPECT_TRUE(run.m_outcome.m_isError);
        EXPECT_EQ("HY008 OperationCanceled", run.m_outcome.m_state + " " + run.m_outcome.m_key);
        // The statement runs again once the cancel is cleared (the harness clears it).
        EXPECT_EQ("7\n", harness.RunText("SELECT COUNT(*) FROM STORE.PEOPLE"));
    }
}
