// Turns a function call into an algebra value node; here, the lookup of a built-in scalar
// function's number by its name and argument count.
#ifndef VARAV_SQLENGINE_AEBUILDER_VALUE_AESCALARORAGGRFNBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_VALUE_AESCALARORAGGRFNBUILDER_H

#include "SQLEngine/DSIExt/SEScalarFnID.h"
#include "Support/varav_wstring.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class AEScalarOrAggrFnBuilder
{
public:
    // The number of the built-in function of that name, case aside; SE_SCALAR_FN_COUNT for an
    // empty or unknown name. For the names with a variant per argument count (LOCATE, SUBSTRING,
    // CURRENT_TIME, CURRENT_TIMESTAMP, RAND) the count chooses, and a count that none has throws
    // SQL error "InvalidScalarFnArgCount" with the function's name; for the others the count is
    // not looked at here.
    static SEScalarFnID GetScalarFnID(const Support::varav_wstring& in_name, uint32_t in_argumentCount);
};

} // namespace SQLEngine
} // namespace Varav

#endif
