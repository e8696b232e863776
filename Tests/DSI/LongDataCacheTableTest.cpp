// Long values kept partly in a temporary table's rows and whole in its long-data cache,
// written in chunks from the source and read back in chunks, in memory and on disk.

#include "FakeColumns.h"
#include "ScopedDriverProperties.h"
#include "SwapStorageFixture.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/LongDataCacheTable.h"
#include "DSI/MemoryFile.h"
#include "DSI/RoundRobinSwapAssistant.h"
#include "DSI/RowBlock.h"
#include "DSI/TemporaryTableInfo.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/SwapFile.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <sqlext.h>

#include <cstring>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace
{

using DSI::LongDataCacheInfo;
using DSI::LongDataCacheTable;
using DSI::TemporaryTable;
using DSI::TemporaryTableInfo;
using Support::AutoPtr;
using Support::SqlData;
using Support::SqlDataFactory;

std::string KeyOf(const Support::ErrorException& in_error)
{
    return in_error.GetMessageKeyOrText().GetAsUTF8();
}

// Letters step by 7 modulo 26, so all 26 occur before the pattern repeats, and data shifted by a
// chunk usually shows. With seed 1 the bytes begin B, I, P.
std::string Pattern(size_t in_length, int in_seed)
{
    std::string bytes(in_length, '\0');
    for (size_t i = 0; i < in_length; ++i)
    {
        bytes[i] = static_cast<char>('A' + (i * 7 + static_cast<size_t>(in_seed)) % 26);
    }
    return bytes;
}

// The engine's part: the long value of the current source row, handed out in chunks.
class TestCache : public LongDataCacheTable
{
public:
    TestCache(AutoPtr<LongDataCacheInfo> in_cacheInfo, AutoPtr<TemporaryTableInfo> in_tableInfo)
        : LongDataCacheTable(std::move(in_cacheInfo), std::move(in_tableInfo), 1, 4096,
                             new DSI::RoundRobinSwapAssistant(16))
    {
    }

    bool RetrieveSourceDataToCache(uint16_t, SqlData* io_data, int32_t, int32_t in_maxSize) override
    {
        // The offset argument is ignored, as m_sent already marks where the next chunk begins;
        // chunks therefore have to be fetched in order. A value of 150000 bytes in chunks of 65532
        // gives 65532, 65532 and 18936, with the results true, true, false. An empty value gives
        // one chunk of length 0.
        const size_t length = std::min(static_cast<size_t>(in_maxSize), m_value.size() - m_sent);
        io_data->SetNull(false);
        io_data->SetLength(static_cast<uint32_t>(length));
        std::memcpy(io_data->GetBuffer(), m_value.data() + m_sent, length);
        m_sent += length;
        m_chunks.push_back(length);
        return m_sent < m_value.size();
    }

    // Has to be called before each value is written, or m_sent would still stand at the end of the
    // previous one.
    void Serve(const std::string& in_value)
    {
        m_value = in_value;
        m_sent = 0;
        m_chunks.clear();
    }

    std::string m_value;
    size_t m_sent = 0;
    std::vector<size_t> m_chunks;
};

// The engine's table: the cache's bookmark goes into the row once, then the whole value into
// the cache.
class TestTable : public TemporaryTable
{
public:
    TestTable(AutoPtr<TemporaryTableInfo> in_info, TestCache* in_cache, SqlData* in_buffer)
        : TemporaryTable(std::move(in_info), 256, 1, 4096, 1, new DSI::RoundRobinSwapAssistant(16)),
          m_cache(in_cache), m_buffer(in_buffer)
    {
    }

    void WriteDataToCacheFromSource(uint16_t in_sourceColumn, uint16_t in_cacheColumn, SqlData*,
                                    uint32_t) override
    {
        // Eight bytes hold the cache's 64-bit row number, the same size that the table info
        // declares for its bookmark.
        uint8_t bookmark[8];
        m_cache->GetBookmark(bookmark);
        GetCurrentBlock()->WriteData(GetInfo().m_bookmarkColumn, bookmark, sizeof(bookmark), 0);
        // The cache column comes first here, the reverse of this method's own parameters. The
        // chunks pass through m_buffer.
        m_cache->WriteAllData(in_cacheColumn, in_sourceColumn, m_buffer);
    }

    TestCache* m_cache;
    SqlData* m_buffer;
};

class LongDataCacheTableTest : public SwapStorageFixture
{
protected:
    // INTEGER, LONGVARCHAR, VARCHAR(10), LONGVARBINARY.
    LongDataCacheTableTest()
    {
        // The positions are relied on below: the long columns are 1 and 3, and the bookmark
        // follows the last column as number 4.
        m_columns.Add(SQL_INTEGER)
            .Add(SQL_LONGVARCHAR, 1 << 20)
            .Add(SQL_VARCHAR, 10)
            .Add(SQL_LONGVARBINARY, 1 << 20);
        m_bookmarkColumn.reset(new FakeColumn(SQL_BINARY, 8));
    }

    // Strategy 1 keeps the long data in a memory file and strategy 2 in a swap file. Before a
    // second Build, m_table should be reset, because the old table still points to the buffer that
    // is replaced here.
    void Build(uint16_t in_strategy)
    {
        InstallBudget(in_strategy, 1 << 26);
        AutoPtr<LongDataCacheInfo> cacheInfo = LongDataCacheTable::Prepare(m_columns);
        // Reads the columns out of cacheInfo, so it has to stand before the line that moves
        // cacheInfo away.
        AutoPtr<TemporaryTableInfo> cacheTableInfo(new TemporaryTableInfo(cacheInfo->m_columns.Get()));
        TestCache* cache = new TestCache(std::move(cacheInfo), std::move(cacheTableInfo));

        AutoPtr<TemporaryTableInfo> info(new TemporaryTableInfo(&m_columns));
        info->m_bookmarkSize = 8;
        // One past the source columns 0 to 3.
        info->m_bookmarkColumn = 4;
        info->m_extraColumn = new FakeColumn(SQL_BINARY, 8);
        // Made from the extra column's type, so that column must be set first.
        info->m_bookmarkValue =
            SqlDataFactory::GetInstance().CreateNewSqlData(info->m_extraColumn->GetMetadata());
        // One flag per source column; 1 marks the long columns 1 and 3.
        info->m_longDataFlags = {0, 1, 0, 1};
        info->m_longDataSource = cache;
        m_cache = cache;
        // Two separate values are needed: m_buffer carries chunks inside the table while m_value
        // holds what the test writes or reads.
        m_buffer = SqlDataFactory::GetInstance().CreateNewSqlData(m_columns.GetColumn(1)->GetMetadata());
        m_value = SqlDataFactory::GetInstance().CreateNewSqlData(m_columns.GetColumn(1)->GetMetadata());
        m_table.reset(new TestTable(std::move(info), cache, m_buffer.Get()));
    }

    // A new row with the value in both long columns (the binary one reversed).
    void AppendRow(const std::string& in_value)
    {
        m_table->AppendRow(true);
        // Reversing the second copy makes a mix-up of the two cache columns visible.
        const std::string values[] = {in_value, std::string(in_value.rbegin(), in_value.rend())};
        const uint16_t columns[] = {1, 3};
        for (int i = 0; i < 2; ++i)
        {
            // The value is supplied twice: in chunks through the cache for its file, and whole in
            // m_value for the part kept in the row.
            m_cache->Serve(values[i]);
            m_value->SetNull(false);
            m_value->SetLength(static_cast<uint32_t>(values[i].size()));
            std::memcpy(m_value->GetBuffer(), values[i].data(), values[i].size());
            EXPECT_FALSE(m_table->WriteData(columns[i], m_value.Get(), 0));
        }
    }

    // An in_max of -1 sets no limit. The null flag is cleared first, so a NULL seen afterwards
    // comes from this read.
    std::string Read(uint16_t in_column, int32_t in_offset, int32_t in_max, bool& out_more)
    {
        m_value->SetNull(false);
        out_more = m_table->RetrieveData(in_column, m_value.Get(), in_offset, in_max);
        return std::string(static_cast<const char*>(m_value->GetBuffer()), m_value->GetLength());
    }

    FakeColumns m_columns;
    std::unique_ptr<FakeColumn> m_bookmarkColumn;
    TestCache* m_cache = nullptr;
    AutoPtr<SqlData> m_buffer;
    AutoPtr<SqlData> m_value;
    // Declared last and so destroyed first, while the columns and the buffer it points to still
    // exist.
    std::unique_ptr<TestTable> m_table;
};

TEST_F(LongDataCacheTableTest, PrepareMakesOneCacheColumnPerLongColumn)
{
    // Changed before Prepare runs, so the checks show that name and nullability are carried over
    // to the cache column.
    m_columns.GetColumn(3)->GetColumnMetadata()->m_name = Support::varav_wstring("picture");
    m_columns.GetColumn(3)->GetColumnMetadata()->m_nullable = 0;
    AutoPtr<LongDataCacheInfo> info = LongDataCacheTable::Prepare(m_columns);
    ASSERT_EQ(2u, info->m_columns->GetColumnCount());
    // Maps source column to cache column: 1 goes to 0 and 3 goes to 1.
    EXPECT_EQ((std::map<uint16_t, uint16_t>{{1, 0}, {3, 1}}), info->m_columnMap);
    DSI::IColumn* picture = info->m_columns->GetColumn(1);
    Support::varav_wstring name;
    picture->GetName(name);
    EXPECT_EQ("picture", name.GetAsUTF8());
    EXPECT_EQ(0, picture->IsNullable());
    EXPECT_EQ(SQL_LONGVARBINARY, picture->GetMetadata()->GetSqlType());
    EXPECT_EQ(static_cast<uint32_t>(1 << 20), picture->GetMetadata()->GetLengthOrIntervalPrecision());
    EXPECT_EQ(static_cast<uint32_t>(1 << 20), picture->GetColumnMetadata()->m_columnLength);
}

TEST_F(LongDataCacheTableTest, RetrieveSizeFollowsTheDriverAndFallsBackForNonPositiveChunks)
{
    struct Case
    {
        int32_t property;
        int32_t retrieveSize;
    };
    // Zero and negative settings fall back to 1048576, while positive ones are used unchanged.
    const Case kCases[] = {{0, 1048576}, {-1, 1048576}, {65532, 65532}, {4000, 4000}};
    ScopedDriverProperties driver;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.property);
        driver.Driver().SetProperty(DSI::DSI_MAX_RETRIEVE_DATA_CHUNK_SIZE,
                                    Support::AttributeData::MakeNewInt32AttributeData(c.property));
        Build(2);
        EXPECT_EQ(c.retrieveSize, m_cache->GetRetrieveSize());
        // The table goes before the next Build replaces the buffer it uses.
        m_table.reset();
    }
}

TEST_F(LongDataCacheTableTest, LongValuesWrittenInChunksAndReadBackInChunks)
{
    for (uint16_t strategy : {1, 2})
    {
        SCOPED_TRACE(strategy);
        Build(strategy);
        Support::IFile& file = m_cache->GetLongDataFile();
        EXPECT_EQ(1 == strategy, nullptr != dynamic_cast<DSI::MemoryFile*>(&file));
        EXPECT_EQ(2 == strategy, nullptr != dynamic_cast<Support::SwapFile*>(&file));
        EXPECT_EQ(65532, m_cache->GetRetrieveSize());

        const std::string big = Pattern(150000, 1);
        AppendRow(Pattern(1000, 2));
        AppendRow(big);
        // The reversed copy of the value was the last one written.
        EXPECT_EQ((std::vector<size_t>{65532, 65532, 18936}), m_cache->m_chunks);
        AppendRow("");
        AppendRow(Pattern(300, 3));
        const int64_t end = file.GetPosition();
        // Each value is stored once per long column, hence the factor 2: 302600 bytes in all.
        EXPECT_EQ(2 * (1000 + 150000 + 0 + 300), end);

        ASSERT_TRUE(m_table->Move(DSI::DSI_DIR_ABSOLUTE, 1));
        bool more = false;
        EXPECT_EQ(big.substr(100000), Read(1, 100000, -1, more));
        EXPECT_FALSE(more);
        EXPECT_EQ(big.substr(0, 1000), Read(1, 0, 1000, more));
        EXPECT_TRUE(more);
        EXPECT_EQ(big.substr(0, 100), Read(1, 0, 100, more)); // from the row's prefix
        EXPECT_TRUE(more);
        EXPECT_EQ(big, Read(1, 0, -1, more));
        EXPECT_FALSE(more);
        // Only 10 bytes remain after offset 149990, so asking for 50 returns 10 and reports no
        // more.
        EXPECT_EQ(std::string(big.rbegin(), big.rend()).substr(149990), Read(3, 149990, 50, more));
        EXPECT_FALSE(more);
        EXPECT_EQ("", Read(1, 150000, -1, more)); // nothing past the end
        EXPECT_FALSE(more);

        // Reads leave the file where the next value goes.
        EXPECT_EQ(end, file.GetPosition());
        // Written after the reads above; had one of them moved the file position, this value would
        // overwrite earlier data. Two copies of 70000 add 140000.
        AppendRow(Pattern(70000, 4));
        EXPECT_EQ(end + 140000, file.GetPosition());

        const std::string expected[] = {Pattern(1000, 2), big, "", Pattern(300, 3), Pattern(70000, 4)};
        ASSERT_TRUE(m_table->MoveFirst());
        for (const std::string& value : expected)
        {
            SCOPED_TRACE(value.size());
            EXPECT_EQ(value, Read(1, 0, -1, more));
            EXPECT_EQ(std::string(value.rbegin(), value.rend()), Read(3, 0, -1, more));
            std::string chunks;
            int32_t offset = 0;
            // The loop body runs at least once, which covers the empty value. The 150000 bytes
            // take 38 reads, the last one returning 2000.
            do
            {
                chunks += Read(1, offset, 4000, more);
                offset += 4000;
            } while (more);
            EXPECT_EQ(value, chunks);
            m_table->MoveNext(1);
        }
        m_table.reset();
        // Destroying the table must also release what the cache held: no swap file is left, and
        // the memory manager counts nothing as used.
        EXPECT_TRUE(SwapFiles().empty());
        EXPECT_EQ(0u, DSI::MemoryManager::GetInstance()->GetUsed());
    }
}

TEST_F(LongDataCacheTableTest, TheLongDataFileIsMadeForTheFirstValueAndGoesOnClose)
{
    Build(2);
    EXPECT_TRUE(SwapFiles().empty());
    AppendRow(Pattern(1000, 1));
    EXPECT_EQ(1u, SwapFiles().size());
    // Closing the cache alone removes the file. The table is closed as well before new rows are
    // added, and both can then be used again.
    m_cache->CloseCursor();
    EXPECT_TRUE(SwapFiles().empty());
    m_table->CloseCursor();
    AppendRow(Pattern(500, 2));
    EXPECT_EQ(1u, SwapFiles().size());
    bool more = false;
    ASSERT_TRUE(m_table->MoveFirst());
    // The first row is now the new one of 500 bytes; the row of 1000 written before the close is
    // gone.
    EXPECT_EQ(Pattern(500, 2), Read(1, 0, -1, more));
    m_table.reset();
    EXPECT_TRUE(SwapFiles().empty());
}

TEST_F(LongDataCacheTableTest, BookmarksAreRowNumbers)
{
    Build(2);
    for (int i = 0; i < 5; ++i)
    {
        AppendRow(Pattern(10 + i, i));
    }
    uint8_t bookmark[8];
    m_cache->GetBookmark(bookmark);
    uint64_t row = 0;
    std::memcpy(&row, bookmark, sizeof(row));
    // Five rows are numbered from 0, so the last one is 4.
    EXPECT_EQ(4u, row);
    EXPECT_EQ(8u, m_cache->GetBookmarkSize());

    uint64_t target = 2;
    std::memcpy(bookmark, &target, sizeof(target));
    EXPECT_TRUE(m_cache->GotoBookmark(bookmark));
    EXPECT_EQ(2u, m_cache->GetCurrentRow());
    // The whole 64-bit number counts: 2^32 + 2 is no row, not row 2.
    target = (1ULL << 32) + 2;
    std::memcpy(bookmark, &target, sizeof(target));
    EXPECT_FALSE(m_cache->GotoBookmark(bookmark));
    // A failed jump ends on the last row and does not stay on row 2, where the cache stood before.
    EXPECT_EQ(4u, m_cache->GetCurrentRow());
}

TEST_F(LongDataCacheTableTest, NullLongValuesStayNull)
{
    Build(2);
    m_table->AppendRow(true);
    m_value->SetNull(true);
    EXPECT_FALSE(m_table->WriteData(1, m_value.Get(), 0));
    ASSERT_TRUE(m_table->MoveFirst());
    // Starts as true, so the read itself has to clear it.
    bool more = true;
    Read(1, 0, -1, more);
    EXPECT_TRUE(m_value->IsNull());
    EXPECT_FALSE(more);
    // The other long column was never written: NULL as well.
    Read(3, 300, -1, more);
    EXPECT_TRUE(m_value->IsNull());
}

TEST_F(LongDataCacheTableTest, ColumnsThatAreNotCachedAreRefused)
{
    Build(2);
    AppendRow(Pattern(500, 5));
    // Columns 0 and 2 exist but are not long, and 4 lies past the last source column.
    for (uint16_t column : {0, 2, 4})
    {
        SCOPED_TRACE(column);
        try
        {
            m_cache->RetrieveData(column, m_value.Get(), 0, -1);
            // Reached only if no exception came; it records the failure and lets the remaining
            // columns be tried.
            ADD_FAILURE() << "read";
        }
        catch (const Support::ErrorException& e)
        {
            EXPECT_EQ("InvalidArgument", KeyOf(e));
        }
        EXPECT_THROW(m_cache->WriteAllData(column, column, m_buffer.Get()), Support::ErrorException);
    }
}

} // namespace
} // namespace Tests
} // namespace Varav
