// Row layout of every SQL type, cells written and read back exactly, and the limits of
// blocks and cells.

#include "FakeColumns.h"

#include "DSI/DSIException.h"
#include "DSI/RowBlock.h"
#include "DSI/RowBlockProperties.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstring>
#include <string>

namespace Varav
{
namespace Tests
{
namespace
{

using DSI::ColumnProperties;
using DSI::RowBlock;
using DSI::RowBlockProperties;
using Support::AutoPtr;
using Support::SqlData;
using Support::SqlDataFactory;

std::string KeyOf(const Support::ErrorException& in_error)
{
    return in_error.GetMessageKeyOrText().GetAsUTF8();
}

// One column and the layout expected for it. A variable cell is an 8-byte header plus its
// capacity, so SQL_VARCHAR of 10 gives 8 + 10 * 4 = 48; the fixed sizes fit a 4-byte header plus
// the value, so SQL_BIGINT gives 4 + 8 = 12.
struct LayoutCase
{
    int16_t sqlType;
    uint32_t length;
    uint64_t cellSize;
    // The cell size rounded up to a multiple of 4, which keeps the next cell aligned:
    // SQL_VARBINARY of 3 has a cell of 8 + 3 = 11 bytes and takes 12 in the row.
    uint64_t rowSpace;
    bool variable;
};

// Long values keep 256 bytes in the row; a character column keeps room for its length in
// characters of the longest UTF-8 sequence (4 bytes), a binary one for its length in bytes.
const LayoutCase kLayoutCases[] = {
    {SQL_LONGVARCHAR, 0, 264, 264, true},
    {SQL_WLONGVARCHAR, 0, 264, 264, true},
    {SQL_LONGVARBINARY, 0, 264, 264, true},
    {SQL_VARCHAR, 10, 48, 48, true},
    {SQL_CHAR, 5, 28, 28, true},
    {SQL_CHAR, 1, 12, 12, true},
    {SQL_BINARY, 16, 24, 24, true},
    {SQL_VARBINARY, 3, 11, 12, true},
    {SQL_BIT, 0, 5, 8, false},
    {SQL_TINYINT, 0, 5, 8, false},
    {SQL_SMALLINT, 0, 6, 8, false},
    {SQL_INTEGER, 0, 8, 8, false},
    {SQL_BIGINT, 0, 12, 12, false},
    {SQL_REAL, 0, 8, 8, false},
    {SQL_DOUBLE, 0, 12, 12, false},
    {SQL_FLOAT, 0, 12, 12, false},
    {SQL_NUMERIC, 0, 42, 44, false},
    {SQL_DECIMAL, 0, 42, 44, false},
    {SQL_GUID, 0, 24, 24, false},
    {SQL_TYPE_TIME, 0, 16, 16, false},
    {SQL_TYPE_DATE, 0, 10, 12, false},
    {SQL_TYPE_TIMESTAMP, 0, 20, 20, false},
    {SQL_INTERVAL_DAY, 0, 12, 12, false},
    {SQL_INTERVAL_DAY_TO_HOUR, 0, 16, 16, false},
    {SQL_INTERVAL_DAY_TO_MINUTE, 0, 20, 20, false},
    {SQL_INTERVAL_DAY_TO_SECOND, 0, 28, 28, false},
    {SQL_INTERVAL_HOUR, 0, 12, 12, false},
    {SQL_INTERVAL_HOUR_TO_MINUTE, 0, 16, 16, false},
    {SQL_INTERVAL_HOUR_TO_SECOND, 0, 24, 24, false},
    {SQL_INTERVAL_MINUTE, 0, 12, 12, false},
    {SQL_INTERVAL_MINUTE_TO_SECOND, 0, 20, 20, false},
    {SQL_INTERVAL_MONTH, 0, 12, 12, false},
    {SQL_INTERVAL_SECOND, 0, 16, 16, false},
    {SQL_INTERVAL_YEAR, 0, 12, 12, false},
    {SQL_INTERVAL_YEAR_TO_MONTH, 0, 16, 16, false},
};

// Adds up rowSpace as it goes and expects each cell to start at the running sum. The SQL_VARBINARY
// cell starts at 904 and ends at 915, for example, so the SQL_BIT cell after it must start at 916.
TEST(RowBlockPropertiesTest, EveryTypeGetsItsCellAndTheRowIsTheirSum)
{
    FakeColumns columns;
    for (const LayoutCase& c : kLayoutCases)
    {
        columns.Add(c.sqlType, c.length);
    }
    RowBlockProperties layout(columns, nullptr, 256, 1, 1 << 20);
    // Fatal on purpose: the loop below uses the layout's column index on kLayoutCases, so a longer
    // layout would read past the table.
    ASSERT_EQ(sizeof(kLayoutCases) / sizeof(kLayoutCases[0]), layout.GetColumns().size());

    uint64_t offset = 0;
    for (size_t i = 0; i < layout.GetColumns().size(); ++i)
    {
        const LayoutCase& c = kLayoutCases[i];
        SCOPED_TRACE(testing::Message() << "SQL type " << c.sqlType);
        const ColumnProperties& cell = layout.GetColumns()[i];
        EXPECT_EQ(c.cellSize, cell.m_size);
        EXPECT_EQ(c.variable, cell.m_isVariableLength);
        EXPECT_EQ(offset, cell.m_offset);
        EXPECT_EQ(0u, cell.m_offset % 4);
        offset += c.rowSpace;
    }
    EXPECT_EQ(offset, layout.GetRowSize());
}

// A character cell keeps room for its length in characters of the encoding's longest sequence of
// code units, narrow or wide alike: four bytes in UTF-8, UTF-16 (a surrogate pair) and UTF-32,
// one in a single-byte encoding.
TEST(RowBlockPropertiesTest, TextTakesTheLongestSequenceOfItsEncoding)
{
    struct Case
    {
        int16_t sqlType;
        Support::EncodingType encoding;
        uint64_t cellSize;
    };
    // All columns are 10 characters long. Four bytes for each give 8 + 40 = 48, one byte for each
    // gives 8 + 10 = 18, and the narrow or wide SQL type makes no difference.
    const Case kCases[] = {
        {SQL_WVARCHAR, Support::ENC_UTF16_LE, 48}, {SQL_WVARCHAR, Support::ENC_UTF32_LE, 48},
        {SQL_WVARCHAR, Support::ENC_UTF8, 48},     {SQL_WCHAR, Support::ENC_UTF16_BE, 48},
        {SQL_VARCHAR, Support::ENC_UTF8, 48},      {SQL_CHAR, Support::ENC_UTF16_LE, 48},
        {SQL_VARCHAR, Support::ENC_LATIN1, 18},    {SQL_CHAR, Support::ENC_US_ASCII, 18},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.sqlType << "/" << c.encoding);
        FakeColumns columns;
        columns.Add(c.sqlType, 10);
        // The encoding has to be set before the layout is built, because the cell size is worked
        // out from the column's metadata there.
        columns.GetColumn(0)->GetMetadata()->SetEncoding(c.encoding);
        RowBlockProperties layout(columns, nullptr, 256, 2, 4096);
        EXPECT_EQ(c.cellSize, layout.GetColumns()[0].m_size);
        EXPECT_TRUE(layout.GetColumns()[0].m_isVariableLength);
    }
}

// The bookmark column is passed apart from the others and becomes the last cell. The integer takes
// 8 bytes and the one-character cell 8 + 4 = 12, so the bookmark starts at 20; its own 8 + 8 = 16
// bytes bring the row to 36.
TEST(RowBlockPropertiesTest, ExtraColumnFollowsTheColumns)
{
    FakeColumns columns;
    columns.Add(SQL_INTEGER).Add(SQL_CHAR, 1);
    FakeColumn bookmark(SQL_BINARY, 8);
    RowBlockProperties layout(columns, &bookmark, 256, 1, 4096);
    ASSERT_EQ(3u, layout.GetColumns().size());
    EXPECT_EQ(20u, layout.GetColumns()[2].m_offset);
    EXPECT_EQ(36u, layout.GetRowSize());
}

// Each row costs its own size plus an 8-byte index entry, and the block shrinks to a whole number
// of rows. A length of 23 gives rows of 8 + 23 * 4 = 100 bytes, so 1048576 / 108 leaves 9709 rows,
// and 9709 * 108 = 1048572 bytes. The count does not drop below one, even for a request of 0.
TEST(RowBlockPropertiesTest, RowsPerBlockCountTheIndexEntry)
{
    struct Case
    {
        uint32_t varcharLength;
        uint64_t requested;
        uint64_t rowsPerBlock;
        uint64_t blockSize;
    };
    const Case kCases[] = {
        {23, 1048576, 9709, 1048572}, // rows of 100 bytes, 108 with the index entry
        {23, 108, 1, 108},
        {23, 107, 1, 108}, // a row larger than the request still gets a block
        {23, 0, 1, 108},
        {1000, 4096, 1, 4016},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.requested);
        FakeColumns columns;
        columns.Add(SQL_VARCHAR, c.varcharLength);
        RowBlockProperties layout(columns, nullptr, 256, 1, c.requested);
        EXPECT_EQ(c.rowsPerBlock, layout.GetRowsPerBlock());
        EXPECT_EQ(c.blockSize, layout.GetBlockSize());
        EXPECT_EQ(c.rowsPerBlock * 8, layout.GetRowIndexSize());
    }
}

TEST(RowBlockPropertiesTest, WideCellBeyondTheStoredLengthIsRefused)
{
    FakeColumns columns;
    // 2147483647 characters of 4 bytes need 8589934588 bytes, more than an unsigned 32-bit length
    // can express, so the constructor must throw instead of wrapping to a small cell.
    columns.Add(SQL_WVARCHAR, 0x7FFFFFFF);
    columns.GetColumn(0)->GetMetadata()->SetEncoding(Support::ENC_UTF32_LE);
    try
    {
        RowBlockProperties layout(columns, nullptr, 256, 1, 4096);
        FAIL() << "a cell of 8 GiB was laid out";
    }
    catch (const Support::ErrorException& e)
    {
        EXPECT_EQ("InvalidArgument", KeyOf(e));
        EXPECT_EQ(2, e.GetComponentId());
    }
}

// One row of every type, each cell filled with a byte pattern and read back.
TEST(RowBlockTest, EveryTypeReadsBackExactly)
{
    FakeColumns columns;
    for (const LayoutCase& c : kLayoutCases)
    {
        columns.Add(c.sqlType, c.length);
    }
    RowBlockProperties layout(columns, nullptr, 256, 1, 1 << 16);
    RowBlock block(0, &layout);
    // The appended row becomes the current one, so the writes below go to it without a MoveToRow.
    ASSERT_TRUE(block.AppendRow(0));

    std::vector<std::string> written;
    for (uint16_t i = 0; i < columns.GetColumnCount(); ++i)
    {
        SCOPED_TRACE(kLayoutCases[i].sqlType);
        AutoPtr<SqlData> value =
            SqlDataFactory::GetInstance().CreateNewSqlData(columns.GetColumn(i)->GetMetadata());
        // Variable cells get 1 to 5 bytes, picked to fit each capacity. The tightest is
        // SQL_VARBINARY of 3 at index 7: 7 % 5 + 1 = 3 fills it exactly. Reordering kLayoutCases
        // can make a value too long for its cell, and the write would then report truncation.
        const uint32_t length = layout.GetColumns()[i].m_isVariableLength ? (i % 5) + 1 : value->GetLength();
        value->SetLength(length);
        std::string bytes;
        for (uint32_t b = 0; b < length; ++b)
        {
            // Each column starts at a different byte, so data landing in the wrong cell shows up.
            // Column 0 starts at 0x11 and column 1 at 0x22; from column 15 on the cast keeps the
            // low byte, 0x110 becoming 0x10.
            bytes.push_back(static_cast<char>(0x11 * (i + 1) + b));
        }
        std::memcpy(value->GetBuffer(), bytes.data(), length);
        EXPECT_FALSE(block.WriteData(i, value.Get(), 0));
        written.push_back(bytes);
    }
    ASSERT_TRUE(block.MoveToRow(0));
    for (uint16_t i = 0; i < columns.GetColumnCount(); ++i)
    {
        SCOPED_TRACE(kLayoutCases[i].sqlType);
        // A new value object is used for reading, so the bytes compared cannot be left over from
        // the write.
        AutoPtr<SqlData> value =
            SqlDataFactory::GetInstance().CreateNewSqlData(columns.GetColumn(i)->GetMetadata());
        EXPECT_FALSE(block.RetrieveData(i, value.Get(), 0, -1));
        EXPECT_FALSE(value->IsNull());
        ASSERT_EQ(written[i].size(), value->GetLength());
        EXPECT_EQ(written[i], std::string(static_cast<const char*>(value->GetBuffer()), value->GetLength()));
    }
}

// An appended row reads NULL in every cell whatever the buffer held: a small row is cleared
// whole, a large one (room for long and wide values) cell header by cell header, fixed values
// included.
TEST(RowBlockTest, AnAppendedRowIsNullWhateverTheBufferHeld)
{
    for (const bool isLarge : {false, true})
    {
        SCOPED_TRACE(isLarge);
        FakeColumns columns;
        columns.Add(SQL_INTEGER).Add(SQL_VARCHAR, isLarge ? 100 : 4).Add(SQL_DECIMAL).Add(SQL_TYPE_TIME);
        RowBlockProperties layout(columns, nullptr, 256, 1, 4096);
        // Guards the premise of the test. The small row is 8 + 24 + 44 + 16 = 92 bytes and the
        // large one 8 + 408 + 44 + 16 = 476, one on each side of 256.
        ASSERT_EQ(isLarge, 256u < layout.GetRowSize());
        RowBlock block(0, &layout);
        // Filled before the append, so zeros found afterwards can only come from AppendRow.
        std::memset(block.GetBuffer(), 0xAB, static_cast<size_t>(layout.GetBlockSize()));
        ASSERT_TRUE(block.AppendRow(0));
        const uint8_t* row = block.GetCurrentRow();
        for (uint16_t i = 0; i < columns.GetColumnCount(); ++i)
        {
            SCOPED_TRACE(i);
            const ColumnProperties& cell = layout.GetColumns()[i];
            // For a variable cell just the 8-byte header is checked, because in a large row its
            // data bytes may keep the old pattern. A fixed cell must be zero throughout.
            const uint64_t cleared = cell.m_isVariableLength ? 8 : cell.m_size;
            for (uint64_t b = 0; b < cleared; ++b)
            {
                EXPECT_EQ(0, row[cell.m_offset + b]);
            }
            AutoPtr<SqlData> value =
                SqlDataFactory::GetInstance().CreateNewSqlData(columns.GetColumn(i)->GetMetadata());
            // Starts as not NULL, so that IsNull below proves RetrieveData set it.
            value->SetNull(false);
            EXPECT_FALSE(block.RetrieveData(i, value.Get(), 0, -1));
            EXPECT_TRUE(value->IsNull());
        }
    }
}

// Gives each test a block numbered 3 with row 0 appended and current. Column 0 is an integer cell
// at offset 0; column 1 is a variable cell at offset 8 with a capacity of 8 bytes. The members are
// initialised in declaration order, each using the ones before it.
class RowBlockCellTest : public testing::Test
{
protected:
    RowBlockCellTest()
        : m_layout(FakeColumnsWithVarchar8(m_columns), nullptr, 256, 1, 4096), m_block(3, &m_layout),
          m_value(SqlDataFactory::GetInstance().CreateNewSqlData(m_columns.GetColumn(1)->GetMetadata()))
    {
        // A non-fatal check, since googletest's ASSERT macros return from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(m_block.AppendRow(0));
    }

    static const FakeColumns& FakeColumnsWithVarchar8(FakeColumns& io_columns)
    {
        // Two characters: room for 8 bytes of UTF-8.
        io_columns.Add(SQL_INTEGER).Add(SQL_VARCHAR, 2);
        return io_columns;
    }

    // Reads column 1 of the current row into the shared m_value, which a test can inspect
    // afterwards, for IsNull for example. out_more tells whether stored bytes remain beyond the
    // part returned.
    std::string Read(int32_t in_offset, int32_t in_max, bool& out_more)
    {
        out_more = m_block.RetrieveData(1, m_value.Get(), in_offset, in_max);
        return std::string(static_cast<const char*>(m_value->GetBuffer()), m_value->GetLength());
    }

    FakeColumns m_columns;
    RowBlockProperties m_layout;
    RowBlock m_block;
    AutoPtr<SqlData> m_value;
};

TEST_F(RowBlockCellTest, FreshRowIsNullEverywhere)
{
    for (uint16_t i = 0; i < 2; ++i)
    {
        AutoPtr<SqlData> value =
            SqlDataFactory::GetInstance().CreateNewSqlData(m_columns.GetColumn(i)->GetMetadata());
        EXPECT_FALSE(m_block.RetrieveData(i, value.Get(), 0, -1));
        EXPECT_TRUE(value->IsNull());
    }
}

TEST_F(RowBlockCellTest, VariableCellTruncatesAtItsCapacity)
{
    // WriteData returns true when it had to cut the data: 8 of the 10 bytes fit. The lost bytes
    // are not part of the stored length, so the read that follows reports nothing more.
    EXPECT_TRUE(m_block.WriteData(1, "0123456789", 10, 0));
    bool more = false;
    EXPECT_EQ("01234567", Read(0, -1, more));
    EXPECT_FALSE(more);
}

TEST_F(RowBlockCellTest, VariableCellAppendsAtAnOffset)
{
    EXPECT_FALSE(m_block.WriteData(1, "abc", 3, 0));
    EXPECT_FALSE(m_block.WriteData(1, "de", 2, 3));
    // The cell holds 5 bytes by now, which leaves room for 3 of these 4.
    EXPECT_TRUE(m_block.WriteData(1, "XYZW", 4, 5));
    bool more = false;
    EXPECT_EQ("abcdeXYZ", Read(0, -1, more));
}

TEST_F(RowBlockCellTest, ReadsInChunks)
{
    ASSERT_FALSE(m_block.WriteData(1, "01234567", 8, 0));
    struct Case
    {
        int32_t offset;
        int32_t max;
        const char* expected;
        bool more;
    };
    // A negative maximum means no limit. An offset equal to the stored length, 8, is valid and
    // reads as empty, while a maximum of 0 returns nothing but still reports that data remains.
    const Case kCases[] = {
        {3, -1, "34567", false}, {3, 2, "34", true}, {3, 5, "34567", false},
        {8, -1, "", false},      {0, 0, "", true},   {0, -7, "01234567", false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.offset << "/" << c.max);
        bool more = !c.more;
        EXPECT_EQ(c.expected, Read(c.offset, c.max, more));
        EXPECT_EQ(c.more, more);
    }
}

TEST_F(RowBlockCellTest, BadColumnsAndOffsetsAreRefusedWithoutChange)
{
    ASSERT_FALSE(m_block.WriteData(1, "01234567", 8, 0));
    struct Case
    {
        uint16_t column;
        int32_t offset;
        bool write;
        const char* key;
    };
    // The block has columns 0 and 1, so 2 is the first bad number. Offset 8 is the last valid one
    // for the variable cell, as its capacity and stored length are both 8. The integer cell is 8
    // bytes in all with a 4-byte value, so offset 8 is outside it.
    const Case kCases[] = {
        {2, 0, false, "SwapInvalidColumnNum"}, {2, 0, true, "SwapInvalidColumnNum"},
        {1, -1, false, "SwapInvalidOffset"},   {1, 16, false, "SwapInvalidOffset"}, // the cell's size
        {1, 9, false, "SwapInvalidOffset"}, // beyond the stored length
        {1, 9, true, "SwapInvalidOffset"},  // inside the cell but past its capacity
        {0, 8, true, "SwapInvalidOffset"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.column << "/" << c.offset << "/" << c.write);
        try
        {
            if (c.write)
            {
                m_block.WriteData(c.column, "xy", 2, static_cast<uint32_t>(c.offset));
            }
            else
            {
                m_block.RetrieveData(c.column, m_value.Get(), c.offset, -1);
            }
            // Records the failure and stays in the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        }
        catch (const DSI::DSIException& e)
        {
            EXPECT_EQ(c.key, KeyOf(e));
        }
    }
    // The accepted write from the start must survive all the refused calls.
    bool more = false;
    EXPECT_EQ("01234567", Read(0, -1, more));
}

TEST_F(RowBlockCellTest, FixedCellTakesNoMoreThanItHolds)
{
    const char bytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // Only the first 4 of the 16 bytes are kept, and unlike a variable cell this one returns false
    // although data was dropped. Copying all 16 would run over the header of the next cell at
    // offset 8, which the last two checks would notice.
    EXPECT_FALSE(m_block.WriteData(0, bytes, 16, 0));
    AutoPtr<SqlData> value =
        SqlDataFactory::GetInstance().CreateNewSqlData(m_columns.GetColumn(0)->GetMetadata());
    EXPECT_FALSE(m_block.RetrieveData(0, value.Get(), 0, -1));
    EXPECT_EQ(0, std::memcmp(bytes, value->GetBuffer(), 4));
    bool more = false;
    EXPECT_EQ("", Read(0, -1, more)); // the neighbouring cell is still NULL
    EXPECT_TRUE(m_value->IsNull());
}

TEST_F(RowBlockCellTest, RowsAppendInOrderUpToTheBlock)
{
    // Row 0 is already there, so the next number has to be 1; a gap is refused.
    EXPECT_FALSE(m_block.AppendRow(5));
    EXPECT_TRUE(m_block.AppendRow(1));
    EXPECT_EQ(2u, m_block.GetRowCount());
    EXPECT_FALSE(m_block.MoveToRow(2));
    EXPECT_TRUE(m_block.MoveToRow(1));

    RowBlock full(0, &m_layout);
    // An empty block accepts any first row number. A row of 24 bytes plus its index entry takes
    // 32, so 4096 bytes hold 128 rows: 100 to 227 fit and 228 is refused.
    for (uint64_t r = 0; r < m_layout.GetRowsPerBlock(); ++r)
    {
        ASSERT_TRUE(full.AppendRow(100 + r));
    }
    EXPECT_FALSE(full.AppendRow(100 + m_layout.GetRowsPerBlock()));
    EXPECT_FALSE(full.MoveToRow(99));
    EXPECT_TRUE(full.MoveToRow(100));

    // Reset empties the block and renumbers it, after which the next append may again start at any
    // row.
    full.Reset(7);
    EXPECT_EQ(0u, full.GetRowCount());
    EXPECT_EQ(7u, full.GetBlockNumber());
    EXPECT_TRUE(full.AppendRow(42));
    EXPECT_EQ(42u, full.GetFirstRowNumber());
}

// Update takes a block number and the count of bytes read into the buffer, and works out the rows
// from that count. The index takes 128 * 8 = 1024 bytes and a row 24, so 1024 has no row, 1049 is
// not a whole number of rows, and 1072 gives two.
TEST_F(RowBlockCellTest, UpdateTakesAnIndexAndWholeRows)
{
    // A second row is needed so that the index entries of both rows are valid when Update checks
    // them.
    ASSERT_TRUE(m_block.AppendRow(1));
    const int64_t index = static_cast<int64_t>(m_layout.GetRowIndexSize());
    const int64_t row = static_cast<int64_t>(m_layout.GetRowSize());
    EXPECT_FALSE(m_block.Update(2, index));
    EXPECT_FALSE(m_block.Update(2, index + row + 1));
    EXPECT_FALSE(m_block.Update(2, -1));
    ASSERT_TRUE(m_block.Update(2, index + 2 * row));
    EXPECT_EQ(2u, m_block.GetRowCount());
    EXPECT_EQ(2u, m_block.GetBlockNumber());
    // The first row number follows from the block number, here 2 * 128 = 256.
    EXPECT_EQ(2 * m_layout.GetRowsPerBlock(), m_block.GetFirstRowNumber());

    // An index entry pointing outside the rows read in is refused.
    uint64_t bad = static_cast<uint64_t>(index + 5 * row);
    // The index lies at the front of the buffer, so byte 8 is the entry of the second row. The
    // value 1024 + 5 * 24 = 1144 is past the 1072 bytes claimed.
    std::memcpy(m_block.GetBuffer() + 8, &bad, sizeof(bad));
    EXPECT_FALSE(m_block.Update(2, index + 2 * row));
}

} // namespace
} // namespace Tests
} // namespace Varav
