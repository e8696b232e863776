/*
 * Computes the arc tangent in radians; Compute needs no argument check, since std::atan is defined
 * for every real number and stays within -pi/2 to pi/2.
 */
#include "SQLEngine/Executor/ETree/Value/ETATanFn.h"

#include "SQLEngine/DSIExt/SEConstants.h"

#include <cmath>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETATanFn::ETATanFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETUnaryMathFn(in_metadata, std::move(in_arguments), SE_ATAN_STR)
{
}

varav_wstring ETATanFn::GetLogString() const
{
    return varav_wstring(L"ETATanFn");
}

double ETATanFn::Compute(double in_value) const
{
    return std::atan(in_value);
}

} // namespace SQLEngine
} // namespace Varav
