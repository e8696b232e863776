#include "SQLEngine/AETree/Value/AEAdd.h"

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

namespace Varav
{
namespace SQLEngine
{

AEAdd::AEAdd(ICoercionHandler* in_coercionHandler, Support::SharedPtr<AEValueExpr> in_left,
             Support::SharedPtr<AEValueExpr> in_right, bool in_joinsText)
    : AEBinaryValueExpr(in_coercionHandler, std::move(in_left), std::move(in_right), in_joinsText)
{
    InitializeNewMetadata(AE_LUT_ADD);
}

AEAdd::AEAdd(const AEAdd& in_other) : AEBinaryValueExpr(in_other) {}

AEAdd::~AEAdd() {}

void AEAdd::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitAdd(this);
}

AENode* AEAdd::Clone() const
{
    return new AEAdd(*this);
}

Support::varav_wstring AEAdd::GetLogString() const
{
    return Support::varav_wstring("AEAdd");
}

bool AEAdd::UpdateMetadata(DSIExtDataEngineContext*)
{
    return DoUpdateMetadata(AE_LUT_ADD);
}

bool AEAdd::IsEquivalent(const AENode* in_other) const
{
    // The comparison keeps the operands of a concatenation in order: a || b is not b || a.
    return IsEquivalentInEitherOrder(in_other);
}

bool AEAdd::IsEqual(const AENode* in_other) const
{
    return AEBinaryValueExpr::IsEqual(in_other) &&
           (IsConcatenation() == static_cast<const AEAdd*>(in_other)->IsConcatenation());
}

bool AEAdd::IsConcatenation() const
{
    if (JoinsText())
    {
        return true;
    }
    // The constructor settles the type, so the node always has one; reading it changes nothing.
    const Support::SqlTypeMetadata* type = const_cast<AEAdd*>(this)->GetMetadata();
    return type->IsAnyCharacterType() || type->IsBinaryType();
}

} // namespace SQLEngine
} // namespace Varav
