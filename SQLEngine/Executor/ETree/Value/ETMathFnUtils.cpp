/*
 * Stores the double result of a math function in the request, after checking that finite arguments
 * did not produce an infinity or NaN.
 */
#include "SQLEngine/Executor/ETree/Value/ETMathFnUtils.h"

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/ETNumericFnUtils.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cmath>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

bool ETMathFnUtils::WriteResult(ETDataRequest& io_request, double in_result, bool in_argumentsFinite,
                                const varav_wstring& in_name)
{
    // An infinity or NaN that stems from a non-finite argument is passed through as the result.
    if (in_argumentsFinite && !std::isfinite(in_result))
    {
        ETNumericFnUtils::FailOutOfRange(in_name);
    }
    *static_cast<double*>(io_request.GetSqlData()->GetBuffer()) = in_result;
    return false;
}

} // namespace SQLEngine
} // namespace Varav
