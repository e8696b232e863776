/*
 * Supplies the radians-to-degrees step of a one-argument math node: Compute multiplies by a
 * constant factor, so zero stays zero and the base class handles the arguments.
 */
#include "SQLEngine/Executor/ETree/Value/ETDegreesFn.h"

#include "SQLEngine/DSIExt/SEConstants.h"

#include <cmath>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETDegreesFn::ETDegreesFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETUnaryMathFn(in_metadata, std::move(in_arguments), SE_DEGREES_STR)
{
}

varav_wstring ETDegreesFn::GetLogString() const
{
    return varav_wstring(L"ETDegreesFn");
}

double ETDegreesFn::Compute(double in_value) const
{
    return in_value * SE_RADIANS_TO_DEGREES;
}

} // namespace SQLEngine
} // namespace Varav
