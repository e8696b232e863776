/*
 * Checks the expression node for SQL NULL: its type and length, collation, log text, equivalence,
 * cloning and visitor dispatch. The original is released partway through, so the later checks read
 * the clone alone.
 */
#include "AETree/AEAlgebraTestSupport.h"
#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/Value/AENull.h"

#include <gtest/gtest.h>
#include <sqlucode.h>

namespace Varav
{
namespace Tests
{
namespace AEAlgebraTest
{
namespace
{

using SQLEngine::AENode;
using SQLEngine::AENull;

class NullVisitor final : public SQLEngine::AENodeVisitor
{
public:
    void VisitNull(AENull* in_node) override { m_visited = in_node; }
    AENull* m_visited = nullptr;
};

TEST(AENullTest, IsAOneCharacterWideStringOfAnyCollationAndClonesSo)
{
    AutoPtr<AENull> null(new AENull());
    AutoPtr<AENode> clone(null->Clone());
    EXPECT_TRUE(null->IsEquivalent(clone.Get()));
    EXPECT_FALSE(null->IsEquivalent(Value("A").Get()));
    // Released before the clone is examined, so the clone cannot lean on the original for what
    // follows.
    null.Clear();
    ASSERT_EQ(SQLEngine::AE_NT_NULL, clone->GetNodeType());
    SQLEngine::AEValueExpr* copy = clone->GetAsValueExpr();
    EXPECT_EQ(SQL_WCHAR, copy->GetMetadata()->GetSqlType());
    EXPECT_EQ(1u, copy->GetMetadata()->GetLengthOrIntervalPrecision());
    EXPECT_EQ(0, copy->GetColumnMetadata()->m_collatingCoercibility);
    EXPECT_EQ("AENull", copy->GetLogString().GetAsUTF8());
    NullVisitor visitor;
    copy->AcceptVisitor(visitor);
    // reinterpret_cast does not adjust the pointer, so this equality also needs the AENode base to
    // sit at the start of AENull.
    EXPECT_EQ(static_cast<AENode*>(copy), reinterpret_cast<AENode*>(visitor.m_visited));
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
