/*
 * Returns NULL when an equality condition holds and the value of its second child otherwise.
 * RetrieveData first clears the optional cache, then evaluates the condition, and only then
 * fetches the value, so the cache can serve both steps.
 */
#include "SQLEngine/Executor/ETree/Value/ETNullIf.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Value/ETCachedValueExpr.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <utility>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETNullIf::ETNullIf(AutoPtr<ETBooleanExpr> in_equal, SharedPtr<ETValueExpr> in_value,
                   ETCachedValueExpr* in_cache)
    : ETCasePartT(std::move(in_equal), std::move(in_value)), m_cache(in_cache)
{
    // Both children are required, as RetrieveData uses them without a test; the cache alone may be
    // null.
    if (m_first.IsNull() || m_second.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/ETNullIf");
    }
}

ETNullIf::~ETNullIf()
{
    ReleaseChild(m_first);
    ReleaseChild(m_second);
}

void ETNullIf::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitNullIf(this);
}

varav_wstring ETNullIf::GetLogString() const
{
    return varav_wstring(L"ETNullIf");
}

bool ETNullIf::RetrieveData(ETDataRequest& io_request)
{
    CheckStackLeftPerRow();
    if (nullptr != m_cache)
    {
        // The first argument's value of this evaluation, for the comparison and the value alike.
        m_cache->ClearCache();
    }
    // Only a true comparison gives NULL. An unknown one, as when an operand is NULL, falls through
    // to the value.
    if (m_first->Evaluate().IsTrue())
    {
        io_request.GetSqlData()->SetNull(true);
        return false;
    }
    return m_second->RetrieveData(io_request);
}

} // namespace SQLEngine
} // namespace Varav
