/*
 * Lets a visitor handle a GRANT node by dispatching it to VisitGrant.
 */
#include "SQLEngine/AETree/Statement/AEGrant.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

void AEGrant::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitGrant(this);
}

} // namespace SQLEngine
} // namespace Varav
