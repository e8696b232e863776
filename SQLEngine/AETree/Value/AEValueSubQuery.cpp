/*
 * Wraps a relational expression so that it can be used as a single value. The value takes its type
 * from column 0 of the operand, on construction and again whenever UpdateMetadata is called.
 */
#include "SQLEngine/AETree/Value/AEValueSubQuery.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AEUtils.h"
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
        // A correlated sub-query leaves the cache decision to the tables beneath it, while an
        // uncorrelated one marks its whole operand as cacheable.
        AESubQuery::SetTablesCanUseCache(operand);
    }
    else
    {
        operand->SetCanUseCache(true);
    }
    TakeColumnType();
}

AEValueSubQuery::AEValueSubQuery(const AEValueSubQuery& in_other)
    : AEUnaryExprT<AEValueExpr, AERelationalExpr>(in_other), m_isCorrelated(in_other.m_isCorrelated)
{
}

bool AEValueSubQuery::UpdateMetadata(DSIExtDataEngineContext*)
{
    // This has to be a copy, because TakeColumnType replaces the metadata it is compared with.
    const Support::SqlTypeMetadata before(*GetMetadata());
    const uint32_t beforeSize = ColumnMetadata().m_columnLength;
    TakeColumnType();
    // The length is compared separately, so a column that only grew from 10 to 20 still counts as
    // changed.
    return !AEUtils::IsSameValueType(before, *GetMetadata()) ||
           (beforeSize != ColumnMetadata().m_columnLength);
}

void AEValueSubQuery::TakeColumnType()
{
    DSI::IColumn* first = GetOperand()->GetColumn(0);
    SetMetadata(AEUtils::CloneMetadata(*first->GetMetadata()));
    AEUtils::CopyColMetadata(first, &ColumnMetadata());
    // A sub-query that finds no row yields NULL, whatever its column allows.
    ColumnMetadata().m_nullable = SQL_NULLABLE;
}

void AEValueSubQuery::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitValueSubQuery(this);
}

} // namespace SQLEngine
} // namespace Varav
