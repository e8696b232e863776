/*
 * Pins down how a nullable UTF-16 string, built on ICU's UnicodeString, behaves: null against
 * empty, comparison, searching, editing, and conversion to and from narrow, wide and SQL text. The
 * string class keeps its encodings and its converter in static members, so the fixture saves and
 * restores the encodings around each test. Conversion tests run twice, once straight through ICU
 * and once with a converter installed, and expect the same results. Later tests put in a recording
 * converter to see which calls are made, and make ICU's allocations fail. Expected text is mostly
 * built from UTF-8 bytes by U, so changing the application encoding doesn't change what is
 * expected.
 */
#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"
#include "Support/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/AutoPtr.h"

#include <sqlext.h>
#include "Support/WideStringConverter.h"
#include "Support/varav_wstring.h"

#include <gtest/gtest.h>

#include <unicode/uclean.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <climits>
#include <cstring>
#include <cstdlib>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

using namespace Varav::Support;

namespace
{

// Pins the process-wide encodings for each test and puts them back afterwards.
class varav_wstringTest : public ::testing::Test
{
protected:
    // Saves all four static encodings, then fixes the two that the narrow and the byte-buffer
    // constructors fall back on. Tests are free to change any of the four, since the destructor
    // puts them back.
    varav_wstringTest()
        : m_app(varav_wstring::s_appCharEncoding),
          m_dm(varav_wstring::s_driverManagerEncoding),
          m_dbChar(varav_wstring::s_databaseCharEncoding),
          m_dbWChar(varav_wstring::s_databaseWCharEncoding)
    {
        varav_wstring::s_appCharEncoding = ENC_UTF8;
        varav_wstring::s_databaseWCharEncoding = ENC_UTF8;
    }

    // Runs after a failed fatal assertion too, so one failing test doesn't leave its encodings to
    // the next.
    ~varav_wstringTest() override
    {
        varav_wstring::s_appCharEncoding = m_app;
        varav_wstring::s_driverManagerEncoding = m_dm;
        varav_wstring::s_databaseCharEncoding = m_dbChar;
        varav_wstring::s_databaseWCharEncoding = m_dbWChar;
    }

    // Text from UTF-8 bytes, independent of the application encoding.
    static varav_wstring U(const char* in_utf8)
    {
        varav_wstring text;
        // A length of -3 means the text runs up to its terminating zero.
        text.SetFromUTF8(in_utf8, -3);
        return text;
    }

    // Takes ints because values above 0x7F can't be brace-initialised as char where char is
    // signed. Zero bytes are kept, which the UTF-16 and UTF-32 expectations need.
    static std::string Bytes(const std::initializer_list<int>& in_bytes)
    {
        std::string bytes;
        for (int b : in_bytes)
        {
            bytes.push_back(static_cast<char>(b));
        }
        return bytes;
    }

private:
    EncodingType m_app;
    EncodingType m_dm;
    EncodingType m_dbChar;
    EncodingType m_dbWChar;
};

TEST_F(varav_wstringTest, NullAndEmptyDiffer)
{
    const varav_wstring null;
    const varav_wstring fromNullPointer(static_cast<const char*>(nullptr));
    const varav_wstring fromNullWide(static_cast<const wchar_t*>(nullptr));
    const varav_wstring empty("");
    const varav_wstring emptyWide(L"");

    EXPECT_TRUE(null.IsNull());
    EXPECT_TRUE(fromNullPointer.IsNull());
    EXPECT_TRUE(fromNullWide.IsNull());
    EXPECT_FALSE(empty.IsNull());
    EXPECT_FALSE(emptyWide.IsNull());

    EXPECT_TRUE(null == fromNullPointer);
    // Null and empty both have length 0 and convert to the same empty narrow text, so IsNull or a
    // comparison is needed to tell them apart. Null sorts before empty.
    EXPECT_FALSE(null == empty);
    EXPECT_TRUE(null != empty);
    EXPECT_TRUE(empty == emptyWide);
    EXPECT_EQ(-1, null.Compare(empty));
    EXPECT_EQ(1, empty.Compare(null));
    EXPECT_EQ(0, null.Compare(fromNullPointer));
    EXPECT_TRUE(null < empty);
    EXPECT_FALSE(empty < null);
    EXPECT_FALSE(null < null);

    EXPECT_EQ(0, null.GetLength());
    EXPECT_EQ(0, empty.GetLength());
    EXPECT_EQ(nullptr, null.GetConstBuffer());
    EXPECT_EQ("", null.GetAsAnsiString(ENC_UTF8));
    EXPECT_EQ(L"", null.GetAsPlatformWString());
    EXPECT_EQ("", empty.GetAsUTF8());

    varav_wstring cleared("abc");
    cleared.Clear();
    EXPECT_TRUE(cleared.IsNull());
    varav_wstring assigned("abc");
    assigned = null;
    EXPECT_TRUE(assigned.IsNull());
    assigned = static_cast<const char*>(nullptr);
    EXPECT_TRUE(assigned.IsNull());

    varav_wstring viaUtf8;
    viaUtf8.SetFromUTF8(nullptr, -3);
    // Unlike the pointer constructors, SetFromUTF8 turns a null pointer into an empty string, not
    // a null one.
    EXPECT_FALSE(viaUtf8.IsNull());
    EXPECT_EQ(0, viaUtf8.GetLength());
}

TEST_F(varav_wstringTest, EditsOfANullString)
{
    varav_wstring appended;
    appended += varav_wstring("abc");
    EXPECT_EQ(varav_wstring("abc"), appended);

    varav_wstring inserted;
    inserted.Insert(0, varav_wstring("abc"));
    // Insert leaves a null string null even when there is text to insert, whereas += takes over
    // the operand's text.
    EXPECT_TRUE(inserted.IsNull());

    varav_wstring both;
    // Concatenation gives null when both sides are null; with one null side the other comes
    // through unchanged.
    EXPECT_TRUE((both + varav_wstring()).IsNull());
    EXPECT_EQ(varav_wstring("x"), both + varav_wstring("x"));
    EXPECT_EQ(varav_wstring("x"), varav_wstring("x") + both);

    varav_wstring padded;
    EXPECT_TRUE(padded.PadTrailing(3, L'*'));
    EXPECT_EQ(varav_wstring("***"), padded);
    varav_wstring longer("abcd");
    // False means the text was already longer than the wanted length, 4 against 3, and nothing was
    // cut.
    EXPECT_FALSE(longer.PadTrailing(3, L'*'));
    EXPECT_EQ(varav_wstring("abcd"), longer);

    varav_wstring null;
    // The edits return the string itself, so they chain, and each leaves a null string null.
    null.Remove(0, 3).Trim().ToUpper().Replace(varav_wstring("a"), varav_wstring("b"));
    EXPECT_TRUE(null.IsNull());
    EXPECT_TRUE(null.Substr(0, 2).IsNull());
    EXPECT_TRUE(null.Repeat(3).IsNull());
    // A null string starts with nothing, not even the empty prefix that a string with text
    // accepts.
    EXPECT_FALSE(null.StartsWith(varav_wstring("")));
    EXPECT_TRUE(varav_wstring("abc").StartsWith(varav_wstring("")));
    EXPECT_FALSE(varav_wstring("ab").StartsWith(varav_wstring("abc")));
}

TEST_F(varav_wstringTest, CaseSensitiveAndFoldedComparison)
{
    struct Case
    {
        const char* m_left;
        const char* m_right;
        int m_length;
        bool m_isCaseSensitive;
        int m_expected;
    };
    // In a case-sensitive comparison the length limits the left text alone: "abc" cut to "ab"
    // sorts before "abc", giving -1, and equals "ab". When case is ignored it limits both, so
    // "ABC" and "abX" match over 2. A length past the end, such as 10, is allowed. Folding turns
    // the sharp s into "ss". The literals are split after \x9f because the e would otherwise be
    // read as part of the hex escape.
    const Case cases[] = {
        {"ABC", "abX", 2, false, 0},
        {"abc", "abc", 2, true, -1},
        {"abc", "ab", 2, true, 0},
        {"abc", "ABD", 3, false, -1},
        {"abd", "ABC", 3, false, 1},
        {"stra\xc3\x9f" "e", "STRASSE", 10, false, 0},
        {"b", "a", 1, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_left) + " / " + c.m_right);
        EXPECT_EQ(c.m_expected, U(c.m_left).Compare(U(c.m_right), c.m_length, c.m_isCaseSensitive));
    }

    EXPECT_TRUE(U("stra\xc3\x9f" "e").IsEqual(U("STRASSE"), false));
    EXPECT_FALSE(U("stra\xc3\x9f" "e").IsEqual(U("STRASSE"), true));
    EXPECT_TRUE(varav_wstring().IsEqual(varav_wstring(), false));
    EXPECT_FALSE(varav_wstring().IsEqual(varav_wstring(""), false));

    // Start and length pick the part of the left text to compare: 3 units from index 1 of "xabcx"
    // are "abc".
    EXPECT_EQ(0, U("xabcx").Compare(U("abc"), 1, 3));
    EXPECT_EQ(-1, U("a").Compare(U("b")));
    // Code-unit order: a supplementary character (surrogates D800-DFFF) sorts before U+FFFD.
    EXPECT_EQ(-1, U("\xf0\x9f\x98\x80").Compare(U("\xef\xbf\xbd")));
}

TEST_F(varav_wstringTest, CaseInsensitiveComparatorOrdersKeysWithoutRegardToCase)
{
    std::map<varav_wstring, int, varav_wstring::CaseInsensitiveComparator> keys;
    keys[varav_wstring("Host")] = 1;
    // Equal to "Host" for this comparator, so it overwrites that entry's value, while the map
    // keeps the first spelling as the key.
    keys[varav_wstring("HOST")] = 2;
    keys[varav_wstring("port")] = 3;
    keys[varav_wstring("Ho")] = 4;
    EXPECT_EQ(3u, keys.size());
    EXPECT_EQ(2, keys[varav_wstring("host")]);
    std::vector<std::string> order;
    for (const auto& entry : keys)
    {
        order.push_back(entry.first.GetAsUTF8());
    }
    EXPECT_EQ((std::vector<std::string>{"Ho", "Host", "port"}), order);
}

TEST_F(varav_wstringTest, CaseMappingAndTrimming)
{
    // Upper-casing can lengthen the text: six characters become seven here.
    EXPECT_EQ(U("STRASSE"), U("stra\xc3\x9f" "e").ToUpper());
    EXPECT_EQ(U("abc"), U("AbC").ToLower());

    const varav_wstring sample = U("a\n \t");
    // RTrim takes off the tab and the space but stops at the newline; Trim removes the newline as
    // well. Both edit in place, hence the copies of sample.
    EXPECT_EQ(U("a\n"), varav_wstring(sample).RTrim());
    EXPECT_EQ(U("a"), varav_wstring(sample).Trim());
    EXPECT_EQ(U("a\n"), U(" \ta\n").LTrim());
    // The bytes are U+2003, an em space, so Trim isn't limited to ASCII blanks.
    EXPECT_EQ(U("x"), U("\xe2\x80\x83x\xe2\x80\x83").Trim());
}

TEST_F(varav_wstringTest, SearchAndAccess)
{
    const varav_wstring text = U("abcabc");
    // An empty or null search text is never found, not even at index 0.
    EXPECT_EQ(-1, text.Find(U("")));
    EXPECT_EQ(-1, text.Find(varav_wstring()));
    // A negative start counts as 0, and one past the end finds nothing.
    EXPECT_EQ(text.Find(U("b"), 0), text.Find(U("b"), -5));
    EXPECT_EQ(4, text.Find(U("b"), 2));
    EXPECT_EQ(-1, text.Find(U("b"), 100));
    EXPECT_EQ(4, text.FindLast(U("b")));
    // The second argument is where the searched range begins, not where it ends. The last "a" is
    // at index 3, before 4, so nothing is found.
    EXPECT_EQ(-1, text.FindLast(U("a"), 4));
    EXPECT_EQ(2, text.FindFirstNotOf(U("ab")));
    // With an empty set the first character already qualifies, but an empty text has no character
    // to report.
    EXPECT_EQ(0, text.FindFirstNotOf(U("")));
    EXPECT_EQ(-1, U("").FindFirstNotOf(U("")));
    EXPECT_EQ(-1, U("aaa").FindFirstNotOf(U("a")));

    // 0xFFFF is the answer for an index outside the text, below zero or at its length.
    EXPECT_EQ(0xFFFF, text.CodeUnitAt(-1));
    EXPECT_EQ(0xFFFF, text.CodeUnitAt(6));
    EXPECT_EQ('c', text.CodeUnitAt(2));

    // The middle character takes two UTF-16 units, so the lengths differ: 4 units, 8 bytes, 3 code
    // points.
    const varav_wstring smiley = U("x\xf0\x9f\x98\x80y");
    EXPECT_EQ(4, smiley.GetLength());
    EXPECT_EQ(8, smiley.GetLengthInBytes());
    EXPECT_EQ(3, smiley.GetLengthInCodePoints());
    EXPECT_EQ(0x1F600, smiley.Char32At(1));
    // One code point on from index 1 steps over both surrogates, to index 3.
    EXPECT_EQ(3, smiley.MoveIndex32(1, 1));
    EXPECT_TRUE(U("1").IsDigit(0));
    EXPECT_TRUE(U(" ").IsWhitespace(0));
    EXPECT_TRUE(U("a1").IsAlphaNumeric(1));
    EXPECT_FALSE(U("1").IsAlpha(0));
    EXPECT_FALSE(varav_wstring().IsAlpha(0));

    EXPECT_EQ(3u, varav_wstring::WideCharStringLength(L"abc"));
    // The second argument caps the count, and a cap of 0 gives 0.
    EXPECT_EQ(2u, varav_wstring::WideCharStringLength(L"abc", 2));
    EXPECT_EQ(0u, varav_wstring::WideCharStringLength(L"abc", 0));
}

TEST_F(varav_wstringTest, ReplaceResumesAfterTheInsertedText)
{
    struct Case
    {
        const char* m_text;
        const char* m_from;
        const char* m_to;
        const char* m_expected;
    };
    // The search goes left to right and doesn't look again at what it has just put in. "aaa" with
    // "a" to "aa" therefore ends with six letters instead of running forever, and "aaaaa" with
    // "aa" to "b" matches at 0 and 2 and leaves the last "a". An empty search text changes
    // nothing.
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"abab", "ab", "abab", "abababab"},
        {"xaxbx", "x", "", "ab"},
        {"abc", "", "z", "abc"},
        {"abc", "d", "z", "abc"},
        {"a.b.c", ".", "::", "a::b::c"},
        {"aaaaa", "aa", "b", "bba"},
        {"\xF0\x9F\x98\x80x\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "y", "yxy"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_text);
        varav_wstring text = U(c.m_text);
        text.Replace(U(c.m_from), U(c.m_to));
        EXPECT_EQ(U(c.m_expected), text);
    }

    varav_wstring text = U("abc");
    // A null replacement leaves the text alone, while an empty one deletes the matches, as "xaxbx"
    // shows above.
    text.Replace(U("b"), varav_wstring());
    EXPECT_EQ(U("abc"), text);
    text.Replace(1, 1, L'Z');
    EXPECT_EQ(U("aZc"), text);
    // The start is brought up to 0 and the count down to what is there, so a huge count can't
    // overflow. Removing everything leaves an empty string, not a null one.
    text.Remove(-3, INT_MAX);
    EXPECT_EQ(U(""), text);
    EXPECT_FALSE(text.IsNull());
}

TEST_F(varav_wstringTest, TokenizeRules)
{
    struct Case
    {
        const char* m_text;
        const char* m_delimiter;
        std::vector<std::string> m_tokens;
    };
    // An empty token between two delimiters is kept, but a delimiter at the end adds none. A
    // backslash before the delimiter makes it part of the token and is itself dropped, so "a\,b,c"
    // gives "a,b" and "c".
    const Case cases[] = {
        {"1.0.0.1000", ".", {"1", "0", "0", "1000"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"a,", ",", {"a"}},
        {"abc", ",", {"abc"}},
        {"a::b", "::", {"a", "b"}},
        {"a\\,b,c", ",", {"a,b", "c"}},
        {"abc", "", {"abc"}},
        {"", ",", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_text);
        const varav_wstring text = U(c.m_text);
        std::vector<std::string> tokens;
        int position = 0;
        // Tokenize moves position past the delimiter it found and sets it to -1 when the text is
        // used up, so position, not the token, decides when to stop.
        while (position != -1)
        {
            const varav_wstring token = text.Tokenize(position, U(c.m_delimiter));
            if (-1 == position)
            {
                // The last call either hands over the rest of the text or a null string.
                if (!token.IsNull())
                {
                    tokens.push_back(token.GetAsUTF8());
                }
                break;
            }
            ASSERT_FALSE(token.IsNull());
            tokens.push_back(token.GetAsUTF8());
        }
        EXPECT_EQ(c.m_tokens, tokens);
    }

    int position = 0;
    const varav_wstring text = U("a,");
    EXPECT_EQ(U("a"), text.Tokenize(position, U(",")));
    // Index 2 is the end of "a,". There is still a position to ask from, so the end is reported by
    // one more call, which returns null and sets -1.
    EXPECT_EQ(2, position);
    EXPECT_TRUE(text.Tokenize(position, U(",")).IsNull());
    EXPECT_EQ(-1, position);
    // Position is passed by reference, and the assignment expression resets it and hands it over
    // in one go.
    EXPECT_TRUE(varav_wstring().Tokenize(position = 0, U(",")).IsNull());
}

TEST_F(varav_wstringTest, EditingWithItselfAsTheOperand)
{
    // Long enough that ICU keeps the text in heap storage, which the edit reallocates.
    varav_wstring text = U("0123456789012345678901234567890123456789");
    text += text;
    EXPECT_EQ(80, text.GetLength());
    // The text goes in after its own first digit, so the result starts with "0" and then the whole
    // old text: "00123". Reading the operand while it is being shifted would garble this.
    text.Insert(1, text);
    EXPECT_EQ(160, text.GetLength());
    EXPECT_EQ(U("00123"), text.Substr(0, 5));
    // The one match is the entire text, so the length stays 160.
    text.Replace(text, text);
    EXPECT_EQ(160, text.GetLength());
}

// An assignment into a string that holds text takes the other's text whole, short or long, over
// a short or a long text, and the two then change apart.
TEST_F(varav_wstringTest, AssignmentIntoAStringThatHoldsText)
{
    const varav_wstring shortText("abc");
    const varav_wstring longText = U("0123456789012345678901234567890123456789");
    struct Case
    {
        const char* m_before;
        const varav_wstring* m_assigned;
    };
    // Covers short over short, short over empty, long over short, and short over a text longer
    // than either source.
    const Case kCases[] = {{"x", &shortText}, {"", &shortText}, {"x", &longText},
                           {"0123456789012345678901234567890123456789-", &shortText}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_before);
        varav_wstring target(c.m_before);
        target = *c.m_assigned;
        EXPECT_TRUE(*c.m_assigned == target);
        EXPECT_EQ(c.m_assigned->GetLength(), target.GetLength());
        // Changing the target must leave the source as it was, even if the two share storage after
        // the assignment.
        target += varav_wstring("!");
        EXPECT_EQ(c.m_assigned->GetLength() + 1, target.GetLength());
        EXPECT_FALSE(*c.m_assigned == target);
        varav_wstring other(*c.m_assigned);
        other = target;
        // The same check one copy further on: other changes at index 0 and target must not.
        other.Replace(0, 1, L'#');
        EXPECT_EQ(static_cast<uint16_t>(u'#'), other.CodeUnitAt(0));
        EXPECT_NE(static_cast<uint16_t>(u'#'), target.CodeUnitAt(0));
    }
    varav_wstring text("abc");
    text = varav_wstring("");
    EXPECT_FALSE(text.IsNull());
    EXPECT_EQ(0, text.GetLength());
    text = varav_wstring();
    EXPECT_TRUE(text.IsNull());
    varav_wstring self("abc");
    const varav_wstring& alias = self;
    // Goes through a reference, so the string is assigned to itself and must keep its text.
    self = alias;
    EXPECT_TRUE(varav_wstring("abc") == self);
}

TEST_F(varav_wstringTest, SubstrRepeatAndShrink)
{
    const varav_wstring text = U("abcdef");
    EXPECT_EQ(U("cd"), text.Substr(2, 2));
    EXPECT_EQ(U("ef"), text.Substr(4));
    // A negative start becomes 0 without shortening the count, so two characters still come back.
    EXPECT_EQ(U("ab"), text.Substr(-4, 2));
    // A start past the end gives an empty string, not a null one.
    EXPECT_EQ(U(""), text.Substr(10));
    EXPECT_EQ(U("ababab"), U("ab").Repeat(3));
    EXPECT_EQ(U(""), U("ab").Repeat(0));
    EXPECT_FALSE(U("ab").Repeat(0).IsNull());

    // The explicit length 7 keeps the two zeros inside the text, at indexes 2 and 5.
    varav_wstring withNul(std::string("ab\0cd\0e", 7));
    EXPECT_EQ(7, withNul.GetLength());
    // Looks for a zero from index 3 on, finds the one at 5 and cuts there. The call without an
    // argument starts at 0 and cuts at 2.
    withNul.ShrinkToNullChar(3);
    EXPECT_EQ(5, withNul.GetLength());
    withNul.ShrinkToNullChar();
    EXPECT_EQ(U("ab"), withNul);

    varav_wstring inserted = U("ad");
    inserted.Insert(1, U("bc"));
    inserted.Insert(100, U("e"));
    EXPECT_EQ(U("abcde"), inserted);
}

TEST_F(varav_wstringTest, RegexReplace)
{
    EXPECT_EQ(U("cbt b"), U("caat aa").RegexReplace(U("a+"), U("b")));
    // With this flag just the first match is replaced; the "aa" at the end stays.
    EXPECT_EQ(U("cbt aa"), U("caat aa").RegexReplace(U("a+"), U("b"), 0x80000000u));
    // 2 is ICU's flag for ignoring case, so the pattern "a" matches "A".
    EXPECT_EQ(U("xXx"), U("xAx").RegexReplace(U("a"), U("X"), 2));
    // The replacement may refer to the pattern's groups by number.
    EXPECT_EQ(U("b-a"), U("a-b").RegexReplace(U("(a)-(b)"), U("$2-$1")));

    varav_wstring text = U("keep");
    try
    {
        // An unclosed group doesn't compile. The error carries the pattern as its parameter, and
        // the text must be unchanged afterwards.
        text.RegexReplace(U("("), U("x"));
        FAIL() << "no exception";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(U("ICURegexError"), e.GetMessageKeyOrText());
        ASSERT_EQ(1u, e.GetMessageParams().size());
        EXPECT_EQ(U("("), e.GetMessageParams()[0]);
        EXPECT_EQ(3, e.GetComponentId());
        EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
    }
    EXPECT_EQ(U("keep"), text);
}

// Conversions run once with ICU directly, as before the platform exists, and once through the
// platform's pooled converter; both must give the same text and bytes.
class varav_wstringConversionTest : public varav_wstringTest, public ::testing::WithParamInterface<bool>
{
protected:
    // The fixture's constructor has already pinned the encodings when this runs.
    void SetUp() override
    {
        if (GetParam())
        {
            varav_wstring::SetStringConverter(&m_converter);
        }
    }

    // The string class keeps a pointer to m_converter, so it is taken out here, before the member
    // is destroyed with the fixture.
    void TearDown() override { varav_wstring::SetStringConverter(nullptr); }

    WideStringConverter m_converter;
};

INSTANTIATE_TEST_SUITE_P(Paths, varav_wstringConversionTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& in_info) {
                             return in_info.param ? std::string("PlatformConverter") : std::string("DirectIcu");
                         });

TEST_P(varav_wstringConversionTest, NullAndEmptyInputs)
{
    EXPECT_TRUE(varav_wstring(static_cast<const char*>(nullptr)).IsNull());
    // A null pointer gives a null string whatever length comes with it, while a valid pointer with
    // length 0 gives an empty one.
    EXPECT_TRUE(varav_wstring(static_cast<const wchar_t*>(nullptr), 3).IsNull());
    EXPECT_TRUE(varav_wstring(static_cast<const unsigned char*>(nullptr), 3, ENC_LATIN1).IsNull());
    EXPECT_FALSE(varav_wstring("").IsNull());
    EXPECT_FALSE(varav_wstring("abc", 0).IsNull());
    EXPECT_FALSE(varav_wstring(std::string()).IsNull());
    EXPECT_FALSE(varav_wstring(std::wstring()).IsNull());
    EXPECT_EQ("", varav_wstring("").GetAsAnsiString(ENC_UTF16_LE));
    EXPECT_EQ(L"", varav_wstring().GetAsPlatformWString());
}

TEST_P(varav_wstringConversionTest, ConversionsThroughSeveralEncodings)
{
    // "é€😀" as U+00E9, U+20AC, U+1F600.
    const varav_wstring text = U("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
    struct Case
    {
        EncodingType m_encoding;
        std::string m_bytes;
    };
    // The last character needs the surrogate pair D83D DE00 in UTF-16 and a single unit in UTF-32.
    // The expected bytes start with the text itself, so the output carries no byte order mark.
    const Case cases[] = {
        {ENC_UTF8, Bytes({0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80})},
        {ENC_UTF16_LE, Bytes({0xE9, 0x00, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE})},
        {ENC_UTF16_BE, Bytes({0x00, 0xE9, 0x20, 0xAC, 0xD8, 0x3D, 0xDE, 0x00})},
        {ENC_UTF32_LE, Bytes({0xE9, 0, 0, 0, 0xAC, 0x20, 0, 0, 0x00, 0xF6, 0x01, 0})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_encoding);
        EXPECT_EQ(c.m_bytes, text.GetAsAnsiString(c.m_encoding));
        // The same bytes are read back, so each row checks both directions.
        const varav_wstring back(reinterpret_cast<const unsigned char*>(c.m_bytes.data()),
                                 static_cast<int>(c.m_bytes.size()), c.m_encoding);
        EXPECT_EQ(text, back);
    }

    // Latin-1 holds é but not € or 😀, which become the substitution byte.
    EXPECT_EQ(Bytes({0xE9, 0x1A, 0x1A}), text.GetAsAnsiString(ENC_LATIN1));
    // Each Latin-1 byte is the code point of the same number: 0xE9 becomes U+00E9 and 0xFF becomes
    // U+00FF.
    const std::string latin1 = Bytes({0x41, 0xE9, 0xFF});
    EXPECT_EQ(U("A\xc3\xa9\xc3\xbf"), varav_wstring(reinterpret_cast<const unsigned char*>(latin1.data()),
                                                    static_cast<int>(latin1.size()), ENC_LATIN1));
}

TEST_P(varav_wstringConversionTest, NarrowTextFollowsTheApplicationEncoding)
{
    const char lone[] = "\xe9";
    // Alone, 0xE9 is the start of an unfinished UTF-8 sequence, so the text becomes U+FFFD instead
    // of the constructor failing.
    EXPECT_EQ(U("\xef\xbf\xbd"), varav_wstring(lone));

    // From here the same byte is a whole character: in code page 1252, 0xE9 is U+00E9 and 0x80 is
    // the euro sign.
    varav_wstring::s_appCharEncoding = ENC_CP1252;
    EXPECT_EQ(U("\xc3\xa9"), varav_wstring(lone));
    EXPECT_EQ(U("\xe2\x82\xac"), varav_wstring(std::string("\x80")));
    EXPECT_EQ(U("ab"), varav_wstring("abc", 2));
    EXPECT_EQ(U("abc"), varav_wstring("abc", -3));
    EXPECT_EQ(std::string("\x80"), U("\xe2\x82\xac").GetAsAnsiString(varav_wstring::s_appCharEncoding));
    // The narrow operand of + is decoded with the application encoding as well.
    EXPECT_EQ(U("\xe2\x82\xac!"), "\x80" + U("!"));
}

TEST_P(varav_wstringConversionTest, WideTextIsUtf32)
{
    // Three wchar_t values, which requires a 32-bit wchar_t. The last one turns into a surrogate
    // pair, hence the length of 4 below.
    const std::wstring wide = L"a\u00e9\U0001F600";
    const varav_wstring text(wide);
    EXPECT_EQ(U("a\xc3\xa9\xf0\x9f\x98\x80"), text);
    EXPECT_EQ(4, text.GetLength());
    EXPECT_EQ(wide, text.GetAsPlatformWString());
    EXPECT_EQ(text, varav_wstring(wide.c_str()));
    // The length counts wide characters, not bytes.
    EXPECT_EQ(U("a\xc3\xa9"), varav_wstring(wide.c_str(), 2));
    varav_wstring assigned;
    assigned = L"xy";
    EXPECT_EQ(U("xy"), assigned);
    EXPECT_EQ(U("xyz"), L"x" + U("yz"));
}

TEST_P(varav_wstringConversionTest, ByteBufferConstructorDefaultsToTheDatabaseWideEncoding)
{
    varav_wstring::s_databaseWCharEncoding = ENC_UTF16_LE;
    const unsigned char bytes[] = {'h', 0, 'i', 0, 0, 0};
    // The length counts bytes, so 4 covers both letters.
    EXPECT_EQ(U("hi"), varav_wstring(bytes, 4));
    // The terminator is looked for in units of the encoding. The zero at index 1 is the upper half
    // of "h", and the text ends at the pair of zeros at index 4.
    EXPECT_EQ(U("hi"), varav_wstring(bytes, -3));
    EXPECT_TRUE(varav_wstring(static_cast<const unsigned char*>(nullptr), 4).IsNull());
    EXPECT_FALSE(varav_wstring(bytes, 0).IsNull());
}

TEST_P(varav_wstringConversionTest, SqlValueIsReadInItsMetadatasEncoding)
{
    struct Case
    {
        int16_t m_sqlType;
        EncodingType m_encoding;
        std::string m_bytes;
    };
    // Each row holds the same two characters, once per encoding, and the same text is expected
    // from all of them.
    const Case cases[] = {
        {SQL_WVARCHAR, ENC_UTF16_LE, Bytes({0xE9, 0x00, 0x41, 0x00})},
        {SQL_WCHAR, ENC_UTF32_LE, Bytes({0xE9, 0, 0, 0, 0x41, 0, 0, 0})},
        {SQL_VARCHAR, ENC_LATIN1, Bytes({0xE9, 0x41})},
        {SQL_LONGVARCHAR, ENC_UTF8, Bytes({0xC3, 0xA9, 0x41})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_sqlType);
        // Declared before the value made from it, so it is destroyed after it.
        AutoPtr<SqlTypeMetadata> metadata(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(c.m_sqlType));
        metadata->SetEncoding(c.m_encoding);
        AutoPtr<SqlData> value(SqlDataFactory::GetInstance().CreateNewSqlData(metadata.Get()));
        value->SetLength(static_cast<uint32_t>(c.m_bytes.size()));
        memcpy(value->GetBuffer(), c.m_bytes.data(), c.m_bytes.size());
        EXPECT_EQ(U("\xc3\xa9" "A"), varav_wstring(*value));

        // The null flag outweighs the bytes, which are still in the buffer. Once it is cleared, a
        // length of 0 gives an empty string.
        value->SetNull(true);
        EXPECT_TRUE(varav_wstring(*value).IsNull());
        value->SetNull(false);
        value->SetLength(0);
        EXPECT_FALSE(varav_wstring(*value).IsNull());
        EXPECT_EQ(0, varav_wstring(*value).GetLength());
    }
}

TEST_F(varav_wstringTest, SignWidenedCharConstructor)
{
    // The char is widened with its sign, so 0x80 becomes 0xFF80 and isn't decoded in any encoding.
    // The expectation holds where plain char is signed.
    const varav_wstring text('\x80', 2);
    EXPECT_EQ(2, text.GetLength());
    EXPECT_EQ(0xFF80, text.CodeUnitAt(0));
    EXPECT_EQ(U("aaa"), varav_wstring('a', 3));
}

TEST_P(varav_wstringConversionTest, UnknownEncodingThrows)
{
    try
    {
        // Both the direct path and the installed converter must refuse this with the same message
        // key.
        U("x").GetAsAnsiString(ENC_UNSPECIFIED);
        FAIL() << "no exception";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(U("EncodingNotRecog"), e.GetMessageKeyOrText());
    }
}

TEST_F(varav_wstringTest, WritableBufferRoundTrip)
{
    varav_wstring text;
    // Asking for a size gives even a null string a buffer to write into; asking without one, as
    // further down, returns a null pointer.
    char16_t* buffer = text.GetWritableBuffer(10);
    ASSERT_NE(nullptr, buffer);
    buffer[0] = u'o';
    buffer[1] = u'k';
    buffer[2] = 0;
    // With -3 the new length comes from the zero just written at index 2.
    text.ReleaseWritableBuffer(-3);
    EXPECT_EQ(U("ok"), text);
    EXPECT_GE(text.GetBufferLength(), 10);

    buffer = text.GetWritableBuffer(8);
    // The earlier "ok" is still in the buffer, so writing one more unit is enough.
    buffer[2] = u'!';
    // This length counts bytes: 6 are three two-byte units, "ok!".
    text.ReleaseWritableBuffer(6);
    EXPECT_EQ(U("ok!"), text);

    varav_wstring null;
    EXPECT_EQ(nullptr, null.GetWritableBuffer());
    // Releasing a string that has no buffer does nothing, and it stays null.
    null.ReleaseWritableBuffer(4);
    EXPECT_TRUE(null.IsNull());
}

TEST_F(varav_wstringTest, CopyMoveSwapAndSetImpl)
{
    varav_wstring a = U("a");
    varav_wstring b = U("b");
    swap(a, b);
    EXPECT_EQ(U("b"), a);
    EXPECT_EQ(U("a"), b);

    varav_wstring& self = a;
    a = self;
    EXPECT_EQ(U("b"), a);

    varav_wstring moved(std::move(a));
    // A moved-from string is null, not empty.
    EXPECT_TRUE(a.IsNull());
    EXPECT_EQ(U("b"), moved);

    // The string takes over the object, which the test never deletes. A null pointer makes the
    // string null.
    moved.SetImpl(new icu::UnicodeString(u"impl"));
    EXPECT_EQ(U("impl"), moved);
    moved.SetImpl(nullptr);
    EXPECT_TRUE(moved.IsNull());
}

// Stands in for the platform's converter: reads and writes UTF-8 whatever the encoding, and
// records what it was asked.
class RecordingConverter : public IWStringConverter
{
public:
    void ConvertToWString(const unsigned char* in_bytes, int in_byteLength, EncodingType in_encoding,
                          varav_wstring& out_text) override
    {
        ++m_toText;
        m_lastLength = in_byteLength;
        m_lastEncoding = in_encoding;
        // A null input has to clear the text, since SetFromUTF8 would make it empty and the
        // difference would be lost.
        if (nullptr == in_bytes)
        {
            out_text.Clear();
            return;
        }
        out_text.SetFromUTF8(in_bytes, in_byteLength);
    }

    int GetLengthAsEncoding(const varav_wstring& in_text, EncodingType in_encoding) override
    {
        ++m_lengths;
        m_lastEncoding = in_encoding;
        // The length in bytes, without a terminator.
        return static_cast<int>(Utf8(in_text).size());
    }

    int GetLengthAsEncoding(const void*, unsigned int, EncodingType) override { return 0; }

    int ConvertFromWString(const varav_wstring& in_text, unsigned char* out_buffer, int in_bufferLength,
                           EncodingType, bool& out_isTruncated) override
    {
        ++m_fromText;
        const std::string bytes = Utf8(in_text);
        // Copies no more than fits, reports the cut through the flag, and still returns the full
        // size.
        out_isTruncated = static_cast<int>(bytes.size()) > in_bufferLength;
        memcpy(out_buffer, bytes.data(), out_isTruncated ? in_bufferLength : bytes.size());
        return static_cast<int>(bytes.size());
    }

    // The raw-buffer and ASCII overloads return fixed values and touch no counter, so the counts
    // cover the varav_wstring forms alone.
    int ConvertFromWString(const void*, unsigned int, unsigned char*, int, EncodingType, bool&) override { return 0; }
    int GetNulTerminatedStringLength(const void*, EncodingType) override { return 0; }
    bool ConvertFromASCIIString(const char*, int, void*, int, EncodingType, bool) override { return false; }
    bool ConvertToASCIIString(const void*, int, EncodingType, char*, int) override { return false; }

    int m_toText = 0;
    int m_lengths = 0;
    int m_fromText = 0;
    int m_lastLength = 0;
    EncodingType m_lastEncoding = ENC_UNSPECIFIED;

private:
    // Reads the ICU object directly, not through the string's own conversions, which may lead back
    // into this converter. A null string has no such object and gives no bytes.
    static std::string Utf8(const varav_wstring& in_text)
    {
        std::string bytes;
        return in_text.GetImpl() ? in_text.GetImpl()->toUTF8String(bytes) : bytes;
    }
};

TEST_F(varav_wstringTest, OnceThePlatformConverterIsInstalledEveryConversionGoesThroughIt)
{
    RecordingConverter converter;
    // The recording converter ignores this encoding. If "caf\xc3\xa9" comes out as UTF-8 text all
    // the same, the conversion can't have been done directly by ICU.
    varav_wstring::s_appCharEncoding = ENC_CP1252;
    varav_wstring::SetStringConverter(&converter);

    const varav_wstring narrow("caf\xc3\xa9");
    const varav_wstring counted("abc", 2);
    const varav_wstring wide(L"w");
    const std::string out = narrow.GetAsAnsiString(ENC_LATIN1);
    const std::wstring wideOut = wide.GetAsPlatformWString();

    // Taken out before the checks, because converter is a local object and U and the comparisons
    // should run without it.
    varav_wstring::SetStringConverter(nullptr);

    // Three strings were built, one narrow, one with a length and one wide. Two were converted
    // out, each by asking for the length first and then for the bytes.
    EXPECT_EQ(3, converter.m_toText);
    EXPECT_EQ(2, converter.m_lengths);
    EXPECT_EQ(2, converter.m_fromText);
    EXPECT_EQ(U("caf\xc3\xa9"), narrow);
    EXPECT_EQ(U("ab"), counted);
    EXPECT_EQ("caf\xc3\xa9", out);
    // The last conversion was the wide one, so wide text is asked for as little-endian UTF-32.
    EXPECT_EQ(ENC_UTF32_LE, converter.m_lastEncoding);

    // Back to direct conversion.
    EXPECT_EQ(nullptr, varav_wstring::GetStringConverter());
    EXPECT_EQ(std::string("\xe9"), U("\xc3\xa9").GetAsAnsiString(ENC_LATIN1));
}

TEST_F(varav_wstringTest, UnspecifiedApplicationEncodingFollowsIcusDefaultConverter)
{
    varav_wstring::InitializeAppCharEncoding(ENC_UNSPECIFIED);
    const EncodingType chosen = varav_wstring::s_appCharEncoding;
    // The encoding is used to look up a name below, so it must first be within the range of known
    // encodings.
    ASSERT_GE(chosen, 0);
    ASSERT_LT(chosen, NUM_ENCODING_TYPES);

    UErrorCode status = U_ZERO_ERROR;
    UConverter* expected = ucnv_open(nullptr, &status);
    UConverter* actual = ucnv_open(EncodingInfo::GetEncodingName(chosen), &status);
    // ICU calls do nothing once the status holds a failure, so one check covers both opens.
    ASSERT_TRUE(U_SUCCESS(status));
    // Compares the converters' own names, since one encoding can go by several aliases.
    EXPECT_STREQ(ucnv_getName(expected, &status), ucnv_getName(actual, &status));
    ucnv_close(expected);
    ucnv_close(actual);

    varav_wstring::InitializeAppCharEncoding(ENC_LATIN1);
    EXPECT_EQ(ENC_LATIN1, varav_wstring::s_appCharEncoding);
    varav_wstring::SetDriverManagerEncoding(ENC_UTF16_LE);
    varav_wstring::SetDatabaseCharEncoding(ENC_CP1252);
    varav_wstring::SetDatabaseWCharEncoding(ENC_UTF32_LE);
    EXPECT_EQ(ENC_UTF16_LE, varav_wstring::s_driverManagerEncoding);
    EXPECT_EQ(ENC_CP1252, varav_wstring::s_databaseCharEncoding);
    EXPECT_EQ(ENC_UTF32_LE, varav_wstring::s_databaseWCharEncoding);
}

TEST_F(varav_wstringTest, SettingTheBoundaryEncodingsTracesToStandardErrorWhenAsked)
{
    const bool wasTracing = Platform::s_traceToStdErr;
    Platform::SetLogToStdErr(true);
    ::testing::internal::CaptureStderr();
    varav_wstring::SetDriverManagerEncoding(ENC_UTF16_LE);
    varav_wstring::InitializeAppCharEncoding(ENC_UTF8);
    varav_wstring::SetDatabaseCharEncoding(ENC_UTF8);
    const std::string traced = ::testing::internal::GetCapturedStderr();
    // Restored before the check, so a failing expectation can't leave tracing on for other tests.
    Platform::SetLogToStdErr(wasTracing);

    // The trace for the application encoding names InitializeAnsiEncoding, not the method called,
    // and SetDatabaseCharEncoding writes nothing.
    EXPECT_EQ("varav_wstring::SetDriverManagerEncoding()\nvarav_wstring::InitializeAnsiEncoding()\n", traced);
}

TEST_F(varav_wstringTest, ComparesWithPlainTextOnEitherSideHashesAndPrints)
{
    const varav_wstring text("abc");
    EXPECT_TRUE(text == "abc");
    EXPECT_TRUE("abc" == text);
    EXPECT_TRUE(L"abd" != text);
    EXPECT_TRUE("abb" < text);

    // The two "a" strings collapse into one, while null and empty stay separate, which makes
    // three. Equal strings must therefore hash alike.
    std::unordered_set<varav_wstring> set = {varav_wstring("a"), varav_wstring("a"), varav_wstring(), varav_wstring("")};
    EXPECT_EQ(3u, set.size());

    std::ostringstream stream;
    stream << text << "|" << varav_wstring();
    // A null string prints as a marker, so it can be told from an empty one in output.
    EXPECT_EQ("abc|<null>", stream.str());
}

// ICU allocates through these while a test switches allocation failure on.
bool s_failAllocation = false;

void* U_CALLCONV FailingAlloc(const void*, size_t in_size)
{
    // Reads the switch at each call, so a test can turn failure on and off around single
    // statements.
    return s_failAllocation ? nullptr : malloc(in_size);
}

void* U_CALLCONV FailingRealloc(const void*, void* in_ptr, size_t in_size)
{
    // On failure the old block is left untouched, as with realloc itself, and still belongs to the
    // caller.
    return s_failAllocation ? nullptr : realloc(in_ptr, in_size);
}

void U_CALLCONV PlainFree(const void*, void* in_ptr)
{
    free(in_ptr);
}

TEST_F(varav_wstringTest, AllocationFailureThrowsInsteadOfMakingANullString)
{
    UErrorCode status = U_ZERO_ERROR;
    // The replacements stay installed after this test, but act as plain malloc, realloc and free
    // while the switch is off.
    u_setMemoryFunctions(nullptr, FailingAlloc, FailingRealloc, PlainFree, &status);
    ASSERT_TRUE(U_SUCCESS(status));

    // Short texts fit inside ICU's string object, so copying one wouldn't allocate and nothing
    // would fail. Both strings are made while allocation still works.
    const varav_wstring source = U("a text long enough to need its own storage in ICU's string object");
    varav_wstring target = U("old");

    s_failAllocation = true;
    // Results are kept in flags and checked later, because building the expected strings needs
    // allocation to work again.
    bool copyThrew = false;
    bool convertThrew = false;
    bool assignThrew = false;
    try
    {
        varav_wstring copy(source);
    }
    catch (const std::bad_alloc&)
    {
        copyThrew = true;
    }
    try
    {
        varav_wstring converted("abc");
    }
    catch (const std::bad_alloc&)
    {
        convertThrew = true;
    }
    catch (const ErrorException&)
    {
        // Opening a converter may fail first; it must still not pass as a null string.
        convertThrew = true;
    }
    try
    {
        // The copy has to fail before the old text is given up, so that target still reads "old"
        // at the end.
        target = source;
    }
    catch (const std::bad_alloc&)
    {
        assignThrew = true;
    }
    // Must come before the checks: U("old") allocates through the same functions.
    s_failAllocation = false;

    EXPECT_TRUE(copyThrew);
    EXPECT_TRUE(convertThrew);
    EXPECT_TRUE(assignThrew);
    EXPECT_EQ(U("old"), target);
}

} // namespace
