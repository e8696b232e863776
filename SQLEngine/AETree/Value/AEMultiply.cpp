/*
 * Tree node for the product of two value expressions, whose result type is derived under the
 * multiply code of the type lookup, both at construction and again on each metadata update.
 */
#include "SQLEngine/AETree/Value/AEMultiply.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

AEMultiply::AEMultiply(ICoercionHandler* in_coercionHandler, Support::SharedPtr<AEValueExpr> in_left,
                       Support::SharedPtr<AEValueExpr> in_right)
    : AEBinaryValueExpr(in_coercionHandler, std::move(in_left), std::move(in_right))
{
    InitializeNewMetadata(AE_LUT_MULTIPLY);
}

AEMultiply::AEMultiply(const AEMultiply& in_other) : AEBinaryValueExpr(in_other) {}

AEMultiply::~AEMultiply() {}

void AEMultiply::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitMultiply(this);
}

AENode* AEMultiply::Clone() const
{
    return new AEMultiply(*this);
}

Support::varav_wstring AEMultiply::GetLogString() const
{
    return Support::varav_wstring("AEMultiply");
}

bool AEMultiply::UpdateMetadata(DSIExtDataEngineContext*)
{
    return DoUpdateMetadata(AE_LUT_MULTIPLY);
}

bool AEMultiply::IsEquivalent(const AENode* in_other) const
{
    // Multiplication commutes, so a * b matches b * a; comparing the operands in order alone would
    // treat these as different expressions.
    return IsEquivalentInEitherOrder(in_other);
}

} // namespace SQLEngine
} // namespace Varav
