/*
 * Produces the name of a timestamp's month: Fill puts the month into a C tm structure for the base
 * ETTimestampNameFnT.
 */
#include "SQLEngine/Executor/ETree/Value/ETMonthNameFn.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETMonthNameFn::ETMonthNameFn(const std::vector<SqlTypeMetadata*>& in_metadata,
                             AutoPtr<ETValueList> in_arguments)
    : ETTimestampNameFnT<ETMonthNameFn>(in_metadata, std::move(in_arguments))
{
}

ETMonthNameFn::~ETMonthNameFn() {}

varav_wstring ETMonthNameFn::GetLogString() const
{
    return varav_wstring(L"ETMonthNameFn");
}

void ETMonthNameFn::Fill(const ZOVTimestamp& in_value, struct tm& out_localTime)
{
    // The tm structure counts months from 0, the timestamp from 1, so March goes from 3 to 2.
    out_localTime.tm_mon = static_cast<int>(in_value.month) - 1;
}

} // namespace SQLEngine
} // namespace Varav
