// Temporary tables scrolled in every direction, filled and read in any interleaving, also
// while their blocks swap to disk.

#include "FakeColumns.h"
#include "SwapStorageFixture.h"

#include "DSI/DSIException.h"
#include "DSI/RoundRobinSwapAssistant.h"
#include "DSI/SwapManager.h"
#include "DSI/TemporaryTable.h"
#include "DSI/TemporaryTableFactory.h"
#include "DSI/TemporaryTableInfo.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <sqlext.h>

#include <cstring>
#include <functional>
#include <set>
#include <memory>
#include <string>

namespace Varav
{
namespace Tests
{
namespace
{

using DSI::TemporaryTable;
using DSI::TemporaryTableInfo;
using Support::AutoPtr;
using Support::SqlData;
using Support::SqlDataFactory;

// Gives the failure's key as a plain string, so tests compare failures with a literal.
std::string KeyOf(const Support::ErrorException& in_error)
{
    return in_error.GetMessageKeyOrText().GetAsUTF8();
}

// Each row is self-checking: AppendRows stores a number and a text derived from it, and Current
// recomputes the text from the number it reads. Writing and reading go through the same two value
// holders, so each use must first clear the null flag a previous read may have left.
class TemporaryTableTest : public SwapStorageFixture
{
protected:
    TemporaryTableTest()
    {
        // One mebibyte is ample for the small tables here. A test that needs another budget
        // installs its own before it makes its table.
        InstallBudget(2, 1 << 20);
        // Five characters: room for 20 bytes of UTF-8.
        m_columns.Add(SQL_INTEGER).Add(SQL_VARCHAR, 5);
        m_integer = SqlDataFactory::GetInstance().CreateNewSqlData(m_columns.GetColumn(0)->GetMetadata());
        m_text = SqlDataFactory::GetInstance().CreateNewSqlData(m_columns.GetColumn(1)->GetMetadata());
    }

    // 5 rows of 36 bytes per 256-byte block.
    std::unique_ptr<TemporaryTable> MakeTable(uint64_t in_maxResident = 16)
    {
        return std::unique_ptr<TemporaryTable>(
            new TemporaryTable(AutoPtr<TemporaryTableInfo>(new TemporaryTableInfo(&m_columns)), 256, 1, 256,
                               1, new DSI::RoundRobinSwapAssistant(in_maxResident)));
    }

    // For example 3 gives "v39" and 999 gives "v12987", whose six bytes are still well within the
    // cell's 20.
    static std::string TextOf(int32_t in_value) { return "v" + std::to_string(in_value * 13); }

    // Values run from in_first to in_first + in_count - 1. Row number and value agree only when an
    // empty table is filled from 0. A failed assertion leaves just this helper, not the calling
    // test.
    void AppendRows(TemporaryTable& io_table, int32_t in_first, int32_t in_count)
    {
        for (int32_t v = in_first; v < in_first + in_count; ++v)
        {
            // Passing true makes the new row the target of the two writes below.
            io_table.AppendRow(true);
            std::memcpy(m_integer->GetBuffer(), &v, sizeof(v));
            m_integer->SetNull(false);
            ASSERT_FALSE(io_table.WriteData(0, m_integer.Get(), 0));
            const std::string text = TextOf(v);
            m_text->SetNull(false);
            // The length is in bytes and has to be given, since no terminator is copied.
            m_text->SetLength(static_cast<uint32_t>(text.size()));
            std::memcpy(m_text->GetBuffer(), text.data(), text.size());
            ASSERT_FALSE(io_table.WriteData(1, m_text.Get(), 0));
        }
    }

    // The value of the current row (the row number, as written by AppendRows from 0).
    int32_t Current(TemporaryTable& io_table)
    {
        // With the flag cleared first, a null seen afterwards can only come from this read.
        m_integer->SetNull(false);
        io_table.RetrieveData(0, m_integer.Get(), 0, -1);
        int32_t value = 0;
        std::memcpy(&value, m_integer->GetBuffer(), sizeof(value));
        m_text->SetNull(false);
        io_table.RetrieveData(1, m_text.Get(), 0, -1);
        // Catches a cursor that mixes columns of two rows. It holds only for rows filled by
        // AppendRows, as a row added by a bare AppendRow has no text.
        EXPECT_EQ(TextOf(value),
                  std::string(static_cast<const char*>(m_text->GetBuffer()), m_text->GetLength()));
        return value;
    }

    // The call comes as a lambda so that it runs inside the try block. Failures are reported
    // without ending the test, so several refusals can be checked in a row.
    void ExpectFailure(const char* in_key, const std::function<void()>& in_call)
    {
        try
        {
            in_call();
            ADD_FAILURE() << "no failure, expected " << in_key;
        }
        catch (const Support::ErrorException& e)
        {
            EXPECT_EQ(in_key, KeyOf(e));
            EXPECT_EQ(2, e.GetComponentId());
        }
    }

    // The tables are given this object's address and hand it back from GetSelectColumns, so it
    // must outlive them. They are locals of the tests, which end before the fixture does.
    FakeColumns m_columns;
    AutoPtr<SqlData> m_integer;
    AutoPtr<SqlData> m_text;
};

TEST_F(TemporaryTableTest, EmptyTableHasNoRowToBeOn)
{
    std::unique_ptr<TemporaryTable> table = MakeTable();
    EXPECT_FALSE(table->MoveNext(1));
    EXPECT_FALSE(table->MoveFirst());
    EXPECT_FALSE(table->MoveLast());
    // Row 0 is a valid target only once a row exists. Moves on an empty table return false, while
    // reading or writing throws.
    EXPECT_FALSE(table->Move(DSI::DSI_DIR_ABSOLUTE, 0));
    EXPECT_EQ(0u, table->GetRowCount());
    ExpectFailure("CannotAccessDataWithCursor", [&] { table->RetrieveData(0, m_integer.Get(), 0, -1); });
    ExpectFailure("CannotAccessDataWithCursor", [&] { table->WriteData(0, m_integer.Get(), 0); });
    // Column 7 lies outside the two columns, and the answer is still true.
    EXPECT_TRUE(table->GetDataNeeded(7));
    EXPECT_EQ(DSI::DSI_RESULT_SET, table->GetResultType());
    EXPECT_TRUE(table->HasRowCount());
    EXPECT_EQ(&m_columns, table->GetSelectColumns());
}

// Five characters of four bytes fill the cell; a value longer than that is refused (22001)
// rather than kept cut.
TEST_F(TemporaryTableTest, AValueLongerThanItsCellIsRefusedNotCut)
{
    std::unique_ptr<TemporaryTable> table = MakeTable();
    table->AppendRow(true);
    const std::string full = "😀😀😀😀😀";
    m_text->SetNull(false);
    m_text->SetLength(static_cast<uint32_t>(full.size()));
    std::memcpy(m_text->GetBuffer(), full.data(), full.size());
    EXPECT_FALSE(table->WriteData(1, m_text.Get(), 0));

    // One byte more than the 20 that just fitted.
    const std::string longer = full + "x";
    m_text->SetLength(static_cast<uint32_t>(longer.size()));
    std::memcpy(m_text->GetBuffer(), longer.data(), longer.size());
    // Written out instead of using ExpectFailure because the state key is checked as well.
    try
    {
        table->WriteData(1, m_text.Get(), 0);
        ADD_FAILURE() << "a value longer than its cell was kept";
    }
    catch (const Support::ErrorException& e)
    {
        EXPECT_EQ("SwapValueTooLong", KeyOf(e));
        EXPECT_EQ(Support::DIAG_STR_RIGHT_TRUNC_ERR, e.GetStateKey());
    }
}

TEST_F(TemporaryTableTest, MovesOnThreeRows)
{
    struct Case
    {
        const char* name;
        int64_t start; // -1: before the first row
        DSI::DSIDirection direction;
        int32_t offset;
        bool result;
        // Checked for failing moves too: they end on the nearest row, so absolute 5 stops on row 2
        // and relative -3 from row 2 stops on row 0.
        int32_t landsOn;
    };
    // The next and prior cases pass offset 0 and still move one row, so these directions do not
    // use it as a step count. INT32_MIN is included because its negation does not fit in 32 bits.
    const Case kCases[] = {
        {"absolute 1", 0, DSI::DSI_DIR_ABSOLUTE, 1, true, 1},
        {"absolute 5", 0, DSI::DSI_DIR_ABSOLUTE, 5, false, 2},
        {"relative -2", 2, DSI::DSI_DIR_RELATIVE, -2, true, 0},
        {"relative 0", 1, DSI::DSI_DIR_RELATIVE, 0, true, 1},
        {"relative 1", 1, DSI::DSI_DIR_RELATIVE, 1, true, 2},
        {"relative -3", 2, DSI::DSI_DIR_RELATIVE, -3, false, 0},
        {"relative most negative", 2, DSI::DSI_DIR_RELATIVE, INT32_MIN, false, 0},
        {"next from before", -1, DSI::DSI_DIR_NEXT, 0, true, 0},
        {"next at the end", 2, DSI::DSI_DIR_NEXT, 0, false, 2},
        {"prior on row 0", 0, DSI::DSI_DIR_PRIOR, 0, false, 0},
        {"prior", 2, DSI::DSI_DIR_PRIOR, 0, true, 1},
        {"first", 2, DSI::DSI_DIR_FIRST, 0, true, 0},
        {"last", -1, DSI::DSI_DIR_LAST, 0, true, 2},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // Rows appended without making them current leave the cursor before the first row.
        std::unique_ptr<TemporaryTable> table = MakeTable();
        for (int i = 0; i < 3; ++i)
        {
            table->AppendRow(false);
        }
        if (0 <= c.start)
        {
            ASSERT_TRUE(table->Move(DSI::DSI_DIR_ABSOLUTE, static_cast<int32_t>(c.start)));
        }
        EXPECT_EQ(c.result, table->Move(c.direction, c.offset));
        EXPECT_EQ(static_cast<uint64_t>(c.landsOn), table->GetCurrentRow());
    }
}

TEST_F(TemporaryTableTest, MoveNextFromBeforeTheFirstRowCountsIt)
{
    std::unique_ptr<TemporaryTable> table = MakeTable();
    for (int i = 0; i < 3; ++i)
    {
        table->AppendRow(false);
    }
    // The first step reaches row 0 and the second row 1. A move of zero steps then succeeds and
    // stays there.
    EXPECT_TRUE(table->MoveNext(2));
    EXPECT_EQ(1u, table->GetCurrentRow());
    EXPECT_TRUE(table->MoveNext(0));
    EXPECT_TRUE(table->MovePrior(0));
    EXPECT_EQ(1u, table->GetCurrentRow());
}

TEST_F(TemporaryTableTest, BadDirectionsAndColumnsAreRefused)
{
    std::unique_ptr<TemporaryTable> table = MakeTable();
    AppendRows(*table, 0, 3);
    ExpectFailure("TempTableTraverseDirNotSupported", [&] { table->Move(DSI::DSI_DIR_BOOKMARK, 0); });
    ExpectFailure("TempTableTraverseDirNotSupported",
                  [&] { table->Move(static_cast<DSI::DSIDirection>(7), 0); });
    // A negative absolute position throws, whereas a relative move that ends before row 0 merely
    // returns false.
    ExpectFailure("TempTableTraverseDirNotSupported", [&] { table->Move(DSI::DSI_DIR_ABSOLUTE, -1); });
    ExpectFailure("TempTableTraverseDirNotSupported", [&] { table->MoveNext(-1); });
    ExpectFailure("TempTableTraverseDirNotSupported", [&] { table->MovePrior(-1); });
    ExpectFailure("FuncNotSupported", [&] { table->BulkFetch(1, std::vector<DSI::IBulkProcessor*>()); });
    // With the cursor on a filled row, the column is the only thing wrong: 0 and 1 exist, 2 is the
    // first beyond them.
    table->MoveFirst();
    ExpectFailure("InvalidArgument", [&] { table->RetrieveData(2, m_integer.Get(), 0, -1); });
    ExpectFailure("InvalidArgument", [&] { table->WriteData(2, m_integer.Get(), 0); });
    std::set<uint32_t> columns;
    EXPECT_FALSE(table->IsBulkFetchSupported(columns));
}

TEST_F(TemporaryTableTest, AppendingWithTheNewRowCurrent)
{
    std::unique_ptr<TemporaryTable> table = MakeTable();
    AppendRows(*table, 0, 4);
    table->AppendRow(true);
    // After AppendRow(true) the reported position is the row count, 5, although the new row has
    // index 4. The failing MoveNext leaves it at 5, so one step back ends on 4, the new row
    // itself.
    EXPECT_EQ(5u, table->GetCurrentRow());
    EXPECT_FALSE(table->MoveNext(1));
    EXPECT_TRUE(table->MovePrior(1));
    EXPECT_EQ(4u, table->GetCurrentRow());
    m_integer->SetNull(false);
    table->RetrieveData(0, m_integer.Get(), 0, -1);
    EXPECT_TRUE(m_integer->IsNull()); // the new row holds nothing yet
}

TEST_F(TemporaryTableTest, CloseCursorEmptiesTheTableForAnotherFill)
{
    std::unique_ptr<TemporaryTable> table = MakeTable();
    AppendRows(*table, 0, 12);
    table->CloseCursor();
    EXPECT_EQ(0u, table->GetRowCount());
    EXPECT_EQ(0u, table->GetCurrentRow());
    EXPECT_FALSE(table->MoveFirst());
    AppendRows(*table, 100, 2);
    EXPECT_TRUE(table->MoveFirst());
    // Row 0 now holds 100; a 0 would be left over from the first fill.
    EXPECT_EQ(100, Current(*table));
    // The twelve rows had needed three blocks and two rows need one. A total of one shows that
    // closing does not keep the old blocks in the pool.
    EXPECT_EQ(1u,
              table->GetSwapManager().GetOwnedBlockCount() + table->GetSwapManager().GetPooledBlockCount());
}

// Reading and appending interleaved: the cursor stays on its row although appending moves the
// last block onto the new row or reuses the cursor's block for another one.
TEST_F(TemporaryTableTest, AppendingKeepsTheCursorsRow)
{
    struct Case
    {
        uint16_t strategy;
        uint64_t limit;
        uint64_t maxResident;
    };
    // The 48 rows fill ten blocks. The first case keeps them all, the second allows two resident
    // blocks, and in the third 600 bytes pay for two blocks of 260.
    const Case kCases[] = {{2, 1 << 20, 16}, {2, 1 << 20, 2}, {3, 600, 0}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.strategy << "/" << c.limit << "/" << c.maxResident);
        InstallBudget(c.strategy, c.limit);
        std::unique_ptr<TemporaryTable> table = MakeTable(c.maxResident);
        AppendRows(*table, 0, 7);
        ASSERT_TRUE(table->Move(DSI::DSI_DIR_ABSOLUTE, 6)); // in the last block
        // Row 7 goes into the same block as row 6, so the block's own position moves while the
        // table's must not.
        table->AppendRow(false);
        EXPECT_EQ(6, Current(*table));
        ASSERT_TRUE(table->MoveFirst());
        for (int i = 0; i < 40; ++i)
        {
            table->AppendRow(false);
        }
        EXPECT_EQ(0u, table->GetCurrentRow());
        EXPECT_EQ(0, Current(*table));
        EXPECT_EQ(48u, table->GetRowCount());
        EXPECT_TRUE(table->MoveNext(6));
        EXPECT_EQ(6, Current(*table));
        // Row 7 is the first one appended without data, so it must read as null.
        EXPECT_TRUE(table->Move(DSI::DSI_DIR_RELATIVE, 1));
        m_integer->SetNull(false);
        table->RetrieveData(0, m_integer.Get(), 0, -1);
        EXPECT_TRUE(m_integer->IsNull());
    }
}

TEST_F(TemporaryTableTest, ScrollsAThousandRowsSwappedToDisk)
{
    // 2000 / 260 gives seven blocks, while 1000 rows need 200.
    InstallBudget(2, 2000); // seven blocks
    std::unique_ptr<TemporaryTable> table = MakeTable();
    AppendRows(*table, 0, 1000);
    EXPECT_EQ(1000u, table->GetRowCount());
    EXPECT_EQ(1u, SwapFiles().size());
    ASSERT_TRUE(table->MoveLast());
    // 999 is 27 times 37, so the loop ends exactly on row 0. A step of 37 rows is longer than a
    // block of 5, so each probe needs a different block from the last.
    for (int32_t v = 999; v >= 0; v -= 37)
    {
        ASSERT_TRUE(table->Move(DSI::DSI_DIR_ABSOLUTE, v));
        EXPECT_EQ(v, Current(*table));
    }
    ASSERT_TRUE(table->MoveFirst());
    int32_t expected = 0;
    // MoveFirst is already on row 0, so the row is checked before moving on. The count reaches
    // 1000 only if no row is skipped or repeated.
    do
    {
        ASSERT_EQ(expected, Current(*table));
        ++expected;
    } while (table->MoveNext(1));
    EXPECT_EQ(1000, expected);
    // Destroyed here so that removal of the swap file can be seen while its directory still
    // exists.
    table.reset();
    EXPECT_TRUE(SwapFiles().empty());
}

TEST_F(TemporaryTableTest, FactoryGivesTheDefaultAssistant)
{
    for (uint16_t strategy : {1, 2, 3})
    {
        SCOPED_TRACE(strategy);
        // The 200 rows take 40 blocks, about 10400 bytes, so the budget never forces a block out
        // and only the assistant's bound can.
        InstallBudget(strategy, 1 << 22);
        AutoPtr<DSI::ITemporaryTable> result = DSI::TemporaryTableFactory::MakeNewTemporaryTable(
            AutoPtr<TemporaryTableInfo>(new TemporaryTableInfo(&m_columns)), 256, 1, 256, 1, nullptr);
        // The factory returns the interface; the cast is needed to reach the swap manager's block
        // counts.
        TemporaryTable& table = static_cast<TemporaryTable&>(*result);
        AppendRows(table, 0, 200);
        // Strategy 2 keeps 16 blocks resident; the others keep every block while memory lasts.
        EXPECT_EQ((2 == strategy) ? 16u : 40u, table.GetSwapManager().GetResidentBlockCount());
        ASSERT_TRUE(table.Move(DSI::DSI_DIR_ABSOLUTE, 3));
        EXPECT_EQ(3, Current(table));
    }
}

} // namespace
} // namespace Tests
} // namespace Varav
