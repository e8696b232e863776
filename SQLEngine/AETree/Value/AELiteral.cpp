#include "SQLEngine/AETree/Value/AELiteral.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

namespace Varav
{
namespace SQLEngine
{

AELiteral::AELiteral(PSLiteralType in_literalType, const Support::varav_wstring& in_value,
                     Support::AutoPtr<Support::SqlTypeMetadata> in_metadata)
    : m_literalType(in_literalType), m_value(in_value)
{
    if (in_metadata.IsNull())
    {
        SETHROW_INVALID_ARG_IN("AETree/Value/AELiteral");
    }
    SetMetadata(std::move(in_metadata));
    // A literal takes the collation of what it meets.
    ColumnMetadata().m_collatingCoercibility = 0;
}

AELiteral::AELiteral(const AELiteral& in_other)
    : AETerminalExprT<AEValueExpr>(in_other), m_literalType(in_other.m_literalType), m_value(in_other.m_value)
{
}

void AELiteral::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitLiteral(this);
}

Support::varav_wstring AELiteral::GetLogString() const
{
    return Support::varav_wstring("AELiteral: ") + m_value;
}

bool AELiteral::IsEqual(const AENode* in_other) const
{
    if ((nullptr == in_other) || (AE_NT_LITERAL != in_other->GetNodeType()))
    {
        return false;
    }
    const AELiteral* other = static_cast<const AELiteral*>(in_other);
    return (m_literalType == other->m_literalType) && (m_value == other->m_value);
}

} // namespace SQLEngine
} // namespace Varav
