#include "ODBC/CatalogQueryManager.h"

#include "ODBC/ODBCInternalException.h"

namespace Varav
{
namespace ODBC
{

CatalogQueryManager::CatalogQueryManager(Support::AutoPtr<DSI::IResult> in_result)
    : m_result(std::move(in_result))
{
}

CatalogQueryManager::~CatalogQueryManager() {}

QueryExecutor& CatalogQueryManager::GetQueryExecutor()
{
    throw ODBCInternalException(Support::varav_wstring("NoQueryExecutor"));
}

} // namespace ODBC
} // namespace Varav
