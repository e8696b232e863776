// Table leaves over the seeded store: the plain table, the cached table (which copies rows only
// when the table has no bookmarks), the one-row dummy table; long values in pieces.
#include "Executor/ETree/ETTreeFixture.h"

#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "SQLEngine/Executor/ETree/Relational/ETCachedTable.h"
#include "SQLEngine/Executor/ETree/Relational/ETDummyTable.h"
#include "SQLEngine/Executor/ETree/Relational/ETTable.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <sql.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace Tests
{
namespace ETTreeTest
{
namespace
{

// Runs the table nodes over seeded tables and compares the rows they give with recorded ones. One
// fixture can open PEOPLE with bookmarks switched off and count the opens and moves that reach the
// store, so the counters tell whether rows came from the table or from the cache. A node is
// opened, moved row by row, then reset or sent to a bookmark, read again and closed. A second
// fixture loads a seed with long values and reads them in chunks of several sizes.
const char* const kETTableLeafPeople = "ITTII";
// One letter per column, in column order, tells the row reader how to read that column; a column
// added to the seeded table needs a letter here.
const char* const kETTableLeafDocs = "ITTTB";

class ETTableLeafTest : public ETTreeFixture
{
protected:
    // The knobs hold a shared pointer to the counters, so the test sees what tables opened with
    // these knobs do. GoogleTest builds a new fixture for each test, so the counts start afresh.
    ETTableLeafTest() : m_counters(std::make_shared<TestStore::TestStoreTableCounters>())
    {
        m_noBookmarks.noBookmarks = true;
        m_noBookmarks.counters = m_counters;
    }

    // Switching bookmarks off is what turns the cache on. Each call opens its own result set, but
    // all of them add to the same counters.
    AutoPtr<ETCachedTable> CachedPeople(bool in_isOuterJoin = false)
    {
        return AutoPtr<ETCachedTable>(
            new ETCachedTable(ResultSet("STORE", "PEOPLE", m_noBookmarks), in_isOuterJoin));
    }

    std::shared_ptr<TestStore::TestStoreTableCounters> m_counters;
    TestStore::TestStoreTableKnobs m_noBookmarks;
};

class ETTableLeafLongTest : public ETTreeFixture
{
protected:
    ETTableLeafLongTest() : ETTreeFixture("LongValues.seed") {}
};

TEST_F(ETTableLeafTest, ATableGivesItsRowsAndItsNames)
{
    AutoPtr<ETRelationalExpr> people = Table("STORE", "PEOPLE");
    EXPECT_EQ(varav_wstring("ETTable: .STORE.PEOPLE"), people->GetLogString());
    EXPECT_EQ(ET_NT_TABLE, people->GetNodeType());
    EXPECT_EQ(0U, people->GetChildCount());
    EXPECT_THROW(people->GetChild(0), SEInvalidOperationException);
    // The row count is already known here, before the node is opened.
    EXPECT_EQ(7U, people->GetRowCount());
    EXPECT_EQ(people.Get(), people->GetAsTable());
    EXPECT_FALSE(people->IsOpen());
    // ETRunTree opens and closes the node itself, hence the closed state checked on both sides;
    // ETReadRows needs a node that is already open.
    ETExpectRecordRows(ETRunTree(people.Get(), kETTableLeafPeople),
                       ETReadCorpusRecord("ExecutionTrees.test", "people"));
    EXPECT_FALSE(people->IsOpen());
}

TEST_F(ETTableLeafTest, AnOuterJoinsInnerTableReadsNullPastItsLastRow)
{
    // The last argument marks the table as the inner side of an outer join, which makes a read
    // without a current row give NULL.
    AutoPtr<ETRelationalExpr> depts = Table("STORE", "DEPTS", true);
    depts->Open(DSI::DSI_FORWARD_ONLY);
    // Moves until the first failure, so that the table no longer stands on a row.
    while (ETMoveNext(depts.Get()))
    {
    }
    for (uint16_t column = 0; column < 3; ++column)
    {
        ETDataRequest request;
        request.CreateSqlData(depts->GetColumn(column)->GetMetadata(), true);
        request.SetMaxSize(-1);
        EXPECT_FALSE(depts->RetrieveData(column, request));
        EXPECT_TRUE(request.GetSqlData()->IsNull());
    }
    ETDataRequest past(SQL_INTEGER, false);
    // Columns 0 to 2 exist, so 3 is the first bad index. The outer-join rule does not hide it: the
    // read throws instead of giving NULL.
    EXPECT_THROW(depts->RetrieveData(3, past), SEInvalidArgumentException);
    depts->Close();
}

TEST_F(ETTableLeafTest, ACachedTableWithoutBookmarksReplaysItsRowsAfterReset)
{
    AutoPtr<ETCachedTable> cached = CachedPeople();
    ASSERT_TRUE(cached->IsCacheEnabled());
    EXPECT_EQ(varav_wstring("Cached ETTable: .STORE.PEOPLE"), cached->GetLogString());
    const ETCorpusRecord people = ETReadCorpusRecord("ExecutionTrees.test", "people");
    cached->Open(DSI::DSI_FORWARD_ONLY);
    ETExpectRecordRows(ETReadRows(cached.Get(), kETTableLeafPeople), people);
    const uint64_t moves = m_counters->moves;
    // Seven moves that found a row, plus the one that failed and ended the reading.
    EXPECT_EQ(8U, moves);
    cached->Reset();
    ETExpectRecordRows(ETReadRows(cached.Get(), kETTableLeafPeople), people);
    // The second pass came from the cache.
    EXPECT_EQ(moves, m_counters->moves);
    EXPECT_EQ(7U, cached->GetRowCount());
    cached->Close();
}

TEST_F(ETTableLeafTest, ACachedTableResetHalfWayReplaysThenReadsOn)
{
    AutoPtr<ETCachedTable> cached = CachedPeople();
    cached->Open(DSI::DSI_FORWARD_ONLY);
    ASSERT_TRUE(ETMoveNext(cached.Get()));
    ASSERT_TRUE(ETMoveNext(cached.Get()));
    EXPECT_EQ(2U, m_counters->moves);
    // Only two rows are cached at this point, and the table itself must stay where it is.
    // Rewinding it would cost eight more moves, ten in all instead of eight.
    cached->Reset();
    std::vector<ETTextRow> rows = ETReadRows(cached.Get(), kETTableLeafPeople);
    ETExpectRecordRows(rows, ETReadCorpusRecord("ExecutionTrees.test", "people"));
    // Rows 1 and 2 replayed, 3 to 7 read, and the failed move.
    EXPECT_EQ(8U, m_counters->moves);
    cached->Close();
}

TEST_F(ETTableLeafTest, ACachedTableGoesBackToARowByItsBookmark)
{
    AutoPtr<ETCachedTable> cached = CachedPeople();
    // The table underneath has no bookmarks, so these eight bytes are the cache's own.
    ASSERT_EQ(8U, cached->GetBookmarkSize());
    EXPECT_TRUE(cached->IsOffsetSupported());
    cached->Open(DSI::DSI_FORWARD_ONLY);
    ASSERT_TRUE(ETMoveNext(cached.Get()));
    ASSERT_TRUE(ETMoveNext(cached.Get()));
    ASSERT_TRUE(ETMoveNext(cached.Get()));
    std::vector<uint8_t> third(8);
    cached->GetBookmark(third.data());
    // Reads to the end first, so that the jump below goes back from past the last row.
    while (ETMoveNext(cached.Get()))
    {
    }
    ASSERT_TRUE(cached->GotoBookmark(third.data()));
    EXPECT_EQ("Cid", ETReadValue(cached.Get(), 1, 'T'));
    // A bookmark holds a row's zero-based position as a 64-bit integer. The seven rows are 0 to 6,
    // so 7 is the first position refused.
    const int64_t pastTheEnd = 7;
    std::vector<uint8_t> past(8);
    std::memcpy(past.data(), &pastTheEnd, sizeof(pastTheEnd));
    EXPECT_FALSE(cached->GotoBookmark(past.data()));
    cached->Close();
}

TEST_F(ETTableLeafTest, ACachedTableWithoutNeededColumnsOnlyCountsRows)
{
    SharedPtr<DSIExtResultSet> table = ResultSet("STORE", "PEOPLE", m_noBookmarks);
    for (uint16_t i = 0; i < 5; ++i)
    {
        // Marks all five columns as not needed before the cache node is built over the table,
        // leaving it no values to copy.
        table->SetDataNeeded(i, false);
    }
    ETCachedTable cached(table, false);
    cached.Open(DSI::DSI_FORWARD_ONLY);
    uint64_t rows = 0;
    while (ETMoveNext(&cached))
    {
        ++rows;
    }
    EXPECT_EQ(7U, rows);
    cached.Reset();
    rows = 0;
    while (ETMoveNext(&cached))
    {
        ++rows;
    }
    EXPECT_EQ(7U, rows);
    // Two passes gave fourteen rows, yet the table was moved only eight times: the second pass
    // needs just the remembered number of rows.
    EXPECT_EQ(8U, m_counters->moves);
    std::vector<uint8_t> bookmark(8, 0xFF);
    // With no columns cached there is no value to go back to, so even a bookmark that names no row
    // is accepted, unlike position 7 in the bookmark test.
    EXPECT_TRUE(cached.GotoBookmark(bookmark.data()));
    cached.Close();
}

TEST_F(ETTableLeafTest, ACachedTableOverATableWithBookmarksIsAPlainTable)
{
    // Opened without the knobs, so the table keeps its own bookmarks and the node makes no copy.
    // Its log name loses the "Cached" prefix as well.
    ETCachedTable cached(ResultSet("STORE", "PEOPLE"), false);
    EXPECT_FALSE(cached.IsCacheEnabled());
    EXPECT_EQ(varav_wstring("ETTable: .STORE.PEOPLE"), cached.GetLogString());
    ETExpectRecordRows(ETRunTree(&cached, kETTableLeafPeople),
                       ETReadCorpusRecord("ExecutionTrees.test", "people"));
    AutoPtr<ETCachedTable> switchedOff = CachedPeople();
    // Here the table has no bookmarks, so the cache was on until this call, made before the node
    // is opened.
    switchedOff->DisableCacheSelectivelyInSubtree();
    EXPECT_FALSE(switchedOff->IsCacheEnabled());
    EXPECT_EQ(varav_wstring("ETTable: .STORE.PEOPLE"), switchedOff->GetLogString());
    ETExpectRecordRows(ETRunTree(switchedOff.Get(), kETTableLeafPeople),
                       ETReadCorpusRecord("ExecutionTrees.test", "people"));
}

TEST_F(ETTableLeafTest, ACachedTableClosedAndOpenedAgainReadsItsTableAgain)
{
    AutoPtr<ETCachedTable> cached = CachedPeople();
    const ETCorpusRecord people = ETReadCorpusRecord("ExecutionTrees.test", "people");
    ETExpectRecordRows(ETRunTree(cached.Get(), kETTableLeafPeople), people);
    ETExpectRecordRows(ETRunTree(cached.Get(), kETTableLeafPeople), people);
    // Closing drops the cached rows unless the node was told it may be reopened, so the second run
    // opens the table again.
    EXPECT_EQ(2U, m_counters->opens);
}

TEST_F(ETTableLeafTest, AReopenableCachedTableKeepsItsRowsOverACloseAndReplaysThem)
{
    AutoPtr<ETCachedTable> cached = CachedPeople();
    // Has to be set before the first close, or the rows would be gone by the second run.
    cached->SetCanReopenAfterClose();
    const ETCorpusRecord people = ETReadCorpusRecord("ExecutionTrees.test", "people");
    ETExpectRecordRows(ETRunTree(cached.Get(), kETTableLeafPeople), people);
    ETExpectRecordRows(ETRunTree(cached.Get(), kETTableLeafPeople), people);
    // The second run came from the cache.
    EXPECT_EQ(1U, m_counters->opens);
    // Seven rows and the failed move of the first run; the second adds nothing.
    EXPECT_EQ(8U, m_counters->moves);
}

TEST_F(ETTableLeafTest, TheDummyTableHasOneRowPerOpen)
{
    ETDummyTable dummy;
    dummy.Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_TRUE(dummy.IsOpen());
    EXPECT_EQ(1U, dummy.GetRowCount());
    EXPECT_EQ(0, dummy.GetColumnCount());
    EXPECT_TRUE(ETMoveNext(&dummy));
    ETDataRequest request(SQL_INTEGER, false);
    // The table has no columns, yet column 0 reads as NULL instead of throwing as a bad index does
    // on a real table.
    EXPECT_FALSE(dummy.RetrieveData(0, request));
    EXPECT_TRUE(request.GetSqlData()->IsNull());
    EXPECT_FALSE(ETMoveNext(&dummy));
    // Reset brings the single row back without a new Open.
    dummy.Reset();
    EXPECT_TRUE(ETMoveNext(&dummy));
    EXPECT_EQ(0U, dummy.GetBookmarkSize());
    uint8_t bookmark[8] = {};
    // A bookmark size of 0 means that bookmarks are not supported, so both calls throw instead of
    // returning false.
    EXPECT_THROW(dummy.GetBookmark(bookmark), SEInvalidOperationException);
    EXPECT_THROW(dummy.GotoBookmark(bookmark), SEInvalidOperationException);
    EXPECT_THROW(dummy.GetChild(0), SEInvalidOperationException);
    EXPECT_EQ(varav_wstring("ETDummyTable"), dummy.GetLogString());
}

TEST_F(ETTableLeafLongTest, LongValuesComeWholeInPiecesThroughATable)
{
    const ETCorpusRecord docs = ETReadCorpusRecord("ExecutionLongData.test", "docs");
    // The chunk size must not change the values read. Because 7 does not divide 64 or 256, pieces
    // also end at uneven places: 256 units take 36 pieces of 7 and a last one of 4.
    for (const int32_t chunk : {-1, 1, 7, 64, 256, 1000})
    {
        SCOPED_TRACE(chunk);
        AutoPtr<ETRelationalExpr> table = Table("STORE", "DOCS");
        ETExpectRecordRows(ETRunTree(table.Get(), kETTableLeafDocs, chunk), docs);
    }
}

TEST_F(ETTableLeafLongTest, LongValuesComeWholeInPiecesThroughACachedTable)
{
    const ETCorpusRecord docs = ETReadCorpusRecord("ExecutionLongData.test", "docs");
    for (const int32_t chunk : {-1, 1, 7, 64, 256, 1000})
    {
        SCOPED_TRACE(chunk);
        TestStore::TestStoreTableKnobs noBookmarks;
        noBookmarks.noBookmarks = true;
        // A new node for each chunk size, so that the first reading fills an empty cache in pieces
        // of that size instead of replaying an earlier one.
        ETCachedTable cached(ResultSet("STORE", "DOCS", noBookmarks), false);
        ASSERT_TRUE(cached.IsCacheEnabled());
        cached.Open(DSI::DSI_FORWARD_ONLY);
        ETExpectRecordRows(ETReadRows(&cached, kETTableLeafDocs, chunk), docs);
        // Replayed from the cache, whole values included.
        cached.Reset();
        ETExpectRecordRows(ETReadRows(&cached, kETTableLeafDocs, chunk), docs);
        cached.Close();
    }
}

TEST_F(ETTableLeafLongTest, AnOuterJoinsCachedTableKeepsWholeLongValues)
{
    // The cache copies long values while the table stands on the row: the outer-join rule, which
    // answers NULL for a table without a current row, must not reach that copy.
    TestStore::TestStoreTableKnobs noBookmarks;
    noBookmarks.noBookmarks = true;
    ETCachedTable cached(ResultSet("STORE", "DOCS", noBookmarks), true);
    cached.Open(DSI::DSI_FORWARD_ONLY);
    const ETCorpusRecord docs = ETReadCorpusRecord("ExecutionLongData.test", "docs");
    ETExpectRecordRows(ETReadRows(&cached, kETTableLeafDocs, 100), docs);
    cached.Reset();
    // A long value wrongly cached as NULL would show up in this replay, even if the first reading
    // was right.
    ETExpectRecordRows(ETReadRows(&cached, kETTableLeafDocs, 100), docs);
    // Past the last row the outer-join rule holds.
    ETDataRequest request(SQL_INTEGER, false);
    request.SetMaxSize(-1);
    // The replay above ended with a failed move, so there is no current row and column 0 reads as
    // NULL.
    EXPECT_FALSE(cached.RetrieveData(0, request));
    EXPECT_TRUE(request.GetSqlData()->IsNull());
    cached.Close();
}

} // namespace
} // namespace ETTreeTest
} // namespace Tests
} // namespace Varav
