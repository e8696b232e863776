// Copies between identical representations, and the checks on application values that the
// representation holds but the SQL type does not (a BIT byte above 1, an impossible date).
#include "Support/TypedDataWrapper/Conversions/IdentFixedLenCvt.h"

#include "Common/ConverterTestUtils.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Checks conversions in which source and target share one representation, so that the value is
// copied rather than computed. Values from the application can still be refused when the SQL type
// allows less than the representation. To prove that a refused value is not stored, the tests put
// a known value into the target first and expect to find it again. This helper covers plain types
// whose buffer needs no C type; dates build their buffer themselves.
template <class T> AutoPtr<ConversionResult> ConvertFromC(const T& in_value, TestFixedValue<T>& io_target)
{
    TestCBuffer buffer(&in_value, sizeof(in_value));
    IdentFixedLenCvt<T> converter;
    return static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), io_target.Get());
}

TEST(IdentFixedLenCvtTest, NumbersCopyThroughBothEntryPoints)
{
    TestFixedValue<double> target;
    EXPECT_TRUE(ConvertFromC(-2.5, target).IsNull());
    EXPECT_EQ(-2.5, target.Value());
    EXPECT_EQ(8u, target.Get().GetConvertedLength());

    TestFixedValue<int64_t> source;
    // The lowest 64-bit value has no positive counterpart, so it must come through without any
    // change of sign.
    source.Value() = INT64_MIN;
    TestFixedValue<int64_t> sqlTarget;
    IdentFixedLenCvt<int64_t> converter;
    EXPECT_TRUE(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), sqlTarget.Get()).IsNull());
    EXPECT_EQ(INT64_MIN, sqlTarget.Value());
    EXPECT_EQ(8u, sqlTarget.Get().GetConvertedLength());
    EXPECT_FALSE(sqlTarget.Get().IsNull());
}

TEST(IdentFixedLenCvtTest, GuidCopiesEveryFieldWithItsFlag)
{
    const uint8_t data4[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    TestFixedValue<ZOVGuid> source(ZOV_SQL_GUID);
    source.Value() = ZOVGuid(0x01020304u, 0x0506, 0x0708, data4);
    source.Value().isValid = true;
    TestFixedValue<ZOVGuid> target(ZOV_SQL_GUID);
    IdentFixedLenCvt<ZOVGuid> converter;
    EXPECT_TRUE(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get()).IsNull());
    // The comparison of the values is followed by a check of isValid on its own, so the test does
    // not rely on the operator covering the flag.
    EXPECT_TRUE(source.Value() == target.Value());
    EXPECT_TRUE(target.Value().isValid);
    EXPECT_EQ(20u, target.Get().GetConvertedLength());
}

// A BIT byte from the application must be 0 or 1; the same byte into an unsigned TINYINT is a value.
TEST(IdentFixedLenCvtTest, ApplicationBitAboveOneIsOutOfRange)
{
    // Both targets hold a uint8_t, so only the SQL type of the target tells whether a value above
    // 1 is refused.
    struct Case
    {
        ZOVType target;
        uint8_t value;
        bool isRefused;
    };
    const Case kCases[] = {
        {ZOV_SQL_BIT, 0, false},  {ZOV_SQL_BIT, 1, false},      {ZOV_SQL_BIT, 2, true},
        {ZOV_SQL_BIT, 255, true}, {ZOV_SQL_UTINYINT, 2, false}, {ZOV_SQL_UTINYINT, 255, false},
    };
    for (const Case& c : kCases)
    {
        // std::to_string prints the byte as a number; streaming a uint8_t would print a character.
        SCOPED_TRACE(std::to_string(c.target) + " from " + std::to_string(c.value));
        TestFixedValue<uint8_t> target(c.target);
        // A refused 2 or 255 must leave this 1 in place.
        target.Value() = 1;
        const ResultSummary result = Summarise(ConvertFromC(c.value, target));
        EXPECT_EQ(c.isRefused, result.hasResult);
        // A refusal is not a null: the target stays non-null in every row.
        EXPECT_FALSE(target.Get().IsNull());
        if (c.isRefused)
        {
            EXPECT_EQ(CONV_NUMERIC_OUT_OF_RANGE, result.state);
            EXPECT_EQ(CONV_OVERFLOW_TOO_LARGE, result.overflow);
            EXPECT_EQ(1, target.Value());
        }
        else
        {
            EXPECT_EQ(c.value, target.Value());
        }
    }
}

TEST(IdentFixedLenCvtTest, ApplicationDateMustBeARealDate)
{
    struct Case
    {
        int16_t year;
        uint16_t month;
        uint16_t day;
        bool isRefused;
    };
    // The rows cover both ends of the years 1 to 9999, a month and a day of zero, month 13 and a
    // day past the end of its month. 29 February passes in 2024, a leap year, and fails in 2023.
    const Case kCases[] = {
        {2024, 2, 29, false}, {1, 1, 1, false},    {9999, 12, 31, false}, {2024, 13, 1, true},
        {2024, 0, 1, true},   {2023, 2, 29, true}, {2024, 4, 31, true},   {2024, 1, 0, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        tagDATE_STRUCT date;
        date.year = c.year;
        date.month = c.month;
        date.day = c.day;
        TestFixedValue<ZOVDate> target(ZOV_SQL_TYPE_DATE);
        // This valid date occurs in no row, so finding it afterwards means that nothing was
        // written.
        target.Value() = ZOVDate(2000, 6, 15);

        TestCBuffer buffer(&date, sizeof(date), SQL_C_TYPE_DATE);
        // The converter is named after the application structure, although the target holds a
        // ZOVDate.
        IdentFixedLenCvt<tagDATE_STRUCT> converter;
        const ResultSummary result =
            Summarise(static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), target.Get()));
        // The length of six, three fields of two bytes, is reported for refused dates too.
        EXPECT_EQ(6u, target.Get().GetConvertedLength());
        if (c.isRefused)
        {
            ASSERT_TRUE(result.hasResult);
            EXPECT_EQ(CONV_DATETIME_FIELD_OVERFLOW, result.state);
            EXPECT_TRUE(ZOVDate(2000, 6, 15) == target.Value());
        }
        else
        {
            EXPECT_FALSE(result.hasResult);
            EXPECT_TRUE(ZOVDate(c.year, c.month, c.day) == target.Value());
        }
    }
}

TEST(IdentFixedLenCvtTest, NullSourceLeavesTargetAsItWas)
{
    TestFixedValue<float> target;
    // The old value is looked for after the conversion, to show that null touches the flag and the
    // length only.
    target.Value() = 3.0f;
    TestCBuffer buffer;
    buffer.Get().SetNull(true);
    IdentFixedLenCvt<float> converter;
    EXPECT_TRUE(static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), target.Get()).IsNull());
    EXPECT_TRUE(target.Get().IsNull());
    EXPECT_EQ(0u, target.Get().GetConvertedLength());
    // Code that reads a target without asking IsNull first would therefore see the old value.
    EXPECT_EQ(3.0f, target.Value());

    // Deleting through the second interface frees the whole object (checked by the sanitizer).
    ICToSqlConverter* viaC = new IdentFixedLenCvt<ZOVGuid>();
    delete viaC;
}

} // namespace

namespace
{

TEST(IdentFixedLenCvtTest, TablesHandOutCopiesForIdenticalRepresentations)
{
    // BIT and unsigned TINYINT share the uint8_t converter, which is why it has to look at the
    // target type. An SQL FLOAT is a double, and only REAL takes the float copy.
    const TableCellCase kCToSql[] = {
        {ZOV_C_BIT, ZOV_SQL_BIT, &IsConverter<IdentFixedLenCvt<uint8_t>>},
        {ZOV_C_UTINYINT, ZOV_SQL_UTINYINT, &IsConverter<IdentFixedLenCvt<uint8_t>>},
        {ZOV_C_TINYINT, ZOV_SQL_STINYINT, &IsConverter<IdentFixedLenCvt<int8_t>>},
        {ZOV_C_SLONG, ZOV_SQL_SINTEGER, &IsConverter<IdentFixedLenCvt<int32_t>>},
        {ZOV_C_DOUBLE, ZOV_SQL_FLOAT, &IsConverter<IdentFixedLenCvt<double>>},
        {ZOV_C_FLOAT, ZOV_SQL_REAL, &IsConverter<IdentFixedLenCvt<float>>},
        {ZOV_C_TYPE_DATE, ZOV_SQL_TYPE_DATE, &IsConverter<IdentFixedLenCvt<tagDATE_STRUCT>>},
    };
    ExpectTableCells(kCToSql, sizeof(kCToSql) / sizeof(kCToSql[0]), true);

    // Between SQL values a date is copied as ZOVDate, not as the application's tagDATE_STRUCT, so
    // the two tables hand out different converters for the same SQL type.
    const TableCellCase kSqlToSql[] = {
        {ZOV_SQL_BIT, ZOV_SQL_BIT, &IsConverter<IdentFixedLenCvt<uint8_t>>},
        {ZOV_SQL_UBIGINT, ZOV_SQL_UBIGINT, &IsConverter<IdentFixedLenCvt<uint64_t>>},
        {ZOV_SQL_FLOAT, ZOV_SQL_DOUBLE, &IsConverter<IdentFixedLenCvt<double>>},
        {ZOV_SQL_TYPE_DATE, ZOV_SQL_TYPE_DATE, &IsConverter<IdentFixedLenCvt<ZOVDate>>},
        {ZOV_SQL_GUID, ZOV_SQL_GUID, &IsConverter<IdentFixedLenCvt<ZOVGuid>>},
    };
    ExpectTableCells(kSqlToSql, sizeof(kSqlToSql) / sizeof(kSqlToSql[0]), false);
}

} // namespace
