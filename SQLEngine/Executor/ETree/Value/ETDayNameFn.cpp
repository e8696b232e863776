/*
 * Supplies the weekday step of a name function on timestamps; Fill sets only tm_wday, from the
 * year, month and day.
 */
#include "SQLEngine/Executor/ETree/Value/ETDayNameFn.h"

#include "SQLEngine/Executor/ETree/Value/ETScalarUtils.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETDayNameFn::ETDayNameFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETTimestampNameFnT<ETDayNameFn>(in_metadata, std::move(in_arguments))
{
}

ETDayNameFn::~ETDayNameFn() {}

varav_wstring ETDayNameFn::GetLogString() const
{
    return varav_wstring(L"ETDayNameFn");
}

void ETDayNameFn::Fill(const ZOVTimestamp& in_value, struct tm& out_localTime)
{
    // In a struct tm, Sunday is 0, so the number is stored as it comes, without the 1 that
    // ETDayOfWeekFn adds.
    out_localTime.tm_wday =
        ETScalarUtils::CalculateDayOfWeek(static_cast<uint16_t>(in_value.year), in_value.month, in_value.day);
}

} // namespace SQLEngine
} // namespace Varav
