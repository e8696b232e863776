/*
 * Runs the routines that convert character SQL data to C targets and checks the bytes written, the
 * length reported and the diagnostics posted. Table rows go through Expect, which feeds one text
 * to a narrow routine and, widened by Widen, to a wide routine in UTF-16LE and UTF-32LE. ExpectOne
 * repeats each of these runs as a length query with a null target. Untouched memory is recognised
 * by the FILL pattern and an untouched length by its seed of -5. Results that cannot be stated as
 * fixed bytes, such as a NaN or today's date, are checked by calling RunFunctor directly.
 */
#include "Support/TypedDataWrapper/SqlCharToCFunctor.h"

#include "Common/IntervalTestValues.h"
#include "Common/RecordingConversionListener.h"
#include "Common/ScopedPlatform.h"
#include "Common/SqlToCFunctorHarness.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Gives the address of one RunFunctor instantiation, so that table rows can hold routines for
// different type pairs as plain FunctorRoutine values.
#define PAIR(in_source, in_target) &RunFunctor<in_source, in_target>

// Prefills target buffers. A byte that still has this value after a run counts as not written, so
// an expected result should not consist of this byte alone.
const unsigned char FILL = 0xCC;

// The text as a wide source: each character one code unit of the encoding.
std::vector<unsigned char> Widen(const std::string& in_text, EncodingType in_encoding)
{
    // Two bytes for either UTF-16 order. Every other encoding falls through to four bytes, so the
    // helper must only be given UTF-16 or UTF-32 values.
    const size_t unit = (ENC_UTF16_LE == in_encoding || ENC_UTF16_BE == in_encoding) ? 2 : 4;
    const bool isBigEndian = (ENC_UTF16_BE == in_encoding) || (ENC_UTF32_BE == in_encoding);
    std::vector<unsigned char> bytes;
    for (unsigned char c : in_text)
    {
        std::vector<unsigned char> codeUnit(unit, 0);
        // The character goes into the low-order byte and the rest stays zero: '4' becomes 34 00 in
        // UTF-16LE and 00 34 in UTF-16BE. This reaches only characters up to U+00FF; the euro sign
        // has to be spelled out as bytes by its test.
        codeUnit[isBigEndian ? unit - 1 : 0] = c;
        bytes.insert(bytes.end(), codeUnit.begin(), codeUnit.end());
    }
    return bytes;
}

// The narrow and wide routines of one target, run on the same text.
struct Routines
{
    // Takes single-byte text and ignores no setting made by the caller: Expect passes it the
    // parameters unchanged, while the wide routine gets a copy with sourceEncoding set.
    FunctorRoutine narrow;
    FunctorRoutine wide;
};

// What one run must leave behind. The same value is compared for the narrow run, both wide runs
// and their length queries, so it cannot describe a difference between them.
struct Outcome
{
    std::vector<unsigned char> written; // empty: the target is untouched
    // A value of -5 means the routine must leave the length alone, because ExpectOne seeds the
    // variable with -5 before each run.
    int32_t length;
    // Compared with the text from RecordingConversionListener::Outcomes, for example "frac:down"
    // for a dropped fraction. An empty string means that nothing may be posted.
    std::string outcomes;
};

class SqlCharToCFunctorTest : public ::testing::Test
{
protected:
    // Runs the narrow routine on the text and the wide routine on the text in UTF-16LE and
    // UTF-32LE, and expects the same outcome from all three.
    void Expect(const char* in_name, const Routines& in_routines, const std::string& in_text,
                const FunctorParams& in_params, size_t in_size, const Outcome& in_expected)
    {
        SCOPED_TRACE(std::string(in_name) + ": '" + in_text + "'");
        ExpectOne(in_routines.narrow, in_params, in_text.data(), static_cast<int32_t>(in_text.size()),
                  in_size, in_expected, "narrow");
        for (EncodingType encoding : {ENC_UTF16_LE, ENC_UTF32_LE})
        {
            // A copy, because only the encoding may differ between the runs; precision and scale
            // stay as the row gave them.
            FunctorParams params = in_params;
            params.sourceEncoding = encoding;
            const std::vector<unsigned char> wide = Widen(in_text, encoding);
            // The source length is in bytes, not characters: "42" is passed as 4 in UTF-16LE and
            // as 8 in UTF-32LE.
            ExpectOne(in_routines.wide, params, wide.data(), static_cast<int32_t>(wide.size()), in_size,
                      in_expected, (ENC_UTF16_LE == encoding) ? "UTF-16LE" : "UTF-32LE");
        }
    }

    // Runs one routine twice, first with a real buffer and then with a null target, and holds both
    // runs to the same length and diagnostics. Only the first run can be checked for its bytes.
    void ExpectOne(FunctorRoutine in_routine, const FunctorParams& in_params, const void* in_src,
                   int32_t in_srcLen, size_t in_size, const Outcome& in_expected, const char* in_form)
    {
        SCOPED_TRACE(in_form);
        RecordingConversionListener listener;
        // The extra 8 bytes keep an overrun inside the allocation, and the first of them serves as
        // a guard that is compared with FILL after the run.
        std::vector<unsigned char> buffer(in_size + 8, FILL);
        int32_t length = -5;
        in_routine(in_params, in_src, in_srcLen, buffer.data(), length, listener);
        EXPECT_EQ(in_expected.outcomes, listener.Outcomes());
        EXPECT_EQ(in_expected.length, length);
        // An empty expectation is not skipped: all in_size bytes must still hold FILL, so a failed
        // conversion that stores a partial or zero value is caught.
        if (in_expected.written.empty())
        {
            EXPECT_EQ(std::vector<unsigned char>(in_size, FILL),
                      std::vector<unsigned char>(buffer.begin(), buffer.begin() + in_size));
        }
        else
        {
            // The vectors are compared whole, so a row's expected bytes must number exactly
            // in_size. A size of 4 with an 8-byte value fails even if the first 4 bytes agree.
            EXPECT_EQ(in_expected.written,
                      std::vector<unsigned char>(buffer.begin(), buffer.begin() + in_size));
        }
        EXPECT_EQ(FILL, buffer[in_size]);

        // A length query posts the same and writes nothing.
        RecordingConversionListener queryListener;
        // Seeded again, as the first run may have changed the other variable; a query that forgets
        // to set the length then shows up as -5.
        int32_t queryLength = -5;
        in_routine(in_params, in_src, in_srcLen, nullptr, queryLength, queryListener);
        EXPECT_EQ(in_expected.outcomes, queryListener.Outcomes());
        EXPECT_EQ(in_expected.length, queryLength);
    }

    // Lives as long as the fixture, which gtest creates anew for each test, so it is in place
    // before a test body calls any routine.
    ScopedPlatform m_platform;
};

// Copies the value's memory as it is, so expectations follow the byte order of the host and need
// no change for another platform. The type must be trivially copyable.
template <typename T> std::vector<unsigned char> Bytes(T in_value)
{
    std::vector<unsigned char> bytes(sizeof(T));
    std::memcpy(bytes.data(), &in_value, sizeof(T));
    return bytes;
}

// Stands in a row for a target that must stay untouched, which ExpectOne recognises by the vector
// being empty.
const std::vector<unsigned char> NONE;

} // namespace

TEST_F(SqlCharToCFunctorTest, Integers)
{
    const Routines slong = {PAIR(ZOV_SQL_CHAR, ZOV_C_SLONG), PAIR(ZOV_SQL_WCHAR, ZOV_C_SLONG)};
    const Routines utiny = {PAIR(ZOV_SQL_VARCHAR, ZOV_C_UTINYINT), PAIR(ZOV_SQL_WVARCHAR, ZOV_C_UTINYINT)};
    // The narrow routine targets ZOV_C_STINYINT and the wide one ZOV_C_TINYINT, so the shared row
    // also requires both target codes to treat -128 alike.
    const Routines stiny = {PAIR(ZOV_SQL_LONGVARCHAR, ZOV_C_STINYINT),
                            PAIR(ZOV_SQL_WLONGVARCHAR, ZOV_C_TINYINT)};
    const Routines sshort = {PAIR(ZOV_SQL_CHAR, ZOV_C_SSHORT), PAIR(ZOV_SQL_WCHAR, ZOV_C_SSHORT)};
    const Routines ubig = {PAIR(ZOV_SQL_CHAR, ZOV_C_UBIGINT), PAIR(ZOV_SQL_WCHAR, ZOV_C_UBIGINT)};
    struct Case
    {
        const char* name;
        Routines routines;
        std::string text;
        size_t size;
        Outcome expected;
    };
    // The length is the size of the target even when the text is rejected: "1 2" posts "cast",
    // stores nothing and still reports 4. Blanks around a number or a word for infinity are
    // skipped, but a tab is not a blank. A dropped fraction is posted by the direction in which
    // the value moved, so 12.5 to 12 is "frac:down" and -12.5 to -12 is "frac:up".
    const Case cases[] = {
        {"spaces around", slong, "  42  ", 4, {Bytes<int32_t>(42), 4, ""}},
        {"empty", slong, "", 4, {NONE, 4, "cast"}},
        {"spaces only", slong, "   ", 4, {NONE, 4, "cast"}},
        {"space inside", slong, "1 2", 4, {NONE, 4, "cast"}},
        {"tab is no blank", slong, "\t7", 4, {NONE, 4, "cast"}},
        {"too large", utiny, "256", 1, {Bytes<uint8_t>(0), 1, "range:large"}},
        {"negative unsigned", utiny, "-1", 1, {Bytes<uint8_t>(0), 1, "range:small"}},
        {"smallest tinyint", stiny, "-128", 1, {Bytes<int8_t>(-128), 1, ""}},
        {"fraction dropped", sshort, "12.5", 2, {Bytes<int16_t>(12), 2, "frac:down"}},
        {"negative fraction dropped", sshort, "-12.5", 2, {Bytes<int16_t>(-12), 2, "frac:up"}},
        {"zero fraction", sshort, "12.000", 2, {Bytes<int16_t>(12), 2, ""}},
        {"exponent", sshort, "1e3", 2, {Bytes<int16_t>(1000), 2, ""}},
        {"plus sign and zeros", sshort, "+0012", 2, {Bytes<int16_t>(12), 2, ""}},
        {"infinity", slong, "inf", 4, {NONE, 4, "range:large"}},
        {"infinity with spaces", slong, " INF ", 4, {NONE, 4, "range:large"}},
        {"Infinity", slong, "Infinity", 4, {NONE, 4, "range:large"}},
        {"negative infinity", slong, "-inf", 4, {NONE, 4, "range:small"}},
        {"nan", slong, "nan", 4, {NONE, 4, "range:invalid"}},
        {"too short for a word", slong, "in", 4, {NONE, 4, "cast"}},
        {"too long for a word", slong, "infinityx", 4, {NONE, 4, "cast"}},
        {"largest unsigned 64", ubig, "18446744073709551615", 8, {Bytes<uint64_t>(UINT64_MAX), 8, ""}},
    };
    for (const Case& c : cases)
    {
        FunctorParams params;
        // Overflows store the converter's meaningless result: only the outcome counts there.
        if ((0 == c.expected.outcomes.find("range:")) && !c.expected.written.empty())
        {
            RecordingConversionListener listener;
            int32_t length = 0;
            // One byte is enough because the rows that get here have a one-byte target. A new
            // overflow row for a wider type would need a larger variable.
            uint8_t target = 0;
            c.routines.narrow(params, c.text.data(), static_cast<int32_t>(c.text.size()), &target, length,
                              listener);
            EXPECT_EQ(c.expected.outcomes, listener.Outcomes());
            continue;
        }
        Expect(c.name, c.routines, c.text, params, c.size, c.expected);
    }
}

TEST_F(SqlCharToCFunctorTest, ApproximateNumbers)
{
    const Routines dbl = {PAIR(ZOV_SQL_CHAR, ZOV_C_DOUBLE), PAIR(ZOV_SQL_WCHAR, ZOV_C_DOUBLE)};
    const Routines flt = {PAIR(ZOV_SQL_VARCHAR, ZOV_C_FLOAT), PAIR(ZOV_SQL_WVARCHAR, ZOV_C_FLOAT)};
    struct Case
    {
        const char* name;
        Routines routines;
        std::string text;
        size_t size;
        Outcome expected;
    };
    // A float overflows by the rounded value, not by comparison with FLT_MAX. The midpoint between
    // FLT_MAX and 2^128 is about 3.4028235677973366e38: 3.4028235E38 lies below it and rounds to
    // FLT_MAX, while the midpoint itself is out of range. Spaces may follow a number but not a
    // word, so "1.5  " converts and "inf " posts "cast". The length stays at its seed of -5
    // throughout, as these routines do not set it.
    const Case cases[] = {
        {"double", dbl, " 1.5", 8, {Bytes<double>(1.5), -5, ""}},
        {"trailing spaces", dbl, "1.5  ", 8, {Bytes<double>(1.5), -5, ""}},
        {"infinity", dbl, "inf", 8, {Bytes<double>(std::numeric_limits<double>::infinity()), -5, ""}},
        {"negative infinity",
         dbl,
         "-INFINITY",
         8,
         {Bytes<double>(-std::numeric_limits<double>::infinity()), -5, ""}},
        {"infinity and a space", dbl, "inf ", 8, {NONE, -5, "cast"}},
        {"too large", dbl, "1e400", 8, {NONE, -5, "range:large"}},
        {"too small", dbl, "-1e400", 8, {NONE, -5, "range:small"}},
        {"underflow", dbl, "1e-400", 8, {Bytes<double>(0.0), -5, ""}},
        {"negative underflow", dbl, "-1e-400", 8, {Bytes<double>(0.0), -5, ""}},
        {"negative zero", dbl, "-0", 8, {Bytes<double>(0.0), -5, ""}},
        {"trailing text", dbl, "1.5 x", 8, {NONE, -5, "cast"}},
        {"empty", dbl, "", 8, {NONE, -5, "cast"}},
        // The largest float itself is in range.
        {"largest float", flt, "3.4028234663852886e38", 4, {Bytes<float>(FLT_MAX), -5, ""}},
        {"largest float as C prints it", flt, "3.40282347e+38", 4, {Bytes<float>(FLT_MAX), -5, ""}},
        {"largest float, shortest form", flt, "-3.4028235E38", 4, {Bytes<float>(-FLT_MAX), -5, ""}},
        {"just below the halfway point", flt, "3.4028235677973362e38", 4, {Bytes<float>(FLT_MAX), -5, ""}},
        {"halfway to the next power of two", flt, "3.4028235677973366e38", 4, {NONE, -5, "range:large"}},
        {"just beyond the largest float", flt, "3.4028236e38", 4, {NONE, -5, "range:large"}},
        {"beyond the largest float", flt, "3.5e38", 4, {NONE, -5, "range:large"}},
        {"below the smallest float", flt, "-3.5e38", 4, {NONE, -5, "range:small"}},
        {"float", flt, "3.4e38", 4, {Bytes<float>(3.4e38f), -5, ""}},
        {"float underflow", flt, "1e-39", 4, {Bytes<float>(0.0f), -5, ""}},
    };
    for (const Case& c : cases)
    {
        // The comparison is by bytes, so the sign of zero counts: "-0" and "-1e-400" must both
        // store positive zero. For a float, 1e-39 is below FLT_MIN, about 1.18e-38, and must also
        // become zero instead of a subnormal value.
        Expect(c.name, c.routines, c.text, FunctorParams(), c.size, c.expected);
    }

    // A NaN's bytes are those of the quiet NaN.
    RecordingConversionListener listener;
    double value = 0;
    int32_t length = 8;
    RunFunctor<ZOV_SQL_CHAR, ZOV_C_DOUBLE>(FunctorParams(), "NaN", 3, &value, length, listener);
    // A NaN is unequal even to itself, so the value cannot be checked with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(value));
    EXPECT_EQ("", listener.Outcomes());
}

TEST_F(SqlCharToCFunctorTest, BitAndNumericStructure)
{
    const Routines bit = {PAIR(ZOV_SQL_CHAR, ZOV_C_BIT), PAIR(ZOV_SQL_WCHAR, ZOV_C_BIT)};
    struct Case
    {
        std::string text;
        Outcome expected;
    };
    // Only 0 and 1 remain after the fraction is dropped: 0.5 stores 0 with "frac:up" and 1.5
    // stores 1 with "frac:down". Unlike the integer targets, an empty text and infinity both post
    // "range:invalid" here, while text that is no number still posts "cast".
    const Case cases[] = {
        {"1", {{1}, 1, ""}},
        {" 0 ", {{0}, 1, ""}},
        {"1.0", {{1}, 1, ""}},
        {"+1", {{1}, 1, ""}},
        {"01", {{1}, 1, ""}},
        {"0.5", {{0}, 1, "frac:up"}},
        {"1.5", {{1}, 1, "frac:down"}},
        {"2", {NONE, 1, "range:large"}},
        {"-1", {NONE, 1, "range:small"}},
        {"", {NONE, 1, "range:invalid"}},
        {"inf", {NONE, 1, "range:invalid"}},
        {"x", {NONE, 1, "cast"}},
    };
    for (const Case& c : cases)
    {
        Expect("bit", bit, c.text, FunctorParams(), 1, c.expected);
    }

    FunctorParams params;
    // Precision 5 and scale 2 leave room for 999.99, so -12.345 fits and loses only its last
    // digit.
    params.targetPrecision = 5;
    params.targetScale = 2;
    params.sourcePrecision = 10;
    RecordingConversionListener listener;
    SQL_NUMERIC_STRUCT numeric;
    int32_t length = 0;
    RunFunctor<ZOV_SQL_CHAR, ZOV_C_NUMERIC>(params, " -12.345 ", 9, &numeric, length, listener);
    // The size of SQL_NUMERIC_STRUCT: one byte each for precision, scale and sign, then 16 bytes
    // of value.
    EXPECT_EQ(19, length);
    // In this structure a sign of 0 means negative and 1 means positive.
    EXPECT_EQ(0, numeric.sign);
    EXPECT_EQ(2, numeric.scale);
    // The value holds the magnitude scaled by 100, least significant byte first: 12.34 is stored
    // as 1234, which is 4 * 256 + 210, so the first two bytes are 210 and 4.
    EXPECT_EQ(1234 % 256, numeric.val[0]);
    EXPECT_EQ(1234 / 256, numeric.val[1]);
    // The final 5 is cut off. The posting is "frac:down" although the number is negative, where an
    // integer target posts "frac:up" for -12.5.
    EXPECT_EQ("frac:down", listener.Outcomes());

    const std::vector<unsigned char> wide = Widen("nan", ENC_UTF16_LE);
    params.sourceEncoding = ENC_UTF16_LE;
    // The listener still holds the "frac:down" of the run above, which would otherwise be part of
    // the next comparison.
    listener.Clear();
    length = 0;
    RunFunctor<ZOV_SQL_WCHAR, ZOV_C_NUMERIC>(params, wide.data(), 6, &numeric, length, listener);
    EXPECT_EQ("range:invalid", listener.Outcomes());
    EXPECT_EQ(19, length);
}

namespace
{

// Joins three 16-bit fields into the 6 bytes of a date structure, which has no padding between
// them.
std::vector<unsigned char> Date(int16_t in_year, uint16_t in_month, uint16_t in_day)
{
    std::vector<unsigned char> bytes = Bytes(in_year);
    const std::vector<unsigned char> month = Bytes(in_month);
    const std::vector<unsigned char> day = Bytes(in_day);
    bytes.insert(bytes.end(), month.begin(), month.end());
    bytes.insert(bytes.end(), day.begin(), day.end());
    return bytes;
}

std::vector<unsigned char> Time(uint16_t in_hour, uint16_t in_minute, uint16_t in_second)
{
    // A time structure has the same layout of three 16-bit fields. The cast to a signed hour does
    // not change its bytes.
    return Date(static_cast<int16_t>(in_hour), in_minute, in_second);
}

// Date, time and a 32-bit fraction make 6 + 6 + 4 = 16 bytes without padding. The fraction counts
// billionths of a second, so half a second is 500000000.
std::vector<unsigned char> Timestamp(int16_t in_year, uint16_t in_month, uint16_t in_day, uint16_t in_hour,
                                     uint16_t in_minute, uint16_t in_second, uint32_t in_fraction)
{
    std::vector<unsigned char> bytes = Date(in_year, in_month, in_day);
    const std::vector<unsigned char> time = Time(in_hour, in_minute, in_second);
    const std::vector<unsigned char> fraction = Bytes(in_fraction);
    bytes.insert(bytes.end(), time.begin(), time.end());
    bytes.insert(bytes.end(), fraction.begin(), fraction.end());
    return bytes;
}

} // namespace

TEST_F(SqlCharToCFunctorTest, DatesTimesAndTimestamps)
{
    const Routines date = {PAIR(ZOV_SQL_CHAR, ZOV_C_TYPE_DATE), PAIR(ZOV_SQL_WCHAR, ZOV_C_TYPE_DATE)};
    const Routines time = {PAIR(ZOV_SQL_VARCHAR, ZOV_C_TYPE_TIME), PAIR(ZOV_SQL_WVARCHAR, ZOV_C_TYPE_TIME)};
    const Routines stamp = {PAIR(ZOV_SQL_LONGVARCHAR, ZOV_C_TYPE_TIMESTAMP),
                            PAIR(ZOV_SQL_WLONGVARCHAR, ZOV_C_TYPE_TIMESTAMP)};
    struct Case
    {
        const char* name;
        Routines routines;
        std::string text;
        size_t size;
        Outcome expected;
    };
    // A part that the target cannot hold is posted as "frac:down" only if it is not zero: a date
    // taken from 10:30:00 posts it, one taken from 00:00:00 does not. Leading blanks differ by
    // target: " {t '10:30:00'}" is accepted for a time, while " {d '2024-01-05'}" is refused for a
    // date. Empty text posts "cast" for a time and "range:invalid" for the other two.
    const Case cases[] = {
        {"leap day", date, "2024-02-29", 6, {Date(2024, 2, 29), 6, ""}},
        {"no leap day", date, "2023-02-29", 6, {NONE, 6, "cast"}},
        {"date of a timestamp", date, "2024-01-05 10:30:00", 6, {Date(2024, 1, 5), 6, "frac:down"}},
        {"time for a date", date, "10:30:00", 6, {NONE, 6, "cast"}},
        {"date escape", date, "{d '2024-01-05'}", 6, {Date(2024, 1, 5), 6, ""}},
        {"timestamp escape for a date", date, "{ts '2024-01-05 00:00:00'}", 6, {Date(2024, 1, 5), 6, ""}},
        {"date escape after a space", date, " {d '2024-01-05'}", 6, {NONE, 6, "cast"}},
        {"upper-case escape", date, "{D '2024-01-05'}", 6, {NONE, 6, "range:invalid"}},
        {"empty date", date, "", 6, {NONE, 6, "range:invalid"}},
        {"date for a time", time, "2024-01-05", 6, {NONE, 6, "cast"}},
        {"midnight of a timestamp", time, "2024-01-05 00:00:00", 6, {Time(0, 0, 0), 6, ""}},
        {"time with a fraction", time, "10:30:00.25", 6, {Time(10, 30, 0), 6, "frac:down"}},
        {"time with zero fraction digits", time, "10:30:00.000", 6, {Time(10, 30, 0), 6, ""}},
        {"time of a timestamp", time, "2024-01-05 10:30:00", 6, {Time(10, 30, 0), 6, ""}},
        {"time escape after a space", time, " {t '10:30:00'}", 6, {Time(10, 30, 0), 6, ""}},
        {"empty time", time, "", 6, {NONE, 6, "cast"}},
        {"timestamp escape",
         stamp,
         "{ts '2024-01-05 10:30:00.123456789'}",
         16,
         {Timestamp(2024, 1, 5, 10, 30, 0, 123000000), 16, "frac:down"}},
        {"date alone is midnight", stamp, "2024-01-05", 16, {Timestamp(2024, 1, 5, 0, 0, 0, 0), 16, ""}},
        {"fraction within precision",
         stamp,
         "2024-01-05 10:30:00.5000",
         16,
         {Timestamp(2024, 1, 5, 10, 30, 0, 500000000), 16, ""}},
        {"bad timestamp", stamp, "2024-13-05", 16, {NONE, 16, "cast"}},
        {"bad timestamp escape", stamp, "{t '2024-01-05 10:30:00.5'}", 16, {NONE, 16, "range:invalid"}},
        {"empty timestamp", stamp, "", 16, {NONE, 16, "range:invalid"}},
    };
    FunctorParams params;
    // Keeps three fraction digits in a timestamp: .123456789 becomes 123000000 with "frac:down",
    // while .5000 loses only zeros and posts nothing.
    params.targetPrecision = 3;
    for (const Case& c : cases)
    {
        Expect(c.name, c.routines, c.text, params, c.size, c.expected);
    }
}

TEST_F(SqlCharToCFunctorTest, TimeAloneTakesTodayForATimestamp)
{
    RecordingConversionListener listener;
    SQL_TIMESTAMP_STRUCT value;
    int32_t length = 0;
    // Read before the conversion and broken down afterwards as local time, since the date filled
    // in is expected to be the local one.
    const time_t now = std::time(nullptr);
    RunFunctor<ZOV_SQL_CHAR, ZOV_C_TYPE_TIMESTAMP>(FunctorParams(), "10:30:00", 8, &value, length, listener);
    struct tm local;
    localtime_r(&now, &local);
    EXPECT_EQ("", listener.Outcomes());
    // tm_year counts from 1900. The year is the only part of the date compared; the hour and
    // minute come from the text.
    EXPECT_EQ(local.tm_year + 1900, value.year);
    EXPECT_EQ(10, value.hour);
    EXPECT_EQ(30, value.minute);
}

TEST_F(SqlCharToCFunctorTest, Guids)
{
    const Routines guid = {PAIR(ZOV_SQL_CHAR, ZOV_C_GUID), PAIR(ZOV_SQL_WCHAR, ZOV_C_GUID)};
    const uint32_t data1 = 0x12345678;
    const uint16_t data2 = 0x9ABC;
    const uint16_t data3 = 0xDEF0;
    // The first three fields are stored as integers in host order, while the last eight bytes
    // follow the order of the text. On a little-endian host the result starts with 78 56 34 12 and
    // ends with CD EF.
    std::vector<unsigned char> expected = Bytes(data1);
    const std::vector<unsigned char> d2 = Bytes(data2);
    const std::vector<unsigned char> d3 = Bytes(data3);
    expected.insert(expected.end(), d2.begin(), d2.end());
    expected.insert(expected.end(), d3.begin(), d3.end());
    for (unsigned char b : {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF})
    {
        expected.push_back(b);
    }
    struct Case
    {
        const char* name;
        std::string text;
        Outcome expected;
    };
    // The length tells how far a rejected text got: 35 characters still report 16, whereas an
    // unknown escape or an empty text leaves the seed of -5.
    const Case cases[] = {
        {"upper case", "12345678-9ABC-DEF0-0123-456789ABCDEF", {expected, 16, ""}},
        {"lower case in braces", "{12345678-9abc-def0-0123-456789abcdef}", {expected, 16, ""}},
        {"escape", "{guid '12345678-9abc-def0-0123-456789abcdef'}", {expected, 16, ""}},
        {"escape with spaces", "  {guid '12345678-9ABC-DEF0-0123-456789ABCDEF'}  ", {expected, 16, ""}},
        {"35 characters", "12345678-9ABC-DEF0-0123-456789ABCDE", {NONE, 16, "range:invalid"}},
        {"other escape", "{uuid '12345678-9ABC-DEF0-0123-456789ABCDEF'}", {NONE, -5, "range:invalid"}},
        {"empty", "", {NONE, -5, "range:invalid"}},
    };
    for (const Case& c : cases)
    {
        Expect(c.name, guid, c.text, FunctorParams(), 16, c.expected);
    }
}

TEST_F(SqlCharToCFunctorTest, Intervals)
{
    FunctorParams params;
    // Two digits for the leading field: 3 days fit, 123 days do not and post "field:large" without
    // touching the target.
    params.targetLeadingPrecision = 2;
    params.targetPrecision = 6;
    SQL_INTERVAL_STRUCT expected = FilledIntervalStruct();
    int32_t type = 10;
    // The type field is an enumeration, to which C++ does not convert an int implicitly, so its
    // bytes are copied in.
    std::memcpy(&expected.interval_type, &type, sizeof(type));
    expected.interval_sign = 1;
    expected.intval.day_second.day = 3;
    expected.intval.day_second.hour = 12;
    expected.intval.day_second.minute = 30;
    expected.intval.day_second.second = 0;
    // With a precision of 6 the fraction counts millionths, so .5 is 500000.
    expected.intval.day_second.fraction = 500000;
    std::vector<unsigned char> bytes(28);
    std::memcpy(bytes.data(), &expected, 28);
    // Bytes 6 and 7 are padding between the 2-byte sign at offset 4 and the values at offset 8.
    // The routine must leave them alone, so they are expected to keep the fill pattern.
    bytes[6] = FILL;
    bytes[7] = FILL;
    const Routines daySecond = {PAIR(ZOV_SQL_CHAR, ZOV_C_INTERVAL_DAY_TO_SECOND),
                                PAIR(ZOV_SQL_WCHAR, ZOV_C_INTERVAL_DAY_TO_SECOND)};
    Expect("day to second", daySecond, "-3 12:30:00.5", params, 28, {bytes, 28, ""});
    Expect("leading precision", daySecond, "123 12:30:00.5", params, 28, {NONE, 28, "field:large"});
}

TEST_F(SqlCharToCFunctorTest, WideTextThatCannotBeNarrowed)
{
    FunctorParams params;
    params.sourceEncoding = ENC_UTF16_LE;
    // "4" and the euro sign.
    const unsigned char euro[] = {'4', 0, 0xAC, 0x20};
    struct Case
    {
        const char* name;
        FunctorRoutine routine;
        int32_t length;
    };
    // Each routine must post "cast" and store nothing, but the length differs: integer, double and
    // GUID leave the seed of -5, while the others report their target's size. For integers this is
    // unlike a narrow text that fails to parse, which does report the size.
    const Case cases[] = {
        {"integer", PAIR(ZOV_SQL_WCHAR, ZOV_C_SLONG), -5},
        {"double", PAIR(ZOV_SQL_WVARCHAR, ZOV_C_DOUBLE), -5},
        {"guid", PAIR(ZOV_SQL_WCHAR, ZOV_C_GUID), -5},
        {"bit", PAIR(ZOV_SQL_WCHAR, ZOV_C_BIT), 1},
        {"numeric", PAIR(ZOV_SQL_WCHAR, ZOV_C_NUMERIC), 19},
        {"date", PAIR(ZOV_SQL_WLONGVARCHAR, ZOV_C_TYPE_DATE), 6},
        {"timestamp", PAIR(ZOV_SQL_WCHAR, ZOV_C_TYPE_TIMESTAMP), 16},
        {"interval", PAIR(ZOV_SQL_WCHAR, ZOV_C_INTERVAL_DAY), 28},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingConversionListener listener;
        // Large enough for the biggest target in the table, the 28-byte interval, and compared
        // whole so that a stray write anywhere in it is seen.
        std::vector<unsigned char> buffer(32, FILL);
        int32_t length = -5;
        c.routine(params, euro, 4, buffer.data(), length, listener);
        EXPECT_EQ("cast", listener.Outcomes());
        EXPECT_EQ(c.length, length);
        EXPECT_EQ(std::vector<unsigned char>(32, FILL), buffer);
    }
}

TEST_F(SqlCharToCFunctorTest, WideNarrowingRules)
{
    FunctorParams params;
    RecordingConversionListener listener;
    int16_t target = 0;
    int32_t length = 0;

    // U+00E9 narrows to one byte, which is no digit.
    params.sourceEncoding = ENC_UTF16_LE;
    const unsigned char accented[] = {0xE9, 0x00};
    RunFunctor<ZOV_SQL_WCHAR, ZOV_C_SSHORT>(params, accented, 2, &target, length, listener);
    EXPECT_EQ("cast", listener.Outcomes());

    // A trailing partial code unit is ignored.
    listener.Clear();
    const unsigned char odd[] = {'4', 0, '2', 0, '7'};
    // Five bytes hold two whole UTF-16 units and half of a third. The '7' is dropped without a
    // posting, so the result is 42 and not 427.
    RunFunctor<ZOV_SQL_WCHAR, ZOV_C_SSHORT>(params, odd, 5, &target, length, listener);
    EXPECT_EQ("", listener.Outcomes());
    EXPECT_EQ(42, target);
    EXPECT_EQ(2, length);

    // Big-endian code units carry their character in the last byte.
    params.sourceEncoding = ENC_UTF16_BE;
    const std::vector<unsigned char> bigEndian = Widen("12", ENC_UTF16_BE);
    // The bytes are 00 31 00 32. The target still holds 42 from the run before, so 12 proves a new
    // write; the listener is already empty and needs no Clear.
    RunFunctor<ZOV_SQL_WCHAR, ZOV_C_SSHORT>(params, bigEndian.data(), 4, &target, length, listener);
    EXPECT_EQ(12, target);
    EXPECT_EQ("", listener.Outcomes());
}
