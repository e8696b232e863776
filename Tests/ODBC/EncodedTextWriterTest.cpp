/*
 * Checks how a text is written into a caller's buffer in a chosen encoding.
 * EncodedTextWriter::Write returns whether the text was cut and reports the full length without
 * the terminator, in bytes or in code units as the caller asks. The tests compare the buffer with
 * the text encoded by a helper and use 0xEE as filler, so a byte that should not have been touched
 * shows up. The last test covers the narrowing of such a length to SQLSMALLINT.
 */
#include "ODBC/EncodedTextWriter.h"
#include "Support/ErrorException.h"

#include "Common/EncodingTestUtils.h"
#include "Common/ScopedPlatform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Varav::ODBC;
using namespace Varav::Support;
using Varav::Tests::Encode;
using Varav::Tests::ScopedPlatform;
using Varav::Tests::Utf8Text;

namespace
{

class EncodedTextWriterTest : public ::testing::Test
{
protected:
    // A member, so that the platform object is set up before each test body and taken down after
    // it.
    ScopedPlatform m_platform;
};

// Text in every unit size, cut so that only whole characters and a terminator are written.
TEST_F(EncodedTextWriterTest, CutsOnCharacterBoundaries)
{
    // a, e-acute, euro, a character outside the BMP, b.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" "b";
    struct Case
    {
        EncodingType m_encoding;
        SQLLEN m_bufferLength;
        bool m_inBytes;
        // Null means that nothing may be written, while an empty string means that the terminator
        // alone is written.
        const char* m_expectedUtf8;
        // The length of the whole text even when it was cut, in the same measure as
        // m_bufferLength.
        SQLLEN m_fullLength;
        bool m_truncated;
    };
    // In UTF-8 the characters take 1, 2, 3, 4 and 1 bytes, 11 in all. A buffer of 10 bytes still
    // ends after the euro sign, because the next character needs 6 + 4 bytes and the terminator
    // one more. In UTF-16 that character is a surrogate pair and must not be split: 5 units hold
    // only three characters and a terminator, 6 units hold four.
    const Case cases[] = {
        {ENC_UTF8, 0, true, nullptr, 11, true},
        {ENC_UTF8, 1, true, "", 11, true},
        {ENC_UTF8, 3, true, "a", 11, true},
        {ENC_UTF8, 4, true, "a\xC3\xA9", 11, true},
        {ENC_UTF8, 6, true, "a\xC3\xA9", 11, true},
        {ENC_UTF8, 7, true, "a\xC3\xA9\xE2\x82\xAC", 11, true},
        {ENC_UTF8, 10, true, "a\xC3\xA9\xE2\x82\xAC", 11, true},
        {ENC_UTF8, 11, true, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 11, true},
        {ENC_UTF8, 12, true, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" "b", 11, false},
        {ENC_UTF16_LE, 4, false, "a\xC3\xA9\xE2\x82\xAC", 6, true},
        {ENC_UTF16_LE, 5, false, "a\xC3\xA9\xE2\x82\xAC", 6, true},
        {ENC_UTF16_LE, 6, false, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 6, true},
        {ENC_UTF16_LE, 7, false, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" "b", 6, false},
        {ENC_UTF16_BE, 10, true, "a\xC3\xA9\xE2\x82\xAC", 12, true},
        // A byte size is rounded down to whole units: 11 bytes hold 5 units.
        {ENC_UTF16_LE, 11, true, "a\xC3\xA9\xE2\x82\xAC", 12, true},
        {ENC_UTF16_LE, 1, true, nullptr, 12, true},
        {ENC_UTF32_LE, 4, false, "a\xC3\xA9\xE2\x82\xAC", 5, true},
        {ENC_UTF32_LE, 5, false, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 5, true},
        {ENC_UTF32_BE, 24, true, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" "b", 20, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_encoding) + " / " + std::to_string(c.m_bufferLength));
        const size_t unit = (ENC_UTF8 == c.m_encoding) ? 1 : ((ENC_UTF16_LE == c.m_encoding) || (ENC_UTF16_BE == c.m_encoding)) ? 2 : 4;
        const size_t capacity = c.m_inBytes ? static_cast<size_t>(c.m_bufferLength) : unit * c.m_bufferLength;
        // Eight spare bytes follow the stated size, so a write past the end lands in memory the
        // test owns and can inspect. They also make buffer[0] valid when the size is 0.
        std::vector<unsigned char> buffer(capacity + 8, 0xEE);
        SQLLEN full = -1;
        EXPECT_EQ(c.m_truncated, EncodedTextWriter::Write(Utf8Text(text), c.m_encoding, buffer.data(),
                                                          c.m_bufferLength, c.m_inBytes, full));
        EXPECT_EQ(c.m_fullLength, full);
        if (nullptr == c.m_expectedUtf8)
        {
            EXPECT_EQ(0xEE, buffer[0]);
            continue;
        }
        const std::string expected = Encode(c.m_expectedUtf8, c.m_encoding);
        // Stops here if the expected text and its terminator would not fit, since the comparisons
        // below would then read into the spare bytes.
        ASSERT_LE(expected.size() + unit, capacity);
        EXPECT_EQ(expected, std::string(reinterpret_cast<const char*>(buffer.data()), expected.size()));
        // The terminator is one whole code unit, so two or four zero bytes in the wider encodings.
        EXPECT_EQ(std::string(unit, '\0'), std::string(reinterpret_cast<const char*>(buffer.data()) + expected.size(), unit));
        // Nothing past the buffer.
        EXPECT_EQ(0xEE, buffer[capacity]);
    }
}

// Single- and double-byte legacy encodings are cut on their own character boundaries too.
TEST_F(EncodedTextWriterTest, LegacyEncodings)
{
    // Two Japanese characters, two bytes each in Shift-JIS.
    const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC";
    std::vector<unsigned char> buffer(8, 0xEE);
    SQLLEN full = 0;
    // The text needs 4 bytes and the terminator a fifth, so only the first character fits: 2 bytes
    // and the terminator, 3 in all. Half of the second character must not fill the byte left over.
    EXPECT_TRUE(EncodedTextWriter::Write(Utf8Text(japanese), ENC_SJIS, buffer.data(), 4, true, full));
    EXPECT_EQ(4, full);
    EXPECT_EQ(Encode("\xE6\x97\xA5", ENC_SJIS) + std::string(1, '\0'),
              std::string(reinterpret_cast<const char*>(buffer.data()), 3));
    EXPECT_EQ(0xEE, buffer[4]);

    // Three one-byte characters and the terminator fill the 4 bytes exactly, so nothing is cut.
    EXPECT_FALSE(EncodedTextWriter::Write(Utf8Text("\xC3\xA9t\xC3\xA9"), ENC_LATIN1, buffer.data(), 4, true, full));
    EXPECT_EQ(3, full);
    EXPECT_STREQ("\xE9t\xE9", reinterpret_cast<const char*>(buffer.data()));
}

TEST_F(EncodedTextWriterTest, MeasuresWithoutBufferAndRefusesNegativeLength)
{
    SQLLEN full = 0;
    // A null buffer only asks for the length and does not count as cut, unlike a real buffer of
    // size 0 in the cases below. Three characters in UTF-16 give 6 bytes.
    EXPECT_FALSE(EncodedTextWriter::Write(varav_wstring("abc"), ENC_UTF16_LE, nullptr, 0, true, full));
    EXPECT_EQ(6, full);
    EXPECT_FALSE(EncodedTextWriter::Write(varav_wstring(), ENC_UTF8, nullptr, 0, true, full));
    EXPECT_EQ(0, full);
    EXPECT_EQ(3, EncodedTextWriter::GetLength(varav_wstring("abc"), ENC_UTF32_LE, false));

    unsigned char buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    try
    {
        EncodedTextWriter::Write(varav_wstring("abc"), ENC_UTF8, buffer, -1, true, full);
        FAIL() << "negative length accepted";
    }
    catch (ErrorException& e)
    {
        EXPECT_EQ(DIAG_INVALID_STR_OR_BUFFER_LEN, e.GetStateKey());
    }
    EXPECT_EQ(0xEE, buffer[0]);

    // A text goes out with its terminator: an empty one into a buffer without room for the
    // terminator does not fit either, whatever the encoding; nothing is written. With room for
    // the terminator alone it fits.
    struct EmptyCase
    {
        EncodingType encoding;
        bool isLengthInBytes;
        SQLLEN bufferLength;
        bool isCut;
    };
    // Sizes in bytes are rounded down to whole units first, so 1 byte for UTF-16 or 3 bytes for
    // UTF-32 leave no room even for a terminator.
    const EmptyCase kEmptyCases[] = {
        {ENC_UTF8, true, 0, true},      {ENC_UTF8, true, 1, false},      {ENC_UTF16_LE, true, 0, true},
        {ENC_UTF16_LE, true, 1, true},  {ENC_UTF16_LE, true, 2, false},  {ENC_UTF16_LE, false, 0, true},
        {ENC_UTF16_LE, false, 1, false}, {ENC_UTF32_LE, true, 3, true},  {ENC_UTF32_LE, true, 4, false},
    };
    for (const EmptyCase& c : kEmptyCases)
    {
        SCOPED_TRACE(c.bufferLength);
        std::memset(buffer, 0xEE, sizeof(buffer));
        // A value Write should never report here, so a length it failed to set is noticed.
        full = 99;
        EXPECT_EQ(c.isCut, EncodedTextWriter::Write(varav_wstring(""), c.encoding, buffer, c.bufferLength,
                                                    c.isLengthInBytes, full));
        EXPECT_EQ(0, full);
        const size_t unit = (ENC_UTF8 == c.encoding) ? 1 : ((ENC_UTF16_LE == c.encoding) ? 2 : 4);
        for (size_t i = 0; i < sizeof(buffer); ++i)
        {
            // Only the bytes of the terminator may change, and only if it fitted: UTF-16 with 2
            // bytes gives zeros at 0 and 1 and leaves 2 and 3 as filler.
            EXPECT_EQ((c.isCut || (i >= unit)) ? 0xEE : 0x00, buffer[i]) << "byte " << i;
        }
    }
}

TEST_F(EncodedTextWriterTest, SmallLengthNeverWraps)
{
    struct Case
    {
        SQLLEN m_length;
        SQLSMALLINT m_expected;
        bool m_truncated;
    };
    // The length is capped at 32767, the largest SQLSMALLINT. A plain cast would typically turn
    // 32768 into -32768 and 70000 into 4464, which looks like a valid length.
    const Case cases[] = {{0, 0, false}, {32767, 32767, false}, {32768, 32767, true}, {70000, 32767, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_length);
        bool truncated = false;
        EXPECT_EQ(c.m_expected, EncodedTextWriter::ToSmallLength(c.m_length, truncated));
        EXPECT_EQ(c.m_truncated, truncated);
    }
}

} // namespace
