// Correlated sub-queries tied to the outer row by equalities: the filter of the sub-query seeks
// an index of its operand (ETCorrelatedIndexScan in the execution tree) where the equalities
// allow it and runs row by row elsewhere, with the same rows either way (join indexes off, data-
// engine property 1 "N", runs every sub-query row by row). The index is built again for each
// execution, so a parameter of the sub-query's own filter takes its new value.
#include "DSI/SwapStorageFixture.h"
#include "Executor/ETQueryHarness.h"

#include "SQLEngine/DSIExt/DSIExtDataEnginePropertyKey.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <string>

using namespace Varav;
using namespace Varav::Tests;

namespace
{

const char kCorrelatedScan[] = "ETCorrelatedIndexScan";

// The rows and the execution tree of a query, with the store's indexes in use and join indexes
// on or off.
struct ETCorrelatedRun
{
    std::string m_rows;
    std::string m_tree;
};

ETCorrelatedRun ETCorrelatedRunQuery(const char* in_sql, bool in_indexesOn)
{
    ETQueryHarness harness;
    harness.SetDataEngineProperty(SQLEngine::DSIEXT_DE_USE_INDEXES, "Y");
    harness.SetDataEngineProperty(SQLEngine::DSIEXT_DE_USE_JOIN_INDEXES, in_indexesOn ? "Y" : "N");
    ETCorrelatedRun run;
    run.m_rows = harness.RunText(in_sql);
    run.m_tree = harness.ExecutionTreeLog();
    return run;
}

ETQueryParameter ETCorrelatedInteger(const char* in_text)
{
    ETQueryParameter parameter;
    parameter.m_sqlType = SQL_INTEGER;
    parameter.m_text = in_text;
    return parameter;
}

// Sub-queries may keep their indexes in swap files: they go to a folder of the test's own.
class ETCorrelatedSelectMaterializerTest : public SwapStorageFixture
{
};

} // namespace

TEST_F(ETCorrelatedSelectMaterializerTest, EqualityCorrelationsSeekAnIndexWithTheRowsOfARunPerRow)
{
    struct Case
    {
        const char* m_sql;
        // Whether the sub-query's filter seeks an index of its operand.
        bool m_seeks;
    };
    const Case kCases[] = {
        {"SELECT DEPT_ID FROM STORE.DEPTS D WHERE EXISTS (SELECT * FROM STORE.PEOPLE P WHERE P.DEPT_ID = "
         "D.DEPT_ID AND P.AGE > 30) ORDER BY 1",
         true},
        {"SELECT DEPT_ID FROM STORE.DEPTS D WHERE NOT EXISTS (SELECT * FROM STORE.PEOPLE P WHERE D.DEPT_ID = "
         "P.DEPT_ID) ORDER BY 1",
         true},
        {"SELECT ID, (SELECT COUNT(*) FROM STORE.PEOPLE Q WHERE Q.DEPT_ID = P.DEPT_ID) FROM STORE.PEOPLE P "
         "ORDER BY 1",
         true},
        {"SELECT ID FROM STORE.PEOPLE P WHERE AGE IN (SELECT Q.AGE FROM STORE.PEOPLE Q WHERE Q.CITY = "
         "P.CITY AND Q.DEPT_ID = P.DEPT_ID) ORDER BY 1",
         true},
        {"SELECT ID FROM STORE.PEOPLE P WHERE AGE NOT IN (SELECT Q.AGE + 7 FROM STORE.PEOPLE Q "
         "WHERE Q.CITY = P.CITY AND Q.ID <> P.ID) ORDER BY 1",
         true},
        // Sorted, bounded, grouped and distinct rows of the key.
        {"SELECT ID, (SELECT TOP 1 Q.AGE FROM STORE.PEOPLE Q WHERE Q.DEPT_ID = P.DEPT_ID "
         "ORDER BY Q.AGE DESC) FROM STORE.PEOPLE P ORDER BY 1",
         true},
        {"SELECT ID FROM STORE.PEOPLE P WHERE EXISTS (SELECT Q.CITY FROM STORE.PEOPLE Q WHERE Q.DEPT_ID = "
         "P.DEPT_ID GROUP BY Q.CITY HAVING COUNT(*) > 1) ORDER BY 1",
         true},
        {"SELECT ID, (SELECT COUNT(*) FROM (SELECT DISTINCT Q.CITY FROM STORE.PEOPLE Q WHERE Q.DEPT_ID = "
         "P.DEPT_ID) X) FROM STORE.PEOPLE P ORDER BY 1",
         true},
        // A sub-query above the scan that seeks the store's index with values of the scanned rows:
        // its seek follows the rows the scan gives.
        {"SELECT DEPT_ID, (SELECT COUNT(*) FROM STORE.PEOPLE P WHERE P.DEPT_ID = D.DEPT_ID AND EXISTS "
         "(SELECT * FROM STORE.PEOPLE Q WHERE Q.ID = P.ID + 1 AND Q.DEPT_ID <> D.DEPT_ID)) "
         "FROM STORE.DEPTS D ORDER BY 1",
         true},
        {"SELECT ID, (SELECT COUNT(*) FROM STORE.PEOPLE Q WHERE Q.CITY = P.CITY AND 30 < (SELECT R.AGE "
         "FROM STORE.PEOPLE R WHERE R.ID = Q.ID AND R.ID <> P.ID)) FROM STORE.PEOPLE P ORDER BY 1",
         true},
        // A scalar sub-query of two rows is an error through the index too.
        {"SELECT ID, (SELECT Q.ID FROM STORE.PEOPLE Q WHERE Q.CITY = P.CITY) FROM STORE.PEOPLE P", true},
        // An ordering comparison and an equality under OR are no keys: row by row.
        {"SELECT DEPT_ID FROM STORE.DEPTS D WHERE EXISTS (SELECT * FROM STORE.PEOPLE P WHERE P.DEPT_ID > "
         "D.DEPT_ID) ORDER BY 1",
         false},
        {"SELECT DEPT_ID FROM STORE.DEPTS D WHERE EXISTS (SELECT * FROM STORE.PEOPLE P WHERE P.DEPT_ID = "
         "D.DEPT_ID OR P.AGE > 50) ORDER BY 1",
         false},
        // Equalities that the store's own indexes serve are their seeks.
        {"SELECT ID FROM STORE.PEOPLE P WHERE EXISTS (SELECT * FROM STORE.DEPTS D "
         "WHERE D.DEPT_ID = P.DEPT_ID) ORDER BY 1",
         false},
        {"SELECT ID FROM STORE.PEOPLE P WHERE AGE IN (SELECT Q.AGE + 7 FROM STORE.PEOPLE Q WHERE Q.CITY = "
         "P.CITY AND Q.NAME = P.NAME) ORDER BY 1",
         false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        const ETCorrelatedRun seeking = ETCorrelatedRunQuery(c.m_sql, true);
        const ETCorrelatedRun rowByRow = ETCorrelatedRunQuery(c.m_sql, false);
        EXPECT_EQ(c.m_seeks, std::string::npos != seeking.m_tree.find(kCorrelatedScan)) << seeking.m_tree;
        EXPECT_EQ(std::string::npos, rowByRow.m_tree.find(kCorrelatedScan)) << rowByRow.m_tree;
        EXPECT_EQ(rowByRow.m_rows, seeking.m_rows);
    }
}

TEST_F(ETCorrelatedSelectMaterializerTest, EachExecutionBuildsTheIndexWithItsOwnParameters)
{
    ETQueryHarness harness;
    harness.SetDataEngineProperty(SQLEngine::DSIEXT_DE_USE_JOIN_INDEXES, "Y");
    harness.Prepare("SELECT DEPT_ID FROM STORE.DEPTS D WHERE EXISTS (SELECT * FROM STORE.PEOPLE P WHERE "
                    "P.DEPT_ID = D.DEPT_ID AND P.AGE > ?) ORDER BY 1");
    struct Case
    {
        const char* m_age;
        const char* m_expected;
    };
    const Case kCases[] = {{"30", "10\n20\n30\n"}, {"45", "20\n"}, {"100", ""}, {"18", "10\n20\n30\n"}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_age);
        EXPECT_EQ(c.m_expected, harness.Execute({{ETCorrelatedInteger(c.m_age)}}).Text());
    }
    EXPECT_NE(std::string::npos, harness.ExecutionTreeLog().find(kCorrelatedScan));
}

// A scalar aggregate of the rows of the outer row's key is kept per key within an execution: the
// next execution, with another parameter, computes its answers again. The rows are those of the
// sub-query run row by row.
TEST_F(ETCorrelatedSelectMaterializerTest, AnswersKeptPerKeyLastOneExecution)
{
    const char* const sql = "SELECT ID, (SELECT COUNT(*) FROM STORE.PEOPLE Q WHERE Q.DEPT_ID = P.DEPT_ID AND "
                            "Q.AGE > ?), (SELECT MAX(Q.AGE) FROM STORE.PEOPLE Q WHERE Q.DEPT_ID = P.DEPT_ID AND "
                            "Q.AGE < ?) FROM STORE.PEOPLE P ORDER BY 1";
    ETQueryHarness seeking;
    seeking.SetDataEngineProperty(SQLEngine::DSIEXT_DE_USE_JOIN_INDEXES, "Y");
    seeking.Prepare(sql);
    ETQueryHarness rowByRow;
    rowByRow.SetDataEngineProperty(SQLEngine::DSIEXT_DE_USE_JOIN_INDEXES, "N");
    rowByRow.Prepare(sql);
    const char* const kAges[] = {"30", "45", "100", "18", "30"};
    std::string previous;
    for (const char* age : kAges)
    {
        SCOPED_TRACE(age);
        const std::string expected =
            rowByRow.Execute({{ETCorrelatedInteger(age), ETCorrelatedInteger(age)}}).Text();
        EXPECT_EQ(expected, seeking.Execute({{ETCorrelatedInteger(age), ETCorrelatedInteger(age)}}).Text());
        EXPECT_NE(previous, expected);
        previous = expected;
    }
    EXPECT_NE(std::string::npos, seeking.ExecutionTreeLog().find(kCorrelatedScan)) << seeking.ExecutionTreeLog();
}
