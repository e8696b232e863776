// EXTRACT over a timestamp and over each interval layout: every field a source holds, the sign
// of negative intervals, seconds as exact numerics with the source's fractional digits, fields a
// source lacks, and NULL sources.
#include "SQLEngine/Executor/ETree/Value/ETExtractFn.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include "Executor/ETree/ETValueTestNodes.h"
#include "Executor/ETree/Value/ETScalarFnTestSupport.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <functional>
#include <string>

using namespace Varav::SQLEngine;
using namespace Varav::Tests::ETScalarFnTest;
using Varav::Tests::ETValueTest::CatchETError;
using Varav::Tests::ETValueTest::CaughtETError;

namespace ETExtractFnTestDetail
{

using namespace Varav::Support;

// EXTRACT(field FROM value), the value of the SQL type with the fractional-seconds precision and
// leading precision given; the result is read as an integer, or as an exact numeric for SECOND.
// "NULL" for a NULL result.
template <class T>
std::string Extract(int16_t in_sqlType, const T* in_value, SEExtractType in_field,
                    int16_t in_fractionDigits = 0, uint32_t in_leadingPrecision = 2)
{
    // The call gets two arguments: a text for the field at index 0 and the source value at index
    // 1. The text is the fixed word FIELD whatever in_field is, because the node is told which
    // field to extract through its constructor.
    ETScalarFnCall call;
    call.Text(SQL_CHAR, "FIELD");
    // A null pointer stands for SQL NULL. The argument still carries in_sqlType, so the node sees
    // a typed source either way.
    if (nullptr == in_value)
    {
        call.Null(in_sqlType);
    }
    else
    {
        call.Value<T>(in_sqlType, *in_value);
    }
    // Index 1 exists only once the source has been added, and the node is built from these types,
    // so both precisions are set between those two steps. The first says how many fractional
    // digits the source has, which decides the scale of a SECOND result.
    call.Type(1)->SetPrecision(in_fractionDigits);
    call.Type(1)->SetLengthOrIntervalPrecision(in_leadingPrecision);
    SharedPtr<ETValueExpr> node(new ETExtractFn<T>(call.Types(), call.TakeArguments(), in_field));
    const bool isSecond = (SE_EXTRACT_SECOND == in_field);
    // The type requested here and the type passed to As below must change together: SECOND is read
    // as NUMERIC and every other field, the unknown one included, as INTEGER.
    ETScalarFnResult result =
        ETScalarFnCall::Read(node.Get(), MakeScalarTestType(isSecond ? SQL_NUMERIC : SQL_INTEGER));
    // The null flag is tested before any typed read, so the data of a NULL result is not looked
    // at.
    if (result.m_isNull)
    {
        return "NULL";
    }
    // Comparing text makes the scale part of the check: a quarter past seven seconds at three
    // digits has to read 7.250, and 7.25 would fail.
    return isSecond ? result.As<ZOVExactNumericType>().ToString(true) : std::to_string(result.As<int32_t>());
}

// Packs an extraction to be run later, so that it happens under the case's trace label or inside
// the error catcher and not while the table is being built. The capture by value copies the object
// behind in_value, so a temporary such as Ts(...) passed in a table row is still valid when the
// function runs; a capture by reference would dangle.
template <class T>
std::function<std::string()> Call(int16_t in_sqlType, const T& in_value, SEExtractType in_field,
                                  int16_t in_fractionDigits = 0, uint32_t in_leadingPrecision = 2)
{
    return [=]()
    { return Extract<T>(in_sqlType, &in_value, in_field, in_fractionDigits, in_leadingPrecision); };
}

// No parameter mentions T, so the caller has to name the source layout explicitly. The precisions
// stay at the defaults of Extract, 0 fractional digits and 2 leading digits.
template <class T> std::function<std::string()> NullCall(int16_t in_sqlType, SEExtractType in_field)
{
    return [=]() { return Extract<T>(in_sqlType, static_cast<const T*>(nullptr), in_field); };
}

// The fraction is in nanoseconds: 250000000 is a quarter of a second.
ZOVTimestamp Ts(int16_t in_year, uint16_t in_month, uint16_t in_day, uint16_t in_hour, uint16_t in_minute,
                uint16_t in_second, uint32_t in_fraction)
{
    return ZOVTimestamp(in_year, in_month, in_day, in_hour, in_minute, in_second, in_fraction);
}

// One table row. The label and the expected text are plain pointers that the row does not own, so
// they should be string literals; m_expected is compared by content because m_run returns a
// std::string.
struct Case
{
    const char* m_label;
    std::function<std::string()> m_run;
    const char* m_expected;
};

// Runs each case under its label.
template <size_t N> void RunCases(const Case (&in_cases)[N])
{
    // N is deduced from the array, so rows can be added without keeping a count anywhere.
    for (const Case& c : in_cases)
    {
        SCOPED_TRACE(c.m_label);
        // A mismatch is recorded and the loop goes on to the next row, whereas an error thrown by
        // m_run leaves the loop and the rows after it do not run.
        EXPECT_EQ(c.m_expected, c.m_run());
    }
}

TEST(ETExtractFnTest, FieldsOfATimestamp)
{
    const ZOVTimestamp leap = Ts(2024, 2, 29, 10, 0, 7, 250000000);
    const ZOVTimestamp late = Ts(2023, 12, 31, 23, 59, 59, 999999999);
    // A timestamp's fraction keeps its nanosecond unit whatever the precision, so the same value
    // gives 7, 7.250 and 7.250000000 at 0, 3 and 9 digits. The negative year has its sign in the
    // year number itself, unlike intervals, which have a separate flag.
    const Case kCases[] = {
        {"YEAR", Call(SQL_TYPE_TIMESTAMP, leap, SE_EXTRACT_YEAR), "2024"},
        {"YEAR -100", Call(SQL_TYPE_TIMESTAMP, Ts(-100, 6, 1, 0, 0, 0, 0), SE_EXTRACT_YEAR), "-100"},
        {"MONTH", Call(SQL_TYPE_TIMESTAMP, leap, SE_EXTRACT_MONTH), "2"},
        {"DAY", Call(SQL_TYPE_TIMESTAMP, leap, SE_EXTRACT_DAY), "29"},
        {"HOUR", Call(SQL_TYPE_TIMESTAMP, leap, SE_EXTRACT_HOUR), "10"},
        {"MINUTE", Call(SQL_TYPE_TIMESTAMP, late, SE_EXTRACT_MINUTE), "59"},
        {"SECOND precision 3", Call(SQL_TYPE_TIMESTAMP, leap, SE_EXTRACT_SECOND, 3), "7.250"},
        {"SECOND precision 0", Call(SQL_TYPE_TIMESTAMP, leap, SE_EXTRACT_SECOND, 0), "7"},
        {"SECOND precision 9", Call(SQL_TYPE_TIMESTAMP, leap, SE_EXTRACT_SECOND, 9), "7.250000000"},
        {"SECOND precision 9 of .999999999", Call(SQL_TYPE_TIMESTAMP, late, SE_EXTRACT_SECOND, 9),
         "59.999999999"},
        // Cut to the type's digits, never rounded up to a 60th second.
        {"SECOND precision 3 of .999999999", Call(SQL_TYPE_TIMESTAMP, late, SE_EXTRACT_SECOND, 3), "59.999"},
        {"SECOND of the older timestamp type", Call(SQL_TIMESTAMP, leap, SE_EXTRACT_SECOND, 2), "7.25"},
    };
    RunCases(kCases);
}

// The last constructor argument is one sign flag for the whole interval, while the field values
// are magnitudes. Each field extracted from a negative interval is therefore negative: -3-11 gives
// -3 for YEAR and -11 for MONTH.
TEST(ETExtractFnTest, FieldsOfIntervalsCarryTheirSign)
{
    // This layout holds one number and no unit. The SQL type passed with it decides whether the 5
    // means days or years, and so which field can be extracted.
    const ZOVSingleFieldInterval days(5, true);
    const ZOVSingleFieldInterval years(12, false);
    const ZOVYearMonthInterval yearMonth(3, 11, true);
    const ZOVDayHourInterval dayHour(3, 4, true);
    const ZOVDayMinuteInterval dayMinute(1, 2, 3, false);
    const ZOVDaySecondInterval daySecond(1, 2, 3, 4, 5, false);
    const ZOVDaySecondInterval negativeDaySecond(10, 23, 59, 58, 123456, true);
    const ZOVHourMinuteInterval hourMinute(5, 6, true);
    // The 25 goes with a precision of 2 and gives 9.25. With a precision of 3 the same 25 would
    // mean .025, so the value and the precision in its row must be changed together.
    const ZOVHourSecondInterval hourSecond(7, 8, 9, 25, false);
    const ZOVMinuteSecondInterval minuteSecond(1, 2, 5, true);
    // 123 has three integer digits, more than the default leading precision of 2, so its row
    // passes 3.
    const ZOVSecondInterval seconds(123, 456, false);
    const ZOVSecondInterval negativeSeconds(7, 0, true);
    const Case kCases[] = {
        {"DAY of -5 days", Call(SQL_INTERVAL_DAY, days, SE_EXTRACT_DAY), "-5"},
        {"YEAR of 12 years", Call(SQL_INTERVAL_YEAR, years, SE_EXTRACT_YEAR), "12"},
        {"YEAR of -3-11", Call(SQL_INTERVAL_YEAR_TO_MONTH, yearMonth, SE_EXTRACT_YEAR), "-3"},
        {"MONTH of -3-11", Call(SQL_INTERVAL_YEAR_TO_MONTH, yearMonth, SE_EXTRACT_MONTH), "-11"},
        {"DAY of -3 04", Call(SQL_INTERVAL_DAY_TO_HOUR, dayHour, SE_EXTRACT_DAY), "-3"},
        {"HOUR of -3 04", Call(SQL_INTERVAL_DAY_TO_HOUR, dayHour, SE_EXTRACT_HOUR), "-4"},
        {"DAY of 1 02:03", Call(SQL_INTERVAL_DAY_TO_MINUTE, dayMinute, SE_EXTRACT_DAY), "1"},
        {"HOUR of 1 02:03", Call(SQL_INTERVAL_DAY_TO_MINUTE, dayMinute, SE_EXTRACT_HOUR), "2"},
        {"MINUTE of 1 02:03", Call(SQL_INTERVAL_DAY_TO_MINUTE, dayMinute, SE_EXTRACT_MINUTE), "3"},
        {"DAY of 1 02:03:04.5", Call(SQL_INTERVAL_DAY_TO_SECOND, daySecond, SE_EXTRACT_DAY, 1), "1"},
        {"HOUR of 1 02:03:04.5", Call(SQL_INTERVAL_DAY_TO_SECOND, daySecond, SE_EXTRACT_HOUR, 1), "2"},
        {"MINUTE of 1 02:03:04.5", Call(SQL_INTERVAL_DAY_TO_SECOND, daySecond, SE_EXTRACT_MINUTE, 1), "3"},
        // An interval's fraction counts units of its own precision: 5 tenths.
        {"SECOND of 1 02:03:04.5", Call(SQL_INTERVAL_DAY_TO_SECOND, daySecond, SE_EXTRACT_SECOND, 1), "4.5"},
        {"SECOND of -10 23:59:58.123456",
         Call(SQL_INTERVAL_DAY_TO_SECOND, negativeDaySecond, SE_EXTRACT_SECOND, 6), "-58.123456"},
        {"DAY of -10 23:59:58.123456", Call(SQL_INTERVAL_DAY_TO_SECOND, negativeDaySecond, SE_EXTRACT_DAY, 6),
         "-10"},
        {"HOUR of -05:06", Call(SQL_INTERVAL_HOUR_TO_MINUTE, hourMinute, SE_EXTRACT_HOUR), "-5"},
        {"MINUTE of -05:06", Call(SQL_INTERVAL_HOUR_TO_MINUTE, hourMinute, SE_EXTRACT_MINUTE), "-6"},
        {"HOUR of 07:08:09.25", Call(SQL_INTERVAL_HOUR_TO_SECOND, hourSecond, SE_EXTRACT_HOUR, 2), "7"},
        {"MINUTE of 07:08:09.25", Call(SQL_INTERVAL_HOUR_TO_SECOND, hourSecond, SE_EXTRACT_MINUTE, 2), "8"},
        {"SECOND of 07:08:09.25", Call(SQL_INTERVAL_HOUR_TO_SECOND, hourSecond, SE_EXTRACT_SECOND, 2),
         "9.25"},
        {"MINUTE of -1:02.5", Call(SQL_INTERVAL_MINUTE_TO_SECOND, minuteSecond, SE_EXTRACT_MINUTE, 1), "-1"},
        {"SECOND of -1:02.5", Call(SQL_INTERVAL_MINUTE_TO_SECOND, minuteSecond, SE_EXTRACT_SECOND, 1),
         "-2.5"},
        // A SECOND interval's integer digits follow its leading precision.
        {"SECOND of 123.456", Call(SQL_INTERVAL_SECOND, seconds, SE_EXTRACT_SECOND, 3, 3), "123.456"},
        {"SECOND of -7", Call(SQL_INTERVAL_SECOND, negativeSeconds, SE_EXTRACT_SECOND, 0, 6), "-7"},
    };
    RunCases(kCases);
}

// NULL wins over the field check: an unknown field, or YEAR of a day to hour interval, gives NULL
// here, while the same fields over a non-null source are refused in the next test.
TEST(ETExtractFnTest, NullSourceGivesNullWhateverTheField)
{
    // The node is a template over the source layout, so each layout used in these tests has its
    // own NULL row.
    const Case kCases[] = {
        {"timestamp", NullCall<ZOVTimestamp>(SQL_TYPE_TIMESTAMP, SE_EXTRACT_SECOND), "NULL"},
        {"timestamp, unknown field", NullCall<ZOVTimestamp>(SQL_TYPE_TIMESTAMP, SE_EXTRACT_UNKNOWN), "NULL"},
        {"single field", NullCall<ZOVSingleFieldInterval>(SQL_INTERVAL_MONTH, SE_EXTRACT_MONTH), "NULL"},
        {"year to month", NullCall<ZOVYearMonthInterval>(SQL_INTERVAL_YEAR_TO_MONTH, SE_EXTRACT_YEAR),
         "NULL"},
        {"day to hour, field it lacks",
         NullCall<ZOVDayHourInterval>(SQL_INTERVAL_DAY_TO_HOUR, SE_EXTRACT_YEAR), "NULL"},
        {"day to minute", NullCall<ZOVDayMinuteInterval>(SQL_INTERVAL_DAY_TO_MINUTE, SE_EXTRACT_MINUTE),
         "NULL"},
        {"day to second", NullCall<ZOVDaySecondInterval>(SQL_INTERVAL_DAY_TO_SECOND, SE_EXTRACT_SECOND),
         "NULL"},
        {"hour to minute", NullCall<ZOVHourMinuteInterval>(SQL_INTERVAL_HOUR_TO_MINUTE, SE_EXTRACT_HOUR),
         "NULL"},
        {"hour to second", NullCall<ZOVHourSecondInterval>(SQL_INTERVAL_HOUR_TO_SECOND, SE_EXTRACT_SECOND),
         "NULL"},
        {"minute to second",
         NullCall<ZOVMinuteSecondInterval>(SQL_INTERVAL_MINUTE_TO_SECOND, SE_EXTRACT_SECOND), "NULL"},
        {"second", NullCall<ZOVSecondInterval>(SQL_INTERVAL_SECOND, SE_EXTRACT_SECOND), "NULL"},
    };
    RunCases(kCases);
}

// The NULL rows above show that a node can be built with a field its source lacks, so the refusal
// comes from reading a non-null value and not from construction.
TEST(ETExtractFnTest, FieldTheSourceLacksIsRefusedOnTheFirstRow)
{
    struct ErrorCase
    {
        const char* m_label;
        std::function<std::string()> m_run;
        // The two expected error parameters, in order: the name of the source's SQL type, then the
        // name of the field, which is empty for the unknown field.
        const char* m_type;
        const char* m_field;
    };
    const ErrorCase kCases[] = {
        {"YEAR of a day to hour interval",
         Call(SQL_INTERVAL_DAY_TO_HOUR, ZOVDayHourInterval(3, 4, true), SE_EXTRACT_YEAR),
         "SQL_INTERVAL_DAY_TO_HOUR", "YEAR"},
        {"unknown field of a timestamp",
         Call(SQL_TYPE_TIMESTAMP, Ts(2024, 1, 1, 0, 0, 0, 0), SE_EXTRACT_UNKNOWN), "SQL_TYPE_TIMESTAMP", ""},
        {"DAY of a year to month interval",
         Call(SQL_INTERVAL_YEAR_TO_MONTH, ZOVYearMonthInterval(1, 2, false), SE_EXTRACT_DAY),
         "SQL_INTERVAL_YEAR_TO_MONTH", "DAY"},
        {"SECOND of a day to minute interval",
         Call(SQL_INTERVAL_DAY_TO_MINUTE, ZOVDayMinuteInterval(1, 2, 3, false), SE_EXTRACT_SECOND),
         "SQL_INTERVAL_DAY_TO_MINUTE", "SECOND"},
        {"YEAR of a day to second interval",
         Call(SQL_INTERVAL_DAY_TO_SECOND, ZOVDaySecondInterval(1, 2, 3, 4, 0, false), SE_EXTRACT_YEAR),
         "SQL_INTERVAL_DAY_TO_SECOND", "YEAR"},
        {"DAY of an hour to minute interval",
         Call(SQL_INTERVAL_HOUR_TO_MINUTE, ZOVHourMinuteInterval(1, 2, false), SE_EXTRACT_DAY),
         "SQL_INTERVAL_HOUR_TO_MINUTE", "DAY"},
        {"DAY of an hour to second interval",
         Call(SQL_INTERVAL_HOUR_TO_SECOND, ZOVHourSecondInterval(1, 2, 3, 0, false), SE_EXTRACT_DAY),
         "SQL_INTERVAL_HOUR_TO_SECOND", "DAY"},
        {"HOUR of a minute to second interval",
         Call(SQL_INTERVAL_MINUTE_TO_SECOND, ZOVMinuteSecondInterval(1, 2, 0, false), SE_EXTRACT_HOUR),
         "SQL_INTERVAL_MINUTE_TO_SECOND", "HOUR"},
        {"MINUTE of a second interval",
         Call(SQL_INTERVAL_SECOND, ZOVSecondInterval(1, 0, false), SE_EXTRACT_MINUTE), "SQL_INTERVAL_SECOND",
         "MINUTE"},
    };
    for (const ErrorCase& c : kCases)
    {
        SCOPED_TRACE(c.m_label);
        // The extracted text is dropped, as only the error matters here.
        const CaughtETError error = CatchETError([&c]() { c.m_run(); });
        // Without a throw there is no error to compare, so the test stops here.
        ASSERT_TRUE(error.m_thrown);
        EXPECT_EQ("InvalidExtractType", error.m_key);
        EXPECT_EQ("42000", error.m_sqlState);
        // The size must be confirmed before indexing; a shorter list would otherwise be read past
        // its end.
        ASSERT_EQ(2u, error.m_params.size());
        EXPECT_EQ(c.m_type, error.m_params[0]);
        EXPECT_EQ(c.m_field, error.m_params[1]);
    }
}

// A field count past the 32-bit range (no valid interval holds one, but the layout can) is
// refused instead of being wrapped into a wrong, possibly negative, integer.
TEST(ETExtractFnTest, IntervalFieldPastTheIntegerRangeIsRefused)
{
    ZOVSingleFieldInterval huge(1, false);
    // 3000000000 fits in 32 unsigned bits but is above 2147483647. Wrapped into a signed integer
    // it would become 3000000000 - 4294967296 = -1294967296.
    huge.value = 3000000000u;
    const CaughtETError error =
        CatchETError([&huge]() { Extract(SQL_INTERVAL_DAY, &huge, SE_EXTRACT_DAY, 0, 9); });
    ASSERT_TRUE(error.m_thrown);
    // This differs from the error for a missing field: the interval does have a DAY, but its value
    // does not fit the result, hence the numeric range state 22003.
    EXPECT_EQ("ScalarFnRangeError", error.m_key);
    EXPECT_EQ("22003", error.m_sqlState);
    // The largest magnitude that fits is still accepted, and the sign is applied without overflow.
    ZOVSingleFieldInterval largest(1, true);
    largest.value = 2147483647u;
    EXPECT_EQ("-2147483647", Extract(SQL_INTERVAL_DAY, &largest, SE_EXTRACT_DAY, 0, 9));
}

TEST(ETExtractFnTest, FieldArgumentIsNeverRead)
{
    ETScalarFnCall call;
    call.Text(SQL_CHAR, "YEAR").Value<ZOVTimestamp>(SQL_TYPE_TIMESTAMP, Ts(2001, 2, 3, 4, 5, 6, 0));
    // The pointer is fetched before the arguments are handed to the node, and is used below while
    // the node is still in scope.
    ScalarTestArgument* field = call.Argument(0);
    SharedPtr<ETValueExpr> node(
        new ETExtractFn<ZOVTimestamp>(call.Types(), call.TakeArguments(), SE_EXTRACT_YEAR));
    EXPECT_EQ("ETExtractFn", node->GetLogString().GetAsUTF8());
    EXPECT_EQ(2001, ETScalarFnCall::Read(node.Get(), MakeScalarTestType(SQL_INTEGER)).As<int32_t>());
    // The text and the constructor argument both say YEAR, so the value 2001 alone cannot show
    // which one was used; the read counter can. It has to be checked after Read, since before it a
    // count of zero would prove nothing.
    EXPECT_EQ(0, field->m_reads);
}

} // namespace ETExtractFnTestDetail
