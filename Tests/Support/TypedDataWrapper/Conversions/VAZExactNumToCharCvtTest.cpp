// SQL exact numerics as narrow and wide text: scale, the text flags and fitting the room.
#include "Support/TypedDataWrapper/Conversions/VAZExactNumToCharCvt.h"

#include "Common/ConverterTestUtils.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/Conversions/VAZExactNumToWCharCvt.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include <gtest/gtest.h>

#include <string>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Runs exact numeric values through the narrow and the wide text converter and compares the stored
// text, the returned result and the converted length. A null result means the conversion had
// nothing to report, and NONE stands for that in tables whose other rows name a conversion state.
// AtScale builds the source values, and Narrow folds UTF-16LE output back to single bytes so that
// one expected string can serve both converters. The two text flags are static members of
// ConversionUtilities, so a test that sets them affects later conversions until the fixture resets
// them.
const int NONE = -1;

class VAZExactNumToCharCvtTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Platform::InitializePlatform(false); }
    static void TearDownTestSuite() { Platform::UninitializePlatform(); }
    void TearDown() override
    {
        // These flags outlive the test object. Left set, they would change the text that later
        // tests expect, such as ".05" turning into "0.05".
        ConversionUtilities::s_keepNumstringLeadingZero = false;
        ConversionUtilities::s_numstringTruncateZero = false;
    }
};

// Parses the text first and then sets the scale, so the scale may differ from the number of digits
// written: "12.5" at scale 2 is expected to print as "12.50", and "0" at scale 2 as ".00".
ZOVExactNumericType AtScale(const char* in_text, int16_t in_scale)
{
    ZOVExactNumericType value(in_text, true);
    value.SetScale(in_scale);
    return value;
}

// Keeps the first byte of each pair, which in UTF-16LE is the low one, so "1\0.\0" becomes "1.".
// This suits the digits, sign and point used here; the high byte is dropped without being
// compared.
std::string Narrow(const std::string& in_wide)
{
    std::string text;
    for (size_t i = 0; i < in_wide.size(); i += 2)
    {
        text.push_back(in_wide[i]);
    }
    return text;
}

TEST_F(VAZExactNumToCharCvtTest, TextOfTheValueAtItsScale)
{
    struct Case
    {
        const char* value;
        int16_t scale;
        bool leadingZero;
        bool truncateZero;
        const char* text;
    };
    // The first flag decides whether a zero stands before the point: 0.05 gives ".05" without it
    // and "0.05" with it. The second reduces a zero value to "0", where scale 2 would otherwise
    // give ".00". Padding to the scale and the minus sign are covered with both flags off, and the
    // last row joins a sign with a kept leading zero.
    const Case kCases[] = {
        {"0.05", 2, false, false, ".05"},    {"0.05", 2, true, false, "0.05"},
        {"0", 2, false, false, ".00"},       {"0", 2, true, false, "0.00"},
        {"0", 2, false, true, "0"},          {"12.5", 2, false, false, "12.50"},
        {"-3.25", 2, false, false, "-3.25"}, {"123456", 0, false, false, "123456"},
        {"-0.5", 1, true, false, "-0.5"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text);
        // Both flags are assigned for each row, before either converter runs, because the values
        // from the previous row would otherwise still be in force.
        ConversionUtilities::s_keepNumstringLeadingZero = c.leadingZero;
        ConversionUtilities::s_numstringTruncateZero = c.truncateZero;
        TestFixedValue<ZOVExactNumericType> source(ZOV_SQL_DECIMAL);
        source.Value() = AtScale(c.value, c.scale);
        TestVarValue target(ZOV_SQL_VARCHAR);
        VAZExactNumToCharCvt converter;
        EXPECT_TRUE(converter.Convert(source.Get(), target.Get()).IsNull());
        EXPECT_EQ(std::string(c.text), target.Bytes());
        // The length counts the text without a terminator: ".05" reports 3.
        EXPECT_EQ(std::string(c.text).size(), target.Get().GetConvertedLength());

        TestVarValue wide(ZOV_SQL_WVARCHAR, ENC_UTF16_LE);
        VAZExactNumToWCharCvt wideConverter;
        EXPECT_TRUE(wideConverter.Convert(source.Get(), wide.Get()).IsNull());
        EXPECT_EQ(std::string(c.text), Narrow(wide.Bytes()));
        // The wide length is in bytes, not characters, so the same ".05" reports 6.
        EXPECT_EQ(2 * std::string(c.text).size(), wide.Get().GetConvertedLength());
    }
}

// Every exponent the text parser accepts gives its text, cut to the room, or 22003 when the
// integral digits do not fit; never a read outside the value.
TEST_F(VAZExactNumToCharCvtTest, FarExponentsGiveTheirTextOrOutOfRange)
{
    struct Case
    {
        const char* value;
        std::string text;
        int state;
    };
    // The expected text is built from the exponent: 1e-32689 is a point, 32688 zeros and a 1,
    // 32690 characters in all. Losing fraction digits is a truncation, whereas 3e32767 has 32768
    // integral digits and none of them may be dropped, so it is out of range.
    const Case kCases[] = {
        {"1e-32689", "." + std::string(32688, '0') + "1", CONV_STRING_TRUNCATION},
        {"-1e-32767", "-." + std::string(32766, '0') + "1", CONV_STRING_TRUNCATION},
        {"3e32767", "3" + std::string(32767, '0'), CONV_NUMERIC_OUT_OF_RANGE},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.value);
        TestFixedValue<ZOVExactNumericType> source(ZOV_SQL_DECIMAL);
        source.Value() = ZOVExactNumericType(c.value, true);
        TestVarValue target(ZOV_SQL_VARCHAR);
        VAZExactNumToCharCvt converter;
        AutoPtr<ConversionResult> result = converter.Convert(source.Get(), target.Get());
        ASSERT_FALSE(result.IsNull());
        EXPECT_EQ(c.state, result->GetConversionState());

        TestVarValue wide(ZOV_SQL_WVARCHAR, ENC_UTF16_LE);
        VAZExactNumToWCharCvt wideConverter;
        AutoPtr<ConversionResult> wideResult = wideConverter.Convert(source.Get(), wide.Get());
        ASSERT_FALSE(wideResult.IsNull());
        EXPECT_EQ(c.state, wideResult->GetConversionState());
        // Text and length are compared for truncated rows alone; an out-of-range row is judged by
        // its state.
        if (CONV_STRING_TRUNCATION == c.state)
        {
            // The converted length is that of the full text, although fewer bytes were stored, so
            // a caller can tell how much was cut.
            EXPECT_EQ(c.text.size(), target.Get().GetConvertedLength());
            // Compares as many characters as the target holds, which keeps the test independent of
            // the exact room. The wide check below halves the byte count for the same comparison.
            EXPECT_EQ(c.text.substr(0, target.Bytes().size()), target.Bytes());
            EXPECT_EQ(c.text.substr(0, wide.Bytes().size() / 2), Narrow(wide.Bytes()));
        }
    }
}

TEST_F(VAZExactNumToCharCvtTest, WideTextFitsTheColumn)
{
    struct Case
    {
        uint32_t column;
        const char* text;
        int state;
    };
    // The full text has 11 characters. A column of 10 loses the last digit; a column of 9 would
    // end in a bare point, so the point goes too and 8 characters remain. Five places cannot hold
    // the 8 integral digits, which is an error instead of a cut.
    const Case kCases[] = {
        {11, "12345678.90", NONE},
        {10, "12345678.9", CONV_STRING_TRUNCATION},
        {9, "12345678", CONV_STRING_TRUNCATION},
        {8, "12345678", CONV_STRING_TRUNCATION},
        {5, "", CONV_NUMERIC_OUT_OF_RANGE},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.column);
        TestFixedValue<ZOVExactNumericType> source(ZOV_SQL_DECIMAL);
        source.Value() = AtScale("12345678.90", 2);
        TestVarValue wide(ZOV_SQL_WVARCHAR, ENC_UTF16_LE);
        // The column length has to be in the metadata before Convert runs, since the wide
        // converter limits its text by it.
        wide.Get().GetMetadata()->SetLengthOrIntervalPrecision(c.column);
        VAZExactNumToWCharCvt converter;
        AutoPtr<ConversionResult> result = converter.Convert(source.Get(), wide.Get());
        if (NONE == c.state)
        {
            EXPECT_TRUE(result.IsNull());
        }
        else
        {
            ASSERT_FALSE(result.IsNull());
            EXPECT_EQ(c.state, result->GetConversionState());
        }
        // The empty text in the out-of-range row is a filler and is not compared.
        if (CONV_NUMERIC_OUT_OF_RANGE != c.state)
        {
            EXPECT_EQ(std::string(c.text), Narrow(wide.Bytes()));
        }
    }

    // Narrow text does not consult the column.
    TestFixedValue<ZOVExactNumericType> source(ZOV_SQL_DECIMAL);
    source.Value() = AtScale("12345678.90", 2);
    TestVarValue narrow(ZOV_SQL_VARCHAR);
    // Five is the length that made the wide conversion fail above; here all 11 characters are
    // still expected.
    narrow.Get().GetMetadata()->SetLengthOrIntervalPrecision(5);
    VAZExactNumToCharCvt converter;
    EXPECT_TRUE(converter.Convert(source.Get(), narrow.Get()).IsNull());
    EXPECT_EQ("12345678.90", narrow.Bytes());

    // A target that cannot grow keeps what fits of the fraction.
    CappedSqlData capped(9);
    AutoPtr<ConversionResult> result = converter.Convert(source.Get(), capped);
    ASSERT_FALSE(result.IsNull());
    EXPECT_EQ(CONV_STRING_TRUNCATION, result->GetConversionState());
    EXPECT_EQ("12345678", capped.Bytes());
    // Eight characters are stored, but the length still reports the 11 of the whole text.
    EXPECT_EQ(11u, capped.GetConvertedLength());
    // The guard bytes behind the target must keep their fill, which shows that nothing was written
    // past its room.
    EXPECT_EQ(std::string(8, '#'), capped.Guard());

    // The narrow target still holds the earlier text, so its null flag can only come from this
    // conversion. A null source is not an error and gives no result object.
    source.Get().SetNull(true);
    EXPECT_TRUE(converter.Convert(source.Get(), narrow.Get()).IsNull());
    EXPECT_TRUE(narrow.Get().IsNull());
}

// Checks which converter class the table yields for a pair of types, without converting a value.
// The last argument of ExpectTableCells is false for cells with an SQL source.
TEST(VAZExactNumToCharCvtTableTest, ExactNumericToTextCells)
{
    const TableCellCase kCases[] = {
        {ZOV_SQL_DECIMAL, ZOV_SQL_VARCHAR, &IsConverter<VAZExactNumToCharCvt>},
        {ZOV_SQL_NUMERIC, ZOV_SQL_LONGVARCHAR, &IsConverter<VAZExactNumToCharCvt>},
        {ZOV_SQL_NUMERIC, ZOV_SQL_WCHAR, &IsConverter<VAZExactNumToWCharCvt>},
    };
    ExpectTableCells(kCases, sizeof(kCases) / sizeof(kCases[0]), false);
}

} // namespace
