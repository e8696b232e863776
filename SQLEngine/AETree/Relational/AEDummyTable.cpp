/*
 * Lets a visitor handle the dummy table node through its own VisitDummyTable callback.
 */
#include "SQLEngine/AETree/Relational/AEDummyTable.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

void AEDummyTable::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitDummyTable(this);
}

} // namespace SQLEngine
} // namespace Varav
