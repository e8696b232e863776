// Row changes through the results the store's operation handlers compute: a filter's result
// passes them through to its base table, as changes of that table (kept for the connection's
// transaction, undone with the DML batch that fails, refused where they break the table's keys),
// any other result refuses them, and statements run with conditions passed down to the store
// change the table itself.
#include "Executor/ETQueryHarness.h"

#include "TestStoreChangeableTable.h"
#include "TestStoreComputedResult.h"
#include "TestStoreDefinedTables.h"
#include "TestStoreSeedLoader.h"

#include "DSI/Client/IColumn.h"
#include "DSI/DSITypeUtilities.h"
#include "Support/ErrorException.h"
#include "Support/SharedPtr.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Varav::Support;
using namespace Varav::SQLEngine;
using namespace Varav::TestStore;

namespace TestStoreComputedResultTest
{

const char kSeed[] = "table S.T\n"
                     "  column ID INTEGER NOT NULL\n"
                     "  column V VARCHAR(5)\n"
                     "  primary key T_PK (ID)\n"
                     "  row 1, 'one'\n"
                     "  row 2, 'two'\n"
                     "  row 3, 'three'\n"
                     "  row 4, 'four'\n"
                     "end\n";

int32_t IdOf(const TestStoreSeedRow& in_row)
{
    int32_t id = 0;
    std::memcpy(&id, in_row[0]->GetBuffer(), sizeof(id));
    return id;
}

class TestStoreComputedResultTest : public ::testing::Test
{
protected:
    TestStoreComputedResultTest()
        : m_seed(TestStoreSeedLoader::Parse(kSeed, "computed.seed")),
          m_definitions(std::make_shared<TestStoreDefinedTables>(m_seed))
    {
    }

    // A fresh table object of the connection, as OpenTable hands it out.
    SharedPtr<TestStoreChangeableTable> Open()
    {
        TestStoreDefinedTables::Found found;
        EXPECT_TRUE(m_definitions->Find(varav_wstring(), varav_wstring(L"S"), varav_wstring(L"T"), found));
        return SharedPtr<TestStoreChangeableTable>(
            new TestStoreChangeableTable(found, m_definitions, TestStoreSwitches(), true));
    }

    // The rows of in_source whose ID is at least in_minimum, as the filter handler computes
    // them; changes pass through to the base table when in_passThrough.
    static SharedPtr<DSIExtResultSet> Filter(const SharedPtr<DSIExtResultSet>& in_source, int32_t in_minimum,
                                             bool in_passThrough = true)
    {
        SharedPtr<TestStoreTable> base;
        std::vector<std::pair<TestStoreTableRows::Row, uint64_t>> rows;
        EXPECT_TRUE(TestStoreComputedResult::RowsOf(in_source.Get(), base, rows));
        std::vector<std::vector<const TestStoreSeedRow*>> kept;
        std::vector<uint64_t> slots;
        for (const std::pair<TestStoreTableRows::Row, uint64_t>& row : rows)
        {
            if (IdOf(*row.first) >= in_minimum)
            {
                kept.push_back(std::vector<const TestStoreSeedRow*>(1, row.first.get()));
                slots.push_back(row.second);
            }
        }
        const std::shared_ptr<const TestStoreSeedTable> table =
            static_cast<TestStoreTable*>(in_source.Get())->GetSeedTable();
        SharedPtr<DSIExtResultSet> result =
            TestStoreComputedResult::Build(std::vector<SharedPtr<DSIExtResultSet>>(1, in_source),
                                           TestStoreComputedResult::AllColumns(*table), kept);
        if (in_passThrough && !base.IsNull())
        {
            static_cast<TestStoreComputedResult*>(result.Get())->PassChangesTo(base, slots);
        }
        return result;
    }

    // Stands on the row of the id, from the first row or, without in_fromStart, from the current
    // one on (a reset starts another parameter set of a DML batch).
    static void MoveTo(DSIExtResultSet& io_result, int32_t in_id, bool in_fromStart = true)
    {
        if (in_fromStart)
        {
            io_result.Reset();
        }
        while (io_result.Move(Varav::DSI::DSI_DIR_NEXT, 0))
        {
            AutoPtr<SqlData> value = SqlDataFactory::GetInstance().CreateNewSqlData(
                io_result.GetSelectColumns()->GetColumn(0)->GetMetadata());
            io_result.RetrieveData(0, value.Get(), 0, -1);
            int32_t id = 0;
            std::memcpy(&id, value->GetBuffer(), sizeof(id));
            if (id == in_id)
            {
                return;
            }
        }
        ADD_FAILURE() << "no row " << in_id;
    }

    // Writes the id (column 0) or the text (column 1) into the row being changed.
    static void Write(DSIExtResultSet& io_result, uint16_t in_column, const std::string& in_text)
    {
        AutoPtr<SqlData> value = SqlDataFactory::GetInstance().CreateNewSqlData(
            io_result.GetSelectColumns()->GetColumn(in_column)->GetMetadata());
        if (0 == in_column)
        {
            const int32_t number = std::stoi(in_text);
            std::memcpy(value->GetBuffer(), &number, sizeof(number));
            value->SetNull(false);
        }
        else
        {
            Varav::DSI::DSITypeUtilities::OutputWVarCharStringData(varav_wstring(in_text), value.Get(), 0,
                                                                   -1);
        }
        EXPECT_FALSE(io_result.WriteData(in_column, value.Get(), 0, false));
    }

    // Every row from the start, "id,text" separated by "|".
    static std::string Rows(DSIExtResultSet& io_result)
    {
        io_result.Reset();
        std::string text;
        while (io_result.Move(Varav::DSI::DSI_DIR_NEXT, 0))
        {
            AutoPtr<SqlData> id = SqlDataFactory::GetInstance().CreateNewSqlData(
                io_result.GetSelectColumns()->GetColumn(0)->GetMetadata());
            AutoPtr<SqlData> name = SqlDataFactory::GetInstance().CreateNewSqlData(
                io_result.GetSelectColumns()->GetColumn(1)->GetMetadata());
            io_result.RetrieveData(0, id.Get(), 0, -1);
            io_result.RetrieveData(1, name.Get(), 0, -1);
            int32_t number = 0;
            std::memcpy(&number, id->GetBuffer(), sizeof(number));
            text += (text.empty() ? "" : "|") + std::to_string(number) + "," +
                    (name->IsNull() ? std::string("NULL") : varav_wstring(*name).GetAsUTF8());
        }
        return text;
    }

    // Changes through a filter's result in one DML batch (one parameter set), as a statement makes
    // them: row 2 deleted, the text of row 3 updated and a row 9 appended.
    static void ChangeThrough(DSIExtResultSet& io_filtered)
    {
        io_filtered.OnStartDMLBatch(DSIExtResultSet::DML_UPDATE, DSIExtResultSet::UNKNOWN_DML_ROW_COUNT);
        MoveTo(io_filtered, 2);
        io_filtered.DeleteRow();
        MoveTo(io_filtered, 3, false);
        io_filtered.OnStartRowUpdate();
        Write(io_filtered, 1, "new");
        io_filtered.OnFinishRowUpdate();
        io_filtered.AppendRow();
        Write(io_filtered, 0, "9");
        Write(io_filtered, 1, "nine");
        io_filtered.OnFinishRowUpdate();
    }

    std::shared_ptr<const TestStoreSeed> m_seed;
    std::shared_ptr<TestStoreDefinedTables> m_definitions;
};

TEST_F(TestStoreComputedResultTest, UpdatesAndDeletesThroughAFilterReachTheTable)
{
    SharedPtr<DSIExtResultSet> filtered = Filter(SharedPtr<DSIExtResultSet>(Open().Get()), 2);

    MoveTo(*filtered, 3);
    filtered->OnStartRowUpdate();
    Write(*filtered, 1, "new");
    filtered->OnFinishRowUpdate();
    filtered->OnStartDMLBatch(DSIExtResultSet::DML_DELETE, DSIExtResultSet::UNKNOWN_DML_ROW_COUNT);
    MoveTo(*filtered, 2);
    filtered->DeleteRow();
    filtered->OnFinishDMLBatch();

    EXPECT_EQ("3,new|4,four", Rows(*filtered));
    SharedPtr<TestStoreChangeableTable> fresh = Open();
    EXPECT_EQ("1,one|3,new|4,four", Rows(*fresh));
}

TEST_F(TestStoreComputedResultTest, ChangesThroughAFilterOfAFilterReachTheTable)
{
    SharedPtr<TestStoreChangeableTable> table = Open();
    // A deleted row leaves an empty slot: the filters' rows keep their own slots in the table.
    MoveTo(*table, 1);
    table->DeleteRow();
    SharedPtr<DSIExtResultSet> outer = Filter(SharedPtr<DSIExtResultSet>(table.Get()), 2);
    SharedPtr<DSIExtResultSet> inner = Filter(outer, 3);

    MoveTo(*inner, 4);
    inner->OnStartRowUpdate();
    Write(*inner, 1, "vier");
    inner->OnFinishRowUpdate();
    MoveTo(*inner, 3);
    inner->DeleteRow();
    inner->AppendRow();
    Write(*inner, 0, "9");
    Write(*inner, 1, "nine");
    inner->OnFinishRowUpdate();

    EXPECT_EQ("4,vier|9,nine", Rows(*inner));
    EXPECT_EQ("2,two|4,vier|9,nine", Rows(*Open()));
}

TEST_F(TestStoreComputedResultTest, ARollbackUndoesChangesThroughAFilter)
{
    m_definitions->BeginTransaction();
    SharedPtr<DSIExtResultSet> filtered = Filter(SharedPtr<DSIExtResultSet>(Open().Get()), 2);
    ChangeThrough(*filtered);
    filtered->OnFinishDMLBatch();
    EXPECT_EQ("1,one|3,new|4,four|9,nine", Rows(*Open()));

    m_definitions->RollbackTransaction();
    EXPECT_EQ("1,one|2,two|3,three|4,four", Rows(*Open()));
}

TEST_F(TestStoreComputedResultTest, ABatchThatFailsChangesNothingThroughAFilter)
{
    for (const bool inTransaction : {false, true})
    {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "in autocommit");
        if (inTransaction)
        {
            m_definitions->BeginTransaction();
        }
        SharedPtr<DSIExtResultSet> filtered = Filter(SharedPtr<DSIExtResultSet>(Open().Get()), 2);
        ChangeThrough(*filtered);
        // The engine ends the batch of a statement that fails while it handles the failure.
        try
        {
            throw std::runtime_error("a later row fails");
        }
        catch (...)
        {
            filtered->OnFinishDMLBatch();
        }
        EXPECT_EQ("2,two|3,three|4,four", Rows(*filtered));
        EXPECT_EQ("1,one|2,two|3,three|4,four", Rows(*Open()));
        if (inTransaction)
        {
            m_definitions->CommitTransaction();
            EXPECT_EQ("1,one|2,two|3,three|4,four", Rows(*Open()));
        }
    }
}

// A row changed through the filter keeps the table's keys: the batch's changes are undone and the
// statement fails with 23000 (an ErrorException), in the table and in the filter's copy.
TEST_F(TestStoreComputedResultTest, AFilterKeepsTheTableKeys)
{
    struct Case
    {
        const char* m_id;
        const char* m_what;
    };
    const Case kCases[] = {
        {"1", "the primary key of another row"},
        {nullptr, "NULL in a column that takes none"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_what);
        SharedPtr<DSIExtResultSet> filtered = Filter(SharedPtr<DSIExtResultSet>(Open().Get()), 2);
        filtered->OnStartDMLBatch(DSIExtResultSet::DML_UPDATE, DSIExtResultSet::UNKNOWN_DML_ROW_COUNT);
        MoveTo(*filtered, 3);
        filtered->OnStartRowUpdate();
        Write(*filtered, 1, "new");
        filtered->OnFinishRowUpdate();
        MoveTo(*filtered, 4, false);
        filtered->OnStartRowUpdate();
        if (nullptr == c.m_id)
        {
            AutoPtr<SqlData> value = SqlDataFactory::GetInstance().CreateNewSqlData(
                filtered->GetSelectColumns()->GetColumn(0)->GetMetadata());
            value->SetNull(true);
            filtered->WriteData(0, value.Get(), 0, false);
        }
        else
        {
            Write(*filtered, 0, c.m_id);
        }
        EXPECT_THROW(filtered->OnFinishRowUpdate(), ErrorException);
        try
        {
            throw std::runtime_error("the statement fails");
        }
        catch (...)
        {
            filtered->OnFinishDMLBatch();
        }
        EXPECT_EQ("2,two|3,three|4,four", Rows(*filtered));
        EXPECT_EQ("1,one|2,two|3,three|4,four", Rows(*Open()));
    }
}

TEST_F(TestStoreComputedResultTest, ResultsNotOverABaseTableRefuseChanges)
{
    SharedPtr<DSIExtResultSet> copy = Filter(SharedPtr<DSIExtResultSet>(Open().Get()), 2, false);
    MoveTo(*copy, 2);
    EXPECT_THROW(copy->OnStartDMLBatch(DSIExtResultSet::DML_DELETE, 1), ErrorException);
    EXPECT_THROW(copy->DeleteRow(), ErrorException);
    EXPECT_THROW(copy->OnStartRowUpdate(), ErrorException);
    EXPECT_THROW(copy->AppendRow(), ErrorException);
    AutoPtr<SqlData> value =
        SqlDataFactory::GetInstance().CreateNewSqlData(copy->GetSelectColumns()->GetColumn(0)->GetMetadata());
    EXPECT_THROW(copy->WriteData(0, value.Get(), 0, false), ErrorException);
    // Nothing changed anywhere.
    EXPECT_EQ("2,two|3,three|4,four", Rows(*copy));
    EXPECT_EQ("1,one|2,two|3,three|4,four", Rows(*Open()));
}

// Statements whose condition the engine passes down to the store's filter handler.
TEST(TestStoreComputedResultStatementTest, StatementsWithPassedDownConditionsChangeTheTable)
{
    Varav::Tests::ETQueryOptions options;
    options.m_engineSettings["engine.3"] = "Y";
    options.m_engineSettings["engine.operations"] = "all";
    Varav::Tests::ETQueryHarness harness(options);
    struct Case
    {
        const char* m_sql;
        // The rows a query gives; null for a statement that changes rows.
        const char* m_rows;
    };
    const Case kCases[] = {
        {"UPDATE PEOPLE SET AGE = 99 WHERE CITY = 'Rome'", nullptr},
        {"DELETE FROM PEOPLE WHERE AGE < 30", nullptr},
        {"SELECT ID, AGE FROM PEOPLE ORDER BY ID", "1|34\n2|99\n3|NULL\n4|41\n6|52\n7|99\n"},
        {"SELECT ID FROM PEOPLE WHERE AGE = 99 ORDER BY ID", "2\n7\n"},
        {"DELETE FROM PEOPLE WHERE CITY = 'Oslo'", nullptr},
        {"SELECT ID, AGE FROM PEOPLE ORDER BY ID", "2|99\n4|41\n7|99\n"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        const Varav::Tests::ETQueryOutcome outcome = harness.Run(c.m_sql);
        EXPECT_FALSE(outcome.m_isError) << outcome.Text();
        if (nullptr != c.m_rows)
        {
            EXPECT_EQ(c.m_rows, outcome.Text());
        }
    }
}

} // namespace TestStoreComputedResultTest
