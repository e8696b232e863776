/*
 * Wraps a table specification as a CREATE TABLE statement node for visitors. The constructor
 * rejects a null specification, so later users can rely on having one.
 */
#include "SQLEngine/AETree/Statement/AECreateTable.h"

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

AECreateTable::AECreateTable(const SharedPtr<TableSpecification>& in_specification)
    : m_specification(in_specification)
{
    if (m_specification.IsNull())
    {
        SETHROW_INVALID_ARG_IN("AETree/Statement/AECreateTable");
    }
}

void AECreateTable::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitCreateTable(this);
}

// The clone shares the specification, so a change to it shows in both nodes.
AENode* AECreateTable::Clone() const
{
    return new AECreateTable(m_specification);
}

} // namespace SQLEngine
} // namespace Varav
