// INSERT, UPDATE and DELETE end to end through the in-process harness over the seeded store
// (whose changes last for the harness's connection): row counts, the rows the queries after them
// see, an INSERT that reads its own target, a swap in one UPDATE, UNKNOWN conditions, values too
// long for their column (no row half written), parameters, a cancel from another thread, and
// DELETE and UPDATE whose condition or values read their own target, in every engine mode.
#include "DSI/SwapStorageFixture.h"
#include "Executor/ETQueryHarness.h"
#include "ODBC/ScopedChunkSizes.h"

#include "AEBuilder/AEBuildHarness.h"
#include "DSI/Client/IResult.h"
#include "DSI/Client/IResults.h"
#include "SQLEngine/DSIExt/DSIExtQueryExecutor.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Varav;
using namespace Varav::Tests;

namespace
{

class ETDataChangeTest : public SwapStorageFixture
{
protected:
    // Runs the statement: "count N" with its row count, or "error STATE KEY column" (the column
    // number of the error).
    std::string Change(const std::string& in_sql, const std::vector<ETQueryParameterSet>& in_sets = {})
    {
        return Change(m_harness, in_sql, in_sets);
    }

    // The same on another harness; errors of later parameter sets follow as "posted STATE KEY row".
    static std::string Change(ETQueryHarness& io_harness, const std::string& in_sql,
                              const std::vector<ETQueryParameterSet>& in_sets = {})
    {
        ETQueryOutcome outcome;
        try
        {
            io_harness.Prepare(in_sql);
            outcome = io_harness.Execute(in_sets);
        }
        catch (const Support::ErrorException& e)
        {
            return "error " + AEBuildTest::AEBuildErrorOf(e).m_state + " " +
                   AEBuildTest::AEBuildErrorOf(e).m_key + " " + std::to_string(e.GetColumnNumber());
        }
        DSI::IResults* results = io_harness.Executor()->GetResults();
        results->Reset();
        std::string text = "count";
        for (DSI::IResult* result = results->GetCurrentResult(); nullptr != result;
             result = results->Next() ? results->GetCurrentResult() : nullptr)
        {
            text += " " + std::to_string(result->GetRowCount());
        }
        for (const std::string& posted : outcome.m_posted)
        {
            text += ", posted " + posted;
        }
        return text;
    }

    ETQueryHarness m_harness;
};

// The engine's modes that choose other access paths: the store's indexes, filters pushed into the
// scan, join reordering, every operation passed to the store, caching.
const std::vector<std::map<std::string, std::string>> kETDataChangeTestModes = {
    {},
    {{"engine.9", "Y"}},
    {{"engine.9", "Y"}, {"engine.10", "N"}},
    {{"engine.3", "N"}},
    {{"engine.3", "Y"}, {"engine.operations", "all"}},
    {{"engine.5", "Y"}},
    {{"engine.2", "Y"}},
    {{"engine.2", "N"}},
};

std::string ETDataChangeTestModeText(const std::map<std::string, std::string>& in_mode)
{
    std::string text;
    for (const auto& setting : in_mode)
    {
        text += setting.first + "=" + setting.second + " ";
    }
    return text;
}

ETQueryParameter ETDataChangeTestInteger(const char* in_text)
{
    ETQueryParameter parameter;
    parameter.m_sqlType = SQL_INTEGER;
    parameter.m_text = in_text;
    return parameter;
}

} // namespace

TEST_F(ETDataChangeTest, AnInsertThatReadsItsTargetCopiesEachRowOnce)
{
    // New keys: the store keeps its primary key.
    EXPECT_EQ("count 7",
              Change("INSERT INTO STORE.PEOPLE SELECT ID + 10, NAME, CITY, AGE, DEPT_ID FROM STORE.PEOPLE"));
    EXPECT_EQ("14\n", m_harness.RunText("SELECT COUNT(*) FROM STORE.PEOPLE"));
    // The same under a correlation name.
    EXPECT_EQ("count 14",
              Change("INSERT INTO STORE.PEOPLE SELECT P.ID + 20, P.NAME, P.CITY, P.AGE, P.DEPT_ID "
                     "FROM STORE.PEOPLE P"));
    EXPECT_EQ("4|Ann\n",
              m_harness.RunText("SELECT COUNT(*), MIN(NAME) FROM STORE.PEOPLE WHERE {fn MOD(ID, 10)} = 1"));
}

TEST_F(ETDataChangeTest, SetValuesComeFromTheRowBeforeTheUpdate)
{
    EXPECT_EQ("count 2", Change("UPDATE STORE.PEOPLE SET AGE = DEPT_ID, DEPT_ID = AGE WHERE ID < 3"));
    EXPECT_EQ("1|10|34\n2|20|27\n3|NULL|10\n",
              m_harness.RunText("SELECT ID, AGE, DEPT_ID FROM STORE.PEOPLE WHERE ID < 4 ORDER BY ID"));
}

TEST_F(ETDataChangeTest, AnUnknownConditionLeavesTheRow)
{
    // Row 3's AGE is NULL.
    EXPECT_EQ("count 3", Change("UPDATE STORE.PEOPLE SET CITY = 'X' WHERE AGE > 30"));
    EXPECT_EQ("1|X\n3|Oslo\n4|X\n6|X\n",
              m_harness.RunText("SELECT ID, CITY FROM STORE.PEOPLE WHERE ID IN (1, 3, 4, 6) ORDER BY ID"));
    EXPECT_EQ("count 3", Change("DELETE FROM STORE.PEOPLE WHERE AGE > 30"));
    EXPECT_EQ("2\n3\n5\n7\n", m_harness.RunText("SELECT ID FROM STORE.PEOPLE ORDER BY ID"));
    EXPECT_EQ("count 0", Change("DELETE FROM STORE.PEOPLE WHERE AGE > 100"));
}

TEST_F(ETDataChangeTest, ColumnListsSubQueriesAndParameters)
{
    EXPECT_EQ("count 1", Change("INSERT INTO STORE.PEOPLE (NAME, ID) VALUES ('Eve', 8)"));
    EXPECT_EQ("8|Eve|NULL|NULL|NULL\n", m_harness.RunText("SELECT * FROM STORE.PEOPLE WHERE ID = 8"));
    EXPECT_EQ("count 2",
              Change("UPDATE STORE.PEOPLE SET AGE = (SELECT MAX(AGE) FROM STORE.PEOPLE) WHERE DEPT_ID IN "
                     "(SELECT DEPT_ID FROM STORE.DEPTS WHERE TITLE = 'Research')"));
    EXPECT_EQ("2|52\n6|52\n",
              m_harness.RunText("SELECT ID, AGE FROM STORE.PEOPLE WHERE DEPT_ID = 20 ORDER BY ID"));
    // One count per parameter set.
    EXPECT_EQ("count 1 0 2",
              Change("DELETE FROM STORE.PEOPLE WHERE DEPT_ID = ?", {{ETDataChangeTestInteger("30")},
                                                                    {ETDataChangeTestInteger("99")},
                                                                    {ETDataChangeTestInteger("10")}}));
    EXPECT_EQ("2\n5\n6\n7\n8\n", m_harness.RunText("SELECT ID FROM STORE.PEOPLE ORDER BY ID"));
}

TEST_F(ETDataChangeTest, AValueTooLongFailsWithoutWritingTheRow)
{
    // NAME is VARCHAR(20).
    const std::string tooLong = "'abcdefghijklmnopqrstuvwxyz'";
    EXPECT_EQ(0U,
              Change("INSERT INTO STORE.PEOPLE (ID, NAME) VALUES (9, " + tooLong + ")").find("error 22001 "));
    EXPECT_EQ("0\n", m_harness.RunText("SELECT COUNT(*) FROM STORE.PEOPLE WHERE ID = 9"));
    EXPECT_EQ(
        0U,
        Change("UPDATE STORE.PEOPLE SET AGE = 5, NAME = " + tooLong + " WHERE ID = 1").find("error 22001 "));
    EXPECT_EQ("Ann|34\n", m_harness.RunText("SELECT NAME, AGE FROM STORE.PEOPLE WHERE ID = 1"));
}

// A cancel from another thread during a large INSERT ... SELECT ends it with HY008: no count is
// reported; the statement runs again afterwards.
TEST_F(ETDataChangeTest, ACancelDuringALargeInsertEndsItWithHY008)
{
    // A key of its own for each row (the digits of the seven IDs): the primary key holds.
    m_harness.Prepare("INSERT INTO SALES.PEOPLE (PERSON_ID) SELECT A.ID + 10 * B.ID + 100 * C.ID + "
                      "1000 * D.ID + 10000 * E.ID + 100000 * F.ID + 1000000 * G.ID FROM STORE.PEOPLE A, "
                      "STORE.PEOPLE B, "
                      "STORE.PEOPLE C, STORE.PEOPLE D, STORE.PEOPLE E, STORE.PEOPLE F, STORE.PEOPLE G");
    const ETCancelledRun run = m_harness.ExecuteAndCancel(std::chrono::milliseconds(50));
    EXPECT_LT(run.m_afterCancel, std::chrono::seconds(10));
    ASSERT_FALSE(run.m_wasDoneBeforeCancel) << "the insert ended before the cancel";
    EXPECT_TRUE(run.m_outcome.m_isError);
    EXPECT_EQ("HY008 OperationCanceled", run.m_outcome.m_state + " " + run.m_outcome.m_key);
    EXPECT_EQ("count 0", Change("DELETE FROM SALES.PEOPLE WHERE PERSON_ID < 0"));
}

// With a retrieve-data chunk of two bytes long values travel in pieces; a long value that reads
// a column the same UPDATE writes, or its own, still comes from the row before the update.
TEST_F(ETDataChangeTest, LongValuesMoveInPiecesAndReadTheRowBeforeTheUpdate)
{
    ScopedChunkSizes chunks(2, 2);
    // LV is LONGVARCHAR(2000), V VARCHAR(40).
    EXPECT_EQ("count 1",
              Change("INSERT INTO STORE.TEXTS (ID, LV, V) SELECT 10, V, LV FROM STORE.TEXTS WHERE ID = 4"));
    EXPECT_EQ("\xC3\xA6\xC3\xB8\xC3\xA5|Gr\xC3\xBC\xC3\x9F"
              "e \xE2\x82\xAC\n",
              m_harness.RunText("SELECT LV, V FROM STORE.TEXTS WHERE ID = 10"));
    EXPECT_EQ("count 1", Change("UPDATE STORE.TEXTS SET LV = V, V = LV WHERE ID = 6"));
    EXPECT_EQ("It's|a|b\n", m_harness.RunText("SELECT LV, V FROM STORE.TEXTS WHERE ID = 6"));
    EXPECT_EQ("count 1", Change("UPDATE STORE.TEXTS SET LV = LV || LV WHERE ID = 1"));
    EXPECT_EQ("abcabc\n", m_harness.RunText("SELECT LV FROM STORE.TEXTS WHERE ID = 1"));
    // Read while it is written: it reads no column the statement writes.
    EXPECT_EQ("count 1", Change("UPDATE STORE.TEXTS SET LV = V || 'xyz' WHERE ID = 3"));
    EXPECT_EQ("pad  xyz\n", m_harness.RunText("SELECT LV FROM STORE.TEXTS WHERE ID = 3"));
}

// A DELETE or UPDATE whose condition or values read the target table itself judges every row
// against the table as it was before the statement: the rows it deletes or changes first never
// alter the answer for the rows after them. In every mode of the engine that chooses another
// access path (the store's indexes, filters pushed into the scan, join reordering, caching).
TEST_F(ETDataChangeTest, AConditionThatReadsItsTargetSeesNoneOfTheStatementsChanges)
{
    struct Case
    {
        const char* m_change;
        const char* m_count;
        const char* m_query;
        const char* m_rows;
    };
    const char* const kIds = "SELECT ID FROM STORE.PEOPLE ORDER BY ID";
    const char* const kAges = "SELECT ID, AGE FROM STORE.PEOPLE ORDER BY ID";
    const Case kCases[] = {
        // The least age of each department (a department's second row is not its least once
        // the first is gone).
        {"DELETE FROM STORE.PEOPLE WHERE AGE = (SELECT MIN(AGE) FROM STORE.PEOPLE P2 WHERE P2.DEPT_ID = "
         "PEOPLE.DEPT_ID)",
         "count 4", kIds, "3\n5\n6\n"},
        // Fewer than three smaller keys: the first three rows only.
        {"DELETE FROM STORE.PEOPLE WHERE 3 > (SELECT COUNT(*) FROM STORE.PEOPLE P2 WHERE P2.ID < PEOPLE.ID)",
         "count 3", kIds, "4\n5\n6\n7\n"},
        // An uncorrelated sub-query: the least key of the table, not of what is left of it.
        {"DELETE FROM STORE.PEOPLE WHERE ID = (SELECT MIN(ID) FROM STORE.PEOPLE)", "count 1", kIds,
         "2\n3\n4\n5\n6\n7\n"},
        {"DELETE FROM STORE.PEOPLE WHERE ID IN (SELECT MIN(P2.ID) FROM STORE.PEOPLE P2) OR AGE > 50",
         "count 2", kIds, "2\n3\n4\n5\n7\n"},
        {"UPDATE STORE.PEOPLE SET AGE = 100 WHERE AGE = (SELECT MIN(AGE) FROM STORE.PEOPLE P2 WHERE "
         "P2.DEPT_ID = PEOPLE.DEPT_ID)",
         "count 4", kAges, "1|100\n2|100\n3|NULL\n4|100\n5|27\n6|52\n7|100\n"},
        // A key condition beside the one that reads the target: it may still choose the access path.
        {"UPDATE STORE.PEOPLE SET AGE = AGE + 1 WHERE ID > 1 AND AGE = (SELECT MIN(P2.AGE) FROM "
         "STORE.PEOPLE P2 WHERE P2.ID > 1 AND P2.AGE > 20)",
         "count 2", kAges, "1|34\n2|28\n3|NULL\n4|41\n5|28\n6|52\n7|19\n"},
        // The values come from the table before the update too.
        {"UPDATE STORE.PEOPLE SET AGE = (SELECT COUNT(*) FROM STORE.PEOPLE P2 WHERE P2.AGE < PEOPLE.AGE) "
         "WHERE ID < 4",
         "count 3", kAges, "1|3\n2|1\n3|0\n4|41\n5|27\n6|52\n7|19\n"},
        {"UPDATE STORE.PEOPLE SET DEPT_ID = (SELECT MAX(P2.DEPT_ID) FROM STORE.PEOPLE P2) + ID", "count 7",
         "SELECT ID, DEPT_ID FROM STORE.PEOPLE ORDER BY ID", "1|41\n2|42\n3|43\n4|44\n5|45\n6|46\n7|47\n"},
        // A condition that reads only other tables, or none, walks the target once as before.
        {"DELETE FROM STORE.PEOPLE WHERE DEPT_ID IN (SELECT DEPT_ID FROM STORE.DEPTS WHERE TITLE = "
         "'Research')",
         "count 2", kIds, "1\n3\n4\n5\n7\n"},
    };
    for (const std::map<std::string, std::string>& mode : kETDataChangeTestModes)
    {
        const std::string modeText = ETDataChangeTestModeText(mode);
        for (const Case& c : kCases)
        {
            SCOPED_TRACE(modeText + c.m_change);
            ETQueryOptions options;
            options.m_engineSettings = mode;
            ETQueryHarness harness(options);
            EXPECT_EQ(c.m_count, Change(harness, c.m_change));
            EXPECT_EQ(c.m_rows, harness.RunText(c.m_query));
        }
    }
}

// Parameter sets of such a statement each decide their rows on the table the sets before them
// left; a set that breaks the primary key is undone alone, the sets before it stay.
TEST_F(ETDataChangeTest, ParameterSetsOfAStatementThatReadsItsTargetDecideTheirRowsEachAlone)
{
    for (const char* indexes : {"N", "Y"})
    {
        SCOPED_TRACE(std::string("engine.9=") + indexes);
        ETQueryOptions options;
        options.m_engineSettings["engine.9"] = indexes;
        ETQueryHarness harness(options);
        // The least age of the department bound: one row each.
        EXPECT_EQ("count 1 1 0",
                  Change(harness,
                         "DELETE FROM STORE.PEOPLE WHERE DEPT_ID = ? AND AGE = (SELECT MIN(AGE) FROM "
                         "STORE.PEOPLE P2 WHERE P2.DEPT_ID = PEOPLE.DEPT_ID)",
                         {{ETDataChangeTestInteger("20")},
                          {ETDataChangeTestInteger("10")},
                          {ETDataChangeTestInteger("99")}}));
        EXPECT_EQ("3\n4\n5\n6\n7\n", harness.RunText("SELECT ID FROM STORE.PEOPLE ORDER BY ID"));
        // The least key gets the value bound; the second set would give the least key, 4, the key
        // 5 of another row: it is undone.
        EXPECT_EQ("count 1, posted 23000 TestStoreKeyRepeated 2",
                  Change(harness,
                         "UPDATE STORE.PEOPLE SET ID = ? WHERE 1 > (SELECT COUNT(*) FROM STORE.PEOPLE P2 "
                         "WHERE P2.ID < PEOPLE.ID)",
                         {{ETDataChangeTestInteger("70")}, {ETDataChangeTestInteger("5")}}));
        EXPECT_EQ("4\n5\n6\n7\n70\n", harness.RunText("SELECT ID FROM STORE.PEOPLE ORDER BY ID"));
    }
}

namespace
{

// What a statement over STORE.SELFB (K INTEGER, W INTEGER, indexed on K) of in_rows rows, W the
// row's number and K the number over 4 (four rows a key), asked of the table in the engine's
// mode: the moves of every walk of it (the statement's own and its sub-queries').
uint64_t ETDataChangeTestSelfReads(const std::map<std::string, std::string>& in_mode,
                                   const std::string& in_sql, int in_rows)
{
    ETQueryOptions options;
    options.m_engineSettings = in_mode;
    options.m_hasTypeInfo = true;
    std::shared_ptr<TestStore::TestStoreTableCounters> counters =
        std::make_shared<TestStore::TestStoreTableCounters>();
    options.m_tableKnobs[std::make_pair(std::string("STORE"), std::string("SELFB"))].counters = counters;
    ETQueryHarness harness(options);
    harness.SetConnectionProperty(DSI::DSI_CONN_CREATE_TABLE, SQL_CT_CREATE_TABLE);
    harness.SetConnectionProperty(DSI::DSI_CONN_DDL_INDEX, SQL_DI_CREATE_INDEX);
    EXPECT_EQ("", harness.RunText("CREATE TABLE STORE.SELFB (K INTEGER, W INTEGER)"));
    EXPECT_EQ("", harness.RunText("CREATE INDEX IX_SELFB ON STORE.SELFB (K)"));
    std::vector<ETQueryParameterSet> rows;
    for (int i = 0; i < in_rows; ++i)
    {
        rows.push_back({ETDataChangeTestInteger(std::to_string(i / 4).c_str()),
                        ETDataChangeTestInteger(std::to_string(i).c_str())});
    }
    harness.Prepare("INSERT INTO STORE.SELFB (K, W) VALUES (?, ?)");
    harness.Execute(rows);
    *counters = TestStore::TestStoreTableCounters();
    const ETQueryOutcome outcome = harness.Run(in_sql);
    EXPECT_FALSE(outcome.m_isError) << outcome.Text();
    return counters->moves;
}

} // namespace

// A DELETE or UPDATE whose condition or value is a sub-query over its own target, tied to the row
// by an equality, reads the target about as often as its condition does as a query, twice for
// its two walks: twice the rows, about twice the reads (a sub-query that scanned the target for
// each row would read it four times as often). In every mode of the engine; the counts depend on
// no clock.
TEST_F(ETDataChangeTest, ACorrelatedSubQueryOverItsTargetReadsItAsItsConditionDoesAsAQuery)
{
    struct Case
    {
        const char* m_change;
        // The same condition (or value) as a query over every row.
        const char* m_query;
    };
    const Case kCases[] = {
        {"DELETE FROM STORE.SELFB WHERE W = (SELECT MIN(W) FROM STORE.SELFB B2 WHERE B2.K = SELFB.K)",
         "SELECT COUNT(*) FROM STORE.SELFB WHERE W = (SELECT MIN(W) FROM STORE.SELFB B2 WHERE B2.K = "
         "SELFB.K)"},
        {"UPDATE STORE.SELFB SET W = W + 1 WHERE W < (SELECT MAX(W) FROM STORE.SELFB B2 WHERE B2.K = "
         "SELFB.K)",
         "SELECT COUNT(*) FROM STORE.SELFB WHERE W < (SELECT MAX(W) FROM STORE.SELFB B2 WHERE B2.K = "
         "SELFB.K)"},
        {"UPDATE STORE.SELFB SET W = (SELECT MAX(W) FROM STORE.SELFB B2 WHERE B2.K = SELFB.K)",
         "SELECT COUNT(*) FROM STORE.SELFB WHERE (SELECT MAX(W) FROM STORE.SELFB B2 WHERE B2.K = SELFB.K) IS "
         "NOT NULL"},
        {"DELETE FROM STORE.SELFB WHERE K BETWEEN 10 AND 40 AND W > (SELECT MIN(W) FROM STORE.SELFB B2 WHERE "
         "B2.K = SELFB.K)",
         "SELECT COUNT(*) FROM STORE.SELFB WHERE K BETWEEN 10 AND 40 AND W > (SELECT MIN(W) FROM STORE.SELFB "
         "B2 WHERE B2.K = SELFB.K)"},
    };
    const int kRows = 200;
    for (const std::map<std::string, std::string>& mode : kETDataChangeTestModes)
    {
        const std::string modeText = ETDataChangeTestModeText(mode);
        for (const Case& c : kCases)
        {
            SCOPED_TRACE(modeText + c.m_change);
            const uint64_t reads = ETDataChangeTestSelfReads(mode, c.m_change, kRows);
            const uint64_t readsOfTwice = ETDataChangeTestSelfReads(mode, c.m_change, 2 * kRows);
            const uint64_t queryReads = ETDataChangeTestSelfReads(mode, c.m_query, kRows);
            EXPECT_LE(readsOfTwice, 5 * reads / 2);
            EXPECT_LE(reads, 3 * queryReads);
        }
    }
}
