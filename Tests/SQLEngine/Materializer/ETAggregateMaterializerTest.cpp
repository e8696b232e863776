// Aggregations: ungrouped ones read their input directly; grouped ones get a projection of the
// grouping expressions and aggregate arguments under them, sorted on the grouping columns, and
// their aggregation list reads the projection through proxy columns.
#include "ETRelationalTestSupport.h"

#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AEAggregate.h"
#include "SQLEngine/AETree/Relational/AEProject.h"
#include "SQLEngine/AETree/Value/AEAggrFunction.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/Materializer/ETAggregateMaterializer.h"

#include <gtest/gtest.h>

using namespace Varav;
using namespace Varav::SQLEngine;
using namespace Varav::Support;
using namespace Varav::Tests;
using namespace Varav::Tests::ETRelationalTest;

namespace ETAggregateMaterializerTestCases
{

// The first aggregation node of the tree.
AEAggregate* FindAggregate(AENode* in_root)
{
    for (AETreeWalker walker(in_root); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (AE_NT_AGGREGATE == node->GetNodeType())
        {
            return node->GetAsRelationalExpr()->GetAsAggregate();
        }
    }
    return nullptr;
}

// The aggregation list as text: "proxy N" for a proxy column of the projection's column N,
// "AGGR(argument)" for an aggregate function, "COUNT(*)", or the node's kind.
std::string AggregationListText(AEValueList* in_list)
{
    std::string text;
    for (uint32_t i = 0; i < in_list->GetChildCount(); ++i)
    {
        AEValueExpr* element = in_list->GetElement(i);
        std::string item;
        if (AE_NT_PROXY_COLUMN == element->GetNodeType())
        {
            item = "proxy " + std::to_string(element->GetAsProxyColumn()->GetColumnNumber());
        }
        else if (AE_NT_AGGR_FUNCTION == element->GetNodeType())
        {
            AEValueExpr* argument = element->GetAsAggrFunction()->GetOperand();
            item = "AGGR(" +
                   ((AE_NT_PROXY_COLUMN == argument->GetNodeType())
                        ? "proxy " + std::to_string(argument->GetAsProxyColumn()->GetColumnNumber())
                        : std::string(AE_NT_LITERAL == argument->GetNodeType() ? "literal" : "other")) +
                   ")";
        }
        else if (AE_NT_COUNT_STAR_AGGR_FUNCTION == element->GetNodeType())
        {
            item = "COUNT(*)";
        }
        else
        {
            item = "other";
        }
        text += (text.empty() ? "" : ", ") + item;
    }
    return text;
}

struct AggregateCase
{
    const char* m_sql;
    const char* m_shape;
    // The aggregation's operand after materialization: the projection's length, or -1 when the
    // operand is still the table.
    int m_projected;
    const char* m_list;
};

const AggregateCase AGGREGATE_CASES[] = {
    // Without GROUP BY: directly over the input, nothing rewritten.
    {"SELECT SUM(AGE) FROM STORE.PEOPLE", "ETProject(ETAggregation(ETTable))", -1, "AGGR(other)"},
    // GROUP BY a, b with SUM(c): projection (a, b, c), list (proxy 0, proxy 1, SUM(proxy 2)).
    {"SELECT CITY, AGE, SUM(DEPT_ID) FROM STORE.PEOPLE GROUP BY CITY, AGE",
     "ETProject(ETAggregation(ETDistinctMove(ETSort(ETProject(ETTable)))))", 3, "proxy 0, proxy 1, AGGR(proxy 2)"},
    // COUNT(*) adds no column.
    {"SELECT CITY, COUNT(*) FROM STORE.PEOPLE GROUP BY CITY",
     "ETProject(ETAggregation(ETDistinctMove(ETSort(ETProject(ETTable)))))", 1, "proxy 0, COUNT(*)"},
    // An aggregate over a constant keeps its argument.
    {"SELECT CITY, SUM(1) FROM STORE.PEOPLE GROUP BY CITY",
     "ETProject(ETAggregation(ETDistinctMove(ETSort(ETProject(ETTable)))))", 1, "proxy 0, AGGR(literal)"},
};

class ETAggregateMaterializerTest : public ::testing::TestWithParam<AggregateCase>
{
};

TEST_P(ETAggregateMaterializerTest, RewritesGroupedInputs)
{
    const AggregateCase& c = GetParam();
    ETRelStore store;
    ASSERT_EQ(std::string(c.m_shape), store.Shape(c.m_sql)) << c.m_sql;

    AEAggregate* aggregate = FindAggregate(store.Root());
    ASSERT_NE(nullptr, aggregate);
    AERelationalExpr* operand = aggregate->GetOperand();
    if (c.m_projected < 0)
    {
        EXPECT_EQ(AE_NT_TABLE, operand->GetNodeType()) << c.m_sql;
    }
    else
    {
        ASSERT_EQ(AE_NT_PROJECT, operand->GetNodeType()) << c.m_sql;
        EXPECT_EQ(static_cast<uint32_t>(c.m_projected), operand->GetAsProject()->GetProjectionList()->GetChildCount())
            << c.m_sql;
    }
    EXPECT_EQ(std::string(c.m_list), AggregationListText(aggregate->GetAggregationList())) << c.m_sql;
}

INSTANTIATE_TEST_SUITE_P(Aggregates, ETAggregateMaterializerTest, ::testing::ValuesIn(AGGREGATE_CASES));

// A filter above an aggregation is not offered to its input.
TEST(ETAggregateMaterializerFilterTest, FiltersStayAboveTheAggregation)
{
    const char* const texts[] = {
        "SELECT * FROM (SELECT CITY, COUNT(*) AS N FROM STORE.PEOPLE GROUP BY CITY) G WHERE G.CITY = 'Oslo'",
        "SELECT CITY FROM STORE.PEOPLE GROUP BY CITY HAVING CITY = 'Oslo'",
    };
    for (const char* text : texts)
    {
        ETRelStore store;
        const std::string shape = store.Shape(text);
        EXPECT_EQ(std::string::npos, shape.find("error")) << shape;
        EXPECT_EQ(0u, store.m_offered["PEOPLE"]) << text;
    }
}

TEST(ETAggregateMaterializerFilterTest, ANullMaterializerIsRefused)
{
    CaughtError caught = CatchError([] { ETAggregateMaterializer materializer(nullptr, nullptr); });
    EXPECT_TRUE(caught.m_thrown);
    EXPECT_EQ("InvalidArgument", caught.m_key);
}

} // namespace ETAggregateMaterializerTestCases
