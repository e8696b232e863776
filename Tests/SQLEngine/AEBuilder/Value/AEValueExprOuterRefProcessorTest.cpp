#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AEStoreTables.h"
#include "AETree/AETestPaths.h"
#include "AEBuilder/Value/AEValueRestaterFixture.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Value/AEValueExprOuterRefProcessor.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEAdd.h"
#include "SQLEngine/AETree/Value/AEAggrFunction.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AECountStarAggrFunction.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AEColumnInfo;
using SQLEngine::AENode;
using SQLEngine::AEQSClauseType;
using SQLEngine::AEQueryScope;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueExprOuterRefProcessor;
using SQLEngine::AEValueList;

typedef SharedPtr<AEValueExpr> OuterRefValue;

// The shared outer query and the sub-query nested in it, which builds its select list.
class OuterRefStore : public AEValueRestaterStore
{
public:
    // A column of PEOPLE resolved in the scope; seen from the inner scope, a column of the outer
    // one is an outer reference.
    OuterRefValue Column(AEQueryScope& in_scope, const char* in_name)
    {
        return MakeColumn(in_scope, in_name, &in_scope != &m_inner);
    }

    // The inner scope's value list processed in place, one description per element, or the
    // refusal.
    std::string ProcessList(AEValueList* in_list)
    {
        try
        {
            AEValueExprOuterRefProcessor::Process(in_list, &m_inner);
        }
        catch (const Support::ErrorException& e)
        {
            return AlgebraErrorText(e);
        }
        return DescribeElements(in_list);
    }
};

TEST(AEValueExprOuterRefProcessorTest, OuterReferencesFollowTheClauseTheOuterQueryBuilds)
{
    struct Case
    {
        const char* m_name;
        // The outer query's clause, and whether it is grouped by AGE and by AGE + 1.
        AEQSClauseType m_outerClause;
        bool m_grouped;
        std::function<OuterRefValue(OuterRefStore&)> m_value;
        const char* m_result;
        // How many columns the outer scope recorded for its select list.
        size_t m_recorded;
    };
    const Case kCases[] = {
        // A sub-query in the HAVING of a query grouped by AGE: the outer AGE is a grouping proxy.
        {"grouped column under HAVING", SQLEngine::AE_QS_HAVING, true,
         [](OuterRefStore& s) { return s.Column(s.Outer(), "AGE"); }, "proxy outer #0\n", 0},
        {"grouped expression under HAVING, replaced whole", SQLEngine::AE_QS_HAVING, true,
         [](OuterRefStore& s)
         { return OuterRefStore::Add(s.Column(s.Outer(), "AGE"), OuterRefStore::Number("1")); },
         "proxy outer #1\n", 0},
        {"ungrouped column under HAVING", SQLEngine::AE_QS_HAVING, true,
         [](OuterRefStore& s) { return s.Column(s.Outer(), "NAME"); },
         "error NonGroupingColInSelList 42000: STORE.PEOPLE.NAME", 0},
        // In the select list of an aggregating query, an aggregate of outer columns moves to the
        // outer query; one of inner columns stays.
        {"outer aggregate in an aggregating select list", SQLEngine::AE_QS_SELECT_LIST, true,
         [](OuterRefStore& s) { return OuterRefStore::Sum(s.Column(s.Outer(), "ID")); }, "proxy outer #2\n",
         0},
        {"inner aggregate in an aggregating select list", SQLEngine::AE_QS_SELECT_LIST, true,
         [](OuterRefStore& s) { return OuterRefStore::Sum(s.Column(s.Inner(), "ID")); },
         "AEAggrFunction: SUM ALL\n    AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n", 0},
        // In the select list of a query that does not aggregate, the column is recorded there
        // and stays an outer reference.
        {"column in a plain select list", SQLEngine::AE_QS_SELECT_LIST, false,
         [](OuterRefStore& s) { return s.Column(s.Outer(), "NAME"); },
         "AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n", 1},
        // Under WHERE, nothing changes and nothing is recorded.
        {"column under WHERE", SQLEngine::AE_QS_WHERE, true,
         [](OuterRefStore& s) { return s.Column(s.Outer(), "NAME"); },
         "AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n", 0},
        // The sub-query's own columns, parameters and COUNT(*) stay.
        {"inner column under HAVING", SQLEngine::AE_QS_HAVING, true,
         [](OuterRefStore& s) { return s.Column(s.Inner(), "NAME"); },
         "AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n", 0},
        {"parameter", SQLEngine::AE_QS_HAVING, true,
         [](OuterRefStore&) { return OuterRefValue(new SQLEngine::AEParameter(1, false, nullptr)); },
         "AEParameter\n", 0},
        {"COUNT(*)", SQLEngine::AE_QS_HAVING, true,
         [](OuterRefStore&) { return OuterRefValue(new SQLEngine::AECountStarAggrFunction()); },
         "AECountStarAggrFunction\n", 0},
        // A mixed expression is processed part by part.
        {"inner plus grouped outer under HAVING", SQLEngine::AE_QS_HAVING, true,
         [](OuterRefStore& s)
         { return OuterRefStore::Add(s.Column(s.Inner(), "ID"), s.Column(s.Outer(), "AGE")); },
         "AEAdd\n    AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n    proxy outer #0\n", 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        OuterRefStore store;
        AEQueryScope& outer = store.Outer();
        if (c.m_grouped)
        {
            outer.SetCurrentClause(SQLEngine::AE_QS_GROUP_BY);
            outer.AddGroupingExpr(store.Column(outer, "AGE"));
            outer.AddGroupingExpr(OuterRefStore::Add(store.Column(outer, "AGE"), OuterRefStore::Number("1")));
        }
        outer.SetCurrentClause(c.m_outerClause);
        AutoPtr<AEValueList> list = AEValueRestaterList({c.m_value(store)});
        EXPECT_EQ(c.m_result, store.ProcessList(list.Get()));
        EXPECT_EQ(c.m_recorded, outer.GetSelListSubQueryColRefs().size());
    }
}

TEST(AEValueExprOuterRefProcessorTest, AnExistingProxyOrAnEmptyListIsRefused)
{
    OuterRefStore store;
    AEQueryScope& outer = store.Outer();
    outer.SetCurrentClause(SQLEngine::AE_QS_GROUP_BY);
    OuterRefValue proxy = outer.AddGroupingExpr(store.Column(outer, "AGE"));
    outer.SetCurrentClause(SQLEngine::AE_QS_HAVING);
    // The proxy's log text, the message's parameter, needs a relation to stand on.
    proxy->GetAsProxyColumn()->SetRelationalExpr(store.People());
    AutoPtr<AEValueList> list = AEValueRestaterList({proxy});
    EXPECT_EQ(
        "NonGroupingColInSelList",
        CatchAlgebraError([&] { AEValueExprOuterRefProcessor::Process(list.Get(), &store.Inner()); }).m_key);
    AEValueList empty;
    EXPECT_EQ(
        Support::SI_EK_INVALID_ARG.GetAsUTF8(),
        CatchAlgebraError([&] { AEValueExprOuterRefProcessor::Process(&empty, &store.Inner()); }).m_key);
}

TEST(AEValueExprOuterRefProcessorTest, ADeepExpressionIsRefusedOnASmallStackWithoutCrashing)
{
    OuterRefStore store;
    AEQueryScope& outer = store.Outer();
    outer.SetCurrentClause(SQLEngine::AE_QS_GROUP_BY);
    outer.AddGroupingExpr(store.Column(outer, "NAME"));
    outer.SetCurrentClause(SQLEngine::AE_QS_HAVING);
    // Built and released on this thread; only the processing runs on the small stack.
    OuterRefValue value = store.Column(outer, "AGE");
    for (int i = 0; i < 20000; ++i)
    {
        value = OuterRefStore::Add(store.Column(store.Inner(), "ID"), value);
    }
    AutoPtr<AEValueList> list = AEValueRestaterList({value});
    value.Clear();
    EXPECT_EQ(
        "StatementNestedTooDeeply",
        RunAlgebraOnSmallStack([&] { AEValueExprOuterRefProcessor::Process(list.Get(), &store.Inner()); }));
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
