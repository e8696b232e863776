/*
 * The division node of the expression tree. Operand handling and the choice of the result type lie
 * in the binary base class; this class contributes the AE_LUT_DIVIDE key that selects the rule.
 */
#include "SQLEngine/AETree/Value/AEDivide.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

AEDivide::AEDivide(ICoercionHandler* in_coercionHandler, Support::SharedPtr<AEValueExpr> in_left,
                   Support::SharedPtr<AEValueExpr> in_right)
    : AEBinaryValueExpr(in_coercionHandler, std::move(in_left), std::move(in_right))
{
    InitializeNewMetadata(AE_LUT_DIVIDE);
}

AEDivide::AEDivide(const AEDivide& in_other) : AEBinaryValueExpr(in_other) {}

AEDivide::~AEDivide() {}

void AEDivide::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitDivide(this);
}

AENode* AEDivide::Clone() const
{
    return new AEDivide(*this);
}

Support::varav_wstring AEDivide::GetLogString() const
{
    return Support::varav_wstring("AEDivide");
}

bool AEDivide::UpdateMetadata(DSIExtDataEngineContext*)
{
    // Must use the same key as the constructor, or the result type would follow another rule after
    // an update.
    return DoUpdateMetadata(AE_LUT_DIVIDE);
}

} // namespace SQLEngine
} // namespace Varav
