// Fixed-length SQL values given as binary records, read back by the application-binary
// converter, and the cells of the SQL-to-SQL table that hand the converter out.
#include "Support/TypedDataWrapper/Conversions/FixedToBinaryCvt.h"

#include "Common/ConverterTestUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Turns fixed-length SQL values into byte records and compares them byte by byte, by size, or by
// reading them back. The helper expects a null result and a converted length equal to the stored
// length, then returns the bytes for comparison. It suits only conversions that succeed in full,
// so truncation and null call the converter directly. Several tests pass one target through it
// repeatedly, and each record has to replace the one before, whatever their lengths.
template <class T> std::string ToBinary(TestFixedValue<T>& in_source, TestVarValue& io_target)
{
    FixedToBinaryCvt<T> converter;
    EXPECT_TRUE(converter.Convert(in_source.Get(), io_target.Get()).IsNull());
    EXPECT_EQ(io_target.Get().GetLength(), io_target.Get().GetConvertedLength());
    return io_target.Bytes();
}

TEST(FixedToBinaryCvtTest, RecordsOfNumbersTimesAndIntervals)
{
    TestVarValue target(ZOV_SQL_VARBINARY);
    TestFixedValue<int32_t> integer(ZOV_SQL_SINTEGER);
    integer.Value() = 258;
    // 258 is 0x0102, and the low byte comes first. The explicit length of 4 is needed because the
    // literal contains zero bytes.
    EXPECT_EQ(std::string("\x02\x01\x00\x00", 4), ToBinary(integer, target));

    // The column's declared length is not consulted: a BIGINT gives its eight bytes.
    TestFixedValue<int64_t> big(ZOV_SQL_SBIGINT);
    // All bits of -1 are set, which gives eight bytes of 0xFF.
    big.Value() = -1;
    TestVarValue narrow(ZOV_SQL_BINARY);
    narrow.Get().GetMetadata()->SetLengthOrIntervalPrecision(2);
    EXPECT_EQ(std::string(8, '\xFF'), ToBinary(big, narrow));

    TestFixedValue<ZOVTime> time(ZOV_SQL_TYPE_TIME);
    time.Value().hour = 10;
    time.Value().minute = 20;
    time.Value().second = 30;
    time.Value().fraction = 500000000;
    // Hour, minute and second take two bytes each. The fraction 500000000 is 0x1DCD6500, stored as
    // 00 65 CD 1D, so the record has ten bytes and no alignment gap.
    EXPECT_EQ(std::string("\x0A\x00\x14\x00\x1E\x00\x00\x65\xCD\x1D", 10), ToBinary(time, target));

    TestFixedValue<ZOVSecondInterval> seconds(ZOV_SQL_INTERVAL_SECOND);
    // Alignment bytes of the storage do not reach the record.
    std::memset(static_cast<void*>(&seconds.Value()), 0xAB, sizeof(ZOVSecondInterval));
    seconds.Value().second = 5;
    seconds.Value().fraction = 7;
    seconds.Value().isNegative = true;
    // Five, seven and the sign flag are followed by three zero bytes; with storage copied as it
    // is, 0xAB would show up there.
    EXPECT_EQ(std::string("\x05\x00\x00\x00\x07\x00\x00\x00\x01\x00\x00\x00", 12), ToBinary(seconds, target));
    EXPECT_EQ(12u, target.Get().GetLength());

    TestFixedValue<ZOVExactNumericType> exact(ZOV_SQL_DECIMAL);
    exact.Value() = ZOVExactNumericType("-12.5", true);
    // Only the size of an exact number's record is checked here, not its layout.
    EXPECT_EQ(38u, ToBinary(exact, target).size());
}

// What the binary record says, the application-binary converter reads back.
TEST(FixedToBinaryCvtTest, RecordsReadBackIntoTheSameValue)
{
    TestFixedValue<ZOVTimestamp> stamp(ZOV_SQL_TYPE_TIMESTAMP);
    stamp.Value().year = 2024;
    stamp.Value().month = 2;
    stamp.Value().day = 29;
    stamp.Value().hour = 23;
    stamp.Value().fraction = 123;
    TestVarValue binary(ZOV_SQL_VARBINARY);
    // Minute and second are not set by the test; the fields compared after reading back are the
    // ones given above.
    const std::string record = ToBinary(stamp, binary);
    ASSERT_EQ(16u, record.size());

    TestCBuffer buffer(record.data(), static_cast<uint32_t>(record.size()));
    TestFixedValue<ZOVTimestamp> back(ZOV_SQL_TYPE_TIMESTAMP);
    CBinToFixedLenCvt<ZOVTimestamp> reader;
    EXPECT_TRUE(reader.Convert(buffer.Get(), back.Get()).IsNull());
    EXPECT_EQ(2024, back.Value().year);
    EXPECT_EQ(29, back.Value().day);
    EXPECT_EQ(23, back.Value().hour);
    EXPECT_EQ(123u, back.Value().fraction);
}

TEST(FixedToBinaryCvtTest, NullAndTargetThatCannotGrow)
{
    TestFixedValue<double> value(ZOV_SQL_DOUBLE);
    value.Value() = 1.0;
    // A double needs eight bytes and only three fit. The record is cut and reported as truncation,
    // not refused.
    CappedSqlData capped(3);
    FixedToBinaryCvt<double> converter;
    AutoPtr<ConversionResult> result = converter.Convert(value.Get(), capped);
    ASSERT_FALSE(result.IsNull());
    EXPECT_EQ(CONV_STRING_TRUNCATION, result->GetConversionState());
    EXPECT_EQ(3u, capped.Bytes().size());
    // The eight guard characters must be unchanged after the cut record is written.
    EXPECT_EQ(std::string(8, '#'), capped.Guard());

    value.Get().SetNull(true);
    TestVarValue target(ZOV_SQL_VARBINARY);
    EXPECT_TRUE(converter.Convert(value.Get(), target.Get()).IsNull());
    EXPECT_TRUE(target.Get().IsNull());
}

TEST(FixedToBinaryCvtTest, TableHandsItOutForFixedSources)
{
    // The converter is chosen by the representation of the source, so an unsigned TINYINT is read
    // as uint8_t and a month interval as a single-field interval.
    const TableCellCase kCases[] = {
        {ZOV_SQL_SINTEGER, ZOV_SQL_VARBINARY, &IsConverter<FixedToBinaryCvt<int32_t>>},
        {ZOV_SQL_UTINYINT, ZOV_SQL_BINARY, &IsConverter<FixedToBinaryCvt<uint8_t>>},
        {ZOV_SQL_DOUBLE, ZOV_SQL_LONGVARBINARY, &IsConverter<FixedToBinaryCvt<double>>},
        {ZOV_SQL_DECIMAL, ZOV_SQL_VARBINARY, &IsConverter<FixedToBinaryCvt<ZOVExactNumericType>>},
        {ZOV_SQL_TYPE_TIME, ZOV_SQL_VARBINARY, &IsConverter<FixedToBinaryCvt<ZOVTime>>},
        {ZOV_SQL_INTERVAL_MONTH, ZOV_SQL_VARBINARY, &IsConverter<FixedToBinaryCvt<ZOVSingleFieldInterval>>},
        {ZOV_SQL_INTERVAL_DAY_TO_SECOND, ZOV_SQL_BINARY,
         &IsConverter<FixedToBinaryCvt<ZOVDaySecondInterval>>},
    };
    ExpectTableCells(kCases, sizeof(kCases) / sizeof(kCases[0]), false);
}

} // namespace
