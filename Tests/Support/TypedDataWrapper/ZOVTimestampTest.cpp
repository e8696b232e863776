/*
 * Covers a date and time value with a signed year and a nanosecond fraction: checked and unchecked
 * parsing, printing, ordering, whole-day arithmetic and negation of the year. Parsing handles the
 * date and time parts separately, which shows in the error parameters and in what happens when one
 * part is absent. A missing date is taken from the local clock, so that test has a fixture which
 * changes the process-wide TZ variable and puts it back. The remaining tests do not depend on the
 * time zone.
 */
#include "Support/TypedDataWrapper/ZOVTimestamp.h"

#include "ZOVTestUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

using Varav::Support::ZOVTimestamp;
using ZOVTest::Catch;
using ZOVTest::ExpectError;

namespace
{

ZOVTimestamp TS(const char* in_text)
{
    return ZOVTimestamp(in_text, true);
}

// The time-only form reads today's local date: pin the zone so the expectation is computed in
// the same one.
class ZOVTimestampClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // May be null. An unset variable has to be told apart from one set to an empty string,
        // because TearDown restores the two differently.
        const char* zone = std::getenv("TZ");
        m_hadZone = (nullptr != zone);
        if (m_hadZone)
        {
            // Copied before the setenv call below, which may invalidate the pointer that getenv
            // returned.
            m_zone = zone;
        }
        setenv("TZ", "Asia/Tokyo", 1);
        // localtime_r is not required to reread TZ, so the new zone has to be loaded explicitly.
        tzset();
    }

    void TearDown() override
    {
        if (m_hadZone)
        {
            setenv("TZ", m_zone.c_str(), 1);
        }
        else
        {
            // Setting TZ to an empty string would not be the same as removing it, so a variable
            // that did not exist is removed again.
            unsetenv("TZ");
        }
        // Reloads the zone so that tests which run later in this process see the restored setting.
        tzset();
    }

    bool m_hadZone = false;
    std::string m_zone;
};

TEST(ZOVTimestampTest, Parses)
{
    struct Case
    {
        const char* text;
        ZOVTimestamp expected;
    };
    const Case kCases[] = {
        {"2001-02-03", ZOVTimestamp(2001, 2, 3, 0, 0, 0, 0)},
        {"2001-02-03 ", ZOVTimestamp(2001, 2, 3, 0, 0, 0, 0)},
        {"2001-02-03 04:05:06", ZOVTimestamp(2001, 2, 3, 4, 5, 6, 0)},
        {"2001-02-03 04:05:06.1", ZOVTimestamp(2001, 2, 3, 4, 5, 6, 100000000)},
        {"2001-02-03 04:05:06.789", ZOVTimestamp(2001, 2, 3, 4, 5, 6, 789000000)},
        {"-0044-03-15 12:00:00.000000001", ZOVTimestamp(-44, 3, 15, 12, 0, 0, 1)},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.expected, TS(c.text));
    }
    // A date alone keeps the time of day already held.
    ZOVTimestamp held = TS("1999-09-09 10:11:12");
    // Compare with the call below, where a trailing space alone changes the result.
    held.Set("2001-02-03", true);
    EXPECT_EQ(ZOVTimestamp(2001, 2, 3, 10, 11, 12, 0), held);
    // The space announces a time part, and an empty one means midnight, so 10:11:12 is cleared.
    held.Set("2001-02-04 ", true);
    EXPECT_EQ(ZOVTimestamp(2001, 2, 4, 0, 0, 0, 0), held);
    ZOVTimestamp wide;
    wide.Set(Varav::Support::varav_wstring("2010-10-10 10:10:10"), true);
    EXPECT_EQ(ZOVTimestamp(2010, 10, 10, 10, 10, 10, 0), wide);
}

TEST(ZOVTimestampTest, RejectsMalformedText)
{
    struct Case
    {
        const char* text;
        const char* key;
        const char* param;
    };
    // The parameter shows which part failed. A badly formed time reports only the text after the
    // date, with the separator included if it is not a space, hence "T04:05:06". A bad date, or
    // numbers that are readable but out of range, report the whole text.
    const Case kCases[] = {
        {"2001-02-03T04:05:06", "InvalidTimestampFormat", "T04:05:06"},
        {"2001-02-03  04:05:06", "InvalidTimestampFormat", " 04:05:06"},
        {"2001-02-03 04:05:06.1234567890", "InvalidTimestampFormat", "04:05:06.1234567890"},
        {"2001-02-03 04-05-06", "InvalidTimestampFormat", "04-05-06"},
        {"2001-02-03 04:05:06.", "InvalidTimestampValue", "04:05:06."},
        {"2001-02-03 04:05:0x", "InvalidTimestampValue", "04:05:0x"},
        {"2001-0203", "InvalidTimestampFormat", "2001-0203"},
        {"2001-02-3", "InvalidTimestampFormat", "2001-02-3"},
        {"20a1-02-03", "InvalidTimestampValue", "20a1-02-03"},
        {"2001-02-+3 04:05:06", "InvalidTimestampValue", "2001-02-+3 04:05:06"},
        {"-10:11:12", "InvalidTimestampFormat", "-10:11:12"},
        {"123456", "InvalidTimestampFormat", "123456"},
        {"2001-02-29 04:05:06", "InvalidTimestampValue", "2001-02-29 04:05:06"},
        {"2001-02-03 24:00:00", "InvalidTimestampValue", "2001-02-03 24:00:00"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        ExpectError([&] { TS(c.text); }, c.key, {c.param});
    }
    ZOVTimestamp quiet("2001-02-03 04-05-06", false);
    // The date was readable, yet it is overwritten too: a malformed time invalidates the whole
    // object. The year is signed 16-bit, so its marker is 32767 and not 65535.
    EXPECT_EQ(32767, quiet.year);
    EXPECT_EQ(65535, quiet.month);
    EXPECT_EQ(65535, quiet.second);
    EXPECT_EQ(4294967295u, quiet.fraction);
    ZOVTimestamp leap("2001-02-29 04:05:06", false);
    // 2001 is not a leap year, but the text is well formed, so the quiet parse keeps day 29 and
    // only IsValid reveals the problem.
    EXPECT_EQ(29, leap.day);
    EXPECT_FALSE(leap.IsValid());
    ExpectError([] { ZOVTimestamp t(2001, 2, 29, 0, 0, 0, 0); }, "InvalidDatetimeValue", {});
}

TEST_F(ZOVTimestampClockTest, TimeAloneTakesTodaysLocalDate)
{
    // Allows a second try in case the first one straddles midnight, when the expected date would
    // be ambiguous.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        std::time_t before = std::time(nullptr);
        ZOVTimestamp parsed = TS("10:11:12");
        // The parse lies between two clock readings; if both fall on the same local day, the parse
        // must have used that day as well.
        std::time_t after = std::time(nullptr);
        std::tm local;
        localtime_r(&after, &local);
        std::tm localBefore;
        localtime_r(&before, &localBefore);
        if (local.tm_mday != localBefore.tm_mday)
        {
            continue; // midnight passed during the parse
        }
        // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
        EXPECT_EQ(ZOVTimestamp(static_cast<int16_t>(local.tm_year + 1900),
                               static_cast<uint16_t>(local.tm_mon + 1), static_cast<uint16_t>(local.tm_mday),
                               10, 11, 12, 0),
                  parsed);
        return;
    }
}

TEST(ZOVTimestampTest, UncheckedSet)
{
    struct Case
    {
        const char* text;
        ZOVTimestamp expected;
    };
    // Unlike Set, this entry point accepts a 'T' between date and time.
    const Case kCases[] = {
        {"2001-02-03 04:05:06", ZOVTimestamp(2001, 2, 3, 4, 5, 6, 0)},
        {"2001-02-03T04:05:06.5", ZOVTimestamp(2001, 2, 3, 4, 5, 6, 500000000)},
        {"-0001-12-31 23:59:59.123456789", ZOVTimestamp(-1, 12, 31, 23, 59, 59, 123456789)},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        ZOVTimestamp ts;
        // A nonzero start value shows that text without a fraction resets the field to 0 instead
        // of leaving it alone.
        ts.fraction = 77;
        ts.UncheckedSet(c.text, static_cast<uint32_t>(std::string(c.text).size()));
        EXPECT_EQ(c.expected, ts);
    }
    ZOVTimestamp keeps;
    keeps.fraction = 77;
    // The text is longer than the 19 characters of date and time, but what follows is not a point,
    // so the fraction is neither read nor cleared.
    keeps.UncheckedSet("2001-02-03 04:05:06x1", 21);
    EXPECT_EQ(77u, keeps.fraction);
}

TEST(ZOVTimestampTest, Prints)
{
    const ZOVTimestamp ts(2001, 2, 3, 4, 5, 6, 123456789);
    EXPECT_EQ("2001-02-03 04:05:06.123", ts.ToString(3));
    EXPECT_EQ("2001-02-03 04:05:06", ts.ToString(0));
    EXPECT_EQ("2001-02-03 04:05:06.123456789", ts.ToString(12));
    EXPECT_EQ("2001-02-03 04:05:06", ZOVTimestamp(2001, 2, 3, 4, 5, 6, 0).ToString(9));
    EXPECT_EQ("-0044-03-15 00:00:00.000000001", ZOVTimestamp(-44, 3, 15, 0, 0, 0, 1).ToString(9));
    char* text = ts.ToCharArray(6);
    EXPECT_STREQ("2001-02-03 04:05:06.123456", text);
    // This overload returns a new array that the caller owns and must release with delete[].
    delete[] text;
    char buffer[32];
    // No size is passed, so the caller must provide enough room: this text takes 29 characters and
    // a terminator.
    ts.ToCharArray(buffer, 9);
    EXPECT_STREQ("2001-02-03 04:05:06.123456789", buffer);
    // The length is 23 plus the fraction digits, so 3 gives 26; the next check asks for 10 but
    // gets 32, because the digits are capped at nine.
    EXPECT_EQ(26u, ZOVTimestamp::GetBufferLength(3));
    EXPECT_EQ(32u, ZOVTimestamp::GetBufferLength(10));
    ZOVTimestamp marker("bad text", false);
    ExpectError([&] { marker.ToString(3); }, "NumToStrConvFailed", {});
}

TEST(ZOVTimestampTest, Orders)
{
    // The year -1 entry has the latest month and day of the list, yet must come first, so the
    // signed year has to decide before the other fields do.
    const ZOVTimestamp ordered[] = {
        ZOVTimestamp(-1, 12, 31, 23, 0, 0, 0), ZOVTimestamp(2000, 1, 1, 0, 0, 0, 0),
        ZOVTimestamp(2000, 1, 1, 0, 0, 0, 1),  ZOVTimestamp(2000, 1, 1, 0, 0, 1, 0),
        ZOVTimestamp(2000, 1, 1, 0, 1, 0, 0),  ZOVTimestamp(2000, 1, 1, 1, 0, 0, 0),
        ZOVTimestamp(2000, 1, 2, 0, 0, 0, 0),  ZOVTimestamp(2000, 2, 1, 0, 0, 0, 0),
    };
    for (int i = 0; i < 8; ++i)
    {
        for (int j = 0; j < 8; ++j)
        {
            EXPECT_EQ(i == j, ordered[i] == ordered[j]);
            EXPECT_EQ(i != j, ordered[i] != ordered[j]);
            EXPECT_EQ(i < j, ordered[i] < ordered[j]);
            EXPECT_EQ(i > j, ordered[i] > ordered[j]);
            EXPECT_EQ(i <= j, ordered[i] <= ordered[j]);
            EXPECT_EQ(i >= j, ordered[i] >= ordered[j]);
        }
    }
}

TEST(ZOVTimestampTest, DayArithmetic)
{
    // 31 January plus 29 days lands on the leap day of 2000, and the time of day is carried over
    // unchanged.
    EXPECT_EQ(ZOVTimestamp(2000, 2, 29, 13, 14, 15, 16), ZOVTimestamp(2000, 1, 31, 13, 14, 15, 16) + 29);
    // There is no year zero: the day before 0001-01-01 belongs to year -1.
    EXPECT_EQ(ZOVTimestamp(-1, 12, 31, 1, 0, 0, 0), ZOVTimestamp(1, 1, 1, 1, 0, 0, 0) - 1);
    // Only the dates count. These values are one second apart but give 1.0, while the next pair is
    // almost a full day apart and gives 0.0.
    EXPECT_EQ(1.0, ZOVTimestamp(2001, 1, 2, 0, 0, 0, 0) - ZOVTimestamp(2001, 1, 1, 23, 59, 59, 0));
    EXPECT_EQ(0.0, ZOVTimestamp(2001, 1, 1, 23, 59, 59, 0) - ZOVTimestamp(2001, 1, 1, 0, 0, 0, 0));
    // Past 9999-12-31 is a datetime field overflow (22008), not a formatting failure.
    ExpectError([] { ZOVTimestamp(9999, 12, 31, 23, 0, 0, 0) + 1; }, "DatetimeFieldOverflow", {});
    EXPECT_EQ(34, Catch([] { ZOVTimestamp(9999, 12, 31, 23, 0, 0, 0) + 1; }).diagState);
    // The day count itself exceeds 32 bits, so it must not be narrowed before the range check.
    ExpectError([] { ZOVTimestamp(2000, 1, 1, 0, 0, 0, 0) + 9000000000000LL; }, "DatetimeFieldOverflow", {});
    // The lower end reports differently from the upper one: an invalid date, with the computed day
    // as the parameter.
    ExpectError([] { ZOVTimestamp(-4713, 1, 1, 0, 0, 0, 0) - 1; }, "InvalidDateValue", {"-4714-12-31"});
    // Parsed quietly so that the object holds an impossible date; both operators below have to
    // check their operand before calculating.
    ZOVTimestamp invalid("2001-02-29 00:00:00", false);
    ExpectError([&] { invalid + 1; }, "InvalidDatetimeValue", {});
    ExpectError([&] { invalid - ZOVTimestamp(); }, "InvalidDatetimeValue", {});
}

TEST(ZOVTimestampTest, Negation)
{
    ZOVTimestamp ts(1999, 5, 5, 1, 2, 3, 4);
    -ts;
    // Negation changes the object in place and acts on the year.
    EXPECT_EQ(-1999, ts.year);
    ZOVTimestamp far(5000, 1, 1, 1, 2, 3, 4);
    ExpectError([&] { -far; }, "InvalidTimestampValue", {"-5000-01-01 01:02:03.000000004"});
    // The year is flipped before the range check throws, so the object keeps the rejected value; a
    // caller that catches the error must not go on using it as if unchanged.
    EXPECT_EQ(-5000, far.year);
    ZOVTimestamp tooWide;
    // Written straight into the field, since the year is beyond 9999. This gives the overflow key,
    // whereas -5000 above was reported as an invalid value.
    tooWide.year = 12000;
    ExpectError([&] { -tooWide; }, "DatetimeFieldOverflow", {});
}

} // namespace
