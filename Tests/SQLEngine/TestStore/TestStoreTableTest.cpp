/*
 * Drives a table cursor over three seeded rows and checks what a caller gets back from moves,
 * reads, bookmarks, index descriptions and the switch callback. The fixture parses the seed text
 * once per test and puts a fresh table on it, standing before the first row, so a test has to call
 * Move before it can read. Values come back through holders made from the column's own metadata,
 * and their bytes are compared with the seed. The last two tests build a second table over the
 * same seed with a recording callback, to see when the table asks it and when it relies on an
 * earlier answer.
 */
#include "TestStoreSeedLoader.h"
#include "TestStoreTable.h"

#include "DSI/Client/IColumn.h"
#include "DSI/DSIException.h"
#include "SQLEngine/DSIExt/DSIExtIndexColumn.h"
#include "SQLEngine/DSIExt/IIndexMetadata.h"
#include "SQLEngine/DSIExt/IIndexMetadataList.h"
#include "Support/ErrorException.h"
#include "Support/SharedPtr.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Varav::Support;
using namespace Varav::SQLEngine;
using namespace Varav::TestStore;

namespace
{

// Row 1 has ten characters in V and the bytes 00 to 09 in B, so a byte of B equals its own offset
// and a wrong piece shows at once. Row 2 is empty and row 3 NULL in the same four columns, which
// keeps the two states apart. The tests count on this order and on ID running from 1 to 3.
const char kSeed[] = "table S.T\n"
                     "  column ID INTEGER NOT NULL\n"
                     "  column V VARCHAR(20)\n"
                     "  column W WVARCHAR(20)\n"
                     "  column B VARBINARY(20)\n"
                     "  column C CHAR(4)\n"
                     "  primary key PK_T (ID)\n"
                     "  index IX_T unique (V DESC, ID)\n"
                     "  row 1, 'abcdefghij', 'x😀y', X'00010203040506070809', 'a'\n"
                     "  row 2, '', '', X'', ''\n"
                     "  row 3, NULL, NULL, NULL, NULL\n"
                     "end\n";

class TestStoreTableTest : public ::testing::Test
{
protected:
    // m_table's initializer reads m_seed, so m_seed has to stay declared first: members are
    // initialized in the order of their declaration, not of this list.
    TestStoreTableTest()
        : m_seed(TestStoreSeedLoader::Parse(kSeed, "test.seed")),
          m_table(new TestStoreTable(m_seed, *m_seed->m_tables[0], TestStoreSwitches()))
    {
    }

    // A value holder of the column's own type.
    AutoPtr<SqlData> ValueOf(uint16_t in_column)
    {
        // The column counts from zero, so ID is 0 and C is 4. Each call makes a new holder, so no
        // NULL flag or length is left over from an earlier read.
        return SqlDataFactory::GetInstance().CreateNewSqlData(
            m_table->GetSelectColumns()->GetColumn(in_column)->GetMetadata());
    }

    std::shared_ptr<const TestStoreSeed> m_seed;
    SharedPtr<TestStoreTable> m_table;
};

TEST_F(TestStoreTableTest, RowsComeInOrderAndAgainAfterReset)
{
    std::vector<int32_t> seen;
    AutoPtr<SqlData> id = ValueOf(0);
    // The second pass shows that Reset makes the rows readable again from the first, not just that
    // the position changes.
    for (int pass = 0; pass < 2; ++pass)
    {
        while (m_table->Move(Varav::DSI::DSI_DIR_NEXT, 0))
        {
            m_table->RetrieveData(0, id.Get(), 0, -1);
            int32_t value = 0;
            std::memcpy(&value, id->GetBuffer(), sizeof(value));
            seen.push_back(value);
        }
        // The loop ended on a failed Move; one more must fail too, instead of starting over or
        // running past the end.
        EXPECT_FALSE(m_table->Move(Varav::DSI::DSI_DIR_NEXT, 0));
        m_table->Reset();
        EXPECT_EQ(-1, m_table->GetCurrentRow());
    }
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 1, 2, 3}), seen);
    EXPECT_TRUE(m_table->HasRowCount());
    EXPECT_EQ(3u, m_table->GetRowCount());
}

TEST_F(TestStoreTableTest, ValuesComeInPieces)
{
    ASSERT_TRUE(m_table->Move(Varav::DSI::DSI_DIR_NEXT, 0));
    struct Case
    {
        uint16_t column;
        int32_t offset;
        int32_t maxSize;
        std::string bytes;
        bool more;
    };
    // The flag tells whether bytes remain after the piece. Of B's ten bytes, offset 0 with a limit
    // of 4 leaves six, so true; offset 4 with a limit of 6 ends exactly at the last byte, so
    // false. A limit of -1 takes all the rest. An offset at the end (10) or far past it (99) gives
    // an empty value, not NULL and not an error. The binary strings carry explicit lengths because
    // a zero byte would otherwise end them.
    const Case kCases[] = {
        {3, 0, 4, std::string("\x00\x01\x02\x03", 4), true},
        {3, 4, 6, std::string("\x04\x05\x06\x07\x08\x09", 6), false},
        {3, 0, -1, std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09", 10), false},
        {3, 10, -1, std::string(), false},
        {3, 99, -1, std::string(), false},
        {1, 0, 4, "abcd", true},
        {1, 4, 6, "efghij", false},
        {4, 0, -1, "a   ", false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.column) + " from " + std::to_string(c.offset));
        AutoPtr<SqlData> value = ValueOf(c.column);
        EXPECT_EQ(c.more, m_table->RetrieveData(c.column, value.Get(), c.offset, c.maxSize));
        EXPECT_FALSE(value->IsNull());
        // Stops the test on a wrong length, so that the memcmp below can't read beyond a shorter
        // value.
        ASSERT_EQ(c.bytes.size(), value->GetLength());
        EXPECT_EQ(0, std::memcmp(c.bytes.data(), value->GetBuffer(), c.bytes.size()));
    }
    // Wide text keeps its surrogate pair.
    AutoPtr<SqlData> wide = ValueOf(2);
    m_table->RetrieveData(2, wide.Get(), 0, -1);
    EXPECT_EQ("x😀y", varav_wstring(*wide).GetAsUTF8());
}

TEST_F(TestStoreTableTest, EmptyAndNullValues)
{
    ASSERT_TRUE(m_table->Move(Varav::DSI::DSI_DIR_NEXT, 0));
    ASSERT_TRUE(m_table->Move(Varav::DSI::DSI_DIR_NEXT, 0));
    for (uint16_t column = 1; column <= 4; ++column)
    {
        SCOPED_TRACE(column);
        AutoPtr<SqlData> value = ValueOf(column);
        EXPECT_FALSE(m_table->RetrieveData(column, value.Get(), 0, -1));
        EXPECT_FALSE(value->IsNull());
        // CHAR(4) is padded; the others are empty.
        EXPECT_EQ((4 == column) ? 4u : 0u, value->GetLength());
    }
    ASSERT_TRUE(m_table->Move(Varav::DSI::DSI_DIR_NEXT, 0));
    for (uint16_t column = 1; column <= 4; ++column)
    {
        SCOPED_TRACE(column);
        AutoPtr<SqlData> value = ValueOf(column);
        // NULL is reported in the holder alone; the return value is false, as for a value read to
        // its end.
        EXPECT_FALSE(m_table->RetrieveData(column, value.Get(), 0, -1));
        EXPECT_TRUE(value->IsNull());
    }
}

TEST_F(TestStoreTableTest, RetrieveOutsideARowOrTableIsRefused)
{
    AutoPtr<SqlData> id = ValueOf(0);
    // No Move has been made yet, so there is no row to read.
    EXPECT_THROW(m_table->RetrieveData(0, id.Get(), 0, -1), ErrorException);
    ASSERT_TRUE(m_table->Move(Varav::DSI::DSI_DIR_NEXT, 0));
    // The columns are 0 to 4, so 5 is the first one outside. The next line shows that -1 is
    // refused as an offset although it is accepted as a size.
    EXPECT_THROW(m_table->RetrieveData(5, id.Get(), 0, -1), ErrorException);
    EXPECT_THROW(m_table->RetrieveData(0, id.Get(), -1, -1), ErrorException);
    AutoPtr<SqlData> text = ValueOf(1);
    // A holder made for the VARCHAR column is refused for the INTEGER one; the value is not
    // converted.
    EXPECT_THROW(m_table->RetrieveData(0, text.Get(), 0, -1), ErrorException);
}

TEST_F(TestStoreTableTest, BookmarksLeadBackToTheirRow)
{
    // Must hold before GetBookmark writes into the eight-byte buffer below.
    ASSERT_EQ(8u, m_table->GetBookmarkSize());
    uint8_t bookmark[8];
    EXPECT_THROW(m_table->GetBookmark(bookmark), ErrorException);
    m_table->Move(Varav::DSI::DSI_DIR_NEXT, 0);
    m_table->Move(Varav::DSI::DSI_DIR_NEXT, 0);
    m_table->GetBookmark(bookmark);
    // Leaves the marked row, so that reading ID 2 afterwards proves GotoBookmark moved the cursor
    // back.
    m_table->Move(Varav::DSI::DSI_DIR_NEXT, 0);
    ASSERT_TRUE(m_table->GotoBookmark(bookmark));
    AutoPtr<SqlData> id = ValueOf(0);
    m_table->RetrieveData(0, id.Get(), 0, -1);
    int32_t value = 0;
    std::memcpy(&value, id->GetBuffer(), sizeof(value));
    EXPECT_EQ(2, value);
    // Rows count from zero in a bookmark, so the three rows are 0 to 2 and 3 is the first value
    // that leads nowhere.
    const uint64_t past = 3;
    std::memcpy(bookmark, &past, sizeof(past));
    EXPECT_FALSE(m_table->GotoBookmark(bookmark));
}

TEST_F(TestStoreTableTest, IndexesAreDescribed)
{
    IIndexMetadataList* indexes = m_table->GetIndexes();
    ASSERT_EQ(2u, indexes->GetIndexCount());
    const IIndexMetadata* primary = indexes->GetIndexMetadata(0U);
    EXPECT_TRUE(primary->IsPrimaryKey());
    EXPECT_TRUE(primary->IsUnique());
    EXPECT_EQ(DSIEXT_INDEX_OTHER, primary->GetType());
    const IIndexMetadata* unique = indexes->GetIndexMetadata(varav_wstring(L"IX_T"));
    ASSERT_NE(nullptr, unique);
    EXPECT_FALSE(unique->IsPrimaryKey());
    ASSERT_EQ(2u, unique->GetIndexColumns().size());
    varav_wstring name;
    unique->GetIndexColumns()[0]->GetName(name);
    EXPECT_EQ("V", name.GetAsUTF8());
    // V is declared DESC; ID names no direction and comes out ascending.
    EXPECT_EQ(SORT_DESCENDING, unique->GetIndexColumns()[0]->GetSortOrder());
    EXPECT_EQ(SORT_ASCENDING, unique->GetIndexColumns()[1]->GetSortOrder());
    m_table->GetSchemaName(name);
    EXPECT_EQ("S", name.GetAsUTF8());
    m_table->GetCatalogName(name);
    // The string still holds "S" from the call before, so a null here shows that the table has no
    // catalog and that the call cleared the old text.
    EXPECT_TRUE(name.IsNull());
}

TEST_F(TestStoreTableTest, SwitchesRunBeforeMovesAndReads)
{
    std::vector<std::string> operations;
    SharedPtr<TestStoreTable> table(new TestStoreTable(m_seed, *m_seed->m_tables[0],
                                                       [&](const char* in_operation)
                                                       {
                                                           operations.push_back(in_operation);
                                                           // The exception has to reach the caller of
                                                           // RetrieveData unchanged. Move gets true, meaning a
                                                           // switch is set, and that keeps the table asking:
                                                           // after a false, the read would not consult the
                                                           // callback at all.
                                                           if (std::string("RetrieveData") == in_operation)
                                                           {
                                                               throw Varav::DSI::DSIException(
                                                                   varav_wstring(L"Refused"), -1, -1);
                                                           }
                                                           return true;
                                                       }));
    ASSERT_TRUE(table->Move(Varav::DSI::DSI_DIR_NEXT, 0));
    AutoPtr<SqlData> id = ValueOf(0);
    EXPECT_THROW(table->RetrieveData(0, id.Get(), 0, -1), Varav::DSI::DSIException);
    EXPECT_EQ((std::vector<std::string>{"Move", "RetrieveData"}), operations);
}

// Switches that answer that none is set are not asked again for the rows and values of the
// same scan; opening, closing or resetting the table asks them again, so a switch set between
// two executions still takes effect.
TEST_F(TestStoreTableTest, RowSwitchesAreAskedAgainOnlyAfterOpenCloseOrReset)
{
    // Both are captured by reference and declared before the table, so they outlive it.
    std::vector<std::string> operations;
    bool set = false;
    SharedPtr<TestStoreTable> table(new TestStoreTable(m_seed, *m_seed->m_tables[0],
                                                       [&](const char* in_operation)
                                                       {
                                                           operations.push_back(in_operation);
                                                           return set;
                                                       }));
    AutoPtr<SqlData> id = ValueOf(0);
    ASSERT_TRUE(table->Move(Varav::DSI::DSI_DIR_NEXT, 0));
    ASSERT_TRUE(table->Move(Varav::DSI::DSI_DIR_NEXT, 0));
    table->RetrieveData(0, id.Get(), 0, -1);
    // The first Move was answered false, so the second Move and the read went ahead without
    // asking.
    EXPECT_EQ((std::vector<std::string>{"Move"}), operations);

    struct Step
    {
        const char* m_name;
        std::function<void()> m_run;
    };
    const Step kSteps[] = {
        {"reset", [&] { table->Reset(); }},
        {"close", [&] { table->CloseCursor(); }},
        {"open", [&] { table->SetCursorType(Varav::DSI::DSI_FORWARD_ONLY); }},
    };
    for (const Step& step : kSteps)
    {
        SCOPED_TRACE(step.m_name);
        // Stand on the first row with the switches silenced.
        table->Reset();
        // This Move asks and gets false, which silences the table; clearing the list then drops
        // that entry, leaving only what follows the step. Two more moves fit in the three rows
        // even if the step doesn't rewind.
        ASSERT_TRUE(table->Move(Varav::DSI::DSI_DIR_NEXT, 0));
        operations.clear();
        step.m_run();
        set = true;
        ASSERT_TRUE(table->Move(Varav::DSI::DSI_DIR_NEXT, 0));
        table->RetrieveData(0, id.Get(), 0, -1);
        set = false;
        ASSERT_TRUE(table->Move(Varav::DSI::DSI_DIR_NEXT, 0));
        table->RetrieveData(0, id.Get(), 0, -1);
        // After the step, Move and RetrieveData both ask, since each is answered true. The next
        // Move asks once more, gets false, and the last read is silent: three entries for four
        // calls.
        EXPECT_EQ((std::vector<std::string>{"Move", "RetrieveData", "Move"}), operations);
    }
}

} // namespace
