// The bulk converters of the SQL rows VARBINARY to USMALLINT.
#include "DSI/DefaultSqlToCBulkBuilderFuncGenerator.h"

namespace Varav
{
namespace DSI
{
namespace Impl
{

void FillSqlToCBulkExactRows(SqlToCBulkBuilderFunc (*io_table)[SQL_TO_C_BULK_TABLE_SIZE],
                             IConnection& in_connection)
{
    TableColumnsInitializer<47, 55, DefaultSqlToCBulkBuilderFuncGenerator>::Initialize(io_table,
                                                                                       in_connection);
}

} // namespace Impl
} // namespace DSI
} // namespace Varav
