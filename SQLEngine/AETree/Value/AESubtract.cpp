/*
 * Implements the subtraction node on top of the shared binary value expression. The base derives
 * the result type under the key AE_LUT_SUBTRACT, at construction and again on UpdateMetadata, and
 * both calls must pass the same key.
 */
#include "SQLEngine/AETree/Value/AESubtract.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

AESubtract::AESubtract(ICoercionHandler* in_coercionHandler, Support::SharedPtr<AEValueExpr> in_left,
                       Support::SharedPtr<AEValueExpr> in_right)
    : AEBinaryValueExpr(in_coercionHandler, std::move(in_left), std::move(in_right))
{
    InitializeNewMetadata(AE_LUT_SUBTRACT);
}

// Runs no typing of its own; the copy depends on what the base copy constructor carries over.
AESubtract::AESubtract(const AESubtract& in_other) : AEBinaryValueExpr(in_other) {}

AESubtract::~AESubtract() {}

void AESubtract::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitSubtract(this);
}

AENode* AESubtract::Clone() const
{
    return new AESubtract(*this);
}

Support::varav_wstring AESubtract::GetLogString() const
{
    return Support::varav_wstring("AESubtract");
}

bool AESubtract::UpdateMetadata(DSIExtDataEngineContext*)
{
    return DoUpdateMetadata(AE_LUT_SUBTRACT);
}

} // namespace SQLEngine
} // namespace Varav
