// Temporary tables of the execution tree: their description (bookmark cell, long-data cache),
// long values of every length written from a source or by the user and read back whole and in
// windows, the bookmark written once per row, column mapping, and refilling after a close.

#include "LongDataSource.h"
#include "TemporaryStorageFixture.h"

#include "DSI/LongDataCacheTable.h"
#include "SQLEngine/TemporaryTable/ETLongDataCacheTable.h"
#include "SQLEngine/TemporaryTable/ETMSSwapAssistant.h"
#include "SQLEngine/TemporaryTable/ETTemporaryTable.h"
#include "SQLEngine/TemporaryTable/ETTemporaryTableInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace SQLEngine
{
namespace
{

using Support::AutoPtr;
using Tests::LongDataSource;
using Tests::SourceRow;

// Fills temporary tables with long values and checks that the exact bytes come back, whether the
// table keeps them in its own cache or reads them again from the source by bookmark. LongRows
// makes most of the rows, and TextOf gives the texts contents that can be told apart.
// CopyFromSource or WriteRows puts the rows into a table built by MakeTable, and ExpectRows reads
// them back by row number. A source handed to MakeTable has to live as long as the table, which
// may return to it while reading. CloseCursor empties a table for another filling.
std::string TextOf(size_t in_length, int in_seed)
{
    std::string text(in_length, '\0');
    for (size_t i = 0; i < in_length; ++i)
    {
        // The letter depends on position and seed, so a piece that is repeated, skipped or taken
        // from another value shows. With seed 1, byte 0 gives (0 + 3 + 0) % 26 = 3, a 'd', and
        // byte 256 gives (1792 + 3 + 1) % 26 = 2, a 'c'.
        text[i] = static_cast<char>('a' + (i * 7 + static_cast<size_t>(in_seed) * 3 + i / 256) % 26);
    }
    return text;
}

// Rows whose long values have every interesting length, one NULL among them.
std::vector<SourceRow> LongRows(uint16_t in_longColumns)
{
    // 255, 256 and 257 lie around the 256-byte window that ExpectRows reads with, and 70000 does
    // not fit a 16-bit length.
    const size_t lengths[] = {0, 10, 255, 256, 257, 1000, 5000, 70000};
    std::vector<SourceRow> rows;
    int seed = 0;
    for (size_t length : lengths)
    {
        SourceRow row;
        row.m_key = static_cast<int32_t>(rows.size());
        for (uint16_t c = 0; c < in_longColumns; ++c)
        {
            // Column c is c * 300 bytes longer than the first, so a row may hold 10 and 310 bytes
            // and a mix-up of columns shows in the size. The seed rises with each text, which
            // keeps the contents different too.
            row.m_texts.push_back(TextOf(length + c * 300, ++seed));
            row.m_isNull.push_back(false);
        }
        rows.push_back(row);
    }
    SourceRow nullRow;
    nullRow.m_key = static_cast<int32_t>(rows.size());
    // Empty like the zero-length text of row 0; m_isNull is what tells the two apart.
    nullRow.m_texts.assign(in_longColumns, std::string());
    nullRow.m_isNull.assign(in_longColumns, true);
    rows.push_back(nullRow);
    return rows;
}

class ETTemporaryTableTest : public Tests::TemporaryStorageFixture
{
protected:
    ETTemporaryTableTest() { InstallCounting(DSI::MemoryManager::STRATEGY_SWAP); }

    // Without a source the table has to keep long values itself. in_cacheAll asks for that even
    // where the source could give them again by bookmark.
    std::unique_ptr<ETTemporaryTable> MakeTable(DSI::IColumns& in_columns, ETRelationalExpr* in_source,
                                                bool in_cacheAll)
    {
        AutoPtr<DSI::TemporaryTableInfo> info(new ETTemporaryTableInfo(&in_columns, in_source, in_cacheAll));
        return std::unique_ptr<ETTemporaryTable>(
            new ETTemporaryTable(std::move(info), in_source, 2, 4096, 1, new ETMSSwapAssistant(4)));
    }

    // Copies the source's rows, each long value through its first window only, as an operator
    // filling a cache does.
    static void CopyFromSource(ETTemporaryTable& io_table, LongDataSource& io_source)
    {
        Tests::RowValues values(io_source.m_columns);
        io_source.Open(DSI::DSI_FORWARD_ONLY);
        while (io_source.Move(ETMoveRequest()))
        {
            io_table.AppendRow(true);
            for (uint16_t c = 0; c < io_source.GetColumnCount(); ++c)
            {
                Support::SqlData* value = values.Null(c);
                // At most 300 bytes of a value pass through here. Of a 5000-byte text the other
                // 4700 have to come from the source, so the value is written while the source
                // still stands on this row.
                ETDataRequest request(value, 0, 300);
                io_source.RetrieveData(c, request);
                io_table.WriteData(c, value, 0);
            }
        }
    }

    // Writes the rows as a user without source does, long values in pieces of in_piece bytes
    // (0: whole).
    static void WriteRows(ETTemporaryTable& io_table, Tests::FakeColumns& in_columns,
                          const std::vector<SourceRow>& in_rows, size_t in_piece)
    {
        Tests::RowValues values(in_columns);
        for (const SourceRow& row : in_rows)
        {
            io_table.AppendRow(true);
            io_table.WriteData(0, values.Fixed<int32_t>(0, row.m_key), 0);
            for (uint16_t c = 1; c < in_columns.GetColumnCount(); ++c)
            {
                if (row.m_isNull[c - 1u])
                {
                    io_table.WriteData(c, values.Null(c), 0);
                    continue;
                }
                const std::string& text = row.m_texts[c - 1u];
                const size_t piece = (0 == in_piece) ? text.size() : in_piece;
                size_t offset = 0;
                // Runs at least once, so that an empty text is still written and does not pass for
                // a missing one. 257 bytes in pieces of 100 go out at offsets 0, 100 and 200, the
                // last with 57 bytes.
                do
                {
                    const std::string part = text.substr(offset, piece);
                    io_table.WriteData(c, values.Bytes(c, part), static_cast<uint32_t>(offset));
                    offset += part.size();
                } while (offset < text.size());
            }
        }
    }

    // Every row's long values, read whole and in windows, in reverse row order.
    static void ExpectRows(ETTemporaryTable& io_table, Tests::FakeColumns& in_columns,
                           const std::vector<SourceRow>& in_rows)
    {
        Tests::RowValues values(in_columns);
        ASSERT_EQ(in_rows.size(), io_table.GetRowCount());
        // r is tested before it is decremented, so the unsigned counter ends after row 0: nine
        // rows give 8 down to 0. Going backwards shows that long values are found by row and not
        // by reading on in the order they were written.
        for (size_t r = in_rows.size(); 0 < r--;)
        {
            SCOPED_TRACE("row " + std::to_string(r));
            ASSERT_TRUE(io_table.Move(DSI::DSI_DIR_ABSOLUTE, static_cast<int32_t>(r)));
            int32_t key = -1;
            ASSERT_TRUE(values.ReadFixed(io_table, 0, key));
            EXPECT_EQ(in_rows[r].m_key, key);
            for (uint16_t c = 1; c < in_columns.GetColumnCount(); ++c)
            {
                // -1 reads the value in one go. A 257-byte text takes 100, 100 and 57 bytes with a
                // window of 100, and 256 and 1 with a window of 256, while a 256-byte text ends
                // exactly on the window's edge.
                const int32_t windows[] = {-1, 100, 256, 4096};
                for (int32_t window : windows)
                {
                    SCOPED_TRACE("column " + std::to_string(c) + ", window " + std::to_string(window));
                    std::string text;
                    const bool isValue = values.ReadBytes(io_table, c, text, window);
                    EXPECT_EQ(!in_rows[r].m_isNull[c - 1u], isValue);
                    if (isValue)
                    {
                        // Size first, then a plain comparison, so a failure reports two lengths
                        // and does not print texts of up to 70000 bytes.
                        EXPECT_EQ(in_rows[r].m_texts[c - 1u].size(), text.size());
                        EXPECT_TRUE(in_rows[r].m_texts[c - 1u] == text);
                    }
                }
            }
        }
    }
};

TEST_F(ETTemporaryTableTest, TheDescriptionKeepsWholeLongValuesWhereTheSourceCannotGiveThemAgain)
{
    LongDataSource bookmarking(LongRows(1), 1, 12);
    LongDataSource unbookmarkable(LongRows(1), 1, 0);
    Tests::FakeColumns plain;
    plain.Add(SQL_INTEGER).Add(SQL_VARCHAR, 20);
    struct Case
    {
        const char* name;
        DSI::IColumns* columns;
        ETRelationalExpr* source;
        bool cacheAll;
        bool hasCache;
        uint16_t bookmarkSize;
    };
    // The bookmark size shows whose bookmark the table stores: 12 is the source's own, 8 comes
    // with the cache. Without long data there is neither, even where the cache is asked for.
    const Case cases[] = {
        {"no long data", &plain, &bookmarking, true, false, 0},
        {"no source", bookmarking.GetColumns(), nullptr, false, true, 8},
        {"a source that cannot bookmark", unbookmarkable.GetColumns(), &unbookmarkable, false, true, 8},
        {"a bookmarking source", bookmarking.GetColumns(), &bookmarking, false, false, 12},
        {"a bookmarking source, cache asked", bookmarking.GetColumns(), &bookmarking, true, true, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ETTemporaryTableInfo info(c.columns, c.source, c.cacheAll);
        EXPECT_EQ(c.hasCache, !info.m_longDataSource.IsNull());
        EXPECT_EQ(c.bookmarkSize, info.m_bookmarkSize);
        if (0 == c.bookmarkSize)
        {
            EXPECT_EQ(DSI::TemporaryTableInfo::NO_BOOKMARK_COLUMN, info.m_bookmarkColumn);
            EXPECT_TRUE(info.m_bookmarkValue.IsNull());
            EXPECT_EQ((std::vector<uint8_t>{0, 0}), info.m_longDataFlags);
        }
        else
        {
            // The bookmark takes the cell after the last column, index 2 for columns 0 and 1. The
            // flags still describe just the two real columns, of which the second is long.
            EXPECT_EQ(c.columns->GetColumnCount(), info.m_bookmarkColumn);
            EXPECT_EQ((std::vector<uint8_t>{0, 1}), info.m_longDataFlags);
        }
    }
}

TEST_F(ETTemporaryTableTest, LongValuesRoundTripFromASource)
{
    struct Case
    {
        const char* name;
        uint32_t bookmarkSize;
        bool cacheAll;
        bool closeSource;
    };
    const Case cases[] = {
        {"read again by bookmark", 8, false, false},
        {"read again by bookmark from a closed source", 8, false, true},
        {"kept in the cache: no bookmarks", 0, false, false},
        {"kept in the cache: asked", 8, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<SourceRow> rows = LongRows(2);
        LongDataSource source(rows, 2, c.bookmarkSize);
        std::unique_ptr<ETTemporaryTable> table = MakeTable(source.m_columns, &source, c.cacheAll);
        CopyFromSource(*table, source);
        if (c.closeSource)
        {
            // Reopening has to be allowed before the close, because the table goes back to the
            // source when ExpectRows asks for long values.
            source.SetCanReopenAfterClose();
            source.Close();
        }
        ExpectRows(*table, source.m_columns, rows);
        if (c.closeSource)
        {
            // One open by CopyFromSource and one by the table. Reading two long columns of nine
            // rows in four window sizes must not open the source each time.
            EXPECT_EQ(2, source.m_opens);
        }
    }
}

TEST_F(ETTemporaryTableTest, LongValuesRoundTripWithoutASource)
{
    const size_t pieces[] = {0, 100, 256, 1000};
    for (size_t piece : pieces)
    {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        const std::vector<SourceRow> rows = LongRows(2);
        Tests::FakeColumns columns;
        // 1 << 20 is 1048576, well above the longest text of 70300 bytes. The wide column is
        // written as plain bytes, so its 555-byte text, no whole number of wide characters, must
        // come back unchanged.
        columns.Add(SQL_INTEGER).Add(SQL_LONGVARCHAR, 1 << 20).Add(SQL_WLONGVARCHAR, 1 << 20);
        std::unique_ptr<ETTemporaryTable> table = MakeTable(columns, nullptr, false);
        WriteRows(*table, columns, rows, piece);
        ExpectRows(*table, columns, rows);
    }
}

TEST_F(ETTemporaryTableTest, ACachedValueIsCopiedFromTheSourceWindowAfterWindow)
{
    const std::vector<SourceRow> rows = LongRows(1);
    // A bookmark size of 0 makes the table keep a cache, which the cast below depends on.
    LongDataSource source(rows, 1, 0);
    std::unique_ptr<ETTemporaryTable> table = MakeTable(source.m_columns, &source, false);
    // Windows far smaller than the values: each must continue where the last ended.
    static_cast<DSI::LongDataCacheTable&>(*table->GetInfo().m_longDataSource).SetRetrieveSize(64);
    // The window size has to be set before this copy, since a source without bookmarks cannot give
    // a row again later. A window that began at 0 again would repeat the first letters, and the
    // comparison would fail.
    CopyFromSource(*table, source);
    ExpectRows(*table, source.m_columns, rows);
}

TEST_F(ETTemporaryTableTest, TheBookmarkIsWrittenOncePerRow)
{
    const std::vector<SourceRow> rows = LongRows(3);
    LongDataSource source(rows, 3, 8);
    std::unique_ptr<ETTemporaryTable> table = MakeTable(source.m_columns, &source, false);
    // The three long columns of a row share one bookmark: eight rows with values ask for 8 of
    // them, not 24.
    CopyFromSource(*table, source);
    // The row of NULLs writes no long value and so no bookmark.
    EXPECT_EQ(static_cast<int>(rows.size()) - 1, source.m_bookmarksGiven);
    ExpectRows(*table, source.m_columns, rows);
}

TEST_F(ETTemporaryTableTest, AMappedColumnIsReadFromItsSourceColumnAndTheFirstMappingStays)
{
    std::vector<SourceRow> rows = LongRows(3);
    LongDataSource source(rows, 3, 8);
    Tests::FakeColumns columns;
    columns.Add(SQL_INTEGER).Add(SQL_LONGVARCHAR, 1 << 20);
    std::unique_ptr<ETTemporaryTable> table = MakeTable(columns, &source, false);
    // The second call for column 1 must leave 3 in place. Column 0 is never mapped and answers
    // with its own index.
    table->SetMappedIndex(1, 3);
    table->SetMappedIndex(1, 2);
    EXPECT_EQ(3u, table->GetSourceColumn(1));
    EXPECT_EQ(0u, table->GetSourceColumn(0));

    // Buffers follow the source's four columns and are picked by source column, while WriteData
    // counts the table's two.
    Tests::RowValues values(source.m_columns);
    source.Open(DSI::DSI_FORWARD_ONLY);
    while (source.Move(ETMoveRequest()))
    {
        table->AppendRow(true);
        const uint16_t sourceColumns[] = {0, 3};
        for (uint16_t c = 0; c < 2; ++c)
        {
            Support::SqlData* value = values.Null(sourceColumns[c]);
            // The texts of source column 3 have 600 bytes or more, so each value that is not NULL
            // is longer than this window. The rest must be fetched from the mapped column; source
            // column 1 would give other letters.
            ETDataRequest request(value, 0, 300);
            source.RetrieveData(sourceColumns[c], request);
            table->WriteData(c, value, 0);
        }
    }
    for (SourceRow& row : rows)
    {
        // Cuts the expected row down to what the table holds. Index 2 is source column 3, as
        // m_texts leaves out the key, and the braces copy the text before the old vector is
        // replaced.
        row.m_texts = {row.m_texts[2]};
        row.m_isNull = {row.m_isNull[2]};
    }
    ExpectRows(*table, columns, rows);
}

TEST_F(ETTemporaryTableTest, ATableFilledAgainAfterCloseKeepsItsNewLongValues)
{
    Tests::FakeColumns columns;
    columns.Add(SQL_INTEGER).Add(SQL_LONGVARCHAR, 1 << 20);
    std::unique_ptr<ETTemporaryTable> table = MakeTable(columns, nullptr, false);
    // The first row of the second filling has the number the last row of the first had.
    const std::vector<SourceRow> first = {SourceRow{1, {TextOf(600, 1)}, {false}}};
    // 700 bytes where the first filling had 600 in the same row: a value or length kept past
    // CloseCursor would show as the old text or a cut one.
    const std::vector<SourceRow> second = {SourceRow{3, {TextOf(700, 3)}, {false}},
                                           SourceRow{4, {TextOf(750, 4)}, {false}}};
    WriteRows(*table, columns, first, 0);
    ExpectRows(*table, columns, first);
    table->CloseCursor();
    WriteRows(*table, columns, second, 0);
    ExpectRows(*table, columns, second);
}

TEST_F(ETTemporaryTableTest, EveryFileGoesOnCloseAndWithTheTable)
{
    const std::vector<SourceRow> rows = LongRows(1);
    Tests::FakeColumns columns;
    columns.Add(SQL_INTEGER).Add(SQL_LONGVARCHAR, 1 << 20);
    std::unique_ptr<ETTemporaryTable> table = MakeTable(columns, nullptr, false);
    // The second pass shows that a table whose files were removed can create them again.
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass);
        // WriteRows appends and does not empty the table, so a pass ends with 180 rows and over
        // 1.5 million bytes of long text.
        for (int i = 0; i < 20; ++i)
        {
            WriteRows(*table, columns, rows, 0);
        }
        // The row store spilled and the long values have their file.
        EXPECT_EQ((std::vector<unsigned>{0600u, 0600u}), SwapFileModes());
        table->CloseCursor();
        EXPECT_TRUE(SwapFiles().empty());
    }
    WriteRows(*table, columns, rows, 0);
    EXPECT_FALSE(SwapFiles().empty());
    // Destroyed without CloseCursor, so the destructor alone has to remove the files.
    table.reset();
    EXPECT_TRUE(SwapFiles().empty());
}

} // namespace
} // namespace SQLEngine
} // namespace Varav
