#include "SQLEngine/Executor/ETree/Value/ETScalarUtils.h"

namespace Varav
{
namespace SQLEngine
{

namespace
{

// The days of a non-leap year before the first of each month; entry 0 stands for no month.
const uint16_t monthCumulativeDays[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

bool IsLeapYear(uint16_t in_year)
{
    return ((0 == (in_year % 4)) && (0 != (in_year % 100))) || (0 == (in_year % 400));
}

} // namespace

uint16_t ETScalarUtils::CalculateDayOfYear(uint16_t in_year, uint16_t in_month, uint16_t in_day)
{
    uint16_t result = static_cast<uint16_t>(in_day + monthCumulativeDays[(in_month < 13) ? in_month : 0]);
    if ((in_month > 2) && IsLeapYear(in_year))
    {
        ++result;
    }
    return result;
}

uint16_t ETScalarUtils::CalculateDayOfWeek(uint16_t in_year, uint16_t in_month, uint16_t in_day)
{
    const uint32_t y = static_cast<uint16_t>(in_year - 1);
    const uint32_t sum = y + (y / 4) - (y / 100) + (y / 400) + CalculateDayOfYear(in_year, in_month, in_day);
    return static_cast<uint16_t>(sum % 7);
}

} // namespace SQLEngine
} // namespace Varav
