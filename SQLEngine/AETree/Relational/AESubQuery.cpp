/*
 * Implements a subquery used as a named relation. Besides holding its operand, it finds the node
 * that really supplies the columns and decides which nodes below it may use a cache.
 */
#include "SQLEngine/AETree/Relational/AESubQuery.h"

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AETreeWalker.h"

namespace Varav
{
namespace SQLEngine
{

AESubQuery::AESubQuery(Support::AutoPtr<AERelationalExpr> in_operand,
                       const Support::varav_wstring& in_corName, bool in_isCorrelated, bool in_isInFromClause)
    : AEUnaryExprT<AENamedRelationalExpr, AERelationalExpr>(std::move(in_operand)),
      m_isCorrelated(in_isCorrelated), m_isInFromClause(in_isInFromClause)
{
    SetCorName(in_corName);
}

AESubQuery::AESubQuery(const AESubQuery& in_other)
    : AEUnaryExprT<AENamedRelationalExpr, AERelationalExpr>(in_other),
      m_isCorrelated(in_other.m_isCorrelated), m_isInFromClause(in_other.m_isInFromClause)
{
}

// Looks through directly nested subqueries that keep their column names. One with name overrides
// stops the search and is returned itself, since going past it would lose those names. With S1
// over S2 over a select, S1 yields the select, or S2 if S2 renames columns.
AERelationalExpr* AESubQuery::GetColumnSource() const
{
    AERelationalExpr* source = GetOperand();
    while (AE_NT_SUB_QUERY == source->GetNodeType())
    {
        AESubQuery* inner = source->GetAsSubQuery();
        if (inner->HasColumnNameOverrides())
        {
            break;
        }
        source = inner->GetOperand();
    }
    return source;
}

void AESubQuery::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitSubQuery(this);
}

// Visits the tree under in_root but sets the flag on table nodes only, leaving the operators
// between them unchanged.
void AESubQuery::SetTablesCanUseCache(AENode* in_root)
{
    for (AETreeWalker walker(in_root); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (AE_NT_TABLE == node->GetNodeType())
        {
            node->GetAsRelationalExpr()->SetCanUseCache(true);
        }
    }
}

void AESubQuery::EvaluateUseCaching()
{
    // The result of a correlated subquery can change with the outer row, so only its tables may be
    // cached. Without correlation the result stays the same, and the flag goes to the operand and
    // the relational nodes below it.
    if (m_isCorrelated)
    {
        SetTablesCanUseCache(GetOperand());
    }
    else
    {
        GetOperand()->SetCanUseCache(true);
    }
}

} // namespace SQLEngine
} // namespace Varav
