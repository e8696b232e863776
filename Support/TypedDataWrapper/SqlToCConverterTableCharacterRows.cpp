/*
 * Instantiates the default builders for the six character source rows, leaving out their CHAR and
 * WCHAR targets.
 */
#include "SqlToCConverterTableRows.h"

namespace Varav
{
namespace Support
{

void SqlToCConverterTableRows::FillCharacterRows(SqlToCBuilderRow* io_table)
{
    FillRows<ZOV_SQL_CHAR, ZOV_SQL_VARCHAR, ZOV_SQL_LONGVARCHAR, ZOV_SQL_WCHAR, ZOV_SQL_WVARCHAR,
             ZOV_SQL_WLONGVARCHAR>(io_table);
}

} // namespace Support
} // namespace Varav
