/*
 * Carries the catalog, schema and table names of a DROP TABLE statement to VisitDropTable. The
 * table is held by name only, so a clone shares no table object with its source.
 */
#include "SQLEngine/AETree/Statement/AEDropTable.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

AEDropTable::AEDropTable(const varav_wstring& in_catalog, const varav_wstring& in_schema,
                         const varav_wstring& in_table)
    : m_catalog(in_catalog), m_schema(in_schema), m_table(in_table)
{
}

void AEDropTable::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitDropTable(this);
}

AENode* AEDropTable::Clone() const
{
    return new AEDropTable(m_catalog, m_schema, m_table);
}

} // namespace SQLEngine
} // namespace Varav
