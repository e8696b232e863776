/*
 * Checks how ODBCStringConverter moves text between varav_wstring and the driver manager's wide
 * encoding, with lengths counted in code units or in bytes. The parameterized fixture sets the
 * static driver manager encoding and then builds the converter, which keeps the encoding it finds
 * at construction. Write tests go through the fixture's Write, which places the buffer in an area
 * filled with '#', so that a missing terminator or a stray byte shows. Expected bytes come from
 * the Encode and Decode helpers rather than from the converter. Read tests also switch the narrow
 * application encoding case by case. The last two tests set their own driver manager encoding and
 * do without the fixture.
 */
#include "Support/ODBCStringConverter.h"

#include "Common/EncodingTestUtils.h"
#include "Support/ErrorException.h"
#include "Support/WideStringConverter.h"
#include "Support/varav_wstring.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace Varav::Support;
using Varav::Tests::Decode;
using Varav::Tests::Encode;
using Varav::Tests::ScopedEncoding;
using Varav::Tests::Utf8Text;

namespace
{

const std::string GRIN = "\xF0\x9F\x98\x80"; // U+1F600, outside the Basic Multilingual Plane
// Three bytes in UTF-8 but a single UTF-16 unit, so it separates byte counts from unit counts
// without involving a surrogate pair.
const std::string HIRAGANA_A = "\xE3\x81\x82";

std::string ErrorKey(const ErrorException& in_error)
{
    return in_error.GetMessageKeyOrText().GetAsUTF8();
}

// Runs with each driver manager's wide encoding: UTF-16LE (unixODBC) and UTF-32LE (iODBC).
class ODBCStringConverterTest : public ::testing::TestWithParam<EncodingType>
{
protected:
    ODBCStringConverterTest()
        : m_dmEncoding(varav_wstring::s_driverManagerEncoding, GetParam()), m_converter(m_strings)
    {
    }

    // Bytes in one code unit. Multiplying by it turns a unit count into a byte count, which the
    // tests need because the guarded area is always addressed in bytes.
    int Unit() const { return (ENC_UTF16_LE == GetParam()) ? 2 : 4; }
    bool IsUtf16() const { return ENC_UTF16_LE == GetParam(); }

    // Writes into a buffer of in_length (bytes or units) inside a larger guarded area.
    struct WriteResult
    {
        int result;
        bool truncated;
        std::string bytes; // the whole guarded area
    };
    // The converter is told only in_length, while in_area is the real size of the memory behind
    // it. Keep in_area larger than the buffer in bytes, or there are no '#' bytes left to show an
    // overrun. The result comes back in the same measure as in_length: bytes when in_inBytes is
    // true, code units otherwise.
    WriteResult Write(const varav_wstring& in_text, int in_length, bool in_inBytes, size_t in_area = 64)
    {
        std::string area(in_area, '#');
        WriteResult r;
        r.truncated = false;
        r.result = m_converter.ConvertWStringToSQLWCHARString(
            in_text, reinterpret_cast<unsigned char*>(&area[0]), in_length, in_inBytes, r.truncated);
        r.bytes = area;
        return r;
    }

    // Declaration order matters here: members are built from top to bottom, and m_converter takes
    // its encoding from the static that m_dmEncoding has just set. It also needs m_strings to
    // exist already. Moving m_converter up would test the wrong encoding.
    ScopedEncoding m_dmEncoding;
    WideStringConverter m_strings;
    ODBCStringConverter m_converter;
};

INSTANTIATE_TEST_SUITE_P(DriverManagers, ODBCStringConverterTest,
                         ::testing::Values(ENC_UTF16_LE, ENC_UTF32_LE),
                         [](const ::testing::TestParamInfo<EncodingType>& in_info)
                         {
                             // The returned text becomes part of the test name, where GoogleTest
                             // accepts only letters, digits and underscores, so the encodings are
                             // spelled without a hyphen.
                             return (ENC_UTF16_LE == in_info.param) ? std::string("Utf16le")
                                                                    : std::string("Utf32le");
                         });

TEST_P(ODBCStringConverterTest, WritesWholeCodePointsAndATerminator)
{
    struct Case
    {
        const char* name;
        std::string text;
        int units; // buffer length in code units of the driver manager's encoding
        // Expectations are written in UTF-8 and encoded later for the running parameter. The two
        // sets differ only in cases with a pair at the cut, since GRIN costs two units in UTF-16
        // and one in UTF-32.
        std::string expected16;
        bool truncated16;
        std::string expected32;
        bool truncated32;
    };
    const Case kCases[] = {
        {"fits", "abc", 4, "abc", false, "abc", false},
        {"one short", "abc", 3, "ab", true, "ab", true},
        {"only terminator", "abc", 1, "", true, "", true},
        {"empty text", "", 1, "", false, "", false},
        // The pair needs two UTF-16 units; with room for one it is left out entirely.
        {"pair at the edge", "a" + GRIN, 3, "a", true, "a" + GRIN, false},
        {"pair fits", "a" + GRIN, 4, "a" + GRIN, false, "a" + GRIN, false},
        {"pair then more", GRIN + "b" + GRIN, 4, GRIN + "b", true, GRIN + "b" + GRIN, false},
        {"pair first, no room", GRIN + "b", 2, "", true, GRIN, true},
        {"bmp non-ascii", HIRAGANA_A + "\xC3\xA9" + "z", 3, HIRAGANA_A + "\xC3\xA9", true,
         HIRAGANA_A + "\xC3\xA9", true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const std::string& expected = IsUtf16() ? c.expected16 : c.expected32;
        const bool expectedTruncated = IsUtf16() ? c.truncated16 : c.truncated32;
        const std::string expectedBytes = Encode(expected, GetParam());
        for (bool inBytes : {false, true})
        {
            SCOPED_TRACE(inBytes ? "length in bytes" : "length in units");
            // Both rounds describe the same memory. Four UTF-16 units are passed once as 4 and
            // once as 8 bytes, and the text written must not depend on which measure was used.
            const int length = inBytes ? c.units * Unit() : c.units;
            WriteResult r = Write(Utf8Text(c.text), length, inBytes);
            EXPECT_EQ(expectedTruncated, r.truncated);
            EXPECT_EQ(static_cast<int>(inBytes ? expectedBytes.size() : expectedBytes.size() / Unit()),
                      r.result);
            EXPECT_EQ(expectedBytes, r.bytes.substr(0, expectedBytes.size()));
            // The terminator, and when a code point was dropped zeros up to the room kept for
            // the terminator; nothing is written past the buffer.
            const size_t capacity = static_cast<size_t>(c.units * Unit());
            // In UTF-16, "one short" has capacity 6 and 4 text bytes, giving max(4, 6) - 4 = 2
            // zeros. "pair at the edge" has the same capacity but 2 text bytes, giving max(4, 4) -
            // 2 = 2. The max makes sure that at least one whole terminator is checked when the
            // text fills all the room in front of it.
            const size_t zeros =
                expectedTruncated
                    ? std::max(capacity - Unit(), expectedBytes.size() + Unit()) - expectedBytes.size()
                    : static_cast<size_t>(Unit());
            EXPECT_EQ(std::string(zeros, '\0'), r.bytes.substr(expectedBytes.size(), zeros));
            EXPECT_EQ(std::string(r.bytes.size() - capacity, '#'), r.bytes.substr(capacity));
        }
    }
}

TEST_P(ODBCStringConverterTest, LongTextCutAtEveryBufferSize)
{
    // Long enough for the bulk conversion, with pairs and three-byte characters at every
    // possible distance from the end of the buffer.
    std::string text;
    for (int i = 0; i < 40; ++i)
    {
        // Repeats pair, three-byte character, letter. Over 40 rounds that makes 14 pairs and 26
        // single units: 54 units in UTF-16 and 40 in UTF-32.
        text += (0 == i % 3) ? GRIN
                             : ((1 == i % 3) ? HIRAGANA_A : std::string(1, static_cast<char>('a' + i % 26)));
    }
    const std::string full = Encode(text, GetParam());
    const varav_wstring wide = Utf8Text(text);
    // The text fits from its own length plus one unit for the terminator, so the last two sizes,
    // 55 and 56 in UTF-16 or 41 and 42 in UTF-32, cover an exact fit and one spare unit. All
    // smaller sizes must truncate.
    for (int units = 1; units <= static_cast<int>(full.size() / Unit()) + 2; ++units)
    {
        SCOPED_TRACE(units);
        WriteResult r = Write(wide, units, false, 512);
        const size_t written = static_cast<size_t>(r.result * Unit());
        // The result leaves the terminator out, so there must still be a unit of room behind the
        // text. This is an ASSERT because the lines below use the written size as an offset into
        // the area and into the full text.
        ASSERT_LE(written + Unit(), static_cast<size_t>(units * Unit()));
        // What was written is a whole-code-point prefix of the text, as long as possible.
        const std::string decoded = Decode(r.bytes.substr(0, written), GetParam());
        EXPECT_EQ(text.substr(0, decoded.size()), decoded);
        EXPECT_EQ(full.substr(0, written), r.bytes.substr(0, written));
        EXPECT_EQ(written < full.size(), r.truncated);
        if (r.truncated)
        {
            // Finds the size of the first code point left out. A pair takes 4 bytes in UTF-16, and
            // in UTF-32 both branches give 4.
            const size_t nextBytes = (0 == full.compare(written, 4, Encode(GRIN, GetParam()))) ? 4 : Unit();
            // Proves that the prefix could not have been longer. With 2 UTF-16 units the buffer
            // has 4 bytes and the text starts with a pair, so nothing is written and 0 + 4 + 2 = 6
            // is more than 4.
            EXPECT_GT(written + nextBytes + Unit(), static_cast<size_t>(units * Unit()));
        }
        EXPECT_EQ(std::string(Unit(), '\0'), r.bytes.substr(written, Unit()));
    }
}

TEST_P(ODBCStringConverterTest, SmallAndSpecialBuffers)
{
    // Length 0: nothing written, truncated.
    WriteResult r = Write(Utf8Text("abc"), 0, false);
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(0, r.result);
    EXPECT_EQ(std::string(64, '#'), r.bytes);

    // Less than one code unit, in bytes.
    r = Write(Utf8Text("abc"), 1, true);
    // One byte is less than a unit in both encodings, so there is no room even for the terminator
    // and the area must stay as it was.
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(0, r.result);
    EXPECT_EQ(std::string(64, '#'), r.bytes);

    // A null text writes only the terminator.
    r = Write(varav_wstring(), 2, false);
    // There was no text to lose, so this isn't a truncation, although the result is 0 just as in
    // the two cases above.
    EXPECT_FALSE(r.truncated);
    EXPECT_EQ(0, r.result);
    EXPECT_EQ(std::string(Unit(), '\0'), r.bytes.substr(0, Unit()));
    // The buffer has two units, and the second keeps its fill: the converter writes the terminator
    // and does not clear the rest.
    EXPECT_EQ('#', r.bytes[Unit()]);

    // A byte length that is not a whole number of units.
    r = Write(Utf8Text("abcd"), 3 * Unit() - 1, true);
    // The length is 5 bytes in UTF-16 and 11 in UTF-32, which is two whole units and a remainder
    // that can't be used. One unit goes to "a" and one to the terminator, so the result in bytes
    // is a single unit.
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(Unit(), r.result);
    EXPECT_EQ(Encode("a", GetParam()) + std::string(Unit(), '\0'), r.bytes.substr(0, 2 * Unit()));
}

TEST_P(ODBCStringConverterTest, NtsOutputLengthIsAnInvalidLength)
{
    // The buffer's current content must not decide how much is written.
    std::string area = Encode("zzzzzzzz", GetParam()) + std::string(Unit(), '\0');
    const std::string before = area;
    bool truncated = false;
    try
    {
        m_converter.ConvertWStringToSQLWCHARString(
            Utf8Text("abc"), reinterpret_cast<unsigned char*>(&area[0]), SQL_NTS, false, truncated);
        FAIL() << "no error";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("InvalidStrOrBuffLen", ErrorKey(e));
        EXPECT_EQ(DIAG_INVALID_STR_OR_BUFFER_LEN, e.GetStateKey());
    }
    // The length has to be refused before anything is written, so the old content survives byte
    // for byte.
    EXPECT_EQ(before, area);
}

TEST_P(ODBCStringConverterTest, NegativeOutputLengthFails)
{
    unsigned char buffer[16];
    bool truncated = false;
    try
    {
        // A negative length other than SQL_NTS ends in a different error key from the one in the
        // test above, so the two must not be merged into one check unless both tests change.
        m_converter.ConvertWStringToSQLWCHARString(Utf8Text("abc"), buffer, -1, false, truncated);
        FAIL() << "no error";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("ICUConvErrNotRecog", ErrorKey(e));
    }
}

TEST_P(ODBCStringConverterTest, NoStateCarriesOverBetweenCalls)
{
    // A truncated conversion, a length query and a text ending in a lone leading surrogate
    // each leave state in a converter; the next conversion must produce only its own text.
    varav_wstring loneLead = Utf8Text("x");
    // Built from UTF-16 units because a lone surrogate has no valid UTF-8 form and so can't be
    // passed through Utf8Text.
    const char16_t lead[] = {u'x', 0xD83D};
    loneLead.SetImpl(new icu::UnicodeString(lead, 2));

    // Three units hold one pair and the terminator in UTF-16, or two characters and the terminator
    // in UTF-32, so the call stops early with text left over in both encodings.
    Write(Utf8Text(GRIN + GRIN + GRIN), 3, false);
    EXPECT_EQ(Encode("ok", GetParam()), Write(Utf8Text("ok"), 8, false).bytes.substr(0, 2 * Unit()));
    m_converter.GetLengthAsSQLWCHARString(Utf8Text(GRIN + "abc"), true);
    EXPECT_EQ(Encode("ok", GetParam()), Write(Utf8Text("ok"), 8, false).bytes.substr(0, 2 * Unit()));
    Write(loneLead, 8, false);
    WriteResult r = Write(Utf8Text("ok"), 8, false);
    // The count is checked here as well, because a leading surrogate kept from the previous call
    // would add a character of its own in front of "ok".
    EXPECT_EQ(2, r.result);
    EXPECT_EQ(Encode("ok", GetParam()), r.bytes.substr(0, 2 * Unit()));
}

TEST_P(ODBCStringConverterTest, UnpairedSurrogateBecomesTheSubstitute)
{
    // A trailing surrogate with no leading one before it. It takes one unit, and so does U+FFFD in
    // both encodings, which keeps the result at 3.
    const char16_t units[] = {u'a', 0xDC00, u'b'};
    varav_wstring text;
    text.SetImpl(new icu::UnicodeString(units, 3));
    WriteResult r = Write(text, 8, false);
    EXPECT_FALSE(r.truncated);
    EXPECT_EQ(3, r.result);
    // The literal is split because 'b' is a hex digit: written in one piece, the last escape would
    // run on and swallow it.
    EXPECT_EQ(Encode("a\xEF\xBF\xBD"
                     "b",
                     GetParam()),
              r.bytes.substr(0, 3 * Unit()));
}

TEST_P(ODBCStringConverterTest, LengthAsSQLWCHAR)
{
    // Null and empty text both have length 0 here, and the terminator is never part of the count.
    // A caller that allocates from this value must add a unit for it.
    EXPECT_EQ(0, m_converter.GetLengthAsSQLWCHARString(varav_wstring(), false));
    EXPECT_EQ(0, m_converter.GetLengthAsSQLWCHARString(Utf8Text(""), true));
    EXPECT_EQ(3, m_converter.GetLengthAsSQLWCHARString(Utf8Text("abc"), false));
    EXPECT_EQ(3 * Unit(), m_converter.GetLengthAsSQLWCHARString(Utf8Text("abc"), true));
    EXPECT_EQ(IsUtf16() ? 2 : 1, m_converter.GetLengthAsSQLWCHARString(Utf8Text(GRIN), false));
    // Four bytes in both encodings: two units of 2 in UTF-16, one unit of 4 in UTF-32.
    EXPECT_EQ(4, m_converter.GetLengthAsSQLWCHARString(Utf8Text(GRIN), true));
}

TEST_P(ODBCStringConverterTest, ReadsSQLWCHARText)
{
    const std::string abcd = Encode("abcd", GetParam());
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(abcd.data());
    varav_wstring out;
    // Only three of the four characters are offered and no terminator follows them, so the
    // converter must stop by the count alone.
    m_converter.ConvertSQLWCHARCharsToWString(bytes, 3, false, out);
    EXPECT_EQ("abc", out.GetAsUTF8());
    m_converter.ConvertSQLWCHARCharsToWString(bytes, 3 * Unit(), true, out);
    EXPECT_EQ("abc", out.GetAsUTF8());

    // The text after the terminator shows up in the result if the scan runs past it. The scan must
    // also look for a whole zero unit, since the encoded 'a' already contains zero bytes.
    const std::string terminated = Encode("a" + GRIN, GetParam()) + std::string(Unit(), '\0') + abcd;
    m_converter.ConvertSQLWCHARCharsToWString(reinterpret_cast<const unsigned char*>(terminated.data()),
                                              SQL_NTS, false, out);
    EXPECT_EQ("a" + GRIN, out.GetAsUTF8());
    // The length is in bytes and leaves out the terminator: 2 + 4 = 6 in UTF-16 and 4 + 4 = 8 in
    // UTF-32.
    EXPECT_EQ(static_cast<int>(Encode("a" + GRIN, GetParam()).size()),
              m_converter.GetSQLWCHARStringLength(reinterpret_cast<const unsigned char*>(terminated.data())));

    // The output still holds the text from the previous call, so a null input has to reset it to
    // the null string and not merely return.
    m_converter.ConvertSQLWCHARCharsToWString(nullptr, 3, false, out);
    EXPECT_EQ(varav_wstring(), out);
    m_converter.ConvertSQLWCHARCharsToWString(bytes, 0, false, out);
    // Length 0 with a valid pointer gives an empty string, which compares unequal to the null
    // string. The same distinction is checked below for a text that is only a terminator.
    EXPECT_NE(varav_wstring(), out);
    EXPECT_EQ(0, out.GetLength());
    const std::string empty(Unit(), '\0');
    m_converter.ConvertSQLWCHARCharsToWString(reinterpret_cast<const unsigned char*>(empty.data()), SQL_NTS,
                                              false, out);
    EXPECT_NE(varav_wstring(), out);
    EXPECT_EQ(0, out.GetLength());
}

TEST_P(ODBCStringConverterTest, ReadsSQLCHARTextInTheApplicationEncoding)
{
    struct Case
    {
        const char* name;
        EncodingType appEncoding;
        std::string bytes;
        int length;
        std::string expectedUtf8;
    };
    const Case kCases[] = {
        {"utf8", ENC_UTF8, "a\xC3\xA9" + GRIN, SQL_NTS, "a\xC3\xA9" + GRIN},
        // A length that ends inside a character leaves a substitution character, not a failure.
        {"utf8 cut inside", ENC_UTF8, "a\xC3\xA9", 2, "a\xEF\xBF\xBD"},
        {"shift_jis", ENC_SJIS, "a\x82\xA0", 3, "a" + HIRAGANA_A},
        // The same at the edge of a double-byte character: the lone lead byte is substituted
        // (Shift_JIS substitutes with SUB, GBK with U+FFFD) and nothing after it is read.
        {"shift_jis cut inside", ENC_SJIS, "a\x82\xA0", 2, "a\x1A"},
        {"gbk cut inside", ENC_GBK, "\xC4\xE3\xBA\xC3", 3, "\xE4\xBD\xA0\xEF\xBF\xBD"},
        {"gbk", ENC_GBK, "\xC4\xE3\xBA\xC3", SQL_NTS, "\xE4\xBD\xA0\xE5\xA5\xBD"},
        {"cp1252", ENC_CP1252, "\x80", 1, "\xE2\x82\xAC"},
        {"empty nts", ENC_UTF8, "", SQL_NTS, ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // The fixture's converter was built before this line, yet each case expects its own
        // encoding. The application encoding is therefore read when the call is made, unlike the
        // driver manager's, which is fixed at construction.
        ScopedEncoding app(varav_wstring::s_appCharEncoding, c.appEncoding);
        varav_wstring out;
        m_converter.ConvertSQLCHARCharsToWString(reinterpret_cast<const unsigned char*>(c.bytes.c_str()),
                                                 c.length, false, out);
        EXPECT_NE(varav_wstring(), out);
        EXPECT_EQ(c.expectedUtf8, out.GetAsUTF8());
    }
    varav_wstring out;
    m_converter.ConvertSQLCHARCharsToWString(nullptr, SQL_NTS, false, out);
    EXPECT_EQ(varav_wstring(), out);
}

TEST_P(ODBCStringConverterTest, NarrowTextFitsTheBufferSizedForIt)
{
    // The ANSI entry points size a SQLWCHAR buffer from the narrow text, then fill it.
    const struct
    {
        EncodingType appEncoding;
        std::string bytes;
    } kCases[] = {
        {ENC_UTF8, "a\xC3\xA9" + GRIN + HIRAGANA_A},
        {ENC_SJIS, "\x82\xA0\x82\xA2z"},
        {ENC_GBK, "\xC4\xE3\xBA\xC3!"},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.appEncoding);
        ScopedEncoding app(varav_wstring::s_appCharEncoding, c.appEncoding);
        const unsigned char* narrow = reinterpret_cast<const unsigned char*>(c.bytes.c_str());
        // MaxBufferLength pins the size at four bytes for each narrow byte and four for the
        // terminator. At that rate the ten bytes of the UTF-8 case ask for 44 bytes: 22 units in
        // UTF-16 or 11 in UTF-32.
        const int units = m_converter.GetSQLCHARToSQLWCHARMaxBufferLength(narrow, SQL_NTS, false, true);
        varav_wstring text;
        m_converter.ConvertSQLCHARCharsToWString(narrow, SQL_NTS, false, text);
        WriteResult r = Write(text, units, false, static_cast<size_t>(units * Unit() + 8));
        EXPECT_FALSE(r.truncated);
        // The expected text is decoded straight from the narrow bytes, so a mistake in the reading
        // call above can't cancel out one in the writing call.
        EXPECT_EQ(Encode(Decode(c.bytes, c.appEncoding), GetParam()), r.bytes.substr(0, r.result * Unit()));
    }
}

TEST_P(ODBCStringConverterTest, MaxBufferLength)
{
    const unsigned char* hello = reinterpret_cast<const unsigned char*>("hello");
    struct Case
    {
        int length;
        bool inBytes;
        bool terminator;
        int expected16;
        int expected32;
    };
    // SQL_NTS measures "hello" as 5 bytes. With the terminator that makes (5 + 1) * 4 = 24 bytes,
    // which is 12 UTF-16 or 6 UTF-32 units. Without it, 5 * 4 = 20 bytes make 10 or 5 units.
    // Length 0 still leaves 4 bytes for the terminator.
    const Case kCases[] = {
        {SQL_NTS, false, true, 12, 6}, {SQL_NTS, true, true, 24, 24}, {5, false, false, 10, 5},
        {5, true, false, 20, 20},      {0, false, true, 2, 1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(::testing::Message() << c.length << " " << c.inBytes << " " << c.terminator);
        EXPECT_EQ(IsUtf16() ? c.expected16 : c.expected32,
                  m_converter.GetSQLCHARToSQLWCHARMaxBufferLength(hello, c.length, c.inBytes, c.terminator));
    }
    try
    {
        // The pointer is null although a length of 5 is given, so an explicit length does not
        // excuse a missing text.
        m_converter.GetSQLCHARToSQLWCHARMaxBufferLength(nullptr, 5, false, true);
        FAIL() << "no error";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("InvalidNullParam", ErrorKey(e));
    }
}

TEST_P(ODBCStringConverterTest, ConcurrentWritersGetTheirOwnText)
{
    const int THREADS = 6;
    std::vector<int> failures(THREADS, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
    {
        // All threads share the fixture's one converter, which is the point of the test. The index
        // is captured by value because the loop goes on changing it; the failures vector outlives
        // the threads, which are joined below.
        threads.emplace_back(
            [this, t, &failures]()
            {
                // The number of leading letters and the letters themselves depend on the thread,
                // so text that leaks from another thread doesn't match. The longest text is 38
                // units in UTF-16 and fits the 64-unit buffer.
                const std::string text = std::string(static_cast<size_t>(t + 1), static_cast<char>('a' + t)) +
                                         GRIN + std::string(30, static_cast<char>('A' + t));
                const std::string expected = Encode(text, GetParam());
                const varav_wstring wide = Utf8Text(text);
                for (int i = 0; i < 300; ++i)
                {
                    // Alternate a full write with a truncated one, so that resets interleave.
                    const int units = (0 == i % 2) ? 64 : 5;
                    std::vector<unsigned char> buffer(static_cast<size_t>(units * Unit()));
                    bool truncated = false;
                    const int written = m_converter.ConvertWStringToSQLWCHARString(wide, buffer.data(), units,
                                                                                   false, truncated);
                    const std::string got(reinterpret_cast<const char*>(buffer.data()),
                                          static_cast<size_t>(written * Unit()));
                    // Short writes need only be a prefix of the thread's own text, while full
                    // writes must match it completely.
                    if ((0 != expected.compare(0, got.size(), got)) || ((0 == i % 2) && (got != expected)))
                    {
                        // Each thread touches only its own element, so no lock is needed. The
                        // counts are read after the joins.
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
}

TEST(ODBCStringConverterEncodingTest, Utf8DriverManagerWritesWholeCharacters)
{
    // One-byte code units, up to four of them per character: the cut falls before a character
    // whose bytes do not all fit in front of the terminator.
    WideStringConverter strings;
    ScopedEncoding dm(varav_wstring::s_driverManagerEncoding, ENC_UTF8);
    ODBCStringConverter converter(strings);
    const std::string text = "a" + GRIN + "\xE6\xBC\xA2" + "bc"; // 1 + 4 + 3 + 2 bytes
    struct Case
    {
        int length;
        int expected;
        bool truncated;
    };
    // Characters end at bytes 1, 5, 8, 9 and 10, and one byte is kept for the terminator. Length 8
    // leaves 7 bytes, which cut into the three-byte character, so the result falls back to 5.
    // Length 11 is the first that holds everything.
    const Case kCases[] = {
        {1, 0, true}, {2, 1, true},  {5, 1, true},    {6, 5, true},    {8, 5, true},
        {9, 8, true}, {10, 9, true}, {11, 10, false}, {40, 10, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.length);
        std::string area(48, '#');
        // Starts as the opposite of the expected value, so the converter has to set the flag in
        // both directions.
        bool truncated = !c.truncated;
        EXPECT_EQ(c.expected,
                  converter.ConvertWStringToSQLWCHARString(
                      Utf8Text(text), reinterpret_cast<unsigned char*>(&area[0]), c.length, true, truncated));
        EXPECT_EQ(c.truncated, truncated);
        EXPECT_EQ(text.substr(0, static_cast<size_t>(c.expected)) + std::string(1, '\0'),
                  area.substr(0, static_cast<size_t>(c.expected) + 1));
        EXPECT_EQ(std::string(area.size() - static_cast<size_t>(c.length), '#'),
                  area.substr(static_cast<size_t>(c.length)));
    }
    EXPECT_EQ(10, converter.GetLengthAsSQLWCHARString(Utf8Text(text), false));
    const unsigned char* hello = reinterpret_cast<const unsigned char*>("hello");
    // With one-byte units the count is the same in units and in bytes: (5 + 1) * 4 = 24 both
    // times.
    EXPECT_EQ(24, converter.GetSQLCHARToSQLWCHARMaxBufferLength(hello, SQL_NTS, false, true));
    EXPECT_EQ(24, converter.GetSQLCHARToSQLWCHARMaxBufferLength(hello, SQL_NTS, true, true));
}

TEST(ODBCStringConverterEncodingTest, EncodingIsFixedAtConstruction)
{
    WideStringConverter strings;
    ScopedEncoding dm(varav_wstring::s_driverManagerEncoding, ENC_UTF32_LE);
    ODBCStringConverter converter(strings);
    // Changes the static after construction. The converter must still count 3 units of 4 bytes
    // below; following the new value would give 6.
    varav_wstring::s_driverManagerEncoding = ENC_UTF16_LE;
    EXPECT_EQ(ENC_UTF32_LE, converter.GetEncoding());
    EXPECT_EQ(12, converter.GetLengthAsSQLWCHARString(Utf8Text("abc"), true));
}

} // namespace
