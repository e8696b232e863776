/*
 * Routes a visitor that reaches a REVOKE statement to VisitRevoke.
 */
#include "SQLEngine/AETree/Statement/AERevoke.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

void AERevoke::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitRevoke(this);
}

} // namespace SQLEngine
} // namespace Varav
