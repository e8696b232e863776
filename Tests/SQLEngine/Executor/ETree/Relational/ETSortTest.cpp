// ORDER BY through the sorted temporary table: key order in both directions, NULL placement by
// the connection's SQL_NULL_COLLATION, replay on Reset, cancellation, and a million rows spilled
// to swap files under a small memory budget.
#include "DSI/SwapStorageFixture.h"
#include "Executor/ETree/Relational/ETSortTestSupport.h"

#include "SQLEngine/Executor/ETree/Relational/ETSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>

using namespace Varav::SQLEngine;
using namespace Varav::Support;

namespace Varav
{
namespace Tests
{
namespace
{

using ETSortSupport::Cell;
using ETSortSupport::Rows;

// Rows of (key, id): NULL keys and a repeated key.
const std::vector<std::vector<Cell>> kSortTestKeyRows = {{Cell(3), Cell(1)}, {Cell(), Cell(2)},
                                                         {Cell(1), Cell(3)}, {Cell(3), Cell(4)},
                                                         {Cell(), Cell(5)},  {Cell(2), Cell(6)}};

AutoPtr<ETSort> SortTestSort(Rows* in_input, const std::vector<int16_t>& in_types,
                             const std::vector<SESortSpec>& in_specs, const std::atomic<bool>& in_isCanceled,
                             DSIExtDataEngineContext* in_context)
{
    return AutoPtr<ETSort>(new ETSort(AutoPtr<ETRelationalExpr>(in_input), ETSortSupport::Columns(in_types),
                                      in_specs, in_isCanceled, in_context));
}

class ETSortTest : public SwapStorageFixture
{
protected:
    std::atomic<bool> m_isCanceled{false};
};

// SQL_NULL_COLLATION: 0 high, 1 low, 2 at the start, 4 at the end; ties broken by the id.
TEST_F(ETSortTest, PlacesNullKeysAsTheConnectionSays)
{
    struct Case
    {
        const char* m_nullCollation;
        bool m_ascending;
        std::vector<std::string> m_expected;
    };
    const Case kCases[] = {
        {"0", true, {"1|3", "2|6", "3|1", "3|4", "NULL|2", "NULL|5"}},
        {"0", false, {"NULL|2", "NULL|5", "3|1", "3|4", "2|6", "1|3"}},
        {"1", true, {"NULL|2", "NULL|5", "1|3", "2|6", "3|1", "3|4"}},
        {"1", false, {"3|1", "3|4", "2|6", "1|3", "NULL|2", "NULL|5"}},
        {"2", true, {"NULL|2", "NULL|5", "1|3", "2|6", "3|1", "3|4"}},
        {"2", false, {"NULL|2", "NULL|5", "3|1", "3|4", "2|6", "1|3"}},
        {"4", true, {"1|3", "2|6", "3|1", "3|4", "NULL|2", "NULL|5"}},
        {"4", false, {"3|1", "3|4", "2|6", "1|3", "NULL|2", "NULL|5"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.m_nullCollation) + (c.m_ascending ? " ascending" : " descending"));
        ETSortSupport::Store store(c.m_nullCollation);
        AutoPtr<ETSort> sort =
            SortTestSort(Rows::Of({SQL_INTEGER, SQL_INTEGER}, kSortTestKeyRows), {SQL_INTEGER, SQL_INTEGER},
                         {SESortSpec(0, c.m_ascending), SESortSpec(1, true)}, m_isCanceled, store.Context());
        sort->Open(DSI::DSI_FORWARD_ONLY);
        EXPECT_EQ(6u, sort->GetRowCount());
        EXPECT_EQ(c.m_expected, ETSortSupport::ReadAll(*sort));
        sort->Close();
    }
}

TEST_F(ETSortTest, OrdersBySeveralKeysInBothDirections)
{
    const std::vector<std::vector<Cell>> rows = {
        {Cell("Oslo"), Cell(34), Cell(1)}, {Cell("Rome"), Cell(27), Cell(2)},
        {Cell("Oslo"), Cell(), Cell(3)},   {Cell(), Cell(41), Cell(4)},
        {Cell("Lima"), Cell(27), Cell(5)}, {Cell("Oslo"), Cell(52), Cell(6)},
        {Cell("Rome"), Cell(19), Cell(7)}};
    ETSortSupport::Store store;
    const std::vector<int16_t> types = {SQL_VARCHAR, SQL_INTEGER, SQL_INTEGER};
    AutoPtr<ETSort> sort =
        SortTestSort(Rows::Of(types, rows), types, {SESortSpec(0, true), SESortSpec(1, false)}, m_isCanceled,
                     store.Context());
    sort->Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_EQ((std::vector<std::string>{"NULL|41|4", "Lima|27|5", "Oslo|52|6", "Oslo|34|1", "Oslo|NULL|3",
                                        "Rome|27|2", "Rome|19|7"}),
              ETSortSupport::ReadAll(*sort));
}

// A Reset that no move of a node the sort listens to preceded replays the sorted rows without
// reading the input; after such a move it reads the input again.
TEST_F(ETSortTest, ResetReadsTheInputAgainOnlyWhenInvalidated)
{
    ETSortSupport::Store store;
    Rows* input = Rows::Of({SQL_INTEGER, SQL_INTEGER}, kSortTestKeyRows);
    AutoPtr<ETSort> sort = SortTestSort(input, {SQL_INTEGER, SQL_INTEGER}, {SESortSpec(1, false)},
                                        m_isCanceled, store.Context());
    Rows outer({SQL_INTEGER}, 3,
               [](uint64_t in_row, uint16_t) { return Cell(static_cast<int64_t>(in_row)); });
    outer.RegisterCacheInvalidationListener(sort.Get());
    outer.Open(DSI::DSI_FORWARD_ONLY);
    sort->Open(DSI::DSI_FORWARD_ONLY);
    const std::vector<std::string> expected = {"2|6", "NULL|5", "3|4", "1|3", "NULL|2", "3|1"};
    EXPECT_EQ(std::vector<std::string>(expected.begin(), expected.begin() + 2),
              ETSortSupport::ReadAll(*sort, 2));
    const uint64_t moves = input->m_moves;
    EXPECT_EQ(7u, moves);

    sort->Reset();
    EXPECT_EQ(expected, ETSortSupport::ReadAll(*sort));
    EXPECT_EQ(moves, input->m_moves);
    EXPECT_EQ(0, input->m_resets);

    ASSERT_TRUE(outer.Move(ETMoveRequest(DSI::DSI_DIR_NEXT, 1)));
    EXPECT_TRUE(sort->IsInvalidated());
    sort->Reset();
    EXPECT_EQ(1, input->m_resets);
    EXPECT_EQ(2 * moves, input->m_moves);
    EXPECT_FALSE(sort->IsInvalidated());
    EXPECT_EQ(expected, ETSortSupport::ReadAll(*sort));

    // Close drops the rows; Open reads the input again.
    sort->Close();
    EXPECT_EQ(1, input->m_closes);
    sort->Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_EQ(3 * moves, input->m_moves);
    EXPECT_EQ(expected, ETSortSupport::ReadAll(*sort));
}

TEST_F(ETSortTest, FirstMoveLandsOnTheFirstSortedRowWhateverItAsks)
{
    ETSortSupport::Store store;
    AutoPtr<ETSort> sort =
        SortTestSort(Rows::Of({SQL_INTEGER, SQL_INTEGER}, kSortTestKeyRows), {SQL_INTEGER, SQL_INTEGER},
                     {SESortSpec(1, true)}, m_isCanceled, store.Context());
    sort->Open(DSI::DSI_FORWARD_ONLY);
    ASSERT_TRUE(sort->Move(ETMoveRequest(DSI::DSI_DIR_LAST, 0)));
    uint8_t first[8] = {0};
    ASSERT_EQ(sizeof(first), sort->GetBookmarkSize());
    sort->GetBookmark(first);
    ASSERT_TRUE(sort->Move(ETMoveRequest(DSI::DSI_DIR_NEXT, 1)));
    ASSERT_TRUE(sort->Move(ETMoveRequest(DSI::DSI_DIR_LAST, 0)));
    EXPECT_TRUE(sort->IsOffsetSupported());
    ASSERT_TRUE(sort->GotoBookmark(first));
    EXPECT_EQ((std::vector<std::string>{"NULL|2", "1|3"}), ETSortSupport::ReadAll(*sort, 2))
        << "after row 3|1";
    EXPECT_EQ("ETSort", sort->GetLogString().GetAsUTF8());
    EXPECT_EQ(ET_NT_SORT, sort->GetNodeType());
}

// A cancel is seen before the first move, and while the input is read, whose rows and swap files
// go at once; a later Open sorts afresh.
TEST_F(ETSortTest, CancelRaisesOperationCanceledAndLeavesNothingBehind)
{
    ETSortSupport::Store store;
    InstallBudget(2, 4u << 20);
    Rows* input =
        new Rows({SQL_INTEGER, SQL_INTEGER}, 200000, [](uint64_t in_row, uint16_t in_column)
                 { return Cell(static_cast<int64_t>(in_column ? in_row : (in_row * 7919) % 200003)); });
    AutoPtr<ETSort> sort =
        SortTestSort(input, {SQL_INTEGER, SQL_INTEGER}, {SESortSpec(0, true)}, m_isCanceled, store.Context());
    struct Case
    {
        const char* m_name;
        std::function<void()> m_call;
    };
    const Case kCases[] = {
        {"first move", [&]() { sort->Move(ETMoveRequest(DSI::DSI_DIR_NEXT, 1)); }},
        {"reading the input", [&]() { sort->Open(DSI::DSI_FORWARD_ONLY); }},
    };
    sort->Open(DSI::DSI_FORWARD_ONLY);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        m_isCanceled = true;
        try
        {
            c.m_call();
            ADD_FAILURE() << "not canceled";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(DIAG_OPERATION_CANCELED, e.GetStateKey());
            EXPECT_EQ("OperationCanceled", e.GetMessageKeyOrText().GetAsUTF8());
        }
        m_isCanceled = false;
        EXPECT_EQ(std::vector<std::string>(), SwapFiles());
    }
    sort->Close();
    sort->Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_EQ((std::vector<std::string>{"0|0", "1|67358", "2|134716"}), ETSortSupport::ReadAll(*sort, 3));
    sort->Close();
    EXPECT_EQ(std::vector<std::string>(), SwapFiles());
}

// An input that cannot be read again: the sorted rows keep whole long values, ordered by the
// whole value (these differ only after the part a row keeps), and read back whole in pieces.
TEST_F(ETSortTest, LongKeysSortAndComeBackWhole)
{
    const std::string head(300, 'x');
    const std::vector<std::vector<Cell>> rows = {{Cell(head + "b"), Cell(1)},
                                                 {Cell(head + "a"), Cell(2)},
                                                 {Cell(std::string(3000, 'z')), Cell(3)},
                                                 {Cell(), Cell(4)},
                                                 {Cell(head + "c"), Cell(5)}};
    ETSortSupport::Store store;
    const std::vector<int16_t> types = {SQL_LONGVARCHAR, SQL_INTEGER};
    AutoPtr<ETSort> sort =
        SortTestSort(Rows::Of(types, rows), types, {SESortSpec(0, false)}, m_isCanceled, store.Context());
    sort->Open(DSI::DSI_FORWARD_ONLY);
    const std::vector<std::string> expected = {std::string(3000, 'z') + "|3", head + "c|5", head + "b|1",
                                               head + "a|2", "NULL|4"};
    EXPECT_EQ(expected, ETSortSupport::ReadAll(*sort));
    sort->Reset();
    EXPECT_EQ(expected, ETSortSupport::ReadAll(*sort, UINT64_MAX, 97));
}

// Rows k = 0 .. n - 1 of (key, id): the key (k * 7919) % 1000 with many ties, NULL for every
// 97th row.
Rows* SortTestTiedInput(uint64_t in_rows)
{
    return new Rows({SQL_INTEGER, SQL_INTEGER}, in_rows,
                    [](uint64_t in_row, uint16_t in_column)
                    {
                        if (0 != in_column)
                        {
                            return Cell(static_cast<int64_t>(in_row));
                        }
                        return (0 == in_row % 97) ? Cell() : Cell(static_cast<int64_t>((in_row * 7919) % 1000));
                    });
}

// The first field ("key" of "key|id") of each row.
std::vector<std::string> SortTestKeys(const std::vector<std::string>& in_rows)
{
    std::vector<std::string> keys;
    for (const std::string& row : in_rows)
    {
        keys.push_back(row.substr(0, row.find('|')));
    }
    return keys;
}

// A bound (TOP n over the sort) keeps exactly the first n rows of the whole order, cut once or
// many times while the rows come, for bounds below, at and above the batch between two cuts and
// beyond the row count; with ties in the only key the keys are those of the whole order.
TEST_F(ETSortTest, ARowBoundKeepsTheFirstRowsOfTheWholeOrder)
{
    const uint64_t rows = 20000;
    ETSortSupport::Store store;
    struct Case
    {
        std::vector<SESortSpec> m_specs;
        bool m_isTotal;
    };
    const Case kCases[] = {{{SESortSpec(0, true), SESortSpec(1, true)}, true},
                           {{SESortSpec(0, false), SESortSpec(1, false)}, true},
                           {{SESortSpec(0, true)}, false}};
    for (const Case& c : kCases)
    {
        AutoPtr<ETSort> whole =
            SortTestSort(SortTestTiedInput(rows), {SQL_INTEGER, SQL_INTEGER}, c.m_specs, m_isCanceled, store.Context());
        whole->Open(DSI::DSI_FORWARD_ONLY);
        const std::vector<std::string> all = ETSortSupport::ReadAll(*whole);
        whole->Close();
        ASSERT_EQ(rows, all.size());
        for (uint64_t bound : {uint64_t(0), uint64_t(1), uint64_t(10), uint64_t(ETSort::BOUNDED_BATCH_ROWS),
                               uint64_t(5000), uint64_t(12000), rows, uint64_t(25000)})
        {
            SCOPED_TRACE("bound " + std::to_string(bound) + (c.m_isTotal ? "" : ", ties"));
            AutoPtr<ETSort> sort = SortTestSort(SortTestTiedInput(rows), {SQL_INTEGER, SQL_INTEGER}, c.m_specs,
                                                m_isCanceled, store.Context());
            sort->SetRowBound(bound);
            sort->Open(DSI::DSI_FORWARD_ONLY);
            const uint64_t kept = std::min(bound, rows);
            EXPECT_EQ(kept, sort->GetRowCount());
            const std::vector<std::string> first = ETSortSupport::ReadAll(*sort);
            const std::vector<std::string> expected(all.begin(), all.begin() + static_cast<ptrdiff_t>(kept));
            if (c.m_isTotal)
            {
                EXPECT_EQ(expected, first);
            }
            else
            {
                EXPECT_EQ(SortTestKeys(expected), SortTestKeys(first));
            }
            sort->Close();
        }
    }
}

TEST_F(ETSortTest, RefusesMissingColumns)
{
    ETSortSupport::Store store;
    EXPECT_THROW(ETSort(AutoPtr<ETRelationalExpr>(Rows::Of({SQL_INTEGER}, {})), AutoPtr<DSI::IColumns>(),
                        {SESortSpec(0, true)}, m_isCanceled, store.Context()),
                 ErrorException);
    EXPECT_THROW(ETSort(AutoPtr<ETRelationalExpr>(), ETSortSupport::Columns({SQL_INTEGER}),
                        {SESortSpec(0, true)}, m_isCanceled, store.Context()),
                 ErrorException);
}

// The values of a corpus record, found by its "tree:" comment (conditions may follow it).
std::vector<std::string> SortTestRecordValues(const char* in_file, const std::string& in_name)
{
    std::ifstream file(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/" + in_file);
    std::vector<std::string> values;
    std::string line;
    bool named = false;
    bool inValues = false;
    while (std::getline(file, line))
    {
        if (inValues)
        {
            if (line.empty())
            {
                break;
            }
            values.push_back(line);
        }
        else if (("# tree: " + in_name) == line)
        {
            named = true;
        }
        else if (named && ("----" == line))
        {
            inValues = true;
        }
    }
    return values;
}

// Rows k = 0 .. n - 1 with the key (k * 7919) % 1000003, every key different: the rows of the
// corpus record "sort-generated-million" for n = 10^6.
Rows* SortTestMillionInput(uint64_t in_rows)
{
    return new Rows({SQL_INTEGER, SQL_INTEGER}, in_rows, [](uint64_t in_row, uint16_t in_column)
                    { return Cell(static_cast<int64_t>(in_column ? in_row : (in_row * 7919) % 1000003)); });
}

// The keys and ids read back, checked against std::sort of the same rows.
void SortTestCheckMillion(ETSort& io_sort, uint64_t in_rows, std::vector<std::string>& out_rows)
{
    std::vector<std::pair<int64_t, int64_t>> expected;
    expected.reserve(in_rows);
    for (uint64_t k = 0; k < in_rows; ++k)
    {
        expected.emplace_back(static_cast<int64_t>((k * 7919) % 1000003), static_cast<int64_t>(k));
    }
    std::sort(expected.begin(), expected.end());
    out_rows = ETSortSupport::ReadAll(io_sort);
    ASSERT_EQ(in_rows, out_rows.size());
    for (uint64_t i = 0; i < in_rows; ++i)
    {
        const std::string row = std::to_string(expected[i].first) + "|" + std::to_string(expected[i].second);
        ASSERT_EQ(row, out_rows[i]) << "row " << i;
    }
}

// A million rows under "MemoryManagerStrategy" 2 with a 4 MiB "MemoryManagerMemoryLimit" spill to
// swap files and come back in the order that no budget gives, std::sort gives and SQLite gave for
// the corpus record; the swap directory is empty once the sort is closed.
TEST_F(ETSortTest, MillionRowsSpilledGiveTheSameOrderAsInMemory)
{
    const uint64_t rows = 1000000;
    ETSortSupport::Store store;
    std::vector<std::string> unlimited;
    {
        InstallBudget(1, 1ull << 30);
        AutoPtr<ETSort> sort = SortTestSort(SortTestMillionInput(rows), {SQL_INTEGER, SQL_INTEGER},
                                            {SESortSpec(0, true)}, m_isCanceled, store.Context());
        sort->Open(DSI::DSI_FORWARD_ONLY);
        SortTestCheckMillion(*sort, rows, unlimited);
        EXPECT_TRUE(SwapFiles().empty());
    }
    InstallBudget(2, 4u << 20);
    AutoPtr<ETSort> sort = SortTestSort(SortTestMillionInput(rows), {SQL_INTEGER, SQL_INTEGER},
                                        {SESortSpec(0, true)}, m_isCanceled, store.Context());
    sort->Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_FALSE(SwapFiles().empty()) << "nothing spilled";
    std::vector<std::string> spilled;
    SortTestCheckMillion(*sort, rows, spilled);
    EXPECT_TRUE(unlimited == spilled);
    // Rows 0 to 4, 499998 to 500002 and 999995 to 999999, key and id, as SQLite gave them.
    const std::vector<std::string> record =
        SortTestRecordValues("ExecutionSort.test", "sort-generated-million");
    ASSERT_EQ(30u, record.size());
    const uint64_t places[] = {0,      1,      2,      3,      4,      499998, 499999, 500000,
                               500001, 500002, 999995, 999996, 999997, 999998, 999999};
    for (size_t i = 0; i < 15; ++i)
    {
        EXPECT_EQ(record[2 * i] + "|" + record[2 * i + 1], spilled[places[i]]) << "row " << places[i];
    }
    sort->Close();
    EXPECT_TRUE(SwapFiles().empty());
}

} // namespace
} // namespace Tests
} // namespace Varav
