#include "AETree/AEAlgebraTestSupport.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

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

using SQLEngine::AELiteral;
using SQLEngine::AENode;

AutoPtr<AELiteral> MakeLiteral(SQLEngine::PSLiteralType in_type, const char* in_text, int16_t in_sqlType)
{
    return AutoPtr<AELiteral>(new AELiteral(
        in_type, varav_wstring(in_text), Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType)));
}

class LiteralVisitor final : public SQLEngine::AENodeVisitor
{
public:
    void VisitLiteral(AELiteral* in_node) override { m_visited = in_node; }
    AELiteral* m_visited = nullptr;
};

TEST(AELiteralTest, ClonesCompareByKindAndText)
{
    struct Case
    {
        SQLEngine::PSLiteralType m_type;
        const char* m_text;
        bool m_isEquivalent;
    };
    const Case kCases[] = {
        {SQLEngine::PS_LT_CHAR_STR, "abc", true},
        {SQLEngine::PS_LT_CHAR_STR, "abd", false},
        {SQLEngine::PS_LT_USINT, "abc", false},
    };
    AutoPtr<AELiteral> literal = MakeLiteral(SQLEngine::PS_LT_CHAR_STR, "abc", SQL_VARCHAR);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_text);
        AutoPtr<AELiteral> other = MakeLiteral(c.m_type, c.m_text, SQL_VARCHAR);
        EXPECT_EQ(c.m_isEquivalent, literal->IsEquivalent(other.Get()));
    }

    AutoPtr<AENode> clone(literal->Clone());
    literal.Clear();
    ASSERT_EQ(SQLEngine::AE_NT_LITERAL, clone->GetNodeType());
    AELiteral* copy = clone->GetAsValueExpr()->GetAsLiteral();
    EXPECT_EQ(SQLEngine::PS_LT_CHAR_STR, copy->GetLiteralType());
    EXPECT_EQ("abc", copy->GetLiteralValue().GetAsUTF8());
    EXPECT_EQ(SQL_VARCHAR, copy->GetMetadata()->GetSqlType());
    EXPECT_EQ(0, copy->GetColumnMetadata()->m_collatingCoercibility);
    EXPECT_EQ(0u, copy->GetChildCount());

    LiteralVisitor visitor;
    copy->AcceptVisitor(visitor);
    EXPECT_EQ(copy, visitor.m_visited);
}

TEST(AELiteralTest, ALiteralNeedsAType)
{
    EXPECT_THROW(AELiteral(SQLEngine::PS_LT_CHAR_STR, varav_wstring("x"), AutoPtr<Support::SqlTypeMetadata>()),
                 SQLEngine::SEInvalidArgumentException);
}

} // namespace
} // namespace AEAlgebraTest
} // namespace Tests
} // namespace Varav
