// The scalar functions of the engine, by fixed number. Variants of one function that differ in
// the number of arguments have numbers of their own.
#ifndef VARAV_SQLENGINE_SESCALARFNID_H
#define VARAV_SQLENGINE_SESCALARFNID_H

namespace Varav
{
namespace SQLEngine
{

// int underneath: every int is a value of the type, so a caller may pass one the receivers do
// not know (they refuse it) without leaving the type's range.
enum SEScalarFnID : int
{
    SE_SCALAR_FN_ASCII = 0,
    SE_SCALAR_FN_CHAR = 1,
    SE_SCALAR_FN_CONCAT = 2,
    SE_SCALAR_FN_INSERT = 3,
    SE_SCALAR_FN_LCASE = 4,
    SE_SCALAR_FN_LEFT = 5,
    SE_SCALAR_FN_LENGTH = 6,
    SE_SCALAR_FN_LOCATE_2 = 7,
    SE_SCALAR_FN_LOCATE_3 = 8,
    SE_SCALAR_FN_LTRIM = 9,
    SE_SCALAR_FN_REPEAT = 10,
    SE_SCALAR_FN_REPLACE = 11,
    SE_SCALAR_FN_RIGHT = 12,
    SE_SCALAR_FN_RTRIM = 13,
    SE_SCALAR_FN_SOUNDEX = 14,
    SE_SCALAR_FN_SPACE = 15,
    SE_SCALAR_FN_SUBSTRING_3 = 16,
    SE_SCALAR_FN_SUBSTRING_2 = 17,
    SE_SCALAR_FN_UCASE = 18,
    SE_SCALAR_FN_CURDATE = 19,
    SE_SCALAR_FN_CURTIME = 20,
    SE_SCALAR_FN_CURRENT_DATE = 21,
    SE_SCALAR_FN_CURRENT_TIME = 22,
    SE_SCALAR_FN_CURRENT_TIME_1 = 23,
    SE_SCALAR_FN_CURRENT_TIMESTAMP = 24,
    SE_SCALAR_FN_CURRENT_TIMESTAMP_1 = 25,
    SE_SCALAR_FN_DAYNAME = 26,
    SE_SCALAR_FN_DAYOFMONTH = 27,
    SE_SCALAR_FN_DAYOFWEEK = 28,
    SE_SCALAR_FN_DAYOFYEAR = 29,
    SE_SCALAR_FN_EXTRACT = 30,
    SE_SCALAR_FN_HOUR = 31,
    SE_SCALAR_FN_MINUTE = 32,
    SE_SCALAR_FN_MONTH = 33,
    SE_SCALAR_FN_MONTHNAME = 34,
    SE_SCALAR_FN_NOW = 35,
    SE_SCALAR_FN_QUARTER = 36,
    SE_SCALAR_FN_SECOND = 37,
    SE_SCALAR_FN_TIMESTAMPADD = 38,
    SE_SCALAR_FN_TIMESTAMPDIFF = 39,
    SE_SCALAR_FN_WEEK = 40,
    SE_SCALAR_FN_WEEK_ISO = 41,
    SE_SCALAR_FN_YEAR = 42,
    SE_SCALAR_FN_ABS = 43,
    SE_SCALAR_FN_ACOS = 44,
    SE_SCALAR_FN_ASIN = 45,
    SE_SCALAR_FN_ATAN = 46,
    SE_SCALAR_FN_ATAN2 = 47,
    SE_SCALAR_FN_CEILING = 48,
    SE_SCALAR_FN_COS = 49,
    SE_SCALAR_FN_COT = 50,
    SE_SCALAR_FN_DEGREES = 51,
    SE_SCALAR_FN_EXP = 52,
    SE_SCALAR_FN_FLOOR = 53,
    SE_SCALAR_FN_LOG = 54,
    SE_SCALAR_FN_LOG10 = 55,
    SE_SCALAR_FN_MOD = 56,
    SE_SCALAR_FN_PI = 57,
    SE_SCALAR_FN_POWER = 58,
    SE_SCALAR_FN_RADIANS = 59,
    SE_SCALAR_FN_RAND_0 = 60,
    SE_SCALAR_FN_RAND_1 = 61,
    SE_SCALAR_FN_ROUND = 62,
    SE_SCALAR_FN_SIGN = 63,
    SE_SCALAR_FN_SIN = 64,
    SE_SCALAR_FN_SQRT = 65,
    SE_SCALAR_FN_TAN = 66,
    SE_SCALAR_FN_TRUNCATE = 67,
    SE_SCALAR_FN_DATABASE = 68,
    SE_SCALAR_FN_IFNULL = 69,
    SE_SCALAR_FN_NULL = 70,
    SE_SCALAR_FN_USER = 71,
    SE_SCALAR_FN_CONVERT = 72,
    SE_SCALAR_FN_CAST = 73,
    SE_SCALAR_FN_LOWER = 74,
    SE_SCALAR_FN_UPPER = 75,
    // One past the last function: what the function catalogue answers for a name that is none.
    SE_SCALAR_FN_COUNT = 76
};

} // namespace SQLEngine
} // namespace Varav

#endif
