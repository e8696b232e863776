#include "SQLEngine/AETree/Value/AEValueSubQuery.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>

namespace Varav
{
namespace SQLEngine
{

AEValueSubQuery::AEValueSubQuery(Support::AutoPtr<AERelationalExpr> in_operand, bool in_isCorrelated)
    : AEUnaryExprT<AEValueExpr, AERelationalExpr>(std::move(in_operand)), m_isCorrelated(in_isCorrelated)
{
    AERelationalExpr* operand = GetOperand();
    if (in_isCorrelated)
    {
        AESubQuery::SetTablesCanUseCache(operand);
    }
    else
    {
        operand->SetCanUseCache(true);
    }
    DSI::IColumn* first = operand->GetColumn(0);
    // The whole type, its sign included.
    SetMetadata(Support::AutoPtr<Support::SqlTypeMetadata>(new Support::SqlTypeMetadata(*first->GetMetadata())));
    DSI::DSIColumnMetadata& metadata = ColumnMetadata();
    metadata.m_columnLength = first->GetColumnSize();
    metadata.m_collatingCoercibility = first->GetCollatingCoercibility();
    metadata.m_collation = first->GetCollation();
    // A sub-query that finds no row yields NULL, whatever its column allows.
    metadata.m_nullable = SQL_NULLABLE;
}

AEValueSubQuery::AEValueSubQuery(const AEValueSubQuery& in_other)
    : AEUnaryExprT<AEValueExpr, AERelationalExpr>(in_other), m_isCorrelated(in_other.m_isCorrelated)
{
}

void AEValueSubQuery::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitValueSubQuery(this);
}

} // namespace SQLEngine
} // namespace Varav
