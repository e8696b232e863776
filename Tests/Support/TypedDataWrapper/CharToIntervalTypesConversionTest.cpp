/*
 * Checks the conversion of interval text to the ODBC interval struct against one table of inputs
 * and expected results. The first test runs each row into a struct pre-filled with a marker value,
 * so it sees both what was written and what was left alone; the second runs the same rows with a
 * null target and expects the same reports and length. The third calls the day-time reader
 * directly and checks which start unit and field count it derives from the separators. A fresh
 * recording listener gathers the reports of each row, which are compared as one string.
 */
#include "Support/TypedDataWrapper/CharToIntervalTypesConversion.h"

#include "Common/IntervalTestValues.h"
#include "Common/RecordingConversionListener.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Marks a member that must keep its pre-filled value. A row listing U fails if the conversion
// stores anything else there, even zero.
const uint32_t U = UNTOUCHED32;
// The same bits as U in signed form, because interval_type is compared as int32_t.
const int32_t NOT_WRITTEN = static_cast<int32_t>(UNTOUCHED32);

// Rows are brace-initialised by position, so adding or moving a member means changing each row of
// the table.
struct Case
{
    const char* text;
    ZOVType target;
    // Digits allowed in the leading field: with 2, "123" to days writes nothing and reports
    // field:large, while "-123" reports field:small.
    uint32_t leadingPrecision;
    // Digits kept in the fraction, which is stored as a count of that unit: .5 becomes 500000 at
    // precision 6 but 5 at precision 1.
    int16_t precision;
    // interval_type (NOT_WRITTEN when nothing is written), sign, then the five members of
    // day_second (year and month share the first two).
    int32_t type;
    // 1 for a negative interval, while the members stay unsigned: "-3-5" gives sign 1 with 3 and
    // 5.
    int16_t sign;
    std::vector<uint32_t> members;
    // Empty when the text converts exactly. A report does not by itself mean that nothing was
    // written: "2 12" to days stores 2 and reports frac:down for the 12 hours dropped; with a
    // minus sign the same cut raises the value, hence frac:up.
    std::string outcomes;
};

// Lower units carry into higher ones: "5 30" to day-hour is 5 days plus 30 hours, hence 6 days 6
// hours. The meaning of "5:30" depends on the target: hours and minutes in the rows without a
// seconds field, minutes and seconds in those with one, so MINUTE and SECOND both expect 5 * 60 +
// 30 = 330. A month of 12 is reported as cast, yet the MONTH target still receives 3 * 12 + 12 =
// 48.
const Case CASES[] = {
    // Single-field day-time kinds.
    {"5", ZOV_C_INTERVAL_DAY, 2, 6, 3, 0, {5, U, U, U, U}, ""},
    {"123", ZOV_C_INTERVAL_DAY, 2, 6, NOT_WRITTEN, 0, {U, U, U, U, U}, "field:large"},
    {"-123", ZOV_C_INTERVAL_DAY, 2, 6, NOT_WRITTEN, 0, {U, U, U, U, U}, "field:small"},
    {"2 12", ZOV_C_INTERVAL_DAY, 2, 6, 3, 0, {2, U, U, U, U}, "frac:down"},
    {"-2 12", ZOV_C_INTERVAL_DAY, 2, 6, 3, 1, {2, U, U, U, U}, "frac:up"},
    {"1 02:30:00", ZOV_C_INTERVAL_HOUR, 2, 6, 4, 0, {U, 26, U, U, U}, "frac:down"},
    // The leading precision is tested also when a lower field is dropped.
    {"100 02:30", ZOV_C_INTERVAL_HOUR, 2, 6, NOT_WRITTEN, 0, {U, U, U, U, U}, "field:large"},
    {"5:30", ZOV_C_INTERVAL_MINUTE, 9, 6, 5, 0, {U, U, 330, U, U}, ""},
    {"7  ", ZOV_C_INTERVAL_HOUR, 2, 6, 4, 0, {U, 7, U, U, U}, ""},
    // Multi-field day-time kinds.
    {"100 00", ZOV_C_INTERVAL_DAY_TO_HOUR, 2, 6, NOT_WRITTEN, 0, {U, U, U, U, U}, "field:large"},
    {"5 30", ZOV_C_INTERVAL_DAY_TO_HOUR, 2, 6, 8, 0, {6, 6, U, U, U}, ""},
    {"5:30", ZOV_C_INTERVAL_HOUR_TO_MINUTE, 2, 6, 11, 0, {U, 5, 30, U, U}, ""},
    {"5", ZOV_C_INTERVAL_HOUR_TO_MINUTE, 2, 6, 11, 0, {U, 5, 0, U, U}, ""},
    {"1 25:00:00", ZOV_C_INTERVAL_DAY_TO_SECOND, 2, 6, 10, 0, {2, 1, 0, 0, 0}, ""},
    {"1 2:3:4", ZOV_C_INTERVAL_DAY_TO_SECOND, 2, 6, 10, 0, {1, 2, 3, 4, 0}, ""},
    {"-3 12:30:00.5", ZOV_C_INTERVAL_DAY_TO_SECOND, 2, 6, 10, 1, {3, 12, 30, 0, 500000}, ""},
    {"1 02:03", ZOV_C_INTERVAL_DAY_TO_MINUTE, 2, 6, 9, 0, {1, 2, 3, U, U}, ""},
    // Seconds.
    {"5:30", ZOV_C_INTERVAL_SECOND, 3, 6, 6, 0, {U, U, U, 330, 0}, ""},
    {"5:30", ZOV_C_INTERVAL_MINUTE_TO_SECOND, 2, 6, 13, 0, {U, U, 5, 30, 0}, ""},
    {"12.5", ZOV_C_INTERVAL_SECOND, 2, 6, 6, 0, {U, U, U, 12, 500000}, ""},
    {"12.1234567", ZOV_C_INTERVAL_SECOND, 2, 6, 6, 0, {U, U, U, 12, 123456}, "frac:down"},
    {"12.0123456", ZOV_C_INTERVAL_SECOND, 2, 6, 6, 0, {U, U, U, 12, 12345}, "frac:down"},
    {"12.1234560", ZOV_C_INTERVAL_SECOND, 2, 6, 6, 0, {U, U, U, 12, 123456}, ""},
    {"12.1234567890", ZOV_C_INTERVAL_SECOND, 2, 6, NOT_WRITTEN, 0, {U, U, U, U, U}, "field:invalid"},
    {"1:30.25", ZOV_C_INTERVAL_MINUTE_TO_SECOND, 2, 2, 13, 0, {U, U, 1, 30, 25}, ""},
    {"2:00:00.5", ZOV_C_INTERVAL_HOUR_TO_SECOND, 2, 1, 12, 0, {U, 2, 0, 0, 5}, ""},
    // A day and hours are not minutes and seconds, whatever their values.
    {"0 10", ZOV_C_INTERVAL_SECOND, 9, 6, 6, 0, {U, U, U, 36000, 0}, ""},
    {"0 10", ZOV_C_INTERVAL_MINUTE_TO_SECOND, 9, 6, 13, 0, {U, U, 600, 0, 0}, ""},
    {"0 10:00", ZOV_C_INTERVAL_SECOND, 9, 6, 6, 0, {U, U, U, 36000, 0}, ""},
    // Reader failures: kinds without seconds deliver a zero interval, the others nothing.
    {"1 123:00", ZOV_C_INTERVAL_DAY_TO_MINUTE, 2, 6, 9, 0, {0, 0, 0, U, U}, "cast"},
    {"1 123:00", ZOV_C_INTERVAL_DAY_TO_SECOND, 2, 6, NOT_WRITTEN, 0, {U, U, U, U, U}, "cast"},
    {" 5", ZOV_C_INTERVAL_DAY, 2, 6, 3, 0, {0, U, U, U, U}, "cast"},
    {"+5", ZOV_C_INTERVAL_DAY, 2, 6, 3, 0, {0, U, U, U, U}, "cast"},
    {"", ZOV_C_INTERVAL_SECOND, 2, 6, NOT_WRITTEN, 0, {U, U, U, U, U}, "cast"},
    {"5:", ZOV_C_INTERVAL_HOUR, 2, 6, 4, 0, {U, 0, U, U, U}, "cast"},
    {"12.", ZOV_C_INTERVAL_SECOND, 2, 6, NOT_WRITTEN, 0, {U, U, U, U, U}, "cast"},
    {"5x", ZOV_C_INTERVAL_DAY, 2, 6, 3, 0, {0, U, U, U, U}, "cast"},
    {"1234567890", ZOV_C_INTERVAL_DAY, 9, 6, 3, 0, {0, U, U, U, U}, "field:large"},
    {"-1234567890", ZOV_C_INTERVAL_SECOND, 9, 6, NOT_WRITTEN, 0, {U, U, U, U, U}, "field:small"},
    // A result beyond nine digits is no interval value.
    {"999999999 23:00", ZOV_C_INTERVAL_HOUR, 12, 6, NOT_WRITTEN, 0, {U, U, U, U, U}, "cast"},
    // Year-month kinds.
    {"3-5", ZOV_C_INTERVAL_YEAR_TO_MONTH, 2, 6, 7, 0, {3, 5, U, U, U}, ""},
    {"-3-5", ZOV_C_INTERVAL_YEAR_TO_MONTH, 2, 6, 7, 1, {3, 5, U, U, U}, ""},
    {"3-12", ZOV_C_INTERVAL_YEAR_TO_MONTH, 2, 6, NOT_WRITTEN, 0, {U, U, U, U, U}, "cast"},
    {"3-12", ZOV_C_INTERVAL_MONTH, 2, 6, 2, 0, {U, 48, U, U, U}, "cast"},
    {"3-5", ZOV_C_INTERVAL_MONTH, 2, 6, 2, 0, {U, 41, U, U, U}, ""},
    {"3-0", ZOV_C_INTERVAL_YEAR, 2, 6, 1, 0, {3, U, U, U, U}, "frac:down"},
    {"-3-1", ZOV_C_INTERVAL_YEAR, 2, 6, 1, 1, {3, U, U, U, U}, "frac:up"},
    {"7", ZOV_C_INTERVAL_YEAR_TO_MONTH, 2, 6, 7, 0, {7, 0, U, U, U}, ""},
    {"1234567890", ZOV_C_INTERVAL_YEAR, 9, 6, 1, 0, {123456789, U, U, U, U}, "field:large"},
    {"123-4", ZOV_C_INTERVAL_YEAR, 2, 6, NOT_WRITTEN, 0, {U, U, U, U, U}, "field:large"},
    {"3-5x", ZOV_C_INTERVAL_YEAR_TO_MONTH, 2, 6, 7, 0, {3, 5, U, U, U}, "cast"},
    {"3:5", ZOV_C_INTERVAL_YEAR_TO_MONTH, 2, 6, 7, 0, {3, 0, U, U, U}, "cast"},
};

} // namespace

TEST(CharToIntervalTypesConversionTest, ConvertsByTheCaseTable)
{
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(std::string("'") + c.text + "' to " + std::to_string(c.target));
        RecordingConversionListener listener;
        // Filled anew for each row, so that values left by the previous row cannot pass for
        // written ones.
        SQL_INTERVAL_STRUCT result = FilledIntervalStruct();
        int32_t length = 0;
        CharToIntervalTypesConversion::ConvertToCInterval(c.target, c.text,
                                                          static_cast<uint32_t>(std::strlen(c.text)), &result,
                                                          length, c.precision, c.leadingPrecision, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
        // The length is set even in rows where nothing is written. 28 is the size of the struct: 4
        // bytes of type, 2 of sign, 2 of padding and five 4-byte members.
        EXPECT_EQ(28, length);
        EXPECT_EQ(c.type, IntervalType(result));
        // When nothing is written the sign still holds filler, so the 0 in such rows is only a
        // placeholder.
        if (NOT_WRITTEN != c.type)
        {
            EXPECT_EQ(c.sign, result.interval_sign);
        }
        // One view of the union serves both kinds: {3, 5, U, U, U} is 3 years 5 months for a
        // year-month target.
        const SQL_DAY_SECOND_STRUCT& ds = result.intval.day_second;
        const std::vector<uint32_t> members = {
            static_cast<uint32_t>(ds.day), static_cast<uint32_t>(ds.hour), static_cast<uint32_t>(ds.minute),
            static_cast<uint32_t>(ds.second), static_cast<uint32_t>(ds.fraction)};
        EXPECT_EQ(c.members, members);
    }
}

// The struct columns of the table go unused here. Overflow and truncation must be found and
// reported without any target to write to.
TEST(CharToIntervalTypesConversionTest, NullTargetPostsAndWritesNothing)
{
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.text);
        RecordingConversionListener listener;
        int32_t length = 0;
        CharToIntervalTypesConversion::ConvertToCInterval(c.target, c.text,
                                                          static_cast<uint32_t>(std::strlen(c.text)), nullptr,
                                                          length, c.precision, c.leadingPrecision, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
        EXPECT_EQ(28, length);
    }
}

TEST(CharToIntervalTypesConversionTest, ReaderTellsTheShapeBySeparators)
{
    struct Shape
    {
        const char* text;
        IntervalToIntervalTypesConversion::IntervalUnit start;
        // The fraction counts as a field of its own: "5:30.5" has minute, second and fraction,
        // hence 3, and "30.5" has 2.
        uint8_t fieldCount;
    };
    // A point marks the part before it as seconds, so "5:30.5" starts at minutes, whereas plain
    // "5:30" starts at hours. A space marks the part before it as days, whatever the values are.
    const Shape shapes[] = {
        {"5", IntervalToIntervalTypesConversion::UNIT_DAY, 1},
        {"0 10", IntervalToIntervalTypesConversion::UNIT_DAY, 2},
        {"5:30", IntervalToIntervalTypesConversion::UNIT_HOUR, 2},
        {"5:30:00", IntervalToIntervalTypesConversion::UNIT_HOUR, 3},
        {"5:30.5", IntervalToIntervalTypesConversion::UNIT_MINUTE, 3},
        {"30.5", IntervalToIntervalTypesConversion::UNIT_SECOND, 2},
    };
    for (const Shape& shape : shapes)
    {
        SCOPED_TRACE(shape.text);
        CharToIntervalTypesConversion::DaySecondValueStruct value = {};
        EXPECT_EQ(CharToIntervalTypesConversion::STATUS_SUCCESS,
                  CharToIntervalTypesConversion::CharToDaySecondInterval(
                      shape.text, static_cast<uint32_t>(std::strlen(shape.text)), value, 0));
        EXPECT_EQ(shape.start, value.startUnit);
        EXPECT_EQ(shape.fieldCount, value.fieldCount);
    }
}
