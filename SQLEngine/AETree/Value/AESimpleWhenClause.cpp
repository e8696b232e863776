/*
 * Represents one WHEN value with its THEN result inside a simple CASE. As a value the clause
 * stands for its result, which answers for type and column description. The type for comparing the
 * WHEN value with the operand is kept apart from that; it belongs to the enclosing AESimpleCase,
 * and the clause merely borrows a pointer that the CASE sets or that the clause looks up through
 * its parents.
 */
#include "SQLEngine/AETree/Value/AESimpleWhenClause.h"

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/Value/AESimpleCase.h"
#include "SQLEngine/AETree/Value/AEValueList.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AESIMPLEWHENCLAUSE_SOURCE = "AETree/Value/AESimpleWhenClause";
}

AESimpleWhenClause::AESimpleWhenClause(Support::SharedPtr<AEValueExpr> in_whenValue,
                                       Support::SharedPtr<AEValueExpr> in_result)
    : AEBinaryExprT<AEValueExpr, AEValueExpr, AEValueExpr, Support::SharedPtr<AEValueExpr>,
                    Support::SharedPtr<AEValueExpr>>(std::move(in_whenValue), std::move(in_result)),
      m_comparisonMetadata(nullptr)
{
}

// The source's pointer leads into the source's CASE, so it is not copied; null makes
// GetComparisonMetadata look for the copy's own CASE.
AESimpleWhenClause::AESimpleWhenClause(const AESimpleWhenClause& in_other)
    : AEBinaryExprT<AEValueExpr, AEValueExpr, AEValueExpr, Support::SharedPtr<AEValueExpr>,
                    Support::SharedPtr<AEValueExpr>>(in_other),
      m_comparisonMetadata(nullptr)
{
}

void AESimpleWhenClause::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitSimpleWhenClause(this);
}

Support::varav_wstring AESimpleWhenClause::GetLogString() const
{
    return Support::varav_wstring("AESimpleWhenClause");
}

Support::SqlTypeMetadata* AESimpleWhenClause::GetMetadata()
{
    if (nullptr == GetResult())
    {
        SETHROW_INVALID_OPR_IN("GetMetadata", AESIMPLEWHENCLAUSE_SOURCE);
    }
    return GetResult()->GetMetadata();
}

DSI::DSIColumnMetadata* AESimpleWhenClause::GetColumnMetadata()
{
    if (nullptr == GetResult())
    {
        SETHROW_INVALID_OPR_IN("GetColumnMetadata", AESIMPLEWHENCLAUSE_SOURCE);
    }
    return GetResult()->GetColumnMetadata();
}

Support::SqlTypeMetadata* AESimpleWhenClause::GetComparisonMetadata()
{
    if (nullptr != m_comparisonMetadata)
    {
        return m_comparisonMetadata;
    }
    // A copy made with its CASE: the CASE copied the comparison types but could not reach the
    // clauses, which are cloned after it.
    AENode* list = GetParent();
    // The chain must be clause, value list, simple CASE. A clause standing anywhere else gets
    // null, not an error.
    if ((nullptr == list) || (AE_NT_VALUE_LIST != list->GetNodeType()) || (nullptr == list->GetParent()) ||
        (AE_NT_SIMPLE_CASE != list->GetParent()->GetNodeType()))
    {
        return nullptr;
    }
    AESimpleCase* simpleCase = list->GetParent()->GetAsValueExpr()->GetAsSimpleCase();
    // TakeWhenClauseList does not reset the list's parent, so a list that was taken out must not
    // be served from its former CASE.
    if (simpleCase->GetWhenClauseList() != list)
    {
        return nullptr;
    }
    const uint32_t count = list->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        // Matched by identity, since the position is the index into the types: the third clause
        // reads entry 2. The size test covers a CASE with fewer types than clauses.
        if ((list->GetChild(i) == this) && (i < simpleCase->GetComparisonMetadata().size()))
        {
            m_comparisonMetadata = simpleCase->GetComparisonMetadata()[i];
            break;
        }
    }
    return m_comparisonMetadata;
}

} // namespace SQLEngine
} // namespace Varav
