// Aggregation over a whole input and over the groups a distinct move forms: one row for an
// ungrouped input (also an empty one), one row per run of equal keys, NULL keys as one group,
// the cancel flag, the column description, and COUNT(*) taken from an input's row count.
#include "Executor/ETree/ETValueTestNodes.h"
#include "Executor/ETree/Relational/ETAggregationTestSupport.h"

#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/Executor/ETree/Relational/ETAggregation.h"
#include "SQLEngine/Executor/ETree/Relational/ETDistinctMove.h"
#include "SQLEngine/Executor/ETree/Value/AggregateFunctions/ETCountStarAggrFn.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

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

using ETAggregationSupport::Aggregate;
using ETAggregationSupport::Cell;
using ETAggregationSupport::ColumnOf;
using ETAggregationSupport::SortedRows;

// An aggregation built as the materializer builds it: with a key, rows of (key, value) grouped by
// a distinct move on the key, the output (key, COUNT, SUM(value)); without, (COUNT, SUM(value)).
class AggregationTestTree
{
public:
    AggregationTestTree(const std::vector<std::vector<Cell>>& in_rows, bool in_isGrouped,
                        DSIExtDataEngineContext* in_context, const std::atomic<bool>& in_isCanceled)
    {
        SortedRows* rows = new SortedRows({SQL_VARCHAR, SQL_INTEGER}, in_rows);
        AutoPtr<ETRelationalExpr> input(rows);
        ETDistinctMove* distinct = nullptr;
        if (in_isGrouped)
        {
            distinct =
                new ETDistinctMove(std::move(input), ETSortSupport::Columns({SQL_VARCHAR}), {0}, in_context);
            input = AutoPtr<ETRelationalExpr>(distinct);
        }
        ETRelationalExpr* source = in_isGrouped ? static_cast<ETRelationalExpr*>(distinct) : rows;
        AutoPtr<ETValueList> list(new ETValueList());
        if (in_isGrouped)
        {
            list->AddNode(SharedPtr<ETValueExpr>(new ColumnOf(source, 0)));
        }
        list->AddNode(SharedPtr<ETValueExpr>(new Aggregate(source, 1, false)));
        list->AddNode(SharedPtr<ETValueExpr>(new Aggregate(source, 1, true)));
        m_aggregation = AutoPtr<ETAggregation>(new ETAggregation(
            std::move(input), std::move(list), &m_algebraList, in_isCanceled, in_isGrouped));
        if (in_isGrouped)
        {
            distinct->SetRowListener(m_aggregation->GetRowListener());
        }
        m_types = in_isGrouped ? std::vector<int16_t>{SQL_VARCHAR, SQL_INTEGER, SQL_INTEGER}
                               : std::vector<int16_t>{SQL_INTEGER, SQL_INTEGER};
    }

    std::vector<std::string> Run()
    {
        m_aggregation->Open(DSI::DSI_FORWARD_ONLY);
        std::vector<std::string> rows = ETAggregationSupport::ReadTyped(*m_aggregation, m_types);
        m_aggregation->Close();
        return rows;
    }

    AEValueList m_algebraList;
    AutoPtr<ETAggregation> m_aggregation;
    std::vector<int16_t> m_types;
};

class ETAggregationTest : public ::testing::Test
{
protected:
    ETSortSupport::Store m_store;
    std::atomic<bool> m_isCanceled{false};
};

TEST_F(ETAggregationTest, GivesOneRowPerGroupOrOneRowOverall)
{
    struct Case
    {
        const char* m_name;
        bool m_isGrouped;
        std::vector<std::vector<Cell>> m_rows;
        std::vector<std::string> m_expected;
    };
    const Case kCases[] = {
        {"ungrouped, empty input: the initial state", false, {}, {"0|NULL"}},
        {"ungrouped", false, {{"a", 10}, {"b", Cell()}, {"c", 5}}, {"3|15"}},
        {"grouped, empty input: no row", true, {}, {}},
        {"grouped a a b b b c",
         true,
         {{"a", 1}, {"a", 2}, {"b", 3}, {"b", 4}, {"b", 5}, {"c", 6}},
         {"a|2|3", "b|3|12", "c|1|6"}},
        {"one row, one group", true, {{"a", 7}}, {"a|1|7"}},
        {"NULL keys form one group", true, {{Cell(), 1}, {Cell(), 2}, {"x", 3}}, {"NULL|2|3", "x|1|3"}},
        {"only adjacent rows are one group",
         true,
         {{"a", 1}, {"b", 2}, {"a", 3}},
         {"a|1|1", "b|1|2", "a|1|3"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        AggregationTestTree tree(c.m_rows, c.m_isGrouped, m_store.Context(), m_isCanceled);
        EXPECT_EQ(c.m_expected, tree.Run());
        // Reading again from the start gives the same rows.
        EXPECT_EQ(c.m_expected, tree.Run());
    }
}

TEST_F(ETAggregationTest, ResetStartsEveryAggregateAgain)
{
    AggregationTestTree tree({{"a", 1}, {"a", 2}, {"b", 3}}, true, m_store.Context(), m_isCanceled);
    tree.m_aggregation->Open(DSI::DSI_FORWARD_ONLY);
    ASSERT_EQ(std::vector<std::string>({"a|2|3", "b|1|3"}),
              ETAggregationSupport::ReadTyped(*tree.m_aggregation, tree.m_types));
    tree.m_aggregation->Reset();
    EXPECT_EQ(std::vector<std::string>({"a|2|3", "b|1|3"}),
              ETAggregationSupport::ReadTyped(*tree.m_aggregation, tree.m_types));
    tree.m_aggregation->Close();
}

// A cancel before the first move, or between the rows of an ungrouped scan, ends the statement
// with HY008.
TEST_F(ETAggregationTest, ACancelEndsTheMoveWithOperationCanceled)
{
    for (bool isGrouped : {false, true})
    {
        SCOPED_TRACE(isGrouped);
        AggregationTestTree tree({{"a", 1}, {"b", 2}}, isGrouped, m_store.Context(), m_isCanceled);
        tree.m_aggregation->Open(DSI::DSI_FORWARD_ONLY);
        m_isCanceled = true;
        const ETValueTest::CaughtETError caught =
            ETValueTest::CatchETError([&] { tree.m_aggregation->Move(ETMoveRequest(DSI::DSI_DIR_NEXT, 0)); });
        m_isCanceled = false;
        EXPECT_EQ("OperationCanceled", caught.m_key);
        EXPECT_EQ("HY008", caught.m_sqlState);
        tree.m_aggregation->Close();
    }
}

TEST_F(ETAggregationTest, DescribesItsColumnsByTheAlgebraList)
{
    AggregationTestTree tree({}, false, m_store.Context(), m_isCanceled);
    EXPECT_EQ(2u, tree.m_aggregation->GetColumnCount());
    EXPECT_EQ("InvalidArgument", ETValueTest::CatchETError([&] { tree.m_aggregation->GetColumn(2); }).m_key);
    EXPECT_TRUE(tree.m_aggregation->GetDataNeeded(0));
    EXPECT_EQ(ETRelationalExpr::ROW_COUNT_UNKNOWN, tree.m_aggregation->GetRowCount());
    EXPECT_EQ("ETAggregation", tree.m_aggregation->GetLogString().GetAsUTF8());
    EXPECT_EQ(ET_NT_AGGREGATION, tree.m_aggregation->GetNodeType());
    // A null algebra list is refused.
    AutoPtr<ETValueList> list(new ETValueList());
    EXPECT_EQ("InvalidArgument",
              ETValueTest::CatchETError(
                  [&]
                  {
                      ETAggregation(AutoPtr<ETRelationalExpr>(new SortedRows({SQL_INTEGER}, {})),
                                    std::move(list), nullptr, m_isCanceled, false);
                  })
                  .m_key);
}

// An input of one INTEGER column that counts its moves and may keep its row count to itself.
class CountedRows : public SortedRows
{
public:
    CountedRows(const std::vector<std::vector<Cell>>& in_rows, bool in_knowsCount)
        : SortedRows({SQL_INTEGER}, in_rows), m_knowsCount(in_knowsCount)
    {
    }

    uint64_t GetRowCount() override { return m_knowsCount ? SortedRows::GetRowCount() : ROW_COUNT_UNKNOWN; }

    int m_moves = 0;

protected:
    bool DoMove(const ETMoveRequest& in_request) override
    {
        ++m_moves;
        return SortedRows::DoMove(in_request);
    }

private:
    bool m_knowsCount;
};

// COUNT(*) alone (once or twice) takes the row count an input knows, moving it not once; an input
// that does not know it, or another aggregate beside the count, is read row by row. Either way
// the counts are the rows.
TEST_F(ETAggregationTest, CountAloneTakesTheRowCountTheInputKnows)
{
    struct Case
    {
        const char* m_name;
        bool m_knowsCount;
        bool m_withSum;
        std::vector<std::vector<Cell>> m_rows;
        bool m_isRead;
    };
    const Case kCases[] = {
        {"count known", true, false, {{Cell(4)}, {Cell()}, {Cell(6)}}, false},
        {"count known, empty input", true, false, {}, false},
        {"count unknown", false, false, {{Cell(4)}, {Cell()}, {Cell(6)}}, true},
        {"a sum beside the count", true, true, {{Cell(4)}, {Cell()}, {Cell(6)}}, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        CountedRows* rows = new CountedRows(c.m_rows, c.m_knowsCount);
        AutoPtr<ETValueList> list(new ETValueList());
        list->AddNode(SharedPtr<ETValueExpr>(new ETCountStarAggrFn()));
        list->AddNode(SharedPtr<ETValueExpr>(c.m_withSum ? static_cast<ETValueExpr*>(new Aggregate(rows, 0, true))
                                                         : new ETCountStarAggrFn()));
        AEValueList algebraList;
        ETAggregation aggregation(AutoPtr<ETRelationalExpr>(rows), std::move(list), &algebraList, m_isCanceled,
                                  false);
        for (int run = 0; run < 2; ++run)
        {
            aggregation.Open(DSI::DSI_FORWARD_ONLY);
            ASSERT_TRUE(aggregation.Move(ETMoveRequest(DSI::DSI_DIR_NEXT, 0)));
            AutoPtr<SqlTypeMetadata> type = SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_BIGINT);
            ETDataRequest request(type.Get(), true);
            aggregation.RetrieveData(0, request);
            int64_t count = -1;
            std::memcpy(&count, request.GetSqlData()->GetBuffer(), sizeof(count));
            EXPECT_EQ(static_cast<int64_t>(c.m_rows.size()), count);
            EXPECT_FALSE(aggregation.Move(ETMoveRequest(DSI::DSI_DIR_NEXT, 0)));
            aggregation.Close();
        }
        EXPECT_EQ(c.m_isRead, 0 != rows->m_moves);
    }
}

} // namespace
} // namespace Tests
} // namespace Varav
