/*
 * Pins the behaviour of an interval held as one unsigned magnitude and a sign flag. Valid
 * magnitudes end at 999999999, and much of the file checks which operation reports a breach, with
 * which message key, and which one leaves the bad value in the object. The helper Make parses with
 * exceptions on, while quiet parses are built directly so that the leftover fields can be
 * inspected. Zero must come out positive from parsing and arithmetic, because equality, ordering
 * and printing are all checked against it.
 */
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"

#include "ZOVTestUtils.h"

#include <gtest/gtest.h>

#include <string>

using Varav::Support::ZOVExactNumericType;
using Varav::Support::ZOVSingleFieldInterval;
using ZOVTest::Catch;
using ZOVTest::ExpectError;

namespace
{

ZOVSingleFieldInterval Make(const char* in_text)
{
    return ZOVSingleFieldInterval(in_text, true);
}

TEST(ZOVSingleFieldIntervalTest, Parses)
{
    struct Case
    {
        const char* text;
        uint32_t value;
        bool isNegative;
        const char* printed;
    };
    // One sign is accepted, "-0" loses its minus, leading zeros are not printed back, and
    // 999999999 is the largest value that parses.
    const Case kCases[] = {
        {"5", 5, false, "5"},
        {"+5", 5, false, "5"},
        {"-5", 5, true, "-5"},
        {"-0", 0, false, "0"},
        {"999999999", 999999999, false, "999999999"},
        {"007", 7, false, "7"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        ZOVSingleFieldInterval v = Make(c.text);
        EXPECT_EQ(c.value, v.value);
        EXPECT_EQ(c.isNegative, v.isNegative);
        EXPECT_EQ(c.printed, v.ToString());
        EXPECT_TRUE(v.IsValid());
    }
}

TEST(ZOVSingleFieldIntervalTest, RejectsBadText)
{
    struct Case
    {
        const char* text;
        const char* key;
        const char* param;
        bool isNegative; // left by a quiet failure
    };
    // The parameter for bad text is what follows the first minus, so "--5" reports "-5". The size
    // of a number picks the key: 4294967296 does not fit in uint32_t and counts as bad text, while
    // 1000000000 fits but has ten digits and reports the precision limit 9.
    const Case kCases[] = {
        {"--5", "InvalidSingleFieldIntervalValue", "-5", true},
        {"", "InvalidSingleFieldIntervalValue", "", false},
        {"-", "InvalidSingleFieldIntervalValue", "", true},
        {" 5", "InvalidSingleFieldIntervalValue", " 5", false},
        {"5 ", "InvalidSingleFieldIntervalValue", "5 ", false},
        {"5x", "InvalidSingleFieldIntervalValue", "5x", false},
        {"4294967296", "InvalidSingleFieldIntervalValue", "4294967296", false},
        {"1000000000", "LeadingPrecisionExceeded", "9", false},
        {"-1000000000", "LeadingPrecisionExceeded", "9", true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        ExpectError([&] { Make(c.text); }, c.key, {c.param});
        ZOVSingleFieldInterval quiet(c.text, false);
        // Whatever the reason for the failure, the value becomes the largest uint32_t, which lies
        // above the valid range.
        EXPECT_EQ(4294967295u, quiet.value);
        EXPECT_FALSE(quiet.IsValid());
        // The sign flag is not reset by a failure, so it still tells whether the text began with a
        // minus.
        EXPECT_EQ(c.isNegative, quiet.isNegative);
    }
    ZOVSingleFieldInterval v;
    // The arguments after the text are its length and the leading precision: "99" has two digits
    // where one is allowed. The next call shows that "9" passes under the same limit.
    ExpectError([&] { v.Set("99", 2, 1, true); }, "LeadingPrecisionExceeded", {"1"});
    v.Set("9", 1, 1, true);
    EXPECT_EQ(9u, v.value);
    // The parameter stops at an embedded NUL.
    ExpectError([&] { v.Set("-1\0x", 4, true); }, "InvalidSingleFieldIntervalValue", {"1"});
    // The two rejection keys carry different diagnostic states: 33 for unreadable text and 36 for
    // too many digits.
    EXPECT_EQ(33, Catch([] { Make("x"); }).diagState);
    EXPECT_EQ(36, Catch([] { Make("1000000000"); }).diagState);
    // A leading precision above 9 lets the value test speak, with the printed value.
    ExpectError([&] { v.Set("1000000000", 10, 10, true); }, "InvalidSingleFieldIntervalValue",
                {"1000000000"});
    ZOVSingleFieldInterval wide(Varav::Support::varav_wstring("-42"), 2, true);
    EXPECT_EQ("-42", wide.ToString());
}

TEST(ZOVSingleFieldIntervalTest, ValidatingConstructor)
{
    // This constructor has no quiet mode: a magnitude above the limit throws with the value as the
    // parameter.
    ExpectError([] { ZOVSingleFieldInterval v(1000000000u, false); }, "InvalidSingleFieldIntervalValue",
                {"1000000000"});
    // The negative flag is dropped when the magnitude is zero.
    ZOVSingleFieldInterval zero(0u, true);
    EXPECT_FALSE(zero.isNegative);
    EXPECT_TRUE(ZOVSingleFieldInterval::Validate(999999999u));
    EXPECT_FALSE(ZOVSingleFieldInterval::Validate(1000000000u));
}

TEST(ZOVSingleFieldIntervalTest, Addition)
{
    // Binary plus checks its result and throws, unlike the compound form below.
    ExpectError([] { ZOVSingleFieldInterval(999999999u, false) + ZOVSingleFieldInterval(1u, false); },
                "InvalidSingleFieldIntervalValue", {"1000000000"});
    ZOVSingleFieldInterval sum(999999999u, false);
    // The compound form stores 1000000000 without throwing, so a caller that uses += has to test
    // IsValid itself.
    sum += ZOVSingleFieldInterval(1u, false);
    EXPECT_EQ(1000000000u, sum.value);
    EXPECT_FALSE(sum.IsValid());

    ZOVSingleFieldInterval minusFive = Make("-5");
    // Also shows that binary plus leaves its operands alone: minusFive is used again below and
    // still has to be -5.
    EXPECT_EQ(ZOVSingleFieldInterval(), minusFive + Make("5"));
    EXPECT_FALSE((minusFive + Make("5")).isNegative);
    minusFive += Make("5");
    EXPECT_FALSE(minusFive.isNegative);
    // Opposite signs subtract the magnitudes and take the sign of the larger one: 5 - 8 gives -3,
    // while 5 - (-8) adds up to 13.
    EXPECT_EQ("-3", (Make("5") - Make("8")).ToString());
    EXPECT_EQ("13", (Make("5") - Make("-8")).ToString());
    EXPECT_EQ("-13", (Make("-5") + Make("-8")).ToString());
}

TEST(ZOVSingleFieldIntervalTest, MultiplicationAndDivision)
{
    const ZOVSingleFieldInterval five = Make("5");
    const ZOVSingleFieldInterval zero;
    EXPECT_EQ("-5", (five * -1).ToString());
    EXPECT_EQ("15", (five * static_cast<unsigned char>(3)).ToString());
    EXPECT_EQ("-15", (five * static_cast<short>(-3)).ToString());
    // The product -12.5 is cut toward zero, not rounded down to -13.
    EXPECT_EQ("-12", (five * -2.5).ToString());
    EXPECT_EQ("12", (five * 2.5f).ToString());
    EXPECT_EQ("-12", (five * ZOVExactNumericType("-2.5", true)).ToString());
    // Zero results are plain zeros: no "-0" that sorts below zero.
    for (const ZOVSingleFieldInterval& product :
         {zero * -1, Make("-5") * 0, zero * -1.0, zero * ZOVExactNumericType(-3), Make("-5") * 0.0})
    {
        // Negative zeros can come from a zero operand with a negative factor or from a negative
        // operand with a zero factor; the list covers both, across integer, double and exact
        // numeric factors.
        EXPECT_EQ("0", product.ToString());
        EXPECT_EQ(zero, product);
        EXPECT_FALSE(product < zero);
        EXPECT_FALSE(product.isNegative);
    }
    ExpectError([&] { Make("500000000") * 2; }, "IntervalArithOverflow", {"*"});
    EXPECT_EQ(34, Catch([&] { Make("500000000") * 2; }).diagState);
    // The true product does not fit in a signed 64-bit integer, so the overflow must be noticed
    // even when the multiplication itself exceeds that type.
    ExpectError([&] { Make("2") * 9223372036854775807LL; }, "IntervalArithOverflow", {"*"});
    // The product is about 999999999.4999999995. Cutting it first would give a valid 999999999, so
    // the expected overflow shows that the limit is applied before the fraction is dropped.
    ExpectError([&] { Make("999999999") * 1.0000000005; }, "IntervalArithOverflow", {"*"});
    ExpectError([&] { Make("999999999") * ZOVExactNumericType("1.0000000005", true); },
                "IntervalArithOverflow", {"*"});
    // 3 * 2E9 is 6000000000, too large for uint32_t, and this reports the numeric conversion's own
    // key instead of the interval overflow.
    ExpectError([&] { Make("3") * ZOVExactNumericType("2E9", true); }, "ZOVNumericOutOfRangeError",
                {"6000000000", "uint32"});
    // A product exactly at the limit is accepted, which fixes the bound as inclusive.
    EXPECT_EQ("999999999", (Make("999999999") * 1.0).ToString());

    EXPECT_EQ("3", (Make("7") / 2).ToString());
    // Division also cuts toward zero: -3.5 becomes -3, not -4.
    EXPECT_EQ("-3", (Make("-7") / 2).ToString());
    EXPECT_EQ("-3", (Make("7") / -2.0).ToString());
    EXPECT_EQ("3", (Make("7") / 2ULL).ToString());
    EXPECT_EQ("-3", (Make("7") / ZOVExactNumericType("-2", true)).ToString());
    EXPECT_EQ("0", (Make("-1") / 2).ToString());
    // -0.5 is cut to zero, and the sign must go with it.
    EXPECT_FALSE((Make("-1") / 2).isNegative);
    EXPECT_EQ("14", (Make("7") / 0.5).ToString());
}

TEST(ZOVSingleFieldIntervalTest, DivisionBelowOneIsRangeChecked)
{
    // Dividing by a number below 1 grows the value; past nine digits it is an interval field
    // overflow (22015), not a value that wraps or silently fails IsValid.
    ExpectError([] { Make("999999999") / 0.5; }, "IntervalFieldOverflow", {});
    EXPECT_EQ(36, Catch([] { Make("999999999") / 0.5; }).diagState);
    // The quotient is about 1E309, beyond the range of an IEEE double, so the check must also
    // reject infinity before converting to an integer.
    ExpectError([] { Make("999999999") / 1e-300; }, "IntervalFieldOverflow", {});
    ExpectError([] { Make("999999999") / ZOVExactNumericType("0.001", true); }, "IntervalFieldOverflow", {});
    ExpectError([] { Make("3") / ZOVExactNumericType("1E-12", true); }, "IntervalFieldOverflow", {});
    // The quotient 999999998 stays just inside the limit, so a divisor below 1 is not an error by
    // itself.
    EXPECT_EQ("999999998", (Make("499999999") / ZOVExactNumericType("0.5", true)).ToString());
    // The captured error is examined by hand because only the parameter count and the first
    // parameter are pinned here; ExpectError would demand the full list.
    const ZOVTest::ThrownError byZero = Catch([] { Make("3") / 0; });
    EXPECT_EQ("InvalidArgumentParam", byZero.key);
    ASSERT_EQ(3u, byZero.params.size());
    EXPECT_EQ("in_divisor", byZero.params[0]);
    EXPECT_EQ("InvalidArgumentParam", Catch([] { Make("3") / 0.0; }).key);
    // A default-constructed exact numeric is rejected as a divisor in the same way as a literal
    // zero.
    EXPECT_EQ("InvalidArgumentParam", Catch([] { Make("3") / ZOVExactNumericType(); }).key);
}

TEST(ZOVSingleFieldIntervalTest, Ordering)
{
    // Ascending by value, so index comparisons give the expected results. "-10" before "-2"
    // catches an ordering that compares magnitudes without regard to the sign.
    const char* const kOrdered[] = {"-10", "-2", "0", "1", "3"};
    for (int i = 0; i < 5; ++i)
    {
        for (int j = 0; j < 5; ++j)
        {
            SCOPED_TRACE(std::string(kOrdered[i]) + " vs " + kOrdered[j]);
            const ZOVSingleFieldInterval a = Make(kOrdered[i]);
            const ZOVSingleFieldInterval b = Make(kOrdered[j]);
            EXPECT_EQ(i == j, a == b);
            EXPECT_EQ(i != j, a != b);
            EXPECT_EQ(i < j, a < b);
            EXPECT_EQ(i <= j, a <= b);
            EXPECT_EQ(i > j, a > b);
            EXPECT_EQ(i >= j, a >= b);
        }
    }
    // Unary minus flips in place and leaves a zero positive.
    ZOVSingleFieldInterval v = Make("4");
    // Comparing addresses proves that the operator returns a reference to its operand and not a
    // temporary.
    EXPECT_EQ(&v, &(-v));
    EXPECT_TRUE(v.isNegative);
    ZOVSingleFieldInterval zero;
    -zero;
    EXPECT_FALSE(zero.isNegative);
    EXPECT_EQ(ZOVSingleFieldInterval(), zero);
    // A zero with its flag set by hand still equals zero and does not sort below it.
    ZOVSingleFieldInterval handMade;
    // Writing the public field skips the normalization done by the constructors and operators, so
    // comparison and printing must ignore the flag on a zero themselves.
    handMade.isNegative = true;
    EXPECT_EQ(ZOVSingleFieldInterval(), handMade);
    EXPECT_FALSE(handMade < ZOVSingleFieldInterval());
    EXPECT_EQ("0", handMade.ToString());
}

} // namespace
