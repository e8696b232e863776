/*
 * Checks the row movement, column marks, bookmark source and refused operations of a simple result
 * set. A counting table supplies the row hooks, while the base class keeps its own current row
 * beside the table's position, so tests compare one or the other. Moves normally go through
 * MoveToNextRow; with a bookmark source set, they take bookmarks from the source and go through
 * GotoBookmark. The last tests walk a table of optional operations and expect each to be refused
 * with its own name as the first error parameter.
 */
#include "DSI/CaughtError.h"
#include "SQLEngine/DSIExt/DSIExtBookmarkSource.h"
#include "SQLEngine/DSIExt/DSIExtSimpleResultSet.h"
#include "Support/SharedPtr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

using namespace Varav::DSI;
using namespace Varav::SQLEngine;
using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// A table of the rows 0 to m_rowCount - 1 whose bookmark is the row number as one byte.
class CountingTable : public DSIExtSimpleResultSet
{
public:
    // Position -1 stands before the first row, so the first increment lands on row 0.
    explicit CountingTable(uint32_t in_rowCount, bool in_bookmarks = false)
        : m_rowCount(in_rowCount), m_position(-1), m_bookmarks(in_bookmarks)
    {
    }

    bool RetrieveData(uint16_t, SqlData*, int32_t, int32_t) override { return false; }
    bool HasRowCount() override { return true; }
    uint64_t GetRowCount() override { return m_rowCount; }
    IColumns* GetSelectColumns() override { return nullptr; }
    void GetCatalogName(varav_wstring& out_name) override { out_name = varav_wstring(L"cat"); }
    void GetSchemaName(varav_wstring& out_name) override { out_name = varav_wstring(L"sch"); }
    void GetTableName(varav_wstring& out_name) override { out_name = varav_wstring(L"tab"); }

    // A size of 0 is how the table says it has no bookmarks; SetBookmarkSource is expected to
    // refuse a source in that case.
    uint32_t GetBookmarkSize() override { return m_bookmarks ? 1 : 0; }
    bool GotoBookmark(const uint8_t* in_bookmark) override
    {
        // Reports a vanished row before m_position is touched, so a failed jump leaves the table
        // where it was.
        if (0 != m_missing.count(*in_bookmark))
        {
            return false;
        }
        m_position = *in_bookmark;
        return true;
    }

    // Signed 64-bit although the constructor takes 32 bits, because one test raises it to the
    // largest int64_t to walk past the 32-bit limit.
    int64_t m_rowCount;
    int64_t m_position;
    bool m_bookmarks;
    std::set<uint8_t> m_missing;
    int m_closes = 0;

protected:
    void DoCloseCursor() override { ++m_closes; }
    void DoReset() override { m_position = -1; }
    // Increments first and compares after: with two rows the positions 0 and 1 succeed and 2
    // fails. The position stays past the end until a reset or a bookmark jump.
    bool MoveToNextRow() override { return ++m_position < m_rowCount; }
};

// Serves as bookmark list and comparator at once, handing itself to the base constructor. The
// comparator part is not yet constructed at that moment, so calls through that pointer have to
// wait until construction has ended.
class ListBookmarkSource : public DSIExtBookmarkSource, public IBookmarkComparator
{
public:
    explicit ListBookmarkSource(const std::vector<uint8_t>& in_bookmarks)
        : DSIExtBookmarkSource(this), m_bookmarks(in_bookmarks), m_next(0)
    {
    }

    int32_t Compare(const void* in_left, int64_t, const void* in_right, int64_t) const override
    {
        // Bytes are widened to int before the subtraction, so the result lies between -255 and 255
        // and cannot overflow; comparing 2 with 5 gives -3.
        return *static_cast<const uint8_t*>(in_left) - *static_cast<const uint8_t*>(in_right);
    }
    uint16_t GetBookmarkSize() const override { return 1; }

    bool IsInBookmarkComparatorOrder() override { return false; }
    bool MoveNext() override
    {
        if (m_next >= m_bookmarks.size())
        {
            m_bookmark = nullptr;
            return false;
        }
        // Points into the vector instead of copying the byte. The vector is not changed after
        // construction, which keeps the pointer valid while the source lives.
        m_bookmark = &m_bookmarks[m_next++];
        return true;
    }
    bool MustRespectOrder() override { return false; }
    bool Reset() override
    {
        // Goes back to before the first bookmark, so MoveNext has to be called before there is a
        // current one again.
        m_next = 0;
        m_bookmark = nullptr;
        return false;
    }

private:
    std::vector<uint8_t> m_bookmarks;
    size_t m_next;
};

TEST(DSIExtSimpleResultSetTest, DataNeededGrowsWithTheColumnMarked)
{
    CountingTable table(1);
    EXPECT_FALSE(table.GetDataNeeded(7));
    // Marking column 7 must not mark columns 0 to 6 along with it, and asking for column 8, past
    // the highest one marked, must answer false instead of failing.
    table.SetDataNeeded(7, true);
    EXPECT_TRUE(table.GetDataNeeded(7));
    for (uint16_t column = 0; column < 7; ++column)
    {
        EXPECT_FALSE(table.GetDataNeeded(column));
    }
    EXPECT_FALSE(table.GetDataNeeded(8));
}

TEST(DSIExtSimpleResultSetTest, OnlyForwardMovesAndCursors)
{
    CountingTable table(2);
    EXPECT_DSI_ERROR(table.Move(DSI_DIR_LAST, 0), "ResultSetTraverseDirNotSupported", "1");
    // The refused value comes back as text in the error parameter, here "1" for cursor type 1.
    EXPECT_DSI_ERROR(table.SetCursorType(static_cast<DSICursorType>(1)), "CursorTypeNotSupported", "1");
    table.SetCursorType(DSI_FORWARD_ONLY);
    EXPECT_EQ(DSI_RESULT_SET, table.GetResultType());
    std::set<uint32_t> columns;
    EXPECT_FALSE(table.IsBulkFetchSupported(columns));
    EXPECT_FALSE(table.IsOffsetSupported());
}

TEST(DSIExtSimpleResultSetTest, ResetAndCloseReturnBeforeTheFirstRow)
{
    CountingTable table(5);
    EXPECT_EQ(-1, table.GetCurrentRow());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(table.Move(DSI_DIR_NEXT, 0));
    }
    EXPECT_EQ(2, table.GetCurrentRow());
    table.Reset();
    EXPECT_EQ(-1, table.GetCurrentRow());
    EXPECT_TRUE(table.Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ(0, table.GetCurrentRow());
    table.CloseCursor();
    EXPECT_EQ(-1, table.GetCurrentRow());
    // The count is still 1 after a Reset and a CloseCursor, so a reset does not close the cursor.
    EXPECT_EQ(1, table.m_closes);
}

TEST(DSIExtSimpleResultSetTest, CurrentRowPassesTheSigned32BitLimit)
{
    CountingTable table(0);
    table.m_rowCount = std::numeric_limits<int64_t>::max();
    // The table's position and the base class's current row are separate counters, so both are set
    // to 2147483646. The first move reaches 2147483647 and the second 2147483648, where a 32-bit
    // counter would no longer hold the value.
    table.m_position = std::numeric_limits<int32_t>::max() - 1;
    table.SetCurrentRow(std::numeric_limits<int32_t>::max() - 1);
    EXPECT_TRUE(table.Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), table.GetCurrentRow());
    EXPECT_TRUE(table.Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ(static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1, table.GetCurrentRow());
    EXPECT_GT(table.GetCurrentRow(), 0);
}

TEST(DSIExtSimpleResultSetTest, BookmarkSourceSkipsRowsThatAreGone)
{
    CountingTable table(10, true);
    table.m_missing.insert(5);
    ListBookmarkSource source({2, 5, 7});
    table.SetBookmarkSource(&source);
    EXPECT_TRUE(table.Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ(2, table.m_position);
    // A single move passes over the missing row 5 and lands on 7; the caller does not see a failed
    // move in between.
    EXPECT_TRUE(table.Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ(7, table.m_position);
    EXPECT_FALSE(table.Move(DSI_DIR_NEXT, 0));
    // Has to rewind the source as well as the table, since the next move must deliver bookmark 2
    // again.
    table.Reset();
    EXPECT_EQ(-1, table.GetCurrentRow());
    EXPECT_TRUE(table.Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ(2, table.m_position);
    // Without a source, the reset table goes back to plain row order and starts at row 0.
    table.SetBookmarkSource(nullptr);
    table.Reset();
    EXPECT_TRUE(table.Move(DSI_DIR_NEXT, 0));
    EXPECT_EQ(0, table.m_position);
}

TEST(DSIExtSimpleResultSetTest, TableWithoutBookmarksRefusesASource)
{
    CountingTable table(3);
    ListBookmarkSource source({1});
    CaughtError caught = CatchError([&] { table.SetBookmarkSource(&source); });
    EXPECT_TRUE(caught.m_thrown);
    EXPECT_EQ("InvalidOperation", caught.m_key);
    ASSERT_FALSE(caught.m_params.empty());
    EXPECT_EQ("SetBookmarkSource", caught.m_params[0]);
    // Removing a source is allowed even without bookmarks; an exception here would fail the test,
    // as nothing catches it.
    table.SetBookmarkSource(nullptr);
}

// The name serves both as trace text and as the expected error parameter. The lambdas capture
// nothing, which is what lets them convert to a plain function pointer.
struct RefusedCase
{
    const char* m_operation;
    void (*m_call)(DSIExtResultSet&);
};

// Null pointers and empty lists are enough as arguments only while the refusal comes before any of
// them is used.
const RefusedCase kRefusedCases[] = {
    {"AppendRow", [](DSIExtResultSet& t) { t.AppendRow(); }},
    {"DeleteRow", [](DSIExtResultSet& t) { t.DeleteRow(); }},
    {"CreateIndex", [](DSIExtResultSet& t) { t.CreateIndex(varav_wstring(L"i"), {}, false); }},
    {"DropIndex", [](DSIExtResultSet& t) { t.DropIndex(nullptr); }},
    {"GetBookmark",
     [](DSIExtResultSet& t)
     {
         uint8_t b[4];
         t.GetBookmark(b);
     }},
    {"BulkFetch", [](DSIExtResultSet& t) { t.BulkFetch(1, {}); }},
    {"WriteData", [](DSIExtResultSet& t) { t.WriteData(0, nullptr, 0, false); }},
    {"OpenIndex", [](DSIExtResultSet& t) { t.OpenIndex(nullptr, false, false); }},
    {"ResolveColumn",
     [](DSIExtResultSet& t)
     {
         SharedPtr<DSIExtResultSet> table;
         uint16_t column = 0;
         t.ResolveColumn(table, column);
     }},
};

TEST(DSIExtSimpleResultSetTest, OptionalOperationsAreRefusedByName)
{
    SharedPtr<DSIExtResultSet> table(new CountingTable(1));
    for (const RefusedCase& c : kRefusedCases)
    {
        SCOPED_TRACE(c.m_operation);
        CaughtError caught = CatchError([&] { c.m_call(*table); });
        EXPECT_TRUE(caught.m_thrown);
        EXPECT_EQ("InvalidOperation", caught.m_key);
        ASSERT_FALSE(caught.m_params.empty());
        EXPECT_EQ(c.m_operation, caught.m_params[0]);
    }
    // The batch notifications are optional too but must be accepted silently, so they are called
    // outside CatchError.
    table->OnStartDMLBatch(DSIExtResultSet::DML_UPDATE, DSIExtResultSet::UNKNOWN_DML_ROW_COUNT);
    table->OnFinishDMLBatch();
}

} // namespace
