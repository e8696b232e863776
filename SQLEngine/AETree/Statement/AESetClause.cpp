/*
 * Pairs a column with the value assigned to it and fits a numeric literal to the column's type on
 * construction. AEInsert uses the same retyping for the literals in its rows. Clauses are
 * reference counted and delete themselves on the last release.
 */
#include "SQLEngine/AETree/Statement/AESetClause.h"

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AESqlTypesLookupTable.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{

bool IsNumericForRetyping(const Support::SqlTypeMetadata& in_type)
{
    return in_type.IsIntegerType() || in_type.IsApproximateNumericType() || in_type.IsExactNumericType();
}

} // namespace

// The count starts at 0, not 1, so a holder has to take a reference before it may call Release.
AESetClause::AESetClause(Support::SharedPtr<AEColumn> in_column, Support::SharedPtr<AEValueExpr> in_value)
    : AEBinaryExprT(std::move(in_column), std::move(in_value)), m_refCount(0)
{
    if (AE_NT_LITERAL == GetValue()->GetNodeType())
    {
        RetypeLiteral(GetValue(), GetColumn()->GetMetadata());
    }
}

// The copy starts its own count at 0, since the references counted so far are to the original.
AESetClause::AESetClause(const AESetClause& in_other)
    : AEBinaryExprT(static_cast<const AEBinaryExprT&>(in_other)), m_refCount(0)
{
}

void AESetClause::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitSetClause(this);
}

void AESetClause::Release()
{
    if (0 == --m_refCount)
    {
        delete this;
    }
}

void AESetClause::RetypeLiteral(AEValueExpr* io_value, Support::SqlTypeMetadata* in_target)
{
    if ((nullptr == io_value) || (nullptr == in_target) || (AE_NT_LITERAL != io_value->GetNodeType()))
    {
        return;
    }
    const Support::SqlTypeMetadata& literalType = *io_value->GetMetadata();
    if (in_target->GetSqlType() == literalType.GetSqlType())
    {
        return;
    }
    // Both sides must be numeric: the text literal '5' assigned to an integer column keeps its
    // character type.
    if (!IsNumericForRetyping(*in_target) || !IsNumericForRetyping(literalType))
    {
        return;
    }
    int16_t type = AESqlTypesLookupTable::GetEntry(AE_LUT_BOOLEAN, *in_target, literalType);
    // An exact numeric column overrides the type found in the lookup table: the literal 1.5E0
    // assigned to a DECIMAL column becomes DECIMAL. For other numeric columns the table's answer
    // stands.
    if (in_target->IsExactNumericType())
    {
        type = in_target->GetSqlType();
    }
    io_value->GetAsLiteral()->UpdateSqlType(type);
}

} // namespace SQLEngine
} // namespace Varav
