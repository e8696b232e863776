// The kind of an INTERVAL data type node. Values are fixed numbers.
#ifndef VARAV_SQLENGINE_PARSER_PSINTERVALDATATYPE_H
#define VARAV_SQLENGINE_PARSER_PSINTERVALDATATYPE_H

namespace Varav
{
namespace SQLEngine
{

enum PSIntervalDataType
{
    PS_IDT_YEAR = 0,
    PS_IDT_YEAR_TO_MONTH = 1,
    PS_IDT_MONTH = 2,
    PS_IDT_DAY = 3,
    PS_IDT_DAY_TO_HOUR = 4,
    PS_IDT_DAY_TO_MINUTE = 5,
    PS_IDT_DAY_TO_SECOND = 6,
    PS_IDT_HOUR = 7,
    PS_IDT_HOUR_TO_MINUTE = 8,
    PS_IDT_HOUR_TO_SECOND = 9,
    PS_IDT_MINUTE = 10,
    PS_IDT_MINUTE_TO_SECOND = 11,
    PS_IDT_SECOND = 12,
};

} // namespace SQLEngine
} // namespace Varav

#endif
