// The query manager of a catalog function: the one result the data engine made for it; nothing
// to execute, no parameters, nothing to cancel.
#ifndef VARAV_ODBC_CATALOGQUERYMANAGER_H
#define VARAV_ODBC_CATALOGQUERYMANAGER_H

#include "DSI/Client/IResult.h"
#include "ODBC/QueryManager.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace ODBC
{

class CatalogQueryManager : public QueryManager
{
public:
    explicit CatalogQueryManager(Support::AutoPtr<DSI::IResult> in_result);
    ~CatalogQueryManager() override;

    // Throws ODBCInternalException "NoQueryExecutor".
    QueryExecutor& GetQueryExecutor() override;
    DSI::IResult* GetCurrentResult() override { return m_result.Get(); }

protected:
    void DoCancelOperation() override {}

private:
    Support::AutoPtr<DSI::IResult> m_result;
};

} // namespace ODBC
} // namespace Varav

#endif
