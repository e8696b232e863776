// The bulk converters of the SQL rows TYPE_TIME to NOTYPE.
#include "DSI/DefaultSqlToCBulkBuilderFuncGenerator.h"

namespace Varav
{
namespace DSI
{
namespace Impl
{

void FillSqlToCBulkDateTimeRows(SqlToCBulkBuilderFunc (*io_table)[SQL_TO_C_BULK_TABLE_SIZE],
                                IConnection& in_connection)
{
    TableColumnsInitializer<63, 80, DefaultSqlToCBulkBuilderFuncGenerator>::Initialize(io_table,
                                                                                       in_connection);
}

} // namespace Impl
} // namespace DSI
} // namespace Varav
