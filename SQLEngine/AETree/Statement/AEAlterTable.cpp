/*
 * Lets a visitor handle an ALTER TABLE node by dispatching it to VisitAlterTable.
 */
#include "SQLEngine/AETree/Statement/AEAlterTable.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

void AEAlterTable::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitAlterTable(this);
}

} // namespace SQLEngine
} // namespace Varav
