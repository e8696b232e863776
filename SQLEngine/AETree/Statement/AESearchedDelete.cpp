/*
 * Holds a DELETE as a binary node, with the target table as first operand and the condition as
 * second, and clones it under a validity check.
 */
#include "SQLEngine/AETree/Statement/AESearchedDelete.h"

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/Statement/AECloneValidator.h"

namespace Varav
{
namespace SQLEngine
{

AESearchedDelete::AESearchedDelete(Support::AutoPtr<AETable> in_table,
                                   Support::AutoPtr<AEBooleanExpr> in_condition)
    : AEBinaryExprT(std::move(in_table), std::move(in_condition))
{
}

AESearchedDelete::AESearchedDelete(const AESearchedDelete& in_other)
    : AEBinaryExprT(static_cast<const AEBinaryExprT&>(in_other))
{
}

void AESearchedDelete::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitSearchedDelete(this);
}

AENode* AESearchedDelete::Clone() const
{
    // If the validator throws, the holder deletes the copy; otherwise the caller receives it and
    // owns it.
    Support::AutoPtr<AESearchedDelete> copy(new AESearchedDelete(*this));
    AECloneValidator().Validate(copy.Get());
    return copy.Detach();
}

} // namespace SQLEngine
} // namespace Varav
