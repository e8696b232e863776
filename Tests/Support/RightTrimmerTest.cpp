/*
 * Checks how RightTrimmer removes trailing blanks and tabs from raw bytes and from a SqlData value
 * in several encodings. CreateRightTrimmer supplies a trimmer for one encoding, and RightTrim
 * answers with a pair: the start of the text and its remaining length in bytes. One table holds
 * encodings whose result must point into the caller's own bytes, the other an encoding whose
 * result must lie elsewhere. The tests of the second kind run on a fixture that starts the
 * platform before each test and stops it afterwards.
 */
#include "Support/RightTrimmer.h"

#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypedDataWrapper/SqlData.h"

#include <gtest/gtest.h>

#include <string>

namespace Varav
{
namespace Support
{
namespace
{

struct Case
{
    const char* name;
    int encoding;
    std::string bytes;
    // Expected length in bytes, not characters: in UTF-16LE an "a" with two blanks after it is 6
    // bytes going in and 2 coming out.
    unsigned int length;
};

// The explicit length keeps the embedded zeros; without it the string would end at the first zero
// and hold just "a". It must stand before the table, which reads it during its own initialization.
const std::string U16LE_A_SPACE = std::string("a\0 \0", 4);

// The wide cases show that whole units are compared. In UTF-16LE the bytes 00 20 form U+2000, so
// the final 0x20 must stay although it looks like an 8-bit blank. An incomplete unit at the end is
// dropped first: 5 bytes become 4, then the blank goes and 2 remain.
const Case IN_PLACE_CASES[] = {
    {"8-bit blanks", ENC_UTF8, "ab \t ", 2},
    {"8-bit only blanks", ENC_LATIN1, "   ", 0},
    {"8-bit empty", ENC_UTF8, "", 0},
    {"8-bit inner blank stays", 6, "a b  ", 3},
    {"UTF-8 multibyte", ENC_UTF8, "\xc3\xa9 \t", 2},
    {"UTF-16LE", ENC_UTF16_LE, std::string("a\0 \0\t\0", 6), 2},
    {"UTF-16LE stray byte", ENC_UTF16_LE, U16LE_A_SPACE + "x", 2},
    {"UTF-16LE U+2000 is no blank", ENC_UTF16_LE, std::string("a\0\0 ", 4), 4},
    {"UTF-16BE", ENC_UTF16_BE, std::string("\0a\0 ", 4), 2},
    {"UTF-16BE U+2000 is no blank", ENC_UTF16_BE, std::string("\0a \0", 4), 4},
    {"UTF-32LE", ENC_UTF32_LE, std::string("a\0\0\0 \0\0\0\t\0\0\0", 12), 4},
    {"UTF-32LE below one unit", ENC_UTF32_LE, std::string("a\0\0", 3), 0},
    {"UTF-32BE", ENC_UTF32_BE, std::string("\0\0\0a\0\0\0 ", 8), 4},
    {"UTF-32BE only blanks", ENC_UTF32_BE, std::string("\0\0\0\t\0\0\0 ", 8), 0},
};

TEST(RightTrimmerTest, InPlaceTrimmersKeepThePointer)
{
    for (const Case& c : IN_PLACE_CASES)
    {
        SCOPED_TRACE(c.name);
        AutoPtr<RightTrimmer> trimmer =
            RightTrimmer::CreateRightTrimmer(static_cast<EncodingType>(c.encoding));
        const unsigned char* data = reinterpret_cast<const unsigned char*>(c.bytes.data());
        const RightTrimmer::Result result =
            trimmer->RightTrim(data, static_cast<unsigned int>(c.bytes.size()));
        // Equal pointers prove that nothing was copied; this must hold even where the trimmed
        // length is 0.
        EXPECT_EQ(data, result.first);
        EXPECT_EQ(c.length, result.second);
    }
    AutoPtr<RightTrimmer> trimmer = RightTrimmer::CreateRightTrimmer(ENC_UTF16_LE);
    // With a null pointer the stated length of 10 must be ignored, not read.
    EXPECT_EQ(RightTrimmer::Result(nullptr, 0), trimmer->RightTrim(nullptr, 10));
}

// A value over a fixed byte string.
class BytesValue : public SqlData
{
public:
    explicit BytesValue(const std::string& in_bytes) : SqlData(nullptr), m_bytes(in_bytes)
    {
        // The trimmer is handed the value without a separate length, so the length field has to
        // match the stored bytes.
        SetLengthField(static_cast<uint32_t>(m_bytes.size()));
    }

    void* GetBuffer() override { return &m_bytes[0]; }

private:
    std::string m_bytes;
};

TEST(RightTrimmerTest, SqlValues)
{
    AutoPtr<RightTrimmer> trimmer = RightTrimmer::CreateRightTrimmer(ENC_UTF8);
    BytesValue value("abc \t ");
    const RightTrimmer::Result result = trimmer->RightTrim(value);
    EXPECT_EQ(value.GetBuffer(), result.first);
    EXPECT_EQ(3u, result.second);

    // The six bytes are still in place; the null flag alone must turn the result into a null
    // pointer and length 0.
    value.SetNull(true);
    EXPECT_EQ(RightTrimmer::Result(nullptr, 0), trimmer->RightTrim(value));
}

class CopyingRightTrimmerTest : public ::testing::Test
{
protected:
    CopyingRightTrimmerTest() { Platform::InitializePlatform(false); }

    ~CopyingRightTrimmerTest() { Platform::UninitializePlatform(); }
};

TEST_F(CopyingRightTrimmerTest, TrimsInItsOwnBuffer)
{
    struct CopyCase
    {
        const char* name;
        int encoding;
        std::string bytes;
        std::string trimmed;
    };
    const CopyCase cases[] = {
        {"cp1253", 84, "abc  ", "abc"},
        {"cp1253 Greek letters", 84, "\xe1\xe2 \t", "\xe1\xe2"},
        {"cp1253 only blanks", 84, "  ", ""},
        {"cp1253 nothing to trim", 84, "ab", "ab"},
    };
    for (const CopyCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        AutoPtr<RightTrimmer> trimmer =
            RightTrimmer::CreateRightTrimmer(static_cast<EncodingType>(c.encoding));
        const unsigned char* data = reinterpret_cast<const unsigned char*>(c.bytes.data());
        const RightTrimmer::Result result =
            trimmer->RightTrim(data, static_cast<unsigned int>(c.bytes.size()));
        // The result must lie outside the input even when there is nothing to trim, as with "ab".
        EXPECT_NE(data, result.first);
        EXPECT_EQ(c.trimmed, std::string(reinterpret_cast<const char*>(result.first), result.second));
    }
    AutoPtr<RightTrimmer> trimmer = RightTrimmer::CreateRightTrimmer(static_cast<EncodingType>(84));
    // The array holds an "x" so that there is a real address to pass; with length 0 that same
    // pointer comes back, unlike the results above.
    const unsigned char empty[] = "x";
    EXPECT_EQ(RightTrimmer::Result(empty, 0), trimmer->RightTrim(empty, 0));
    EXPECT_EQ(RightTrimmer::Result(nullptr, 0), trimmer->RightTrim(nullptr, 3));

    // The buffer grows for a longer value and is reused.
    const std::string longer = std::string(100, 'q') + "   ";
    const RightTrimmer::Result result =
        trimmer->RightTrim(reinterpret_cast<const unsigned char*>(longer.data()), 103);
    EXPECT_EQ(std::string(100, 'q'), std::string(reinterpret_cast<const char*>(result.first), result.second));
}

} // namespace
} // namespace Support
} // namespace Varav
