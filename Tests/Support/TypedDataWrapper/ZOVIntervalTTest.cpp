/*
 * Runs one set of checks against nine interval types through a GoogleTest typed suite. A template
 * variable supplies one negative sample per type, and the fixture derives the positive sample from
 * it, so the test bodies never name a concrete type. The samples pass through the text
 * constructors, Set, ToString, unary minus, the comparison operators and a raw byte copy. To cover
 * another type, give it a NEGATIVE specialization and add it to IntervalKinds.
 */
#include "Support/TypedDataWrapper/ZOVDayHourInterval.h"
#include "Support/TypedDataWrapper/ZOVDayMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVDaySecondInterval.h"
#include "Support/TypedDataWrapper/ZOVHourMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVHourSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"
#include "Support/TypedDataWrapper/ZOVYearMonthInterval.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

using namespace Varav::Support;

// The shared base serves all nine kinds: every kind gets the same text entry points, sign rules,
// ordering and invalid marker, and stays a plain image that converters may copy byte for byte.
namespace
{

// A negative value of each kind in its printed form.
template <class T> const char* const NEGATIVE = nullptr;
// The text must start with a minus, because the fixture drops the first character to get the
// positive sample. It must also be spelled exactly as ToString prints it, since the tests compare
// the two. A type without a specialization keeps nullptr, from which a std::string cannot be
// built.
template <> const char* const NEGATIVE<ZOVSingleFieldInterval> = "-5";
template <> const char* const NEGATIVE<ZOVYearMonthInterval> = "-1-02";
template <> const char* const NEGATIVE<ZOVDayHourInterval> = "-3 04";
template <> const char* const NEGATIVE<ZOVDayMinuteInterval> = "-3 04:05";
template <> const char* const NEGATIVE<ZOVHourMinuteInterval> = "-4:05";
template <> const char* const NEGATIVE<ZOVDaySecondInterval> = "-3 04:05:06.5";
template <> const char* const NEGATIVE<ZOVHourSecondInterval> = "-4:05:06.5";
template <> const char* const NEGATIVE<ZOVMinuteSecondInterval> = "-5:06.5";
template <> const char* const NEGATIVE<ZOVSecondInterval> = "-6.5";

template <class T> class ZOVIntervalTTest : public ::testing::Test
{
protected:
    // Must stay declared before m_positive: members are initialized in declaration order and
    // m_positive reads this one.
    const std::string m_negative = NEGATIVE<T>;
    // Cuts off the sign, so "-3 04:05" becomes "3 04:05".
    const std::string m_positive = m_negative.substr(1);
};

using IntervalKinds = ::testing::Types<ZOVSingleFieldInterval, ZOVYearMonthInterval, ZOVDayHourInterval,
                                       ZOVDayMinuteInterval, ZOVHourMinuteInterval, ZOVDaySecondInterval,
                                       ZOVHourSecondInterval, ZOVMinuteSecondInterval, ZOVSecondInterval>;
TYPED_TEST_SUITE(ZOVIntervalTTest, IntervalKinds);

TYPED_TEST(ZOVIntervalTTest, EveryTextEntryPointReadsTheSameValue)
{
    const std::string& text = this->m_negative;
    const TypeParam fromChars(text.c_str(), true);
    EXPECT_EQ(text, fromChars.ToString());
    EXPECT_TRUE(fromChars.isNegative);
    EXPECT_TRUE(fromChars.IsValid());
    EXPECT_EQ(fromChars, TypeParam(text, true));
    EXPECT_EQ(fromChars, TypeParam(varav_wstring(text.c_str()), true));
    // The buffer runs on with "junk" after the value, so this passes only if the parser stops at
    // the given length instead of at the terminator.
    EXPECT_EQ(fromChars, TypeParam((text + "junk").c_str(), static_cast<uint32_t>(text.size()), true));

    TypeParam set;
    set.Set(varav_wstring(text.c_str()), true);
    EXPECT_EQ(fromChars, set);
}

TYPED_TEST(ZOVIntervalTTest, NegationFlipsTheSignButKeepsZeroPositive)
{
    TypeParam value(this->m_positive, true);
    EXPECT_EQ(this->m_negative, (-value).ToString());
    // The operand itself has changed too: unary minus works in place and does not return a negated
    // copy.
    EXPECT_EQ(this->m_negative, value.ToString());

    TypeParam zero;
    -zero;
    EXPECT_FALSE(zero.isNegative);
    std::string negativeZero = this->m_negative;
    for (char& c : negativeZero)
    {
        // Zeroes the digits and keeps the punctuation, so "-3 04:05:06.5" becomes "-0 00:00:00.0",
        // a zero with a minus in the type's own layout. The cast is needed because isdigit is
        // undefined for negative char values.
        c = std::isdigit(static_cast<unsigned char>(c)) ? '0' : c;
    }
    const TypeParam parsedZero(negativeZero, true);
    EXPECT_FALSE(parsedZero.isNegative);
    EXPECT_EQ(TypeParam(), parsedZero);
}

TYPED_TEST(ZOVIntervalTTest, OrdersNegativeBelowZeroBelowPositive)
{
    const TypeParam negative(this->m_negative, true);
    const TypeParam zero;
    const TypeParam positive(this->m_positive, true);
    EXPECT_TRUE(negative < zero && zero < positive && negative < positive);
    EXPECT_TRUE(positive > negative && positive >= positive && negative <= negative);
    EXPECT_TRUE(negative != positive && !(negative == positive));
    // Comparing a value with itself catches a strict operator that was written as its inclusive
    // counterpart.
    EXPECT_FALSE(positive < positive || positive > positive);
}

TYPED_TEST(ZOVIntervalTTest, FailedQuietParseAndInvalidMarkerAreNotValid)
{
    TypeParam value(this->m_positive, true);
    // The object holds a good value beforehand, so a quiet failure has to overwrite it; leaving
    // the old value in place would still look valid.
    value.Set("not an interval", false);
    EXPECT_FALSE(value.IsValid());

    TypeParam marked(this->m_positive, true);
    marked.SetToInvalidValue();
    EXPECT_FALSE(marked.IsValid());
}

TYPED_TEST(ZOVIntervalTTest, ByteCopyIsTheSameValue)
{
    const TypeParam value(this->m_negative, true);
    unsigned char image[sizeof(TypeParam)];
    std::memcpy(image, &value, sizeof(image));
    TypeParam copy;
    // Writing over a live object this way is defined only while the type is trivially copyable, so
    // a member such as std::string in an interval type would break it.
    std::memcpy(&copy, image, sizeof(image));
    EXPECT_EQ(value, copy);
    EXPECT_EQ(this->m_negative, copy.ToString());
}

} // namespace
