// Row changes of the store's tables: rows appended, updated and deleted through the DML calls,
// applied only when the row is finished, kept per connection over the shared seed, with
// truncation, defaults, bookmarks that survive changes and failure switches.
#include "TestStoreChangeableTable.h"
#include "TestStoreRowStore.h"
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

namespace
{

// The defaults differ on purpose: 'ab' is shorter than CHAR(3) and gets padded, 'long' does not
// fit VARCHAR(2), and '42' is text for an integer column. ID takes no NULL and has no default, so
// a row finished without an ID is refused. Defaults are not checked against their column when the
// seed is parsed.
const char kDmlSeed[] = "table S.T\n"
                        "  column ID INTEGER NOT NULL\n"
                        "  column V VARCHAR(5)\n"
                        "  column C CHAR(3) default 'ab'\n"
                        "  column D VARCHAR(2) default 'long'\n"
                        "  column N INTEGER default '42'\n"
                        "  row 1, 'one', 'x', 'a', 1\n"
                        "  row 2, 'two', 'y', 'b', 2\n"
                        "  row 3, 'three', 'z', 'c', 3\n"
                        "end\n";

// One TestStoreDefinedTables plays the part of one connection. Tables opened over m_definitions
// share their changes, while a test that makes another one over m_seed gets a second connection
// that starts from the untouched seed.
class TestStoreTableDmlTest : public ::testing::Test
{
protected:
    // m_definitions is built from m_seed, so the seed has to be declared first.
    TestStoreTableDmlTest()
        : m_seed(TestStoreSeedLoader::Parse(kDmlSeed, "dml.seed")),
          m_definitions(std::make_shared<TestStoreDefinedTables>(m_seed))
    {
    }

    // A table of the connection, as OpenTable hands it out.
    SharedPtr<TestStoreChangeableTable> Open(const std::shared_ptr<TestStoreDefinedTables>& in_definitions,
                                             TestStoreSwitches in_switches = TestStoreSwitches())
    {
        // Find fills found, and the table is built from it together with the definitions, through
        // which finished changes reach tables opened later.
        TestStoreDefinedTables::Found found;
        EXPECT_TRUE(in_definitions->Find(varav_wstring(), varav_wstring(L"S"), varav_wstring(L"T"), found));
        return SharedPtr<TestStoreChangeableTable>(
            new TestStoreChangeableTable(found, in_definitions, std::move(in_switches), true));
    }

    SharedPtr<TestStoreChangeableTable> Open() { return Open(m_definitions); }

    // A value of the column's type holding the text (character columns) or the number.
    static AutoPtr<SqlData> Value(TestStoreTable& in_table, uint16_t in_column, const std::string& in_text)
    {
        // The value takes its type from the column's metadata, so it matches what WriteData will
        // store.
        AutoPtr<SqlData> value = SqlDataFactory::GetInstance().CreateNewSqlData(
            in_table.GetSelectColumns()->GetColumn(in_column)->GetMetadata());
        if (value->GetMetadata()->IsAnyCharacterType())
        {
            Varav::DSI::DSITypeUtilities::OutputWVarCharStringData(varav_wstring(in_text), value.Get(), 0,
                                                                   -1);
        }
        else
        {
            // Non-character columns are taken as 32-bit integers, which holds for ID and N. A
            // column of another width would need its own branch here and in Row.
            const int32_t number = std::stoi(in_text);
            std::memcpy(value->GetBuffer(), &number, sizeof(number));
            // Copying into the buffer does not touch the null flag, so it is cleared by hand.
            value->SetNull(false);
        }
        return value;
    }

    // Returns what WriteData returns: true when the value was cut to fit. The false passed on asks
    // for the given value and not for the column's default.
    static bool Write(TestStoreTable& io_table, uint16_t in_column, const std::string& in_text,
                      int32_t in_offset = 0)
    {
        AutoPtr<SqlData> value = Value(io_table, in_column, in_text);
        return io_table.WriteData(in_column, value.Get(), in_offset, false);
    }

    // Appends a finished row with the id and V.
    static void Insert(TestStoreTable& io_table, int in_id, const std::string& in_text)
    {
        // AppendRow opens a pending row, the writes fill it, and OnFinishRowUpdate applies it. C,
        // D and N are not written and end up NULL; their defaults are not filled in unasked.
        io_table.AppendRow();
        Write(io_table, 0, std::to_string(in_id));
        Write(io_table, 1, in_text);
        io_table.OnFinishRowUpdate();
    }

    // The current row: values separated by commas, NULL for null.
    static std::string Row(TestStoreTable& io_table)
    {
        std::string text;
        for (uint16_t column = 0; column < io_table.GetSelectColumns()->GetColumnCount(); ++column)
        {
            // A fresh value for each column, so neither its type nor a null flag is carried over
            // from the column before.
            AutoPtr<SqlData> value = SqlDataFactory::GetInstance().CreateNewSqlData(
                io_table.GetSelectColumns()->GetColumn(column)->GetMetadata());
            io_table.RetrieveData(column, value.Get(), 0, -1);
            text += (0 == column) ? "" : ",";
            if (value->IsNull())
            {
                text += "NULL";
            }
            else if (value->GetMetadata()->IsAnyCharacterType())
            {
                text += varav_wstring(*value).GetAsUTF8();
            }
            else
            {
                int32_t number = 0;
                std::memcpy(&number, value->GetBuffer(), sizeof(number));
                text += std::to_string(number);
            }
        }
        return text;
    }

    // Every row from the start, separated by "|".
    static std::string Rows(TestStoreTable& io_table)
    {
        // Starts from the beginning whatever the position was, and leaves the table after its last
        // row. A test that still needs its current row must read it before calling this.
        io_table.Reset();
        std::string text;
        while (io_table.Move(Varav::DSI::DSI_DIR_NEXT, 0))
        {
            text += (text.empty() ? "" : "|") + Row(io_table);
        }
        return text;
    }

    std::shared_ptr<const TestStoreSeed> m_seed;
    std::shared_ptr<TestStoreDefinedTables> m_definitions;
};

TEST_F(TestStoreTableDmlTest, AppendedRowsAreSeenByTablesOfTheConnectionOnly)
{
    SharedPtr<TestStoreChangeableTable> table = Open();
    // The batch announces one row and is closed again after the insert; the row itself was already
    // finished inside Insert.
    table->OnStartDMLBatch(DSIExtResultSet::DML_INSERT, 1);
    Insert(*table, 4, "four");
    table->OnFinishDMLBatch();
    EXPECT_EQ(4u, table->GetRowCount());

    SharedPtr<TestStoreChangeableTable> later = Open();
    // CHAR(3) values come back padded, so 'x' reads as "x  ", while the appended row shows NULL in
    // the columns it did not write.
    EXPECT_EQ("1,one,x  ,a,1|2,two,y  ,b,2|3,three,z  ,c,3|4,four,NULL,NULL,NULL", Rows(*later));
    // Another connection, and the seed, stay as they were.
    SharedPtr<TestStoreChangeableTable> other = Open(std::make_shared<TestStoreDefinedTables>(m_seed));
    // New definitions over the same seed see three rows, so the fourth lives in the first
    // connection's definitions alone.
    EXPECT_EQ(3u, other->GetRowCount());
    EXPECT_EQ(3u, m_seed->m_tables[0]->store->GetRowCount());
}

TEST_F(TestStoreTableDmlTest, TruncationIsReportedForValuesLongerThanTheColumn)
{
    struct Case
    {
        // Written one after another into the same column, as a long value sent in parts.
        std::vector<std::string> pieces;
        bool truncated;
    };
    // The limit of VARCHAR(5) counts characters. The accented e, the euro sign, the emoji, a and b
    // are five characters, though six UTF-16 units, and they fit; one more letter does not. For
    // pieces the total counts: "abc" and "def" are three each but six together.
    const Case kCases[] = {
        {{"abcde"}, false},     {{"abcdef"}, true},  {{""}, false},       {{"ab", "cde"}, false},
        {{"abc", "def"}, true}, {{"é€😀ab"}, false}, {{"é€😀abc"}, true},
    };
    SharedPtr<TestStoreChangeableTable> table = Open();
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.pieces.front());
        // Starting a new row drops the unfinished one of the case before, so the cases do not add
        // up.
        table->AppendRow();
        int32_t offset = 0;
        bool truncated = false;
        for (const std::string& piece : c.pieces)
        {
            AutoPtr<SqlData> value = Value(*table, 1, piece);
            // Overwritten for each piece, so the answer compared below is the one for the last
            // piece, where the total length is known.
            truncated = table->WriteData(1, value.Get(), offset, false);
            // The next piece starts where this one ended, measured by the length of the value as
            // stored and not by the count of its characters.
            offset += static_cast<int32_t>(value->GetLength());
        }
        EXPECT_EQ(c.truncated, truncated);
    }
    // None of the rows was finished with OnFinishRowUpdate, so the table still has its three.
    table->OnFinishDMLBatch();
    EXPECT_EQ(3u, table->GetRowCount());
}

TEST_F(TestStoreTableDmlTest, DefaultsAndNullsAreStored)
{
    SharedPtr<TestStoreChangeableTable> table = Open();
    table->AppendRow();
    EXPECT_FALSE(Write(*table, 0, "7"));
    // The last argument asks for the column's default, with no value passed. V has none, so NULL
    // is stored, and that is not a truncation.
    EXPECT_FALSE(table->WriteData(1, nullptr, 0, true));
    EXPECT_FALSE(table->WriteData(2, nullptr, 0, true));
    // The default does not fit its column.
    EXPECT_TRUE(table->WriteData(3, nullptr, 0, true));
    // Column 3 is written a second time, now with an explicit NULL. The later write replaces the
    // shortened default, as the expected row shows.
    AutoPtr<SqlData> null = Value(*table, 3, "");
    null->SetNull(true);
    EXPECT_FALSE(table->WriteData(3, null.Get(), 0, false));
    // The default is kept as the text '42' and has to be converted to the column's integer type.
    EXPECT_FALSE(table->WriteData(4, nullptr, 0, true));
    table->OnFinishRowUpdate();
    EXPECT_EQ("1,one,x  ,a,1|2,two,y  ,b,2|3,three,z  ,c,3|7,NULL,ab ,NULL,42", Rows(*table));
}

TEST_F(TestStoreTableDmlTest, UnfinishedRowsAreDiscarded)
{
    struct Case
    {
        const char* interruption;
    };
    const Case kCases[] = {
        {"AppendRow"}, {"OnStartRowUpdate"}, {"DeleteRow"}, {"OnFinishDMLBatch"}, {"Close"}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.interruption);
        // New definitions for each case, so the row deleted in one of them is present again in the
        // next.
        SharedPtr<TestStoreChangeableTable> table = Open(std::make_shared<TestStoreDefinedTables>(m_seed));
        // Updating and deleting need a current row, so the table is placed on the first one before
        // the append begins.
        ASSERT_TRUE(table->Move(Varav::DSI::DSI_DIR_NEXT, 0));
        table->AppendRow();
        // 9 occurs nowhere in the seed, so finding it afterwards would mean that the interrupted
        // row was applied.
        Write(*table, 0, "9");
        const std::string interruption = c.interruption;
        if ("AppendRow" == interruption)
        {
            table->AppendRow();
        }
        else if ("OnStartRowUpdate" == interruption)
        {
            table->OnStartRowUpdate();
        }
        else if ("DeleteRow" == interruption)
        {
            table->DeleteRow();
        }
        else if ("OnFinishDMLBatch" == interruption)
        {
            table->OnFinishDMLBatch();
        }
        else
        {
            table->CloseCursor();
        }
        // Finishing now applies nothing of the interrupted row; an append started again gives a
        // row of NULLs, which ID (NOT NULL) refuses.
        if ("AppendRow" == interruption)
        {
            try
            {
                table->OnFinishRowUpdate();
                ADD_FAILURE() << "a NULL ID was applied";
            }
            catch (const ErrorException& e)
            {
                // The row is refused when it is finished, not when it is started, with the state
                // for a violated integrity constraint.
                EXPECT_EQ(DIAG_INTEGRITY_CONSTRAINT_VIOLATION, e.GetStateKey());
            }
        }
        else
        {
            // Finishing with nothing pending must do no harm. After OnStartRowUpdate it finishes
            // an update without any writes, which leaves the row as it was.
            table->OnFinishRowUpdate();
        }
        const std::string rows = Rows(*table);
        EXPECT_EQ(std::string::npos, rows.find("9,")) << rows;
        // An update started but not finished leaves the row.
        EXPECT_EQ(("DeleteRow" == interruption) ? 2u : 3u, table->GetRowCount());
    }
}

TEST_F(TestStoreTableDmlTest, UpdatesAndDeletesDuringAScan)
{
    SharedPtr<TestStoreChangeableTable> table = Open();
    // How many rows an update will touch is not known before the scan ends, so the batch is
    // started with the unknown count.
    table->OnStartDMLBatch(DSIExtResultSet::DML_UPDATE, DSIExtResultSet::UNKNOWN_DML_ROW_COUNT);
    int moved = 0;
    while (table->Move(Varav::DSI::DSI_DIR_NEXT, 0))
    {
        ++moved;
        if (2 == moved)
        {
            // The row goes while the scan stands on it. The next Move must reach row 3, neither
            // skipping it nor ending early.
            table->DeleteRow();
            continue;
        }
        table->OnStartRowUpdate();
        EXPECT_FALSE(Write(*table, 1, "new"));
        table->OnFinishRowUpdate();
        // Skips the one-digit ID and its comma, then takes the three letters of V. The update is
        // visible in the current row as soon as it is finished.
        EXPECT_EQ("new", Row(*table).substr(2, 3));
        // Rows appended during the scan are not part of it.
        Insert(*table, 10 + moved, "added");
    }
    table->OnFinishDMLBatch();
    // Three moves for three original rows. If the scan reached the appended rows, each of them
    // would append another and the loop would not end.
    EXPECT_EQ(3, moved);
    // The new IDs are 10 plus the number of the move, 11 and 13; there is no 12 because the second
    // move deleted its row and went on.
    EXPECT_EQ("1,new,x  ,a,1|3,new,z  ,c,3|11,added,NULL,NULL,NULL|13,added,NULL,NULL,NULL", Rows(*table));
    // The operation handlers see the current rows.
    EXPECT_EQ(4u, table->GetSeedTable()->rows.size());
}

// The copy of the rows handed to the operation handlers is made again when the rows change, and
// the table keeps only the current one: a copy of earlier rows lives as long as a reader holds
// it, so a table that serves a change executed again and again holds one copy, not one per
// execution.
TEST_F(TestStoreTableDmlTest, CopiesOfEarlierRowsGoWithTheirReaders)
{
    SharedPtr<TestStoreChangeableTable> table = Open();
    // Taken before any change and held to the end, to show that later inserts do not alter a copy
    // already handed out.
    std::shared_ptr<const TestStoreSeedTable> held = table->GetSeedTable();
    // Weak pointers watch the copies without keeping them alive, so expired() tells whether
    // somebody else still does.
    std::vector<std::weak_ptr<const TestStoreSeedTable>> copies;
    for (int id = 4; id <= 8; ++id)
    {
        SCOPED_TRACE(id);
        table->OnStartDMLBatch(DSIExtResultSet::DML_INSERT, 1);
        Insert(*table, id, "row");
        table->OnFinishDMLBatch();
        const std::shared_ptr<const TestStoreSeedTable> current = table->GetSeedTable();
        // The first insert brings the table to four rows with ID 4, so from then on the row count
        // equals the last ID.
        EXPECT_EQ(static_cast<size_t>(id), current->rows.size());
        // Asked again without a change: the same copy.
        EXPECT_EQ(current, table->GetSeedTable());
        // The strong pointer current ends with this pass of the loop; from then on just the table
        // can keep the copy.
        copies.push_back(current);
    }
    // Every copy but the current one went once read; the one still held stays as it was.
    for (size_t i = 0; i + 1 < copies.size(); ++i)
    {
        EXPECT_TRUE(copies[i].expired()) << i;
    }
    EXPECT_FALSE(copies.back().expired());
    EXPECT_EQ(3u, held->rows.size());
}

TEST_F(TestStoreTableDmlTest, BookmarksSurviveChanges)
{
    SharedPtr<TestStoreChangeableTable> table = Open();
    // The buffers below have eight bytes, and GetBookmark gets a bare pointer without a length, so
    // another size must stop the test here.
    ASSERT_EQ(8u, table->GetBookmarkSize());
    std::vector<std::vector<uint8_t>> bookmarks;
    while (table->Move(Varav::DSI::DSI_DIR_NEXT, 0))
    {
        bookmarks.push_back(std::vector<uint8_t>(8));
        table->GetBookmark(bookmarks.back().data());
    }
    ASSERT_EQ(3u, bookmarks.size());
    table->Reset();
    ASSERT_TRUE(table->Move(Varav::DSI::DSI_DIR_NEXT, 0));
    ASSERT_TRUE(table->Move(Varav::DSI::DSI_DIR_NEXT, 0));
    table->DeleteRow();
    uint8_t none[8];
    // After the delete the table stands on no row, so there is nothing to mark and the call
    // throws.
    EXPECT_THROW(table->GetBookmark(none), ErrorException);
    Insert(*table, 4, "four");

    SharedPtr<TestStoreChangeableTable> later = Open();
    // The bookmark of the deleted row finds nothing; it must not slide on to the row that
    // followed.
    EXPECT_FALSE(later->GotoBookmark(bookmarks[1].data()));
    // Row 3 is still reached by the bookmark taken before the delete, so deleting a row does not
    // renumber those after it.
    ASSERT_TRUE(later->GotoBookmark(bookmarks[2].data()));
    EXPECT_EQ("3,three,z  ,c,3", Row(*later));
    ASSERT_TRUE(later->GotoBookmark(bookmarks[0].data()));
    EXPECT_EQ("1,one,x  ,a,1", Row(*later));
    // The appended row takes a new slot.
    const uint64_t appended = 3;
    // A bookmark is the row's slot as a 64-bit number. The seed's rows have slots 0 to 2, and the
    // slot freed by the delete is not used again, so the appended row gets 3.
    std::memcpy(none, &appended, sizeof(appended));
    ASSERT_TRUE(later->GotoBookmark(none));
    EXPECT_EQ("4,four,NULL,NULL,NULL", Row(*later));
}

TEST_F(TestStoreTableDmlTest, FailureSwitchesStopTheirOperation)
{
    const char* const kOperations[] = {"AppendRow", "WriteData", "DeleteRow"};
    for (const char* operation : kOperations)
    {
        SCOPED_TRACE(operation);
        const std::string failing = operation;
        // The switch throws for the chosen operation and lets the others pass. It captures the
        // name by value, because the table keeps the switch for later calls.
        SharedPtr<TestStoreChangeableTable> table = Open(std::make_shared<TestStoreDefinedTables>(m_seed),
                                                         [failing](const char* in_operation)
                                                         {
                                                             if (failing == in_operation)
                                                             {
                                                                 throw std::runtime_error(failing);
                                                             }
                                                             return true;
                                                         });
        ASSERT_TRUE(table->Move(Varav::DSI::DSI_DIR_NEXT, 0));
        try
        {
            // The two insert cases fail at different points: AppendRow before there is a pending
            // row, WriteData at the first column of a row already begun.
            if ("DeleteRow" == failing)
            {
                table->DeleteRow();
            }
            else
            {
                Insert(*table, 5, "five");
            }
            ADD_FAILURE() << "no failure";
        }
        catch (const std::runtime_error& e)
        {
            // The message is the operation's name, which shows that the exception came through
            // unchanged and from the expected switch.
            EXPECT_EQ(failing, e.what());
        }
        // Finishing after the failure must neither throw nor add a row. In the WriteData case a
        // row with no ID had been started, and it has to be gone by now.
        table->OnFinishRowUpdate();
        EXPECT_EQ(3u, table->GetRowCount());
    }
}

} // namespace
