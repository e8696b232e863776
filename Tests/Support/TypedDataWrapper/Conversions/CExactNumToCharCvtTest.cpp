// Application SQL_NUMERIC_STRUCT values as SQL text: the text form at the structure's own
// scale, the leading-zero setting, cuts in the fraction and the stored length after a cut,
// and the wide twin.
#include "Support/TypedDataWrapper/Conversions/CExactNumToCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/CExactNumToWCharCvt.h"

#include "Support/TypedDataWrapper/ConversionUtilities.h"

#include "Common/ConverterTestUtils.h"
#include "Common/ScopedPlatform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Builds numeric structures and checks their text twice: directly through the static
// CExactNumToCharArray with a chosen capacity, and through the narrow and wide converters with a
// target value. The leading-zero setting is a static flag shared by all conversions, so the tests
// that depend on it hold a LeadingZeroSetting while they run. The length from the static call
// leaves out the terminator on success but follows other rules after a cut or a refusal.
SQL_NUMERIC_STRUCT MakeNumeric(uint64_t in_magnitude, int8_t in_scale, uint8_t in_sign = 1)
{
    SQL_NUMERIC_STRUCT numeric;
    std::memset(&numeric, 0, sizeof(numeric));
    numeric.precision = 38;
    numeric.scale = static_cast<SQLSCHAR>(in_scale);
    numeric.sign = in_sign;
    for (int i = 0; i < 8; ++i)
    {
        // The magnitude is stored low byte first: 12345 is 0x3039, so val[0] is 0x39 and val[1] is
        // 0x30. The upper eight bytes stay zero from the memset.
        numeric.val[i] = static_cast<SQLCHAR>(in_magnitude >> (8 * i));
    }
    return numeric;
}

// Sets the global flag for one scope and puts the former value back at its end, even when an
// assertion leaves the test early. Otherwise the setting would carry over into later tests.
class LeadingZeroSetting
{
public:
    explicit LeadingZeroSetting(bool in_keep) : m_saved(ConversionUtilities::s_keepNumstringLeadingZero)
    {
        ConversionUtilities::s_keepNumstringLeadingZero = in_keep;
    }
    ~LeadingZeroSetting() { ConversionUtilities::s_keepNumstringLeadingZero = m_saved; }

private:
    bool m_saved;
};

struct TextCase
{
    uint64_t magnitude;
    int8_t scale;
    uint8_t sign;
    const char* text;
    const char* textWithLeadingZero;
};

// The scale decides the digits shown, so trailing zeros stay: 150 at scale 2 is "1.50". A negative
// scale appends zeros, turning 5 at -3 into "5000" and 0 at -2 into "000". Zero with a negative
// sign has no minus.
const TextCase kTexts[] = {
    {12345, 2, 1, "123.45", "123.45"},
    {5, 2, 1, ".05", "0.05"},
    {5, 2, 0, "-.05", "-0.05"},
    {0, 0, 1, "0", "0"},
    {0, 2, 1, ".00", "0.00"},
    {0, -2, 1, "000", "000"},
    {0, 0, 0, "0", "0"},
    {5, -3, 1, "5000", "5000"},
    {123, 3, 1, ".123", "0.123"},
    {1234, 3, 1, "1.234", "1.234"},
    {150, 2, 1, "1.50", "1.50"},
};

std::string TextOf(const SQL_NUMERIC_STRUCT& in_numeric)
{
    char text[CExactNumToCharCvt::TEXT_CAPACITY];
    int32_t length = 0;
    EXPECT_TRUE(CExactNumToCharCvt::CExactNumToCharArray(&in_numeric, text, sizeof(text), length).IsNull());
    EXPECT_EQ(std::strlen(text), static_cast<size_t>(length));
    return text;
}

TEST(CExactNumToCharCvtTest, TextFormAtTheStructureScale)
{
    for (const TextCase& c : kTexts)
    {
        SCOPED_TRACE(c.text);
        {
            // The inner block ends this setting before the next one saves the flag, so each
            // restores the value from before the test.
            LeadingZeroSetting setting(false);
            EXPECT_EQ(c.text, TextOf(MakeNumeric(c.magnitude, c.scale, c.sign)));
        }
        LeadingZeroSetting setting(true);
        EXPECT_EQ(c.textWithLeadingZero, TextOf(MakeNumeric(c.magnitude, c.scale, c.sign)));
    }
    SQL_NUMERIC_STRUCT largest = MakeNumeric(0, 0, 0);
    // All 16 bytes set give two to the 128th minus 1, which has 39 digits. With scale -128 the
    // text is a minus, 39 digits and 128 zeros, 168 characters in all, and it must still fit
    // TEXT_CAPACITY.
    std::memset(largest.val, 0xFF, sizeof(largest.val));
    EXPECT_EQ("-340282366920938463463374607431768211455", TextOf(largest));
    largest.scale = static_cast<SQLSCHAR>(-128);
    EXPECT_EQ(168u, TextOf(largest).size());
}

TEST(CExactNumToCharCvtTest, CapacityCutsTheFractionOnly)
{
    LeadingZeroSetting setting(false);
    const SQL_NUMERIC_STRUCT numeric = MakeNumeric(12345, 2);
    char text[8];
    int32_t length = 0;

    // The capacity includes the terminator, so 6 leaves five characters, "123.4". With 5 the cut
    // would end in the point, which is dropped to leave "123". The length after a cut equals the
    // capacity, 6 and then 5, not the number of characters stored.
    AutoPtr<ConversionResult> result = CExactNumToCharCvt::CExactNumToCharArray(&numeric, text, 6, length);
    ASSERT_FALSE(result.IsNull());
    EXPECT_EQ(CONV_STRING_TRUNCATION, result->GetConversionState());
    EXPECT_STREQ("123.4", text);
    EXPECT_EQ(6, length);

    result = CExactNumToCharCvt::CExactNumToCharArray(&numeric, text, 5, length);
    ASSERT_FALSE(result.IsNull());
    EXPECT_EQ(CONV_STRING_TRUNCATION, result->GetConversionState());
    EXPECT_STREQ("123", text);
    EXPECT_EQ(5, length);

    // The fill shows that a refusal writes nothing, not even a terminator. Here the length is that
    // of the full text, 6.
    std::memset(text, '#', sizeof(text));
    result = CExactNumToCharCvt::CExactNumToCharArray(&numeric, text, 4, length);
    ASSERT_FALSE(result.IsNull());
    EXPECT_EQ(CONV_NUMERIC_OUT_OF_RANGE, result->GetConversionState());
    EXPECT_EQ(CONV_OVERFLOW_INVALID, result->GetOverflowSpecifier());
    EXPECT_EQ(std::string(8, '#'), std::string(text, 8));
    EXPECT_EQ(6, length);
}

TEST(CExactNumToCharCvtTest, ConverterLengths)
{
    LeadingZeroSetting setting(false);
    const SQL_NUMERIC_STRUCT numeric = MakeNumeric(12345, 2);
    TestCBuffer buffer(&numeric, sizeof(numeric), SQL_C_NUMERIC);
    TestVarValue target;
    CExactNumToCharCvt converter;
    EXPECT_TRUE(converter.Convert(buffer.Get(), target.Get()).IsNull());
    // The terminator is among the stored bytes but not in the converted length, hence 7 against 6.
    EXPECT_EQ(std::string("123.45\0", 7), target.Bytes());
    EXPECT_EQ(6u, target.Get().GetConvertedLength());

    // After a cut the value holds what was stored and its terminator, nothing beyond.
    CappedSqlData capped(5);
    AutoPtr<ConversionResult> result = converter.Convert(buffer.Get(), capped);
    ASSERT_FALSE(result.IsNull());
    EXPECT_EQ(CONV_STRING_TRUNCATION, result->GetConversionState());
    EXPECT_EQ(std::string("123\0", 4), capped.Bytes());
    EXPECT_EQ(5u, capped.GetConvertedLength());
    EXPECT_EQ(std::string(8, '#'), capped.Guard());
}

TEST(CExactNumToWCharCvtTest, WideTextWithATerminatorUnit)
{
    ScopedPlatform platform;
    const SQL_NUMERIC_STRUCT numeric = MakeNumeric(150, 2);
    TestCBuffer buffer(&numeric, sizeof(numeric), SQL_C_NUMERIC);
    TestVarValue target(ZOV_SQL_WVARCHAR, ENC_UTF16_LE);
    CExactNumToWCharCvt converter;
    EXPECT_TRUE(converter.Convert(buffer.Get(), target.Get()).IsNull());
    // The literal is split because a digit right after \0 would be read as part of the octal
    // escape. Four characters and a terminator at two bytes each make 10 bytes, of which the
    // converted length counts 8.
    EXPECT_EQ(std::string("1\0.\0"
                          "5\0"
                          "0\0\0\0",
                          10),
              target.Bytes());
    EXPECT_EQ(8u, target.Get().GetConvertedLength());
}

TEST(CExactNumToCharCvtTest, NullSourceMarksTheTargetOnly)
{
    TestCBuffer buffer(nullptr, 0, SQL_C_NUMERIC);
    buffer.Get().SetNull(true);
    TestVarValue target;
    // The preset 9 must survive, since a null source sets the null flag and leaves the converted
    // length as it was.
    target.Get().SetConvertedLength(9);
    CExactNumToCharCvt converter;
    EXPECT_TRUE(converter.Convert(buffer.Get(), target.Get()).IsNull());
    EXPECT_TRUE(target.Get().IsNull());
    EXPECT_EQ(9u, target.Get().GetConvertedLength());
}

} // namespace
