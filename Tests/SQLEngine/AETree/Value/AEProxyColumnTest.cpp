/*
 * Pins down how AEProxyColumn behaves in its two states: standing for a value expression, and
 * reading a numbered column of a relational expression. ProxyTestGrouping supplies the aggregation
 * to read from, with one named and one unnamed output column. A proxy starts out answering through
 * its expression; once it has a relational expression and a column number, its attributes come
 * from that column, while the expression stays reachable through GetRefVal. Further tests cover
 * construction checks, equality, log text, and what a clone keeps or drops.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AETestNodes.h"
#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AETree/Relational/AEAggregate.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AECountStarAggrFunction.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <functional>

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
using SQLEngine::AEQueryScope;
using SQLEngine::AERelationalExpr;
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueList;

class ProxyTestVisitor final : public SQLEngine::AENodeVisitor
{
public:
    void VisitProxyColumn(AEProxyColumn* in_node) override { m_visited = in_node; }
    AEProxyColumn* m_visited = nullptr;
};

std::string ProxyTestName(DSI::IColumn* in_column)
{
    varav_wstring name;
    in_column->GetName(name);
    return name.GetAsUTF8();
}

// SELECT col1, COUNT(*) FROM sch1.tab1 GROUP BY col1, by hand: the aggregation outputs col1 and
// the unnamed COUNT(*).
struct ProxyTestGrouping
{
    ProxyTestGrouping()
    {
        // Two columns, so that col1 has number 1 in the table but number 0 in the aggregation; a
        // proxy that mixed up the two numberings would read COUNT(*) instead.
        AutoPtr<SQLEngine::AETable> table(new SQLEngine::AETable(MakeTable(
            "", "sch1", "tab1", {{"col0", SQL_VARCHAR, false, 1}, {"col1", SQL_INTEGER, false, 0}})));
        // The test tables name only the table in their columns.
        table->GetBaseColumn(1)->GetColumnMetadata()->m_schemaName = varav_wstring("sch1");
        // The column is built on the table's raw address, which remains good because Detach later
        // hands that same object to the aggregate rather than a copy.
        m_col1 = SharedPtr<AEValueExpr>(new SQLEngine::AEColumn(table.Get(), 1));
        m_count = SharedPtr<AEValueExpr>(new SQLEngine::AECountStarAggrFunction());
        AutoPtr<AEValueList> grouping(new AEValueList());
        grouping->AddNode(m_col1);
        AutoPtr<AEValueList> aggregation(new AEValueList());
        aggregation->AddNode(m_col1);
        aggregation->AddNode(m_count);
        m_aggregate =
            AutoPtr<AEAggregate>(new AEAggregate(AutoPtr<AERelationalExpr>(table.Detach()),
                                                 std::move(grouping), {}, std::move(aggregation), &m_scope));
    }

    // Declared first and so destroyed last: the aggregate is given this scope's address and must
    // be gone before it.
    AEQueryScope m_scope;
    SharedPtr<AEValueExpr> m_col1;
    SharedPtr<AEValueExpr> m_count;
    AutoPtr<AEAggregate> m_aggregate;
};

TEST(AEProxyColumnTest, ClonesKeepTheScope)
{
    AEQueryScope outer;
    AEQueryScope inner(&outer);
    AutoPtr<AEProxyColumn> proxy(new AEProxyColumn(Value("k"), &inner));
    AEProxyColumn sameScope(Value("k"), &inner);
    AEProxyColumn otherScope(Value("k"), &outer);
    EXPECT_TRUE(proxy->IsEquivalent(&sameScope));
    EXPECT_FALSE(proxy->IsEquivalent(&otherScope));

    // The source is destroyed before the clone is examined, so the checks below exercise a clone
    // that has to stand by itself.
    AutoPtr<AENode> clone(proxy->Clone());
    proxy.Clear();
    ASSERT_EQ(SQLEngine::AE_NT_PROXY_COLUMN, clone->GetNodeType());
    AEProxyColumn* copy = clone->GetAsValueExpr()->GetAsProxyColumn();
    EXPECT_EQ(&inner, copy->GetQueryScope());
    EXPECT_TRUE(copy->IsEquivalent(&sameScope));

    ProxyTestVisitor visitor;
    copy->AcceptVisitor(visitor);
    EXPECT_EQ(copy, visitor.m_visited);
    // The scope is mandatory: a null one is refused while the proxy is being built.
    EXPECT_THROW(AEProxyColumn(Value("k"), nullptr), SQLEngine::SEInvalidArgumentException);
}

TEST(AEProxyColumnTest, ALogTextNamesTheColumnItReads)
{
    ProxyTestGrouping grouping;
    struct Case
    {
        uint16_t m_column;
        const char* m_log;
    };
    // Column 0 is col1, which has schema, table and name to print. Column 1 is COUNT(*), which has
    // no name, so the text falls back to the relational expression's node name and the column
    // number.
    const Case kCases[] = {
        {0, "AEProxyColumn: sch1.tab1.col1"},
        {1, "AEProxyColumn: AEAggregate - column #1"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_column);
        AEProxyColumn proxy(
            grouping.m_aggregate->GetAggregationList()->GetChild(c.m_column)->GetAsValueExpr(),
            &grouping.m_scope, grouping.m_aggregate.Get(), c.m_column);
        EXPECT_EQ(c.m_log, proxy.GetLogString().GetAsUTF8());
    }
    // Standing for its expression it has no column to name.
    AEProxyColumn unbound(grouping.m_col1, &grouping.m_scope);
    const AETest::ThrownError thrown = AETest::CatchThrownError([&] { unbound.GetLogString(); });
    EXPECT_EQ("LogicError", thrown.m_key);
    // The last parameter is cut off before comparing, so only the ones ahead of it are pinned;
    // there must be at least one.
    EXPECT_EQ((std::vector<std::string>{"AETree/Value/AEProxyColumn"}),
              std::vector<std::string>(thrown.m_params.begin(), thrown.m_params.end() - 1));
}

TEST(AEProxyColumnTest, ItAnswersForItsExpressionUntilItReadsTheAggregation)
{
    ProxyTestGrouping grouping;
    AEProxyColumn proxy(grouping.m_col1, &grouping.m_scope);
    EXPECT_EQ(grouping.m_col1.Get(), proxy.GetRefVal());
    EXPECT_EQ(static_cast<DSI::IColumn*>(grouping.m_col1.Get()), proxy.GetColumn());
    EXPECT_EQ("col1", ProxyTestName(&proxy));
    EXPECT_EQ(SQL_INTEGER, proxy.GetMetadata()->GetSqlType());
    EXPECT_EQ(SQL_NO_NULLS, proxy.IsNullable());

    // Now it reads the aggregation's column 0, whatever that column is.
    proxy.SetRelationalExpr(grouping.m_aggregate.Get());
    proxy.SetColumnNumber(0);
    EXPECT_EQ(grouping.m_aggregate->GetColumn(0), proxy.GetColumn());
    proxy.SetColumnNumber(1);
    EXPECT_EQ(grouping.m_aggregate->GetColumn(1), proxy.GetColumn());
    EXPECT_TRUE(proxy.IsUnnamed());
    EXPECT_EQ(grouping.m_col1.Get(), proxy.GetRefVal());

    // Every attribute comes from the column read, on both sides of the node.
    proxy.SetColumnNumber(0);
    DSI::IColumn* column = grouping.m_aggregate->GetColumn(0);
    DSI::IColumn* asColumn = &proxy;
    AEValueExpr* asValue = &proxy;
    // The same object is asked twice, once converted to IColumn directly and once by way of
    // AEValueExpr, so an override that reached only one of the two bases would be noticed.
    for (DSI::IColumn* side : {asColumn, static_cast<DSI::IColumn*>(asValue)})
    {
        varav_wstring mine;
        varav_wstring theirs;
        side->GetTableName(mine);
        column->GetTableName(theirs);
        EXPECT_EQ(theirs.GetAsUTF8(), mine.GetAsUTF8());
        side->GetSchemaName(mine);
        column->GetSchemaName(theirs);
        EXPECT_EQ(theirs.GetAsUTF8(), mine.GetAsUTF8());
        side->GetLabel(mine);
        column->GetLabel(theirs);
        EXPECT_EQ(theirs.GetAsUTF8(), mine.GetAsUTF8());
        // Metadata is compared by address: the proxy has to hand out the column's own objects, not
        // equal copies.
        EXPECT_EQ(column->GetMetadata(), side->GetMetadata());
        EXPECT_EQ(column->GetColumnMetadata(), side->GetColumnMetadata());
        EXPECT_EQ(column->GetColumnSize(), side->GetColumnSize());
        EXPECT_EQ(column->IsNullable(), side->IsNullable());
        EXPECT_EQ(column->IsSortable(), side->IsSortable());
        EXPECT_EQ(column->GetSearchable(), side->GetSearchable());
        EXPECT_EQ(column->GetUpdatable(), side->GetUpdatable());
        EXPECT_EQ(column->GetCollation().Get(), side->GetCollation().Get());
    }

    // A relational expression without a column number is a broken tree.
    proxy.SetColumnNumber(SQLEngine::SE_INVALID_COLUMN_NUMBER);
    // SetColumnNumber takes the invalid number without complaint; the error comes on the first
    // read. The constructor differs, refusing the same number at once with InvalidArgument.
    EXPECT_THROW(proxy.GetColumn(), SQLEngine::SELogicErrorException);
    EXPECT_THROW(proxy.IsNullable(), SQLEngine::SELogicErrorException);
}

TEST(AEProxyColumnTest, BuildingChecksItsExpressionAndColumnNumber)
{
    ProxyTestGrouping grouping;
    struct Case
    {
        const char* m_name;
        std::function<void()> m_build;
        bool m_isRefused;
    };
    // The aggregation has two columns, so 1 is the last number accepted and 2 the first refused.
    // SE_INVALID_COLUMN_NUMBER gets no special treatment here: together with a relational
    // expression it is refused just like 2. A proxy meant to stand for its expression alone leaves
    // out both arguments.
    const Case kCases[] = {
        {"no expression", [&] { AEProxyColumn(SharedPtr<AEValueExpr>(), &grouping.m_scope); }, true},
        {"column 2 of two",
         [&] { AEProxyColumn(grouping.m_count, &grouping.m_scope, grouping.m_aggregate.Get(), 2); }, true},
        {"column 65535 of two",
         [&]
         {
             AEProxyColumn(grouping.m_count, &grouping.m_scope, grouping.m_aggregate.Get(),
                           SQLEngine::SE_INVALID_COLUMN_NUMBER);
         },
         true},
        {"column 1 of two",
         [&] { AEProxyColumn(grouping.m_count, &grouping.m_scope, grouping.m_aggregate.Get(), 1); }, false},
        {"an expression alone", [&] { AEProxyColumn(grouping.m_count, &grouping.m_scope); }, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        if (c.m_isRefused)
        {
            EXPECT_EQ("InvalidArgument", AETest::CatchThrownError(c.m_build).m_key);
        }
        else
        {
            c.m_build();
        }
    }
}

// Proxies are told apart by the column they read, not by the expression they stand for.
TEST(AEProxyColumnTest, EqualityIsTheColumnRead)
{
    ProxyTestGrouping grouping;
    ProxyTestGrouping other;
    struct Case
    {
        const char* m_name;
        SharedPtr<AEValueExpr> m_referenced;
        AERelationalExpr* m_relation;
        uint16_t m_column;
        bool m_isEqual;
    };
    // The second row changes only the expression and stays equal. The last row reads the same
    // column number of an aggregation built in the same way, yet differs, so the relational
    // expression counts by identity and not by structure.
    const Case kCases[] = {
        {"the same column", grouping.m_count, grouping.m_aggregate.Get(), 1, true},
        {"the same column for another expression", Value("z"), grouping.m_aggregate.Get(), 1, true},
        {"another column", grouping.m_count, grouping.m_aggregate.Get(), 0, false},
        {"another aggregation's column", grouping.m_count, other.m_aggregate.Get(), 1, false},
    };
    AEProxyColumn proxy(grouping.m_count, &grouping.m_scope, grouping.m_aggregate.Get(), 1);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        AEProxyColumn candidate(c.m_referenced, &grouping.m_scope, c.m_relation, c.m_column);
        EXPECT_EQ(c.m_isEqual, proxy.IsEqual(&candidate));
        EXPECT_EQ(c.m_isEqual, candidate.IsEquivalent(&proxy));
    }
    EXPECT_FALSE(proxy.IsEqual(grouping.m_count.Get()));
}

TEST(AEProxyColumnTest, ACopyKeepsTheColumnReadButNotTheExpression)
{
    ProxyTestGrouping grouping;
    AutoPtr<AEProxyColumn> bound(
        new AEProxyColumn(grouping.m_count, &grouping.m_scope, grouping.m_aggregate.Get(), 1));
    // Any non-null address will do as the execution expression; the test only looks at whether a
    // clone starts without one.
    bound->SetExecutionRelationalExpr(reinterpret_cast<SQLEngine::ETRelationalExpr*>(bound.Get()));
    AutoPtr<AENode> boundClone(bound->Clone());
    AEProxyColumn* boundCopy = boundClone->GetAsValueExpr()->GetAsProxyColumn();
    // What ties the proxy to the tree is carried over: relational expression, column number and
    // scope. The expression and the execution-side pointer are dropped, and the clone is still
    // equal, since equality looks at the column read.
    EXPECT_EQ(nullptr, boundCopy->GetRefVal());
    EXPECT_EQ(nullptr, boundCopy->GetExecutionRelationalExpr());
    EXPECT_EQ(grouping.m_aggregate.Get(), boundCopy->GetRelationalExpr());
    EXPECT_EQ(1u, boundCopy->GetColumnNumber());
    EXPECT_EQ(&grouping.m_scope, boundCopy->GetQueryScope());
    EXPECT_EQ(grouping.m_aggregate->GetColumn(1), boundCopy->GetColumn());
    EXPECT_TRUE(bound->IsEqual(boundCopy));

    // A copy made while the proxy stood for its expression answers as the expression did.
    const int32_t shares = grouping.m_col1->GetRefCount();
    // The counts follow ownership: the proxy adds one share, its clone adds none, and clearing the
    // proxy gives that share back.
    AutoPtr<AEProxyColumn> unbound(new AEProxyColumn(grouping.m_col1, &grouping.m_scope));
    EXPECT_EQ(shares + 1, grouping.m_col1->GetRefCount());
    AutoPtr<AENode> unboundClone(unbound->Clone());
    AEProxyColumn* unboundCopy = unboundClone->GetAsValueExpr()->GetAsProxyColumn();
    EXPECT_EQ(shares + 1, grouping.m_col1->GetRefCount());
    unbound.Clear();
    EXPECT_EQ(shares, grouping.m_col1->GetRefCount());
    EXPECT_EQ(nullptr, unboundCopy->GetRefVal());
    // There is no column left to return, yet name, type and nullability still answer. The clone
    // therefore has them from a description of its own, as neither an expression nor a relational
    // expression is attached.
    EXPECT_EQ(nullptr, unboundCopy->GetColumn());
    EXPECT_EQ("col1", ProxyTestName(unboundCopy));
    EXPECT_EQ(SQL_INTEGER, unboundCopy->GetMetadata()->GetSqlType());
    EXPECT_EQ(SQL_NO_NULLS, unboundCopy->IsNullable());
    // Once rebound, it reads its column.
    unboundCopy->SetRelationalExpr(grouping.m_aggregate.Get());
    unboundCopy->SetColumnNumber(1);
    // Column 1 is the unnamed COUNT(*), so the answer has switched from the carried col1
    // description to the aggregation.
    EXPECT_TRUE(unboundCopy->IsUnnamed());

    // An expression without a type yet still copies; the copy has no type either.
    AEProxyColumn untyped(Value("u", 0), &grouping.m_scope);
    // Cloning has to cope with absent type metadata. The name still carries over, and asking the
    // clone for its type throws instead of returning null.
    AutoPtr<AENode> untypedClone(untyped.Clone());
    AEProxyColumn* untypedCopy = untypedClone->GetAsValueExpr()->GetAsProxyColumn();
    EXPECT_EQ("u", ProxyTestName(untypedCopy));
    EXPECT_THROW(untypedCopy->GetMetadata(), SQLEngine::SEInvalidOperationException);
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
