// Application SQL_NUMERIC_STRUCT values into exact numerics and native numbers: loading of
// the 128-bit magnitude and sign, the scale taken from the application's description, and
// the strict fitting of an application value.
#include "Support/TypedDataWrapper/Conversions/CExactNumToNumCvt.h"
#include "Support/TypedDataWrapper/Conversions/CExactNumToVAZExactNumCvt.h"

#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include "Common/ConverterTestUtils.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Feeds application SQL_NUMERIC_STRUCT values to the exact-numeric and native-number converters
// and compares the stored value, the result state and the overflow direction. MakeNumeric builds
// the input. Load calls the static ConvertNumeric with an explicit scale, whereas Convert and
// ToNumber wrap the structure in a buffer whose metadata carries the scale and go through the
// converter object. A null result means a clean conversion. The last test checks which converter
// the lookup tables give for numeric structures.
SQL_NUMERIC_STRUCT MakeNumeric(uint64_t in_magnitude, uint8_t in_sign = 1, uint8_t in_precision = 38,
                               int8_t in_scale = 0)
{
    SQL_NUMERIC_STRUCT numeric;
    // Clearing first matters for val: the loop below writes its low eight bytes, so the upper
    // eight must already be zero for the 128-bit magnitude to equal the argument.
    std::memset(&numeric, 0, sizeof(numeric));
    numeric.precision = in_precision;
    numeric.scale = static_cast<SQLSCHAR>(in_scale);
    numeric.sign = in_sign;
    for (int i = 0; i < 8; ++i)
    {
        // The least significant byte goes first: 12345 is 0x3039, so val[0] becomes 0x39 and
        // val[1] 0x30.
        numeric.val[i] = static_cast<SQLCHAR>(in_magnitude >> (8 * i));
    }
    return numeric;
}

// Returns the loaded value as text. A failed conversion is recorded by EXPECT_TRUE without
// stopping, so text comes back in that case too. The word count is written when the caller passes
// a pointer for it.
std::string Load(const SQL_NUMERIC_STRUCT& in_numeric, int16_t in_scale, uint16_t* out_wordCount = nullptr)
{
    ZOVExactNumericType value;
    EXPECT_TRUE(CExactNumToVAZExactNumCvt::ConvertNumeric(&in_numeric, in_scale, &value, nullptr).IsNull());
    if (nullptr != out_wordCount)
    {
        *out_wordCount = value.m_wordCount;
    }
    return value.ToString(true);
}

TEST(CExactNumToVAZExactNumCvtTest, LoadsMagnitudeSignAndScale)
{
    // Sign 0 marks a negative value, yet zero with that sign must print without a minus.
    EXPECT_EQ("0", Load(MakeNumeric(0, 0), 0));
    // Repeats the check by comparison: the loaded text, read back, must not order below plain
    // zero.
    EXPECT_FALSE(ZOVExactNumericType("0", true) > ZOVExactNumericType(Load(MakeNumeric(0, 0), 0), true));
    // A sign byte of 2 is read as positive, just as 1 is.
    EXPECT_EQ("5", Load(MakeNumeric(5, 2), 0));
    EXPECT_EQ("-123.45", Load(MakeNumeric(12345, 0), 2));
    // A negative scale multiplies: 5 with scale -3 is 5 * 10^3 = 5000.
    EXPECT_EQ("5000", Load(MakeNumeric(5, 1), -3));

    SQL_NUMERIC_STRUCT all = MakeNumeric(0);
    // Sixteen bytes of 0xFF make 2^128 - 1, the largest magnitude the structure can hold, with 39
    // decimal digits.
    std::memset(all.val, 0xFF, sizeof(all.val));
    uint16_t wordCount = 0;
    EXPECT_EQ("340282366920938463463374607431768211455", Load(all, 0, &wordCount));
    EXPECT_EQ(9, wordCount);
}

// Converts through the C-to-SQL entry with the scale of the application's description.
AutoPtr<ConversionResult> Convert(const SQL_NUMERIC_STRUCT& in_numeric, int16_t in_cScale, int16_t in_precision,
                                  int16_t in_scale, std::string& out_text)
{
    TestCBuffer buffer(&in_numeric, sizeof(in_numeric), SQL_C_NUMERIC);
    // This scale, not the one inside the structure, is what the converter is expected to apply, so
    // it must be set before Convert runs.
    buffer.Get().GetMetadata()->SetScale(in_cScale);
    SqlTypeMetadata metadata;
    metadata.SetZOVType(ZOV_SQL_NUMERIC);
    metadata.SetPrecision(in_precision);
    metadata.SetScale(in_scale);
    SqlFixedLengthType<ZOVExactNumericType> target(&metadata);
    CExactNumToVAZExactNumCvt converter;
    AutoPtr<ConversionResult> result = converter.Convert(buffer.Get(), target);
    // The full length is reported whether or not the value fitted, so this holds for the refused
    // cases as well.
    EXPECT_EQ(sizeof(ZOVExactNumericType), target.GetConvertedLength());
    out_text = target.GetValue().ToString(true);
    return result;
}

// One value, its description and the target it must fit. When hasResult is true the conversion
// must fail and overflow is compared; when false text is compared and the overflow column is
// ignored.
struct FitCase
{
    uint64_t magnitude;
    uint8_t sign;
    uint8_t precisionByte;
    // Set on the buffer's metadata; the scale inside the structure stays 0 in these cases.
    int16_t cScale;
    int16_t precision;
    int16_t scale;
    bool hasResult;
    TypeConversionOverflowSpecifier overflow;
    const char* text; // when no result
};

// 12340 with scale 3 is 12.340, which loses just a zero in NUMERIC(5,2) and passes as 12.34, while
// 12345 is 12.345 and would lose the 5. 1000000 has seven digits against five allowed, and its
// sign decides between too large and too small.
const FitCase kFitCases[] = {
    {5, 1, 38, 0, 10, 2, false, CONV_OVERFLOW_INVALID, "5.00"},
    {12340, 1, 38, 3, 5, 2, false, CONV_OVERFLOW_INVALID, "12.34"},
    // An application value is never cut: a dropped non-zero digit is an error.
    {12345, 1, 38, 3, 5, 2, true, CONV_OVERFLOW_INVALID, nullptr},
    {1000000, 1, 7, 0, 5, 0, true, CONV_OVERFLOW_TOO_LARGE, nullptr},
    {1000000, 0, 7, 0, 5, 0, true, CONV_OVERFLOW_TOO_SMALL, nullptr},
    // A declared precision within the target's does not let a wider value through.
    {1000000, 1, 5, 0, 5, 0, true, CONV_OVERFLOW_TOO_LARGE, nullptr},
    {99999, 1, 5, 0, 5, 0, false, CONV_OVERFLOW_INVALID, "99999"},
};

TEST(CExactNumToVAZExactNumCvtTest, FitsTheTargetStrictly)
{
    for (const FitCase& c : kFitCases)
    {
        SCOPED_TRACE(::testing::Message() << c.magnitude << " scale " << c.cScale << " into NUMERIC("
                                          << c.precision << "," << c.scale << ")");
        std::string text;
        AutoPtr<ConversionResult> result =
            Convert(MakeNumeric(c.magnitude, c.sign, c.precisionByte), c.cScale, c.precision, c.scale, text);
        // An assertion that ends the test, because the branch below dereferences the result.
        ASSERT_EQ(c.hasResult, !result.IsNull());
        if (c.hasResult)
        {
            EXPECT_EQ(CONV_NUMERIC_OUT_OF_RANGE, result->GetConversionState());
            EXPECT_EQ(c.overflow, result->GetOverflowSpecifier());
        }
        else
        {
            EXPECT_EQ(c.text, text);
        }
    }
}

TEST(CExactNumToVAZExactNumCvtTest, ScaleComesFromTheDescriptionNotTheStructure)
{
    std::string text;
    // The structure says scale 0 and the description says 2. Following the structure would give
    // 12345.00, which also fits NUMERIC(10,2), so the text checked next is what tells the two
    // apart.
    EXPECT_TRUE(Convert(MakeNumeric(12345, 1, 38, 0), 2, 10, 2, text).IsNull());
    EXPECT_EQ("123.45", text);
}

// The native-number counterpart of Convert: T picks both the converter and the target. out_value
// is copied out even after a failed conversion, so callers look at the result before relying on
// it.
template <class T> AutoPtr<ConversionResult> ToNumber(const SQL_NUMERIC_STRUCT& in_numeric, int16_t in_cScale, T& out_value)
{
    TestCBuffer buffer(&in_numeric, sizeof(in_numeric), SQL_C_NUMERIC);
    buffer.Get().GetMetadata()->SetScale(in_cScale);
    TestFixedValue<T> target;
    CExactNumToNumCvt<T> converter;
    AutoPtr<ConversionResult> result = converter.Convert(buffer.Get(), target.Get());
    EXPECT_EQ(sizeof(T), target.Get().GetConvertedLength());
    out_value = target.Value();
    return result;
}

TEST(CExactNumToNumCvtTest, DropsTheFractionAndChecksTheWholePart)
{
    int16_t shortValue = 0;
    // 123.99 loses its fraction without a result, and the negative case below gives -123, so the
    // cut goes toward zero and not down to -124.
    EXPECT_TRUE(ToNumber<int16_t>(MakeNumeric(12399), 2, shortValue).IsNull());
    EXPECT_EQ(123, shortValue);
    EXPECT_TRUE(ToNumber<int16_t>(MakeNumeric(12399, 0), 2, shortValue).IsNull());
    EXPECT_EQ(-123, shortValue);

    // 4000000 with scale 2 is 40000, above the int16_t limit of 32767. The range check concerns
    // the whole part after scaling.
    AutoPtr<ConversionResult> result = ToNumber<int16_t>(MakeNumeric(4000000), 2, shortValue);
    ASSERT_FALSE(result.IsNull());
    EXPECT_EQ(CONV_NUMERIC_OUT_OF_RANGE, result->GetConversionState());
    EXPECT_EQ(CONV_OVERFLOW_TOO_LARGE, result->GetOverflowSpecifier());

    uint8_t byteValue = 0;
    // -1 lies below the range of an unsigned target, so the overflow is reported as too small.
    result = ToNumber<uint8_t>(MakeNumeric(1, 0), 0, byteValue);
    ASSERT_FALSE(result.IsNull());
    EXPECT_EQ(CONV_OVERFLOW_TOO_SMALL, result->GetOverflowSpecifier());

    double doubleValue = 0;
    // A floating-point target keeps the fraction. -2.5 is exact in binary, which is why plain
    // equality can be used.
    EXPECT_TRUE(ToNumber<double>(MakeNumeric(25, 0), 1, doubleValue).IsNull());
    EXPECT_EQ(-2.5, doubleValue);
}

TEST(CExactNumToVAZExactNumCvtTest, TablesHandThemOutForNumericStructures)
{
    const TableCellCase cells[] = {
        {ZOV_C_NUMERIC, ZOV_SQL_NUMERIC, &IsConverter<CExactNumToVAZExactNumCvt>},
        {ZOV_C_NUMERIC, ZOV_SQL_DECIMAL, &IsConverter<CExactNumToVAZExactNumCvt>},
        {ZOV_C_NUMERIC, ZOV_SQL_SSMALLINT, &IsConverter<CExactNumToNumCvt<int16_t>>},
        {ZOV_C_NUMERIC, ZOV_SQL_DOUBLE, &IsConverter<CExactNumToNumCvt<double>>},
    };
    // The final argument is true for tables keyed by a C source type and false for those keyed by
    // an SQL source type.
    ExpectTableCells(cells, sizeof(cells) / sizeof(cells[0]), true);
}

} // namespace
