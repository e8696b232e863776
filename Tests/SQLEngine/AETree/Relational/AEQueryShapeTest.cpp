// Query shapes over the seeded store, built by hand as the builders build them from the SQL text
// of each case: the tree's outline and its output columns are pinned per case, so the same
// statement built from its text can be compared line for line.
#include "AETree/AETestPaths.h"
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AEStoreTables.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AENullPredicate.h"
#include "SQLEngine/AETree/Relational/AEAggregate.h"
#include "SQLEngine/AETree/Relational/AEDistinct.h"
#include "SQLEngine/AETree/Relational/AEProject.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/AETree/Relational/AETop.h"
#include "SQLEngine/AETree/Value/AEAggrFunction.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AECountStarAggrFunction.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/AETree/Value/AERename.h"
#include "SQLEngine/AETree/Value/AEValueList.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AEAggregate;
using SQLEngine::AENode;
using SQLEngine::AEProxyColumn;
using SQLEngine::AERelationalExpr;
using SQLEngine::AETable;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueList;

// The pieces a case builds its tree from: STORE.PEOPLE (ID, NAME, CITY, AGE, DEPT_ID) and the
// scope of the query specification.
class QueryShapeBuilder
{
public:
    // The table is opened from the store, so the store has to be initialized first. The order in
    // which the members are declared decides that, not the order written here.
    QueryShapeBuilder()
        : m_store(std::string(AETestSourceDir()) + "/Tests/SQLEngine/Corpus/Seeds/Store.seed"),
          m_people(m_store.Open("STORE", "PEOPLE"))
    {
    }

    // Detaching leaves m_people empty, so one builder can supply the table for one tree only. A
    // case calls this once and keeps a raw pointer for its later Column() calls.
    AutoPtr<AERelationalExpr> People() { return AutoPtr<AERelationalExpr>(m_people.Detach()); }

    // A column of STORE.PEOPLE; People() must still hold the table or have handed it to the tree.
    SharedPtr<AEValueExpr> Column(AERelationalExpr* in_people, const char* in_name)
    {
        // FindColumn writes the position here. The check is an EXPECT because an ASSERT returns
        // without a value and does not compile in a function that has to return one, so a missed
        // name is recorded and the code goes on.
        uint16_t number = 0;
        EXPECT_TRUE(in_people->FindColumn(varav_wstring(in_name), number, false)) << in_name;
        // The column refers to the table by pointer and by position. It stays good when the table
        // moves into a tree, since only the ownership changes and not the address.
        return SharedPtr<AEValueExpr>(new SQLEngine::AEColumn(in_people->GetAsNamedRelationalExpr(), number));
    }

    static AutoPtr<AEValueList> List(std::vector<SharedPtr<AEValueExpr>> in_values)
    {
        AutoPtr<AEValueList> list(new AEValueList());
        for (SharedPtr<AEValueExpr>& value : in_values)
        {
            list->AddNode(value);
        }
        return list;
    }

    static AutoPtr<SQLEngine::AEBooleanExpr> IsNull(SharedPtr<AEValueExpr> in_value)
    {
        // The predicate takes its operand as a list of one value, which is why an AEValueList line
        // stands between AENullPredicate and its operand in the outlines.
        return AutoPtr<SQLEngine::AEBooleanExpr>(new SQLEngine::AENullPredicate(List({std::move(in_value)})));
    }

    // A proxy of the scope reading the aggregation's column that holds the value.
    SharedPtr<AEValueExpr> Proxy(AEAggregate* in_aggregate, uint16_t in_column)
    {
        // The proxy receives the value as well as the aggregation and the position it was read
        // from, and these must agree. in_column counts along the aggregation list, the fourth
        // constructor argument of AEAggregate, and not along the columns of the table.
        return SharedPtr<AEValueExpr>(
            new AEProxyColumn(in_aggregate->GetAggregationList()->GetChild(in_column)->GetAsValueExpr(),
                              &m_scope, in_aggregate, in_column));
    }

    // Members are destroyed in reverse order, so the store goes last, after a table that was never
    // handed out.
    AEStoreTest::StoreEngine m_store;
    AutoPtr<AETable> m_people;
    // Aggregations and proxies are given the address of this scope, so a builder has to outlive
    // the trees made with it. The tests declare the builder before the tree for that reason.
    SQLEngine::AEQueryScope m_scope;
};

// One statement with the tree expected for it. The text in m_sql is not parsed here: it labels the
// case in failure messages, and m_build has to be kept in step with it by hand.
struct QueryShapeCase
{
    const char* m_sql;
    // Gets a fresh builder and returns the root, which owns everything below it, the table
    // included.
    std::function<AutoPtr<AERelationalExpr>(QueryShapeBuilder&)> m_build;
    // Holds one line per node, indented four spaces for each level of depth and ending in a line
    // break, the last line too.
    const char* m_outline;
    // The output columns; null where a column's type is not the concern of the case.
    const char* m_columns;
};

// The cases go from a filter and a projection to grouping with HAVING, DISTINCT and TOP. In the
// column text a semicolon separates the columns, and a dash stands for a column without a name.
// For example, "N BIGINT(19) NOT NULL" is a named column that cannot be null.
const QueryShapeCase kQueryShapeCases[] = {
    {"SELECT NAME, AGE FROM STORE.PEOPLE WHERE AGE IS NULL",
     [](QueryShapeBuilder& b)
     {
         AutoPtr<AERelationalExpr> people = b.People();
         // Taken before the move, because people is empty afterwards while the columns still need
         // the table. It also makes the order in which the arguments below are evaluated
         // unimportant: table points at the node itself, not at the pointer being moved from.
         AERelationalExpr* table = people.Get();
         AutoPtr<AERelationalExpr> where(
             new SQLEngine::AESelect(std::move(people), b.IsNull(b.Column(table, "AGE"))));
         // The select list refers straight to the table, although the filter stands between the
         // two. Only an aggregation makes the values above it go through proxies.
         return AutoPtr<AERelationalExpr>(new SQLEngine::AEProject(
             std::move(where), b.List({b.Column(table, "NAME"), b.Column(table, "AGE")})));
     },
     "AEProject\n"
     "    AESelect\n"
     "        AETable: STORE.PEOPLE\n"
     "        AENullPredicate\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "    AEValueList\n"
     "        AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "        AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n",
     "NAME VARCHAR(20); AGE SMALLINT(5)"},
    {"SELECT DISTINCT CITY FROM STORE.PEOPLE",
     [](QueryShapeBuilder& b)
     {
         AutoPtr<AERelationalExpr> people = b.People();
         AERelationalExpr* table = people.Get();
         AutoPtr<AERelationalExpr> project(
             new SQLEngine::AEProject(std::move(people), b.List({b.Column(table, "CITY")})));
         // DISTINCT stands above the projection, so it works on rows of CITY alone and not on
         // whole rows of the table.
         return AutoPtr<AERelationalExpr>(new SQLEngine::AEDistinct(std::move(project)));
     },
     "AEDistinct\n"
     "    AEProject\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n",
     "CITY VARCHAR(20)"},
    {"SELECT TOP 3 ID AS PERSON FROM STORE.PEOPLE",
     [](QueryShapeBuilder& b)
     {
         AutoPtr<AERelationalExpr> people = b.People();
         AERelationalExpr* table = people.Get();
         // The rename supplies only the name: the output column is PERSON, with the type and the
         // NOT NULL of ID.
         SharedPtr<AEValueExpr> person(
             new SQLEngine::AERename(b.Column(table, "ID"), varav_wstring("PERSON")));
         AutoPtr<AERelationalExpr> project(new SQLEngine::AEProject(std::move(people), b.List({person})));
         SharedPtr<AEValueExpr> three(
             new SQLEngine::AELiteral(SQLEngine::PS_LT_USINT, varav_wstring("3"), false, true));
         // The last argument is false for a plain number of rows; the PERCENT case below passes
         // true.
         return AutoPtr<AERelationalExpr>(new SQLEngine::AETop(std::move(project), three, false));
     },
     // The count is no child: the outline does not show it.
     "AETop\n"
     "    AEProject\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AERename: PERSON\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"ID\"\n",
     "PERSON INTEGER(10) NOT NULL"},
    {"SELECT TOP 50 PERCENT NAME FROM STORE.PEOPLE WHERE CITY IS NULL",
     [](QueryShapeBuilder& b)
     {
         AutoPtr<AERelationalExpr> people = b.People();
         AERelationalExpr* table = people.Get();
         // The filter sits below the projection, so it can test CITY although the statement does
         // not output it.
         AutoPtr<AERelationalExpr> where(
             new SQLEngine::AESelect(std::move(people), b.IsNull(b.Column(table, "CITY"))));
         AutoPtr<AERelationalExpr> project(
             new SQLEngine::AEProject(std::move(where), b.List({b.Column(table, "NAME")})));
         SharedPtr<AEValueExpr> fifty(
             new SQLEngine::AELiteral(SQLEngine::PS_LT_USINT, varav_wstring("50"), false, true));
         // True makes the 50 a percentage. The outline prints the same bare AETop line as for a
         // row count, so it does not tell the two forms apart.
         return AutoPtr<AERelationalExpr>(new SQLEngine::AETop(std::move(project), fifty, true));
     },
     "AETop\n"
     "    AEProject\n"
     "        AESelect\n"
     "            AETable: STORE.PEOPLE\n"
     "            AENullPredicate\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n",
     "NAME VARCHAR(20)"},
    {"SELECT DEPT_ID FROM STORE.PEOPLE GROUP BY DEPT_ID",
     [](QueryShapeBuilder& b)
     {
         AutoPtr<AERelationalExpr> people = b.People();
         AERelationalExpr* table = people.Get();
         // One shared column serves both as the grouping value and as the value the aggregation
         // puts out.
         SharedPtr<AEValueExpr> dept = b.Column(table, "DEPT_ID");
         // The second argument holds the grouping values and the fourth the output values. The
         // outline prints them the other way round: the first AEValueList under AEAggregate is the
         // output, the second the grouping.
         AutoPtr<AEAggregate> aggregate(
             new AEAggregate(std::move(people), b.List({dept}), {}, b.List({dept}), &b.m_scope));
         // Kept because the proxy needs the aggregation after its owner has been detached. The two
         // arguments below may be evaluated in either order.
         AEAggregate* grouped = aggregate.Get();
         // The select list holds a proxy for output 0 of the aggregation instead of the table's
         // column. The proxy takes over the name and type, so the result is still DEPT_ID
         // INTEGER(10).
         return AutoPtr<AERelationalExpr>(new SQLEngine::AEProject(
             AutoPtr<AERelationalExpr>(aggregate.Detach()), b.List({b.Proxy(grouped, 0)})));
     },
     "AEProject\n"
     "    AEAggregate\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\"\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\"\n"
     "    AEValueList\n"
     "        AEProxyColumn: STORE.PEOPLE.DEPT_ID\n",
     "DEPT_ID INTEGER(10)"},
    {"SELECT CITY, COUNT(*) AS N FROM STORE.PEOPLE GROUP BY CITY",
     [](QueryShapeBuilder& b)
     {
         AutoPtr<AERelationalExpr> people = b.People();
         AERelationalExpr* table = people.Get();
         SharedPtr<AEValueExpr> city = b.Column(table, "CITY");
         SharedPtr<AEValueExpr> count(new SQLEngine::AECountStarAggrFunction());
         // The output list fixes the positions the proxies use: CITY is 0 and COUNT(*) is 1. The
         // grouping list has CITY alone, so the two lists differ in length here.
         AutoPtr<AEAggregate> aggregate(
             new AEAggregate(std::move(people), b.List({city}), {}, b.List({city, count}), &b.m_scope));
         AEAggregate* grouped = aggregate.Get();
         // COUNT(*) has no column name of its own, so its proxy is outlined by position as
         // "AEAggregate - column #1". The rename above it provides N.
         SharedPtr<AEValueExpr> n(new SQLEngine::AERename(b.Proxy(grouped, 1), varav_wstring("N")));
         return AutoPtr<AERelationalExpr>(new SQLEngine::AEProject(
             AutoPtr<AERelationalExpr>(aggregate.Detach()), b.List({b.Proxy(grouped, 0), n})));
     },
     "AEProject\n"
     "    AEAggregate\n"
     "        AETable: STORE.PEOPLE\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "            AECountStarAggrFunction\n"
     "        AEValueList\n"
     "            AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "    AEValueList\n"
     "        AEProxyColumn: STORE.PEOPLE.CITY\n"
     "        AERename: N\n"
     "            AEProxyColumn: AEAggregate - column #1\n",
     "CITY VARCHAR(20); N BIGINT(19) NOT NULL"},
    {"SELECT DEPT_ID, MAX(AGE) AS OLDEST, COUNT(DISTINCT NAME) FROM STORE.PEOPLE GROUP BY DEPT_ID "
     "HAVING MAX(AGE) IS NULL",
     [](QueryShapeBuilder& b)
     {
         AutoPtr<AERelationalExpr> people = b.People();
         AERelationalExpr* table = people.Get();
         SharedPtr<AEValueExpr> dept = b.Column(table, "DEPT_ID");
         // MAX keeps the type of its argument: AGE is SMALLINT(5), and so is OLDEST.
         SharedPtr<AEValueExpr> oldest(new SQLEngine::AEAggrFunction(
             SQLEngine::SE_AGGR_FN_MAX, SQLEngine::SE_SET_QUANTIFIER_ALL, b.Column(table, "AGE")));
         // This value gets no rename, as the statement gives it no alias, so its output column
         // appears with a dash for the name.
         SharedPtr<AEValueExpr> names(new SQLEngine::AEAggrFunction(
             SQLEngine::SE_AGGR_FN_COUNT, SQLEngine::SE_SET_QUANTIFIER_DISTINCT, b.Column(table, "NAME")));
         // Output positions are DEPT_ID 0, MAX(AGE) 1 and COUNT(DISTINCT NAME) 2. The proxies
         // below use these numbers, so reordering the list means renumbering them.
         AutoPtr<AEAggregate> aggregate(new AEAggregate(std::move(people), b.List({dept}), {},
                                                        b.List({dept, oldest, names}), &b.m_scope));
         AEAggregate* grouped = aggregate.Get();
         // HAVING becomes a select placed above the aggregation, because it tests a grouped
         // result. It reads MAX(AGE) through a proxy for position 1.
         AutoPtr<AERelationalExpr> having(new SQLEngine::AESelect(
             AutoPtr<AERelationalExpr>(aggregate.Detach()), b.IsNull(b.Proxy(grouped, 1))));
         // A second proxy for position 1. The statement writes MAX(AGE) twice, but the tree holds
         // the function once, in the aggregation, and both places read it from there.
         SharedPtr<AEValueExpr> oldestAlias(
             new SQLEngine::AERename(b.Proxy(grouped, 1), varav_wstring("OLDEST")));
         return AutoPtr<AERelationalExpr>(new SQLEngine::AEProject(
             std::move(having), b.List({b.Proxy(grouped, 0), oldestAlias, b.Proxy(grouped, 2)})));
     },
     "AEProject\n"
     "    AESelect\n"
     "        AEAggregate\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\"\n"
     "                AEAggrFunction: MAX ALL\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"AGE\"\n"
     "                AEAggrFunction: COUNT DISTINCT\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"NAME\"\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\"\n"
     "        AENullPredicate\n"
     "            AEValueList\n"
     "                AEProxyColumn: AEAggregate - column #1\n"
     "    AEValueList\n"
     "        AEProxyColumn: STORE.PEOPLE.DEPT_ID\n"
     "        AERename: OLDEST\n"
     "            AEProxyColumn: AEAggregate - column #1\n"
     "        AEProxyColumn: AEAggregate - column #2\n",
     "DEPT_ID INTEGER(10); OLDEST SMALLINT(5); - BIGINT(20) UNSIGNED"},
    {"SELECT DISTINCT TOP 2 CITY FROM STORE.PEOPLE GROUP BY CITY",
     [](QueryShapeBuilder& b)
     {
         AutoPtr<AERelationalExpr> people = b.People();
         AERelationalExpr* table = people.Get();
         SharedPtr<AEValueExpr> city = b.Column(table, "CITY");
         AutoPtr<AEAggregate> aggregate(
             new AEAggregate(std::move(people), b.List({city}), {}, b.List({city}), &b.m_scope));
         AEAggregate* grouped = aggregate.Get();
         AutoPtr<AERelationalExpr> project(new SQLEngine::AEProject(
             AutoPtr<AERelationalExpr>(aggregate.Detach()), b.List({b.Proxy(grouped, 0)})));
         // The nodes are stacked in the order they work: grouping, projection, DISTINCT, then TOP.
         // With TOP outermost, the 2 counts rows that are already distinct.
         AutoPtr<AERelationalExpr> distinct(new SQLEngine::AEDistinct(std::move(project)));
         SharedPtr<AEValueExpr> two(
             new SQLEngine::AELiteral(SQLEngine::PS_LT_USINT, varav_wstring("2"), false, true));
         return AutoPtr<AERelationalExpr>(new SQLEngine::AETop(std::move(distinct), two, false));
     },
     "AETop\n"
     "    AEDistinct\n"
     "        AEProject\n"
     "            AEAggregate\n"
     "                AETable: STORE.PEOPLE\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "                AEValueList\n"
     "                    AEColumn: \"STORE\".\"PEOPLE\".\"CITY\"\n"
     "            AEValueList\n"
     "                AEProxyColumn: STORE.PEOPLE.CITY\n",
     "CITY VARCHAR(20)"},
    {"SELECT DEPT_ID FROM STORE.PEOPLE GROUP BY 1 HAVING DEPT_ID IS NULL",
     [](QueryShapeBuilder& b)
     {
         AutoPtr<AERelationalExpr> people = b.People();
         AERelationalExpr* table = people.Get();
         SharedPtr<AEValueExpr> dept = b.Column(table, "DEPT_ID");
         // GROUP BY 1 is the one case with a third argument that is not empty, the pair 0 and 0.
         // The grouping list still holds the DEPT_ID column itself, so the outline looks just as
         // if the statement had grouped by name.
         AutoPtr<AEAggregate> aggregate(
             new AEAggregate(std::move(people), b.List({dept}), {{0u, 0u}}, b.List({dept}), &b.m_scope));
         AEAggregate* grouped = aggregate.Get();
         // DEPT_ID in HAVING is a grouping value and is also read through a proxy, here for
         // position 0. Since it comes from a table column, the outline prints its name and not a
         // position.
         AutoPtr<AERelationalExpr> having(new SQLEngine::AESelect(
             AutoPtr<AERelationalExpr>(aggregate.Detach()), b.IsNull(b.Proxy(grouped, 0))));
         return AutoPtr<AERelationalExpr>(
             new SQLEngine::AEProject(std::move(having), b.List({b.Proxy(grouped, 0)})));
     },
     "AEProject\n"
     "    AESelect\n"
     "        AEAggregate\n"
     "            AETable: STORE.PEOPLE\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\"\n"
     "            AEValueList\n"
     "                AEColumn: \"STORE\".\"PEOPLE\".\"DEPT_ID\"\n"
     "        AENullPredicate\n"
     "            AEValueList\n"
     "                AEProxyColumn: STORE.PEOPLE.DEPT_ID\n"
     "    AEValueList\n"
     "        AEProxyColumn: STORE.PEOPLE.DEPT_ID\n",
     "DEPT_ID INTEGER(10)"},
};

std::vector<AENode*> QueryShapeNodes(AENode* in_root, SQLEngine::AENodeType in_type)
{
    // The nodes are gathered into a vector first, so a caller can change them without a walk still
    // in progress. The pointers belong to the tree and are good only as long as it is. A tree
    // without such nodes gives an empty vector.
    std::vector<AENode*> found;
    for (SQLEngine::AETreeWalker walker(in_root); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (in_type == node->GetNodeType())
        {
            found.push_back(node);
        }
    }
    return found;
}

// Each proxy reads the column of the tree's own aggregation that holds the value it stands for.
void ExpectProxiesReadTheirAggregation(AENode* in_root)
{
    const std::vector<AENode*> aggregates = QueryShapeNodes(in_root, SQLEngine::AE_NT_AGGREGATE);
    for (AENode* node : QueryShapeNodes(in_root, SQLEngine::AE_NT_PROXY_COLUMN))
    {
        AEProxyColumn* proxy = node->GetAsValueExpr()->GetAsProxyColumn();
        // Checked inside the loop, so a tree without proxies passes with no aggregation at all.
        // Where there is a proxy, exactly one aggregation must exist, or taking element 0 below
        // would be missing or ambiguous. A failure leaves only this helper, not the test that
        // called it.
        ASSERT_EQ(1u, aggregates.size());
        EXPECT_EQ(aggregates[0], proxy->GetRelationalExpr());
        // Compares the column objects themselves. In the COUNT(*) case the proxy numbered 1 has to
        // return the very column the aggregation returns for 1, so a wrong position is caught even
        // where the types agree.
        EXPECT_EQ(aggregates[0]->GetAsRelationalExpr()->GetColumn(proxy->GetColumnNumber()),
                  proxy->GetColumn());
    }
}

TEST(AEQueryShapeTest, TreesHaveTheirOutlineAndColumns)
{
    for (const QueryShapeCase& c : kQueryShapeCases)
    {
        SCOPED_TRACE(c.m_sql);
        // A new builder for each case, because People() gives its table away. It is declared
        // before the tree so that the tree, whose proxies refer to the builder's scope, is
        // destroyed first.
        QueryShapeBuilder builder;
        AutoPtr<AERelationalExpr> tree = c.m_build(builder);
        EXPECT_EQ(c.m_outline, AEStoreTest::StoreOutline(tree.Get()));
        if (nullptr != c.m_columns)
        {
            EXPECT_EQ(c.m_columns, AEStoreTest::StoreColumnsText(tree.Get()));
        }
        ExpectProxiesReadTheirAggregation(tree.Get());
    }
}

// A copy outlines as its source. Its proxies (and column references) still read the source's
// relations, which the copy's own relations name as their origins; rebound through those, the
// copy outlives its source.
TEST(AEQueryShapeTest, ACopyRebindsItsProxiesThroughTheOrigins)
{
    for (const QueryShapeCase& c : kQueryShapeCases)
    {
        SCOPED_TRACE(c.m_sql);
        QueryShapeBuilder builder;
        AutoPtr<AERelationalExpr> tree = c.m_build(builder);
        // Clone returns a plain pointer that the caller has to own, typed as the base node, hence
        // the GetAsRelationalExpr call further down.
        AutoPtr<AENode> copy(tree->Clone());
        EXPECT_EQ(c.m_outline, AEStoreTest::StoreOutline(copy.Get()));
        // Compared before the rebinding, while the proxies and columns of both trees still refer
        // to the same relations.
        EXPECT_TRUE(tree->IsEquivalent(copy.Get()));

        // Leads from a relation of the source to its counterpart in the copy.
        std::map<AERelationalExpr*, AERelationalExpr*> copies;
        for (SQLEngine::AETreeWalker walker(copy.Get()); walker.HasMore();)
        {
            AENode* node = walker.GetNext();
            if (node->IsRelationalExpr())
            {
                // The grouped HAVING cases give four entries: projection, select, aggregation and
                // table. The map has to be complete before the rebinding starts, since the loops
                // below look up both aggregations and tables in it.
                copies[node->GetAsRelationalExpr()->GetOrigin()] = node->GetAsRelationalExpr();
            }
        }
        for (AENode* node : QueryShapeNodes(copy.Get(), SQLEngine::AE_NT_PROXY_COLUMN))
        {
            AEProxyColumn* proxy = node->GetAsValueExpr()->GetAsProxyColumn();
            // Looked up with count first, because the index operator would add a null entry for an
            // unknown relation and the proxy would then be bound to null.
            ASSERT_EQ(1u, copies.count(proxy->GetRelationalExpr()));
            // The copied proxy carries no pointer to the value it stood for, which would lead into
            // the source's aggregation list. It finds its column through the relation set next and
            // its unchanged position.
            EXPECT_EQ(nullptr, proxy->GetRefVal());
            proxy->SetRelationalExpr(copies[proxy->GetRelationalExpr()]);
        }
        // Columns occur in select lists, predicates, aggregate arguments and both lists of an
        // aggregation. Collecting them by node type reaches them wherever they stand.
        for (AENode* node : QueryShapeNodes(copy.Get(), SQLEngine::AE_NT_COLUMN))
        {
            SQLEngine::AEColumn* column = node->GetAsValueExpr()->GetAsColumn();
            ASSERT_EQ(1u, copies.count(column->GetNamedRelationalExpr()));
            // The map stores general relations, while a column accepts only a named one, so the
            // entry is converted. The column's position is left alone.
            column->SetNamedRelationalExpr(
                copies[column->GetNamedRelationalExpr()]->GetAsNamedRelationalExpr());
        }
        // Must come after both loops. A reference they missed would now point at a freed relation,
        // and the outline and column checks below read through those references.
        tree.Clear();
        EXPECT_EQ(c.m_outline, AEStoreTest::StoreOutline(copy.Get()));
        if (nullptr != c.m_columns)
        {
            EXPECT_EQ(c.m_columns, AEStoreTest::StoreColumnsText(copy->GetAsRelationalExpr()));
        }
        // With the source gone, the proxies must have settled on the copy's own aggregation, the
        // only one found in this tree.
        ExpectProxiesReadTheirAggregation(copy.Get());
    }
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
