/*
 * Derives the quarter from a timestamp's month; Compute is the calculation handed to the base
 * template through the class parameter.
 */
#include "SQLEngine/Executor/ETree/Value/ETQuarterFn.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETQuarterFn::ETQuarterFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETTimestampPartFnT<ETQuarterFn>(in_metadata, std::move(in_arguments))
{
}

ETQuarterFn::~ETQuarterFn() {}

varav_wstring ETQuarterFn::GetLogString() const
{
    return varav_wstring(L"ETQuarterFn");
}

int32_t ETQuarterFn::Compute(const ZOVTimestamp& in_value)
{
    // Month 6 gives 2, month 7 gives 3, and whatever exceeds 9 gives 4.
    return (in_value.month <= 3) ? 1 : (in_value.month <= 6) ? 2 : (in_value.month <= 9) ? 3 : 4;
}

} // namespace SQLEngine
} // namespace Varav
