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
    : m_condition(in_condition), m_result(std::move(in_result))
{
    if (m_condition.IsNull() || m_result.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/ETSearchedWhenClause");
    }
}

ETSearchedWhenClause::~ETSearchedWhenClause()
{
    ReleaseChild(m_result);
    ReleaseChild(m_condition);
}

void ETSearchedWhenClause::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitSearchedWhenClause(this);
}

ETNode* ETSearchedWhenClause::GetChild(uint32_t in_index) const
{
    if (0 == in_index)
    {
        return m_condition.Get();
    }
    return m_result.Get();
}

varav_wstring ETSearchedWhenClause::GetLogString() const
{
    return varav_wstring(L"ETSearchedWhenClause");
}

void ETSearchedWhenClause::Open()
{
    SECheckStackLeft();
    m_condition->Open();
    m_result->Open();
}

void ETSearchedWhenClause::Close()
{
    SECheckStackLeft();
    m_condition->Close();
    m_result->Close();
}

void ETSearchedWhenClause::Reset()
{
    SECheckStackLeft();
    m_condition->Reset();
    m_result->Reset();
}

bool ETSearchedWhenClause::IsOpen() const
{
    SECheckStackLeft();
    return m_condition->IsOpen() && m_result->IsOpen();
}

bool ETSearchedWhenClause::EvaluateCondition()
{
    SECheckStackLeft();
    return m_condition->Evaluate().IsTrue();
}

bool ETSearchedWhenClause::RetrieveData(ETDataRequest& io_request)
{
    SECheckStackLeft();
    return m_result->RetrieveData(io_request);
}

} // namespace SQLEngine
} // namespace Varav
