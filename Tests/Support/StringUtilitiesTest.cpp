/*
 * Checks in-place replacing, removing, comparing without case, case change and trimming against
 * literal results. The replace table sends each row through three overloads, which must agree.
 * Elsewhere one string is often carried from call to call, so a later expectation holds only if
 * the earlier calls changed it as stated.
 */
#include "Support/StringUtilities.h"

#include <gtest/gtest.h>

#include <string>

using namespace Varav::Support;

namespace
{

TEST(StringUtilitiesTest, ReplaceAllNeverRescansTheReplacement)
{
    struct Case
    {
        std::string text;
        std::string pattern;
        std::string replacement;
        std::string expected;
    };
    // Where the replacement contains the pattern, searching the inserted text again would keep
    // finding matches: "aaa" with "a" to "aa" must stop at six letters. An empty pattern matches
    // nothing and leaves the text alone.
    const Case kCases[] = {
        {"abab", "ab", "abab", "abababab"},
        {"banana", "a", "", "bnn"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"abc", "", "x", "abc"},
        {"", "a", "b", ""},
        {"a.b.c", ".", "::", "a::b::c"},
        {"xyz", "q", "r", "xyz"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.text + "/" + c.pattern + "/" + c.replacement);
        // ReplaceAll changes its argument, so each overload needs a fresh copy of the text.
        std::string a = c.text;
        ReplaceAll(a, c.pattern, c.replacement);
        EXPECT_EQ(c.expected, a);
        std::string b = c.text;
        ReplaceAll(b, c.pattern.c_str(), c.replacement.c_str());
        EXPECT_EQ(c.expected, b);
        std::string d = c.text;
        ReplaceAll(d, c.pattern.data(), c.pattern.size(), c.replacement.data(), c.replacement.size());
        EXPECT_EQ(c.expected, d);
    }
}

TEST(StringUtilitiesTest, ReplaceAllCharForms)
{
    std::string s = "a-b-c";
    ReplaceAll(s, '-', "--");
    EXPECT_EQ("a--b--c", s);
    ReplaceAll(s, "--", '+');
    EXPECT_EQ("a+b+c", s);
    ReplaceAll(s, '+', '/');
    EXPECT_EQ("a/b/c", s);
    ReplaceAll(s, '/', std::string());
    EXPECT_EQ("abc", s);
    // A null pointer counts as an empty text.
    ReplaceAll(s, static_cast<const char*>(nullptr), "x");
    EXPECT_EQ("abc", s);
    ReplaceAll(s, "b", static_cast<const char*>(nullptr));
    EXPECT_EQ("ac", s);
}

TEST(StringUtilitiesTest, RemoveAll)
{
    // Matches are taken without overlap: five letters hold two pairs, and the odd one stays.
    std::string s = "aaaaa";
    RemoveAll(s, "aa");
    EXPECT_EQ("a", s);
    s = "xaxbx";
    RemoveAll(s, 'x');
    EXPECT_EQ("ab", s);
    s = "abcabc";
    RemoveAll(s, std::string("bc"));
    EXPECT_EQ("aa", s);
    s = "abc";
    RemoveAll(s, "");
    EXPECT_EQ("abc", s);
}

TEST(StringUtilitiesTest, CaseInsensitiveComparison)
{
    EXPECT_TRUE(IsEqualCI(std::string("Host"), std::string("HOST")));
    EXPECT_FALSE(IsEqualCI(std::string("Host"), std::string("Hos")));
    // The explicit length ends the comparison before the X.
    EXPECT_TRUE(IsEqualCI("hostX", 4, std::string("HOST")));
    EXPECT_TRUE(IsEqualCI(std::string(), "", 0));
    EXPECT_TRUE(DoesStringBeginWithCI(std::string("VIDOVEV#x"), std::string("vidovev#")));
    EXPECT_FALSE(DoesStringBeginWithCI(std::string("VID"), std::string("vidovev#")));
    EXPECT_TRUE(DoesStringBeginWithCI("abc", 3, "", 0));
    EXPECT_FALSE(DoesStringBeginWithCI("abc", 3, std::string("abd")));
}

TEST(StringUtilitiesTest, CaseChange)
{
    std::string s = "MiXed 1!";
    StrToUpper(s);
    EXPECT_EQ("MIXED 1!", s);
    StrToLower(s);
    EXPECT_EQ("mixed 1!", s);

    // The sharp s becomes two letters in upper case, so the string grows, and lowering it again
    // gives "ss" rather than the original letter. The emoji has no case and must come through
    // whole.
    std::wstring w = L"stra\u00DFe \U0001F600";
    StrToUpper(w);
    EXPECT_EQ(std::wstring(L"STRASSE \U0001F600"), w);
    StrToLower(w);
    EXPECT_EQ(std::wstring(L"strasse \U0001F600"), w);
}

TEST(StringUtilitiesTest, Trimming)
{
    std::string s = "\t a b \n";
    EXPECT_EQ("a b \n", LTrim(s));
    s = "\t a b ";
    EXPECT_EQ("\t a b", RTrim(s));
    // Text made of nothing but white space trims down to empty from either end.
    s = " \v\n\t\r\f";
    EXPECT_EQ("", RTrim(s));
    s = " \v\n\t\r\f";
    EXPECT_EQ("", LTrim(s));
    s = "";
    EXPECT_EQ("", LTrim(RTrim(s)));
}

} // namespace
