/*
 * Routes a visitor that reaches a SET SCHEMA statement to VisitSetSchema.
 */
#include "SQLEngine/AETree/Statement/AESetSchema.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

void AESetSchema::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitSetSchema(this);
}

} // namespace SQLEngine
} // namespace Varav
