/*
 * Supplies the cotangent step of a one-argument math node, computed as the reciprocal of the
 * tangent of an angle in radians.
 */
#include "SQLEngine/Executor/ETree/Value/ETCotFn.h"

#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"
#include "SQLEngine/DSIExt/SEConstants.h"

#include <cmath>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETCotFn::ETCotFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETUnaryMathFn(in_metadata, std::move(in_arguments), SE_COT_STR)
{
}

varav_wstring ETCotFn::GetLogString() const
{
    return varav_wstring(L"ETCotFn");
}

double ETCotFn::Compute(double in_value) const
{
    // The argument check has to come before the division: the tangent of 0 is 0, which is the
    // divisor below.
    AEScalarFnMetadataFactory::ValidateCotArgs(in_value);
    return 1.0 / std::tan(in_value);
}

} // namespace SQLEngine
} // namespace Varav
