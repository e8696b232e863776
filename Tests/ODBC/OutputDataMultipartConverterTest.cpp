/*
 * Reads character and binary values through the multipart converter as an application would with
 * SQLGetData, and compares the bytes, length and truncation flag of the parts. A FakeResult holds
 * the value, a factory call makes a converter for the column, Restart goes to the start of the
 * value, and repeated Convert calls hand out parts until HasMoreData is false. The source and
 * target encodings and C types decide whether data is copied, transcoded or written as hex digits.
 * A cut part of a streamed value reports SQL_NO_TOTAL, while a value whole in memory reports what
 * remained before the call; a bound column gets one call and the full length.
 */
#include "ODBC/OutputDataMultipartConverter.h"

#include "ODBC/DataWarningOrError.h"
#include "ODBC/DiagManager.h"
#include "ODBC/ODBCInternalException.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "Common/EncodingTestUtils.h"
#include "Common/ScopedPlatform.h"
#include "FakeResult.h"
#include "KeyEchoMessageSource.h"
#include "ScopedChunkSizes.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace Varav::ODBC;
using namespace Varav::Support;
using Varav::Tests::FakeResult;
using Varav::Tests::KeyEchoMessageSource;
using Varav::Tests::ScopedChunkSizes;
using Varav::Tests::ScopedEncoding;
using Varav::Tests::ScopedPlatform;

namespace
{

// One part as the application saw it.
struct Part
{
    std::string bytes; // the buffer up to the first terminator of the code unit size
    // What Convert stored through the length pointer: a byte count in the target's units, or
    // SQL_NO_TOTAL when a streamed value was cut.
    SQLLEN length;
    // The return value of Convert: true when the buffer could not take what was left, including
    // when it had no room at all.
    bool truncated;
};

// Gives the tests a fixed environment, with UTF-16 for SQL_C_WCHAR and UTF-8 for SQL_C_CHAR, so
// that the expected byte counts hold on any platform. Tests that need several column types build
// their own FakeResult and share the rest.
class OutputDataMultipartConverterTest : public ::testing::Test
{
protected:
    OutputDataMultipartConverterTest()
        : m_source(new KeyEchoMessageSource()), m_wide(varav_wstring::s_driverManagerEncoding, ENC_UTF16_LE),
          m_narrow(varav_wstring::s_appCharEncoding, ENC_UTF8), m_chunks(64, 65532), m_diag(m_source)
    {
        m_diag.SetLocale("en-US");
    }

    // A one-column result holding the value, read with the given C type.
    void MakeResult(int16_t in_sqlType, EncodingType in_encoding, const std::optional<std::string>& in_value)
    {
        // Adds a column and a row on each call, so a test calls this once; the readers look at
        // column 1, which is GetColumn(0) here.
        m_result.Columns().Add(in_sqlType, 1000);
        // This encoding, set against the one of the target, settles whether text is copied or
        // transcoded: UTF-8 into SQL_C_CHAR is a copy under the fixture's settings, Latin-1 is
        // not.
        m_result.Columns().GetColumn(0)->GetMetadata()->SetEncoding(in_encoding);
        m_result.AddRow({in_value});
    }

    // Reads the whole value with SQLGetData-style calls (or one bound call) into a buffer of
    // the given length, collecting each part; from the fixture's result unless one is given.
    std::vector<Part> ReadParts(int16_t in_cType, SQLLEN in_bufferLength, bool in_isBound, size_t in_unit = 1,
                                FakeResult* in_result = nullptr)
    {
        // A new converter for each read lets a test read the same row again from its start, as the
        // SQLGetData and bound cases do.
        AutoPtr<OutputDataMultipartConverter> converter =
            OutputDataMultipartConverter::MakeNewResultSetMultipartConverter(
                m_diag, 1, (nullptr == in_result) ? &m_result : in_result, in_isBound);
        SqlCData target(in_cType);
        target.GetMetadata()->SetOctetLength(static_cast<uint32_t>(in_bufferLength));
        // The converter is told in_bufferLength; the 8 bytes behind it are there so that the scan
        // below meets a 0xEE byte and stops when no terminator was written, as with a buffer of
        // length 0.
        std::vector<uint8_t> buffer(static_cast<size_t>(in_bufferLength) + 8, 0xEE);
        target.SetDataPointer(buffer.data());
        // Restart comes before the first Convert and is not repeated in the loop, because the
        // converter keeps its position in the value from call to call.
        converter->Restart();
        std::vector<Part> parts;
        // The limit ends the loop when the value does not advance: a buffer with no room for a
        // character leaves HasMoreData true for good.
        for (int call = 0; call < 100; ++call)
        {
            // Refilled for each call, so bytes of the previous part cannot be taken for bytes of
            // this one.
            std::fill(buffer.begin(), buffer.end(), 0xEE);
            SQLLEN length = 12345;
            // Length and indicator share one variable, as SQLGetData's single StrLen_or_Ind
            // argument does. 12345 would remain if neither were written.
            const bool truncated = converter->Convert(target, &length, &length, 1);
            size_t end = 0;
            // Steps by whole code units, so the zero high byte of a UTF-16 letter does not look
            // like a terminator: "abcd" in UTF-16 goes 2, 4, 6, 8 and stops at the two zero bytes
            // there. Data with a 0xEE byte at the start of a unit would end the scan too early.
            while ((end + in_unit <= buffer.size()) &&
                   (0 != std::memcmp(buffer.data() + end, std::string(in_unit, '\0').data(), in_unit)) &&
                   (0xEE != buffer[end]))
            {
                end += in_unit;
            }
            parts.push_back(
                {std::string(reinterpret_cast<const char*>(buffer.data()), end), length, truncated});
            // A bound column gets its data in one call, and what did not fit is not asked for
            // again.
            if (in_isBound || !converter->HasMoreData())
            {
                break;
            }
        }
        return parts;
    }

    // Members are built in this order, whatever the constructor's list says: the encodings and
    // chunk sizes are in place before m_diag and m_result, and m_source exists before m_diag
    // receives it.
    ScopedPlatform m_platform;
    SharedPtr<KeyEchoMessageSource> m_source;
    ScopedEncoding m_wide;
    ScopedEncoding m_narrow;
    ScopedChunkSizes m_chunks;
    DiagManager m_diag;
    FakeResult m_result;
};

// Makes UTF-16 little-endian from ASCII by putting a zero byte after each character, without a
// terminator: "ab" becomes 4 bytes.
std::string Utf16(const std::string& in_ascii)
{
    std::string out;
    for (char c : in_ascii)
    {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

TEST_F(OutputDataMultipartConverterTest, CopyDeliversPartsThatFitTheBuffer)
{
    const std::string value = "abcdefghijklmnopqrstuvwxy"; // 25 bytes
    struct Case
    {
        const char* name;
        bool bound;
        std::vector<Part> expected;
    };
    // A 10-byte buffer takes 9 characters and the terminator, so 25 characters come as 9 + 9 + 7.
    // The result streams its values, hence SQL_NO_TOTAL until the last part, which can state its
    // own 7 bytes. The bound call reports all 25 although it delivered 9.
    const Case kCases[] = {
        {"SQLGetData",
         false,
         {{"abcdefghi", SQL_NO_TOTAL, true}, {"jklmnopqr", SQL_NO_TOTAL, true}, {"stuvwxy", 7, false}}},
        {"bound", true, {{"abcdefghi", 25, true}}},
    };
    MakeResult(SQL_VARCHAR, ENC_UTF8, value);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<Part> parts = ReadParts(SQL_C_CHAR, 10, c.bound);
        ASSERT_EQ(c.expected.size(), parts.size());
        for (size_t i = 0; i < parts.size(); ++i)
        {
            EXPECT_EQ(c.expected[i].bytes, parts[i].bytes) << i;
            EXPECT_EQ(c.expected[i].length, parts[i].length) << i;
            EXPECT_EQ(c.expected[i].truncated, parts[i].truncated) << i;
        }
    }
    // Each truncated part posted 01004 for row 1, column 1.
    EXPECT_EQ(3, m_diag.GetNumberOfRecords());
}

// A value whole in memory tells SQLGetData how much of it remains, in the target's units,
// whichever strategy delivers it; one from a streaming store says SQL_NO_TOTAL (above).
TEST_F(OutputDataMultipartConverterTest, WholeValuesReportWhatRemains)
{
    struct Case
    {
        const char* name;
        int16_t sqlType;
        EncodingType encoding;
        std::string value;
        int16_t cType;
        SQLLEN bufferLength;
        size_t unit;
        std::vector<SQLLEN> lengths;
    };
    // The length falls by what the part before delivered. Copied text loses 9 characters a call:
    // 25, 16, 7. Wide text fits 4 code units beside a 2-byte terminator, so 20 bytes become 12 and
    // then 4. Binary has no terminator and loses the full 10. Ten bytes as hex are 20 digits, 8 of
    // which fit in a buffer of 9.
    const Case kCases[] = {
        {"copied text", SQL_VARCHAR, ENC_UTF8, "abcdefghijklmnopqrstuvwxy", SQL_C_CHAR, 10, 1, {25, 16, 7}},
        {"copied wide text", SQL_WVARCHAR, ENC_UTF16_LE, Utf16("abcdefghij"), SQL_C_WCHAR, 10, 2,
         {20, 12, 4}},
        {"transcoded text", SQL_VARCHAR, ENC_UTF8, "abcdefghij", SQL_C_WCHAR, 10, 2, {20, 12, 4}},
        {"binary", SQL_VARBINARY, ENC_UTF8, "0123456789ABCDEFGHIJKLMNO", SQL_C_BINARY, 10, 1, {25, 15, 5}},
        {"binary as hex digits", SQL_VARBINARY, ENC_UTF8, "abcdefghij", SQL_C_CHAR, 9, 1, {20, 12, 4}},
        {"a probe with no room", SQL_VARCHAR, ENC_UTF8, "abcdefghij", SQL_C_CHAR, 0, 1, {10}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        FakeResult result;
        result.SetWholeValues(true);
        result.Columns().Add(c.sqlType, 1000);
        result.Columns().GetColumn(0)->GetMetadata()->SetEncoding(c.encoding);
        result.AddRow({c.value});
        const std::vector<Part> parts = ReadParts(c.cType, c.bufferLength, false, c.unit, &result);
        // The probe with no room does not advance, so ReadParts goes on to its limit of 100 calls;
        // hence at least as many parts as lengths, not exactly as many.
        ASSERT_LE(c.lengths.size(), parts.size());
        for (size_t i = 0; i < c.lengths.size(); ++i)
        {
            EXPECT_EQ(c.lengths[i], parts[i].length) << i;
        }
    }
}

// A value whole in memory read in the smallest parts costs the store its length, whichever
// strategy delivers it, not the rest of the value at each part; every cut part still tells what
// remains. Four times the value must cost about four times as much.
TEST_F(OutputDataMultipartConverterTest, PartsOfAWholeValueCostItsLength)
{
    struct Case
    {
        const char* name;
        int16_t sqlType;
        EncodingType encoding;
        int16_t cType;
        // Room for one character and its terminator, which is the smallest buffer that still moves
        // the value forward.
        SQLLEN bufferLength;
        // The source bytes of each character, the bytes the application receives for it, and
        // the terminator's bytes.
        size_t sourceUnit;
        // Counted for one source byte or character, so hex has 2 for its two digits and wide hex
        // has 4.
        size_t targetUnit;
        size_t terminator;
    };
    const Case kCases[] = {
        {"copied text", SQL_VARCHAR, ENC_UTF8, SQL_C_CHAR, 2, 1, 1, 1},
        {"copied wide text", SQL_WVARCHAR, ENC_UTF16_LE, SQL_C_WCHAR, 4, 2, 2, 2},
        {"text as bytes", SQL_VARCHAR, ENC_UTF8, SQL_C_BINARY, 1, 1, 1, 0},
        {"transcoded text", SQL_VARCHAR, ENC_UTF8, SQL_C_WCHAR, 4, 1, 2, 2},
        {"binary as bytes", SQL_VARBINARY, ENC_UTF8, SQL_C_BINARY, 1, 1, 1, 0},
        // One hexadecimal digit a part: a byte's digits come in two parts.
        {"binary as hex digits", SQL_VARBINARY, ENC_UTF8, SQL_C_CHAR, 2, 1, 2, 1},
        {"binary as wide hex digits", SQL_VARBINARY, ENC_UTF8, SQL_C_WCHAR, 4, 1, 4, 2},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        uint64_t costs[2] = {0, 0};
        const size_t characters[2] = {1000, 4000};
        for (int i = 0; i < 2; ++i)
        {
            // A new result for each size keeps the count of bytes handed out to this one value.
            FakeResult result;
            result.SetWholeValues(true);
            result.Columns().Add(c.sqlType, 100000);
            result.Columns().GetColumn(0)->GetMetadata()->SetEncoding(c.encoding);
            const std::string ascii(characters[i], 'x');
            result.AddRow({(2 == c.sourceUnit) ? Utf16(ascii) : ascii});
            AutoPtr<OutputDataMultipartConverter> converter =
                OutputDataMultipartConverter::MakeNewResultSetMultipartConverter(m_diag, 1, &result, false);
            SqlCData target(c.cType);
            target.GetMetadata()->SetOctetLength(static_cast<uint32_t>(c.bufferLength));
            std::vector<uint8_t> buffer(static_cast<size_t>(c.bufferLength));
            target.SetDataPointer(buffer.data());
            converter->Restart();
            // The length in target bytes: 1000 binary bytes as wide hex digits make 4000.
            const SQLLEN whole = static_cast<SQLLEN>(characters[i] * c.targetUnit);
            SQLLEN delivered = 0;
            bool truncated = true;
            // A cut part adds at least one byte to delivered, so the loop ends even if the
            // converter kept reporting truncation; the check after it then fails.
            while (truncated && (delivered < whole))
            {
                SQLLEN length = 0;
                truncated = converter->Convert(target, &length, &length, 1);
                // Each call starts with no records, as each SQLGetData does.
                m_diag.Clear();
                // Asserted rather than expected, so a wrong length stops the test at once instead
                // of failing for thousands of parts.
                ASSERT_EQ(whole - delivered, length) << delivered;
                // A cut part is taken to have filled the buffer up to the terminator; the last
                // part delivers exactly the length it reports.
                delivered += truncated ? (c.bufferLength - static_cast<SQLLEN>(c.terminator)) : length;
            }
            EXPECT_FALSE(truncated);
            EXPECT_EQ(whole, delivered);
            costs[i] = result.GetBytesHandedOut();
            // The value read in parts, and once more at most to find its length.
            EXPECT_LE(costs[i], 2 * characters[i] * c.sourceUnit + 64) << characters[i];
        }
        // Linear cost gives a ratio near 4, and 5 leaves room for a fixed overhead; a cost that
        // grew with the square of the length would give about 16.
        EXPECT_LE(costs[1], 5 * costs[0]);
    }
}

// Reads the value of a one-column result whole in memory with one SQLGetData-style call for each
// buffer length, collecting each part: the bytes up to the first terminator of the unit size
// (every byte the buffer holds for SQL_C_BINARY).
std::vector<Part> ReadWithLengths(OutputDataMultipartConverter& io_converter, int16_t in_cType,
                                  const std::vector<SQLLEN>& in_bufferLengths, size_t in_unit)
{
    std::vector<Part> parts;
    // One Restart covers the whole list of buffers. Target and buffer are made anew for each
    // length, while the converter carries the position in the value.
    io_converter.Restart();
    for (SQLLEN bufferLength : in_bufferLengths)
    {
        SqlCData target(in_cType);
        target.GetMetadata()->SetOctetLength(static_cast<uint32_t>(bufferLength));
        std::vector<uint8_t> buffer(static_cast<size_t>(bufferLength) + 8, 0xEE);
        target.SetDataPointer(buffer.data());
        SQLLEN length = 12345;
        const bool truncated = io_converter.Convert(target, &length, &length, 1);
        size_t end = 0;
        // Binary data has no terminator and may hold zero bytes, so its end comes from the
        // outcome: a cut part fills the buffer, the last part has the reported length. A last part
        // of 1 byte in a buffer of 2 gives 1; the minimum keeps a wrong or negative length from
        // reading beyond the buffer.
        if (SQL_C_BINARY == in_cType)
        {
            end =
                std::min<size_t>(static_cast<size_t>(bufferLength),
                                 truncated ? static_cast<size_t>(bufferLength) : static_cast<size_t>(length));
        }
        else
        {
            // Bounded by the stated length, not by the guard bytes, so a 1-byte buffer read in
            // 2-byte units gives an empty part.
            while ((end + in_unit <= static_cast<size_t>(bufferLength)) &&
                   (0 != std::memcmp(buffer.data() + end, std::string(in_unit, '\0').data(), in_unit)))
            {
                end += in_unit;
            }
        }
        // The first guard byte must be untouched. A terminator placed one byte too far would show
        // here.
        EXPECT_EQ(0xEE, buffer[static_cast<size_t>(bufferLength)])
            << "written past a buffer of " << bufferLength;
        parts.push_back({std::string(reinterpret_cast<const char*>(buffer.data()), end), length, truncated});
    }
    return parts;
}

// Whatever the buffers of a value's parts, each call tells what was left of it before the call:
// a call without room for a character asks only that (before the first part or between two
// parts) and moves nothing on; every other cut part hands out at least one character, a
// hexadecimal digit when the buffer has room for only one (the byte's other digit starts the
// next part).
TEST_F(OutputDataMultipartConverterTest, EachPartTellsWhatWasLeftWhateverTheBuffers)
{
    // As hex this is 012ABC. With buffers of 2, 2, 4, 2, 0 and 3 bytes the calls give 0, then 1,
    // then 2A, then B, then nothing, then C, and report 6, 5, 4, 2, 1 and 1 digits left. The
    // buffer of 4 has room for three digits but takes the two of a whole byte; a byte is split
    // when there is room for one digit.
    const std::string bytes("\x01\x2A\xBC", 3);
    struct Case
    {
        const char* name;
        int16_t sqlType;
        EncodingType encoding;
        std::string value;
        int16_t cType;
        size_t unit;
        // One Convert call is made for each length, so expected has an entry at the same index.
        std::vector<SQLLEN> bufferLengths;
        std::vector<Part> expected;
    };
    // In the transcoded wide text, "DEADBEEF" is 16 bytes of UTF-16. A buffer of 6 takes two units
    // and the terminator, leaving 12; the 1-byte buffer asks the length and changes nothing; 12
    // bytes take five units, leaving 2; the last call gets F. An empty value still needs a call
    // with room for the terminator, so its first call counts as cut with a length of 0.
    const Case kCases[] = {
        {"hex, the length asked first",
         SQL_VARBINARY,
         ENC_UTF8,
         bytes,
         SQL_C_CHAR,
         1,
         {0, 7},
         {{"", 6, true}, {"012ABC", 6, false}}},
        {"wide hex, the length asked first",
         SQL_VARBINARY,
         ENC_UTF8,
         bytes,
         SQL_C_WCHAR,
         2,
         {0, 1, 14},
         {{"", 12, true}, {"", 12, true}, {Utf16("012ABC"), 12, false}}},
        {"hex into room for one digit",
         SQL_VARBINARY,
         ENC_UTF8,
         bytes,
         SQL_C_CHAR,
         1,
         {2, 2, 4, 2, 0, 3},
         {{"0", 6, true}, {"1", 5, true}, {"2A", 4, true}, {"B", 2, true}, {"", 1, true}, {"C", 1, false}}},
        {"wide hex into room for one digit",
         SQL_VARBINARY,
         ENC_UTF8,
         bytes,
         SQL_C_WCHAR,
         2,
         {4, 5, 1, 8, 6},
         {{Utf16("0"), 12, true},
          {Utf16("1"), 10, true},
          {"", 8, true},
          {Utf16("2A"), 8, true},
          {Utf16("BC"), 4, false}}},
        {"hex of an empty value",
         SQL_VARBINARY,
         ENC_UTF8,
         "",
         SQL_C_CHAR,
         1,
         {0, 1},
         {{"", 0, true}, {"", 0, false}}},
        {"transcoded wide text, the length asked between parts",
         SQL_VARCHAR,
         ENC_UTF8,
         "DEADBEEF",
         SQL_C_WCHAR,
         2,
         {6, 1, 12, 40},
         {{Utf16("DE"), 16, true}, {"", 12, true}, {Utf16("ADBEE"), 12, true}, {Utf16("F"), 2, false}}},
        {"transcoded narrow text, the length asked between parts",
         SQL_WVARCHAR,
         ENC_UTF16_LE,
         Utf16("abc"),
         SQL_C_CHAR,
         1,
         {2, 0, 2, 2},
         {{"a", 3, true}, {"", 2, true}, {"b", 2, true}, {"c", 1, false}}},
        // Nothing fits, not even an empty value's terminator: the next call with room hands it out.
        {"copied empty text",
         SQL_VARCHAR,
         ENC_UTF8,
         "",
         SQL_C_CHAR,
         1,
         {0, 1},
         {{"", 0, true}, {"", 0, false}}},
        {"copied empty wide text",
         SQL_WVARCHAR,
         ENC_UTF16_LE,
         "",
         SQL_C_WCHAR,
         2,
         {1, 2},
         {{"", 0, true}, {"", 0, false}}},
        {"transcoded empty text",
         SQL_VARCHAR,
         ENC_UTF8,
         "",
         SQL_C_WCHAR,
         2,
         {1, 2},
         {{"", 0, true}, {"", 0, false}}},
        {"bytes, the length asked between parts",
         SQL_VARBINARY,
         ENC_UTF8,
         bytes,
         SQL_C_BINARY,
         1,
         {0, 2, 0, 2},
         {{"", 3, true}, {bytes.substr(0, 2), 3, true}, {"", 1, true}, {bytes.substr(2), 1, false}}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        FakeResult result;
        result.SetWholeValues(true);
        result.Columns().Add(c.sqlType, 100);
        result.Columns().GetColumn(0)->GetMetadata()->SetEncoding(c.encoding);
        result.AddRow({c.value});
        AutoPtr<OutputDataMultipartConverter> converter =
            OutputDataMultipartConverter::MakeNewResultSetMultipartConverter(m_diag, 1, &result, false);
        const std::vector<Part> parts = ReadWithLengths(*converter, c.cType, c.bufferLengths, c.unit);
        ASSERT_EQ(c.expected.size(), parts.size());
        for (size_t i = 0; i < parts.size(); ++i)
        {
            EXPECT_EQ(c.expected[i].bytes, parts[i].bytes) << "part " << i;
            EXPECT_EQ(c.expected[i].length, parts[i].length) << "part " << i;
            EXPECT_EQ(c.expected[i].truncated, parts[i].truncated) << "part " << i;
        }
        // Nothing may be left once the last listed buffer took the end of the value, even where
        // that value was empty.
        EXPECT_FALSE(converter->HasMoreData());
        // Drops the truncation records of this case, since m_diag is shared by all of them.
        m_diag.Clear();
    }
}

TEST_F(OutputDataMultipartConverterTest, WideCopyKeepsRoomForAWideTerminator)
{
    MakeResult(SQL_WVARCHAR, ENC_UTF16_LE, Utf16("abcdefghijklmnopqrstuvwxy"));
    const std::vector<Part> parts = ReadParts(SQL_C_WCHAR, 10, false, 2);
    // Four 2-byte units and a 2-byte terminator fill the 10 bytes, so 25 characters need six full
    // parts and one with the single "y".
    ASSERT_EQ(7u, parts.size());
    EXPECT_EQ(Utf16("abcd"), parts[0].bytes);
    EXPECT_EQ(SQL_NO_TOTAL, parts[0].length);
    EXPECT_EQ(Utf16("y"), parts[6].bytes);
    EXPECT_EQ(2, parts[6].length);
    EXPECT_FALSE(parts[6].truncated);
}

TEST_F(OutputDataMultipartConverterTest, BufferWithoutRoomForATerminatorGetsNothing)
{
    struct Case
    {
        int16_t sqlType;
        EncodingType encoding;
        int16_t cType;
        SQLLEN bufferLength;
        bool bound;
        SQLLEN length;
    };
    // Neither a 0-byte buffer for narrow text nor a 1-byte buffer for wide text can hold even a
    // terminator. The bound cases still learn the full size of "hello", 5 bytes narrow or 10 in
    // UTF-16, while the streamed reads get SQL_NO_TOTAL.
    const Case kCases[] = {
        {SQL_VARCHAR, ENC_UTF8, SQL_C_CHAR, 0, false, SQL_NO_TOTAL},
        {SQL_VARCHAR, ENC_UTF8, SQL_C_CHAR, 0, true, 5},
        {SQL_WVARCHAR, ENC_UTF16_LE, SQL_C_WCHAR, 1, false, SQL_NO_TOTAL},
        {SQL_WVARCHAR, ENC_UTF16_LE, SQL_C_WCHAR, 1, true, 10},
        // Transcoded: the bound length is the converted length of the whole value.
        {SQL_VARCHAR, ENC_UTF8, SQL_C_WCHAR, 1, true, 10},
        {SQL_VARCHAR, ENC_UTF8, SQL_C_WCHAR, 0, false, SQL_NO_TOTAL},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(::testing::Message()
                     << c.sqlType << " " << c.cType << " " << c.bufferLength << " " << c.bound);
        FakeResult result;
        result.Columns().Add(c.sqlType, 100);
        result.Columns().GetColumn(0)->GetMetadata()->SetEncoding(c.encoding);
        result.AddRow({(SQL_WVARCHAR == c.sqlType) ? Utf16("hello") : std::string("hello")});
        AutoPtr<OutputDataMultipartConverter> converter =
            OutputDataMultipartConverter::MakeNewResultSetMultipartConverter(m_diag, 1, &result, c.bound);
        SqlCData target(c.cType);
        target.GetMetadata()->SetOctetLength(static_cast<uint32_t>(c.bufferLength));
        // Larger than the length given to the converter, so a terminator written despite the
        // missing room changes a byte that can be checked.
        uint8_t buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        target.SetDataPointer(buffer);
        converter->Restart();
        SQLLEN length = 12345;
        SQLLEN indicator = 12345;
        EXPECT_TRUE(converter->Convert(target, &length, &indicator, 1));
        EXPECT_EQ(c.length, length);
        // With separate variables a value that is not null sets the indicator to 0. Where a caller
        // passes one variable for both, the length has to be what remains in it.
        EXPECT_EQ(0, indicator);
        EXPECT_EQ(0xEE, buffer[0]);
    }
}

TEST_F(OutputDataMultipartConverterTest, NullNeedsAnIndicator)
{
    struct Case
    {
        int16_t sqlType;
        int16_t cType;
    };
    // The pairs take in copied text, transcoded text in both directions, raw binary and hex
    // digits, because null has to behave alike on each path.
    const Case kCases[] = {{SQL_VARCHAR, SQL_C_CHAR},     {SQL_VARCHAR, SQL_C_WCHAR},
                           {SQL_VARBINARY, SQL_C_BINARY}, {SQL_VARBINARY, SQL_C_CHAR},
                           {SQL_WVARCHAR, SQL_C_WCHAR},   {SQL_WVARCHAR, SQL_C_CHAR}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(::testing::Message() << c.sqlType << " to " << c.cType);
        FakeResult result;
        result.Columns().Add(c.sqlType, 100);
        result.AddRow({std::nullopt});
        AutoPtr<OutputDataMultipartConverter> converter =
            OutputDataMultipartConverter::MakeNewResultSetMultipartConverter(m_diag, 1, &result, false);
        SqlCData target(c.cType);
        target.GetMetadata()->SetOctetLength(16);
        uint8_t buffer[16];
        target.SetDataPointer(buffer);

        converter->Restart();
        SQLLEN length = 7;
        SQLLEN indicator = 7;
        EXPECT_FALSE(converter->Convert(target, &length, &indicator, 1));
        EXPECT_EQ(SQL_NULL_DATA, indicator);
        // For null the length variable keeps what the caller had in it; the indicator alone
        // carries the news.
        EXPECT_EQ(7, length);
        EXPECT_FALSE(converter->HasMoreData());

        // The null has already been delivered, so the value has to be started again before it can
        // be read without an indicator.
        converter->Restart();
        try
        {
            // Row 3 is the caller's number for the row and goes into the error unchanged, although
            // the result has a single row. The column comes from the number given to the factory.
            converter->Convert(target, &length, nullptr, 3);
            // Records the failure without leaving the test, so the remaining pairs still run.
            ADD_FAILURE() << "no error";
        }
        catch (DataWarningOrError& e)
        {
            EXPECT_TRUE(e.IsError());
            EXPECT_EQ(DIAG_INDICATOR_VAR_REQUIRED, e.GetStateKey());
            EXPECT_EQ(3, e.GetRowNumber());
            EXPECT_EQ(1, e.GetColumnNumber());
        }
    }
}

TEST_F(OutputDataMultipartConverterTest, BinaryIntoTextTakesTwoDigitsPerByte)
{
    // The explicit length of 10 is needed because the data contains a zero byte, which would
    // otherwise end the string.
    MakeResult(SQL_VARBINARY, ENC_UTF8, std::string("\x01\x23\x45\x67\x89\xAB\xCD\xEF\x00\xFF", 10));
    const std::vector<Part> parts = ReadParts(SQL_C_CHAR, 10, false);
    ASSERT_EQ(3u, parts.size());
    // Nine digits would fit beside the terminator, but a part ends on a whole byte when it can, so
    // 8 digits are used: 4 + 4 + 2 source bytes.
    EXPECT_EQ("01234567", parts[0].bytes);
    EXPECT_EQ(SQL_NO_TOTAL, parts[0].length);
    EXPECT_EQ("89ABCDEF", parts[1].bytes);
    EXPECT_EQ("00FF", parts[2].bytes);
    EXPECT_EQ(4, parts[2].length);
    EXPECT_FALSE(parts[2].truncated);
}

// Every call has the whole buffer, not the buffer less what earlier calls delivered.
TEST_F(OutputDataMultipartConverterTest, BinaryPartsFillTheWholeBufferEachCall)
{
    std::string value;
    for (int i = 0; i < 25; ++i)
    {
        value.push_back(static_cast<char>('A' + i));
    }
    MakeResult(SQL_VARBINARY, ENC_UTF8, value);
    struct Case
    {
        int16_t cType;
        SQLLEN bufferLength;
        std::vector<SQLLEN> lengths;
        std::vector<size_t> partBytes;
    };
    // Raw bytes need no terminator, so 25 bytes exactly fill a buffer of 25 and are not cut. As
    // hex the value is 50 digits, and a buffer of 21 takes 20 + 20 + 10. If earlier parts were
    // deducted from the buffer, the second call of the first case would have no room.
    const Case kCases[] = {
        {SQL_C_BINARY, 10, {SQL_NO_TOTAL, SQL_NO_TOTAL, 5}, {10, 10, 5}},
        {SQL_C_BINARY, 25, {25}, {25}},
        {SQL_C_CHAR, 21, {SQL_NO_TOTAL, SQL_NO_TOTAL, 10}, {20, 20, 10}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(::testing::Message() << c.cType << " " << c.bufferLength);
        AutoPtr<OutputDataMultipartConverter> converter =
            OutputDataMultipartConverter::MakeNewResultSetMultipartConverter(m_diag, 1, &m_result, false);
        SqlCData target(c.cType);
        target.GetMetadata()->SetOctetLength(static_cast<uint32_t>(c.bufferLength));
        // Not cleared between calls, so the amount to collect comes from partBytes and not from a
        // search for the end.
        std::vector<uint8_t> buffer(static_cast<size_t>(c.bufferLength));
        target.SetDataPointer(buffer.data());
        converter->Restart();
        std::string delivered;
        for (size_t i = 0; i < c.lengths.size(); ++i)
        {
            SQLLEN length = 0;
            // True is expected for every call but the last.
            EXPECT_EQ(i + 1 < c.lengths.size(), converter->Convert(target, &length, &length, 1)) << i;
            EXPECT_EQ(c.lengths[i], length) << i;
            delivered.append(reinterpret_cast<const char*>(buffer.data()), c.partBytes[i]);
        }
        EXPECT_FALSE(converter->HasMoreData());
        if (SQL_C_BINARY == c.cType)
        {
            EXPECT_EQ(value, delivered);
        }
        else
        {
            EXPECT_EQ("4142434445464748494A4B4C4D4E4F50515253545556575859", delivered);
        }
    }
}

TEST_F(OutputDataMultipartConverterTest, TranscodedTextNeverSplitsACharacter)
{
    // Twenty "é" in Latin-1 become 40 bytes of UTF-8 or 40 bytes of UTF-16.
    const std::string latin(20, '\xE9');
    struct Case
    {
        EncodingType appEncoding;
        EncodingType managerEncoding;
        int16_t cType;
        SQLLEN bufferLength;
        size_t unit;
        size_t parts;
        SQLLEN lastLength;
        size_t total;
    };
    // A buffer of 10 leaves 9 bytes beside a narrow terminator, enough for 4 two-byte characters
    // with one byte unused, so 20 characters take 5 parts. In UTF-32 the terminator has 4 bytes:
    // 14 - 4 = 10 holds 2 characters, which makes 10 parts, and 80 + 4 bytes fit in 100 at once.
    const Case kCases[] = {
        {ENC_UTF8, ENC_UTF16_LE, SQL_C_CHAR, 10, 1, 5, 8, 40},    // 4 characters of 2 bytes each time
        {ENC_UTF8, ENC_UTF16_LE, SQL_C_WCHAR, 10, 2, 5, 8, 40},   // 4 code units each time
        {ENC_UTF8, ENC_UTF32_LE, SQL_C_WCHAR, 14, 4, 10, 8, 80},  // 2 characters of 4 bytes each time
        {ENC_UTF8, ENC_UTF32_LE, SQL_C_WCHAR, 100, 4, 1, 80, 80}, // all at once
    };
    MakeResult(SQL_VARCHAR, ENC_LATIN1, latin);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(::testing::Message() << c.cType << " " << c.bufferLength << " " << c.unit);
        // These replace the fixture's encodings for one case, and must be in place before
        // ReadParts makes its converter.
        ScopedEncoding app(varav_wstring::s_appCharEncoding, c.appEncoding);
        ScopedEncoding manager(varav_wstring::s_driverManagerEncoding, c.managerEncoding);
        // 7 source characters do not divide into parts of 4 or 2, so the converter has to keep
        // converted text over from one call to the next.
        m_result.SetPartLimit(7); // the data store hands out odd-sized parts
        const std::vector<Part> parts = ReadParts(c.cType, c.bufferLength, false, c.unit);
        ASSERT_EQ(c.parts, parts.size());
        std::string all;
        for (size_t i = 0; i < parts.size(); ++i)
        {
            EXPECT_EQ((i + 1 < parts.size()) ? SQL_NO_TOTAL : c.lastLength, parts[i].length) << i;
            // In UTF-8 "é" is 2 bytes, so an odd size would mean a split character; for wide text
            // the size must be a multiple of the code unit.
            EXPECT_EQ(0u, parts[i].bytes.size() % ((1 == c.unit) ? 2 : c.unit)) << i;
            all += parts[i].bytes;
        }
        // The sum shows that no character was lost or delivered twice where two parts meet.
        EXPECT_EQ(c.total, all.size());
    }
}

TEST_F(OutputDataMultipartConverterTest, BoundTranscodedTextReportsTheWholeLength)
{
    MakeResult(SQL_VARCHAR, ENC_LATIN1, std::string(20, '\xE9'));
    m_result.SetPartLimit(7);
    const std::vector<Part> parts = ReadParts(SQL_C_CHAR, 10, true);
    ASSERT_EQ(1u, parts.size());
    // Four characters of 2 bytes fit beside the terminator. The length still counts all 20
    // characters, 40 bytes, so the converter has to work through the rest of the value after the
    // buffer is full.
    EXPECT_EQ(8u, parts[0].bytes.size());
    EXPECT_EQ(40, parts[0].length);
    EXPECT_TRUE(parts[0].truncated);
}

TEST_F(OutputDataMultipartConverterTest, OutputParameterComesInOnePart)
{
    AutoPtr<SqlTypeMetadata> metadata =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR);
    metadata->SetEncoding(ENC_UTF8);
    AutoPtr<SqlData> value = SqlDataFactory::GetInstance().CreateNewSqlData(metadata.Get());
    value->SetLength(12);
    // Copied without a terminator: the length set above bounds the value.
    std::memcpy(value->GetBuffer(), "hello, world", 12);
    // The converter receives a plain pointer to the value. Being declared later, it is destroyed
    // before the value it reads.
    AutoPtr<OutputDataMultipartConverter> converter =
        OutputDataMultipartConverter::MakeNewOutputParameterMultipartConverter(m_diag, 2, value.Get());
    SqlCData target(SQL_C_CHAR);
    target.GetMetadata()->SetOctetLength(6);
    char buffer[6];
    target.SetDataPointer(buffer);
    converter->Restart();
    SQLLEN length = 0;
    EXPECT_TRUE(converter->Convert(target, &length, &length, 1));
    EXPECT_STREQ("hello", buffer);
    // As for a bound column, the full 12 bytes are reported although 5 characters and a terminator
    // filled the buffer.
    EXPECT_EQ(12, length);
    // A second part cannot be asked of a parameter.
    EXPECT_THROW(converter->Convert(target, &length, &length, 1), ODBCInternalException);
}

TEST_F(OutputDataMultipartConverterTest, PairsThatNeedAMultipartConverter)
{
    struct Case
    {
        int16_t sqlType;
        int16_t cType;
        bool multipart;
    };
    // Both sides have to be character or binary data. A number or date on either side makes the
    // answer false, even where the other side is text, as with SQL_INTEGER to SQL_C_CHAR.
    const Case kCases[] = {
        {SQL_VARCHAR, SQL_C_CHAR, true},     {SQL_WLONGVARCHAR, SQL_C_WCHAR, true},
        {SQL_VARBINARY, SQL_C_CHAR, true},   {SQL_CHAR, SQL_C_BINARY, true},
        {SQL_INTEGER, SQL_C_CHAR, false},    {SQL_VARCHAR, SQL_C_SLONG, false},
        {SQL_TYPE_DATE, SQL_C_WCHAR, false}, {SQL_LONGVARBINARY, SQL_C_BINARY, true},
    };
    for (const Case& c : kCases)
    {
        EXPECT_EQ(c.multipart, OutputDataMultipartConverter::RequiresMultipartConverter(c.sqlType, c.cType))
            << c.sqlType << " " << c.cType;
    }
}

} // namespace
