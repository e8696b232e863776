/*
 * Checks the values and errors of interval addition, subtraction, multiplication, division and
 * negation, with one table of cases and one test that runs several rows through one node. A table
 * row becomes types and leaf nodes, MakeIntervalArithmeticNode picks the dispatcher template for
 * the interval operand's kind, and the returned node is evaluated once into a result with a type
 * of its own. That result type is separate from the operand types, and it decides whether the
 * leading field fits and how many fraction digits survive. The second test changes the leaf
 * between evaluations, to catch state carried from row to row.
 */
#include "SQLEngine/Executor/ETree/Value/ETIntervalArithmeticDispatch.h"
#include "Executor/ETree/Value/ETArithmeticTestNodes.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

namespace Varav
{
namespace Tests
{
namespace ETValueTest
{
namespace
{

// The interval dispatcher of the interval operand's kind, as the arithmetic factory picks it.
ETValueExpr* MakeIntervalArithmeticNode(SEArithmeticExprType in_operator, SqlTypeMetadata* in_leftType,
                                        SharedPtr<ETValueExpr> in_left, SqlTypeMetadata* in_rightType,
                                        SharedPtr<ETValueExpr> in_right)
{
    // Multiplication is the one operator here that may have a number on the left, so 3 times an
    // hour interval takes its kind from the right type. For the other operators the left type
    // decides. Negation passes a null right type, and the operator test keeps this function from
    // using it.
    const bool isIntervalRight = (SE_ARITH_EXPR_MULTIPLY == in_operator) && !in_leftType->IsIntervalType();
    // This choice is for the kind alone. The operands go on in the caller's order, so the
    // dispatcher has to find the interval side by itself.
    const SqlTypeMetadata* intervalType = isIntervalRight ? in_rightType : in_leftType;
    // The kind stands for the C++ interval class and not for the exact SQL type, so one case can
    // serve several SQL types.
    switch (IntervalTestKind(intervalType))
    {
    // Day and hour intervals both arrive here, since each holds one whole field.
    // SQL_INTERVAL_SECOND has its own case below because it also carries a fraction.
    case ETValueTypeTable::KIND_SINGLE_FIELD_INTERVAL:
        return MakeNewIntervalExpression<Support::ZOVSingleFieldInterval>(in_operator, in_leftType, in_left,
                                                                          in_rightType, in_right);
    case ETValueTypeTable::KIND_YEAR_MONTH_INTERVAL:
        return MakeNewIntervalExpression<Support::ZOVYearMonthInterval>(in_operator, in_leftType, in_left,
                                                                        in_rightType, in_right);
    case ETValueTypeTable::KIND_DAY_HOUR_INTERVAL:
        return MakeNewIntervalExpression<Support::ZOVDayHourInterval>(in_operator, in_leftType, in_left,
                                                                      in_rightType, in_right);
    case ETValueTypeTable::KIND_DAY_MINUTE_INTERVAL:
        return MakeNewIntervalExpression<Support::ZOVDayMinuteInterval>(in_operator, in_leftType, in_left,
                                                                        in_rightType, in_right);
    case ETValueTypeTable::KIND_HOUR_MINUTE_INTERVAL:
        return MakeNewIntervalExpression<Support::ZOVHourMinuteInterval>(in_operator, in_leftType, in_left,
                                                                         in_rightType, in_right);
    // The kinds that end in seconds go through the second template, because their arithmetic has
    // to include the fraction: 1.5 plus 2.7 at one fraction digit gives 4.2, with a carry from the
    // fraction into the seconds.
    case ETValueTypeTable::KIND_SECOND_INTERVAL:
        return MakeNewIntervalSecondsExpression<Support::ZOVSecondInterval>(in_operator, in_leftType, in_left,
                                                                            in_rightType, in_right);
    case ETValueTypeTable::KIND_DAY_SECOND_INTERVAL:
        return MakeNewIntervalSecondsExpression<Support::ZOVDaySecondInterval>(
            in_operator, in_leftType, in_left, in_rightType, in_right);
    case ETValueTypeTable::KIND_HOUR_SECOND_INTERVAL:
        return MakeNewIntervalSecondsExpression<Support::ZOVHourSecondInterval>(
            in_operator, in_leftType, in_left, in_rightType, in_right);
    case ETValueTypeTable::KIND_MINUTE_SECOND_INTERVAL:
        return MakeNewIntervalSecondsExpression<Support::ZOVMinuteSecondInterval>(
            in_operator, in_leftType, in_left, in_rightType, in_right);
    default:
        // Reached when a table row has no interval on the side chosen above, which is a mistake in
        // the row. The test calls this function outside CatchETError, so the exception cannot pass
        // for an expected arithmetic error.
        throw std::runtime_error("not an interval");
    }
}

// Types: numbers, then intervals with their leading and fractional precisions.
ETIntervalTestType IvNum(int16_t in_sqlType, bool in_isUnsigned = false)
{
    // A number has no interval precisions, so both are zero. The unsigned flag matters for a
    // factor such as 18446744073709551615, which is past the signed 64-bit range.
    return ETIntervalTestType{in_sqlType, in_isUnsigned, 0, 0};
}

// Builds an interval type from its number of leading digits and its number of fraction digits. A
// row that leaves the fraction out gets 6, and so do types without seconds, such as day to hour.
ETIntervalTestType IvType(int16_t in_sqlType, uint32_t in_leading, int16_t in_fraction = 6)
{
    // An interval carries its sign in the value, so the unsigned flag is false.
    return ETIntervalTestType{in_sqlType, false, in_leading, in_fraction};
}

// One evaluation with its operands, its result type and its outcome. m_errorKey decides how a row
// is judged: when it is set the row passes on the error alone, and when it is null the result is
// compared with m_expected. A negation row also has a right type, which the test does not pass on
// to the dispatcher.
struct IntervalArithmeticCase
{
    // Shown with each failed check of the row, so it should be unique enough to find the row
    // again.
    const char* m_name;
    SEArithmeticExprType m_operator;
    ETIntervalTestType m_leftType;
    // Written in the form of its type: "1-11" is 1 year and 11 months, "1 20" is 1 day and 20
    // hours, and "10:30" for hour to minute is 10 hours and 30 minutes.
    const char* m_left; // null: NULL
    ETIntervalTestType m_rightType;
    // Also null in a negation row, where there is no right operand. The value may be "nan" or
    // "inf" for the floating-point types.
    const char* m_right;
    // This type sets the limits, whatever the operands allow. 99 days plus 1 day fails at leading
    // precision 2 and gives 100 at 3. 1.500 plus 2.250000 seconds is 3.750000 at fraction
    // precision 6 and 3 at precision 0, because extra digits are cut off and not rounded.
    ETIntervalTestType m_resultType;
    // Results are cut toward zero: 5 hours by -2 give -2, and 1 hour times the exact -2.5 gives -2
    // as well. A zero has no minus sign, so -1 day by 3 gives "0". A zero fraction is left out of
    // the text, so half a second by 0.5 at precision 3 reads "0 00:00:01".
    const char* m_expected; // the result's text; null: NULL or an error
    // A NULL operand wins over the other checks: NULL by 0 gives NULL and no division error, and
    // NULL hours times 100 give NULL and no precision error.
    const char* m_errorKey; // null: no error
    // 22015 goes with a leading field that does not fit and 22012 with a zero divisor. The sum of
    // 999999999 days and 1 day expects a key from the interval type itself, and its row leaves the
    // state unchecked.
    const char* m_errorState; // null: not checked
    // For a leading field that does not fit, this is the field's value without its sign: -90:00
    // minus 20:30 is -110:30 and reports "110". A null skips the comparison, as in the row with
    // the largest unsigned BIGINT factor.
    const char* m_errorParam; // the first message parameter; null: none
};

const SEArithmeticExprType kIvAdd = SE_ARITH_EXPR_ADD;
const SEArithmeticExprType kIvSub = SE_ARITH_EXPR_SUBTRACT;
const SEArithmeticExprType kIvMul = SE_ARITH_EXPR_MULTIPLY;
const SEArithmeticExprType kIvDiv = SE_ARITH_EXPR_DIVIDE;
const SEArithmeticExprType kIvNeg = SE_ARITH_EXPR_NEGATE;

// Factors that are not finite end in this error too. A NaN factor reports "NaN", and a factor of
// minus infinity reports "Infinity", again without the sign.
const char* const kIvLeading = "LeadingPrecisionExceeded";
// Expected for a NaN divisor as well as for zero, and for -0.0, which compares equal to zero. An
// infinite divisor is no error: 10 days by infinity give 0.
const char* const kIvDivByZero = "DivisionByZero";

const IntervalArithmeticCase kIntervalArithmeticCases[] = {
    // Addition and subtraction.
    {"months carry into the year", kIvAdd, IvType(SQL_INTERVAL_YEAR_TO_MONTH, 2), "1-11",
     IvType(SQL_INTERVAL_YEAR_TO_MONTH, 2), "0-2", IvType(SQL_INTERVAL_YEAR_TO_MONTH, 2), "2-01", nullptr,
     nullptr, nullptr},
    {"hours carry into the day", kIvAdd, IvType(SQL_INTERVAL_DAY_TO_HOUR, 2), "1 20",
     IvType(SQL_INTERVAL_DAY_TO_HOUR, 2), "0 05", IvType(SQL_INTERVAL_DAY_TO_HOUR, 2), "2 01", nullptr,
     nullptr, nullptr},
    {"a smaller minus a larger day count", kIvSub, IvType(SQL_INTERVAL_DAY, 2), "5",
     IvType(SQL_INTERVAL_DAY, 2), "7", IvType(SQL_INTERVAL_DAY, 2), "-2", nullptr, nullptr, nullptr},
    {"a sum past the result's leading precision", kIvAdd, IvType(SQL_INTERVAL_DAY, 2), "99",
     IvType(SQL_INTERVAL_DAY, 2), "1", IvType(SQL_INTERVAL_DAY, 2), nullptr, kIvLeading, "22015", "100"},
    {"the same sum with room for it", kIvAdd, IvType(SQL_INTERVAL_DAY, 2), "99", IvType(SQL_INTERVAL_DAY, 2),
     "1", IvType(SQL_INTERVAL_DAY, 3), "100", nullptr, nullptr, nullptr},
    {"a difference past the leading precision", kIvSub, IvType(SQL_INTERVAL_HOUR_TO_MINUTE, 2), "-90:00",
     IvType(SQL_INTERVAL_HOUR_TO_MINUTE, 2), "20:30", IvType(SQL_INTERVAL_HOUR_TO_MINUTE, 2), nullptr,
     kIvLeading, "22015", "110"},
    {"a sum of seconds past the leading precision", kIvAdd, IvType(SQL_INTERVAL_SECOND, 2, 3), "60.500",
     IvType(SQL_INTERVAL_SECOND, 2, 3), "39.500", IvType(SQL_INTERVAL_SECOND, 2, 3), nullptr, kIvLeading,
     "22015", "100"},
    {"a sum past nine digits fails in the interval type", kIvAdd, IvType(SQL_INTERVAL_DAY, 9), "999999999",
     IvType(SQL_INTERVAL_DAY, 9), "1", IvType(SQL_INTERVAL_DAY, 9), nullptr,
     "InvalidSingleFieldIntervalValue", nullptr, nullptr},
    {"fractions carry a second", kIvAdd, IvType(SQL_INTERVAL_SECOND, 2, 1), "1.5",
     IvType(SQL_INTERVAL_SECOND, 2, 1), "2.7", IvType(SQL_INTERVAL_SECOND, 2, 1), "4.2", nullptr, nullptr,
     nullptr},
    {"fractions borrow a second", kIvSub, IvType(SQL_INTERVAL_SECOND, 2, 1), "1.2",
     IvType(SQL_INTERVAL_SECOND, 2, 1), "2.5", IvType(SQL_INTERVAL_SECOND, 2, 1), "-1.3", nullptr, nullptr,
     nullptr},
    {"precisions 3 and 6 into 6", kIvAdd, IvType(SQL_INTERVAL_SECOND, 2, 3), "1.500",
     IvType(SQL_INTERVAL_SECOND, 2, 6), "2.250000", IvType(SQL_INTERVAL_SECOND, 2, 6), "3.750000", nullptr,
     nullptr, nullptr},
    {"precisions 3 and 6 into 0", kIvAdd, IvType(SQL_INTERVAL_SECOND, 2, 3), "1.500",
     IvType(SQL_INTERVAL_SECOND, 2, 6), "2.250000", IvType(SQL_INTERVAL_SECOND, 2, 0), "3", nullptr, nullptr,
     nullptr},
    {"precisions 0 and 9 into 9", kIvAdd, IvType(SQL_INTERVAL_SECOND, 2, 0), "1",
     IvType(SQL_INTERVAL_SECOND, 2, 9), "0.123456789", IvType(SQL_INTERVAL_SECOND, 2, 9), "1.123456789",
     nullptr, nullptr, nullptr},
    {"precisions 9 and 0 into 3", kIvSub, IvType(SQL_INTERVAL_MINUTE_TO_SECOND, 2, 9), "1:00.123456789",
     IvType(SQL_INTERVAL_MINUTE_TO_SECOND, 2, 0), "0:01", IvType(SQL_INTERVAL_MINUTE_TO_SECOND, 2, 3),
     "0:59.123", nullptr, nullptr, nullptr},
    {"day-to-second totals past 32 bits", kIvAdd, IvType(SQL_INTERVAL_DAY_TO_SECOND, 9, 0), "60000 00:00:00",
     IvType(SQL_INTERVAL_DAY_TO_SECOND, 9, 0), "1 00:00:01", IvType(SQL_INTERVAL_DAY_TO_SECOND, 9, 0),
     "60001 00:00:01", nullptr, nullptr, nullptr},
    {"equal intervals subtract to a positive zero", kIvSub, IvType(SQL_INTERVAL_DAY, 2), "-5",
     IvType(SQL_INTERVAL_DAY, 2), "-5", IvType(SQL_INTERVAL_DAY, 2), "0", nullptr, nullptr, nullptr},
    {"a fraction cut to zero leaves a positive zero", kIvAdd, IvType(SQL_INTERVAL_SECOND, 2, 1), "-0.4",
     IvType(SQL_INTERVAL_SECOND, 2, 1), "0.0", IvType(SQL_INTERVAL_SECOND, 2, 0), "0", nullptr, nullptr,
     nullptr},
    {"NULL on the left", kIvAdd, IvType(SQL_INTERVAL_DAY, 2), nullptr, IvType(SQL_INTERVAL_DAY, 2), "1",
     IvType(SQL_INTERVAL_DAY, 2), nullptr, nullptr, nullptr, nullptr},
    {"NULL on the right", kIvSub, IvType(SQL_INTERVAL_DAY_TO_SECOND, 2), "1 00:00:00",
     IvType(SQL_INTERVAL_DAY_TO_SECOND, 2), nullptr, IvType(SQL_INTERVAL_DAY_TO_SECOND, 2), nullptr, nullptr,
     nullptr, nullptr},

    // Multiplication.
    {"hours times 1", kIvMul, IvType(SQL_INTERVAL_HOUR, 2), "50", IvNum(SQL_INTEGER), "1",
     IvType(SQL_INTERVAL_HOUR, 2), "50", nullptr, nullptr, nullptr},
    {"hours times 2 past the leading precision", kIvMul, IvType(SQL_INTERVAL_HOUR, 2), "50",
     IvNum(SQL_INTEGER), "2", IvType(SQL_INTERVAL_HOUR, 2), nullptr, kIvLeading, "22015", "100"},
    {"3 times an interval", kIvMul, IvNum(SQL_INTEGER), "3", IvType(SQL_INTERVAL_HOUR, 2), "20",
     IvType(SQL_INTERVAL_HOUR, 2), "60", nullptr, nullptr, nullptr},
    {"an interval times 3", kIvMul, IvType(SQL_INTERVAL_HOUR, 2), "20", IvNum(SQL_INTEGER), "3",
     IvType(SQL_INTERVAL_HOUR, 2), "60", nullptr, nullptr, nullptr},
    {"hour to minute times 10 reports the hours", kIvMul, IvType(SQL_INTERVAL_HOUR_TO_MINUTE, 2), "10:30",
     IvNum(SQL_SMALLINT), "10", IvType(SQL_INTERVAL_HOUR_TO_MINUTE, 2), nullptr, kIvLeading, "22015", "105"},
    {"a negative factor, no sign in the parameter", kIvMul, IvType(SQL_INTERVAL_DAY_TO_HOUR, 2), "99 00",
     IvNum(SQL_TINYINT), "-2", IvType(SQL_INTERVAL_DAY_TO_HOUR, 2), nullptr, kIvLeading, "22015", "198"},
    {"years and months times 3", kIvMul, IvType(SQL_INTERVAL_YEAR_TO_MONTH, 1), "1-06", IvNum(SQL_BIGINT),
     "3", IvType(SQL_INTERVAL_YEAR_TO_MONTH, 1), "4-06", nullptr, nullptr, nullptr},
    {"hour to minute times the double 1.5", kIvMul, IvType(SQL_INTERVAL_HOUR_TO_MINUTE, 2), "1:00",
     IvNum(SQL_DOUBLE), "1.5", IvType(SQL_INTERVAL_HOUR_TO_MINUTE, 2), "1:30", nullptr, nullptr, nullptr},
    {"an hour times the exact 1.5", kIvMul, IvType(SQL_INTERVAL_HOUR, 2), "1", IvNum(SQL_DECIMAL), "1.5",
     IvType(SQL_INTERVAL_HOUR, 2), "1", nullptr, nullptr, nullptr},
    {"an hour times the exact -2.5", kIvMul, IvType(SQL_INTERVAL_HOUR, 2), "1", IvNum(SQL_NUMERIC), "-2.5",
     IvType(SQL_INTERVAL_HOUR, 2), "-2", nullptr, nullptr, nullptr},
    {"a negative interval times 0 is a positive zero", kIvMul, IvType(SQL_INTERVAL_DAY, 2), "-1",
     IvNum(SQL_INTEGER), "0", IvType(SQL_INTERVAL_DAY, 2), "0", nullptr, nullptr, nullptr},
    {"a product past nine digits", kIvMul, IvType(SQL_INTERVAL_DAY, 9), "999999999", IvNum(SQL_INTEGER), "2",
     IvType(SQL_INTERVAL_DAY, 9), nullptr, kIvLeading, "22015", "1999999998"},
    {"the largest unsigned BIGINT factor", kIvMul, IvType(SQL_INTERVAL_SECOND, 9, 0), "1",
     IvNum(SQL_BIGINT, true), "18446744073709551615", IvType(SQL_INTERVAL_SECOND, 9, 0), nullptr, kIvLeading,
     "22015", nullptr},
    {"a NaN double factor", kIvMul, IvType(SQL_INTERVAL_DAY, 2), "10", IvNum(SQL_DOUBLE), "nan",
     IvType(SQL_INTERVAL_DAY, 2), nullptr, kIvLeading, "22015", "NaN"},
    {"an infinite REAL factor", kIvMul, IvType(SQL_INTERVAL_DAY_TO_SECOND, 2), "1 00:00:00", IvNum(SQL_REAL),
     "-inf", IvType(SQL_INTERVAL_DAY_TO_SECOND, 2), nullptr, kIvLeading, "22015", "Infinity"},
    {"a huge double factor", kIvMul, IvType(SQL_INTERVAL_YEAR_TO_MONTH, 9), "0-01", IvNum(SQL_FLOAT), "1e300",
     IvType(SQL_INTERVAL_YEAR_TO_MONTH, 9), nullptr, kIvLeading, "22015", nullptr},
    {"seconds times 9", kIvMul, IvType(SQL_INTERVAL_SECOND, 2, 0), "10", IvNum(SQL_INTEGER, true), "9",
     IvType(SQL_INTERVAL_SECOND, 2, 0), "90", nullptr, nullptr, nullptr},
    {"seconds times 10 past the leading precision", kIvMul, IvType(SQL_INTERVAL_SECOND, 2, 0), "10",
     IvNum(SQL_INTEGER), "10", IvType(SQL_INTERVAL_SECOND, 2, 0), nullptr, kIvLeading, "22015", "100"},
    {"hours carried into the days", kIvMul, IvType(SQL_INTERVAL_DAY_TO_SECOND, 2, 0), "33 08:00:00",
     IvNum(SQL_INTEGER), "3", IvType(SQL_INTERVAL_DAY_TO_SECOND, 2, 0), nullptr, kIvLeading, "22015", "100"},
    {"a fraction at precision 1 times 3", kIvMul, IvType(SQL_INTERVAL_SECOND, 2, 1), "1.5",
     IvNum(SQL_INTEGER), "3", IvType(SQL_INTERVAL_SECOND, 2, 1), "4.5", nullptr, nullptr, nullptr},
    {"a fraction at precision 6 times 3", kIvMul, IvType(SQL_INTERVAL_SECOND, 2, 6), "0.500000",
     IvNum(SQL_INTEGER), "3", IvType(SQL_INTERVAL_SECOND, 2, 6), "1.500000", nullptr, nullptr, nullptr},
    {"precision 0 times the double 0.5 into precision 1", kIvMul, IvType(SQL_INTERVAL_SECOND, 2, 0), "3",
     IvNum(SQL_DOUBLE), "0.5", IvType(SQL_INTERVAL_SECOND, 2, 1), "1.5", nullptr, nullptr, nullptr},
    {"precision 0 times the double 0.5 into precision 0", kIvMul, IvType(SQL_INTERVAL_SECOND, 2, 0), "3",
     IvNum(SQL_DOUBLE), "0.5", IvType(SQL_INTERVAL_SECOND, 2, 0), "1", nullptr, nullptr, nullptr},
    {"nine fraction digits times 5 past 32 bits of units", kIvMul, IvType(SQL_INTERVAL_SECOND, 9, 9),
     "100000000.999999999", IvNum(SQL_INTEGER), "5", IvType(SQL_INTERVAL_SECOND, 9, 9), "500000004.999999995",
     nullptr, nullptr, nullptr},
    {"day-to-second times 2 past 32 bits", kIvMul, IvType(SQL_INTERVAL_DAY_TO_SECOND, 9, 3),
     "60000 00:00:00.250", IvNum(SQL_SMALLINT, true), "2", IvType(SQL_INTERVAL_DAY_TO_SECOND, 9, 3),
     "120000 00:00:00.500", nullptr, nullptr, nullptr},
    {"NULL times a number past the precision", kIvMul, IvType(SQL_INTERVAL_HOUR, 2), nullptr,
     IvNum(SQL_INTEGER), "100", IvType(SQL_INTERVAL_HOUR, 2), nullptr, nullptr, nullptr, nullptr},
    {"a NULL factor", kIvMul, IvNum(SQL_DOUBLE), nullptr, IvType(SQL_INTERVAL_HOUR, 2), "1",
     IvType(SQL_INTERVAL_HOUR, 2), nullptr, nullptr, nullptr, nullptr},

    // Division.
    {"day to hour by 3", kIvDiv, IvType(SQL_INTERVAL_DAY_TO_HOUR, 2), "10 00", IvNum(SQL_INTEGER), "3",
     IvType(SQL_INTERVAL_DAY_TO_HOUR, 2), "3 08", nullptr, nullptr, nullptr},
    {"days by 3 lose the remainder", kIvDiv, IvType(SQL_INTERVAL_DAY, 2), "10", IvNum(SQL_INTEGER), "3",
     IvType(SQL_INTERVAL_DAY, 2), "3", nullptr, nullptr, nullptr},
    {"hours by -2", kIvDiv, IvType(SQL_INTERVAL_HOUR, 2), "5", IvNum(SQL_SMALLINT), "-2",
     IvType(SQL_INTERVAL_HOUR, 2), "-2", nullptr, nullptr, nullptr},
    {"negative months by -3", kIvDiv, IvType(SQL_INTERVAL_MONTH, 2), "-10", IvNum(SQL_BIGINT), "-3",
     IvType(SQL_INTERVAL_MONTH, 2), "3", nullptr, nullptr, nullptr},
    {"a quotient of zero is positive", kIvDiv, IvType(SQL_INTERVAL_DAY, 2), "-1", IvNum(SQL_INTEGER), "3",
     IvType(SQL_INTERVAL_DAY, 2), "0", nullptr, nullptr, nullptr},
    {"a year by the double 0.5", kIvDiv, IvType(SQL_INTERVAL_YEAR_TO_MONTH, 2), "1-00", IvNum(SQL_DOUBLE),
     "0.5", IvType(SQL_INTERVAL_YEAR_TO_MONTH, 2), "2-00", nullptr, nullptr, nullptr},
    {"a quotient past the leading precision", kIvDiv, IvType(SQL_INTERVAL_DAY, 2), "99", IvNum(SQL_DOUBLE),
     "0.5", IvType(SQL_INTERVAL_DAY, 2), nullptr, kIvLeading, "22015", "198"},
    {"a quotient past nine digits", kIvDiv, IvType(SQL_INTERVAL_YEAR_TO_MONTH, 9), "500000000-0",
     IvNum(SQL_REAL), "0.25", IvType(SQL_INTERVAL_YEAR_TO_MONTH, 9), nullptr, kIvLeading, "22015",
     "2000000000"},
    {"an exact quotient past nine digits", kIvDiv, IvType(SQL_INTERVAL_HOUR_TO_MINUTE, 9), "500000000:00",
     IvNum(SQL_DECIMAL), "0.25", IvType(SQL_INTERVAL_HOUR_TO_MINUTE, 9), nullptr, kIvLeading, "22015",
     "2000000000"},
    {"by an exact 0.25", kIvDiv, IvType(SQL_INTERVAL_HOUR_TO_MINUTE, 2), "1:30", IvNum(SQL_NUMERIC), "0.25",
     IvType(SQL_INTERVAL_HOUR_TO_MINUTE, 2), "6:00", nullptr, nullptr, nullptr},
    {"by the integer 0", kIvDiv, IvType(SQL_INTERVAL_DAY, 2), "7", IvNum(SQL_INTEGER), "0",
     IvType(SQL_INTERVAL_DAY, 2), nullptr, kIvDivByZero, "22012", nullptr},
    {"by the unsigned TINYINT 0", kIvDiv, IvType(SQL_INTERVAL_SECOND, 2), "7", IvNum(SQL_TINYINT, true), "0",
     IvType(SQL_INTERVAL_SECOND, 2), nullptr, kIvDivByZero, "22012", nullptr},
    {"by the REAL -0.0", kIvDiv, IvType(SQL_INTERVAL_DAY_TO_MINUTE, 2), "1 00:00", IvNum(SQL_REAL), "-0.0",
     IvType(SQL_INTERVAL_DAY_TO_MINUTE, 2), nullptr, kIvDivByZero, "22012", nullptr},
    {"by the exact 0.00", kIvDiv, IvType(SQL_INTERVAL_HOUR_TO_SECOND, 2), "1:00:00", IvNum(SQL_DECIMAL),
     "0.00", IvType(SQL_INTERVAL_HOUR_TO_SECOND, 2), nullptr, kIvDivByZero, "22012", nullptr},
    {"by a NaN double", kIvDiv, IvType(SQL_INTERVAL_MINUTE_TO_SECOND, 2), "1:00", IvNum(SQL_DOUBLE), "nan",
     IvType(SQL_INTERVAL_MINUTE_TO_SECOND, 2), nullptr, kIvDivByZero, "22012", nullptr},
    {"by a NaN REAL", kIvDiv, IvType(SQL_INTERVAL_YEAR_TO_MONTH, 2), "1-00", IvNum(SQL_REAL), "nan",
     IvType(SQL_INTERVAL_YEAR_TO_MONTH, 2), nullptr, kIvDivByZero, "22012", nullptr},
    {"by an infinite double", kIvDiv, IvType(SQL_INTERVAL_DAY, 2), "10", IvNum(SQL_DOUBLE), "inf",
     IvType(SQL_INTERVAL_DAY, 2), "0", nullptr, nullptr, nullptr},
    {"NULL by 0", kIvDiv, IvType(SQL_INTERVAL_DAY, 2), nullptr, IvNum(SQL_INTEGER), "0",
     IvType(SQL_INTERVAL_DAY, 2), nullptr, nullptr, nullptr, nullptr},
    {"by a NULL", kIvDiv, IvType(SQL_INTERVAL_DAY, 2), "1", IvNum(SQL_DOUBLE), nullptr,
     IvType(SQL_INTERVAL_DAY, 2), nullptr, nullptr, nullptr, nullptr},
    {"seconds at precision 6 by 2", kIvDiv, IvType(SQL_INTERVAL_SECOND, 2, 6), "7.000000", IvNum(SQL_INTEGER),
     "2", IvType(SQL_INTERVAL_SECOND, 2, 6), "3.500000", nullptr, nullptr, nullptr},
    {"seconds at precision 0 by 2", kIvDiv, IvType(SQL_INTERVAL_SECOND, 2, 0), "7", IvNum(SQL_INTEGER), "2",
     IvType(SQL_INTERVAL_SECOND, 2, 0), "3", nullptr, nullptr, nullptr},
    {"seconds at precision 0 by 2 into precision 6", kIvDiv, IvType(SQL_INTERVAL_SECOND, 2, 0), "7",
     IvNum(SQL_INTEGER), "2", IvType(SQL_INTERVAL_SECOND, 2, 6), "3.500000", nullptr, nullptr, nullptr},
    {"seconds at precision 6 by 2 into precision 0", kIvDiv, IvType(SQL_INTERVAL_SECOND, 2, 6), "7.000000",
     IvNum(SQL_INTEGER), "2", IvType(SQL_INTERVAL_SECOND, 2, 0), "3", nullptr, nullptr, nullptr},
    {"a day by 7 at precision 0", kIvDiv, IvType(SQL_INTERVAL_DAY_TO_SECOND, 2, 0), "1 00:00:00",
     IvNum(SQL_INTEGER), "7", IvType(SQL_INTERVAL_DAY_TO_SECOND, 2, 0), "0 03:25:42", nullptr, nullptr,
     nullptr},
    {"a day by 7 at precision 3", kIvDiv, IvType(SQL_INTERVAL_DAY_TO_SECOND, 2, 3), "1 00:00:00.000",
     IvNum(SQL_INTEGER), "7", IvType(SQL_INTERVAL_DAY_TO_SECOND, 2, 3), "0 03:25:42.857", nullptr, nullptr,
     nullptr},
    {"a day at precision 9 by 7 into precision 3", kIvDiv, IvType(SQL_INTERVAL_DAY_TO_SECOND, 2, 9),
     "1 00:00:00.000000000", IvNum(SQL_INTEGER), "7", IvType(SQL_INTERVAL_DAY_TO_SECOND, 2, 3),
     "0 03:25:42.857", nullptr, nullptr, nullptr},
    {"half a second by the double 0.5 carries a second", kIvDiv, IvType(SQL_INTERVAL_DAY_TO_SECOND, 2, 3),
     "0 00:00:00.500", IvNum(SQL_DOUBLE), "0.5", IvType(SQL_INTERVAL_DAY_TO_SECOND, 2, 3), "0 00:00:01",
     nullptr, nullptr, nullptr},
    {"1.9 seconds by the double 1.5", kIvDiv, IvType(SQL_INTERVAL_SECOND, 2, 1), "1.9", IvNum(SQL_DOUBLE),
     "1.5", IvType(SQL_INTERVAL_SECOND, 2, 1), "1.2", nullptr, nullptr, nullptr},
    {"day-to-second past 32 bits by 2", kIvDiv, IvType(SQL_INTERVAL_DAY_TO_SECOND, 9, 0), "60000 00:00:01",
     IvNum(SQL_INTEGER), "2", IvType(SQL_INTERVAL_DAY_TO_SECOND, 9, 0), "30000 00:00:00", nullptr, nullptr,
     nullptr},
    {"day-to-minute past 32 bits by 3", kIvDiv, IvType(SQL_INTERVAL_DAY_TO_MINUTE, 9), "3000000 00:00",
     IvNum(SQL_INTEGER), "3", IvType(SQL_INTERVAL_DAY_TO_MINUTE, 9), "1000000 00:00", nullptr, nullptr,
     nullptr},
    {"hour-to-second past 32 bits by 4", kIvDiv, IvType(SQL_INTERVAL_HOUR_TO_SECOND, 9, 0), "2000000:00:00",
     IvNum(SQL_BIGINT), "4", IvType(SQL_INTERVAL_HOUR_TO_SECOND, 9, 0), "500000:00:00", nullptr, nullptr,
     nullptr},

    // Negation.
    {"negation flips the sign", kIvNeg, IvType(SQL_INTERVAL_YEAR_TO_MONTH, 2), "-1-02",
     IvType(SQL_INTERVAL_YEAR_TO_MONTH, 2), nullptr, IvType(SQL_INTERVAL_YEAR_TO_MONTH, 2), "1-02", nullptr,
     nullptr, nullptr},
    {"negation of a positive value", kIvNeg, IvType(SQL_INTERVAL_HOUR_TO_SECOND, 2, 3), "1:02:03.500",
     IvType(SQL_INTERVAL_HOUR_TO_SECOND, 2, 3), nullptr, IvType(SQL_INTERVAL_HOUR_TO_SECOND, 2, 3),
     "-1:02:03.500", nullptr, nullptr, nullptr},
    {"negation of zero is a positive zero", kIvNeg, IvType(SQL_INTERVAL_DAY, 2), "0",
     IvType(SQL_INTERVAL_DAY, 2), nullptr, IvType(SQL_INTERVAL_DAY, 2), "0", nullptr, nullptr, nullptr},
    {"negation of a zero with seconds", kIvNeg, IvType(SQL_INTERVAL_MINUTE_TO_SECOND, 2, 6), "0:00.000000",
     IvType(SQL_INTERVAL_MINUTE_TO_SECOND, 2, 6), nullptr, IvType(SQL_INTERVAL_MINUTE_TO_SECOND, 2, 6),
     "0:00", nullptr, nullptr, nullptr},
    {"negation moves the fraction to the result's precision", kIvNeg, IvType(SQL_INTERVAL_SECOND, 2, 3),
     "-1.250", IvType(SQL_INTERVAL_SECOND, 2, 3), nullptr, IvType(SQL_INTERVAL_SECOND, 2, 6), "1.250000",
     nullptr, nullptr, nullptr},
    {"negation into a smaller leading precision", kIvNeg, IvType(SQL_INTERVAL_DAY, 3), "100",
     IvType(SQL_INTERVAL_DAY, 3), nullptr, IvType(SQL_INTERVAL_DAY, 2), nullptr, kIvLeading, "22015", "100"},
    {"negation of NULL", kIvNeg, IvType(SQL_INTERVAL_DAY, 2), nullptr, IvType(SQL_INTERVAL_DAY, 2), nullptr,
     IvType(SQL_INTERVAL_DAY, 2), nullptr, nullptr, nullptr, nullptr},
};

// Takes each row through types, leaves, node and one evaluation, then checks either the error or
// the value. All checks are non-fatal, so a row that fails is reported and the loop goes on to the
// next one.
TEST(ETIntervalArithmeticTest, ValuesThroughTheDispatch)
{
    for (const IntervalArithmeticCase& c : kIntervalArithmeticCases)
    {
        // Adds the row's name to the failures of this iteration. Without it a failure would show
        // the check but not the row.
        SCOPED_TRACE(c.m_name);
        // The node is built with raw pointers to the operand types, and the result is created from
        // the third one. The types are declared first so that they are destroyed last.
        AutoPtr<SqlTypeMetadata> leftType = MakeIntervalTestType(c.m_leftType);
        AutoPtr<SqlTypeMetadata> rightType = MakeIntervalTestType(c.m_rightType);
        AutoPtr<SqlTypeMetadata> resultType = MakeIntervalTestType(c.m_resultType);
        // The leaves are kept as their own type as well, because the read counts are checked
        // through these pointers after the evaluation.
        ETIntervalTestLeaf* left = new ETIntervalTestLeaf(c.m_left);
        ETIntervalTestLeaf* right = new ETIntervalTestLeaf(c.m_right);
        // From here on the references own the leaves. They are declared before the node and so
        // outlive it, which keeps the raw pointers valid for the rest of the iteration.
        SharedPtr<ETValueExpr> leftRef(left);
        SharedPtr<ETValueExpr> rightRef(right);
        // A negation has one operand, so the dispatcher gets a null right type and an empty
        // reference. The right leaf is created all the same, and its read count must stay 0.
        const bool isNegation = (SE_ARITH_EXPR_NEGATE == c.m_operator);
        // The caller owns the new node. It is built outside CatchETError, so a row of this table
        // can expect an error from the evaluation but not from the dispatcher.
        std::unique_ptr<ETValueExpr> node(MakeIntervalArithmeticNode(
            c.m_operator, leftType.Get(), leftRef, isNegation ? nullptr : rightType.Get(),
            isNegation ? SharedPtr<ETValueExpr>() : rightRef));
        ETDataRequest result;
        result.CreateSqlData(resultType.Get(), true);
        // Starts from a value that is not NULL, so a NULL seen below has to come from the node.
        result.GetSqlData()->SetNull(false);
        // Catches the error whether or not the row expects one; the checks below decide. The
        // expectation on the return value is reached when RetrieveData returns, and a throw skips
        // it.
        const CaughtETError error = CatchETError([&] { EXPECT_FALSE(node->RetrieveData(result)); });
        // An operand is read exactly once, also when the other one is NULL or the evaluation ends
        // in an error. A node that returned early on a NULL left operand, without reading the
        // right one, would fail on the next line.
        EXPECT_EQ(1, left->m_reads);
        EXPECT_EQ(isNegation ? 0 : 1, right->m_reads);
        if (nullptr != c.m_errorKey)
        {
            EXPECT_TRUE(error.m_thrown);
            EXPECT_EQ(c.m_errorKey, error.m_key);
            if (nullptr != c.m_errorState)
            {
                EXPECT_EQ(c.m_errorState, error.m_sqlState);
            }
            if (nullptr != c.m_errorParam)
            {
                // Comparing whole vectors also demands that the error carries exactly one
                // parameter.
                EXPECT_EQ(std::vector<std::string>{c.m_errorParam}, error.m_params);
            }
            // After an error the result is not looked at, so the table says nothing about what it
            // then holds.
            continue;
        }
        // Streams the key, so an unexpected error is named in the failure.
        EXPECT_FALSE(error.m_thrown) << error.m_key;
        // Works in both directions: a value where NULL is expected fails, and so does a NULL where
        // a value is expected.
        EXPECT_EQ(nullptr == c.m_expected, result.GetSqlData()->IsNull());
        // The two checks above do not stop the row, so their conditions are repeated here. The
        // text is read only when there is a value and the row expects one.
        if (!error.m_thrown && (nullptr != c.m_expected) && !result.GetSqlData()->IsNull())
        {
            EXPECT_EQ(c.m_expected, ReadIntervalTestValue(result.GetSqlData()));
        }
    }
}

// A NULL row does not carry over to the next one, and the result's leading precision is read
// on every row.
TEST(ETIntervalArithmeticTest, RowsAfterANullAndAfterAnError)
{
    // Serves as the operand's type and as the result's type, so a product of 100 or more days must
    // fail.
    AutoPtr<SqlTypeMetadata> dayType = MakeIntervalTestType(IvType(SQL_INTERVAL_DAY, 2));
    AutoPtr<SqlTypeMetadata> intType = MakeIntervalTestType(IvNum(SQL_INTEGER));
    // A null text makes the leaf start as NULL. The number stays 2 for all three rows.
    ETIntervalTestLeaf* interval = new ETIntervalTestLeaf(nullptr);
    ETIntervalTestLeaf* number = new ETIntervalTestLeaf("2");
    // The references are handed straight to the node, so the two raw pointers are good for as long
    // as the node lives. Through them the later rows get their values.
    std::unique_ptr<ETValueExpr> node(MakeNewIntervalExpression<Support::ZOVSingleFieldInterval>(
        SE_ARITH_EXPR_MULTIPLY, dayType.Get(), SharedPtr<ETValueExpr>(interval), intType.Get(),
        SharedPtr<ETValueExpr>(number)));
    // One result object serves all three rows, so whatever one row leaves in it is there when the
    // next begins.
    ETDataRequest result;
    result.CreateSqlData(dayType.Get(), true);
    // First row: NULL times 2 is NULL.
    node->RetrieveData(result);
    EXPECT_TRUE(result.GetSqlData()->IsNull());

    // The leaf keeps its NULL flag apart from its text, so both have to change to give it a value.
    interval->m_isNull = false;
    interval->m_text = "60";
    // Clears the NULL of the first row before the next evaluation.
    result.GetSqlData()->SetNull(false);
    // Second row: 60 * 2 = 120 needs three digits where the type has two.
    EXPECT_EQ(kIvLeading, CatchETError([&] { node->RetrieveData(result); }).m_key);

    // Third row: -21 * 2 = -42 fits, so the same node has to work again after a NULL and after an
    // error. The NULL flag is not reset here, so the next check would also notice a failed row
    // that had set it.
    interval->m_text = "-21";
    node->RetrieveData(result);
    EXPECT_FALSE(result.GetSqlData()->IsNull());
    EXPECT_EQ("-42", ReadIntervalTestValue(result.GetSqlData()));
}

} // namespace
} // namespace ETValueTest
} // namespace Tests
} // namespace Varav
