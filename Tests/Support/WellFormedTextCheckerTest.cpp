// Well-formed text by encoding: one table of byte sequences, each read whole, cut in two at every
// place and byte by byte, which must all agree; a sequence that cannot go on well formed is
// refused at the byte that shows it, one cut off at the end only when the text ends.

#include "Support/WellFormedTextChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Varav
{
namespace Support
{
namespace
{

// Add returns false for ILL_FORMED, while CUT_AT_THE_END passes through each Add and fails only in
// Finish.
enum Outcome
{
    WELL_FORMED,
    CUT_AT_THE_END, // refused when the text ends, not before
    ILL_FORMED      // refused as its bytes arrive
};

struct CaseOfWellFormedTextCheckerTest
{
    const char* m_name;
    EncodingType m_encoding;
    std::string m_bytes;
    Outcome m_outcome;
};

// The length is given because building a std::string from a bare literal stops at the first NUL:
// "a\0b" would shrink to one byte, and the UTF-16 and UTF-32 rows would lose most of their
// content.
std::string Bytes(const char* in_bytes, size_t in_length)
{
    return std::string(in_bytes, in_length);
}

// The same lead byte can lead to either refusal: C3 as the last byte is merely cut off, while C3
// followed by 41 can no longer become a character. The letter after FF is written as \x62 because
// a hex escape takes in each hex digit that follows, and b is one.
const CaseOfWellFormedTextCheckerTest CASES[] = {
    {"UTF-8: empty", ENC_UTF8, "", WELL_FORMED},
    {"UTF-8: ASCII with a NUL", ENC_UTF8, Bytes("a\0b", 3), WELL_FORMED},
    {"UTF-8: one to four bytes", ENC_UTF8, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", WELL_FORMED},
    {"UTF-8: the edges of each form", ENC_UTF8,
     "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
     WELL_FORMED},
    {"UTF-8: a lead byte at the end", ENC_UTF8, "ab\xC3", CUT_AT_THE_END},
    {"UTF-8: three bytes of four", ENC_UTF8, "\xF0\x9F\x98", CUT_AT_THE_END},
    {"UTF-8: a stray continuation byte", ENC_UTF8, "a\x80", ILL_FORMED},
    {"UTF-8: FF between letters", ENC_UTF8, "a\xFF\x62", ILL_FORMED},
    {"UTF-8: a lead byte before ASCII", ENC_UTF8, "\xC3\x41", ILL_FORMED},
    {"UTF-8: overlong two bytes", ENC_UTF8, "\xC0\x80", ILL_FORMED},
    {"UTF-8: overlong two bytes (C1)", ENC_UTF8, "\xC1\xBF", ILL_FORMED},
    {"UTF-8: overlong three bytes", ENC_UTF8, "\xE0\x9F\xBF", ILL_FORMED},
    {"UTF-8: overlong four bytes", ENC_UTF8, "\xF0\x8F\xBF\xBF", ILL_FORMED},
    {"UTF-8: a high surrogate", ENC_UTF8, "\xED\xA0\x80", ILL_FORMED},
    {"UTF-8: a low surrogate", ENC_UTF8, "\xED\xBF\xBF", ILL_FORMED},
    {"UTF-8: past U+10FFFF", ENC_UTF8, "\xF4\x90\x80\x80", ILL_FORMED},
    {"UTF-8: a lead byte past F4", ENC_UTF8, "\xF5\x80\x80\x80", ILL_FORMED},
    {"UTF-8: a cut character before another", ENC_UTF8, "\xE2\x82\xC3\xA9", ILL_FORMED},

    {"UTF-16LE: letters and a pair", ENC_UTF16_LE, Bytes("a\0\x3D\xD8\x00\xDE", 6), WELL_FORMED},
    {"UTF-16LE: half a code unit at the end", ENC_UTF16_LE, Bytes("a\0b", 3), CUT_AT_THE_END},
    {"UTF-16LE: a high surrogate at the end", ENC_UTF16_LE, Bytes("a\0\x3D\xD8", 4), CUT_AT_THE_END},
    {"UTF-16LE: a lone high surrogate inside", ENC_UTF16_LE, Bytes("\x3D\xD8\x61\0", 4), ILL_FORMED},
    {"UTF-16LE: a lone low surrogate", ENC_UTF16_LE, Bytes("a\0\x00\xDE", 4), ILL_FORMED},
    {"UTF-16LE: a pair the wrong way round", ENC_UTF16_LE, Bytes("\x00\xDE\x3D\xD8", 4), ILL_FORMED},
    {"UTF-16LE: two high surrogates", ENC_UTF16_LE, Bytes("\x3D\xD8\x3D\xD8\x00\xDE", 6), ILL_FORMED},
    {"UTF-16BE: a pair", ENC_UTF16_BE, Bytes("\xD8\x3D\xDE\x00\x00\x61", 6), WELL_FORMED},
    {"UTF-16BE: a lone low surrogate", ENC_UTF16_BE, Bytes("\xDE\x00", 2), ILL_FORMED},

    {"UTF-32LE: U+1F600 and U+10FFFF", ENC_UTF32_LE, Bytes("\x00\xF6\x01\x00\xFF\xFF\x10\x00", 8),
     WELL_FORMED},
    {"UTF-32LE: three bytes of a unit", ENC_UTF32_LE, Bytes("a\0\0", 3), CUT_AT_THE_END},
    {"UTF-32LE: a surrogate", ENC_UTF32_LE, Bytes("\x00\xD8\x00\x00", 4), ILL_FORMED},
    {"UTF-32LE: past U+10FFFF", ENC_UTF32_LE, Bytes("\x00\x00\x11\x00", 4), ILL_FORMED},
    {"UTF-32BE: U+1F600", ENC_UTF32_BE, Bytes("\x00\x01\xF6\x00", 4), WELL_FORMED},
    {"UTF-32BE: past U+10FFFF", ENC_UTF32_BE, Bytes("\x00\x11\x00\x00", 4), ILL_FORMED},

    // Through ICU.
    {"ISO-8859-1: every byte", ENC_LATIN1, "a\xE9\xFF", WELL_FORMED},
    {"US-ASCII: a byte past 7F", ENC_US_ASCII, "a\x80", ILL_FORMED},
    {"Shift_JIS: two characters", ENC_SJIS, "\x93\xFA\x96\x7B", WELL_FORMED},
    {"Shift_JIS: a lead byte at the end", ENC_SJIS, "a\x93", CUT_AT_THE_END},
    {"Shift_JIS: a lead byte before a space", ENC_SJIS, "\x81\x20", ILL_FORMED},
};

// Reads the bytes in the given pieces: false when refused, and whether that came before the end.
bool Check(EncodingType in_encoding, const std::string& in_bytes, size_t in_cut, size_t in_step,
           bool& out_isRefusedEarly)
{
    // Each run needs a fresh checker, since it carries an unfinished character from one Add to the
    // next and also remembers a refusal.
    WellFormedTextChecker checker(in_encoding);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(in_bytes.data());
    out_isRefusedEarly = false;
    for (size_t at = 0; at < in_bytes.size();)
    {
        // The first piece ends at in_cut and the later ones take in_step bytes, the last one
        // perhaps fewer. Four bytes with a cut at 2 and a step of 1 are read as 0 to 2, 2 to 3 and
        // 3 to 4. A cut of 0 leaves the first piece out. in_cut must not exceed the size, and
        // in_step must be at least 1 or the loop would not advance.
        const size_t end = (at < in_cut) ? in_cut : std::min(in_bytes.size(), at + in_step);
        if (!checker.Add(bytes + at, end - at))
        {
            out_isRefusedEarly = true;
            // Once refused, the checker stays so.
            EXPECT_FALSE(checker.Add(reinterpret_cast<const unsigned char*>("a"), 1));
            EXPECT_FALSE(checker.Finish());
            return false;
        }
        at = end;
    }
    // Only here can a character cut off by the end of the text be noticed. Empty text arrives
    // without a single Add and counts as well formed.
    return checker.Finish();
}

TEST(WellFormedTextCheckerTest, WholeCutAndByteByByte)
{
    for (const CaseOfWellFormedTextCheckerTest& c : CASES)
    {
        SCOPED_TRACE(c.m_name);
        // IsWellFormed answers yes or no, so the two kinds of refusal look the same here; the
        // loops below tell them apart.
        EXPECT_EQ(
            WELL_FORMED == c.m_outcome,
            WellFormedTextChecker::IsWellFormed(
                c.m_encoding, reinterpret_cast<const unsigned char*>(c.m_bytes.data()), c.m_bytes.size()));
        // The cuts at 0 and at the full size leave the text in one piece when the step is the
        // whole size, so the uncut reading is covered too.
        for (size_t cut = 0; cut <= c.m_bytes.size(); ++cut)
        {
            for (size_t step : {c.m_bytes.size(), size_t(1)})
            {
                SCOPED_TRACE("cut at " + std::to_string(cut) + ", then pieces of " + std::to_string(step));
                bool isRefusedEarly = false;
                // For empty text the first step would be 0, which std::max raises to 1.
                const bool isWellFormed =
                    Check(c.m_encoding, c.m_bytes, cut, std::max<size_t>(step, 1), isRefusedEarly);
                EXPECT_EQ(WELL_FORMED == c.m_outcome, isWellFormed);
                // A checker that put off an ill-formed sequence until Finish, or refused a merely
                // unfinished one in Add, would still give the right final answer and fail only on
                // this line.
                EXPECT_EQ(ILL_FORMED == c.m_outcome, isRefusedEarly);
            }
        }
    }
}

} // namespace
} // namespace Support
} // namespace Varav
