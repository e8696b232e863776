/*
 * Shared base behaviour of literal nodes: visitors are sent to VisitLiteral, and a request for a
 * child throws, since a literal is a leaf.
 */
#include "SQLEngine/Executor/ETree/Value/ETLiteral.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

ETLiteral::~ETLiteral() {}

void ETLiteral::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitLiteral(this);
}

ETNode* ETLiteral::GetChild(uint32_t) const
{
    SETHROW_INVALID_ARG_IN("ETree/Value/ETLiteral");
}

} // namespace SQLEngine
} // namespace Varav
