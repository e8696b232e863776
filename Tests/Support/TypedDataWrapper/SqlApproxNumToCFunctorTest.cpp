/*
 * Runs conversions from REAL, FLOAT and DOUBLE values to C integer, bit, floating, numeric,
 * interval and text targets and compares the stored bytes, the reported length and the posted
 * outcomes. Tables hold one function pointer per row, so a single loop drives many template
 * instantiations. Targets are filled with a known byte first, which shows both that a refused
 * value stores nothing and that an accepted one does not write past its end. Most loops repeat the
 * call with a null target, which asks for the length without storing. For text, the length
 * argument is the capacity on entry and the whole text's length on return.
 */
#include "Support/TypedDataWrapper/SqlApproxNumToCFunctor.h"

#include "Support/SupportException.h"

#include "Common/RecordingConversionListener.h"
#include "Common/ScopedPlatform.h"
#include "Common/SqlToCFunctorHarness.h"

#include <gtest/gtest.h>

#include <sqltypes.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Marks target bytes that no conversion has written; a byte that still holds it counts as
// untouched.
const unsigned char FILL = 0xCC;
const double INF = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

// A source value of either width, from a double.
struct Source
{
    Source(double in_value, bool in_isReal)
        : isReal(in_isReal), real(static_cast<float>(in_value)), dbl(in_value)
    {
    }
    // The pointer leads into this object. In calls such as D(1.5).Bytes() the temporary lives
    // until the full expression ends, which covers the conversion but nothing after it.
    const void* Bytes() const
    {
        return isReal ? static_cast<const void*>(&real) : static_cast<const void*>(&dbl);
    }
    bool isReal;
    float real;
    double dbl;
};

// Rounds to the nearest float, so R(0.1) carries 0.1f and not the double 0.1.
Source R(double in_value)
{
    return Source(in_value, true);
}

Source D(double in_value)
{
    return Source(in_value, false);
}

// Each macro gives the address of one instantiation; all of them share the FunctorRoutine type, so
// rows with different type pairs fit in one table.
#define REAL_PAIR(in_target) &RunFunctor<ZOV_SQL_REAL, in_target>
#define DOUBLE_PAIR(in_target) &RunFunctor<ZOV_SQL_DOUBLE, in_target>
// FLOAT reads an eight-byte double just as DOUBLE does, so its rows use D; R goes with REAL alone.
#define FLOAT_PAIR(in_target) &RunFunctor<ZOV_SQL_FLOAT, in_target>

struct NumberCase
{
    const char* name;
    FunctorRoutine routine;
    Source source;
    // Bytes the target type takes, which is also the length the routine must report.
    int32_t size;
    // The direction tells how the value moved: 1.5 cut to 1 is "frac:down", -1.5 cut to -1 is
    // "frac:up". Any "range" outcome means that nothing is stored.
    const char* outcomes;
    int64_t stored; // checked when nothing out of range was posted
};

// The limits apply to the value before its fraction is cut: 126.9 becomes 126 in a TINYINT, but
// 127.9 is refused although its whole part would fit. Likewise 2147483647.5 is too large for
// SLONG. A signed target takes -0.5 as 0, whereas ULONG refuses -0.25 and BIT refuses -0.1;
// negative zero still passes as 0. BIT accepts 1.5 as 1 and refuses 2. The powers of two at the
// edges, such as 2^63, are exact in a double, so they test the limit itself.
const NumberCase NUMBER_CASES[] = {
    {"REAL 0.5 to BIT", REAL_PAIR(ZOV_C_BIT), R(0.5), 1, "frac:down", 0},
    {"DOUBLE 1.5 to BIT", DOUBLE_PAIR(ZOV_C_BIT), D(1.5), 1, "frac:down", 1},
    {"DOUBLE 1 to BIT", DOUBLE_PAIR(ZOV_C_BIT), D(1), 1, "", 1},
    {"DOUBLE 2 to BIT", DOUBLE_PAIR(ZOV_C_BIT), D(2.0), 1, "range:large", 0},
    {"DOUBLE -0.0 to BIT", DOUBLE_PAIR(ZOV_C_BIT), D(-0.0), 1, "", 0},
    {"DOUBLE -0.1 to BIT", DOUBLE_PAIR(ZOV_C_BIT), D(-0.1), 1, "range:small", 0},
    {"NaN to BIT", FLOAT_PAIR(ZOV_C_BIT), D(NaN), 1, "range:invalid", 0},
    {"REAL NaN to BIT", REAL_PAIR(ZOV_C_BIT), R(NaN), 1, "range:invalid", 0},
    {"+inf to BIT", DOUBLE_PAIR(ZOV_C_BIT), D(INF), 1, "range:large", 0},
    {"-1.5 to SLONG", DOUBLE_PAIR(ZOV_C_SLONG), D(-1.5), 4, "frac:up", -1},
    {"1.5 to SLONG", DOUBLE_PAIR(ZOV_C_SLONG), D(1.5), 4, "frac:down", 1},
    {"2147483647 to SLONG", DOUBLE_PAIR(ZOV_C_SLONG), D(2147483647.0), 4, "", 2147483647},
    {"2147483647.5 to SLONG", DOUBLE_PAIR(ZOV_C_SLONG), D(2147483647.5), 4, "range:large", 0},
    {"REAL 2147483648 to LONG", REAL_PAIR(ZOV_C_LONG), R(2147483648.0), 4, "range:large", 0},
    {"-2147483648 to SLONG", DOUBLE_PAIR(ZOV_C_SLONG), D(-2147483648.0), 4, "", INT32_MIN},
    {"-2147483648.5 to SLONG", DOUBLE_PAIR(ZOV_C_SLONG), D(-2147483648.5), 4, "range:small", 0},
    {"-0.25 to ULONG", DOUBLE_PAIR(ZOV_C_ULONG), D(-0.25), 4, "range:small", 0},
    {"4294967296 to ULONG", DOUBLE_PAIR(ZOV_C_ULONG), D(4294967296.0), 4, "range:large", 0},
    {"-0.5 to STINYINT", DOUBLE_PAIR(ZOV_C_STINYINT), D(-0.5), 1, "frac:up", 0},
    {"-128 to TINYINT", REAL_PAIR(ZOV_C_TINYINT), R(-128), 1, "", -128},
    {"126.9 to TINYINT", DOUBLE_PAIR(ZOV_C_TINYINT), D(126.9), 1, "frac:down", 126},
    {"127.9 to TINYINT", DOUBLE_PAIR(ZOV_C_TINYINT), D(127.9), 1, "range:large", 0},
    {"255.5 to UTINYINT", DOUBLE_PAIR(ZOV_C_UTINYINT), D(255.5), 1, "range:large", 0},
    {"2^63 to SBIGINT", DOUBLE_PAIR(ZOV_C_SBIGINT), D(9223372036854775808.0), 8, "range:large", 0},
    {"-2^63 to SBIGINT", DOUBLE_PAIR(ZOV_C_SBIGINT), D(-9223372036854775808.0), 8, "", INT64_MIN},
    {"2^64 to UBIGINT", DOUBLE_PAIR(ZOV_C_UBIGINT), D(18446744073709551616.0), 8, "range:large", 0},
    {"-inf to SSHORT", DOUBLE_PAIR(ZOV_C_SSHORT), D(-INF), 2, "range:small", 0},
    {"65535 to USHORT", REAL_PAIR(ZOV_C_USHORT), R(65535), 2, "", 65535},
    {"-32768.5 to SHORT", DOUBLE_PAIR(ZOV_C_SHORT), D(-32768.5), 2, "range:small", 0},
    {"NaN to SLONG", DOUBLE_PAIR(ZOV_C_SLONG), D(NaN), 4, "range:invalid", 0},
};

} // namespace

// Integer and bit targets: exact limits, values cut toward zero, nothing stored out of range,
// the same outcomes for a length query.
TEST(SqlApproxNumToCFunctorTest, IntegerAndBitTargets)
{
    for (const NumberCase& c : NUMBER_CASES)
    {
        SCOPED_TRACE(c.name);
        FunctorParams params;
        unsigned char target[16];
        std::memset(target, FILL, sizeof(target));
        RecordingConversionListener listener;
        // No row has this size, so a match afterwards proves that the routine set the length.
        int32_t length = 99;
        c.routine(params, c.source.Bytes(), 8, target, length, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
        EXPECT_EQ(c.size, length);
        if (std::string(c.outcomes).find("range") == std::string::npos)
        {
            // Compares the low bytes of the 64-bit value, which come first on a little-endian
            // machine: -1 is all 0xFF bytes, so its first four equal a 32-bit -1.
            EXPECT_EQ(0, std::memcmp(&c.stored, target, c.size));
        }
        else
        {
            unsigned char fill[8];
            std::memset(fill, FILL, sizeof(fill));
            EXPECT_EQ(0, std::memcmp(fill, target, c.size));
        }
        EXPECT_EQ(FILL, target[c.size]);

        RecordingConversionListener queryListener;
        c.routine(params, c.source.Bytes(), 8, nullptr, length, queryListener);
        EXPECT_EQ(c.outcomes, queryListener.Outcomes());
        EXPECT_EQ(c.size, length);
    }
}

TEST(SqlApproxNumToCFunctorTest, FloatingTargets)
{
    FunctorParams params;
    RecordingConversionListener listener;
    int32_t length = 0;
    float single = 0;
    double value = 0;

    // 1e39 is beyond the largest float, about 3.4e38. Unlike an integer target, the float is still
    // written, as infinity, next to the range outcome.
    RunFunctor<ZOV_SQL_DOUBLE, ZOV_C_FLOAT>(params, D(1e39).Bytes(), 8, &single, length, listener);
    EXPECT_EQ("range:large", listener.Outcomes());
    EXPECT_EQ(4, length);
    EXPECT_TRUE(std::isinf(single));

    listener.Clear();
    RunFunctor<ZOV_SQL_FLOAT, ZOV_C_FLOAT>(params, D(-1e39).Bytes(), 8, nullptr, length, listener);
    EXPECT_EQ("range:small", listener.Outcomes());

    listener.Clear();
    // 1e-50 lies below the smallest float above zero, so it turns into 0.
    RunFunctor<ZOV_SQL_DOUBLE, ZOV_C_FLOAT>(params, D(1e-50).Bytes(), 8, &single, length, listener);
    EXPECT_EQ("", listener.Outcomes());
    EXPECT_EQ(0.0f, single);

    RunFunctor<ZOV_SQL_DOUBLE, ZOV_C_FLOAT>(params, D(NaN).Bytes(), 8, &single, length, listener);
    EXPECT_EQ("", listener.Outcomes());
    EXPECT_TRUE(std::isnan(single));

    // Widening must keep the float's exact value, which differs from the double 0.1.
    RunFunctor<ZOV_SQL_REAL, ZOV_C_DOUBLE>(params, R(0.1).Bytes(), 4, &value, length, listener);
    EXPECT_EQ("", listener.Outcomes());
    EXPECT_EQ(8, length);
    EXPECT_EQ(static_cast<double>(0.1f), value);

    // An infinite source is carried over as it is; only a finite value that overflows counts as
    // out of range.
    RunFunctor<ZOV_SQL_REAL, ZOV_C_FLOAT>(params, R(-INF).Bytes(), 4, &single, length, listener);
    EXPECT_EQ("", listener.Outcomes());
    EXPECT_EQ(-std::numeric_limits<float>::infinity(), single);

    RunFunctor<ZOV_SQL_DOUBLE, ZOV_C_DOUBLE>(params, D(1e300).Bytes(), 8, &value, length, listener);
    EXPECT_EQ(1e300, value);
}

TEST(SqlApproxNumToCFunctorTest, NumericStructure)
{
    FunctorParams params;
    params.targetPrecision = 5;
    params.targetScale = 2;
    unsigned char target[19];
    RecordingConversionListener listener;
    int32_t length = 0;
    // Scale 2 turns -123.456 into the magnitude 12345, which is 0x3039, stored low byte first from
    // offset 3. Byte 2 is the sign, 0 for negative. The outcome is "frac:down" although the value
    // is negative, because here the direction follows the magnitude.
    RunFunctor<ZOV_SQL_DOUBLE, ZOV_C_NUMERIC>(params, D(-123.456).Bytes(), 8, target, length, listener);
    EXPECT_EQ("frac:down", listener.Outcomes());
    EXPECT_EQ(19, length);
    EXPECT_EQ(0, target[2]);
    EXPECT_EQ(0x39, target[3]);
    EXPECT_EQ(0x30, target[4]);

    listener.Clear();
    params.targetPrecision = 4;
    // At scale 2 the value 123.5 needs the five digits 12350, one more than the precision of 4
    // allows. A null target is checked just the same.
    RunFunctor<ZOV_SQL_REAL, ZOV_C_NUMERIC>(params, R(123.5).Bytes(), 4, nullptr, length, listener);
    EXPECT_EQ("range:large", listener.Outcomes());

    length = 7;
    // The call goes through a pointer because the comma between the template arguments would split
    // the arguments of the EXPECT_THROW macro.
    const FunctorRoutine toNumeric = &RunFunctor<ZOV_SQL_DOUBLE, ZOV_C_NUMERIC>;
    EXPECT_THROW(toNumeric(params, D(NaN).Bytes(), 8, target, length, listener), SupportException);
    EXPECT_EQ(7, length);
}

namespace
{

struct IntervalCase
{
    const char* name;
    FunctorRoutine routine;
    Source source;
    uint32_t leadingPrecision;
    int16_t secondsPrecision;
    const char* outcomes;
    int32_t code;
    int16_t sign;
    // Byte position in SQL_INTERVAL_STRUCT of the single field that the row checks.
    size_t offset;
    uint32_t field;    // checked when the field was written
    uint32_t fraction; // SECOND only
};

#define DS(in_member) offsetof(SQL_INTERVAL_STRUCT, intval.day_second.in_member)
#define YM(in_member) offsetof(SQL_INTERVAL_STRUCT, intval.year_month.in_member)

const IntervalCase INTERVAL_CASES[] = {
    {"-3.75 hours", DOUBLE_PAIR(ZOV_C_INTERVAL_HOUR), D(-3.75), 2, 0, "frac:down", SQL_IS_HOUR, 1, DS(hour),
     3, 0},
    {"123 hours", DOUBLE_PAIR(ZOV_C_INTERVAL_HOUR), D(123.0), 2, 0, "field:large", SQL_IS_HOUR, 0, DS(hour),
     0, 0},
    {"-1e10 days", DOUBLE_PAIR(ZOV_C_INTERVAL_DAY), D(-1e10), 9, 0, "field:large", SQL_IS_DAY, 1, DS(day), 0,
     0},
    {"REAL 1e9 years", REAL_PAIR(ZOV_C_INTERVAL_YEAR), R(1e9), 9, 0, "field:large", SQL_IS_YEAR, 0, YM(year),
     0, 0},
    {"12 months", REAL_PAIR(ZOV_C_INTERVAL_MONTH), R(12), 2, 0, "", SQL_IS_MONTH, 0, YM(month), 12, 0},
    {"0 minutes", FLOAT_PAIR(ZOV_C_INTERVAL_MINUTE), D(0), 1, 0, "", SQL_IS_MINUTE, 0, DS(minute), 0, 0},
    {"12.3456 seconds", DOUBLE_PAIR(ZOV_C_INTERVAL_SECOND), D(12.3456), 2, 2, "frac:down", SQL_IS_SECOND, 0,
     DS(second), 12, 34},
    {"12.5 seconds", DOUBLE_PAIR(ZOV_C_INTERVAL_SECOND), D(12.5), 2, 3, "", SQL_IS_SECOND, 0, DS(second), 12,
     500},
    {"-0.25 seconds", DOUBLE_PAIR(ZOV_C_INTERVAL_SECOND), D(-0.25), 2, 2, "", SQL_IS_SECOND, 1, DS(second), 0,
     25},
    {"NaN days", DOUBLE_PAIR(ZOV_C_INTERVAL_DAY), D(NaN), 9, 0, "field:invalid", SQL_IS_DAY, 0, DS(day), 0,
     0},
    // A fraction precision past nine digits (an application can set one) keeps nine.
    {"0.5 seconds at precision 12", DOUBLE_PAIR(ZOV_C_INTERVAL_SECOND), D(0.5), 2, 12, "", SQL_IS_SECOND, 0,
     DS(second), 0, 500000000},
    {"REAL 7.25 seconds at precision 32767", REAL_PAIR(ZOV_C_INTERVAL_SECOND), R(7.25), 2, 32767, "",
     SQL_IS_SECOND, 0, DS(second), 7, 250000000},
    {"0.1234567891 seconds at precision 10", DOUBLE_PAIR(ZOV_C_INTERVAL_SECOND), D(0.1234567891), 2, 10,
     "frac:down", SQL_IS_SECOND, 0, DS(second), 0, 123456789},
    {"1.5 seconds at precision -1", DOUBLE_PAIR(ZOV_C_INTERVAL_SECOND), D(1.5), 2, -1, "frac:down",
     SQL_IS_SECOND, 0, DS(second), 1, 0},
};

} // namespace

TEST(SqlApproxNumToCFunctorTest, SingleFieldIntervals)
{
    for (const IntervalCase& c : INTERVAL_CASES)
    {
        SCOPED_TRACE(c.name);
        FunctorParams params;
        params.targetLeadingPrecision = c.leadingPrecision;
        // For a seconds interval targetPrecision holds the number of fraction digits.
        params.targetPrecision = c.secondsPrecision;
        // Four bytes longer than the 28-byte structure, so an overrun shows in target[28].
        unsigned char target[32];
        std::memset(target, FILL, sizeof(target));
        RecordingConversionListener listener;
        int32_t length = 0;
        c.routine(params, c.source.Bytes(), 8, target, length, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
        EXPECT_EQ(28, length);
        SQL_INTERVAL_STRUCT result;
        // Copied out because a byte array need not be aligned for the structure.
        std::memcpy(&result, target, sizeof(result));
        EXPECT_EQ(c.code, static_cast<int32_t>(result.interval_type));
        EXPECT_EQ(c.sign, result.interval_sign);
        uint32_t field;
        std::memcpy(&field, target + c.offset, 4);
        if (std::string(c.outcomes).find("field") == std::string::npos)
        {
            EXPECT_EQ(c.field, field);
            if (SQL_IS_SECOND == c.code)
            {
                EXPECT_EQ(c.fraction, result.intval.day_second.fraction);
            }
        }
        else
        {
            // Four FILL bytes: a refused field stays unwritten, although the interval type and
            // sign have been set.
            EXPECT_EQ(0xCCCCCCCCu, field);
        }
        EXPECT_EQ(FILL, target[28]);

        RecordingConversionListener queryListener;
        c.routine(params, c.source.Bytes(), 8, nullptr, length, queryListener);
        EXPECT_EQ(c.outcomes, queryListener.Outcomes());
    }
}

TEST(SqlApproxNumToCFunctorTest, MultiFieldIntervalsAreRefused)
{
    FunctorParams params;
    unsigned char target[28];
    std::memset(target, FILL, sizeof(target));
    RecordingConversionListener listener;
    int32_t length = 55;
    // Refusal is posted to the listener, not thrown, and leaves both length and target alone. The
    // listener is not cleared between the two calls, so their outcomes join with a comma.
    RunFunctor<ZOV_SQL_DOUBLE, ZOV_C_INTERVAL_DAY_TO_SECOND>(params, D(1.5).Bytes(), 8, target, length,
                                                             listener);
    RunFunctor<ZOV_SQL_REAL, ZOV_C_INTERVAL_YEAR_TO_MONTH>(params, R(1.5).Bytes(), 4, target, length,
                                                           listener);
    EXPECT_EQ("field:invalid,field:invalid", listener.Outcomes());
    EXPECT_EQ(55, length);
    EXPECT_EQ(FILL, target[0]);
}

namespace
{

struct TextCase
{
    const char* name;
    FunctorRoutine narrow;
    FunctorRoutine wide;
    Source source;
    int32_t capacity; // characters, terminator included
    const char* outcomes;
    const char* written; // "" when nothing is written
    const char* whole;   // the whole text, whose length is reported
};

// Expands to two initializers, which fill narrow and wide in that order.
#define TEXT_PAIRS(in_source) &RunFunctor<in_source, ZOV_C_CHAR>, &RunFunctor<in_source, ZOV_C_WCHAR>

// One character of the capacity goes to the terminator. 123.456 into 6 keeps "123.4"; into 4 it
// keeps "123", as a bare trailing point is dropped; into 3 it is refused, because whole digits may
// not be lost. With an exponent, "1.5e+010" into 8 has seven characters left, but "1.e+010" would
// end its mantissa in a point, so "1e+010" is written, and that needs a capacity of 7. NaN and
// infinities are written whole or not at all.
const TextCase TEXT_CASES[] = {
    {"123.456 into 8", TEXT_PAIRS(ZOV_SQL_DOUBLE), D(123.456), 8, "", "123.456", "123.456"},
    {"123.456 into 6", TEXT_PAIRS(ZOV_SQL_DOUBLE), D(123.456), 6, "frac:down", "123.4", "123.456"},
    {"123.456 into 4", TEXT_PAIRS(ZOV_SQL_DOUBLE), D(123.456), 4, "frac:down", "123", "123.456"},
    {"123.456 into 3", TEXT_PAIRS(ZOV_SQL_DOUBLE), D(123.456), 3, "range:invalid", "", "123.456"},
    {"-2.5 into 3", TEXT_PAIRS(ZOV_SQL_FLOAT), D(-2.5), 3, "frac:up", "-2", "-2.5"},
    {"1.5e10", TEXT_PAIRS(ZOV_SQL_DOUBLE), D(1.5e10), 20, "", "15000000000", "15000000000"},
    {"1e20", TEXT_PAIRS(ZOV_SQL_DOUBLE), D(1e20), 20, "", "1e+020", "1e+020"},
    {"1e-20", TEXT_PAIRS(ZOV_SQL_DOUBLE), D(1e-20), 20, "", "1e-020", "1e-020"},
    {"1e300", TEXT_PAIRS(ZOV_SQL_DOUBLE), D(1e300), 20, "", "1e+300", "1e+300"},
    {"REAL 0.1", TEXT_PAIRS(ZOV_SQL_REAL), R(0.1), 20, "", "0.1", "0.1"},
    {"REAL 1.5e10", TEXT_PAIRS(ZOV_SQL_REAL), R(1.5e10), 20, "", "1.5e+010", "1.5e+010"},
    {"REAL 123456792", TEXT_PAIRS(ZOV_SQL_REAL), R(123456792.0), 20, "", "123456792", "123456792"},
    {"0.0", TEXT_PAIRS(ZOV_SQL_DOUBLE), D(0.0), 20, "", "0", "0"},
    {"-0.0", TEXT_PAIRS(ZOV_SQL_DOUBLE), D(-0.0), 20, "", "-0", "-0"},
    // Only mantissa digits are cut: the exponent is part of the number.
    {"1.5e+010 into 8", TEXT_PAIRS(ZOV_SQL_REAL), R(1.5e10), 8, "frac:down", "1e+010", "1.5e+010"},
    {"1.5e+010 into 7", TEXT_PAIRS(ZOV_SQL_REAL), R(1.5e10), 7, "frac:down", "1e+010", "1.5e+010"},
    {"1.5e+010 into 6", TEXT_PAIRS(ZOV_SQL_REAL), R(1.5e10), 6, "range:invalid", "", "1.5e+010"},
    {"-1.25e-020 into 10", TEXT_PAIRS(ZOV_SQL_DOUBLE), D(-1.25e-20), 10, "frac:up", "-1.2e-020",
     "-1.25e-020"},
    {"-1.25e-020 into 9", TEXT_PAIRS(ZOV_SQL_DOUBLE), D(-1.25e-20), 9, "frac:up", "-1e-020", "-1.25e-020"},
    {"-1.25e-020 into 7", TEXT_PAIRS(ZOV_SQL_DOUBLE), D(-1.25e-20), 7, "range:invalid", "", "-1.25e-020"},
    {"NaN into 3", TEXT_PAIRS(ZOV_SQL_DOUBLE), D(NaN), 3, "range:invalid", "", "NaN"},
    {"NaN into 4", TEXT_PAIRS(ZOV_SQL_DOUBLE), D(NaN), 4, "", "NaN", "NaN"},
    {"+inf into 9", TEXT_PAIRS(ZOV_SQL_DOUBLE), D(INF), 9, "", "INFINITY", "INFINITY"},
    {"-inf into 10", TEXT_PAIRS(ZOV_SQL_REAL), R(-INF), 10, "", "-INFINITY", "-INFINITY"},
    {"-inf into 9", TEXT_PAIRS(ZOV_SQL_FLOAT), D(-INF), 9, "range:invalid", "", "-INFINITY"},
};

} // namespace

TEST(SqlApproxNumToCFunctorTest, NarrowText)
{
    for (const TextCase& c : TEXT_CASES)
    {
        SCOPED_TRACE(c.name);
        FunctorParams params;
        std::string target(64, '#');
        RecordingConversionListener listener;
        // Goes in as the capacity and comes back as the whole text's length, even when the text
        // was cut or refused.
        int32_t length = c.capacity;
        c.narrow(params, c.source.Bytes(), 8, &target[0], length, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
        EXPECT_EQ(static_cast<int32_t>(std::strlen(c.whole)), length);
        if (0 == c.written[0])
        {
            EXPECT_EQ(std::string(64, '#'), target);
        }
        else
        {
            EXPECT_EQ(std::string(c.written), target.c_str());
            // The character just after the terminator must be untouched.
            EXPECT_EQ('#', target[std::strlen(c.written) + 1]);
        }

        RecordingConversionListener queryListener;
        length = 0;
        c.narrow(params, c.source.Bytes(), 8, nullptr, length, queryListener);
        // A length query posts nothing for text, even for a row that is cut or refused when a
        // buffer is given.
        EXPECT_EQ("", queryListener.Outcomes());
        EXPECT_EQ(static_cast<int32_t>(std::strlen(c.whole)), length);
    }
}

// A narrow buffer of no size, or of a negative one (the most negative among them), takes
// nothing, not even the terminator.
TEST(SqlApproxNumToCFunctorTest, NarrowTextWithoutCapacity)
{
    // Narrow text does not take a negative capacity by its magnitude: -8 would otherwise have room
    // for "1.5". The minimum has no positive counterpart in int32_t, so negating it would
    // overflow.
    for (int32_t capacity : {0, -1, -8, std::numeric_limits<int32_t>::min()})
    {
        for (double value : {1.5, -1.25e-20, NaN})
        {
            SCOPED_TRACE(std::to_string(capacity) + " for " + std::to_string(value));
            FunctorParams params;
            std::string target(64, '#');
            RecordingConversionListener listener;
            int32_t length = capacity;
            RunFunctor<ZOV_SQL_DOUBLE, ZOV_C_CHAR>(params, D(value).Bytes(), 8, &target[0], length, listener);
            EXPECT_EQ("range:invalid", listener.Outcomes());
            EXPECT_EQ(std::string(64, '#'), target);
        }
    }
}

class SqlApproxNumToCFunctorWideTest : public ::testing::TestWithParam<EncodingType>
{
    ScopedPlatform m_platform;
};

// Wide text in both driver-manager encodings; the capacity counts by its magnitude and the
// length is the whole text's, after a cut too.
TEST_P(SqlApproxNumToCFunctorWideTest, WideText)
{
    const EncodingType encoding = GetParam();
    const int32_t unit = (ENC_UTF16_LE == encoding) ? 2 : 4;
    for (const TextCase& c : TEXT_CASES)
    {
        for (int32_t sign : {1, -1})
        {
            SCOPED_TRACE(std::string(c.name) + (sign < 0 ? " (negative capacity)" : ""));
            FunctorParams params;
            params.targetEncoding = encoding;
            std::string target(128, '#');
            RecordingConversionListener listener;
            // Wide capacity is in bytes: 8 characters in UTF-32 make 32, and -32 must give the
            // same result.
            int32_t length = sign * c.capacity * unit;
            c.wide(params, c.source.Bytes(), 8, &target[0], length, listener);
            EXPECT_EQ(c.outcomes, listener.Outcomes());
            EXPECT_EQ(static_cast<int32_t>(std::strlen(c.whole)) * unit, length);
            if (0 == c.written[0])
            {
                EXPECT_EQ(std::string(128, '#'), target);
            }
            else
            {
                std::string expected;
                // The terminator is included, and each ASCII character becomes its own byte
                // followed by zeros, as little-endian order requires: '1' in UTF-32 is 31 00 00
                // 00.
                for (char ch : std::string(c.written) + '\0')
                {
                    expected += ch;
                    expected.append(static_cast<size_t>(unit - 1), '\0');
                }
                EXPECT_EQ(expected, target.substr(0, expected.size()));
                EXPECT_EQ('#', target[expected.size()]);
            }
        }
    }
}

// Runs the whole text table once per encoding, each row with both capacity signs.
INSTANTIATE_TEST_SUITE_P(DriverManagerEncodings, SqlApproxNumToCFunctorWideTest,
                         ::testing::Values(ENC_UTF16_LE, ENC_UTF32_LE));
