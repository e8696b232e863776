// Fills the converter factory's SQL-to-C table: the builders that convert result values into application
// buffers.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOCCONVERTERTABLEBUILDER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOCCONVERTERTABLEBUILDER_H

#include "Support/TypedDataWrapper/ConverterBuilderFuncs.h"

#include <cstdint>

namespace Varav
{
namespace Support
{

// The C targets that each SQL source converts to through a single-row converter, as bits by
// C type code (bit t set: the pair with target t has a builder); rows of other codes are 0.
uint64_t GetSqlToCTargetMask(ZOVType in_sourceType);

// Whether the pair has a single-row converter; false for every code outside 0 to 78.
bool HasSqlToCConverter(ZOVType in_sourceType, ZOVType in_targetType);

// Stores a builder into every supported cell of the table (rows 0 to 78, indexed by source
// type code) and writes no other cell, so the caller clears the table first.
void InitializeSqlToCConverterTable(SqlToCBuilderRow* io_table);

} // namespace Support
} // namespace Varav

#endif
