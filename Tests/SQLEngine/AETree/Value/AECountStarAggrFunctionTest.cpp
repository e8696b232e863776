/*
 * Checks the COUNT(*) node: cloning, equivalence, visitor dispatch and its type. The node is built
 * without an operand, so its type is complete from construction and no metadata update is needed
 * before reading it.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "AETree/AEStoreFixture.h"
#include "SQLEngine/AETree/Value/AECountStarAggrFunction.h"

#include <gtest/gtest.h>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AECountStarAggrFunction;
using SQLEngine::AENode;

// Remembers the node it was called with; a pointer that is still null means AcceptVisitor never
// reached this method.
class CountStarVisitor final : public SQLEngine::AENodeVisitor
{
public:
    void VisitCountStarAggrFunction(AECountStarAggrFunction* in_node) override { m_visited = in_node; }
    AECountStarAggrFunction* m_visited = nullptr;
};

TEST(AECountStarAggrFunctionTest, ClonesAreEquivalent)
{
    AutoPtr<AECountStarAggrFunction> count(new AECountStarAggrFunction());
    AutoPtr<AENode> clone(count->Clone());
    EXPECT_TRUE(count->IsEquivalent(clone.Get()));
    EXPECT_FALSE(count->IsEquivalent(Value("A").Get()));
    // The original is destroyed before the clone is examined, so the clone cannot depend on it.
    count.Clear();
    ASSERT_EQ(SQLEngine::AE_NT_COUNT_STAR_AGGR_FUNCTION, clone->GetNodeType());
    AECountStarAggrFunction* copy = clone->GetAsValueExpr()->GetAsCountStarAggrFunction();
    CountStarVisitor visitor;
    copy->AcceptVisitor(visitor);
    EXPECT_EQ(copy, visitor.m_visited);
}

TEST(AECountStarAggrFunctionTest, CountsRowsAsASignedBigintThatIsNeverNull)
{
    // SELECT COUNT(*) FROM STORE.NUMBERS
    AutoPtr<AECountStarAggrFunction> count(new AECountStarAggrFunction());
    EXPECT_EQ(SQLEngine::SE_AGGR_FN_COUNT_STAR, count->GetAggrFunctionID());
    EXPECT_EQ("AECountStarAggrFunction", count->GetLogString().GetAsUTF8());
    // Size 19 is the digit count of the largest signed 64-bit value, 9223372036854775807. COUNT(*)
    // over no rows gives 0 and not NULL, hence nullable=0.
    EXPECT_EQ("SQL_BIGINT size=19 nullable=0", StoreTypeDump(count.Get()));
    EXPECT_FALSE(count->GetMetadata()->IsUnsigned());
    AutoPtr<AENode> clone(count->Clone());
    count.Clear();
    EXPECT_EQ("SQL_BIGINT size=19 nullable=0", StoreTypeDump(clone->GetAsValueExpr()));
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
