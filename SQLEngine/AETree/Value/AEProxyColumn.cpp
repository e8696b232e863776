#include "SQLEngine/AETree/Value/AEProxyColumn.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

AEProxyColumn::AEProxyColumn(AEQueryScope* in_queryScope) : m_queryScope(in_queryScope)
{
    if (nullptr == in_queryScope)
    {
        SETHROW_INVALID_ARG_IN("AETree/Value/AEProxyColumn");
    }
}

AEProxyColumn::AEProxyColumn(const AEProxyColumn& in_other)
    : AETerminalExprT<AEValueExpr>(in_other), m_queryScope(in_other.m_queryScope)
{
}

void AEProxyColumn::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitProxyColumn(this);
}

Support::varav_wstring AEProxyColumn::GetLogString() const
{
    return Support::varav_wstring("AEProxyColumn");
}

bool AEProxyColumn::IsEqual(const AENode* in_other) const
{
    return (nullptr != in_other) && (AE_NT_PROXY_COLUMN == in_other->GetNodeType()) &&
           (m_queryScope == static_cast<const AEProxyColumn*>(in_other)->m_queryScope);
}

} // namespace SQLEngine
} // namespace Varav
