#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AETestNodes.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AETree/AEBinaryExprT.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Relational/AEAggregate.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "Support/DiagState.h"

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
using SQLEngine::AEValueExpr;
using SQLEngine::AEValueList;

// A value over two operands, to hold a parameter inside an expression.
class AggregatePair final
    : public SQLEngine::AEBinaryExprT<AEValueExpr, AEValueExpr, AEValueExpr, SharedPtr<AEValueExpr>,
                                      SharedPtr<AEValueExpr>>
{
public:
    AggregatePair(SharedPtr<AEValueExpr> in_left, SharedPtr<AEValueExpr> in_right)
        : AEBinaryExprT(std::move(in_left), std::move(in_right))
    {
    }
    void AcceptVisitor(SQLEngine::AENodeVisitor& in_visitor) override { in_visitor.DefaultVisit(this); }
    AENode* Clone() const override { return new AggregatePair(*this); }
    SQLEngine::AENodeType GetNodeType() const override { return SQLEngine::AE_NT_ADD; }
    varav_wstring GetLogString() const override { return varav_wstring("AggregatePair"); }
};

AutoPtr<AEValueList> ListOf(std::vector<SharedPtr<AEValueExpr>> in_values)
{
    AutoPtr<AEValueList> list(new AEValueList());
    for (SharedPtr<AEValueExpr>& value : in_values)
    {
        list->AddNode(value);
    }
    return list;
}

TEST(AEAggregateTest, OutputsItsAggregationListAndClonesWithItsLists)
{
    SQLEngine::AEQueryScope scope;
    AutoPtr<SQLEngine::AETable> table = MakeSampleTable();
    SharedPtr<AEValueExpr> column(new SQLEngine::AEColumn(table.Get(), 1));
    AutoPtr<AEAggregate> aggregate(new AEAggregate(
        AutoPtr<SQLEngine::AERelationalExpr>(table.Detach()), ListOf({column}), {{0u, 1u}},
        ListOf({Value("k", SQL_VARCHAR), Value("n", SQL_INTEGER)}), &scope));
    EXPECT_EQ(2u, aggregate->GetColumnCount());
    EXPECT_EQ(3u, aggregate->GetChildCount());
    EXPECT_TRUE(aggregate->HasGroupingList());
    EXPECT_EQ(aggregate->GetAggregationList(), aggregate->GetChild(1));
    EXPECT_EQ(aggregate->GetGroupingList(), aggregate->GetChild(2));
    EXPECT_EQ(SQL_INTEGER, aggregate->GetColumn(1)->GetMetadata()->GetSqlType());
    EXPECT_THROW(aggregate->GetColumn(2), SQLEngine::SEInvalidArgumentException);

    AutoPtr<AENode> clone(aggregate->Clone());
    EXPECT_TRUE(aggregate->IsEquivalent(clone.Get()));
    aggregate.Clear();
    AEAggregate* copy = clone->GetAsRelationalExpr()->GetAsAggregate();
    EXPECT_EQ(&scope, copy->GetQueryScope());
    EXPECT_EQ((std::map<unsigned int, unsigned int>{{0u, 1u}}), copy->GetGroupingListOrdinalReferenceMap());
    for (uint32_t i = 0; i < copy->GetChildCount(); ++i)
    {
        EXPECT_EQ(copy, copy->GetChild(i)->GetParent());
    }
    EXPECT_EQ(2u, copy->GetColumnCount());
}

TEST(AEAggregateTest, AParameterMarkerCannotBeAnAggregatedValue)
{
    struct Case
    {
        const char* m_name;
        std::function<SharedPtr<AEValueExpr>()> m_value;
        const char* m_key;
    };
    const Case kCases[] = {
        {"?", [] { return SharedPtr<AEValueExpr>(new SQLEngine::AEParameter(1, false, nullptr)); }, "DynParamNotAllowed"},
        // Only the values themselves are looked at.
        {"k + ?",
         [] {
             return SharedPtr<AEValueExpr>(
                 new AggregatePair(Value("k"), SharedPtr<AEValueExpr>(new SQLEngine::AEParameter(1, false, nullptr))));
         },
         ""},
        {"k", [] { return Value("k"); }, ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        auto build = [&] {
            AEAggregate aggregate(AutoPtr<SQLEngine::AERelationalExpr>(MakeSampleTable().Detach()),
                                  AutoPtr<AEValueList>(), {}, ListOf({Value("n"), c.m_value()}), nullptr);
            EXPECT_EQ(2u, aggregate.GetChildCount());
        };
        if (0 == *c.m_key)
        {
            build();
            continue;
        }
        const AETest::ThrownError thrown = AETest::CatchThrownError(build);
        EXPECT_EQ(c.m_key, thrown.m_key);
        EXPECT_EQ(std::vector<std::string>{"GROUP BY"}, thrown.m_params);
        EXPECT_EQ(static_cast<int>(Support::DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION), thrown.m_diagState);
    }
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
