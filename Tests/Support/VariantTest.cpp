/*
 * Checks a variant that pairs a type tag with a value readable as text. Constructors and
 * assignments set both, comparisons use the text alone, and the getters turn the value into a
 * number or a bool on request, whatever type it was built from. A numeric getter throws one
 * exception for text that is not a number and another for a number its type cannot hold.
 */
#include "Support/Variant.h"

#include <gtest/gtest.h>

#include "Support/NumberConversionInvalidDataException.h"
#include "Support/NumberConversionOutOfRangeException.h"

using namespace Varav::Support;

namespace {

TEST(VariantTest, ConstructorsSetTypeAndText)
{
    struct Case
    {
        const char* label;
        Variant value;
        Variant::VariantType type;
        const char* text;
    };
    const Case kCases[] = {
        {"short", Variant(int16_t(-5)), Variant::VARIANT_INT16, "-5"},
        {"ushort", Variant(uint16_t(65535)), Variant::VARIANT_UINT16, "65535"},
        {"int", Variant(int32_t(-2147483647 - 1)), Variant::VARIANT_INT32, "-2147483648"},
        {"uint", Variant(uint32_t(4294967295u)), Variant::VARIANT_UINT32, "4294967295"},
        {"int64", Variant(int64_t(-9223372036854775807LL - 1)), Variant::VARIANT_INT64, "-9223372036854775808"},
        {"uint64", Variant(uint64_t(18446744073709551615ULL)), Variant::VARIANT_UINT64, "18446744073709551615"},
        {"true", Variant(true), Variant::VARIANT_BOOL, "1"},
        {"false", Variant(false), Variant::VARIANT_BOOL, "0"},
        {"char*", Variant("abc"), Variant::VARIANT_STRING, "abc"},
        {"std::string", Variant(std::string("x y")), Variant::VARIANT_STRING, "x y"},
        {"wchar_t*", Variant(L"w\u00e9"), Variant::VARIANT_WSTRING, "w\xc3\xa9"},
        {"varav_wstring", Variant(varav_wstring("v")), Variant::VARIANT_WSTRING, "v"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.type, c.value.GetValueType());
        EXPECT_EQ(std::string(c.text), c.value.GetStringValue());
    }
}

TEST(VariantTest, NullTextsKeepTheirKind)
{
    Variant none;
    EXPECT_EQ(Variant::VARIANT_NULL, none.GetValueType());
    EXPECT_TRUE(none.GetWStringValue().IsNull());

    // The cast selects the const char* constructor, as a bare nullptr would fit the wide pointer
    // just as well. The variant keeps its string type although its text is null.
    Variant narrow(static_cast<const char*>(nullptr));
    EXPECT_EQ(Variant::VARIANT_STRING, narrow.GetValueType());
    EXPECT_TRUE(narrow.GetWStringValue().IsNull());

    Variant wide(static_cast<const wchar_t*>(nullptr));
    EXPECT_EQ(Variant::VARIANT_WSTRING, wide.GetValueType());
    EXPECT_TRUE(wide.GetWStringValue().IsNull());
}

// The value changes from number to text to bool, so a type or text left over from the previous
// value would show after each assignment.
TEST(VariantTest, AssignmentReplacesTextAndType)
{
    Variant v(int32_t(7));
    v = "seven";
    EXPECT_EQ(Variant::VARIANT_STRING, v.GetValueType());
    EXPECT_EQ("seven", v.GetStringValue());
    v = true;
    EXPECT_EQ(Variant::VARIANT_BOOL, v.GetValueType());
    EXPECT_EQ("1", v.GetStringValue());

    Variant other(uint64_t(3));
    // Swap has to move the type together with the text: v gives away its bool and receives the
    // 64-bit 3.
    v.Swap(other);
    EXPECT_EQ(Variant::VARIANT_UINT64, v.GetValueType());
    EXPECT_EQ("3", v.GetStringValue());
    EXPECT_EQ(Variant::VARIANT_BOOL, other.GetValueType());
}

TEST(VariantTest, ComparisonLooksAtTextOnly)
{
    EXPECT_TRUE(Variant(int32_t(7)) == Variant("7"));
    EXPECT_FALSE(Variant(int32_t(7)) != Variant(L"7"));
    EXPECT_TRUE(Variant("a") < Variant("b"));
    // A null text sorts before an empty one and is not equal to it, so the two remain distinct in
    // ordered containers.
    EXPECT_TRUE(Variant() < Variant(""));
    EXPECT_FALSE(Variant() == Variant(""));
}

TEST(VariantTest, BoolValues)
{
    struct Case
    {
        Variant value;
        bool expected;
    };
    // Null, empty text, a zero, and the words or letters for no, false and off read as false in
    // either case; the other rows read as true. The text is not simply parsed as a number: "0" and
    // "0.0" are false, yet "00" is true. Negative numbers count as true.
    const Case kCases[] = {
        {Variant("Yes"), true},
        {Variant("NO"), false},
        {Variant("FALSE"), false},
        {Variant(""), false},
        {Variant(static_cast<const char*>(nullptr)), false},
        {Variant("n"), false},
        {Variant("N"), false},
        {Variant("f"), false},
        {Variant("F"), false},
        {Variant("0"), false},
        {Variant("t"), true},
        {Variant("T"), true},
        {Variant("Y"), true},
        {Variant("1"), true},
        {Variant("x"), true},
        {Variant("00"), true},
        {Variant("true"), true},
        {Variant("on"), true},
        // Words that switch a setting off read as false in every case.
        {Variant("off"), false},
        {Variant("OFF"), false},
        {Variant(L"Off"), false},
        {Variant("0.0"), false},
        {Variant("No"), false},
        {Variant(L"false"), false},
        {Variant(int32_t(0)), false},
        {Variant(int32_t(10)), true},
        {Variant(int32_t(-1)), true},
        {Variant(uint16_t(0)), false},
        {Variant(true), true},
        {Variant(false), false},
        {Variant(), false},
    };
    for (const Case& c : kCases)
    {
        // The type is part of the trace because several rows share a text: Variant("0"),
        // Variant(int32_t(0)) and Variant(false) would otherwise look alike in a failure.
        SCOPED_TRACE(c.value.GetStringValue() + " type " + std::to_string(c.value.GetValueType()));
        EXPECT_EQ(c.expected, c.value.GetBoolValue());
    }
}

// Most values are the limits of their type given as text, so a getter that parsed through a
// narrower or wrongly signed type would fail. The stored type need not match the getter: a 16-bit
// 12 can be read as 64 bits.
TEST(VariantTest, NumberGetters)
{
    EXPECT_EQ(65535, Variant("65535").GetUInt16Value());
    EXPECT_EQ(-32768, Variant("-32768").GetInt16Value());
    EXPECT_EQ(2147483647, Variant("2147483647").GetInt32Value());
    EXPECT_EQ(4294967295u, Variant("4294967295").GetUInt32Value());
    EXPECT_EQ(-9223372036854775807LL - 1, Variant("-9223372036854775808").GetInt64Value());
    EXPECT_EQ(18446744073709551615ULL, Variant("18446744073709551615").GetUInt64Value());
    EXPECT_EQ(12, Variant(int16_t(12)).GetInt64Value());
    EXPECT_EQ(-7, Variant("-7").GetIntNativeValue());
    EXPECT_EQ(7u, Variant("7").GetUIntNativeValue());
}

TEST(VariantTest, NativeGettersSpanTheLengthType)
{
    // SQLLEN and SQLULEN follow the platform, with 4 or 8 bytes. The value 4294967296 is 2 to the
    // power of 32, one past what 4 unsigned bytes hold, so it must come back whole or be refused,
    // not be cut to 0.
    if (sizeof(SQLLEN) == 8)
    {
        EXPECT_EQ(static_cast<SQLLEN>(4294967296LL), Variant("4294967296").GetIntNativeValue());
        EXPECT_EQ(static_cast<SQLULEN>(4294967296ULL), Variant("4294967296").GetUIntNativeValue());
    }
    else
    {
        EXPECT_THROW(Variant("4294967296").GetIntNativeValue(), NumberConversionOutOfRangeException);
        EXPECT_THROW(Variant("4294967296").GetUIntNativeValue(), NumberConversionOutOfRangeException);
    }
}

// Digits followed by a letter are refused as a whole instead of being read up to the letter.
// 2147483648 and 65536 are one past the largest value of their getter, so they are valid numbers
// and raise the range exception.
TEST(VariantTest, NumberGettersRejectBadText)
{
    EXPECT_THROW(Variant("12a").GetInt32Value(), NumberConversionInvalidDataException);
    EXPECT_THROW(Variant("2147483648").GetInt32Value(), NumberConversionOutOfRangeException);
    EXPECT_THROW(Variant("65536").GetUInt16Value(), NumberConversionOutOfRangeException);
    EXPECT_THROW(Variant("x").GetInt16Value(), NumberConversionInvalidDataException);
}

} // namespace
