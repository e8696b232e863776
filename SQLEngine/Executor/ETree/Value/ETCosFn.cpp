/*
 * Supplies the cosine step of a one-argument math node: the base class receives the arguments and
 * the function's name, and Compute maps one angle in radians to its cosine.
 */
#include "SQLEngine/Executor/ETree/Value/ETCosFn.h"

#include "SQLEngine/DSIExt/SEConstants.h"

#include <cmath>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETCosFn::ETCosFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETUnaryMathFn(in_metadata, std::move(in_arguments), SE_COS_STR)
{
}

varav_wstring ETCosFn::GetLogString() const
{
    return varav_wstring(L"ETCosFn");
}

double ETCosFn::Compute(double in_value) const
{
    return std::cos(in_value);
}

} // namespace SQLEngine
} // namespace Varav
