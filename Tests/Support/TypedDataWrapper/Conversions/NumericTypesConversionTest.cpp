#include "Support/TypedDataWrapper/Conversions/NumericTypesConversion.h"

#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include "Common/RecordingConversionListener.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Varav::Support;
using Varav::Tests::RecordingConversionListener;

namespace
{

struct StructCase
{
    const char* value;
    int16_t sourcePrecision;
    int16_t precision;
    int16_t scale;
    const char* outcomes;
    unsigned char sign;
    const char* val; // hexadecimal bytes of val, least significant first; the rest are zero
};

const StructCase STRUCT_CASES[] = {
    {"123.456", 6, 5, 2, "frac:down", 1, "3930"}, // cut, not rounded to 12346
    {"123.456", 6, 4, 2, "range:large", 1, ""},
    {"-123.456", 6, 5, 2, "frac:down", 0, "3930"},
    {"-123.456", 6, 4, 2, "range:small", 0, ""},
    {"-0.5", 1, 1, 0, "frac:down", 0, ""},
    // The appended zeros count: 125000 has six digits.
    {"12.5", 3, 3, 4, "range:large", 1, ""},
    {"12.5", 3, 6, 4, "", 1, "48e801"},
    {"7", 1, 1, -2, "frac:down", 1, ""},
    {"1.00", 3, 1, 0, "", 1, "01"},
    {"0", 1, 1, 0, "", 1, ""},
    {"0.000", 4, 1, 5, "", 1, ""},
    {"12E3", 2, 5, 0, "", 1, "e02e"},
    {"340282366920938463463374607431768211455", 39, 39, 0, "", 1, "ffffffffffffffffffffffffffffffff"},
    {"340282366920938463463374607431768211456", 39, 39, 0, "range:large", 1, ""},
    {"-340282366920938463463374607431768211456", 39, 39, 0, "range:small", 0, ""},
    {"1E8000", 1, 38, 0, "range:large", 1, ""},
    {"1E-8000", 1, 38, 2, "frac:down", 1, ""},
    // The structure's scale is a signed byte: a scale past it would make the magnitude another
    // number (1 at scale 200 read back as 1E56), so no value is given at such a scale.
    {"1E-127", 1, 38, 127, "", 1, "01"},
    {"1E-128", 1, 38, 128, "range:large", 1, ""},
    {"1E-200", 1, 300, 200, "range:large", 1, ""},
    {"-1E-200", 1, 300, 200, "range:small", 0, ""},
    {"0", 1, 300, 200, "range:large", 1, ""},
    {"1E128", 1, 38, -128, "", 1, "01"},
    {"1E129", 1, 38, -129, "range:large", 1, ""},
    // More digits than 38 may be asked for: a value that fits the structure is given whole.
    {"0.5", 1, 50, 10, "", 1, "00f2052a01"},
    {"1234567890123456789012345678901234567890.5", 41, 50, 10, "range:large", 1, ""},
};

std::string Hex(const unsigned char* in_bytes, size_t in_count)
{
    static const char DIGITS[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < in_count; ++i)
    {
        text += DIGITS[in_bytes[i] >> 4];
        text += DIGITS[in_bytes[i] & 0xF];
    }
    return text;
}

} // namespace

TEST(NumericTypesConversionTest, ConvertToExactNumericRescalesAndTestsThePrecision)
{
    for (const StructCase& c : STRUCT_CASES)
    {
        SCOPED_TRACE(std::string(c.value) + " at " + std::to_string(c.precision) + "," +
                     std::to_string(c.scale));
        const ZOVExactNumericType value(c.value, false);
        ASSERT_TRUE(value.IsValid());
        unsigned char target[20];
        std::memset(target, 0xCC, sizeof(target));
        RecordingConversionListener listener;
        int32_t length = 19;
        NumericTypesConversion::ConvertToExactNumeric(&value, c.sourcePrecision, target, length, c.precision,
                                                      c.scale, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
        EXPECT_EQ(19, length);
        EXPECT_EQ(static_cast<unsigned char>(c.precision), target[0]);
        EXPECT_EQ(static_cast<unsigned char>(c.scale), target[1]);
        EXPECT_EQ(c.sign, target[2]);
        std::string expected = c.val;
        expected.resize(32, '0');
        EXPECT_EQ(expected, Hex(target + 3, 16));
        EXPECT_EQ(0xCC, target[19]);

        RecordingConversionListener queryListener;
        NumericTypesConversion::ConvertToExactNumeric(&value, c.sourcePrecision, nullptr, length, c.precision,
                                                      c.scale, queryListener);
        EXPECT_EQ(c.outcomes, queryListener.Outcomes());
    }
}

// The caller's value stays as it was.
TEST(NumericTypesConversionTest, ConvertToExactNumericWorksOnACopy)
{
    const ZOVExactNumericType value("-123.456", false);
    const ZOVExactNumericType before(value);
    RecordingConversionListener listener;
    int32_t length = 19;
    NumericTypesConversion::ConvertToExactNumeric(&value, 6, nullptr, length, 5, 2, listener);
    EXPECT_EQ(0, std::memcmp(&before, &value, sizeof(value)));
}
