/*
 * Runs conversions from a one-byte bit or from binary data to C types and checks the bytes
 * written, the length reported and the outcomes posted. Most cases sit in a table whose rows hold
 * a conversion routine, its input, its limits and the expected results. One loop runs each row
 * twice, first into a prefilled buffer and then with a null target, which asks for the length
 * alone. The other two tests call the routines directly, to see what a length query posts and how
 * a single-field interval struct is filled.
 */
#include "Support/TypedDataWrapper/SqlBitToCFunctor.h"

#include "Common/IntervalTestValues.h"
#include "Common/RecordingConversionListener.h"
#include "Common/ScopedPlatform.h"
#include "Common/SqlToCFunctorHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Taking the address of one instantiation gives each type pair the same pointer type, so a row can
// store it and one loop can call them all.
#define PAIR(in_source, in_target) &RunFunctor<in_source, in_target>

// No expected output contains this byte, so a position that still holds it was not written.
const unsigned char FILL = 0xCC;

struct Case
{
    const char* name;
    FunctorRoutine routine;
    std::vector<unsigned char> source;
    // Capacity of the target in bytes. The bit to bit row passes 0 and still expects one byte, so
    // that pair does not depend on it.
    int32_t targetLength;
    EncodingType encoding;
    // The bytes expected at the start of the target (the rest keeps FILL); empty: untouched.
    std::vector<unsigned char> written;
    // The length of the whole result without its terminator, even when less was written: four hex
    // digits cut to two still report 4. The value -7 is the loop's start value and means the
    // routine left the length alone.
    int32_t length;
    std::string outcomes;
};

// Copies the value as it lies in memory, so the expected bytes follow the byte order of the
// machine that runs the test.
std::vector<unsigned char> Bytes(const void* in_value, size_t in_size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(in_value);
    return std::vector<unsigned char>(bytes, bytes + in_size);
}

const int32_t ONE32 = 1;
const double ONE_DOUBLE = 1.0;
const float ZERO_FLOAT = 0.0f;
const uint64_t ONE64 = 1;

// Builds terminated text in little-endian units: each character is followed by in_unit - 1 zero
// bytes, and one zero unit ends the text. Text("1", 2) gives 31 00 00 00 in hex. in_unit must be
// at least 1, because 0 would turn the cast of -1 into a huge count.
std::vector<unsigned char> Text(const std::string& in_text, int32_t in_unit)
{
    std::vector<unsigned char> bytes;
    for (char c : in_text)
    {
        bytes.push_back(static_cast<unsigned char>(c));
        bytes.insert(bytes.end(), static_cast<size_t>(in_unit - 1), 0);
    }
    bytes.insert(bytes.end(), static_cast<size_t>(in_unit), 0);
    return bytes;
}

// Lays out the 19 bytes of SQL_NUMERIC_STRUCT: precision 1, scale 0, sign 1 for positive, then the
// 16-byte magnitude with its lowest byte first. A single byte is therefore enough for the value.
std::vector<unsigned char> Numeric(unsigned char in_value)
{
    std::vector<unsigned char> bytes(19, 0);
    bytes[0] = 1;
    bytes[2] = 1;
    bytes[3] = in_value;
    return bytes;
}

// A bit is written whole or not at all: a target one byte too short stays untouched and gets
// range:invalid. Hex text is cut instead, and only between source bytes, with trunc posted. In the
// 9-byte UTF-16 row there is room for 4 units; one goes to the terminator, and the 3 left hold
// only one full pair of digits, so "1A" is written.
const Case CASES[] = {
    {"bit to slong", PAIR(ZOV_SQL_BIT, ZOV_C_SLONG), {1}, 4, ENC_UNSPECIFIED, Bytes(&ONE32, 4), 4, ""},
    {"bit to slong, short buffer",
     PAIR(ZOV_SQL_BIT, ZOV_C_SLONG),
     {1},
     3,
     ENC_UNSPECIFIED,
     {},
     4,
     "range:invalid"},
    {"bit to double", PAIR(ZOV_SQL_BIT, ZOV_C_DOUBLE), {1}, 8, ENC_UNSPECIFIED, Bytes(&ONE_DOUBLE, 8), 8, ""},
    {"bit to float", PAIR(ZOV_SQL_BIT, ZOV_C_FLOAT), {0}, 4, ENC_UNSPECIFIED, Bytes(&ZERO_FLOAT, 4), 4, ""},
    {"bit to ubigint", PAIR(ZOV_SQL_BIT, ZOV_C_UBIGINT), {1}, 8, ENC_UNSPECIFIED, Bytes(&ONE64, 8), 8, ""},
    {"bit to binary", PAIR(ZOV_SQL_BIT, ZOV_C_BINARY), {1}, 1, ENC_UNSPECIFIED, {1}, 1, ""},
    {"bit to numeric", PAIR(ZOV_SQL_BIT, ZOV_C_NUMERIC), {1}, 19, ENC_UNSPECIFIED, Numeric(1), 19, ""},
    {"bit to numeric, short",
     PAIR(ZOV_SQL_BIT, ZOV_C_NUMERIC),
     {1},
     18,
     ENC_UNSPECIFIED,
     {},
     19,
     "range:invalid"},
    {"bit to bit", PAIR(ZOV_SQL_BIT, ZOV_C_BIT), {1}, 0, ENC_UNSPECIFIED, {1}, 1, ""},
    {"bit to char", PAIR(ZOV_SQL_BIT, ZOV_C_CHAR), {0}, 2, ENC_UNSPECIFIED, {'0', 0}, 1, ""},
    {"bit to char, one byte", PAIR(ZOV_SQL_BIT, ZOV_C_CHAR), {0}, 1, ENC_UNSPECIFIED, {}, 1, "range:invalid"},
    {"bit to wchar utf-16", PAIR(ZOV_SQL_BIT, ZOV_C_WCHAR), {1}, 4, ENC_UTF16_LE, Text("1", 2), 2, ""},
    {"bit to wchar utf-16, three bytes",
     PAIR(ZOV_SQL_BIT, ZOV_C_WCHAR),
     {1},
     3,
     ENC_UTF16_LE,
     {},
     2,
     "range:invalid"},
    {"bit to wchar utf-32", PAIR(ZOV_SQL_BIT, ZOV_C_WCHAR), {1}, 8, ENC_UTF32_LE, Text("1", 4), 4, ""},
    {"bit to wchar utf-32, seven bytes",
     PAIR(ZOV_SQL_BIT, ZOV_C_WCHAR),
     {1},
     7,
     ENC_UTF32_LE,
     {},
     4,
     "range:invalid"},
    {"bit to day-to-hour",
     PAIR(ZOV_SQL_BIT, ZOV_C_INTERVAL_DAY_TO_HOUR),
     {1},
     28,
     ENC_UNSPECIFIED,
     {},
     -7,
     "field:invalid"},
    // Hexadecimal text.
    {"hex fits", PAIR(ZOV_SQL_BINARY, ZOV_C_CHAR), {0x1A, 0x2B}, 5, ENC_UNSPECIFIED, Text("1A2B", 1), 4, ""},
    {"hex cut on a byte",
     PAIR(ZOV_SQL_VARBINARY, ZOV_C_CHAR),
     {0x1A, 0x2B},
     4,
     ENC_UNSPECIFIED,
     Text("1A", 1),
     4,
     "trunc"},
    {"hex terminator only",
     PAIR(ZOV_SQL_LONGVARBINARY, ZOV_C_CHAR),
     {0x1A, 0x2B},
     1,
     ENC_UNSPECIFIED,
     {0},
     4,
     "trunc"},
    {"hex no room", PAIR(ZOV_SQL_BINARY, ZOV_C_CHAR), {0x1A, 0x2B}, 0, ENC_UNSPECIFIED, {}, 4, "trunc"},
    {"hex of nothing", PAIR(ZOV_SQL_VARBINARY, ZOV_C_CHAR), {}, 1, ENC_UNSPECIFIED, {0}, 0, ""},
    {"hex upper case", PAIR(ZOV_SQL_BINARY, ZOV_C_CHAR), {0xFF}, 3, ENC_UNSPECIFIED, Text("FF", 1), 2, ""},
    {"wide hex fits",
     PAIR(ZOV_SQL_BINARY, ZOV_C_WCHAR),
     {0x1A, 0x2B},
     10,
     ENC_UTF16_LE,
     Text("1A2B", 2),
     8,
     ""},
    {"wide hex cut",
     PAIR(ZOV_SQL_BINARY, ZOV_C_WCHAR),
     {0x1A, 0x2B},
     9,
     ENC_UTF16_LE,
     Text("1A", 2),
     8,
     "trunc"},
    {"wide hex no unit", PAIR(ZOV_SQL_BINARY, ZOV_C_WCHAR), {0x1A, 0x2B}, 1, ENC_UTF16_LE, {}, 8, "trunc"},
    {"wide hex utf-32 fits",
     PAIR(ZOV_SQL_VARBINARY, ZOV_C_WCHAR),
     {0x1A, 0x2B},
     20,
     ENC_UTF32_LE,
     Text("1A2B", 4),
     16,
     ""},
    {"wide hex utf-32 cut",
     PAIR(ZOV_SQL_VARBINARY, ZOV_C_WCHAR),
     {0x1A, 0x2B},
     19,
     ENC_UTF32_LE,
     Text("1A", 4),
     16,
     "trunc"},
};

} // namespace

TEST(SqlBitToCFunctorTest, ConvertsByTheCaseTable)
{
    ScopedPlatform platform;
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        FunctorParams params;
        params.targetLength = c.targetLength;
        params.targetEncoding = c.encoding;
        // Two digits are enough for a leading field of 1, so the day-to-hour row fails because of
        // its type pair and not for lack of precision.
        params.targetLeadingPrecision = 2;
        RecordingConversionListener listener;
        // The longest expected output is 20 bytes, so the check one byte past it stays inside the
        // buffer.
        std::vector<unsigned char> buffer(64, FILL);
        int32_t length = -7;
        // The row without source bytes passes a null pointer with size 0, so the routine must not
        // read from it.
        const unsigned char* source = c.source.empty() ? nullptr : c.source.data();
        c.routine(params, source, static_cast<int32_t>(c.source.size()), buffer.data(), length, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
        EXPECT_EQ(c.length, length);
        EXPECT_EQ(c.written, std::vector<unsigned char>(buffer.begin(), buffer.begin() + c.written.size()));
        // Catches a write that runs on past the expected bytes, such as a second terminator. In
        // rows that expect nothing written, this is the first byte of the buffer.
        EXPECT_EQ(FILL, buffer[c.written.size()]);

        // A second listener keeps the outcomes of the query apart from those checked above. They
        // are not compared here, since they may differ from those of the real conversion.
        RecordingConversionListener queryListener;
        int32_t queryLength = -7;
        c.routine(params, source, static_cast<int32_t>(c.source.size()), nullptr, queryLength, queryListener);
        EXPECT_EQ(c.length, queryLength);
    }
}

TEST(SqlBitToCFunctorTest, LengthQueriesPostOnlyWhatTheValueDecides)
{
    ScopedPlatform platform;
    FunctorParams params;
    // Too short for both conversions below: UTF-16 text needs 4 bytes for the digit and its
    // terminator, and the integer needs 4 as well.
    params.targetLength = 3;
    params.targetEncoding = ENC_UTF16_LE;
    const unsigned char one = 1;
    RecordingConversionListener listener;
    int32_t length = 0;
    // The wide bit needs the buffer to find out, so a length query posts nothing.
    RunFunctor<ZOV_SQL_BIT, ZOV_C_WCHAR>(params, &one, 1, nullptr, length, listener);
    EXPECT_EQ("", listener.Outcomes());
    EXPECT_EQ(2, length);
    // The size of the integer is fixed, so the lack of room is known without a buffer and is
    // posted even for a query.
    RunFunctor<ZOV_SQL_BIT, ZOV_C_SLONG>(params, &one, 1, nullptr, length, listener);
    EXPECT_EQ("range:invalid", listener.Outcomes());
}

TEST(SqlBitToCFunctorTest, SingleFieldIntervals)
{
    const unsigned char one = 1;
    FunctorParams params;
    params.targetLeadingPrecision = 2;
    RecordingConversionListener listener;
    SQL_INTERVAL_STRUCT result = FilledIntervalStruct();
    int32_t length = 0;
    RunFunctor<ZOV_SQL_BIT, ZOV_C_INTERVAL_SECOND>(params, &one, 1, &result, length, listener);
    EXPECT_EQ("", listener.Outcomes());
    EXPECT_EQ(28, length);
    // In the ODBC header the interval codes are 6 for seconds and 2 for months.
    EXPECT_EQ(6, IntervalType(result));
    EXPECT_EQ(0, result.interval_sign);
    EXPECT_EQ(1u, static_cast<uint32_t>(result.intval.day_second.second));
    EXPECT_EQ(0u, static_cast<uint32_t>(result.intval.day_second.fraction));

    // With no digits allowed, the value 1 does not fit. The interval type is still stored, but the
    // seconds field must keep its prefilled content.
    params.targetLeadingPrecision = 0;
    result = FilledIntervalStruct();
    RunFunctor<ZOV_SQL_BIT, ZOV_C_INTERVAL_SECOND>(params, &one, 1, &result, length, listener);
    EXPECT_EQ("field:large", listener.Outcomes());
    EXPECT_EQ(6, IntervalType(result));
    EXPECT_EQ(UNTOUCHED32, static_cast<uint32_t>(result.intval.day_second.second));

    // Drops field:large from the call before, which would otherwise still be in the list that the
    // next check expects to be empty.
    listener.Clear();
    params.targetLeadingPrecision = 1;
    result = FilledIntervalStruct();
    RunFunctor<ZOV_SQL_BIT, ZOV_C_INTERVAL_MONTH>(params, &one, 1, &result, length, listener);
    EXPECT_EQ("", listener.Outcomes());
    EXPECT_EQ(2, IntervalType(result));
    EXPECT_EQ(1u, static_cast<uint32_t>(result.intval.year_month.month));
}
