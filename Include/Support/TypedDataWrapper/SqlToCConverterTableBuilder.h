// Fills the converter factory's SQL-to-C table: the builders that convert result values into application
// buffers.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOCCONVERTERTABLEBUILDER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOCCONVERTERTABLEBUILDER_H

#include "Support/TypedDataWrapper/ConverterBuilderFuncs.h"

namespace Varav
{
namespace Support
{

// Stores a builder into every supported cell of the table (rows 0 to 78, indexed by source
// type code) and writes no other cell, so the caller clears the table first.
void InitializeSqlToCConverterTable(SqlToCBuilderRow* io_table);

} // namespace Support
} // namespace Varav

#endif
