/*
 * Holds what a CREATE INDEX statement needs, with the target table already resolved to a result
 * set, and dispatches itself to VisitCreateIndex.
 */
#include "SQLEngine/AETree/Statement/AECreateIndex.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

AECreateIndex::AECreateIndex(const varav_wstring& in_name, const std::vector<DSIExtIndexColumn>& in_columns,
                             const varav_wstring& in_type, bool in_isUnique,
                             const SharedPtr<DSIExtResultSet>& in_table)
    : m_name(in_name), m_columns(in_columns), m_type(in_type), m_isUnique(in_isUnique), m_table(in_table)
{
}

void AECreateIndex::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitCreateIndex(this);
}

// Name, columns and type are copied, but the clone shares the same table object through the
// SharedPtr.
AENode* AECreateIndex::Clone() const
{
    return new AECreateIndex(m_name, m_columns, m_type, m_isUnique, m_table);
}

} // namespace SQLEngine
} // namespace Varav
