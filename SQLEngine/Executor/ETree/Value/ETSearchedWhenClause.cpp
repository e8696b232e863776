/*
 * Holds one WHEN condition with its result value and offers them as two separate steps. The owning
 * CASE node first asks for the condition and retrieves the value only if that was true. The
 * constructor refuses a missing condition or result, so neither step tests for null.
 */
#include "SQLEngine/Executor/ETree/Value/ETSearchedWhenClause.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

#include <utility>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETSearchedWhenClause::ETSearchedWhenClause(ETBooleanExpr* in_condition, SharedPtr<ETValueExpr> in_result)
    : ETCasePartT(AutoPtr<ETBooleanExpr>(in_condition), std::move(in_result))
{
    if (m_first.IsNull() || m_second.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/ETSearchedWhenClause");
    }
}

ETSearchedWhenClause::~ETSearchedWhenClause()
{
    ReleaseChild(m_second);
    ReleaseChild(m_first);
}

void ETSearchedWhenClause::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitSearchedWhenClause(this);
}

varav_wstring ETSearchedWhenClause::GetLogString() const
{
    return varav_wstring(L"ETSearchedWhenClause");
}

bool ETSearchedWhenClause::EvaluateCondition()
{
    CheckStackLeftPerRow();
    // Only true selects the clause; an unknown outcome, as from a comparison with NULL, counts
    // like false.
    return m_first->Evaluate().IsTrue();
}

bool ETSearchedWhenClause::RetrieveData(ETDataRequest& io_request)
{
    CheckStackLeftPerRow();
    // The condition is not tested again here, so the caller must have called EvaluateCondition for
    // the current row.
    return m_second->RetrieveData(io_request);
}

} // namespace SQLEngine
} // namespace Varav
