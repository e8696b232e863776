/*
 * Holds an UPDATE as a node of three operands: the table, the SET clauses and the condition. On
 * construction each DEFAULT in the clauses is given the type of the column it is assigned to.
 */
#include "SQLEngine/AETree/Statement/AESearchedUpdate.h"

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/Statement/AECloneValidator.h"
#include "SQLEngine/AETree/Value/AEDefault.h"

namespace Varav
{
namespace SQLEngine
{

AESearchedUpdate::AESearchedUpdate(Support::AutoPtr<AETable> in_table,
                                   Support::AutoPtr<AESetClauseList> in_setClauses,
                                   Support::AutoPtr<AEBooleanExpr> in_condition)
    : AETernaryExprT(std::move(in_table), std::move(in_setClauses), std::move(in_condition))
{
    UpdateDefaultMetadata();
}

AESearchedUpdate::AESearchedUpdate(const AESearchedUpdate& in_other)
    : AETernaryExprT(static_cast<const AETernaryExprT&>(in_other))
{
}

void AESearchedUpdate::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitSearchedUpdate(this);
}

AENode* AESearchedUpdate::Clone() const
{
    // Held by the smart pointer during the check, so the copy is freed if the validator throws.
    Support::AutoPtr<AESearchedUpdate> copy(new AESearchedUpdate(*this));
    AECloneValidator().Validate(copy.Get());
    return copy.Detach();
}

void AESearchedUpdate::UpdateDefaultMetadata()
{
    AESetClauseList* clauses = GetSetClauseList();
    for (uint32_t i = 0; i < clauses->GetChildCount(); ++i)
    {
        AESetClause* clause = clauses->GetElement(i);
        AEValueExpr* value = clause->GetValue();
        // For SET a = DEFAULT, b = 5 only the first clause is touched here. The literal was
        // already dealt with when its AESetClause was constructed.
        if (AE_NT_DEFAULT == value->GetNodeType())
        {
            value->GetAsDefault()->SetMetadata(clause->GetColumn()->GetMetadata());
        }
    }
}

} // namespace SQLEngine
} // namespace Varav
