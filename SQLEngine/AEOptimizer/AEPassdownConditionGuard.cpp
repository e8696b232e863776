#include "SQLEngine/AEOptimizer/AEPassdownConditionGuard.h"

#include "SQLEngine/AEOptimizer/AEPassdownFilter.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

AEPassdownConditionGuard::AEPassdownConditionGuard(AutoPtr<AEBooleanExpr>& io_condition, AENode* in_holder,
                                                   PutBackFunction in_putBack, AEPassdownFilter* in_filter)
    : m_condition(io_condition), m_holder(in_holder), m_putBack(in_putBack), m_filter(in_filter),
      m_isReleased(false)
{
}

AEPassdownConditionGuard::~AEPassdownConditionGuard()
{
    if (m_isReleased)
    {
        return;
    }
    try
    {
        if (nullptr != m_filter)
        {
            m_filter->PutBackTakenClauses(m_condition);
        }
        if (!m_condition.IsNull())
        {
            m_putBack(m_holder, m_condition);
        }
    }
    catch (...)
    {
        // Already unwinding from the offer's own exception, which is the one to report; what
        // could not be put back is freed with its holder.
    }
}

} // namespace SQLEngine
} // namespace Varav
