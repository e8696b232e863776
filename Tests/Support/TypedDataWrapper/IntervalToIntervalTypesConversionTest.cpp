/*
 * Checks the conversion of SQL interval values into the C interval structure against one table of
 * inputs and expected results. A row's source bytes go through Convert into a structure prefilled
 * with a known pattern, and Members flattens the result into five numbers, so that both the
 * written fields and those left alone can be compared. The same rows run again without a target,
 * where the outcomes posted to the listener must not change. Whether the leading field is checked
 * is asked of ChecksLeading for the row's pair of types, and the last test pins that answer on its
 * own.
 */
#include "Support/TypedDataWrapper/IntervalToIntervalTypesConversion.h"

#include "Common/IntervalTestValues.h"
#include "Common/RecordingConversionListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

typedef IntervalToIntervalTypesConversion Ivl;

// One conversion with its inputs first and the expected structure and outcomes after them. The
// rows are filled by position, so a new field must be added at the same place in all of them.
struct Case
{
    const char* name;
    ZOVType source;
    // The source value as raw bytes, built by SqlInterval from the fields in order, leading field
    // first and fraction last. Its second argument marks a negative value, since the fields
    // themselves are unsigned.
    std::vector<unsigned char> value;
    ZOVType target;
    // Digits allowed in the target's leading field. 12345 seconds pass with 5 and post an outcome
    // with 4, but the value is written in both cases.
    uint32_t leadingPrecision;
    // Number of digits the source fraction is counted in. A fraction of 5 means .5 with precision
    // 1 and .000005 with precision 6.
    int16_t sourcePrecision;
    // Number of digits the target fraction is counted in. Going from 6 to 3 turns 123456 into 123.
    int16_t targetPrecision;
    // interval_type, sign, then the five members of day_second (year and month share the
    // first two).
    int32_t type;
    // 1 for a negative value and 0 for a positive one; the members hold the magnitude in both
    // cases.
    int16_t sign;
    // Expected members in the order day, hour, minute, second, fraction. U marks a member that the
    // conversion must leave alone, which is different from 0, a member it must clear.
    std::vector<uint32_t> members;
    // What the listener must have recorded, empty when nothing was posted. The direction follows
    // the sign: a cut positive value gives frac:down and a cut negative one frac:up, and an
    // oversized leading field gives field:large or field:small.
    std::string outcomes;
};

// Starts from a filled structure so that a member the conversion skips keeps the pattern and can
// be told from one set to zero. The flag for the leading check comes from ChecksLeading for the
// same pair, so the table tests the two functions together.
SQL_INTERVAL_STRUCT Convert(const Case& in_case, RecordingConversionListener& io_listener)
{
    SQL_INTERVAL_STRUCT result = FilledIntervalStruct();
    Ivl::Convert(in_case.source, in_case.target, Ivl::ChecksLeading(in_case.source, in_case.target),
                 in_case.value.data(), &result, in_case.leadingPrecision, in_case.sourcePrecision,
                 in_case.targetPrecision, io_listener);
    return result;
}

// Reads any kind of interval through day_second. The year and month members lie over day and hour
// in the union, so 27 months converted to year-month come back as 2 and 3 in the first two places.
std::vector<uint32_t> Members(const SQL_INTERVAL_STRUCT& in_value)
{
    const SQL_DAY_SECOND_STRUCT& ds = in_value.intval.day_second;
    return {static_cast<uint32_t>(ds.day), static_cast<uint32_t>(ds.hour), static_cast<uint32_t>(ds.minute),
            static_cast<uint32_t>(ds.second), static_cast<uint32_t>(ds.fraction)};
}

// Short name that keeps the table readable. It is the 32-bit fill pattern and also appears as the
// expected interval_type where a conversion is refused outright.
const uint32_t U = UNTOUCHED32;

// Worked values: 90061 seconds are one day of 86400 and 3661 more, so 1, 1, 1, 1. 3000000 days
// times 1440 is 4320000000 minutes, above the 32-bit limit of 4294967295, so even type and sign
// stay untouched. 2982616 days give 4294967040, which still fits and is written, though its ten
// digits exceed the precision of 9. Five days and three hours make 123 hours, one digit too many
// for precision 2. A lost fraction is posted when the dropped digits are not all zero: 500000 cut
// to two digits is 50 with no outcome.
const Case CASES[] = {
    // Lossless re-expressions.
    {"negative days as hours",
     ZOV_SQL_INTERVAL_DAY,
     SqlInterval({3}, true),
     ZOV_C_INTERVAL_HOUR,
     9,
     6,
     6,
     4,
     1,
     {U, 72, U, U, U},
     ""},
    {"months split",
     ZOV_SQL_INTERVAL_MONTH,
     SqlInterval({27}),
     ZOV_C_INTERVAL_YEAR_TO_MONTH,
     9,
     6,
     6,
     7,
     0,
     {2, 3, U, U, U},
     ""},
    {"seconds spread over days",
     ZOV_SQL_INTERVAL_SECOND,
     SqlInterval({90061, 5}),
     ZOV_C_INTERVAL_DAY_TO_SECOND,
     9,
     6,
     6,
     10,
     0,
     {1, 1, 1, 1, 5},
     ""},
    {"days clear finer members",
     ZOV_SQL_INTERVAL_DAY,
     SqlInterval({2}),
     ZOV_C_INTERVAL_DAY_TO_SECOND,
     9,
     6,
     6,
     10,
     0,
     {2, 0, 0, 0, 0},
     ""},
    {"days to day-minute",
     ZOV_SQL_INTERVAL_DAY,
     SqlInterval({2}),
     ZOV_C_INTERVAL_DAY_TO_MINUTE,
     9,
     6,
     6,
     9,
     0,
     {2, 0, 0, U, U},
     ""},
    {"minutes spread",
     ZOV_SQL_INTERVAL_MINUTE,
     SqlInterval({61}),
     ZOV_C_INTERVAL_DAY_TO_SECOND,
     9,
     6,
     6,
     10,
     0,
     {0, 1, 1, 0, 0},
     ""},
    {"hours kept whatever the precision",
     ZOV_SQL_INTERVAL_HOUR,
     SqlInterval({5}),
     ZOV_C_INTERVAL_HOUR,
     0,
     6,
     6,
     4,
     0,
     {U, 5, U, U, U},
     ""},
    {"hours to day-second",
     ZOV_SQL_INTERVAL_HOUR,
     SqlInterval({49}),
     ZOV_C_INTERVAL_DAY_TO_SECOND,
     9,
     6,
     6,
     10,
     0,
     {2, 1, 0, 0, 0},
     ""},
    {"year to year-month",
     ZOV_SQL_INTERVAL_YEAR,
     SqlInterval({4}),
     ZOV_C_INTERVAL_MONTH,
     9,
     6,
     6,
     2,
     0,
     {U, 48, U, U, U},
     ""},
    // Dropped parts.
    {"seconds to minutes, part dropped",
     ZOV_SQL_INTERVAL_SECOND,
     SqlInterval({90, 500000}),
     ZOV_C_INTERVAL_MINUTE,
     9,
     6,
     6,
     5,
     0,
     {U, U, 1, U, U},
     "frac:down"},
    {"whole minutes",
     ZOV_SQL_INTERVAL_SECOND,
     SqlInterval({120, 0}),
     ZOV_C_INTERVAL_MINUTE,
     9,
     6,
     6,
     5,
     0,
     {U, U, 2, U, U},
     ""},
    {"negative whole minutes",
     ZOV_SQL_INTERVAL_SECOND,
     SqlInterval({120, 0}, true),
     ZOV_C_INTERVAL_MINUTE,
     9,
     6,
     6,
     5,
     1,
     {U, U, 2, U, U},
     ""},
    {"negative minutes to hours",
     ZOV_SQL_INTERVAL_MINUTE,
     SqlInterval({61}, true),
     ZOV_C_INTERVAL_HOUR,
     9,
     6,
     6,
     4,
     1,
     {U, 1, U, U, U},
     "frac:up"},
    {"minutes to day-hour",
     ZOV_SQL_INTERVAL_MINUTE,
     SqlInterval({1441}),
     ZOV_C_INTERVAL_DAY_TO_HOUR,
     9,
     6,
     6,
     8,
     0,
     {1, 0, U, U, U},
     "frac:down"},
    {"year-month to years, no months",
     ZOV_SQL_INTERVAL_YEAR_TO_MONTH,
     SqlInterval({3, 0}),
     ZOV_C_INTERVAL_YEAR,
     9,
     6,
     6,
     1,
     0,
     {3, U, U, U, U},
     ""},
    {"year-month to years, a month",
     ZOV_SQL_INTERVAL_YEAR_TO_MONTH,
     SqlInterval({3, 1}),
     ZOV_C_INTERVAL_YEAR,
     9,
     6,
     6,
     1,
     0,
     {3, U, U, U, U},
     "frac:down"},
    {"day-second to days",
     ZOV_SQL_INTERVAL_DAY_TO_SECOND,
     SqlInterval({1, 2, 3, 4, 5}),
     ZOV_C_INTERVAL_DAY,
     9,
     6,
     6,
     3,
     0,
     {1, U, U, U, U},
     "frac:down"},
    // Leading checks.
    {"seconds over the leading precision",
     ZOV_SQL_INTERVAL_SECOND,
     SqlInterval({12345, 0}),
     ZOV_C_INTERVAL_SECOND,
     4,
     6,
     6,
     6,
     0,
     {U, U, U, 12345, 0},
     "field:large"},
    {"negative seconds over the leading precision",
     ZOV_SQL_INTERVAL_SECOND,
     SqlInterval({12345, 0}, true),
     ZOV_C_INTERVAL_SECOND,
     4,
     6,
     6,
     6,
     1,
     {U, U, U, 12345, 0},
     "field:small"},
    {"seconds within the leading precision",
     ZOV_SQL_INTERVAL_SECOND,
     SqlInterval({12345, 0}),
     ZOV_C_INTERVAL_SECOND,
     5,
     6,
     6,
     6,
     0,
     {U, U, U, 12345, 0},
     ""},
    {"minutes as three-digit seconds",
     ZOV_SQL_INTERVAL_MINUTE,
     SqlInterval({2}),
     ZOV_C_INTERVAL_SECOND,
     2,
     6,
     6,
     6,
     0,
     {U, U, U, 120, 0},
     "field:large"},
    {"day-hour over the leading precision",
     ZOV_SQL_INTERVAL_DAY_TO_HOUR,
     SqlInterval({123, 5}),
     ZOV_C_INTERVAL_DAY_TO_HOUR,
     2,
     6,
     6,
     8,
     0,
     {123, 5, U, U, U},
     "field:large"},
    {"day-hour within the leading precision",
     ZOV_SQL_INTERVAL_DAY_TO_HOUR,
     SqlInterval({12, 5}),
     ZOV_C_INTERVAL_DAY_TO_HOUR,
     2,
     6,
     6,
     8,
     0,
     {12, 5, U, U, U},
     ""},
    // A leading field past 32 bits is refused instead of wrapping.
    {"days as minutes past 32 bits",
     ZOV_SQL_INTERVAL_DAY,
     SqlInterval({3000000}),
     ZOV_C_INTERVAL_MINUTE,
     9,
     6,
     6,
     static_cast<int32_t>(U),
     static_cast<int16_t>(0xABAB),
     {U, U, U, U, U},
     "field:large"},
    {"negative days as seconds past 32 bits",
     ZOV_SQL_INTERVAL_DAY,
     SqlInterval({49711}, true),
     ZOV_C_INTERVAL_SECOND,
     10,
     6,
     6,
     static_cast<int32_t>(U),
     static_cast<int16_t>(0xABAB),
     {U, U, U, U, U},
     "field:small"},
    // Within 32 bits, so written unwrapped, but ten digits pass any leading precision.
    {"days as minutes just within 32 bits",
     ZOV_SQL_INTERVAL_DAY,
     SqlInterval({2982616}),
     ZOV_C_INTERVAL_MINUTE,
     9,
     6,
     6,
     5,
     0,
     {U, U, 4294967040u, U, U},
     "field:large"},
    // A target that leads with a finer unit than the source holds a larger leading value,
    // which must fit the target's leading precision.
    {"days as hours over the leading precision",
     ZOV_SQL_INTERVAL_DAY,
     SqlInterval({5}),
     ZOV_C_INTERVAL_HOUR,
     2,
     6,
     6,
     4,
     0,
     {U, 120, U, U, U},
     "field:large"},
    {"negative days as hours over the leading precision",
     ZOV_SQL_INTERVAL_DAY,
     SqlInterval({5}, true),
     ZOV_C_INTERVAL_HOUR,
     2,
     6,
     6,
     4,
     1,
     {U, 120, U, U, U},
     "field:small"},
    {"days as hours within the leading precision",
     ZOV_SQL_INTERVAL_DAY,
     SqlInterval({4}),
     ZOV_C_INTERVAL_HOUR,
     2,
     6,
     6,
     4,
     0,
     {U, 96, U, U, U},
     ""},
    {"day-hour as hours over the leading precision",
     ZOV_SQL_INTERVAL_DAY_TO_HOUR,
     SqlInterval({5, 3}),
     ZOV_C_INTERVAL_HOUR_TO_MINUTE,
     2,
     6,
     6,
     11,
     0,
     {U, 123, 0, U, U},
     "field:large"},
    {"hours as minutes over the leading precision",
     ZOV_SQL_INTERVAL_HOUR_TO_MINUTE,
     SqlInterval({2, 0}),
     ZOV_C_INTERVAL_MINUTE_TO_SECOND,
     2,
     6,
     6,
     13,
     0,
     {U, U, 120, 0, 0},
     "field:large"},
    {"years as months over the leading precision",
     ZOV_SQL_INTERVAL_YEAR,
     SqlInterval({9}),
     ZOV_C_INTERVAL_MONTH,
     2,
     6,
     6,
     2,
     0,
     {U, 108, U, U, U},
     "field:large"},
    // The fraction follows the seconds precision of each side.
    {"fraction to fewer digits, digits lost",
     ZOV_SQL_INTERVAL_SECOND,
     SqlInterval({1, 123456}),
     ZOV_C_INTERVAL_SECOND,
     9,
     6,
     3,
     6,
     0,
     {U, U, U, 1, 123},
     "frac:down"},
    {"fraction to fewer digits, zeros only",
     ZOV_SQL_INTERVAL_DAY_TO_SECOND,
     SqlInterval({1, 2, 3, 4, 500000}),
     ZOV_C_INTERVAL_DAY_TO_SECOND,
     9,
     6,
     2,
     10,
     0,
     {1, 2, 3, 4, 50},
     ""},
    {"fraction to more digits",
     ZOV_SQL_INTERVAL_MINUTE_TO_SECOND,
     SqlInterval({1, 2, 5}, true),
     ZOV_C_INTERVAL_MINUTE_TO_SECOND,
     9,
     1,
     6,
     13,
     1,
     {U, U, 1, 2, 500000},
     ""},
};

} // namespace

TEST(IntervalToIntervalTypesConversionTest, ConvertsByTheCaseTable)
{
    for (const Case& c : CASES)
    {
        // Names the row in a failure, since all rows share the same expectations below.
        SCOPED_TRACE(c.name);
        // A new listener for each row, so outcomes of an earlier row cannot mix with this one's.
        RecordingConversionListener listener;
        const SQL_INTERVAL_STRUCT result = Convert(c, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
        EXPECT_EQ(c.type, IntervalType(result));
        EXPECT_EQ(c.sign, result.interval_sign);
        // Compares all five members at once, so a write to a member the target kind does not use
        // fails as well as a wrong value.
        EXPECT_EQ(c.members, Members(result));
    }
}

// Without a target the conversion must still work out the value, since the precision, overflow and
// fraction outcomes depend on it. The refused rows are included, so the overflow check may not
// rely on a structure being there.
TEST(IntervalToIntervalTypesConversionTest, NullTargetPostsTheSameOutcomes)
{
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        RecordingConversionListener listener;
        Ivl::Convert(c.source, c.target, Ivl::ChecksLeading(c.source, c.target), c.value.data(), nullptr,
                     c.leadingPrecision, c.sourcePrecision, c.targetPrecision, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
    }
}

// Pins the pairs directly, because in the case table a wrong flag shows up only where a row's
// value exceeds its leading precision.
TEST(IntervalToIntervalTypesConversionTest, LeadingChecksBelongToTheirPairs)
{
    // Seconds to seconds is checked although the leading unit is the same, unlike day to day or
    // year to year below.
    EXPECT_TRUE(Ivl::ChecksLeading(ZOV_SQL_INTERVAL_SECOND, ZOV_C_INTERVAL_SECOND));
    EXPECT_TRUE(Ivl::ChecksLeading(ZOV_SQL_INTERVAL_DAY, ZOV_C_INTERVAL_SECOND));
    // Both sides lead with days, yet this pair is checked; an equal leading unit alone does not
    // decide the answer.
    EXPECT_TRUE(Ivl::ChecksLeading(ZOV_SQL_INTERVAL_DAY_TO_HOUR, ZOV_C_INTERVAL_DAY_TO_MINUTE));
    // A target leading with a finer unit holds a larger value than the source did.
    EXPECT_TRUE(Ivl::ChecksLeading(ZOV_SQL_INTERVAL_DAY_TO_HOUR, ZOV_C_INTERVAL_HOUR));
    // Five days fit one digit but become 120 hours, so the value has to be measured again on the
    // target side.
    EXPECT_TRUE(Ivl::ChecksLeading(ZOV_SQL_INTERVAL_DAY, ZOV_C_INTERVAL_HOUR));
    EXPECT_TRUE(Ivl::ChecksLeading(ZOV_SQL_INTERVAL_YEAR, ZOV_C_INTERVAL_MONTH));
    EXPECT_TRUE(Ivl::ChecksLeading(ZOV_SQL_INTERVAL_HOUR_TO_SECOND, ZOV_C_INTERVAL_MINUTE_TO_SECOND));
    // The leading value passes through unchanged and is not checked. In the case table, 5 hours to
    // hours likewise succeed with a leading precision of 0.
    EXPECT_FALSE(Ivl::ChecksLeading(ZOV_SQL_INTERVAL_DAY, ZOV_C_INTERVAL_DAY));
    EXPECT_FALSE(Ivl::ChecksLeading(ZOV_SQL_INTERVAL_YEAR, ZOV_C_INTERVAL_YEAR));
    // Leading with a coarser unit makes the value smaller: 49 hours lead with 2 days. No check is
    // asked for.
    EXPECT_FALSE(Ivl::ChecksLeading(ZOV_SQL_INTERVAL_HOUR, ZOV_C_INTERVAL_DAY_TO_HOUR));
    EXPECT_FALSE(Ivl::ChecksLeading(ZOV_SQL_INTERVAL_MONTH, ZOV_C_INTERVAL_YEAR_TO_MONTH));
}
