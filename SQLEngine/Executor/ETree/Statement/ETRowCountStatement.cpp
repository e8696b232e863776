#include "SQLEngine/Executor/ETree/Statement/ETRowCountStatement.h"

#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

ETRowCountStatement::~ETRowCountStatement() {}

void ETRowCountStatement::BeginExecution(uint32_t in_paramSetCount)
{
    EndExecution();
    DoBeginExecution(in_paramSetCount);
    m_isExecuting = true;
}

void ETRowCountStatement::ExecuteCurrentParamSet()
{
    if (!m_isExecuting)
    {
        SETHROW_INVALID_OPR_IN("ExecuteCurrentParamSet", "ETree/Statement/ETRowCountStatement");
    }
    try
    {
        DoExecuteCurrentParamSet();
    }
    catch (...)
    {
        // The run's own error is the one to report, not a later one from ending.
        try
        {
            EndExecution();
        }
        catch (...)
        {
        }
        throw;
    }
}

void ETRowCountStatement::EndExecution()
{
    if (m_isExecuting)
    {
        // Cleared first: an ending that fails does not leave a half-ended execution running.
        m_isExecuting = false;
        DoEndExecution();
    }
}

} // namespace SQLEngine
} // namespace Varav
