/*
 * Connects a table constructor to the visitor and exposes its operand's elements as columns:
 * column i is element i, and an index beyond the column count throws.
 */
#include "SQLEngine/AETree/Relational/AETableConstructor.h"

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

void AETableConstructor::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitTableConstructor(this);
}

DSI::IColumn* AETableConstructor::GetColumn(uint16_t in_column)
{
    if (in_column >= GetColumnCount())
    {
        SETHROW_INVALID_ARG_IN("AETree/Relational/AETableConstructor");
    }
    return GetOperand()->GetElement(in_column);
}

} // namespace SQLEngine
} // namespace Varav
