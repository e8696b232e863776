// Floating values into SQL integers and BIT: the exact range test on the value itself, the
// fraction rule of each direction, NaN and the infinities, and the table cells.
#include "Support/TypedDataWrapper/Conversions/ApproxNumToBitCvt.h"
#include "Support/TypedDataWrapper/Conversions/ApproxNumToNumCvt.h"

#include "Common/ConverterTestUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// The target starts at 42 with converted length 99, so what a conversion leaves shows.
template <class TConverter, class TSource, class TTarget>
ConversionOutcome Convert(double in_value, ConverterEntry in_entry, long double& out_target,
                          uint32_t& out_convertedLength)
{
    // Narrowed before either path uses it, so both directions start from the same value of the
    // source type.
    const TSource value = static_cast<TSource>(in_value);
    TestFixedValue<TTarget> target;
    target.Value() = 42;
    target.Get().SetConvertedLength(99);
    TConverter converter;
    AutoPtr<ConversionResult> result;
    if (ConverterEntry::C_TO_SQL == in_entry)
    {
        TestCBuffer buffer(&value, sizeof(value));
        result = static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), target.Get());
    }
    else
    {
        TestFixedValue<TSource> source;
        source.Value() = value;
        result = static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get());
    }
    // Expected after a refused conversion as well: a failure does not mark the target null.
    EXPECT_FALSE(target.Get().IsNull());
    // One type for signed and unsigned results lets the table use a single column. The 64-bit
    // results come from doubles, so they stay exact even where long double is no wider than
    // double.
    out_target = static_cast<long double>(target.Value());
    out_convertedLength = target.Get().GetConvertedLength();
    return OutcomeOf(result);
}

// The instantiations of Convert share this signature, so converters for different types can sit in
// one table.
typedef ConversionOutcome (*ConvertFunc)(double, ConverterEntry, long double&, uint32_t&);

// The two directions have separate outcomes because a fraction that is cut with a warning between
// SQL values is an error when it comes from an application.
struct Case
{
    const char* converter;
    ConvertFunc convert;
    double source;
    ConversionOutcome sqlToSql;
    ConversionOutcome cToSql;
    long double target; // 42 when the target keeps its value
};

// Expands to two initialisers, the printed name and the matching function, so a row cannot pair
// the name of one instantiation with the code of another.
#define VARAV_NUM(in_source, in_target)                                                                      \
    "ApproxNumToNumCvt<" #in_source ", " #in_target ">",                                                     \
        &Convert<ApproxNumToNumCvt<in_source, in_target>, in_source, in_target>
// The word "Bit" in this name matters: the test searches for it to decide which rule for the
// converted length applies.
#define VARAV_BIT(in_source)                                                                                 \
    "ApproxNumToBitCvt<" #in_source ">", &Convert<ApproxNumToBitCvt<in_source>, in_source, uint8_t>

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The range is tested before the fraction is cut. 255.5 is too large for uint8_t although cutting
// would give 255, and -0.5 is too small although cutting would give 0. Inside the range the cut
// goes toward zero, so -127.5 becomes -127 and counts as rounded up. The large values sit on
// either side of a power of two: 9223372036854774784 is the last double below 2^63, and the next
// one, 2^63 itself, no longer fits int64_t. BIT cuts fractions with a warning in both directions,
// so 1.7 gives 1.
const Case kCases[] = {
    {VARAV_NUM(double, uint8_t), 255.0, CLEAN, CLEAN, 255},
    {VARAV_NUM(double, uint8_t), 255.5, TOO_LARGE, TOO_LARGE, 42},
    {VARAV_NUM(double, uint8_t), 254.7, ROUNDED_DOWN, STRING_TRUNC_ERR, 254},
    {VARAV_NUM(double, uint8_t), -0.5, TOO_SMALL, TOO_SMALL, 42},
    {VARAV_NUM(double, uint8_t), -0.0, CLEAN, CLEAN, 0},
    {VARAV_NUM(double, int8_t), -128.0, CLEAN, CLEAN, -128},
    {VARAV_NUM(double, int8_t), -128.5, TOO_SMALL, TOO_SMALL, 42},
    {VARAV_NUM(double, int8_t), -127.5, ROUNDED_UP, STRING_TRUNC_ERR, -127},
    {VARAV_NUM(double, int8_t), 127.9, TOO_LARGE, TOO_LARGE, 42},
    {VARAV_NUM(float, int32_t), 2147483520.0, CLEAN, CLEAN, 2147483520.0L},
    {VARAV_NUM(float, int32_t), 2147483648.0, TOO_LARGE, TOO_LARGE, 42},
    {VARAV_NUM(float, int32_t), -2147483648.0, CLEAN, CLEAN, -2147483648.0L},
    {VARAV_NUM(double, int32_t), 2147483647.0, CLEAN, CLEAN, 2147483647.0L},
    {VARAV_NUM(double, int32_t), 2147483647.5, TOO_LARGE, TOO_LARGE, 42},
    {VARAV_NUM(float, uint32_t), 4294967040.0, CLEAN, CLEAN, 4294967040.0L},
    {VARAV_NUM(float, uint32_t), 4294967296.0, TOO_LARGE, TOO_LARGE, 42},
    {VARAV_NUM(double, int64_t), 9223372036854774784.0, CLEAN, CLEAN, 9223372036854774784.0L},
    {VARAV_NUM(double, int64_t), 9223372036854775808.0, TOO_LARGE, TOO_LARGE, 42},
    {VARAV_NUM(double, int64_t), -9223372036854775808.0, CLEAN, CLEAN, -9223372036854775808.0L},
    {VARAV_NUM(double, uint64_t), 18446744073709549568.0, CLEAN, CLEAN, 18446744073709549568.0L},
    {VARAV_NUM(double, uint64_t), 18446744073709551616.0, TOO_LARGE, TOO_LARGE, 42},
    {VARAV_NUM(double, int16_t), 2.5, ROUNDED_DOWN, STRING_TRUNC_ERR, 2},
    {VARAV_NUM(double, int16_t), -2.5, ROUNDED_UP, STRING_TRUNC_ERR, -2},
    {VARAV_NUM(double, int16_t), 40000.0, TOO_LARGE, TOO_LARGE, 42},
    // An application's fraction is refused in every integer target, never cut without a word.
    {VARAV_NUM(float, int32_t), 1.5, ROUNDED_DOWN, STRING_TRUNC_ERR, 1},
    {VARAV_NUM(double, int32_t), 1.5, ROUNDED_DOWN, STRING_TRUNC_ERR, 1},
    {VARAV_NUM(double, int64_t), -0.25, ROUNDED_UP, STRING_TRUNC_ERR, 0},
    {VARAV_NUM(float, uint16_t), 7.75, ROUNDED_DOWN, STRING_TRUNC_ERR, 7},
    {VARAV_NUM(double, uint64_t), 0.5, ROUNDED_DOWN, STRING_TRUNC_ERR, 0},
    {VARAV_NUM(double, int16_t), kInf, TOO_LARGE, TOO_LARGE, 42},
    {VARAV_NUM(float, uint16_t), -kInf, TOO_SMALL, TOO_SMALL, 42},
    // NaN has no integer: refused instead of storing an undefined conversion.
    {VARAV_NUM(double, int32_t), kNaN, OUT_OF_RANGE, OUT_OF_RANGE, 42},
    {VARAV_BIT(double), 0.0, CLEAN, CLEAN, 0},
    {VARAV_BIT(double), 1.0, CLEAN, CLEAN, 1},
    {VARAV_BIT(double), 0.3, ROUNDED_DOWN, ROUNDED_DOWN, 0},
    {VARAV_BIT(float), 1.7, ROUNDED_DOWN, ROUNDED_DOWN, 1},
    {VARAV_BIT(double), 2.0, TOO_LARGE, TOO_LARGE, 42},
    {VARAV_BIT(double), -0.1, TOO_SMALL, TOO_SMALL, 42},
    {VARAV_BIT(double), -0.0, CLEAN, CLEAN, 0},
    // NaN is no bit either; it is not stored as 1.
    {VARAV_BIT(double), kNaN, OUT_OF_RANGE, OUT_OF_RANGE, 42},
};

TEST(ApproxNumToNumCvtTest, RangeAndFractionByDirection)
{
    for (const ConverterEntry entry : {ConverterEntry::SQL_TO_SQL, ConverterEntry::C_TO_SQL})
    {
        for (const Case& c : kCases)
        {
            // Direction, converter and source identify the row, since the loops run the same table
            // twice.
            SCOPED_TRACE(::testing::Message()
                         << EntryName(entry) << " " << c.converter << " of " << c.source);
            long double target = 0;
            uint32_t convertedLength = 0;
            // The call inside the macro also fills target and convertedLength, so the checks below
            // must come after it.
            EXPECT_EQ((ConverterEntry::SQL_TO_SQL == entry) ? c.sqlToSql : c.cToSql,
                      c.convert(c.source, entry, target, convertedLength));
            // A refused application value leaves the target as it was.
            const bool isRefused = (ConverterEntry::C_TO_SQL == entry) && (STRING_TRUNC_ERR == c.cToSql);
            // The table's target column holds the result between SQL values. For 254.7 that is
            // 254, but the application direction refuses the value and has to leave 42. Rows that
            // are out of range already list 42 for both directions.
            EXPECT_EQ(isRefused ? 42 : c.target, target);
            const bool isBit = (nullptr != std::strstr(c.converter, "Bit"));
            if ((ConverterEntry::C_TO_SQL == entry) && !isBit)
            {
                // Only the integer converters leave the length alone in this direction; the BIT
                // converter sets it in both.
                EXPECT_EQ(99u, convertedLength) << "the application direction leaves the converted length";
            }
            else
            {
                // Checks only that the starting 99 was replaced, and this holds for rows that are
                // out of range too.
                EXPECT_NE(99u, convertedLength);
            }
        }
    }
}

// The refusal of an application's fraction reads as 22001 with the fractional-truncation text.
TEST(ApproxNumToNumCvtTest, ApplicationFractionIsRefusedAs22001)
{
    const double value = 1.5;
    TestCBuffer buffer(&value, sizeof(value));
    TestFixedValue<int32_t> target;
    ApproxNumToNumCvt<double, int32_t> converter;
    AutoPtr<ConversionResult> result =
        static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), target.Get());
    // Stops here if no result came back, as the next lines dereference it.
    ASSERT_FALSE(result.IsNull());
    // State and message key are compared separately: the state is the one for truncated strings,
    // while the text speaks of a fraction.
    EXPECT_EQ(DIAG_STR_RIGHT_TRUNC_ERR, ConversionResult::GetDiagState(result->GetConversionState()));
    EXPECT_EQ(varav_wstring("FractionalTrunc"), result->GetMessageKey());
}

TEST(ApproxNumToNumCvtTest, NullSourceMarksTheTargetOnly)
{
    TestFixedValue<double> source;
    source.Get().SetNull(true);
    TestFixedValue<int16_t> target;
    target.Value() = 5;
    // A marker unlike the size of an int16_t, so a converter that set the length on null would be
    // noticed.
    target.Get().SetConvertedLength(77);
    ApproxNumToNumCvt<double, int16_t> converter;
    EXPECT_TRUE(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get()).IsNull());
    EXPECT_TRUE(target.Get().IsNull());
    EXPECT_EQ(77u, target.Get().GetConvertedLength());
    EXPECT_EQ(5, target.Value());
}

TEST(ApproxNumToNumCvtTest, TablesHandThemOutForFloatingSources)
{
    // Application types pair directly with the C++ types: ZOV_C_FLOAT is converted from a float
    // here, while ZOV_SQL_FLOAT in the table below is converted from a double.
    const TableCellCase cToSql[] = {
        {ZOV_C_DOUBLE, ZOV_SQL_SINTEGER, &IsConverter<ApproxNumToNumCvt<double, int32_t>>},
        {ZOV_C_FLOAT, ZOV_SQL_UTINYINT, &IsConverter<ApproxNumToNumCvt<float, uint8_t>>},
        {ZOV_C_FLOAT, ZOV_SQL_BIT, &IsConverter<ApproxNumToBitCvt<float>>},
    };
    // The last argument selects the table: true for application sources, false for SQL sources.
    ExpectTableCells(cToSql, sizeof(cToSql) / sizeof(cToSql[0]), true);
    const TableCellCase sqlToSql[] = {
        {ZOV_SQL_DOUBLE, ZOV_SQL_UBIGINT, &IsConverter<ApproxNumToNumCvt<double, uint64_t>>},
        {ZOV_SQL_REAL, ZOV_SQL_SSMALLINT, &IsConverter<ApproxNumToNumCvt<float, int16_t>>},
        {ZOV_SQL_FLOAT, ZOV_SQL_BIT, &IsConverter<ApproxNumToBitCvt<double>>},
    };
    ExpectTableCells(sqlToSql, sizeof(sqlToSql) / sizeof(sqlToSql[0]), false);
}

} // namespace
