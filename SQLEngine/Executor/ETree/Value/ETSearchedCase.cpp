/*
 * Evaluates a CASE expression whose WHEN clauses each carry their own condition. The node holds
 * the clause list as its first child and the ELSE value as its second, and the constructor makes
 * sure that both exist and that each list item is a searched WHEN clause. Retrieval relies on
 * those checks and repeats none of them.
 */
#include "SQLEngine/Executor/ETree/Value/ETSearchedCase.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Value/ETNull.h"
#include "SQLEngine/Executor/ETree/Value/ETSearchedWhenClause.h"

#include <utility>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETSearchedCase::ETSearchedCase(ETValueList* in_whenClauses, SharedPtr<ETValueExpr> in_else)
    : ETCasePartT(AutoPtr<ETValueList>(in_whenClauses), std::move(in_else))
{
    // A CASE without ELSE yields NULL, so a NULL node is put in its place and retrieval needs no
    // test for a missing one.
    if (m_second.IsNull())
    {
        m_second = SharedPtr<ETValueExpr>(new ETNull());
    }
    if (m_first.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/ETSearchedCase");
    }
    const uint32_t count = m_first->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        // This check is what makes the static_cast in RetrieveData valid. A null item fails it
        // too.
        if (nullptr == dynamic_cast<ETSearchedWhenClause*>(m_first->GetItem(i)))
        {
            SETHROW_INVALID_ARG_IN("ETree/Value/ETSearchedCase");
        }
    }
}

ETSearchedCase::~ETSearchedCase()
{
    ReleaseChild(m_first);
    ReleaseChild(m_second);
}

void ETSearchedCase::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitSearchedCase(this);
}

ETNode* ETSearchedCase::GetChild(uint32_t in_index) const
{
    if (in_index < 2)
    {
        return ETCasePartT::GetChild(in_index);
    }
    SETHROW_INVALID_OPR_IN("GetChild", "ETree/Value/ETSearchedCase");
}

varav_wstring ETSearchedCase::GetLogString() const
{
    return varav_wstring(L"ETSearchedCase");
}

bool ETSearchedCase::RetrieveData(ETDataRequest& io_request)
{
    CheckStackLeftPerRow();
    const uint32_t count = m_first->GetChildCount();
    // Clauses are tried in list order and the first true one wins; later conditions are not
    // evaluated. With conditions false, true, true the second clause gives the value. An empty
    // list goes straight to ELSE.
    for (uint32_t i = 0; i < count; ++i)
    {
        ETSearchedWhenClause* clause = static_cast<ETSearchedWhenClause*>(m_first->GetItem(i));
        if (clause->EvaluateCondition())
        {
            return clause->RetrieveData(io_request);
        }
    }
    return m_second->RetrieveData(io_request);
}

} // namespace SQLEngine
} // namespace Varav
