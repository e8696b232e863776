// DOUBLE values narrowed into REAL through both entry points.
#include "Support/TypedDataWrapper/Conversions/DoubleToSingleCvt.h"

#include "Common/ConverterTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Checks how a double is narrowed to a float, with the same expectations for application buffers
// and SQL values. A row either expects a null result and an exact float, or an out-of-range result
// with the direction of the overflow. Special values and the table cells that hand out the
// converter are checked apart from these rows.
const int NONE = -1;

TEST(DoubleToSingleCvtTest, NearestFloatOrOutOfRange)
{
    struct Case
    {
        double value;
        int overflow;
        float expected;
    };
    // Each float is exactly representable as a double, so this is the last value inside the range
    // and not a rounded neighbour.
    const double largest = static_cast<double>(std::numeric_limits<float>::max());
    // Rounding 0.1 and losing 1e-50 to zero are both silent; only a magnitude beyond the float
    // range, about 3.4e38, is reported. The specifier follows the sign, so -1e39 is too small. The
    // expected float of an overflow row is not compared.
    const Case kCases[] = {
        {1.5, NONE, 1.5f},
        {0.1, NONE, 0.1f},
        {1e-50, NONE, 0.0f},
        {largest, NONE, std::numeric_limits<float>::max()},
        {-largest, NONE, -std::numeric_limits<float>::max()},
        {1e39, CONV_OVERFLOW_TOO_LARGE, 0.0f},
        {-1e39, CONV_OVERFLOW_TOO_SMALL, 0.0f},
    };
    for (const Case& c : kCases)
    {
        for (ConverterEntry entry : {ConverterEntry::C_TO_SQL, ConverterEntry::SQL_TO_SQL})
        {
            SCOPED_TRACE(::testing::Message() << c.value << " " << EntryName(entry));
            // A new target for each entry point keeps a value from the first pass from satisfying
            // the second.
            TestFixedValue<float> target(ZOV_SQL_REAL);
            DoubleToSingleCvt converter;
            AutoPtr<ConversionResult> result;
            if (ConverterEntry::C_TO_SQL == entry)
            {
                TestCBuffer buffer(&c.value, sizeof(c.value), SQL_C_DOUBLE);
                result = static_cast<ICToSqlConverter&>(converter).Convert(buffer.Get(), target.Get());
            }
            else
            {
                TestFixedValue<double> source(ZOV_SQL_DOUBLE);
                source.Value() = c.value;
                result = static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get());
            }
            // The length is set to four bytes even when the value is refused.
            EXPECT_EQ(4u, target.Get().GetConvertedLength());
            if (NONE == c.overflow)
            {
                EXPECT_TRUE(result.IsNull());
                EXPECT_EQ(c.expected, target.Value());
            }
            else
            {
                ASSERT_FALSE(result.IsNull());
                EXPECT_EQ(CONV_NUMERIC_OUT_OF_RANGE, result->GetConversionState());
                EXPECT_EQ(c.overflow, result->GetOverflowSpecifier());
            }
        }
    }
}

TEST(DoubleToSingleCvtTest, NanPassesAndNullGivesNull)
{
    TestFixedValue<double> source(ZOV_SQL_FLOAT);
    source.Value() = std::numeric_limits<double>::quiet_NaN();
    TestFixedValue<float> target(ZOV_SQL_REAL);
    DoubleToSingleCvt converter;
    EXPECT_TRUE(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get()).IsNull());
    // NaN compares unequal even to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(target.Value()));

    // The target still holds the NaN; null is passed on through its flag.
    source.Get().SetNull(true);
    EXPECT_TRUE(static_cast<ISqlToSqlConverter&>(converter).Convert(source.Get(), target.Get()).IsNull());
    EXPECT_TRUE(target.Get().IsNull());
}

TEST(DoubleToSingleCvtTest, TableCells)
{
    const TableCellCase kCCases[] = {{ZOV_C_DOUBLE, ZOV_SQL_REAL, &IsConverter<DoubleToSingleCvt>}};
    ExpectTableCells(kCCases, 1, true);
    // DOUBLE and FLOAT sources both hold a double, so they share the converter.
    const TableCellCase kSqlCases[] = {
        {ZOV_SQL_DOUBLE, ZOV_SQL_REAL, &IsConverter<DoubleToSingleCvt>},
        {ZOV_SQL_FLOAT, ZOV_SQL_REAL, &IsConverter<DoubleToSingleCvt>},
    };
    ExpectTableCells(kSqlCases, 2, false);
}

} // namespace
