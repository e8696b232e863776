#include "Support/TypedDataWrapper/SqlToCConverterTableBuilder.h"

namespace Varav
{
namespace Support
{

// The single-row converters of result values are not part of this build yet: every cell stays
// empty, so each pair is reported as unsupported until they are.
void InitializeSqlToCConverterTable(SqlToCBuilderRow*) {}

} // namespace Support
} // namespace Varav
