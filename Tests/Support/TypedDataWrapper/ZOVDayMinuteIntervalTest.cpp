/*
 * Checks three interval kinds that have no seconds: day to hour, day to minute and hour to minute.
 * Short helpers parse text and throw on failure, and the tests mostly compare the printed form of
 * a result with the expected text. Day to minute carries the bulk of the cases; the other two are
 * sampled where their separators, bounds or totals differ. Throughout, the leading field may reach
 * 999999999, the later fields keep clock limits, and a zero interval has no sign.
 */
#include "Support/TypedDataWrapper/ZOVDayHourInterval.h"
#include "Support/TypedDataWrapper/ZOVDayMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVHourMinuteInterval.h"

#include "ZOVTestUtils.h"

#include <gtest/gtest.h>

#include <string>

using Varav::Support::ZOVDayHourInterval;
using Varav::Support::ZOVDayMinuteInterval;
using Varav::Support::ZOVExactNumericType;
using Varav::Support::ZOVHourMinuteInterval;
using ZOVTest::ExpectError;

// The day-time kinds without seconds share their rules; each is checked on its own separators,
// bounds and totals.
namespace
{

ZOVDayMinuteInterval DM(const char* in_text)
{
    return ZOVDayMinuteInterval(in_text, true);
}

ZOVDayHourInterval DH(const char* in_text)
{
    return ZOVDayHourInterval(in_text, true);
}

ZOVHourMinuteInterval HM(const char* in_text)
{
    return ZOVHourMinuteInterval(in_text, true);
}

TEST(ZOVDayMinuteIntervalTest, ParsesAndPrints)
{
    struct Case
    {
        const char* text;
        const char* printed;
    };
    // Input may leave out padding and may put a plus sign on any field. Output pads every field
    // but the first to two digits, and negative zero prints without its sign.
    const Case kCases[] = {
        {"1 2:30", "1 02:30"},   {"-1 2:30", "-1 02:30"}, {"0 0:0", "0 00:00"},
        {"-0 00:00", "0 00:00"}, {"+1 +2:+3", "1 02:03"}, {"999999999 23:59", "999999999 23:59"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.printed, DM(c.text).ToString());
    }
    EXPECT_FALSE(DM("-0 00:00").isNegative);
    ZOVDayMinuteInterval v = DM("1 2:30");
    EXPECT_EQ(1u, v.day);
    EXPECT_EQ(2u, v.hour);
    EXPECT_EQ(30u, v.minute);

    EXPECT_EQ("3 07", DH("3 7").ToString());
    EXPECT_EQ("-3 04", DH("-3 4").ToString());
    EXPECT_EQ("25:07", HM("25:7").ToString());
    // Hours lead in this kind, so the limit of 23 does not apply and 25 is valid.
    EXPECT_TRUE(HM("25:30").IsValid());
}

TEST(ZOVDayMinuteIntervalTest, RejectsBadText)
{
    // These fail for a missing or extra field, a wrong or doubled separator, a field out of range
    // or a letter, and each must be quoted back in full.
    const char* const kDayMinuteBad[] = {"1:30",  "1 2",     "1 2:30:00", "1  2:30",
                                         "1:2 3", "1 24:00", "1 2:60",    "a 1:1"};
    for (const char* text : kDayMinuteBad)
    {
        SCOPED_TRACE(text);
        ExpectError([&] { DM(text); }, "InvalidDayMinuteIntervalValue", {text});
    }
    // Quiet parsing of well-formed text keeps an out-of-range field, and IsValid() reports it.
    // Text of the wrong shape instead sets fields to the marker 4294967295.
    ZOVDayMinuteInterval quiet("1 24:00", false);
    EXPECT_EQ(24u, quiet.hour);
    EXPECT_FALSE(quiet.IsValid());
    ZOVDayMinuteInterval quietMinute("-1 2:60", false);
    EXPECT_EQ(60u, quietMinute.minute);
    EXPECT_TRUE(quietMinute.isNegative);
    ZOVDayMinuteInterval marker("1 2", false);
    EXPECT_EQ(4294967295u, marker.day);
    EXPECT_EQ(4294967295u, marker.minute);

    ExpectError([] { DH("3 24"); }, "InvalidDayHourIntervalValue", {"3 24"});
    ExpectError([] { DH("3:07"); }, "InvalidDayHourIntervalValue", {"3:07"});
    ExpectError([] { HM("1:60"); }, "InvalidHourMinuteIntervalValue", {"1:60"});
    // Ten leading digits exceed the default precision of 9, and the error gives the limit, not the
    // text. The next case sets the limit to 2, which "100" exceeds.
    ExpectError([] { HM("1000000000:00"); }, "LeadingPrecisionExceeded", {"9"});
    ExpectError([] { ZOVDayMinuteInterval x(Varav::Support::varav_wstring("100 1:1"), 2, true); },
                "LeadingPrecisionExceeded", {"2"});

    EXPECT_TRUE(ZOVDayMinuteInterval::Validate(999999999u, 23u, 59u));
    EXPECT_FALSE(ZOVDayMinuteInterval::Validate(0u, 24u, 0u));
    EXPECT_FALSE(ZOVDayHourInterval::Validate(1000000000u, 0u));
    EXPECT_TRUE(ZOVHourMinuteInterval::Validate(999999999u, 59u));
    // Built from fields there is no input to quote, so the error text is put together from the
    // fields and the sign.
    ExpectError([] { ZOVDayHourInterval x(1u, 24u, true); }, "InvalidDayHourIntervalValue", {"-1 24"});
}

TEST(ZOVDayMinuteIntervalTest, Arithmetic)
{
    EXPECT_EQ("1 00:00", (DM("0 23:59") + DM("0 00:01")).ToString());
    EXPECT_EQ("2 01", (DH("1 20") + DH("0 05")).ToString());
    EXPECT_EQ("-0:10", (HM("1:50") - HM("2:00")).ToString());
    // The compound form must drop the sign of a zero result just as the plain operator does.
    ZOVHourMinuteInterval sum = HM("0:30");
    sum += HM("-0:30");
    EXPECT_EQ("0:00", sum.ToString());
    EXPECT_EQ("0:00", (HM("0:30") + HM("-0:30")).ToString());

    EXPECT_EQ("4:30", (HM("1:30") * 3).ToString());
    EXPECT_EQ("0 18:00", (DM("1 12:00") / 2).ToString());
    // Results are cut toward zero to the smallest unit of the kind: 25 hours halved give 12, and
    // below 10 minutes divided by -4 give -2.
    EXPECT_EQ("0 12", (DH("1 01") / 2).ToString());
    EXPECT_EQ("-0 00:02", (DM("0 00:10") / -4.0).ToString());
    EXPECT_EQ("1 01:30", (DM("0 17:00") * 1.5).ToString());
    EXPECT_EQ("-0 08:30", (DM("0 17:00") / ZOVExactNumericType(-2)).ToString());
    // 3000000 days are 4320000000 minutes, more than 32 bits can hold, so the total must be kept
    // in a wider type.
    EXPECT_EQ("3000000 00:00", (DM("3000000 00:00") * 1).ToString());
    ExpectError([] { DM("999999999 23:59") + DM("0 00:01"); }, "InvalidDayMinuteIntervalValue",
                {"1000000000 00:00"});
    // The failing operation decides the error. Multiplying to 1000000000 days is an arithmetic
    // overflow naming "*", dividing by a number below 1 is a field overflow, and the sum above is
    // reported as an invalid value.
    ExpectError([] { DM("500000000 00:00") * 2; }, "IntervalArithOverflow", {"*"});
    ExpectError([] { DM("500000000 00:00") * ZOVExactNumericType(2); }, "IntervalArithOverflow", {"*"});
    ExpectError([] { DM("500000000 00:00") / 0.4; }, "IntervalFieldOverflow", {});
    ExpectError([] { HM("500000000:00") / ZOVExactNumericType("0.25", true); }, "IntervalFieldOverflow", {});
    // Minus one minute halved is cut to zero, and the sign has to go with it.
    EXPECT_EQ("0 00:00", (DM("-0 00:01") / 2).ToString());
    EXPECT_EQ("0:00", (HM("0:00") * -7).ToString());
}

TEST(ZOVDayMinuteIntervalTest, OrdersFieldByField)
{
    // Ascending order. A larger magnitude sorts lower among negatives, so -1 00:00 comes before -0
    // 23:59.
    const char* const kOrdered[] = {"-1 00:00", "-0 23:59", "-0 00:01", "0 00:00",
                                    "0 00:59",  "0 01:00",  "1 00:00"};
    const int count = 7;
    for (int i = 0; i < count; ++i)
    {
        for (int j = 0; j < count; ++j)
        {
            SCOPED_TRACE(std::string(kOrdered[i]) + " vs " + kOrdered[j]);
            EXPECT_EQ(i < j, DM(kOrdered[i]) < DM(kOrdered[j]));
            EXPECT_EQ(i > j, DM(kOrdered[i]) > DM(kOrdered[j]));
            EXPECT_EQ(i <= j, DM(kOrdered[i]) <= DM(kOrdered[j]));
            EXPECT_EQ(i != j, DM(kOrdered[i]) != DM(kOrdered[j]));
        }
    }
}

} // namespace
