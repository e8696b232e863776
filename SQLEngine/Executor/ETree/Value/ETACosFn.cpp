/*
 * Computes the arc cosine in radians, passing the argument to ValidateACosArgs first because
 * std::acos has no real result outside -1 to 1; an argument of 0.5 gives about 1.0472.
 */
#include "SQLEngine/Executor/ETree/Value/ETACosFn.h"

#include "SQLEngine/AEBuilder/Value/AEScalarFnMetadataFactory.h"
#include "SQLEngine/DSIExt/SEConstants.h"

#include <cmath>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETACosFn::ETACosFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETUnaryMathFn(in_metadata, std::move(in_arguments), SE_ACOS_STR)
{
}

varav_wstring ETACosFn::GetLogString() const
{
    return varav_wstring(L"ETACosFn");
}

double ETACosFn::Compute(double in_value) const
{
    AEScalarFnMetadataFactory::ValidateACosArgs(in_value);
    return std::acos(in_value);
}

} // namespace SQLEngine
} // namespace Varav
