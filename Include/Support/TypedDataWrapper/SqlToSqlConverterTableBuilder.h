// Fills the converter factory's SQL-to-SQL table: the builders that convert SQL values into other SQL types.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOSQLCONVERTERTABLEBUILDER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLTOSQLCONVERTERTABLEBUILDER_H

#include "Support/TypedDataWrapper/ConverterBuilderFuncs.h"

namespace Varav
{
namespace Support
{

// Stores a builder into every supported cell of the table (rows 0 to 78, indexed by source
// type code) and writes no other cell, so the caller clears the table first.
void InitializeSqlToSqlConverterTable(SqlToSqlBuilderRow* io_table);

} // namespace Support
} // namespace Varav

#endif
