/*
 * Lets a visitor handle a NULL test node by passing it to VisitNullPredicate.
 */
#include "SQLEngine/AETree/Boolean/AENullPredicate.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

void AENullPredicate::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitNullPredicate(this);
}

} // namespace SQLEngine
} // namespace Varav
