// The bulk converters of the SQL rows CHAR to BINARY.
#include "DSI/DefaultSqlToCBulkBuilderFuncGenerator.h"

namespace Varav
{
namespace DSI
{
namespace Impl
{

void FillSqlToCBulkCharacterRows(SqlToCBulkBuilderFunc (*io_table)[SQL_TO_C_BULK_TABLE_SIZE],
                                 IConnection& in_connection)
{
    TableColumnsInitializer<39, 47, DefaultSqlToCBulkBuilderFuncGenerator>::Initialize(io_table,
                                                                                       in_connection);
}

} // namespace Impl
} // namespace DSI
} // namespace Varav
