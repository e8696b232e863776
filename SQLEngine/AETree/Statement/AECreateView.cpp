/*
 * Lets a visitor handle a CREATE VIEW node by dispatching it to VisitCreateView.
 */
#include "SQLEngine/AETree/Statement/AECreateView.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

void AECreateView::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitCreateView(this);
}

} // namespace SQLEngine
} // namespace Varav
