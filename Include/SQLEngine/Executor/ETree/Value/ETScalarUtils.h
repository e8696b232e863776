// Calendar arithmetic of the date functions (proleptic Gregorian calendar for every year).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSCALARUTILS_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSCALARUTILS_H

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class ETScalarUtils
{
public:
    // The day within the year, 1 for January 1. The month must be 1 to 12.
    static uint16_t CalculateDayOfYear(uint16_t in_year, uint16_t in_month, uint16_t in_day);

    // The weekday, 0 for Sunday to 6 for Saturday. The month must be 1 to 12.
    static uint16_t CalculateDayOfWeek(uint16_t in_year, uint16_t in_month, uint16_t in_day);

    ETScalarUtils() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
