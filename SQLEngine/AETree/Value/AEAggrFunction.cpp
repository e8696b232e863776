#include "SQLEngine/AETree/Value/AEAggrFunction.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

AEAggrFunction::AEAggrFunction(SEAggrFunctionID in_functionId, SESetQuantifier in_setQuantifier,
                               Support::SharedPtr<AEValueExpr> in_operand)
    : AEUnaryExprT<AEValueExpr, AEValueExpr, Support::SharedPtr<AEValueExpr>>(std::move(in_operand)),
      m_functionId(in_functionId), m_setQuantifier(in_setQuantifier)
{
}

AEAggrFunction::AEAggrFunction(const AEAggrFunction& in_other)
    : AEUnaryExprT<AEValueExpr, AEValueExpr, Support::SharedPtr<AEValueExpr>>(in_other),
      m_functionId(in_other.m_functionId), m_setQuantifier(in_other.m_setQuantifier)
{
}

void AEAggrFunction::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitAggrFunction(this);
}

Support::varav_wstring AEAggrFunction::GetLogString() const
{
    return Support::varav_wstring("AEAggrFunction");
}

bool AEAggrFunction::IsEqual(const AENode* in_other) const
{
    if ((nullptr == in_other) || (AE_NT_AGGR_FUNCTION != in_other->GetNodeType()))
    {
        return false;
    }
    const AEAggrFunction* other = static_cast<const AEAggrFunction*>(in_other);
    return (m_functionId == other->m_functionId) && (m_setQuantifier == other->m_setQuantifier);
}

} // namespace SQLEngine
} // namespace Varav
