/*
 * Multiplies its argument by SE_DEGREES_TO_RADIANS, so 180 becomes about 3.14159. Compute holds
 * only the formula; the base class receives the arguments and the function name.
 */
#include "SQLEngine/Executor/ETree/Value/ETRadiansFn.h"

#include "SQLEngine/DSIExt/SEConstants.h"

#include <cmath>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETRadiansFn::ETRadiansFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETUnaryMathFn(in_metadata, std::move(in_arguments), SE_RADIANS_STR)
{
}

varav_wstring ETRadiansFn::GetLogString() const
{
    return varav_wstring(L"ETRadiansFn");
}

double ETRadiansFn::Compute(double in_value) const
{
    return in_value * SE_DEGREES_TO_RADIANS;
}

} // namespace SQLEngine
} // namespace Varav
