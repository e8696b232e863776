// Native numbers into exact numerics: integers held exactly when they fit the target's
// precision and scale, floating values fitted to them, through both entry points.
#include "Support/TypedDataWrapper/Conversions/NumToVAZExactNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/VAZExactNumToVAZExactNumCvt.h"

#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include "Common/ConverterTestUtils.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// An exact-numeric target of a given precision and scale.
class ExactTarget
{
public:
    ExactTarget(int16_t in_precision, int16_t in_scale)
    {
        m_metadata.SetZOVType(ZOV_SQL_NUMERIC);
        m_metadata.SetPrecision(in_precision);
        m_metadata.SetScale(in_scale);
        m_value.Attach(new SqlFixedLengthType<ZOVExactNumericType>(&m_metadata));
    }
    SqlFixedLengthType<ZOVExactNumericType>& Get() { return *m_value; }
    std::string Text() { return m_value->GetValue().ToString(true); }
    int16_t Exponent() { return m_value->GetValue().m_exponent; }

private:
    SqlTypeMetadata m_metadata;
    AutoPtr<SqlFixedLengthType<ZOVExactNumericType>> m_value;
};

template <class T> AutoPtr<ConversionResult> RunInto(T in_value, ConverterEntry in_entry, ExactTarget& io_target)
{
    NumToVAZExactNumCvt<T> converter;
    if (ConverterEntry::C_TO_SQL == in_entry)
    {
        TestCBuffer buffer(&in_value, sizeof(in_value));
        return static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), io_target.Get());
    }
    TestFixedValue<T> source;
    source.Value() = in_value;
    return static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), io_target.Get());
}

struct FloatCase
{
    double source;
    int16_t precision;
    int16_t scale;
    bool hasResult;
    TypeConversionState state;
    int specifier;
    const char* text; // when the value fitted
};

const FloatCase kDoubleCases[] = {
    {12.5, 5, 2, false, CONV_LOGIC_ERROR, 0, "12.5"},
    {12.345, 5, 2, true, CONV_FRACTIONAL_TRUNCATION, CONV_FRACTION_ROUNDED_DOWN, "12.34"},
    {-12.345, 5, 2, true, CONV_FRACTIONAL_TRUNCATION, CONV_FRACTION_ROUNDED_UP, "-12.34"},
    {123456.0, 5, 0, true, CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_TOO_LARGE, nullptr},
    {-123456.0, 5, 0, true, CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_TOO_SMALL, nullptr},
    // The integer part fits the places the precision leaves before the scale, or is out of range.
    {123.0, 5, 3, true, CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_TOO_LARGE, nullptr},
    {-123.0, 5, 3, true, CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_TOO_SMALL, nullptr},
    {123.5, 5, 3, true, CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_TOO_LARGE, nullptr},
    {1.0e20, 38, 20, true, CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_TOO_LARGE, nullptr},
    {-1.0e20, 38, 20, true, CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_TOO_SMALL, nullptr},
    {1.0e17, 20, 4, true, CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_TOO_LARGE, nullptr},
    {1.0e17, 20, 2, false, CONV_LOGIC_ERROR, 0, "100000000000000000"},
    {99.5, 5, 3, false, CONV_LOGIC_ERROR, 0, "99.500"},
    {-99.25, 5, 3, false, CONV_LOGIC_ERROR, 0, "-99.250"},
    {0.5, 3, 3, false, CONV_LOGIC_ERROR, 0, "0.500"},
    {0.0, 3, 3, false, CONV_LOGIC_ERROR, 0, "0"},
    {-0.0625, 3, 3, true, CONV_FRACTIONAL_TRUNCATION, CONV_FRACTION_ROUNDED_UP, nullptr},
    {std::numeric_limits<double>::infinity(), 10, 0, true, CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_TOO_LARGE,
     nullptr},
    {-std::numeric_limits<double>::infinity(), 10, 0, true, CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_TOO_SMALL,
     nullptr},
    {std::numeric_limits<double>::quiet_NaN(), 10, 0, true, CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_INVALID,
     nullptr},
};

TEST(NumToVAZExactNumCvtTest, FloatingValuesFitTheTarget)
{
    for (const ConverterEntry entry : {ConverterEntry::C_TO_SQL, ConverterEntry::SQL_TO_SQL})
    {
        for (const FloatCase& c : kDoubleCases)
        {
            SCOPED_TRACE(::testing::Message() << EntryName(entry) << " " << c.source << " into NUMERIC("
                                              << c.precision << "," << c.scale << ")");
            ExactTarget target(c.precision, c.scale);
            AutoPtr<ConversionResult> result = RunInto<double>(c.source, entry, target);
            ASSERT_EQ(c.hasResult, !result.IsNull());
            EXPECT_FALSE(target.Get().IsNull());
            if (c.hasResult)
            {
                EXPECT_EQ(c.state, result->GetConversionState());
                if (CONV_NUMERIC_OUT_OF_RANGE == c.state)
                {
                    EXPECT_EQ(c.specifier, result->GetOverflowSpecifier());
                }
                else
                {
                    EXPECT_EQ(c.specifier, result->GetFractionalTruncationSpecifier());
                }
            }
            if (nullptr != c.text)
            {
                EXPECT_EQ(c.text, target.Text());
            }
        }
    }
}

TEST(NumToVAZExactNumCvtTest, FloatValuesFitToo)
{
    ExactTarget target(6, 3);
    AutoPtr<ConversionResult> result = RunInto<float>(0.5f, ConverterEntry::C_TO_SQL, target);
    EXPECT_TRUE(result.IsNull());
    EXPECT_EQ("0.500", target.Text());
}

TEST(NumToVAZExactNumCvtTest, IntegersAreHeldExactlyWithExponentZero)
{
    for (const ConverterEntry entry : {ConverterEntry::C_TO_SQL, ConverterEntry::SQL_TO_SQL})
    {
        SCOPED_TRACE(EntryName(entry));
        ExactTarget target(6, 0);
        EXPECT_TRUE(RunInto<int32_t>(123456, entry, target).IsNull());
        EXPECT_EQ("123456", target.Text());
        EXPECT_EQ(0, target.Exponent());

        ExactTarget wide(20, 0);
        EXPECT_TRUE(RunInto<uint64_t>(18446744073709551615ull, entry, wide).IsNull());
        EXPECT_EQ("18446744073709551615", wide.Text());
        EXPECT_TRUE(RunInto<int64_t>(std::numeric_limits<int64_t>::min(), entry, wide).IsNull());
        EXPECT_EQ("-9223372036854775808", wide.Text());
        EXPECT_TRUE(RunInto<int8_t>(-5, entry, wide).IsNull());
        EXPECT_EQ("-5", wide.Text());
    }
}

// Every integer source against the target's precision and scale: the integral digits must
// fit precision - scale places, else 22003.
TEST(NumToVAZExactNumCvtTest, IntegersOutsideThePrecisionAreOutOfRange)
{
    typedef AutoPtr<ConversionResult> (*Run)(ConverterEntry, ExactTarget&);
    struct Case
    {
        const char* name;
        Run run;
        int16_t precision;
        int16_t scale;
        int specifier;
        const char* text; // the value held when it fits, else null
    };
#define VARAV_RUN(in_type, in_value)                                                                      \
    [](ConverterEntry in_entry, ExactTarget& io_target) {                                                 \
        return RunInto<in_type>(static_cast<in_type>(in_value), in_entry, io_target);                    \
    }
    const Case kCases[] = {
        {"SLONG 123456 into (3,0)", VARAV_RUN(int32_t, 123456), 3, 0, CONV_OVERFLOW_TOO_LARGE, nullptr},
        {"SLONG -123456 into (3,0)", VARAV_RUN(int32_t, -123456), 3, 0, CONV_OVERFLOW_TOO_SMALL, nullptr},
        {"SLONG 999 into (3,0)", VARAV_RUN(int32_t, 999), 3, 0, 0, "999"},
        {"SLONG 1000 into (5,2)", VARAV_RUN(int32_t, 1000), 5, 2, CONV_OVERFLOW_TOO_LARGE, nullptr},
        {"SLONG 999 into (5,2)", VARAV_RUN(int32_t, 999), 5, 2, 0, "999"},
        {"SLONG 0 into (2,2)", VARAV_RUN(int32_t, 0), 2, 2, 0, "0"},
        {"SLONG 1 into (2,2)", VARAV_RUN(int32_t, 1), 2, 2, CONV_OVERFLOW_TOO_LARGE, nullptr},
        {"STINYINT -100 into (2,0)", VARAV_RUN(int8_t, -100), 2, 0, CONV_OVERFLOW_TOO_SMALL, nullptr},
        {"UTINYINT 255 into (3,0)", VARAV_RUN(uint8_t, 255), 3, 0, 0, "255"},
        {"SSHORT 32767 into (4,0)", VARAV_RUN(int16_t, 32767), 4, 0, CONV_OVERFLOW_TOO_LARGE, nullptr},
        {"USHORT 65535 into (5,1)", VARAV_RUN(uint16_t, 65535), 5, 1, CONV_OVERFLOW_TOO_LARGE, nullptr},
        {"ULONG 4294967295 into (10,0)", VARAV_RUN(uint32_t, 4294967295u), 10, 0, 0, "4294967295"},
        {"SBIGINT min into (18,0)", VARAV_RUN(int64_t, std::numeric_limits<int64_t>::min()), 18, 0,
         CONV_OVERFLOW_TOO_SMALL, nullptr},
        {"UBIGINT max into (19,0)", VARAV_RUN(uint64_t, std::numeric_limits<uint64_t>::max()), 19, 0,
         CONV_OVERFLOW_TOO_LARGE, nullptr},
        {"UBIGINT max into (20,0)", VARAV_RUN(uint64_t, std::numeric_limits<uint64_t>::max()), 20, 0, 0,
         "18446744073709551615"},
        // Each type's widest values against targets with just enough and one place too few.
        {"STINYINT min into (3,0)", VARAV_RUN(int8_t, -128), 3, 0, 0, "-128"},
        {"STINYINT min into (4,2)", VARAV_RUN(int8_t, -128), 4, 2, CONV_OVERFLOW_TOO_SMALL, nullptr},
        {"SLONG max into (10,0)", VARAV_RUN(int32_t, std::numeric_limits<int32_t>::max()), 10, 0, 0, "2147483647"},
        {"SLONG min into (10,0)", VARAV_RUN(int32_t, std::numeric_limits<int32_t>::min()), 10, 0, 0, "-2147483648"},
        {"SLONG max into (12,2)", VARAV_RUN(int32_t, std::numeric_limits<int32_t>::max()), 12, 2, 0, "2147483647"},
        {"SLONG min into (9,0)", VARAV_RUN(int32_t, std::numeric_limits<int32_t>::min()), 9, 0,
         CONV_OVERFLOW_TOO_SMALL, nullptr},
        {"SLONG max into (11,2)", VARAV_RUN(int32_t, std::numeric_limits<int32_t>::max()), 11, 2,
         CONV_OVERFLOW_TOO_LARGE, nullptr},
        {"SLONG 1000000000 into (9,0)", VARAV_RUN(int32_t, 1000000000), 9, 0, CONV_OVERFLOW_TOO_LARGE, nullptr},
        {"ULONG max into (9,0)", VARAV_RUN(uint32_t, 4294967295u), 9, 0, CONV_OVERFLOW_TOO_LARGE, nullptr},
        {"SBIGINT max into (19,0)", VARAV_RUN(int64_t, std::numeric_limits<int64_t>::max()), 19, 0, 0,
         "9223372036854775807"},
        {"SBIGINT min into (19,0)", VARAV_RUN(int64_t, std::numeric_limits<int64_t>::min()), 19, 0, 0,
         "-9223372036854775808"},
        {"SBIGINT max into (20,2)", VARAV_RUN(int64_t, std::numeric_limits<int64_t>::max()), 20, 2,
         CONV_OVERFLOW_TOO_LARGE, nullptr},
    };
#undef VARAV_RUN
    for (const ConverterEntry entry : {ConverterEntry::C_TO_SQL, ConverterEntry::SQL_TO_SQL})
    {
        for (const Case& c : kCases)
        {
            SCOPED_TRACE(::testing::Message() << EntryName(entry) << " " << c.name);
            ExactTarget target(c.precision, c.scale);
            AutoPtr<ConversionResult> result = c.run(entry, target);
            if (nullptr != c.text)
            {
                EXPECT_TRUE(result.IsNull());
                EXPECT_EQ(c.text, target.Text());
                continue;
            }
            ASSERT_FALSE(result.IsNull());
            EXPECT_EQ(CONV_NUMERIC_OUT_OF_RANGE, result->GetConversionState());
            EXPECT_EQ(c.specifier, result->GetOverflowSpecifier());
        }
    }
}

TEST(NumToVAZExactNumCvtTest, NullSourceMarksTheTargetOnly)
{
    NumToVAZExactNumCvt<int16_t> converter;
    TestFixedValue<int16_t> source;
    source.Get().SetNull(true);
    ExactTarget target(5, 0);
    target.Get().SetConvertedLength(77);
    EXPECT_TRUE(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get()).IsNull());
    EXPECT_TRUE(target.Get().IsNull());
    EXPECT_EQ(77u, target.Get().GetConvertedLength());
}

struct FitCase
{
    const char* source;
    int16_t precision;
    int16_t scale;
    bool hasResult;
    TypeConversionState state;
    int specifier;
    const char* text;
};

const FitCase kFitCases[] = {
    {"12.5", 5, 2, false, CONV_LOGIC_ERROR, 0, "12.50"},
    {"12.345", 5, 2, true, CONV_FRACTIONAL_TRUNCATION, CONV_FRACTION_ROUNDED_DOWN, "12.34"},
    {"12.340", 5, 2, false, CONV_LOGIC_ERROR, 0, "12.34"},
    {"-0.001", 5, 2, true, CONV_FRACTIONAL_TRUNCATION, CONV_FRACTION_ROUNDED_UP, nullptr},
    {"1234.5", 5, 2, true, CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_TOO_LARGE, nullptr},
    {"-1234", 5, 2, true, CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_TOO_SMALL, nullptr},
    {"99999", 5, 0, false, CONV_LOGIC_ERROR, 0, "99999"},
};

TEST(VAZExactNumToVAZExactNumCvtTest, ValuesFitTheTargetScaleAndPrecision)
{
    for (const FitCase& c : kFitCases)
    {
        SCOPED_TRACE(::testing::Message() << c.source << " into NUMERIC(" << c.precision << "," << c.scale << ")");
        SqlTypeMetadata sourceMetadata;
        sourceMetadata.SetZOVType(ZOV_SQL_NUMERIC);
        sourceMetadata.SetPrecision(38);
        SqlFixedLengthType<ZOVExactNumericType> source(&sourceMetadata);
        source.GetValue() = ZOVExactNumericType(c.source, true);
        ExactTarget target(c.precision, c.scale);
        VAZExactNumToVAZExactNumCvt converter;
        AutoPtr<ConversionResult> result = converter.Convert(source, target.Get());
        ASSERT_EQ(c.hasResult, !result.IsNull());
        EXPECT_EQ(sizeof(ZOVExactNumericType), target.Get().GetConvertedLength());
        if (c.hasResult)
        {
            EXPECT_EQ(c.state, result->GetConversionState());
            EXPECT_EQ(c.specifier, (CONV_NUMERIC_OUT_OF_RANGE == c.state)
                                       ? static_cast<int>(result->GetOverflowSpecifier())
                                       : static_cast<int>(result->GetFractionalTruncationSpecifier()));
        }
        if (nullptr != c.text)
        {
            EXPECT_EQ(c.text, target.Text());
        }
    }
}

TEST(NumToVAZExactNumCvtTest, TablesHandItOutForNumberSources)
{
    const TableCellCase cToSql[] = {
        {ZOV_C_STINYINT, ZOV_SQL_NUMERIC, &IsConverter<NumToVAZExactNumCvt<int8_t>>},
        {ZOV_C_TINYINT, ZOV_SQL_DECIMAL, &IsConverter<NumToVAZExactNumCvt<int8_t>>},
        {ZOV_C_ULONG, ZOV_SQL_NUMERIC, &IsConverter<NumToVAZExactNumCvt<uint32_t>>},
        {ZOV_C_DOUBLE, ZOV_SQL_NUMERIC, &IsConverter<NumToVAZExactNumCvt<double>>},
    };
    ExpectTableCells(cToSql, sizeof(cToSql) / sizeof(cToSql[0]), true);
    const TableCellCase sqlToSql[] = {
        {ZOV_SQL_SBIGINT, ZOV_SQL_NUMERIC, &IsConverter<NumToVAZExactNumCvt<int64_t>>},
        {ZOV_SQL_REAL, ZOV_SQL_DECIMAL, &IsConverter<NumToVAZExactNumCvt<float>>},
        {ZOV_SQL_NUMERIC, ZOV_SQL_DECIMAL, &IsConverter<VAZExactNumToVAZExactNumCvt>},
    };
    ExpectTableCells(sqlToSql, sizeof(sqlToSql) / sizeof(sqlToSql[0]), false);
}

} // namespace
