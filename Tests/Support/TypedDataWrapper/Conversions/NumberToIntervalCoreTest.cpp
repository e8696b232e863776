// Integers, application NUMERIC structures and SQL exact numerics into single-field intervals
// and INTERVAL SECOND, and the refusal of multi-field intervals, through the converter tables.
#include "Support/TypedDataWrapper/Conversions/NumberToIntervalCore.h"

#include "Common/ConverterTestUtils.h"
#include "Support/InvalidOperationException.h"
#include "Support/varav_wstring.h"
#include "Support/TypedDataWrapper/Conversions/NumToIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToSecondIntervalCvt.h"
#include "Support/TypedDataWrapper/Conversions/NumToSingleFieldIntervalCvt.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"

#include <gtest/gtest.h>
#include <sqltypes.h>

#include <cstring>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

const int NONE = -1;

void ExpectOutcome(const AutoPtr<ConversionResult>& in_result, int in_state, int in_specifier)
{
    if (NONE == in_state)
    {
        EXPECT_TRUE(in_result.IsNull());
        return;
    }
    ASSERT_FALSE(in_result.IsNull());
    EXPECT_EQ(in_state, in_result->GetConversionState());
    if (CONV_INTERVAL_FIELD_OVERFLOW == in_state)
    {
        EXPECT_EQ(in_specifier, in_result->GetOverflowSpecifier());
    }
    else
    {
        EXPECT_EQ(in_specifier, in_result->GetFractionalTruncationSpecifier());
    }
}

ZOVExactNumericType Exact(const char* in_text)
{
    return ZOVExactNumericType(in_text, true);
}

TEST(NumberToIntervalCoreTest, IntegersIntoSingleFields)
{
    struct Case
    {
        int64_t value;
        uint32_t lp;
        int state;
        int specifier;
    };
    const Case kCases[] = {
        {-1234, 4, NONE, NONE},
        {-1234, 3, CONV_INTERVAL_FIELD_OVERFLOW, CONV_OVERFLOW_TOO_SMALL},
        {1234, 3, CONV_INTERVAL_FIELD_OVERFLOW, CONV_OVERFLOW_TOO_LARGE},
        {0, 1, NONE, NONE},
        {1000000000, 9, CONV_INTERVAL_FIELD_OVERFLOW, CONV_OVERFLOW_TOO_LARGE},
        {INT64_MIN, 9, CONV_INTERVAL_FIELD_OVERFLOW, CONV_OVERFLOW_TOO_SMALL},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.value);
        TestCBuffer buffer(&c.value, sizeof(c.value), SQL_C_SBIGINT);
        TestFixedValue<ZOVSingleFieldInterval> target(ZOV_SQL_INTERVAL_DAY);
        target.Get().GetMetadata()->SetLengthOrIntervalPrecision(c.lp);
        NumToSingleFieldIntervalCvt<int64_t, ZOV_SQL_INTERVAL_DAY> converter;
        ExpectOutcome(static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), target.Get()), c.state,
                      c.specifier);
        EXPECT_EQ(8u, target.Get().GetConvertedLength());
        if (NONE == c.state)
        {
            EXPECT_EQ(static_cast<uint32_t>(c.value < 0 ? -c.value : c.value), target.Value().value);
            EXPECT_EQ(c.value < 0, target.Value().isNegative);
        }
    }

    const int16_t seven = 7;
    TestCBuffer buffer(&seven, sizeof(seven), SQL_C_SSHORT);
    TestFixedValue<ZOVSecondInterval> second(ZOV_SQL_INTERVAL_SECOND);
    second.Get().GetMetadata()->SetLengthOrIntervalPrecision(2);
    second.Value().fraction = 99;
    NumToSecondIntervalCvt<int16_t> converter;
    EXPECT_TRUE(static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), second.Get()).IsNull());
    EXPECT_EQ(7u, second.Value().second);
    EXPECT_EQ(0u, second.Value().fraction);
    EXPECT_EQ(12u, second.Get().GetConvertedLength());
}

TEST(NumberToIntervalCoreTest, ExactNumbersIntoIntervals)
{
    struct Case
    {
        const char* value;
        bool isSecond;
        uint32_t lp;
        int16_t precision;
        uint32_t field;
        uint32_t fraction;
        int state;
        int specifier;
    };
    const Case kCases[] = {
        {"12.7", false, 2, 0, 12, 0, CONV_FRACTIONAL_TRUNCATION, CONV_FRACTION_ROUNDED_DOWN},
        {"-12.7", false, 2, 0, 12, 0, CONV_FRACTIONAL_TRUNCATION, CONV_FRACTION_ROUNDED_UP},
        {"123", false, 2, 0, 0, 0, CONV_INTERVAL_FIELD_OVERFLOW, CONV_OVERFLOW_TOO_LARGE},
        {"5000000000", false, 9, 0, 0, 0, CONV_INTERVAL_FIELD_OVERFLOW, CONV_OVERFLOW_TOO_LARGE},
        {"1.000", true, 2, 2, 1, 0, CONV_FRACTIONAL_TRUNCATION, CONV_FRACTION_ROUNDED_DOWN},
        {"12.3456", true, 2, 2, 12, 34, CONV_FRACTIONAL_TRUNCATION, CONV_FRACTION_ROUNDED_DOWN},
        {"1.5", true, 2, 6, 1, 500000, NONE, NONE},
        {"-0.25", true, 2, 6, 0, 250000, NONE, NONE},
        {"42", true, 2, 6, 42, 0, NONE, NONE},
        {"1e-32689", true, 2, 6, 0, 0, CONV_FRACTIONAL_TRUNCATION, CONV_FRACTION_ROUNDED_DOWN},
        {"-2.5e-32766", true, 2, 9, 0, 0, CONV_FRACTIONAL_TRUNCATION, CONV_FRACTION_ROUNDED_UP},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.value);
        TestFixedValue<ZOVExactNumericType> source(ZOV_SQL_DECIMAL);
        source.Value() = Exact(c.value);
        const ZOVExactNumericType before = source.Value();
        if (c.isSecond)
        {
            TestFixedValue<ZOVSecondInterval> target(ZOV_SQL_INTERVAL_SECOND);
            target.Get().GetMetadata()->SetLengthOrIntervalPrecision(c.lp);
            target.Get().GetMetadata()->SetPrecision(c.precision);
            NumToSecondIntervalCvt<ZOVExactNumericType> converter;
            ExpectOutcome(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get()),
                          c.state, c.specifier);
            EXPECT_EQ(c.field, target.Value().second);
            EXPECT_EQ(c.fraction, target.Value().fraction);
            EXPECT_EQ('-' == c.value[0], target.Value().isNegative);
        }
        else
        {
            TestFixedValue<ZOVSingleFieldInterval> target(ZOV_SQL_INTERVAL_MONTH);
            target.Get().GetMetadata()->SetLengthOrIntervalPrecision(c.lp);
            NumToSingleFieldIntervalCvt<ZOVExactNumericType, ZOV_SQL_INTERVAL_MONTH> converter;
            ExpectOutcome(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get()),
                          c.state, c.specifier);
            if (CONV_INTERVAL_FIELD_OVERFLOW != c.state)
            {
                EXPECT_EQ(c.field, target.Value().value);
            }
        }
        // The source value is only read.
        EXPECT_TRUE(before == source.Value());
    }

    // An application NUMERIC structure at its own scale: -12.5 is 125 at scale 1.
    SQL_NUMERIC_STRUCT numeric;
    std::memset(&numeric, 0, sizeof(numeric));
    numeric.precision = 3;
    numeric.scale = 1;
    numeric.sign = 0;
    numeric.val[0] = 125;
    TestCBuffer buffer(&numeric, sizeof(numeric), SQL_C_NUMERIC);
    TestFixedValue<ZOVSecondInterval> target(ZOV_SQL_INTERVAL_SECOND);
    target.Get().GetMetadata()->SetLengthOrIntervalPrecision(2);
    target.Get().GetMetadata()->SetPrecision(3);
    NumToSecondIntervalCvt<tagSQL_NUMERIC_STRUCT> converter;
    EXPECT_TRUE(static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), target.Get()).IsNull());
    EXPECT_EQ(12u, target.Value().second);
    EXPECT_EQ(500u, target.Value().fraction);
    EXPECT_TRUE(target.Value().isNegative);
}

// Each representation belongs to one direction; the other refuses it.
TEST(NumberToIntervalCoreTest, RepresentationOfTheOtherDirectionIsRefused)
{
    SQL_NUMERIC_STRUCT numeric;
    std::memset(&numeric, 0, sizeof(numeric));
    TestFixedValue<SQL_NUMERIC_STRUCT> sqlNumeric(ZOV_SQL_NUMERIC);
    sqlNumeric.Value() = numeric;
    TestFixedValue<ZOVSingleFieldInterval> target(ZOV_SQL_INTERVAL_DAY);
    NumToSingleFieldIntervalCvt<tagSQL_NUMERIC_STRUCT, ZOV_SQL_INTERVAL_DAY> fromStruct;
    EXPECT_THROW(static_cast<ISqlToSqlConverter&>(fromStruct).Convert(sqlNumeric.Get(), target.Get()),
                 InvalidOperationException);

    const ZOVExactNumericType exact(5);
    TestCBuffer buffer(&exact, sizeof(exact), SQL_C_BINARY);
    TestFixedValue<ZOVSecondInterval> second(ZOV_SQL_INTERVAL_SECOND);
    NumToSecondIntervalCvt<ZOVExactNumericType> fromExact;
    try
    {
        static_cast<ICToSqlConverter&>(fromExact).Convert(buffer.Get(), second.Get());
        ADD_FAILURE() << "no error";
    }
    catch (const InvalidOperationException& e)
    {
        ASSERT_EQ(3u, e.GetMessageParams().size());
        EXPECT_EQ(varav_wstring(L"Convert"), e.GetMessageParams()[0]);
        EXPECT_EQ(varav_wstring(L"TypedDataWrapper/Conversions/NumToSecondIntervalCvt"),
                  e.GetMessageParams()[1]);
    }
}

TEST(NumberToIntervalCoreTest, MultiFieldIntervalsAndTableCells)
{
    TestFixedValue<int32_t> source(ZOV_SQL_SINTEGER);
    source.Get().SetNull(true);
    TestFixedValue<ZOVSingleFieldInterval> target(ZOV_SQL_INTERVAL_DAY_TO_SECOND);
    NumToIntervalCvt converter;
    ExpectOutcome(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get()),
                  CONV_INTERVAL_FIELD_OVERFLOW, CONV_OVERFLOW_INVALID);

    const TableCellCase kSqlCases[] = {
        {ZOV_SQL_SINTEGER, ZOV_SQL_INTERVAL_DAY,
         &IsConverter<NumToSingleFieldIntervalCvt<int32_t, ZOV_SQL_INTERVAL_DAY>>},
        {ZOV_SQL_DECIMAL, ZOV_SQL_INTERVAL_SECOND, &IsConverter<NumToSecondIntervalCvt<ZOVExactNumericType>>},
        {ZOV_SQL_DOUBLE, ZOV_SQL_INTERVAL_DAY_TO_HOUR, &IsConverter<NumToIntervalCvt>},
    };
    ExpectTableCells(kSqlCases, sizeof(kSqlCases) / sizeof(kSqlCases[0]), false);
    const TableCellCase kCCases[] = {
        {ZOV_C_NUMERIC, ZOV_SQL_INTERVAL_YEAR,
         &IsConverter<NumToSingleFieldIntervalCvt<tagSQL_NUMERIC_STRUCT, ZOV_SQL_INTERVAL_YEAR>>},
        {ZOV_C_UTINYINT, ZOV_SQL_INTERVAL_SECOND, &IsConverter<NumToSecondIntervalCvt<uint8_t>>},
        {ZOV_C_SLONG, ZOV_SQL_INTERVAL_YEAR_TO_MONTH, &IsConverter<NumToIntervalCvt>},
    };
    ExpectTableCells(kCCases, sizeof(kCCases) / sizeof(kCCases[0]), true);
}

} // namespace
