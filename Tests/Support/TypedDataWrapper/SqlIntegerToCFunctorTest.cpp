#include "Support/TypedDataWrapper/SqlIntegerToCFunctor.h"

#include "Common/RecordingConversionListener.h"
#include "Common/ScopedPlatform.h"
#include "Common/SqlToCFunctorHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

const unsigned char FILL = 0xCC;

// The source's bytes: the low bytes of a 64-bit value hold any narrower integer.
struct Source
{
    explicit Source(uint64_t in_bits) : bits(in_bits) {}
    uint64_t bits;
};

Source S(int64_t in_value)
{
    return Source(static_cast<uint64_t>(in_value));
}

Source U(uint64_t in_value)
{
    return Source(in_value);
}

struct NumberCase
{
    const char* name;
    FunctorRoutine routine;
    Source source;
    int32_t size;
    const char* outcomes;
    uint64_t stored; // low `size` bytes, when nothing was posted
};

#define PAIR(in_source, in_target) &RunFunctor<in_source, in_target>

const NumberCase NUMBER_CASES[] = {
    {"SBIGINT min to SLONG", PAIR(ZOV_SQL_SBIGINT, ZOV_C_SLONG), S(INT64_MIN), 4, "range:small", 0},
    {"SBIGINT max to ULONG", PAIR(ZOV_SQL_SBIGINT, ZOV_C_ULONG), S(INT64_MAX), 4, "range:large", 0},
    {"SBIGINT 2^32 to ULONG", PAIR(ZOV_SQL_SBIGINT, ZOV_C_ULONG), S(4294967296LL), 4, "range:large", 0},
    {"SBIGINT -1 to UBIGINT", PAIR(ZOV_SQL_SBIGINT, ZOV_C_UBIGINT), S(-1), 8, "range:small", 0},
    {"SBIGINT min to SBIGINT", PAIR(ZOV_SQL_SBIGINT, ZOV_C_SBIGINT), S(INT64_MIN), 8, "",
     static_cast<uint64_t>(INT64_MIN)},
    {"UBIGINT 2^63 to SBIGINT", PAIR(ZOV_SQL_UBIGINT, ZOV_C_SBIGINT), U(1ULL << 63), 8, "range:large", 0},
    {"UBIGINT max to UBIGINT", PAIR(ZOV_SQL_UBIGINT, ZOV_C_UBIGINT), U(UINT64_MAX), 8, "", UINT64_MAX},
    {"UTINYINT 200 to TINYINT", PAIR(ZOV_SQL_UTINYINT, ZOV_C_TINYINT), U(200), 1, "range:large", 0},
    {"UTINYINT 200 to STINYINT", PAIR(ZOV_SQL_UTINYINT, ZOV_C_STINYINT), U(200), 1, "range:large", 0},
    {"UTINYINT 200 to UTINYINT", PAIR(ZOV_SQL_UTINYINT, ZOV_C_UTINYINT), U(200), 1, "", 200},
    {"UTINYINT 200 to SHORT", PAIR(ZOV_SQL_UTINYINT, ZOV_C_SHORT), U(200), 2, "", 200},
    {"STINYINT -1 to UTINYINT", PAIR(ZOV_SQL_STINYINT, ZOV_C_UTINYINT), S(-1), 1, "range:small", 0},
    {"STINYINT -1 to USHORT", PAIR(ZOV_SQL_STINYINT, ZOV_C_USHORT), S(-1), 2, "range:small", 0},
    {"STINYINT -1 to ULONG", PAIR(ZOV_SQL_STINYINT, ZOV_C_ULONG), S(-1), 4, "range:small", 0},
    {"STINYINT -1 to UBIGINT", PAIR(ZOV_SQL_STINYINT, ZOV_C_UBIGINT), S(-1), 8, "range:small", 0},
    {"STINYINT -1 to BIT", PAIR(ZOV_SQL_STINYINT, ZOV_C_BIT), S(-1), 1, "range:small", 0},
    {"STINYINT -128 to TINYINT", PAIR(ZOV_SQL_STINYINT, ZOV_C_TINYINT), S(-128), 1, "", 0x80},
    {"SSMALLINT -32768 to SSHORT", PAIR(ZOV_SQL_SSMALLINT, ZOV_C_SSHORT), S(-32768), 2, "", 0x8000},
    {"SSMALLINT -129 to TINYINT", PAIR(ZOV_SQL_SSMALLINT, ZOV_C_TINYINT), S(-129), 1, "range:small", 0},
    {"SSMALLINT 128 to STINYINT", PAIR(ZOV_SQL_SSMALLINT, ZOV_C_STINYINT), S(128), 1, "range:large", 0},
    {"USMALLINT 65535 to SHORT", PAIR(ZOV_SQL_USMALLINT, ZOV_C_SHORT), U(65535), 2, "range:large", 0},
    {"USMALLINT 65535 to USHORT", PAIR(ZOV_SQL_USMALLINT, ZOV_C_USHORT), U(65535), 2, "", 65535},
    {"SINTEGER max to LONG", PAIR(ZOV_SQL_SINTEGER, ZOV_C_LONG), S(INT32_MAX), 4, "", 0x7FFFFFFF},
    {"SINTEGER -1 to SBIGINT", PAIR(ZOV_SQL_SINTEGER, ZOV_C_SBIGINT), S(-1), 8, "", UINT64_MAX},
    {"UINTEGER 2^31 to SLONG", PAIR(ZOV_SQL_UINTEGER, ZOV_C_SLONG), U(2147483648u), 4, "range:large", 0},
    {"UINTEGER max to ULONG", PAIR(ZOV_SQL_UINTEGER, ZOV_C_ULONG), U(4294967295u), 4, "", 4294967295u},
    {"SINTEGER 0 to BIT", PAIR(ZOV_SQL_SINTEGER, ZOV_C_BIT), S(0), 1, "", 0},
    {"UBIGINT 1 to BIT", PAIR(ZOV_SQL_UBIGINT, ZOV_C_BIT), U(1), 1, "", 1},
    {"SSMALLINT 2 to BIT", PAIR(ZOV_SQL_SSMALLINT, ZOV_C_BIT), S(2), 1, "range:large", 0},
    {"UTINYINT 255 to BIT", PAIR(ZOV_SQL_UTINYINT, ZOV_C_BIT), U(255), 1, "range:large", 0},
};

} // namespace

// Integer and bit targets: exact range tests, nothing written out of range, and a length
// query posts the same outcome.
TEST(SqlIntegerToCFunctorTest, IntegerAndBitTargets)
{
    for (const NumberCase& c : NUMBER_CASES)
    {
        SCOPED_TRACE(c.name);
        FunctorParams params;
        unsigned char target[16];
        std::memset(target, FILL, sizeof(target));
        RecordingConversionListener listener;
        int32_t length = 99;
        c.routine(params, &c.source.bits, 0, target, length, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
        EXPECT_EQ(c.size, length);
        if (std::string(c.outcomes).empty())
        {
            EXPECT_EQ(0, std::memcmp(&c.stored, target, c.size));
        }
        else
        {
            EXPECT_EQ(FILL, target[0]);
        }
        EXPECT_EQ(FILL, target[c.size]);

        RecordingConversionListener queryListener;
        length = 99;
        c.routine(params, &c.source.bits, 0, nullptr, length, queryListener);
        EXPECT_EQ(c.outcomes, queryListener.Outcomes());
        EXPECT_EQ(c.size, length);
    }
}

namespace
{

struct FloatCase
{
    const char* name;
    FunctorRoutine routine;
    Source source;
    double expected; // exactly representable in the target
    bool isFloat;
};

const FloatCase FLOAT_CASES[] = {
    {"UBIGINT max to DOUBLE", PAIR(ZOV_SQL_UBIGINT, ZOV_C_DOUBLE), U(UINT64_MAX), 18446744073709551616.0,
     false},
    {"UBIGINT max to FLOAT", PAIR(ZOV_SQL_UBIGINT, ZOV_C_FLOAT), U(UINT64_MAX), 18446744073709551616.0, true},
    {"UBIGINT 2^63 to DOUBLE", PAIR(ZOV_SQL_UBIGINT, ZOV_C_DOUBLE), U(1ULL << 63), 9223372036854775808.0,
     false},
    {"SINTEGER 2^24+1 to FLOAT", PAIR(ZOV_SQL_SINTEGER, ZOV_C_FLOAT), S(16777217), 16777216.0, true},
    {"SINTEGER 2^24+3 to FLOAT", PAIR(ZOV_SQL_SINTEGER, ZOV_C_FLOAT), S(16777219), 16777220.0, true},
    {"SBIGINT 2^53+1 to DOUBLE", PAIR(ZOV_SQL_SBIGINT, ZOV_C_DOUBLE), S(9007199254740993LL),
     9007199254740992.0, false},
    {"SBIGINT min to DOUBLE", PAIR(ZOV_SQL_SBIGINT, ZOV_C_DOUBLE), S(INT64_MIN), -9223372036854775808.0,
     false},
    {"SSMALLINT -32768 to FLOAT", PAIR(ZOV_SQL_SSMALLINT, ZOV_C_FLOAT), S(-32768), -32768.0, true},
    {"UINTEGER max to DOUBLE", PAIR(ZOV_SQL_UINTEGER, ZOV_C_DOUBLE), U(4294967295u), 4294967295.0, false},
};

} // namespace

TEST(SqlIntegerToCFunctorTest, FloatingTargetsRoundOnceAndPostNothing)
{
    for (const FloatCase& c : FLOAT_CASES)
    {
        SCOPED_TRACE(c.name);
        FunctorParams params;
        unsigned char target[8];
        RecordingConversionListener listener;
        int32_t length = 0;
        c.routine(params, &c.source.bits, 0, target, length, listener);
        EXPECT_EQ("", listener.Outcomes());
        if (c.isFloat)
        {
            float value;
            std::memcpy(&value, target, 4);
            EXPECT_EQ(4, length);
            EXPECT_EQ(static_cast<float>(c.expected), value);
        }
        else
        {
            double value;
            std::memcpy(&value, target, 8);
            EXPECT_EQ(8, length);
            EXPECT_EQ(c.expected, value);
        }
    }
}

namespace
{

struct NumericCase
{
    const char* name;
    FunctorRoutine routine;
    Source source;
    int16_t precision;
    int16_t scale;
    const char* outcomes;
    unsigned char sign;
    uint64_t magnitude; // low 8 bytes of val; the high 8 are zero
};

const NumericCase NUMERIC_CASES[] = {
    {"123 at 5,2", PAIR(ZOV_SQL_SINTEGER, ZOV_C_NUMERIC), S(123), 5, 2, "", 1, 12300},
    {"-123 at 5,2", PAIR(ZOV_SQL_SINTEGER, ZOV_C_NUMERIC), S(-123), 5, 2, "", 0, 12300},
    // Three digits, but 12300 needs five: the scaled value is what must fit.
    {"123 at 4,2", PAIR(ZOV_SQL_SINTEGER, ZOV_C_NUMERIC), S(123), 4, 2, "range:large", 1, 0},
    {"-123 at 4,2", PAIR(ZOV_SQL_SSMALLINT, ZOV_C_NUMERIC), S(-123), 4, 2, "range:small", 0, 0},
    {"0 at 1,0", PAIR(ZOV_SQL_STINYINT, ZOV_C_NUMERIC), S(0), 1, 0, "", 1, 0},
    {"7 at 1,-2", PAIR(ZOV_SQL_UTINYINT, ZOV_C_NUMERIC), U(7), 1, -2, "frac:down", 1, 0},
    {"-750 at 3,-2", PAIR(ZOV_SQL_SSMALLINT, ZOV_C_NUMERIC), S(-750), 3, -2, "frac:down", 0, 7},
    {"SBIGINT min at 19,0", PAIR(ZOV_SQL_SBIGINT, ZOV_C_NUMERIC), S(INT64_MIN), 19, 0, "", 0, 1ULL << 63},
    {"UBIGINT max at 20,0", PAIR(ZOV_SQL_UBIGINT, ZOV_C_NUMERIC), U(UINT64_MAX), 20, 0, "", 1, UINT64_MAX},
    {"UBIGINT max at 19,0", PAIR(ZOV_SQL_UBIGINT, ZOV_C_NUMERIC), U(UINT64_MAX), 19, 0, "range:large", 1, 0},
    {"UINTEGER max at 10,0", PAIR(ZOV_SQL_UINTEGER, ZOV_C_NUMERIC), U(4294967295u), 10, 0, "", 1,
     4294967295u},
    {"USMALLINT 5 at 38,0", PAIR(ZOV_SQL_USMALLINT, ZOV_C_NUMERIC), U(5), 38, 0, "", 1, 5},
};

} // namespace

TEST(SqlIntegerToCFunctorTest, NumericStructureTarget)
{
    for (const NumericCase& c : NUMERIC_CASES)
    {
        SCOPED_TRACE(c.name);
        FunctorParams params;
        params.targetPrecision = c.precision;
        params.targetScale = c.scale;
        unsigned char target[20];
        std::memset(target, FILL, sizeof(target));
        RecordingConversionListener listener;
        int32_t length = 0;
        c.routine(params, &c.source.bits, 0, target, length, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
        EXPECT_EQ(19, length);
        EXPECT_EQ(static_cast<unsigned char>(c.precision), target[0]);
        EXPECT_EQ(static_cast<unsigned char>(c.scale), target[1]);
        EXPECT_EQ(c.sign, target[2]);
        unsigned char expectedVal[16] = {0};
        std::memcpy(expectedVal, &c.magnitude, 8);
        EXPECT_EQ(0, std::memcmp(expectedVal, target + 3, 16));
        EXPECT_EQ(FILL, target[19]);

        RecordingConversionListener queryListener;
        length = 0;
        c.routine(params, &c.source.bits, 0, nullptr, length, queryListener);
        EXPECT_EQ(c.outcomes, queryListener.Outcomes());
        EXPECT_EQ(19, length);
    }
}

namespace
{

struct CharCase
{
    const char* name;
    FunctorRoutine routine;
    Source source;
    int32_t capacity;
    bool withTarget;
    const char* outcomes;
    int32_t length;
    const char* written; // the buffer's first bytes; a terminator follows when nothing was posted
};

const CharCase CHAR_CASES[] = {
    {"min into 21", PAIR(ZOV_SQL_SBIGINT, ZOV_C_CHAR), S(INT64_MIN), 21, true, "", 20,
     "-9223372036854775808"},
    // The digits go in lowest first, so a short buffer keeps a reversed fragment.
    {"min into 20", PAIR(ZOV_SQL_SBIGINT, ZOV_C_CHAR), S(INT64_MIN), 20, true, "range:invalid", 20,
     "-8085774586302733229"},
    {"UBIGINT max into 21", PAIR(ZOV_SQL_UBIGINT, ZOV_C_CHAR), U(UINT64_MAX), 21, true, "", 20,
     "18446744073709551615"},
    {"0 into 2", PAIR(ZOV_SQL_UTINYINT, ZOV_C_CHAR), U(0), 2, true, "", 1, "0"},
    {"0 into 1", PAIR(ZOV_SQL_UTINYINT, ZOV_C_CHAR), U(0), 1, true, "range:invalid", 1, "0"},
    {"-5 into 1", PAIR(ZOV_SQL_STINYINT, ZOV_C_CHAR), S(-5), 1, true, "range:invalid", 1, "-"},
    {"42 into 0", PAIR(ZOV_SQL_SINTEGER, ZOV_C_CHAR), S(42), 0, true, "range:invalid", 0, ""},
    {"42 into -4", PAIR(ZOV_SQL_SINTEGER, ZOV_C_CHAR), S(42), -4, true, "range:invalid", 0, ""},
    {"query -32768", PAIR(ZOV_SQL_SSMALLINT, ZOV_C_CHAR), S(-32768), 0, false, "", 6, ""},
    {"65535 into 6", PAIR(ZOV_SQL_USMALLINT, ZOV_C_CHAR), U(65535), 6, true, "", 5, "65535"},
    {"-1 into 3", PAIR(ZOV_SQL_SINTEGER, ZOV_C_CHAR), S(-1), 3, true, "", 2, "-1"},
    // Rooms that take any value.
    {"max into 31", PAIR(ZOV_SQL_SBIGINT, ZOV_C_CHAR), S(INT64_MAX), 31, true, "", 19, "9223372036854775807"},
    {"-1 into 22", PAIR(ZOV_SQL_SINTEGER, ZOV_C_CHAR), S(-1), 22, true, "", 2, "-1"},
    {"0 into 21", PAIR(ZOV_SQL_SSMALLINT, ZOV_C_CHAR), S(0), 21, true, "", 1, "0"},
    {"-128 into 30", PAIR(ZOV_SQL_STINYINT, ZOV_C_CHAR), S(-128), 30, true, "", 4, "-128"},
};

} // namespace

TEST(SqlIntegerToCFunctorTest, NarrowTextIsNeverCut)
{
    for (const CharCase& c : CHAR_CASES)
    {
        SCOPED_TRACE(c.name);
        FunctorParams params;
        params.targetLength = c.capacity;
        std::string target(32, '#');
        RecordingConversionListener listener;
        int32_t length = c.capacity;
        c.routine(params, &c.source.bits, 0, c.withTarget ? &target[0] : nullptr, length, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
        EXPECT_EQ(c.length, length);
        const size_t count = std::strlen(c.written);
        EXPECT_EQ(c.written, target.substr(0, count));
        if (std::string(c.outcomes).empty() && c.withTarget)
        {
            EXPECT_EQ('\0', target[count]);
            EXPECT_EQ('#', target[count + 1]);
        }
        else
        {
            EXPECT_EQ('#', target[count]);
        }
    }
}

namespace
{

struct WideCase
{
    const char* name;
    FunctorRoutine routine;
    Source source;
    int32_t capacity;
    const char* outcomes;
    const char* text; // written when nothing was posted
};

const WideCase WIDE_CASES[] = {
    {"65535 into 6 units", PAIR(ZOV_SQL_USMALLINT, ZOV_C_WCHAR), U(65535), 6, "", "65535"},
    {"65535 into 5 units", PAIR(ZOV_SQL_USMALLINT, ZOV_C_WCHAR), U(65535), 5, "range:invalid", "65535"},
    {"-5 into 3 units", PAIR(ZOV_SQL_SINTEGER, ZOV_C_WCHAR), S(-5), 3, "", "-5"},
    {"-5 into -3 units", PAIR(ZOV_SQL_SINTEGER, ZOV_C_WCHAR), S(-5), -3, "", "-5"},
    {"min into 21 units", PAIR(ZOV_SQL_SBIGINT, ZOV_C_WCHAR), S(INT64_MIN), 21, "", "-9223372036854775808"},
    {"0 into 1 unit", PAIR(ZOV_SQL_UTINYINT, ZOV_C_WCHAR), U(0), 1, "range:invalid", "0"},
};

} // namespace

class SqlIntegerToCFunctorWideTest : public ::testing::TestWithParam<EncodingType>
{
    ScopedPlatform m_platform;
};

// Wide text in both driver-manager encodings, and in UTF-8: the length is the whole text's bytes, and a
// buffer too small is left untouched.
TEST_P(SqlIntegerToCFunctorWideTest, WideTextIsNeverCut)
{
    const EncodingType encoding = GetParam();
    const int32_t unit = (ENC_UTF8 == encoding) ? 1 : ((ENC_UTF16_LE == encoding) ? 2 : 4);
    for (const WideCase& c : WIDE_CASES)
    {
        SCOPED_TRACE(c.name);
        FunctorParams params;
        params.targetEncoding = encoding;
        params.targetLength = c.capacity * unit;
        const std::string text = c.text;
        const int32_t expectedLength = static_cast<int32_t>(text.size()) * unit;

        std::string target(100, '#');
        RecordingConversionListener listener;
        int32_t length = params.targetLength;
        c.routine(params, &c.source.bits, 0, &target[0], length, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
        EXPECT_EQ(expectedLength, length);
        if (std::string(c.outcomes).empty())
        {
            std::string expected;
            for (char ch : text + '\0')
            {
                expected += ch;
                expected.append(static_cast<size_t>(unit - 1), '\0');
            }
            EXPECT_EQ(expected, target.substr(0, expected.size()));
            EXPECT_EQ('#', target[expected.size()]);
        }
        else
        {
            EXPECT_EQ(std::string(100, '#'), target);
        }

        RecordingConversionListener queryListener;
        length = params.targetLength;
        c.routine(params, &c.source.bits, 0, nullptr, length, queryListener);
        EXPECT_EQ("", queryListener.Outcomes());
        EXPECT_EQ(expectedLength, length);
    }
}

INSTANTIATE_TEST_SUITE_P(DriverManagerEncodings, SqlIntegerToCFunctorWideTest,
                         ::testing::Values(ENC_UTF16_LE, ENC_UTF32_LE, ENC_UTF8));
