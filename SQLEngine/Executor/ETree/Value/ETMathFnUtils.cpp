#include "SQLEngine/Executor/ETree/Value/ETMathFnUtils.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <cmath>
#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

bool ETMathFnUtils::WriteResult(ETDataRequest& io_request, double in_result, bool in_argumentsFinite,
                                const varav_wstring& in_name)
{
    if (in_argumentsFinite && !std::isfinite(in_result))
    {
        std::vector<varav_wstring> params;
        params.push_back(in_name);
        throw SESqlErrorException(SESqlError(SE_ERR_SCALAR_FN_RANGE_ERROR), params);
    }
    *static_cast<double*>(io_request.GetSqlData()->GetBuffer()) = in_result;
    return false;
}

} // namespace SQLEngine
} // namespace Varav
