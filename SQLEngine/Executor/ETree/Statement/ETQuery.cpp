/*
 * Wraps the relational tree of a query as a statement node with exactly one child. The constructor
 * refuses a null root, so GetChild can hand out child 0 without a check; other indexes throw. The
 * destructor gives the root up through ReleaseChild.
 */
#include "SQLEngine/Executor/ETree/Statement/ETQuery.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"

namespace Varav
{
namespace SQLEngine
{

ETQuery::ETQuery(Support::AutoPtr<ETRelationalExpr> in_root) : m_root(std::move(in_root))
{
    if (m_root.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETree/Statement/ETQuery");
    }
}

ETQuery::~ETQuery()
{
    ReleaseChild(m_root);
}

void ETQuery::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitQuery(this);
}

Support::varav_wstring ETQuery::GetLogString() const
{
    return Support::varav_wstring("ETQuery");
}

ETNode* ETQuery::GetChild(uint32_t in_index) const
{
    if (0 != in_index)
    {
        SETHROW_INVALID_ARG_IN("ETree/Statement/ETQuery");
    }
    return m_root.Get();
}

} // namespace SQLEngine
} // namespace Varav
