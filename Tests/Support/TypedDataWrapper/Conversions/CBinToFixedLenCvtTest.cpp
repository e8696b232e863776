// Application binary buffers taken as the image of a fixed-length value: exact size only.
#include "Support/TypedDataWrapper/Conversions/CBinToFixedLenCvt.h"
#include "Support/TypedDataWrapper/Conversions/CBinToVarLenCvt.h"

#include "Common/ConverterTestUtils.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Treats a byte buffer as the stored form of a fixed-length value and checks that it is accepted
// only at the exact size. ConvertImage wraps the bytes, runs the converter for the target's type
// and reduces the result to a summary; an accepted image gives no result, and ExpectRefused checks
// the state of a refused one. Some types are also checked for content, such as the word count of
// an exact numeric. The size of the image and the reported converted length can differ, as the
// time test shows.
template <class T>
ResultSummary ConvertImage(const std::vector<uint8_t>& in_image, TestFixedValue<T>& io_target)
{
    TestCBuffer buffer(in_image.data(), static_cast<uint32_t>(in_image.size()));
    CBinToFixedLenCvt<T> converter;
    return Summarise(converter.Convert(buffer.Get(), io_target.Get()));
}

void ExpectRefused(const ResultSummary& in_result)
{
    // A failed assertion leaves only this helper, and the calling test goes on. It keeps the state
    // checks from running on a summary that has no result.
    ASSERT_TRUE(in_result.hasResult);
    EXPECT_EQ(CONV_NUMERIC_OUT_OF_RANGE, in_result.state);
    EXPECT_EQ(CONV_OVERFLOW_INVALID, in_result.overflow);
}

TEST(CBinToFixedLenCvtTest, IntegerNeedsExactlyItsSize)
{
    struct Case
    {
        std::vector<uint8_t> image;
        bool isRefused;
    };
    // One byte short, one byte over and empty are all refused; the converter neither pads nor cuts
    // an image to make it fit.
    const Case kCases[] = {
        {{0x01, 0x00, 0x00, 0x00}, false},
        {{0x01, 0x00, 0x00}, true},
        {{0x01, 0x00, 0x00, 0x00, 0x00}, true},
        {{}, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.image.size());
        TestFixedValue<int32_t> target;
        target.Value() = 77;
        const ResultSummary result = ConvertImage(c.image, target);
        // The converted length is 4 for refused images too, and the target isn't marked null, so
        // only the result tells a refusal apart.
        EXPECT_EQ(4u, target.Get().GetConvertedLength());
        EXPECT_FALSE(target.Get().IsNull());
        if (c.isRefused)
        {
            ExpectRefused(result);
            EXPECT_EQ(77, target.Value());
        }
        else
        {
            EXPECT_FALSE(result.hasResult);
            EXPECT_EQ(1, target.Value());
        }
    }
}

// No range check is made on the value: 2 is stored as it is, whereas BitCvt refuses the same byte
// when it arrives typed as a bit.
TEST(CBinToFixedLenCvtTest, BitImageIsTakenAsItStands)
{
    TestFixedValue<uint8_t> target(ZOV_SQL_BIT);
    EXPECT_FALSE(ConvertImage(std::vector<uint8_t>{2}, target).hasResult);
    EXPECT_EQ(2, target.Value());
}

TEST(CBinToFixedLenCvtTest, GuidImageIsTwentyBytes)
{
    TestFixedValue<ZOVGuid> target(ZOV_SQL_GUID);
    ExpectRefused(ConvertImage(std::vector<uint8_t>(16, 0xAB), target));

    // The layout is the 16 GUID bytes, with Data1 at 0 and Data4 at 8, then the validity flag at
    // 16, for 20 bytes in all. That is why the bare 16-byte GUID above is refused.
    std::vector<uint8_t> image(20, 0);
    const uint32_t data1 = 0x11223344u;
    std::memcpy(&image[0], &data1, sizeof(data1));
    image[8] = 0x99;
    image[16] = 0x05; // any byte but 0 is a set flag
    EXPECT_FALSE(ConvertImage(image, target).hasResult);
    EXPECT_EQ(0x11223344u, target.Value().Data1);
    EXPECT_EQ(0x99, target.Value().Data4[0]);
    EXPECT_TRUE(target.Value().isValid);
    EXPECT_EQ(20u, target.Get().GetConvertedLength());

    image[16] = 0;
    EXPECT_FALSE(ConvertImage(image, target).hasResult);
    EXPECT_FALSE(target.Value().isValid);
}

TEST(CBinToFixedLenCvtTest, ExactNumericImageWithinTheRegister)
{
    ZOVExactNumericType value;
    value = 12345;
    std::vector<uint8_t> image(sizeof(value));
    std::memcpy(image.data(), static_cast<const void*>(&value), sizeof(value));
    // Pins the size of the type. A change to its layout would change which application buffers are
    // accepted.
    ASSERT_EQ(38u, image.size());

    TestFixedValue<ZOVExactNumericType> target(ZOV_SQL_NUMERIC);
    EXPECT_FALSE(ConvertImage(image, target).hasResult);
    EXPECT_TRUE(target.Value() == value);

    // A word count beyond the register would let arithmetic run off the value.
    for (uint16_t wordCount : {uint16_t(0), uint16_t(1), uint16_t(17), uint16_t(0xFFFF)})
    {
        SCOPED_TRACE(wordCount);
        // Only the count is overwritten, so the image keeps its right size and the refusal must
        // come from the count itself. 0 and 1 are refused as well as 17 and 0xFFFF, so an upper
        // limit alone would not be enough.
        std::memcpy(&image[offsetof(ZOVExactNumericType, m_wordCount)], &wordCount, sizeof(wordCount));
        TestFixedValue<ZOVExactNumericType> refused(ZOV_SQL_NUMERIC);
        ExpectRefused(ConvertImage(image, refused));
        EXPECT_TRUE(refused.Value() == 0);
    }
}

TEST(CBinToFixedLenCvtTest, DateAndNullSource)
{
    // Each field takes two bytes with the low one first, so E8 07 is 0x07E8, or 2024, and 1D 00 is
    // 29.
    const uint8_t date[6] = {0xE8, 0x07, 0x02, 0x00, 0x1D, 0x00}; // 2024-02-29
    TestFixedValue<ZOVDate> target(ZOV_SQL_TYPE_DATE);
    EXPECT_FALSE(ConvertImage(std::vector<uint8_t>(date, date + 6), target).hasResult);
    EXPECT_TRUE(ZOVDate(2024, 2, 29) == target.Value());

    TestFixedValue<double> number;
    TestCBuffer buffer;
    buffer.Get().SetNull(true);
    CBinToFixedLenCvt<double> converter;
    EXPECT_TRUE(converter.Convert(buffer.Get(), number.Get()).IsNull());
    EXPECT_TRUE(number.Get().IsNull());
    EXPECT_EQ(0u, number.Get().GetConvertedLength());
}

} // namespace

namespace
{

TEST(CBinToFixedLenCvtTest, TableHandsOutImagesAndBytes)
{
    // Fixed-length targets each get the converter for their own type, while narrow and wide
    // character targets share CBinToVarLenCvt, which has no type parameter.
    const TableCellCase kCToSql[] = {
        {ZOV_C_BINARY, ZOV_SQL_BIT, &IsConverter<CBinToFixedLenCvt<uint8_t>>},
        {ZOV_C_BINARY, ZOV_SQL_DECIMAL, &IsConverter<CBinToFixedLenCvt<ZOVExactNumericType>>},
        {ZOV_C_BINARY, ZOV_SQL_SBIGINT, &IsConverter<CBinToFixedLenCvt<int64_t>>},
        {ZOV_C_BINARY, ZOV_SQL_DOUBLE, &IsConverter<CBinToFixedLenCvt<double>>},
        {ZOV_C_BINARY, ZOV_SQL_TYPE_TIME, &IsConverter<CBinToFixedLenCvt<ZOVTime>>},
        {ZOV_C_BINARY, ZOV_SQL_TYPE_TIMESTAMP, &IsConverter<CBinToFixedLenCvt<ZOVTimestamp>>},
        {ZOV_C_BINARY, ZOV_SQL_INTERVAL_MONTH, &IsConverter<CBinToFixedLenCvt<ZOVSingleFieldInterval>>},
        {ZOV_C_BINARY, ZOV_SQL_INTERVAL_SECOND, &IsConverter<CBinToFixedLenCvt<ZOVSecondInterval>>},
        {ZOV_C_BINARY, ZOV_SQL_INTERVAL_DAY_TO_SECOND, &IsConverter<CBinToFixedLenCvt<ZOVDaySecondInterval>>},
        {ZOV_C_BINARY, ZOV_SQL_GUID, &IsConverter<CBinToFixedLenCvt<ZOVGuid>>},
        {ZOV_C_BINARY, ZOV_SQL_WLONGVARCHAR, &IsConverter<CBinToVarLenCvt>},
        {ZOV_C_BINARY, ZOV_SQL_CHAR, &IsConverter<CBinToVarLenCvt>},
    };
    ExpectTableCells(kCToSql, sizeof(kCToSql) / sizeof(kCToSql[0]), true);
}

} // namespace

namespace
{

TEST(CBinToFixedLenCvtTest, TimeImageIsTenPackedBytes)
{
    // Hour, minute and second take two bytes each and the fraction four, low byte first: 40 42 0F
    // 00 is 0x000F4240, or 1000000.
    const std::vector<uint8_t> image = {0x0C, 0x00, 0x1E, 0x00, 0x2D, 0x00, 0x40, 0x42, 0x0F, 0x00};
    TestFixedValue<ZOVTime> target(ZOV_SQL_TYPE_TIME);
    EXPECT_FALSE(ConvertImage(image, target).hasResult);
    EXPECT_EQ(12, target.Value().hour);
    EXPECT_EQ(30, target.Value().minute);
    EXPECT_EQ(45, target.Value().second);
    EXPECT_EQ(1000000u, target.Value().fraction);
    // The reported length is 12 although the image has 10 bytes. An image of 12 bytes is refused
    // below, so the reported length must not be used to size an image.
    EXPECT_EQ(12u, target.Get().GetConvertedLength());

    std::vector<uint8_t> twelve = image;
    twelve.resize(12, 0);
    TestFixedValue<ZOVTime> refused(ZOV_SQL_TYPE_TIME);
    ExpectRefused(ConvertImage(twelve, refused));
    EXPECT_EQ(0, refused.Value().hour);
}

TEST(CBinToFixedLenCvtTest, IntervalImageWithItsSignFlag)
{
    // The size and the flag's position come from the type itself, so the test follows its layout;
    // only day and hour are placed by fixed offsets, 0 and 4.
    std::vector<uint8_t> image(sizeof(ZOVDayHourInterval), 0);
    const uint32_t day = 3;
    const uint32_t hour = 7;
    std::memcpy(&image[0], &day, sizeof(day));
    std::memcpy(&image[4], &hour, sizeof(hour));
    image[offsetof(ZOVDayHourInterval, isNegative)] = 0x80; // any byte but 0 is negative
    TestFixedValue<ZOVDayHourInterval> target(ZOV_SQL_INTERVAL_DAY_TO_HOUR);
    EXPECT_FALSE(ConvertImage(image, target).hasResult);
    EXPECT_EQ(3u, target.Value().day);
    EXPECT_EQ(7u, target.Value().hour);
    EXPECT_TRUE(target.Value().isNegative);
    EXPECT_EQ(12u, target.Get().GetConvertedLength());

    image.pop_back();
    ExpectRefused(ConvertImage(image, target));
}

} // namespace
