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
    : m_else(std::move(in_else)), m_whenClauses(in_whenClauses)
{
    if (m_else.IsNull())
    {
        m_else = SharedPtr<ETValueExpr>(new ETNull());
    }
    if (m_whenClauses.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/ETSearchedCase");
    }
    const uint32_t count = m_whenClauses->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (nullptr == dynamic_cast<ETSearchedWhenClause*>(m_whenClauses->GetItem(i)))
        {
            SETHROW_INVALID_ARG_IN("ETree/Value/ETSearchedCase");
        }
    }
}

ETSearchedCase::~ETSearchedCase()
{
    ReleaseChild(m_whenClauses);
    ReleaseChild(m_else);
}

void ETSearchedCase::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitSearchedCase(this);
}

ETNode* ETSearchedCase::GetChild(uint32_t in_index) const
{
    if (0 == in_index)
    {
        return m_whenClauses.Get();
    }
    if (1 == in_index)
    {
        return m_else.Get();
    }
    SETHROW_INVALID_OPR_IN("GetChild", "ETree/Value/ETSearchedCase");
}

varav_wstring ETSearchedCase::GetLogString() const
{
    return varav_wstring(L"ETSearchedCase");
}

void ETSearchedCase::Open()
{
    SECheckStackLeft();
    m_whenClauses->Open();
    m_else->Open();
}

void ETSearchedCase::Close()
{
    SECheckStackLeft();
    m_whenClauses->Close();
    m_else->Close();
}

void ETSearchedCase::Reset()
{
    SECheckStackLeft();
    m_whenClauses->Reset();
    m_else->Reset();
}

bool ETSearchedCase::IsOpen() const
{
    SECheckStackLeft();
    const uint32_t count = m_whenClauses->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!m_whenClauses->IsOpen(i))
        {
            return false;
        }
    }
    return m_else->IsOpen();
}

bool ETSearchedCase::RetrieveData(ETDataRequest& io_request)
{
    SECheckStackLeft();
    const uint32_t count = m_whenClauses->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        ETSearchedWhenClause* clause = static_cast<ETSearchedWhenClause*>(m_whenClauses->GetItem(i));
        if (clause->EvaluateCondition())
        {
            return clause->RetrieveData(io_request);
        }
    }
    return m_else->RetrieveData(io_request);
}

} // namespace SQLEngine
} // namespace Varav
