// Exact numerics into native SQL numbers: range by the whole part, fraction warnings for
// integer targets only, and the converter table cells that hand the converter out.
#include "Support/TypedDataWrapper/Conversions/VAZExactNumToNumCvt.h"

#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include "Common/ConverterTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Converts exact numeric text into native number types and checks range, lost fractions, converted
// length and null handling. RunOne does one conversion for a given type and flattens it into an
// Outcome, whose long double target lets integer and floating point results share one table. Each
// row of that table carries a pointer to its own RunOne instance, and a single loop runs the rows
// and compares only the fields that apply to the expected result. Separate tests cover a null
// source and the converter table.
struct Outcome
{
    ResultSummary result;
    TypeConversionFractionalTruncationSpecifier fraction;
    long double target;
    uint32_t convertedLength;
};

template <class T> Outcome RunOne(const char* in_text)
{
    TestFixedValue<ZOVExactNumericType> source(ZOV_SQL_NUMERIC);
    source.Value() = ZOVExactNumericType(in_text, true);
    TestFixedValue<T> target;
    VAZExactNumToNumCvt<T> converter;
    AutoPtr<ConversionResult> result = converter.Convert(source.Get(), target.Get());
    // A conversion without a warning returns a null result, so the fraction specifier is read only
    // when there is one; CONV_FRACTION_INVALID fills the field otherwise.
    return Outcome{Summarise(result),
                   result.IsNull() ? CONV_FRACTION_INVALID : result->GetFractionalTruncationSpecifier(),
                   static_cast<long double>(target.Value()), target.Get().GetConvertedLength()};
}

// RunOne has the same signature for every T, which is what allows instances for different types to
// sit in one array.
typedef Outcome (*RunFunc)(const char*);

struct Case
{
    const char* converter;
    RunFunc run;
    const char* source;
    bool hasResult;
    // Compared only when hasResult is true; CONV_LOGIC_ERROR merely fills the field in the other
    // rows.
    TypeConversionState state;
    int specifier; // overflow specifier, or fraction specifier for a fractional truncation
    long double target; // when there is no out-of-range result
    uint32_t width;
};

// Expands to the first two initialisers of a Case, the type's name for the trace and the function
// to run, so the two cannot name different types.
#define VARAV_CVT(in_type) #in_type, &RunOne<in_type>

// Range is judged by the whole part: 32767.9 fits int16_t and only loses its fraction. The
// rounding direction follows the value, so 12.5 to 12 is down but -12.5 to -12 is up. Floating
// point targets give no fraction warning. The expected 0.1 goes through double because the stored
// double is widened afterwards, and a long double literal could be more precise.
const Case kCases[] = {
    {VARAV_CVT(uint8_t), "255", false, CONV_LOGIC_ERROR, 0, 255, 1},
    {VARAV_CVT(uint8_t), "256", true, CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_TOO_LARGE, 0, 1},
    {VARAV_CVT(uint8_t), "-1", true, CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_TOO_SMALL, 0, 1},
    {VARAV_CVT(int8_t), "-128", false, CONV_LOGIC_ERROR, 0, -128, 1},
    {VARAV_CVT(int8_t), "-129", true, CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_TOO_SMALL, 0, 1},
    {VARAV_CVT(int32_t), "12.5", true, CONV_FRACTIONAL_TRUNCATION, CONV_FRACTION_ROUNDED_DOWN, 12, 4},
    {VARAV_CVT(int32_t), "-12.5", true, CONV_FRACTIONAL_TRUNCATION, CONV_FRACTION_ROUNDED_UP, -12, 4},
    {VARAV_CVT(int32_t), "12.00", false, CONV_LOGIC_ERROR, 0, 12, 4},
    {VARAV_CVT(int16_t), "32767.9", true, CONV_FRACTIONAL_TRUNCATION, CONV_FRACTION_ROUNDED_DOWN, 32767, 2},
    {VARAV_CVT(uint16_t), "65536", true, CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_TOO_LARGE, 0, 2},
    {VARAV_CVT(uint32_t), "4294967295", false, CONV_LOGIC_ERROR, 0, 4294967295.0L, 4},
    {VARAV_CVT(int64_t), "-9223372036854775808", false, CONV_LOGIC_ERROR, 0, -9223372036854775808.0L, 8},
    {VARAV_CVT(int64_t), "9223372036854775808", true, CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_TOO_LARGE, 0, 8},
    {VARAV_CVT(uint64_t), "18446744073709551615", false, CONV_LOGIC_ERROR, 0, 18446744073709551615.0L, 8},
    {VARAV_CVT(double), "0.1", false, CONV_LOGIC_ERROR, 0, static_cast<long double>(0.1), 8},
    {VARAV_CVT(float), "1e39", true, CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_TOO_LARGE, 0, 4},
    {VARAV_CVT(float), "-1e39", true, CONV_NUMERIC_OUT_OF_RANGE, CONV_OVERFLOW_TOO_SMALL, 0, 4},
    {VARAV_CVT(float), "0.5", false, CONV_LOGIC_ERROR, 0, 0.5, 4},
};

TEST(VAZExactNumToNumCvtTest, CasesConvertByRangeAndFraction)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(::testing::Message() << c.converter << " of " << c.source);
        const Outcome outcome = c.run(c.source);
        EXPECT_EQ(c.hasResult, outcome.result.hasResult);
        // Checked ahead of the result because the length is expected on failure too: "256" into
        // uint8_t is out of range and still reports 1 byte.
        EXPECT_EQ(c.width, outcome.convertedLength);
        if (c.hasResult)
        {
            EXPECT_EQ(c.state, outcome.result.state);
            // For an out-of-range row the specifier is the overflow direction. The loop then moves
            // on, because the target value 0 in such a row is a filler and must not be compared.
            if (CONV_NUMERIC_OUT_OF_RANGE == c.state)
            {
                EXPECT_EQ(c.specifier, outcome.result.overflow);
                continue;
            }
            EXPECT_EQ(c.specifier, outcome.fraction);
        }
        // Reached by clean conversions and by fractional truncation alike: 12.5 into int32_t
        // warns, yet 12 must have been stored.
        EXPECT_EQ(c.target, outcome.target);
    }
}

TEST(VAZExactNumToNumCvtTest, NullSourceLeavesTheTargetAlone)
{
    TestFixedValue<ZOVExactNumericType> source(ZOV_SQL_NUMERIC);
    source.Get().SetNull(true);
    TestFixedValue<int32_t> target;
    // The 7 and the 99 are marks that a conversion to int32_t would overwrite, the length with 4.
    // Finding both afterwards shows that a null source changes the null flag and leaves value and
    // length as they were.
    target.Value() = 7;
    target.Get().SetConvertedLength(99);
    VAZExactNumToNumCvt<int32_t> converter;
    EXPECT_TRUE(converter.Convert(source.Get(), target.Get()).IsNull());
    EXPECT_TRUE(target.Get().IsNull());
    EXPECT_EQ(99u, target.Get().GetConvertedLength());
    EXPECT_EQ(7, target.Value());
}

// The target type alone varies the template argument, from int8_t for STINYINT to double for
// DOUBLE; both DECIMAL and NUMERIC appear as sources.
TEST(VAZExactNumToNumCvtTest, TablesHandItOutForExactNumericSources)
{
    const TableCellCase cells[] = {
        {ZOV_SQL_NUMERIC, ZOV_SQL_STINYINT, &IsConverter<VAZExactNumToNumCvt<int8_t>>},
        {ZOV_SQL_DECIMAL, ZOV_SQL_UBIGINT, &IsConverter<VAZExactNumToNumCvt<uint64_t>>},
        {ZOV_SQL_NUMERIC, ZOV_SQL_REAL, &IsConverter<VAZExactNumToNumCvt<float>>},
        {ZOV_SQL_DECIMAL, ZOV_SQL_DOUBLE, &IsConverter<VAZExactNumToNumCvt<double>>},
    };
    ExpectTableCells(cells, sizeof(cells) / sizeof(cells[0]), false);
}

} // namespace
