/*
 * Supplies the sine computation and the function's name to ETUnaryMathFn.
 */
#include "SQLEngine/Executor/ETree/Value/ETSinFn.h"

#include "SQLEngine/DSIExt/SEConstants.h"

#include <cmath>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETSinFn::ETSinFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETUnaryMathFn(in_metadata, std::move(in_arguments), SE_SIN_STR)
{
}

varav_wstring ETSinFn::GetLogString() const
{
    return varav_wstring(L"ETSinFn");
}

// The input is in radians; an infinite one gives NaN, not an exception.
double ETSinFn::Compute(double in_value) const
{
    return std::sin(in_value);
}

} // namespace SQLEngine
} // namespace Varav
