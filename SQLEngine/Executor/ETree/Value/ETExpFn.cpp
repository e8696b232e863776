/*
 * Supplies the exponential step of a one-argument math node: Compute raises e to the input, so 0
 * gives 1 and large negative inputs approach 0.
 */
#include "SQLEngine/Executor/ETree/Value/ETExpFn.h"

#include "SQLEngine/DSIExt/SEConstants.h"

#include <cmath>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETExpFn::ETExpFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETUnaryMathFn(in_metadata, std::move(in_arguments), SE_EXP_STR)
{
}

varav_wstring ETExpFn::GetLogString() const
{
    return varav_wstring(L"ETExpFn");
}

double ETExpFn::Compute(double in_value) const
{
    return std::exp(in_value);
}

} // namespace SQLEngine
} // namespace Varav
