/*
 * Checks how AEValueExprComposer::Compose rewrites a value list in place for a query that groups
 * or aggregates. Parts that equal a grouping expression, and aggregates, become proxies numbered
 * by their position in the scope's aggregate list, while a column that neither covers is refused.
 * Most tests build values by hand on ComposerStore, register the grouping expressions on the scope
 * first, then compose and compare a text description of the list. The last test takes SQL text
 * through the parser and AEQuerySpecBuilder instead, so HAVING conditions are covered as well as
 * select lists.
 */
#include "AEBuilder/AEBuildHarness.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AEStoreTables.h"
#include "AETree/AETestPaths.h"
#include "AEBuilder/Value/AEValueRestaterFixture.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Relational/AEQuerySpecBuilder.h"
#include "SQLEngine/AEBuilder/Value/AEValueExprComposer.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEAdd.h"
#include "SQLEngine/AETree/Value/AEAggrFunction.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AECountStarAggrFunction.h"
#include "SQLEngine/AETree/Value/AEDefault.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AENegate.h"
#include "SQLEngine/AETree/Value/AENull.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/AETree/Value/AERename.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/AETree/Value/AEValueSubQuery.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"
#include "SQLEngine/Parser/PSParser.h"
#include "SQLEngine/Parser/PSRootParseNode.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AEColumn;
using SQLEngine::AEColumnInfo;
using SQLEngine::AENode;
using SQLEngine::AEQueryScope;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueExprComposer;
using SQLEngine::AEValueList;

typedef SharedPtr<AEValueExpr> ComposerValue;

// The shared outer and nested scopes, both building their select lists.
class ComposerStore : public AEValueRestaterStore
{
public:
    // The base constructor puts only the inner scope into its select list clause. The outer scope,
    // which most tests compose against, has to be set here.
    ComposerStore() { m_outer.SetCurrentClause(SQLEngine::AE_QS_SELECT_LIST); }

    // The column of PEOPLE resolved in the scope (an outer reference when asked).
    ComposerValue Column(AEQueryScope& in_scope, const char* in_name, bool in_isOuter = false)
    {
        // The flag only marks the column as an outer reference. Its query scope is still in_scope,
        // so a test can get an outer reference without building a second query.
        return MakeColumn(in_scope, in_name, in_isOuter);
    }

    // The composition of the list, one description per element, or the refusal.
    std::string ComposeList(AEValueList* in_list, AEQueryScope& in_scope)
    {
        try
        {
            // Compose changes the list itself and hands back nothing that is used here, so the
            // caller's list holds the composed values afterwards.
            AEValueExprComposer::Compose(in_list, &in_scope);
        }
        catch (const Support::ErrorException& e)
        {
            // A refusal replaces the whole description, so elements composed before the failing
            // one do not show in the result.
            return AlgebraErrorText(e);
        }
        return DescribeElements(in_list);
    }
};

TEST(AEValueExprComposerTest, SelectItemsOfAGroupedQueryBecomeProxiesOfItsGroupingAndAggregates)
{
    ComposerStore store;
    AEQueryScope& scope = store.Outer();
    // Grouping expressions must be registered before composing, because Compose matches against
    // what the scope already holds. AGE takes position 0, which pushes the first aggregate to
    // position 1.
    ASSERT_FALSE(scope.AddGroupingExpr(store.Column(scope, "AGE")).IsNull());

    // AGE, AGE + 1, SUM(ID), SUM(ID) again, COUNT(*), 7, NULL, a parameter, an outer reference,
    // and an alias over SUM(DEPT_ID).
    AutoPtr<AEValueList> list = AEValueRestaterList({
        store.Column(scope, "AGE"),
        ComposerStore::Add(store.Column(scope, "AGE"), ComposerStore::Number("1")),
        ComposerStore::Sum(store.Column(scope, "ID")),
        ComposerStore::Sum(store.Column(scope, "ID")),
        ComposerValue(new SQLEngine::AECountStarAggrFunction()),
        ComposerStore::Number("7"),
        ComposerValue(new SQLEngine::AENull()),
        ComposerValue(new SQLEngine::AEParameter(1, false, nullptr)),
        store.Column(scope, "NAME", true),
        ComposerValue(
            new SQLEngine::AERename(ComposerStore::Sum(store.Column(scope, "DEPT_ID")), varav_wstring("S"))),
    });
    // AGE matches the grouping expression at #0, also as an operand inside AGE + 1, where the
    // addition and its literal stay. The first SUM(ID) is appended as #1 and the second, a
    // separate but equal tree, reuses #1. COUNT(*) then gets #2 and SUM(DEPT_ID) #3, under a
    // rename that is kept. The literal, NULL, the parameter and the outer reference do not vary
    // within a group and pass through unchanged.
    EXPECT_EQ("proxy outer #0\n"
              "AEAdd\n    proxy outer #0\n    AELiteral: 1; Unsigned Integer Literal\n"
              "proxy outer #1\n"
              "proxy outer #1\n"
              "proxy outer #2\n"
              "AELiteral: 7; Unsigned Integer Literal\n"
              "AENull\n"
              "AEParameter\n"
              "AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
              "AERename: S\n    proxy outer #3\n",
              store.ComposeList(list.Get(), scope));
    // The grouping expression, then SUM(ID) once, COUNT(*) and SUM(DEPT_ID).
    ASSERT_NE(nullptr, scope.GetAggrList());
    EXPECT_EQ(4u, scope.GetAggrList()->GetChildCount());
}

TEST(AEValueExprComposerTest, AnExpressionEqualToAGroupingExpressionIsReplacedWhole)
{
    ComposerStore store;
    AEQueryScope& scope = store.Outer();
    // Each AGE + 1 in this test is a separate tree, so a match has to come from comparing
    // structure, not node addresses.
    ASSERT_FALSE(
        scope.AddGroupingExpr(ComposerStore::Add(store.Column(scope, "AGE"), ComposerStore::Number("1")))
            .IsNull());
    AutoPtr<AEValueList> list = AEValueRestaterList({
        ComposerStore::Add(store.Column(scope, "AGE"), ComposerStore::Number("1")),
        ComposerValue(new SQLEngine::AENegate(
            ComposerStore::Add(store.Column(scope, "AGE"), ComposerStore::Number("1")))),
    });
    // AGE alone is not grouped here, so a node must be compared as a whole before its operands are
    // visited: going down into AGE + 1 first would end in a refusal. The negation matches nothing
    // itself, is kept, and has its operand replaced.
    EXPECT_EQ("proxy outer #0\nAENegate\n    proxy outer #0\n", store.ComposeList(list.Get(), scope));
}

TEST(AEValueExprComposerTest, ValuesThatDependOnUngroupedRowsAreRefused)
{
    // The value is made by a function because its columns need the scope of a store that is only
    // created inside the loop.
    struct Case
    {
        const char* m_name;
        bool m_grouped;
        std::function<ComposerValue(ComposerStore&, AEQueryScope&)> m_value;
        const char* m_error;
    };
    // The error text names the offending node, not the whole element: for AGE + 1 it is
    // STORE.PEOPLE.AGE. DEFAULT has no column to name, so its node name appears instead.
    const Case kCases[] = {
        // SELECT NAME FROM PEOPLE GROUP BY CITY
        {"column not grouped", true, [](ComposerStore& s, AEQueryScope& q) { return s.Column(q, "NAME"); },
         "error NonGroupingColInSelList 42000: STORE.PEOPLE.NAME"},
        // SELECT NAME, COUNT(*) FROM PEOPLE: aggregating without GROUP BY
        {"column beside an aggregate", false,
         [](ComposerStore& s, AEQueryScope& q) { return s.Column(q, "NAME"); },
         "error NonGroupingColInSelList 42000: STORE.PEOPLE.NAME"},
        {"column inside an expression", true,
         [](ComposerStore& s, AEQueryScope& q)
         { return ComposerStore::Add(s.Column(q, "AGE"), ComposerStore::Number("1")); },
         "error NonGroupingColInSelList 42000: STORE.PEOPLE.AGE"},
        {"DEFAULT", true,
         [](ComposerStore&, AEQueryScope&) { return ComposerValue(new SQLEngine::AEDefault()); },
         "error NonGroupingColInSelList 42000: AEDefault"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        // A fresh store for each case keeps grouping expressions of one case from satisfying a
        // column of the next.
        ComposerStore store;
        AEQueryScope& scope = store.Outer();
        // When m_grouped is false the scope has neither a grouping expression nor an aggregate,
        // and the column is still refused. Compose therefore treats the query as aggregating;
        // deciding whether it applies at all is up to the caller.
        if (c.m_grouped)
        {
            scope.AddGroupingExpr(store.Column(scope, "CITY"));
        }
        AutoPtr<AEValueList> list = AEValueRestaterList({c.m_value(store, scope)});
        EXPECT_EQ(c.m_error, store.ComposeList(list.Get(), scope));
    }
}

TEST(AEValueExprComposerTest, AnAggregateOfAnotherScopeOrAnEmptyListIsAnInternalError)
{
    ComposerStore store;
    // The summed column belongs to the outer scope and is not flagged as an outer reference, yet
    // the list is composed for the inner scope. That mismatch is reported as a logic error, not as
    // a mistake in the SQL.
    AutoPtr<AEValueList> list = AEValueRestaterList({ComposerStore::Sum(store.Column(store.Outer(), "AGE"))});
    EXPECT_EQ(SQLEngine::SE_EK_LOGIC_ERROR.GetAsUTF8(),
              CatchAlgebraError([&] { AEValueExprComposer::Compose(list.Get(), &store.Inner()); }).m_key);
    // An empty list breaks a precondition of Compose and gives the invalid argument key, distinct
    // from the logic error above.
    AEValueList empty;
    EXPECT_EQ(Support::SI_EK_INVALID_ARG.GetAsUTF8(),
              CatchAlgebraError([&] { AEValueExprComposer::Compose(&empty, &store.Outer()); }).m_key);
}

TEST(AEValueExprComposerTest, ADeepExpressionIsRefusedOnASmallStackWithoutCrashing)
{
    ComposerStore store;
    AEQueryScope& scope = store.Outer();
    // NAME is grouped and AGE appears only inside SUM, so the grouping rules give no cause for
    // refusal. Depth is the only reason left for the expected error.
    scope.AddGroupingExpr(store.Column(scope, "NAME"));
    // Built and released on this thread; only the composition runs on the small stack.
    ComposerValue value = ComposerStore::Sum(store.Column(scope, "AGE"));
    // Each pass wraps the previous value, giving 20000 nested negations over the SUM. None of them
    // equals the grouping expression, so the composer has to descend level by level.
    for (int i = 0; i < 20000; ++i)
    {
        value = ComposerValue(new SQLEngine::AENegate(value));
    }
    AutoPtr<AEValueList> list = AEValueRestaterList({value});
    // Drops the local reference, so the tree is held through the list while it is composed.
    value.Clear();
    EXPECT_EQ("StatementNestedTooDeeply",
              RunAlgebraOnSmallStack([&] { AEValueExprComposer::Compose(list.Get(), &scope); }));
}

// The query specification of the text built in an outermost scope over the seeded store, as
// the build harness dumps it, or the refusal.
std::string ComposerPrepareQuery(const std::string& in_sql)
{
    AEBuildTest::AEBuildHarness harness(std::string(AETestSourceDir()) +
                                        "/Tests/SQLEngine/Corpus/Seeds/Store.seed");
    // A prepare gives the engine the context that names are resolved with.
    harness.Prepare("SELECT 1");
    AEBuildTest::AEBuildConnection connection(AEBuildTest::AEBuildOptions{});
    try
    {
        // The parse tree is kept in a local because the builder reads its root node below.
        AutoPtr<SQLEngine::PSRootParseNode> root(
            SQLEngine::PSParser::Parse(&connection, varav_wstring(in_sql.c_str()), false));
        // Constructing the scope from the engine, not from a parent scope, makes it outermost. It
        // is declared before the builder, which keeps using it, and so is destroyed after it.
        AEQueryScope scope(&harness.Engine());
        SQLEngine::AEQuerySpecBuilder builder(&scope);
        AutoPtr<SQLEngine::AERelationalExpr> query = builder.Build(root->GetRootNode());
        // The dump is turned into a string while the query, scope and parse tree still exist; all
        // of them are released on return.
        return AEBuildTest::AEBuildTreeDump(query.Get());
    }
    catch (const Support::ErrorException& e)
    {
        // The "error " prefix lets the test below tell a refusal from a tree dump.
        return "error " + AEBuildTest::AEBuildErrorOf(e).Text();
    }
}

TEST(AEValueExprComposerTest, SelectListsAndHavingConditionsOfStatementsAreComposed)
{
    struct Case
    {
        const char* m_sql;
        // A part of the dump, or the whole refusal.
        const char* m_expected;
    };
    // Column numbers follow the aggregate list: with GROUP BY CITY the grouping column is #0, so
    // COUNT(*) is #1 and SUM(AGE) #2, whereas without GROUP BY the first aggregate is #0. The
    // leading spaces in the expected text are part of the match, so the fragments also fix the
    // nesting depth.
    const Case kCases[] = {
        // Grouped columns, expressions over them and aggregates become proxies.
        {"SELECT CITY, COUNT(*), SUM(AGE) FROM PEOPLE GROUP BY CITY",
         "    AEValueList\n"
         "        AEProxyColumn: STORE.PEOPLE.CITY\n"
         "        AERename: EXPR_1\n"
         "            AEProxyColumn: AEAggregate - column #1\n"
         "        AERename: EXPR_2\n"
         "            AEProxyColumn: AEAggregate - column #2\n"},
        // The same aggregate twice is listed once.
        {"SELECT SUM(AGE), SUM(AGE) FROM PEOPLE", "        AERename: EXPR_1\n"
                                                  "            AEProxyColumn: AEAggregate - column #0\n"
                                                  "        AERename: EXPR_2\n"
                                                  "            AEProxyColumn: AEAggregate - column #0\n"},
        // A literal stays as written.
        {"SELECT 7, COUNT(*) FROM PEOPLE", "            AELiteral: 7; Unsigned Integer Literal\n"},
        {"SELECT CITY FROM PEOPLE GROUP BY CITY HAVING COUNT(*) > 1",
         "        AEComparison: GT\n"
         "            AEValueList\n"
         "                AEProxyColumn: AEAggregate - column #1\n"},
        {"SELECT CITY FROM PEOPLE GROUP BY CITY HAVING NAME = 'x'",
         "error NonGroupingColInSelList 42000: STORE.PEOPLE.NAME"},
        {"SELECT CITY, NAME FROM PEOPLE GROUP BY CITY",
         "error NonGroupingColInSelList 42000: STORE.PEOPLE.NAME"},
        {"SELECT AGE + 1, COUNT(*) FROM PEOPLE", "error NonGroupingColInSelList 42000: STORE.PEOPLE.AGE"},
        // A parameter marker, like a literal, is one value for every group.
        {"SELECT CITY, ? FROM PEOPLE GROUP BY CITY", "        AERename: EXPR_1\n"
                                                     "            AEParameter\n"},
        {"SELECT CITY FROM PEOPLE GROUP BY CITY HAVING COUNT(*) > ?",
         "        AEComparison: GT\n"
         "            AEValueList\n"
         "                AEProxyColumn: AEAggregate - column #1\n"
         "            AEValueList\n"
         "                AEParameter\n"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        const std::string built = ComposerPrepareQuery(c.m_sql);
        // A search with rfind from position 0 can only match at the start, so this is a prefix
        // test.
        if (0 == std::string(c.m_expected).rfind("error ", 0))
        {
            EXPECT_EQ(c.m_expected, built);
        }
        else
        {
            // Only a fragment is expected here, so the full dump is printed on failure to show
            // what was built instead.
            EXPECT_NE(std::string::npos, built.find(c.m_expected)) << built;
        }
    }
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
