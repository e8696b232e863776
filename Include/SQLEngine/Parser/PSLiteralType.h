// The kind of a literal node. Values are fixed numbers; 1 is reserved and never made.
#ifndef VARAV_SQLENGINE_PARSER_PSLITERALTYPE_H
#define VARAV_SQLENGINE_PARSER_PSLITERALTYPE_H

namespace Varav
{
namespace SQLEngine
{

enum PSLiteralType
{
    PS_LT_APPROX_NUM = 0,
    PS_LT_CHAR_STR = 2,
    PS_LT_DATATYPE = 3,
    PS_LT_DATE = 4,
    PS_LT_DECIMAL = 5,
    PS_LT_GUID = 6,
    PS_LT_TIME = 7,
    PS_LT_TIMESTAMP = 8,
    PS_LT_USINT = 9,
    PS_LT_INTERVAL_YEAR = 10,
    PS_LT_INTERVAL_YEAR_TO_MONTH = 11,
    PS_LT_INTERVAL_MONTH = 12,
    PS_LT_INTERVAL_DAY = 13,
    PS_LT_INTERVAL_DAY_TO_HOUR = 14,
    PS_LT_INTERVAL_DAY_TO_MINUTE = 15,
    PS_LT_INTERVAL_DAY_TO_SECOND = 16,
    PS_LT_INTERVAL_HOUR = 17,
    PS_LT_INTERVAL_HOUR_TO_MINUTE = 18,
    PS_LT_INTERVAL_HOUR_TO_SECOND = 19,
    PS_LT_INTERVAL_MINUTE = 20,
    PS_LT_INTERVAL_MINUTE_TO_SECOND = 21,
    PS_LT_INTERVAL_SECOND = 22,
    PS_LT_NULL = 23,
};

} // namespace SQLEngine
} // namespace Varav

#endif
