// Integers as narrow and wide SQL text: every width in full, the terminator and lengths of
// each direction, code units of each wide encoding, and a target without room.
#include "Support/TypedDataWrapper/Conversions/NumToCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToWCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/UNumToCharCvt.h"
#include "Support/TypedDataWrapper/Conversions/UNumToWCharCvt.h"

#include "Common/ConverterTestUtils.h"
#include "Common/ScopedPlatform.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Carries what one conversion left behind as plain values, so it can be checked after the
// converter, source and target of the call are gone.
struct TextOutcome
{
    // False is the success case: the converters hand back a result object only when there is
    // something to report.
    bool hasResult;
    std::string bytes;
    // Counted in bytes, not characters, and without any terminator, so it can be smaller than the
    // size of bytes.
    uint32_t convertedLength;
};

// Runs one value through one entry point of the converter. C_TO_SQL reads it from a raw C buffer,
// while the other entry reads it from a typed SQL value. Both write to the same kind of
// variable-length target, so any difference in the outcome comes from the entry point.
template <class TConverter, class T>
TextOutcome ConvertValue(T in_value, ConverterEntry in_entry, EncodingType in_encoding = ENC_UTF8)
{
    TestVarValue target(ZOV_SQL_VARCHAR, in_encoding);
    TConverter converter;
    AutoPtr<ConversionResult> result;
    if (ConverterEntry::C_TO_SQL == in_entry)
    {
        TestCBuffer buffer(&in_value, sizeof(in_value));
        // The cast to the interface picks the entry point, since the converter implements both.
        result = static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), target.Get());
    }
    else
    {
        TestFixedValue<T> source;
        source.Value() = in_value;
        result = static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get());
    }
    // Checked here so that it holds for every case; no caller has to repeat it.
    EXPECT_FALSE(target.Get().IsNull());
    return TextOutcome{!result.IsNull(), target.Bytes(), target.Get().GetConvertedLength()};
}

struct NarrowCase
{
    const char* name;
    // One plain signature for all instances, which lets converters of different integer types
    // share one table.
    TextOutcome (*run)(ConverterEntry);
    const char* text;
};

// The value is a template argument, so it must be a constant expression. That leaves the entry
// point as the only runtime parameter and makes the address fit NarrowCase::run.
template <class TConverter, class T, T Value> TextOutcome RunValue(ConverterEntry in_entry)
{
    return ConvertValue<TConverter, T>(Value, in_entry);
}

// Builds a whole row. The # operator keeps the spelling of the arguments, so a failure is traced
// as, for example, NumToCharCvt<int8_t> -128.
#define VARAV_CASE(in_cvt, in_type, in_value, in_text)                                                               \
    {#in_cvt "<" #in_type "> " #in_value, &RunValue<in_cvt<in_type>, in_type, in_value>, in_text}

// The signed minimums matter most: -2147483648 has no positive counterpart in int32_t, so its
// digits can't come from simply negating the value. The longest texts are 20 characters, the
// int64_t minimum with its sign and the uint64_t maximum without one.
const NarrowCase kNarrowCases[] = {
    VARAV_CASE(NumToCharCvt, int32_t, 0, "0"),
    VARAV_CASE(NumToCharCvt, int32_t, -1, "-1"),
    VARAV_CASE(NumToCharCvt, int32_t, 42, "42"),
    VARAV_CASE(NumToCharCvt, int8_t, -128, "-128"),
    VARAV_CASE(NumToCharCvt, int8_t, 127, "127"),
    VARAV_CASE(NumToCharCvt, int16_t, -32768, "-32768"),
    VARAV_CASE(NumToCharCvt, int32_t, std::numeric_limits<int32_t>::min(), "-2147483648"),
    VARAV_CASE(NumToCharCvt, int64_t, std::numeric_limits<int64_t>::min(), "-9223372036854775808"),
    VARAV_CASE(NumToCharCvt, int64_t, std::numeric_limits<int64_t>::max(), "9223372036854775807"),
    VARAV_CASE(UNumToCharCvt, uint8_t, 255, "255"),
    VARAV_CASE(UNumToCharCvt, uint32_t, 4294967295u, "4294967295"),
    VARAV_CASE(UNumToCharCvt, uint64_t, std::numeric_limits<uint64_t>::max(), "18446744073709551615"),
    VARAV_CASE(UNumToCharCvt, uint64_t, 0, "0"),
};

TEST(NumToCharCvtTest, NarrowTextInBothDirections)
{
    for (const NarrowCase& c : kNarrowCases)
    {
        SCOPED_TRACE(c.name);
        const std::string text(c.text);
        const TextOutcome sql = c.run(ConverterEntry::SQL_TO_SQL);
        EXPECT_FALSE(sql.hasResult);
        EXPECT_EQ(text, sql.bytes);
        // With no terminator in this direction, the length and the number of bytes agree.
        EXPECT_EQ(text.size(), sql.convertedLength);

        const TextOutcome app = c.run(ConverterEntry::C_TO_SQL);
        EXPECT_FALSE(app.hasResult);
        // From C the text is followed by a zero byte that the length leaves out: 42 gives three
        // bytes and a length of 2. The byte is built with a count because appending the literal
        // "\0" would add nothing.
        EXPECT_EQ(text + std::string(1, '\0'), app.bytes);
        EXPECT_EQ(text.size(), app.convertedLength);
    }
}

TEST(NumToWCharCvtTest, WideTextInTheTargetEncoding)
{
    ScopedPlatform platform;
    TextOutcome outcome = ConvertValue<NumToWCharCvt<int32_t>, int32_t>(42, ConverterEntry::C_TO_SQL, ENC_UTF16_LE);
    EXPECT_FALSE(outcome.hasResult);
    // An octal escape takes up to three digits, so \000 ends before the 2, which stays a
    // character. The size is passed because the constructor would otherwise stop at the first zero
    // byte. Two code units of two bytes give the length 4, and the last two bytes are the
    // terminator.
    EXPECT_EQ(std::string("4\0002\0\0\0", 6), outcome.bytes);
    EXPECT_EQ(4u, outcome.convertedLength);

    outcome = ConvertValue<NumToWCharCvt<int32_t>, int32_t>(42, ConverterEntry::SQL_TO_SQL, ENC_UTF16_LE);
    EXPECT_EQ(std::string("4\0002\0", 4), outcome.bytes);
    EXPECT_EQ(4u, outcome.convertedLength);

    outcome = ConvertValue<NumToWCharCvt<int32_t>, int32_t>(42, ConverterEntry::C_TO_SQL, ENC_UTF32_BE);
    // Big-endian puts each digit in the last of its four bytes. The length is 8 for two digits,
    // and the terminator adds four more bytes.
    EXPECT_EQ(std::string("\0\0\0004\0\0\0002\0\0\0\0", 12), outcome.bytes);
    EXPECT_EQ(8u, outcome.convertedLength);

    outcome = ConvertValue<UNumToWCharCvt<uint64_t>, uint64_t>(std::numeric_limits<uint64_t>::max(),
                                                      ConverterEntry::SQL_TO_SQL, ENC_UTF16_LE);
    EXPECT_FALSE(outcome.hasResult);
    // 20 digits of two bytes each. The last digit starts at byte 19 * 2 = 38, and little-endian
    // puts its character there.
    EXPECT_EQ(40u, outcome.convertedLength);
    EXPECT_EQ('1', outcome.bytes[0]);
    EXPECT_EQ('5', outcome.bytes[38]);

    outcome = ConvertValue<NumToWCharCvt<int8_t>, int8_t>(-128, ConverterEntry::SQL_TO_SQL, ENC_UTF16_LE);
    // The literal is split because \0 followed directly by 1 or 2 would be read as one longer
    // octal escape.
    EXPECT_EQ(std::string("-\0" "1\0" "2\0" "8\0", 8), outcome.bytes);
}

// Both texts are longer than the 4 given to the target: six characters with the sign, five
// without. The converter must report this, leave the length at 0 and not touch the guard bytes
// behind the target.
TEST(NumToCharCvtTest, DigitWriterRefusesTextThatDoesNotFit)
{
    for (const int32_t value : {-12345, 12345})
    {
        SCOPED_TRACE(value);
        CappedSqlData target(4);
        TestFixedValue<int32_t> source;
        source.Value() = value;
        NumToCharCvt<int32_t> converter;
        AutoPtr<ConversionResult> result = converter.Convert(source.Get(), target);
        // Must be an ASSERT, as the next lines dereference the result.
        ASSERT_FALSE(result.IsNull());
        EXPECT_EQ(CONV_NUMERIC_OUT_OF_RANGE, result->GetConversionState());
        EXPECT_EQ(CONV_OVERFLOW_INVALID, result->GetOverflowSpecifier());
        EXPECT_EQ(0u, target.GetConvertedLength());
        EXPECT_EQ(std::string(8, '#'), target.Guard());
    }
}

// The target starts with a text and a length, so that a converter which cleared or rewrote either
// one would be noticed. Only the NULL flag may change, and no result is returned.
TEST(NumToCharCvtTest, NullSourceMarksTheTargetOnly)
{
    TestFixedValue<int16_t> source;
    source.Get().SetNull(true);
    TestVarValue target;
    target.SetBytes("abc");
    target.Get().SetConvertedLength(3);
    NumToWCharCvt<int16_t> converter;
    EXPECT_TRUE(converter.Convert(source.Get(), target.Get()).IsNull());
    EXPECT_TRUE(target.Get().IsNull());
    EXPECT_EQ("abc", target.Bytes());
    EXPECT_EQ(3u, target.Get().GetConvertedLength());
}

TEST(NumToCharCvtTest, TablesHandThemOutForIntegerSources)
{
    // Each row pairs a source and a target type with a check for the exact converter class. The
    // rows cover signed and unsigned sources, each with narrow and wide targets.
    const TableCellCase sqlToSql[] = {
        {ZOV_SQL_SINTEGER, ZOV_SQL_VARCHAR, &IsConverter<NumToCharCvt<int32_t>>},
        {ZOV_SQL_UBIGINT, ZOV_SQL_CHAR, &IsConverter<UNumToCharCvt<uint64_t>>},
        {ZOV_SQL_STINYINT, ZOV_SQL_WVARCHAR, &IsConverter<NumToWCharCvt<int8_t>>},
        {ZOV_SQL_USMALLINT, ZOV_SQL_WCHAR, &IsConverter<UNumToWCharCvt<uint16_t>>},
    };
    ExpectTableCells(sqlToSql, sizeof(sqlToSql) / sizeof(sqlToSql[0]), false);
}

} // namespace
