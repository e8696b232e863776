/*
 * Carries an index name and its table's result set for DROP INDEX, and dispatches to
 * VisitDropIndex.
 */
#include "SQLEngine/AETree/Statement/AEDropIndex.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

AEDropIndex::AEDropIndex(const varav_wstring& in_name, const SharedPtr<DSIExtResultSet>& in_table)
    : m_name(in_name), m_table(in_table)
{
}

void AEDropIndex::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitDropIndex(this);
}

// Both nodes refer to the same table object afterwards.
AENode* AEDropIndex::Clone() const
{
    return new AEDropIndex(m_name, m_table);
}

} // namespace SQLEngine
} // namespace Varav
