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
    : m_whenOperand(std::move(in_whenOperand)), m_result(std::move(in_result))
{
    if (m_whenOperand.IsNull() || m_result.IsNull())
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/ETSimpleWhenClause");
    }
}

ETSimpleWhenClause::~ETSimpleWhenClause()
{
    ReleaseChild(m_result);
    ReleaseChild(m_whenOperand);
}

void ETSimpleWhenClause::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitSimpleWhenClause(this);
}

ETNode* ETSimpleWhenClause::GetChild(uint32_t in_index) const
{
    if (0 == in_index)
    {
        return m_whenOperand.Get();
    }
    return m_result.Get();
}

varav_wstring ETSimpleWhenClause::GetLogString() const
{
    return varav_wstring(L"ETSimpleWhenClause");
}

void ETSimpleWhenClause::Open()
{
    SECheckStackLeft();
    m_whenOperand->Open();
    m_result->Open();
}

void ETSimpleWhenClause::Close()
{
    SECheckStackLeft();
    m_whenOperand->Close();
    m_result->Close();
}

void ETSimpleWhenClause::Reset()
{
    SECheckStackLeft();
    m_whenOperand->Reset();
    m_result->Reset();
}

bool ETSimpleWhenClause::IsOpen() const
{
    SECheckStackLeft();
    return m_whenOperand->IsOpen() && m_result->IsOpen();
}

bool ETSimpleWhenClause::RetrieveData(ETDataRequest& io_request)
{
    SECheckStackLeft();
    return m_result->RetrieveData(io_request);
}

} // namespace SQLEngine
} // namespace Varav
