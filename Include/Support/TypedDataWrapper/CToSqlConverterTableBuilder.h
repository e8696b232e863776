// Fills the converter factory's C-to-SQL table: the builders that convert application values into SQL values.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_CTOSQLCONVERTERTABLEBUILDER_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_CTOSQLCONVERTERTABLEBUILDER_H

#include "Support/TypedDataWrapper/ConverterBuilderFuncs.h"

namespace Varav
{
namespace Support
{

// Stores a builder into every supported cell of the table (rows 0 to 78, indexed by source
// type code) and writes no other cell, so the caller clears the table first.
void InitializeCToSqlConverterTable(CToSqlBuilderRow* io_table);

} // namespace Support
} // namespace Varav

#endif
