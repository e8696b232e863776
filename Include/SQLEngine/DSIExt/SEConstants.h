// The engine's shared vocabulary: names of scalar and aggregate functions, of ODBC and SQL-92
// types, of TIMESTAMPADD/TIMESTAMPDIFF intervals and EXTRACT fields, of operations in messages,
// statement words, separators, the mathematical constants of the scalar functions and the limits
// of column numbers. No other part of the engine spells these itself.
#ifndef VARAV_SQLENGINE_SECONSTANTS_H
#define VARAV_SQLENGINE_SECONSTANTS_H

#include "Support/varav_wstring.h"

#include <cstdint>
#include <string>

// Keeps name-and-text pairs in one list macro and turns each pair into an extern string
// declaration inside the engine's namespace, so a spelling is written down once. The list only
// applies whatever macro is passed as X; the expansion further down uses the name and drops the
// text, and a source that defines the strings can expand the same list with a macro that uses
// both. The whitespace string is declared by hand in the same extern way, while the numeric
// constants carry their values here. A new entry needs its trailing backslash, and a // comment
// between entries would swallow the rest of the list.
#define SE_TEXT_CONSTANTS(X)                                                                                 \
    X(SE_USER_STR, "USER")                                                                                   \
    X(SE_CHAR_STR, "SQL_CHAR")                                                                               \
    X(SE_VARCHAR_STR, "SQL_VARCHAR")                                                                         \
    X(SE_LONGVARCHAR_STR, "SQL_LONGVARCHAR")                                                                 \
    X(SE_WCHAR_STR, "SQL_WCHAR")                                                                             \
    X(SE_WVARCHAR_STR, "SQL_WVARCHAR")                                                                       \
    X(SE_WLONGVARCHAR_STR, "SQL_WLONGVARCHAR")                                                               \
    X(SE_BINARY_STR, "SQL_BINARY")                                                                           \
    X(SE_VARBINARY_STR, "SQL_VARBINARY")                                                                     \
    X(SE_LONGVARBINARY_STR, "SQL_LONGVARBINARY")                                                             \
    X(SE_BIT_STR, "SQL_BIT")                                                                                 \
    X(SE_DECIMAL_STR, "SQL_DECIMAL")                                                                         \
    X(SE_FLOAT_STR, "SQL_FLOAT")                                                                             \
    X(SE_GUID_STR, "SQL_GUID")                                                                               \
    X(SE_BIGINT_STR, "SQL_BIGINT")                                                                           \
    X(SE_INTEGER_STR, "SQL_INTEGER")                                                                         \
    X(SE_NUMERIC_STR, "SQL_NUMERIC")                                                                         \
    X(SE_REAL_STR, "SQL_REAL")                                                                               \
    X(SE_SMALLINT_STR, "SQL_SMALLINT")                                                                       \
    X(SE_TINYINT_STR, "SQL_TINYINT")                                                                         \
    X(SE_DATE_STR, "SQL_DATE")                                                                               \
    X(SE_TYPEDATE_STR, "SQL_TYPE_DATE")                                                                      \
    X(SE_TIME_STR, "SQL_TIME")                                                                               \
    X(SE_TYPETIME_STR, "SQL_TYPE_TIME")                                                                      \
    X(SE_TIMESTAMP_STR, "SQL_TIMESTAMP")                                                                     \
    X(SE_TYPETIMESTAMP_STR, "SQL_TYPE_TIMESTAMP")                                                            \
    X(SE_ASCII_STR, "ASCII")                                                                                 \
    X(SE_CHARFN_STR, "CHAR")                                                                                 \
    X(SE_CONCAT_STR, "CONCAT")                                                                               \
    X(SE_INSERT_SCALAR_STR, "INSERT")                                                                        \
    X(SE_LCASE_STR, "LCASE")                                                                                 \
    X(SE_LEFT_STR, "LEFT")                                                                                   \
    X(SE_LENGTH_STR, "LENGTH")                                                                               \
    X(SE_LOCATE_STR, "LOCATE")                                                                               \
    X(SE_LTRIM_STR, "LTRIM")                                                                                 \
    X(SE_REPEAT_STR, "REPEAT")                                                                               \
    X(SE_REPLACE_STR, "REPLACE")                                                                             \
    X(SE_RIGHT_STR, "RIGHT")                                                                                 \
    X(SE_RTRIM_STR, "RTRIM")                                                                                 \
    X(SE_SOUNDEX_STR, "SOUNDEX")                                                                             \
    X(SE_SPACE_STR, "SPACE")                                                                                 \
    X(SE_SUBSTRING_STR, "SUBSTRING")                                                                         \
    X(SE_UCASE_STR, "UCASE")                                                                                 \
    X(SE_LOWER_STR, "LOWER")                                                                                 \
    X(SE_UPPER_STR, "UPPER")                                                                                 \
    X(SE_CURDATE_STR, "CURDATE")                                                                             \
    X(SE_CURTIME_STR, "CURTIME")                                                                             \
    X(SE_CURRENT_DATE_STR, "CURRENT_DATE")                                                                   \
    X(SE_CURRENT_TIME_STR, "CURRENT_TIME")                                                                   \
    X(SE_CURRENT_TIMESTAMP_STR, "CURRENT_TIMESTAMP")                                                         \
    X(SE_DAYNAME_STR, "DAYNAME")                                                                             \
    X(SE_DAYOFMONTH_STR, "DAYOFMONTH")                                                                       \
    X(SE_DAYOFWEEK_STR, "DAYOFWEEK")                                                                         \
    X(SE_DAYOFYEAR_STR, "DAYOFYEAR")                                                                         \
    X(SE_EXTRACT_STR, "EXTRACT")                                                                             \
    X(SE_HOUR_STR, "HOUR")                                                                                   \
    X(SE_MINUTE_STR, "MINUTE")                                                                               \
    X(SE_MONTH_STR, "MONTH")                                                                                 \
    X(SE_MONTHNAME_STR, "MONTHNAME")                                                                         \
    X(SE_NOW_STR, "NOW")                                                                                     \
    X(SE_QUARTER_STR, "QUARTER")                                                                             \
    X(SE_SECOND_STR, "SECOND")                                                                               \
    X(SE_TIMESTAMPADD_STR, "TIMESTAMPADD")                                                                   \
    X(SE_TIMESTAMPDIFF_STR, "TIMESTAMPDIFF")                                                                 \
    X(SE_WEEK_STR, "WEEK")                                                                                   \
    X(SE_WEEK_ISO_STR, "WEEK_ISO")                                                                           \
    X(SE_YEAR_STR, "YEAR")                                                                                   \
    X(SE_ABS_STR, "ABS")                                                                                     \
    X(SE_ACOS_STR, "ACOS")                                                                                   \
    X(SE_ASIN_STR, "ASIN")                                                                                   \
    X(SE_ATAN_STR, "ATAN")                                                                                   \
    X(SE_ATAN2_STR, "ATAN2")                                                                                 \
    X(SE_CEILING_STR, "CEILING")                                                                             \
    X(SE_COS_STR, "COS")                                                                                     \
    X(SE_COT_STR, "COT")                                                                                     \
    X(SE_DEGREES_STR, "DEGREES")                                                                             \
    X(SE_EXP_STR, "EXP")                                                                                     \
    X(SE_FLOOR_STR, "FLOOR")                                                                                 \
    X(SE_LOG_STR, "LOG")                                                                                     \
    X(SE_LOG10_STR, "LOG10")                                                                                 \
    X(SE_MOD_STR, "MOD")                                                                                     \
    X(SE_PI_STR, "PI")                                                                                       \
    X(SE_POWER_STR, "POWER")                                                                                 \
    X(SE_RADIANS_STR, "RADIANS")                                                                             \
    X(SE_RAND_STR, "RAND")                                                                                   \
    X(SE_ROUND_STR, "ROUND")                                                                                 \
    X(SE_SIGN_STR, "SIGN")                                                                                   \
    X(SE_SIN_STR, "SIN")                                                                                     \
    X(SE_SQRT_STR, "SQRT")                                                                                   \
    X(SE_TAN_STR, "TAN")                                                                                     \
    X(SE_TRUNCATE_STR, "TRUNCATE")                                                                           \
    X(SE_DATABASE_STR, "DATABASE")                                                                           \
    X(SE_NULL_STR, "NULL")                                                                                   \
    X(SE_IFNULL_STR, "IFNULL")                                                                               \
    X(SE_CONVERT_STR, "CONVERT")                                                                             \
    X(SE_CAST_STR, "CAST")                                                                                   \
    X(SE_ARITH_ADDITION_STR, "addition")                                                                     \
    X(SE_ARITH_SUBTRACTION_STR, "subtraction")                                                               \
    X(SE_ARITH_MULTIPLY_STR, "multiplication")                                                               \
    X(SE_ARITH_DIVIDE_STR, "division")                                                                       \
    X(SE_ARITH_NEGATION_STR, "negation")                                                                     \
    X(SE_ADD_STR, "binary plus")                                                                             \
    X(SE_SUBTRACT_STR, "binary minus")                                                                       \
    X(SE_BOOLEAN_STR, "boolean operation")                                                                   \
    X(SE_MULTIPLY_STR, "multiply")                                                                           \
    X(SE_DIVIDE_STR, "divide")                                                                               \
    X(SE_UNION_STR, "union")                                                                                 \
    X(SE_CREATE_STR, "CREATE")                                                                               \
    X(SE_DROP_STR, "DROP")                                                                                   \
    X(SE_TABLE_STR, "TABLE")                                                                                 \
    X(SE_INDEX_STR, "INDEX")                                                                                 \
    X(SE_VIEW_STR, "VIEW")                                                                                   \
    X(SE_DELETE_STR, "DELETE")                                                                               \
    X(SE_INSERT_STR, "INSERT")                                                                               \
    X(SE_UPDATE_STR, "UPDATE")                                                                               \
    X(SE_DOUBLE_STR, "SQL_DOUBLE")                                                                           \
    X(SE_INTERVAL_DAY_STR, "SQL_INTERVAL_DAY")                                                               \
    X(SE_INTERVAL_DAY_TO_HOUR_STR, "SQL_INTERVAL_DAY_TO_HOUR")                                               \
    X(SE_INTERVAL_DAY_TO_MINUTE_STR, "SQL_INTERVAL_DAY_TO_MINUTE")                                           \
    X(SE_INTERVAL_DAY_TO_SECOND_STR, "SQL_INTERVAL_DAY_TO_SECOND")                                           \
    X(SE_INTERVAL_HOUR_STR, "SQL_INTERVAL_HOUR")                                                             \
    X(SE_INTERVAL_HOUR_TO_MINUTE_STR, "SQL_INTERVAL_HOUR_TO_MINUTE")                                         \
    X(SE_INTERVAL_HOUR_TO_SECOND_STR, "SQL_INTERVAL_HOUR_TO_SECOND")                                         \
    X(SE_INTERVAL_MINUTE_STR, "SQL_INTERVAL_MINUTE")                                                         \
    X(SE_INTERVAL_MINUTE_TO_SECOND_STR, "SQL_INTERVAL_MINUTE_TO_SECOND")                                     \
    X(SE_INTERVAL_MONTH_STR, "SQL_INTERVAL_MONTH")                                                           \
    X(SE_INTERVAL_SECOND_STR, "SQL_INTERVAL_SECOND")                                                         \
    X(SE_INTERVAL_YEAR_STR, "SQL_INTERVAL_YEAR")                                                             \
    X(SE_INTERVAL_YEAR_TO_MONTH_STR, "SQL_INTERVAL_YEAR_TO_MONTH")                                           \
    X(SE_SQL92_CHARACTER_STR, "CHARACTER")                                                                   \
    X(SE_SQL92_CHAR_STR, "CHAR")                                                                             \
    X(SE_SQL92_CHARACTER_VARYING_STR, "CHARACTER VARYING")                                                   \
    X(SE_SQL92_CHAR_VARYING_STR, "CHAR VARYING")                                                             \
    X(SE_SQL92_VARCHAR_STR, "VARCHAR")                                                                       \
    X(SE_SQL92_NATIONAL_CHARACTER_STR, "NATIONAL CHARACTER")                                                 \
    X(SE_SQL92_NATIONAL_CHAR_STR, "NATIONAL CHAR")                                                           \
    X(SE_SQL92_NCHAR_STR, "NCHAR")                                                                           \
    X(SE_SQL92_NATIONAL_CHARACTER_VARYING_STR, "NATIONAL CHARACTER VARYING")                                 \
    X(SE_SQL92_NATIONAL_CHAR_VARYING_STR, "NATIONAL CHAR VARYING")                                           \
    X(SE_SQL92_NCHAR_VARYING_STR, "NCHAR VARYING")                                                           \
    X(SE_SQL92_BIT_STR, "BIT")                                                                               \
    X(SE_SQL92_BIT_VARYING_STR, "BIT VARYING")                                                               \
    X(SE_SQL92_NUMERIC_STR, "NUMERIC")                                                                       \
    X(SE_SQL92_DECIMAL_STR, "DECIMAL")                                                                       \
    X(SE_SQL92_DEC_STR, "DEC")                                                                               \
    X(SE_SQL92_INTEGER_STR, "INTEGER")                                                                       \
    X(SE_SQL92_INT_STR, "INT")                                                                               \
    X(SE_SQL92_SMALLINT_STR, "SMALLINT")                                                                     \
    X(SE_SQL92_DATE_STR, "DATE")                                                                             \
    X(SE_SQL92_TIME_STR, "TIME")                                                                             \
    X(SE_SQL92_TIMESTAMP_STR, "TIMESTAMP")                                                                   \
    X(SE_SQL92_FLOAT_STR, "FLOAT")                                                                           \
    X(SE_SQL92_REAL_STR, "REAL")                                                                             \
    X(SE_SQL92_DOUBLE_PRECISION_STR, "DOUBLE PRECISION")                                                     \
    X(SE_SQL92_INTERVAL_DAY_STR, "INTERVAL DAY")                                                             \
    X(SE_SQL92_INTERVAL_DAY_TO_HOUR_STR, "INTERVAL DAY TO HOUR")                                             \
    X(SE_SQL92_INTERVAL_DAY_TO_MINUTE_STR, "INTERVAL DAY TO MINUTE")                                         \
    X(SE_SQL92_INTERVAL_DAY_TO_SECOND_STR, "INTERVAL DAY TO SECOND")                                         \
    X(SE_SQL92_INTERVAL_HOUR_STR, "INTERVAL HOUR")                                                           \
    X(SE_SQL92_INTERVAL_HOUR_TO_MINUTE_STR, "INTERVAL HOUR TO MINUTE")                                       \
    X(SE_SQL92_INTERVAL_HOUR_TO_SECOND_STR, "INTERVAL HOUR TO SECOND")                                       \
    X(SE_SQL92_INTERVAL_MINUTE_STR, "INTERVAL MINUTE")                                                       \
    X(SE_SQL92_INTERVAL_MINUTE_TO_SECOND_STR, "INTERVAL MINUTE TO SECOND")                                   \
    X(SE_SQL92_INTERVAL_MONTH_STR, "INTERVAL MONTH")                                                         \
    X(SE_SQL92_INTERVAL_SECOND_STR, "INTERVAL SECOND")                                                       \
    X(SE_SQL92_INTERVAL_YEAR_STR, "INTERVAL YEAR")                                                           \
    X(SE_SQL92_INTERVAL_YEAR_TO_MONTH_STR, "INTERVAL YEAR TO MONTH")                                         \
    X(SE_AVG_STR, "AVG")                                                                                     \
    X(SE_COUNT_STR, "COUNT")                                                                                 \
    X(SE_MIN_STR, "MIN")                                                                                     \
    X(SE_MAX_STR, "MAX")                                                                                     \
    X(SE_STDDEV_STR, "STDDEV")                                                                               \
    X(SE_STDDEV_POP_STR, "STDDEV_POP")                                                                       \
    X(SE_SUM_STR, "SUM")                                                                                     \
    X(SE_VARIANCE_STR, "VAR")                                                                                \
    X(SE_VARIANCE_POP_STR, "VAR_POP")                                                                        \
    X(SE_ALL_STR, "ALL")                                                                                     \
    X(SE_ANY_STR, "ANY")                                                                                     \
    X(SE_DISTINCT_STR, "DISTINCT")                                                                           \
    X(SE_SCALAR_INTERVAL_FRACTION, "SQL_TSI_FRAC_SECOND")                                                    \
    X(SE_SCALAR_INTERVAL_SECOND, "SQL_TSI_SECOND")                                                           \
    X(SE_SCALAR_INTERVAL_MINUTE, "SQL_TSI_MINUTE")                                                           \
    X(SE_SCALAR_INTERVAL_HOUR, "SQL_TSI_HOUR")                                                               \
    X(SE_SCALAR_INTERVAL_DAY, "SQL_TSI_DAY")                                                                 \
    X(SE_SCALAR_INTERVAL_WEEK, "SQL_TSI_WEEK")                                                               \
    X(SE_SCALAR_INTERVAL_MONTH, "SQL_TSI_MONTH")                                                             \
    X(SE_SCALAR_INTERVAL_QUARTER, "SQL_TSI_QUARTER")                                                         \
    X(SE_SCALAR_INTERVAL_YEAR, "SQL_TSI_YEAR")                                                               \
    X(SE_SCALAR_EXTRACT_YEAR_STRING, "YEAR")                                                                 \
    X(SE_SCALAR_EXTRACT_MONTH_STRING, "MONTH")                                                               \
    X(SE_SCALAR_EXTRACT_DAY_STRING, "DAY")                                                                   \
    X(SE_SCALAR_EXTRACT_HOUR_STRING, "HOUR")                                                                 \
    X(SE_SCALAR_EXTRACT_MINUTE_STRING, "MINUTE")                                                             \
    X(SE_SCALAR_EXTRACT_SECOND_STRING, "SECOND")                                                             \
    X(Q_NAME_SEPARATOR, ".")

namespace Varav
{
namespace SQLEngine
{

// Turns one list entry into a declaration: X(SE_ABS_STR, "ABS") becomes extern const
// Support::varav_wstring SE_ABS_STR; and the text argument is ignored. The extern matters because
// a const at namespace scope otherwise has internal linkage, which would give each including
// source an empty string of its own instead of the one shared object. Each name therefore needs
// exactly one definition in the program, and its text cannot be seen by the compiler from this
// header alone. The semicolon sits inside the macro because the list puts nothing between its
// entries.
#define SE_DECLARE_TEXT_CONSTANT(name, text) extern const Support::varav_wstring name;
// Expands the list here, inside Varav::SQLEngine, because the place of expansion and not the place
// of the #define decides the scope of the names. The helper macro is passed by bare name; without
// a following parenthesis it is not expanded until the list applies it to an entry. Two entries
// with the same name would still compile at this point, since repeating an identical extern
// declaration is legal, and would clash only where the strings are defined. Equal texts under
// different names are fine: "CHAR" serves both SE_CHARFN_STR and SE_SQL92_CHAR_STR. The compiler
// sees the whole expansion as one line, so an error in any entry is reported here.
SE_TEXT_CONSTANTS(SE_DECLARE_TEXT_CONSTANT)
#undef SE_DECLARE_TEXT_CONSTANT

// Blank, carriage return, form feed, line feed and horizontal tab, in this order.
extern const std::wstring SE_WHITESPACE;

// The double nearest to pi, and the factors between radians and degrees.
const double SE_PI = 3.141592653589793;
// Equals 180 / SE_PI, rounded to a double; multiply radians by it to get degrees. For example,
// 1.5707963267948966 (half of SE_PI) times 57.29577951308232 gives 90 to within double rounding.
// It is written as a literal, so it does not follow a change to SE_PI and the two must be kept in
// step by hand. Without extern, each including source has its own copy, so unlike the strings
// above it needs no definition elsewhere.
const double SE_RADIANS_TO_DEGREES = 57.29577951308232;
// Equals SE_PI / 180, the reciprocal of the factor above; multiply degrees by it to get radians,
// so 180 times 0.017453292519943295 gives 3.141592653589793 to within double rounding. Both
// factors are rounded, so converting a value there and back may change its last digits, and the
// result should not be compared for exact equality with the starting value.
const double SE_DEGREES_TO_RADIANS = 0.017453292519943295;

// Column numbers count from 0; 65535 means "no column" (0 is a real column).
const uint16_t SE_INVALID_COLUMN_NUMBER = 65535;
// The highest number a real column can have, one below SE_INVALID_COLUMN_NUMBER, so that the
// marker never coincides with a column. Counting from 0, the range 0 to 65534 leaves room for
// 65535 columns. A number held in a wider type has to be compared with this limit before it is
// narrowed to uint16_t: 65535 would turn into the "no column" marker, and 65536 would wrap to 0,
// which is a real column. The same holds for a uint16_t counter: one step past 65534 gives the
// marker and the next step gives column 0 again, so a loop that tests only for "less than or equal
// to 65535" would not end.
const uint16_t SE_MAX_COLUMN_NUMBER = 65534;

} // namespace SQLEngine
} // namespace Varav

#endif
