#include "Support/TypedDataWrapper/SqlToCConverterTableBuilder.h"

namespace Varav
{
namespace Support
{

// The single-row converters of result values do not exist yet: every cell stays
// empty, so each pair is reported as unsupported until they are.
void InitializeSqlToCConverterTable(SqlToCBuilderRow*) {}

} // namespace Support
} // namespace Varav
