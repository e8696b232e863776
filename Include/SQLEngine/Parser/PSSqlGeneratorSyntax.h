// SQL texts that only the generators write: the standard forms of concatenation and inequality,
// and the exact numeric type of the T-SQL dialect.
#ifndef VARAV_SQLENGINE_PSSQLGENERATORSYNTAX_H
#define VARAV_SQLENGINE_PSSQLGENERATORSYNTAX_H

#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

// "||": string concatenation in standard SQL ("+" would add numbers on most servers).
extern const Support::varav_wstring PS_SQL92_CONCAT_STR;

// "<>": the standard not-equals operator ("!=" is refused at standard conformance levels).
extern const Support::varav_wstring PS_SQL92_NOTEQUALS_STR;

// "numeric": the exact numeric type name of T-SQL.
extern const Support::varav_wstring PS_NUMERIC_STR;

} // namespace SQLEngine
} // namespace Varav

#endif
