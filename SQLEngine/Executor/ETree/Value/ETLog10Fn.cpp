/*
 * Computes the base-10 logarithm of a double; ETUnaryMathFn is given the function's name, and
 * Compute supplies the calculation.
 */
#include "SQLEngine/Executor/ETree/Value/ETLog10Fn.h"

#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"
#include "SQLEngine/DSIExt/SEConstants.h"

#include <cmath>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETLog10Fn::ETLog10Fn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETUnaryMathFn(in_metadata, std::move(in_arguments), SE_LOG10_STR)
{
}

varav_wstring ETLog10Fn::GetLogString() const
{
    return varav_wstring(L"ETLog10Fn");
}

double ETLog10Fn::Compute(double in_value) const
{
    // The check returns nothing, so it can refuse a value only by throwing, and it must run before
    // the logarithm.
    AEScalarFnMetadataFactory::ValidateLog10Args(in_value);
    return std::log10(in_value);
}

} // namespace SQLEngine
} // namespace Varav
