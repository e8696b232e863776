// TOP n and TOP n PERCENT over inputs of known and unknown size: how many rows pass, when the
// input is moved, and which counts are refused.
#include "Executor/ETree/Relational/ETSortTestSupport.h"

#include "SQLEngine/Executor/ETree/Relational/ETTop.h"

#include <gtest/gtest.h>

using namespace Varav::SQLEngine;
using namespace Varav::Support;

namespace Varav
{
namespace Tests
{
namespace
{

using ETSortSupport::Cell;
using ETSortSupport::Count;
using ETSortSupport::Rows;

// Checks how a TOP node bounds its input, using a generated input whose rows read "1", "2", "3"
// and so on, so the text of a row shows its place. The node works out its limit at Open from the
// count expression and, for a percentage, from the input's row count; later moves are passed on
// only until that limit. The node owns the input, but the tests keep a raw pointer to read its
// counters and to make its row count unknown. That pointer is good only while the node lives.
Rows* TopTestInput(uint64_t in_rows)
{
    return new Rows({SQL_INTEGER}, in_rows,
                    [](uint64_t in_row, uint16_t) { return Cell(static_cast<int64_t>(in_row + 1)); });
}

TEST(ETTopTest, PassesOnAtMostTheLimit)
{
    struct Case
    {
        const char* m_name;
        SharedPtr<ETValueExpr> m_count;
        bool m_isPercent;
        uint64_t m_inputRows;
        uint64_t m_expectedRows;
        // Moves asked of the input while every row is read: a TOP never moves it past its limit.
        uint64_t m_expectedMoves;
    };
    // Percentages round down: 50 percent of 3 is 1.5, so 1 row passes, and 25 percent of 10 is
    // 2.5, so 2 pass. Only TOP 5 of 3 sees the input run dry, which takes a fourth, failing move;
    // TOP 3 of 3 stops at its limit after three.
    const Case kCases[] = {
        {"TOP 0", Count::Of(0), false, 3, 0, 0},
        {"TOP 5 of 3", Count::Of(5), false, 3, 3, 4},
        {"TOP 2 of 10", Count::Of(2), false, 10, 2, 2},
        {"TOP 3 of 3", Count::Of(3), false, 3, 3, 3},
        {"TOP 50 PERCENT of 3", Count::Of(50), true, 3, 1, 1},
        {"TOP 25 PERCENT of 10", Count::Of(25), true, 10, 2, 2},
        {"TOP 100 PERCENT of 3", Count::Of(100), true, 3, 3, 3},
        {"TOP 0 PERCENT of 3", Count::Of(0), true, 3, 0, 0},
        {"TOP 99.9 PERCENT of 1000", Count::Of(99.9), true, 1000, 999, 999},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        Rows* input = TopTestInput(c.m_inputRows);
        ETTop top(AutoPtr<ETRelationalExpr>(input), c.m_count, c.m_isPercent);
        top.Open(DSI::DSI_FORWARD_ONLY);
        // The limit may be larger than the input, as with 5 of 3, so the smaller of the two is
        // compared.
        EXPECT_EQ(c.m_expectedRows, top.GetLimit() < c.m_inputRows ? top.GetLimit() : c.m_inputRows);
        EXPECT_EQ(c.m_expectedRows, top.GetRowCount());
        const std::vector<std::string> rows = ETSortSupport::ReadAll(top);
        ASSERT_EQ(c.m_expectedRows, rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
        {
            EXPECT_EQ(std::to_string(i + 1), rows[i]);
        }
        // Checked after reading to the end, so it includes the last move, which the node answers
        // by itself once the limit is reached.
        EXPECT_EQ(c.m_expectedMoves, input->m_moves);
        top.Close();
    }
}

// A NULL count reads a buffer whose content means nothing: it is refused as a negative count is.
TEST(ETTopTest, RefusesCountsItCannotUse)
{
    struct Case
    {
        const char* m_name;
        SharedPtr<ETValueExpr> m_count;
        bool m_isPercent;
        bool m_knowsRowCount;
        const char* m_key;
    };
    // A count must be whole, while a percentage may have a fraction, as 99.9 does above. NaN has
    // its own case because it compares false with both 0 and 100, so a plain range check would let
    // it through.
    const Case kCases[] = {
        {"NULL count", Count::Null(), false, true, "InvalidValueForTopN"},
        {"negative count", Count::Of(-1), false, true, "InvalidValueForTopN"},
        {"fractional count", Count::Of(2.5), false, true, "InvalidValueForTopN"},
        {"NULL percentage", Count::Null(), true, true, "InvalidValueForTopPercent"},
        {"negative percentage", Count::Of(-1), true, true, "InvalidValueForTopPercent"},
        {"percentage above 100", Count::Of(150), true, true, "InvalidValueForTopPercent"},
        {"NaN percentage", Count::Of(std::nan("")), true, true, "InvalidValueForTopPercent"},
        {"percentage of an unknown count", Count::Of(50), true, false, "TopPercentCantComputeRowCount"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        Rows* input = TopTestInput(3);
        // Must be set before Open, which is when a percentage asks for the row count.
        input->m_knowsRowCount = c.m_knowsRowCount;
        // Built outside the try block: a bad count must pass the constructor and be refused only
        // by Open.
        ETTop top(AutoPtr<ETRelationalExpr>(input), c.m_count, c.m_isPercent);
        try
        {
            top.Open(DSI::DSI_FORWARD_ONLY);
            ADD_FAILURE() << "opened with limit " << top.GetLimit();
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ(c.m_key, e.GetMessageKeyOrText().GetAsUTF8());
        }
    }
}

TEST(ETTopTest, ResetRestartsTheCountWithoutReadingTheCountAgain)
{
    Rows* input = TopTestInput(5);
    // 40 percent of 5 rows gives a limit of 2.
    ETTop top(AutoPtr<ETRelationalExpr>(input), Count::Of(40), true);
    top.Open(DSI::DSI_FORWARD_ONLY);
    EXPECT_EQ((std::vector<std::string>{"1", "2"}), ETSortSupport::ReadAll(top));
    // The percentage keeps the row count seen at Open.
    input->m_knowsRowCount = false;
    // Working out the percentage again would now fail with TopPercentCantComputeRowCount, so a
    // successful second reading shows that the limit was kept.
    top.Reset();
    // The reset must reach the input too, or the second reading would go on from row 3.
    EXPECT_EQ(1, input->m_resets);
    EXPECT_EQ((std::vector<std::string>{"1", "2"}), ETSortSupport::ReadAll(top));
    EXPECT_TRUE(top.IsOpen());
    top.Close();
    EXPECT_FALSE(top.IsOpen());
}

TEST(ETTopTest, RefusesMovesItCannotBound)
{
    struct Case
    {
        DSI::DSIDirection m_direction;
    };
    const Case kCases[] = {{DSI::DSI_DIR_LAST}, {static_cast<DSI::DSIDirection>(5)}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_direction);
        ETTop top(AutoPtr<ETRelationalExpr>(TopTestInput(3)), Count::Of(2), false);
        top.Open(DSI::DSI_FORWARD_ONLY);
        // Open succeeds for both; the refusal comes from the move itself.
        EXPECT_THROW(top.Move(ETMoveRequest(c.m_direction, 0)), ErrorException);
    }
    // A missing count or a missing input is refused at construction, unlike a bad count value,
    // which is found at Open.
    EXPECT_THROW(ETTop(AutoPtr<ETRelationalExpr>(TopTestInput(3)), SharedPtr<ETValueExpr>(), false),
                 ErrorException);
    EXPECT_THROW(ETTop(AutoPtr<ETRelationalExpr>(), Count::Of(1), false), ErrorException);
}

TEST(ETTopTest, ShowsItsChildrenAndName)
{
    SharedPtr<ETValueExpr> count = Count::Of(1);
    Rows* input = TopTestInput(1);
    ETTop top(AutoPtr<ETRelationalExpr>(input), count, false);
    EXPECT_EQ("ETTop", top.GetLogString().GetAsUTF8());
    EXPECT_EQ(ET_NT_TOP, top.GetNodeType());
    ASSERT_EQ(2u, top.GetChildCount());
    // Child 0 is the input and child 1 the count expression; both are the very objects passed in,
    // not copies.
    EXPECT_EQ(input, top.GetChild(0));
    EXPECT_EQ(count.Get(), top.GetChild(1));
    EXPECT_EQ(count.Get(), top.GetValueExpr());
}

} // namespace
} // namespace Tests
} // namespace Varav
