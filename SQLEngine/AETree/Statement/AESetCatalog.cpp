/*
 * Routes a visitor that reaches a SET CATALOG statement to VisitSetCatalog.
 */
#include "SQLEngine/AETree/Statement/AESetCatalog.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

void AESetCatalog::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitSetCatalog(this);
}

} // namespace SQLEngine
} // namespace Varav
