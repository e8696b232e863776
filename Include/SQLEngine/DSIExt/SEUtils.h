// The engine's enumerations as text, for messages and log strings. A value outside its
// enumeration throws SEInvalidArgumentException.
#ifndef VARAV_SQLENGINE_SEUTILS_H
#define VARAV_SQLENGINE_SEUTILS_H

#include "SQLEngine/DSIExt/SEAggrFunctionID.h"
#include "SQLEngine/DSIExt/SEArithmeticExprType.h"
#include "SQLEngine/DSIExt/SEComparisonType.h"
#include "SQLEngine/DSIExt/SEScalarFnID.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

// The display name: the function's name, with the argument count as a digit for the variants
// that differ in it ("LOCATE2", "RAND0").
Support::varav_wstring SEGetStringForScalarFn(SEScalarFnID in_function);

// "addition", "subtraction", "multiplication", "division" or "negation".
const Support::varav_wstring& SEGetStringForArithmeticFn(SEArithmeticExprType in_type);

// "=", "<>", ">", ">=", "<", "<=".
Support::varav_wstring SEGetOperatorStringForComparisonType(SEComparisonType in_type);

// "EQ", "NE", "GT", "GE", "LT", "LE".
Support::varav_wstring SEGetStringForComparisonType(SEComparisonType in_type);

// The aggregate's name; COUNT(*) has none and is refused.
const Support::varav_wstring& SEGetStringForAggrFn(SEAggrFunctionID in_function);

} // namespace SQLEngine
} // namespace Varav

#endif
