#include "Support/TypedDataWrapper/SqlToSqlConverterTableBuilder.h"

namespace Varav
{
namespace Support
{

void InitializeSqlToSqlConverterTable(SqlToSqlBuilderRow*)
{
}

} // namespace Support
} // namespace Varav
