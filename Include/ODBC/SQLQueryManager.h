// The query manager of a prepared statement text: the data store's executor with the driver's
// query executor over it. The data store's executor stays owned by the statement, which keeps
// it across executions; the manager is made for it and dropped with it.
#ifndef VARAV_ODBC_SQLQUERYMANAGER_H
#define VARAV_ODBC_SQLQUERYMANAGER_H

#include "ODBC/QueryExecutor.h"
#include "ODBC/QueryManager.h"

namespace Varav
{
namespace ODBC
{

class SQLQueryManager : public QueryManager
{
public:
    SQLQueryManager(DSI::IQueryExecutor& in_dsiExecutor, DiagManager& in_diagnostics,
                    std::function<AppDescriptor&()> in_apd, std::function<ImplParamDescriptor&()> in_ipd);
    ~SQLQueryManager() override;

    DSI::IQueryExecutor& GetDSIExecutor() { return m_dsiExecutor; }

    QueryExecutor& GetQueryExecutor() override { return m_executor; }
    DSI::IResult* GetCurrentResult() override;
    bool MoveToNextResult() override;
    uint16_t GetNumParams() override;

protected:
    // Drops the values sent at execution and cancels the data store's pending execution.
    void DoCancelOperation() override;

private:
    DSI::IQueryExecutor& m_dsiExecutor;
    QueryExecutor m_executor;
};

} // namespace ODBC
} // namespace Varav

#endif
