#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/AEUtils.h"

#include <gtest/gtest.h>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AENode;
using SQLEngine::AEParameter;

class ParameterVisitor final : public SQLEngine::AENodeVisitor
{
public:
    void VisitParameter(AEParameter* in_node) override { m_visited = in_node; }
    AEParameter* m_visited = nullptr;
};

TEST(AEParameterTest, ClonesKeepTheIndexAndTheDefaultFlag)
{
    struct Case
    {
        uint16_t m_index;
        bool m_useDefaultValue;
    };
    const Case kCases[] = {{1, false}, {2, true}, {SQLEngine::AE_STATIC_DEFAULT_PARAMETER_INDEX, true}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_index);
        AutoPtr<AEParameter> parameter(new AEParameter(c.m_index, c.m_useDefaultValue, nullptr));
        AEParameter other(static_cast<uint16_t>(c.m_index - 1 + (1 == c.m_index ? 2 : 0)), true, nullptr);
        EXPECT_FALSE(parameter->IsEquivalent(&other));
        AutoPtr<AENode> clone(parameter->Clone());
        EXPECT_TRUE(parameter->IsEquivalent(clone.Get()));
        parameter.Clear();
        ASSERT_EQ(SQLEngine::AE_NT_PARAMETER, clone->GetNodeType());
        AEParameter* copy = clone->GetAsValueExpr()->GetAsParameter();
        EXPECT_EQ(c.m_useDefaultValue, copy->UseDefaultValue());
        EXPECT_EQ(c.m_index, copy->GetIndex());
        EXPECT_TRUE(SQLEngine::AEUtils::IsDynamicParameter(copy));
        ParameterVisitor visitor;
        copy->AcceptVisitor(visitor);
        EXPECT_EQ(copy, visitor.m_visited);
    }
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
