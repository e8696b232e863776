/*
 * Supplies the tangent computation and the function's name to ETUnaryMathFn.
 */
#include "SQLEngine/Executor/ETree/Value/ETTanFn.h"

#include "SQLEngine/DSIExt/SEConstants.h"

#include <cmath>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETTanFn::ETTanFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETUnaryMathFn(in_metadata, std::move(in_arguments), SE_TAN_STR)
{
}

varav_wstring ETTanFn::GetLogString() const
{
    return varav_wstring(L"ETTanFn");
}

// The input is in radians; near odd multiples of pi/2 the result becomes very large.
double ETTanFn::Compute(double in_value) const
{
    return std::tan(in_value);
}

} // namespace SQLEngine
} // namespace Varav
