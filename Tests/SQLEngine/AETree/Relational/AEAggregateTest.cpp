/*
 * Checks how an aggregate node arranges its operand, aggregation list and optional grouping list
 * as children, what it exposes as columns, and what survives a clone. The tests build nodes
 * directly from the sample table and short value lists, with no SQL parsed. They also cover what
 * the constructor refuses: a missing aggregation list, and a parameter marker standing directly in
 * that list.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AETestNodes.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AETree/AEBinaryExprT.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Relational/AEAggregate.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "Support/DiagState.h"

#include <gtest/gtest.h>
#include <sqlext.h>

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
class AggregatePair final : public SQLEngine::AEBinaryExprT<AEValueExpr, AEValueExpr, AEValueExpr,
                                                            SharedPtr<AEValueExpr>, SharedPtr<AEValueExpr>>
{
public:
    AggregatePair(SharedPtr<AEValueExpr> in_left, SharedPtr<AEValueExpr> in_right)
        : AEBinaryExprT(std::move(in_left), std::move(in_right))
    {
    }
    // Goes to the visitor's default handler, so visitors need no method for this test-only type.
    void AcceptVisitor(SQLEngine::AENodeVisitor& in_visitor) override { in_visitor.DefaultVisit(this); }
    AENode* Clone() const override { return new AggregatePair(*this); }
    // Borrows an existing node type, since the tree's enumeration is not extended for the tests.
    SQLEngine::AENodeType GetNodeType() const override { return SQLEngine::AE_NT_ADD; }
    varav_wstring GetLogString() const override { return varav_wstring("AggregatePair"); }
};

// Builds a list in the order given. An empty vector yields an empty list, not a null one, a
// difference the grouping test relies on.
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
    // The aggregate and its clone both keep this address, so the scope is declared before them and
    // outlives them.
    SQLEngine::AEQueryScope scope;
    AutoPtr<SQLEngine::AETable> table = MakeSampleTable();
    // Must come before the table is detached below, because the column needs the table's address
    // while this AutoPtr still holds it.
    SharedPtr<AEValueExpr> column(new SQLEngine::AEColumn(table.Get(), 1));
    AutoPtr<AEAggregate> aggregate(
        new AEAggregate(AutoPtr<SQLEngine::AERelationalExpr>(table.Detach()), ListOf({column}), {{0u, 1u}},
                        ListOf({Value("k", SQL_VARCHAR), Value("n", SQL_INTEGER)}), &scope));
    // Both columns come from the aggregation list; the grouping value adds a child but no column.
    EXPECT_EQ(2u, aggregate->GetColumnCount());
    EXPECT_EQ(3u, aggregate->GetChildCount());
    EXPECT_TRUE(aggregate->HasGroupingList());
    EXPECT_EQ(aggregate->GetAggregationList(), aggregate->GetChild(1));
    EXPECT_EQ(aggregate->GetGroupingList(), aggregate->GetChild(2));
    EXPECT_EQ(SQL_INTEGER, aggregate->GetColumn(1)->GetMetadata()->GetSqlType());
    EXPECT_THROW(aggregate->GetColumn(2), SQLEngine::SEInvalidArgumentException);

    AutoPtr<AENode> clone(aggregate->Clone());
    EXPECT_TRUE(aggregate->IsEquivalent(clone.Get()));
    // Dropping the original first means the remaining checks read only what the clone holds
    // itself.
    aggregate.Clear();
    AEAggregate* copy = clone->GetAsRelationalExpr()->GetAsAggregate();
    // The scope is shared by address, unlike the child lists, which the clone has for itself.
    EXPECT_EQ(&scope, copy->GetQueryScope());
    EXPECT_EQ((std::map<unsigned int, unsigned int>{{0u, 1u}}), copy->GetGroupingListOrdinalReferenceMap());
    // Each cloned child must point up to the copy; a parent left over from the original would now
    // dangle.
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
        // A factory rather than a value, so that each build gets a fresh node.
        std::function<SharedPtr<AEValueExpr>()> m_value;
        const char* m_key;
    };
    const Case kCases[] = {
        {"?", [] { return SharedPtr<AEValueExpr>(new SQLEngine::AEParameter(1, false, nullptr)); },
         "DynParamNotAllowed"},
        // Only the values themselves are looked at.
        {"k + ?",
         []
         {
             return SharedPtr<AEValueExpr>(new AggregatePair(
                 Value("k"), SharedPtr<AEValueExpr>(new SQLEngine::AEParameter(1, false, nullptr))));
         },
         ""},
        {"k", [] { return Value("k"); }, ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        // Construction is wrapped in a lambda so that CatchThrownError can run it and catch what
        // the constructor throws. The child count inside is checked only when construction
        // succeeds: the operand and the aggregation list make 2, as the grouping list is null.
        auto build = [&]
        {
            AEAggregate aggregate(AutoPtr<SQLEngine::AERelationalExpr>(MakeSampleTable().Detach()),
                                  AutoPtr<AEValueList>(), {}, ListOf({Value("n"), c.m_value()}), nullptr);
            EXPECT_EQ(2u, aggregate.GetChildCount());
        };
        // A key that starts with the terminator marks a case that must build without error, so it
        // runs outside the catcher and any exception fails the test.
        if (0 == *c.m_key)
        {
            build();
            continue;
        }
        const AETest::ThrownError thrown = AETest::CatchThrownError(build);
        EXPECT_EQ(c.m_key, thrown.m_key);
        // The error names GROUP BY even though this aggregate was given no grouping list.
        EXPECT_EQ(std::vector<std::string>{"GROUP BY"}, thrown.m_params);
        EXPECT_EQ(static_cast<int>(Support::DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION), thrown.m_diagState);
    }
}

// GROUP BY absent, empty, by expression and by select-list numbers.
TEST(AEAggregateTest, GroupingListsShapeTheChildrenAndKeepTheirNumbers)
{
    struct Case
    {
        // Used only as a trace label; every case gets the same aggregation list of n and k,
        // whatever its text selects.
        const char* m_sql;
        // Null for no list; otherwise the grouping values' names.
        const std::vector<const char*>* m_grouping;
        // Maps a zero-based position in the grouping list to a zero-based position in the select
        // list. For GROUP BY 2, 1 the first entry refers to item 2, giving 0 to 1, and the second
        // to item 1, giving 1 to 0.
        std::map<unsigned int, unsigned int> m_ordinals;
        // 2 for the operand and aggregation list, 3 when a non-empty grouping list follows them.
        uint32_t m_childCount;
    };
    // These vectors are named locals because the cases store their addresses and read them
    // throughout the loop.
    const std::vector<const char*> none;
    const std::vector<const char*> one = {"k"};
    const std::vector<const char*> two = {"k", "n"};
    const Case kCases[] = {
        {"SELECT COUNT(*) FROM T", nullptr, {}, 2},
        {"(an empty grouping list)", &none, {}, 2},
        {"SELECT k, n FROM T GROUP BY k", &one, {}, 3},
        {"SELECT n, k FROM T GROUP BY 2, 1", &two, {{0u, 1u}, {1u, 0u}}, 3},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_sql);
        // Stays null when the case has no list, so that absent and empty reach the constructor as
        // different inputs.
        AutoPtr<AEValueList> grouping;
        if (nullptr != c.m_grouping)
        {
            grouping = ListOf({});
            for (const char* name : *c.m_grouping)
            {
                grouping->AddNode(Value(name));
            }
        }
        SQLEngine::AEQueryScope scope;
        AutoPtr<AEAggregate> aggregate(
            new AEAggregate(AutoPtr<SQLEngine::AERelationalExpr>(MakeSampleTable().Detach()),
                            std::move(grouping), c.m_ordinals, ListOf({Value("n"), Value("k")}), &scope));
        EXPECT_EQ(c.m_childCount, aggregate->GetChildCount());
        EXPECT_EQ(3u == c.m_childCount, aggregate->HasGroupingList());
        EXPECT_EQ(c.m_ordinals, aggregate->GetGroupingListOrdinalReferenceMap());
        EXPECT_EQ(2u, aggregate->GetColumnCount());
        // Column order follows the aggregation list, so index 1 is k even where the grouping list
        // begins with k.
        EXPECT_EQ("k", NameOf(aggregate->GetColumn(1)));
        if (3u == c.m_childCount)
        {
            EXPECT_EQ(aggregate->GetGroupingList(), aggregate->GetChild(2));
        }
        else
        {
            // An empty grouping list is not counted as a child, so index 2 is refused just as it
            // is for a null one.
            EXPECT_THROW(aggregate->GetChild(2), SQLEngine::SEInvalidArgumentException);
        }
        EXPECT_THROW(aggregate->GetChild(3), SQLEngine::SEInvalidArgumentException);

        AutoPtr<AENode> clone(aggregate->Clone());
        AEAggregate* copy = clone->GetAsRelationalExpr()->GetAsAggregate();
        // The child count cannot tell a null list from an empty one, so this checks separately
        // that the clone keeps the difference.
        EXPECT_EQ(nullptr == c.m_grouping, nullptr == copy->GetGroupingList());
        EXPECT_EQ(c.m_childCount, copy->GetChildCount());
        EXPECT_EQ(c.m_ordinals, copy->GetGroupingListOrdinalReferenceMap());
        EXPECT_EQ(&scope, copy->GetQueryScope());
        EXPECT_NE(aggregate->GetAggregationList(), copy->GetAggregationList());
        // The clone records the node it was copied from, so the original is kept alive here for
        // the comparison.
        EXPECT_EQ(aggregate.Get(), copy->GetOrigin());
        // The copy's indexes are its own (empty) list, not its input's.
        EXPECT_EQ(0u, copy->GetIndexes()->GetIndexCount());
    }
}

TEST(AEAggregateTest, ANullAggregationListIsRefused)
{
    // The operand, grouping list and scope are all supplied, leaving the null aggregation list as
    // the one missing argument.
    SQLEngine::AEQueryScope scope;
    EXPECT_THROW(AEAggregate(AutoPtr<SQLEngine::AERelationalExpr>(MakeSampleTable().Detach()),
                             ListOf({Value("k")}), {}, AutoPtr<AEValueList>(), &scope),
                 SQLEngine::SEInvalidArgumentException);
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
