/*
 * Checks what the conversions from SQL types to C binary data write, report and post. Each
 * conversion goes through CopyToBinary, which hides the source type behind a plain function
 * pointer, so tables can list the routines and one loop can drive them. The tests fill the target
 * with a known byte first, then compare the bytes written, the bytes left alone, the reported
 * length and the text collected by the recording listener. Fixed-size sources must fit whole or
 * are refused, while character and binary data may be cut.
 */
#include "Support/TypedDataWrapper/SqlToCBinaryFunctor.h"

#include "Common/RecordingConversionListener.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Varav::Support;
using Varav::Tests::RecordingConversionListener;

namespace
{

// The source type is a template argument of CopyToBinary and so does not appear in this signature,
// which lets one array hold routines for different SQL types.
typedef void (*CopyRoutine)(const void*, int32_t, void*, int32_t&, IConversionListener&, int32_t);

// Gives the capacity to the functor twice, as m_targetLength and as the incoming io_dstLen.
// Whatever the caller had in io_dstLen is overwritten, so after a refused copy the tests find the
// capacity there.
template <ZOVType in_source>
void CopyToBinary(const void* in_src, int32_t in_srcLen, void* out_dst, int32_t& io_dstLen,
                  IConversionListener& in_listener, int32_t in_targetLength)
{
    SqlToCFunctor<in_source, ZOV_C_BINARY> functor;
    functor.m_targetLength = in_targetLength;
    io_dstLen = in_targetLength;
    functor(in_src, in_srcLen, out_dst, io_dstLen, in_listener);
}

struct FixedCase
{
    const char* name;
    CopyRoutine copy;
    // Full reported length, the zeroFill bytes included.
    int32_t size;
    int32_t zeroFill; // trailing alignment bytes delivered as zeros
};

// For INTERVAL_DAY the size is 8 with 3 zero bytes, so 5 bytes must match the source and bytes 5
// to 7 must be 0.
const FixedCase FIXED_CASES[] = {
    {"NUMERIC", &CopyToBinary<ZOV_SQL_NUMERIC>, 38, 0},
    {"DECIMAL", &CopyToBinary<ZOV_SQL_DECIMAL>, 38, 0},
    {"STINYINT", &CopyToBinary<ZOV_SQL_STINYINT>, 1, 0},
    {"UTINYINT", &CopyToBinary<ZOV_SQL_UTINYINT>, 1, 0},
    {"SSMALLINT", &CopyToBinary<ZOV_SQL_SSMALLINT>, 2, 0},
    {"USMALLINT", &CopyToBinary<ZOV_SQL_USMALLINT>, 2, 0},
    {"SINTEGER", &CopyToBinary<ZOV_SQL_SINTEGER>, 4, 0},
    {"UINTEGER", &CopyToBinary<ZOV_SQL_UINTEGER>, 4, 0},
    {"SBIGINT", &CopyToBinary<ZOV_SQL_SBIGINT>, 8, 0},
    {"UBIGINT", &CopyToBinary<ZOV_SQL_UBIGINT>, 8, 0},
    {"REAL", &CopyToBinary<ZOV_SQL_REAL>, 4, 0},
    {"FLOAT", &CopyToBinary<ZOV_SQL_FLOAT>, 8, 0},
    {"DOUBLE", &CopyToBinary<ZOV_SQL_DOUBLE>, 8, 0},
    {"DATE", &CopyToBinary<ZOV_SQL_TYPE_DATE>, 6, 0},
    {"TIMESTAMP", &CopyToBinary<ZOV_SQL_TYPE_TIMESTAMP>, 16, 0},
    {"INTERVAL_DAY", &CopyToBinary<ZOV_SQL_INTERVAL_DAY>, 8, 3},
    {"INTERVAL_DAY_TO_HOUR", &CopyToBinary<ZOV_SQL_INTERVAL_DAY_TO_HOUR>, 12, 3},
    {"INTERVAL_DAY_TO_MINUTE", &CopyToBinary<ZOV_SQL_INTERVAL_DAY_TO_MINUTE>, 16, 3},
    {"INTERVAL_DAY_TO_SECOND", &CopyToBinary<ZOV_SQL_INTERVAL_DAY_TO_SECOND>, 24, 3},
    {"INTERVAL_HOUR", &CopyToBinary<ZOV_SQL_INTERVAL_HOUR>, 8, 3},
    {"INTERVAL_HOUR_TO_MINUTE", &CopyToBinary<ZOV_SQL_INTERVAL_HOUR_TO_MINUTE>, 12, 3},
    {"INTERVAL_HOUR_TO_SECOND", &CopyToBinary<ZOV_SQL_INTERVAL_HOUR_TO_SECOND>, 20, 3},
    {"INTERVAL_MINUTE", &CopyToBinary<ZOV_SQL_INTERVAL_MINUTE>, 8, 3},
    {"INTERVAL_MINUTE_TO_SECOND", &CopyToBinary<ZOV_SQL_INTERVAL_MINUTE_TO_SECOND>, 16, 3},
    {"INTERVAL_MONTH", &CopyToBinary<ZOV_SQL_INTERVAL_MONTH>, 8, 3},
    {"INTERVAL_SECOND", &CopyToBinary<ZOV_SQL_INTERVAL_SECOND>, 12, 3},
    {"INTERVAL_YEAR", &CopyToBinary<ZOV_SQL_INTERVAL_YEAR>, 8, 3},
    {"INTERVAL_YEAR_TO_MONTH", &CopyToBinary<ZOV_SQL_INTERVAL_YEAR_TO_MONTH>, 12, 3},
    {"GUID", &CopyToBinary<ZOV_SQL_GUID>, 20, 3},
};

// A recognisable source: byte i holds i + 1.
std::vector<unsigned char> Pattern(size_t in_size)
{
    // Neighbouring bytes differ, so a copy that starts at the wrong offset fails the comparison.
    // For the 40 bytes used here the values are 1 to 40, with no wrap and no zero.
    std::vector<unsigned char> bytes(in_size);
    for (size_t i = 0; i < in_size; ++i)
    {
        bytes[i] = static_cast<unsigned char>(i + 1);
    }
    return bytes;
}

// Differs from 0 and from the pattern's 1 to 40, so an untouched byte can't pass for a copied or a
// zeroed one.
const unsigned char FILL = 0xCC;

} // namespace

// Every fixed-size source: copied whole into a buffer of its size or more (the alignment
// bytes after the flag of an interval or GUID as zeros), refused one byte
// short with nothing written, and measured without a buffer.
TEST(SqlToCBinaryFunctorTest, FixedLengthCopiesAreWholeOrNothing)
{
    for (const FixedCase& c : FIXED_CASES)
    {
        SCOPED_TRACE(c.name);
        // Must be at least as long as the largest size in the table, which is 38.
        const std::vector<unsigned char> source = Pattern(40);

        // An exact fit and a buffer with 5 bytes to spare must give the same length and the same
        // bytes.
        for (int32_t extra : {0, 5})
        {
            RecordingConversionListener listener;
            std::vector<unsigned char> target(64, FILL);
            int32_t length = 0;
            // The source length is passed as 0 and the full size is still expected: a fixed-size
            // copy takes its size from the type.
            c.copy(source.data(), 0, target.data(), length, listener, c.size + extra);
            EXPECT_EQ("", listener.Outcomes());
            EXPECT_EQ(c.size, length);
            // For GUID this is 20 - 3 = 17: bytes 0 to 16 come from the source and bytes 17 to 19
            // are zeros.
            const int32_t copied = c.size - c.zeroFill;
            EXPECT_EQ(0, std::memcmp(source.data(), target.data(), copied));
            EXPECT_EQ(std::vector<unsigned char>(c.zeroFill, 0),
                      std::vector<unsigned char>(target.begin() + copied, target.begin() + c.size));
            EXPECT_EQ(FILL, target[c.size]);
        }

        RecordingConversionListener shortListener;
        std::vector<unsigned char> target(64, FILL);
        int32_t length = 0;
        // For NUMERIC the capacity is 37 against a size of 38. The length stays at the 37 that
        // CopyToBinary put in.
        c.copy(source.data(), 0, target.data(), length, shortListener, c.size - 1);
        EXPECT_EQ("range:invalid", shortListener.Outcomes());
        EXPECT_EQ(c.size - 1, length);
        EXPECT_EQ(std::vector<unsigned char>(64, FILL), target);

        RecordingConversionListener queryListener;
        // Without a buffer the capacity still counts: the full size is accepted and one byte less
        // is refused, just as with a buffer.
        c.copy(source.data(), 0, nullptr, length, queryListener, c.size);
        EXPECT_EQ("", queryListener.Outcomes());
        EXPECT_EQ(c.size, length);
        // The listener is shared with the call before, which posted nothing, so the text checked
        // next belongs to this call alone.
        c.copy(source.data(), 0, nullptr, length, queryListener, c.size - 1);
        EXPECT_EQ("range:invalid", queryListener.Outcomes());
        EXPECT_EQ(c.size - 1, length);
    }
}

TEST(SqlToCBinaryFunctorTest, IntegerIsCopiedInMachineOrder)
{
    const int32_t value = 7;
    unsigned char target[4] = {0};
    RecordingConversionListener listener;
    int32_t length = 0;
    CopyToBinary<ZOV_SQL_SINTEGER>(&value, 4, target, length, listener, 4);
    EXPECT_EQ(4, length);
    // Comparing with the variable's own memory keeps the test independent of the machine's byte
    // order.
    EXPECT_EQ(0, std::memcmp(&value, target, 4));
}

// The time's storage has a gap before its fraction; the copy has none.
TEST(SqlToCBinaryFunctorTest, TimeIsCopiedWithoutTheAlignmentGap)
{
    // The three 2-byte fields end at offset 6, but the 4-byte fraction needs an offset divisible
    // by 4 and so sits at 8, which makes 12 bytes in all.
    struct
    {
        uint16_t hour, minute, second;
        uint32_t fraction;
    } time = {12, 34, 56, 7};
    static_assert(sizeof(time) == 12, "time storage");
    unsigned char target[12];
    std::memset(target, FILL, sizeof(target));
    RecordingConversionListener listener;
    int32_t length = 0;
    CopyToBinary<ZOV_SQL_TYPE_TIME>(&time, 12, target, length, listener, 12);
    EXPECT_EQ("", listener.Outcomes());
    // 6 bytes of fields and 4 of fraction, without the 2 bytes of padding.
    EXPECT_EQ(10, length);
    uint16_t fields[3];
    uint32_t fraction;
    std::memcpy(fields, target, 6);
    // In the copy the fraction follows at offset 6, where a direct uint32_t read could be
    // misaligned, hence memcpy.
    std::memcpy(&fraction, target + 6, 4);
    EXPECT_EQ(12, fields[0]);
    EXPECT_EQ(34, fields[1]);
    EXPECT_EQ(56, fields[2]);
    EXPECT_EQ(7u, fraction);
    // The capacity was 12, yet nothing may be written past the 10 bytes reported.
    EXPECT_EQ(FILL, target[10]);

    // One byte less than the 10 needed: the limit is the packed size, not the 12 bytes of storage.
    CopyToBinary<ZOV_SQL_TYPE_TIME>(&time, 12, target, length, listener, 9);
    EXPECT_EQ("range:invalid", listener.Outcomes());
    EXPECT_EQ(9, length);
}

namespace
{

typedef void (*VarRoutine)(const void*, int32_t, void*, int32_t&, IConversionListener&, int32_t);

// One source text with its buffer, and what must come out. The length is that of the whole source
// even when fewer bytes are written.
struct VarCase
{
    const char* text;
    int32_t capacity;
    bool withTarget;
    const char* written;
    const char* outcomes;
    int32_t length;
};

// "abc" into 2 bytes writes "ab", posts a truncation and reports 3. Without a target nothing is
// posted, even where 6 bytes would not fit the capacity of 2.
const VarCase VAR_CASES[] = {
    {"abc", 3, true, "abc", "", 3},   {"abc", 10, true, "abc", "", 3}, {"abc", 2, true, "ab", "trunc", 3},
    {"abc", 0, true, "", "trunc", 3}, {"", 4, true, "", "", 0},        {"abc", 0, false, "", "", 3},
    {"abcdef", 2, false, "", "", 6},
};

// The wide types get the same byte strings as the others, so lengths and capacities count bytes
// for them too.
const VarRoutine VAR_ROUTINES[] = {
    &CopyToBinary<ZOV_SQL_CHAR>,   &CopyToBinary<ZOV_SQL_VARCHAR>,   &CopyToBinary<ZOV_SQL_LONGVARCHAR>,
    &CopyToBinary<ZOV_SQL_WCHAR>,  &CopyToBinary<ZOV_SQL_WVARCHAR>,  &CopyToBinary<ZOV_SQL_WLONGVARCHAR>,
    &CopyToBinary<ZOV_SQL_BINARY>, &CopyToBinary<ZOV_SQL_VARBINARY>, &CopyToBinary<ZOV_SQL_LONGVARBINARY>,
};

} // namespace

// Character and binary data are cut at the buffer's end, with no terminator, and report the
// whole length.
TEST(SqlToCBinaryFunctorTest, VariableLengthCopiesAreCutAndReportTheWholeLength)
{
    for (size_t routine = 0; routine < sizeof(VAR_ROUTINES) / sizeof(VAR_ROUTINES[0]); ++routine)
    {
        for (const VarCase& c : VAR_CASES)
        {
            SCOPED_TRACE(std::to_string(routine) + ": " + c.text + " into " + std::to_string(c.capacity));
            // The filler after the copied bytes would reveal a terminator, since a zero byte
            // differs from '#'.
            std::string target(16, '#');
            RecordingConversionListener listener;
            int32_t length = -1;
            VAR_ROUTINES[routine](c.text, static_cast<int32_t>(std::strlen(c.text)),
                                  c.withTarget ? &target[0] : nullptr, length, listener, c.capacity);
            EXPECT_EQ(c.outcomes, listener.Outcomes());
            EXPECT_EQ(c.length, length);
            // For "abc" into 2 bytes this is "ab" and fourteen '#'.
            std::string expected = std::string(c.written) + std::string(16 - std::strlen(c.written), '#');
            EXPECT_EQ(expected, target);
        }
    }
}
