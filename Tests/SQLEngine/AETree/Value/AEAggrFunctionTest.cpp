#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/AETree/Value/AEAggrFunction.h"

#include <gtest/gtest.h>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AEAggrFunction;
using SQLEngine::AENode;
using SQLEngine::AEValueExpr;

class AggrVisitor final : public SQLEngine::AENodeVisitor
{
public:
    void VisitAggrFunction(AEAggrFunction* in_node) override { m_visited = in_node; }
    AEAggrFunction* m_visited = nullptr;
};

TEST(AEAggrFunctionTest, ClonesCompareByFunctionQuantifierAndArgument)
{
    SharedPtr<AEValueExpr> argument = Value("A");
    AutoPtr<AEAggrFunction> sum(
        new AEAggrFunction(SQLEngine::SE_AGGR_FN_SUM, SQLEngine::SE_SET_QUANTIFIER_ALL, argument));
    struct Case
    {
        const char* m_name;
        SQLEngine::SEAggrFunctionID m_function;
        SQLEngine::SESetQuantifier m_quantifier;
        bool m_isEquivalent;
    };
    const Case kCases[] = {
        {"SUM(ALL A)", SQLEngine::SE_AGGR_FN_SUM, SQLEngine::SE_SET_QUANTIFIER_ALL, true},
        {"SUM(DISTINCT A)", SQLEngine::SE_AGGR_FN_SUM, SQLEngine::SE_SET_QUANTIFIER_DISTINCT, false},
        {"AVG(A)", SQLEngine::SE_AGGR_FN_AVG, SQLEngine::SE_SET_QUANTIFIER_ALL, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        AEAggrFunction other(c.m_function, c.m_quantifier, argument);
        EXPECT_EQ(c.m_isEquivalent, sum->IsEquivalent(&other));
    }

    AutoPtr<AENode> clone(sum->Clone());
    sum.Clear();
    ASSERT_EQ(SQLEngine::AE_NT_AGGR_FUNCTION, clone->GetNodeType());
    AEAggrFunction* copy = clone->GetAsValueExpr()->GetAsAggrFunction();
    EXPECT_EQ(SQLEngine::SE_AGGR_FN_SUM, copy->GetFunctionID());
    EXPECT_EQ(SQLEngine::SE_SET_QUANTIFIER_ALL, copy->GetSetQuantifier());
    ASSERT_EQ(1u, copy->GetChildCount());
    // The copy has its own argument, with the copy as parent.
    EXPECT_NE(argument.Get(), copy->GetChild(0));
    EXPECT_EQ(copy, copy->GetChild(0)->GetParent());

    AggrVisitor visitor;
    copy->AcceptVisitor(visitor);
    EXPECT_EQ(copy, visitor.m_visited);
    EXPECT_THROW(AEAggrFunction(SQLEngine::SE_AGGR_FN_SUM, SQLEngine::SE_SET_QUANTIFIER_ALL, SharedPtr<AEValueExpr>()),
                 SQLEngine::SEInvalidArgumentException);
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
