/*
 * Supplies the day-of-week step of a function on timestamps, numbering the days from 1.
 */
#include "SQLEngine/Executor/ETree/Value/ETDayOfWeekFn.h"

#include "SQLEngine/Executor/ETree/Value/ETScalarUtils.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETDayOfWeekFn::ETDayOfWeekFn(const std::vector<SqlTypeMetadata*>& in_metadata,
                             AutoPtr<ETValueList> in_arguments)
    : ETTimestampPartFnT<ETDayOfWeekFn>(in_metadata, std::move(in_arguments))
{
}

ETDayOfWeekFn::~ETDayOfWeekFn() {}

varav_wstring ETDayOfWeekFn::GetLogString() const
{
    return varav_wstring(L"ETDayOfWeekFn");
}

int32_t ETDayOfWeekFn::Compute(const ZOVTimestamp& in_value)
{
    // The helper's number is the one ETDayNameFn stores in tm_wday, where Sunday is 0 and Saturday
    // 6; adding 1 makes them 1 and 7.
    return ETScalarUtils::CalculateDayOfWeek(static_cast<uint16_t>(in_value.year), in_value.month,
                                             in_value.day) +
           1;
}

} // namespace SQLEngine
} // namespace Varav
