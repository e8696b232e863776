// The order of encoded text by code point: one table of texts, each pair encoded in UTF-8, UTF-16
// and UTF-32 of either byte order, which must all give the order of the code points; where
// UTF-16 code units order otherwise (U+E000..U+FFFF against surrogate pairs) and where UTF-16LE
// bytes do (U+0101 against U+0062), the empty text and prefixes; the leading codes never
// contradict the order; cut and lone code units keep a total order.

#include "Support/CodePointOrder.h"

#include "Common/EncodingTestUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace Varav
{
namespace Support
{
namespace
{

using Varav::Tests::Encode;

int32_t CompareOfCodePointOrderTest(EncodingType in_encoding, const std::string& in_left,
                                    const std::string& in_right)
{
    return CodePointOrder::Compare(in_encoding, reinterpret_cast<const unsigned char*>(in_left.data()),
                                   static_cast<uint32_t>(in_left.size()),
                                   reinterpret_cast<const unsigned char*>(in_right.data()),
                                   static_cast<uint32_t>(in_right.size()));
}

uint64_t CodeOfCodePointOrderTest(EncodingType in_encoding, const std::string& in_value)
{
    return CodePointOrder::LeadingCode(in_encoding, reinterpret_cast<const unsigned char*>(in_value.data()),
                                       static_cast<uint32_t>(in_value.size()));
}

struct TextCaseOfCodePointOrderTest
{
    const char* m_name;
    std::string m_left;
    std::string m_right;
    int32_t m_order;
};

const TextCaseOfCodePointOrderTest TEXT_CASES[] = {
    // Within the basic plane below the surrogates.
    {"BMP: a before b", "a", "b", -1},
    {"BMP: b before U+0101 (UTF-16LE bytes 01 01)", "b", "\u0101", -1},
    {"BMP: Z before U+4E2D (UTF-16LE bytes 2D 4E)", "Z", "\u4E2D", -1},
    {"BMP: U+00E9 before U+0101", "\u00E9", "\u0101", -1},
    {"BMP: U+D7FF before U+E000", "\uD7FF", "\uE000", -1},
    {"BMP: U+E000 before U+FFFD", "\uE000", "\uFFFD", -1},
    {"BMP: equal", "\u4E2D\u00E9", "\u4E2D\u00E9", 0},
    // Beyond the basic plane against it: a surrogate pair (D800..DBFF first) against the units
    // of U+E000..U+FFFF, which UTF-16 code units put after it.
    {"supplementary: Z before U+1F600", "Z", "\U0001F600", -1},
    {"supplementary: U+D7FF before U+10000", "\uD7FF", "\U00010000", -1},
    {"supplementary: U+E000 before U+10000", "\uE000", "\U00010000", -1},
    {"supplementary: U+FF3A before U+1F600", "\uFF3A", "\U0001F600", -1},
    {"supplementary: U+FFFF before U+1D11E", "\uFFFF", "\U0001D11E", -1},
    {"supplementary: U+FFFD before U+10FFFF", "\uFFFD", "\U0010FFFF", -1},
    {"supplementary: U+1D11E before U+1F600", "\U0001D11E", "\U0001F600", -1},
    {"supplementary: U+10000 before U+103FF (same high surrogate)", "\U00010000", "\U000103FF", -1},
    {"supplementary: U+103FF before U+10400 (next high surrogate)", "\U000103FF", "\U00010400", -1},
    {"supplementary: equal", "a\U0001F600b", "a\U0001F600b", 0},
    {"supplementary: after four shared units", "aaaa\uFF3A", "aaaa\U0001F600", -1},
    // The empty text and prefixes.
    {"empty: equal", "", "", 0},
    {"empty: before a", "", "a", -1},
    {"empty: before U+0000", "", std::string(1, '\0'), -1},
    {"empty: before U+1F600", "", "\U0001F600", -1},
    {"prefix: ab before abc", "ab", "abc", -1},
    {"prefix: U+1F600 before U+1F600 a", "\U0001F600", "\U0001F600a", -1},
    {"prefix: abcdefgh before abcdefghi", "abcdefgh", "abcdefghi", -1},
    {"prefix: a U+0000 after a", std::string("a\0", 2), "a", 1},
    {"prefix: b after abc", "b", "abc", 1},
};

const EncodingType ENCODINGS_OF_CODE_POINT_ORDER_TEST[] = {ENC_UTF8, ENC_UTF16_LE, ENC_UTF16_BE, ENC_UTF32_LE,
                                                           ENC_UTF32_BE};

TEST(CodePointOrderTest, EveryEncodingOrdersByCodePoint)
{
    for (const EncodingType encoding : ENCODINGS_OF_CODE_POINT_ORDER_TEST)
    {
        for (const TextCaseOfCodePointOrderTest& c : TEXT_CASES)
        {
            SCOPED_TRACE(std::string(c.m_name) + ", encoding " + std::to_string(encoding));
            const std::string left = Encode(c.m_left, encoding);
            const std::string right = Encode(c.m_right, encoding);
            EXPECT_EQ(c.m_order, CompareOfCodePointOrderTest(encoding, left, right));
            EXPECT_EQ(-c.m_order, CompareOfCodePointOrderTest(encoding, right, left));
            // The leading codes agree with the order: never the larger code for the value first.
            const uint64_t leftCode = CodeOfCodePointOrderTest(encoding, left);
            const uint64_t rightCode = CodeOfCodePointOrderTest(encoding, right);
            if (c.m_order <= 0)
            {
                EXPECT_LE(leftCode, rightCode);
            }
            if (c.m_order >= 0)
            {
                EXPECT_GE(leftCode, rightCode);
            }
        }
    }
}

// The first unit that differs decides, wherever it falls in the value: before, inside and after
// every block of bytes compared at once, in both byte orders, for units that rank as they read
// and for a surrogate against U+E000..U+FFFF, which rank against their reading.
TEST(CodePointOrderTest, FirstDifferingUnitDecidesAtEveryOffset)
{
    struct Pair
    {
        uint16_t m_left;
        uint16_t m_right;
        int32_t m_order;
    };
    const Pair pairs[] = {
        {0x0062, 0x0101, -1}, // the low bytes alone would order them the other way
        {0x0100, 0x00FF, 1},
        {0xE000, 0xD800, -1}, // a pair's first unit above U+E000
        {0xFFFF, 0xDBFF, -1},
        {0xDC00, 0xD7FF, 1},
        {0xDFFF, 0xDC00, 1},
    };
    const EncodingType encodings[] = {ENC_UTF16_LE, ENC_UTF16_BE};
    for (const EncodingType encoding : encodings)
    {
        const bool bigEndian = (ENC_UTF16_BE == encoding);
        const auto unitBytes = [bigEndian](uint16_t in_unit) {
            const char high = static_cast<char>(in_unit >> 8);
            const char low = static_cast<char>(in_unit & 0xFF);
            return bigEndian ? std::string{high, low} : std::string{low, high};
        };
        for (uint32_t length = 1; length <= 40; ++length)
        {
            for (uint32_t at = 0; at < length; ++at)
            {
                for (const Pair& pair : pairs)
                {
                    SCOPED_TRACE("encoding " + std::to_string(encoding) + ", " + std::to_string(length) +
                                 " units, differing at " + std::to_string(at) + ": " +
                                 std::to_string(pair.m_left) + " against " + std::to_string(pair.m_right));
                    std::string left;
                    std::string right;
                    for (uint32_t i = 0; i < length; ++i)
                    {
                        // Units after the difference that would order the other way.
                        const uint16_t before = static_cast<uint16_t>(0x4E00 + i);
                        left += unitBytes((i < at) ? before : (i == at) ? pair.m_left : 0xFFFF);
                        right += unitBytes((i < at) ? before : (i == at) ? pair.m_right : 0x0001);
                    }
                    ASSERT_EQ(pair.m_order, CompareOfCodePointOrderTest(encoding, left, right));
                    ASSERT_EQ(-pair.m_order, CompareOfCodePointOrderTest(encoding, right, left));
                    ASSERT_EQ(0, CompareOfCodePointOrderTest(encoding, left, left));
                    // A longer value that begins with the shorter one sorts after it.
                    ASSERT_EQ(-1, CompareOfCodePointOrderTest(encoding, left.substr(0, 2 * at), left));
                }
            }
        }
    }
}

// The leading code of a few values, spelled out: UTF-16 units ranked (a surrogate above
// U+E000..U+FFFF) and zero-padded, the first four units only; UTF-32 as its first eight bytes of
// UTF-8, which tell as many characters apart as the narrow copy's code does.
TEST(CodePointOrderTest, LeadingCodesSpelledOut)
{
    struct Case
    {
        const char* m_name;
        EncodingType m_encoding;
        std::string m_text;
        uint64_t m_code;
    };
    const Case cases[] = {
        {"UTF-16LE b", ENC_UTF16_LE, "b", 0x0062000000000000ULL},
        {"UTF-16LE U+FF3A", ENC_UTF16_LE, "\uFF3A", 0xF73A000000000000ULL},
        {"UTF-16LE U+E000", ENC_UTF16_LE, "\uE000", 0xD800000000000000ULL},
        {"UTF-16LE U+1F600 (D83D DE00)", ENC_UTF16_LE, "\U0001F600", 0xF83DFE0000000000ULL},
        {"UTF-16BE five units", ENC_UTF16_BE, "abcde", 0x0061006200630064ULL},
        {"UTF-32LE U+1F600 a b", ENC_UTF32_LE, "\U0001F600ab", 0xF09F988061620000ULL},
        {"UTF-32BE a U+00E9 U+4E2D b c", ENC_UTF32_BE, "a\u00E9\u4E2Dbc", 0x61C3A9E4B8AD6263ULL},
        {"UTF-32LE cut inside a character", ENC_UTF32_LE, "abcdefg\u4E2D", 0x61626364656667E4ULL},
        {"UTF-8 U+00E9", ENC_UTF8, "\u00E9", 0xC3A9000000000000ULL},
        {"empty", ENC_UTF16_LE, "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        EXPECT_EQ(c.m_code, CodeOfCodePointOrderTest(c.m_encoding, Encode(c.m_text, c.m_encoding)));
    }
}

// UTF-32 units that are no character (past U+10FFFF) sort above every character by their value;
// their leading codes never contradict that order, whatever follows them.
TEST(CodePointOrderTest, Utf32UnitsPastTheLastCharacterKeepCodesInOrder)
{
    const auto units = [](std::initializer_list<uint32_t> in_units) {
        std::string bytes;
        for (const uint32_t unit : in_units)
        {
            for (uint32_t i = 0; i < 4; ++i)
            {
                bytes.push_back(static_cast<char>((unit >> (8 * i)) & 0xFF));
            }
        }
        return bytes;
    };
    const std::string values[] = {
        units({0x10FFFF}),        units({0x10FFFF, 'z'}), units({0x110000}),
        units({0x110000, 'a'}),   units({0x110000, 'b'}), units({0x110001}),
        units({0xFFFFFFFF, 'a'}), units({'a', 0x110000}), units({'a', 0x10FFFF, 'z'}),
    };
    for (const std::string& left : values)
    {
        for (const std::string& right : values)
        {
            const int32_t order = CompareOfCodePointOrderTest(ENC_UTF32_LE, left, right);
            const uint64_t leftCode = CodeOfCodePointOrderTest(ENC_UTF32_LE, left);
            const uint64_t rightCode = CodeOfCodePointOrderTest(ENC_UTF32_LE, right);
            EXPECT_TRUE((order < 0) ? (leftCode <= rightCode) : (order > 0) ? (leftCode >= rightCode) : (leftCode == rightCode));
        }
    }
}

// Ill-formed UTF-16 still orders totally, equal only when the bytes are: a lone surrogate ranks
// as a pair's first unit would; a code unit cut at the end sorts below a whole one and above
// nothing, and two cut units compare by their bytes.
TEST(CodePointOrderTest, CutAndLoneUtf16UnitsKeepATotalOrder)
{
    struct Case
    {
        const char* m_name;
        std::string m_left;
        std::string m_right;
        int32_t m_order;
    };
    const Case cases[] = {
        {"lone high surrogate after U+FFFF", std::string("\x00\xD8", 2), std::string("\xFF\xFF", 2), 1},
        {"lone low surrogate after lone high", std::string("\x00\xDC", 2), std::string("\xFF\xDB", 2), 1},
        {"cut unit below a whole one", std::string("a\x00\xFF", 3), std::string("a\x00\x01\x00", 4), -1},
        {"cut unit above the end", std::string("a\x00\x00", 3), std::string("a\x00", 2), 1},
        {"cut units by their bytes", std::string("a\x00\x02", 3), std::string("a\x00\x01", 3), 1},
        {"cut units equal", std::string("a\x00\x02", 3), std::string("a\x00\x02", 3), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        EXPECT_EQ(c.m_order, CompareOfCodePointOrderTest(ENC_UTF16_LE, c.m_left, c.m_right));
        EXPECT_EQ(-c.m_order, CompareOfCodePointOrderTest(ENC_UTF16_LE, c.m_right, c.m_left));
        const uint64_t leftCode = CodeOfCodePointOrderTest(ENC_UTF16_LE, c.m_left);
        const uint64_t rightCode = CodeOfCodePointOrderTest(ENC_UTF16_LE, c.m_right);
        EXPECT_TRUE((c.m_order < 0) ? (leftCode <= rightCode) : (leftCode >= rightCode));
    }
}

} // namespace
} // namespace Support
} // namespace Varav
