#include "SQLEngine/AETree/Value/AENegate.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

AENegate::AENegate(Support::SharedPtr<AEValueExpr> in_operand) : AEUnaryValueExpr(std::move(in_operand))
{
    // The negation of a parameter's value changes with it, as a sum over it does.
    SetDynamicParameterFlag(GetOperand()->IsDynamicParameterExpr());
}

AENegate::AENegate(const AENegate& in_other) : AEUnaryValueExpr(in_other) {}

AENegate::~AENegate() {}

void AENegate::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitNegate(this);
}

AENode* AENegate::Clone() const
{
    return new AENegate(*this);
}

Support::varav_wstring AENegate::GetLogString() const
{
    return Support::varav_wstring("AENegate");
}

} // namespace SQLEngine
} // namespace Varav
