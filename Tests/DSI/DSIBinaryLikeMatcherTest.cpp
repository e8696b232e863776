// Byte-wise LIKE matching through the binary collation: wildcards, escapes, the trailing-blank
// rules, code-unit widths and "_" as one character of UTF-8 and UTF-16 text.

#include "DSI/DSIBinaryCollation.h"
#include "DSI/DSIPatternUtilities.h"
#include "Support/EncodingType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

using namespace Varav::DSI;
using namespace Varav::Support;

namespace
{

// One row of the table below, held as NUL-terminated text, so a row cannot contain a zero byte.
// Utf8Table runs the rows as they stand; the UTF-16 test widens the ASCII ones with Utf16() and
// expects the same answer.
struct LikeCase
{
    const char* pattern;
    const char* escape; // null: no escape
    const char* value;
    bool matches;
};

// The blank rules are not symmetric. Blanks left over in the value are ignored once the pattern is
// used up, so "abc" takes "abc  " but not "abc" plus a tab. A blank in the pattern needs a
// character to meet: "ab " takes "ab" plus a tab and refuses plain "ab". In these rows an escape
// acts before a wildcard or another escape; before "b" in "a\b", or at the end of "ab\", it stands
// for itself.
const LikeCase kUtf8Cases[] = {
    {"", nullptr, "", true},
    {"", nullptr, "   ", true},
    {"", nullptr, "a", false},
    {"abc", nullptr, "abc", true},
    {"abc", nullptr, "abc  ", true},
    {"abc", nullptr, "abc\t", false},
    {"abc", nullptr, "ABC", false},
    {"abc", nullptr, "ab", false},
    {"abcdef", nullptr, "abc", false},
    {"ab ", nullptr, "ab\t", true},
    {"ab ", nullptr, "ab", false},
    {"%", nullptr, "", true},
    {"%", nullptr, "anything", true},
    {"%%", nullptr, "", true},
    {"%%", nullptr, "xyz", true},
    {"_%", nullptr, "", false},
    {"_%", nullptr, "a", true},
    {"%_", nullptr, "", false},
    {"%_", nullptr, "a", true},
    {"T_B", nullptr, "TAB", true},
    {"T_B", nullptr, "T_B", true},
    {"T_B", nullptr, "TB", false},
    {"TAB%", nullptr, "TABLE", true},
    {"TAB%", nullptr, "TA", false},
    {"%a_", nullptr, "aab", true},
    {"%a_b%c_d%", nullptr, "xa1bzzc2dq", true},
    {"%a_b%c_d%", nullptr, "a1cxda2b9", false},
    {"%LE", nullptr, "TABLE", true},
    {"%LE", nullptr, "TABLE  ", true},
    {"%LE", nullptr, "TABLES", false},
    {"%B%", nullptr, "TABLE", true},
    {"T\\_B", "\\", "T_B", true},
    {"T\\_B", "\\", "TAB", false},
    {"\\%", "\\", "%", true},
    {"\\%", "\\", "% ", true},
    {"\\%", "\\", "a", false},
    {"\\%", "\\", "%a", false},
    {"\\_", "\\", "_", true},
    {"\\_", "\\", "x", false},
    {"\\\\%", "\\", "\\abc", true},
    {"\\\\%", "\\", "abc", false},
    {"ab\\", "\\", "ab\\", true},
    {"ab\\", "\\", "ab", false},
    {"a\\b", "\\", "a\\b", true},
    {"T\\_B", nullptr, "T\\xB", true},
    {"caf\xc3\xa9", nullptr, "caf\xc3\xa9", true},
    // "_" is one character, whatever its bytes: two, three or four of them, or one.
    {"caf_", nullptr, "caf\xc3\xa9", true},
    {"caf__", nullptr, "caf\xc3\xa9", false},
    {"Stra_e", nullptr, "Stra\xc3\x9f\x65", true},
    {"___", nullptr, "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", true},
    {"__", nullptr, "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", false},
    {"x_y", nullptr, "x\xf0\x9f\x98\x80y", true},
    {"x__y", nullptr, "x\xf0\x9f\x98\x80y", false},
    {"%_", nullptr, "\xf0\x9f\x98\x80", true},
    {"_%", nullptr, "\xf0\x9f\x98\x80", true},
    {"%\xc3\x9f_", nullptr, "Stra\xc3\x9f\x65", true},
    {"%_\xc3\x9f_", nullptr, "Stra\xc3\x9f\x65", true},
    {"_\xc3\xa9", nullptr, "\xc3\xa9\xc3\xa9", true},
    {"__ ", nullptr, "\xc3\xa9\xc3\xa9 ", true},
    {"%\xc3\xa9", nullptr, "caf\xc3\xa9", true},
    {"caf%", nullptr, "CAF\xc3\xa9", false},
};

// An empty escape is no escape.
bool Match(const std::string& in_pattern, const std::string& escape, const std::string& in_value,
           EncodingType in_encoding)
{
    DSIBinaryCollation collation;
    // Both lengths are byte counts for either encoding, taken from the strings, so text with zero
    // bytes inside reaches the matcher whole. The AutoPtr owns the matcher, which lives for this
    // one comparison.
    AutoPtr<ILikeMatcher> matcher =
        collation.CreateLikeMatcher(in_pattern.data(), static_cast<uint32_t>(in_pattern.size()),
                                    escape.data(), static_cast<uint32_t>(escape.size()), in_encoding);
    return matcher->Match(in_value.data(), static_cast<uint32_t>(in_value.size()));
}

// ASCII text as UTF-16LE code units.
std::string Utf16(const char* in_text)
{
    std::string result;
    for (const char* c = in_text; *c; ++c)
    {
        // Low byte first, then a zero high byte: "caf" becomes six bytes. This is right for ASCII
        // input only, because the two UTF-8 bytes of one accented letter would come out as two
        // characters.
        result.push_back(*c);
        result.push_back('\0');
    }
    return result;
}

} // namespace

TEST(DSIBinaryLikeMatcherTest, Utf8Table)
{
    for (const LikeCase& c : kUtf8Cases)
    {
        SCOPED_TRACE(std::string("pattern '") + c.pattern + "' value '" + c.value + "'");
        // A null escape is turned into "" because a std::string cannot be built from a null
        // pointer.
        EXPECT_EQ(c.matches, Match(c.pattern, (nullptr == c.escape) ? "" : c.escape, c.value, ENC_UTF8));
    }
}

TEST(DSIBinaryLikeMatcherTest, Utf16UnderscoreIsOneCharacter)
{
    for (const LikeCase& c : kUtf8Cases)
    {
        const std::string pattern(c.pattern);
        const std::string value(c.value);
        // Only the ASCII rows: the others are byte-exact UTF-8 rows.
        const std::string both = pattern + value;
        // Lead and continuation bytes of UTF-8 both have the top bit set, so one such byte in the
        // pattern or the value drops the row. The mask works whether char is signed or not.
        if (std::any_of(both.begin(), both.end(), [](char in_c) { return 0 != (in_c & 0x80); }))
        {
            continue;
        }
        SCOPED_TRACE(std::string("pattern '") + c.pattern + "' value '" + c.value + "'");
        // The escape is widened like the pattern: the backslash becomes the two bytes 5C 00. A
        // null one must not reach Utf16(), which reads through its pointer.
        const std::string escape = (nullptr == c.escape) ? std::string() : Utf16(c.escape);
        EXPECT_EQ(c.matches, Match(Utf16(c.pattern), escape, Utf16(c.value), ENC_UTF16_LE));
    }
    // U+00E9 is one UTF-16 code unit, two UTF-8 bytes.
    EXPECT_TRUE(Match(Utf16("caf_"), "", Utf16("caf") + std::string("\xe9\x00", 2), ENC_UTF16_LE));
    // U+1F600 is a surrogate pair: one character for "_", in either byte order.
    const std::string smileLe("\x3d\xd8\x00\xde", 4);
    // The value is eight bytes, four code units but three characters: "x", the pair D83D DE00,
    // "y". One "_" has to step over both halves of the pair, so "x__y" in the next check finds one
    // character too few.
    EXPECT_TRUE(Match(Utf16("x_y"), "", Utf16("x") + smileLe + Utf16("y"), ENC_UTF16_LE));
    EXPECT_FALSE(Match(Utf16("x__y"), "", Utf16("x") + smileLe + Utf16("y"), ENC_UTF16_LE));
    EXPECT_TRUE(Match(Utf16("%_"), "", smileLe, ENC_UTF16_LE));
    // The lengths 6 and 8 are spelled out because these literals start with a zero byte and would
    // otherwise give empty strings.
    EXPECT_TRUE(
        Match(std::string("\0x\0_\0y", 6), "", std::string("\0x\xd8\x3d\xde\x00\0y", 8), ENC_UTF16_BE));
    // A lone surrogate is one character too.
    EXPECT_TRUE(Match(Utf16("_"), "", std::string("\x3d\xd8", 2), ENC_UTF16_LE));
    // A wildcard byte inside a code unit is no wildcard: U+2500 has the low byte 0x00 and
    // U+255F has the byte 0x5F of "_".
    EXPECT_FALSE(Match(std::string("\x5f\x25", 2), "", std::string("\x41\x00", 2), ENC_UTF16_LE));
    // Read as a code unit the pattern is the single character U+255F, which equals itself. Read
    // byte by byte it would be "_%", which would also have taken the "A" of the check above.
    EXPECT_TRUE(Match(std::string("\x5f\x25", 2), "", std::string("\x5f\x25", 2), ENC_UTF16_LE));
}

TEST(DSIBinaryLikeMatcherTest, OneMatcherServesManyValues)
{
    DSIBinaryCollation collation;
    const std::string pattern("%a_");
    // No escape is given here as a null pointer with length 0, while Match() passes a non-null
    // pointer with length 0.
    AutoPtr<ILikeMatcher> matcher = collation.CreateLikeMatcher(
        pattern.data(), static_cast<uint32_t>(pattern.size()), nullptr, 0, ENC_UTF8);
    // "%" must take the first "a" so that "a" and "_" can meet "ab"; settling for the earliest "a"
    // would leave "b" over. Hits and misses alternate so that anything kept from one call would
    // show in the next.
    EXPECT_TRUE(matcher->Match("aab", 3));
    EXPECT_FALSE(matcher->Match("a", 1));
    EXPECT_TRUE(matcher->Match("xab", 3));
    EXPECT_FALSE(matcher->Match("b", 1));
}

TEST(DSIPatternUtilitiesTest, TerminatedStrings)
{
    struct Case
    {
        const char* value;
        const char* pattern;
        bool escaped; // with "\" as escape
        bool matches;
    };
    // The "a1cxda2b9" row holds both "cxd" and "a2b", but in the wrong order for "%a_b%c_d%":
    // after "a2b" only "9" is left, so it must fail.
    const Case cases[] = {
        {"", "", false, true},
        {"   ", "", false, true},
        {"a", "", false, false},
        {"abc", "abc", false, true},
        {"abc  ", "abc", false, true},
        {"ABC", "abc", false, false},
        {"", "%", false, true},
        {"xyz", "%%", false, true},
        {"", "_%", false, false},
        {"aab", "%a_", false, true},
        {"T_B", "T\\_B", true, true},
        {"TAB", "T\\_B", true, false},
        {"\\x", "\\\\%", true, true},
        {"a\\b", "a\\b", true, true},
        {"a1cxda2b9", "%a_b%c_d%", false, false},
        {"xa1bzzc2dq", "%a_b%c_d%", false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.value);
        // LikeCompare takes the value first and the pattern second, the reverse of the order used
        // with the matcher.
        EXPECT_EQ(c.matches, Varav::DSI::DSIPatternUtilities::LikeCompare(c.value, c.pattern,
                                                                          c.escaped ? "\\" : nullptr));
        // Widening char by char is enough because the cases are plain ASCII; the wide overload
        // must then give the same answer as the narrow one.
        const std::wstring value(c.value, c.value + std::strlen(c.value));
        const std::wstring pattern(c.pattern, c.pattern + std::strlen(c.pattern));
        EXPECT_EQ(c.matches, Varav::DSI::DSIPatternUtilities::LikeCompare(value.c_str(), pattern.c_str(),
                                                                          c.escaped ? L"\\" : nullptr));
    }
}
