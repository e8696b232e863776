// The indexed temporary table: without an index a plain temporary table; with one, moves in
// key order (NULL and unwritten key columns first, ties in insertion order), seeks, the key of
// the row being written, an empty table, and an index that outgrows the memory budget; with an
// index for equality seeks only, a hash index whose seeks stop at the end of the sought key.
#include "TemporaryTable/TemporaryStorageFixture.h"

#include "DSI/DSIException.h"
#include "SQLEngine/TemporaryTable/ETMSSwapAssistant.h"
#include "SQLEngine/TemporaryTable/ETTemporaryTableInfo.h"
#include "SQLEngine/TemporaryTable/Indexes/ETIndexedTemporaryTable.h"
#include "Support/SQLState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace SQLEngine
{
namespace ETIndexedTemporaryTableTestUnit
{

using Support::AutoPtr;

// One row: its value and its key (NULL when not written or written NULL).
struct Row
{
    int32_t value;
    // 0 leaves the key column unwritten, 1 writes NULL, 2 writes the key.
    int keyMode;
    int32_t key;
};

class ETIndexedTemporaryTableTest : public Tests::TemporaryStorageFixture
{
protected:
    ETIndexedTemporaryTableTest() : m_values(m_columns.Add(SQL_INTEGER)), m_keyValues(m_keyColumns.Add(SQL_INTEGER))
    {
        InstallCounting(DSI::MemoryManager::STRATEGY_SWAP);
    }

    std::unique_ptr<ETIndexedTemporaryTable> MakeTable(bool in_indexed, bool in_equalitySeeksOnly = false)
    {
        AutoPtr<DSI::TemporaryTableInfo> info(new ETTemporaryTableInfo(&m_columns, nullptr, false));
        std::unique_ptr<ETIndexedTemporaryTable> table(
            new ETIndexedTemporaryTable(std::move(info), nullptr, 2, 4096, new ETMSSwapAssistant(4)));
        if (in_indexed)
        {
            DSI::IColumn* key = m_keyColumns.GetColumn(0);
            EXPECT_NE(nullptr, table->SetIndexToCreate({key->GetMetadata()}, {key->GetColumnMetadata()},
                                                       nullptr, in_equalitySeeksOnly));
        }
        return table;
    }

    void Write(ETIndexedTemporaryTable& io_table, const std::vector<Row>& in_rows)
    {
        for (const Row& row : in_rows)
        {
            io_table.AppendRow(true);
            io_table.WriteData(0, m_values.Fixed<int32_t>(0, row.value), 0);
            if (1 == row.keyMode)
            {
                io_table.WriteIndexData(0, m_keyValues.Null(0));
            }
            else if (2 == row.keyMode)
            {
                io_table.WriteIndexData(0, m_keyValues.Fixed<int32_t>(0, row.key));
            }
        }
    }

    int32_t Value(ETIndexedTemporaryTable& io_table)
    {
        Support::SqlData* value = m_values.Null(0);
        io_table.RetrieveData(0, value, 0, -1);
        int32_t result = 0;
        std::memcpy(&result, value->GetBuffer(), sizeof(result));
        return result;
    }

    std::vector<int32_t> MoveAll(ETIndexedTemporaryTable& io_table, DSI::DSIDirection in_direction)
    {
        std::vector<int32_t> values;
        while (io_table.Move(in_direction, 1))
        {
            values.push_back(Value(io_table));
        }
        return values;
    }

    AutoPtr<DSIExtIndexKey> Key(int32_t in_key)
    {
        unsigned char* bytes = new unsigned char[sizeof(int32_t)];
        std::memcpy(bytes, &in_key, sizeof(int32_t));
        return AutoPtr<DSIExtIndexKey>(new DSIExtIndexKey(
            new std::vector<DSIExtIndexKey::Segment>(1, DSIExtIndexKey::Segment(bytes, uint32_t(sizeof(int32_t))))));
    }

    Tests::FakeColumns m_columns;
    Tests::FakeColumns m_keyColumns;
    Tests::RowValues m_values;
    Tests::RowValues m_keyValues;
};

const std::vector<Row> kRows = {{100, 2, 5}, {101, 1, 0}, {102, 2, 3}, {103, 2, 5}, {104, 0, 0}, {105, 2, 1}};

TEST_F(ETIndexedTemporaryTableTest, WithoutAnIndexMovesFollowTheirDirection)
{
    std::unique_ptr<ETIndexedTemporaryTable> table = MakeTable(false);
    EXPECT_FALSE(table->HasIndex());
    Write(*table, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    table->OnFinishedInsertion();
    ASSERT_TRUE(table->Move(DSI::DSI_DIR_LAST, 0));
    EXPECT_EQ(3, Value(*table));
    EXPECT_EQ((std::vector<int32_t>{2, 1}), MoveAll(*table, DSI::DSI_DIR_PRIOR));
    EXPECT_FALSE(table->Seek(*Key(1), DSIEXT_SEEK_FIRST));
}

TEST_F(ETIndexedTemporaryTableTest, WithAnIndexEveryMoveTakesTheNextRowInKeyOrder)
{
    for (const DSI::DSIDirection direction : {DSI::DSI_DIR_NEXT, DSI::DSI_DIR_PRIOR, DSI::DSI_DIR_FIRST})
    {
        SCOPED_TRACE(direction);
        std::unique_ptr<ETIndexedTemporaryTable> table = MakeTable(true);
        Write(*table, kRows);
        table->OnFinishedInsertion();
        // NULL keys (written or not) first, then 1, 3, 5; equal keys in insertion order.
        EXPECT_EQ((std::vector<int32_t>{101, 104, 105, 102, 100, 103}), MoveAll(*table, direction));
    }
}

TEST_F(ETIndexedTemporaryTableTest, SeeksStandOnTheFirstMatchAndMovesWalkOn)
{
    std::unique_ptr<ETIndexedTemporaryTable> table = MakeTable(true);
    Write(*table, kRows);
    table->OnFinishedInsertion();
    ASSERT_TRUE(table->Seek(*Key(3), DSIEXT_SEEK_EQUAL));
    EXPECT_EQ(102, Value(*table));
    EXPECT_EQ(2u, table->GetCurrentRowNumber());
    EXPECT_EQ((std::vector<int32_t>{100, 103}), MoveAll(*table, DSI::DSI_DIR_NEXT));
    ASSERT_TRUE(table->Seek(*Key(4), DSIEXT_SEEK_GREATER_OR_EQUAL));
    EXPECT_EQ(100, Value(*table));
    // An absent key leaves the row where it was.
    EXPECT_FALSE(table->Seek(*Key(4), DSIEXT_SEEK_EQUAL));
    EXPECT_EQ(0u, table->GetCurrentRowNumber());
    EXPECT_EQ(100, Value(*table));
    ASSERT_TRUE(table->Seek(*Key(0), DSIEXT_SEEK_LAST));
    EXPECT_EQ(103, Value(*table));
}

TEST_F(ETIndexedTemporaryTableTest, TheCurrentKeyIsMadeOnceAndIsTheOneInserted)
{
    std::unique_ptr<ETIndexedTemporaryTable> table = MakeTable(true);
    EXPECT_EQ(nullptr, table->GetCurrentKey());
    Write(*table, {{7, 2, 42}});
    DSIExtIndexKey* key = table->GetCurrentKey();
    ASSERT_NE(nullptr, key);
    EXPECT_EQ(key, table->GetCurrentKey());
    ASSERT_EQ(1u, key->GetSegmentCount());
    int32_t stored = 0;
    std::memcpy(&stored, key->GetSegment(0).first, sizeof(stored));
    EXPECT_EQ(42, stored);
    // Once made, the key takes no more segments.
    EXPECT_THROW(table->WriteIndexData(0, m_keyValues.Null(0)), Support::ErrorException);
    EXPECT_THROW(table->WriteIndexData(1, m_keyValues.Null(0)), Support::ErrorException);
    table->OnFinishedInsertion();
    ASSERT_TRUE(table->Seek(*Key(42), DSIEXT_SEEK_EQUAL));
    EXPECT_EQ(7, Value(*table));
}

TEST_F(ETIndexedTemporaryTableTest, AnEmptyTableFindsNothing)
{
    std::unique_ptr<ETIndexedTemporaryTable> table = MakeTable(true);
    table->OnFinishedInsertion();
    EXPECT_FALSE(table->Seek(*Key(1), DSIEXT_SEEK_FIRST));
    EXPECT_FALSE(table->Move(DSI::DSI_DIR_NEXT, 1));
}

TEST_F(ETIndexedTemporaryTableTest, AnIndexBeyondTheMemoryBudgetEndsTheFillWithHY013)
{
    // Rows swap out to disk; the index cannot, and is refused.
    InstallCounting(DSI::MemoryManager::STRATEGY_SWAP, 2u << 20);
    std::unique_ptr<ETIndexedTemporaryTable> table = MakeTable(true);
    try
    {
        for (int32_t i = 0; i < 2000000; ++i)
        {
            Write(*table, {{i, 2, i}});
        }
        table->OnFinishedInsertion();
        FAIL() << "two million keys fit 2 MiB";
    }
    catch (const DSI::DSIException& e)
    {
        EXPECT_EQ("DSIIndexMemLimitErr", KeyOf(e));
        EXPECT_EQ("HY013", std::string(Support::SQLState(e.GetStateKey()).c_str()));
    }
}

TEST_F(ETIndexedTemporaryTableTest, AnIndexForEqualitySeeksIsAHashWhoseSeeksStopAtTheKeysLastRow)
{
    std::unique_ptr<ETIndexedTemporaryTable> table = MakeTable(true, true);
    EXPECT_TRUE(table->HasHashIndex());
    EXPECT_FALSE(MakeTable(true)->HasHashIndex());
    Write(*table, kRows);
    table->OnFinishedInsertion();
    // The rows of the key in insertion order, and nothing after them.
    ASSERT_TRUE(table->Seek(*Key(5), DSIEXT_SEEK_EQUAL));
    EXPECT_EQ(100, Value(*table));
    EXPECT_EQ((std::vector<int32_t>{103}), MoveAll(*table, DSI::DSI_DIR_NEXT));
    ASSERT_TRUE(table->Seek(*Key(1), DSIEXT_SEEK_EQUAL));
    EXPECT_EQ(105, Value(*table));
    EXPECT_TRUE(MoveAll(*table, DSI::DSI_DIR_NEXT).empty());
    // An absent key leaves the row where it was.
    EXPECT_FALSE(table->Seek(*Key(4), DSIEXT_SEEK_EQUAL));
    EXPECT_EQ(105, Value(*table));
    // A seek of the first row walks every row in insertion order, those with NULL or unwritten
    // keys too, which no equality finds.
    ASSERT_TRUE(table->Seek(*Key(0), DSIEXT_SEEK_FIRST));
    EXPECT_EQ(100, Value(*table));
    EXPECT_EQ((std::vector<int32_t>{101, 102, 103, 104, 105}), MoveAll(*table, DSI::DSI_DIR_NEXT));
    // Ordered seeks are no equality.
    EXPECT_THROW(table->Seek(*Key(3), DSIEXT_SEEK_GREATER_OR_EQUAL), Support::ErrorException);
}

TEST_F(ETIndexedTemporaryTableTest, TheHashedTablesCurrentKeyIsTheOneInsertedAndUnwrittenPartsAreNull)
{
    std::unique_ptr<ETIndexedTemporaryTable> table = MakeTable(true, true);
    EXPECT_EQ(nullptr, table->GetCurrentKey());
    Write(*table, {{7, 2, 42}});
    DSIExtIndexKey* key = table->GetCurrentKey();
    ASSERT_NE(nullptr, key);
    EXPECT_EQ(key, table->GetCurrentKey());
    ASSERT_EQ(1u, key->GetSegmentCount());
    int32_t stored = 0;
    std::memcpy(&stored, key->GetSegment(0).first, sizeof(stored));
    EXPECT_EQ(42, stored);
    // Once made, the key takes no more segments.
    EXPECT_THROW(table->WriteIndexData(0, m_keyValues.Null(0)), Support::ErrorException);
    EXPECT_THROW(table->WriteIndexData(1, m_keyValues.Null(0)), Support::ErrorException);
    // The next row's key starts NULL whatever the row before wrote.
    Write(*table, {{8, 0, 0}});
    key = table->GetCurrentKey();
    ASSERT_NE(nullptr, key);
    EXPECT_EQ(nullptr, key->GetSegment(0).first);
    Write(*table, {{9, 2, 42}});
    table->OnFinishedInsertion();
    ASSERT_TRUE(table->Seek(*Key(42), DSIEXT_SEEK_EQUAL));
    EXPECT_EQ(7, Value(*table));
    EXPECT_EQ((std::vector<int32_t>{9}), MoveAll(*table, DSI::DSI_DIR_NEXT));
}

TEST_F(ETIndexedTemporaryTableTest, AHashBeyondTheMemoryBudgetEndsTheFillWithHY013)
{
    InstallCounting(DSI::MemoryManager::STRATEGY_SWAP, 2u << 20);
    std::unique_ptr<ETIndexedTemporaryTable> table = MakeTable(true, true);
    try
    {
        for (int32_t i = 0; i < 2000000; ++i)
        {
            Write(*table, {{i, 2, i}});
        }
        table->OnFinishedInsertion();
        FAIL() << "two million keys fit 2 MiB";
    }
    catch (const DSI::DSIException& e)
    {
        EXPECT_EQ("DSIIndexMemLimitErr", KeyOf(e));
        EXPECT_EQ("HY013", std::string(Support::SQLState(e.GetStateKey()).c_str()));
    }
}

} // namespace ETIndexedTemporaryTableTestUnit
} // namespace SQLEngine
} // namespace Varav
