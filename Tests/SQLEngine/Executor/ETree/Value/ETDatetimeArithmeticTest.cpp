/*
 * Checks addition, subtraction and negation over dates and timestamps, both for the values
 * computed and for the kind of node built. Small helpers turn text or numbers into raw bytes with
 * a SQL type, and Build passes them to one of two factory functions. The value tests evaluate the
 * returned node into an ETDataRequest and compare its buffer, NULL flag or caught error with a
 * table row. The dispatch test leaves the node unevaluated and looks at its dynamic type, children
 * and log text, or at the refusal's key and parameters.
 */
#include "SQLEngine/Executor/ETree/Value/ETDatetimeArithmeticDispatch.h"
#include "SQLEngine/Executor/ETree/Value/ETDatetimeFunctorsT.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Executor/ETree/Value/ETArithmeticTestNodes.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ETDatetimeArithmeticTest
{

using namespace Varav::SQLEngine;
using ETArithmeticTest::BytesOf;
using ETArithmeticTest::BytesValue;
using ETValueTest::CatchETError;
using ETValueTest::CaughtETError;
using ETValueTest::MakeType;
using Support::AutoPtr;
using Support::SharedPtr;
using Support::SqlData;
using Support::SqlTypeMetadata;
using Support::varav_wstring;
using Support::ZOVDate;
using Support::ZOVTimestamp;

// One operand: its SQL type (with sign and fractional precision) and its value.
struct Operand
{
    int16_t m_sqlType;
    // Decides how the same bytes are read: the byte of an unsigned tinyint 200 is -56 when taken
    // as signed.
    bool m_isUnsigned;
    // Takes effect for timestamps and intervals; TypeOf leaves it unused for other types.
    int16_t m_precision;
    // The object representation of the value. It may contain zero bytes, so its length comes from
    // the string and not from a terminator.
    std::string m_bytes;
    // When set, m_bytes is empty and must not be read as a value.
    bool m_isNull;
};

Operand Date(const char* in_text)
{
    return {SQL_TYPE_DATE, false, 0, BytesOf(ZOVDate(in_text, true)), false};
}

// The precision describes the operand's type. It is not passed to the parsing of the text, so the
// text should have no more fraction digits than the precision says.
Operand Timestamp(const char* in_text, int16_t in_precision = 9)
{
    return {SQL_TYPE_TIMESTAMP, false, in_precision, BytesOf(ZOVTimestamp(in_text, true)), false};
}

// The sign flag follows from N, but the width does not: the caller must pair N with a SQL type of
// the same size, such as short with SQL_SMALLINT, because the node reads the bytes as that SQL
// type.
template <class N> Operand Count(int16_t in_sqlType, N in_value)
{
    return {in_sqlType, !std::numeric_limits<N>::is_signed, 0, BytesOf(in_value), false};
}

// Keeps the SQL type, since the node is chosen by type even when there is no value.
Operand Null(int16_t in_sqlType)
{
    return {in_sqlType, false, 0, std::string(), true};
}

// An interval without seconds, from its text.
template <class I> Operand Interval(int16_t in_sqlType, const char* in_text)
{
    return {in_sqlType, false, 0, BytesOf(I(in_text, true)), false};
}

// An interval with seconds, its fraction held at the precision.
template <class I> Operand SecondsInterval(int16_t in_sqlType, const char* in_text, int16_t in_precision)
{
    // The precision is used twice, in the type and in building the value. The two must agree,
    // because the stored fraction is meaningful only together with its number of digits.
    return {in_sqlType, false, in_precision,
            BytesOf(I(varav_wstring(in_text), 9, static_cast<uint32_t>(in_precision), true)), false};
}

AutoPtr<SqlTypeMetadata> TypeOf(int16_t in_sqlType, bool in_isUnsigned, int16_t in_precision)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(in_sqlType, in_isUnsigned);
    // The range test relies on the ODBC interval codes being consecutive, from SQL_INTERVAL_YEAR
    // (101) to SQL_INTERVAL_MINUTE_TO_SECOND (113). Types outside it keep the precision MakeType
    // gave them.
    if ((SQL_TYPE_TIMESTAMP == in_sqlType) ||
        ((SQL_INTERVAL_YEAR <= in_sqlType) && (in_sqlType <= SQL_INTERVAL_MINUTE_TO_SECOND)))
    {
        type->SetPrecision(in_precision);
    }
    return type;
}

// Builds the node through the factory branch chosen as the arithmetic factory would: the
// timestamp branch for a timestamp result, else the date branch for a date result or operand.
ETValueExpr* Build(SEArithmeticExprType in_operator, SqlTypeMetadata* in_resultType,
                   SqlTypeMetadata* in_leftType, SharedPtr<ETValueExpr> in_left,
                   SqlTypeMetadata* in_rightType, SharedPtr<ETValueExpr> in_right)
{
    // With no result type the code becomes 0, which matches neither datetime type, so the left
    // operand alone decides below.
    const int16_t resultType = (nullptr == in_resultType) ? 0 : in_resultType->GetSqlType();
    // The left type is consulted when the result is neither a date nor a timestamp, as for a
    // difference in days. Timestamp minus date into a double takes the timestamp branch, and date
    // minus timestamp the date branch. A timestamp operand with a date result goes to the date
    // branch, which has to refuse it.
    const bool timestampBranch =
        (SQL_TYPE_TIMESTAMP == resultType) ||
        ((SQL_TYPE_DATE != resultType) && (SQL_TYPE_TIMESTAMP == in_leftType->GetSqlType()));
    // The caller receives a raw pointer and owns the node; the tests put it into a SharedPtr at
    // once.
    return timestampBranch
               ? ETDatetimeArithmeticDispatch::MakeNewTimestampExpr(in_operator, in_resultType, in_leftType,
                                                                    in_left, in_rightType, in_right)
               : ETDatetimeArithmeticDispatch::MakeNewDateExpr(in_operator, in_resultType, in_leftType,
                                                               in_left, in_rightType, in_right);
}

// Selects which expected field of a ValueCase counts: m_text for dates, timestamps and error keys,
// m_days for differences, and neither for NULL.
enum ResultKind
{
    RESULT_DATE,
    RESULT_TIMESTAMP,
    RESULT_DAYS,
    RESULT_NULL,
    RESULT_ERROR
};

// One evaluation: two operands, an operator, the type the result is asked in and the expected
// outcome. Fields that do not apply to the kind hold an empty string or 0.
struct ValueCase
{
    const char* m_name;
    SEArithmeticExprType m_operator;
    Operand m_left;
    Operand m_right;
    // The result's SQL type and fractional precision.
    int16_t m_resultType;
    // For a timestamp result this decides how many fraction digits survive: 0.123456789 seconds
    // must come out as .123 at precision 3 and without a fraction at 0.
    int16_t m_resultPrecision;
    ResultKind m_kind;
    // The date or timestamp text, or the error's message key.
    const char* m_text;
    // Signed whole days, left minus right, compared when the kind is RESULT_DAYS.
    double m_days;
    // Compared for RESULT_ERROR rows; the overflow rows expect 22008.
    const char* m_sqlState;
};

const SEArithmeticExprType ADD = SE_ARITH_EXPR_ADD;
const SEArithmeticExprType SUB = SE_ARITH_EXPR_SUBTRACT;

// The table is a local static, so the operands are built at the first call, inside a running test,
// and not during static initialisation.
const std::vector<ValueCase>& ValueCases()
{
    // January 1, 2020 plus 200 is day 201 of a leap year; June ends on day 182, so the result is
    // July 19. Read as signed, the same byte is -56 and leads back to November 6, 2019. Month
    // steps keep the day inside the target month: January 31 plus one month is February 29. Day
    // and time steps carry instead: January 31 22:00 plus 1 day 02:03:04.5 is February 2
    // 00:03:04.5. Counts too large for the calendar must raise an overflow, not wrap.
    static const std::vector<ValueCase> s_cases = {
        {"date plus one", ADD, Date("2020-02-28"), Count<int>(SQL_INTEGER, 1), SQL_TYPE_DATE, 0, RESULT_DATE,
         "2020-02-29", 0, ""},
        {"one plus date", ADD, Count<int>(SQL_INTEGER, 1), Date("2020-02-28"), SQL_TYPE_DATE, 0, RESULT_DATE,
         "2020-02-29", 0, ""},
        {"date plus one, common year", ADD, Date("2021-02-28"), Count<long long>(SQL_BIGINT, 1),
         SQL_TYPE_DATE, 0, RESULT_DATE, "2021-03-01", 0, ""},
        {"date minus one", SUB, Date("2020-03-01"), Count<short>(SQL_SMALLINT, 1), SQL_TYPE_DATE, 0,
         RESULT_DATE, "2020-02-29", 0, ""},
        {"date minus minus three", SUB, Date("2020-03-01"), Count<signed char>(SQL_TINYINT, -3),
         SQL_TYPE_DATE, 0, RESULT_DATE, "2020-03-04", 0, ""},
        {"date plus unsigned tinyint 200 moves forward", ADD, Date("2020-01-01"),
         Count<unsigned char>(SQL_TINYINT, 200), SQL_TYPE_DATE, 0, RESULT_DATE, "2020-07-19", 0, ""},
        {"date plus signed tinyint -56", ADD, Date("2020-01-01"), Count<signed char>(SQL_TINYINT, -56),
         SQL_TYPE_DATE, 0, RESULT_DATE, "2019-11-06", 0, ""},
        {"date plus unsigned smallint 65535", ADD, Date("2020-01-01"),
         Count<unsigned short>(SQL_SMALLINT, 65535), SQL_TYPE_DATE, 0, RESULT_DATE, "2199-06-06", 0, ""},
        {"date minus unsigned integer 4000000000", SUB, Date("2020-01-01"),
         Count<unsigned int>(SQL_INTEGER, 4000000000u), SQL_TYPE_DATE, 0, RESULT_ERROR,
         "DatetimeFieldOverflow", 0, "22008"},
        {"date plus the largest unsigned bigint", ADD, Date("2020-01-01"),
         Count<unsigned long long>(SQL_BIGINT, std::numeric_limits<unsigned long long>::max()), SQL_TYPE_DATE,
         0, RESULT_ERROR, "DatetimeFieldOverflow", 0, "22008"},
        {"last date plus one", ADD, Date("9999-12-31"), Count<int>(SQL_INTEGER, 1), SQL_TYPE_DATE, 0,
         RESULT_ERROR, "DatetimeFieldOverflow", 0, "22008"},
        {"date minus date", SUB, Date("2020-03-01"), Date("2020-02-01"), SQL_DOUBLE, 0, RESULT_DAYS, "", 29,
         ""},
        {"earlier date minus date", SUB, Date("2020-02-01"), Date("2020-03-01"), SQL_DOUBLE, 0, RESULT_DAYS,
         "", -29, ""},
        {"date minus timestamp uses its date", SUB, Date("2020-03-01"), Timestamp("2020-02-01 23:59:59"),
         SQL_DOUBLE, 0, RESULT_DAYS, "", 29, ""},
        {"timestamp minus date reads a date", SUB, Timestamp("2020-03-01 10:00:00"), Date("2020-02-01"),
         SQL_DOUBLE, 0, RESULT_DAYS, "", 29, ""},
        {"timestamp minus timestamp ignores the time", SUB, Timestamp("2020-01-02 00:00:01"),
         Timestamp("2020-01-01 23:59:59"), SQL_DOUBLE, 0, RESULT_DAYS, "", 1, ""},
        {"timestamps of one day", SUB, Timestamp("2020-01-01 23:59:59"), Timestamp("2020-01-01 00:00:00"),
         SQL_DOUBLE, 0, RESULT_DAYS, "", 0, ""},
        {"timestamp plus one keeps the time", ADD, Timestamp("2020-01-31 13:45:10.5"),
         Count<int>(SQL_INTEGER, 1), SQL_TYPE_TIMESTAMP, 9, RESULT_TIMESTAMP, "2020-02-01 13:45:10.5", 0, ""},
        {"one plus timestamp", ADD, Count<short>(SQL_SMALLINT, 1), Timestamp("2020-01-31 13:45:10.5"),
         SQL_TYPE_TIMESTAMP, 9, RESULT_TIMESTAMP, "2020-02-01 13:45:10.5", 0, ""},
        {"timestamp minus unsigned bigint", SUB, Timestamp("2020-03-01 01:02:03"),
         Count<unsigned long long>(SQL_BIGINT, 1), SQL_TYPE_TIMESTAMP, 9, RESULT_TIMESTAMP,
         "2020-02-29 01:02:03", 0, ""},
        {"timestamp plus a month keeps the day in the month", ADD, Timestamp("2020-01-31 10:00:00"),
         Interval<Support::ZOVSingleFieldInterval>(SQL_INTERVAL_MONTH, "1"), SQL_TYPE_TIMESTAMP, 9,
         RESULT_TIMESTAMP, "2020-02-29 10:00:00", 0, ""},
        {"day to second carries across midnight and month", ADD, Timestamp("2020-01-31 22:00:00"),
         SecondsInterval<Support::ZOVDaySecondInterval>(SQL_INTERVAL_DAY_TO_SECOND, "1 02:03:04.5", 6),
         SQL_TYPE_TIMESTAMP, 6, RESULT_TIMESTAMP, "2020-02-02 00:03:04.5", 0, ""},
        {"a day plus timestamp", ADD, Interval<Support::ZOVSingleFieldInterval>(SQL_INTERVAL_DAY, "1"),
         Timestamp("2020-12-31 12:00:00"), SQL_TYPE_TIMESTAMP, 9, RESULT_TIMESTAMP, "2021-01-01 12:00:00", 0,
         ""},
        {"minus a negative year", SUB, Timestamp("2020-02-29 00:00:00"),
         Interval<Support::ZOVSingleFieldInterval>(SQL_INTERVAL_YEAR, "-1"), SQL_TYPE_TIMESTAMP, 9,
         RESULT_TIMESTAMP, "2021-02-28 00:00:00", 0, ""},
        {"year to month", ADD, Timestamp("2020-01-31 08:00:00"),
         Interval<Support::ZOVYearMonthInterval>(SQL_INTERVAL_YEAR_TO_MONTH, "1-1"), SQL_TYPE_TIMESTAMP, 9,
         RESULT_TIMESTAMP, "2021-02-28 08:00:00", 0, ""},
        {"minus year to month across the year", SUB, Timestamp("2020-01-15 08:00:00"),
         Interval<Support::ZOVYearMonthInterval>(SQL_INTERVAL_YEAR_TO_MONTH, "0-2"), SQL_TYPE_TIMESTAMP, 9,
         RESULT_TIMESTAMP, "2019-11-15 08:00:00", 0, ""},
        {"hours", ADD, Timestamp("2000-02-28 23:30:00"),
         Interval<Support::ZOVSingleFieldInterval>(SQL_INTERVAL_HOUR, "25"), SQL_TYPE_TIMESTAMP, 9,
         RESULT_TIMESTAMP, "2000-03-01 00:30:00", 0, ""},
        {"minutes", SUB, Timestamp("2000-03-01 00:00:00"),
         Interval<Support::ZOVSingleFieldInterval>(SQL_INTERVAL_MINUTE, "1441"), SQL_TYPE_TIMESTAMP, 9,
         RESULT_TIMESTAMP, "2000-02-28 23:59:00", 0, ""},
        {"day to hour", ADD, Timestamp("2020-02-28 23:00:00"),
         Interval<Support::ZOVDayHourInterval>(SQL_INTERVAL_DAY_TO_HOUR, "1 02"), SQL_TYPE_TIMESTAMP, 9,
         RESULT_TIMESTAMP, "2020-03-01 01:00:00", 0, ""},
        {"day to minute", SUB, Timestamp("2020-03-01 00:10:00"),
         Interval<Support::ZOVDayMinuteInterval>(SQL_INTERVAL_DAY_TO_MINUTE, "1 00:11"), SQL_TYPE_TIMESTAMP,
         9, RESULT_TIMESTAMP, "2020-02-28 23:59:00", 0, ""},
        {"a negative hour to minute", ADD, Timestamp("2020-01-02 01:00:00"),
         Interval<Support::ZOVHourMinuteInterval>(SQL_INTERVAL_HOUR_TO_MINUTE, "-25:30"), SQL_TYPE_TIMESTAMP,
         9, RESULT_TIMESTAMP, "2019-12-31 23:30:00", 0, ""},
        {"hour to second", ADD, Timestamp("2020-01-01 23:00:00.25", 2),
         SecondsInterval<Support::ZOVHourSecondInterval>(SQL_INTERVAL_HOUR_TO_SECOND, "1:00:00.75", 2),
         SQL_TYPE_TIMESTAMP, 2, RESULT_TIMESTAMP, "2020-01-02 00:00:01", 0, ""},
        {"minute to second", SUB, Timestamp("2020-01-01 00:00:00"),
         SecondsInterval<Support::ZOVMinuteSecondInterval>(SQL_INTERVAL_MINUTE_TO_SECOND, "1:00.5", 1),
         SQL_TYPE_TIMESTAMP, 9, RESULT_TIMESTAMP, "2019-12-31 23:58:59.5", 0, ""},
        {"past the last timestamp", ADD, Timestamp("9999-12-31 23:00:00"),
         Interval<Support::ZOVSingleFieldInterval>(SQL_INTERVAL_HOUR, "1"), SQL_TYPE_TIMESTAMP, 9,
         RESULT_ERROR, "DatetimeFieldOverflow", 0, "22008"},
        {"past the last month", ADD, Timestamp("9999-12-15 00:00:00"),
         Interval<Support::ZOVYearMonthInterval>(SQL_INTERVAL_YEAR_TO_MONTH, "0-1"), SQL_TYPE_TIMESTAMP, 9,
         RESULT_ERROR, "DatetimeFieldOverflow", 0, "22008"},
        {"before the first timestamp", SUB, Timestamp("0001-01-01 00:00:00"),
         SecondsInterval<Support::ZOVSecondInterval>(SQL_INTERVAL_SECOND, "1", 0), SQL_TYPE_TIMESTAMP, 9,
         RESULT_ERROR, "DatetimeFieldOverflow", 0, "22008"},
        {"before the first year", ADD, Timestamp("0001-06-01 00:00:00"),
         Interval<Support::ZOVSingleFieldInterval>(SQL_INTERVAL_YEAR, "-1"), SQL_TYPE_TIMESTAMP, 9,
         RESULT_ERROR, "DatetimeFieldOverflow", 0, "22008"},
        {"the largest day interval", ADD, Timestamp("2020-01-01 00:00:00"),
         Interval<Support::ZOVSingleFieldInterval>(SQL_INTERVAL_DAY, "999999999"), SQL_TYPE_TIMESTAMP, 9,
         RESULT_ERROR, "DatetimeFieldOverflow", 0, "22008"},
        // Fractional precisions of the interval and of the result.
        {"nine digits into none", ADD, Timestamp("2020-01-01 00:00:00"),
         SecondsInterval<Support::ZOVSecondInterval>(SQL_INTERVAL_SECOND, "0.123456789", 9),
         SQL_TYPE_TIMESTAMP, 0, RESULT_TIMESTAMP, "2020-01-01 00:00:00", 0, ""},
        {"nine digits into three", ADD, Timestamp("2020-01-01 00:00:00"),
         SecondsInterval<Support::ZOVSecondInterval>(SQL_INTERVAL_SECOND, "0.123456789", 9),
         SQL_TYPE_TIMESTAMP, 3, RESULT_TIMESTAMP, "2020-01-01 00:00:00.123", 0, ""},
        {"three digits into nine", ADD, Timestamp("2020-01-01 00:00:00"),
         SecondsInterval<Support::ZOVSecondInterval>(SQL_INTERVAL_SECOND, "0.5", 3), SQL_TYPE_TIMESTAMP, 9,
         RESULT_TIMESTAMP, "2020-01-01 00:00:00.5", 0, ""},
        {"no digits into six", ADD, Timestamp("2020-01-01 00:00:00"),
         SecondsInterval<Support::ZOVSecondInterval>(SQL_INTERVAL_SECOND, "1", 0), SQL_TYPE_TIMESTAMP, 6,
         RESULT_TIMESTAMP, "2020-01-01 00:00:01", 0, ""},
        {"six digits into six", ADD, Timestamp("2020-01-01 00:00:00.0000005", 9),
         SecondsInterval<Support::ZOVSecondInterval>(SQL_INTERVAL_SECOND, "0.999999", 6), SQL_TYPE_TIMESTAMP,
         9, RESULT_TIMESTAMP, "2020-01-01 00:00:00.9999995", 0, ""},
        {"a fraction carries into the next year", ADD, Timestamp("2020-12-31 23:59:59.999", 3),
         SecondsInterval<Support::ZOVSecondInterval>(SQL_INTERVAL_SECOND, "0.001", 3), SQL_TYPE_TIMESTAMP, 3,
         RESULT_TIMESTAMP, "2021-01-01 00:00:00", 0, ""},
        {"a fraction borrows from the day", SUB, Timestamp("2020-03-01 00:00:00.25", 6),
         SecondsInterval<Support::ZOVDaySecondInterval>(SQL_INTERVAL_DAY_TO_SECOND, "0 00:00:00.500000", 6),
         SQL_TYPE_TIMESTAMP, 6, RESULT_TIMESTAMP, "2020-02-29 23:59:59.75", 0, ""},
        {"NULL date", ADD, Null(SQL_TYPE_DATE), Count<int>(SQL_INTEGER, 1), SQL_TYPE_DATE, 0, RESULT_NULL, "",
         0, ""},
        {"NULL count", SUB, Timestamp("2020-01-01 00:00:00"), Null(SQL_INTEGER), SQL_TYPE_TIMESTAMP, 9,
         RESULT_NULL, "", 0, ""},
        {"NULL interval", ADD, Timestamp("2020-01-01 00:00:00"), Null(SQL_INTERVAL_MONTH), SQL_TYPE_TIMESTAMP,
         9, RESULT_NULL, "", 0, ""},
        {"NULL date in a difference", SUB, Date("2020-01-01"), Null(SQL_TYPE_DATE), SQL_DOUBLE, 0,
         RESULT_NULL, "", 0, ""},
    };
    return s_cases;
}

// Each row builds its own types, operands and node, so no state passes from one row to the next.
TEST(ETDatetimeArithmeticTest, ValuesOfDatesAndTimestamps)
{
    for (const ValueCase& c : ValueCases())
    {
        SCOPED_TRACE(c.m_name);
        AutoPtr<SqlTypeMetadata> leftType =
            TypeOf(c.m_left.m_sqlType, c.m_left.m_isUnsigned, c.m_left.m_precision);
        AutoPtr<SqlTypeMetadata> rightType =
            TypeOf(c.m_right.m_sqlType, c.m_right.m_isUnsigned, c.m_right.m_precision);
        // The result type is passed as signed; the results here are dates, timestamps and doubles,
        // for which the flag has no use.
        AutoPtr<SqlTypeMetadata> resultType = TypeOf(c.m_resultType, false, c.m_resultPrecision);
        // The plain pointers are kept beside the owning holders so that m_reads can be inspected
        // after evaluation. They stay valid because the holders live to the end of the loop body.
        BytesValue* left = new BytesValue(c.m_left.m_bytes, c.m_left.m_isNull);
        BytesValue* right = new BytesValue(c.m_right.m_bytes, c.m_right.m_isNull);
        SharedPtr<ETValueExpr> leftHolder(left);
        SharedPtr<ETValueExpr> rightHolder(right);
        SharedPtr<ETValueExpr> node(
            Build(c.m_operator, resultType.Get(), leftType.Get(), leftHolder, rightType.Get(), rightHolder));
        ETDataRequest result(resultType.Get(), true);
        // The flag starts as not NULL, so a NULL row can pass only if the node itself sets the
        // flag.
        result.GetSqlData()->SetNull(false);
        // RetrieveData must return false, meaning that nothing is left to fetch. If it throws, the
        // inner expectation is not reached and the error is kept in caught for the checks below.
        const CaughtETError caught = CatchETError([&]() { EXPECT_FALSE(node->RetrieveData(result)); });
        // Both operands must be read exactly once in every row, also when the other one is NULL or
        // the result overflows. A node that skipped the right operand after a NULL left one would
        // fail here.
        EXPECT_EQ(1, left->m_reads);
        EXPECT_EQ(1, right->m_reads);
        const void* buffer = result.GetSqlData()->GetBuffer();
        // Error and NULL rows end here, because they have no value to compare. Inside the switch,
        // continue acts on the enclosing loop and moves on to the next row.
        switch (c.m_kind)
        {
        case RESULT_ERROR:
            EXPECT_TRUE(caught.m_thrown);
            EXPECT_EQ(c.m_text, caught.m_key);
            EXPECT_EQ(c.m_sqlState, caught.m_sqlState);
            continue;
        case RESULT_NULL:
            EXPECT_TRUE(result.GetSqlData()->IsNull());
            continue;
        default:
            break;
        }
        // The checks below read the buffer as a value, so an unexpected error or NULL has to end
        // the test before that.
        ASSERT_FALSE(caught.m_thrown) << caught.m_key;
        ASSERT_FALSE(result.GetSqlData()->IsNull());
        if (RESULT_DATE == c.m_kind)
        {
            // Compared as text, so the expected date must be written just as ToString prints it,
            // with padded months and days.
            EXPECT_EQ(std::string(c.m_text), static_cast<const ZOVDate*>(buffer)->ToString());
        }
        else if (RESULT_TIMESTAMP == c.m_kind)
        {
            // The expected text is parsed and printed again with nine digits. A row may thus say
            // 10.5 where the output has trailing zeros, while any stray digit below the result's
            // precision still shows.
            EXPECT_EQ(ZOVTimestamp(c.m_text, true).ToString(9),
                      static_cast<const ZOVTimestamp*>(buffer)->ToString(9));
        }
        else
        {
            // Exact comparison of doubles is sound here, because whole day counts of this size are
            // represented exactly.
            EXPECT_EQ(c.m_days, *static_cast<const double*>(buffer));
        }
    }
}

// One negation. The operand's type also serves as the result type, so it is not stored separately.
struct NegationCase
{
    Operand m_operand;
    // The negated value, or the error's message key.
    const char* m_expected;
    // Tells the two uses of m_expected apart: an error key when true, a value when false. A null
    // m_expected with false here asks for a NULL result.
    bool m_throws;
};

// Negation changes the sign of the year and leaves month, day and time as they are. The range is
// not symmetric around zero: years up to 9999 occur in the value table, yet negating 5000 must be
// refused.
TEST(ETDatetimeArithmeticTest, NegationTurnsTheYearOver)
{
    const NegationCase cases[] = {
        {Date("2020-05-17"), "-2020-05-17", false},
        {Date("-0044-03-15"), "0044-03-15", false},
        {Date("5000-01-01"), "InvalidDateValue", true},
        {Timestamp("2020-05-17 10:11:12"), "-2020-05-17 10:11:12", false},
        {Timestamp("5000-01-01 00:00:00"), "InvalidTimestampValue", true},
        {Null(SQL_TYPE_DATE), nullptr, false},
        {Null(SQL_TYPE_TIMESTAMP), nullptr, false},
    };
    for (const NegationCase& c : cases)
    {
        // NULL rows have no expected text, and streaming a null pointer as text must be avoided.
        SCOPED_TRACE(c.m_expected ? c.m_expected : "NULL");
        // The precision 9 reaches timestamps; TypeOf passes over it for dates.
        AutoPtr<SqlTypeMetadata> type = TypeOf(c.m_operand.m_sqlType, false, 9);
        SharedPtr<ETValueExpr> operand(new BytesValue(c.m_operand.m_bytes, c.m_operand.m_isNull));
        // A unary node has neither a right type nor a right operand, so both are passed empty.
        // With equal result and operand types, Build picks the branch from that one type.
        SharedPtr<ETValueExpr> node(
            Build(SE_ARITH_EXPR_NEGATE, type.Get(), type.Get(), operand, nullptr, SharedPtr<ETValueExpr>()));
        EXPECT_EQ("ETUnaryArithmeticExpr - (unary)", node->GetLogString().GetAsUTF8());
        ETDataRequest result(type.Get(), true);
        // As in the value test, the flag is cleared first so that NULL has to come from the node.
        result.GetSqlData()->SetNull(false);
        const CaughtETError caught = CatchETError([&]() { EXPECT_FALSE(node->RetrieveData(result)); });
        if (c.m_throws)
        {
            EXPECT_TRUE(caught.m_thrown);
            EXPECT_EQ(c.m_expected, caught.m_key);
            continue;
        }
        ASSERT_FALSE(caught.m_thrown) << caught.m_key;
        // Has to come before the comparisons, which would otherwise build a string from a null
        // pointer.
        if (nullptr == c.m_expected)
        {
            EXPECT_TRUE(result.GetSqlData()->IsNull());
            continue;
        }
        const void* buffer = result.GetSqlData()->GetBuffer();
        if (SQL_TYPE_DATE == c.m_operand.m_sqlType)
        {
            EXPECT_EQ(std::string(c.m_expected), static_cast<const ZOVDate*>(buffer)->ToString());
        }
        else
        {
            EXPECT_EQ(ZOVTimestamp(c.m_expected, true).ToString(9),
                      static_cast<const ZOVTimestamp*>(buffer)->ToString(9));
        }
    }
}

// Which node a pair of operand types builds.
template <class F> bool IsBinaryNode(ETValueExpr* in_node)
{
    // The cast matches one exact instantiation. Functors that differ in a single type, such as
    // unsigned char against signed char, give unrelated node classes, so a wrong choice of operand
    // type yields null.
    return nullptr != dynamic_cast<ETBinaryArithmeticExprT<F>*>(in_node);
}

template <class F> bool IsUnaryNode(ETValueExpr* in_node)
{
    return nullptr != dynamic_cast<ETUnaryArithmeticExprT<F>*>(in_node);
}

// Dispatch depends on the type and its sign alone, so this holds no value, unlike Operand.
struct OperandType
{
    int16_t m_sqlType;
    bool m_isUnsigned;
};

// One dispatch: the types that go in, and either the node that must come out or the refusal.
// m_isExpected decides which half of the fields applies.
struct DispatchCase
{
    const char* m_name;
    // Held as a number and cast to SEArithmeticExprType in the test: 0 adds, 1 subtracts, 2
    // multiplies, 3 divides and 4 negates. The numbers have to match that enum.
    int m_operator;
    OperandType m_result;
    OperandType m_left;
    OperandType m_right;
    // The node expected (null: refused), and whether its left child is the right operand.
    bool (*m_isExpected)(ETValueExpr*);
    // True for the accepted additions written with the date or timestamp on the right. The node
    // then holds it as its first child, so one functor serves both orders.
    bool m_swapped;
    // The refusal: its message key and the operator's name (the other parameters are the left
    // and right type names).
    const char* m_errorKey;
    // Expected as the last parameter of the refusal message, after the type names.
    const char* m_operatorName;
};

const OperandType kDate = {SQL_TYPE_DATE, false};
// The ODBC 2 code for a date, which has to lead to the same nodes as SQL_TYPE_DATE.
const OperandType kOldDate = {SQL_DATE, false};
const OperandType kTimestamp = {SQL_TYPE_TIMESTAMP, false};
// The ODBC 2 code for a timestamp. Build compares with SQL_TYPE_TIMESTAMP, so the rows using this
// code pair it with a result or left operand that settles the branch.
const OperandType kOldTimestamp = {SQL_TIMESTAMP, false};
const OperandType kInteger = {SQL_INTEGER, false};
const OperandType kUTinyint = {SQL_TINYINT, true};
const OperandType kSmallint = {SQL_SMALLINT, false};
const OperandType kUBigint = {SQL_BIGINT, true};
const OperandType kBigint = {SQL_BIGINT, false};
const OperandType kDouble = {SQL_DOUBLE, false};
const OperandType kDecimal = {SQL_DECIMAL, false};
const OperandType kBit = {SQL_BIT, false};
const OperandType kVarchar = {SQL_VARCHAR, false};
const OperandType kMonth = {SQL_INTERVAL_MONTH, false};
const OperandType kDay = {SQL_INTERVAL_DAY, false};
const OperandType kYearToMonth = {SQL_INTERVAL_YEAR_TO_MONTH, false};
const OperandType kDayToSecond = {SQL_INTERVAL_DAY_TO_SECOND, false};
const OperandType kHourToMinute = {SQL_INTERVAL_HOUR_TO_MINUTE, false};
const OperandType kMinuteToSecond = {SQL_INTERVAL_MINUTE_TO_SECOND, false};
// Fills the right side of the negation rows, where the test creates no right type from it.
const OperandType kNone = {0, false};

// Error key for a refused pair of operands; its parameters are both type names and the operator.
const char* const kBinaryRefusal = "InvalidBinaryArithmeticOperandType";
// Error key for a refused negation; its parameters are one type name and the operator.
const char* const kUnaryRefusal = "InvalidArithmeticOperandType";

typedef Support::ZOVDate D;
typedef Support::ZOVTimestamp T;

// Functor arguments stand in the order result, left, right, after any swap: integer plus date
// expects the same functor as date plus integer, with m_swapped set. The refusals mark the limits.
// A date takes whole-number counts but no double, decimal, bit or interval; an integer minus a
// date has no swapped form, since subtraction does not commute; and a date result cannot be asked
// from a timestamp, nor the reverse.
const DispatchCase kDispatchCases[] = {
    {"date + integer", 0, kDate, kDate, kInteger, &IsBinaryNode<ETAddFunctorT<D, D, int>>, false, nullptr,
     nullptr},
    {"integer + date", 0, kDate, kInteger, kDate, &IsBinaryNode<ETAddFunctorT<D, D, int>>, true, nullptr,
     nullptr},
    {"date + unsigned tinyint", 0, kDate, kDate, kUTinyint, &IsBinaryNode<ETAddFunctorT<D, D, unsigned char>>,
     false, nullptr, nullptr},
    {"old date + smallint", 0, kOldDate, kOldDate, kSmallint, &IsBinaryNode<ETAddFunctorT<D, D, short>>,
     false, nullptr, nullptr},
    {"date - bigint", 1, kDate, kDate, kBigint, &IsBinaryNode<ETSubtractFunctorT<D, D, long long>>, false,
     nullptr, nullptr},
    {"date - unsigned bigint", 1, kDate, kDate, kUBigint,
     &IsBinaryNode<ETSubtractFunctorT<D, D, unsigned long long>>, false, nullptr, nullptr},
    {"date - date", 1, kDouble, kDate, kOldDate, &IsBinaryNode<ETSubtractFunctorT<double, D, D>>, false,
     nullptr, nullptr},
    {"date - timestamp", 1, kDouble, kDate, kTimestamp, &IsBinaryNode<ETSubtractFunctorT<double, D, T>>,
     false, nullptr, nullptr},
    {"timestamp - date", 1, kDouble, kTimestamp, kDate, &IsBinaryNode<ETSubtractFunctorT<double, T, D>>,
     false, nullptr, nullptr},
    {"timestamp - timestamp", 1, kDouble, kTimestamp, kOldTimestamp,
     &IsBinaryNode<ETSubtractFunctorT<double, T, T>>, false, nullptr, nullptr},
    {"timestamp + smallint", 0, kTimestamp, kTimestamp, kSmallint, &IsBinaryNode<ETAddFunctorT<T, T, short>>,
     false, nullptr, nullptr},
    {"unsigned bigint + timestamp", 0, kTimestamp, kUBigint, kTimestamp,
     &IsBinaryNode<ETAddFunctorT<T, T, unsigned long long>>, true, nullptr, nullptr},
    {"timestamp - integer", 1, kTimestamp, kOldTimestamp, kInteger,
     &IsBinaryNode<ETSubtractFunctorT<T, T, int>>, false, nullptr, nullptr},
    {"timestamp + interval month", 0, kTimestamp, kTimestamp, kMonth,
     &IsBinaryNode<ETAddFunctorT<T, T, Support::ZOVSingleFieldInterval>>, false, nullptr, nullptr},
    {"interval day to second + timestamp", 0, kTimestamp, kDayToSecond, kTimestamp,
     &IsBinaryNode<ETAddFunctorT<T, T, Support::ZOVDaySecondInterval>>, true, nullptr, nullptr},
    {"timestamp - interval year to month", 1, kTimestamp, kTimestamp, kYearToMonth,
     &IsBinaryNode<ETSubtractFunctorT<T, T, Support::ZOVYearMonthInterval>>, false, nullptr, nullptr},
    {"timestamp - interval hour to minute", 1, kTimestamp, kTimestamp, kHourToMinute,
     &IsBinaryNode<ETSubtractFunctorT<T, T, Support::ZOVHourMinuteInterval>>, false, nullptr, nullptr},
    {"timestamp + interval minute to second", 0, kTimestamp, kTimestamp, kMinuteToSecond,
     &IsBinaryNode<ETAddFunctorT<T, T, Support::ZOVMinuteSecondInterval>>, false, nullptr, nullptr},
    {"- date", 4, kDate, kDate, kNone, &IsUnaryNode<ETNegateFunctorT<D>>, false, nullptr, nullptr},
    {"- timestamp", 4, kTimestamp, kTimestamp, kNone, &IsUnaryNode<ETNegateFunctorT<T>>, false, nullptr,
     nullptr},
    {"date + double", 0, kDate, kDate, kDouble, nullptr, false, kBinaryRefusal, "addition"},
    {"date + decimal", 0, kDate, kDate, kDecimal, nullptr, false, kBinaryRefusal, "addition"},
    {"date + bit", 0, kDate, kDate, kBit, nullptr, false, kBinaryRefusal, "addition"},
    {"date + date", 0, kDate, kDate, kDate, nullptr, false, kBinaryRefusal, "addition"},
    {"date + interval day", 0, kDate, kDate, kDay, nullptr, false, kBinaryRefusal, "addition"},
    {"interval day + date", 0, kDate, kDay, kDate, nullptr, false, kBinaryRefusal, "addition"},
    {"date - interval month", 1, kDate, kDate, kMonth, nullptr, false, kBinaryRefusal, "subtraction"},
    {"date - varchar", 1, kDate, kDate, kVarchar, nullptr, false, kBinaryRefusal, "subtraction"},
    {"integer - date", 1, kDate, kInteger, kDate, nullptr, false, kBinaryRefusal, "subtraction"},
    {"date * integer", 2, kDate, kDate, kInteger, nullptr, false, kBinaryRefusal, "multiplication"},
    {"timestamp / integer", 3, kTimestamp, kTimestamp, kInteger, nullptr, false, kBinaryRefusal, "division"},
    {"date + integer, timestamp result", 0, kTimestamp, kDate, kInteger, nullptr, false, kBinaryRefusal,
     "addition"},
    {"date - integer, timestamp result", 1, kTimestamp, kDate, kInteger, nullptr, false, kBinaryRefusal,
     "subtraction"},
    {"timestamp - integer, date result", 1, kDate, kTimestamp, kInteger, nullptr, false, kBinaryRefusal,
     "subtraction"},
    {"timestamp + timestamp", 0, kTimestamp, kTimestamp, kTimestamp, nullptr, false, kBinaryRefusal,
     "addition"},
    {"timestamp + double", 0, kTimestamp, kTimestamp, kDouble, nullptr, false, kBinaryRefusal, "addition"},
    {"date - date into a date", 1, kDate, kDate, kDate, nullptr, false, kBinaryRefusal, "subtraction"},
    {"timestamp - date into a timestamp", 1, kTimestamp, kTimestamp, kDate, nullptr, false, kBinaryRefusal,
     "subtraction"},
    {"- integer, date result", 4, kDate, kInteger, kNone, nullptr, false, kUnaryRefusal, "negation"},
    {"- date, timestamp result", 4, kTimestamp, kDate, kNone, nullptr, false, kUnaryRefusal, "negation"},
};

TEST(ETDatetimeArithmeticTest, DispatchByOperatorAndTypes)
{
    for (const DispatchCase& c : kDispatchCases)
    {
        SCOPED_TRACE(c.m_name);
        // Negation has one operand, so the right type and the right operand below stay empty, as
        // the factory expects for a unary node.
        const bool isNegation = (SE_ARITH_EXPR_NEGATE == c.m_operator);
        AutoPtr<SqlTypeMetadata> resultType = MakeType(c.m_result.m_sqlType, c.m_result.m_isUnsigned);
        AutoPtr<SqlTypeMetadata> leftType = MakeType(c.m_left.m_sqlType, c.m_left.m_isUnsigned);
        AutoPtr<SqlTypeMetadata> rightType;
        if (!isNegation)
        {
            rightType = MakeType(c.m_right.m_sqlType, c.m_right.m_isUnsigned);
        }
        // The operands are NULL values without bytes, which is enough because the nodes are built
        // and inspected but not evaluated.
        SharedPtr<ETValueExpr> left(new BytesValue(std::string(), true));
        SharedPtr<ETValueExpr> right;
        if (!isNegation)
        {
            right = SharedPtr<ETValueExpr>(new BytesValue(std::string(), true));
        }
        // Declared outside the lambda so that the node outlives the catch; it stays empty when
        // Build throws.
        SharedPtr<ETValueExpr> node;
        const CaughtETError caught = CatchETError(
            [&]()
            {
                node = SharedPtr<ETValueExpr>(Build(static_cast<SEArithmeticExprType>(c.m_operator),
                                                    resultType.Get(), leftType.Get(), left, rightType.Get(),
                                                    right));
            });
        // A row without a node check is a refusal. It ends with continue, since there is no node
        // to inspect.
        if (nullptr == c.m_isExpected)
        {
            ASSERT_TRUE(caught.m_thrown);
            EXPECT_EQ(c.m_errorKey, caught.m_key);
            // The order matters: left type, right type, operator for a pair, and operand type,
            // operator for a negation. The whole vector is compared, so an extra or missing
            // parameter fails too.
            std::vector<std::string> params;
            if (isNegation)
            {
                // The unary message names the type by its SQL code through SqlDataTypeUtilities,
                // whereas the binary one uses the names from the metadata objects.
                params.push_back(Support::SqlDataTypeUtilities::GetInstance()
                                     .GetStringForSqlType(c.m_left.m_sqlType)
                                     .GetAsUTF8());
            }
            else
            {
                params.push_back(leftType->GetTypeName().GetAsUTF8());
                params.push_back(rightType->GetTypeName().GetAsUTF8());
            }
            params.push_back(c.m_operatorName);
            EXPECT_EQ(params, caught.m_params);
            // After a refusal the test's own reference must be the last one left. A count of 2
            // would mean that a partly built node still holds the operand.
            EXPECT_EQ(1, left->GetRefCount());
            continue;
        }
        ASSERT_FALSE(caught.m_thrown) << caught.m_key;
        EXPECT_TRUE(c.m_isExpected(node.Get()));
        // Compares addresses, not types, so it shows which operand went where. For unsigned bigint
        // + timestamp the first child must be the right operand.
        EXPECT_EQ(c.m_swapped ? right.Get() : left.Get(), node->GetChild(0));
        if (!isNegation)
        {
            EXPECT_EQ(c.m_swapped ? left.Get() : right.Get(), node->GetChild(1));
            // The accepted binary rows use operators 0 and 1 only, so anything but 0 here is a
            // subtraction. The log text is the same whether or not the operands were swapped.
            EXPECT_EQ(0 == c.m_operator ? "ETBinaryArithmeticExpr +" : "ETBinaryArithmeticExpr -",
                      node->GetLogString().GetAsUTF8());
        }
    }
}

// Calls that break the factories' own preconditions must raise InvalidArgument, a different key
// from the refusals for unsuitable types. The factories are called directly here, because Build
// would choose the branch itself.
TEST(ETDatetimeArithmeticTest, InternalMisuseIsRefused)
{
    AutoPtr<SqlTypeMetadata> date = MakeType(SQL_TYPE_DATE);
    AutoPtr<SqlTypeMetadata> integer = MakeType(SQL_INTEGER);
    SharedPtr<ETValueExpr> left(new BytesValue(std::string(), true));
    SharedPtr<ETValueExpr> right(new BytesValue(std::string(), true));
    // Deleting the returned pointer frees the node should the call fail to throw. The expectation
    // on m_thrown then reports the failure without a leak.
    const CaughtETError unknownOperator = CatchETError(
        [&]()
        {
            // The operator value 5 lies just past the 4 used for negation, so it names no
            // operation, although both operands and types are present.
            delete ETDatetimeArithmeticDispatch::MakeNewDateExpr(
                static_cast<SEArithmeticExprType>(5), date.Get(), date.Get(), left, integer.Get(), right);
        });
    EXPECT_TRUE(unknownOperator.m_thrown);
    EXPECT_EQ("InvalidArgument", unknownOperator.m_key);
    // A missing right type is accepted for negation alone; addition needs one even when the right
    // operand itself is given.
    const CaughtETError noRightType = CatchETError(
        [&]()
        {
            delete ETDatetimeArithmeticDispatch::MakeNewTimestampExpr(SE_ARITH_EXPR_ADD, date.Get(),
                                                                      date.Get(), left, nullptr, right);
        });
    EXPECT_TRUE(noRightType.m_thrown);
    EXPECT_EQ("InvalidArgument", noRightType.m_key);
    // The reverse case: the right type is given but the operand is an empty pointer. It has to be
    // caught while building, before an evaluation could follow the empty pointer.
    const CaughtETError nullOperand = CatchETError(
        [&]()
        {
            delete ETDatetimeArithmeticDispatch::MakeNewDateExpr(
                SE_ARITH_EXPR_ADD, date.Get(), date.Get(), left, integer.Get(), SharedPtr<ETValueExpr>());
        });
    EXPECT_TRUE(nullOperand.m_thrown);
    EXPECT_EQ("InvalidArgument", nullOperand.m_key);
    // Checked once after all three calls, so a reference kept by any one of them would show here.
    EXPECT_EQ(1, left->GetRefCount());
}

} // namespace ETDatetimeArithmeticTest
} // namespace Tests
} // namespace Varav
