// The bulk converters of the SQL rows SINTEGER to TYPE_DATE.
#include "DSI/DefaultSqlToCBulkBuilderFuncGenerator.h"

namespace Varav
{
namespace DSI
{
namespace Impl
{

void FillSqlToCBulkApproximateRows(SqlToCBulkBuilderFunc (*io_table)[SQL_TO_C_BULK_TABLE_SIZE],
                                   IConnection& in_connection)
{
    TableColumnsInitializer<55, 63, DefaultSqlToCBulkBuilderFuncGenerator>::Initialize(io_table,
                                                                                       in_connection);
}

} // namespace Impl
} // namespace DSI
} // namespace Varav
