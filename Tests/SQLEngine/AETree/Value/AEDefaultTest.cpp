/*
 * Checks the value node that stands for a column default. It has no type until SetMetadata gives
 * it one, it has no children, and its clone points to the same type object. One test takes a
 * single node through these states in order: the untyped checks have to come before SetMetadata,
 * and the clone is made after it so that it has a type to carry over.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/AETree/Value/AEDefault.h"

#include <gtest/gtest.h>
#include <sql.h>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AEDefault;
using SQLEngine::AENode;

class DefaultNodeVisitor final : public SQLEngine::AENodeVisitor
{
public:
    void VisitDefault(AEDefault* in_node) override { m_visited = in_node; }
    AEDefault* m_visited = nullptr;
};

TEST(AEDefaultTest, IsTypedAsTheTargetColumnItIsGiven)
{
    AEDefault value;
    EXPECT_THROW(value.GetMetadata(), SQLEngine::SEInvalidOperationException);
    EXPECT_EQ("AEDefault", value.GetLogString().GetAsUTF8());
    EXPECT_EQ(SQLEngine::AE_NT_DEFAULT, value.GetNodeType());
    EXPECT_EQ(&value, value.GetAsDefault());
    EXPECT_EQ(0u, value.GetChildCount());
    EXPECT_THROW(value.GetChild(0), SQLEngine::SEInvalidArgumentException);
    EXPECT_THROW(value.GetAsLiteral(), SQLEngine::SEInvalidOperationException);

    // The target column's type stays the table's: the node neither copies nor deletes it.
    AutoPtr<SQLEngine::AETable> table = MakeSampleTable();
    Support::SqlTypeMetadata* target = table->GetColumn(1)->GetMetadata();
    // From here value and its clone only point into table, so table has to stay alive as long as
    // either is asked for its type.
    value.SetMetadata(target);
    EXPECT_EQ(target, value.GetMetadata());
    EXPECT_EQ(SQL_VARCHAR, value.GetMetadata()->GetSqlType());

    AutoPtr<AENode> clone(value.Clone());
    ASSERT_EQ(SQLEngine::AE_NT_DEFAULT, clone->GetNodeType());
    AEDefault* copy = clone->GetAsValueExpr()->GetAsDefault();
    // This compares addresses, so a clone with an equal but separate type object would fail.
    EXPECT_EQ(target, copy->GetMetadata());
    EXPECT_TRUE(value.IsEquivalent(copy));
    EXPECT_FALSE(value.IsEquivalent(Value("A").Get()));

    DefaultNodeVisitor visitor;
    copy->AcceptVisitor(visitor);
    EXPECT_EQ(copy, visitor.m_visited);
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
