/*
 * Implements the cross join node, a binary relation whose columns are those of the left operand
 * followed by those of the right. Column counting, column lookup and data-needed marking go to
 * static helpers of AEJoin, which walk through nested joins, so both kinds of join number their
 * columns alike. The source path travels with each call, so errors are raised under this node's
 * path and not AEJoin's.
 */
#include "SQLEngine/AETree/Relational/AECrossJoin.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AECROSSJOIN_SOURCE = "AETree/Relational/AECrossJoin";
}

AECrossJoin::AECrossJoin(Support::AutoPtr<AERelationalExpr> in_left,
                         Support::AutoPtr<AERelationalExpr> in_right)
    : AEBinaryRelationalExpr(std::move(in_left), std::move(in_right))
{
}

AECrossJoin::AECrossJoin(const AECrossJoin& in_other) : AEBinaryRelationalExpr(in_other) {}

void AECrossJoin::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitCrossJoin(this);
}

uint16_t AECrossJoin::GetColumnCount() const
{
    return AEJoin::JoinedColumnCount(this, AECROSSJOIN_SOURCE);
}

DSI::IColumn* AECrossJoin::GetColumn(uint16_t in_column)
{
    return AEJoin::JoinedColumn(this, in_column, AECROSSJOIN_SOURCE);
}

void AECrossJoin::SetDataNeeded(uint16_t in_column, bool in_isNeeded)
{
    AEJoin::JoinedSetDataNeeded(this, in_column, in_isNeeded, AECROSSJOIN_SOURCE);
}

bool AECrossJoin::FindQColumn(const AEQColumnName& in_name, bool in_isCaseSensitive, AEColumnInfo& out_info)
{
    return AEJoin::JoinedFindQColumn(this, in_name, in_isCaseSensitive, out_info, AECROSSJOIN_SOURCE);
}

void AECrossJoin::EvaluateUseCaching()
{
    AERelationalExpr* right = GetRightOperand();
    if (nullptr == right)
    {
        AETHROW_INVALID_AET_IN(AECROSSJOIN_SOURCE);
    }
    // There is no join type to consult here, so the right operand is the one flagged.
    right->SetCanUseCache(true);
}

} // namespace SQLEngine
} // namespace Varav
