/*
 * Fills the table of SQL-to-C converter builders and answers, from the target masks, which pairs
 * have a converter. The row fills skip the text-to-text cells, so the loop here has to set them.
 */
#include "Support/TypedDataWrapper/SqlToCConverterTableBuilder.h"

#include "Support/TypedDataWrapper/SqlToCIdentCharCvtBuilder.h"

#include "SqlToCConverterTableRows.h"

namespace Varav
{
namespace Support
{

uint64_t GetSqlToCTargetMask(ZOVType in_sourceType)
{
    return SqlToCConverterTableRows::TargetMask(in_sourceType);
}

bool HasSqlToCConverter(ZOVType in_sourceType, ZOVType in_targetType)
{
    // Only C types are targets; codes outside the table, the custom code 79 among them, have no
    // cell.
    if ((in_targetType < 0) || (in_targetType > ZOV_LAST_C_TYPE))
    {
        return false;
    }
    // A source outside the SQL codes has mask 0 and yields false. The shifted one is 64 bits wide
    // because target codes go past 31.
    return 0 != (SqlToCConverterTableRows::TargetMask(in_sourceType) & (uint64_t(1) << in_targetType));
}

void InitializeSqlToCConverterTable(SqlToCBuilderRow* io_table)
{
    for (int32_t source = ZOV_SQL_CHAR; source <= ZOV_SQL_WLONGVARCHAR; ++source)
    {
        io_table[source][ZOV_C_CHAR] = &SqlToCIdentCharCvtBuilder;
        io_table[source][ZOV_C_WCHAR] = &SqlToCIdentCharCvtBuilder;
    }
    SqlToCConverterTableRows::FillCharacterRows(io_table);
    SqlToCConverterTableRows::FillNumberRows(io_table);
    SqlToCConverterTableRows::FillOtherRows(io_table);
}

} // namespace Support
} // namespace Varav
