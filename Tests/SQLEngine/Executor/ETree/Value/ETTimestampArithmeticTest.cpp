/*
 * Checks timestamp arithmetic by calling the static functions directly, without building an
 * expression node. One test walks a table of starts, steps and amounts, sends each row through
 * Apply and compares either the moved timestamp or the overflow error. The other tests cover a
 * combined duration, a start that is no real date, and the conversion of fractions to nanoseconds.
 * The functions change the timestamp they are given, so the table test builds a new one for each
 * row. CatchETError turns a thrown error into a value, so an expected failure does not end the
 * loop.
 */
#include "SQLEngine/Executor/ETree/Value/ETTimestampArithmetic.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Executor/ETree/ETValueTestNodes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace Varav
{
namespace Tests
{
namespace ETTimestampArithmeticTest
{

using SQLEngine::ETTimestampArithmetic;
using Support::ZOVTimestamp;

enum Step
{
    STEP_MONTHS,
    STEP_DAYS,
    STEP_HOURS,
    STEP_MINUTES,
    STEP_SECONDS,
    STEP_NANOSECONDS
};

struct StepCase
{
    const char* m_start;
    Step m_step;
    // Signed: a negative amount moves back, so -13 months from 2000-01-15 gives 1998-12-15.
    int64_t m_amount;
    // The moved timestamp, or null when the step overflows.
    const char* m_expected;
};

// The extreme amounts overflow as months, days, hours, minutes or seconds, but as nanoseconds they
// span only about 292 years and stay inside the calendar.
const int64_t kMaxAmount = std::numeric_limits<int64_t>::max();
const int64_t kMinAmount = std::numeric_limits<int64_t>::min();

// A start before year 1 is accepted if the result is not: one month after -0001-12-15 is
// 0001-01-15, as there is no year 0, while one month before 0001-01-15 overflows. Fractions carry
// into seconds: .8 plus 1500000000 nanoseconds is 2.3 seconds.
const StepCase kStepCases[] = {
    {"2020-01-31 10:00:00", STEP_MONTHS, 1, "2020-02-29 10:00:00"},
    {"2021-01-31 10:00:00", STEP_MONTHS, 1, "2021-02-28 10:00:00"},
    {"2000-02-29 00:00:00", STEP_MONTHS, 12, "2001-02-28 00:00:00"},
    {"2000-12-15 00:00:00", STEP_MONTHS, 12, "2001-12-15 00:00:00"},
    {"2000-01-15 00:00:00", STEP_MONTHS, -13, "1998-12-15 00:00:00"},
    {"2024-11-30 08:00:00.25", STEP_MONTHS, 3, "2025-02-28 08:00:00.25"},
    {"9999-11-30 00:00:00", STEP_MONTHS, 1, "9999-12-30 00:00:00"},
    {"9999-12-01 00:00:00", STEP_MONTHS, 1, nullptr},
    {"0001-01-15 00:00:00", STEP_MONTHS, -1, nullptr},
    {"-0001-12-15 00:00:00", STEP_MONTHS, 1, "0001-01-15 00:00:00"},
    {"2020-01-01 00:00:00", STEP_MONTHS, kMinAmount, nullptr},
    {"2020-01-01 00:00:00", STEP_MONTHS, kMaxAmount, nullptr},
    {"1999-12-31 23:00:00", STEP_DAYS, 1, "2000-01-01 23:00:00"},
    {"2000-03-01 00:00:00", STEP_DAYS, -1, "2000-02-29 00:00:00"},
    {"2020-01-01 00:00:00", STEP_DAYS, 65535, "2199-06-06 00:00:00"},
    {"9999-12-31 23:59:59", STEP_DAYS, 1, nullptr},
    {"0001-01-01 12:00:00", STEP_DAYS, -1, nullptr},
    {"2020-01-01 00:00:00", STEP_DAYS, kMaxAmount, nullptr},
    {"2020-01-01 00:00:00", STEP_DAYS, kMinAmount, nullptr},
    {"2000-02-28 23:30:00", STEP_HOURS, 25, "2000-03-01 00:30:00"},
    {"2000-03-01 00:30:00", STEP_HOURS, -25, "2000-02-28 23:30:00"},
    {"2020-01-01 00:00:00", STEP_HOURS, kMaxAmount, nullptr},
    {"2000-03-01 00:00:00", STEP_MINUTES, -1441, "2000-02-28 23:59:00"},
    {"2020-01-01 00:00:00", STEP_MINUTES, kMinAmount, nullptr},
    {"2000-01-01 00:00:00", STEP_SECONDS, -1, "1999-12-31 23:59:59"},
    {"2020-12-31 23:59:59", STEP_SECONDS, 1, "2021-01-01 00:00:00"},
    {"2020-01-01 00:00:00", STEP_SECONDS, kMinAmount, nullptr},
    {"2000-01-01 00:00:00.8", STEP_NANOSECONDS, 1500000000, "2000-01-01 00:00:02.3"},
    {"2000-01-01 00:00:00", STEP_NANOSECONDS, -1, "1999-12-31 23:59:59.999999999"},
    {"9999-12-31 23:59:59.999999999", STEP_NANOSECONDS, 1, nullptr},
    {"0001-01-01 00:00:00", STEP_NANOSECONDS, -1, nullptr},
    {"0001-01-01 00:00:00.5", STEP_NANOSECONDS, -500000000, "0001-01-01 00:00:00"},
    {"2020-01-01 00:00:00", STEP_NANOSECONDS, kMaxAmount, "2312-04-11 23:47:16.854775807"},
    {"2020-01-01 00:00:00", STEP_NANOSECONDS, kMinAmount, "1727-09-22 00:12:43.145224192"},
    {"2020-01-01 00:00:00", STEP_HOURS, kMinAmount, nullptr},
    {"2020-01-01 00:00:00", STEP_MINUTES, kMaxAmount, nullptr},
    {"2020-01-01 00:00:00", STEP_SECONDS, kMaxAmount, nullptr},
};

// Moves the timestamp in place and lets errors pass to the caller. A new Step value needs a case
// here, since without one the timestamp would stay unmoved and no error would be raised.
void Apply(ZOVTimestamp& io_timestamp, Step in_step, int64_t in_amount)
{
    switch (in_step)
    {
    case STEP_MONTHS:
        ETTimestampArithmetic::AddMonths(io_timestamp, in_amount);
        break;
    case STEP_DAYS:
        ETTimestampArithmetic::AddDays(io_timestamp, in_amount);
        break;
    case STEP_HOURS:
        ETTimestampArithmetic::AddHours(io_timestamp, in_amount);
        break;
    case STEP_MINUTES:
        ETTimestampArithmetic::AddMinutes(io_timestamp, in_amount);
        break;
    case STEP_SECONDS:
        ETTimestampArithmetic::AddSeconds(io_timestamp, in_amount);
        break;
    case STEP_NANOSECONDS:
        ETTimestampArithmetic::AddNanoseconds(io_timestamp, in_amount);
        break;
    }
}

TEST(ETTimestampArithmeticTest, StepsCarryAndKeepTheDayInTheMonth)
{
    for (const StepCase& c : kStepCases)
    {
        SCOPED_TRACE(std::string(c.m_start) + " step " + std::to_string(c.m_step) + " by " +
                     std::to_string(c.m_amount));
        ZOVTimestamp timestamp(c.m_start, true);
        // The lambda captures the timestamp by reference, so the moved value can be read after the
        // call.
        const ETValueTest::CaughtETError caught =
            ETValueTest::CatchETError([&]() { Apply(timestamp, c.m_step, c.m_amount); });
        if (nullptr == c.m_expected)
        {
            EXPECT_TRUE(caught.m_thrown);
            EXPECT_EQ("DatetimeFieldOverflow", caught.m_key);
            EXPECT_EQ("22008", caught.m_sqlState);
        }
        else
        {
            // After an unexpected throw the timestamp has no meaningful value to compare, so the
            // test stops here.
            ASSERT_FALSE(caught.m_thrown) << caught.m_key;
            // Both sides are printed with nine fraction digits, so a difference of one nanosecond
            // shows.
            EXPECT_EQ(ZOVTimestamp(c.m_expected, true).ToString(9), timestamp.ToString(9));
        }
    }
}

TEST(ETTimestampArithmeticTest, DurationCombinesDaysSecondsAndNanoseconds)
{
    ZOVTimestamp timestamp("2020-01-31 22:00:00", true);
    // One day leads to February 1 at 22:00, and 2:03:04.5 more crosses midnight into February 2 at
    // 00:03:04.5.
    ETTimestampArithmetic::AddDuration(timestamp, 1, 2 * 3600 + 3 * 60 + 4, 500000000);
    EXPECT_EQ(ZOVTimestamp("2020-02-02 00:03:04.5", true).ToString(9), timestamp.ToString(9));

    // Negating all three parts must lead back to the exact start.
    ETTimestampArithmetic::AddDuration(timestamp, -1, -(2 * 3600 + 3 * 60 + 4), -500000000);
    EXPECT_EQ(ZOVTimestamp("2020-01-31 22:00:00", true).ToString(9), timestamp.ToString(9));
}

TEST(ETTimestampArithmeticTest, AnInvalidStartIsRefused)
{
    ZOVTimestamp timestamp;
    // Month 13 makes the start invalid, which is reported under a different key than an overflow
    // of the result.
    timestamp.month = 13;
    const ETValueTest::CaughtETError caught =
        ETValueTest::CatchETError([&]() { ETTimestampArithmetic::AddDays(timestamp, 1); });
    EXPECT_TRUE(caught.m_thrown);
    EXPECT_EQ("InvalidDatetimeValue", caught.m_key);
}

// The fraction is a whole number of units at m_from decimal digits, of which m_to digits are kept:
// 123456 at 6 digits cut to 3 is .123, or 123000000 nanoseconds.
struct FractionCase
{
    uint32_t m_fraction;
    int16_t m_from;
    int16_t m_to;
    // Needs 64 bits, because with no decimal digits the fraction counts whole seconds: 7 becomes
    // 7000000000.
    int64_t m_nanoseconds;
};

// Digits are cut, not rounded, so 123456789 kept to 0 digits is 0. The last row goes outside 0 to
// 9 at both ends: -1 acts as 0 and 12 cuts nothing, so 12 gives 12 seconds.
const FractionCase kFractionCases[] = {
    {5, 1, 9, 500000000},  {500000, 6, 6, 500000000},    {123456, 6, 3, 123000000}, {123, 3, 6, 123000000},
    {123456789, 9, 0, 0},  {123456789, 9, 9, 123456789}, {999, 3, 9, 999000000},    {1, 0, 9, 1000000000},
    {7, 0, 0, 7000000000}, {12, -1, 12, 12000000000},
};

TEST(ETTimestampArithmeticTest, FractionsAreRescaledAndCut)
{
    for (const FractionCase& c : kFractionCases)
    {
        SCOPED_TRACE(std::to_string(c.m_fraction) + " from " + std::to_string(c.m_from) + " to " +
                     std::to_string(c.m_to));
        EXPECT_EQ(c.m_nanoseconds,
                  ETTimestampArithmetic::FractionToNanoseconds(c.m_fraction, c.m_from, c.m_to));
    }
}

} // namespace ETTimestampArithmeticTest
} // namespace Tests
} // namespace Varav
