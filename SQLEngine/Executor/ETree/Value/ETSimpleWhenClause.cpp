/*
 * Pairs the WHEN value of a simple CASE, in m_first, with its result, in m_second, and requires
 * both. It makes no comparison itself: ETSimpleCase builds that from the WHEN value.
 */
#include "SQLEngine/Executor/ETree/Value/ETSimpleWhenClause.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

#include <utility>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETSimpleWhenClause::ETSimpleWhenClause(SharedPtr<ETValueExpr> in_whenOperand, SharedPtr<ETValueExpr> in_result)
    : ETCasePartT(std::move(in_whenOperand), std::move(in_result))
{
    if (m_first.IsNull() || m_second.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/ETSimpleWhenClause");
    }
}

ETSimpleWhenClause::~ETSimpleWhenClause()
{
    ReleaseChild(m_second);
    ReleaseChild(m_first);
}

void ETSimpleWhenClause::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitSimpleWhenClause(this);
}

varav_wstring ETSimpleWhenClause::GetLogString() const
{
    return varav_wstring(L"ETSimpleWhenClause");
}

// Gives the result without testing the WHEN value; ETSimpleCase calls this only once the matching
// condition is true.
bool ETSimpleWhenClause::RetrieveData(ETDataRequest& io_request)
{
    CheckStackLeftPerRow();
    return m_second->RetrieveData(io_request);
}

} // namespace SQLEngine
} // namespace Varav
