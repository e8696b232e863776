/*
 * Lets a visitor handle a DROP VIEW node by dispatching it to VisitDropView.
 */
#include "SQLEngine/AETree/Statement/AEDropView.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

void AEDropView::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitDropView(this);
}

} // namespace SQLEngine
} // namespace Varav
