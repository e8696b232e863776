#include "SQLEngine/Executor/ETree/Value/ETWeekIsoFn.h"

#include "SQLEngine/Executor/ETree/Value/ETScalarUtils.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETWeekIsoFn::ETWeekIsoFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETTimestampPartFnT<ETWeekIsoFn>(in_metadata, std::move(in_arguments))
{
}

ETWeekIsoFn::~ETWeekIsoFn() {}

varav_wstring ETWeekIsoFn::GetLogString() const
{
    return varav_wstring(L"ETWeekIsoFn");
}

int32_t ETWeekIsoFn::Compute(const ZOVTimestamp& in_value)
{
    uint16_t year = static_cast<uint16_t>(in_value.year);
    uint16_t month = in_value.month;
    uint16_t day = in_value.day;
    // Monday 1 to Sunday 7.
    int32_t dayOfWeek = ETScalarUtils::CalculateDayOfWeek(year, month, day);
    if (0 == dayOfWeek)
    {
        dayOfWeek = 7;
    }
    // The day of the year of the date's Monday (0 or less: it lies in the previous year).
    int32_t monday = ETScalarUtils::CalculateDayOfYear(year, month, day) + 1 - dayOfWeek;
    if (monday < -2)
    {
        // The Monday falls on December 28 or earlier: the whole week belongs to the last week of
        // the previous year, which December 31 of that year shares.
        year = static_cast<uint16_t>(year - 1);
        month = 12;
        day = 31;
        dayOfWeek = ETScalarUtils::CalculateDayOfWeek(year, month, day);
        if (0 == dayOfWeek)
        {
            dayOfWeek = 7;
        }
        monday = ETScalarUtils::CalculateDayOfYear(year, month, day) + 1 - dayOfWeek;
    }
    if (monday <= 0)
    {
        // The Monday falls on December 29 to 31: the Thursday is in January.
        return 1;
    }
    if ((12 == month) && ((static_cast<int32_t>(day) - dayOfWeek) >= 28))
    {
        // The Monday falls on December 29, 30 or 31: the Thursday is in the next year.
        return 1;
    }
    const int32_t weeks = monday / 7;
    const int32_t rest = monday % 7;
    // A rest of 5 or 6 (January 1 on a Wednesday or a Thursday): week 1 began before the first
    // Monday of the year and is not among the whole weeks counted.
    return ((5 == rest) || (6 == rest)) ? weeks + 2 : weeks + 1;
}

} // namespace SQLEngine
} // namespace Varav
