// Floating values as narrow and wide SQL text: the texts of each representation, special
// words, terminators and lengths of each direction, and targets too short for the text.
#include "Support/TypedDataWrapper/Conversions/ApproxNumToCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/ApproxNumToWCharCvt.h"

#include "Common/ConverterTestUtils.h"
#include "Common/ScopedPlatform.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Runs one converter in the chosen direction. The source is either a raw application buffer or a
// typed SQL value, and the cast to the interface selects the Convert of that direction. The target
// belongs to the caller, who can inspect it afterwards or convert into it again.
template <class TConverter, class T>
AutoPtr<ConversionResult> ConvertInto(T in_value, ConverterEntry in_entry, SqlData& io_target)
{
    TConverter converter;
    if (ConverterEntry::C_TO_SQL == in_entry)
    {
        TestCBuffer buffer(&in_value, sizeof(in_value));
        return static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), io_target);
    }
    TestFixedValue<T> source;
    source.Value() = in_value;
    return static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), io_target);
}

template <class T> std::string NarrowText(T in_value)
{
    TestVarValue target;
    // The extra parentheses are needed: the comma between the template arguments would otherwise
    // split the macro's argument in two. A null result means the conversion had nothing to report.
    EXPECT_TRUE(
        (ConvertInto<ApproxNumToCharCvt<T>, T>(in_value, ConverterEntry::SQL_TO_SQL, target.Get()).IsNull()));
    // Between SQL values no terminator is stored, so the bytes held and the converted length
    // agree.
    EXPECT_EQ(target.Bytes().size(), target.Get().GetConvertedLength());
    return target.Bytes();
}

struct TextCase
{
    double value;
    const char* text;
};

const double kInf = std::numeric_limits<double>::infinity();

// Doubles show at most 15 significant digits with trailing zeros dropped, so 0.1 + 0.2, which is
// slightly above 0.3, reads "0.3", and 2/3 ends in a rounded 7. In these rows 123456789012 is
// still written plainly while 1e15 takes an exponent, and exponents have three digits.
const TextCase kDoubleTexts[] = {
    {0.0, "0"},
    {-0.0, "-0"},
    {100.0, "100"},
    {-2.25, "-2.25"},
    {0.1 + 0.2, "0.3"},
    {1.0 / 3.0, "0.333333333333333"},
    {2.0 / 3.0, "0.666666666666667"},
    {0.00001, "0.00001"},
    {123456789012.0, "123456789012"},
    {2147483647.5, "2147483647.5"},
    {1e15, "1e+015"},
    {1e-16, "1e-016"},
    {1e100, "1e+100"},
    {1.2345678901234568e17, "1.23456789012346e+017"},
    {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    {kInf, "INFINITY"},
    {-kInf, "-INFINITY"},
};

// Floats round to fewer digits, so 1/3 stops after seven. 16777216 is still written out in full
// with eight digits, whereas 3e9 already takes an exponent.
const TextCase kFloatTexts[] = {
    {0.1, "0.1"},    {1.0 / 3.0, "0.3333333"}, {16777216.0, "16777216"},
    {3e9, "3e+009"}, {1e-8, "1e-008"},         {kInf, "INFINITY"},
};

TEST(ApproxNumToCharCvtTest, TextsOfEachRepresentation)
{
    for (const TextCase& c : kDoubleTexts)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.text, NarrowText<double>(c.value));
    }
    for (const TextCase& c : kFloatTexts)
    {
        SCOPED_TRACE(c.text);
        // The table holds doubles; the cast makes 0.1 the nearest float, which is a little off 0.1
        // but still reads "0.1" at float precision.
        EXPECT_EQ(c.text, NarrowText<float>(static_cast<float>(c.value)));
    }
    // The largest finite value is a number, not an infinity.
    EXPECT_EQ("1.79769313486232e+308", NarrowText<double>(std::numeric_limits<double>::max()));
}

TEST(ApproxNumToCharCvtTest, ApplicationValuesEndWithATerminator)
{
    TestVarValue target;
    EXPECT_TRUE((ConvertInto<ApproxNumToCharCvt<double>, double>(0.5, ConverterEntry::C_TO_SQL, target.Get())
                     .IsNull()));
    // The terminator is stored, making 4 bytes, but the converted length counts only the 3
    // characters of the text. The explicit 4 keeps the zero byte in the expected string.
    EXPECT_EQ(std::string("0.5\0", 4), target.Bytes());
    EXPECT_EQ(3u, target.Get().GetConvertedLength());
}

TEST(ApproxNumToWCharCvtTest, WideTextInTheTargetEncoding)
{
    // Declared first so that it is destroyed last, after the values and results of the test.
    ScopedPlatform platform;
    TestVarValue utf16(ZOV_SQL_WVARCHAR, ENC_UTF16_LE);
    EXPECT_TRUE(
        (ConvertInto<ApproxNumToWCharCvt<double>, double>(-2.25, ConverterEntry::SQL_TO_SQL, utf16.Get())
             .IsNull()));
    // The literal is split because a digit right after \0 would be read as part of the octal
    // escape: "\02" is one byte, not two. Five characters of 2 bytes each give 10.
    EXPECT_EQ(std::string("-\0"
                          "2\0.\0"
                          "2\0"
                          "5\0",
                          10),
              utf16.Bytes());
    EXPECT_EQ(10u, utf16.Get().GetConvertedLength());

    // Converts into the same value again, now from an application buffer. The terminator is one
    // whole UTF-16 unit, so 10 bytes become 12 while the converted length stays 10.
    EXPECT_TRUE(
        (ConvertInto<ApproxNumToWCharCvt<double>, double>(-2.25, ConverterEntry::C_TO_SQL, utf16.Get())
             .IsNull()));
    EXPECT_EQ(12u, utf16.Bytes().size());
    EXPECT_EQ(std::string(2, '\0'), utf16.Bytes().substr(10));
    EXPECT_EQ(10u, utf16.Get().GetConvertedLength());

    TestVarValue utf32(ZOV_SQL_WVARCHAR, ENC_UTF32_LE);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(
        (ConvertInto<ApproxNumToWCharCvt<double>, double>(nan, ConverterEntry::SQL_TO_SQL, utf32.Get())
             .IsNull()));
    EXPECT_EQ(std::string("N\0\0\0a\0\0\0N\0\0\0", 12), utf32.Bytes());
    EXPECT_TRUE((ConvertInto<ApproxNumToWCharCvt<float>, float>(std::numeric_limits<float>::quiet_NaN(),
                                                                ConverterEntry::C_TO_SQL, utf32.Get())
                     .IsNull()));
    // Three characters and a terminator of 4 bytes each.
    EXPECT_EQ(16u, utf32.Bytes().size());
}

// The outcome of writing a number into a target too small for its text.
struct ShortCase
{
    double value;
    // When false, the converter hands back no result object, and state and specifier are not
    // compared.
    bool hasResult;
    TypeConversionState state;
    // A plain int, since it holds a value of either of two enums; the state decides which one is
    // meant.
    int specifier;
    const char* written; // null when nothing may be written
};

// A target whose length stays 5 whatever is asked.
const ShortCase kShortCases[] = {
    {123.456, true, CONV_FRACTIONAL_TRUNCATION, CONV_FRACTION_ROUNDED_DOWN, "123.4"},
    {-123.456, true, CONV_FRACTIONAL_TRUNCATION, CONV_FRACTION_ROUNDED_UP, "-123."},
    {-1234.5, true, CONV_FRACTIONAL_TRUNCATION, CONV_FRACTION_ROUNDED_UP, "-1234"},
    {-12345.5, true, CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_INVALID, nullptr},
    {kInf, true, CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_INVALID, nullptr},
    // Digits of a text with an exponent are never cut: that would change its magnitude.
    {1.5e20, true, CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_INVALID, nullptr},
    {1.5, false, CONV_LOGIC_ERROR, 0, "1.5"},
};

TEST(ApproxNumToCharCvtTest, ShortTargetsLoseFractionDigitsOnly)
{
    for (const ShortCase& c : kShortCases)
    {
        SCOPED_TRACE(c.value);
        CappedSqlData target(5);
        AutoPtr<ConversionResult> result =
            ConvertInto<ApproxNumToCharCvt<double>, double>(c.value, ConverterEntry::SQL_TO_SQL, target);
        // Must stop the test on a mismatch, because the result is dereferenced next.
        ASSERT_EQ(c.hasResult, !result.IsNull());
        if (c.hasResult)
        {
            EXPECT_EQ(c.state, result->GetConversionState());
            // The state selects the getter, as an overflow and a cut fraction carry their details
            // in different specifiers.
            EXPECT_EQ(c.specifier, (CONV_NUMERIC_OUT_OF_RANGE == c.state)
                                       ? static_cast<int>(result->GetOverflowSpecifier())
                                       : static_cast<int>(result->GetFractionalTruncationSpecifier()));
        }
        if (nullptr == c.written)
        {
            EXPECT_EQ(std::string(5, '#'), target.Bytes().substr(0, 5));
        }
        else
        {
            EXPECT_EQ(c.written, target.Bytes());
        }
        // The bytes behind the capacity must still hold their fill, which shows that the converter
        // stayed within the 5 bytes it was given.
        EXPECT_EQ(std::string(8, '#'), target.Guard());
    }
    CappedSqlData target(5);
    ConvertInto<ApproxNumToCharCvt<double>, double>(123.456, ConverterEntry::SQL_TO_SQL, target);
    // The converted length reports the whole text "123.456", 7 characters, although only 5 were
    // stored.
    EXPECT_EQ(7u, target.GetConvertedLength());
}

TEST(ApproxNumToWCharCvtTest, ShortWideTargetKeepsWholeUnits)
{
    ScopedPlatform platform;
    // Eleven bytes hold five UTF-16 units and one spare byte. The spare byte must not receive half
    // a character, so 10 bytes are written.
    CappedSqlData target(11, ENC_UTF16_LE);
    AutoPtr<ConversionResult> result =
        ConvertInto<ApproxNumToWCharCvt<double>, double>(123.456, ConverterEntry::SQL_TO_SQL, target);
    ASSERT_FALSE(result.IsNull());
    EXPECT_EQ(CONV_FRACTIONAL_TRUNCATION, result->GetConversionState());
    EXPECT_EQ(std::string("1\0"
                          "2\0"
                          "3\0.\0"
                          "4\0",
                          10),
              target.Bytes());
    // Unlike the narrow converter, which reports the full 7 for a cut text, the wide one reports
    // the bytes it stored: 10, not the 14 of "123.456".
    EXPECT_EQ(10u, target.GetConvertedLength());
}

TEST(ApproxNumToCharCvtTest, NullSourceMarksTheTargetOnly)
{
    TestFixedValue<float> source;
    source.Get().SetNull(true);
    TestVarValue target;
    // Old content and an old length, so the checks can tell a target that was only marked null
    // from one that was cleared.
    target.SetBytes("xy");
    target.Get().SetConvertedLength(2);
    ApproxNumToCharCvt<float> converter;
    EXPECT_TRUE(converter.Convert(source.Get(), target.Get()).IsNull());
    EXPECT_TRUE(target.Get().IsNull());
    EXPECT_EQ("xy", target.Bytes());
    EXPECT_EQ(2u, target.Get().GetConvertedLength());
}

TEST(ApproxNumToCharCvtTest, TablesHandThemOutForFloatingSources)
{
    // Each row names a source type, a target type and a check for the converter class expected
    // there. ZOV_SQL_FLOAT goes with double; it is ZOV_SQL_REAL that goes with float.
    const TableCellCase sqlToSql[] = {
        {ZOV_SQL_REAL, ZOV_SQL_VARCHAR, &IsConverter<ApproxNumToCharCvt<float>>},
        {ZOV_SQL_DOUBLE, ZOV_SQL_LONGVARCHAR, &IsConverter<ApproxNumToCharCvt<double>>},
        {ZOV_SQL_FLOAT, ZOV_SQL_WCHAR, &IsConverter<ApproxNumToWCharCvt<double>>},
    };
    ExpectTableCells(sqlToSql, sizeof(sqlToSql) / sizeof(sqlToSql[0]), false);
}

} // namespace
