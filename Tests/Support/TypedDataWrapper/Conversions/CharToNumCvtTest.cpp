// Text into SQL numbers through the narrow and wide converters: the fraction rule of each
// direction, range and special words, blank handling, and the table cells that use them.
#include "Support/TypedDataWrapper/Conversions/CharToApproxNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/CharToNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/WCharToApproxNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/WCharToNumCvt.h"

#include "Support/varav_wstring.h"

#include "Common/ConverterTestUtils.h"
#include "Common/ScopedPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Converts the text through one entry point of the converter into a target of T.
template <class TConverter, class T>
AutoPtr<ConversionResult> ConvertText(const std::string& in_text, ConverterEntry in_entry,
                                      TestFixedValue<T>& io_target, EncodingType in_encoding = ENC_UTF8)
{
    // A fresh converter for each call, so no state can pass from one text to the next.
    TConverter converter;
    // The two entries differ in how they learn the encoding. A C buffer is given none, so
    // in_encoding is ignored on this path and wide text depends on
    // varav_wstring::s_driverManagerEncoding, which the caller has to set beforehand.
    if (ConverterEntry::C_TO_SQL == in_entry)
    {
        TestCBuffer buffer(in_text.data(), static_cast<uint32_t>(in_text.size()), SQL_C_CHAR);
        return static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), io_target.Get());
    }
    TestVarValue source(ZOV_SQL_VARCHAR, in_encoding);
    source.SetBytes(in_text);
    return static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), io_target.Get());
}

// Runs one text into an integer target of type T and hands the stored number back in a type common
// to all targets, which lets a single table cover every width and sign.
template <class T>
ConversionOutcome RunInteger(const char* in_text, ConverterEntry in_entry, long double& out_value)
{
    TestFixedValue<T> target;
    const ConversionOutcome outcome = OutcomeOf(ConvertText<CharToNumCvt<T>>(in_text, in_entry, target));
    EXPECT_FALSE(target.Get().IsNull());
    // The length is the size of the target type even when the text is refused.
    EXPECT_EQ(sizeof(T), target.Get().GetConvertedLength());
    // After an error this number means nothing, and the test does not look at it. The lowest
    // int64_t in the table is a power of two, so it passes through a floating type exactly.
    out_value = static_cast<long double>(target.Value());
    return outcome;
}

typedef ConversionOutcome (*IntegerRun)(const char*, ConverterEntry, long double&);

struct IntegerCase
{
    const char* target;
    IntegerRun run;
    const char* text;
    // The two directions part only where a fraction is lost: "42.5" is an error from a C buffer,
    // but from an SQL value it is a rounding that is merely reported. Both store 42.
    ConversionOutcome cToSql;
    ConversionOutcome sqlToSql;
    long double value; // checked when the outcome stores one
};

// Yields the label and the matching function from one type name, so the two cannot disagree.
#define VARAV_T(in_type) #in_type, &RunInteger<in_type>

// Only blanks are trimmed, so a leading tab is refused. A plus sign is fine before digits but not
// before "inf". "4.2e1" and "42.000" are whole numbers once evaluated and convert without loss.
// "-0.5" would cut to 0, yet an unsigned target refuses it because the sign counts before the
// fraction is dropped. The int64_t rows stand on both edges: -9223372036854775808 fits and
// 9223372036854775808 is one too many.
const IntegerCase kIntegerCases[] = {
    {VARAV_T(int32_t), "  42  ", CLEAN, CLEAN, 42},
    {VARAV_T(int32_t), "+42", CLEAN, CLEAN, 42},
    {VARAV_T(int32_t), "4.2e1", CLEAN, CLEAN, 42},
    {VARAV_T(int32_t), "42.000", CLEAN, CLEAN, 42},
    {VARAV_T(int32_t), "42.5", STRING_TRUNC_ERR, ROUNDED_DOWN, 42},
    {VARAV_T(int32_t), "-42.5", STRING_TRUNC_ERR, ROUNDED_UP, -42},
    {VARAV_T(uint8_t), "256", TOO_LARGE, TOO_LARGE, 0},
    {VARAV_T(uint8_t), "-1", TOO_SMALL, TOO_SMALL, 0},
    {VARAV_T(uint16_t), "-0.5", TOO_SMALL, TOO_SMALL, 0},
    {VARAV_T(uint32_t), "-0.5", TOO_SMALL, TOO_SMALL, 0},
    // Every negative number is below an unsigned target, whatever its width.
    {VARAV_T(uint64_t), "-0.5", TOO_SMALL, TOO_SMALL, 0},
    {VARAV_T(uint64_t), "-1", TOO_SMALL, TOO_SMALL, 0},
    {VARAV_T(int64_t), "-9223372036854775808", CLEAN, CLEAN, -9223372036854775808.0L},
    {VARAV_T(int64_t), "9223372036854775808", TOO_LARGE, TOO_LARGE, 0},
    {VARAV_T(int8_t), "inf", TOO_LARGE, TOO_LARGE, 0},
    {VARAV_T(int8_t), " Infinity ", TOO_LARGE, TOO_LARGE, 0},
    {VARAV_T(int8_t), "-inf", TOO_SMALL, TOO_SMALL, 0},
    {VARAV_T(int8_t), "nan", OUT_OF_RANGE, OUT_OF_RANGE, 0},
    {VARAV_T(int8_t), "in", INVALID_CHAR, INVALID_CHAR, 0},
    {VARAV_T(int8_t), "+inf", INVALID_CHAR, INVALID_CHAR, 0},
    {VARAV_T(int16_t), "", INVALID_CHAR, INVALID_CHAR, 0},
    {VARAV_T(int16_t), "   ", INVALID_CHAR, INVALID_CHAR, 0},
    {VARAV_T(int16_t), "\t42", INVALID_CHAR, INVALID_CHAR, 0},
    {VARAV_T(int16_t), "1,000", INVALID_CHAR, INVALID_CHAR, 0},
    {VARAV_T(int16_t), "0x10", INVALID_CHAR, INVALID_CHAR, 0},
    {VARAV_T(int16_t), "1e", INVALID_CHAR, INVALID_CHAR, 0},
};

TEST(CharToNumCvtTest, IntegerTargetsByDirection)
{
    for (const ConverterEntry entry : {ConverterEntry::C_TO_SQL, ConverterEntry::SQL_TO_SQL})
    {
        for (const IntegerCase& c : kIntegerCases)
        {
            SCOPED_TRACE(::testing::Message() << EntryName(entry) << " '" << c.text << "' into " << c.target);
            long double value = 0;
            const ConversionOutcome expected = (ConverterEntry::C_TO_SQL == entry) ? c.cToSql : c.sqlToSql;
            EXPECT_EQ(expected, c.run(c.text, entry, value));
            // STRING_TRUNC_ERR is among the outcomes that store a value, although it is an error:
            // the whole part must be in the target all the same.
            if ((CLEAN == expected) || (ROUNDED_DOWN == expected) || (ROUNDED_UP == expected) ||
                (STRING_TRUNC_ERR == expected))
            {
                EXPECT_EQ(c.value, value);
            }
        }
    }
}

// The counterpart of RunInteger for floating targets. It uses the C entry only, so the table needs
// a single outcome for each row.
template <class T> ConversionOutcome RunApprox(const char* in_text, double& out_value)
{
    TestFixedValue<T> target;
    // Filled in before converting, so that a refused text can be seen to leave the target alone.
    target.Value() = static_cast<T>(-7);
    const ConversionOutcome outcome =
        OutcomeOf(ConvertText<CharToApproxNumCvt<T>>(in_text, ConverterEntry::C_TO_SQL, target));
    EXPECT_EQ(sizeof(T), target.Get().GetConvertedLength());
    // Widening a float to double is exact, so the comparison with the table loses nothing.
    out_value = static_cast<double>(target.Value());
    return outcome;
}

struct ApproxCase
{
    const char* target;
    ConversionOutcome (*run)(const char*, double&);
    const char* text;
    ConversionOutcome outcome;
    double value; // -7 marks a target left untouched
};

const double kInfinity = std::numeric_limits<double>::infinity();

// Blank handling differs from that of the integers: a leading tab passes and a trailing one does
// not, and "INF " is refused although " 1.5  " is accepted. Too large a number is an error, but
// one too small becomes 0 without any report. That includes "1e-39" into a float, which the type
// could still hold as a subnormal.
const ApproxCase kApproxCases[] = {
    {"double", &RunApprox<double>, "inf", CLEAN, kInfinity},
    {"double", &RunApprox<double>, "INFINITY", CLEAN, kInfinity},
    {"double", &RunApprox<double>, "-Inf", CLEAN, -kInfinity},
    {"double", &RunApprox<double>, "INF ", INVALID_CHAR, -7},
    {"double", &RunApprox<double>, "\t1.5", CLEAN, 1.5},
    {"double", &RunApprox<double>, "1.5\t", INVALID_CHAR, -7},
    {"double", &RunApprox<double>, " 1.5  ", CLEAN, 1.5},
    {"double", &RunApprox<double>, "1e400", TOO_LARGE, -7},
    {"double", &RunApprox<double>, "-1e400", TOO_SMALL, -7},
    {"double", &RunApprox<double>, "1e-400", CLEAN, 0},
    {"double", &RunApprox<double>, "-0", CLEAN, 0},
    {"double", &RunApprox<double>, "1,000", INVALID_CHAR, -7},
    {"double", &RunApprox<double>, "", INVALID_CHAR, -7},
    {"float", &RunApprox<float>, "1e-39", CLEAN, 0},
    {"float", &RunApprox<float>, "1e39", TOO_LARGE, -7},
    {"float", &RunApprox<float>, "0.5", CLEAN, 0.5},
};

TEST(CharToApproxNumCvtTest, FloatingTargets)
{
    for (const ApproxCase& c : kApproxCases)
    {
        SCOPED_TRACE(::testing::Message() << "'" << c.text << "' into " << c.target);
        double value = 0;
        EXPECT_EQ(c.outcome, c.run(c.text, value));
        EXPECT_EQ(c.value, value);
        // Needed beside the comparison above, because -0.0 equals 0.0: the row "-0" would pass
        // there with either sign.
        EXPECT_FALSE(std::signbit(value) && (0 == value)) << "zero is stored positive";
    }
    // NaN has no row in the table because it is equal to nothing, itself included, so it is tested
    // with isnan.
    TestFixedValue<double> target;
    EXPECT_TRUE(ConvertText<CharToApproxNumCvt<double>>("nan", ConverterEntry::SQL_TO_SQL, target).IsNull());
    EXPECT_TRUE(std::isnan(target.Value()));
}

// Gives the UTF-16 text as bytes in the host's order, two for each code unit; the tests that use
// it name the little-endian encoding.
std::string Utf16(const std::u16string& in_text)
{
    return std::string(reinterpret_cast<const char*>(in_text.data()), in_text.size() * 2);
}

TEST(WCharToNumCvtTest, WideTextIsNarrowedFirst)
{
    ScopedPlatform platform;
    TestFixedValue<int32_t> target;
    EXPECT_TRUE(
        ConvertText<WCharToNumCvt<int32_t>>(Utf16(u" 42 "), ConverterEntry::SQL_TO_SQL, target, ENC_UTF16_LE)
            .IsNull());
    EXPECT_EQ(42, target.Value());

    // An odd byte at the end of UTF-16 text is no code unit and is ignored.
    EXPECT_TRUE(ConvertText<WCharToNumCvt<int32_t>>(Utf16(u"17") + "x", ConverterEntry::SQL_TO_SQL, target,
                                                    ENC_UTF16_LE)
                    .IsNull());
    EXPECT_EQ(17, target.Value());

    // A full-width digit is above U+00FF.
    EXPECT_EQ(INVALID_CHAR, OutcomeOf(ConvertText<WCharToNumCvt<int32_t>>(
                                Utf16(u"4\uFF12"), ConverterEntry::SQL_TO_SQL, target, ENC_UTF16_LE)));

    // The encoding of wide C text is a static shared by the whole process. It is saved here and
    // put back at the end so that later tests see the old value. The checks in between are EXPECT
    // ones, so a failed one still reaches the restore.
    const EncodingType saved = varav_wstring::s_driverManagerEncoding;
    varav_wstring::s_driverManagerEncoding = ENC_UTF16_LE;
    // Narrowing does not change the fraction rule: "4.5" from a C buffer is the same error as in
    // the narrow table.
    EXPECT_EQ(STRING_TRUNC_ERR, OutcomeOf(ConvertText<WCharToNumCvt<int32_t>>(
                                    Utf16(u"4.5"), ConverterEntry::C_TO_SQL, target)));
    TestFixedValue<float> real;
    EXPECT_TRUE(
        ConvertText<WCharToApproxNumCvt<float>>(Utf16(u"2.5"), ConverterEntry::C_TO_SQL, real).IsNull());
    EXPECT_EQ(2.5f, real.Value());
    varav_wstring::s_driverManagerEncoding = saved;
}

TEST(CharToNumCvtTest, NullSourceMarksTheTargetOnly)
{
    CharToNumCvt<int16_t> converter;
    TestVarValue source;
    source.Get().SetNull(true);
    TestFixedValue<int16_t> target;
    // A marker that differs from sizeof(int16_t), the length a real conversion would set.
    target.Get().SetConvertedLength(55);
    EXPECT_TRUE(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get()).IsNull());
    EXPECT_TRUE(target.Get().IsNull());
    EXPECT_EQ(55u, target.Get().GetConvertedLength());
}

TEST(CharToNumCvtTest, TablesHandThemOutForTextSources)
{
    // The wide source types must lead to the WChar converters, which narrow the text before it is
    // parsed.
    const TableCellCase cToSql[] = {
        {ZOV_C_CHAR, ZOV_SQL_SINTEGER, &IsConverter<CharToNumCvt<int32_t>>},
        {ZOV_C_WCHAR, ZOV_SQL_UBIGINT, &IsConverter<WCharToNumCvt<uint64_t>>},
        {ZOV_C_CHAR, ZOV_SQL_REAL, &IsConverter<CharToApproxNumCvt<float>>},
        {ZOV_C_WCHAR, ZOV_SQL_DOUBLE, &IsConverter<WCharToApproxNumCvt<double>>},
    };
    ExpectTableCells(cToSql, sizeof(cToSql) / sizeof(cToSql[0]), true);
    // ZOV_SQL_FLOAT takes the double converter; the float one belongs to ZOV_SQL_REAL above.
    const TableCellCase sqlToSql[] = {
        {ZOV_SQL_VARCHAR, ZOV_SQL_STINYINT, &IsConverter<CharToNumCvt<int8_t>>},
        {ZOV_SQL_WLONGVARCHAR, ZOV_SQL_USMALLINT, &IsConverter<WCharToNumCvt<uint16_t>>},
        {ZOV_SQL_CHAR, ZOV_SQL_FLOAT, &IsConverter<CharToApproxNumCvt<double>>},
    };
    ExpectTableCells(sqlToSql, sizeof(sqlToSql) / sizeof(sqlToSql[0]), false);
}

} // namespace
