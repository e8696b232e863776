#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"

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
using SQLEngine::AEProxyColumn;
using SQLEngine::AEQueryScope;

class ProxyVisitor final : public SQLEngine::AENodeVisitor
{
public:
    void VisitProxyColumn(AEProxyColumn* in_node) override { m_visited = in_node; }
    AEProxyColumn* m_visited = nullptr;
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

    AutoPtr<AENode> clone(proxy->Clone());
    proxy.Clear();
    ASSERT_EQ(SQLEngine::AE_NT_PROXY_COLUMN, clone->GetNodeType());
    AEProxyColumn* copy = clone->GetAsValueExpr()->GetAsProxyColumn();
    EXPECT_EQ(&inner, copy->GetQueryScope());
    EXPECT_TRUE(copy->IsEquivalent(&sameScope));

    ProxyVisitor visitor;
    copy->AcceptVisitor(visitor);
    EXPECT_EQ(copy, visitor.m_visited);
    EXPECT_THROW(AEProxyColumn(Value("k"), nullptr), SQLEngine::SEInvalidArgumentException);
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
