/*
 * Checks year-month intervals as values: text is parsed into a year, a month and a sign, printed
 * with a two-digit month, added, scaled by numbers and ordered. Make builds the operands, and most
 * results are compared through ToString, so the arithmetic checks also depend on parsing and
 * printing.
 */
#include "Support/TypedDataWrapper/ZOVYearMonthInterval.h"

#include "ZOVTestUtils.h"

#include <gtest/gtest.h>

#include <string>

using Varav::Support::ZOVExactNumericType;
using Varav::Support::ZOVYearMonthInterval;
using ZOVTest::ExpectError;

namespace
{

// The argument true makes bad text raise an error. With false the constructor returns normally and
// the caller has to ask IsValid.
ZOVYearMonthInterval Make(const char* in_text)
{
    return ZOVYearMonthInterval(in_text, true);
}

TEST(ZOVYearMonthIntervalTest, ParsesAndPrints)
{
    struct Case
    {
        const char* text;
        uint32_t year;
        uint32_t month;
        bool isNegative;
        const char* printed;
    };
    // A plus is accepted before the year or the month and is not printed. A zero interval drops
    // its minus, so "-0-0" prints as "0-00".
    const Case kCases[] = {
        {"1-6", 1, 6, false, "1-06"},    {"-1-6", 1, 6, true, "-1-06"},
        {"+1-6", 1, 6, false, "1-06"},   {"1-+6", 1, 6, false, "1-06"},
        {"-0-0", 0, 0, false, "0-00"},   {"5-3", 5, 3, false, "5-03"},
        {"-1-11", 1, 11, true, "-1-11"}, {"999999999-11", 999999999, 11, false, "999999999-11"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        ZOVYearMonthInterval v = Make(c.text);
        EXPECT_EQ(c.year, v.year);
        EXPECT_EQ(c.month, v.month);
        EXPECT_EQ(c.isNegative, v.isNegative);
        EXPECT_EQ(c.printed, v.ToString());
    }
}

TEST(ZOVYearMonthIntervalTest, RejectsBadText)
{
    struct Case
    {
        const char* text;
        const char* key;
        const char* param;
    };
    // A leading minus is taken off before the text is reported, so "-5" gives the parameter "5". A
    // ten-digit year breaks the nine-digit limit, but in the last row the unreadable month decides
    // which error is raised.
    const Case kCases[] = {
        {"5", "InvalidYearMonthIntervalValue", "5"},
        {"-5", "InvalidYearMonthIntervalValue", "5"},
        {"1-", "InvalidYearMonthIntervalValue", "1-"},
        {"-1", "InvalidYearMonthIntervalValue", "1"},
        {"1-2-3", "InvalidYearMonthIntervalValue", "1-2-3"},
        {"1--5", "InvalidYearMonthIntervalValue", "1--5"},
        {"1 -5", "InvalidYearMonthIntervalValue", "1 -5"},
        {"1-12", "InvalidYearMonthIntervalValue", "1-12"},
        {"1000000000-0", "LeadingPrecisionExceeded", "9"},
        {"10000000000-x", "InvalidYearMonthIntervalValue", "10000000000-x"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        ExpectError([&] { Make(c.text); }, c.key, {c.param});
    }
    ZOVYearMonthInterval v;
    // The text is 4 characters long and the leading precision is 1, so the two-digit year fails
    // and the error names the limit, not the text.
    ExpectError([&] { v.Set("10-0", 4, 1, true); }, "LeadingPrecisionExceeded", {"1"});
    ZOVYearMonthInterval quiet("1-12", false);
    EXPECT_EQ(1u, quiet.year);
    EXPECT_EQ(12u, quiet.month);
    EXPECT_FALSE(quiet.IsValid());
    // Unreadable text leaves the largest 32-bit value in both fields, far above the valid maximum
    // of 999999999 years and 11 months.
    ZOVYearMonthInterval marker("x-1", false);
    EXPECT_EQ(4294967295u, marker.year);
    EXPECT_EQ(4294967295u, marker.month);
    EXPECT_TRUE(ZOVYearMonthInterval::Validate(999999999u, 11u));
    EXPECT_FALSE(ZOVYearMonthInterval::Validate(1u, 12u));
    ExpectError([] { ZOVYearMonthInterval x(1u, 12u, false); }, "InvalidYearMonthIntervalValue", {"1-12"});
}

TEST(ZOVYearMonthIntervalTest, Arithmetic)
{
    struct Case
    {
        const char* left;
        char op;
        const char* right;
        const char* result;
    };
    // Months carry and borrow across years: 0-11 plus 0-1 is 12 months, or 1-00, and -2-03 minus
    // -1-05 is -27 + 17 = -10 months, or -0-10.
    const Case kCases[] = {
        {"0-11", '+', "0-1", "1-00"},   {"1-00", '-', "0-1", "0-11"},     {"-1-00", '+', "0-06", "-0-06"},
        {"0-06", '+', "-0-06", "0-00"}, {"-2-03", '-', "-1-05", "-0-10"}, {"3-0", '+', "-5-0", "-2-00"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::string(c.left) + c.op + c.right);
        const ZOVYearMonthInterval left = Make(c.left);
        const ZOVYearMonthInterval right = Make(c.right);
        EXPECT_EQ(c.result, ('+' == c.op ? left + right : left - right).ToString());
    }
    // An equal and opposite sum is a positive zero also when accumulated in place.
    ZOVYearMonthInterval sum = Make("0-06");
    sum += Make("-0-06");
    EXPECT_EQ("0-00", sum.ToString());
    EXPECT_FALSE(sum.isNegative);
    ExpectError([] { Make("999999999-11") + Make("0-1"); }, "InvalidYearMonthIntervalValue",
                {"1000000000-00"});

    // Scaling works on the total in months and cuts the fraction toward zero: 1-06 is 18 months,
    // 18 / 4 = 4.5 gives 0-04, and 18 / -4.0 gives -0-04.
    EXPECT_EQ("4-06", (Make("1-06") * 3).ToString());
    EXPECT_EQ("0-04", (Make("1-06") / 4).ToString());
    EXPECT_EQ("-0-04", (Make("1-06") / -4.0).ToString());
    EXPECT_EQ("2-03", (Make("1-06") * 1.5).ToString());
    EXPECT_EQ("-2-03", (Make("1-06") * ZOVExactNumericType("-1.5", true)).ToString());
    EXPECT_EQ("0-09", (Make("1-06") / ZOVExactNumericType(2)).ToString());
    // This is 4800000000 months, more than 32 unsigned bits hold, so the total needs a wider type.
    EXPECT_EQ("400000000-00", (Make("400000000-0") * 1).ToString());
    ExpectError([] { Make("500000000-0") * 2; }, "IntervalArithOverflow", {"*"});
    ExpectError([] { Make("500000000-0") * 2.0; }, "IntervalArithOverflow", {"*"});
    ExpectError([] { Make("500000000-0") / 0.25; }, "IntervalFieldOverflow", {});
    EXPECT_EQ("0-00", (Make("-0-01") * 0).ToString());
    // Half of one month is cut to zero, and that zero must lose the minus of its operand.
    EXPECT_FALSE((Make("-0-01") / 2).isNegative);
}

TEST(ZOVYearMonthIntervalTest, Ordering)
{
    // The texts stand in ascending order, so comparing the indexes i and j gives the expected
    // result for each pair.
    const char* const kOrdered[] = {"-2-00", "-1-11", "-0-01", "0-00", "0-11", "1-00"};
    const int count = 6;
    for (int i = 0; i < count; ++i)
    {
        for (int j = 0; j < count; ++j)
        {
            SCOPED_TRACE(std::string(kOrdered[i]) + " vs " + kOrdered[j]);
            EXPECT_EQ(i < j, Make(kOrdered[i]) < Make(kOrdered[j]));
            EXPECT_EQ(i == j, Make(kOrdered[i]) == Make(kOrdered[j]));
            EXPECT_EQ(i >= j, Make(kOrdered[i]) >= Make(kOrdered[j]));
        }
    }
}

} // namespace
