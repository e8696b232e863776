/*
 * Checks the two collations, one built on ICU and one that orders text by code point, together
 * with the helper that turns ICU status codes into errors. A collating sequence describes
 * language, strength and other options; a collation holds it and creates a collator for one
 * encoding, and the collator compares two byte buffers with their lengths in bytes. Most tests go
 * through a helper that writes UTF-8 test text in the wanted encoding and reduces the result to
 * its sign. Both collations ignore trailing blanks, which the tests check in several encodings.
 */
#include "DSI/DSIBinaryCollation.h"
#include "DSI/DSIUnicodeCollation.h"
#include "DSI/DSIUnicodeCollator.h"
#include "DSI/VerifyICUStatusCode.h"

#include "CaughtError.h"
#include "Common/EncodingTestUtils.h"

#include <gtest/gtest.h>

#include <string>

using namespace Varav;
using namespace Varav::DSI;
using namespace Varav::Support;
using Varav::Tests::CatchError;
using Varav::Tests::Encode;

namespace
{

// The root locale has no language-specific rules, so the tests depend only on the options they set
// themselves.
DSICollatingSequence Root()
{
    DSICollatingSequence sequence;
    sequence.m_language = "root";
    return sequence;
}

// Reduces a result to -1, 0 or 1, so that a table can hold exact values and negate them for
// swapped operands.
int Sign(int in_value)
{
    return (in_value < 0) ? -1 : ((in_value > 0) ? 1 : 0);
}

// Takes both texts as UTF-8 and converts them to the collator's encoding first, so the same
// literals serve for each encoding. The sizes passed on are bytes, not characters. A new collator
// is made on each call, so options from one case cannot leak into the next.
int CompareUtf8(const DSICollatingSequence& in_sequence, const std::string& in_left,
                const std::string& in_right, EncodingType in_encoding = ENC_UTF8)
{
    DSIUnicodeCollator collator(in_sequence, in_encoding);
    const std::string left = Encode(in_left, in_encoding);
    const std::string right = Encode(in_right, in_encoding);
    return Sign(collator.Compare(left.data(), static_cast<uint32_t>(left.size()), right.data(),
                                 static_cast<uint32_t>(right.size())));
}

TEST(DSIUnicodeCollationTest, LocaleStringFromLanguageCountryVariantAndType)
{
    struct Case
    {
        const char* m_language;
        const char* m_country;
        const char* m_variant;
        int m_type;
        const char* m_expected;
    };
    // Empty parts are left out together with their underscore: "zh" with no country and variant
    // "Hant" gives "zh_Hant". A known collation type adds a keyword, such as 10 for "stroke",
    // while 0, 17 and -1 add nothing.
    const Case kCases[] = {
        {"en", "", "", 0, "en"},
        {"zh", "", "Hant", 10, "zh_Hant@collation=stroke"},
        {"de", "DE", "", 5, "de_DE@collation=phonebook"},
        {"de", "AT", "X", 0, "de_AT_X"},
        {"en", "", "", 17, "en"},
        {"en", "", "", -1, "en"},
        {"zh", "TW", "", 16, "zh_TW@collation=zhuyin"},
        {"ja", "", "", 1, "ja@collation=big5han"},
        {"sv", "", "", 8, "sv@collation=reformed"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_expected);
        DSICollatingSequence sequence;
        sequence.m_language = c.m_language;
        sequence.m_country = c.m_country;
        sequence.m_variant = c.m_variant;
        // The cast lets the table hold numbers such as 17 and -1, for which no keyword is
        // expected.
        sequence.m_collationType = static_cast<DSICollationType>(c.m_type);
        EXPECT_EQ(c.m_expected, DSIUnicodeCollator::BuildLocaleString(sequence));
        DSIUnicodeCollator collator(sequence, ENC_UTF8);
        // The collator reports the string as it was built from the sequence.
        EXPECT_EQ(c.m_expected, collator.GetLocaleString());
    }
}

TEST(DSIUnicodeCollationTest, StrengthAndAttributesDecideTheOrder)
{
    // In the two integer options -1 stands for not set. Quaternary and identical ask for levels
    // beyond case and accents.
    struct Case
    {
        const char* m_name;
        bool m_case;
        bool m_accent;
        bool m_quaternary;
        bool m_identical;
        int m_alternate;
        int m_caseFirst;
        bool m_french;
        bool m_numeric;
        const char* m_left;
        const char* m_right;
        int m_expected;
    };
    // In the French rows accents are compared from the end of the word: the final accented letter
    // decides, so the order of the pair is reversed. Without numeric order "a2" follows "a10"
    // because 2 is greater than 1; with it 2 comes before 10. The literal with the control
    // character is split in two because "b" is a hexadecimal digit and would otherwise be read as
    // part of the escape.
    const Case kCases[] = {
        {"neither: case", false, false, false, false, -1, -1, false, false, "abc", "ABC", 0},
        {"neither: accents", false, false, false, false, -1, -1, false, false, "resume",
         "r\xC3\xA9sum\xC3\xA9", 0},
        {"case only: case", true, false, false, false, -1, -1, false, false, "abc", "ABC", -1},
        {"case only: accents", true, false, false, false, -1, -1, false, false, "resume",
         "r\xC3\xA9sum\xC3\xA9", 0},
        {"accent only: case", false, true, false, false, -1, -1, false, false, "abc", "ABC", 0},
        {"accent only: accents", false, true, false, false, -1, -1, false, false, "resume",
         "r\xC3\xA9sum\xC3\xA9", -1},
        {"tertiary: case", true, true, false, false, -1, -1, false, false, "abc", "ABC", -1},
        {"shifted tertiary: punctuation ignored", true, true, false, false, 1, -1, false, false, "ab", "a-b",
         0},
        {"shifted quaternary: punctuation counts", true, true, true, false, 1, -1, false, false, "ab", "a-b",
         1},
        {"alternate 2: quaternary", true, true, false, false, 2, -1, false, false, "ab", "a-b", 1},
        {"non-ignorable: punctuation counts", true, true, false, false, 0, -1, false, false, "a-b", "ab", -1},
        {"tertiary: control ignored", true, true, false, false, -1, -1, false, false, "ab",
         "a\x01"
         "b",
         0},
        {"identical: control counts", true, true, false, true, -1, -1, false, false, "ab",
         "a\x01"
         "b",
         1},
        {"alternate 2 keeps identical", true, true, false, true, 2, -1, false, false, "ab",
         "a\x01"
         "b",
         1},
        {"not French", true, true, false, false, -1, -1, false, false, "cot\xC3\xA9", "c\xC3\xB4te", -1},
        {"French", true, true, false, false, -1, -1, true, false, "cot\xC3\xA9", "c\xC3\xB4te", 1},
        {"not numeric", true, true, false, false, -1, -1, false, false, "a2", "a10", 1},
        {"numeric", true, true, false, false, -1, -1, false, true, "a2", "a10", -1},
        {"case first default", true, true, false, false, -1, -1, false, false, "a", "A", -1},
        {"lower first", true, true, false, false, -1, 1, false, false, "a", "A", -1},
        {"upper first", true, true, false, false, -1, 2, false, false, "a", "A", 1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        DSICollatingSequence sequence = Root();
        // ICU ranks accents above case, so "case only" is not one of its plain strength levels,
        // yet the table expects case to count while accents do not.
        sequence.m_caseSensitive = c.m_case;
        sequence.m_accentSensitive = c.m_accent;
        sequence.m_quaternary = c.m_quaternary;
        sequence.m_identical = c.m_identical;
        // Value 1 ignores punctuation unless the quaternary level is on, 2 makes it count at that
        // level without the separate flag, and 0 treats it as ordinary characters. Value 2 must
        // not lower a sequence that already asks for the identical level.
        sequence.m_alternate = c.m_alternate;
        sequence.m_caseFirst = c.m_caseFirst;
        sequence.m_french = c.m_french;
        sequence.m_numeric = c.m_numeric;
        EXPECT_EQ(c.m_expected, CompareUtf8(sequence, c.m_left, c.m_right));
        // Swapping the operands must reverse the order, and a result of 0 must stay 0.
        EXPECT_EQ(-c.m_expected, CompareUtf8(sequence, c.m_right, c.m_left));
    }
}

TEST(DSIUnicodeCollationTest, MaximumVariableAndNormalizationAreAccepted)
{
    // Runs through unset and each value up to 4 to show that none of them makes the collator fail.
    for (int maxVariable = -1; maxVariable <= 4; ++maxVariable)
    {
        SCOPED_TRACE(maxVariable);
        DSICollatingSequence sequence = Root();
        sequence.m_alternate = 1;
        sequence.m_maxVariable = maxVariable;
        sequence.m_normalization = true;
        // An "a" followed by a combining acute accent and the single precomposed letter are
        // canonically equivalent, so they compare equal.
        EXPECT_EQ(0, CompareUtf8(sequence, "a\xCC\x81", "\xC3\xA1"));
    }
    // Spaces are variable up to "space": a shifted collator then ignores them, but not currency signs.
    DSICollatingSequence sequence = Root();
    sequence.m_alternate = 1;
    sequence.m_maxVariable = 0;
    EXPECT_EQ(0, CompareUtf8(sequence, "a b", "ab"));
    EXPECT_NE(0, CompareUtf8(sequence, "a$b", "ab"));
    // Raising the limit to 3 brings currency signs into the ignored group, so the same pair now
    // compares equal.
    sequence.m_maxVariable = 3;
    EXPECT_EQ(0, CompareUtf8(sequence, "a$b", "ab"));
}

TEST(DSIUnicodeCollationTest, TrailingBlanksNeverCount)
{
    // A blank takes one, two or four bytes here, and its zero bytes come before or after the 20
    // depending on byte order, so trimming has to work on whole code units.
    const EncodingType kEncodings[] = {ENC_UTF8, ENC_UTF16_LE, ENC_UTF16_BE, ENC_UTF32_LE, ENC_LATIN1};
    for (EncodingType encoding : kEncodings)
    {
        SCOPED_TRACE(static_cast<int>(encoding));
        EXPECT_EQ(0, CompareUtf8(Root(), "abc", "abc   ", encoding));
        EXPECT_EQ(0, CompareUtf8(Root(), "abc  ", "abc", encoding));
        // Blanks are dropped only at the end; the difference between "c" and "d" still decides.
        EXPECT_EQ(-1, CompareUtf8(Root(), "abc", "abd   ", encoding));
        EXPECT_EQ(1, CompareUtf8(Root(), "b", "abc ", encoding));
        // Text made only of blanks shrinks to nothing and equals the empty string.
        EXPECT_EQ(0, CompareUtf8(Root(), "", "   ", encoding));
    }
}

TEST(DSIUnicodeCollationTest, LengthsThatAreNotWholeCodeUnitsAreRefused)
{
    struct Case
    {
        EncodingType m_encoding;
        uint32_t m_length;
    };
    // 5 and 3 are not multiples of two bytes, and 6 is not a multiple of four. The UTF-8 row has
    // no unit to violate; its length is one more than a signed 32-bit integer can hold.
    const Case kCases[] = {{ENC_UTF16_LE, 5}, {ENC_UTF16_BE, 3}, {ENC_UTF32_LE, 6}, {ENC_UTF8, 0x80000000u}};
    const char bytes[8] = {'a', 0, 'b', 0, 'c', 0, 0, 0};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_length);
        DSIUnicodeCollator collator(Root(), c.m_encoding);
        // The buffer has 8 bytes, so the largest length must be refused before any text is read.
        const auto caught = CatchError([&]() { collator.Compare(bytes, c.m_length, bytes, 2); });
        EXPECT_TRUE(caught.m_thrown);
        EXPECT_EQ("InvalidArgument", caught.m_key);
    }
}

TEST(DSIUnicodeCollationTest, IllFormedUtf8ComparesWithinItsBuffer)
{
    // Truncated and invalid sequences at the very end of exactly sized buffers: ASan sees any
    // read past them.
    const std::string kValues[] = {"\xC3", "ab\xE2\x82", "\xF0\x9F\x98", "\xFF\xFE", "a\x80"};
    DSIUnicodeCollator collator(Root(), ENC_UTF8);
    for (const std::string& value : kValues)
    {
        // Allocated at the exact size without a terminator, so that a read beyond the end leaves
        // the allocation instead of finding a harmless zero.
        std::unique_ptr<char[]> exact(new char[value.size()]);
        std::copy(value.begin(), value.end(), exact.get());
        EXPECT_EQ(0, collator.Compare(exact.get(), static_cast<uint32_t>(value.size()), exact.get(),
                                      static_cast<uint32_t>(value.size())));
        // Ill-formed text must still take part in the order and not be treated as equal to
        // unrelated text.
        EXPECT_NE(0, collator.Compare(exact.get(), static_cast<uint32_t>(value.size()), "zzz", 3));
    }
}

TEST(DSIUnicodeCollationTest, EqualityFollowsTheWholeSequence)
{
    SharedPtr<ICollation> first(new DSIUnicodeCollation(Root()));
    // A separate object with the same sequence, so equality has to compare contents and not
    // addresses.
    SharedPtr<ICollation> same(new DSIUnicodeCollation(Root()));
    DSICollatingSequence numeric = Root();
    // One differing option is enough to make two collations unequal.
    numeric.m_numeric = true;
    SharedPtr<ICollation> changed(new DSIUnicodeCollation(numeric));
    SharedPtr<ICollation> binary(new DSIBinaryCollation());
    SharedPtr<ICollation> binary2(new DSIBinaryCollation());

    EXPECT_TRUE(first->IsEqual(*same));
    EXPECT_FALSE(first->IsEqual(*changed));
    // Asked from both sides, because each class has its own comparison and must cope with a
    // collation of the other kind.
    EXPECT_FALSE(first->IsEqual(*binary));
    EXPECT_FALSE(binary->IsEqual(*first));
    EXPECT_TRUE(binary->IsEqual(*binary2));
    // The type IDs are compared with fixed literals, so changing an ID in either class breaks this
    // test.
    EXPECT_TRUE(first->GetTypeID() == ZOVGuid("4F5771D3-B27E-4B59-B12A-9E1BAACB67F6", true));
    EXPECT_TRUE(binary->GetTypeID() == ZOVGuid("2AD49772-9E07-4671-8B5E-957A00EA36C7", true));
}

TEST(DSIUnicodeCollationTest, CollationCreatesCollatorsForEachEncoding)
{
    SharedPtr<ICollation> collation(new DSIUnicodeCollation(Root()));
    AutoPtr<ICollator> collator = collation->CreateCollator(ENC_UTF16_LE);
    const std::string left = Encode("abc", ENC_UTF16_LE);
    // The trailing blanks differ from the left text in length only; the result comes from "c"
    // against "d".
    const std::string right = Encode("abd  ", ENC_UTF16_LE);
    EXPECT_EQ(-1, collator->Compare(left.data(), static_cast<uint32_t>(left.size()), right.data(),
                                    static_cast<uint32_t>(right.size())));

    // Code units at an odd address are read all the same.
    std::string shifted = " " + left;
    // Skipping the added byte while keeping the original length gives the same text one byte
    // further on.
    EXPECT_EQ(-1, collator->Compare(shifted.data() + 1, static_cast<uint32_t>(left.size()), right.data(),
                                    static_cast<uint32_t>(right.size())));

    // The collation is a temporary that this line's caller does not keep, so the collator must go
    // on working without it.
    AutoPtr<ICollator> bytes = SharedPtr<ICollation>(new DSIBinaryCollation())->CreateCollator(ENC_UTF8);
    // The binary collation counts a tab as a trailing blank too.
    EXPECT_EQ(0, bytes->Compare("ab \t", 4, "ab", 2));
    // Once blanks are gone, a text that is the start of another comes first; otherwise the first
    // difference decides, so "b" follows "abc" although it is shorter.
    EXPECT_EQ(-1, bytes->Compare("ab", 2, "abc", 3));
    EXPECT_EQ(1, bytes->Compare("b", 1, "abc", 3));
}

// The binary collation orders wide text by code point, as narrow text, trailing blanks ignored:
// not by UTF-16LE bytes ('b' 62 00 before U+0101 01 01) nor by UTF-16 code units (U+FF3A before
// U+1F600, whose units D83D DE00 come first).
TEST(DSIUnicodeCollationTest, BinaryCollationOrdersWideTextByCodePoint)
{
    struct Case
    {
        const char* m_left;
        const char* m_right;
        int32_t m_order;
    };
    // In the last row U+1F600 must follow U+E000, although its first UTF-16 unit D83D is smaller
    // than E000. The row with U+FFFD tests the same with the operands the other way round. The row
    // with a blank and a tab shows that trimming also works after a surrogate pair.
    const Case cases[] = {
        {"b", "\u0101", -1},
        {"Z", "\u4E2D", -1},
        {"\uFF3A", "\U0001F600", -1},
        {"\U0001F600 \t", "\U0001F600", 0},
        {"\uFFFD", "\U0001D11E", -1},
        {"a\U0001F600", "a\uE000", 1},
    };
    // The expected order is the same in each encoding. In UTF-8 the byte order already agrees with
    // code point order, so the wide encodings are held to that result.
    for (const EncodingType encoding : {ENC_UTF8, ENC_UTF16_LE, ENC_UTF16_BE, ENC_UTF32_LE})
    {
        AutoPtr<ICollator> collator =
            SharedPtr<ICollation>(new DSIBinaryCollation())->CreateCollator(encoding);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.m_left) + " against " + c.m_right + ", encoding " +
                         std::to_string(encoding));
            const std::string left = Encode(c.m_left, encoding);
            const std::string right = Encode(c.m_right, encoding);
            EXPECT_EQ(c.m_order, collator->Compare(left.data(), static_cast<uint32_t>(left.size()),
                                                   right.data(), static_cast<uint32_t>(right.size())));
            EXPECT_EQ(-c.m_order, collator->Compare(right.data(), static_cast<uint32_t>(right.size()),
                                                    left.data(), static_cast<uint32_t>(left.size())));
        }
    }
}

TEST(DSIUnicodeCollationTest, VerifyICUStatusCodeRaisesOnlyForFailures)
{
    // ICU uses negative codes for warnings, zero for success and positive codes for failures. Only
    // the last group may raise an error.
    const auto warning =
        CatchError([]() { VerifyICUStatusCode(static_cast<UErrorCode>(-128), "ucol_open"); });
    EXPECT_FALSE(warning.m_thrown);
    const auto zero = CatchError([]() { VerifyICUStatusCode(U_ZERO_ERROR, "ucol_open"); });
    EXPECT_FALSE(zero.m_thrown);

    const auto failure =
        CatchError([]() { VerifyICUStatusCode(static_cast<UErrorCode>(1), "usearch_last"); });
    EXPECT_TRUE(failure.m_thrown);
    EXPECT_EQ("ICUFunctionError", failure.m_key);
    // Stop here on a wrong count, because the lines below index the list.
    ASSERT_EQ(2u, failure.m_params.size());
    // The first parameter is a message ending in the function name given by the caller, matched
    // letter for letter; the second is the code as decimal text.
    EXPECT_EQ("An Error has occured within the ICU Function: usearch_last", failure.m_params[0]);
    EXPECT_EQ("1", failure.m_params[1]);
}

TEST(DSIUnicodeCollationTest, AnUnknownLocaleFallsBackToRoot)
{
    DSICollatingSequence sequence;
    // No collation data exists for this language. ICU reports the fallback to root as a warning
    // and not as a failure, so creating the collator succeeds and the root order applies.
    sequence.m_language = "xx";
    sequence.m_country = "YY";
    EXPECT_EQ(-1, CompareUtf8(sequence, "a", "b"));
}

} // namespace
