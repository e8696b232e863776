/*
 * Extracts the month of a timestamp; the class passes itself to ETTimestampPartFnT as template
 * parameter and supplies only Compute, which picks the field.
 */
#include "SQLEngine/Executor/ETree/Value/ETMonthFn.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETMonthFn::ETMonthFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETTimestampPartFnT<ETMonthFn>(in_metadata, std::move(in_arguments))
{
}

ETMonthFn::~ETMonthFn() {}

varav_wstring ETMonthFn::GetLogString() const
{
    return varav_wstring(L"ETMonthFn");
}

int32_t ETMonthFn::Compute(const ZOVTimestamp& in_value)
{
    return in_value.month;
}

} // namespace SQLEngine
} // namespace Varav
