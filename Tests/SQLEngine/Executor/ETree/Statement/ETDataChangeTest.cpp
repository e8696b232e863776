// INSERT, UPDATE and DELETE end to end through the in-process harness over the seeded store
// (whose changes last for the harness's connection): row counts, the rows the queries after them
// see, an INSERT that reads its own target, a swap in one UPDATE, UNKNOWN conditions, values too
// long for their column (no row half written), parameters, and a cancel from another thread.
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
        try
        {
            m_harness.Prepare(in_sql);
            m_harness.Execute(in_sets);
        }
        catch (const Support::ErrorException& e)
        {
            return "error " + AEBuildTest::AEBuildErrorOf(e).m_state + " " +
                   AEBuildTest::AEBuildErrorOf(e).m_key + " " + std::to_string(e.GetColumnNumber());
        }
        DSI::IResults* results = m_harness.Executor()->GetResults();
        results->Reset();
        std::string text = "count";
        for (DSI::IResult* result = results->GetCurrentResult(); nullptr != result;
             result = results->Next() ? results->GetCurrentResult() : nullptr)
        {
            text += " " + std::to_string(result->GetRowCount());
        }
        return text;
    }

    ETQueryHarness m_harness;
};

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
