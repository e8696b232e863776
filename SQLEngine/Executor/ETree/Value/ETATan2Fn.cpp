/*
 * Computes the angle of the point (x, y) from two double arguments, the first being y, and gives
 * null when either argument is null.
 */
#include "SQLEngine/Executor/ETree/Value/ETATan2Fn.h"

#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/Executor/ETree/Value/ETMathFnUtils.h"

#include <cmath>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETATan2Fn::ETATan2Fn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETBinaryFnT<double, double>(in_metadata, std::move(in_arguments))
{
}

varav_wstring ETATan2Fn::GetLogString() const
{
    return varav_wstring(L"ETATan2Fn");
}

bool ETATan2Fn::RetrieveData(ETDataRequest& io_request)
{
    // Both arguments are fetched before the null test, so the second is retrieved even when the
    // first is null.
    const bool null1 = RetrieveArgument1();
    const bool null2 = RetrieveArgument2();
    if (null1 || null2)
    {
        return SetResultNull(io_request);
    }
    const double y = *m_argValue1;
    const double x = *m_argValue2;
    AEScalarFnMetadataFactory::ValidateATan2Args(y, x);
    // Passing y and x separately keeps the quadrant: y = 1, x = -1 gives about 2.356, while atan(y
    // / x) would give -0.785.
    return ETMathFnUtils::WriteResult(io_request, std::atan2(y, x), std::isfinite(y) && std::isfinite(x),
                                      SE_ATAN2_STR);
}

} // namespace SQLEngine
} // namespace Varav
