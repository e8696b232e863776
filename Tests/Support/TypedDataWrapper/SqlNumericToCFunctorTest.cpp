/*
 * Converts exact decimal values to integer, bit, floating, numeric, interval and text targets and
 * checks the bytes, the length and the posted outcome. Tables drive the integer, single-field
 * interval and text tests, and the narrow and wide text tests share one table. Buffers are
 * prefilled so that untouched bytes and writes past the end can be seen. Many cases are repeated
 * with a null target, which asks for the length alone; integer and interval queries still post
 * their outcome, while text queries post none. The text settings are static, so scoped guards
 * change them for one row at a time.
 */
#include "Support/TypedDataWrapper/SqlNumericToCFunctor.h"

#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"

#include "Common/RecordingConversionListener.h"
#include "Common/ScopedPlatform.h"
#include "Common/SqlToCFunctorHarness.h"

#include <gtest/gtest.h>

#include <sqltypes.h>

#include <cstring>
#include <string>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Any byte still holding this value after a call counts as unwritten; four of them read as
// 0xCCCCCCCC in the interval test.
const unsigned char FILL = 0xCC;

#define PAIR(in_target) &RunFunctor<ZOV_SQL_NUMERIC, in_target>
#define DECIMAL_PAIR(in_target) &RunFunctor<ZOV_SQL_DECIMAL, in_target>

struct NumberCase
{
    const char* value;
    FunctorRoutine routine;
    int32_t size;
    const char* outcomes;
    uint64_t stored; // the low `size` bytes written; checked unless out of range
};

// Fractions are cut toward zero, and the outcome names the way the value moved: 127.9 becomes 127
// with frac:down, -128.5 becomes -128 (byte 0x80) with frac:up. For -0.5 the unsigned targets
// differ: the 8-bit and 32-bit ones post range:small, while the 64-bit one stores 0 and posts
// frac:up.
const NumberCase NUMBER_CASES[] = {
    {"127.9", PAIR(ZOV_C_STINYINT), 1, "frac:down", 127},
    {"-128.5", PAIR(ZOV_C_STINYINT), 1, "frac:up", 0x80},
    {"128", PAIR(ZOV_C_STINYINT), 1, "range:large", 0},
    {"-129", DECIMAL_PAIR(ZOV_C_TINYINT), 1, "range:small", 0},
    {"255", PAIR(ZOV_C_UTINYINT), 1, "", 255},
    {"-0.5", PAIR(ZOV_C_UTINYINT), 1, "range:small", 0},
    {"5.00", PAIR(ZOV_C_SLONG), 4, "", 5},
    {"5.01", PAIR(ZOV_C_SLONG), 4, "frac:down", 5},
    {"-2147483648", PAIR(ZOV_C_LONG), 4, "", 0x80000000u},
    {"2147483648", PAIR(ZOV_C_SLONG), 4, "range:large", 0},
    {"-0.5", PAIR(ZOV_C_ULONG), 4, "range:small", 0},
    {"4294967295.9", PAIR(ZOV_C_ULONG), 4, "frac:down", 4294967295u},
    {"-0.5", PAIR(ZOV_C_UBIGINT), 8, "frac:up", 0},
    {"-1", PAIR(ZOV_C_UBIGINT), 8, "range:small", 0},
    {"18446744073709551615", PAIR(ZOV_C_UBIGINT), 8, "", UINT64_MAX},
    {"18446744073709551616", PAIR(ZOV_C_UBIGINT), 8, "range:large", 0},
    {"-9223372036854775808", DECIMAL_PAIR(ZOV_C_SBIGINT), 8, "", 1ULL << 63},
    {"-32768.75", PAIR(ZOV_C_SSHORT), 2, "frac:up", 0x8000},
    {"65536", PAIR(ZOV_C_USHORT), 2, "range:large", 0},
    {"-1.5", PAIR(ZOV_C_SHORT), 2, "frac:up", 0xFFFF},
    {"0", PAIR(ZOV_C_BIT), 1, "", 0},
    {"1.000", PAIR(ZOV_C_BIT), 1, "", 1},
    {"0.5", PAIR(ZOV_C_BIT), 1, "frac:down", 0},
    {"1.5", DECIMAL_PAIR(ZOV_C_BIT), 1, "frac:down", 1},
    {"2", PAIR(ZOV_C_BIT), 1, "range:large", 0},
    {"-0.1", PAIR(ZOV_C_BIT), 1, "range:small", 0},
};

} // namespace

// The integer and bit targets; a length query posts the same outcome. Out-of-range integer
// values are not checked: the application is told not to use them.
TEST(SqlNumericToCFunctorTest, IntegerAndBitTargets)
{
    for (const NumberCase& c : NUMBER_CASES)
    {
        SCOPED_TRACE(c.value);
        const ZOVExactNumericType value(c.value, false);
        ASSERT_TRUE(value.IsValid());
        FunctorParams params;
        unsigned char target[16];
        std::memset(target, FILL, sizeof(target));
        RecordingConversionListener listener;
        int32_t length = 99;
        c.routine(params, &value, 38, target, length, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
        EXPECT_EQ(c.size, length);
        if (std::string(c.outcomes).find("range") == std::string::npos)
        {
            // Compares the low bytes of the stored value, which come first in memory on a
            // little-endian machine: 0x8000 with size 2 is the bytes 00 80.
            EXPECT_EQ(0, std::memcmp(&c.stored, target, c.size));
        }
        else if (1 == c.size && PAIR(ZOV_C_BIT) == c.routine)
        {
            // A bit target, unlike the integer ones, must stay untouched when the value is out of
            // range. Comparing routine pointers works because the same template instantiation has
            // one address.
            EXPECT_EQ(FILL, target[0]);
        }
        // The byte right after the target must keep its fill, which catches a write wider than the
        // type.
        EXPECT_EQ(FILL, target[c.size]);

        RecordingConversionListener queryListener;
        length = 99;
        c.routine(params, &value, 38, nullptr, length, queryListener);
        EXPECT_EQ(c.outcomes, queryListener.Outcomes());
        EXPECT_EQ(c.size, length);
    }
}

TEST(SqlNumericToCFunctorTest, FloatingTargets)
{
    FunctorParams params;
    RecordingConversionListener listener;
    int32_t length = 0;
    float single = 0;
    const ZOVExactNumericType tenth("0.1", false);
    RunFunctor<ZOV_SQL_NUMERIC, ZOV_C_FLOAT>(params, &tenth, 38, &single, length, listener);
    EXPECT_EQ("", listener.Outcomes());
    EXPECT_EQ(4, length);
    EXPECT_EQ(0.1f, single);

    double value = 0;
    // A double ends near 1.8E308, so this is out of range and only the outcome and length are
    // checked.
    const ZOVExactNumericType huge(std::string("1E400"), false);
    RunFunctor<ZOV_SQL_DECIMAL, ZOV_C_DOUBLE>(params, &huge, 38, &value, length, listener);
    EXPECT_EQ("range:large", listener.Outcomes());
    EXPECT_EQ(8, length);

    // The listener still holds the outcome of the previous conversion, which would otherwise be
    // part of the next comparison.
    listener.Clear();
    // A float ends near 3.4E38 in size, so this lies below its range. The target is null here, and
    // the outcome and length are still reported.
    const ZOVExactNumericType negative("-1E39", false);
    RunFunctor<ZOV_SQL_NUMERIC, ZOV_C_FLOAT>(params, &negative, 38, nullptr, length, listener);
    EXPECT_EQ("range:small", listener.Outcomes());
    EXPECT_EQ(4, length);
}

TEST(SqlNumericToCFunctorTest, NumericStructureUsesTheBindingsPrecisionAndScale)
{
    FunctorParams params;
    params.sourcePrecision = 10;
    params.targetPrecision = 5;
    params.targetScale = 2;
    const ZOVExactNumericType value("123.4567", false);
    unsigned char target[19];
    RecordingConversionListener listener;
    int32_t length = 0;
    RunFunctor<ZOV_SQL_DECIMAL, ZOV_C_NUMERIC>(params, &value, 38, target, length, listener);
    EXPECT_EQ("frac:down", listener.Outcomes());
    EXPECT_EQ(19, length);
    EXPECT_EQ(5, target[0]);
    EXPECT_EQ(2, target[1]);
    EXPECT_EQ(1, target[2]);
    // At scale 2 the value is cut to 123.45 and kept as the integer 12345, or 0x3039, with its low
    // byte first. The three bytes before it are precision, scale and sign, where 1 means positive.
    EXPECT_EQ(0x39, target[3]);
    EXPECT_EQ(0x30, target[4]);

    // 12345 needs five digits, so a precision of 4 cannot hold it. The range outcome then stands
    // alone, with no outcome for the lost fraction.
    params.targetPrecision = 4;
    listener.Clear();
    RunFunctor<ZOV_SQL_DECIMAL, ZOV_C_NUMERIC>(params, &value, 38, target, length, listener);
    EXPECT_EQ("range:large", listener.Outcomes());
}

namespace
{

// One number going into a single-field interval. The field is found by its byte offset, so one
// check serves year, month, day and the rest although they lie in different members of the union.
struct IntervalCase
{
    const char* value;
    FunctorRoutine routine;
    uint32_t leadingPrecision;
    int16_t secondsPrecision;
    const char* outcomes;
    int32_t code;
    int16_t sign;
    size_t offset;     // of the field
    uint32_t field;    // when not overflowing
    uint32_t fraction; // SECOND only
};

#define DS(in_member) offsetof(SQL_INTERVAL_STRUCT, intval.day_second.in_member)
#define YM(in_member) offsetof(SQL_INTERVAL_STRUCT, intval.year_month.in_member)

// The leading precision limits the digits of the field: 99 fits in two, 100 does not, and the
// outcome follows the sign, so -100 posts field:small. For seconds, the fraction is scaled to the
// target precision: 12.345 at six digits is stored as 345000.
const IntervalCase INTERVAL_CASES[] = {
    {"99", PAIR(ZOV_C_INTERVAL_DAY), 2, 0, "", SQL_IS_DAY, 0, DS(day), 99, 0},
    {"100", PAIR(ZOV_C_INTERVAL_DAY), 2, 0, "field:large", SQL_IS_DAY, 0, DS(day), 0, 0},
    {"-100", PAIR(ZOV_C_INTERVAL_HOUR), 2, 0, "field:small", SQL_IS_HOUR, 1, DS(hour), 0, 0},
    {"1000000000", PAIR(ZOV_C_INTERVAL_MINUTE), 9, 0, "field:large", SQL_IS_MINUTE, 0, DS(minute), 0, 0},
    {"5000000000", PAIR(ZOV_C_INTERVAL_YEAR), 9, 0, "field:large", SQL_IS_YEAR, 0, YM(year), 0, 0},
    {"-5.5", PAIR(ZOV_C_INTERVAL_DAY), 2, 0, "frac:up", SQL_IS_DAY, 1, DS(day), 5, 0},
    {"11", DECIMAL_PAIR(ZOV_C_INTERVAL_MONTH), 2, 0, "", SQL_IS_MONTH, 0, YM(month), 11, 0},
    {"0", PAIR(ZOV_C_INTERVAL_YEAR), 1, 0, "", SQL_IS_YEAR, 0, YM(year), 0, 0},
    {"7", PAIR(ZOV_C_INTERVAL_SECOND), 2, 6, "", SQL_IS_SECOND, 0, DS(second), 7, 0},
    {"7.25", PAIR(ZOV_C_INTERVAL_SECOND), 2, 6, "", SQL_IS_SECOND, 0, DS(second), 7, 250000},
    {"7.250", PAIR(ZOV_C_INTERVAL_SECOND), 2, 2, "frac:down", SQL_IS_SECOND, 0, DS(second), 7, 25},
    {"12.345", PAIR(ZOV_C_INTERVAL_SECOND), 2, 6, "", SQL_IS_SECOND, 0, DS(second), 12, 345000},
    {"12.345", PAIR(ZOV_C_INTERVAL_SECOND), 2, 2, "frac:down", SQL_IS_SECOND, 0, DS(second), 12, 34},
    {"-0.5", PAIR(ZOV_C_INTERVAL_SECOND), 2, 0, "frac:up", SQL_IS_SECOND, 1, DS(second), 0, 0},
    {"1.123456789", PAIR(ZOV_C_INTERVAL_SECOND), 2, 9, "", SQL_IS_SECOND, 0, DS(second), 1, 123456789},
    // A fraction precision past nine digits (an application can set one) keeps nine.
    {"1.123456789", PAIR(ZOV_C_INTERVAL_SECOND), 2, 12, "", SQL_IS_SECOND, 0, DS(second), 1, 123456789},
    {"0.5", PAIR(ZOV_C_INTERVAL_SECOND), 2, 32767, "", SQL_IS_SECOND, 0, DS(second), 0, 500000000},
    {"7.25", DECIMAL_PAIR(ZOV_C_INTERVAL_SECOND), 2, 10, "", SQL_IS_SECOND, 0, DS(second), 7, 250000000},
};

} // namespace

TEST(SqlNumericToCFunctorTest, SingleFieldIntervals)
{
    for (const IntervalCase& c : INTERVAL_CASES)
    {
        SCOPED_TRACE(std::string(c.value) + " leading " + std::to_string(c.leadingPrecision));
        const ZOVExactNumericType value(c.value, false);
        FunctorParams params;
        params.targetLeadingPrecision = c.leadingPrecision;
        params.targetPrecision = c.secondsPrecision;
        // Four bytes longer than the 28-byte structure, so that the byte just past it can be
        // checked.
        unsigned char target[32];
        std::memset(target, FILL, sizeof(target));
        RecordingConversionListener listener;
        int32_t length = 0;
        c.routine(params, &value, 38, target, length, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
        EXPECT_EQ(28, length);
        // Copied out because the byte buffer has no guaranteed alignment for the structure.
        SQL_INTERVAL_STRUCT result;
        std::memcpy(&result, target, sizeof(result));
        EXPECT_EQ(c.code, static_cast<int32_t>(result.interval_type));
        EXPECT_EQ(c.sign, result.interval_sign);
        uint32_t field;
        std::memcpy(&field, target + c.offset, 4);
        if (std::string(c.outcomes).find("field") == std::string::npos)
        {
            EXPECT_EQ(c.field, field);
        }
        else
        {
            // When the field overflows, type and sign are set but the field itself keeps its fill.
            EXPECT_EQ(0xCCCCCCCCu, field);
        }
        // Both field and frac outcomes start with f, so the fraction is compared for seconds rows
        // that expect no outcome.
        if (SQL_IS_SECOND == c.code && c.outcomes[0] != 'f')
        {
            EXPECT_EQ(c.fraction, result.intval.day_second.fraction);
        }
        EXPECT_EQ(FILL, target[28]);

        RecordingConversionListener queryListener;
        c.routine(params, &value, 38, nullptr, length, queryListener);
        EXPECT_EQ(c.outcomes, queryListener.Outcomes());
    }
}

// Numbers never go into an interval of several fields: nothing is written and the length
// stays as it came.
TEST(SqlNumericToCFunctorTest, MultiFieldIntervalsAreRefused)
{
    const FunctorRoutine routines[] = {
        PAIR(ZOV_C_INTERVAL_DAY_TO_HOUR),    PAIR(ZOV_C_INTERVAL_DAY_TO_MINUTE),
        PAIR(ZOV_C_INTERVAL_DAY_TO_SECOND),  PAIR(ZOV_C_INTERVAL_HOUR_TO_MINUTE),
        PAIR(ZOV_C_INTERVAL_HOUR_TO_SECOND), PAIR(ZOV_C_INTERVAL_MINUTE_TO_SECOND),
        PAIR(ZOV_C_INTERVAL_YEAR_TO_MONTH),  DECIMAL_PAIR(ZOV_C_INTERVAL_DAY_TO_HOUR)};
    const ZOVExactNumericType value("1.5", false);
    for (FunctorRoutine routine : routines)
    {
        FunctorParams params;
        unsigned char target[28];
        std::memset(target, FILL, sizeof(target));
        RecordingConversionListener listener;
        // An arbitrary number that no conversion here would report, so an unchanged value shows
        // that the length was not set.
        int32_t length = 1234;
        routine(params, &value, 38, target, length, listener);
        EXPECT_EQ("field:invalid", listener.Outcomes());
        EXPECT_EQ(1234, length);
        EXPECT_EQ(FILL, target[0]);
    }
}

namespace
{

// Sets a flag for the length of a scope. The old value is read in the initializer list, before the
// body overwrites the flag, and the destructor puts it back, also when a failed ASSERT leaves the
// function early. It holds a reference, so the flag must outlive it.
class ScopedFlag
{
public:
    ScopedFlag(bool& io_flag, bool in_value) : m_flag(io_flag), m_saved(io_flag) { m_flag = in_value; }
    ~ScopedFlag() { m_flag = m_saved; }

private:
    bool& m_flag;
    bool m_saved;
};

// One number written as text into a given room, under two settings. Keeping the leading zero turns
// .05 into 0.05, so the length goes from 3 to 4. Truncating zero writes 0.000 as a plain 0;
// without it, 0.00 keeps its digits as .00.
struct TextCase
{
    const char* value;
    bool keepLeadingZero;
    bool truncateZero;
    int32_t capacity; // characters (code units) of room, terminator included
    const char* outcomes;
    // A null pointer here stands for a text too long to spell out, and the narrow test then checks
    // just its length.
    const char* written; // nothing is written when out of range
    int32_t length;      // characters of the whole text
};

// Where the text passes the room, the sign and the whole digits must fit before the
// terminator; the fraction and the point may go.
const TextCase TEXT_CASES[] = {
    {"123.45", false, true, 7, "", "123.45", 6},
    {"123.45", false, true, 6, "trunc", "123.4", 6},
    {"123.45", false, true, 5, "trunc", "123", 6},
    {"123.45", false, true, 4, "trunc", "123", 6},
    {"123.45", false, true, 3, "range:invalid", "", 6},
    {"12.5", false, true, 3, "trunc", "12", 4},
    {"12.5", false, true, 2, "range:invalid", "", 4},
    {"-12.5", false, true, 4, "trunc", "-12", 5},
    {"-12.5", false, true, 3, "range:invalid", "", 5},
    {"12345.67", false, true, 6, "trunc", "12345", 8},
    {"12345.67", false, true, 5, "range:invalid", "", 8},
    {"-1.5", false, true, 2, "range:invalid", "", 4},
    {"-1.5", false, true, 3, "trunc", "-1", 4},
    {"-1.5", false, true, 4, "trunc", "-1", 4},
    // Below 1 the whole digits are what the text shows: none, or the zero the setting asks for.
    {"0.5", false, true, 1, "trunc", "", 2},
    {"0.5", false, true, 2, "trunc", "", 2},
    {"0.5", true, true, 1, "range:invalid", "", 3},
    {"0.5", true, true, 2, "trunc", "0", 3},
    {"-0.5", false, true, 1, "range:invalid", "", 3},
    {"-0.5", false, true, 2, "trunc", "-", 3},
    {"-0.5", true, true, 2, "range:invalid", "", 4},
    {"-0.5", true, true, 3, "trunc", "-0", 4},
    {"-1E-8191", false, true, 2, "trunc", "-", 8193},
    {"-1E-8191", false, true, 1, "range:invalid", "", 8193},
    {"12345", false, true, 5, "range:invalid", "", 5},
    {"12345", false, true, 6, "", "12345", 5},
    {"1.50", false, true, 10, "", "1.50", 4},
    {"0.000", false, true, 2, "", "0", 1},
    {"0.000", false, true, 1, "range:invalid", "", 1},
    {"0.00", false, false, 4, "", ".00", 3},
    {"0.00", true, false, 5, "", "0.00", 4},
    {"0.05", false, true, 4, "", ".05", 3},
    {"0.05", true, true, 5, "", "0.05", 4},
    {"-0.05", false, true, 10, "", "-.05", 4},
    {"-0.05", true, true, 10, "", "-0.05", 5},
    {"0.5", true, true, 4, "", "0.5", 3},
    {"12E3", false, true, 6, "", "12000", 5},
    {"1E300", false, true, 400, "", nullptr, 301},
    {"1E-300", false, true, 400, "", nullptr, 301},
};

} // namespace

TEST(SqlNumericToCFunctorTest, NarrowText)
{
    for (const TextCase& c : TEXT_CASES)
    {
        SCOPED_TRACE(std::string(c.value) + " into " + std::to_string(c.capacity));
        // Set anew for each row and restored at the end of the pass, so no row sees the settings
        // of the one before.
        ScopedFlag leading(ConversionUtilities::s_keepNumstringLeadingZero, c.keepLeadingZero);
        ScopedFlag zero(ConversionUtilities::s_numstringTruncateZero, c.truncateZero);
        const ZOVExactNumericType value(std::string(c.value), false);
        ASSERT_TRUE(value.IsValid());
        FunctorParams params;
        // Larger than the largest room in the table, 400, so the byte after the terminator can be
        // read for any row.
        std::string target(512, '#');
        RecordingConversionListener listener;
        // Goes in as the room and comes back as the length of the whole text, even after a cut.
        // With 123.45 and a room of 5, four characters fit before the terminator, but the text
        // would then end in a point, so 123 is written and the length is 6. With a room of 3, not
        // even the whole digits fit and the conversion is refused.
        int32_t length = c.capacity;
        RunFunctor<ZOV_SQL_NUMERIC, ZOV_C_CHAR>(params, &value, 38, &target[0], length, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
        EXPECT_EQ(c.length, length);
        if (std::string(c.outcomes) == "range:invalid")
        {
            EXPECT_EQ('#', target[0]);
        }
        else if (nullptr == c.written)
        {
            EXPECT_EQ(static_cast<size_t>(c.length), std::strlen(target.c_str()));
        }
        else
        {
            EXPECT_EQ(std::string(c.written), target.c_str());
            // Nothing may be written after the terminator, even when the room is larger than the
            // text.
            EXPECT_EQ('#', target[std::strlen(c.written) + 1]);
        }

        RecordingConversionListener queryListener;
        // With a null target the length is output only: a room of 0 causes neither a cut nor a
        // refusal.
        length = 0;
        RunFunctor<ZOV_SQL_DECIMAL, ZOV_C_CHAR>(params, &value, 38, nullptr, length, queryListener);
        EXPECT_EQ("", queryListener.Outcomes());
        EXPECT_EQ(c.length, length);
    }
}

// Runs the wide text test once per encoding. The platform member lives as long as the fixture, so
// it is in place for the whole test body.
class SqlNumericToCFunctorWideTest : public ::testing::TestWithParam<EncodingType>
{
    ScopedPlatform m_platform;
};

// Wide text in both driver-manager encodings: the room is counted in whole code units, and
// the length is the whole text's after a cut too.
TEST_P(SqlNumericToCFunctorWideTest, WideText)
{
    const EncodingType encoding = GetParam();
    const int32_t unit = (ENC_UTF16_LE == encoding) ? 2 : 4;
    for (const TextCase& c : TEXT_CASES)
    {
        // The second pass adds bytes that do not make up a whole unit. In UTF-32 a room of 3 units
        // plus 3 bytes is 15 bytes and must still act as 3 units.
        for (int32_t spare : {0, unit - 1})
        {
            SCOPED_TRACE(std::string(c.value) + " into " + std::to_string(c.capacity) + " units");
            ScopedFlag leading(ConversionUtilities::s_keepNumstringLeadingZero, c.keepLeadingZero);
            ScopedFlag zero(ConversionUtilities::s_numstringTruncateZero, c.truncateZero);
            const ZOVExactNumericType value(std::string(c.value), false);
            FunctorParams params;
            params.targetEncoding = encoding;
            std::string target(2048, '#');
            RecordingConversionListener listener;
            const int32_t capacity = c.capacity * unit + spare;
            int32_t length = capacity;
            RunFunctor<ZOV_SQL_NUMERIC, ZOV_C_WCHAR>(params, &value, 38, &target[0], length, listener);
            EXPECT_EQ(c.outcomes, listener.Outcomes());
            if (std::string(c.outcomes) == "range:invalid")
            {
                // Differs from narrow text: a refused wide conversion leaves the length as it came
                // in, while the narrow one reports the length of the whole text.
                EXPECT_EQ(capacity, length);
                EXPECT_EQ(std::string(2048, '#'), target);
            }
            else
            {
                EXPECT_EQ(c.length * unit, length);
                if (nullptr != c.written)
                {
                    std::string expected;
                    // The added null character makes the terminator a full code unit as well. The
                    // characters are all ASCII, so each is its own byte followed by zero bytes: in
                    // UTF-16 the digit 1 is 31 00.
                    for (char ch : std::string(c.written) + '\0')
                    {
                        expected += ch;
                        expected.append(static_cast<size_t>(unit - 1), '\0');
                    }
                    EXPECT_EQ(expected, target.substr(0, expected.size()));
                    EXPECT_EQ('#', target[expected.size()]);
                }
            }

            RecordingConversionListener queryListener;
            // A negative start value shows that a query does not read the incoming length as room.
            length = -5;
            RunFunctor<ZOV_SQL_DECIMAL, ZOV_C_WCHAR>(params, &value, 38, nullptr, length, queryListener);
            EXPECT_EQ("", queryListener.Outcomes());
            EXPECT_EQ(c.length * unit, length);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DriverManagerEncodings, SqlNumericToCFunctorWideTest,
                         ::testing::Values(ENC_UTF16_LE, ENC_UTF32_LE));

// The digit text of the largest exponents a register holds is written whole; an exponent no
// register holds is refused instead of overrunning the digit routine's 16-bit positions.
TEST(SqlNumericToCFunctorTest, ExtremeExponents)
{
    FunctorParams params;
    // The point, 8190 zeros and the 5 make 8192 characters. No flag is set in this test, so the
    // expected text relies on the leading zero being off.
    ZOVExactNumericType tiny("5E-8191", false);
    ASSERT_TRUE(tiny.IsValid());
    RecordingConversionListener listener;
    int32_t length = 0;
    RunFunctor<ZOV_SQL_NUMERIC, ZOV_C_CHAR>(params, &tiny, 38, nullptr, length, listener);
    EXPECT_EQ(8192, length);

    // Holds either of the long texts and its terminator, the longer one being 8193 characters.
    std::string target(10000, '#');
    length = static_cast<int32_t>(target.size());
    RunFunctor<ZOV_SQL_NUMERIC, ZOV_C_CHAR>(params, &tiny, 38, &target[0], length, listener);
    EXPECT_EQ("", listener.Outcomes());
    EXPECT_EQ(8192, length);
    EXPECT_EQ("." + std::string(8190, '0') + "5", std::string(target.c_str()));

    // The sign, the 5 and 8191 zeros make 8193 characters.
    ZOVExactNumericType huge("-5E8191", false);
    ASSERT_TRUE(huge.IsValid());
    length = static_cast<int32_t>(target.size());
    RunFunctor<ZOV_SQL_DECIMAL, ZOV_C_CHAR>(params, &huge, 38, &target[0], length, listener);
    EXPECT_EQ("", listener.Outcomes());
    EXPECT_EQ(8193, length);
    EXPECT_EQ("-5" + std::string(8191, '0'), std::string(target.c_str()));

    // The two ends of a 16-bit integer, and -8192, one step past the smallest exponent accepted
    // above.
    for (int16_t exponent : {-32768, 32767, -8192})
    {
        SCOPED_TRACE(exponent);
        ZOVExactNumericType beyond("5", false);
        // Set directly on a valid value, so the exponent reaches the conversion without going
        // through the text constructor.
        beyond.m_exponent = exponent;
        std::string untouched(64, '#');
        for (bool wide : {false, true})
        {
            Varav::Tests::ScopedPlatform platform;
            RecordingConversionListener beyondListener;
            // Reset on each pass, since the narrow and wide calls both take it as their room.
            length = 64;
            if (wide)
            {
                RunFunctor<ZOV_SQL_NUMERIC, ZOV_C_WCHAR>(params, &beyond, 38, &untouched[0], length,
                                                         beyondListener);
            }
            else
            {
                RunFunctor<ZOV_SQL_NUMERIC, ZOV_C_CHAR>(params, &beyond, 38, &untouched[0], length,
                                                        beyondListener);
            }
            EXPECT_EQ("range:invalid", beyondListener.Outcomes());
            // The buffer is shared by the narrow and wide passes, so a write in either one fails
            // the comparison.
            EXPECT_EQ(std::string(64, '#'), untouched);
        }
    }
}
