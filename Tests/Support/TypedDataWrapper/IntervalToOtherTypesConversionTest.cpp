/*
 * Checks the conversion of SQL interval values to text, to integers and to the ODBC numeric
 * structure, with one table of cases for each target. The text table serves three tests: narrow
 * text, wide text in two encodings, and a query with no target. Buffers are filled with 0xAB
 * beforehand, so the tests can tell what was written and where writing stopped. Problems reach the
 * tests in two ways: as outcomes recorded by a listener, compared as strings, or as an exception
 * for field values that do not fit the interval kind.
 */
#include "Support/TypedDataWrapper/IntervalToOtherTypesConversion.h"

#include "Common/EncodingTestUtils.h"
#include "Common/IntervalTestValues.h"
#include "Common/RecordingConversionListener.h"
#include "Support/NumberConversionInvalidDataException.h"
#include "Support/PlatformAbstraction/Platform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Varav::Support;
using namespace Varav::Tests;

namespace
{

// Brackets each test with the start and end of the platform layer. The tests must use TEST_F with
// this fixture, since a plain TEST would run without that setup.
class IntervalToOtherTypesConversionTest : public ::testing::Test
{
protected:
    void SetUp() override { Platform::InitializePlatform(false); }
    void TearDown() override { Platform::UninitializePlatform(); }
};

struct TextCase
{
    const char* name;
    ZOVType source;
    std::vector<unsigned char> value;
    // Width the leading field is filled to when pad is set: 5 with 2 gives 05, and -7 with 3 gives
    // -007, the sign coming on top of the width. Without pad the field keeps its natural length.
    uint32_t leadingPrecision;
    // Number of fraction digits in the text. A fraction of 5 with 6 digits reads .000005; with 0
    // digits the point and fraction are left out and no outcome is posted.
    int16_t secondsPrecision;
    bool pad;
    // Room in characters, terminator included: the four characters of 1-02 fit into 5 but not into
    // 4. The wide test multiplies it by the size of a code unit.
    int32_t capacity;
    // The text delivered ("" with nothing written) and the whole text's length in characters,
    // also when it was cut.
    std::string text;
    // Excludes the terminator, so 1-02 has length 4 whether or not it could be delivered.
    int32_t length;
    // Empty when nothing of value was lost, frac:down or frac:up when nonzero fraction digits were
    // cut, range:invalid when the part before the fraction does not fit and nothing is written.
    std::string outcomes;
};

// The day-second text 1 02:03:04.500000 has 17 characters, 10 of them before the point. Capacity
// 14 keeps 13 characters, ending in .50, and loses only zeros, so nothing is posted. Capacity 12
// would end on the bare point, which is dropped too, and the lost 5 gives frac:down. Capacity 11
// just holds the 10 characters and the terminator. Capacity 10 would cut into the seconds, so it
// is refused.
const TextCase TEXT_CASES[] = {
    {"day", ZOV_SQL_INTERVAL_DAY, SqlInterval({5}), 2, 0, false, 10, "5", 1, ""},
    {"padded day", ZOV_SQL_INTERVAL_DAY, SqlInterval({5}), 2, 0, true, 10, "05", 2, ""},
    {"negative day", ZOV_SQL_INTERVAL_DAY, SqlInterval({5}, true), 2, 0, false, 10, "-5", 2, ""},
    {"padded negative hour", ZOV_SQL_INTERVAL_HOUR, SqlInterval({7}, true), 3, 0, true, 10, "-007", 4, ""},
    {"year-month exact fit", ZOV_SQL_INTERVAL_YEAR_TO_MONTH, SqlInterval({1, 2}), 2, 0, false, 5, "1-02", 4,
     ""},
    {"year-month one short", ZOV_SQL_INTERVAL_YEAR_TO_MONTH, SqlInterval({1, 2}), 2, 0, false, 4, "", 4,
     "range:invalid"},
    {"day-hour", ZOV_SQL_INTERVAL_DAY_TO_HOUR, SqlInterval({3, 4}), 2, 0, false, 10, "3 04", 4, ""},
    {"hour-minute", ZOV_SQL_INTERVAL_HOUR_TO_MINUTE, SqlInterval({3, 4}), 2, 0, false, 10, "3:04", 4, ""},
    {"seconds with fraction", ZOV_SQL_INTERVAL_SECOND, SqlInterval({12, 5}), 2, 6, false, 20, "12.000005", 9,
     ""},
    {"seconds without fraction digits", ZOV_SQL_INTERVAL_SECOND, SqlInterval({12, 5}), 2, 0, false, 20, "12",
     2, ""},
    {"day-second", ZOV_SQL_INTERVAL_DAY_TO_SECOND, SqlInterval({1, 2, 3, 4, 500000}), 2, 6, false, 30,
     "1 02:03:04.500000", 17, ""},
    // Only fraction digits are cut.
    {"day-second, fraction cut", ZOV_SQL_INTERVAL_DAY_TO_SECOND, SqlInterval({1, 2, 3, 4, 123456}), 2, 6,
     false, 14, "1 02:03:04.12", 17, "frac:down"},
    {"negative day-second, fraction cut", ZOV_SQL_INTERVAL_DAY_TO_SECOND,
     SqlInterval({1, 2, 3, 4, 123456}, true), 2, 6, false, 15, "-1 02:03:04.12", 18, "frac:up"},
    {"only zeros cut", ZOV_SQL_INTERVAL_DAY_TO_SECOND, SqlInterval({1, 2, 3, 4, 500000}), 2, 6, false, 14,
     "1 02:03:04.50", 17, ""},
    {"fraction gone with its point", ZOV_SQL_INTERVAL_DAY_TO_SECOND, SqlInterval({1, 2, 3, 4, 500000}), 2, 6,
     false, 12, "1 02:03:04", 17, "frac:down"},
    {"whole seconds just fit", ZOV_SQL_INTERVAL_DAY_TO_SECOND, SqlInterval({1, 2, 3, 4, 500000}), 2, 6, false,
     11, "1 02:03:04", 17, "frac:down"},
    // A cut inside the trailing fields is no fraction truncation.
    {"cut in the seconds", ZOV_SQL_INTERVAL_DAY_TO_SECOND, SqlInterval({1, 2, 3, 4, 500000}), 2, 6, false, 10,
     "", 17, "range:invalid"},
    {"zero fraction digits dropped", ZOV_SQL_INTERVAL_SECOND, SqlInterval({12, 0}), 2, 2, false, 3, "12", 5,
     ""},
    {"seconds too short", ZOV_SQL_INTERVAL_SECOND, SqlInterval({12, 0}), 2, 2, false, 2, "", 5,
     "range:invalid"},
    {"minute-second cut", ZOV_SQL_INTERVAL_MINUTE_TO_SECOND, SqlInterval({1, 2, 345}), 2, 3, false, 7,
     "1:02.3", 8, "frac:down"},
    // A cut text reports the whole text's length.
    {"negative day-second(2,6) into 17", ZOV_SQL_INTERVAL_DAY_TO_SECOND, SqlInterval({99, 23, 59, 59, 123456}, true),
     2, 6, false, 17, "-99 23:59:59.123", 19, "frac:up"},
    // A negative leading field of every digit keeps its sign.
    {"negative full-width day", ZOV_SQL_INTERVAL_DAY, SqlInterval({123}, true), 2, 0, false, 10, "-123", 4,
     ""},
    {"negative nine-digit year", ZOV_SQL_INTERVAL_YEAR, SqlInterval({999999999}, true), 9, 0, true, 11,
     "-999999999", 10, ""},
    {"empty buffer", ZOV_SQL_INTERVAL_MONTH, SqlInterval({14}), 2, 0, false, 0, "", 2, "range:invalid"},
};

// Takes the first byte of each unit, which is the low byte in the little-endian encodings used
// here, and that is enough for the digits, signs and separators of these texts. With units of 4,
// character 3 is read at byte 12.
std::string Narrowed(const std::vector<unsigned char>& in_bytes, int32_t in_unitSize, int32_t in_count)
{
    std::string text;
    for (int32_t i = 0; i < in_count; ++i)
    {
        text.push_back(static_cast<char>(in_bytes[static_cast<size_t>(i * in_unitSize)]));
    }
    return text;
}

} // namespace

TEST_F(IntervalToOtherTypesConversionTest, NarrowText)
{
    for (const TextCase& c : TEXT_CASES)
    {
        SCOPED_TRACE(c.name);
        RecordingConversionListener listener;
        // Larger than the longest text of the table with its terminator, so a write beyond the
        // stated capacity still lands inside the buffer and can be seen.
        std::vector<unsigned char> buffer(40, 0xAB);
        // No case expects -1, so a conversion that fails to set the length is noticed, also when
        // it refuses the text.
        int32_t length = -1;
        IntervalToOtherTypesConversion::ConvertToChar(c.source, c.value.data(), buffer.data(), length,
                                                      c.leadingPrecision, c.secondsPrecision, c.capacity,
                                                      ENC_UNSPECIFIED, c.pad, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
        EXPECT_EQ(c.length, length);
        if (c.text.empty())
        {
            // A refused text must leave the target alone altogether, without even an empty
            // string's terminator.
            EXPECT_EQ(0xAB, buffer[0]);
        }
        else
        {
            // Reads up to the first zero byte, so the comparison covers the terminator as well:
            // without it the 0xAB that follows would become part of the string.
            EXPECT_EQ(c.text, std::string(reinterpret_cast<const char*>(buffer.data())));
            // The byte right after the terminator must still hold the fill, so nothing was written
            // past the end.
            EXPECT_EQ(0xAB, buffer[c.text.size() + 1]);
        }
    }
}

// Runs the narrow cases again with 2-byte and 4-byte units. The delivered characters and the
// outcomes must be the same, with sizes scaled by the unit.
TEST_F(IntervalToOtherTypesConversionTest, WideTextInBothEncodings)
{
    for (EncodingType encoding : {ENC_UTF16_LE, ENC_UTF32_LE})
    {
        const int32_t unit = (ENC_UTF16_LE == encoding) ? 2 : 4;
        for (const TextCase& c : TEXT_CASES)
        {
            SCOPED_TRACE(std::string(c.name) + " in units of " + std::to_string(unit));
            RecordingConversionListener listener;
            std::vector<unsigned char> buffer(200, 0xAB);
            int32_t length = -1;
            // The capacity goes in as bytes, so the count of characters is multiplied by the unit;
            // the length comes back in bytes as well.
            IntervalToOtherTypesConversion::ConvertToChar(c.source, c.value.data(), buffer.data(), length,
                                                          c.leadingPrecision, c.secondsPrecision,
                                                          c.capacity * unit, encoding, c.pad, listener);
            EXPECT_EQ(c.outcomes, listener.Outcomes());
            EXPECT_EQ(c.length * unit, length);
            if (c.text.empty())
            {
                EXPECT_EQ(0xAB, buffer[0]);
            }
            else
            {
                const int32_t count = static_cast<int32_t>(c.text.size());
                EXPECT_EQ(c.text, Narrowed(buffer, unit, count));
                // The terminator is one whole code unit, so all of its bytes must be zero and not
                // just the first.
                for (int32_t b = 0; b < unit; ++b)
                {
                    EXPECT_EQ(0, buffer[static_cast<size_t>(count * unit + b)]);
                }
                EXPECT_EQ(0xAB, buffer[static_cast<size_t>((count + 1) * unit)]);
            }
        }
    }
}

TEST_F(IntervalToOtherTypesConversionTest, WideTextNeedsWholeCodeUnits)
{
    // 5 and its terminator take four bytes in UTF-16; three bytes hold neither.
    RecordingConversionListener listener;
    std::vector<unsigned char> buffer(8, 0xAB);
    int32_t length = 0;
    IntervalToOtherTypesConversion::ConvertToChar(ZOV_SQL_INTERVAL_DAY, SqlInterval({5}).data(),
                                                  buffer.data(), length, 2, 0, 3, ENC_UTF16_LE, false,
                                                  listener);
    EXPECT_EQ("range:invalid", listener.Outcomes());
    // The length is still that of the full text, one character of two bytes, although nothing was
    // delivered.
    EXPECT_EQ(2, length);
    EXPECT_EQ(0xAB, buffer[0]);
}

// With a null target the capacity is still judged, so a query posts the same outcomes and length
// as a real conversion. The year-month case with capacity 4 reports range:invalid here too.
TEST_F(IntervalToOtherTypesConversionTest, LengthQueryWritesNothing)
{
    for (const TextCase& c : TEXT_CASES)
    {
        SCOPED_TRACE(c.name);
        RecordingConversionListener listener;
        int32_t length = -1;
        IntervalToOtherTypesConversion::ConvertToChar(c.source, c.value.data(), nullptr, length,
                                                      c.leadingPrecision, c.secondsPrecision, c.capacity,
                                                      ENC_UNSPECIFIED, c.pad, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
        EXPECT_EQ(c.length, length);
    }
}

// The minute field of 100 has three digits, and the fraction 1000 has four where the precision
// allows three. Both end in an exception and not in a listener outcome, even though the buffer has
// room for 40 characters.
TEST_F(IntervalToOtherTypesConversionTest, ValuesOutsideTheKindThrow)
{
    RecordingConversionListener listener;
    char buffer[40];
    int32_t length = 0;
    EXPECT_THROW(IntervalToOtherTypesConversion::ConvertToChar(ZOV_SQL_INTERVAL_HOUR_TO_MINUTE,
                                                               SqlInterval({1, 100}).data(), buffer, length,
                                                               2, 0, 40, ENC_UNSPECIFIED, false, listener),
                 NumberConversionInvalidDataException);
    EXPECT_THROW(IntervalToOtherTypesConversion::ConvertToChar(ZOV_SQL_INTERVAL_SECOND,
                                                               SqlInterval({1, 1000}).data(), buffer, length,
                                                               2, 3, 40, ENC_UNSPECIFIED, false, listener),
                 NumberConversionInvalidDataException);
}

namespace
{

// One integer conversion. The target type is fixed by the function in run, so a single table can
// hold all the integer types.
struct IntegerCase
{
    const char* name;
    ZOVType source;
    std::vector<unsigned char> value;
    // Points to one instance of ConvertToInteger. The instances differ in their template argument
    // but share this signature: source type, source value, target, length out, target size in
    // bytes, listener.
    void (*run)(ZOVType, const void*, void*, int32_t&, int32_t, IConversionListener&);
    // Size of the target in bytes, and also the length the conversion must report, even when the
    // size is too small for the type and nothing is stored.
    int32_t targetLength;
    // The bytes stored, as a signed 64-bit number read at the target's width (-1 width: nothing
    // stored).
    int32_t width;
    // An out-of-range value is stored with its high bits cut off: 200 becomes 200 - 256 = -56 as
    // int8_t, 70000 becomes 70000 - 65536 = 4464 in 16 bits, and -3 becomes 4294967293 as
    // uint32_t.
    int64_t stored;
    std::string outcomes;
};

// Copies the bytes out because the buffer is a plain byte array, which need not be aligned for T.
// The caller chooses T to match the stored width.
template <typename T> int64_t ReadStored(const unsigned char* in_bytes)
{
    T value;
    std::memcpy(&value, in_bytes, sizeof(T));
    return static_cast<int64_t>(value);
}

// Rules the rows fix: the sign alone makes a value too small for an unsigned type, so even a
// negative zero posts range:small. A range outcome stands by itself: 70000 seconds with a fraction
// into 16 bits post range:large and no frac:down. The signed limits are inclusive, as -128 and
// -32768 pass without an outcome.
const IntegerCase INTEGER_CASES[] = {
    {"day 200 to stinyint", ZOV_SQL_INTERVAL_DAY, SqlInterval({200}),
     &IntervalToOtherTypesConversion::ConvertToInteger<int8_t>, 1, 1, -56, "range:large"},
    {"day 200 to utinyint", ZOV_SQL_INTERVAL_DAY, SqlInterval({200}),
     &IntervalToOtherTypesConversion::ConvertToInteger<uint8_t>, 1, 1, 200, ""},
    {"day 200 to short", ZOV_SQL_INTERVAL_DAY, SqlInterval({200}),
     &IntervalToOtherTypesConversion::ConvertToInteger<int16_t>, 2, 2, 200, ""},
    {"hour -128 to tinyint", ZOV_SQL_INTERVAL_HOUR, SqlInterval({128}, true),
     &IntervalToOtherTypesConversion::ConvertToInteger<int8_t>, 1, 1, -128, ""},
    {"hour -129 to tinyint", ZOV_SQL_INTERVAL_HOUR, SqlInterval({129}, true),
     &IntervalToOtherTypesConversion::ConvertToInteger<int8_t>, 1, 1, 127, "range:small"},
    {"day -32768 to sshort", ZOV_SQL_INTERVAL_DAY, SqlInterval({32768}, true),
     &IntervalToOtherTypesConversion::ConvertToInteger<int16_t>, 2, 2, -32768, ""},
    {"day 32768 to short", ZOV_SQL_INTERVAL_DAY, SqlInterval({32768}),
     &IntervalToOtherTypesConversion::ConvertToInteger<int16_t>, 2, 2, -32768, "range:large"},
    {"minute to slong", ZOV_SQL_INTERVAL_MINUTE, SqlInterval({999999999}),
     &IntervalToOtherTypesConversion::ConvertToInteger<int32_t>, 4, 4, 999999999, ""},
    {"negative to ulong", ZOV_SQL_INTERVAL_YEAR, SqlInterval({3}, true),
     &IntervalToOtherTypesConversion::ConvertToInteger<uint32_t>, 4, 4, 4294967293LL, "range:small"},
    {"negative zero to ubigint", ZOV_SQL_INTERVAL_MONTH, SqlInterval({0}, true),
     &IntervalToOtherTypesConversion::ConvertToInteger<uint64_t>, 8, 8, 0, "range:small"},
    {"slong with two bytes", ZOV_SQL_INTERVAL_DAY, SqlInterval({1}),
     &IntervalToOtherTypesConversion::ConvertToInteger<int32_t>, 2, -1, 0, "range:invalid"},
    {"ubigint with four bytes", ZOV_SQL_INTERVAL_DAY, SqlInterval({1}),
     &IntervalToOtherTypesConversion::ConvertToInteger<uint64_t>, 4, -1, 0, "range:invalid"},
    {"seconds with fraction to slong", ZOV_SQL_INTERVAL_SECOND, SqlInterval({90, 1}),
     &IntervalToOtherTypesConversion::ConvertToInteger<int32_t>, 4, 4, 90, "frac:down"},
    {"negative seconds with fraction to slong", ZOV_SQL_INTERVAL_SECOND, SqlInterval({90, 1}, true),
     &IntervalToOtherTypesConversion::ConvertToInteger<int32_t>, 4, 4, -90, "frac:up"},
    {"seconds too large for sshort", ZOV_SQL_INTERVAL_SECOND, SqlInterval({70000, 1}),
     &IntervalToOtherTypesConversion::ConvertToInteger<int16_t>, 2, 2, 4464, "range:large"},
    {"negative seconds to ushort", ZOV_SQL_INTERVAL_SECOND, SqlInterval({5, 1}, true),
     &IntervalToOtherTypesConversion::ConvertToInteger<uint16_t>, 2, 2, 65531, "range:small"},
    {"seconds to sbigint", ZOV_SQL_INTERVAL_SECOND, SqlInterval({4000000000u, 0}, true),
     &IntervalToOtherTypesConversion::ConvertToInteger<int64_t>, 8, 8, -4000000000LL, ""},
    {"day 70000 to ushort", ZOV_SQL_INTERVAL_DAY, SqlInterval({70000}),
     &IntervalToOtherTypesConversion::ConvertToInteger<uint16_t>, 2, 2, 4464, "range:large"},
};

} // namespace

TEST_F(IntervalToOtherTypesConversionTest, Integers)
{
    for (const IntegerCase& c : INTEGER_CASES)
    {
        SCOPED_TRACE(c.name);
        RecordingConversionListener listener;
        unsigned char buffer[8];
        // Fills the whole buffer so that the rows with width -1 can show that nothing was stored.
        std::memset(buffer, 0xAB, sizeof(buffer));
        int32_t length = 0;
        c.run(c.source, c.value.data(), buffer, length, c.targetLength, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
        EXPECT_EQ(c.targetLength, length);
        // Both sides are cut to the same unsigned width before comparing, so a signed expectation
        // matches its bit pattern: -56 and the byte 200 are the same 8 bits.
        switch (c.width)
        {
        case 1:
            EXPECT_EQ(static_cast<uint8_t>(c.stored), buffer[0]);
            break;
        case 2:
            EXPECT_EQ(static_cast<uint16_t>(c.stored), static_cast<uint16_t>(ReadStored<uint16_t>(buffer)));
            break;
        case 4:
            EXPECT_EQ(static_cast<uint32_t>(c.stored), static_cast<uint32_t>(ReadStored<uint32_t>(buffer)));
            break;
        case 8:
            EXPECT_EQ(c.stored, ReadStored<int64_t>(buffer));
            break;
        default:
            EXPECT_EQ(0xAB, buffer[0]);
            break;
        }

        // Second run without a target and with its own listener, since the first one already holds
        // outcomes. The checks must not depend on having somewhere to store the value.
        RecordingConversionListener queryListener;
        c.run(c.source, c.value.data(), nullptr, length, c.targetLength, queryListener);
        EXPECT_EQ(c.outcomes, queryListener.Outcomes());
    }
}

namespace
{

// One conversion to SQL_NUMERIC_STRUCT. The fields up to targetScale are inputs, and those after
// isWritten are expected results that count only when it is true.
struct NumericCase
{
    const char* name;
    ZOVType source;
    std::vector<unsigned char> value;
    int16_t sourcePrecision;
    // Single-field kinds without seconds take this as the precision of the result, with scale 0:
    // five days with 2 come out as precision 2, scale 0, although the target asks for 10 and 2.
    uint32_t sourceLeadingPrecision;
    // With targetScale it limits the whole digits: precision 4 and scale 2 leave two, so 123 days
    // are refused. Seconds also carry these two values into the result.
    int16_t targetPrecision;
    int16_t targetScale;
    bool isWritten;
    unsigned char precision;
    signed char scale;
    // The ODBC numeric sign, 1 for positive and 0 for negative, which is the reverse of the sign
    // in an interval structure.
    unsigned char sign;
    // The value as a whole number scaled by the power of ten in scale, without its sign.
    uint64_t magnitude;
    std::string outcomes;
};

// Seconds are combined with their fraction at the target's scale: 1 and 50000 of six digits are
// 1.05, stored as 105 at scale 2, and 1 and 5 of one digit are 1.5, stored as 1500 at scale 3.
// 4000000000 seconds at scale 15 would need 4 followed by 24 zeros, more than 64 bits hold, so the
// value is refused even though a precision of 38 has room for it.
const NumericCase NUMERIC_CASES[] = {
    {"day", ZOV_SQL_INTERVAL_DAY, SqlInterval({5}), 0, 2, 10, 2, true, 2, 0, 1, 5, ""},
    {"day over the precision", ZOV_SQL_INTERVAL_DAY, SqlInterval({123}), 0, 2, 4, 2, false, 0, 0, 0, 0,
     "range:large"},
    {"negative month", ZOV_SQL_INTERVAL_MONTH, SqlInterval({14}, true), 0, 3, 10, 0, true, 3, 0, 0, 14, ""},
    {"seconds cut to the scale", ZOV_SQL_INTERVAL_SECOND, SqlInterval({1, 50000}), 6, 2, 10, 2, true, 10, 2,
     1, 105, "frac:down"},
    {"seconds widened to the scale", ZOV_SQL_INTERVAL_SECOND, SqlInterval({1, 5}), 1, 2, 10, 3, true, 10, 3,
     1, 1500, ""},
    {"negative seconds over the precision", ZOV_SQL_INTERVAL_SECOND, SqlInterval({123, 0}, true), 0, 2, 4, 2,
     false, 0, 0, 0, 0, "range:small"},
    {"seconds past 64 bits", ZOV_SQL_INTERVAL_SECOND, SqlInterval({4000000000u, 0}), 0, 2, 38, 15, false, 0,
     0, 0, 0, "range:large"},
};

} // namespace

TEST_F(IntervalToOtherTypesConversionTest, NumericStructure)
{
    for (const NumericCase& c : NUMERIC_CASES)
    {
        SCOPED_TRACE(c.name);
        RecordingConversionListener listener;
        SQL_NUMERIC_STRUCT numeric;
        std::memset(&numeric, 0xAB, sizeof(numeric));
        // Starts at a value other than the expected 19, so a length that was not set is noticed.
        int32_t length = 7;
        IntervalToOtherTypesConversion::ConvertToNumeric(c.source, c.value.data(), &numeric, length,
                                                         c.sourcePrecision, c.sourceLeadingPrecision,
                                                         c.targetPrecision, c.targetScale, listener);
        EXPECT_EQ(c.outcomes, listener.Outcomes());
        if (!c.isWritten)
        {
            // A refused value must leave the structure as it was. The remaining expectations of
            // such a row are mere zeros, so they are skipped.
            EXPECT_EQ(0xAB, numeric.precision);
            continue;
        }
        // The size of the structure in bytes: one each for precision, scale and sign, and 16 for
        // the value.
        EXPECT_EQ(19, length);
        EXPECT_EQ(c.precision, numeric.precision);
        EXPECT_EQ(c.scale, numeric.scale);
        EXPECT_EQ(c.sign, numeric.sign);
        uint64_t magnitude = 0;
        // The value bytes are stored lowest first, so the loop starts at the top and shifts each
        // earlier one up: 105 comes from val[0] alone, with zeros above it.
        for (int i = 7; i >= 0; --i)
        {
            magnitude = (magnitude << 8) | numeric.val[i];
        }
        EXPECT_EQ(c.magnitude, magnitude);
        // The upper half has to be cleared by the conversion, because the fill would otherwise
        // remain there and make the number huge.
        for (int i = 8; i < 16; ++i)
        {
            EXPECT_EQ(0, numeric.val[i]);
        }
    }
}
