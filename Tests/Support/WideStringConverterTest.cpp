/*
 * Exercises WideStringConverter in both directions, comparing converted text, byte counts,
 * truncation flags and raw buffer contents with expected values. Table-driven tests convert one
 * row at a time on the fixture's m_converter, with SCOPED_TRACE identifying the row in a failure.
 * Text enters as UTF-8 through Utf8 and comes back through AsUtf8, so the results also depend on
 * varav_wstring's own UTF-8 conversion. Other tests read GetIdleConverterCount once conversions
 * have finished, to check that borrowed converters return to their pool and are reused.
 */
#include "Support/WideStringConverter.h"

#include "Support/ErrorException.h"
#include "Support/varav_wstring.h"

#include <gtest/gtest.h>
#include <sql.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace Varav::Support;

namespace
{

varav_wstring Utf8(const std::string& in_text)
{
    varav_wstring text;
    text.SetFromUTF8(in_text);
    return text;
}

std::string AsUtf8(const varav_wstring& in_text)
{
    return in_text.GetAsUTF8();
}

// The explicit count keeps zero bytes in the result, so a wide-character buffer can be compared in
// full rather than up to its first zero.
std::string Bytes(const unsigned char* in_bytes, size_t in_count)
{
    return std::string(reinterpret_cast<const char*>(in_bytes), in_count);
}

// Tests compare the message key, which tells apart errors that share the ErrorException type.
std::string ErrorKey(const ErrorException& in_error)
{
    return in_error.GetMessageKeyOrText().GetAsUTF8();
}

class WideStringConverterTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture object for each TEST_F, so conversions made by one test do
    // not disturb the exact idle counts another expects.
    WideStringConverter m_converter;
};

TEST_F(WideStringConverterTest, ConvertToWStringReadsEachEncoding)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        int length; // -3 for SQL_NTS, else the byte count to read
        EncodingType encoding;
        std::string expectedUtf8;
    };
    // Rows with zero bytes pass an explicit size to std::string, since construction from a plain
    // literal would stop at the first zero. In the UTF-16LE pair row, 3D D8 00 DE reads as units
    // D83D DE00, which is U+1F600, or F0 9F 98 80 in UTF-8. The UTF-32BE row spells the same
    // character as 00 01 F6 00. With length 5, the odd-byte row yields two whole units and ignores
    // the fifth byte.
    const Case kCases[] = {
        {"utf8", "a\xC3\xA9\xF0\x9F\x98\x80", 7, ENC_UTF8, "a\xC3\xA9\xF0\x9F\x98\x80"},
        {"utf8 nts", std::string("ab\0", 3), SQL_NTS, ENC_UTF8, "ab"},
        {"utf16le odd byte dropped", std::string("a\0b\0c", 5), 5, ENC_UTF16_LE, "ab"},
        {"utf16le pair", std::string("\x3D\xD8\x00\xDE", 4), 4, ENC_UTF16_LE, "\xF0\x9F\x98\x80"},
        {"utf16le nts", std::string("a\0b\0\0\0", 6), SQL_NTS, ENC_UTF16_LE, "ab"},
        {"utf16be nts", std::string("\0a\0b\0\0", 6), SQL_NTS, ENC_UTF16_BE, "ab"},
        {"utf32le nts", std::string("a\0\0\0b\0\0\0\0\0\0\0", 12), SQL_NTS, ENC_UTF32_LE, "ab"},
        {"utf32be", std::string("\0\x01\xF6\x00", 4), 4, ENC_UTF32_BE, "\xF0\x9F\x98\x80"},
        {"latin1", "\xE9", 1, ENC_LATIN1, "\xC3\xA9"},
        {"cp1252 euro", "\x80", 1, ENC_CP1252, "\xE2\x82\xAC"},
        {"shift_jis", "a\x82\xA0", 3, ENC_SJIS, "a\xE3\x81\x82"},
        {"gbk", "\xC4\xE3", 2, ENC_GBK, "\xE4\xBD\xA0"},
        {"ebcdic", "\xC1\x81", 2, ENC_IBM037, "Aa"},
        // Illegal input becomes the substitution character instead of failing.
        {"illegal utf8", "\xE9", 1, ENC_UTF8, "\xEF\xBF\xBD"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        varav_wstring out;
        m_converter.ConvertToWString(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.length,
                                     c.encoding, out);
        EXPECT_EQ(c.expectedUtf8, AsUtf8(out));
    }
}

// A null pointer gives the null string, equal to a default-constructed varav_wstring, even when
// the length is 5. A real pointer with no characters gives an empty string that must compare
// unequal to null.
TEST_F(WideStringConverterTest, NullAndEmptyInputsDiffer)
{
    for (EncodingType enc : {ENC_UTF8, ENC_UTF16_LE, ENC_UTF32_LE, ENC_SJIS})
    {
        SCOPED_TRACE(enc);
        // Starting from "old" shows that the output is really replaced, since a call that left it
        // alone would fail the check.
        varav_wstring out = Utf8("old");
        m_converter.ConvertToWString(nullptr, 5, enc, out);
        EXPECT_EQ(varav_wstring(), out);

        // Four zero bytes make one whole terminator even for UTF-32, the widest unit in this loop,
        // so the SQL_NTS scan below ends inside the array.
        const unsigned char zeros[4] = {0, 0, 0, 0};
        out = Utf8("old");
        m_converter.ConvertToWString(zeros, 0, enc, out);
        EXPECT_NE(varav_wstring(), out);
        EXPECT_EQ(0, out.GetLength());

        out = Utf8("old");
        m_converter.ConvertToWString(zeros, SQL_NTS, enc, out);
        EXPECT_NE(varav_wstring(), out);
        EXPECT_EQ(0, out.GetLength());
    }
}

TEST_F(WideStringConverterTest, ConvertFromWStringTruncatesAndReportsNeededLength)
{
    struct Case
    {
        const char* name;
        std::string textUtf8;
        EncodingType encoding;
        int bufferLength;
        // For UTF-16LE this is the number of bytes copied, so a 5-byte buffer for "abc" gives 4.
        // For the other encodings it is the full length needed, so UTF-8 "abc" in 2 bytes gives 3.
        int expectedResult;
        bool expectedTruncated;
        std::string expectedBytes; // the first bytes of the buffer that must match
    };
    // A '#' in the expected bytes marks the first byte that must stay untouched. A terminator is
    // written only if room remains: UTF-8 "abc" gets one in 4 bytes but not in 3, and neither case
    // counts as truncated. In the 13-byte GBK row, 12 letters leave one byte for a two-byte
    // character, so that byte is zeroed. The ISO-2022-JP row needs 1 + 3 + 2 + 3 = 9 bytes,
    // counting the escapes around the character. The split literal before "b" stops the hex escape
    // from absorbing that letter.
    const Case kCases[] = {
        {"utf16le fits, no terminator", "abc", ENC_UTF16_LE, 6, 6, false, std::string("a\0b\0c\0#", 7)},
        {"utf16le odd buffer", "abc", ENC_UTF16_LE, 5, 4, true, std::string("a\0b\0#", 5)},
        {"utf16le zero buffer", "abc", ENC_UTF16_LE, 0, 0, true, "#"},
        // Never half of a surrogate pair: the cut falls before the whole pair.
        {"utf16le cut before pair", "a\xF0\x9F\x98\x80", ENC_UTF16_LE, 4, 2, true, std::string("a\0#", 3)},
        {"utf16le cut after pair",
         "a\xF0\x9F\x98\x80"
         "b",
         ENC_UTF16_LE, 6, 6, true, std::string("a\0\x3D\xD8\x00\xDE#", 7)},
        {"utf8 cut", "abc", ENC_UTF8, 2, 3, true, "ab#"},
        {"utf8 exact", "abc", ENC_UTF8, 3, 3, false, "abc#"},
        {"utf8 room for nul", "abc", ENC_UTF8, 4, 3, false, std::string("abc\0", 4)},
        {"latin1 unmappable", "\xE2\x82\xAC", ENC_LATIN1, 4, 1, false, std::string("\x1A\0", 2)},
        {"shift_jis", "\xE3\x81\x82", ENC_SJIS, 3, 2, false, std::string("\x82\xA0\0", 3)},
        // Characters cut by the end of the target are left out whole and their bytes zeroed.
        {"utf8 cut inside 4-byte", "a\xF0\x9F\x98\x80", ENC_UTF8, 4, 5, true, std::string("a\0\0\0#", 5)},
        {"utf16be cut inside pair", "a\xF0\x9F\x98\x80", ENC_UTF16_BE, 5, 6, true,
         std::string("\0a\0\0\0#", 6)},
        {"utf32le cut", "ab", ENC_UTF32_LE, 7, 8, true, std::string("a\0\0\0\0\0\0#", 8)},
        {"shift_jis cut inside", "ab\xE3\x81\x82", ENC_SJIS, 3, 4, true, std::string("ab\0#", 4)},
        {"gbk long cut inside", "abcdefghijkl\xE6\xBC\xA2z", ENC_GBK, 13, 15, true,
         std::string("abcdefghijkl\0#", 14)},
        {"gbk long exact", "abcdefghijkl\xE6\xBC\xA2z", ENC_GBK, 14, 15, true,
         std::string("abcdefghijkl\x9D\x68#", 15)},
        {"iso-2022-jp cut in escape", "a\xE3\x81\x82", ENC_ISO_2022_LOCALE_JA_VERSION_1, 4, 9, true,
         std::string("a\0\0\0#", 5)},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        unsigned char buffer[32];
        std::memset(buffer, '#', sizeof(buffer));
        // Starting from the opposite value makes the check fail if the converter never sets the
        // flag.
        bool truncated = !c.expectedTruncated;
        const int result =
            m_converter.ConvertFromWString(Utf8(c.textUtf8), buffer, c.bufferLength, c.encoding, truncated);
        EXPECT_EQ(c.expectedResult, result);
        EXPECT_EQ(c.expectedTruncated, truncated);
        EXPECT_EQ(c.expectedBytes, Bytes(buffer, c.expectedBytes.size()));
    }
}

// Null text yields length 0, clears the truncated flag and does not even write a terminator,
// although the buffer has room for one.
TEST_F(WideStringConverterTest, ConvertFromNullTextWritesNothing)
{
    unsigned char buffer[4] = {'#', '#', '#', '#'};
    bool truncated = true;
    EXPECT_EQ(0, m_converter.ConvertFromWString(varav_wstring(), buffer, 4, ENC_UTF8, truncated));
    EXPECT_FALSE(truncated);
    EXPECT_EQ('#', buffer[0]);
}

TEST_F(WideStringConverterTest, NoTargetMeasuresOnly)
{
    // A caller may ask for the needed length with no buffer at all; nothing is written then.
    struct Case
    {
        const char* name;
        std::string textUtf8;
        EncodingType encoding;
        int expectedResult;
        bool expectedTruncated;
    };
    // UTF-16LE returns 0 for "abc" because its result counts copied bytes, so with this encoding
    // the return value cannot be used to size a buffer. Any non-empty text counts as truncated
    // here, while empty text does not.
    const Case kCases[] = {
        {"utf8", "a\xF0\x9F\x98\x80", ENC_UTF8, 5, true},
        {"utf16le copies nothing", "abc", ENC_UTF16_LE, 0, true},
        {"utf32le", "ab", ENC_UTF32_LE, 8, true},
        {"shift_jis", "a\xE3\x81\x82", ENC_SJIS, 3, true},
        {"empty text", "", ENC_SJIS, 0, false},
        {"empty utf16le text", "", ENC_UTF16_LE, 0, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        bool truncated = !c.expectedTruncated;
        EXPECT_EQ(c.expectedResult,
                  m_converter.ConvertFromWString(Utf8(c.textUtf8), nullptr, 0, c.encoding, truncated));
        EXPECT_EQ(c.expectedTruncated, truncated);
    }
}

TEST_F(WideStringConverterTest, NegativeBufferLengthIsRefused)
{
    unsigned char buffer[4];
    bool truncated = false;
    // UTF-16LE and UTF-8 report their results differently in the truncation test, so the refusal
    // is checked for both.
    for (EncodingType enc : {ENC_UTF16_LE, ENC_UTF8})
    {
        SCOPED_TRACE(enc);
        try
        {
            m_converter.ConvertFromWString(Utf8("abc"), buffer, -5, enc, truncated);
            // FAIL records the failure and returns from the test, so a missing exception in the
            // first round also skips the second encoding.
            FAIL() << "no error";
        }
        catch (const ErrorException& e)
        {
            EXPECT_EQ("ICUConvErrNotRecog", ErrorKey(e));
        }
    }
}

// Lengths are in bytes of the target encoding, without a terminator or byte order mark: U+1F600
// takes 4 bytes both as one UTF-32 unit and as a UTF-16 surrogate pair. Null and empty text both
// measure 0.
TEST_F(WideStringConverterTest, GetLengthAsEncoding)
{
    struct Case
    {
        std::string textUtf8;
        EncodingType encoding;
        int expected;
    };
    const Case kCases[] = {
        {"\xC3\xA9", ENC_UTF8, 2},
        {"\xC3\xA9", ENC_LATIN1, 1},
        {"\xC3\xA9", ENC_UTF16_LE, 2},
        {"\xF0\x9F\x98\x80", ENC_UTF32_LE, 4},
        {"\xF0\x9F\x98\x80", ENC_UTF16_BE, 4},
        {"\xE3\x81\x82", ENC_SJIS, 2},
        {"", ENC_UTF8, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.textUtf8 + " " + std::to_string(c.encoding));
        EXPECT_EQ(c.expected, m_converter.GetLengthAsEncoding(Utf8(c.textUtf8), c.encoding));
    }
    EXPECT_EQ(0, m_converter.GetLengthAsEncoding(varav_wstring(), ENC_UTF8));
}

// The scan must step in whole code units and return bytes before the terminator. In the UTF-16LE
// row the bytes are a 0 b 0 0 0: an unaligned search for two zeros would stop at offset 3, inside
// the letter b, while the unit at offset 4 is the real end.
TEST_F(WideStringConverterTest, NulTerminatedLengths)
{
    struct Case
    {
        std::string bytes;
        EncodingType encoding;
        int expected;
    };
    const Case kCases[] = {
        {std::string("a\0\0\0b\0\0\0\0\0\0\0", 12), ENC_UTF32_LE, 8},
        {std::string("a\0b\0\0\0", 6), ENC_UTF16_LE, 4},
        {std::string("\0", 1), ENC_UTF8, 0},
        // Big-endian text starting with ASCII has a zero first byte; only a whole zero unit ends it.
        {std::string("\0a\0b\0\0", 6), ENC_UTF16_BE, 4},
        {std::string("\0\0\0a\0\0\0b\0\0\0\0", 12), ENC_UTF32_BE, 8},
        {std::string("\x82\xA0\0", 3), ENC_SJIS, 2},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.encoding);
        EXPECT_EQ(c.expected, m_converter.GetNulTerminatedStringLength(c.bytes.data(), c.encoding));
    }
}

TEST_F(WideStringConverterTest, AsciiToAndFromWideUnits)
{
    char narrow[8];
    const unsigned char ab16[] = {'a', 0, 'b', 0};
    std::memset(narrow, '#', sizeof(narrow));
    // The capacity counts the terminator, so "ab" needs 3 chars. With 2 the call below fails and
    // leaves the target untouched.
    EXPECT_TRUE(m_converter.ConvertToASCIIString(ab16, 4, ENC_UTF16_LE, narrow, 3));
    EXPECT_EQ(std::string("ab\0", 3), std::string(narrow, 3));

    std::memset(narrow, '#', sizeof(narrow));
    EXPECT_FALSE(m_converter.ConvertToASCIIString(ab16, 4, ENC_UTF16_LE, narrow, 2));
    EXPECT_EQ('#', narrow[0]);

    // These bytes are U+0141, whose low byte is the letter A. The call reports failure because the
    // character is not ASCII, yet the low byte has already been stored, so the target's content
    // means nothing after a false result.
    const unsigned char lstroke[] = {0x41, 0x01};
    EXPECT_FALSE(m_converter.ConvertToASCIIString(lstroke, 2, ENC_UTF16_LE, narrow, 8));
    EXPECT_EQ('A', narrow[0]);

    const unsigned char ab32be[] = {0, 0, 0, 'a', 0, 0, 0, 'b'};
    EXPECT_TRUE(m_converter.ConvertToASCIIString(ab32be, 8, ENC_UTF32_BE, narrow, 8));
    EXPECT_STREQ("ab", narrow);

    unsigned char wide[8];
    std::memset(wide, '#', sizeof(wide));
    // The last argument asks for a terminator of one full unit: two letters plus the terminator
    // take 6 bytes in UTF-16, so 5 is refused. With false, the UTF-32 call further down fills
    // exactly 8 bytes and adds none.
    EXPECT_TRUE(m_converter.ConvertFromASCIIString("ab", 2, wide, 6, ENC_UTF16_BE, true));
    EXPECT_EQ(std::string("\0a\0b\0\0", 6), Bytes(wide, 6));
    EXPECT_FALSE(m_converter.ConvertFromASCIIString("ab", 2, wide, 5, ENC_UTF16_BE, true));

    std::memset(wide, '#', sizeof(wide));
    EXPECT_TRUE(m_converter.ConvertFromASCIIString("ab", 2, wide, 8, ENC_UTF32_LE, false));
    EXPECT_EQ(std::string("a\0\0\0b\0\0\0", 8), Bytes(wide, 8));
}

TEST_F(WideStringConverterTest, EveryEncodingRoundTripsThroughItsPool)
{
    // The loop relies on encoding values running from 0 to NUM_ENCODING_TYPES - 1 without gaps, so
    // a newly added encoding is covered without editing the test.
    for (int value = 0; value < NUM_ENCODING_TYPES; ++value)
    {
        const EncodingType enc = static_cast<EncodingType>(value);
        SCOPED_TRACE(value);
        unsigned char buffer[64];
        bool truncated = true;
        const int length =
            m_converter.ConvertFromWString(Utf8("Az0"), buffer, sizeof(buffer), enc, truncated);
        EXPECT_FALSE(truncated);
        EXPECT_EQ(length, m_converter.GetLengthAsEncoding(Utf8("Az0"), enc));
        varav_wstring back;
        m_converter.ConvertToWString(buffer, length, enc, back);
        EXPECT_EQ("Az0", AsUtf8(back));
        // Three calls on this encoding leave a single idle converter, so each call must have
        // returned the one it borrowed for the next to reuse. UTF-16LE leaves none in its pool.
        EXPECT_EQ(ENC_UTF16_LE == enc ? 0u : 1u, m_converter.GetIdleConverterCount(enc));
    }
}

TEST_F(WideStringConverterTest, UnknownEncodingIsRefused)
{
    varav_wstring out;
    const unsigned char bytes[] = {'a'};
    try
    {
        // The test depends on 117 not being a supported encoding, so it needs another number if
        // that value is ever assigned.
        m_converter.ConvertToWString(bytes, 1, static_cast<EncodingType>(117), out);
        FAIL() << "no error";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("EncodingNotRecog", ErrorKey(e));
    }
}

TEST_F(WideStringConverterTest, ConcurrentConversionsBorrowTheirOwnConverters)
{
    const int THREADS = 8;
    std::vector<std::thread> threads;
    // Sized before any thread starts, so the elements never move. Each thread increments only its
    // own slot, which needs no lock, and the main thread reads the slots after joining.
    std::vector<int> failures(THREADS, 0);
    for (int t = 0; t < THREADS; ++t)
    {
        threads.emplace_back(
            [this, t, &failures]()
            {
                // The thread number makes each text different, so output mixed up between threads
                // shows as a mismatch.
                const std::string text = "\xE3\x81\x82-" + std::to_string(t);
                for (int i = 0; i < 200; ++i)
                {
                    unsigned char buffer[32];
                    bool truncated = false;
                    const int length =
                        m_converter.ConvertFromWString(Utf8(text), buffer, 32, ENC_SJIS, truncated);
                    varav_wstring back;
                    m_converter.ConvertToWString(buffer, length, ENC_SJIS, back);
                    if (AsUtf8(back) != text)
                    {
                        ++failures[t];
                    }
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    for (int t = 0; t < THREADS; ++t)
    {
        EXPECT_EQ(0, failures[t]) << t;
    }
    // At least one converter must have come back. More than 8 would mean that converters were
    // created beyond one per thread, since each thread runs its conversions one after another.
    const size_t idle = m_converter.GetIdleConverterCount(ENC_SJIS);
    EXPECT_GE(idle, 1u);
    EXPECT_LE(idle, static_cast<size_t>(THREADS));
}

TEST_F(WideStringConverterTest, ConverterIsReusedAfterTruncation)
{
    unsigned char buffer[16];
    bool truncated = false;
    // The two characters need 4 bytes in Shift_JIS, so a 3-byte buffer cuts inside the second and
    // stops the conversion midway.
    m_converter.ConvertFromWString(Utf8("\xE3\x81\x82\xE3\x81\x84"), buffer, 3, ENC_SJIS, truncated);
    EXPECT_TRUE(truncated);
    EXPECT_EQ(1u, m_converter.GetIdleConverterCount(ENC_SJIS));
    // The same pooled converter serves this call. Anything left over from the cut character would
    // change the length of 1 or the bytes before the terminator.
    const int length = m_converter.ConvertFromWString(Utf8("x"), buffer, 16, ENC_SJIS, truncated);
    EXPECT_FALSE(truncated);
    EXPECT_EQ(1, length);
    EXPECT_EQ(std::string("x\0", 2), Bytes(buffer, 2));
    EXPECT_EQ(1u, m_converter.GetIdleConverterCount(ENC_SJIS));
}

} // namespace
