/*
 * Computes the natural logarithm of a double; ETUnaryMathFn is given the function's name, and
 * Compute supplies the calculation.
 */
#include "SQLEngine/Executor/ETree/Value/ETLogFn.h"

#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"
#include "SQLEngine/DSIExt/SEConstants.h"

#include <cmath>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETLogFn::ETLogFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETUnaryMathFn(in_metadata, std::move(in_arguments), SE_LOG_STR)
{
}

varav_wstring ETLogFn::GetLogString() const
{
    return varav_wstring(L"ETLogFn");
}

double ETLogFn::Compute(double in_value) const
{
    // Has to precede the logarithm: the check has no result to test and can refuse a value only by
    // throwing.
    AEScalarFnMetadataFactory::ValidateLogArgs(in_value);
    return std::log(in_value);
}

} // namespace SQLEngine
} // namespace Varav
