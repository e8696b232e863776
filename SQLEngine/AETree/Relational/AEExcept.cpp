/*
 * Implements the EXCEPT set operation node, whose result columns are described by the left operand
 * alone. Both column methods fetch that operand through GetLeftColumnSource, and the right operand
 * has no say in the count or the column returned.
 */
#include "SQLEngine/AETree/Relational/AEExcept.h"

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEEXCEPT_SOURCE = "AETree/Relational/AEExcept";
}

AEExcept::AEExcept(Support::AutoPtr<AERelationalExpr> in_left, Support::AutoPtr<AERelationalExpr> in_right,
                   bool in_isAllOptPresent)
    : AESetOperation(std::move(in_left), std::move(in_right), in_isAllOptPresent)
{
}

AEExcept::AEExcept(const AEExcept& in_other) : AESetOperation(in_other) {}

void AEExcept::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitExcept(this);
}

uint16_t AEExcept::GetColumnCount() const
{
    return GetLeftColumnSource(AEEXCEPT_SOURCE)->GetColumnCount();
}

DSI::IColumn* AEExcept::GetColumn(uint16_t in_column)
{
    AERelationalExpr* left = GetLeftColumnSource(AEEXCEPT_SOURCE);
    // With 3 left columns, positions 0 to 2 pass and 3 throws.
    if (in_column >= left->GetColumnCount())
    {
        SETHROW_INVALID_ARG_IN(AEEXCEPT_SOURCE);
    }
    return left->GetColumn(in_column);
}

} // namespace SQLEngine
} // namespace Varav
