/*
 * Lets a visitor handle an EXISTS node by passing the node to the visitor's VisitExistsPredicate.
 */
#include "SQLEngine/AETree/Boolean/AEExistsPredicate.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

void AEExistsPredicate::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitExistsPredicate(this);
}

} // namespace SQLEngine
} // namespace Varav
