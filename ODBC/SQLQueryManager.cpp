/*
 * Gives access to a query's results and parameter count, asking the DSI executor afresh on each
 * call, while a cancel goes to the member executor built over that same DSI executor.
 */
#include "ODBC/SQLQueryManager.h"

#include "DSI/Client/IQueryExecutor.h"
#include "DSI/Client/IResults.h"

namespace Varav
{
namespace ODBC
{

SQLQueryManager::SQLQueryManager(DSI::IQueryExecutor& in_dsiExecutor, DiagManager& in_diagnostics,
                                 std::function<AppDescriptor&()> in_apd,
                                 std::function<ImplParamDescriptor&()> in_ipd)
    : m_dsiExecutor(in_dsiExecutor),
      m_executor(in_dsiExecutor, in_diagnostics, std::move(in_apd), std::move(in_ipd))
{
}

SQLQueryManager::~SQLQueryManager() {}

DSI::IResult* SQLQueryManager::GetCurrentResult()
{
    DSI::IResults* results = m_dsiExecutor.GetResults();
    // Having no results object is reported as having no current result, so callers must expect
    // null.
    return (nullptr == results) ? nullptr : results->GetCurrentResult();
}

bool SQLQueryManager::MoveToNextResult()
{
    DSI::IResults* results = m_dsiExecutor.GetResults();
    // Without results this is false, and Next is not called.
    return (nullptr != results) && results->Next();
}

uint16_t SQLQueryManager::GetNumParams()
{
    return m_dsiExecutor.GetNumParams();
}

void SQLQueryManager::DoCancelOperation()
{
    m_executor.CancelExecute();
}

} // namespace ODBC
} // namespace Varav
