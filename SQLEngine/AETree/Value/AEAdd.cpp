#include "SQLEngine/AETree/Value/AEAdd.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

AEAdd::AEAdd(ICoercionHandler* in_coercionHandler, Support::SharedPtr<AEValueExpr> in_left,
             Support::SharedPtr<AEValueExpr> in_right)
    : AEBinaryValueExpr(in_coercionHandler, std::move(in_left), std::move(in_right))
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
    return IsEquivalentInEitherOrder(in_other);
}

} // namespace SQLEngine
} // namespace Varav
