/*
 * Instantiates the default builders for the bit, binary, exact and approximate number source rows;
 * targets outside a row's mask keep their table cell as it was.
 */
#include "SqlToCConverterTableRows.h"

namespace Varav
{
namespace Support
{

void SqlToCConverterTableRows::FillNumberRows(SqlToCBuilderRow* io_table)
{
    FillRows<ZOV_SQL_BIT, ZOV_SQL_BINARY, ZOV_SQL_VARBINARY, ZOV_SQL_LONGVARBINARY, ZOV_SQL_NUMERIC,
             ZOV_SQL_DECIMAL, ZOV_SQL_STINYINT, ZOV_SQL_UTINYINT, ZOV_SQL_SSMALLINT, ZOV_SQL_USMALLINT,
             ZOV_SQL_SINTEGER, ZOV_SQL_UINTEGER, ZOV_SQL_SBIGINT, ZOV_SQL_UBIGINT, ZOV_SQL_REAL,
             ZOV_SQL_FLOAT, ZOV_SQL_DOUBLE>(io_table);
}

} // namespace Support
} // namespace Varav
