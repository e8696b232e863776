/*
 * Supplies the day-of-year step of a function on timestamps, leaving the calendar arithmetic to
 * ETScalarUtils and ignoring the time of day.
 */
#include "SQLEngine/Executor/ETree/Value/ETDayOfYearFn.h"

#include "SQLEngine/Executor/ETree/Value/ETScalarUtils.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETDayOfYearFn::ETDayOfYearFn(const std::vector<SqlTypeMetadata*>& in_metadata,
                             AutoPtr<ETValueList> in_arguments)
    : ETTimestampPartFnT<ETDayOfYearFn>(in_metadata, std::move(in_arguments))
{
}

ETDayOfYearFn::~ETDayOfYearFn() {}

varav_wstring ETDayOfYearFn::GetLogString() const
{
    return varav_wstring(L"ETDayOfYearFn");
}

int32_t ETDayOfYearFn::Compute(const ZOVTimestamp& in_value)
{
    // The year is needed as well as the month and day, because dates after February fall one day
    // later in a leap year.
    return ETScalarUtils::CalculateDayOfYear(static_cast<uint16_t>(in_value.year), in_value.month,
                                             in_value.day);
}

} // namespace SQLEngine
} // namespace Varav
