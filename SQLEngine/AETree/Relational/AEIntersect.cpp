/*
 * Implements the INTERSECT set operation node. As a set operation it presents one set of columns,
 * and it takes them from the left operand: both the count and the lookup go through
 * GetLeftColumnSource, so the right operand never affects them.
 */
#include "SQLEngine/AETree/Relational/AEIntersect.h"

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEINTERSECT_SOURCE = "AETree/Relational/AEIntersect";
}

AEIntersect::AEIntersect(Support::AutoPtr<AERelationalExpr> in_left,
                         Support::AutoPtr<AERelationalExpr> in_right, bool in_isAllOptPresent)
    : AESetOperation(std::move(in_left), std::move(in_right), in_isAllOptPresent)
{
}

AEIntersect::AEIntersect(const AEIntersect& in_other) : AESetOperation(in_other) {}

void AEIntersect::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitIntersect(this);
}

uint16_t AEIntersect::GetColumnCount() const
{
    return GetLeftColumnSource(AEINTERSECT_SOURCE)->GetColumnCount();
}

DSI::IColumn* AEIntersect::GetColumn(uint16_t in_column)
{
    AERelationalExpr* left = GetLeftColumnSource(AEINTERSECT_SOURCE);
    // The range is checked here, before the left operand is asked: with 2 columns, position 2
    // already throws.
    if (in_column >= left->GetColumnCount())
    {
        SETHROW_INVALID_ARG_IN(AEINTERSECT_SOURCE);
    }
    return left->GetColumn(in_column);
}

} // namespace SQLEngine
} // namespace Varav
