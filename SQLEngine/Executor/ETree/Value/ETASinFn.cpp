/*
 * Computes the arc sine in radians, passing the argument to ValidateASinArgs first because
 * std::asin has no real result outside -1 to 1; an argument of 0.5 gives about 0.5236.
 */
#include "SQLEngine/Executor/ETree/Value/ETASinFn.h"

#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"
#include "SQLEngine/DSIExt/SEConstants.h"

#include <cmath>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETASinFn::ETASinFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETUnaryMathFn(in_metadata, std::move(in_arguments), SE_ASIN_STR)
{
}

varav_wstring ETASinFn::GetLogString() const
{
    return varav_wstring(L"ETASinFn");
}

double ETASinFn::Compute(double in_value) const
{
    AEScalarFnMetadataFactory::ValidateASinArgs(in_value);
    return std::asin(in_value);
}

} // namespace SQLEngine
} // namespace Varav
