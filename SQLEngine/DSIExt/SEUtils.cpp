/*
 * Turns the engine's enumeration values into text for scalar functions, arithmetic operations,
 * comparisons and aggregates. Each function uses the value as an index into a constant table,
 * after InRange has checked it, and throws an invalid-argument error for a value outside. The
 * tables therefore have to follow the order of their enumerations.
 */
#include "SQLEngine/DSIExt/SEUtils.h"

#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

using Support::varav_wstring;

namespace
{

// The place reported in the errors raised by this code.
const char* const SEUTILS_SOURCE = "DSIExt/SEUtils";

struct ScalarFnName
{
    // Points to the shared constant instead of copying it. The address can be taken before the
    // constant has been constructed, while a copy made during static initialization could read it
    // too early.
    const varav_wstring* m_name;
    // The argument count of a variant, or null.
    const char* m_suffix;
};

// By SEScalarFnID.
const ScalarFnName SCALAR_FN_NAMES[] = {
    {&SE_ASCII_STR, nullptr},
    {&SE_CHARFN_STR, nullptr},
    {&SE_CONCAT_STR, nullptr},
    {&SE_INSERT_STR, nullptr},
    {&SE_LCASE_STR, nullptr},
    {&SE_LEFT_STR, nullptr},
    {&SE_LENGTH_STR, nullptr},
    {&SE_LOCATE_STR, "2"},
    {&SE_LOCATE_STR, "3"},
    {&SE_LTRIM_STR, nullptr},
    {&SE_REPEAT_STR, nullptr},
    {&SE_REPLACE_STR, nullptr},
    {&SE_RIGHT_STR, nullptr},
    {&SE_RTRIM_STR, nullptr},
    {&SE_SOUNDEX_STR, nullptr},
    {&SE_SPACE_STR, nullptr},
    {&SE_SUBSTRING_STR, "3"},
    {&SE_SUBSTRING_STR, "2"},
    {&SE_UCASE_STR, nullptr},
    {&SE_CURDATE_STR, nullptr},
    {&SE_CURTIME_STR, nullptr},
    {&SE_CURRENT_DATE_STR, nullptr},
    {&SE_CURRENT_TIME_STR, nullptr},
    {&SE_CURRENT_TIME_STR, "1"},
    {&SE_CURRENT_TIMESTAMP_STR, nullptr},
    {&SE_CURRENT_TIMESTAMP_STR, "1"},
    {&SE_DAYNAME_STR, nullptr},
    {&SE_DAYOFMONTH_STR, nullptr},
    {&SE_DAYOFWEEK_STR, nullptr},
    {&SE_DAYOFYEAR_STR, nullptr},
    {&SE_EXTRACT_STR, nullptr},
    {&SE_HOUR_STR, nullptr},
    {&SE_MINUTE_STR, nullptr},
    {&SE_MONTH_STR, nullptr},
    {&SE_MONTHNAME_STR, nullptr},
    {&SE_NOW_STR, nullptr},
    {&SE_QUARTER_STR, nullptr},
    {&SE_SECOND_STR, nullptr},
    {&SE_TIMESTAMPADD_STR, nullptr},
    {&SE_TIMESTAMPDIFF_STR, nullptr},
    {&SE_WEEK_STR, nullptr},
    {&SE_WEEK_ISO_STR, nullptr},
    {&SE_YEAR_STR, nullptr},
    {&SE_ABS_STR, nullptr},
    {&SE_ACOS_STR, nullptr},
    {&SE_ASIN_STR, nullptr},
    {&SE_ATAN_STR, nullptr},
    {&SE_ATAN2_STR, nullptr},
    {&SE_CEILING_STR, nullptr},
    {&SE_COS_STR, nullptr},
    {&SE_COT_STR, nullptr},
    {&SE_DEGREES_STR, nullptr},
    {&SE_EXP_STR, nullptr},
    {&SE_FLOOR_STR, nullptr},
    {&SE_LOG_STR, nullptr},
    {&SE_LOG10_STR, nullptr},
    {&SE_MOD_STR, nullptr},
    {&SE_PI_STR, nullptr},
    {&SE_POWER_STR, nullptr},
    {&SE_RADIANS_STR, nullptr},
    {&SE_RAND_STR, "0"},
    {&SE_RAND_STR, "1"},
    {&SE_ROUND_STR, nullptr},
    {&SE_SIGN_STR, nullptr},
    {&SE_SIN_STR, nullptr},
    {&SE_SQRT_STR, nullptr},
    {&SE_TAN_STR, nullptr},
    {&SE_TRUNCATE_STR, nullptr},
    {&SE_DATABASE_STR, nullptr},
    {&SE_IFNULL_STR, nullptr},
    {&SE_NULL_STR, nullptr},
    {&SE_USER_STR, nullptr},
    {&SE_CONVERT_STR, nullptr},
    {&SE_CAST_STR, nullptr},
    {&SE_LOWER_STR, nullptr},
    {&SE_UPPER_STR, nullptr},
};

// Stops the build when a function is added without a name or the other way round. It compares only
// the counts, so two swapped rows would go unnoticed.
static_assert(sizeof(SCALAR_FN_NAMES) / sizeof(SCALAR_FN_NAMES[0]) == SE_SCALAR_FN_COUNT,
              "one name per scalar function");

// By SEArithmeticExprType.
const varav_wstring* const ARITHMETIC_NAMES[] = {&SE_ARITH_ADDITION_STR, &SE_ARITH_SUBTRACTION_STR,
                                                 &SE_ARITH_MULTIPLY_STR, &SE_ARITH_DIVIDE_STR,
                                                 &SE_ARITH_NEGATION_STR};

// By SEComparisonType.
const char* const COMPARISON_OPERATORS[] = {"=", "<>", ">", ">=", "<", "<="};
// Runs parallel to COMPARISON_OPERATORS: index 2 is ">" there and "GT" here. A change to one table
// has to be made in the other.
const char* const COMPARISON_CODES[] = {"EQ", "NE", "GT", "GE", "LT", "LE"};

// By SEAggrFunctionID; COUNT(*) has no name.
const varav_wstring* const AGGREGATE_NAMES[] = {
    &SE_AVG_STR,    &SE_COUNT_STR,      nullptr,     &SE_MAX_STR,      &SE_MIN_STR,
    &SE_STDDEV_STR, &SE_STDDEV_POP_STR, &SE_SUM_STR, &SE_VARIANCE_STR, &SE_VARIANCE_POP_STR};

// Whether the value indexes the table (enumerations may hold any int).
template <class T, size_t N> bool InRange(int in_value, T (&)[N])
{
    // N is taken from the array's type, so the limit follows the table. For the six comparison
    // operators, 0 to 5 pass, while -1 and 6 fail.
    return (0 <= in_value) && (static_cast<size_t>(in_value) < N);
}

} // namespace

// Returns the function's name, with the argument count appended for variants that share a name.
// Value 7 gives the text of SE_LOCATE_STR followed by "2", and value 8 the same text followed by
// "3".
varav_wstring SEGetStringForScalarFn(SEScalarFnID in_function)
{
    if (!InRange(in_function, SCALAR_FN_NAMES))
    {
        SETHROW_INVALID_ARG_IN(SEUTILS_SOURCE);
    }
    const ScalarFnName& entry = SCALAR_FN_NAMES[in_function];
    // A copy, because the suffix is appended to it and the shared constant must stay as it is.
    varav_wstring name(*entry.m_name);
    if (nullptr != entry.m_suffix)
    {
        name += varav_wstring(entry.m_suffix);
    }
    return name;
}

// Returns a reference to the shared constant, not a copy, so callers must not need to change it.
const varav_wstring& SEGetStringForArithmeticFn(SEArithmeticExprType in_type)
{
    if (!InRange(in_type, ARITHMETIC_NAMES))
    {
        SETHROW_INVALID_ARG_IN(SEUTILS_SOURCE);
    }
    return *ARITHMETIC_NAMES[in_type];
}

// Gives the SQL symbol, such as "<>"; SEGetStringForComparisonType gives the letter code for the
// same value, here "NE".
varav_wstring SEGetOperatorStringForComparisonType(SEComparisonType in_type)
{
    if (!InRange(in_type, COMPARISON_OPERATORS))
    {
        SETHROW_INVALID_ARG_IN(SEUTILS_SOURCE);
    }
    return varav_wstring(COMPARISON_OPERATORS[in_type]);
}

// ETComparison uses this letter code in its log string.
varav_wstring SEGetStringForComparisonType(SEComparisonType in_type)
{
    if (!InRange(in_type, COMPARISON_CODES))
    {
        SETHROW_INVALID_ARG_IN(SEUTILS_SOURCE);
    }
    return varav_wstring(COMPARISON_CODES[in_type]);
}

const varav_wstring& SEGetStringForAggrFn(SEAggrFunctionID in_function)
{
    // The range test has to come first, as it guards the table access after it. COUNT(*) at index
    // 2 has a null entry and is refused like a value out of range, which keeps the dereference
    // below valid.
    if (!InRange(in_function, AGGREGATE_NAMES) || (nullptr == AGGREGATE_NAMES[in_function]))
    {
        SETHROW_INVALID_ARG_IN(SEUTILS_SOURCE);
    }
    return *AGGREGATE_NAMES[in_function];
}

} // namespace SQLEngine
} // namespace Varav
