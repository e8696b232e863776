/*
 * Fills the SQL-to-C bulk converter table for the default generator by running four fillers, for
 * character, exact, approximate and date-time rows, over the same table and connection.
 */
#include "DSI/DefaultSqlToCBulkBuilderFuncGenerator.h"

namespace Varav
{
namespace DSI
{
namespace Impl
{

template <>
void InitializeSqlToCBulkConverterTable<DefaultSqlToCBulkBuilderFuncGenerator>(
    SqlToCBulkBuilderFunc (*io_table)[SQL_TO_C_BULK_TABLE_SIZE], IConnection& in_connection)
{
    FillSqlToCBulkCharacterRows(io_table, in_connection);
    FillSqlToCBulkExactRows(io_table, in_connection);
    FillSqlToCBulkApproximateRows(io_table, in_connection);
    FillSqlToCBulkDateTimeRows(io_table, in_connection);
}

} // namespace Impl
} // namespace DSI
} // namespace Varav
