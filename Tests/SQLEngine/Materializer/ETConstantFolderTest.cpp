// Expressions of literals alone are computed once, when the tree is built, and give what the
// same expression computed for every row gives: the value, NULL, and the errors, which still
// come at execution and only when a row is computed. Each case sits beside its twin, the same
// expression with one literal read through a CASE per row, which is never folded.
#include "Common/ScopedPlatform.h"
#include "Executor/ETQueryHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace Varav
{
namespace Tests
{
namespace
{

struct FoldCase
{
    // An expression of literals, and its twin computed per row.
    const char* m_expression;
    const char* m_twin;
    // Whether the expression becomes one literal (no arithmetic or conversion left in the
    // tree).
    bool m_isFolded;
};

const FoldCase kFoldCases[] = {
    {"1 + 2", "CASE WHEN ID = ID THEN 1 END + 2", true},
    {"7 * 6 - 2", "CASE WHEN ID = ID THEN 7 END * 6 - 2", true},
    {"-(5) + 1", "-(CASE WHEN ID = ID THEN 5 END) + 1", true},
    {"10 / 4", "CASE WHEN ID = ID THEN 10 END / 4", true},
    // Integer results past the type's range go on as DOUBLE, folded or not.
    {"2147483647 + 2147483647", "CASE WHEN ID = ID THEN 2147483647 END + 2147483647", true},
    {"CAST(9223372036854775807 AS BIGINT) + CAST(1 AS BIGINT)",
     "CAST(CASE WHEN ID = ID THEN 9223372036854775807 END AS BIGINT) + CAST(1 AS BIGINT)", true},
    {"1.5 + 2.25", "CASE WHEN ID = ID THEN 1.5 END + 2.25", true},
    {"1.25 * 3 - 0.5", "CASE WHEN ID = ID THEN 1.25 END * 3 - 0.5", true},
    {"2.5E0 * 4", "CASE WHEN ID = ID THEN 2.5E0 END * 4", true},
    {"CAST(3 AS FLOAT) / 2", "CAST(CASE WHEN ID = ID THEN 3 END AS FLOAT) / 2", true},
    {"CAST(CAST(12 AS SMALLINT) * 2 AS BIGINT)",
     "CAST(CAST(CASE WHEN ID = ID THEN 12 END AS SMALLINT) * 2 AS BIGINT)", true},
    {"CAST(7 AS DECIMAL(10,2)) / 4", "CAST(CASE WHEN ID = ID THEN 7 END AS DECIMAL(10,2)) / 4", true},
    // A conversion that drops digits without a warning folds as well.
    {"CAST(2.75 AS INTEGER) * 2", "CAST(CASE WHEN ID = ID THEN 2.75 END AS INTEGER) * 2", true},
    {"CAST('2020-01-31' AS DATE)", "CAST(CASE WHEN ID = ID THEN '2020-01-31' END AS DATE)", true},
    // NULL is not a literal: nothing to fold, the answer is NULL either way.
    {"1 + CAST(NULL AS INTEGER)", "CASE WHEN ID = ID THEN 1 END + CAST(NULL AS INTEGER)", false},
    {"CAST(NULL AS INTEGER) * 2", "CAST(CASE WHEN ID = ID THEN NULL END AS INTEGER) * 2", false},
    // Failures stay in the tree and fail for a row, as they did.

    {"1 / 0", "CASE WHEN ID = ID THEN 1 END / 0", false},
    {"1.5 / 0", "CASE WHEN ID = ID THEN 1.5 END / 0", false},
    {"CAST(100000 AS SMALLINT) + 1", "CAST(CASE WHEN ID = ID THEN 100000 END AS SMALLINT) + 1", false},
    {"CAST('x' AS INTEGER) + 1", "CAST(CASE WHEN ID = ID THEN 'x' END AS INTEGER) + 1", false},

};

// The store's engine with the standard type names, so that CAST finds its target types.
ETQueryOptions Options()
{
    ETQueryOptions options;
    options.m_hasTypeInfo = true;
    return options;
}

// Whether the select list of the last execution's tree still computes something.
bool ComputesPerRow(ETQueryHarness& io_harness)
{
    const std::string log = io_harness.ExecutionTreeLog();
    const size_t list = log.find("ETValueList");
    return (std::string::npos == list) || (std::string::npos != log.find("ArithmeticExpr", list)) ||
           (std::string::npos != log.find("ETConvert", list));
}

TEST(ETConstantFolderTest, FoldedExpressionsAnswerAsTheirTwinsComputedPerRow)
{
    // Character values convert through the process's encodings.
    ScopedPlatform platform;
    for (const FoldCase& c : kFoldCases)
    {
        SCOPED_TRACE(c.m_expression);
        const std::string from = " FROM STORE.PEOPLE WHERE ID = 1";
        ETQueryHarness harness(Options());
        const ETQueryOutcome folded = harness.Run(std::string("SELECT ") + c.m_expression + from);
        const bool computesPerRow = folded.m_isError || ComputesPerRow(harness);
        const ETQueryOutcome twin = harness.Run(std::string("SELECT ") + c.m_twin + from);
        EXPECT_EQ(twin.Text(), folded.Text());
        EXPECT_EQ(twin.m_key, folded.m_key);
        EXPECT_FALSE(twin.m_isError && !folded.m_isError);
        EXPECT_EQ(!c.m_isFolded, computesPerRow);
        if (c.m_isFolded)
        {
            EXPECT_FALSE(folded.m_isError);
        }
    }
}

TEST(ETConstantFolderTest, FailuresComeAtExecutionForARowOnly)
{
    // Character values convert through the process's encodings.
    ScopedPlatform platform;
    for (const FoldCase& c : kFoldCases)
    {
        SCOPED_TRACE(c.m_expression);
        ETQueryHarness harness(Options());
        // Prepared without a refusal; executed over no rows, nothing fails.
        const std::string sql = std::string("SELECT ") + c.m_expression + " FROM STORE.PEOPLE WHERE ID < 0";
        EXPECT_NO_THROW(harness.Prepare(sql));
        EXPECT_EQ("", harness.Run(sql).Text());
        // Over a row, the same answer the row's computation gives, refusal included.
        const std::string row = std::string("SELECT ") + c.m_expression + " FROM STORE.PEOPLE WHERE ID = 2";
        EXPECT_NO_THROW(harness.Prepare(row));
        const ETQueryOutcome outcome = harness.Run(row);
        const ETQueryOutcome twin =
            harness.Run(std::string("SELECT ") + c.m_twin + " FROM STORE.PEOPLE WHERE ID = 2");
        EXPECT_EQ(twin.m_isError, outcome.m_isError);
        EXPECT_EQ(twin.m_state, outcome.m_state);
        EXPECT_EQ(twin.Text(), outcome.Text());
    }
}

TEST(ETConstantFolderTest, AFoldedFilterConstantSelectsAsBefore)
{
    ScopedPlatform platform;
    ETQueryHarness harness(Options());
    EXPECT_EQ("2\n3\n", harness.RunText("SELECT ID FROM STORE.PEOPLE WHERE ID * 10 BETWEEN 4 * 5 AND 60 / 2 "
                                        "ORDER BY ID"));
    EXPECT_EQ("1\n", harness.RunText("SELECT ID FROM STORE.PEOPLE WHERE ID = CAST('1' AS INTEGER) + 0"));
}

} // namespace
} // namespace Tests
} // namespace Varav
