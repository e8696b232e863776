#include "SQLEngine/Executor/ETree/Value/ETWeekFn.h"

#include "SQLEngine/Executor/ETree/Value/ETScalarUtils.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETWeekFn::ETWeekFn(const std::vector<SqlTypeMetadata*>& in_metadata, AutoPtr<ETValueList> in_arguments)
    : ETTimestampPartFnT<ETWeekFn>(in_metadata, std::move(in_arguments))
{
}

ETWeekFn::~ETWeekFn() {}

varav_wstring ETWeekFn::GetLogString() const
{
    return varav_wstring(L"ETWeekFn");
}

int32_t ETWeekFn::Compute(const ZOVTimestamp& in_value)
{
    const uint16_t year = static_cast<uint16_t>(in_value.year);
    const int32_t dayOfYear = ETScalarUtils::CalculateDayOfYear(year, in_value.month, in_value.day);
    const int32_t dayOfWeek = ETScalarUtils::CalculateDayOfWeek(year, in_value.month, in_value.day);
    // The day of the year of the Saturday that ends the date's week, plus a week when January 1
    // is not a Sunday (week 1 is then partial, and the count starts a week ahead).
    int32_t saturday = dayOfYear + 6 - dayOfWeek;
    if (0 != ETScalarUtils::CalculateDayOfWeek(year, 1, 1))
    {
        saturday += 7;
    }
    return saturday / 7;
}

} // namespace SQLEngine
} // namespace Varav
