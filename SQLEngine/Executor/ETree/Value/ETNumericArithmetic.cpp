#include "SQLEngine/Executor/ETree/Value/ETNumericArithmetic.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

void ETNumericArithmetic::ThrowOutOfRange(const char* in_operation)
{
    std::vector<Support::varav_wstring> params;
    params.push_back(Support::varav_wstring(in_operation));
    throw SESqlErrorException(SESqlError(SE_ERR_NUMERIC_VALUE_OUT_OF_RANGE), params);
}

void ETNumericArithmetic::ThrowDivisionByZero()
{
    throw SESqlErrorException(SESqlError(SE_ERR_DIVISION_BY_ZERO));
}

} // namespace SQLEngine
} // namespace Varav
