/*
 * A leaf value expression for a statement parameter, carrying one flag that copying preserves and
 * comparison takes into account.
 */
#include "SQLEngine/AETree/AEParameter.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

AEParameter::AEParameter(bool in_useDefaultValue) : m_useDefaultValue(in_useDefaultValue) {}

AEParameter::AEParameter(const AEParameter& in_other)
    : AETerminalExprT<AEValueExpr>(in_other), m_useDefaultValue(in_other.m_useDefaultValue)
{
}

void AEParameter::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitParameter(this);
}

bool AEParameter::IsEqual(const AENode* in_other) const
{
    // The node type is tested before the static_cast, which does no checking of its own; && stops
    // at a null or a different kind.
    return (nullptr != in_other) && (AE_NT_PARAMETER == in_other->GetNodeType()) &&
           (m_useDefaultValue == static_cast<const AEParameter*>(in_other)->m_useDefaultValue);
}

} // namespace SQLEngine
} // namespace Varav
