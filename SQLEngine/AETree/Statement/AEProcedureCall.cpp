/*
 * Wraps a procedure as the single operand of a statement, which visitors reach through
 * VisitProcedureCall.
 */
#include "SQLEngine/AETree/Statement/AEProcedureCall.h"

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/Statement/AECloneValidator.h"

namespace Varav
{
namespace SQLEngine
{

AEProcedureCall::AEProcedureCall(Support::AutoPtr<AEProcedure> in_procedure)
    : AEUnaryExprT(std::move(in_procedure))
{
}

AEProcedureCall::AEProcedureCall(const AEProcedureCall& in_other)
    : AEUnaryExprT(static_cast<const AEUnaryExprT&>(in_other))
{
}

void AEProcedureCall::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitProcedureCall(this);
}

AENode* AEProcedureCall::Clone() const
{
    // The holder frees the copy if the validator throws; after a successful check, Detach passes
    // ownership to the caller.
    Support::AutoPtr<AEProcedureCall> copy(new AEProcedureCall(*this));
    AECloneValidator().Validate(copy.Get());
    return copy.Detach();
}

} // namespace SQLEngine
} // namespace Varav
