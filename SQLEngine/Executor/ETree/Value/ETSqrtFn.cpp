/*
 * Supplies the square root computation and the function's name to ETUnaryMathFn, with a check of
 * the argument first.
 */
#include "SQLEngine/Executor/ETree/Value/ETSqrtFn.h"

#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"
#include "SQLEngine/DSIExt/SEConstants.h"

#include <cmath>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETSqrtFn::ETSqrtFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETUnaryMathFn(in_metadata, std::move(in_arguments), SE_SQRT_STR)
{
}

varav_wstring ETSqrtFn::GetLogString() const
{
    return varav_wstring(L"ETSqrtFn");
}

double ETSqrtFn::Compute(double in_value) const
{
    // Must come before the root: std::sqrt answers a negative input with NaN and does not throw.
    AEScalarFnMetadataFactory::ValidateSqrtArgs(in_value);
    return std::sqrt(in_value);
}

} // namespace SQLEngine
} // namespace Varav
