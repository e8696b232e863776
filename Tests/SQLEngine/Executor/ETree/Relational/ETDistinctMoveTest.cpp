// Duplicate removal over grouped input: one row per run of rows equal on the compared columns,
// two NULLs equal, long values compared whole (also when they agree in their first bytes and come
// in pieces), over a real sort, and the bookmark shortcut.
#include "DSI/SwapStorageFixture.h"
#include "Executor/ETree/ETValueTestNodes.h"
#include "Executor/ETree/Relational/ETAggregationTestSupport.h"

#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/Executor/ETree/Relational/ETAggregation.h"
#include "SQLEngine/Executor/ETree/Relational/ETDistinctMove.h"
#include "SQLEngine/Executor/ETree/Relational/ETSort.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace Varav::SQLEngine;
using namespace Varav::Support;

namespace Varav
{
namespace Tests
{
namespace
{

using ETAggregationSupport::Cell;
using ETAggregationSupport::SortedRows;

// Feeds grouped rows to the duplicate-removing move and compares the rows it delivers, as text,
// with the expected ones. Distinct builds the node over a row source and picks the cache columns
// that hold the compared values. Further tests put the node between a real sort and an
// aggregation, position it by bookmark, and pass it unusable cache columns. The store in the
// fixture supplies the context for the nodes, so it has to outlive them.
class ETDistinctMoveTest : public SwapStorageFixture
{
protected:
    // Takes ownership of in_rows. Each entry of in_columns indexes in_types, and the cache gets
    // one column for each compared column in the same order: types {INTEGER, VARCHAR} with columns
    // {0} give a cache of a single INTEGER.
    AutoPtr<ETDistinctMove> Distinct(SortedRows* in_rows, const std::vector<int16_t>& in_types,
                                     const std::vector<uint16_t>& in_columns)
    {
        std::vector<int16_t> cacheTypes;
        for (uint16_t column : in_columns)
        {
            cacheTypes.push_back(in_types[column]);
        }
        return AutoPtr<ETDistinctMove>(new ETDistinctMove(AutoPtr<ETRelationalExpr>(in_rows),
                                                          ETSortSupport::Columns(cacheTypes), in_columns,
                                                          m_store.Context()));
    }

    ETSortSupport::Store m_store;
    std::atomic<bool> m_isCanceled{false};
};

// Two long values that agree in their first 290 bytes.
const std::string kDistinctLongA = std::string(290, 'x') + "aaaaaaaaaa";
// Both values are 300 bytes long and differ only in the last 10, so neither the length nor a
// comparison of a prefix can tell them apart.
const std::string kDistinctLongB = std::string(290, 'x') + "bbbbbbbbbb";

TEST_F(ETDistinctMoveTest, OneRowPerRunOfEqualRows)
{
    struct Case
    {
        const char* m_name;
        std::vector<int16_t> m_types;
        std::vector<uint16_t> m_columns;
        // Copied to the row source to set how long values are handed out. With 100, a 300-byte
        // value takes three pieces and the difference at byte 290 lies in the third.
        int32_t m_piece;
        std::vector<std::vector<Cell>> m_rows;
        // One string for each delivered row, with the columns joined by a bar and a null written
        // as NULL.
        std::vector<std::string> m_expected;
    };
    // Only neighbouring rows are compared, so 1, 2, 1 stays three rows; the input must arrive
    // grouped for the result to be distinct. A column outside the cache comes from the row where
    // the input stands, the last of the run: {1, 10} and {1, 11} give 1|11.
    const Case kCases[] = {
        {"two columns, NULLs equal",
         {SQL_INTEGER, SQL_VARCHAR},
         {0, 1},
         0,
         {{1, "a"}, {1, "a"}, {1, Cell()}, {1, Cell()}, {2, "a"}},
         {"1|a", "1|NULL", "2|a"}},
        {"only adjacent rows", {SQL_INTEGER}, {0}, 0, {{1}, {2}, {1}}, {"1", "2", "1"}},
        {"empty input", {SQL_INTEGER}, {0}, 0, {}, {}},
        {"one row", {SQL_INTEGER}, {0}, 0, {{5}}, {"5"}},
        {"long values agreeing in their first bytes stay two",
         {SQL_LONGVARCHAR},
         {0},
         0,
         {{kDistinctLongA}, {kDistinctLongA}, {kDistinctLongB}},
         {kDistinctLongA, kDistinctLongB}},
        {"long values in pieces of 100 bytes",
         {SQL_LONGVARCHAR},
         {0},
         100,
         {{kDistinctLongA}, {kDistinctLongB}, {kDistinctLongB}},
         {kDistinctLongA, kDistinctLongB}},
        {"a column not compared is read from the input",
         {SQL_INTEGER, SQL_INTEGER},
         {0},
         0,
         {{1, 10}, {1, 11}, {2, 20}},
         {"1|11", "2|20"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        SortedRows* rows = new SortedRows(c.m_types, c.m_rows);
        // Set through the raw pointer before the next line hands the rows over to the node.
        rows->m_piece = c.m_piece;
        AutoPtr<ETDistinctMove> distinct = Distinct(rows, c.m_types, c.m_columns);
        distinct->Open(DSI::DSI_FORWARD_ONLY);
        EXPECT_EQ(c.m_expected, ETSortSupport::ReadAll(*distinct));
        // Reset must return to the first run and forget the cached row. Otherwise, in the one-row
        // case, the 5 could be taken for a repetition of the last row read.
        distinct->Reset();
        EXPECT_EQ(c.m_expected, ETSortSupport::ReadAll(*distinct, UINT64_MAX, 64));
        distinct->Close();
    }
}

// GROUP BY over a long column through a real sort: values that agree in their first bytes are
// two groups, and each group's key comes back whole.
TEST_F(ETDistinctMoveTest, GroupsLongKeysThroughASortWhole)
{
    // The groups are interleaved on purpose of the sort: A has the integers 2, 4 and 5, B has 1
    // and 3.
    const std::vector<std::vector<ETSortSupport::Cell>> input = {{kDistinctLongB, 1},
                                                                 {kDistinctLongA, 2},
                                                                 {kDistinctLongB, 3},
                                                                 {kDistinctLongA, 4},
                                                                 {kDistinctLongA, 5}};
    ETSortSupport::Rows* rows = ETSortSupport::Rows::Of({SQL_LONGVARCHAR, SQL_INTEGER}, input);
    // Sorts on the long column alone, bringing equal keys together with A before B. The order of
    // the integers within a group does not affect the count or the sum.
    AutoPtr<ETRelationalExpr> sort(new ETSort(AutoPtr<ETRelationalExpr>(rows),
                                              ETSortSupport::Columns({SQL_LONGVARCHAR, SQL_INTEGER}),
                                              {SESortSpec(0, true)}, m_isCanceled, m_store.Context()));
    // Only column 0 is compared and cached; the integer column is still read from the input. The
    // raw pointer is kept because the value nodes and the listener call below need the node after
    // the aggregation has taken it.
    ETDistinctMove* distinct = new ETDistinctMove(std::move(sort), ETSortSupport::Columns({SQL_LONGVARCHAR}),
                                                  {0}, m_store.Context());
    AutoPtr<ETValueList> list(new ETValueList());
    list->AddNode(SharedPtr<ETValueExpr>(new ETAggregationSupport::ColumnOf(distinct, 0)));
    // With false the node yields the number of rows in the group, with true the sum of column 1.
    list->AddNode(SharedPtr<ETValueExpr>(new ETAggregationSupport::Aggregate(distinct, 1, false)));
    list->AddNode(SharedPtr<ETValueExpr>(new ETAggregationSupport::Aggregate(distinct, 1, true)));
    AEValueList algebraList;
    ETAggregation aggregation(AutoPtr<ETRelationalExpr>(distinct), std::move(list), &algebraList,
                              m_isCanceled, true);
    // Connected before Open so that the aggregates see every row of a run, including those the
    // distinct move does not deliver.
    distinct->SetRowListener(aggregation.GetRowListener());
    aggregation.Open(DSI::DSI_FORWARD_ONLY);
    // A gives 3 rows with 2 + 4 + 5 = 11, and B gives 2 rows with 1 + 3 = 4.
    EXPECT_EQ(std::vector<std::string>({kDistinctLongA + "|3|11", kDistinctLongB + "|2|4"}),
              ETAggregationSupport::ReadTyped(aggregation, {SQL_LONGVARCHAR, SQL_INTEGER, SQL_INTEGER}));
    aggregation.Close();
}

TEST_F(ETDistinctMoveTest, TheSameBookmarkTwiceMovesTheInputOnce)
{
    SortedRows* rows = new SortedRows({SQL_INTEGER}, {{1}, {2}, {3}});
    AutoPtr<ETDistinctMove> distinct = Distinct(rows, {SQL_INTEGER}, {0});
    distinct->Open(DSI::DSI_FORWARD_ONLY);
    // The bookmark is a zero-based row position held in 8 bytes, so 1 stands for the second row,
    // whose value is 2.
    const int64_t second = 1;
    uint8_t bookmark[sizeof(second)];
    std::memcpy(bookmark, &second, sizeof(second));
    EXPECT_TRUE(distinct->GotoBookmark(bookmark));
    EXPECT_TRUE(distinct->GotoBookmark(bookmark));
    // The second call finds the node already on that bookmark and succeeds without moving the
    // input. The data read afterwards must still be that row's.
    EXPECT_EQ(1, rows->m_bookmarkMoves);
    ETDataRequest request(SQL_INTEGER, false);
    distinct->RetrieveData(0, request);
    int32_t value = 0;
    std::memcpy(&value, request.GetSqlData()->GetBuffer(), sizeof(value));
    EXPECT_EQ(2, value);
    distinct->Close();
}

TEST_F(ETDistinctMoveTest, RefusesMissingCacheColumns)
{
    struct Case
    {
        const char* m_name;
        // When false, a null column set is passed instead of an empty one.
        bool m_hasColumns;
        std::vector<int16_t> m_cacheTypes;
        std::vector<uint16_t> m_columns;
    };
    // Empty cache columns are refused even though the counts agree at zero. In the last case, one
    // cache column faces two compared columns.
    const Case kCases[] = {
        {"no cache columns", false, {}, {0}},
        {"empty cache columns", true, {}, {}},
        {"a count that differs", true, {SQL_INTEGER}, {0, 0}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<DSI::IColumns> columns;
        if (c.m_hasColumns)
        {
            columns = ETSortSupport::Columns(c.m_cacheTypes);
        }
        EXPECT_EQ("InvalidArgument",
                  ETValueTest::CatchETError(
                      [&]
                      {
                          ETDistinctMove(AutoPtr<ETRelationalExpr>(new SortedRows({SQL_INTEGER}, {})),
                                         std::move(columns), c.m_columns, m_store.Context());
                      })
                      .m_key);
    }
    SortedRows rows({SQL_INTEGER}, {});
    AutoPtr<ETDistinctMove> distinct = Distinct(new SortedRows({SQL_INTEGER}, {}), {SQL_INTEGER}, {0});
    EXPECT_EQ("ETDistinctMove", distinct->GetLogString().GetAsUTF8());
    EXPECT_EQ(ET_NT_DISTINCT_MOVE, distinct->GetNodeType());
    EXPECT_FALSE(distinct->IsOffsetSupported());
}

} // namespace
} // namespace Tests
} // namespace Varav
