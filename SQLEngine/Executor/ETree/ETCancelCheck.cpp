#include "SQLEngine/Executor/ETree/ETCancelCheck.h"

#include "SQLEngine/DSIExt/SESqlEngineException.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"

#include <string>

namespace Varav
{
namespace SQLEngine
{

void ETCancelCheck::ThrowCanceled()
{
    throw SESqlEngineException(Support::DIAG_OPERATION_CANCELED, Support::varav_wstring("OperationCanceled"),
                               -1, -1);
}

void ETCancelCheck::RethrowIfTimedOut(const DSIExtExecutorContext* in_context)
{
    if ((nullptr == in_context) || !in_context->IsTimedOut())
    {
        return;
    }
    try
    {
        throw;
    }
    catch (const Support::ErrorException& e)
    {
        if (Support::DIAG_OPERATION_CANCELED == e.GetStateKey())
        {
            throw SESqlEngineException(
                Support::DIAG_TIMEOUT_EXPIRED, Support::varav_wstring("QueryTimeoutExpired"),
                {Support::varav_wstring(std::to_string(in_context->GetQueryTimeout()).c_str())}, -1, -1);
        }
    }
    catch (...)
    {
    }
}

} // namespace SQLEngine
} // namespace Varav
