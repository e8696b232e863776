#include "Support/TypedDataWrapper/CToSqlConverterTableBuilder.h"

namespace Varav
{
namespace Support
{

void InitializeCToSqlConverterTable(CToSqlBuilderRow*)
{
}

} // namespace Support
} // namespace Varav
